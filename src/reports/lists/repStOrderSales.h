// 受注先別売上一覧: the sales per ordering institution on A4 landscape (layout
// resources/reports/repStOrderSales.layout), printing the record set of
// clsReportManager::GetStOrderSalesData. One ruled row per estimate with up to three self-pay and
// three public payments on lines of their own (a fourth counts in the sums only), a "小　計" line
// after each ordering institution (the rows come sorted by it) and a "合　計" line after the last.
// The page header shows the conditions the screen hands over (Order, DateFrom, DateTo).
#pragma once

#include "reports/lists/ListLayoutBase.h"

class repStOrderSales : public ListLayoutBase {
public:
    repStOrderSales();
};
