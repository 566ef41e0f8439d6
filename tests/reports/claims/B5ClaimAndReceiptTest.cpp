// The B5 claim and the B5 receipt (請求書 and 領収書 with their 控 copies): pages per claim and
// copy with their keys and titles, what each page of the sample estimate prints and where, the
// transfer account with its type and the holder's fit, the line fits, the person in charge, the
// number and amount texts, the address switched off, the paper of the shipped page set-up with
// the rows that fit it, columns the layouts need, the preview and both on paper.
#include "reports/claims/CopyDocuments.h"

#include "platform/report/ReportRenderer.h"
#include "platform/report/TextMeasure.h"
#include "reports/claims/repCsEstAskB5.h"
#include "reports/claims/repCsEstPayB5.h"
#include "support/app/RealPrint.h"

#include <functional>
#include <memory>

namespace {

struct B5Layout {
    const char *name;
    std::function<std::unique_ptr<CsDocumentFrame>()> make;
    bool claim;
    QString first, other; // the titles of the document and of its 控 copy
};

const B5Layout kB5Claim{"repCsEstAskB5", [] { return std::make_unique<repCsEstAskB5>(); }, true, "請　求　書",
                        "請求書(控)"};
const B5Layout kB5Receipt{"repCsEstPayB5", [] { return std::make_unique<repCsEstPayB5>(); }, false, "領　収　書",
                          "領収書(控)"};
const B5Layout *const kB5Layouts[] = {&kB5Claim, &kB5Receipt};

// The default page set-up: 10 mm at the top; the print width (158.8 and 159.3 mm) centred on B5.
const int kTop = Tw(10), kRow = Tw(4.2);
const int kClaimLeft = Tw(11.6), kReceiptLeft = Tw(11.35);
const int kClaimDetail = kTop + Tw(85.1), kReceiptDetail = kTop + Tw(71.9);

class B5ClaimAndReceiptTest : public DocumentTest {
protected:
    // The layout run on the shipped page set-up, 20 rows a page, over two documents of the
    // sample estimate with their copies: its caption, document name, preview state and report
    // fields; four B5 pages titled by copy, each with what both layouts print alike.
    std::unique_ptr<CsDocumentFrame> LaidSample(const B5Layout &layout, const Recordset &rows, const QString &caption,
                                                const QString &fields);
};

// What a run supplied, fetch by fetch (Recorded), and the pages it made.
struct B5Fetches {
    QStringList keys, kinds;
    PageModel pages;
};
template <class L>
B5Fetches B5Noted(const Recordset &rows)
{
    Recorded<L> r;
    r.SetRecordset(rows);
    EXPECT_TRUE(r.Run());
    return {r.keys, r.rows, r.Pages()};
}

// Each page carries the header with the company block (and on the claim the transfer account)
// and the footer with the totals.
void ExpectHeaderAndFooter(const Page &p, bool claim)
{
    EXPECT_EQ(p.TextsOf("lblOffice"), QStringList{SampleCompany().office});
    EXPECT_EQ(p.TextsOf("lblFixed20"), claim ? QStringList{"銀行振込先"} : QStringList{});
    EXPECT_EQ(p.TextsOf("lblBank"), claim ? QStringList{SampleCompany().Bank} : QStringList{});
    EXPECT_EQ(p.TextsOf("txtTotalPrice").size(), 1u);
}

// With 10 rows a page: a claim or receipt of 3 lines printed with its 控 copy gives two pages of
// 3 lines and 7 blank rows titled by copy, keyed claim + page on the claim and claim + copy +
// page on the receipt; a second claim starts a new page; 10 lines fill a page exactly.
TEST_F(B5ClaimAndReceiptTest, PagesPerClaimAndCopyKeyedAndTitled)
{
    SetSetting(13, "10");
    struct Case {
        const char *name;
        std::vector<Block> blocks;
        QStringList claimKeys, receiptKeys, kinds;
        std::vector<int> copies; // of the pages
    };
    const Case cases[] = {
        {"3 lines with the copy",
         {{1, 1, 3}, {1, 2, 3}},
         {"1001×10", "1002×10"},
         {"101001×10", "102002×10"},
         {"r×3", "b×7", "r×3", "b×7"},
         {1, 2}},
        {"two claims, 10 lines and 4",
         {{1, 1, 10}, {2, 1, 4}},
         {"1001×10", "2002×10"},
         {"101001×10", "201002×10"},
         {"r×14", "b×6"},
         {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const B5Layout *layout : kB5Layouts) {
            SCOPED_TRACE(layout->name);
            const B5Fetches f =
                layout->claim ? B5Noted<repCsEstAskB5>(Blocks(c.blocks)) : B5Noted<repCsEstPayB5>(Blocks(c.blocks));
            EXPECT_EQ(Runs(f.keys), layout->claim ? c.claimKeys : c.receiptKeys);
            EXPECT_EQ(Runs(f.kinds), c.kinds);
            ASSERT_EQ(f.pages.PageCount(), static_cast<int>(c.copies.size()));
            for (size_t page = 0; page < c.copies.size(); ++page) {
                SCOPED_TRACE(page + 1);
                const Page &p = f.pages.pages[page];
                EXPECT_EQ(p.TextsOf("lblTitle"), QStringList{c.copies[page] == 1 ? layout->first : layout->other});
                EXPECT_EQ(p.TextsOf("txtPrice").size(), 10);
                ExpectHeaderAndFooter(p, layout->claim);
            }
        }
    }
}

// What both layouts print alike on a page of the sample estimate: the company block, the
// column heads, the 18 lines and two blank rows, the totals as 円 texts.
void ExpectSampleBody(const Page &p)
{
    ExpectTexts(p, SampleCompanyTexts());
    ExpectTexts(p, SampleLineCells());
    ExpectTexts(p, {
                       {"lblFixed1", {"No．"}},
                       {"lblFixed17", {"-"}},
                       {"lblFixed5", {"金額"}},
                       {"lblFixed4", {"品名"}},
                       {"txtEstName", {"大腿義足・長下肢装具"}},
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
                       {"txtTax", {"43,635円"}},
                       {"lblFixed14", {"合　　　　計"}},
                       {"txtTotalPrice", {"479,985円"}},
                   });
    // The rows hold the patient's telephone, sex, birth date, family type and insured person;
    // neither layout prints them.
    for (const PageItem &it : p.items)
        for (const char *caption : {"電話番号：", "性別：", "生年月日：", "本人区分：", "被保険者名："})
            EXPECT_FALSE(it.text.contains(QString::fromUtf8(caption))) << it.name.toStdString();
}

std::unique_ptr<CsDocumentFrame> B5ClaimAndReceiptTest::LaidSample(const B5Layout &layout, const Recordset &rows,
                                                                   const QString &caption, const QString &fields)
{
    UseShippedSettings();
    SetSetting(13, "20");
    auto r = Laid(layout, rows);
    EXPECT_EQ(r->Caption, caption);
    EXPECT_EQ(r->DocumentName, caption);
    EXPECT_EQ(r->WindowState, 2);
    EXPECT_EQ(r->FieldNames(), fields.split(QLatin1Char(' ')));
    EXPECT_EQ(r->Pages().PageCount(), 4);
    for (size_t page = 0; page < r->Pages().pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        const Page &p = r->Pages().pages[page];
        EXPECT_EQ(QSize(p.width, p.height), QSize(Tw(182), Tw(257)));
        EXPECT_EQ(p.TextsOf("lblTitle"), QStringList{page < 2 ? layout.first : layout.other});
        ExpectSampleBody(p);
    }
    return r;
}

// The sample's claims 1 and 2 with their copies on the shipped page set-up (B5): the claim
// number "請" + 見積番号 on the claim and its copy alike, the billing party with 様, the patient
// with 様分 and the address in three lines, the transfer account with the type of setting 42,
// and every control in its place.
TEST_F(B5ClaimAndReceiptTest, ClaimPagesOfTheSampleEstimate)
{
    SetSetting(42, "2");
    const clsOffice company = SampleCompany();
    const auto r = LaidSample(kB5Claim, BuiltRows(MakeSampleEstimate(), {1, 2}, 4, 2), "請求書",
                              "GrpKey Copy EstNo PrtDate PrtPrice ClaimNm EstName CustNm Zip Pref City Addr1 Addr2 "
                              "Total Tax EstSum Elmt Item PickKbn Name PickStyle Materials PartsForm MakerNm PartsCd "
                              "SumTitle SumCal Suryo Unit Price TaxRate ChargeNm");
    ASSERT_EQ(r->Pages().PageCount(), 4);
    const QString claims[] = {"架空市社会保険事務所", "架空市福祉事務所"};
    const QString amounts[] = {"¥335,990", "¥95,997"};
    const QString dates[] = {"令和　８年　３月１０日", "令和　８年　３月１１日"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page + 1);
        const Page &p = r->Pages().pages[static_cast<size_t>(page)];
        ExpectTexts(p, {
                           {"txtEstNo", {"請2026000042"}},
                           {"txtPrtDate", {dates[page % 2]}},
                           {"txtClaim", {claims[page % 2]}},
                           {"lblFixed2", {"様"}},
                           {"txtEstSum", {amounts[page % 2]}},
                           {"lblFixed3", {"上記金額を請求いたします。"}},
                           {"txtCustNm", {"見本　太郎"}},
                           {"lblFixed18", {"様分"}},
                           {"txtZip", {"〒123-4567"}},
                           {"txtPref", {"東京都"}},
                           {"txtCity", {"架空区"}},
                           {"txtAddr1", {"見本町1丁目2番3号"}},
                           {"txtAddr2", {"サンプルハイツ101"}},
                           {"lblFixed20", {"銀行振込先"}},
                           {"lblBank", {company.Bank}},
                           {"Label1", {"普通"}},
                           {"lblChkAcnt", {company.ChkAcnt}},
                           {"lblAcntNo", {company.AcntNo}},
                           {"lblFixed13", {"（円未満は切り捨て）"}},
                       });
    }

    const Page &p = r->Pages().pages[0];
    const int top = kTop, detail = kClaimDetail, footer = detail + 20 * kRow;
    ExpectPlaces(p, kClaimLeft,
                 {
                     // The title's glyphs stand whole above the rule under it at 18 pt.
                     MmPlace("lblTitle", top, 62.2, 0.1, 35.2, 6.6, 18, HAlign::Center, true),
                     MmPlace("lblFixed1", top, 122.2, 2.4, 8.7, 5.0, 11.5),
                     MmPlace("txtEstNo", top, 131.0, 2.4, 27.0, 5.0, 11.5),
                     MmPlace("txtPrtDate", top, 108.2, 9.5, 50.0, 5.6, 10, HAlign::Right),
                     MmPlace("txtClaim", top, 1.8, 15.9, 76.8, 6.1, 14),
                     MmPlace("lblFixed2", top, 78.8, 15.9, 7.4, 6.2, 14.5),
                     MmPlace("lblTradeNm", top, 125.1, 17.5, 29.9, 4.5, 8.5),
                     MmPlace("lblTradeNo", top, 125.1, 21.6, 29.9, 4.2, 8.5),
                     MmPlace("lblOffice", top, 103.4, 27.2, 54.2, 4.9, 10, HAlign::Right),
                     MmPlace("lblFixed5", top, 1.3, 29.1, 17.5, 7.4, 18),
                     MmPlace("txtEstSum", top, 19.0, 29.1, 41.3, 7.4, 18, HAlign::Right),
                     MmPlace("lblFixed17", top, 60.6, 29.1, 6.1, 7.4, 18),
                     MmPlace("lblOfficeAddr1", top, 90.7, 36.9, 66.9, 4.6, 9, HAlign::Right),
                     MmPlace("lblFixed3", top, 1.6, 37.8, 79.9, 5.3, 10),
                     MmPlace("lblOfficeTel", top, 114.0, 46.1, 43.7, 4.6, 8.5, HAlign::Right),
                     MmPlace("txtEstName", top, 12.5, 47.5, 90.0, 5.0, 10),
                     MmPlace("lblFixed20", top, 92.9, 55.0, 21.7, 4.5, 8.5, HAlign::Right),
                     MmPlace("lblBank", top, 114.0, 55.1, 43.7, 4.4, 8.5, HAlign::Right),
                     MmPlace("txtCustNm", top, 2.5, 57.5, 62.5, 5.0, 12),
                     MmPlace("lblFixed18", top, 65.0, 57.5, 12.5, 5.0, 12),
                     MmPlace("Label1", top, 92.9, 59.5, 21.7, 4.5, 8.5, HAlign::Right),
                     MmPlace("lblChkAcnt", top, 114.0, 59.5, 43.7, 4.4, 8.5, HAlign::Right),
                     // The sample's holder is 13 full-width characters: 8 pt.
                     MmPlace("lblAcntNo", top, 114.0, 63.9, 43.7, 4.4, 8, HAlign::Right),
                     MmPlace("txtZip", top, 2.5, 65.0, 22.5, 5.0, 10),
                     MmPlace("txtCity", top, 45.0, 65.0, 25.0, 5.0, 10),
                     MmPlace("txtAddr1", top, 25.0, 70.0, 75.0, 5.0, 10),
                     MmPlace("lblCharge", top, 103.6, 70.0, 22.5, 5.0, 8.5, HAlign::Right),
                     MmPlace("txtCharge", top, 125.9, 70.0, 31.7, 5.0, 8.5, HAlign::Right),
                     MmPlace("txtAddr2", top, 25.0, 75.0, 75.0, 2.5, 10),
                     MmPlace("lblFixed8", top, 0.0, 80.0, 110.0, 5.0, 9, HAlign::Center),
                     MmPlace("lblFixed11", top, 137.5, 80.0, 20.0, 5.0, 9, HAlign::Center),
                     MmPlace("txtSumCal", detail, 0.0, 0.0, 107.9, 4.3, 8.5, HAlign::Right),
                     MmPlace("txtElmt", detail, 0.0, 0.0, 26.5, 4.3, 8.5),
                     MmPlace("txtPartsCd", detail, 91.4, 0.0, 19.4, 4.2, 8.5),
                     MmPlace("txtSuryo", detail, 110.8, 0.0, 9.0, 4.3, 10, HAlign::Right),
                     MmPlace("txtPrice", detail, 138.1, 0.0, 20.4, 4.3, 10, HAlign::Right),
                     MmPlace("lblFixed12", footer, 40.5, 0.3, 28.8, 4.4, 10, HAlign::Center),
                     MmPlace("lblFixed19", footer, 52.9, 4.8, 17.6, 4.5, 9, HAlign::Center),
                     MmPlace("txtTaxRate", footer, 40.0, 4.9, 12.5, 5.0, 10, HAlign::Right),
                     MmPlace("lblFixed13", footer, 69.8, 4.9, 40.5, 4.4, 10),
                     // The comma's tail stands whole above the rule below it at 10 pt.
                     MmPlace("txtTax", footer, 138.1, 4.9, 20.4, 4.4, 10, HAlign::Right),
                     MmPlace("txtTotalPrice", footer, 138.1, 9.6, 20.4, 4.4, 10, HAlign::Right),
                 });
    EXPECT_EQ(p.ItemsOf("txtPrice").at(1)->rect.top(), detail + kRow);
    const int left = kClaimLeft;
    EXPECT_EQ(First(p, "shpTrade")->rect, QRect(left + Tw(124.1), top + Tw(16.4), Tw(32.5), Tw(9.8)));
    EXPECT_EQ(First(p, "shpAmount")->rect, QRect(left + Tw(1.1), top + Tw(28.6), Tw(65.3), Tw(7.7)));
    EXPECT_EQ(First(p, "linTitle")->line, QLine(left + Tw(57.5), top + Tw(6.9), left + Tw(102.5), top + Tw(6.9)));
    EXPECT_EQ(First(p, "linCustNm")->line, QLine(left + Tw(2.5), top + Tw(62.5), left + Tw(77.5), top + Tw(62.5)));
    EXPECT_EQ(First(p, "linRowQty")->line, QLine(left + Tw(110.3), detail, left + Tw(110.3), detail + kRow));
    EXPECT_EQ(First(p, "shpTotals")->rect, QRect(left, footer, Tw(158.5), Tw(13.6)));
    ExpectAmountsClearOfRule(p, left + Tw(158.2));
    // The registered name, longer than its box, squeezes into it.
    const PageItem *tradeNm = First(p, "lblTradeNm");
    EXPECT_LT(tradeNm->condense, 1.0);
    EXPECT_LE(TextMeasure::TextWidth(*tradeNm) * tradeNm->condense, tradeNm->rect.width() + 1);

    EXPECT_TRUE(r->SavePdf(ArtifactPath("repCsEstAskB5.pdf")));
}

// The sample's two paid receipts with their copies on the shipped page set-up: the receipt
// number with its payer, the customer with 様, the amount received beside the stamp box, the
// note under the lines, and every control in its place.
TEST_F(B5ClaimAndReceiptTest, ReceiptPagesOfTheSampleEstimate)
{
    const auto r = LaidSample(kB5Receipt, BuiltRows(MakeSampleEstimate(), {1, 3}, 5, 2), "領収書",
                              "GrpKey Copy EstNo PrtDate PrtPrice EstName CustNm Total Tax EstSum Elmt Item PickKbn "
                              "Name PickStyle Materials PartsForm MakerNm PartsCd SumTitle SumCal Suryo Unit Price "
                              "TaxRate ChargeNm");
    ASSERT_EQ(r->Pages().PageCount(), 4);
    const QString numbers[] = {"領2026000042-社保", "領2026000042-自費"};
    const QString amounts[] = {"¥335,990", "¥47,998"};
    const QString dates[] = {"令和　８年　３月２５日", "令和　８年　３月１３日"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page + 1);
        const Page &p = r->Pages().pages[static_cast<size_t>(page)];
        ExpectTexts(p, {
                           {"txtEstNo", {numbers[page % 2]}},
                           {"txtPrtDate", {dates[page % 2]}},
                           {"txtCustNm", {"見本　太郎"}},
                           {"lblFixed2", {"様"}},
                           {"lblFixed3", {"収入印紙"}},
                           {"txtEstSum", {amounts[page % 2]}},
                           {"Label1", {"上記金額を領収いたしました。"}},
                           {"Label2", {"※領収書の再発行は致しません"}},
                           {"txtClaim", {}},
                           {"lblBank", {}},
                           {"txtZip", {}},
                       });
    }

    const Page &p = r->Pages().pages[0];
    const int top = kTop, detail = kReceiptDetail, footer = detail + 20 * kRow;
    ExpectPlaces(p, kReceiptLeft,
                 {
                     MmPlace("lblTitle", top, 57.5, 0.0, 45.0, 10.0, 24, HAlign::Center, true),
                     MmPlace("lblFixed1", top, 3.4, 0.5, 8.7, 5.0, 11.5),
                     MmPlace("txtEstNo", top, 11.1, 0.5, 38.4, 5.0, 11.5),
                     MmPlace("lblTradeNm", top, 125.1, 2.9, 29.9, 4.5, 8.5, HAlign::Right),
                     MmPlace("lblTradeNo", top, 136.2, 7.1, 19.4, 4.2, 8.5),
                     MmPlace("txtCustNm", top, 1.5, 12.4, 76.8, 6.1, 16),
                     MmPlace("lblFixed2", top, 78.6, 12.4, 7.4, 6.2, 14.5),
                     MmPlace("txtPrtDate", top, 112.9, 14.1, 44.1, 5.6, 10, HAlign::Right),
                     MmPlace("lblUserNm", top, 103.2, 31.7, 54.5, 4.9, 10, HAlign::Right),
                     MmPlace("lblOfficeAddr2", top, 98.8, 40.6, 59.1, 4.6, 9, HAlign::Right),
                     MmPlace("txtEstName", top, 10.3, 40.6, 88.2, 5.0, 9),
                     MmPlace("lblFixed3", top, 79.4, 45.9, 17.5, 5.0, 8.5, HAlign::Center),
                     MmPlace("lblFixed15", top, 107.2, 45.9, 11.6, 4.6, 8.5, HAlign::Right),
                     MmPlace("lblOfficeTel", top, 118.2, 45.9, 40.6, 4.4, 8.5, HAlign::Right),
                     MmPlace("txtEstSum", top, 18.8, 47.6, 41.3, 7.4, 18, HAlign::Right),
                     MmPlace("lblFixed17", top, 60.3, 47.6, 6.1, 7.4, 18),
                     MmPlace("lblOfficeFax", top, 118.2, 49.4, 40.6, 4.4, 8.5, HAlign::Right),
                     MmPlace("Label1", top, 1.1, 56.4, 80.0, 5.0, 10),
                     MmPlace("lblCharge", top, 107.6, 57.5, 22.5, 5.0, 8.5, HAlign::Right),
                     MmPlace("txtCharge", top, 128.7, 57.5, 30.0, 5.0, 8.5, HAlign::Right),
                     MmPlace("lblFixed8", top, 0.0, 67.0, 111.1, 4.8, 9, HAlign::Center),
                     MmPlace("lblFixed10", top, 119.9, 67.0, 17.5, 4.8, 9, HAlign::Center),
                     // 基本価格 is 8 bytes: the element fits at 8 pt.
                     MmPlace("txtElmt", detail, 0.0, 0.0, 26.5, 4.3, 8),
                     MmPlace("txtItem", detail, 30.7, 0.0, 78.3, 4.3, 8.5),
                     MmPlace("txtSuryo", detail, 110.9, 0.0, 9.0, 4.3, 10, HAlign::Right),
                     MmPlace("txtUnit", detail, 120.3, 0.0, 17.6, 4.3, 10, HAlign::Right),
                     MmPlace("lblFixed12", footer, 107.6, 1.1, 28.8, 4.4, 10, HAlign::Center),
                     MmPlace("Label2", footer, 0.9, 2.6, 49.4, 5.0, 9),
                     MmPlace("txtTaxRate", footer, 107.6, 5.7, 12.5, 5.0, 10, HAlign::Right),
                     // The comma's tail stands whole above the rule below it at 10 pt.
                     MmPlace("txtTax", footer, 138.1, 5.7, 20.4, 4.4, 10, HAlign::Right),
                     MmPlace("lblFixed19", footer, 119.9, 5.8, 17.6, 4.4, 9, HAlign::Center),
                     MmPlace("txtTotalPrice", footer, 138.1, 10.5, 20.4, 4.4, 10, HAlign::Right),
                 });
    const int left = kReceiptLeft;
    EXPECT_EQ(First(p, "shpStamp")->rect, QRect(left + Tw(79.4), top + Tw(37.0), Tw(18.3), Tw(22.5)));
    EXPECT_EQ(First(p, "linTitle")->line, QLine(left + Tw(57.5), top + Tw(10), left + Tw(102.5), top + Tw(10)));
    EXPECT_EQ(First(p, "linAmount")->line, QLine(left, top + Tw(55), left + Tw(67.5), top + Tw(55)));
    EXPECT_EQ(First(p, "linRowRight")->line, QLine(left + Tw(158.2), detail, left + Tw(158.2), detail + kRow));
    ExpectAmountsClearOfRule(p, left + Tw(158.2));
    EXPECT_EQ(First(p, "linTableEnd")->line, QLine(left, footer, left + Tw(158.2), footer));
    EXPECT_EQ(First(p, "shpTotals")->rect, QRect(left + Tw(105.8), footer + Tw(0.9), Tw(52.4), Tw(14.5)));
    EXPECT_EQ(First(p, "linTotalsCaption")->line,
              QLine(left + Tw(138.1), footer + Tw(0.9), left + Tw(138.1), footer + Tw(15.3)));
    for (const char *trade : {"lblTradeNm", "lblTradeNo"}) {
        const PageItem *it = First(p, trade);
        EXPECT_LE(TextMeasure::TextWidth(*it) * it->condense, it->rect.width() + 1) << trade;
    }

    EXPECT_TRUE(r->SavePdf(ArtifactPath("repCsEstPayB5.pdf")));
}

// Totals of 0 print "0円"; line amounts of 0 or none print nothing; the receipt number without a
// payer suffix is "領" + 見積番号 alone.
TEST_F(B5ClaimAndReceiptTest, NumberAndAmountTexts)
{
    SetSetting(13, "20");
    // (The header and the totals print the values of a page's last record.)
    auto line = [](const QString &suryo, const QString &unit, const QString &price) {
        return DocLine{1,
                       {{"EstNoExt", ""},
                        {"PrtPrice", "0"},
                        {"Total", "0"},
                        {"Tax", "0"},
                        {"EstSum", "0"},
                        {"Suryo", suryo},
                        {"Unit", unit},
                        {"Price", price}}};
    };
    const Recordset rows = DocumentRows({line("0", "<null>", "0"), line("3", "411522", "1234567")});
    for (const B5Layout *layout : kB5Layouts) {
        SCOPED_TRACE(layout->name);
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Laid(*layout, copy);
        const Page &p = r->Pages().pages.at(0);
        ExpectTexts(p, {{"txtEstNo", {layout->claim ? "請2026000042" : "領2026000042"}},
                        {"txtEstSum", {"¥0"}},
                        {"txtTotal", {"0円"}},
                        {"txtTax", {"0円"}},
                        {"txtTotalPrice", {"0円"}}});
        EXPECT_EQ(p.TextsOf("txtSuryo").mid(0, 2), (QStringList{"", "3"}));
        EXPECT_EQ(p.TextsOf("txtUnit").mid(0, 2), (QStringList{"", "411,522"}));
        EXPECT_EQ(p.TextsOf("txtPrice").mid(0, 2), (QStringList{"", "1,234,567"}));
    }
}

// The line fits, each from its row on and kept by the blank rows: the part form 8 pt (second
// setting 2) up to 27 bytes, 6 pt condensed from 28; the maker name 8 pt up to 18 bytes, 6 pt
// condensed from 19, a shorter one after it back to 8 pt still condensed; on the receipt the
// element name 8 pt up to 17 bytes and 7 pt from 18, on the claim its design 8.5 pt always.
TEST_F(B5ClaimAndReceiptTest, LineFits)
{
    SetSetting(13, "20");
    // Part lines, as the builder makes them: no item, pick-up or name of a base-price line
    // beside the part's form.
    auto line = [](const QString &elmt, const QString &form, const QString &maker) {
        return DocLine{1,
                       {{"Elmt", elmt},
                        {"PartsForm", form},
                        {"MakerNm", maker},
                        {"Item", QString()},
                        {"PickKbn", QString()},
                        {"Name", QString()},
                        {"Materials", QString()},
                        {"PickStyle", QString()}}};
    };
    const Recordset rows = DocumentRows({
        line(Bytes(16), Bytes(27), Bytes(18)),
        line(Bytes(17), Bytes(28), Bytes(20)),
        line(Bytes(18), QString(27, QLatin1Char('F')), Bytes(16)),
        line(QString(18, QLatin1Char('E')), QString(28, QLatin1Char('F')), Bytes(19)),
        line(QString(), QString(), QString()),
    });
    for (const B5Layout *layout : kB5Layouts) {
        SCOPED_TRACE(layout->name);
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Laid(*layout, copy);
        const Page &p = r->Pages().pages.at(0);
        // Rows 1 to 5, then a blank row.
        ExpectLineFits(p, {{8, 2}, {6, 1}, {8, 2}, {6, 1}, {8, 2}, {8, 2}},
                       {{8, 2}, {6, 1}, {8, 1}, {6, 1}, {8, 1}, {8, 1}});
        const std::vector<double> elmt =
            layout->claim ? std::vector<double>(6, 8.5) : std::vector<double>{8, 8, 7, 7, 8, 8};
        for (size_t i = 0; i < elmt.size(); ++i)
            EXPECT_EQ(p.ItemsOf("txtElmt").at(i)->size, elmt[i]) << i + 1;
    }
}

// The person in charge keeps its design 8.5 pt on both; a document without one hides the
// caption 担当義肢装具士 for the rest of the print. The claim's billing party prints at 14 pt up
// to 31 bytes and at 10.5 pt from 32.
TEST_F(B5ClaimAndReceiptTest, PersonInChargeAndBillingParty)
{
    SetSetting(13, "20");
    const Recordset rows = DocumentRows({
        FitLine(1, Bytes(31), Bytes(20)),
        FitLine(2, Bytes(32), QString()),
        FitLine(3, QString(), QStringLiteral("装具 花子")),
    });
    for (const B5Layout *layout : kB5Layouts) {
        SCOPED_TRACE(layout->name);
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Laid(*layout, copy);
        const std::vector<HeaderFit> claim{
            {14, true, 8.5, Bytes(20)}, {10.5, false, 8.5, ""}, {14, false, 8.5, "装具 花子"}};
        if (layout->claim) {
            ExpectHeaderFits(r->Pages(), claim);
            continue;
        }
        ASSERT_EQ(r->Pages().PageCount(), 3);
        for (size_t page = 0; page < claim.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[page];
            EXPECT_EQ(p.ItemsOf("lblCharge").size(), claim[page].chargeShown ? 1u : 0u);
            EXPECT_EQ(First(p, "txtCharge")->size, 8.5);
            EXPECT_EQ(First(p, "txtCharge")->text, claim[page].chargeText);
        }
    }
}

// The claim's transfer account: the holder at 10 pt up to 25 bytes (and empty), 8 pt from 26;
// the type of system setting 42 before the number; without a company row the bank, number and
// holder print empty while 銀行振込先 and the type still print. Claim and copy alike.
TEST_F(B5ClaimAndReceiptTest, TransferAccountOfTheClaim)
{
    SetSetting(13, "20");
    const Recordset rows = Blocks({{1, 1, 2}, {1, 2, 2}});
    auto run = [&] {
        Recordset copy = rows;
        copy.MoveFirst();
        auto r = Laid(kB5Claim, copy);
        EXPECT_EQ(r->Pages().PageCount(), 2);
        return r;
    };
    struct Holder {
        QString text;
        double size;
    };
    for (const Holder &h : {Holder{Bytes(25), 10}, Holder{Bytes(26), 8}, Holder{QString(26, QLatin1Char('K')), 8},
                            Holder{QString(), 10}}) {
        SCOPED_TRACE(h.text.toStdString());
        Conn()->Execute(QStringLiteral("UPDATE [企業情報] SET [振込先2] = '%1' WHERE [番号] = 1").arg(h.text));
        const auto r = run();
        for (const Page &p : r->Pages().pages) {
            EXPECT_EQ(p.TextsOf("lblAcntNo"), QStringList{h.text});
            EXPECT_EQ(First(p, "lblAcntNo")->size, h.size);
        }
    }

    struct Type {
        QString setting; // null: no row
        QString type;
    };
    for (const Type &t :
         {Type{"1", "当座"}, Type{"2", "普通"}, Type{"3", ""}, Type{"", ""}, Type{"abc", ""}, Type{QString(), ""}}) {
        SCOPED_TRACE(t.setting.isNull() ? "no row" : t.setting.toStdString());
        SetSetting(42, t.setting);
        const auto r = run();
        for (const Page &p : r->Pages().pages) {
            EXPECT_EQ(p.TextsOf("Label1"), QStringList{t.type});
            EXPECT_EQ(p.TextsOf("lblChkAcnt"), QStringList{SampleCompany().ChkAcnt});
        }
    }

    SetSetting(42, "1");
    Conn()->Execute(QStringLiteral("DELETE FROM [企業情報]"));
    const auto r = run();
    for (const Page &p : r->Pages().pages) {
        ExpectTexts(p, {{"lblBank", {""}},
                        {"lblChkAcnt", {""}},
                        {"lblAcntNo", {""}},
                        {"lblOffice", {""}},
                        {"lblFixed20", {"銀行振込先"}},
                        {"Label1", {"当座"}}});
        EXPECT_EQ(First(p, "lblAcntNo")->size, 10);
    }
}

// System setting 10 off: the postal code and the address lines print empty; the patient's name
// with 様分 and the rest of the header stay in place.
TEST_F(B5ClaimAndReceiptTest, ClaimAddressTurnedOff)
{
    SetSetting(13, "20");
    SetSetting(10, "2");
    const auto r = Laid(kB5Claim, BuiltRows(MakeSampleEstimate(), {1}, 4, 2));
    ASSERT_EQ(r->Pages().PageCount(), 2);
    for (const Page &p : r->Pages().pages)
        ExpectTexts(p, {{"txtZip", {""}},
                        {"txtPref", {""}},
                        {"txtCity", {""}},
                        {"txtAddr1", {""}},
                        {"txtAddr2", {""}},
                        {"txtCustNm", {"見本　太郎"}},
                        {"lblFixed18", {"様分"}},
                        {"lblFixed20", {"銀行振込先"}}});
}

// With the shipped settings file both print on JIS B5 with the print width centred, and take up
// to 32 rows a page (the claim: 85.1 + 4.2 × rows + 17.2 mm) and 35 (the receipt: 71.9 + 16.4 mm
// of header and footer); more are refused with message 901 and nothing prints. Without their
// sections they print on A4.
TEST_F(B5ClaimAndReceiptTest, B5PaperFromTheShippedSettingsAndTheRowsThatFit)
{
    const SampleEstimate s = MakeSampleEstimate();
    const struct {
        const B5Layout *layout;
        int kind;
        double width;
        int rows;
    } cases[] = {{&kB5Claim, 4, 158.8, 32}, {&kB5Receipt, 5, 159.3, 35}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout->name);
        SetSetting(13, "20");
        WriteIni(IniText());
        const auto a4 = Laid(*c.layout, BuiltRows(s, {1}, c.kind));
        EXPECT_EQ(a4->Printer.PaperSize, 9);
        EXPECT_EQ(QSize(a4->Pages().pages.at(0).width, a4->Pages().pages.at(0).height), ReportRenderer::PaperTwips(9));

        UseShippedSettings();
        const auto r = Laid(*c.layout, BuiltRows(s, {1}, c.kind));
        EXPECT_EQ(r->Printer.PaperSize, 13);
        const Page &p = r->Pages().pages.at(0);
        EXPECT_EQ(QSize(p.width, p.height), QSize(Tw(182), Tw(257)));
        // The rows' left rule stands at the print width's left edge.
        EXPECT_NEAR(First(p, "linRowLeft")->line.x1(), (p.width - Tw(c.width)) / 2.0, 1);
        EXPECT_EQ(First(p, "lblTitle")->rect.top(), kTop + (c.layout->claim ? Tw(0.1) : 0));

        const Recordset rows = Blocks({{1, 1, 3}});
        ExpectRowsFitPaper(c.layout->make, rows, QString::number(c.rows), 0);
        ExpectRowsFitPaper(c.layout->make, rows, QString::number(c.rows + 1), c.rows);
    }
}

// A record set without a column a layout prints ends the run at the first record with message
// 901, and nothing is printed.
TEST_F(B5ClaimAndReceiptTest, RecordSetWithoutAColumnPrintsNothing)
{
    SetSetting(13, "20");
    const struct {
        const B5Layout *layout;
        const char *column;
    } cases[] = {{&kB5Claim, "Zip"}, {&kB5Claim, "Charge1Nm"}, {&kB5Receipt, "EstNoExt"}, {&kB5Receipt, "TaxRate"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 without %2").arg(c.layout->name, c.column).toStdString());
        Msgs().ExpectMsg(901);
        auto r = c.layout->make();
        r->SetRecordset(DocumentRows({{1}, {1}}, {c.column}));
        EXPECT_FALSE(r->PrintReport(false));
        EXPECT_TRUE(r->EndedByReportedError());
        EXPECT_EQ(printed, 0);
        Msgs().Verify();
    }
}

TEST_F(B5ClaimAndReceiptTest, PreviewCaptionAndPrintTool)
{
    SetSetting(13, "20");
    const SampleEstimate s = MakeSampleEstimate();
    for (const B5Layout *layout : kB5Layouts) {
        SCOPED_TRACE(layout->name);
        auto r = layout->make();
        r->SetRecordset(layout->claim ? BuiltRows(s, {1, 2}, 4, 2) : BuiltRows(s, {1, 3}, 5, 2));
        PreviewAndPressPrint(*r, layout->claim ? "請求書" : "領収書");
        EXPECT_EQ(printed, 4);
        printed = 0;
        Msgs().Verify();
    }
}

TEST_F(B5ClaimAndReceiptTest, BothOnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    SetSetting(13, "20");
    SetSetting(42, "1");
    const SampleEstimate s = MakeSampleEstimate();
    ExpectPrintsOnPaper<repCsEstAskB5>(BuiltRows(s, {1, 2}, 4, 2),
                                       {"請2026000042", "架空市社会保険事務所", "335,990", "請求書(控)", "銀行振込先",
                                        "当座", "（円未満は切り捨て）", "479,985円"},
                                       {"PageSize=13"});
    ExpectPrintsOnPaper<repCsEstPayB5>(
        BuiltRows(s, {1, 3}, 5, 2),
        {"領2026000042-社保", "335,990", "領収書(控)", "収入印紙", "※領収書の再発行は致しません", "479,985円"},
        {"PageSize=13"});
}

} // namespace
