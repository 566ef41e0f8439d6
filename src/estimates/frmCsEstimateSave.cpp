// The draft of the estimate screen read from its tabs, and saving and deleting the estimate.
#include "estimates/frmCsEstimate.h"

#include "core/ModalHost.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "estimates/basCsEstimateDraft.h"
#include "estimates/clsCsEstimateSaver.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TabStrip.h"
#include "templates/basHeldLines.h"
#include "masters/clsProducer.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/basFormUtil.h"

#include <QLabel>
#include <QPushButton>

// ---------------------------------------------------------------------------------------
// The draft
// ---------------------------------------------------------------------------------------

void frmCsEstimate::ReadDraft(clsCsEstimateDraft &Draft) const
{
    Draft.EstId = m_draft.EstId;
    Draft.OpenedEstId = m_draft.OpenedEstId;
    Draft.Header = clsCsEstimate();
    Draft.Header.EstId = RTrim(m_draft.EstId);
    ReadHeaderInto(Draft);
    ReadBasicInto(Draft);
    ReadScheduleInto(Draft);
    GetCsLinesInput(Draft.Items, Draft.MkElms, Draft.CpElms);
    ReadPrintInto(Draft);
    SetCsEstAskInput(Draft.Claims);
    CompleteCsEstimateHeader(Draft);
}

void frmCsEstimate::GetCsEstimateInput(clsCsEstimate &CsEst, clsProducer &Producer) const
{
    clsCsEstimateDraft draft;
    ReadDraft(draft);
    CsEst = draft.Header;
    Producer = clsProducer();
    Producer.ProducerNm = CsEst.ProducerNm;
}

void frmCsEstimate::SetCsEstAskInput(QList<clsCsEstAsk> &CsEstAsks) const
{
    ReadClaimSlots(CsEstAsks);
    // 内金額 always decides claim 1's 領収金額.
    if (!CsEstAsks.isEmpty())
        CsEstAsks.front().PayPrice = CStr(Val(Format(numPartialPayment->Number(), QStringLiteral("0"))));
}

int32_t frmCsEstimate::GetProcKbnNo() const
{
    clsCsEstimateDraft draft;
    ReadDraft(draft);
    return CsEstimateStage(draft);
}

void frmCsEstimate::SetDraftEstId(const QString &EstId)
{
    m_draft.EstId = EstId;
    // The hidden key label only shows the draft's 見積ID; this is the one place that writes it.
    lblEstId->setText(EstId);
}

// ---------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::RefusedForItemsNotShown() { return m_itemsBeyondGrid.RefusesSave(); }

bool frmCsEstimate::SaveEstimate(QString &EstNo)
{
    // A save would store the items shown in place of all stored ones: nothing is stored.
    if (RefusedForItemsNotShown())
        return false;
    try {
        // A save by its key leaves no box either: what is being typed is taken in (or refused)
        // first and the claim rows follow their payers, as when the billing grid is left. The
        // lines of rows that are no items go, as when the item grid is left, then the totals.
        if (!TakeTypedEntry() || !PurgeItemLines() || !BillingRowsReadWhole())
            return false;
        ReadDraft(m_draft);
        if (!DraftLinesReadWhole(m_draft))
            return false;
    } catch (...) {
        ShowError();
        return false;
    }
    // A save that does not go through leaves nothing behind and the draft as it was, so the
    // next save of a new estimate stores it as new again.
    clsCsEstimateSaver saver(gDbManager->Connection(), SetWaitCursor);
    const bool saved = saver.Save(m_draft);
    if (saver.CustomerRegistered()) {
        SavedCustId = saver.RegisteredCustId();
        SavedCustSubId = saver.RegisteredCustSubId();
    }
    if (!saved)
        return false;
    SetDraftEstId(m_draft.EstId);
    EstNo = m_draft.Header.EstNo;
    return true;
}

void frmCsEstimate::cmdExec_Click()
{
    QString estNo;
    if (!SaveEstimate(estNo))
        return;
    // Stored: the opener refreshes whatever follows.
    m_updated = true;
    try {
        if (m_editMode == 0) {
            ShowMsg(902, QStringLiteral("見積番号:") + estNo + QStringLiteral(" で新規登録しました。"));
            m_editMode = 1;
        } else {
            ShowMsg(902, QStringLiteral("保存しました。"));
        }
        BusyScope busy(this);
        if (SetModeTitle() && LoadEstimate() && SetControlsByMode())
            SetEdited(false);
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------
// Deleting
// ---------------------------------------------------------------------------------------

void frmCsEstimate::cmdDel_Click()
{
    if (ShowMsg(202, QStringLiteral("見積")) != vbYes)
        return;
    try {
        {
            WaitCursorScope hourglass;
            // Only what the screen read goes: an estimate or claims changed since (a payment
            // stored meanwhile) are refused. Rolled back before the error is reported.
            clsCsEstimateDraft shown;
            ReadDraft(shown);
            DeleteCsEstimate(gDbManager->Connection(), RTrim(m_draft.OpenedEstId), m_draft.Read, CsEstimateName(shown));
        }
        ShowMsg(902, QStringLiteral("削除しました。"));
        m_updated = true;
        CloseScreen();
    } catch (...) {
        ShowError();
    }
}
