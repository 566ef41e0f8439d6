// One attending doctor (table 主治医); every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsDoctor {
public:
    QString DoctorNo; // 主治医No: key, assigned by the database
    QString DoctorCd; // 主治医コード
    QString DoctorNm; // 主治医: the name, by which typed doctors are recognised
    QString Seq;      // 順番: "yyyymmddhhnnss" of the last registration or use
    QString OrderNo;  // 受注先No: the institution the doctor was first registered with
    QString Cancel;   // 有効Flg: 0 in use, 1 withdrawn
};
