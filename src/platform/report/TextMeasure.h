// What a text of the page model takes on paper: its font, the lines it breaks into, the box they
// take as they paint and where its glyphs' ink reaches; and how two painted texts, or a rule and a
// text, stand to each other. The fitting (TextFitting), the page check (PageCheck) and painting
// (ReportRenderer) all measure through these, so that what is fitted and checked is what paints.
// Every measure is in twips.
#pragma once

#include "platform/report/PageModel.h"

#include <QFont>
#include <QLineF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <utility>
#include <vector>

namespace TextMeasure {

// Width of a weight-1 rule (about 0.18 mm), and half of it: a rule whose middle comes that close
// to a glyph touches it.
constexpr double kThin = 10.0;
constexpr double kHalfStroke = kThin / 2.0;
// Slivers below which two painted things count as apart (rounding): about a quarter of a
// millimetre.
constexpr double kSliver = 15;
// Closer than this two glyphs touch: a third of a sliver (about 0.09 mm).
constexpr double kTouch = kSliver / 3.0;
// Slack for rounding in the text measures.
constexpr double kFitSlack = 1.0;

// The font a text item paints in, sized in twips.
QFont FontFor(const PageItem &item);
// Where painting cuts a text item's text: at its text box, give or take the pen's rounding, and
// beyond it by the room its glyphs take above and below.
QRect ClipOf(const PageItem &item);
QRectF PaintClip(const PageItem &item);

// Width of a text item's text printed in its font, on one line.
double TextWidth(const PageItem &item);
// Whether the item's text is set as one upright column.
bool IsVerticalText(const PageItem &item);
// Whether the item's text may take several lines: it wraps or holds a line break.
bool SeveralLines(const PageItem &item);
// Line height of one line of the item's font.
double LineHeight(const PageItem &item);

// The space a text item's text takes as it paints: the width of its widest line (after
// condensing) and the height of its lines. A wrapped item breaks its lines at its text box.
QSizeF TextExtent(const PageItem &item);
// Whether a (horizontal) text item's text prints on more than one line, as it is fitted.
bool PrintsOnSeveralLines(const PageItem &item);
// Whether the text lies within its box: a one-line text not wider than the box; a wrapped text,
// or one of several lines, not taller either; a vertical text not longer than the box's height.
bool TextFits(const PageItem &item);

// Where a horizontal text item's lines lie as aligned in its text box, before painting cuts them
// at the box.
QRectF PlacedLines(const PageItem &item);
// Where a text item's text paints on the page: its lines as aligned in the text box, condensed,
// and cut at the box as painting cuts them. Empty for an item without text.
QRectF TextBounds(const PageItem &item);
// A painted text's ink: across as TextBounds, up and down from the top of its first line's
// glyphs to the bottom of its last line's (a vertical text: as TextBounds); cut where painting
// cuts it unless clipped is false.
QRectF GlyphBounds(const PageItem &item, bool clipped = true);
// Where a horizontal text item's glyphs reach, as nothing cut them: across as TextBounds, up and
// down from the top of its first line's glyphs to the bottom of its last's.
QRectF GlyphInk(const PageItem &item);
// How far a text's glyphs, were nothing cut, reach above and below where painting cuts them (0
// where they stay within). Vertical texts count by their length (PageItem::overflow).
std::pair<double, double> InkPast(const PageItem &item);

// One painted text for the checks between texts: the item and where its ink lies, a one-line
// text once per run between blanks: across as its glyphs reach, up and down as its line (ink) and
// as its glyphs reach (glyphs).
struct InkRun {
    const PageItem *item;
    QRectF ink;
    QRectF glyphs;
};
std::vector<InkRun> InkRunsOf(const PageItem &item);

// Whether two painted texts (TextBounds) print over each other: they share more than a sliver
// across and more than a quarter of the lower one's height.
bool TextsOverprint(const QRectF &a, const QRectF &b);
// Whether two painted texts stand on one line closer than gap across (or over each other).
bool TextsTooClose(const QRectF &a, const QRectF &b, double gap);
// Whether two texts' glyphs stand one above the other closer than gap: they share more than a
// sliver across.
bool GlyphsStacked(const QRectF &a, const QRectF &b, double gap);
// Whether one of two text items was placed to print over the other: one is a fixed text (a
// label) and the box of the other lies within its box, within the run of its text (a mark over
// the box sign of a caption, a value in a caption's blank). Such a pair keeps its designed sizes
// and places; values whose boxes merely overlap do not.
bool DesignedOver(const PageItem &a, const PageItem &b);

// The rules an item draws that run one way: upright (Qt::Vertical) a vertical line, the left and
// right edges of a box or ellipse, the left and right borders of a text box; level
// (Qt::Horizontal) a horizontal line, the top and bottom edges of a box, the top and bottom
// borders of a text box. Empty for anything else.
std::vector<QLineF> Rules(const PageItem &item, Qt::Orientation orientation);
// How far a level rule runs along a text's width.
double RunAlong(const QLineF &rule, double left, double right);
// Whether an upright rule runs beside a painted text over more than a quarter of its height.
bool RunsBeside(const QLineF &rule, const QRectF &text);
// Whether an upright rule runs through a painted text (TextBounds): it lies inside the text, more
// than a sliver from either end, over more than a quarter of the text's height.
bool RuleCrossesText(const QLineF &rule, const QRectF &text);

} // namespace TextMeasure
