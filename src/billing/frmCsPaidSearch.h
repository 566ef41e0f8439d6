// 入金ファイル出力: the paid estimates of a range of payment dates, narrowed to an ordering
// institution and with chosen insurance kinds left out, written in one go to a file
// (PaidExportFile) and, TAB-separated, to the clipboard; the file can then be opened with the
// program the desktop associates with it. There is no list on screen.
#pragma once

#include "billing/frmPaymentSearch.h"

class frmCsPaidSearch : public frmPaymentSearch {
    Q_OBJECT
public:
    explicit frmCsPaidSearch(QWidget *parent = nullptr);

protected:
    void cmdSearch_Click() override;

private:
    // The file and the clipboard of the rows of the conditions (count of them found), each line
    // written as its row is read, then the offer to open the file.
    void Export(const Conditions &c, qsizetype count);
};
