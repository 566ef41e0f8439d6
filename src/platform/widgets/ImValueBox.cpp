#include "ImValueBox.h"

#include "platform/runtime/Runtime.h"
#include "platform/widgets/DropTaken.h"
#include "platform/widgets/EntryRefusals.h"
#include "platform/widgets/FocusMoves.h"
#include "platform/widgets/TypedDate.h"
#include "platform/widgets/TypedNumber.h"
#include "platform/widgets/WidgetKit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QValidator>
#include <algorithm>

namespace {

// Lets through only texts made of the allowed characters that the check accepts.
// Every refusal is noted in *refused, so that a text put in at once that the box turned away is
// said to be refused, never dropped in silence (ImValueBox::PutWhole).
class CharValidator : public QValidator {
public:
    CharValidator(QObject *parent, bool *refused, QString allowed, std::function<bool(const QString &)> check,
                  std::function<QString(const QString &)> normalize = {})
        : QValidator(parent), m_refused(refused), m_allowed(std::move(allowed)), m_check(std::move(check)),
          m_normalize(std::move(normalize))
    {}
    State validate(QString &input, int &pos) const override
    {
        if (m_normalize) {
            input = m_normalize(input);
            pos = std::min(pos, int(input.size()));
        }
        const bool takes = std::all_of(input.begin(), input.end(), [this](QChar c) { return m_allowed.contains(c); }) &&
                           (!m_check || m_check(input));
        if (!takes)
            *m_refused = true;
        return takes ? Acceptable : Invalid;
    }

private:
    bool *m_refused;
    QString m_allowed;
    std::function<bool(const QString &)> m_check;
    std::function<QString(const QString &)> m_normalize;
};

} // namespace

// ---- common ----

ImValueBox::ImValueBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_internal)
            emit Change();
    });
    // Dates and numbers take Latin input only.
    ApplyImeMode(this, ImeMode::Off);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void ImValueBox::Refresh()
{
    m_internal = true;
    setText(m_editing ? EditTextOfValue() : DisplayTextOfValue());
    m_internal = false;
}

void ImValueBox::ValueChangedByProgram(bool changed)
{
    Refresh();
    if (changed)
        emit Change();
}

bool ImValueBox::CommitEdit()
{
    if (!m_editing)
        return true;
    const QString typed = text();
    // Nothing typed: the value stays as it is (an empty box stays empty, also after an entry that
    // was refused and put back).
    if (typed == EditTextOfValue())
        return true;
    return TakeOrRefuse(typed);
}

bool ImValueBox::TakeShownText()
{
    if (m_editing)
        return CommitEdit();
    const QString shown = text();
    if (shown == DisplayTextOfValue() || shown == EditTextOfValue())
        return true;
    return TakeOrRefuse(shown);
}

bool ImValueBox::TakeOrRefuse(const QString &text)
{
    const bool ok = TakeText(text);
    Refresh();
    if (!ok) {
        QApplication::beep();
        // What follows the box (an age beside a birth date) reads the value it shows again, not
        // the text it refused.
        if (text != this->text())
            emit Change();
        emit EditRefused(text);
        EntryRefusals::Tell(this);
    }
    return ok;
}

void ImValueBox::focusInEvent(QFocusEvent *e)
{
    if (!m_editing) {
        m_editing = true;
        Refresh();
    }
    QLineEdit::focusInEvent(e);
    if (isReadOnly())
        return;
    // Entered by the left button, the text is selected once the click ends (ClickSelects); else at
    // once.
    if (!m_clickSelects.Entered(e))
        QMetaObject::invokeMethod(this, &QLineEdit::selectAll, Qt::QueuedConnection);
}

void ImValueBox::focusOutEvent(QFocusEvent *e)
{
    m_clickSelects.Left();
    QLineEdit::focusOutEvent(e);
    // The box's own context menu (or another popup) takes the focus only while it is open.
    if (m_editing && e->reason() != Qt::PopupFocusReason && !FocusMoves::InPopup(QApplication::focusWidget())) {
        if (!WidgetKit::WindowClosing(this))
            CommitEdit();
        m_editing = false;
        Refresh();
    }
}

void ImValueBox::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        CommitEdit();
    if (e->matches(QKeySequence::Paste)) {
        PutWhole(QApplication::clipboard()->text(), [&] { QLineEdit::keyPressEvent(e); });
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void ImValueBox::inputMethodEvent(QInputMethodEvent *e)
{
    PutWhole(e->commitString(), [&] { QLineEdit::inputMethodEvent(e); });
}

void ImValueBox::dropEvent(QDropEvent *e)
{
    const QMimeData *data = e->mimeData();
    const QString before = text();
    PutWhole(data && data->hasText() ? data->text() : QString(), [&] { QLineEdit::dropEvent(e); });
    DropTaken::TellSource(e, before, text());
}

void ImValueBox::mouseReleaseEvent(QMouseEvent *e)
{
    // The middle button puts the X selection in at once, as a paste does.
    QClipboard *clip = QApplication::clipboard();
    const bool selection = e->button() == Qt::MiddleButton && clip->supportsSelection() && !isReadOnly();
    PutWhole(selection ? clip->text(QClipboard::Selection) : QString(), [&] { QLineEdit::mouseReleaseEvent(e); });
    m_clickSelects.Released(this, e);
}

void ImValueBox::PutWhole(const QString &entry, const std::function<void()> &edit)
{
    if (entry.isEmpty() || isReadOnly()) {
        edit();
        return;
    }
    // A box the clerk is not typing in (a text dropped onto it while the focus is in another box)
    // takes the entry as its edit text and reads the result at once, as leaving it would.
    const bool outside = !m_editing;
    if (outside) {
        m_editing = true;
        Refresh();
    }
    const QString before = text();
    m_validatorRefused = false;
    edit();
    const bool refused = m_validatorRefused && text() == before;
    m_validatorRefused = false;
    if (refused) {
        // A character no value of the box holds, or a text longer than any value of the box: the
        // text is refused whole, as an edit that does not make a value is when the clerk leaves
        // the box. The box keeps the text it had just before, even one not yet taken as its value
        // (a selection put in a moment ago).
        if (outside) {
            m_editing = false;
            Refresh();
        } else {
            selectAll();
        }
        QApplication::beep();
        emit EditRefused(entry);
        EntryRefusals::Tell(this);
        return;
    }
    if (outside) {
        CommitEdit();
        m_editing = false;
        Refresh();
    }
}

// ---- dates ----

namespace {

// A date and time of day as the box keeps them: without a time zone, so that no local clock
// change can move or refuse a time.
QDateTime At(const QDate &d, const QTime &t) { return d.isValid() ? QDateTime(d, t, Qt::UTC) : QDateTime(); }

} // namespace

ImDate::ImDate(QWidget *parent) : ImValueBox(parent)
{
    // Full-width digits, slashes, colons and blanks, typed, pasted or committed, count as the
    // half-width ones, and what shows nothing and takes no room (a zero-width space) is no part of
    // the text: the date cells read a text the same way (NarrowTypedDate).
    setValidator(new CharValidator(
        this, &m_validatorRefused, QStringLiteral("0123456789/ :年月日"),
        [this](const QString &typed) {
            static const QRegularExpression notInYear(QStringLiteral("[/ :年月日]"));
            // Blanks before and after the date (an input method's space: 「　2026年12月1日」) are no
            // part of it, as the reading of the date counts them.
            const QString t = typed.trimmed();
            if (m_yearOnly)
                return t.size() <= 4 && !t.contains(notInYear);
            // "2026年12月10日" is a character longer than "2026/12/10".
            const int longest = (m_withTime ? 19 : 10) + (t.contains(QStringLiteral("日")) ? 1 : 0);
            return t.size() <= longest &&
                   (m_withTime || (!t.contains(QLatin1Char(' ')) && !t.contains(QLatin1Char(':'))));
        },
        NarrowTypedDate));
    Refresh();
}

QDate ImDate::ParseDate(const QString &typed, bool *ok)
{
    QDateTime v;
    *ok = ReadTypedDate(typed, false, v);
    return *ok ? v.date() : QDate();
}

bool ImDate::ParseTyped(const QString &typed, QDateTime &value) const
{
    const QString t = NarrowTypedDate(typed).trimmed();
    if (m_yearOnly && !t.isEmpty() && !t.contains(QLatin1Char('/'))) {
        static const QRegularExpression year(QStringLiteral("^\\d{4}$"));
        if (!year.match(t).hasMatch() || t.toInt() < 1000)
            return false;
        const QDate held = m_value.date();
        QDate d(t.toInt(), held.isValid() ? held.month() : 1, 1);
        d = d.addDays((held.isValid() ? std::min(held.day(), d.daysInMonth()) : 1) - 1);
        value = At(d, QTime(0, 0));
        return true;
    }
    // The one reading of a typed date, a date cell's too.
    QDateTime read;
    if (!ReadTypedDate(t, m_withTime, read))
        return false;
    value = read.isValid() ? At(read.date(), read.time()) : QDateTime();
    return true;
}

QDateTime ImDate::CurrentValue() const
{
    if (m_editing) {
        QDateTime v;
        if (ParseTyped(text(), v))
            return v;
    }
    return m_value;
}

QString ImDate::TextOf(const QDateTime &v) const
{
    if (!v.isValid())
        return QString();
    if (m_yearOnly)
        return v.toString(QStringLiteral("yyyy"));
    return v.toString(m_withTime ? QStringLiteral("yyyy/MM/dd HH:mm:ss") : QStringLiteral("yyyy/MM/dd"));
}

QString ImDate::Value() const
{
    const QDateTime v = CurrentValue();
    if (m_readWithTime.isValid() && v.isValid() && v.date() == m_readWithTime.date())
        return m_readWithTime.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    return TextOf(v);
}

QDate ImDate::Date() const { return CurrentDate(); }

bool ImDate::SetValue(const QString &v)
{
    QDateTime value;
    if (!ParseTyped(v, value)) {
        if (!IsDate(v))
            return false;
        const QDateTime converted = CDate(v);
        value = At(converted.date(), m_withTime ? converted.time() : QTime(0, 0));
        const bool timeHidden = !m_withTime && !m_yearOnly && converted.time() != QTime(0, 0);
        m_readWithTime = timeHidden ? At(converted.date(), converted.time()) : QDateTime();
    } else {
        m_readWithTime = QDateTime();
    }
    const QDateTime nv = value.isValid() ? value : QDateTime();
    const bool changed = nv != m_value;
    m_value = nv;
    ValueChangedByProgram(changed);
    return true;
}

void ImDate::SetDate(const QDate &d)
{
    m_readWithTime = QDateTime();
    const QDateTime nv = At(d, QTime(0, 0));
    const bool changed = nv != m_value;
    m_value = nv;
    ValueChangedByProgram(changed);
}

void ImDate::SetWithTime(bool on)
{
    m_withTime = on;
    if (!on)
        m_value = At(m_value.date(), QTime(0, 0));
    Refresh();
}

void ImDate::SetYearOnly(bool on)
{
    m_yearOnly = on;
    if (on)
        SetWithTime(false);
    Refresh();
}

void ImDate::SetDisplayFormatter(std::function<QString(const QDate &)> f)
{
    m_formatter = std::move(f);
    Refresh();
}

QString ImDate::EditTextOfValue() const { return TextOf(m_value); }

QString ImDate::DisplayTextOfValue() const
{
    const QDateTime v = CurrentValue();
    if (!v.isValid())
        return QString();
    if (m_formatter)
        return m_formatter(v.date());
    return TextOf(v);
}

bool ImDate::TakeText(const QString &typed)
{
    QDateTime v;
    const bool ok = ParseTyped(typed, v);
    if (ok)
        m_value = v;
    return ok;
}

// ---- numbers ----

ImNumber::ImNumber(QWidget *parent) : ImValueBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the characters of a number get in, narrowed as the reader narrows them; how many, and
    // how many decimals, is the reader's to judge when the edit ends, so that what is typed goes
    // in whole and is taken whole or refused whole, never cut to the box.
    setValidator(new CharValidator(this, &m_validatorRefused, QStringLiteral("0123456789-+.,"), {}, NarrowTypedNumber));
    Refresh();
}

bool ImNumber::IsNull() const
{
    if (m_editing) {
        bool empty = false;
        double v = 0;
        if (ParseTyped(text(), empty, v))
            return empty;
    }
    return !m_has;
}

double ImNumber::Number() const
{
    if (m_editing) {
        bool empty = false;
        double v = 0;
        if (ParseTyped(text(), empty, v))
            return empty ? 0.0 : v;
    }
    return m_has ? m_value : 0.0;
}

QString ImNumber::Value() const { return IsNull() ? QString() : CStr(Number()); }

void ImNumber::SetValue(double v)
{
    const bool changed = !m_has || m_value != v;
    m_has = true;
    m_value = v;
    ValueChangedByProgram(changed);
}

bool ImNumber::SetValue(const QString &v)
{
    const QString t = Trim(v);
    if (t.isEmpty()) {
        Clear();
        return true;
    }
    if (!IsNumeric(t))
        return false;
    SetValue(CDbl(t));
    return true;
}

void ImNumber::Clear()
{
    const bool changed = m_has;
    m_has = false;
    m_value = 0;
    ValueChangedByProgram(changed);
}

void ImNumber::SetFormat(const QString &displayFormat)
{
    m_format = displayFormat;
    const int dot = displayFormat.indexOf(QLatin1Char('.'));
    m_decimals = 0;
    if (dot >= 0)
        for (int i = dot + 1;
             i < displayFormat.size() && (displayFormat[i] == QLatin1Char('0') || displayFormat[i] == QLatin1Char('#'));
             ++i)
            ++m_decimals;
    Refresh();
}

void ImNumber::SetRange(double minValue, double maxValue)
{
    m_min = minValue;
    m_max = maxValue;
}

QString ImNumber::EditTextOfValue() const { return m_has ? CStr(m_value) : QString(); }

QString ImNumber::DisplayTextOfValue() const { return m_has ? ::Format(m_value, m_format) : QString(); }

bool ImNumber::ParseTyped(const QString &typed, bool &empty, double &value) const
{
    double v = 0;
    if (!ReadTypedNumber(typed, empty, v))
        return false;
    // More decimals than the box shows is another number: refused, never rounded to fit.
    if (!empty && RoundHalfAway(v, m_decimals) != v)
        return false;
    value = empty ? 0.0 : v;
    return empty || (value >= m_min && value <= m_max);
}

bool ImNumber::TakeText(const QString &typed)
{
    bool empty = false;
    double v = 0;
    if (!ParseTyped(typed, empty, v) || (empty && m_refuseEmpty))
        return false;
    if (empty && !m_allowEmpty) {
        if (0 < m_min || 0 > m_max)
            return false;
        m_has = true;
        m_value = 0;
        return true;
    }
    m_has = !empty;
    m_value = v;
    return true;
}
