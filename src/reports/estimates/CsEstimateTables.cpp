#include "reports/estimates/CsEstimateTables.h"

namespace CsEstimateTables {

using ReportFontFit::kLonger;
using ReportFontFit::Measure;

std::vector<QString> LineFields()
{
    static const char16_t *const kLine[] = {u"Item",      u"Elmt",      u"PickKbn", u"Name",    u"PickStyle",
                                            u"Materials", u"PartsForm", u"MakerNm", u"PartsCd", u"SumTitle",
                                            u"SumCal",    u"Suryo",     u"Unit",    u"Price"};
    std::vector<QString> names;
    for (const char16_t *name : kLine)
        names.push_back(QString::fromUtf16(name));
    return names;
}

ReportFontFit::Fit ClaimFit(double normal, int maxHalfBytes, double small)
{
    return {QStringLiteral("ClaimNm"),
            QStringLiteral("txtClaim"),
            {{normal, maxHalfBytes}, {small, kLonger}},
            Measure::HalfBytes};
}

ReportFontFit::Fit PartsFormFit(int maxHalfBytes, double small)
{
    return {QStringLiteral("PartsForm"),
            QStringLiteral("txtPartsForm"),
            {{8, maxHalfBytes, std::nullopt, 2}, {small, kLonger, std::nullopt, 1}},
            Measure::HalfBytes};
}

ReportFontFit::Fit MakerFit()
{
    return {QStringLiteral("MakerNm"), QStringLiteral("txtMakerNm"), {{8, 18}, {6, kLonger, std::nullopt, 1}}};
}

ReportFontFit::Fit ChargeFit()
{
    return {QStringLiteral("ChargeNm"), QStringLiteral("txtCharge"), {{10, 9}, {8, kLonger}}, Measure::HalfBytes, true};
}

void AddA4Fits(CsDocumentFrame::Options &options, bool fitClaim)
{
    if (fitClaim)
        options.Fits.push_back(ClaimFit(18, 14, 13));
    // The long part form and maker name condense as well (second setting 1).
    options.Fits.push_back(PartsFormFit(14, 7));
    options.Fits.push_back(MakerFit());
    options.Fits.push_back(ChargeFit());
    options.Labels.push_back({QStringLiteral("lblCharge"), QStringLiteral("ChargeNm")});
}

void AddB5Fits(CsDocumentFrame::Options &options)
{
    options.Fits.push_back(PartsFormFit(13, 6));
    options.Fits.push_back(MakerFit());
    options.Labels.push_back({QStringLiteral("lblCharge"), QStringLiteral("ChargeNm"), true});
}

} // namespace CsEstimateTables
