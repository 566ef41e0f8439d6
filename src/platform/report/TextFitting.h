// Fitting the texts of a laid-out section into their boxes: a text keeps its own room beside the
// texts, rules and boxes around it, and a printed value stays whole (condensed to a readable
// floor, then wrapped or set smaller). The layout step fits through these before anything paints;
// every measure is TextMeasure's, in twips.
#pragma once

#include "platform/report/PageModel.h"

#include <limits>
#include <vector>

namespace TextFitting {

// The narrowest a text is condensed to (its width scale) and the smallest size (points) it is
// stepped down to: below them a clerk can no longer read it.
constexpr double kCondenseFloor = 0.6;
constexpr double kSizeFloor = 5.0;
// The clear space the fitting keeps between a text and a rule, and the gap it keeps between two
// texts on one line.
constexpr double kClearance = 20; // about a third of a millimetre
constexpr double kTextGap = 40;   // about 0.7 mm: half a figure of an 8.5-point amount

// Keeps a text that does not fit its box whole: condensed on its line down to kCondenseFloor;
// failing that, wrapped onto further lines (condensed as little as it needs) when the box holds
// two lines, else at the next smaller size (half-point steps down to kSizeFloor), and so on;
// the lines it breaks in a ruled box keep kClearance from its rules at any size where they fit
// so, else come up to the rules at the smallest size. A vertical text steps its size down. What
// does not fit even then takes the last (smallest) form tried and is marked (PageItem::overflow).
// A text that fits is left as it is.
void FitText(PageItem &item);
// The longest head of the item's text that fits its box as it is set, ended by PageItem::kCutMark
// (PageItem::cut, no longer overflow); the item is left as it is where not even the mark fits.
void CutToFit(PageItem &item);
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
// glyphs fit or stand free so (PageItem::inkAbove, inkBelow). A text that no form holds whole (a
// stored text longer than its column) is cut with a mark (CutToFit) before that, at the size it
// was laid out with and on the lines its box holds at that size, so that it never runs past its
// box over the next row and its rules, nor is set small past reading.
void FitSectionTexts(std::vector<PageItem> &items, size_t first, int rowBottom = std::numeric_limits<int>::max());

} // namespace TextFitting
