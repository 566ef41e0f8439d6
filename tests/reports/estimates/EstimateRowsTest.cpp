// The rows of the customer estimate documents (見積書, 内訳書, 明細書, 請求書, 領収書) the report
// data builder makes from the estimate editor's records: the columns, the row kinds of a block,
// the header columns every row carries (dates, amounts, patient texts, payers, receipt
// numbers), and failures.
#include "support/EstimateColumnTable.h"
#include "support/app/EstimateFixture.h"

#include "core/SharedInstances.h"
#include "customers/clsCustomerManager.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "masters/clsOfficeManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"
#include "support/app/StoreChecks.h"

#include <QMap>
#include <functional>

namespace {

// Stands for a Null cell in row texts, so that a Null (Kazu after the first row, say) differs from
// an empty text, which the expected rows write as e.
const QString N = QStringLiteral("<null>");
const QString e;

class EstimateRowsTest : public EstimateFixture {
protected:
    // Hands the sample's records to the report manager and returns the filled set. The manager
    // takes copies before the claim numbers, the reverse of the order here. An error raised by the
    // manager leaves through this helper and the rows made so far are lost with rs, so the failure
    // test calls the manager itself.
    static Recordset Build(int kind, const QList<int32_t> &askNos, const SampleEstimate &s, int copies = 1,
                           bool simple = false)
    {
        Recordset rs;
        clsReportManager().GetCsEstimateData(kind, copies, askNos, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks,
                                             rs, simple);
        return rs;
    }
    // Every row from the first, each as its columns' texts ("<null>" for Null).
    static QList<QStringList> Rows(const Recordset &rs, const QStringList &columns)
    {
        return RecordsetRows(rs, columns, N);
    }
    // The one value a column holds on every row ("<differs>" when rows disagree, "<none>"
    // without rows).
    static QString Same(const Recordset &rs, const QString &column) { return SameInEveryRow(rs, column, N); }
    // Writes a setting, the row made when it is missing.
    void SetSetting(int no, const QString &value)
    {
        // Deleting first means one row per number remains, whether or not the setting was there
        // before.
        DeleteSetting(no);
        Conn()->Execute(
            QStringLiteral("INSERT INTO [システム設定] ([No], [設定値]) VALUES (%1, '%2')").arg(no).arg(value));
    }
    void DeleteSetting(int no)
    {
        Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] = %1").arg(no));
    }
    // Rewrites the whole ini from the default text plus an [Ins] section, so each call replaces
    // the value of the call before. An empty value still writes the key, with nothing after the
    // equals sign.
    void SetInsDisp(const QString &value) { WriteIni(DefaultIniText() + "\n[Ins]\nInsDisp=" + value.toUtf8() + "\n"); }
};

// The estimate documents' rows: the shared columns, then the count, the technician and the four
// eras.
const QStringList kAllColumns =
    EstimateColumnTable::Shared() + QStringList{"Kazu", "Charge1Nm", "JuryoEra", "IninEra", "SeikyuEra", "MitumoriEra"};

// The line columns of a row.
const QStringList kLine{"Elmt",    "Item",     "PickKbn", "Name",  "PickStyle", "Materials", "PartsForm", "MakerNm",
                        "PartsCd", "SumTitle", "SumCal",  "Suryo", "Unit",      "Price",     "Kazu"};

// Checks names, order and types against the shared column table, so a column that is added, moved
// or retyped in the builder must be changed there or in kAllColumns too.
TEST_F(EstimateRowsTest, ColumnsInTheirOrderWithTypes)
{
    const Recordset rs = Build(1, {1}, MakeSampleEstimate());
    // Stops the test on a different count, because the loop below uses the set's own field numbers
    // to index kAllColumns and would run past its end.
    ASSERT_EQ(rs.FieldCount(), kAllColumns.size());
    for (int c = 0; c < rs.FieldCount(); ++c) {
        const FieldInfo &f = rs.FieldAt(c);
        EXPECT_EQ(f.Name, kAllColumns[c]) << c;
        EXPECT_EQ(f.Type, EstimateColumnTable::TypeOf(f.Name)) << f.Name.toStdString();
    }
    // The set comes back on its last row.
    EXPECT_EQ(rs.AbsolutePosition(), rs.RecordCount() - 1);
}

TEST_F(EstimateRowsTest, EveryKindColumnByColumn)
{
    // The lines of the sample estimate with a parts discount of 90 %, the same in every kind:
    // twelve element lines, the element subtotal and its 95 % discount, the parts heading, three
    // part lines, the parts subtotal and its discount. Kazu on the very first row only.
    // Columns as kLine: Elmt, Item, PickKbn, Name, PickStyle, Materials, PartsForm, MakerNm,
    // PartsCd, SumTitle, SumCal, Suryo, Unit, Price, Kazu.
    const QList<QStringList> lines{
        {"基本価格", "殻構造義足", "大腿義足", "大腿義足", e, e, e, e, e, e, e, "1", "150000", "150000", "1"},
        {"ソケット", e, e, e, e, "熱硬化性樹脂", e, e, e, e, e, "1", "40000", "40000", N},
        {"懸垂装置", e, e, e, e, "シレジアバンド", e, e, e, e, e, "1", "8000", "8000", N},
        {"膝継手", e, e, e, e, "単軸遊動", e, e, e, e, e, "1", "30000", "30000", N},
        {"足部", e, e, e, e, "木製", e, e, e, e, e, "1", "6000", "6000", N},
        {"仕上げ", e, e, e, e, "外装（発泡）", e, e, e, e, e, "1", "7000", "7000", N},
        // an orthosis names its 採型採寸 code
        {"基本価格", "下肢装具", "長下肢装具", "長下肢装具", "採型", e, e, e, e, e, e, "1", "60000", "60000", N},
        {"加算", e, e, e, e, "膝継手（遊動式）", e, e, e, e, e, "1", "12000", "12000", N},
        {"支柱", e, e, e, e, "両側金属支柱", e, e, e, e, e, "2", "20000", "40000", N},
        {"半月", e, e, e, e, "金属", e, e, e, e, e, "2", "5000", "10000", N},
        {"足部", e, e, e, e, "足部覆い", e, e, e, e, e, "1", "5500", "5500", N},
        {"ベルト", e, e, e, e, "膝当て", e, e, e, e, e, "3", "1500", "4500", N},
        {e, e, e, e, e, e, e, e, e, "小　　　計", e, "0", "0", "373000", N},
        {e, e, e, e, e, e, e, e, e, e, "( 小計 × 95/100 )", "0", "0", "354350", N},
        {"完成用部品", e, e, e, e, e, e, e, e, e, e, "0", "0", "0", N},
        {"膝継手", e, e, e, e, e, "単軸", "架空工業", "K-100", e, e, "1", "50000", "50000", N},
        {"足部", e, e, e, e, e, "SACH足", "サンプル製作所", "F-20", e, e, "1", "20000", "20000", N},
        {"足継手", e, e, e, e, e, "遊動", "サンプル製作所", "A-1", e, e, "2", "6000", "12000", N},
        {e, e, e, e, e, e, e, e, e, "小　　　計", e, "0", "0", "82000", N},
        {e, e, e, e, e, e, e, e, e, e, "( 小計 × 90/100 )", "0", "0", "73800", N},
    };
    // The header columns every row carries, the same in every kind unless a case says otherwise.
    const QMap<QString, QString> common{{"AskNo", "1"},
                                        {"Copy", "1"},
                                        {"EstNo", "2026000042"},
                                        {"EstNoExt", e},
                                        {"ClaimNm", "架空市社会保険事務所"},
                                        {"EstName", "大腿義足・長下肢装具"},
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
                                        {"Total", "428150"},
                                        {"TaxRate", "10"},
                                        {"Tax", "42815"},
                                        {"EstSum", "470965"},
                                        {"Ins1", "社保"},
                                        {"Ins2", "生活保護"},
                                        {"Ins3", e},
                                        {"Ins4", "自己負担"},
                                        {"AskPrice1", "329676"},
                                        {"AskPrice2", "94193"},
                                        {"AskPrice3", "0"},
                                        {"AskPrice4", "47096"},
                                        {"Charge1Nm", "装具 花子"},
                                        {"JuryoEra", "令和"},
                                        {"IninEra", "令和"},
                                        {"SeikyuEra", "令和"},
                                        {"MitumoriEra", "令和"}};
    struct Case {
        const char *what;
        // 1 is 見積書, 2 内訳書, 3 明細書, 4 請求書 and 5 領収書. The number decides which date and which amount
        // go into PrtDate and PrtPrice.
        int kind;
        // One claim per case, so the set holds a single block and the claim's own columns have the
        // same value on all its rows.
        int32_t askNo;
        // Makes a receipt print the estimate's total: claim 2 then shows 470965 in PrtPrice, where
        // the plain receipt of claim 1 shows the received 329676.
        bool simple;
        // Overrides common for this case. PrtDate and PrtPrice are not in common because they
        // depend on the kind, so each case must give both or the count check below fails.
        QMap<QString, QString> header;
        std::function<void(SampleEstimate &)> change = nullptr;
    } cases[] = {
        {"見積書: its issue date, the estimate's total",
         1,
         1,
         false,
         {{"PrtDate", "令和　８年　１月１５日"}, {"PrtPrice", "470965"}}},
        {"内訳書", 2, 1, false, {{"PrtDate", "令和　８年　１月１６日"}, {"PrtPrice", "470965"}}},
        {"明細書", 3, 1, false, {{"PrtDate", "令和　８年　１月１９日"}, {"PrtPrice", "470965"}}},
        {"請求書: the claim's date and amount",
         4,
         3,
         false,
         {{"AskNo", "3"}, {"ClaimNm", "見本 太郎"}, {"PrtDate", "令和　８年　３月１２日"}, {"PrtPrice", "47096"}}},
        {"領収書: the received amount, numbered by payer",
         5,
         1,
         false,
         {{"PrtDate", "令和　８年　３月２５日"}, {"PrtPrice", "329676"}, {"EstNoExt", "-社保"}}},
        {"領収書 of the estimate's total",
         5,
         2,
         true,
         {{"AskNo", "2"},
          {"ClaimNm", "架空市福祉事務所"},
          {"PrtDate", "令和　　年　　月　　日"},
          {"PrtPrice", "470965"},
          {"EstNoExt", "-生活保護"}}},
        {"the tax is the total's difference, whatever the rate",
         1,
         1,
         false,
         {{"PrtDate", "令和　８年　１月１５日"}, {"PrtPrice", "470965"}, {"TaxRate", "8"}},
         [](SampleEstimate &s) { s.Est.Tax = "8"; }},
        {"era columns of older dates",
         4,
         1,
         false,
         {{"PrtDate", "昭和６４年　１月　７日"},
          {"PrtPrice", "329676"},
          {"JuryoEra", "平成"},
          {"IninEra", "平成"},
          {"SeikyuEra", "昭和"},
          {"MitumoriEra", "令和"}},
         [](SampleEstimate &s) {
             // The three dates sit at era borders: 2019/04/30 is the last day of 平成, 2019/05/01
             // the first of 令和, and 1989/01/07 the last of 昭和. JuryoEra and IninEra both come out
             // as 平成, which ties them to the delivery date; MitumoriEra follows the estimate's
             // issue date and SeikyuEra the claim's date.
             s.Est.DelvFinDate = "2019/04/30";
             s.Est.EstPrtDate = "2019/05/01";
             s.Asks[0].AskPrtDate = "1989/01/07";
         }},
        {"era columns of empty dates",
         1,
         1,
         false,
         {{"PrtDate", "令和　８年　１月１５日"},
          {"PrtPrice", "470965"},
          {"JuryoEra", e},
          {"IninEra", e},
          {"SeikyuEra", e}},
         [](SampleEstimate &s) {
             // Without this date JuryoEra and IninEra are empty, and without the claim's date
             // SeikyuEra is. The era columns do not fall back to today's era as an empty PrtDate
             // does. The issue date stays, so MitumoriEra and the 見積書's PrtDate keep their values.
             s.Est.DelvFinDate.clear();
             s.Asks[0].AskPrtDate.clear();
         }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh sample for each case, so that one case's change does not reach the next. The
        // parts discount of 90 adds the last two rows of the expected lines; without it the block
        // would end at the third part.
        SampleEstimate s = MakeSampleEstimate({.Discount3 = "90"});
        if (k.change)
            k.change(s);
        const Recordset rs = Build(k.kind, {k.askNo}, s, 1, k.simple);
        EXPECT_EQ(Rows(rs, kLine), lines);
        // Starts from the shared values and lets the case replace single columns. The case with
        // Tax "8" changes TaxRate alone: Tax stays 42815, because it is 470965 - 428150 and not 8
        // % of the total.
        QMap<QString, QString> header = common;
        for (auto it = k.header.begin(); it != k.header.end(); ++it)
            header[it.key()] = it.value();
        // A column without an expected value is named (a new column: give it one in common).
        for (const QString &c : kAllColumns)
            EXPECT_TRUE(kLine.contains(c) || header.contains(c)) << "no value expected of " << c.toStdString();
        // The loop above finds a column without an expected value; equal counts also rule out the
        // opposite, an expected value whose name is no column of the set.
        ASSERT_EQ(header.size(), kAllColumns.size() - kLine.size());
        // Same gives "<differs>" as soon as two rows disagree, so this also proves that subtotal,
        // discount and heading rows carry the full header, not just the lines.
        for (auto it = header.begin(); it != header.end(); ++it)
            EXPECT_EQ(Same(rs, it.key()), it.value()) << it.key().toStdString();
    }
}

// Builds the documents twice, from the records in memory and from the same records after a trip
// through the tables, and expects equal rows. It catches a field that a manager does not save,
// does not load or returns in another form.
TEST_F(EstimateRowsTest, AStoredEstimateReadBackPrintsTheSameRows)
{
    SampleEstimate made = MakeSampleEstimate();
    StoreSampleEstimate(made);
    // The id is needed from here on: it is the key for reading the estimate back and goes into the
    // condition that selects its items, elements, parts and claims.
    ASSERT_FALSE(made.Est.EstId.isEmpty());

    SampleEstimate read;
    const QString of = "[見積ID] = '" + made.Est.EstId + "'";
    ASSERT_TRUE(Shared<clsCsEstimateManager>().GetData(made.Est.EstId, read.Est));
    ASSERT_TRUE(Shared<clsCustomerManager>().GetData(made.Cust.CustId, made.Cust.CustSubId.toShort(), read.Cust));
    // Each list is read with an explicit order by its numbers, since a database promises no row
    // order without one and the comparison below goes row by row.
    Shared<clsCsItemManager>().GetList(read.Items, of, "[見積種目No]");
    Shared<clsCsMakeElmtManager>().GetList(read.MkElms, of, "[見積種目No],[要素No]");
    Shared<clsCsCmpltElmtManager>().GetList(read.CpElms, of, "[見積種目No],[要素No]");
    Shared<clsCsEstAskManager>().GetList(read.Asks, of, "[請求No]");
    // The counts show a list that was read short directly, before the long row comparison does.
    EXPECT_EQ(read.MkElms.size(), 12);
    EXPECT_EQ(read.CpElms.size(), 3);
    // Three claims in two copies make six blocks, and all columns are compared, so header, lines,
    // claim data and Kazu are covered for each of the five kinds.
    for (int kind = 1; kind <= 5; ++kind)
        EXPECT_EQ(Rows(Build(kind, {1, 2, 3}, read, 2), kAllColumns),
                  Rows(Build(kind, {1, 2, 3}, made, 2), kAllColumns))
            << kind;

    // The company row the documents print in their heads.
    clsOffice office;
    ASSERT_TRUE(Shared<clsOfficeManager>().GetData(1, office));
    EXPECT_EQ(office.TradeNm, SampleCompany().TradeNm);
    EXPECT_EQ(office.TradeNo, "T1234567890123");
    EXPECT_EQ(office.office, "株式会社架空義肢製作所");
}

// Settings 7 to 11 decide how the patient's texts print. Each case sets all five, changes the
// customer where needed and compares the ten patient columns in one list.
TEST_F(EstimateRowsTest, PatientTextsFollowTheirSettings)
{
    // The expected lists are in this order by position: Birthday is index 7, which is why cases
    // that lose only the birth date are written as all.mid(0, 7), an empty text and all.mid(8).
    const QStringList columns{"Zip", "Pref", "City",     "Addr1",      "Addr2",
                              "Tel", "Sex",  "Birthday", "FamilyType", "Insured"};
    const QStringList all{"〒123-4567",
                          "東京都",
                          "架空区",
                          "見本町1丁目2番3号",
                          "サンプルハイツ101",
                          "電話番号：03-1234-5678",
                          "性別：男",
                          "生年月日：昭和 33 年 7 月 15 日",
                          "本人区分：家族",
                          "被保険者名：見本 一郎"};
    struct Case {
        const char *what;
        // A number that is not listed here is set to "1", so a case names only the settings it
        // changes.
        QMap<int, QString> settings; // "" deletes the row
        std::function<void(clsCustomer &)> change;
        QStringList expected;
    } cases[] = {
        {"shipped settings show everything", {}, nullptr, all},
        {"missing rows count as 1", {{7, ""}, {8, ""}, {9, ""}, {10, ""}, {11, ""}}, nullptr, all},
        {"2 hides sex, insured, address and telephone; the birth year alone; 本人区分 always",
         {{7, "2"}, {8, "2"}, {9, "2"}, {10, "2"}, {11, "2"}},
         nullptr,
         {e, e, e, e, e, e, e, "生年：昭和 33 年", "本人区分：家族", e}},
        {"birth date 3 prints none", {{8, "3"}}, nullptr, all.mid(0, 7) + QStringList{e} + all.mid(8)},
        {"a birth date of this era, no 本人区分, empty address parts",
         {},
         [](clsCustomer &c) {
             // The first year of 令和 prints as 1, and month and day have no padding, unlike the
             // wide digits of PrtDate. The emptied fields differ: FamilyType loses its label
             // together with its text, while an empty Zip still prints the 〒 mark.
             c.Birth = "2019/05/01";
             c.FamilyType.clear();
             c.Addr2.clear();
             c.Zip.clear();
         },
         {"〒", "東京都", "架空区", "見本町1丁目2番3号", e, "電話番号：03-1234-5678", "性別：男",
          "生年月日：令和 1 年 5 月 1 日", e, "被保険者名：見本 一郎"}},
        {"no birth date, year mode",
         {{8, "2"}},
         [](clsCustomer &c) { c.Birth.clear(); },
         all.mid(0, 7) + QStringList{e} + all.mid(8)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // All five settings are written anew for each case, because the rows changed by the case
        // before are still in the table. Those marked "" are first written as empty rows here and
        // then removed by the next loop, so the builder meets a missing row and not an empty
        // value.
        for (int no = 7; no <= 11; ++no)
            SetSetting(no, k.settings.value(no, "1"));
        for (auto it = k.settings.begin(); it != k.settings.end(); ++it)
            if (it.value().isEmpty())
                DeleteSetting(it.key());
        SampleEstimate s = MakeSampleEstimate();
        if (k.change)
            k.change(s.Cust);
        // Kind 2 stands for all kinds here; the case under test is in the settings and the
        // customer, not in the document.
        const Recordset rs = Build(2, {1}, s);
        QStringList got;
        for (const QString &c : columns)
            got << Same(rs, c);
        EXPECT_EQ(got, k.expected);
    }
}

// Each kind reads its date mode from a setting of its own: 22, 24, 26, 28 and 30 for kinds 1 to 5.
// Mode 1 prints the full date, 2 year and month, 3 the year alone, and 4 and 0 only the era with
// blanks. A missing row counts as the full date.
TEST_F(EstimateRowsTest, IssueDateInTheModeOfItsKind)
{
    // Today is 2026/04/01: an empty date prints today's era with blanks.
    struct Case {
        int kind;
        int setting;
        QString mode; // "" deletes the setting
        // An empty date wins over the mode: modes 1 and 2 both come out with blanks for year,
        // month and day.
        bool emptyDate;
        QString expected;
    } cases[] = {
        {1, 22, "1", false, "令和　８年　１月１５日"}, {2, 24, "2", false, "令和　８年　１月　　日"},
        {3, 26, "3", false, "令和　８年　　月　　日"}, {4, 28, "4", false, "令和　　年　　月　　日"},
        {5, 30, "0", false, "令和　　年　　月　　日"}, {5, 30, "", false, "令和　８年　３月２５日"},
        {1, 22, "1", true, "令和　　年　　月　　日"},  {4, 28, "2", true, "令和　　年　　月　　日"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(
            QStringLiteral("kind %1 mode '%2'%3").arg(k.kind).arg(k.mode, k.emptyDate ? " empty" : "").toStdString());
        // The conditional is used for its effect: one of the two calls runs, and both return
        // nothing. Deleting matters for the last kind 5 case, as the case before it has just
        // stored "0" under the same number.
        k.mode.isEmpty() ? DeleteSetting(k.setting) : SetSetting(k.setting, k.mode);
        SampleEstimate s = MakeSampleEstimate();
        // Both dates are cleared because the kinds take them from different records: kind 1 from
        // the estimate, kind 4 from the claim.
        if (k.emptyDate) {
            s.Est.EstPrtDate.clear();
            s.Asks[0].AskPrtDate.clear();
        }
        EXPECT_EQ(Same(Build(k.kind, {1}, s), "PrtDate"), k.expected);
    }
}

// Ins1 to Ins3 with AskPrice1 to AskPrice3 hold the insurers and slot 4 the self-paying share. The
// slots describe the whole estimate: the test of all kinds chooses a single claim and still finds
// every payer in them.
TEST_F(EstimateRowsTest, PayerSlots)
{
    struct Case {
        const char *what;
        int kind;
        // With "off" in any letter case, a 請求書 lists just the claims of 法別No 11 and 13, and the
        // self-paying one (99) beside them. If there is neither 11 nor 13, the self-paying claim
        // is not listed either. Kind 1 fills the slots the same way whatever the value is.
        QString insDisp;
        // An empty list keeps the sample's own three claims.
        QList<clsCsEstAsk> claims;
        // Without the filter, slot 4 is named 自己負担 even when no claim is self-paying and its
        // amount is 0, as with four insurers. With the filter off it gets its name only from a
        // listed self-paying claim.
        QStringList names;   // Ins1 to Ins4
        // An unused slot holds "0", not an empty text. Amounts that share a slot are added: 700 +
        // 300 gives 1000 in slot 4.
        QStringList amounts; // AskPrice1 to AskPrice4
    } cases[] = {
        {"insurers in claim order, 自己負担 in slot 4",
         1,
         "",
         {},
         {"社保", "生活保護", e, "自己負担"},
         {"335990", "95997", "0", "47998"}},
        {"the filter is read for claims only",
         1,
         "off",
         {},
         {"社保", "生活保護", e, "自己負担"},
         {"335990", "95997", "0", "47998"}},
        {"filter off lists 児童福祉 and the self-paying party beside it",
         4,
         "off",
         {SampleClaim("1", "13", "請求先1", "1000"), SampleClaim("2", "99", "請求先2", "200")},
         {"児童福祉", e, e, "自己負担"},
         {"1000", "0", "0", "200"}},
        {"filter off, in any case, without 児童福祉 or 身体障害者 lists nobody",
         4,
         "OFF",
         {SampleClaim("1", "10", "請求先1", "1000"), SampleClaim("2", "99", "請求先2", "200")},
         {e, e, e, e},
         {"0", "0", "0", "0"}},
        {"filter off drops the other insurers",
         4,
         "off",
         {SampleClaim("1", "1", "請求先1", "500"), SampleClaim("2", "11", "請求先2", "1000"),
          SampleClaim("3", "99", "請求先3", "200")},
         {"身体障害者", e, e, "自己負担"},
         {"1000", "0", "0", "200"}},
        {"filter off without a self-paying claim leaves slot 4 empty",
         4,
         "off",
         {SampleClaim("1", "11", "請求先1", "1000")},
         {"身体障害者", e, e, e},
         {"1000", "0", "0", "0"}},
        {"a fourth insurer finds no slot",
         4,
         "on",
         {SampleClaim("1", "1", "請求先1", "100"), SampleClaim("2", "2", "請求先2", "200"),
          SampleClaim("3", "3", "請求先3", "300"), SampleClaim("4", "4", "請求先4", "400")},
         {"社保", "国保", "共済", "自己負担"},
         {"100", "200", "300", "0"}},
        {"a claim without its 法別 row takes a slot with an empty name",
         1,
         "",
         {SampleClaim("1", "50", "請求先1", "700"), SampleClaim("2", "1", "請求先2", "300")},
         {e, "社保", e, "自己負担"},
         {"700", "300", "0", "0"}},
        {"... and is not listed with the filter off",
         4,
         "off",
         {SampleClaim("1", "50", "請求先1", "700"), SampleClaim("2", "13", "請求先2", "300")},
         {"児童福祉", e, e, e},
         {"300", "0", "0", "0"}},
        {"self-paying claims add up",
         5,
         "",
         {SampleClaim("1", "99", "請求先1", "700"), SampleClaim("2", "99", "請求先2", "300")},
         {e, e, e, "自己負担"},
         {"0", "0", "0", "1000"}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Written for every case, the empty value included, so that an "off" from the case before
        // does not last.
        SetInsDisp(k.insDisp);
        SampleEstimate s = MakeSampleEstimate();
        if (!k.claims.isEmpty())
            s.Asks = k.claims;
        // All claims of the estimate are chosen, so the check of the blocks below can tell a payer
        // left out of the slots from a claim left out of the print.
        const Recordset rs = Build(k.kind, s.AskNos(), s);
        QStringList names, amounts;
        for (int slot = 1; slot <= 4; ++slot) {
            names << Same(rs, QStringLiteral("Ins%1").arg(slot));
            amounts << Same(rs, QStringLiteral("AskPrice%1").arg(slot));
        }
        EXPECT_EQ(names, k.names);
        EXPECT_EQ(amounts, k.amounts);
        // Every chosen claim prints its block, listed or not.
        QStringList blocks;
        for (const QStringList &r : Rows(rs, {"AskNo"}))
            if (!blocks.contains(r.first()))
                blocks << r.first();
        // Claim numbers within a case are distinct, so the number of different AskNo values is the
        // number of printed claims. A filtered payer or a fourth insurer loses its slot but keeps
        // its block.
        EXPECT_EQ(blocks.size(), s.Asks.size());
    }
}

// EstNoExt gets a dash and the payer's name when at least two claims of the estimate have a
// received amount. In the sample these are claims 1 and 3; claim 2 has none and still gets its
// suffix, because the condition is counted over the estimate and not per claim.
TEST_F(EstimateRowsTest, ReceiptNumbersNameThePayerWhenTwoClaimsWereReceived)
{
    struct Case {
        const char *what;
        int kind;
        std::function<void(SampleEstimate &)> change;
        // The self-paying claim reads 自費 here, although its payer slot is named 自己負担.
        QStringList expected; // per claim 1, 2, 3
    } cases[] = {
        {"two received: every receipt names its payer, the self-paying one 自費",
         5,
         nullptr,
         {"-社保", "-生活保護", "-自費"}},
        {"one received: no suffix", 5, [](SampleEstimate &s) { s.Asks[2].PayPrice = "0"; }, {e, e, e}},
        {"a claim without its 法別 row: the dash alone",
         5,
         [](SampleEstimate &s) { s.Asks[1].InsNo = "50"; },
         {"-社保", "-", "-自費"}},
        {"other kinds have none", 4, nullptr, {e, e, e}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        SampleEstimate s = MakeSampleEstimate();
        if (k.change)
            k.change(s);
        const Recordset rs = Build(k.kind, s.AskNos(), s);
        // A QMap returns its values in key order, so values() lists the suffixes of claims 1, 2
        // and 3 however the blocks were ordered. Later rows of a claim overwrite earlier ones.
        QMap<QString, QString> ext;
        for (const QStringList &r : Rows(rs, {"AskNo", "EstNoExt"}))
            ext[r[0]] = r[1];
        EXPECT_EQ(ext.values(), k.expected);
    }
}

// Fixes which rows a block has for each mix of discounts and lines. A subtotal and a discount row
// follow the elements when discount 1 or 2 is below 100, and follow the parts when discount 3 is.
// A blank row separates elements and parts only when there are parts and no element discount.
TEST_F(EstimateRowsTest, BlocksAndTheirRowKinds)
{
    // A small estimate: two element lines (150000 and 40000), one part line (50000, two pieces).
    auto small = [](const SampleEstimateOptions &o = {}) {
        SampleEstimate s = MakeSampleEstimate(o);
        s.MkElms = s.MkElms.mid(0, 2);
        s.CpElms = s.CpElms.mid(0, 1);
        // Quantity 2 marks where Kazu comes from: it is 1 in the cases with element lines and 2 in
        // those that have only the part. The part's subtotal still stays at 50000, so Price is
        // already the amount of the line and is not multiplied again.
        if (!s.CpElms.isEmpty())
            s.CpElms[0].Suryo = "2";
        return s;
    };
    auto options = [](const QString &d1, const QString &d2, const QString &d3) {
        SampleEstimateOptions o;
        o.Discount1 = d1;
        o.Discount2 = d2;
        o.Discount3 = d3;
        return o;
    };
    // Rows as "AskNo/Copy Elmt|SumTitle|SumCal|Price|Kazu".
    const QStringList cols{"AskNo", "Copy", "Elmt", "SumTitle", "SumCal", "Price", "Kazu"};
    auto text = [&](const Recordset &rs) {
        QStringList out;
        for (QStringList r : Rows(rs, cols)) {
            // Null and empty texts are made the same here to keep the expected strings short; the
            // test of all kinds keeps them apart.
            r.replaceInStrings(N, e);
            out << r[0] + "/" + r[1] + " " + r.mid(2).join("|");
        }
        return out;
    };
    // Each piece ends just before Kazu, so a case appends "1" or "2" to put a Kazu on that row.
    // sub ends before the price instead and needs both the amount and the closing bar.
    const QString E1 = "基本価格|||150000|", E2 = "ソケット|||40000|", P1 = "膝継手|||50000|", head = "完成用部品|||0|",
                  blank = "|||0|", sub = "|小　　　計||";
    struct Case {
        const char *what;
        SampleEstimate s;
        // The order given here does not matter: {3, 1} prints claim 1 before claim 3, as the
        // estimate lists them. A number that the estimate lacks gives an empty set and no error.
        QList<int32_t> askNos;
        // Copies are the outer loop, so each copy is a complete run through the claims and can be
        // taken off the pile as one set.
        int copies;
        QStringList expected;
    } cases[] = {
        {"two copies of two claims: copy 1 A, copy 1 B, copy 2 A, copy 2 B; Kazu once",
         small(),
         {3, 1},
         2,
         {"1/1 " + E1 + "1",
          "1/1 " + E2,
          "1/1 " + sub + "190000|",
          "1/1 ||( 小計 × 95/100 )|180500|",
          "1/1 " + head,
          "1/1 " + P1,
          "3/1 " + E1,
          "3/1 " + E2,
          "3/1 " + sub + "190000|",
          "3/1 ||( 小計 × 95/100 )|180500|",
          "3/1 " + head,
          "3/1 " + P1,
          "1/2 " + E1,
          "1/2 " + E2,
          "1/2 " + sub + "190000|",
          "1/2 ||( 小計 × 95/100 )|180500|",
          "1/2 " + head,
          "1/2 " + P1,
          "3/2 " + E1,
          "3/2 " + E2,
          "3/2 " + sub + "190000|",
          "3/2 ||( 小計 × 95/100 )|180500|",
          "3/2 " + head,
          "3/2 " + P1}},
        {"100/100/100 without parts: the element lines alone",
         [&] {
             // With all discounts at 100 and no parts there is nothing to subtotal and nothing to
             // separate, so the block ends with its last element line.
             SampleEstimate s = small(options("100", "100", "100"));
             s.CpElms.clear();
             return s;
         }(),
         {2},
         1,
         {"2/1 " + E1 + "1", "2/1 " + E2}},
        {"100/100/100 with parts: a blank line, then the parts",
         small(options("100", "100", "100")),
         {2},
         1,
         {"2/1 " + E1 + "1", "2/1 " + E2, "2/1 " + blank, "2/1 " + head, "2/1 " + P1}},
        {"100/90: the second discount alone",
         small(options("100", "90", "100")),
         {1},
         1,
         {"1/1 " + E1 + "1", "1/1 " + E2, "1/1 " + sub + "190000|", "1/1 ||( 小計 × 90/100 )|171000|", "1/1 " + head,
          "1/1 " + P1}},
        {"95/90: both discounts",
         small(options("95", "90", "100")),
         {1},
         1,
         {"1/1 " + E1 + "1", "1/1 " + E2, "1/1 " + sub + "190000|", "1/1 ||( 小計 × 95/100 × 90/100 )|162450|",
          "1/1 " + head, "1/1 " + P1}},
        {"parts discount: its subtotal and discount after the parts",
         small(options("100", "100", "85")),
         {1},
         1,
         {"1/1 " + E1 + "1", "1/1 " + E2, "1/1 " + blank, "1/1 " + head, "1/1 " + P1, "1/1 " + sub + "50000|",
          "1/1 ||( 小計 × 85/100 )|42500|"}},
        {"parts discount without part lines: its rows with 0, no heading",
         [&] {
             // The discount alone brings its two rows, here with 0, whereas the blank row and the
             // heading depend on part lines and are missing.
             SampleEstimate s = small(options("100", "100", "85"));
             s.CpElms.clear();
             return s;
         }(),
         {1},
         1,
         {"1/1 " + E1 + "1", "1/1 " + E2, "1/1 " + sub + "0|", "1/1 ||( 小計 × 85/100 )|0|"}},
        {"no element lines with a discount: its rows with 0; Kazu before the parts heading",
         [&] {
             // Without an element line to carry it, Kazu goes to the last row before the parts
             // heading, here the discount row. The subtotal rows still print because the sample's
             // discount of 95 is in force.
             SampleEstimate s = small();
             s.MkElms.clear();
             return s;
         }(),
         {1},
         1,
         {"1/1 " + sub + "0|", "1/1 ||( 小計 × 95/100 )|0|2", "1/1 " + head, "1/1 " + P1}},
        {"no element lines without discounts: Kazu on the blank line",
         [&] {
             // No discount means no subtotal rows, so the blank row is the one before the heading
             // and takes Kazu.
             SampleEstimate s = small(options("100", "100", "100"));
             s.MkElms.clear();
             return s;
         }(),
         {1},
         1,
         {"1/1 " + blank + "2", "1/1 " + head, "1/1 " + P1}},
        {"no lines at all: no Kazu",
         [&] {
             // With neither elements nor parts no row takes Kazu, and the two discount rows are
             // all that is left of the block.
             SampleEstimate s = small();
             s.MkElms.clear();
             s.CpElms.clear();
             return s;
         }(),
         {1},
         1,
         {"1/1 " + sub + "0|", "1/1 ||( 小計 × 95/100 )|0|"}},
        {"a claim number the estimate lacks: no rows", small(), {7}, 1, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(text(Build(5, k.askNos, k.s, k.copies)), k.expected);
    }
}

TEST_F(EstimateRowsTest, LineDetails)
{
    // Without an element discount no subtotal rows stand between the lines, so the set has 7
    // element lines, a separator, the heading and 3 parts: the 12 rows asserted below.
    SampleEstimate s = MakeSampleEstimate({.Discount1 = "100"});
    s.Items = {
        SampleItem("1", "車椅子", "普通型", "自走式", QString(), "1"),
        SampleItem("2", "車いす", "普通型", "自走式", QString(), "1"),
        SampleItem("3", "電動車いす", "普通型", "標準形", QString(), "1"),
        SampleItem("4", "下肢装具", "*", "＊", QString(), "2"),
        SampleItem("5", "座位保持装置", "モールド型", "短*下肢", QString(), "9"),
        SampleItem("6", "体幹装具", "軟性", "腰椎", QString(), "1' OR '1'='1"),
    };
    // The unit price is the line's price divided by its quantity, rounded to a whole number with
    // halves going to the even one: 1000 / 3 prints 333. A quantity of 0 gives a unit price of 0
    // instead of a division. Item 6 has two lines to show that the item's texts print on its first
    // line only.
    s.MkElms = {
        SampleElement("1", "1", "基本価格", "レディメイド", "1", "80000"),
        SampleElement("2", "1", "基本価格", "オーダーメイド", "1", "90000"),
        SampleElement("3", "1", "基本価格", "標準", "1", "300000"),
        SampleElement("4", "1", "基本価格", "", "2", "1001"),
        SampleElement("5", "1", "基本価格", "", "3", "1000"),
        SampleElement("6", "1", "基本価格", "", "0", "0"),
        SampleElement("6", "1", "支柱", "両側金属支柱", "", "3000"),
    };
    // A form that is just an asterisk, half or full width, is emptied; "A*B" shows that an
    // asterisk inside a text stays.
    s.CpElms = {
        SamplePart("1", "1", "部品", "*", QString(), QString(), "1", "100"),
        SamplePart("1", "2", "部品", "＊", QString(), QString(), "1", "100"),
        SamplePart("1", "3", "部品", "A*B", QString(), QString(), "1", "100"),
    };
    const QStringList cols{"Elmt", "Item", "PickKbn", "Name", "PickStyle", "Materials", "PartsForm", "Suryo", "Unit"};
    const QList<QStringList> rows = Rows(Build(1, {1}, s), cols);
    ASSERT_EQ(rows.size(), 12);
    const QList<QStringList> expected{
        // wheelchairs print the line's material under 採型区分, nothing more
        {"基本価格", "車椅子", "レディメイド", e, e, e, e, "1", "80000"},
        {"基本価格", "車いす", "オーダーメイド", e, e, e, e, "1", "90000"},
        // an electric one written this way is an ordinary item
        {"基本価格", "電動車いす", "普通型", "標準形", e, e, e, "1", "300000"},
        // lone asterisks print nothing; 1001 / 2 = 500.5 goes to the even 500
        {"基本価格", "下肢装具", e, e, "採寸", e, e, "2", "500"},
        // a code without a code-list row, a name that only contains an asterisk
        {"基本価格", "座位保持装置", "モールド型", "短*下肢", e, e, e, "3", "333"},
        // a code with a quote is looked up as the text it is
        {"基本価格", "体幹装具", "軟性", "腰椎", e, e, e, "0", "0"},
        // an empty quantity prints as 0 with no unit price
        {"支柱", e, e, e, e, "両側金属支柱", e, "0", "0"},
        {"完成用部品", e, e, e, e, e, e, "0", "0"},
        {"部品", e, e, e, e, e, e, "1", "100"},
        {"部品", e, e, e, e, e, e, "1", "100"},
        {"部品", e, e, e, e, e, "A*B", "1", "100"},
    };
    // The expected list leaves out the separator row, so it is compared in two parts: rows 0 to 6
    // here, and rows from 8 on against the expected ones from 7 on.
    EXPECT_EQ(rows.mid(0, 7), expected.mid(0, 7));
    // the separator row stands before the parts heading
    EXPECT_EQ(rows[7], (QStringList{e, e, e, e, e, e, e, "0", "0"}));
    EXPECT_EQ(rows.mid(8), expected.mid(7));
}

// A value that cannot be converted must reach the caller as the program's own error number, with
// the builder's name as source and the type mismatch text as description. The rows written before
// the failure stay in the caller's set.
TEST_F(EstimateRowsTest, FailuresReachTheCallerAsTheProgramsErrorFromGetCsEstA4Data)
{
    const QString mismatch = AppError::PlatformDescription(ERR_TYPE_MISMATCH);
    struct Case {
        const char *what;
        std::function<void(SampleEstimate &)> change;
        // Counts the row that was begun when the conversion failed. A bad price in the first part
        // gives 16: twelve elements, subtotal, discount, heading and the begun part row. A bad
        // parts discount stops at 13 like the first discount, before the element discount row and
        // long before its own. The claim without 法別No fails before any row, although claim 1 is
        // the one printed.
        int rowsKept;
    } cases[] = {
        // twelve element lines and the subtotal are written when the discount is worked out
        {"a discount that is no number", [](SampleEstimate &s) { s.Est.Discount1 = "abc"; }, 13},
        {"a parts discount that is no number", [](SampleEstimate &s) { s.Est.Discount3 = "abc"; }, 13},
        {"a quantity that is text", [](SampleEstimate &s) { s.MkElms[1].Suryo = "二"; }, 2},
        {"a price that is no number", [](SampleEstimate &s) { s.CpElms[0].Price = "abc"; }, 16},
        {"a claim without 法別No", [](SampleEstimate &s) { s.Asks[2].InsNo.clear(); }, 0},
        // the row begun when it failed stays
        {"a total that is no number", [](SampleEstimate &s) { s.Est.EstSum = "-"; }, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        SampleEstimate s = MakeSampleEstimate();
        k.change(s);
        // Declared outside the call so that the partly filled set outlives the error and its rows
        // can be counted.
        Recordset rs;
        const AppError err = RaisedError([&] {
            clsReportManager().GetCsEstimateData(1, 1, {1}, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs,
                                                 false);
        });
        EXPECT_EQ(err.Number(), ERR_APP);
        EXPECT_EQ(err.Source(), "GetCsEstA4Data");
        EXPECT_EQ(err.Description(), mismatch);
        EXPECT_EQ(rs.RecordCount(), k.rowsKept);
    }
}

// Fills the printed fields to the width their tables allow, so the set's columns must have room
// for the longest stored text and also for what the builder adds: labels such as 電話番号：, the 〒
// mark, the dash of the receipt suffix and the space between the two names. The widths come from
// the database, so the test follows a change of the tables.
TEST_F(EstimateRowsTest, TextsAsLongAsTheirStoredColumnsPrint)
{
    // Every text at the full width of the column it is stored in.
    auto wide = [&](const QString &table, const QString &column) { return FullWidthText(Conn(), table, column); };
    const QString est = "顧客見積情報", cust = "顧客情報", item = "顧客見積種目", mk = "顧客見積基本製作要素",
                  cp = "顧客見積完成要素", ask = "顧客見積請求";
    SampleEstimate s = MakeSampleEstimate();
    s.Est.EstNo = wide(est, "見積番号");
    s.Est.EstNm = wide(est, "見積名称");
    s.Est.Charge1Nm = wide(est, "担当義肢装具士名");
    s.Cust.CustNo = wide(cust, "顧客番号");
    s.Cust.CustNm1 = wide(cust, "名前1");
    s.Cust.CustNm2 = wide(cust, "名前2");
    // Pairs each member pointer with its column name. The first entry is spelled out as std::pair
    // because the braces after it take their type from it.
    for (auto [field, column] : {std::pair{&clsCustomer::Zip, "郵便番号"},
                                 {&clsCustomer::Pref, "都道府県"},
                                 {&clsCustomer::City, "市区郡"},
                                 {&clsCustomer::Addr1, "住所1"},
                                 {&clsCustomer::Addr2, "住所2"},
                                 {&clsCustomer::Tel, "電話"},
                                 {&clsCustomer::Sex, "性別"},
                                 {&clsCustomer::Insured, "被保険者名"},
                                 {&clsCustomer::FamilyType, "本人区分"}})
        s.Cust.*field = wide(cust, column);
    // An orthosis whose 採型採寸 name is as long as a code list's 表示名, and a wheelchair
    // whose base price names a material as long as 原材料等.
    Conn()->Execute(QStringLiteral("INSERT INTO [補助設定] ([分類], [設定値], [表示名]) VALUES (1, '7', '%1')")
                        .arg(wide("補助設定", "表示名")));
    s.Items[1].Item = "下肢装具";
    s.Items[1].PickKbn = wide(item, "採型区分");
    s.Items[1].Name = wide(item, "名称");
    // Refers to the code-list row inserted above, so PickStyle prints that row's 表示名 at its full
    // length and not the code.
    s.Items[1].PickStyle = "7";
    s.Items[0].Item = "車椅子";
    // The first line belongs to the wheelchair, whose material prints under PickKbn. That column
    // must therefore hold a full 原材料等 as well as a full 採型区分, which the second item tests.
    s.MkElms[0].Materials = wide(mk, "原材料等");
    s.MkElms[1].MakeElmt = wide(mk, "製作要素");
    s.MkElms[1].Materials = wide(mk, "原材料等");
    s.CpElms[0].PartsNm = wide(cp, "部品名称");
    s.CpElms[0].Form = wide(cp, "形式等");
    s.CpElms[0].MakerNm = wide(cp, "メーカー名");
    s.CpElms[0].PartsCd = wide(cp, "部品コード");
    s.Asks[0].ClaimNm = wide(ask, "請求先");
    // A 法別 name as long as the table allows, on a received claim of a receipt.
    Conn()->Execute(
        QStringLiteral("INSERT INTO [法別] ([法別No], [法別]) VALUES (20, '%1')").arg(wide("法別", "法別")));
    // Points claim 1 at the 法別 row just added. Claims 1 and 3 are both received, so the long name
    // goes into the receipt suffix as well as into slot 1.
    s.Asks[0].InsNo = "20";
    // A third item of a 種目 as long as the table allows.
    clsCsItem third = s.Items[0];
    // The copied item needs its own number, and the element copied below gets the same one.
    // Appended after the sample's twelve elements, that line becomes row 12 and is the one to
    // print the long 種目.
    third.EstItemNo = "3";
    third.Item = wide(item, "種目");
    s.Items << third;
    clsCsMakeElmt base = s.MkElms[0];
    base.EstItemNo = "3";
    s.MkElms << base;
    // Discounts as the stored numbers may read.
    s.Est.Discount1 = s.Est.Discount2 = "99.9999999999999";

    Recordset rs;
    // Catches the error so that a text too long for its column shows up as a readable description
    // in the assertion below; number 0 means that nothing was raised.
    const AppError err = RaisedError([&] {
        clsReportManager().GetCsEstimateData(5, 1, {1}, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs, false);
    });
    ASSERT_EQ(err.Number(), 0) << err.Description().toStdString();
    // The builder leaves the set on its last row, while the single values below are expected of
    // the first.
    rs.MoveFirst();
    EXPECT_EQ(rs.Value("EstNoExt"), "-" + wide("法別", "法別"));
    EXPECT_EQ(rs.Value("Ins1"), wide("法別", "法別"));
    EXPECT_EQ(rs.Value("CustNm"), s.Cust.CustNm1 + "　" + s.Cust.CustNm2);
    EXPECT_EQ(rs.Value("Tel"), "電話番号：" + s.Cust.Tel);
    EXPECT_EQ(rs.Value("Insured"), "被保険者名：" + s.Cust.Insured);
    EXPECT_EQ(rs.Value("FamilyType"), "本人区分：" + s.Cust.FamilyType);
    EXPECT_EQ(rs.Value("Sex"), "性別：" + s.Cust.Sex);
    EXPECT_EQ(rs.Value("Zip"), "〒" + s.Cust.Zip);
    EXPECT_EQ(rs.Value("Addr2"), s.Cust.Addr2);
    EXPECT_EQ(rs.Value("EstName"), s.Est.EstNm);
    EXPECT_EQ(rs.Value("ClaimNm"), s.Asks[0].ClaimNm);
    EXPECT_EQ(rs.Value("Charge1Nm"), s.Est.Charge1Nm);
    EXPECT_EQ(rs.Value("PickKbn"), s.MkElms[0].Materials);
    const QList<QStringList> rows =
        Rows(rs, {"Elmt", "Name", "PickKbn", "PickStyle", "Materials", "PartsForm", "MakerNm", "PartsCd", "SumCal"});
    EXPECT_EQ(rows[1][0], s.MkElms[1].MakeElmt);
    EXPECT_EQ(rows[1][4], s.MkElms[1].Materials);
    // The first item has six lines, so row 6 is the first line of the second item and carries its
    // name, 採型区分 and looked-up 採型採寸 text.
    EXPECT_EQ(rows[6].mid(1, 3), (QStringList{s.Items[1].Name, s.Items[1].PickKbn, wide("補助設定", "表示名")}));
    // Positions count from 0: this is the thirteenth element line, the one of the added item.
    rs.SetAbsolutePosition(12);
    EXPECT_EQ(rs.Value("Item"), third.Item);
    // Thirteen element lines fill rows 0 to 12, the subtotal is 13 and the discount 14. The
    // discount text repeats both stored numbers with all their digits, so SumCal must be wide
    // enough for two of them. Row 15 is the parts heading and row 16 the first part.
    EXPECT_EQ(rows[14][8], "( 小計 × 99.9999999999999/100 × 99.9999999999999/100 )");
    EXPECT_EQ(rows[16].mid(0, 1) + rows[16].mid(5, 3),
              (QStringList{s.CpElms[0].PartsNm, s.CpElms[0].Form, s.CpElms[0].MakerNm, s.CpElms[0].PartsCd}));
}

} // namespace
