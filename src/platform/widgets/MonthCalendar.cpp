#include "MonthCalendar.h"

#include "WidgetKit.h"

#include <QLocale>
#include <QTextCharFormat>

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
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::DateClick);
}

void MonthCalendar::SetValue(const QDate &d)
{
    if (!d.isValid())
        return;
    setSelectedDate(d);
    setCurrentPage(d.year(), d.month());
}
