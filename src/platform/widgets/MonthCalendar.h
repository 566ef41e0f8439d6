// Month calendar: one month of days with the selected date; DateClick fires when the user
// clicks a day.
#pragma once

#include <QCalendarWidget>

class MonthCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget *parent = nullptr);
    QDate Value() const { return selectedDate(); }
    void SetValue(const QDate &d);

signals:
    void DateClick(const QDate &date);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The heading reads the Japanese way, year first with 年: "2026年 4月".
    void ArrangeHeading();
    void LabelYear();
};
