// The rows of the work plan (GetStWorkPlanData) on the shared list fixture: three rows per
// estimate with a customer and a chart, their order by date or by 受注先, the conditions (each
// step by its own date, the 受注先 code as a prefix, the names anywhere), the 法別 slots and the
// received sum, the amounts with and without prices, and the running totals in 64 bits.
//
// In the fixture, estimates 1-15, 22 and 23 plan 仮合, 完成 and 納品 28, 35 and 38 days after
// their 受付日; 16-21 plan nothing yet; 24 has no customer row and 25 no chart.
#include "support/app/ListFixture.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

#include <QSet>
#include <tuple>
#include <utility>

namespace {

const QStringList kWorkPlanColumns = {
    "Order",       "PlanDate",      "PlanCd", "PlanNm",   "Producer",   "CustNm", "Ins1",   "Ins2",
    "Ins3",        "EstNm",         "Doctor", "EstTotal", "EstBalance", "Biko",   "Utikin", "AllEstBalanceTotal",
    "AllEstTotal", "AllUtikinTotal"};

struct Conditions {
    int32_t prtType = 1;
    int32_t pricePrt = 0;
    QString orderCd, orderNm, producer, from, to;
};

class WorkPlanRowsTest : public ListFixture {
protected:
    Recordset Plan(const Conditions &c)
    {
        clsReportManager rm;
        rm.Prepare(Conn());
        int32_t count = -1;
        Recordset rs;
        rm.GetStWorkPlanData(c.prtType, c.pricePrt, c.orderCd, c.orderNm, c.producer, c.from, c.to, count, rs);
        EXPECT_EQ(count, rs.RecordCount());
        return rs;
    }
    // Every column of the current row in order, "null" where it holds no value.
    static QStringList Row(const Recordset &rs)
    {
        QStringList out;
        for (const QString &c : kWorkPlanColumns)
            out << (rs.IsNull(c) ? QStringLiteral("null") : rs.Value(c));
        return out;
    }
};

// Without conditions, by date: the record set's columns, three rows per estimate with a customer
// and a chart (none for 24 and 25), the 18 rows without a date first, ordered by 受注先 (none
// first), 製作担当者 (none first), names, estimate and step; then the dated rows by date.
TEST_F(WorkPlanRowsTest, WithoutConditionsThreeRowsPerEstimateDatelessFirst)
{
    Recordset rs = Plan({});
    QStringList names;
    for (int c = 0; c < rs.FieldCount(); ++c)
        names << rs.FieldAt(c).Name;
    EXPECT_EQ(names, kWorkPlanColumns);
    ASSERT_EQ(rs.RecordCount(), 23 * 3);
    EXPECT_EQ(Column(rs, "PlanCd").count("1"), 23);
    EXPECT_EQ(Column(rs, "PlanCd").count("2"), 23);
    EXPECT_EQ(Column(rs, "PlanNm").count("納品"), 23);
    EXPECT_FALSE(Column(rs, "EstNm").contains("足底装具"));   // 25: no chart
    EXPECT_FALSE(Column(rs, "EstNm").contains("短下肢装具")); // 24: no customer

    const QStringList dates = Column(rs, "PlanDate");
    const QStringList custs = Column(rs, "CustNm");
    const QStringList codes = Column(rs, "PlanCd");
    QStringList dateless, stepOrder;
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(dates[i], "null") << i;
        if (i % 3 == 0)
            dateless << custs[i];
        stepOrder << codes[i];
    }
    // 北斗総合病院: 20 (no staff), 16 木村, 19 清水; 桜ヶ丘 21; 港北 18; 港南 17.
    EXPECT_EQ(dateless,
              (QStringList{"O'Neil　Mary", "高橋　誠", "山田　太郎", "山田　花子", "鈴木　美咲", "佐藤　健"}));
    EXPECT_EQ(stepOrder.join(""), QString("123").repeated(6));
    for (int i = 18; i < dates.size(); ++i) {
        EXPECT_NE(dates[i], "null") << i;
        if (i > 18) {
            EXPECT_LE(dates[i - 1], dates[i]) << i;
        }
    }
    EXPECT_EQ(dates[18], "2025/05/08"); // estimate 1, 受付日 2025/04/10

    // 21 has no 見積総合計: it counts 0.
    const int walker = int(Column(rs, "EstNm").indexOf("歩行器"));
    ASSERT_GE(walker, 0);
    rs.SetAbsolutePosition(walker);
    EXPECT_EQ(rs.Value("EstTotal"), "0");
    EXPECT_EQ(rs.Value("EstBalance"), "0");
    EXPECT_EQ(rs.Value("Utikin"), "0");
}

// By 受注先: the estimate whose chart names none first, its steps by date; then 受注先 by 受注先,
// each by date with the dateless rows first.
TEST_F(WorkPlanRowsTest, ByOrderingInstitutionThenDate)
{
    Recordset rs = Plan({0, 0, "", "", "", "", ""});
    ASSERT_EQ(rs.RecordCount(), 69);
    QStringList orders = Column(rs, "Order");
    const QStringList dates = Column(rs, "PlanDate");
    EXPECT_EQ(orders.mid(0, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(Column(rs, "EstNm").mid(0, 3), (QStringList{"膝装具（軟性）", "膝装具（軟性）", "膝装具（軟性）"}));
    EXPECT_EQ(dates.mid(0, 3), (QStringList{"2026/02/05", "2026/02/12", "2026/02/15"}));
    for (int i = 1; i < orders.size(); ++i) {
        EXPECT_LE(orders[i - 1], orders[i]) << i;
        if (orders[i - 1] == orders[i] && dates[i - 1] != "null") {
            EXPECT_LE(dates[i - 1], dates[i]) << i;
        }
    }
    EXPECT_EQ(orders.removeDuplicates(), 69 - 6);
    EXPECT_EQ(orders, (QStringList{"", "北斗リハビリテーション病院", "北斗総合病院", "桜ヶ丘整形外科クリニック",
                                   "港北医療センター", "港南中央病院"}));
}

// Column by column: estimate 1's 仮合 alone in its one-day range (its own running totals), and
// estimate 10, whose chart names no 受注先 and no doctor and which has no claim.
TEST_F(WorkPlanRowsTest, EveryColumnOfARow)
{
    Recordset rs = Plan({1, 0, "", "", "", "2025/05/08", "2025/05/08"});
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.MoveFirst();
    EXPECT_EQ(Row(rs), (QStringList{"北斗総合病院", "2025/05/08", "1", "仮合", "木村 技師", "山田　太郎", "身体障害者",
                                    "", "", "短下肢装具（プラスチック）", "佐藤 健一", "98450", "0", "null", "98450",
                                    "0", "98450", "98450"}));

    rs = Plan({1, 0, "", "", "", "2026/02/05", "2026/02/05"});
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.MoveFirst();
    EXPECT_EQ(Row(rs), (QStringList{"", "2026/02/05", "1", "仮合", "清水 技師", "山田　太郎", "", "", "",
                                    "膝装具（軟性）", "", "68200", "68200", "null", "0", "68200", "68200", "0"}));
}

// The conditions: each step by its own date with both bounds inclusive, one bound alone (no
// dateless rows then), the 受注先 code as a prefix with "_" taken literally, the 受注先 name and the
// production staff anywhere, a quote typed into a name.
TEST_F(WorkPlanRowsTest, ConditionsSelectTheSteps)
{
    const struct {
        Conditions c;
        int rows;
        QStringList steps; // the steps of the rows, when few
    } cases[] = {
        // 12: 完成 03/09, 納品 03/12; 13: 仮合 03/10. The other steps of both lie outside.
        {{1, 0, "", "", "", "2026/03/09", "2026/03/12"}, 3, {"完成", "仮合", "納品"}},
        {{1, 0, "", "", "", "", "2025/05/18"}, 3, {"仮合", "完成", "納品"}}, // estimate 1 only
        {{1, 0, "", "", "", "2026/04/01", ""}, 2, {"完成", "納品"}},         // 15: 04/01, 04/04
        {{1, 0, "C_", "", "", "", ""}, 15, {}},                              // 港南 (C_01), not CX01
        {{1, 0, "A10", "", "", "", ""}, 24, {}},                             // A100: 8 estimates
        {{1, 0, "", "北斗", "", "", ""}, 30, {}},                            // A100 and A110
        {{1, 0, "", "リハ", "", "", ""}, 6, {}},                             // 5 and 15
        {{1, 0, "", "", "清水", "", ""}, 24, {}},                            // 8 estimates of 清水
        {{1, 0, "", "", "技師", "", ""}, 63, {}},                            // all but 20, 21
        {{1, 0, "", "北'", "", "", ""}, 0, {}},
        {{1, 0, "", "", "%", "", ""}, 0, {}},
        {{0, 0, "A1", "北斗総合", "木村", "2025/05/01", "2025/12/31"}, 3, {"仮合", "完成", "納品"}}, // estimate 1
    };
    for (const auto &k : cases) {
        Recordset rs = Plan(k.c);
        const std::string what =
            (k.c.orderCd + "|" + k.c.orderNm + "|" + k.c.producer + "|" + k.c.from + "|" + k.c.to).toStdString();
        EXPECT_EQ(rs.RecordCount(), k.rows) << what;
        if (!k.steps.isEmpty()) {
            EXPECT_EQ(Column(rs, "PlanNm"), k.steps) << what;
        }
        if (!k.c.from.isEmpty() || !k.c.to.isEmpty()) {
            EXPECT_FALSE(Column(rs, "PlanDate").contains("null")) << what;
        }
    }
}

// The 法別 slots and the received sum: a claim whose 法別No names no row or a row without a name
// and the self-paying party (99) take no slot, a fourth public claim is not shown; every claim's
// 領収金額 counts in Utikin (an empty one 0), the sum rounded to whole yen after each addition.
// A self-pay claim alone leaves the slots empty but counts; paid beyond the total, the balance is
// negative.
TEST_F(WorkPlanRowsTest, InsuranceSlotsAndTheReceivedSum)
{
    Conn()->ExecuteScript(R"SQL(
INSERT INTO [法別] ([法別No],[法別],[順番],[有効Flg]) VALUES (60,'','20000101000050',0);
INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[請求金額],[領収金額]) VALUES
 ('0000000012',1,77,1000,1000),('0000000012',2,1,100000,100.5),('0000000012',3,99,100000,100.5),
 ('0000000012',4,2,100000,NULL),('0000000012',5,60,100000,0),('0000000012',6,3,100000,50),
 ('0000000012',7,5,100000,NULL);
UPDATE [顧客見積情報] SET [見積総合計] = 70000 WHERE [見積ID] = '0000000004';
)SQL");
    // 12's 仮合 (03/02) alone.
    Recordset rs = Plan({1, 0, "", "", "", "2026/03/02", "2026/03/02"});
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.MoveFirst();
    EXPECT_EQ((QStringList{rs.Value("Ins1"), rs.Value("Ins2"), rs.Value("Ins3")}),
              (QStringList{"社保", "国保", "共済"}));
    EXPECT_EQ(rs.Value("Utikin"), "1250"); // 1000, 1100.5 -> 1100, 1200.5 -> 1200, 1200, 1200, 1250, 1250
    EXPECT_EQ(rs.Value("EstTotal"), "980000");
    EXPECT_EQ(rs.Value("EstBalance"), "978750");

    // 4's 仮合 (2025/07/18): one self-pay claim of 72,600, paid.
    rs = Plan({1, 0, "", "", "", "2025/07/18", "2025/07/18"});
    ASSERT_EQ(rs.RecordCount(), 1);
    rs.MoveFirst();
    EXPECT_EQ((QStringList{rs.Value("Ins1"), rs.Value("Ins2"), rs.Value("Ins3")}), (QStringList{"", "", ""}));
    EXPECT_EQ(rs.Value("Utikin"), "72600");
    EXPECT_EQ(rs.Value("EstBalance"), "-2600");
    EXPECT_EQ(rs.Value("AllEstBalanceTotal"), "-2600");
}

// 残高 is what the receivables ledger says is still owed: the total less its 値引額 (one below 0
// takes nothing off) less what the claims received, on the row and in the running total.
TEST_F(WorkPlanRowsTest, TheBalanceIsWhatTheLedgerSaysIsOwed)
{
    Conn()->ExecuteScript(R"SQL(
INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[請求金額],[領収金額]) VALUES ('0000000012',1,1,100000,1250);
UPDATE [顧客見積情報] SET [値引額] = 5000 WHERE [見積ID] = '0000000012';
UPDATE [顧客見積情報] SET [値引額] = -300 WHERE [見積ID] = '0000000004';
)SQL");
    struct Case {
        const char *date, *balance;
    } cases[] = {{"2026/03/02", "973750"}, {"2025/07/18", "0"}}; // 4: 72,600 received of 72,600
    for (const Case &c : cases) {
        Recordset rs = Plan({1, 0, "", "", "", c.date, c.date});
        ASSERT_EQ(rs.RecordCount(), 1) << c.date;
        rs.MoveFirst();
        EXPECT_EQ(rs.Value("EstBalance"), c.balance) << c.date;
        EXPECT_EQ(rs.Value("AllEstBalanceTotal"), c.balance) << c.date;
    }
}

// Running totals over the rows in their order, an estimate counted once per row; past 2^31 yen
// they go on in 64 bits. Without amounts the six amount columns stay empty and the slots and
// texts stay as they were.
TEST_F(WorkPlanRowsTest, RunningTotalsAndTheListWithoutAmounts)
{
    // Each estimate's amounts count once, on the first of its rows: the rows of one estimate
    // share its name, 見積名称 and amounts, which no two estimates of the fixture share all of.
    Recordset rs = Plan({});
    long long est = 0, paid = 0, balance = 0;
    QSet<QString> counted;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QString estimate;
        for (const char *c : {"CustNm", "EstNm", "EstTotal", "Utikin", "Order", "Producer", "Doctor", "Ins1", "Ins2"})
            estimate += rs.Value(c) + "|";
        if (!counted.contains(estimate)) {
            counted << estimate;
            est += rs.Value("EstTotal").toLongLong();
            paid += rs.Value("Utikin").toLongLong();
            balance += rs.Value("EstBalance").toLongLong();
        }
        ASSERT_EQ(rs.Value("AllEstTotal").toLongLong(), est);
        ASSERT_EQ(rs.Value("AllUtikinTotal").toLongLong(), paid);
        ASSERT_EQ(rs.Value("AllEstBalanceTotal").toLongLong(), balance);
    }
    EXPECT_EQ(counted.size(), 23);
    // 残高 is what is owed: the totals less the ledger's 値引額 (one below 0 taking nothing off).
    const long long discount =
        Conn()
            ->OpenRecordset(
                "SELECT SUM(MAX(COALESCE([値引額], 0), 0)) FROM [顧客見積情報] WHERE [見積ID] <= '0000000023'")
            .Value(0)
            .toLongLong();
    EXPECT_EQ(balance, est - discount - paid);
    EXPECT_EQ(est, Conn()
                       ->OpenRecordset("SELECT SUM([見積総合計]) FROM [顧客見積情報] WHERE [見積ID] <= '0000000023'")
                       .Value(0)
                       .toLongLong());

    // 12 (3,000,000,000) and 13 (900,000,000) three rows each, 14's 仮合 (24,200): each once, in
    // 64 bits.
    Conn()->ExecuteScript("UPDATE [顧客見積情報] SET [見積総合計] = 3000000000 WHERE [見積ID] = '0000000012';"
                          "UPDATE [顧客見積情報] SET [見積総合計] = 900000000 WHERE [見積ID] = '0000000013';");
    rs = Plan({1, 0, "", "", "", "2026/03/02", "2026/03/20"});
    ASSERT_EQ(rs.RecordCount(), 7);
    rs.MoveLast();
    EXPECT_EQ(rs.Value("AllEstTotal"), "3900024200");
    EXPECT_EQ(rs.Value("AllEstBalanceTotal"), "3900024200");
    EXPECT_EQ(rs.Value("AllUtikinTotal"), "0");
    rs.MoveFirst();
    EXPECT_EQ(rs.Value("EstBalance"), "3000000000");

    Recordset without = Plan({1, 1, "", "", "", "", ""});
    Recordset with = Plan({1, 0, "", "", "", "", ""});
    ASSERT_EQ(without.RecordCount(), 69);
    for (const char *c : {"EstTotal", "EstBalance", "Utikin"})
        EXPECT_EQ(Column(without, c), QStringList(69, "")) << c;
    for (const char *c : {"AllEstTotal", "AllEstBalanceTotal", "AllUtikinTotal"})
        EXPECT_EQ(Column(without, c), QStringList(69, "null")) << c;
    for (const char *c : {"Order", "PlanDate", "CustNm", "Ins1", "Ins2", "EstNm", "Doctor"})
        EXPECT_EQ(Column(without, c), Column(with, c)) << c;
}

// Each estimate shows its own claims' 法別 and received sum whatever its 見積ID: the claims of an
// estimate not listed (24) lie between listed ones, and a 見積ID of fewer digits than the others
// or with a letter makes the claims be looked up by their text instead of walked through.
TEST_F(WorkPlanRowsTest, ClaimsFindTheirEstimatesWhateverTheIds)
{
    // The rows without the running totals, which follow the order (and 見積ID breaks ties).
    const auto rows = [this] {
        Recordset rs = Plan({});
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << Row(rs).mid(0, 15).join(u'|');
        out.sort();
        return out;
    };
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 69);
    EXPECT_TRUE(before.filter(QStringLiteral("|身体障害者|")).size() > 0);
    for (const auto &[from, to] : {std::pair{"0000000007", "7"}, std::pair{"0000000005", "A000000005"}}) {
        for (const char *table : {"顧客見積情報", "顧客見積請求"})
            Conn()->ExecuteScript(QStringLiteral("UPDATE [%1] SET [見積ID] = '%2' WHERE [見積ID] = '%3';")
                                      .arg(QString::fromUtf8(table), QString::fromUtf8(to), QString::fromUtf8(from)));
        EXPECT_EQ(rows(), before) << to;
    }
}

// The rows come in the order of one SELECT per step sorted together by date (or 受注先), 受注先 (or
// date), 製作担当者, 名前1, 名前2, 見積ID and step, for both orders, with and without a range:
// also where a date carries a time, a date column holds a number (sorted before every text), a
// 受注先 is empty text rather than none, two steps of one estimate fall on one day and estimates
// share a day with different staff.
TEST_F(WorkPlanRowsTest, OrderIsThatOfTheStepsSortedTogether)
{
    Conn()->ExecuteScript(R"SQL(
UPDATE [顧客見積情報] SET [完成予定日] = [仮合予定日] WHERE [見積ID] = '0000000003';
UPDATE [顧客見積情報] SET [納品予定日] = '2025/06/01 10:30:00' WHERE [見積ID] = '0000000002';
UPDATE [顧客見積情報] SET [仮合予定日] = '2025/06/01', [製作担当者] = NULL WHERE [見積ID] = '0000000005';
UPDATE [顧客見積情報] SET [仮合予定日] = '2025/06/01', [製作担当者] = '' WHERE [見積ID] = '0000000006';
UPDATE [顧客カルテ] SET [受注先] = '' WHERE [顧客ID] = (SELECT [顧客ID] FROM [顧客見積情報] WHERE [見積ID] = '0000000007');
UPDATE [顧客見積情報] SET [完成予定日] = 45000 WHERE [見積ID] = '0000000008';
UPDATE [顧客見積情報] SET [納品予定日] = 4500.5 WHERE [見積ID] = '0000000009';
)SQL");
    const auto steps = [](const QString &where) {
        QStringList selects;
        const char16_t *columns[] = {u"仮合予定日", u"完成予定日", u"納品予定日"};
        for (int k = 0; k < 3; ++k) {
            const QString date = QStringLiteral("[顧客見積情報].[") + QString::fromUtf16(columns[k]) + "]";
            QString w = where;
            w.replace(QStringLiteral("DATE"), date);
            selects << QStringLiteral("SELECT [顧客見積情報].[見積ID] AS [見積ID], [顧客情報].[名前1] AS [名前1], "
                                      "[顧客情報].[名前2] AS [名前2], [顧客カルテ].[受注先] AS [受注先], ") +
                           date + QStringLiteral(" AS [日付], ") + QString::number(k + 1) +
                           QStringLiteral(" AS [予定コード], [顧客見積情報].[製作担当者] AS [製作担当者], "
                                          "[顧客見積情報].[見積名称] AS [見積名称] FROM (([顧客見積情報] "
                                          "INNER JOIN [顧客情報] ON ([顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND "
                                          "[顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番])) "
                                          "INNER JOIN [顧客カルテ] ON ([顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] "
                                          "AND [顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND "
                                          "[顧客見積情報].[カルテNo] = [顧客カルテ].[カルテNo])) LEFT JOIN [受注先] ON "
                                          "([顧客カルテ].[受注先No] = [受注先].[受注先No])") +
                           w;
        }
        return selects.join(QStringLiteral(" UNION "));
    };
    const struct {
        Conditions c;
        QString where;
    } cases[] = {
        {{1, 0, "", "", "", "", ""}, ""},
        {{0, 0, "", "", "", "", ""}, ""},
        {{1, 0, "", "", "", "2025/06/01", "2025/12/31"}, " WHERE DATE >= #2025/06/01# AND DATE <= #2025/12/31#"},
        {{0, 1, "", "", "技師", "", "2025/09/30"},
         " WHERE [顧客見積情報].[製作担当者] LIKE '%技師%' AND DATE <= #2025/09/30#"},
    };
    for (const auto &k : cases) {
        const QString order =
            k.c.prtType == 0 ? QStringLiteral("[受注先], [日付]") : QStringLiteral("[日付], [受注先]");
        Recordset expected =
            Conn()->OpenRecordset(steps(k.where) + QStringLiteral(" ORDER BY ") + order +
                                  QStringLiteral(", [製作担当者], [名前1], [名前2], [見積ID], [予定コード]"));
        QStringList want;
        for (; !expected.Eof(); expected.MoveNext())
            want << expected.Value("見積名称") + "|" + expected.Value("日付") + "|" + expected.Value("予定コード") +
                        "|" + expected.Value("製作担当者") + "|" + expected.Value("受注先");
        Recordset rs = Plan(k.c);
        QStringList got;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            got << rs.Value("EstNm") + "|" + rs.Value("PlanDate") + "|" + rs.Value("PlanCd") + "|" +
                       rs.Value("Producer") + "|" + rs.Value("Order");
        EXPECT_GT(want.size(), 10) << k.where.toStdString();
        EXPECT_EQ(got, want) << k.c.prtType << k.where.toStdString();
    }
}

// Estimates of equal values share texts, each row still showing its own: customers whose names
// join to the same characters but split differently (田中一 郎 and 田中 一郎), a name without its
// given part, and totals stored as a number, as the same digits in a text, as a fraction and as
// a text that reads as another amount, each beside amounts computed from them.
TEST_F(WorkPlanRowsTest, EqualValuesShareTextsEachRowKeepsItsOwn)
{
    const auto count = [](Recordset &rs, const QString &column) {
        QMap<QString, int> n;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            ++n[rs.Value(column)];
        return n;
    };
    Recordset before = Plan({});
    const QMap<QString, int> names = count(before, "CustNm");
    ASSERT_GT(names.value("鈴木　美咲"), 0);
    ASSERT_GT(names.value("高橋　誠"), 0);
    ASSERT_GT(names.value("佐藤　健"), 0);
    Conn()->ExecuteScript(R"SQL(
UPDATE [顧客情報] SET [名前1] = '田中一', [名前2] = '郎' WHERE [顧客ID] = '00000004';
UPDATE [顧客情報] SET [名前1] = '田中', [名前2] = '一郎' WHERE [顧客ID] = '00000007';
UPDATE [顧客情報] SET [名前2] = NULL WHERE [顧客ID] = '00000003';
UPDATE [顧客見積情報] SET [見積総合計] = 98450 WHERE [見積ID] = '0000000001';
UPDATE [顧客見積情報] SET [見積総合計] = '98450' WHERE [見積ID] = '0000000002';
UPDATE [顧客見積情報] SET [見積総合計] = 98450.5 WHERE [見積ID] = '0000000003';
UPDATE [顧客見積情報] SET [見積総合計] = '98,450' WHERE [見積ID] = '0000000004';
)SQL");
    Recordset rs = Plan({});
    const QMap<QString, int> after = count(rs, "CustNm");
    EXPECT_EQ(after.value("田中一　郎"), names.value("鈴木　美咲"));
    EXPECT_EQ(after.value("田中　一郎"), names.value("高橋　誠"));
    EXPECT_EQ(after.value("佐藤"), names.value("佐藤　健"));

    // Each estimate's total, balance and received sum, on each of its rows.
    Recordset paid = Conn()->OpenRecordset(
        "SELECT [見積ID], SUM([領収金額]) AS [r] FROM [顧客見積請求] WHERE [見積ID] IN "
        "('0000000001','0000000002','0000000003','0000000004') GROUP BY [見積ID] ORDER BY [見積ID]");
    QStringList received = Column(paid, "r");
    ASSERT_EQ(received.size(), 4);
    Recordset discounts =
        Conn()->OpenRecordset("SELECT MAX(COALESCE([値引額], 0), 0) AS [d] FROM [顧客見積情報] WHERE [見積ID] IN "
                              "('0000000001','0000000002','0000000003','0000000004') ORDER BY [見積ID]");
    const QStringList discount = Column(discounts, "d");
    ASSERT_EQ(discount.size(), 4);
    QSet<QString> totals;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        totals << rs.Value("EstTotal") + "|" + rs.Value("EstBalance") + "|" + rs.Value("Utikin");
    const struct {
        QString total;
        qint64 whole;
        QString received, discount;
    } expected[] = {{"98450", 98450, received[0], discount[0]},
                    {"98450", 98450, received[1], discount[1]},
                    {"98450.5", 98450, received[2], discount[2]},
                    {"98,450", 98, received[3], discount[3]}};
    for (const auto &e : expected) {
        const QString key = e.total + "|" +
                            QString::number(e.whole - e.discount.toLongLong() - e.received.toLongLong()) + "|" +
                            e.received;
        EXPECT_TRUE(totals.contains(key)) << key.toStdString();
    }
}

// Dates and amounts of every kind a column may hold: a date written "yyyy/m/d" (by two
// estimates) sorts as the text it is among the "yyyy/mm/dd" ones, a number before every text, no
// date first, whichever order the plan goes by; a 法別No stored as a fraction or a text and a
// 領収金額 stored as a text or a fraction count as their texts read (Val), beside whole numbers.
TEST_F(WorkPlanRowsTest, DatesAndAmountsOfEveryStoredKind)
{
    Conn()->ExecuteScript(R"SQL(
UPDATE [顧客見積情報] SET [仮合予定日] = '2025/6/1' WHERE [見積ID] IN ('0000000010', '0000000011');
UPDATE [顧客見積情報] SET [仮合予定日] = '2025/06/01' WHERE [見積ID] = '0000000005';
UPDATE [顧客見積情報] SET [完成予定日] = 45000 WHERE [見積ID] = '0000000008';
UPDATE [顧客見積情報] SET [納品予定日] = '2025/06/01 10:30:00' WHERE [見積ID] = '0000000009';
DELETE FROM [顧客見積請求] WHERE [見積ID] = '0000000011';
INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[請求金額],[領収金額]) VALUES
 ('0000000011',1,1.4,1000,'1,000'),('0000000011',2,'2x',1000,0.5),('0000000011',3,99,1000,300),
 ('0000000011',4,3,1000,NULL);
)SQL");
    Recordset kinds = Conn()->OpenRecordset(
        "SELECT TYPEOF([法別No]) & '/' & TYPEOF([領収金額]) AS [k] FROM [顧客見積請求] WHERE [見積ID] = '0000000011' "
        "ORDER BY [請求No]");
    ASSERT_EQ(Column(kinds, "k"), (QStringList{"real/text", "text/real", "integer/integer", "integer/null"}));

    // A planned date's place as the database sorts it: none, then numbers by value, then texts.
    const auto compare = [](Recordset &rs) {
        const auto kind = [&rs](double &number) {
            if (rs.IsNull("PlanDate"))
                return 0;
            bool ok = false;
            number = rs.Value("PlanDate").toDouble(&ok);
            return ok ? 1 : 2;
        };
        double number = 0;
        const int k = kind(number);
        return std::tuple(k, k == 1 ? number : 0.0, k == 2 ? rs.Value("PlanDate") : QString());
    };
    for (const int32_t prtType : {0, 1}) {
        Recordset rs = Plan({prtType, 0, "", "", "", "", ""});
        ASSERT_EQ(rs.RecordCount(), 69);
        QStringList unpadded;
        std::tuple<int, double, QString> before{-1, 0, QString()};
        QString order;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const auto date = compare(rs);
            // By 受注先 first, the dates start again with each 受注先.
            if (prtType == 0 && rs.Value("Order") != order) {
                order = rs.Value("Order");
                before = {-1, 0, QString()};
            }
            EXPECT_LE(before, date) << prtType << " " << rs.Value("CustNm").toStdString();
            before = date;
            if (rs.Value("PlanDate") == "2025/6/1")
                unpadded << rs.Value("PlanCd");
        }
        EXPECT_EQ(unpadded, (QStringList{"1", "1"})) << prtType;
    }

    // 11: 社保 (1.4 reads 1), 国保 ("2x" reads 2), 共済; received 1 ("1,000"), 0.5 (1.5 rounds to
    // 2), 300, none.
    Recordset rs = Plan({});
    rs.Filter([](const Recordset &r) { return r.Value("PlanDate") == "2025/6/1" && r.Value("Utikin") == "302"; });
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ((QStringList{rs.Value("Ins1"), rs.Value("Ins2"), rs.Value("Ins3")}),
              (QStringList{"社保", "国保", "共済"}));
}

// A date of the range that is no date is refused before any statement runs, with the member's
// source; the caller gets the empty record set with every column.
TEST_F(WorkPlanRowsTest, ADateThatIsNoDateIsRefused)
{
    for (const QString &bad : {QStringLiteral("2024/13/45"), QStringLiteral("2024/01/01# OR 1=1 OR #2024/01/01")}) {
        clsReportManager rm;
        rm.Prepare(Conn());
        int32_t count = -1;
        Recordset rs;
        try {
            rm.GetStWorkPlanData(1, 0, QString(), QString(), QString(), QString(), bad, count, rs);
            ADD_FAILURE() << bad.toStdString();
        } catch (const AppError &e) {
            EXPECT_EQ(e.Number(), ERR_APP);
            EXPECT_EQ(e.Source(), "GetStWorkPlanData");
            EXPECT_TRUE(e.Description().contains(bad)) << e.Description().toStdString();
        }
        EXPECT_EQ(count, 0);
        EXPECT_EQ(rs.FieldCount(), 18);
        EXPECT_EQ(rs.RecordCount(), 0);
    }
}

} // namespace
