#include "reports/estimates/repCsEstimateB5.h"

#include "reports/estimates/CsEstimateTables.h"

namespace {

using Fill = CsDocumentFrame::Fill;

// The report fields after EstNo, in the order of data initialisation and of a record row.
const struct {
    const char16_t *Field;
    Fill How;
} kFields[] = {
    {u"PrtDate", Fill::Copy},  {u"PrtPrice", Fill::Copy},  {u"ClaimNm", Fill::Copy},   {u"EstName", Fill::Copy},
    {u"CustNm", Fill::Copy},   {u"Zip", Fill::Copy},       {u"Pref", Fill::Copy},      {u"City", Fill::Copy},
    {u"Addr1", Fill::Copy},    {u"Addr2", Fill::Copy},     {u"Total", Fill::Yen},      {u"Tax", Fill::Yen},
    {u"EstSum", Fill::Yen},    {u"Elmt", Fill::Copy},      {u"Item", Fill::Copy},      {u"PickKbn", Fill::Copy},
    {u"Name", Fill::Copy},     {u"PickStyle", Fill::Copy}, {u"Materials", Fill::Copy}, {u"PartsForm", Fill::Copy},
    {u"MakerNm", Fill::Copy},  {u"PartsCd", Fill::Copy},   {u"SumTitle", Fill::Copy},  {u"SumCal", Fill::Copy},
    {u"Suryo", Fill::NonZero}, {u"Unit", Fill::NonZero},   {u"Price", Fill::NonZero},  {u"TaxRate", Fill::Copy},
};

} // namespace

CsDocumentFrame::Options repCsEstimateB5::B5Options(const QString &layoutName, const FieldRule &estNo)
{
    using namespace CsEstimateTables;
    Options o;
    o.LayoutName = layoutName;
    o.Fields.push_back(estNo);
    for (const auto &f : kFields)
        o.Fields.push_back({QString::fromUtf16(f.Field), QString(), f.How});
    o.Fields.push_back({QStringLiteral("ChargeNm"), QStringLiteral("Charge1Nm")});
    o.BlankFields = LineFields();

    o.Fits.push_back(ClaimFit(14, 15, 10.5));
    AddB5Fits(o);
    return o;
}

repCsEstimateB5::repCsEstimateB5()
    : CsDocumentFrame(B5Options(QStringLiteral("repCsEstimateB5"),
                                {QStringLiteral("EstNo"), QString(), Fill::Prefixed, QStringLiteral("見")}))
{}
