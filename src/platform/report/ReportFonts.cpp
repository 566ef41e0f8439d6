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

// The face without a leading "@" (a vertical face maps like its horizontal twin).
QString Horizontal(const QString &face)
{
    QString f = face.trimmed();
    if (f.startsWith(QLatin1Char('@')))
        f.remove(0, 1);
    return f;
}

// The table's spelling of a face: a full-width space between the words as a half-width one.
QString Key(QString face)
{
    return face.replace(QChar(0x3000), QLatin1Char(' '));
}

} // namespace

namespace ReportFonts {

bool IsVertical(const QString &face)
{
    return face.startsWith(QLatin1Char('@'));
}

QString Family(const QString &face)
{
    const QString f = Horizontal(face);
    const auto it = Table().find(Key(f));
    return it == Table().end() ? f : *it;
}

QString PrintedText(const QString &face, const QString &text)
{
    if (!text.contains(QLatin1Char('\\')) || !Table().contains(Key(Horizontal(face))))
        return text;
    QString printed = text;
    return printed.replace(QLatin1Char('\\'), QChar(0x00A5));
}

} // namespace ReportFonts
