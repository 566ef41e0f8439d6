#include "platform/report/ReportRenderer.h"

#include "platform/os/FileSystem.h"
#include "platform/report/PrintDialog.h"
#include "platform/report/PrintJob.h"
#include "platform/report/TextMeasure.h"
#include "platform/runtime/AppError.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPageRanges>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ReportRenderer {
using namespace TextMeasure;

namespace {

const QString kSource = QStringLiteral("ReportRenderer");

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

// Which pages a print takes, in which order, and how often.
struct PagesToPrint {
    int Copies = 1;
    bool Collate = true;
    int From = 0, To = 0; // the first and the last page chosen, from 1; 0: every page
    QPageRanges Chosen;   // the pages chosen; empty: every page from From to To
    bool LastFirst = false;
    // The pages one sheet takes (two when printed on both sides): each collated copy fills its last
    // sheet with empty pages so that the next copy starts a sheet of its own, copies not collated
    // go sheet by sheet, and the pages go last first sheet by sheet.
    int Sheet = 1;
};

// The pages as a PDF document: those chosen; with copies, each as often (collated: the pages again
// and again), so that every printer gives as many copies, also one that leaves them to the
// program. An index past the document's pages stands for an empty page (one that fills a sheet).
QByteArray PdfOf(const PageModel &model, const PagesToPrint &which = {})
{
    std::vector<size_t> pages;
    const int last = which.To > 0 ? std::min(int(model.pages.size()), which.To) : int(model.pages.size());
    for (int n = std::max(1, which.From); n <= last; ++n)
        if (which.Chosen.isEmpty() || which.Chosen.contains(n))
            pages.push_back(size_t(n - 1));
    const size_t count = pages.size();
    const size_t times = size_t(std::max(1, which.Copies));
    const size_t sheet = size_t(std::max(1, which.Sheet));
    const size_t blank = model.pages.size(); // an empty page
    std::vector<size_t> one;                 // one copy (collated) or the whole run (not collated)
    if (which.Collate)
        one = pages;
    else // sheet by sheet, each as often as the copies: a page never goes on the back of itself
        for (size_t start = 0; start < count; start += sheet) {
            const size_t end = std::min(count, start + sheet);
            for (size_t c = 0; c < times; ++c) {
                one.insert(one.end(), pages.begin() + qsizetype(start), pages.begin() + qsizetype(end));
                if (times > 1 || which.LastFirst)
                    one.insert(one.end(), start + sheet - end, blank);
            }
        }
    if (count > 0 && (times > 1 || which.LastFirst))
        while (one.size() % sheet != 0)
            one.push_back(blank);
    if (which.LastFirst) {
        std::vector<size_t> turned;
        for (size_t end = one.size(); end > 0; end -= std::min(end, sheet))
            turned.insert(turned.end(), one.begin() + qsizetype(end - std::min(end, sheet)),
                          one.begin() + qsizetype(end));
        one.swap(turned);
    }
    std::vector<size_t> order;
    for (size_t c = 0; c < (which.Collate ? times : 1); ++c)
        order.insert(order.end(), one.begin(), one.end());

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter w(&pdf);
        w.setResolution(1440); // one unit = one twip
        w.setTitle(model.documentName);
        w.setCreator(QStringLiteral("Kelmora"));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        auto pageSize = [](const Page &pg) {
            return QPageSize(QSizeF(pg.width / 20.0, pg.height / 20.0), QPageSize::Point, QString(),
                             QPageSize::ExactMatch);
        };
        // An empty page has the size of a page of the copy it ends.
        const Page *sized = count > 0 ? &model.pages[pages.front()] : nullptr;
        if (!order.empty())
            w.setPageSize(pageSize(*sized));
        QPainter p;
        if (!p.begin(&w))
            AppError::RaiseApp(QStringLiteral("PDF の文書を作成できません。"), kSource);
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] != blank)
                sized = &model.pages[order[i]];
            if (i > 0) {
                w.setPageSize(pageSize(*sized));
                w.newPage();
            }
            if (order[i] != blank)
                PaintPage(p, *sized);
        }
        p.end();
    }
    return pdf.data();
}

void WritePdf(const PageModel &model, const QString &path)
{
    // The document is made in memory and replaces the file whole, as every file the program
    // writes does: a full disk or a failed write leaves an earlier file of the name as it was.
    const QByteArray pdf = PdfOf(model);
    QString refusal;
    if (!FileSystem::ReplaceFileWhole(path, pdf, FileSystem::ReplaceTarget::ChosenFile, &refusal))
        AppError::RaiseApp(refusal, kSource);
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

namespace {
// What the set-up and the print dialog asked: the pages, their order and the copies, which the
// document carries, and what the print system is asked beside them.
struct Asked {
    PagesToPrint Pages;
    PrintJob::Options Job;
};

Asked AskedOf(QPrinter &printer)
{
    static const QHash<QPrinter::PaperSource, QString> trays{
        {QPrinter::Upper, QStringLiteral("top")},
        {QPrinter::Lower, QStringLiteral("bottom")},
        {QPrinter::Middle, QStringLiteral("middle")},
        {QPrinter::Manual, QStringLiteral("manual")},
        {QPrinter::Envelope, QStringLiteral("envelope")},
        {QPrinter::EnvelopeManual, QStringLiteral("manual")},
        {QPrinter::LargeCapacity, QStringLiteral("large-capacity")},
        {QPrinter::FormSource, QStringLiteral("main")}};
    Asked asked;
    PagesToPrint &which = asked.Pages;
    which.Copies = printer.copyCount();
    which.Collate = printer.collateCopies();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        which.From = printer.fromPage();
        which.To = std::max(printer.fromPage(), printer.toPage());
        which.Chosen = printer.pageRanges(); // "1,3,5-7": the pages between stay out
    }
    which.LastFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    PrintJob::Options &o = asked.Job;
    o.Media = printer.pageLayout().pageSize().key();
    o.MediaSource = trays.value(printer.paperSource());
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide: o.Sides = QStringLiteral("two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: o.Sides = QStringLiteral("two-sided-short-edge"); break;
    case QPrinter::DuplexNone: o.Sides = QStringLiteral("one-sided"); break;
    default: break;
    }
    // The colour mode goes where the dialog chose other than the printer's own default.
    if (printer.colorMode() != QPrinter::ColorMode(QPrinterInfo(printer).defaultColorMode()))
        o.ColorMode =
            printer.colorMode() == QPrinter::GrayScale ? QStringLiteral("monochrome") : QStringLiteral("color");
    which.Sheet = o.Sides.startsWith(QLatin1String("two-sided")) ? 2 : 1;
    return asked;
}
} // namespace

namespace {

// The printer a print goes to, set up for the pages: the one the set-up names, else the default
// printer, else the first there is. Raises AppError when there is none.
std::shared_ptr<QPrinter> SetUpPrinter(const ReportPrinterSettings &ps, const QString &documentName,
                                       const QSize &firstPage)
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
    auto printer = std::make_shared<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setFullPage(true);
    printer->setCopyCount(std::max(1, ps.Copies));
    if (ps.PaperBin > 0) {
        static const QHash<int, QPrinter::PaperSource> bins{
            {1, QPrinter::Upper},        {2, QPrinter::Lower},          {3, QPrinter::Middle},
            {4, QPrinter::Manual},       {5, QPrinter::Envelope},       {6, QPrinter::EnvelopeManual},
            {7, QPrinter::Auto},         {8, QPrinter::Tractor},        {9, QPrinter::SmallFormat},
            {10, QPrinter::LargeFormat}, {11, QPrinter::LargeCapacity}, {14, QPrinter::Cassette},
            {15, QPrinter::FormSource}};
        if (bins.contains(ps.PaperBin))
            printer->setPaperSource(bins.value(ps.PaperBin));
    }
    if (!firstPage.isEmpty()) {
        const bool landscape = firstPage.width() > firstPage.height();
        const QSizeF portrait = QSizeF(landscape ? firstPage.transposed() : firstPage);
        printer->setPageSize(QPageSize(portrait / 20.0, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
        printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    }
    return printer;
}

// Runs Qt's work with a printer (its look-ups ask the print system on a connection without a bound
// of its own) within the print system's answer time, naming the printer when it keeps silent.
// The work runs on a thread of its own and owns all it touches: left behind, it ends by itself.
template <class Result, class Work>
Result WithinAnswerTime(const QString &printer, Work work)
{
    const auto result = std::make_shared<Result>();
    PrintJob::WithinAnswerTime(printer, [result, work = std::move(work)] { *result = work(); });
    return *result;
}

} // namespace

bool Print(const PageModel &model, const ReportPrinterSettings &ps, bool showDialog)
{
    // The look-up below waits as long as a print system that took the connection keeps silent.
    PrintJob::CheckAnswers(ps.DeviceName);
    const QSize firstPage =
        model.pages.empty() ? QSize() : QSize(model.pages.front().width, model.pages.front().height);
    std::shared_ptr<QPrinter> printer =
        WithinAnswerTime<std::shared_ptr<QPrinter>>(ps.DeviceName, [ps, documentName = model.documentName, firstPage] {
            return SetUpPrinter(ps, documentName, firstPage);
        });
    // The dialog asks the print system within the bound too, and offers no file output.
    if (showDialog && !PrintDialog::Choose(printer, int(model.pages.size())))
        return false;
    const QString name = printer->printerName();
    // The colour the printer prints by default is looked up again for the printer chosen.
    const Asked asked = WithinAnswerTime<Asked>(name, [printer] { return AskedOf(*printer); });
    const PagesToPrint &which = asked.Pages;
    // Pages the document does not have print nothing: never a blank sheet said as printed.
    if (which.From > int(model.pages.size()))
        AppError::RaiseApp(QStringLiteral("プリンタ '%1' に印刷できません。ページ %2～%3 はこの文書にありません (全 %4 "
                                          "ページ)。\n何も印刷していません。")
                               .arg(name)
                               .arg(which.From)
                               .arg(which.To)
                               .arg(model.pages.size()),
                           kSource);
    // The pages go to the print system as the PDF save writes them, and its answer is read: a job
    // it did not take whole is said, naming the printer and why. A printer gone since the look-up
    // is said as the look-up says it, when the print system tells within its time.
    PrintJob::Send(name, model.documentName, PdfOf(model, which), asked.Job, [name] {
        try {
            return WithinAnswerTime<QString>(name, [name] {
                return QPrinterInfo::printerInfo(name).isNull() ? MissingPrinterMessage(name, PrinterNames())
                                                                : QString();
            });
        } catch (const AppError &) {
            return QString(); // silent: the refusal is said as the print system gave it
        }
    });
    return true;
}

} // namespace ReportRenderer
