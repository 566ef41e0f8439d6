// One pair of an insurance-law category and a billing party (table 法別請求対応), with the names
// of both sides that the reads join in; every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsInsClaim {
public:
    QString InsClaimNo; // 法別請求先No: key, assigned by the database
    QString InsNo;      // 法別No
    QString InsNm;      // 法別 (from table 法別; not stored in the pair)
    QString ClaimNo;    // 請求先No
    QString ClaimCd;    // 請求先コード (from table 請求先; not stored in the pair)
    QString ClaimNm;    // 請求先 (from table 請求先; not stored in the pair)
    QString Seq;        // 順番: "yyyymmddhhnnss" of the last use
};
