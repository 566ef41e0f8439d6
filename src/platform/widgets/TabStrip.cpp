#include "TabStrip.h"

#include "WidgetKit.h"
#include "platform/widgets/FirstEntryFocus.h"

#include <QApplication>
#include <QTabBar>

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
