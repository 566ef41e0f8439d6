// 装具名一覧: the device names (table 装具) on the master list screen, by number; a new device
// gets the highest number plus one.
#pragma once

#include "masterscreens/frmMasterList.h"

class frmCsEquipment : public frmMasterList {
public:
    explicit frmCsEquipment(QWidget *parent = nullptr);
    static MasterListDescription Describe();
};
