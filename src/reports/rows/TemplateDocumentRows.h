// The rows of the template estimate documents: the template estimate (repMstEstimate) and the
// template estimate list (repMstEstList).
#pragma once

#include "reports/rows/RowBuilder.h"

namespace TemplateDocumentRows {

// Which templates print, and in what order.
struct TemplateChoice {
    QString Where; // on [マスタ見積情報]; all when empty
    QString Order; // "[製品コード]" when empty
};

// Per template, a row per production-element line, the element subtotal, the heading
// "完成用部品", a row per part line, the parts subtotal, the consumption tax and the grand total.
void BuildDocument(const TemplateChoice &Choice, Recordset &rs);

// A row per template with its code, its name and its three class prices, each raised by the tax
// of the adult price.
void BuildList(const TemplateChoice &Choice, Recordset &rs);

} // namespace TemplateDocumentRows
