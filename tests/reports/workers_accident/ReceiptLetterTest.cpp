// The workers' accident letter of acceptance (請書): its one row from the report data builder
// (the claim by position, the joined name, the amounts, the failures), and the letter itself:
// one page whatever the rows per page, the workshop's address on two lines, the amounts in their
// formats, every text at its place, the runs that print nothing, the preview and the paper.
#include "reports/workers_accident/WorkForms.h"

#include "platform/report/ReportRenderer.h"
#include "platform/runtime/AppError.h"
#include "reports/workers_accident/repCsEstReceipt.h"
#include "support/app/RealPrint.h"
#include "support/app/StoreChecks.h"

#include <functional>
#include <memory>

namespace {

// The default page set-up: the 10400-twip letter centred on A4, 618 twips at the top.
const int kLetterLeft = 753, kLetterTop = 618;

Recordset ReceiptRows(const SampleEstimate &s, const QList<int32_t> &askNo = {1})
{
    Recordset rs;
    clsReportManager().GetCsEstReceiptData(1, askNo, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
    return rs;
}

// The sample estimate at 合計 500,000 and 見積総合計 550,000, its three claims numbered 5, 7, 9.
SampleEstimate Sample()
{
    SampleEstimate s = MakeSampleEstimate();
    s.Est.Total = "500000";
    s.Est.EstSum = "550000";
    const char *numbers[] = {"5", "7", "9"};
    for (qsizetype i = 0; i < s.Asks.size(); ++i)
        s.Asks[i].AskNo = numbers[i];
    return s;
}

// A 骨格構造 大腿義足 for 1,210,000 yen billed to 労災.
SampleEstimate ThighProsthesis()
{
    SampleEstimate s = MakeSampleEstimate({.Discount1 = "100"});
    s.Est.EstNm = "骨格構造 大腿義足（吸着式ソケット・固定膝）";
    s.Items = {SampleItem("1", "骨格構造義足", "大腿義足", "大腿義足", "吸着式", "0")};
    s.Est.Total = "1100000";
    s.Est.Tax = "10";
    s.Est.EstSum = "1210000";
    s.Asks = {SampleClaim("1", "14", "神奈川労働局", "1210000", "2026/03/10")};
    return s;
}

const QStringList kColumns{"AskNo", "EstName", "CustNm", "Total", "TaxRate", "Tax", "EstSum"};

class ReceiptRowsTest : public EstimateFixture {};

// One row, positioned on it: the claim at the position of the first entry (its own 請求No, the
// later entries unread), the names and the amounts, Tax as 見積総合計 − 合計.
TEST_F(ReceiptRowsTest, OneRowForTheClaimAtThePositionGiven)
{
    const SampleEstimate s = Sample();
    const Recordset rs = ReceiptRows(s, {2, 3, 1});
    const int types[] = {adInteger, adVarWChar, adVarWChar, adCurrency, adDouble, adCurrency, adCurrency};
    ASSERT_EQ(rs.FieldCount(), 7);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(rs.FieldAt(c).Name, kColumns[c]);
        EXPECT_EQ(rs.FieldAt(c).Type, types[c]) << c;
    }
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(RecordsetRows(rs, kColumns),
              (QList<QStringList>{{"7", "大腿義足・長下肢装具", "見本　太郎", "500000", "10", "50000", "550000"}}));
    EXPECT_EQ(RecordsetRows(ReceiptRows(s, {3}), {"AskNo"}), QList<QStringList>{{"9"}});
}

// 名前1 and 名前2 right-trimmed, one full-width space between them only when both are there; texts
// as long as their stored columns fit.
TEST_F(ReceiptRowsTest, CustomerNameAndTextsAtTheirStoredWidth)
{
    const struct {
        const char *name1, *name2, *joined;
    } cases[] = {
        {"見本  ", "太郎 ", "見本　太郎"},
        {"見本  ", "", "見本"},
        {"見本", "   ", "見本"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.joined);
        SampleEstimate s = Sample();
        s.Cust.CustNm1 = c.name1;
        s.Cust.CustNm2 = c.name2;
        EXPECT_EQ(RecordsetRows(ReceiptRows(s), {"CustNm"}), QList<QStringList>{{c.joined}});
    }
    auto wide = [&](const QString &table, const QString &column) { return FullWidthText(Conn(), table, column); };
    SampleEstimate s = Sample();
    s.Est.EstNm = wide("顧客見積情報", "見積名称");
    s.Cust.CustNm1 = wide("顧客情報", "名前1");
    s.Cust.CustNm2 = wide("顧客情報", "名前2");
    EXPECT_EQ(RecordsetRows(ReceiptRows(s), {"EstName", "CustNm"}),
              (QList<QStringList>{{s.Est.EstNm, s.Cust.CustNm1 + "　" + s.Cust.CustNm2}}));
}

// Every failure leaves as the program's error from "GetCsEstA4Data" with its own description;
// the record set keeps what was built.
TEST_F(ReceiptRowsTest, FailuresFromGetCsEstA4Data)
{
    const QString mismatch = AppError::PlatformDescription(ERR_TYPE_MISMATCH);
    const QString range = AppError::PlatformDescription(ERR_OUT_OF_RANGE);
    const struct {
        const char *what;
        std::function<void(SampleEstimate &)> change;
        QList<int32_t> askNo;
        QString description;
        int rowsKept;
    } cases[] = {
        {"no chosen claim", nullptr, {}, range, 0},
        {"a position of 0", nullptr, {0, 1}, range, 0},
        {"a position past the claims", nullptr, {4}, range, 0},
        {"合計 no number", [](SampleEstimate &s) { s.Est.Total = "abc"; }, {1}, mismatch, 1},
        {"合計加算 no number", [](SampleEstimate &s) { s.Est.Tax = "x"; }, {1}, mismatch, 1},
        {"見積総合計 empty", [](SampleEstimate &s) { s.Est.EstSum = ""; }, {1}, mismatch, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SampleEstimate s = Sample();
        if (c.change)
            c.change(s);
        Recordset rs;
        const AppError err = RaisedError([&] {
            clsReportManager().GetCsEstReceiptData(1, c.askNo, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
        });
        EXPECT_EQ(err.Number(), ERR_APP);
        EXPECT_EQ(err.Source(), "GetCsEstA4Data");
        EXPECT_EQ(err.Description(), c.description);
        EXPECT_EQ(rs.FieldCount(), 7);
        EXPECT_EQ(rs.RecordCount(), c.rowsKept);
    }
}

class ReceiptLetterTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        SetSetting(13, "20");
    }
    // The letter run on the rows, ended without an error of its own.
    static std::unique_ptr<Recorded<repCsEstReceipt>> Letter(const Recordset &rows)
    {
        auto r = std::make_unique<Recorded<repCsEstReceipt>>();
        r->SetRecordset(rows);
        EXPECT_TRUE(r->Run());
        EXPECT_FALSE(r->EndedByReportedError());
        return r;
    }
    static Page Sheet(const SampleEstimate &s)
    {
        const auto r = Letter(ReceiptRows(s));
        EXPECT_EQ(r->Pages().PageCount(), 1);
        return r->Pages().pages.at(0);
    }
};

// The record fills the six fields once; the further fetches are blank rows up to the rows per
// page, in the 0-high Detail: one page at 1 row and at 20 rows a page. No group key is set.
TEST_F(ReceiptLetterTest, OnePageWhateverTheRowsPerPage)
{
    for (const auto &[setting, rows] :
         {std::pair{"1", QStringList{"r"}}, std::pair{"20", QStringList{"r"} + QStringList(19, "b")}}) {
        SCOPED_TRACE(setting);
        SetSetting(13, setting);
        const auto r = Letter(ReceiptRows(Sample()));
        EXPECT_EQ(r->rows, rows);
        EXPECT_EQ(r->FieldNames(), QStringList({"GrpKey", "CustNm", "EstName", "TaxRate", "Total", "Tax", "EstSum"}));
        EXPECT_TRUE(r->Fields("GrpKey").IsNull());
        ASSERT_EQ(r->Pages().PageCount(), 1);
        const Page &p = r->Pages().pages[0];
        for (const char *once : {"lblTitle", "txtEstName", "txtCustNm", "txtTotalPrice", "lblCond9"})
            EXPECT_EQ(p.ItemsOf(once).size(), 1u) << once;
        ExpectTexts(p, {{"txtCustNm", {"見本　太郎"}},
                        {"txtTotal", {"500,000"}},
                        {"txtTax", {"50,000"}},
                        {"txtTotalPrice", {"550,000"}}});
    }
}

// The rate with two decimals, amounts with thousands separators, a tax of 0 as a single 0.
TEST_F(ReceiptLetterTest, AmountCellsInTheirFormats)
{
    const struct {
        const char *rate, *total, *sum, *rateCell, *totalCell, *taxCell, *sumCell;
    } cases[] = {
        {"10", "1234", "1357", "10.00", "1,234", "123", "1,357"},
        {"0", "480000", "480000", "0.00", "480,000", "0", "480,000"},
        {"8", "999", "1078", "8.00", "999", "79", "1,078"},
        {"10", "1100000", "1210000", "10.00", "1,100,000", "110,000", "1,210,000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        SampleEstimate s = Sample();
        s.Est.Tax = c.rate;
        s.Est.Total = c.total;
        s.Est.EstSum = c.sum;
        ExpectTexts(Sheet(s), {{"txtTaxRate", {c.rateCell}},
                               {"txtTotal", {c.totalCell}},
                               {"txtTax", {c.taxCell}},
                               {"txtTotalPrice", {c.sumCell}},
                               {"lblQty", {"1"}},
                               {"lblAdjust", {"％調整額"}}});
    }
}

// 住所１, a line feed and 住所２ in the one address label: the line feed stays without 住所２ and
// stands alone without a company row, whose name and representative print empty.
TEST_F(ReceiptLetterTest, WorkshopAddressOnTwoLines)
{
    ForEachCompanyAddress(*Conn(), [&](const CompanyAddress &c) {
        const Page p = Sheet(Sample());
        const QString addr1 = c.stored ? SampleCompany().Addr1 : QString();
        ExpectTexts(
            p, {{"lblOfficeAddr1", {addr1 + "\n" + c.addr2}}, {"lblOffice", {c.office}}, {"lblUserNm", {c.userNm}}});
        const PageItem *address = First(p, "lblOfficeAddr1");
        ASSERT_TRUE(address);
        // Both lines in the box, the second at its foot, above the rule under the address.
        EXPECT_EQ(address->rect, QRect(kLetterLeft + Tw(104.0), kLetterTop + Tw(15.9), Tw(69.6), Tw(19.1)));
        EXPECT_EQ(address->valign, VAlign::Bottom);
    });
}

// Every fixed text of the letter at its place: the stamp box, the title, the blank date, "殿",
// the supplier captions and their double-weight rules, the item table, the sentence, "記" and the
// nine conditions with their figures.
TEST_F(ReceiptLetterTest, TextsAndRulesAtTheirPlaces)
{
    StoreSampleCompany();
    const auto r = Letter(ReceiptRows(Sample()));
    EXPECT_EQ(r->Caption, "労災請書");
    EXPECT_EQ(r->DocumentName, "労災請書");
    ASSERT_EQ(r->Pages().PageCount(), 1);
    const Page &p = r->Pages().pages[0];
    EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(9));

    ExpectTexts(p, {
                       {"lblStamp", {"収入印紙"}},
                       {"lblTitle", {"　請　　　　書　　"}},
                       {"lblDate", {"　　　年　　　月　　　日"}},
                       {"lbldono", {"殿"}},
                       {"lblAddrCap", {"住　　所"}},
                       {"lblNameCap", {"氏　　名"}},
                       {"lblSeal", {"　印"}},
                       {"lblHead1", {"品　　　名　　又　は　　名　　　称"}},
                       {"lblHead2", {"数　量(個)"}},
                       {"lblHead3", {"単　価(円)"}},
                       {"lblHead4", {"金　　額(円)"}},
                       {"txtEstName", {"大腿義足・長下肢装具"}},
                       {"lblQty", {"1"}},
                       {"lblSamaBun", {"様分"}},
                       {"lblTotal", {"合　　　 　　　　　　　　　　計"}},
                       {"lblKi", {QString(16, QChar(u'　')) + "記"}},
                       {"lblCond1", {"1.  物品等の納入場所"}},
                       {"lblCond2", {"2.　物品等の納入期日"}},
                       {"lblDelvDate", {"　　年　　　　月　　　　　日"}},
                   });
    EXPECT_TRUE(p.TextsOf("lblAccept2").value(0).endsWith("の請書を差し出します。"));
    // The conditions' numbers at the left edge of the table, one line every 5 to 6.5 mm from
    // 120.9 mm down to 273 mm, with the figures they quote.
    QString all;
    int lastTop = 0;
    for (const PageItem &it : p.items)
        if (it.kind == PageItem::Text && it.name.startsWith("lblCond")) {
            all += it.text;
            EXPECT_EQ(it.rect.left(), kLetterLeft + Tw(6.1)) << it.name.toStdString();
            EXPECT_EQ(it.size, 11.5);
            if (lastTop) {
                EXPECT_TRUE(it.rect.top() - lastTop >= Tw(5.0) && it.rect.top() - lastTop <= Tw(6.5))
                    << it.name.toStdString();
            }
            lastTop = it.rect.top();
        }
    EXPECT_EQ(First(p, "lblCond1")->rect.top(), kLetterTop + Tw(120.9));
    EXPECT_LE(lastTop + Tw(5.0), kLetterTop + Tw(273.0));
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(p.TextsOf(QStringLiteral("lblCond%1").arg(n)).value(0).startsWith(QStringLiteral("%1.").arg(n)))
            << n;
    for (const char *figure :
         {"100 分の10", "1,000分の1", "納入届出後10日以内", "30日以内", "契約担当官等", "検収担当官", "遅滞料"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(figure))) << figure;
    EXPECT_TRUE(p.TextsOf("lblCond4_5").value(0).startsWith("　(1)"));

    ExpectPlaces(p, kLetterLeft,
                 {
                     MmPlace("lblTitle", kLetterTop, 51.9, 1.1, 71.2, 10.0, 24, HAlign::Center),
                     MmPlace("lblDate", kLetterTop, 123.8, 10.6, 56.0, 5.0, 10),
                     MmPlace("lbldono", kLetterTop, 91.5, 15.3, 8.5, 7.0, 17.5, HAlign::Center, true),
                     MmPlace("lblAddrCap", kLetterTop, 84.4, 30.7, 18.0, 5.0, 11.5),
                     MmPlace("lblOffice", kLetterTop, 103.7, 38.9, 70.0, 5.0, 10),
                     MmPlace("lblNameCap", kLetterTop, 84.7, 43.7, 18.0, 5.0, 11.5),
                     MmPlace("lblUserNm", kLetterTop, 103.7, 44.2, 54.6, 5.0, 10),
                     MmPlace("lblSeal", kLetterTop, 158.8, 44.2, 12.0, 5.0, 10),
                     MmPlace("txtEstName", kLetterTop, 7.6, 60.1, 76.4, 9.2, 9),
                     MmPlace("lblQty", kLetterTop, 86.5, 60.1, 22.3, 9.2, 9, HAlign::Right),
                     MmPlace("txtTotal", kLetterTop, 134.1, 60.1, 38.0, 9.2, 10, HAlign::Right),
                     MmPlace("txtCustNm", kLetterTop, 7.6, 69.3, 38.9, 9.5, 10, HAlign::Right),
                     MmPlace("txtTaxRate", kLetterTop, 86.5, 78.8, 22.3, 9.3, 10, HAlign::Right),
                     MmPlace("txtTax", kLetterTop, 134.1, 78.8, 38.0, 9.3, 10, HAlign::Right),
                     MmPlace("lblTotal", kLetterTop, 35.0, 88.1, 80.0, 9.8, 10, HAlign::Center),
                     MmPlace("txtTotalPrice", kLetterTop, 134.1, 88.1, 38.0, 9.8, 10, HAlign::Right),
                     MmPlace("lblAccept1", kLetterTop, 6.1, 103.2, 177.3, 5.0, 11.5),
                     MmPlace("lblAccept2", kLetterTop, 6.1, 108.5, 177.3, 5.0, 11.5),
                     MmPlace("lblKi", kLetterTop, 24.8, 114.3, 70.0, 5.0, 11.5),
                 },
                 "IPAPGothic");
    // The delivery date's blanks beside condition 2.
    EXPECT_EQ(First(p, "lblDelvDate")->rect.topLeft(),
              QPoint(kLetterLeft + Tw(85.5), First(p, "lblCond2")->rect.top()));
    // The customer's name ends at 46.5 mm, "様分" follows.
    EXPECT_EQ(First(p, "txtCustNm")->rect.right() + 1, kLetterLeft + Tw(46.5));
    EXPECT_EQ(First(p, "lblSamaBun")->rect.left(), kLetterLeft + Tw(46.5));
    // No unit price: nothing prints in the third column of the item row.
    for (const PageItem &it : p.items) {
        if (it.kind == PageItem::Text && !it.text.isEmpty() && it.rect.top() == kLetterTop + Tw(60.1)) {
            EXPECT_FALSE(it.rect.left() >= kLetterLeft + Tw(110.3) && it.rect.right() <= kLetterLeft + Tw(133.1))
                << it.name.toStdString();
        }
    }

    // "収入印紙" one character a line in the grey dotted stamp box.
    const PageItem *stamp = First(p, "shpStamp");
    const PageItem *stampText = First(p, "lblStamp");
    ASSERT_TRUE(stamp && stampText);
    EXPECT_EQ(stamp->rect, QRect(kLetterLeft + Tw(1.0), kLetterTop + Tw(0.5), Tw(22.0), Tw(27.0)));
    EXPECT_EQ(stamp->border, (std::array<BorderStyle, 4>{BorderStyle::Dotted, BorderStyle::Dotted, BorderStyle::Dotted,
                                                         BorderStyle::Dotted}));
    EXPECT_EQ(stamp->borderColor, QColor("#808080"));
    EXPECT_TRUE(stampText->vertical);
    EXPECT_EQ(stampText->size, 11.5);
    EXPECT_TRUE(stamp->rect.contains(stampText->rect));
    // The item table: its thick frame, the column and row rules; twice their weight under the
    // address and the representative.
    EXPECT_EQ(First(p, "shpTable")->rect, QRect(kLetterLeft + Tw(6.1), kLetterTop + Tw(52.9), Tw(167.5), Tw(45.0)));
    EXPECT_EQ(First(p, "shpTable")->border, (std::array<BorderStyle, 4>{BorderStyle::Thick, BorderStyle::Thick,
                                                                        BorderStyle::Thick, BorderStyle::Thick}));
    auto rule = [&](const char *name, double x1, double y1, double x2, double y2, int weight) {
        ExpectRule(p, name, kLetterLeft, kLetterTop, x1, y1, x2, y2);
        EXPECT_EQ(First(p, name)->lineWeight, weight) << name;
    };
    rule("linOfficeAddr", 85.2, 36.5, 173.8, 36.5, 2);
    rule("linUserNm", 84.9, 49.5, 174.4, 49.5, 2);
    rule("linRow1", 6.1, 60.1, 173.6, 60.1, 1);
    rule("linRow4", 6.1, 88.1, 173.6, 88.1, 1);
    rule("linCol1", 85.5, 52.9, 85.5, 88.1, 1);
    rule("linCol2", 110.3, 52.9, 110.3, 88.1, 1);
    rule("linCol3", 133.1, 52.9, 133.1, 97.9, 1);
    // Nothing leaves the sheet's printable width or the section.
    for (const PageItem &it : p.items) {
        const QRect box = it.kind == PageItem::Line ? QRect(it.line.p1(), it.line.p2()).normalized() : it.rect;
        EXPECT_TRUE(box.left() >= kLetterLeft && box.right() <= kLetterLeft + 10400 && box.top() >= kLetterTop &&
                    box.bottom() <= kLetterTop + 15600)
            << it.name.toStdString();
    }
}

// What prints nothing: rows per page 0, and margins that leave less than the letter's 275.2 mm.
TEST_F(ReceiptLetterTest, RunsThatPrintNothing)
{
    const struct {
        const char *name, *rows, *ini, *message;
    } cases[] = {
        {"rows per page 0", "0", "", "0 で除算しました。"},
        {"margins of 11 mm", "20", "PageTopMargin=11mm\nPageBottomMargin=11mm\n",
         "帳票（275.2 mm）が用紙の上下の余白の内側（275.0 mm）に収まりません。ページ設定の余白を確かめてください。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetSetting(13, c.rows);
        WriteIni(IniText() + "\n[repCsEstReceipt]\n" + c.ini);
        Msgs().ExpectMsg(901, c.message);
        repCsEstReceipt letter;
        letter.SetRecordset(ReceiptRows(Sample()));
        EXPECT_FALSE(letter.PrintReport(false));
        EXPECT_EQ(printed, 0);
        Msgs().Verify();
    }
    // 10.9 mm each leaves the 275.2 mm: the letter prints.
    SetSetting(13, "20");
    WriteIni(IniText() + "\n[repCsEstReceipt]\nPageTopMargin=10.9mm\nPageBottomMargin=10.9mm\n");
    repCsEstReceipt letter;
    letter.SetRecordset(ReceiptRows(Sample()));
    EXPECT_TRUE(letter.PrintReport(false));
    EXPECT_EQ(printed, 1);
}

// The letter of a 骨格構造 大腿義足 for 1,210,000 yen (the artifact), its preview titled 労災請書
// whose print tool prints without a dialog, and the letter on paper with its fonts embedded.
TEST_F(ReceiptLetterTest, PreviewPdfAndPaper)
{
    StoreSampleCompany();
    const SampleEstimate s = ThighProsthesis();
    {
        const auto r = Letter(ReceiptRows(s));
        ASSERT_EQ(r->Pages().PageCount(), 1);
        ExpectTexts(r->Pages().pages[0], {{"txtEstName", {"骨格構造 大腿義足（吸着式ソケット・固定膝）"}},
                                          {"txtTotal", {"1,100,000"}},
                                          {"txtTaxRate", {"10.00"}},
                                          {"txtTax", {"110,000"}},
                                          {"txtTotalPrice", {"1,210,000"}}});
        EXPECT_TRUE(r->SavePdf(ArtifactPath("repCsEstReceipt.pdf")));
    }
    repCsEstReceipt preview;
    preview.SetRecordset(ReceiptRows(s));
    PreviewAndPressPrint(preview, "労災請書");
    EXPECT_EQ(printed, 1);

    Report::SetPrintHook(nullptr); // the real queue
    ExpectPrintsOnPaper<repCsEstReceipt>(ReceiptRows(s), {"1,210,000", "の請書を差し出します。", "1,000分の1"});
}

} // namespace
