// The print tab of the estimate editor: its controls, the print lines rebuilt from the billing
// rows, the claim amounts and dates with their sums, the partial-amount dialog, and the printing
// of the documents and the opinion through the documents' print step installed at start-up.
#include "estimates/frmCsEstimatePrintTab.h"

#include "estimates/frmCsEstimateLayoutKit.h"

#include "core/ModalHost.h"
#include "estimates/basCsEstimateDraft.h"
#include "estimates/clsCsEstimateDraft.h"
#include "platform/widgets/TabStrip.h"
#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/basReportUtil.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/basCsPrintRequest.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/frmCalcPrice.h"
#include "masters/clsClaim.h"
#include "masters/clsDoctor.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrder.h"
#include "masters/clsProducer.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/clsIME.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <iterator>

namespace frmCsEstimatePrintTab_detail {

// Shared by the sums and the differences, so that a caption written here can be read back by
// AmountOfCaption: 42000 becomes "42,000" and reads as 42000 again. Decimals are not shown, so
// they do not enter a later difference either.
const QString kAmount = QStringLiteral("#,##0");
const QString kDate = QStringLiteral("yyyy/MM/dd");
const QString kCrLf = QStringLiteral("\r\n");
const QString kSaveAfter = QStringLiteral("印刷終了後必ず反映処理を実行してください。");
const QString kNoLines = QStringLiteral("見積明細(基本・製作要素／完成要素)");
// An amount label's caption read back as a number ("1,234,567" gives 1234567, "" gives 0).
double AmountOfCaption(const QLabel *label) { return Val(Format(label->text(), QStringLiteral("0"))); }

// What the screen does while a print run goes on: the hourglass while a document is made, the
// window kept alive after it, and the notices between documents.
void ShowPrintProgress(const CsPrintProgress &Progress)
{
    // Printing turns the hourglass on and Notice turns it off before its message box, so the user
    // is not asked to answer under a wait cursor. The next Printing step turns it on again.
    switch (Progress.What) {
    case CsPrintProgress::Kind::Printing: SetWaitCursor(true); break;
    case CsPrintProgress::Kind::Printed: QApplication::processEvents(); break;
    case CsPrintProgress::Kind::Notice:
        SetWaitCursor(false);
        MsgBox(Progress.Text, vbOKOnly);
        break;
    }
}

} // namespace frmCsEstimatePrintTab_detail

// Fills the insurance column's list with one "|#number;name" entry per insurance, so the cell
// holds the number while the grid can show the name. TextMatrix is therefore read for the number
// and DisplayText for the name, as ConfirmEmptyClaims does.
void frmCsEstimatePrintTab::SetupPrintGrid()
{
    QList<clsIns> list;
    Shared<clsInsManager>().GetList(list, QString(), QStringLiteral("[法別No]"), 2);
    QString names;
    for (const clsIns &ins : list)
        names += QStringLiteral("|#") + ins.InsNo + QLatin1Char(';') + ins.InsNm;
    flxPrint->SetColComboList(PcInsNo, names);
    ShadeGridColumns(flxPrint, {PcInsNo, PcClaimNm});
}

// A line counts as billing when its insurance number is not blank after trimming. The names and
// ticks play no part, so a line without a payer name is still a billing line, which is the case
// ConfirmEmptyClaims asks about.
bool frmCsEstimatePrintTab::IsBillingLine(int Row) const
{
    return !RTrim(flxPrint->TextMatrix(Row, PcInsNo)).isEmpty();
}

// Takes a copy of the print lines as the screen shows them: ticks and names from the grid, money
// and dates from the claim boxes, and the claim, row and party numbers kept beside them.
// RefreshPrintTab needs this copy because it clears the grid before it writes the lines back.
void frmCsEstimatePrintTab::GetPrintSettings(QList<PrintLine> &Settings) const
{
    Settings.clear();
    for (int r = 1; r <= PrintRows; ++r) {
        const QString insNo = RTrim(flxPrint->TextMatrix(r, PcInsNo));
        if (insNo.isEmpty() || insNo == QStringLiteral("0"))
            break;
        // Grid rows count from 1 because row 0 is the heading; the boxes and the Line arrays count
        // from 0. Grid row 1 goes with numAskPrice[0].
        const int k = r - 1;
        PrintLine line;
        for (int c = PcEst; c <= PcPay; ++c)
            line.Ticks[c - PcEst] = RTrim(flxPrint->TextMatrix(r, c));
        line.InsNo = insNo;
        line.ClaimNm = RTrim(flxPrint->TextMatrix(r, PcClaimNm));
        // An empty amount stays empty ("" as the box gives it): a claim or receipt of an amount
        // left empty prints, one typed as 0 does not.
        line.AskPrice = numAskPrice[k]->Value();
        line.AskPrtDate = idtAskPrtDate[k]->Value();
        line.PayPrice = numPayPrice[k]->Value();
        line.PayPrtDate = idtPayPrtDate[k]->Value();
        line.PayDate = idtPayDate[k]->Value();
        // These three numbers tell whose line it is once it has left its row: the stored claim's
        // number (0 for a claim typed since), the number of the billing row it was shown for, and
        // the payer. LinesOfRows matches by them.
        line.ClaimNo = LineClaimNo[k];
        line.RowNo = LineRowNo[k];
        line.PartyNo = LinePartyNo[k];
        Settings << line;
    }
}

// Rebuilds the print lines and claim rows after the billing rows changed. It copies the lines on
// screen, lets LinesOfRows decide which billing row each one belongs to, writes them back in the
// new order and keeps the leftovers in GoneLines. Nothing is moved in place, so payers that swap
// rows cannot overwrite each other's money.
void frmCsEstimatePrintTab::RefreshPrintTab()
{
    // Writing the date boxes below fires their Change handlers, which set ScreenEdited. The state
    // is remembered here and put back at the end, so a rebuild alone does not make the estimate
    // count as edited.
    const bool edited = IsEdited();
    // The destructor clears the flag on every way out, an exception included. If it stayed set,
    // typing in the first receipt amount would no longer be copied to 内金額, because that handler
    // does nothing while ClaimRowsMoving is true.
    struct Moving {
        bool &flag;
        ~Moving() { flag = false; }
    } moving{ClaimRowsMoving};
    ClaimRowsMoving = true;
    QList<clsIns> inss;
    QList<clsClaim> parties;
    GetInsClaimInput(inss, parties);
    QList<PrintLine> old;
    GetPrintSettings(old);
    // Billing rows beyond PrintRows get no print line. All indexes up to count are valid in inss,
    // and the same cut list goes into the matching below, so source has one entry per row handled
    // here.
    const int count = static_cast<int>(std::min<qsizetype>(inss.size(), PrintRows));

    // Each billing row takes the line of the claim it is (LinesOfRows): a payer taken out and
    // chosen again, in any row, comes back with its money and dates. A row that is no claim with a
    // line starts empty, and a line no row takes is kept aside with its amounts and dates.
    const QList<PrintLine> lines = old + GoneLines;
    // The numbers are read together with the rows, since a line keeps the number of the row it was
    // last shown for. A later rebuild can then recognise a self-paying party by it.
    const QList<int> rowClaimNos = BillingRowClaimNos();
    const QList<clsCsEstAsk> now = CsClaimsOfBillingRows(inss.mid(0, count), parties, rowClaimNos);
    QList<int> storedNos;
    // source[i] is the index in lines for billing row i, or -1 when the row has no line. Indexes
    // below old.size() are lines now on screen; the rest are lines set aside by an earlier
    // rebuild.
    const QList<qsizetype> source = LinesOfRows(lines, now, storedNos);
    QList<bool> taken(lines.size(), false);
    for (const qsizetype s : source)
        if (s >= 0)
            taken[s] = true;
    // Example: payers A and B are on screen and B is replaced by C. Row 1 takes A's line, row 2
    // gets -1, and B's line ends up in gone with its amounts and dates until B is chosen again.
    QList<PrintLine> gone;
    for (qsizetype s = 0; s < lines.size(); ++s)
        if (!taken[s])
            gone << lines[s];

    // From here the grid no longer holds the old ticks and names; they exist in lines alone.
    // Redrawing is held back so the half-filled grid is not shown.
    flxPrint->SetRedraw(false);
    flxPrint->ClearData();
    for (int i = 0; i < PrintRows; ++i) {
        const bool billing = i < count;
        // Points into lines, which is const and outlives the loop. It is null both for a row past
        // the last billing row and for a billing row without a line, and the branches below tell
        // the two apart through billing.
        const PrintLine *line = billing && source[i] >= 0 ? &lines[source[i]] : nullptr;
        // value(i) gives 0 for an index outside the list, so a row without a number gets 0, which
        // LinesOfRows reads as "no stored claim".
        LineClaimNo[i] = billing ? storedNos.value(i) : 0;
        LineRowNo[i] = billing ? rowClaimNos.value(i) : 0;
        LinePartyNo[i] = billing ? parties[i].ClaimNo : QString();
        if (billing) {
            // Insurance and payer come from the billing row, not from the line taken, so a changed
            // name shows at once. The line supplies the ticks, money and dates.
            flxPrint->SetTextMatrix(i + 1, PcInsNo, inss[i].InsNo);
            flxPrint->SetTextMatrix(i + 1, PcClaimNm, parties[i].ClaimNm);
        }
        if (line) {
            for (int c = PcEst; c <= PcPay; ++c)
                flxPrint->SetTextMatrix(i + 1, c, line->Ticks[c - PcEst]);
            numAskPrice[i]->SetValue(line->AskPrice);
            idtAskPrtDate[i]->SetValue(line->AskPrtDate);
            numPayPrice[i]->SetValue(line->PayPrice);
            idtPayPrtDate[i]->SetValue(line->PayPrtDate);
            idtPayDate[i]->SetValue(line->PayDate);
        } else if (!billing || !lines.isEmpty()) {
            // No line of its own (where there were lines before): it starts empty. Where there
            // were none, the claim rows hold what was typed for the rows as they stand.
            numAskPrice[i]->SetValue(0.0);
            // Both amounts are set to 0 and not left empty, which matters for printing: an empty
            // amount prints, a 0 does not.
            numPayPrice[i]->SetValue(0.0);
            idtAskPrtDate[i]->SetValue(QString());
            idtPayPrtDate[i]->SetValue(QString());
            idtPayDate[i]->SetValue(QString());
        }
        // Enabling and showing go together here: a billing row can be typed in, and a row past the
        // last one is hidden as well as disabled.
        SetClaimRowState(i, billing, billing);
    }
    // Replaces the old list instead of adding to it. The earlier GoneLines were part of lines, so
    // those still without a row are in gone again, and adding would double them.
    GoneLines = gone;
    // 内金額 is claim 1's 領収金額: it shows what the payer now in claim 1 holds. The first
    // billing rows, where there never was a line, take it into claim 1 as an advance payment
    // typed before any payer; once lines went, 内金額 may still show the money of a payer that
    // went, which moves to no other payer. With no billing row it keeps its value.
    if (count > 0 && numPayPrice[0]->Number() != PartialPayment()) {
        // Example: 5000 typed in 内金額 before any payer goes into claim 1 when the first billing row
        // appears. If payer A with 5000 is later replaced by B, claim 1 holds 0, so 内金額 is set to
        // 0 and the 5000 stays with A's line in GoneLines.
        if (lines.isEmpty())
            numPayPrice[0]->SetValue(PartialPayment());
        else
            SetPartialPayment(numPayPrice[0]->Number());
    }
    flxPrint->SetRedraw(true);
    // The sums follow the amounts that moved or went.
    ShowClaimSum(numAskPrice, lblAskPrice);
    // ShowClaimSum is used and not SumClaimAmounts, because the latter skips its work while
    // InProcess is set and marks the screen as edited.
    ShowClaimSum(numPayPrice, lblPayPrice);
    SetEdited(edited);
}

// Finds the line for each billing row in two passes: first rows that are a stored claim, by the
// claim's number, then the remaining rows among lines that belong to no stored claim. It returns
// an index into Lines or -1 per row, and fills RowStoredNos with the stored claim's number or 0.
QList<qsizetype> frmCsEstimatePrintTab::LinesOfRows(const QList<PrintLine> &Lines, const QList<clsCsEstAsk> &Rows,
                                                    QList<int> &RowStoredNos) const
{
    // The stored claim each row is: the match the save keeps the stored claims by, over the
    // claims as they were read, while the screen names the estimate they were read for.
    const bool stored = !ShownClaimsOf.isEmpty() && ShownClaimsOf == RTrim(StoredEstId());
    // If the screen now names another estimate, or no claims were read, an empty list is matched,
    // so no row counts as stored and the claims of the earlier estimate cannot lend it their
    // numbers. claimOf[j] is then negative for all rows and ShownClaims is not indexed below.
    const QList<qsizetype> claimOf = SameClaims(stored ? ShownClaims : QList<clsCsEstAsk>(), Rows);
    QList<qsizetype> source(Rows.size(), -1);
    QList<bool> taken(Lines.size(), false);
    RowStoredNos = QList<int>(Rows.size(), 0);
    for (qsizetype j = 0; j < Rows.size(); ++j) {
        if (claimOf[j] < 0)
            continue;
        // The number is recorded even if no line is found for it, so a row that lost its line is
        // still known as that stored claim the next time the lines are read. Such a row takes no
        // part in the second pass.
        RowStoredNos[j] = CLng(Val(ShownClaims[claimOf[j]].AskNo));
        for (qsizetype s = 0; s < Lines.size() && source[j] < 0; ++s)
            if (!taken[s] && Lines[s].ClaimNo == RowStoredNos[j]) {
                // Marking the line keeps a second row with the same claim number from getting the
                // same money. The search ends here because source[j] is no longer negative.
                taken[s] = true;
                source[j] = s;
            }
    }
    // The other rows among the lines of claims typed since the estimate was read: the same payer,
    // or the self-paying party of the row the line was shown for last.
    QList<qsizetype> typedLines, typedRows;
    // was and now hold only the leftovers, so their indexes differ from those of Lines and Rows;
    // typedLines and typedRows keep the way back. With line claim numbers 1, 0, 0, typedLines is
    // {1, 2}.
    QList<clsCsEstAsk> was, now;
    for (qsizetype s = 0; s < Lines.size(); ++s) {
        // A line of a stored claim is not offered to another row, even when its own claim has left
        // the billing rows. Its money stays with that claim and RefreshPrintTab sets it aside.
        if (Lines[s].ClaimNo != 0)
            continue;
        clsCsEstAsk claim;
        // AskNo carries the billing row's number here, not a stored claim's number. It lets the
        // matching tell apart self-paying parties, for which the payer alone is not enough.
        claim.AskNo = QString::number(Lines[s].RowNo);
        claim.InsNo = Lines[s].InsNo;
        claim.ClaimNo = Lines[s].PartyNo;
        claim.ClaimNm = Lines[s].ClaimNm;
        was << claim;
        typedLines << s;
    }
    for (qsizetype j = 0; j < Rows.size(); ++j)
        if (claimOf[j] < 0) {
            now << Rows[j];
            typedRows << j;
        }
    const QList<qsizetype> same = SameClaims(was, now);
    for (qsizetype k = 0; k < same.size(); ++k)
        if (same[k] >= 0)
            source[typedRows[k]] = typedLines[same[k]];
    return source;
}

// Brings a box or cell still being typed in to an end before a print reads the screen. If the
// entry is refused it returns false and the print must stop. The print lines are rebuilt
// afterwards because the entry taken may have changed a billing row.
bool frmCsEstimatePrintTab::TakeTypedEntry()
{
    if (!TakeEntriesForSave(Window()))
        return false;
    RefreshPrintTab();
    return true;
}

// Heading clicks are shortcuts for ticking: the corner ticks all documents on all billing lines, a
// row heading one line, a column heading one document on all billing lines. They set ticks and do
// not clear them. A click on an ordinary cell matches no branch and is left to the grid's own
// editing.
void frmCsEstimatePrintTab::flxPrint_Click(int Row, int Col)
{
    try {
        const auto tickLine = [this](int r) {
            for (int c = PcEst; c <= PcPay; ++c)
                flxPrint->SetChecked(r, c, true);
        };
        if (Row == 0 && Col == 0) {
            for (int r = 1; r <= PrintRows; ++r)
                if (IsBillingLine(r))
                    tickLine(r);
        } else if (Col == 0 && Row > 0) {
            if (IsBillingLine(Row))
                tickLine(Row);
        } else if (Row == 0 && Col >= PcEst && Col <= PcPay) {
            for (int r = 1; r <= PrintRows; ++r)
                if (IsBillingLine(r))
                    flxPrint->SetChecked(r, Col, true);
        }
    } catch (...) {
        ShowError();
    }
}

// Lets the user edit the tick columns of billing lines and nothing else; insurance and payer are
// changed in the billing rows, from which RefreshPrintTab copies them. An exception cancels the
// edit too, so a failed check does not open the cell.
void frmCsEstimatePrintTab::flxPrint_BeforeEdit(int Row, int Col, bool *Cancel)
{
    try {
        if (Ime)
            Ime->SetIMEOpen(false);
        if (Col < PcEst || Col > PcPay || !IsBillingLine(Row))
            *Cancel = true;
    } catch (...) {
        *Cancel = true;
        ShowError();
    }
}

// The variant for a change made by the user: it shows the sum and marks the screen as edited.
// While InProcess is set it does neither, so boxes filled by the program do not count as typing.
void frmCsEstimatePrintTab::SumClaimAmounts(ImNumber *const Boxes[4], QLabel *Sum)
{
    if (InProcess)
        return;
    try {
        ShowClaimSum(Boxes, Sum);
        ScreenEdited = true;
    } catch (...) {
        ShowError();
    }
}

// Adds up all PrintRows boxes, hidden rows included, so a row without a billing party has to hold
// 0 or the total would contain money nobody can see. The caption is written before
// ClaimSumChanged, which reads it back.
void frmCsEstimatePrintTab::ShowClaimSum(ImNumber *const Boxes[4], QLabel *Sum)
{
    double sum = 0;
    for (int i = 0; i < PrintRows; ++i)
        sum += CCur(Boxes[i]->Number());
    Sum->setText(Format(sum, frmCsEstimatePrintTab_detail::kAmount));
    ClaimSumChanged(Sum);
}

// Shows the estimate total minus the given sum: a total of "100,000" and claims of "70,000" give
// "30,000", and claims above the total give a negative figure. Both numbers come from captions, so
// these must be up to date. A label other than lblAskPrice is taken as the receipt sum.
void frmCsEstimatePrintTab::ClaimSumChanged(QLabel *Sum)
{
    QLabel *diff = Sum == lblAskPrice ? lblAskDiff : lblPayDiff;
    diff->setText(Format(frmCsEstimatePrintTab_detail::AmountOfCaption(lblEstTotal[0]) -
                             frmCsEstimatePrintTab_detail::AmountOfCaption(Sum),
                         frmCsEstimatePrintTab_detail::kAmount));
}

// To be called after the new estimate total is in lblEstTotal[0]. The two sums do not depend on
// the total, so just their differences are worked out again.
void frmCsEstimatePrintTab::EstTotalChanged()
{
    ClaimSumChanged(lblAskPrice);
    ClaimSumChanged(lblPayPrice);
}

// Copies the claim amount of one row to its receipt amount. Value() is used and not Number(), so
// an empty claim stays empty on the receipt side instead of becoming 0. The sum is called here
// because setting a box from code does not make it lose the focus, which is what normally triggers
// it.
void frmCsEstimatePrintTab::cmdMovePrice_Click(int Index)
{
    try {
        numPayPrice[Index]->SetValue(numAskPrice[Index]->Value());
        SumClaimAmounts(numPayPrice, lblPayPrice);
    } catch (...) {
        ShowError();
    }
}

// Opens the partial-amount dialog for one claim row and takes over its result. The dialog is given
// the part of the estimate not yet claimed, read from lblAskDiff. If it could not load, or was
// closed without an edit, the row stays as it was.
void frmCsEstimatePrintTab::cmdCalcPrice_Click(int Index)
{
    try {
        // Just below and to the right of the button pressed.
        QPushButton *button = cmdCalcPrice[Index];
        const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
        frmCalcPrice dlg(Window());
        dlg.SetAskDiff(static_cast<int32_t>(frmCsEstimatePrintTab_detail::AmountOfCaption(lblAskDiff)));
        // The dialog takes its position in twips, while Qt gives the corner in screen pixels,
        // hence the conversion.
        dlg.SetXpos(WidgetKit::PxToTwips(corner.x()));
        dlg.SetYpos(WidgetKit::PxToTwips(corner.y()));
        if (!dlg.Loaded())
            return;
        ShowModal(&dlg);
        if (!dlg.Edited())
            return;
        numAskPrice[Index]->SetValue(dlg.AskPrice());
        SumClaimAmounts(numAskPrice, lblAskPrice);
    } catch (...) {
        ShowError();
    }
}

// Runs a document print from button to printer: take the open entry, read the draft, let
// ChooseCsDocuments decide what is printed, ask about lines without a payer, then print. Each step
// can end the run. Index is cast directly to CsPrintButton, so the buttons must stay in the order
// of that enum.
void frmCsEstimatePrintTab::cmdEtcPrt_Click(int Index)
{
    try {
        // A print started from a box or cell still being typed in prints the edit taken.
        if (!TakeTypedEntry())
            return;
        // The choices as the draft reads them.
        clsCsEstimateDraft draft;
        ReadDraft(draft);
        CsPrintTab tab = draft.Print;
        tab.Button = static_cast<CsPrintButton>(Index);
        const CsDocumentChoice choice = ChooseCsDocuments(tab);
        if (choice.RefuseMsg != 0) {
            ShowMsg(choice.RefuseMsg, choice.RefuseWord);
            if (choice.FocusLine > 0)
                (choice.FocusPay ? numPayPrice : numAskPrice)[choice.FocusLine - 1]->setFocus();
            return;
        }
        // The amount must be in the box before PrintDocuments runs, because that reads a new draft
        // from the screen; the draft read above does not contain it. For the same reason it is set
        // whether or not it is announced.
        if (choice.ReceivedAmount) {
            if (choice.AnnounceReceived)
                ShowMsg(902, QStringLiteral("領収金額を自動設定しました。") + frmCsEstimatePrintTab_detail::kCrLf +
                                 frmCsEstimatePrintTab_detail::kSaveAfter);
            numPayPrice[0]->SetValue(static_cast<double>(*choice.ReceivedAmount));
            SumClaimAmounts(numPayPrice, lblPayPrice);
        }
        // ConfirmEmptyClaims and PrintDocuments take a plain array of five lists, so the choice is
        // copied into one. The lists hold print line numbers counted from 1.
        QList<int32_t> chosen[5];
        std::copy(choice.Chosen.begin(), choice.Chosen.end(), std::begin(chosen));
        // With AutoPrint the estimate itself is the billing party, so a missing payer name on a
        // line is not asked about.
        if (!choice.AutoPrint && !ConfirmEmptyClaims(chosen))
            return;
        PrintDocuments(tab.Button != CsPrintButton::Print, chosen, choice.AutoPrint, choice.Warn, choice.Simple);
    } catch (...) {
        // The failure may have come while a document was being made, with the hourglass still on.
        // It is taken off before the error is shown.
        SetWaitCursor(false);
        ShowError();
    }
}

// Looks for billing lines that are about to print without a payer name and asks whether to go on.
// It returns true when there are none or the user answers yes. Blank grid lines are left out even
// if a list names them.
bool frmCsEstimatePrintTab::ConfirmEmptyClaims(const QList<int32_t> (&Chosen)[5])
{
    QStringList laws;
    for (int r = 1; r <= PrintRows; ++r) {
        // One hit in any of the five lists is enough, so a line chosen for three documents is
        // named once in the message.
        const bool ticked =
            std::any_of(std::begin(Chosen), std::end(Chosen), [r](const QList<int32_t> &l) { return l.contains(r); });
        if (ticked && IsBillingLine(r) && IsEmptyText(flxPrint->TextMatrix(r, PcClaimNm))) {
            // The insurance name is preferred; if the list has no name to show, the bare number is
            // named so that the user can still find the line.
            const QString law = RTrim(flxPrint->DisplayText(r, PcInsNo));
            laws << (law.isEmpty() ? RTrim(flxPrint->TextMatrix(r, PcInsNo)) : law);
        }
    }
    if (laws.isEmpty())
        return true;
    return ShowMsg(905, QStringLiteral("請求先が入っていない請求行があります（法別：%1）。")
                                .arg(laws.join(QStringLiteral("、"))) +
                            frmCsEstimatePrintTab_detail::kCrLf +
                            QStringLiteral("このまま印刷すると、宛名のない「様」だけの書類になります。") +
                            frmCsEstimatePrintTab_detail::kCrLf +
                            QStringLiteral(
                                "請求先は、基本情報管理の「請求先」で登録し、「法別－請求先」で法別に結び付けてから、"
                                "基本タブの法別の行で選んでください。") +
                            frmCsEstimatePrintTab_detail::kCrLf + frmCsEstimatePrintTab_detail::kCrLf +
                            QStringLiteral("このまま印刷しますか？")) == vbYes;
}

// Reads the screen once more and hands the records to the print step. The messages come first: a
// notice about unsaved data, which does not stop the run, and a question asked for a real print
// but not for a preview.
void frmCsEstimatePrintTab::PrintDocuments(bool Preview, QList<int32_t> (&Chosen)[5], bool AutoPrint, bool Warn,
                                           bool SimpleFlg)
{
    if (Warn && (RTrim(StoredEstId()).isEmpty() || IsEdited()))
        ShowMsg(902, QStringLiteral("データベースに未反映の情報があります。") + frmCsEstimatePrintTab_detail::kCrLf +
                         frmCsEstimatePrintTab_detail::kSaveAfter);
    if (!Preview && ShowMsg(203, QString()) != vbYes)
        return;

    WaitCursorScope hourglass;
    clsCsEstimateDraft draft;
    if (!ReadPrintDraft(draft))
        return;
    // The records are a copy, so the claim added below for AutoPrint reaches the print but neither
    // the screen nor the draft.
    CsPrintRecords rec = CsDocumentRecords(draft);
    if (AutoPrint) {
        // The estimate itself stands in for a billing party, for its whole total.
        clsCsEstAsk self;
        self.EstId = rec.Est.EstId;
        self.AskNo = QStringLiteral("1");
        self.InsNo = QStringLiteral("0");
        self.ClaimNo = QStringLiteral("0");
        // Claim and receipt both get the whole estimate: an EstSum of 45000 gives "45000" in both.
        // The amounts are stored as text, so the sum goes through CLng first.
        self.AskPrice = QString::number(CLng(rec.Est.EstSum));
        self.PayPrice = self.AskPrice;
        rec.Asks << self;
    }
    CsPrintRequest request;
    std::copy(std::begin(Chosen), std::end(Chosen), request.Chosen.begin());
    request.Preview = Preview;
    request.RcvMark = draft.RcvMark;
    request.Simple = SimpleFlg;
    request.Settings = ReadCsPrintSettings();
    PrintCsDocuments(request, rec, &frmCsEstimatePrintTab_detail::ShowPrintProgress);
}

// Prints or previews the opinion. Button 1 prints after a question, the others preview. Unsaved
// data is announced but does not stop it, and since GetOpinionInput does not check the estimate
// lines, an opinion can be made for an estimate without any.
void frmCsEstimatePrintTab::cmdOpnPrt_Click(int Index)
{
    try {
        if (!TakeTypedEntry())
            return;
        if (RTrim(StoredEstId()).isEmpty() || IsEdited())
            ShowMsg(902, QStringLiteral("データベースに未反映の情報があります。") +
                             frmCsEstimatePrintTab_detail::kCrLf + frmCsEstimatePrintTab_detail::kSaveAfter);
        if (Index == 1 && ShowMsg(203, QString()) != vbYes)
            return;
        WaitCursorScope hourglass;
        CsPrintRecords rec;
        if (!GetOpinionInput(rec.Est, rec.Cust, rec.Chart))
            return;
        CsPrintRequest request;
        // Marks the request as an opinion. No document lists are filled, as an opinion does not
        // depend on the ticks of the print lines.
        request.Opinion = true;
        request.Preview = Index != 1;
        request.Settings = ReadCsPrintSettings();
        PrintCsDocuments(request, rec, &frmCsEstimatePrintTab_detail::ShowPrintProgress);
    } catch (...) {
        SetWaitCursor(false);
        ShowError();
    }
}

// Claim amounts and dates, one row per billing row.
QGroupBox *frmCsEstimatePrintTab::BuildClaimGroup(QFrame *frame)
{
    using namespace CsEstimateLayoutKit;
    // The grid has the headings in row 0, the four claim rows in rows 1 to 4, the sums in row 5
    // and the differences in row 6. Column 0 holds the captions.
    auto *claims = MakeGroup(frame, QStringLiteral("fraClaim"), QStringLiteral("請求・入金情報："));
    auto *cg = FormGrid();
    const QString heads[] = {QStringLiteral("請求金額"), QString(), QStringLiteral("請求書発行日"),
                             QStringLiteral("領収金額"), QString(), QStringLiteral("領収書発行日"),
                             QStringLiteral("入金日")};
    // Heading n stands in column n + 1. The two empty texts belong to the button columns, so
    // removing one would shift the headings after it away from their boxes.
    for (int col = 0; col < 7; ++col) {
        auto *hl = new QLabel(heads[col], claims);
        hl->setAlignment(Qt::AlignCenter);
        cg->addWidget(hl, 0, col + 1);
    }
    const QString rowCaptions[4] = {QStringLiteral("請求先1："), QStringLiteral("2："), QStringLiteral("3："),
                                    QStringLiteral("4：")};
    for (int i = 0; i < 4; ++i) {
        lblClaim[i] = MakeIndexed(Caption(claims, rowCaptions[i]), QStringLiteral("lblClaim"), i);
        numAskPrice[i] = MakeIndexed(MakeNumber(claims, QString(), QStringLiteral("#,##0"), 999999999, kAmountWidth),
                                     QStringLiteral("numAskPrice"), i);
        cmdCalcPrice[i] =
            MakeIndexed(SmallButton(claims, QString(), QStringLiteral("▼")), QStringLiteral("cmdCalcPrice"), i);
        idtAskPrtDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtAskPrtDate"), i);
        numPayPrice[i] = MakeIndexed(MakeNumber(claims, QString(), QStringLiteral("#,##0"), 999999999, kAmountWidth),
                                     QStringLiteral("numPayPrice"), i);
        // The column and the billing row name an amount in its messages.
        const QString row = QStringLiteral("（請求先%1）").arg(i + 1);
        // Messages about the first row's claim amount then speak of "請求金額（請求先1）". The captions
        // reuse heads, so the indexes must follow its order.
        SetEntryCaption(numAskPrice[i], heads[0] + row);
        SetEntryCaption(numPayPrice[i], heads[3] + row);
        cmdMovePrice[i] =
            MakeIndexed(SmallButton(claims, QString(), QStringLiteral("＊")), QStringLiteral("cmdMovePrice"), i);
        idtPayPrtDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtPayPrtDate"), i);
        idtPayDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtPayDate"), i);
        SetEntryCaption(idtAskPrtDate[i], heads[2] + row);
        SetEntryCaption(idtPayPrtDate[i], heads[5] + row);
        SetEntryCaption(idtPayDate[i], heads[6] + row);
        // The order here is the column order and must agree with heads: claim amount in column 1,
        // receipt amount in column 4, where their sums are placed below as well.
        QWidget *const cells[] = {lblClaim[i],    numAskPrice[i],  cmdCalcPrice[i],  idtAskPrtDate[i],
                                  numPayPrice[i], cmdMovePrice[i], idtPayPrtDate[i], idtPayDate[i]};
        for (int col = 0; col < 8; ++col) {
            // A row hidden for want of a billing party keeps its room, so that neither the columns
            // nor the sums move with the number of parties an estimate bills.
            KeepPlaceWhenHidden(cells[col]);
            cg->addWidget(cells[col], i + 1, col);
        }
    }
    lblAskPrice = Amount(claims, QStringLiteral("lblAskPrice"));
    lblAskDiff = Amount(claims, QStringLiteral("lblAskDiff"));
    lblPayPrice = Amount(claims, QStringLiteral("lblPayPrice"));
    lblPayDiff = Amount(claims, QStringLiteral("lblPayDiff"));
    cg->addWidget(Caption(claims, QStringLiteral("合計：")), 5, 0);
    cg->addWidget(lblAskPrice, 5, 1);
    cg->addWidget(Caption(claims, QStringLiteral("合計：")), 5, 3);
    cg->addWidget(lblPayPrice, 5, 4);
    cg->addWidget(Caption(claims, QStringLiteral("見積 - 請求：")), 6, 0);
    cg->addWidget(lblAskDiff, 6, 1);
    cg->addWidget(Caption(claims, QStringLiteral("見積 - 領収：")), 6, 3);
    cg->addWidget(lblPayDiff, 6, 4);
    // Column 8 and row 7 hold no widget. Giving them the stretch keeps the boxes together at the
    // top left when the window grows.
    cg->setColumnStretch(8, 1);
    cg->setRowStretch(7, 1);
    Contain(claims, cg);
    return claims;
}

// Creates the controls of the tab first and then arranges them: print lines and buttons on the
// left, issue dates and the opinion on the right, the claim group below. It must run before
// ConnectPrintHandlers and before anything is shown on the tab.
void frmCsEstimatePrintTab::BuildPrintTab(QFrame *frame)
{
    using namespace CsEstimateLayoutKit;
    // The headings and widths stand in the order of the grid's Pc columns, with the row heading
    // first. The tick columns PcEst to PcPay must stay next to each other, since loops run from
    // one to the other and use c - PcEst as index.
    flxPrint =
        MakeEditGrid(frame, QStringLiteral("flxPrint"), PrintRows,
                     {QString(), QStringLiteral("見"), QStringLiteral("内"), QStringLiteral("明"), QStringLiteral("請"),
                      QStringLiteral("領"), QStringLiteral("保険名"), QStringLiteral("請求先")},
                     {270, 495, 495, 495, 495, 495, 1395, 2040});
    for (int col = PcEst; col <= PcPay; ++col)
        flxPrint->SetColCheckBox(col, true);
    FitRows(flxPrint, PrintRows);
    FitColumns(flxPrint);

    cmdEtcPrt[0] =
        MakeIndexed(MakeButton(frame, QString(), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&I)")), QStringLiteral("cmdEtcPrt"), 0);
    cmdEtcPrt[1] =
        MakeIndexed(MakeButton(frame, QString(), QStringLiteral("印刷(&P)")), QStringLiteral("cmdEtcPrt"), 1);
    fraRcvMark = MakeGroup(frame, QStringLiteral("fraRcvMark"), QStringLiteral("受領印"));
    optRcvMark[0] =
        MakeIndexed(new QRadioButton(QStringLiteral(" あ り"), fraRcvMark), QStringLiteral("optRcvMark"), 0);
    optRcvMark[1] =
        MakeIndexed(new QRadioButton(QStringLiteral(" な し"), fraRcvMark), QStringLiteral("optRcvMark"), 1);
    // あり is the starting choice. It also holds when SetRcvMarkVisible hides the frame, because
    // ReadPrintInto reads this button whether it can be seen or not.
    optRcvMark[0]->setChecked(true);
    auto *rl = new QHBoxLayout(fraRcvMark);
    rl->setContentsMargins(TwipsToPx(120), TwipsToPx(30), TwipsToPx(120), TwipsToPx(60));
    rl->addWidget(optRcvMark[0]);
    rl->addWidget(optRcvMark[1]);

    QGroupBox *claims = BuildClaimGroup(frame);

    // Issue dates and the opinion.
    idtEstPrtDate = MakeDate(frame, QStringLiteral("idtEstPrtDate"));
    idtItmPrtDate = MakeDate(frame, QStringLiteral("idtItmPrtDate"));
    idtDtlPrtDate = MakeDate(frame, QStringLiteral("idtDtlPrtDate"));
    auto *opinion = MakeGroup(frame, QStringLiteral("fraOpinion"), QString());
    cmdOpnPrt[0] =
        MakeIndexed(MakeButton(opinion, QString(), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&J)")), QStringLiteral("cmdOpnPrt"), 0);
    cmdOpnPrt[1] =
        MakeIndexed(MakeButton(opinion, QString(), QStringLiteral("印刷(&Q)")), QStringLiteral("cmdOpnPrt"), 1);
    // Display only: the estimate screen fills these two labels from its 採型日 and from 納品実績日, or
    // 納品予定日 while the former is empty.
    lblOpnDate1 = MakeDisplayLabel(opinion, QStringLiteral("lblOpnDate1"), 1700, Qt::AlignCenter);
    lblOpnDate2 = MakeDisplayLabel(opinion, QStringLiteral("lblOpnDate2"), 1700, Qt::AlignCenter);
    for (QPushButton *b : {cmdEtcPrt[0], cmdEtcPrt[1], cmdOpnPrt[0], cmdOpnPrt[1]})
        KeepPlaceWhenHidden(b);

    auto *left = new QVBoxLayout;
    left->setSpacing(TwipsToPx(90));
    left->addWidget(Text(frame, QStringLiteral("印刷指定：")));
    left->addWidget(flxPrint);
    auto *estPrint = new QHBoxLayout;
    estPrint->setSpacing(TwipsToPx(kGap));
    estPrint->addWidget(Text(frame, QStringLiteral("見積印刷指定：")));
    estPrint->addWidget(cmdEtcPrt[0]);
    estPrint->addWidget(cmdEtcPrt[1]);
    estPrint->addSpacing(TwipsToPx(240));
    estPrint->addWidget(fraRcvMark);
    estPrint->addStretch();
    left->addLayout(estPrint);

    auto *issue = FormGrid();
    const std::pair<const char16_t *, ImDate *> issued[] = {
        {u"見積書発行日：", idtEstPrtDate}, {u"内訳書発行日：", idtItmPrtDate}, {u"明細書発行日：", idtDtlPrtDate}};
    int r = 0;
    for (const auto &[caption, date] : issued) {
        QLabel *label = Caption(frame, QString::fromUtf16(caption));
        label->setBuddy(date); // names the box in its messages
        issue->addWidget(label, r, 0);
        issue->addWidget(date, r, 1, Qt::AlignLeft);
        ++r;
    }
    auto *og = FormGrid();
    og->addWidget(Caption(opinion, QStringLiteral("意見書印刷：")), 0, 0);
    og->addLayout(Row({cmdOpnPrt[0], cmdOpnPrt[1]}), 0, 1);
    og->addWidget(Caption(opinion, QStringLiteral("証明書日付：")), 1, 0);
    og->addLayout(Row({lblOpnDate1, Text(opinion, QStringLiteral("【採型日】"))}), 1, 1);
    og->addWidget(Caption(opinion, QStringLiteral("装具装着証明書日付：")), 2, 0);
    og->addLayout(Row({lblOpnDate2, Text(opinion, QStringLiteral("【納品実績日】"))}), 2, 1);
    og->addWidget(Text(opinion, QStringLiteral("※未入力の場合は納品予定日")), 3, 1);
    og->setColumnStretch(1, 1);
    Contain(opinion, og, 120, 90, 90);
    auto *right = new QVBoxLayout;
    right->setSpacing(TwipsToPx(120));
    right->addLayout(issue);
    right->addWidget(opinion);
    right->addStretch();

    auto *upper = new QHBoxLayout;
    upper->setSpacing(TwipsToPx(360));
    upper->addLayout(left);
    // The right half takes the spare width, so the print lines keep the width fitted to their
    // columns.
    upper->addLayout(right, 1);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(120));
    v->addLayout(upper);
    v->addWidget(claims);
    v->addStretch();
}

// Setting 27 with the value 2 hides the receipt mark choice. Other values leave the frame as it
// is; it is not shown again from here. False means that the setting could not be read and the
// error has been reported.
bool frmCsEstimatePrintTab::SetRcvMarkVisible()
{
    try {
        if (SystemSetting(27) == 2)
            fraRcvMark->setVisible(false);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// Applies one state to all inputs of a claim row. The caption has no enabled state of its own and
// just follows the showing. Amounts and dates are not touched, so callers that empty a row must do
// so themselves.
void frmCsEstimatePrintTab::SetClaimRowState(int RowIndex, bool EnableFlag, bool ShowFlag)
{
    QWidget *const inputs[] = {numAskPrice[RowIndex], cmdCalcPrice[RowIndex], idtAskPrtDate[RowIndex],
                               numPayPrice[RowIndex], cmdMovePrice[RowIndex], idtPayPrtDate[RowIndex],
                               idtPayDate[RowIndex]};
    for (QWidget *w : inputs)
        w->setEnabled(EnableFlag);
    for (QWidget *w : inputs)
        w->setVisible(ShowFlag);
    lblClaim[RowIndex]->setVisible(ShowFlag);
}

// Connects the tab's own controls, which must already exist. Window() is the context object, so
// the connections end with the window. The copies between this tab and the others, such as the
// first receipt amount and 内金額, are not connected here.
void frmCsEstimatePrintTab::ConnectPrintHandlers()
{
    QObject::connect(flxPrint, &FlexGrid::CellClick, Window(), [this](int r, int c) { flxPrint_Click(r, c); });
    QObject::connect(flxPrint, &FlexGrid::EnterGrid, Window(), [this] {
        if (Ime)
            Ime->SetTarget(flxPrint);
    });
    QObject::connect(flxPrint, &FlexGrid::BeforeEdit, Window(),
                     [this](int r, int c, bool *cancel) { flxPrint_BeforeEdit(r, c, cancel); });
    for (int i = 0; i < PrintRows; ++i) {
        // Fires for values set by the program as well as for typed ones, which is why
        // RefreshPrintTab puts the edited state back after writing the dates.
        QObject::connect(idtAskPrtDate[i], &ImDate::Change, Window(), [this] { ScreenEdited = true; });
        QObject::connect(idtPayDate[i], &ImDate::Change, Window(), [this] { ScreenEdited = true; });
        // The sums are worked out when an amount box is left, not at each key, so the code that
        // sets an amount itself has to call the sum too.
        OnLostFocus(numAskPrice[i], [this] { SumClaimAmounts(numAskPrice, lblAskPrice); });
        OnLostFocus(numPayPrice[i], [this] { SumClaimAmounts(numPayPrice, lblPayPrice); });
        QObject::connect(cmdMovePrice[i], &QPushButton::clicked, Window(), [this, i] { cmdMovePrice_Click(i); });
        QObject::connect(cmdCalcPrice[i], &QPushButton::clicked, Window(), [this, i] { cmdCalcPrice_Click(i); });
    }
    for (int i = 0; i < 3; ++i) {
        QObject::connect(cmdEtcPrt[i], &QPushButton::clicked, Window(), [this, i] { cmdEtcPrt_Click(i); });
        QObject::connect(cmdOpnPrt[i], &QPushButton::clicked, Window(), [this, i] { cmdOpnPrt_Click(i); });
    }
}

// ---------------------------------------------------------------------------------------
// The print tab and the draft
// ---------------------------------------------------------------------------------------

void frmCsEstimatePrintTab::ReadPrintInto(clsCsEstimateDraft &Draft) const
{
    // Writes the print tab into a draft for saving or printing: issue dates, claim amounts,
    // payments set aside and the choices for the print.
    clsCsEstimate &h = Draft.Header;
    h.EstPrtDate = StoredDate(idtEstPrtDate);
    h.ItmPrtDate = StoredDate(idtItmPrtDate);
    h.DtlPrtDate = StoredDate(idtDtlPrtDate);
    // Fills in amounts and dates of claims the draft already has; it adds none. The billing rows
    // must therefore have been read into Draft.Claims before.
    ReadClaimSlots(Draft.Claims);
    // A payment on a claim row whose billing row went or became another claim is set aside, not
    // dropped: the save asks about it. So is what a stored claim's row showed, which the save's
    // question names next to what was stored.
    Draft.SetAside.clear();
    // A line with a payment is kept in any case. One that was merely billed is kept if it belongs
    // to a stored claim: 8000 claimed and nothing received is kept for claim 2 but dropped for a
    // claim typed since, whose number is 0.
    for (const PrintLine &line : GoneLines) {
        const bool payment = CCur(Val(line.PayPrice)) != 0 || !line.PayDate.isEmpty();
        const bool billed = CCur(Val(line.AskPrice)) != 0 || !line.AskPrtDate.isEmpty();
        if (!payment && (line.ClaimNo == 0 || !billed))
            continue;
        clsCsEstAsk ask;
        ask.AskNo = QString::number(line.ClaimNo);
        ask.InsNo = line.InsNo;
        ask.ClaimNo = line.PartyNo;
        ask.ClaimNm = line.ClaimNm;
        ask.AskPrice = line.AskPrice;
        ask.AskPrtDate = line.AskPrtDate;
        ask.PayPrice = line.PayPrice;
        ask.PayPrtDate = line.PayPrtDate;
        ask.PayDate = line.PayDate;
        // The row number travels beside the claim because AskNo already holds the stored claim's
        // number, which is "0" for a claim typed since the estimate was read.
        Draft.SetAside << CsSetAsideClaim{ask, line.RowNo};
    }
    CsPrintTab &tab = Draft.Print;
    // All lines are filled, billing or not, so that a line's place in tab.Lines always equals its
    // grid row minus 1. Billing tells which of them count.
    for (int r = 1; r <= PrintRows; ++r) {
        CsPrintLine &line = tab.Lines[r - 1];
        line.Billing = IsBillingLine(r);
        for (int c = PcEst; c <= PcPay; ++c)
            line.Ticks[c - PcEst] = flxPrint->Checked(r, c);
        // Empty and amount are passed separately, since an empty box and a typed 0 are different
        // choices for the print and the number alone may not tell them apart.
        line.AskEmpty = numAskPrice[r - 1]->IsNull();
        line.AskPrice = numAskPrice[r - 1]->Number();
        line.PayEmpty = numPayPrice[r - 1]->IsNull();
        line.PayPrice = numPayPrice[r - 1]->Number();
    }
    tab.EstTotal = frmCsEstimatePrintTab_detail::AmountOfCaption(lblEstTotal[0]);
    tab.PartialPayment = PartialPayment();
    // An estimate counts as saved when it has a stored number and nothing was edited since. Either
    // one alone is not enough.
    tab.Saved = !RTrim(StoredEstId()).isEmpty() && !IsEdited();
    Draft.RcvMark = optRcvMark[0]->isChecked();
}

// Claims and boxes are matched by position, claim 0 with the first row, so the rows must be in
// step with the billing rows; RefreshPrintTab sees to that. Claims past PrintRows have no boxes
// and keep the values they came with.
void frmCsEstimatePrintTab::ReadClaimSlots(QList<clsCsEstAsk> &Claims) const
{
    for (qsizetype k = 0; k < Claims.size() && k < PrintRows; ++k) {
        clsCsEstAsk &ask = Claims[k];
        ask.AskPrice = StoredAmount(numAskPrice[k]);
        ask.AskPrtDate = StoredDate(idtAskPrtDate[k]);
        // The screen has one date for a claim, so the claim date is stored equal to the issue
        // date.
        ask.AskDate = ask.AskPrtDate;
        ask.PayPrice = StoredAmount(numPayPrice[k]);
        ask.PayPrtDate = StoredDate(idtPayPrtDate[k]);
        ask.PayDate = StoredDate(idtPayDate[k]);
    }
}

// Shows the three issue dates of the estimate's header. The claims come through ShowClaimRows,
// which the loading of an estimate calls separately.
void frmCsEstimatePrintTab::ShowPrintPart(const clsCsEstimateDraft &Draft)
{
    idtEstPrtDate->SetValue(Draft.Header.EstPrtDate);
    idtItmPrtDate->SetValue(Draft.Header.ItmPrtDate);
    idtDtlPrtDate->SetValue(Draft.Header.DtlPrtDate);
}

// Cuts the tie between the rows and the claims they showed. It is needed before another estimate
// is shown or the tab is cleared; otherwise a line set aside earlier could give its money to the
// same payer in the next estimate. ShownClaims is left to the caller.
void frmCsEstimatePrintTab::ForgetLineClaims()
{
    GoneLines.clear();
    std::fill(std::begin(LineClaimNo), std::end(LineClaimNo), 0);
    std::fill(std::begin(LineRowNo), std::end(LineRowNo), 0);
    std::fill(std::begin(LinePartyNo), std::end(LinePartyNo), QString());
}

// Shows the stored claims of an estimate and remembers them, so that later rebuilds can tell which
// billing row is which stored claim. The billing rows have to be shown first, because each line
// takes its row number from them through RowClaimNo.
void frmCsEstimatePrintTab::ShowClaimRows(const QList<clsCsEstAsk> &Claims)
{
    // Four print lines: further claims have no line to stand in.
    const int count = static_cast<int>(std::min<qsizetype>(Claims.size(), PrintRows));
    ForgetLineClaims();
    // The full list is kept, including claims past the four lines, so a billing row can still be
    // recognised as one of those. The estimate's number is kept with it, and LinesOfRows uses the
    // list only while the screen names the same estimate.
    ShownClaims = Claims;
    ShownClaimsOf = Claims.isEmpty() ? QString() : RTrim(Claims.front().EstId);
    flxPrint->SetRedraw(false);
    flxPrint->ClearData();
    double asked = 0, paid = 0;
    for (int i = 1; i <= count; ++i) {
        const clsCsEstAsk &a = Claims[i - 1];
        flxPrint->SetTextMatrix(i, PcInsNo, a.InsNo);
        flxPrint->SetTextMatrix(i, PcClaimNm, a.ClaimNm);
        const int k = i - 1;
        // Stored claim numbers are text and become the numbers LinesOfRows compares: "2" gives 2.
        LineClaimNo[k] = CLng(Val(a.AskNo));
        LineRowNo[k] = RowClaimNo(i);
        LinePartyNo[k] = a.ClaimNo;
        numAskPrice[k]->SetValue(a.AskPrice);
        idtAskPrtDate[k]->SetValue(a.AskPrtDate);
        numPayPrice[k]->SetValue(a.PayPrice);
        idtPayPrtDate[k]->SetValue(a.PayPrtDate);
        idtPayDate[k]->SetValue(a.PayDate);
        // The sums come from the stored texts of the claims shown, with an empty text counting as
        // 0.
        asked += CCur(Val(a.AskPrice));
        paid += CCur(Val(a.PayPrice));
        SetClaimRowState(k, true, true);
    }
    flxPrint->SetRedraw(true);
    for (int k = count; k < PrintRows; ++k)
        SetClaimRowState(k, false, false);
    // Each caption is set before its difference, because ClaimSumChanged reads the sum from the
    // label. The edited flag is not touched, as showing a stored estimate is no edit.
    lblAskPrice->setText(Format(asked, frmCsEstimatePrintTab_detail::kAmount));
    ClaimSumChanged(lblAskPrice);
    lblPayPrice->setText(Format(paid, frmCsEstimatePrintTab_detail::kAmount));
    ClaimSumChanged(lblPayPrice);
}

// Sets the three issue dates to the program's date gSysDate. The dates of the claim rows are not
// included.
void frmCsEstimatePrintTab::ResetPrintDates()
{
    const QString today = gSysDate.toString(frmCsEstimatePrintTab_detail::kDate);
    for (ImDate *d : {idtEstPrtDate, idtItmPrtDate, idtDtlPrtDate})
        d->SetValue(today);
}

// Drops the lines and everything remembered about stored claims, and sets the four figures to "0".
// The amount boxes and dates keep their contents; ClearPrintPart is the method that empties those.
void frmCsEstimatePrintTab::ResetPrintTab()
{
    flxPrint->ClearData();
    ForgetLineClaims();
    ShownClaims.clear();
    ShownClaimsOf.clear();
    for (QLabel *l : {lblAskPrice, lblAskDiff, lblPayPrice, lblPayDiff})
        l->setText(QStringLiteral("0"));
}

// Empties the tab and builds it again from the billing rows that remain. ShownClaims is kept, so
// rows of the estimate still on screen can be recognised as its stored claims.
void frmCsEstimatePrintTab::ClearPrintPart()
{
    flxPrint->ClearData();
    ForgetLineClaims();
    ResetPrintDates();
    // The boxes must be emptied here. With the grid cleared and GoneLines empty, RefreshPrintTab
    // finds no lines at all and then leaves the boxes of billing rows as they stand.
    for (int i = 0; i < PrintRows; ++i) {
        numAskPrice[i]->SetValue(0.0);
        numPayPrice[i]->SetValue(0.0);
        idtAskPrtDate[i]->SetValue(QString());
        idtPayPrtDate[i]->SetValue(QString());
        idtPayDate[i]->SetValue(QString());
    }
    lblAskPrice->setText(QStringLiteral("0"));
    lblPayPrice->setText(QStringLiteral("0"));
    // The print lines again from the billing rows (the sums and their differences with them).
    RefreshPrintTab();
}

// ---------------------------------------------------------------------------------------
// The records of a print
// ---------------------------------------------------------------------------------------

bool frmCsEstimatePrintTab::ReadPrintDraft(clsCsEstimateDraft &Draft)
{
    // Reads the screen for a document print. False means that nothing may be printed and the user
    // has already been told why, so callers simply return.
    try {
        // As for the save: the lines of rows that are no items go first, so that the totals
        // count the lines that print (the totals have said what went wrong).
        if (!PurgeItemLines())
            return false;
        // Read after the purge, so the draft's lines and totals both leave out the rows that are
        // no items.
        ReadDraft(Draft);
        if (!Draft.HasLines()) {
            ShowMsg(122, frmCsEstimatePrintTab_detail::kNoLines);
            return false;
        }
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// Hands out the same records PrintDocuments works with, one by one. On false the arguments are
// left unchanged, since they are filled only after the whole draft was read.
bool frmCsEstimatePrintTab::GetPrintInput(clsCsEstimate &CsEst, clsCustomer &Cust, QList<clsCsItem> &CsItems,
                                          QList<clsCsMakeElmt> &CsMkElms, QList<clsCsCmpltElmt> &CsCpElms,
                                          QList<clsCsEstAsk> &CsEstAsks)
{
    clsCsEstimateDraft draft;
    if (!ReadPrintDraft(draft))
        return false;
    const CsPrintRecords rec = CsDocumentRecords(draft);
    CsEst = rec.Est;
    Cust = rec.Cust;
    CsItems = rec.Items;
    CsMkElms = rec.MkElms;
    CsCpElms = rec.CpElms;
    CsEstAsks = rec.Asks;
    return true;
}

// Reads the header, customer and chart for an opinion. Unlike ReadPrintDraft it neither purges
// item lines nor asks for any, so it also works while the estimate has no lines.
bool frmCsEstimatePrintTab::GetOpinionInput(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart)
{
    try {
        clsCsEstimateDraft draft;
        ReadDraft(draft);
        CsEst = draft.Header;
        Cust = draft.Customer;
        Chart = draft.Chart;
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}
