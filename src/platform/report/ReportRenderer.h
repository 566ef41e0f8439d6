// Painting the page model: onto any painter (preview, printer) and into PDF files.
#pragma once

#include "platform/report/PageModel.h"

#include <QSize>
#include <QLineF>
#include <QSizeF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <limits>
#include <vector>

class QPainter;

namespace ReportRenderer {

// Paper of a Windows paper code in twips, portrait; empty for an unknown code.
QSize PaperTwips(int paperCode);

// Width in twips of a text item's text printed in its font, on one line.
double TextWidth(const PageItem &item);

// The narrowest a text is condensed to (its width scale) and the smallest size (points) it is
// stepped down to: below them a clerk can no longer read it.
constexpr double kCondenseFloor = 0.6;
constexpr double kSizeFloor = 5.0;

// The space a text item's text takes as it paints, in twips: the width of its widest line (after
// condensing) and the height of its lines. A wrapped item breaks its lines at its text box.
QSizeF TextExtent(const PageItem &item);
// Whether a (horizontal) text item's text prints on more than one line, as it is fitted.
bool PrintsOnSeveralLines(const PageItem &item);
// Whether the text lies within its box: a one-line text not wider than the box; a wrapped text,
// or one of several lines, not taller either; a vertical text not longer than the box's height.
bool TextFits(const PageItem &item);
// Keeps a text that does not fit its box whole: condensed on its line down to kCondenseFloor;
// failing that, wrapped onto further lines (condensed as little as it needs) when the box holds
// two lines, else at the next smaller size (half-point steps down to kSizeFloor), and so on;
// the lines it breaks in a ruled box keep kClearance from its rules at any size where they fit
// so, else come up to the rules at the smallest size. A vertical text steps its size down. What
// does not fit even then takes the last (smallest) form tried and is marked
// (PageItem::overflow). A text that fits is left as it is.
void FitText(PageItem &item);
// Where a text item's text paints on the page, in twips: its lines as aligned in the text box,
// condensed, and cut at the box as painting cuts them. Empty for an item without text.
QRectF TextBounds(const PageItem &item);
// Where a horizontal text item's glyphs reach, in twips, as nothing cut them: across as
// TextBounds, up and down from the top of its first line's glyphs to the bottom of its last's.
QRectF GlyphInk(const PageItem &item);
// Slivers below which two painted things count as apart (rounding), the clear space the fitting
// keeps between a text and a rule, and the gap it keeps between two texts on one line, in twips.
constexpr double kSliver = 15;    // about a quarter of a millimetre
constexpr double kClearance = 20; // about a third of a millimetre
constexpr double kTextGap = 40;   // about 0.7 mm: half a figure of an 8.5-point amount
// Whether two painted texts (TextBounds) print over each other: they share more than a sliver
// across and more than a quarter of the lower one's height.
bool TextsOverprint(const QRectF &a, const QRectF &b);
// Whether two painted texts stand on one line closer than gap across (or over each other).
bool TextsTooClose(const QRectF &a, const QRectF &b, double gap);
// Whether one of two text items was placed to print over the other: one is a fixed text (a
// label) and the box of the other lies within its box, within the run of its text (a mark over
// the box sign of a caption, a value in a caption's blank). Such a pair keeps its designed sizes
// and places; values whose boxes merely overlap do not.
bool DesignedOver(const PageItem &a, const PageItem &b);
// The rules an item draws that run one way, in twips: upright (Qt::Vertical) a vertical line,
// the left and right edges of a box or ellipse, the left and right borders of a text box; level
// (Qt::Horizontal) a horizontal line, the top and bottom edges of a box, the top and bottom
// borders of a text box. Empty for anything else.
std::vector<QLineF> Rules(const PageItem &item, Qt::Orientation orientation);
// Whether an upright rule runs through a painted text (TextBounds): it lies inside the text, more
// than a sliver from either end, over more than a quarter of the text's height.
bool RuleCrossesText(const QLineF &rule, const QRectF &text);
// Items of one printed section (whose row ends at rowBottom on the page): a text whose painted
// text would run over the text of another item of the section, or come closer to it than
// kTextGap on its line, ends that far before that text begins (a right-aligned one begins that far
// after it ends), so that the fitting keeps it in its own room instead of printing over its
// neighbour; where that gap takes it to a smaller size than it has alone, it comes closer, as long
// as their glyphs stay kSliver apart, where it keeps that size. Likewise a text that a rule or the edge
// of a box of the section would run through or touch ends before it (the revenue stamp's box beside
// a long 品名) or begins after it, and a text that a level rule (also one of a section above on the
// page) runs through or touches (an underline) stays on its side of it, kClearance clear, where a
// line still fits there (a one-line text at the largest size whose glyphs still do); a level rule
// that ends under its first or last characters (an underline that stops under the text beside it)
// touching its glyphs: the text begins after the end (or ends before it), kClearance clear. A text
// whose glyphs would touch those of a text set above or below it moves away from it in its box,
// kClearance clear, where its box still holds its line. The lines of a text the fitting wraps in a
// box ruled at its top or bottom keep kClearance from both, and stay above rowBottom where its box
// reaches below it. A pair placed to print over each other (DesignedOver) keeps its places. A box
// that overlaps but whose text stays clear changes nothing. Then every text item is fitted
// (FitText). Last, a text whose glyphs run past its box (a 10-point line in a 2.5 mm box, a
// comma's tail below the room a rule leaves) keeps its ink whole: its glyphs take the room beyond
// the box where nothing prints within kClearance of them (no text, rule or picture, and nothing
// below rowBottom, where the next rows print), else a one-line text takes the largest size whose
// glyphs fit or stand free so (PageItem::inkAbove, inkBelow).
void FitSectionTexts(std::vector<PageItem> &items, size_t first, int rowBottom = std::numeric_limits<int>::max());
// What prints badly on a page, one line each naming the items: two texts over each other (a
// one-line text counts by its runs between blanks, so that a spread title leaves its blanks for
// the captions printed in them) or side by side on one line with less than a sliver between
// their inks, or one above the other with their glyphs touching (less than a third of a sliver
// apart: a wrapped line touching the row below); a rule or the edge of a box that runs through a text or touches
// its glyphs, or a level rule whose end lies in a glyph's ink (a text centred in a box that draws
// its own frame is never crossed by it); a text whose glyphs its box cuts (painting cuts them
// where they run past the box and the room beyond it, or the text is marked as not fitting).
// Pairs placed to print over each other (DesignedOver) are left out.
QStringList Clashes(const Page &page);

// Paints one page. The painter's coordinates must be twips from the sheet's top left.
void PaintPage(QPainter &painter, const Page &page);

// Writes the pages to a PDF file with the fonts embedded. Raises AppError on failure.
void WritePdf(const PageModel &model, const QString &path);

// The machine's printer queues (the print system's, CUPS on Linux), the default one first.
QStringList PrinterNames();
// What a print says when the machine has no printer: that there is none, that the preview's
// PDF保存 still works, and how a printer is added.
QString NoPrinterMessage();
// What a print says when the printer its set-up names is not there, with the printers there are
// (available as PrinterNames gives them; none: the words of NoPrinterMessage).
QString MissingPrinterMessage(const QString &name, const QStringList &available);

// Prints a report's pages on its printer set-up. Raises AppError when there is no printer or
// the named printer does not exist; answers false when the dialog was cancelled.
bool Print(const PageModel &model, const ReportPrinterSettings &ps, bool showDialog);

} // namespace ReportRenderer
