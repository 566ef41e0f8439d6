/*
 * Feeds a printed layout from one record set. Data initialisation registers the copied names as
 * report fields, and each fetch fills those same fields from the current row and steps on. Errors
 * raised in either event are caught and handed to ReportTrappedError.
 */
#include "reports/ReportLayoutBase.h"

#include "core/basMain.h"
#include "core/basReportUtil.h"

namespace {
constexpr int kPrintToolId = 999;
}

ReportLayoutBase::ReportLayoutBase(const QString &layoutPath, const QString &layoutName) : Report(layoutPath)
{
    WindowState = 2;
    SetRepSetting(*this, RepSettingSection(layoutName));
}

void ReportLayoutBase::SetRecordset(const Recordset &rs)
{
    m_rs = rs;
    m_hasRs = true;
    if (m_rs.IsOpen() && m_rs.RecordCount() > 0)
        m_rs.MoveFirst();
}

// Gives the print tool the ID by which ToolbarClick recognises it.
void ReportLayoutBase::ReportStart() { Tools(ToolPrint).Id = kPrintToolId; }

void ReportLayoutBase::ToolbarClick(ReportTool &tool)
{
    // A print that fails has been reported (message 901); the preview stays open, so the
    // user can try again or close it.
    if (tool.Id == kPrintToolId && PrintReport(false))
        Unload();
}

void ReportLayoutBase::ReportEnd() { Tools(ToolPrint).Enabled = true; }

void ReportLayoutBase::ReportTrappedError()
{
    ShowError();
    MarkEndedByReportedError();
}

void ReportLayoutBase::DataInitialize()
{
    Trapped([&] {
        for (const QString &name : m_copied)
            AddField(name);
    });
}

void ReportLayoutBase::FetchData(bool &eof)
{
    Trapped([&] {
        Recordset *rs = Source();
        if (!rs || rs->Eof())
            return;
        // A throw here skips both MoveNext and the clearing of eof, so the flag stays as the
        // caller passed it.
        CopyRow(*rs);
        rs->MoveNext();
        eof = false;
    });
}

void ReportLayoutBase::CopyRow(const Recordset &rs)
{
    for (const QString &name : m_copied)
        Fields(name).SetValue(rs.Value(name));
}
