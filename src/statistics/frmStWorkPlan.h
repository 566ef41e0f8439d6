// 予定表一覧: the conditions of the work plan (the planned 仮合, 完成 and 納品 dates of the customer
// estimates) and its printing, by 受注先 or by date, with or without amounts. The screen reads no
// table itself: the report data builder reads the rows (clsReportManager::GetStWorkPlanData) and
// one of four layouts prints them, chosen by the output form and by system setting No 40 (the
// paper of the work plan): 2 the B5 layouts, anything else the A4 layouts with amounts. 金額の印字
// reaches only the builder. The screen stays open, with its conditions, after every run.
//
// The menu's 予定表作成 opens it: Load(), then shown modally when Loaded().
#pragma once

#include "ui/basScreenKit.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class ImDate;
class ImText;
class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class WorkPlanLayout;

class frmStWorkPlan : public EntryTakingDialog {
    Q_OBJECT
public:
    explicit frmStWorkPlan(QWidget *parent = nullptr);
    ~frmStWorkPlan() override;

    // Restores the position, empties the conditions, fills the staff list and selects the first
    // choice of both option groups. An error is reported and leaves Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // The print step: index 0 previews, 1 prints at once after message 203 (a No ends it before
    // anything is read); the rows are read on the search road of the list searches (nothing
    // found: message 122).
    void cmdPrint_Click(int index);

    // System setting No 40 as a whole number: 0 when the row is missing or holds no number.
    static int32_t WorkPlanPaper();
    // The layout of the output form (0 受注先別, 1 日付別) on the paper of setting No 40.
    static std::unique_ptr<WorkPlanLayout> NewLayout(int32_t prtType, int32_t paper);

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    QGroupBox *fraCondition = nullptr;
    ImText *txtOrderCd = nullptr;
    ImText *txtOrderNm = nullptr;
    QPushButton *cmdOrderSelect = nullptr;
    QComboBox *cboProducer = nullptr;
    ImDate *idtDateFrom = nullptr;
    ImDate *idtDateTo = nullptr;
    QGroupBox *fraPrtType = nullptr;
    std::array<QRadioButton *, 2> optPrtType{};
    QGroupBox *fraPricePrt = nullptr;
    std::array<QRadioButton *, 2> optPricePrt{};
    std::array<QPushButton *, 2> cmdPrint{};
    QPushButton *cmdClose = nullptr;

protected:
    void done(int result) override;

private:
    void BuildControls();
    static QList<QAbstractButton *> Group(const std::array<QRadioButton *, 2> &buttons);

    bool m_loaded = false;
};
