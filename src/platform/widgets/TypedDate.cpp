/*
 * Turns typed text into a date value in two steps: the text is narrowed character by character,
 * then matched against three date shapes and, where wanted, a time. The character widths come from
 * NarrowTypedChar, and IsEmptyText decides what shows nothing. The caller's value is written only
 * on success, so a refused text leaves it alone.
 */
#include "platform/widgets/TypedDate.h"

#include "platform/runtime/Runtime.h"
#include "platform/widgets/TypedNumber.h"

#include <QRegularExpression>

QString NarrowTypedDate(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair of surrogates is one character (and shows something).
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QString pair = text.mid(i, 2);
            if (!IsEmptyText(pair))
                out += pair;
            else if (QChar::isSpace(QChar::surrogateToUcs4(text.at(i), text.at(i + 1))))
                out += QLatin1Char(' ');
            ++i;
            continue;
        }
        const QChar c = NarrowTypedChar(text.at(i));
        // A lone half of a surrogate pair is kept, so that the text fails the shapes below instead
        // of losing a character unseen.
        if (c.isSurrogate() || !IsEmptyText(QString(c)))
            out += c;
        else if (c.isSpace())
            out += QLatin1Char(' ');
    }
    return out;
}

bool ReadTypedDate(const QString &text, bool withTime, QDateTime &value)
{
    const QString t = NarrowTypedDate(text).trimmed();
    if (t.isEmpty()) {
        value = QDateTime();
        return true;
    }
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0 && !withTime)
        return false;
    const QString datePart = blank < 0 ? t : t.left(blank);
    // Without Unicode properties \d matches ASCII digits alone, which toInt can read.
    static const QRegularExpression eight(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    static const QRegularExpression slashed(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    static const QRegularExpression kanji(QStringLiteral("^(\\d{4})年(\\d{1,2})月(\\d{1,2})日$"));
    QRegularExpressionMatch m = eight.match(datePart);
    if (!m.hasMatch())
        m = slashed.match(datePart);
    if (!m.hasMatch())
        m = kanji.match(datePart);
    if (!m.hasMatch())
        return false;
    // The shapes check digits, not the calendar: "2026/2/30" matches but gives an invalid QDate,
    // and "0999/1/1" falls to the year limit.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid() || d.year() < 1000)
        return false;
    QTime time(0, 0);
    if (blank >= 0) {
        static const QRegularExpression hms(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
        const QRegularExpressionMatch tm = hms.match(t.mid(blank + 1).trimmed());
        if (!tm.hasMatch())
            return false;
        // Seconds not typed are an empty capture, which toInt reads as 0: "9:05" is 9:05:00, while
        // "24:00" is refused.
        time = QTime(tm.captured(1).toInt(), tm.captured(2).toInt(), tm.captured(3).toInt());
        if (!time.isValid())
            return false;
    }
    // Without a time zone, so that no local clock change can move or refuse a time.
    value = QDateTime(d, time, Qt::UTC);
    return true;
}
