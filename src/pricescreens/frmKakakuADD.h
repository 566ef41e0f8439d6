// 価格加算マスタ: adds, edits or copies one row of the addition table 価格加算: one addition
// (加算要素) of a 種目 and 採型区分, for delivery or repair (交付修理区分), with one new and one
// old price for every price class.
#pragma once

#include "prices/clsPriceAdd.h"
#include "prices/clsPriceAddManager.h"
#include "pricescreens/PriceRowEditorOf.h"

class frmKakakuADD : public PriceRowEditorOf<clsPriceAdd, clsPriceAddManager> {
public:
    explicit frmKakakuADD(QWidget *parent = nullptr);

    ImText *txSeqNo = nullptr;
    QComboBox *cboItem = nullptr;
    QComboBox *cboPickKbn = nullptr;
    QComboBox *cboAddElmt = nullptr;
    QComboBox *cboGrantRepair = nullptr;
    ImNumber *numNewKakaku = nullptr;
    ImNumber *numOldKakaku = nullptr;
    ImText *txStaffNo = nullptr; // hidden: only the name is shown
    ImText *txStaffName = nullptr;
};
