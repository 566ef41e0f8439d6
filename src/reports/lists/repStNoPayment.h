// 未入金一覧 without balance columns (layout resources/reports/repStNoPayment.layout, A4
// landscape): one block of four lines per estimate of the record set of
// clsReportManager::GetStNoPaymentData, each billing party of the payer slots on its line with
// its claimed (請求金額) and received (領収金額) amounts, an empty cell where either is 0, its
// payment date in the era form and 未入金 in 備考. The page footer sums AskPrice and PayPrice (the
// claims that took a slot) on every page; the report totals print on the last page only
// (ListLayoutBase). Conditions: Order, DateFrom, DateTo, ProcKbn. Offered by no screen.
#pragma once

#include "reports/lists/ListLayoutBase.h"

#include <vector>

class repStNoPayment : public ListLayoutBase {
public:
    repStNoPayment();

    // The fields of the payment lists in the order they are registered: the estimate's columns,
    // the slots' 法別 and 請求先, the claimed and received amounts with their sums, the slots'
    // payment dates and 備考. This layout and the paid list copy them as they are.
    static std::vector<QString> PayerSlotFields();

protected:
    // The paid list: the same fields, bands and fetch step in a layout of its own
    // (resources/reports/<layoutName>.layout).
    explicit repStNoPayment(const QString &layoutName);
};
