// Date texts, date arithmetic and the stored date form.
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// The time parts default to midnight, so a row giving only a date equals a value read at 00:00:00.
QDateTime DT(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, n, s)); }
} // namespace

TEST(IsDate, AcceptsTheProgramsDateForms)
{
    struct Row {
        const char *in;
        QDateTime expected;
    };
    // A default-constructed QDateTime is invalid. Rows holding it are the texts that must be
    // refused, and the loop takes both expectations, for IsDate and for CDate, from that validity.
    const QDateTime none;
    // The two separators must match ("2024/3-5" is refused), the form with 年 and 月 needs its
    // closing 日, and the year needs its four digits. The day is checked against the calendar: 29
    // February passes in 2024 and fails in 2023. A text with anything left over after the date,
    // such as "2024/03/05x", is no date.
    const Row rows[] = {
        {"2024/03/05", DT(2024, 3, 5)},
        {"2024/3/5", DT(2024, 3, 5)},
        {"2024-03-05", DT(2024, 3, 5)},
        {"2024年3月5日", DT(2024, 3, 5)},
        {"2024年03月05日", DT(2024, 3, 5)},
        {" 2024/3/5 ", DT(2024, 3, 5)},
        {"2024/03/05 13:04:05", DT(2024, 3, 5, 13, 4, 5)},
        {"2024/3/5 9:30", DT(2024, 3, 5, 9, 30)},
        {"2024年3月5日 23:59:59", DT(2024, 3, 5, 23, 59, 59)},
        {"2024/02/29", DT(2024, 2, 29)},
        {"2023/02/29", none},
        {"2024/13/01", none},
        {"2024/04/31", none},
        {"2024/3-5", none},
        {"2024/03/05 24:00", none},
        {"2024/03/05 12:60", none},
        {"2024/03/05x", none},
        {"20240305", none},
        {"24/3/5", none},
        {"2024年3月5", none},
        {"", none},
        {"abc", none},
        {"12345", none},
    };
    for (const Row &r : rows) {
        const QString s = QString::fromUtf8(r.in);
        EXPECT_EQ(IsDate(s), r.expected.isValid()) << r.in;
        // CDate must agree with IsDate on each row: the value where the text is a date, an
        // AppError where it is not.
        if (r.expected.isValid())
            EXPECT_EQ(CDate(s), r.expected) << r.in;
        else
            EXPECT_THROW(CDate(s), AppError) << r.in;
    }
    try {
        CDate(QStringLiteral("x"));
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_TYPE_MISMATCH);
    }
}

TEST(CStr, DatesAsStored)
{
    EXPECT_EQ(CStr(QDate(2024, 3, 5)), QStringLiteral("2024/03/05"));
    // A time of midnight is left out, so this gives the same text as the plain QDate above; a time
    // is written only when it is not 00:00:00.
    EXPECT_EQ(CStr(DT(2024, 3, 5)), QStringLiteral("2024/03/05"));
    EXPECT_EQ(CStr(DT(2024, 3, 5, 7, 8, 9)), QStringLiteral("2024/03/05 07:08:09"));
    EXPECT_EQ(CStr(QDate()), QString());
}

TEST(DateAdd, ClampsMonthEndsAndRolls)
{
    struct Row {
        const char *interval;
        double n;
        QDateTime from;
        QDateTime expected;
    };
    // Month steps keep the day where the target month has it and otherwise take that month's last
    // day: 31 January plus one month is 29 February in 2024 and 28 February in 2023. "q" counts as
    // three months, so 30 November 2024 gives 28 February 2025. "w" adds single days, just as "d"
    // does, while "ww" adds seven at a time.
    const Row rows[] = {
        {"yyyy", 3, DT(2024, 2, 29), DT(2027, 2, 28)},
        {"yyyy", 4, DT(2024, 2, 29), DT(2028, 2, 29)},
        {"yyyy", -1, DT(2024, 3, 5), DT(2023, 3, 5)},
        {"m", 1, DT(2024, 1, 31), DT(2024, 2, 29)},
        {"m", 1, DT(2023, 1, 31), DT(2023, 2, 28)},
        {"m", 13, DT(2024, 12, 15), DT(2026, 1, 15)},
        {"m", -3, DT(2024, 5, 31), DT(2024, 2, 29)},
        {"q", 1, DT(2024, 11, 30), DT(2025, 2, 28)},
        {"d", 1, DT(2024, 12, 31), DT(2025, 1, 1)},
        {"d", -1, DT(2024, 3, 1), DT(2024, 2, 29)},
        {"d", 1.9, DT(2024, 3, 1), DT(2024, 3, 2)}, // the count is truncated
        {"w", 7, DT(2024, 3, 1), DT(2024, 3, 8)},
        {"ww", 2, DT(2024, 3, 1), DT(2024, 3, 15)},
        {"h", 25, DT(2024, 3, 1, 23), DT(2024, 3, 3, 0)},
        {"n", -1, DT(2024, 3, 1), DT(2024, 2, 29, 23, 59)},
        {"s", 90, DT(2024, 3, 1, 10), DT(2024, 3, 1, 10, 1, 30)},
        {"M", 2, DT(2024, 3, 1), DT(2024, 5, 1)}, // intervals without regard to case
    };
    for (const Row &r : rows)
        EXPECT_EQ(DateAdd(QString::fromLatin1(r.interval), r.n, r.from), r.expected)
            << r.interval << " " << r.n << " " << qPrintable(CStr(r.from));
    // A QDate start is compared with a QDate result, apart from the date-time rows above.
    EXPECT_EQ(DateAdd(QStringLiteral("yyyy"), 3, QDate(2024, 2, 29)), QDate(2027, 2, 28));
    EXPECT_THROW(DateAdd(QStringLiteral("x"), 1, QDate(2024, 1, 1)), AppError);
    // The year would be 10024, which is refused with an error rather than returned.
    EXPECT_THROW(DateAdd(QStringLiteral("yyyy"), 8000, QDate(2024, 1, 1)), AppError);
}

TEST(DateDiff, CountsBoundaries)
{
    struct Row {
        const char *interval;
        QDateTime a;
        QDateTime b;
        int64_t expected;
    };
    // What counts is the boundaries crossed, not the time elapsed: 31 December to 1 January is one
    // year, 1 January to 31 December of the same year none. "w" differs: it counts full seven-day
    // spans, so the 13 days from 1 to 14 March give 1. A second date before the first gives a
    // negative count.
    const Row rows[] = {
        {"yyyy", DT(2023, 12, 31), DT(2024, 1, 1), 1},
        {"yyyy", DT(2024, 1, 1), DT(2024, 12, 31), 0},
        {"yyyy", DT(2024, 6, 1), DT(2020, 7, 1), -4},
        {"m", DT(2024, 1, 31), DT(2024, 2, 1), 1},
        {"m", DT(2023, 11, 15), DT(2024, 2, 14), 3},
        {"q", DT(2024, 3, 31), DT(2024, 4, 1), 1},
        {"d", DT(2024, 3, 1, 23, 59), DT(2024, 3, 2, 0, 1), 1},
        {"d", DT(2024, 1, 1), DT(2025, 1, 1), 366},
        {"d", DT(2024, 3, 5), DT(2024, 3, 1), -4},
        {"w", DT(2024, 3, 1), DT(2024, 3, 14), 1},
        {"ww", DT(2024, 3, 2), DT(2024, 3, 3), 1}, // Saturday to Sunday crosses a week
        {"ww", DT(2024, 3, 3), DT(2024, 3, 9), 0},
        {"h", DT(2024, 3, 1, 10, 59), DT(2024, 3, 1, 11, 0), 1},
        {"n", DT(2024, 3, 1, 10, 0, 59), DT(2024, 3, 1, 10, 1, 0), 1},
        {"s", DT(2024, 3, 1), DT(2024, 3, 1, 0, 1, 1), 61},
    };
    for (const Row &r : rows)
        EXPECT_EQ(DateDiff(QString::fromLatin1(r.interval), r.a, r.b), r.expected)
            << r.interval << " " << qPrintable(CStr(r.a)) << " " << qPrintable(CStr(r.b));
    EXPECT_EQ(DateDiff(QStringLiteral("d"), QDate(2024, 2, 28), QDate(2024, 3, 1)), 2);
}

TEST(DateSerial, RollsMonthsAndDays)
{
    struct Row {
        int y, m, d;
        QDate expected;
    };
    // Parts out of range carry over instead of failing. Month 0 is the December before, and day 0
    // the last day of the month before. For 2024, 14, 35 the month becomes February 2025, whose 28
    // days leave 7, hence 7 March 2025. Two-digit years are completed: 24 becomes 2024 and 95
    // becomes 1995.
    const Row rows[] = {
        {2024, 3, 5, QDate(2024, 3, 5)},   {2024, 13, 1, QDate(2025, 1, 1)},   {2024, 0, 1, QDate(2023, 12, 1)},
        {2024, -1, 1, QDate(2023, 11, 1)}, {2024, 3, 0, QDate(2024, 2, 29)},   {2023, 3, 0, QDate(2023, 2, 28)},
        {2024, 2, 30, QDate(2024, 3, 1)},  {2024, 1, -1, QDate(2023, 12, 30)}, {2024, 14, 35, QDate(2025, 3, 7)},
        {24, 1, 1, QDate(2024, 1, 1)},     {95, 1, 1, QDate(1995, 1, 1)},
    };
    for (const Row &r : rows)
        EXPECT_EQ(DateSerial(r.y, r.m, r.d), r.expected) << r.y << "/" << r.m << "/" << r.d;
}
