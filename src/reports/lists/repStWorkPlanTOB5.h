// 予定表(受注先別) on JIS B5 landscape (resources/reports/repStWorkPlanTOB5.layout): each ordering
// institution on pages of its own, its header at the top of every one of them; rows in 7 pt,
// dates "yy/mm/dd", with the attending doctor and without amounts.
#pragma once

#include "reports/lists/WorkPlanLayout.h"

class repStWorkPlanTOB5 : public WorkPlanLayout {
public:
    repStWorkPlanTOB5() : WorkPlanLayout(QStringLiteral("repStWorkPlanTOB5"), PlainLayoutFields(), {}) {}
};
