/*
 * Reads typed amounts by bringing the text to half-width form, checking it against one shape and
 * only then converting it. The reader that gives a text goes through the one that gives a double,
 * so both accept the same input. The per-character functions replace one for one and keep the
 * text's length.
 */
#include "platform/widgets/TypedNumber.h"

#include "platform/runtime/Runtime.h"

#include <QRegularExpression>

QString NarrowTypedNumber(const QString &text)
{
    QString s = text.normalized(QString::NormalizationForm_KC);
    // Form KC leaves U+2212 as it is, so it needs its own replacement.
    s.replace(QChar(0x2212), QLatin1Char('-')); // the minus sign of a Japanese input method
    return s.trimmed();
}

QChar NarrowTypedChar(QChar c)
{
    const char16_t u = c.unicode();
    // The full-width forms lie 0xFEE0 above ASCII: U+FF15 becomes U+0035, "5".
    if (u >= 0xFF01 && u <= 0xFF5E)
        return QChar(char16_t(u - 0xFEE0));
    if (u == 0x2212)
        return QLatin1Char('-');
    if (u == 0x3000)
        return QLatin1Char(' ');
    return c;
}

QString NarrowTypedChars(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        c = NarrowTypedChar(c);
    return out;
}

bool ReadTypedNumber(const QString &text, bool &empty, double &value)
{
    QString s = NarrowTypedNumber(text);
    if (s.isEmpty()) {
        empty = true;
        value = 0;
        return true;
    }
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d*)?$"));
    static const QRegularExpression digit(QStringLiteral("\\d"));
    // Whole part and decimals are both optional in the shape, so "-" and "." match it; the digit
    // test refuses them, while ".5" passes.
    if (!shape.match(s).hasMatch() || !s.contains(digit))
        return false;
    s.remove(QLatin1Char(','));
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    bool ok = false;
    const double v = s.toDouble(&ok);
    // Digits enough to overflow a double fail here.
    if (!ok)
        return false;
    empty = false;
    value = v == 0 ? 0.0 : v; // no "-0"
    return true;
}

bool ReadTypedNumber(const QString &text, QString &number)
{
    bool empty = false;
    double value = 0;
    if (!ReadTypedNumber(text, empty, value))
        return false;
    number = empty ? QString() : CStr(value);
    return true;
}
