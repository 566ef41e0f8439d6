// One process stage (table 処理区分); every value as text, NULL as the empty text.
#pragma once

#include <QString>

class clsProcKbn {
public:
    QString ProcKbnNo;  // 処理区分番号: the stage number (1 paid ... 9 before reception, 99 uncollected)
    QString ProcKbnNm1; // 処理区分: the name shown on screens, lists and documents
    QString ProcKbnNm2; // 処理区分統計用: the name meant for statistics
};
