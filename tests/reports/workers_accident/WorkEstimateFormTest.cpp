// The workers' accident estimate form (様式第５号): the amount in its seven boxes and the amounts
// refused, the spread addressee, the era date line, quantity and unit price, the workshop's
// block, one sheet for a whole run, the runs that print nothing, the sample estimate's sheet at
// the form's places, the preview and the form on paper.
#include "reports/workers_accident/WorkForms.h"

#include "platform/report/ReportRenderer.h"
#include "prices/basTessavik.h"
#include "reports/workers_accident/WorkFormParts.h"
#include "reports/workers_accident/repCsEstWorkimateA4.h"
#include "support/app/RealPrint.h"

#include <memory>

namespace {

// The default page set-up: 13 mm at the top, the 10425-twip form centred on A4.
const int kEstimateLeft = 740, kEstimateTop = Tw(13);
const int kFooter = kEstimateTop + 9700;
const QString kEstimateYen = QStringLiteral("\\");

class WorkEstimateFormTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        SetSetting(13, "20");
    }
    // The form run on the rows, ended without an error of its own.
    static std::unique_ptr<repCsEstWorkimateA4> Form(const Recordset &rows)
    {
        auto r = std::make_unique<repCsEstWorkimateA4>();
        r->SetRecordset(rows);
        EXPECT_TRUE(r->Run());
        EXPECT_FALSE(r->EndedByReportedError());
        return r;
    }
    // The one sheet of a form of one row of the sample's columns with these values.
    static Page Sheet(const QMap<QString, QString> &values)
    {
        const auto r = Form(DocumentRows({{1, values}}));
        EXPECT_EQ(r->Pages().PageCount(), 1);
        return r->Pages().pages.at(0);
    }
};

// A 下腿義足 estimate billed in full to 労災 (法別No 14), addressed to 神奈川労働局.
SampleEstimate LowerLegEstimate()
{
    SampleEstimate s = MakeSampleEstimate({.Discount1 = QStringLiteral("100")});
    s.Est.EstNm = QStringLiteral("下腿義足（PTB式）");
    s.Items = {SampleItem("1", "骨格構造義足", "下腿義足", "下腿義足", "PTB式", "0")};
    s.MkElms = {SampleElement("1", "1", "基本価格", "", "1", "200000"),
                SampleElement("1", "2", "ソケット", "熱可塑性樹脂", "1", "35000")};
    s.CpElms = {SamplePart("1", "1", "足部", "SACH足", "サンプル製作所", "F-20", "1", "20000")};
    int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
    CalcEstimateTotal(235000, 20000, 100, 100, 100, s.Est.Tax, sub1, sub2, tax, total);
    s.Est.Total = QString::number(sub1 + sub2);
    s.Est.EstSum = QString::number(total);
    s.Asks = {SampleClaim("1", "14", "神奈川労働局", s.Est.EstSum, "2026/03/10")};
    return s;
}

// The amount one character a box from the right, the yen mark left of the leading digit (with
// seven digits in the millions box before the digit); the total row shows it with separators.
TEST_F(WorkEstimateFormTest, AmountInTheSevenBoxes)
{
    const QString e;
    struct Case {
        const char *amount;
        QStringList boxes;
        const char *total;
    };
    const Case cases[] = {
        {"0", {e, e, e, e, e, kEstimateYen, "0"}, "0"},
        {"7", {e, e, e, e, e, kEstimateYen, "7"}, "7"},
        {"800", {e, e, e, kEstimateYen, "8", "0", "0"}, "800"},
        {"50000", {e, kEstimateYen, "5", "0", "0", "0", "0"}, "50,000"},
        {"479985", {kEstimateYen, "4", "7", "9", "9", "8", "5"}, "479,985"},
        {"1234567", {"\\　1", "2", "3", "4", "5", "6", "7"}, "1,234,567"},
        {"9999999", {"\\　9", "9", "9", "9", "9", "9", "9"}, "9,999,999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        const Page p = Sheet({{"EstSum", c.amount}});
        EXPECT_EQ(Boxes(p), c.boxes);
        EXPECT_EQ(p.TextsOf("txtTotalPrice"), QStringList{c.total});
    }
}

// The claim forms fill the boxes once per claim: a shorter amount after a longer one leaves no
// digit of the longer behind; a refused amount leaves the boxes as they were.
TEST_F(WorkEstimateFormTest, BoxesAreEmptiedBeforeEachAmount)
{
    repCsEstWorkimateA4 form;
    auto boxes = [&] {
        QStringList t;
        for (int i = 0; i < 7; ++i)
            t << form.Controls(QStringLiteral("txtEstSum%1").arg(i)).Text;
        return t;
    };
    WorkFormParts::SetAmountBoxes(form, "1234567");
    WorkFormParts::SetAmountBoxes(form, "800");
    EXPECT_EQ(boxes(), QStringList({"", "", "", kEstimateYen, "8", "0", "0"}));
    EXPECT_THROW(WorkFormParts::SetAmountBoxes(form, "10000000"), AppError);
    EXPECT_THROW(WorkFormParts::SetAmountBoxes(form, "12.5"), AppError);
    EXPECT_EQ(boxes(), QStringList({"", "", "", kEstimateYen, "8", "0", "0"}));
}

// An amount the seven boxes cannot hold (eight digits or more, below 0) is never cut or
// printed with its sign: message 901 names it and nothing reaches the printer.
TEST_F(WorkEstimateFormTest, AmountsTheBoxesCannotHoldPrintNothing)
{
    for (const auto &[amount, shown] :
         {std::pair{"12345678", "12,345,678"}, std::pair{"10000000", "10,000,000"}, std::pair{"-1", "-1"}}) {
        SCOPED_TRACE(amount);
        Msgs().ExpectMsg(901, QStringLiteral("金額 %1 円は様式の金額欄（７桁）に印字できません。").arg(shown));
        repCsEstWorkimateA4 form;
        form.SetRecordset(DocumentRows({{1, {{"EstSum", amount}}}}));
        EXPECT_FALSE(form.PrintReport(false));
        EXPECT_TRUE(form.EndedByReportedError());
        EXPECT_EQ(printed, 0);
        Msgs().Verify();
    }
}

// A name of up to 10 characters is spread with two half-width spaces between its characters;
// a longer one and an empty one print as they are.
TEST_F(WorkEstimateFormTest, AddresseeSpreadUpToTenCharacters)
{
    const struct {
        const char *name, *printed;
    } cases[] = {
        {"東京労働局", "東  京  労  働  局"},
        {"神奈川県労働局労災課", "神  奈  川  県  労  働  局  労  災  課"},
        {"神奈川県労働局労災補償", "神奈川県労働局労災補償"},
        {"局", "局"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Page p = Sheet({{"ClaimNm", c.name}});
        EXPECT_EQ(p.TextsOf("txtClaimNm"), QStringList{c.printed});
    }
    EXPECT_EQ(QString(cases[0].printed).size(), 13);
    EXPECT_EQ(QString(cases[1].printed).size(), 28);
    // Characters, not UTF-16 units: a name with a character beyond the basic plane.
    EXPECT_EQ(WorkFormParts::SpreadName(QStringLiteral("𠮷野")), QStringLiteral("𠮷  野"));
}

// The era of the estimate's issue date before year, month and day left blank; no era: four
// half-width spaces in its place.
TEST_F(WorkEstimateFormTest, EraDateLine)
{
    for (const auto &[era, line] :
         {std::pair{"令和", "令和　　　年　　　月　　　日"}, std::pair{"平成", "平成　　　年　　　月　　　日"},
          std::pair{"", "    　　　年　　　月　　　日"}}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Sheet({{"MitumoriEra", era}}).TextsOf("Label19"), QStringList{line});
    }
}

// The quantity, 1 when the column holds 0 or nothing; the unit price 合計 / quantity, "#,##0",
// a half away from zero.
TEST_F(WorkEstimateFormTest, QuantityAndUnitPrice)
{
    const struct {
        const char *total, *kazu, *quantity, *unit, *amount;
    } cases[] = {
        {"999", "2", "2", "500", "999"},
        {"900", "3", "3", "300", "900"},
        {"1001", "2", "2", "501", "1,001"},
        {"436350", "0", "1", "436,350", "436,350"},
        {"436350", "<null>", "1", "436,350", "436,350"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.total) + " / " + c.kazu);
        const Page p = Sheet({{"Total", c.total}, {"Kazu", c.kazu}});
        EXPECT_EQ(p.TextsOf("txtKazu"), QStringList{c.quantity});
        EXPECT_EQ(p.TextsOf("txtTanka"), QStringList{c.unit});
        EXPECT_EQ(p.TextsOf("txtTotal"), QStringList{c.amount});
    }
}

// The workshop's block: a one-line address on the second line beside "住　所" at 11 pt and 300
// twips, two lines at 10 pt and 255 twips; no company row prints an empty block.
TEST_F(WorkEstimateFormTest, WorkshopBlockWithOneOrTwoAddressLines)
{
    ForEachCompanyAddress(*Conn(), [&](const CompanyAddress &c) {
        const Page p = Sheet({});
        ExpectWorkshopBlock(p, c);
        EXPECT_EQ(First(p, "lblOfficeAddr1")->rect, QRect(kEstimateLeft + Tw(81.1), kFooter + Tw(55.6), Tw(97.0), 255));
        EXPECT_EQ(First(p, "lblOfficeAddr2")->rect,
                  QRect(kEstimateLeft + Tw(81.1), kFooter + Tw(60.8), Tw(97.0), c.height));
    });
}

// A run is one group: the header once with the first record row, the footer once at the end,
// on one sheet however many rows and claims the record set holds (two 労災 claims: the first
// claim's values). GrpKey is registered and never set; Kazu on the first row only counts.
TEST_F(WorkEstimateFormTest, OneSheetForTheWholeRunWithTheFirstRowsValues)
{
    std::vector<DocLine> lines{{1, {{"ClaimNm", "東京労働局"}, {"Kazu", "2"}, {"Total", "1000"}, {"EstSum", "1100"}}}};
    for (int i = 0; i < 24; ++i)
        lines.push_back({1, {{"ClaimNm", "東京労働局"}, {"Kazu", "<null>"}, {"Total", "1000"}, {"EstSum", "1100"}}});
    for (int i = 0; i < 3; ++i)
        lines.push_back({2, {{"ClaimNm", "神奈川労働局"}, {"Kazu", "<null>"}, {"Total", "1000"}, {"EstSum", "1100"}}});
    const auto r = Form(DocumentRows(lines));
    EXPECT_EQ(r->FieldNames(),
              QStringLiteral("GrpKey EstNo PrtDate PrtPrice ClaimNm EstName CustNm CustNo Zip Pref City Addr1 Addr2 "
                             "Tel Sex Birthday FamilyType Insured Total TaxRate Tax EstSum Elmt Item PickKbn Name "
                             "PickStyle Materials PartsForm MakerNm PartsCd SumTitle SumCal Suryo Unit Price Kazu")
                  .split(QLatin1Char(' ')));
    EXPECT_TRUE(r->Fields("GrpKey").IsNull());
    // Fields the form does not print keep no value.
    EXPECT_TRUE(r->Fields("EstNo").IsNull());
    EXPECT_TRUE(r->Fields("Elmt").IsNull());
    // 25 + 15 blank rows, then 3 + 17: still the one sheet.
    ASSERT_EQ(r->Pages().PageCount(), 1);
    const Page &p = r->Pages().pages[0];
    for (const char *once : {"lblTitle", "txtClaimNm", "txtEstSum6", "txtKazu", "Label19", "lblOffice"})
        EXPECT_EQ(p.ItemsOf(once).size(), 1u) << once;
    ExpectTexts(p, {{"txtClaimNm", {"東  京  労  働  局"}}, {"txtKazu", {"2"}}, {"txtTanka", {"500"}}});
}

// What prints nothing: rows per page 0 (the runtime's division by zero), and margins that leave
// less than the form's 269.9 mm of the sheet (the frame's check, said of the margins).
TEST_F(WorkEstimateFormTest, RunsThatPrintNothing)
{
    const struct {
        const char *name, *rows, *ini, *message;
    } cases[] = {
        {"rows per page 0", "0", "", "0 で除算しました。"},
        {"margins of 15 mm", "20", "PageTopMargin=15mm\nPageBottomMargin=15mm\n",
         "帳票（269.9 mm）が用紙の上下の余白の内側（267.0 mm）に収まりません。ページ設定の余白を確かめてください。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetSetting(13, c.rows);
        WriteIni(IniText() + "\n[repCsEstWorkimateA4]\n" + c.ini);
        Msgs().ExpectMsg(901, c.message);
        repCsEstWorkimateA4 form;
        form.SetRecordset(DocumentRows({{1}}));
        EXPECT_FALSE(form.PrintReport(false));
        EXPECT_EQ(printed, 0);
        Msgs().Verify();
    }
    // 13.5 mm each leaves 270.0 mm: the sheet prints.
    SetSetting(13, "20");
    WriteIni(IniText() + "\n[repCsEstWorkimateA4]\nPageTopMargin=13.5mm\nPageBottomMargin=13.5mm\n");
    repCsEstWorkimateA4 form;
    form.SetRecordset(DocumentRows({{1}}));
    EXPECT_TRUE(form.PrintReport(false));
    EXPECT_EQ(printed, 1);
}

// The sample estimate with its first claim billed to 労災, through the builder: one sheet with
// every text of the form where the form has it.
TEST_F(WorkEstimateFormTest, SampleEstimateSheet)
{
    SampleEstimate s = MakeSampleEstimate();
    s.Asks[0] = SampleClaim("1", "14", "神奈川労働局", s.Asks[0].AskPrice, "2026/03/10");
    const auto r = Form(BuiltRows(s, {1}));
    EXPECT_EQ(r->Caption, "見積書");
    EXPECT_EQ(r->WindowState, 2);
    ASSERT_EQ(r->Pages().PageCount(), 1);
    const Page &p = r->Pages().pages[0];
    EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(9));

    ExpectTexts(p, {
                       {"Label3", {"労　　働　　局"}},
                       {"Label8", {"様式第５号"}},
                       {"Label1", {"労働者災害補償保険"}},
                       {"lblTitle", {"見　　積　　書"}},
                       {"txtClaimNm", {"神  奈  川  労  働  局"}},
                       {"Label2", {"殿"}},
                       {"Label4", {"労働保険特別会計支出負担行為担当官"}},
                       {"Label14", {"千"}},
                       {"Label13", {"円"}},
                       {"lblFixed5", {"見　積　金　額　"}},
                       {"txtCustNm", {"見本　太郎"}},
                       {"lblFixed18", {"様分"}},
                       {"Label5", {"ただし"}},
                       {"Label9", {"義肢等の製作代の場合は、たとえば「上腕義手（手部能動式常用）」のごとく"}},
                       {"Label10", {"記入し、義肢等の修理代の場合は、義肢等の種類を記入したうえ、修理の内容を、"}},
                       {"Label11", {"たとえば「断端革交換」のごとく記入すること。"}},
                       {"lblFixed8", {"種　　　　別"}},
                       {"lblFixed9", {"数量(個)"}},
                       {"lblFixed10", {"単価(円)"}},
                       {"lblFixed11", {"金額(円)"}},
                       {"Label6", {"備　考"}},
                       {"txtEstName", {"大腿義足・長下肢装具"}},
                       {"txtKazu", {"1"}},
                       {"txtTanka", {"436,350"}},
                       {"txtTotal", {"436,350"}},
                       {"txtTaxRate", {"10.00"}},
                       {"Label7", {"％加算額"}},
                       {"txtTax", {"43,635"}},
                       {"txtTotalPrice", {"479,985"}},
                       {"Label15", {"納入期限は、発注の日から"}},
                       {"Label16", {"日間"}},
                       {"Label17", {"納入場所は、発注者指定の場所"}},
                       {"Label18", {"上記のとおり見積もりました。"}},
                       {"Label19", {"令和　　　年　　　月　　　日"}},
                       {"Label20", {"(〒"}},
                       {"lblZip", {"100-0099"}},
                       {"Label21", {")"}},
                       {"Label22", {"住　所"}},
                       {"lblOfficeAddr1", {"東京都架空区試験町4丁目5番6号"}},
                       {"lblOfficeAddr2", {"架空ビル2階"}},
                       {"lblOffice", {"株式会社架空義肢製作所"}},
                       {"Label23", {"氏　名"}},
                       {"lblUserNm", {"代表取締役　模型 次郎"}},
                       {"Label24", {"印"}},
                       {"Label25", {"（記名押印又は署名）"}},
                       {"Label26", {"(注)  見積金額の頭部には、「\\」の文字をつけてください。"}},
                       {"Label27", {"(物品番号 6619) 12.1"}},
                   });
    EXPECT_EQ(Boxes(p), QStringList({kEstimateYen, "4", "7", "9", "9", "8", "5"}));

    ExpectPlaces(p, kEstimateLeft,
                 {
                     MmPlace("Label3", kEstimateTop, 66.7, 1.8, 43.9, 5.6, 12, HAlign::Right),
                     MmPlace("Label8", kEstimateTop, 3.4, 5.0, 21.4, 6.6, 10),
                     MmPlace("lblTitle", kEstimateTop, 60.8, 18.8, 71.2, 10.1, 24, HAlign::Center, true),
                     MmPlace("txtClaimNm", kEstimateTop, 9.1, 36.2, 102.8, 5.6, 12, HAlign::Right),
                     MmPlace("Label2", kEstimateTop, 113.5, 38.4, 10.1, 6.6, 16),
                     MmPlace("Label4", kEstimateTop, 26.7, 41.4, 85.2, 4.8, 12, HAlign::Right),
                     MmPlace("txtEstSum0", kEstimateTop, 52.9, 52.9, 17.6, 12.3, 16, HAlign::Center),
                     MmPlace("txtEstSum3", kEstimateTop, 105.8, 52.9, 17.6, 12.3, 16, HAlign::Center),
                     MmPlace("txtEstSum6", kEstimateTop, 158.7, 52.9, 17.6, 12.3, 16, HAlign::Center),
                     MmPlace("Label14", kEstimateTop, 114.6, 53.8, 7.4, 5.8, 9, HAlign::Right),
                     MmPlace("Label13", kEstimateTop, 167.5, 53.8, 7.4, 5.8, 9, HAlign::Right),
                     MmPlace("lblFixed5", kEstimateTop, 12.3, 56.4, 42.3, 7.1, 14.5),
                     MmPlace("txtCustNm", kEstimateTop, 35.3, 70.5, 88.2, 7.4, 18, HAlign::Left, true),
                     MmPlace("lblFixed18", kEstimateTop, 123.5, 70.5, 12.4, 7.4, 16),
                     MmPlace("Label10", kEstimateTop, 17.6, 90.8, 160.8, 4.5, 11.5),
                     MmPlace("lblFixed8", kEstimateTop, 10.6, 105.8, 79.4, 7.1, 9, HAlign::Center),
                     MmPlace("txtEstName", kEstimateTop, 10.6, 112.9, 79.4, 8.8, 9),
                     MmPlace("txtKazu", kEstimateTop, 89.9, 112.9, 14.1, 8.8, 10, HAlign::Right),
                     MmPlace("txtTanka", kEstimateTop, 104.1, 112.9, 16.8, 8.8, 10, HAlign::Right),
                     MmPlace("txtTotal", kEstimateTop, 120.8, 112.9, 21.2, 8.8, 10, HAlign::Right),
                     MmPlace("txtTaxRate", kEstimateTop, 89.9, 150.8, 13.2, 5.8, 10, HAlign::Right),
                     MmPlace("Label7", kEstimateTop, 104.9, 150.8, 15.1, 5.8, 9),
                     MmPlace("txtTax", kEstimateTop, 120.8, 150.8, 21.2, 5.8, 10, HAlign::Right),
                     MmPlace("txtTotalPrice", kEstimateTop, 120.8, 160.5, 21.2, 7.1, 10, HAlign::Right),
                     MmPlace("Label18", kFooter, 17.6, 28.2, 64.8, 7.1, 12, HAlign::Left, true),
                     MmPlace("Label19", kFooter, 19.4, 40.6, 52.9, 7.1, 10, HAlign::Right),
                     MmPlace("lblZip", kFooter, 72.3, 49.7, 27.0, 5.3, 9),
                     MmPlace("lblOffice", kFooter, 81.1, 68.8, 79.4, 5.3, 11.5),
                     MmPlace("lblUserNm", kFooter, 81.1, 74.1, 79.4, 5.3, 11.5),
                     MmPlace("Label25", kFooter, 116.4, 81.1, 57.1, 5.0, 9, HAlign::Right),
                     MmPlace("Label26", kFooter, 14.0, 88.2, 97.0, 5.3, 9),
                     MmPlace("Label27", kFooter, 141.1, 91.7, 35.3, 4.5, 8.5),
                 });
    for (const char *proportional : {"Label1", "Label5", "Label21"})
        EXPECT_EQ(First(p, proportional)->family, "IPAPGothic") << proportional;

    // The amount row: thick top and bottom edges, thick at both ends, solid after the caption
    // box, dotted between two digit boxes.
    const auto S = BorderStyle::Solid, T = BorderStyle::Thick, D = BorderStyle::Dotted, N = BorderStyle::None;
    using Edges = std::array<BorderStyle, 4>; // top, left, bottom, right
    EXPECT_EQ(First(p, "Field1")->border, (Edges{T, T, T, S}));
    EXPECT_EQ(First(p, "Field1")->rect, QRect(kEstimateLeft + Tw(10.6), kEstimateTop + Tw(52.9), Tw(42.3), Tw(12.3)));
    EXPECT_EQ(First(p, "txtEstSum0")->border, (Edges{T, N, T, D}));
    EXPECT_EQ(First(p, "txtEstSum5")->border, (Edges{T, N, T, D}));
    EXPECT_EQ(First(p, "txtEstSum6")->border, (Edges{T, N, T, T}));
    // The table's thick frame, the rules under the captions and the item row.
    EXPECT_EQ(First(p, "Label12")->border, (Edges{T, T, T, T}));
    EXPECT_EQ(First(p, "Label12")->rect,
              QRect(kEstimateLeft + Tw(10.6), kEstimateTop + Tw(105.8), Tw(158.7), Tw(61.7)));
    for (const char *bottom : {"lblFixed8", "Label6", "txtKazu", "Field3", "txtTotal", "Field4"})
        EXPECT_EQ(First(p, bottom)->border, (Edges{N, N, S, N})) << bottom;
    EXPECT_EQ(First(p, "txtEstName")->border, (Edges{N, S, S, N}));
    EXPECT_EQ(First(p, "Field4")->rect, QRect(kEstimateLeft + Tw(142.0), kEstimateTop + Tw(112.9), Tw(27.3), Tw(8.8)));
    // Rules: under the title (weight 3), the brackets' diagonal strokes, the double rule, the
    // columns that stop at the tax row and those that run to the bottom; the footer's rules.
    auto line = [&](const char *name, int top, double x1, double y1, double x2, double y2) {
        ExpectRule(p, name, kEstimateLeft, top, x1, y1, x2, y2);
    };
    line("linTitle", kEstimateTop, 57.5, 28.2, 135.8, 28.2);
    EXPECT_EQ(First(p, "linTitle")->lineWeight, 3);
    line("linClaimNm", kEstimateTop, 35.3, 47.9, 112.9, 47.9);
    line("linNoteLeftTop", kEstimateTop, 17.6, 84.7, 15.9, 86.4);
    line("linNoteRightBottom", kEstimateTop, 167.5, 100.5, 165.8, 102.3);
    line("linRow6", kEstimateTop, 10.6, 157.0, 169.3, 157.0);
    line("linRow6Double", kEstimateTop, 10.6, 157.8, 169.3, 157.8);
    line("linColUnit", kEstimateTop, 104.1, 105.8, 104.1, 157.0);
    line("linColNote", kEstimateTop, 142.0, 105.8, 142.0, 167.5);
    line("linDays", kFooter, 60.0, 10.6, 84.7, 10.6);
    for (const char *underlined : {"Label19", "Label22", "Label23"})
        EXPECT_EQ(First(p, underlined)->border, (Edges{N, N, S, N})) << underlined;
    EXPECT_EQ(First(p, "Label22")->rect, QRect(kEstimateLeft + Tw(65.3), kFooter + Tw(58.2), Tw(114.6), Tw(7.1)));
}

// The form of a 下腿義足 estimate for 神奈川労働局 (the artifact), its preview titled 見積書 whose
// print tool prints without a dialog, and the form on paper with its fonts embedded.
TEST_F(WorkEstimateFormTest, PreviewPdfAndPaper)
{
    const SampleEstimate s = LowerLegEstimate();
    {
        const auto r = Form(BuiltRows(s, {1}));
        ASSERT_EQ(r->Pages().PageCount(), 1);
        ExpectTexts(r->Pages().pages[0], {{"txtClaimNm", {"神  奈  川  労  働  局"}},
                                          {"txtEstName", {"下腿義足（PTB式）"}},
                                          {"txtTotalPrice", {"280,500"}}});
        EXPECT_EQ(Boxes(r->Pages().pages[0]), QStringList({kEstimateYen, "2", "8", "0", "5", "0", "0"}));
        EXPECT_TRUE(r->SavePdf(ArtifactPath("repCsEstWorkimateA4.pdf")));
    }
    repCsEstWorkimateA4 preview;
    preview.SetRecordset(BuiltRows(s, {1}));
    PreviewAndPressPrint(preview, "見積書");
    EXPECT_EQ(printed, 1);

    Report::SetPrintHook(nullptr); // the real queue
    ExpectPrintsOnPaper<repCsEstWorkimateA4>(BuiltRows(s, {1}),
                                             {"労働保険特別会計支出負担行為担当官", "280,500", "下腿義足（PTB式）"});
}

} // namespace
