// Font fits of the printed layouts, as tables: a box that shows a long name gets a smaller font
// size (and, where a table says so, another alignment or the condensing second setting) the
// longer the text of its report field is. Texts are measured as the workshop's documents count
// them: bytes in Shift JIS (CP932), a full-width character 2 and a half-width one 1.
#pragma once

#include "platform/report/PageModel.h"

#include <QString>
#include <climits>
#include <optional>
#include <vector>

class Report;

namespace ReportFontFit {

// The measure a fit compares: the byte length, the byte length halved and rounded down (29
// bytes give 14, 30 give 15), or the number of characters (full- and half-width alike).
enum class Measure { Bytes, HalfBytes, Chars };

// One row of a fit table: a text whose measure is at most Max prints at Size; Align and Code,
// when given, set the box's alignment and second setting (AlignmentCode) too, and stay as an
// earlier row left them when not.
struct Row {
    double Size;
    int Max;
    std::optional<HAlign> Align = std::nullopt;
    std::optional<int> Code = std::nullopt;
};
// The last row of a table takes every longer text.
constexpr int kLonger = INT_MAX;

// The fit of one box: the report field whose text it measures (none: the box's own caption, for
// a label set at run time), the box, the rows from the shortest texts on and the measure.
// SkipEmpty: an empty text leaves the box as it is.
struct Fit {
    QString Field;
    QString Box;
    std::vector<Row> Rows;
    Measure By = Measure::Bytes;
    bool SkipEmpty = false;
};

int MeasureOf(Measure by, const QString &text);
// The row for a text: the first whose Max the text's measure does not exceed.
const Row &RowFor(const std::vector<Row> &rows, Measure by, const QString &text);
// Measures the fit's field (or the box's caption) as it stands in the report and sets its box.
void Apply(Report &report, const Fit &fit);

} // namespace ReportFontFit
