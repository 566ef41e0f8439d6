// The ways a clerk puts a number into a box or a grid cell: typed key by key, pasted with Ctrl+V,
// committed whole by an input method (its full-width digits), and, into a box, dropped or put in
// as the X selection by the middle button. The number tests run each of their cases the first
// three ways (kEveryWay); the walk of every number box (NumberEntryWalk) drops them too, and under
// the X server puts them in by real middle clicks.
#pragma once

#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <memory>

namespace TypedNumbers {

// DropUnfocused is a drop onto a box while the clerk is in another one (the focus elsewhere), as a
// drag from another program may bring it; the caller puts the focus there. MenuPaste is the paste
// of the box's own menu (the right button's).
enum class Way { Keys, Paste, InputMethod, Drop, Selection, DropUnfocused, MenuPaste };
inline constexpr Way kEveryWay[] = {Way::Keys, Way::Paste, Way::InputMethod};
inline const char *Describe(Way way)
{
    return way == Way::Keys            ? "typed key by key"
           : way == Way::Paste         ? "pasted with Ctrl+V"
           : way == Way::InputMethod   ? "an input method's commit"
           : way == Way::Drop          ? "dropped"
           : way == Way::DropUnfocused ? "dropped while the clerk is in another box"
           : way == Way::MenuPaste     ? "pasted by the box's menu"
                                       : "the X selection by the middle button";
}

// Opens the edit's own menu, as the right button does, and chooses the entry of the standard key
// (Paste, Undo: known by the key shown beside it, whatever the language of its caption).
inline void ChooseFromMenu(QLineEdit *edit, QKeySequence::StandardKey entry)
{
    const QString key = QLatin1Char('\t') + QKeySequence(entry).toString(QKeySequence::NativeText);
    auto chosen = std::make_shared<bool>(false);
    QTimer::singleShot(0, edit, [key, chosen] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (!*chosen && action->text().endsWith(key)) {
                *chosen = true;
                action->trigger();
            }
        }
        menu->close();
    });
    const QPoint at(edit->width() / 2, edit->height() / 2);
    QContextMenuEvent menuKey(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &menuKey);
    // A menu that does not wait for its choice has it made once it shows.
    QCoreApplication::processEvents();
    QTEST_ASSERT(*chosen);
}
inline void PasteByMenu(QLineEdit *edit) { ChooseFromMenu(edit, QKeySequence::Paste); }

// The text as an input method commits it: ASCII digits and signs in their full-width forms.
inline QString FullWidth(const QString &text)
{
    QString out;
    for (QChar c : text)
        out.append(c.unicode() > 0x20 && c.unicode() < 0x7f ? QChar(c.unicode() - 0x20 + 0xFF00) : c);
    return out;
}

// Drops the text on the edit's end, as a drag from another program brings it in.
inline void Drop(QLineEdit *edit, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(edit->width() - 2, edit->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
}

// Whether the way puts its text in where it falls (at the point dropped or clicked), beside what
// the box holds, rather than over the selected text.
inline bool FallsWhereItLands(Way way)
{
    return way == Way::Drop || way == Way::Selection || way == Way::DropUnfocused;
}

// Puts the text into the edit the given way: typed, pasted or committed over all it holds
// (selected first); dropped or put in by the middle button at the edit's end, beside what it
// holds. The X selection is put in by a middle click made by the program itself; the tests under
// the X server click for real instead.
inline void Enter(QLineEdit *edit, const QString &text, Way way)
{
    if (!FallsWhereItLands(way))
        edit->selectAll();
    switch (way) {
    case Way::Drop:
    case Way::DropUnfocused: Drop(edit, text); break;
    case Way::Keys:
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        break;
    case Way::Paste:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(FullWidth(text));
        QApplication::sendEvent(edit, &commit);
        break;
    }
    case Way::MenuPaste:
        QApplication::clipboard()->setText(text);
        PasteByMenu(edit);
        break;
    case Way::Selection:
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, QPoint(edit->width() - 2, edit->height() / 2));
        break;
    }
}

// The line edit a box types into (a combo box's own).
inline QLineEdit *EditOf(QWidget *box)
{
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(box);
}

// Opens the cell's editor with the grid in the focus, puts the text in the given way and ends the
// edit as leaving the cell does; false when the cell did not open.
inline bool EnterInCell(FlexGrid *grid, int row, int col, const QString &text, Way way)
{
    grid->setFocus();
    if (!grid->EditCell(row, col))
        return false;
    QLineEdit *edit = EditOf(grid->Editor());
    if (!edit)
        return false;
    Enter(edit, text, way);
    grid->FinishEdit(true);
    return true;
}

} // namespace TypedNumbers
