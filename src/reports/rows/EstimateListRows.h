// The rows of the printed estimate list (repCsEstList).
#pragma once

#include "reports/rows/RowBuilder.h"

class clsChart;

namespace EstimateListRows {

// What the list prints and how.
struct ListChoice {
    QString Where;       // on the estimate store's list (GetListWithMst)
    QString Order;       // "[顧客見積情報].[見積ID]" when empty
    QString ExcludedIns; // an estimate with a claim whose whole 法別 name occurs here gets no row
    bool SortMarks = false;
    int16_t Index = 0; // 0 and 1 print the amounts
};

// The estimates of the list (handed back whole in the three collections) and a row per estimate
// not left out: see clsReportManager::GetCsEstimateListData.
void Build(const ListChoice &Choice, QList<clsCsEstimate> &CsEsts, QList<clsCustomer> &Custs, QList<clsChart> &Chart,
           Recordset &rs);

} // namespace EstimateListRows
