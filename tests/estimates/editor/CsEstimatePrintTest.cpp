// Printing from the estimate screen: which documents a run prints, in which order, on which
// layout, for which claims, with how many copies (through a table of recording print routines),
// the messages that stop or accompany a run; and every document the program has, printed from
// the stored sample estimate through the routines start-up registers (PDFs in build/artifacts).
#include "estimates/editor/CsEstimateFixture.h"

#include "core/basMain.h"
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/CsPrintJobText.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>

namespace {

// Billing row 1 given another payer (change): its claim starts empty, so the clerk types claim 1's
// amounts and dates again as they were.
template <class Change>
void RetypedClaimOne(frmCsEstimate &f, Change change)
{
    // Amounts and dates are read before change() runs, because the refresh that follows it leaves
    // the claim of the new payer empty and the old values could no longer be fetched.
    const QString ask = f.numAskPrice[0]->Value(), pay = f.numPayPrice[0]->Value();
    const QString askOn = f.idtAskPrtDate[0]->Value(), payOn = f.idtPayPrtDate[0]->Value(),
                  paidOn = f.idtPayDate[0]->Value();
    // The edited flag is kept and put back at the end, so that the retyping does not count as an
    // unsaved change. EveryDocumentFromTheSampleEstimate relies on this: it expects no messages in
    // its passes and does not reset the flag itself.
    const bool edited = f.IsEdited();
    change();
    CsEstimateProbe::RefreshPrintTab(f);
    f.numAskPrice[0]->SetValue(ask);
    f.numPayPrice[0]->SetValue(pay);
    f.idtAskPrtDate[0]->SetValue(askOn);
    f.idtPayPrtDate[0]->SetValue(payOn);
    f.idtPayDate[0]->SetValue(paidOn);
    CsEstimateProbe::SetEdited(f, edited);
}

using F = frmCsEstimate;
using P = CsEstimateProbe;

// Expected as message 902 when the estimate has unsaved changes. It accompanies the run and does
// not stop it: on 印刷 the question 203 still follows, and the answer to that decides.
const QString kUnsaved =
    QStringLiteral("データベースに未反映の情報があります。\r\n印刷終了後必ず反映処理を実行してください。");
// Expected as a plain box without a message code, hence the -1 in the table of runs.
const QString kWorkDetail =
    QStringLiteral("保険種類が労災となっています。明細書を出力するには内訳書を選択してください。");

// Every layout a run of the screen may name.
const char *const kLayouts[] = {
    "repCsEstWorkimateA4",   "repCsEstReceipt",       "repCsEstimateB5",         "repCsEstimate2A4",
    "repCsEstWorkKara1",     "repCsEstWorkKara2",     "repCsEstWorkFrame1",      "repCsEstWorkFrame2",
    "repCsEstWorkEquip1",    "repCsEstWorkEquip2",    "repCsEstWorkWheelchair1", "repCsEstWorkWheelchair3",
    "repCsEstItemA4",        "repCsEstItemB5",        "repCsEstWorkAskA4",       "repCsEstWorkAsk2A4",
    "repCsEstAskB5",         "repCsEstAskA4NoM2",     "repCsEstAskA4OnM",        "repCsEstAskA4NoM",
    "repCsEstPayB5",         "repCsEstPay2A4",        "repCsEstOpinionA4T141",   "repCsEstOpinionB5T141",
    "repCsEstOpinionA4T145", "repCsEstOpinionB5T145",
};

// A document as a line.
QString Describe(const CsPrintJob &job) { return CsPrintJobText(job); }

// A claim as "請求No|法別No|請求先No|請求先|請求金額|領収金額".
QString ClaimText(const clsCsEstAsk &a)
{
    // Empty fields keep their place between the bars: a claim without a payer name reads
    // "1|0|0||479985|479985".
    return QStringList{a.AskNo, a.InsNo, a.ClaimNo, a.ClaimNm, a.AskPrice, a.PayPrice}.join(QLatin1Char('|'));
}

// Tests work in one of two ways. After RecordPrints a document ends as a line in Printed and
// nothing is rendered; without it the routines registered at start-up run, and a test watches them
// through the preview and print hooks or through the messages.
class CsEstimatePrintTest : public CsEstimateFixture {
protected:
    void TearDown() override
    {
        // Start-up registers the program's own routines again for the next test.
        ClearCsPrintRoutines();
        // The hooks are lambdas that hold references to locals of the test body, so they must not
        // outlive it.
        Report::SetPreviewHook(nullptr);
        Report::SetPrintHook(nullptr);
        CsEstimateFixture::TearDown();
    }

    // Every layout prints into the record of the run; a layout named in missing has no routine.
    void RecordPrints(const QString &missing = QString())
    {
        // The routines registered at start-up go first; otherwise the layout named in missing
        // would still find its real routine and the run would not fail as the test wants.
        ClearCsPrintRoutines();
        for (const char *name : kLayouts)
            if (QString::fromLatin1(name) != missing)
                RegisterCsPrintRoutine(CsLayoutOfName(QString::fromLatin1(name)).value(),
                                       [this](const CsPrintJob &job, const CsPrintRecords &r) {
                                           // A line is added for each document, in the order of
                                           // printing, but the records are overwritten, so after a
                                           // run Last belongs to the last document printed.
                                           Printed << Describe(job);
                                           Last = r;
                                       });
    }

    // The first billing row billed to the workers' accident insurance.
    static void WorkClaimFirst(F &f)
    {
        // The 請求先 cells are left as they are, so the row stays a claim with an addressee and the
        // question about missing addressees does not come up.
        RetypedClaimOne(f, [&] {
            f.flxIns->SetTextMatrix(1, F::BcInsNo, QStringLiteral("14"));
            f.flxIns->SetTextMatrix(1, F::BcInsNm, QStringLiteral("労災"));
        });
    }
    static void Tick(F &f, int row, std::initializer_list<int> cols)
    {
        // Ticks are added to those already set; the order of cols has no bearing on the order of
        // printing, which goes by kind of document.
        for (int c : cols)
            f.flxPrint->SetChecked(row, c, true);
    }

    // Job lines of the current run in printing order; the table test clears it before each run.
    QStringList Printed;
    CsPrintRecords Last;
};

// One table of runs on the stored sample estimate (claims 1 社保, 2 生活保護 unpaid, 3 自己負担;
// 見積総合計 479,985; first item 殻構造義足), each on a fresh screen, saved and unchanged unless
// the row says otherwise.
TEST_F(CsEstimatePrintTest, DocumentsOfARun)
{
    // The estimate is stored once for the whole table. The setups change the open screen without
    // saving, so each run starts again from the same stored data.
    const QString estId = StoreEstimate();
    // A message the run must show. The answer is what the test gives back to it, and matters for
    // questions such as 203 with vbYes or vbNo.
    struct Msg {
        int code; // -1: a plain box of the text
        QString text;
        int answer = 0;
    };
    // One press of a button. Settings, INI text and routines are put in place before the screen
    // opens, setup then works on the open screen, and check looks at the screen and at the records
    // of the last document before the screen is closed.
    struct Run {
        const char *name;
        std::vector<std::pair<int, const char *>> settings;
        const char *ini;
        std::function<void(F &)> setup;
        int button; // cmdEtcPrt index, or 10 + cmdOpnPrt index
        std::vector<Msg> msgs;
        QStringList printed;
        std::function<void(F &, const CsPrintRecords &)> check = {};
        QString missing = {};
        bool changed = false; // the estimate has unsaved changes
    };
    using L = QStringList;
    const auto A = F::PcEst, I = F::PcItm, D = F::PcDtl, K = F::PcAsk, R = F::PcPay;
    // Empties the cells from BcInsNo to BcClaimNm of the billing rows, then refreshes so that the
    // print tab takes over the empty rows. The loop depends on these columns standing next to each
    // other.
    const auto noBillingRows = [](F &f) {
        for (int r = 1; r <= F::InsRows; ++r)
            for (int c = F::BcInsNo; c <= F::BcClaimNm; ++c)
                f.flxIns->SetTextMatrix(r, c, QString());
        P::RefreshPrintTab(f);
    };
    // Claim 1 becomes 労災 and claim 2 stays ordinary, both ticked for the breakdown, so each run
    // shows the 労災 forms chosen by the item name and then the ordinary breakdown. That one lists
    // "[0,2]": the 労災 claim leaves a 0 in its place.
    const auto firstItem = [](const char *item) {
        return [item](F &f) {
            f.flxItem->SetTextMatrix(1, F::IcItem, QString::fromUtf8(item));
            WorkClaimFirst(f);
            Tick(f, 1, {F::PcItm});
            Tick(f, 2, {F::PcItm});
        };
    };
    // The first part line of the first item dearer by add yen typed on its tab, then the first
    // billing row billed to 労災 and ticked for 見.
    const auto partsRaisedBy = [](int add) {
        // add is captured by value because the returned setup runs long after partsRaisedBy has
        // returned; a reference would dangle. The same holds for item in firstItem.
        return [add](F &f) {
            f.tabCsEst->SetTab(F::TabCpElm);
            ChooseItem(f, F::TabCpElm, QStringLiteral("1"));
            // The cell shows thousands separators, which toInt does not accept: it would return 0,
            // and the next assertion would end the setup there.
            const int price = QString(f.flxCpElm->TextMatrix(1, F::CcPrice)).remove(QLatin1Char(',')).toInt();
            ASSERT_GT(price, 0);
            // The stored 合計 is 436,350, with 43,635 tax 479,985. Raised by 18,196 it is 454,546,
            // whose tax of 45,454.6 counts as 45,454 and gives exactly 500,000; one yen more gives
            // 454,547 + 45,454 = 500,001.
            ASSERT_TRUE(ScreenDriving::EditCell(f.flxCpElm, 1, F::CcPrice, QString::number(price + add)));
            f.tabCsEst->SetTab(F::TabPrint);
            // Done after the price is typed, since the claim is retyped from what its boxes hold
            // at that moment.
            WorkClaimFirst(f);
            Tick(f, 1, {F::PcEst});
        };
    };
    // Rows without settings run on the values the database already has, so a row that depends on a
    // certain value names it, even where that value is "1".
    const Run runs[] = {
        {"auto-print without a billing party",
         {},
         "",
         noBillingRows,
         0,
         {},
         L{"repCsEstimate2A4 Est 1x1 [1] preview", "repCsEstItemA4 Est 2x1 [1] P1 preview",
           "repCsEstItemA4 Est 3x1 [1] P2 preview", "repCsEstAskA4OnM Est 4x2 [1] preview",
           "repCsEstPay2A4 Est 5x2 [1] preview"},
         [](F &, const CsPrintRecords &r) {
             // Without a billing party the run makes up a single claim, number 1 with insurer 0,
             // that carries the whole total as claimed and as received, and prints the full set of
             // documents although nothing is ticked.
             ASSERT_EQ(r.Asks.size(), 1);
             EXPECT_EQ(ClaimText(r.Asks[0]), QStringLiteral("1|0|0||479985|479985"));
             EXPECT_EQ(r.Asks[0].EstId, r.Est.EstId);
         }},
        {"nothing ticked with a billing party",
         {},
         "",
         [](F &) {},
         0,
         {{102, QStringLiteral("帳票を選択して下さい。")}},
         L{}},
        {"請 on a claimed amount of 0",
         {},
         "",
         [](F &f) {
             // 見 is ticked as well, yet nothing may print: the amounts are checked before the
             // first document, so a refused claim stops the whole run.
             Tick(f, 1, {A, K});
             f.numAskPrice[0]->SetValue(0.0);
         },
         0,
         {{101, QStringLiteral("請求金額を入力して下さい。")}},
         L{},
         [](F &f, const CsPrintRecords &) { EXPECT_TRUE(f.numAskPrice[0]->hasFocus()); }},
        {"領 on the unpaid claim",
         {},
         "",
         [](F &f) { Tick(f, 2, {R}); },
         1,
         {{101, QStringLiteral("領収金額を入力して下さい。")}},
         L{}},
        {"請 on an empty claimed amount",
         {},
         "",
         [](F &f) {
             // An empty amount is let through and the claim form prints, whereas an amount of 0 in
             // the run before last is refused with 101.
             Tick(f, 1, {K});
             f.numAskPrice[0]->SetValue(QString());
         },
         0,
         {},
         L{"repCsEstAskA4OnM Est 4x2 [1] preview"}},
        {"every claim, A4, 受領印 あり",
         {},
         "",
         [](F &f) {
             // Claim 2 gets no receipt tick, because its received amount is 0 and would stop the
             // run. The ticks are spread unevenly so that the claim lists differ: the detail and
             // the receipt show [1,3], where the unticked claim 2 leaves no 0.
             Tick(f, 1, {A, I, D, K, R});
             Tick(f, 2, {A, K});
             Tick(f, 3, {D, R});
         },
         0,
         {},
         L{"repCsEstimate2A4 Est 1x1 [1,2] preview", "repCsEstItemA4 Est 2x1 [1] P1 preview",
           "repCsEstItemA4 Est 3x1 [1,3] P2 preview", "repCsEstAskA4OnM Est 4x2 [1,2] preview",
           "repCsEstPay2A4 Est 5x2 [1,3] preview"},
         [](F &, const CsPrintRecords &r) {
             // The last document is the receipt for [1,3], yet its records hold three claims:
             // which of them a document covers is told by the job, not by the records.
             QStringList claims;
             for (const clsCsEstAsk &a : r.Asks)
                 claims << ClaimText(a);
             // The stored parties keep their numbers although the billing rows were not edited.
             EXPECT_FALSE(r.Asks[0].ClaimNo.isEmpty());
             EXPECT_FALSE(r.Asks[1].ClaimNo.isEmpty());
             // The party numbers are put in from the result itself, so the test asks that they
             // exist but not what they are; claim 3, paid by the person, has none. The three
             // claimed amounts add up to the total: 335,990 + 95,997 + 47,998 = 479,985.
             EXPECT_EQ(claims, (QStringList{"1|1|" + r.Asks[0].ClaimNo + "|架空市社会保険事務所|335990|335990",
                                            "2|10|" + r.Asks[1].ClaimNo + "|架空市福祉事務所|95997|0",
                                            "3|99||見本 太郎|47998|47998"}));
         }},
        {"受領印 なし",
         {},
         "",
         [](F &f) {
             // Index 1 is なし, which turns the claim form from the OnM to the NoM layout.
             f.optRcvMark[1]->setChecked(true);
             Tick(f, 1, {K});
         },
         0,
         {},
         L{"repCsEstAskA4NoM Est 4x2 [1] preview"}},
        {"three accounts",
         {},
         "[PayBank]\nPlural=True\n",
         [](F &f) { Tick(f, 1, {K}); },
         0,
         {},
         L{"repCsEstAskA4NoM2 Est 4x2 [1] preview"}},
        {"B5 papers",
         {{21, "2"}, {23, "2"}, {25, "2"}, {27, "2"}, {29, "2"}},
         "[PayBank]\nPlural=true\n",
         [](F &f) {
             // Plural is on here too, but the B5 claim form has one layout and ignores it; on A4
             // the same INI text gives the NoM2 layout, as in the run before.
             Tick(f, 1, {A, I, D, K, R});
         },
         0,
         {},
         L{"repCsEstimateB5 Est 1x1 [1] preview", "repCsEstItemB5 Est 2x1 [1] P1 preview",
           "repCsEstItemB5 Est 3x1 [1] P2 preview", "repCsEstAskB5 Est 4x2 [1] preview",
           "repCsEstPayB5 Est 5x2 [1] preview"}},
        {"one copy of claims (39) and receipts (15)",
         {{39, "2"}, {15, "2"}},
         "",
         [](F &f) {
             // Both forms print two copies in the other runs; the value 2 in their setting brings
             // each down to one.
             Tick(f, 1, {K, R});
         },
         0,
         {},
         L{"repCsEstAskA4OnM Est 4x1 [1] preview", "repCsEstPay2A4 Est 5x1 [1] preview"}},
        {"労災 estimate, 請書 above [Receipt] Price, then the estimate",
         {{41, "2"}},
         "[Receipt]\nPrice=479984\n",
         [](F &f) {
             // The total of 479,985 is one yen above the limit, so the 請書 prints, directly after
             // the 労災 estimate and before the ordinary estimate of claim 2.
             WorkClaimFirst(f);
             Tick(f, 1, {A});
             Tick(f, 2, {A});
         },
         0,
         {},
         L{"repCsEstWorkimateA4 Est 1x1 [1] preview", "repCsEstReceipt Receipt 1x1 [1] preview",
           "repCsEstimate2A4 Est 1x1 [0,2] preview"}},
        {"労災 estimate alone, total not above [Receipt] Price",
         {{41, "2"}},
         "[Receipt]\nPrice=479985\n",
         [](F &f) {
             // The limit equals the total here, which is not enough: the total must be greater.
             WorkClaimFirst(f);
             Tick(f, 1, {A});
         },
         0,
         {},
         L{"repCsEstWorkimateA4 Est 1x1 [1] preview"}},
        // The default [Receipt] Price of 500,000 against a total of 500,000 and of 500,001 (a
        // part line raised by 18,196 or 18,197 yen: 合計 454,546 or 454,547 and 10 % tax).
        {"労災 estimate at 500,000: no 請書",
         {{41, "2"}},
         "",
         partsRaisedBy(18196),
         0,
         {},
         L{"repCsEstWorkimateA4 Est 1x1 [1] preview"},
         [](F &, const CsPrintRecords &r) { EXPECT_EQ(r.Est.EstSum, QStringLiteral("500000")); }},
        {"労災 estimate at 500,001: the 請書 after it",
         {{41, "2"}},
         "",
         partsRaisedBy(18197),
         0,
         {},
         L{"repCsEstWorkimateA4 Est 1x1 [1] preview", "repCsEstReceipt Receipt 1x1 [1] preview"},
         [](F &, const CsPrintRecords &r) { EXPECT_EQ(r.Est.EstSum, QStringLiteral("500001")); }},
        {"two 労災 claims: one 請書",
         {{41, "2"}},
         "[Receipt]\nPrice=400000\n",
         [](F &f) {
             // The second row is changed directly and needs its own refresh to reach the print
             // tab. Its amounts are not typed again, since 見 alone asks for none. Both claims
             // share one 労災 estimate, and the 請書 covers [1,2] together.
             WorkClaimFirst(f);
             f.flxIns->SetTextMatrix(2, F::BcInsNo, QStringLiteral("14"));
             f.flxIns->SetTextMatrix(2, F::BcInsNm, QStringLiteral("労災"));
             P::RefreshPrintTab(f);
             Tick(f, 1, {A});
             Tick(f, 2, {A});
         },
         0,
         {},
         L{"repCsEstWorkimateA4 Est 1x1 [1,2] preview", "repCsEstReceipt Receipt 1x1 [1,2] preview"}},
        {"[Receipt] Price no number: 901 after the 労災 estimate",
         {{41, "2"}},
         "[Receipt]\nPrice=abc\n",
         [](F &f) {
             // The limit is read after the 労災 estimate has printed, so that document is already
             // out when 901 comes. The error ends the run: the ordinary estimate of claim 2,
             // though ticked, is not printed.
             WorkClaimFirst(f);
             Tick(f, 1, {A});
             Tick(f, 2, {A});
         },
         0,
         {{901, QStringLiteral("設定ファイル '%1' の [Receipt] にある Price の値 'abc' は数値ではありません。")
                    .arg(IniPath())}},
         L{"repCsEstWorkimateA4 Est 1x1 [1] preview"}},
        {"労災 claim on the ordinary estimate without setting 41",
         {{41, "1"}},
         "",
         [](F &f) {
             // With 41 at 1 the 労災 claim is handled like the others, so 明 prints as well and the
             // message about the 内訳書 does not appear.
             WorkClaimFirst(f);
             Tick(f, 1, {A, I, D});
         },
         0,
         {},
         L{"repCsEstimate2A4 Est 1x1 [1] preview", "repCsEstItemA4 Est 2x1 [1] P1 preview",
           "repCsEstItemA4 Est 3x1 [1] P2 preview"}},
        {"労災 breakdown of 殻構造義足",
         {{41, "2"}},
         "",
         firstItem("殻構造義足"),
         0,
         {},
         L{"repCsEstWorkKara1 WorkData 2x1 [1] P1 preview", "repCsEstWorkKara2 WorkData 2x1 [1] P1 preview",
           "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"労災 breakdown of 殻構造義手",
         {{41, "2"}},
         "",
         firstItem("殻構造義手"),
         0,
         {},
         L{"repCsEstWorkKara1 WorkData 2x1 [1] P1 preview", "repCsEstWorkKara2 WorkData 2x1 [1] P1 preview",
           "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"労災 breakdown of 骨格構造義手",
         {{41, "2"}},
         "",
         firstItem("骨格構造義手"),
         0,
         {},
         L{"repCsEstWorkFrame1 WorkData 2x1 [1] P1 preview", "repCsEstWorkFrame2 WorkData 2x1 [1] P1 preview",
           "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"労災 breakdown of 骨格構造義足",
         {{41, "2"}},
         "",
         firstItem("骨格構造義足"),
         0,
         {},
         L{"repCsEstWorkFrame1 WorkData 2x1 [1] P1 preview", "repCsEstWorkFrame2 WorkData 2x1 [1] P1 preview",
           "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"労災 breakdown of 靴型装具",
         {{41, "2"}},
         "",
         firstItem("靴型装具"),
         0,
         {},
         L{"repCsEstWorkEquip1 WorkEquip 2x1 [1] P1 preview", "repCsEstWorkEquip2 WorkEquip 2x1 [1] P1 preview",
           "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"労災 breakdown of 電動車椅子",
         {{41, "2"}},
         "",
         firstItem("電動車椅子"),
         0,
         {},
         L{"repCsEstWorkWheelchair1 WorkOther 2x1 [1] preview", "repCsEstWorkWheelchair3 WorkOther 2x1 [1] preview",
           "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"労災 breakdown of another item, B5 breakdown",
         {{41, "2"}, {23, "2"}},
         "",
         firstItem("座位保持装置"),
         0,
         {},
         L{"repCsEstItemA4 WorkOther 2x1 [1] P1 preview", "repCsEstItemB5 Est 2x1 [0,2] P1 preview"}},
        {"明 of a 労災 claim: the message only",
         {{41, "2"}},
         "",
         [](F &f) {
             // 明 is the single tick and has no 労災 form, so nothing is left to print; the run ends
             // with the box and without the message 102 for an empty selection.
             WorkClaimFirst(f);
             Tick(f, 1, {D});
         },
         0,
         {{-1, kWorkDetail}},
         L{}},
        {"明 of a 労災 claim and another",
         {{41, "2"}},
         "",
         [](F &f) {
             // The box does not stop the run: claim 1 is left out, its place marked by the 0, and
             // claim 2 still gets its detail.
             WorkClaimFirst(f);
             Tick(f, 1, {D});
             Tick(f, 2, {D});
         },
         0,
         {{-1, kWorkDetail}},
         L{"repCsEstItemA4 Est 3x1 [0,2] P2 preview"}},
        {"WorkOutPut TRUE with setting 43 = 1",
         {{43, "1"}},
         "[WorkAsk]\nWorkOutPut=TRUE\n",
         [](F &f) {
             // The INI switch is enough to send the 労災 claim to its own form while 43 is 1. It is
             // written in capitals here and in small letters in a later test, and both are
             // understood.
             WorkClaimFirst(f);
             Tick(f, 1, {K});
             Tick(f, 2, {K});
         },
         0,
         {},
         L{"repCsEstWorkAskA4 Est 4x2 [1] preview", "repCsEstAskA4OnM Est 4x2 [0,2] preview"}},
        {"setting 43 = 2",
         {{43, "2"}, {39, "2"}},
         "",
         [](F &f) {
             // The value 2 picks the other 労災 claim form. Setting 39 is given too, to show that
             // its single copy applies to this form as it does to the ordinary one.
             WorkClaimFirst(f);
             Tick(f, 1, {K});
         },
         0,
         {},
         L{"repCsEstWorkAsk2A4 Est 4x1 [1] preview"}},
        {"印刷 of a changed estimate answered No",
         {},
         "",
         [](F &f) { Tick(f, 1, {A}); },
         1,
         {{902, kUnsaved}, {203, QStringLiteral("印刷を開始しますか？"), vbNo}},
         L{},
         {},
         {},
         true},
        {"印刷 answered Yes",
         {},
         "",
         [](F &f) { Tick(f, 1, {A}); },
         1,
         {{203, QString(), vbYes}},
         L{"repCsEstimate2A4 Est 1x1 [1] print"}},
        {"領収書印刷 with 内金額 30,000",
         {},
         "",
         [](F &f) { f.numPartialPayment->SetValue(30000.0); },
         2,
         {},
         L{"repCsEstPay2A4 Est 5x2 [1] simple preview"},
         [](F &f, const CsPrintRecords &r) {
             // The part payment is carried into the received amount of claim 1 on the screen, and
             // the receipt shows that figure. No tick is needed for this button.
             EXPECT_EQ(f.numPayPrice[0]->Value(), QStringLiteral("30000"));
             EXPECT_EQ(r.Asks[0].PayPrice, QStringLiteral("30000"));
         }},
        // Pressed while 社保's 保険名 is being emptied in its open list: the edit is taken and the
        // claims follow their payers first, so the receipt is 生活保護's, now claim 1, with its
        // own amounts (社保's money is with no other payer).
        {"領収書印刷 with billing row 1 emptied in its open cell",
         {},
         "",
         [](F &f) {
             // The editor is left open on purpose, so that the press of the button has to finish
             // it. The loop clears the edited flag after this setup, so the expected 902 shows
             // that the edit was taken during the press.
             f.flxIns->setFocus();
             ASSERT_TRUE(f.flxIns->EditCell(1, F::BcInsNm));
             auto *list = qobject_cast<QComboBox *>(f.flxIns->Editor());
             ASSERT_NE(list, nullptr);
             list->setCurrentIndex(list->findText(QString()));
         },
         2,
         {{902, kUnsaved}},
         L{"repCsEstPay2A4 Est 5x2 [1] simple preview"},
         [](F &f, const CsPrintRecords &r) {
             QStringList claims;
             // Put together by hand instead of with ClaimText, because the party number is not
             // known beforehand.
             for (const clsCsEstAsk &a : r.Asks)
                 claims << QStringList{a.AskNo, a.InsNo, a.ClaimNm, a.AskPrice, a.PayPrice}.join(QLatin1Char('|'));
             // With 社保 gone the others move up, 2 to 1 and 3 to 2, each with its own amounts; the
             // 335,990 of 社保 is not handed on.
             EXPECT_EQ(claims, (QStringList{"1|10|架空市福祉事務所|95997|0", "2|99|見本 太郎|47998|47998"}));
             EXPECT_FALSE(f.flxIns->IsEditing());
             // The part payment follows the new claim 1, which has received nothing.
             EXPECT_EQ(f.numPartialPayment->Value(), QStringLiteral("0"));
         }},
        {"領収書印刷 with 内金額 0, one copy",
         {{15, "2"}},
         "",
         [](F &f) { f.numPartialPayment->SetValue(0.0); },
         2,
         {},
         L{"repCsEstPay2A4 Est 5x1 [1] simple preview"}},
        {"領収書印刷 without a billing party",
         {},
         "",
         noBillingRows,
         2,
         {},
         L{"repCsEstPay2A4 Est 5x2 [1] preview"},
         [](F &, const CsPrintRecords &r) {
             // With no payer to receive from, the button prints the receipt of the run without a
             // billing party, for the whole total and as an ordinary preview. value(0) gives an
             // empty claim if the list is empty, so a failure shows as a difference in text.
             EXPECT_EQ(ClaimText(r.Asks.value(0)), QStringLiteral("1|0|0||479985|479985"));
         }},
        {"a layout the program does not have",
         {},
         "",
         [](F &f) {
             // The estimate is out before the breakdown fails, and the receipt after it does not
             // print although its layout has a routine: a missing layout ends the run.
             Tick(f, 1, {A, I, R});
         },
         0,
         {{901, QStringLiteral("帳票「repCsEstItemA4」はこのプログラムに組み込まれていません。")}},
         L{"repCsEstimate2A4 Est 1x1 [1] preview"},
         {},
         QStringLiteral("repCsEstItemA4")},
        {"opinion, A4", {{31, "1"}, {32, "1"}}, "", [](F &) {}, 10, {}, L{"repCsEstOpinionA4T141 Opinion preview"}},
        {"opinion, B5", {{31, "2"}, {32, "1"}}, "", [](F &) {}, 12, {}, L{"repCsEstOpinionB5T141 Opinion preview"}},
        {"opinion with the age, A4",
         {{31, "1"}, {32, "2"}},
         "",
         [](F &) {},
         10,
         {},
         L{"repCsEstOpinionA4T145 Opinion preview"}},
        {"opinion with the age, B5, printed",
         {{31, "2"}, {32, "2"}},
         "",
         [](F &) {},
         11,
         {{203, QString(), vbYes}},
         L{"repCsEstOpinionB5T145 Opinion print"},
         [](F &, const CsPrintRecords &r) { EXPECT_EQ(r.Chart.DiseaseNm, QStringLiteral("右大腿切断")); }},
        {"opinion of a changed estimate, 印刷 answered No",
         {},
         "",
         [](F &) {},
         11,
         {{902, kUnsaved}, {203, QString(), vbNo}},
         L{},
         {},
         {},
         true},
    };

    for (const Run &run : runs) {
        SCOPED_TRACE(run.name);
        // The runs share one database, so the old values are noted here and written back at the
        // end; a setting left over would change the layouts or copies of the runs that follow.
        std::vector<std::pair<int, QString>> saved;
        for (const auto &[no, value] : run.settings) {
            Recordset rs =
                Conn()->OpenRecordset(QStringLiteral("SELECT [設定値] FROM [システム設定] WHERE [No] = %1").arg(no));
            saved.emplace_back(no, rs.Value(0));
            SetSetting(no, QString::fromLatin1(value));
        }
        // The INI text starts from the default for each run, so a section added by one run does
        // not reach the next.
        WriteIni(DefaultIniText() + run.ini);
        RecordPrints(run.missing);
        Printed.clear();
        Last = CsPrintRecords();

        auto f = Open(1, estId);
        // Index 2 of both button rows is pressed from the basic tab, the others from the print
        // tab: 2 % 10 and 12 % 10 are both 2.
        f->tabCsEst->SetTab(run.button % 10 == 2 ? F::TabBasic : F::TabPrint);
        run.setup(*f);
        // Set after setup, whose changes to the screen would otherwise bring up 902 in runs that
        // do not expect it.
        P::SetEdited(*f, run.changed);
        // Messages are lined up before the click, because the whole run, questions included,
        // happens inside it.
        for (const Msg &m : run.msgs) {
            if (m.code < 0)
                Msgs().ExpectBox(m.text, m.answer);
            else
                Msgs().ExpectMsg(m.code, m.text, m.answer);
        }
        (run.button >= 10 ? f->cmdOpnPrt[run.button - 10] : f->cmdEtcPrt[run.button])->click();
        Msgs().Verify();
        EXPECT_EQ(Printed, run.printed);
        if (run.check)
            run.check(*f, Last);
        // The screen is closed before the settings are put back, so none is open while they
        // change.
        f.reset();
        for (const auto &[no, value] : saved)
            SetSetting(no, value);
    }
}

// A ticked document of a billing row without a 請求先 would print "様" with no addressee: the
// print tab names the 法別 and the masters to fill and asks first; No prints nothing.
TEST_F(CsEstimatePrintTest, ATickedClaimWithoutAnAddresseeIsAskedAbout)
{
    const QString estId = StoreEstimate();
    RecordPrints();
    auto f = Open(1, estId);
    f->tabCsEst->SetTab(F::TabPrint);
    for (int c : {F::BcClaimNo, F::BcClaimCd, F::BcClaimNm})
        f->flxIns->SetTextMatrix(2, c, QString());
    // The print tab shows the billing rows as of its last refresh, so without this it would still
    // hold the old addressee.
    P::RefreshPrintTab(*f);
    ASSERT_TRUE(f->flxPrint->TextMatrix(2, F::PcClaimNm).isEmpty());
    // Without its party the row is another payer, whose claim starts empty: it is asked an amount.
    f->numAskPrice[1]->SetValue(95997.0);
    // A sound document is ticked beside the faulty one, so that the answer No is seen to stop the
    // whole run and not just the claim without an addressee.
    Tick(*f, 1, {F::PcEst});
    Tick(*f, 2, {F::PcAsk});
    P::SetEdited(*f, false);
    // The text as displayed is taken, not the cell's stored value, because the question names the
    // 法別 as the clerk sees it.
    const QString law = f->flxPrint->DisplayText(2, F::PcInsNo);
    ASSERT_FALSE(law.isEmpty());
    const QString question = "請求先が入っていない請求行があります（法別：" + law +
                             "）。\r\n"
                             "このまま印刷すると、宛名のない「様」だけの書類になります。\r\n"
                             "請求先は、基本情報管理の「請求先」で登録し、「法別－請求先」で法別に結び付けてから、"
                             "基本タブの法別の行で選んでください。\r\n\r\nこのまま印刷しますか？";
    Msgs().ExpectMsg(905, question, vbNo);
    f->cmdEtcPrt[0]->click();
    Msgs().Verify();
    EXPECT_TRUE(Printed.isEmpty());
    Msgs().SaveLastPng("frmCsEstimate_EmptyClaimWarning.png");

    // The same press asks again: the earlier No is not remembered, and Yes prints both ticked
    // documents as they are.
    Msgs().ExpectMsg(905, question, vbYes);
    f->cmdEtcPrt[0]->click();
    Msgs().Verify();
    EXPECT_EQ(Printed.size(), 2);

    // Only a ticked row counts: the row with its party alone prints without a question.
    f->flxPrint->SetChecked(2, F::PcAsk, false);
    Printed.clear();
    f->cmdEtcPrt[0]->click();
    // No message is lined up for this press, so the question must not come up.
    Msgs().Verify();
    EXPECT_EQ(Printed.size(), 1);
}

// 印刷 of several ticked documents on a printer that is not there: the clerk hears it once for
// the run, not once for each document.
TEST_F(CsEstimatePrintTest, AMissingPrinterIsReportedOncePerRun)
{
    // RecordPrints is not called here, because the printer is looked for by the real routines and
    // the renderer.
    const QString estId = StoreEstimate();
    // Errors raised while a report prints are turned into message boxes, which the test can then
    // expect.
    Report::SetErrorHandler([](const AppError &e) { ShowError(e); });
    WriteIni(DefaultIniText() + "[Printer]\nDevice=存在しないプリンタ\n");
    auto f = Open(1, estId);
    f->tabCsEst->SetTab(F::TabPrint);
    // Several kinds of document and a second claim are ticked, so that a refusal for each document
    // would show as more than one box.
    Tick(*f, 1, {F::PcEst, F::PcItm, F::PcAsk});
    Tick(*f, 3, {F::PcEst});
    Msgs().ExpectMsg(203, QString(), vbYes);
    // The expected text is built by the renderer's own function from the printers of this machine,
    // so the test holds wherever it runs.
    Msgs().ExpectMsg(901, ReportRenderer::MissingPrinterMessage(QStringLiteral("存在しないプリンタ"),
                                                                ReportRenderer::PrinterNames()));
    f->cmdEtcPrt[1]->click();
    Msgs().Verify();
    // Two in all: the question 203 and a single refusal.
    EXPECT_EQ(Msgs().Shown().size(), 2);
    // The handler is shared by the whole program and the TearDown above resets just the hooks, so
    // the test takes it off itself.
    Report::SetErrorHandler(nullptr);
}

// 印刷 of a document's preview, twice, on a printer that is not there: a print the clerk asks of
// the preview is the clerk's, not the run's, so each refusal is said and written to the day log,
// the second as the first.
TEST_F(CsEstimatePrintTest, EveryRefusedPrintOfAPreviewIsSaidAndLogged)
{
    const QString estId = StoreEstimate();
    Report::SetErrorHandler([](const AppError &e) { ShowError(e); });
    WriteIni(DefaultIniText() + "[Printer]\nDevice=存在しないプリンタ\n");
    auto f = Open(1, estId);
    f->tabCsEst->SetTab(F::TabPrint);
    Tick(*f, 1, {F::PcEst});
    int previews = 0;
    // The hook stands in for the preview window and acts as the clerk, printing twice from the one
    // preview; both attempts must return false.
    Report::SetPreviewHook([&](Report &r) {
        ++previews;
        EXPECT_FALSE(r.PrintReport(true));
        EXPECT_FALSE(r.PrintReport(true));
    });
    const QString missing =
        ReportRenderer::MissingPrinterMessage(QStringLiteral("存在しないプリンタ"), ReportRenderer::PrinterNames());
    Msgs().ExpectMsg(901, missing);
    Msgs().ExpectMsg(901, missing);
    // The length of the log before the click, so that older entries are not counted.
    const int mark = int(LogMessages().size());
    f->cmdEtcPrt[0]->click();
    Msgs().Verify();
    EXPECT_EQ(previews, 1);
    // The log is searched for the first line of the message alone, since the rest of it spans
    // further lines.
    EXPECT_EQ(LogMessages().mid(mark).filter(missing.section(QLatin1Char('\n'), 0, 0)).size(), 2)
        << LogMessages().mid(mark).join(u'|').toStdString();
    Report::SetErrorHandler(nullptr);
}

// The first billing row made the 労災 claim of 神奈川労働局.
void WorkAccidentFirstRow(F &f)
{
    // Unlike WorkClaimFirst this also changes the party, and gives it by name alone: the number
    // and code of the old party are emptied so that they do not stay beside the new name.
    RetypedClaimOne(f, [&] {
        f.flxIns->SetTextMatrix(1, F::BcInsNo, QStringLiteral("14"));
        f.flxIns->SetTextMatrix(1, F::BcInsNm, QStringLiteral("労災"));
        f.flxIns->SetTextMatrix(1, F::BcClaimNo, QString());
        f.flxIns->SetTextMatrix(1, F::BcClaimCd, QString());
        f.flxIns->SetTextMatrix(1, F::BcClaimNm, QStringLiteral("神奈川労働局"));
    });
}

// Every document the program has, printed from the stored sample estimate through the screen and
// the routines start-up registered: each preview is written as a PDF, and 印刷 prints at once.
TEST_F(CsEstimatePrintTest, EveryDocumentFromTheSampleEstimate)
{
    StoreSampleCompany();
    const QString estId = StoreEstimate();
    // PDFs of an earlier run are removed, so that a document no longer printed does not leave an
    // old file behind.
    ClearArtifacts(QStringLiteral("frmCsEstimate_print_*.pdf"));
    // The hook below holds this by reference, so the name set at the start of a pass goes into the
    // file names of that pass.
    QString pass;
    QStringList previewed;
    Report::SetPreviewHook([&](Report &r) {
        // A report that fails to run is listed with 0 pages, which then shows up in the comparison
        // with the expected documents.
        const int pages = r.Run() ? r.Pages().PageCount() : 0;
        previewed << QStringLiteral("%1 %2").arg(r.Layout().Name).arg(pages);
        // The running number keeps a layout that prints twice in a pass from overwriting itself,
        // for example A4_2 and A4_3 for the breakdown and the detail, both on repCsEstItemA4.
        const QString file =
            QStringLiteral("frmCsEstimate_print_%1_%2_%3.pdf").arg(pass).arg(previewed.size()).arg(r.Layout().Name);
        EXPECT_TRUE(r.SavePdf(ArtifactPath(file))) << file.toStdString();
    });
    QStringList printed;
    // Takes the place of the printer and notes the layout with its page count.
    Report::SetPrintHook([&](Report &r, const PageModel &pages) {
        printed << QStringLiteral("%1 %2").arg(r.Layout().Name).arg(pages.PageCount());
    });
    QByteArray b5Paper;
    for (const char *section :
         {"repCsEstimateB5", "repCsEstItemB5", "repCsEstAskB5", "repCsEstPayB5", "repCsEstOpinionB5T1"})
        b5Paper += QByteArray("[") + section + "]\nPageSize=13\n";
    // The number after a layout name is its page count with the copies included.
    const struct {
        const char *pass;
        std::vector<std::pair<int, const char *>> settings;
        const char *ini;
        std::function<void(F &)> setup;
        int button;
        QStringList documents;
    } passes[] = {
        {"A4",
         {},
         "",
         [](F &f) {
             // Claim 2 has no receipt tick because nothing has been received for it. The counts
             // follow: three claims of two pages in two copies make 12 for the claim form, two
             // paid claims of one page in two copies make 4 for the receipt.
             Tick(f, 1, {F::PcEst, F::PcItm, F::PcDtl, F::PcAsk, F::PcPay});
             Tick(f, 2, {F::PcEst, F::PcItm, F::PcDtl, F::PcAsk});
             Tick(f, 3, {F::PcEst, F::PcItm, F::PcDtl, F::PcAsk, F::PcPay});
         },
         0,
         {"repCsEstimate2A4 3", "repCsEstItemA4 3", "repCsEstItemA4 3", "repCsEstAskA4OnM 12", "repCsEstPay2A4 4"}},
        {"NoM",
         {},
         "",
         [](F &f) {
             f.optRcvMark[1]->setChecked(true);
             Tick(f, 2, {F::PcAsk});
         },
         0,
         {"repCsEstAskA4NoM 2"}},
        {"NoM2",
         {},
         "[PayBank]\nPlural=true\nBank1=見本銀行 架空支店\nChkAcnt1=普通 1234567\nBank2=架空信用金庫 "
         "本店\nChkAcnt2=当座 7654321\n",
         [](F &f) { Tick(f, 1, {F::PcAsk}); },
         0,
         {"repCsEstAskA4NoM2 2"}},
        {"B5",
         {{21, "2"}, {23, "2"}, {25, "2"}, {27, "2"}, {29, "2"}},
         "",
         [](F &f) {
             Tick(f, 1, {F::PcEst, F::PcItm, F::PcDtl, F::PcAsk, F::PcPay});
         },
         0,
         {"repCsEstimateB5 1", "repCsEstItemB5 1", "repCsEstItemB5 1", "repCsEstAskB5 2", "repCsEstPayB5 2"}},
        {"work",
         {{41, "2"}, {43, "2"}},
         "[Receipt]\nPrice=400000\n",
         [](F &f) {
             // The limit of 400,000 lies below the total of 479,985, so the 請書 joins the set. 明 is
             // not ticked, because for a 労災 claim it would bring up a box instead of a document.
             WorkAccidentFirstRow(f);
             Tick(f, 1, {F::PcEst, F::PcItm, F::PcAsk});
         },
         0,
         {"repCsEstWorkimateA4 1", "repCsEstReceipt 1", "repCsEstWorkKara1 2", "repCsEstWorkKara2 2",
          "repCsEstWorkAsk2A4 2"}},
        {"workAsk",
         {},
         "[WorkAsk]\nWorkOutPut=true\n",
         [](F &f) {
             WorkAccidentFirstRow(f);
             Tick(f, 1, {F::PcAsk});
         },
         0,
         {"repCsEstWorkAskA4 2"}},
        {"simple", {}, "", [](F &) {}, 2, {"repCsEstPay2A4 2"}},
        {"opinionA4", {{31, "1"}, {32, "1"}}, "", [](F &) {}, 10, {"repCsEstOpinionA4T141 1"}},
        {"opinionB5", {{31, "2"}, {32, "1"}}, "", [](F &) {}, 10, {"repCsEstOpinionB5T141 1"}},
        {"opinionA4age", {{31, "1"}, {32, "2"}}, "", [](F &) {}, 10, {"repCsEstOpinionA4T145 1"}},
        {"opinionB5age", {{31, "2"}, {32, "2"}}, "", [](F &) {}, 12, {"repCsEstOpinionB5T145 1"}},
    };
    for (const auto &p : passes) {
        SCOPED_TRACE(p.pass);
        pass = QString::fromLatin1(p.pass);
        previewed.clear();
        // The settings the passes use are put back to 1 before each one, so that a pass does not
        // inherit the B5 or 労災 choice of the one before. The copy settings 15 and 39 are left as
        // stored, which gives two copies.
        for (int no : {21, 23, 25, 27, 29, 31, 32, 41, 43})
            SetSetting(no, QStringLiteral("1"));
        for (const auto &[no, value] : p.settings)
            SetSetting(no, QString::fromLatin1(value));
        WriteIni(DefaultIniText() + b5Paper + p.ini);
        auto f = Open(1, estId);
        f->tabCsEst->SetTab(p.button % 10 == 2 ? F::TabBasic : F::TabPrint);
        p.setup(*f);
        (p.button >= 10 ? f->cmdOpnPrt[p.button - 10] : f->cmdEtcPrt[p.button])->click();
        // The passes expect no message, so a question or an error during the click fails here.
        Msgs().Verify();
        EXPECT_EQ(previewed, p.documents);
    }

    // 印刷 sends the documents to the printer without a preview.
    auto f = Open(1, estId);
    // The last pass left 31 and 32 at 2, but these concern the opinion alone; the estimate and
    // claim settings are back at 1, so the A4 layouts are expected.
    f->tabCsEst->SetTab(F::TabPrint);
    Tick(*f, 1, {F::PcEst, F::PcAsk});
    Msgs().ExpectMsg(203, QString(), vbYes);
    // Still holds the document of the last pass, which would spoil the check that no preview
    // opens.
    previewed.clear();
    f->cmdEtcPrt[1]->click();
    Msgs().Verify();
    EXPECT_TRUE(previewed.isEmpty());
    // One claim this time: one page for the estimate, and two pages in two copies for the claim
    // form.
    EXPECT_EQ(printed, (QStringList{"repCsEstimate2A4 1", "repCsEstAskA4OnM 4"}));

    // The print tab as the user leaves it, ticked.
    QApplication::processEvents();
    EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_print_tab.png"))));
}

} // namespace
