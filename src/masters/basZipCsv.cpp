#include "masters/basZipCsv.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QSet>
#include <QStringList>

namespace {

constexpr int kFields = 15;
constexpr int kZip = 2, kPref = 6, kCity = 7, kTown = 8;

[[noreturn]] void BadLine(qsizetype line)
{
    AppError::RaiseApp(
        QStringLiteral("郵便番号ファイルの %1 行目が全国版郵便番号データの形式ではありません。").arg(line));
}

// The fields of one line: separated by commas, a field in double quotes may hold commas and
// doubled quotes.
QStringList SplitLine(QStringView line)
{
    QStringList fields;
    fields.reserve(kFields);
    QString cur;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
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
