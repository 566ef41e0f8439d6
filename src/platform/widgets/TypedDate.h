// What a typed date reads as: one reader for the date boxes and the grids' date cells, so that a
// box and a cell never read one text differently.
#pragma once

#include <QDateTime>
#include <QString>

// The text every reader of a typed date starts from: each character as NarrowTypedChar gives it
// (full-width digits, slashes, colons and the full-width blank 「　」 as the half-width ones), any
// other blank (the no-break space, the spaces of U+2000 to U+200A) as a half-width blank, and the
// characters that show nothing and take no room (the zero-width space U+200B, the joiners, the
// word joiner, the byte-order mark, control characters) gone, as a text of such characters alone
// counts as empty everywhere (IsEmptyText).
QString NarrowTypedDate(const QString &text);

// The date a typed text reads as (NarrowTypedDate first): eight digits "yyyymmdd", "yyyy/m/d" or
// "yyyy年m月d日" of a real day in a year from 1000 on; with withTime, those followed by a blank
// and the time "h:n" or "h:n:s" (midnight where none is typed). Blanks around the text count for
// nothing: a text of blanks alone, or of nothing that shows, is empty (true, value null). False,
// value untouched, when the text is no date (a blank inside the date, a time where none is taken,
// an impossible day).
bool ReadTypedDate(const QString &text, bool withTime, QDateTime &value);
