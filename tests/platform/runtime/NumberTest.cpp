// Numbers from text, conversions with their errors, rounding and integer arithmetic.
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The error number a call raises, or 0 when it returns.
long ErrorOf(const std::function<void()> &f)
{
    // Only AppError is turned into a number; an exception of another type leaves this function and
    // fails the calling test.
    try {
        f();
    } catch (const AppError &e) {
        return e.Number();
    }
    // The rows below use 0 in their error column for a call that must succeed.
    return 0;
}

} // namespace

TEST(Val, ReadsTheLeadingNumber)
{
    struct Row {
        const char *in;
        double expected;
    };
    // Val takes what it can from the front and gives 0 where no number starts, without raising.
    // "1.2.3" stops at the second point and gives 1.2, and "2.5E-1x" gives 0.25. Hexadecimal of
    // four digits is read as a signed 16-bit value: "&hFFFF" is 65535 - 65536 = -1.
    const Row rows[] = {
        {"", 0},          {"abc", 0},     {"123", 123}, {"  42  ", 42}, {"1,234", 1}, // a comma ends the number
        {"12.5kg", 12.5}, {"1 2 3", 123},                                             // blanks inside are skipped
        {"-3.25", -3.25}, {"+7", 7},      {".5", 0.5},  {"1.2.3", 1.2}, {"1e3", 1000}, {"2.5E-1x", 0.25},
        {"1e", 1}, // an exponent without digits is ignored
        {"&H1F", 31},     {"&hFFFF", -1}, {"&O17", 15}, {"&Hzz", 0},    {"１２３", 0}, // full-width digits are not digits
        {"\t\n 9", 9},
    };
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(r.in)), r.expected) << r.in;
}

TEST(IsNumeric, AcceptsWhatConvertsAndNothingElse)
{
    struct Row {
        const char *in;
        bool numeric;
        double value;
    };
    // Unlike Val, the whole text must be a number, apart from blanks around it: "12a" is refused.
    // A minus may follow the digits, and parentheses mean negative, so "3-" is -3 and "(5)" is -5.
    // Commas need digits on both sides. "1e400" is well formed but beyond the range of a double,
    // and is refused as well.
    const Row rows[] = {
        {"0", true, 0},
        {"12500", true, 12500},
        {" 12 ", true, 12},
        {"1,234", true, 1234},
        {"1,234,567.5", true, 1234567.5},
        {"-1,000", true, -1000},
        {"+3", true, 3},
        {"3-", true, -3},
        {"(5)", true, -5},
        {"\\1,000", true, 1000},
        {"¥1,000", true, 1000},
        {"-¥500", true, -500},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1E3", true, 1000},
        {"1.5e-2", true, 0.015},
        {"&H10", true, 16},
        {"", false, 0},
        {"   ", false, 0},
        {"abc", false, 0},
        {"12a", false, 0},
        {"1.2.3", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {",1", false, 0},
        {"1,", false, 0},
        {"1e", false, 0},
        {"(5", false, 0},
        {"--5", false, 0},
        {"2024/03/05", false, 0},
        {"１２", false, 0},
        {"1e400", false, 0},
    };
    for (const Row &r : rows) {
        const QString s = QString::fromUtf8(r.in);
        EXPECT_EQ(IsNumeric(s), r.numeric) << r.in;
        // No row expects -99, so a call that returns true without storing a value is noticed.
        double v = -99;
        EXPECT_EQ(TryParseNumber(s, &v), r.numeric) << r.in;
        // The value is compared only after a success; what the variable holds after a refusal is
        // left open.
        if (r.numeric) {
            EXPECT_DOUBLE_EQ(v, r.value) << r.in;
        }
    }
}

TEST(Conversions, CLngRoundsHalfToEvenAndChecksTheRange)
{
    struct Row {
        double in;
        int32_t expected;
        long error;
    };
    // A half goes to the even neighbour: 2.5 to 2, 3.5 to 4. The range is checked after rounding,
    // which makes the two ends differ: 2147483647.5 rounds to 2147483648 and overflows, while
    // -2147483648.5 rounds to -2147483648 and still fits. That lowest value is written as a
    // subtraction because 2147483648 alone is no int literal. NaN counts as an overflow.
    const Row rows[] = {
        {0.5, 0, 0},
        {1.5, 2, 0},
        {2.5, 2, 0},
        {3.5, 4, 0},
        {-2.5, -2, 0},
        {-3.5, -4, 0},
        {2.5000001, 3, 0},
        {2147483647.0, 2147483647, 0},
        {2147483647.4, 2147483647, 0},
        {2147483647.5, 0, ERR_OVERFLOW},
        {-2147483648.5, -2147483647 - 1, 0},
        {-2147483649.0, 0, ERR_OVERFLOW},
        {1e300, 0, ERR_OVERFLOW},
        {std::numeric_limits<double>::quiet_NaN(), 0, ERR_OVERFLOW},
    };
    for (const Row &r : rows) {
        int32_t got = 0;
        // When CLng raises, the assignment does not happen, so the result is compared only for
        // rows without an error.
        EXPECT_EQ(ErrorOf([&] { got = CLng(r.in); }), r.error) << r.in;
        if (!r.error) {
            EXPECT_EQ(got, r.expected) << r.in;
        }
    }
}

TEST(Conversions, TextConversionsRaiseTypeMismatchOrOverflow)
{
    struct Row {
        const char *in;
        double expected;
        long error;
    };
    // CLng of texts
    const Row lng[] = {
        {"1,234", 1234, 0},
        {" 12 ", 12, 0},
        {"2.5", 2, 0},
        {"-7.5", -8, 0},
        {"abc", 0, ERR_TYPE_MISMATCH},
        {"", 0, ERR_TYPE_MISMATCH},
        {"12円", 0, ERR_TYPE_MISMATCH},
        {"3000000000", 0, ERR_OVERFLOW},
    };
    // A text that is no number, the empty one included, is a type mismatch; one that reads as a
    // number too large for 32 bits, "3000000000", is an overflow. The rounding is the same as for
    // a double: "-7.5" gives -8.
    for (const Row &r : lng) {
        int32_t got = 0;
        EXPECT_EQ(ErrorOf([&] { got = CLng(QString::fromUtf8(r.in)); }), r.error) << r.in;
        if (!r.error) {
            EXPECT_EQ(got, r.expected) << r.in;
        }
    }
    // The same rules with the 16-bit range: 32767.5 rounds to 32768 and overflows, while -32768.5
    // rounds to the even -32768 and fits.
    const Row intRows[] = {
        {"32767", 32767, 0}, {"32767.5", 0, ERR_OVERFLOW}, {"-32768.5", -32768, 0},
        {"0.5", 0, 0},       {"x", 0, ERR_TYPE_MISMATCH},
    };
    for (const Row &r : intRows) {
        int16_t got = 0;
        EXPECT_EQ(ErrorOf([&] { got = CInt(QString::fromUtf8(r.in)); }), r.error) << r.in;
        if (!r.error) {
            EXPECT_EQ(got, r.expected) << r.in;
        }
    }
    // CDbl tells the two failures apart where IsNumeric only says no: "1e999" is written as a
    // number but too large, hence an overflow and not a type mismatch.
    const Row dbl[] = {
        {"1,234.5", 1234.5, 0},
        {"-0.25", -0.25, 0},
        {"", 0, ERR_TYPE_MISMATCH},
        {"1e999", 0, ERR_OVERFLOW},
    };
    for (const Row &r : dbl) {
        double got = 0;
        EXPECT_EQ(ErrorOf([&] { got = CDbl(QString::fromUtf8(r.in)); }), r.error) << r.in;
        if (!r.error) {
            EXPECT_DOUBLE_EQ(got, r.expected) << r.in;
        }
    }
    // The errors carry the platform's Japanese texts.
    try {
        CLng(QStringLiteral("abc"));
        FAIL();
    } catch (const AppError &e) {
        EXPECT_EQ(e.Description(), QStringLiteral("型が一致しません。"));
    }
    try {
        // The overflow is raised here from a double, the mismatch above from a text.
        CLng(3e9);
        FAIL();
    } catch (const AppError &e) {
        EXPECT_EQ(e.Description(), QStringLiteral("オーバーフローしました。"));
    }
}

TEST(Conversions, CCurKeepsFourDecimalsHalfToEven)
{
    struct Row {
        double in;
        double expected;
        long error;
    };
    // The result keeps four decimals, so 0.00005 lies halfway between 0 and 0.0001 and goes to 0.
    // The limit lies between the last two rows: 922337203685477 times 10,000 still fits a signed
    // 64-bit integer, 1e15 times 10,000 does not.
    const Row rows[] = {
        {1.23455, 1.2346, 0}, // binary value lies just above the half
        {0.00005, 0.0, 0},    // half to even
        {0.00015, 0.0001, 0}, // stored just below the half
        {12500, 12500, 0},       {-3.14159, -3.1416, 0}, {922337203685477.0, 922337203685477.0, 0},
        {1e15, 0, ERR_OVERFLOW},
    };
    for (const Row &r : rows) {
        double got = 0;
        EXPECT_EQ(ErrorOf([&] { got = CCur(r.in); }), r.error) << r.in;
        if (!r.error) {
            EXPECT_DOUBLE_EQ(got, r.expected) << r.in;
        }
    }
    // From a text, the commas are dropped first and the rounding follows: 1000.123456 becomes
    // 1000.1235.
    EXPECT_DOUBLE_EQ(CCur(QStringLiteral("1,000.123456")), 1000.1235);
    EXPECT_EQ(ErrorOf([] { CCur(QStringLiteral("x")); }), ERR_TYPE_MISMATCH);
}

TEST(Rounding, IntFixAndBothRoundings)
{
    struct Row {
        double in;
        int decimals;
        double even;
        double away;
    };
    // The two results differ only around a half. For -1.005 the stored value lies just short of
    // the half, so RoundHalfEven gives -1.0, while RoundHalfAway goes by the decimal digits and
    // gives -1.01.
    const Row rows[] = {
        {2.5, 0, 2, 3},           {3.5, 0, 4, 4},
        {-2.5, 0, -2, -3},        {0.5, 0, 0, 1},
        {1.4999999, 0, 1, 1},     {11110.5, 0, 11110, 11111},
        {1.125, 2, 1.12, 1.13},                           // exact binary half
        {0.625, 2, 0.62, 0.63},   {1.015, 2, 1.01, 1.02}, // stored below the half; away reads its decimal form
        {-1.005, 2, -1.0, -1.01}, {123.456, 1, 123.5, 123.5},
        {0.0, 2, 0.0, 0.0},
    };
    for (const Row &r : rows) {
        EXPECT_DOUBLE_EQ(RoundHalfEven(r.in, r.decimals), r.even) << r.in << " " << r.decimals;
        EXPECT_DOUBLE_EQ(RoundHalfAway(r.in, r.decimals), r.away) << r.in << " " << r.decimals;
    }
    struct IntRow {
        double in;
        double intPart;
        double fix;
    };
    // Int goes down to the next lower whole number and Fix cuts the fraction off, so they part
    // only for negative numbers with a fraction: -0.3 gives -1 and 0.
    const IntRow ints[] = {{2.7, 2, 2}, {-2.7, -3, -2}, {-2.0, -2, -2}, {0.3, 0, 0}, {-0.3, -1, 0}};
    for (const IntRow &r : ints) {
        EXPECT_DOUBLE_EQ(Int(r.in), r.intPart) << r.in;
        EXPECT_DOUBLE_EQ(Fix(r.in), r.fix) << r.in;
    }
}

TEST(IntegerArithmetic, ModIntDivAndFloorDiv)
{
    struct Row {
        double a, b;
        int32_t mod, div;
        long error;
    };
    // Both operands are rounded to 32-bit integers before the division, halves to even, so 7.5 and
    // 2 are worked out as 8 and 2. This is also why 3e9 overflows although its half would fit.
    // Error 11 is the division by zero.
    const Row rows[] = {
        {7, 3, 1, 2, 0},
        {-7, 3, -1, -2, 0}, // the dividend's sign; truncation toward zero
        {7, -3, 1, -2, 0},
        {7.5, 2, 0, 4, 0},   // 7.5 rounds to 8 first
        {6.5, 2.5, 0, 3, 0}, // 6.5 -> 6, 2.5 -> 2
        {5, 0.4, 0, 0, 11},  // 0.4 rounds to 0: division by zero
        {-2147483648.0, -1, 0, 0, ERR_OVERFLOW},
        {3e9, 2, 0, 0, ERR_OVERFLOW},
    };
    for (const Row &r : rows) {
        int32_t m = 0, d = 0;
        const long e1 = ErrorOf([&] { m = Mod(r.a, r.b); });
        const long e2 = ErrorOf([&] { d = IntDiv(r.a, r.b); });
        // Here the two functions part. The quotient of -2147483648 and -1 is 2147483648, one more
        // than 32 bits hold, so IntDiv overflows, but the remainder is simply 0. In C++ the 32-bit
        // "%" is undefined for this pair, so Mod cannot rely on it. The divisor is tested as well
        // because the 3e9 row must overflow in both.
        if (r.error == ERR_OVERFLOW && r.b == -1) {
            EXPECT_EQ(e1, 0);
            EXPECT_EQ(m, 0);
            EXPECT_EQ(e2, ERR_OVERFLOW);
            // The general checks below expect the same error from both functions, which does not
            // hold for this row.
            continue;
        }
        EXPECT_EQ(e1, r.error) << r.a << " mod " << r.b;
        EXPECT_EQ(e2, r.error) << r.a << " \\ " << r.b;
        if (!r.error) {
            EXPECT_EQ(m, r.mod) << r.a << " mod " << r.b;
            EXPECT_EQ(d, r.div) << r.a << " \\ " << r.b;
        }
    }
    try {
        Mod(1, 0);
        FAIL();
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), 11);
        EXPECT_EQ(e.Description(), QStringLiteral("0 で除算しました。"));
    }
    struct FRow {
        int64_t a, b, q;
    };
    // FloorDiv rounds toward minus infinity, where the C++ "/" cuts toward zero: -7 / 2 is -3.5
    // and gives -4, not -3. With equal signs, or without a remainder as in -6 / 2, both agree.
    const FRow frows[] = {{7, 2, 3}, {-7, 2, -4}, {7, -2, -4}, {-7, -2, 3}, {-6, 2, -3}, {0, 5, 0}};
    for (const FRow &r : frows)
        EXPECT_EQ(FloorDiv(r.a, r.b), r.q) << r.a << " / " << r.b;
}

TEST(CStr, NumbersInTheirShortestForm)
{
    struct Row {
        double in;
        const char *expected;
    };
    // At most 15 significant digits are kept, which turns 0.1 + 0.2 into "0.3" and ends 100 / 3
    // after thirteen decimals. Exponent form starts at 1E+15 for large values, and 0.00001 has it
    // while 0.0001 does not. The exponent has at least two digits, and negative zero loses its
    // sign.
    const Row rows[] = {
        {12500, "12500"},
        {0.1 + 0.2, "0.3"},
        {1e16, "1E+16"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {-0.5, "-0.5"},
        {1234567.891, "1234567.891"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-2.5e20, "-2.5E+20"},
        {1e100, "1E+100"},
        {0.0, "0"},
        {-0.0, "0"},
        {100.0 / 3.0, "33.3333333333333"},
        {2147483648.0, "2147483648"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(CStr(r.in), QString::fromLatin1(r.expected)) << r.expected;
    EXPECT_EQ(CStr(int32_t(-42)), QStringLiteral("-42"));
    // This is 2^53 + 1, which a double cannot hold, so a conversion by way of double would show as
    // a wrong text.
    EXPECT_EQ(CStr(int64_t(9007199254740993LL)), QStringLiteral("9007199254740993"));
    // qint64 is long long, while int64_t is plain long on some platforms; CStr has to accept both
    // types.
    EXPECT_EQ(CStr(qint64(-9007199254740993LL)), QStringLiteral("-9007199254740993"));
    EXPECT_EQ(CStr(4000000000u), QStringLiteral("4000000000"));
    EXPECT_EQ(CStr(short(-3)), QStringLiteral("-3"));
    EXPECT_EQ(CStr(true), QStringLiteral("True"));
}
