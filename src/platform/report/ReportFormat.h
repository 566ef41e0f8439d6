// Output formats of report fields: the number and date patterns of the layouts, with literal
// text around the number ("\\#,##0" prints a yen sign before the amount), a section for negative
// numbers ("\\#,##0;-\\#,##0") and the era date patterns ("ge.mm.dd").
#pragma once

#include <QString>

namespace ReportFormat {

// The text a field prints for a value under a pattern:
// - a null or empty value prints nothing; an empty pattern prints the value as it is;
// - a numeric text under a number pattern is formatted (through the runtime's Format), with the
//   pattern's literal prefix and suffix around it; an escaped backslash prints as "¥";
// - a date text under a date pattern is formatted as a date by the runtime's Format, where
//   "g"/"gg"/"ggg" and "e"/"ee" give the era (H, 平, 平成) and the year of the era;
// - any other text passes through unchanged.
QString Apply(const QString &value, bool isNull, const QString &pattern);

} // namespace ReportFormat
