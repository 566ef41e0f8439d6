// Input-method control for one target window. Linux has no IMM32: the open state and the
// conversion and sentence modes are kept on the target window (so every controller of that
// window sees the same state) and mapped to Qt's input-method hints: Japanese input while
// the input method is open in a native (kana) mode, Latin input only otherwise. The dialogs
// of the Windows input method and its composition strings have no counterpart here.
#pragma once

#include <QPointer>
#include <QString>

class QWidget;

class clsIME {
public:
    // Conversion-mode bits, as the Windows input method numbers them.
    static constexpr int IME_CMODE_NATIVE = 0x1;
    static constexpr int IME_CMODE_KATAKANA = 0x2;
    static constexpr int IME_CMODE_FULLSHAPE = 0x8;
    static constexpr int IME_CMODE_ROMAN = 0x10;
    static constexpr int IME_SMODE_NONE = 0x0;
    static constexpr int IME_SMODE_PLAURALCLAUSE = 0x1;
    static constexpr int IME_SMODE_SINGLECONVERT = 0x2;
    static constexpr int IME_SMODE_AUTOMATIC = 0x4;
    static constexpr int IME_SMODE_PHRASEPREDICT = 0x8;

    clsIME() = default;

    // No input-method dialogs on Linux: these do nothing.
    void ShowProperty() {}
    void ShowDictionary() {}
    void ShowRegWord(const QString &strReading = QString(), const QString &strWord = QString())
    {
        Q_UNUSED(strReading);
        Q_UNUSED(strWord);
    }

    bool IMEOpen() const;
    void SetIMEOpen(bool tofNewValue);
    // The window whose input the controller steers. An invalid window (none) shows
    // "指定されたﾊﾝﾄﾞﾙは無効です" and keeps the previous target.
    void SetTarget(QWidget *lngNewTarget);
    QWidget *Target() const { return m_target; }
    QString FileName() const { return QString(); }
    // Whether the target window takes input-method input at all.
    bool Enabled() const;
    void SetEnabled(bool value);
    QString IMEName() const { return QString(); }
    QString Version() const { return QString(); }
    bool Roman() const;
    // Romaji input cannot be switched from here (as on current Windows): no effect.
    void SetRoman(bool value) { Q_UNUSED(value); }
    // Sentence mode: 1 none, 2 plural clause, 3 automatic, 4 phrase prediction, 0 other.
    int ConvertMode() const;
    void SetConvertMode(int value);
    // 1 full-width hiragana, 2 full-width katakana, 3 full-width alphanumeric,
    // 4 half-width katakana, 5 half-width alphanumeric.
    int IMEMode() const;
    void SetIMEMode(int lngNewMode);
    // No composition strings are reported on Linux.
    QString CompositionRead() const { return QString(); }
    QString ResultRead() const { return QString(); }
    QString ResultWord() const { return QString(); }
    QString CompositionWord() const { return QString(); }
    // Whether the desktop runs an input method for the program.
    bool Existence() const;

    // The raw state kept on the target (0 without a target).
    int Conversion() const;
    int Sentence() const;
    void SetConversion(int bits);
    void SetSentence(int bits);

private:
    void Apply() const;
    QPointer<QWidget> m_target;
};
