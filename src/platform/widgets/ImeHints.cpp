/*
 * Turns an input mode into a widget's Qt input hints: Latin-only hints for modes without Japanese
 * input, AlphaFull included.
 */
#include "ImeHints.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

bool ImeModeAllowsJapanese(ImeMode mode)
{
    return mode == ImeMode::NoControl || mode == ImeMode::Hiragana || mode == ImeMode::KatakanaFull ||
           mode == ImeMode::KatakanaHalf;
}

void ApplyImeMode(QWidget *w, ImeMode mode)
{
    if (!w)
        return;
    Qt::InputMethodHints h = w->inputMethodHints();
    // Cleared first, so that going from Off to Hiragana leaves no Latin hint behind; other hints
    // stay.
    h &= ~(Qt::ImhLatinOnly | Qt::ImhPreferLatin | Qt::ImhHiddenText);
    if (!ImeModeAllowsJapanese(mode))
        h |= Qt::ImhLatinOnly | Qt::ImhPreferLatin;
    w->setInputMethodHints(h);
    if (w->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}
