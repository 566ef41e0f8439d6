// Saving and deleting the estimate of the estimate screen, and the records of the estimate that
// saving, printing and the template registration take from the screen.
#include "estimates/frmCsEstimate.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsEstimateSaver.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "masters/clsClaim.h"
#include "masters/clsDoctor.h"
#include "masters/clsIns.h"
#include "masters/clsOrder.h"
#include "masters/clsProducer.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/basFormUtil.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

const QString kSubject = QStringLiteral("見積");
const QString kUncollected = QStringLiteral("未回収");
const QString kDate = QStringLiteral("yyyy/MM/dd");

// A date box as the header stores it: "yyyy/mm/dd 00:00:00", "" when empty.
QString DateTimeOf(const ImDate *box)
{
    return box->IsNull() ? QString() : box->Date().toString(kDate) + QStringLiteral(" 00:00:00");
}

// A date box as "yyyy/mm/dd", "" when empty.
QString DateOf(const ImDate *box) { return box->IsNull() ? QString() : box->Date().toString(kDate); }

// An amount box as text, "0" when empty.
QString AmountOf(const ImNumber *box) { return box->IsNull() ? QStringLiteral("0") : box->Value(); }

// A typed discount or rate: the text without trailing blanks when it is a number text, else the
// default.
QString NumberTextOr(const QString &typed, const QString &fallback)
{
    return IsNumStr(typed, false) ? RTrim(typed) : fallback;
}

// An amount label's caption ("12,345") as digits ("12345").
QString AmountOfCaption(const QLabel *label) { return Format(label->text(), QStringLiteral("0")); }

} // namespace

void frmCsEstimate::ConnectSaveHandlers()
{
    connect(cmdExec, &QPushButton::clicked, this, [this] { cmdExec_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
}

// ---------------------------------------------------------------------------------------
// Saving
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::SaveEstimate(QString &EstNo)
{
    try {
        // The lines of rows that are no items go, as when the item grid is left (a save by its
        // key leaves no grid), then the totals.
        if (!PurgeItemLines())
            return false;
        ReadDraft(m_draft);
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

void frmCsEstimate::ReadDraft(clsCsEstimateDraft &Draft) const
{
    clsProducer producer;
    GetCsEstimateInput(Draft.Header, producer);
    Draft.Uncollected = lblStatus->text() == kUncollected;
    ReadCustomer(Draft.Customer);
    ReadChart(Draft.Chart, Draft.Order, Draft.Doctor);
    GetInsClaimInput(Draft.Inss, Draft.Parties);
    Draft.Claims.clear();
    for (qsizetype k = 0; k < Draft.Inss.size(); ++k) {
        clsCsEstAsk ask;
        ask.InsNo = Draft.Inss[k].InsNo;
        ask.ClaimNo = Draft.Parties[k].ClaimNo;
        ask.ClaimNm = Draft.Parties[k].ClaimNm;
        Draft.Claims << ask;
    }
    SetCsEstAskInput(Draft.Claims);
    GetCsLinesInput(Draft.Items, Draft.MkElms, Draft.CpElms);
}

void frmCsEstimate::SetDraftEstId(const QString &EstId)
{
    m_draft.EstId = EstId;
    lblEstId->setText(EstId);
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
    if (ShowMsg(202, kSubject) != vbYes)
        return;
    const QString estId = RTrim(m_draft.OpenedEstId);
    try {
        {
            WaitCursorScope hourglass;
            // Rolled back before the error is reported.
            DataAccess::InTransaction(gDbManager->Connection(), [&] {
                Shared<clsCsEstAskManager>().DeleteData(estId);
                Shared<clsCsMakeElmtManager>().DeleteData(estId);
                Shared<clsCsCmpltElmtManager>().DeleteData(estId);
                Shared<clsCsItemManager>().DeleteData(estId);
                Shared<clsCsEstimateManager>().DeleteData(estId);
            });
        }
        ShowMsg(902, QStringLiteral("削除しました。"));
        m_updated = true;
        CloseScreen();
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------
// The records of the estimate
// ---------------------------------------------------------------------------------------

void frmCsEstimate::GetCsEstimateInput(clsCsEstimate &CsEst, clsProducer &Producer) const
{
    CsEst = clsCsEstimate();
    Producer = clsProducer();
    const auto text = [](const QString &t) { return RTrim(t); };
    CsEst.EstId = text(m_draft.EstId);
    CsEst.CustId = lblCsId->text();
    CsEst.CustSubId = QString::number(static_cast<int32_t>(Val(lblCsSubId->text())));
    CsEst.ChartNo = QString::number(static_cast<int32_t>(Val(lblChartNo->text())));
    CsEst.GrantNo = text(txtGrantNo->Text());
    const QString estNo = text(lblEstNo->text());
    CsEst.EstNo = estNo == AutoNumber ? QString() : estNo;
    CsEst.EstNm = text(txtEstName->Text());
    CsEst.ProcKbnNo = QString::number(GetProcKbnNo());
    CsEst.Claim = QString();
    CsEst.ProductCd = text(txtProductCd->Text());
    CsEst.ProducerNm = text(cboProducer->currentText());
    CsEst.Charge1Nm = text(cboCharge1->currentText());
    CsEst.LifeYear = numLifeYear->Value();
    CsEst.LifeEnd = DateTimeOf(idtLifeEnd);
    CsEst.PriceSedYear = lblPriceBase->text();
    CsEst.Category = text(lblCategory->text());
    CsEst.Frame = text(lblFrame->text());
    CsEst.RecvDate = DateTimeOf(idtRecvDate);
    CsEst.EstDate = DateTimeOf(idtEstDate);
    CsEst.TickRsvDate = DateTimeOf(idtTickRsvDate);
    CsEst.PickPtnDate = DateTimeOf(idtPickPtnDate);
    CsEst.TmpSetPlnDate = DateTimeOf(idtTmpSetPlnDate);
    CsEst.TmpSetFinDate = DateTimeOf(idtTmpSetFinDate);
    CsEst.CmpltPlnDate = DateTimeOf(idtCmpltPlnDate);
    CsEst.CmpltFinDate = DateTimeOf(idtCmpltFinDate);
    CsEst.DelvPlnDate = DateTimeOf(idtDelvPlnDate);
    CsEst.DelvFinDate = DateTimeOf(idtDelvFinDate);
    CsEst.AskPlnDate = DateTimeOf(idtAskPlnDate);
    // Completion dates left empty follow the claims once every one of them has its date.
    CsEst.AskFinDate = idtAskFinDate->IsNull() ? GetLastAskPrtDate() : DateTimeOf(idtAskFinDate);
    CsEst.PayInPlnDate = DateTimeOf(idtPayInPlnDate);
    CsEst.PayInFinDate = idtPayInFinDate->IsNull() ? GetLastPayDate() : DateTimeOf(idtPayInFinDate);
    CsEst.Discount1 = NumberTextOr(cboDiscount1->currentText(), QStringLiteral("100"));
    CsEst.Discount2 = NumberTextOr(cboDiscount2->currentText(), QStringLiteral("100"));
    CsEst.Discount3 = NumberTextOr(cboDiscount3->currentText(), QStringLiteral("100"));
    CsEst.Tax = NumberTextOr(cboTax->currentText(), QStringLiteral("0"));
    CsEst.Total = CStr(Val(AmountOfCaption(lblSubtotal1[4])) + Val(AmountOfCaption(lblSubtotal2[4])));
    CsEst.EstSum = AmountOfCaption(lblEstTotal[4]);
    CsEst.Memo = text(txtEstMemo->Text());
    CsEst.EstPrtDate = DateOf(idtEstPrtDate);
    CsEst.ItmPrtDate = DateOf(idtItmPrtDate);
    CsEst.DtlPrtDate = DateOf(idtDtlPrtDate);
    CsEst.UpdUserNo = QString::number(gEditorNo);
    Producer.ProducerNm = CsEst.ProducerNm;
}

void frmCsEstimate::SetCsEstAskInput(QList<clsCsEstAsk> &CsEstAsks) const
{
    for (qsizetype k = 0; k < CsEstAsks.size() && k < PrintRows; ++k) {
        clsCsEstAsk &ask = CsEstAsks[k];
        ask.AskPrice = AmountOf(numAskPrice[k]);
        ask.AskPrtDate = DateOf(idtAskPrtDate[k]);
        ask.AskDate = ask.AskPrtDate;
        ask.PayPrice = AmountOf(numPayPrice[k]);
        ask.PayPrtDate = DateOf(idtPayPrtDate[k]);
        ask.PayDate = DateOf(idtPayDate[k]);
    }
    // 内金額 always decides claim 1's 領収金額.
    if (!CsEstAsks.isEmpty())
        CsEstAsks.front().PayPrice = CStr(Val(Format(numPartialPayment->Number(), QStringLiteral("0"))));
}

int32_t frmCsEstimate::GetProcKbnNo() const
{
    // The last date given decides, whatever the order of the dates.
    const std::pair<const ImDate *, int32_t> stages[] = {
        {idtRecvDate, 8},      {idtEstDate, 7},      {idtTickRsvDate, 6}, {idtPickPtnDate, 5},
        {idtTmpSetFinDate, 4}, {idtCmpltFinDate, 3}, {idtDelvFinDate, 2}};
    int32_t stage = 9;
    for (const auto &[box, no] : stages)
        if (!box->IsNull())
            stage = no;
    QList<clsIns> inss;
    QList<clsClaim> parties;
    GetInsClaimInput(inss, parties);
    const qsizetype count = std::min<qsizetype>(inss.size(), PrintRows);
    if (count > 0 && std::all_of(idtPayDate, idtPayDate + count, [](const ImDate *d) { return !d->IsNull(); }))
        stage = 1;
    return stage;
}
