// The two claim forms of the workers' accident insurance (様式第９号(1) and 様式第８号(1) with the
// power of attorney): one sheet per claim and copy with the 控 mark, the amount in its boxes
// claim after claim and the amounts refused, the era lines, the fetches that fail, the company
// labels, the own share and the patient's address, every text where the form has it, the
// margins that leave the form on its sheet, the preview, the PDFs and the forms on paper.
#include "reports/workers_accident/WorkForms.h"

#include "platform/report/ReportRenderer.h"
#include "prices/basTessavik.h"
#include "reports/workers_accident/repCsEstWorkAskA4.h"
#include "support/app/RealPrint.h"

#include <functional>
#include <memory>

namespace {

// Runs the two claim forms on record sets and compares what lands on the recorded pages: texts,
// places, borders, rules and sheet counts. The rows come from BuiltRows, which starts from a whole
// sample estimate, or from DocumentRows, which takes a few columns written out in the test. Tests
// either loop over kForms or pick one form by its index. Run takes the runs that must succeed,
// ExpectRefused those that must end with message 901 and no print. Settings, the ini text and the
// print counter are shared within a test, so a value changed for one case stays until it is set
// again.
const QString kYen = QStringLiteral("\\");
// Both marks are compared character for character: the yen mark is one backslash, the character
// that the forms' own note on the amount quotes, and 控 stands between half-width parentheses.
const QString kHikae = QStringLiteral("(控)");

// What the shared tests need to know of a form. The name is more than a label for failures: it is
// the ini section that the margin test writes, the file name of the PDF, and the text by which
// NullsFailTheFetch tells the forms apart, so it has to stay the report's own name.
struct Form {
    const char *name;
    // Gives a new form at each call, since tests run the same form several times on different
    // rows. The pointer is to the common base, which lets one test body serve both forms.
    std::function<std::unique_ptr<CsDocumentFrame>()> make;
    // Listed per form because the control names differ (Label29 on one, Label105 on the other).
    // The claim line is Label46 on both and is therefore named directly in the tests.
    QStringList receiptDates; // the era lines of the delivery date
};

// The order counts: CompanyLabels, OwnShareAndThePatientsAddress, the margin test and the two
// tests of texts and places use index 0 for 様式第９号(1) and index 1 for 様式第８号(1).
const Form kForms[] = {
    {"repCsEstWorkAskA4", [] { return std::make_unique<repCsEstWorkAskA4>(); }, {"Label29", "Label39"}},
    {"repCsEstWorkAsk2A4", [] { return std::make_unique<repCsEstWorkAsk2A4>(); }, {"Label105", "Label39"}},
};

// A 長下肢装具 estimate billed to 労災 in two claims to 神奈川労働局 (93,200 and 53,200 yen) and
// to the patient's own share (12,000 yen).
SampleEstimate LongLegBraceEstimate()
{
    // The figures below hang together and are repeated as printed texts in the tests further down,
    // so a changed price has to be carried through the sum passed to CalcEstimateTotal, the claims
    // and the expected texts.
    SampleEstimate s = MakeSampleEstimate({.Discount1 = QStringLiteral("100")});
    s.Est.EstNm = QStringLiteral("長下肢装具（両側支柱）");
    s.Items = {SampleItem("1", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1")};
    // The last figure of an element is the amount of its line, not a unit price: 60,000 + 12,000 +
    // 40,000 + 10,000 + 5,500 + 4,500 = 132,000, the first argument of CalcEstimateTotal below.
    // The two 支柱 at 40,000 count once.
    s.MkElms = {SampleElement("1", "1", "基本価格", "", "1", "60000"),
                SampleElement("1", "2", "加算", "膝継手（遊動式）", "1", "12000"),
                SampleElement("1", "3", "支柱", "両側金属支柱", "2", "40000"),
                SampleElement("1", "4", "半月", "金属", "2", "10000"),
                SampleElement("1", "5", "足部", "足部覆い", "1", "5500"),
                SampleElement("1", "6", "ベルト", "膝当て", "3", "4500")};
    // One part line at 12,000 for both pieces, again the whole line; it is the second argument of
    // CalcEstimateTotal.
    s.CpElms = {SamplePart("1", "1", "足継手", "遊動", "サンプル製作所", "A-1", "2", "12000")};
    int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
    // The element and part sums are written out by hand and not added up from the lists above. The
    // results come back in the last four variables: 132,000 + 12,000 = 144,000 before tax, 14,400
    // tax at the sample's rate of 10, 158,400 in all.
    CalcEstimateTotal(132000, 12000, 100, 100, 100, s.Est.Tax, sub1, sub2, tax, total);
    s.Est.Total = QString::number(sub1 + sub2);
    s.Est.EstSum = QString::number(total);
    // The three claims share out the whole estimate: 93,200 + 53,200 + 12,000 = 158,400. The tests
    // choose them by position, 1 and 2 for the bureau's claims.
    s.Asks = {SampleClaim("1", "14", "神奈川労働局", "93200", "2026/03/10"),
              SampleClaim("2", "14", "神奈川労働局", "53200", "2026/03/10"),
              SampleClaim("3", "99", "見本 太郎", "12000", "2026/03/12")};
    // The own share has to stay last in the list: this line reaches it with back(), and
    // OwnShareAndThePatientsAddress takes it away with removeLast().
    s.Asks.back().ClaimNo = QStringLiteral("0");
    return s;
}

// One text of a control on every sheet.
QStringList OnEverySheet(const Report &r, const char *control)
{
    // One entry per page, so comparing the result with a list checks the number of sheets as well.
    // A control that prints twice on a page shows up as "a|b" and fails the comparison. A control
    // missing from a page gives the same empty entry as one with an empty text.
    QStringList t;
    for (const Page &p : r.Pages().pages)
        t << p.TextsOf(control).join(QLatin1Char('|'));
    return t;
}

// Run is static because it needs nothing from the fixture; ExpectRefused is a member because it
// reads the message recorder and the print counter.
class WorkClaimFormsTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Comes after the base class has set up, so each test starts at 20 rows per page. A test
        // that changes it, as OneSheetPerClaimAndCopyDocumentsFirst does, must set it back itself
        // before its next case.
        SetSetting(13, "20");
    }
    // The form run on the rows, ended without an error of its own.
    static std::unique_ptr<CsDocumentFrame> Run(const Form &form, const Recordset &rows)
    {
        auto r = form.make();
        r->SetRecordset(rows);
        // EXPECT and not ASSERT, because a googletest ASSERT can't be used in a function that
        // returns a value. A failed run therefore still hands its form back, and callers check the
        // page count before they index the pages.
        EXPECT_TRUE(r->Run());
        EXPECT_FALSE(r->EndedByReportedError());
        return r;
    }
    // The form on the rows ends with message 901 (this text) and prints nothing.
    void ExpectRefused(const Form &form, const Recordset &rows, const QString &message)
    {
        // The expected message is announced before the form runs and verified at the end of this
        // method, so in a loop a wrong or missing message is reported under the case that caused
        // it.
        Msgs().ExpectMsg(901, message);
        auto r = form.make();
        r->SetRecordset(rows);
        EXPECT_FALSE(r->PrintReport(false));
        // A false return alone doesn't tell why nothing was printed; this makes sure that the run
        // ended through a reported error.
        EXPECT_TRUE(r->EndedByReportedError());
        // The counter is compared with 0 and not with its value before the call, so this method
        // can't be used in a test that has already printed. Forms run through Run beforehand don't
        // disturb it: the margin test does just that.
        EXPECT_EQ(printed, 0);
        Msgs().Verify();
    }
};

// The documents of the claims in claim order, then their 控 copies marked "(控)"; one sheet per
// claim and copy also when a claim has more lines than a page of rows; one copy: no mark.
TEST_F(WorkClaimFormsTest, OneSheetPerClaimAndCopyDocumentsFirst)
{
    const SampleEstimate s = LongLegBraceEstimate();
    // Seven boxes, filled from the right: 93200 takes the last five, the yen mark the one before
    // them, and 7 - 5 - 1 = 1 box stays empty at the left.
    const QStringList c93200{"", kYen, "9", "3", "2", "0", "0"}, c53200{"", kYen, "5", "3", "2", "0", "0"};
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        for (const char *rowsPerPage : {"20", "3"}) {
            SCOPED_TRACE(rowsPerPage);
            SetSetting(13, rowsPerPage);
            // The list holds the positions of the chosen claims and the last argument is the
            // number of copies: 2 claims in 2 copies make the 4 sheets expected below, at 20 rows
            // per page and at 3.
            const auto r = Run(form, BuiltRows(s, {1, 2}, 4, 2));
            ASSERT_EQ(r->Pages().PageCount(), 4);
            // Sheets one and two are the documents, three and four their copies. With the amounts
            // below this fixes the order 93,200, 53,200, 93,200, 53,200; sorting by claim first
            // would give 93,200 twice in a row.
            EXPECT_EQ(OnEverySheet(*r, "lblHikae"), (QStringList{"", "", kHikae, kHikae}));
            QList<QStringList> boxes;
            for (const Page &p : r->Pages().pages)
                boxes << Boxes(p);
            EXPECT_EQ(boxes, (QList<QStringList>{c93200, c53200, c93200, c53200}));
        }
        // The loop above leaves the setting at 3.
        SetSetting(13, "20");
        const auto one = Run(form, BuiltRows(s, {1, 2}, 4, 1));
        // Two entries, so this also proves that a single copy gives one sheet for each of the two
        // claims.
        EXPECT_EQ(OnEverySheet(*one, "lblHikae"), (QStringList{"", ""}));
    }
}

// Each claim's amount one character a box, the yen mark left of it, the boxes of a longer amount
// before emptied; an amount the boxes cannot hold prints nothing.
TEST_F(WorkClaimFormsTest, AmountBoxesClaimAfterClaim)
{
    // An empty box. Qt treats a null QString and an empty one as equal, so it matches a box that
    // prints an empty text.
    const QString e;
    // The order of the cases is part of the test. 800 follows 1234567, so a digit left over from
    // the longer amount would show in the first boxes; 7 comes first and 0 last, where zero still
    // prints as a yen mark and a digit. Seven digits leave no box for the mark, which then shares
    // the first box with the first digit, parted by a full-width space. For 800, 7 - 3 - 1 = 3
    // boxes stay empty.
    const struct {
        const char *amount;
        QStringList boxes;
    } claims[] = {
        {"7", {e, e, e, e, e, kYen, "7"}},
        {"53200", {e, kYen, "5", "3", "2", "0", "0"}},
        {"1234567", {"\\　1", "2", "3", "4", "5", "6", "7"}},
        {"800", {e, e, e, kYen, "8", "0", "0"}},
        {"0", {e, e, e, e, e, kYen, "0"}},
    };
    std::vector<DocLine> lines;
    // Each line gets its own claim number, 1 to 5, which puts each amount on its own sheet. The 5
    // is written out here, in the page count and in the loop over the pages; a further case has to
    // raise all three.
    for (int i = 0; i < 5; ++i)
        lines.push_back({i + 1, {{"PrtPrice", claims[i].amount}}});
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        const auto r = Run(form, DocumentRows(lines));
        ASSERT_EQ(r->Pages().PageCount(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Boxes(r->Pages().pages[static_cast<size_t>(i)]), claims[i].boxes) << claims[i].amount;
        // Eight digits are one more than the boxes hold, and a negative amount is refused too. The
        // bad amount sits on the second claim: the first one alone could print, yet the whole run
        // must print nothing. The message shows the amount with thousands separators.
        for (const auto &[amount, shown] : {std::pair{"10000000", "10,000,000"}, std::pair{"-1", "-1"}})
            ExpectRefused(form, DocumentRows({{1}, {2, {{"PrtPrice", amount}}}}),
                          QStringLiteral("金額 %1 円は様式の金額欄（７桁）に印字できません。").arg(shown));
    }
}

// The era of the delivery date on the receipt lines, that of the claim's issue date on the claim
// line; an empty era: four half-width spaces in its place.
TEST_F(WorkClaimFormsTest, EraDateLines)
{
    const QString reiwa = QStringLiteral("令和　　　年　　　月　　　日");
    // Four characters stand in the place of the two of 令和, and the rest of the line is the same in
    // both texts.
    const QString none = QStringLiteral("    　　　年　　　月　　　日");
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        // The two claims mirror each other: the first has a delivery era and no issue era, the
        // second the reverse. A form that mixed up the two columns, or kept the era of the sheet
        // before, would fail on one of the sheets.
        const auto r = Run(form, DocumentRows({{1, {{"JuryoEra", "令和"}, {"SeikyuEra", ""}}},
                                               {2, {{"JuryoEra", ""}, {"SeikyuEra", "令和"}}}}));
        ASSERT_EQ(r->Pages().PageCount(), 2);
        for (const QString &receipt : form.receiptDates)
            EXPECT_EQ(OnEverySheet(*r, receipt.toUtf8().constData()), (QStringList{reiwa, none}))
                << receipt.toStdString();
        EXPECT_EQ(OnEverySheet(*r, "Label46"), (QStringList{none, reiwa}));
    }
}

// A Null where the form needs a value fails the fetch: message 901, nothing printed.
TEST_F(WorkClaimFormsTest, NullsFailTheFetch)
{
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        // The columns that both forms are tested on; each is set to Null on its own, with the same
        // message expected for all of them.
        QStringList columns{"AskNo", "Copy", "PrtPrice", "JuryoEra", "SeikyuEra"};
        // ClaimNm is added for 様式第９号(1), which prints the claim's name in txtClaimNm. The names
        // are wrapped because == on two char pointers would compare addresses and not texts.
        if (QLatin1String(form.name) == QLatin1String("repCsEstWorkAskA4"))
            columns << "ClaimNm";
        for (const QString &column : columns) {
            SCOPED_TRACE(column.toStdString());
            // The first row is complete and the Null stands in the second, so the failure comes
            // after a row that could be fetched, and still nothing may reach the printer.
            ExpectRefused(form, DocumentRows({{1}, {1, {{column, "<null>"}}}}), "Null の使い方が不正です。");
        }
    }
}

// 様式第９号(1): the workshop's block, the address on two lines at 10 pt or alone on the second
// at 11 pt; 様式第８号(1): the company's name as supplier and as agent. No company row: empty.
TEST_F(WorkClaimFormsTest, CompanyLabels)
{
    // The forms are run inside the callback, once for each company address it is given, so that
    // each run meets the company row of that case.
    ForEachCompanyAddress(*Conn(), [&](const CompanyAddress &c) {
        // The form is a temporary that lives to the end of this statement, long enough for the
        // check to read its page. The second form is kept in a variable instead.
        ExpectWorkshopBlock(Run(kForms[0], DocumentRows({{1}}))->Pages().pages.at(0), c);
        const auto ask2 = Run(kForms[1], DocumentRows({{1}}));
        ExpectTexts(ask2->Pages().pages.at(0), {{"lblOffice2", {c.office}}, {"lblOffice3", {c.office}}});
    });
}

// 様式第８号(1): the own share ("0" without one); setting 10 not 1 empties the patient's address
// in the power of attorney and the claimant block, the name still prints.
TEST_F(WorkClaimFormsTest, OwnShareAndThePatientsAddress)
{
    // A copy that the test changes halfway: the first half prints with the own share and the
    // address, the second without either.
    SampleEstimate s = LongLegBraceEstimate();
    const Form &form = kForms[1];
    // Only position 1 is chosen, yet the 12,000 of the third claim is expected on the sheet: the
    // own share comes from the estimate's claims, whether or not that claim is among the chosen
    // ones.
    const auto withShare = Run(form, BuiltRows(s, {1}, 4, 1));
    ExpectTexts(withShare->Pages().pages.at(0), {{"txtAskPrice4", {"12,000"}},
                                                 {"txtZip", {"〒123-4567"}},
                                                 {"txtPref", {"東京都"}},
                                                 {"txtCity", {"架空区"}},
                                                 {"txtAddr1", {"見本町1丁目2番3号"}},
                                                 {"txtAddr2", {"サンプルハイツ101"}},
                                                 {"txtClaimantZip", {"〒123-4567"}},
                                                 {"txtClaimantAddr2", {"サンプルハイツ101"}},
                                                 {"txtCustNm", {"見本　太郎"}},
                                                 {"txtClaimantNm", {"見本　太郎"}}});

    // Takes the own share out, the last of the three claims. The chosen claim keeps its position
    // 1.
    s.Asks.removeLast();
    // Set after the first run, which needs the address printed. Both changes are checked in one
    // run, as they touch different controls.
    SetSetting(10, "2");
    const auto without = Run(form, BuiltRows(s, {1}, 4, 1));
    const Page &p = without->Pages().pages.at(0);
    ExpectTexts(p, {{"txtAskPrice4", {"0"}}, {"txtCustNm", {"見本　太郎"}}, {"txtClaimantNm", {"見本　太郎"}}});
    for (const char *address : {"txtZip", "txtPref", "txtCity", "txtAddr1", "txtAddr2", "txtClaimantZip",
                                "txtClaimantPref", "txtClaimantCity", "txtClaimantAddr1", "txtClaimantAddr2"})
        EXPECT_EQ(p.TextsOf(address), QStringList{QString()}) << address;
}

// Margins that leave less than the form on the sheet are refused before the first row: at most
// 17.4 mm top and bottom together for 様式第９号(1) (279.6 mm), 27.1 mm for 様式第８号(1) (269.9 mm).
TEST_F(WorkClaimFormsTest, MarginsThatLeaveTheFormOnTheSheet)
{
    // The inside height is the 297 mm of A4 less the margin twice: 297 - 2 × 8.8 = 279.4, which is
    // 0.2 mm short of 279.6, and 297 - 2 × 13.6 = 269.8, which is 0.1 mm short of 269.9. The
    // margins are thus just past the limit, and a changed form height needs new figures here.
    const struct {
        const Form &form;
        const char *margin, *form_mm, *inside;
    } refused[] = {
        {kForms[0], "8.8mm", "279.6", "279.4"},
        {kForms[1], "13.6mm", "269.9", "269.8"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.form.name);
        // First a run at the default margins, which must fit; the refusal that follows is then due
        // to the margins written below and to nothing in the rows.
        const auto fits = Run(c.form, DocumentRows({{1}}));
        EXPECT_EQ(fits->Pages().PageCount(), 1);
        // The section has the form's name, and the same margin goes to top and bottom.
        WriteIni(IniText() + "\n[" + c.form.name + "]\nPageTopMargin=" + c.margin + "\nPageBottomMargin=" + c.margin +
                 "\n");
        ExpectRefused(
            c.form, DocumentRows({{1}}),
            QStringLiteral(
                "帳票（%1 mm）が用紙の上下の余白の内側（%2 mm）に収まりません。ページ設定の余白を確かめてください。")
                .arg(c.form_mm, c.inside));
        WriteIni(IniText());
    }
}

} // namespace

namespace {

// 様式第９号(1) of the 長下肢装具 estimate's first claim: every text, and the controls that carry
// meaning where the form has them (default page set-up: 15 mm at the left, 8.7 mm at the top).
TEST_F(WorkClaimFormsTest, ClaimFormTextsAndPlaces)
{
    // Run in two copies, so that page 0 is the document checked in full and page 1 the copy,
    // looked at in the last line for its mark.
    const auto r = Run(kForms[0], BuiltRows(LongLegBraceEstimate(), {1}, 4, 2));
    ASSERT_EQ(r->Pages().PageCount(), 2);
    const Page &p = r->Pages().pages[0];
    const clsOffice c = SampleCompany();
    const QString date = QStringLiteral("令和　　　年　　　月　　　日");
    // The texts are compared exactly, down to the mix of full-width and half-width spaces. The
    // claim's name is spread with two half-width spaces between its characters. The table shows
    // the whole estimate, 144,000 + 14,400 = 158,400, while the boxes above it hold the claim's
    // own 93,200.
    ExpectTexts(p, {
                       {"lblFormNo", {"様式第９号(1)"}},
                       {"lblInsurance", {"労働者災害補償保険"}},
                       {"lblTitle", {"義肢等　　費用請求書"}},
                       {"lblSupply", {"支給"}},
                       {"lblRepair", {"修理"}},
                       {"lblHikae", {""}},
                       {"txtClaimNm", {"神  奈  川  労  働  局"}},
                       {"lblPayingOfficer", {"労働保険特別会計支出官"}},
                       {"lblDono", {"殿"}},
                       {"lblAmountCaption", {"請　求　金　額　"}},
                       {"lblThousand", {"千"}},
                       {"lblYen", {"円"}},
                       {"lblTadashi", {"ただし"}},
                       {"txtCustNm", {"見本　太郎"}},
                       {"lblInstruction1", {"義肢等の製作代の場合は、たとえば「上腕義手（手部能動式常用）」のごとく"}},
                       {"lblInstruction2", {"記入し、義肢等の修理代の場合は、義肢等の種類を記入したうえ、"}},
                       {"lblInstruction3", {"修理の内容を、たとえば「肩革交換」のごとく記入すること。"}},
                       {"lblKind", {"種　　　　別"}},
                       {"lblQty", {"数量(個)"}},
                       {"lblUnit", {"単価(円)"}},
                       {"lblAmount", {"金額(円)"}},
                       {"lblRemarks", {"備　考"}},
                       {"txtEstName", {"長下肢装具（両側支柱）"}},
                       {"lblOne", {"1"}},
                       {"txtTotal", {"144,000"}},
                       {"txtTaxRate", {"10.00"}},
                       {"lblAdjust", {"％調整額"}},
                       {"txtTax", {"14,400"}},
                       {"txtTotalPrice", {"158,400"}},
                       {"lblInspection1", {"検　　収"}},
                       {"lblInspection2", {"証　　明"}},
                       {"lblInspectionText1", {"上記の品は、注文のとおり製作（修理）されたことを"}},
                       {"lblInspectionText2", {"検収し、本人に支給したことを証明します。"}},
                       {"Label29", {date}},
                       {"lblPlace", {"検収場所"}},
                       {"lblOfficeName", {"官 署 名"}},
                       {"lblPlace2", {"検収場所"}},
                       {"lblSeal1", {"印"}},
                       {"lblReceipt1", {"現品受領"}},
                       {"lblReceipt2", {"証　　明"}},
                       {"lblReceiptText", {"上記の品受け取りました。"}},
                       {"Label39", {date}},
                       {"lblApplicantZip", {"(〒　　　　　)"}},
                       {"lblApplicantAddr", {"住　所"}},
                       {"lblApplicant", {"申請者"}},
                       {"lblApplicantName", {"氏　名"}},
                       {"lblSeal2", {"印"}},
                       {"lblClaimText", {"上記のとおり請求します。"}},
                       {"Label46", {date}},
                       {"lblApproval", {"承　認　番　号"}},
                       {"lblApprovalNo", {"No."}},
                       {"lblMaker", {"製作業者"}},
                       {"lblZipOpen", {"(〒"}},
                       {"lblZip", {c.Zip}},
                       {"lblZipClose", {")"}},
                       {"lblOfficeAddr1", {c.Addr1}},
                       {"lblAddrCaption", {"住　所"}},
                       {"lblOfficeAddr2", {c.Addr2}},
                       {"lblOffice", {c.office}},
                       {"lblNameCaption", {"氏　名"}},
                       {"lblUserNm", {c.UserNm}},
                       {"lblSeal3", {"印"}},
                       {"lblNote", {"(注)  請求金額の頭部には、「\\」の文字をつけてください。"}},
                   });
    // Places are given in millimetres from the top of their section, and the footer starts 229.3
    // mm below the first one. Of the form's 279.6 mm that leaves 50.3 mm for the footer, whose
    // note ends at 44.1 + 5.0 = 49.1 mm.
    const int left = Tw(15), top = Tw(8.7), footer = top + Tw(229.3);
    // Three of the seven amount boxes are enough to fix the row: they lie 17.65 mm apart from box
    // to box, (158.8 - 52.9) / 6. 千 ends at 116.0 + 7.4 = 123.4 mm, the right edge of box 3, which
    // holds the thousands; 円 ends in the same way at the right edge of box 6.
    ExpectPlaces(p, left,
                 {
                     MmPlace("lblTitle", top, 43.2, 14.6, 105.8, 9.5, 24, HAlign::Center),
                     MmPlace("lblSupply", top, 77.6, 14.1, 14.1, 5.0, 12, HAlign::Right),
                     MmPlace("lblRepair", top, 77.6, 19.4, 14.1, 5.0, 12, HAlign::Right),
                     MmPlace("lblHikae", top, 141.1, 15.9, 26.5, 9.5, 24),
                     MmPlace("txtClaimNm", top, 19.4, 30.0, 67.6, 5.3, 12, HAlign::Right),
                     MmPlace("lblPayingOfficer", top, 35.3, 36.2, 51.7, 5.3, 12, HAlign::Right),
                     MmPlace("lblDono", top, 88.2, 33.1, 8.0, 6.5, 16),
                     MmPlace("txtEstSum0", top, 52.9, 49.4, 17.6, 12.3, 16, HAlign::Center),
                     MmPlace("txtEstSum3", top, 105.8, 49.4, 17.6, 12.3, 16, HAlign::Center),
                     MmPlace("txtEstSum6", top, 158.8, 49.4, 17.6, 12.3, 16, HAlign::Center),
                     MmPlace("lblThousand", top, 116.0, 50.0, 7.4, 4.5, 9, HAlign::Right),
                     MmPlace("lblYen", top, 169.0, 50.0, 7.4, 4.5, 9, HAlign::Right),
                     MmPlace("txtCustNm", top, 35.3, 65.3, 88.2, 7.0, 18),
                     MmPlace("lblInstruction2", top, 17.6, 82.3, 148.0, 4.6, 11.5),
                     MmPlace("txtEstName", top, 11.6, 102.3, 78.0, 8.8, 9),
                     MmPlace("lblOne", top, 90.0, 102.3, 13.4, 8.8, 9, HAlign::Right),
                     MmPlace("txtTotal", top, 120.8, 102.3, 20.5, 8.8, 10, HAlign::Right),
                     MmPlace("txtTaxRate", top, 90.0, 131.4, 13.2, 5.0, 10, HAlign::Right),
                     MmPlace("lblAdjust", top, 104.6, 131.4, 16.0, 5.0, 9),
                     MmPlace("txtTax", top, 120.8, 131.4, 20.5, 5.0, 10, HAlign::Right),
                     MmPlace("txtTotalPrice", top, 120.8, 138.5, 20.5, 9.7, 10, HAlign::Right),
                     MmPlace("Label29", top, 52.9, 164.0, 70.6, 5.5, 11.5, HAlign::Center),
                     MmPlace("Label39", top, 52.9, 197.6, 70.6, 5.5, 11.5, HAlign::Center),
                     MmPlace("lblClaimText", footer, 17.6, 0.0, 60.0, 5.3, 12),
                     MmPlace("Label46", footer, 45.9, 8.8, 70.6, 5.5, 11.5, HAlign::Center),
                     MmPlace("lblZip", footer, 72.3, 15.0, 27.0, 4.5, 9, HAlign::Center),
                     MmPlace("lblOfficeAddr1", footer, 81.1, 21.2, 90.0, 4.5, 10),
                     MmPlace("lblOfficeAddr2", footer, 81.1, 26.5, 90.0, 4.5, 10),
                     MmPlace("lblOffice", footer, 81.1, 31.8, 79.4, 5.3, 11.5),
                     MmPlace("lblUserNm", footer, 81.1, 37.0, 75.0, 5.3, 11.5),
                     MmPlace("lblNote", footer, 8.8, 44.1, 120.0, 5.0, 9),
                 });
    // The amount row: thick around it, solid after the caption, dotted between two boxes; the
    // item table and the certificates framed thick; the era lines underlined.
    const auto S = BorderStyle::Solid, T = BorderStyle::Thick, D = BorderStyle::Dotted, N = BorderStyle::None;
    using Edges = std::array<BorderStyle, 4>; // top, left, bottom, right
    // Neighbours share an edge and one of them draws it: the caption has the solid line at its
    // right, so the first box has none at its left. The boxes then draw a dotted line at the
    // right, the last one the thick end of the frame.
    EXPECT_EQ(First(p, "lblAmountCaption")->border, (Edges{T, T, T, S}));
    EXPECT_EQ(First(p, "txtEstSum0")->border, (Edges{T, N, T, D}));
    EXPECT_EQ(First(p, "txtEstSum6")->border, (Edges{T, N, T, T}));
    EXPECT_EQ(First(p, "lblItemTable")->border, (Edges{T, T, T, T}));
    // The table ends at 10.6 + 158.7 = 169.3 mm, where the rules across it end too, and at 95.3 +
    // 52.9 = 148.2 mm, where the certificates' column rule begins. That thick lower edge is why
    // the certificates below have no top edge.
    EXPECT_EQ(First(p, "lblItemTable")->rect, QRect(left + Tw(10.6), top + Tw(95.3), Tw(158.7), Tw(52.9)));
    EXPECT_EQ(First(p, "lblCertificates")->border, (Edges{N, T, T, T}));
    for (const char *line : {"Label29", "Label39", "Label46", "lblAddrCaption", "lblNameCaption"})
        EXPECT_EQ(First(p, line)->border, (Edges{N, N, S, N})) << line;
    // Takes the top of the section first, then both ends of the line in millimetres within that
    // section.
    auto rule = [&](const char *name, int at, double x1, double y1, double x2, double y2) {
        ExpectRule(p, name, left, at, x1, y1, x2, y2);
    };
    rule("linTitle", top, 49.4, 24.7, 141.1, 24.7);
    rule("linClaimNm", top, 35.3, 41.5, 88.2, 41.5);
    rule("linCustNm", top, 15.9, 72.3, 158.8, 72.3);
    // The double rule above the total, 0.9 mm apart. The unit price column stops at the upper
    // line, 137.6 mm, while the remarks column runs on through the total row to 148.2 mm.
    rule("linDouble1", top, 10.6, 137.6, 169.3, 137.6);
    rule("linDouble2", top, 10.6, 138.5, 169.3, 138.5);
    rule("linColUnit", top, 104.1, 95.3, 104.1, 137.6);
    rule("linColRemarks", top, 142.0, 95.3, 142.0, 148.2);
    rule("linCaptionColumn", top, 45.9, 148.2, 45.9, 225.8);
    rule("linCertificates", top, 10.6, 187.0, 169.3, 187.0);
    rule("linApproval", footer, 10.6, 21.2, 42.4, 21.2);
    // The 控 copy.
    EXPECT_EQ(r->Pages().pages[1].TextsOf("lblHikae"), QStringList{kHikae});
}

// 様式第８号(1) of the same claim: every text, and the controls that carry meaning where the
// form has them (15 mm at the left, 13.5 mm at the top).
TEST_F(WorkClaimFormsTest, ClaimFormWithPowerOfAttorneyTextsAndPlaces)
{
    // Only claim 1 is chosen, as for the other form, but this one also prints the own share of
    // 12,000 from the third claim.
    const auto r = Run(kForms[1], BuiltRows(LongLegBraceEstimate(), {1}, 4, 2));
    ASSERT_EQ(r->Pages().PageCount(), 2);
    const Page &p = r->Pages().pages[0];
    const QString office = SampleCompany().office;
    const QString date = QStringLiteral("令和　　　年　　　月　　　日");
    // Several controls have the same name as on 様式第９号(1) but another text, such as lblTitle,
    // lblQty and lblUnit, so the two lists can't be merged. The company's name is expected twice,
    // as supplier and as agent.
    ExpectTexts(
        p, {
               {"lblFormNo", {"様式第８号(1)"}},
               {"lblInsurance", {"労働者災害補償保険"}},
               {"lblTitle", {"義肢等 　費用請求書"}},
               {"lblPurchase", {"購入"}},
               {"lblRepair", {"修理"}},
               {"lblHikae", {""}},
               {"lblBureau", {"労働局長"}},
               {"lblDono", {"殿"}},
               {"lblAmountCaption", {"請　求　金　額　"}},
               {"lblThousand", {"千"}},
               {"lblYen", {"円"}},
               {"lblOwnShare1", {"なお、義肢等補装具を購入・修理するにあたり、上記請求金額の他、"}},
               {"txtAskPrice4", {"12,000"}},
               {"lblOwnShare2", {"円を自己負担した。"}},
               {"lblKind", {"種　　　  　別"}},
               {"lblQty", {"個数"}},
               {"lblUnit", {"単　価"}},
               {"lblAmount", {"金　額"}},
               {"lblRemarks", {"備　考"}},
               {"txtEstName", {"長下肢装具（両側支柱）"}},
               {"txtTotal", {"144,000"}},
               {"lblUnitYen", {"円"}},
               {"lblTotalYen", {"円"}},
               {"txtTaxRate", {"10.00"}},
               {"lblAdjust", {"％調整額"}},
               {"txtTax", {"14,400"}},
               {"lblSum", {"計"}},
               {"lblSumYen", {"円"}},
               {"txtTotalPrice", {"158,400"}},
               {"lblSupplier1", {"義肢等補装具の製作・"}},
               {"lblSupplier2", {"修理を行った業者"}},
               {"lblOffice2", {office}},
               {"lblReceived1", {"義肢等補装具の"}},
               {"lblReceived2", {"　受領年月日"}},
               {"Label105", {date}},
               {"lblBankCaption", {"振込を希望する金融機関の名称"}},
               {"lblNote1Mark", {"注(1)"}},
               {"lblBank", {"銀行"}},
               {"lblShinkin", {"金庫"}},
               {"lblUnion", {"組合"}},
               {"lblBranch", {"店"}},
               {"lblBranchOffice", {"所"}},
               {"lblAcntNoCaption", {"口座番号"}},
               {"lblDepositType", {"預金の種類"}},
               {"lblOrdinary", {"普通"}},
               {"lblOr", {"・"}},
               {"lblCurrent", {"当座"}},
               {"lblHolderCaption", {"口座名義人"}},
               {"lblAttorney", {"委任状"}},
               {"lblNote2Mark", {"注(2)"}},
               {"lblAttorney1", {"私は、義肢等補装具製作業者"}},
               {"lblOffice3", {office}},
               {"lblAttorney2", {"を代理人と定め、本請求書により請求する費用について労働者災害"}},
               {"lblAttorney3", {"補償保険から支給される金額の受領に関する一切の権限を委任します。"}},
               {"Label39", {date}},
               {"lblPrincipalAddr", {"委任者の住所"}},
               {"lblPrincipal", {"(申請者)"}},
               {"lblPrincipalName", {"氏名"}},
               {"lblSeal1", {"印"}},
               {"lblSignature1", {"(記名押印又は署名)"}},
               {"lblClaimText", {"上 記 の と お り 請 求 し ま す 。"}},
               {"Label46", {date}},
               {"lblApproval", {"承　認　番　号"}},
               {"lblApprovalNo", {"No."}},
               {"lblClaimant", {"請求者"}},
               {"lblClaimant2", {"(申請者)"}},
               {"lblZipOpen", {"("}},
               {"lblZipClose", {")"}},
               {"lblAddrCaption", {"住　所"}},
               {"lblNameCaption", {"氏　名"}},
               {"lblSeal2", {"印"}},
               {"lblSignature2", {"(記名押印又は署名)"}},
               {"lblNotes", {"（注　意）"}},
               {"lblNote1", {"(1) 申請者が請求金額の受領を委任したときは、「振込を希望する金融機関の名称」欄は、"}},
               {"lblNote1b", {"    委任を受けた義肢等補装具製作業者が記入してください。"}},
               {"lblNote2", {"(2) 「委任状」欄は、請求金額の受領を委任する場合にのみ記入してください。"}},
               {"lblNote3", {"(3) 選択する事項は、該当するものを○で囲んでください。"}},
               {"lblNote4", {"(4) 請求金額の頭部には、「\\」の文字をつけてください。"}},
           });
    // The footer begins at 200.0 mm and the last note ends 65.4 + 4.5 = 69.9 mm below that, which
    // is exactly the form's height of 269.9 mm. A note moved further down would make the form
    // taller and change the margin limits tested above.
    const int left = Tw(15), top = Tw(13.5), footer = top + Tw(200.0);
    // The patient's address fills one line from four controls side by side: the postcode ends at
    // 56.1 + 22.0 = 78.1 mm and the prefecture starts at 78.6, the city at 93.7, the street at
    // 116.7. A wider control would run into its neighbour. The second address line stands below,
    // and the claimant's block repeats the pattern with widths of its own.
    ExpectPlaces(p, left,
                 {
                     MmPlace("lblTitle", top, 41.5, 17.0, 105.8, 7.5, 20.5, HAlign::Center),
                     MmPlace("lblPurchase", top, 77.6, 15.1, 14.1, 4.7, 12, HAlign::Right, true),
                     MmPlace("lblRepair", top, 77.6, 19.8, 14.1, 4.7, 12, HAlign::Right),
                     MmPlace("lblHikae", top, 135.2, 15.3, 30.0, 9.0, 24, HAlign::Left, true),
                     MmPlace("lblBureau", top, 55.8, 30.0, 14.5, 4.0, 10),
                     MmPlace("lblDono", top, 70.6, 28.0, 6.5, 6.0, 16),
                     MmPlace("txtEstSum0", top, 52.9, 36.4, 17.6, 10.6, 16, HAlign::Center),
                     MmPlace("txtEstSum3", top, 105.8, 36.4, 17.6, 10.6, 16, HAlign::Center),
                     MmPlace("txtEstSum6", top, 158.8, 36.4, 17.6, 10.6, 16, HAlign::Center),
                     MmPlace("txtAskPrice4", top, 23.8, 56.5, 41.5, 5.0, 10, HAlign::Right),
                     MmPlace("txtEstName", top, 11.6, 72.0, 72.3, 7.4, 9),
                     MmPlace("txtTotal", top, 120.6, 74.6, 20.6, 4.6, 10, HAlign::Right),
                     MmPlace("txtTaxRate", top, 84.4, 101.2, 15.5, 5.0, 10, HAlign::Right),
                     MmPlace("txtTax", top, 120.6, 101.2, 20.6, 5.0, 10, HAlign::Right),
                     MmPlace("lblSum", top, 58.5, 109.5, 6.0, 5.0, 11.5),
                     MmPlace("txtTotalPrice", top, 120.6, 110.6, 20.6, 4.6, 10, HAlign::Right),
                     MmPlace("lblOffice2", top, 42.0, 120.5, 50.7, 4.5, 10),
                     MmPlace("Label105", top, 125.7, 120.5, 43.4, 4.5, 10),
                     MmPlace("lblOffice3", top, 87.0, 162.9, 60.1, 4.3, 10),
                     MmPlace("Label39", top, 30.2, 178.0, 55.0, 4.3, 10),
                     MmPlace("txtZip", top, 56.1, 182.3, 22.0, 4.3, 10),
                     MmPlace("txtPref", top, 78.6, 182.3, 15.0, 4.3, 10),
                     MmPlace("txtCity", top, 93.7, 182.3, 22.8, 4.3, 10),
                     MmPlace("txtAddr1", top, 116.7, 182.3, 52.4, 4.3, 10),
                     MmPlace("txtAddr2", top, 56.1, 186.3, 113.0, 4.3, 10),
                     MmPlace("txtCustNm", top, 56.1, 191.2, 68.0, 4.3, 10),
                     MmPlace("lblClaimText", footer, 22.2, 0.8, 80.0, 5.0, 12),
                     MmPlace("Label46", footer, 49.7, 6.9, 55.0, 4.5, 10),
                     MmPlace("txtClaimantZip", footer, 77.5, 12.7, 24.5, 4.3, 10),
                     MmPlace("txtClaimantPref", footer, 79.1, 17.5, 20.0, 4.3, 10),
                     MmPlace("txtClaimantCity", footer, 99.2, 17.5, 24.8, 4.3, 10),
                     MmPlace("txtClaimantAddr1", footer, 124.1, 17.5, 47.0, 4.3, 10),
                     MmPlace("txtClaimantAddr2", footer, 64.6, 24.8, 106.5, 4.3, 10),
                     MmPlace("txtClaimantNm", footer, 79.1, 37.6, 70.0, 4.3, 10),
                     MmPlace("lblNote1", footer, 16.2, 47.4, 153.4, 4.5, 10),
                     MmPlace("lblNote4", footer, 16.2, 65.4, 153.4, 4.5, 10),
                 });
    // The caption 委任状 runs downwards because its column is narrow, from the frame at 10.6 mm to
    // the rule at 24.9 mm.
    EXPECT_TRUE(First(p, "lblAttorney")->vertical);
    auto rule = [&](const char *name, int at, double x1, double y1, double x2, double y2) {
        ExpectRule(p, name, left, at, x1, y1, x2, y2);
    };
    rule("linTitle", top, 49.4, 24.7, 141.1, 24.7);
    rule("linBureau", top, 18.5, 34.0, 70.8, 34.0);
    rule("linRow5", top, 10.6, 107.6, 169.6, 107.6);
    rule("linColQty", top, 84.4, 64.3, 84.4, 107.6);
    rule("linColAmount", top, 120.6, 64.3, 120.6, 115.6);
    rule("linBankRow", top, 37.0, 152.8, 169.6, 152.8);
    rule("linAttorneyCaption", top, 24.9, 162.2, 24.9, 199.5);
    // The line under the agent's name, as long as its label: 87.0 + 60.1 = 147.1 mm.
    rule("linOffice3", top, 87.0, 167.3, 147.1, 167.3);
    rule("linApproval", footer, 10.3, 17.4, 42.1, 17.4);
    // The four frames share their left edge and width and end at 10.6 + 159.0 = 169.6 mm, like the
    // rules across them. The heights tie in with the rules as well: the item table ends at 64.3 +
    // 51.3 = 115.6 mm with its amount column, the power of attorney at 162.2 + 37.3 = 199.5 mm,
    // just above the footer.
    for (const auto &[frame, y, h] :
         {std::tuple{"lblItemTable", 64.3, 51.3}, std::tuple{"lblSupplierRow", 118.0, 9.5},
          std::tuple{"lblBankBlock", 129.9, 29.6}, std::tuple{"lblAttorneyBlock", 162.2, 37.3}})
        EXPECT_EQ(First(p, frame)->rect, QRect(left + Tw(10.6), top + Tw(y), Tw(159.0), Tw(h))) << frame;
    EXPECT_EQ(r->Pages().pages[1].TextsOf("lblHikae"), QStringList{kHikae});
}

} // namespace

namespace {

// The two 労災 claims of the 長下肢装具 estimate with their copies (the artifacts), the preview
// titled 請求書 whose print tool prints without a dialog, and each form on paper.
TEST_F(WorkClaimFormsTest, PreviewPdfAndPaper)
{
    const SampleEstimate s = LongLegBraceEstimate();
    for (const Form &form : kForms) {
        SCOPED_TRACE(form.name);
        // This form is recorded for the checks and the PDF; the preview below gets a new form and
        // a record set of its own.
        const auto r = Run(form, BuiltRows(s, {1, 2}, 4, 2));
        ASSERT_EQ(r->Pages().PageCount(), 4);
        for (const Page &p : r->Pages().pages)
            EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(9));
        EXPECT_TRUE(r->SavePdf(ArtifactPath(QStringLiteral("%1.pdf").arg(form.name))));
        EXPECT_EQ(r->Caption, "請求書");
        EXPECT_EQ(r->WindowState, 2);

        // The counter runs on from one form to the next, so the test looks at the difference: 2
        // claims in 2 copies add 4 for each form.
        const int before = printed;
        auto preview = form.make();
        preview->SetRecordset(BuiltRows(s, {1, 2}, 4, 2));
        PreviewAndPressPrint(*preview, "請求書");
        EXPECT_EQ(printed - before, 4);
    }
    // Has to follow the loop: the preview's print tool is pressed there, and its sheets are
    // counted through the hook instead of going to a printer.
    Report::SetPrintHook(nullptr); // the real queue
    // The report class is a template argument here, so the two forms are written out and not taken
    // from kForms. Each is looked for by a text of its own, the paying officer here and the
    // bureau's head with the own share of 12,000 below.
    ExpectPrintsOnPaper<repCsEstWorkAskA4>(BuiltRows(s, {1, 2}, 4, 2),
                                           {"労働保険特別会計支出官", "長下肢装具（両側支柱）"});
    ExpectPrintsOnPaper<repCsEstWorkAsk2A4>(BuiltRows(s, {1, 2}, 4, 2),
                                            {"労働局長", "長下肢装具（両側支柱）", "12,000"});
}

} // namespace
