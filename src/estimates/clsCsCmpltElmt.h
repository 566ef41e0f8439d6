// One part line of a customer estimate's item, a row of 顧客見積完成要素 (key 見積ID,
// 見積種目No, 要素No). Every field is text; NULL reads as "".
#pragma once

#include <QString>

class clsCsCmpltElmt {
public:
    QString EstId;     // 見積ID
    QString EstItemNo; // 見積種目No: the item the line belongs to
    QString ElmtNo;    // 要素No: the line's number within its item, from 1
    QString PartsNm;   // 部品名称
    QString Form;      // 形式等
    QString MakerNm;   // メーカー名
    QString PartsCd;   // 部品コード
    QString Suryo;     // 数量
    QString Price;     // 価格
    // 単価: the unit price the line keeps of its own where it does not follow the price tables:
    // typed by hand (価格 ÷ 数量) or worked out from an amount the tables do not give; "" when the
    // line follows ﾏｽﾀ価格 (and for a line stored before the column was there).
    QString HandUnit{};
};
