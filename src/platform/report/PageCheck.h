// The check of a laid-out page for what prints badly: texts over or touching each other, rules
// through texts, glyphs their box cuts. Tests and the layout work read it to find a layout's boxes
// that must change; nothing is changed by it.
#pragma once

#include "platform/report/PageModel.h"

#include <QStringList>

namespace PageCheck {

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

} // namespace PageCheck
