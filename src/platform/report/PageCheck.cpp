/*
 * Lists a page's faults in three passes: items that their box cuts, then pairs of ink runs, then
 * rules against ink runs. The measuring is left to TextMeasure; the runs are gathered once and
 * serve the last two passes. They point back to the page's items, so the page must stay unchanged
 * meanwhile.
 */
#include "platform/report/PageCheck.h"

#include "platform/report/TextMeasure.h"

#include <algorithm>

namespace PageCheck {

using namespace TextMeasure;

namespace {

QString Named(const PageItem &i)
{
    if (i.kind == PageItem::Text)
        return QStringLiteral("%1 (\"%2\")").arg(i.name, i.text);
    return i.name.isEmpty() ? QStringLiteral("(unnamed)") : i.name;
}

std::vector<InkRun> InkRuns(const Page &page)
{
    std::vector<InkRun> runs;
    // By reference: a run's item is later compared by address with the page's items, and a copy
    // would never match.
    for (const PageItem &i : page.items)
        for (const InkRun &run : InkRunsOf(i))
            runs.push_back(run);
    return runs;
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
            // Tested per pair of runs, so two texts of several runs can be listed more than once.
            if (TextsOverprint(runs[a].ink, runs[b].ink))
                r << QStringLiteral("%1 over %2").arg(Named(x), Named(y));
            else if (TextsTooClose(runs[a].ink, runs[b].ink, kSliver) ||
                     GlyphsStacked(runs[a].glyphs, runs[b].glyphs, kTouch))
                r << QStringLiteral("%1 touches %2").arg(Named(x), Named(y));
        }
    for (const PageItem &rule : page.items)
        for (const auto &[item, ink, glyphs] : runs) {
            // A text's own borders are not held against it.
            if (item == &rule)
                continue;
            for (const QLineF &line : Rules(rule, Qt::Vertical)) {
                const double x = (line.x1() + line.x2()) / 2.0;
                // Were kSliver 30 and the ink from 100 to 400, a rule at 91 would be listed, one
                // at 90 not.
                if (item->halign != HAlign::Center && RunsBeside(line, ink) && x > ink.left() - kSliver / 3.0 &&
                    x < ink.right() + kSliver / 3.0)
                    r << QStringLiteral("a rule of %1 through %2").arg(Named(rule), Named(*item));
            }
            for (const QLineF &line : Rules(rule, Qt::Horizontal)) {
                const double y = (line.y1() + line.y2()) / 2.0;
                if (y <= glyphs.top() - kHalfStroke || y >= glyphs.bottom() + kHalfStroke)
                    continue;
                // A line may be drawn right to left, so its ends are sorted first.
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

} // namespace PageCheck
