// The A4 claim with up to three transfer accounts (請求書 and its 控 copy): what each page
// prints and where, the accounts read from the settings file for every page, a settings file
// gone missing, the 法別 list switch, the fit of the addressee, the rows that fit the paper,
// the preview and the claim on paper.
#include "reports/claims/CopyDocuments.h"

#include "platform/report/ReportPreview.h"
#include "reports/claims/repCsEstAskA4.h"
#include "support/app/RealPrint.h"

#include <QAction>
#include <QFile>
#include <functional>

namespace {

const QString kClaim = QStringLiteral("請　求　書");
const QString kCopy = QStringLiteral("請求書(控)");

// The default page set-up: 10 mm at the top, the 183.3 mm wide layout centred on A4.
const int kLeft = Tw(13.35), kTop = Tw(10);
const int kHeader = Tw(102.4), kRow = Tw(4.5);

const QByteArray kThreeAccounts = "\n[PayBank]\nBank1=見本銀行 架空支店\nChkAcnt1=普通 1234567 カ）カクウギシ\n"
                                  "Bank2=架空信用金庫 本店\nChkAcnt2=当座 7654321\n"
                                  "Bank3=ゆうちょ銀行\nChkAcnt3=記号 10000 番号 12345671\n";

// The claim layout that does something to the settings file right after a given fetch.
class Interrupted : public repCsEstAskA4NoM2 {
public:
    int after = 0;
    std::function<void()> then;

protected:
    void FetchData(bool &eof) override
    {
        repCsEstAskA4NoM2::FetchData(eof);
        if (!eof && ++m_fetches == after)
            then();
    }

private:
    int m_fetches = 0;
};

class SeveralAccountsClaimTest : public DocumentTest {
protected:
    std::unique_ptr<repCsEstAskA4NoM2> Claim(const Recordset &rows)
    {
        auto r = std::make_unique<repCsEstAskA4NoM2>();
        r->SetRecordset(rows);
        EXPECT_TRUE(r->Run());
        EXPECT_FALSE(r->EndedByReportedError());
        return r;
    }
    // The six account lines of a page: bank 1, account 1, bank 2, ...
    static QStringList Accounts(const Page &p)
    {
        QStringList lines;
        for (const char *label : {"lblBank", "lblChkAcnt", "lblBank2", "lblChkAcnt2", "lblBank3", "lblChkAcnt3"})
            lines << p.TextsOf(label).join(QLatin1Char('|'));
        return lines;
    }
};

// The sample estimate's claims 1 and 2 with their copies and three accounts: every text of the
// header, the payer block and the totals on every page, and the places of the Part's table.
TEST_F(SeveralAccountsClaimTest, EveryPageCarriesTheClaimHeaderAccountsPayersAndTotals)
{
    SetSetting(13, "20");
    SetSetting(42, "2"); // the account type of the one-account claims: not printed here
    WriteIni(IniText() + kThreeAccounts);
    const SampleEstimate s = MakeSampleEstimate();
    const clsOffice company = SampleCompany();
    const auto r = Claim(BuiltRows(s, {1, 2}, 4, 2));
    EXPECT_EQ(r->Caption, "請求書");
    EXPECT_EQ(r->DocumentName, "請求書");
    EXPECT_EQ(r->WindowState, 2);
    EXPECT_EQ(r->FieldNames(),
              QStringLiteral("GrpKey Copy EstNo PrtDate PrtPrice ClaimNm EstName CustNm CustNo Zip Pref City Addr1 "
                             "Addr2 Tel Sex Birthday FamilyType Insured Total TaxRate Tax EstSum Ins1 Ins2 Ins3 Ins4 "
                             "Ins5 Ins6 Ins7 AskPrice1 AskPrice2 AskPrice3 AskPrice4 Elmt Item PickKbn Name "
                             "PickStyle Materials PartsForm MakerNm PartsCd SumTitle SumCal Suryo Unit Price ChargeNm")
                  .split(QLatin1Char(' ')));
    ASSERT_EQ(r->Pages().PageCount(), 4);

    const QString claims[] = {"架空市社会保険事務所", "架空市福祉事務所"};
    const QString amounts[] = {"¥335,990", "¥95,997"};
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page + 1);
        const Page &p = r->Pages().pages[static_cast<size_t>(page)];
        const struct {
            const char *control;
            QString text;
        } texts[] = {
            {"lblTitle", page < 2 ? kClaim : kCopy},
            {"lblFixed1", "Ｎｏ．"}, {"txtEstNo", "請2026000042"},
            {"txtClaim", claims[page % 2]}, {"lblFixed2", "様"},
            {"lblTradeNm", company.TradeNm}, {"lblTradeNo", company.TradeNo},
            {"lblOffice", company.office}, {"lblUserNm", company.UserNm},
            {"lblOfficeAddr1", company.Addr1}, {"lblOfficeAddr2", company.Addr2},
            {"lblFixed15", "ＴＥＬ"}, {"lblOfficeTel", company.Tel},
            {"lblFixed16", "ＦＡＸ"}, {"lblOfficeFax", company.Fax},
            {"lblFixed24", "振込先1"}, {"lblFixed25", "振込先2"}, {"lblFixed26", "振込先3"},
            {"lblFixed4", "品名"}, {"txtEstName", "大腿義足・長下肢装具"},
            {"lblFixed5", "金額"}, {"txtEstSum", amounts[page % 2]}, {"lblFixed17", "－"},
            {"lblFixed3", "上記金額を請求いたします。"},
            {"lblFixed6", "氏名"}, {"txtCustNm", "見本　太郎"}, {"lblFixed18", "様分"},
            {"lblFixed19", "No."}, {"txtCustNo", "2026000017"},
            {"lblCharge", "担当義肢装具士"}, {"txtCharge", "装具 花子"},
            {"lblFixed7", "住所"},
            {"lblFixed27", "法　別"}, {"txtInsList1", "社保"}, {"txtInsList2", "生活保護"}, {"txtInsList3", ""},
            {"lblFixed8", "品　名　・　仕　様"}, {"lblFixed9", "数量(個)"},
            {"lblFixed10", "単価(円)"}, {"lblFixed11", "価格(円)"},
            {"txtIns1", "社保"}, {"txtAskPrice1", "335,990"},
            {"txtIns2", "生活保護"}, {"txtAskPrice2", "95,997"},
            {"txtIns3", ""}, {"txtAskPrice3", ""},
            {"txtIns4", "自己負担"}, {"txtAskPrice4", "47,998"},
            {"lblFixed12", "合　　　　計"}, {"txtTotal", "436,350円"},
            {"txtTaxRate", "10.00"}, {"lblFixed13", "％調整額"}, {"txtTax", "43,635円"},
            {"lblFixed14", "総   合   計"}, {"txtTotalPrice", "479,985円"},
        };
        for (const auto &t : texts)
            EXPECT_EQ(p.TextsOf(t.control), QStringList{t.text}) << t.control;
        EXPECT_EQ(Accounts(p), (QStringList{"見本銀行 架空支店", "普通 1234567 カ）カクウギシ", "架空信用金庫 本店",
                                            "当座 7654321", "ゆうちょ銀行", "記号 10000 番号 12345671"}));
        // The company record's account holder has no place here.
        EXPECT_TRUE(p.ItemsOf("lblAcntNo").empty());
        const QStringList price = p.TextsOf("txtPrice");
        ASSERT_EQ(price.size(), 20);
        EXPECT_EQ(price.mid(0, 2), (QStringList{"150,000", "40,000"}));
        EXPECT_EQ(price.mid(18), (QStringList{"", ""}));
    }

    // Places in the millimetres of the layout.
    const Page &p = r->Pages().pages[0];
    const int detail = kTop + kHeader, footer = detail + 20 * kRow;
    const struct {
        const char *control;
        int top; // the section's
        double x, y, w, h;
    } places[] = {
        {"lblTradeNm", kTop, 130.0, 0.0, 50.0, 4.4},     {"lblTitle", kTop, 60.8, 2.1, 57.5, 10.0},
        {"txtEstNo", kTop, 17.5, 5.0, 35.0, 5.0},        {"txtClaim", kTop, 2.4, 16.9, 92.9, 8.8},
        {"lblOfficeFax", kTop, 129.9, 41.8, 50.0, 4.4},  {"lblFixed24", kTop, 118.0, 45.1, 12.4, 4.6},
        {"lblBank", kTop, 129.9, 45.1, 50.0, 4.4},       {"lblChkAcnt", kTop, 118.0, 48.5, 62.2, 4.4},
        {"lblBank2", kTop, 129.9, 51.9, 50.0, 4.6},      {"lblChkAcnt2", kTop, 118.0, 55.2, 62.2, 4.6},
        {"lblFixed26", kTop, 118.0, 58.6, 12.4, 4.6},    {"lblChkAcnt3", kTop, 118.0, 61.9, 62.2, 4.6},
        {"txtEstSum", kTop, 20.0, 52.5, 50.0, 7.5},      {"txtCharge", kTop, 145.0, 67.5, 35.0, 5.0},
        {"lblFixed27", kTop, 155.0, 75.0, 5.0, 17.5},    {"txtInsList2", kTop, 162.5, 82.5, 17.5, 2.5},
        {"txtInsured", kTop, 102.5, 87.5, 52.5, 5.0},    {"shpPatient", kTop, 2.5, 75.0, 177.5, 17.5},
        {"shpName", kTop, 2.5, 67.5, 115.0, 7.5},        {"lblFixed11", kTop, 162.5, 97.5, 20.0, 5.0},
        {"txtSumCal", detail, 0.0, 0.0, 127.2, 4.6},     {"txtMakerNm", detail, 78.9, 0.0, 30.0, 4.5},
        {"txtPrice", detail, 161.6, 0.0, 21.2, 4.6},     {"txtAskPrice4", footer, 74.6, 20.0, 33.2, 5.8},
        {"shpPayers", footer, 46.0, 2.1, 62.7, 23.8},    {"txtTotalPrice", footer, 148.4, 14.2, 33.2, 5.8},
        {"shpTotals", footer, 119.8, 2.1, 62.7, 17.7},
    };
    for (const auto &pl : places)
        EXPECT_EQ(DocumentTest::First(p, pl.control)->rect, MmBox(kLeft, pl.top, pl.x, pl.y, pl.w, pl.h)) << pl.control;
    const PageItem *ins = DocumentTest::First(p, "lblFixed27");
    EXPECT_TRUE(ins->vertical);
    EXPECT_EQ(ins->face, "@ＭＳ ゴシック");
    EXPECT_EQ(DocumentTest::First(p, "lblChkAcnt")->halign, HAlign::Right);
    EXPECT_EQ(DocumentTest::First(p, "lblBank")->size, 9);
    EXPECT_EQ(DocumentTest::First(p, "lblTitle")->size, 28);
    EXPECT_EQ(DocumentTest::First(p, "linPayersAmount")->line,
              QLine(kLeft + Tw(73.8), footer + Tw(2.4), kLeft + Tw(73.8), footer + Tw(25.7)));

    EXPECT_TRUE(r->SavePdf(ArtifactPath("repCsEstAskA4NoM2.pdf")));
}

// The captions 振込先1 to 振込先3 print whatever is set; each account prints its own keys as
// they stand, an empty line where a key is missing or empty.
TEST_F(SeveralAccountsClaimTest, AccountsFromTheSettingsFile)
{
    SetSetting(13, "20");
    struct Case {
        const char *name;
        QByteArray ini;
        QStringList lines;
    };
    const Case cases[] = {
        {"only the first account", "\n[PayBank]\nBank1=見本銀行 架空支店\nChkAcnt1=普通 1234567\n",
         {"見本銀行 架空支店", "普通 1234567", "", "", "", ""}},
        {"the third without its bank, the second empty", "\n[PayBank]\nBank2=\nChkAcnt2=\nChkAcnt3=当座 7654321\n",
         {"", "", "", "", "", "当座 7654321"}},
        {"no section", "", {"", "", "", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(IniText() + c.ini);
        const auto r = Claim(Blocks({{1, 1, 2}, {1, 2, 2}}));
        ASSERT_EQ(r->Pages().PageCount(), 2);
        for (const Page &p : r->Pages().pages) {
            EXPECT_EQ(Accounts(p), c.lines);
            EXPECT_EQ(p.TextsOf("lblFixed24"), QStringList{"振込先1"});
            EXPECT_EQ(p.TextsOf("lblFixed25"), QStringList{"振込先2"});
            EXPECT_EQ(p.TextsOf("lblFixed26"), QStringList{"振込先3"});
        }
    }
}

// The accounts are read for every page: a change of the settings file during the run shows on
// the next page. A settings file gone missing fails that page's header: message 901, and
// nothing of the run is printed.
TEST_F(SeveralAccountsClaimTest, AccountsAreReadForEveryPage)
{
    SetSetting(13, "20");
    WriteIni(IniText() + "\n[PayBank]\nBank1=見本銀行 架空支店\n");
    {
        Interrupted r;
        r.after = 21; // the first row of page 2
        r.then = [&] { WriteIni(IniText() + "\n[PayBank]\nBank1=架空信用金庫 本店\n"); };
        r.SetRecordset(Blocks({{1, 1, 25}}));
        ASSERT_TRUE(r.Run());
        ASSERT_EQ(r.Pages().PageCount(), 2);
        EXPECT_EQ(r.Pages().pages[0].TextsOf("lblBank"), QStringList{"見本銀行 架空支店"});
        EXPECT_EQ(r.Pages().pages[1].TextsOf("lblBank"), QStringList{"架空信用金庫 本店"});
    }

    Msgs().ExpectMsg(901, "INIﾌｧｲﾙが見つかりません。");
    Interrupted r;
    r.after = 21;
    r.then = [&] { ASSERT_TRUE(QFile::remove(IniPath())); };
    r.SetRecordset(Blocks({{1, 1, 25}}));
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_EQ(printed, 0);
    Msgs().Verify();
    WriteIni(IniText());
}

// [Ins] InsDisp "off" in any case empties the 法別 list on every page; the payers print as the
// record set gives them.
TEST_F(SeveralAccountsClaimTest, InsDispOffLeavesTheInsuranceLawListEmpty)
{
    SetSetting(13, "20");
    // Rows made before the switch: the payers are the record set's.
    const Recordset rows = BuiltRows(MakeSampleEstimate(), {1, 2}, 4, 1);
    for (const auto &[ini, listed] : {std::pair<QByteArray, bool>{"\n[Ins]\nInsDisp=Off\n", false},
                                      std::pair<QByteArray, bool>{"\n[Ins]\nInsDisp=\n", true},
                                      std::pair<QByteArray, bool>{"", true}}) {
        SCOPED_TRACE(ini.toStdString());
        WriteIni(IniText() + ini);
        Recordset copy = rows;
        copy.MoveFirst();
        const auto r = Claim(copy);
        ASSERT_EQ(r->Pages().PageCount(), 2);
        for (const Page &p : r->Pages().pages) {
            EXPECT_EQ(p.TextsOf("txtInsList1"), QStringList{listed ? "社保" : ""});
            EXPECT_EQ(p.TextsOf("txtInsList2"), QStringList{listed ? "生活保護" : ""});
            EXPECT_EQ(p.TextsOf("txtIns1"), QStringList{"社保"});
            EXPECT_EQ(p.TextsOf("txtIns4"), QStringList{"自己負担"});
        }
    }
}

// The addressee: 18 pt up to 29 bytes, 13 pt from 30 (15 full-width characters).
TEST_F(SeveralAccountsClaimTest, AddresseeFit)
{
    SetSetting(13, "20");
    const std::pair<QString, double> names[] = {
        {QString(14, QChar(u'福')), 18}, {QString(15, QChar(u'福')), 13}, {Bytes(29), 18}, {QString(), 18}};
    std::vector<DocLine> lines;
    for (size_t i = 0; i < std::size(names); ++i)
        lines.push_back({static_cast<int>(i + 1), {{"ClaimNm", names[i].first}}});
    const auto r = Claim(DocumentRows(lines));
    ASSERT_EQ(r->Pages().PageCount(), static_cast<int>(std::size(names)));
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(r->Pages().pages[i].TextsOf("txtClaim"), QStringList{names[i].first}) << i;
        EXPECT_EQ(DocumentTest::First(r->Pages().pages[i], "txtClaim")->size, names[i].second) << i;
    }
}

// Header, rows and footer must fit the paper: 102.4 + 25.9 mm of header and footer leave 33
// rows on A4 with 10 mm margins.
TEST_F(SeveralAccountsClaimTest, RowsThatDoNotFitThePaperAreRefused)
{
    SetSetting(13, "33");
    repCsEstAskA4NoM2 fits;
    fits.SetRecordset(Blocks({{1, 1, 3}}));
    EXPECT_TRUE(fits.PrintReport(false));
    EXPECT_EQ(printed, 1);

    SetSetting(13, "34");
    Msgs().ExpectMsg(901, "明細行数（システム設定13）が用紙に収まりません。この帳票は 33 行までです。");
    repCsEstAskA4NoM2 refused;
    refused.SetRecordset(Blocks({{1, 1, 3}}));
    EXPECT_FALSE(refused.PrintReport(false));
    EXPECT_EQ(printed, 1);
}

TEST_F(SeveralAccountsClaimTest, PreviewCaptionAndPrintTool)
{
    SetSetting(13, "20");
    bool closed = false;
    Msgs().ExpectModal("ReportPreview", [&](QDialog *d) {
        auto *pv = static_cast<ReportPreview *>(d);
        EXPECT_EQ(pv->windowTitle(), "請求書");
        pv->ToolAction(ToolPrint)->trigger();
        closed = pv->IsClosed();
        return int(QDialog::Accepted);
    });
    repCsEstAskA4NoM2 r;
    r.SetRecordset(BuiltRows(MakeSampleEstimate(), {1, 2}, 4, 2));
    r.Show();
    EXPECT_EQ(printed, 4);
    EXPECT_TRUE(closed);
}

TEST_F(SeveralAccountsClaimTest, OnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    SetSetting(13, "20");
    WriteIni(IniText() + kThreeAccounts);
    ExpectPrintsOnPaper<repCsEstAskA4NoM2>(BuiltRows(MakeSampleEstimate(), {1, 2}, 4, 2),
                                           {"架空市社会保険事務所", "335,990", "479,985円", "請求書(控)", "振込先3",
                                            "架空信用金庫"});
}

} // namespace
