#include "reports/estimates/repCsEstimateA4.h"

namespace {

using ReportFontFit::kLonger;
using ReportFontFit::Measure;

// The fields copied from the columns of their names, in the order of the report's fields.
const char16_t *const kCopied[] = {
    u"PrtDate", u"PrtPrice", u"ClaimNm",   u"EstName",  u"CustNm",    u"CustNo",    u"Zip",       u"Pref",
    u"City",    u"Addr1",    u"Addr2",     u"Tel",      u"Sex",       u"Birthday",  u"FamilyType", u"Insured",
    u"Total",   u"TaxRate",  u"Tax",       u"EstSum",   u"Elmt",      u"Item",      u"PickKbn",   u"Name",
    u"PickStyle", u"Materials", u"PartsForm", u"MakerNm", u"PartsCd", u"SumTitle", u"SumCal",    u"Suryo",
    u"Unit",    u"Price"};

const char16_t *const kBlank[] = {u"Item",    u"Elmt",    u"PickKbn",  u"Name",   u"PickStyle", u"Materials", u"PartsForm",
                                  u"MakerNm", u"PartsCd", u"SumTitle", u"SumCal", u"Suryo",     u"Unit",      u"Price"};

} // namespace

CsDocumentFrame::Options repCsEstimateA4::EstimateOptions(const QString &layoutName, bool fitClaim)
{
    Options o;
    o.LayoutName = layoutName;
    o.Fields.push_back({QStringLiteral("EstNo"), QString(), Fill::Prefixed, QStringLiteral("見")});
    for (const char16_t *name : kCopied)
        o.Fields.push_back({QString::fromUtf16(name)});
    o.Fields.push_back({QStringLiteral("ChargeNm"), QStringLiteral("Charge1Nm")});
    for (const char16_t *name : kBlank)
        o.BlankFields.push_back(QString::fromUtf16(name));

    if (fitClaim)
        o.Fits.push_back({QStringLiteral("ClaimNm"), QStringLiteral("txtClaim"), {{18, 14}, {13, kLonger}},
                          Measure::HalfBytes});
    // The long part form and maker name condense as well (second setting 1). A maker name of 19
    // bytes, between the two sizes, takes the small one; 18 bytes or fewer keep the setting an
    // earlier long name left.
    o.Fits.push_back({QStringLiteral("PartsForm"), QStringLiteral("txtPartsForm"),
                      {{8, 14, std::nullopt, 2}, {7, kLonger, std::nullopt, 1}}, Measure::HalfBytes});
    o.Fits.push_back({QStringLiteral("MakerNm"), QStringLiteral("txtMakerNm"), {{8, 18}, {6, kLonger, std::nullopt, 1}}});
    o.Fits.push_back({QStringLiteral("ChargeNm"), QStringLiteral("txtCharge"), {{10, 9}, {8, kLonger}},
                      Measure::HalfBytes, true});
    o.Labels.push_back({QStringLiteral("lblCharge"), QStringLiteral("ChargeNm")});
    return o;
}

repCsEstimateA4::repCsEstimateA4() : CsDocumentFrame(EstimateOptions(QStringLiteral("repCsEstimateA4"), true)) {}

repCsEstimate2A4::repCsEstimate2A4()
    : CsDocumentFrame(repCsEstimateA4::EstimateOptions(QStringLiteral("repCsEstimate2A4"), false))
{
}
