#include "TabStrip.h"

#include "WidgetKit.h"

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

void TabStrip::SetTabsOnly(bool on)
{
    setDocumentMode(on);
    if (on)
        setMaximumHeight(tabBar()->sizeHint().height() + 2);
    else
        setMaximumHeight(QWIDGETSIZE_MAX);
}
