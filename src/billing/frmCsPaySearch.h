// 未入金検索: the entry to bulk payment (the menu's 一括入金処理). The user states which estimates
// still wait for payment (受注先, completion dates, the highest work status or 未回収 alone, the
// insurance kinds to leave out) and 検索 opens the ones found in the bulk payment list. The search
// screen stays open behind the list, so the user can search again after closing it.
#pragma once

#include "billing/frmPaymentSearch.h"

class frmCsPaySearch : public frmPaymentSearch {
    Q_OBJECT
public:
    explicit frmCsPaySearch(QWidget *parent = nullptr);

protected:
    void cmdSearch_Click() override;
};
