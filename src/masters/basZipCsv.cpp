#include "masters/basZipCsv.h"

#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/InsertNew.h"
#include "platform/runtime/Runtime.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QSet>
#include <QStringList>

#include <cerrno>

namespace {

constexpr int kFields = 15;
constexpr int kZip = 2, kPref = 6, kCity = 7, kTown = 8;

// The longest line the reader takes, in bytes without its line end. The postal service cuts a
// town over several lines once it passes 38 characters (its reading 76), so even a line whose
// every field is as long as the list allows stays below this; a longer one is refused as soon as
// the reader has passed the cap, before anything is made of it. A line is all the reader ever
// holds of the file.
constexpr qsizetype kMaxLineBytes = 296;

// How much of the file is read at a time.
constexpr qint64 kChunkBytes = 64 * 1024;

[[noreturn]] void BadLine(qsizetype line)
{
    AppError::RaiseApp(
        QStringLiteral("郵便番号ファイルの %1 行目が全国版郵便番号データの形式ではありません。").arg(line));
}

// The lines of a file, one at a time, through a buffer of a fixed size. Lines end as the list's
// do, CR LF, or with a lone CR or LF (no CP932 character holds one of those bytes); a line longer
// than kMaxLineBytes is refused, naming it.
class LineReader {
public:
    LineReader(QIODevice &in, const std::function<void(qint64)> &progress) : m_in(in), m_progress(progress) {}

    // The next line without its end into line; false after the last.
    bool Next(QByteArray &line)
    {
        line.clear();
        bool any = false;
        for (;;) {
            if (m_pos == m_buf.size() && !Fill()) {
                // The last line, without an end of its own.
                m_line += any ? 1 : 0;
                return any;
            }
            if (m_skipLf) {
                // The LF of a CR LF cut by the buffer's end.
                m_skipLf = false;
                if (m_buf.at(m_pos) == '\n') {
                    ++m_pos;
                    continue;
                }
            }
            any = true;
            qsizetype end = m_pos;
            const qsizetype n = m_buf.size();
            while (end < n && m_buf.at(end) != '\r' && m_buf.at(end) != '\n')
                ++end;
            if (line.size() + (end - m_pos) > kMaxLineBytes)
                AppError::RaiseApp(QStringLiteral("郵便番号ファイルの %1 行目が長すぎます (%2 バイトを超えています)。"
                                                  "全国版郵便番号データの形式ではありません。")
                                       .arg(m_line + 1)
                                       .arg(kMaxLineBytes));
            line.append(m_buf.constData() + m_pos, end - m_pos);
            m_pos = end;
            if (end == n)
                continue;
            ++m_line;
            if (m_buf.at(m_pos++) == '\r') {
                if (m_pos < n)
                    m_pos += m_buf.at(m_pos) == '\n' ? 1 : 0;
                else
                    m_skipLf = true;
            }
            return true;
        }
    }
    // The number of the line Next gave last, counting from 1.
    qsizetype LineNo() const { return m_line; }

private:
    bool Fill()
    {
        m_buf.resize(kChunkBytes);
        const qint64 got = m_in.read(m_buf.data(), kChunkBytes);
        if (got < 0)
            AppError::RaiseApp(QStringLiteral("郵便番号ファイルを読み込めません。"));
        m_buf.resize(got);
        m_pos = 0;
        m_read += got;
        if (m_progress)
            m_progress(m_read);
        return got > 0;
    }

    QIODevice &m_in;
    const std::function<void(qint64)> &m_progress;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    qsizetype m_line = 0;
    qint64 m_read = 0;
    bool m_skipLf = false;
};

// A line's bytes: no field of the list holds a control character (and a NUL would cut a name
// short in the dictionary).
void CheckBytes(const QByteArray &line, qsizetype lineNo)
{
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            AppError::RaiseApp(QStringLiteral("郵便番号ファイルの %1 行目に制御文字 (0x%2) があります。"
                                              "全国版郵便番号データの形式ではありません。")
                                   .arg(lineNo)
                                   .arg(QString::number(c, 16).toUpper().rightJustified(2, u'0')));
    }
}

// The fields of one line: separated by commas, a field in double quotes may hold commas and
// doubled quotes. Splitting stops at the field after the list's last: that many already make
// the line wrong.
QStringList SplitLine(QStringView line)
{
    QStringList fields;
    fields.reserve(kFields + 1);
    QString cur;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (fields.size() <= kFields) {
        cur.clear();
        if (i < n && line[i] == u'"') {
            // A quoted field: runs up to the closing quote, a doubled quote standing for one.
            ++i;
            while (i < n) {
                const qsizetype q = line.indexOf(u'"', i);
                if (q < 0) {
                    cur += line.mid(i);
                    i = n;
                    break;
                }
                cur += line.mid(i, q - i);
                i = q + 1;
                if (i < n && line[i] == u'"') {
                    cur += u'"';
                    ++i;
                } else {
                    break;
                }
            }
        }
        const qsizetype comma = line.indexOf(u',', i);
        cur += line.mid(i, (comma < 0 ? n : comma) - i);
        fields << cur;
        if (comma < 0)
            break;
        i = comma + 1;
    }
    return fields;
}

bool IsZip7(const QString &s)
{
    if (s.size() != 7)
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Whether the town's parentheses are still open at its end.
bool OpenAtEnd(const QString &town) { return town.count(u'（') > town.count(u'）'); }

} // namespace

namespace ZipCsv {

QString TownOf(const QString &town)
{
    QString t = town;
    // Parenthesised parts, and a part whose parenthesis never closes.
    for (qsizetype open = t.indexOf(u'（'); open >= 0; open = t.indexOf(u'（')) {
        qsizetype depth = 0, end = -1;
        for (qsizetype i = open; i < t.size(); ++i) {
            if (t.at(i) == u'（')
                ++depth;
            else if (t.at(i) == u'）' && --depth == 0) {
                end = i;
                break;
            }
        }
        t.remove(open, end < 0 ? t.size() - open : end - open + 1);
    }
    t = t.trimmed();
    if (t == QStringLiteral("以下に掲載がない場合") || t.endsWith(QStringLiteral("の次に番地がくる場合")))
        return QString();
    // "〇〇町一円": the whole city; a town named 一円 itself stays.
    if (t.endsWith(QStringLiteral("一円")) && t.size() > 2)
        return QString();
    return t;
}

void ForEachRow(QIODevice &in, const std::function<void(const clsZip &)> &row,
                const std::function<void(qint64)> &progress)
{
    LineReader reader(in, progress);
    QString pendingTown; // a town whose parenthesis is still open
    clsZip pending;
    bool any = false;
    auto keep = [&](clsZip z) {
        z.TownNm = TownOf(z.TownNm);
        any = true;
        row(z);
    };
    QByteArray bytes;
    while (reader.Next(bytes)) {
        const qsizetype n = reader.LineNo();
        CheckBytes(bytes, n);
        bool valid = true;
        const QString line = FromCp932(bytes, &valid);
        if (!valid)
            BadLine(n);
        // Empty lines are skipped.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = SplitLine(line);
        if (f.size() != kFields || !IsZip7(f.at(kZip).trimmed()))
            BadLine(n);
        clsZip z;
        z.Zip7 = f.at(kZip).trimmed();
        z.PrefNm = f.at(kPref).trimmed();
        z.CityNm = f.at(kCity).trimmed();
        z.TownNm = f.at(kTown).trimmed();
        if (!pendingTown.isEmpty()) {
            if (z.Zip7 == pending.Zip7 && z.CityNm == pending.CityNm) {
                // The town goes on over this line.
                pendingTown += z.TownNm;
                if (!OpenAtEnd(pendingTown)) {
                    pending.TownNm = pendingTown;
                    pendingTown.clear();
                    keep(pending);
                }
                continue;
            }
            // A continuation that never closed: the town as far as it went.
            pending.TownNm = pendingTown;
            pendingTown.clear();
            keep(pending);
        }
        if (OpenAtEnd(z.TownNm)) {
            pending = z;
            pendingTown = z.TownNm;
            continue;
        }
        keep(z);
    }
    if (!pendingTown.isEmpty()) {
        pending.TownNm = pendingTown;
        keep(pending);
    }
    if (!any)
        AppError::RaiseApp(QStringLiteral("郵便番号ファイルにデータがありません。"));
}

QList<clsZip> Parse(const QByteArray &cp932)
{
    QByteArray bytes = cp932;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    QList<clsZip> out;
    QSet<QString> seen;
    ForEachRow(in, [&](const clsZip &z) {
        const QString key = z.Zip7 + u'\t' + z.PrefNm + u'\t' + z.CityNm + u'\t' + z.TownNm;
        if (InsertNew(seen, key))
            out.append(z);
    });
    return out;
}

void ReadRows(const QString &path, const std::function<void(const clsZip &)> &row,
              const std::function<void(qint64, qint64)> &progress)
{
    const auto refuse = [&path](const QString &why) {
        AppError::RaiseApp(QStringLiteral("郵便番号ファイル %1 を読み込めません。%2").arg(path, why));
    };
    // Only a regular file is read: a folder, a named pipe or a device under the name is refused
    // (without waiting for a pipe's writer), naming what stands there.
    QFile file;
    QString why;
    int err = 0;
    if (!FileSystem::OpenFileToRead(file, path, &why, &err)) {
        if (err == ELOOP)
            AppError::RaiseApp(why);
        refuse(FileSystem::ErrorText(err));
    }
    const qint64 size = file.size();
    try {
        ForEachRow(file, row, [&](qint64 read) {
            if (progress)
                progress(read, size);
        });
    } catch (const AppError &e) {
        if (file.error() != QFileDevice::NoError)
            refuse(FileSystem::ErrorText(EIO));
        throw;
    }
}

} // namespace ZipCsv
