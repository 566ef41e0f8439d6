// The print tab of the estimate screen: the tick shortcuts and which boxes can be ticked, the
// sums of the claim amounts and their differences from the estimate total, ＊ and ▼ with the
// partial-amount dialog, the print lines and claim rows following their billing parties, 内金額
// as the first claim's 領収金額, the dates of the simple print frame, and the records a print
// gathers from the screen.
#include "estimates/editor/CsEstimateFixture.h"

#include "core/ModalHost.h"
#include "estimates/frmCalcPrice.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

using F = frmCsEstimate;
using P = CsEstimateProbe;

const QString kSocial = QStringLiteral("架空市社会保険事務所");
const QString kWelfare = QStringLiteral("架空市福祉事務所");
const QString kSelf = QStringLiteral("見本 太郎");

class CsEstimatePrintTabTest : public CsEstimateFixture {
protected:
    // A billing row of flxIns: its 法別No and party name ("" empties the row).
    static void SetBillingRow(F &f, int row, const QString &insNo, const QString &claimNm)
    {
        f.flxIns->SetTextMatrix(row, F::BcInsNo, insNo);
        f.flxIns->SetTextMatrix(row, F::BcClaimNm, claimNm);
    }
    // The ticks of a print line as five marks (見内明請領), "1" ticked.
    static QString Ticks(const F &f, int row)
    {
        QString out;
        for (int c = F::PcEst; c <= F::PcPay; ++c)
            out += f.flxPrint->Checked(row, c) ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
    static QStringList AllTicks(const F &f)
    {
        QStringList out;
        for (int r = 1; r <= F::PrintRows; ++r)
            out << Ticks(f, r);
        return out;
    }
    // A claim row: shown and enabled, its amounts and dates.
    static QString ClaimRow(const F &f, int k)
    {
        const bool shown = Shown(f.numAskPrice[k]) && Shown(f.lblClaim[k]) && Shown(f.idtPayDate[k]);
        const bool enabled =
            f.numAskPrice[k]->isEnabled() && f.cmdCalcPrice[k]->isEnabled() && f.idtPayDate[k]->isEnabled();
        return QStringLiteral("%1%2 %3 %4 %5 %6 %7")
            .arg(shown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                 enabled ? QString() : QStringLiteral("/off"), f.numAskPrice[k]->Value(), f.idtAskPrtDate[k]->Value(),
                 f.numPayPrice[k]->Value(), f.idtPayPrtDate[k]->Value(), f.idtPayDate[k]->Value())
            .trimmed();
    }
    // Flips a tick as the user does (the space bar on the cell).
    static void Toggle(F &f, int row, int col)
    {
        f.flxPrint->setFocus();
        f.flxPrint->SetCurrentCell(row, col);
        QTest::keyClick(f.flxPrint, Qt::Key_Space);
    }
    // Types an amount or date over what a box holds and leaves it (for the estimate name above
    // the tabs).
    static void Enter(F &f, QWidget *box, const QString &text)
    {
        ScreenDriving::Visit(box, f.txtEstName, [&] {
            QApplication::processEvents(); // the box selects its text on entry
            Type(box, text);
        });
    }
};

// The corner, a row number or a column caption only ever set ticks, and only on lines with a
// billing party; the user may tick and clear the five boxes of such lines and nothing else.
TEST_F(CsEstimatePrintTabTest, ShortcutsTickBillingLinesOnly)
{
    auto f = Open(0);
    emit f->flxPrint->CellClick(0, 0);
    Toggle(*f, 1, F::PcEst);
    EXPECT_EQ(AllTicks(*f), (QStringList{"00000", "00000", "00000", "00000"}));

    SetBillingRow(*f, 1, QStringLiteral("1"), kSocial);
    SetBillingRow(*f, 2, QStringLiteral("99"), kSelf);
    P::RefreshPrintTab(*f);
    const struct {
        int row, col;
        QStringList ticks;
    } clicks[] = {
        {0, F::PcEst, {"10000", "10000", "00000", "00000"}},
        {0, F::PcEst, {"10000", "10000", "00000", "00000"}}, // no toggle
        {2, 0, {"10000", "11111", "00000", "00000"}},
        {3, 0, {"10000", "11111", "00000", "00000"}},          // no party in row 3
        {1, F::PcInsNo, {"10000", "11111", "00000", "00000"}}, // a data cell
        {0, F::PcClaimNm, {"10000", "11111", "00000", "00000"}},
        {0, 0, {"11111", "11111", "00000", "00000"}},
    };
    for (const auto &c : clicks) {
        emit f->flxPrint->CellClick(c.row, c.col);
        EXPECT_EQ(AllTicks(*f), c.ticks) << c.row << "," << c.col;
    }
    Toggle(*f, 1, F::PcDtl);
    Toggle(*f, 3, F::PcDtl);
    EXPECT_EQ(AllTicks(*f), (QStringList{"11011", "11111", "00000", "00000"}));
    EXPECT_FALSE(f->flxPrint->EditCell(1, F::PcInsNo));
    EXPECT_FALSE(f->flxPrint->EditCell(1, F::PcClaimNm));
}

// The sums follow the amounts left, ＊ and ▼; the differences follow the sums and the estimate
// total; nothing is summed while the screen is being rebuilt.
TEST_F(CsEstimatePrintTabTest, SumsAndDifferences)
{
    auto f = Open(0);
    SetBillingRow(*f, 1, QStringLiteral("1"), kSocial);
    SetBillingRow(*f, 2, QStringLiteral("99"), kSelf);
    P::RefreshPrintTab(*f);
    P::SetTotalLabels(*f, 100000);
    const auto sums = [&] {
        return QStringList{f->lblAskPrice->text(), f->lblAskDiff->text(), f->lblPayPrice->text(),
                           f->lblPayDiff->text()};
    };
    EXPECT_EQ(sums(), (QStringList{"0", "100,000", "0", "100,000"}));

    Enter(*f, f->numAskPrice[0], QStringLiteral("30000"));
    EXPECT_EQ(sums(), (QStringList{"30,000", "70,000", "0", "100,000"}));
    EXPECT_TRUE(f->IsEdited());
    Enter(*f, f->numAskPrice[1], QStringLiteral("80000"));
    EXPECT_EQ(sums(), (QStringList{"110,000", "-10,000", "0", "100,000"}));

    P::SetEdited(*f, false);
    f->numAskPrice[1]->SetValue(12345.0);
    f->cmdMovePrice[1]->click();
    EXPECT_EQ(f->numPayPrice[1]->Value(), QStringLiteral("12345"));
    EXPECT_EQ(sums(), (QStringList{"110,000", "-10,000", "12,345", "87,655"}));
    EXPECT_TRUE(f->IsEdited());
    P::SetTotalLabels(*f, 50000);
    EXPECT_EQ(sums(), (QStringList{"110,000", "-60,000", "12,345", "37,655"}));

    // ＊ on an empty claimed amount empties the received amount.
    f->numAskPrice[0]->SetValue(QString());
    f->cmdMovePrice[0]->click();
    EXPECT_TRUE(f->numPayPrice[0]->IsNull());

    f->numAskPrice[0]->SetValue(1000.0);
    P::SetEdited(*f, false);
    P::SetInProcess(*f, true);
    ScreenDriving::Visit(f->numAskPrice[0], f->txtEstName, [] {});
    P::SetInProcess(*f, false);
    EXPECT_EQ(f->lblAskPrice->text(), QStringLiteral("110,000"));
    EXPECT_FALSE(f->IsEdited());
}

// 金額計算: the percentage of the remainder, half to the even yen; 反映 of 0 asks first; only an
// accepted amount comes back.
TEST_F(CsEstimatePrintTabTest, PartialAmountDialog)
{
    const QString zeroQuestion = QStringLiteral("金額 [　0] が設定されますがよろしいですか？");
    const struct {
        int32_t remainder;
        const char *percent; // "" leaves the box empty
        const char *shown;
        int answer; // to the zero question; 0: not asked; -1: ｷｬﾝｾﾙ pressed
        bool edited;
        const char *amount;
    } cases[] = {
        {70000, "100", "70,000", 0, true, "70000"}, {10001, "50", "5,000", 0, true, "5000"},
        {10003, "50", "5,002", 0, true, "5002"},    {-10000, "50", "-5,000", 0, true, "-5000"},
        {0, "30", "0", vbYes, true, "0"},           {0, "30", "0", vbNo, false, nullptr},
        {70000, "", "0", vbNo, false, nullptr},     {70000, "50", "35,000", -1, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.remainder).arg(c.percent).toStdString());
        frmCalcPrice dlg;
        dlg.SetAskDiff(c.remainder);
        ASSERT_TRUE(dlg.Loaded());
        EXPECT_EQ(dlg.numPercent->Value(), QStringLiteral("100"));
        dlg.numPercent->SetValue(QString::fromLatin1(c.percent));
        EXPECT_EQ(dlg.lblPrice->text(), c.shown);
        if (c.answer > 0)
            Msgs().ExpectBox(zeroQuestion, c.answer);
        (c.answer < 0 ? dlg.cmdCancel : dlg.cmdExec)->click();
        Msgs().Verify();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.Edited(), c.edited);
        if (c.amount) {
            EXPECT_EQ(dlg.AskPrice(), c.amount);
        }
    }

    // ▼ on the screen: opened below and right of the button on what is unclaimed; the claimed
    // amount takes the amount accepted, and keeps its value otherwise.
    auto f = Open(0);
    SetBillingRow(*f, 1, QStringLiteral("1"), kSocial);
    SetBillingRow(*f, 2, QStringLiteral("99"), kSelf);
    f->tabCsEst->SetTab(F::TabPrint);
    P::SetTotalLabels(*f, 100000);
    Enter(*f, f->numAskPrice[0], QStringLiteral("30001"));
    const QPoint corner =
        f->cmdCalcPrice[1]->mapToGlobal(QPoint(f->cmdCalcPrice[1]->width(), f->cmdCalcPrice[1]->height()));
    Msgs().ExpectModal(QStringLiteral("frmCalcPrice"), [&](QDialog *d) {
        auto *dlg = static_cast<frmCalcPrice *>(d);
        EXPECT_LE((dlg->pos() - corner).manhattanLength(), 2);
        EXPECT_EQ(dlg->lblPrice->text(), QStringLiteral("69,999"));
        dlg->numPercent->SetValue(50.0);
        dlg->adjustSize();
        EXPECT_TRUE(dlg->grab().save(ArtifactPath(QStringLiteral("frmCalcPrice.png"))));
        dlg->cmdExec->click();
        return QDialog::Accepted;
    });
    f->cmdCalcPrice[1]->click();
    Msgs().Verify();
    EXPECT_EQ(f->numAskPrice[1]->Value(), QStringLiteral("35000"));
    EXPECT_EQ(f->lblAskPrice->text(), QStringLiteral("65,001"));
    EXPECT_EQ(f->lblAskDiff->text(), QStringLiteral("34,999"));
    Msgs().ExpectModal(QStringLiteral("frmCalcPrice"), [](QDialog *d) {
        static_cast<frmCalcPrice *>(d)->cmdCancel->click();
        return QDialog::Rejected;
    });
    f->cmdCalcPrice[1]->click();
    Msgs().Verify();
    EXPECT_EQ(f->numAskPrice[1]->Value(), QStringLiteral("35000"));
}

// The print lines are rebuilt from the billing rows: ticks, amounts and dates move with their
// party; a party without a line of its own never takes over another party's amounts and dates.
TEST_F(CsEstimatePrintTabTest, PrintLinesFollowTheirParties)
{
    auto f = Open(0);
    SetBillingRow(*f, 1, QStringLiteral("1"), kSocial);
    SetBillingRow(*f, 2, QStringLiteral("10"), kWelfare);
    P::SetEdited(*f, false);
    f->tabCsEst->SetTab(F::TabPrint);
    EXPECT_FALSE(f->IsEdited());
    EXPECT_EQ(f->flxPrint->DisplayText(2, F::PcInsNo), QStringLiteral("生活保護"));
    f->flxPrint->SetChecked(1, F::PcEst, true);
    f->flxPrint->SetChecked(1, F::PcAsk, true);
    f->numAskPrice[1]->SetValue(5000.0);
    f->idtPayDate[0]->SetValue(QStringLiteral("2026/03/25"));

    // Swapped billing rows: the ticks, the amount and the date move with their parties.
    f->flxIns->SwapRows(1, 2);
    P::RefreshPrintTab(*f);
    EXPECT_EQ(f->flxPrint->TextMatrix(1, F::PcClaimNm), kWelfare);
    EXPECT_EQ(AllTicks(*f), (QStringList{"00000", "10010", "00000", "00000"}));
    EXPECT_EQ(ClaimRow(*f, 0), QStringLiteral("shown 5000  0"));
    EXPECT_EQ(ClaimRow(*f, 1), QStringLiteral("shown 0  0  2026/03/25"));
    EXPECT_EQ(f->lblAskPrice->text(), QStringLiteral("5,000"));

    // A third party: a new line without ticks and with an empty claim row (what its hidden claim
    // row held was nobody's).
    f->numAskPrice[2]->SetValue(777.0);
    SetBillingRow(*f, 3, QStringLiteral("99"), kSelf);
    P::RefreshPrintTab(*f);
    EXPECT_EQ(Ticks(*f, 3), QStringLiteral("00000"));
    EXPECT_EQ(ClaimRow(*f, 2), QStringLiteral("shown 0  0"));
    // ... and gone again: its claim row hidden, switched off and emptied.
    SetBillingRow(*f, 3, QString(), QString());
    P::RefreshPrintTab(*f);
    EXPECT_EQ(ClaimRow(*f, 2), QStringLiteral("hidden/off 0  0"));
    EXPECT_TRUE(f->flxPrint->TextMatrix(3, F::PcInsNo).isEmpty());

    // A party inserted above: its claim row held the amount of the party that moved down with
    // it, which the new party does not inherit (nor 社保's 入金日, which would save it as paid).
    f->flxIns->InsertRowKeepCount(1);
    SetBillingRow(*f, 1, QStringLiteral("12"), QStringLiteral("架空町役場"));
    P::RefreshPrintTab(*f);
    EXPECT_EQ(ClaimRow(*f, 0), QStringLiteral("shown 0  0"));
    EXPECT_EQ(ClaimRow(*f, 1), QStringLiteral("shown 5000  0"));
    EXPECT_EQ(ClaimRow(*f, 2), QStringLiteral("shown 0  0  2026/03/25"));
    EXPECT_EQ(AllTicks(*f), (QStringList{"00000", "00000", "10010", "00000"}));

    // The typed name corrected on its own row (no party of the master): the same payer, with its
    // claim row and its ticks. Another 法別: another payer, which starts with nothing; given its
    // 法別 back, it is the same claim again.
    f->numAskPrice[0]->SetValue(300.0);
    f->idtPayDate[0]->SetValue(QStringLiteral("2026/03/26"));
    f->flxPrint->SetChecked(1, F::PcPay, true);
    SetBillingRow(*f, 1, QStringLiteral("12"), QStringLiteral("架空町役場 福祉課"));
    P::RefreshPrintTab(*f);
    EXPECT_EQ(ClaimRow(*f, 0), QStringLiteral("shown 300  0  2026/03/26"));
    EXPECT_EQ(Ticks(*f, 1), QStringLiteral("00001"));
    SetBillingRow(*f, 1, QStringLiteral("13"), QStringLiteral("架空町役場"));
    P::RefreshPrintTab(*f);
    EXPECT_EQ(ClaimRow(*f, 0), QStringLiteral("shown 0  0"));
    EXPECT_EQ(Ticks(*f, 1), QStringLiteral("00000"));
    SetBillingRow(*f, 1, QStringLiteral("12"), QStringLiteral("架空町役場"));
    P::RefreshPrintTab(*f);
    EXPECT_EQ(ClaimRow(*f, 0), QStringLiteral("shown 300  0  2026/03/26"));
    EXPECT_EQ(Ticks(*f, 1), QStringLiteral("00001"));

    // A line whose 保険名 is "0" ends the reading: the lines below it are not carried over.
    f->flxPrint->SetTextMatrix(2, F::PcInsNo, QStringLiteral("0"));
    P::RefreshPrintTab(*f);
    EXPECT_EQ(Ticks(*f, 3), QStringLiteral("00000"));

    // No billing row at all: no line, every claim row hidden and emptied.
    for (int r = 1; r <= 3; ++r)
        SetBillingRow(*f, r, QString(), QString());
    P::SetEdited(*f, false);
    P::RefreshPrintTab(*f);
    EXPECT_FALSE(f->IsEdited());
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ClaimRow(*f, k), QStringLiteral("hidden/off 0  0")) << k;
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(f->flxPrint->TextMatrix(r, F::PcInsNo).isEmpty());
    EXPECT_EQ(f->lblAskPrice->text(), QStringLiteral("0"));
}

// 内金額 and the first claim's 領収金額 are one value: what is typed in either shows in the
// other and is what the print gathers and the save stores.
TEST_F(CsEstimatePrintTabTest, PartialPaymentIsTheFirstClaimsReceivedAmount)
{
    const QString estId = StoreEstimate();
    auto f = Open(1, estId);
    EXPECT_EQ(f->numPartialPayment->Value(), f->numPayPrice[0]->Value());
    Enter(*f, f->numPartialPayment, QStringLiteral("30000"));
    EXPECT_EQ(f->numPayPrice[0]->Value(), QStringLiteral("30000"));
    // The print tab's receipt total and difference follow at once.
    const auto shown = [](const QLabel *l) { return QString(l->text()).remove(',').toDouble(); };
    double received = 0;
    for (int k = 0; k < F::PrintRows; ++k)
        received += f->numPayPrice[k]->Number();
    EXPECT_EQ(shown(f->lblPayPrice), received);
    EXPECT_EQ(shown(f->lblPayDiff), shown(f->lblEstTotal[0]) - received);
    f->tabCsEst->SetTab(F::TabPrint);
    Enter(*f, f->numPayPrice[0], QStringLiteral("25000"));
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("25000"));
    CsPrintRecords r;
    ASSERT_TRUE(P::PrintInput(*f, r));
    EXPECT_EQ(r.Asks[0].PayPrice, QStringLiteral("25000"));

    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT [領収金額] FROM [顧客見積請求] WHERE [請求No] = 1"));
    EXPECT_EQ(rs.Value(0), QStringLiteral("25000"));
    EXPECT_EQ(f->numPayPrice[0]->Value(), QStringLiteral("25000"));
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("25000"));
}

// 内金額, the print tab's 請求金額 and 領収金額 and the partial-amount dialog read what they show or
// say why not: a refused entry names the box and its range, and the box keeps its value, on the
// screen and in what the save stores. A save by its key takes the entry being typed first.
TEST_F(CsEstimatePrintTabTest, AmountBoxesSayWhyTheyRefuse)
{
    const QString estId = StoreEstimate();
    const auto claims = [this] {
        return RecordsetRows(Conn()->OpenRecordset(QStringLiteral(
                                 "SELECT [請求No], [請求金額], [領収金額] FROM [顧客見積請求] ORDER BY [請求No]")),
                             {QStringLiteral("請求No"), QStringLiteral("請求金額"), QStringLiteral("領収金額")});
    };
    const QList<QStringList> stored = claims();
    auto f = Open(1, estId);
    const QStringList captions = ScreenDriving::ExpectNumberBoxesSayWhy(f.get());
    for (const char *caption : {"耐用年数", "内金額", "請求金額（請求先4）", "領収金額（請求先4）"})
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << caption;
    const QString range = QStringLiteral("に0～999,999,999の数値を入力して下さい。");
    const struct {
        int tab;
        ImNumber *box;
        const char *typed;
        const char *caption;
    } cases[] = {
        {F::TabBasic, f->numPartialPayment, "1,23", "内金額"},
        {F::TabBasic, f->numPartialPayment, "-5,000", "内金額"},
        {F::TabPrint, f->numPayPrice[0], "12,34", "領収金額（請求先1）"},
        {F::TabPrint, f->numAskPrice[1], "1,23", "請求金額（請求先2）"},
        {F::TabPrint, f->numAskPrice[1], "9,5997", "請求金額（請求先2）"},
        {F::TabPrint, f->numPayPrice[2], "4,79,98", "領収金額（請求先3）"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        f->tabCsEst->SetTab(c.tab);
        const QString before = c.box->Value();
        Msgs().ExpectMsg(101, QStringLiteral("「%1」").arg(QString::fromUtf8(c.caption)) + range);
        ScreenDriving::Visit(c.box, f->txtEstName, [&] {
            QApplication::processEvents(); // the box selects its text on entry
            Type(c.box, QString::fromLatin1(c.typed));
        });
        Msgs().Verify();
        EXPECT_EQ(c.box->Value(), before);
        EXPECT_EQ(f->numPartialPayment->Value(), f->numPayPrice[0]->Value());
    }
    Msgs().SaveLastPng(QStringLiteral("frmCsEstimate_amount_refused.png"));
    ScreenDriving::Activate(f.get());

    // 反映 by its key while "1,23" is still being typed in 内金額: refused, nothing stored.
    f->tabCsEst->SetTab(F::TabBasic);
    f->numPartialPayment->setFocus();
    QApplication::processEvents();
    f->numPartialPayment->selectAll();
    Type(f->numPartialPayment, QStringLiteral("1,23"));
    EXPECT_EQ(f->numPartialPayment->text(), "1,23");
    Msgs().ExpectMsg(101, QStringLiteral("「内金額」") + range);
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(claims(), stored);
    // Saved as shown: the claims as they were.
    f->txtEstName->setFocus();
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(claims(), stored);

    // The dialog's percentage: 0 to 100, a refused entry leaves the amount it showed.
    frmCalcPrice dlg;
    dlg.SetAskDiff(70000);
    ASSERT_TRUE(dlg.Loaded());
    ScreenDriving::ExpectNumberBoxesSayWhy(&dlg);
    ScreenDriving::Activate(&dlg);
    for (const char *typed : {"1,0", "150", "-5"}) {
        SCOPED_TRACE(typed);
        Msgs().ExpectMsg(101, QStringLiteral("「残金の割合」に0～100の数値を入力して下さい。"));
        ScreenDriving::Visit(dlg.numPercent, dlg.cmdCancel, [&] {
            QApplication::processEvents();
            Type(dlg.numPercent, QString::fromLatin1(typed));
        });
        Msgs().Verify();
        EXPECT_EQ(dlg.numPercent->Value(), QStringLiteral("100"));
        EXPECT_EQ(dlg.lblPrice->text(), QStringLiteral("70,000"));
    }
}

// The simple print frame: 採型日 and 領収書発行日 stand for the inputs of the schedule and print
// tabs (both ways for the receipt date); leaving 納品日 fills 納品 actual, and 納品 planned and 完成
// actual only where they are empty. A date typed there is never rewritten while it is typed.
TEST_F(CsEstimatePrintTabTest, SimplePrintFrameDates)
{
    auto f = Open(0);
    ScreenDriving::Visit(f->idtPickPtnDate2, f->txtEstName, [&] {
        Type(f->idtPickPtnDate2, QStringLiteral("2026/4/1"));
        Type(f->idtPickPtnDate2, QStringLiteral("5"));
        EXPECT_EQ(f->idtPickPtnDate2->text(), QStringLiteral("2026/4/15"));
    });
    EXPECT_EQ(f->idtPickPtnDate->Value(), QStringLiteral("2026/04/15"));
    EXPECT_EQ(f->lblOpnDate1->text(), QStringLiteral("2026/04/15"));

    f->idtDelvPlnDate->SetValue(QStringLiteral("2026/05/01"));
    Enter(*f, f->idtDelvFinDate2, QStringLiteral("2026/05/10"));
    EXPECT_EQ(f->idtDelvFinDate->Value(), QStringLiteral("2026/05/10"));
    EXPECT_EQ(f->idtDelvPlnDate->Value(), QStringLiteral("2026/05/01"));
    EXPECT_EQ(f->idtCmpltFinDate->Value(), QStringLiteral("2026/05/10"));

    P::SetEdited(*f, false);
    Enter(*f, f->idtPayPrtDate2, QStringLiteral("2026/05/20"));
    EXPECT_EQ(f->idtPayPrtDate[0]->Value(), QStringLiteral("2026/05/20"));
    f->idtPayPrtDate[0]->SetValue(QStringLiteral("2026/05/21"));
    EXPECT_EQ(f->idtPayPrtDate2->Value(), QStringLiteral("2026/05/21"));
    EXPECT_TRUE(f->IsEdited());
}

// What a print gathers from an estimate not saved yet: no keys, the items numbered as saved, a
// claim per billing row numbered 1 to n with its party and amounts, 内金額 as claim 1's 領収金額.
TEST_F(CsEstimatePrintTabTest, PrintInputOfAnUnsavedEstimate)
{
    auto f = Open(0);
    f->txtName1->SetText(QStringLiteral("北村"));
    f->txtName2->SetText(QStringLiteral("健一"));
    SetBillingRow(*f, 1, QStringLiteral("1"), kSocial);
    f->flxIns->SetTextMatrix(1, F::BcClaimNo, QStringLiteral("7"));
    SetBillingRow(*f, 3, QStringLiteral("99"), QStringLiteral("北村　健一"));
    P::RefreshPrintTab(*f);
    f->numAskPrice[0]->SetValue(90000.0);
    f->numAskPrice[1]->SetValue(10000.0);
    f->idtAskPrtDate[1]->SetValue(QStringLiteral("2026/04/02"));
    f->numPartialPayment->SetValue(30000.0);

    // Without a line there is nothing to print.
    CsPrintRecords r;
    Msgs().ExpectMsg(122, QStringLiteral("見積明細(基本・製作要素／完成要素)がありません。"));
    EXPECT_FALSE(P::PrintInput(*f, r));
    Msgs().Verify();

    const QStringList item = {"", "", "下肢装具", "採型区分A", "長下肢装具", "両側支柱", "1", "1"};
    for (int c = 1; c < item.size(); ++c)
        f->flxItem->SetTextMatrix(2, c, item[c]);
    P::HeldMakeElmts(*f) << SampleElement("2", "1", "基本価格", "採型", "1", "72000");
    ASSERT_TRUE(P::PrintInput(*f, r));
    EXPECT_TRUE(r.Est.EstId.isEmpty());
    EXPECT_TRUE(r.Est.EstNo.isEmpty());
    EXPECT_EQ(r.Est.EstSum, QStringLiteral("79200"));
    EXPECT_EQ(r.Cust.CustNm1, QStringLiteral("北村"));
    ASSERT_EQ(r.Items.size(), 1);
    EXPECT_EQ(r.Items[0].EstItemNo, QStringLiteral("1"));
    EXPECT_TRUE(r.Items[0].EstId.isEmpty());
    ASSERT_EQ(r.MkElms.size(), 1);
    EXPECT_EQ(r.MkElms[0].EstItemNo, QStringLiteral("1"));
    QStringList claims;
    for (const clsCsEstAsk &a : r.Asks)
        claims << QStringList{a.EstId, a.AskNo, a.InsNo, a.ClaimNo, a.ClaimNm, a.AskPrice, a.AskPrtDate, a.PayPrice}
                      .join('|');
    EXPECT_EQ(claims, (QStringList{QStringLiteral("|1|1|7|架空市社会保険事務所|90000||30000"),
                                   QStringLiteral("|2|99||北村　健一|10000|2026/04/02|0")}));
}

} // namespace
