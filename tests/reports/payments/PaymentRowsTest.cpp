// The record sets of the unpaid list, the paid list and the paid export, column by column, with
// the payer slots of the claims; and the collections behind the list files.
#include "support/app/ListFixture.h"

#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "platform/db/Connection.h"
#include "reports/clsReportManager.h"
#include "support/app/ListClaims.h"
#include "support/app/StoreChecks.h"
#include "support/app/WindowPrintsCheck.h"

#include <QMap>
#include <functional>
#include <tuple>

namespace {

const QString Nl = "<null>";

// The columns after EstId (the tests key the rows by it).
const QStringList kHead{"CmpltDate", "ProcKbn", "CustNo",   "CustNm",   "EstNo",
                        "EstNm",     "Order",   "Producer", "EstPrice", "PayDate"};
// Per slot: Ins, Claim, AskPrice, PayPrice, PayDate, Biko.
QStringList SlotColumns()
{
    QStringList c;
    for (const char *name : {"Ins", "Claim", "AskPrice", "PayPrice", "PayDate", "Biko"})
        for (int n = 1; n <= 4; ++n)
            c << QString::fromLatin1(name) + QString::number(n);
    return c;
}
const QStringList kTotals{"AskPrice", "PayPrice"};
const QStringList kUnpaidAmounts{"Utikin", "EstBalance", "AllEstBalanceTotal", "AllEstTotal", "AllUtikinTotal"};

using Claim = ListClaim;

class PaymentRowsTest : public ListFixture {
protected:
    // Replaces the claims of the estimate (見積ID without its leading zeros).
    void SetClaims(int est, const QList<Claim> &claims) { SetListClaims(Conn(), est, claims); }

    // Every row by its 見積ID (without leading zeros), the columns as text, Null as Nl.
    static QMap<int, QStringList> ById(const Recordset &rs, const QStringList &columns)
    {
        QMap<int, QStringList> rows;
        for (const QStringList &r : RecordsetRows(rs, QStringList{"EstId"} + columns, Nl))
            rows.insert(r.first().toInt(), r.mid(1));
        return rows;
    }
    // The three parallel collections, item by item: the 見積ID without leading zeros, a field of
    // the customer and one of the chart.
    static QStringList Lines(const QList<clsCsEstimate> &ests, const QList<clsCustomer> &custs,
                             const QList<clsChart> &charts, QString clsCustomer::*cust, QString clsChart::*chart)
    {
        QStringList out;
        EXPECT_EQ(custs.size(), ests.size());
        EXPECT_EQ(charts.size(), ests.size());
        for (int i = 0; i < ests.size() && i < custs.size() && i < charts.size(); ++i)
            out << QString::number(ests[i].EstId.toInt()) + " " + custs[i].*cust + " " + charts[i].*chart;
        return out;
    }
    static QStringList Order(const Recordset &rs)
    {
        QStringList ids;
        for (const QStringList &r : RecordsetRows(rs, {"EstId"}))
            ids << QString::number(r.first().toInt());
        return ids;
    }
};

// A row's slots as the test writes them: up to four (Ins, Claim, AskPrice, PayPrice, PayDate,
// Biko) laid out column by column as SlotColumns() reads them.
QStringList Slots(const QList<QStringList> &filled)
{
    QStringList out;
    for (int field = 0; field < 6; ++field)
        for (int n = 0; n < 4; ++n)
            out << (n < filled.size() ? filled[n][field] : Nl);
    return out;
}

TEST_F(PaymentRowsTest, UnpaidRowsColumnByColumn)
{
    // 14, 99 and 10 with the self-paid 5000 unpaid.
    SetClaims(12, {{14, "渋谷労働基準監督署", "600000", "2026/03/01", "600000"},
                   {99, "佐藤　健", "5000", "", ""},
                   {10, "世田谷区 生活福祉課", "375000", "2026/03/10", "375000"}});
    // A claim without 法別No and one whose 法別No names no row take no slot; their payments count
    // in the amount received so far.
    SetClaims(13, {{0, "不明", "1000", "2026/03/01", "1000"},
                   {50, "旧制度", "2000", "2026/03/02", "2000"},
                   {99, "O'Neil　Mary", "32200", "", ""}});
    // A fifth claim takes no slot and counts only as received; a claim paid with nothing received
    // is no 未入金.
    SetClaims(14, {{11, "世田谷区役所 障害福祉課", "10000", "2026/03/01", "10000"},
                   {5, "世田谷区役所 障害福祉課", "5000", "2026/03/01", "5000"},
                   {9, "東京海上日動火災保険", "4000", "", ""},
                   {1, "全国健康保険協会 東京支部", "3000", "2026/03/05", "0"},
                   {99, "山田　花子", "2200", "2026/03/05", "2200"}});
    // Nothing claimed: no amount and no 未入金.
    SetClaims(15, {{11, "横浜市中区役所 福祉保健課", "0", "", ""}});
    // A NULL total with a deposit received.
    SetClaims(21, {{99, "山田　花子", "1500", "2026/03/26", "1500"}});

    int32_t count = -1;
    Recordset rs;
    clsReportManager rm;
    rm.Prepare(Conn());
    rm.GetStNoPaymentData("", "", "", "", "9", false, false, false, false, count, rs);
    // The set comes back on its last row.
    EXPECT_EQ(rs.AbsolutePosition(), rs.RecordCount() - 1);

    // Stages 2 to 9 with customer and chart (not 24, 25): no completion date first, then by
    // stage descending and 顧客番号.
    EXPECT_EQ(Order(rs), (QStringList{"21", "20", "19", "18", "17", "16", "15", "14", "12", "13", "10", "11", "5", "6",
                                      "7", "8", "9"}));
    EXPECT_EQ(count, 17);
    ASSERT_EQ(rs.FieldCount(), 42);

    const QStringList columns = kHead + SlotColumns() + kTotals + kUnpaidAmounts;
    const QMap<int, QStringList> rows = ById(rs, columns);
    const QString e;
    const QMap<int, QStringList> expected{
        {12, QStringList{Nl, "採型後", "202400003", "佐藤　健", "202600012", "大腿義足（吸着式）", "港南中央病院",
                         "木村 技師", "980000", e} +
                 Slots({{"労災", "渋谷労働基準監督署", "600000", "600000", "2026/03/01", Nl},
                        {Nl, "自己負担", "5000", Nl, Nl, "未入金"},
                        {"生活保護", "世田谷区 生活福祉課", "375000", "375000", "2026/03/10", Nl}}) +
                 QStringList{"980000", "975000", "975000", "5000", "5000", "980000", "975000"}},
        {13, QStringList{Nl, "採型後", "202500002", "O'Neil　Mary", "202600013", "手関節装具", "北斗総合病院",
                         "清水 技師", "35200", e} +
                 Slots({{Nl, "自己負担", "32200", Nl, Nl, "未入金"}}) +
                 QStringList{"32200", "0", "3000", "32200", "32200", "35200", "3000"}},
        {14, QStringList{Nl, "券受後", "202400002", "山田　花子", "202600014", "靴インサート",
                         "桜ヶ丘整形外科クリニック", "清水 技師", "24200", e} +
                 Slots({{"身体障害者", "世田谷区役所 障害福祉課", "10000", "10000", "2026/03/01", Nl},
                        {"後期高齢", "世田谷区役所 障害福祉課", "5000", "5000", "2026/03/01", Nl},
                        {"交通事故", "東京海上日動火災保険", "4000", Nl, Nl, "未入金"},
                        {"社保", "全国健康保険協会 東京支部", "3000", Nl, "2026/03/05", Nl}}) +
                 QStringList{"22000", "15000", "17200", "7000", "7000", "24200", "17200"}},
        {15, QStringList{Nl, "券受後", "202400001", "山田　太郎", "202600015", "長下肢装具（両側支柱）",
                         "北斗リハビリテーション病院", "木村 技師", "365000", e} +
                 Slots({{"身体障害者", "横浜市中区役所 福祉保健課", Nl, Nl, Nl, Nl}}) +
                 QStringList{"0", "0", "0", "365000", "365000", "365000", "0"}},
        // No claims at all; a chart without 受注先.
        {10, QStringList{Nl, "仮合後", "202400001", "山田　太郎", "202600010", "膝装具（軟性）", e, "清水 技師",
                         "68200", e} +
                 Slots({}) + QStringList{"0", "0", "0", "68200", "68200", "68200", "0"}},
        // A NULL total counts 0; no production staff.
        {21, QStringList{Nl, "受付前", "202400002", "山田　花子", "202600021", "歩行器", "桜ヶ丘整形外科クリニック", e,
                         "0", e} +
                 Slots({{Nl, "自己負担", "1500", "1500", "2026/03/26", Nl}}) +
                 QStringList{"1500", "1500", "1500", "-1500", "-1500", "0", "1500"}},
        // Completed, claims of the fixture unpaid.
        {7, QStringList{"2025/12/11", "入金待", "202400003", "佐藤　健", "202500007", "下腿義足 ソケット交換",
                        "港南中央病院", "木村 技師", "210500", e} +
                Slots({{"身体障害者", "横浜市中区役所 福祉保健課", "189450", Nl, Nl, "未入金"},
                       {"後期高齢", "世田谷区役所 障害福祉課", "21050", Nl, Nl, "未入金"}}) +
                QStringList{"210500", "0", "0", "210500", "210500", "210500", "0"}},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QStringList &want = it.value();
        const QStringList got = rows.value(it.key());
        ASSERT_EQ(got.size(), columns.size()) << it.key();
        for (int c = 0; c < columns.size(); ++c)
            EXPECT_EQ(got[c], want[c]) << "estimate " << it.key() << " column " << columns[c].toStdString();
    }
}

TEST_F(PaymentRowsTest, UnpaidPrintsBesideTheRowsAreThoseTheirOwnReadsTake)
{
    // The bulk payment list takes each row's estimate and claims prints from the rows its search
    // reads: each as reading the estimate's row and claims whole gives, the rows as without
    // prints, the stage name (処理区分, also a column of the estimate) the list's own.
    SetClaims(6, {{1, "全国健康保険協会 東京支部", "1000", "", ""}, {99, "本人", "200.5", "2025/08/27", "100"}});
    Conn()->Execute("UPDATE [顧客見積情報] SET [備考] = NULL, [合計] = 12.25 WHERE [見積ID] = '0000000006'");
    const QStringList columns = QStringList{"EstId"} + kHead + SlotColumns() + kTotals + kUnpaidAmounts;
    clsReportManager rm;
    rm.Prepare(Conn());
    int32_t count = 0;
    for (const char *stage : {"3", "99", "9"}) {
        SCOPED_TRACE(stage);
        Recordset plainRs;
        rm.GetStNoPaymentData("", "", "", "", stage, false, false, false, true, count, plainRs);
        const QList<QStringList> plain = RecordsetRows(plainRs, columns, Nl);
        WindowPrintsCheck check(Conn(), columns, Nl);
        Recordset rs;
        rm.GetStNoPaymentData("", "", "", "", stage, false, false, false, true, count, rs, QString(), check.Window(),
                              check.Prints());
        EXPECT_EQ(check.Rows(), plain);
    }
}

TEST_F(PaymentRowsTest, PaidRowsAndTheExportsDeliveryDate)
{
    // Estimate 2 was never delivered: the export's DeliveryDate holds no value.
    Conn()->Execute("UPDATE [顧客見積情報] SET [納品実績日] = NULL WHERE [見積ID] = '0000000002'");
    clsReportManager rm;
    rm.Prepare(Conn());
    int32_t count = -1;
    Recordset paid;
    rm.GetStPaymentData("2025/07/05", "2025/08/27", count, paid);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Order(paid), (QStringList{"1", "2", "3"}));
    ASSERT_EQ(paid.FieldCount(), 37);
    const QStringList columns = kHead + SlotColumns() + kTotals;
    const QStringList first =
        QStringList({"2025/05/16", "入金済", "202400001", "山田　太郎", "202500001", "短下肢装具（プラスチック）",
                     "北斗総合病院", "木村 技師", "98450", "2025/07/05"}) +
        Slots({{"身体障害者", "世田谷区役所 障害福祉課", "88605", "88605", "2025/07/05", Nl},
               {Nl, "自己負担", "9845", "9845", "2025/07/05", Nl}}) +
        QStringList{"98450", "98450"};
    EXPECT_EQ(ById(paid, columns).value(1), first);

    // The export: the same rows with the delivery date last; 受注先 code A1 and a name part.
    Recordset exported;
    rm.GetStPaymentDataSearch("A1", "北斗", "", "", "99", false, false, false, false, count, exported);
    EXPECT_EQ(Order(exported), (QStringList{"1", "4"}));
    ASSERT_EQ(exported.FieldCount(), 38);
    EXPECT_EQ(exported.FieldAt(37).Name, "DeliveryDate");
    Recordset all;
    rm.GetStPaymentData("", "", count, all);
    QMap<int, QStringList> same = ById(all, columns);
    same.remove(2);
    same.remove(3);
    EXPECT_EQ(ById(exported, columns), same);
    EXPECT_EQ(ById(exported, {"DeliveryDate"}).value(1), QStringList{"2025/05/18"});
    rm.GetStPaymentDataSearch("", "", "", "", "1", false, false, false, false, count, exported);
    EXPECT_EQ(ById(exported, {"DeliveryDate"}).value(2), QStringList{Nl});
    // 身障 drops customer 1's estimate.
    rm.GetStPaymentDataSearch("", "", "", "", "1", false, false, false, true, count, exported);
    EXPECT_EQ(Order(exported), (QStringList{"2", "3", "4"}));
    EXPECT_EQ(count, 3);
}

// Amounts with a fraction print as CStr writes them, equal amounts of a row alike; and a list of
// hundreds of estimates, paid in another order than their 見積ID, gets each estimate's own slots.
TEST_F(PaymentRowsTest, PaidRowsOfManyEstimatesAndAmountsWithAFraction)
{
    SetClaims(1, {{11, "世田谷区役所 障害福祉課", "88605.5", "2025/07/05", "88605.5"},
                  {99, "山田　太郎", "9844.5", "2025/07/05", "9844.5"}});
    // Copies of estimate 1, 1001 to 1400, paid on days in the reverse order of their 見積ID, each
    // with 1 to 3 claims of amounts of its own.
    Connection *c = Conn();
    c->BeginTrans();
    c->Execute("CREATE TEMP TABLE [copy] AS SELECT * FROM [顧客見積情報] WHERE [見積ID] = '0000000001'");
    for (int n = 1001; n <= 1400; ++n) {
        const QString id = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
        c->Execute(QStringLiteral("UPDATE [copy] SET [見積ID] = '%1', [見積番号] = '2099%2', [入金完了日] = "
                                  "'2026/%3/%4'")
                       .arg(id)
                       .arg(n, 5, 10, QLatin1Char('0'))
                       .arg(12 - (n - 1001) / 40, 2, 10, QLatin1Char('0'))
                       .arg(28 - (n - 1001) % 40 / 2, 2, 10, QLatin1Char('0')));
        c->Execute("INSERT INTO [顧客見積情報] SELECT * FROM [copy]");
        QList<Claim> claims{
            {11, "区役所" + QString::number(n), QString::number(n * 10), "2026/01/05", QString::number(n * 10)}};
        if (n % 3 != 0)
            claims.append({99, "山田　太郎", QString::number(n), "", ""});
        if (n % 3 == 2)
            claims.append({10, "福祉課" + QString::number(n), QString::number(n + 1), "2026/01/06", "0"});
        SetClaims(n, claims);
    }
    c->CommitTrans();

    clsReportManager rm;
    rm.Prepare(Conn());
    int32_t count = -1;
    Recordset paid;
    rm.GetStPaymentData("", "", count, paid);
    const QStringList columns = QStringList{"EstPrice"} + SlotColumns() + kTotals;
    const QMap<int, QStringList> rows = ById(paid, columns);
    const QStringList first = QStringList{"98450"} +
                              Slots({{"身体障害者", "世田谷区役所 障害福祉課", "88605.5", "88605.5", "2025/07/05", Nl},
                                     {Nl, "自己負担", "9844.5", "9844.5", "2025/07/05", Nl}}) +
                              QStringList{"98450", "98450"};
    EXPECT_EQ(rows.value(1), first);
    for (int n = 1001; n <= 1400; ++n) {
        QList<QStringList> filled{{"身体障害者", "区役所" + QString::number(n), QString::number(n * 10),
                                   QString::number(n * 10), "2026/01/05", Nl}};
        int asked = n * 10;
        if (n % 3 != 0) {
            filled.append({Nl, "自己負担", QString::number(n), Nl, Nl, "未入金"});
            asked += n;
        }
        if (n % 3 == 2) {
            filled.append({"生活保護", "福祉課" + QString::number(n), QString::number(n + 1), Nl, "2026/01/06", Nl});
            asked += n + 1;
        }
        const QStringList want =
            QStringList{"98450"} + Slots(filled) + QStringList{QString::number(asked), QString::number(n * 10)};
        EXPECT_EQ(rows.value(n), want) << n;
    }
}

TEST_F(PaymentRowsTest, TextsAsWideAsTheColumnsTheyCopy)
{
    // Every text at the full width of the column it is copied from: a 受注先 of 80 characters, two
    // names of 30, a 見積名称 of 255, a 法別 name of 40 and a 請求先 of 80, a stage name of 20, a
    // 顧客番号 of 12 once stopped the list.
    Connection *c = Conn();
    auto wide = [&](const QString &table, const QString &column, QChar ch) {
        for (const ColumnInfo &info : c->Columns(table))
            if (info.Name == column)
                return QString(info.DefinedSize, ch);
        ADD_FAILURE() << column.toStdString();
        return QString();
    };
    const QString order = wide("顧客カルテ", "受注先", u'院'), name1 = wide("顧客情報", "名前1", u'姓'),
                  name2 = wide("顧客情報", "名前2", u'名'), custNo = wide("顧客情報", "顧客番号", u'9'),
                  estNm = wide("顧客見積情報", "見積名称", u'装'), producer = wide("顧客見積情報", "製作担当者", u'技'),
                  ins = wide("法別", "法別", u'保'), claim = wide("顧客見積請求", "請求先", u'課'),
                  stage = wide("処理区分", "処理区分", u'段');
    c->Execute("UPDATE [顧客カルテ] SET [受注先] = '" + order + "' WHERE [顧客ID] = '00000007'");
    c->Execute("UPDATE [顧客情報] SET [名前1] = '" + name1 + "', [名前2] = '" + name2 + "', [顧客番号] = '" + custNo +
               "' WHERE [顧客ID] = '00000007'");
    c->Execute("UPDATE [顧客見積情報] SET [見積名称] = '" + estNm + "', [製作担当者] = '" + producer +
               "' WHERE [見積ID] = '0000000016'");
    c->Execute("UPDATE [法別] SET [法別] = '" + ins + "' WHERE [法別No] = 10");
    c->Execute("UPDATE [処理区分] SET [処理区分] = '" + stage + "' WHERE [処理区分番号] = 7");
    SetClaims(16, {{10, claim, "120000", "", ""}});

    clsReportManager rm;
    rm.Prepare(Conn());
    int32_t count = 0;
    Recordset rs;
    rm.GetStNoPaymentData("", "", "", "", "7", false, false, false, false, count, rs);
    EXPECT_EQ(ById(rs, {"ProcKbn", "CustNo", "CustNm", "EstNm", "Order", "Producer", "Ins1", "Claim1"}).value(16),
              (QStringList{stage, custNo, name1 + "　" + name2, estNm, order, producer, ins, claim}));
}

TEST_F(PaymentRowsTest, FailuresAndEmptyResults)
{
    clsReportManager rm;
    rm.Prepare(Conn());
    // Nothing found: an open set with every column and no row.
    struct Empty {
        const char *what;
        std::function<void(int32_t &, Recordset &)> call;
        int columns;
    } empties[] = {
        {"unpaid",
         [&](int32_t &n, Recordset &rs) {
             rm.GetStNoPaymentData("Z", "", "", "", "9", false, false, false, false, n, rs);
         },
         42},
        {"paid", [&](int32_t &n, Recordset &rs) { rm.GetStPaymentData("2030/01/01", "", n, rs); }, 37},
        {"export",
         [&](int32_t &n, Recordset &rs) {
             rm.GetStPaymentDataSearch("Z", "", "", "", "1", false, false, false, false, n, rs);
         },
         38},
    };
    for (const Empty &k : empties) {
        int32_t count = -1;
        Recordset rs;
        k.call(count, rs);
        EXPECT_EQ(count, 0) << k.what;
        EXPECT_TRUE(rs.IsOpen()) << k.what;
        EXPECT_EQ(rs.RecordCount(), 0) << k.what;
        EXPECT_EQ(rs.FieldCount(), k.columns) << k.what;
    }

    // A stored text longer than its column (SQLite keeps what it is given, another program may
    // have written it) is held whole: the paid list and its file show every row, that one whole.
    const QString longName(256, u'長');
    Conn()->Execute("UPDATE [顧客見積情報] SET [見積名称] = '" + longName + "' WHERE [見積ID] = '0000000003'");
    const auto holdsItWhole = [&](const char *what, Recordset &rs, int32_t count) {
        EXPECT_EQ(count, rs.RecordCount()) << what;
        bool found = false;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            for (int f = 0; f < rs.FieldCount(); ++f)
                found = found || rs.Fields(f).Value() == longName;
        EXPECT_TRUE(found) << what;
    };
    {
        int32_t count = -1;
        Recordset rs;
        rm.GetStPaymentData("", "", count, rs);
        holdsItWhole("paid", rs, count);
    }
    {
        int32_t count = -1;
        Recordset rs;
        rm.GetStPaymentDataSearch("", "", "", "", "1", false, false, false, false, count, rs);
        holdsItWhole("export", rs, count);
    }
    // A failure reports under the unpaid list's name.
    int32_t count = -1;
    Recordset rs;
    const AppError err = RaisedError(
        [&] { rm.GetStNoPaymentData("", "", "", "", "9", false, false, false, false, count, rs, "[見積名称"); });
    EXPECT_EQ(err.Number(), ERR_APP);
    EXPECT_EQ(err.Source(), "GetStNoPaymentData");
    EXPECT_FALSE(err.Description().isEmpty());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(PaymentRowsTest, CollectionsOfTheListFiles)
{
    clsReportManager rm;
    rm.Prepare(Conn());
    QList<clsCsEstimate> ests;
    QList<clsCustomer> custs;
    QList<clsChart> charts;
    auto ids = [&] { return Lines(ests, custs, charts, &clsCustomer::CustNo, &clsChart::OrderNm); };

    // The unpaid list of stages 2 and 3, parallel and in the query's order; the stage name in
    // ProcKbnNo, nothing but the query's columns.
    rm.GetNoPayList(ests, custs, charts, "", "", "", "", "3", false, false, false, false);
    EXPECT_EQ(ids(), (QStringList{"5 202400001 北斗リハビリテーション病院", "6 202500001 港北医療センター",
                                  "7 202400003 港南中央病院", "8 202400002 桜ヶ丘整形外科クリニック",
                                  "9 202500004 北斗総合病院"}));
    clsCsEstimate est;
    est.EstId = "0000000008";
    est.CmpltFinDate = "2026/01/06";
    est.ProcKbnNo = "完成後";
    est.EstNo = "202500008";
    est.EstNm = "軟性コルセット（綿100%）";
    est.ProducerNm = "清水 技師";
    est.EstSum = "45800";
    const auto sameEstimate = [](const clsCsEstimate &a, const clsCsEstimate &b) {
        return std::tie(a.EstId, a.CustId, a.ChartNo, a.EstNo, a.EstNm, a.ProcKbnNo, a.RecvDate, a.ProducerNm, a.EstSum,
                        a.CmpltFinDate, a.DelvFinDate, a.AskFinDate, a.PayInFinDate, a.Articles, a.Discount,
                        a.Urikake) == std::tie(b.EstId, b.CustId, b.ChartNo, b.EstNo, b.EstNm, b.ProcKbnNo, b.RecvDate,
                                               b.ProducerNm, b.EstSum, b.CmpltFinDate, b.DelvFinDate, b.AskFinDate,
                                               b.PayInFinDate, b.Articles, b.Discount, b.Urikake);
    };
    EXPECT_TRUE(sameEstimate(ests[3], est));
    EXPECT_EQ((QStringList{custs[3].CustId, custs[3].CustNm1, custs[3].CustNm2, custs[3].Addr1}),
              (QStringList{"", "山田", "花子", ""}));
    EXPECT_EQ((QStringList{charts[3].CustId, charts[3].DoctorNm}), (QStringList{"", ""}));

    // The paid estimates: stage 1, by payment date; 入金完了日 filled.
    rm.GetPayList(ests, custs, charts, "", "2025/08/27");
    EXPECT_EQ(ids(), (QStringList{"1 202400001 北斗総合病院", "2 202400002 桜ヶ丘整形外科クリニック",
                                  "3 202400003 港南中央病院"}));
    EXPECT_EQ((QStringList{ests[0].ProcKbnNo, ests[0].PayInFinDate, ests[0].CmpltFinDate}),
              (QStringList{"入金済", "2025/07/05", "2025/05/16"}));

    // The ledger by delivery date, with its receivables fields and the chart's doctor.
    rm.GetUrikakeList(ests, custs, charts, "2025/05/01", "2025/06/30", 0, 1, 1);
    ASSERT_EQ(ids(), (QStringList{"1 202400001 北斗総合病院", "2 202400002 桜ヶ丘整形外科クリニック"}));
    const clsCsEstimate &l = ests[1];
    EXPECT_EQ((QStringList{l.EstNo,           l.EstNm,       l.RecvDate,     l.TmpSetPlnDate,  l.DelvPlnDate,
                           l.TickRsvDate,     l.DelvFinDate, l.ProducerNm,   l.EstSum,         l.PayInFinDate,
                           l.AskFinDate,      l.Articles,    l.EquipMent,    l.Payment,        l.Discount,
                           l.Urikake,         l.ProcKbnNo,   l.CmpltFinDate, custs[1].CustNm1, custs[1].CustNm2,
                           charts[1].DoctorNm}),
              (QStringList{"202500002",  "長下肢装具（両側支柱）",
                           "2025/05/08", "2025/06/05",
                           "2025/06/15", "2025/05/18",
                           "2025/06/15", "清水 技師",
                           "352000",     "2025/08/02",
                           "2025/06/18", "長下肢装具一式",
                           "長下肢装具", "現金",
                           "1000",       "Ⅱ",
                           "",           "",
                           "山田",       "花子",
                           "中村 陽子"}));
    rm.GetUrikakeList(ests, custs, charts, "2025/05/01", "2025/06/30", 2, 0, 1);
    EXPECT_EQ(ids(), QStringList{"2 202400002 桜ヶ丘整形外科クリニック"});

    // A failing query leaves the caller's collections as they were, and its error unchanged.
    const AppError err = RaisedError([&] { rm.GetPayList(ests, custs, charts, "", "", "[見積名称"); });
    EXPECT_NE(err.Number(), 0);
    EXPECT_NE(err.Number(), ERR_APP);
    EXPECT_EQ(ids(), QStringList{"2 202400002 桜ヶ丘整形外科クリニック"});
}

TEST_F(PaymentRowsTest, LedgerCollectionsByTheClaimsPaymentDate)
{
    // A (5) has three claims paid in January, B (7) one of two; the others were paid in 2025.
    SetClaims(5, {{11, "横浜市中区役所 福祉保健課", "100000", "2026/01/15", "100000"},
                  {99, "山田　太郎", "20000", "2026/01/10", "20000"},
                  {99, "山田　太郎", "23000", "2026/01/12", "23000"}});
    SetClaims(7, {{11, "横浜市中区役所 福祉保健課", "189450", "2026/02/01", "189450"},
                  {5, "世田谷区役所 障害福祉課", "21050", "2026/01/11", "21050"}});
    clsReportManager rm;
    rm.Prepare(Conn());
    QList<clsCsEstimate> ests;
    QList<clsCustomer> custs;
    QList<clsChart> charts;
    auto ids = [&] { return Lines(ests, custs, charts, &clsCustomer::CustNm1, &clsChart::DoctorNm); };
    rm.GetUrikakeList2(ests, custs, charts, "2026/01/01", "2026/01/31", 0, 0, 0, "[顧客情報].[名前1] DESC");
    EXPECT_EQ(ids(), (QStringList{"5 山田 伊藤 誠", "7 佐藤 小林 修"}));
    rm.GetUrikakeList2(ests, custs, charts, "", "2026/01/11", 0, 0, 0);
    EXPECT_EQ(ids(), (QStringList{"1 山田 佐藤 健一", "2 山田 中村 陽子", "3 佐藤 小林 修", "4 O'Neil 高橋 美咲",
                                  "5 山田 伊藤 誠", "7 佐藤 小林 修"}));
    // Without dates every estimate with a claim row and its customer and chart (not 24, 25),
    // in 見積ID order; of ledger class Ⅰ only estimate 1.
    rm.GetUrikakeList2(ests, custs, charts, "", "", 0, 0, 0);
    QStringList all;
    for (const clsCsEstimate &e : ests)
        all << QString::number(e.EstId.toInt());
    EXPECT_EQ(all, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "22", "23"}));
    rm.GetUrikakeList2(ests, custs, charts, "", "", 1, 0, 0);
    EXPECT_EQ(ids(), QStringList{"1 山田 佐藤 健一"});
    rm.GetUrikakeList2(ests, custs, charts, "2030/01/01", "", 0, 0, 0);
    EXPECT_TRUE(ests.isEmpty());
}

} // namespace
