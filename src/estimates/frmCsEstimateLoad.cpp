// A stored estimate on the estimate screen, and the totals shown on its tabs.
#include "estimates/frmCsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "estimates/clsCsEstimateManager.h"
#include "masters/clsClaimManager.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrderManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/basControlUtil.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

bool frmCsEstimate::LoadEstimate()
{
    clsCsEstimate header;
    if (!Shared<clsCsEstimateManager>().GetData(RTrim(m_estId), header)) {
        ShowMsg(121, QStringLiteral("見積"));
        return false;
    }
    return true;
}

void frmCsEstimate::SetTotalLabels(double SubtotalAmt1, double SubtotalAmt2, double TaxAmt, double TotalAmt)
{
    const QString pattern = QStringLiteral("#,##0");
    lblEstTotal[0]->setText(Format(TotalAmt, pattern));
    for (int k = 1; k <= 4; ++k) {
        lblSubtotal1[k]->setText(Format(SubtotalAmt1, pattern));
        lblSubtotal2[k]->setText(Format(SubtotalAmt2, pattern));
        lblTax[k]->setText(Format(TaxAmt, pattern));
        lblEstTotal[k]->setText(Format(TotalAmt, pattern));
    }
}

// ---- interim, until a stored estimate is shown: the customer, chart and claim mapping ----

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
    clsOrder order;
    if (Val(Chart.OrderNo) > 0 && Shared<clsOrderManager>().GetData(CLng(Val(Chart.OrderNo)), order)) {
        txtOrderCd->SetText(order.OrderCd);
        SetCboDoctorOfOrder(cboDoctor, order.OrderCd);
    } else {
        txtOrderCd->SetText(QString());
        cboDoctor->clear();
    }
    SetComboText(cboDoctor, Chart.DoctorNm);
    lblChartMemo->setText(Chart.Memo);
}

void frmCsEstimate::ShowClaims(const QList<clsCsEstAsk> &CsEstAsks)
{
    const int shown = std::min<int>(CsEstAsks.size(), InsRows);
    flxIns->ClearData();
    flxPrint->ClearData();
    double asked = 0, paid = 0;
    for (int i = 0; i < shown; ++i) {
        const clsCsEstAsk &a = CsEstAsks[i];
        flxIns->SetTextMatrix(i + 1, BcInsNo, a.InsNo);
        clsIns ins;
        if (Val(a.InsNo) > 0 && Shared<clsInsManager>().GetData(CLng(Val(a.InsNo)), ins))
            flxIns->SetTextMatrix(i + 1, BcInsNm, ins.InsNm);
        clsClaim party;
        if (Val(a.ClaimNo) > 0 && Shared<clsClaimManager>().GetData(CLng(Val(a.ClaimNo)), party))
            flxIns->SetTextMatrix(i + 1, BcClaimCd, party.ClaimCd);
        flxIns->SetTextMatrix(i + 1, BcClaimNm, a.ClaimNm);
        flxPrint->SetTextMatrix(i + 1, PcInsNo, a.InsNo);
        flxPrint->SetTextMatrix(i + 1, PcClaimNm, a.ClaimNm);
        numAskPrice[i]->SetValue(Val(a.AskPrice));
        idtAskPrtDate[i]->SetValue(a.AskPrtDate);
        numPayPrice[i]->SetValue(Val(a.PayPrice));
        idtPayPrtDate[i]->SetValue(a.PayPrtDate);
        idtPayDate[i]->SetValue(a.PayDate);
        asked += Val(a.AskPrice);
        paid += Val(a.PayPrice);
    }
    for (int i = 0; i < InsRows; ++i) {
        QWidget *const row[] = {lblClaim[i], numAskPrice[i], cmdCalcPrice[i], idtAskPrtDate[i], numPayPrice[i],
                                cmdMovePrice[i], idtPayPrtDate[i], idtPayDate[i]};
        for (QWidget *w : row) {
            w->setEnabled(i < shown);
            w->setVisible(i < shown);
        }
    }
    lblAskPrice->setText(Format(asked, QStringLiteral("#,##0")));
    lblPayPrice->setText(Format(paid, QStringLiteral("#,##0")));
}
