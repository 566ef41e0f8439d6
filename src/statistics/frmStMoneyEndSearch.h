// 入金済み検索: the payment-date range of the paid list. 検索 reads the paid estimates of the
// range and opens the list (frmStMoneyEndList) over this screen, which stays for the next search.
#pragma once

#include "ui/basScreenKit.h"

#include <QDialog>

class ImDate;
class QLabel;
class QPushButton;

class frmStMoneyEndSearch : public EntryTakingDialog {
    Q_OBJECT
public:
    explicit frmStMoneyEndSearch(QWidget *parent = nullptr);

    void Load();
    bool Loaded() const { return m_loaded; }

    QLabel *lblTitle = nullptr;
    ImDate *idtDateFrom = nullptr;
    ImDate *idtDateTo = nullptr;
    QPushButton *cmdSearch = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void done(int result) override;

private:
    void cmdSearch_Click();

    bool m_loaded = false;
};
