// The rows of the statistics lists: the sales per ordering institution (受注先別売上一覧) and the
// work plan (予定表). Each runs its queries on the connection it is given and writes nothing.
#pragma once

#include "reports/rows/RowBuilder.h"

class Connection;

namespace StatisticsRows {

// The conditions of a statistics list, each only when given: the 受注先コード begins with
// OrderCd, the chart's 受注先 contains OrderNm, 製作担当者 contains Producer (all escaped for
// LIKE), the list's date from DateFrom to DateTo (inclusive; a text that is no date is refused).
struct StatisticsSearch {
    QString OrderCd;
    QString OrderNm;
    QString Producer; // the work plan only
    QString DateFrom;
    QString DateTo;
};

// The sales list per ordering institution: see clsReportManager::GetStOrderSalesData.
void BuildOrderSales(Connection *conn, const StatisticsSearch &Search, int32_t &RecordCount, Recordset &rs);

// How the work plan prints: PrtType 0 orders by 受注先 then date, any other by date then 受注先;
// PricePrt other than 0 leaves the amounts empty.
struct WorkPlanChoice {
    int32_t PrtType = 0;
    int32_t PricePrt = 0;
};

// The work plan: see clsReportManager::GetStWorkPlanData.
void BuildWorkPlan(Connection *conn, const WorkPlanChoice &Choice, const StatisticsSearch &Search, int32_t &RecordCount,
                   Recordset &rs);

} // namespace StatisticsRows
