// 未入金一覧 of the bulk payment screen (layout resources/reports/repStNoPayment2.layout, A4
// landscape, title "未　入　金　一　覧2"): one block of four lines per estimate of the record set of
// clsReportManager::GetStNoPaymentData, the billing parties of the payer slots with their
// payment dates in the era form and 未入金 in 備考, and on the first line the amount received so
// far over every claim (内金), the estimate total (金額) and the balance (残高). The page footer
// sums the three on every page (each estimate once); the report totals print on the last page
// only (ListLayoutBase). Conditions: Order, DateFrom, DateTo, ProcKbn.
#pragma once

#include "reports/lists/ListLayoutBase.h"

class repStNoPayment2 : public ListLayoutBase {
public:
    repStNoPayment2();

protected:
    void CopyRow(const Recordset &rs) override;
};
