// The two claim forms of the workers' accident insurance (労災) on A4, for the claims of an
// estimate billed to 労災 (法別No "14"):
// - repCsEstWorkAskA4 (layout resources/reports/repCsEstWorkAskA4.layout), 様式第９号(1)
//   "義肢等　　費用請求書": addressed to the billing party and 労働保険特別会計支出官, with the
//   inspection and goods-received certificates and the workshop as claimant;
// - repCsEstWorkAsk2A4 (resources/reports/repCsEstWorkAsk2A4.layout), 様式第８号(1)
//   "義肢等 　費用請求書": addressed to the 労働局長, with the patient's own share, the bank
//   block, the patient's power of attorney naming the workshop, the patient as claimant and
//   four notes.
//
// Both print one A4 sheet per claim and copy: the claims' documents in claim order, then (with
// two copies) their 控 copies, marked "(控)". The record set's rows (one per printed line of the
// estimate) only drive the document frame's paging; the Detail prints nothing, and a claim with
// more lines than a page of rows (system setting 13) still gives one sheet. An empty record set
// prints no page.
//
// Per record row: the claimed amount (PrtPrice) one character a box in txtEstSum0 to
// txtEstSum6 with the yen mark before it (an amount below 0 or of more than seven digits is
// refused: message 901, nothing printed); the era lines of the delivery date (JuryoEra) and of
// the claim's issue date (SeikyuEra, Label46), year, month and day left blank for the office.
// A Null AskNo, Copy, PrtPrice, ClaimNm (repCsEstWorkAskA4), JuryoEra or SeikyuEra fails the
// fetch (message 901, nothing printed).
//
// The estimate editor's claim print, for the ticked claims of 法別No "14" when [WorkAsk]
// WorkOutPut is "true" in any letter case or system setting 43 is 2 (they then leave the
// ordinary claim print, and print before it):
//     Recordset rows;
//     const int32_t copies = setting 39 is 2 ? 1 : 2;
//     clsReportManager().GetCsEstimateData(4, copies, workClaims, est, cust, items, mkElms, cpElms, asks, rows);
//     repCsEstWorkAskA4 report;         // WorkOutPut "true"; otherwise repCsEstWorkAsk2A4
//     report.SetRecordset(rows);
//     report.Show();                    // preview button; print button: report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

#include <vector>

// What the two claim forms share: the frame's paging by claim and copy with one sheet per claim
// and copy, no page for an empty record set; per record row the amount boxes and the era lines;
// before each sheet "(控)" on lblHikae for a 控 copy (never emptied again: the copies follow all
// documents) and the layout's company labels.
class WorkClaimForm : public CsDocumentFrame {
protected:
    // options: the layout's own; receiptDates: its labels of the delivery date's era line.
    WorkClaimForm(Options options, std::vector<QString> receiptDates);

    void RecordFilled(const Recordset &rs) override;
    void SectionBeforePrint(ReportSection &section) override;
    // The labels of the group header that show the company record.
    virtual void FillCompany() = 0;

private:
    std::vector<QString> m_receiptDates;
};

// 様式第９号(1): the claim to the billing party and 労働保険特別会計支出官.
class repCsEstWorkAskA4 : public WorkClaimForm {
public:
    repCsEstWorkAskA4();

protected:
    // ClaimNm, spread out when it has up to 10 characters.
    void FillField(const FieldRule &rule, const Recordset &rs) override;
    // The workshop's block: postal code, address on one or two lines, name, representative.
    void FillCompany() override;
};

// 様式第８号(1): the claim to the 労働局長 with the patient's power of attorney.
class repCsEstWorkAsk2A4 : public WorkClaimForm {
public:
    repCsEstWorkAsk2A4();

protected:
    // The company's name as the supplier (lblOffice2) and as the agent (lblOffice3).
    void FillCompany() override;
};
