// What the opinion and fitting-certificate layouts (意見書) share: one page, one Detail section
// printed once for the one row of clsReportManager::GetCsEstOpinionData. A layout names its
// report fields (each copied from the record set's column of the same name; a layout that
// fills one otherwise overrides CopyRow), and its font-fit tables for the boxes that take long
// names; the layout file holds everything else. The page set-up comes from the section of the
// layout's name, or of its sibling (RepSettingSection).
#pragma once

#include "reports/ReportLayoutBase.h"

#include <climits>
#include <optional>
#include <vector>

class repCsEstOpinionFrame : public ReportLayoutBase {
public:
    // One row of a font-fit table: a text of at most MaxBytes bytes in Shift JIS (full-width 2,
    // half-width 1) prints at Size, aligned as Align says (none: the box keeps its alignment).
    struct FitRow {
        double Size;
        int MaxBytes;
        std::optional<HAlign> Align;
    };
    // The last row of a table takes every longer text.
    static constexpr int kLonger = INT_MAX;

    // The font fit of one box: the report field whose text it measures, the box, the rows
    // from the largest size down.
    struct FontFit {
        QString Field;
        QString Box;
        std::vector<FitRow> Rows;
    };

    // The row for a text: the first whose limit the text's byte length does not exceed.
    static const FitRow &FitFor(const std::vector<FitRow> &rows, const QString &text);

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
