// One insurance-law category of a customer branch (table 顧客保険), every value as text.
// A DataNo of "" or "0" means the row has no number yet; an InsNo of "" or "0" names no
// category.
#pragma once

#include <QString>

class clsCsIns {
public:
    QString CustId;    // 顧客ID
    QString CustSubId; // 顧客枝番
    QString DataNo;    // 項番: the row's number within the customer branch, from 1
    QString InsNo;     // 法別No
};
