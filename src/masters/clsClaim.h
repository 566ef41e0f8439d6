// One row of the billing parties (table 請求先); every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsClaim {
public:
    QString ClaimNo;  // 請求先No: key, assigned by the database
    QString ClaimCd;  // 請求先コード: the code the users type
    QString ClaimNm;  // 請求先: name
    QString Seq;      // 順番: "yyyymmddhhnnss" of the last registration or use
    QString Zip;      // 郵便番号
    QString Addr1;    // 住所１
    QString Addr2;    // 住所２
    QString MasterNm; // 代表者氏名
    QString ChargeNm; // 担当者氏名
    QString Tel;      // 電話
    QString Fax;      // FAX
    QString Email;    // EMAIL
    QString URL;      // URL
    QString Cancel;   // 有効Flg: 0 valid, 1 withdrawn
};
