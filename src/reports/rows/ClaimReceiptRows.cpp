/*
 * Builds the single row of the letter of acceptance from records already in memory, combining the
 * chosen claim's number with the estimate's amounts and the customer's joined name.
 */
#include "reports/rows/ClaimReceiptRows.h"

#include "core/basCommon.h"
#include "core/basReportUtil.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "masters/clsIns.h"
#include "platform/runtime/Runtime.h"
#include "reports/rows/EstimateRows.h"

#include <algorithm>

namespace ClaimReceiptRows {
using namespace RowBuilder;

void BuildLetter(const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs)
{
    // The estimate documents' columns as they declare them (見積名称 and the joined name as wide).
    using C = EstimateColumn;
    const RowSet rows(rs, {DeclaredColumn(C::AskNo), DeclaredColumn(C::EstName), DeclaredColumn(C::CustNm),
                           DeclaredColumn(C::Total), DeclaredColumn(C::TaxRate), DeclaredColumn(C::Tax),
                           DeclaredColumn(C::EstSum)});
    Trapped(QStringLiteral("GetCsEstA4Data"), [&] {
        // The claim is chosen before the row is added, so a bad position leaves the record set
        // without a row.
        const clsCsEstAsk &ask = EstimateRows::ChosenClaim(Choice.AskNo, Records.Claims);
        const clsCsEstimate &est = Records.Est;
        // The columns in the order of the table above.
        rows.AddRow();
        rows.Set(0, ask.AskNo);
        rows.Set(1, est.EstNm);
        rows.Set(2, JoinName(Records.Cust.CustNm1, Records.Cust.CustNm2));
        rows.Set(3, est.Total);
        // est.Tax fills the TaxRate column; the Tax column is worked out next as a difference.
        rows.Set(4, est.Tax);
        // A total of 100000 and an EstSum of 110000 give "10000".
        rows.Set(5, CStr(CCur(est.EstSum) - CCur(est.Total)));
        rows.Set(6, est.EstSum);
    });
}

} // namespace ClaimReceiptRows
