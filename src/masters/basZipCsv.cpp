#include "masters/basZipCsv.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QSet>
#include <QStringList>

namespace {

constexpr int kFields = 15;
constexpr int kZip = 2, kPref = 6, kCity = 7, kTown = 8;

// The longest line a list can hold, in bytes. The postal service cuts a town over several lines
// once it passes 38 characters (its reading 76), so a real line stays under 300 bytes; a longer
// one is refused before anything is made of it.
constexpr qsizetype kMaxLineBytes = 1024;

[[noreturn]] void BadLine(qsizetype line)
{
    AppError::RaiseApp(
        QStringLiteral("郵便番号ファイルの %1 行目が全国版郵便番号データの形式ではありません。").arg(line));
}

// Every line of the file's bytes, before any is converted: a line longer than any of the list's
// or a control character (no field of the list holds one, and a NUL would cut a name short in
// the dictionary) refuses the file, naming the line. Lines end as Parse ends them: CR LF, or a
// lone CR or LF; no CP932 character holds one of those bytes, nor any other control byte.
void CheckLines(const QByteArray &cp932)
{
    qsizetype line = 1, start = 0;
    const qsizetype n = cp932.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(cp932.at(i));
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < n && cp932.at(i + 1) == '\n')
                ++i;
            ++line;
            start = i + 1;
            continue;
        }
        if (i - start >= kMaxLineBytes)
            AppError::RaiseApp(QStringLiteral("郵便番号ファイルの %1 行目が長すぎます (%2 バイトを超えています)。"
                                              "全国版郵便番号データの形式ではありません。")
                                   .arg(line)
                                   .arg(kMaxLineBytes));
        if (c < 0x20 || c == 0x7F)
            AppError::RaiseApp(QStringLiteral("郵便番号ファイルの %1 行目に制御文字 (0x%2) があります。"
                                              "全国版郵便番号データの形式ではありません。")
                                   .arg(line)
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

QList<clsZip> Parse(const QByteArray &cp932)
{
    CheckLines(cp932);
    QList<clsZip> out;
    QSet<QString> seen;
    // No CP932 character holds a CR or LF byte: the whole file is converted at once and cut into
    // lines at CR LF (a lone CR or LF ends a line too); empty lines are skipped. A file that is
    // not CP932 is converted again line by line to name the first bad line.
    bool valid = true;
    QString all = FromCp932(cp932, &valid);
    if (!valid) {
        const QList<QByteArray> raw = QByteArray(cp932).replace("\r\n", "\n").replace('\r', '\n').split('\n');
        for (qsizetype n = 0; n < raw.size(); ++n) {
            bool lineValid = true;
            FromCp932(raw.at(n), &lineValid);
            if (!lineValid)
                BadLine(n + 1);
        }
        BadLine(1);
    }
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QStringList lines = all.split(u'\n');
    QString pendingTown; // a town whose parenthesis is still open
    clsZip pending;
    auto keep = [&](clsZip z) {
        z.TownNm = TownOf(z.TownNm);
        const QString key = z.Zip7 + u'\t' + z.PrefNm + u'\t' + z.CityNm + u'\t' + z.TownNm;
        if (!seen.contains(key)) {
            seen.insert(key);
            out.append(z);
        }
    };
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (lines.at(n).trimmed().isEmpty())
            continue;
        const QStringList f = SplitLine(lines.at(n));
        if (f.size() != kFields || !IsZip7(f.at(kZip).trimmed()))
            BadLine(n + 1);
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
    if (out.isEmpty())
        AppError::RaiseApp(QStringLiteral("郵便番号ファイルにデータがありません。"));
    return out;
}

QList<clsZip> Read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        AppError::RaiseApp(QStringLiteral("郵便番号ファイル %1 を読み込めません。").arg(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        AppError::RaiseApp(QStringLiteral("郵便番号ファイル %1 を読み込めません。").arg(path));
    return Parse(bytes);
}

} // namespace ZipCsv
