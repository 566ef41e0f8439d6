// One device name (table 装具); every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsEquip {
public:
    QString EquipNo; // 装具No: the highest number plus one when saved new
    QString EquipNm; // 装具: the device name
    QString Seq;     // 順番: "yyyymmddhhnnss" of the first save, or a value exchanged between rows
    QString Cancel;  // 有効Flg: "0" valid, "1" marked invalid
};
