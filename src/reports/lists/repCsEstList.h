// 見積データ一覧: the printed estimate list (layout resources/reports/repCsEstList.layout), one
// ruled line per estimate of the record set of clsReportManager::GetCsEstimateListData, A4
// landscape. The price cell stays empty for an EstSum of -1 (the lists printed without amounts);
// the 保険 cell prints in 6 pt when its text is longer than 7 characters, else in 8 pt; the
// dates print as "MM/DD"; a row whose Sort is "1" (the first of a further 受注先 when the list was
// sorted by 受注先) has a double rule above it, every other row a dashed one.
#pragma once

#include "reports/lists/ListLayoutBase.h"

class repCsEstList : public ListLayoutBase {
public:
    repCsEstList();

protected:
    void CopyRow(const Recordset &rs) override;
};
