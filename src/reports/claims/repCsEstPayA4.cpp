#include "reports/claims/repCsEstPayA4.h"

#include "reports/estimates/CsEstimateTables.h"

CsDocumentFrame::Options repCsEstPayA4::ReceiptOptions(const QString &layoutName)
{
    using C = EstimateColumn;
    Options o;
    o.LayoutName = layoutName;
    o.Fields.push_back({.Field = EstimateColumnName(C::EstNo),
                        .How = Fill::Prefixed,
                        .Prefix = QStringLiteral("領"),
                        .Suffix = EstimateColumnName(C::EstNoExt)});
    // PrtDate to Price without the addressee and the patient's number, address and the rest.
    std::vector<EstimateColumn> without = CsEstimateTables::PatientColumns();
    without.push_back(C::ClaimNm);
    CsEstimateTables::AddColumnFields(o.Fields, C::PrtDate, C::Price, without);
    o.Fields.push_back(CsEstimateTables::ChargeField());
    // The line fields of a blank row, the fits of the part form, maker name and person in
    // charge, and lblCharge shown with a person in charge are the A4 estimate's.
    o.BlankFields = CsEstimateTables::LineFields();
    CsEstimateTables::AddA4Fits(o, false);

    o.ByCopy = true;
    o.CopyInGroupKey = true;
    o.Titles = {QStringLiteral("領　収　書"), QStringLiteral("領収書(控)")};
    return o;
}

repCsEstPayA4::repCsEstPayA4() : repCsEstPayA4(ReceiptOptions(QStringLiteral("repCsEstPayA4"))) {}

repCsEstPayA4::repCsEstPayA4(Options options) : CsDocumentFrame(std::move(options)) {}

repCsEstPay2A4::repCsEstPay2A4() : repCsEstPayA4(ReceiptOptions(QStringLiteral("repCsEstPay2A4"))) {}
