#include "DatabaseInstaller.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {
QString &Override()
{
    static QString s;
    return s;
}
} // namespace

namespace DatabaseInstaller {

QString InstalledScript()
{
    if (!Override().isEmpty())
        return Override();
    QFile f(QStringLiteral(":/db/Kelmora.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void SetScriptOverride(const QString &sqliteSql)
{
    Override() = sqliteSql;
}

void CreateDatabase(const QString &path)
{
    const QString script = InstalledScript();
    if (script.isEmpty())
        AppError::RaiseApp(QStringLiteral("データベースの作成スクリプトが見つかりません。"),
                           QStringLiteral("DatabaseInstaller"));

    const QFileInfo target(path);
    if (!QDir().mkpath(target.absolutePath()))
        AppError::RaiseApp(QStringLiteral("データベースのフォルダを作成できません。") + target.absolutePath(),
                           QStringLiteral("DatabaseInstaller"));

    // A unique temporary name beside the target, so the rename stays on one file system.
    QString tempPath;
    {
        QTemporaryFile probe(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        if (!probe.open())
            AppError::RaiseApp(QStringLiteral("データベースを作成できません。") + path, QStringLiteral("DatabaseInstaller"));
        tempPath = probe.fileName();
    } // the probe removes its file here; SQLite creates it afresh
    QFile::remove(tempPath);

    try {
        Connection::CreateDatabase(tempPath);
        Connection conn;
        conn.Open(tempPath);
        conn.ExecuteScript(script);
        conn.Close();
    } catch (...) {
        QFile::remove(tempPath);
        QFile::remove(tempPath + QStringLiteral("-journal"));
        throw;
    }
    QFile::remove(tempPath + QStringLiteral("-journal"));

    // rename() does not replace an existing file: a database that appeared meanwhile wins.
    if (!QFile::rename(tempPath, path)) {
        QFile::remove(tempPath);
        if (!QFileInfo::exists(path))
            AppError::RaiseApp(QStringLiteral("データベースを作成できません。") + path, QStringLiteral("DatabaseInstaller"));
    }
}

bool EnsureDatabase(const QString &path)
{
    if (QFileInfo::exists(path))
        return false;
    CreateDatabase(path);
    return true;
}

} // namespace DatabaseInstaller
