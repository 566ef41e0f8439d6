// One production-element line of a template item, a row of マスタ見積基本製作要素 (key 製品ID,
// 製品種目No, 要素No). Every field is text; NULL reads as "".
#pragma once

#include <QString>

class clsMstMakeElmt {
public:
    QString ProductId;     // 製品ID
    QString ProductItemNo; // 製品種目No: the item the line belongs to
    QString ElmtNo;        // 要素No: the line's number within its item, from 1
    QString MakeElmt;      // 製作要素 ("基本価格", "加算" or an element of 価格要素)
    QString Materials;     // 原材料等
    QString Suryo;         // 数量
    QString PriceSmall;    // 小人価格: amount of the child class
    QString PriceMiddle;   // 中人価格: amount of the middle class
    QString PriceBig;      // 大人価格: amount of the adult class
    // 小人単価, 中人単価, 大人単価: each class's unit price the line keeps of its own where it does
    // not follow the price tables (worked out from an amount the tables do not give, or carried
    // from a customer estimate's hand price); "" when the class follows its ﾏｽﾀ価格.
    QString HandSmall{};
    QString HandMiddle{};
    QString HandBig{};
};
