// One row of the customers (table 顧客情報), every value as text (NULL as the empty text).
// A customer is identified by 顧客ID and 顧客枝番; the branches of one 顧客ID are separately
// kept versions of the same person.
#pragma once

#include <array>

#include <QString>

class clsCustomer {
public:
    QString CustId;     // 顧客ID: digits from the sequence "顧客ID"
    QString CustSubId;  // 顧客枝番: branch number, 1 to 32767
    QString CustNo;     // 顧客番号: working year "YYYY" followed by the sequence "顧客番号"
    QString CustNm1;    // 名前1: family name
    QString CustNm2;    // 名前2: given name
    QString CustKn1;    // フリガナ1: reading of 名前1
    QString CustKn2;    // フリガナ2: reading of 名前2
    QString Sex;        // 性別
    QString Birth;      // 生年月日: "yyyy/mm/dd"
    QString Zip;        // 郵便番号
    QString Pref;       // 都道府県
    QString City;       // 市区郡
    QString Addr1;      // 住所1
    QString Addr2;      // 住所2
    QString Tel;        // 電話
    QString Fax;        // FAX
    QString mail;       // EMAIL
    QString PriceType;  // 価格区分: 大人 / 中人 / 小人
    QString Insured;    // 被保険者名
    QString FamilyType; // 本人区分
    QString AddDate;    // 登録日
    QString UpdDate;    // 更新日
    QString UpdUserNo;  // 編集者No
    QString Memo;       // 備考
};
// Texts only: a list of customers grows by moving its memory.
Q_DECLARE_TYPEINFO(clsCustomer, Q_RELOCATABLE_TYPE);

// The free texts a customer screen reads from its boxes (right-trimmed), read as stored while they
// are left as shown (KeepBlanksAsRead): not the codes, dates and the address pair held against
// its master.
inline const std::array<QString clsCustomer::*, 12> &CustomerBoxTexts()
{
    static const std::array<QString clsCustomer::*, 12> fields{
        &clsCustomer::CustNm1, &clsCustomer::CustNm2, &clsCustomer::CustKn1, &clsCustomer::CustKn2,
        &clsCustomer::Zip,     &clsCustomer::Addr1,   &clsCustomer::Addr2,   &clsCustomer::Tel,
        &clsCustomer::Fax,     &clsCustomer::mail,    &clsCustomer::Insured, &clsCustomer::Memo};
    return fields;
}
