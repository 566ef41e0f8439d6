// 価格種目マスタ: adds, edits or copies one row of the item table 価格種目 (種目, 採型区分, 名称
// and 形式, no price). The estimate screens' item lists take only its valid rows.
#pragma once

#include "prices/clsPriceItem.h"
#include "prices/clsPriceItemManager.h"
#include "pricescreens/PriceRowEditorOf.h"

class frmKakakuSYU : public PriceRowEditorOf<clsPriceItem, clsPriceItemManager> {
public:
    explicit frmKakakuSYU(QWidget *parent = nullptr);

    QComboBox *cboItem = nullptr;
    QComboBox *cboPickKbn = nullptr;
    QComboBox *cboName = nullptr;
    QComboBox *cboForm = nullptr;
    ImText *txStaffNo = nullptr;
    ImText *txStaffName = nullptr;
};
