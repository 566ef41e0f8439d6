// The letter of acceptance (請書) of a workers' accident insurance (労災) estimate, on one A4
// sheet (layout resources/reports/repCsEstReceipt.layout, document name "労災請書"): the
// revenue-stamp box, the title, the blank date, "殿", the workshop's block as supplier (address
// on two lines, name, representative), the item table (the estimate's name with quantity 1 and
// no unit price, the customer "様分", the tax rate "％調整額" with the tax, the total), the
// acceptance sentence, "記" and the nine printed conditions of the purchase.
//
// It runs on the document frame without a group key: its one record row formats the group
// header, which holds the whole letter (275.2 mm); the further fetches are blank rows that
// change nothing and fall into the 0-high Detail, so the letter is one page whatever the rows
// per page. The record fills CustNm, EstName, TaxRate, Total, Tax and EstSum unchanged (the
// layout's formats print them). The workshop's block comes from company row 1: lblOffice,
// lblUserNm and lblOfficeAddr1 = 住所１, a line feed, 住所２ (the line feed stays when 住所２ is
// empty or there is no company row).
//
// The estimate editor's print, right after the 労災 estimate form when the estimate's total is
// above [Receipt] Price:
//     Recordset rows;
//     clsReportManager().GetCsEstReceiptData(1, workClaims, est, cust, items, mkElms, cpElms, asks, rows);
//     repCsEstReceipt report;
//     report.SetRecordset(rows);
//     report.Show();                 // or report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstReceipt : public CsDocumentFrame {
public:
    repCsEstReceipt();

protected:
    // The workshop's block, each time the group header prints.
    void SectionBeforePrint(ReportSection &section) override;
};
