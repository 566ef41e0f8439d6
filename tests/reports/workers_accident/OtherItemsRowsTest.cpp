// The rows of the workers' accident (労災) breakdown of an item without a sheet of its own
// (wheelchairs and the other items) that the report data builder makes from the estimate
// editor's records: the columns, every column of a wheelchair's rows, the blocks of the chosen
// claims, the line columns, the amounts worked out from the lines, the payer slots, the widths
// of the texts, and failures.
#include "support/EstimateColumnTable.h"
#include "support/app/EstimateFixture.h"
#include "reports/workers_accident/WorkSamples.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"
#include "support/app/StoreChecks.h"

#include <QMap>
#include <functional>

namespace {

const QString Nl = QStringLiteral("<null>");
const QString Em;

// The other items' breakdown: the shared columns, then the technician.
const QStringList kAllColumns = EstimateColumnTable::Shared() + QStringList{"Charge1Nm"};

// The line columns, in this order in the row tables below.
const QStringList kLine{"Elmt",    "Item",    "PickKbn",  "Name",   "PickStyle", "Materials", "PartsForm",
                        "MakerNm", "PartsCd", "SumTitle", "SumCal", "Suryo",     "Unit",      "Price"};

class OtherItemsRowsTest : public EstimateFixture {
protected:
    static Recordset Build(const SampleEstimate &s, const QList<int32_t> &askNo = {1}, int kind = 2, int copies = 1)
    {
        Recordset rs;
        clsReportManager().GetCsEstimateWorkOther(kind, copies, askNo, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms,
                                                  s.Asks, rs);
        return rs;
    }
    static QList<QStringList> Rows(const Recordset &rs, const QStringList &columns = kLine)
    {
        return RecordsetRows(rs, columns, Nl);
    }
    // The one value a column holds on every row ("<differs>" when rows disagree, "<none>"
    // without rows).
    static QString Same(const Recordset &rs, const QString &column) { return SameInEveryRow(rs, column, Nl); }
};

// The 47 columns with their types; a wheelchair's seven rows column by column: the base price
// with the material under PickKbn, the other elements with theirs, the separator, the parts
// heading and the parts ("*" form left empty); the header, patient and payer columns alike on
// every row, Copy 0, the amounts from the lines. CopyCnt is not read.
TEST_F(OtherItemsRowsTest, ColumnsAndEveryColumnOfAWheelchair)
{
    const Recordset rs = Build(Wheelchair());
    ASSERT_EQ(rs.FieldCount(), kAllColumns.size());
    for (int c = 0; c < rs.FieldCount(); ++c) {
        const FieldInfo &f = rs.FieldAt(c);
        EXPECT_EQ(f.Name, kAllColumns[c]) << c;
        EXPECT_EQ(f.Type, EstimateColumnTable::TypeOf(f.Name)) << f.Name.toStdString();
    }
    EXPECT_EQ(rs.AbsolutePosition(), rs.RecordCount() - 1);

    EXPECT_EQ(
        Rows(rs),
        (QList<QStringList>{
            {"基本価格", "車椅子", "アルミニウム合金", Em, Em, Em, Em, Em, Em, Em, Em, "1", "100000", "100000"},
            {"座席", Em, Em, Em, Em, "張り調整式", Em, Em, Em, Em, Em, "1", "8000", "8000"},
            {"ブレーキ", Em, Em, Em, Em, "延長レバー", Em, Em, Em, Em, Em, "2", "1500", "3000"},
            {Em, Em, Em, Em, Em, Em, Em, Em, Em, Em, Em, "0", "0", "0"},
            {"完成用部品", Em, Em, Em, Em, Em, Em, Em, Em, Em, Em, "0", "0", "0"},
            {"クッション", Em, Em, Em, Em, Em, "ウレタンフォーム", "架空工業", "C-40", Em, Em, "1", "15000", "15000"},
            {"転倒防止装置", Em, Em, Em, Em, Em, Em, "サンプル製作所", "T-2", Em, Em, "2", "450", "900"},
        }));
    const QMap<QString, QString> header{{"AskNo", "1"},
                                        {"Copy", "0"},
                                        {"EstNo", "2026000042"},
                                        {"EstNoExt", Em},
                                        {"PrtDate", "令和　８年　１月１６日"},
                                        {"PrtPrice", "139590"},
                                        {"ClaimNm", "神奈川労働局"},
                                        {"EstName", "普通型車椅子"},
                                        {"CustNm", "見本　太郎"},
                                        {"CustNo", "2026000017"},
                                        {"Zip", "〒123-4567"},
                                        {"Pref", "東京都"},
                                        {"City", "架空区"},
                                        {"Addr1", "見本町1丁目2番3号"},
                                        {"Addr2", "サンプルハイツ101"},
                                        {"Tel", "電話番号：03-1234-5678"},
                                        {"Sex", "性別：男"},
                                        {"Birthday", "生年月日：昭和 33 年 7 月 15 日"},
                                        {"FamilyType", "本人区分：家族"},
                                        {"Insured", "被保険者名：見本 一郎"},
                                        {"Total", "126900"},
                                        {"TaxRate", "10"},
                                        {"Tax", "12690"},
                                        {"EstSum", "139590"},
                                        {"Ins1", "労災"},
                                        {"Ins2", Em},
                                        {"Ins3", Em},
                                        {"Ins4", "自己負担"},
                                        {"AskPrice1", "125631"},
                                        {"AskPrice2", "0"},
                                        {"AskPrice3", "0"},
                                        {"AskPrice4", "13959"},
                                        {"Charge1Nm", "装具 花子"}};
    for (auto it = header.begin(); it != header.end(); ++it)
        EXPECT_EQ(Same(rs, it.key()), it.value()) << it.key().toStdString();
    // Every column is written on every row: none stays Null.
    for (const QStringList &row : Rows(rs, kAllColumns))
        EXPECT_FALSE(row.contains(Nl)) << row.join('|').toStdString();

    // Three copies asked: the rows are built once.
    EXPECT_EQ(RecordsetRows(Build(Wheelchair(), {1}, 2, 3), kAllColumns, Nl), RecordsetRows(rs, kAllColumns, Nl));
}

// The kind chooses the issue date and the receipt suffix only; PrtPrice is the worked-out total
// on every kind (claims and receipts included).
TEST_F(OtherItemsRowsTest, TheKindChoosesTheDateAndTheReceiptSuffix)
{
    SampleEstimate paid = Wheelchair();
    paid.Asks[0].PayPrice = "125631";
    paid.Asks[0].PayPrtDate = "2026/03/25";
    const struct Case {
        const char *what;
        int kind;
        SampleEstimate s;
        QStringList expected; // PrtDate, PrtPrice, EstNoExt
    } cases[] = {
        {"見積書", 1, Wheelchair(), {"令和　８年　１月１５日", "139590", Em}},
        {"明細書", 3, Wheelchair(), {"令和　８年　１月１９日", "139590", Em}},
        {"請求書", 4, Wheelchair(), {"令和　８年　３月１０日", "139590", Em}},
        {"領収書, one claim received", 5, Wheelchair(), {"令和　　年　　月　　日", "139590", Em}},
        {"領収書, both received", 5, paid, {"令和　８年　３月２５日", "139590", "-労災"}},
        // as the other documents' rows: the blank era form
        {"no such kind", 6, Wheelchair(), {"令和　　年　　月　　日", "139590", Em}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Recordset rs = Build(c.s, {1}, c.kind);
        EXPECT_EQ(QStringList({Same(rs, "PrtDate"), Same(rs, "PrtPrice"), Same(rs, "EstNoExt")}), c.expected);
    }
    // The self-paying claim's receipt is numbered 自費.
    EXPECT_EQ(Same(Build(paid, {2}, 5), "EstNoExt"), "-自費");
}

// The blocks: per chosen claim in the claims' order, the element lines, then, whenever there are
// parts, the separator, the heading and the parts; no subtotal or discount rows, whatever the
// discounts.
TEST_F(OtherItemsRowsTest, TheBlocksOfTheChosenClaims)
{
    const QString sep = "~";
    const struct Case {
        const char *what;
        std::function<void(SampleEstimate &)> change;
        QList<int32_t> askNo;
        QStringList rows; // AskNo|ClaimNm|Elmt of each row ("~" the separator)
    } cases[] = {
        {"no parts: the element rows alone",
         [](SampleEstimate &s) { s.CpElms.clear(); },
         {1},
         {"1|神奈川労働局|基本価格", "1|神奈川労働局|座席", "1|神奈川労働局|ブレーキ"}},
        {"parts only",
         [](SampleEstimate &s) { s.MkElms.clear(); },
         {1},
         {"1|神奈川労働局|~", "1|神奈川労働局|完成用部品", "1|神奈川労働局|クッション", "1|神奈川労働局|転倒防止装置"}},
        {"no line at all", [](SampleEstimate &s) { s.MkElms.clear(), s.CpElms.clear(); }, {1}, {}},
        {"two chosen claims, each with its own number and name, in the claims' order",
         [](SampleEstimate &s) { s.CpElms.removeLast(); },
         {2, 1},
         {"1|神奈川労働局|基本価格", "1|神奈川労働局|座席", "1|神奈川労働局|ブレーキ", "1|神奈川労働局|~",
          "1|神奈川労働局|完成用部品", "1|神奈川労働局|クッション", "2|見本 太郎|基本価格", "2|見本 太郎|座席",
          "2|見本 太郎|ブレーキ", "2|見本 太郎|~", "2|見本 太郎|完成用部品", "2|見本 太郎|クッション"}},
        {"discounts on elements and parts add no rows",
         [](SampleEstimate &s) { s.Est.Discount1 = s.Est.Discount2 = s.Est.Discount3 = "90"; },
         {1},
         {"1|神奈川労働局|基本価格", "1|神奈川労働局|座席", "1|神奈川労働局|ブレーキ", "1|神奈川労働局|~",
          "1|神奈川労働局|完成用部品", "1|神奈川労働局|クッション", "1|神奈川労働局|転倒防止装置"}},
        {"no chosen claim: an empty set", nullptr, {}, {}},
        {"a number no claim has", nullptr, {7}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleEstimate s = Wheelchair();
        if (c.change)
            c.change(s);
        const Recordset rs = Build(s, c.askNo);
        EXPECT_EQ(rs.FieldCount(), kAllColumns.size());
        QStringList rows;
        for (QStringList r : Rows(rs, {"AskNo", "ClaimNm", "Elmt"})) {
            if (r[2].isEmpty())
                r[2] = sep;
            rows << r.join('|');
        }
        EXPECT_EQ(rows, c.rows);
        for (const char *sum : {"SumTitle", "SumCal"})
            EXPECT_TRUE(Same(rs, sum) == Em || rs.RecordCount() == 0) << sum;
    }
}

// The line columns of one row: base prices by 種目 (車いす and 車椅子 print the material under
// PickKbn, 電動 ones print as ordinary items; an orthosis names its 採型採寸 code), "*" in
// either width leaves 採型区分, 名称 and 形式等 out, unit prices half to even, a quantity of 0 or
// none.
TEST_F(OtherItemsRowsTest, TheLineColumnsOfARow)
{
    const struct Case {
        const char *what;
        clsCsItem item;
        clsCsMakeElmt line;
        QStringList row; // kLine
    } elements[] = {
        {"車いす: the material under PickKbn",
         SampleItem("1", "車いす", "普通型", "普通型車いす", "", "1"),
         SampleElement("1", "1", "基本価格", "スチール", "1", "90000"),
         {"基本価格", "車いす", "スチール", Em, Em, Em, Em, Em, Em, Em, Em, "1", "90000", "90000"}},
        {"電動車いす: an ordinary item",
         SampleItem("1", "電動車いす", "標準形", "電動車いす（標準形）", "", "1"),
         SampleElement("1", "1", "基本価格", "スチール", "1", "300000"),
         {"基本価格", "電動車いす", "標準形", "電動車いす（標準形）", Em, Em, Em, Em, Em, Em, Em, "1", "300000",
          "300000"}},
        {"電動車椅子: an ordinary item",
         SampleItem("1", "電動車椅子", "簡易形", "電動車椅子（簡易形）", "", "1"),
         SampleElement("1", "1", "基本価格", "", "1", "200000"),
         {"基本価格", "電動車椅子", "簡易形", "電動車椅子（簡易形）", Em, Em, Em, Em, Em, Em, Em, "1", "200000",
          "200000"}},
        {"下肢装具 with its 採型採寸",
         SampleItem("1", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"),
         SampleElement("1", "1", "基本価格", "", "1", "60000"),
         {"基本価格", "下肢装具", "長下肢装具", "長下肢装具", "採型", Em, Em, Em, Em, Em, Em, "1", "60000", "60000"}},
        {"a quoted 採型採寸 code names nothing",
         SampleItem("1", "下肢装具", "長下肢装具", "長下肢装具", "", "1' OR '1'='1"),
         SampleElement("1", "1", "基本価格", "", "1", "60000"),
         {"基本価格", "下肢装具", "長下肢装具", "長下肢装具", Em, Em, Em, Em, Em, Em, Em, "1", "60000", "60000"}},
        {"＊ and *",
         SampleItem("1", "座位保持装置", "＊", "*", "", "2"),
         SampleElement("1", "1", "基本価格", "", "1", "50000"),
         {"基本価格", "座位保持装置", Em, Em, "採寸", Em, Em, Em, Em, Em, Em, "1", "50000", "50000"}},
        {"another item's base price names nothing",
         SampleItem("2", "車椅子", "普通型", "普通型車椅子", "", "1"),
         SampleElement("1", "1", "基本価格", "アルミ", "1", "100"),
         {"基本価格", Em, Em, Em, Em, Em, Em, Em, Em, Em, Em, "1", "100", "100"}},
        {"900 / 2",
         SampleItem("1", "車椅子", "", ""),
         SampleElement("1", "2", "座席", "布", "2", "900"),
         {"座席", Em, Em, Em, Em, "布", Em, Em, Em, Em, Em, "2", "450", "900"}},
        {"5 / 2, half to even",
         SampleItem("1", "車椅子", "", ""),
         SampleElement("1", "2", "座席", "布", "2", "5"),
         {"座席", Em, Em, Em, Em, "布", Em, Em, Em, Em, Em, "2", "2", "5"}},
        {"7 / 2, half to even",
         SampleItem("1", "車椅子", "", ""),
         SampleElement("1", "2", "座席", "布", "2", "7"),
         {"座席", Em, Em, Em, Em, "布", Em, Em, Em, Em, Em, "2", "4", "7"}},
        {"quantity 0",
         SampleItem("1", "車椅子", "", ""),
         SampleElement("1", "2", "座席", "布", "0", "900"),
         {"座席", Em, Em, Em, Em, "布", Em, Em, Em, Em, Em, "0", "0", "900"}},
        {"no quantity",
         SampleItem("1", "車椅子", "", ""),
         SampleElement("1", "2", "座席", "布", "", "900"),
         {"座席", Em, Em, Em, Em, "布", Em, Em, Em, Em, Em, "0", "0", "900"}},
    };
    for (const Case &c : elements) {
        SCOPED_TRACE(c.what);
        SampleEstimate s = Wheelchair();
        s.Items = {c.item};
        s.MkElms = {c.line};
        s.CpElms.clear();
        EXPECT_EQ(Rows(Build(s)), QList<QStringList>{c.row});
    }

    // Parts: a full-width ＊ form is left out too; a half-width one with text around it stays.
    SampleEstimate s = Wheelchair();
    s.MkElms.clear();
    s.CpElms = {SamplePart("1", "1", "ハンドリム", "＊", "架空工業", "H-1", "2", "5"),
                SamplePart("1", "2", "ハンドリム", "*ｽﾃﾝﾚｽ", "架空工業", "H-2", "", "4000")};
    EXPECT_EQ(Rows(Build(s)).mid(2),
              (QList<QStringList>{
                  {"ハンドリム", Em, Em, Em, Em, Em, Em, "架空工業", "H-1", Em, Em, "2", "2", "5"},
                  {"ハンドリム", Em, Em, Em, Em, Em, "*ｽﾃﾝﾚｽ", "架空工業", "H-2", Em, Em, "0", "0", "4000"},
              }));
}

// The amounts: Total the lines' prices undiscounted; Tax and EstSum (and PrtPrice) by the
// discounts and the rate. The 見積総合計 and 合計 stored in the header are not read.
TEST_F(OtherItemsRowsTest, TheAmountsAreWorkedOutFromTheLines)
{
    const struct Case {
        const char *what;
        std::function<void(SampleEstimate &)> change;
        QStringList amounts; // Total, TaxRate, Tax, EstSum, PrtPrice
    } cases[] = {
        {"no discount", nullptr, {"126900", "10", "12690", "139590", "139590"}},
        // 111,000 × 90 % + 15,900 = 115,800
        {"基本割引１ 90",
         [](SampleEstimate &s) { s.Est.Discount1 = "90"; },
         {"126900", "10", "11580", "127380", "127380"}},
        // 111,000 + 15,900 × 90 % = 125,310
        {"部品割引 90",
         [](SampleEstimate &s) { s.Est.Discount3 = "90"; },
         {"126900", "10", "12531", "137841", "137841"}},
        {"rate 8", [](SampleEstimate &s) { s.Est.Tax = "8"; }, {"126900", "8", "10152", "137052", "137052"}},
        {"no lines",
         [](SampleEstimate &s) { s.MkElms.removeLast(), s.MkElms.removeLast(), s.CpElms.clear(); },
         {"100000", "10", "10000", "110000", "110000"}},
        {"a header with other totals",
         [](SampleEstimate &s) { s.Est.Total = "1", s.Est.EstSum = "2"; },
         {"126900", "10", "12690", "139590", "139590"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleEstimate s = Wheelchair();
        if (c.change)
            c.change(s);
        const Recordset rs = Build(s);
        EXPECT_EQ(QStringList({Same(rs, "Total"), Same(rs, "TaxRate"), Same(rs, "Tax"), Same(rs, "EstSum"),
                               Same(rs, "PrtPrice")}),
                  c.amounts);
    }
}

// Every claim of the estimate takes its slot, chosen or not, paid or not: insurers 1 to 3 in
// the claims' order (a fourth is not shown), 自己負担 (by that 法別 name) summed in slot 4, whose
// name is there without such a claim too. A claim without its 法別 row takes an insurer slot
// with an empty name.
TEST_F(OtherItemsRowsTest, ThePayerSlots)
{
    const QStringList payerColumns{"Ins1", "Ins2", "Ins3", "Ins4", "AskPrice1", "AskPrice2", "AskPrice3", "AskPrice4"};
    const struct Case {
        const char *what;
        QList<clsCsEstAsk> asks;
        QStringList expected;
    } cases[] = {
        {"four insurers and the patient",
         {SampleClaim("1", "14", "神奈川労働局", "100000"), SampleClaim("2", "1", "社会保険事務所", "20000"),
          SampleClaim("3", "10", "福祉事務所", "3000"), SampleClaim("4", "2", "国保連合会", "400"),
          SampleClaim("5", "99", "見本 太郎", "50")},
         {"労災", "社保", "生活保護", "自己負担", "100000", "20000", "3000", "50"}},
        {"two self-pay claims",
         {SampleClaim("1", "99", "見本 太郎", "1000"), SampleClaim("2", "14", "神奈川労働局", "100000"),
          SampleClaim("3", "99", "見本 花子", "234")},
         {"労災", Em, Em, "自己負担", "100000", "0", "0", "1234"}},
        {"no self-pay claim, one without its 法別 row",
         {SampleClaim("1", "14", "神奈川労働局", "100000"), SampleClaim("2", "55", "架空基金", "77")},
         {"労災", Em, Em, "自己負担", "100000", "77", "0", "0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleEstimate s = Wheelchair();
        s.Asks = c.asks;
        const Recordset rs = Build(s, {1});
        QStringList got;
        for (const QString &slot : payerColumns)
            got << Same(rs, slot);
        EXPECT_EQ(got, c.expected);
    }
}

// Texts at the widths the database stores fill their columns: the 種目 (wider than 18) on a
// base-price row, the material, the part's texts, the names of the header.
TEST_F(OtherItemsRowsTest, TextsAtTheirStoredWidthsFit)
{
    auto wide = [&](const QString &table, const QString &column) { return FullWidthText(Conn(), table, column); };
    SampleEstimate s = Wheelchair(QStringLiteral("電動車椅子"));
    const QString item = wide("顧客見積種目", "種目"), kbn = wide("顧客見積種目", "採型区分"),
                  name = wide("顧客見積種目", "名称"), materials = wide("顧客見積基本製作要素", "原材料等"),
                  form = wide("顧客見積完成要素", "形式等"), maker = wide("顧客見積完成要素", "メーカー名"),
                  code = wide("顧客見積完成要素", "部品コード");
    ASSERT_GT(item.size(), 18);
    s.Items[0].Item = item;
    s.Items[0].PickKbn = kbn;
    s.Items[0].Name = name;
    s.MkElms[1].MakeElmt = wide("顧客見積基本製作要素", "製作要素");
    s.MkElms[1].Materials = materials;
    s.CpElms[0].PartsNm = wide("顧客見積完成要素", "部品名称");
    s.CpElms[0].Form = form;
    s.CpElms[0].MakerNm = maker;
    s.CpElms[0].PartsCd = code;
    s.Est.EstNm = wide("顧客見積情報", "見積名称");
    s.Est.Charge1Nm = wide("顧客見積情報", "担当義肢装具士名");
    s.Asks[0].ClaimNm = wide("顧客見積請求", "請求先");
    const Recordset rs = Build(s);
    ASSERT_EQ(rs.RecordCount(), 7);
    const QList<QStringList> rows =
        Rows(rs, {"Item", "PickKbn", "Name", "Materials", "PartsForm", "MakerNm", "PartsCd"});
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{item, kbn, name}));
    EXPECT_EQ(rows[1][3], materials);
    EXPECT_EQ(rows[5].mid(4), (QStringList{form, maker, code}));
    EXPECT_EQ(Same(rs, "EstName"), s.Est.EstNm);
    EXPECT_EQ(Same(rs, "Charge1Nm"), s.Est.Charge1Nm);
    EXPECT_EQ(Same(rs, "ClaimNm"), s.Asks[0].ClaimNm);
}

// Failures leave as the program's error with the source GetCsEstA4Data and the first error's
// description; the rows built so far stay.
TEST_F(OtherItemsRowsTest, FailuresReachTheCallerFromGetCsEstA4Data)
{
    const QString mismatch = AppError::PlatformDescription(ERR_TYPE_MISMATCH);
    const struct Case {
        const char *what;
        std::function<void(SampleEstimate &)> change;
        int rowsKept;
    } cases[] = {
        // the amounts are worked out before the first row
        {"a discount that is no number", [](SampleEstimate &s) { s.Est.Discount2 = "abc"; }, 0},
        {"a parts discount that is empty", [](SampleEstimate &s) { s.Est.Discount3 = ""; }, 0},
        {"a 法別No that is no number", [](SampleEstimate &s) { s.Asks[1].InsNo = "x"; }, 0},
        {"a 請求金額 that is no number", [](SampleEstimate &s) { s.Asks[1].AskPrice = "x"; }, 0},
        // the failing line's row stays as begun
        {"a quantity that is text", [](SampleEstimate &s) { s.MkElms[2].Suryo = "二"; }, 3},
        {"a price that is no number", [](SampleEstimate &s) { s.CpElms[0].Price = "abc"; }, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SampleEstimate s = Wheelchair();
        c.change(s);
        Recordset rs;
        const AppError err = RaisedError([&] {
            clsReportManager().GetCsEstimateWorkOther(2, 1, {1}, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks,
                                                      rs);
        });
        EXPECT_EQ(err.Number(), ERR_APP);
        EXPECT_EQ(err.Source(), "GetCsEstA4Data");
        EXPECT_EQ(err.Description(), mismatch);
        EXPECT_EQ(rs.RecordCount(), c.rowsKept);
        EXPECT_EQ(rs.FieldCount(), kAllColumns.size());
    }
}

} // namespace
