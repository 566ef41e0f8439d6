// The schedule and amounts tab of the estimate editor (tab 4): the dates of every stage from
// 受付日 to 入金実績日, the discounts and the tax rate the totals are computed with (frame
// fraCalc) and the estimate's notes. Empty planned dates follow 採型日 by the day counts of the
// system settings.
#pragma once

#include "estimates/frmCsEstimateFrame.h"

class ImDate;
class ImText;
class QComboBox;
class QFrame;
class QGroupBox;

class frmCsEstimateScheduleTab : public virtual frmCsEstimateFrame {
public:
    // ---- controls: tab 4, schedule and amounts ----
    ImDate *idtRecvDate = nullptr;
    ImDate *idtEstDate = nullptr;
    ImDate *idtTickRsvDate = nullptr;
    ImDate *idtPickPtnDate = nullptr;
    ImDate *idtTmpSetPlnDate = nullptr;
    ImDate *idtTmpSetFinDate = nullptr;
    ImDate *idtCmpltPlnDate = nullptr;
    ImDate *idtCmpltFinDate = nullptr;
    ImDate *idtDelvPlnDate = nullptr;
    ImDate *idtDelvFinDate = nullptr;
    ImDate *idtAskPlnDate = nullptr;
    ImDate *idtAskFinDate = nullptr;
    ImDate *idtPayInPlnDate = nullptr;
    ImDate *idtPayInFinDate = nullptr;
    QGroupBox *fraCalc = nullptr;
    QComboBox *cboDiscount1 = nullptr;
    QComboBox *cboDiscount2 = nullptr;
    QComboBox *cboDiscount3 = nullptr;
    QComboBox *cboTax = nullptr;
    ImText *txtEstMemo = nullptr;

protected:
    void BuildScheduleTab(QFrame *frame);
    // Selects the tax rate of system setting No 2 in cboTax.
    void SelectDefaultTax();
    // The empty planned dates from 採型日 and the day counts of settings 33 to 37; a planned date
    // already set, or whose setting is missing or empty, stays as it is.
    void idtPickPtnDate_LostFocus();
};
