// The record set a row builder fills (reports/rows/RowSet.h): each column's conversion is
// chosen once by its type and every value of that column goes through it, so a value that
// reads as a number or a date is stored as its column takes it, never by its own look.
#include "reports/rows/RowSet.h"

#include "platform/runtime/AppError.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// One column of each kind the builders define.
const RowColumns kColumns{
    {u"Whole", adInteger, 0},   {u"Amount", adCurrency, 0}, {u"Number", adDouble, 0},
    {u"Day", adDBTimeStamp, 0}, {u"Text", adVarWChar, 5},
};

struct Case {
    const char *column;
    const char *value;
    bool null;          // stored without a value
    const char *stored; // the stored text
};

// The values each column takes, as a report reads them back.
const Case kCases[] = {
    // A whole number rounds half to the even neighbour.
    {"Whole", "2.5", false, "2"},
    {"Whole", "3.5", false, "4"},
    {"Whole", "-7", false, "-7"},
    // Amounts: stored digits are their own text; any other number is written as the runtime
    // writes an amount.
    {"Amount", "12500", false, "12500"},
    {"Amount", "-300", false, "-300"},
    {"Amount", "0012", false, "12"},
    {"Amount", "1.50", false, "1.5"},
    {"Number", "0.10", false, "0.1"},
    {"Number", "8", false, "8"},
    // A date column: no value for the empty text; a stored day as it is; other dates written
    // as the runtime writes a date.
    {"Day", "", true, ""},
    {"Day", "2025/04/01", false, "2025/04/01"},
    {"Day", "2025/4/1", false, "2025/04/01"},
    {"Day", "2025/04/01 10:20:30", false, "2025/04/01 10:20:30"},
    // A text column takes numbers and dates as texts, unconverted.
    {"Text", "00123", false, "00123"},
    {"Text", "2.5", false, "2.5"},
    {"Text", "", false, ""},
};

TEST(RowSetTest, EachColumnStoresItsValuesAsItsTypeTakesThem)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(
            QStringLiteral("%1 <- '%2'").arg(QLatin1String(c.column), QString::fromUtf8(c.value)).toStdString());
        Recordset rs;
        const RowSet rows(rs, kColumns);
        rows.AddRow();
        const int column = rows.Column(QLatin1String(c.column));
        rows.Set(column, QString::fromUtf8(c.value));
        EXPECT_EQ(rs.Fields(column).IsNull(), c.null);
        EXPECT_EQ(rs.Value(column), QString::fromUtf8(c.stored));
    }
}

// A column may hold a text longer than its size (stored so, or kept as read): the set copies it
// whole, by a value set and by a whole row given at once, never cutting it nor refusing the list.
TEST(RowSetTest, HoldsATextLongerThanItsColumnWhole)
{
    Recordset rs;
    const RowSet rows(rs, kColumns);
    rows.AddRow();
    const int text = rows.Column(QStringLiteral("Text"));
    rows.Set(text, QStringLiteral("1234567"));
    EXPECT_EQ(rs.Value(text), QStringLiteral("1234567"));
    const QString longer = QStringLiteral("装具名がその列より長い");
    const std::array<const QString *, 5> cells{nullptr, nullptr, nullptr, nullptr, &longer};
    rs.AddRow(cells);
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Value(text), longer);
}

TEST(RowSetTest, RefusesWhatItsColumnCannotHold)
{
    Recordset rs;
    const RowSet rows(rs, kColumns);
    rows.AddRow();
    const auto number = [&](const char *column, const QString &value) {
        try {
            rows.Set(rows.Column(QLatin1String(column)), value);
        } catch (const AppError &e) {
            return e.Number();
        }
        return 0L;
    };
    // Numbers and dates that are none raise type mismatch, whatever column takes them.
    for (const char *column : {"Whole", "Amount", "Number", "Day"})
        EXPECT_EQ(number(column, QStringLiteral("abc")), ERR_TYPE_MISMATCH) << column;
    // A whole number out of the 32-bit range overflows.
    EXPECT_EQ(number("Whole", QStringLiteral("3000000000")), ERR_OVERFLOW);
    // A column the set does not have, by name or by position.
    EXPECT_EQ(number("Missing", QStringLiteral("1")), ERR_ITEM_NOT_FOUND);
    EXPECT_THROW(rows.Set(99, QStringLiteral("1")), AppError);
}

TEST(RowSetTest, WritesTheCurrentRowOnly)
{
    Recordset rs;
    const RowSet rows(rs, kColumns);
    // No row yet: nothing to write into.
    EXPECT_THROW(rows.Set(0, QStringLiteral("1")), AppError);
    rows.AddRow();
    rows.Set(0, QStringLiteral("1"));
    rows.AddRow();
    rows.Set(0, QStringLiteral("2"));
    rs.MoveFirst();
    rows.Set(4, QStringLiteral("first"));
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Value(0), QStringLiteral("1"));
    EXPECT_EQ(rs.Value(4), QStringLiteral("first"));
    rs.MoveNext();
    EXPECT_EQ(rs.Value(0), QStringLiteral("2"));
    // A column no row wrote stays without a value.
    EXPECT_TRUE(rs.Fields(4).IsNull());
}

} // namespace
