/*
 * Gives the program's folders, names and version to the rest of the code. Each folder is worked
 * out anew at every call, unless a setter has filled the matching static string, which then goes
 * first.
 */
#include "AppInfo.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}

QString &overrideDataPath()
{
    static QString p;
    return p;
}

// Stops at one character, so the root "/" stays whole, while "/tmp/a//" becomes "/tmp/a".
QString WithoutTrailingSeparator(const QString &folder)
{
    QString f = folder;
    while (f.size() > 1 && (f.endsWith('/') || f.endsWith('\\')))
        f.chop(1);
    return f;
}
} // namespace

namespace AppInfo {

QString Path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    // Qt knows the executable's folder only once the application object exists; a call before that
    // gets the current folder.
    if (QCoreApplication::instance())
        return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    return QDir::currentPath();
}

void SetPath(const QString &folder) { overridePath() = WithoutTrailingSeparator(folder); }

QString DataPath()
{
    if (!overrideDataPath().isEmpty())
        return overrideDataPath();
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The convention takes only an absolute folder; anything else means the default.
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    // Trimmed first, so "/data/" gives "/data/Kelmora" without a doubled slash.
    return WithoutTrailingSeparator(base) + QStringLiteral("/Kelmora");
}

void SetDataPath(const QString &folder) { overrideDataPath() = WithoutTrailingSeparator(folder); }

QString Title() { return QStringLiteral("Kelmora"); }
QString ExeName() { return QStringLiteral("Kelmora"); }
int Major() { return APP_VERSION_MAJOR; }
int Minor() { return APP_VERSION_MINOR; }
int Revision() { return APP_VERSION_PATCH; }
QString VersionText() { return QStringLiteral(APP_VERSION_TEXT); }

} // namespace AppInfo
