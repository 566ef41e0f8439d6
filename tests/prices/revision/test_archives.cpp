// The price archives: the table copies between the working database and an archive, the work
// tables of the own rows, the counts and the numbering, and the archive files of a run, which
// reach the kakaku folder only when they are put in place.
#include "RevisionTestBase.h"

#include "app/basStartup.h"
#include "core/basMain.h"
#include "platform/os/FileSystem.h"
#include "support/TestMount.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QtEndian>
#include <QScopeGuard>
#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ArchiveTest : public RevisionTest {
protected:
    // A run's steps up to its commit: the copies of 2024.mdb and a new 2025.mdb made, the run
    // noted, and the price year stored.
    void RunToCommit(const QString &from = "2024", const QString &to = "2025", const QString &stored = "2025")
    {
        Kdb().KDBOpen(KakakuDir(), "2024.mdb");
        Kdb().BackupKTable();
        Kdb().KDBCreate(KakakuDir(), "2025.mdb");
        Kdb().KDBClose();
        Kdb().KDBNoteRun(from, to);
        Conn()->Execute(QString("UPDATE [システム設定] SET [設定値] = '%1' WHERE [No] = 20").arg(stored));
    }
};

// Ends the program and starts it again, the start's messages answered OK: what the clerk was told.
QString StartAgainTelling()
{
    QString told;
    const MsgBoxHook previous = SetMsgBoxHook([&told](const MsgBoxRequest &r) {
        told += r.Prompt;
        return vbOK;
    });
    EndApp();
    InitApp();
    SetMsgBoxHook(previous);
    return told;
}

TEST_F(ArchiveTest, TheInstalledTemplateHoldsTheWorkingDatabasesFivePriceTablesEmpty)
{
    Connection org;
    org.Open(BuiltKakakuOrgPath());
    QStringList tables = org.Tables();
    tables.sort();
    QStringList expected = kPriceTables;
    expected.sort();
    EXPECT_EQ(tables, expected);
    EXPECT_EQ(PriceSchema(&org), PriceSchema());
    for (const QString &t : kPriceTables)
        EXPECT_EQ(Ids(&org, t), QStringList()) << t.toStdString();
}

TEST_F(ArchiveTest, OwnRowsAreThoseAboveNineMillionAndReplaceTheArchivesOldOnes)
{
    Conn()->ExecuteScript(kOwnRowsSql);
    // Kbetu.mdb still holds an own row that the workshop has since deleted.
    MakeArchive(KakakuDir(), "Kbetu.mdb", "INSERT INTO [価格加算] ([ID], [加算要素]) VALUES (9000009, '削除済み');");

    Kdb().KDBOpen(KakakuDir(), "Kbetu.mdb");
    Kdb().BackupKbtuTable();
    Kdb().KDBClose();
    Kdb().KDBPutInPlace();

    const QString kbetu = KakakuFile("Kbetu.mdb");
    EXPECT_EQ(ArchiveIds(kbetu, "価格種目"), QStringList({"9000001"})); // 9000000 is official
    EXPECT_EQ(ArchiveIds(kbetu, "価格部品"), QStringList({"9000002"}));
    for (const QString t : {"価格基本", "価格加算", "価格要素"})
        EXPECT_EQ(ArchiveIds(kbetu, t), QStringList()) << t.toStdString();
    // Whole rows, every column as it stands in the working database.
    Connection c;
    c.Open(kbetu);
    EXPECT_EQ(ColumnOf(&c, "SELECT [種目] & '/' & [名称] & '/' & [新価格] & '/' & [有効Flg] FROM [価格部品]"),
              QStringList({"自作義足/自作部品/1200/0"}));
}

TEST_F(ArchiveTest, SwitchingToAnArchiveAndBackKeepsRowsKeysAndIndexesEvenWithQuotesAndBracketsInThePath)
{
    // A kakaku folder whose path would break any statement it was pasted into.
    const QString folder = Folder().FilePath("価格]デ'ータ");
    MakeArchive(folder, "2023.mdb",
                "INSERT INTO [価格種目] ([ID], [種目], [採型区分], [名称], [形式], [登録日], [有効Flg]) VALUES"
                " (1, '旧義足', '大腿', '旧式', '差込', '2023/04/01 00:00:00', 0), (9000003, '自作', NULL, NULL, NULL, "
                "NULL, 1);"
                "INSERT INTO [価格基本] ([ID], [種目], [新価格１]) VALUES (101, '旧義足', 99000);");
    MakeArchive(folder, "2024.mdb");
    const QString schema = PriceSchema();
    const QString fixture = AllTables(Conn());

    // The tables in use go into 2024.mdb; 2023.mdb replaces them.
    Kdb().KDBOpen(folder, "2024.mdb");
    Kdb().BackupKTable();
    Kdb().KDBOpen(folder, "2023.mdb"); // replaces the connection to 2024.mdb
    Kdb().CopyKTable();
    Kdb().KDBClose();
    Kdb().KDBPutInPlace();

    EXPECT_EQ(AllTables(Conn()), AllTables(QDir(folder).filePath("2023.mdb")));
    EXPECT_EQ(Ids(Conn(), "価格種目"), QStringList({"1", "9000003"}));
    EXPECT_EQ(AllTables(QDir(folder).filePath("2024.mdb")), fixture);
    EXPECT_EQ(PriceSchema(), schema);
    EXPECT_TRUE(schema.contains("PRIMARY KEY") && schema.contains("IX_価格部品_部品コード"));

    // And back: the working database is the fixture again.
    Kdb().KDBOpen(folder, "2024.mdb");
    Kdb().CopyKTable();
    Kdb().KDBClose();
    EXPECT_EQ(AllTables(Conn()), fixture);
    EXPECT_EQ(PriceSchema(), schema);
}

TEST_F(ArchiveTest, WorkTablesCarryTheOwnRowsAcrossTheReplacementAndTheCallersRollbackUndoesEverything)
{
    MakeArchive(KakakuDir(), "Kbetu.mdb",
                "INSERT INTO [価格種目] ([ID], [種目], [名称]) VALUES (9000001, '自作義足', '自作');");
    MakeArchive(KakakuDir(), "2025.mdb", "INSERT INTO [価格種目] ([ID], [種目], [名称]) VALUES (5, '新義足', '新式');");
    const QString before = AllTables(Conn());

    Conn()->BeginTrans();
    Kdb().KDBOpen(KakakuDir(), "Kbetu.mdb");
    Kdb().CopyKbtuTable();
    int32_t count = 99;
    Kdb().TableCount("価格種目_個別", count);
    EXPECT_EQ(count, 1);
    Kdb().TableCount("価格基本_個別", count);
    EXPECT_EQ(count, 0);
    // A second copy finds the work tables there: it fails whole and leaves them as they were.
    EXPECT_EQ(RaisedNumber([&] { Kdb().CopyKbtuTable(); }), ERR_DB);
    Kdb().TableCount("価格種目_個別", count);
    EXPECT_EQ(count, 1);
    Kdb().KDBClose();

    Kdb().KDBOpen(KakakuDir(), "2025.mdb");
    Kdb().CopyKTable();
    Kdb().KDBClose();
    Kdb().InsertKbtuTable();
    EXPECT_EQ(Ids(Conn(), "価格種目"), QStringList({"5", "9000001"}));
    EXPECT_EQ(Ids(Conn(), "価格基本"), QStringList());
    for (const QString &t : kPriceTables)
        EXPECT_FALSE(Conn()->TableExists(t + "_個別")) << t.toStdString();
    EXPECT_EQ(RaisedNumber([&] { Kdb().TableCount("価格種目_個別", count); }), ERR_DB);

    Conn()->RollbackTrans();
    EXPECT_EQ(AllTables(Conn()), before);
    EXPECT_FALSE(Conn()->TableExists("価格種目_個別"));
}

TEST_F(ArchiveTest, ArchivesOfARunReachTheFolderOnlyWhenPutInPlace)
{
    MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
    const QString file2024 = KakakuFile("2024.mdb");
    const QString before = AllTables(file2024);
    const QStringList folderBefore = KakakuFiles();

    // A failed run: nothing of it stays.
    Kdb().KDBOpen(KakakuDir(), "2024.mdb");
    Kdb().BackupKTable();
    EXPECT_EQ(AllTables(file2024), before);
    Kdb().KDBCreate(KakakuDir(), "2025.mdb");
    EXPECT_TRUE(Kdb().KDBExists(KakakuDir(), "2025.mdb"));
    EXPECT_FALSE(QFile::exists(KakakuFile("2025.mdb")));
    // The run's copy of an archive is what it reads again.
    Kdb().KDBOpen(KakakuDir(), "2024.mdb");
    EXPECT_EQ(AllTables(Kdb().Connection()), AllTables(Conn()));
    Kdb().KDBDiscard();
    EXPECT_EQ(KakakuFiles(), folderBefore);
    EXPECT_EQ(AllTables(file2024), before);
    EXPECT_FALSE(Kdb().KDBExists(KakakuDir(), "2025.mdb"));

    // A run that succeeds.
    Kdb().KDBOpen(KakakuDir(), "2024.mdb");
    Kdb().BackupKTable();
    Kdb().KDBCreate(KakakuDir(), "2025.mdb");
    Kdb().KDBOpen(KakakuDir(), "2025.mdb");
    Kdb().KDBPutInPlace();
    EXPECT_EQ(Kdb().Connection(), nullptr);
    EXPECT_EQ(KakakuFiles(), QStringList({"2024.mdb", "2025.mdb", "Kakaku_Org.mdb"}));
    EXPECT_EQ(AllTables(file2024), AllTables(Conn()));
    EXPECT_EQ(ArchiveIds(KakakuFile("2025.mdb"), "価格種目"), QStringList());

    // Making an archive anew replaces the run's copy of it, even the open one.
    Kdb().KDBOpen(KakakuDir(), "2024.mdb");
    Kdb().KDBCreate(KakakuDir(), "2024.mdb");
    Kdb().KDBOpen(KakakuDir(), "2024.mdb");
    EXPECT_EQ(Ids(Kdb().Connection(), "価格種目"), QStringList());
    Kdb().KDBDiscard();

    // Without the template nothing can be made.
    QFile::remove(KakakuFile("Kakaku_Org.mdb"));
    const AppError missing = RaisedError([&] { Kdb().KDBCreate(KakakuDir(), "2026.mdb"); });
    EXPECT_TRUE(missing.Description().contains("Kakaku_Org.mdb")) << missing.Description().toStdString();
    EXPECT_EQ(KakakuFiles(), QStringList({"2024.mdb", "2025.mdb"}));
}

// A program that stops between its commit and putting the archives in place (the run's copies
// and its note stay behind): the next start puts them in place when the commit happened (the
// price year is the run's new one), and drops them otherwise, with their journals. Files of a
// copy's name that the program did not make (no mark) stay, journals without their copy too, and
// so does a copy a living process still holds (another workstation's run in a shared folder). A
// copy the start cannot put in place (its archive's name taken by a second hard link) stays, with
// the note, and the start after puts it in place.
TEST_F(ArchiveTest, TheNextStartFinishesARunCutOffAfterItsCommit)
{
    MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
    const QString old2024 = AllTables(KakakuFile("2024.mdb"));
    const struct {
        const char *what;
        const char *from, *to, *stored; // the years of the run and the price year stored
        bool placed;
        bool blocked = false; // 2025.mdb is a second hard link at the first start after
    } cases[] = {
        {"committed", "2024", "2025", "2025", true},
        {"committed, the first start blocked", "2024", "2025", "2025", true, true},
        {"not committed", "2024", "2025", "2024", false},
        {"to the year in use", "2024", "2024", "2024", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RunToCommit(c.from, c.to, c.stored);
        // What a crash leaves: the copies and the note (shutdown would drop them).
        QMap<QString, QByteArray> left;
        for (const QString &name : KakakuFiles()) {
            QFile f(KakakuFile(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            left.insert(name, f.readAll());
        }
        EXPECT_TRUE(left.contains(clsKDBManager::RunNoteName()));
        Folder().WriteFile("kakaku/.2023.mdb.Ab12Cd", "a file of a copy's name the program never marked");
        Folder().WriteFile("kakaku/memo.Ab12Cd.tmp", "not an archive's copy");
        Folder().WriteFile("kakaku/.memo.txt.Ab12Cd", "not an archive's copy either");
        // A run killed inside a transaction of a copy leaves the copy's journal too, and a journal
        // may outlive its copy.
        Folder().WriteFile("kakaku/.2023.mdb.Ab12Cd-journal", "its journal");
        Folder().WriteFile("kakaku/.2022.mdb.Xy34Zw-journal", "a journal without its copy");
        EndApp();
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            Folder().WriteFile("kakaku/" + it.key(), it.value());
            if (QRegularExpression("^[.].*[.]mdb[.][0-9a-f]{8}-[0-9a-f]{16}$").match(it.key()).hasMatch())
                Folder().WriteFile("kakaku/" + it.key() + "-journal", "the copy's journal");
        }
        // Another workstation's run, going on: its copy is held, and stays.
        FileSystem::OwnTempFile held;
        ASSERT_TRUE(held.Create(KakakuFile("2030.mdb")));
        const QString heldName = QFileInfo(held.Path()).fileName();

        if (c.blocked) {
            Folder().WriteFile("kakaku/other.txt", "another file");
            ASSERT_EQ(::link(QFile::encodeName(KakakuFile("other.txt")).constData(),
                             QFile::encodeName(KakakuFile("2025.mdb")).constData()),
                      0);
            bool told = false;
            const MsgBoxHook previous = SetMsgBoxHook([&told](const MsgBoxRequest &r) {
                told = r.Prompt.contains("2025.mdb") && r.Prompt.contains("写しはそのまま残してあります。");
                return vbOK;
            });
            InitApp();
            SetMsgBoxHook(previous);
            EXPECT_TRUE(told);
            EXPECT_EQ(Folder().ReadFile("kakaku/2025.mdb"), QByteArray("another file"));
            const QStringList stayed = KakakuFiles();
            EXPECT_TRUE(stayed.contains(clsKDBManager::RunNoteName()));
            EXPECT_EQ(stayed.filter(QRegularExpression("^[.]2025[.]mdb[.][0-9a-f]{8}-[0-9a-f]{16}$")).size(), 1);
            EndApp();
            QFile::remove(KakakuFile("2025.mdb"));
            QFile::remove(KakakuFile("other.txt"));
        }
        InitApp();
        EXPECT_EQ(gPriceYear, c.stored);
        const QStringList unmarked{".2022.mdb.Xy34Zw-journal", ".2023.mdb.Ab12Cd", ".2023.mdb.Ab12Cd-journal"};
        auto sorted = [](QStringList names) {
            names.sort();
            return names;
        };
        if (c.placed) {
            EXPECT_EQ(sorted(KakakuFiles()), sorted(QStringList{heldName, ".memo.txt.Ab12Cd", "2024.mdb", "2025.mdb",
                                                                "Kakaku_Org.mdb", "memo.Ab12Cd.tmp"} +
                                                    unmarked));
            EXPECT_EQ(AllTables(KakakuFile("2024.mdb")), AllTables(Conn()));
        } else {
            EXPECT_EQ(sorted(KakakuFiles()), sorted(QStringList{heldName, ".memo.txt.Ab12Cd", "2024.mdb",
                                                                "Kakaku_Org.mdb", "memo.Ab12Cd.tmp"} +
                                                    unmarked));
            EXPECT_EQ(AllTables(KakakuFile("2024.mdb")), old2024);
        }
        // Back to the folder the next case starts from.
        QFile::remove(KakakuFile("2025.mdb"));
        QFile::remove(KakakuFile("memo.Ab12Cd.tmp"));
        QFile::remove(KakakuFile(".memo.txt.Ab12Cd"));
        for (const QString &name : unmarked)
            QFile::remove(KakakuFile(name));
        MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
    }
}

// The files of a folder (hidden ones too) with their bytes, as a kill leaves them.
QMap<QString, QByteArray> FolderBytes(const QString &folder)
{
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (f.isSymLink())
            continue;
        QFile file(f.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            out.insert(f.fileName(), file.readAll());
    }
    return out;
}

void PutBytesBack(const QString &folder, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile file(folder + "/" + it.key());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(it.value());
    }
}

QStringList HiddenCopies(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression("^[.]"));
}

// A revision cut off between its commit and putting its copies in place, with the year's archive
// a link to a file in another folder: the state the kill leaves (the note, the copy beside the
// link's target, files of a copy's name the program never made in both folders) is made by hand. The next start puts the copy over the link's target (the
// link kept), removes the note and sweeps both folders of the program's own copies only. Where the
// link leads elsewhere by then, the start says it finds no copy beside the file the link leads to,
// naming the archive, and keeps the copy and the note.
TEST_F(ArchiveTest, TheNextStartFinishesACutOffRunOfALinkedArchive)
{
    const QString elsewhere = Folder().FilePath("shared");
    const QString moved = Folder().FilePath("moved");
    for (const bool repointed : {false, true}) {
        SCOPED_TRACE(repointed ? "the link leads elsewhere now" : "the link as the run left it");
        MakeArchive(elsewhere, "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
        const QString old2024 = AllTables(elsewhere + "/2024.mdb");
        QFile::remove(KakakuFile("2024.mdb"));
        ASSERT_TRUE(QFile::link(elsewhere + "/2024.mdb", KakakuFile("2024.mdb")));
        RunToCommit();
        const QString inUse = AllTables(Conn());
        const QMap<QString, QByteArray> kakaku = FolderBytes(KakakuDir()), shared = FolderBytes(elsewhere);
        ASSERT_EQ(HiddenCopies(elsewhere).size(), 1);
        const QString copy = elsewhere + "/" + HiddenCopies(elsewhere).first();
        EndApp();
        PutBytesBack(KakakuDir(), kakaku);
        PutBytesBack(elsewhere, shared);
        // Files of a copy's name the program never made, in both folders.
        Folder().WriteFile("shared/.2024.mdb.Old123", "not the program's copy");
        Folder().WriteFile("kakaku/.2023.mdb.Old456", "not the program's copy");
        if (repointed) {
            MakeArchive(moved, "2024.mdb");
            Folder().WriteFile("moved/.2024.mdb.Old789", "not the program's copy");
            QFile::remove(KakakuFile("2024.mdb"));
            ASSERT_TRUE(QFile::link(moved + "/2024.mdb", KakakuFile("2024.mdb")));
            Msgs().ExpectBox("前回の価格改訂は、価格データ '" + KakakuFile("2024.mdb") +
                             "' を置き換える前に中断されました。改訂後の価格データの作業用の写し '" + moved + "/" +
                             QFileInfo(copy).fileName() +
                             "' が見つかりません。価格データは元のままです。次回の起動時にもう一度探します。");
        }
        InitApp();
        Msgs().Verify();
        EXPECT_EQ(gPriceYear, "2025");
        EXPECT_TRUE(QFileInfo(KakakuFile("2024.mdb")).isSymLink());
        EXPECT_TRUE(QFile::exists(KakakuFile("2025.mdb")));
        EXPECT_EQ(HiddenCopies(KakakuDir()), QStringList({".2023.mdb.Old456"}));
        if (repointed) {
            EXPECT_TRUE(KakakuFiles().contains(clsKDBManager::RunNoteName()));
            // The folder the link leads to now is swept; the copy stays where its run made it.
            EXPECT_TRUE(HiddenCopies(elsewhere).contains(QFileInfo(copy).fileName()));
            EXPECT_EQ(HiddenCopies(moved), QStringList({".2024.mdb.Old789"}));
            EXPECT_EQ(AllTables(elsewhere + "/2024.mdb"), old2024);
            // Pointed back, the next start finishes the run.
            EndApp();
            QFile::remove(KakakuFile("2024.mdb"));
            ASSERT_TRUE(QFile::link(elsewhere + "/2024.mdb", KakakuFile("2024.mdb")));
            InitApp();
        }
        EXPECT_FALSE(KakakuFiles().contains(clsKDBManager::RunNoteName()));
        EXPECT_EQ(HiddenCopies(elsewhere), QStringList({".2024.mdb.Old123"}));
        EXPECT_EQ(AllTables(elsewhere + "/2024.mdb"), inUse);
        EXPECT_NE(inUse, old2024);
        QFile::remove(KakakuFile("2025.mdb"));
        QFile::remove(KakakuFile(".2023.mdb.Old456"));
        QFile::remove(elsewhere + "/.2024.mdb.Old123");
        QFile::remove(moved + "/.2024.mdb.Old789");
        Conn()->Execute("UPDATE [システム設定] SET [設定値] = '2024' WHERE [No] = 20");
    }
}

// A committed run whose copy the start cannot put in place (the archive was moved to another
// folder and linked in before the start, so the copy is not beside the file the link leads to):
// the clerk is told the copy is looked for again at the next start, and so it is still there then;
// with the archive back where the run left it, that start finishes the run and no year is lost.
TEST_F(ArchiveTest, ACommittedRunsCopyTheStartCannotPlaceStaysForTheNextStart)
{
    MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
    RunToCommit();
    const QString inUse = AllTables(Conn());
    const QMap<QString, QByteArray> left = FolderBytes(KakakuDir());
    EndApp();
    PutBytesBack(KakakuDir(), left);
    const QStringList copy = HiddenCopies(KakakuDir()).filter(QRegularExpression("^[.]2024[.]mdb[.]"));
    ASSERT_EQ(copy.size(), 1);
    const QString shared = Folder().FilePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(QFile::rename(KakakuFile("2024.mdb"), shared + "/2024.mdb"));
    ASSERT_TRUE(QFile::link(shared + "/2024.mdb", KakakuFile("2024.mdb")));

    const QString told = StartAgainTelling();
    EXPECT_TRUE(told.contains("価格データ '" + KakakuFile("2024.mdb") + "'")) << told.toStdString();
    EXPECT_TRUE(told.contains("次回の起動時にもう一度探します")) << told.toStdString();
    EXPECT_TRUE(KakakuFiles().contains(clsKDBManager::RunNoteName()));
    EXPECT_TRUE(HiddenCopies(KakakuDir()).contains(copy.first()));

    EndApp();
    ASSERT_TRUE(QFile::remove(KakakuFile("2024.mdb")));
    ASSERT_TRUE(QFile::rename(shared + "/2024.mdb", KakakuFile("2024.mdb")));
    InitApp();
    Msgs().Verify();
    EXPECT_FALSE(KakakuFiles().contains(clsKDBManager::RunNoteName()));
    EXPECT_EQ(AllTables(KakakuFile("2024.mdb")), inUse);
    EXPECT_TRUE(QFile::exists(KakakuFile("2025.mdb")));
}

// A committed run whose copy could not be put in place (another file's second name under the
// archive's) leaves its note for the next start. A second run in the same session is refused
// before its commit, the note kept as it was: otherwise its own note would replace the first's, and
// the next start would take the first run's copy for a stray one and sweep it (its year lost).
TEST_F(ArchiveTest, ARunIsRefusedWhileAnEarlierRunsNoteStays)
{
    MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
    RunToCommit();
    const QString inUse = AllTables(Conn());
    Folder().WriteFile("kakaku/other.txt", "another file");
    ASSERT_EQ(::link(QFile::encodeName(KakakuFile("other.txt")).constData(),
                     QFile::encodeName(KakakuFile("2025.mdb")).constData()),
              0);
    EXPECT_THROW(Kdb().KDBPutInPlace(), AppError);
    const QByteArray note = Folder().ReadFile("kakaku/" + clsKDBManager::RunNoteName());
    ASSERT_FALSE(note.isEmpty());

    Kdb().KDBOpen(KakakuDir(), "2024.mdb");
    Kdb().BackupKTable();
    Kdb().KDBClose();
    try {
        Kdb().KDBNoteRun("2025", "2026");
        ADD_FAILURE() << "a second run was noted over the first's note";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.Description().contains(KakakuFile(clsKDBManager::RunNoteName())))
            << e.Description().toStdString();
    }
    Kdb().KDBDiscard();
    EXPECT_EQ(Folder().ReadFile("kakaku/" + clsKDBManager::RunNoteName()), note);

    EndApp();
    ASSERT_TRUE(QFile::remove(KakakuFile("2025.mdb")));
    InitApp();
    Msgs().Verify();
    EXPECT_FALSE(KakakuFiles().contains(clsKDBManager::RunNoteName()));
    EXPECT_EQ(AllTables(KakakuFile("2024.mdb")), inUse);
    EXPECT_TRUE(QFileInfo(KakakuFile("2025.mdb")).isFile()); // the first run's new archive
    EXPECT_EQ(HiddenCopies(KakakuDir()), QStringList());
}

// The start acts on no path a note spells and removes no file it cannot prove it made for the
// run. A note written by hand that names two of the user's own files outside the kakaku folder as
// a run's copies leaves both as they were (a run that never committed: the note goes; one that
// committed: the clerk is told naming the archive, and the note stays). A committed run whose note
// spells another path to the kakaku folder (where another workstation mounts it, or where it was
// before it moved) is finished all the same. Files of a copy's name that another program is writing
// beside the files links in the kakaku folder lead to (a copy tool receiving a newer archive, an
// office program saving the document a link leads to) stay.
TEST_F(ArchiveTest, TheStartTouchesOnlyTheCopiesItProvesItMadeForTheRun)
{
    MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
    Folder().WriteFile("Documents/sheet.ods", "the user's spreadsheet");
    Folder().WriteFile(".ssh/authorized_keys", "ssh-ed25519 AAAA the user's key");
    const QString sheet = Folder().FilePath("Documents/sheet.ods"), keys = Folder().FilePath(".ssh/authorized_keys");
    for (const bool committed : {false, true}) {
        SCOPED_TRACE(committed ? "the note of a committed run" : "the note of a run that never committed");
        Folder().WriteFile("kakaku/" + clsKDBManager::RunNoteName(),
                           QString("From=2024\nTo=2025\nCopy=%1\t%2/2025.mdb\nCopy=%3\t%2/2024.mdb\n")
                               .arg(sheet, KakakuDir(), keys)
                               .toUtf8());
        Conn()->Execute(
            QString("UPDATE [システム設定] SET [設定値] = '%1' WHERE [No] = 20").arg(committed ? "2025" : "2024"));
        const QString told = StartAgainTelling();
        EXPECT_EQ(Folder().ReadFile("Documents/sheet.ods"), QByteArray("the user's spreadsheet"));
        EXPECT_EQ(Folder().ReadFile(".ssh/authorized_keys"), QByteArray("ssh-ed25519 AAAA the user's key"));
        EXPECT_EQ(KakakuFiles().contains(clsKDBManager::RunNoteName()), committed);
        if (committed) {
            EXPECT_TRUE(told.contains("価格データ '" + KakakuFile("2025.mdb") + "'")) << told.toStdString();
            EXPECT_TRUE(told.contains("確かめられない")) << told.toStdString();
        } else {
            EXPECT_EQ(told, QString());
        }
        QFile::remove(KakakuFile(clsKDBManager::RunNoteName()));
    }

    // A committed run's note spelling another path to the kakaku folder.
    Conn()->Execute("UPDATE [システム設定] SET [設定値] = '2024' WHERE [No] = 20");
    Conn()->Execute("INSERT INTO [価格種目] ([ID], [種目]) VALUES (8001, '使用中')");
    const QString old2024 = AllTables(KakakuFile("2024.mdb"));
    RunToCommit();
    const QString inUse = AllTables(Conn());
    const QMap<QString, QByteArray> left = FolderBytes(KakakuDir());
    EndApp();
    PutBytesBack(KakakuDir(), left);
    QStringList lines = QString::fromUtf8(Folder().ReadFile("kakaku/" + clsKDBManager::RunNoteName())).split('\n');
    int named = 0;
    for (QString &line : lines) {
        if (!line.startsWith("Copy="))
            continue;
        const QStringList pair = line.mid(5).split('\t');
        ASSERT_EQ(pair.size(), 2);
        line = "Copy=/mnt/workstation2/kakaku/" + QFileInfo(pair[0]).fileName() + "\t/mnt/workstation2/kakaku/" +
               QFileInfo(pair[1]).fileName();
        ++named;
    }
    EXPECT_EQ(named, 2);
    Folder().WriteFile("kakaku/" + clsKDBManager::RunNoteName(), lines.join('\n').toUtf8());
    InitApp();
    Msgs().Verify();
    EXPECT_EQ(gPriceYear, "2025");
    EXPECT_FALSE(KakakuFiles().contains(clsKDBManager::RunNoteName()));
    EXPECT_EQ(HiddenCopies(KakakuDir()), QStringList());
    EXPECT_EQ(AllTables(KakakuFile("2024.mdb")), inUse);
    EXPECT_NE(inUse, old2024);
    EXPECT_TRUE(QFile::exists(KakakuFile("2025.mdb")));

    // Other programs writing beside the files links in the kakaku folder lead to: a copy tool
    // receiving a newer archive (the bytes of an archive the program put in place, its mark
    // included) and an office program saving a document.
    const QString shared = Folder().FilePath("shared");
    MakeArchive(shared, "2030.mdb");
    ASSERT_TRUE(QFile::link(shared + "/2030.mdb", KakakuFile("2030.mdb")));
    Folder().WriteFile("docs/report.odt", "a report");
    ASSERT_TRUE(QFile::link(Folder().FilePath("docs/report.odt"), KakakuFile("readme.odt")));
    const QByteArray received = Folder().ReadFile("kakaku/2024.mdb");
    QFile tool(shared + "/.2030.mdb.Rx4Tz9"), office(Folder().FilePath("docs/.report.odt.Sv8Qw2"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    ASSERT_TRUE(office.open(QIODevice::WriteOnly));
    tool.write(received);
    office.write("a report, saved");
    tool.flush();
    office.flush();
    // And a copy tool receiving a run's note into the kakaku folder: its file holds the note's
    // first line, but only a name the program made proves a note's temporary file its own.
    const QString noteCopy = "kakaku/." + clsKDBManager::RunNoteName() + ".Qw12Er";
    const QByteArray noteBytes("Note=Kelmora price run\nFrom=2024\nTo=2025\n");
    Folder().WriteFile(noteCopy, noteBytes);
    EndApp();
    InitApp();
    Msgs().Verify();
    EXPECT_EQ(Folder().ReadFile("shared/.2030.mdb.Rx4Tz9"), received);
    EXPECT_EQ(Folder().ReadFile("docs/.report.odt.Sv8Qw2"), QByteArray("a report, saved"));
    EXPECT_EQ(Folder().ReadFile(noteCopy), noteBytes);
}

// What a mark forged by whoever writes the kakaku folder buys: the run's number is in the note, so
// a hand-made copy can carry the mark of a committed run. It buys no file outside the folder: a
// hand-made journal beside that copy naming one of the user's files as its super-journal (which
// SQLite removes once it has rolled the journal back) is not rolled back, the user's file stays,
// the copy is not put in place and the clerk is told naming the archive.
TEST_F(ArchiveTest, AForgedCopyWithAJournalNamingAUsersFileRemovesNothingOutsideTheFolder)
{
    MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
    Folder().WriteFile("Documents/sheet.ods", "the user's spreadsheet");
    const QString sheet = Folder().FilePath("Documents/sheet.ods");
    const QString name = ".2025.mdb.Ab12Cd", run = "0123456789abcdef";
    auto mark = [](const QByteArray &text) {
        return qFromBigEndian<qint32>(QCryptographicHash::hash(text, QCryptographicHash::Sha256).constData());
    };
    const QString copy = KakakuFile(name);
    ASSERT_TRUE(QFile::copy(KakakuFile("2024.mdb"), copy));
    {
        Connection c;
        c.Open(copy);
        c.ExecuteScript(QString("PRAGMA user_version = %1; PRAGMA application_id = %2;")
                            .arg(mark("Kelmora price copy\t" + name.toUtf8()))
                            .arg(mark("Kelmora price run\t" + name.toUtf8() + '\t' + run.toUtf8())));
        c.Close();
    }
    // A hot journal of no page, naming the user's file as its super-journal.
    QFile db(copy);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray head = db.read(100);
    const quint32 pageSize =
        qFromBigEndian<quint16>(head.constData() + 16) == 1 ? 65536u : qFromBigEndian<quint16>(head.constData() + 16);
    const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToBigEndian(v, b.data());
        return b;
    };
    QByteArray journal = magic + be32(0) + be32(0) + be32(quint32(db.size() / pageSize)) + be32(512) + be32(pageSize);
    journal.append(512 - journal.size(), '\0');
    const QByteArray super = QFile::encodeName(sheet);
    quint32 sum = 0;
    for (const char ch : super)
        sum += quint32(qint32(ch));
    journal += be32(0x40000000u / pageSize + 1) + super + be32(quint32(super.size())) + be32(sum) + magic;
    db.close();
    Folder().WriteFile("kakaku/" + name + "-journal", journal);
    Folder().WriteFile(
        "kakaku/" + clsKDBManager::RunNoteName(),
        QString("Note=Kelmora price run\nFrom=2024\nTo=2025\nRun=%1\nCopy=%2\t2025.mdb\n").arg(run, name).toUtf8());
    Conn()->Execute("UPDATE [システム設定] SET [設定値] = '2025' WHERE [No] = 20");
    const QString told = StartAgainTelling();
    EXPECT_EQ(Folder().ReadFile("Documents/sheet.ods"), QByteArray("the user's spreadsheet"));
    EXPECT_FALSE(QFile::exists(KakakuFile("2025.mdb")));
    EXPECT_TRUE(told.contains("価格データ '" + KakakuFile("2025.mdb") + "'")) << told.toStdString();
    EXPECT_TRUE(KakakuFiles().contains(clsKDBManager::RunNoteName()));
}

// A revision of a linked archive killed before each of its steps (in a child process, SIGKILL):
// the next start leaves either the year before (the archive behind the link as it was, no new
// year) or the year after (the archive behind the link holding the prices that were in use, the
// new year's archive there), never a note, a hidden copy in either folder or a message.
TEST_F(ArchiveTest, ARevisionOfALinkedArchiveKilledAtEachStepLosesNoYear)
{
    const QString elsewhere = Folder().FilePath("shared");
    Conn()->Execute("INSERT INTO [価格種目] ([ID], [種目]) VALUES (8001, '使用中')");
    const QString used = AllTables(Conn());
    const std::vector<std::function<void()>> steps = {
        [&] { Conn()->BeginTrans(); },
        [&] { Kdb().KDBOpen(KakakuDir(), "2024.mdb"); },
        [&] { Kdb().BackupKTable(); },
        [&] { Kdb().KDBCreate(KakakuDir(), "2025.mdb"); },
        [&] { Conn()->Execute("INSERT INTO [価格種目] ([ID], [種目]) VALUES (8002, '新年度')"); },
        [&] { Kdb().KDBNoteRun("2024", "2025"); },
        [&] { Conn()->Execute("UPDATE [システム設定] SET [設定値] = '2025' WHERE [No] = 20"); },
        [&] { Conn()->CommitTrans(); },
        [&] { Kdb().KDBPutInPlace(); },
    };
    for (size_t killAt = 0; killAt <= steps.size(); ++killAt) {
        SCOPED_TRACE("killed before step " + std::to_string(killAt));
        MakeArchive(elsewhere, "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
        const QString old2024 = AllTables(elsewhere + "/2024.mdb");
        QFile::remove(KakakuFile("2024.mdb"));
        ASSERT_TRUE(QFile::link(elsewhere + "/2024.mdb", KakakuFile("2024.mdb")));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (size_t i = 0; i < steps.size(); ++i) {
                if (i == killAt)
                    raise(SIGKILL);
                steps[i]();
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (killAt < steps.size())
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EndApp();
        InitApp();
        Msgs().Verify();
        EXPECT_TRUE(QFileInfo(KakakuFile("2024.mdb")).isSymLink());
        EXPECT_FALSE(KakakuFiles().contains(clsKDBManager::RunNoteName()));
        EXPECT_EQ(HiddenCopies(KakakuDir()), QStringList());
        EXPECT_EQ(HiddenCopies(elsewhere), QStringList());
        if (gPriceYear == "2025") {
            EXPECT_GE(killAt, 8u);
            EXPECT_EQ(AllTables(elsewhere + "/2024.mdb"), used);
            EXPECT_TRUE(QFile::exists(KakakuFile("2025.mdb")));
        } else {
            EXPECT_EQ(gPriceYear, "2024");
            EXPECT_LT(killAt, 8u);
            EXPECT_EQ(AllTables(elsewhere + "/2024.mdb"), old2024);
            EXPECT_EQ(AllTables(Conn()), used);
            EXPECT_FALSE(QFile::exists(KakakuFile("2025.mdb")));
        }
        // Back to the year before for the next kill.
        QFile::remove(KakakuFile("2025.mdb"));
        Conn()->Execute("DELETE FROM [価格種目] WHERE [ID] = 8002");
        Conn()->Execute("UPDATE [システム設定] SET [設定値] = '2024' WHERE [No] = 20");
    }
}

// An archive that is no sound database (bytes that are no database, one cut short) is refused
// naming the archive, never the hidden working copy the engine read it under, and no copy stays.
TEST_F(ArchiveTest, AGarbledOrCutArchiveIsRefusedNamingTheArchive)
{
    MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '古い');");
    QByteArray whole = Folder().ReadFile("kakaku/2024.mdb");
    ASSERT_GT(whole.size(), 8192);
    Folder().WriteFile("kakaku/2027.mdb", QByteArray("this is no database at all, only text").repeated(200));
    Folder().WriteFile("kakaku/2028.mdb", whole.left(whole.size() / 2));
    for (const QString name : {"2027.mdb", "2028.mdb"}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList before = QDir(KakakuDir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const AppError e = RaisedError([&] { Kdb().KDBOpen(KakakuDir(), name); });
        EXPECT_EQ(e.Number(), ERR_DB);
        EXPECT_TRUE(e.Description().startsWith("価格データ '" + KakakuFile(name) + "' を使用できません。"))
            << e.Description().toStdString();
        EXPECT_FALSE(e.Description().contains("/." + name)) << e.Description().toStdString();
        EXPECT_EQ(Kdb().Connection(), nullptr);
        EXPECT_EQ(QDir(KakakuDir()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    }
}

// An archive folder on a full disk (to the last byte, or short of the copy by a page) or on one
// mounted read-only: the run's copy of an archive is refused naming the file that could not be
// written (the copy on a full disk; the archive, which cannot be replaced, on a read-only one) and
// the cause in Japanese, and no copy is left in the folder.
TEST_F(ArchiveTest, ACopyThatCannotBeWrittenIsRefusedSayingWhy)
{
    QString skip;
    const auto disk = TestMount::SmallDisk(Folder().FilePath("kakaku-disk"), 1024 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    MakeArchive(disk->Path(), "Kakaku_2026.mdb");
    const QString archive = disk->Path() + "/Kakaku_2026.mdb";
    ASSERT_GT(QFileInfo(archive).size(), 8192);
    const QStringList files = disk->Files();
    const TestMount::Refusing cases[] = {
        {"full", 0, "ディスクの空き容量が足りません。"},
        {"a page short", QFileInfo(archive).size() - 4096, "ディスクの空き容量が足りません。"},
        {"read-only", -1, "読み取り専用の場所です。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(disk->Enter(c));
        const AppError e = RaisedError([&] { Kdb().KDBOpen(disk->Path(), "Kakaku_2026.mdb"); });
        if (c.free >= 0) {
            const QRegularExpression copy("^価格データ '" + QRegularExpression::escape(archive) + "' の作業用の写し '" +
                                          QRegularExpression::escape(disk->Path() + "/.Kakaku_2026.mdb.") +
                                          "(?:[0-9a-f]{8}-[0-9a-f]{16}|XXXXXX)' に書き込めません。" + c.cause +
                                          "価格データは元のままです。$");
            EXPECT_TRUE(copy.match(e.Description()).hasMatch()) << e.Description().toStdString();
        } else {
            EXPECT_EQ(e.Description(), "ファイル '" + archive + "' に書き込めません。" + c.cause);
        }
        EXPECT_EQ(disk->Files(), files);
        ASSERT_TRUE(disk->Leave(c));
    }
    disk->Empty();
    Kdb().KDBOpen(disk->Path(), "Kakaku_2026.mdb");
    EXPECT_NE(Kdb().Connection(), nullptr);
    Kdb().KDBDiscard();
    EXPECT_EQ(QDir(disk->Path()).entryList(QDir::Files | QDir::Hidden), files);
}

// An archive linked in from another folder opens, and a run's changes reach the file the link
// leads to, the link kept. An empty file or a database without the price tables under an
// archive's name is refused naming the archive (never the engine's words nor the hidden working
// copy), and the run keeps no copy of it.
TEST_F(ArchiveTest, ALinkedArchiveOpensAndOneWithoutThePriceTablesIsRefusedByName)
{
    const QString elsewhere = Folder().FilePath("shared");
    MakeArchive(elsewhere, "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目], [名称]) VALUES (7, '義足', '共有');");
    QDir().mkpath(KakakuDir());
    ASSERT_TRUE(QFile::link(elsewhere + "/2024.mdb", KakakuFile("2024.mdb")));
    Kdb().KDBOpen(KakakuDir(), "2024.mdb");
    Kdb().CopyKTable();
    EXPECT_EQ(Ids(Conn(), "価格種目"), QStringList({"7"}));
    Conn()->Execute("INSERT INTO [価格種目] ([ID], [種目], [名称]) VALUES (8, '義足', '追加')");
    Kdb().BackupKTable();
    Kdb().KDBClose();
    Kdb().KDBPutInPlace();
    EXPECT_TRUE(QFileInfo(KakakuFile("2024.mdb")).isSymLink());
    EXPECT_EQ(ArchiveIds(elsewhere + "/2024.mdb", "価格種目"), QStringList({"7", "8"}));

    QFile empty(KakakuFile("2025.mdb"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    {
        Connection other;
        Connection::CreateDatabase(KakakuFile("2026.mdb"));
        other.Open(KakakuFile("2026.mdb"));
        other.Execute("CREATE TABLE [価格種目] ([ID] INTEGER)");
    }
    const QString refused = "価格データ '%1' を使用できません。価格データの表 (%2) がありません。";
    const QString all = "価格種目、価格基本、価格加算、価格要素、価格部品";
    for (const auto &[name, missing] :
         {std::pair{QString("2025.mdb"), all},
          std::pair{QString("2026.mdb"), QString("価格基本、価格加算、価格要素、価格部品")}}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList before = KakakuFiles();
        const AppError e = RaisedError([&] { Kdb().KDBOpen(KakakuDir(), name); });
        EXPECT_EQ(e.Number(), ERR_DB);
        EXPECT_EQ(e.Description(), refused.arg(KakakuFile(name), missing));
        EXPECT_EQ(Kdb().Connection(), nullptr);
        EXPECT_EQ(QDir(KakakuDir()).entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    }
}

// An archive's name that stands for a file the program keeps otherwise (the database in use,
// linked in from its folder or kept in the kakaku folder itself) is refused naming that file,
// before anything is copied: a run never writes its archive over it. The database stays as it
// was, the link stays, and no copy is left behind.
TEST_F(ArchiveTest, AnArchiveThatIsTheDatabaseInUseIsRefused)
{
    QDir().mkpath(KakakuDir());
    const QString elsewhere = Folder().FilePath("data");
    MakeArchive(elsewhere, "Kelmora.mdb");
    MakeArchive(KakakuDir(), "2025.mdb");
    const QString linked = elsewhere + "/Kelmora.mdb";
    ASSERT_TRUE(QFile::link(linked, KakakuFile("2024.mdb")));
    for (const auto &[name, db] :
         {std::pair{QString("2024.mdb"), linked}, std::pair{QString("2025.mdb"), KakakuFile("2025.mdb")}}) {
        SCOPED_TRACE(name.toStdString());
        FileSystem::KeepFromChosenNames("archive in use", {{db, "このプログラムが使用中のデータベース"}});
        const auto forget = qScopeGuard([] { FileSystem::KeepFromChosenNames("archive in use", {}); });
        const QString before = AllTables(db);
        const QStringList files = KakakuFiles();
        const AppError e = RaisedError([&] {
            Kdb().KDBOpen(KakakuDir(), name);
            Kdb().BackupKTable();
            Kdb().KDBClose();
            Kdb().KDBPutInPlace();
        });
        EXPECT_EQ(e.Number(), ERR_DB);
        EXPECT_EQ(e.Description(), "ファイル '" + db + "' に書き込めません。このプログラムが使用中のデータベース '" +
                                       db + "' です。安全のため、何も書き込んでいません。");
        Kdb().KDBDiscard();
        EXPECT_EQ(AllTables(db), before);
        EXPECT_EQ(KakakuFiles(), files);
    }
    EXPECT_TRUE(QFileInfo(KakakuFile("2024.mdb")).isSymLink());
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden), QStringList{"Kelmora.mdb"});
}

TEST_F(ArchiveTest, OpeningAndClosingArchives)
{
    // Closing what was never opened, and twice.
    EXPECT_NO_THROW(Kdb().KDBClose());
    EXPECT_NO_THROW(Kdb().KDBClose());
    EXPECT_EQ(RaisedNumber([&] { Kdb().BackupKTable(); }), 3704);

    // An empty folder: the name alone is the data source. Section DB gives the connection
    // string (kept for diagnostics).
    MakeArchive(KakakuDir(), "2024.mdb");
    Kdb().KDBOpen("", KakakuFile("2024.mdb"));
    ASSERT_NE(Kdb().Connection(), nullptr);
    EXPECT_TRUE(Kdb().Connection()->IsOpen());
    EXPECT_TRUE(Kdb().Connection()->ConnectionString().startsWith(
        "Provider=SQLite;Data Source=" + KakakuFile("2024.mdb") + ";User ID=Admin;Password=;Mode=Share Deny None;"));
    Kdb().KDBClose();
    Kdb().KDBClose();
    EXPECT_EQ(Kdb().Connection(), nullptr);

    // A missing archive names its file; the run has no copy of it.
    const AppError missing = RaisedError([&] { Kdb().KDBOpen(KakakuDir(), "1999.mdb"); });
    EXPECT_EQ(missing.Number(), ERR_DB);
    EXPECT_TRUE(missing.Description().contains(KakakuFile("1999.mdb"))) << missing.Description().toStdString();
    EXPECT_EQ(RaisedNumber([&] { Kdb().CopyKTable(); }), 3704);
    EXPECT_EQ(KakakuFiles().filter(QRegularExpression("(^|[.])1999[.]mdb")), QStringList());
    EXPECT_FALSE(Kdb().KDBExists(KakakuDir(), "1999.mdb"));
}

TEST_F(ArchiveTest, SetLastIdGivesEachTableItsHighestIdPlusOne)
{
    Conn()->ExecuteScript(kOwnRowsSql);
    Conn()->Execute("DELETE FROM [価格加算]");
    Kdb().SetLastID();
    EXPECT_EQ(LastValue("価格種目ID"), "9000002");
    EXPECT_EQ(LastValue("価格基本ID"), "403");
    EXPECT_EQ(LastValue("価格加算ID"), "1");
    EXPECT_EQ(LastValue("価格要素ID"), "605");
    EXPECT_EQ(LastValue("価格部品ID"), "9000003");
}

} // namespace
