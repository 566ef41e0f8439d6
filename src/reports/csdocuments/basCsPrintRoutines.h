// The print routines of the estimate documents, by layout (reports/csdocuments/basCsLayouts.h).
//
// The plan of a run (basCsDocumentPlan.h) decides every document (which layout, which rows, the
// document kind, the copies, the claims chosen, PrtType, preview or print); the print step
// (basCsDocumentPrint.h) hands each one, as a CsPrintJob with the records the screen read, to the
// routine registered for its layout. A routine builds the rows with the builder member the job
// names, makes the layout, clears the hourglass, gives the layout its rows (and PrtType when the
// job has one) and shows it as a modal preview or prints it without a printer dialog. Its errors
// go back to the screen, which reports them.
#pragma once

#include "estimates/basCsPrintRequest.h"
#include "reports/csdocuments/basCsLayouts.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

// The member of the report data builder that builds a document's rows.
enum class CsRowBuilder {
    EstimateData, // GetCsEstimateData: 見積書, 内訳書, 明細書, 請求書, 領収書 and the 労災 estimate and claims
    ReceiptData, // GetCsEstReceiptData: the 労災 letter of acceptance (請書)
    WorkOther,   // GetCsEstimateWorkOther: the 労災 breakdown of wheelchairs and other items
    WorkData,    // GetCsEstWorkData: the 労災 breakdown sheets of prostheses
    WorkEquip,   // GetCsEstWorkEquip: the 労災 breakdown sheets of orthoses
    OpinionData, // GetCsEstOpinionData: the opinion and fitting certificate
};

// One document of a print run.
struct CsPrintJob {
    CsLayout Layout = CsLayout::repCsEstimate2A4; // the key of its routine
    CsRowBuilder Rows = CsRowBuilder::EstimateData;
    int32_t Kind = 0;     // document kind: 1 見積書 ... 5 領収書
    int32_t Copies = 1;   // 2 adds the 控 copy of a claim or receipt
    QList<int32_t> AskNo; // the claims chosen (請求No; 0 matches none)
    int32_t PrtType = 0;  // the layout's PrtType; 0 leaves it as it is
    bool Simple = false;  // a receipt of the estimate's total
    bool Preview = true;  // modal preview, else printed at once
};

using CsPrintRoutine = std::function<void(const CsPrintJob &Job, const CsPrintRecords &Records)>;

// Registers the routine of a layout, in place of one registered before; an empty routine takes
// the layout out of the table.
void RegisterCsPrintRoutine(CsLayout Layout, CsPrintRoutine Routine);
// Empties the table.
void ClearCsPrintRoutines();
// Runs the routine of Job.Layout. A layout without a routine raises error 0x80040201 whose
// description names it; a routine's own errors pass through.
void RunCsPrintRoutine(const CsPrintJob &Job, const CsPrintRecords &Records);
