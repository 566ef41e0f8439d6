// The two A4 receipt layouts (領収書 and its 控 copy): pages keyed by claim, copy and page, the
// title by copy, what each page prints and where, the receipt number with its suffix, the amount
// texts, the font fits of the lines and the person in charge, the seal note of the second
// layout on every page, the rows that fit the paper, each layout's own page set-up, the preview
// and both on paper.
#include "reports/claims/CopyDocuments.h"

#include "platform/report/ReportRenderer.h"
#include "reports/claims/repCsEstPayA4.h"
#include "support/app/RealPrint.h"

#include <functional>
#include <memory>

namespace {

struct ReceiptLayout {
    const char *name;
    std::function<std::unique_ptr<CsDocumentFrame>()> make;
    bool seal; // repCsEstPay2A4
};

const ReceiptLayout kReceiptLayouts[] = {
    {"repCsEstPayA4", [] { return std::make_unique<repCsEstPayA4>(); }, false},
    {"repCsEstPay2A4", [] { return std::make_unique<repCsEstPay2A4>(); }, true},
};

const QString kReceipt = QStringLiteral("領　収　書");
const QString kReceiptCopy = QStringLiteral("領収書(控)");
const QString kSeal = QStringLiteral("(但、社印の無きものは無効といたします。)");

// The default page set-up: 10 mm at the top, the 183.1 mm wide layout centred on A4.
const int kA4ReceiptLeft = Tw(13.45), kReceiptTop = Tw(10);
const int kReceiptHeader = Tw(70.1), kReceiptRow = Tw(4.5);

class ReceiptDocumentsTest : public DocumentTest {};

// What a run of a layout on the rows supplied, fetch by fetch (Recorded), and its page titles.
struct Fetches {
    QString name;
    QStringList keys, kinds, copies, titles;
};
template <class L>
Fetches Noted(const Recordset &rows)
{
    Recorded<L> r;
    r.SetRecordset(rows);
    EXPECT_TRUE(r.Run());
    return {r.Layout().Name, r.keys, r.rows, r.copies, Titles(r)};
}

// Every receipt and every copy on pages of its own, keyed claim + copy "00" + page "000".
TEST_F(ReceiptDocumentsTest, PagesKeyedByClaimCopyAndPageTitledByCopy)
{
    SetSetting(13, "10");
    const SampleEstimate s = MakeSampleEstimate();
    struct Case {
        const char *name;
        std::function<Recordset()> rows;
        QStringList keys, kinds, titles;
    };
    const std::vector<Case> cases{
        {"a receipt of 3 lines with its copy",
         [] {
             return Blocks({{1, 1, 3}, {1, 2, 3}});
         },
         {"101001×10", "102002×10"},
         {"r×3", "b×7", "r×3", "b×7"},
         {kReceipt, kReceiptCopy}},
        {"10 lines: one page, no blank row",
         [] {
             return Blocks({{1, 1, 10}});
         },
         {"101001×10"},
         {"r×10"},
         {kReceipt}},
        {"11 lines: two pages",
         [] {
             return Blocks({{1, 1, 11}});
         },
         {"101001×10", "101002×10"},
         {"r×11", "b×9"},
         {kReceipt, kReceipt}},
        {"a second claim starts a page",
         [] {
             return Blocks({{1, 1, 3}, {3, 1, 12}});
         },
         {"101001×10", "301002×10", "301003×10"},
         {"r×3", "b×7", "r×12", "b×8"},
         {kReceipt, kReceipt, kReceipt}},
        // The two paid claims of the sample, 18 lines each, with their copies.
        {"the sample's receipts 1 and 3 with copies",
         [&] {
             return BuiltRows(s, {1, 3}, 5, 2);
         },
         {"101001×10", "101002×10", "301003×10", "301004×10", "102005×10", "102006×10", "302007×10", "302008×10"},
         {"r×18", "b×2", "r×18", "b×2", "r×18", "b×2", "r×18", "b×2"},
         {kReceipt, kReceipt, kReceipt, kReceipt, kReceiptCopy, kReceiptCopy, kReceiptCopy, kReceiptCopy}},
        {"an empty record set: no row", [] { return Blocks({}); }, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto &noted : {Noted<repCsEstPayA4>(c.rows()), Noted<repCsEstPay2A4>(c.rows())}) {
            SCOPED_TRACE(noted.name.toStdString());
            EXPECT_EQ(Runs(noted.keys), c.keys);
            EXPECT_EQ(Runs(noted.kinds), c.kinds);
            if (!c.keys.isEmpty()) { // (the engine's one empty sheet of an empty set has no receipt)
                EXPECT_EQ(noted.titles, c.titles);
            }
            // Blank rows keep the copy of the page they fill.
            for (int i = 0; i < noted.keys.size(); ++i)
                EXPECT_EQ(noted.copies[i], c.titles[i / 10] == kReceipt ? "1" : "2") << i;
        }
    }
}

// The sample's two paid receipts with their copies: every text of the header, the lines and
// the totals, and the places of the controls, among them those the second layout moves.
TEST_F(ReceiptDocumentsTest, EveryPageCarriesTheReceiptHeaderLinesAndTotals)
{
    SetSetting(13, "20");
    const SampleEstimate s = MakeSampleEstimate();
    for (const ReceiptLayout &layout : kReceiptLayouts) {
        SCOPED_TRACE(layout.name);
        const auto r = Laid(layout, BuiltRows(s, {1, 3}, 5, 2));
        EXPECT_EQ(r->Caption, "領収書");
        EXPECT_EQ(r->DocumentName, "領収書");
        EXPECT_EQ(r->WindowState, 2);
        EXPECT_EQ(r->FieldNames(),
                  QStringLiteral("GrpKey Copy EstNo PrtDate PrtPrice EstName CustNm Total TaxRate Tax EstSum Elmt "
                                 "Item PickKbn Name PickStyle Materials PartsForm MakerNm PartsCd SumTitle SumCal "
                                 "Suryo Unit Price ChargeNm")
                      .split(QLatin1Char(' ')));
        ASSERT_EQ(r->Pages().PageCount(), 4);

        // Two claims received: each receipt's number carries its payer.
        const QString numbers[] = {"領2026000042-社保", "領2026000042-自費"};
        const QString amounts[] = {"¥335,990", "¥47,998"};
        const QString dates[] = {"令和　８年　３月２５日", "令和　８年　３月１３日"};
        for (int page = 0; page < 4; ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[static_cast<size_t>(page)];
            EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(9));
            ExpectTexts(p, {
                               {"lblTitle", {page < 2 ? kReceipt : kReceiptCopy}},
                               {"lblFixed1", {"Ｎｏ．"}},
                               {"txtEstNo", {numbers[page % 2]}},
                               {"txtPrtDate", {dates[page % 2]}},
                               {"txtCustNm", {"見本　太郎"}},
                               {"lblFixed2", {"様"}},
                               {"lblFixed6", {"収入印紙"}},
                               {"lblFixed4", {"品名"}},
                               {"txtEstName", {"大腿義足・長下肢装具"}},
                               {"lblFixed5", {"金額"}},
                               {"txtEstSum", {amounts[page % 2]}},
                               {"lblFixed17", {"－"}},
                               {"lblCharge", {"担当義肢装具士"}},
                               {"txtCharge", {"装具 花子"}},
                               {"lblFixed3", {"上記金額を領収いたしました。"}},
                               {"lblFixed8", {"品　名　・　仕　様"}},
                               {"lblFixed9", {"数量(個)"}},
                               {"lblFixed10", {"単価(円)"}},
                               {"lblFixed11", {"価格(円)"}},
                               {"lblFixed12", {"合　　　　計"}},
                               {"txtTotal", {"436,350円"}},
                               {"txtTaxRate", {"10.00"}},
                               {"lblFixed13", {"％調整額"}},
                               {"txtTax", {"43,635円"}},
                               {"lblFixed14", {"総   合   計"}},
                               {"txtTotalPrice", {"479,985円"}},
                               {"Label1", layout.seal ? QStringList{kSeal} : QStringList{}},
                           });
            ExpectTexts(p, SampleCompanyTexts());
            // The 20 rows: 18 lines of the estimate, then two blank rows.
            ExpectTexts(p, SampleLineCells());
        }

        // Places, sizes, alignment and weight in the millimetres of the layout; the second
        // layout moves four of them.
        const Page &p = r->Pages().pages[0];
        const int detail = kReceiptTop + kReceiptHeader, footer = detail + 20 * kReceiptRow;
        std::vector<Place> places{
            MmPlace("lblTradeNm", kReceiptTop, 130.0, 0.0, 50.0, 4.4, 8.5, HAlign::Right),
            MmPlace("lblTitle", kReceiptTop, 57.4, 1.9, 64.6, 10.1, 28, HAlign::Center, true),
            MmPlace("lblFixed1", kReceiptTop, 1.6, 5.0, 14.3, 5.0, 12, HAlign::Left, true),
            MmPlace("txtEstNo", kReceiptTop, 14.0, 5.0, 42.9, 5.0, 12, HAlign::Left, true),
            MmPlace("txtPrtDate", kReceiptTop, 130.0, 8.8, 50.0, 6.2, 10, HAlign::Right),
            // 18 pt where the box holds the name above its underline; on the A4 receipt the
            // size at which its glyphs stay clear of the underline (16).
            MmPlace("txtCustNm", kReceiptTop, 1.8, 13.5, 93.2, layout.seal ? 8.8 : 6.2, layout.seal ? 18 : 16),
            MmPlace("lblFixed2", kReceiptTop, 95.5, layout.seal ? 15.0 : 13.5, 7.4, 6.2, 14.5),
            MmPlace("lblOfficeAddr1", kReceiptTop, 84.9, 29.3, 95.0, 4.6, 11.5, HAlign::Right),
            MmPlace("lblFixed6", kReceiptTop, 96.0, 34.9, 19.8, 4.5, 8.5, HAlign::Center),
            MmPlace("lblFixed15", kReceiptTop, 118.0, 38.5, 12.4, 4.6, 10, HAlign::Right),
            MmPlace("txtEstSum", kReceiptTop, 20.1, 47.1, 49.4, 7.4, 18, HAlign::Right),
            MmPlace("lblCharge", kReceiptTop, layout.seal ? 120.0 : 119.1, 50.0, 27.5, 5.0, 10),
            MmPlace("txtCharge", kReceiptTop, 145.2, 50.0, 34.7, 5.0, 10, HAlign::Right),
            MmPlace("lblFixed11", kReceiptTop, 161.9, 65.1, 21.2, 5.0, 9, HAlign::Center),
            MmPlace("txtSumCal", detail, 0.0, 0.0, 127.3, 4.5, 8.5, HAlign::Right),
            MmPlace("txtPartsCd", detail, 111.1, 0.0, 19.4, 4.5, 8.5),
            MmPlace("txtPrice", detail, 161.1, 0.0, 21.2, 4.5, 10, HAlign::Right),
            MmPlace("txtTaxRate", footer, 119.3, 8.4, 13.2, 5.8, 10, HAlign::Right),
            MmPlace("lblFixed13", footer, 132.5, 8.7, 15.0, 6.3, 9), // on the rate's baseline
            MmPlace("txtTotalPrice", footer, 148.4, 14.2, 32.8, 5.8, 10, HAlign::Right),
        };
        if (layout.seal)
            places.push_back(MmPlace("Label1", footer, 105.8, 44.1, 74.1, 4.4, 9));
        ExpectPlaces(p, kA4ReceiptLeft, places);
        // The second row, the revenue-stamp box, the rule under the name, the totals box.
        EXPECT_EQ(p.ItemsOf("txtPrice").at(1)->rect.top(), detail + kReceiptRow);
        EXPECT_EQ(First(p, "shpStamp")->rect,
                  QRect(kA4ReceiptLeft + Tw(95.8), kReceiptTop + Tw(26.5), Tw(20.6), Tw(25.9)));
        const int nameRule = kReceiptTop + Tw(layout.seal ? 20.8 : 19.3);
        EXPECT_EQ(First(p, "linCustNm")->line,
                  QLine(kA4ReceiptLeft + Tw(0.8), nameRule, kA4ReceiptLeft + Tw(102.7), nameRule));
        EXPECT_EQ(First(p, "shpTotals")->rect, QRect(kA4ReceiptLeft + Tw(119.9), footer + Tw(2.1), Tw(62.7), Tw(17.7)));

        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(layout.name) + ".pdf")));
    }
}

// The receipt number "領" + 見積番号 + suffix; the amount received with ¥ and －; the totals as
// 円 texts (0 too); line amounts of 0 empty.
TEST_F(ReceiptDocumentsTest, ReceiptNumberAndAmountTexts)
{
    SetSetting(13, "20");
    const Recordset rows = DocumentRows({
        {1,
         {{"EstNoExt", "-自費"},
          {"PrtPrice", "123456"},
          {"Total", "123456"},
          {"Tax", "0"},
          {"EstSum", "1234567"},
          {"Suryo", "0"},
          {"Unit", "0"},
          {"Price", "0"}}},
        {2, {{"EstNoExt", ""}, {"Suryo", "3"}, {"Unit", "411522"}, {"Price", "1234567"}}},
    });
    for (const ReceiptLayout &layout : kReceiptLayouts) {
        SCOPED_TRACE(layout.name);
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Laid(layout, copy);
        ASSERT_EQ(r->Pages().PageCount(), 2);
        const Page &first = r->Pages().pages[0], &second = r->Pages().pages[1];
        EXPECT_EQ(first.TextsOf("txtEstNo"), QStringList{"領2026000042-自費"});
        EXPECT_EQ(first.TextsOf("txtEstSum"), QStringList{"¥123,456"});
        EXPECT_EQ(first.TextsOf("lblFixed17"), QStringList{"－"});
        EXPECT_EQ(first.TextsOf("txtTotal"), QStringList{"123,456円"});
        EXPECT_EQ(first.TextsOf("txtTax"), QStringList{"0円"});
        EXPECT_EQ(first.TextsOf("txtTotalPrice"), QStringList{"1,234,567円"});
        for (const char *cell : {"txtSuryo", "txtUnit", "txtPrice"})
            EXPECT_EQ(first.TextsOf(cell).at(0), "") << cell;
        EXPECT_EQ(second.TextsOf("txtEstNo"), QStringList{"領2026000042"});
        EXPECT_EQ(second.TextsOf("txtSuryo").at(0), "3");
        EXPECT_EQ(second.TextsOf("txtUnit").at(0), "411,522");
        EXPECT_EQ(second.TextsOf("txtPrice").at(0), "1,234,567");
    }
}

// The fits of the part form (8 pt up to 29 bytes, 7 pt and condensed from 30), the maker name
// (8 pt up to 18 bytes, 6 pt and condensed from 19; a shorter one after it keeps condensing)
// and the person in charge (10 pt up to 19 bytes, 8 pt from 20), each from its own row on and
// kept by the blank rows; the caption 担当義肢装具士 only with a person in charge, shown again
// on a later receipt that has one.
TEST_F(ReceiptDocumentsTest, FontFitsOfLinesAndPersonInCharge)
{
    SetSetting(13, "20");
    Recordset rows = DocumentRows({
        FitLine(1, QString(), Bytes(19), Bytes(29), Bytes(18)),
        FitLine(1, QString(), Bytes(19), Bytes(30), Bytes(20)),
        FitLine(1, QString(), Bytes(19), QString(29, QLatin1Char('F')), Bytes(18)),
        FitLine(1, QString(), Bytes(19), Bytes(30), Bytes(19)),
        FitLine(1, QString(), Bytes(19), QString(), QString()),
        FitLine(2, QString(), Bytes(20)),
        FitLine(3, QString(), QString()),
        FitLine(4, QString(), QStringLiteral("装具 花子")),
    });
    const struct {
        bool shown;
        double size;
        QString text;
    } charges[] = {{true, 10, Bytes(19)}, {true, 8, Bytes(20)}, {false, 8, ""}, {true, 10, "装具 花子"}};
    for (const ReceiptLayout &layout : kReceiptLayouts) {
        SCOPED_TRACE(layout.name);
        rows.MoveFirst();
        const auto r = Laid(layout, rows);
        ASSERT_EQ(r->Pages().PageCount(), 4);
        // Rows 1 to 5 of page 1, then a blank row.
        ExpectLineFits(r->Pages().pages[0], {{8, 2}, {7, 1}, {8, 2}, {7, 1}, {8, 2}, {8, 2}},
                       {{8, 2}, {6, 1}, {8, 1}, {6, 1}, {8, 1}, {8, 1}});
        for (size_t page = 0; page < std::size(charges); ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[page];
            EXPECT_EQ(p.ItemsOf("lblCharge").size(), charges[page].shown ? 1u : 0u);
            EXPECT_EQ(First(p, "txtCharge")->size, charges[page].size);
            EXPECT_EQ(First(p, "txtCharge")->text, charges[page].text);
        }
    }
}

// The seal note stands under the totals of every page, the pages that continue a receipt and
// those of the 控 copy alike; the first layout has none.
TEST_F(ReceiptDocumentsTest, SealNoteOnEveryPageOfTheSecondLayout)
{
    SetSetting(13, "20");
    for (const ReceiptLayout &layout : kReceiptLayouts) {
        SCOPED_TRACE(layout.name);
        const auto r = Laid(layout, Blocks({{1, 1, 25}, {1, 2, 25}}));
        ASSERT_EQ(r->Pages().PageCount(), 4);
        for (const Page &p : r->Pages().pages) {
            EXPECT_EQ(p.TextsOf("Label1"), layout.seal ? QStringList{kSeal} : QStringList{});
            EXPECT_EQ(p.TextsOf("txtTotalPrice").size(), 1u);
        }
    }
}

// Header, rows and footer must fit the paper: A4 with 10 mm margins takes 41 rows on the first
// receipt (70.1 + 20.1 mm of header and footer) and 35 on the second, whose footer is 29.3 mm
// taller.
TEST_F(ReceiptDocumentsTest, RowsThatDoNotFitThePaperAreRefused)
{
    const Recordset rows = Blocks({{1, 1, 3}});
    ExpectRowsFitPaper(kReceiptLayouts[0].make, rows, "41", 0);
    ExpectRowsFitPaper(kReceiptLayouts[0].make, rows, "42", 41);
    ExpectRowsFitPaper(kReceiptLayouts[1].make, rows, "35", 0);
    ExpectRowsFitPaper(kReceiptLayouts[1].make, rows, "36", 35);
}

// Each receipt layout takes its page set-up from the section of its own name only.
TEST_F(ReceiptDocumentsTest, EachLayoutFollowsThePageSetUpOfItsOwnSection)
{
    SetSetting(13, "20");
    ExpectOwnPageSetUp(
        kReceiptLayouts,
        [] {
            return Blocks({{1, 1, 3}});
        },
        "lblTitle", 57.4, 1.9, kA4ReceiptLeft, kReceiptTop);
}

TEST_F(ReceiptDocumentsTest, PreviewCaptionAndPrintTool)
{
    SetSetting(13, "20");
    for (const ReceiptLayout &layout : kReceiptLayouts) {
        SCOPED_TRACE(layout.name);
        auto r = layout.make();
        r->SetRecordset(BuiltRows(MakeSampleEstimate(), {1, 3}, 5, 2));
        PreviewAndPressPrint(*r, "領収書");
        EXPECT_EQ(printed, 4);
        printed = 0;
        Msgs().Verify();
    }
}

TEST_F(ReceiptDocumentsTest, BothLayoutsOnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    SetSetting(13, "20");
    const SampleEstimate s = MakeSampleEstimate();
    const QStringList texts{"領2026000042-社保", "335,990", "479,985円", "領収書(控)", "収入印紙"};
    ExpectPrintsOnPaper<repCsEstPayA4>(BuiltRows(s, {1, 3}, 5, 2), texts);
    ExpectPrintsOnPaper<repCsEstPay2A4>(BuiltRows(s, {1, 3}, 5, 2), texts + QStringList{kSeal});
}

} // namespace
