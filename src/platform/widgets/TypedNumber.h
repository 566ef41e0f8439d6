// What a typed amount or quantity reads as: one reader for the number boxes and the grids'
// number cells, so that a box and a cell never read one text differently.
#pragma once

#include <QString>

// The text every reader of a typed number starts from: full-width digits, signs, commas and points
// (an input method's) and the minus sign U+2212 as their half-width ones, the blanks around it
// gone (a blank inside stays, and makes the text no number).
QString NarrowTypedNumber(const QString &text);

// A character typed in its full-width form, as a keyboard in a Japanese input mode or a remote
// desktop sends digits, signs and the slash, as its half-width one ("５" is "5", "／" "/", "－" and
// the minus sign "−" "-", "　" " "); any other character as it is. The digits a box or a cell takes
// are taken in either width, typed, pasted or committed alike.
QChar NarrowTypedChar(QChar c);
QString NarrowTypedChars(const QString &text);

// The text read as NarrowTypedNumber gives it. A comma is taken only
// where it groups the whole part by three ("10,000", "１０，０００" and " 10000 " all read 10000;
// "1,23" and "12,34" are no number), and a point without decimals after it is none ("5." reads 5).
// A text of blanks alone is empty (empty true, value 0). False, with nothing set, when the text
// is no number.
bool ReadTypedNumber(const QString &text, bool &empty, double &value);
// The same, giving the plain text of the value ("10000", "-12.5"), an empty text for an empty one.
bool ReadTypedNumber(const QString &text, QString &number);
