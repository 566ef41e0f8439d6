// What every printed layout of the program shares: it opens its preview maximised, takes the
// page set-up of its settings-file section, is fed one record set (Recordset), and its print
// tool (ID 999) prints without a printer dialog and closes the preview (a print that fails is
// reported and leaves the preview open). A layout class derives from it and adds only its own
// events.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/Report.h"

#include <vector>

class ReportLayoutBase : public Report {
public:
    // layoutPath: the layout file; the page set-up comes from the section of layoutName.
    ReportLayoutBase(const QString &layoutPath, const QString &layoutName);

    // Keeps the record set and moves it to its first row unless it is empty. Set once, before
    // the report runs.
    void SetRecordset(const Recordset &rs);

protected:
    // The record set, or null before SetRecordset (and when it is closed).
    Recordset *Source() { return m_hasRs && m_rs.IsOpen() ? &m_rs : nullptr; }

    void ReportStart() override;
    void ToolbarClick(ReportTool &tool) override;
    void ReportEnd() override;

    // The trap of the data-initialisation and fetch events: whatever fails in the body is
    // reported through ShowError (message 901) and marks the run (EndedByReportedError), so
    // that nothing of it is printed; the preview shows the pages made before, its print tool
    // off. The event then returns (a fetch with its end flag still set ends the report).
    template <class F>
    void Trapped(F &&body)
    {
        try {
            body();
        } catch (...) {
            ReportTrappedError();
        }
    }
    // Reports the error being handled and marks the run, as Trapped does.
    void ReportTrappedError();

    // A layout that prints the record set's columns under their own names gives their names
    // here (in its constructor): DataInitialize then adds those report fields, and each
    // FetchData delivers the current row through CopyRow and moves on; without a record set or
    // at its end it delivers nothing, which ends the report. Both run under Trapped; a row
    // whose copy failed is not printed.
    void SetCopiedFields(std::vector<QString> names) { m_copied = std::move(names); }
    const std::vector<QString> &CopiedFields() const { return m_copied; }
    void DataInitialize() override;
    void FetchData(bool &eof) override;
    // Fills the copied fields from the current row, each from the column of its name, as it is.
    virtual void CopyRow(const Recordset &rs);

private:
    Recordset m_rs;
    bool m_hasRs = false;
    std::vector<QString> m_copied;
};
