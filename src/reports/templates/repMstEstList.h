// マスタ見積一覧: the template estimate list (layout resources/reports/repMstEstList.layout), one
// line per template in the order of its record set; the engine pages it.
#pragma once

#include "reports/ReportLayoutBase.h"

class repMstEstList : public ReportLayoutBase {
public:
    // Shows the working date in the page header; fed by clsReportManager::GetMstEstListData.
    repMstEstList();
};
