/*
 * Prints template estimates in two forms, the document and the list. Both entry points take the
 * same path: the report data builder fills a local record set from the condition and order, and
 * ShowLayout then runs the layout class on it. Installing the handlers ties these functions to the
 * editor and list forms, so the forms call back here.
 */
#include "reports/templates/basMstEstPrint.h"

#include "core/basCommon.h"
#include "platform/db/Recordset.h"
#include "reports/clsReportManager.h"
#include "templates/frmMsEstimate.h"
#include "templates/frmMsEstimateList.h"
#include "reports/templates/repMstEstList.h"
#include "reports/templates/repMstEstimate.h"
#include "ui/basFormUtil.h"

namespace {

// Creates the layout for this print, hands it the record set and shows or prints it; the
// hourglass goes before the preview opens.
template <class Layout>
void ShowLayout(const Recordset &rs, bool preview)
{
    Layout report;
    // The layout is a local object, gone when this function returns; that suits a preview that is
    // modal.
    SetWaitCursor(false);
    report.SetRecordset(rs);
    if (preview)
        report.Show();
    else
        report.PrintReport(false);
}

} // namespace

void PrintMstEstimate(const QString &where, const QString &order, bool preview)
{
    WaitCursorScope wait;
    Recordset rs;
    clsReportManager builder;
    builder.GetMstEstimateData(where, rs, order);
    ShowLayout<repMstEstimate>(rs, preview);
}

void PrintMstEstList(const QString &where, const QString &order)
{
    WaitCursorScope wait;
    Recordset rs;
    clsReportManager builder;
    builder.GetMstEstListData(where, rs, order);
    ShowLayout<repMstEstList>(rs, true);
}

void InstallMstEstimatePrint()
{
    frmMsEstimate::SetPrintHandler([](const QString &productId, bool preview) {
        // The condition picks a single template: ID 12 gives [製品ID] = '12'.
        PrintMstEstimate(QStringLiteral("[製品ID] = '") + EscapeSql(productId) + QStringLiteral("'"), QString(),
                         preview);
    });
    frmMsEstimateList::SetPrintHandlers(
        [](const QString &where, const QString &order) { PrintMstEstimate(where, order, true); },
        [](const QString &where, const QString &order) { PrintMstEstList(where, order); });
}
