// The workshop's own company record (table 企業情報, row 番号 1); every value as text, NULL as
// the empty text.
#pragma once

#include <QString>

class clsOffice {
public:
    QString No;      // 番号: the row number, always 1
    QString TradeNm; // 登録名称: the registered name printed above the company name
    QString TradeNo; // 登録番号: the registration number printed under it
    QString Zip;     // 郵便番号
    QString Addr1;   // 住所１: printed as the company address
    QString Addr2;   // 住所２
    QString office;  // 企業名: printed in every document header
    QString UserNm;  // 代表者名
    QString Tel;     // 電話番号
    QString Fax;     // FAX
    QString Email;   // EMAIL
    QString URL;     // URL
    QString Bank;    // 振込先1: the bank for transfers
    QString AcntNo;  // 振込先2: the account holder's name
    QString ChkAcnt; // 当座名: the account number
};
