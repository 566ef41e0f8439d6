// One item of a customer estimate, a row of 顧客見積種目 (key 見積ID, 見積種目No). Every field
// is text; NULL reads as "".
#pragma once

#include <QString>

class clsCsItem {
public:
    QString EstId;       // 見積ID
    QString EstItemNo;   // 見積種目No: the item's number within the estimate, from 1
    QString Item;        // 種目
    QString PickKbn;     // 採型区分
    QString Name;        // 名称
    QString Form;        // 形式
    QString PickStyle;   // 採型採寸: code of 補助設定 分類 1
    QString GrantRepair; // 交付修理: code of 補助設定 分類 2
    QString MkElmTotal;  // 製作要素小計: written "0" by the editor, read by nobody
    QString CpElmTotal;  // 完成要素小計: likewise
};
