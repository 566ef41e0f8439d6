// Text files for other programs: exported files (CSV, tab-separated lists, the ledger file) are
// written in CP932 with CR LF line ends, as spreadsheet programs on the workshop's computers
// expect them. Every file is replaced whole through FileSystem::FileReplacer. Characters CP932
// cannot hold are written as "?"; the line writer counts them, so that what was lost can be
// reported.
#pragma once

#include "platform/os/FileSystem.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Replaces the file whole with the bytes, as a file the clerk named (FileSystem::FileReplacer,
// ReplaceTarget::ChosenFile): an existing file is never left half written or emptied. False when
// the file cannot be written, with the reason (Japanese, naming the file) in *refusal; the
// earlier file then stays as it was.
bool WriteFileWhole(const QString &path, const QByteArray &bytes, QString *refusal = nullptr);

// Writes the lines, each followed by CR LF, replacing the file whole as WriteFileWhole does.
bool WriteTextFileCp932(const QString &path, const QStringList &lines, QString *refusal = nullptr);

// Line by line, for long exports: a new content that replaces the file whole. The lines go to a
// temporary file in the same folder (FileSystem::FileReplacer, ReplaceTarget::ChosenFile), which
// Close renames over the file only when every write, the fsync and the close succeeded. A writer
// that fails, or goes without Close, leaves an existing file as it was and no temporary file
// behind.
class Cp932TextWriter {
public:
    Cp932TextWriter() = default;
    ~Cp932TextWriter() = default;
    Cp932TextWriter(const Cp932TextWriter &) = delete;
    Cp932TextWriter &operator=(const Cp932TextWriter &) = delete;

    // Opens the file for its new content. False when it cannot be written (Refusal says why).
    bool OpenReplacing(const QString &path);
    bool IsOpen() const { return m_file.IsOpen(); }
    // Writes the text and CR LF. False when the write fails (the writer then stays failed).
    bool WriteLine(const QString &line);
    // Writes the text as it is, without a line end.
    bool Write(const QString &text);
    // Writes text already in CP932 (AppendCp932) that lost replaced characters to "?".
    bool WriteCp932(QByteArrayView bytes, qsizetype replaced);
    // Puts the file in place; false when any write, the fsync, the close or the rename failed.
    bool Close();
    // Why the file could not be written: "ファイル '…' に書き込めません。" and the cause, in
    // Japanese. Empty while nothing failed.
    QString Refusal() const { return m_file.Refusal(); }
    // Characters written as "?" since the file was opened (CP932 cannot hold them).
    qsizetype Replaced() const { return m_replaced; }

private:
    FileSystem::FileReplacer m_file;
    bool m_done = false; // closed (put in place or failed)
    qsizetype m_replaced = 0;
};
