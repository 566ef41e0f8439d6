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
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "customers/clsChart.h"
#include "customers/clsChartManager.h"
#include "customers/clsCsIns.h"
#include "customers/clsCsInsManager.h"
#include "customers/clsCustomer.h"
#include "customers/clsCustomerManager.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "masters/clsClaim.h"
#include "masters/clsClaimManager.h"
#include "masters/clsDoctor.h"
#include "masters/clsDoctorManager.h"
#include "masters/clsIns.h"
#include "masters/clsInsClaim.h"
#include "masters/clsInsClaimManager.h"
#include "masters/clsOrder.h"
#include "masters/clsOrderManager.h"
#include "masters/clsPrefecture.h"
#include "masters/clsPrefectureManager.h"
#include "masters/clsProducer.h"
#include "masters/clsProducerManager.h"
#include "platform/os/AppInfo.h"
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
const QString kCrLf = QStringLiteral("\r\n");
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

// The item number a line names, as a whole number.
template <class Line>
int ItemNoOf(const Line &line)
{
    return static_cast<int>(Val(line.EstItemNo));
}

// The lines follow their item rows to the items' numbers (row → number); lines of rows that are
// no items are left out. The lines come out item by item, each item's in the order they had.
template <class Line>
void FollowItems(QList<Line> &lines, const QHash<int, int> &numberOfRow)
{
    QList<Line> kept;
    for (Line line : std::as_const(lines)) {
        const auto it = numberOfRow.constFind(ItemNoOf(line));
        if (it == numberOfRow.cend())
            continue;
        line.EstItemNo = QString::number(*it);
        kept << line;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Line &a, const Line &b) { return ItemNoOf(a) < ItemNoOf(b); });
    lines = kept;
}

// The estimate's 見積ID on every line, and 要素No from 1 within each run of lines of one item.
template <class Line>
void NumberLines(QList<Line> &lines, const QString &estId)
{
    for (Line &line : lines)
        line.EstId = estId;
    NumberLinesWithinItems(lines, &Line::EstItemNo);
}

// The latest date of the first count boxes as "yyyy/mm/dd"; "" when there are none or one is
// empty.
QString LatestDateOf(ImDate *const boxes[], qsizetype count)
{
    if (count == 0)
        return QString();
    QDate latest(100, 1, 1);
    for (qsizetype k = 0; k < count; ++k) {
        if (boxes[k]->IsNull())
            return QString();
        latest = std::max(latest, boxes[k]->Date());
    }
    return latest.toString(kDate);
}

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
    Connection *conn = gDbManager->Connection();
    const QString shownEstId = lblEstId->text();
    bool inTransaction = false;
    // A save that does not go through leaves nothing behind: rolled back before anything is
    // said, and the screen shows the 見積ID it showed, so the next save of a new estimate
    // stores it as new again.
    const auto abandon = [&] {
        if (inTransaction)
            DataAccess::RollbackQuietly(conn);
        inTransaction = false;
        lblEstId->setText(shownEstId);
    };
    try {
        // The lines of rows that are no items go, as when the item grid is left (a save by its
        // key leaves no grid), then the totals; nothing is written without a line.
        if (!PurgeItemLines())
            return false;
        QList<clsCsMakeElmt> mkElms;
        QList<clsCsCmpltElmt> cpElms;
        QList<clsCsItem> items;
        if (!GetCsLinesInput(items, mkElms, cpElms)) {
            ShowMsg(124, QStringLiteral("見積明細(基本・製作要素／完成要素)"));
            return false;
        }
        QList<clsIns> inss;
        QList<clsClaim> parties;
        GetInsClaimInput(inss, parties);

        WaitCursorScope hourglass;
        conn->BeginTrans();
        inTransaction = true;

        // The customer; the changed-customer dialog may ask, without the hourglass.
        clsCustomer cust;
        ReadCustomer(cust);
        SetWaitCursor(false);
        if (!Shared<clsCustomerManager>().AutoSave(cust)) {
            abandon();
            return false;
        }
        SavedCustId = cust.CustId;
        SavedCustSubId = static_cast<int32_t>(Val(cust.CustSubId));
        SetWaitCursor(true);

        const QString pref = RTrim(cboPref->currentText());
        const QString city = RTrim(cboCity->currentText());
        if (!pref.isEmpty() || !city.isEmpty()) {
            clsPrefecture pair;
            pair.Pref = pref;
            pair.City = city;
            Shared<clsPrefectureManager>().SaveData(pair, 1);
        }

        // The billing parties, the 法別 they bill, and the customer's 法別.
        for (qsizetype k = 0; k < inss.size(); ++k) {
            clsClaim &party = parties[k];
            if (!Shared<clsClaimManager>().AutoSave(party)) {
                abandon();
                return false;
            }
            if (!party.ClaimNo.isEmpty() && party.ClaimNo != QStringLiteral("0")) {
                clsInsClaim link;
                link.InsNo = inss[k].InsNo;
                link.ClaimNo = party.ClaimNo;
                Shared<clsInsClaimManager>().AutoSave(link);
            }
            clsCsIns own;
            own.CustId = SavedCustId;
            own.CustSubId = QString::number(SavedCustSubId);
            own.InsNo = inss[k].InsNo;
            Shared<clsCsInsManager>().AutoSave(own);
        }

        // The ordering institution and the doctor, then the chart that names them.
        clsChart chart;
        clsOrder order;
        clsDoctor doctor;
        ReadChart(chart, order, doctor);
        if (!Shared<clsOrderManager>().AutoSave(order)) {
            abandon();
            return false;
        }
        chart.OrderNo = order.OrderNo;
        chart.OrderNm = order.OrderNm;
        doctor.OrderNo = order.OrderNo;
        Shared<clsDoctorManager>().AutoSave(doctor);
        chart.DoctorNo = doctor.DoctorNo;
        // A customer stored under a new ID or branch takes the charts of the one shown.
        const QString shownCustId = lblCsId->text();
        if (!shownCustId.isEmpty() &&
            (shownCustId != SavedCustId || static_cast<int32_t>(Val(lblCsSubId->text())) != SavedCustSubId))
            Shared<clsChartManager>().CopyData(shownCustId, lblCsSubId->text(), SavedCustId,
                                               QString::number(SavedCustSubId), QString::number(gEditorNo));
        Shared<clsChartManager>().AutoSave(chart, RTrim(shownEstId).isEmpty() ? 0 : 1);
        SavedChartNo = static_cast<int32_t>(Val(chart.ChartNo));

        // The header, with the customer and chart as registered.
        clsCsEstimate est;
        clsProducer producer;
        GetCsEstimateInput(est, producer);
        est.CustId = SavedCustId;
        est.CustSubId = QString::number(SavedCustSubId);
        est.ChartNo = QString::number(SavedChartNo);
        if (Trim(est.EstNo).isEmpty()) {
            // A new estimate: a tax rate other than the system's is stored only when confirmed.
            clsSysSetting rate;
            Shared<clsSysSettingManager>().GetData(2, rate);
            if (Trim(est.Tax) != Trim(rate.SetValue)) {
                const QString text = QStringLiteral("消費税相当額がシステム設定の値と異なります。") + kCrLf +
                                     QStringLiteral("このまま登録しますか？") + kCrLf + kCrLf +
                                     QStringLiteral("消費税相当額：") + est.Tax + kCrLf +
                                     QStringLiteral("システム設定：") + rate.SetValue;
                SetWaitCursor(false);
                if (MsgBox(text, vbYesNo | vbDefaultButton2, AppInfo::Title()) != vbYes) {
                    abandon();
                    return false;
                }
                SetWaitCursor(true);
            }
        }
        clsProducer charge;
        charge.ProducerNm = RTrim(cboCharge1->currentText());
        Shared<clsProducerManager>().AutoSave(charge);
        est.Charge1Nm = charge.ProducerNm;
        est.Charge1No = charge.ProducerNo;
        Shared<clsProducerManager>().AutoSave(producer);
        est.ProducerNo = producer.ProducerNo;
        if (lblStatus->text() == kUncollected)
            est.ProcKbnNo = QStringLiteral("99");
        Shared<clsCsEstimateManager>().SaveData(est);
        lblEstId->setText(est.EstId);

        // Items, lines and claims; a kind the screen no longer has is removed.
        for (clsCsItem &item : items)
            item.EstId = est.EstId;
        NumberLines(mkElms, est.EstId);
        NumberLines(cpElms, est.EstId);
        if (items.isEmpty())
            Shared<clsCsItemManager>().DeleteData(est.EstId);
        else
            Shared<clsCsItemManager>().SaveData(items);
        if (mkElms.isEmpty())
            Shared<clsCsMakeElmtManager>().DeleteData(est.EstId);
        else
            Shared<clsCsMakeElmtManager>().SaveData(mkElms, m_estId);
        if (cpElms.isEmpty())
            Shared<clsCsCmpltElmtManager>().DeleteData(est.EstId);
        else
            Shared<clsCsCmpltElmtManager>().SaveData(cpElms, m_estId);
        QList<clsCsEstAsk> asks;
        for (qsizetype k = 0; k < inss.size(); ++k) {
            clsCsEstAsk ask;
            ask.EstId = est.EstId;
            ask.InsNo = inss[k].InsNo;
            ask.ClaimNo = parties[k].ClaimNo;
            ask.ClaimNm = parties[k].ClaimNm;
            asks << ask;
        }
        SetCsEstAskInput(asks);
        if (asks.isEmpty())
            Shared<clsCsEstAskManager>().DeleteData(est.EstId);
        else
            Shared<clsCsEstAskManager>().SaveData(asks);

        conn->CommitTrans();
        inTransaction = false;
        m_estId = est.EstId;
        EstNo = est.EstNo;
        return true;
    } catch (...) {
        abandon();
        ShowError();
        return false;
    }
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
    const QString estId = RTrim(m_estId);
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
    CsEst.EstId = text(lblEstId->text());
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

void frmCsEstimate::GetInsClaimInput(QList<clsIns> &Inss, QList<clsClaim> &Claims) const
{
    Inss.clear();
    Claims.clear();
    for (int r = 1; r < flxIns->Rows(); ++r) {
        const QString insNo = RTrim(flxIns->TextMatrix(r, BcInsNo));
        if (insNo.isEmpty())
            continue;
        clsIns ins;
        ins.InsNo = insNo;
        clsClaim claim;
        claim.ClaimNo = RTrim(flxIns->TextMatrix(r, BcClaimNo));
        claim.ClaimCd = RTrim(flxIns->TextMatrix(r, BcClaimCd));
        claim.ClaimNm = RTrim(flxIns->TextMatrix(r, BcClaimNm));
        Inss << ins;
        Claims << claim;
    }
}

void frmCsEstimate::GetCsItemInput(QList<clsCsItem> &CsItems, QList<clsCsMakeElmt> &CsMkElms,
                                   QList<clsCsCmpltElmt> &CsCpElms) const
{
    CsItems.clear();
    QHash<int, int> numberOfRow;
    for (int r = 1; r < flxItem->Rows(); ++r) {
        if (!IsItemRow(flxItem, r))
            continue;
        const auto text = [&](int col) { return RTrim(flxItem->TextMatrix(r, col)); };
        clsCsItem item;
        item.EstId = lblEstId->text();
        item.EstItemNo = QString::number(CsItems.size() + 1);
        item.Item = text(IcItem);
        item.PickKbn = text(IcPickKbn);
        item.Name = text(IcName);
        item.Form = text(IcForm);
        item.PickStyle = text(IcPickStyle);
        item.GrantRepair = text(IcGrantRepair);
        item.MkElmTotal = QStringLiteral("0");
        item.CpElmTotal = QStringLiteral("0");
        CsItems << item;
        numberOfRow.insert(r, static_cast<int>(CsItems.size()));
    }
    FollowItems(CsMkElms, numberOfRow);
    FollowItems(CsCpElms, numberOfRow);
}

void frmCsEstimate::GetCsMkElmInput(QList<clsCsMakeElmt> &CsMkElms) const { GetMakeElmtLines(CsMkElms); }

void frmCsEstimate::GetCsCpElmInput(QList<clsCsCmpltElmt> &CsCpElms) const { GetCmpltElmtLines(CsCpElms); }

bool frmCsEstimate::GetCsLinesInput(QList<clsCsItem> &CsItems, QList<clsCsMakeElmt> &CsMkElms,
                                    QList<clsCsCmpltElmt> &CsCpElms) const
{
    GetCsMkElmInput(CsMkElms);
    GetCsCpElmInput(CsCpElms);
    GetCsItemInput(CsItems, CsMkElms, CsCpElms);
    return !CsMkElms.isEmpty() || !CsCpElms.isEmpty();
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

QString frmCsEstimate::GetLastAskPrtDate() const
{
    QList<clsIns> inss;
    QList<clsClaim> parties;
    GetInsClaimInput(inss, parties);
    return LatestDateOf(idtAskPrtDate, std::min<qsizetype>(inss.size(), PrintRows));
}

QString frmCsEstimate::GetLastPayDate() const
{
    QList<clsIns> inss;
    QList<clsClaim> parties;
    GetInsClaimInput(inss, parties);
    return LatestDateOf(idtPayDate, std::min<qsizetype>(inss.size(), PrintRows));
}
