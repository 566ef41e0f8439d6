/*
 * Runs a search under a wait cursor, then opens its result or tells the user that nothing matched;
 * callers supply the query and the follow-up as callbacks.
 */
#include "billing/basListSearch.h"

#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/basMessage.h"
#include "platform/db/Recordset.h"
#include "reports/clsReportManager.h"
#include "ui/basFormUtil.h"

void ShowNoData(const QStringList &inEffect, const QString &subject)
{
    QString note;
    if (!inEffect.isEmpty())
        note = QStringLiteral("次の条件でも絞り込んでいます。見つからないときは条件を変えてください。\n・") +
               inEffect.join(QStringLiteral("\n・"));
    ShowMsg(122, subject, note);
}

bool RunListSearch(const std::function<int32_t(clsReportManager &builder, Recordset &rs)> &query,
                   const std::function<void(Recordset &rs)> &show, const std::function<QStringList()> &inEffect)
{
    bool shown = false;
    WaitCursorScope wait;
    try {
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        Recordset rs;
        const int32_t count = query(builder, rs);
        if (count == 0) {
            // The wait ends here and not with the scope, so that the hourglass does not stay over
            // the message.
            wait.End();
            ShowNoData(inEffect ? inEffect() : QStringList());
        } else {
            wait.End();
            // Set before show runs, so an error thrown inside show is reported and the answer is
            // still true.
            shown = true;
            show(rs);
        }
    } catch (...) {
        ShowError();
    }
    return shown;
}
