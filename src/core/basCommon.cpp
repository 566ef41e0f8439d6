#include "basCommon.h"

QString EscapeSql(const QString &text, bool likeMode)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (likeMode) {
        // Brackets first, so the brackets added below are not escaped again.
        s.replace(QLatin1Char('['), QStringLiteral("[[]"));
        s.replace(QLatin1Char('%'), QStringLiteral("[%]"));
        s.replace(QLatin1Char('_'), QStringLiteral("[_]"));
        s.replace(QLatin1Char('-'), QStringLiteral("[-]"));
    }
    return s;
}
