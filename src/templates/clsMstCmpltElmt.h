// One completion-part line of a template item, a row of マスタ見積完成要素 (key 製品ID,
// 製品種目No, 要素No). Every field is text; NULL reads as "".
#pragma once

#include <QString>

class clsMstCmpltElmt {
public:
    QString ProductId;     // 製品ID
    QString ProductItemNo; // 製品種目No
    QString ElmtNo;        // 要素No, from 1 within the item
    QString PartsNm;       // 部品名称 (名称 of 価格部品)
    QString Form;          // 形式等 (形式 of 価格部品)
    QString MakerNm;       // メーカー名 (メーカ名 of 価格部品)
    QString PartsCd;       // 部品コード; "" for a part without one
    QString Suryo;         // 数量
    QString Price;         // 価格: the amount, one value for every price class
    // 単価: the unit price the line keeps of its own where it does not follow the price tables:
    // typed by hand (価格 ÷ 数量) or worked out from an amount the tables do not give; "" when the
    // line follows ﾏｽﾀ価格 (and for a line stored before the column was there).
    QString HandUnit{};
};
