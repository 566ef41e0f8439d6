// The basic-information tab of the estimate editor (tab 0): the customer with its chart, the
// billing parties (法別 and 請求先) of flxIns, the product frame with the life years and 内金額,
// and the simple print frame. It shows and reads the customer and chart, keeps the billing grid's
// lists and rows, and completes what is typed (era dates, postal codes, institutions, pickers).
#pragma once

#include "core/clsReadStamp.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/frmCsEstimateFrame.h"

#include <QList>
#include <QString>
#include <cstdint>

class FlexGrid;
class ImDate;
class ImNumber;
class ImText;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class clsChart;
class clsClaim;
class clsCsEstAsk;
class clsCsEstimate;
class clsCustomer;
class clsDoctor;
class clsIns;
class clsOrder;

class frmCsEstimateBasicTab : public virtual frmCsEstimateFrame {
public:
    // The header boxes the clerk types (objectName and the estimate's field each shows).
    struct HeaderBoxBinding {
        QString Name;
        QString clsCsEstimate::*Field;
    };
    static QList<HeaderBoxBinding> HeaderBoxBindings();
    // ---- controls: tab 0, basic information ----
    QGroupBox *fraCust = nullptr;
    QPushButton *cmdCustSelect = nullptr;
    ImText *txtName1 = nullptr;
    ImText *txtName2 = nullptr;
    ImText *txtKana1 = nullptr;
    ImText *txtKana2 = nullptr;
    ImDate *idtBirth = nullptr;
    ImText *txtEra = nullptr;
    QLabel *lblEra = nullptr;
    QLabel *lblAge = nullptr;
    QComboBox *cboSex = nullptr;
    QComboBox *cboFamilyType = nullptr;
    QRadioButton *optIns[2] = {};
    ImText *txtInsured = nullptr;
    QLabel *lblPriceKbn = nullptr;
    ImText *txtZip = nullptr;
    QPushButton *cmdSetZip = nullptr;
    QComboBox *cboPref = nullptr;
    QComboBox *cboCity = nullptr;
    ImText *txtAddr1 = nullptr;
    ImText *txtAddr2 = nullptr;
    ImText *txtTelNo = nullptr;
    ImText *txtFax = nullptr;
    QLabel *lblEmail = nullptr;
    ImText *txtCsMemo = nullptr;
    ImText *txtChartCd = nullptr;
    QPushButton *cmdChartSelect = nullptr;
    ImText *txtDiseaseNm = nullptr;
    QComboBox *cboLR = nullptr;
    ImDate *idtHospDate = nullptr;
    ImText *txtOrderCd = nullptr;
    ImText *txtOrderNm = nullptr;
    QPushButton *cmdOrderSelect = nullptr;
    QComboBox *cboDoctor = nullptr;
    // The boxes that type a field of the estimate's header are made from the tab's table of them
    // (frmCsEstimateBasicTab.cpp) and found by their names; 交付券番号 is also kept here.
    ImText *txtGrantNo = nullptr;
    QLabel *lblChartNo = nullptr;
    QLabel *lblChartMemo = nullptr;
    FlexGrid *flxIns = nullptr;
    QGroupBox *fraProduct = nullptr;
    QComboBox *cboProducer = nullptr;
    ImText *txtProductCd = nullptr;
    QPushButton *cmdProductSelect = nullptr;
    QLabel *lblProductNm = nullptr;
    QLabel *lblLifeYear = nullptr;
    ImNumber *numLifeYear = nullptr;
    QLabel *lblLifeYearUnit = nullptr;
    QLabel *lblLifeEnd = nullptr;
    ImDate *idtLifeEnd = nullptr;
    QLabel *lblCategory = nullptr;
    QLabel *lblFrame = nullptr;
    QLabel *lblPartialPayment = nullptr;
    ImNumber *numPartialPayment = nullptr;
    QGroupBox *fraPrint = nullptr;
    ImDate *idtPickPtnDate2 = nullptr;
    ImDate *idtDelvFinDate2 = nullptr;
    ImDate *idtPayPrtDate2 = nullptr;
    QComboBox *cboCharge1 = nullptr;

protected:
    void BuildBasicTab(QFrame *frame);
    void ConnectCustomerHandlers();
    // The lists of the tab's boxes (prefectures, staff, code lists) with their typing limits;
    // ResetBasicLists fills those an estimate resets anew, ResetBasicTab empties the billing rows
    // and the age and enables 内金額.
    void SetupBasicLists();
    void ResetBasicLists();
    void ResetBasicTab();
    // 耐用年数 and 耐用完了日 shown unless system setting No 38 is 2; true on success (an error
    // is reported and answers false).
    bool SetLifeYearVisible();

    // The basic tab's part of the draft (frmCsEstimateBasicTabDraft.cpp). Read: the customer, the
    // chart with its institution and doctor, the billing rows with one claim each
    // (CsClaimsOfBillingRows), and the header's customer keys, chart number, the fields of the
    // tab's header boxes (交付券番号) and product frame. Show: the header's part (the template's name when the code names exactly one), then
    // 内金額 from the first claim with its state; the customer, chart and billing rows show apart.
    void ReadBasicInto(clsCsEstimateDraft &Draft) const;
    void ShowBasicPart(const clsCsEstimateDraft &Draft);
    // The header's fields of the tab's table of boxes shown, and read back as stored.
    void ShowHeaderBoxes(const clsCsEstimate &Header);
    void ReadHeaderBoxes(clsCsEstimate &Header) const;
    // Claims into the billing rows of flxIns (the first four), each with its 法別 name and its
    // party's number and code. Each row stands for its claim from now on (RowClaimNo): a stored
    // claim's row for its 請求No, a claim not stored (a customer's insurance law) and each row
    // left empty for none, with a number of the row's own.
    void ShowBillingRows(const QList<clsCsEstAsk> &Claims);
    // The save's reading of the billing rows' 請求先: a name longer than the 80 characters its
    // columns store (the claim's and the party master's), however it came into the cell (a pick,
    // a program's set), is refused naming the row and column, the clerk put on the cell on the
    // 基本 tab; a name as a stored claim was read is taken whatever its length.
    bool BillingRowsReadWhole();
    // The product frame emptied: ClearKind 0 all of it, 1 what a template pick replaces
    // (製品コード, 製品名称, 内金額).
    void ClearProductFrame(int ClearKind);
    // The customer and chart shown, and read back as new records, as the save stores them. Read
    // is the fingerprint of the stored row the record was read from (none for a record not read
    // from the database): the record and Read are what the save tells the clerk's changes from
    // those made elsewhere by (the draft's CustomerAsRead and CustomerRead, ChartAsRead and
    // ChartRead).
    void ShowCustomer(const clsCustomer &Cust, const clsReadStamp &Read = clsReadStamp());
    // The chart's fields, its ordering institution's code and the doctors of the institutions
    // whose code begins with it.
    void ShowChart(const clsChart &Chart, const clsReadStamp &Read = clsReadStamp());
    void ReadCustomer(clsCustomer &Cust) const;
    void ReadChart(clsChart &Chart, clsOrder &Order, clsDoctor &Doctor) const;
    // 個人クリア: the customer's personal data emptied (fax, insured name, e-mail, memo, class and
    // chart stay) and the customer unnumbered: the next save registers it anew.
    void ClearPersonalInfo();
    // The side chosen rewrites the side in the disease name; the technician chosen is the
    // prosthetist too.
    void cboLR_LostFocus();
    void cboProducer_LostFocus();

    // ---- coordinator ----
    // The billing rows of flxIns (rows with a 法別No), top to bottom: 法別No, and 請求先No,
    // 請求先コード and 請求先. The k-th row's claim stands in slot k - 1 of the print tab.
    void GetInsClaimInput(QList<clsIns> &Inss, QList<clsClaim> &Claims) const override;
    // The claim each row stands for (ShowBillingRows gives it; a row keeps it whatever is typed
    // in its 請求先 or in the rows around it, until the row is emptied or given another 法別).
    int RowClaimNo(int Row) const override;
    QList<int> BillingRowClaimNos() const override;
    // lblPriceKbn and the side chosen in cboLR.
    QString PriceClass() const override;
    QString ChartSide() const override;
    // 内金額 enabled (window colour) while there is a billing row, else disabled (button face);
    // its value stays.
    void SetPartialPaymentState() override;
    double PartialPayment() const override;
    void SetPartialPayment(double Amount) override;
    // 製品コード as typed and 製品名称 of the product frame, and both shown.
    QString ProductCode() const override;
    QString ProductName() const override;
    void ShowProduct(const QString &ProductCd, const QString &ProductNm) override;

    // 顧客ID and 顧客枝番 as the last save registered them.
    QString SavedCustId;
    int32_t SavedCustSubId = 0;

    // The age and era text of the birth date shown (both empty without one).
    void idtBirth_LostFocus();

private:
    // The steps of BuildBasicTab.
    void BuildCustomerBoxes(QGroupBox *c);
    void LayOutCustomerGroup(QGroupBox *c);
    void BuildBillingGrid(QFrame *frame);
    void BuildProductGroup(QFrame *frame);
    void BuildPrintGroup(QFrame *frame);
    // The customer and chart as shown from the database, with the fingerprints of their rows.
    clsCustomer m_customerAsRead;
    clsReadStamp m_customerRead;
    clsChart m_chartAsRead;
    // 耐用年数 as read and as its box showed it: kept as read (a NULL stays NULL) while the box
    // still shows it.
    QString m_lifeYearAsRead, m_lifeYearShown;
    clsReadStamp m_chartRead;
    // The claim each row of flxIns stands for (index 0 unused; RowClaimNo), and the last number
    // a row was given of its own (they count down from -1, so that no two rows ever share one).
    int m_rowClaimNo[InsRows + 1] = {};
    int m_lastOwnRowNo = 0;
    // The 請求先 of the claims shown, as read (BillingRowsReadWhole).
    QList<QString> m_claimNmsAsRead;
    // Rows From to InsRows stand for no stored claim: each gets a number of its own; Row alone
    // (a row emptied or given another 法別 ends the claim it stood for, for this editing).
    void GiveRowsOwnClaimNos(int From);
    void GiveRowOwnClaimNo(int Row);
    // Whether row r of flxIns is a billing row (its 法別No is not empty).
    bool IsBillingRow(int r) const;

    // The customer picker (every customer whose names begin with the typed ones, always as a
    // list): the chosen customer with its insurance rows as billing rows and its only chart, or
    // the estimate chosen through 見積詳細 in place of the screen's.
    void cmdCustSelect_Click();
    // The charts of the customer shown (none without a stored customer).
    void cmdChartSelect_Click();
    // The era box: a date typed as letter and six digits (h010203) becomes the birth date.
    void txtEra_GotFocus();
    void txtEra_LostFocus();
    // A changed name: the joined name in the header (and the insured name when it follows the
    // name), then the customer search.
    void txtName_LostFocus(ImText *box);
    // Both names typed on a screen without a numbered customer press the customer picker.
    void SearchCustomerByName();
    // A typed 製品コード presses the template picker; a typed 受注先コード the institution picker.
    void SearchProductByCode();
    void SearchOrderByCode();
    void txtZip_LostFocus();
    void cmdSetZip_Click();
    void cboPref_LostFocus();
    void txtOrderCd_LostFocus();
    void cmdOrderSelect_Click();
    void txtProductCd_LostFocus();
    // The life end date: the working date plus the life years.
    void numLifeYear_Change();
    // Billing grid: its lists and the completion of a row. A row emptied or given another 法別
    // stands for no stored claim from then on (GiveRowOwnClaimNo); given a self-paying 法別 it
    // drops the party number and code it held.
    void flxIns_BeforeEdit(int Row, int Col, bool *Cancel);
    void flxIns_AfterEdit(int Row, int Col);
    void flxIns_LostFocus();
    void optIns_Click(int Index);
    // The drop-down lists of the billing grid: the 法別 meeting the condition, the parties of a
    // 法別, every valid party, and the self-pay choices.
    QString GetInsComboList(const QString &WhereString);
    QString GetInsClaimComboList(const QString &InsNo);
    QString GetClaimComboList();
    QString GetSelfPayComboList();
};
