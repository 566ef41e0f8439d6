#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

// Text measures taken once: laying out a report measures the same texts again and again (each
// size and scale a fit tries, the clash and rule checks of every section, the blank rows of a
// long list), and laying a text out is what takes the time. A measure is kept by what it
// depends on (the font as FontFor makes it, the text, and where given the line width); the
// store is emptied when it grows large. The layout runs on one thread; each has its own store.
class TextMeasures {
public:
    // The key of an item's font and of a text in it; `extra` distinguishes the kinds of measure.
    static QString Key(const PageItem &it, QStringView text, QStringView extra = {})
    {
        QString key;
        key.reserve(it.family.size() + text.size() + extra.size() + 24);
        key += it.family;
        key += QChar(0x1f);
        key += QString::number(std::lround(it.size * 20.0));
        key += it.bold ? u'b' : u'-';
        key += it.italic ? u'i' : u'-';
        key += it.underline ? u'u' : u'-';
        key += extra;
        key += QChar(0x1f);
        key += text;
        return key;
    }

    template <class T, class Make>
    static T Of(QHash<QString, T> &store, const QString &key, Make &&make)
    {
        if (const auto found = store.constFind(key); found != store.cend())
            return *found;
        if (store.size() >= kMost)
            store.clear();
        return *store.insert(key, make());
    }

private:
    static constexpr qsizetype kMost = 20000;
};

} // namespace

namespace TextMeasure {

QFont FontFor(const PageItem &it)
{
    QFont f(it.family);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(it.size * 20.0)))); // twips
    f.setBold(it.bold);
    f.setItalic(it.italic);
    f.setUnderline(it.underline);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QRect ClipOf(const PageItem &it) { return it.TextRect().adjusted(-2, -2 - it.inkAbove, 2, 2 + it.inkBelow); }

QRectF PaintClip(const PageItem &item) { return QRectF(ClipOf(item)); }

double TextWidth(const PageItem &item)
{
    thread_local QHash<QString, double> widths;
    return TextMeasures::Of(widths, TextMeasures::Key(item, item.text),
                            [&] { return QFontMetricsF(FontFor(item)).horizontalAdvance(item.text); });
}

bool IsVerticalText(const PageItem &item) { return item.vertical; }

bool SeveralLines(const PageItem &item)
{
    return item.wrap || item.text.contains(QLatin1Char('\n')) || item.text.contains(QChar::LineSeparator);
}

double LineHeight(const PageItem &item)
{
    thread_local QHash<QString, double> heights;
    return TextMeasures::Of(heights, TextMeasures::Key(item, QString()), [&] {
        QTextLayout layout(QStringLiteral("あ"), FontFor(item));
        layout.beginLayout();
        QTextLine l = layout.createLine();
        if (l.isValid())
            l.setLineWidth(1e7);
        const double h = l.isValid() ? l.height() : FontFor(item).pixelSize();
        layout.endLayout();
        return h;
    });
}

namespace {

double VerticalLength(const PageItem &item)
{
    return FontFor(item).pixelSize() * static_cast<double>(item.text.size());
}

// One laid-out line of a text item: its text, its top from the top of the text's lines, its
// height and its width before condensing, in twips.
struct TextLine {
    QString text;
    double top;
    double height;
    double width;
};

// The lines a (horizontal) text item's text breaks into as it paints: a wrapped item at its text
// box, condensed.
std::vector<TextLine> LayOutLines(const PageItem &item)
{
    QString text = item.text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, FontFor(item));
    QTextOption opt;
    opt.setWrapMode(item.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(opt);
    const double scale = item.condense > 0 ? item.condense : 1.0;
    const double lineWidth = std::max(1.0, item.TextRect().width() / scale);
    std::vector<TextLine> lines;
    double height = 0;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(item.wrap ? lineWidth : 1e7);
        line.setPosition(QPointF(0, height));
        lines.push_back(
            {text.mid(line.textStart(), line.textLength()), height, line.height(), line.naturalTextWidth()});
        height += line.height();
    }
    layout.endLayout();
    return lines;
}

std::vector<TextLine> LaidLines(const PageItem &item)
{
    thread_local QHash<QString, std::vector<TextLine>> laid;
    const double scale = item.condense > 0 ? item.condense : 1.0;
    // A text that does not wrap lays out alike at any width.
    const QString width =
        item.wrap ? QString::number(std::max(1.0, item.TextRect().width() / scale), 'g', 17) : QStringLiteral("n");
    return TextMeasures::Of(laid, TextMeasures::Key(item, item.text, width), [&] { return LayOutLines(item); });
}

// How far the glyphs of a text reach down from the top of its lines, in twips: the top of the
// first line's ink and the bottom of the last line's ink (a text of blanks reaches nowhere).
std::pair<double, double> GlyphReach(const PageItem &item, const std::vector<TextLine> &lines)
{
    thread_local QHash<QString, QRectF> inks;
    const auto ink = [&](const TextLine &l) {
        const QString text = l.text.trimmed();
        return TextMeasures::Of(inks, TextMeasures::Key(item, text),
                                [&] { return QFontMetricsF(FontFor(item)).tightBoundingRect(text); });
    };
    if (lines.empty())
        return {0, 0};
    thread_local QHash<QString, double> ascents;
    const double ascent = TextMeasures::Of(ascents, TextMeasures::Key(item, QString(), u"a"),
                                           [&] { return QFontMetricsF(FontFor(item)).ascent(); });
    return {lines.front().top + ascent + ink(lines.front()).top(),
            lines.back().top + ascent + ink(lines.back()).bottom()};
}

} // namespace

bool PrintsOnSeveralLines(const PageItem &item)
{
    return item.kind == PageItem::Text && !item.vertical && !item.text.trimmed().isEmpty() &&
           LaidLines(item).size() > 1;
}

QSizeF TextExtent(const PageItem &item)
{
    if (item.text.isEmpty())
        return QSizeF();
    if (IsVerticalText(item))
        return QSizeF(FontFor(item).pixelSize(), VerticalLength(item));
    const double scale = item.condense > 0 ? item.condense : 1.0;
    double height = 0, width = 0;
    for (const TextLine &line : LaidLines(item)) {
        height += line.height;
        width = std::max(width, line.width);
    }
    return QSizeF(width * scale, height);
}

bool TextFits(const PageItem &item)
{
    if (item.kind != PageItem::Text || item.text.trimmed().isEmpty())
        return true;
    if (IsVerticalText(item))
        return VerticalLength(item) <= item.rect.height() + kFitSlack;
    if (!SeveralLines(item))
        return TextWidth(item) * item.condense <= item.TextRect().width() + kFitSlack;
    const QSizeF e = TextExtent(item);
    if (e.width() > item.TextRect().width() + kFitSlack)
        return false;
    return !SeveralLines(item) || e.height() <= item.TextRect().height() + kFitSlack;
}

QRectF PlacedLines(const PageItem &item)
{
    const QRectF box(item.TextRect());
    const QSizeF e = TextExtent(item);
    const double x = item.halign == HAlign::Right    ? box.right() - e.width()
                     : item.halign == HAlign::Center ? box.center().x() - e.width() / 2.0
                                                     : box.left();
    const double y = item.valign == VAlign::Bottom   ? box.bottom() - e.height()
                     : item.valign == VAlign::Middle ? box.center().y() - e.height() / 2.0
                                                     : box.top();
    return QRectF(x, y, e.width(), e.height());
}

QRectF GlyphBounds(const PageItem &item, bool clipped)
{
    const QRectF bounds = TextBounds(item);
    if (bounds.isEmpty() || IsVerticalText(item))
        return bounds;
    const auto [top, bottom] = GlyphReach(item, LaidLines(item));
    const double y = PlacedLines(item).top();
    const QRectF glyphs(bounds.left(), y + top, bounds.width(), bottom - top);
    return clipped ? glyphs.intersected(PaintClip(item)) : glyphs;
}

QRectF TextBounds(const PageItem &item)
{
    if (item.kind != PageItem::Text || item.text.trimmed().isEmpty())
        return QRectF();
    const QRectF box(item.TextRect());
    QSizeF e = TextExtent(item);
    if (IsVerticalText(item)) {
        // One column centred across the box; the alignment runs along the column.
        e = QSizeF(FontFor(item).pixelSize(), VerticalLength(item));
        const double y = item.halign == HAlign::Right    ? box.bottom() - e.height()
                         : item.halign == HAlign::Center ? box.center().y() - e.height() / 2.0
                                                         : box.top();
        return QRectF(box.center().x() - e.width() / 2.0, y, e.width(), e.height())
            .intersected(box.adjusted(-2, -2, 2, 2));
    }
    return PlacedLines(item).intersected(PaintClip(item));
}

QRectF GlyphInk(const PageItem &item) { return GlyphBounds(item, false); }

bool TextsOverprint(const QRectF &a, const QRectF &b)
{
    // Boxes that touch share a sliver by rounding; lines that share only the edges of their line
    // heights (a caption set just above an amount, marks above a line) print no glyph over another.
    const QRectF both = a.intersected(b);
    return both.width() > kSliver && both.height() > std::max(kSliver, std::min(a.height(), b.height()) / 4.0);
}

bool TextsTooClose(const QRectF &a, const QRectF &b, double gap)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    // On one line: they share more than a quarter of the lower one's height.
    const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    if (shared <= std::max(kSliver, std::min(a.height(), b.height()) / 4.0))
        return false;
    const double apart = std::max(b.left() - a.right(), a.left() - b.right());
    return apart < gap;
}

bool DesignedOver(const PageItem &a, const PageItem &b)
{
    // A fixed text with the other's box placed within its box and within the run of its text.
    const auto over = [](const PageItem &fixed, const PageItem &other) {
        if (!fixed.label || !fixed.rect.contains(other.rect))
            return false;
        const QRectF text = TextBounds(fixed);
        return other.rect.left() >= text.left() - kSliver && other.rect.right() <= text.right() + kSliver;
    };
    return a.kind == PageItem::Text && b.kind == PageItem::Text && (over(a, b) || over(b, a));
}

std::vector<QLineF> Rules(const PageItem &item, Qt::Orientation orientation)
{
    const bool upright = orientation == Qt::Vertical;
    // The two edges of the item's box that run that way: left and right, or top and bottom.
    const QRectF r(item.rect);
    const QLineF edges[2] = {
        upright ? QLineF(r.topLeft(), r.bottomLeft()) : QLineF(r.topLeft(), r.topRight()),
        upright ? QLineF(r.topRight(), r.bottomRight()) : QLineF(r.bottomLeft(), r.bottomRight()),
    };
    std::vector<QLineF> rules;
    switch (item.kind) {
    case PageItem::Line: {
        // Within a sliver of that way, and longer than a dot.
        const QLineF l(item.line);
        if (std::abs(upright ? l.dx() : l.dy()) <= kSliver && (upright ? l.dy() : l.dx()) != 0)
            rules.push_back(l);
        break;
    }
    case PageItem::Box:
    case PageItem::Ellipse:
        // An ellipse counts by its sides only.
        if (item.lineStyle != BorderStyle::None && (upright || item.kind == PageItem::Box))
            rules.assign(std::begin(edges), std::end(edges));
        break;
    case PageItem::Text:
        if (item.border[upright ? EdgeLeft : EdgeTop] != BorderStyle::None)
            rules.push_back(edges[0]);
        if (item.border[upright ? EdgeRight : EdgeBottom] != BorderStyle::None)
            rules.push_back(edges[1]);
        break;
    default: break;
    }
    return rules;
}

double RunAlong(const QLineF &rule, double left, double right)
{
    return std::min(right, std::max(rule.x1(), rule.x2())) - std::max(left, std::min(rule.x1(), rule.x2()));
}

bool RunsBeside(const QLineF &rule, const QRectF &text)
{
    const double along =
        std::min(text.bottom(), std::max(rule.y1(), rule.y2())) - std::max(text.top(), std::min(rule.y1(), rule.y2()));
    return along > std::max(kSliver, text.height() / 4.0);
}

bool RuleCrossesText(const QLineF &rule, const QRectF &text)
{
    if (text.isEmpty())
        return false;
    const double x = (rule.x1() + rule.x2()) / 2.0;
    return x > text.left() + kSliver && x < text.right() - kSliver && RunsBeside(rule, text);
}

std::vector<InkRun> InkRunsOf(const PageItem &i)
{
    std::vector<InkRun> runs;
    if (i.kind != PageItem::Text || i.text.trimmed().isEmpty())
        return runs;
    const QRectF whole = TextBounds(i);
    if (i.wrap || i.vertical || SeveralLines(i)) {
        runs.push_back({&i, whole, GlyphBounds(i)});
        return runs;
    }
    // Across, the ink of a run lies inside its advance by the side bearings of its first and
    // last characters; up and down it takes the line's height, and its glyphs their own.
    const QFontMetricsF fm(FontFor(i));
    PageItem prefix = i;
    auto widthOf = [&](qsizetype n) {
        prefix.text = i.text.left(n);
        return TextWidth(prefix) * i.condense;
    };
    const QRect box = i.TextRect();
    const double full = widthOf(i.text.size());
    const double x0 = i.halign == HAlign::Right    ? box.left() + box.width() - full
                      : i.halign == HAlign::Center ? box.left() + (box.width() - full) / 2.0
                                                   : box.left();
    const double baseline = PlacedLines(i).top() + fm.ascent();
    qsizetype start = -1;
    for (qsizetype k = 0; k <= i.text.size(); ++k) {
        const bool blank = k == i.text.size() || i.text.at(k).isSpace();
        if (!blank && start < 0)
            start = k;
        if (blank && start >= 0) {
            const double left = x0 + widthOf(start) + std::max(0.0, fm.leftBearing(i.text.at(start))) * i.condense;
            const double right = x0 + widthOf(k) - std::max(0.0, fm.rightBearing(i.text.at(k - 1))) * i.condense;
            const QRectF run(left, whole.top(), std::max(1.0, right - left), whole.height());
            const QRectF glyphs = fm.tightBoundingRect(i.text.mid(start, k - start));
            runs.push_back(
                {&i, run.intersected(whole),
                 QRectF(run.left(), baseline + glyphs.top(), run.width(), glyphs.height()).intersected(PaintClip(i))});
            start = -1;
        }
    }
    return runs;
}

bool GlyphsStacked(const QRectF &a, const QRectF &b, double gap)
{
    if (a.isEmpty() || b.isEmpty() || std::min(a.right(), b.right()) - std::max(a.left(), b.left()) <= kSliver)
        return false;
    return std::max(b.top() - a.bottom(), a.top() - b.bottom()) < gap;
}

std::pair<double, double> InkPast(const PageItem &item)
{
    if (item.kind != PageItem::Text || item.vertical || item.text.trimmed().isEmpty())
        return {0, 0};
    const QRectF ink = GlyphBounds(item, false), clip = PaintClip(item);
    if (ink.isEmpty())
        return {0, 0};
    return {std::max(0.0, clip.top() - ink.top()), std::max(0.0, ink.bottom() - clip.bottom())};
}

} // namespace TextMeasure
