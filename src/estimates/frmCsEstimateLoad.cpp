// A stored estimate on the estimate screen (and the customer and chart read back from it), the
// lines of the item on view on the element and parts tabs, and the totals shown on its tabs.
#include "estimates/frmCsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "masters/clsClaimManager.h"
#include "masters/clsDoctor.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrderManager.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "prices/basTessavik.h"
#include "templates/basLineGrids.h"
#include "templates/clsMstEstimateManager.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace {

using DataAccess::Quoted;

const QString kAmount = QStringLiteral("#,##0");

// What a date box shows, "" when it holds no date.
QString Shown(const ImDate *d) { return d->IsNull() ? QString() : d->DisplayText(); }

} // namespace

void frmCsEstimate::ConnectScheduleDateHandlers()
{
    OnLostFocus(idtPickPtnDate, [this] { idtPickPtnDate_LostFocus(); });
    connect(idtPickPtnDate, &ImDate::Change, this, [this] { idtPickPtnDate_Change(); });
    connect(idtDelvFinDate, &ImDate::Change, this, [this] { idtDelvFinDate_Change(); });
    connect(idtDelvPlnDate, &ImDate::Change, this, [this] { idtDelvPlnDate_Change(); });
}

void frmCsEstimate::ConnectLoadHandlers()
{
    for (int i : {TabMkElm, TabCpElm})
        connect(cboSelectItem[i], qOverload<int>(&QComboBox::activated), this,
                [this, i](int) { cboSelectItem_Click(i); });
    // The totals follow the discounts and the tax rate, typed or chosen.
    for (QComboBox *c : {cboDiscount1, cboDiscount2, cboDiscount3, cboTax}) {
        const auto recalc = [this] {
            if (!InProcess)
                RecalcTotals();
        };
        connect(c, &QComboBox::editTextChanged, this, recalc);
        connect(c, qOverload<int>(&QComboBox::activated), this, recalc);
    }
    connect(flxItem, &FlexGrid::LeaveGrid, this, [this] {
        try {
            PurgeItemLines();
        } catch (...) {
            ShowError();
        }
    });
}

// ---------------------------------------------------------------------------------------
// A stored estimate
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::LoadEstimate()
{
    const QString estId = RTrim(m_draft.OpenedEstId);
    clsCsEstimate header;
    if (!Shared<clsCsEstimateManager>().GetData(estId, header)) {
        ShowMsg(121, QStringLiteral("見積"));
        return false;
    }
    clsCustomer cust;
    clsChart chart;
    clsCsEstimateManager::GetCustomerAndChart(header, cust, chart);
    const QString where = QStringLiteral("[見積ID] = ") + Quoted(estId);
    QList<clsCsItem> items;
    QList<clsCsEstAsk> claims;
    Shared<clsCsItemManager>().GetList(items, where, QStringLiteral("[見積ID],[見積種目No]"));
    Shared<clsCsMakeElmtManager>().GetList(CsMkElms, where, QStringLiteral("[見積ID],[見積種目No],[要素No]"));
    Shared<clsCsCmpltElmtManager>().GetList(CsCpElms, where, QStringLiteral("[見積ID],[見積種目No],[要素No]"));
    Shared<clsCsEstAskManager>().GetList(claims, where, QStringLiteral("[見積ID],[請求No]"));
    // Item i shows in row i; its lines follow it there, whatever number it was stored under.
    LinesFollowItemRows(items, &clsCsItem::EstItemNo, CsMkElms, &clsCsMakeElmt::EstItemNo);
    LinesFollowItemRows(items, &clsCsItem::EstItemNo, CsCpElms, &clsCsCmpltElmt::EstItemNo);

    ShowCustomer(cust);
    ShowChart(chart);
    ShowClaims(claims);
    ShowEstimateHeader(header, claims);
    ShowItems(items);
    // The lines of the estimate shown before are gone: a line tab in front shows the new
    // estimate's item, the other shows none until it is entered.
    if (tabCsEst->Tab() == TabMkElm)
        RefreshMakeElmtSwitch(CsMkElms);
    else
        EmptyLineTab(TabMkElm);
    if (tabCsEst->Tab() == TabCpElm)
        RefreshCmpltElmtSwitch(CsCpElms);
    else
        EmptyLineTab(TabCpElm);
    RecalcTotals();
    return true;
}

void frmCsEstimate::ShowEstimateHeader(const clsCsEstimate &CsEst, const QList<clsCsEstAsk> &CsEstAsks)
{
    lblEstNo->setText(CsEst.EstNo);
    SetDraftEstId(CsEst.EstId);
    txtEstName->SetText(CsEst.EstNm);
    lblPriceBase->setText(CsEst.PriceSedYear);
    txtGrantNo->SetText(CsEst.GrantNo);
    SetStageNo(CsEst.ProcKbnNo);
    txtProductCd->SetText(CsEst.ProductCd);
    if (!CsEst.ProductCd.isEmpty()) {
        // The template's name only when the code names exactly one; otherwise the name stays.
        QList<clsMstEstimate> templates;
        Shared<clsMstEstimateManager>().GetList(templates, QStringLiteral("[製品コード] = ") + Quoted(CsEst.ProductCd),
                                                QStringLiteral("[製品コード]"));
        if (templates.size() == 1)
            lblProductNm->setText(templates.front().ProductNm);
    }
    SetComboText(cboProducer, CsEst.ProducerNm);
    // 耐用年数 first: changing it rewrites 耐用完了日 from the working date, and the stored
    // end date must be what stays.
    numLifeYear->SetValue(Val(CsEst.LifeYear));
    idtLifeEnd->SetValue(CsEst.LifeEnd);
    lblCategory->setText(CsEst.Category);
    lblFrame->setText(CsEst.Frame);
    SetComboText(cboDiscount1, CsEst.Discount1);
    SetComboText(cboDiscount2, CsEst.Discount2);
    SetComboText(cboDiscount3, CsEst.Discount3);
    SetComboText(cboTax, CsEst.Tax);
    const std::pair<ImDate *, const QString *> dates[] = {
        {idtRecvDate, &CsEst.RecvDate},           {idtEstDate, &CsEst.EstDate},
        {idtTickRsvDate, &CsEst.TickRsvDate},     {idtPickPtnDate, &CsEst.PickPtnDate},
        {idtTmpSetPlnDate, &CsEst.TmpSetPlnDate}, {idtTmpSetFinDate, &CsEst.TmpSetFinDate},
        {idtCmpltPlnDate, &CsEst.CmpltPlnDate},   {idtCmpltFinDate, &CsEst.CmpltFinDate},
        {idtDelvPlnDate, &CsEst.DelvPlnDate},     {idtDelvFinDate, &CsEst.DelvFinDate},
        {idtAskPlnDate, &CsEst.AskPlnDate},       {idtAskFinDate, &CsEst.AskFinDate},
        {idtPayInPlnDate, &CsEst.PayInPlnDate},   {idtPayInFinDate, &CsEst.PayInFinDate},
        {idtEstPrtDate, &CsEst.EstPrtDate},       {idtItmPrtDate, &CsEst.ItmPrtDate},
        {idtDtlPrtDate, &CsEst.DtlPrtDate},
    };
    for (const auto &[box, value] : dates)
        box->SetValue(*value);
    txtEstMemo->SetText(CsEst.Memo);
    SetComboText(cboCharge1, CsEst.Charge1Nm);

    SetPartialPaymentState();
    if (!CsEstAsks.isEmpty())
        numPartialPayment->SetValue(CsEstAsks.front().PayPrice);
}

void frmCsEstimate::ShowClaims(const QList<clsCsEstAsk> &Claims)
{
    // Both grids have four rows: further claims have no row to stand in.
    const int count = static_cast<int>(std::min<qsizetype>(Claims.size(), InsRows));
    flxIns->SetRedraw(false);
    flxIns->ClearData();
    for (int i = 1; i <= count; ++i) {
        const clsCsEstAsk &a = Claims[i - 1];
        flxIns->SetTextMatrix(i, BcInsNo, a.InsNo);
        if (Val(a.InsNo) > 0) {
            clsIns ins;
            Shared<clsInsManager>().GetData(CLng(a.InsNo), ins);
            flxIns->SetTextMatrix(i, BcInsNm, ins.InsNm);
        }
        if (Val(a.ClaimNo) > 0) {
            clsClaim claim;
            Shared<clsClaimManager>().GetData(CLng(a.ClaimNo), claim);
            // The party's number too, so that a print of the estimate as loaded names it.
            flxIns->SetTextMatrix(i, BcClaimNo, claim.ClaimNo);
            flxIns->SetTextMatrix(i, BcClaimCd, claim.ClaimCd);
        }
        flxIns->SetTextMatrix(i, BcClaimNm, a.ClaimNm);
    }
    flxIns->SetRow(1);
    flxIns->SetRedraw(true);

    flxPrint->SetRedraw(false);
    flxPrint->ClearData();
    double asked = 0, paid = 0;
    for (int i = 1; i <= count; ++i) {
        const clsCsEstAsk &a = Claims[i - 1];
        flxPrint->SetTextMatrix(i, PcInsNo, a.InsNo);
        flxPrint->SetTextMatrix(i, PcClaimNm, a.ClaimNm);
        const int k = i - 1;
        numAskPrice[k]->SetValue(a.AskPrice);
        idtAskPrtDate[k]->SetValue(a.AskPrtDate);
        numPayPrice[k]->SetValue(a.PayPrice);
        idtPayPrtDate[k]->SetValue(a.PayPrtDate);
        idtPayDate[k]->SetValue(a.PayDate);
        asked += CCur(Val(a.AskPrice));
        paid += CCur(Val(a.PayPrice));
        SetClaimRowState(k, true, true);
    }
    flxPrint->SetRedraw(true);
    for (int k = count; k < PrintRows; ++k)
        SetClaimRowState(k, false, false);
    lblAskPrice->setText(Format(asked, kAmount));
    ClaimSumChanged(lblAskPrice);
    lblPayPrice->setText(Format(paid, kAmount));
    ClaimSumChanged(lblPayPrice);
}

// ---------------------------------------------------------------------------------------
// The line pages
// ---------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------
// Totals
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::RecalcTotals()
{
    try {
        // A discount that is no number counts 100; a rate that is none counts 0.
        const auto discount = [](const QComboBox *c) {
            const QString text = c->currentText();
            return IsNumStr(text, false) ? int32_t(CInt(text)) : int32_t(100);
        };
        const int32_t d1 = discount(cboDiscount1);
        const int32_t d2 = discount(cboDiscount2);
        const int32_t d3 = discount(cboDiscount3);
        const QString rate = IsNumStr(cboTax->currentText(), false) ? cboTax->currentText() : QStringLiteral("0");
        QList<clsCsMakeElmt> mk;
        QList<clsCsCmpltElmt> cp;
        GetMakeElmtLines(mk);
        GetCmpltElmtLines(cp);
        const int32_t mkSum = SumLinePrices(mk, &clsCsMakeElmt::Price);
        const int32_t cpSum = SumLinePrices(cp, &clsCsCmpltElmt::Price);
        int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
        CalcEstimateTotal(mkSum, cpSum, d1, d2, d3, rate, sub1, sub2, tax, total);
        SetTotalLabels(sub1, sub2, tax, total);
        return true;
    } catch (const AppError &e) {
        if (e.Number() == ERR_OVERFLOW)
            ShowMsg(123, QStringLiteral("見積金額"));
        else
            ShowError(e);
    } catch (...) {
        ShowError();
    }
    SetTotalLabels(0, 0, 0, 0);
    return false;
}

// 採型日 as the certificate date of the print tab and in the simple print frame.
void frmCsEstimate::idtPickPtnDate_Change()
{
    try {
        lblOpnDate1->setText(Shown(idtPickPtnDate));
        // Only a different date: the copy back from the simple print frame must not rewrite
        // what is being typed there.
        if (idtPickPtnDate2->Value() != idtPickPtnDate->Value())
            idtPickPtnDate2->SetValue(idtPickPtnDate->Value());
    } catch (...) {
        ShowError();
    }
}

// 納品実績日 (else 納品予定日) as the fitting certificate's date; 納品実績日 in the simple print
// frame.
void frmCsEstimate::idtDelvFinDate_Change()
{
    try {
        lblOpnDate2->setText(idtDelvFinDate->IsNull() ? Shown(idtDelvPlnDate) : Shown(idtDelvFinDate));
        if (idtDelvFinDate2->Value() != idtDelvFinDate->Value())
            idtDelvFinDate2->SetValue(idtDelvFinDate->Value());
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::idtDelvPlnDate_Change()
{
    try {
        if (idtDelvFinDate->IsNull())
            lblOpnDate2->setText(Shown(idtDelvPlnDate));
    } catch (...) {
        ShowError();
    }
}
