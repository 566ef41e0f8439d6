/*
 * Chooses and prints one opinion form for an estimate. The two settings are read first, then the
 * row is built, and only then is the form made and handed the row, so a failure in any of these
 * steps leaves before anything is shown or printed.
 */
#include "reports/opinions/basCsEstOpinionPrint.h"

#include "core/SharedInstances.h"
#include "core/clsSysSettingManager.h"
#include "platform/runtime/Runtime.h"
#include "reports/clsReportManager.h"
#include "reports/opinions/repCsEstOpinionT1.h"
#include "reports/opinions/repCsEstOpinionT145.h"
#include "ui/basFormUtil.h"

#include <memory>

namespace {

// Whether a system setting holds 2 (a missing row does not).
bool SettingIsTwo(int32_t no)
{
    clsSysSetting setting;
    Shared<clsSysSettingManager>().GetData(no, setting);
    return Val(setting.SetValue) == 2;
}

} // namespace

void PrintCsEstOpinion(const clsCsEstimate &est, const clsCustomer &cust, const clsChart &chart, bool preview)
{
    const bool b5 = SettingIsTwo(31);
    const bool withAge = SettingIsTwo(32);
    Recordset rs;
    clsReportManager().GetCsEstOpinionData(est, cust, chart, rs);

    std::unique_ptr<repCsEstOpinionFrame> report;
    // The combined case has to be tested first: after withAge alone, B5 with age would come out on
    // the A4 form.
    if (withAge && b5)
        report = std::make_unique<repCsEstOpinionB5T145>();
    else if (withAge)
        report = std::make_unique<repCsEstOpinionA4T145>();
    else if (b5)
        report = std::make_unique<repCsEstOpinionB5T141>();
    else
        report = std::make_unique<repCsEstOpinionA4T141>();
    SetWaitCursor(false);
    report->SetRecordset(rs);
    if (preview)
        report->Show();
    else
        report->PrintReport(false);
}
