/*
 * Gives the program its platform's number, date and text functions on top of Qt and the C library.
 * Number texts are read either strictly as a whole (ParseNumberText, behind CDbl, IsNumeric and
 * Format) or leniently up to the first foreign character (Val). Format splits a pattern into
 * sections, decides between number and date, and rounds on a 15-digit decimal form shared with
 * RoundHalfAway. Conversions that must not fail quietly raise AppError, which does not return. The
 * last part measures and converts text, and writing CP932 relies on one table built at first use
 * and only read afterwards.
 */
#include "Runtime.h"

#include "AppError.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace {

const QChar kYen(0x00A5);

// Half-width spaces and tabs only. A full-width space is no blank to the parsers, so a text that
// starts with one is refused as a number and as a date.
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Narrower than QChar::isDigit, which also takes full-width digits. Callers subtract '0' or store
// the character as a single byte, and both need plain ASCII.
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Locale-independent conversion of an ASCII number text ("123.45E-3").
double AsciiToDouble(const QByteArray &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        return v;
    // toDouble refuses values beyond the double range; they are infinite.
    return std::strtod(text.constData(), nullptr);
}

// Reads "&H..." or "&O..." at position i (after the ampersand's letter); returns the value of the
// digits that follow, as the platform reads them: up to 32 bits as a signed 32-bit integer, more
// as a positive number.
std::optional<double> ParseRadix(const QString &s, int &i, int radix)
{
    // The parameter i is moved past the digits read, so the caller can see whether anything
    // follows them. "&HFFFF" gives -1 through the 16-bit step, "&H10000" gives 65536 through the
    // 32-bit one.
    uint64_t v = 0;
    int digits = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        int d;
        if (IsAsciiDigit(c))
            d = c.unicode() - '0';
        else if (radix == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
            d = c.toLower().unicode() - 'a' + 10;
        else
            break;
        // An 8 or 9 ends an octal number. "&O18" reads 1 and leaves i on the 8, which
        // ParseNumberText refuses as a rest and Val ignores.
        if (d >= radix)
            break;
        // The top four bits must still be free, or multiplying by 16 would wrap around. The same
        // limit serves octal, where it is stricter than needed.
        if (v > (std::numeric_limits<uint64_t>::max() >> 4))
            return std::nullopt;
        v = v * radix + d;
        ++digits;
        ++i;
    }
    if (digits == 0)
        return std::nullopt;
    // Up to four hex digits make a 16-bit integer, up to eight a 32-bit one (&HFFFF = -1).
    if (v <= 0xFFFFu)
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(v)));
    if (v <= 0xFFFFFFFFu)
        return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
    return std::nullopt;
}

// A whole text as a number: blanks around it, a sign before or after, parentheses for a negative
// value, a currency sign, thousands commas in the integer part, one decimal point, an exponent,
// or a "&H"/"&O" literal. Nothing else may follow.
std::optional<double> ParseNumberText(const QString &in)
{
    int b = 0, e = in.size();
    while (b < e && IsBlank(in.at(b)))
        ++b;
    while (e > b && IsBlank(in.at(e - 1)))
        --e;
    // An empty or blank text is no number here, so CDbl raises a type mismatch on it where Val
    // answers 0.
    if (b == e)
        return std::nullopt;
    const QString s = in.mid(b, e - b);

    // "&H1F", "&O17"
    if (s.size() >= 3 && s.at(0) == QLatin1Char('&')) {
        const QChar k = s.at(1).toUpper();
        if (k == QLatin1Char('H') || k == QLatin1Char('O')) {
            int i = 2;
            auto v = ParseRadix(s, i, k == QLatin1Char('H') ? 16 : 8);
            // The digits must reach the end of the text: "&H1G" stops at the G and is refused, not
            // read as 1.
            if (v && i == s.size())
                return v;
            return std::nullopt;
        }
    }

    int i = 0;
    const int n = s.size();
    bool negative = false;
    // These flags are shared by the marks before and after the number, so each mark is taken once
    // in all: "-5-" and "\5\" are both refused at the end.
    bool signSeen = false;
    bool paren = false;
    bool currency = false;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(s.at(i)))
            ++i;
    };
    // Takes sign, opening parenthesis and currency mark in either order, with blanks between them:
    // "-\5" and "\-5" both give -5. A sign inside a parenthesis is left standing, and the text
    // then fails for want of digits.
    auto takePrefix = [&]() -> bool {
        bool any = false;
        for (;;) {
            if (i >= n)
                return any;
            const QChar c = s.at(i);
            if (!signSeen && !paren && (c == QLatin1Char('+') || c == QLatin1Char('-'))) {
                signSeen = true;
                negative = c == QLatin1Char('-');
            } else if (!signSeen && !paren && c == QLatin1Char('(')) {
                paren = true;
                negative = true;
            } else if (!currency && (c == QLatin1Char('\\') || c == kYen || c == QChar(0xFFE5))) {
                currency = true;
            } else {
                return any;
            }
            any = true;
            ++i;
            skipBlanks();
        }
    };
    takePrefix();

    QByteArray digits;
    int intDigits = 0;
    bool lastWasComma = false;
    while (i < n) {
        const QChar c = s.at(i);
        if (IsAsciiDigit(c)) {
            digits.append(char(c.unicode()));
            ++intDigits;
            lastWasComma = false;
        } else if (c == QLatin1Char(',') && intDigits > 0) {
            // Commas between digits are dropped without checking groups of three, so "1,23" reads
            // as 123. The flag remembers a comma with no digit after it, which makes "123," and
            // "1,.5" no number.
            lastWasComma = true;
        } else {
            break;
        }
        ++i;
    }
    if (lastWasComma)
        return std::nullopt;
    int fracDigits = 0;
    if (i < n && s.at(i) == QLatin1Char('.')) {
        digits.append('.');
        ++i;
        while (i < n && IsAsciiDigit(s.at(i))) {
            digits.append(char(s.at(i).unicode()));
            ++fracDigits;
            ++i;
        }
    }
    // One side of the point may be empty, as in ".5" or "5.", but not both.
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    // D marks an exponent just as E does and is rewritten as "e" for the conversion: "1D3" is
    // 1000. An exponent letter without digits spoils the whole text here, whereas Val leaves the
    // letter out and keeps the number.
    if (i < n && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        QByteArray exp("e");
        if (j < n && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            exp.append(char(s.at(j++).unicode()));
        int expDigits = 0;
        while (j < n && IsAsciiDigit(s.at(j))) {
            exp.append(char(s.at(j++).unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
        digits.append(exp);
        i = j;
    }
    skipBlanks();
    // A currency sign or a sign may also follow the number; a parenthesis closes.
    while (i < n) {
        const QChar c = s.at(i);
        if (paren && c == QLatin1Char(')')) {
            // Closing the parenthesis also counts as the sign, so "(5)" is -5 but "(5)-" and
            // "(5))" are refused.
            paren = false;
            signSeen = true;
        } else if (!signSeen && !paren && (c == QLatin1Char('+') || c == QLatin1Char('-'))) {
            signSeen = true;
            negative = c == QLatin1Char('-');
        } else if (!currency && (c == QLatin1Char('\\') || c == kYen || c == QChar(0xFFE5))) {
            currency = true;
        } else {
            return std::nullopt;
        }
        ++i;
        skipBlanks();
    }
    // A parenthesis opened and never closed, as in "(5".
    if (paren)
        return std::nullopt;
    // May be infinite, as for "1E400". Callers keep this apart from "no number": CDbl raises an
    // overflow instead of a type mismatch, and IsNumeric answers false.
    const double v = AsciiToDouble(digits);
    return negative ? -v : v;
}

// The empty description makes Raise take the platform's text for number 11.
[[noreturn]] void RaiseDivisionByZero() { AppError::Raise(11, QString()); }

// The decimal digits of |v| to 15 significant digits: digits without leading zeros, and the
// power of ten of the first digit.
struct Decimal {
    std::string digits; // "12345" means 1.2345 x 10^exp10
    int exp10 = 0;
    bool zero = true;
};

// Fifteen significant digits hide the error of the binary form. 1.005 is stored slightly below its
// decimal value, yet prints as 1.00500000000000e+00 and so becomes digits "1005" with exp10 0.
// Rounding can then see the 5 the user typed.
Decimal ToDecimal15(double v)
{
    Decimal d;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v))
        return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    // d.dddddddddddddde[+-]xx
    const char *p = buf;
    std::string digits;
    // Only the digits are kept, so the decimal separator printed between them plays no part.
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
        ++p;
    }
    d.exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    // At least one digit stays. Trailing zeros carry nothing, because SplitRounded fills its text
    // with zeros beforehand.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    d.digits = digits;
    d.zero = false;
    return d;
}

// Integer and fraction digits of |v| rounded half away from zero to `decimals` places, on the
// 15-digit decimal form (what the platform's formatting works on).
void SplitRounded(double v, int decimals, std::string &intPart, std::string &fracPart)
{
    // For 1.005 to 2 places: digits "1005" fill "100", the next digit is 5, so the text becomes
    // "101" and is cut into "1" and "01". The sign is lost here and callers put it back.
    const Decimal d = ToDecimal15(v);
    intPart.clear();
    fracPart.assign(decimals, '0');
    if (d.zero)
        return;
    // Place the digits: position k of digits has power exp10 - k.
    // Build a fixed-point string covering powers from max(exp10, 0) down to -decimals.
    const int high = std::max(d.exp10, 0);
    const int len = high + 1 + decimals; // digits for powers high..-decimals
    std::string fixed(len, '0');
    bool roundUp = false;
    for (size_t k = 0; k < d.digits.size(); ++k) {
        const int power = d.exp10 - static_cast<int>(k);
        if (power < -decimals) {
            // Only the digit directly after the last kept place decides. For 0.04 to 0 places the
            // first digit stands for hundredths, so nothing is rounded up.
            if (power == -decimals - 1)
                roundUp = d.digits[k] >= '5';
            break;
        }
        fixed[high - power] = d.digits[k];
    }
    if (roundUp) {
        // The carry runs left through the nines. 9.99 to 1 place gives "99" with a round up, which
        // turns to "00" and then gets a new leading 1: "100", that is "10" and "0".
        int k = len - 1;
        while (k >= 0) {
            if (fixed[k] == '9') {
                fixed[k] = '0';
                --k;
            } else {
                ++fixed[k];
                break;
            }
        }
        if (k < 0)
            fixed.insert(fixed.begin(), '1');
    }
    // Counted from the right, since a carry may have made the text one digit longer than planned.
    const size_t intLen = fixed.size() - decimals;
    intPart = fixed.substr(0, intLen);
    fracPart = fixed.substr(intLen);
    // Leading zeros go, so a value below 1 has an empty integer part. Callers rely on that to
    // recognise zero and put back the zeros they want to show.
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

double Pow10(int n) { return std::pow(10.0, n); }

// ---- date text parsing ----

bool ReadInt(const QString &s, int &i, int minDigits, int maxDigits, int &out)
{
    // Moves i forward even when it fails, so a caller must give up then and not try another form
    // from the same i. The output is written only on success, and maxDigits keeps the sum from
    // overflowing.
    int start = i;
    int v = 0;
    while (i < s.size() && IsAsciiDigit(s.at(i)) && i - start < maxDigits) {
        v = v * 10 + (s.at(i).unicode() - '0');
        ++i;
    }
    if (i - start < minDigits)
        return false;
    if (i < s.size() && IsAsciiDigit(s.at(i)))
        return false; // too many digits
    out = v;
    return true;
}

// Accepts "2024/1/5", "2024-1-5" and "2024年1月5日", each with an optional time such as "9:05" or
// "9:05:30". The year needs exactly four digits, and a time without a date is refused. There is no
// guessing of the order of day and month.
std::optional<QDateTime> ParseDateText(const QString &in)
{
    int b = 0, e = in.size();
    while (b < e && IsBlank(in.at(b)))
        ++b;
    while (e > b && IsBlank(in.at(e - 1)))
        --e;
    const QString s = in.mid(b, e - b);
    if (s.isEmpty())
        return std::nullopt;
    int i = 0;
    int y, m, d;
    if (!ReadInt(s, i, 4, 4, y) || i >= s.size())
        return std::nullopt;
    const QChar sep = s.at(i);
    const bool kanji = sep == QChar(0x5E74); // 年
    if (!kanji && sep != QLatin1Char('/') && sep != QLatin1Char('-'))
        return std::nullopt;
    ++i;
    if (!ReadInt(s, i, 1, 2, m) || i >= s.size())
        return std::nullopt;
    // The second separator must match the first: "2024/1-5" is refused, and a year ended by 年
    // needs its month ended by 月.
    if (s.at(i) != (kanji ? QChar(0x6708) : sep)) // 月
        return std::nullopt;
    ++i;
    if (!ReadInt(s, i, 1, 2, d))
        return std::nullopt;
    if (kanji) {
        if (i >= s.size() || s.at(i) != QChar(0x65E5)) // 日
            return std::nullopt;
        ++i;
    }
    const QDate date(y, m, d);
    // QDate refuses days that do not exist, such as February 30. Years below 100, written "0099",
    // are refused as well.
    if (!date.isValid() || y < 100)
        return std::nullopt;
    QTime time(0, 0, 0);
    if (i < s.size()) {
        // Trailing blanks are already cut off, so whatever is left here must be a blank followed
        // by a time.
        if (!IsBlank(s.at(i)))
            return std::nullopt;
        while (i < s.size() && IsBlank(s.at(i)))
            ++i;
        int h, n, sec = 0;
        if (!ReadInt(s, i, 1, 2, h) || i >= s.size() || s.at(i) != QLatin1Char(':'))
            return std::nullopt;
        ++i;
        if (!ReadInt(s, i, 1, 2, n))
            return std::nullopt;
        if (i < s.size() && s.at(i) == QLatin1Char(':')) {
            ++i;
            if (!ReadInt(s, i, 1, 2, sec))
                return std::nullopt;
        }
        // The time must end the text and lie within the day, so "24:00" is refused.
        if (i != s.size() || h > 23 || n > 59 || sec > 59)
            return std::nullopt;
        time = QTime(h, n, sec);
    }
    return QDateTime(date, time);
}

// Day 0 of the platform's date serials.
const QDate kSerialBase(1899, 12, 30);

QDateTime FromSerial(double v)
{
    // The whole part counts days from the base (also below it); the fraction is the time of day.
    const double days = std::trunc(v);
    // The fraction counts forward from midnight also for negative values: -1.25 is day -1,
    // 1899-12-29, at 06:00, not six hours before it.
    const double frac = std::fabs(v - days);
    const int secs = static_cast<int>(std::llround(frac * 86400.0));
    const QDate d = kSerialBase.addDays(static_cast<qint64>(days));
    // A fraction that rounds up to a full day is held at 23:59:59. Adding 86400 seconds to a QTime
    // would wrap to 00:00 of the same day.
    return QDateTime(d, QTime(0, 0).addSecs(std::min(secs, 86399)));
}

// ---- Format ----

// Splits a pattern into sections at ";" outside quotes and escapes.
QStringList SplitSections(const QString &pattern)
{
    // Quotes and backslashes are copied along with what they protect, because the sections are
    // parsed again later. The result has at least one entry, even for an empty pattern, so the
    // first section can be read without a check.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (quoted) {
            cur += c;
            if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            cur += c;
        } else if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern.at(++i);
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

// The text is filled for literals only. The other kinds mark a place for a digit or for the
// decimal point.
struct NumToken {
    enum Kind { Literal, Zero, Hash, Point } kind;
    QString text;
};

struct NumPattern {
    std::vector<NumToken> tokens;
    bool grouping = false;
    bool percent = false;
    int decimals = 0;
    bool hasDigits = false;
};

// Turns one section into tokens: "#,##0.0" becomes three Hash, a Zero, a Point and a Zero, with
// grouping set and decimals 1. Commas leave no token; they only switch grouping on.
NumPattern ParseNumberPattern(const QString &p)
{
    NumPattern np;
    bool afterPoint = false;
    bool digitBefore = false;
    bool pendingComma = false;
    // Neighbouring literals are joined into one token.
    auto literal = [&](const QString &t) {
        if (!np.tokens.empty() && np.tokens.back().kind == NumToken::Literal)
            np.tokens.back().text += t;
        else
            np.tokens.push_back({NumToken::Literal, t});
    };
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // Grouping needs a comma between two integer placeholders. In "0," no placeholder
            // follows, so the comma neither groups nor shows.
            if (pendingComma && digitBefore && !afterPoint)
                np.grouping = true;
            pendingComma = false;
            np.tokens.push_back({c == QLatin1Char('0') ? NumToken::Zero : NumToken::Hash, QString()});
            np.hasDigits = true;
            digitBefore = true;
            if (afterPoint)
                ++np.decimals;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint)
                pendingComma = true;
        } else if (c == QLatin1Char('.') && !afterPoint) {
            // Only the first point is the decimal point; a later one falls through to the last
            // branch and is shown as text.
            afterPoint = true;
            pendingComma = false;
            np.tokens.push_back({NumToken::Point, QString()});
        } else if (c == QLatin1Char('%')) {
            np.percent = true;
            literal(QStringLiteral("%"));
        } else if (c == QLatin1Char('"')) {
            // A quote that is never closed takes the rest of the pattern as text.
            int j = p.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0)
                j = p.size();
            literal(p.mid(i + 1, j - i - 1));
            i = j;
        } else if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            // In "\#,##0" the backslash alone becomes the yen sign and i stays on it, so the loop
            // reads the # next as a placeholder: 1234 shows as ¥1,234. Once a placeholder has been
            // met, a backslash before # or 0 makes that character plain text.
            const QChar next = p.at(i + 1);
            if (next == QLatin1Char('\\')) {
                // An escaped backslash: the Japanese system shows it as the yen sign.
                literal(QString(kYen));
                ++i;
            } else if ((next == QLatin1Char('#') || next == QLatin1Char('0')) && !digitBefore) {
                // "\#,##0": the same amount pattern written with one backslash; still the yen sign
                // before the digits.
                literal(QString(kYen));
            } else {
                literal(QString(next));
                ++i;
            }
        } else {
            literal(QString(c));
        }
    }
    return np;
}

// Rounds first, then walks the tokens and hands out the digits. The minus is left to the caller's
// choice, since a section meant for negative values brings its own marks.
QString FormatWithNumberPattern(double v, const NumPattern &np, bool withMinus)
{
    // Scaled before rounding, so the decimals count on the percentage: 0.1234 with "0.0%" shows
    // 12.3%.
    if (np.percent)
        v *= 100.0;
    std::string intPart, fracPart;
    SplitRounded(v, np.decimals, intPart, fracPart);

    // Integer placeholders and the minimum digit count (from the first "0" to the point).
    int intPlaceholders = 0, firstZero = -1;
    for (const NumToken &t : np.tokens) {
        if (t.kind == NumToken::Point)
            break;
        if (t.kind == NumToken::Zero || t.kind == NumToken::Hash) {
            if (t.kind == NumToken::Zero && firstZero < 0)
                firstZero = intPlaceholders;
            ++intPlaceholders;
        }
    }
    // "#,##0" has four integer placeholders with the first 0 in the last place, so at least one
    // digit is shown and zero reads "0". With "#" alone the minimum is 0 and zero shows no digit.
    const int minDigits = firstZero < 0 ? 0 : intPlaceholders - firstZero;
    std::string digits = intPart;
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(digits.begin(), minDigits - digits.size(), '0');

    // Fraction digits: trailing zeros beyond the last "0" placeholder are dropped.
    int lastFracZero = 0, idx = 0;
    bool inFrac = false;
    for (const NumToken &t : np.tokens) {
        if (t.kind == NumToken::Point)
            inFrac = true;
        else if (inFrac && (t.kind == NumToken::Zero || t.kind == NumToken::Hash)) {
            ++idx;
            if (t.kind == NumToken::Zero)
                lastFracZero = idx;
        }
    }
    // For 1.5 with "0.0##" the fraction is "500" and the last 0 is the first place, so it shrinks
    // to "5". With "0.##" and 2 nothing remains, and the point is left out too.
    int fracShown = static_cast<int>(fracPart.size());
    while (fracShown > lastFracZero && fracPart[fracShown - 1] == '0')
        --fracShown;

    QString out;
    int placeholder = 0;                            // integer placeholders seen
    int digitPos = static_cast<int>(digits.size()); // digits still to place, counted from the right
    int fracIndex = 0;
    inFrac = false;
    bool anyDigitOut = false;
    // digitPos has already been lowered, so it is the number of digits still to the right. In
    // 1234567 the 2 has five to its right, (5 + 1) % 3 is 0 and a comma goes before it;
    // anyDigitOut keeps a comma from leading.
    auto emitDigit = [&](char ch) {
        if (np.grouping && anyDigitOut && (digitPos + 1) % 3 == 0)
            out += QLatin1Char(',');
        out += QLatin1Char(ch);
        anyDigitOut = true;
    };
    for (const NumToken &t : np.tokens) {
        switch (t.kind) {
        case NumToken::Literal: out += t.text; break;
        case NumToken::Point:
            inFrac = true;
            if (fracShown > 0)
                out += QLatin1Char('.');
            break;
        case NumToken::Zero:
        case NumToken::Hash:
            if (!inFrac) {
                ++placeholder;
                // Literals may stand between the placeholders: 12345 with "0-00" gives the first 0
                // the digits 123, then come the dash, 4 and 5. With fewer digits than placeholders
                // the leading ones print nothing.
                const int remainingPlaceholders = intPlaceholders - placeholder;
                // The leftmost placeholder takes every digit beyond the others' share.
                while (digitPos > remainingPlaceholders) {
                    --digitPos;
                    emitDigit(digits[digits.size() - 1 - digitPos]);
                }
            } else {
                if (fracIndex < fracShown)
                    out += QLatin1Char(fracPart[fracIndex]);
                ++fracIndex;
            }
            break;
        }
    }
    // Judged on the rounded digits, so -0.4 with "0" shows "0" and not "-0".
    const bool isZero = intPart.empty() && fracPart.find_first_not_of('0') == std::string::npos;
    // The minus goes before everything, including a currency literal: -1234 with "\#,##0" shows
    // -¥1,234.
    if (withMinus && v < 0 && !isZero)
        out.prepend(QLatin1Char('-'));
    return out;
}

// A backslash hides the character after it, but "\#,##0" still counts as a number pattern because
// of its later placeholders.
bool PatternHasNumberPlaceholders(const QString &section)
{
    bool quoted = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            return true;
        }
    }
    return false;
}

// Looks for date letters outside quotes and escapes. Format asks this only after it has found no
// number placeholder, so a pattern with both is taken as a number pattern.
bool PatternHasDateTokens(const QString &p)
{
    bool quoted = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else {
            switch (c.toLower().unicode()) {
            case 'y':
            case 'm':
            case 'd':
            case 'h':
            case 'n':
            case 's':
            case 'g':
            case 'e':
            case 'q':
            case 'w':
            case 'a':
            case 't': return true;
            default: break;
            }
        }
    }
    return false;
}

// Named formats in the Japanese setting.
QString NamedPattern(const QString &pattern, bool *isNumeric)
{
    // Names match in any letter case, and an unknown name gives an empty text. None of the
    // patterns returned is itself a name, which is why Format can call itself with the result and
    // still end.
    const QString p = pattern.toLower();
    *isNumeric = true;
    if (p == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (p == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (p == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    if (p == QLatin1String("currency"))
        return QStringLiteral("\\\\#,##0;-\\\\#,##0");
    *isNumeric = false;
    if (p == QLatin1String("short date"))
        return QStringLiteral("yyyy/mm/dd");
    if (p == QLatin1String("long date"))
        return QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    if (p == QLatin1String("long time"))
        return QStringLiteral("h:nn:ss");
    if (p == QLatin1String("short time"))
        return QStringLiteral("hh:nn");
    if (p == QLatin1String("medium date"))
        return QStringLiteral("yy/mm/dd");
    return QString();
}

struct Era {
    QDate start;
    const char16_t *name;
    char16_t initial;
};

// The newest era must come first, because EraOf takes the first one that has started by the date.
// An entry out of order would hide the eras after it.
const Era kEras[] = {
    {QDate(2019, 5, 1), u"令和", u'R'},  {QDate(1989, 1, 8), u"平成", u'H'}, {QDate(1926, 12, 25), u"昭和", u'S'},
    {QDate(1912, 7, 30), u"大正", u'T'}, {QDate(1868, 9, 8), u"明治", u'M'},
};

const Era *EraOf(const QDate &d)
{
    // 2019-04-30 fails the first start and falls to 平成, 2019-05-01 is already 令和. A date before
    // the oldest entry has no era.
    for (const Era &e : kEras)
        if (d >= e.start)
            return &e;
    return nullptr;
}

QString Pad2(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

QString FormatDateWithPattern(const QDateTime &dt, const QString &p);

// The letter picks the part of the date and the count of letters its form. The letters d and t
// call FormatDateWithPattern for their long forms, with patterns that do not contain those forms
// again, so the recursion ends.
QString FormatDateToken(const QDateTime &dt, QChar kind, int count, bool minuteContext)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    static const char16_t *const kWeek[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    // Qt numbers Monday 1 to Sunday 7; the remainder moves Sunday to 0 to fit kWeek.
    const int dow = d.dayOfWeek() % 7; // 0 = Sunday
    switch (kind.unicode()) {
    case 'y':
        if (count >= 3)
            return QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
        if (count == 2)
            return Pad2(d.year() % 100);
        // A single y is the day of the year, not a short year.
        return QString::number(d.dayOfYear());
    case 'm':
        // Only m and mm can be minutes; mmm and longer are the month even after an hour.
        if (minuteContext && count <= 2)
            return count == 2 ? Pad2(t.minute()) : QString::number(t.minute());
        if (count >= 3)
            return QString::number(d.month()) + QChar(0x6708);
        return count == 2 ? Pad2(d.month()) : QString::number(d.month());
    case 'd':
        if (count == 6)
            return FormatDateWithPattern(dt, QStringLiteral("yyyy\"年\"m\"月\"d\"日\""));
        if (count == 5)
            return FormatDateWithPattern(dt, QStringLiteral("yyyy/mm/dd"));
        if (count >= 3)
            return QString::fromUtf16(kWeek[dow]);
        return count == 2 ? Pad2(d.day()) : QString::number(d.day());
    case 'a':
        if (count >= 4)
            return QString::fromUtf16(kWeek[dow]) + QStringLiteral("曜日");
        return QString::fromUtf16(kWeek[dow]);
    case 'w':
        // Weeks start on Sunday, and the one holding January 1 is week 1. In 2024 January 1 is a
        // Monday (1): January 6 gives (6 + 1 - 1) / 7 + 1 = 1, and Sunday January 7 gives (7 + 1 -
        // 1) / 7 + 1 = 2.
        if (count >= 2)
            return QString::number((d.dayOfYear() + QDate(d.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1);
        return QString::number(dow + 1);
    case 'q': return QString::number((d.month() - 1) / 3 + 1);
    case 'h': return count >= 2 ? Pad2(t.hour()) : QString::number(t.hour());
    case 'n': return count >= 2 ? Pad2(t.minute()) : QString::number(t.minute());
    case 's': return count >= 2 ? Pad2(t.second()) : QString::number(t.second());
    case 't': return FormatDateWithPattern(dt, QStringLiteral("h:nn:ss"));
    case 'g': {
        const Era *e = EraOf(d);
        if (!e)
            return QString();
        if (count >= 3)
            return QString::fromUtf16(e->name);
        if (count == 2)
            return QString(QChar(e->name[0]));
        return QString(QChar(e->initial));
    }
    case 'e': {
        const Era *e = EraOf(d);
        // The calendar year in which an era starts is its year 1, so 2024 is 2024 - 2019 + 1 = 6.
        // Before the oldest era the Western year is shown.
        const int year = e ? d.year() - e->start.year() + 1 : d.year();
        return count >= 2 ? Pad2(year) : QString::number(year);
    }
    default: return QString(kind).repeated(count);
    }
}

// Reads runs of the same letter as one token and copies the rest. What m means depends on its
// neighbours, so the loop remembers whether the last token was an hour and also looks ahead for
// seconds.
QString FormatDateWithPattern(const QDateTime &dt, const QString &p)
{
    QString out;
    // Changed by date letters only, so the colon in "h:mm" or a quoted text between hour and m
    // does not break the link.
    bool lastWasHour = false;
    for (int i = 0; i < p.size();) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('"')) {
            int j = p.indexOf(QLatin1Char('"'), i + 1);
            if (j < 0)
                j = p.size();
            out += p.mid(i + 1, j - i - 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            const QChar next = p.at(i + 1);
            out += next == QLatin1Char('\\') ? kYen : next;
            i += 2;
            continue;
        }
        // Must be tested before the letters, since a and m are tokens themselves. The half that
        // fits is copied from the pattern, so "am/pm" shows in small letters.
        if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool am = dt.time().hour() < 12;
            const QString ap = p.mid(i, 5);
            out += am ? ap.left(2) : ap.mid(3, 2);
            i += 5;
            continue;
        }
        const QChar k = c.toLower();
        if (QStringLiteral("ymdhnsgeqwat").contains(k)) {
            int j = i;
            while (j < p.size() && p.at(j).toLower() == k)
                ++j;
            const int count = j - i;
            bool minute = false;
            if (k == QLatin1Char('m')) {
                // "m" right after an hour, or right before seconds, is the minute.
                int s = j;
                while (s < p.size() && !QStringLiteral("ymdhnsgeqwat").contains(p.at(s).toLower()) &&
                       p.at(s) != QLatin1Char('"'))
                    ++s;
                // In "mm:ss" the search passes the colon and finds s, so mm is the minute; in
                // "mm/dd" it finds d, so it is the month. A quote stops the search, so in m"分"s
                // the m is the month unless an hour came before.
                minute = lastWasHour || (s < p.size() && p.at(s).toLower() == QLatin1Char('s'));
            }
            out += FormatDateToken(dt, k, count, minute);
            lastWasHour = k == QLatin1Char('h');
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// One section with a placeholder is enough to make the whole pattern a number pattern.
bool IsNumberPattern(const QString &pattern)
{
    for (const QString &s : SplitSections(pattern))
        if (PatternHasNumberPlaceholders(s))
            return true;
    return false;
}

// ---- width conversion ----

// Half-width katakana U+FF61..U+FF9F and their full-width forms.
const char16_t kHalfKanaFull[] = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハ"
                                 u"ヒフヘホマミムメモヤユヨラリルレロワン゛゜";

// Kana that take the voiced mark (the next code point is the voiced form; ウ becomes ヴ).
bool CanTakeDakuten(char16_t full)
{
    // In Unicode the voiced kana follows its plain one, カ U+30AB and ガ U+30AC, so adding 1 is
    // enough for this list. ウ is the exception, and both converters treat it apart.
    static const QString kVoiceable = QStringLiteral("カキクケコサシスセソタチツテトハヒフヘホウ");
    return kVoiceable.contains(QChar(full));
}

// Kana that take the semi-voiced mark (two code points on: ハ -> パ).
bool CanTakeHandakuten(char16_t full)
{
    static const QString kSemi = QStringLiteral("ハヒフヘホ");
    return kSemi.contains(QChar(full));
}

// The full-width character for an ASCII character (vbWide on the Japanese system).
char16_t WideOfAscii(char16_t c)
{
    // Most characters move by a fixed distance: A, 0x41, becomes 0xFF21. The space needs its own
    // case, as the same step would give U+FF00, and the backslash becomes the yen sign.
    switch (c) {
    case u' ': return u'　';
    case u'"': return u'”';
    case u'\'': return u'’';
    case u'\\': return u'￥';
    case u'~': return u'～';
    default: return static_cast<char16_t>(c - 0x21 + 0xFF01);
    }
}

iconv_t OpenIconv(const char *to, const char *from) { return iconv_open(to, from); }

} // namespace

// ---- numbers from text ----

double Val(const QString &s)
{
    // Most texts read so are stored digits alone (顧客番号, amounts): at most 15 of them are
    // their value exactly, read without building the number's text.
    if (const qsizetype n = s.size(); n > 0 && n <= 15) {
        // Below 10^15 each whole number fits a double exactly, so the result equals that of the
        // general way. The first character that is no digit leaves the loop early and the text is
        // read again from the start.
        int64_t digits = 0;
        qsizetype k = 0;
        for (; k < n; ++k) {
            const char16_t c = s.at(k).unicode();
            if (c < u'0' || c > u'9')
                break;
            digits = digits * 10 + (c - u'0');
        }
        if (k == n)
            return static_cast<double>(digits);
    }
    // Blanks (spaces, tabs, line feeds) are skipped anywhere in the number.
    QByteArray num;
    int i = 0;
    const int n = s.size();
    auto skip = [&] {
        while (i < n && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('\t') || s.at(i) == QLatin1Char('\n') ||
                         s.at(i) == QLatin1Char('\r')))
            ++i;
    };
    skip();
    if (i + 1 < n && s.at(i) == QLatin1Char('&')) {
        const QChar k = s.at(i + 1).toUpper();
        if (k == QLatin1Char('H') || k == QLatin1Char('O')) {
            int j = i + 2;
            auto v = ParseRadix(s, j, k == QLatin1Char('H') ? 16 : 8);
            // What follows the digits is ignored, and a prefix without digits counts as 0.
            return v ? *v : 0.0;
        }
    }
    if (i < n && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        num.append(char(s.at(i).unicode()));
        ++i;
    }
    bool point = false;
    bool anyDigit = false;
    for (;;) {
        skip();
        if (i >= n)
            break;
        const QChar c = s.at(i);
        if (IsAsciiDigit(c)) {
            num.append(char(c.unicode()));
            anyDigit = true;
        } else if (c == QLatin1Char('.') && !point) {
            num.append('.');
            point = true;
        } else {
            break;
        }
        ++i;
    }
    // A lone sign or point ends here, before the conversion could meet a text without digits.
    if (!anyDigit)
        return 0.0;
    if (i < n && (s.at(i).toUpper() == QLatin1Char('E') || s.at(i).toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        QByteArray exp("e");
        auto skipJ = [&] {
            while (j < n && (s.at(j) == QLatin1Char(' ') || s.at(j) == QLatin1Char('\t')))
                ++j;
        };
        skipJ();
        if (j < n && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-')))
            exp.append(char(s.at(j++).unicode()));
        bool expDigit = false;
        for (;;) {
            skipJ();
            if (j < n && IsAsciiDigit(s.at(j))) {
                exp.append(char(s.at(j++).unicode()));
                expDigit = true;
            } else {
                break;
            }
        }
        // The exponent is added only when it has digits, so "1E" and "1E+" are 1.
        if (expDigit)
            num.append(exp);
    }
    const double v = AsciiToDouble(num);
    // "1E400" comes back from the conversion as infinite and is reported as an overflow.
    if (!std::isfinite(v))
        AppError::RaiseOverflow();
    return v;
}

// True exactly when CDbl would succeed: the text has to be a number as a whole and within the
// range of a double.
bool IsNumeric(const QString &s)
{
    auto v = ParseNumberText(s);
    return v && std::isfinite(*v);
}

bool TryParseNumber(const QString &s, double *out)
{
    auto v = ParseNumberText(s);
    if (!v || !std::isfinite(*v))
        return false;
    // Callers that only want the answer may pass null. On failure the target is left as it was.
    if (out)
        *out = *v;
    return true;
}

// Two different errors: a text that is no number raises a type mismatch, a number too large for a
// double raises an overflow.
double CDbl(const QString &s)
{
    auto v = ParseNumberText(s);
    if (!v)
        AppError::RaiseTypeMismatch();
    if (!std::isfinite(*v))
        AppError::RaiseOverflow();
    return *v;
}

int32_t CLng(double v)
{
    // NaN must be caught first, because both range comparisons below are false for it and the cast
    // would be undefined.
    if (std::isnan(v))
        AppError::RaiseOverflow();
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. The range is tested after rounding, so 2147483647.4 passes and 2147483647.5 overflows.
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        AppError::RaiseOverflow();
    return static_cast<int32_t>(r);
}

int32_t CLng(const QString &s) { return CLng(CDbl(s)); }

int16_t CInt(double v)
{
    if (std::isnan(v))
        AppError::RaiseOverflow();
    // The same steps as CLng with the 16-bit range: 32767.4 passes, 32767.5 rounds to 32768 and
    // overflows.
    const double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0)
        AppError::RaiseOverflow();
    return static_cast<int16_t>(r);
}

int16_t CInt(const QString &s) { return CInt(CDbl(s)); }

// Keeps four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346. The scaled value has to
// fit a signed 64-bit integer, which limits amounts to about 922 trillion.
double CCur(double v)
{
    if (!std::isfinite(v))
        AppError::RaiseOverflow();
    const double r = std::nearbyint(v * 10000.0);
    if (std::fabs(r) > 9223372036854775807.0)
        AppError::RaiseOverflow();
    return r / 10000.0;
}

double CCur(const QString &s) { return CCur(CDbl(s)); }

// Int goes down and Fix goes toward zero, so they differ for negative fractions: -1.5 gives -2
// here and -1 with Fix.
double Int(double v) { return std::floor(v); }

double Fix(double v) { return std::trunc(v); }

int32_t Mod(double a, double b)
{
    // Both operands are rounded to whole numbers first: 5.6 and 3 become 6 and 3, remainder 0. The
    // result takes the sign of the first operand, so -7 and 3 give -1.
    const int32_t x = CLng(a), y = CLng(b);
    if (y == 0)
        RaiseDivisionByZero();
    // The remainder by -1 is 0 for every number. Computing it for the smallest 32-bit value would
    // overflow, which C++ leaves undefined.
    if (y == -1)
        return 0;
    return x % y;
}

// Rounds both operands like Mod, then cuts toward zero: -7 by 2 is -3, where FloorDiv gives -4.
int32_t IntDiv(double a, double b)
{
    const int32_t x = CLng(a), y = CLng(b);
    if (y == 0)
        RaiseDivisionByZero();
    // The one quotient that does not fit: 2147483648 is one more than the largest 32-bit value.
    if (x == std::numeric_limits<int32_t>::min() && y == -1)
        AppError::RaiseOverflow();
    return x / y;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    if (b == 0)
        RaiseDivisionByZero();
    int64_t q = a / b;
    // C++ cuts toward zero, so a quotient with a remainder and operands of different sign is one
    // too high. For -7 by 2, -3 becomes -4.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

double RoundHalfEven(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    // A negative number of decimals is treated as none.
    if (decimals <= 0)
        return std::nearbyint(v);
    // Works on the binary value, unlike RoundHalfAway. 0.125 to 2 places scales to 12.5, goes to
    // the even 12 and gives 0.12.
    const double f = Pow10(decimals);
    const double scaled = v * f;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)
        return v; // no fraction left to round
    return std::nearbyint(scaled) / f;
}

// Rounds on the decimal digits, so 2.345 gives 2.35 to 2 places although its binary value is not
// exactly the half. The result is read back from text, which gives the double nearest to the
// decimal shown.
double RoundHalfAway(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    if (decimals < 0)
        decimals = 0;
    std::string intPart, fracPart;
    SplitRounded(v, decimals, intPart, fracPart);
    // SplitRounded returns neither a sign nor the zero before the point, so both are put back
    // here.
    const std::string text = (v < 0 ? "-" : "") + (intPart.empty() ? std::string("0") : intPart) +
                             (decimals > 0 ? "." + fracPart : std::string());
    return std::strtod(text.c_str(), nullptr);
}

// ---- text from values ----

QString CStr(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Also catches negative zero, which would print as "-0" further down.
    if (v == 0)
        return QStringLiteral("0");
    // A whole number of up to 15 digits prints as its digits (what "%.15G" gives, sooner).
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return QString::number(static_cast<qint64>(v));
    char buf[64];
    // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3. Exponents appear for very large
    // or small values, so 1e15 gives "1E+15" and 0.00001 gives "1E-05".
    std::snprintf(buf, sizeof buf, "%.15G", v);
    QString s = QString::fromLatin1(buf);
    const int e = s.indexOf(QLatin1Char('E'));
    if (e >= 0) {
        // Mantissa without trailing zeros; exponent with at least two digits and its sign.
        QString mant = s.left(e);
        if (mant.contains(QLatin1Char('.'))) {
            while (mant.endsWith(QLatin1Char('0')))
                mant.chop(1);
            if (mant.endsWith(QLatin1Char('.')))
                mant.chop(1);
        }
        QString exp = s.mid(e + 1);
        QChar sign = QLatin1Char('+');
        if (exp.startsWith(QLatin1Char('-')) || exp.startsWith(QLatin1Char('+'))) {
            sign = exp.at(0);
            exp = exp.mid(1);
        }
        // Leading zeros go down to two digits, so three-digit exponents stay whole.
        while (exp.size() > 2 && exp.startsWith(QLatin1Char('0')))
            exp = exp.mid(1);
        s = mant + QLatin1Char('E') + sign + exp.rightJustified(2, QLatin1Char('0'));
    }
    return s;
}

QString CStr(int64_t v) { return QString::number(v); }

QString CStr(int32_t v) { return QString::number(v); }

QString CStr(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

QString CStr(const QDateTime &v)
{
    if (!v.isValid())
        return QString();
    // A value at midnight shows its date alone, so a text made from it does not tell that a time
    // was there.
    if (v.time() == QTime(0, 0, 0))
        return CStr(v.date());
    // These are Qt's own pattern letters, in which MM is the month and mm the minute. They are not
    // the patterns that Format reads.
    return v.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString CStr(const QDate &v)
{
    if (!v.isValid())
        return QString();
    return v.toString(QStringLiteral("yyyy/MM/dd"));
}

// ---- dates ----

bool IsDate(const QString &s) { return ParseDateText(s).has_value(); }

// Only the forms ParseDateText knows are accepted. Anything else raises a type mismatch, so
// callers with doubtful text ask IsDate first.
QDateTime CDate(const QString &s)
{
    auto v = ParseDateText(s);
    if (!v)
        AppError::RaiseTypeMismatch();
    return *v;
}

QDateTime DateAdd(const QString &interval, double number, const QDateTime &date)
{
    const QString k = interval.toLower();
    // The number is cut, not rounded: 1.9 months add one month and -1.9 take one away.
    const qint64 n = static_cast<qint64>(Fix(number));
    QDateTime r;
    if (k == QLatin1String("yyyy"))
        r = QDateTime(date.date().addYears(static_cast<int>(n)), date.time());
    else if (k == QLatin1String("q"))
        r = QDateTime(date.date().addMonths(static_cast<int>(n * 3)), date.time());
    else if (k == QLatin1String("m"))
        r = QDateTime(date.date().addMonths(static_cast<int>(n)), date.time());
    else if (k == QLatin1String("d") || k == QLatin1String("y") || k == QLatin1String("w"))
        r = QDateTime(date.date().addDays(n), date.time());
    else if (k == QLatin1String("ww"))
        r = QDateTime(date.date().addDays(n * 7), date.time());
    else if (k == QLatin1String("h") || k == QLatin1String("n") || k == QLatin1String("s")) {
        const qint64 unit = k == QLatin1String("h") ? 3600 : k == QLatin1String("n") ? 60 : 1;
        const qint64 secs = date.time().msecsSinceStartOfDay() / 1000 + n * unit;
        // Rounds down for times before midnight. One second before 00:00 gives secs -1, days -((1
        // + 86399) / 86400) = -1, and -1 + 86400 = 86399, which is 23:59:59 of the day before.
        const qint64 days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
        r = QDateTime(date.date().addDays(days), QTime(0, 0).addSecs(static_cast<int>(secs - days * 86400)));
    } else {
        AppError::Raise(5, QString());
    }
    // Also catches a null start date, whose result stays invalid. The range of years is 100 to
    // 9999.
    if (!r.date().isValid() || r.date().year() < 100 || r.date().year() > 9999)
        AppError::Raise(5, QString());
    return r;
}

QDate DateAdd(const QString &interval, double number, const QDate &date)
{
    // Starts at midnight and drops the time again, so 25 hours move the date by one day and 23
    // hours by none.
    return DateAdd(interval, number, QDateTime(date, QTime(0, 0))).date();
}

// Most units count the boundaries crossed, not the time passed: from December 31 to January 1 is
// one year, one quarter and one month. The result is negative when the second date is earlier.
int64_t DateDiff(const QString &interval, const QDateTime &d1, const QDateTime &d2)
{
    const QString k = interval.toLower();
    const QDate a = d1.date(), b = d2.date();
    if (k == QLatin1String("yyyy"))
        return b.year() - a.year();
    if (k == QLatin1String("q"))
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (k == QLatin1String("m"))
        return (int64_t(b.year()) * 12 + b.month()) - (int64_t(a.year()) * 12 + a.month());
    if (k == QLatin1String("d") || k == QLatin1String("y"))
        return a.daysTo(b);
    // Whole spans of seven days, so six days give 0, while ww counts Sundays.
    if (k == QLatin1String("w"))
        return a.daysTo(b) / 7;
    if (k == QLatin1String("ww")) {
        // Sundays crossed: the weeks start on Sunday.
        const QDate wa = a.addDays(-(a.dayOfWeek() % 7));
        const QDate wb = b.addDays(-(b.dayOfWeek() % 7));
        return wa.daysTo(wb) / 7;
    }
    // Built from the calendar date and the clock time, not from the time zone, so a clock change
    // between the two does not alter the count.
    const int64_t s1 = a.toJulianDay() * 86400 + d1.time().msecsSinceStartOfDay() / 1000;
    const int64_t s2 = b.toJulianDay() * 86400 + d2.time().msecsSinceStartOfDay() / 1000;
    if (k == QLatin1String("h"))
        return FloorDiv(s2, 3600) - FloorDiv(s1, 3600);
    if (k == QLatin1String("n"))
        return FloorDiv(s2, 60) - FloorDiv(s1, 60);
    if (k == QLatin1String("s"))
        return s2 - s1;
    // An unknown interval raises error 5. Raise does not return, so the function needs no value
    // here.
    AppError::Raise(5, QString());
}

int64_t DateDiff(const QString &interval, const QDate &d1, const QDate &d2)
{
    return DateDiff(interval, QDateTime(d1, QTime(0, 0)), QDateTime(d2, QTime(0, 0)));
}

QDate DateSerial(int year, int month, int day)
{
    // Two-digit years: 0 to 29 become 2000 to 2029, 30 to 99 become 1930 to 1999.
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    // Counting in months lets the month lie outside 1 to 12. For 2024 and month 0 the count is
    // 24287, FloorDiv gives 2023 and the month is 24287 - 24276 + 1 = 12, December 2023.
    const int64_t months = int64_t(year) * 12 + (month - 1);
    const int64_t y = FloorDiv(months, 12);
    const int m = static_cast<int>(months - y * 12) + 1;
    const QDate first(static_cast<int>(y), m, 1);
    // The day may run over too: day 0 of March 2024 is February 29, and day 32 of January is
    // February 1.
    const QDate r = first.addDays(int64_t(day) - 1);
    if (!r.isValid() || r.year() < 100 || r.year() > 9999)
        AppError::Raise(5, QString());
    return r;
}

// ---- Format ----

namespace {

// "#,##0" of a whole amount below 10^15 (the pattern of every amount a list shows, over many
// thousand cells): its digits in groups of three, a minus before a negative one; nullopt for any
// other value, which takes the general way.
std::optional<QString> GroupedWhole(double value)
{
    // Written as a negation so that NaN, for which the comparison is false, also takes the general
    // way.
    if (!(std::fabs(value) < 1e15) || value != std::trunc(value))
        return std::nullopt;
    const bool negative = value < 0;
    uint64_t n = uint64_t(negative ? -value : value);
    // Room to spare: 15 digits, 4 commas and a minus need 20 places. The text is written from its
    // end backwards, since the digits come out lowest first.
    char16_t text[32];
    char16_t *p = text + std::size(text);
    int digits = 0;
    do {
        // A comma goes in before each further group of three, so 123456 gets one and never starts
        // with one.
        if (digits > 0 && digits % 3 == 0)
            *--p = u',';
        *--p = char16_t(u'0' + n % 10);
        n /= 10;
        ++digits;
    } while (n > 0);
    if (negative)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), qsizetype(text + std::size(text) - p));
}

const QString kGroupedWhole = QStringLiteral("#,##0");

} // namespace

QString Format(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return CStr(value);
    // A fractional or very large value falls through to the general way with the same pattern.
    if (pattern == kGroupedWhole)
        if (std::optional<QString> text = GroupedWhole(value))
            return *text;
    bool namedNumeric = false;
    const QString named = NamedPattern(pattern, &namedNumeric);
    // A name is replaced by its pattern and formatted again. For the date names the number is
    // first read as a date serial.
    if (!named.isEmpty()) {
        if (namedNumeric)
            return Format(value, named);
        return Format(FromSerial(value), named);
    }
    const QString lower = pattern.toLower();
    if (lower == QLatin1String("general number"))
        return CStr(value);
    // Without a number placeholder, date letters turn the value into a date: 1.5 with "yyyy/mm/dd
    // hh:nn" shows 1899/12/31 12:00. A pattern with neither goes on and prints only its literal
    // text.
    if (!IsNumberPattern(pattern)) {
        if (PatternHasDateTokens(pattern))
            return Format(FromSerial(value), pattern);
    }
    const QStringList sections = SplitSections(pattern);
    // One section: every value, a minus before negative ones. Two: positive and zero; negative
    // (no minus of its own). Three: positive; negative; zero. An empty section uses the first.
    if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return FormatWithNumberPattern(0.0, ParseNumberPattern(sections.at(2)), false);
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
        // The second section receives the value without its sign and adds none, so -5 with "0;(0)"
        // shows (5).
        const NumPattern neg = ParseNumberPattern(sections.at(1));
        QString text = FormatWithNumberPattern(-value, neg, false);
        // A negative value that rounds to zero shows as zero of the first section.
        std::string ip, fp;
        SplitRounded(value, neg.decimals, ip, fp);
        if (ip.empty() && fp.find_first_not_of('0') == std::string::npos)
            return FormatWithNumberPattern(0.0, ParseNumberPattern(sections.at(0)), false);
        return text;
    }
    return FormatWithNumberPattern(value, ParseNumberPattern(sections.at(0)), true);
}

QString Format(const QDateTime &value, const QString &pattern)
{
    // An invalid date shows as nothing, whatever the pattern.
    if (!value.isValid())
        return QString();
    if (pattern.isEmpty())
        return CStr(value);
    bool namedNumeric = false;
    const QString named = NamedPattern(pattern, &namedNumeric);
    if (!named.isEmpty() && !namedNumeric)
        return FormatDateWithPattern(value, named);
    return FormatDateWithPattern(value, pattern);
}

QString Format(const QDate &value, const QString &pattern)
{
    if (!value.isValid())
        return QString();
    return Format(QDateTime(value, QTime(0, 0)), pattern);
}

QString Format(const QString &value, const QString &pattern)
{
    // An empty text stays empty and does not become a zero or an error.
    if (value.isEmpty())
        return QString();
    if (pattern.isEmpty())
        return value;
    bool namedNumeric = false;
    // The most frequent pattern is compared first, which saves looking it up among the names and
    // scanning its sections.
    const bool grouped = pattern == kGroupedWhole;
    const QString named = grouped ? QString() : NamedPattern(pattern, &namedNumeric);
    const bool numberPattern = grouped || (named.isEmpty() ? IsNumberPattern(pattern) : namedNumeric);
    // The kind of pattern decides how the text is read: as a number for a number pattern, as a
    // date otherwise. A text that does not fit comes back unchanged, so "45000" with "yyyy/mm/dd"
    // stays "45000".
    if (numberPattern || pattern.compare(QLatin1String("general number"), Qt::CaseInsensitive) == 0) {
        double v;
        if (TryParseNumber(value, &v))
            return Format(v, pattern);
        return value;
    }
    if (auto d = ParseDateText(value))
        return Format(*d, pattern);
    return value;
}

// ---- text ----

QString Trim(const QString &s) { return RTrim(LTrim(s)); }

QString LTrim(const QString &s)
{
    int i = 0;
    while (i < s.size() && s.at(i) == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    int e = s.size();
    while (e > 0 && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.left(e);
}

namespace {

// A character that shows nothing of its own: a blank of any width (White_Space: the half- and
// full-width spaces, the no-break space, the spaces of U+2000 to U+200A, tabs and line breaks), a
// control character, an invisible format character (the zero-width space and joiners, the word
// joiner, the byte-order mark, the direction marks) or one of the other characters the Unicode
// standard leaves unseen where they stand alone (Default_Ignorable_Code_Point: the combining
// grapheme joiner, the Hangul fillers, the variation selectors, the tags), and the Braille blank
// U+2800, which the workshop's fonts draw as a blank the width of a letter. (The Hangul fillers
// stay unseen in a font that has Hangul; one without draws its box for a missing letter, and a text
// of fillers alone is no name on either workstation.)
bool ShowsNothing(char32_t u)
{
    if (QChar::isSpace(u))
        return true;
    const QChar::Category category = QChar::category(u);
    if (category == QChar::Other_Control || category == QChar::Other_Format)
        return true;
    return u == 0x034F || u == 0x115F || u == 0x1160 || u == 0x17B4 || u == 0x17B5 || (u >= 0x180B && u <= 0x180F) ||
           u == 0x2800 || u == 0x3164 || (u >= 0xFE00 && u <= 0xFE0F) || u == 0xFFA0 || (u >= 0xFFF0 && u <= 0xFFF8) ||
           (u >= 0xE0000 && u <= 0xE0FFF);
}

} // namespace

// Counts a surrogate pair as one character and a half standing alone as one too, so the count can
// be lower than size() but never higher.
int CharCount(const QString &s)
{
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

// Counts as CharCount does, so a pair is taken whole or not at all. For n of 0 or less the result
// is empty, and for a large n it is the whole text.
QString LeftChars(const QString &s, int n)
{
    qsizetype units = 0;
    for (int chars = 0; chars < n && units < s.size(); ++chars)
        units += s.at(units).isHighSurrogate() && units + 1 < s.size() && s.at(units + 1).isLowSurrogate() ? 2 : 1;
    return s.left(units);
}

bool HasLoneSurrogate(const QString &s)
{
    // A proper pair is stepped over as one, so the second test sees only halves without a partner.
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (s.at(i).isSurrogate())
            return true;
    }
    return false;
}

bool HasUnstorableSurrogate(const QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Differs from HasLoneSurrogate in letting through the halves that IsStoredByte accepts,
        // which ToStoredUtf8 can turn back into bytes.
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (s.at(i).isSurrogate() && !IsStoredByte(s.at(i)))
            return true;
    }
    return false;
}

// Answers the length of the UTF-8 character at p, 1 to 4, or 0 when the bytes there form none. It
// reads p[0] at once, so n must be at least 1.
int ValidUtf8At(const unsigned char *p, qsizetype n)
{
    const unsigned char b = p[0];
    if (b < 0x80)
        return 1;
    int len;
    // The range of the second byte is narrowed for some first bytes: E0 and F0 would otherwise
    // allow overlong forms, ED the surrogates and F4 values above U+10FFFF. C0 and C1 are missing
    // below because they begin only overlong forms.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    // The length is tested first, so a character cut off at the end is refused without reading
    // beyond it.
    if (n < len || p[1] < lo || p[1] > hi)
        return 0;
    for (int k = 2; k < len; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF)
            return 0;
    return len;
}

QString FromStoredUtf8(const char *bytes, qsizetype n)
{
    if (!bytes)
        return QString();
    // The usual case ends here. A replacement character in the result means either broken bytes or
    // a U+FFFD that was really stored, and checking the bytes tells which.
    QString decoded = QString::fromUtf8(bytes, n);
    if (!decoded.contains(QChar(0xFFFD)) || QByteArrayView(bytes, n).isValidUtf8())
        return decoded;
    // Some bytes are no UTF-8: each such byte is kept as its own character.
    QString out;
    out.reserve(n);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    for (qsizetype i = 0; i < n;) {
        const int len = ValidUtf8At(p + i, n - i);
        if (len == 0) {
            // Byte 0x83 becomes U+DC83, a lone low half that correct UTF-8 never yields, so
            // ToStoredUtf8 can find it and write the same byte back. ASCII bytes are always valid,
            // so only bytes from 0x80 up come here.
            out += QChar(char16_t(0xDC00 + p[i]));
            ++i;
        } else {
            out += QString::fromUtf8(bytes + i, len);
            i += len;
        }
    }
    return out;
}

QByteArray ToStoredUtf8(QStringView s)
{
    qsizetype i = 0;
    // Looks for the first kept byte. A pair is passed over as a whole so that its low half is not
    // tested by itself.
    for (; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        else if (IsStoredByte(s.at(i)))
            break;
    }
    // Without a kept byte the text is converted in one go.
    if (i == s.size())
        return s.toUtf8();
    QByteArray out = s.left(i).toUtf8();
    // Marks the start of the ordinary text not yet written. Each kept byte first writes the run
    // before it, then itself.
    qsizetype from = i;
    for (; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (IsStoredByte(s.at(i))) {
            out += s.mid(from, i - from).toUtf8();
            // The reverse of FromStoredUtf8: U+DC83 becomes byte 0x83 again.
            out += char(s.at(i).unicode() - 0xDC00);
            from = i + 1;
        }
    }
    out += s.mid(from).toUtf8();
    return out;
}

bool IsEmptyText(const QString &s)
{
    // Whole code points are needed, since the tag characters lie beyond the basic plane and would
    // appear as two halves. An empty text counts as empty too, because all_of is true for no
    // elements.
    const QList<uint> chars = s.toUcs4();
    return std::all_of(chars.begin(), chars.end(), [](uint u) { return ShowsNothing(char32_t(u)); });
}

QString StrConvWide(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c >= 0x20 && c <= 0x7E) {
            out += QChar(WideOfAscii(c));
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            // The table lists the full-width forms in the order of the half-width codes, so the
            // distance from U+FF61 is the index: ｶ, U+FF76, is entry 21, カ.
            char16_t full = kHalfKanaFull[c - 0xFF61];
            if (i + 1 < s.size()) {
                const char16_t next = s.at(i + 1).unicode();
                // A kana and its voiced mark melt into one character: ｶﾞ becomes ガ, and the result
                // is one character shorter. A mark after a kana that cannot take it is converted
                // on its own in the next turn.
                if (next == 0xFF9E && CanTakeDakuten(full)) {
                    full = full == u'ウ' ? u'ヴ' : static_cast<char16_t>(full + 1);
                    ++i;
                } else if (next == 0xFF9F && CanTakeHandakuten(full)) {
                    full = static_cast<char16_t>(full + 2);
                    ++i;
                }
            }
            out += QChar(full);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString StrConvNarrow(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c >= 0xFF01 && c <= 0xFF5E) {
            // Takes the full-width forms back by the same distance: Ａ, U+FF21, becomes A, 0x41.
            out += QChar(c - 0xFF01 + 0x21);
            continue;
        }
        // Each continue in this switch goes on with the next character of the loop, so only
        // characters without a case reach the search below.
        switch (c) {
        case u'　': out += QLatin1Char(' '); continue;
        case u'”':
        case u'“': out += QLatin1Char('"'); continue;
        case u'’':
        case u'‘': out += QLatin1Char('\''); continue;
        case u'￥': out += QLatin1Char('\\'); continue;
        // ヴ does not follow ウ in Unicode, so the rule of adding 1 cannot find it.
        case u'ヴ':
            out += QChar(0xFF73);
            out += QChar(0xFF9E);
            continue;
        default: break;
        }
        bool done = false;
        // The 63 entries are the length of kHalfKanaFull. Voiced kana are found through their
        // plain one and written as two characters: ガ as ｶ and ﾞ, パ as ﾊ and ﾟ.
        for (int k = 0; k < 63 && !done; ++k) {
            const char16_t full = kHalfKanaFull[k];
            if (c == full) {
                out += QChar(0xFF61 + k);
                done = true;
            } else if (CanTakeDakuten(full) && full != u'ウ' && c == full + 1) {
                out += QChar(0xFF61 + k);
                out += QChar(0xFF9E);
                done = true;
            } else if (CanTakeHandakuten(full) && c == full + 2) {
                out += QChar(0xFF61 + k);
                out += QChar(0xFF9F);
                done = true;
            }
        }
        // Small kana without a half-width form of their own and other characters stay.
        if (!done)
            out += QChar(c);
    }
    return out;
}

QString StrConvKatakana(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // The two kana blocks lie 0x60 apart: あ, U+3042, becomes ア, U+30A2. The two iteration
        // marks stand outside the run of letters and are named separately.
        if ((u >= 0x3041 && u <= 0x3096) || u == 0x309D || u == 0x309E)
            c = QChar(u + 0x60);
    }
    return out;
}

QString StrConvHiragana(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // The reverse range: ヴ, U+30F4, becomes ゔ, U+3094. The long vowel mark ー lies outside and
        // stays.
        if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE)
            c = QChar(u - 0x60);
    }
    return out;
}

namespace {
int CharBytesCp932(char32_t c)
{
    // ASCII and half-width katakana take one byte, and everything else is counted as two without
    // asking the converter.
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F))
        return 1;
    return 2;
}
} // namespace

// Works on whole code points, so a surrogate pair counts as one character of two bytes, as in
// LeftB.
int LenB(const QString &s)
{
    int n = 0;
    for (char32_t c : s.toUcs4())
        n += CharBytesCp932(c);
    return n;
}

QString LeftB(const QString &s, int bytes)
{
    int n = 0;
    int i = 0;
    while (i < s.size()) {
        const bool pair = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(s.at(i), s.at(i + 1)) : s.at(i).unicode();
        const int w = CharBytesCp932(c);
        // Stops before a character that would not fit whole: "aあ" cut to 2 bytes gives "a", since
        // あ would need bytes 2 and 3. For 0 or fewer bytes the result is empty.
        if (n + w > bytes)
            break;
        n += w;
        i += pair ? 2 : 1;
    }
    return s.left(i);
}

namespace {
// Runs iconv over the whole input, growing the output as needed. At a sequence the converter
// cannot take, `skip` answers how many input bytes to pass over and `replacement` is written in
// their place; `clean` is cleared.
QByteArray RunIconv(iconv_t cd, QByteArray in, size_t initialSize, const std::function<size_t(unsigned char)> &skip,
                    const QByteArray &replacement, bool *clean)
{
    // Takes over the descriptor and closes it at the end, so the caller must not use it again. The
    // initial size must be above 0, because the buffer grows by doubling, and skip must answer at
    // least 1 or the loop would not move on.
    QByteArray out;
    out.resize(qsizetype(initialSize));
    char *src = in.data();
    size_t srcLeft = in.size();
    char *dst = out.data();
    size_t dstLeft = out.size();
    auto reserve = [&](size_t need) {
        while (dstLeft < need) {
            // Kept as a distance, since resizing may move the buffer and leave dst pointing at the
            // old place.
            const ptrdiff_t used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = out.size() - used;
        }
    };
    while (srcLeft > 0) {
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG) {
            // Asking for one byte more than is left forces at least one doubling before the next
            // try.
            reserve(dstLeft + 1);
            continue;
        }
        // The flag is only ever cleared here, so the caller sets it to true beforehand.
        if (clean)
            *clean = false;
        // iconv leaves src at the start of the sequence it refused, so this is its first byte. An
        // incomplete character at the end also comes here.
        const size_t len = std::min(skip(static_cast<unsigned char>(*src)), srcLeft);
        src += len;
        srcLeft -= len;
        reserve(size_t(replacement.size()));
        std::memcpy(dst, replacement.constData(), size_t(replacement.size()));
        dst += replacement.size();
        dstLeft -= size_t(replacement.size());
    }
    // A call without input lets the converter write whatever it still holds back.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    iconv_close(cd);
    out.resize(dst - out.data());
    return out;
}
} // namespace

namespace {
// The CP932 code of each character of the basic plane, as the converter gives it for that
// character alone (CP932 keeps no state between characters): a byte as itself, two bytes as
// lead << 8 | trail (the lead is 0x81 or more), kNoCp932 where CP932 has none (the surrogate
// halves included). Found once, the first time text is converted (a few milliseconds: each
// character handed to the converter as the UTF-16 it is, without a text made for it); empty
// without a converter.
constexpr uint16_t kNoCp932 = 0xFFFF;

const std::vector<uint16_t> &Cp932Codes()
{
    // A local static is set up once even when several threads arrive together, and the table is
    // only read after that.
    static const std::vector<uint16_t> codes = [] {
        std::vector<uint16_t> t;
        iconv_t cd = OpenIconv("CP932", "UTF-16LE");
        // An empty table tells WriteCp932 that there is no converter.
        if (cd == reinterpret_cast<iconv_t>(-1))
            return t;
        t.assign(0x10000, kNoCp932);
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            // Low byte first, to match the UTF-16LE the converter was opened with.
            const unsigned char in[2] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>(c >> 8)};
            char out[8];
            char *src = const_cast<char *>(reinterpret_cast<const char *>(in));
            char *dst = out;
            size_t srcLeft = sizeof in;
            size_t dstLeft = sizeof out;
            // An entry skipped here keeps kNoCp932, which was filled in for the whole table
            // before.
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) {
                // The converter starts afresh after a character it cannot take.
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                continue;
            }
            const auto *b = reinterpret_cast<const unsigned char *>(out);
            const size_t n = size_t(dst - out);
            // A two-byte code is 0x8100 or more and a single byte stays below 0x100, so WriteCp932
            // can tell them apart by size alone. あ, U+3042, is stored as 0x82A0.
            if (n == 1)
                t[c] = b[0];
            else if (n == 2 && b[0] >= 0x81)
                t[c] = uint16_t(b[0] << 8 | b[1]);
        }
        iconv_close(cd);
        return t;
    }();
    return codes;
}
} // namespace

// Writes without checking for room: the caller provides two bytes for each UTF-16 unit, which also
// covers a doubled quote. The count in replaced is added to, not reset, so it can run over several
// texts. Returns the place after the last byte written.
char *WriteCp932(char *dst, QStringView s, qsizetype &replaced, bool doubleQuotes)
{
    // The table read through a pointer of its own: the bytes written could otherwise be taken
    // to change the vector, which would be read again for every character.
    const std::vector<uint16_t> &table = Cp932Codes();
    const uint16_t *codes = table.empty() ? nullptr : table.data();
    // A character CP932 cannot hold (beyond the basic plane, or half a surrogate pair): one "?".
    // Without the converter only ASCII can be written as it is.
    const QChar *c = s.data();
    const QChar *end = c + s.size();
    for (; c < end; ++c) {
        const char16_t u = c->unicode();
        // A pair is two units but one character, so it gives a single "?" and counts once.
        if (QChar::isHighSurrogate(u) && c + 1 < end && c[1].isLowSurrogate()) {
            ++c;
            *dst++ = '?';
            ++replaced;
            continue;
        }
        const uint16_t code = codes ? codes[u] : (u < 0x80 ? u : kNoCp932);
        if (code == kNoCp932) {
            *dst++ = '?';
            ++replaced;
        } else if (code < 0x100) {
            *dst++ = char(code);
            if (doubleQuotes && u == u'"')
                *dst++ = '"';
        } else {
            *dst++ = char(code >> 8);
            *dst++ = char(code & 0xFF);
        }
    }
    return dst;
}

// Builds the table ahead of time, so that the first conversion does not have to wait for it.
void PrepareCp932() { Cp932Codes(); }

qsizetype AppendCp932(QByteArray &out, QStringView s)
{
    if (s.isEmpty())
        return 0;
    qsizetype replaced = 0;
    const qsizetype at = out.size();
    // Grown to the largest size the text can need and cut to what was written, which avoids
    // testing for room at every character.
    out.resize(at + s.size() * 2);
    char *end = WriteCp932(out.data() + at, s, replaced);
    out.truncate(end - out.data());
    return replaced;
}

QByteArray ToCp932Counted(const QString &s, qsizetype &replaced)
{
    QByteArray out;
    // Sets the count afresh, unlike WriteCp932, which adds to it.
    replaced = AppendCp932(out, s);
    return out;
}

QByteArray ToCp932(const QString &s, bool *lossless)
{
    qsizetype replaced = 0;
    QByteArray out = ToCp932Counted(s, replaced);
    // Lossless means that no character had to be replaced by "?". Null may be passed by callers
    // who do not ask.
    if (lossless)
        *lossless = replaced == 0;
    return out;
}

QByteArray ToCp932(const QString &s) { return ToCp932(s, nullptr); }

QString FromCp932(const QByteArray &b, bool *valid)
{
    if (valid)
        *valid = true;
    if (b.isEmpty())
        return QString();
    iconv_t cd = OpenIconv("UTF-8", "CP932");
    // Without a converter the bytes are read as Latin-1, one character each, and the text is
    // reported as not valid.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (valid)
            *valid = false;
        return QString::fromLatin1(b);
    }
    // An undecodable byte: the replacement character, then go on after it.
    const QByteArray out = RunIconv(
        cd, b, size_t(b.size()) * 3 + 16, [](unsigned char) -> size_t { return 1; }, QByteArrayLiteral("\xEF\xBF\xBD"),
        valid);
    return QString::fromUtf8(out);
}

QString FromCp932(const QByteArray &b) { return FromCp932(b, nullptr); }
