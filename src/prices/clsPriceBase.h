// One row of the base-price table 価格基本; every value as text, NULL as the empty text.
// Price columns １, ２ and ３ are the adult (15 and over), middle (6 to 14) and child (0 to 5)
// prices.
#pragma once

#include <QString>

class clsPriceBase {
public:
    QString ID;        // ID
    QString Seq;       // 順番, as the price file delivers it
    QString Item;      // 種目
    QString PickKbn;   // 採型区分
    QString Name;      // 名称
    QString Form;      // 形式
    QString Apply;     // 適用: wheelchair variant (1 order-made, 2 ready-made, 3 and 4 adjustments)
    QString PickStyle; // 採型採寸区分: 設定値 of code list 分類 1
    QString NewPrice1; // 新価格１
    QString NewPrice2; // 新価格２
    QString NewPrice3; // 新価格３
    QString OldPrice1; // 旧価格１
    QString OldPrice2; // 旧価格２
    QString OldPrice3; // 旧価格３
    QString AddDate;   // 登録日
    QString UpdDate;   // 更新日
    QString UpdUserNo; // 編集者No
    QString UseFlg;    // 有効Flg: 0 valid, 1 withdrawn
};
