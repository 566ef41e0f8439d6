// One row of the production-element table 価格要素; every value as text, NULL as the empty
// text.
#pragma once

#include <QString>

class clsPriceElmt {
public:
    QString ID;        // ID
    QString Seq;       // 順番
    QString Item;      // 種目
    QString PickKbn;   // 採型区分
    QString MakeElmt;  // 製作要素
    QString Materials; // 原材料
    QString NewPrice1; // 新価格１ (adult)
    QString NewPrice2; // 新価格２ (middle)
    QString NewPrice3; // 新価格３ (child)
    QString OldPrice1; // 旧価格１
    QString OldPrice2; // 旧価格２
    QString OldPrice3; // 旧価格３
    QString AddDate;   // 登録日
    QString UpdDate;   // 更新日
    QString UpdUserNo; // 編集者No
    QString UseFlg;    // 有効Flg: 0 valid, 1 withdrawn
};
