#include "platform/report/TextFitting.h"

#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace TextFitting {

using namespace TextMeasure;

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

void CutToFit(PageItem &item)
{
    const QString whole = item.text;
    PageItem t = item;
    const auto fitsWith = [&](qsizetype units) {
        // Never half of a surrogate pair: the head ends before a high surrogate's partner.
        if (units > 0 && units < whole.size() && whole.at(units - 1).isHighSurrogate())
            --units;
        t.text = whole.left(units).trimmed() + QChar(PageItem::kCutMark);
        return TextFits(t);
    };
    if (!fitsWith(0))
        return;
    // The longest head that fits with the mark (a head fits whenever a longer one does).
    qsizetype lo = 0, hi = whole.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fitsWith(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    fitsWith(lo);
    item.text = t.text;
    item.cut = true;
    item.overflow = false;
}

namespace {

// The cuts that leave a text item the room r of its box.
void SetRoom(PageItem &item, const QRect &r)
{
    item.cutLeft = r.left() - item.rect.left();
    item.cutRight = item.rect.right() - r.right();
    item.cutTop = r.top() - item.rect.top();
    item.cutBottom = item.rect.bottom() - r.bottom();
}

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

// Per text of a section: its room, the room it would have without the gaps it keeps to the texts
// beside it and those texts, the largest size its room takes, and whether a rule runs along its
// box.
struct Fit {
    QRect room, alone;
    std::vector<size_t> beside;
    double size;
    bool ruled;
};

// Whether an item is a horizontal text with something to print.
bool Filled(const PageItem &i) { return i.kind == PageItem::Text && !i.vertical && !i.text.trimmed().isEmpty(); }

// The fitting of one section's texts (FitSectionTexts), step by step: the rooms its texts keep
// beside the texts and rules around them, their fitting in those rooms, and the gaps and the ink
// they keep after it.
struct SectionFitting {
    std::vector<PageItem> &items;
    const size_t first;
    const int rowBottom;
    // Per item of the section: where its text paints and its glyphs reach (empty for no text), and
    // where the section's texts and their boxes reach up and down.
    std::vector<QRectF> texts, glyphs;
    QRectF reach;
    // The rules that count, with the item that draws each.
    std::vector<std::pair<size_t, QLineF>> upright, level;
    std::vector<Fit> fits;
    // Each item as it stood in its room before it was fitted.
    std::vector<PageItem> laid;

    // What the steps that find a text's room read of text a: the item, where its text paints, its
    // text box and its em.
    struct TextAt {
        const PageItem &it;
        const QRectF &mine;
        const QRect own;
        const double em;
    };
    TextAt At(size_t a) const { return {items[a], texts[a - first], items[a].TextRect(), items[a].size * 20.0}; }

    void Measure();
    void FindRules();
    Fit RoomOf(size_t a) const;
    void GiveWayToTextsBeside(size_t a, Fit &fit) const;
    void GiveWayToUprightRules(size_t a, Fit &fit) const;
    void KeepOffLevelRules(size_t a, bool givesRoom, Fit &fit) const;
    void MoveStackedApart();
    void FitInRooms();
    void KeepWrappedLinesClear();
    void KeepGapsBeside();
    void ComeCloser(size_t a);
    std::optional<PageItem> NearTo(size_t a, const PageItem &alone, const QRect &own,
                                   const std::vector<PageItem> &beside) const;
    void GiveFewTwips(size_t a, const PageItem &alone, const QRect &own);
};

void SectionFitting::Measure()
{
    for (size_t a = first; a < items.size(); ++a) {
        texts.push_back(Filled(items[a]) ? TextBounds(items[a]) : QRectF());
        glyphs.push_back(Filled(items[a]) ? GlyphBounds(items[a]) : QRectF());
        if (Filled(items[a]))
            reach |= QRectF(items[a].rect) | QRectF(items[a].TextRect()) | texts.back();
    }
}

// Upright rules of the section, level ones of the section and of the sections above on the page
// (the rule under a heading that a first row stands on) that lie within kClearance of where the
// section's texts reach.
void SectionFitting::FindRules()
{
    for (size_t b = first; b < items.size(); ++b)
        for (const QLineF &rule : Rules(items[b], Qt::Vertical))
            upright.emplace_back(b, rule);
    for (size_t b = 0; b < items.size(); ++b)
        for (const QLineF &rule : Rules(items[b], Qt::Horizontal)) {
            const double y = (rule.y1() + rule.y2()) / 2.0;
            if (y >= reach.top() - kClearance && y <= reach.bottom() + kClearance)
                level.emplace_back(b, rule);
        }
}

Fit SectionFitting::RoomOf(size_t a) const
{
    const PageItem &it = items[a];
    Fit fit{it.rect, it.rect, {}, it.size, false};
    fit.ruled = it.border[EdgeTop] != BorderStyle::None || it.border[EdgeBottom] != BorderStyle::None;
    // A centred text keeps its box: a spread title leaves blanks for the captions set in them.
    const bool givesRoom = Filled(it) && it.halign != HAlign::Center;
    if (givesRoom) {
        GiveWayToTextsBeside(a, fit);
        GiveWayToUprightRules(a, fit);
    }
    KeepOffLevelRules(a, givesRoom, fit);
    return fit;
}

// A text that would run over another text of the section, or come closer to it than kTextGap on
// its line, ends that far before it (a right-aligned one begins that far after it).
void SectionFitting::GiveWayToTextsBeside(size_t a, Fit &fit) const
{
    const auto [it, mine, own, em] = At(a);
    const int gap = static_cast<int>(kTextGap);
    QRect &room = fit.room;
    for (size_t b = first; b < items.size(); ++b) {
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
}

// A rule or a box's edge that the text would run through or touch: the text ends before it (a
// right-aligned one begins after it), or begins after one at its start, a little clear of the
// rule.
void SectionFitting::GiveWayToUprightRules(size_t a, Fit &fit) const
{
    const auto [it, mine, own, em] = At(a);
    const int clear = static_cast<int>(kClearance);
    QRect &room = fit.room;
    for (const auto &[b, rule] : upright) {
        if (b == a || mine.isEmpty())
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
}

// A level rule across the box (where a wrapped text's lines go) or touching the text: the text
// keeps to the side of it where it stands, clear of it, as long as a line still fits there (a
// one-line text at the largest size whose glyphs still do). A rule along the box's top or bottom
// makes it a ruled box. A rule that ends under the first or last characters of a text that gives
// room (an underline that stops under the text beside it), touching its glyphs: the text begins
// after the rule's end, or ends before it.
void SectionFitting::KeepOffLevelRules(size_t a, bool givesRoom, Fit &fit) const
{
    const auto [it, mine, own, em] = At(a);
    const QRectF &ink = glyphs[a - first];
    const int clear = static_cast<int>(kClearance);
    QRect &room = fit.room;
    // A room moved up or down: so is the room without the gaps.
    const auto keep = [&fit](const QRect &r) {
        fit.room = r;
        fit.alone.setTop(r.top());
        fit.alone.setBottom(r.bottom());
    };
    for (const auto &[b, rule] : level) {
        if (b == a || !Filled(it))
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
            // Where a line no longer fits, a one-line text whose glyphs would touch the rule there
            // takes the largest size whose glyphs fit on its side.
            if (r.height() < LineHeight(it)) {
                const double size = SeveralLines(it) || GlyphsClearOf(it, r, y) ? 0 : SizeWithin(it, r);
                if (size > 0)
                    fit.size = std::min(fit.size, size);
            }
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
}

// A text set above or below another whose glyphs, as laid in their rooms, would touch (an amount
// under the small 円 in its cell's corner): the lower one moves down in its box, kClearance clear,
// where its box still holds its line; one set at its box's bottom stays and the upper one moves.
void SectionFitting::MoveStackedApart()
{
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
}

// Every text fitted in its room; lines the fitting breaks stay within the row's height where the
// box reaches below it.
void SectionFitting::FitInRooms()
{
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
        if (item.wrap && !laid.back().wrap && TextBounds(item).bottom() > rowBottom) {
            item = laid.back();
            item.cutBottom = std::max(item.cutBottom, item.rect.top() + item.rect.height() - rowBottom);
            laid.back() = item;
            FitText(item);
        }
    }
}

// Lines the fitting breaks keep clear of the glyphs of a text set above or below them (the next
// address line): their room gives up what they lack.
void SectionFitting::KeepWrappedLinesClear()
{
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
}

// A text kept beside others on its line stands a word gap apart from them.
void SectionFitting::KeepGapsBeside()
{
    for (size_t a = first; a < items.size(); ++a) {
        if (items[a].kind != PageItem::Text || fits[a - first].beside.empty() || SeveralLines(items[a]))
            continue;
        std::vector<PageItem> beside;
        for (const size_t b : fits[a - first].beside)
            beside.push_back(items[b]);
        KeepWordGaps(items[a], laid[a - first], beside);
    }
}

// A text that the gap to a text beside it took to a smaller size than it has alone comes closer
// to that text, as long as their glyphs stay a word gap apart (WordGap), where it keeps that size;
// a one-line text beside it that begins where this one ends gives up the few twips this one still
// lacks where it keeps its own size so.
void SectionFitting::ComeCloser(size_t a)
{
    const Fit &fit = fits[a - first];
    if (items[a].kind != PageItem::Text || fit.beside.empty())
        return;
    const PageItem &start = laid[a - first];
    PageItem alone = start;
    const QRect own(fit.alone.left(), start.TextRect().top(), fit.alone.width(), start.TextRect().height());
    SetRoom(alone, own);
    FitText(alone);
    if (alone.overflow || items[a].size >= alone.size - 1e-9)
        return;
    std::vector<PageItem> beside;
    for (const size_t b : fit.beside)
        beside.push_back(items[b]);
    if (const auto near = NearTo(a, alone, own, beside)) {
        items[a] = *near;
        return;
    }
    if (fit.beside.size() == 1 && start.halign != HAlign::Right)
        GiveFewTwips(a, alone, own);
}

// Text a in the room the texts beside it (as given) leave it within own, if it keeps the size it
// has alone there and stands a word gap apart from them and from the texts that keep their gap to
// it; none where it does not.
std::optional<PageItem> SectionFitting::NearTo(size_t a, const PageItem &alone, const QRect &own,
                                               const std::vector<PageItem> &beside) const
{
    const PageItem &start = laid[a - first];
    const QFontMetricsF fm(FontFor(alone));
    QRect r = own;
    for (const PageItem &b : beside) {
        const std::vector<InkRun> runs = InkRunsOf(b);
        if (runs.empty())
            continue;
        const double gap = WordGap(alone, b);
        // Its own glyph's side bearing, condensed at most to the floor, keeps its ink that far in.
        if (start.halign != HAlign::Right) {
            const double bearing = std::max(0.0, fm.rightBearing(start.text.back())) * kCondenseFloor;
            r.setRight(std::min(r.right(), static_cast<int>(std::floor(runs.front().ink.left() - gap + bearing - 1))));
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
}

// The one-line text beside text a that begins where a ends gives up a twip at a time (up to a
// sliver) while it keeps its own size and gaps, until a comes close enough in its room.
void SectionFitting::GiveFewTwips(size_t a, const PageItem &alone, const QRect &own)
{
    const PageItem &start = laid[a - first];
    const size_t b = fits[a - first].beside.front();
    PageItem next = laid[b - first];
    if (next.halign != HAlign::Left || SeveralLines(items[b]) || next.rect.left() < start.rect.right())
        return;
    for (int give = 1; give <= int(kSliver); ++give) {
        PageItem moved = next;
        moved.cutLeft += give;
        FitText(moved);
        bool keeps = !moved.overflow && moved.size >= items[b].size - 1e-9;
        for (const size_t c : fits[b - first].beside)
            keeps = keeps && WordGapLacking(moved, items[c]) <= 0;
        if (!keeps)
            break;
        if (const auto near = NearTo(a, alone, own, {moved})) {
            items[a] = *near;
            items[b] = moved;
            laid[b - first].cutLeft += give;
            break;
        }
    }
}

} // namespace

void FitSectionTexts(std::vector<PageItem> &items, size_t first, int rowBottom)
{
    SectionFitting s{items, first, rowBottom, {}, {}, {}, {}, {}, {}, {}};
    s.Measure();
    s.FindRules();
    for (size_t a = first; a < items.size(); ++a)
        s.fits.push_back(s.RoomOf(a));
    s.MoveStackedApart();
    s.FitInRooms();
    s.KeepWrappedLinesClear();
    s.KeepGapsBeside();
    for (size_t a = first; a < items.size(); ++a)
        s.ComeCloser(a);
    // What no form holds whole (a stored text longer than its column) is cut with a mark within
    // its room at the size it was laid out with, its lines as its box holds them at that size:
    // never run over the next row and its rules, never set small to show more of a text that
    // cannot show whole anyway.
    for (size_t a = first; a < items.size(); ++a) {
        PageItem &item = items[a];
        if (item.kind != PageItem::Text || !item.overflow || IsVerticalText(item))
            continue;
        const PageItem &asLaid = s.laid[a - first];
        PageItem t = item;
        t.size = asLaid.size;
        t.condense = 1.0;
        t.wrapInset = 0;
        t.wrap = asLaid.wrap || t.TextRect().height() + kFitSlack >= 2 * LineHeight(t);
        CutToFit(t);
        if (t.cut)
            item = t;
        else
            CutToFit(item);
    }
    KeepInkWhole(items, first, rowBottom);
}

} // namespace TextFitting
