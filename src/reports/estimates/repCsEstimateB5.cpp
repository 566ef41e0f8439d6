#include "reports/estimates/repCsEstimateB5.h"

#include "reports/estimates/CsEstimateTables.h"

CsDocumentFrame::Options repCsEstimateB5::B5Options(const QString &layoutName, const FieldRule &estNo)
{
    using namespace CsEstimateTables;
    using C = EstimateColumn;
    Options o;
    o.LayoutName = layoutName;
    o.Fields.push_back(estNo);
    // PrtDate to Price without the patient's number, telephone, sex, birth date, kind and insured
    // person; TaxRate last.
    AddColumnFields(o.Fields, C::PrtDate, C::Price, PatientColumns(false));
    MoveFieldAfter(o.Fields, C::TaxRate, C::Price);
    o.Fields.push_back(ChargeField());
    o.BlankFields = LineFields();

    o.Fits.push_back(ClaimFit(14, 15, 10.5));
    AddB5Fits(o);
    return o;
}

repCsEstimateB5::repCsEstimateB5()
    : CsDocumentFrame(B5Options(QStringLiteral("repCsEstimateB5"),
                                {QStringLiteral("EstNo"), QString(), Fill::Prefixed, QStringLiteral("見")}))
{}
