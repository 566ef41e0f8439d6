// Input-method modes of the input controls, mapped to Qt's input-method hints. There is no
// IMM32 on Linux: a mode says whether Japanese input is wanted (names) or only Latin input
// (codes, numbers, dates); the desktop's input method follows the hints.
#pragma once

class QWidget;

enum class ImeMode {
    NoControl = 0, // leave the input method as the user set it
    Hiragana = 1,  // Japanese input, full-width hiragana
    KatakanaFull = 2,
    AlphaFull = 3,
    KatakanaHalf = 4,
    Off = 5, // half-width alphanumerics: Latin input only
};

// Whether a mode lets Japanese input through.
bool ImeModeAllowsJapanese(ImeMode mode);

// Applies the mode to the widget's input-method hints (and, while it has the focus, tells
// the input method at once).
void ApplyImeMode(QWidget *w, ImeMode mode);
