// 予定表(日付別) on JIS B5 landscape (resources/reports/repStWorkPlanTDB5.layout): the rows grouped
// by planned date with a blank gap after each date, in 7 pt, dates "yy/mm/dd", with the attending
// doctor and without amounts.
#pragma once

#include "reports/lists/WorkPlanLayout.h"

class repStWorkPlanTDB5 : public WorkPlanLayout {
public:
    repStWorkPlanTDB5() : WorkPlanLayout(QStringLiteral("repStWorkPlanTDB5"), PlainLayoutFields(), {}) {}
};
