/*
 * Sets up a Qt calendar for Japanese use, with the year ahead of the month in its heading. The
 * constructor rearranges the heading once; after that the year label is written again whenever the
 * page, locale, font or typed year changes.
 */
#include "MonthCalendar.h"

#include "WidgetKit.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLocale>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setFont(WidgetKit::ScreenFont());
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setGridVisible(true);
    QTextCharFormat sunday;
    sunday.setForeground(QColor(0xC0, 0x00, 0x00));
    setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday;
    saturday.setForeground(QColor(0x00, 0x00, 0xC0));
    setWeekdayTextFormat(Qt::Saturday, saturday);
    // Follows mouse clicks only, so a date set through SetValue raises no DateClick.
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::DateClick);
    ArrangeHeading();
}

void MonthCalendar::ArrangeHeading()
{
    auto *bar = findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    auto *month = findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    auto *year = findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    auto *yearEdit = findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
    auto *layout = bar ? qobject_cast<QBoxLayout *>(bar->layout()) : nullptr;
    // These parts are found by Qt's internal object names; when one is missing, the order stays as
    // Qt made it.
    if (layout && month && year && layout->indexOf(month) >= 0 && layout->indexOf(year) >= 0) {
        layout->removeWidget(month);
        // The year's index is read after the removal: with month at 2 and year at 3, the year
        // moves to 2 and the month goes in at 3.
        layout->insertWidget(layout->indexOf(year) + 1, month);
    }
    if (yearEdit) {
        yearEdit->setSuffix(QStringLiteral("年"));
        connect(yearEdit, &QSpinBox::editingFinished, this, &MonthCalendar::LabelYear);
    }
    connect(this, &QCalendarWidget::currentPageChanged, this, &MonthCalendar::LabelYear);
    LabelYear();
}

void MonthCalendar::LabelYear()
{
    if (auto *year = findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton")))
        year->setText(QString::number(yearShown()) + QStringLiteral("年"));
}

void MonthCalendar::changeEvent(QEvent *event)
{
    // The base class goes first, so that our label replaces any year text it sets.
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::FontChange)
        LabelYear();
}

void MonthCalendar::SetValue(const QDate &d)
{
    if (!d.isValid())
        return;
    setSelectedDate(d);
    // Brings the date's month back into view even when the date was already selected and the user
    // had paged away.
    setCurrentPage(d.year(), d.month());
}
