#include "TabStrip.h"

#include "WidgetKit.h"
#include "platform/widgets/EntryRefusals.h"
#include "platform/widgets/FirstEntryFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

TabStrip::TabStrip(QWidget *parent) : QTabWidget(parent)
{
    setFont(WidgetKit::ScreenFont());
    tabBar()->setExpanding(false);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        const int previous = m_previous;
        m_previous = index;
        if (previous >= 0 && previous != index)
            emit Click(previous);
        // The screen's Click may have enabled the page's controls: the caret goes there after it.
        if (index >= 0 && index == currentIndex())
            FocusShownPage();
    });
    tabBar()->installEventFilter(this);
}

bool TabStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar()) {
        // A press on another tab, or a wheel turn, shows another tab only once the entry being
        // typed is taken in.
        bool leaves = false;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const auto *e = static_cast<QMouseEvent *>(event);
            const int at = tabBar()->tabAt(e->position().toPoint());
            leaves = e->button() == Qt::LeftButton && at >= 0 && at != currentIndex() && isTabEnabled(at);
        } else if (event->type() == QEvent::Wheel) {
            leaves = count() > 1;
        }
        if (leaves && !EntryRefusals::TakeBeforeLeaving(window()))
            return true;
    }
    return QTabWidget::eventFilter(watched, event);
}

void TabStrip::keyPressEvent(QKeyEvent *e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int key = e->key();
    const bool turns =
        ctrl && (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_PageUp || key == Qt::Key_PageDown);
    if (turns && count() > 1 && !EntryRefusals::TakeBeforeLeaving(window())) {
        e->accept();
        return;
    }
    QTabWidget::keyPressEvent(e);
}

QWidget *TabStrip::AddTab(const QString &caption)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("page%1").arg(count()));
    addTab(page, caption);
    if (m_previous < 0)
        m_previous = currentIndex();
    return page;
}

void TabStrip::SetTab(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void TabStrip::FocusShownPage()
{
    QWidget *page = currentWidget();
    if (m_tabsOnly || !page || !window()->isVisible())
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus == tabBar())
        return; // the arrow keys walk the tab row
    if (QWidget *first = FirstEntryFocus::FirstEntryIn(page)) {
        first->setFocus(Qt::TabFocusReason);
        return;
    }
    // A page without an entry (shown only to be read): the focus leaves the pages for the tab
    // row, where it shows.
    if (!focus || isAncestorOf(focus))
        tabBar()->setFocus(Qt::TabFocusReason);
}

void TabStrip::SetTabsOnly(bool on)
{
    m_tabsOnly = on;
    setDocumentMode(on);
    if (on)
        setMaximumHeight(tabBar()->sizeHint().height() + 2);
    else
        setMaximumHeight(QWIDGETSIZE_MAX);
}
