// The re-pricing of the template estimates after a change of price year: line amounts and
// totals from the price tables in use, the problem lines of the log with the message and the log
// opened once, the item of a line by its number, quantities that are no number, and a failure
// that stops the run.
#include "support/app/KakakuFixture.h"
#include "support/app/StoreChecks.h"

#include "core/clsLogger.h"
#include "core/basMain.h"
#include "platform/db/Connection.h"
#include "templates/TemplateSeed.h"
#include "templates/basMstPriceUpdate.h"

#include <QStringList>

namespace {

using Row = clsPriceProgress::Row;

const QString kProblemMessage =
    "更新処理中に該当するデータが存在しない。またはデータが複数存在しました。ログ内容をご確認ください。";

class RepricingTest : public PriceFixture {
protected:
    // "code:year:small/middle/big" of every template, in code order.
    QStringList Headers()
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset("SELECT * FROM [マスタ見積情報] ORDER BY [製品コード]"); !rs.Eof();
             rs.MoveNext())
            out << rs.Value("製品コード") + ":" + rs.Value("価格設定年度") + ":" + rs.Value("小人価格") + "/" +
                       rs.Value("中人価格") + "/" + rs.Value("大人価格");
        return out;
    }
    // "item-no:small/middle/big" of the element lines and "item-no:price" of the part lines.
    QStringList Lines(const QString &id)
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset("SELECT * FROM [マスタ見積基本製作要素] WHERE [製品ID] = '" + id +
                                                  "' ORDER BY [製品種目No], [要素No]");
             !rs.Eof(); rs.MoveNext())
            out << rs.Value("製品種目No") + "-" + rs.Value("要素No") + ":" + rs.Value("小人価格") + "/" +
                       rs.Value("中人価格") + "/" + rs.Value("大人価格");
        for (Recordset rs = Conn()->OpenRecordset("SELECT * FROM [マスタ見積完成要素] WHERE [製品ID] = '" + id +
                                                  "' ORDER BY [製品種目No], [要素No]");
             !rs.Eof(); rs.MoveNext())
            out << "p" + rs.Value("製品種目No") + "-" + rs.Value("要素No") + ":" + rs.Value("価格");
        return out;
    }
    // The log lines written since the mark.
    QStringList LogSince(int mark) { return LogMessages().mid(mark); }
    // The re-pricing as the price revision runs it: inside the revision's transaction, which
    // keeps what it stored once it succeeds.
    bool Reprice()
    {
        Conn()->BeginTrans();
        const bool done = UpdateMstPrice("2025", progress);
        Conn()->CommitTrans();
        return done;
    }

    RecordingProgress progress;
};

// No template: the counts show 0 of 0, the bar is full, the log holds the start and end lines,
// and no message shows.
TEST_F(RepricingTest, NoTemplates)
{
    const int mark = LogMessages().size();
    EXPECT_TRUE(Reprice());
    EXPECT_EQ(progress.Totals[Row::KakakuUp], QList<long>{0});
    EXPECT_TRUE(progress.Counts[Row::KakakuUp].isEmpty());
    EXPECT_EQ(progress.Bars[Row::KakakuUp], QList<double>{1.0});
    EXPECT_EQ(LogSince(mark), (QStringList{"価格更新の開始", "価格更新の終了： 0件"}));
    EXPECT_TRUE(Msgs().Shown().isEmpty());
}

// The fixture's two-item template with the tables changed since it was priced: every line gets
// unit price × 数量 for its class, parts count in all three totals, the template takes the new
// year. The addition stands twice with differing prices (交付 and 修理): the lower ID's price is
// taken and the line logged with the three unit prices; the message shows and the log opens once.
TEST_F(RepricingTest, LinesAndTotalsFromTheTablesInUse)
{
    TemplateSeed::ProductTemplate(Conn(), "00000001", "L-100");
    TemplateSeed::Header(Conn(), "00000002", "E-1", "空の見積", "1", "2", "3"); // no lines at all
    Conn()->Execute(
        "UPDATE [価格要素] SET [新価格１] = 12000, [新価格２] = 11000, [新価格３] = 10000 WHERE [ID] = 601");
    Conn()->Execute("UPDATE [価格部品] SET [新価格] = 5000 WHERE [ID] = 704");
    const int mark = LogMessages().size();

    Msgs().ExpectMsg(902, kProblemMessage);
    EXPECT_TRUE(Reprice());
    Msgs().Verify();

    // 支柱 × 2: 2 × 12,000 = 24,000 adult; the 足継手 × 2: 2 × 5,000 in every class.
    EXPECT_EQ(Lines("00000001"), (QStringList{"1-1:55000/58000/60000", "1-2:12000/12000/12000", "1-3:20000/22000/24000",
                                              "1-4:4500/4800/5000", "2-1:150000/150000/150000", "2-2:38000/40000/40000",
                                              "p1-1:10000", "p2-1:50000", "p2-2:20000"}));
    EXPECT_EQ(Headers(), (QStringList{"E-1:2025:0/0/0", "L-100:2025:359500/366800/371000"}));
    EXPECT_EQ(
        LogSince(mark),
        (QStringList{"価格更新の開始",
                     "価格マスタに[製品コード=L-100],[製品ID=00000001],[種目=下肢装具],[採型区分=長下肢装具],"
                     "[名称=長下肢装具],[型式=両側支柱],[採型採寸=1],[製作要素=加算],[原材料等=膝継手（遊動式）]"
                     "のデータは複数存在します｡[大人価格：12000],[中人価格：12000],[小人価格：12000]で更新します。",
                     "価格更新の終了： 2件"}));
    EXPECT_EQ(Msgs().OpenedFiles(), QStringList{gLogger->FileNm()});
    // Counts and bar per template, in code order.
    EXPECT_EQ(progress.Totals[Row::KakakuUp], QList<long>{2});
    EXPECT_EQ(progress.Counts[Row::KakakuUp], (QList<long>{1, 2}));
    EXPECT_EQ(progress.Bars[Row::KakakuUp], (QList<double>{0.5, 1.0}));
    EXPECT_EQ(progress.Yields, 3);
}

// Every kind of problem line is logged once, in line order; the message shows once and the log
// opens once. A line whose price is found nowhere keeps its amounts in every class; a line
// without an item of its number is treated as found nowhere; a line the lookup cannot price (an
// orthosis without 採型採寸) keeps its amounts and is not logged.
TEST_F(RepricingTest, ProblemLinesAreLoggedOnceAndAnnouncedOnce)
{
    Conn()->Execute(
        "INSERT INTO [価格部品] ([ID], [種目], [名称], [形式], [部品コード], [使用設定], [新価格], [有効Flg])"
        " VALUES (708, '殻構造義足', '膝継手', '単軸', 'K-100', 1, 51000, 0)");
    const QString id = "00000007";
    TemplateSeed::Header(Conn(), id, "P-1", "問題のある見積", "0", "0", "0");
    TemplateSeed::Item(Conn(), id, 1, "殻構造義足", "大腿義足", "大腿義足", "差込式", "0");
    TemplateSeed::Item(Conn(), id, 2, "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "");
    TemplateSeed::Mk(Conn(), id, 1, 1, "ソケット", "カーボン", "1", "9", "9", "9");     // found nowhere
    TemplateSeed::Mk(Conn(), id, 1, 2, "ソケット", "熱硬化性樹脂", "1", "0", "0", "0"); // 38000/40000/40000
    TemplateSeed::Mk(Conn(), id, 2, 1, "基本価格", "", "1", "9", "9", "9"); // no 採型採寸: 0, not logged
    TemplateSeed::Mk(Conn(), id, 3, 1, "半月", "金属", "1", "9", "9", "9"); // no item 3
    TemplateSeed::Cp(Conn(), id, 1, 1, "膝継手", "単軸", "架空工業", "K-100", "1", "0"); // 701 and 708 differ
    TemplateSeed::Cp(Conn(), id, 1, 2, "膝継手", "油圧式", "架空工業", "", "1", "9");    // found nowhere
    const int mark = LogMessages().size();

    Msgs().ExpectMsg(902, kProblemMessage);
    EXPECT_TRUE(Reprice());
    Msgs().Verify();

    EXPECT_EQ(Lines(id),
              (QStringList{"1-1:9/9/9", "1-2:38000/40000/40000", "2-1:9/9/9", "3-1:9/9/9", "p1-1:50000", "p1-2:9"}));
    EXPECT_EQ(Headers(), QStringList{"P-1:2025:88036/90036/90036"});
    const QString head = "価格マスタに[製品コード=P-1],[製品ID=00000007],";
    EXPECT_EQ(
        LogSince(mark),
        (QStringList{"価格更新の開始",
                     head + "[種目=殻構造義足],[採型区分=大腿義足],[名称=大腿義足],[型式=差込式],[採型採寸=0],"
                            "[製作要素=ソケット],[原材料等=カーボン]のデータは存在しません｡",
                     head + "[種目=],[採型区分=],[名称=],[型式=],[採型採寸=],[製作要素=半月],[原材料等=金属]"
                            "のデータは存在しません｡",
                     head + "[種目=殻構造義足],[部品名=膝継手],[型式=単軸],[部品コード=K-100]"
                            "のデータが複数存在します｡[価格：50000]で更新します。",
                     head + "[種目=殻構造義足],[部品名=膝継手],[型式=油圧式],[部品コード=]のデータが存在しません｡",
                     "価格更新の終了： 1件"}));
    EXPECT_EQ(Msgs().OpenedFiles().size(), 1);
}

// A line, or one class of an element line, the tables give no price keeps the amount it has
// (none stored counts 0) and its unit price of its own; the tables' prices replace the rest. The lookups that report it log the
// line as before, and the totals follow the amounts kept.
TEST_F(RepricingTest, LinesTheTablesDoNotPriceKeepTheirAmounts)
{
    // An element the tables price for 大人 and 中人 only.
    Conn()->Execute("INSERT INTO [価格要素] "
                    "([ID],[順番],[種目],[採型区分],[製作要素],[原材料],[新価格１],[新価格２],[新価格３],[有効Flg]) "
                    "VALUES (9001,'90','殻構造義足','大腿義足','特注','部材',12000,11000,0,0)");
    const QString id = "00000011";
    TemplateSeed::Header(Conn(), id, "H-1", "手で付けた価格", "0", "0", "0");
    TemplateSeed::Item(Conn(), id, 1, "殻構造義足", "大腿義足", "大腿義足", "差込式", "0");
    TemplateSeed::Item(Conn(), id, 2, "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", ""); // no 採型採寸
    struct Case {
        const char *why;
        bool part;
        int item;
        QString name, detail, code, qty;
        QString stored, after; // "small/middle/big" for an element line
        bool logged;
    };
    const Case cases[] = {
        {"priced", false, 1, "ソケット", "熱硬化性樹脂", "", "2", "1/1/1", "76000/80000/80000", false},
        {"found nowhere", false, 1, "ソケット", "カーボン", "", "1", "16000/18000/20000", "16000/18000/20000", true},
        {"lookup lacks a key", false, 2, "基本価格", "", "", "1", "55000/58000/60000", "55000/58000/60000", false},
        {"no item of its number", false, 3, "半月", "金属", "", "1", "4500/4800/5000", "4500/4800/5000", true},
        {"one class unpriced", false, 1, "特注", "部材", "", "2", "7/8/9", "7/22000/24000", false},
        {"nothing stored", false, 1, "ソケット", "不明", "", "1", "//", "0/0/0", true},
        {"part priced", true, 1, "足部", "SACH足", "", "2", "1", "40000", false},
        {"part found nowhere", true, 1, "膝継手", "油圧式", "", "1", "33000", "33000", true},
        {"part of no item", true, 3, "足継手", "遊動", "A-1", "1", "6000", "6000", true},
    };
    QStringList expected, parts;
    int no = 0;
    for (const Case &c : cases) {
        ++no;
        if (c.part) {
            TemplateSeed::Cp(Conn(), id, c.item, no, c.name, c.detail, "架空工業", c.code, c.qty, c.stored);
            parts << "p" + QString::number(c.item) + "-" + QString::number(no) + ":" + c.after;
        } else {
            const QStringList v = c.stored.split('/');
            TemplateSeed::Mk(Conn(), id, c.item, no, c.name, c.detail, c.qty, v[0], v[1], v[2]);
            expected << QString::number(c.item) + "-" + QString::number(no) + ":" + c.after;
        }
    }
    // Every line with unit prices of its own (typed by hand in an estimate).
    Conn()->Execute("UPDATE [マスタ見積基本製作要素] SET [小人単価] = 3.5, [中人単価] = 4, [大人単価] = 4.5");
    Conn()->Execute("UPDATE [マスタ見積完成要素] SET [単価] = 1500");
    const int mark = LogMessages().size();

    Msgs().ExpectMsg(902, kProblemMessage);
    EXPECT_TRUE(Reprice());
    Msgs().Verify();

    // A class the tables priced follows them from now on; the others keep their unit prices.
    QStringList own;
    for (Recordset rs = Conn()->OpenRecordset("SELECT * FROM [マスタ見積基本製作要素] ORDER BY [要素No]"); !rs.Eof();
         rs.MoveNext())
        own << rs.Value("要素No") + ":" + rs.Value("小人単価") + "/" + rs.Value("中人単価") + "/" +
                   rs.Value("大人単価");
    for (Recordset rs = Conn()->OpenRecordset("SELECT * FROM [マスタ見積完成要素] ORDER BY [要素No]"); !rs.Eof();
         rs.MoveNext())
        own << rs.Value("要素No") + ":" + rs.Value("単価");
    EXPECT_EQ(own, (QStringList{"1://", "2:3.5/4/4.5", "3:3.5/4/4.5", "4:3.5/4/4.5", "5:3.5//", "6:3.5/4/4.5",
                                "7:", "8:1500", "9:1500"}));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString at =
            c.part ? "[部品名=" + c.name + "],[型式=" + c.detail : "[製作要素=" + c.name + "],[原材料等=" + c.detail;
        EXPECT_EQ(LogSince(mark).filter(at + "]").size(), c.logged ? 1 : 0);
    }
    expected.sort();
    parts.sort();
    EXPECT_EQ(Lines(id), expected + parts);
    // 151,507 / 182,800 / 189,000 of elements and 79,000 of parts.
    EXPECT_EQ(Headers(), QStringList{"H-1:2025:230507/261800/268000"});
}

// A line belongs to the item with its 製品種目No, also when the numbers have gaps; a 数量 that
// is empty or no number prices the line 0 (as the template editor does) and the run goes on.
TEST_F(RepricingTest, ItemByNumberAndQuantitiesThatAreNoNumber)
{
    const QString id = "00000009";
    TemplateSeed::Header(Conn(), id, "G-1", "番号に隙間", "0", "0", "0");
    TemplateSeed::Item(Conn(), id, 2, "殻構造義足", "大腿義足", "大腿義足", "吸着式", "0");
    TemplateSeed::Item(Conn(), id, 5, "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "2");
    TemplateSeed::Mk(Conn(), id, 5, 1, "基本価格", "", "1", "0", "0", "0"); // 採寸: 50000/48000/45000
    TemplateSeed::Mk(Conn(), id, 2, 1, "基本価格", "", "1", "0", "0", "0"); // 吸着式: 180000
    TemplateSeed::Mk(Conn(), id, 2, 2, "ソケット", "熱硬化性樹脂", "", "9", "9", "9");
    TemplateSeed::Mk(Conn(), id, 2, 3, "ソケット", "熱硬化性樹脂", "二", "9", "9", "9");
    TemplateSeed::Cp(Conn(), id, 5, 1, "足継手", "遊動", "サンプル製作所", "A-1", "", "9");
    TemplateSeed::Cp(Conn(), id, 2, 1, "膝継手", "多軸", "架空工業", "K-200", "1", "0");

    EXPECT_TRUE(Reprice());
    EXPECT_EQ(Lines(id), (QStringList{"2-1:180000/180000/180000", "2-2:0/0/0", "2-3:0/0/0", "5-1:45000/48000/50000",
                                      "p2-1:80000", "p5-1:0"}));
    EXPECT_EQ(Headers(), QStringList{"G-1:2025:305000/308000/310000"});
    EXPECT_TRUE(Msgs().Shown().isEmpty());
}

// A price the tables cannot give (a NULL price) stops the run with message 901: no end line,
// no problem message, and the caller learns of it; what was stored before stays for the caller
// to roll back.
TEST_F(RepricingTest, AFailureStopsTheRun)
{
    TemplateSeed::ProductTemplate(Conn(), "00000001", "A-1");
    TemplateSeed::ProductTemplate(Conn(), "00000002", "B-1");
    Conn()->Execute("UPDATE [価格要素] SET [新価格１] = NULL WHERE [ID] = 603");
    const int mark = LogMessages().size();

    Conn()->BeginTrans();
    Msgs().ExpectMsg(901, "型が一致しません。");
    EXPECT_FALSE(UpdateMstPrice("2025", progress));
    Msgs().Verify();
    EXPECT_EQ(LogSince(mark).first(), "価格更新の開始");
    for (const QString &line : LogSince(mark))
        EXPECT_FALSE(line.startsWith("価格更新の終了")) << line.toStdString();
    EXPECT_TRUE(Msgs().OpenedFiles().isEmpty());
    EXPECT_EQ(progress.Counts[Row::KakakuUp], QList<long>{});
    Conn()->RollbackTrans();
    EXPECT_EQ(Headers(), (QStringList{"A-1:2024:377500/384800/389000", "B-1:2024:377500/384800/389000"}));
}

} // namespace
