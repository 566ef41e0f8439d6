#include "platform/widgets/TypedDate.h"
#include "platform/widgets/TypedNumber.h"

#include <gtest/gtest.h>

namespace {

// A typed amount reads as the number it shows; what is no number (or groups its thousands
// wrongly) is refused. The number boxes and the grids' cells both read through it.
TEST(ReadTypedNumber, ThousandsFullWidthAndBlanks)
{
    const struct {
        const char *typed;
        bool ok;
        const char *number;
    } cases[] = {
        {"10,000", true, "10000"},
        {"１０，０００", true, "10000"},
        {" 10000 ", true, "10000"},
        {"　１２３　", true, "123"},
        {"-1,234.5", true, "-1234.5"},
        {"1,234,567", true, "1234567"},
        {"+12", true, "12"},
        {"−500", true, "-500"},
        {"-0", true, "0"},
        {".5", true, "0.5"},
        {"5.", true, "5"},
        {"", true, ""},
        {"  ", true, ""},
        {"1,23", false, "?"},
        {"12,34", false, "?"},
        {"12,3456", false, "?"},
        {"1234,567", false, "?"},
        {",123", false, "?"},
        {"1,234,56", false, "?"},
        {"1-2", false, "?"},
        {"+", false, "?"},
        {".", false, "?"},
        {"12円", false, "?"},
        {"1.2.3", false, "?"},
        {"1 000", false, "?"},
    };
    for (const auto &c : cases) {
        QString number = QStringLiteral("?");
        EXPECT_EQ(ReadTypedNumber(QString::fromUtf8(c.typed), number), c.ok) << c.typed;
        EXPECT_EQ(number, QString::fromUtf8(c.number)) << c.typed;
    }
    bool empty = false;
    double value = 1;
    ASSERT_TRUE(ReadTypedNumber(QStringLiteral(" "), empty, value));
    EXPECT_TRUE(empty);
    EXPECT_EQ(value, 0.0);
    ASSERT_TRUE(ReadTypedNumber(QStringLiteral("１，０００．２５"), empty, value));
    EXPECT_FALSE(empty);
    EXPECT_EQ(value, 1000.25);
}

// A typed date reads as the day it writes, one reader for the date boxes and the date cells:
// blanks around it (the full-width one an input method types first) and characters that show
// nothing count for nothing, a text of them alone is empty; a blank inside, a time where none is
// taken or a day that does not exist is no date.
TEST(ReadTypedDate, FormsBlanksAndWhatShowsNothing)
{
    const struct {
        const char *typed;
        bool withTime;
        bool ok;
        const char *value; // "yyyy/MM/dd HH:mm:ss", "" for empty
    } cases[] = {
        {"20261201", false, true, "2026/12/01 00:00:00"},
        {"2026/12/1", false, true, "2026/12/01 00:00:00"},
        {"2026年12月1日", false, true, "2026/12/01 00:00:00"},
        {"２０２６／１２／０１", false, true, "2026/12/01 00:00:00"},
        {"　20261201", false, true, "2026/12/01 00:00:00"},
        {"2026/12/01　", false, true, "2026/12/01 00:00:00"},
        {"\u00A02026/12/01\u2003", false, true, "2026/12/01 00:00:00"},
        {"2026/12/01\u200B", false, true, "2026/12/01 00:00:00"},
        {"2026\u200B/12/01", false, true, "2026/12/01 00:00:00"},
        {"\uFEFF2026/12/01", false, true, "2026/12/01 00:00:00"},
        {"", false, true, ""},
        {"　", false, true, ""},
        {"\u200B", false, true, ""},
        {"\u200B\u2060 ", false, true, ""},
        {"2026/12/01 12:30", true, true, "2026/12/01 12:30:00"},
        {"2026/12/01　１２：３０：１５", true, true, "2026/12/01 12:30:15"},
        {"2026/12/01", true, true, "2026/12/01 00:00:00"},
        {"2026/12/01 12:30", false, false, "?"},
        {"2026/12/01 25:00", true, false, "?"},
        {"2026/ 12/01", false, false, "?"},
        {"2026/02/30", false, false, "?"},
        {"20260230", false, false, "?"},
        {"2026/12/01/01", false, false, "?"},
        {"26/12/01", false, false, "?"},
        {"0999/12/01", false, false, "?"},
        {"2026-12-01", false, false, "?"},
        {"2026年12月", false, false, "?"},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        QDateTime value = QDateTime(QDate(1999, 9, 9), QTime(9, 9), Qt::UTC);
        const QDateTime untouched = value;
        EXPECT_EQ(ReadTypedDate(typed, c.withTime, value), c.ok) << c.typed;
        const QString read = value.isValid() ? value.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QString();
        EXPECT_EQ(read, c.ok ? QString::fromUtf8(c.value) : untouched.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
            << c.typed;
    }
    // A character outside the basic plane stays whole (and makes no date).
    QDateTime value;
    EXPECT_EQ(NarrowTypedDate(QStringLiteral("2026/12/01𠮷")), QStringLiteral("2026/12/01𠮷"));
    EXPECT_FALSE(ReadTypedDate(QStringLiteral("2026/12/01𠮷"), false, value));
}

} // namespace
