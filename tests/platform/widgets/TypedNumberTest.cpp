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

} // namespace
