// One row of the ordering institutions (table 受注先); every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsOrder {
public:
    QString OrderNo;  // 受注先No: key, assigned by the database
    QString OrderCd;  // 受注先コード: the code the users type
    QString OrderNm;  // 受注先: name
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
