// One prefecture and city pair learned from a typed address (table 都道府県); every value as
// text, NULL as the empty text.
#pragma once

#include <QString>

class clsPrefecture {
public:
    QString PrefNo; // 管理No (in the group lists: the group's highest 管理No)
    QString Pref;   // 都道府県
    QString City;   // 市区郡
    QString Seq;    // 順番: "yyyymmddhhnnss" of the pair's last registration
    QString Cancel; // carried only; the table has no validity flag
};
