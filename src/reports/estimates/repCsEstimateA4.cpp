/*
 * Sets up two A4 estimate layouts from one option builder, which differ in layout name and in
 * whether the addressee's font is fitted. The second class does not derive from the first; it only
 * borrows the static EstimateOptions, so a change there reaches both.
 */
#include "reports/estimates/repCsEstimateA4.h"

#include "reports/estimates/CsEstimateTables.h"

CsDocumentFrame::Options repCsEstimateA4::EstimateOptions(const QString &layoutName, bool fitClaim)
{
    using namespace CsEstimateTables;
    using C = EstimateColumn;
    Options o;
    o.LayoutName = layoutName;
    o.Fields.push_back({EstimateColumnName(C::EstNo), QString(), Fill::Prefixed, QStringLiteral("見")});
    // PrtDate to Price, the amounts as stored: the layout's controls format them.
    AddColumnFields(o.Fields, C::PrtDate, C::Price, {}, Fill::Copy);
    o.Fields.push_back(ChargeField());
    o.BlankFields = LineFields();
    AddA4Fits(o, fitClaim);
    return o;
}

repCsEstimateA4::repCsEstimateA4() : CsDocumentFrame(EstimateOptions(QStringLiteral("repCsEstimateA4"), true)) {}

repCsEstimate2A4::repCsEstimate2A4()
    : CsDocumentFrame(repCsEstimateA4::EstimateOptions(QStringLiteral("repCsEstimate2A4"), false))
{}
