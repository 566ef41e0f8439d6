// The files the lists and statistics write for spreadsheet programs (EstListCsv, NoPayListCsv,
// UrikakeListCsv, PayListCsv, ...). Every line is one record: each field between double quotes
// (a double quote inside a value written twice, so that the line stays one record for the
// spreadsheet), separated by commas without blanks, ended by CR LF, in CP932.
//
// A file replaces the chosen one only once every line is written: the lines go to a temporary
// file in the same folder that is renamed at the end, so an export that fails leaves no
// half-written file and an earlier file of that name as it was.
#pragma once

#include "platform/os/TextFile.h"
#include "ui/clsRowProgress.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

class QWidget;

// One record: the fields quoted and joined, without the line end.
QString CsvRecord(const QStringList &fields);

class ListFileWriter {
public:
    // From this many records on, a writer with a parent window shows how far it is.
    static constexpr qsizetype kProgressRows = clsRowProgress::kMinRows;

    // Opens the file for about rows records. Raises AppError (ERR_APP) when the folder takes no
    // file. A parent and at least kProgressRows records bring a progress window over the parent
    // (it shows itself when the export lasts).
    explicit ListFileWriter(const QString &path, qsizetype rows = 0, QWidget *parent = nullptr);
    // An unfinished writer puts nothing in place.
    ~ListFileWriter();
    ListFileWriter(const ListFileWriter &) = delete;
    ListFileWriter &operator=(const ListFileWriter &) = delete;

    // Writes one record; raises AppError when the write fails.
    void WriteRecord(std::initializer_list<QString> fields);
    void WriteRecord(const QStringList &fields);
    // The same with the fields whose bit is set in bare (bit 0 the first field) written as they
    // are, without quotes: the numbers of a file that tells numbers from texts.
    void WriteRecord(const QStringList &fields, uint64_t bare);
    // Puts the file in place; raises AppError when that fails (an earlier file then stays).
    void Finish();
    // Records written so far.
    qsizetype Count() const { return m_count; }

private:
    template <class Fields>
    void Append(const Fields &fields, uint64_t bare = 0);
    void Flush();
    [[noreturn]] void Fail() const;

    QString m_path;
    Cp932TextWriter m_writer;
    QString m_buffer;
    qsizetype m_count = 0;
    clsRowProgress m_progress;
};

// The road of a list file once its records are read: no record → message 122 "出力データ" and
// false; the save dialog (ShowCsvSaveDialog; a cancel → false); write(path) with the hourglass,
// which reports its own failure and answers false; then message 902 with the count formatted
// "#,##0" followed by "件出力しました。" and true.
bool ExportListFile(QWidget *parent, qsizetype count, const std::function<bool(const QString &path)> &write);
// The same road for a file that writes fewer lines than it has records (a test drops some):
// records (0 → message 122) decides whether there is anything to write, write(path) answers
// the count of lines written for message 902, or -1 when it failed (and reported it).
bool ExportCountedListFile(QWidget *parent, qsizetype records,
                           const std::function<qsizetype(const QString &path)> &write);
