#include "platform/widgets/EnterMovesOn.h"

#include "platform/widgets/AppEventFilter.h"
#include "platform/widgets/FlexGrid.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <tuple>

namespace {

// A window whose default button answers Enter (a standard dialog's OK, Open or Save).
bool HasDefaultButton(const QWidget *window)
{
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    for (const QPushButton *b : buttons)
        if (b->isDefault() && b->isVisible() && b->isEnabled())
            return true;
    return false;
}

// Not a control of a grid, a list or the calendar, and in a window without a default button.
bool MovesOnHere(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QCalendarWidget *>(p))
            return false;
        if (p->isWindow())
            break;
    }
    return !HasDefaultButton(w->window());
}

// A single-line box that moves on, not one that lives inside a grid, a list or the calendar.
bool IsSingleLineBox(const QWidget *w)
{
    if (!qobject_cast<const QLineEdit *>(w) && !qobject_cast<const QComboBox *>(w) &&
        !qobject_cast<const QAbstractSpinBox *>(w))
        return false;
    return MovesOnHere(w);
}

// A radio button or a check box: Enter has no meaning of its own there and moves on.
bool IsChoice(const QWidget *w) { return qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w); }

// A button that Enter passes over: a push or tool button, or the row of a tab strip.
bool IsButton(const QWidget *w)
{
    return (qobject_cast<const QAbstractButton *>(w) && !IsChoice(w)) || qobject_cast<const QTabBar *>(w);
}

// A control whose child widgets are its own parts (a combo box's line edit, a grid's cell
// editor), never fields of the screen.
bool IsLeaf(const QWidget *w)
{
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QCalendarWidget *>(w) ||
           qobject_cast<const QTabBar *>(w);
}

// A control that Tab reaches: it takes the focus by Tab itself (not through a proxy), shows in
// the window and is enabled.
bool IsStop(const QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
           w->isVisibleTo(window) && !qobject_cast<const QScrollArea *>(w);
}

// The layout that places the widget itself, searched from its parent's layout.
QLayout *OwnLayout(const QWidget *w, QLayout *layout)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w)
            return layout;
        if (QLayout *found = OwnLayout(w, item->layout()))
            return found;
    }
    return nullptr;
}

// One of the window's own command buttons (反映 and its row): a button of the window itself that
// stands beside no field (not the . . . beside a folder box).
bool IsCommandButton(const QWidget *w)
{
    if (!IsButton(w) || w->parentWidget() != w->window())
        return false;
    QLayout *layout = OwnLayout(w, w->parentWidget()->layout());
    for (int i = 0; layout && i < layout->count(); ++i) {
        const QWidget *other = layout->itemAt(i)->widget();
        if (other && other != w && (other->focusPolicy() & Qt::TabFocus) && !IsButton(other))
            return false;
    }
    return true;
}

// The radio buttons that make one choice: the same button group, or auto-exclusive buttons of
// one parent.
bool SameChoice(const QWidget *a, const QWidget *b)
{
    const auto *ra = qobject_cast<const QRadioButton *>(a);
    const auto *rb = qobject_cast<const QRadioButton *>(b);
    if (!ra || !rb)
        return false;
    if (ra->group() || rb->group())
        return ra->group() == rb->group();
    return ra->autoExclusive() && rb->autoExclusive() && ra->parentWidget() == rb->parentWidget();
}

// Where Enter lands in a choice of radio buttons: on its chosen button, as Tab does.
QWidget *Landing(QWidget *w, const QList<QWidget *> &order)
{
    if (!qobject_cast<QRadioButton *>(w))
        return w;
    for (QWidget *other : order)
        if (SameChoice(w, other) && static_cast<QRadioButton *>(other)->isChecked())
            return other;
    return w;
}

// Child widgets that no layout places, in rows from the top, each row from the left: a widget
// belongs to the row of the topmost widget not yet placed when its top lies above that widget's
// middle.
QList<QWidget *> ByGeometry(QList<QWidget *> widgets)
{
    std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget *a, const QWidget *b) {
        return std::make_tuple(a->y(), a->x()) < std::make_tuple(b->y(), b->x());
    });
    QList<QWidget *> out;
    for (qsizetype start = 0; start < widgets.size();) {
        const QWidget *first = widgets[start];
        const int middle = first->y() + first->height() / 2;
        qsizetype end = start + 1;
        while (end < widgets.size() && widgets[end]->y() < middle)
            ++end;
        QList<QWidget *> row = widgets.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(), [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        out += row;
        start = end;
    }
    return out;
}

class OrderWalk {
public:
    explicit OrderWalk(QWidget *window) : m_window(window) {}

    QList<QWidget *> Run()
    {
        Visit(m_window);
        return m_out;
    }

private:
    // The widget's children in reading order: the ones its layout places as the layout reads,
    // then the others by their places.
    void Visit(QWidget *parent)
    {
        QList<QWidget *> placed;
        if (QLayout *layout = parent->layout())
            Read(layout, placed);
        QList<QWidget *> rest;
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && !w->isWindow() && !placed.contains(w))
                rest << w;
        }
        for (QWidget *w : placed + ByGeometry(rest))
            Take(w);
    }

    void Take(QWidget *w)
    {
        if (w->isWindow() || m_seen.contains(w) || !w->isVisibleTo(m_window))
            return;
        m_seen.insert(w);
        if (IsStop(w, m_window))
            m_out << w;
        if (!IsLeaf(w))
            Visit(w);
    }

    // The widgets of a layout: a grid and a form row by row, a box in its direction.
    static void Read(QLayout *layout, QList<QWidget *> &out)
    {
        struct Item {
            int row;
            int col;
            int index;
            QLayoutItem *item;
        };
        QList<Item> items;
        for (int i = 0; i < layout->count(); ++i) {
            int row = 0, col = i;
            if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
                int rowSpan = 0, colSpan = 0;
                grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
            } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
                QFormLayout::ItemRole role = QFormLayout::LabelRole;
                form->getItemPosition(i, &row, &role);
                col = static_cast<int>(role);
            } else if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
                if (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop)
                    col = layout->count() - 1 - i;
            }
            items.append(Item{row, col, i, layout->itemAt(i)});
        }
        std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
            return std::make_tuple(a.row, a.col, a.index) < std::make_tuple(b.row, b.col, b.index);
        });
        for (const Item &it : items) {
            if (QWidget *w = it.item->widget())
                out << w;
            else if (QLayout *inner = it.item->layout())
                Read(inner, out);
        }
    }

    QWidget *m_window;
    QList<QWidget *> m_out;
    QSet<QWidget *> m_seen;
};

// The box that an Enter pressed in w moves on from: the box itself, or the combo box whose open
// list w is; nullptr where Enter keeps its own meaning.
QWidget *MovingBox(QWidget *w)
{
    if (IsSingleLineBox(w) || (IsChoice(w) && MovesOnHere(w)))
        return w;
    if (qobject_cast<QAbstractItemView *>(w) && w->window()->windowType() == Qt::Popup) {
        auto *combo = qobject_cast<QComboBox *>(w->window()->parentWidget());
        if (combo && combo->view() == w && IsSingleLineBox(combo))
            return combo;
    }
    return nullptr;
}

// The box whose Enter, being handled, stays in it (StayInBox).
QPointer<QWidget> g_stay;

// A push or tool button with the focus: Enter presses it (only the focus decides, never a default
// button the box with the focus does not know of).
QAbstractButton *FocusedButton(QWidget *w)
{
    auto *b = qobject_cast<QAbstractButton *>(w);
    return b && !IsChoice(b) && b->hasFocus() && b->isEnabled() && b->isVisible() ? b : nullptr;
}

// An editable grid with the focus and no editor open: Enter walks its cells.
FlexGrid *WalkedGrid(QWidget *w)
{
    auto *g = qobject_cast<FlexGrid *>(w);
    return g && g->Editable() && g->hasFocus() && !g->IsEditing() && MovesOnHere(g) ? g : nullptr;
}

// Moves the focus on from the field to the next one in reading order (as Tab where there is none).
void MoveOn(QWidget *field)
{
    if (QWidget *next = EnterMovesOn::NextField(field)) {
        next->setFocus(Qt::TabFocusReason);
    } else {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &tab);
    }
}

class EnterFilter : public AppEventFilter {
public:
    using AppEventFilter::AppEventFilter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || Delivering(event))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto *target = qobject_cast<QWidget *>(watched);
        if (!target)
            return false;
        if (QAbstractButton *button = FocusedButton(target)) {
            if (!key->isAutoRepeat()) // held down, it presses once
                button->click();
            return true;
        }
        if (FlexGrid *grid = WalkedGrid(target)) {
            if (grid->EnterStep())
                return true;
            // A sheet stands alone beside its own buttons: it is left as Tab leaves it (to 反映).
            if (grid->SheetKeys())
                grid->LeaveAsTab();
            else
                MoveOn(grid);
            return true;
        }
        QPointer<QWidget> box = MovingBox(target);
        if (!box)
            return false;
        // The box's own handling first, as the key would have reached it; a radio button or a
        // check box has none (a desktop that presses buttons with Enter would toggle it).
        g_stay = nullptr;
        if (!IsChoice(box))
            Deliver(target, event);
        const bool stay = g_stay && box && (g_stay == box || g_stay->isAncestorOf(box));
        g_stay = nullptr;
        if (stay)
            return true;
        if (box && box->hasFocus() && box->isEnabled() && !QApplication::activePopupWidget())
            MoveOn(box);
        return true;
    }
};

} // namespace

namespace EnterMovesOn {

void Install() { AppEventFilters::Install<EnterFilter>(); }

void StayInBox(QWidget *box) { g_stay = box; }

void Remove() { AppEventFilters::Remove<EnterFilter>(); }

QList<QWidget *> ReadingOrder(QWidget *window)
{
    return window ? OrderWalk(window->window()).Run() : QList<QWidget *>();
}

QWidget *NextField(QWidget *from)
{
    if (!from)
        return nullptr;
    const QList<QWidget *> order = ReadingOrder(from);
    qsizetype at = -1;
    for (const QWidget *w = from; w && at < 0; w = w->isWindow() ? nullptr : w->parentWidget())
        at = order.indexOf(const_cast<QWidget *>(w));
    if (at < 0)
        return nullptr;
    auto field = [&](QWidget *w) { return !IsButton(w) && !SameChoice(w, from) && w != order[at]; };
    // The next field; after the last one the window's own command buttons (反映 and its row, not
    // the buttons of a frame such as a print button); then the first field again.
    for (qsizetype i = at + 1; i < order.size(); ++i)
        if (field(order[i]))
            return Landing(order[i], order);
    for (qsizetype i = at + 1; i < order.size(); ++i)
        if (IsCommandButton(order[i]))
            return order[i];
    for (qsizetype i = 0; i < at; ++i)
        if (field(order[i]))
            return Landing(order[i], order);
    return nullptr;
}

} // namespace EnterMovesOn
