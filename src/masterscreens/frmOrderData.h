// 受注先一覧: the ordering institutions (table 受注先) on the master list screen, by code;
// the editors' limits are the only bound on a code or a name, and 反映 has the focus at opening.
#pragma once

#include "masterscreens/frmMasterList.h"

class frmOrderData : public frmMasterList {
public:
    explicit frmOrderData(QWidget *parent = nullptr);
    static MasterListDescription Describe();
};
