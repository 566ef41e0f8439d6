// The files the lists and statistics write for spreadsheet programs (EstListCsv, NoPayListCsv,
// UrikakeListCsv, PayListCsv, ...). Every line is one record: each field between double quotes
// (a double quote inside a value written twice, so that the line stays one record for the
// spreadsheet, and a line break inside a value staying inside its quotes), separated by commas
// without blanks, ended by CR LF, in CP932.
//
// Every text field goes through ExportText on its way, in these files and in the tab-separated
// text of the clipboard: a text a spreadsheet would take for a formula (one that starts with "=",
// "+", "-" or "@", also after leading blanks, TABs or line breaks, and is not a number) is written
// after a "'", so opening the file never runs what a customer's name holds. Numbers and dates are
// written as they are.
//
// A character CP932 cannot hold is written as "?": the writer counts them and notes the records
// that lost them (by 見積番号), and the message that reports the written file says so
// (ListFileLoss::Note), so that the clerk can correct the names; the file is still written.
//
// A file replaces the chosen one only once every line is written: the lines go to a temporary
// file in the same folder that is renamed at the end once every write, the fsync and the close
// succeeded (FileSystem::FileReplacer), so an export that fails (a full disk too) leaves no
// half-written file and an earlier file of that name as it was, and the refusal names the file
// and why. A chosen name that is a symbolic link, a named pipe or a device is refused: nothing is
// written there nor where it leads.
#pragma once

#include "platform/os/TextFile.h"
#include "ui/clsRowProgress.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

class QWidget;

// The two forms of exported text: the files (fields quoted) and tab-separated text (fields
// joined by TAB, one record a line).
enum class ExportForm { Csv, Tab };

// Whether the field is a plain number ("12500", "-1,234", "0.5"), which an exported file writes
// as it is.
bool IsExportNumber(QStringView field);
// A text field as an exported file holds it: after a "'" when a spreadsheet would take it for a
// formula; in tab-separated text a TAB, CR or LF inside it becomes a blank.
QString ExportText(const QString &field, ExportForm form);

// One record: the fields quoted and joined, without the line end.
QString CsvRecord(const QStringList &fields);
// One record of tab-separated text: the fields through ExportText joined by TAB, followed by
// CR LF; the fields whose bit is set in bare are numbers and written as they are.
QString TabRecord(const QStringList &fields, uint64_t bare = 0);

// What a list file lost to CP932: the characters written as "?" and the records that held them.
struct ListFileLoss {
    qsizetype Replaced = 0;
    // The 見積番号 of each estimate record that lost characters, in file order, each once.
    QStringList EstNos;
    // The record numbers (from 1) of the other records that lost some (headings, conditions).
    QList<qsizetype> Lines;
    // The lines the message about the written file adds (empty when nothing was lost): how many
    // characters were replaced and in which rows.
    QString Note() const;
};

class ListFileWriter {
public:
    // From this many records on, a writer with a parent window shows how far it is.
    static constexpr qsizetype kProgressRows = clsRowProgress::kMinRows;

    // Opens the file for about rows records. Raises AppError (ERR_APP) when the file cannot be
    // written there, naming it and why. A parent and at least kProgressRows records bring a progress window over the parent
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
    // are, without quotes: the numbers of a file that tells numbers from texts. A bare field
    // that is not a number is written as a text.
    void WriteRecord(const QStringList &fields, uint64_t bare);
    // The record of an estimate: a character it loses to CP932 is reported under its 見積番号.
    void WriteEstimateRecord(const QString &EstNo, const QStringList &fields, uint64_t bare = 0);
    // The same from views of the texts (a long file's fields, none copied into a list).
    void WriteEstimateRecord(const QString &EstNo, std::span<const QStringView> fields, uint64_t bare = 0);
    // Puts the file in place; raises AppError when that fails (an earlier file then stays),
    // naming the file and why.
    void Finish();
    // Records written so far.
    qsizetype Count() const { return m_count; }
    // What the records written so far lost to CP932 (complete once Finish has run).
    const ListFileLoss &Loss() const { return m_loss; }

private:
    template <class Fields>
    void Append(const Fields &fields, uint64_t bare, const QString &EstNo = QString());
    void Flush();
    [[noreturn]] void Fail() const;

    QString m_path;
    Cp932TextWriter m_writer;
    QByteArray m_buffer; // records in CP932 waiting to be written
    qsizetype m_count = 0;
    ListFileLoss m_loss;
    QSet<QString> m_lossNoted; // the 見積番号 of m_loss.EstNos, to be found at once
    clsRowProgress m_progress;
};

// The road of a list file once its records are read: no record → message 122 "出力データ" and
// false; the save dialog (ShowCsvSaveDialog; a cancel → false); write(path, loss) with the
// hourglass, which reports its own failure and answers false; then message 902 with the count
// formatted "#,##0" followed by "件出力しました。" (and the loss's note) and true.
bool ExportListFile(QWidget *parent, qsizetype count,
                    const std::function<bool(const QString &path, ListFileLoss &loss)> &write);
// The same road for a file that writes fewer lines than it has records (a test drops some):
// records (0 → message 122) decides whether there is anything to write, write(path, loss)
// answers the count of lines written for message 902, or -1 when it failed (and reported it).
bool ExportCountedListFile(QWidget *parent, qsizetype records,
                           const std::function<qsizetype(const QString &path, ListFileLoss &loss)> &write);
