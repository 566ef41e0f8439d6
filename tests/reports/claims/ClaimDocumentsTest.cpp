// The two A4 claim layouts (請求書 and its 控 copy): pages per claim and copy, the title by copy,
// rows per page of the stamp-box layout, what each page prints and where, the transfer block
// with the account type, the 法別 list switch, the era line of the inspection box, the font
// fits of the addressee and the account holder, the preview and both on paper.
#include "reports/claims/CopyDocuments.h"

#include "core/basMain.h"
#include "platform/report/ReportRenderer.h"
#include "reports/claims/repCsEstAskA4.h"
#include "support/app/RealPrint.h"

#include <functional>
#include <memory>

namespace {

struct Layout {
    const char *name;
    std::function<std::unique_ptr<CsDocumentFrame>()> make;
    bool stampBox; // repCsEstAskA4OnM
};

const Layout kLayouts[] = {
    {"repCsEstAskA4NoM", [] { return std::make_unique<repCsEstAskA4NoM>(); }, false},
    {"repCsEstAskA4OnM", [] { return std::make_unique<repCsEstAskA4OnM>(); }, true},
};

const QString kClaim = QStringLiteral("請　求　書");
const QString kCopy = QStringLiteral("請求書(控)");

class ClaimDocumentsTest : public DocumentTest {};

// Every claim and every copy on pages of its own: the claims' copy 1 first, then their 控
// copies; the same claim breaks the page where its copy changes.
TEST_F(ClaimDocumentsTest, EachClaimAndCopyOnPagesOfItsOwnTitledByCopy)
{
    SetSetting(13, "20");
    const SampleEstimate s = MakeSampleEstimate();
    struct Case {
        const char *name;
        std::function<Recordset()> rows;
        QStringList keys, kinds, titles;
    };
    const std::vector<Case> cases{
        // The sample estimate prints 18 lines a claim.
        {"claims 1 and 2 with their copies",
         [&] {
             return BuiltRows(s, {1, 2}, 4, 2);
         },
         {"1001×20", "2002×20", "1003×20", "2004×20"},
         {"r×18", "b×2", "r×18", "b×2", "r×18", "b×2", "r×18", "b×2"},
         {kClaim, kClaim, kCopy, kCopy}},
        {"one copy (setting 39 = 2)",
         [&] {
             return BuiltRows(s, {1, 2}, 4, 1);
         },
         {"1001×20", "2002×20"},
         {"r×18", "b×2", "r×18", "b×2"},
         {kClaim, kClaim}},
        {"one claim, its copy in mid-page",
         [] {
             return Blocks({{1, 1, 5}, {1, 2, 5}});
         },
         {"1001×20", "1002×20"},
         {"r×5", "b×15", "r×5", "b×15"},
         {kClaim, kCopy}},
        {"one claim of exactly 20 lines, two copies",
         [] {
             return Blocks({{1, 1, 20}, {1, 2, 20}});
         },
         {"1001×20", "1002×20"},
         {"r×40"},
         {kClaim, kCopy}},
        {"25 lines, one copy",
         [] {
             return Blocks({{1, 1, 25}});
         },
         {"1001×20", "1002×20"},
         {"r×25", "b×15"},
         {kClaim, kClaim}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Recorded<repCsEstAskA4NoM> r;
        r.SetRecordset(c.rows());
        ASSERT_TRUE(r.Run());
        EXPECT_EQ(Runs(r.keys), c.keys);
        EXPECT_EQ(Runs(r.rows), c.kinds);
        EXPECT_EQ(Titles(r), c.titles);
        // Blank rows keep the copy of the page they fill.
        for (int i = 0; i < r.keys.size(); ++i)
            EXPECT_EQ(r.copies[i], c.titles[i / 20] == kClaim ? "1" : "2") << i;
    }

    // Every page of one claim carries the same header and footer.
    Recorded<repCsEstAskA4NoM> r;
    r.SetRecordset(Blocks({{1, 1, 25}}));
    ASSERT_TRUE(r.Run());
    ASSERT_EQ(r.Pages().PageCount(), 2);
    for (const char *c : {"txtClaim", "txtEstNo", "txtEstSum", "lblBank", "txtInsList1", "txtIns1", "txtAskPrice1",
                          "txtTotal", "txtTax", "txtTotalPrice"})
        EXPECT_EQ(r.Pages().pages[0].TextsOf(c), r.Pages().pages[1].TextsOf(c)) << c;
}

// The stamp-box layout prints setting 13 less 3 rows a page when the setting is above 3.
TEST_F(ClaimDocumentsTest, StampBoxLayoutPrintsThreeRowsFewerAboveThree)
{
    struct Case {
        QString setting;
        int rows;
    };
    for (const Case &c : {Case{"20", 17}, Case{"4", 1}, Case{"3", 3}, Case{"1", 1}}) {
        SCOPED_TRACE(c.setting.toStdString());
        SetSetting(13, c.setting);
        Recorded<repCsEstAskA4OnM> r;
        r.SetRecordset(Blocks({{1, 1, 5}}));
        ASSERT_TRUE(r.Run());
        EXPECT_EQ(r.RowsPerPage(), c.rows);
        const int pages = (5 + c.rows - 1) / c.rows;
        EXPECT_EQ(r.keys.size(), pages * c.rows);
        ASSERT_EQ(r.Pages().PageCount(), pages);
        for (const Page &p : r.Pages().pages)
            EXPECT_EQ(p.TextsOf("txtItem").size(), c.rows);
        EXPECT_EQ(r.keys.last(), QStringLiteral("1%1").arg(pages, 3, 10, QLatin1Char('0')));
    }
    // Without rows per page nothing prints.
    SetSetting(13, "0");
    Msgs().ExpectMsg(901, "0 で除算しました。");
    repCsEstAskA4OnM r;
    r.SetRecordset(Blocks({{1, 1, 5}}));
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_EQ(printed, 0);
}

// Header, rows and footer must fit the paper: A4 with 10 mm margins takes 33 rows on the claim
// (5670 + 1470 twips of header and footer) and 31 on the stamp-box claim (5670 + 1995), which
// setting 13 of 34 gives; the message names the setting's largest value.
TEST_F(ClaimDocumentsTest, RowsThatDoNotFitThePaperAreRefused)
{
    const Recordset rows = Blocks({{1, 1, 3}});
    ExpectRowsFitPaper(kLayouts[0].make, rows, "33", 0);
    ExpectRowsFitPaper(kLayouts[0].make, rows, "34", 33);
    ExpectRowsFitPaper(kLayouts[1].make, rows, "34", 0);
    ExpectRowsFitPaper(kLayouts[1].make, rows, "35", 34);
}

// The sample estimate's claims 1 and 2 with their copies: every text of the header, the payer
// block and the totals, the 法別 list, the transfer block, and the places of the controls that
// differ between the two layouts.
TEST_F(ClaimDocumentsTest, EveryPageCarriesTheClaimHeaderPayersAndTotals)
{
    SetSetting(13, "20");
    SetSetting(42, "2");
    const SampleEstimate s = MakeSampleEstimate();
    const clsOffice company = SampleCompany();
    constexpr int kLeft = 710, kTop = 567;
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const auto r = Laid(layout, BuiltRows(s, {1, 2}, 4, 2));
        EXPECT_EQ(r->Caption, "請求書");
        EXPECT_EQ(r->DocumentName, "請求書");
        EXPECT_EQ(r->WindowState, 2);
        QStringList fields =
            QStringLiteral(
                "GrpKey Copy EstNo PrtDate PrtPrice ClaimNm EstName CustNm CustNo Zip Pref City Addr1 Addr2 Tel Sex "
                "Birthday FamilyType Insured Total TaxRate Tax EstSum Ins1 Ins2 Ins3 Ins4 Ins5 Ins6 Ins7 AskPrice1 "
                "AskPrice2 AskPrice3 AskPrice4 Elmt Item PickKbn Name PickStyle Materials PartsForm MakerNm PartsCd "
                "SumTitle SumCal Suryo Unit Price ChargeNm")
                .split(QLatin1Char(' '));
        if (layout.stampBox)
            fields.removeOne(QStringLiteral("EstNo"));
        EXPECT_EQ(r->FieldNames(), fields);
        // The 18 lines of a claim take a page on the claim, two of 17 rows on the stamp-box claim.
        const int rows = layout.stampBox ? 17 : 20, perClaim = layout.stampBox ? 2 : 1;
        ASSERT_EQ(r->Pages().PageCount(), 4 * perClaim);
        const int footer = kTop + 5670 + rows * 255;

        const QString claims[] = {"架空市社会保険事務所", "架空市福祉事務所"};
        const QString amounts[] = {"¥335,990", "¥95,997"};
        const QString dates[] = {"令和　８年　３月１０日", "令和　８年　３月１１日"};
        for (int page = 0; page < 4 * perClaim; ++page) {
            SCOPED_TRACE(page + 1);
            const Page &p = r->Pages().pages[static_cast<size_t>(page)];
            const int block = page / perClaim; // claim 1, claim 2, their copies
            const struct {
                const char *control;
                QString text;
            } texts[] = {
                {"lblTitle", block < 2 ? kClaim : kCopy},
                {"txtClaim", claims[block % 2]},
                {"lblFixed2", "様"},
                {"txtPrtDate", dates[block % 2]},
                {"lblFixed3", "上記金額を請求いたします。"},
                {"lblFixed4", "品名"},
                {"txtEstName", "大腿義足・長下肢装具"},
                {"lblFixed5", "金額"},
                {"txtEstSum", amounts[block % 2]},
                {"lblFixed17", "－"},
                {"lblCharge", "担当義肢装具士"},
                {"txtCharge", "装具 花子"},
                {"lblFixed6", "氏名"},
                {"txtCustNm", "見本　太郎"},
                {"lblFixed18", "様分"},
                {"lblFixed19", "No."},
                {"txtCustNo", "2026000017"},
                {"lblFixed27", "法　別"},
                {"txtInsList1", "社保"},
                {"txtInsList2", "生活保護"},
                {"txtInsList3", ""},
                {"lblTradeNm", company.TradeNm},
                {"lblTradeNo", company.TradeNo},
                {"lblOffice", company.office},
                {"lblUserNm", company.UserNm},
                {"lblOfficeAddr1", company.Addr1},
                {"lblFixed15", "ＴＥＬ"},
                {"lblOfficeTel", company.Tel},
                {"lblFixed16", "ＦＡＸ"},
                {"lblOfficeFax", company.Fax},
                {"lblFixed24", "振込先"},
                {"lblBank", company.Bank},
                {"lblFixed25", "普通"},
                {"lblChkAcnt", company.ChkAcnt},
                {"lblAcntNo", company.AcntNo},
                {"lblFixed8", "品　名　・　仕　様"},
                {"lblFixed9", "数量(個)"},
                {"lblFixed10", "単価(円)"},
                {"lblFixed11", "価格(円)"},
                // The payers: the third slot is empty and its amount of 0 prints nothing.
                {"txtIns1", "社保"},
                {"txtAskPrice1", "335,990"},
                {"txtIns2", "生活保護"},
                {"txtAskPrice2", "95,997"},
                {"txtIns3", ""},
                {"txtAskPrice3", ""},
                {"txtIns4", "自己負担"},
                {"txtAskPrice4", "47,998"},
                {"lblFixed12", "合　　　　計"},
                {"txtTotal", "436,350円"},
                {"txtTaxRate", "10.00"},
                {"lblFixed13", "％調整額"},
                {"txtTax", "43,635円"},
                {"lblFixed14", "総   合   計"},
                {"txtTotalPrice", "479,985円"},
            };
            for (const auto &t : texts)
                EXPECT_EQ(p.TextsOf(t.control), QStringList{t.text}) << t.control;

            // The estimate number, the second address line and the boxes of one layout only.
            const struct {
                const char *control;
                QString text; // null: not a text
                bool stampBox;
            } own[] = {
                {"lblFixed1", "Ｎｏ．", false},
                {"txtEstNo", "請2026000042", false},
                {"lblOfficeAddr2", company.Addr2, false},
                {"lblFixed23", "受理日付印", true},
                {"lblFixed26", "口座名義", true},
                {"shpNoUsed3", QString(), true},
                {"linNoUsed15", QString(), true},
                {"lblFixed28", "検査(確認)済み", true},
                {"lblBikoDate", "令和　　年　　月　　日", true},
                {"shpNoUsed6", QString(), true},
            };
            for (const auto &o : own) {
                EXPECT_EQ(p.ItemsOf(o.control).size(), o.stampBox == layout.stampBox ? 1u : 0u) << o.control;
                if (o.stampBox == layout.stampBox && !o.text.isNull()) {
                    EXPECT_EQ(p.TextsOf(o.control), QStringList{o.text}) << o.control;
                }
            }

            // The lines, then blank rows: zero amounts leave their cells empty.
            const QStringList price = p.TextsOf("txtPrice");
            ASSERT_EQ(price.size(), rows);
            if (page % perClaim == 0) {
                EXPECT_EQ(price.mid(0, 2), (QStringList{"150,000", "40,000"}));
                EXPECT_EQ(p.TextsOf("txtSuryo").at(12), ""); // the subtotal row
                EXPECT_EQ(price.mid(18), QStringList(std::max(0, rows - 18), QString()));
            } else {
                EXPECT_EQ(price, QStringList{"12,000"} + QStringList(rows - 1, QString()));
            }
        }

        // "法　別" written top to bottom; places of the controls that the layouts place apart.
        const Page &p = r->Pages().pages[0];
        const PageItem *ins = DocumentTest::First(p, "lblFixed27");
        EXPECT_TRUE(ins->vertical);
        EXPECT_EQ(ins->face, "@ＭＳ ゴシック");
        const int box = layout.stampBox ? 4110 : 4252;
        EXPECT_EQ(ins->rect, QRect(kLeft + 8787, kTop + box, 284, 992));
        EXPECT_EQ(DocumentTest::First(p, "txtInsList2")->rect, QRect(kLeft + 9213, kTop + box + 425, 992, 283));
        for (const char *entry : {"txtInsList1", "txtInsList2", "txtInsList3"}) {
            const PageItem *it = DocumentTest::First(p, entry);
            EXPECT_GE(it->rect.height(), it->size * 20) << entry; // a whole line, not clipped
        }
        EXPECT_EQ(DocumentTest::First(p, "txtClaim")->rect, layout.stampBox
                                                                ? QRect(kLeft + 1520, kTop + 960, 3890, 500)
                                                                : QRect(kLeft + 135, kTop + 960, 5265, 500));
        EXPECT_EQ(DocumentTest::First(p, "lblAcntNo")->rect, layout.stampBox
                                                                 ? QRect(kLeft + 7635, kTop + 2960, 2565, 260)
                                                                 : QRect(kLeft + 7380, kTop + 3210, 2835, 270));
        EXPECT_EQ(DocumentTest::First(p, "txtEstSum")->size, 18);
        EXPECT_EQ(DocumentTest::First(p, "txtTotalPrice")->rect, QRect(kLeft + 8415, footer + 805, 1885, 330));
        EXPECT_EQ(DocumentTest::First(p, "txtAskPrice4")->rect, QRect(kLeft + 4230, footer + 1135, 1885, 330));
        EXPECT_EQ(DocumentTest::First(p, "lblTitle")->rect, QRect(kLeft + 3446, kTop + 118, 3260, 567));
        EXPECT_EQ(DocumentTest::First(p, "lblTitle")->size, 28);
        if (layout.stampBox) {
            EXPECT_EQ(DocumentTest::First(p, "shpNoUsed3")->rect, QRect(kLeft + 135, kTop, 1275, 1800));
            EXPECT_EQ(DocumentTest::First(p, "shpNoUsed6")->rect, QRect(kLeft + 4935, footer + 1605, 5415, 385));
            EXPECT_EQ(DocumentTest::First(p, "lblBikoDate")->rect, QRect(kLeft + 6735, footer + 1635, 2385, 345));
        }

        EXPECT_TRUE(r->SavePdf(ArtifactPath(QString(layout.name) + ".pdf")));
    }
}

// Totals of 0 print "0円"; line amounts of 0 print nothing; the payer amounts through "#,###".
TEST_F(ClaimDocumentsTest, AmountTexts)
{
    SetSetting(13, "20");
    const Recordset rows = DocumentRows({{1,
                                          {{"Total", "0"},
                                           {"Tax", "-500"},
                                           {"EstSum", "1234567"},
                                           {"Suryo", "1234"},
                                           {"Unit", "0"},
                                           {"Price", "<null>"},
                                           {"AskPrice1", "0"}}}});
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Laid(layout, copy);
        const Page &p = r->Pages().pages.at(0);
        EXPECT_EQ(p.TextsOf("txtTotal"), QStringList{"0円"});
        EXPECT_EQ(p.TextsOf("txtTax"), QStringList{"-500円"});
        EXPECT_EQ(p.TextsOf("txtTotalPrice"), QStringList{"1,234,567円"});
        EXPECT_EQ(p.TextsOf("txtSuryo").at(0), "1,234");
        EXPECT_EQ(p.TextsOf("txtUnit").at(0), "");
        EXPECT_EQ(p.TextsOf("txtPrice").at(0), "");
        EXPECT_EQ(p.TextsOf("txtAskPrice1"), QStringList{""});
    }
}

// [Ins] InsDisp "off" in any case empties the 法別 list on every page; the payers still print.
TEST_F(ClaimDocumentsTest, InsDispOffLeavesTheInsuranceLawListEmpty)
{
    SetSetting(13, "20");
    const Recordset rows = BuiltRows(MakeSampleEstimate(), {1, 2}, 4, 1);
    struct Case {
        const char *name;
        QByteArray ini; // appended to the settings file
        bool listed;
    };
    const Case cases[] = {
        {"off", "\n[Ins]\nInsDisp=off\n", false},
        {"OFF", "\n[Ins]\nInsDisp=OFF\n", false},
        {"another value", "\n[Ins]\nInsDisp=on\n", true},
        {"no key", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(IniText() + c.ini);
        for (const Layout &layout : kLayouts) {
            SCOPED_TRACE(layout.name);
            Recordset copy = rows;
            copy.MoveFirst();
            const auto r = Laid(layout, copy);
            ASSERT_EQ(r->Pages().PageCount(), layout.stampBox ? 4 : 2);
            for (const Page &p : r->Pages().pages) {
                EXPECT_EQ(p.TextsOf("txtInsList1"), QStringList{c.listed ? "社保" : ""});
                EXPECT_EQ(p.TextsOf("txtInsList2"), QStringList{c.listed ? "生活保護" : ""});
                EXPECT_EQ(p.TextsOf("txtIns1"), QStringList{"社保"});
                EXPECT_EQ(p.TextsOf("lblFixed27"), QStringList{"法　別"});
            }
        }
    }
}

// System setting 42 names the account type beside the account number; the transfer block prints
// the company record as stored, and nothing without it.
TEST_F(ClaimDocumentsTest, AccountTypeFromSetting42)
{
    SetSetting(13, "20");
    const Recordset rows = Blocks({{1, 1, 2}, {1, 2, 2}});
    struct Case {
        QString setting; // null: no row
        QString type;
    };
    for (const Case &c : {Case{"1", "当座"}, Case{"2", "普通"}, Case{"3", ""}, Case{"", ""}, Case{QString(), ""}}) {
        SCOPED_TRACE(c.setting.isNull() ? "no row" : c.setting.toStdString());
        SetSetting(42, c.setting);
        for (const Layout &layout : kLayouts) {
            Recordset copy = rows;
            copy.MoveFirst();
            const auto r = Laid(layout, copy);
            ASSERT_EQ(r->Pages().PageCount(), 2);
            for (const Page &p : r->Pages().pages)
                EXPECT_EQ(p.TextsOf("lblFixed25"), QStringList{c.type}) << layout.name;
        }
    }
    // Without a company row: the block is empty, the holder at 10 pt, the type still printed.
    SetSetting(42, "1");
    Conn()->Execute(QStringLiteral("DELETE FROM [企業情報]"));
    for (const Layout &layout : kLayouts) {
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Laid(layout, copy);
        const Page &p = r->Pages().pages.at(0);
        for (const char *label : {"lblBank", "lblChkAcnt", "lblAcntNo"})
            EXPECT_EQ(p.TextsOf(label), QStringList{""}) << layout.name << label;
        EXPECT_EQ(DocumentTest::First(p, "lblAcntNo")->size, 10);
        EXPECT_EQ(p.TextsOf("lblFixed25"), QStringList{"当座"});
    }
}

// The account holder: 10 pt up to 29 bytes (the claim) or 25 bytes (the stamp-box claim), 8 pt
// from 30 or 26. The addressee: the claim's by bytes (13 pt from 30), the stamp-box claim's by
// characters, full- and half-width alike (18 pt up to 10, 13.5 pt up to 14, 9.5 pt from 15).
TEST_F(ClaimDocumentsTest, FontFitsOfAccountHolderAndAddressee)
{
    SetSetting(13, "20");
    struct Holder {
        size_t layout;
        QString holder;
        double size;
    };
    const Holder holders[] = {
        {0, Bytes(29), 10},
        {0, Bytes(30), 8},
        {1, Bytes(25), 10},
        {1, Bytes(26), 8},
        {1, QString(25, QLatin1Char('K')), 10},
        {1, QString(26, QLatin1Char('K')), 8},
        {1, QString(), 10},
    };
    for (const Holder &h : holders) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(kLayouts[h.layout].name, h.holder).toStdString());
        Conn()->Execute(QStringLiteral("UPDATE [企業情報] SET [振込先2] = '%1' WHERE [番号] = 1").arg(h.holder));
        const auto r = Laid(kLayouts[h.layout], Blocks({{1, 1, 2}, {1, 2, 2}}));
        for (const Page &p : r->Pages().pages) {
            EXPECT_EQ(p.TextsOf("lblAcntNo"), QStringList{h.holder});
            EXPECT_EQ(DocumentTest::First(p, "lblAcntNo")->size, h.size);
        }
    }

    struct Addressee {
        QString name;
        double claim, stampBox; // sizes on the two layouts
    };
    const Addressee names[] = {
        {Bytes(29), 18, 9.5}, // 15 characters
        {Bytes(30), 13, 9.5}, // 15
        {QString(10, QChar(u'福')), 18, 18},
        {QString(11, QChar(u'福')), 18, 13.5},
        {QString(14, QChar(u'福')), 18, 13.5},
        {QString(11, QLatin1Char('A')), 18, 13.5},
        {QString(10, QLatin1Char('A')), 18, 18},
        {QString(15, QLatin1Char('A')), 18, 9.5},
        {QString(), 18, 18},
    };
    std::vector<DocLine> lines;
    for (size_t i = 0; i < std::size(names); ++i)
        lines.push_back({static_cast<int>(i + 1), {{"ClaimNm", names[i].name}}});
    const Recordset rows = DocumentRows(lines);
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Laid(layout, copy);
        ASSERT_EQ(r->Pages().PageCount(), static_cast<int>(std::size(names)));
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_EQ(DocumentTest::First(r->Pages().pages[i], "txtClaim")->size,
                      layout.stampBox ? names[i].stampBox : names[i].claim)
                << i;
    }
}

// The inspection box carries the era of the working date, read each time a footer prints, and
// never a year, month or day.
TEST_F(ClaimDocumentsTest, InspectionBoxShowsTheEraOfTheWorkingDate)
{
    SetSetting(13, "20");
    const QDate saved = gSysDate;
    for (const auto &[date, text] : {std::pair{QDate(2019, 4, 30), QStringLiteral("平成　　年　　月　　日")},
                                     std::pair{QDate(2019, 5, 1), QStringLiteral("令和　　年　　月　　日")}}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        gSysDate = date;
        const auto r = Laid(kLayouts[1], Blocks({{1, 1, 2}, {1, 2, 2}}));
        ASSERT_EQ(r->Pages().PageCount(), 2);
        for (const Page &p : r->Pages().pages)
            EXPECT_EQ(p.TextsOf("lblBikoDate"), QStringList{text});
    }
    gSysDate = saved;
}

TEST_F(ClaimDocumentsTest, PreviewCaptionAndPrintTool)
{
    SetSetting(13, "20");
    for (const Layout &layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        auto r = layout.make();
        r->SetRecordset(BuiltRows(MakeSampleEstimate(), {1, 2}, 4, 2));
        PreviewAndPressPrint(*r, "請求書");
        EXPECT_EQ(printed, layout.stampBox ? 8 : 4);
        printed = 0;
        Msgs().Verify();
    }
}

TEST_F(ClaimDocumentsTest, BothLayoutsOnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    SetSetting(13, "20");
    const SampleEstimate s = MakeSampleEstimate();
    const QStringList texts{"架空市社会保険事務所", "335,990", "479,985円", "請求書(控)", "振込先"};
    ExpectPrintsOnPaper<repCsEstAskA4NoM>(BuiltRows(s, {1, 2}, 4, 2), texts);
    ExpectPrintsOnPaper<repCsEstAskA4OnM>(BuiltRows(s, {1, 2}, 4, 2), texts + QStringList{"受理日付印"});
}

} // namespace
