#include "billing/basListSearch.h"

#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/basMessage.h"
#include "platform/db/Recordset.h"
#include "reports/clsReportManager.h"
#include "ui/basFormUtil.h"

bool RunListSearch(const std::function<int32_t(clsReportManager &builder, Recordset &rs)> &query,
                   const std::function<void(Recordset &rs)> &show)
{
    bool shown = false;
    try {
        SetWaitCursor(true);
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        Recordset rs;
        const int32_t count = query(builder, rs);
        if (count == 0) {
            SetWaitCursor(false);
            ShowMsg(122, QStringLiteral("対象データ"));
        } else {
            SetWaitCursor(false);
            shown = true;
            show(rs);
        }
    } catch (...) {
        ShowError();
    }
    SetWaitCursor(false);
    return shown;
}
