// The date picker: a month calendar that returns the date the user clicks (or the one
// shown when Enter is pressed). Esc and "ｷｬﾝｾﾙ(ESC)" close it without a pick. An instance
// serves one use: create, SetDate, Load, place it, show it modally, read Selected/GetDate.
#pragma once

#include <QDate>
#include <QDialog>

class MonthCalendar;
class QLabel;

class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget *parent = nullptr);

    // The picked date, or the starting date when nothing was picked.
    QDate GetDate() const { return m_date; }
    // The date shown first (before Load); without it, today's date of the computer clock.
    void SetDate(const QDate &SDate);
    bool Selected() const { return m_selected; }
    // Shows the stored date in the calendar.
    void Load();

    MonthCalendar *mvCalendar = nullptr;
    QLabel *lblCancel = nullptr;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
    void showEvent(QShowEvent *e) override;

private:
    void Pick(const QDate &d);
    QDate m_date;
    bool m_selected = false;
    bool m_loaded = false;
};
