// The rows of the sales list per ordering institution (GetStOrderSalesData) on the shared list
// fixture: which estimates are listed and in what order, the conditions, the self-pay and public
// slots numbered apart, the sums and 差額, and the texts as wide as what fills them.
//
// In the fixture, estimates 1-9 are in stages 1-3 with a customer and a chart naming a 受注先;
// each was completed 36 days after its 受付日 (1: 2025/05/16 ... 9: 2026/01/15); 1-4 are paid.
#include "support/app/ListFixture.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

namespace {

const QStringList kOrderSalesColumns = {
    "Order",      "CmpltDate",  "CustNo",     "CustNm",     "EstNo",      "EstNm",      "Doctor",     "PIns1",
    "PIns2",      "PIns3",      "PIns4",      "MPayDate1",  "MPayDate2",  "MPayDate3",  "MPayDate4",  "PPayDate1",
    "PPayDate2",  "PPayDate3",  "PPayDate4",  "MPayPrice1", "MPayPrice2", "MPayPrice3", "MPayPrice4", "MPayPrice",
    "PPayPrice1", "PPayPrice2", "PPayPrice3", "PPayPrice4", "PPayPrice",  "DiffPrice",  "SumPrice"};

class OrderSalesRowsTest : public ListFixture {
protected:
    Recordset Sales(const QString &code = {}, const QString &name = {}, const QString &from = {},
                    const QString &to = {})
    {
        clsReportManager rm;
        rm.Prepare(Conn());
        int32_t count = -1;
        Recordset rs;
        rm.GetStOrderSalesData(code, name, from, to, count, rs);
        EXPECT_EQ(count, rs.RecordCount());
        return rs;
    }
    // The estimates listed, as the numbers their 見積番号 ends in.
    static QStringList Listed(Recordset &rs)
    {
        QStringList out;
        for (const QString &no : Column(rs, "EstNo"))
            out << QString::number(no.right(5).toInt());
        return out;
    }
    // The current row's columns from first to last, "null" where it holds no value.
    static QStringList Row(const Recordset &rs, qsizetype first, qsizetype last)
    {
        QStringList out;
        for (qsizetype i = first; i <= last; ++i)
            out << (rs.IsNull(kOrderSalesColumns[i]) ? QStringLiteral("null") : rs.Value(kOrderSalesColumns[i]));
        return out;
    }
    // The row of the estimate whose 見積番号 ends in the number.
    static bool Find(Recordset &rs, int est)
    {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            if (rs.Value("EstNo").right(5).toInt() == est)
                return true;
        return false;
    }
};

// Without conditions: the 31 columns in order; stages 1-3 with a chart naming a 受注先 only
// (not 10 moved to stage 2 on its chart without 受注先, not the 99s, not stages 4 and above, not
// 24 without a customer row, not 25 without a chart), ordered by 受注先, then completion date (an
// estimate without one first); one row column by column.
TEST_F(OrderSalesRowsTest, ListedEstimatesTheirOrderAndEveryColumn)
{
    Conn()->ExecuteScript("UPDATE [顧客見積情報] SET [処理区分] = 2 WHERE [見積ID] = '0000000010';"
                          "UPDATE [顧客見積情報] SET [完成実績日] = NULL WHERE [見積ID] = '0000000009';");
    Recordset rs = Sales();
    QStringList names;
    for (int c = 0; c < rs.FieldCount(); ++c)
        names << rs.FieldAt(c).Name;
    EXPECT_EQ(names, kOrderSalesColumns);
    EXPECT_EQ(Listed(rs), (QStringList{"5", "9", "1", "4", "2", "8", "6", "3", "7"}));
    EXPECT_EQ(Column(rs, "CmpltDate")[1], "null");

    ASSERT_TRUE(Find(rs, 1));
    EXPECT_EQ(Row(rs, 0, 6), (QStringList{"北斗総合病院", "2025/05/16", "202400001", "山田　太郎", "202500001",
                                          "短下肢装具（プラスチック）", "佐藤 健一"}));
    // A public claim (身体障害者) of 88,605 then a self-pay one of 9,845, both paid 2025/07/05.
    EXPECT_EQ(Row(rs, 7, 30),
              (QStringList{"身体障害者", "",      "",     "",     "2025/07/05", "null",  "null", "null",
                           "2025/07/05", "null",  "null", "null", "9845",       "null",  "null", "null",
                           "9845",       "88605", "null", "null", "null",       "88605", "0",    "98450"}));
    // Claims not paid yet: dates and amounts empty, the sums 0, 差額 minus the total.
    ASSERT_TRUE(Find(rs, 7));
    EXPECT_EQ(Row(rs, 7, 30),
              (QStringList{"身体障害者", "後期高齢", "",     "",     "null", "null", "null",    "null",
                           "null",       "null",     "null", "null", "null", "null", "null",    "null",
                           "0",          "null",     "null", "null", "null", "0",    "-210500", "210500"}));
}

// The two kinds numbered apart, in 請求No order: the first self-pay claim takes M slot 1 after
// three public ones; a fourth public payment takes slot 4 and counts, a fifth counts nowhere; a
// claim paid 0 keeps its slot with its date and category and an empty amount; a claim without
// 法別No or whose 法別No names no row takes no slot; amounts are read as numbers, empty as 0.
TEST_F(OrderSalesRowsTest, SelfPayAndPublicSlotsAreNumberedApart)
{
    Conn()->ExecuteScript(R"SQL(
DELETE FROM [顧客見積請求] WHERE [見積ID] = '0000000008';
UPDATE [顧客見積情報] SET [見積総合計] = 500000 WHERE [見積ID] = '0000000008';
INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[入金日],[領収金額]) VALUES
 ('0000000008',1,1,'2026/02/01','1000'),('0000000008',2,NULL,'2026/02/01','7'),
 ('0000000008',3,77,'2026/02/01','7'),('0000000008',4,2,'2026/02/02','0'),
 ('0000000008',5,3,NULL,'2000'),('0000000008',6,99,'2026/02/03','300'),
 ('0000000008',7,4,'2026/02/04','4000'),('0000000008',8,5,'2026/02/05','50000'),
 ('0000000008',9,99,'2026/02/06',''),('0000000008',10,99,NULL,'500'),('0000000008',11,99,'2026/02/08','600'),
 ('0000000008',12,99,'2026/02/09','70000');
)SQL");
    Recordset rs = Sales();
    ASSERT_TRUE(Find(rs, 8));
    EXPECT_EQ(Row(rs, 7, 10), (QStringList{"社保", "国保", "共済", "組合健保"}));
    EXPECT_EQ(Row(rs, 11, 14), (QStringList{"2026/02/03", "2026/02/06", "null", "2026/02/08"}));
    EXPECT_EQ(Row(rs, 15, 18), (QStringList{"2026/02/01", "2026/02/02", "null", "2026/02/04"}));
    EXPECT_EQ(Row(rs, 19, 23), (QStringList{"300", "null", "500", "600", "1400"}));
    EXPECT_EQ(Row(rs, 24, 28), (QStringList{"1000", "null", "2000", "4000", "7000"}));
    EXPECT_EQ(Row(rs, 29, 30), (QStringList{"-491600", "500000"}));
}

// An estimate's claims are found whatever its 見積ID looks like: after estimates are given ids
// of another length (one that differs from another's only in leading zeros) and of letters,
// every row holds what it held before.
TEST_F(OrderSalesRowsTest, ClaimsAreFoundWhateverTheEstimateIdLooksLike)
{
    const auto cells = [](Recordset rs) {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << Row(rs, 0, kOrderSalesColumns.size() - 1);
        return out;
    };
    const QStringList before = cells(Sales());
    Conn()->ExecuteScript(R"SQL(
UPDATE [顧客見積情報] SET [見積ID] = '1' WHERE [見積ID] = '0000000001';
UPDATE [顧客見積請求] SET [見積ID] = '1' WHERE [見積ID] = '0000000001';
UPDATE [顧客見積情報] SET [見積ID] = 'A-2' WHERE [見積ID] = '0000000002';
UPDATE [顧客見積請求] SET [見積ID] = 'A-2' WHERE [見積ID] = '0000000002';
UPDATE [顧客見積情報] SET [見積ID] = '003' WHERE [見積ID] = '0000000004';
UPDATE [顧客見積請求] SET [見積ID] = '003' WHERE [見積ID] = '0000000004';
)SQL");
    EXPECT_EQ(cells(Sales()), before);
}

// 差額 over the amounts: paid in full (a self-pay 10,000 and a public 90,000 on 100,000) 0, paid
// more than the total positive, no claims minus the total, a total stored as NULL 0.
TEST_F(OrderSalesRowsTest, DifferenceBetweenPaidAndTotal)
{
    Conn()->ExecuteScript(R"SQL(
DELETE FROM [顧客見積請求] WHERE [見積ID] IN ('0000000006','0000000007','0000000008','0000000009');
UPDATE [顧客見積情報] SET [見積総合計] = 100000 WHERE [見積ID] IN ('0000000006','0000000007');
UPDATE [顧客見積情報] SET [見積総合計] = NULL WHERE [見積ID] = '0000000009';
INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[入金日],[領収金額]) VALUES
 ('0000000006',1,99,'2026/01/10',10000),('0000000006',2,14,'2026/01/20',90000),
 ('0000000007',1,11,'2026/01/20',90000),('0000000007',2,99,'2026/01/10',10500),
 ('0000000009',1,99,'2026/01/10',3000);
)SQL");
    Recordset rs = Sales();
    const struct {
        int est;
        QStringList sums; // MPayPrice, PPayPrice, DiffPrice, SumPrice
    } cases[] = {
        {6, {"10000", "90000", "0", "100000"}},
        {7, {"10500", "90000", "500", "100000"}},
        {8, {"0", "0", "-45800", "45800"}},
        {9, {"3000", "0", "3000", "0"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(Find(rs, c.est)) << c.est;
        EXPECT_EQ(
            (QStringList{rs.Value("MPayPrice"), rs.Value("PPayPrice"), rs.Value("DiffPrice"), rs.Value("SumPrice")}),
            c.sums)
            << c.est;
    }
}

// The conditions: the code as a prefix ("_" literal), the name anywhere, the completion dates
// inclusive at both ends, one bound alone; an estimate without completion date only without
// dates.
TEST_F(OrderSalesRowsTest, ConditionsSelectTheEstimates)
{
    Conn()->ExecuteScript("UPDATE [顧客見積情報] SET [完成実績日] = NULL WHERE [見積ID] = '0000000009';");
    const struct {
        QString code, name, from, to;
        QStringList listed;
    } cases[] = {
        {"A1", "", "", "", {"5", "9", "1", "4"}},
        {"A10", "", "", "", {"9", "1", "4"}},
        {"C_", "", "", "", {"3", "7"}},
        {"", "リハ", "", "", {"5"}},
        {"", "病院", "", "", {"5", "9", "1", "4", "3", "7"}},
        {"A1", "総合", "", "", {"9", "1", "4"}},
        {"", "", "2025/06/13", "2025/07/26", {"4", "2", "3"}},
        {"", "", "2025/12/11", "", {"8", "7"}},
        {"", "", "", "2025/06/13", {"1", "2"}},
        {"", "O'Neil", "", "", {}},
    };
    for (const auto &c : cases) {
        Recordset rs = Sales(c.code, c.name, c.from, c.to);
        EXPECT_EQ(Listed(rs), c.listed) << c.code.toStdString() << "/" << c.name.toStdString() << "/"
                                        << c.from.toStdString() << "/" << c.to.toStdString();
    }
}

// One long name cannot fail the list: a 受注先 of 80 characters and a 法別 name of 40 fill their
// columns whole.
TEST_F(OrderSalesRowsTest, TextsAsWideAsWhatFillsThem)
{
    const QString order(80, QChar(u'長'));
    const QString ins(40, QChar(u'保'));
    Conn()->ExecuteScript(QStringLiteral("UPDATE [顧客カルテ] SET [受注先] = '%1' WHERE [顧客ID] = '00000004';"
                                         "UPDATE [法別] SET [法別] = '%2' WHERE [法別No] = 14;")
                              .arg(order, ins));
    Recordset rs = Sales();
    ASSERT_TRUE(Find(rs, 6));
    EXPECT_EQ(rs.Value("Order"), order);
    EXPECT_EQ(rs.Value("PIns1"), ins);
}

// A completion date that is no date is refused before any statement runs, with the member's
// source; the caller gets the empty record set with every column.
TEST_F(OrderSalesRowsTest, ADateThatIsNoDateIsRefused)
{
    clsReportManager rm;
    rm.Prepare(Conn());
    int32_t count = -1;
    Recordset rs;
    try {
        rm.GetStOrderSalesData(QString(), QString(), QStringLiteral("2025/01/01# OR 1=1 OR #2025/01/01"), QString(),
                               count, rs);
        ADD_FAILURE();
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_EQ(e.Source(), "GetStOrderSalesData");
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rs.FieldCount(), 31);
    EXPECT_EQ(rs.RecordCount(), 0);
}

} // namespace
