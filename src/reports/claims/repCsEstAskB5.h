// 請求書 on B5 (layout resources/reports/repCsEstAskB5.layout): the compact claim, one per chosen
// billing party on the document frame, fed by clsReportManager::GetCsEstimateData with kind 4,
// copy by copy (every chosen claim as 請　求　書, then every one again as its 請求書(控) copy), each
// claim and each copy on pages of its own, keyed by claim and page. The header is the B5
// estimate's (number "請" + 見積番号, addressee with 様, amount in its box, 品名, the patient's name
// with 様分 and the postal address in three lines under it, person in charge, company block) with
// "上記金額を請求いたします。" and the company's transfer account under "銀行振込先": bank, the
// account type of system setting 42 (1 "当座", 2 "普通", anything else nothing) before the account
// number, the holder (8 pt above 12 half bytes, else 10). No patient particulars, no payer list.
// The footer: 小計, ％調整額 with "（円未満は切り捨て）", 合計, as "12,345円".
//
// The paper is the page set-up's: the settings-file section [repCsEstAskB5] ships with
// PageSize=13 (JIS B5); without it the claim prints on A4.
//
// The estimate editor's claim print takes it first, when system setting 27 is 2 (before the
// A4 choices of [PayBank] Plural and the received mark). Copies: 1 when system setting 39 is 2,
// else 2.
//     Recordset rows;
//     clsReportManager().GetCsEstimateData(4, copies, chosenClaims, est, cust, items, mkElms, cpElms, asks, rows);
//     repCsEstAskB5 report;
//     report.SetRecordset(rows);
//     report.Show();                 // or report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstAskB5 : public CsDocumentFrame {
public:
    repCsEstAskB5();
};
