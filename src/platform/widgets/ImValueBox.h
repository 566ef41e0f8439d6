// Input boxes for typed values (dates, numbers). While the box has the focus it shows the
// plain edit text; otherwise the formatted display text. The value is taken when the edit
// ends (focus leaves, or Enter); a text that does not make a valid value is refused and the
// box returns to its previous value. A text put in at once (a paste, an input method's commit, a
// drop, the X selection by the middle button) with a character no value of the box holds, or
// longer than any value of the box, is refused at once, whole (EditRefused, which names the box);
// one dropped onto a box the clerk is not typing in is read at once, whole, as leaving the box
// would read it (taken, or refused with the value kept). Leaving a box without typing keeps
// its value: an empty box stays empty; a box whose window has closed reads nothing. Change fires
// for every typed change and for every change of the value made by the program. Entering a box
// selects its text, so that what is typed replaces it; that selection is the box's, never made the
// X selection (the clerk's selection elsewhere stays what the middle button puts in).
#pragma once

#include "ClickSelects.h"
#include "ImeHints.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <functional>

class ImValueBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ImValueBox(QWidget *parent = nullptr);
    // Takes the typed text now (as leaving the box would). False when it was refused.
    bool CommitEdit();
    // The last gate before a save: the text the box shows is its value's own, or is read whole now
    // and taken as the value (a text that reached the box past every way a clerk types, pastes or
    // drops); one that reads as no value is refused (EditRefused), the box showing its value
    // again, and false. While the clerk types in the box, as CommitEdit.
    bool TakeShownText();

signals:
    void Change();
    // The typed text was refused; the box already shows its value again.
    void EditRefused(const QString &typed);

protected:
    virtual QString EditTextOfValue() const = 0;
    virtual QString DisplayTextOfValue() const = 0;
    // Parses the typed text; true and the value stored when valid.
    virtual bool TakeText(const QString &typed) = 0;
    // Shows the value as edit or display text without raising Change.
    void Refresh();
    // Runs an edit that puts entry in at once (a paste, an input method's commit): an entry with a
    // character the box never takes is refused whole (EditRefused), never dropped in silence.
    void PutWhole(const QString &entry, const std::function<void()> &edit);
    void ValueChangedByProgram(bool changed);

    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

    bool m_internal = false;
    bool m_editing = false;
    // Set by the box's validator whenever it turns an edit away.
    bool m_validatorRefused = false;

private:
    // Takes the text as the value, or refuses it (EditRefused); either way the box shows its value.
    bool TakeOrRefuse(const QString &text);
    ClickSelects m_clickSelects;
};

// Date box: typed as yyyy/mm/dd (or 8 digits, or yyyy/m/d, or yyyy年m月d日); an empty value is allowed. A box
// with the time part (SetWithTime) holds a date and a time of day and takes and shows them as
// "yyyy/mm/dd hh:nn:ss" (a typed date without a time is midnight). A year box (SetYearOnly)
// shows and takes the year alone ("yyyy"): a typed year keeps the month and day the box held
// (1 January when it held none).
class ImDate : public ImValueBox {
    Q_OBJECT
public:
    explicit ImDate(QWidget *parent = nullptr);

    // "yyyy/mm/dd" ("yyyy/mm/dd hh:nn:ss" with the time part, "yyyy" in a year box), or "" when
    // the box holds no date.
    QString Value() const;
    QDate Date() const;
    bool IsNull() const { return !CurrentDate().isValid(); }
    // Accepts "" (no date), a date text or 8 digits; anything else is refused (false) and
    // the value stays. With the time part a date text's time is kept (midnight when it has none).
    // Without it a time other than midnight is not shown, but Value gives it back while the box
    // still holds the date it came with (a stored date is stored again as read).
    bool SetValue(const QString &v);
    void SetDate(const QDate &d);

    void SetWithTime(bool on);
    bool WithTime() const { return m_withTime; }
    void SetYearOnly(bool on);
    bool YearOnly() const { return m_yearOnly; }

    // How the date shows while the box does not have the focus (for example in the
    // Japanese era); the default is yyyy/mm/dd.
    void SetDisplayFormatter(std::function<QString(const QDate &)> f);
    // The value as the box shows it away from the focus (while it is being typed: the typed
    // date once it is one).
    QString DisplayText() const { return DisplayTextOfValue(); }

    static QDate ParseDate(const QString &typed, bool *ok);

protected:
    QString EditTextOfValue() const override;
    QString DisplayTextOfValue() const override;
    bool TakeText(const QString &typed) override;

private:
    QDateTime CurrentValue() const;
    QDate CurrentDate() const { return CurrentValue().date(); }
    // The typed text as a date (and time); false when it is none. "" is a valid empty value.
    bool ParseTyped(const QString &typed, QDateTime &value) const;
    QString TextOf(const QDateTime &v) const;
    QDateTime m_value;
    // A stored date set with a time of day a date box does not show: while the box holds that
    // date, Value gives it back with its time, so that a date nobody changed is stored as read.
    QDateTime m_readWithTime;
    bool m_withTime = false;
    bool m_yearOnly = false;
    std::function<QString(const QDate &)> m_formatter;
};

// Number box: display format ("#,##0", "#0.0", "####0"), minimum, maximum, an empty value. What
// is typed is read as the grids' number cells read it (ReadTypedNumber: commas only where they
// group by three; leading zeros, a sign and width count for nothing), whole: the box cuts nothing
// while it is typed in. A text that is no number, a number with more decimals than the format
// shows, or one outside the range, is refused (EditRefused) and the box keeps its value.
class ImNumber : public ImValueBox {
    Q_OBJECT
public:
    explicit ImNumber(QWidget *parent = nullptr);

    // The number as text ("1234", "12.5"), or "" when the box is empty.
    QString Value() const;
    // The number; 0 when empty.
    double Number() const;
    bool IsNull() const;
    void SetValue(double v);
    // "" empties the box; a numeric text sets the number; anything else is refused.
    bool SetValue(const QString &v);
    void Clear();

    void SetFormat(const QString &displayFormat);
    QString DisplayFormat() const { return m_format; }
    int Decimals() const { return m_decimals; }
    void SetRange(double minValue, double maxValue);
    double MinValue() const { return m_min; }
    double MaxValue() const { return m_max; }
    // Whether the user may leave the box empty (else an empty edit gives 0).
    void SetAllowEmpty(bool on) { m_allowEmpty = on; }
    // An emptied box refuses the entry (EditRefused) and keeps its value, for a value that has
    // no "none" and whose 0 is no default (a tax rate).
    void SetRefuseEmpty(bool on) { m_refuseEmpty = on; }
    QString DisplayText() const { return DisplayTextOfValue(); }

protected:
    QString EditTextOfValue() const override;
    QString DisplayTextOfValue() const override;
    bool TakeText(const QString &typed) override;

private:
    bool ParseTyped(const QString &typed, bool &empty, double &value) const;
    bool m_has = false;
    double m_value = 0;
    QString m_format = QStringLiteral("#,##0");
    int m_decimals = 0;
    double m_min = -999999999.0;
    double m_max = 999999999.0;
    bool m_allowEmpty = true;
    bool m_refuseEmpty = false;
};
