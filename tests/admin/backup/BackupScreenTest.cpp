// The backup screen over the installed database: the set it writes and the folder it stores,
// its warnings, a failed copy, a database that cannot be opened again, and the menu's buttons.
#include "BackupFixture.h"

#include "admin/frmCsBackup.h"
#include "admin/frmCsRestore.h"
#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "platform/os/PrivateProfile.h"
#include "platform/os/FileSystem.h"
#include "platform/widgets/ImText.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMount.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

const QString kQuestion =
    QStringLiteral("バックアップには数分の時間がかかる場合があります。\r\nバックアップを行いますか？");

class BackupScreenTest : public BackupFixture {
protected:
    std::unique_ptr<frmCsBackup> Open()
    {
        auto f = std::make_unique<frmCsBackup>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        f->show();
        return f;
    }
    // The settings file's backup folder ("<none>" without a Backup section).
    static QString StoredFolder(const QString &iniFile)
    {
        return PrivateProfile::GetString(iniFile, QStringLiteral("Backup"), QStringLiteral("Path"),
                                         QStringLiteral("<none>"));
    }
};

// Each backup writes the database copy and the settings copy under the stamp of the screen's
// opening. The copy is a sound database with every row; the settings copy already holds the
// folder stored by this backup: a full path, or no Backup section for the default folder. The
// database is closed and opened again around the copy, and the screen closes. The set is kept
// from then on, wherever it went, and after a restart too (the program notes every backup folder it
// has written).
TEST_F(BackupScreenTest, WritesTheSetAndStoresTheFolder)
{
    QStringList sets;
    QTemporaryDir elsewhere;
    QDir().mkpath(Folder().FilePath(QStringLiteral("bk")));
    const QString bk = Folder().FilePath(QStringLiteral("bk"));
    const struct {
        QString typed; // null: the folder the screen shows
        QString shown, folder, stored;
    } cases[] = {
        {QString(), DefaultFolder(), DefaultFolder(), QStringLiteral("<none>")},
        {QStringLiteral("bk"), DefaultFolder(), bk, bk},
        {elsewhere.path(), bk, elsewhere.path(), elsewhere.path()},
        {DefaultFolder(), elsewhere.path(), DefaultFolder(), QStringLiteral("<none>")},
    };
    bool first = true;
    for (const auto &c : cases) {
        const std::string what = c.folder.toStdString();
        SetSetting(12, QStringLiteral("控え ") + c.folder);
        const QDateTime opened = clock.Now();
        const QString stamp = clock.Stamp();
        const int starts = Starts();
        auto f = Open();
        EXPECT_EQ(f->lblFixed[0]->text(), opened.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))) << what;
        EXPECT_EQ(f->txtDir->Text(), c.shown) << what;
        if (!c.typed.isNull())
            f->txtDir->SetText(c.typed);
        if (first) {
            EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsBackup.png"))));
        }
        clock.Tick(75 * 60); // pressed an hour and a quarter later: the stamp stays

        const QString dbCopy = c.folder + QStringLiteral("/Kelmora") + stamp + QStringLiteral(".mdb");
        const QString iniCopy = c.folder + QStringLiteral("/Kelmora") + stamp + QStringLiteral(".ini");
        ExpectQuestion(kQuestion);
        Msgs().ExpectBox(QStringLiteral("バックアップしました。\r\n") + dbCopy);
        f->cmdSearch->click();
        Msgs().Verify();

        EXPECT_FALSE(f->isVisible()) << what;
        EXPECT_EQ(f->result(), QDialog::Accepted) << what;
        const QStringList files = FilesIn(c.folder);
        EXPECT_TRUE(files.contains(QFileInfo(dbCopy).fileName()) && files.contains(QFileInfo(iniCopy).fileName()))
            << what;
        EXPECT_FALSE(files.join(u'|').contains(QStringLiteral("|."))) << what; // no temporary file left
        EXPECT_EQ(DatabaseFile::Check(dbCopy, DatabaseFile::CheckLevel::Integrity), QString()) << what;
        EXPECT_EQ(RowCounts(dbCopy), RowCounts(DbPath())) << what;
        EXPECT_EQ(SettingIn(dbCopy, 12), QStringLiteral("控え ") + c.folder) << what;
        EXPECT_EQ(StoredFolder(IniPath()), c.stored) << what;
        EXPECT_EQ(Bytes(iniCopy), Bytes(IniPath())) << what;
        // The set is kept from that moment on, in the folder it went to: no chosen name (a PDF, a
        // list file) writes over it or deletes it.
        for (const QString &file : {dbCopy, iniCopy})
            EXPECT_EQ(FileSystem::KeptFileAt(file).What, QStringLiteral("このプログラムのバックアップデータ"))
                << file.toStdString();
        sets << dbCopy << iniCopy;
        // closed and opened again: the shared instances work on the new connection
        EXPECT_EQ(Starts(), starts + 1) << what;
        EXPECT_TRUE(DatabaseSessionOpen());
        EXPECT_EQ(Setting(12), QStringLiteral("控え ") + c.folder) << what;

        if (first) {
            const QList<MsgBoxRequest> &shown = Msgs().Shown();
            ASSERT_GE(shown.size(), 2);
            EXPECT_EQ(shown[shown.size() - 2].Style, vbOKCancel | vbQuestion);
            EXPECT_EQ(shown.last().Style, vbOKOnly | vbInformation);
            EXPECT_EQ(shown.last().Title, QStringLiteral("Kelmora"));
        }
        first = false;
    }
    // A restart: the registry of a new process knows only what the settings and the program's own
    // notes name. Every set written stays kept, in whatever folder it went.
    EndApp();
    FileSystem::KeepFromChosenNames(QStringLiteral("backup"), {});
    InitApp();
    for (const QString &file : std::as_const(sets))
        EXPECT_EQ(FileSystem::KeptFileAt(file).What, QStringLiteral("このプログラムのバックアップデータ"))
            << file.toStdString();
}

// A missing folder or database file, a refused question and an existing copy of the stamp change
// nothing: no file, no stored folder, no restart, and the screen stays open.
TEST_F(BackupScreenTest, WarningsChangeNothing)
{
    const QString stamp = clock.Stamp();
    auto f = Open();
    auto press = [&] { f->cmdSearch->click(); };

    f->txtDir->SetText(QString());
    Msgs().ExpectBox(QStringLiteral("バックアップ先のフォルダが存在しません。\r\n"));
    press();
    f->txtDir->SetText(QStringLiteral("nowhere"));
    Msgs().ExpectBox(QStringLiteral("バックアップ先のフォルダが存在しません。\r\n") +
                     Folder().FilePath(QStringLiteral("nowhere")));
    press();

    f->txtDir->SetText(DefaultFolder());
    const QByteArray ini = Bytes(IniPath());
    WriteIni(QString::fromUtf8(ini)
                 .replace(QStringLiteral("Database=Kelmora.mdb"), QStringLiteral("Database=none.mdb"))
                 .toUtf8());
    Msgs().ExpectBox(QStringLiteral("データベースファイルが存在しません。\r\n") +
                     Folder().FilePath(QStringLiteral("data/none.mdb")));
    press();
    // Anything else under the database's name is said as what it is, never as a missing file.
    ExpectOddDatabasesSaid(ini, press);
    WriteIni(ini);

    ExpectQuestion(kQuestion, vbCancel);
    press();

    // Only the database copy is looked for.
    WriteBytes(DefaultFolder() + QStringLiteral("/Kelmora") + stamp + QStringLiteral(".mdb"), "an earlier copy");
    ExpectQuestion(kQuestion);
    Msgs().ExpectBox(QStringLiteral("既に同じファイルが存在しています。"));
    press();
    Msgs().Verify();

    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(FilesIn(DefaultFolder()), QStringList{QStringLiteral("Kelmora") + stamp + QStringLiteral(".mdb")});
    EXPECT_EQ(Bytes(IniPath()), ini);
    EXPECT_EQ(Starts(), 1);
}

// A settings file that takes no write: the set is made all the same, and the clerk is told, after
// it, that the folder is not remembered (naming it and the settings file, as the day log says
// too); the settings file keeps every byte.
TEST_F(BackupScreenTest, AFolderTheSettingsFileCannotStoreIsSaid)
{
    const QString bk = Folder().FilePath(QStringLiteral("bk"));
    ASSERT_TRUE(QDir().mkpath(bk));
    const QString stamp = clock.Stamp();
    const QByteArray ini = Bytes(IniPath());
    ReadOnlyPath readOnly(IniPath());
    if (!readOnly.Holds())
        GTEST_SKIP() << "the settings file cannot be made read-only here";
    auto f = Open();
    f->txtDir->SetText(bk);
    const QString unsaved = QStringLiteral("バックアップ先 '%1' を設定ファイル '%2' に保存できません。ファイル '%2' に"
                                           "書き込めません。アクセスが許可されていません。次回のバックアップ先は元の"
                                           "ままです。")
                                .arg(bk, IniPath());
    ExpectQuestion(kQuestion);
    Msgs().ExpectBox(QStringLiteral("バックアップしました。\r\n") + bk + QStringLiteral("/Kelmora") + stamp +
                     QStringLiteral(".mdb"));
    Msgs().ExpectBox(unsaved);
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_EQ(FilesIn(bk).size(), 2);
    EXPECT_EQ(Bytes(IniPath()), ini);
    EXPECT_EQ(StoredFolder(IniPath()), QStringLiteral("<none>"));
    EXPECT_TRUE(LogMessages().contains(unsaved));
}

// A copy that fails (here the file under the closed database is no database for a moment) is
// reported after the database was opened again and leaves no file, so pressing again in the same
// opening makes the set under the same stamp.
TEST_F(BackupScreenTest, FailedCopyLeavesNoFileAndCanBeRetried)
{
    const QString stamp = clock.Stamp();
    const QByteArray ini = Bytes(IniPath());
    auto original = std::make_shared<QByteArray>();
    SetHooks({[this, original] {
                  EndApp();
                  *original = Bytes(DbPath());
                  WriteBytes(DbPath(), QByteArray(8192, 'x'));
              },
              [this, original] {
                  WriteBytes(DbPath(), *original);
                  InitApp();
              }});
    auto f = Open();
    ExpectQuestion(kQuestion);
    Msgs().ExpectMsg(901);
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_TRUE(Msgs().Shown().last().Prompt.contains(QStringLiteral("コピーできません")))
        << Msgs().Shown().last().Prompt.toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(FilesIn(DefaultFolder()).isEmpty());
    EXPECT_EQ(Bytes(IniPath()), ini);
    EXPECT_TRUE(DatabaseSessionOpen());
    EXPECT_EQ(Starts(), 2);

    InstallDatabaseSession();
    ExpectQuestion(kQuestion);
    Msgs().ExpectBox(QStringLiteral("バックアップしました。\r\n") + DefaultFolder() + QStringLiteral("/Kelmora") +
                     stamp + QStringLiteral(".mdb"));
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_EQ(FilesIn(DefaultFolder()).size(), 2);
}

// A backup folder on a disk filled to the last byte, or a few pages short of the copy, is refused
// in Japanese, naming both files and the full disk, after the database was opened again; nothing
// is left in the folder, and once there is room the same opening makes the set.
TEST_F(BackupScreenTest, FullDiskIsSaidAndLeavesNothing)
{
    QString skip;
    const auto disk = TestMount::SmallDisk(Folder().FilePath(QStringLiteral("usb")), 1024 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    const QString folder = disk->Path() + QStringLiteral("/bk");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString stamp = clock.Stamp();
    const QString dbCopy = folder + QStringLiteral("/Kelmora") + stamp + QStringLiteral(".mdb");
    ASSERT_GT(QFileInfo(DbPath()).size(), 64 * 1024);
    auto f = Open();
    f->txtDir->SetText(folder);
    int starts = Starts();
    for (qint64 leave : {qint64(0), qint64(8192), qint64(64 * 1024)}) {
        SCOPED_TRACE(leave);
        disk->Empty();
        ASSERT_TRUE(disk->FillLeaving(leave));
        ExpectQuestion(kQuestion);
        Msgs().ExpectMsg(901,
                         QStringLiteral("データベース '%1' を '%2' にコピーできません。データベース '%2' に書き込め"
                                        "ません。ディスクの空き容量が足りません。")
                             .arg(DbPath(), dbCopy));
        f->cmdSearch->click();
        Msgs().Verify();
        EXPECT_TRUE(FilesIn(folder).isEmpty());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Starts(), ++starts);
        EXPECT_TRUE(DatabaseSessionOpen());
    }
    // The engine's own words are in the log, not in the message.
    EXPECT_TRUE(LogMessages().join(u'\n').contains(QStringLiteral("full"))) << LogMessages().join(u'\n').toStdString();

    disk->Empty();
    ExpectQuestion(kQuestion);
    Msgs().ExpectBox(QStringLiteral("バックアップしました。\r\n") + dbCopy);
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_EQ(FilesIn(folder).size(), 2);
}

// A backup whose settings copy cannot be written (its name is a symbolic link, or a named pipe)
// is refused naming the file, and its database copy goes too: no set is left for the restore
// screen to list, and the link's target and the pipe stay as they were.
TEST_F(BackupScreenTest, RefusedSettingsCopyLeavesNoSet)
{
    QDir().mkpath(DefaultFolder());
    const QString stamp = clock.Stamp();
    const QString iniCopy = DefaultFolder() + QStringLiteral("/Kelmora") + stamp + QStringLiteral(".ini");
    const QString elsewhere = Folder().FilePath(QStringLiteral("elsewhere.txt"));
    WriteBytes(elsewhere, "not the program's");
    for (const bool byLink : {true, false}) {
        SCOPED_TRACE(byLink ? "link" : "pipe");
        QFile::remove(iniCopy);
        if (byLink)
            ASSERT_TRUE(QFile::link(elsewhere, iniCopy));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(iniCopy).constData(), 0600), 0);
        auto f = Open();
        ExpectQuestion(kQuestion);
        Msgs().ExpectMsg(901, FileSystem::NotOwnFileText(iniCopy));
        f->cmdSearch->click();
        Msgs().Verify();
        EXPECT_EQ(
            QDir(DefaultFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QFileInfo(iniCopy).fileName()});
        EXPECT_EQ(Bytes(elsewhere), QByteArray("not the program's"));
        EXPECT_TRUE(DatabaseSessionOpen());
        EXPECT_TRUE(f->isVisible());
    }
}

// When the database cannot be opened again, the error is shown, the screen closes and the menu
// ends the program in order.
TEST_F(BackupScreenTest, DatabaseThatCannotBeOpenedAgainEndsTheProgram)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    menu->cbSelectMenu[3]->click();
    FailStarts([](int) { return true; });
    Msgs().ExpectModal(QStringLiteral("frmCsBackup"), [&](QDialog *d) {
        auto *f = static_cast<frmCsBackup *>(d);
        EXPECT_TRUE(f->Loaded());
        ExpectQuestion(kQuestion);
        Msgs().ExpectMsg(901, QStringLiteral("開き直しに失敗しました。"));
        f->cmdSearch->click();
        EXPECT_EQ(f->result(), QDialog::Rejected);
        return f->result();
    });
    menu->findChild<QPushButton *>(QStringLiteral("cbBackup"))->click();
    Msgs().Verify();
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(DatabaseSessionOpen());
    const QStringList log = LogMessages();
    EXPECT_TRUE(log.contains(QStringLiteral("開き直しに失敗しました。 (Test)")));
    EXPECT_EQ(log.last(), QStringLiteral("KELMORA normal ENDED"));
    // The copy itself was made; the settings copy was not.
    const QStringList files = FilesIn(DefaultFolder());
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().endsWith(QStringLiteral(".mdb")));
}

// Both buttons of the menu's システム管理 group open their screen, loaded.
TEST_F(BackupScreenTest, MenuButtonsOpenBackupAndRestore)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    menu->cbSelectMenu[3]->click();
    for (const char *name : {"cbBackup", "cbRestore"}) {
        auto *b = menu->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isEnabled()) << name;
    }
    Msgs().ExpectModal(QStringLiteral("frmCsBackup"), [](QDialog *d) {
        auto *f = static_cast<frmCsBackup *>(d);
        EXPECT_TRUE(f->Loaded());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("バックアップ"));
        EXPECT_EQ(f->lblFixed[0]->text(), QStringLiteral("2026/04/01 09:30:15"));
        return int(QDialog::Rejected);
    });
    menu->findChild<QPushButton *>(QStringLiteral("cbBackup"))->click();
    Msgs().ExpectModal(QStringLiteral("frmCsRestore"), [](QDialog *d) {
        auto *f = static_cast<frmCsRestore *>(d);
        EXPECT_TRUE(f->Loaded());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("リストア"));
        return int(QDialog::Rejected);
    });
    menu->findChild<QPushButton *>(QStringLiteral("cbRestore"))->click();
    Msgs().Verify();
    EXPECT_EQ(MainWindow(), menu);
    EXPECT_TRUE(DatabaseSessionOpen());
}

} // namespace
