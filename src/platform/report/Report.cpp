/*
 * Turns a report layout and its rows into a PageModel and hands that to the preview, the printer
 * or a PDF file. Run raises the start events, then lets one ReportRun fetch row after row, compare
 * group keys and place sections on pages; Show, PrintReport and SavePdf call Run first and go on
 * with the pages it left. The run works on m_live, the sections and fields that event code may
 * change, and keeps a copy of the row before so that footers can still show it. Hooks and the
 * record of print runs are held once for the whole process.
 */
#include "platform/report/Report.h"

#include "platform/report/PrintJob.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/TextFitting.h"
#include "platform/report/TextMeasure.h"
#include "platform/runtime/Runtime.h"

#include <QDebug>
#include <cmath>
#include <utility>

namespace Report_detail {

// The hooks live in static variables inside functions, so they are built at first use and a setter
// called while other statics are still being set up finds them ready.
std::function<void(Report &)> &PreviewHook()
{
    static std::function<void(Report &)> h;
    return h;
}
std::function<void(Report &)> &PreviewRunner()
{
    static std::function<void(Report &)> r;
    return r;
}
std::function<void(Report &, const PageModel &)> &PrintHook()
{
    static std::function<void(Report &, const PageModel &)> h;
    return h;
}
std::function<void(const AppError &)> &ErrorHandler()
{
    static std::function<void(const AppError &)> h;
    return h;
}

const QString kSource = QStringLiteral("Report");

// The print runs open (nested ones count as one) and the printing errors reported in them. Once the
// print system left a document of the run unanswered, the run sends no more: what it said waits for
// the run's end, said once with the documents sent and those not.
struct PrintRunState {
    // Goes up with each PrintRun object built and down as it ends; back at 0, the whole record is
    // taken out and cleared. Nothing here locks, so runs must be opened, used and ended on one
    // thread.
    int open = 0;
    // Error texts already told in this run, compared whole: ten documents refused with the same
    // words give one message, while a different cause is still told.
    QStringList reported;
    QString unanswered; // the print system's silence as said, "" while it answers
    QStringList sent, unsent;
};
PrintRunState &PrintRuns()
{
    static PrintRunState state;
    return state;
}

[[noreturn]] void NotFound(const QString &what)
{
    // Raise leaves by an exception; with [[noreturn]] the callers can use the index they looked up
    // straight after the test, without a return of their own.
    AppError::Raise(ERR_ITEM_NOT_FOUND, QStringLiteral("%1 が見つかりません。").arg(what), kSource);
}

// A text item of a label or field in its box (from the section's top left), before fitting.
PageItem TextItem(const ReportControl &c, const QString &text, const QString &defFace, double defSize)
{
    PageItem it;
    it.kind = PageItem::Text;
    it.name = c.Name;
    it.rect = QRect(c.Left, c.Top, c.Width, c.Height);
    it.text = text;
    // An empty font name or a size of 0 or less means the control has none of its own and takes
    // the layout's.
    it.face = c.FontName.isEmpty() ? defFace : c.FontName;
    it.family = ReportFonts::Family(it.face);
    it.vertical = ReportFonts::IsVertical(it.face);
    it.size = c.FontSize > 0 ? c.FontSize : defSize;
    it.bold = c.FontBold;
    it.italic = c.FontItalic;
    it.underline = c.FontUnderline;
    it.wrap = c.WordWrap;
    it.alignmentCode = c.AlignmentCode;
    it.padding = c.Padding;
    return it;
}

} // namespace Report_detail

// ---------------------------------------------------------------------------------------------
// One run of a report: pages, the current position, group keys and summaries.
class ReportRun {
public:
    explicit ReportRun(Report &r) : R(r) {}
    void Execute();

private:
    // Which row state a section prints with.
    void UsePrevious(bool on)
    {
        // Swapping the whole state makes event code, Fields and FieldText see the earlier row
        // without knowing of it. Asking for the state already in place does nothing. What an event
        // changes while the earlier row is in place stays with that copy and is lost when Execute
        // next overwrites m_previous.
        if (on != m_onPrevious) {
            std::swap(R.m_live, m_previous);
            m_onPrevious = on;
        }
    }

    ReportSection *Section(SectionKind kind, int level = 0)
    {
        // Searches the live sections, so a height or visibility set by an event counts at once.
        // Level 0 takes the first section of the kind, whatever its group level.
        for (ReportSection &s : R.m_live.sections)
            if (s.Kind == kind && (level == 0 || s.GroupLevel == level))
                return &s;
        return nullptr;
    }
    int SectionIdx(SectionKind kind, int level = 0) const
    {
        // Searches the layout, yet the index is used on the live sections too: those began as a
        // copy of the layout's, so both lists must keep the same sections in the same order.
        const auto &secs = R.m_layout.Sections;
        for (size_t i = 0; i < secs.size(); ++i)
            if (secs[i].Kind == kind && (level == 0 || secs[i].GroupLevel == level))
                return static_cast<int>(i);
        return -1;
    }

    bool Fetch();
    QString GroupKey(int level);
    void OpenPage();
    void ClosePage();
    // repeated: a group header printed again at the top of a page its group runs on to; like the
    // page header it never starts a page itself.
    void Place(int sectionIndex, bool isDetail = false, bool repeated = false);
    // Lays the section out at top on the page; answers the height it takes there.
    int Paint(const ReportSection &s, int top);
    QString FieldText(const ReportSection &s, const ReportControl &c);
    int PageFooterHeight();
    // Positions are twips from the paper's top edge. This is the first one below the printable
    // area, so a section may end exactly on it.
    int PrintableBottom() { return m_paper.height() - static_cast<int>(std::lround(R.PageSettings.BottomMargin)); }
    int Top() { return static_cast<int>(std::lround(R.PageSettings.TopMargin)); }

    Report &R;
    // The state as it stood after the last row was placed; it holds a row once m_havePrevious is
    // true.
    Report::State m_previous;
    bool m_onPrevious = false;
    bool m_havePrevious = false;
    QSize m_paper;
    // Points into R.m_pages.pages and is null between pages. Adding a page may move the others in
    // memory, so OpenPage sets it anew after each addition.
    Page *m_page = nullptr;
    // Where the next section starts; Place moves it down by the height the section really took.
    int m_y = 0;
    bool m_bodyOnPage = false; // something besides the page and report header is on the page
    bool m_rowOnPage = false;  // the current row placed a section on the page
    // Set by a section that wants a new page after it. The break waits until another body section
    // comes, so such a section at the very end leaves no empty page behind.
    bool m_newPagePending = false;
    bool m_inPageBand = false;
    std::vector<QString> m_keys; // current key per group level (index 1..n)
    // Per group level (index 1..n): its header has printed and its footer not yet begun.
    std::vector<bool> m_groupOpen;
    // Summaries by control name.
    QHash<QString, double> m_pageSum, m_subSum, m_grandSum;
    QHash<QString, int> m_subLevel;                       // the group level whose footer ends a subtotal
    std::vector<std::pair<QString, QString>> m_summaries; // control name, summed field
};

// Loads the next row into the live fields and answers false when there is none. With a bound
// source FetchData can change the row's fields, or set eof to end the data early, in which case
// this row is not printed. Without a source the event supplies the row itself.
bool ReportRun::Fetch()
{
    if (R.m_bound) {
        Recordset &rs = R.m_source;
        if (!rs.IsOpen() || rs.Eof())
            return false;
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const QString name = rs.FieldAt(c).Name;
            // Columns the report has not declared become fields when they first appear; those it
            // added beforehand under the same name are filled instead of added twice, which
            // AddField would refuse.
            int fi = R.FieldIndex(name);
            if (fi < 0) {
                R.AddField(name);
                fi = R.FieldIndex(name);
            }
            const Field f = rs.Fields(c);
            if (f.IsNull())
                R.m_live.fields[fi].SetNull();
            else
                R.m_live.fields[fi].SetValue(f.Value());
        }
        // The event runs before MoveNext, so m_source still stands on the record whose values were
        // just copied.
        bool eof = false;
        R.FetchData(eof);
        rs.MoveNext();
        return !eof;
    }
    // Starts as true, the opposite of the bound case: a report that neither has a source nor
    // clears eof in FetchData ends without rows instead of looping for ever.
    bool eof = true;
    R.FetchData(eof);
    return !eof;
}

QString ReportRun::GroupKey(int level)
{
    const ReportSection *h = Section(SectionKind::GroupHeader, level);
    if (!h || h->DataField.isEmpty())
        return QString(); // no key: one group over the whole run
    const ReportField &f = R.Fields(h->DataField);
    // Null gets a key of its own, so rows with a null group field form a group apart from rows
    // whose value is empty text.
    return f.IsNull() ? QStringLiteral("\x01null") : f.Value();
}

int ReportRun::PageFooterHeight()
{
    const ReportSection *pf = Section(SectionKind::PageFooter);
    // Read from the live section at each call, because an event may hide the footer or change its
    // height; a hidden footer gives its room to the body.
    return pf && pf->Visible ? pf->Height : 0;
}

void ReportRun::OpenPage()
{
    Page p;
    p.number = static_cast<int>(R.m_pages.pages.size()) + 1;
    p.width = m_paper.width();
    p.height = m_paper.height();
    R.m_pages.pages.push_back(std::move(p));
    m_page = &R.m_pages.pages.back();
    m_y = Top();
    m_bodyOnPage = false;
    m_rowOnPage = false;
    // The sums are cleared here and not when the page before closed, because that page's footer
    // still had to print them.
    for (auto it = m_pageSum.begin(); it != m_pageSum.end(); ++it)
        it.value() = 0;
    m_inPageBand = true;
    // On page 1 the report header stands above the page header. Both go through Place as opening
    // sections, which cannot call OpenPage again.
    if (m_page->number == 1) {
        const int rh = SectionIdx(SectionKind::ReportHeader);
        if (rh >= 0)
            Place(rh);
    }
    const int ph = SectionIdx(SectionKind::PageHeader);
    if (ph >= 0)
        Place(ph);
    m_inPageBand = false;
    // The headers of the groups that run on from the page before, outermost first.
    for (size_t g = 1; g < m_groupOpen.size(); ++g) {
        if (!m_groupOpen[g])
            continue;
        const int gh = SectionIdx(SectionKind::GroupHeader, static_cast<int>(g));
        // The live row belongs to the open group here, so the repeated header shows the right
        // values. Place is told it is a repeat, so the page still counts as having no body and a
        // section that does not fit below it is an error, not another page.
        if (R.m_live.sections[static_cast<size_t>(gh)].Repeat == RepeatStyle::OnPage)
            Place(gh, false, true);
    }
}

// Prints the page footer and lets go of the page. If row 21 finds no room and has placed nothing
// yet, the footer shows row 20; if its group header already stands on the page and only the detail
// moves on, the footer shows row 21.
void ReportRun::ClosePage()
{
    if (!m_page)
        return;
    // The page footer shows the last row placed on the page.
    const bool usePrev = !m_onPrevious && !m_rowOnPage && m_havePrevious;
    if (usePrev)
        UsePrevious(true);
    const int pf = SectionIdx(SectionKind::PageFooter);
    if (pf >= 0) {
        ReportSection &s = R.m_live.sections[static_cast<size_t>(pf)];
        // SectionFormat comes before the footer's visibility and height are read, since it may
        // change both; the footer is then set against the bottom margin, whatever room the body
        // left free.
        R.SectionFormat(s);
        if (s.Visible) {
            R.SectionBeforePrint(s);
            if (s.Height > 0)
                Paint(s, PrintableBottom() - s.Height);
        }
    }
    if (usePrev)
        UsePrevious(false);
    m_page = nullptr;
    m_newPagePending = false;
}

// Puts one section on the current page or the next. The order matters: breaks asked for by the
// section, the format event, the test for room, the sums, the before-print event, then painting.
// Sums come after the test for room so that a row counts on the page it lands on, and before
// painting so that its own total fields include it.
void ReportRun::Place(int sectionIndex, bool isDetail, bool repeated)
{
    ReportSection &s = R.m_live.sections[static_cast<size_t>(sectionIndex)];
    const bool pageBand = s.Kind == SectionKind::PageHeader || s.Kind == SectionKind::ReportHeader;
    // Sections placed at the top of a page as it opens: they never break the page.
    const bool opening = pageBand || repeated;

    if (!opening) {
        const bool before = s.NewPage == NewPageMode::Before || s.NewPage == NewPageMode::BeforeAfter;
        // A section that wants a new page before it gets none while the page holds nothing but
        // headers; otherwise the first group of a report would leave an empty page in front of it.
        if (m_page && (m_newPagePending || (before && m_bodyOnPage)))
            ClosePage();
        if (!m_page)
            OpenPage();
    }

    // Fired once for each placing and before the room is measured, as the event may hide or resize
    // the section. A page break further down does not fire it again for this section.
    R.SectionFormat(s);
    // The event may have changed the section.
    ReportSection &sec = R.m_live.sections[static_cast<size_t>(sectionIndex)];
    const bool prints = sec.Visible && sec.Height > 0;
    if (prints) {
        const int room = PrintableBottom() - PageFooterHeight();
        // With the printable area ending at 15000 and a footer of 600 the room ends at 14400: at
        // m_y 14000 a height of 400 still fits and 500 goes to the next page. Without the test of
        // m_bodyOnPage a section higher than a page would be moved on although the new page offers
        // no more room.
        if (!opening && m_y + sec.Height > room && m_bodyOnPage) {
            ClosePage();
            OpenPage();
        }
        const int fresh = PrintableBottom() - PageFooterHeight() - m_y;
        // Measured again, since a page may have been opened above. Page and report headers are
        // held to the bottom margin alone, while other sections must also leave the footer's
        // height free. The error ends the run, and Fail then drops the pages made so far.
        if (m_y + sec.Height > PrintableBottom() - (pageBand ? 0 : PageFooterHeight())) {
            AppError::RaiseApp(QStringLiteral("セクション %1 の高さ %2 が印刷できる範囲 %3 を超えています。")
                                   .arg(sec.Name)
                                   .arg(sec.Height)
                                   .arg(std::max(fresh, 0)),
                               Report_detail::kSource);
        }
    }
    // What the row adds to the page sums.
    QHash<QString, double> rowSums;
    if (isDetail) {
        // Summaries count every row, printed or not, on the page it lands on.
        for (const auto &[name, field] : m_summaries) {
            // Null, text that is no number and a field that does not exist count as 0 and do not
            // stop the run.
            double v = 0;
            const int fi = R.FieldIndex(field);
            if (fi >= 0) {
                const ReportField &f = R.m_live.fields[static_cast<size_t>(fi)];
                if (!f.IsNull() && IsNumeric(f.Value()))
                    v = CDbl(f.Value());
            }
            m_pageSum[name] += v;
            m_subSum[name] += v;
            m_grandSum[name] += v;
            rowSums[name] += v;
        }
    }
    if (sec.Visible) {
        R.SectionBeforePrint(sec);
        if (prints) {
            const ReportSection &laid = R.m_live.sections[static_cast<size_t>(sectionIndex)];
            // Marks where this section's items begin, so that they can be taken off the page
            // again.
            const size_t first = m_page->items.size();
            int height = Paint(laid, m_y);
            // The growth is known only after painting. At m_y 13800 with room to 14400, a section
            // of height 300 passed the first test; grown to 900 it would end at 14700 and is
            // painted anew on the next page.
            if (height > laid.Height && !opening && m_bodyOnPage &&
                m_y + height > PrintableBottom() - PageFooterHeight()) {
                // Grown past the page's room: the section goes to the next page, and its row's
                // sums with it.
                m_page->items.resize(first);
                // Taken out before ClosePage prints the footer. With 500 on the page and a row of
                // 40 the sum stood at 540: the footer prints 500, OpenPage sets 0, and the row is
                // added back to give 40.
                for (auto it = rowSums.cbegin(); it != rowSums.cend(); ++it)
                    m_pageSum[it.key()] -= it.value();
                ClosePage();
                OpenPage();
                for (auto it = rowSums.cbegin(); it != rowSums.cend(); ++it)
                    m_pageSum[it.key()] += it.value();
                // Painted again and not just shifted, because page number and page sums differ on
                // the new page. The before-print event is not raised a second time.
                height = Paint(R.m_live.sections[static_cast<size_t>(sectionIndex)], m_y);
            }
            m_y += height;
        }
    }
    if (!opening) {
        // Set at the end, because a page opened on the way has reset both flags. A section that
        // prints nothing leaves the page free of body but still marks the row as placed.
        m_bodyOnPage = m_bodyOnPage || prints;
        m_rowOnPage = true;
        if (s.NewPage == NewPageMode::After || s.NewPage == NewPageMode::BeforeAfter)
            m_newPagePending = true;
    }
}

// Summaries are running totals, so a field shows what was counted up to the moment it is painted:
// a grand total in a group header covers just the rows before it. A field without a data field
// shows its fixed text, and one that names an unknown field ends the run with an error.
QString ReportRun::FieldText(const ReportSection &s, const ReportControl &c)
{
    switch (c.Summary) {
    case SummaryKind::PageNumber:
        return ReportFormat::Apply(QString::number(m_page ? m_page->number : 0), false, c.OutputFormat);
    case SummaryKind::PageTotal: return ReportFormat::Apply(CStr(m_pageSum.value(c.Name)), false, c.OutputFormat);
    case SummaryKind::SubTotal: return ReportFormat::Apply(CStr(m_subSum.value(c.Name)), false, c.OutputFormat);
    case SummaryKind::GrandTotal: return ReportFormat::Apply(CStr(m_grandSum.value(c.Name)), false, c.OutputFormat);
    case SummaryKind::None: break;
    }
    if (c.DataField.isEmpty())
        return c.Text;
    const int fi = R.FieldIndex(c.DataField);
    if (fi < 0)
        AppError::Raise(
            ERR_ITEM_NOT_FOUND,
            QStringLiteral("%1 の %2 が表示するフィールド %3 がありません。").arg(s.Name, c.Name, c.DataField),
            Report_detail::kSource);
    const ReportField &f = R.m_live.fields[static_cast<size_t>(fi)];
    return ReportFormat::Apply(f.Value(), f.IsNull(), c.OutputFormat);
}

// Adds the visible controls to the page in the section's order, shifted by the left margin and
// top, and then fits the texts. The fitting looks at the items from first on, so sections painted
// earlier keep their texts as they are.
int ReportRun::Paint(const ReportSection &s, int top)
{
    const int ox = static_cast<int>(std::lround(R.PageSettings.LeftMargin));
    const QString &defFace = R.m_layout.FontName;
    const double defSize = R.m_layout.FontSize;
    const size_t first = m_page->items.size();
    for (const ReportControl &c : s.Controls) {
        if (!c.Visible)
            continue;
        PageItem it;
        it.name = c.Name;
        it.section = s.Name;
        switch (c.Kind) {
        case ControlKind::Label:
        case ControlKind::Field: {
            it = Report_detail::TextItem(c, c.Kind == ControlKind::Label ? c.Caption : FieldText(s, c), defFace,
                                         defSize);
            it.label = c.Kind == ControlKind::Label;
            // TextItem's result replaced the item begun above, its section name included, so the
            // name is set again.
            it.section = s.Name;
            it.rect.translate(ox, top);
            it.halign = c.Alignment;
            it.valign = c.VerticalAlignment;
            it.color = c.ForeColor;
            it.backColor = c.BackColor;
            it.border = c.Border;
            it.borderColor = c.BorderColor;
            break;
        }
        case ControlKind::Line:
            it.kind = PageItem::Line;
            it.line = QLine(ox + c.X1, top + c.Y1, ox + c.X2, top + c.Y2);
            it.lineStyle = c.LineStyle;
            it.lineWeight = c.LineWeight;
            it.lineColor = c.LineColor;
            break;
        case ControlKind::Shape:
            it.kind = c.Shape == ShapeKind::Ellipse ? PageItem::Ellipse : PageItem::Box;
            it.rect = QRect(ox + c.Left, top + c.Top, c.Width, c.Height);
            it.lineStyle = c.LineStyle;
            it.lineWeight = c.LineWeight;
            it.lineColor = c.LineColor;
            it.backColor = c.BackColor;
            break;
        case ControlKind::Image:
            // An image control without a picture leaves no item at all; the continue goes on with
            // the next control of the loop.
            if (c.Picture.isNull())
                continue;
            it.kind = PageItem::Image;
            it.rect = QRect(ox + c.Left, top + c.Top, c.Width, c.Height);
            it.image = c.Picture;
            break;
        }
        m_page->items.push_back(std::move(it));
    }
    if (!s.CanGrow) {
        TextFitting::FitSectionTexts(m_page->items, first, top + s.Height);
        return s.Height;
    }
    // A growing section: texts keep to their boxes, and the section reaches as far down as the
    // boxes of those that print on several lines.
    int reach = s.Height;
    // The fitting below needs the lower limit before it is known which texts take several lines,
    // so all visible text boxes count here, even those that will not make the section higher.
    for (const ReportControl &c : s.Controls)
        if (c.Visible && (c.Kind == ControlKind::Label || c.Kind == ControlKind::Field))
            reach = std::max(reach, c.Top + c.Height);
    TextFitting::FitSectionTexts(m_page->items, first, top + reach);
    int height = s.Height;
    for (size_t i = first; i < m_page->items.size(); ++i) {
        const PageItem &it = m_page->items[i];
        // With a section height of 300 and a box from 0 to 900, a one-line text leaves the height
        // at 300 and a text on several lines makes it 900. QRect's bottom() is the last row inside
        // the box, here top + 899, hence the + 1.
        if (it.kind == PageItem::Text && TextMeasure::PrintsOnSeveralLines(it))
            height = std::max(height, it.rect.bottom() + 1 - top);
    }
    return height;
}

// That a group has ended shows only once the next row is fetched. So the state is copied before
// each fetch, the footers print from the copy, and headers and detail then print from the new row.
void ReportRun::Execute()
{
    m_paper = R.PaperSizeTwips();
    const int levels = R.m_layout.GroupLevels();
    m_keys.assign(static_cast<size_t>(levels) + 1, QString());
    m_groupOpen.assign(static_cast<size_t>(levels) + 1, false);

    // Summary fields and the group that ends their subtotals.
    for (const ReportSection &s : R.m_layout.Sections)
        for (const ReportControl &c : s.Controls)
            if (c.Kind == ControlKind::Field && c.Summary != SummaryKind::None &&
                c.Summary != SummaryKind::PageNumber) {
                m_summaries.emplace_back(c.Name, c.DataField);
                // A subtotal in a group's section ends with that group; one outside the groups,
                // such as in the report footer, ends with the innermost. Without groups it runs
                // through the whole report.
                m_subLevel[c.Name] = s.GroupLevel > 0 ? s.GroupLevel : levels;
            }

    const int detail = SectionIdx(SectionKind::Detail);
    bool first = true;
    while (true) {
        if (!first) {
            // Must come before Fetch, which overwrites the live fields. Changes that events made
            // to the sections stay in the live state and carry over to the next row.
            m_previous = R.m_live;
            m_havePrevious = true;
        }
        if (!Fetch())
            break;

        int breakLevel = 0;
        std::vector<QString> keys(m_keys.size());
        for (int g = 1; g <= levels; ++g) {
            keys[static_cast<size_t>(g)] = GroupKey(g);
            // The outermost level whose key changed wins, and the levels inside it break too: from
            // keys A, 1 to B, 1 the break level is 1, so both groups end although the inner key is
            // the same. The first row opens all levels.
            if (breakLevel == 0 && (first || keys[static_cast<size_t>(g)] != m_keys[static_cast<size_t>(g)]))
                breakLevel = g;
        }
        m_rowOnPage = false;
        if (!first && breakLevel > 0) {
            // Footers of the groups that end, with their last row.
            UsePrevious(true);
            for (int g = levels; g >= breakLevel; --g) {
                // Cleared before the footer is placed: if the footer moves to a new page, OpenPage
                // must not repeat the header of a group that is ending.
                m_groupOpen[static_cast<size_t>(g)] = false;
                Place(SectionIdx(SectionKind::GroupFooter, g));
                for (auto it = m_subLevel.begin(); it != m_subLevel.end(); ++it)
                    if (it.value() >= g)
                        m_subSum[it.key()] = 0;
            }
            UsePrevious(false);
            // The footers just placed belong to the row before. Without this reset, a page closed
            // by the new row's first header would show the new row in its footer.
            m_rowOnPage = false;
        }
        if (first && !m_page)
            OpenPage();
        if (breakLevel > 0)
            for (int g = breakLevel; g <= levels; ++g) {
                Place(SectionIdx(SectionKind::GroupHeader, g));
                // Set after the header is placed: if the header itself opens a page, OpenPage
                // would otherwise print it there as a repeat and Place would print it once more.
                m_groupOpen[static_cast<size_t>(g)] = true;
            }
        m_keys = keys;
        Place(detail, true);
        first = false;
    }

    // No rows leave no pages, which PrintReport takes as done with nothing to print. With
    // PageWithoutRows a page of headers and footers is still made.
    if (first && !R.PageWithoutRows)
        return;
    // The last footers, the report footer and the last page footer show the last row (the
    // fetch that ended the data may have changed fields on its way out).
    if (!first) {
        // Not switched back afterwards: ClosePage sees that the earlier row is in place and leaves
        // it there, and ReportEnd finds the last printed row in the fields.
        UsePrevious(true);
        m_rowOnPage = true;
        for (int g = levels; g >= 1; --g) {
            m_groupOpen[static_cast<size_t>(g)] = false;
            Place(SectionIdx(SectionKind::GroupFooter, g));
        }
    }
    // Without rows no section has opened a page yet.
    if (!m_page)
        OpenPage();
    const int rf = SectionIdx(SectionKind::ReportFooter);
    if (rf >= 0)
        Place(rf);
    ClosePage();
}

// ---------------------------------------------------------------------------------------------

Report::Report(const QString &layoutPath) : Report(ReportLayout::Load(layoutPath)) {}

Report::Report(const ReportLayout &layout) : m_layout(layout)
{
    // Events and callers change this copy, and the run takes paper and margins from Printer and
    // PageSettings, so changes made before the run take effect. Default font, group levels and
    // look-ups by name still come from m_layout.
    m_live.sections = m_layout.Sections;
    DocumentName = m_layout.DocumentName;
    Caption = m_layout.Caption;
    PrintWidth = m_layout.PrintWidth;
    Printer.PaperSize = m_layout.PaperSize;
    Printer.Orientation = m_layout.Orientation;
    Printer.PaperWidth = m_layout.PaperWidth;
    Printer.PaperHeight = m_layout.PaperHeight;
    PageSettings.TopMargin = m_layout.TopMargin;
    PageSettings.BottomMargin = m_layout.BottomMargin;
    PageSettings.LeftMargin = m_layout.LeftMargin;
    PageSettings.RightMargin = m_layout.RightMargin;
    InitTools();
}

Report::~Report() = default;

void Report::InitTools()
{
    // The captions stand in the order of the tool constants, since the index alone ties caption,
    // Id and built-in action together.
    static const char *captions[ToolCount] = {"ページ全体", "ページ幅", "印刷",     "PDF保存",    "縮小",  "拡大",
                                              "先頭ページ", "前ページ", "次ページ", "最終ページ", "閉じる"};
    m_tools.clear();
    for (int i = 0; i < ToolCount; ++i) {
        ReportTool t;
        t.Index = i;
        t.Id = i + 1;
        t.BuiltinId = i + 1;
        t.Caption = QString::fromUtf8(captions[i]);
        // Printing waits for the end of the run.
        t.Enabled = i != ToolPrint;
        m_tools.push_back(t);
    }
}

void Report::SetDataSource(const Recordset &rs)
{
    // A bound report takes its rows from the source even if that is closed, which then gives none.
    // The source is rewound here because Fetch starts wherever it stands.
    m_source = rs;
    m_bound = true;
    if (m_source.IsOpen() && m_source.RecordCount() > 0)
        m_source.MoveFirst();
}

int Report::FieldIndex(const QString &name) const { return m_fieldIndex.value(name, -1); }

void Report::AddField(const QString &name)
{
    if (name.isEmpty())
        AppError::RaiseApp(QStringLiteral("フィールド名が空です。"), Report_detail::kSource);
    if (m_fieldIndex.contains(name))
        AppError::RaiseApp(QStringLiteral("フィールド %1 は既にあります。").arg(name), Report_detail::kSource);
    // The index is the position the field is about to take, so the entry must be made before the
    // field is appended.
    m_fieldIndex.insert(name, static_cast<int>(m_live.fields.size()));
    m_live.fields.emplace_back(name);
}

bool Report::HasField(const QString &name) const { return m_fieldIndex.contains(name); }

// The reference points into the live state, which changes places with the earlier row while
// footers print. Event code should ask for the field anew in each event and not keep the
// reference.
ReportField &Report::Fields(const QString &name)
{
    const int i = FieldIndex(name);
    if (i < 0)
        Report_detail::NotFound(QStringLiteral("フィールド %1").arg(name));
    return m_live.fields[static_cast<size_t>(i)];
}

QStringList Report::FieldNames() const
{
    QStringList r;
    for (const ReportField &f : m_live.fields)
        r << f.Name();
    return r;
}

ReportControl &Report::Controls(const QString &name)
{
    int s = 0, c = 0;
    // The layout gives the position and the live state the control itself, so changes made through
    // the reference show in the sections painted afterwards.
    if (!m_layout.FindControl(name, s, c))
        Report_detail::NotFound(QStringLiteral("コントロール %1").arg(name));
    return m_live.sections[static_cast<size_t>(s)].Controls[static_cast<size_t>(c)];
}

bool Report::FitsOneLine(const QString &controlName, const QString &text)
{
    const ReportControl &c = Controls(controlName);
    PageItem it = Report_detail::TextItem(c, text, m_layout.FontName, m_layout.FontSize);
    // Switched off on the item alone, so the control keeps its own setting. A horizontal text is
    // then measured as one line against the box's inner width.
    it.wrap = false;
    return it.vertical ? TextMeasure::TextFits(it) : TextMeasure::TextWidth(it) <= it.TextRect().width();
}

ReportSection &Report::Sections(const QString &name)
{
    const int i = m_layout.SectionIndex(name);
    if (i < 0)
        Report_detail::NotFound(QStringLiteral("セクション %1").arg(name));
    return m_live.sections[static_cast<size_t>(i)];
}

ReportTool &Report::Tools(int index)
{
    if (index < 0 || index >= static_cast<int>(m_tools.size()))
        Report_detail::NotFound(QStringLiteral("ツール %1").arg(index));
    return m_tools[static_cast<size_t>(index)];
}

QSize Report::PaperSizeTwips() const
{
    QSize s;
    // From 256 on the size is the caller's own width and height, and both must be above 0; smaller
    // codes are looked up, and an empty size means the code is unknown.
    if (Printer.PaperSize >= 256) {
        if (Printer.PaperWidth <= 0 || Printer.PaperHeight <= 0)
            AppError::RaiseApp(QStringLiteral("ユーザー定義の用紙の幅と高さがありません。"), Report_detail::kSource);
        s = QSize(static_cast<int>(std::lround(Printer.PaperWidth)),
                  static_cast<int>(std::lround(Printer.PaperHeight)));
    } else {
        s = ReportRenderer::PaperTwips(Printer.PaperSize);
        if (s.isEmpty())
            AppError::RaiseApp(QStringLiteral("用紙サイズ %1 は使えません。").arg(Printer.PaperSize),
                               Report_detail::kSource);
    }
    // Width and height are given for upright paper, also for a size of the caller's own: 5000 by
    // 8000 with orientation 2 becomes 8000 by 5000.
    if (Printer.Orientation == 2)
        s.transpose();
    return s;
}

void Report::Fail(const AppError &e)
{
    m_failed = true;
    m_errorText = e.Description();
    // A run that broke off leaves no half-made pages that could be shown or printed.
    m_pages.pages.clear();
    ReportError(e);
}

void Report::ReportError(const AppError &e)
{
    if (Report_detail::ErrorHandler())
        Report_detail::ErrorHandler()(e);
    else
        qWarning().noquote() << "report error:" << e.Description() << e.Source();
}

bool Report::Run()
{
    if (m_ran)
        return !m_failed;
    // Set before the work starts: a report runs once, later calls get the outcome of that run, and
    // a call from one of its own events returns at once instead of starting a second run.
    m_ran = true;
    m_pages = PageModel();
    m_pages.documentName = DocumentName;
    try {
        ReportStart();
        DataInitialize();
        ReportRun run(*this);
        run.Execute();
        // Taken again because the events of the run may have changed the name.
        m_pages.documentName = DocumentName;
        // Enabled before ReportEnd, so that code there can still switch the tool off.
        m_tools[ToolPrint].Enabled = true;
        ReportEnd();
        // The run still counts as done, so preview and PDF go on, but printing is refused here and
        // in PrintReport.
        if (m_endedByReportedError)
            m_tools[ToolPrint].Enabled = false;
    } catch (const AppError &e) {
        Fail(e);
    } catch (const std::exception &e) {
        Fail(AppError(ERR_APP, QString::fromLocal8Bit(e.what()), Report_detail::kSource));
    }
    return !m_failed;
}

void Report::Show()
{
    if (!Run())
        return;
    // What the clerk asks of the preview stands alone: a print of it that is refused is said (and
    // logged) every time, also when a run of documents around the preview said the same before.
    // The run's record of what it said comes back when the preview closes.
    struct OwnPrints {
        // The empty record has open at 0, so prints from the preview behave as outside a run. The
        // destructor restores the outer record even when a hook raises; for this to fit, the
        // runner must not return before the preview is closed.
        Report_detail::PrintRunState outer = std::exchange(Report_detail::PrintRuns(), {});
        ~OwnPrints() { Report_detail::PrintRuns() = std::move(outer); }
    } const own;
    if (Report_detail::PreviewHook()) {
        Report_detail::PreviewHook()(*this);
        return;
    }
    if (Report_detail::PreviewRunner())
        Report_detail::PreviewRunner()(*this);
}

// True means printed or nothing to print. Failures of printing are passed to ReportError or kept
// for the end of the print run; the caller just gets false.
bool Report::PrintReport(bool showDialog)
{
    if (!Run() || m_endedByReportedError)
        return false;
    if (m_pages.pages.empty())
        return true;
    Report_detail::PrintRunState &runs = Report_detail::PrintRuns();
    if (runs.open > 0 && !runs.unanswered.isEmpty()) {
        runs.unsent << DocumentName; // each would wait as long again
        return false;
    }
    try {
        if (Report_detail::PrintHook()) {
            // The hook stands in for the printer, and documents it takes are not entered in the
            // run's record.
            Report_detail::PrintHook()(*this, m_pages);
            return true;
        }
        const bool printed = ReportRenderer::Print(m_pages, Printer, showDialog);
        if (printed && runs.open > 0)
            runs.sent << DocumentName;
        return printed;
    } catch (const AppError &e) {
        // The kind of silence is recognised by the error's text, so that text must arrive here
        // unchanged.
        const PrintJob::Unanswered unanswered = PrintJob::UnansweredOf(e.Description());
        if (runs.open > 0 && unanswered != PrintJob::Unanswered::No) {
            runs.unanswered = e.Description();
            (unanswered == PrintJob::Unanswered::AfterTheJob ? runs.sent : runs.unsent) << DocumentName;
            return false;
        }
        if (runs.open > 0)
            runs.unsent << DocumentName; // refused: among those not sent, should the run end on a silence
        if (runs.open == 0 || !runs.reported.contains(e.Description())) {
            if (runs.open > 0)
                runs.reported << e.Description();
            ReportError(e);
        }
    }
    return false;
}

Report::PrintRun::PrintRun() { ++Report_detail::PrintRuns().open; }

Report::PrintRun::~PrintRun()
{
    Report_detail::PrintRunState &runs = Report_detail::PrintRuns();
    if (--runs.open > 0)
        return;
    // The record is emptied before the handler is called, so a print started from there begins
    // with a fresh one.
    const Report_detail::PrintRunState ended = std::exchange(runs, {});
    // Without a silence there is nothing left to say: refusals were told as they happened, and the
    // lists are dropped.
    if (ended.unanswered.isEmpty())
        return;
    // The silence, once, with what the run sent before it and what it did not send.
    QString text = ended.unanswered;
    if (!ended.sent.isEmpty())
        text += QStringLiteral("\n印刷システムに送った文書：") + ended.sent.join(QStringLiteral("、"));
    if (!ended.unsent.isEmpty())
        text += QStringLiteral("\n送っていない文書：") + ended.unsent.join(QStringLiteral("、"));
    // A destructor must not let an exception out, as that would end the program.
    try {
        ReportError(AppError(ERR_APP, text, Report_detail::kSource));
    } catch (...) {
        // a handler that fails as the run ends leaves nothing to undo
    }
}

bool Report::SavePdf(const QString &path)
{
    if (!Run())
        return false;
    try {
        ReportRenderer::WritePdf(m_pages, path);
        return true;
    } catch (const AppError &e) {
        ReportError(e);
    }
    return false;
}

void Report::Unload()
{
    if (m_view)
        m_view->CloseFromReport();
}

// Tools start with Id equal to BuiltinId, and giving one another Id hands its click to
// ToolbarClick. The third tool starts with 3 and 3 and runs built-in action 2, counted from 0;
// with Id 100 the report's own code runs instead. Without a view, printing is the one built-in
// action that works.
void Report::ClickTool(int index)
{
    ReportTool &t = Tools(index);
    if (!t.Enabled || !t.Visible)
        return;
    if (t.Id != t.BuiltinId) {
        try {
            ToolbarClick(t);
        } catch (const AppError &e) {
            ReportError(e);
        }
        return;
    }
    if (m_view) {
        m_view->RunBuiltin(t.BuiltinId - 1);
        return;
    }
    if (index == ToolPrint)
        PrintReport(true);
}

// The setters here replace the one function shared by all reports; an empty function takes it out
// again, and the next report goes without it.
void Report::SetPreviewHook(std::function<void(Report &)> hook) { Report_detail::PreviewHook() = std::move(hook); }

void Report::SetPreviewRunner(std::function<void(Report &)> runner)
{
    Report_detail::PreviewRunner() = std::move(runner);
}

void Report::SetPrintHook(std::function<void(Report &, const PageModel &)> hook)
{
    Report_detail::PrintHook() = std::move(hook);
}

void Report::SetErrorHandler(std::function<void(const AppError &)> handler)
{
    Report_detail::ErrorHandler() = std::move(handler);
}
