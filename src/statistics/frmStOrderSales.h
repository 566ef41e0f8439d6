// 受注先別売上一覧: the conditions of the sales list per ordering institution (the 受注先 code with
// its picker and name, the completion-date range) and its preview or print. The list holds the
// estimates in process stages 1 to 3 whose chart names an ordering institution; no condition
// lists them all. The screen opens with every box empty and remembers nothing; the conditions
// stay on the screen between runs.
//
// Use: Load, ask Loaded(), show the screen modally when true.
#pragma once

#include "ui/basScreenKit.h"

#include <QDialog>
#include <array>

class ImDate;
class ImText;
class QGroupBox;
class QLabel;
class QPushButton;
class clsCodePicker;

class frmStOrderSales : public EntryTakingDialog {
    Q_OBJECT
public:
    explicit frmStOrderSales(QWidget *parent = nullptr);
    ~frmStOrderSales() override;

    // Restores the position and empties the boxes; Loaded once done without error (an error is
    // reported and leaves it false).
    void Load();
    bool Loaded() const { return m_loaded; }

    // 0 previews the list, 1 asks 203 and prints it at once. Nothing found: message 122
    // "対象データ". Errors are reported (901); the conditions stay.
    void cmdPrint_Click(int index);

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    QGroupBox *fraNoUsed = nullptr;
    ImText *txtOrderCd = nullptr;
    ImText *txtOrderNm = nullptr;
    QPushButton *cmdOrderSelect = nullptr;
    ImDate *idtDateFrom = nullptr;
    ImDate *idtDateTo = nullptr;
    QLabel *Label1 = nullptr;
    std::array<QPushButton *, 2> cmdPrint{};
    QPushButton *cmdClose = nullptr;

protected:
    void done(int result) override;

private:
    clsCodePicker *m_orderPicker = nullptr;
    bool m_loaded = false;
};
