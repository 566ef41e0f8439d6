// 金額計算: the partial-amount dialog of the estimate screen's print tab. It reads
// "残金の [percentage] ％（amount）": the amount is the percentage of what is still unclaimed,
// rounded to a whole yen with a half going to the even neighbour, and 反映 hands it back as the
// billing row's claimed amount.
//
// Use: set AskDiff (the unclaimed amount, may be 0 or negative), xpos and ypos (its top left
// corner on the screen, in twips), ask Loaded(), show it modally (ShowModal) when true, then read
// Edited() and, when it is true, AskPrice(). 反映 with an amount of 0 asks first; its No, ｷｬﾝｾﾙ
// and the close box leave Edited() false.
#pragma once

#include "ui/basScreenKit.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class ImNumber;
class QLabel;
class QPushButton;

class frmCalcPrice : public EntryTakingDialog {
    Q_OBJECT
public:
    explicit frmCalcPrice(QWidget *parent = nullptr);
    ~frmCalcPrice() override;

    // Loads the dialog: placed at xpos/ypos, 100 % of the remainder shown. False after an
    // error (reported).
    bool Loaded();
    // True when 反映 accepted an amount.
    bool Edited() const { return m_edited; }
    // The accepted amount as the text of a whole number (before 反映: the remainder given).
    QString AskPrice() const { return QString::number(m_price); }
    void SetAskDiff(int32_t DiffPrice) { m_price = DiffPrice; }
    void SetXpos(int32_t twips) { m_xpos = twips; }
    void SetYpos(int32_t twips) { m_ypos = twips; }

    // Controls.
    ImNumber *numPercent = nullptr;
    QLabel *lblPrice = nullptr;
    QPushButton *cmdExec = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void numPercent_Change();
    void cmdExec_Click();

    int32_t m_price = 0;
    int32_t m_computed = 0; // the amount lblPrice shows, as computed
    int32_t m_xpos = 0;
    int32_t m_ypos = 0;
    bool m_edited = false;
    bool m_loaded = false;
};
