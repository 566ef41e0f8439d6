// Start-up and shutdown over real files: the settings file, the single-instance lock, the
// database made from the installed script, the daily log and re-initialisation.
#include "core/DatabaseInstaller.h"
#include "core/DatabaseSession.h"
#include "app/MainWindow.h"
#include "core/SharedInstances.h"
#include "app/basStartup.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "core/clsSysSettingManager.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/os/SingleInstance.h"
#include "platform/os/TextFile.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PrivateTempFile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/AppEventFilter.h"
#include "support/KilledWrite.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMount.h"
#include "support/WatchedPipe.h"
#include "support/app/AppFixture.h"
#include "support/app/SqliteShell.h"
#include "support/app/StoreChecks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTranslator>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The four lines every start writes.
QStringList StartLinesFor(const QString &programFolder)
{
    return {QStringLiteral("Kelmora 起動"), QStringLiteral("Path:") + programFolder, QStringLiteral("ExeName:Kelmora"),
            QStringLiteral("Version:2.2.6")};
}

// A program folder as the install step leaves it: the settings file of a first start, no
// database yet.
class StartupTest : public AppFolderFixture {
protected:
    QByteArray IniText() const override { return FirstStartIniText(); }
    QStringList StartLines() { return StartLinesFor(Folder().Path()); }
    QString PriceYearInDatabase()
    {
        Connection c;
        c.Open(DbPath());
        Recordset rs = c.OpenRecordset(QStringLiteral("SELECT [設定値] FROM [システム設定] WHERE [No] = 20"));
        return rs.Eof() ? QString() : rs.Value(0);
    }
};

TEST_F(StartupTest, MissingSettingsFileShowsMessageAndCreatesNoLog)
{
    QFile::remove(IniPath());
    Msgs().ExpectMsg(901, QStringLiteral("INIﾌｧｲﾙが見つかりません。"));
    EXPECT_EQ(Main(), kExitStartFailed);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(gLogger);
    EXPECT_TRUE(QDir(LogFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(DbPath()));
}

TEST_F(StartupTest, SecondCopyIsRefusedWithoutTouchingAnything)
{
    SingleInstance first(QStringLiteral("KelmoraTest-") + Folder().Path());
    ASSERT_TRUE(first.TryAcquire());
    Msgs().ExpectMsg(902, QStringLiteral("Kelmoraは既に起動されています！"));
    EXPECT_EQ(Main(), kExitAlreadyRunning);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_TRUE(QDir(LogFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(DbPath()));
    ASSERT_FALSE(Msgs().Shown().isEmpty());
    EXPECT_EQ(Msgs().Shown().first().Style, 64);
    EXPECT_TRUE(first.IsHeld());
}

// Without the user's runtime folder the single-copy lock lives in the user's data folder. Where
// that folder is no folder of the user's alone (another account may write it), the lock is not
// made there, and the start says so as what it is: never that another copy runs.
TEST_F(StartupTest, ALockThatCannotBeMadeIsSaidAsWhatItIsNotAsAnotherCopyRunning)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&] {
        if (!runtime.isNull())
            qputenv("XDG_RUNTIME_DIR", runtime);
    });
    const QString data = AppInfo::DataPath();
    ASSERT_TRUE(QDir().mkpath(data));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0777), 0);
    Msgs().ExpectMsg(901, QStringLiteral("Kelmoraを起動できません。起動中であることを示すロックファイルを作れません。"
                                         "フォルダ '%1' は、このユーザーだけが書き込めるフォルダではありません。")
                              .arg(data));
    EXPECT_EQ(Main(), kExitStartFailed);
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(QFile::exists(DbPath()));
}

TEST_F(StartupTest, FirstStartCreatesTheDatabaseLogsAndShowsTheWindow)
{
    ASSERT_FALSE(QFile::exists(DbPath()));
    EXPECT_EQ(Main(), 0);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(MainWindow()->isVisible());
    EXPECT_TRUE(MainWindow()->windowTitle().startsWith(QStringLiteral("Kelmora")));
    EXPECT_TRUE(QFile::exists(DbPath()));
    // no temporary file is left beside it
    EXPECT_EQ(QDir(QFileInfo(DbPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kelmora.mdb")});

    EXPECT_EQ(gSysDate, QDate(2026, 4, 1));
    EXPECT_EQ(gYYYY, QStringLiteral("2026"));
    EXPECT_EQ(gEditorNo, 1);
    ASSERT_NE(gDbManager->Connection(), nullptr);
    EXPECT_TRUE(gDbManager->Connection()->IsOpen());
    EXPECT_TRUE(gDbManager->Connection()->TableExists(QStringLiteral("システム設定")));
    EXPECT_EQ(gPriceYear, PriceYearInDatabase());
    EXPECT_TRUE(SharedExists<clsSysSettingManager>());
    // the four start lines come first (the main window may log its own lines after them)
    EXPECT_EQ(LogMessages().mid(0, 4), StartLines());

    // closing the window shuts the program down
    CloseMainWindow();
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(gLogger);
    EXPECT_FALSE(gDbManager.Exists());
    EXPECT_FALSE(SharedExists<clsSysSettingManager>());
    const QStringList log = LogMessages();
    EXPECT_EQ(log.mid(0, 4), StartLines());
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("KELMORA normal ENDED"));
    EXPECT_EQ(log.count(QStringLiteral("KELMORA normal ENDED")), 1);
}

TEST_F(StartupTest, DatabaseThatCannotBeOpenedEndsTheStart)
{
    // a file that is not a database
    Folder().WriteFile(QStringLiteral("data/Kelmora.mdb"), QByteArray("this is not a database file at all"));
    Msgs().ExpectMsg(901);
    Main();
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(gLogger);
    ASSERT_EQ(Msgs().Shown().size(), 1);
    const QString description = Msgs().Shown().first().Prompt;
    EXPECT_FALSE(description.isEmpty());
    const QStringList log = LogMessages();
    ASSERT_EQ(log.size(), 6) << log.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(log.mid(0, 4), StartLines());
    EXPECT_TRUE(log[4].startsWith(description + QStringLiteral(" ("))) << log[4].toStdString();
    // The engine's own words are in the log only.
    EXPECT_TRUE(log[4].endsWith(QStringLiteral(") 詳細: file is not a database"))) << log[4].toStdString();
    EXPECT_FALSE(description.contains(QStringLiteral("database"))) << description.toStdString();
    EXPECT_EQ(log[5], QStringLiteral("KELMORA normal ENDED"));
}

// Every start-up failure says which file is wrong and how, and the process ends with a status
// that tells a calling script the program did not run. A file that is not the program's own is
// left exactly as it was.
TEST_F(StartupTest, EachStartFailureNamesTheFileAndWhatIsWrong)
{
    // Without a log folder in the settings the log goes to the current folder: keep it here.
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(Folder().Path());
    const QString folder = QFileInfo(DbPath()).absolutePath();
    const QString noDatabase =
        QStringLiteral("設定ファイル '%1' の [DB] にデータベースのファイル名 (Database) がありません。").arg(IniPath());
    const QByteArray longName = QByteArray(300, 'k') + ".mdb";
    const QString longPath = Folder().FilePath(QStringLiteral("data/") + QString::fromLatin1(longName));
    const QByteArray otherProgram = [&] {
        const QString p = Folder().FilePath(QStringLiteral("other.db"));
        Connection::CreateDatabase(p);
        Connection c;
        c.Open(p);
        c.Execute(QStringLiteral("CREATE TABLE [notes] ([text] TEXT(20))"));
        c.Execute(QStringLiteral("INSERT INTO [notes] VALUES ('keep me')"));
        c.Close();
        return Folder().ReadFile(QStringLiteral("other.db"));
    }();
    // This program's database lacking a table or a column its screens read.
    const auto lacking = [&](const QString &drop) {
        return [this, drop] {
            CopyInstalledDatabase();
            Connection c;
            c.Open(DbPath());
            c.ExecuteScript(drop);
            c.Close();
        };
    };
    const auto notOurs = [&](const QString &what) {
        return QStringLiteral(
                   "ファイル '%1' はこのプログラムのデータベースではありません (%2)。ファイルは変更していません。")
            .arg(DbPath(), what);
    };
    const struct {
        const char *what;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"a database without 顧客情報", lacking(QStringLiteral("DROP TABLE [顧客情報];")),
         notOurs(QStringLiteral("テーブル「顧客情報」がありません"))},
        {"a database without 顧客見積請求", lacking(QStringLiteral("DROP TABLE [顧客見積請求];")),
         notOurs(QStringLiteral("テーブル「顧客見積請求」がありません"))},
        {"a database without a column", lacking(QStringLiteral("ALTER TABLE [顧客情報] DROP COLUMN [電話];")),
         notOurs(QStringLiteral("テーブル「顧客情報」に列「電話」がありません"))},
        {"empty settings file", [&] { WriteIni(""); }, noDatabase},
        {"garbage settings file", [&] { WriteIni(QByteArray("\x00\xFF\xFE\x89PNG\r\n\x1A\n\x00\x00", 12)); },
         noDatabase},
        {"settings without [DB]", [&] { WriteIni("[Log]\nPath=log\n[Misc]\nSYSDATE=2026/04/01\n"); }, noDatabase},
        {"another program's database", [&] { Folder().WriteFile(QStringLiteral("data/Kelmora.mdb"), otherProgram); },
         QStringLiteral(
             "ファイル '%1' はこのプログラムのデータベースではありません (テーブル「システム設定」がありません)。"
             "ファイルは変更していません。")
             .arg(DbPath())},
        {"a file that is no database",
         [&] { Folder().WriteFile(QStringLiteral("data/Kelmora.mdb"), QByteArray(4096, 'x')); },
         QStringLiteral("ファイル '%1' はデータベースではないか、壊れています。").arg(DbPath())},
        {"over-long database name",
         [&] { WriteIni(FirstStartIniText().replace("Database=Kelmora.mdb", "Database=" + longName)); },
         QStringLiteral("データベース '%1' を作成できません。ファイル名が長すぎます。").arg(longPath)},
        {"database folder is a file", [&] { Folder().WriteFile(QStringLiteral("data"), "a file"); },
         QStringLiteral(
             "データベースのフォルダ '%1' を作成できません。パスの途中にフォルダではないファイルがあります。")
             .arg(folder)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        WriteIni(FirstStartIniText());
        c.arrange();
        const QByteArray before =
            QFile::exists(DbPath()) ? Folder().ReadFile(QStringLiteral("data/Kelmora.mdb")) : QByteArray();
        Msgs().ExpectMsg(901, c.message);
        EXPECT_EQ(Main(), kExitStartFailed);
        EXPECT_EQ(MainWindow(), nullptr);
        EXPECT_FALSE(gDbManager.Exists());
        Msgs().Verify();
        if (!before.isEmpty()) {
            EXPECT_EQ(Folder().ReadFile(QStringLiteral("data/Kelmora.mdb")), before);
        }
        // Nothing of ours is left beside the database.
        if (QFileInfo(folder).isDir()) {
            EXPECT_TRUE(
                QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".Kelmora")).isEmpty());
        }
    }
    QDir::setCurrent(oldCwd);
}

// A database file or folder the program may not write is reported at start-up, before any
// screen could fail to save.
TEST_F(StartupTest, ReadOnlyDatabaseOrFolderIsReportedAtStartUp)
{
    CopyInstalledDatabase();
    const QString folder = QFileInfo(DbPath()).absolutePath();
    {
        ReadOnlyPath readOnly(DbPath());
        if (!readOnly.Holds())
            GTEST_SKIP() << "cannot make a file read-only here";
        Msgs().ExpectMsg(
            901, QStringLiteral("データベース '%1' は読み取り専用です。書き込みが許可されていません。").arg(DbPath()));
        EXPECT_EQ(Main(), kExitStartFailed);
        EXPECT_EQ(MainWindow(), nullptr);
    }
    {
        ReadOnlyPath readOnly(folder);
        ASSERT_TRUE(readOnly.Holds());
        Msgs().ExpectMsg(
            901,
            QStringLiteral("データベースのフォルダ '%1' にファイルを作成できません。アクセスが許可されていません。"
                           "更新中の内容を守るための作業用ファイルをこのフォルダに作るため、書き込みの許可が必要です。")
                .arg(folder));
        EXPECT_EQ(Main(), kExitStartFailed);
        EXPECT_EQ(MainWindow(), nullptr);
    }
    // A database still to be made cannot be made there either.
    QFile::remove(DbPath());
    ReadOnlyPath readOnly(folder);
    Msgs().ExpectMsg(
        901, QStringLiteral("データベース '%1' を作成できません。アクセスが許可されていません。").arg(DbPath()));
    EXPECT_EQ(Main(), kExitStartFailed);
    EXPECT_EQ(MainWindow(), nullptr);
}

// An empty file (another tool's "new database", an interrupted copy) is a new database: the
// program installs its tables into it and starts.
TEST_F(StartupTest, EmptyDatabaseFileIsInstalled)
{
    Folder().WriteFile(QStringLiteral("data/Kelmora.mdb"), QByteArray());
    EXPECT_EQ(Main(), 0);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(gDbManager->Connection()->TableExists(QStringLiteral("採番")));
    EXPECT_EQ(gPriceYear, PriceYearInDatabase());
}

// Once the settings file has served a start, a database that is not there is reported, never
// replaced by a new empty one: that is what an unmounted network folder, a moved database or a
// settings file brought from Windows look like. The start ends with message 901 naming the file
// and the settings that gave it, and nothing in the program folder changes.
TEST_F(StartupTest, MissingDatabaseIsReportedNotReplaced)
{
    // A Windows path taken as a relative one would become folders under the current one.
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(Folder().Path());
    const QString folder = QFileInfo(DbPath()).absolutePath();
    const auto missing = [&](const QString &what) {
        return QStringLiteral("データベース '%1' %2設定ファイル '%3' の [DB] にある Path ('data') と Database "
                              "('Kelmora.mdb') が指すファイルです。フォルダ (ネットワークのフォルダなど) がつながって"
                              "いるか、データベースが移されていないかを確かめてください。新しいデータベースは作成して"
                              "いません。")
            .arg(DbPath(), what, IniPath());
    };
    const QString notFound = QStringLiteral("が見つかりません。");
    // Without a Path the database is the current folder's file, named whole.
    const QString inCurrent = Folder().FilePath(QStringLiteral("Kelmora.mdb"));
    const QString missingInCurrent =
        QStringLiteral("データベース '%1' が見つかりません。設定ファイル '%2' の [DB] にある Path ('') と Database "
                       "('Kelmora.mdb') が指すファイルです。フォルダ (ネットワークのフォルダなど) がつながっているか、"
                       "データベースが移されていないかを確かめてください。新しいデータベースは作成していません。")
            .arg(inCurrent, IniPath());
    const auto isFolder = [&](const QString &path, const QString &pathValue) {
        return QStringLiteral("データベース '%1' はファイルではなくフォルダです。設定ファイル '%2' の [DB] にある Path "
                              "('%3') と Database ('Kelmora.mdb') が指す場所にフォルダがあります。Path にデータベース"
                              "のあるフォルダを、Database にそのファイル名を書いてください。新しいデータベースは作成"
                              "していません。")
            .arg(path, IniPath(), pathValue);
    };
    // A share written with slashes must not become folders from the root.
    const QString shareRoot = QStringLiteral("/kelmora-test-server");
    const bool shareRootWasThere = QFileInfo::exists(shareRoot);
    const auto windows = [&](const QString &key, const QString &value) {
        return QStringLiteral(
                   "設定ファイル '%1' の [DB] にある %2 の値 '%3' は Windows のパスのようです (ドライブ名と"
                   "ネットワーク共有名は使えません)。データベースのあるこのコンピュータのフォルダを Path に、"
                   "ファイル名を Database に書いてください。")
            .arg(IniPath(), key, value);
    };
    const auto makeFolder = [&] { QDir().mkpath(folder); };
    // Every file and folder under the program folder but the log, with its content.
    const auto snapshot = [&] {
        QStringList out;
        QDirIterator it(Folder().Path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The single-copy lock lives in the user's data folder (without a runtime folder).
            if (path.startsWith(LogFolder()) || path.startsWith(AppInfo::DataPath()))
                continue;
            QFile f(path);
            out << path + (f.open(QIODevice::ReadOnly) ? QStringLiteral(":") + QString::fromUtf8(f.readAll().toHex())
                                                       : QString());
        }
        out.sort();
        return out;
    };
    const struct {
        const char *what;
        QByteArray ini;
        std::function<void()> arrange;
        QString message;
        const char *png = nullptr; // the message box, for people to look at
    } cases[] = {
        {"an empty folder (a network folder not mounted)", DefaultIniText(), makeFolder, missing(notFound),
         "Startup_MissingDatabase.png"},
        {"no folder", DefaultIniText(), [] {}, missing(notFound)},
        {"a settings file that served a first start", FirstStartIniText().replace("NewDatabase=1", "NewDatabase=0"),
         makeFolder, missing(notFound)},
        {"an empty file", DefaultIniText(),
         [&] { Folder().WriteFile(QStringLiteral("data/Kelmora.mdb"), QByteArray()); },
         missing(QStringLiteral("は空のファイル (0 バイト) です。"))},
        {"a drive letter", FirstStartIniText().replace("Path=data\n", "Path=C:\\Kelmora\\data\n"), [] {},
         windows(QStringLiteral("Path"), QStringLiteral("C:\\Kelmora\\data")), "Startup_WindowsPath.png"},
        {"a drive letter with slashes", DefaultIniText().replace("Path=data\n", "Path=d:/Kelmora\n"), makeFolder,
         windows(QStringLiteral("Path"), QStringLiteral("d:/Kelmora"))},
        {"a network share", FirstStartIniText().replace("Path=data\n", "Path=\\\\server\\kelmora\n"), [] {},
         windows(QStringLiteral("Path"), QStringLiteral("\\\\server\\kelmora"))},
        {"a network share with slashes",
         FirstStartIniText().replace("Path=data\n", "Path=//kelmora-test-server/share/kelmora\n"), [] {},
         windows(QStringLiteral("Path"), QStringLiteral("//kelmora-test-server/share/kelmora"))},
        {"a network share with mixed slashes",
         FirstStartIniText().replace("Path=data\n", "Path=\\/kelmora-test-server\\share\n"), [] {},
         windows(QStringLiteral("Path"), QStringLiteral("\\/kelmora-test-server\\share"))},
        {"a folder at the database path", DefaultIniText(), [&] { QDir().mkpath(DbPath()); },
         isFolder(DbPath(), QStringLiteral("data")), "Startup_DatabaseIsFolder.png"},
        {"a folder at the database path on a first start", FirstStartIniText(), [&] { QDir().mkpath(DbPath()); },
         isFolder(DbPath(), QStringLiteral("data"))},
        {"no Path", DefaultIniText().replace("Path=data\n", "Path=\n"), [] {}, missingInCurrent},
        {"a drive letter in the file name",
         FirstStartIniText().replace("Database=Kelmora.mdb", "Database=C:\\Kelmora.mdb"), makeFolder,
         windows(QStringLiteral("Database"), QStringLiteral("C:\\Kelmora.mdb"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        WriteIni(c.ini);
        c.arrange();
        const QStringList before = snapshot();
        Msgs().ExpectMsg(901, c.message);
        EXPECT_EQ(Main(), kExitStartFailed);
        EXPECT_EQ(MainWindow(), nullptr);
        EXPECT_FALSE(gDbManager.Exists());
        Msgs().Verify();
        if (c.png)
            Msgs().SaveLastPng(QString::fromUtf8(c.png));
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(QFileInfo::exists(inCurrent));
        if (!shareRootWasThere) {
            EXPECT_FALSE(QFileInfo::exists(shareRoot));
            QDir(shareRoot).removeRecursively();
        }
        // the log says it too
        EXPECT_TRUE(LogMessages().contains(c.message + QStringLiteral(" (clsDbManager)")) ||
                    LogMessages().contains(c.message + QStringLiteral(" (DatabaseInstaller)")));
    }
    // InitApp itself raises it (as after a backup or a restore)
    WriteIni(DefaultIniText());
    EXPECT_EQ(RaisedError([] { InitApp(); }).Description(), missing(notFound));
    EndApp();
    QDir::setCurrent(oldCwd);
}

// The first start after the install step makes the database and notes in the settings file that
// it has served; a later start without the database is refused. NewDatabase=1 written again
// starts a new database on purpose. A first start that finds a database (carried over from an
// earlier installation) opens it as it is.
TEST_F(StartupTest, OnlyAFirstStartMakesTheDatabase)
{
    const auto marker = [] {
        return clsProfile().GetValue(QStringLiteral("DB"), QStringLiteral("NewDatabase"), QStringLiteral("?"));
    };
    EXPECT_EQ(marker(), QStringLiteral("1"));
    EXPECT_EQ(Main(), 0);
    EXPECT_TRUE(QFile::exists(DbPath()));
    EXPECT_EQ(marker(), QStringLiteral("0"));
    EXPECT_TRUE(LogMessages().contains(QStringLiteral("データベース作成：") + DbPath()));
    CloseMainWindow();

    QFile::remove(DbPath());
    Msgs().ExpectMsg(901);
    EXPECT_EQ(Main(), kExitStartFailed);
    EXPECT_FALSE(QFile::exists(DbPath()));
    Msgs().Verify();

    clsProfile().SaveValue(QStringLiteral("DB"), QStringLiteral("NewDatabase"), QStringLiteral("1"));
    EXPECT_EQ(Main(), 0);
    EXPECT_TRUE(QFile::exists(DbPath()));
    EXPECT_EQ(marker(), QStringLiteral("0"));
    CloseMainWindow();

    {
        Connection c;
        c.Open(DbPath());
        c.Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '2030' WHERE [No] = 20"));
    }
    clsProfile().SaveValue(QStringLiteral("DB"), QStringLiteral("NewDatabase"), QStringLiteral("1"));
    EXPECT_EQ(Main(), 0);
    EXPECT_EQ(gPriceYear, QStringLiteral("2030"));
    EXPECT_EQ(marker(), QStringLiteral("0"));
    CloseMainWindow();

    // A backslash in a relative path is a separator: the folder data/sub of the program folder.
    WriteIni(FirstStartIniText().replace("Path=data\n", "Path=data\\sub\n"));
    EXPECT_EQ(Main(), 0);
    EXPECT_TRUE(QFileInfo(Folder().FilePath(QStringLiteral("data/sub/Kelmora.mdb"))).size() > 0);
    CloseMainWindow();
}

// A first start whose settings file cannot be written (a read-only file, a read-only file system,
// a full disk) makes no database: it could not clear its mark, and a later start would take a
// missing database for a first start's. The message names the database, the settings file and
// why; the settings file keeps every byte. Once the file can be written the start makes the
// database and clears the mark. A first start that finds a database opens it even where the mark
// cannot be cleared, and a later start without that database still makes none.
TEST_F(StartupTest, AFirstStartThatCannotClearItsMarkMakesNoDatabase)
{
    // The database in a folder of its own, so that only the settings file's place is read-only.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString db = data.filePath(QStringLiteral("Kelmora.mdb"));
    const QByteArray ini = FirstStartIniText().replace("Path=data\n", "Path=" + data.path().toUtf8() + "\n");
    const auto marker = [] {
        return clsProfile().GetValue(QStringLiteral("DB"), QStringLiteral("NewDatabase"), QStringLiteral("?"));
    };
    const auto refused = [&](const QString &why) {
        return QStringLiteral("データベース '%1' は作成していません。初回の起動の印 (設定ファイル '%2' の [DB] にある "
                              "NewDatabase=1) を消せないためです。ファイル '%2' に書き込めません。%3\n設定ファイルに"
                              "書き込めるようにしてから、もう一度起動してください。")
            .arg(db, IniPath(), why);
    };
    const auto refusesAndKeepsAll = [&](const QString &why) {
        const QByteArray before = Folder().ReadFile(QStringLiteral("Kelmora.ini"));
        Msgs().ExpectMsg(901, refused(why));
        EXPECT_EQ(Main(), kExitStartFailed);
        EXPECT_EQ(MainWindow(), nullptr);
        Msgs().Verify();
        EXPECT_EQ(Folder().ReadFile(QStringLiteral("Kelmora.ini")), before);
        EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(marker(), QStringLiteral("1"));
    };
    WriteIni(ini);
    {
        SCOPED_TRACE("a read-only settings file");
        ReadOnlyPath readOnly(IniPath());
        if (!readOnly.Holds())
            GTEST_SKIP() << "cannot make a file read-only here";
        refusesAndKeepsAll(QStringLiteral("アクセスが許可されていません。"));
    }
    QString skip;
    {
        SCOPED_TRACE("a read-only file system");
        const auto mount = TestMount::ReadOnly(Folder().Path(), &skip);
        if (!mount)
            GTEST_SKIP() << skip.toStdString();
        refusesAndKeepsAll(QStringLiteral("読み取り専用の場所です。"));
    }
    {
        SCOPED_TRACE("a full disk");
        const auto disk = TestMount::SmallDisk(Folder().Path(), 256 * 1024, &skip);
        ASSERT_TRUE(disk) << skip.toStdString();
        WriteIni(ini);
        QDir().mkpath(LogFolder());
        ASSERT_TRUE(disk->LeaveFree(0));
        refusesAndKeepsAll(QStringLiteral("ディスクの空き容量が足りません。"));
    }

    EXPECT_EQ(Main(), 0);
    EXPECT_TRUE(QFileInfo(db).size() > 0);
    EXPECT_EQ(marker(), QStringLiteral("0"));
    CloseMainWindow();

    // A database there, the mark set again and the file read-only: the database opens, the mark
    // stays and the log says why; without the database, no start makes one in its place.
    clsProfile().SaveValue(QStringLiteral("DB"), QStringLiteral("NewDatabase"), QStringLiteral("1"));
    ReadOnlyPath readOnly(IniPath());
    EXPECT_EQ(Main(), 0);
    EXPECT_NE(MainWindow(), nullptr);
    EXPECT_EQ(marker(), QStringLiteral("1"));
    EXPECT_TRUE(LogMessages().contains(QStringLiteral("設定ファイル '%1' の [DB] にある NewDatabase=1 を消せません。"
                                                      "ファイル '%1' に書き込めません。アクセスが許可されていません。")
                                           .arg(IniPath())));
    CloseMainWindow();
    ASSERT_TRUE(QFile::remove(db));
    refusesAndKeepsAll(QStringLiteral("アクセスが許可されていません。"));
}

// A start that was killed while it made the database leaves its temporary file, and so do a
// settings write, an amount check and a backup killed half way (beside the settings file, in the
// log folder, in the backup folder); the next start removes them (and a copy's journal), but never
// one another start or program is still filling, nor a file the program cannot prove its own by
// its name: a copy tool's temporary file of the same shape (".<name>.XXXXXX", rsync receiving a set
// into a shared backup folder) or a name of the program's shape with a wrong mark, whatever lock.
TEST_F(StartupTest, LeftoverTemporaryFilesOfACreationAreRemoved)
{
    const QString set = QStringLiteral("Kelmora20260331120000.mdb");
    const QString backup = Folder().FilePath(QStringLiteral("backup"));
    ASSERT_TRUE(QDir().mkpath(backup));
    ASSERT_TRUE(QDir().mkpath(LogFolder()));
    const QString folder = QFileInfo(DbPath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString report = QDir(LogFolder()).filePath(QStringLiteral("見積明細チェック20260331-17-45.txt"));
    // The program's own, left by kills.
    for (const QString &target : {IniPath(), report, DbPath(), QDir(backup).filePath(set)})
        ASSERT_FALSE(LeftByAKilledWrite(target).isEmpty()) << target.toStdString();
    const QString killedCopy = LeftByAKilledWrite(DbPath());
    Folder().WriteFile(QStringLiteral("data/") + QFileInfo(killedCopy).fileName() + QStringLiteral("-journal"),
                       QByteArray("journal"));
    // Other programs' files, unlocked, of the same shapes.
    const QString forged = QStringLiteral(".Kelmora.mdb.0123abcd-0123456789abcdef");
    const QStringList others{QStringLiteral(".Kelmora.ini.Ab12Cd"),
                             QStringLiteral(".notes.txt.Ab12Cd"),
                             QStringLiteral("log/.見積明細チェック20260331-17-45.txt.Ab12Cd"),
                             QStringLiteral("data/.Kelmora.mdb.Ab12Cd"),
                             QStringLiteral("data/.Kelmora.mdb.Ab12Cd-journal"),
                             QStringLiteral("data/.Kelmora.mdb.Zz99zz-journal"),
                             QStringLiteral("data/.Kelmora.mdb.notours"),
                             QStringLiteral("data/.Other.mdb.Ab12Cd"),
                             QStringLiteral("data/") + forged,
                             QStringLiteral("backup/.%1.Rx4Tz9").arg(set),
                             QStringLiteral("backup/.Kelmora20260331120000.ini.Sv8Qw2")};
    for (const QString &name : others)
        Folder().WriteFile(name, QByteArray("another program's"));
    FileSystem::OwnTempFile settingsInUse;
    ASSERT_TRUE(settingsInUse.Create(IniPath()));
    FileSystem::OwnTempFile inUse;
    ASSERT_TRUE(inUse.Create(DbPath()));

    EXPECT_EQ(Main(), 0);
    ASSERT_NE(MainWindow(), nullptr);
    auto hidden = [](const QString &in) {
        QStringList names = QDir(in).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^[.]"));
        names.sort();
        return names.join(u'|').toStdString();
    };
    auto expected = [&](const QString &sub, QStringList more) {
        for (const QString &name : others)
            if (sub.isEmpty() ? !name.contains(u'/') : name.startsWith(sub + u'/'))
                more << QFileInfo(name).fileName();
        more.sort();
        return more.join(u'|').toStdString();
    };
    EXPECT_EQ(hidden(folder), expected(QStringLiteral("data"), {QFileInfo(inUse.Path()).fileName()}));
    EXPECT_EQ(hidden(Folder().Path()), expected(QString(), {QFileInfo(settingsInUse.Path()).fileName()}));
    EXPECT_EQ(hidden(LogFolder()), expected(QStringLiteral("log"), {}));
    EXPECT_EQ(hidden(backup), expected(QStringLiteral("backup"), {}));
    for (const QString &name : others)
        EXPECT_EQ(Folder().ReadFile(name), QByteArray("another program's")) << name.toStdString();
}

// A print's job file left by a run killed while it printed goes at the next start, in its folder
// of the user's own; a print of a living run keeps its file.
TEST_F(StartupTest, AJobFileOfAKilledPrintIsRemoved)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const auto back = qScopeGuard([&] { qputenv("TMPDIR", tmpBefore); });
    const QString left = tmp.filePath(QStringLiteral("kelmora-print-%1.Ab12Cd").arg(::geteuid()));
    ASSERT_TRUE(QDir().mkdir(left));
    ASSERT_TRUE(QFile::setPermissions(left, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    {
        QFile job(left + QStringLiteral("/kelmora-print.pdf"));
        ASSERT_TRUE(job.open(QIODevice::WriteOnly));
        job.write("%PDF- 山田太郎様");
    }
    FileSystem::PrivateTempFile living;
    ASSERT_TRUE(living.Create(QStringLiteral("kelmora-print"), QStringLiteral("kelmora-print.pdf"), "%PDF-"));

    EXPECT_EQ(Main(), 0);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(QFileInfo::exists(living.Path()));
}

// What stands under the settings file's or the database's name that is no regular file (a folder,
// a named pipe, a link to a pipe) stops the start naming it and what stands there: it is never
// opened (nothing waits for a pipe's writer), no other settings file is taken in its place, and
// no database is made.
TEST_F(StartupTest, AFolderOrAPipeWhereTheSettingsOrTheDatabaseStandIsNamed)
{
    const QString odd = QStringLiteral("ファイル '%1' を読み込めません。通常のファイルではなく%2です。");
    const QString oddLink =
        QStringLiteral("ファイル '%1' を読み込めません。通常のファイルではなく、%2を指すシンボリックリンクです。");
    const QString elsewhere = Folder().FilePath(QStringLiteral("elsewhere"));
    const auto linkTo = [](const QString &to, const QString &at) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0;
    };
    const struct {
        const char *what;
        QString at; // the name that holds something else
        bool pipe;  // a named pipe there (else a folder); through a link when linked
        bool linked;
        QString message;
    } cases[] = {
        {"settings file: a folder", IniPath(), false, false, odd.arg(IniPath(), QStringLiteral("フォルダ"))},
        {"settings file: a pipe", IniPath(), true, false, odd.arg(IniPath(), QStringLiteral("名前付きパイプ"))},
        {"settings file: a link to a pipe", IniPath(), true, true,
         oddLink.arg(IniPath(), QStringLiteral("名前付きパイプ"))},
        {"database: a pipe", DbPath(), true, false, odd.arg(DbPath(), QStringLiteral("名前付きパイプ"))},
        {"database: a link to a pipe", DbPath(), true, true, oddLink.arg(DbPath(), QStringLiteral("名前付きパイプ"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteIni(FirstStartIniText());
        QDir().mkpath(QFileInfo(DbPath()).absolutePath());
        QFile::remove(c.at);
        std::unique_ptr<WatchedPipe> pipe;
        const QString real = c.linked ? elsewhere : c.at;
        if (c.pipe) {
            pipe = std::make_unique<WatchedPipe>(real);
            ASSERT_TRUE(pipe->Made());
        } else {
            ASSERT_TRUE(QDir().mkpath(real));
        }
        if (c.linked) {
            ASSERT_TRUE(linkTo(real, c.at));
        }
        Msgs().ExpectMsg(901, c.message);
        EXPECT_EQ(Main(), kExitStartFailed);
        Msgs().Verify();
        EXPECT_EQ(MainWindow(), nullptr);
        if (pipe) {
            EXPECT_FALSE(pipe->Release()) << "the pipe was opened";
        }
        EXPECT_EQ(QDir(QFileInfo(DbPath()).absolutePath())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  c.at == DbPath() ? QStringList{QStringLiteral("Kelmora.mdb")} : QStringList());
        QFile::remove(c.at);
        QDir().rmdir(c.at);
        QFile::remove(elsewhere);
    }
}

// A settings file with a stray byte and a CP932 comment keeps every byte of its other lines when
// the main window stores its position on closing; on a full disk it keeps every byte.
TEST_F(StartupTest, ClosingTheWindowKeepsTheOtherLinesOfTheSettingsFile)
{
    CopyInstalledDatabase();
    const QByteArray original = DefaultIniText() + "; " + ToCp932(QStringLiteral("振込先は経理に確認")) +
                                "\r\n"
                                "[PayBank]\n"
                                "Bank1=みずほ銀行 本店\n"
                                "Bank2=ゆうちょ\xFF銀行\n";
    WriteIni(original);
    EXPECT_EQ(Main(), 0);
    CloseMainWindow();
    const QByteArray after = Folder().ReadFile(QStringLiteral("Kelmora.ini"));
    EXPECT_TRUE(after.startsWith(original)) << after.toStdString();
    EXPECT_TRUE(after.mid(original.size()).startsWith("[frmMenu]\n")) << after.mid(original.size()).toStdString();

    // On a full disk the window's place cannot be stored: the settings file keeps every byte, and
    // the next start reads it as it was.
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(QFile::copy(DbPath(), data.filePath(QStringLiteral("Kelmora.mdb"))));
    const QByteArray ini = QByteArray(original).replace("Path=data\n", "Path=" + data.path().toUtf8() + "\n");
    QString skip;
    const auto disk = TestMount::SmallDisk(Folder().Path(), 256 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    WriteIni(ini);
    QDir().mkpath(LogFolder());
    EXPECT_EQ(Main(), 0);
    ASSERT_TRUE(disk->LeaveFree(0));
    CloseMainWindow();
    EXPECT_EQ(Folder().ReadFile(QStringLiteral("Kelmora.ini")), ini);
    EXPECT_EQ(QDir(Folder().Path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".fill"), QStringLiteral("Kelmora.ini")}));
    ASSERT_TRUE(QFile::remove(disk->FilePath(QStringLiteral(".fill"))));
    EXPECT_EQ(Main(), 0);
    EXPECT_NE(MainWindow(), nullptr);
    CloseMainWindow();
}

// A database made by an earlier version, whose postal-code address indexes used the program's
// own SQL function, is an ordinary SQLite file again after one start.
TEST_F(StartupTest, IndexesOnTheProgramsOwnFunctionsAreRebuilt)
{
    CopyInstalledDatabase();
    {
        Connection c;
        c.Open(DbPath());
        c.ExecuteScript(QStringLiteral("DROP INDEX IDX_ADDR; CREATE INDEX IDX_ADDR ON \"郵便番号簿\" "
                                       "(jet_concat(\"市区町村名\", \"町域名\"));"));
    }
    EXPECT_NE(RunSqliteShell(DbPath(), QStringLiteral("PRAGMA integrity_check")).Out, QStringLiteral("ok"));
    EXPECT_EQ(Main(), 0);
    CloseMainWindow();
    const SqliteShellResult check = RunSqliteShell(DbPath(), QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(check.Out, QStringLiteral("ok"));
    EXPECT_EQ(check.ExitCode, 0);
}

TEST_F(StartupTest, BadLogRetentionStillStartsAndLogs)
{
    WriteIni(FirstStartIniText().replace("SaveDays=60", "SaveDays=abc"));
    EXPECT_EQ(Main(), 0);
    ASSERT_NE(MainWindow(), nullptr);
    const QStringList log = LogMessages();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.first().startsWith(
        QStringLiteral("設定ファイル '%1' の [Log] にある SaveDays の値 'abc' は数値ではありません。").arg(IniPath())))
        << log.first().toStdString();
    EXPECT_EQ(log.mid(1, 4), StartLines());
    CloseMainWindow();
}

TEST_F(StartupTest, WorkingDateFromTheSettingsFile)
{
    const struct {
        const char *line;
        QDate expected;
    } cases[] = {
        {"SYSDATE=2020/03/31", QDate(2020, 3, 31)}, {"SYSDATE=2020/3/5", QDate(2020, 3, 5)},
        {"SYSDATE=", ClockStart().date()},          {"SYSDATE=2020/02/30", ClockStart().date()},
        {"SYSDATE=tomorrow", ClockStart().date()},  {"", ClockStart().date()},
    };
    for (const auto &c : cases) {
        WriteIni(DefaultIniText().replace("SYSDATE=2026/04/01", c.line));
        gEditorNo = 0;
        SetWorkingDate();
        EXPECT_EQ(gSysDate, c.expected) << c.line;
        EXPECT_EQ(gYYYY, c.expected.toString(QStringLiteral("yyyy"))) << c.line;
        EXPECT_EQ(gEditorNo, 1);
    }
}

TEST_F(StartupTest, ErrorReportLogsDescriptionAndSource)
{
    // without a logger only the message shows
    Msgs().ExpectMsg(901, QStringLiteral("最初"));
    ShowError(AppError(ERR_APP, QStringLiteral("最初"), QStringLiteral("Src")));

    gLogger = std::make_unique<clsLogger>();
    Msgs().ExpectMsg(901, QStringLiteral("二番目")).ExpectMsg(901, QStringLiteral("三番目"));
    try {
        AppError::RaiseApp(QStringLiteral("二番目"), QStringLiteral("clsX.SaveData"));
    } catch (...) {
        ShowError();
    }
    // an error without a source of its own carries the program's name
    try {
        AppError::RaiseApp(QStringLiteral("三番目"));
    } catch (...) {
        ShowError();
    }
    EXPECT_EQ(LogMessages(),
              (QStringList{QStringLiteral("二番目 (clsX.SaveData)"), QStringLiteral("三番目 (Kelmora)")}));
}

// ---- the connection ----

TEST_F(StartupTest, ConnectionStringFromTheSettings)
{
    WriteIni(FirstStartIniText().replace("UserId=Admin\n", "").replace("PassWd=\n", "PassWd=pw\n"));
    clsDbManager db;
    db.DBOpen();
    ASSERT_NE(db.Connection(), nullptr);
    EXPECT_EQ(db.Connection()->ConnectionString(),
              QStringLiteral("Provider=SQLite;Data Source=") + DbPath() +
                  QStringLiteral(";User ID=Admin;Password=pw;Mode=Share Deny None;Extended Properties='';"
                                 "Jet OLEDB:System database='';Jet OLEDB:Registry Path='';"
                                 "Jet OLEDB:Database Password='';Jet OLEDB:Engine Type=5;"
                                 "Jet OLEDB:Database Locking Mode=0;Jet OLEDB:Global Partial Bulk Ops=2;"
                                 "Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password='';"
                                 "Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;"
                                 "Jet OLEDB:Don't Copy Locale on Compact=False;"
                                 "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False;"));
    EXPECT_TRUE(db.Connection()->IsOpen());
    db.DBClose();
    EXPECT_EQ(db.Connection(), nullptr);
    db.DBClose(); // twice: nothing happens

    clsDbManager never;
    never.DBClose();
    EXPECT_EQ(never.Connection(), nullptr);
}

// A database linked in from another folder (a shared disk): the engine writes its journal beside
// the file the link leads to, under that file's name, and no list file or PDF the clerk names is
// written there, in or out of a transaction, nor at the link's own journal name.
TEST_F(StartupTest, TheJournalOfALinkedDatabaseIsNeverAChosenName)
{
    WriteIni(DefaultIniText());
    CopyInstalledDatabase();
    QDir().mkpath(Folder().FilePath("share"));
    const QString real = Folder().FilePath("share/工房.mdb");
    ASSERT_TRUE(QFile::rename(DbPath(), real));
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(DbPath()).constData()), 0);
    clsDbManager db;
    db.DBOpen();
    Connection *conn = db.Connection();
    ASSERT_NE(conn, nullptr);
    const QString journal = real + QStringLiteral("-journal");
    const QString refused = QStringLiteral(
        "ファイル '%1' に書き込めません。使用中のデータベースのジャーナル '%2' です。安全のため、何も書き込んで"
        "いません。");
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "while another write is under way" : "between writes");
        if (writing) {
            conn->BeginTrans();
            conn->Execute(QStringLiteral("UPDATE [システム設定] SET [備考] = '作業中' WHERE [No] = 14"));
            // Where the engine keeps what it would roll back.
            ASSERT_TRUE(QFileInfo(journal).isFile());
        }
        const QByteArray before = Folder().ReadFile("share/工房.mdb-journal");
        for (const QString &name : {journal, DbPath() + QStringLiteral("-journal")}) {
            SCOPED_TRACE(name.toStdString());
            QString refusal;
            EXPECT_FALSE(WriteFileWhole(name, "a,b\r\n", &refusal));
            EXPECT_EQ(refusal, refused.arg(name, name));
        }
        EXPECT_EQ(Folder().ReadFile("share/工房.mdb-journal"), before);
        EXPECT_FALSE(QFile::exists(DbPath() + QStringLiteral("-journal")));
        if (writing)
            conn->RollbackTrans();
    }
    EXPECT_FALSE(QFile::exists(journal));
    db.DBClose();
    // Let go of with the database, it is a name like any other.
    EXPECT_TRUE(WriteFileWhole(journal, "a,b\r\n"));
}

// A named pipe at the journal's name of the database stops the start naming it, in place of
// waiting for ever for something to be written into it; the pipe is never opened.
TEST_F(StartupTest, APipeAtTheJournalsNameStopsTheStartNamingIt)
{
    WriteIni(DefaultIniText());
    CopyInstalledDatabase();
    WatchedPipe pipe(DbPath() + QStringLiteral("-journal"));
    ASSERT_TRUE(pipe.Made());
    Msgs().ExpectMsg(901, QStringLiteral("データベース '%1' を使用できません。ファイル '%1-journal' を読み込めません。"
                                         "通常のファイルではなく名前付きパイプです。")
                              .arg(DbPath()));
    EXPECT_EQ(Main(), kExitStartFailed);
    EXPECT_EQ(MainWindow(), nullptr);
    Msgs().Verify();
    Msgs().SaveLastPng(QStringLiteral("Startup_JournalIsPipe.png"));
    EXPECT_FALSE(pipe.Release());
}

TEST_F(StartupTest, ConnectionTimeoutThatIsNoNumberNamesItself)
{
    const struct {
        const char *value;
        long error;
        const char *what;
    } cases[] = {{"abc", ERR_TYPE_MISMATCH, "は数値ではありません。"},
                 {"", ERR_TYPE_MISMATCH, "は数値ではありません。"},
                 {"3000000000", ERR_OVERFLOW, "は -2147483648 から 2147483647 までの範囲にありません。"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        WriteIni(DefaultIniText().replace("ConnectionTimeout=5", QByteArray("ConnectionTimeout=") + c.value));
        clsDbManager db;
        try {
            db.DBOpen();
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_EQ(e.Number(), c.error);
            EXPECT_EQ(e.Description(), QStringLiteral("設定ファイル '%1' の [DB] にある ConnectionTimeout の値 '%2' %3")
                                           .arg(IniPath(), QString::fromUtf8(c.value), QString::fromUtf8(c.what)));
        }
        EXPECT_FALSE(QFile::exists(DbPath()));
    }
    // the start shows the same text
    WriteIni(DefaultIniText().replace("ConnectionTimeout=5", "ConnectionTimeout=abc"));
    Msgs().ExpectMsg(
        901, QStringLiteral("設定ファイル '%1' の [DB] にある ConnectionTimeout の値 'abc' は数値ではありません。")
                 .arg(IniPath()));
    Main();
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(StartupTest, FailingScriptLeavesNoDatabaseFile)
{
    const DatabaseInstaller::Target target{DbPath(), QString(), true};
    DatabaseInstaller::SetScriptOverride(QStringLiteral("CREATE TABLE [ok] (a INTEGER); CREATE TABLE broken ("));
    EXPECT_THROW(DatabaseInstaller::EnsureDatabase(target), AppError);
    DatabaseInstaller::SetScriptOverride(QString());
    EXPECT_TRUE(QDir(QFileInfo(DbPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // an existing file is never replaced
    Folder().WriteFile(QStringLiteral("data/Kelmora.mdb"), QByteArray("mine"));
    EXPECT_FALSE(DatabaseInstaller::EnsureDatabase(target));
    EXPECT_EQ(Folder().ReadFile(QStringLiteral("data/Kelmora.mdb")), QByteArray("mine"));
}

// A first start where a link that leads to no file stands at the database's name: no database is
// made through it (nor where it leads), and the refusal names the link.
TEST_F(StartupTest, AFirstStartMakesNoDatabaseThroughALinkToNothing)
{
    const DatabaseInstaller::Target target{DbPath(), QStringLiteral("(設定)"), true};
    const QString elsewhere = Folder().FilePath(QStringLiteral("elsewhere.mdb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(DbPath()).absolutePath()));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(DbPath()).constData()), 0);
    EXPECT_FALSE(DatabaseInstaller::MakesDatabase(target));
    try {
        DatabaseInstaller::EnsureDatabase(target);
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(
            e.Description(),
            QStringLiteral("データベース '%1' はシンボリックリンクですが、リンクの先にファイルがありません。(設定) "
                           "が指すファイルです。リンクの先を確かめてください。新しいデータベースはリンクの先には"
                           "作成しません。")
                .arg(DbPath()));
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_EQ(QDir(QFileInfo(DbPath()).absolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(DbPath()).fileName()});
}

// ---- re-initialisation ----

class ReinitTest : public AppFixture {};

TEST_F(ReinitTest, EndAppThenInitAppRestoresTheRunningState)
{
    ASSERT_NE(Conn(), nullptr);
    Conn()->Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '2099' WHERE [No] = 20"));

    EndApp();
    EXPECT_FALSE(gLogger);
    EXPECT_FALSE(gDbManager.Exists());
    EXPECT_FALSE(SharedExists<clsSysSettingManager>());
    EndApp(); // a second run does nothing visible

    InitApp();
    ASSERT_NE(Conn(), nullptr);
    EXPECT_TRUE(Conn()->IsOpen());
    EXPECT_EQ(gPriceYear, QStringLiteral("2099"));
    // the fresh shared instances work on the new connection
    clsSysSetting s;
    EXPECT_TRUE(Shared<clsSysSettingManager>().GetData(20, s));
    EXPECT_EQ(s.SetValue, QStringLiteral("2099"));

    QStringList expected = StartLinesFor(Folder().Path());
    expected << QStringLiteral("KELMORA normal ENDED") << StartLinesFor(Folder().Path());
    EXPECT_EQ(LogMessages(), expected);
}

// Start-up makes EndApp and InitApp the database session's shutdown and start-up, which the
// screens working on the database file run; with none installed a start is refused. The
// application's hooks are installed once: a second start-up leaves what is installed alone.
TEST_F(StartupTest, StartUpInstallsTheDatabaseSessionOnce)
{
    RemoveScreenHooks();
    SetDatabaseSessionHooks({});
    const AppError none = RaisedError([] { StartDatabaseSession(); });
    EXPECT_EQ(none.Number(), ERR_APP);
    EndDatabaseSession(); // nothing installed: nothing happens

    InstallStartupHooks(); // as main does, before Main
    Main();
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(DatabaseSessionOpen());
    EndDatabaseSession();
    EXPECT_FALSE(DatabaseSessionOpen());
    EXPECT_FALSE(gLogger);
    StartDatabaseSession();
    EXPECT_TRUE(DatabaseSessionOpen());
    EXPECT_EQ(LogMessages().count(QStringLiteral("Kelmora 起動")), 2);

    SetDatabaseSessionHooks({});
    InstallStartupHooks();
    InstallScreenHooks();
    InstallApplicationHooks();
    EXPECT_EQ(RaisedError([] { StartDatabaseSession(); }).Number(), ERR_APP);
}

// The fixtures run the start-up part every screen relies on: each application-wide filter the
// program starts with is there in a test that opens screens too.
TEST_F(StartupTest, ScreensInTestsRunWithEveryFilterOfTheStart)
{
    // The application's children but its translations (the filters are children of it).
    const auto filters = [] {
        QSet<QObject *> found;
        for (QObject *o : qApp->children())
            if (!qobject_cast<QTranslator *>(o))
                found.insert(o);
        return found;
    };
    const QSet<QObject *> inTests = filters();
    EXPECT_GE(inTests.size(), 4);
    EXPECT_TRUE(std::any_of(inTests.begin(), inTests.end(),
                            [](QObject *o) { return dynamic_cast<AppEventFilter *>(o) != nullptr; }));
    InstallStartupHooks();
    EXPECT_EQ(filters(), inTests);
}

TEST_F(ReinitTest, MissingPriceYearRowGivesEmptyText)
{
    Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] = 20"));
    EndApp();
    InitApp();
    EXPECT_EQ(gPriceYear, QString());
}

} // namespace
