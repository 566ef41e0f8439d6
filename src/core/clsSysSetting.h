// One row of the system settings table システム設定. Every field is text; a database null
// reads as the empty text.
#pragma once

#include <QString>

class clsSysSetting {
public:
    QString No;       // No
    QString SetItem;  // 設定項目
    QString SetValue; // 設定値
    QString Memo;     // 備考
};
