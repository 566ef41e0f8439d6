// The search screens of the payment lists that share their conditions: the unpaid search
// (frmCsPaySearch) and the paid export (frmCsPaidSearch). Under the title, a frame "検索条件"
// with the 受注先 code box, its name box and picker, a date pair, the 作業状況 list and the four
// insurance-exclusion ticks (remembered in the settings file, shared by both screens and saved
// on every closing), then 検索 and 閉じる. A screen names its title, the caption of its dates and
// the stages of its list, and does its own 検索 with the values read (Conditions).
#pragma once

#include "billing/basSearchConditions.h"
#include "ui/basScreenKit.h"

#include <QString>
#include <cstdint>

class ImDate;
class ImText;
class QComboBox;
class QLabel;
class QPushButton;
class clsCodePicker;

class frmPaymentSearch : public QueryUnloadDialog {
    Q_OBJECT
public:
    struct Setup {
        QString FormName;
        QString Title;       // caption and title label
        QString DateCaption; // "完成年月日：", "入金日："
        QString StatusWhere; // the stages listed in cboStatus
        int32_t StatusDefault;
    };

    frmPaymentSearch(const Setup &setup, QWidget *parent = nullptr);
    ~frmPaymentSearch() override;

    // Fills the list of stages and restores the remembered ticks; an error is reported and leaves
    // Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    ImText *txtOrderCd = nullptr;
    ImText *txtOrderNm = nullptr;
    QPushButton *cmdOrderSelect = nullptr;
    ImDate *idtDateFrom = nullptr;
    ImDate *idtDateTo = nullptr;
    QComboBox *cboStatus = nullptr;
    InsTicks chkIns{};
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    // The values of the conditions as the builder takes them: texts right-trimmed, dates
    // "yyyy/mm/dd" or "", the stage number as text, the ticks.
    struct Conditions {
        QString OrderCd, OrderNm, DateFrom, DateTo, ProcKbn;
        bool InsWork, InsLife, InsAccident, InsDisability;
    };
    Conditions ReadConditions() const;
    // The conditions a search that finds nothing names: the stage (preset when the screen opens)
    // and the insurance kinds left out (remembered from the last time).
    QStringList ConditionsInEffect() const;
    virtual void cmdSearch_Click() = 0;

    bool QueryUnload() override { return true; }
    void Form_Unload() override;

private:
    Setup m_setup;
    clsCodePicker *m_orderPicker = nullptr;
    bool m_loaded = false;
};
