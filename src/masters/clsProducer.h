// One member of the production staff (table 製作担当者); every value as text, NULL as the empty
// text.
#pragma once

#include <QString>

class clsProducer {
public:
    QString ProducerNo; // 製作担当者No: key, assigned by the database
    QString ProducerCd; // 製作担当者コード
    QString ProducerNm; // 製作担当者: the name, by which typed staff are recognised
    QString Seq;        // 順番: "yyyymmddhhnnss" of the last registration or use
    QString Cancel;     // 有効Flg: 0 in use, 1 withdrawn
};
