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
    // A replacing writer that was not closed ends unfinished: its file is never put in place.
    if (m_replacing && m_file && m_file->isOpen())
        static_cast<QSaveFile *>(m_file.get())->cancelWriting();
    Close();
}

bool Cp932TextWriter::Open(const QString &path, bool append)
{
    Close();
    m_failed = false;
    m_replacing = false;
    m_replaced = 0;
    auto file = std::make_unique<QFile>(path);
    const bool ok =
        file->open(append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate);
    m_file = std::move(file);
    m_failed = !ok;
    return ok;
}

bool Cp932TextWriter::OpenReplacing(const QString &path)
{
    Close();
    m_failed = false;
    m_replacing = true;
    m_replaced = 0;
    auto file = std::make_unique<QSaveFile>(path);
    file->setDirectWriteFallback(false);
    const bool ok = file->open(QIODevice::WriteOnly);
    m_file = std::move(file);
    m_failed = !ok;
    return ok;
}

bool Cp932TextWriter::Write(const QString &text)
{
    if (!IsOpen() || m_failed)
        return false;
    qsizetype replaced = 0;
    const QByteArray bytes = ToCp932Counted(text, replaced);
    return WriteCp932(bytes, replaced);
}

bool Cp932TextWriter::WriteCp932(QByteArrayView bytes, qsizetype replaced)
{
    if (!IsOpen() || m_failed)
        return false;
    m_replaced += replaced;
    if (m_file->write(bytes.data(), bytes.size()) != bytes.size())
        m_failed = true;
    return !m_failed;
}

bool Cp932TextWriter::WriteLine(const QString &line) { return Write(line + QLatin1String("\r\n")); }

bool Cp932TextWriter::Close()
{
    if (!IsOpen())
        return !m_failed;
    if (m_replacing) {
        auto *save = static_cast<QSaveFile *>(m_file.get());
        if (m_failed)
            save->cancelWriting();
        // commit() writes nothing after a cancel and then answers false.
        if (!save->commit())
            m_failed = true;
        return !m_failed;
    }
    if (!m_file->flush())
        m_failed = true;
    m_file->close();
    if (m_file->error() != QFileDevice::NoError)
        m_failed = true;
    return !m_failed;
}
