// One row of the addition table 価格加算 (one price for every price class); every value as
// text, NULL as the empty text.
#pragma once

#include <QString>

class clsPriceAdd {
public:
    QString ID;          // ID
    QString Seq;         // 順番
    QString Item;        // 種目
    QString PickKbn;     // 採型区分
    QString AddElmt;     // 加算要素
    QString GrantRepair; // 交付修理区分: 設定値 of code list 分類 2
    QString NewPrice;    // 新価格
    QString OldPrice;    // 旧価格
    QString AddDate;     // 登録日
    QString UpdDate;     // 更新日
    QString UpdUserNo;   // 編集者No
    QString UseFlg;      // 有効Flg: 0 valid, 1 withdrawn
};
