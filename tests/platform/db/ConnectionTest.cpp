// Opening files, statements, transactions, the catalogue and the table copies and rebuilds.
#include "DbFixture.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMount.h"
#include "platform/db/DatabaseTaskMark.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/Runtime.h"
#include "support/WatchedPipe.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <algorithm>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(ConnectionFile, MissingFileIsAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.mdb"));
    Connection db;
    const AppError e = Failure([&] { db.Open(missing); });
    EXPECT_EQ(e.Number(), ERR_DB);
    EXPECT_TRUE(e.Description().contains(missing));
    EXPECT_TRUE(e.Description().contains(QStringLiteral("見つかりません")));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(QFile::exists(missing)); // never created by opening
}

// A link under a new database's name, also one that leads to no file (which the engine would
// follow, making the file where it leads): no database is made, and the refusal names the link.
TEST(ConnectionFile, ANewDatabaseIsNeverMadeThroughALink)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.mdb"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.mdb"));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(path).constData()), 0);
    const AppError e = Failure([&] { Connection::CreateDatabase(path); });
    EXPECT_EQ(e.Number(), ERR_DB);
    EXPECT_EQ(
        e.Description(),
        QStringLiteral("'%1' はシンボリックリンクです。新しいデータベースはリンクの先には作成しません。").arg(path));
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
    EXPECT_TRUE(QFileInfo(path).isSymLink());

    // A link on the way to the folder is no link under the name: the database is made there.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    ASSERT_EQ(::symlink("real", QFile::encodeName(dir.filePath(QStringLiteral("linked"))).constData()), 0);
    Connection::CreateDatabase(dir.filePath(QStringLiteral("linked/new.mdb")));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("real/new.mdb"))).isFile());
    Connection db;
    db.Open(dir.filePath(QStringLiteral("linked/new.mdb")));
    db.Close();
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("new.mdb")});
}

// A new database the disk cannot take: the refusal names the file and says why in Japanese, and
// nothing is left on the disk, neither under the name nor beside it.
TEST(ConnectionFile, ANewDatabaseADiskCannotTakeLeavesNothing)
{
    QTemporaryDir dir;
    QString skip;
    const auto disk = TestMount::SmallDisk(dir.filePath(QStringLiteral("disk")), 1024 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    ASSERT_TRUE(disk->LeaveFree(0));
    const QString path = disk->Path() + QStringLiteral("/new.mdb");
    const AppError e = Failure([&] { Connection::CreateDatabase(path); });
    EXPECT_EQ(e.Number(), ERR_DB);
    EXPECT_EQ(e.Description(),
              QStringLiteral("ファイル '%1' を作成できません。ディスクの空き容量が足りません。").arg(path));
    EXPECT_EQ(QDir(disk->Path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral(".fill")});
}

TEST(ConnectionFile, CreateRefusesAnExistingFileAndOpenRefusesNonDatabases)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.mdb"));
    Connection::CreateDatabase(path);
    EXPECT_EQ(Failure([&] { Connection::CreateDatabase(path); }).Number(), ERR_DB);

    const QString text = dir.filePath(QStringLiteral("notes.mdb"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Connection db;
    const AppError e = Failure([&] { db.Open(text); });
    EXPECT_EQ(e.Number(), ERR_DB);
    EXPECT_TRUE(e.Description().contains(text));
    EXPECT_FALSE(db.IsOpen());

    db.Open(path);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.Path(), path);
    db.Close();
    db.Close(); // closing twice is no error
    EXPECT_FALSE(db.IsOpen());
}

// The database pages are read through a memory map only on a file system of this machine.
TEST(ConnectionFile, PagesAreMappedOnlyOnALocalFileSystem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("k.mdb"));
    Connection::CreateDatabase(path);
    EXPECT_TRUE(FileSystem::IsOnLocalFileSystem(path));
    EXPECT_FALSE(FileSystem::IsOnLocalFileSystem(dir.filePath(QStringLiteral("none/k.mdb"))));
    Connection db;
    db.Open(path);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("PRAGMA mmap_size")).Value(0), QStringLiteral("1073741824"));
}

// A database file in dir made by the script, closed again.
QString DatabaseWith(const QTemporaryDir &dir, const QString &script)
{
    const QString path = dir.filePath(QStringLiteral("k.mdb"));
    Connection::CreateDatabase(path);
    Connection fill;
    fill.Open(path);
    fill.ExecuteScript(script);
    return path;
}

// A long sorted read over a mapped file holds a few megabytes of its rows, whatever their number:
// the rest waits in sorted runs on the disk, merged back in order. A write transaction of tens
// of megabytes still keeps its pages to itself, so another connection reads meanwhile.
TEST(ConnectionFile, LongSortsHoldLittleAndLargeWritesLeaveTheFileReadable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 40,000 rows of a 1,000-character text in no order: 40 MB to sort; rows 2n-1 and 2n share
    // their text.
    const QString path = DatabaseWith(
        dir,
        QStringLiteral(
            "CREATE TABLE t (n INTEGER PRIMARY KEY, x TEXT);"
            "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 40000)"
            " INSERT INTO t SELECT n, printf('%08d', (n + 1) / 2 * 7919 % 20011) || printf('%.992c', 'x') FROM r;"));
    Connection db;
    db.Open(path);
    sqlite3_int64 before = 0, peak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &before, &peak, 1);
    RowReader rows = db.OpenRowReader(QStringLiteral("SELECT n, x FROM t ORDER BY x"));
    QString last;
    qint64 lastN = 0;
    int count = 0;
    bool ordered = true;
    while (rows.Next()) {
        const QString x = rows.Value(1);
        const qint64 n = rows.Value(0).toLongLong();
        // Equal texts keep the order they were read in.
        ordered = ordered && (CompareTextAsStored(last, x) < 0 || (last == x && n > lastN));
        last = x;
        lastN = n;
        ++count;
    }
    sqlite3_int64 now = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 0);
    EXPECT_EQ(count, 40000);
    EXPECT_TRUE(ordered);
    EXPECT_LT(peak - before, sqlite3_int64(16) << 20);

    // 20 MB written in one transaction, none of it in the file before the commit.
    Connection other;
    other.Open(path, 0);
    db.BeginTrans();
    db.Execute(QStringLiteral("UPDATE t SET x = upper(x) WHERE n <= 20000"));
    EXPECT_EQ(other.OpenRecordset(QStringLiteral("SELECT count(*) AS c FROM t WHERE x = upper(x)")).Value(0),
              QStringLiteral("0"));
    db.CommitTrans();
    EXPECT_EQ(other.OpenRecordset(QStringLiteral("SELECT count(*) AS c FROM t WHERE x = upper(x)")).Value(0),
              QStringLiteral("20000"));
}

// The database's memory map asks for huge pages (where the system offers them), so that a file
// read from the disk for the first time is mapped 2 MB at a time; what it reads is unchanged.
TEST(ConnectionFile, TheMemoryMapAsksForHugePages)
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly) || setting.readAll().contains("[never]"))
        GTEST_SKIP() << "no huge pages on this system";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file of several huge pages.
    const QString path = DatabaseWith(
        dir, QStringLiteral("CREATE TABLE t (n INTEGER, x BLOB);"
                            "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 3000)"
                            " INSERT INTO t SELECT n, zeroblob(4000) FROM r;"));
    ASSERT_GT(QFileInfo(path).size(), 8 << 20);
    Connection db;
    db.Open(path);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT count(*) AS c, sum(length(x)) AS b FROM t")).Value(1),
              QStringLiteral("12000000"));
    // The map's entries in the process's memory map list, each with its flags ("hg": huge pages
    // asked for).
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    ASSERT_TRUE(smaps.open(QIODevice::ReadOnly));
    const QByteArray file = QFileInfo(path).canonicalFilePath().toUtf8();
    bool inMap = false, mapped = false, advised = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // An entry starts with its address range ("7f...-7f... r--s ... path"), its figures
        // follow ("Rss: ...", "VmFlags: ...").
        const QByteArray first = line.left(line.indexOf(' '));
        if (first.contains('-') && !first.endsWith(':')) {
            inMap = line.endsWith(file);
            mapped = mapped || inMap;
            continue;
        }
        if (inMap && line.startsWith("VmFlags:") && line.contains(" hg"))
            advised = true;
    }
    EXPECT_TRUE(mapped);
    EXPECT_TRUE(advised);
}

// The bytes this thread has taken through read calls so far (-1 where the system does not say).
qint64 BytesReadByCalls()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Opening a database reads its pages through the memory map, the first ones too (the schema):
// a file the system has not cached yet then comes in under the map's huge-page advice, not as
// read calls fill the cache. Read calls take no more than the file's header.
TEST(ConnectionFile, OpeningReadsEveryPageThroughTheMap)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = DatabaseWith(dir, QStringLiteral("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (7);"));
    const qint64 before = BytesReadByCalls();
    if (before < 0)
        GTEST_SKIP() << "the system does not count read calls";
    Connection db;
    db.Open(path);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT n FROM t")).Value(0), QStringLiteral("7"));
    EXPECT_LT(BytesReadByCalls() - before, 4096); // less than a page of the file
}

TEST(ConnectionFile, RollbackJournalNotWal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.mdb"));
    Connection::CreateDatabase(path);
    Connection db;
    db.Open(path);
    EXPECT_EQ(DbTest::Rows(db.OpenRecordset(QStringLiteral("PRAGMA journal_mode"))), QStringLiteral("delete"));
}

// A journal put beside a database by another account (in a shared folder) naming one of the
// user's files as its super-journal: the engine removes the super-journal a journal names once it
// has rolled the journal back, wherever it lies. Only a super-journal under the engine's own name
// is opened: the user's file stays, and the database opens again after.
TEST(ConnectionFile, AJournalNamingAnotherFileAsItsSuperJournalRemovesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.mdb"));
    const QString victim = dir.filePath(QStringLiteral("notes.txt"));
    Connection::CreateDatabase(path);
    {
        Connection db;
        db.Open(path);
        db.Execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
        db.Execute(QStringLiteral("INSERT INTO t VALUES (7)"));
    }
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's notes");
    }
    // A hot journal of no page whose last record names the user's file.
    QFile db(path);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray head = db.read(100);
    const quint32 field = (quint32(quint8(head[16])) << 8) | quint8(head[17]);
    const quint32 pageSize = field == 1 ? 65536u : field;
    auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (24 - 8 * i)) & 0xff);
        return b;
    };
    const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QByteArray journal = magic + be32(0) + be32(0) + be32(quint32(db.size() / pageSize)) + be32(512) + be32(pageSize);
    journal.append(512 - journal.size(), '\0');
    const QByteArray super = QFile::encodeName(victim);
    quint32 sum = 0;
    for (const char ch : super)
        sum += quint32(qint32(ch));
    journal += be32(0x40000000u / pageSize + 1) + super + be32(quint32(super.size())) + be32(sum) + magic;
    db.close();
    {
        QFile f(path + QStringLiteral("-journal"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(journal);
    }
    try {
        Connection c;
        c.Open(path);
        c.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM t"));
    } catch (const AppError &) {
        // The opening may fail once, its journal taken back.
    }
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's notes"));
    Connection again;
    again.Open(path);
    EXPECT_EQ(DbTest::Rows(again.OpenRecordset(QStringLiteral("SELECT n FROM t"))), QStringLiteral("7"));
}

// The engine opens a database's journal itself, at the opening and before each later read: a
// named pipe at the journal's name is never opened (the engine would wait on it for ever), and a
// pipe or a folder there refuses the opening or the read, naming the journal and what stands
// there. Once a file stands there again, the database opens.
TEST(ConnectionFile, OnlyAFileAtTheJournalsNameIsOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.mdb"));
    const QString journal = path + QStringLiteral("-journal");
    Connection::CreateDatabase(path);
    {
        Connection db;
        db.Open(path);
        db.Execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
        db.Execute(QStringLiteral("INSERT INTO t VALUES (7)"));
    }
    const QString refused = QStringLiteral(
        "データベース '%1' を使用できません。ファイル '%2' を読み込めません。通常のファイルではなく%3です。");
    const auto opening = [&](bool readOnly) {
        return Failure([&] {
            Connection db;
            readOnly ? db.OpenReadOnly(path) : db.Open(path);
        });
    };
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "opened to read" : "opened to write");
        {
            WatchedPipe pipe(journal);
            ASSERT_TRUE(pipe.Made());
            const AppError e = opening(readOnly);
            EXPECT_EQ(e.Number(), ERR_DB);
            EXPECT_EQ(e.Description(), refused.arg(path, journal, QStringLiteral("名前付きパイプ")));
            EXPECT_FALSE(pipe.Release());
        }
        EXPECT_TRUE(QFile::remove(journal));
        ASSERT_TRUE(QDir().mkdir(journal));
        EXPECT_EQ(opening(readOnly).Description(), refused.arg(path, journal, QStringLiteral("フォルダ")));
        ASSERT_TRUE(QDir().rmdir(journal));
    }
    // At the write-ahead log's name, which the engine would take up.
    {
        WatchedPipe pipe(path + QStringLiteral("-wal"));
        ASSERT_TRUE(pipe.Made());
        EXPECT_EQ(opening(false).Description(),
                  refused.arg(path, path + QStringLiteral("-wal"), QStringLiteral("名前付きパイプ")));
        EXPECT_FALSE(pipe.Release());
    }
    EXPECT_TRUE(QFile::remove(path + QStringLiteral("-wal")));
    // Put there while the database is open: the next read is refused in place of waiting.
    Connection db;
    db.Open(path);
    {
        WatchedPipe pipe(journal);
        ASSERT_TRUE(pipe.Made());
        const AppError e = Failure([&] { db.OpenRecordset(QStringLiteral("SELECT n FROM t")); });
        EXPECT_EQ(e.Description(), refused.arg(path, journal, QStringLiteral("名前付きパイプ")));
        EXPECT_FALSE(pipe.Release());
    }
    EXPECT_TRUE(QFile::remove(journal));
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT n FROM t")).Value(0), QStringLiteral("7"));
}

// The journal is the engine's own file under its own name: a second hard link to another file
// there (whose first byte 0 makes it no journal to take back) or a symbolic link there is refused
// at the next save, naming the journal and what stands there, and the other file keeps every
// byte. Once the name is free again, the save goes through.
TEST(ConnectionFile, TheJournalsNameTakesNoLinkAndNoSecondName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.mdb"));
    const QString journal = path + QStringLiteral("-journal");
    const QString other = dir.filePath(QStringLiteral("other.bin"));
    Connection::CreateDatabase(path);
    Connection db;
    db.Open(path);
    db.Execute(QStringLiteral("CREATE TABLE t (n INTEGER)"));
    const QByteArray bytes(3088, '\0');
    const auto plant = [&](bool hard) {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_EQ(hard ? ::link(QFile::encodeName(other).constData(), QFile::encodeName(journal).constData())
                       : ::symlink(QFile::encodeName(other).constData(), QFile::encodeName(journal).constData()),
                  0);
    };
    const QString prefix = QStringLiteral("データベース '%1' を使用できません。ファイル '%2' は、").arg(path, journal);
    const struct {
        bool hard;
        QString said;
    } cases[] = {
        {true,
         prefix + QStringLiteral("ほかの名前 (ハードリンク) も持つファイルです。データベースの作業用のファイルには"
                                 "使用しません。その名前のファイルを削除してから、もう一度操作してください。")},
        {false, prefix + QStringLiteral("'%1' を指すシンボリックリンクです。データベースの作業用のファイルの名前にある"
                                        "リンクはたどりません。リンクを削除してから、もう一度操作してください。")
                             .arg(other)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hard ? "a second hard link" : "a symbolic link");
        plant(c.hard);
        const AppError e = Failure([&] { db.Execute(QStringLiteral("INSERT INTO t VALUES (1)")); });
        EXPECT_EQ(e.Number(), ERR_DB);
        EXPECT_EQ(e.Description(), c.said);
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        f.close();
        EXPECT_TRUE(QFile::remove(journal));
        EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO t VALUES (2)")), 1);
    }
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM t")).Value(0), QStringLiteral("2"));
}

// A database file in a folder of its own, for making the one or the other read-only.
class DatabaseFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        Connection::CreateDatabase(path);
    }
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    const QString path = folder + QStringLiteral("/a.mdb");
};

// A file or folder the program could not write is reported when it opens the database, not at
// the first save.
TEST_F(DatabaseFolderTest, ReadOnlyFileOrFolderIsRefusedAtOpen)
{
    {
        ReadOnlyPath readOnly(path);
        if (!readOnly.Holds())
            GTEST_SKIP() << "cannot make a file read-only here";
        Connection db;
        const AppError e = Failure([&] { db.Open(path); });
        EXPECT_EQ(e.Description(),
                  QStringLiteral("データベース '%1' は読み取り専用です。書き込みが許可されていません。").arg(path));
        EXPECT_FALSE(db.IsOpen());
    }
    {
        ReadOnlyPath readOnly(folder);
        ASSERT_TRUE(readOnly.Holds());
        Connection db;
        const AppError e = Failure([&] { db.Open(path); });
        EXPECT_TRUE(e.Description().startsWith(
            QStringLiteral("データベースのフォルダ '%1' にファイルを作成できません。アクセスが許可されていません。")
                .arg(folder)))
            << e.Description().toStdString();
    }
    Connection db;
    db.Open(path);
    EXPECT_TRUE(db.IsOpen());
}

// A write the file system refuses while the program runs reads in Japanese and names the file.
TEST_F(DatabaseFolderTest, WriteRefusedByTheFileSystemNamesTheFile)
{
    Connection db;
    db.Open(path);
    db.Execute(QStringLiteral("CREATE TABLE [t] ([a] LONG)"));
    ReadOnlyPath readOnly(folder); // the journal can no longer be made beside the file
    ASSERT_TRUE(readOnly.Holds());
    const AppError e = Failure([&] { db.Execute(QStringLiteral("INSERT INTO [t] VALUES (1)")); });
    EXPECT_EQ(e.Number(), ERR_DB);
    EXPECT_EQ(e.Description(),
              QStringLiteral("データベース '%1' に書き込めません。そのフォルダが読み取り専用で、作業用のファイル "
                             "(ジャーナル) を作成できません。")
                  .arg(QFileInfo(path).canonicalFilePath()));
    EXPECT_EQ(db.LastErrorCode(), SQLITE_READONLY_DIRECTORY);
}

// A read-only connection reads the file as it is and can change nothing in it; it refuses
// missing files and non-databases as Open does.
TEST(ConnectionFile, ReadOnlyReadsButNeverWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("src.mdb"));
    Connection::CreateDatabase(path);
    {
        Connection w;
        w.Open(path);
        w.Execute(QStringLiteral("CREATE TABLE [t] ([a] TEXT(5))"));
        w.Execute(QStringLiteral("INSERT INTO [t] VALUES ('x')"));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    Connection db;
    db.OpenReadOnly(path);
    EXPECT_EQ(DbTest::Rows(db.OpenRecordset(QStringLiteral("SELECT [a] FROM [t]"))), QStringLiteral("x"));
    EXPECT_EQ(db.Columns(QStringLiteral("t")).size(), 1);
    EXPECT_EQ(Failure([&] { db.Execute(QStringLiteral("INSERT INTO [t] VALUES ('y')")); }).Number(), ERR_DB);
    EXPECT_EQ(Failure([&] { db.Execute(QStringLiteral("DROP TABLE [t]")); }).Number(), ERR_DB);
    db.Close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    EXPECT_EQ(Failure([&] { db.OpenReadOnly(dir.filePath(QStringLiteral("none.mdb"))); }).Number(), ERR_DB);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.mdb"))));
    const QString text = dir.filePath(QStringLiteral("notes.mdb"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(QByteArray(4096, 'x'));
    t.close();
    EXPECT_EQ(Failure([&] { db.OpenReadOnly(text); }).Number(), ERR_DB);
    EXPECT_FALSE(db.IsOpen());
}

using ConnectionTest = DbTest;

TEST_F(ConnectionTest, ExecuteAnswersRowsAffected)
{
    EXPECT_EQ(db.Execute(QStringLiteral("CREATE TABLE [t] ([ID] COUNTER, [a] TEXT(10))")), 0);
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO [t] ([a]) VALUES ('x')")), 1);
    EXPECT_EQ(db.LastInsertId(), 1);
    db.Execute(QStringLiteral("INSERT INTO [t] ([a]) VALUES ('y')"));
    EXPECT_EQ(db.LastInsertId(), 2);
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE [t] SET [a] = 'z'")), 2);
    EXPECT_EQ(db.Execute(QStringLiteral("UPDATE [t] SET [a] = 'z' WHERE [ID] = 99")), 0);
    EXPECT_EQ(db.Execute(QStringLiteral("CREATE INDEX IDX_A ON t (a)")), 0);
    EXPECT_EQ(db.Execute(QStringLiteral("DELETE * FROM [t]")), 2);
}

// A stored text whose bytes are no UTF-8 (an older program's surrogate halves ED B0 80, a stray FF,
// a cut sequence) reads with each such byte as a character of its own, and a statement built from
// what was read writes back the same bytes, by every way a text reaches the file (a statement's
// literal, a Jet function's result, rows inserted): never U+FFFD in their place.
TEST_F(ConnectionTest, TextsThatAreNoUtf8AreWrittenBackAsRead)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([ID] INTEGER, [a] TEXT(100), [b] TEXT(100))"));
    const QByteArray cases[] = {
        QByteArray("\xE5\x8C\x97\xED\xB0\x80\xE6\x9D\x91"), // 北, a surrogate half, 村
        QByteArray("abc\xFF"),
        QByteArray("\xFF\xFE"),
        QByteArray("\xE5\x8C"),
        QByteArray("\xC0\xAF"),
        QByteArray("\xF0\x9F\x98\x80\x80x"),
        QByteArray("\xF4\x90\x80\x80"),
        QByteArray("正常"),
    };
    const auto stored = [&](int id, const char *col) {
        sqlite3 *h = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        const QByteArray sql =
            QStringLiteral("SELECT %1 FROM t WHERE ID = %2").arg(QLatin1String(col)).arg(id).toUtf8();
        sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr);
        QByteArray bytes;
        if (sqlite3_step(s) == SQLITE_ROW)
            bytes = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(h);
        return bytes;
    };
    int id = 0;
    for (const QByteArray &bytes : cases) {
        ++id;
        SCOPED_TRACE(bytes.toHex().toStdString());
        db.InsertRows(QStringLiteral("t"), {QStringLiteral("ID"), QStringLiteral("a")},
                      {{QString::number(id), FromStoredUtf8(bytes.constData(), bytes.size())}});
        ASSERT_EQ(stored(id, "a"), bytes);
        const QString read =
            db.OpenRecordset(QStringLiteral("SELECT [a] FROM [t] WHERE [ID] = %1").arg(id)).Fields(0).Value();
        EXPECT_FALSE(read.contains(QChar(0xFFFD)));
        EXPECT_EQ(ToStoredUtf8(read), bytes);
        db.Execute(QStringLiteral("UPDATE [t] SET [a] = 'x', [b] = '%1' WHERE [ID] = %2").arg(read).arg(id));
        db.Execute(QStringLiteral("UPDATE [t] SET [a] = [b] & '' WHERE [ID] = %1").arg(id));
        EXPECT_EQ(stored(id, "b"), bytes);
        EXPECT_EQ(stored(id, "a"), bytes);
    }
}

// A LIKE search for a text read with a byte that is no UTF-8 (a lead byte cut from its sequence)
// finds that text, and the escapes that follow the byte keep their meaning: the byte is never read
// as the start of a character that swallows the escape's bracket.
TEST_F(ConnectionTest, LikeSearchOfATextWithStrayBytesKeepsItsEscapes)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([ID] INTEGER, [a] TEXT(100))"));
    const QByteArray rows[] = {QByteArray("\xC3%x"), QByteArray("\xC3[zz]y"), QByteArray("\xE3\x81_q")};
    int id = 0;
    for (const QByteArray &bytes : rows) {
        ++id;
        db.InsertRows(QStringLiteral("t"), {QStringLiteral("ID"), QStringLiteral("a")},
                      {{QString::number(id), FromStoredUtf8(bytes.constData(), bytes.size())}});
    }
    const auto found = [&](const QString &escapedPrefix) {
        Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT [ID] FROM [t] WHERE [a] LIKE '%1%' ORDER BY [ID]").arg(escapedPrefix));
        QStringList ids;
        for (; !rs.Eof(); rs.MoveNext())
            ids << rs.Fields(0).Value();
        return ids.join(QLatin1Char(';'));
    };
    // The prefixes as the escaping routine writes them for a LIKE: [%], [[], [_].
    EXPECT_EQ(found(QChar(0xDCC3) + QStringLiteral("[%]")), QStringLiteral("1"));
    EXPECT_EQ(found(QChar(0xDCC3) + QStringLiteral("[[]")), QStringLiteral("2"));
    EXPECT_EQ(found(QString(QChar(0xDCE3)) + QChar(0xDC81) + QStringLiteral("[_]")), QStringLiteral("3"));
    EXPECT_EQ(found(QString(QChar(0xDCE3)) + QChar(0xDC81) + QStringLiteral("[%]")), QString());
}

TEST_F(ConnectionTest, UnknownBracketedColumnIsAnErrorNotAText)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([k] LONG PRIMARY KEY, [a] TEXT(10))"));
    db.Execute(QStringLiteral("INSERT INTO [t] ([k], [a]) VALUES (1, 'x')"));
    EXPECT_EQ(Failure([&] { db.OpenRecordset(QStringLiteral("SELECT * FROM [t] WHERE [無い列] = 1")); }).Number(),
              ERR_DB);
    EXPECT_EQ(Failure([&] { db.Execute(QStringLiteral("UPDATE [t] SET [a] = 'y' WHERE [無い列] = 1")); }).Number(),
              ERR_DB);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT * FROM [t] WHERE [a] = 'x'")).RecordCount(), 1);
}

TEST_F(ConnectionTest, DatabaseErrorsCarrySqliteTextWithoutTheStatement)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([k] LONG PRIMARY KEY, [secret] TEXT(10))"));
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (1, 'a')"));
    const AppError dup = Failure([&] { db.Execute(QStringLiteral("INSERT INTO [t] VALUES (1, 'password123')")); });
    EXPECT_EQ(dup.Number(), ERR_DB);
    EXPECT_EQ(dup.Detail(), QStringLiteral("UNIQUE constraint failed: t.k"));
    EXPECT_FALSE(dup.Description().contains(QStringLiteral("password123")));
    EXPECT_FALSE(dup.Detail().contains(QStringLiteral("password123")));
    EXPECT_EQ(db.LastErrorCode(), SQLITE_CONSTRAINT_PRIMARYKEY);

    const AppError missing = Failure([&] { db.OpenRecordset(QStringLiteral("SELECT * FROM [なし]")); });
    EXPECT_EQ(missing.Description(), QStringLiteral("no such table: なし"));
    EXPECT_EQ(missing.Detail(), QString());
    // The failed statement leaves the cached statement usable.
    EXPECT_EQ(db.Execute(QStringLiteral("INSERT INTO [t] VALUES (2, 'b')")), 1);
}

// A statement that breaks a rule of a table is described in Japanese, naming the table and the
// columns the engine names (never the values); the engine's own text stays in the detail, for
// the log. A trigger's refusal keeps its own words. So it is for a statement run alone, a query that writes, a script, and the copy of
// rows from another file.
TEST_F(ConnectionTest, BrokenTableRulesAreDescribedInJapanese)
{
    db.ExecuteScript(QStringLiteral(
        "CREATE TABLE [親] ([k] INTEGER PRIMARY KEY);"
        "CREATE TABLE [顧客カルテ] ([顧客ID] TEXT NOT NULL, [顧客枝番] SMALLINT NOT NULL, [カルテNo] INTEGER NOT NULL,"
        " [病名] TEXT, [数] INTEGER CONSTRAINT [数は正] CHECK ([数] > 0), [番号] TEXT UNIQUE, [親k] INTEGER"
        " REFERENCES [親] ([k]), PRIMARY KEY ([顧客ID], [顧客枝番], [カルテNo]));"
        "INSERT INTO [顧客カルテ] ([顧客ID], [顧客枝番], [カルテNo], [番号]) VALUES ('7', 2, 1, 'A');"
        "CREATE TRIGGER [止め] BEFORE UPDATE OF [病名] ON [顧客カルテ] BEGIN SELECT RAISE(ABORT, '病名は書けません'); "
        "END;"
        "PRAGMA foreign_keys = ON;"));
    struct Case {
        const char *sql;
        const char *description;
        const char *detail;
    } cases[] = {
        {"INSERT INTO [顧客カルテ] ([顧客ID], [顧客枝番], [カルテNo]) VALUES ('7', 2, 1)",
         "「顧客カルテ」に 顧客ID・顧客枝番・カルテNo が同じデータが既に登録されているため、保存できません。",
         "UNIQUE constraint failed: 顧客カルテ.顧客ID, 顧客カルテ.顧客枝番, 顧客カルテ.カルテNo"},
        {"INSERT INTO [顧客カルテ] ([顧客ID], [顧客枝番], [カルテNo], [番号]) VALUES ('7', 2, 2, 'A')",
         "「顧客カルテ」に 番号 が同じデータが既に登録されているため、保存できません。",
         "UNIQUE constraint failed: 顧客カルテ.番号"},
        {"UPDATE [顧客カルテ] SET [顧客ID] = NULL", "「顧客カルテ」の 顧客ID が空のため、保存できません。",
         "NOT NULL constraint failed: 顧客カルテ.顧客ID"},
        {"UPDATE [顧客カルテ] SET [数] = 0", "値が条件「数は正」に合わないため、保存できません。",
         "CHECK constraint failed: 数は正"},
        {"UPDATE [顧客カルテ] SET [親k] = 5", "関連するデータと合わないため、保存できません。",
         "FOREIGN KEY constraint failed"},
        // A trigger's refusal is its author's text.
        {"UPDATE [顧客カルテ] SET [病名] = 'x'", "病名は書けません", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromUtf8(c.sql);
        for (const auto &run : std::initializer_list<std::function<void()>>{
                 [&] { db.Execute(sql); }, [&] { db.OpenRecordset(sql); }, [&] { db.ExecuteScript(sql); }}) {
            const AppError e = Failure(run);
            EXPECT_EQ(e.Number(), ERR_DB);
            EXPECT_EQ(e.Description(), QString::fromUtf8(c.description));
            EXPECT_EQ(e.Detail(), QString::fromUtf8(c.detail));
        }
    }
    // Rows copied from another file that take a key already there.
    Connection other;
    const QString otherPath = dir.filePath(QStringLiteral("other.mdb"));
    Connection::CreateDatabase(otherPath);
    other.Open(otherPath);
    other.ExecuteScript(QStringLiteral("CREATE TABLE [src] ([顧客ID] TEXT, [顧客枝番] INTEGER, [カルテNo] INTEGER);"
                                       "INSERT INTO [src] VALUES ('7', 2, 1);"));
    const AppError copy =
        Failure([&] { db.InsertFrom(other, QStringLiteral("SELECT * FROM [src]"), QStringLiteral("顧客カルテ")); });
    EXPECT_EQ(copy.Description(),
              QStringLiteral("「顧客カルテ」に 顧客ID・顧客枝番・カルテNo が同じデータが既に登録されているため、"
                             "保存できません。"));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM [顧客カルテ]")), QStringLiteral("1"));

    // An error raised again while this one is handled keeps the engine's text.
    try {
        db.Execute(QString::fromUtf8(cases[0].sql));
    } catch (const AppError &) {
        const AppError again = Failure([] { AppError::RaiseApp(QStringLiteral("保存できません。")); });
        EXPECT_EQ(again.Detail(), QString::fromUtf8(cases[0].detail));
    }
    EXPECT_EQ(Failure([] { AppError::RaiseApp(QStringLiteral("x")); }).Detail(), QString());
}

TEST_F(ConnectionTest, OnlyOneStatementRunsPerCall)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([a] TEXT(10))"));
    // Text after the first statement is refused, never run.
    const AppError e = Failure([&] { db.Execute(QStringLiteral("INSERT INTO [t] VALUES ('x'); DROP TABLE [t]")); });
    EXPECT_EQ(e.Number(), ERR_DB);
    EXPECT_TRUE(db.TableExists(QStringLiteral("t")));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM [t]")), QStringLiteral("0"));
    // An injected quote stays inside the literal once escaped by doubling.
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES ('x''); DROP TABLE [t]; --')"));
    EXPECT_EQ(Query(QStringLiteral("SELECT [a] FROM [t]")), QStringLiteral("x'); DROP TABLE [t]; --"));
}

TEST_F(ConnectionTest, NestedTransactionsAreSavepoints)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([a] LONG)"));
    EXPECT_EQ(db.BeginTrans(), 1);
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (1)"));
    EXPECT_EQ(db.BeginTrans(), 2);
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (2)"));
    db.RollbackTrans(); // only the inner insert goes
    EXPECT_EQ(db.TransLevel(), 1);
    EXPECT_EQ(db.BeginTrans(), 2);
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (3)"));
    db.CommitTrans(); // kept inside the outer one
    EXPECT_EQ(Query(QStringLiteral("SELECT [a] FROM [t] ORDER BY [a]")), QStringLiteral("1;3"));
    db.RollbackTrans(); // the outer rollback takes everything
    EXPECT_EQ(db.TransLevel(), 0);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM [t]")), QStringLiteral("0"));

    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (4)"));
    db.CommitTrans();
    EXPECT_EQ(Query(QStringLiteral("SELECT [a] FROM [t]")), QStringLiteral("4"));

    EXPECT_EQ(Failure([&] { db.CommitTrans(); }).Number(), ERR_DB);
    EXPECT_EQ(Failure([&] { db.RollbackTrans(); }).Number(), ERR_DB);
}

TEST_F(ConnectionTest, CommittedWorkIsSeenByAnotherConnectionAndLocksTimeOut)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([a] LONG)"));
    Connection other;
    other.Open(path, 1);
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (1)"));
    EXPECT_EQ(DbTest::Rows(other.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [t]"))), QStringLiteral("0"));
    // A second writer waits for the busy time-out, then fails; nothing of it is kept.
    const AppError busy = Failure([&] { other.BeginTrans(); });
    EXPECT_EQ(busy.Number(), ERR_DB);
    EXPECT_EQ(other.TransLevel(), 0);
    db.CommitTrans();
    EXPECT_EQ(DbTest::Rows(other.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [t]"))), QStringLiteral("1"));
}

// A task that holds the file on purpose (a price revision) names itself in the others' refusal
// while its mark lives; a mark file that no live task holds (left by one that died) names nothing.
TEST_F(ConnectionTest, BusyRefusalNamesTheTaskHoldingTheFile)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([a] LONG)"));
    Connection other;
    other.Open(path, 0);
    const auto refusal = [&] {
        db.BeginTrans();
        db.Execute(QStringLiteral("INSERT INTO [t] VALUES (1)"));
        const AppError e = Failure([&] { other.Execute(QStringLiteral("INSERT INTO [t] VALUES (2)")); });
        db.RollbackTrans();
        EXPECT_EQ(e.Number(), ERR_DB);
        return e.Description();
    };
    const QString file = QString::fromUtf8(sqlite3_db_filename(db.Handle(), "main"));
    const QString markFile = DatabaseTaskMark::MarkFile(file);
    {
        DatabaseTaskMark mark(db.Handle(), QStringLiteral("価格改訂"));
        EXPECT_TRUE(QFileInfo::exists(markFile));
        const QString named = refusal();
        EXPECT_TRUE(named.endsWith(
            QStringLiteral("' では保守作業「価格改訂」を実行中です。作業が終わってからやり直してください。")))
            << named.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(markFile));
    const QString generic = QStringLiteral("' は他のプログラムが更新中です。しばらくしてからやり直してください。");
    EXPECT_TRUE(refusal().endsWith(generic));

    QFile stale(markFile);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QStringLiteral("価格改訂").toUtf8());
    stale.close();
    EXPECT_TRUE(refusal().endsWith(generic));
    EXPECT_EQ(DatabaseTaskMark::Holder(file), QString());
}

// The mark's name holding what no task made: a symbolic or a hard link to the database or to
// another file, or a named pipe. The task is refused naming the mark's file, neither file loses
// a byte, and a refusal of the others meeting the lock neither waits on the pipe nor reads
// through a link.
TEST_F(ConnectionTest, TaskMarkIsWrittenOnlyAsAPlainFileOfItsOwn)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([a] LONG)"));
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (1)"));
    Connection other;
    other.Open(path, 0);
    const QString file = QString::fromUtf8(sqlite3_db_filename(db.Handle(), "main"));
    const QString markFile = DatabaseTaskMark::MarkFile(file);
    const QString notes = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the workshop's own notes\n");
    }
    const auto bytes = [](const QString &p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray ni = QFile::encodeName(markFile);
    const struct {
        const char *what;
        std::function<int()> make;
    } cases[] = {
        {"a symbolic link to the database",
         [&] { return ::symlink(QFile::encodeName(file).constData(), ni.constData()); }},
        {"a hard link to the database", [&] { return ::link(QFile::encodeName(file).constData(), ni.constData()); }},
        {"a symbolic link to another file",
         [&] { return ::symlink(QFile::encodeName(notes).constData(), ni.constData()); }},
        {"a hard link to another file", [&] { return ::link(QFile::encodeName(notes).constData(), ni.constData()); }},
        {"a named pipe", [&] { return ::mkfifo(ni.constData(), 0600); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.make(), 0);
        const QByteArray database = bytes(file);
        const QByteArray noted = bytes(notes);
        const AppError e = Failure([&] { DatabaseTaskMark mark(db.Handle(), QStringLiteral("価格改訂")); });
        EXPECT_EQ(e.Number(), ERR_DB);
        EXPECT_TRUE(e.Description().contains(markFile)) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains(QStringLiteral("通常のファイルではありません")))
            << e.Description().toStdString();
        EXPECT_EQ(bytes(file), database);
        EXPECT_EQ(bytes(notes), noted);
        EXPECT_EQ(DatabaseTaskMark::Holder(file), QString());
        db.BeginTrans();
        db.Execute(QStringLiteral("INSERT INTO [t] VALUES (2)"));
        const AppError busy = Failure([&] { other.Execute(QStringLiteral("INSERT INTO [t] VALUES (3)")); });
        db.RollbackTrans();
        EXPECT_TRUE(busy.Description().endsWith(
            QStringLiteral("' は他のプログラムが更新中です。しばらくしてからやり直してください。")))
            << busy.Description().toStdString();
        ASSERT_EQ(::unlink(ni.constData()), 0);
    }
    EXPECT_EQ(DbTest::Rows(db.OpenRecordset(QStringLiteral("SELECT [a] FROM [t]"))), QStringLiteral("1"));
}

// SQLite would stop reading a statement at a NUL: the statement is refused whole instead, so a
// half-read text never runs (a save with a cut literal, a list filter that keeps old rows).
TEST_F(ConnectionTest, StatementWithNulIsRefusedWhole)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([a] TEXT(10))"));
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES ('a')"));
    const QString nul(QChar(0));
    const QString expected =
        QStringLiteral("SQL ステートメントに使用できない制御文字 NUL (文字コード 0) が含まれています。"
                       "入力した値に制御文字が含まれていないか確かめてください。");
    const std::function<void()> calls[] = {
        [&] { db.Execute(QStringLiteral("INSERT INTO [t] VALUES ('a") + nul + QStringLiteral("b')")); },
        [&] { db.OpenRecordset(QStringLiteral("SELECT * FROM [t] WHERE [a] = 'a") + nul + QStringLiteral("x'")); },
        [&] { db.ExecuteScript(QStringLiteral("DELETE FROM t") + nul + QStringLiteral(" WHERE 0;")); },
        [&] { db.Translate(QStringLiteral("SELECT '") + nul + QStringLiteral("'")); },
    };
    for (const auto &call : calls) {
        const AppError e = Failure(call);
        EXPECT_EQ(e.Number(), ERR_DB);
        EXPECT_EQ(e.Description(), expected);
    }
    EXPECT_EQ(Query(QStringLiteral("SELECT [a] FROM [t]")), QStringLiteral("a"));
}

// The busy wait's clock, moved by the test: each reading the waiting thread makes waits until the
// test lets it through at the time the test chose. While the waiter stands in its reading it
// holds no lock, so the other writer commits and locks again just then: the waiter sees exactly
// the commits and the time the test decides, whatever the machine's load.
class SteppedClock {
public:
    using Time = std::chrono::steady_clock::time_point;
    explicit SteppedClock(std::thread::id waiter) : m_waiter(waiter) {}

    Time Read()
    {
        std::unique_lock<std::mutex> l(m_mutex);
        if (m_open)
            return std::chrono::steady_clock::now(); // far beyond any stepped time: the wait ends
        if (std::this_thread::get_id() != m_waiter)
            return m_now;
        ++m_readings;
        m_changed.notify_all();
        m_changed.wait(l, [&] { return m_released > 0 || m_open; });
        if (m_released > 0)
            --m_released;
        return m_now;
    }
    // Waits until the waiter stands in its first reading.
    void AwaitFirstReading()
    {
        std::unique_lock<std::mutex> l(m_mutex);
        m_changed.wait(l, [&] { return m_readings > 0 || m_ended; });
    }
    // Lets the reading through after the time has moved on, and waits for the waiter's next
    // reading (it is waiting still) or its end (it took the lock or gave up).
    void Release(std::chrono::milliseconds advance)
    {
        std::unique_lock<std::mutex> l(m_mutex);
        m_now += advance;
        ++m_released;
        const int seen = m_readings;
        m_changed.notify_all();
        m_changed.wait(l, [&] { return m_readings > seen || m_ended; });
    }
    bool Ended()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_ended;
    }
    void End()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    // No reading waits any more (a failed expectation must not leave the waiter hanging).
    void Open()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread::id m_waiter;
    Time m_now{};
    int m_readings = 0;
    int m_released = 0;
    bool m_ended = false;
    bool m_open = false;
};

// One waiter with a time-out of 1 s asking for the write lock that db holds, on a thread of its
// own, with the busy wait reading a stepped clock. Finish answers the waiter's failure ("" when
// it got the lock).
class SteppedWaiter {
public:
    explicit SteppedWaiter(const QString &path)
    {
        m_conn.Open(path, 1);
        std::promise<void> go;
        auto started = go.get_future();
        m_thread = std::thread([this, started = std::move(started)]() mutable {
            started.wait();
            try {
                m_conn.BeginTrans();
            } catch (const AppError &e) {
                m_failure = e.Description();
            }
            m_clock->End();
        });
        m_clock = std::make_unique<SteppedClock>(m_thread.get_id());
        Connection::SetBusyClock([clock = m_clock.get()] { return clock->Read(); });
        go.set_value();
        m_clock->AwaitFirstReading();
    }
    ~SteppedWaiter() { Finish(); }
    SteppedClock &Clock() { return *m_clock; }
    Connection &Conn() { return m_conn; }
    QString Finish()
    {
        if (m_thread.joinable()) {
            m_clock->Open();
            m_thread.join();
            Connection::SetBusyClock({});
        }
        return m_failure;
    }

private:
    Connection m_conn;
    std::unique_ptr<SteppedClock> m_clock;
    std::thread m_thread;
    QString m_failure;
};

// A waiter keeps its place while the other writer keeps committing, however long that takes in
// all; only a lock held without progress for the whole time-out ends the wait.
TEST_F(ConnectionTest, WaiterOutlastsTheTimeOutWhileOthersCommit)
{
    using std::chrono::milliseconds;
    db.Execute(QStringLiteral("CREATE TABLE [t] ([a] LONG)"));
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (0)"));
    {
        SteppedWaiter waiter(path);
        waiter.Clock().Release(milliseconds(0)); // the first try: the time-out counts from here
        // Four commits 900 ms apart (3.6 s in all against a time-out of 1 s): each one, seen by
        // the waiter, starts its time-out again.
        for (int i = 1; i <= 4; ++i) {
            db.CommitTrans();
            db.BeginTrans();
            db.Execute(QStringLiteral("INSERT INTO [t] VALUES (%1)").arg(i));
            waiter.Clock().Release(milliseconds(900));
            EXPECT_FALSE(waiter.Clock().Ended()) << "commit " << i;
        }
        waiter.Clock().Release(milliseconds(999)); // no progress, but not for the whole time-out
        EXPECT_FALSE(waiter.Clock().Ended());
        db.CommitTrans();
        waiter.Clock().Release(milliseconds(0)); // the lock is free: the waiter takes it
        EXPECT_TRUE(waiter.Clock().Ended());
        EXPECT_EQ(waiter.Finish(), QString());
        EXPECT_EQ(waiter.Conn().TransLevel(), 1);
        waiter.Conn().Execute(QStringLiteral("INSERT INTO [t] VALUES (5)"));
        waiter.Conn().CommitTrans();
    }
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM [t]")), QStringLiteral("6"));

    // A lock held without progress for the whole time-out ends the wait, and not a moment before.
    db.BeginTrans();
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES (6)"));
    {
        SteppedWaiter waiter(path);
        waiter.Clock().Release(milliseconds(0));
        waiter.Clock().Release(milliseconds(999));
        EXPECT_FALSE(waiter.Clock().Ended());
        waiter.Clock().Release(milliseconds(1));
        EXPECT_TRUE(waiter.Clock().Ended());
        EXPECT_FALSE(waiter.Finish().isEmpty());
        EXPECT_EQ(waiter.Conn().TransLevel(), 0);
    }
    db.CommitTrans();
}

TEST_F(ConnectionTest, CatalogueGivesAdoTypesAndSizes)
{
    db.Execute(QStringLiteral(
        "CREATE TABLE [全型] ([ID] COUNTER, [名称] TEXT(40) NOT NULL, [コード] VARCHAR(8), [数] LONG, [小] SMALLINT,"
        " [実数] DOUBLE, [金額] CURRENCY, [日付] DATETIME, [備考] MEMO, [可否] YESNO, [旗] BIT, [整数] INTEGER)"));
    struct Expect {
        const char *name;
        int type, size;
    } expect[] = {
        {"ID", adInteger, 4},    {"名称", adVarWChar, 40}, {"コード", adVarWChar, 8},
        {"数", adInteger, 4},    {"小", adSmallInt, 2},    {"実数", adDouble, 8},
        {"金額", adCurrency, 8}, {"日付", adDate, 8},      {"備考", adLongVarWChar, 536870910},
        {"可否", adBoolean, 2},  {"旗", adBoolean, 2},     {"整数", adInteger, 4},
    };
    const QList<ColumnInfo> cols = db.Columns(QStringLiteral("全型"));
    ASSERT_EQ(cols.size(), int(std::size(expect)));
    for (int i = 0; i < cols.size(); ++i) {
        SCOPED_TRACE(expect[i].name);
        EXPECT_EQ(cols[i].Name, QString::fromUtf8(expect[i].name));
        EXPECT_EQ(cols[i].Type, expect[i].type);
        EXPECT_EQ(cols[i].DefinedSize, expect[i].size);
    }
    EXPECT_TRUE(cols[0].AutoIncrement);
    EXPECT_FALSE(cols[11].AutoIncrement);
    EXPECT_TRUE(cols[1].NotNull);
    EXPECT_TRUE(db.TableExists(QStringLiteral("全型")));
    EXPECT_FALSE(db.TableExists(QStringLiteral("なし")));
    EXPECT_TRUE(db.Columns(QStringLiteral("なし")).isEmpty());
    EXPECT_EQ(db.Tables(), QStringList{QStringLiteral("全型")}); // SQLite's own tables are not listed

    // Text columns keep codes as written; number columns hold numbers.
    db.Execute(QStringLiteral(
        "INSERT INTO [全型] ([名称], [コード], [備考], [数], [金額]) VALUES ('a', '0012', '007', '0012', '1500.50')"));
    EXPECT_EQ(Query(QStringLiteral("SELECT [コード], [備考], [数], [金額] FROM [全型]")),
              QStringLiteral("0012|007|12|1500.5"));
}

TEST_F(ConnectionTest, RecordsetFieldsTakeTypesFromDeclaredColumns)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([n] TEXT(12), [d] DATETIME, [c] CURRENCY)"));
    db.Execute(QStringLiteral("INSERT INTO [t] VALUES ('x', #2024/02/29#, 5)"));
    const Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT [n], [d], [c], COUNT(*) AS k, 1.5 AS r, 'a' AS s, NULL AS z FROM [t]"));
    const int types[] = {adVarWChar, adDate, adCurrency, adInteger, adDouble, adVarWChar, adVarWChar};
    for (int i = 0; i < rs.FieldCount(); ++i)
        EXPECT_EQ(rs.FieldAt(i).Type, types[i]) << i;
    EXPECT_EQ(rs.FieldAt(0).DefinedSize, 12);
    EXPECT_EQ(rs.Value(QStringLiteral("d")), QStringLiteral("2024/02/29"));
}

TEST_F(ConnectionTest, DuplicateColumnNamesOfAJoinAreQualified)
{
    db.Execute(QStringLiteral("CREATE TABLE [A] ([ID] LONG, [v] TEXT(5))"));
    db.Execute(QStringLiteral("CREATE TABLE [B] ([ID] LONG, [w] TEXT(5))"));
    db.Execute(QStringLiteral("INSERT INTO [A] VALUES (1, 'a')"));
    db.Execute(QStringLiteral("INSERT INTO [B] VALUES (1, 'b')"));
    const Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [A] INNER JOIN [B] ON [A].[ID] = [B].[ID]"));
    EXPECT_EQ(Names(rs), QStringLiteral("A.ID|v|B.ID|w"));
}

// A second database file with a table of its own.
QString MakeSource(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    Connection::CreateDatabase(path);
    Connection src;
    src.Open(path);
    src.Execute(QStringLiteral(
        "CREATE TABLE [郵便番号簿] ([郵便番号] TEXT(7), [都道府県名] TEXT(10), [番号] LONG, [更新] DATETIME)"));
    src.Execute(QStringLiteral("INSERT INTO [郵便番号簿] VALUES ('0600000', '北海道', 1, #2024/01/01#)"));
    src.Execute(QStringLiteral("INSERT INTO [郵便番号簿] VALUES ('1000001', '東京都', 9000001, NULL)"));
    return path;
}

TEST_F(ConnectionTest, SelectIntoCopiesFromAnotherFileWithTypes)
{
    const QString source = MakeSource(dir, QStringLiteral("zip list's.mdb"));
    db.BeginTrans();
    const long n = db.Execute(QStringLiteral("SELECT * INTO [郵便番号簿] FROM [;database=") + source +
                              QStringLiteral("].[郵便番号簿]"));
    EXPECT_EQ(n, 2);
    db.Execute(QStringLiteral("CREATE INDEX IDX_ZIPNO ON 郵便番号簿 (郵便番号)"));
    db.CommitTrans();
    EXPECT_EQ(Query(QStringLiteral("SELECT * FROM [郵便番号簿] ORDER BY [郵便番号]")),
              QStringLiteral("0600000|北海道|1|2024/01/01;1000001|東京都|9000001|<null>"));
    const QList<ColumnInfo> cols = db.Columns(QStringLiteral("郵便番号簿"));
    ASSERT_EQ(cols.size(), 4);
    EXPECT_EQ(cols[0].Type, adVarWChar);
    EXPECT_EQ(cols[0].DefinedSize, 7);
    EXPECT_EQ(cols[2].Type, adInteger);
    EXPECT_EQ(cols[3].Type, adDate);

    // With a condition, through IN '<file>', into a work table; an existing table is an error.
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT * INTO 郵便番号簿_個別 FROM 郵便番号簿 IN '") +
                         QString(source).replace(u'\'', QLatin1String("''")) + QStringLiteral("' where 番号 >9000000")),
              1);
    EXPECT_EQ(Failure([&] {
                  db.Execute(QStringLiteral("SELECT * INTO [郵便番号簿] FROM [;database=") + source +
                             QStringLiteral("].[郵便番号簿]"));
              }).Number(),
              ERR_DB);
    // A missing source file names the file and leaves no table behind.
    const AppError missing =
        Failure([&] { db.Execute(QStringLiteral("SELECT * INTO [x] FROM [;database=/nowhere/z.mdb].[t]")); });
    EXPECT_TRUE(missing.Description().contains(QStringLiteral("/nowhere/z.mdb")));
    EXPECT_FALSE(db.TableExists(QStringLiteral("x")));
}

TEST_F(ConnectionTest, InsertFromAnotherConnectionByColumnNameAllRowsOrNone)
{
    // The other file's name would break a statement it was pasted into; it never is.
    const QString source = MakeSource(dir, QStringLiteral("a]b's.mdb"));
    Connection src;
    src.Open(source);
    db.Execute(QStringLiteral("CREATE TABLE [郵便番号簿] ([番号] LONG PRIMARY KEY, [更新] DATETIME, [郵便番号] "
                              "TEXT(7), [都道府県名] TEXT(10))"));
    db.BeginTrans();
    EXPECT_EQ(db.InsertFrom(src, QStringLiteral("SELECT * FROM [郵便番号簿] WHERE [番号] < 9000000"),
                            QStringLiteral("郵便番号簿")),
              1);
    EXPECT_EQ(Query(QStringLiteral("SELECT * FROM [郵便番号簿]")), QStringLiteral("1|2024/01/01|0600000|北海道"));
    // A row the table refuses (the key again) takes the whole copy back, not the caller's work.
    const AppError dup = Failure([&] {
        db.InsertFrom(src, QStringLiteral("SELECT * FROM [郵便番号簿] ORDER BY [番号] DESC"),
                      QStringLiteral("郵便番号簿"));
    });
    EXPECT_EQ(dup.Number(), ERR_DB);
    EXPECT_EQ(db.TransLevel(), 1);
    db.CommitTrans();
    EXPECT_EQ(Query(QStringLiteral("SELECT [番号] FROM [郵便番号簿]")), QStringLiteral("1"));
    // A column the table does not have, and an action query, are refused.
    EXPECT_EQ(Failure([&] {
                  db.InsertFrom(src, QStringLiteral("SELECT [番号] AS [無い列] FROM [郵便番号簿]"),
                                QStringLiteral("郵便番号簿"));
              }).Number(),
              ERR_DB);
    EXPECT_EQ(Failure([&] {
                  db.InsertFrom(src, QStringLiteral("DELETE FROM [郵便番号簿]"), QStringLiteral("郵便番号簿"));
              }).Number(),
              ERR_DB);
    EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM [郵便番号簿]")), QStringLiteral("1"));
}

// Rows of texts through one prepared statement: values never enter the statement's text, a null
// text is NULL, and a failing row takes every row of the call back (not the caller's work).
TEST_F(ConnectionTest, InsertRowsAllOrNone)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([k] TEXT(7) PRIMARY KEY, [v] TEXT(10))"));
    db.BeginTrans();
    EXPECT_EQ(db.InsertRows(QStringLiteral("t"), {QStringLiteral("k"), QStringLiteral("v")},
                            {{QStringLiteral("1"), QStringLiteral("O'Neil'); DROP TABLE t; --")},
                             {QStringLiteral("2"), QString()}}),
              2);
    EXPECT_EQ(Query(QStringLiteral("SELECT [k], [v] FROM [t] ORDER BY [k]")),
              QStringLiteral("1|O'Neil'); DROP TABLE t; --;2|<null>"));
    const QList<QStringList> dup{{QStringLiteral("3"), QStringLiteral("c")},
                                 {QStringLiteral("1"), QStringLiteral("again")}};
    EXPECT_EQ(Failure([&] {
                  db.InsertRows(QStringLiteral("t"), {QStringLiteral("k"), QStringLiteral("v")}, dup);
              }).Number(),
              ERR_DB);
    const QList<QStringList> shortRow{{QStringLiteral("4"), QStringLiteral("d")}, {QStringLiteral("5")}};
    EXPECT_EQ(Failure([&] {
                  db.InsertRows(QStringLiteral("t"), {QStringLiteral("k"), QStringLiteral("v")}, shortRow);
              }).Description(),
              QStringLiteral("列の数が一致しません。"));
    EXPECT_EQ(db.TransLevel(), 1);
    db.CommitTrans();
    EXPECT_EQ(Query(QStringLiteral("SELECT [k] FROM [t] ORDER BY [k]")), QStringLiteral("1;2"));
}

TEST_F(ConnectionTest, SelectIntoWithinThisDatabaseAndRolledBack)
{
    db.Execute(QStringLiteral("CREATE TABLE [価格] ([ID] LONG, [名称] TEXT(20))"));
    db.Execute(QStringLiteral("INSERT INTO [価格] VALUES (1, 'a')"));
    db.Execute(QStringLiteral("INSERT INTO [価格] VALUES (9000001, 'b')"));
    db.BeginTrans();
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT [名称], [ID] * 2 AS 倍 INTO [写し] FROM [価格] WHERE [ID] > 5")), 1);
    EXPECT_EQ(Query(QStringLiteral("SELECT * FROM [写し]")), QStringLiteral("b|18000002"));
    EXPECT_EQ(db.Columns(QStringLiteral("写し"))[0].DefinedSize, 20);
    db.RollbackTrans();
    EXPECT_FALSE(db.TableExists(QStringLiteral("写し")));
}

TEST_F(ConnectionTest, AlterColumnRebuildsKeepingRowsIndexesAndKey)
{
    db.Execute(QStringLiteral("CREATE TABLE [システム設定] ([No] TEXT(10), [設定項目] TEXT(50), [設定値] TEXT(255), "
                              "CONSTRAINT pk PRIMARY KEY ([No]))"));
    db.Execute(QStringLiteral("CREATE INDEX IDX_ITEM ON [システム設定] ([設定項目])"));
    db.Execute(QStringLiteral("INSERT INTO [システム設定] VALUES ('1', '年度初めの月', '4')"));
    db.Execute(QStringLiteral("INSERT INTO [システム設定] VALUES ('99', 'ＤＢバージョン', '020104')"));
    db.BeginTrans();
    db.Execute(QStringLiteral(" ALTER TABLE [システム設定] ALTER COLUMN [No] INTEGER NOT NULL"));
    db.CommitTrans();
    const QList<ColumnInfo> cols = db.Columns(QStringLiteral("システム設定"));
    ASSERT_EQ(cols.size(), 3);
    EXPECT_EQ(cols[0].Type, adInteger);
    EXPECT_TRUE(cols[0].NotNull);
    EXPECT_EQ(cols[2].DefinedSize, 255);
    // Rows kept, now numbers (so 99 sorts after 1 by value), index and key kept.
    EXPECT_EQ(Query(QStringLiteral("SELECT [No], [設定値] FROM [システム設定] ORDER BY [No]")),
              QStringLiteral("1|4;99|020104"));
    EXPECT_EQ(
        Query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'システム設定' AND sql IS NOT NULL")),
        QStringLiteral("IDX_ITEM"));
    EXPECT_EQ(Failure([&] { db.Execute(QStringLiteral("INSERT INTO [システム設定] ([No]) VALUES (99)")); }).Number(),
              ERR_DB);
    EXPECT_EQ(Failure([&] { db.Execute(QStringLiteral("INSERT INTO [システム設定] ([No]) VALUES (NULL)")); }).Number(),
              ERR_DB);
}

TEST_F(ConnectionTest, AlterColumnRefusesWhatWouldLoseData)
{
    db.Execute(QStringLiteral("CREATE TABLE [t] ([ID] COUNTER, [a] TEXT(10), [b] TEXT(10))"));
    db.Execute(QStringLiteral("INSERT INTO [t] ([a], [b]) VALUES ('abc', NULL)"));
    db.Execute(QStringLiteral("INSERT INTO [t] ([a], [b]) VALUES ('2', 'x')"));
    db.Execute(QStringLiteral("INSERT INTO [t] ([a], [b]) VALUES ('3', 'y')"));
    db.Execute(QStringLiteral("DELETE FROM [t] WHERE [ID] = 3"));
    // A text that is no number, and a NULL under NOT NULL: the change is refused, nothing lost.
    EXPECT_EQ(Failure([&] { db.Execute(QStringLiteral("ALTER TABLE [t] ALTER COLUMN [a] LONG")); }).Number(), ERR_DB);
    EXPECT_EQ(
        Failure([&] { db.Execute(QStringLiteral("ALTER TABLE [t] ALTER COLUMN [b] TEXT(20) NOT NULL")); }).Number(),
        ERR_DB);
    EXPECT_EQ(Failure([&] { db.Execute(QStringLiteral("ALTER TABLE [t] ALTER COLUMN [nope] LONG")); }).Number(),
              ERR_DB);
    EXPECT_EQ(Query(QStringLiteral("SELECT [ID], [a], [b] FROM [t] ORDER BY [ID]")),
              QStringLiteral("1|abc|<null>;2|2|x"));
    EXPECT_EQ(db.Columns(QStringLiteral("t"))[1].Type, adVarWChar);
    // A change that fits keeps the counter going past the deleted row.
    db.Execute(QStringLiteral("ALTER TABLE [t] ALTER COLUMN [b] MEMO"));
    EXPECT_EQ(db.Columns(QStringLiteral("t"))[2].Type, adLongVarWChar);
    EXPECT_TRUE(db.Columns(QStringLiteral("t"))[0].AutoIncrement);
    db.Execute(QStringLiteral("INSERT INTO [t] ([a]) VALUES ('z')"));
    EXPECT_EQ(db.LastInsertId(), 4);
}

TEST_F(ConnectionTest, TranslationIsCachedAndScriptsRunUntranslated)
{
    const QString jet = QStringLiteral("SELECT TOP 1 [a] FROM [t]");
    EXPECT_EQ(db.Translate(jet), QStringLiteral("SELECT \"a\" FROM \"t\" LIMIT 1"));
    db.ExecuteScript(
        QStringLiteral("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x'); INSERT INTO t VALUES ('y');"));
    EXPECT_EQ(Query(jet), QStringLiteral("x"));
    EXPECT_EQ(Failure([&] { db.ExecuteScript(QStringLiteral("INSERT INTO nope VALUES (1)")); }).Number(), ERR_DB);
}

} // namespace

namespace {

// A row reader gives a query's rows one at a time as the materialised record set gives them
// (numbers, dates, texts, NULL, qualified names of a join), keeps no row, leaves the same
// query's own runs alone, refuses a statement that returns no rows, and lets a writer in once
// its last row is read.
TEST_F(ConnectionTest, RowReaderGivesTheRowsOneAtATimeAsARecordSetWould)
{
    db.Execute(QStringLiteral("CREATE TABLE [A] ([ID] LONG, [v] TEXT(5), [d] DATETIME, [c] CURRENCY, [r] DOUBLE)"));
    db.Execute(QStringLiteral("CREATE TABLE [B] ([ID] LONG, [w] TEXT(5))"));
    db.Execute(QStringLiteral("INSERT INTO [A] VALUES (1, '甲', #2024/02/29#, 1500.5, 0.1)"));
    db.Execute(QStringLiteral("INSERT INTO [A] VALUES (2, NULL, NULL, 0, 2)"));
    db.Execute(QStringLiteral("INSERT INTO [B] VALUES (1, 'b')"));
    const QString sql = QStringLiteral("SELECT * FROM [A] LEFT JOIN [B] ON [A].[ID] = [B].[ID] ORDER BY [A].[ID]");
    const QString expected = Query(sql);

    RowReader rows = db.OpenRowReader(sql);
    ASSERT_EQ(rows.FieldCount(), 7);
    EXPECT_EQ(rows.FieldIndex(QStringLiteral("A.ID")), 0);
    EXPECT_EQ(rows.FieldIndex(QStringLiteral("w")), 6);
    EXPECT_EQ(rows.FieldIndex(QStringLiteral("x")), -1);
    QStringList read;
    while (rows.Next()) {
        // The same query run meanwhile is not disturbed.
        EXPECT_EQ(Query(sql), expected);
        QStringList cells;
        for (int c = 0; c < rows.FieldCount(); ++c)
            cells << (rows.IsNull(c) ? QStringLiteral("<null>") : rows.Value(c));
        read << cells.join(u'|');
    }
    EXPECT_EQ(read.join(u';'), expected);
    EXPECT_EQ(expected, QStringLiteral("1|甲|2024/02/29|1500.5|0.1|1|b;2|<null>|<null>|0|2|<null>|<null>"));
    EXPECT_FALSE(rows.Next());

    // Read to its end, the reader keeps no lock: another connection writes at once.
    Connection other;
    other.Open(path, 1);
    EXPECT_EQ(other.Execute(QStringLiteral("INSERT INTO [B] VALUES (2, 'c')")), 1);

    EXPECT_EQ(Failure([&] { db.OpenRowReader(QStringLiteral("DELETE * FROM [B]")); }).Number(), ERR_DB);
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM [B]")), QStringLiteral("2"));
    EXPECT_EQ(Failure([&] { db.OpenRowReader(QStringLiteral("SELECT [nope] FROM [B]")); }).Number(), ERR_DB);
}

// A column's values met again share the text made for them (a column keeps the texts of its last
// few values), and every cell still reads its own value: numbers, texts, the empty text, NULL and
// a blob, alternating and coming back after others pushed them out.
TEST_F(ConnectionTest, ValuesMetAgainShareTheirTextAndEveryCellReadsItsOwn)
{
    db.ExecuteScript(QStringLiteral(
        "CREATE TABLE M (id INTEGER, v);"
        "INSERT INTO M VALUES (1, 1), (2, 'x'), (3, 2.5), (4, 1), (5, 'y'), (6, 'x'), (7, 2.5), (8, NULL),"
        "(9, ''), (10, 'z'), (11, 1), (12, 'w'), (13, 'v'), (14, 'u'), (15, 't'), (16, 'x'), (17, 7), (18, 8),"
        "(19, 9), (20, 10), (21, 1), (22, x'41'), (23, '甲'), (24, '甲'), (25, 25), (26, 2.5);"));
    const QStringList expected{
        QStringLiteral("1"),       QStringLiteral("x"),  QStringLiteral("2.5"), QStringLiteral("1"),
        QStringLiteral("y"),       QStringLiteral("x"),  QStringLiteral("2.5"), QStringLiteral("<null>"),
        QStringLiteral("<empty>"), QStringLiteral("z"),  QStringLiteral("1"),   QStringLiteral("w"),
        QStringLiteral("v"),       QStringLiteral("u"),  QStringLiteral("t"),   QStringLiteral("x"),
        QStringLiteral("7"),       QStringLiteral("8"),  QStringLiteral("9"),   QStringLiteral("10"),
        QStringLiteral("1"),       QStringLiteral("A"),  QStringLiteral("甲"),  QStringLiteral("甲"),
        QStringLiteral("25"),      QStringLiteral("2.5")};
    const auto shown = [](bool null, const QString &v) {
        return null ? QStringLiteral("<null>") : v.isEmpty() ? QStringLiteral("<empty>") : v;
    };
    const QString sql = QStringLiteral("SELECT [v] FROM [M] ORDER BY [id]");

    QStringList fromReader, fromSet;
    QList<QString> kept;
    for (RowReader rows = db.OpenRowReader(sql); rows.Next();) {
        kept << rows.Value(0);
        fromReader << shown(rows.IsNull(0), rows.Value(0));
    }
    for (Recordset rs = db.OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
        fromSet << shown(rs.IsNull(QStringLiteral("v")), rs.Value(0));
    EXPECT_EQ(fromReader, expected);
    EXPECT_EQ(fromSet, expected);
    EXPECT_FALSE(kept[8].isNull());               // the empty text is a value, not NULL
    EXPECT_TRUE(kept[3].isSharedWith(kept[0]));   // 1 three rows on
    EXPECT_TRUE(kept[5].isSharedWith(kept[1]));   // "x" with others between
    EXPECT_TRUE(kept[23].isSharedWith(kept[22])); // "甲" in the next row
}

// A column whose texts seldom repeat stops keeping them and still reads every cell's own value:
// texts, numbers and NULL after it stopped; a column of the same query whose texts repeat keeps
// sharing them.
TEST_F(ConnectionTest, ColumnsWhoseTextsSeldomRepeatStillReadEveryCell)
{
    db.ExecuteScript(QStringLiteral("CREATE TABLE U (id INTEGER, u, r);"
                                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)"
                                    " INSERT INTO U SELECT i, CASE WHEN i % 50 = 0 THEN NULL WHEN i % 7 = 0 THEN i"
                                    " WHEN i > 400 THEN 'same' ELSE '名前' || i END, 'r' || (i % 3) FROM n;"));
    QList<QString> repeated;
    int row = 0;
    for (RowReader rows = db.OpenRowReader(QStringLiteral("SELECT [u], [r] FROM [U] ORDER BY [id]")); rows.Next();) {
        const int i = ++row;
        const QString want = i % 50 == 0  ? QString()
                             : i % 7 == 0 ? QString::number(i)
                             : i > 400    ? QStringLiteral("same")
                                          : QStringLiteral("名前") + QString::number(i);
        ASSERT_EQ(rows.Value(0), want) << "row " << i;
        ASSERT_EQ(rows.IsNull(0), i % 50 == 0) << "row " << i;
        repeated << rows.Value(1);
    }
    EXPECT_EQ(row, 600);
    EXPECT_EQ(repeated[599], QStringLiteral("r0"));
    EXPECT_TRUE(repeated[599].isSharedWith(repeated[596]));
}

// Texts compare in the order the database sorts them (by code point, so the private-use and
// full-width letters come before the characters of the later planes, unlike UTF-16 order); a
// row reader hands back the caller's text itself when the column holds the same text.
TEST_F(ConnectionTest, TextsCompareAsTheDatabaseSortsThemAndRepeatedTextsAreShared)
{
    db.Execute(QStringLiteral("CREATE TABLE [T] ([v] TEXT(20), [n] LONG)"));
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QStringList texts{
        QStringLiteral("10"), QStringLiteral("9"),  QStringLiteral("1"), QString(), QStringLiteral("a"),
        QStringLiteral("A"),  QStringLiteral("甲"), QStringLiteral("ｱ"), emoji,     QString(QChar(0xE000)),
        QStringLiteral("Ａ"), QStringLiteral("10a")};
    for (qsizetype i = 0; i < texts.size(); ++i)
        db.Execute(QStringLiteral("INSERT INTO [T] VALUES ('%1', %2)").arg(texts[i]).arg(i));
    QStringList stored;
    for (RowReader rows = db.OpenRowReader(QStringLiteral("SELECT [v] FROM [T] ORDER BY [v]")); rows.Next();)
        stored << rows.Value(0);
    QStringList sorted = texts;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return CompareTextAsStored(a, b) < 0; });
    EXPECT_EQ(sorted, stored);
    EXPECT_LT(CompareTextAsStored(QStringLiteral("Ａ"), emoji), 0);
    EXPECT_GT(CompareTextAsStored(emoji, QString(QChar(0xE000))), 0);
    EXPECT_EQ(CompareTextAsStored(QStringLiteral("甲"), QStringLiteral("甲")), 0);

    RowReader rows = db.OpenRowReader(QStringLiteral("SELECT [v], [n] FROM [T] WHERE [n] IN (5, 6) ORDER BY [n]"));
    ASSERT_TRUE(rows.Next());                 // "A", 5
    const QString a = QString::fromUtf8("A"); // held on the heap, as a row's text is
    EXPECT_TRUE(rows.Value(0, a).isSharedWith(a));
    EXPECT_FALSE(rows.Value(0, QStringLiteral("a")).isSharedWith(a));
    EXPECT_EQ(rows.Value(0, QStringLiteral("AB")), a);
    const QString five = QString::fromUtf8("5");
    EXPECT_TRUE(rows.Value(1, five).isSharedWith(five));
    ASSERT_TRUE(rows.Next()); // "甲", 6
    const QString kou = QString::fromUtf8("甲");
    EXPECT_TRUE(rows.Value(0, kou).isSharedWith(kou));
    EXPECT_EQ(rows.Value(0, QStringLiteral("乙")), kou);
    EXPECT_EQ(rows.Value(1, five), QStringLiteral("6"));
}

// A row's stored bytes and whole numbers as the database keeps them: a text's UTF-8 (also an empty
// one, and digits stored as text), a whole number's value; nothing for the other kinds.
TEST_F(ConnectionTest, RowReaderGivesStoredTextsAndWholeNumbers)
{
    db.ExecuteScript(QStringLiteral("CREATE TABLE [K] ([id] INTEGER, [v]);"
                                    "INSERT INTO [K] VALUES (1, '甲a'), (2, ''), (3, '12'), (4, 12), (5, -7), "
                                    "(6, 1.5), (7, NULL), (8, 9007199254740993);"));
    QStringList texts, numbers;
    for (RowReader rows = db.OpenRowReader(QStringLiteral("SELECT [v] FROM [K] ORDER BY [id]")); rows.Next();) {
        const QByteArrayView text = rows.StoredText(0);
        texts << (text.data() ? QString::fromUtf8(text) + "|" + QString::number(text.size()) : "none");
        const std::optional<int64_t> n = rows.StoredInteger(0);
        numbers << (n ? QString::number(*n) : "none");
    }
    EXPECT_EQ(texts, (QStringList{"甲a|4", "|0", "12|2", "none", "none", "none", "none", "none"}));
    EXPECT_EQ(numbers, (QStringList{"none", "none", "none", "12", "-7", "none", "none", "9007199254740993"}));
}

} // namespace
