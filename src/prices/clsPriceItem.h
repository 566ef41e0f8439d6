// One row of the item table 価格種目; every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsPriceItem {
public:
    QString ID;        // ID: official rows keep the price file's ID; own rows are above 9000000
    QString Item;      // 種目
    QString PickKbn;   // 採型区分
    QString Name;      // 名称
    QString Form;      // 形式
    QString AddDate;   // 登録日
    QString UpdDate;   // 更新日
    QString UpdUserNo; // 編集者No
    QString UseFlg;    // 有効Flg: 0 valid, 1 withdrawn
};
