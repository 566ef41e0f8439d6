/*
 * Keeps the rate as text from the setting through to the calculation, where each price form goes
 * through the double overload of ConsumptionTaxOf.
 */
#include "core/basConsumptionTax.h"

#include "core/SharedInstances.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "platform/runtime/Runtime.h"

QString ConsumptionTaxRate()
{
    clsSysSetting setting;
    if (!Shared<clsSysSettingManager>().GetData(2, setting) || !IsNumeric(setting.SetValue))
        return QStringLiteral("0");
    return CStr(CDbl(setting.SetValue));
}

int32_t ConsumptionTaxOf(const QString &Amount, const QString &Rate) { return ConsumptionTaxOf(Val(Amount), Rate); }

int32_t ConsumptionTaxOf(double Amount, const QString &Rate)
{
    // Amount 198 at rate 8 gives 1584, then 15; -198 gives -1584, then -16, because the division
    // rounds down, not toward zero.
    const int32_t rounded = CLng(Amount * Val(Rate));
    return static_cast<int32_t>(FloorDiv(rounded, 100));
}

double PriceWithOwnTax(double Price, const QString &Rate) { return Price + ConsumptionTaxOf(Price, Rate); }
