// 予定表(日付別) on A4 landscape (resources/reports/repStWorkPlanTD2.layout): the rows grouped by
// planned date with a blank gap after each date, the amounts 内金, 金額 and 残高 on every row and,
// after the last row, the totals line of the last row's running totals.
#pragma once

#include "reports/lists/WorkPlanLayout.h"

class repStWorkPlanTD2 : public WorkPlanLayout {
public:
    repStWorkPlanTD2() : WorkPlanLayout(QStringLiteral("repStWorkPlanTD2"), AmountLayoutFields(), AmountLayoutAmounts())
    {}
};
