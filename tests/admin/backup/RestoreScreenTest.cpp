// The restore screen over the installed database: which files are listed and how, deleting a
// set, the warnings, a restore with its safety set and schema upgrade, the copies it refuses,
// another process's lock, and a restored database that cannot be opened.
#include "BackupFixture.h"

#include "core/DatabaseInstaller.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/DatabaseTaskMark.h"
#include "admin/frmCsRestore.h"
#include "core/basSchemaUpgrade.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "platform/os/FileSystem.h"
#include "platform/widgets/ImText.h"
#include "support/KilledWrite.h"
#include "support/LeftJournal.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMount.h"

#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Started as another process by the lock test: holds the write lock of the database file the
// environment names until its input closes, then ends without running any test.
[[maybe_unused]] const bool kLockHolder = [] {
    const char *file = std::getenv("KELMORA_TEST_HOLD_LOCK");
    if (!file)
        return false;
    sqlite3 *db = nullptr;
    const bool locked = sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // A maintenance task's hold names the task (KELMORA_TEST_HOLD_TASK).
    std::optional<DatabaseTaskMark> mark;
    if (const char *task = std::getenv("KELMORA_TEST_HOLD_TASK"); locked && task)
        mark.emplace(db, QString::fromUtf8(task));
    std::fputs(locked ? "locked\n" : "failed\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    mark.reset();
    sqlite3_close_v2(db);
    std::_Exit(0);
}();

const QString kRestoreQuestion = QStringLiteral("バックアップデータのリストアを行います。\r\nよろしいでしょうか？");
const QString kDeleteQuestion = QStringLiteral("バックアップデータを削除します。\r\nよろしいでしょうか？");
const QString kRefused = QStringLiteral("バックアップデータが正しくないため、リストアできません。\r\n");
const QString kListed = QStringLiteral("のバックアップデータをリストアします。");
const QString kNone = QStringLiteral("バックアップデータはありません");

// Which names are sets, and the stamp each gives.
TEST(BackupStamp, OnlyKelmoraAndAValidMomentQualify)
{
    const struct {
        const char *name;
        const char *stamp;
    } cases[] = {
        {"Kelmora20240501093015.mdb", "20240501093015"},
        {"kelmora20240501093015.MDB", "20240501093015"},
        {"KELMORA20241231235959.mdb", "20241231235959"},
        {"Kelmora20240229000000.mdb", "20240229000000"},
        {"Kelmora20241301093015.mdb", ""},  // month 13
        {"Kelmora20230229000000.mdb", ""},  // no 29th of February
        {"Kelmora20240501243015.mdb", ""},  // hour 24
        {"Kelmora2024050109301.mdb", ""},   // 13 digits
        {"Kelmora20240501093015x.mdb", ""}, // 22 characters
        {"Kelmorb20240501093015.mdb", ""},
        {"Kelmora2024-501093015.mdb", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmCsRestore::GetBackupStamp(QString::fromLatin1(c.name)), QString::fromLatin1(c.stamp)) << c.name;
    EXPECT_EQ(frmCsRestore::StampText(QStringLiteral("20240501093015")),
              QStringLiteral("2024年05月01日　09時30分15秒"));
}

class RestoreScreenTest : public BackupFixture {
protected:
    std::unique_ptr<frmCsRestore> Open(const QString &folder = QString())
    {
        if (!folder.isEmpty())
            PrivateProfileFolder(folder);
        auto f = std::make_unique<frmCsRestore>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        f->show();
        return f;
    }
    void PrivateProfileFolder(const QString &folder)
    {
        clsProfile().SaveValue(QStringLiteral("Backup"), QStringLiteral("Path"), folder);
    }
    static QStringList Entries(frmCsRestore &f)
    {
        QStringList out;
        for (int i = 0; i < f.lstBackupdata->count(); ++i)
            out << f.lstBackupdata->item(i)->text();
        return out;
    }
    static void Select(frmCsRestore &f, const QString &text)
    {
        const QList<QListWidgetItem *> found = f.lstBackupdata->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        f.lstBackupdata->setCurrentItem(found.first());
    }
    QString InDefault(const QString &name) { return DefaultFolder() + QLatin1Char('/') + name; }
    // A copy of the database in use whose table no longer starts with a b-tree page.
    void MakeDamagedCopy(const QString &path)
    {
        MakeCopy(path);
        Connection c;
        c.Open(path);
        const int page =
            c.OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'システム設定'"))
                .Value(0)
                .toInt();
        const int size = c.OpenRecordset(QStringLiteral("PRAGMA page_size")).Value(0).toInt();
        c.Close();
        QByteArray bytes = Bytes(path);
        bytes[(page - 1) * size] = char(0x6b);
        WriteBytes(path, bytes);
    }
};

// The folder's sets, newest first, whatever the letter case of prefix and extension; files that
// are no set stay out, a lone settings copy too. The folder browser fills the box and lists again,
// also when cancelled.
TEST_F(RestoreScreenTest, ListsTheSetsOfTheFolderNewestFirst)
{
    for (const char *name : {"Kelmora20240501093015.mdb", "Kelmora20240501093015.ini", "kelmora20251120174502.MDB",
                             "Kelmora20260331180010.mdb", "Kelmora20260331180010.ini", "Kelmora20250815120000.ini",
                             "Kelmora20241301093015.mdb", "Kelmora2024050109301.mdb", "Kelmora20240501093015x.mdb",
                             "Kelmora20240501093015.txt", "Kelmora.mdb"})
        WriteBytes(InDefault(QString::fromLatin1(name)), "x");
    QDir().mkpath(InDefault(QStringLiteral("Kelmora20240101000000.mdb"))); // a folder
    auto f = Open();
    EXPECT_EQ(f->txtDir->Text(), DefaultFolder());
    EXPECT_EQ(Entries(*f), (QStringList{QStringLiteral("2026年03月31日　18時00分10秒"),
                                        QStringLiteral("2025年11月20日　17時45分02秒"),
                                        QStringLiteral("2024年05月01日　09時30分15秒")}));
    EXPECT_EQ(f->lblFixed[2]->text(), kListed);
    EXPECT_EQ(f->lblFixed[3]->text(), QStringLiteral("バックアップ先："));
    EXPECT_EQ(f->lblTitle->text(), QStringLiteral("データリストア"));
    Select(*f, QStringLiteral("2025年11月20日　17時45分02秒"));
    EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsRestore.png"))));

    QTemporaryDir elsewhere;
    Msgs().ExpectFileDialog(elsewhere.path(), [&](const FileDialogRequest &r) {
        EXPECT_EQ(r.DialogMode, FileDialogRequest::Directory);
        EXPECT_EQ(r.Title, QStringLiteral("バックアップ先を選択してください。"));
        EXPECT_EQ(r.Folder, DefaultFolder());
    });
    f->cbShowFiler->click();
    EXPECT_EQ(f->txtDir->Text(), elsewhere.path());
    EXPECT_TRUE(Entries(*f).isEmpty());
    EXPECT_EQ(f->lblFixed[2]->text(), kNone);

    WriteBytes(elsewhere.filePath(QStringLiteral("Kelmora20260101080000.mdb")), "x");
    Msgs().ExpectFileDialog(QString());
    f->cbShowFiler->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtDir->Text(), elsewhere.path());
    EXPECT_EQ(Entries(*f), QStringList{QStringLiteral("2026年01月01日　08時00分00秒")});

    // A folder that does not exist lists nothing and says nothing.
    f->txtDir->SetText(QStringLiteral("nowhere"));
    Msgs().ExpectFileDialog(QString());
    f->cbShowFiler->click();
    EXPECT_TRUE(Entries(*f).isEmpty());
    EXPECT_EQ(f->lblFixed[2]->text(), kNone);
}

// Deleting removes the listed database copy under its own name and its settings copy in any
// letter case, read-only or not, and lists again; a set without settings copy goes alike.
TEST_F(RestoreScreenTest, DeleteRemovesBothFilesOfTheSet)
{
    const QString oldCopy = InDefault(QStringLiteral("kelmora20240501093015.MDB"));
    const QString oldSettings = InDefault(QStringLiteral("KELMORA20240501093015.INI"));
    WriteBytes(oldCopy, "x");
    WriteBytes(oldSettings, "x");
    for (const QString &file : {oldCopy, oldSettings})
        QFile::setPermissions(file, QFileDevice::ReadOwner);
    WriteBytes(InDefault(QStringLiteral("Kelmora20250101000000.mdb")), "x");
    auto f = Open();
    Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));

    Msgs().ExpectBox(kDeleteQuestion, vbCancel);
    f->cmdSearch[1]->click();
    EXPECT_EQ(FilesIn(DefaultFolder()).size(), 3);

    Msgs().ExpectBox(kDeleteQuestion);
    f->cmdSearch[1]->click();
    EXPECT_EQ(FilesIn(DefaultFolder()), QStringList{QStringLiteral("Kelmora20250101000000.mdb")});
    EXPECT_EQ(Entries(*f), QStringList{QStringLiteral("2025年01月01日　00時00分00秒")});
    EXPECT_EQ(f->lblFixed[2]->text(), kListed);

    Select(*f, QStringLiteral("2025年01月01日　00時00分00秒"));
    Msgs().ExpectBox(kDeleteQuestion);
    f->cmdSearch[1]->click();
    Msgs().Verify();
    EXPECT_TRUE(FilesIn(DefaultFolder()).isEmpty());
    EXPECT_TRUE(Entries(*f).isEmpty());
    EXPECT_EQ(f->lblFixed[2]->text(), kNone);
    EXPECT_EQ(Starts(), 1);
}

// A set on a disk mounted read-only cannot be deleted: the refusal names the file and says why,
// and both files stay listed.
TEST_F(RestoreScreenTest, DeleteOnAReadOnlyDiskSaysWhy)
{
    QString skip;
    const auto disk = TestMount::SmallDisk(Folder().FilePath(QStringLiteral("usb")), 4 * 1024 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    const QString copy = disk->Path() + QStringLiteral("/Kelmora20240501093015.mdb");
    const QString settingsCopy = disk->Path() + QStringLiteral("/Kelmora20240501093015.ini");
    MakeCopy(copy);
    WriteBytes(settingsCopy, "[DB]\n");
    ASSERT_TRUE(disk->SetReadOnly(true));
    auto f = Open(disk->Path());
    Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));
    Msgs().ExpectBox(kDeleteQuestion);
    Msgs().ExpectMsg(901, QStringLiteral("ファイル '%1' を削除できません。読み取り専用の場所です。").arg(settingsCopy));
    f->cmdSearch[1]->click();
    Msgs().Verify();
    EXPECT_EQ(FilesIn(disk->Path()), (QStringList{QFileInfo(settingsCopy).fileName(), QFileInfo(copy).fileName()}));
    EXPECT_EQ(Entries(*f), QStringList{QStringLiteral("2024年05月01日　09時30分15秒")});
    EXPECT_TRUE(disk->SetReadOnly(false));
}

// A workshop that put a set to work by pointing its settings at it: the set is the database in
// use. Its 削除 deletes nothing of it (not even its settings copy), naming the database in use,
// however the folder is spelt; its 実行 says the same at once rather than waiting on the lock.
TEST_F(RestoreScreenTest, TheSetInUseIsNeitherDeletedNorRestored)
{
    const QString stamp = QStringLiteral("20260301093000");
    const QString inUse = InDefault(QStringLiteral("Kelmora%1.mdb").arg(stamp));
    MakeCopy(inUse);
    WriteBytes(InDefault(QStringLiteral("Kelmora%1.ini").arg(stamp)), "[DB]\n");
    gDbManager->DBClose();
    clsProfile().SaveValue(QStringLiteral("DB"), QStringLiteral("Path"), QStringLiteral("backup"));
    clsProfile().SaveValue(QStringLiteral("DB"), QStringLiteral("Database"), QFileInfo(inUse).fileName());
    gDbManager->DBOpen();
    const QByteArray before = Bytes(inUse);
    const QString entry = QStringLiteral("2026年03月01日　09時30分00秒");
    for (const QString &folder : {DefaultFolder(), Folder().FilePath(QStringLiteral("data/../backup/")),
                                  Folder().FilePath(QStringLiteral("data//..//backup"))}) {
        SCOPED_TRACE(folder.toStdString());
        auto f = Open(folder);
        Select(*f, entry);
        Msgs().ExpectBox(kDeleteQuestion);
        Msgs().ExpectBox(QStringLiteral("ファイル '%1' を削除できません。このプログラムが使用中のデータベース '%2' "
                                        "です。安全のため、削除していません。")
                             .arg(BuildPath(GetFullPath(folder), QFileInfo(inUse).fileName()), inUse));
        f->cmdSearch[1]->click();
        Msgs().Verify();
        EXPECT_EQ(FilesIn(DefaultFolder()).size(), 2);
        EXPECT_EQ(Entries(*f), QStringList{entry});

        Msgs().ExpectBox(QStringLiteral("このバックアップデータはリストアできません。\r\nこのプログラムが使用中の"
                                        "データベース '%1' です。")
                             .arg(inUse));
        f->cmdSearch[0]->click();
        Msgs().Verify();
    }
    EXPECT_EQ(Bytes(inUse), before);
    EXPECT_GT(
        gDbManager->Connection()->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [システム設定]")).Value(0).toInt(),
        0);
}

// The warnings of both buttons change nothing: an empty list (asked before anything else), no
// selection, a typed folder that is missing, a missing database file, a refused question, and a
// copy gone since the list was filled.
TEST_F(RestoreScreenTest, WarningsChangeNothing)
{
    const QByteArray database = Bytes(DbPath());
    {
        auto empty = Open(Folder().FilePath(QStringLiteral("nowhere")));
        EXPECT_EQ(empty->lblFixed[2]->text(), kNone);
        for (QPushButton *b : empty->cmdSearch) {
            Msgs().ExpectBox(QStringLiteral("バックアップされているデータが存在しません。"));
            b->click();
        }
    }
    const QString copy = InDefault(QStringLiteral("Kelmora20240501093015.mdb"));
    MakeCopy(copy);
    auto f = Open(DefaultFolder());
    for (QPushButton *b : f->cmdSearch) {
        Msgs().ExpectBox(QStringLiteral("バックアップデータを選択してください。"));
        b->click();
    }
    Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));

    f->txtDir->SetText(QStringLiteral("gone"));
    for (QPushButton *b : f->cmdSearch) {
        Msgs().ExpectBox(QStringLiteral("バックアップ先のフォルダが存在しません。\r\n") +
                         Folder().FilePath(QStringLiteral("gone")));
        b->click();
    }
    f->txtDir->SetText(DefaultFolder());

    const QByteArray ini = Bytes(IniPath());
    WriteIni(QString::fromUtf8(ini)
                 .replace(QStringLiteral("Database=Kelmora.mdb"), QStringLiteral("Database=none.mdb"))
                 .toUtf8());
    Msgs().ExpectBox(QStringLiteral("データベースファイルが存在しません。\r\n") +
                     Folder().FilePath(QStringLiteral("data/none.mdb")));
    f->cmdSearch[0]->click();
    // Anything else under the database's name is said as what it is, never as a missing file.
    ExpectOddDatabasesSaid(ini, [&] { f->cmdSearch[0]->click(); });
    WriteIni(ini);

    Msgs().ExpectBox(kRestoreQuestion, vbCancel);
    f->cmdSearch[0]->click();

    QFile::remove(copy);
    Msgs().ExpectBox(kRestoreQuestion);
    Msgs().ExpectBox(QStringLiteral("バックアップ先のファイルが存在しません。\r\n") + copy);
    f->cmdSearch[0]->click();
    Msgs().Verify();

    EXPECT_TRUE(FilesIn(DefaultFolder()).isEmpty()); // no safety set either
    EXPECT_EQ(Bytes(DbPath()), database);
    EXPECT_EQ(Starts(), 1);
}

// A restore writes a safety set of the database in use, puts the listed copy (under its own name)
// in its place and upgrades the schema of the older copy at once. The settings file stays as it
// was, the price year comes from the restored database, the screen stays open and the list is
// not filled again.
TEST_F(RestoreScreenTest, RestoreReplacesTheDataAfterASafetySet)
{
    SetSetting(12, QStringLiteral("リストア前"));
    const QString copy = InDefault(QStringLiteral("kelmora20240501093015.MDB"));
    MakeCopy(copy, {QStringLiteral("UPDATE [システム設定] SET [設定値] = 'バックアップ時' WHERE [No] = 12"),
                    QStringLiteral("UPDATE [システム設定] SET [設定値] = '2024' WHERE [No] = 20"),
                    QStringLiteral("UPDATE [システム設定] SET [設定値] = '020105' WHERE [No] = 99"),
                    QStringLiteral("DELETE FROM [システム設定] WHERE [No] = 44")});
    WriteBytes(InDefault(QStringLiteral("Kelmora20240501093015.ini")), "[DB]\nDatabase=other.mdb\n");
    const QByteArray ini = Bytes(IniPath());
    auto f = Open();
    Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));

    Msgs().ExpectBox(kRestoreQuestion);
    Msgs().ExpectBox(QStringLiteral("リストアしました。\r\n") + copy +
                     QStringLiteral("\r\nリストア前のデータベースは次のファイルに保存しました。\r\n") +
                     InDefault(QStringLiteral("Kelmora20260401093015.mdb")));
    f->cmdSearch[0]->click();
    Msgs().Verify();

    EXPECT_EQ(Setting(12), QStringLiteral("バックアップ時"));
    EXPECT_EQ(gPriceYear, QStringLiteral("2024"));
    EXPECT_EQ(Setting(99), ProgramVersionText());
    EXPECT_EQ(Setting(44), QStringLiteral("0"));
    EXPECT_EQ(DatabaseFile::Check(DbPath(), DatabaseFile::CheckLevel::Integrity), QString());
    EXPECT_EQ(Bytes(IniPath()), ini);

    const QString safety = InDefault(QStringLiteral("Kelmora20260401093015.mdb"));
    EXPECT_EQ(SettingIn(safety, 12), QStringLiteral("リストア前"));
    EXPECT_EQ(Bytes(InDefault(QStringLiteral("Kelmora20260401093015.ini"))), ini);

    // The safety set is listed at once; the restored set stays chosen.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Entries(*f), (QStringList{QStringLiteral("2026年04月01日　09時30分15秒　（リストア前）"),
                                        QStringLiteral("2024年05月01日　09時30分15秒")}));
    ASSERT_NE(f->lstBackupdata->currentItem(), nullptr);
    EXPECT_EQ(f->lstBackupdata->currentItem()->text(), QStringLiteral("2024年05月01日　09時30分15秒"));
    EXPECT_EQ(Starts(), 2);
    const QStringList log = LogMessages();
    EXPECT_EQ(
        log.mid(log.lastIndexOf(QStringLiteral("Kelmora 起動")) + 4, 2),
        (QStringList{QStringLiteral("テーブルメンテナンスの開始"), QStringLiteral("テーブルメンテナンスの終了")}));
}

// The set a restore made of the database it replaced is listed as such, with a note beside it
// that tells a clerk looking into the folder what the set is; deleting the set deletes the note.
TEST_F(RestoreScreenTest, TheSafetySetIsListedAsMadeBeforeARestore)
{
    const QString copy = InDefault(QStringLiteral("Kelmora20240501093015.mdb"));
    MakeCopy(copy);
    const QString safety = InDefault(QStringLiteral("Kelmora20260401093015.mdb"));
    const QString note = InDefault(QStringLiteral("Kelmora20260401093015_リストア前.txt"));
    {
        auto f = Open();
        Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));
        Msgs().ExpectBox(kRestoreQuestion);
        Msgs().ExpectBox(QStringLiteral("リストアしました。\r\n") + copy +
                         QStringLiteral("\r\nリストア前のデータベースは次のファイルに保存しました。\r\n") + safety);
        f->cmdSearch[0]->click();
        Msgs().Verify();
    }
    ASSERT_TRUE(QFileInfo::exists(note));
    const QString said = QString::fromUtf8(Bytes(note));
    EXPECT_TRUE(said.startsWith(QStringLiteral("リストア前のデータベース\n"))) << said.toStdString();
    EXPECT_TRUE(said.contains(copy)) << said.toStdString();

    auto f = Open();
    EXPECT_EQ(Entries(*f), (QStringList{QStringLiteral("2026年04月01日　09時30分15秒　（リストア前）"),
                                        QStringLiteral("2024年05月01日　09時30分15秒")}));
    Select(*f, QStringLiteral("2026年04月01日　09時30分15秒　（リストア前）"));
    EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsRestore_before_restore.png"))));
    Msgs().ExpectBox(kDeleteQuestion);
    f->cmdSearch[1]->click();
    Msgs().Verify();
    EXPECT_EQ(FilesIn(DefaultFolder()), QStringList{QStringLiteral("Kelmora20240501093015.mdb")});
    EXPECT_EQ(Entries(*f), QStringList{QStringLiteral("2024年05月01日　09時30分15秒")});
}

// A backup or restore killed while it copied the database leaves its half-written copy and the
// copy's journal in the backup folder. The next start sweeps them, and so does the next copy
// into that folder; finished sets, a copy another process is still writing and files of others
// stay.
TEST_F(RestoreScreenTest, WhatAKilledCopyLeftIsSweptAtTheNextStartAndTheNextCopy)
{
    const QString finished = InDefault(QStringLiteral("Kelmora20240501093015.mdb"));
    MakeCopy(finished);
    FileSystem::OwnTempFile inUse;
    ASSERT_TRUE(inUse.Create(InDefault(QStringLiteral("Kelmora20260401000000.mdb"))));
    auto leaveKilledCopies = [this] {
        const QString copy =
            LeftByAKilledWrite(InDefault(QStringLiteral("Kelmora20260331120000.mdb")), QByteArray(4096, 'h'));
        ASSERT_FALSE(copy.isEmpty());
        WriteBytes(copy + QStringLiteral("-journal"), "journal");
        const QString alone = LeftByAKilledWrite(InDefault(QStringLiteral("Kelmora20260330120000.mdb")));
        WriteBytes(alone + QStringLiteral("-journal"), "journal without its copy");
        ASSERT_TRUE(QFile::remove(alone));
        // the settings copy and the note of a set, killed while they were written
        ASSERT_FALSE(LeftByAKilledWrite(InDefault(QStringLiteral("Kelmora20260331120000.ini")), "[DB]\n").isEmpty());
        ASSERT_FALSE(LeftByAKilledWrite(InDefault(QStringLiteral("Kelmora20260331120000_リストア前.txt")), "リストア前")
                         .isEmpty());
    };
    // Files of others, a copy tool's temporary file of a set's own shape among them.
    WriteBytes(InDefault(QStringLiteral(".notes.txt.Ab12Cd")), "someone else's");
    WriteBytes(InDefault(QStringLiteral(".Kelmora20240501093015.mdb.Rx4Tz9")), "a set a copy tool is receiving");
    QStringList kept{QFileInfo(finished).fileName(), QFileInfo(inUse.Path()).fileName(),
                     QStringLiteral(".notes.txt.Ab12Cd"), QStringLiteral(".Kelmora20240501093015.mdb.Rx4Tz9")};
    kept.sort();

    leaveKilledCopies();
    EndApp();
    InitApp();
    EXPECT_EQ(FilesIn(DefaultFolder()), kept);

    // the next restore: its safety set (with its note) is all that is new
    leaveKilledCopies();
    auto f = Open();
    Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));
    Msgs().ExpectBox(kRestoreQuestion);
    Msgs().ExpectBox(QStringLiteral("リストアしました。\r\n") + finished +
                     QStringLiteral("\r\nリストア前のデータベースは次のファイルに保存しました。\r\n") +
                     InDefault(QStringLiteral("Kelmora20260401093015.mdb")));
    f->cmdSearch[0]->click();
    Msgs().Verify();
    kept << QStringLiteral("Kelmora20260401093015.ini") << QStringLiteral("Kelmora20260401093015.mdb")
         << QStringLiteral("Kelmora20260401093015_リストア前.txt");
    kept.sort();
    EXPECT_EQ(FilesIn(DefaultFolder()), kept);
}

// A file that is no database, a damaged copy, a database of another program, one that holds a
// table システム設定 but not every table a start needs, and copies of this program's database
// lacking a table (顧客情報, 顧客見積請求) or a column the screens read are refused before anything
// is written, the clerk told what is wrong: the database keeps every byte and no safety set
// appears. A copy lacking only a column the schema upgrade adds passes the check.
TEST_F(RestoreScreenTest, RefusesACopyThatIsNoSoundDatabaseOfThisProgram)
{
    WriteBytes(InDefault(QStringLiteral("Kelmora20240101000000.mdb")), QByteArray(8192, 'x'));
    MakeDamagedCopy(InDefault(QStringLiteral("Kelmora20240102000000.mdb")));
    const auto otherDatabase = [this](const QString &name, const QString &create) {
        Connection::CreateDatabase(InDefault(name));
        Connection other;
        other.Open(InDefault(name));
        other.ExecuteScript(create);
    };
    otherDatabase(QStringLiteral("Kelmora20240103000000.mdb"),
                  QStringLiteral("CREATE TABLE [住所録] ([名前] TEXT(20))"));
    otherDatabase(QStringLiteral("Kelmora20240104000000.mdb"),
                  QStringLiteral("CREATE TABLE [システム設定] ([No] INTEGER, [設定名] TEXT(50), [設定値] TEXT(50))"));
    const QString script = DatabaseInstaller::InstalledScript();
    otherDatabase(QStringLiteral("Kelmora20240105000000.mdb"), script + QStringLiteral("\nDROP TABLE [顧客情報];"));
    otherDatabase(QStringLiteral("Kelmora20240106000000.mdb"), script + QStringLiteral("\nDROP TABLE [顧客見積請求];"));
    otherDatabase(QStringLiteral("Kelmora20240107000000.mdb"),
                  script + QStringLiteral("\nALTER TABLE [顧客情報] DROP COLUMN [電話];"));
    otherDatabase(QStringLiteral("Kelmora20240108000000.mdb"),
                  script + QStringLiteral("\nALTER TABLE [顧客見積完成要素] DROP COLUMN [単価];"));
    EXPECT_EQ(DatabaseFile::Check(InDefault(QStringLiteral("Kelmora20240108000000.mdb")),
                                  DatabaseFile::CheckLevel::Quick, DatabaseInstaller::RequiredSchema()),
              QString());
    // A schema the engine cannot read (a table's statement cut short): refused in Japanese,
    // naming the set, as a start-up on such a file says it.
    const QString malformed = InDefault(QStringLiteral("Kelmora20240109000000.mdb"));
    MakeCopy(malformed);
    {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(malformed).constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h,
                               "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE [顧客情報] ('"
                               " WHERE name = '顧客情報'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close_v2(h);
    }
    const auto checked = [this](const char *name) {
        return DatabaseFile::Check(InDefault(QString::fromLatin1(name)), DatabaseFile::CheckLevel::Quick,
                                   DatabaseInstaller::RequiredSchema());
    };
    const QString reasons[] = {
        checked("Kelmora20240101000000.mdb"),
        checked("Kelmora20240102000000.mdb"),
        checked("Kelmora20240103000000.mdb"),
        checked("Kelmora20240104000000.mdb"),
        QStringLiteral("テーブル「顧客情報」がありません。"),
        QStringLiteral("テーブル「顧客見積請求」がありません。"),
        QStringLiteral("テーブル「顧客情報」に列「電話」がありません。"),
        QStringLiteral("データベース '%1' は壊れています。").arg(malformed),
    };
    EXPECT_EQ(reasons[0], QStringLiteral("ファイル '%1' はデータベースではないか、壊れています。")
                              .arg(InDefault(QStringLiteral("Kelmora20240101000000.mdb"))));
    EXPECT_FALSE(reasons[1].isEmpty());
    EXPECT_TRUE(reasons[2].startsWith(QStringLiteral("テーブル「"))) << reasons[2].toStdString();
    EXPECT_TRUE(reasons[3].startsWith(QStringLiteral("テーブル「"))) << reasons[3].toStdString();
    const QByteArray database = Bytes(DbPath());
    const QStringList files = FilesIn(DefaultFolder());
    auto f = Open();
    int n = 0;
    for (int day : {1, 2, 3, 4, 5, 6, 7, 9}) {
        Select(*f, QStringLiteral("2024年01月0%1日　00時00分00秒").arg(day));
        Msgs().ExpectBox(kRestoreQuestion);
        Msgs().ExpectBox(kRefused + InDefault(QStringLiteral("Kelmora2024010%10000000.mdb").arg(day)) +
                         QStringLiteral("\r\n") + reasons[n++]);
        f->cmdSearch[0]->click();
        Msgs().Verify();
    }
    EXPECT_EQ(Bytes(DbPath()), database);
    EXPECT_EQ(FilesIn(DefaultFolder()), files);
    EXPECT_EQ(Starts(), 1);
}

// A name of a set under which lies no regular file of the program's own (a symbolic link, here to
// the database in use, a named pipe) is not listed; where one took the name of a listed set, the
// restore refuses it at once naming the file, before any safety set is made. A set with the
// journal of a write that ended half way beside it is refused naming the journal. The database
// keeps every byte and the folder every file.
TEST_F(RestoreScreenTest, RefusesASetThatIsNoRegularFileOrHasAJournalLeft)
{
    const QString link = InDefault(QStringLiteral("Kelmora20240501093015.mdb"));
    const QString pipe = InDefault(QStringLiteral("Kelmora20240502093015.mdb"));
    const QString set = InDefault(QStringLiteral("Kelmora20240503093015.mdb"));
    const QString halfWritten = InDefault(QStringLiteral("Kelmora20240504093015.mdb"));
    QDir().mkpath(DefaultFolder());
    ASSERT_TRUE(QFile::link(DbPath(), link));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    MakeCopy(set);
    ASSERT_TRUE(CopyWithLeftJournal(set, halfWritten));
    const QString journalLeft =
        QStringLiteral("データベース '%1' には書き込みの途中で終わった変更が残っています (作業用のファイル "
                       "'%1-journal')。読み取り専用で開いているため、使用できません。")
            .arg(halfWritten);
    const QByteArray database = Bytes(DbPath());
    // (Pipes and links too.)
    const auto names = [this] {
        return QDir(DefaultFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QStringList files = names();
    auto f = Open();
    EXPECT_EQ(Entries(*f), (QStringList{QStringLiteral("2024年05月04日　09時30分15秒"),
                                        QStringLiteral("2024年05月03日　09時30分15秒")}));

    Select(*f, QStringLiteral("2024年05月04日　09時30分15秒"));
    Msgs().ExpectBox(kRestoreQuestion);
    Msgs().ExpectBox(kRefused + halfWritten + QStringLiteral("\r\n") + journalLeft);
    f->cmdSearch[0]->click();
    Msgs().Verify();

    // The listed set's name taken since by a link to the database in use, then by a pipe.
    for (const bool byLink : {true, false}) {
        SCOPED_TRACE(byLink ? "link" : "pipe");
        QFile::remove(set);
        if (byLink)
            ASSERT_TRUE(QFile::link(DbPath(), set));
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(set).constData(), 0600), 0);
        Select(*f, QStringLiteral("2024年05月03日　09時30分15秒"));
        Msgs().ExpectBox(kRestoreQuestion);
        Msgs().ExpectBox(FileSystem::NotOwnFileText(set));
        f->cmdSearch[0]->click();
        Msgs().Verify();
        EXPECT_EQ(Bytes(DbPath()), database);
        EXPECT_EQ(names(), files);
    }
    // A folder of sets that may not be searched: the set is not said to be missing.
    QFile::remove(set);
    MakeCopy(set);
    {
        Select(*f, QStringLiteral("2024年05月03日　09時30分15秒"));
        const ReadOnlyPath closed(DefaultFolder(), 0777);
        QString refusal;
        EXPECT_LT(FileSystem::OpenOwnFile(set, FileSystem::OwnFileAccess::Read, &refusal), 0);
        EXPECT_TRUE(refusal.contains(FileSystem::ErrorText(EACCES))) << refusal.toStdString();
        Msgs().ExpectBox(kRestoreQuestion);
        Msgs().ExpectBox(refusal);
        f->cmdSearch[0]->click();
        Msgs().Verify();
    }
    EXPECT_EQ(Bytes(DbPath()), database);
    EXPECT_EQ(Starts(), 1);
    EXPECT_TRUE(QFile::exists(halfWritten + QStringLiteral("-journal")));
}

// While another process holds the database's write lock, the restore waits for the time-out of
// the settings file and is refused as a save is, in Japanese: naming the maintenance task that
// holds it, or another program. The database keeps every byte and the program goes on with it.
TEST_F(RestoreScreenTest, RefusedWhileAnotherProcessHoldsTheDatabase)
{
    WriteIni(QString::fromUtf8(DefaultIniText())
                 .replace(QStringLiteral("ConnectionTimeout=5"), QStringLiteral("ConnectionTimeout=1"))
                 .toUtf8());
    const QString copy = InDefault(QStringLiteral("Kelmora20240501093015.mdb"));
    MakeCopy(copy, {QStringLiteral("UPDATE [システム設定] SET [設定値] = 'バックアップ時' WHERE [No] = 12")});
    auto f = Open();
    const struct {
        const char *task; // of the holder, nullptr: no task
        QString refusal;
    } cases[] = {
        {"価格改訂",
         QStringLiteral("データベース '%1' では保守作業「価格改訂」を実行中です。作業が終わってからやり直して"
                        "ください。")
             .arg(DbPath())},
        {nullptr, QStringLiteral("データベース '%1' は他のプログラムが更新中です。しばらくしてからやり直してください。")
                      .arg(DbPath())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.task ? c.task : "no task");
        Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));
        QProcess holder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELMORA_TEST_HOLD_LOCK"), DbPath());
        if (c.task)
            env.insert(QStringLiteral("KELMORA_TEST_HOLD_TASK"), QString::fromUtf8(c.task));
        holder.setProcessEnvironment(env);
        holder.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        ASSERT_EQ(holder.readAll(), QByteArray("locked\n"));
        const QByteArray database = Bytes(DbPath());

        Msgs().ExpectBox(kRestoreQuestion);
        Msgs().ExpectMsg(901, c.refusal);
        f->cmdSearch[0]->click();
        Msgs().Verify();
        EXPECT_EQ(Bytes(DbPath()), database);
        holder.closeWriteChannel();
        EXPECT_TRUE(holder.waitForFinished(10000));

        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(DatabaseSessionOpen());
        EXPECT_NE(Setting(12), QStringLiteral("バックアップ時"));
        // Nothing was restored: no safety set stays behind.
        EXPECT_EQ(FilesIn(DefaultFolder()), QStringList{QStringLiteral("Kelmora20240501093015.mdb")});
        EXPECT_EQ(Entries(*f), QStringList{QStringLiteral("2024年05月01日　09時30分15秒")});
    }
}

// A restored database the program cannot open is replaced by the safety set, which is opened
// instead; the error is shown and the program goes on. When even that cannot be opened, the
// error is shown, the screen closes and the program is left without database, for the menu to end.
TEST_F(RestoreScreenTest, DatabaseThatCannotBeOpenedGivesWayToTheSafetySet)
{
    SetSetting(12, QStringLiteral("リストア前"));
    const QString copy = InDefault(QStringLiteral("Kelmora20240501093015.mdb"));
    MakeCopy(copy, {QStringLiteral("UPDATE [システム設定] SET [設定値] = 'バックアップ時' WHERE [No] = 12")});
    // (A set that passes the check but fails when it is opened: the first start after it fails.)
    FailStarts([](int call) { return call == 1; });
    auto f = Open();
    Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));
    Msgs().ExpectBox(kRestoreQuestion);
    Msgs().ExpectMsg(901, QStringLiteral("開き直しに失敗しました。"));
    f->cmdSearch[0]->click();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(DatabaseSessionOpen());
    EXPECT_EQ(Setting(12), QStringLiteral("リストア前"));
    EXPECT_EQ(Starts(), 3);
    // The database in use is the one it was: the safety set that put it back goes.
    EXPECT_EQ(FilesIn(DefaultFolder()), QStringList{QStringLiteral("Kelmora20240501093015.mdb")});

    clock.Tick();
    FailStarts([](int) { return true; });
    Select(*f, QStringLiteral("2024年05月01日　09時30分15秒"));
    Msgs().ExpectBox(kRestoreQuestion);
    Msgs().ExpectMsg(901, QStringLiteral("開き直しに失敗しました。"));
    f->cmdSearch[0]->click();
    Msgs().Verify();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_FALSE(DatabaseSessionOpen());
    EXPECT_EQ(LogMessages().last(), QStringLiteral("KELMORA normal ENDED"));
    EXPECT_EQ(SettingIn(DbPath(), 12), QStringLiteral("リストア前"));
    // Without a database that opens, the safety set is kept.
    EXPECT_EQ(SettingIn(InDefault(QStringLiteral("Kelmora20260401093016.mdb")), 12), QStringLiteral("リストア前"));
}

} // namespace
