#include "support/app/RealPrint.h"

#include "core/clsProfile.h"
#include "platform/report/TextMeasure.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The printer section that the test queue stands in.
const QString kPrtId = QStringLiteral("1");

// The printer's paper sizes are whole points, some rounded apart from the exact size (JIS B5 is
// 515.9 x 728.5 points, cups-pdf's 518 x 727).
constexpr double kPaperSlack = 3.0;

QRect Sheet(const Page &page) { return QRect(0, 0, page.width, page.height); }

QString Squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
    text.remove(space);
    return text;
}

// Whether a text printed. A bold text in a face without a bold style is drawn twice, a fraction
// of a point apart, and pdftotext may interleave the two copies ("医師が医師が証明する証明する欄欄"):
// such a text counts as printed when its characters follow in order within three times its
// length.
bool Printed(const QString &printed, const QString &text, bool bold)
{
    if (printed.contains(text))
        return true;
    if (!bold || text.isEmpty())
        return false;
    for (qsizetype start = printed.indexOf(text.front()); start >= 0;
         start = printed.indexOf(text.front(), start + 1)) {
        const qsizetype end = std::min(printed.size(), start + 3 * text.size());
        qsizetype matched = 0;
        for (qsizetype i = start; i < end && matched < text.size(); ++i)
            if (printed[i] == text[matched])
                ++matched;
        if (matched == text.size())
            return true;
    }
    return false;
}

} // namespace

void UsePrintQueue(const QString &section, const QStringList &keys)
{
    clsProfile ini;
    ini.DeleteSection(section);
    ini.SaveValue(section, QStringLiteral("PrtId"), kPrtId);
    for (const QString &key : keys)
        ini.SaveValue(section, key.section(QLatin1Char('='), 0, 0), key.section(QLatin1Char('='), 1));
    ini.SaveValue(QStringLiteral("Printer") + kPrtId, QStringLiteral("Device"), PrintQueue::Name());
}

void ExpectPaperMatches(const PrintedPdf &pdf, const Report &report, const QStringList &texts)
{
    ASSERT_TRUE(pdf.Printed()) << "nothing reached the queue";
    const PageModel &model = report.Pages();
    const int copies = std::max(1, report.Printer.Copies);
    ASSERT_EQ(pdf.pages.size(), model.PageCount() * copies) << pdf.path.toStdString();

    const QSizeF paper = QSizeF(report.PaperSizeTwips()) / 20.0;
    for (qsizetype i = 0; i < pdf.pages.size(); ++i) {
        const QSizeF read = pdf.pages[i].AsRead();
        EXPECT_LE(std::abs(read.width() - paper.width()), kPaperSlack) << "page " << i + 1;
        EXPECT_LE(std::abs(read.height() - paper.height()), kPaperSlack) << "page " << i + 1;
        // Each page carries the texts of its page of the report that lie on the sheet (texts in
        // one line; pdftotext lays wrapped and vertical ones out by the sheet, not by the box).
        // The words of a text spaced apart are looked for one by one: pdftotext may put a word
        // on the line of a taller neighbour.
        static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
        const QString printed = Squeezed(pdf.pages[i].text);
        const Page &page = model.pages[static_cast<size_t>(i % model.PageCount())];
        for (const PageItem &it : page.items) {
            if (it.kind != PageItem::Text || it.wrap || it.vertical || Squeezed(it.text).isEmpty() ||
                !Sheet(page).contains(it.rect))
                continue;
            // A text wider than its box prints clipped at the box.
            if (it.condense == 1.0 && TextMeasure::TextWidth(it) > it.TextRect().width())
                continue;
            for (const QString &word : it.text.split(space, Qt::SkipEmptyParts))
                EXPECT_TRUE(Printed(printed, word, it.bold)) << "page " << i + 1 << ": " << it.name.toStdString()
                                                             << " \"" << it.text.toStdString() << "\" not printed";
        }
    }
    EXPECT_FALSE(pdf.fonts.isEmpty());
    EXPECT_TRUE(pdf.unembedded.isEmpty()) << pdf.unembedded.join(QStringLiteral(", ")).toStdString();
    const QString all = pdf.Text();
    for (const QString &t : texts)
        EXPECT_TRUE(all.contains(t)) << t.toStdString();
}

void ExpectAllOnPaper(const Report &report)
{
    for (const Page &page : report.Pages().pages)
        for (const PageItem &it : page.items) {
            const bool on = it.kind == PageItem::Line
                                ? Sheet(page).contains(it.line.p1()) && Sheet(page).contains(it.line.p2())
                                : Sheet(page).contains(it.rect);
            EXPECT_TRUE(on) << "page " << page.number << ": " << it.name.toStdString() << " lies beyond the paper";
        }
}
