#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/WidgetKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new QWidget;
        auto *lay = new QVBoxLayout(window);
        grid = new FlexGrid(window);
        grid->setObjectName(QStringLiteral("flxTest"));
        other = new QLineEdit(window);
        other->setObjectName(QStringLiteral("txtOther"));
        lay->addWidget(grid);
        lay->addWidget(other);
        grid->SetCols(6);
        grid->SetRows(4);
        grid->SetTextMatrix(0, 1, QStringLiteral("コード"));
        grid->SetTextMatrix(0, 2, QStringLiteral("名称"));
        grid->SetTextMatrix(0, 3, QStringLiteral("区分"));
        grid->SetTextMatrix(0, 4, QStringLiteral("支払"));
        grid->SetTextMatrix(0, 5, QStringLiteral("数量"));
        grid->Renumber();
        grid->SetEditable(true);
        window->resize(700, 300);
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override { delete window; }

    QPoint CellCenter(int row, int col) const
    {
        return grid->visualRect(grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols())).center();
    }
    void ClickCell(int row, int col) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(row, col)); }
    // Types into whatever has the focus (the grid first, then its editor).
    void Type(const QString &text)
    {
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QApplication::processEvents();
    }
    // The item views commit an Enter through the event loop.
    void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }

    QWidget *window = nullptr;
    FlexGrid *grid = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(FlexGridTest, TypedEditRespectsMaxLengthAndReportsAfterEdit)
{
    QList<QPair<int, int>> afterEdits;
    QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int, int col, bool *) {
        if (col == 2)
            grid->SetEditMaxLength(3);
    });
    QObject::connect(grid, &FlexGrid::AfterEdit, [&](int r, int c) { afterEdits.append({r, c}); });
    grid->setFocus();
    grid->SetCurrentCell(1, 2);
    Type(QStringLiteral("abcd"));
    EXPECT_TRUE(grid->IsEditing());
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("abc"));
    ASSERT_EQ(afterEdits.size(), 1);
    EXPECT_EQ(afterEdits[0], qMakePair(1, 2));

    // The limit served that edit only.
    grid->SetCurrentCell(2, 1);
    Type(QStringLiteral("12345"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("12345"));
}

// The length limit counts keys typed one by one (the fourth key is passed over); a text put in at
// once, pasted or committed by an input method, that would leave the cell longer is refused whole,
// never cut, the editor keeping its text and the notice told which cell; one that fits goes in.
TEST_F(FlexGridTest, ALongerTextPutInAtOnceIsRefusedWhole)
{
    QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int, int, bool *) { grid->SetEditMaxLength(10); });
    QList<QList<int>> told;
    FlexGrid::SetTooLongNotice([&](FlexGrid *g, int row, int col, int limit) {
        EXPECT_EQ(g, grid);
        told.append({row, col, limit});
    });
    grid->setFocus();
    grid->SetCurrentCell(1, 2);
    Type(QStringLiteral("2026/04/0"));
    QApplication::clipboard()->setText(QStringLiteral("15"));
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], (QList<int>{1, 2, 10}));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("１５"));
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    EXPECT_EQ(told.size(), 2);
    Type(QStringLiteral("15")); // keys: the first fits, the second is passed over
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("2026/04/01"));

    grid->SetCurrentCell(2, 2);
    QApplication::clipboard()->setText(QStringLiteral("2026/04/01"));
    Type(QStringLiteral("x"));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("2026/04/01"));
    EXPECT_EQ(told.size(), 2);
    FlexGrid::SetTooLongNotice({});
}

// The limit counts characters, not UTF-16 units: three 𠮷 (six units) fit a cell of three, pasted
// or typed. A text the cell holds longer than its limit opens whole and is stored as it was; a key
// that would lengthen it is passed over, a deletion is taken.
TEST_F(FlexGridTest, TheLimitCountsCharactersAndKeepsALongerStoredText)
{
    QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int, int, bool *) { grid->SetEditMaxLength(3); });
    int told = 0;
    FlexGrid::SetTooLongNotice([&](FlexGrid *, int, int, int) { ++told; });
    grid->setFocus();
    grid->SetCurrentCell(1, 2);
    QApplication::clipboard()->setText(QStringLiteral("𠮷𠮷"));
    Type(QStringLiteral("x"));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_V, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("𠮷"),
                        Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("𠮷"),
                        Qt::NoModifier);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("𠮷𠮷𠮷"));
    EXPECT_EQ(told, 0);

    grid->SetTextMatrix(2, 2, QStringLiteral("abcdef"));
    ASSERT_TRUE(grid->EditCell(2, 2));
    Key(Qt::Key_End);
    Type(QStringLiteral("g"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("abcdef"));
    ASSERT_TRUE(grid->EditCell(2, 2));
    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("abcde"));
    FlexGrid::SetTooLongNotice({});
}

TEST_F(FlexGridTest, CancelledOrEscapedEditsChangeNothing)
{
    int afterEdits = 0;
    QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int, int col, bool *cancel) { *cancel = (col == 1); });
    QObject::connect(grid, &FlexGrid::AfterEdit, [&](int, int) { ++afterEdits; });
    grid->SetTextMatrix(1, 1, QStringLiteral("keep"));
    grid->SetTextMatrix(1, 2, QStringLiteral("old"));
    grid->setFocus();
    grid->SetCurrentCell(1, 1);
    Type(QStringLiteral("x"));
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("keep"));

    grid->SetCurrentCell(1, 2);
    Type(QStringLiteral("new"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("old"));
    EXPECT_EQ(afterEdits, 0);
}

TEST_F(FlexGridTest, ColumnListStoresDataAndShowsText)
{
    grid->SetColComboList(3, QStringLiteral(" |#1;採型|#2;採寸"));
    grid->SetTextMatrix(1, 3, QStringLiteral("2"));
    EXPECT_EQ(grid->DisplayText(1, 3), QStringLiteral("採寸"));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), QStringLiteral("採寸"));

    int afterEdits = 0;
    QObject::connect(grid, &FlexGrid::AfterEdit, [&](int, int) { ++afterEdits; });
    grid->setFocus();
    grid->SetCurrentCell(1, 3);
    Key(Qt::Key_F2);
    auto *cb = qobject_cast<QComboBox *>(QApplication::focusWidget());
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->currentText(), QStringLiteral("採寸"));
    EXPECT_FALSE(cb->isEditable());
    Key(Qt::Key_Up); // picks 採型
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("1"));
    EXPECT_EQ(grid->DisplayText(1, 3), QStringLiteral("採型"));
    EXPECT_EQ(grid->ComboData(), QStringLiteral("1"));
    EXPECT_EQ(afterEdits, 1);
}

TEST_F(FlexGridTest, EditListGivesTheTextToTheCellAndTheDataToAfterEdit)
{
    QString dataSeen;
    QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int, int col, bool *) {
        if (col == 4)
            grid->SetComboList(QStringLiteral("#;|#1;振込|#2;現金"));
    });
    QObject::connect(grid, &FlexGrid::AfterEdit, [&](int, int) { dataSeen = grid->ComboData(); });
    grid->setFocus();
    grid->SetCurrentCell(1, 4);
    Key(Qt::Key_F2); // an empty cell stands on the empty entry
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->TextMatrix(1, 4), QStringLiteral("振込"));
    EXPECT_EQ(dataSeen, QStringLiteral("1"));
    EXPECT_EQ(grid->ComboIndex(), 1);
    Key(Qt::Key_F2);
    Key(Qt::Key_Up);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->TextMatrix(1, 4), QString());
    EXPECT_EQ(dataSeen, QString());

    // The edit list served that edit only: column 2 gets a plain text editor.
    grid->SetCurrentCell(1, 2);
    Key(Qt::Key_F2);
    EXPECT_NE(qobject_cast<QLineEdit *>(QApplication::focusWidget()), nullptr);
    Key(Qt::Key_Escape);
}

TEST_F(FlexGridTest, EditableTwoColumnListMatchesTypedCodes)
{
    QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int, int, bool *) {
        grid->SetComboList(QStringLiteral("|#;|#12*1;C001\t東京支店|#13*1;C002\t大阪支店"));
        grid->SetEditMaxLength(10);
    });
    grid->setFocus();
    grid->SetCurrentCell(1, 2);
    Type(QStringLiteral("C002"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("C002"));
    EXPECT_EQ(grid->ComboData(), QStringLiteral("13"));

    grid->SetCurrentCell(2, 2);
    Type(QStringLiteral("X9"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("X9"));
    EXPECT_EQ(grid->ComboData(), QString());
    EXPECT_EQ(grid->ComboIndex(), -1);
}

// A number column as the screens filter it: digits only, and a paste only when the
// clipboard holds nothing else. A refused paste leaves the clipboard alone.
TEST_F(FlexGridTest, KeyFilterSwallowsKeysAndRefusedPasteKeepsClipboard)
{
    const QString digits = QStringLiteral("0123456789");
    QObject::connect(grid, &FlexGrid::KeyPressEdit, [&](int, int col, int *key) {
        if (col != 5 || *key == 8 || *key == 13 || *key == 27)
            return;
        if (*key == 22) {
            if (!WidgetKit::ClipboardTextConsistsOf(digits))
                *key = 0;
            return;
        }
        if (*key < '0' || *key > '9')
            *key = 0;
    });
    grid->setFocus();
    grid->SetCurrentCell(1, 5);
    Type(QStringLiteral("1a2"));
    QApplication::clipboard()->setText(QStringLiteral("3.5\n"));
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("12"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("3.5\n"));

    QApplication::clipboard()->setText(QStringLiteral("345"));
    grid->SetCurrentCell(2, 5);
    Type(QStringLiteral("9"));
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(2, 5), QStringLiteral("9345"));

    // A replaced key: the handler turns "a" into "7" in column 2.
    QObject::connect(grid, &FlexGrid::KeyPressEdit, [&](int, int col, int *key) {
        if (col == 2 && *key == 'a')
            *key = '7';
    });
    grid->SetCurrentCell(3, 2);
    Type(QStringLiteral("ab"));
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("7b"));
}

TEST_F(FlexGridTest, CellEditorDropsControlCharacters)
{
    grid->setFocus();
    grid->SetCurrentCell(1, 2);
    Type(QStringLiteral("a"));
    QApplication::clipboard()->setText(QStringLiteral("b") + QChar(0) + QStringLiteral("c\td\n") + QChar(0x200B) +
                                       QChar(0xFEFF));
    Key(Qt::Key_V, Qt::ControlModifier);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("abcd"));
}

TEST_F(FlexGridTest, HeaderClickSortsMarksAndRenumbers)
{
    grid->SetHeaderSort(true);
    grid->SetColHidden(1, true);
    const QStringList qty = {QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("100")};
    const QStringList names = {QStringLiteral("い"), QStringLiteral("あ"), QStringLiteral("う")};
    for (int r = 1; r <= 3; ++r) {
        grid->SetTextMatrix(r, 1, QString::number(r)); // hidden key
        grid->SetTextMatrix(r, 2, names[r - 1]);
        grid->SetTextMatrix(r, 5, qty[r - 1]);
        grid->SetTextMatrix(r, 0, QStringLiteral("x"));
    }
    QList<QPair<int, int>> sorts;
    QObject::connect(grid, &FlexGrid::AfterSort, [&](int c, int o) { sorts.append({c, o}); });
    QHeaderView *h = grid->horizontalHeader();
    auto clickHeader = [&](int col) {
        const int section = col - grid->FixedCols();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
    };
    clickHeader(5);
    EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("9")); // numeric, not text order
    EXPECT_EQ(grid->TextMatrix(2, 5), QStringLiteral("10"));
    EXPECT_EQ(grid->TextMatrix(3, 5), QStringLiteral("100"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("2")); // the hidden column moved along
    EXPECT_EQ(grid->TextMatrix(0, 5), QStringLiteral("数量 ▲"));
    EXPECT_EQ(grid->TextMatrix(3, 0), QStringLiteral("3"));

    clickHeader(5);
    EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("100"));
    EXPECT_EQ(grid->TextMatrix(0, 5), QStringLiteral("数量 ▼"));

    clickHeader(2);
    EXPECT_EQ(grid->TextMatrix(0, 5), QStringLiteral("数量"));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("名称 ▲"));
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("あ"));
    ASSERT_EQ(sorts.size(), 3);
    EXPECT_EQ(sorts[1], qMakePair(5, 2));
    EXPECT_EQ(sorts[2], qMakePair(2, 1));

    // The user may not resize.
    EXPECT_EQ(h->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

// Switched off, the row-number column travels with its row: each row keeps the number it was
// written with, through any number of sorts.
TEST_F(FlexGridTest, HeaderSortCanKeepTheRowNumbers)
{
    grid->SetHeaderSort(true);
    grid->SetRenumberAfterSort(false);
    const QStringList names = {QStringLiteral("う"), QStringLiteral("あ"), QStringLiteral("い")};
    for (int r = 1; r <= 3; ++r)
        grid->SetTextMatrix(r, 2, names[r - 1]);
    auto column = [&](int col) {
        QStringList out;
        for (int r = 1; r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, col);
        return out;
    };
    QHeaderView *h = grid->horizontalHeader();
    const QPoint at(h->sectionViewportPosition(2 - grid->FixedCols()) + 5, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(column(2), (QStringList{"あ", "い", "う"}));
    EXPECT_EQ(column(0), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("名称 ▲"));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(column(0), (QStringList{"1", "3", "2"}));
}

TEST_F(FlexGridTest, RowOperationsKeepTheRowCount)
{
    grid->SetCellBackColor(3, 5, QColor(0xE0, 0xE0, 0xE0));
    for (int r = 1; r <= 3; ++r)
        grid->SetTextMatrix(r, 2, QStringLiteral("r%1").arg(r));
    grid->SwapRows(1, 3);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("r3"));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1")); // row numbers stay

    grid->InsertRowKeepCount(1); // r3 drops out at the bottom
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 2), QString());
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("r3"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("r2"));
    EXPECT_EQ(grid->CellBackColor(3, 5), QColor(0xE0, 0xE0, 0xE0)); // colours stay in place

    grid->RemoveRowKeepCount(1);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("r3"));
    EXPECT_EQ(grid->TextMatrix(3, 2), QString());

    grid->SetTextMatrix(3, 3, QStringLiteral("z"));
    grid->ClearCells(2, 3, 1, 3); // empty range
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("z"));
    grid->ClearCells(1, 1, 3, 5);
    EXPECT_EQ(grid->TextMatrix(1, 2), QString());
    EXPECT_EQ(grid->TextMatrix(3, 3), QString());
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("名称"));

    const int added = grid->AddItem(QStringLiteral("4\tA01\t義足"));
    EXPECT_EQ(added, 4);
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("義足"));
    grid->RemoveItem(1);
    EXPECT_EQ(grid->Rows(), 4);
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("A01"));
}

TEST_F(FlexGridTest, FocusEventsCountTheGridAsAWhole)
{
    int enters = 0, leaves = 0;
    QObject::connect(grid, &FlexGrid::EnterGrid, [&] { ++enters; });
    QObject::connect(grid, &FlexGrid::LeaveGrid, [&] { ++leaves; });
    other->setFocus();
    QApplication::processEvents();
    enters = leaves = 0;
    grid->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(enters, 1);
    grid->SetCurrentCell(1, 2);
    Type(QStringLiteral("ab")); // the editor takes the focus: still inside
    Key(Qt::Key_Return);
    EXPECT_EQ(leaves, 0);
    QTest::mouseClick(other, Qt::LeftButton);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(enters, 1);
}

TEST_F(FlexGridTest, ClicksDoubleClicksAndCheckBoxes)
{
    grid->SetColCheckBox(4, true);
    QList<int> rows;
    QList<QPair<int, int>> dbl;
    QObject::connect(grid, &FlexGrid::CurrentRowChanged, [&](int r) { rows.append(r); });
    QObject::connect(grid, &FlexGrid::DblClick, [&](int r, int c) { dbl.append({r, c}); });
    bool refuse = false;
    QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int, int, bool *cancel) { *cancel = refuse; });
    ClickCell(2, 4);
    EXPECT_TRUE(grid->Checked(2, 4));
    EXPECT_EQ(rows.value(0), 2);
    refuse = true;
    ClickCell(2, 4);
    EXPECT_TRUE(grid->Checked(2, 4));
    refuse = false;
    ClickCell(2, 4);
    EXPECT_FALSE(grid->Checked(2, 4));

    grid->SetEditable(false);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(3, 2));
    ASSERT_FALSE(dbl.isEmpty());
    EXPECT_EQ(dbl.last(), qMakePair(3, 2));
    EXPECT_EQ(grid->Row(), 3);
}

// Enter on the marked row of a grid that only lists is the keyboard's double click (a list's 編集):
// once with the marked cell, also from the keypad and held down; not in a grid that takes entries,
// on a row only made current without marking, with Shift or Ctrl, or where nothing answers double
// clicks (the key goes on to the window as before).
TEST_F(FlexGridTest, EnterOnTheMarkedRowIsADoubleClick)
{
    struct Case {
        const char *name;
        bool editable;
        bool marked;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool repeat;
        bool opens;
    } cases[] = {
        {"Enter on a marked row", false, true, Qt::Key_Return, Qt::NoModifier, false, true},
        {"the keypad's Enter", false, true, Qt::Key_Enter, Qt::KeypadModifier, false, true},
        {"held down", false, true, Qt::Key_Return, Qt::NoModifier, true, false},
        {"a grid that takes entries", true, true, Qt::Key_Return, Qt::NoModifier, false, false},
        {"a current row not marked", false, false, Qt::Key_Return, Qt::NoModifier, false, false},
        {"Shift+Enter", false, true, Qt::Key_Return, Qt::ShiftModifier, false, false},
        {"Ctrl+Enter", false, true, Qt::Key_Return, Qt::ControlModifier, false, false},
    };
    QList<QPair<int, int>> dbl;
    QObject::connect(grid, &FlexGrid::DblClick, [&](int r, int c) { dbl.append({r, c}); });
    for (const Case &c : cases) {
        dbl.clear();
        grid->SetEditable(c.editable);
        grid->SetCurrentCell(2, 3);
        if (!c.marked)
            grid->selectionModel()->clearSelection();
        grid->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString(), c.repeat);
        QApplication::sendEvent(grid, &press);
        const QList<QPair<int, int>> expected = c.opens ? QList<QPair<int, int>>{{2, 3}} : QList<QPair<int, int>>{};
        EXPECT_EQ(dbl, expected) << c.name;
        EXPECT_EQ(press.isAccepted(), c.opens || c.repeat) << c.name;
    }

    FlexGrid bare(window);
    bare.SetCols(3);
    bare.SetRows(3);
    bare.SetCurrentCell(1, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&bare, &press);
    EXPECT_FALSE(press.isAccepted()) << "a grid without double-click handling leaves Enter to the window";
}

TEST_F(FlexGridTest, FormatsAndShapes)
{
    grid->SetColFormat(5, QStringLiteral("#,##0"));
    grid->SetTextMatrix(1, 5, QStringLiteral("1234567"));
    grid->SetTextMatrix(2, 5, QStringLiteral("abc"));
    EXPECT_EQ(grid->DisplayText(1, 5), QStringLiteral("1,234,567"));
    EXPECT_EQ(grid->TextMatrix(1, 5), QStringLiteral("1234567"));
    EXPECT_EQ(grid->DisplayText(2, 5), QStringLiteral("abc"));

    grid->SetColWidth(2, 1500);
    EXPECT_EQ(grid->columnWidth(1), 100);
    grid->SetRows(51);
    EXPECT_EQ(grid->model()->rowCount(), 50);
    grid->Renumber();
    EXPECT_EQ(grid->TextMatrix(50, 0), QStringLiteral("50"));
    grid->SetRows(1);
    EXPECT_EQ(grid->Row(), -1);
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("名称"));
}

// The hook before a header sort sees the column and the order about to be applied; order 0
// refuses the sort (no sort, no mark, no renumbering, no AfterSort). A hook may take a row
// out before the sort runs.
TEST_F(FlexGridTest, BeforeSortCanRefuseOrTakeRowsOut)
{
    grid->SetHeaderSort(true);
    const QStringList names = {QStringLiteral("う"), QStringLiteral("あ"), QStringLiteral("*")};
    for (int r = 1; r <= 3; ++r) {
        grid->SetTextMatrix(r, 2, names[r - 1]);
        grid->SetTextMatrix(r, 0, QStringLiteral("○%1").arg(r));
    }
    QHeaderView *h = grid->horizontalHeader();
    auto clickHeader = [&](int col) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col - grid->FixedCols()) + 5, h->height() / 2));
    };
    QList<QPair<int, int>> asked;
    int afterSorts = 0;
    bool refuse = true;
    QObject::connect(grid, &FlexGrid::AfterSort, [&](int, int) { ++afterSorts; });
    QObject::connect(grid, &FlexGrid::BeforeSort, [&](int col, int *order) {
        asked.append({col, *order});
        if (refuse)
            *order = 0;
        else
            grid->RemoveItem(grid->Rows() - 1); // the "*" row stays out of the sort
    });
    clickHeader(2);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("う"));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("名称"));
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("○1"));
    EXPECT_EQ(afterSorts, 0);

    refuse = false;
    clickHeader(2);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("あ"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("う"));
    EXPECT_EQ(grid->TextMatrix(0, 2), QStringLiteral("名称 ▲"));
    EXPECT_EQ(afterSorts, 1);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0], qMakePair(2, int(FlexGrid::SortAscending)));
    EXPECT_EQ(asked[1], qMakePair(2, int(FlexGrid::SortAscending))); // the refused sort did not count
}

// Every move of the current cell, by keys, mouse or program, is announced before it happens,
// after the edit of the cell being left has ended; a refusal keeps the cell. The move is
// reported afterwards with both cells.
TEST_F(FlexGridTest, CellMovesAreAnnouncedBeforeAndAfter)
{
    QStringList events;
    bool refuse = false;
    QObject::connect(grid, &FlexGrid::AfterEdit, [&](int r, int c) {
        events << QStringLiteral("edit %1,%2 %3").arg(r).arg(c).arg(grid->TextMatrix(r, c));
    });
    QObject::connect(grid, &FlexGrid::BeforeRowColChange, [&](int r0, int c0, int r1, int c1, bool *cancel) {
        events << QStringLiteral("before %1,%2>%3,%4 now %5").arg(r0).arg(c0).arg(r1).arg(c1).arg(grid->Row());
        *cancel = refuse;
    });
    QObject::connect(grid, &FlexGrid::AfterRowColChange, [&](int r0, int c0, int r1, int c1) {
        events << QStringLiteral("after %1,%2>%3,%4").arg(r0).arg(c0).arg(r1).arg(c1);
    });
    grid->setFocus();
    grid->SetCurrentCell(1, 1);
    events.clear();
    grid->SetCurrentCell(1, 2);
    Type(QStringLiteral("ab"));
    ClickCell(3, 3);
    EXPECT_EQ(events.join(" | ").toStdString(),
              "before 1,1>1,2 now 1 | after 1,1>1,2 | edit 1,2 ab | before 1,2>3,3 now 1 | after 1,2>3,3");
    events.clear();
    Key(Qt::Key_Up);
    EXPECT_EQ(events.join(" | ").toStdString(), "before 3,3>2,3 now 3 | after 3,3>2,3");

    events.clear();
    refuse = true;
    Key(Qt::Key_Up);
    ClickCell(3, 1);
    grid->SetCurrentCell(3, 4);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(events.size(), 3);
    EXPECT_TRUE(events.filter("after").isEmpty());
}

// A click on the corner, a column caption or a row number reports its cell with row or column
// 0; the corner selects nothing.
TEST_F(FlexGridTest, CornerCaptionAndRowNumberClicksReportTheirCell)
{
    QList<QPair<int, int>> clicks;
    QObject::connect(grid, &FlexGrid::CellClick, [&](int r, int c) { clicks.append({r, c}); });
    auto *corner = grid->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    QTest::mouseClick(corner, Qt::LeftButton);
    emit grid->horizontalHeader()->sectionClicked(1);
    emit grid->verticalHeader()->sectionClicked(1);
    EXPECT_EQ(clicks, (QList<QPair<int, int>>{{0, 0}, {0, 2}, {2, 0}}));
    EXPECT_LE(grid->selectionModel()->selectedIndexes().size(), 1);
}

// Check boxes of single cells: Space, a space from the input method (key 229) or a click flip
// them once; KeyDown comes before the flip and may swallow the key; BeforeEdit may refuse;
// cells without a box neither flip nor, when refused, open an editor. Colours and bold are
// kept per cell.
TEST_F(FlexGridTest, CellCheckBoxesKeyDownAndCellLooks)
{
    grid->SetCellCheckState(1, 4, FlexGrid::CellUnchecked);
    grid->SetCellCheckState(2, 4, FlexGrid::CellChecked);
    EXPECT_EQ(grid->model()->index(1, 3).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_FALSE(grid->model()->index(2, 3).data(Qt::CheckStateRole).isValid()); // row 3 has no box

    QList<QPair<int, int>> keys; // key code, state of the box when the key came
    bool swallow = false;
    QObject::connect(grid, &FlexGrid::KeyDown, [&](int *key, int) {
        keys.append({*key, grid->CellCheckState(grid->Row(), grid->Col())});
        if (swallow)
            *key = 0;
    });
    int afterEdits = 0, clicks = 0;
    QObject::connect(grid, &FlexGrid::AfterEdit, [&](int, int) { ++afterEdits; });
    QObject::connect(grid, &FlexGrid::CellClick, [&](int, int) {
        ++clicks;
        EXPECT_EQ(grid->CellCheckState(1, 4), int(FlexGrid::CellChecked)); // reported after the flip
    });
    grid->setFocus();
    grid->SetCurrentCell(1, 4);
    Key(Qt::Key_Space);
    EXPECT_EQ(grid->CellCheckState(1, 4), int(FlexGrid::CellChecked));
    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys[0], qMakePair(32, int(FlexGrid::CellUnchecked)));

    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("　"));
    QApplication::sendEvent(grid, &ime);
    EXPECT_EQ(grid->CellCheckState(1, 4), int(FlexGrid::CellUnchecked));
    EXPECT_EQ(keys.value(1), qMakePair(int(FlexGrid::KeyProcess), int(FlexGrid::CellChecked)));

    swallow = true;
    Key(Qt::Key_Space);
    EXPECT_EQ(grid->CellCheckState(1, 4), int(FlexGrid::CellUnchecked));
    swallow = false;

    ClickCell(1, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(grid->CellCheckState(1, 4), int(FlexGrid::CellChecked));
    EXPECT_EQ(afterEdits, 3);

    // A box cell opens no editor; a cell without one does not flip (and its edit may be refused).
    QObject::connect(grid, &FlexGrid::BeforeEdit, [&](int r, int, bool *cancel) { *cancel = (r == 3); });
    grid->SetCurrentCell(2, 4);
    Type(QStringLiteral("x"));
    EXPECT_FALSE(grid->IsEditing());
    grid->SetCurrentCell(3, 4);
    Key(Qt::Key_Space);
    EXPECT_EQ(grid->CellCheckState(3, 4), int(FlexGrid::NoCheckbox));
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(3, 4), QString());

    grid->SetTextMatrix(1, 2, QStringLiteral("義足"));
    grid->SetCellForeColor(1, 2, QColor(0, 0, 255));
    grid->SetCellFontBold(1, 2, true);
    const QModelIndex i = grid->model()->index(0, 1);
    EXPECT_EQ(i.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    EXPECT_TRUE(i.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_TRUE(grid->CellFontBold(1, 2));
    EXPECT_FALSE(grid->model()->index(0, 2).data(Qt::FontRole).isValid());
}

} // namespace

namespace {

// Cells written while the grid does not redraw are told to the view once, when it redraws.
TEST_F(FlexGridTest, CellsWrittenWithoutRedrawAreToldOnceAfterwards)
{
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    grid->SetRedraw(false);
    for (int r = 1; r < grid->Rows(); ++r)
        for (int c = 1; c < grid->Cols(); ++c)
            grid->SetTextMatrix(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    EXPECT_EQ(changed.count(), 0);
    grid->SetRedraw(true);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), grid->model()->index(0, 0));
    EXPECT_EQ(grid->model()->index(2, 3).data().toString(), QStringLiteral("3-4"));
    grid->SetTextMatrix(1, 1, QStringLiteral("x"));
    EXPECT_EQ(changed.count(), 2);
    grid->SetRedraw(false);
    grid->SetRedraw(true); // nothing written: nothing told
    EXPECT_EQ(changed.count(), 2);
}

// A text wider than its cell shows whole in a tool tip; one that fits shows none.
TEST_F(FlexGridTest, ClippedTextShowsWholeInAToolTip)
{
    grid->SetColWidth(2, 600);
    grid->SetTextMatrix(1, 2, QStringLiteral("北斗リハビリテーション病院"));
    grid->SetTextMatrix(2, 2, QStringLiteral("北斗"));
    const auto tipAt = [this](int row) {
        QCursor::setPos(grid->viewport()->mapToGlobal(CellCenter(row, 2)));
        QHelpEvent e(QEvent::ToolTip, CellCenter(row, 2), grid->viewport()->mapToGlobal(CellCenter(row, 2)));
        QApplication::sendEvent(grid->viewport(), &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(2), QString());
    EXPECT_EQ(tipAt(1), QStringLiteral("北斗リハビリテーション病院"));
}

} // namespace
