#include "ui/basListFile.h"

#include "core/basCommon.h"
#include "core/basMessage.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "ui/basFormUtil.h"

#include <QDir>

namespace {

const QString kSource = QStringLiteral("ListFileWriter");
// Records gathered before they are converted and written in one piece.
constexpr qsizetype kBufferChars = 1 << 16;

// Appends one record to the text, without the line end; the fields whose bit is set in bare
// are written without quotes.
void AppendCsvRecord(QString &text, const QString *fields, qsizetype count, uint64_t bare = 0)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        if (i < 64 && (bare >> i & 1) != 0) {
            text += fields[i];
            continue;
        }
        text += QLatin1Char('"');
        const QString &f = fields[i];
        if (f.contains(QLatin1Char('"')))
            text += QString(f).replace(QLatin1Char('"'), QLatin1String("\"\""));
        else
            text += f;
        text += QLatin1Char('"');
    }
}

} // namespace

QString CsvRecord(const QStringList &fields)
{
    QString line;
    AppendCsvRecord(line, fields.constData(), fields.size());
    return line;
}

ListFileWriter::ListFileWriter(const QString &path, qsizetype rows, QWidget *parent)
    : m_path(path), m_progress(parent, QStringLiteral("prgListFile"), QStringLiteral("ファイルを出力しています..."), rows)
{
    if (!m_writer.OpenReplacing(path))
        Fail();
    m_buffer.reserve(kBufferChars + 1024);
}

ListFileWriter::~ListFileWriter() = default;

void ListFileWriter::Fail() const
{
    AppError::RaiseApp(QStringLiteral("ファイル '%1' に書き込めません。").arg(QDir::toNativeSeparators(m_path)), kSource);
}

void ListFileWriter::Flush()
{
    if (m_buffer.isEmpty())
        return;
    if (!m_writer.Write(m_buffer))
        Fail();
    m_buffer.clear();
}

template <class Fields>
void ListFileWriter::Append(const Fields &fields, uint64_t bare)
{
    AppendCsvRecord(m_buffer, std::data(fields), qsizetype(std::size(fields)), bare);
    m_buffer += QLatin1String("\r\n");
    ++m_count;
    if (m_buffer.size() >= kBufferChars)
        Flush();
    m_progress.SetDone(m_count);
}

void ListFileWriter::WriteRecord(std::initializer_list<QString> fields)
{
    Append(fields);
}

void ListFileWriter::WriteRecord(const QStringList &fields)
{
    Append(fields);
}

void ListFileWriter::WriteRecord(const QStringList &fields, uint64_t bare)
{
    Append(fields, bare);
}

void ListFileWriter::Finish()
{
    Flush();
    m_progress.Close();
    if (!m_writer.Close())
        Fail();
}

bool ExportListFile(QWidget *parent, qsizetype count, const std::function<bool(const QString &path)> &write)
{
    return ExportCountedListFile(parent, count, [&](const QString &path) { return write(path) ? count : -1; });
}

bool ExportCountedListFile(QWidget *parent, qsizetype records,
                           const std::function<qsizetype(const QString &path)> &write)
{
    if (records == 0) {
        ShowMsg(122, QStringLiteral("出力データ"));
        return false;
    }
    QString path;
    if (!ShowCsvSaveDialog(path, parent))
        return false;
    SetWaitCursor(true);
    const qsizetype written = write(path);
    SetWaitCursor(false);
    if (written < 0)
        return false;
    ShowMsg(902, Format(QString::number(written), QStringLiteral("#,##0")) + QStringLiteral("件出力しました。"));
    return true;
}
