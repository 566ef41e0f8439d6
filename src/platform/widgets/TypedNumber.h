// What a typed amount or quantity reads as: one reader for the number boxes and the grids'
// number cells, so that a box and a cell never read one text differently.
#pragma once

#include <QString>

// Full-width digits, signs, commas and points (an input method's) count as their half-width ones,
// and so does the minus sign U+2212; blanks around the number are ignored. A comma is taken only
// where it groups the whole part by three ("10,000", "１０，０００" and " 10000 " all read 10000;
// "1,23" and "12,34" are no number), and a point without decimals after it is none ("5." reads 5).
// A text of blanks alone is empty (empty true, value 0). False, with nothing set, when the text
// is no number.
bool ReadTypedNumber(const QString &text, bool &empty, double &value);
// The same, giving the plain text of the value ("10000", "-12.5"), an empty text for an empty one.
bool ReadTypedNumber(const QString &text, QString &number);
