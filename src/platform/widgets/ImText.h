// Text input box: a one-line text with a maximum length in characters or in CP932 bytes,
// a set of allowed characters and an input-method mode. Change fires for every change of
// the text, typed or set by the program.
#pragma once

#include "ClickSelects.h"
#include "ImeHints.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

class QMenu;

// Control characters (C0, DEL and C1) and the invisible format characters (the zero-width space
// and joiners, the word joiner, the byte-order mark, the direction marks: text copied from web
// pages and PDF files brings them) never enter a text box or a cell, typed, pasted or dropped: a
// NUL or an escape pasted with a name is dropped, and so is a zero-width space that would make a
// name look empty or two names look alike. A several-line box keeps tabs and line breaks.
bool NeverEntersText(QChar c);
QString DropControlChars(const QString &text, bool keepTabsAndLineBreaks = false);

// Gives a plain line edit (a grid's cell editor) the same rule.
void RefuseControlChars(QLineEdit *edit);

class QKeyEvent;

class ImText : public QLineEdit {
    Q_OBJECT
public:
    explicit ImText(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    // Sets the text whole: neither the length limits nor the allowed characters are checked (the
    // program may set what it wants, a stored text longer than the box takes is shown and kept
    // whole). The limits bind the clerk's edits: a box holding more than it takes can be shortened,
    // never lengthened.
    void SetText(const QString &t);
    // Sets a text the program composes for the clerk (not a stored value: a product name made of
    // the items, the two names joined as 被保険者名), cut to the length limits as the box would take
    // it, so that it shows as it will be stored. A composed text equal to the box's text changes
    // nothing (a stored text longer than the box stays whole).
    void SetComposedText(const QString &t);

    // 0 = no limit; a text the box holds is not cut by a new limit.
    void SetMaxLength(int chars);
    int MaxLength() const { return m_maxChars; }
    void SetMaxLengthBytes(int cp932Bytes);
    int MaxLengthBytes() const { return m_maxBytes; }

    // Allowed characters by class letters: "9" ASCII digits, "#" digits with + - , . ,
    // "A" upper-case letters, "a" lower-case letters, "@" ASCII symbols, "B" blank,
    // "X" any half-width ASCII, "K" half-width katakana, "Z" any character (default "").
    // An empty format allows everything.
    void SetFormat(const QString &classes);
    QString Format() const { return m_format; }
    // An explicit list of allowed characters, added to the classes.
    void SetAllowedChars(const QString &chars);

    // Typed kana become half-width katakana (readings stored that way).
    void SetNarrowKana(bool on) { m_narrowKana = on; }
    bool NarrowKana() const { return m_narrowKana; }

    // The box takes a number: what the user types is narrowed as the number reader narrows it
    // (NarrowTypedNumber: "５０" is "50") before the allowed characters and the limits look at it,
    // and the limits count the number's digits (NumberDigits), not the characters typed: leading
    // zeros, a sign, commas and blanks count for nothing ("0050" fits a box of 2). An edit that
    // does not fit, or that brings a sign, a point or a comma the box does not take (which would
    // make it another number), is refused whole: the box has back the text it had when the clerk
    // entered it (a text put in at once: the text it had just before), selected whole, and NumberRefused follows the edit. A number is never cut short, nor taken as
    // the digits around a dropped character: a paste or an input method's text that brings a
    // character no number of the box holds ("1e3", "15円") is refused whole, while such a key
    // typed alone is passed over. Once the clerk leaves the box, it shows the plain number ("0050"
    // as "50"). A text the program sets is kept whole. Clicked into, the box selects its text as
    // Tab does, without making it the X selection.
    void SetTakesNumber(bool on) { m_takesNumber = on; }
    bool TakesNumber() const { return m_takesNumber; }
    // For a box that takes a number and whose owner reads it whole when the clerk leaves it (a
    // typed number combo): its limits do not bind what is typed, the owner refuses what does not
    // fit.
    void SetNumberCheckedOnLeaving(bool on) { m_numberOnLeaving = on; }
    bool NumberCheckedOnLeaving() const { return m_numberOnLeaving; }
    // The digits a number box takes: its length limit (in characters or bytes, the smaller), 0 for
    // none.
    int NumberLimit() const;
    // The digits of a typed number: those of its whole part without its leading zeros, and its
    // decimals ("0050" 2, "-1,000" 4, "0" 0).
    static int NumberDigits(const QString &number);

    void SetImeMode(ImeMode mode);
    ImeMode GetImeMode() const { return m_ime; }

    // The limits bind only what the user types, pastes or drops, never a text the program sets
    // (the edit box of a combo, whose list or look-ups may hold longer texts than a user may
    // type: a stored city or one from the postal-code dictionary is kept whole).
    void SetLimitsForTypingOnly(bool on) { m_typingOnly = on; }

    // Keys typed one by one stop at the length limits (a key past them is passed over). A text put
    // in at once (pasted, dropped, committed by an input method, the X selection by the middle
    // button) that would leave the box longer than a limit is refused whole, never cut: the box
    // keeps the text it had, the clipboard and the X selection keep theirs, and the notice set
    // with SetTooLongNotice tells the clerk (its box, its limits in characters and in bytes as
    // counted in Shift JIS, 0 for none). Without a notice the box beeps. A box that takes a number
    // refuses its own way (NumberRefused).
    using TooLongNotice = std::function<void(ImText *box, int maxChars, int maxBytes)>;
    static void SetTooLongNotice(TooLongNotice notice);
    // A text the user puts in that holds half of a surrogate pair (an input method's commit,
    // a drop), which no column can store (it would be stored as "?"), is refused whole the same
    // way, as what it is: the box keeps its text and the notice set here tells the clerk
    // (without one the box beeps).
    using UnstorableNotice = std::function<void(ImText *box)>;
    static void SetUnstorableNotice(UnstorableNotice notice);

    // The last gate before a save, for a box that takes a number (and is not read by its owner as
    // the clerk leaves it): the text the box shows is the one the program set or the clerk's
    // edits left, or it is read now as a text put in at once would be: a number the box takes is
    // kept (shown as its plain number), anything else is refused (NumberRefused) and the box gets
    // back the text it had. False when refused; a box that takes no number reads whole as it is.
    bool TakeShownText();

    bool IsAllowedChar(QChar c) const;
    // The text an edit may put into the box: control and disallowed characters of the inserted
    // part dropped; a key past the limits passed over, a text the user puts in at once that does
    // not fit refused whole (the old text back, the notice told), another's cut to the limits
    // (unless the limits bind typing only and the change is not the user's). An undo or a redo
    // brings back what the box held as it was.
    QString FitEdit(const QString &oldText, const QString &newText) const;

signals:
    void Change();
    // A box that takes a number refused the user's edit (see SetTakesNumber); it shows what it had
    // when the clerk entered it.
    void NumberRefused();
    // A text is being put in at once (a drop) while the clerk is in another box (Putting...), and
    // has been (PutIn...). For the owner of a box whose number is read as the clerk leaves it: it
    // treats the text as being typed meanwhile, and reads it as soon as it is in.
    void PuttingInWithoutFocus();
    void PutInWithoutFocus();

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // Runs a user's edit with m_userEdit set; whole for a text put in at once (a paste, a drop, an
    // input method's commit, the X selection by the middle button), as against a key typed. Every
    // way a clerk puts text in passes here and then FitEdit, the one check of what goes in.
    template <class F>
    void AsUserEdit(F &&f, bool whole = false)
    {
        const bool was = m_userEdit;
        const bool wasWhole = m_wholeEntry;
        const bool outside = whole && !was && !hasFocus();
        if (outside)
            emit PuttingInWithoutFocus();
        m_userEdit = true;
        m_wholeEntry = whole;
        f();
        m_userEdit = was;
        m_wholeEntry = wasWhole;
        if (m_numberRefused && !was) {
            // What the clerk types next replaces it, as after entering the box.
            m_numberRefused = false;
            selectAll();
            emit NumberRefused();
            this->TellNumberRefused();
        } else if (m_unstorable && !was) {
            m_unstorable = false;
            m_tooLong = false;
            TellUnstorable();
        } else if (m_tooLong && !was) {
            m_tooLong = false;
            TellTooLong();
        } else if (outside) {
            emit PutInWithoutFocus();
        }
    }
    void TellTooLong();
    void TellUnstorable();
    // Whether the key would be passed over by the limits (KeyPassedOver is checked before the edit).
    bool KeyPassedOver(const QKeyEvent *e) const;
    // A refused number is told to the program's notice (EntryRefusals).
    void TellNumberRefused();
    // Runs an undo or a redo of the clerk's: it brings back a text the box held before, whole (a
    // stored city longer than typing may make comes back as it was, never cut).
    template <class F>
    void AsRestoring(F &&f)
    {
        const bool was = m_restoring;
        m_restoring = true;
        AsUserEdit(std::forward<F>(f));
        m_restoring = was;
    }
    // Makes the menu's undo and redo restore as the keys do (AsRestoring).
    void RestoreByMenu(QMenu *menu);
    // Whether the edit of newText (from oldText) brings a number the box does not take.
    bool RefusesNumber(const QString &oldText, const QString &newText, const QString &inserted) const;
    // The inserted part as the box keeps it: narrowed to half-width katakana in a box for readings,
    // so that the limits count what is kept.
    QString AsKept(const QString &inserted) const;
    bool m_typingOnly = false;
    bool m_userEdit = false;
    bool m_wholeEntry = false; // the user's edit puts a text in at once
    bool m_restoring = false;  // an undo or a redo brings back a text the box held
    int m_maxChars = 0;
    int m_maxBytes = 0;
    QString m_format;
    QString m_extraChars;
    bool m_narrowKana = false;
    bool m_takesNumber = false;
    bool m_numberOnLeaving = false;
    mutable bool m_numberRefused = false; // set while an edit is checked
    mutable bool m_tooLong = false;       // a text put in at once was refused as too long
    mutable bool m_unstorable = false;    // a text put in was refused as holding half a surrogate pair
    QString m_entered;                    // the text when the clerk entered the box
    ImeMode m_ime = ImeMode::NoControl;
    bool m_programmatic = false;
    QString m_accepted;          // the text before the edit being checked
    QString m_taken;             // the text the program set or the clerk's edits left
    ClickSelects m_clickSelects; // a number box's

public:
    // The text before the edit being checked.
    const QString &AcceptedText() const { return m_accepted; }
};

// Several-line text box with the same limits and Change signal (memos, item texts).
class ImTextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ImTextArea(QWidget *parent = nullptr);

    QString Text() const { return toPlainText(); }
    void SetText(const QString &t);
    void SetMaxLength(int chars) { m_maxChars = chars; }
    int MaxLength() const { return m_maxChars; }
    void SetMaxLengthBytes(int cp932Bytes) { m_maxBytes = cp932Bytes; }
    int MaxLengthBytes() const { return m_maxBytes; }
    void SetImeMode(ImeMode mode);

signals:
    void Change();

private:
    // What an edit leaves the box holding: control characters dropped, the clerk's edit held to
    // the limits.
    QString Fixed(const QString &t) const;
    int m_maxChars = 0;
    int m_maxBytes = 0;
    bool m_fixing = false;
    QString m_held; // the text the box holds
};
