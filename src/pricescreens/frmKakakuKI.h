// 価格基本マスタ: adds, edits or copies one row of the base-price table 価格基本: an item kind
// (種目, 採型区分, 名称, 形式) refined by 適用 and 採型採寸区分, with three new and three old
// prices for the adult, middle and child price classes.
#pragma once

#include "prices/clsPriceBase.h"
#include "prices/clsPriceBaseManager.h"
#include "pricescreens/PriceRowEditorOf.h"

class frmKakakuKI : public PriceRowEditorOf<clsPriceBase, clsPriceBaseManager> {
public:
    explicit frmKakakuKI(QWidget *parent = nullptr);

    ImText *txSeqNo = nullptr;
    QComboBox *cboItem = nullptr;
    QComboBox *cboPickKbn = nullptr;
    QComboBox *cboName = nullptr;
    QComboBox *cboForm = nullptr;
    ImNumber *txApply = nullptr;
    QComboBox *cboPickStyle = nullptr;
    ImNumber *numNewKakaku1 = nullptr;
    ImNumber *numNewKakaku2 = nullptr;
    ImNumber *numNewKakaku3 = nullptr;
    ImNumber *numOldKakaku1 = nullptr;
    ImNumber *numOldKakaku2 = nullptr;
    ImNumber *numOldKakaku3 = nullptr;
    ImText *txStaffNo = nullptr;
    ImText *txStaffName = nullptr;
};
