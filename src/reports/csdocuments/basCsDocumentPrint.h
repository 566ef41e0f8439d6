// The print step of the estimate screen's documents: the run planned (basCsDocumentPlan.h) and
// each document handed to its layout's routine (basCsPrintRoutines.h), and for each layout the
// program has, a routine that builds the rows with the report data builder member the job names,
// makes the layout, clears the hourglass, gives it the rows (and PrtType when the job sets one)
// and previews it modally or prints it without a printer dialog.
//
// A layout added later is declared in basCsLayouts.h, registers its routine in
// RegisterCsDocuments with one line:
//     RegisterCsPrintRoutine(CsLayout::repXxx, CsDocumentRoutine<repXxx>());
// and is chosen in PlanCsDocuments (basCsDocumentPlan.cpp); a builder member not yet listed gets
// its case in BuildCsDocumentRows.
#pragma once

#include "reports/csdocuments/basCsPrintRoutines.h"
#include "platform/db/Recordset.h"
#include "ui/basFormUtil.h"

#include <cstdint>

// The rows of the job's document from the records, by the builder member the job names.
// Builder errors pass through.
void BuildCsDocumentRows(const CsPrintJob &Job, const CsPrintRecords &Records, Recordset &rs);

// The routine of a layout class: rows, layout, hourglass off, rows (and PrtType) in, then
// preview or print.
template <class Layout>
CsPrintRoutine CsDocumentRoutine()
{
    return [](const CsPrintJob &job, const CsPrintRecords &records) {
        Recordset rs;
        BuildCsDocumentRows(job, records, rs);
        Layout report;
        SetWaitCursor(false);
        report.SetRecordset(rs);
        if constexpr (requires(Layout & l) { l.SetPrtType(int32_t{1}); }) {
            if (job.PrtType != 0)
                report.SetPrtType(job.PrtType);
        }
        if (job.Preview)
            report.Show();
        else
            report.PrintReport(false);
    };
}

// The print step the screen calls (PrintCsDocuments): plans the run, then runs its steps in
// order, telling the listener when each document starts and ends and each notice between them;
// a Fail step raises its error there.
void RunCsDocuments(const CsPrintRequest &Request, const CsPrintRecords &Records, const CsPrintListener &Listener);

// Registers the routine of every estimate document the program has and installs the print step
// (RunCsDocuments). Called at start-up.
void RegisterCsDocuments();
