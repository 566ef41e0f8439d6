/*
 * Gives a test its own program folder, settings, clock and instance lock, and takes them down
 * afterwards. AppFolderFixture prepares the surroundings without starting the program; AppFixture
 * then copies in a ready database and calls InitApp. The ini text, DbPath and LogFolder describe
 * the same layout, so a renamed folder has to change in both the text and the path.
 */
#include "support/app/AppFixture.h"

#include "core/DatabaseInstaller.h"
#include "app/MainWindow.h"
#include "core/SystemClock.h"
#include "app/basStartup.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/widgets/ComboListKeys.h"
#include "platform/widgets/EnterMovesOn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// A database made from the installed script once per process; tests copy it.
QString InstalledDatabaseTemplate()
{
    // Static, so the template lasts for the whole process; QTemporaryDir removes it at the end.
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    if (path.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        const QString p = dir->filePath(QStringLiteral("Kelmora.mdb"));
        DatabaseInstaller::CreateDatabase(p);
        // Set only once the database is made: should CreateDatabase throw, the next call starts
        // again in a new folder.
        path = p;
    }
    return path;
}
} // namespace

QByteArray AppFolderFixture::DefaultIniText(const QString &sysDate)
{
    return QStringLiteral("[DB]\n"
                          "Provider=SQLite\n"
                          "UserId=Admin\n"
                          "PassWd=\n"
                          "ConnectionTimeout=5\n"
                          "Path=data\n"
                          "Database=Kelmora.mdb\n"
                          "\n"
                          "[Log]\n"
                          "Path=log\n"
                          "SaveDays=60\n"
                          "\n"
                          "[Misc]\n"
                          "SYSDATE=%1\n")
        .arg(sysDate)
        .toUtf8();
}

QByteArray AppFolderFixture::FirstStartIniText()
{
    // Relies on the exact text of the default line; if that changes, the replace finds nothing and
    // NewDatabase is not added.
    return DefaultIniText().replace("Database=Kelmora.mdb\n", "Database=Kelmora.mdb\nNewDatabase=1\n");
}

void AppFolderFixture::SetUp()
{
    m_folder = std::make_unique<TempProgramFolder>();
    auto ticks = std::make_shared<qint64>(0);
    // Each reading is one second after the last: start, start + 1 s, start + 2 s. Copies of the
    // function share the count.
    SystemClock::SetNow([ticks]() { return ClockStart().addSecs((*ticks)++); });
    SetInstanceLockKey(QStringLiteral("KelmoraTest-") + m_folder->Path());
    // What every screen relies on, as the program's start installs it: the application's hooks,
    // Enter moving on, the open lists' keys, every screen opening in its first entry box and the
    // focused control shown as the program shows it.
    InstallScreenHooks();
    WriteIni(IniText());
    QDir().mkpath(LogFolder());
    m_msgs = std::make_unique<MessageExpectations>();
}

void AppFolderFixture::UseQtKeys()
{
    ComboListKeys::Remove();
    EnterMovesOn::Remove();
}

void AppFolderFixture::TearDown()
{
    RemoveScreenHooks();
    CloseMainWindow();
    EndApp();
    ReleaseInstanceLock();
    // Dropped only after the program has ended, so the expectations still stand while the window
    // closes.
    m_msgs.reset();
    SystemClock::SetNow({});
    m_folder.reset();
}

QString AppFolderFixture::IniPath() const { return m_folder->FilePath(QStringLiteral("Kelmora.ini")); }

QString AppFolderFixture::DbPath() const { return m_folder->FilePath(QStringLiteral("data/Kelmora.mdb")); }

QString AppFolderFixture::LogFolder() const { return m_folder->FilePath(QStringLiteral("log")); }

QString AppFolderFixture::TodayLogPath() const
{
    // A clock starting on 5 March 2024 gives Log20240305.txt.
    return LogFolder() + QStringLiteral("/Log") + ClockStart().date().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".txt");
}

QStringList AppFolderFixture::LogMessages() const
{
    QFile f(TodayLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The message starts at index 23: 21 characters of quoted time, a comma and a quote. With an
    // empty message the line has 24 characters; a shorter one is kept whole.
    for (const QString &line : lines) {
        // "yyyy/mm/dd hh:nn:ss","message"
        out << (line.size() >= 24 ? line.mid(23).chopped(1) : line);
    }
    return out;
}

void AppFolderFixture::WriteIni(const QByteArray &text) { m_folder->WriteFile(QStringLiteral("Kelmora.ini"), text); }

void AppFolderFixture::CopyInstalledDatabase()
{
    QDir().mkpath(QFileInfo(DbPath()).absolutePath());
    // QFile::copy does not overwrite, so an existing database has to go first.
    QFile::remove(DbPath());
    ASSERT_TRUE(QFile::copy(InstalledDatabaseTemplate(), DbPath()));
    QFile(DbPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void AppFixture::SetUp()
{
    // The base comes first because the copy needs its folder; the database must be in place before
    // InitApp.
    AppFolderFixture::SetUp();
    CopyInstalledDatabase();
    SetWorkingDate();
    InitApp();
}

Connection *AppFixture::Conn() const { return gDbManager->Connection(); }
