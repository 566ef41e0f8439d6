#include "reports/claims/repCsEstPayA4.h"

#include "reports/estimates/CsEstimateTables.h"

namespace {

// The fields after GrpKey, Copy and the receipt number, in the order of the report's fields.
struct ReceiptField {
    const char16_t *Field;
    CsDocumentFrame::Fill How = CsDocumentFrame::Fill::Copy;
};
using F = CsDocumentFrame::Fill;
const ReceiptField kFields[] = {
    {u"PrtDate"},
    {u"PrtPrice"},
    {u"EstName"},
    {u"CustNm"},
    {u"Total", F::Yen},
    {u"TaxRate"},
    {u"Tax", F::Yen},
    {u"EstSum", F::Yen},
    {u"Elmt"},
    {u"Item"},
    {u"PickKbn"},
    {u"Name"},
    {u"PickStyle"},
    {u"Materials"},
    {u"PartsForm"},
    {u"MakerNm"},
    {u"PartsCd"},
    {u"SumTitle"},
    {u"SumCal"},
    {u"Suryo", F::NonZero},
    {u"Unit", F::NonZero},
    {u"Price", F::NonZero},
};

} // namespace

CsDocumentFrame::Options repCsEstPayA4::ReceiptOptions(const QString &layoutName)
{
    Options o;
    o.LayoutName = layoutName;
    o.Fields.push_back({.Field = QStringLiteral("EstNo"),
                        .How = Fill::Prefixed,
                        .Prefix = QStringLiteral("領"),
                        .Suffix = QStringLiteral("EstNoExt")});
    for (const ReceiptField &f : kFields)
        o.Fields.push_back({QString::fromUtf16(f.Field), QString(), f.How});
    o.Fields.push_back({QStringLiteral("ChargeNm"), QStringLiteral("Charge1Nm")});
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
