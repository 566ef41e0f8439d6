#include "platform/report/ReportFonts.h"

#include <QHash>

namespace {

// Windows faces (as layouts name them, full- and half-width spellings) and their substitutes.
const QHash<QString, QString> &Table()
{
    static const QHash<QString, QString> t{
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("ＭＳ ＵＩ ゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic")},
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("MS Mincho"), QStringLiteral("IPAMincho")},
        {QStringLiteral("MS PMincho"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic")},
    };
    return t;
}

} // namespace

namespace ReportFonts {

bool IsVertical(const QString &face) { return face.startsWith(QLatin1Char('@')); }

QString Family(const QString &face)
{
    QString f = face.trimmed();
    if (IsVertical(f))
        f.remove(0, 1);
    // A full-width space between the words is spelled as a half-width one in the table.
    QString key = f;
    key.replace(QChar(0x3000), QLatin1Char(' '));
    const auto it = Table().find(key);
    return it == Table().end() ? f : *it;
}

} // namespace ReportFonts
