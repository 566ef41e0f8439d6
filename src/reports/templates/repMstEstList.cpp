/*
 * Sets up a flat list whose five columns are filled by field name from the record set, so it needs
 * no fetch code of its own.
 */
#include "reports/templates/repMstEstList.h"

#include "core/basMain.h"
#include "platform/runtime/Runtime.h"

repMstEstList::repMstEstList()
    : ReportLayoutBase(QStringLiteral(":/reports/repMstEstList.layout"), QStringLiteral("repMstEstList"))
{
    SetCopiedFields({QStringLiteral("ProductCd"), QStringLiteral("ProductNm"), QStringLiteral("PriceBig"),
                     QStringLiteral("PriceMiddle"), QStringLiteral("PriceSmall")});
    Controls(QStringLiteral("lblDate")).Caption =
        Format(gSysDate, QStringLiteral("yyyy年m月d日")) + QStringLiteral("　作成");
}
