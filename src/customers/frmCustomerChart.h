// 顧客情報（カルテ）: one medical chart of a customer, opened by the customer editor for one row
// of its chart grid. The screen shows and fills the three objects it was handed (the chart,
// its ordering institution and its doctor) and never writes the database: the customer editor
// stores the chart and registers the institution and the doctor when the customer is saved.
//
// The opener sets EditMode (0 add, 1 edit, 2 delete), Chart, Order and Doctor; asks Loaded();
// shows the screen modally when true; then reads Updated() and, when it is true, the objects,
// which were changed in place.
#pragma once

#include "ui/basScreenKit.h"

#include <QList>
#include <QString>
#include <cstdint>

class ImDate;
class ImText;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class clsChart;
class clsCtlTracker;
class clsDoctor;
class clsOrder;

class frmCustomerChart : public QueryUnloadDialog {
    Q_OBJECT
public:
    explicit frmCustomerChart(QWidget *parent = nullptr);
    ~frmCustomerChart() override;

    // ---- the opener's protocol ----
    bool Loaded();
    bool Updated() const { return m_updated; }
    int32_t EditMode() const { return m_editMode; }
    void SetEditMode(int32_t value) { m_editMode = value; }
    clsChart *Chart() const { return m_chart; }
    void SetChart(clsChart *value) { m_chart = value; }
    clsOrder *Order() const { return m_order; }
    void SetOrder(clsOrder *value) { m_order = value; }
    clsDoctor *Doctor() const { return m_doctor; }
    void SetDoctor(clsDoctor *value) { m_doctor = value; }

    bool IsEdited() const;

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    QLabel *lblModeTitle = nullptr;
    QGroupBox *fraData = nullptr;
    ImText *txtChartNo = nullptr;
    ImText *txtChartCd = nullptr;
    ImText *txtDiseaseNm = nullptr;
    QComboBox *cboLR = nullptr;
    ImDate *idtHospDate = nullptr;
    ImText *txtOrderCd = nullptr;
    ImText *txtOrderNm = nullptr;
    QPushButton *cmdOrderSelect = nullptr;
    QComboBox *cboDoctor = nullptr;
    ImText *txtMemo = nullptr;
    QPushButton *cmdExec = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    bool QueryUnload() override;
    void Form_Unload() override;

private:
    void BuildControls();
    void ShowChart();
    void SetEdited(bool value);
    bool AcceptChart();

    void cboLR_LostFocus();
    void txtOrderCd_LostFocus();
    void cmdOrderSelect_Click();
    void cmdExec_Click();
    void cmdCancel_Click();
    void cmdDel_Click();

    bool m_loaded = false;
    bool m_updated = false;
    int32_t m_editMode = 0;
    clsChart *m_chart = nullptr;
    clsOrder *m_order = nullptr;
    clsDoctor *m_doctor = nullptr;
    QString m_prevOrderCd;
    QList<clsCtlTracker *> m_trackers;
};
