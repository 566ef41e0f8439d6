/*
 * Builds the option table for three B5 documents and the estimate report that uses one of them.
 * The switch settles what differs, the layout name and the treatment of the estimate number; the
 * fields, blank-row names, fits and label after it are common to all three.
 */
#include "reports/estimates/repCsEstimateB5.h"

#include "reports/estimates/CsEstimateTables.h"

CsDocumentFrame::Options repCsEstimateB5::B5Options(Document document)
{
    using namespace CsEstimateTables;
    using C = EstimateColumn;
    const QString estNo = EstimateColumnName(C::EstNo);
    Options o;
    switch (document) {
    case Document::Estimate:
        o.LayoutName = QStringLiteral("repCsEstimateB5");
        o.Fields.push_back({estNo, QString(), Fill::Prefixed, QStringLiteral("見")});
        break;
    case Document::Breakdown:
        o.LayoutName = QStringLiteral("repCsEstItemB5");
        // Fill::Own carries no prefix here, because it depends on the sheet type, which is known
        // only to the report.
        o.Fields.push_back({estNo, QString(), Fill::Own});
        break;
    case Document::Claim:
        o.LayoutName = QStringLiteral("repCsEstAskB5");
        o.Fields.push_back({estNo, QString(), Fill::Prefixed, QStringLiteral("請")});
        break;
    }
    // PrtDate to Price without the patient's number, telephone, sex, birth date, kind and insured
    // person; TaxRate last.
    AddColumnFields(o.Fields, C::PrtDate, C::Price, PatientColumns(false));
    // Price ends the range just added, so TaxRate lands at the end of the list, and ChargeNm then
    // follows it.
    MoveFieldAfter(o.Fields, C::TaxRate, C::Price);
    o.Fields.push_back(ChargeField());
    o.BlankFields = LineFields();

    o.Fits.push_back(ClaimFit(14, 15, 10.5));
    AddB5Fits(o);
    return o;
}

repCsEstimateB5::repCsEstimateB5() : CsDocumentFrame(B5Options(Document::Estimate)) {}
