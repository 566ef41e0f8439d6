// 法別一覧: the insurance-law categories (table 法別) on the master list screen, by number; a
// new category gets its number from the store (never 99).
#pragma once

#include "masterscreens/frmMasterList.h"

class frmIns : public frmMasterList {
public:
    explicit frmIns(QWidget *parent = nullptr);
    static MasterListDescription Describe();
};
