// The workers' accident insurance (労災) estimate form 様式第５号 on A4 (layout
// resources/reports/repCsEstWorkimateA4.layout): the estimate of the claims billed to 労災
// (法別No "14"), addressed to the billing party above "労働保険特別会計支出負担行為担当官 殿", with the
// estimate amount one digit a box, the patient ("ただし … 様分"), the item row with quantity,
// unit price and amount, the tax row and the total, the terms of delivery, the era date line
// and the workshop's block.
//
// It runs on the document frame without copies and without a group key: a whole run is one
// group on one sheet, the header formatted once with the first record row (so two 労災 claims
// printed together give one form with the first claim's values), the footer once at the end.
// The record rows only count as rows of the frame (blank rows change nothing). The Detail band
// is empty and 0 high, so the form is always one A4 sheet.
//
// Per record row: ClaimNm spread out when it has up to 10 characters; the amount boxes from
// EstSum (an amount of more than seven digits or below 0 is refused: message 901, nothing
// printed); Kazu 1 when the column is 0 or unset; txtTanka = Total / Kazu as "#,##0" (half away
// from zero); Label19 the era line of MitumoriEra. PrtPrice is read and shown nowhere.
//
// The estimate editor's print (system setting 41 = 2, for the ticked estimate claims of
// 法別No "14"):
//     Recordset rows;
//     clsReportManager().GetCsEstimateData(1, 1, workClaims, est, cust, items, mkElms, cpElms, asks, rows);
//     repCsEstWorkimateA4 report;
//     report.SetRecordset(rows);
//     report.Show();                 // or report.PrintReport(false)
// then the letter of acceptance when the estimate's total is above [Receipt] Price.
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstWorkimateA4 : public CsDocumentFrame {
public:
    repCsEstWorkimateA4();

protected:
    // ClaimNm spread out, Kazu 1 for 0 or unset.
    void FillField(const FieldRule &rule, const Recordset &rs) override;
    // The amount boxes from EstSum, the unit price txtTanka and the date line Label19.
    void RecordFilled(const Recordset &rs) override;
    // The workshop's block of the footer, before the header prints.
    void SectionBeforePrint(ReportSection &section) override;
};
