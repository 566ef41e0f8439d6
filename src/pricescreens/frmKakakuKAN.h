// 価格部品マスタ: adds, edits or copies one row of the parts table 価格部品: one completion part
// (名称, 形式, maker and part code) of a 種目 with its use setting and one new and one old price.
// Here 無効 and 使用設定 move together: a ticked box goes with 使用設定 "0", a clear one with
// "1", and a shown row sets the box from its 使用設定.
#pragma once

#include "prices/clsPriceParts.h"
#include "prices/clsPricePartsManager.h"
#include "pricescreens/PriceRowEditorOf.h"

class frmKakakuKAN : public PriceRowEditorOf<clsPriceParts, clsPricePartsManager> {
public:
    explicit frmKakakuKAN(QWidget *parent = nullptr);

    QComboBox *cboItem = nullptr;
    QComboBox *cboName = nullptr;
    QComboBox *cboForm = nullptr;
    QComboBox *cboMakerNm = nullptr;
    QComboBox *cboPartsCd = nullptr;
    ImText *txUseSet = nullptr;
    ImText *txUseChar = nullptr;
    ImText *txUseDmmy = nullptr;
    ImText *txMemo = nullptr;
    ImNumber *numNewKakaku = nullptr;
    ImNumber *numOldKakaku = nullptr;
    ImText *txtStaffNo = nullptr; // hidden: only the name is shown
    ImText *txtStaffName = nullptr;

protected:
    QString ShowUseFlg(const clsPriceParts &row) override;
};
