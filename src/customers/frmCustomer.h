// 顧客情報: adds, edits and deletes one customer together with the customer's insurance-law
// categories (顧客保険) and medical charts (顧客カルテ).
//
// The opener sets EditMode (0 add, 1 edit, 2 delete) and, except in add mode, CustId and
// CustSubId; asks Loaded(); shows the screen modally when true; then reads Updated(),
// EditMode(), CustId() and CustSubId(). After a save as a new branch EditMode reads 0: a new
// customer row exists under the returned key.
//
// The insurance rows and the charts wait in the two grids: charts are added, changed and
// removed through the chart editor, which fills objects only. Apart from 削除, which deletes
// at once, nothing reaches the database before 反映 or 枝番登録 (or Yes to the question on
// closing); then the customer row, its prefecture and city pair, the insurance rows and the
// charts are written in one transaction.
#pragma once

#include "core/clsReadStamp.h"
#include "customers/basAddressLookup.h"
#include "ui/basScreenKit.h"

#include <QList>
#include <QSet>
#include <QString>
#include <cstdint>
#include <memory>

class FlexGrid;
class ImDate;
class ImText;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class clsChart;
class clsCtlTracker;
class clsCustomer;
class clsDoctor;
class clsIME;
class clsOrder;

class frmCustomer : public QueryUnloadDialog {
    Q_OBJECT
public:
    // Rows of the insurance grid that the screen always offers; a customer with more stored
    // rows gets as many rows as it has.
    static constexpr int InsRows = 4;
    // The insurance row that offers only the self-paying party (法別No 99).
    static constexpr int SelfPayRow = 4;

    explicit frmCustomer(QWidget *parent = nullptr);
    ~frmCustomer() override;

    // ---- the opener's protocol ----
    bool Loaded();
    bool Updated() const { return m_updated; }
    int32_t EditMode() const { return m_editMode; }
    void SetEditMode(int32_t value) { m_editMode = value; }
    QString CustId() const { return m_custId; }
    void SetCustId(const QString &value) { m_custId = value; }
    int16_t CustSubId() const { return m_custSubId; }
    void SetCustSubId(int16_t value) { m_custSubId = value; }

    // True when a chart or insurance row changed or any tracked box was edited.
    bool IsEdited() const;

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    QLabel *lblModeTitle = nullptr;
    QGroupBox *fraData[2] = {};
    ImText *txtCsNo = nullptr;
    ImText *txtName1 = nullptr;
    ImText *txtName2 = nullptr;
    ImText *txtKana1 = nullptr;
    ImText *txtKana2 = nullptr;
    ImDate *idtBirth = nullptr;
    QLabel *lblAge = nullptr;
    QComboBox *cboSex = nullptr;
    QComboBox *cboFamilyType = nullptr;
    ImText *txtZip = nullptr;
    QPushButton *cmdSetZip = nullptr;
    QComboBox *cboPref = nullptr;
    QComboBox *cboCity = nullptr;
    ImText *txtAddr1 = nullptr;
    ImText *txtAddr2 = nullptr;
    ImText *txtTelNo = nullptr;
    ImText *txtFax = nullptr;
    ImText *txtEmail = nullptr;
    QComboBox *cboPriceKbn = nullptr;
    QRadioButton *optIns[2] = {};
    ImText *txtInsured = nullptr;
    FlexGrid *flxIns = nullptr;
    ImText *txtCsMemo = nullptr;
    FlexGrid *flxChart = nullptr;
    QPushButton *cmdViewChart = nullptr;
    QPushButton *cmdDelChart = nullptr;
    QPushButton *cmdExec[2] = {};
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    bool QueryUnload() override;
    void Form_Unload() override;

private:
    void BuildControls();
    // The two columns of the frame of the person (fp), each made with its layout.
    QGridLayout *BuildPersonColumn(QGroupBox *fp);
    QGridLayout *BuildInsuranceColumn(QGroupBox *fp);
    void BuildCharts(QGroupBox *fc);
    void ConnectHandlers();
    bool RefreshScreen();
    void ShowCustomer(const clsCustomer &c);
    void LoadInsRows();
    void LoadChartRows();
    void SetEdited(bool value);

    // Grids.
    QString GetInsComboList(int row);
    void GetChartRow(int row, clsChart &chart, clsOrder &order, clsDoctor &doctor) const;
    void SetChartRow(int row, const clsChart &chart, const clsOrder &order);
    void SetAddRow(int row);
    int AddRow() const { return m_addRow; }
    bool OpenChartEditor(int32_t mode, clsChart &chart, clsOrder &order, clsDoctor &doctor);
    int32_t NextChartNo() const;
    QString ChartInUse(int32_t chartNo) const;

    // Saving.
    bool SaveCustomer(int index, QString &custNo);
    void WriteCustomer(int index, QString &custId, int16_t &custSubId, QString &custNo, bool &cancelled,
                       QString &refusal);
    QString RemovedChartInUse(const QString &custId, int16_t custSubId) const;
    QStringList RenumberNewCharts(const QString &custId, int16_t custSubId);
    // "顧客 00000007-1（山田 太郎）": the customer the screen read, for the refusals (the key
    // shown, should it have read nothing).
    QString ReadCustomerName() const;

    // Handlers.
    void flxIns_BeforeEdit(int row, int col, bool *cancel);
    void flxIns_AfterEdit(int row, int col);
    void cmdViewChart_Click();
    void cmdDelChart_Click();
    AddressFields Address() const;
    void cmdSetZip_Click();
    void txtZip_LostFocus();
    void cboPref_LostFocus();
    void idtBirth_Change();
    void optIns_Click(int index);
    void cmdExec_Click(int index);
    void cmdCancel_Click();
    void cmdDel_Click();

    bool m_loaded = false;
    bool m_loadTried = false;
    bool m_updated = false;
    int32_t m_editMode = 0;
    QString m_custId;
    int16_t m_custSubId = 0;
    bool m_rowsChanged = false;
    int m_addRow = 1;
    QString m_prevZip;
    QString m_prevPref;
    std::unique_ptr<clsIME> m_ime;
    QList<clsCtlTracker *> m_trackers;
    // The stored rows of the key the screen shows, as read: the customer row, its insurance
    // rows and its charts. A save over the key verifies them inside its transaction.
    clsReadStamp m_read;
    QString m_readName;
    // The カルテNo of the charts read; a grid row with another number is a new chart.
    QSet<QString> m_readChartNos;
};
