// 領収書 on A4 (layouts resources/reports/repCsEstPayA4.layout and repCsEstPay2A4.layout): one
// receipt per chosen billing party on the document frame, fed by
// clsReportManager::GetCsEstimateData with kind 5, copy by copy (every chosen receipt as
// 領　収　書, then every one again as its 領収書(控) copy), each receipt and each copy on pages of
// its own, keyed by claim, copy and page. The header carries the receipt number "領" + 見積番号
// + its suffix ("-社保", "-自費" when two or more parties have paid), the amount received, the
// company block and the box for the revenue stamp (収入印紙); the footer the totals as
// "12,345円".
//
// repCsEstPay2A4 is the same receipt with the note that a receipt without the company's seal is
// not valid under the totals box of every page: a taller footer, so it takes fewer rows a page
// (35 against 41 on A4 with 10 mm margins). Each follows the page set-up of its own name.
//
// The estimate editor's receipt print: system setting 29 = 2 the B5 receipt; otherwise
// repCsEstPay2A4. Copies: 1 when system setting 15 is 2, else 2; the 内金 path passes
// blnSimpleFlg true (the amount is the estimate's total).
//     Recordset rows;
//     clsReportManager().GetCsEstimateData(5, copies, chosenClaims, est, cust, items, mkElms, cpElms, asks, rows,
//                                          simple);
//     repCsEstPay2A4 report;
//     report.SetRecordset(rows);
//     report.Show();                 // or report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstPayA4 : public CsDocumentFrame {
public:
    repCsEstPayA4();

    // The tables of the A4 receipts: the 26 fields (the receipt number, the totals as 円 texts,
    // the line amounts empty for 0, ChargeNm from Charge1Nm), the A4 estimate's blank list, fits
    // of the part form, maker name and person in charge and lblCharge shown with a person in
    // charge, the title by copy and the group key with the copy.
    static Options ReceiptOptions(const QString &layoutName);

protected:
    explicit repCsEstPayA4(Options options);
};

class repCsEstPay2A4 : public repCsEstPayA4 {
public:
    repCsEstPay2A4();
};
