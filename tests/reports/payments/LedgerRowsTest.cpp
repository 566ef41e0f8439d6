// The receivables ledger's rows (GetUriKakeData by an estimate date, GetUriKakeData2 by the
// claims' payment date), column by column, with their selection, ledger classes and balance
// filter, on the list fixture.
#include "support/app/ListFixture.h"

#include "core/SharedInstances.h"
#include "core/basDataAccess.h"
#include "estimates/clsCsEstAskManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "reports/clsReportManager.h"
#include "reports/rows/ClaimSlots.h"
#include "support/app/WindowPrintsCheck.h"
#include "support/app/ListClaims.h"
#include "support/app/StoreChecks.h"

#include <algorithm>
#include <cmath>

namespace {

const QString N = "<null>";

const QStringList kColumns{"EstId",       "CmpltDate",   "CustNo",      "CustNm",    "EstNo",      "EstNm",
                           "Order",       "Producer",    "EstPrice",    "PayDate",   "AskPrice",   "PayPrice",
                           "PayPrice1",   "PayPrice2",   "PayPrice3",   "PayPrice4", "PayDate1",   "PayDate2",
                           "PayDate3",    "PayDate4",    "AllEstTotal", "RecvDate",  "AskFinDate", "TmpSetPlnDate",
                           "DelvPlnDate", "TickRsvDate", "DelvFinDate", "DoctorNm",  "Articles",   "EquipMent",
                           "Payment",     "Discount",    "Urikake",     "Ins"};

class LedgerRowsTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        rm.Prepare(Conn());
    }

    // The rows of a search: kind 0 by the claims' payment date, 1-3 by an estimate date.
    Recordset Search(int16_t kind, const QString &from, const QString &to, int16_t ledger = 0, int16_t balance = 0,
                     const QString &order = QString())
    {
        Recordset rs;
        count = -1;
        if (kind == 0)
            rm.GetUriKakeData2(kind, from, to, ledger, balance, count, rs, order);
        else
            rm.GetUriKakeData(kind, from, to, ledger, balance, count, rs, order);
        EXPECT_EQ(count, rs.RecordCount());
        EXPECT_EQ(rs.FieldCount(), kColumns.size());
        return rs;
    }
    // The 見積IDs of the rows (without leading zeros), in row order.
    static QList<int> Ids(const Recordset &rs)
    {
        QList<int> ids;
        for (const QStringList &r : RecordsetRows(rs, {"EstId"}))
            ids << r.first().toInt();
        return ids;
    }
    static QList<int> Sorted(QList<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The row of one estimate, every column as text (Null as N).
    static QStringList Row(const Recordset &rs, int est)
    {
        for (const QStringList &r : RecordsetRows(rs, kColumns, N))
            if (r.first().toInt() == est)
                return r;
        return {};
    }

    clsReportManager rm;
    int32_t count = -1;
};

TEST_F(LedgerRowsTest, RowColumnByColumnWithItsSlots)
{
    // Estimate 2 (Ⅱ, 値引額 1000): a claim without 法別No and one naming no 法別 row take no slot,
    // the self-paid claim without 領収金額 shows 0 and no date, the seventh claim comes after the
    // fourth slot and counts nowhere.
    SetListClaims(Conn(), 2,
                  {{0, "不明", "1000", "2026/01/05", "1000"},
                   {11, "世田谷区役所 障害福祉課", "300000", "2026/01/15", "300000"},
                   {50, "旧制度", "2000", "2026/01/20", "2000"},
                   {99, "山田　花子", "20000", "", ""},
                   {5, "世田谷区役所 障害福祉課", "10000", "2025/12/01", "10000"},
                   {10, "世田谷区 生活福祉課", "5000", "2026/02/10", "4000"},
                   {14, "渋谷労働基準監督署", "7000", "2026/02/20", "7000"}});
    const QStringList expected{"0000000002",
                               N,
                               "202400002",
                               "山田　花子",
                               "202500002",
                               "長下肢装具（両側支柱）",
                               "桜ヶ丘整形外科クリニック",
                               "清水 技師",
                               "352000",
                               "2025/08/02",
                               "335000",
                               "314000",
                               "300000",
                               "0",
                               "10000",
                               "4000",
                               "2026/01/15",
                               "",
                               "2025/12/01",
                               "2026/02/10",
                               "352000",
                               "2025/05/08",
                               "2025/06/18",
                               "2025/06/05",
                               "2025/06/15",
                               "2025/05/18",
                               "2025/06/15",
                               "中村 陽子",
                               "長下肢装具一式",
                               "長下肢装具",
                               "現金",
                               "1000",
                               "Ⅱ",
                               "身体障害者/自己負担/後期高齢/生活保護"};
    // By the payment date of one claim: the slots come from all its claims.
    const Recordset paid = Search(0, "2026/01/14", "2026/01/16");
    EXPECT_EQ(Ids(paid), QList<int>{2});
    EXPECT_EQ(Row(paid, 2), expected);
    // The same row by its delivery date, and the set on its last row.
    const Recordset delivered = Search(1, "2025/06/15", "2025/06/15");
    EXPECT_EQ(delivered.AbsolutePosition(), delivered.RecordCount() - 1);
    EXPECT_EQ(Row(delivered, 2), expected);

    // Without claims: no slots, nothing claimed or received; a NULL total counts 0 (and so
    // has no balance), a NULL discount 0, empty texts and dates "".
    const Recordset received = Search(3, "2026/03/25", "2026/03/25");
    EXPECT_EQ(
        Row(received, 21),
        (QStringList{"0000000021", N,   "202400002", "山田　花子", "202600021", "歩行器", "桜ヶ丘整形外科クリニック",
                     "",           "0", "",          "0",          "0",         "0",      "0",
                     "0",          "0", "",          "",           "",          "",       "0",
                     "2026/03/25", "",  "",          "",           "",          "",       "中村 陽子",
                     "",           "",  "",          "0",          "",          ""}));
    EXPECT_EQ(Ids(Search(3, "2026/03/25", "2026/03/25", 0, 1)), QList<int>{});
    EXPECT_EQ(Ids(Search(3, "2026/03/25", "2026/03/25", 0, 2)), QList<int>{21});
}

TEST_F(LedgerRowsTest, TextsAsWideAsTheStoredValues)
{
    const QString est(255, QChar(u'見')), order(80, QChar(u'受')), name(30, QChar(u'名')), goods(80, QChar(u'品'));
    Conn()->Execute("UPDATE [顧客見積情報] SET [見積名称] = '" + est + "', [品名] = '" + goods + "', [装具名] = '" +
                    goods + "' WHERE [見積ID] = '0000000001'");
    Conn()->Execute("UPDATE [顧客情報] SET [名前1] = '" + name + "', [名前2] = '" + name +
                    "' WHERE [顧客ID] = '00000001' AND [顧客枝番] = 1");
    Conn()->Execute("UPDATE [顧客カルテ] SET [受注先] = '" + order + "', [主治医] = '" + QString(50, QChar(u'医')) +
                    "' WHERE [顧客ID] = '00000001' AND [顧客枝番] = 1 AND [カルテNo] = 1");
    for (int ins : {11, 99, 5, 10})
        Conn()->Execute("UPDATE [法別] SET [法別] = '" + QString(40, QChar(u'法')) +
                        "' WHERE [法別No] = " + QString::number(ins));
    SetListClaims(Conn(), 1,
                  {{11, "a", "1", "", ""}, {99, "b", "1", "", ""}, {5, "c", "1", "", ""}, {10, "d", "1", "", ""}});
    const QStringList row = Row(Search(3, "2025/04/10", "2025/04/10"), 1);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row[kColumns.indexOf("EstNm")], est);
    EXPECT_EQ(row[kColumns.indexOf("CustNm")], name + "　" + name);
    EXPECT_EQ(row[kColumns.indexOf("Order")], order);
    EXPECT_EQ(row[kColumns.indexOf("Ins")].size(), 4 * 40 + 3);
    EXPECT_EQ(row[kColumns.indexOf("EquipMent")], goods);
}

// Amounts stored with a fraction of a yen take their columns' currency values (four places at
// most), the sums too; the whole total (AllEstTotal) is rounded half to even. Estimates without
// a fraction beside them keep their own texts.
TEST_F(LedgerRowsTest, AmountsWithAFractionAsTheirColumnsTakeThem)
{
    Conn()->Execute(
        "UPDATE [顧客見積情報] SET [見積総合計] = 1000.5, [値引額] = 12.34567 WHERE [見積ID] = '0000000001'");
    SetListClaims(Conn(), 1, {{11, "a", "600.25", "2026/01/05", "600.25"}, {99, "b", "400.25", "", "400.125"}});
    SetListClaims(Conn(), 2, {{11, "a", "3000", "2026/01/05", "3000"}});
    const Recordset rs = Search(3, "", "");
    const auto at = [](const QStringList &row, const char *column) { return row[kColumns.indexOf(column)]; };
    const struct {
        int est;
        QStringList amounts; // EstPrice, Discount, AskPrice, PayPrice, PayPrice1, PayPrice2, AllEstTotal
    } cases[] = {
        {1, {"1000.5", "12.3457", "1000.5", "1000.375", "600.25", "400.125", "1000"}},
        {2, {"352000", "1000", "3000", "3000", "3000", "0", "352000"}},
    };
    for (const auto &c : cases) {
        const QStringList row = Row(rs, c.est);
        ASSERT_FALSE(row.isEmpty()) << c.est;
        EXPECT_EQ((QStringList{at(row, "EstPrice"), at(row, "Discount"), at(row, "AskPrice"), at(row, "PayPrice"),
                               at(row, "PayPrice1"), at(row, "PayPrice2"), at(row, "AllEstTotal")}),
                  c.amounts)
            << c.est;
    }
}

TEST_F(LedgerRowsTest, EachDateKindSelectsByItsOwnColumn)
{
    // Delivery (納品実績日) is 38 days after reception, the claim completed 3 days later; 24 has
    // no customer row and 25 no chart: never listed.
    const struct {
        int16_t kind;
        QString from, to;
        QList<int> ids;
    } cases[] = {
        {1, "2025/05/18", "2025/06/15", {1, 2}}, // both bounds inclusive
        {1, "2025/10/01", "", {5, 6, 7}},        // not 24 (2025/10/28)
        {2, "", "2025/05/21", {1}},
        {2, "2025/07/13", "2025/08/11", {3, 4, 22}},
        {3, "2025/06/02", "2025/06/20", {3, 4}},
        {3, "2025/09/01", "2025/12/31", {5, 6, 7, 8, 9}}, // not 24 nor 25
        {3, "2025/07/01", "2025/06/30", {}},              // from after to
    };
    for (const auto &c : cases)
        EXPECT_EQ(Sorted(Ids(Search(c.kind, c.from, c.to))), c.ids) << c.kind << " " << c.from.toStdString();
    // The caller's keys order the rows first.
    EXPECT_EQ(Ids(Search(3, "2025/06/02", "2025/06/20", 0, 0, "[顧客見積情報].[見積ID] DESC")), (QList<int>{4, 3}));
    // Ledger classes (1 Ⅰ, 2 Ⅱ, the others empty): an empty class only with all.
    EXPECT_EQ(Ids(Search(3, "", "", 1)), QList<int>{1});
    EXPECT_EQ(Ids(Search(3, "", "", 2)), QList<int>{2});
    EXPECT_EQ(Search(3, "", "").RecordCount(), 23);
}

TEST_F(LedgerRowsTest, ByPaymentDateEachEstimateOnceInIdOrder)
{
    // The fixture's paid claims: 1 on 2025/07/05, 2 on 2025/08/02, 3 on 2025/08/27, 4 on
    // 2025/09/14. Estimate 7 gets three claims in January, 5 one; 24 (no customer) and 25 (no
    // chart) claims paid in August.
    SetListClaims(Conn(), 7,
                  {{11, "横浜市中区役所 福祉保健課", "100000", "2026/01/15", "100000"},
                   {99, "佐藤　健", "20000", "2026/01/10", "20000"},
                   {99, "佐藤　健", "23000", "2026/01/12", "23000"}});
    SetListClaims(Conn(), 5, {{11, "横浜市中区役所 福祉保健課", "128700", "2026/01/31", "128700"}});
    SetListClaims(Conn(), 24, {{99, "", "99000", "2025/08/10", "99000"}});
    SetListClaims(Conn(), 25, {{14, "渋谷労働基準監督署", "30800", "2025/08/10", "30800"}});

    EXPECT_EQ(Ids(Search(0, "2026/01/01", "2026/01/31")), (QList<int>{5, 7}));
    EXPECT_EQ(Ids(Search(0, "2025/08/02", "2025/08/27")), (QList<int>{2, 3}));
    EXPECT_EQ(Ids(Search(0, "", "2025/07/05")), QList<int>{1});
    EXPECT_EQ(Ids(Search(0, "2025/09/14", "")), (QList<int>{4, 5, 7}));
    // Without dates every estimate with a claim row, paid or not; the sort keys change nothing.
    EXPECT_EQ(Ids(Search(0, "", "", 0, 0, "[顧客見積情報].[見積ID] DESC")),
              (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 22, 23}));
    EXPECT_EQ(Ids(Search(0, "", "", 1)), QList<int>{1});
    EXPECT_EQ(Ids(Search(0, "", "", 2)), QList<int>{2});
    // Nothing found: no row, all 34 columns.
    const Recordset none = Search(0, "2030/01/01", "");
    EXPECT_EQ(count, 0);
    for (int i = 0; i < kColumns.size(); ++i)
        EXPECT_EQ(none.FieldAt(i).Name, kColumns[i]);
}

// By payment date the rows are those of the claims read in 見積ID order with one ledger query
// and one claim query per estimate met: 見積IDs that sort differently as numbers and as texts
// ("1", "10", "010", "9"), claims of an estimate not stored, an estimate without claims, more
// claims than slots and the self-paying party among them, in every ledger class and balance.
TEST_F(LedgerRowsTest, ByPaymentDateRowsAreThoseOfOneQueryPerEstimateMet)
{
    Conn()->Execute("CREATE TEMP TABLE [copy] AS SELECT * FROM [顧客見積情報] WHERE 0");
    for (const auto &[from, to] : QList<std::pair<QString, QString>>{
             {"0000000001", "9"}, {"0000000001", "10"}, {"0000000001", "010"}, {"0000000002", "1"}}) {
        Conn()->Execute("DELETE FROM [copy]");
        Conn()->Execute("INSERT INTO [copy] SELECT * FROM [顧客見積情報] WHERE [見積ID] = '" + from + "'");
        Conn()->Execute("UPDATE [copy] SET [見積ID] = '" + to + "'");
        Conn()->Execute("INSERT INTO [顧客見積情報] SELECT * FROM [copy]");
    }
    const auto claim = [this](const QString &id, int no, const QString &ins, const QString &asked,
                              const QString &paidOn, const QString &paid) {
        Conn()->Execute(
            QStringLiteral("INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[請求先],[請求金額],[入金日],"
                           "[領収金額]) VALUES ('%1',%2,%3,'先',%4,%5,%6)")
                .arg(id)
                .arg(no)
                .arg(ins, asked, paidOn.isEmpty() ? "NULL" : "'" + paidOn + "'", paid));
    };
    claim("9", 1, "11", "5000", "2025/08/05", "5000");
    claim("9", 2, "99", "1000", "", "NULL");
    claim("10", 1, "NULL", "100", "2025/08/06", "100");
    claim("10", 2, "5", "200", "2025/08/06", "200");
    claim("10", 3, "99", "300", "", "NULL");
    claim("10", 4, "11", "400", "2025/08/20", "400");
    claim("10", 5, "14", "500", "2025/08/21", "500");
    claim("10", 6, "10", "600", "2025/08/22", "600");
    claim("1", 1, "11", "3000", "2025/08/20", "3000");
    claim("95", 1, "11", "700", "2025/08/06", "700");

    const ClaimSlotFiller filler;
    // The rows as one query per estimate gives them: 見積ID, 法別 names, sums, slots.
    const auto expected = [&](const QString &from, const QString &to, int16_t ledger, int16_t balance) {
        QString paidIn;
        if (!from.isEmpty())
            paidIn = "[入金日] >= #" + from + "#";
        if (!to.isEmpty())
            paidIn += QString(paidIn.isEmpty() ? "" : " AND ") + "[入金日] <= #" + to + "#";
        QList<clsCsEstAsk> paid;
        Shared<clsCsEstAskManager>().GetList(paid, paidIn, "[見積ID],[請求No]");
        QList<QStringList> rows;
        QString last;
        for (const clsCsEstAsk &p : paid) {
            if (!rows.isEmpty() && p.EstId == last)
                continue;
            last = p.EstId;
            QString sql;
            clsReportManager::MakeSQLUriKake(0, from, to, ledger, balance, p.EstId, sql, QString());
            Recordset est = Conn()->OpenRecordset(sql);
            if (est.Eof())
                continue;
            QList<clsCsEstAsk> asks;
            Shared<clsCsEstAskManager>().GetList(asks, "[見積ID] = '" + p.EstId + "'", "[見積ID],[請求No]");
            QStringList ins;
            double asked = 0, received = 0;
            QStringList row{p.EstId};
            QStringList slotted;
            const QList<ClaimSlot> filled = filler.Fill(asks);
            for (int n = 0; n < ClaimSlotFiller::kSlots; ++n) {
                if (n < filled.size()) {
                    ins << filled[n].InsNm;
                    asked += filled[n].Asked;
                    received += filled[n].Received;
                    slotted << QString::number(filled[n].Received) << DataAccess::StoredDay(filled[n].Ask->PayDate);
                } else {
                    slotted << "0"
                            << "";
                }
            }
            // The 売掛額 the ledger shows: each amount to the yen, a 値引額 below 0 counted 0.
            const double shown = std::round(asked) - std::round(received) -
                                 std::max(std::round(Val(est.Value(QStringLiteral("値引額")))), 0.0);
            if (balance == 1 ? shown <= 0 : balance == 2 ? shown > 0 : false)
                continue;
            rows << (row << ins.join('/') << QString::number(asked) << QString::number(received) << slotted);
        }
        return rows;
    };
    const QStringList columns{"EstId",     "Ins",      "AskPrice",  "PayPrice", "PayPrice1", "PayDate1",
                              "PayPrice2", "PayDate2", "PayPrice3", "PayDate3", "PayPrice4", "PayDate4"};
    const struct {
        const char *from, *to;
        int16_t ledger, balance;
    } cases[] = {{"", "", 0, 0},
                 {"", "", 1, 0},
                 {"", "", 2, 0},
                 {"2025/08/01", "2025/08/31", 0, 0},
                 {"", "", 1, 1},
                 {"", "", 0, 2},
                 {"2025/08/06", "", 1, 1},
                 {"", "2025/08/06", 0, 2},
                 {"2025/08/21", "2025/08/22", 0, 1}};
    // As texts: the ten-digit IDs, then "1", "10", "9"; "010" has no claims.
    QStringList ids;
    for (const QStringList &r : RecordsetRows(Search(0, "", ""), {"EstId"}))
        ids << r.first();
    EXPECT_EQ(ids.mid(ids.size() - 4), (QStringList{"0000000023", "1", "10", "9"}));
    for (const auto &c : cases) {
        QList<QStringList> got;
        for (QStringList r : RecordsetRows(Search(0, c.from, c.to, c.ledger, c.balance), columns)) {
            for (int i : {2, 3, 4, 6, 8, 10})
                r[i] = QString::number(Val(r[i]));
            got << r;
        }
        const QList<QStringList> want = expected(c.from, c.to, c.ledger, c.balance);
        EXPECT_FALSE(want.isEmpty()) << c.from << "-" << c.to << " " << c.ledger;
        EXPECT_EQ(got, want) << c.from << "-" << c.to << " ledger " << c.ledger << " balance " << c.balance;
    }
}

// The balance filter keeps a row by the 売掛額 the ledger shows: 請求 − 入金 − 値引, each amount to
// the yen, 1 above 0 and 2 at 0 or below; a negative 値引額 counts 0 (it is no surcharge).
TEST_F(LedgerRowsTest, BalanceFilterUsesTheShownBalance)
{
    // 1 and 2 are paid in full (2 with a discount of 1000), 3 overpaid, 10 has no claims (nothing
    // claimed: 0 shown), 21 a NULL total; 6 has a claim not yet paid. 4, paid in full, has a
    // discount of -500 (counted 0: settled), 5 is paid but for the 0.4 yen that shows as 0.
    SetListClaims(Conn(), 3, {{1, "全国健康保険協会 東京支部", "640200", "2025/08/27", "640300"}});
    Conn()->Execute("UPDATE [顧客見積情報] SET [値引額] = -500 WHERE [見積ID] = '0000000004'");
    SetListClaims(Conn(), 5, {{1, "全国健康保険協会 東京支部", "1000", "2025/08/27", "999.6"}});
    for (int16_t kind : {0, 3}) {
        const Recordset all = Search(kind, "", "");
        const QList<int> with = Ids(Search(kind, "", "", 0, 1)), without = Ids(Search(kind, "", "", 0, 2));
        QList<int> expectedWith, expectedWithout;
        for (const QStringList &r : RecordsetRows(all, {"EstId", "AskPrice", "PayPrice", "Discount"}))
            (std::round(r[1].toDouble()) - std::round(r[2].toDouble()) - std::max(std::round(r[3].toDouble()), 0.0) > 0
                 ? expectedWith
                 : expectedWithout)
                << r[0].toInt();
        EXPECT_EQ(with, expectedWith);
        EXPECT_EQ(without, expectedWithout);
        EXPECT_EQ(with.size() + without.size(), all.RecordCount());
        for (int paidUp : {1, 2, 3})
            EXPECT_TRUE(without.contains(paidUp)) << paidUp;
        EXPECT_TRUE(with.contains(6));

        // chkGetData over every row gives the filtered rows, column by column.
        Recordset all2 = Search(kind, "", "");
        for (int16_t balance : {1, 2}) {
            Recordset copied = Search(kind, "", "", 0, balance);
            const QList<QStringList> filtered = RecordsetRows(copied, kColumns, N);
            Recordset out = Search(kind, "2030/01/01", "2030/01/01");
            int32_t n = 5;
            clsReportManager::chkGetData(balance, all2, n, out);
            EXPECT_EQ(n, 5 + filtered.size());
            EXPECT_EQ(RecordsetRows(out, kColumns, N), filtered);
        }
    }
    const QList<int> withByDate = Ids(Search(3, "", "", 0, 1)), withoutByDate = Ids(Search(3, "", "", 0, 2));
    for (int settled : {4, 5, 10, 21})
        EXPECT_TRUE(withoutByDate.contains(settled)) << settled;
    EXPECT_FALSE(withByDate.contains(4));
}

TEST_F(LedgerRowsTest, PrintsBesideTheRowsAreThoseTheirOwnReadsTake)
{
    // A list that stores over its rows takes each row's estimate and claims prints from the rows
    // it reads: each must be what reading the estimate's row and claims whole gives, and the rows
    // the same as without prints. 10 has no claims, 6 one not yet paid, 3 several; a NULL and a
    // fraction where the ledger shows neither.
    SetListClaims(Conn(), 3,
                  {{1, "全国健康保険協会 東京支部", "640200", "2025/08/27", "640300"}, {99, "本人", "1200.5", "", ""}});
    Conn()->Execute("UPDATE [顧客見積情報] SET [備考] = NULL, [合計] = 12.25 WHERE [見積ID] = '0000000004'");
    struct Case {
        int16_t kind;
        int16_t balance;
    };
    for (const Case c : {Case{3, 0}, Case{3, 1}, Case{0, 0}, Case{0, 1}, Case{1, 2}}) {
        SCOPED_TRACE(QString("kind %1 balance %2").arg(c.kind).arg(c.balance).toStdString());
        const QList<QStringList> plain = RecordsetRows(Search(c.kind, "", "", 0, c.balance), kColumns, N);
        WindowPrintsCheck check(Conn(), kColumns, N);
        Recordset rs;
        if (c.kind == 0)
            rm.GetUriKakeData2(c.kind, "", "", 0, c.balance, count, rs, QString(), check.Window(), check.Prints());
        else
            rm.GetUriKakeData(c.kind, "", "", 0, c.balance, count, rs, QString(), check.Window(), check.Prints());
        EXPECT_EQ(check.Rows(), plain);
        EXPECT_FALSE(plain.isEmpty());
        if (c.kind == 3 && c.balance == 0) {
            EXPECT_TRUE(check.WithoutClaims().contains("0000000010"));
        }
    }
}

TEST_F(LedgerRowsTest, FailuresCarryTheMembersName)
{
    // A stored 見積名称 longer than its column (another program wrote it) is held whole: the
    // ledger opens with every row, that one whole.
    const QString longName(256, QChar(u'長'));
    Conn()->Execute("UPDATE [顧客見積情報] SET [見積名称] = '" + longName + "' WHERE [見積ID] = '0000000002'");
    Recordset rs;
    rm.GetUriKakeData(3, "", "", 0, 0, count, rs, "[顧客見積情報].[受付日]");
    EXPECT_EQ(count, rs.RecordCount());
    bool whole = false;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        for (int f = 0; f < rs.FieldCount(); ++f)
            whole = whole || rs.Fields(f).Value() == longName;
    EXPECT_TRUE(whole);

    Conn()->Execute("ALTER TABLE [顧客見積請求] RENAME TO [旧請求]");
    const AppError e2 = RaisedError([&] { rm.GetUriKakeData2(0, "", "", 0, 0, count, rs); });
    EXPECT_EQ(e2.Number(), long(int32_t(0x80040201)));
    EXPECT_EQ(e2.Source(), "GetUriKakeData2");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(rs.FieldCount(), kColumns.size());
}

} // namespace
