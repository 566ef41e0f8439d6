// 見積書 on B5 (layout resources/reports/repCsEstimateB5.layout): the compact estimate, one per
// chosen billing party on the document frame, fed by clsReportManager::GetCsEstimateData with
// kind 1 and one copy. No patient details: the patient's name with 様分 and the postal address
// in three lines under it; the totals are texts ending in 円 (小計, ％調整額 with the note
// "（円未満は切り捨て）", 合計) and the line amounts texts without zeros. The label
// "担当義肢装具士" is hidden by an estimate without a person in charge (and stays so); the
// name prints at its design size whatever its length.
//
// The paper is the page set-up's: the settings-file section [repCsEstimateB5] ships with
// PageSize=13 (JIS B5); without it the estimate prints on A4.
//
// The estimate editor prints it when system setting 21 is 2:
//     Recordset rows;
//     clsReportManager().GetCsEstimateData(1, 1, chosenClaims, est, cust, items, mkElms, cpElms, asks, rows);
//     repCsEstimateB5 report;
//     report.SetRecordset(rows);
//     report.Show();                 // or report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstimateB5 : public CsDocumentFrame {
public:
    repCsEstimateB5();

    // The B5 documents that share these tables, each with its layout.
    enum class Document {
        Estimate,  // 見積書 (repCsEstimateB5): "見" before the estimate number
        Breakdown, // 内訳書 and 明細書 (repCsEstItemB5): the number by the sheet (FillField)
        Claim,     // 請求書 (repCsEstAskB5): "請" before the estimate number
    };
    // The tables of the B5 document: its layout, the 31 fields (EstNo as the document takes it;
    // the amounts as texts; ChargeNm from Charge1Nm), the 14 line fields of a blank row, the fits
    // of the addressee, the part form and the maker name, and lblCharge hidden for good by a
    // row without a person in charge. A column of the rows one document prints and the others
    // do not is bound in that document's layout only (the frame offers the columns its layout
    // binds); a text worked out for one document is added here for that document only.
    static Options B5Options(Document document);
};
