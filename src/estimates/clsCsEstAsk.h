// One claim of a customer estimate, a row of 顧客見積請求 (key 見積ID, 請求No): the share of the
// estimate's amount that one billing party is asked to pay. Every field is text; dates as
// "yyyy/mm/dd", NULL as "".
#pragma once

#include <QString>

class clsCsEstAsk {
public:
    QString EstId;      // 見積ID
    QString AskNo;      // 請求No: read back as stored; a save numbers the claims by position. In the
                        // editor's draft, the claim its billing row was read with (a number below 0:
                        // none), so that a claim is matched by its row, never by its place
                        // (CsClaimsOfBillingRows, SameClaims)
    QString InsNo;      // 法別No (99: the self-paying party)
    QString ClaimNo;    // 請求先No
    QString ClaimNm;    // 請求先
    QString AskDate;    // 請求日
    QString AskPrice;   // 請求金額
    QString AskPrtDate; // 請求書発行日
    QString PayDate;    // 入金日: empty while unpaid
    QString PayPrice;   // 領収金額
    QString PayPrtDate; // 領収書発行日
};
// Texts only: a list of claims grows by moving its memory.
Q_DECLARE_TYPEINFO(clsCsEstAsk, Q_RELOCATABLE_TYPE);
