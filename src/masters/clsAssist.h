// One choice of an auxiliary code list (table 補助設定); every value as text, NULL as the empty
// text.
#pragma once

#include <QString>

class clsAssist {
public:
    QString AsstNo; // 管理No: the row number, given by the database
    QString AsstGr; // 分類: the list (1 採型採寸区分, 2 交付修理区分, 3 左右区分, 5 本人区分, 6 性別, 8 価格基準)
    QString AsstData; // 設定値: the value stored where the choice is used
    QString AsstView; // 表示名: the text shown and printed
    QString AsstMemo; // 説明: a description of the choice
};
