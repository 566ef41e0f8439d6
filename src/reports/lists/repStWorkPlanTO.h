// 予定表(受注先別) on A4 landscape without the 内金 column (resources/reports/repStWorkPlanTO.layout):
// each ordering institution on pages of its own, its header ("受注先：", the name, the column
// headings) at the top of every one of them; the attending doctor (主治医) and the amounts 金額 and
// 残高 on every row, no totals.
#pragma once

#include "reports/lists/WorkPlanLayout.h"

class repStWorkPlanTO : public WorkPlanLayout {
public:
    repStWorkPlanTO() : WorkPlanLayout(QStringLiteral("repStWorkPlanTO"), DoctorLayoutFields(), DoctorLayoutAmounts())
    {}
};
