#include "AppInfo.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}
} // namespace

namespace AppInfo {

QString Path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    if (QCoreApplication::instance())
        return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    return QDir::currentPath();
}

void SetPath(const QString &folder)
{
    QString f = folder;
    while (f.size() > 1 && (f.endsWith('/') || f.endsWith('\\')))
        f.chop(1);
    overridePath() = f;
}

QString Title() { return QStringLiteral("Kelmora"); }
QString ExeName() { return QStringLiteral("Kelmora"); }
int Major() { return APP_VERSION_MAJOR; }
int Minor() { return APP_VERSION_MINOR; }
int Revision() { return APP_VERSION_PATCH; }
QString VersionText() { return QStringLiteral(APP_VERSION_TEXT); }

} // namespace AppInfo
