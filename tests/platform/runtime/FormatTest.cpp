// Format with the number and date patterns the program prints with.
#include "platform/runtime/Runtime.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(Format, NumberPatterns)
{
    struct Row {
        double v;
        // These are C++ literals, so each pair of backslashes reaches Format as one: "\\\\#"
        // arrives as two backslashes and a "#". Two or one before the "#" both print a single yen
        // sign.
        const char *pattern;
        const char *expected;
    };
    // "0" always prints a digit and "#" only a significant one, so zero gives "0" with "#,##0" but
    // an empty text with "#". The sign is decided after rounding: -0.4 becomes "0", while -0.5
    // with "0" becomes "-1". Sections between semicolons serve positive, negative and zero values
    // in turn. Digits fill the places from the right around literals, so 1234567 in "000-0000"
    // gives "123-4567", and "%" multiplies by 100 first, turning 0.125 into "12.5%".
    const Row rows[] = {
        {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},
        {999.5, "#,##0", "1,000"}, // half away from zero
        {-2.5, "#,##0", "-3"},
        {-1234.4, "#,##0", "-1,234"},
        {-0.4, "#,##0", "0"}, // no "-0"
        {123, "#,##0", "123"},
        {-0.0, "#,##0", "0"},
        {-1000, "#,##0", "-1,000"},
        {999999999999999, "#,##0", "999,999,999,999,999"},
        {-999999999999999, "#,##0", "-999,999,999,999,999"},
        {1e15, "#,##0", "1,000,000,000,000,000"},
        {100000.25, "#,##0", "100,000"},
        {0, "#,###", ""},
        {1000, "#,###", "1,000"},
        {5, "#", "5"},
        {0, "#", ""},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.005, "#,##0.00", "0.01"},
        {2.675, "#,##0.00", "2.68"}, // the decimal form rounds, not the binary one
        {-0.001, "#,##0.00", "0.00"},
        {2.5, "0", "3"},
        {3.5, "0", "4"},
        {-0.5, "0", "-1"},
        {7, "000", "007"},
        {1234, "000", "1234"},
        {12, "0000", "0012"},
        {42, "000000", "000042"},
        {42, "####0", "42"},
        {0, "####0", "0"},
        {12345678, "#,#0", "12,345,678"},
        {12345, "#,###0", "12,345"},
        {8, "#0.0", "8.0"},
        {10.25, "#0.0", "10.3"},
        {12500, "\\\\#,##0", "¥12,500"}, // escaped backslash: the yen sign
        {12500, "\\#,##0", "¥12,500"},   // the same amount pattern with one backslash
        {-12500, "\\\\#,##0;-\\\\#,##0", "-¥12,500"},
        {12500, "\\\\#,##0;-\\\\#,##0", "¥12,500"},
        {-5, "#,##0;(#,##0)", "(5)"},
        {0, "#,##0;-#,##0;\"ゼロ\"", "ゼロ"},
        {1234567, "000-0000", "123-4567"},
        {1500, "#,##0円", "1,500円"},
        {0.125, "0.0%", "12.5%"},
        {1.5, "#.##", "1.5"},
        {1e20, "#,##0", "100,000,000,000,000,000,000"},
        {1234.5, "Standard", "1,234.50"},
        {3, "Fixed", "3.00"},
    };
    // Patterns and results hold characters such as 円 and ¥, so both are read as UTF-8.
    for (const Row &r : rows)
        EXPECT_EQ(Format(r.v, QString::fromUtf8(r.pattern)), QString::fromUtf8(r.expected)) << r.v << " " << r.pattern;
}

TEST(Format, TextValues)
{
    struct Row {
        const char *value;
        const char *pattern;
        const char *expected;
    };
    // The pattern decides how the text is read. A number pattern needs a text that is wholly a
    // number, so "1234.5" gives "1,235" while "12円" and "2024/03/05" come back unchanged. A date
    // pattern needs a date form, which "20240305" is not. The empty text stays empty and is not
    // taken as 0, and an empty pattern returns the text as it is.
    const Row rows[] = {
        {"", "#,##0", ""},
        {"", "yyyy/mm/dd", ""},
        {"12500", "#,##0", "12,500"},
        {"1,234", "#,##0", "1,234"},
        {"-500", "#,##0", "-500"},
        {"1234.5", "#,##0", "1,235"},
        {" 99.5 ", "0", "100"},
        {"abc", "#,##0", "abc"}, // not a number: unchanged
        {"12円", "#,##0", "12円"},
        {"0", "#,###", ""},
        {"2024/03/05", "yyyy年m月d日", "2024年3月5日"},
        {"2024/3/5", "yyyy/mm/dd", "2024/03/05"},
        {"2024-03-05 08:09:10", "yyyy/mm/dd hh:nn:ss", "2024/03/05 08:09:10"},
        {"2024/03/05", "#,##0", "2024/03/05"},
        {"abc", "yyyy/mm/dd", "abc"},
        {"20240305", "yyyy/mm/dd", "20240305"},
        {"text", "", "text"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Format(QString::fromUtf8(r.value), QString::fromUtf8(r.pattern)), QString::fromUtf8(r.expected))
            << r.value << " " << r.pattern;
}

TEST(Format, DatePatterns)
{
    // Month, day, hour, minute and second are all different single digits, so a missing leading
    // zero or a month printed in place of a minute shows in the result. The day is a Monday, for
    // "aaa".
    const QDateTime t(QDate(2004, 1, 5), QTime(9, 7, 3));
    struct Row {
        const char *pattern;
        const char *expected;
    };
    // "n" is the minute wherever it stands, while "m" is the month unless it follows an hour.
    // Letters are matched without regard to case, as "MM/DD" shows. Quoted text is copied, so the
    // letters of "at" are not read as pattern characters.
    const Row rows[] = {
        {"yyyy/mm/dd", "2004/01/05"},
        {"yyyy/mm/dd hh:nn:ss", "2004/01/05 09:07:03"},
        {"yyyymmdd", "20040105"},
        {"yyyymmddhhnnss", "20040105090703"},
        {"yyyymmdd-hh-nn", "20040105-09-07"},
        {"yyyy年m月d日", "2004年1月5日"},
        {"yyyy年mm月dd日", "2004年01月05日"},
        {"hh:nn:ss", "09:07:03"},
        {"h:mm", "9:07"}, // "m" after an hour is the minute
        {"yyyy", "2004"},
        {"mm", "01"},
        {"dd", "05"},
        {"m", "1"},
        {"d", "5"},
        {"yy.mm.dd", "04.01.05"},
        {"yy/mm/dd", "04/01/05"},
        {"MM/DD", "01/05"},
        {"mm/dd", "01/05"},
        {"yyyy.mm.dd", "2004.01.05"},
        {"dddddd", "2004年1月5日"},
        {"aaa", "月"},
        {"ge.mm.dd", "H16.01.05"},
        {"ggge年m月d日", "平成16年1月5日"},
        {"\"at\" h", "at 9"},
        {"Long Date", "2004年1月5日"},
        {"Short Date", "2004/01/05"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Format(t, QString::fromUtf8(r.pattern)), QString::fromUtf8(r.expected)) << r.pattern;
    // The number of "g" sets the length of the era name: one for the initial letter, two for the
    // first character, three for the full name. These two dates are neighbours across an era
    // change, so the year goes from 31 back to 1.
    EXPECT_EQ(Format(QDate(2019, 5, 1), QStringLiteral("ggge")), QStringLiteral("令和1"));
    EXPECT_EQ(Format(QDate(2019, 4, 30), QStringLiteral("gge")), QStringLiteral("平31"));
    EXPECT_EQ(Format(QDate(2024, 3, 5), QStringLiteral("yyyy/mm/dd")), QStringLiteral("2024/03/05"));
    // An invalid date prints as the empty text, whatever the pattern.
    EXPECT_EQ(Format(QDate(), QStringLiteral("yyyy/mm/dd")), QString());
}

// The era form "ge.mm.dd" of the payment dates: the era's initial from its first day, the year of
// the era without a leading zero, the month and day with one.
TEST(Format, EraInitialsAtEachEraChange)
{
    struct Row {
        const char *date;
        const char *expected;
    };
    // The dates come in pairs around each change: the last day of one era, then the first day of
    // the next. The first calendar year of an era is year 1 however short it is, so 25 December
    // 1926 is S1 and 1989 begins as S64. A text that is no date passes through unchanged.
    const Row rows[] = {
        {"1912/07/29", "M45.07.29"},
        {"1912/07/30", "T1.07.30"},
        {"1926/12/24", "T15.12.24"},
        {"1926/12/25", "S1.12.25"},
        {"1989/01/07", "S64.01.07"},
        {"1989/01/08", "H1.01.08"},
        {"2004/01/05", "H16.01.05"},
        {"2019/04/30", "H31.04.30"},
        {"2019/05/01", "R1.05.01"},
        {"2020/03/01", "R2.03.01"},
        {"2029/12/31", "R11.12.31"},
        {"", ""},
        {"未定", "未定"},
    };
    // The dates go in as texts, so Format has to recognise each as a date before it can find the
    // era.
    for (const Row &r : rows)
        EXPECT_EQ(Format(QString::fromUtf8(r.date), QStringLiteral("ge.mm.dd")), QString::fromUtf8(r.expected))
            << r.date;
}
