// The print tab of the estimate editor (tab 5): one print line per billing row (flxPrint: the
// five documents' ticks, the 保険名 and 請求先) with its claim's amounts and dates, their sums and
// differences from the estimate total, the print dates of the estimate documents and the
// certificate dates; the partial-amount dialog; and the printing of the documents and the
// opinion, which read the estimate, the print choices among it, from the draft.
#pragma once

#include "estimates/clsCsEstAsk.h"
#include "estimates/frmCsEstimateFrame.h"

#include <QList>
#include <QString>
#include <cstdint>

class FlexGrid;
class ImDate;
class ImNumber;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class clsChart;
class clsCsCmpltElmt;
class clsCsEstimate;
class clsCsItem;
class clsCsMakeElmt;
class clsCustomer;
struct clsCsEstimateDraft;

class frmCsEstimatePrintTab : public virtual frmCsEstimateFrame {
public:
    // ---- controls: tab 5, document printing (claim arrays by billing row 0 to 3) ----
    FlexGrid *flxPrint = nullptr;
    QGroupBox *fraRcvMark = nullptr;
    QRadioButton *optRcvMark[2] = {};
    QLabel *lblClaim[4] = {};
    ImNumber *numAskPrice[4] = {};
    QPushButton *cmdCalcPrice[4] = {};
    ImDate *idtAskPrtDate[4] = {};
    ImNumber *numPayPrice[4] = {};
    QPushButton *cmdMovePrice[4] = {};
    ImDate *idtPayPrtDate[4] = {};
    ImDate *idtPayDate[4] = {};
    QLabel *lblAskPrice = nullptr;
    QLabel *lblAskDiff = nullptr;
    QLabel *lblPayPrice = nullptr;
    QLabel *lblPayDiff = nullptr;
    ImDate *idtEstPrtDate = nullptr;
    ImDate *idtItmPrtDate = nullptr;
    ImDate *idtDtlPrtDate = nullptr;
    QLabel *lblOpnDate1 = nullptr;
    QLabel *lblOpnDate2 = nullptr;

protected:
    void BuildPrintTab(QFrame *frame);
    // The handlers of the tab's own controls.
    void ConnectPrintHandlers();
    // The print tab's part of the draft. Read: the print dates of the estimate documents, each
    // claim's amounts and dates from its claim row (ReadClaimSlots: the claims of the first four
    // billing rows, an empty amount as "0") and the print choices. Show: the print dates of a
    // stored header; ShowClaimRows: the stored claims in the print lines and claim rows (the first
    // four) with their sums, kept as read (ShownClaims) for the billing rows to be matched to.
    // Clear: no print line, the print dates the working date, the claim rows emptied, then the
    // print lines again from the billing rows.
    void ReadPrintInto(clsCsEstimateDraft &Draft) const;
    void ReadClaimSlots(QList<clsCsEstAsk> &Claims) const;
    void ShowPrintPart(const clsCsEstimateDraft &Draft);
    void ShowClaimRows(const QList<clsCsEstAsk> &Claims);
    void ClearPrintPart();
    // The print dates of the estimate documents set to the working date; ResetPrintTab: no print
    // line, the sums and differences 0.
    void ResetPrintDates();
    void ResetPrintTab();
    // The records a document print needs, from the draft: the lines of rows that are no items
    // dropped and the totals recomputed first, then the header, the items and their lines, the
    // customer, and one claim per billing row numbered 1 to n with its amounts and dates. False
    // (nothing printed) when the totals fail, when there is no line (122) or on an error
    // (reported).
    bool GetPrintInput(clsCsEstimate &CsEst, clsCustomer &Cust, QList<clsCsItem> &CsItems,
                       QList<clsCsMakeElmt> &CsMkElms, QList<clsCsCmpltElmt> &CsCpElms, QList<clsCsEstAsk> &CsEstAsks);
    // The header, customer and chart the opinion prints from; false on an error (reported).
    bool GetOpinionInput(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart);
    // The insurance-law names of column 保険名 of flxPrint and its two grey columns.
    void SetupPrintGrid();
    // 領収書 marks shown unless system setting No 27 is 2; true on success (an error is reported
    // and answers false).
    bool SetRcvMarkVisible();
    // Rebuilds the print lines and claim rows from the billing rows of flxIns. A billing row is
    // the stored claim SameClaims makes it over the claims as stored (ShownClaims), the very match
    // the save keeps and drops the stored claims by, never by the name a line shows now: it takes
    // the line of that claim, wherever that line stood, also one set aside since. A row that is no
    // stored claim takes the line of a claim typed since (the same payer, or the self-paying party
    // of the row the line was shown for), else starts empty; a line no row takes goes aside with
    // its money. 内金額 then shows claim 1's 領収金額 (what the payer now in claim 1 holds); the
    // first billing rows where there never was a line take 内金額 into claim 1 instead (an advance
    // payment typed before any payer, which keeps its value while there is no billing row).
    // Leaves the edited state as it was.
    void RefreshPrintTab() override;
    // Before a save or a print reads the screen: the entry being typed in the focused box or
    // cell taken in as leaving it would and every box read whole (TakeEntriesForSave), then the
    // print lines and claim rows lined up with the billing rows as leaving the billing grid does,
    // so that what is stored or printed is what the screen shows after the edit. False, nothing
    // lined up, when an entry was refused (its message shown).
    bool TakeTypedEntry();
    // True while RefreshPrintTab moves and empties the claim rows: what claim 1's 領収金額 shows
    // meanwhile is no change of 内金額.
    bool ClaimRowsMoving = false;
    // The claim row of index 0 to 3: its inputs enabled or not, and shown or hidden with its
    // caption.
    void SetClaimRowState(int RowIndex, bool EnableFlag, bool ShowFlag);
    // The sum of the claimed (Boxes numAskPrice, Sum lblAskPrice) or received amounts (numPayPrice,
    // lblPayPrice), not while InProcess; it marks the screen changed.
    void SumClaimAmounts(ImNumber *const Boxes[4], QLabel *Sum);
    // The same sum shown, with its difference, and no flag.
    void ShowClaimSum(ImNumber *const Boxes[4], QLabel *Sum);
    // The caption of a sum (lblAskPrice, lblPayPrice) changed: its difference from the estimate
    // total follows. The estimate total (lblEstTotal(0)) changed: both follow. Our labels raise no
    // event of their own, so whoever sets those captions calls these.
    void ClaimSumChanged(QLabel *Sum);
    void EstTotalChanged() override;
    // The tick shortcuts: the corner ticks every billing line, a row number its line, a column
    // caption its column; nothing is ever cleared.
    void flxPrint_Click(int Row, int Col);
    // Only the ticks of billing lines can be changed.
    void flxPrint_BeforeEdit(int Row, int Col, bool *Cancel);
    // ＊: the claimed amount as the received amount.
    void cmdMovePrice_Click(int Index);
    // ▼: the partial-amount dialog (frmCalcPrice) on what is still unclaimed.
    void cmdCalcPrice_Click(int Index);
    // The documents: 0 previews and 1 prints those ticked; 2 (領収書印刷) previews the receipt of
    // the first billing row.
    void cmdEtcPrt_Click(int Index);
    // The opinion and fitting certificate: 0 and 2 preview, 1 prints.
    void cmdOpnPrt_Click(int Index);

private:
    QGroupBox *BuildClaimGroup(QFrame *frame);
    // Print line r (1 to 4) of flxPrint stands for the claim of the r-th billing row; its amounts
    // and dates are the claim row of index r - 1. A print line as it stood before a rebuild:
    // its five ticks, its billing row (法別No, 請求先) and its claim row's amounts and dates.
    struct PrintLine {
        QString Ticks[5];
        QString InsNo;
        QString ClaimNm;
        QString AskPrice;
        QString AskPrtDate;
        QString PayPrice;
        QString PayPrtDate;
        QString PayDate;
        // The stored claim the line holds (its 請求No, 0 for a claim typed since the estimate was
        // read), the claim number of the billing row it was shown for last (RowClaimNo), and the
        // billing party's 請求先No it was shown with ("" or "0" for a name typed or taken from the
        // customer): a party of the master is no typed name (SameClaims).
        int ClaimNo = 0;
        int RowNo = 0;
        QString PartyNo;
    };
    // Of each print line: the stored claim it holds, its billing row's claim number and the
    // 請求先No it was shown with (PrintLine).
    int LineClaimNo[PrintRows] = {};
    int LineRowNo[PrintRows] = {};
    QString LinePartyNo[PrintRows];
    // The claims of the estimate as they were read (ShowClaimRows), with the 見積ID they were read
    // under: the claims a save compares with while the screen names that estimate.
    QList<clsCsEstAsk> ShownClaims;
    QString ShownClaimsOf;
    // The print lines whose billing party went since the claims were shown (ShowClaimRows) or
    // the screen was cleared, with their ticks, amounts and dates: the claim found again takes
    // its line back (RefreshPrintTab).
    QList<PrintLine> GoneLines;
    // Which line of Lines each billing row of Rows takes (-1 none): the line of the stored claim
    // the row is, else of the claim typed since that it is.
    QList<qsizetype> LinesOfRows(const QList<PrintLine> &Lines, const QList<clsCsEstAsk> &Rows,
                                 QList<int> &RowStoredNos) const;
    // No print line stands for a claim any more, and no line went (a screen cleared, claims shown
    // afresh).
    void ForgetLineClaims();
    // The print lines from the first down, as long as their 保険名 is neither empty nor "0".
    void GetPrintSettings(QList<PrintLine> &Settings) const;
    // The draft a document print reads (GetPrintInput); false as there.
    bool ReadPrintDraft(clsCsEstimateDraft &Draft);
    // Whether print line Row has a billing row (a 保険名).
    bool IsBillingLine(int Row) const;
    // The documents of one run, kind by kind (見, 内, 明, 請, 領): the claims chosen for each kind,
    // whether the estimate has no billing party (auto-print), whether the unsaved-data warning
    // is still on, and whether the receipt prints the estimate's total.
    void PrintDocuments(bool Preview, QList<int32_t> (&Chosen)[5], bool AutoPrint, bool Warn, bool SimpleFlg);
    // Before documents of billing rows whose 請求先 is empty (they would print "様" with no
    // addressee): names the 法別 and the masters to fill and asks whether to print all the same.
    // True: print.
    bool ConfirmEmptyClaims(const QList<int32_t> (&Chosen)[5]);
};
