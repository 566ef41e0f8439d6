// 領収書 on B5 (layout resources/reports/repCsEstPayB5.layout): the compact receipt, one per chosen
// billing party on the document frame, fed by clsReportManager::GetCsEstimateData with kind 5,
// copy by copy (every chosen receipt as 領　収　書, then every one again as its 領収書(控) copy),
// each receipt and each copy on pages of its own, keyed by claim, copy and page. The header: the
// receipt number "領" + 見積番号 + its suffix, the customer with 様, the company block, 品名, the
// amount received with "上記金額を領収いたしました。" beside the box for the revenue stamp
// (収入印紙), the person in charge; the footer the totals box (小計, ％調整額, 合計 as "12,345円")
// beside the note "※領収書の再発行は致しません". The element name prints at 7 pt from 18 bytes,
// else 8; the part form and the maker name fit as on the B5 estimate; the person in charge keeps
// its design size, and a receipt without one hides the caption for the rest of the print.
//
// The paper is the page set-up's: the settings-file section [repCsEstPayB5] ships with
// PageSize=13 (JIS B5); without it the receipt prints on A4.
//
// The estimate editor's receipt print takes it when system setting 29 is 2 (else the A4
// receipt). Copies: 1 when system setting 15 is 2, else 2; the 内金 path passes blnSimpleFlg true.
//     Recordset rows;
//     clsReportManager().GetCsEstimateData(5, copies, chosenClaims, est, cust, items, mkElms, cpElms, asks, rows,
//                                          simple);
//     repCsEstPayB5 report;
//     report.SetRecordset(rows);
//     report.Show();                 // or report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstPayB5 : public CsDocumentFrame {
public:
    repCsEstPayB5();
};
