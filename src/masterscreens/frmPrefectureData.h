// 都道府県一覧: the prefecture and city pairs learned from typed addresses (table 都道府県) on the
// master list screen, in prefecture order, the display order newest first. A row is a pair of
// two cells, empty only when both are and a duplicate only when both are equal; rows are
// ticked 削除 and deleted on 反映 (the table has no validity flag); new rows are "4", changed
// rows "5", and a 市区郡 too long is finding 4.
#pragma once

#include "masterscreens/frmMasterList.h"

class frmPrefectureData : public frmMasterList {
public:
    explicit frmPrefectureData(QWidget *parent = nullptr);
    static MasterListDescription Describe();

protected:
    int CheckLeftRow(int row) override;
    int PreSaveCheck() override;
};
