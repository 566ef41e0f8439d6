// 売掛台帳検索: the search of the receivables ledger. The user picks one date kind (入金日 of the
// claims, 納品日, 請求日 or 受付日) with an optional range of its own, the ledger class and the
// balance filter; 検索 opens the estimates found in the ledger list (frmCsUrikakeList). The
// search screen stays open behind the list, so the user can search again after closing it.
#pragma once

#include "ui/basScreenKit.h"

#include <QList>
#include <array>

class ImDate;
class QLabel;
class QPushButton;
class QRadioButton;

class frmCsUrikakeSystem : public QueryUnloadDialog {
    Q_OBJECT
public:
    explicit frmCsUrikakeSystem(QWidget *parent = nullptr);
    ~frmCsUrikakeSystem() override;

    // Restores the window position and empties the date boxes; an error is reported and leaves
    // Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    std::array<QRadioButton *, 4> optSearchDay{}; // 入金日, 納品日, 請求日, 受付日
    std::array<ImDate *, 4> idtDateFrom{};        // pair N on the line of option N-1
    std::array<ImDate *, 4> idtDateTo{};
    std::array<QRadioButton *, 3> optLedger{};  // 全部, Ⅰ, Ⅱ
    std::array<QRadioButton *, 3> optBalance{}; // 全部, あり, なし
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    bool QueryUnload() override { return true; }
    void Form_Unload() override;

private:
    void cmdSearch_Click();

    bool m_loaded = false;
    bool m_clearing = false; // the boxes emptied at loading choose no date kind
};
