// 予定表(日付別) on A4 landscape without the 内金 column (resources/reports/repStWorkPlanTD.layout):
// the rows grouped by planned date with a blank gap after each date, the attending doctor (主治医)
// and the amounts 金額 and 残高 on every row, no totals.
#pragma once

#include "reports/lists/WorkPlanLayout.h"

class repStWorkPlanTD : public WorkPlanLayout {
public:
    repStWorkPlanTD() : WorkPlanLayout(QStringLiteral("repStWorkPlanTD"), DoctorLayoutFields(), DoctorLayoutAmounts())
    {}
};
