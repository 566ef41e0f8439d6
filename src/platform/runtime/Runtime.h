// The run-time semantics of numbers, texts and dates that the program's routines rely on:
// conversions, rounding, formatting and width conversion as the Windows runtime gave them.
// Values travel as text; these functions convert at the edges.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <type_traits>

// ---- numbers from text ----
// Leading number of a text: blanks skipped, digits with one "." and an exponent, "&H"/"&O"
// prefixes; stops at the first other character (a comma ends it). "" gives 0.
double Val(const QString &s);
// A text that converts to a number: digits with optional sign, thousands commas, one ".",
// exponent, surrounding blanks, currency sign "\" or "¥". Empty text is not numeric.
bool IsNumeric(const QString &s);
// IsNumeric with the value: true and *out set when s is numeric.
bool TryParseNumber(const QString &s, double *out);
// Conversions raising ERR_TYPE_MISMATCH for a non-numeric text and ERR_OVERFLOW out of range.
// Rounding to an integer takes a half to the even neighbour (2.5 -> 2, 3.5 -> 4).
double CDbl(const QString &s);
int32_t CLng(const QString &s);
int32_t CLng(double v);
int16_t CInt(const QString &s);
int16_t CInt(double v);
// Currency: four decimals, half to even at the fifth, range +-922337203685477.5807.
double CCur(const QString &s);
double CCur(double v);
// Integer part toward minus infinity (Int) and toward zero (Fix).
double Int(double v);
double Fix(double v);
// a Mod b and a \ b: both operands rounded half to even to 32-bit first; b = 0 raises 11
// ("0 で除算しました。").
// Mod takes the dividend's sign; \ truncates toward zero.
int32_t Mod(double a, double b);
int32_t IntDiv(double a, double b);
// Floor division of integers (toward minus infinity).
int64_t FloorDiv(int64_t a, int64_t b);
// Round half to the even neighbour at the given number of decimals (VB Round).
double RoundHalfEven(double v, int decimals = 0);
// Round half away from zero at the given number of decimals (what Format does).
double RoundHalfAway(double v, int decimals = 0);

// ---- text from values ----
// Number as CStr writes it: up to 15 significant digits, no trailing zeros, no exponent for
// ordinary magnitudes ("12500", "0.5", "-3.25", "1E+16").
QString CStr(double v);
QString CStr(int64_t v);
QString CStr(int32_t v);
// Other integer types (qint64, unsigned, ...) as their digits; a truth value as "True"/"False".
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int32_t> &&
         !std::is_same_v<T, int64_t>) QString CStr(T v)
{
    return QString::number(v);
}
QString CStr(bool v);
// Date as the program stores it: "yyyy/mm/dd", or "yyyy/mm/dd hh:nn:ss" when it has a time.
QString CStr(const QDateTime &v);
QString CStr(const QDate &v);

// ---- dates ----
// A text that converts to a date: "yyyy/m/d", "yyyy-m-d", "yyyy年m月d日", each optionally
// followed by " h:n[:s]"; "yyyymmdd" is not a date (use NormalizeDateStr for that).
bool IsDate(const QString &s);
// Converts or raises ERR_TYPE_MISMATCH.
QDateTime CDate(const QString &s);
// Date arithmetic. interval: "yyyy" years, "q" quarters, "m" months, "d"/"y"/"w" days,
// "ww" weeks, "h", "n", "s". Adding years or months clamps the day to the month's end
// (2024/02/29 + 3 years = 2027/02/28).
QDateTime DateAdd(const QString &interval, double number, const QDateTime &date);
QDate DateAdd(const QString &interval, double number, const QDate &date);
// Count of interval boundaries crossed from d1 to d2 (VB DateDiff).
int64_t DateDiff(const QString &interval, const QDateTime &d1, const QDateTime &d2);
int64_t DateDiff(const QString &interval, const QDate &d1, const QDate &d2);
// DateSerial with VB's rolling of month and day overflow (month 13 = January next year).
QDate DateSerial(int year, int month, int day);

// ---- Format ----
// The patterns the program uses: "#,##0", "#,###", "#,##0.00", "\\#,##0" (yen sign), "0", "000",
// "####0", "#", "0.0", date patterns "yyyy/mm/dd", "yyyy/mm/dd hh:nn:ss", "yyyymmdd",
// "yyyymmddhhnnss", "yyyy年m月d日", "hh:nn:ss", "mm", "dd", "m", "d", "yyyy", and named forms.
// A value that is numeric text is formatted as a number; a value that is a date text is
// formatted as a date by a date pattern; any other text passes unchanged; "" prints "".
// Numbers round half away from zero to the pattern's decimals, on the value's 15-digit decimal
// form (2.675 with "0.00" prints "2.68"); a negative value that rounds to zero prints without a
// minus sign.
// Number patterns: "0" and "#" digits, "." the decimal point, "," between digits groups
// thousands, "%" multiplies by 100, "\x" and "..." are literal, other characters print as they
// are ("000-0000" of 1234567 is "123-4567"); up to three sections "positive;negative;zero".
// An escaped backslash prints the yen sign "¥"; so does a single backslash right before the
// first digit ("\#,##0" written with one backslash), which is the same amount pattern.
// Date patterns: yyyy yy m mm d dd (and "dddddd" for "yyyy年m月d日"), h hh, n nn, s ss ("m" after
// an hour is the minute), aaa (weekday 月), the era g gg ggg (R 令 令和) and e ee (era year),
// "..." literal; letters case-insensitive. Named: "Standard", "Fixed", "Percent", "Currency",
// "General Number", "Short Date", "Long Date", "Short Time", "Long Time".
// A number with a date pattern counts as a date serial (day 0 = 1899/12/30).
QString Format(const QString &value, const QString &pattern);
QString Format(double value, const QString &pattern);
QString Format(const QDateTime &value, const QString &pattern);
QString Format(const QDate &value, const QString &pattern);

// ---- text ----
// Trim the half-width space only (the full-width space "　" is an ordinary character).
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);
// Whether a text counts as empty where a text is required: none at all, or made only of characters
// that show nothing: blanks of any width (half-width, full-width "　", the no-break space U+00A0
// and the spaces U+2000 to U+200A that text copied from web pages and PDF files brings), control
// characters and the invisible format characters (the zero-width space U+200B, the joiners U+200C
// and U+200D, the word joiner U+2060, the byte-order mark U+FEFF, a variation selector alone) and
// the characters drawn as nothing or as a blank alone (the Hangul fillers, the Braille blank U+2800).
// Every check that requires a name, a code or another text asks this, and the SQL builder stores
// such a text as NULL, so that a blank typed or pasted by mistake is never stored for one.
bool IsEmptyText(const QString &s);
// The characters of a text as a clerk counts them, and as a length limit counts them: a character
// outside the basic plane (𠮷) is one, though it takes two UTF-16 units.
int CharCount(const QString &s);
// The first n characters of a text, as CharCount counts them (never half of a surrogate pair).
QString LeftChars(const QString &s, int n);
// Whether the text holds half of a surrogate pair without its other half: no character at all,
// which the store would keep as "?".
bool HasLoneSurrogate(const QString &s);
// A stored text's bytes as they were read, whatever they are. Valid UTF-8 reads as its characters;
// a byte that is no part of a valid sequence (a stray FF, the halves ED B0 80 an older program
// wrote for a surrogate) reads as the lone low surrogate U+DC00 plus the byte (U+DC80..U+DCFF), and
// ToStoredUtf8 writes such a character back as that very byte. A text read and not changed is
// thus written back byte for byte; no typed character is ever such a half (the entries refuse
// halves put in), so the mapping is the store's own.
QString FromStoredUtf8(const char *bytes, qsizetype n);
QByteArray ToStoredUtf8(QStringView s);
// Whether a character is a byte the store read that is not UTF-8 (see FromStoredUtf8).
inline bool IsStoredByte(QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; }
// The length of the valid UTF-8 sequence at p (at most n bytes on, n at least 1), 0 where there is
// none: no overlong form, no surrogate, nothing beyond U+10FFFF. FromStoredUtf8 and the store's
// LIKE read a stored text's characters by it, so both take the same bytes for characters.
int ValidUtf8At(const unsigned char *p, qsizetype n);
// Whether the text holds half of a surrogate pair that is not a byte the store read: what the
// store cannot give back as it was (it would keep it as "?").
bool HasUnstorableSurrogate(const QString &s);
// StrConv vbWide / vbNarrow: ASCII, half-width katakana (with voiced marks combined) and the
// space to and from their full-width forms.
QString StrConvWide(const QString &s);
QString StrConvNarrow(const QString &s);
// StrConv vbKatakana / vbHiragana on full-width kana.
QString StrConvKatakana(const QString &s);
QString StrConvHiragana(const QString &s);
// Length in bytes as counted in Shift JIS (CP932): one for ASCII and half-width katakana,
// two for the rest.
int LenB(const QString &s);
// The leading characters of s that fit into the given number of CP932 bytes, never splitting
// a character.
QString LeftB(const QString &s, int bytes);
// CP932 conversion as iconv gives it (each character of the basic plane looked up in a table made
// once from the converter); characters CP932 cannot hold become "?".
QByteArray ToCp932(const QString &s);
QString FromCp932(const QByteArray &b);
// The same, telling whether every character converted (lossless) or every byte decoded (valid).
QByteArray ToCp932(const QString &s, bool *lossless);
QString FromCp932(const QByteArray &b, bool *valid);
// The same, counting the characters written as "?" (one for each, whatever its length).
QByteArray ToCp932Counted(const QString &s, qsizetype &replaced);
// The same appended to out (a long file's text converted piece by piece into one buffer);
// answers the characters written as "?".
qsizetype AppendCp932(QByteArray &out, QStringView s);
// The same written from dst on, which must have room for two bytes a character (a double quote
// written twice when doubleQuotes is set, as a quoted field of a file holds it); answers where
// the bytes end and adds the characters written as "?" to replaced.
char *WriteCp932(char *dst, QStringView s, qsizetype &replaced, bool doubleQuotes = false);
// Makes the table the conversions to CP932 read (once, a few milliseconds) now instead of at the
// first text converted: called at start-up, so that the first file a list writes does not.
void PrepareCp932();
