// Text files for other programs: exported files (CSV, tab-separated lists, the ledger file) are
// written in CP932 with CR LF line ends, as spreadsheet programs on the workshop's computers
// expect them. Characters CP932 cannot hold are written as "?"; the line writer counts them, so
// that what was lost can be reported.
#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <memory>

// Replaces the file whole with the bytes: they go to a temporary file in the same folder that is
// renamed into place, so an existing file is never left half written. False when the file
// cannot be written (the old file then stays).
bool WriteFileWhole(const QString &path, const QByteArray &bytes);

// Writes the lines, each followed by CR LF, replacing the file whole: the new content goes to a
// temporary file in the same folder that is renamed into place, so an existing file is never
// left half written. False when the file cannot be written (the old file then stays).
bool WriteTextFileCp932(const QString &path, const QStringList &lines);

// Line by line, for long exports and for files that grow (append).
class Cp932TextWriter {
public:
    Cp932TextWriter() = default;
    ~Cp932TextWriter();
    Cp932TextWriter(const Cp932TextWriter &) = delete;
    Cp932TextWriter &operator=(const Cp932TextWriter &) = delete;

    // Opens the file, emptying it, or keeping its content and writing after it (append).
    bool Open(const QString &path, bool append = false);
    // Opens the file for a new content that replaces it whole: the lines go to a temporary file
    // in the same folder, which Close renames over the file only when every write succeeded. A
    // writer that fails, or goes without Close, leaves an existing file as it was and no
    // temporary file behind. False when the folder takes no file.
    bool OpenReplacing(const QString &path);
    bool IsOpen() const { return m_file && m_file->isOpen(); }
    // Writes the text and CR LF. False when the write fails (the writer then stays failed).
    bool WriteLine(const QString &line);
    // Writes the text as it is, without a line end.
    bool Write(const QString &text);
    // Writes text already in CP932 (AppendCp932) that lost replaced characters to "?".
    bool WriteCp932(QByteArrayView bytes, qsizetype replaced);
    // Flushes and closes (a replacing writer renames its file into place); false when any write,
    // the close or the rename failed.
    bool Close();
    QString ErrorString() const { return m_file ? m_file->errorString() : QString(); }
    // Characters written as "?" since the file was opened (CP932 cannot hold them).
    qsizetype Replaced() const { return m_replaced; }

private:
    std::unique_ptr<QFileDevice> m_file;
    bool m_replacing = false;
    bool m_failed = false;
    qsizetype m_replaced = 0;
};
