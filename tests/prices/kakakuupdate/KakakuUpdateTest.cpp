// The price revision dialog driven by control name over the price fixture at 2024, with the
// workshop's own price rows and three templates: a revision to 2025 from five revision files
// and the switch back, a failing step at every stage leaving everything as it was, the checks
// before anything is written, and the menu's button.
#include "../revision/RevisionTestBase.h"
#include "KakakuUpdateDriving.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "core/ModalHost.h"
#include "core/clsLogger.h"
#include "platform/db/DatabaseTaskMark.h"
#include "support/WatchedPipe.h"
#include "support/app/SqliteShell.h"
#include "templates/TemplateSeed.h"
#include "ui/DataSourceChooser.h"

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

const QString kDone = "価格改訂が完了しました。";
const QString kProblems =
    "更新処理中に該当するデータが存在しない。またはデータが複数存在しました。ログ内容をご確認ください。";

// The revision files of 2025 for the fixture's rows: new prices, the ring 半月 金属 withdrawn,
// the addition 膝継手（遊動式） still twice with differing prices.
const QStringList kItem2025 = {"1,殻構造義足,大腿義足,大腿義足,差込式", "2,殻構造義足,大腿義足,大腿義足,吸着式",
                               "4,下肢装具,長下肢装具,長下肢装具,両側支柱", "7,車椅子,普通型,普通型,標準"};
const QStringList kBase2025 = {"101,1,殻構造義足,大腿義足,大腿義足,差込式,,,151000,151000,151000,150000,150000,150000",
                               "201,4,下肢装具,長下肢装具,長下肢装具,両側支柱,,1,61000,59000,56000,60000,58000,55000",
                               "202,5,下肢装具,長下肢装具,長下肢装具,両側支柱,,2,51000,49000,46000,50000,48000,45000"};
const QStringList kAdd2025 = {"501,1,下肢装具,長下肢装具,膝継手（遊動式）,1,12500,12000",
                              "505,5,下肢装具,長下肢装具,膝継手（遊動式）,2,6500,6000"};
const QStringList kElmt2025 = {"601,1,下肢装具,長下肢装具,支柱,両側金属支柱,12000,11500,11000,20000,19000,18000",
                               "603,3,殻構造義足,大腿義足,ソケット,熱硬化性樹脂,41000,41000,39000,40000,40000,38000"};
const QStringList kParts2025 = {"701,殻構造義足,膝継手,単軸,架空工業,K-100,1,使用,,標準品,51000,50000",
                                "703,殻構造義足,足部,SACH足,サンプル製作所,,1,使用,,コードなし,21000,20000",
                                "704,下肢装具,足継手,遊動,サンプル製作所,A-1,1,使用,,,5000,6000"};

class KakakuUpdateTest : public RevisionTest, public KakakuUpdateDriver {
protected:
    void SetUp() override
    {
        RevisionTest::SetUp();
        if (HasFatalFailure())
            return;
        Conn()->ExecuteScript(kOwnRowsSql);
        Conn()->Execute("INSERT INTO [価格部品] ([ID], [種目], [名称], [形式], [使用設定], [新価格], [有効Flg])"
                        " VALUES (9000003, '下肢装具', '自作ベルト', '標準', 1, 2500, 0)");
        TemplateSeed::ProductTemplate(Conn(), "00000001", "L-100");
        TemplateSeed::Header(Conn(), "00000002", "P-5", "部品だけ", "6000", "6000", "6000");
        TemplateSeed::Item(Conn(), "00000002", 1, "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1");
        TemplateSeed::Cp(Conn(), "00000002", 1, 1, "足継手", "遊動", "サンプル製作所", "A-1", "1", "6000");
        TemplateSeed::Header(Conn(), "00000003", "O-1", "自作部品", "2500", "2500", "2500");
        TemplateSeed::Item(Conn(), "00000003", 1, "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1");
        TemplateSeed::Cp(Conn(), "00000003", 1, 1, "自作ベルト", "標準", "自作", "", "1", "2500");
        source = Folder().FilePath("media/2025");
        WriteSource(source);
        OpenDialog();
    }
    void TearDown() override
    {
        dlg.reset();
        RevisionTest::TearDown();
    }

    static void WriteSource(const QString &folder, const QStringList &add = kAdd2025,
                            const QStringList &elmt = kElmt2025)
    {
        WriteCp932Lines(folder + "/価格種目.csv", kItem2025);
        WriteCp932Lines(folder + "/価格基本.csv", kBase2025);
        WriteCp932Lines(folder + "/価格加算.csv", add);
        WriteCp932Lines(folder + "/価格要素.csv", elmt);
        WriteCp932Lines(folder + "/価格部品.csv", kParts2025);
    }

    // "code:year:small/middle/big" of every template, in code order.
    QStringList Templates()
    {
        return ColumnOf(Conn(), "SELECT [製品コード] & ':' & [価格設定年度] & ':' & [小人価格] & '/' & [中人価格] & '/'"
                                " & [大人価格] FROM [マスタ見積情報] ORDER BY [製品コード]");
    }
    QString No20() { return One("SELECT [設定値] FROM [システム設定] WHERE [No] = 20"); }

    // Everything a change of price year touches.
    struct State {
        QString tables, selection, templates, no20, priceYear;
        QMap<QString, QByteArray> files;
    };
    State Snapshot()
    {
        State s;
        s.tables = AllTables(Conn());
        s.selection = TableRowsText(Conn(), "基本要素選択");
        for (const char *t : {"マスタ見積情報", "マスタ見積種目", "マスタ見積基本製作要素", "マスタ見積完成要素"})
            s.templates += TableRowsText(Conn(), QString::fromUtf8(t));
        s.no20 = No20();
        s.priceYear = gPriceYear;
        for (const QString &name : KakakuFiles()) {
            QFile f(KakakuFile(name));
            f.open(QIODevice::ReadOnly);
            s.files.insert(name, f.readAll());
        }
        return s;
    }
    void ExpectUnchanged(const State &before)
    {
        const State now = Snapshot();
        EXPECT_EQ(now.tables, before.tables);
        EXPECT_EQ(now.selection, before.selection);
        EXPECT_EQ(now.templates, before.templates);
        EXPECT_EQ(now.no20, before.no20);
        EXPECT_EQ(now.priceYear, before.priceYear);
        EXPECT_EQ(now.files.keys(), before.files.keys());
        EXPECT_TRUE(now.files == before.files) << "an archive changed";
        EXPECT_EQ(Conn()->TransLevel(), 0);
        EXPECT_FALSE(dlg->Busy());
        EXPECT_TRUE(Ctl<QPushButton>("cbKakaku")->isEnabled());
    }

    QString source;
};

// A revision to 2025 from a folder, then the switch back to 2024.
TEST_F(KakakuUpdateTest, RevisionToANewYearThenSwitchBack)
{
    EXPECT_EQ(dlg->windowTitle(), "価格改訂");
    EXPECT_EQ(Ctl<QLabel>("Label_top", 6)->text(), "価　格　デ　ー　タ　改　訂");
    EXPECT_TRUE(Option(0)->isChecked());
    EXPECT_FALSE(Option(3)->isEnabled());
    EXPECT_EQ(Ctl<ImDate>("idtSelYear")->text(), "2026");
    EXPECT_EQ(Ctl<QPushButton>("cbKakaku")->text(), "価格改訂(&K)");
    const State before = Snapshot();
    const int mark = LogMessages().size();

    // While the run goes (here: at the re-pricing's message) the dialog cannot be closed.
    bool refusedToClose = false;
    MsgBoxHook answer = SetMsgBoxHook(nullptr);
    SetMsgBoxHook([&](const MsgBoxRequest &r) {
        if (r.Prompt == kProblems) {
            dlg->close();
            dlg->reject();
            refusedToClose = dlg->isVisible() && dlg->Busy() && !Ctl<QPushButton>("cbClose")->isEnabled();
        }
        return answer(r);
    });
    Msgs().ExpectMsg(902, kProblems).ExpectMsg(902, kDone);
    Revise(source, "2025");
    Msgs().Verify();
    SetMsgBoxHook(answer);
    EXPECT_TRUE(refusedToClose);

    // The year in use, stored and in memory.
    EXPECT_EQ(No20(), "2025");
    EXPECT_EQ(gPriceYear, "2025");
    // The price tables: the file's lines and the own rows (9000000 is an official row).
    EXPECT_EQ(Ids(Conn(), "価格種目"), (QStringList{"1", "2", "4", "7", "9000001"}));
    EXPECT_EQ(Ids(Conn(), "価格部品"), (QStringList{"701", "703", "704", "9000002", "9000003"}));
    const struct {
        const char *labels, *bar, *counts;
    } rows[] = {{"lblItemCnt", "prgItem", "5／5"},        {"lblBaseCnt", "prgBase", "3／3"},
                {"lblAddCnt", "prgAdd", "2／2"},          {"lblElmtCnt", "prgElmt", "2／2"},
                {"lblPartsCnt", "prgParts", "5／5"},      {"lblBsElmCnt", "prgBsElm", "10／10"},
                {"lblKakakuUpCnt", "prgKakakuUp", "3／3"}};
    for (const auto &r : rows) {
        EXPECT_EQ(Counts(r.labels), r.counts) << r.labels;
        EXPECT_EQ(Bar(r.bar), 1.0) << r.bar;
    }
    // The archives: 2024 holds the tables that were in use, 2025 the official rows of the files,
    // Kbetu the own rows; nothing else is left in the folder.
    EXPECT_EQ(KakakuFiles(), (QStringList{"2024.mdb", "2025.mdb", "Kakaku_Org.mdb", "Kbetu.mdb"}));
    EXPECT_EQ(AllTables(KakakuFile("2024.mdb")), before.tables);
    EXPECT_EQ(ArchiveIds(KakakuFile("2025.mdb"), "価格種目"), (QStringList{"1", "2", "4", "7"}));
    EXPECT_EQ(ArchiveIds(KakakuFile("Kbetu.mdb"), "価格部品"), (QStringList{"9000002", "9000003"}));
    // The pick list from the new tables.
    EXPECT_EQ(ColumnOf(Conn(), "SELECT [ID] & ':' & [種目] & '/' & [製作要素] & '/' & [原材料] FROM [基本要素選択]"
                               " WHERE [ID] > 5 ORDER BY [ID]"),
              (QStringList{"6:下肢装具/基本価格/＊", "7:殻構造義足/基本価格/＊", "8:下肢装具/加算/膝継手（遊動式）",
                           "9:下肢装具/支柱/両側金属支柱", "10:殻構造義足/ソケット/熱硬化性樹脂"}));
    // Every template re-priced and stamped: 支柱 × 2 = 2 × 12,000 = 24,000 adult; the withdrawn
    // 半月, which the new tables no longer price, keeps its amounts (and is logged); the addition
    // takes the lower ID's 12,500; a 5,000-yen part counts in all three totals; the own part keeps
    // its price.
    EXPECT_EQ(Templates(),
              (QStringList{"L-100:2025:367000/373300/376500", "O-1:2025:2500/2500/2500", "P-5:2025:5000/5000/5000"}));
    EXPECT_EQ(ColumnOf(Conn(), "SELECT [製作要素] & ':' & [小人価格] & '/' & [中人価格] & '/' & [大人価格]"
                               " FROM [マスタ見積基本製作要素] WHERE [製品ID] = '00000001' AND [製品種目No] = 1"
                               " ORDER BY [要素No]"),
              (QStringList{"基本価格:56000/59000/61000", "加算:12500/12500/12500", "支柱:22000/23000/24000",
                           "半月:4500/4800/5000"}));
    const QString head = "価格マスタに[製品コード=L-100],[製品ID=00000001],[種目=下肢装具],[採型区分=長下肢装具],"
                         "[名称=長下肢装具],[型式=両側支柱],[採型採寸=1],";
    QStringList problems;
    for (const QString &line : LogMessages().mid(mark))
        if (line.startsWith("価格マスタに"))
            problems << line;
    EXPECT_EQ(problems, (QStringList{head + "[製作要素=加算],[原材料等=膝継手（遊動式）]のデータは複数存在します｡"
                                            "[大人価格：12500],[中人価格：12500],[小人価格：12500]で更新します。",
                                     head + "[製作要素=半月],[原材料等=金属]のデータは存在しません｡"}));
    EXPECT_EQ(Msgs().OpenedFiles(), QStringList{gLogger->FileNm()});
    EXPECT_TRUE(LogMessages().mid(mark).contains("取り込み終了：価格部品 5件"));
    EXPECT_FALSE(dlg->Busy());
    EXPECT_TRUE(Ctl<QPushButton>("cbClose")->isEnabled());
    EXPECT_FALSE(Ctl<ImText>("txtUrl")->isEnabled());
    EXPECT_TRUE(dlg->grab().save(ArtifactPath("frmKakakuUpdate.png")));
    const QString tables2025 = AllTables(Conn());

    // The switch back: the tables of 2024.mdb, own rows as they were then; 2025.mdb keeps the
    // tables that were in use.
    EXPECT_EQ(SavedYears(), (QStringList{"2024", "2025"}));
    Msgs().ExpectMsg(902, kProblems).ExpectMsg(902, kDone);
    SwitchTo("2024");
    Msgs().Verify();
    EXPECT_FALSE(Ctl<ImDate>("idtSelYear")->isVisible());
    EXPECT_TRUE(Ctl<QComboBox>("cboChgKakaku")->isEnabled());
    EXPECT_EQ(AllTables(Conn()), AllTables(KakakuFile("2024.mdb")));
    EXPECT_EQ(AllTables(Conn()), before.tables);
    EXPECT_EQ(AllTables(KakakuFile("2025.mdb")), tables2025);
    EXPECT_EQ(KakakuFiles(), (QStringList{"2024.mdb", "2025.mdb", "Kakaku_Org.mdb", "Kbetu.mdb"}));
    EXPECT_EQ(No20(), "2024");
    EXPECT_EQ(gPriceYear, "2024");
    EXPECT_EQ(Templates(),
              (QStringList{"L-100:2024:377500/384800/389000", "O-1:2024:2500/2500/2500", "P-5:2024:6000/6000/6000"}));
    EXPECT_EQ(Counts("lblItemCnt"), "14／14");
    EXPECT_TRUE(dlg->grab().save(ArtifactPath("frmKakakuUpdate_switch.png")));

    // Closing stores the dialog's place.
    Ctl<QPushButton>("cbClose")->click();
    EXPECT_FALSE(dlg->isVisible());
}

// Whatever step fails, the run stops there and leaves the working database, the price year
// and the kakaku folder exactly as they were, without the completion message.
TEST_F(KakakuUpdateTest, AFailingStepLeavesEverythingAsItWas)
{
    // Archives of earlier years that the run would rewrite.
    MakeArchive(KakakuDir(), "2024.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (1, '旧種目');");
    MakeArchive(KakakuDir(), "Kbetu.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (9000009, '旧自作');");
    MakeArchive(KakakuDir(), "9999.mdb",
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768)"
                " INSERT INTO [価格部品] ([ID]) SELECT i FROM n;");
    const QString refusedRow = "CREATE TRIGGER [拒否] BEFORE INSERT ON [基本要素選択] WHEN NEW.[ID] = 7"
                               " BEGIN SELECT RAISE(ABORT, '選択リストに書けません'); END";
    QStringList badAdd = kAdd2025;
    badAdd[1] = "505,5,下肢装具,長下肢装具,膝継手（遊動式）,2,6500";
    QStringList blankPrice = kElmt2025;
    blankPrice[0] = "601,1,下肢装具,長下肢装具,支柱,両側金属支柱,,11500,11000,20000,19000,18000";
    WriteSource(Folder().FilePath("badadd"), badAdd);
    WriteSource(Folder().FilePath("blankprice"), kAdd2025, blankPrice);

    const struct {
        const char *what;
        std::function<void()> arrange, act;
        QString text; // of message 901 ("" any), or of 902 for a refused line
        int code;
    } cases[] = {
        {"a bad line in the addition file",
         {},
         [&] { Revise(Folder().FilePath("badadd"), "2025"); },
         "2行目のデータ形式が違います。処理を終了します。",
         902},
        {"the re-pricing: a price without a value",
         {},
         [&] { Revise(Folder().FilePath("blankprice"), "2025"); },
         "型が一致しません。",
         901},
        {"the rebuild of the pick list", [&] { Conn()->ExecuteScript(refusedRow); }, [&] { Revise(source, "2025"); },
         "選択リストに書けません", 901},
        {"the counts: more than 32,767 rows", {}, [&] { SwitchTo("9999"); }, "オーバーフローしました。", 901},
        {"a copy: the year's archive is no database",
         [&] {
             QFile f(KakakuFile("2024.mdb"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         [&] { Revise(source, "2025"); }, QString(), 901},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.arrange)
            c.arrange();
        const State before = Snapshot();
        Msgs().ExpectMsg(c.code, c.text);
        c.act();
        Msgs().Verify();
        ExpectUnchanged(before);
        Conn()->ExecuteScript("DROP TRIGGER IF EXISTS [拒否]");
    }
    EXPECT_TRUE(Msgs().OpenedFiles().isEmpty());
}

// The checks before anything is written: each shows its message (or nothing, when there is no
// source) and leaves everything as it was.
TEST_F(KakakuUpdateTest, ChecksBeforeTheChange)
{
    MakeArchive(KakakuDir(), "2025.mdb");
    MakeArchive(KakakuDir(), "2023.mdb");
    QDir().mkpath(Folder().FilePath("empty"));
    WriteSource(Folder().FilePath("noparts"));
    QFile::remove(Folder().FilePath("noparts/価格部品.csv"));
    Folder().WriteFile("plainfile", "not a folder");
    QList<int> asked;
    dlg->Source->SetDriveLookup([&](int type) {
        asked << type;
        return QString();
    });
    const QString missing = "指定されたフォルダに必要な価格改訂ファイルが存在しませんでした。";

    const struct {
        const char *what;
        std::function<void()> act;
        int code; // 0: no message
        QString text;
        int answer;
    } cases[] = {
        {"empty folder box", [&] { Revise("", "2025"); }, 902, "価格データが格納されているフォルダを指定してください。",
         0},
        {"blank folder box", [&] { Revise("  ", "2025"); }, 902,
         "価格データが格納されているフォルダを指定してください。", 0},
        {"no revision files", [&] { Revise(Folder().FilePath("empty"), "2025"); }, 901, missing, 0},
        {"one file missing", [&] { Revise(Folder().FilePath("noparts"), "2025"); }, 901, missing, 0},
        {"a missing folder", [&] { Revise(Folder().FilePath("nowhere"), "2025"); }, 901, missing, 0},
        {"a file for a folder", [&] { Revise(Folder().FilePath("plainfile"), "2025"); }, 901,
         "価格改訂ファイルを正しくセットしてください。", 0},
        {"no year", [&] { Revise(source, ""); }, 901, "価格改訂データの[年度]を指定してください。", 0},
        {"904 answered No", [&] { Revise(source, "2025"); }, 904,
         "2025.mdbは既に存在しています。上書きしてよろしいですか？", vbNo},
        // The year in use: its archive, just saved by this run, is the one asked about.
        {"the year in use, 904 answered No", [&] { Revise(source, "2024"); }, 904,
         "2024.mdbは既に存在しています。上書きしてよろしいですか？", vbNo},
        {"no removable drive",
         [&] {
             Option(0)->click();
             ClickKakaku();
         },
         0, QString(), 0},
        {"no CD-ROM drive",
         [&] {
             Option(1)->click();
             ClickKakaku();
         },
         0, QString(), 0},
        {"no saved year chosen",
         [&] {
             Option(4)->click();
             Ctl<QComboBox>("cboChgKakaku")->setCurrentIndex(-1);
             ClickKakaku();
         },
         0, QString(), 0},
    };
    const State before = Snapshot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.code != 0)
            Msgs().ExpectMsg(c.code, c.text, c.answer);
        c.act();
        Msgs().Verify();
        ExpectUnchanged(before);
    }
    EXPECT_EQ(asked, (QList<int>{2, 5}));

    // A saved year whose archive has gone since it was listed.
    EXPECT_EQ(SavedYears(), (QStringList{"2023", "2025"}));
    Option(4)->click();
    Ctl<QComboBox>("cboChgKakaku")->setCurrentIndex(0);
    ASSERT_TRUE(QFile::remove(KakakuFile("2023.mdb")));
    Msgs().ExpectMsg(901, "指定された年度の価格データは保存されていません。");
    ClickKakaku();
    Msgs().Verify();
    EXPECT_EQ(KakakuFiles(), (QStringList{"2025.mdb", "Kakaku_Org.mdb"}));
    EXPECT_EQ(AllTables(Conn()), before.tables);

    // A named pipe where an archive or a revision file stands is named as what it is, never
    // opened, never waited on and never replaced: the saved year's archive, the archive of the
    // year in use (which every revision saves first) and one of the five files.
    const QString odd = "ファイル '%1' を読み込めません。通常のファイルではなく名前付きパイプです。";
    const QString pipeSource = Folder().FilePath("media/pipe");
    WriteSource(pipeSource);
    ASSERT_TRUE(QFile::remove(pipeSource + "/価格基本.csv"));
    const struct {
        const char *what;
        QString pipe;
        std::function<void()> act;
    } pipes[] = {
        {"the saved year's archive", KakakuFile("2023.mdb"), [&] { ClickKakaku(); }},
        {"the archive of the year in use", KakakuFile(gPriceYear + ".mdb"), [&] { Revise(source, "2026"); }},
        {"a revision file", pipeSource + "/価格基本.csv", [&] { Revise(pipeSource, "2026"); }},
    };
    QFile::remove(KakakuFile(gPriceYear + ".mdb"));
    const State beforePipes = Snapshot();
    for (const auto &c : pipes) {
        SCOPED_TRACE(c.what);
        WatchedPipe pipe(c.pipe);
        ASSERT_TRUE(pipe.Made());
        Msgs().ExpectMsg(901, odd.arg(c.pipe));
        c.act();
        Msgs().Verify();
        EXPECT_FALSE(pipe.Release()) << "the pipe was opened";
        QFileInfo left(c.pipe);
        EXPECT_FALSE(left.isFile()) << "the pipe was replaced";
        ExpectUnchanged(beforePipes);
        QFile::remove(c.pipe);
    }
}

// The revision's question and its notices come while it holds nothing: another program stores
// at once while 904 is up and while the re-pricing notice is up, and the log the notice points
// at opens only after the notice; the revision then stores as answered.
TEST_F(KakakuUpdateTest, QuestionAndNoticesComeWithNothingHeld)
{
    MakeArchive(KakakuDir(), "2025.mdb");
    QStringList stored;
    const auto othersStore = [&](const QString &note) {
        EXPECT_EQ(Conn()->TransLevel(), 0);
        EXPECT_EQ(DatabaseTaskMark::Holder(DbPath()), QString());
        const SqliteShellResult shell =
            RunSqliteShell(DbPath(), "UPDATE システム設定 SET 設定値 = '" + note + "' WHERE No = 12;");
        EXPECT_EQ(shell.ExitCode, 0) << shell.Out.toStdString();
        if (shell.ExitCode == 0)
            stored << note;
    };
    Msgs().ExpectMsgWhile(904, "2025.mdbは既に存在しています。上書きしてよろしいですか？",
                          [&] { othersStore("上書きの確認中"); });
    Msgs().ExpectMsgWhile(902, kProblems, [&] {
        othersStore("再計算の通知中");
        EXPECT_TRUE(Msgs().OpenedFiles().isEmpty());
    });
    Msgs().ExpectMsg(902, kDone);
    Revise(source, "2025");
    Msgs().Verify();
    EXPECT_EQ(stored, (QStringList{"上書きの確認中", "再計算の通知中"}));
    EXPECT_EQ(Msgs().OpenedFiles(), QStringList{gLogger->FileNm()});
    EXPECT_EQ(One("SELECT [設定値] FROM [システム設定] WHERE [No] = 12"), "再計算の通知中");
    EXPECT_EQ(No20(), "2025");
    EXPECT_EQ(gPriceYear, "2025");
}

// The menu's 価格データ改訂 opens the dialog loaded, with the removable drive chosen.
TEST_F(KakakuUpdateTest, TheMenuButtonOpensTheDialog)
{
    dlg.reset();
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    menu->cbSelectMenu[3]->click();
    auto *button = menu->findChild<QPushButton *>("cbMsKakaku");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "価格データ改訂");
    EXPECT_TRUE(button->isEnabled());
    Msgs().ExpectModal("frmKakakuUpdate", [](QDialog *d) {
        auto *f = static_cast<frmKakakuUpdate *>(d);
        EXPECT_TRUE(f->Loaded());
        EXPECT_EQ(f->windowTitle(), "価格改訂");
        EXPECT_TRUE(f->Source->Option(0)->isChecked());
        EXPECT_FALSE(f->cboChgKakaku->isEnabled());
        return int(QDialog::Rejected);
    });
    button->click();
    Msgs().Verify();
}

} // namespace
