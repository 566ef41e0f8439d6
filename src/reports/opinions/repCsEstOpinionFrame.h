// What the opinion and fitting-certificate layouts (意見書) share: one page, one Detail section
// printed once for the one row of clsReportManager::GetCsEstOpinionData. A layout names its
// report fields (each copied from the record set's column of the same name; a layout that
// fills one otherwise overrides CopyRow), and its font-fit tables for the boxes that take long
// names; the layout file holds everything else. The page set-up comes from the section of the
// layout's name, or of its sibling (RepSettingSection).
#pragma once

#include "reports/ReportFontFit.h"
#include "reports/ReportLayoutBase.h"

#include <vector>

class repCsEstOpinionFrame : public ReportLayoutBase {
public:
    // The font fits of the boxes (ReportFontFit), measured in bytes.
    using FitRow = ReportFontFit::Row;
    using FontFit = ReportFontFit::Fit;
    static constexpr int kLonger = ReportFontFit::kLonger;

    // The 17 report fields of the type-1 forms, in their order.
    static std::vector<QString> Type1Fields();
    // The type-1 font fits of the device name (txtEstNm) and the disease (txtDiseaseNm), for
    // A4 or B5 paper.
    static std::vector<FontFit> Type1Fits(bool b5);
    // The type-1 font fit of the device name alone (centred, left at 8 pt), which the forms
    // that print the age keep.
    static FontFit DeviceFit(bool b5);

protected:
    // layoutName: the layout file resources/reports/<layoutName>.layout and the name whose
    // settings-file section holds the page set-up. fields: the report fields, copied from the
    // columns of the same names (SetCopiedFields); fits: the font fits of the Detail section.
    repCsEstOpinionFrame(const QString &layoutName, std::vector<QString> fields, std::vector<FontFit> fits);

    // The Detail section takes its font fits.
    void SectionBeforePrint(ReportSection &section) override;

private:
    std::vector<FontFit> m_fits;
};
