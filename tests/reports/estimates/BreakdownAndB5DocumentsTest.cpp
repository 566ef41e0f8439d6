// The itemised breakdown (内訳書/明細書) in A4 and B5 and the B5 estimate (見積書) from the sample
// estimate's rows: the sheet type, what each page prints and where, the patient's address on B5,
// the font fits, the person in charge, a record set without the person in charge, the paper of
// the shipped page set-up, and all three on paper.
#include "reports/estimates/DocumentRows.h"

#include "platform/report/ReportRenderer.h"
#include "platform/report/TextMeasure.h"
#include "reports/estimates/repCsEstItemA4.h"
#include "reports/estimates/repCsEstItemB5.h"
#include "reports/estimates/repCsEstimateB5.h"
#include "support/TempProgramFolder.h"
#include "support/app/RealPrint.h"

#include <functional>
#include <memory>

namespace {

// A breakdown layout of a sheet type, as the print tab makes it.
template <class Layout, int Type>
class Sheet : public Layout {
public:
    Sheet() { this->SetPrtType(Type); }
};
using ItemA4Uchiwake = Sheet<repCsEstItemA4, 1>;
using ItemA4Meisai = Sheet<repCsEstItemA4, 2>;
using ItemB5Meisai = Sheet<repCsEstItemB5, 2>;

using Make = std::function<std::unique_ptr<CsDocumentFrame>()>;
template <class L>
Make Maker()
{
    return [] { return std::make_unique<L>(); };
}

// The two B5 layouts: the estimate (kind 1) and the 明細書 (kind 3).
const struct B5Layout {
    const char *name;
    Make make;
    int kind;
    QString title, estNo, date;
} kB5[] = {
    {"repCsEstimateB5", Maker<repCsEstimateB5>(), 1, "見　積　書", "見2026000042", "令和　８年　１月１５日"},
    {"repCsEstItemB5", Maker<ItemB5Meisai>(), 3, "明　細　書", "明2026000042", "令和　８年　１月１９日"},
};

// The A4 breakdown as 内訳書.
const struct {
    Make make;
} kItemA4{Maker<ItemA4Uchiwake>()};

// Tops of the sections on every page with the default 10 mm top margin, 20 rows a page.
constexpr int kTop = 567;

class BreakdownAndB5DocumentsTest : public DocumentTest {};

TEST_F(BreakdownAndB5DocumentsTest, SheetTypeSetsTitleNumberPreviewCaptionAndDocumentName)
{
    const SampleEstimate s = MakeSampleEstimate();
    const struct {
        int type;
        QString title, estNo, name;
    } sheets[] = {
        {1, "内　訳　書", "内2026000042", "内訳書"},
        {2, "明　細　書", "明2026000042", "明細書"},
        // Neither: no title, no number, the stored caption and document name.
        {3, "", "", "内訳書"},
    };
    const struct {
        const char *name;
        std::function<std::unique_ptr<repCsEstItemA4>()> make;
    } layouts[] = {
        {"repCsEstItemA4", [] { return std::make_unique<repCsEstItemA4>(); }},
        {"repCsEstItemB5", [] { return std::make_unique<repCsEstItemB5>(); }},
    };
    for (const auto &layout : layouts) {
        for (const auto &sheet : sheets) {
            SCOPED_TRACE(QStringLiteral("%1 PrtType %2").arg(layout.name).arg(sheet.type).toStdString());
            auto r = layout.make();
            r->SetRecordset(BuiltRows(s, {1, 2}, sheet.type == 2 ? 3 : 2));
            r->SetPrtType(sheet.type);
            // The print job is named at once; the caption follows at the first page header.
            EXPECT_EQ(r->DocumentName, sheet.name);
            EXPECT_EQ(r->Caption, "内訳書");
            ASSERT_TRUE(r->Run());
            EXPECT_EQ(r->Caption, sheet.name);
            EXPECT_EQ(r->Pages().documentName, sheet.name);
            ASSERT_EQ(r->Pages().PageCount(), 2);
            for (const Page &p : r->Pages().pages) {
                EXPECT_EQ(p.TextsOf("lblTitle"), QStringList{sheet.title});
                EXPECT_EQ(p.TextsOf("txtEstNo"), QStringList{sheet.estNo});
            }
        }
    }
}

// The fetch makes the totals texts ending in 円 and the line amounts texts without a zero; the
// tax rate prints with two decimals.
TEST_F(BreakdownAndB5DocumentsTest, AmountTexts)
{
    const QMap<QString, QString> totals{{"Total", "0"}, {"Tax", "-500"}, {"EstSum", "1234567"}, {"TaxRate", "10"}};
    auto line = [&](const QString &suryo, const QString &unit, const QString &price) {
        QMap<QString, QString> values = totals;
        values.insert({{"Suryo", suryo}, {"Unit", unit}, {"Price", price}});
        return DocLine{1, values};
    };
    const Recordset rows = DocumentRows({line("0", "1", "-1234"), line("<null>", "12345", "0")});
    const struct {
        const char *name;
        Make make;
    } layouts[] = {
        {"repCsEstItemA4", Maker<ItemA4Uchiwake>()},
        {"repCsEstimateB5", Maker<repCsEstimateB5>()},
        {"repCsEstItemB5", Maker<ItemB5Meisai>()},
    };
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.name);
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Laid(layout, copy);
        const Page &p = r->Pages().pages.at(0);
        ExpectTexts(p, {{"txtTotal", {"0円"}},
                        {"txtTax", {"-500円"}},
                        {"txtTotalPrice", {"1,234,567円"}},
                        {"txtTaxRate", {"10.00"}}});
        EXPECT_EQ(p.TextsOf("txtSuryo").mid(0, 2), (QStringList{"", ""}));
        EXPECT_EQ(p.TextsOf("txtUnit").mid(0, 2), (QStringList{"1", "12,345"}));
        EXPECT_EQ(p.TextsOf("txtPrice").mid(0, 2), (QStringList{"-1,234", ""}));
    }
}

// The A4 breakdown of the sample estimate for its first two claims, as 内訳書 and as 明細書: one
// page each, addressed to the claim's party, with the same lines and totals; the totals end in
// 円 and the zero amounts of the lines leave their cells empty.
TEST_F(BreakdownAndB5DocumentsTest, A4BreakdownPagesOfTheSampleEstimate)
{
    const SampleEstimate s = MakeSampleEstimate();
    constexpr int kLeft = 740, kDetail = kTop + 3975, kFooter = kDetail + 20 * 255;
    const struct {
        const char *artifact;
        Make make;
        int kind;
        QString title, estNo, date;
    } sheets[] = {
        {"repCsEstItemA4_uchiwake", Maker<ItemA4Uchiwake>(), 2, "内　訳　書", "内2026000042", "令和　８年　１月１６日"},
        {"repCsEstItemA4_meisai", Maker<ItemA4Meisai>(), 3, "明　細　書", "明2026000042", "令和　８年　１月１９日"},
    };
    for (const auto &sheet : sheets) {
        SCOPED_TRACE(sheet.artifact);
        const auto r = Laid(sheet, BuiltRows(s, {1, 2}, sheet.kind));
        EXPECT_EQ(r->WindowState, 2);
        ASSERT_EQ(r->Pages().PageCount(), 2);
        const QString claims[] = {"架空市社会保険事務所", "架空市福祉事務所"};
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[static_cast<size_t>(page)];
            EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(9));
            ExpectTexts(p, {
                               {"lblTitle", {sheet.title}},      {"lblFixed1", {"Ｎｏ．"}},
                               {"txtEstNo", {sheet.estNo}},      {"txtPrtDate", {sheet.date}},
                               {"txtClaim", {claims[page]}},     {"lblFixed2", {"様"}},
                               {"lblFixed4", {"品名"}},          {"txtEstName", {"大腿義足・長下肢装具"}},
                               {"lblFixed5", {"金額"}},          {"txtEstSum", {"¥479,985"}},
                               {"lblFixed17", {"－"}},           {"lblCharge", {"担当義肢装具士"}},
                               {"txtCharge", {"装具 花子"}},     {"txtCustNm", {"見本　太郎"}},
                               {"lblFixed2_2", {"様分"}},        {"lblFixed8", {"品　名　・　仕　様"}},
                               {"lblFixed9", {"数量(個)"}},      {"lblFixed10", {"単価(円)"}},
                               {"lblFixed11", {"価格(円)"}},     {"lblFixed12", {"合　　　　計"}},
                               {"txtTotal", {"436,350円"}},      {"txtTaxRate", {"10.00"}},
                               {"lblFixed13", {"％調整額"}},     {"txtTax", {"43,635円"}},
                               {"lblFixed14", {"総   合   計"}}, {"txtTotalPrice", {"479,985円"}},
                           });
            ExpectTexts(p, SampleCompanyTexts());
            ExpectTexts(p, SampleLineCells());
        }

        const Page &p = r->Pages().pages[0];
        ExpectPlaces(p, kLeft,
                     {
                         {"lblTradeNm", 7370, kTop, 2835, 250, 8.5, HAlign::Right, false},
                         {"lblTitle", 3255, kTop + 105, 3660, 570, 28, HAlign::Center, false},
                         {"lblFixed1", 210, kTop + 283, 795, 284, 12, HAlign::Left, true},
                         {"txtEstNo", 992, kTop + 283, 1984, 284, 12, HAlign::Left, true},
                         {"txtPrtDate", 7370, kTop + 500, 2835, 350, 10, HAlign::Right, false},
                         {"txtClaim", 172, kTop + 960, 5244, 500, 18, HAlign::Left, false},
                         {"lblFixed2", 5416, kTop + 960, 425, 500, 18, HAlign::Left, false},
                         {"lblOffice", 5805, kTop + 1110, 4395, 275, 12, HAlign::Right, false},
                         {"lblOfficeAddr2", 4815, kTop + 1920, 5385, 260, 11.5, HAlign::Right, false},
                         {"txtEstName", 795, kTop + 2205, 5790, 285, 10, HAlign::Left, false},
                         {"txtEstSum", 1140, kTop + 2535, 2800, 420, 18, HAlign::Right, false},
                         {"lblCharge", 6750, kTop + 2835, 1480, 285, 10, HAlign::Left, false},
                         {"txtCharge", 8235, kTop + 2835, 1970, 284, 10, HAlign::Right, false},
                         {"txtCustNm", 135, kTop + 3120, 5250, 375, 18, HAlign::Left, false},
                         {"lblFixed2_2", 5393, kTop + 3118, 708, 425, 14.5, HAlign::Left, false},
                         {"lblFixed11", 9180, kTop + 3690, 1200, 285, 9, HAlign::Center, false},
                         {"txtElmt", 0, kDetail, 1800, 260, 8.5, HAlign::Left, false},
                         {"txtSuryo", 7325, kDetail, 780, 260, 10, HAlign::Right, false},
                         {"txtPrice", 9134, kDetail, 1200, 260, 10, HAlign::Right, false},
                         {"txtTotal", 8415, kFooter + 150, 1860, 330, 10, HAlign::Right, false},
                         {"txtTaxRate", 6765, kFooter + 475, 750, 330, 10, HAlign::Right, false},
                         {"txtTotalPrice", 8415, kFooter + 805, 1860, 330, 10, HAlign::Right, false},
                     });
        EXPECT_EQ(p.ItemsOf("txtPrice").at(1)->rect.top(), kDetail + 255);
        EXPECT_EQ(First(p, "linNoUsed2_2")->line, QLine(kLeft + 105, kTop + 3525, kLeft + 5916, kTop + 3525));
        EXPECT_EQ(First(p, "shpNoUsed1")->rect, QRect(kLeft + 6795, kFooter + 120, 3555, 1005));
        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(sheet.artifact) + ".pdf")));
    }
}

// The B5 estimate and the B5 明細書 of the sample estimate on the shipped page set-up: the
// patient's name with 様分 and the address in three lines under it, no other patient details,
// the footer box of 小計, ％調整額 with its note and 合計.
TEST_F(BreakdownAndB5DocumentsTest, B5PagesOfTheSampleEstimate)
{
    UseShippedSettings();
    const SampleEstimate s = MakeSampleEstimate();
    for (const B5Layout &layout : kB5) {
        SCOPED_TRACE(layout.name);
        const bool item = layout.kind != 1;
        const int left = item ? 651 : 659;
        const int detail = kTop + 4725, footer = detail + 20 * 240;
        const auto r = Laid(layout, BuiltRows(s, {1, 2}, layout.kind));
        ASSERT_EQ(r->Pages().PageCount(), 2);
        const QString claims[] = {"架空市社会保険事務所", "架空市福祉事務所"};
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[static_cast<size_t>(page)];
            ExpectTexts(p, {
                               {"lblTitle", {layout.title}},
                               {"lblFixed1", {"No．"}},
                               {"txtEstNo", {layout.estNo}},
                               {"txtPrtDate", {layout.date}},
                               {"txtClaim", {claims[page]}},
                               {"lblFixed2", {"様"}},
                               {"lblFixed3", item ? QStringList{} : QStringList{"下記のとおり見積もりいたしました。"}},
                               {"lblFixed5", {"金額"}},
                               {"txtEstSum", {"¥479,985"}},
                               {"lblFixed17", {"-"}},
                               {"lblFixed4", {"品名"}},
                               {"txtEstName", {"大腿義足・長下肢装具"}},
                               {"txtCustNm", {"見本　太郎"}},
                               {"lblFixed18", {"様分"}},
                               {"txtZip", {"〒123-4567"}},
                               {"txtPref", {"東京都"}},
                               {"txtCity", {"架空区"}},
                               {"txtAddr1", {"見本町1丁目2番3号"}},
                               {"txtAddr2", {"サンプルハイツ101"}},
                               {"lblCharge", {"担当義肢装具士"}},
                               {"txtCharge", {"装具 花子"}},
                               {"lblFixed8", {"品　名　・　仕　様"}},
                               {"lblFixed9", {"数量(個)"}},
                               {"lblFixed10", {"単価(円)"}},
                               {"lblFixed11", {"価格(円)"}},
                               {"lblFixed12", {"小　　　　計"}},
                               {"txtTotal", {"436,350円"}},
                               {"txtTaxRate", {"10.00"}},
                               {"lblFixed19", {"％調整額"}},
                               {"lblFixed13", {"（円未満は切り捨て）"}},
                               {"txtTax", {"43,635円"}},
                               {"lblFixed14", {"合　　　　計"}},
                               {"txtTotalPrice", {"479,985円"}},
                           });
            ExpectTexts(p, SampleCompanyTexts());
            ExpectTexts(p, SampleLineCells());
            // Telephone, sex, birth date, family type and insured person are in the rows but
            // never print.
            for (const PageItem &it : p.items)
                for (const char *caption : {"電話番号：", "性別：", "生年月日：", "本人区分：", "被保険者名："})
                    EXPECT_FALSE(it.text.contains(QString::fromUtf8(caption))) << it.name.toStdString();
        }

        const Page &p = r->Pages().pages[0];
        ExpectPlaces(p, left,
                     {
                         // (the 見積書's title keeps its 18 pt whole above the rule under it)
                         {"lblTitle", item ? 3270 : 3528, kTop + (item ? 0 : 5), item ? 2505 : 1995, item ? 370 : 375,
                          18, HAlign::Center, false},
                         {"lblFixed1", 6930, kTop + 135, 495, 285, 11.5, HAlign::Left, false},
                         {"txtEstNo", 7425, kTop + 135, 1530, 285, 11.5, HAlign::Left, false},
                         {"txtPrtDate", 6135, kTop + 540, 2835, 315, 10, HAlign::Right, false},
                         {"txtClaim", 100, kTop + 900, 4355, 345, 14, HAlign::Left, false},
                         {"lblTradeNm", 7095, kTop + 990, 1695, 255, 8.5, HAlign::Left, false},
                         {"txtEstSum", 1080, kTop + 1650, 2340, 420, 18, HAlign::Right, false},
                         {"lblFixed17", 3435, kTop + 1650, 345, 420, 18, HAlign::Left, false},
                         {"lblOfficeAddr1", 5145, kTop + 2095, 3795, 260, 9, HAlign::Right, false},
                         {"lblFixed15", 5895, kTop + 2615, 660, item ? 260 : 250, 8.5, HAlign::Right, false},
                         {"txtEstName", 675, kTop + 2715, 5070, 285, 10, HAlign::Left, false},
                         {"txtCustNm", 165, kTop + 3150, 3540, 315, 12, HAlign::Left, false},
                         {"lblFixed18", 3705, kTop + 3150, 705, 315, 12, HAlign::Left, false},
                         {"lblCharge", 5953, kTop + 3260, 1275, 283, 8.5, HAlign::Right, false},
                         {"txtCharge", 7239, kTop + 3260, 1701, 283, 8.5, HAlign::Right, false},
                         // The address: postal code, prefecture and city; then the two lines under the prefecture.
                         {"txtZip", 180, kTop + 3555, 1275, 260, 10, HAlign::Left, false},
                         {"txtPref", 1455, kTop + 3555, 1140, 260, 10, HAlign::Left, false},
                         {"txtCity", 2595, kTop + 3555, 1410, 260, 10, HAlign::Left, false},
                         {"txtAddr1", 1455, kTop + 3815, 4245, 260, 10, HAlign::Left, false},
                         {"txtAddr2", 1455, kTop + 4050, 4245, 255, 10, HAlign::Left, false},
                         {"lblFixed9", 5953, kTop + 4455, 990, 270, 9, HAlign::Center, false},
                         {"txtPartsForm", 1300, detail, 2190, 245, 8, HAlign::Left, false},
                         {"txtSuryo", 6285, detail, 510, 245, 10, HAlign::Right, false},
                         {"txtPrice", 7830, detail, 1155, 245, 10, HAlign::Right, false},
                         {"lblFixed12", 2295, footer + 15, 1635, 250, 10, HAlign::Center, false},
                         {"txtTaxRate", 2268, footer + 275, 708, item ? 275 : 284, 10, HAlign::Right, false},
                         {"lblFixed19", 3000, footer + 275, 1000, 250, 9, HAlign::Center, false},
                         {"lblFixed13", 3960, footer + 275, 2295, 250, 10, HAlign::Left, false},
                         {"txtTotalPrice", 7830, footer + 545, 1155, 250, 10, HAlign::Right, false},
                     });
        EXPECT_EQ(p.ItemsOf("txtPrice").at(1)->rect.top(), detail + 240);
        // The registered name, longer than its box, squeezes into it.
        const PageItem *tradeNm = First(p, "lblTradeNm");
        EXPECT_LT(tradeNm->condense, 1.0);
        EXPECT_LE(TextMeasure::TextWidth(*tradeNm) * tradeNm->condense, tradeNm->rect.width() + 1);
        EXPECT_EQ(First(p, "lblTradeNo")->alignmentCode, 1);
        EXPECT_EQ(First(p, "shpNoUsed1")->rect, QRect(left + 7035, kTop + 930, 1845, 555));
        EXPECT_EQ(First(p, "shpNoUsed3")->rect, QRect(left + 60, kTop + 1620, 3705, 435));
        EXPECT_EQ(First(p, "shpNoUsed2")->rect, QRect(left, footer, 8985, 770));
        EXPECT_EQ(First(p, "linNoUsed4")->line, QLine(left + 180, kTop + 3435, left + 4425, kTop + 3435));
        EXPECT_EQ(First(p, "linNoUsed9")->line, QLine(left + 7830, detail + 245, left + 7830, detail));
        ExpectAmountsClearOfRule(p, left + 8970);
        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(layout.name) + ".pdf")));
    }
}

// The address lines as the data builder fills them: a lone "〒" for a patient without a postal
// code; nothing when system setting 10 turns the address off, the rest of the header in place.
TEST_F(BreakdownAndB5DocumentsTest, B5AddressWithoutPostalCodeOrTurnedOff)
{
    SampleEstimate s = MakeSampleEstimate();
    s.Cust.Zip.clear();
    const struct {
        const char *name;
        QString setting10;
        QStringList zip, pref, addr2;
    } cases[] = {
        {"no postal code", "1", {"〒"}, {"東京都"}, {"サンプルハイツ101"}},
        {"setting 10 off", "2", {""}, {""}, {""}},
    };
    for (const auto &c : cases) {
        SetSetting(10, c.setting10);
        for (const B5Layout &layout : kB5) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.name, layout.name).toStdString());
            const auto r = Laid(layout, BuiltRows(s, {1}, layout.kind));
            const Page &p = r->Pages().pages.at(0);
            ExpectTexts(p, {{"txtZip", c.zip},
                            {"txtPref", c.pref},
                            {"txtAddr2", c.addr2},
                            {"txtCustNm", {"見本　太郎"}},
                            {"lblFixed8", {"品　名　・　仕　様"}}});
            EXPECT_EQ(First(p, "lblFixed8")->rect.top(), kTop + 4455);
        }
    }
}

// Each fit at its limits, per layout; a size stays for the rows after it until a fit sets it
// again. The A4 breakdown fits as the A4 estimate (its normal sizes 8 pt, not the design 8.5);
// the B5 layouts fit the addressee and the part form otherwise and never fit the person in
// charge, whose caption an estimate without one hides for good.
TEST_F(BreakdownAndB5DocumentsTest, FontFitsAndThePersonInCharge)
{
    const struct {
        const char *name;
        Make make;
        int claimShort, claimLong; // bytes
        double claimNormal, claimSmall;
        int formShort, formLong; // bytes
        double formSmall;
        bool a4;
    } layouts[] = {
        {"repCsEstItemA4", Maker<ItemA4Uchiwake>(), 29, 30, 18, 13, 29, 30, 7, true},
        {"repCsEstimateB5", Maker<repCsEstimateB5>(), 31, 32, 14, 10.5, 27, 28, 6, false},
        {"repCsEstItemB5", Maker<ItemB5Meisai>(), 31, 32, 14, 10.5, 27, 28, 6, false},
    };
    for (const auto &layout : layouts) {
        SCOPED_TRACE(layout.name);
        // Claim 1: the short addressee, a person in charge of 19 bytes; its lines fit the part
        // form (short, long, short again) and the maker name (18, 19, 20, 18 bytes).
        // Claim 2: the long addressee, 20 bytes in charge. Claim 3: nobody in charge. Claim 4:
        // 19 bytes again.
        const QString shortClaim = Bytes(layout.claimShort);
        const auto r = Laid(layout, DocumentRows({
                                        FitLine(1, shortClaim, Bytes(19), Bytes(layout.formShort), Bytes(18)),
                                        FitLine(1, shortClaim, Bytes(19), Bytes(layout.formLong), Bytes(19)),
                                        FitLine(1, shortClaim, Bytes(19), Bytes(layout.formShort - 1), Bytes(20)),
                                        FitLine(1, shortClaim, Bytes(19), QString(), Bytes(18)),
                                        FitLine(2, Bytes(layout.claimLong), Bytes(20)),
                                        FitLine(3, QStringLiteral("見本 太郎"), QString()),
                                        FitLine(4, QStringLiteral("見本 太郎"), Bytes(19)),
                                    }));
        ASSERT_EQ(r->Pages().PageCount(), 4);
        // Rows 1 to 4 of page 1, then a blank row (which keeps the last row's settings).
        ExpectLineFits(r->Pages().pages[0], {{8, 2}, {layout.formSmall, 1}, {8, 2}, {8, 2}, {8, 2}},
                       {{8, 2}, {6, 1}, {6, 1}, {8, 1}, {8, 1}});
        // The person in charge: A4 10 pt up to 19 bytes, 8 pt from 20, the caption with a name
        // only; B5 8.5 pt always, the caption hidden from claim 3 on.
        const double normal = layout.claimNormal, small = layout.claimSmall;
        ExpectHeaderFits(r->Pages(), {{normal, true, layout.a4 ? 10 : 8.5, Bytes(19)},
                                      {small, true, layout.a4 ? 8 : 8.5, Bytes(20)},
                                      {normal, false, layout.a4 ? 8 : 8.5, ""},
                                      {normal, layout.a4, layout.a4 ? 10 : 8.5, Bytes(19)}});
    }
}

// The workers' accident other-items rows have no column Charge1Nm: the A4 breakdown prints them
// without a person in charge. Every other column it reads, and Charge1Nm on B5, must be there:
// without one the first record fails with message 901 and nothing prints. The patient columns
// that B5 does not read may be missing.
TEST_F(BreakdownAndB5DocumentsTest, RecordSetsWithoutSomeColumns)
{
    {
        SCOPED_TRACE("A4 without Charge1Nm");
        const auto r = Laid(kItemA4, DocumentRows({{1}, {2}}, {"Charge1Nm"}));
        ASSERT_EQ(r->Pages().PageCount(), 2);
        for (const Page &p : r->Pages().pages) {
            EXPECT_TRUE(p.ItemsOf("lblCharge").empty());
            EXPECT_EQ(p.TextsOf("txtCharge"), QStringList{""});
            EXPECT_EQ(p.TextsOf("txtEstNo"), QStringList{"内2026000042"});
        }
        EXPECT_TRUE(r->PrintReport(false));
        EXPECT_EQ(printed, 2);
        printed = 0;
    }
    {
        SCOPED_TRACE("B5 without the patient details");
        for (const B5Layout &layout : kB5) {
            const auto r =
                Laid(layout, DocumentRows({{1}}, {"CustNo", "Tel", "Sex", "Birthday", "FamilyType", "Insured"}));
            EXPECT_EQ(r->Pages().pages.at(0).TextsOf("txtCustNm"), QStringList{"見本　太郎"});
        }
    }
    const struct {
        const char *name;
        Make make;
        const char *column;
    } failing[] = {
        {"A4 without CustNm", Maker<ItemA4Uchiwake>(), "CustNm"},
        {"repCsEstimateB5 without Charge1Nm", Maker<repCsEstimateB5>(), "Charge1Nm"},
        {"repCsEstItemB5 without Charge1Nm", Maker<ItemB5Meisai>(), "Charge1Nm"},
        {"repCsEstItemB5 without Zip", Maker<ItemB5Meisai>(), "Zip"},
    };
    for (const auto &c : failing) {
        SCOPED_TRACE(c.name);
        Msgs().ExpectMsg(901);
        auto r = c.make();
        r->SetRecordset(DocumentRows({{1}, {1}}, {c.column}));
        EXPECT_FALSE(r->PrintReport(false));
        EXPECT_TRUE(r->EndedByReportedError());
        for (const Page &p : r->Pages().pages)
            EXPECT_TRUE(p.ItemsOf("txtElmt").empty());
        EXPECT_EQ(printed, 0);
        Msgs().Verify();
    }
}

// With the shipped settings file the B5 layouts print on JIS B5, their print width centred, and
// take up to 32 rows a page; without their sections they print on A4.
TEST_F(BreakdownAndB5DocumentsTest, B5PaperFromTheShippedSettings)
{
    const SampleEstimate s = MakeSampleEstimate();
    for (const B5Layout &layout : kB5) {
        SCOPED_TRACE(layout.name);
        const int width = layout.kind == 1 ? 9000 : 9015;
        WriteIni(IniText());
        const auto a4 = Laid(layout, BuiltRows(s, {1}, layout.kind));
        EXPECT_EQ(a4->Printer.PaperSize, 9);
        EXPECT_EQ(QSize(a4->Pages().pages.at(0).width, a4->Pages().pages.at(0).height), ReportRenderer::PaperTwips(9));

        UseShippedSettings();
        const auto r = Laid(layout, BuiltRows(s, {1}, layout.kind));
        EXPECT_EQ(r->Printer.PaperSize, 13);
        const Page &p = r->Pages().pages.at(0);
        EXPECT_EQ(QSize(p.width, p.height), QSize(Tw(182), Tw(257)));
        // The footer box starts at the print width's left edge.
        EXPECT_EQ(First(p, "shpNoUsed2")->rect.left(), (p.width - width) / 2);
        EXPECT_EQ(First(p, "lblTitle")->rect.top(), kTop + (layout.kind == 1 ? 5 : 0));

        ExpectRowsFitPaper(layout.make, BuiltRows(s, {1}, layout.kind), "32", 0);
        ExpectRowsFitPaper(layout.make, BuiltRows(s, {1}, layout.kind), "33", 32);
        SetSetting(13, "20");
    }
}

TEST_F(BreakdownAndB5DocumentsTest, PrintToolPrintsWithoutDialogAndClosesThePreview)
{
    ItemA4Meisai r;
    r.SetRecordset(BuiltRows(MakeSampleEstimate(), {1, 2, 3}, 3));
    PreviewAndPressPrint(r, "明細書");
    EXPECT_EQ(printed, 3);
}

TEST_F(BreakdownAndB5DocumentsTest, AllThreeOnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    const SampleEstimate s = MakeSampleEstimate();
    const QStringList texts{"架空市社会保険事務所", "479,985円", "T1234567890123", "担当義肢装具士"};
    ExpectPrintsOnPaper<ItemA4Uchiwake>(BuiltRows(s, {1, 2}, 2), texts + QStringList{"内2026000042"});
    ExpectPrintsOnPaper<repCsEstimateB5>(BuiltRows(s, {1, 2}), texts + QStringList{"（円未満は切り捨て）"},
                                         {"PageSize=13"});
    ExpectPrintsOnPaper<ItemB5Meisai>(BuiltRows(s, {1, 2}, 3), texts + QStringList{"明2026000042"}, {"PageSize=13"});
}

} // namespace
