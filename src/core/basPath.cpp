/*
 * Turns path texts into absolute paths. GetFullPath ties the helpers together: it expands the home
 * folder, unifies the slashes, tests for an absolute path and only then joins to the program
 * folder.
 */
#include "core/basPath.h"

#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/Runtime.h"

#include <QRegularExpression>

namespace {

bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

} // namespace

QString ToSlashes(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

bool HasDrivePart(const QString &path)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return (!path.isEmpty() && IsSeparator(path[0])) || drive.match(path).hasMatch();
}

bool IsWindowsOnlyPath(const QString &path)
{
    static const QRegularExpression windows(QStringLiteral("^\\s*([A-Za-z]:|[\\\\/]{2})"));
    return windows.match(path).hasMatch();
}

QString BuildPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    QString f = folder;
    // Stops at one character so that a root folder survives: "/" and "data" give "/data", "/srv/"
    // and "/data" give "/srv/data".
    while (f.size() > 1 && IsSeparator(f.back()))
        f.chop(1);
    int start = 0;
    while (start < name.size() && IsSeparator(name[start]))
        ++start;
    if (IsSeparator(f.back()))
        return f + name.mid(start);
    return f + QLatin1Char('/') + name.mid(start);
}

QString GetFullPath(const QString &path)
{
    if (Trim(path).isEmpty())
        return QString();
    // The home folder is expanded before the test below, so that a path under it is not joined to
    // the program folder.
    const QString p = ToSlashes(FileSystem::ExpandHome(path));
    if (HasDrivePart(p))
        return p;
    return BuildPath(ToSlashes(AppInfo::Path()), p);
}
