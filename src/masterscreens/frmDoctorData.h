// 主治医一覧: the attending doctors (table 主治医) on the master list screen, by code. Each
// doctor may belong to an ordering institution, typed by its code or chosen from a drop-down
// list of all institutions; the code is looked up when the edit ends and the institution's
// number is what is stored with the doctor.
#pragma once

#include "masterscreens/frmMasterList.h"

class frmDoctorData : public frmMasterList {
public:
    explicit frmDoctorData(QWidget *parent = nullptr);
    static MasterListDescription Describe();

    // The institution's number (hidden), code and name.
    static constexpr int ColOrderNo = 5;
    static constexpr int ColOrderCd = 6;
    static constexpr int ColOrderNm = 7;
    // What the institution-code cell takes: the size of 受注先コード.
    static constexpr int OrderCdLimit = 20;

protected:
    bool StartOtherEdit(int row, int col) override;
    bool TakesEntry(int row, int col) const override;
    void EndEdit(int row, int col) override;
    void PaintLeftCell(int row, int col) override;
};
