/*
 * Carries out a print run and connects each layout to the routine that prints it. RunCsDocuments
 * has the whole run planned first, then passes each job to the routine registered for its layout;
 * that routine comes back to BuildCsDocumentRows for its data before it shows or prints the
 * report. RegisterCsDocuments has to run before the first job, since a layout without a routine
 * raises an error.
 */
#include "reports/csdocuments/basCsDocumentPrint.h"

#include "reports/csdocuments/basCsDocumentPlan.h"
#include "reports/claims/repCsEstAskA4.h"
#include "reports/claims/repCsEstAskB5.h"
#include "reports/claims/repCsEstPayA4.h"
#include "reports/claims/repCsEstPayB5.h"
#include "platform/report/Report.h"
#include "reports/clsReportManager.h"
#include "reports/estimates/repCsEstItemA4.h"
#include "reports/estimates/repCsEstItemB5.h"
#include "reports/estimates/repCsEstimateA4.h"
#include "reports/estimates/repCsEstimateB5.h"
#include "reports/opinions/repCsEstOpinionT1.h"
#include "reports/opinions/repCsEstOpinionT145.h"
#include "reports/workers_accident/repCsEstReceipt.h"
#include "reports/workers_accident/repCsEstWorkAskA4.h"
#include "reports/workers_accident/repCsEstWorkEquip.h"
#include "reports/workers_accident/repCsEstWorkProsthesis.h"
#include "reports/workers_accident/repCsEstWorkWheelchair.h"
#include "reports/workers_accident/repCsEstWorkimateA4.h"

// Fills rs through one builder member, chosen by Job.Rows and not by the layout, so the plan must
// pair the two correctly. The switch has no default, which lets the compiler warn when a new
// CsRowBuilder value has no case.
void BuildCsDocumentRows(const CsPrintJob &Job, const CsPrintRecords &Records, Recordset &rs)
{
    const CsPrintRecords &r = Records;
    // A new builder for each job, so nothing held in it passes from one document to the next.
    clsReportManager builder;
    switch (Job.Rows) {
    case CsRowBuilder::EstimateData:
        // Simple reaches this member only; the other row kinds ignore it.
        builder.GetCsEstimateData(Job.Kind, Job.Copies, Job.AskNo, r.Est, r.Cust, r.Items, r.MkElms, r.CpElms, r.Asks,
                                  rs, Job.Simple);
        return;
    case CsRowBuilder::WorkData:
        builder.GetCsEstWorkData(Job.Kind, Job.Copies, Job.AskNo, r.Est, r.Cust, r.Items, r.MkElms, r.CpElms, r.Asks,
                                 rs);
        return;
    case CsRowBuilder::WorkEquip:
        builder.GetCsEstWorkEquip(Job.Kind, Job.Copies, Job.AskNo, r.Est, r.Cust, r.Items, r.MkElms, r.CpElms, r.Asks,
                                  rs);
        return;
    // An opinion is built from the estimate, the customer and the chart; kind, copies and claims
    // play no part.
    case CsRowBuilder::OpinionData: builder.GetCsEstOpinionData(r.Est, r.Cust, r.Chart, rs); return;
    // Copies is not passed on, so it has no effect on a letter of acceptance.
    case CsRowBuilder::ReceiptData:
        builder.GetCsEstReceiptData(Job.Kind, Job.AskNo, r.Est, r.Cust, r.Items, r.MkElms, r.CpElms, r.Asks, rs);
        return;
    case CsRowBuilder::WorkOther:
        builder.GetCsEstimateWorkOther(Job.Kind, Job.Copies, Job.AskNo, r.Est, r.Cust, r.Items, r.MkElms, r.CpElms,
                                       r.Asks, rs);
        return;
    }
}

// The plan is complete before anything prints, but its Fail step is raised only when the loop
// reaches it, after the earlier documents have gone out.
void RunCsDocuments(const CsPrintRequest &Request, const CsPrintRecords &Records, const CsPrintListener &Listener)
{
    // The listener is optional; with an empty one the run prints just the same, without reports.
    const auto tell = [&](CsPrintProgress::Kind what, const QString &text = QString()) {
        if (Listener)
            Listener(CsPrintProgress{what, text});
    };
    const QList<CsPrintStep> steps = PlanCsDocuments(Request, Records);
    // Without a printer the clerk hears it once, not once per document.
    const Report::PrintRun run;
    // The PrintRun object above spans the whole loop and is also released when a step throws.
    for (const CsPrintStep &step : steps) {
        switch (step.What) {
        case CsPrintStep::Kind::Print:
            tell(CsPrintProgress::Kind::Printing);
            // If the routine throws, Printed is not told and the remaining steps are dropped; the
            // error goes to the caller.
            RunCsPrintRoutine(step.Job, Records);
            tell(CsPrintProgress::Kind::Printed);
            break;
        case CsPrintStep::Kind::Notice: tell(CsPrintProgress::Kind::Notice, step.Text); break;
        // The plan sets Error on each Fail step it makes, and this dereference relies on that.
        case CsPrintStep::Kind::Fail: throw *step.Error;
        }
    }
}

// Covers every layout of KELMORA_CS_LAYOUTS. A second call only puts equal routines in place of
// the first ones.
void RegisterCsDocuments()
{
    // The documents of a run, chosen by the rules that know these layouts.
    SetCsDocumentPrinter(&RunCsDocuments);
    // Estimates, breakdowns and details.
    RegisterCsPrintRoutine(CsLayout::repCsEstimate2A4, CsDocumentRoutine<repCsEstimate2A4>());
    // Key and class are written separately and nothing compares them: a mismatched pair compiles
    // and prints the wrong layout.
    RegisterCsPrintRoutine(CsLayout::repCsEstimateB5, CsDocumentRoutine<repCsEstimateB5>());
    // The two item layouts serve both breakdowns and details, and the A4 one also 労災 items without
    // sheets of their own.
    RegisterCsPrintRoutine(CsLayout::repCsEstItemA4, CsDocumentRoutine<repCsEstItemA4>());
    RegisterCsPrintRoutine(CsLayout::repCsEstItemB5, CsDocumentRoutine<repCsEstItemB5>());
    // Claims and receipts.
    RegisterCsPrintRoutine(CsLayout::repCsEstAskA4OnM, CsDocumentRoutine<repCsEstAskA4OnM>());
    RegisterCsPrintRoutine(CsLayout::repCsEstAskA4NoM, CsDocumentRoutine<repCsEstAskA4NoM>());
    RegisterCsPrintRoutine(CsLayout::repCsEstAskA4NoM2, CsDocumentRoutine<repCsEstAskA4NoM2>());
    RegisterCsPrintRoutine(CsLayout::repCsEstAskB5, CsDocumentRoutine<repCsEstAskB5>());
    RegisterCsPrintRoutine(CsLayout::repCsEstPay2A4, CsDocumentRoutine<repCsEstPay2A4>());
    RegisterCsPrintRoutine(CsLayout::repCsEstPayB5, CsDocumentRoutine<repCsEstPayB5>());
    // The workers' accident forms.
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkimateA4, CsDocumentRoutine<repCsEstWorkimateA4>());
    RegisterCsPrintRoutine(CsLayout::repCsEstReceipt, CsDocumentRoutine<repCsEstReceipt>());
    // The plan prints the numbered sheets of a form in pairs, so both need a routine or the run
    // stops between them.
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkKara1, CsDocumentRoutine<repCsEstWorkKara1>());
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkKara2, CsDocumentRoutine<repCsEstWorkKara2>());
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkFrame1, CsDocumentRoutine<repCsEstWorkFrame1>());
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkFrame2, CsDocumentRoutine<repCsEstWorkFrame2>());
    // The plan takes this form when WorkOutPut is on, and the next one when only WorkClaims is.
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkAskA4, CsDocumentRoutine<repCsEstWorkAskA4>());
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkAsk2A4, CsDocumentRoutine<repCsEstWorkAsk2A4>());
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkEquip1, CsDocumentRoutine<repCsEstWorkEquip1>());
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkEquip2, CsDocumentRoutine<repCsEstWorkEquip2>());
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkWheelchair1, CsDocumentRoutine<repCsEstWorkWheelchair1>());
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkWheelchair3, CsDocumentRoutine<repCsEstWorkWheelchair3>());
    // Opinions and fitting certificates.
    RegisterCsPrintRoutine(CsLayout::repCsEstOpinionA4T141, CsDocumentRoutine<repCsEstOpinionA4T141>());
    // The T145 layouts are chosen when OpinionAge is on, the T141 ones otherwise.
    RegisterCsPrintRoutine(CsLayout::repCsEstOpinionB5T141, CsDocumentRoutine<repCsEstOpinionB5T141>());
    RegisterCsPrintRoutine(CsLayout::repCsEstOpinionA4T145, CsDocumentRoutine<repCsEstOpinionA4T145>());
    RegisterCsPrintRoutine(CsLayout::repCsEstOpinionB5T145, CsDocumentRoutine<repCsEstOpinionB5T145>());
}
