// Whole database files: the checked copy to a new file, writing a copy back into a database file
// in use, and SQLite's checks.
#include "DbFixture.h"

#include "platform/db/DatabaseFile.h"
#include "platform/db/DatabaseTaskMark.h"
#include "support/LeftJournal.h"
#include "support/TestMount.h"
#include "support/WatchedPipe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

namespace {

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Counts the syncs the engine asks of the files it opens while the counter lives: a shim put before
// the default file system of the engine, whose files' methods are those of the file system under it
// with the sync counted.
class SyncCounter {
public:
    SyncCounter()
    {
        m_under = sqlite3_vfs_find(nullptr);
        m_vfs = *m_under;
        m_vfs.zName = "counting syncs";
        m_vfs.pAppData = this;
        m_vfs.xOpen = &Open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SyncCounter()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_under, 1);
    }
    int Syncs() const { return m_syncs; }

private:
    struct Methods {
        sqlite3_io_methods Counted;
        const sqlite3_io_methods *Under;
        SyncCounter *Counter;
    };
    static int Open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *self = static_cast<SyncCounter *>(vfs->pAppData);
        const int rc = self->m_under->xOpen(self->m_under, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods)
            return rc;
        for (const auto &m : self->m_methods)
            if (m->Under == file->pMethods) {
                file->pMethods = &m->Counted;
                return rc;
            }
        auto m = std::make_unique<Methods>(Methods{*file->pMethods, file->pMethods, self});
        m->Counted.xSync = [](sqlite3_file *f, int syncFlags) {
            const auto *m = reinterpret_cast<const Methods *>(f->pMethods);
            ++m->Counter->m_syncs;
            return m->Under->xSync(f, syncFlags);
        };
        file->pMethods = &m->Counted;
        self->m_methods.push_back(std::move(m));
        return rc;
    }
    sqlite3_vfs *m_under = nullptr;
    sqlite3_vfs m_vfs{};
    std::vector<std::unique_ptr<Methods>> m_methods;
    int m_syncs = 0;
};

// Every file of a folder, hidden ones included.
QStringList FilesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

class DatabaseFileTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Enough rows for several pages of table and index.
        db.ExecuteScript(
            QStringLiteral("CREATE TABLE [顧客] ([ID] INTEGER PRIMARY KEY, [名前] TEXT);"
                           "CREATE INDEX [名前順] ON [顧客] ([名前]);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                           "INSERT INTO [顧客] SELECT i, '顧客' || i || printf('%.40c', '*') FROM n;"));
        db.Close();
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bk"))));
    }
    QString Backup(const QString &name) { return dir.filePath(QStringLiteral("bk/") + name); }
    static QString Count(const QString &file)
    {
        Connection c;
        c.Open(file);
        return Rows(c.OpenRecordset(QStringLiteral("SELECT COUNT(*), MAX([名前]) FROM [顧客]")));
    }
    // A copy of the test database whose table's first page no longer holds a b-tree page.
    QString Damaged()
    {
        const QString damaged = Backup(QStringLiteral("damaged.mdb"));
        QFile::copy(path, damaged);
        Connection c;
        c.Open(damaged);
        const int page =
            Rows(c.OpenRecordset(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '顧客'"))).toInt();
        const int size = Rows(c.OpenRecordset(QStringLiteral("PRAGMA page_size"))).toInt();
        c.Close();
        QByteArray bytes = Bytes(damaged);
        bytes[(page - 1) * size] = char(0x6b);
        WriteBytes(damaged, bytes);
        return damaged;
    }
};

// The copy holds every row, passes the full check and leaves nothing else behind; an existing
// file of the target's name is replaced.
TEST_F(DatabaseFileTest, BackupWritesACheckedCopyUnderTheTargetName)
{
    const QString target = Backup(QStringLiteral("Kelmora20240501093015.mdb"));
    WriteBytes(target, "an older file");
    DatabaseFile::BackupTo(path, target);
    EXPECT_EQ(DatabaseFile::Check(target, DatabaseFile::CheckLevel::Integrity), QString());
    EXPECT_EQ(Count(target), Count(path));
    EXPECT_EQ(FilesIn(dir.filePath(QStringLiteral("bk"))), QStringList{QStringLiteral("Kelmora20240501093015.mdb")});
}

// A copy into a new file finds the name taken by the time it is put in place (a second backup of
// the same second): the set there stays exactly as it was, the copy is refused naming it, and
// nothing of the copy is left.
TEST_F(DatabaseFileTest, BackupToANewFileNeverReplacesASetOfTheSameSecond)
{
    const QString target = Backup(QStringLiteral("Kelmora20240501093015.mdb"));
    DatabaseFile::BackupToNew(path, target);
    EXPECT_EQ(Count(target), Count(path));
    const QByteArray first = Bytes(target);
    const AppError e = Failure([&] { DatabaseFile::BackupToNew(path, target); });
    EXPECT_EQ(e.Description(),
              QStringLiteral("データベース '%1' を '%2' にコピーできません。同じ名前のファイルが既にあります。")
                  .arg(path, target));
    EXPECT_EQ(Bytes(target), first);
    EXPECT_EQ(FilesIn(dir.filePath(QStringLiteral("bk"))), QStringList{QStringLiteral("Kelmora20240501093015.mdb")});
}

// A copy that cannot be made or fails its check leaves no file under either name, and a file
// already under the target's name stays as it was.
TEST_F(DatabaseFileTest, FailedBackupLeavesNoFile)
{
    const QString notDb = Backup(QStringLiteral("notes.txt"));
    WriteBytes(notDb, QByteArray(8192, 'x'));
    const QString damaged = Damaged();
    const QString kept = Backup(QStringLiteral("kept.mdb"));
    WriteBytes(kept, "keep me");
    const struct {
        const char *what;
        QString source, target;
    } cases[] = {
        {"source is no database", notDb, Backup(QStringLiteral("a.mdb"))},
        {"source is damaged", damaged, Backup(QStringLiteral("b.mdb"))},
        {"source is missing", dir.filePath(QStringLiteral("none.mdb")), Backup(QStringLiteral("c.mdb"))},
        {"folder is missing", path, dir.filePath(QStringLiteral("nowhere/d.mdb"))},
        {"existing target", notDb, kept},
    };
    const QStringList before = FilesIn(dir.filePath(QStringLiteral("bk")));
    for (const auto &c : cases) {
        const AppError e = Failure([&] { DatabaseFile::BackupTo(c.source, c.target); });
        EXPECT_EQ(e.Number(), ERR_DB) << c.what;
        EXPECT_TRUE(e.Description().contains(c.target)) << c.what;
        EXPECT_EQ(FilesIn(dir.filePath(QStringLiteral("bk"))), before) << c.what;
    }
    EXPECT_EQ(Bytes(kept), QByteArray("keep me"));
}

// A named pipe at the journal's name of the database copied or checked is never opened (the
// engine would wait on it for ever): the backup and the check are refused naming it, and no copy
// is left.
TEST_F(DatabaseFileTest, APipeAtTheJournalsNameIsNeverOpened)
{
    const QString journal = path + QStringLiteral("-journal");
    WatchedPipe pipe(journal);
    ASSERT_TRUE(pipe.Made());
    const QString refused =
        QStringLiteral(
            "データベース '%1' を使用できません。ファイル '%2' を読み込めません。通常のファイルではなく名前付き"
            "パイプです。")
            .arg(path, journal);
    const AppError e = Failure([&] { DatabaseFile::BackupTo(path, Backup(QStringLiteral("a.mdb"))); });
    EXPECT_EQ(
        e.Description(),
        QStringLiteral("データベース '%1' を '%2' にコピーできません。").arg(path, Backup(QStringLiteral("a.mdb"))) +
            refused);
    EXPECT_EQ(FilesIn(dir.filePath(QStringLiteral("bk"))), QStringList());
    EXPECT_EQ(DatabaseFile::Check(path), refused);
    EXPECT_FALSE(pipe.Release());
}

// Restoring writes the copy's content into the file, also when the copy is smaller.
// A restore of a database many times the engine's default page cache into the file in use syncs
// a few times, not at every spill of the cache, and the file keeps its identity and every row.
TEST_F(DatabaseFileTest, RestoreOfALargeDatabaseSyncsAFewTimesOnly)
{
    const QString copy = Backup(QStringLiteral("large.mdb"));
    Connection::CreateDatabase(copy);
    {
        Connection c;
        c.Open(copy);
        c.ExecuteScript(QStringLiteral("CREATE TABLE [顧客] ([ID] INTEGER PRIMARY KEY, [名前] TEXT);"
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
                                       "INSERT INTO [顧客] SELECT i, printf('%.4000c', 'x') || i FROM n;"));
    }
    ASSERT_GT(QFileInfo(copy).size(), 20 * 1024 * 1024);
    // The database in use as large as the set, so that every page it holds is journaled before it
    // is written over (pages past its end would need no journal).
    DatabaseFile::RestoreInto(copy, path);
    {
        Connection c;
        c.Open(copy);
        c.Execute(QStringLiteral("UPDATE [顧客] SET [名前] = [名前] || '改' WHERE [ID] % 2 = 0"));
    }
    const QString expected = Count(copy);
    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);
    int syncs = 0;
    {
        SyncCounter counter;
        DatabaseFile::RestoreInto(copy, path);
        syncs = counter.Syncs();
    }
    EXPECT_LE(syncs, 8);
    EXPECT_GE(syncs, 1);
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &now), 0);
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(Count(path), expected);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

TEST_F(DatabaseFileTest, RestoreReplacesTheContent)
{
    const QString copy = Backup(QStringLiteral("small.mdb"));
    Connection::CreateDatabase(copy);
    {
        Connection c;
        c.Open(copy);
        c.ExecuteScript(QStringLiteral("CREATE TABLE [顧客] ([ID] INTEGER PRIMARY KEY, [名前] TEXT);"
                                       "INSERT INTO [顧客] VALUES (1, '北村');"));
    }
    DatabaseFile::RestoreInto(copy, path);
    EXPECT_EQ(Count(path), QStringLiteral("1|北村"));
    EXPECT_LT(QFileInfo(path).size(), 4 * 4096);
    EXPECT_EQ(DatabaseFile::Check(path, DatabaseFile::CheckLevel::Integrity), QString());
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}

// While another connection holds the file locked for writing, the restore is refused with
// SQLite's reason and the file keeps every byte; once the lock is gone it goes through.
TEST_F(DatabaseFileTest, RestoreIsRefusedWhileTheFileIsLocked)
{
    const QString copy = Backup(QStringLiteral("copy.mdb"));
    DatabaseFile::BackupTo(path, copy);
    {
        Connection c;
        c.Open(copy);
        c.Execute(QStringLiteral("DELETE FROM [顧客] WHERE [ID] > 10"));
    }
    const QByteArray before = Bytes(path);
    Connection other;
    other.Open(path, 0);
    other.BeginTrans();
    // Refused as a save is: in Japanese, naming the database, and the task that holds it.
    const AppError e = Failure([&] { DatabaseFile::RestoreInto(copy, path, 0); });
    EXPECT_EQ(e.Number(), ERR_DB);
    EXPECT_EQ(e.Description(),
              QStringLiteral("データベース '%1' は他のプログラムが更新中です。しばらくしてからやり直してください。")
                  .arg(path));
    EXPECT_EQ(Bytes(path), before);
    {
        DatabaseTaskMark mark(other.Handle(), QStringLiteral("価格改訂"));
        const AppError task = Failure([&] { DatabaseFile::RestoreInto(copy, path, 0); });
        EXPECT_EQ(task.Description(),
                  QStringLiteral("データベース '%1' では保守作業「価格改訂」を実行中です。作業が終わってからやり直して"
                                 "ください。")
                      .arg(path));
    }
    EXPECT_EQ(Bytes(path), before);
    other.RollbackTrans();
    other.Close();

    DatabaseFile::RestoreInto(copy, path, 0);
    EXPECT_EQ(Count(path).section(u'|', 0, 0), QStringLiteral("10"));
}

// The check answers "" only for a sound database holding the tables and columns asked for, and
// names the first one missing.
TEST_F(DatabaseFileTest, CheckNamesWhatIsWrong)
{
    const QString notDb = Backup(QStringLiteral("notes.mdb"));
    WriteBytes(notDb, QByteArray(8192, 'x'));
    const QString damaged = Damaged();
    // A schema the engine cannot read: a table's statement cut short.
    const QString malformed = Backup(QStringLiteral("malformed.mdb"));
    DatabaseFile::BackupTo(path, malformed);
    {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(malformed).constData(), &h, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h,
                               "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE [顧客] ('"
                               " WHERE name = '顧客'",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close_v2(h);
    }
    const QString broken = QStringLiteral("データベース '%1' は壊れています。");
    const struct {
        QString file;
        DatabaseFile::Schema tables;
        const char *answer; // "" sound, else a part of the answer
    } cases[] = {
        {path, {}, ""},
        {path, {{QStringLiteral("顧客"), {}}}, ""},
        {path, {{QStringLiteral("顧客"), {QStringLiteral("id"), QStringLiteral("名前")}}}, ""},
        {path,
         {{QStringLiteral("顧客"), {}}, {QStringLiteral("システム設定"), {}}},
         "テーブル「システム設定」がありません。"},
        {path,
         {{QStringLiteral("顧客"), {QStringLiteral("ID"), QStringLiteral("電話")}}},
         "テーブル「顧客」に列「電話」がありません。"},
        {notDb, {}, "はデータベースではないか、壊れています。"},
        {damaged, {}, ""},
        {malformed, {}, ""},
        {dir.filePath(QStringLiteral("none.mdb")), {}, "見つかりません"},
    };
    for (const auto &c : cases) {
        for (auto level : {DatabaseFile::CheckLevel::Quick, DatabaseFile::CheckLevel::Integrity}) {
            const QString answer = DatabaseFile::Check(c.file, level, c.tables);
            if (c.file == damaged || c.file == malformed)
                EXPECT_EQ(answer, broken.arg(c.file)); // the engine's English only in no answer
            else if (*c.answer == 0)
                EXPECT_EQ(answer, QString()) << c.file.toStdString();
            else
                EXPECT_TRUE(answer.contains(QString::fromUtf8(c.answer)))
                    << c.file.toStdString() << ": " << answer.toStdString();
        }
    }
}

// A set whose journal still holds changes half made is said to be so, naming the journal, and is
// left as it is: reading it never takes the changes back.
TEST_F(DatabaseFileTest, CheckNamesAJournalLeftBesideTheFile)
{
    const QString copy = Backup(QStringLiteral("Kelmora20240501093015.mdb"));
    ASSERT_TRUE(CopyWithLeftJournal(path, copy));
    const QByteArray bytes = Bytes(copy);
    for (auto level : {DatabaseFile::CheckLevel::Quick, DatabaseFile::CheckLevel::Integrity})
        EXPECT_EQ(DatabaseFile::Check(copy, level),
                  QStringLiteral("データベース '%1' には書き込みの途中で終わった変更が残っています (作業用のファイル "
                                 "'%1-journal')。読み取り専用で開いているため、使用できません。")
                      .arg(copy));
    EXPECT_EQ(Bytes(copy), bytes);
    EXPECT_TRUE(QFile::exists(copy + QStringLiteral("-journal")));
}

// On a disk filled to the last byte, or to a few pages short of what the copy needs, a backup and
// a restore are refused in Japanese, naming the file and the full disk (the engine's words go to
// the detail, for the log): the backup leaves no file, the restore leaves the database as it was.
// A disk mounted read-only is said to be so.
TEST_F(DatabaseFileTest, FullOrReadOnlyDiskIsSaidInJapanese)
{
    QString skip;
    const auto disk = TestMount::SmallDisk(dir.filePath(QStringLiteral("disk")), 1024 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    const QString folder = disk->Path() + QStringLiteral("/bk");
    const QString data = disk->Path() + QStringLiteral("/data.mdb");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString full = QStringLiteral("ディスクの空き容量が足りません。");
    auto expectJapanese = [](const AppError &e, const std::string &what) {
        EXPECT_EQ(e.Number(), ERR_DB) << what;
        EXPECT_FALSE(e.Description().contains(QStringLiteral("full"))) << what << ": " << e.Description().toStdString();
        EXPECT_FALSE(e.Detail().isEmpty()) << what;
    };
    const qint64 size = QFileInfo(path).size();
    for (qint64 leave : {qint64(0), qint64(4096), qint64(16384), size / 2}) {
        const std::string what = "free " + std::to_string(leave);
        disk->Empty();
        ASSERT_TRUE(disk->FillLeaving(leave)) << what;
        const QString target = folder + QStringLiteral("/Kelmora20240501093015.mdb");
        const AppError backup = Failure([&] { DatabaseFile::BackupTo(path, target); });
        expectJapanese(backup, what);
        EXPECT_EQ(backup.Description(),
                  QStringLiteral("データベース '%1' を '%2' にコピーできません。データベース '%2' に書き込めません。")
                          .arg(path, target) +
                      full)
            << what;
        EXPECT_EQ(FilesIn(folder), QStringList()) << what;

        // The database of the disk, small, takes the larger copy back.
        disk->Empty();
        QFile::remove(data);
        Connection::CreateDatabase(data);
        {
            Connection c;
            c.Open(data);
            c.ExecuteScript(QStringLiteral("CREATE TABLE [顧客] ([ID] INTEGER PRIMARY KEY, [名前] TEXT);"
                                           "INSERT INTO [顧客] VALUES (1, '北村');"));
        }
        ASSERT_TRUE(disk->FillLeaving(leave)) << what;
        const QByteArray before = Bytes(data);
        const AppError restore = Failure([&] { DatabaseFile::RestoreInto(path, data); });
        expectJapanese(restore, what);
        EXPECT_TRUE(restore.Description().startsWith(
            QStringLiteral("データベース '%1' に '%2' を書き込めません。データベース '%1' ").arg(data, path)))
            << what << ": " << restore.Description().toStdString();
        EXPECT_TRUE(restore.Description().endsWith(full)) << what << ": " << restore.Description().toStdString();
        disk->Empty();
        EXPECT_EQ(Count(data), QStringLiteral("1|北村")) << what;
        EXPECT_EQ(Bytes(data), before) << what;
    }

    ASSERT_TRUE(disk->SetReadOnly(true));
    const AppError restore = Failure([&] { DatabaseFile::RestoreInto(path, data); });
    expectJapanese(restore, "read-only");
    EXPECT_EQ(restore.Description(),
              QStringLiteral("データベース '%1' に '%2' を書き込めません。データベース '%1' に書き込めません。"
                             "ファイルまたはフォルダが読み取り専用です。")
                  .arg(data, path));
    const AppError backup =
        Failure([&] { DatabaseFile::BackupTo(path, folder + QStringLiteral("/Kelmora20240501093015.mdb")); });
    EXPECT_TRUE(backup.Description().endsWith(QStringLiteral("読み取り専用の場所です。")))
        << backup.Description().toStdString();
    EXPECT_TRUE(disk->SetReadOnly(false));
}

// The tables and columns a script makes, as the program's own database script is read for what
// a database must hold.
TEST_F(DatabaseFileTest, SchemaOfAScript)
{
    const DatabaseFile::Schema schema = DatabaseFile::SchemaOfScript(
        QStringLiteral("CREATE TABLE [顧客] ([ID] INTEGER, [名前] TEXT(20));\nCREATE TABLE [採番] ([種別] TEXT, [値] "
                       "INTEGER);\nINSERT INTO [採番] VALUES ('顧客', 1);\nCREATE INDEX [ix] ON [顧客] ([名前]);"));
    ASSERT_EQ(schema.size(), 2);
    EXPECT_EQ(schema[0].Table, QStringLiteral("顧客"));
    EXPECT_EQ(schema[0].Columns, (QStringList{QStringLiteral("ID"), QStringLiteral("名前")}));
    EXPECT_EQ(schema[1].Columns, (QStringList{QStringLiteral("種別"), QStringLiteral("値")}));
    EXPECT_EQ(DatabaseFile::MissingFrom(schema, schema), QString());
    EXPECT_EQ(DatabaseFile::MissingFrom(schema, {schema[1]}), QStringLiteral("テーブル「顧客」がありません"));
    const AppError e = Failure([] { DatabaseFile::SchemaOfScript(QStringLiteral("CREATE TABLE x (;")); });
    EXPECT_EQ(e.Number(), ERR_DB);
}

} // namespace
