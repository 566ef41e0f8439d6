// The three ways a clerk puts a number into a box or a grid cell: typed key by key, pasted with
// Ctrl+V, and committed whole by an input method (its full-width digits). The number tests run
// each of their cases all three ways.
#pragma once

#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace TypedNumbers {

enum class Way { Keys, Paste, InputMethod };
inline constexpr Way kEveryWay[] = {Way::Keys, Way::Paste, Way::InputMethod};
inline const char *Describe(Way way)
{
    return way == Way::Keys    ? "typed key by key"
           : way == Way::Paste ? "pasted with Ctrl+V"
                               : "an input method's commit";
}

// The text as an input method commits it: ASCII digits and signs in their full-width forms.
inline QString FullWidth(const QString &text)
{
    QString out;
    for (QChar c : text)
        out.append(c.unicode() > 0x20 && c.unicode() < 0x7f ? QChar(c.unicode() - 0x20 + 0xFF00) : c);
    return out;
}

// Puts the text into the edit (over all it holds, selected first) the given way.
inline void Enter(QLineEdit *edit, const QString &text, Way way)
{
    edit->selectAll();
    switch (way) {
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
