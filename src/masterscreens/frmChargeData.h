// 製作担当者一覧: the production staff (table 製作担当者) on the master list screen, by code; a
// member is known by the code, which is required and unique among the valid rows.
#pragma once

#include "masterscreens/frmMasterList.h"

class frmChargeData : public frmMasterList {
public:
    explicit frmChargeData(QWidget *parent = nullptr);
    static MasterListDescription Describe();
};
