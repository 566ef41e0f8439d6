#include "reports/estimates/repCsEstimateA4.h"

#include "reports/estimates/CsEstimateTables.h"

namespace {

// The fields copied from the columns of their names, in the order of the report's fields.
const char16_t *const kCopied[] = {u"PrtDate",   u"PrtPrice",  u"ClaimNm",    u"EstName", u"CustNm",  u"CustNo",
                                   u"Zip",       u"Pref",      u"City",       u"Addr1",   u"Addr2",   u"Tel",
                                   u"Sex",       u"Birthday",  u"FamilyType", u"Insured", u"Total",   u"TaxRate",
                                   u"Tax",       u"EstSum",    u"Elmt",       u"Item",    u"PickKbn", u"Name",
                                   u"PickStyle", u"Materials", u"PartsForm",  u"MakerNm", u"PartsCd", u"SumTitle",
                                   u"SumCal",    u"Suryo",     u"Unit",       u"Price"};

} // namespace

CsDocumentFrame::Options repCsEstimateA4::EstimateOptions(const QString &layoutName, bool fitClaim)
{
    using namespace CsEstimateTables;
    Options o;
    o.LayoutName = layoutName;
    o.Fields.push_back({QStringLiteral("EstNo"), QString(), Fill::Prefixed, QStringLiteral("見")});
    for (const char16_t *name : kCopied)
        o.Fields.push_back({QString::fromUtf16(name)});
    o.Fields.push_back({QStringLiteral("ChargeNm"), QStringLiteral("Charge1Nm")});
    o.BlankFields = LineFields();
    AddA4Fits(o, fitClaim);
    return o;
}

repCsEstimateA4::repCsEstimateA4() : CsDocumentFrame(EstimateOptions(QStringLiteral("repCsEstimateA4"), true)) {}

repCsEstimate2A4::repCsEstimate2A4()
    : CsDocumentFrame(repCsEstimateA4::EstimateOptions(QStringLiteral("repCsEstimate2A4"), false))
{}
