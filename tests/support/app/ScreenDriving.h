// What a screen test does with the real widgets: shows a screen as the active window (so that
// focus moves as the user makes them), enters and leaves a box, and chooses an entry of a grid
// cell's drop-down list or types into a cell.
#pragma once

#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/EntryRefusals.h"
#include "support/app/MessageExpectations.h"
#include "ui/basEntryRefusal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace ScreenDriving {

// The control of that objectName (and type) under root. One the screen lacks fails the test
// that asked, naming it, where a null pointer would take the whole test program down.
template <class T = QWidget>
T *Named(const QObject *root, const QString &name)
{
    const QList<T *> found = root->findChildren<T *>(name);
    if (found.size() != 1)
        throw std::runtime_error(QStringLiteral("%1 has %2 control(s) of that type named \"%3\"")
                                     .arg(root->objectName())
                                     .arg(found.size())
                                     .arg(name)
                                     .toStdString());
    return found.front();
}

// Shows the screen as the active window.
inline void Activate(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// The single-line boxes and combo boxes of a screen that Tab stops at, in tab order (not the
// cell editors of a grid nor a combo box's own line edit).
inline QList<QWidget *> SingleLineTabStops(QWidget *screen)
{
    QList<QWidget *> out;
    for (QWidget *w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled())
            continue;
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w))
            continue;
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
            inner = inner || qobject_cast<QAbstractItemView *>(p) || qobject_cast<QComboBox *>(p);
        if (!inner)
            out << w;
    }
    return out;
}

// Enter in each control of the walk moves the focus to the control after it (a grid of the walk
// stands on a row with nothing in it, which Enter leaves). Each box is left empty of typing. The
// walk holds every single-line box and combo box the screen shows, so none is passed over.
inline void ExpectEnterWalk(QWidget *screen, const QList<QWidget *> &walk)
{
    for (QWidget *box : SingleLineTabStops(screen))
        EXPECT_TRUE(walk.contains(box)) << "not in the walk: " << box->objectName().toStdString();
    for (qsizetype i = 0; i + 1 < walk.size(); ++i) {
        QWidget *from = walk[i];
        from->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(from, Qt::Key_Return);
        QWidget *now = QApplication::focusWidget();
        EXPECT_EQ(now, walk[i + 1]) << "Enter in " << from->objectName().toStdString() << " went to "
                                    << (now ? now->objectName().toStdString() : "nothing") << ", not "
                                    << walk[i + 1]->objectName().toStdString();
    }
}

// Enters a box, lets the body type, then leaves the box for another control.
template <class F>
void Visit(QWidget *box, QWidget *next, F &&type)
{
    box->setFocus();
    EXPECT_TRUE(box->hasFocus()) << box->objectName().toStdString();
    type();
    next->setFocus();
}

// Clicks the header of a tab with the mouse, as the user changes tabs (the focus leaves the box
// it was in first).
inline void ClickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// The texts of a grid column's data rows, top to bottom.
inline QStringList GridColumn(const FlexGrid *grid, int col)
{
    QStringList out;
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        out << grid->TextMatrix(r, col);
    return out;
}

// A click on a column's header, as the user makes it.
inline void ClickHeader(FlexGrid *grid, int col)
{
    emit grid->horizontalHeader()->sectionClicked(col - grid->FixedCols());
}

// Edits a drop-down cell by choosing the entry with the text ("" the empty entry); false when
// the edit did not open or the entry is not offered (the edit is then dropped).
inline bool ChooseInCell(FlexGrid *grid, int row, int col, const QString &text)
{
    if (!grid->EditCell(row, col))
        return false;
    auto *cb = qobject_cast<QComboBox *>(grid->Editor());
    const int i = cb ? cb->findText(text) : -1;
    if (i < 0) {
        grid->FinishEdit(false);
        return false;
    }
    cb->setCurrentIndex(i);
    grid->FinishEdit(true);
    return true;
}

// Types a text into a cell's editor and leaves the editor open, as a user who goes on to a
// button's shortcut or the window's close box; false when the edit is refused or the cell takes
// no typing.
inline bool TypeInOpenCell(FlexGrid *grid, int row, int col, const QString &text)
{
    if (!grid->EditCell(row, col))
        return false;
    auto *edit = qobject_cast<QLineEdit *>(grid->Editor());
    if (auto *cb = qobject_cast<QComboBox *>(grid->Editor()))
        edit = cb->lineEdit();
    if (!edit) {
        grid->FinishEdit(false);
        return false;
    }
    // Keys typed one by one stop at the cell's limit.
    const QString typed = DropControlChars(text);
    edit->setText(grid->EditMaxLength() > 0 ? LeftChars(typed, grid->EditMaxLength()) : typed);
    return true;
}

// Types a text into a cell's editor key by key (over what it held), the grid having the focus,
// and leaves the editor open; the editor, nullptr when the cell did not open.
inline QLineEdit *KeyIntoOpenCell(FlexGrid *grid, int row, int col, const QString &text)
{
    grid->setFocus();
    if (!grid->EditCell(row, col))
        return nullptr;
    auto *edit = qobject_cast<QLineEdit *>(grid->Editor());
    if (auto *cb = qobject_cast<QComboBox *>(grid->Editor()))
        edit = cb->lineEdit();
    if (!edit)
        return nullptr;
    edit->selectAll();
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    return edit;
}

// How the clerk goes on from a cell being typed in: 反映 clicked (the editor loses the focus to
// the button), 反映 by its key (its shortcut presses it, the focus staying in the editor), or
// Enter.
enum class CellLeftBy { Click, Key, Enter };
inline constexpr CellLeftBy kEveryWayOfLeaving[] = {CellLeftBy::Click, CellLeftBy::Key, CellLeftBy::Enter};
inline const char *Describe(CellLeftBy by)
{
    return by == CellLeftBy::Click ? "反映 clicked" : by == CellLeftBy::Key ? "反映 by its key" : "Enter";
}

// The cell refuses what was typed in it as the clerk goes on: the message once and nothing more
// said, the cell's text as it was, and the grid keeps the focus with the cell current; after 反映
// the editor is open on the cell again, after Enter it is closed. What is stored the caller
// checks (nothing of the save 反映 started).
inline void ExpectCellKeepsRefusal(MessageExpectations &msgs, FlexGrid *grid, int row, int col, const QString &typed,
                                   const QString &message, QAbstractButton *exec, CellLeftBy by)
{
    SCOPED_TRACE(Describe(by));
    const QString old = grid->TextMatrix(row, col);
    QLineEdit *edit = KeyIntoOpenCell(grid, row, col, typed);
    ASSERT_NE(edit, nullptr);
    msgs.ExpectMsg(101, message);
    if (by == CellLeftBy::Click)
        QTest::mouseClick(exec, Qt::LeftButton);
    else if (by == CellLeftBy::Key)
        exec->click(); // as its shortcut presses it: the focus stays in the editor
    else
        QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    msgs.Verify();
    EXPECT_EQ(grid->TextMatrix(row, col), old);
    EXPECT_EQ(grid->Row(), row);
    EXPECT_EQ(grid->Col(), col);
    EXPECT_EQ(grid->IsEditing(), by != CellLeftBy::Enter);
    QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == grid || grid->isAncestorOf(focus))
        << "the focus is in " << (focus ? focus->objectName().toStdString() : "nothing");
}

// Types a text into a cell as the user does (a drop-down cell that takes typed text included; the
// editor keeps to its limit); false when the edit is refused or the cell takes no typing.
inline bool TypeInCell(FlexGrid *grid, int row, int col, const QString &text)
{
    if (!TypeInOpenCell(grid, row, col, text))
        return false;
    grid->FinishEdit(true);
    return true;
}

// Edits a cell as the user does: the entry of the drop-down list that shows text is chosen
// (" " is the empty entry), otherwise text is typed. False when the edit is refused, or when
// a list that takes no typing does not offer text.
inline bool EditCell(FlexGrid *grid, int row, int col, const QString &text)
{
    return ChooseInCell(grid, row, col, text) || TypeInCell(grid, row, col, text);
}

// The first data row whose cell in column col reads text (0: none).
inline int RowReading(const FlexGrid *grid, int col, const QString &text)
{
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, col) == text)
            return r;
    return 0;
}

// The entries a drop-down cell offers, without changing the cell.
inline QStringList CellChoices(FlexGrid *grid, int row, int col)
{
    QStringList out;
    if (!grid->EditCell(row, col))
        return out;
    if (auto *cb = qobject_cast<QComboBox *>(grid->Editor()))
        for (int i = 0; i < cb->count(); ++i)
            out << cb->itemText(i);
    grid->FinishEdit(false);
    return out;
}

// The texts of columns from..to of a grid row.
inline QStringList RowTexts(const FlexGrid *grid, int row, int from, int to)
{
    QStringList out;
    for (int c = from; c <= to; ++c)
        out << grid->TextMatrix(row, c);
    return out;
}

// The screen as it looks with the drop-down list of the combo open (the list is a window of its
// own, painted in at its place); the list is closed again afterwards.
inline QPixmap GrabWithOpenList(QWidget *screen, QComboBox *combo)
{
    combo->showPopup();
    QApplication::processEvents();
    QWidget *popup = combo->view()->window();
    EXPECT_TRUE(popup->isVisible());
    QPixmap shot = screen->grab();
    {
        QPainter p(&shot);
        p.drawPixmap(screen->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    combo->hidePopup();
    return shot;
}

// Every number box of the screen says why it refuses an entry (the program's one rule is in
// force), naming itself by a caption;
// answers the captions in the screen's order.
inline QStringList ExpectNumberBoxesSayWhy(QWidget *screen)
{
    QStringList captions;
    EXPECT_TRUE(EntryRefusals::Installed());
    for (const ImNumber *box : screen->findChildren<ImNumber *>()) {
        const QString name = box->objectName() + QLatin1Char('/') + box->property("Index").toString();
        EXPECT_FALSE(EntryCaption(box).isEmpty()) << name.toStdString();
        captions << EntryCaption(box);
    }
    return captions;
}

} // namespace ScreenDriving
