// One row of the production-element pick list 基本要素選択; every value as text, NULL as the
// empty text.
#pragma once

#include <QString>

class clsBaseElmtSelect {
public:
    QString ID;        // ID: position in the pick list
    QString Item;      // 種目
    QString PickKbn;   // 採型区分
    QString MakeElmt;  // 製作要素: "基本価格", "加算" or an element of 価格要素
    QString Materials; // 原材料
};
