// 請求先一覧: the billing parties (table 請求先) on the master list screen, by code; the
// address and contact columns are not shown and keep their stored values.
#pragma once

#include "masterscreens/frmMasterList.h"

class frmClaimData : public frmMasterList {
public:
    explicit frmClaimData(QWidget *parent = nullptr);
    static MasterListDescription Describe();
};
