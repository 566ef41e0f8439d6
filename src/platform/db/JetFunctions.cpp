/*
 * Supplies SQLite with Access-style text, number, date and LIKE functions, so that statements
 * calling them by their jet_ names run inside the engine. Register binds a table of callbacks to
 * one connection; SQLite then calls them per row, and each reads its arguments through TextOf,
 * QTextOf, NumberOf or DateOf and answers through ResultText or ResultNumber. A callback that
 * returns without setting a result answers NULL, which is how NULL passes through many of them.
 * LIKE patterns are compiled once into elements and matched against decoded code points, by the
 * SQL function and by JetFunctions::Like alike. The state shared between calls is the optional
 * fixed time gNow, kept under its mutex and read by the clock functions.
 */
#include "JetFunctions.h"
#include "JetTranslator.h"
#include "RecordsetData.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <sqlite3.h>

#include <QDate>
#include <QMutex>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------------ text helpers

// A stored text's characters. A byte that is no part of a valid UTF-8 sequence (a text an older
// program wrote, or a stray byte read and written back as read) is a character of its own,
// U+DC00 plus the byte as FromStoredUtf8 reads it: never the start of a character that takes the
// bytes after it, so a LIKE pattern's escape ("[%]") after such a byte keeps its meaning.
void DecodeUtf8(const unsigned char *s, int n, std::u32string &out)
{
    // The buffer is emptied first, so a caller may reuse it. No byte yields more than one
    // character, so n places are enough and the loop never reallocates.
    out.clear();
    out.reserve(n);
    int i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The bytes left are passed along as the limit for the sequence. A length of 0 means that
        // no valid sequence starts here, and only this one byte is then consumed.
        const int len = ValidUtf8At(s + i, n - i);
        if (len == 0) {
            out.push_back(char32_t(0xDC00 + c));
            ++i;
            continue;
        }
        // The lead byte's bits: 110xxxxx, 1110xxxx or 11110xxx.
        char32_t cp = c & (0x7F >> len);
        // Each following byte adds its low six bits. For E3 81 82, the lead gives 3, then 3 * 64 +
        // 1 = 0xC1, then 0xC1 * 64 + 2 = U+3042.
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
}

// Going through UTF-8 joins a surrogate pair into one code point, so "_" in a pattern takes such a
// character whole.
std::u32string ToU32(const QString &s)
{
    std::u32string out;
    const QByteArray u = s.toUtf8();
    DecodeUtf8(reinterpret_cast<const unsigned char *>(u.constData()), u.size(), out);
    return out;
}

// ------------------------------------------------------------------ LIKE

struct LikeElement {
    // Lit compares with c, which is stored already folded; Set uses ranges and negate. One and Any
    // need no data: One takes exactly one character, Any takes a run of any length, also an empty
    // one.
    enum Kind : unsigned char { Lit, One, Any, Set };
    explicit LikeElement(Kind k) : kind(k) {}
    Kind kind;
    bool negate = false;
    char32_t c = 0;
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

using LikePattern = std::vector<LikeElement>;

// Folds ASCII letters only. Full-width letters and accented letters compare exactly.
inline char32_t Fold(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }

// Turns a pattern into elements and returns false for a "[" without a "]" or for a range whose
// ends are reversed. On false, out may hold the elements compiled so far and must not be matched.
bool CompileLike(const std::u32string &p, LikePattern &out)
{
    out.clear();
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        LikeElement e(LikeElement::Lit);
        if (c == U'%') {
            // A run of "%" means the same as a single one, so it is stored once. This also holds
            // for "%[]%", as the empty brackets between add no element.
            if (!out.empty() && out.back().kind == LikeElement::Any)
                continue;
            e.kind = LikeElement::Any;
        } else if (c == U'_') {
            e.kind = LikeElement::One;
        } else if (c == U'[') {
            // The first "]" after the bracket closes the set, so a set cannot contain "]". Every
            // other special character loses its meaning inside: "[%]", "[_]" and "[[]" match the
            // character itself.
            const size_t close = p.find(U']', i + 1);
            if (close == std::u32string::npos)
                return false;
            std::u32string set = p.substr(i + 1, close - i - 1);
            i = close;
            if (set.empty())
                continue; // "[]" stands for nothing
            e.kind = LikeElement::Set;
            // "!" negates only when something follows it, so "[!]" matches an exclamation mark
            // while "[!0-9]" matches a character that is no digit.
            if (set[0] == U'!' && set.size() > 1) {
                e.negate = true;
                set.erase(0, 1);
            }
            for (size_t k = 0; k < set.size();) {
                // A "-" makes a range only with a character on both sides. "a-c" becomes the range
                // a to c, but in "a-" the test 0 + 2 < 2 fails, and "a" and "-" are stored as
                // single characters.
                if (k + 2 < set.size() && set[k + 1] == U'-') {
                    // The ends are compared as written, before any folding, so "[a-Z]" is refused:
                    // "a" is 97 and "Z" is 90.
                    if (set[k] > set[k + 2])
                        return false;
                    e.ranges.emplace_back(set[k], set[k + 2]);
                    k += 3;
                } else {
                    e.ranges.emplace_back(set[k], set[k]);
                    ++k;
                }
            }
        } else {
            e.c = Fold(c);
        }
        out.push_back(std::move(e));
    }
    return true;
}

// The ranges keep the case they were written in, so the character is tried as it is, in lower case
// and in upper case. "b" hits [A-C] through "B".
bool InSet(const LikeElement &e, char32_t c)
{
    const char32_t lower = Fold(c);
    const char32_t upper = (c >= U'a' && c <= U'z') ? c - 32 : c;
    bool hit = false;
    for (const auto &r : e.ranges) {
        if ((c >= r.first && c <= r.second) || (lower >= r.first && lower <= r.second) ||
            (upper >= r.first && upper <= r.second)) {
            hit = true;
            break;
        }
    }
    // Negation flips the answer: for [!A-C], "b" is a hit and gives false, while "x" is none and
    // gives true.
    return hit != e.negate;
}

bool MatchOne(const LikeElement &e, char32_t c)
{
    switch (e.kind) {
    case LikeElement::Lit: return e.c == Fold(c);
    case LikeElement::One: return true;
    case LikeElement::Set: return InSet(e, c);
    default: return false;
    }
}

// Matches without recursion by remembering only the latest "%" and how much text it has taken.
// Earlier ones need no second try, because a later "%" can absorb whatever they would have given
// up.
bool MatchLike(const LikePattern &p, const std::u32string &s)
{
    size_t pi = 0, si = 0;
    size_t starP = std::u32string::npos, starS = 0;
    while (si < s.size()) {
        // "%" is tested before MatchOne, which answers false for it. It first takes nothing; starP
        // and starS record where to resume if the rest does not fit.
        if (pi < p.size() && p[pi].kind == LikeElement::Any) {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && MatchOne(p[pi], s[si])) {
            ++pi;
            ++si;
        } else if (starP != std::u32string::npos) {
            // On a mismatch the "%" takes one more character and the elements after it start over.
            // With "%ab" on "aab", the second "a" fails against "b", starS goes from 0 to 1, and
            // "ab" then matches from there.
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // Once the text is used up, trailing "%" may stand for nothing; any other element left over
    // means no match. An empty pattern therefore matches only an empty text.
    while (pi < p.size() && p[pi].kind == LikeElement::Any)
        ++pi;
    return pi == p.size();
}

// The text of a value as the runtime writes it; numbers without ".0".
std::string TextOf(sqlite3_value *v)
{
    // NULL must be ruled out by the caller, since SQLite has no text pointer for it. Text is
    // returned as its stored bytes without decoding, so FnConcat passes on even bytes that are not
    // valid UTF-8. The pointer is fetched before the length, because fetching it may convert the
    // value.
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT: return DbNumberText(sqlite3_value_double(v)).toStdString();
    default: {
        const unsigned char *t = sqlite3_value_text(v);
        return std::string(reinterpret_cast<const char *>(t), sqlite3_value_bytes(v));
    }
    }
}

// The same as TextOf, but decoded for the functions that count or change characters.
QString QTextOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return DbNumberText(sqlite3_value_double(v));
    return FromStoredUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = ToStoredUtf8(s);
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, as u ends with this function.
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

void ResultNumber(sqlite3_context *ctx, double d)
{
    // Whole values are handed back as integers, so 3.0 reads as 3 and 2.5 stays a double. The
    // bound lies just under the 64-bit limit of about 9.223e18; casting a larger value would be
    // undefined.
    if (std::floor(d) == d && std::fabs(d) < 9.2e18)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

// Sets the statement's error; a caller must return straight after it, since a result set later
// would replace the outcome.
void TypeMismatch(sqlite3_context *ctx) { sqlite3_result_error(ctx, "型が一致しません。", -1); }

bool AnyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Number of a value: numbers as they are, text when it reads as a number.
bool NumberOf(sqlite3_value *v, double *out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: *out = sqlite3_value_double(v); return true;
    case SQLITE_TEXT: {
        // Surrounding blanks and thousands separators are dropped before the conversion, so "
        // 1,234 " reads as 1234. The output counts only when true is returned; NULL and blobs give
        // false and leave it untouched.
        QString s = QTextOf(v).trimmed();
        s.remove(u',');
        bool ok = false;
        *out = s.toDouble(&ok);
        return ok;
    }
    default: return false;
    }
}

// Runs a conversion of the runtime; its error becomes the statement's error.
template <typename F>
void Guard(sqlite3_context *ctx, F &&f)
{
    // The callbacks are called from SQLite's C code, which an exception must not pass through, so
    // the error is turned into a result here.
    try {
        f();
    } catch (const AppError &e) {
        const QByteArray msg = e.Description().toUtf8();
        sqlite3_result_error(ctx, msg.constData(), msg.size());
    }
}

// ------------------------------------------------------------------ functions

void FnLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // SQLite evaluates "X LIKE Y" as like(Y, X), so argv[0] is the pattern and argv[1] the value.
    if (AnyNull(2, argv))
        return; // NULL
    // The compiled pattern is attached to argument 0. While that argument is constant in the
    // statement, SQLite can hand it back for later rows, which saves compiling it per row.
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        std::u32string p;
        DecodeUtf8(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), p);
        auto *compiled = new LikePattern;
        if (!CompileLike(p, *compiled)) {
            delete compiled;
            sqlite3_result_error(ctx, "パターン文字列が無効です。", -1);
            return;
        }
        // From here SQLite owns the compiled pattern and frees it through the given function. It
        // may do so during this very call, so compiled must not be used again and the pointer is
        // asked for anew.
        sqlite3_set_auxdata(ctx, 0, compiled, [](void *x) { delete static_cast<LikePattern *>(x); });
        pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) { // SQLite may drop auxiliary data at once: use a local copy
            LikePattern local;
            // The result needs no check, as the same text has just compiled.
            CompileLike(p, local);
            std::u32string s;
            const std::string text = TextOf(argv[1]);
            DecodeUtf8(reinterpret_cast<const unsigned char *>(text.data()), int(text.size()), s);
            sqlite3_result_int(ctx, MatchLike(local, s) ? 1 : 0);
            return;
        }
    }
    std::u32string s;
    const std::string text = TextOf(argv[1]);
    DecodeUtf8(reinterpret_cast<const unsigned char *>(text.data()), int(text.size()), s);
    sqlite3_result_int(ctx, MatchLike(*pattern, s) ? 1 : 0);
    (void)argc;
}

void FnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    std::string out;
    bool any = false;
    // NULL operands are skipped, so 'a' joined with NULL gives 'a'. The result is NULL only when
    // no operand holds a value; an empty text counts as a value.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        any = true;
        out += TextOf(argv[i]);
    }
    if (any)
        sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

void FnIsNull(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // True is -1 here, as in Visual Basic, whereas the LIKE function answers 1.
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void FnNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // The value is passed on with its own type, so a number stays a number. The replacement is
    // passed on in the same way and may itself be NULL; without one the answer is an empty text.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// Guards gNow, which any thread running a statement may read while SetNow writes it. An invalid
// gNow means that the machine's clock is used.
QMutex gNowMutex;
QDateTime gNow;

void FnNow(sqlite3_context *ctx, int, sqlite3_value **)
{
    {
        QMutexLocker lock(&gNowMutex);
        if (gNow.isValid())
            return ResultText(ctx, gNow.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    }
    // The machine's local time, read the cheap way: statements may call this per row.
    const std::time_t now = std::time(nullptr);
    // localtime_r fills a local structure, so threads do not share a buffer. Its years count from
    // 1900 and its months from 0, hence the additions below.
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    sqlite3_result_text(ctx, buf, n, SQLITE_TRANSIENT);
}

void FnDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    ResultText(ctx, JetFunctions::Now().date().toString(QStringLiteral("yyyy/MM/dd")));
}

void FnTime(sqlite3_context *ctx, int, sqlite3_value **)
{
    // A time alone carries the date 1899/12/30, day zero of the OLE date type.
    ResultText(ctx, QStringLiteral("1899/12/30 ") + JetFunctions::Now().time().toString(QStringLiteral("HH:mm:ss")));
}

void FnLeft(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const int n = sqlite3_value_int(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "プロシージャの呼び出し、または引数が不正です。", -1);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // Leading ASCII characters are as many bytes: taken where they stand.
        const auto *text = sqlite3_value_text(argv[0]);
        const int bytes = sqlite3_value_bytes(argv[0]);
        int k = 0;
        // Counts leading ASCII characters up to n. For "ab漢" and n = 2, k reaches n and the two
        // bytes are the answer; for n = 3 the scan stops at k = 2 with bytes left, and the decoded
        // text is cut instead.
        while (k < bytes && k < n && text[k] < 0x80)
            ++k;
        if (k == n || k == bytes)
            return sqlite3_result_text(ctx, reinterpret_cast<const char *>(text), k, SQLITE_TRANSIENT);
    }
    ResultText(ctx, QTextOf(argv[0]).left(n));
}

void FnRight(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const int n = sqlite3_value_int(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "プロシージャの呼び出し、または引数が不正です。", -1);
    // Characters are counted from the end, which needs the whole text decoded. A count beyond the
    // length gives the whole text.
    ResultText(ctx, QTextOf(argv[0]).right(n));
}

void FnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const int start = sqlite3_value_int(argv[1]);
    // -1 tells QString::mid to take everything up to the end, so it must come only from a missing
    // third argument; a negative length from the statement is refused below.
    const int len = argc > 2 ? sqlite3_value_int(argv[2]) : -1;
    if (start < 1 || (argc > 2 && len < 0))
        return sqlite3_result_error(ctx, "プロシージャの呼び出し、または引数が不正です。", -1);
    // Positions count from 1 in the statement and from 0 in QString: start 2 with length 3 on
    // "abcdef" gives "bcd".
    ResultText(ctx, QTextOf(argv[0]).mid(start - 1, len));
}

void FnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    // Counts UTF-16 units, as the Left, Right, Mid and InStr functions do. A character above
    // U+FFFF counts as two here, though "_" in LIKE takes it as one.
    sqlite3_result_int(ctx, int(QTextOf(argv[0]).size()));
}

// Removes only the ordinary space U+0020; tabs and the full-width space stay. "  ab " trimmed on
// both sides gives a = 2 and b = 4, so two characters are taken. In an all-space text the ends
// meet and the result is empty.
void Trim(sqlite3_context *ctx, sqlite3_value *v, bool left, bool right)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return;
    QString s = QTextOf(v);
    int a = 0, b = s.size();
    if (left)
        while (a < b && s[a] == u' ')
            ++a;
    if (right)
        while (b > a && s[b - 1] == u' ')
            --b;
    ResultText(ctx, s.mid(a, b - a));
}

void FnTrim(sqlite3_context *ctx, int, sqlite3_value **argv) { Trim(ctx, argv[0], true, true); }
void FnLTrim(sqlite3_context *ctx, int, sqlite3_value **argv) { Trim(ctx, argv[0], true, false); }
void FnRTrim(sqlite3_context *ctx, int, sqlite3_value **argv) { Trim(ctx, argv[0], false, true); }

void FnUCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        ResultText(ctx, QTextOf(argv[0]).toUpper());
}

void FnLCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        ResultText(ctx, QTextOf(argv[0]).toLower());
}

// InStr([start,] text, sought): 1-based position, 0 when absent.
void FnInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    int start = 1;
    sqlite3_value *text = argv[0], *sought = argv[1];
    // The optional start comes first, so with three arguments the other two move up by one.
    if (argc == 3) {
        start = sqlite3_value_int(argv[0]);
        text = argv[1];
        sought = argv[2];
    }
    if (start < 1)
        return sqlite3_result_error(ctx, "プロシージャの呼び出し、または引数が不正です。", -1);
    if (sqlite3_value_type(text) == SQLITE_NULL || sqlite3_value_type(sought) == SQLITE_NULL)
        return;
    const QString s = QTextOf(text), f = QTextOf(sought);
    // A start beyond the text finds nothing. An empty sought text may also start just behind the
    // last character, where it is found: position 4 in "abc".
    if (start > s.size() + (f.isEmpty() ? 1 : 0))
        return sqlite3_result_int(ctx, 0);
    // indexOf counts from 0 and gives -1 when absent, so adding 1 yields both the position and the
    // 0. Seeking "a" in "abca" from 2 finds index 3, answered as 4.
    sqlite3_result_int(ctx, int(s.indexOf(f, start - 1)) + 1);
}

// Val: the leading number of a text.
void FnVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return TypeMismatch(ctx);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]);
    // Stored digits alone (at most 15, exact) are their value, read where they stand; an ORDER BY
    // of number texts asks for every row's.
    const auto *text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    if (bytes > 0 && bytes <= 15) {
        sqlite3_int64 digits = 0;
        int k = 0;
        for (; k < bytes && text[k] >= '0' && text[k] <= '9'; ++k)
            digits = digits * 10 + (text[k] - '0');
        // One character other than a digit stops the loop early, and the text goes to Val below.
        // "007" is answered here as 7; "12a", "-5" and "1.5" are not.
        if (k == bytes)
            return sqlite3_result_int64(ctx, digits);
    }
    ResultNumber(ctx, Val(QTextOf(argv[0])));
}

void FnCStr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return TypeMismatch(ctx); // CStr(Null) is an error
    ResultText(ctx, QTextOf(argv[0]));
}

void FnCLng(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Guard(ctx, [&] {
        // Only real numbers are read as doubles. For a text SQLite would read its leading digits,
        // or 0, without complaint; the runtime's own conversion decides instead, and its error
        // reaches the statement through Guard.
        const int type = sqlite3_value_type(argv[0]);
        const int32_t v = (type == SQLITE_INTEGER || type == SQLITE_FLOAT) ? CLng(sqlite3_value_double(argv[0]))
                                                                           : CLng(QTextOf(argv[0]));
        sqlite3_result_int(ctx, v);
    });
}

void FnCInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Guard(ctx, [&] {
        const int type = sqlite3_value_type(argv[0]);
        const int16_t v = (type == SQLITE_INTEGER || type == SQLITE_FLOAT) ? CInt(sqlite3_value_double(argv[0]))
                                                                           : CInt(QTextOf(argv[0]));
        sqlite3_result_int(ctx, v);
    });
}

void FnCDbl(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Guard(ctx, [&] {
        const int type = sqlite3_value_type(argv[0]);
        // The result stays a double even when whole, unlike the currency conversion, which returns
        // whole amounts as integers.
        sqlite3_result_double(ctx, (type == SQLITE_INTEGER || type == SQLITE_FLOAT) ? sqlite3_value_double(argv[0])
                                                                                    : CDbl(QTextOf(argv[0])));
    });
}

void FnCCur(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Guard(ctx, [&] {
        const int type = sqlite3_value_type(argv[0]);
        ResultNumber(ctx, (type == SQLITE_INTEGER || type == SQLITE_FLOAT) ? CCur(sqlite3_value_double(argv[0]))
                                                                           : CCur(QTextOf(argv[0])));
    });
}

void FnRound(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    double d;
    if (!NumberOf(argv[0], &d))
        return TypeMismatch(ctx);
    // Without a second argument, or with NULL there, which SQLite reads as 0, the value is rounded
    // to a whole number.
    ResultNumber(ctx, RoundHalfEven(d, argc > 1 ? sqlite3_value_int(argv[1]) : 0));
}

// Format(value, pattern) as the runtime formats; a number by its value, a text as text.
void FnFormat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const QString pattern = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? QTextOf(argv[1]) : QString();
    Guard(ctx, [&] {
        const int type = sqlite3_value_type(argv[0]);
        // A missing, NULL or empty pattern gives the value's plain text. Otherwise the storage
        // type picks the formatting, so a text of digits is still formatted as a text.
        if (pattern.isEmpty())
            ResultText(ctx, QTextOf(argv[0]));
        else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            ResultText(ctx, Format(sqlite3_value_double(argv[0]), pattern));
        else
            ResultText(ctx, Format(QTextOf(argv[0]), pattern));
    });
}

// StrConv(text, mode): 4 full width, 8 half width, 16 katakana, 32 hiragana.
void FnStrConv(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const int mode = sqlite3_value_int(argv[1]);
    QString s = QTextOf(argv[0]);
    // The bits are applied in a fixed order, kana before width. Mode 24 (16 + 8) thus first turns
    // hiragana into katakana, which has half-width forms, and then narrows it. Of two opposing
    // bits the later step decides.
    if (mode & 16)
        s = StrConvKatakana(s);
    if (mode & 32)
        s = StrConvHiragana(s);
    if (mode & 4)
        s = StrConvWide(s);
    if (mode & 8)
        s = StrConvNarrow(s);
    ResultText(ctx, s);
}

void FnInt(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    double d;
    if (!NumberOf(argv[0], &d))
        return TypeMismatch(ctx);
    // Rounds toward minus infinity, so -2.5 gives -3; FnFix cuts the fraction and gives -2.
    ResultNumber(ctx, std::floor(d));
}

void FnFix(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    double d;
    if (!NumberOf(argv[0], &d))
        return TypeMismatch(ctx);
    ResultNumber(ctx, std::trunc(d));
}

void FnSgn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    double d;
    if (!NumberOf(argv[0], &d))
        return TypeMismatch(ctx);
    sqlite3_result_int(ctx, d > 0 ? 1 : (d < 0 ? -1 : 0));
}

void FnSpace(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // SQLite reads NULL as 0 here, so the answer to NULL is an empty text.
    const int n = sqlite3_value_int(argv[0]);
    if (n < 0)
        return sqlite3_result_error(ctx, "プロシージャの呼び出し、または引数が不正です。", -1);
    const std::string s(size_t(n), ' ');
    sqlite3_result_text(ctx, s.data(), n, SQLITE_TRANSIENT);
}

void FnAsc(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const QString s = QTextOf(argv[0]);
    if (s.isEmpty())
        return sqlite3_result_error(ctx, "プロシージャの呼び出し、または引数が不正です。", -1);
    // The first UTF-16 unit's code: 65 for "A", 12354 for "あ".
    sqlite3_result_int(ctx, s[0].unicode());
}

void FnChr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    ResultText(ctx, QString(QChar(char16_t(sqlite3_value_int(argv[0])))));
}

// A date text: yyyy/mm/dd[ hh:nn:ss] (also with '-').
bool DateOf(sqlite3_value *v, QDate *date, QString *normal)
{
    QString s = QTextOf(v).trimmed();
    // Dashes become slashes before the check, so "2024-03-05" is read as "2024/03/05".
    s.replace(u'-', u'/');
    const QString text = JetTranslator::DateLiteralText(s);
    if (text.isEmpty())
        return false;
    *date = QDate::fromString(text.left(10), QStringLiteral("yyyy/MM/dd"));
    // Handed out before the date itself is checked, so it counts only when the function returns
    // true.
    if (normal)
        *normal = text;
    return date->isValid();
}

void DatePart(sqlite3_context *ctx, sqlite3_value **argv, int which)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    QDate d;
    if (!DateOf(argv[0], &d, nullptr))
        return TypeMismatch(ctx);
    // which selects 0 for the year, 1 for the month and anything else for the day.
    sqlite3_result_int(ctx, which == 0 ? d.year() : (which == 1 ? d.month() : d.day()));
}

void FnYear(sqlite3_context *ctx, int, sqlite3_value **argv) { DatePart(ctx, argv, 0); }
void FnMonth(sqlite3_context *ctx, int, sqlite3_value **argv) { DatePart(ctx, argv, 1); }
void FnDay(sqlite3_context *ctx, int, sqlite3_value **argv) { DatePart(ctx, argv, 2); }

void FnCDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // NULL is an error here, whereas the year, month and day of NULL are NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return TypeMismatch(ctx);
    QDate d;
    QString text;
    if (!DateOf(argv[0], &d, &text))
        return TypeMismatch(ctx);
    ResultText(ctx, text);
}

} // namespace

namespace JetFunctions {

// Sets the time for every connection of the process. An invalid QDateTime brings the machine's
// clock back.
void SetNow(const QDateTime &now)
{
    QMutexLocker lock(&gNowMutex);
    gNow = now;
}

QDateTime Now()
{
    {
        QMutexLocker lock(&gNowMutex);
        if (gNow.isValid())
            return gNow;
    }
    return QDateTime::currentDateTime();
}

// Compiles the pattern anew at each call. A faulty pattern also returns false; only ok tells it
// from a value that does not match.
bool Like(const QString &value, const QString &pattern, bool *ok)
{
    LikePattern p;
    const bool good = CompileLike(ToU32(pattern), p);
    if (ok)
        *ok = good;
    return good && MatchLike(p, ToU32(value));
}

QString ValueText(sqlite3_value *v) { return QTextOf(v); }

int Register(sqlite3 *db)
{
    struct Def {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
        bool deterministic;
    };
    // The argument counts are a contract: SQLite rejects a call with another count, so callbacks
    // read argv[0] or argv[1] without checking argc. A name listed twice is registered once per
    // count. "like" with two arguments replaces the engine's LIKE operator on this connection; the
    // form with ESCAPE is not in the table.
    static const Def defs[] = {
        {"like", 2, FnLike, true},         {"jet_concat", -1, FnConcat, true},  {"jet_isnull", 1, FnIsNull, true},
        {"jet_nz", 1, FnNz, true},         {"jet_nz", 2, FnNz, true},           {"jet_now", 0, FnNow, false},
        {"jet_date", 0, FnDate, false},    {"jet_time", 0, FnTime, false},      {"jet_left", 2, FnLeft, true},
        {"jet_right", 2, FnRight, true},   {"jet_mid", 2, FnMid, true},         {"jet_mid", 3, FnMid, true},
        {"jet_len", 1, FnLen, true},       {"jet_trim", 1, FnTrim, true},       {"jet_ltrim", 1, FnLTrim, true},
        {"jet_rtrim", 1, FnRTrim, true},   {"jet_ucase", 1, FnUCase, true},     {"jet_lcase", 1, FnLCase, true},
        {"jet_instr", 2, FnInStr, true},   {"jet_instr", 3, FnInStr, true},     {"jet_val", 1, FnVal, true},
        {"jet_cstr", 1, FnCStr, true},     {"jet_clng", 1, FnCLng, true},       {"jet_cint", 1, FnCInt, true},
        {"jet_cdbl", 1, FnCDbl, true},     {"jet_ccur", 1, FnCCur, true},       {"jet_round", 1, FnRound, true},
        {"jet_round", 2, FnRound, true},   {"jet_int", 1, FnInt, true},         {"jet_fix", 1, FnFix, true},
        {"jet_sgn", 1, FnSgn, true},       {"jet_space", 1, FnSpace, true},     {"jet_asc", 1, FnAsc, true},
        {"jet_chr", 1, FnChr, true},       {"jet_year", 1, FnYear, true},       {"jet_month", 1, FnMonth, true},
        {"jet_day", 1, FnDay, true},       {"jet_cdate", 1, FnCDate, true},     {"jet_format", 1, FnFormat, true},
        {"jet_format", 2, FnFormat, true}, {"jet_strconv", 2, FnStrConv, true},
    };
    for (const Def &d : defs) {
        // A deterministic function may be evaluated once for constant arguments and used in an
        // index. The clock functions must not carry that flag, as their answer changes between
        // calls. SQLITE_INNOCUOUS permits use in views and triggers even where the schema is not
        // trusted.
        const int flags = SQLITE_UTF8 | (d.deterministic ? SQLITE_DETERMINISTIC : 0) | SQLITE_INNOCUOUS;
        const int rc = sqlite3_create_function_v2(db, d.name, d.args, flags, nullptr, d.fn, nullptr, nullptr, nullptr);
        // Stops at the first failure and returns SQLite's code; functions registered before it
        // stay on the connection.
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace JetFunctions
