/*
 * Keeps input-method state as dynamic properties on a target widget and turns it into an ImeMode
 * hint. SetTarget must come first, since the setters do nothing without a target. Changes to the
 * open flag or the conversion bits go through Apply, which derives the mode from both; the
 * sentence bits are stored and read back but do not affect the hint.
 */
#include "clsIME.h"

#include "core/ModalHost.h"
#include "platform/widgets/ImeHints.h"

#include <QApplication>
#include <QWidget>

namespace {
const char *kOpen = "kelmoraImeOpen";
const char *kConversion = "kelmoraImeConversion";
const char *kSentence = "kelmoraImeSentence";
} // namespace

void clsIME::SetTarget(QWidget *lngNewTarget)
{
    if (!lngNewTarget) {
        MsgBox(QStringLiteral("指定されたﾊﾝﾄﾞﾙは無効です"), vbOKOnly | vbCritical,
               QStringLiteral("IMEOperation Class"));
        return;
    }
    m_target = lngNewTarget;
    // A window the input method has not seen yet starts as the Japanese input method does:
    // closed, full-width hiragana with romaji input, phrase prediction.
    if (!m_target->property(kConversion).isValid()) {
        // Only a widget lacking the conversion property is seeded, so a second controller on the
        // same widget keeps the state already there.
        m_target->setProperty(kConversion, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN);
        m_target->setProperty(kSentence, IME_SMODE_PHRASEPREDICT);
        m_target->setProperty(kOpen, false);
    }
    Apply();
}

bool clsIME::IMEOpen() const { return m_target && m_target->property(kOpen).toBool(); }

void clsIME::SetIMEOpen(bool tofNewValue)
{
    if (!m_target)
        return;
    m_target->setProperty(kOpen, tofNewValue);
    Apply();
}

int clsIME::Conversion() const { return m_target ? m_target->property(kConversion).toInt() : 0; }

int clsIME::Sentence() const { return m_target ? m_target->property(kSentence).toInt() : 0; }

void clsIME::SetConversion(int bits)
{
    if (!m_target)
        return;
    m_target->setProperty(kConversion, bits);
    Apply();
}

void clsIME::SetSentence(int bits)
{
    if (m_target)
        m_target->setProperty(kSentence, bits);
}

bool clsIME::Enabled() const { return m_target && m_target->testAttribute(Qt::WA_InputMethodEnabled); }

void clsIME::SetEnabled(bool value)
{
    if (!m_target)
        return;
    m_target->setAttribute(Qt::WA_InputMethodEnabled, value);
}

bool clsIME::Roman() const { return (Conversion() & IME_CMODE_ROMAN) != 0; }

int clsIME::ConvertMode() const
{
    // The whole value is compared, not single bits, so a combination such as 0x9 gives 0.
    switch (Sentence()) {
    case IME_SMODE_NONE: return 1;
    case IME_SMODE_PLAURALCLAUSE: return 2;
    case IME_SMODE_AUTOMATIC: return 3;
    case IME_SMODE_PHRASEPREDICT: return 4;
    default: return 0;
    }
}

void clsIME::SetConvertMode(int value)
{
    switch (value) {
    case 1: SetSentence(IME_SMODE_NONE); break;
    case 2: // plural clause is not offered: the automatic mode, as 3
    case 3: SetSentence(IME_SMODE_AUTOMATIC); break;
    case 4: SetSentence(IME_SMODE_PHRASEPREDICT); break;
    default: break;
    }
}

int clsIME::IMEMode() const
{
    const int m = Conversion();
    const bool native = m & IME_CMODE_NATIVE, kata = m & IME_CMODE_KATAKANA, full = m & IME_CMODE_FULLSHAPE;
    // The width bit is not consulted for hiragana, so 0x11 and the seeded 0x19 both give 1.
    if (native && !kata)
        return 1;
    if (kata && full)
        return 2;
    if (!native && !kata && full)
        return 3;
    if (kata && !full)
        return 4;
    return 5;
}

void clsIME::SetIMEMode(int lngNewMode)
{
    if (!m_target)
        return;
    // Only the native, katakana and full-shape bits change, so romaji survives: from 0x19, mode 4
    // gives 0x13, which IMEMode reads back as 4. An unknown mode leaves the bits as they are.
    int m = Conversion();
    switch (lngNewMode) {
    case 1: m = (m | IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE) & ~IME_CMODE_KATAKANA; break;
    case 2: m |= IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE; break;
    case 3: m = (m | IME_CMODE_FULLSHAPE) & ~(IME_CMODE_NATIVE | IME_CMODE_KATAKANA); break;
    case 4: m = (m | IME_CMODE_NATIVE | IME_CMODE_KATAKANA) & ~IME_CMODE_FULLSHAPE; break;
    case 5: m &= ~(IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE); break;
    default: break;
    }
    SetConversion(m);
}

// True when the QT_IM_MODULE variable holds non-empty text; the target plays no part.
bool clsIME::Existence() const { return !qEnvironmentVariableIsEmpty("QT_IM_MODULE"); }

void clsIME::Apply() const
{
    if (!m_target)
        return;
    // A closed input method gives Off whatever the conversion bits hold; they stay stored for the
    // next opening.
    ImeMode mode = ImeMode::Off;
    if (IMEOpen()) {
        switch (IMEMode()) {
        case 1: mode = ImeMode::Hiragana; break;
        case 2: mode = ImeMode::KatakanaFull; break;
        case 3: mode = ImeMode::AlphaFull; break;
        case 4: mode = ImeMode::KatakanaHalf; break;
        default: mode = ImeMode::Off; break;
        }
    }
    ApplyImeMode(m_target, mode);
    // An editor open inside the target (a grid's cell editor) follows at once.
    QWidget *focus = QApplication::focusWidget();
    // Climbs from the focused widget to see whether it lies inside the target; when the target
    // itself has the focus, it already got the mode above.
    for (QWidget *p = focus; p; p = p->parentWidget())
        if (p == m_target) {
            if (focus != m_target)
                ApplyImeMode(focus, mode);
            break;
        }
}
