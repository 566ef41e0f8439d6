/*
 * Brings text into CP932 and passes the bytes to FileSystem, which replaces the target whole,
 * either in one call or piece by piece through a writer. In the writer, WriteLine goes through
 * Write to WriteCp932, where the replaced count grows and the bytes go out.
 */
#include "TextFile.h"

#include "platform/runtime/Runtime.h"

bool WriteTextFileCp932(const QString &path, const QStringList &lines, QString *refusal)
{
    QString text;
    for (const QString &l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return WriteFileWhole(path, ToCp932(text), refusal);
}

bool WriteFileWhole(const QString &path, const QByteArray &bytes, QString *refusal)
{
    return FileSystem::ReplaceFileWhole(path, bytes, FileSystem::ReplaceTarget::ChosenFile, refusal);
}

bool Cp932TextWriter::OpenReplacing(const QString &path)
{
    // The outcome and count of an earlier file must not show in this one's.
    m_done = false;
    m_replaced = 0;
    return m_file.Open(path, FileSystem::ReplaceTarget::ChosenFile);
}

bool Cp932TextWriter::Write(const QString &text)
{
    if (!IsOpen())
        return false;
    qsizetype replaced = 0;
    const QByteArray bytes = ToCp932Counted(text, replaced);
    return WriteCp932(bytes, replaced);
}

bool Cp932TextWriter::WriteCp932(QByteArrayView bytes, qsizetype replaced)
{
    if (!IsOpen())
        return false;
    m_replaced += replaced;
    return m_file.Write(bytes);
}

bool Cp932TextWriter::WriteLine(const QString &line) { return Write(line + QLatin1String("\r\n")); }

bool Cp932TextWriter::Close()
{
    // A failed writer answers false again; a closed one that succeeded answers true again.
    if (m_done || !IsOpen())
        return m_done && m_file.Refusal().isEmpty();
    // Set before Commit, whatever its outcome, so that a second Close answers from the refusal and
    // never commits twice.
    m_done = true;
    return m_file.Commit();
}
