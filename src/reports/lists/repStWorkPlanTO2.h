// 予定表(受注先別) on A4 landscape (resources/reports/repStWorkPlanTO2.layout): each ordering
// institution on pages of its own, its header ("受注先：", the name, the column headings) at the top
// of every one of them; the amounts 内金 (in the control txtDoctor), 金額 and 残高 on every row and,
// after the last group, the totals line of the last row's running totals.
#pragma once

#include "reports/lists/WorkPlanLayout.h"

class repStWorkPlanTO2 : public WorkPlanLayout {
public:
    repStWorkPlanTO2() : WorkPlanLayout(QStringLiteral("repStWorkPlanTO2"), AmountLayoutFields(), AmountLayoutAmounts())
    {}
};
