#include "clsLogger.h"

#include "core/SystemClock.h"
#include "core/clsProfile.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<clsLogger> gLogger;

QString clsLogger::LogFolder()
{
    QString folder = clsProfile().GetPath(QStringLiteral("Log"), QStringLiteral("Path"), QString());
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // A log folder that does not exist yet is made, so the first start already logs.
    int err = 0;
    if (!folder.isEmpty())
        FileSystem::MakeFolders(folder, &err);
    return folder;
}

clsLogger::clsLogger()
{
    m_folder = LogFolder();
    // A retention that cannot be read keeps every file (the default) rather than stopping the
    // log: the log itself says so, once per start.
    QString unreadable;
    try {
        m_saveDays = clsProfile().GetInteger(QStringLiteral("Log"), QStringLiteral("SaveDays"), QStringLiteral("0"));
    } catch (const AppError &e) {
        m_saveDays = 0;
        unreadable = e.Description();
    }
    m_fileName = m_folder + QStringLiteral("Log") + SystemClock::Today().toString(QStringLiteral("yyyyMMdd")) +
                 QStringLiteral(".txt");
    if (!unreadable.isEmpty())
        WriteLog(unreadable + QStringLiteral(" 古いログは削除せずに残します。"));
    if (m_saveDays > 0)
        PurgeOldFiles();
}

clsLogger::~clsLogger() = default;

void clsLogger::PurgeOldFiles()
{
    const QString limit = SystemClock::Today().addDays(-m_saveDays).toString(QStringLiteral("yyyyMMdd"));
    QDir dir(m_folder.isEmpty() ? QDir::currentPath() : m_folder);
    if (!dir.exists())
        return;
    const QStringList names =
        dir.entryList({QStringLiteral("Log*.txt")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        // The eight characters after "Log", compared as text: a date before the limit, or a
        // name that does not continue with a date and sorts before it, goes.
        if (name.mid(3, 8) < limit) {
            // A file that cannot be deleted (in use, no permission) stays; the log goes on.
            FileSystem::RemoveFile(dir.filePath(name), nullptr, {QStringLiteral("log")});
        }
    }
}

void clsLogger::WriteLog(const QString &Message)
{
    try {
        const QString line =
            QLatin1Char('"') + GetTimeStamp() + QStringLiteral("\",\"") + Message + QStringLiteral("\"\r\n");
        FileSystem::AppendToOwnFile(m_fileName, line.toUtf8());
    } catch (...) {
    }
}

void clsLogger::RemoveFile() {}

QString clsLogger::GetTimeStamp() { return SystemClock::Now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")); }
