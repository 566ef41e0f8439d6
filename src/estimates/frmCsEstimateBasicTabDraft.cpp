// The basic tab of the estimate editor and the draft: the customer, the chart, the billing rows
// and the product frame shown from a draft and read into one, as the save stores them.
#include "estimates/frmCsEstimateBasicTab.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/basCsEstimateDraft.h"
#include "estimates/clsCsEstimateDraft.h"
#include "masters/clsClaim.h"
#include "masters/clsClaimManager.h"
#include "masters/clsDoctor.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrder.h"
#include "masters/clsOrderManager.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "templates/clsMstEstimateManager.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basScreenKit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>

#include <algorithm>

// Moves the basic tab's contents between the widgets and a clsCsEstimateDraft. The Show methods
// fill the boxes and keep copies of what was loaded. The Read methods collect the boxes again and
// compare them with those copies, so that a value merely displayed does not come back as an edit.
// Billing rows live in the grid flxIns, with m_rowClaimNo holding a claim number beside each row.
// Lists built from the grid skip rows without an insurance number and must stay in step with each
// other. ReadChart relies on the customer id and branch shown in the labels.
void frmCsEstimateBasicTab::ReadBasicInto(clsCsEstimateDraft &Draft) const
{
    clsCsEstimate &h = Draft.Header;
    h.CustId = lblCsId->text();
    // Passing through Val makes the branch a plain whole number, so an empty label is written as 0
    // and "01" as 1. ReadCustomer keeps the label's own text instead.
    h.CustSubId = QString::number(static_cast<int32_t>(Val(lblCsSubId->text())));
    h.ChartNo = QString::number(static_cast<int32_t>(Val(lblChartNo->text())));
    ReadHeaderBoxes(h);
    h.ProductCd = RTrim(txtProductCd->Text());
    h.ProducerNm = RTrim(cboProducer->currentText());
    h.Charge1Nm = RTrim(cboCharge1->currentText());
    // While the box still holds what it held right after loading, the stored text goes back
    // unchanged, so a different spelling of the same number is no edit. A changed box gives its
    // own value.
    h.LifeYear = numLifeYear->Value() == m_lifeYearShown ? m_lifeYearAsRead : numLifeYear->Value();
    h.LifeEnd = StoredDateTime(idtLifeEnd);
    h.Category = RTrim(lblCategory->text());
    h.Frame = RTrim(lblFrame->text());
    ReadCustomer(Draft.Customer);
    ReadChart(Draft.Chart, Draft.Order, Draft.Doctor);
    // The copies taken at loading travel with the draft beside the values just read, so loaded and
    // current contents can be told apart.
    Draft.CustomerAsRead = m_customerAsRead;
    Draft.CustomerRead = m_customerRead;
    Draft.ChartAsRead = m_chartAsRead;
    Draft.ChartRead = m_chartRead;
    // Inss, Parties and the claim numbers are matched by position. Both grid walks use the same
    // row test and the same order, so the grid must not change between these two lines.
    GetInsClaimInput(Draft.Inss, Draft.Parties);
    Draft.Claims = CsClaimsOfBillingRows(Draft.Inss, Draft.Parties, BillingRowClaimNos());
}

// Fills the header side of the tab only; the customer, the chart and the billing rows have their
// own Show methods. The partial payment's enabled state is worked out from the grid, so it
// reflects the rows standing there when this runs.
void frmCsEstimateBasicTab::ShowBasicPart(const clsCsEstimateDraft &Draft)
{
    const clsCsEstimate &h = Draft.Header;
    ShowHeaderBoxes(h);
    txtProductCd->SetText(h.ProductCd);
    if (!h.ProductCd.isEmpty()) {
        // The template's name only when the code names exactly one; otherwise the name stays.
        QList<clsMstEstimate> templates;
        Shared<clsMstEstimateManager>().GetList(templates,
                                                QStringLiteral("[製品コード] = ") + DataAccess::Quoted(h.ProductCd),
                                                QStringLiteral("[製品コード]"));
        if (templates.size() == 1)
            lblProductNm->setText(templates.front().ProductNm);
    }
    WidgetKit::SetComboText(cboProducer, h.ProducerNm);
    KeepTextAsRead(cboProducer, h.ProducerNm);
    // 耐用年数 first: changing it rewrites 耐用完了日 from the working date, and the stored
    // end date must be what stays.
    numLifeYear->SetValue(Val(h.LifeYear));
    m_lifeYearAsRead = h.LifeYear;
    // Taken back from the box after the value is set, because the comparison in ReadBasicInto is
    // with the box's own form of the number, not with the stored text.
    m_lifeYearShown = numLifeYear->Value();
    idtLifeEnd->SetValue(h.LifeEnd);
    lblCategory->setText(h.Category);
    lblFrame->setText(h.Frame);
    WidgetKit::SetComboText(cboCharge1, h.Charge1Nm);
    KeepTextAsRead(cboCharge1, h.Charge1Nm);
    SetPartialPaymentState();
    // The amount comes from the first claim alone. A draft without claims leaves the amount
    // already in the box.
    if (!Draft.Claims.isEmpty())
        numPartialPayment->SetValue(Draft.Claims.front().PayPrice);
}

// Replaces the grid's contents with the stored claims, claim i going to row i + 1 when counted
// from 0. Names of laws and parties' codes are looked up by number, while the party's name is the
// one stored with the claim.
void frmCsEstimateBasicTab::ShowBillingRows(const QList<clsCsEstAsk> &Claims)
{
    // The grid has four rows: further claims have no row to stand in.
    const int count = static_cast<int>(std::min<qsizetype>(Claims.size(), InsRows));
    flxIns->SetRedraw(false);
    flxIns->ClearData();
    for (int i = 1; i <= count; ++i) {
        const clsCsEstAsk &a = Claims[i - 1];
        flxIns->SetTextMatrix(i, BcInsNo, a.InsNo);
        // A number that is empty or 0 has no master row to look up, so the name cell stays
        // cleared.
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
        // Written outside the look-up, since a claim may carry a typed name without a party
        // number.
        flxIns->SetTextMatrix(i, BcClaimNm, a.ClaimNm);
    }
    // A stored claim's row stands for it until the rows are shown again; the other rows for no
    // stored claim.
    GiveRowsOwnClaimNos(1);
    // Names stored earlier are remembered so that BillingRowsReadWhole lets them pass even where a
    // newly typed one would be refused. They are trimmed because the names compared with them are
    // trimmed too.
    m_claimNmsAsRead.clear();
    for (int i = 1; i <= count; ++i) {
        // This overrides the number just given to the row. With claims numbered 7 and 8, rows 1
        // and 2 take 7 and 8, while rows 3 and 4 keep their own numbers. A claim without a
        // positive number also keeps its row's own.
        if (const int no = CLng(Val(Claims[i - 1].AskNo)); no > 0)
            m_rowClaimNo[i] = no;
        m_claimNmsAsRead << RTrim(Claims[i - 1].ClaimNm);
    }
    flxIns->SetRow(1);
    flxIns->SetRedraw(true);
}

// Checks the party names before they are stored and stops at the first one refused, returning
// whatever TakeTextCell answers for that cell. True means that no row needed attention.
bool frmCsEstimateBasicTab::BillingRowsReadWhole()
{
    constexpr int kClaimNmChars = 80;
    for (int r = 1; r <= InsRows; ++r) {
        const QString name = RTrim(flxIns->TextMatrix(r, BcClaimNm));
        // A row passes if it is not a billing row, if its name raises no refusal, or if the same
        // name was already among the loaded claims. The last test looks at all loaded names, so a
        // stored name moved to another row passes too.
        if (!IsBillingRow(r) || StoredTextRefusal(name, kClaimNmChars).isEmpty() || m_claimNmsAsRead.contains(name))
            continue;
        // The basic tab is brought forward first, so that the cell about to be selected is on
        // view.
        if (tabCsEst->Tab() != TabBasic)
            tabCsEst->SetTab(TabBasic);
        flxIns->SetCurrentCell(r, BcClaimNm);
        return TakeTextCell(flxIns, r, BcClaimNm, kClaimNmChars);
    }
    return true;
}

// With ClearKind 0 the whole frame is emptied. Any other value clears just the product code, the
// product name and the partial payment, and keeps the producer, life years, end date, category,
// frame and person in charge.
void frmCsEstimateBasicTab::ClearProductFrame(int ClearKind)
{
    if (ClearKind == 0) {
        WidgetKit::SetComboText(cboProducer, QString());
        numLifeYear->SetValue(0.0);
        // Both remembered texts go together; otherwise the life years of the estimate shown before
        // could be read back in place of the box's value.
        m_lifeYearAsRead.clear();
        m_lifeYearShown.clear();
        // Emptied after the life years, because a change of those can write the end date.
        idtLifeEnd->SetValue(QString());
        lblCategory->clear();
        lblFrame->clear();
        WidgetKit::SetComboText(cboCharge1, QString());
    }
    txtProductCd->SetText(QString());
    lblProductNm->clear();
    numPartialPayment->SetValue(0.0);
}

// Shows a customer and remembers it with its read stamp. ReadCustomer later compares against this
// copy, so the copy and the boxes must always be set together.
void frmCsEstimateBasicTab::ShowCustomer(const clsCustomer &Cust, const clsReadStamp &Read)
{
    m_customerAsRead = Cust;
    m_customerRead = Read;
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
    WidgetKit::SetComboText(cboPref, Cust.Pref);
    KeepTextAsRead(cboPref, Cust.Pref);
    WidgetKit::SetComboText(cboCity, Cust.City);
    KeepTextAsRead(cboCity, Cust.City);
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

// Shows a chart and remembers it with its read stamp for ReadChart. The institution's name comes
// from the chart itself, but its code comes from the master through the institution number.
void frmCsEstimateBasicTab::ShowChart(const clsChart &Chart, const clsReadStamp &Read)
{
    m_chartAsRead = Chart;
    m_chartRead = Read;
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
        // Without an institution number there is no code to list doctors by, so an earlier chart's
        // list must not remain.
        txtOrderCd->SetText(QString());
        cboDoctor->clear();
    }
    // Set after the list has been filled or emptied, since changing the entries can change the
    // text shown. The chart's doctor is thus shown whichever branch ran.
    WidgetKit::SetComboText(cboDoctor, Chart.DoctorNm);
    KeepTextAsRead(cboDoctor, Chart.DoctorNm);
    lblChartMemo->setText(Chart.Memo);
}

void frmCsEstimateBasicTab::ReadCustomer(clsCustomer &Cust) const
{
    // Starting from an empty object keeps anything the caller's object held before from surviving
    // in a field that is not read here.
    Cust = clsCustomer();
    Cust.CustId = RTrim(lblCsId->text());
    Cust.CustSubId = RTrim(lblCsSubId->text());
    const QString no = RTrim(lblCsNo->text());
    // The automatic-number text is a display placeholder, so it is read as no number at all.
    Cust.CustNo = no == AutoNumber ? QString() : no;
    Cust.CustNm1 = RTrim(txtName1->Text());
    Cust.CustNm2 = RTrim(txtName2->Text());
    Cust.CustKn1 = RTrim(txtKana1->Text());
    Cust.CustKn2 = RTrim(txtKana2->Text());
    Cust.Birth = idtBirth->Value();
    Cust.Sex = GetCboAsstShown(cboSex);
    Cust.PriceType = lblPriceKbn->text();
    Cust.FamilyType = GetCboAsstShown(cboFamilyType);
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
    // The customer read: a text left as shown is read with the blanks it was stored with, so that
    // it is no change of the customer. (都道府県 and 市区郡 are held against their master as shown.)
    if (!Cust.CustId.isEmpty() && Cust.CustId == m_customerAsRead.CustId &&
        Val(Cust.CustSubId) == Val(m_customerAsRead.CustSubId))
        KeepBlanksAsRead(Cust, m_customerAsRead, CustomerBoxTexts());
}

void frmCsEstimateBasicTab::ReadChart(clsChart &Chart, clsOrder &Order, clsDoctor &Doctor) const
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
    Chart.LR = GetCboAsstShown(cboLR);
    Chart.HospDate = StoredDateTime(idtHospDate);
    Chart.OrderNm = RTrim(txtOrderNm->Text());
    Chart.DoctorNm = RTrim(cboDoctor->currentText());
    Chart.Memo = lblChartMemo->text();
    Chart.UpdUserNo = QString::number(gEditorNo);
    // The chart read: a text left as shown is read with the blanks it was stored with, so that it
    // is no change of the chart (the institution and the doctor are held against their masters
    // as shown).
    const QString shownCustId = RTrim(lblCsId->text());
    // The ids are taken from the labels because Chart.CustId already holds SavedCustId. The chart
    // number must be filled, since Val turns an empty one into 0 and it would then match an empty
    // copy.
    if (!shownCustId.isEmpty() && shownCustId == m_chartAsRead.CustId &&
        Val(lblCsSubId->text()) == Val(m_chartAsRead.CustSubId) && !Chart.ChartNo.isEmpty() &&
        Val(Chart.ChartNo) == Val(m_chartAsRead.ChartNo))
        KeepBlanksAsRead(Chart, m_chartAsRead, std::array{&clsChart::ChartCd, &clsChart::DiseaseNm});
    // The order and the doctor carry just what the boxes show: a code and a name, and a name.
    // Their other fields stay at their defaults.
    Order.OrderCd = RTrim(txtOrderCd->Text());
    Order.OrderNm = Chart.OrderNm;
    Doctor.DoctorNm = Chart.DoctorNm;
}

// Enables the partial payment when the grid has at least one billing row and otherwise greys it.
// The amount itself is not touched, so it must be cleared separately where that is wanted.
void frmCsEstimateBasicTab::SetPartialPaymentState()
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

// The insurance number alone decides. A row with a party but no insurance number is left out of
// the lists, and so is one holding just blanks.
bool frmCsEstimateBasicTab::IsBillingRow(int r) const { return !RTrim(flxIns->TextMatrix(r, BcInsNo)).isEmpty(); }

// Gives one entry in each list per billing row, in grid order. Blank rows leave no gap: with rows
// 1 and 3 filled, row 3 is entry 1, so a position in these lists is not a row number.
void frmCsEstimateBasicTab::GetInsClaimInput(QList<clsIns> &Inss, QList<clsClaim> &Claims) const
{
    Inss.clear();
    Claims.clear();
    for (int r = 1; r < flxIns->Rows(); ++r) {
        if (!IsBillingRow(r))
            continue;
        clsIns ins;
        ins.InsNo = RTrim(flxIns->TextMatrix(r, BcInsNo));
        clsClaim claim;
        claim.ClaimNo = RTrim(flxIns->TextMatrix(r, BcClaimNo));
        claim.ClaimCd = RTrim(flxIns->TextMatrix(r, BcClaimCd));
        claim.ClaimNm = RTrim(flxIns->TextMatrix(r, BcClaimNm));
        Inss << ins;
        Claims << claim;
    }
}

// Returns 0 for a row outside 1 to InsRows, which guards the array when a caller loops over the
// grid's own row count.
int frmCsEstimateBasicTab::RowClaimNo(int Row) const { return Row >= 1 && Row <= InsRows ? m_rowClaimNo[Row] : 0; }

// Must keep the same loop and row test as GetInsClaimInput, because ReadBasicInto pairs the two
// results by position.
QList<int> frmCsEstimateBasicTab::BillingRowClaimNos() const
{
    QList<int> nos;
    for (int r = 1; r < flxIns->Rows(); ++r)
        if (IsBillingRow(r))
            nos << RowClaimNo(r);
    return nos;
}

// Renumbers from the given row to the last; a start below 1 counts as 1. From 3, rows 3 and 4 get
// new numbers and rows 1 and 2 keep theirs.
void frmCsEstimateBasicTab::GiveRowsOwnClaimNos(int From)
{
    for (int r = std::max(From, 1); r <= InsRows; ++r)
        GiveRowOwnClaimNo(r);
}

void frmCsEstimateBasicTab::GiveRowOwnClaimNo(int Row)
{
    // The counter is lowered before use, so successive rows get different numbers: from -2, the
    // next two are -3 and -4. A row out of range uses up no number.
    if (Row >= 1 && Row <= InsRows)
        m_rowClaimNo[Row] = --m_lastOwnRowNo;
}

QString frmCsEstimateBasicTab::PriceClass() const { return lblPriceKbn->text(); }

QString frmCsEstimateBasicTab::ChartSide() const { return cboLR->currentText(); }

// Returns the text as typed, trailing blanks included, whereas ReadBasicInto trims it.
QString frmCsEstimateBasicTab::ProductCode() const { return txtProductCd->Text(); }

QString frmCsEstimateBasicTab::ProductName() const { return lblProductNm->text(); }

// Sets both texts as given, without the template look-up that ShowBasicPart makes.
void frmCsEstimateBasicTab::ShowProduct(const QString &ProductCd, const QString &ProductNm)
{
    txtProductCd->SetText(ProductCd);
    lblProductNm->setText(ProductNm);
}

double frmCsEstimateBasicTab::PartialPayment() const { return numPartialPayment->Number(); }

// Sets the amount whether or not the box is enabled; SetPartialPaymentState decides that
// separately.
void frmCsEstimateBasicTab::SetPartialPayment(double Amount) { numPartialPayment->SetValue(Amount); }
