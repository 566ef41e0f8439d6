// Text input box: a one-line text with a maximum length in characters or in CP932 bytes,
// a set of allowed characters and an input-method mode. Change fires for every change of
// the text, typed or set by the program.
#pragma once

#include "ImeHints.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// Control characters (C0, DEL and C1) never enter a text box, typed, pasted or dropped: a NUL
// or an escape pasted with a name is dropped. A several-line box keeps tabs and line breaks.
QString DropControlChars(const QString &text, bool keepTabsAndLineBreaks = false);

// Gives a plain line edit (a grid's cell editor) the same rule.
void RefuseControlChars(QLineEdit *edit);

class ImText : public QLineEdit {
    Q_OBJECT
public:
    explicit ImText(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    // Sets the text, cut to the length limits (the allowed characters are not checked: the
    // program may set what it wants).
    void SetText(const QString &t);

    // 0 = no limit.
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
    // so that a limit counts the number, not the width it was typed in; and an insertion that
    // does not fit whole is refused whole, so that a number is never cut short. (Where the limits
    // bind typing only, a text the program sets is kept as it is.)
    void SetTakesNumber(bool on) { m_takesNumber = on; }
    bool TakesNumber() const { return m_takesNumber; }

    void SetImeMode(ImeMode mode);
    ImeMode GetImeMode() const { return m_ime; }

    // The limits bind only what the user types, pastes or drops, never a text the program sets
    // (the edit box of a combo, whose list or look-ups may hold longer texts than a user may
    // type: a stored city or one from the postal-code dictionary is kept whole).
    void SetLimitsForTypingOnly(bool on) { m_typingOnly = on; }

    bool IsAllowedChar(QChar c) const;
    // The text an edit may put into the box: control and disallowed characters of the inserted
    // part dropped, the inserted part cut to the limits (unless the limits bind typing only and
    // the change is not the user's).
    QString FitEdit(const QString &oldText, const QString &newText) const;

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    // Runs a user's edit with m_userEdit set.
    template <class F>
    void AsUserEdit(F &&f)
    {
        const bool was = m_userEdit;
        m_userEdit = true;
        f();
        m_userEdit = was;
    }
    bool m_typingOnly = false;
    bool m_userEdit = false;
    int m_maxChars = 0;
    int m_maxBytes = 0;
    QString m_format;
    QString m_extraChars;
    bool m_narrowKana = false;
    bool m_takesNumber = false;
    ImeMode m_ime = ImeMode::NoControl;
    bool m_programmatic = false;
    QString m_accepted; // the text before the edit being checked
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
    QString Cut(const QString &t) const;
    int m_maxChars = 0;
    int m_maxBytes = 0;
    bool m_fixing = false;
};
