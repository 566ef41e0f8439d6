/*
 * Builds the sources from which the code pickers list 受注先 and 請求先. Each holds a title, the code
 * column, the filter for valid rows, the order column and a function; the manager is queried only
 * when that function is called.
 */
#include "pickers/CodePickerSources.h"

#include "core/SharedInstances.h"
#include "masters/clsClaimManager.h"
#include "masters/clsOrderManager.h"

clsCodePicker::Source OrderSource()
{
    return {QStringLiteral("受注先"), QStringLiteral("[受注先コード]"), QStringLiteral("[有効Flg] = 0"),
            QStringLiteral("[順番]"), [](const QString &where, const QString &order) {
                return Shared<clsOrderManager>().GetSelectList(where, order);
            }};
}

clsCodePicker::Source ClaimSource()
{
    return {QStringLiteral("請求先"), QStringLiteral("[請求先コード]"), QStringLiteral("[有効Flg] = 0"),
            QStringLiteral("[順番]"), [](const QString &where, const QString &order) {
                return Shared<clsClaimManager>().GetSelectList(where, order);
            }};
}
