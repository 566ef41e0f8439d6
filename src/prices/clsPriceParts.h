// One row of the parts table 価格部品 (one price for every price class); every value as text,
// NULL as the empty text.
#pragma once

#include <QString>

class clsPriceParts {
public:
    QString ID;        // ID
    QString Item;      // 種目
    QString Name;      // 名称
    QString Form;      // 形式
    QString MakerNm;   // メーカ名
    QString PartsCd;   // 部品コード (NULL for a part without a code)
    QString UseSet;    // 使用設定: 1 when the part may be used on estimates
    QString UseChar;   // 使用設定文字
    QString UseDmmy;   // 使用設定ダミー
    QString Memo;      // 備考
    QString NewPrice;  // 新価格
    QString OldPrice;  // 旧価格
    QString AddDate;   // 登録日
    QString UpdDate;   // 更新日
    QString UpdUserNo; // 編集者No
    QString UseFlg;    // 有効Flg: 0 valid, 1 withdrawn
};
