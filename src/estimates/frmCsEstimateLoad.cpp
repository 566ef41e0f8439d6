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

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace {

using DataAccess::Quoted;

const QString kAmount = QStringLiteral("#,##0");

// The grids are laid out as the shared line pages read them.
static_assert(int(frmCsEstimate::IcItem) == IgItem && int(frmCsEstimate::IcGrantRepair) == IgGrantRepair);
static_assert(int(frmCsEstimate::McSel) == 1 && int(frmCsEstimate::McMakeElmt) == 2);
static_assert(int(frmCsEstimate::CcPartsNm) == PgPartsNm && int(frmCsEstimate::CcPrice) == PgPrice);

} // namespace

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
    const QString estId = RTrim(m_estId);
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

void frmCsEstimate::ShowCustomer(const clsCustomer &Cust)
{
    lblCsId->setText(Cust.CustId);
    lblCsSubId->setText(Cust.CustSubId);
    lblCsNo->setText(Cust.CustNo);
    txtName1->SetText(Cust.CustNm1);
    txtName2->SetText(Cust.CustNm2);
    lblName->setText(JoinName(Cust.CustNm1, Cust.CustNm2));
    txtKana1->SetText(Cust.CustKn1);
    txtKana2->SetText(Cust.CustKn2);
    idtBirth->SetValue(Cust.Birth);
    // Without a birth date the age shown stays.
    if (!idtBirth->IsNull())
        lblAge->setText(QString::number(GetAge(idtBirth->Value(), gSysDate.toString(QStringLiteral("yyyy/MM/dd")))));
    SetCboAsstData(cboSex, Cust.Sex);
    txtZip->SetText(Cust.Zip);
    SetComboText(cboPref, Cust.Pref);
    SetComboText(cboCity, Cust.City);
    txtAddr1->SetText(Cust.Addr1);
    txtAddr2->SetText(Cust.Addr2);
    txtTelNo->SetText(Cust.Tel);
    txtFax->SetText(Cust.Fax);
    lblEmail->setText(Cust.mail);
    lblPriceKbn->setText(Cust.PriceType);
    txtInsured->SetText(Cust.Insured);
    optIns[0]->setChecked(true);
    SetCboAsstData(cboFamilyType, Cust.FamilyType);
    txtCsMemo->SetText(Cust.Memo);
}

void frmCsEstimate::ShowChart(const clsChart &Chart)
{
    lblChartNo->setText(Chart.ChartNo);
    txtChartCd->SetText(Chart.ChartCd);
    txtDiseaseNm->SetText(Chart.DiseaseNm);
    SetCboAsstData(cboLR, Chart.LR);
    idtHospDate->SetValue(Chart.HospDate);
    txtOrderNm->SetText(Chart.OrderNm);
    if (Val(Chart.OrderNo) > 0) {
        clsOrder order;
        Shared<clsOrderManager>().GetData(CLng(Chart.OrderNo), order);
        txtOrderCd->SetText(order.OrderCd);
        // The valid doctors of every institution whose code begins with this one.
        SetCboDoctorOfOrder(cboDoctor, order.OrderCd);
    } else {
        txtOrderCd->SetText(QString());
        cboDoctor->clear();
    }
    SetComboText(cboDoctor, Chart.DoctorNm);
    lblChartMemo->setText(Chart.Memo);
}

void frmCsEstimate::ShowEstimateHeader(const clsCsEstimate &CsEst, const QList<clsCsEstAsk> &CsEstAsks)
{
    lblEstNo->setText(CsEst.EstNo);
    lblEstId->setText(CsEst.EstId);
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

void frmCsEstimate::ReadCustomer(clsCustomer &Cust) const
{
    Cust = clsCustomer();
    Cust.CustId = RTrim(lblCsId->text());
    Cust.CustSubId = RTrim(lblCsSubId->text());
    const QString no = RTrim(lblCsNo->text());
    Cust.CustNo = no == AutoNumber ? QString() : no;
    Cust.CustNm1 = RTrim(txtName1->Text());
    Cust.CustNm2 = RTrim(txtName2->Text());
    Cust.CustKn1 = RTrim(txtKana1->Text());
    Cust.CustKn2 = RTrim(txtKana2->Text());
    Cust.Birth = idtBirth->Value();
    Cust.Sex = RTrim(cboSex->currentText());
    Cust.PriceType = lblPriceKbn->text();
    Cust.FamilyType = RTrim(cboFamilyType->currentText());
    Cust.Insured = RTrim(txtInsured->Text());
    Cust.Zip = RTrim(txtZip->Text());
    Cust.Pref = RTrim(cboPref->currentText());
    Cust.City = RTrim(cboCity->currentText());
    Cust.Addr1 = RTrim(txtAddr1->Text());
    Cust.Addr2 = RTrim(txtAddr2->Text());
    Cust.Tel = RTrim(txtTelNo->Text());
    Cust.Fax = RTrim(txtFax->Text());
    Cust.mail = lblEmail->text();
    Cust.Memo = RTrim(txtCsMemo->Text());
    Cust.UpdUserNo = QString::number(gEditorNo);
}

void frmCsEstimate::ReadChart(clsChart &Chart, clsOrder &Order, clsDoctor &Doctor) const
{
    Chart = clsChart();
    Order = clsOrder();
    Doctor = clsDoctor();
    // The chart belongs to the customer as the save registered it.
    Chart.CustId = SavedCustId;
    Chart.CustSubId = QString::number(SavedCustSubId);
    Chart.ChartNo = lblChartNo->text();
    Chart.ChartCd = RTrim(txtChartCd->Text());
    Chart.DiseaseNm = RTrim(txtDiseaseNm->Text());
    Chart.LR = RTrim(cboLR->currentText());
    Chart.HospDate = idtHospDate->IsNull()
                         ? QString()
                         : idtHospDate->Date().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 00:00:00");
    Chart.OrderNm = RTrim(txtOrderNm->Text());
    Chart.DoctorNm = RTrim(cboDoctor->currentText());
    Chart.Memo = lblChartMemo->text();
    Chart.UpdUserNo = QString::number(gEditorNo);
    Order.OrderCd = RTrim(txtOrderCd->Text());
    Order.OrderNm = Chart.OrderNm;
    Doctor.DoctorNm = Chart.DoctorNm;
}

void frmCsEstimate::ShowItems(const QList<clsCsItem> &Items)
{
    flxItem->SetRedraw(false);
    flxItem->ClearData();
    for (int i = 1; i <= Items.size() && i <= ItemRows; ++i) {
        const clsCsItem &item = Items[i - 1];
        const QString *const values[] = {&item.Item, &item.PickKbn,   &item.Name,
                                         &item.Form, &item.PickStyle, &item.GrantRepair};
        for (int c = IcItem; c <= IcGrantRepair; ++c)
            flxItem->SetTextMatrix(i, c, *values[c - IcItem]);
    }
    flxItem->SetRow(1);
    flxItem->SetRedraw(true);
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

void frmCsEstimate::SetClaimRowState(int RowIndex, bool EnableFlag, bool ShowFlag)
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

void frmCsEstimate::SetPartialPaymentState()
{
    QList<clsIns> inss;
    QList<clsClaim> claims;
    GetInsClaimInput(inss, claims);
    const bool any = !inss.isEmpty();
    numPartialPayment->setEnabled(any);
    // The colour goes to the enabled groups only: when a disabled frame around it (delete mode)
    // disables the field too, it greys out like every other field of that frame.
    QPalette pal = numPartialPayment->palette();
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, QPalette::Base, any ? QApplication::palette().color(group, QPalette::Base) : face);
    pal.setColor(QPalette::Disabled, QPalette::Base, face);
    numPartialPayment->setPalette(pal);
}

// ---------------------------------------------------------------------------------------
// The line pages
// ---------------------------------------------------------------------------------------

LinePage frmCsEstimate::LineTab(int Tab) const
{
    const bool mk = Tab == TabMkElm;
    LinePage p;
    p.Items = flxItem;
    p.Grid = mk ? flxMkElm : flxCpElm;
    p.ItemSwitch = cboSelectItem[Tab];
    p.ItemIdx = lblItemIdx[Tab];
    p.ItemName = lblItemName[Tab];
    p.Item = lblItem[Tab];
    p.PickKbn = lblPickKbn[Tab];
    p.Sum = lblSumPrice[Tab];
    p.NameCol = mk ? int(McMakeElmt) : int(CcPartsNm);
    p.PriceCol = mk ? int(McPrice) : int(CcPrice);
    p.QtyCol = mk ? int(McSuryo) : int(CcSuryo);
    p.ShadedCols = mk ? QList<int>{McPrice} : QList<int>{CcMaker, CcPrice};
    p.MinRows = LineRows;
    return p;
}

void frmCsEstimate::RefreshMakeElmtSwitch(QList<clsCsMakeElmt> &Lines)
{
    RefillItemSwitch(LineTab(TabMkElm));
    ShowMakeElmtLines(Lines);
}

void frmCsEstimate::RefreshCmpltElmtSwitch(QList<clsCsCmpltElmt> &Lines)
{
    RefillItemSwitch(LineTab(TabCpElm));
    ShowCmpltElmtLines(Lines);
}

void frmCsEstimate::ShowMakeElmtLines(QList<clsCsMakeElmt> &Lines)
{
    const LinePage page = LineTab(TabMkElm);
    ItemRowTexts it;
    const int n = BeginShowElementLines(page, true, it);
    if (n == 0)
        return;
    const QString priceClass = lblPriceKbn->text();
    MoveLinesToGrid(page, Lines, &clsCsMakeElmt::EstItemNo, n, [&](int row, const clsCsMakeElmt &m) {
        flxMkElm->SetTextMatrix(row, McMakeElmt, m.MakeElmt);
        flxMkElm->SetTextMatrix(row, McMaterials, m.Materials);
        flxMkElm->SetTextMatrix(row, McSuryo, m.Suryo);
        flxMkElm->SetTextMatrix(row, McPrice, m.Price);
        ShowElementUnitPrices(page, it, {{priceClass, McMstPrice, McPrice}}, row);
        return CCur(Val(m.Price));
    });
}

void frmCsEstimate::ShowCmpltElmtLines(QList<clsCsCmpltElmt> &Lines)
{
    ShowPartLines(LineTab(TabCpElm), Lines, &clsCsCmpltElmt::EstItemNo, true);
}

clsCsMakeElmt frmCsEstimate::MakeElmtOfRow(int Row) const
{
    auto text = [&](int c) { return RTrim(flxMkElm->TextMatrix(Row, c)); };
    clsCsMakeElmt m;
    m.MakeElmt = text(McMakeElmt);
    m.Materials = text(McMaterials);
    m.Suryo = text(McSuryo);
    m.Price = text(McPrice);
    return m;
}

clsCsCmpltElmt frmCsEstimate::CmpltElmtOfRow(int Row) const { return PartOfRow<clsCsCmpltElmt>(flxCpElm, Row); }

void frmCsEstimate::StoreMakeElmtLines(QList<clsCsMakeElmt> &Lines) const
{
    KeepGridLines(LineTab(TabMkElm), Lines, &clsCsMakeElmt::EstItemNo, [this](int r) { return MakeElmtOfRow(r); });
}

void frmCsEstimate::StoreCmpltElmtLines(QList<clsCsCmpltElmt> &Lines) const
{
    KeepGridLines(LineTab(TabCpElm), Lines, &clsCsCmpltElmt::EstItemNo, [this](int r) { return CmpltElmtOfRow(r); });
}

void frmCsEstimate::ParkLineTab(int Tab)
{
    if (Tab == TabMkElm)
        ParkLinePage(LineTab(Tab), CsMkElms, &clsCsMakeElmt::EstItemNo, [this](int r) { return MakeElmtOfRow(r); });
    else
        ParkLinePage(LineTab(Tab), CsCpElms, &clsCsCmpltElmt::EstItemNo, [this](int r) { return CmpltElmtOfRow(r); });
}

void frmCsEstimate::EmptyLineTab(int Tab)
{
    cboSelectItem[Tab]->clear();
    EmptyLinePage(LineTab(Tab));
}

void frmCsEstimate::LineTabsFollow(int PreviousTab, int Tab)
{
    if (PreviousTab == TabMkElm || PreviousTab == TabCpElm)
        ParkLineTab(PreviousTab);
    // A tab entered shows no item as a rule; lines put on view there before the tab change was
    // handled (a template picked as the code box was left for this tab) go back first.
    if (Tab == TabMkElm || Tab == TabCpElm)
        ParkLineTab(Tab);
    if (Tab == TabMkElm)
        RefreshMakeElmtSwitch(CsMkElms);
    else if (Tab == TabCpElm)
        RefreshCmpltElmtSwitch(CsCpElms);
}

void frmCsEstimate::cboSelectItem_Click(int Index)
{
    if (InProcess || cboSelectItem[Index]->currentText() == lblItemIdx[Index]->text())
        return;
    BusyScope busy(this);
    try {
        if (Index == TabMkElm) {
            StoreMakeElmtLines(CsMkElms);
            ShowMakeElmtLines(CsMkElms);
        } else {
            StoreCmpltElmtLines(CsCpElms);
            ShowCmpltElmtLines(CsCpElms);
        }
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::GetMakeElmtLines(QList<clsCsMakeElmt> &Lines) const
{
    Lines = CsMkElms;
    StoreMakeElmtLines(Lines);
}

void frmCsEstimate::GetCmpltElmtLines(QList<clsCsCmpltElmt> &Lines) const
{
    Lines = CsCpElms;
    StoreCmpltElmtLines(Lines);
}

bool frmCsEstimate::PurgeItemLines()
{
    QStringList items;
    for (int r = 1; r < flxItem->Rows(); ++r)
        if (IsItemRow(flxItem, r))
            items << QString::number(r);
    CsMkElms.removeIf([&](const clsCsMakeElmt &l) { return !items.contains(l.EstItemNo); });
    CsCpElms.removeIf([&](const clsCsCmpltElmt &l) { return !items.contains(l.EstItemNo); });
    return RecalcTotals();
}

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

void frmCsEstimate::SetTotalLabels(double SubtotalAmt1, double SubtotalAmt2, double TaxAmt, double TotalAmt)
{
    lblEstTotal[0]->setText(Format(TotalAmt, kAmount));
    for (int k = 1; k <= 4; ++k) {
        lblSubtotal1[k]->setText(Format(SubtotalAmt1, kAmount));
        lblSubtotal2[k]->setText(Format(SubtotalAmt2, kAmount));
        lblTax[k]->setText(Format(TaxAmt, kAmount));
        lblEstTotal[k]->setText(Format(TotalAmt, kAmount));
    }
    EstTotalChanged();
}
