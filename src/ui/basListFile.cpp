#include "ui/basListFile.h"

#include "core/basCommon.h"
#include "core/basMessage.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/InsertNew.h"
#include "platform/runtime/Runtime.h"
#include "ui/basFormUtil.h"

#include <QDir>
#include <algorithm>
#include <utility>

namespace {

const QString kSource = QStringLiteral("ListFileWriter");
// Bytes of records gathered before they are written in one piece.
constexpr qsizetype kBufferBytes = 1 << 17;

// Rows of a loss named in its note; the rest are counted.
constexpr qsizetype kNotedRows = 10;

bool IsBare(uint64_t bare, qsizetype i, QStringView field)
{
    return i < 64 && (bare >> i & 1) != 0 && (field.isEmpty() || IsExportNumber(field));
}

// Whether a spreadsheet would take the text for a formula: it starts with "=", "+", "-" or "@",
// also after blanks, TABs or line breaks (which a spreadsheet skips as readily), and is not a
// number.
bool TakenForFormula(QStringView text)
{
    // Plain character tests, not searches of a list: every field of a long file passes here.
    const auto skipped = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    const auto formula = [](char16_t c) { return c == u'=' || c == u'+' || c == u'-' || c == u'@'; };
    qsizetype start = 0;
    while (start < text.size() && skipped(text.at(start).unicode()))
        ++start;
    return start < text.size() && formula(text.at(start).unicode()) && !IsExportNumber(text.mid(start));
}

// Where a record's pieces go: a text, or a file's CP932 bytes counting the characters they lose.
// Quoted: a field's text with each double quote written twice.
struct TextSink {
    QString &text;
    void Ascii(char c) { text += QLatin1Char(c); }
    void Text(QStringView s) { text += s; }
    void Quoted(QStringView rest)
    {
        for (qsizetype q = rest.indexOf(QLatin1Char('"')); q >= 0; q = rest.indexOf(QLatin1Char('"'))) {
            text += rest.left(q + 1);
            text += QLatin1Char('"');
            rest = rest.mid(q + 1);
        }
        text += rest;
    }
};
// Writes into room made beforehand (RecordRoom), so that a long file's many small pieces are
// converted in place, without a call that makes room for each.
struct Cp932Sink {
    char *at;
    qsizetype replaced = 0;
    void Ascii(char c) { *at++ = c; }
    void Text(QStringView s) { at = WriteCp932(at, s, replaced); }
    void Quoted(QStringView s) { at = WriteCp932(at, s, replaced, true); }
};

// The most bytes a record of these fields takes in CP932 with its line end: two a character
// (also a doubled quote), and the quotes, the "'" and the comma of each field.
template <class Field>
qsizetype RecordRoom(const Field *fields, qsizetype count)
{
    qsizetype room = 2;
    for (qsizetype i = 0; i < count; ++i)
        room += fields[i].size() * 2 + 4;
    return room;
}

// Appends one record, without the line end; the fields whose bit is set in bare are written
// without quotes.
template <class Sink, class Field>
void AppendCsvRecord(Sink &out, const Field *fields, qsizetype count, uint64_t bare = 0)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            out.Ascii(',');
        if (IsBare(bare, i, fields[i])) {
            out.Text(fields[i]);
            continue;
        }
        out.Ascii('"');
        // As ExportText writes it, without copying the field.
        if (TakenForFormula(fields[i]))
            out.Ascii('\'');
        out.Quoted(fields[i]);
        out.Ascii('"');
    }
}

} // namespace

bool IsExportNumber(QStringView field)
{
    // A sign, digits (with thousands separators in threes or without), a decimal part.
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    const qsizetype n = field.size();
    if (i < n && (field.at(i) == QLatin1Char('+') || field.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype start = i;
    qsizetype group = 0; // digits since the start or the last separator
    bool separated = false;
    for (; i < n; ++i) {
        const QChar c = field.at(i);
        if (digit(c)) {
            ++group;
        } else if (c == QLatin1Char(',') && group > 0 && (separated ? group == 3 : group <= 3)) {
            separated = true;
            group = 0;
        } else {
            break;
        }
    }
    if (i == start || group == 0 || (separated && group != 3))
        return false;
    if (i == n)
        return true;
    if (field.at(i) != QLatin1Char('.') || i + 1 == n)
        return false;
    for (++i; i < n; ++i)
        if (!digit(field.at(i)))
            return false;
    return true;
}

QString ExportText(const QString &field, ExportForm form)
{
    // The field's own text is shared, not copied, unless something in it changes.
    QString text = field;
    const auto breaksCells = [](QChar c) {
        return c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    if (form == ExportForm::Tab && std::any_of(field.cbegin(), field.cend(), breaksCells)) {
        for (QChar &c : text)
            if (breaksCells(c))
                c = QLatin1Char(' ');
    }
    if (TakenForFormula(text))
        text.prepend(QLatin1Char('\''));
    return text;
}

QString TabRecord(const QStringList &fields, uint64_t bare)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char('\t');
        line += IsBare(bare, i, fields.at(i)) ? fields.at(i) : ExportText(fields.at(i), ExportForm::Tab);
    }
    return line + QLatin1String("\r\n");
}

QString ListFileLoss::Note() const
{
    if (Replaced == 0)
        return QString();
    const auto listed = [](const QStringList &rows) {
        QString text = rows.mid(0, kNotedRows).join(QStringLiteral("、"));
        if (rows.size() > kNotedRows)
            text += QStringLiteral(" ほか") + QString::number(rows.size() - kNotedRows) + QStringLiteral("件");
        return text;
    };
    QString note = QStringLiteral("ファイルに書けない文字が") +
                   Format(QString::number(Replaced), QStringLiteral("#,##0")) +
                   QStringLiteral("文字あり、「?」に置き換えました。");
    if (!EstNos.isEmpty())
        note += QStringLiteral("\n見積番号：") + listed(EstNos);
    if (!Lines.isEmpty()) {
        QStringList lines;
        for (qsizetype n : Lines)
            lines << QString::number(n) + QStringLiteral("行目");
        note += QStringLiteral("\n見出し・条件：") + listed(lines);
    }
    return note + QStringLiteral("\n名前などの文字を直してから、もう一度出力してください。");
}

QString CsvRecord(const QStringList &fields)
{
    QString line;
    TextSink sink{line};
    AppendCsvRecord(sink, fields.constData(), fields.size());
    return line;
}

ListFileWriter::ListFileWriter(const QString &path, qsizetype rows, QWidget *parent)
    : m_path(path),
      m_progress(parent, QStringLiteral("prgListFile"), QStringLiteral("ファイルを出力しています..."), rows)
{
    if (!m_writer.OpenReplacing(path))
        Fail();
    m_buffer.reserve(kBufferBytes + 4096);
}

ListFileWriter::~ListFileWriter() = default;

void ListFileWriter::Fail() const
{
    // The writer's refusal names the file and why (a full disk, a read-only place, a name that
    // stands for no regular file).
    const QString why = m_writer.Refusal();
    AppError::RaiseApp(
        why.isEmpty() ? QStringLiteral("ファイル '%1' に書き込めません。").arg(QDir::toNativeSeparators(m_path)) : why,
        kSource);
}

void ListFileWriter::Flush()
{
    if (m_buffer.isEmpty())
        return;
    if (!m_writer.WriteCp932(m_buffer, 0))
        Fail();
    // Emptied, keeping its room for the next records (clear() would give it back).
    m_buffer.resize(0);
}

template <class Fields>
void ListFileWriter::Append(const Fields &fields, uint64_t bare, const QString &EstNo)
{
    ++m_count;
    // Converted as it is gathered: each record counts what it loses.
    const qsizetype at = m_buffer.size();
    m_buffer.resize(at + RecordRoom(std::data(fields), qsizetype(std::size(fields))));
    Cp932Sink sink{m_buffer.data() + at};
    AppendCsvRecord(sink, std::data(fields), qsizetype(std::size(fields)), bare);
    sink.Ascii('\r');
    sink.Ascii('\n');
    m_buffer.truncate(sink.at - m_buffer.constData());
    if (sink.replaced > 0) {
        // Seldom: the record is noted.
        m_loss.Replaced += sink.replaced;
        if (EstNo.isEmpty())
            m_loss.Lines << m_count;
        else if (InsertNew(m_lossNoted, EstNo))
            m_loss.EstNos << EstNo;
    }
    if (m_buffer.size() >= kBufferBytes)
        Flush();
    m_progress.SetDone(m_count);
}

void ListFileWriter::WriteRecord(std::initializer_list<QString> fields) { Append(fields, 0); }

void ListFileWriter::WriteRecord(const QStringList &fields) { Append(fields, 0); }

void ListFileWriter::WriteRecord(const QStringList &fields, uint64_t bare) { Append(fields, bare); }

void ListFileWriter::WriteEstimateRecord(const QString &EstNo, const QStringList &fields, uint64_t bare)
{
    Append(fields, bare, EstNo);
}

void ListFileWriter::WriteEstimateRecord(const QString &EstNo, std::span<const QStringView> fields, uint64_t bare)
{
    Append(fields, bare, EstNo);
}

void ListFileWriter::Finish()
{
    Flush();
    m_progress.Close();
    if (!m_writer.Close())
        Fail();
}

bool ExportListFile(QWidget *parent, qsizetype count,
                    const std::function<bool(const QString &path, ListFileLoss &loss)> &write)
{
    return ExportCountedListFile(
        parent, count, [&](const QString &path, ListFileLoss &loss) { return write(path, loss) ? count : -1; });
}

bool ExportCountedListFile(QWidget *parent, qsizetype records,
                           const std::function<qsizetype(const QString &path, ListFileLoss &loss)> &write)
{
    if (records == 0) {
        ShowMsg(122, QStringLiteral("出力データ"));
        return false;
    }
    QString path;
    if (!ShowCsvSaveDialog(path, parent))
        return false;
    WaitCursorScope wait;
    ListFileLoss loss;
    const qsizetype written = write(path, loss);
    wait.End();
    if (written < 0)
        return false;
    QString text = Format(QString::number(written), QStringLiteral("#,##0")) + QStringLiteral("件出力しました。");
    if (loss.Replaced > 0)
        text += QStringLiteral("\n\n") + loss.Note();
    ShowMsg(902, text);
    return true;
}
