// One template estimate header, a row of マスタ見積情報. Every field is text; NULL reads as "".
#pragma once

#include <QString>

class clsMstEstimate {
public:
    QString ProductId;    // 製品ID: key, digits from the numbering sequence "製品ID"
    QString ProductCd;    // 製品コード: unique among templates
    QString ProductNm;    // 製品名称
    QString PriceSedYear; // 価格設定年度: price year the prices were computed with
    QString PriceSmall;   // 小人価格: child total before consumption tax
    QString PriceMiddle;  // 中人価格: middle total before consumption tax
    QString PriceBig;     // 大人価格: adult total before consumption tax
    QString AddDate;      // 登録日 (written by the SQL builder)
    QString UpdDate;      // 更新日 (written by the SQL builder)
    QString UpdUserNo;    // 編集者No
    QString Memo;         // 備考
};
