#include "TextFile.h"

#include "platform/runtime/Runtime.h"

#include <QSaveFile>

bool WriteTextFileCp932(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return WriteFileWhole(path, ToCp932(text));
}

bool WriteFileWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

Cp932TextWriter::~Cp932TextWriter()
{
    Close();
}

bool Cp932TextWriter::Open(const QString &path, bool append)
{
    Close();
    m_failed = false;
    m_file.setFileName(path);
    return m_file.open(append ? QIODevice::WriteOnly | QIODevice::Append
                              : QIODevice::WriteOnly | QIODevice::Truncate);
}

bool Cp932TextWriter::Write(const QString &text)
{
    if (!m_file.isOpen() || m_failed)
        return false;
    const QByteArray bytes = ToCp932(text);
    if (m_file.write(bytes) != bytes.size())
        m_failed = true;
    return !m_failed;
}

bool Cp932TextWriter::WriteLine(const QString &line)
{
    return Write(line + QLatin1String("\r\n"));
}

bool Cp932TextWriter::Close()
{
    if (!m_file.isOpen())
        return !m_failed;
    if (!m_file.flush())
        m_failed = true;
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        m_failed = true;
    return !m_failed;
}
