// One item of a template estimate, a row of マスタ見積種目 (key 製品ID, 製品種目No). Every field
// is text; NULL reads as "".
#pragma once

#include <QString>

class clsMstItem {
public:
    QString ProductId;     // 製品ID
    QString ProductItemNo; // 製品種目No: the item's number within the template, from 1
    QString Item;          // 種目
    QString PickKbn;       // 採型区分
    QString Name;          // 名称
    QString Form;          // 形式
    QString PickStyle;     // 採型採寸: code of 補助設定 分類 1
    QString GrantRepair;   // 交付修理: code of 補助設定 分類 2
};
