/*
 * Sizes a box's font to its text: the text is measured, the first table row that can hold it is
 * picked, and that row's settings go to the box.
 */
#include "reports/ReportFontFit.h"

#include "platform/report/Report.h"
#include "platform/runtime/Runtime.h"

namespace ReportFontFit {

int MeasureOf(Measure by, const QString &text)
{
    // Counts code points, so a surrogate pair is one character, not two.
    if (by == Measure::Chars)
        return static_cast<int>(text.toUcs4().size());
    const int bytes = LenB(text);
    return by == Measure::HalfBytes ? bytes / 2 : bytes;
}

const Row &RowFor(const std::vector<Row> &rows, Measure by, const QString &text)
{
    const int n = MeasureOf(by, text);
    for (const Row &row : rows)
        if (n <= row.Max)
            return row;
    // Reached when the text exceeds every Max; rows must not be empty.
    return rows.back();
}

void Apply(Report &report, const Fit &fit)
{
    ReportControl &box = report.Controls(fit.Box);
    const QString text = fit.Field.isEmpty() ? box.Caption : report.Fields(fit.Field).Value();
    if (fit.SkipEmpty && text.isEmpty())
        return;
    const Row &row = RowFor(fit.Rows, fit.By, text);
    box.FontSize = row.Size;
    if (row.Align)
        box.Alignment = *row.Align;
    if (row.Code)
        box.AlignmentCode = *row.Code;
}

} // namespace ReportFontFit
