#include "platform/report/ReportRenderer.h"

#include "platform/runtime/AppError.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kSource = QStringLiteral("ReportRenderer");

// Width of a weight-1 rule in twips (about 0.18 mm).
constexpr double kThin = 10.0;
// Half the width of a rule's stroke: a rule whose middle comes that close to a glyph touches it.
constexpr double kHalfStroke = kThin / 2.0;
// Distance between the two strokes of a double rule in twips (about 0.5 mm), so that the
// clear space between them stays visible on paper and at the preview's usual zooms.
constexpr double kDoubleGap = 30.0;

int MmToTwips(double mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }

QPen PenFor(BorderStyle style, int weight, const QColor &color)
{
    double w = kThin * std::max(weight, 1);
    Qt::PenStyle ps = Qt::SolidLine;
    switch (style) {
    case BorderStyle::None: return QPen(Qt::NoPen);
    case BorderStyle::Solid: break;
    case BorderStyle::Dashed: ps = Qt::DashLine; break;
    case BorderStyle::Dotted: ps = Qt::DotLine; break;
    case BorderStyle::Thick: w = kThin * std::max(weight, 3); break;
    case BorderStyle::Double: w = kThin; break; // each of its two strokes
    }
    QPen pen(color, w, ps, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// A rule from a to b. A double rule draws its second stroke kDoubleGap further along inward
// (a unit vector).
void DrawRule(QPainter &p, const QLineF &rule, BorderStyle style, int weight, const QColor &color, QPointF inward)
{
    p.setPen(PenFor(style, weight, color));
    p.drawLine(rule);
    if (style == BorderStyle::Double)
        p.drawLine(rule.translated(inward * kDoubleGap));
}

// The side a line's second stroke goes to: below a horizontal line, right of a vertical one,
// the same for slanted lines by their normal.
QPointF BelowOrRight(const QLineF &line)
{
    const double len = line.length();
    if (len <= 0)
        return QPointF(0, 1);
    QPointF n(-line.dy() / len, line.dx() / len);
    if (n.y() < 0 || (n.y() == 0 && n.x() < 0))
        n = -n;
    return n;
}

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

// Where painting cuts a text item's text: at its text box, give or take the pen's rounding, and
// beyond it by the room its glyphs take above and below.
QRect ClipOf(const PageItem &it) { return it.TextRect().adjusted(-2, -2 - it.inkAbove, 2, 2 + it.inkBelow); }

void PaintVertical(QPainter &p, const PageItem &it, const QFont &font)
{
    // One column of upright characters, top to bottom, centred across the box; the
    // alignment runs along the column (left = top, centre = middle, right = bottom).
    const QFontMetricsF fm(font);
    const double em = font.pixelSize();
    const int n = static_cast<int>(it.text.size());
    const double total = em * n;
    double y = it.rect.top();
    if (it.halign == HAlign::Center)
        y += (it.rect.height() - total) / 2.0;
    else if (it.halign == HAlign::Right)
        y += it.rect.height() - total;
    const double cx = it.rect.left() + it.rect.width() / 2.0;
    for (const QChar c : it.text) {
        const QString s(c);
        const double w = fm.horizontalAdvance(s);
        p.drawText(QPointF(cx - w / 2.0, y + fm.ascent() + (em - fm.height()) / 2.0), s);
        y += em;
    }
}

void PaintText(QPainter &p, const PageItem &it)
{
    if (it.backColor.isValid())
        p.fillRect(it.rect, it.backColor);
    if (!it.text.isEmpty()) {
        const QFont font = FontFor(it);
        const QRect textRect = it.TextRect();
        p.save();
        p.setClipRect(ClipOf(it));
        p.setFont(font);
        p.setPen(it.color);
        if (it.vertical) {
            PaintVertical(p, it, font);
        } else {
            Qt::Alignment a;
            a |= it.halign == HAlign::Left     ? Qt::AlignLeft
                 : it.halign == HAlign::Center ? Qt::AlignHCenter
                                               : Qt::AlignRight;
            a |= it.valign == VAlign::Top      ? Qt::AlignTop
                 : it.valign == VAlign::Middle ? Qt::AlignVCenter
                                               : Qt::AlignBottom;
            QTextOption opt(a);
            opt.setWrapMode(it.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
            QRectF box(textRect);
            if (it.inkAbove > 0 || it.inkBelow > 0) {
                // Glyphs that take room beyond the box: a box tall enough that the text is not cut
                // at it (the text keeps its place by its vertical alignment); the clip cuts it.
                const double more = textRect.height() + it.inkAbove + it.inkBelow;
                box.adjust(0, it.valign == VAlign::Top ? 0 : -more, 0, it.valign == VAlign::Bottom ? 0 : more);
            }
            if (it.condense < 1.0) {
                // Squeezed across: the text is laid out in a box widened by the inverse of the
                // scale, which the scale brings back to the control's own width.
                p.translate(box.left(), 0);
                p.scale(it.condense, 1.0);
                box = QRectF(0, box.top(), box.width() / it.condense, box.height());
            }
            p.drawText(box, it.text, opt);
        }
        p.restore();
    }
    const QRect &r = it.rect;
    const QLineF edges[4] = {
        QLineF(r.left(), r.top(), r.left() + r.width(), r.top()),                           // top
        QLineF(r.left(), r.top(), r.left(), r.top() + r.height()),                          // left
        QLineF(r.left(), r.top() + r.height(), r.left() + r.width(), r.top() + r.height()), // bottom
        QLineF(r.left() + r.width(), r.top(), r.left() + r.width(), r.top() + r.height()),  // right
    };
    const QPointF inward[4] = {QPointF(0, 1), QPointF(1, 0), QPointF(0, -1), QPointF(-1, 0)};
    for (int e = 0; e < 4; ++e) {
        if (it.border[static_cast<size_t>(e)] == BorderStyle::None)
            continue;
        DrawRule(p, edges[e], it.border[static_cast<size_t>(e)], 1, it.borderColor, inward[e]);
    }
}

} // namespace

namespace ReportRenderer {

double TextWidth(const PageItem &item)
{
    thread_local QHash<QString, double> widths;
    return TextMeasures::Of(widths, TextMeasures::Key(item, item.text),
                            [&] { return QFontMetricsF(FontFor(item)).horizontalAdvance(item.text); });
}

namespace {

// Slack for rounding in the text measures, in twips.
constexpr double kFitSlack = 1.0;

bool IsVerticalText(const PageItem &item) { return item.vertical; }

double VerticalLength(const PageItem &item)
{
    return FontFor(item).pixelSize() * static_cast<double>(item.text.size());
}

bool SeveralLines(const PageItem &item)
{
    return item.wrap || item.text.contains(QLatin1Char('\n')) || item.text.contains(QChar::LineSeparator);
}

// Line height of one line of the item's font, twips. (A line has its height once it is given a
// width.)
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

void FitText(PageItem &item)
{
    item.overflow = false;
    item.wrapInset = 0;
    if (TextFits(item))
        return;
    const int boxWidth = item.TextRect().width();
    const int boxHeight = item.TextRect().height();
    if (boxWidth <= 0 || boxHeight <= 0) {
        item.overflow = true;
        return;
    }
    const bool designedWrap = item.wrap;
    PageItem t = item;
    std::vector<double> sizes{item.size};
    for (double size = std::floor(item.size * 2.0 - 1e-9) / 2.0; size >= kSizeFloor - 1e-9; size -= 0.5)
        sizes.push_back(size);
    for (const double size : sizes) {
        t.size = size;
        if (IsVerticalText(t)) {
            if (TextFits(t)) {
                item = t;
                return;
            }
            continue;
        }
        // On one line (unless the box wraps by design): condensed just enough.
        if (!designedWrap && !SeveralLines(item)) {
            t.wrap = false;
            t.condense = 1.0;
            const double natural = TextWidth(t);
            const double scale = natural > 0 ? std::min(1.0, boxWidth / natural) : 1.0;
            if (scale >= kCondenseFloor) {
                t.condense = scale;
                item = t;
                return;
            }
        }
        // On several lines where the box holds two: condensed as little as it needs.
        if (designedWrap || boxHeight + kFitSlack >= 2 * LineHeight(t)) {
            t.wrap = true;
            // Lines the fitting breaks keep clear of the box's top and bottom (the rules of a
            // ruled row) at any size where they fit so.
            t.wrapInset = !designedWrap && item.ruledEdge ? int(kClearance) : 0;
            for (double scale = 1.0; scale >= kCondenseFloor - 1e-9; scale -= 0.05) {
                t.condense = scale;
                if (TextFits(t)) {
                    item = t;
                    return;
                }
            }
            t.wrapInset = 0;
        }
    }
    // Nothing fits so: at the smallest size, wrapped up to the ruled edges (condensed as little as
    // it needs) where the box holds two lines; else the smallest form, marked.
    t.size = sizes.back();
    if (!IsVerticalText(t)) {
        t.wrap = designedWrap || boxHeight + kFitSlack >= 2 * LineHeight(t);
        t.wrapInset = 0;
        for (double scale = 1.0; t.wrap && !designedWrap && item.ruledEdge && scale >= kCondenseFloor - 1e-9;
             scale -= 0.05) {
            t.condense = scale;
            if (TextFits(t)) {
                item = t;
                return;
            }
        }
        t.condense = kCondenseFloor;
    }
    item = t;
    item.overflow = !TextFits(item);
}

namespace {

// Where a horizontal text item's lines lie as aligned in its text box, before painting cuts them
// at the box, in twips.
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

QRectF PaintClip(const PageItem &item) { return QRectF(ClipOf(item)); }

// A painted text's ink, in twips: across as TextBounds, up and down from the top of its first
// line's glyphs to the bottom of its last line's (a vertical text: as TextBounds).
QRectF GlyphBounds(const PageItem &item, bool clipped = true)
{
    const QRectF bounds = TextBounds(item);
    if (bounds.isEmpty() || IsVerticalText(item))
        return bounds;
    const auto [top, bottom] = GlyphReach(item, LaidLines(item));
    const double y = PlacedLines(item).top();
    const QRectF glyphs(bounds.left(), y + top, bounds.width(), bottom - top);
    return clipped ? glyphs.intersected(PaintClip(item)) : glyphs;
}

} // namespace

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

namespace {

// How far a level rule runs along a text's width, in twips.
double RunAlong(const QLineF &rule, double left, double right)
{
    return std::min(right, std::max(rule.x1(), rule.x2())) - std::max(left, std::min(rule.x1(), rule.x2()));
}

// Whether an upright rule runs beside a painted text over more than a quarter of its height.
bool RunsBeside(const QLineF &rule, const QRectF &text)
{
    const double along =
        std::min(text.bottom(), std::max(rule.y1(), rule.y2())) - std::max(text.top(), std::min(rule.y1(), rule.y2()));
    return along > std::max(kSliver, text.height() / 4.0);
}

} // namespace

bool RuleCrossesText(const QLineF &rule, const QRectF &text)
{
    if (text.isEmpty())
        return false;
    const double x = (rule.x1() + rule.x2()) / 2.0;
    return x > text.left() + kSliver && x < text.right() - kSliver && RunsBeside(rule, text);
}

namespace {

// One painted text of a page for the clash check: the item and where its ink lies, a one-line
// text once per run between blanks: across as its glyphs reach, up and down as its line (ink) and
// as its glyphs reach (glyphs).
struct InkRun {
    const PageItem *item;
    QRectF ink;
    QRectF glyphs;
};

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

std::vector<InkRun> InkRuns(const Page &page)
{
    std::vector<InkRun> runs;
    for (const PageItem &i : page.items)
        for (const InkRun &run : InkRunsOf(i))
            runs.push_back(run);
    return runs;
}

// Whether two texts' glyphs stand one above the other closer than gap: they share more than a
// sliver across.
bool GlyphsStacked(const QRectF &a, const QRectF &b, double gap)
{
    if (a.isEmpty() || b.isEmpty() || std::min(a.right(), b.right()) - std::max(a.left(), b.left()) <= kSliver)
        return false;
    return std::max(b.top() - a.bottom(), a.top() - b.bottom()) < gap;
}

// The cuts that leave a text item the room r of its box.
void SetRoom(PageItem &item, const QRect &r)
{
    item.cutLeft = r.left() - item.rect.left();
    item.cutRight = item.rect.right() - r.right();
    item.cutTop = r.top() - item.rect.top();
    item.cutBottom = item.rect.bottom() - r.bottom();
}

// Closer than this two glyphs touch, in twips: a third of a sliver (about 0.09 mm).
constexpr double kTouch = kSliver / 3.0;

// Whether a one-line text's glyphs, as laid out in its room, stay clear of the stroke of a level
// rule at y.
bool GlyphsClearOf(const PageItem &t, const QRect &room, double y)
{
    PageItem laid = t;
    SetRoom(laid, room);
    const QRectF glyphs = GlyphBounds(laid, false);
    return glyphs.top() > y + kHalfStroke + kTouch || glyphs.bottom() < y - kHalfStroke - kTouch;
}

// The largest size, in half points from a one-line text's own down to kSizeFloor, at which its
// glyphs laid out in the room r lie within r; 0 where none does.
double SizeWithin(PageItem t, const QRect &r)
{
    SetRoom(t, r);
    for (double size = t.size; size >= kSizeFloor - 1e-9; size = std::ceil(size * 2.0 - 1.0 - 1e-9) / 2.0) {
        t.size = size;
        const QRectF glyphs = GlyphBounds(t, false);
        if (glyphs.top() >= r.top() - kFitSlack && glyphs.bottom() <= r.top() + r.height() + kFitSlack)
            return size;
    }
    return 0;
}

// The gap two texts on one line keep between them so that they read as two words: for the small
// print of cells set side by side (below kWordGapSize, the 法別 of a work plan) a half-width blank
// at the larger of their sizes; larger texts keep kSliver, their fitting's gap (kTextGap) parting
// them visibly.
constexpr double kWordGapSize = 8.0;
double WordGap(const PageItem &a, const PageItem &b)
{
    const PageItem &larger = a.size >= b.size ? a : b;
    if (larger.size >= kWordGapSize)
        return kSliver;
    return std::max(kSliver, QFontMetricsF(FontFor(larger)).horizontalAdvance(QLatin1Char(' ')));
}

// How much closer than WordGap the texts a and b stand on their line (TextBounds), in twips (0
// where they stand that far apart or are not on one line).
double WordGapLacking(const PageItem &a, const PageItem &b)
{
    const double gap = WordGap(a, b);
    if (gap <= kSliver) {
        // Larger texts: their glyphs stay a sliver apart.
        for (const InkRun &x : InkRunsOf(a))
            for (const InkRun &y : InkRunsOf(b))
                if (TextsOverprint(x.ink, y.ink) || TextsTooClose(x.ink, y.ink, gap))
                    return gap;
        return 0;
    }
    const QRectF x = TextBounds(a), y = TextBounds(b);
    if (!TextsTooClose(x, y, gap))
        return 0;
    return gap - std::max(y.left() - x.right(), x.left() - y.right());
}

// A text that its room keeps beside others on its line (laid: as it stands before fitting) gives
// up the room its glyphs lack for a word gap to them, condensed or at a smaller size as it needs.
void KeepWordGaps(PageItem &item, PageItem &laid, const std::vector<PageItem> &beside)
{
    for (int round = 0; round < 40; ++round) {
        double lacking = 0;
        for (const PageItem &b : beside)
            lacking = std::max(lacking, WordGapLacking(item, b));
        if (lacking <= 0 || item.overflow)
            return;
        (item.halign == HAlign::Right ? laid.cutLeft : laid.cutRight) += static_cast<int>(std::ceil(lacking));
        item = laid;
        FitText(item);
    }
}

// How far a text's glyphs, were nothing cut, reach above and below where painting cuts them, in
// twips (0 where they stay within). Vertical texts count by their length (PageItem::overflow).
std::pair<double, double> InkPast(const PageItem &item)
{
    if (item.kind != PageItem::Text || item.vertical || item.text.trimmed().isEmpty())
        return {0, 0};
    const QRectF ink = GlyphBounds(item, false), clip = PaintClip(item);
    if (ink.isEmpty())
        return {0, 0};
    return {std::max(0.0, clip.top() - ink.top()), std::max(0.0, ink.bottom() - clip.bottom())};
}

// Whether nothing prints within kClearance of the strip of the page that the glyphs of item a
// would take outside its box: no other text's glyphs, no rule, box edge or picture, and (below)
// nothing of the rows to come, that is no part of it below rowBottom.
bool InkRoomFree(const std::vector<PageItem> &items, size_t a, const QRectF &strip, int rowBottom)
{
    if (strip.isEmpty())
        return true;
    if (strip.bottom() + kClearance > rowBottom)
        return false;
    const QRectF near = strip.adjusted(-kTouch, -kClearance, kTouch, kClearance);
    const QRectF nearRule = near.adjusted(0, -kHalfStroke, 0, kHalfStroke);
    for (size_t b = 0; b < items.size(); ++b) {
        const PageItem &other = items[b];
        if (b != a && other.kind == PageItem::Text && GlyphBounds(other).intersects(near))
            return false;
        if (b != a && other.kind == PageItem::Image && QRectF(other.rect).intersects(near))
            return false;
        for (const Qt::Orientation way : {Qt::Horizontal, Qt::Vertical})
            for (const QLineF &rule : Rules(other, way))
                if (QRectF(rule.p1(), rule.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5).intersects(nearRule))
                    return false;
    }
    return true;
}

// A text whose glyphs run past its box keeps its ink whole: the glyphs take the room beyond the
// box where nothing prints there (InkRoomFree); failing that, a one-line text takes the largest
// size (half points down to kSizeFloor) whose glyphs fit its box or stand free beyond it. What
// neither keeps whole stays cut (Clashes names it: its layout's box must be made to fit).
void KeepInkWhole(std::vector<PageItem> &items, size_t first, int rowBottom)
{
    // The room beyond the box that t's glyphs take, set where it is free; false where it is not.
    const auto takeRoom = [&](PageItem &t, size_t a) {
        t.inkAbove = t.inkBelow = 0;
        const auto [above, below] = InkPast(t);
        if (above <= 0 && below <= 0)
            return true;
        const QRectF ink = GlyphBounds(t, false), clip = PaintClip(t);
        const QRectF up(ink.left(), ink.top(), ink.width(), above), down(ink.left(), clip.bottom(), ink.width(), below);
        if (!InkRoomFree(items, a, above > 0 ? up : QRectF(), rowBottom) ||
            !InkRoomFree(items, a, below > 0 ? down : QRectF(), rowBottom))
            return false;
        t.inkAbove = static_cast<int>(std::ceil(above));
        t.inkBelow = static_cast<int>(std::ceil(below));
        return true;
    };
    for (size_t a = first; a < items.size(); ++a) {
        PageItem &item = items[a];
        const auto [above, below] = InkPast(item);
        if ((above <= 0 && below <= 0) || takeRoom(item, a) || SeveralLines(item))
            continue;
        for (double size = std::ceil(item.size * 2.0 - 1.0 - 1e-9) / 2.0; size >= kSizeFloor - 1e-9; size -= 0.5) {
            PageItem t = item;
            t.size = size;
            t.condense = 1.0;
            FitText(t);
            if (!t.overflow && !SeveralLines(t) && takeRoom(t, a)) {
                item = t;
                break;
            }
        }
    }
}

} // namespace

void FitSectionTexts(std::vector<PageItem> &items, size_t first, int rowBottom)
{
    auto filled = [](const PageItem &i) {
        return i.kind == PageItem::Text && !i.vertical && !i.text.trimmed().isEmpty();
    };
    const int clear = static_cast<int>(kClearance);
    const int gap = static_cast<int>(kTextGap);
    std::vector<QRectF> texts, glyphs;
    // Where the section's texts and their boxes reach up and down.
    QRectF reach;
    for (size_t a = first; a < items.size(); ++a) {
        texts.push_back(filled(items[a]) ? TextBounds(items[a]) : QRectF());
        glyphs.push_back(filled(items[a]) ? GlyphBounds(items[a]) : QRectF());
        if (filled(items[a]))
            reach |= QRectF(items[a].rect) | QRectF(items[a].TextRect()) | texts.back();
    }
    // The rules that count, with the item that draws each: upright ones of the section, level ones
    // of the section and of the sections above on the page (the rule under a heading that a first
    // row stands on) that lie within kClearance of where the section's texts reach.
    std::vector<std::pair<size_t, QLineF>> upright, level;
    for (size_t b = first; b < items.size(); ++b)
        for (const QLineF &rule : Rules(items[b], Qt::Vertical))
            upright.emplace_back(b, rule);
    for (size_t b = 0; b < items.size(); ++b)
        for (const QLineF &rule : Rules(items[b], Qt::Horizontal)) {
            const double y = (rule.y1() + rule.y2()) / 2.0;
            if (y >= reach.top() - kClearance && y <= reach.bottom() + kClearance)
                level.emplace_back(b, rule);
        }
    // Per text: its room, the room it would have without the gaps it keeps to the texts beside
    // it and those texts, the largest size its room takes, and whether a rule runs along its box.
    struct Fit {
        QRect room, alone;
        std::vector<size_t> beside;
        double size;
        bool ruled;
    };
    std::vector<Fit> fits;
    for (size_t a = first; a < items.size(); ++a) {
        const PageItem &it = items[a];
        const QRectF &mine = texts[a - first];
        const QRectF &ink = glyphs[a - first];
        Fit fit{it.rect, it.rect, {}, it.size, false};
        QRect &room = fit.room;
        // A room moved up or down: so is the room without the gaps.
        const auto keep = [&fit](const QRect &r) {
            fit.room = r;
            fit.alone.setTop(r.top());
            fit.alone.setBottom(r.bottom());
        };
        const QRect own = it.TextRect();
        fit.ruled = it.border[EdgeTop] != BorderStyle::None || it.border[EdgeBottom] != BorderStyle::None;
        const double em = it.size * 20.0;
        const bool fill = filled(it);
        // A centred text keeps its box: a spread title leaves blanks for the captions set in them.
        const bool givesRoom = fill && it.halign != HAlign::Center;
        for (size_t b = first; givesRoom && b < items.size(); ++b) {
            const QRectF &other = texts[b - first];
            if (b == a || other.isEmpty() || !TextsTooClose(mine, other, kTextGap) || DesignedOver(it, items[b]))
                continue;
            // The other text begins right of where this one's text begins: this one ends there
            // (a right-aligned one running back over a text left of it begins where that ends).
            // A text that begins within an em of this one's start takes the same place: two
            // texts a row fills one at a time, which no room given up would part.
            if (it.halign != HAlign::Right && other.left() > own.left() + em)
                room.setRight(std::min(room.right(), static_cast<int>(std::floor(other.left())) - gap));
            else if (it.halign == HAlign::Right && other.right() < own.left() + own.width() - em)
                room.setLeft(std::max(room.left(), static_cast<int>(std::ceil(other.right())) + gap));
            else
                continue;
            fit.beside.push_back(b);
        }
        // A rule or a box's edge that the text would run through or touch: the text ends before
        // it (a right-aligned one begins after it), or begins after one at its start, a little
        // clear of the rule.
        for (const auto &[b, rule] : upright) {
            if (b == a || !givesRoom || mine.isEmpty())
                continue;
            const double x = (rule.x1() + rule.x2()) / 2.0;
            if (!RunsBeside(rule, mine) || x <= mine.left() - kClearance || x >= mine.right() + kClearance)
                continue;
            const bool crosses = RuleCrossesText(rule, mine);
            if (crosses ? (it.halign != HAlign::Right && x > own.left() + em) : x > own.left() + own.width() / 2.0) {
                room.setRight(std::min(room.right(), static_cast<int>(std::floor(x)) - clear));
                fit.alone.setRight(std::min(fit.alone.right(), static_cast<int>(std::floor(x)) - clear));
            } else if (!crosses || x < own.left() + own.width() - em) {
                room.setLeft(std::max(room.left(), static_cast<int>(std::ceil(x)) + clear));
                fit.alone.setLeft(std::max(fit.alone.left(), static_cast<int>(std::ceil(x)) + clear));
            }
        }
        // A level rule across the box (where a wrapped text's lines go) or touching the text: the
        // text keeps to the side of it where it stands, clear of it, as long as a line still fits
        // there (a one-line text at the largest size whose glyphs still do). A rule along the
        // box's top or bottom makes it a ruled box. A rule that ends under the first or last
        // characters of a text that gives room (an underline that stops under the text beside
        // it), touching its glyphs: the text begins after the rule's end, or ends before it.
        for (const auto &[b, rule] : level) {
            if (b == a || !fill)
                continue;
            const double y = (rule.y1() + rule.y2()) / 2.0;
            if (RunAlong(rule, own.left(), own.left() + own.width()) > kSliver &&
                (std::abs(y - it.rect.top()) < kClearance || std::abs(y - it.rect.bottom()) < kClearance))
                fit.ruled = true;
            const bool acrossBox = y > own.top() + kSliver && y < own.top() + own.height() - kSliver;
            const bool touching = y > mine.top() - kClearance && y < mine.bottom() + kClearance;
            if (!acrossBox && !touching)
                continue;
            // The rule ends under the text's first or last character, touching its glyphs.
            const double from = std::min(rule.x1(), rule.x2()), to = std::max(rule.x1(), rule.x2());
            const bool atStart = from < mine.left() && to > mine.left() - kSliver / 3.0 && to < mine.left() + em;
            const bool atEnd = to > mine.right() && from < mine.right() + kSliver / 3.0 && from > mine.right() - em;
            const bool endsIn =
                givesRoom && (atStart || atEnd) && y > ink.top() - kHalfStroke && y < ink.bottom() + kHalfStroke;
            if (!endsIn && RunAlong(rule, std::max(mine.left(), double(room.left())),
                                    std::min(mine.right(), double(room.left() + room.width()))) > kSliver) {
                QRect r = room;
                if (y >= mine.center().y())
                    r.setBottom(std::min(r.bottom(), static_cast<int>(std::floor(y)) - clear));
                else
                    r.setTop(std::max(r.top(), static_cast<int>(std::ceil(y)) + clear));
                if (r.height() >= LineHeight(it)) {
                    keep(r);
                    continue;
                }
                // A line no longer fits there: a one-line text whose glyphs would touch the rule
                // there takes the largest size whose glyphs fit on its side.
                const double size = SeveralLines(it) || GlyphsClearOf(it, r, y) ? 0 : SizeWithin(it, r);
                if (size > 0)
                    fit.size = std::min(fit.size, size);
                keep(r);
                continue;
            }
            if (endsIn && atStart) {
                room.setLeft(std::max(room.left(), static_cast<int>(std::ceil(to)) + clear));
                fit.alone.setLeft(std::max(fit.alone.left(), static_cast<int>(std::ceil(to)) + clear));
            } else if (endsIn) {
                room.setRight(std::min(room.right(), static_cast<int>(std::floor(from)) - clear));
                fit.alone.setRight(std::min(fit.alone.right(), static_cast<int>(std::floor(from)) - clear));
            }
        }
        fits.push_back(std::move(fit));
    }
    // A text set above or below another whose glyphs, as laid in their rooms, would touch (an
    // amount under the small 円 in its cell's corner): the lower one moves down in its box,
    // kClearance clear, where its box still holds its line; one set at its box's bottom stays and
    // the upper one moves.
    std::vector<QRectF> placed(glyphs.size());
    for (size_t a = first; a < items.size(); ++a) {
        if (glyphs[a - first].isEmpty())
            continue;
        PageItem t = items[a];
        SetRoom(t, fits[a - first].room);
        placed[a - first] = GlyphBounds(t);
    }
    for (size_t a = first; a < items.size(); ++a) {
        const PageItem &it = items[a];
        const QRectF &ink = placed[a - first];
        Fit &fit = fits[a - first];
        for (size_t b = first; !ink.isEmpty() && b < items.size(); ++b) {
            const QRectF &other = placed[b - first];
            if (b == a || other.isEmpty() || !GlyphsStacked(ink, other, kTouch) ||
                TextsTooClose(texts[a - first], texts[b - first], kSliver) ||
                TextsOverprint(texts[a - first], texts[b - first]) || DesignedOver(it, items[b]))
                continue;
            const bool below = ink.center().y() > other.center().y();
            const bool lowerMoves = (below ? it.valign : items[b].valign) != VAlign::Bottom;
            if (below != lowerMoves || it.valign == (below ? VAlign::Bottom : VAlign::Top))
                continue;
            const double apart = below ? ink.top() - other.bottom() : other.top() - ink.bottom();
            const int shift = static_cast<int>(std::ceil((kClearance - apart) * (it.valign == VAlign::Middle ? 2 : 1)));
            QRect r = fit.room;
            if (below)
                r.setTop(r.top() + shift);
            else
                r.setBottom(r.bottom() - shift);
            if (r.height() >= LineHeight(it)) {
                fit.room = r;
                fit.alone.setTop(r.top());
                fit.alone.setBottom(r.bottom());
            }
        }
    }
    std::vector<PageItem> laid;
    for (size_t a = first; a < items.size(); ++a) {
        PageItem &item = items[a];
        laid.push_back(item);
        if (item.kind != PageItem::Text)
            continue;
        const Fit &fit = fits[a - first];
        item.size = std::min(item.size, fit.size);
        SetRoom(item, fit.room);
        item.ruledEdge = fit.ruled;
        laid.back() = item;
        FitText(item);
        // Lines the fitting breaks stay within the row's height where the box reaches below it.
        if (item.wrap && !laid.back().wrap && TextBounds(item).bottom() > rowBottom) {
            item = laid.back();
            item.cutBottom = std::max(item.cutBottom, item.rect.top() + item.rect.height() - rowBottom);
            laid.back() = item;
            FitText(item);
        }
    }
    // Lines the fitting breaks keep clear of the glyphs of a text set above or below them (the
    // next address line): their room gives up what they lack.
    for (size_t a = first; a < items.size(); ++a) {
        for (size_t b = first; items[a].wrap && !laid[a - first].wrap && b < items.size(); ++b) {
            const QRectF ink = GlyphBounds(items[a]), other = GlyphBounds(items[b]);
            if (b == a || !GlyphsStacked(ink, other, kTouch) || DesignedOver(items[a], items[b]))
                continue;
            const bool below = ink.center().y() > other.center().y();
            const double apart = below ? ink.top() - other.bottom() : other.top() - ink.bottom();
            PageItem &t = laid[a - first];
            (below ? t.cutTop : t.cutBottom) += static_cast<int>(std::ceil(kClearance - apart));
            items[a] = t;
            FitText(items[a]);
        }
    }
    // A text kept beside others on its line stands a word gap apart from them.
    for (size_t a = first; a < items.size(); ++a) {
        if (items[a].kind != PageItem::Text || fits[a - first].beside.empty() || SeveralLines(items[a]))
            continue;
        std::vector<PageItem> beside;
        for (const size_t b : fits[a - first].beside)
            beside.push_back(items[b]);
        KeepWordGaps(items[a], laid[a - first], beside);
    }
    // A text that the gap to a text beside it took to a smaller size than it has alone comes
    // closer to that text, as long as their glyphs stay a word gap apart (WordGap), where it keeps
    // that size; a one-line text beside it that begins where this one ends gives up the few twips
    // this one still lacks where it keeps its own size so.
    for (size_t a = first; a < items.size(); ++a) {
        const Fit &fit = fits[a - first];
        if (items[a].kind != PageItem::Text || fit.beside.empty())
            continue;
        const PageItem &start = laid[a - first];
        PageItem alone = start;
        const QRect own(fit.alone.left(), start.TextRect().top(), fit.alone.width(), start.TextRect().height());
        SetRoom(alone, own);
        FitText(alone);
        if (alone.overflow || items[a].size >= alone.size - 1e-9)
            continue;
        const QFontMetricsF fm(FontFor(alone));
        // This text in the room the texts beside it (as given) leave it, if it keeps its size.
        const auto nearTo = [&](const std::vector<PageItem> &beside) -> std::optional<PageItem> {
            QRect r = own;
            for (const PageItem &b : beside) {
                const std::vector<InkRun> runs = InkRunsOf(b);
                if (runs.empty())
                    continue;
                const double gap = WordGap(alone, b);
                // Its own glyph's side bearing, condensed at most to the floor, keeps its ink that
                // far in.
                if (start.halign != HAlign::Right) {
                    const double bearing = std::max(0.0, fm.rightBearing(start.text.back())) * kCondenseFloor;
                    r.setRight(
                        std::min(r.right(), static_cast<int>(std::floor(runs.front().ink.left() - gap + bearing - 1))));
                } else {
                    const double bearing = std::max(0.0, fm.leftBearing(start.text.front())) * kCondenseFloor;
                    r.setLeft(std::max(r.left(), static_cast<int>(std::ceil(runs.back().ink.right() + gap - bearing))));
                }
            }
            PageItem near = start;
            SetRoom(near, r);
            FitText(near);
            bool apart = !near.overflow && near.size >= alone.size - 1e-9;
            for (const PageItem &b : beside)
                apart = apart && WordGapLacking(near, b) <= 0;
            // Nor does it come closer to a text that keeps its gap to this one.
            for (size_t c = first; c < items.size(); ++c) {
                const std::vector<size_t> &kept = fits[c - first].beside;
                if (c != a && std::find(kept.begin(), kept.end(), a) != kept.end())
                    apart = apart && WordGapLacking(near, items[c]) <= 0;
            }
            return apart ? std::optional<PageItem>(near) : std::nullopt;
        };
        std::vector<PageItem> beside;
        for (const size_t b : fit.beside)
            beside.push_back(items[b]);
        if (const auto near = nearTo(beside)) {
            items[a] = *near;
            continue;
        }
        if (fit.beside.size() != 1 || start.halign == HAlign::Right)
            continue;
        const size_t b = fit.beside.front();
        PageItem next = laid[b - first];
        if (next.halign != HAlign::Left || SeveralLines(items[b]) || next.rect.left() < start.rect.right())
            continue;
        for (int give = 1; give <= int(kSliver); ++give) {
            PageItem moved = next;
            moved.cutLeft += give;
            FitText(moved);
            bool keeps = !moved.overflow && moved.size >= items[b].size - 1e-9;
            for (const size_t c : fits[b - first].beside)
                keeps = keeps && WordGapLacking(moved, items[c]) <= 0;
            if (!keeps)
                break;
            if (const auto near = nearTo({moved})) {
                items[a] = *near;
                items[b] = moved;
                laid[b - first].cutLeft += give;
                break;
            }
        }
    }
    KeepInkWhole(items, first, rowBottom);
}

namespace {

QString Named(const PageItem &i)
{
    if (i.kind == PageItem::Text)
        return QStringLiteral("%1 (\"%2\")").arg(i.name, i.text);
    return i.name.isEmpty() ? QStringLiteral("(unnamed)") : i.name;
}

} // namespace

QStringList Clashes(const Page &page)
{
    QStringList r;
    for (const PageItem &i : page.items) {
        const auto [above, below] = InkPast(i);
        if (i.overflow || above > kFitSlack || below > kFitSlack)
            r << QStringLiteral("%1 cut by its box").arg(Named(i));
    }
    const std::vector<InkRun> runs = InkRuns(page);
    for (size_t a = 0; a < runs.size(); ++a)
        for (size_t b = a + 1; b < runs.size(); ++b) {
            const PageItem &x = *runs[a].item, &y = *runs[b].item;
            if (&x == &y || DesignedOver(x, y))
                continue;
            if (TextsOverprint(runs[a].ink, runs[b].ink))
                r << QStringLiteral("%1 over %2").arg(Named(x), Named(y));
            else if (TextsTooClose(runs[a].ink, runs[b].ink, kSliver) ||
                     GlyphsStacked(runs[a].glyphs, runs[b].glyphs, kTouch))
                r << QStringLiteral("%1 touches %2").arg(Named(x), Named(y));
        }
    for (const PageItem &rule : page.items)
        for (const auto &[item, ink, glyphs] : runs) {
            if (item == &rule)
                continue;
            for (const QLineF &line : Rules(rule, Qt::Vertical)) {
                const double x = (line.x1() + line.x2()) / 2.0;
                if (item->halign != HAlign::Center && RunsBeside(line, ink) && x > ink.left() - kSliver / 3.0 &&
                    x < ink.right() + kSliver / 3.0)
                    r << QStringLiteral("a rule of %1 through %2").arg(Named(rule), Named(*item));
            }
            for (const QLineF &line : Rules(rule, Qt::Horizontal)) {
                const double y = (line.y1() + line.y2()) / 2.0;
                if (y <= glyphs.top() - kHalfStroke || y >= glyphs.bottom() + kHalfStroke)
                    continue;
                const double from = std::min(line.x1(), line.x2()), to = std::max(line.x1(), line.x2());
                if (RunAlong(line, ink.left(), ink.right()) > kSliver)
                    r << QStringLiteral("a rule of %1 across %2").arg(Named(rule), Named(*item));
                else if ((to > ink.left() - kSliver / 3.0 && to < ink.right()) ||
                         (from < ink.right() + kSliver / 3.0 && from > ink.left()))
                    r << QStringLiteral("the end of a rule of %1 in %2").arg(Named(rule), Named(*item));
            }
        }
    return r;
}

QSize PaperTwips(int code)
{
    const double in = 1440.0;
    switch (code) {
    case 1:
    case 2: return QSize(static_cast<int>(8.5 * in), static_cast<int>(11 * in));    // Letter
    case 3: return QSize(static_cast<int>(11 * in), static_cast<int>(17 * in));     // Tabloid
    case 4: return QSize(static_cast<int>(17 * in), static_cast<int>(11 * in));     // Ledger
    case 5: return QSize(static_cast<int>(8.5 * in), static_cast<int>(14 * in));    // Legal
    case 7: return QSize(static_cast<int>(7.25 * in), static_cast<int>(10.5 * in)); // Executive
    case 8: return QSize(MmToTwips(297), MmToTwips(420));                           // A3
    case 9:
    case 10: return QSize(MmToTwips(210), MmToTwips(297)); // A4
    case 11: return QSize(MmToTwips(148), MmToTwips(210)); // A5
    case 12: return QSize(MmToTwips(257), MmToTwips(364)); // B4 (JIS)
    case 13: return QSize(MmToTwips(182), MmToTwips(257)); // B5 (JIS)
    case 43: return QSize(MmToTwips(100), MmToTwips(148)); // postcard
    default: return QSize();
    }
}

void PaintPage(QPainter &p, const Page &page)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem &it : page.items) {
        switch (it.kind) {
        case PageItem::Text: PaintText(p, it); break;
        case PageItem::Line:
            DrawRule(p, QLineF(it.line), it.lineStyle, it.lineWeight, it.lineColor, BelowOrRight(QLineF(it.line)));
            break;
        case PageItem::Box:
        case PageItem::Ellipse: {
            p.setPen(PenFor(it.lineStyle, it.lineWeight, it.lineColor));
            p.setBrush(it.backColor.isValid() ? QBrush(it.backColor) : QBrush(Qt::NoBrush));
            // A double outline: the second stroke inside the first.
            const int strokes = it.lineStyle == BorderStyle::Double ? 2 : 1;
            for (int k = 0; k < strokes; ++k) {
                const QRectF box =
                    QRectF(it.rect).adjusted(k * kDoubleGap, k * kDoubleGap, -k * kDoubleGap, -k * kDoubleGap);
                if (it.kind == PageItem::Box)
                    p.drawRect(box);
                else
                    p.drawEllipse(box);
                p.setBrush(Qt::NoBrush);
            }
            p.setBrush(Qt::NoBrush);
            break;
        }
        case PageItem::Image: p.drawImage(QRectF(it.rect), it.image); break;
        }
    }
}

void WritePdf(const PageModel &model, const QString &path)
{
    QPdfWriter w(path);
    w.setResolution(1440); // one unit = one twip
    w.setTitle(model.documentName);
    w.setCreator(QStringLiteral("Kelmora"));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    auto pageSize = [](const Page &pg) {
        return QPageSize(QSizeF(pg.width / 20.0, pg.height / 20.0), QPageSize::Point, QString(), QPageSize::ExactMatch);
    };
    if (!model.pages.empty())
        w.setPageSize(pageSize(model.pages.front()));
    QPainter p;
    if (!p.begin(&w))
        AppError::RaiseApp(QStringLiteral("PDF ファイル %1 を書けません。").arg(path), kSource);
    for (size_t i = 0; i < model.pages.size(); ++i) {
        if (i > 0) {
            w.setPageSize(pageSize(model.pages[i]));
            w.newPage();
        }
        PaintPage(p, model.pages[i]);
    }
    p.end();
    if (!QFile::exists(path))
        AppError::RaiseApp(QStringLiteral("PDF ファイル %1 を書けません。").arg(path), kSource);
}

QStringList PrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    const QString def = QPrinterInfo::defaultPrinterName();
    if (!def.isEmpty() && names.removeAll(def) > 0)
        names.prepend(def);
    return names;
}

namespace {
QString PrinterAdvice()
{
    return QStringLiteral("印刷プレビューの「PDF保存」で PDF ファイルに保存することはできます。\n"
                          "プリンタは、デスクトップの設定の「プリンター」か lpadmin コマンドで追加してください。");
}
} // namespace

QString NoPrinterMessage() { return QStringLiteral("プリンタがインストールされていません。\n") + PrinterAdvice(); }

QString MissingPrinterMessage(const QString &name, const QStringList &available)
{
    const QString first = QStringLiteral("プリンタ %1 が見つかりません。\n").arg(name);
    if (available.isEmpty())
        return first + PrinterAdvice();
    return first + QStringLiteral("このコンピュータのプリンタ：") + available.join(QStringLiteral("、"));
}

bool Print(const PageModel &model, const ReportPrinterSettings &ps, bool showDialog)
{
    QPrinterInfo info;
    if (!ps.DeviceName.isEmpty()) {
        info = QPrinterInfo::printerInfo(ps.DeviceName);
        if (info.isNull())
            AppError::RaiseApp(MissingPrinterMessage(ps.DeviceName, PrinterNames()), kSource);
    } else {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (all.isEmpty())
                AppError::RaiseApp(NoPrinterMessage(), kSource);
            info = all.front();
        }
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(model.documentName);
    printer.setFullPage(true);
    printer.setCopyCount(std::max(1, ps.Copies));
    if (ps.PaperBin > 0) {
        static const QHash<int, QPrinter::PaperSource> bins{
            {1, QPrinter::Upper},        {2, QPrinter::Lower},          {3, QPrinter::Middle},
            {4, QPrinter::Manual},       {5, QPrinter::Envelope},       {6, QPrinter::EnvelopeManual},
            {7, QPrinter::Auto},         {8, QPrinter::Tractor},        {9, QPrinter::SmallFormat},
            {10, QPrinter::LargeFormat}, {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
            {15, QPrinter::FormSource}};
        if (bins.contains(ps.PaperBin))
            printer.setPaperSource(bins.value(ps.PaperBin));
    }
    if (!model.pages.empty()) {
        const Page &first = model.pages.front();
        const bool landscape = first.width > first.height;
        const QSizeF portrait = landscape ? QSizeF(first.height, first.width) : QSizeF(first.width, first.height);
        printer.setPageSize(QPageSize(portrait / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    if (showDialog) {
        QPrintDialog dlg(&printer);
        if (dlg.exec() != QDialog::Accepted)
            return false;
    }
    QPainter p;
    if (!p.begin(&printer))
        AppError::RaiseApp(QStringLiteral("プリンタ %1 に印刷できません。").arg(printer.printerName()), kSource);
    const double scale = printer.resolution() / 1440.0;
    for (size_t i = 0; i < model.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        p.save();
        p.scale(scale, scale);
        PaintPage(p, model.pages[i]);
        p.restore();
    }
    p.end();
    return true;
}

} // namespace ReportRenderer
