// 見積書 on A4 (layouts resources/reports/repCsEstimateA4.layout and repCsEstimate2A4.layout):
// one estimate per chosen billing party on the document frame, fed by
// clsReportManager::GetCsEstimateData with kind 1 and one copy. Both print the same document
// page for page; the second layout prints the patient details without their box and keeps the
// addressee at 18 pt whatever its length, and each follows the page set-up of its own name.
//
// The estimate editor prints repCsEstimate2A4 when system setting 21 is not 2 (B5):
//     Recordset rows;
//     clsReportManager().GetCsEstimateData(1, 1, chosenClaims, est, cust, items, mkElms, cpElms, asks, rows);
//     repCsEstimate2A4 report;
//     report.SetRecordset(rows);
//     report.Show();                 // or report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstimateA4 : public CsDocumentFrame {
public:
    repCsEstimateA4();

    // The tables of the A4 estimate layouts: the 37 fields ("見" before the estimate number,
    // ChargeNm from Charge1Nm), the 14 line fields of a blank row, the fits of the part form,
    // the maker name and the person in charge (and of the addressee when fitClaim), and
    // lblCharge shown only with a person in charge.
    static Options EstimateOptions(const QString &layoutName, bool fitClaim);
};

class repCsEstimate2A4 : public CsDocumentFrame {
public:
    repCsEstimate2A4();
};
