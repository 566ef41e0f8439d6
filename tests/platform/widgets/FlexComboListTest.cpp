/*
 * Checks how a combo list string becomes entries and how those entries turn into cell values. A
 * table of strings drives the parsing test, one list per row, with a single entry examined in
 * each. The second test goes the other way, from stored or shown values back to entries, and
 * covers empty lists.
 */
#include "platform/widgets/FlexComboList.h"

#include <gtest/gtest.h>

namespace {

struct ListCase {
    const char *list;
    bool editable;
    int count;
    int entry;        // entry examined
    const char *data; // its data
    // Tells an explicit empty key, as in "#;", from an entry without one; data is "" in both.
    bool hasData;
    const char *received;    // what an edit list puts into the cell
    const char *columnValue; // what a column list stores
};

TEST(FlexComboList, ParsesTheListSyntax)
{
    // A leading bar makes the list editable and is no entry itself. In "|#;|#12*2;C001\t東京支店"
    // entry 1 has data 12, and *2 picks the second tab column, counted from 1; *9 is out of range
    // and falls back to the first.
    const ListCase cases[] = {
        {"a|b|c", false, 3, 1, "", false, "b", "b"},
        {"|a|b", true, 2, 0, "", false, "a", "a"},
        {" |種目A|種目B", false, 3, 0, "", false, " ", " "},
        {"#;|#1;振込|#2;現金", false, 3, 2, "2", true, "現金", "2"},
        {"#;|#1;振込", false, 2, 0, "", true, "", ""},
        {"|#;|#12*1;C001\t東京支店", true, 2, 1, "12", true, "C001", "12"},
        {"|#;|#12*2;C001\t東京支店", true, 2, 1, "12", true, "東京支店", "12"},
        {"|#12*9;C001\t東京支店", true, 1, 0, "12", true, "C001", "12"},
        {"| |1\t義肢\t大腿", true, 2, 1, "", false, "1", "1"},
        {"| |#14*1;労災", true, 2, 1, "14", true, "労災", "14"},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.list);
        const FlexComboList l(QString::fromUtf8(c.list));
        EXPECT_EQ(l.Editable(), c.editable);
        // Stops the test here on a wrong count, since the entry index below relies on it.
        ASSERT_EQ(l.Entries().size(), c.count);
        const FlexComboEntry &e = l.Entries()[c.entry];
        EXPECT_EQ(e.hasData, c.hasData);
        EXPECT_EQ(e.data, QString::fromUtf8(c.data));
        EXPECT_EQ(l.CellValue(c.entry, false), QString::fromUtf8(c.received));
        // A column list stores the data if the entry has any, otherwise the received text.
        EXPECT_EQ(l.CellValue(c.entry, true), QString::fromUtf8(c.columnValue));
    }
}

TEST(FlexComboList, TranslatesStoredValuesAndFindsEntries)
{
    const FlexComboList l(QStringLiteral(" |#1;採型|#2;採寸"));
    EXPECT_EQ(l.Translate(QStringLiteral("2")), QStringLiteral("採寸"));
    EXPECT_EQ(l.Translate(QStringLiteral("9")), QStringLiteral("9")); // unknown value shows as stored
    // Index 1, because the blank first entry counts as 0.
    EXPECT_EQ(l.FindReceived(QStringLiteral("採型")), 1);
    EXPECT_EQ(l.FindData(QStringLiteral("3")), -1);
    // The widest entry decides: "a\tb" has two columns, "c" one.
    EXPECT_EQ(FlexComboList(QStringLiteral("a\tb|c")).ColumnCount(), 2);
    EXPECT_TRUE(FlexComboList(QString()).IsEmpty());
    EXPECT_TRUE(FlexComboList(QStringLiteral("|")).Editable());
}

} // namespace
