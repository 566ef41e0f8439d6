// The A4 claim with up to three transfer accounts (請求書 and its 控 copy): what each page
// prints and where, the accounts read from the settings file for every page, a settings file
// gone missing, the 法別 list switch, the font fits, the rows that fit the paper,
// the preview and the claim on paper.
#include "reports/claims/CopyDocuments.h"

#include "platform/report/ReportRenderer.h"
#include "platform/report/TextMeasure.h"
#include "reports/claims/repCsEstAskA4.h"
#include "support/app/RealPrint.h"

#include <QFile>
#include <functional>

namespace {

const QString kSeveralClaim = QStringLiteral("請　求　書");
const QString kSeveralCopy = QStringLiteral("請求書(控)");

// The default page set-up: 10 mm at the top, the 183.3 mm wide layout centred on A4.
const int kSeveralLeft = Tw(13.35), kSeveralTop = Tw(10);
const int kSeveralHeader = Tw(102.4), kSeveralRow = Tw(4.5);

const QByteArray kThreeAccounts =
    "\n[PayBank]\nBank1=見本銀行 架空支店\nChkAcnt1=普通 1234567 カ）カクウギシセイサクシヨ\n"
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
        EXPECT_EQ(QSize(p.width, p.height), ReportRenderer::PaperTwips(9));
        ExpectTexts(p, {
                           {"lblTitle", {page < 2 ? kSeveralClaim : kSeveralCopy}},
                           {"lblFixed1", {"Ｎｏ．"}},
                           {"txtEstNo", {"請2026000042"}},
                           {"txtClaim", {claims[page % 2]}},
                           {"lblFixed2", {"様"}},
                           {"lblFixed24", {"振込先1"}},
                           {"lblFixed25", {"振込先2"}},
                           {"lblFixed26", {"振込先3"}},
                           {"lblFixed4", {"品名"}},
                           {"txtEstName", {"大腿義足・長下肢装具"}},
                           {"lblFixed5", {"金額"}},
                           {"txtEstSum", {amounts[page % 2]}},
                           {"lblFixed17", {"－"}},
                           {"lblFixed3", {"上記金額を請求いたします。"}},
                           {"lblFixed6", {"氏名"}},
                           {"txtCustNm", {"見本　太郎"}},
                           {"lblFixed18", {"様分"}},
                           {"lblFixed19", {"No."}},
                           {"txtCustNo", {"2026000017"}},
                           {"lblCharge", {"担当義肢装具士"}},
                           {"txtCharge", {"装具 花子"}},
                           {"lblFixed7", {"住所"}},
                           {"txtZip", {"〒123-4567"}},
                           {"txtAddr2", {"サンプルハイツ101"}},
                           {"txtTel", {"電話番号：03-1234-5678"}},
                           {"txtInsured", {"被保険者名：見本 一郎"}},
                           {"lblFixed27", {"法　別"}},
                           {"txtInsList1", {"社保"}},
                           {"txtInsList2", {"生活保護"}},
                           {"txtInsList3", {""}},
                           {"lblFixed8", {"品　名　・　仕　様"}},
                           {"lblFixed9", {"数量(個)"}},
                           {"lblFixed10", {"単価(円)"}},
                           {"lblFixed11", {"価格(円)"}},
                           // The payers: the third slot is empty and its amount of 0 prints nothing.
                           {"txtIns1", {"社保"}},
                           {"txtAskPrice1", {"335,990"}},
                           {"txtIns2", {"生活保護"}},
                           {"txtAskPrice2", {"95,997"}},
                           {"txtIns3", {""}},
                           {"txtAskPrice3", {""}},
                           {"txtIns4", {"自己負担"}},
                           {"txtAskPrice4", {"47,998"}},
                           {"lblFixed12", {"合　　　　計"}},
                           {"txtTotal", {"436,350円"}},
                           {"txtTaxRate", {"10.00"}},
                           {"lblFixed13", {"％調整額"}},
                           {"txtTax", {"43,635円"}},
                           {"lblFixed14", {"総   合   計"}},
                           {"txtTotalPrice", {"479,985円"}},
                           // The company record's account holder has no place here.
                           {"lblAcntNo", {}},
                       });
        ExpectTexts(p, SampleCompanyTexts());
        ExpectTexts(p, SampleLineCells());
        EXPECT_EQ(Accounts(p),
                  (QStringList{"見本銀行 架空支店", "普通 1234567 カ）カクウギシセイサクシヨ", "架空信用金庫 本店",
                               "当座 7654321", "ゆうちょ銀行", "記号 10000 番号 12345671"}));
        // The account line with the holder's full name prints whole in its box.
        const PageItem *account = First(p, "lblChkAcnt");
        EXPECT_LE(TextMeasure::TextWidth(*account), account->TextRect().width());
    }

    // Places, sizes, alignment and weight in the millimetres of the layout.
    const Page &p = r->Pages().pages[0];
    const int detail = kSeveralTop + kSeveralHeader, footer = detail + 20 * kSeveralRow;
    ExpectPlaces(p, kSeveralLeft,
                 {
                     MmPlace("lblTradeNm", kSeveralTop, 130.0, 0.0, 50.0, 4.4, 8.5, HAlign::Right),
                     MmPlace("lblTitle", kSeveralTop, 60.8, 2.1, 57.5, 10.0, 28, HAlign::Center, true),
                     MmPlace("txtEstNo", kSeveralTop, 17.5, 5.0, 35.0, 5.0, 12, HAlign::Left, true),
                     MmPlace("txtClaim", kSeveralTop, 2.4, 16.9, 92.9, 8.8, 18),
                     MmPlace("lblOfficeAddr2", kSeveralTop, 84.9, 33.9, 95.0, 4.6, 10, HAlign::Right),
                     MmPlace("lblFixed15", kSeveralTop, 118.0, 38.4, 12.4, 4.4, 9),
                     MmPlace("lblOfficeFax", kSeveralTop, 129.9, 41.8, 50.0, 4.4, 9, HAlign::Right),
                     MmPlace("lblFixed24", kSeveralTop, 118.0, 45.1, 12.4, 4.6, 9),
                     MmPlace("lblBank", kSeveralTop, 129.9, 45.1, 50.0, 4.4, 9, HAlign::Right),
                     MmPlace("lblChkAcnt", kSeveralTop, 118.0, 48.5, 62.2, 4.4, 9, HAlign::Right),
                     MmPlace("lblFixed25", kSeveralTop, 118.0, 51.9, 12.4, 4.6, 9),
                     MmPlace("lblBank2", kSeveralTop, 129.9, 51.9, 50.0, 4.6, 9, HAlign::Right),
                     MmPlace("lblChkAcnt2", kSeveralTop, 118.0, 55.2, 62.2, 4.6, 9, HAlign::Right),
                     MmPlace("lblFixed26", kSeveralTop, 118.0, 58.6, 12.4, 4.6, 9),
                     MmPlace("lblBank3", kSeveralTop, 129.9, 58.6, 50.0, 4.6, 9, HAlign::Right),
                     MmPlace("lblChkAcnt3", kSeveralTop, 118.0, 61.9, 62.2, 4.6, 9, HAlign::Right),
                     MmPlace("txtEstSum", kSeveralTop, 20.0, 52.5, 50.0, 7.5, 18, HAlign::Right),
                     MmPlace("lblFixed18", kSeveralTop, 72.5, 67.5, 12.5, 7.5, 14.5),
                     MmPlace("txtCharge", kSeveralTop, 145.0, 67.5, 35.0, 5.0, 10, HAlign::Right),
                     MmPlace("txtInsList2", kSeveralTop, 162.5, 82.5, 17.5, 5.0, 10),
                     MmPlace("txtInsured", kSeveralTop, 102.5, 87.5, 52.5, 5.0, 10),
                     MmPlace("lblFixed11", kSeveralTop, 162.5, 97.5, 20.0, 5.0, 9, HAlign::Center),
                     MmPlace("txtSumCal", detail, 0.0, 0.0, 127.2, 4.6, 8.5, HAlign::Right),
                     MmPlace("txtMakerNm", detail, 78.9, 0.0, 30.0, 4.5, 8), // set by the first row from 8.5
                     MmPlace("txtPrice", detail, 161.6, 0.0, 21.2, 4.6, 10, HAlign::Right),
                     MmPlace("txtIns4", footer, 46.8, 20.0, 25.9, 5.8, 10),
                     MmPlace("txtAskPrice4", footer, 74.6, 20.0, 33.2, 5.8, 10, HAlign::Right),
                     MmPlace("txtTotalPrice", footer, 148.4, 14.2, 33.2, 5.8, 10, HAlign::Right),
                 });
    // "法　別" written top to bottom in its narrow cell; the boxes and a rule.
    const PageItem *ins = First(p, "lblFixed27");
    EXPECT_TRUE(ins->vertical);
    EXPECT_EQ(ins->face, "@ＭＳ ゴシック");
    EXPECT_EQ(ins->rect, QRect(kSeveralLeft + Tw(155.0), kSeveralTop + Tw(75.0), Tw(5.0), Tw(17.5)));
    EXPECT_EQ(First(p, "shpName")->rect, QRect(kSeveralLeft + Tw(2.5), kSeveralTop + Tw(67.5), Tw(115.0), Tw(7.5)));
    EXPECT_EQ(First(p, "shpPatient")->rect, QRect(kSeveralLeft + Tw(2.5), kSeveralTop + Tw(75.0), Tw(177.5), Tw(17.5)));
    EXPECT_EQ(First(p, "shpPayers")->rect, QRect(kSeveralLeft + Tw(46.0), footer + Tw(2.1), Tw(62.7), Tw(23.8)));
    EXPECT_EQ(First(p, "shpTotals")->rect, QRect(kSeveralLeft + Tw(119.8), footer + Tw(2.1), Tw(62.7), Tw(17.7)));
    EXPECT_EQ(First(p, "linPayersAmount")->line,
              QLine(kSeveralLeft + Tw(73.8), footer + Tw(2.4), kSeveralLeft + Tw(73.8), footer + Tw(25.7)));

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
        {"only the first account",
         "\n[PayBank]\nBank1=見本銀行 架空支店\nChkAcnt1=普通 1234567\n",
         {"見本銀行 架空支店", "普通 1234567", "", "", "", ""}},
        {"the third without its bank, the second empty",
         "\n[PayBank]\nBank2=\nChkAcnt2=\nChkAcnt3=当座 7654321\n",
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
    for (const auto &[ini, listed] :
         {std::pair<QByteArray, bool>{"\n[Ins]\nInsDisp=Off\n", false},
          std::pair<QByteArray, bool>{"\n[Ins]\nInsDisp=\n", true}, std::pair<QByteArray, bool>{"", true}}) {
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

// The fits of the addressee (18 pt up to 29 bytes, 13 pt from 30), the part form, the maker
// name and the person in charge, whose caption shows again on a later claim that has one.
TEST_F(SeveralAccountsClaimTest, FontFitsOfAddresseeLinesAndPersonInCharge)
{
    SetSetting(13, "20");
    const auto r = Claim(DocumentRows({
        FitLine(1, QString(14, QChar(u'福')), Bytes(19), Bytes(29), Bytes(18)),
        FitLine(1, QString(14, QChar(u'福')), Bytes(19), Bytes(30), Bytes(20)),
        FitLine(1, QString(14, QChar(u'福')), Bytes(19), Bytes(29), Bytes(18)),
        FitLine(2, QString(15, QChar(u'福')), Bytes(20)),
        FitLine(3, Bytes(29), QString()),
        FitLine(4, QString(), QStringLiteral("装具 花子")),
    }));
    ExpectLineFits(r->Pages().pages[0], {{8, 2}, {7, 1}, {8, 2}, {8, 2}}, {{8, 2}, {6, 1}, {8, 1}, {8, 1}});
    ExpectHeaderFits(
        r->Pages(),
        {{18, true, 10, Bytes(19)}, {13, true, 8, Bytes(20)}, {18, false, 8, ""}, {18, true, 10, "装具 花子"}});
}

// Header, rows and footer must fit the paper: 102.4 + 25.9 mm of header and footer leave 33
// rows on A4 with 10 mm margins.
TEST_F(SeveralAccountsClaimTest, RowsThatDoNotFitThePaperAreRefused)
{
    const auto make = [] { return std::make_unique<repCsEstAskA4NoM2>(); };
    ExpectRowsFitPaper(make, Blocks({{1, 1, 3}}), "33", 0);
    ExpectRowsFitPaper(make, Blocks({{1, 1, 3}}), "34", 33);
}

TEST_F(SeveralAccountsClaimTest, PreviewCaptionAndPrintTool)
{
    SetSetting(13, "20");
    repCsEstAskA4NoM2 r;
    r.SetRecordset(BuiltRows(MakeSampleEstimate(), {1, 2}, 4, 2));
    PreviewAndPressPrint(r, "請求書");
    EXPECT_EQ(printed, 4);
}

TEST_F(SeveralAccountsClaimTest, OnPaper)
{
    Report::SetPrintHook(nullptr); // the real queue
    SetSetting(13, "20");
    WriteIni(IniText() + kThreeAccounts);
    ExpectPrintsOnPaper<repCsEstAskA4NoM2>(
        BuiltRows(MakeSampleEstimate(), {1, 2}, 4, 2),
        {"架空市社会保険事務所", "335,990", "479,985円", "請求書(控)", "振込先3", "架空信用金庫"});
}

} // namespace
