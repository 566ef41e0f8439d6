// 内訳書 and 明細書 on A4 (layout resources/reports/repCsEstItemA4.layout): the itemised breakdown
// of an estimate, one per chosen billing party on the document frame. One layout serves both
// sheets, told apart by PrtType: 1 the 内訳書 (title "内　訳　書", number "内" + 見積番号,
// preview and print job "内訳書"), 2 the 明細書 ("明　細　書", "明", "明細書"); any other type
// prints no title and an empty number under the stored caption and document name (both
// "内訳書"). No patient block: the patient's name with 様分 above the column heads; the totals
// are texts ending in 円 and the line amounts texts without zeros. A record set without the
// column Charge1Nm (the workers' accident other-items rows) prints without a person in charge.
//
// The estimate editor prints it with GetCsEstimateData kind 2 (PrtType 1) unless system
// setting 23 is 2, and kind 3 (PrtType 2) unless setting 25 is 2 (then repCsEstItemB5); the
// workers' accident 内訳書 of GetCsEstimateWorkOther always prints here (PrtType 1):
//     Recordset rows;
//     clsReportManager().GetCsEstimateData(2, 1, chosenClaims, est, cust, items, mkElms, cpElms, asks, rows);
//     repCsEstItemA4 report;
//     report.SetRecordset(rows);
//     report.SetPrtType(1);
//     report.Show();                 // or report.PrintReport(false)
#pragma once

#include "reports/CsDocumentFrame.h"

#include <cstdint>

class repCsEstItemA4 : public CsDocumentFrame {
public:
    repCsEstItemA4();

    // The sheet type (PrtType): 1 内訳書, 2 明細書. Names the print job at once; the number
    // prefix follows it at every record row, the title and the preview's caption at every page.
    void SetPrtType(int32_t types);

protected:
    // The B5 twin: the same sheets on its own tables.
    explicit repCsEstItemA4(Options options);

    // EstNo: the sheet's prefix and the estimate number; nothing for another sheet type.
    void FillField(const FieldRule &rule, const Recordset &rs) override;
    // GroupHeader1: the title and the preview's caption of the sheet, then the company block.
    void SectionBeforePrint(ReportSection &section) override;

private:
    int32_t m_prtType = 0;
};
