// One staff member (table スタッフ); every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsStaff {
public:
    QString StaffNo; // スタッフNo: the key the editor numbers of saved rows refer to
    QString StaffCd; // スタッフコード
    QString StaffNm; // 従業員: the name the price-table editors show
};
