/*
 * Turns a field's value and its pattern into the text that prints. Apply settles nulls, empty
 * patterns and the runtime's named forms first, then cuts the pattern at its semicolons and lets
 * the first section decide between number, date and plain text. FormatNumber peels the literal
 * text off both ends of a number section and gives what lies between to the runtime's Format, so a
 * leading yen sign or a trailing suffix does not reach it. The helpers keep no state between
 * calls.
 */
#include "platform/report/ReportFormat.h"

#include "platform/runtime/Runtime.h"

#include <QStringList>
#include <cmath>

namespace {

const QChar kYen(0x00A5);

// Splits a pattern at ";" outside quotes and escapes.
QStringList Sections(const QString &p)
{
    QStringList out;
    QString cur;
    bool quote = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        // The escape keeps its backslash here, because Pieces and FormatNumber read it again.
        // Taking both characters at once also stops an escaped semicolon from ending the section.
        if (c == QLatin1Char('\\') && !quote && i + 1 < p.size()) {
            cur += c;
            cur += p[++i];
            continue;
        }
        if (c == QLatin1Char('"'))
            quote = !quote;
        if (c == QLatin1Char(';') && !quote) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last section has no semicolon after it, so it is added here. The list therefore has at
    // least one entry, and Apply can read sections[0] unchecked.
    out << cur;
    return out;
}

bool IsNumberChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

bool IsDateChar(QChar c)
{
    static const QString chars = QStringLiteral("ymdgehnsqw");
    return chars.contains(c.toLower());
}

// One piece of a pattern: a literal text or pattern characters.
struct Piece {
    bool literal;
    QString text;
};

std::vector<Piece> Pieces(const QString &p)
{
    std::vector<Piece> out;
    // Joins text to the piece before it when both are of the same sort, so literal and pattern
    // pieces alternate: "\\#,##0" becomes the literal "¥" and the pattern "#,##0".
    auto add = [&](bool lit, const QString &t) {
        if (!out.empty() && out.back().literal == lit)
            out.back().text += t;
        else
            out.push_back({lit, t});
    };
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            const QChar n = p[++i];
            // An escaped backslash is the yen sign of the Japanese fonts.
            add(true, n == QLatin1Char('\\') ? QString(kYen) : QString(n));
        } else if (c == QLatin1Char('"')) {
            const int end = p.indexOf(QLatin1Char('"'), i + 1);
            // A quote that is not closed takes the rest of the pattern as literal text.
            const int stop = end < 0 ? p.size() : end;
            add(true, p.mid(i + 1, stop - i - 1));
            i = stop;
        } else {
            add(false, QString(c));
        }
    }
    return out;
}

bool HasPatternChar(const std::vector<Piece> &pieces, bool (*pred)(QChar))
{
    for (const Piece &p : pieces)
        if (!p.literal)
            for (const QChar c : p.text)
                if (pred(c))
                    return true;
    return false;
}

QString FormatNumber(double v, const QString &section, bool signFirst)
{
    // prefix literals, the number pattern, suffix literals
    QString prefix, core, suffix;
    // These mark the outermost number characters outside quotes and escapes. Everything between
    // them goes to Format as one pattern.
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (section[i] == QLatin1Char('\\') && i + 1 < section.size()) {
            ++i;
            continue;
        }
        if (section[i] == QLatin1Char('"')) {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? section.size() : end;
            continue;
        }
        if (IsNumberChar(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        // no digits in the pattern: only its literal text prints
        QString r;
        for (const Piece &p : Pieces(section))
            r += p.text;
        return r;
    }
    for (const Piece &p : Pieces(section.left(first)))
        prefix += p.text;
    core = section.mid(first, last - first + 1);
    for (const Piece &p : Pieces(section.mid(last + 1)))
        suffix += p.text;
    // The runtime gets the absolute value, so the sign can go in front of the prefix: -1234 under
    // "\\#,##0" gives the digits "1,234" and prints "-¥1,234". With signFirst false no sign is
    // added, as the negative section writes its own.
    const QString digits = Format(std::fabs(v), core);
    const bool negative = v < 0 && signFirst;
    // A value that rounds to zero prints without its sign.
    bool allZero = true;
    // For example, -0.4 under "#,##0" comes back as "0" and prints "0", not "-0".
    for (const QChar c : digits)
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    return (negative && !allZero ? QStringLiteral("-") : QString()) + prefix + digits + suffix;
}

} // namespace

namespace ReportFormat {

QString Apply(const QString &value, bool isNull, const QString &pattern)
{
    if (isNull || value.isEmpty())
        return QString();
    if (pattern.isEmpty())
        return value;
    // The runtime's named forms ("Currency", "Short Date", ...) go to it unchanged.
    static const QStringList named{
        QStringLiteral("general number"), QStringLiteral("currency"),   QStringLiteral("fixed"),
        QStringLiteral("standard"),       QStringLiteral("percent"),    QStringLiteral("scientific"),
        QStringLiteral("yes/no"),         QStringLiteral("true/false"), QStringLiteral("on/off"),
        QStringLiteral("general date"),   QStringLiteral("long date"),  QStringLiteral("medium date"),
        QStringLiteral("short date"),     QStringLiteral("long time"),  QStringLiteral("medium time"),
        QStringLiteral("short time")};
    if (named.contains(pattern.trimmed().toLower()))
        return (IsNumeric(value) || IsDate(value)) ? Format(value, pattern) : value;

    const QStringList sections = Sections(pattern);
    const std::vector<Piece> pieces = Pieces(sections[0]);

    // Only "#" and "0" outside literals make a number pattern. A point does not, since date
    // patterns such as "ge.mm.dd" contain points.
    if (HasPatternChar(pieces, [](QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); })) {
        if (!IsNumeric(value))
            return value;
        const double v = CDbl(value);
        // A missing or empty section falls back to the first one: -5 prints "-5" under "#,##0"
        // alone and "(5)" under "#,##0;(#,##0)".
        if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty())
            return FormatNumber(-v, sections[1], false);
        if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty())
            return FormatNumber(0, sections[2], false);
        return FormatNumber(v, sections[0], true);
    }

    if (HasPatternChar(pieces, IsDateChar)) {
        // The era patterns ("ge.mm.dd") too: one date formatter serves the whole program.
        if (!IsDate(value))
            return value;
        return Format(value, sections[0]);
    }

    return value;
}

} // namespace ReportFormat
