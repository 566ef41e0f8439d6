// The one table that maps the faces named in layouts to the fonts installed on this system.
#pragma once

#include <QString>

namespace ReportFonts {

// The installed family that prints the face: "ＭＳ ゴシック" -> "IPAGothic", "ＭＳ Ｐ明朝" ->
// "IPAPMincho", and so on; the vertical "@" faces map like their horizontal twins. A face that
// is not in the table is returned unchanged (without a leading "@").
QString Family(const QString &face);

// True for the vertical-writing faces (a leading "@").
bool IsVertical(const QString &face);

} // namespace ReportFonts
