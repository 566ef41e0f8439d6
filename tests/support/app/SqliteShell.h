// The sqlite3 command-line shell (installed with the project's packages) run on a database
// file: what another tool sees of the program's database.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct SqliteShellResult {
    int ExitCode = -1;
    QString Out; // standard output and error, trimmed
};

inline SqliteShellResult RunSqliteShell(const QString &dbPath, const QString &sql)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sqlite3"), {dbPath, sql});
    SqliteShellResult r;
    if (!p.waitForFinished(30000)) {
        r.Out = QStringLiteral("sqlite3 did not run: ") + p.errorString();
        return r;
    }
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Out = QString::fromUtf8(p.readAll()).trimmed();
    return r;
}
