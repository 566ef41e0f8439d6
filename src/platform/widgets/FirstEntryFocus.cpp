/*
 * Gives a dialog its starting focus the first time it is shown. An event filter catches the Show
 * event, marks the window, and sets the focus only if the window has no focus widget yet. The
 * target comes from the reading order that EnterMovesOn computes, searched in two passes: first
 * for a control that takes input, then for a weaker fallback. The same search can be limited to
 * one area of a window.
 */
#include "platform/widgets/FirstEntryFocus.h"

#include "platform/widgets/AppEventFilter.h"
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTabBar>
#include <QTextEdit>

namespace FirstEntryFocus {
namespace {

// A dynamic property on the window itself, so the mark lasts as long as the window and a dialog
// hidden and shown again keeps its focus.
constexpr const char *kShownOnce = "FirstEntryFocusShown";

// A control the clerk types or chooses in.
bool IsEntry(const QWidget *w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *area = qobject_cast<const QPlainTextEdit *>(w))
        return !area->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *grid = qobject_cast<const FlexGrid *>(w))
        return grid->Editable();
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w);
}

// Check boxes and radio buttons count here too, being QAbstractButtons; FirstEntryIn has to let
// them back in by name.
bool IsButton(const QWidget *w) { return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w); }

// A dialog of the program (not one of Qt's own, which place their focus themselves).
bool IsScreen(const QObject *o)
{
    const auto *dialog = qobject_cast<const QDialog *>(o);
    return dialog && !qobject_cast<const QMessageBox *>(o) && !qobject_cast<const QFileDialog *>(o) &&
           !qobject_cast<const QInputDialog *>(o) && !qobject_cast<const QProgressDialog *>(o);
}

class FirstEntryFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !IsScreen(watched))
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || window->property(kShownOnce).toBool())
            return false;
        // Set before the focus test, so a window that came with its own focus is not examined at a
        // later show either.
        window->setProperty(kShownOnce, true);
        // A focus the load step gave (a grid to pick from, a box named by the opener) stays.
        if (window->focusWidget())
            return false;
        if (QWidget *first = FirstEntryFocus::FirstEntry(window))
            first->setFocus(Qt::OtherFocusReason);
        return false;
    }
};

} // namespace

void Install() { AppEventFilters::Install<FirstEntryFilter>(); }

void Remove() { AppEventFilters::Remove<FirstEntryFilter>(); }

QWidget *FirstEntry(QWidget *window)
{
    if (!window)
        return nullptr;
    const QList<QWidget *> order = EnterMovesOn::ReadingOrder(window);
    // An entry wins over anything earlier in the order: with a push button, a read-only box and a
    // combo box, the combo box is returned; without the combo box, the read-only box.
    for (QWidget *w : order)
        if (IsEntry(w))
            return w;
    for (QWidget *w : order)
        if (!IsButton(w))
            return w;
    return nullptr;
}

QWidget *FirstEntryIn(QWidget *area)
{
    if (!area)
        return nullptr;
    QList<QWidget *> inside;
    // ReadingOrder covers the whole window even when handed an area, hence the ancestor test.
    // isVisible() also needs the window to be on screen, so before that nothing is found.
    for (QWidget *w : EnterMovesOn::ReadingOrder(area))
        if (area->isAncestorOf(w) && w->isVisible() && w->isEnabled())
            inside << w;
    for (QWidget *w : inside)
        if (IsEntry(w))
            return w;
    // A page of choices: its first check box or option.
    for (QWidget *w : inside)
        if (!IsButton(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            return w;
    return nullptr;
}

} // namespace FirstEntryFocus
