// 価格要素マスタ: adds, edits or copies one row of the production-element table 価格要素: one
// production element (製作要素) of one material (原材料) for a 種目 and 採型区分, with three new
// and three old prices for the adult, middle and child price classes.
#pragma once

#include "prices/clsPriceElmt.h"
#include "prices/clsPriceElmtManager.h"
#include "pricescreens/PriceRowEditorOf.h"

class frmKakakuSEI : public PriceRowEditorOf<clsPriceElmt, clsPriceElmtManager> {
public:
    explicit frmKakakuSEI(QWidget *parent = nullptr);

    ImText *txSeqNo = nullptr;
    QComboBox *cboItem = nullptr;
    QComboBox *cboPickKbn = nullptr;
    QComboBox *cboMakeElmt = nullptr;
    QComboBox *cboMaterials = nullptr;
    ImNumber *numNewKakaku1 = nullptr;
    ImNumber *numNewKakaku2 = nullptr;
    ImNumber *numNewKakaku3 = nullptr;
    ImNumber *numOldKakaku1 = nullptr;
    ImNumber *numOldKakaku2 = nullptr;
    ImNumber *numOldKakaku3 = nullptr;
    ImText *txStaffNo = nullptr;
    ImText *txtStaffName = nullptr;
};
