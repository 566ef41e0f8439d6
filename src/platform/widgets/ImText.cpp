#include "ImText.h"

#include "platform/runtime/Runtime.h"
#include "platform/widgets/DropTaken.h"
#include "platform/widgets/EntryRefusals.h"
#include "platform/widgets/TypedNumber.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>

namespace {

// Common prefix and suffix of two texts, not overlapping in either.
void DiffBounds(const QString &a, const QString &b, int &prefix, int &suffix)
{
    prefix = 0;
    const int n = std::min(a.size(), b.size());
    while (prefix < n && a[prefix] == b[prefix])
        ++prefix;
    suffix = 0;
    while (suffix < n - prefix && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
}

QString CutToLimits(const QString &kept, const QString &inserted, int maxChars, int maxBytes)
{
    QString ins = inserted;
    // Characters, as a clerk counts them: 𠮷 (two UTF-16 units) is one.
    if (maxChars > 0) {
        const int room = std::max(0, maxChars - CharCount(kept));
        if (CharCount(ins) > room)
            ins = LeftChars(ins, room);
    }
    if (maxBytes > 0) {
        const int room = std::max(0, maxBytes - LenB(kept));
        if (LenB(ins) > room)
            ins = LeftB(ins, room);
    }
    // Never leave half of a surrogate pair behind.
    if (!ins.isEmpty() && ins.back().isHighSurrogate())
        ins.chop(1);
    return ins;
}

class FitValidator : public QValidator {
public:
    FitValidator(ImText *owner, const bool *programmatic)
        : QValidator(owner), m_owner(owner), m_programmatic(programmatic)
    {}
    State validate(QString &input, int &pos) const override
    {
        if (*m_programmatic)
            return Acceptable;
        const QString fitted = m_owner->FitEdit(m_owner->AcceptedText(), input);
        if (fitted != input) {
            pos = std::clamp(pos - static_cast<int>(input.size() - fitted.size()), 0, static_cast<int>(fitted.size()));
            input = fitted;
        }
        return Acceptable;
    }

private:
    ImText *m_owner;
    const bool *m_programmatic;
};

// Drops the control characters of whatever an edit brings into a plain line edit.
class ControlCharValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const QString clean = DropControlChars(input);
        if (clean != input) {
            pos = std::clamp(pos - static_cast<int>(input.size() - clean.size()), 0, static_cast<int>(clean.size()));
            input = clean;
        }
        return Acceptable;
    }
};

} // namespace

namespace ImText_detail {
// The notice of every text box (ImText::SetTooLongNotice).
ImText::TooLongNotice &TooLongNotice()
{
    static ImText::TooLongNotice notice;
    return notice;
}
// The notice of every text box (ImText::SetUnstorableNotice).
ImText::UnstorableNotice &UnstorableNotice()
{
    static ImText::UnstorableNotice notice;
    return notice;
}
} // namespace ImText_detail

bool NeverEntersText(QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; }

QString DropControlChars(const QString &text, bool keepTabsAndLineBreaks)
{
    QString out;
    for (QChar c : text) {
        if (NeverEntersText(c) && !(keepTabsAndLineBreaks && (c == QLatin1Char('\t') || c == QLatin1Char('\n'))))
            continue;
        out.append(c);
    }
    return out;
}

void RefuseControlChars(QLineEdit *edit) { edit->setValidator(new ControlCharValidator(edit)); }

ImText::ImText(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(32767);
    setValidator(new FitValidator(this, &m_programmatic));
    connect(this, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_accepted = t;
        if (!hasFocus())
            m_entered = t;
        if (m_programmatic || m_userEdit)
            m_taken = t;
        emit Change();
    });
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (!m_narrowKana)
            return;
        const QString narrow = StrConvNarrow(StrConvKatakana(t));
        if (narrow != t) {
            const int tail = t.size() - cursorPosition();
            SetText(narrow);
            setCursorPosition(std::max(0, static_cast<int>(narrow.size()) - tail));
        }
    });
}

void ImText::SetText(const QString &t)
{
    m_programmatic = true;
    // What the program sets shows whole and is kept as it is while the clerk leaves it alone: a
    // stored value longer than the box takes (a column that stores more) is never cut on the way
    // to the screen, where a save would store it cut; a stored number cut would read as another.
    setText(t);
    m_programmatic = false;
}

void ImText::SetComposedText(const QString &t)
{
    // A composition that changes nothing leaves the text as it is: a stored text longer than the
    // box stays whole until something new is composed into it.
    if (t == text())
        return;
    SetText(CutToLimits(QString(), t, m_maxChars, m_maxBytes));
}

void ImText::SetMaxLength(int chars) { m_maxChars = std::max(0, chars); }

void ImText::SetMaxLengthBytes(int cp932Bytes) { m_maxBytes = std::max(0, cp932Bytes); }

void ImText::SetFormat(const QString &classes) { m_format = classes; }

void ImText::SetAllowedChars(const QString &chars) { m_extraChars = chars; }

void ImText::SetImeMode(ImeMode mode)
{
    m_ime = mode;
    ApplyImeMode(this, mode);
}

bool ImText::IsAllowedChar(QChar c) const
{
    if (m_format.isEmpty() && m_extraChars.isEmpty())
        return true;
    if (m_extraChars.contains(c))
        return true;
    const ushort u = c.unicode();
    for (QChar k : m_format) {
        switch (k.unicode()) {
        case '9':
            if (u >= '0' && u <= '9')
                return true;
            break;
        case '#':
            if ((u >= '0' && u <= '9') || u == '+' || u == '-' || u == ',' || u == '.')
                return true;
            break;
        case 'A':
            if (u >= 'A' && u <= 'Z')
                return true;
            break;
        case 'a':
            if (u >= 'a' && u <= 'z')
                return true;
            break;
        case '@':
            if (u > 0x20 && u < 0x7f && !QChar(u).isLetterOrNumber())
                return true;
            break;
        case 'B':
            if (u == ' ')
                return true;
            break;
        case 'X':
            if (u >= 0x20 && u < 0x7f)
                return true;
            break;
        case 'K':
            if (u >= 0xFF61 && u <= 0xFF9F)
                return true;
            break;
        case 'Z': return true;
        default: break;
        }
    }
    return false;
}

int ImText::NumberLimit() const
{
    if (m_maxChars > 0 && m_maxBytes > 0)
        return std::min(m_maxChars, m_maxBytes);
    return std::max(m_maxChars, m_maxBytes);
}

int ImText::NumberDigits(const QString &number)
{
    QString digits;
    for (QChar c : number)
        if (c.isDigit() || c == QLatin1Char('.'))
            digits.append(c);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString decimals = point < 0 ? QString() : digits.mid(point + 1).remove(QLatin1Char('.'));
    qsizetype zeros = 0;
    while (zeros < whole.size() && whole[zeros] == QLatin1Char('0'))
        ++zeros;
    return int(whole.size() - zeros + decimals.size());
}

bool ImText::RefusesNumber(const QString &oldText, const QString &newText, const QString &inserted) const
{
    // A sign, a point or a comma the box does not take would leave another number behind.
    for (QChar c : inserted)
        if ((c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(',')) && !IsAllowedChar(c))
            return true;
    const int limit = NumberLimit();
    // Deleting never refuses, whatever the box held.
    return limit > 0 && NumberDigits(newText) > limit && NumberDigits(newText) > NumberDigits(oldText);
}

QString ImText::FitEdit(const QString &oldText, const QString &edited) const
{
    // A number put there other than by the clerk (Qt's own set of a combo's text, another
    // program's) stays whole, as the program's own: the save reads it whole or refuses it, never
    // as the digits around a character dropped here.
    if (m_takesNumber && !m_userEdit)
        return edited;
    // An undo or a redo brings back what the box held: every text it held passed these checks.
    if (m_restoring && !m_takesNumber)
        return edited;
    // What the program sets is kept as it is, as the limits keep it.
    const bool bound = !m_typingOnly || m_userEdit;
    const QString newText = m_takesNumber && bound ? NarrowTypedNumber(edited) : edited;
    int prefix = 0, suffix = 0;
    DiffBounds(oldText, newText, prefix, suffix);
    QString inserted = newText.mid(prefix, newText.size() - prefix - suffix);
    QString filtered;
    filtered.reserve(inserted.size());
    for (QChar c : inserted) {
        if (NeverEntersText(c))
            continue;
        if (IsAllowedChar(c)) {
            filtered.append(c);
            continue;
        }
        // A full-width digit where the box takes digits counts as the digit it is.
        const QChar narrow = NarrowTypedChar(c);
        if (narrow != c && narrow.isDigit() && IsAllowedChar(narrow))
            filtered.append(narrow);
    }
    const QString kept = newText.left(prefix) + newText.right(suffix);
    if (bound && m_takesNumber) {
        const QString result = newText.left(prefix) + filtered + newText.right(suffix);
        // A paste or an input method's text is a number whole or none: a character it brings that
        // no number of the box holds ("1e3", "15円") is never dropped to leave the digits around it.
        const bool foreign = m_wholeEntry && m_userEdit && filtered.size() != inserted.size();
        if (foreign && m_numberOnLeaving) {
            // The owner reads it whole as the clerk leaves, and refuses it.
            return newText.left(prefix) + DropControlChars(inserted) + newText.right(suffix);
        }
        if (m_numberOnLeaving || (!foreign && !RefusesNumber(oldText, result, inserted)))
            return result;
        m_numberRefused = true;
        // A text put in at once is refused on its own: what the box held just before stays (a
        // selection taken a moment ago is not lost with the one refused after it). A key that does
        // not fit brings back what the box had when the clerk entered it.
        return m_wholeEntry ? oldText : m_entered;
    }
    if (bound) {
        if (m_userEdit && HasLoneSurrogate(filtered)) {
            // Half of a surrogate pair is no character: never stored as "?", never dropped.
            m_unstorable = true;
            return oldText;
        }
        if (m_userEdit)
            filtered = AsKept(filtered);
        const QString fits = CutToLimits(kept, filtered, m_maxChars, m_maxBytes);
        if (fits != filtered && m_wholeEntry && m_userEdit) {
            // Put in at once: whole or not at all, never its head without its tail.
            m_tooLong = true;
            return oldText;
        }
        // A key past the limit is passed over whole: one that becomes two characters as kept
        // (「ガ」 as 「ｶﾞ」) never leaves the first without its mark.
        if (fits != filtered && m_userEdit)
            filtered.clear();
        else
            filtered = fits;
    }
    return newText.left(prefix) + filtered + newText.right(suffix);
}

QString ImText::AsKept(const QString &inserted) const
{
    return m_narrowKana ? StrConvNarrow(StrConvKatakana(inserted)) : inserted;
}

void ImText::SetTooLongNotice(TooLongNotice notice) { ImText_detail::TooLongNotice() = std::move(notice); }

void ImText::SetUnstorableNotice(UnstorableNotice notice) { ImText_detail::UnstorableNotice() = std::move(notice); }

void ImText::TellUnstorable()
{
    if (const UnstorableNotice &notice = ImText_detail::UnstorableNotice())
        notice(this);
    else
        QApplication::beep();
}

void ImText::TellTooLong()
{
    if (const TooLongNotice &notice = ImText_detail::TooLongNotice())
        notice(this, m_maxChars, m_maxBytes);
    else
        QApplication::beep();
}

void ImText::TellNumberRefused() { EntryRefusals::Tell(this); }

bool ImText::TakeShownText()
{
    const QString shown = text();
    if (!m_takesNumber || m_numberOnLeaving || shown == m_taken)
        return true;
    // Read as a text put in at once over all the box held.
    const bool was = m_userEdit;
    const bool wasWhole = m_wholeEntry;
    m_userEdit = true;
    m_wholeEntry = true;
    m_numberRefused = false;
    const QString fitted = FitEdit(QString(), shown);
    m_userEdit = was;
    m_wholeEntry = wasWhole;
    QString plain;
    const bool taken = !m_numberRefused && fitted == NarrowTypedNumber(shown) && ReadTypedNumber(fitted, plain);
    m_numberRefused = false;
    if (!taken) {
        SetText(m_taken);
        emit NumberRefused();
        TellNumberRefused();
        return false;
    }
    SetText(plain);
    return true;
}

void ImText::focusInEvent(QFocusEvent *e)
{
    m_entered = text();
    QLineEdit::focusInEvent(e);
    // A box that takes a number selects its text when clicked into as when entered by Tab, so that
    // what is typed replaces it.
    m_clickSelects.Entered(e, m_takesNumber && !isReadOnly());
}

void ImText::focusOutEvent(QFocusEvent *e)
{
    m_clickSelects.Left();
    QLineEdit::focusOutEvent(e);
    // A number the box took shows as its plain number once the clerk has left ("0050" is 50).
    QString plain;
    if (m_takesNumber && !m_numberOnLeaving && !hasFocus() && ReadTypedNumber(text(), plain) && plain != text())
        SetText(plain);
}

void ImText::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        AsRestoring([&] { QLineEdit::keyPressEvent(e); });
    else if (KeyPassedOver(e))
        e->accept();
    else
        AsUserEdit([&] { QLineEdit::keyPressEvent(e); }, e->matches(QKeySequence::Paste));
}

bool ImText::KeyPassedOver(const QKeyEvent *e) const
{
    // A text box (not one that takes a number, whose refused key says so) passes over a key past
    // its limits before the edit is made: the edit would be put back, and putting it back would
    // cost the box its undo history (what Ctrl+Z brings back).
    const QString typed = e->text();
    if (m_takesNumber || isReadOnly() || typed.isEmpty() || !typed.at(0).isPrint() ||
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString now = text();
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int cut = hasSelectedText() ? int(selectedText().size()) : 0;
    const QString edited = now.left(from) + typed + now.mid(from + cut);
    const bool was = m_userEdit;
    auto *self = const_cast<ImText *>(this);
    self->m_userEdit = true;
    const bool passedOver = FitEdit(now, edited) == now && edited != now;
    self->m_userEdit = was;
    m_tooLong = false;
    m_unstorable = false;
    m_numberRefused = false;
    return passedOver;
}

void ImText::inputMethodEvent(QInputMethodEvent *e)
{
    AsUserEdit([&] { QLineEdit::inputMethodEvent(e); }, true);
}

void ImText::contextMenuEvent(QContextMenuEvent *e)
{
    // The menu's paste (its undo, redo and delete) is the user's, a text put in at once: the menu
    // is open while the edit it chooses runs, so that the edit passes the same check as Ctrl+V.
    const QPointer<QMenu> menu = createStandardContextMenu();
    if (!menu)
        return;
    RestoreByMenu(menu);
    AsUserEdit([&] { menu->exec(e->globalPos()); }, true);
    delete menu.data();
}

void ImText::RestoreByMenu(QMenu *menu)
{
    // The standard menu's entries are known by the keys they show beside their captions.
    const auto key = [](QKeySequence::StandardKey k) {
        return QLatin1Char('\t') + QKeySequence(k).toString(QKeySequence::NativeText);
    };
    const QString undoKey = key(QKeySequence::Undo), redoKey = key(QKeySequence::Redo);
    for (QAction *action : menu->actions()) {
        const bool undo = action->text().endsWith(undoKey);
        if (!undo && !action->text().endsWith(redoKey))
            continue;
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this, undo] {
            AsRestoring([&] {
                if (undo)
                    QLineEdit::undo();
                else
                    QLineEdit::redo();
            });
        });
    }
}

void ImText::dropEvent(QDropEvent *e)
{
    const QString before = text();
    AsUserEdit([&] { QLineEdit::dropEvent(e); }, true);
    DropTaken::TellSource(e, before, text());
}

void ImText::mouseReleaseEvent(QMouseEvent *e)
{
    // The middle button puts the X selection in at once, as a paste does.
    AsUserEdit([&] { QLineEdit::mouseReleaseEvent(e); }, e->button() == Qt::MiddleButton);
    m_clickSelects.Released(this, e);
}

// ---- several lines ----

ImTextArea::ImTextArea(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (m_fixing)
            return;
        const QString t = toPlainText();
        const QString fixed = Fixed(t);
        if (fixed != t) {
            m_fixing = true;
            setPlainText(fixed);
            moveCursor(QTextCursor::End);
            m_fixing = false;
        }
        m_held = fixed;
        emit Change();
    });
}

QString ImTextArea::Fixed(const QString &t) const
{
    const QString clean = DropControlChars(t, true);
    const QString cut = CutToLimits(QString(), clean, m_maxChars, m_maxBytes);
    // A stored text longer than the box takes can be shortened by the clerk, never lengthened.
    const bool heldTooLong = CutToLimits(QString(), m_held, m_maxChars, m_maxBytes) != m_held;
    if (cut == clean || !heldTooLong)
        return cut;
    return CharCount(clean) <= CharCount(m_held) && LenB(clean) <= LenB(m_held) ? clean : m_held;
}

void ImTextArea::SetText(const QString &t)
{
    // The program's text shows whole, longer than the limits too.
    m_fixing = true;
    setPlainText(DropControlChars(t, true));
    m_fixing = false;
    m_held = toPlainText();
    emit Change();
}

void ImTextArea::SetImeMode(ImeMode mode) { ApplyImeMode(this, mode); }
