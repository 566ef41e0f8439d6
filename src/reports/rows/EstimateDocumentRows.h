// The rows of the customer estimate documents: 見積書, 内訳書, 明細書, 請求書 and 領収書 (the workers'
// accident estimate and claim forms print from the same rows). The row writer they share with the
// workers' accident breakdown of other items is in reports/rows/EstimateRows.h.
#pragma once

#include "reports/rows/RowBuilder.h"

namespace EstimateDocumentRows {

// The rows of one customer estimate document: Kind 1 見積書, 2 内訳書, 3 明細書, 4 請求書, 5 領収書.
// For each copy (1 to Copies) and within it each claim whose 請求No is listed in AskNo, a block
// of rows: the element lines of all items, the element subtotal and discount rows when a basic
// discount is set (else a blank separator before the parts), the heading "完成用部品" and the
// part lines when there are any, the parts subtotal and discount rows when the parts discount is
// set. Every row carries the estimate, the customer, its claim and the four payers. Simple makes
// a receipt's amount the estimate's total. Reads the records only; looks up 法別 names, 採型採寸
// names, the print options and, for claims, the settings-file key Ins/InsDisp. Failures leave as
// error 0x80040201, source "GetCsEstA4Data", with the rows built so far in rs.
void Build(const DocumentChoice &Choice, const EstimateRecords &Records, Recordset &rs);

} // namespace EstimateDocumentRows
