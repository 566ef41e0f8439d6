// 未入金検索: the entry to bulk payment (the menu's 一括入金処理). The user states which estimates
// still wait for payment (受注先, completion dates, the highest work status or 未回収 alone, the
// insurance kinds to leave out) and 検索 opens the ones found in the bulk payment list. The search
// screen stays open behind the list, so the user can search again after closing it.
#pragma once

#include "billing/basSearchConditions.h"
#include "ui/basScreenKit.h"

#include <QString>

class ImDate;
class QLabel;
class ImText;
class QComboBox;
class QPushButton;
class clsCodePicker;

class frmCsPaySearch : public QueryUnloadDialog {
    Q_OBJECT
public:
    explicit frmCsPaySearch(QWidget *parent = nullptr);
    ~frmCsPaySearch() override;

    // Fills the lists and restores the remembered ticks; an error is reported and leaves Loaded()
    // false.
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
    bool QueryUnload() override { return true; }
    void Form_Unload() override;

private:
    void cmdSearch_Click();

    clsCodePicker *m_orderPicker = nullptr;
    bool m_loaded = false;
};
