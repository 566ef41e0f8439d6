// The two A4 estimate layouts (見積書) from the sample estimate's rows: what each page prints and
// where, the font fits of the addressee, part form, maker name and person in charge, the page
// set-up of each layout's own section, the print tool, and both on paper.
#include "reports/estimates/DocumentRows.h"

#include "platform/report/ReportRenderer.h"
#include "platform/report/TextMeasure.h"
#include "reports/estimates/repCsEstimateA4.h"
#include "support/TempProgramFolder.h"
#include "support/app/RealPrint.h"

#include <functional>
#include <memory>

namespace {

struct Layout {
    const char *name;
    std::function<std::unique_ptr<CsDocumentFrame>()> make;
    bool second; // repCsEstimate2A4
};

const Layout kLayouts[] = {
    {"repCsEstimateA4", [] { return std::make_unique<repCsEstimateA4>(); }, false},
    {"repCsEstimate2A4", [] { return std::make_unique<repCsEstimate2A4>(); }, true},
};

// Default page set-up: the print width (10485) centred on A4, 10 mm at top and bottom.
constexpr int kLeft = 710, kDocTop = 567;
// Tops of the sections on every page: header, the first detail row, footer (20 rows a page).
constexpr int kHeader = kDocTop, kDetail = kDocTop + 5325, kFooter = kDocTop + 5325 + 20 * 255;

class EstimateDocumentsTest : public DocumentTest {};

// The sample estimate for its first two claims: one page each, addressed to the claim's party,
// with the same lines and totals.
TEST_F(EstimateDocumentsTest, EveryPageCarriesTheHeaderLinesAndTotalsOfItsClaim)
{
    const SampleEstimate s = MakeSampleEstimate();
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const auto r = Laid(layout, BuiltRows(s, {1, 2}));
        EXPECT_EQ(r->Caption, "見積書");
        EXPECT_EQ(r->DocumentName, "見積書");
        EXPECT_EQ(r->WindowState, 2);
        ASSERT_EQ(r->Pages().PageCount(), 2);

        const QString claims[] = {"架空市社会保険事務所", "架空市福祉事務所"};
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[static_cast<size_t>(page)];
            EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(9));

            ExpectTexts(p, {
                               {"lblTitle", {"見　積　書"}},
                               {"lblFixed1", {"Ｎｏ．"}},
                               {"txtEstNo", {"見2026000042"}},
                               {"txtClaim", {claims[page]}},
                               {"lblFixed2", {"様"}},
                               {"lblFixed3", {"下記のとおり見積もりいたしました。"}},
                               {"lblFixed4", {"品名"}},
                               {"txtEstName", {"大腿義足・長下肢装具"}},
                               {"lblFixed5", {"金額"}},
                               {"txtEstSum", {"¥479,985"}},
                               {"lblFixed17", {"－"}},
                               {"lblCharge", {"担当義肢装具士"}},
                               {"txtCharge", {"装具 花子"}},
                               {"lblFixed6", {"氏名"}},
                               {"txtCustNm", {"見本　太郎"}},
                               {"lblFixed18", {"様分"}},
                               {"lblFixed19", {"No."}},
                               {"txtCustNo", {"2026000017"}},
                               {"lblFixed7", {"住所"}},
                               {"txtZip", {"〒123-4567"}},
                               {"txtPref", {"東京都"}},
                               {"txtCity", {"架空区"}},
                               {"txtAddr1", {"見本町1丁目2番3号"}},
                               {"txtAddr2", {"サンプルハイツ101"}},
                               {"txtTel", {"電話番号：03-1234-5678"}},
                               {"txtSex", {"性別：男"}},
                               {"txtBirthday", {"生年月日：昭和 33 年 7 月 15 日"}},
                               {"txtFamilyType", {"本人区分：家族"}},
                               {"txtInsured", {"被保険者名：見本 一郎"}},
                               {"txtPrtDate", {"令和　８年　１月１５日"}},
                               {"lblFixed8", {"品　名　・　仕　様"}},
                               {"lblFixed9", {"数量(個)"}},
                               {"lblFixed10", {"単価(円)"}},
                               {"lblFixed11", {"価格(円)"}},
                               {"lblFixed12", {"合　　　　計"}},
                               {"txtTotal", {"436,350"}},
                               {"lblFixed20", {"円"}},
                               {"txtTaxRate", {"10.00"}},
                               {"lblFixed13", {"％調整額"}},
                               {"txtTax", {"43,635"}},
                               {"lblFixed21", {"円"}},
                               {"lblFixed14", {"総   合   計"}},
                               {"txtTotalPrice", {"479,985"}},
                               {"lblFixed22", {""}},
                           });
            ExpectTexts(p, SampleCompanyTexts());
            // The 20 rows: 18 lines of the estimate, then two blank rows.
            ExpectTexts(p, SampleLineCells());
        }

        // Places, sizes, alignment and weight as the layout has them.
        const Page &p = r->Pages().pages[0];
        ExpectPlaces(p, kLeft,
                     {
                         {"lblTitle", 3446, kHeader + 118, 3260, 567, 28, HAlign::Center, false},
                         {"lblFixed1", 210, kHeader + 283, 795, 284, 12, HAlign::Left, true},
                         {"txtEstNo", 992, kHeader + 283, 1984, 284, 12, HAlign::Left, true},
                         {"lblTradeNm", 7370, kHeader, 2835, 250, 8.5, HAlign::Right, false},
                         {"lblTradeNo", 7370, kHeader + 250, 2835, 250, 8.5, HAlign::Right, false},
                         {"txtPrtDate", 7370, kHeader + 500, 2835, 350, 10, HAlign::Right, false},
                         {"txtClaim", 105, kHeader + 960, 5280, 500, 18, HAlign::Left, false},
                         {"lblFixed2", 5415, kHeader + 960, 420, 500, 18, HAlign::Left, false},
                         {"lblOffice", 5805, kHeader + 1110, 4395, 275, 12, HAlign::Right, false},
                         {"lblOfficeAddr1", 4815, kHeader + 1660, 5385, 260, 11.5, HAlign::Right, false},
                         {"txtEstSum", 1140, kHeader + 2670, 2800, 420, 18, HAlign::Right, false},
                         {"lblFixed17", 3960, kHeader + 2670, 570, 420, 18, HAlign::Left, false},
                         {"lblCharge", 6750, kHeader + 2835, 1480, 285, 10, HAlign::Left, false},
                         {"txtCharge", 8235, kHeader + 2835, 1970, 284, 10, HAlign::Right, false},
                         {"txtCustNm", 705, kHeader + 3390, 3540, 420, 18, HAlign::Left, false},
                         {"txtInsured", 6000, kHeader + 4510, 4110, 285, 10, HAlign::Left, false},
                         {"lblFixed8", 0, kHeader + 5040, 7335, 285, 9, HAlign::Center, false},
                         {"txtElmt", 0, kDetail, 1800, 260, 8.5, HAlign::Left, false},
                         {"txtMaterials", 1800, kDetail, 5460, 260, 8.5, HAlign::Left, false},
                         {"txtPrice", 9134, kDetail, 1200, 260, 10, HAlign::Right, false},
                         {"txtTaxRate", 6765, kFooter + 475, 750, 330, 10, HAlign::Right, false},
                         {"lblFixed14", 6765, kFooter + 805, 1590, 330, 10, HAlign::Center, false},
                         {"txtTotalPrice", 8415, kFooter + 805, 1560, 330, 10, HAlign::Right, false},
                     });
        // The second detail row and the footer's rules.
        EXPECT_EQ(p.ItemsOf("txtPrice").at(1)->rect.top(), kDetail + 255);
        EXPECT_EQ(First(p, "linNoUsed13")->line, QLine(kLeft + 6795, kFooter + 455, kLeft + 10350, kFooter + 455));
        EXPECT_EQ(First(p, "linNoUsed1")->line, QLine(kLeft + 3260, kHeader + 709, kLeft + 6945, kHeader + 709));

        // The patient-name row keeps its box; only the first layout frames the rows below it.
        EXPECT_EQ(First(p, "shpNoUsed1")->rect, QRect(kLeft + 135, kHeader + 3375, 7080, 420));
        for (const char *c : {"shpNoUsed4", "linNoUsed18", "linNoUsed19"})
            EXPECT_EQ(p.ItemsOf(c).size(), layout.second ? 0u : 1u) << c;
        if (!layout.second) {
            EXPECT_EQ(First(p, "shpNoUsed4")->rect, QRect(kLeft + 135, kHeader + 3825, 10140, 1035));
        }

        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(layout.name) + ".pdf")));
    }
}

// Each fit at its limits; a size stays for the rows after it until a fit sets it again.
TEST_F(EstimateDocumentsTest, FontFitsOfAddresseePartFormMakerAndPersonInCharge)
{
    // Claim 1: addressee of 29 bytes, person in charge of 9 full-width characters; its lines
    // fit the part form (14, 15 full-width characters) and the maker name (18, 19, 20 bytes).
    // Claim 2: 30 bytes, 10 characters. Claim 3: no person in charge. Claim 4: 9 characters.
    Recordset rows = DocumentRows({
        FitLine(1, Bytes(29), Bytes(18), Bytes(28), Bytes(18)),
        FitLine(1, Bytes(29), Bytes(18), Bytes(30), Bytes(19)),
        FitLine(1, Bytes(29), Bytes(18), Bytes(28), Bytes(20)),
        FitLine(1, Bytes(29), Bytes(18), QString(), Bytes(18)),
        FitLine(2, Bytes(30), Bytes(20)),
        FitLine(3, QStringLiteral("見本 太郎"), QString()),
        FitLine(4, QStringLiteral("見本 太郎"), Bytes(18)),
    });
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        rows.MoveFirst();
        const auto r = Laid(layout, rows);
        ASSERT_EQ(r->Pages().PageCount(), 4);
        // Rows 1 to 4 of page 1, then a blank row (which keeps the last row's settings).
        ExpectLineFits(r->Pages().pages[0], {{8, 2}, {7, 1}, {8, 2}, {8, 2}, {8, 2}},
                       {{8, 2}, {6, 1}, {6, 1}, {8, 1}, {8, 1}});
        // The addressee: 18 pt up to 29 bytes; 30 bytes 13 pt on the first layout only. The
        // person in charge: 10 pt up to 9 full-width characters, 8 pt from 10; without one
        // neither the caption nor a name prints and the box keeps its size.
        ExpectHeaderFits(r->Pages(), {{18, true, 10, Bytes(18)},
                                      {layout.second ? 18.0 : 13.0, true, 8, Bytes(20)},
                                      {18, false, 8, ""},
                                      {18, true, 10, Bytes(18)}});
    }
}

// Long names as the stores hold them: a part form and a maker name that do not fit their boxes
// even at the small size are squeezed into them (second setting 1); so is an addressee too long
// for its box at its size.
TEST_F(EstimateDocumentsTest, LongNamesAreSqueezedIntoTheirBoxes)
{
    SampleEstimate s = MakeSampleEstimate();
    s.CpElms[0].Form = QStringLiteral("カーボン製エネルギー蓄積型足部（高活動者向け・防水仕様）");
    s.CpElms[0].MakerNm = QStringLiteral("架空義肢パーツ工業株式会社　東日本営業所");
    s.Asks[0].ClaimNm = QStringLiteral("架空県架空市健康福祉部障害福祉課補装具係");
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const auto r = Laid(layout, BuiltRows(s, {1}));
        const Page &p = r->Pages().pages.at(0);
        for (const char *box : {"txtPartsForm", "txtMakerNm"}) {
            const PageItem *it = p.ItemsOf(box).at(15); // the first part line
            EXPECT_EQ(it->alignmentCode, 1) << box;
            EXPECT_LT(it->condense, 1.0) << box;
            EXPECT_LE(TextMeasure::TextWidth(*it) * it->condense, it->rect.width() + 1) << box;
        }
        // The addressee keeps its size (18 pt on the second layout) and is squeezed into its
        // box rather than cut off under the 様 beside it.
        const PageItem *claim = First(p, "txtClaim");
        EXPECT_EQ(claim->size, layout.second ? 18 : 13);
        EXPECT_EQ(claim->text, s.Asks[0].ClaimNm);
        EXPECT_LE(TextMeasure::TextWidth(*claim) * claim->condense, claim->rect.width() + 1);
        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(layout.name) + "_long_names.pdf")));
    }
}

TEST_F(EstimateDocumentsTest, EachLayoutFollowsThePageSetUpOfItsOwnSection)
{
    const SampleEstimate s = MakeSampleEstimate();
    const struct {
        const char *section;
        int leftA4, left2A4;
    } cases[] = {
        {"repCsEstimateA4", Tw(20), kLeft},
        {"repCsEstimate2A4", kLeft, Tw(20)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.section);
        WriteIni(IniText() + "\n[" + c.section + "]\nPageLeftMargin=20mm\n");
        for (const Layout &layout : kLayouts) {
            const auto r = Laid(layout, BuiltRows(s, {1}));
            EXPECT_EQ(First(r->Pages().pages.at(0), "lblTitle")->rect.left(),
                      (layout.second ? c.left2A4 : c.leftA4) + 3446)
                << layout.name;
        }
    }
}

TEST_F(EstimateDocumentsTest, PrintToolPrintsWithoutDialogAndClosesThePreview)
{
    repCsEstimate2A4 r;
    r.SetRecordset(BuiltRows(MakeSampleEstimate(), {1, 2, 3}));
    PreviewAndPressPrint(r, "見積書");
    EXPECT_EQ(printed, 3);
}

TEST_F(EstimateDocumentsTest, BothLayoutsOnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    const SampleEstimate s = MakeSampleEstimate();
    const QStringList texts{"架空市社会保険事務所", "479,985", "T1234567890123", "担当義肢装具士"};
    ExpectPrintsOnPaper<repCsEstimateA4>(BuiltRows(s, {1, 2}), texts);
    ExpectPrintsOnPaper<repCsEstimate2A4>(BuiltRows(s, {1, 2}), texts);
}

} // namespace
