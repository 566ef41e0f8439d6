// One insurance-law category (table 法別); every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsIns {
public:
    QString InsNo;  // 法別No: the category number (1 to 98; 99 is the self-paying party)
    QString InsNm;  // 法別: name
    QString Seq;    // 順番: "yyyymmddhhnnss"
    QString Cancel; // 有効Flg: 0 valid, 1 withdrawn
};
