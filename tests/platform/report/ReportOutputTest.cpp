#include "ReportFixtures.h"

#include "platform/report/ReportPreview.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

std::vector<DocRow> SomeRows()
{
    return {
        {1, QStringLiteral("東京都労働局"), QStringLiteral("下腿義足　ＰＴＢ式"), QStringLiteral("1200"), QStringLiteral("123456"), QStringLiteral("山田")},
        {1, QStringLiteral("東京都労働局"), QStringLiteral("ソケット"), QStringLiteral("0"), QStringLiteral("123456"), QStringLiteral("山田")},
        {2, QStringLiteral("本人"), QStringLiteral("足部"), QStringLiteral("35000"), QStringLiteral("20000"), QString()},
    };
}

// The fonts pdffonts lists as embedded, or a null list when pdffonts is not installed.
QStringList EmbeddedFonts(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (tool.isEmpty())
        return QStringList();
    QProcess p;
    p.start(tool, {pdf});
    p.waitForFinished(30000);
    QStringList out{QStringLiteral("checked")};
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &l : lines.mid(2)) {
        const QStringList cols = l.simplified().split(QLatin1Char(' '));
        if (cols.size() >= 5 && l.contains(QLatin1String(" yes ")))
            out << cols[0];
    }
    return out;
}

class ReportOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        Report::SetErrorHandler([this](const AppError &e) { errors << e.Description(); });
        Report::SetPrintHook([this](Report &r, const PageModel &m) {
            printedPages += m.PageCount();
            printedDocument = r.DocumentName;
        });
    }
    void TearDown() override
    {
        Report::SetErrorHandler(nullptr);
        Report::SetPrintHook(nullptr);
        Report::SetPreviewHook(nullptr);
    }
    QStringList errors;
    int printedPages = 0;
    QString printedDocument;
};

} // namespace

TEST_F(ReportOutput, PdfFilesEmbedTheIpaFonts)
{
    struct Case {
        QString file;
        std::function<std::unique_ptr<Report>()> make;
        int pages;
    } cases[] = {
        {QStringLiteral("report_frame.pdf"), [] { return std::make_unique<DocReport>(DocRows(SomeRows()), 3); }, 2},
        {QStringLiteral("report_list.pdf"),
         [] {
             std::vector<ListRow> rows;
             for (int i = 0; i < 40; ++i)
                 rows.push_back({i < 25 ? QStringLiteral("あおば整形外科") : QStringLiteral("みどり病院"),
                                 QStringLiteral("2004/01/05"), QString::number(1000 + i * 250)});
             return std::make_unique<ListReport>(ListRows(rows));
         },
         2},
    };
    for (const Case &c : cases) {
        auto r = c.make();
        const QString path = ArtifactPath(c.file);
        QFile::remove(path);
        ASSERT_TRUE(r->SavePdf(path)) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r->Pages().PageCount(), c.pages);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5) == "%PDF-");
        const QStringList fonts = EmbeddedFonts(path);
        if (fonts.isEmpty())
            continue; // pdffonts not installed
        EXPECT_TRUE(fonts.join(QLatin1Char(' ')).contains(QLatin1String("IPAGothic"))) << fonts.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ReportOutput, ShowGoesThroughThePreviewHook)
{
    int shown = 0;
    Report::SetPreviewHook([&](Report &r) {
        ++shown;
        EXPECT_TRUE(r.HasRun());
        EXPECT_EQ(r.Pages().PageCount(), 2);
    });
    DocReport r(DocRows(SomeRows()), 3);
    r.Show();
    EXPECT_EQ(shown, 1);
}

TEST_F(ReportOutput, PrintToolPrintsWithoutDialogAndClosesThePreview)
{
    DocReport r(DocRows(SomeRows()), 3);
    ReportPreview preview(r);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("テスト見積書(ActiveReport)"));
    EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
    // The layout re-identified the print tool at report start; the run has ended, so it is on.
    EXPECT_EQ(r.Tools(ToolPrint).Id, 999);
    ASSERT_TRUE(preview.ToolAction(ToolPrint)->isEnabled());

    // Navigation and zoom are the preview's own.
    preview.ToolAction(ToolNextPage)->trigger();
    EXPECT_EQ(preview.CurrentPage(), 1);
    preview.ToolAction(ToolNextPage)->trigger();
    EXPECT_EQ(preview.CurrentPage(), 1);
    preview.ToolAction(ToolFirstPage)->trigger();
    EXPECT_EQ(preview.CurrentPage(), 0);
    const double zoom = preview.Zoom();
    preview.ToolAction(ToolZoomIn)->trigger();
    EXPECT_GT(preview.Zoom(), zoom);
    EXPECT_EQ(r.toolClicks, 0);

    preview.ToolAction(ToolPrint)->trigger();
    EXPECT_EQ(r.toolClicks, 1);
    EXPECT_EQ(printedPages, 2);
    EXPECT_EQ(printedDocument, QStringLiteral("テスト見積書"));
    EXPECT_TRUE(preview.IsClosed());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ReportOutput, PrintToolIsOffUntilTheRunEnds)
{
    DocReport r(DocRows(SomeRows()), 3);
    EXPECT_FALSE(r.Tools(ToolPrint).Enabled);
    r.ClickTool(ToolPrint);
    EXPECT_EQ(r.toolClicks, 0);
    EXPECT_EQ(printedPages, 0);
    ASSERT_TRUE(r.Run());
    EXPECT_TRUE(r.Tools(ToolPrint).Enabled);
}

TEST_F(ReportOutput, PrintingWithoutAPrinterIsReported)
{
    Report::SetPrintHook(nullptr);
    DocReport r(DocRows(SomeRows()), 3);
    r.Printer.DeviceName = QStringLiteral("存在しないプリンタ");
    EXPECT_FALSE(r.PrintReport(false));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("存在しないプリンタ")));

    if (!QPrinterInfo::availablePrinters().isEmpty())
        return; // a machine with printers would really print the default case
    errors.clear();
    r.Printer.DeviceName.clear();
    EXPECT_FALSE(r.PrintReport(false));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("プリンタ")));
}
