#include "platform/widgets/FlexCellStore.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// Every text reads back exactly as written, whether the cell holds it as a number or in the pool.
TEST(FlexCellStoreTest, TextsReadBackAsWritten)
{
    const QStringList texts{QString(),
                            QStringLiteral("0"),
                            QStringLiteral("7"),
                            QStringLiteral("007"),
                            QStringLiteral("10"),
                            QStringLiteral("2147483647"),
                            QStringLiteral("2147483648"),
                            QStringLiteral("99999999999"),
                            QStringLiteral("-1"),
                            QStringLiteral("1.5"),
                            QStringLiteral(" 12"),
                            QStringLiteral("12 "),
                            QStringLiteral("１２"),
                            QStringLiteral("2026/04/01"),
                            QStringLiteral("山田 太郎"),
                            QStringLiteral("1,000"),
                            QStringLiteral("1e3"),
                            QStringLiteral("+5")};
    FlexCellStore store;
    store.Resize(texts.size(), 2);
    for (int r = 0; r < texts.size(); ++r) {
        store.SetText(r, 0, texts[r]);
        store.SetText(r, 1, texts[r]);
    }
    for (int r = 0; r < texts.size(); ++r) {
        EXPECT_EQ(store.Text(r, 0), texts[r]) << r;
        EXPECT_EQ(store.Text(r, 1), texts[r]) << r;
        EXPECT_EQ(store.IsEmpty(r, 0), texts[r].isEmpty()) << r;
    }
}

// A text many cells hold is kept once; the texts of rows gone are dropped when the store is
// compacted, and the rows left keep theirs.
TEST(FlexCellStoreTest, TextsAreKeptOnceAndDroppedWithTheirRows)
{
    FlexTextPool pool;
    const FlexTextPool::Id a = pool.Intern(QStringLiteral("受注先A"));
    EXPECT_EQ(pool.Intern(QStringLiteral("受注先A")), a);
    EXPECT_NE(pool.Intern(QStringLiteral("受注先B")), a);
    pool.Intern(QStringLiteral("123")); // a number takes no room in the pool
    EXPECT_EQ(pool.Count(), 2);

    FlexCellStore store;
    store.Resize(20001, 3);
    for (int r = 0; r < 20001; ++r) {
        store.SetText(r, 0, QStringLiteral("見積%1").arg(r));
        store.SetText(r, 1, QStringLiteral("共通"));
    }
    const size_t full = store.Bytes();
    store.Resize(1, 3);
    store.Compact();
    EXPECT_EQ(store.Text(0, 0), QStringLiteral("見積0"));
    EXPECT_EQ(store.Text(0, 1), QStringLiteral("共通"));
    EXPECT_LT(store.Bytes() * 20, full);
    store.Resize(2, 3);
    EXPECT_TRUE(store.IsEmpty(1, 0));
    store.SetText(1, 0, QStringLiteral("共通"));
    EXPECT_EQ(store.Text(1, 0), QStringLiteral("共通"));
}

// A text kept without the index (Append) reads back as written and leaves the index to the texts
// interned: one interned before many appended is still found, also after the index has grown.
TEST(FlexCellStoreTest, AppendedTextsStayOutOfTheIndex)
{
    FlexTextPool pool;
    const FlexTextPool::Id shared = pool.Intern(QStringLiteral("共通"));
    std::vector<FlexTextPool::Id> appended;
    for (int i = 0; i < 5000; ++i) {
        appended.push_back(pool.Append(QStringLiteral("見積%1").arg(i)));
        pool.Intern(QStringLiteral("病院%1").arg(i % 700)); // the index grows meanwhile
    }
    EXPECT_EQ(pool.Intern(QStringLiteral("共通")), shared);
    EXPECT_EQ(pool.Append(QString()), FlexTextPool::kEmpty);
    EXPECT_EQ(pool.Append(QStringLiteral("123")), pool.Intern(QStringLiteral("123")));
    // An appended text interned later is kept once more, and found from then on.
    const FlexTextPool::Id again = pool.Intern(QStringLiteral("見積7"));
    EXPECT_NE(again, appended[7]);
    EXPECT_EQ(pool.Intern(QStringLiteral("見積7")), again);
    for (int i = 0; i < 5000; i += 499)
        EXPECT_EQ(pool.Text(appended[size_t(i)]), QStringLiteral("見積%1").arg(i)) << i;
    EXPECT_EQ(pool.Text(again), QStringLiteral("見積7"));
}

// A column whose texts are all new stops looking them up; its texts, and those of a column that
// repeats, read back as written whatever comes after (texts repeated, the list cut and filled
// again, the store compacted).
TEST(FlexCellStoreTest, AColumnOfNewTextsKeepsThemAsWritten)
{
    constexpr int kRows = 3000;
    const auto key = [](int r) { return QStringLiteral("0000%1").arg(100000 + r); };
    const auto name = [](int r) { return QStringLiteral("患者%1 太郎").arg(r % 40); };
    FlexCellStore store;
    store.Resize(kRows, 2);
    for (int r = 0; r < kRows; ++r) {
        // The keys come back once the column is judged: they are kept again, not found.
        store.SetText(r, 0, key(r < kRows / 2 ? r : r - kRows / 2));
        store.SetText(r, 1, name(r));
    }
    const auto check = [&](int rows, const char *when) {
        for (int r = 0; r < rows; ++r) {
            ASSERT_EQ(store.Text(r, 0), key(r < kRows / 2 ? r : r - kRows / 2)) << when << r;
            ASSERT_EQ(store.Text(r, 1), name(r)) << when << r;
        }
    };
    check(kRows, "filled ");
    // Each key is in the pool once for each cell; the names once.
    const size_t filled = store.Bytes();
    store.Resize(10, 2);
    store.Compact();
    check(10, "compacted ");
    EXPECT_LT(store.Bytes() * 20, filled);
    // Filled anew after the cut, the columns are judged again.
    store.Resize(kRows, 2);
    for (int r = 10; r < kRows; ++r) {
        store.SetText(r, 0, key(r < kRows / 2 ? r : r - kRows / 2));
        store.SetText(r, 1, name(r));
    }
    check(kRows, "filled again ");
}

// A sort moves whole rows, their colours and cell check boxes with their texts; numbers order by
// value among themselves, rows of equal texts keep their order, in either direction.
TEST(FlexCellStoreTest, SortMovesWholeRowsStably)
{
    FlexGrid grid;
    grid.SetCols(4);
    const QStringList texts{QStringLiteral("b"), QStringLiteral("10"), QStringLiteral("a"),
                            QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("b")};
    grid.SetRows(int(texts.size()) + 1);
    for (int r = 1; r <= texts.size(); ++r) {
        grid.SetTextMatrix(r, 1, QString::number(r));
        grid.SetTextMatrix(r, 2, texts[r - 1]);
        grid.SetCellBackColor(r, 2, QColor(r * 10, 0, 0));
        grid.SetCellCheckState(r, 3, r % 2 ? FlexGrid::CellChecked : FlexGrid::CellUnchecked);
    }
    const auto rowsInOrder = [&grid] {
        QList<int> keys;
        for (int r = 1; r < grid.Rows(); ++r) {
            const int key = grid.TextMatrix(r, 1).toInt();
            keys << key;
            EXPECT_EQ(grid.CellBackColor(r, 2), QColor(key * 10, 0, 0)) << key;
            EXPECT_EQ(grid.CellCheckState(r, 3), key % 2 ? FlexGrid::CellChecked : FlexGrid::CellUnchecked) << key;
        }
        return keys;
    };
    grid.Sort(2, FlexGrid::SortAscending);
    EXPECT_EQ(rowsInOrder(), (QList<int>{4, 2, 5, 3, 1, 6}));
    grid.Sort(2, FlexGrid::SortDescending);
    EXPECT_EQ(rowsInOrder(), (QList<int>{1, 6, 3, 2, 5, 4}));
}

// A rectangle's background set at once: each of its cells keeps its own text colour, bold face and
// box, the cells around it keep their background, and ends past the grid are cut to it.
TEST(FlexCellStoreTest, ARectanglesBackgroundKeepsTheRestOfEachCellsStyle)
{
    FlexGrid grid;
    grid.SetCols(5);
    grid.SetRows(7);
    const QColor red(255, 0, 0), grey(230, 230, 230), cyan(192, 255, 255);
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            grid.SetCellBackColor(r, c, grey);
    // Runs of cells alike and cells of their own along the columns.
    for (int r = 2; r <= 4; ++r)
        grid.SetCellForeColor(r, 2, red);
    grid.SetCellFontBold(5, 2, true);
    grid.SetCellCheckState(3, 3, FlexGrid::CellChecked);
    grid.SetCellBackColor(1, 2, 5, 3, cyan);
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c) {
            const bool inside = r >= 1 && r <= 5 && c >= 2 && c <= 3;
            EXPECT_EQ(grid.CellBackColor(r, c), inside ? cyan : grey) << r << "," << c;
            EXPECT_EQ(grid.CellForeColor(r, c), c == 2 && r >= 2 && r <= 4 ? red : QColor()) << r << "," << c;
            EXPECT_EQ(grid.CellFontBold(r, c), r == 5 && c == 2) << r << "," << c;
            EXPECT_EQ(grid.CellCheckState(r, c), r == 3 && c == 3 ? FlexGrid::CellChecked : FlexGrid::NoCheckbox)
                << r << "," << c;
        }
    grid.SetCellBackColor(4, 3, 99, 99, red);
    EXPECT_EQ(grid.CellBackColor(6, 4), red);
    EXPECT_EQ(grid.CellBackColor(3, 4), grey);
    EXPECT_EQ(grid.CellBackColor(3, 3), cyan);
    grid.SetCellBackColor(5, 1, 4, 1, red); // an empty range
    EXPECT_EQ(grid.CellBackColor(5, 1), grey);
}

// A whole-database list on screen: 100,000 rows of a paid list's texts, each row a few distinct
// texts of its own, take little more than those texts (a cell of every row once held a text object
// and colours of its own: several kilobytes a row).
TEST(FlexCellStoreTest, AListOfManyRowsTakesLittleMoreThanItsTexts)
{
    FlexGrid grid;
    constexpr int kRows = 100000;
    grid.SetCols(12);
    grid.SetRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        grid.SetTextMatrix(r, 1, QString::number(2026000000 + r));
        grid.SetTextMatrix(r, 2,
                           QStringLiteral("2025/%1/%2")
                               .arg(r % 12 + 1, 2, 10, QLatin1Char('0'))
                               .arg(r % 28 + 1, 2, 10, QLatin1Char('0')));
        grid.SetTextMatrix(r, 3, QStringLiteral("入金済"));
        grid.SetTextMatrix(r, 4, QStringLiteral("患者%1 太郎").arg(r / 3));
        grid.SetTextMatrix(r, 5, QString::number(2026000000 + r));
        grid.SetTextMatrix(r, 6, QStringLiteral("短下肢装具 %1").arg(r % 50));
        grid.SetTextMatrix(r, 7, QStringLiteral("病院%1").arg(r % 200));
        grid.SetTextMatrix(r, 8, QString::number(10000 + r % 5000 * 10));
        grid.SetTextMatrix(r, 9, QStringLiteral("2026/03/%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0')));
        for (int c = 1; c < 12; ++c)
            grid.SetCellBackColor(r, c, c == 10 ? QColor(192, 255, 255) : QColor(Qt::white));
    }
    EXPECT_LT(grid.CellBytes() / kRows, 160u);
    EXPECT_EQ(grid.TextMatrix(kRows, 4), QStringLiteral("患者33333 太郎"));
    EXPECT_EQ(grid.CellBackColor(kRows, 10), QColor(192, 255, 255));
    EXPECT_EQ(grid.CellBackColor(kRows, 9), QColor(Qt::white));
}

} // namespace
