// One area of the postal-code dictionary (table 郵便番号簿); every value as text, NULL as the
// empty text.
#pragma once

#include <QString>

class clsZip {
public:
    QString Zip7;   // 郵便番号: seven half-width digits, no hyphen
    QString PrefNm; // 都道府県名
    QString CityNm; // 市区町村名
    QString TownNm; // 町域名
};
