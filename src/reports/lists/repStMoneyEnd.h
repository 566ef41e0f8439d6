// 入金済み一覧 (layout resources/reports/repStMoneyEnd.layout): the paid estimates of the record set
// of clsReportManager::GetStPaymentData, printed as the unpaid list without balance columns
// (repStNoPayment: fields, bands, fetch step) under its own title, with the one condition line
// of the payment-date range (DateFrom, DateTo) and payment dates as "yyyy/mm/dd". Its page set-up
// is the settings-file section of that unpaid list, "repStNoPayment".
#pragma once

#include "reports/lists/repStNoPayment.h"

class repStMoneyEnd : public repStNoPayment {
public:
    repStMoneyEnd();
};
