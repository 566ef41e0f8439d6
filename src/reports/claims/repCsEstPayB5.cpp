#include "reports/claims/repCsEstPayB5.h"

#include "reports/claims/repCsEstPayA4.h"
#include "reports/estimates/CsEstimateTables.h"

namespace {

// The A4 receipt's fields with TaxRate after Price, and the B5 fits: the element name, the part
// form and the maker name, and the person in charge of the B5 documents.
CsDocumentFrame::Options ReceiptB5Options()
{
    CsDocumentFrame::Options o = repCsEstPayA4::ReceiptOptions(QStringLiteral("repCsEstPayB5"));
    CsEstimateTables::MoveFieldAfter(o.Fields, EstimateColumn::TaxRate, EstimateColumn::Price);

    o.Fits = {{EstimateColumnName(EstimateColumn::Elmt),
               QStringLiteral("txtElmt"),
               {{8, 8}, {7, ReportFontFit::kLonger}},
               ReportFontFit::Measure::HalfBytes}};
    o.Labels.clear();
    CsEstimateTables::AddB5Fits(o);
    return o;
}

} // namespace

repCsEstPayB5::repCsEstPayB5() : CsDocumentFrame(ReceiptB5Options()) {}
