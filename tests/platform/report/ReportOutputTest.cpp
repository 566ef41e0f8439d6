#include "ReportFixtures.h"

#include "platform/os/FileSystem.h"
#include "platform/os/ModalDialogs.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/report/PrintDialog.h"
#include "platform/report/PrintJob.h"
#include "platform/report/ReportRenderer.h"
#include "platform/runtime/AppError.h"
#include "support/OtherAccount.h"
#include "support/PrintQueue.h"
#include "support/PrintRelay.h"
#include "support/TempProgramFolder.h"
#include "support/TestMount.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPrinter>
#include <QScopeGuard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QPageRanges>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <cstring>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<DocRow> SomeRows()
{
    return {
        {1, QStringLiteral("東京都労働局"), QStringLiteral("下腿義足　ＰＴＢ式"), QStringLiteral("1200"),
         QStringLiteral("123456"), QStringLiteral("山田")},
        {1, QStringLiteral("東京都労働局"), QStringLiteral("ソケット"), QStringLiteral("0"), QStringLiteral("123456"),
         QStringLiteral("山田")},
        {2, QStringLiteral("本人"), QStringLiteral("足部"), QStringLiteral("35000"), QStringLiteral("20000"),
         QString()},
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
        EXPECT_TRUE(fonts.join(QLatin1Char(' ')).contains(QLatin1String("IPAGothic")))
            << fonts.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A PDF saved on a full disk, or under a name that is a symbolic link, is refused naming the file
// and why: an earlier PDF of the name stays whole, nothing is written where the link leads.
TEST_F(ReportOutput, APdfThatCannotBeSavedLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = dir.filePath(QStringLiteral("Kelmora.mdb"));
    ASSERT_TRUE(QFile(other).open(QIODevice::WriteOnly));
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), QFile::encodeName(link).constData()), 0);
    DocReport linked(DocRows(SomeRows()), 3);
    EXPECT_FALSE(linked.SavePdf(link));
    EXPECT_EQ(errors,
              QStringList{QStringLiteral("ファイル '%1' に書き込めません。通常のファイルではなくシンボリックリンク"
                                         "です。安全のため、何も書き込んでいません。")
                              .arg(link)});
    EXPECT_EQ(QFileInfo(other).size(), 0);
    errors.clear();

    QString skip;
    const auto disk = TestMount::SmallDisk(dir.filePath(QStringLiteral("disk")), 1024 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    const QString path = disk->FilePath(QStringLiteral("report.pdf"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF- earlier");
    }
    ASSERT_TRUE(disk->LeaveFree(4096));
    DocReport r(DocRows(SomeRows()), 3);
    EXPECT_FALSE(r.SavePdf(path));
    EXPECT_EQ(
        errors,
        QStringList{QStringLiteral("ファイル '%1' に書き込めません。ディスクの空き容量が足りません。").arg(path)});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("%PDF- earlier"));
    EXPECT_EQ(QDir(disk->Path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".fill"), QStringLiteral("report.pdf")}));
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

// Without a hook, Show opens the modal window the preview unit installed; the report reaches the
// open window through its view (Unload closes it).
TEST_F(ReportOutput, WithoutAHookShowOpensTheInstalledPreviewWindow)
{
    InstallReportPreview();
    DocReport r(DocRows(SomeRows()), 3);
    const ReportPreview *open = nullptr;
    QTimer::singleShot(0, [&] {
        open = dynamic_cast<ReportPreview *>(r.CurrentView());
        r.Unload();
    });
    r.Show();
    Report::SetPreviewRunner(nullptr);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(r.CurrentView(), nullptr);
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
    EXPECT_EQ(errors[0], ReportRenderer::NoPrinterMessage());
}

// Several documents printed in one run (the ticked documents of a screen) meet the same missing
// printer: the clerk hears it once per run, and again in the next run.
TEST_F(ReportOutput, PrinterErrorIsReportedOncePerPrintRun)
{
    Report::SetPrintHook(nullptr);
    auto printThree = [&] {
        const Report::PrintRun run;
        for (int i = 0; i < 3; ++i) {
            DocReport r(DocRows(SomeRows()), 3);
            r.Printer.DeviceName = QStringLiteral("存在しないプリンタ");
            EXPECT_FALSE(r.PrintReport(false));
        }
    };
    printThree();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("存在しないプリンタ")));
    printThree();
    EXPECT_EQ(errors.size(), 2);
    // Outside a run every document says it.
    DocReport lone(DocRows(SomeRows()), 3);
    lone.Printer.DeviceName = QStringLiteral("存在しないプリンタ");
    EXPECT_FALSE(lone.PrintReport(false));
    EXPECT_EQ(errors.size(), 3);
}

// PDF保存 of the preview: a name typed without ".pdf" is saved as a PDF file under the name with it.
TEST_F(ReportOutput, PdfSavedUnderATypedNameGetsItsExtension)
{
    QTemporaryDir dir;
    DocReport r(DocRows(SomeRows()), 3);
    ReportPreview preview(r);
    QTimer::singleShot(0, [&]() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dlg = qobject_cast<QFileDialog *>(w);
            if (!dlg || !dlg->isVisible())
                continue;
            dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(dir.filePath(QStringLiteral("控え")));
            static_cast<QDialog *>(dlg)->accept(); // the dialog's own accept, as its Save button
        }
    });
    preview.ToolAction(ToolSavePdf)->trigger();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("控え.pdf")});
}

// Without a printer the clerk learns that the preview's PDF保存 works and how a printer is added;
// a printer that is not there is named with the printers there are.
TEST_F(ReportOutput, PrinterMessagesSayWhatCanBeDone)
{
    const QString advice =
        QStringLiteral("印刷プレビューの「PDF保存」で PDF ファイルに保存することはできます。\n"
                       "プリンタは、デスクトップの設定の「プリンター」か lpadmin コマンドで追加してください。");
    EXPECT_EQ(ReportRenderer::NoPrinterMessage(), QStringLiteral("プリンタがインストールされていません。\n") + advice);
    EXPECT_EQ(ReportRenderer::MissingPrinterMessage(QStringLiteral("経理"), {}),
              QStringLiteral("プリンタ 経理 が見つかりません。\n") + advice);
    EXPECT_EQ(ReportRenderer::MissingPrinterMessage(QStringLiteral("経理"),
                                                    {QStringLiteral("Office"), QStringLiteral("PDF")}),
              QStringLiteral("プリンタ 経理 が見つかりません。\nこのコンピュータのプリンタ：Office、PDF"));
    // the machine's queues, the default first, each once
    const QStringList names = ReportRenderer::PrinterNames();
    EXPECT_EQ(names.size(), QPrinterInfo::availablePrinterNames().size());
    if (!QPrinterInfo::defaultPrinterName().isEmpty()) {
        EXPECT_EQ(names.value(0), QPrinterInfo::defaultPrinterName());
    }
}

namespace {

// The dark runs (strokes, glyphs) a straight scan from one point of the page to another meets
// (twips, along x or along y), painted at a quarter pixel a twip.
int RunsAlong(const Page &page, QPoint from, QPoint to)
{
    const double scale = 0.25;
    QImage img(int(page.width * scale) + 1, int(page.height * scale) + 1, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(scale, scale);
        ReportRenderer::PaintPage(p, page);
    }
    int runs = 0;
    bool dark = false;
    const bool down = from.x() == to.x();
    const int a = int((down ? from.y() : from.x()) * scale), b = int((down ? to.y() : to.x()) * scale);
    for (int t = a; t <= b; ++t) {
        const QRgb px = down ? img.pixel(int(from.x() * scale), t) : img.pixel(t, int(from.y() * scale));
        const bool d = qGray(px) < 128;
        if (d && !dark)
            ++runs;
        dark = d;
    }
    return runs;
}
int StrokesCrossed(const Page &page, int x, int fromY, int toY)
{
    return RunsAlong(page, QPoint(x, fromY), QPoint(x, toY));
}

} // namespace

// Border style 6 (double): two thin strokes, the first on the edge and the second inside the box
// (below a line); the other styles draw one. Written in a layout as "double" or "6". A box's
// padding keeps its text clear of the ruled edges.
TEST(ReportRender, DoubleRuleIsTwoStrokesOnTheEdgeAndInside)
{
    const ReportLayout L = ReportLayout::Parse(
        QStringLiteral("report repTestRules\nunits twips\nwidth 4000\n"
                       "section Detail height=2000\n\n"
                       "| # | Name | Kind | DataField or caption | Left | Top | Width | Height | Size | Align | Bold | "
                       "Format | Props |\n"
                       "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n"
                       "| 1 | `txtA` | label | \"田\" | 0 | 200 | 1000 | 300 | 10 | left |  |  | "
                       "border=top:double,lb:solid padding=100 valign=middle |\n"
                       "| 2 | `txtB` | label | \"B\" | 1000 | 200 | 1000 | 300 |  |  |  |  | border=top:2,bottom:6 |\n"
                       "| 3 | `linC` | line |  | 2000 | 1000 | 4000 | 1000 |  |  |  |  | style=6 |\n"
                       "| 4 | `linD` | line |  | 2000 | 1500 | 4000 | 1500 |  |  |  |  | style=solid |\n"),
        QStringLiteral("rules.layout"));
    int s = 0, c = 0;
    ASSERT_TRUE(L.FindControl(QStringLiteral("txtA"), s, c));
    EXPECT_EQ(L.Sections[0].Controls[0].Border[EdgeTop], BorderStyle::Double);
    EXPECT_EQ(L.Sections[0].Controls[1].Border[EdgeTop], BorderStyle::Dashed);
    EXPECT_EQ(L.Sections[0].Controls[1].Border[EdgeBottom], BorderStyle::Double);
    EXPECT_EQ(L.Sections[0].Controls[2].LineStyle, BorderStyle::Double);
    EXPECT_EQ(int(BorderStyle::Double), 6);
    EXPECT_EQ(L.Sections[0].Controls[0].Padding, 100);

    Report r(L);
    Recordset oneRow; // the detail prints once
    oneRow.AppendField(QStringLiteral("X"), adVarWChar, 1);
    oneRow.Open();
    oneRow.AddNew();
    oneRow.Update();
    oneRow.MoveFirst();
    r.SetDataSource(oneRow);
    r.PageSettings.LeftMargin = 0;
    r.PageSettings.TopMargin = 0;
    ASSERT_TRUE(r.Run());
    const Page &page = r.Pages().pages.front();
    ASSERT_EQ(page.ItemsOf(QStringLiteral("txtA")).size(), 1u);
    EXPECT_EQ(page.ItemsOf(QStringLiteral("txtA")).front()->border[EdgeTop], BorderStyle::Double);

    // Box A: two strokes from just above its top edge down into the box, none above it.
    EXPECT_EQ(StrokesCrossed(page, 500, 180, 260), 2);
    EXPECT_EQ(StrokesCrossed(page, 500, 100, 185), 0);
    // Its solid bottom edge: one stroke.
    EXPECT_EQ(StrokesCrossed(page, 500, 460, 540), 1);
    // Across its middle: the left edge, clear room, then the character.
    EXPECT_EQ(RunsAlong(page, QPoint(0, 350), QPoint(20, 350)), 1);
    EXPECT_EQ(RunsAlong(page, QPoint(20, 350), QPoint(95, 350)), 0);
    EXPECT_GE(RunsAlong(page, QPoint(100, 350), QPoint(300, 350)), 1);
    // Box B's double bottom edge rises into the box.
    EXPECT_EQ(StrokesCrossed(page, 1500, 440, 520), 2);
    EXPECT_EQ(StrokesCrossed(page, 1500, 515, 600), 0);
    // The double line: its second stroke below it; the solid line one stroke.
    EXPECT_EQ(StrokesCrossed(page, 3000, 980, 1060), 2);
    EXPECT_EQ(StrokesCrossed(page, 3000, 1480, 1560), 1);
}

// The preview's first zoom: fitted to the page width (and again after the window changes size)
// for ZoomFitWidth, the percentage otherwise; a zoom tool ends the fitting.
TEST_F(ReportOutput, PreviewOpensFittedToThePageWidthWhenAsked)
{
    DocReport plain(DocRows(SomeRows()), 3);
    ReportPreview actual(plain);
    actual.show();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(actual.Zoom(), 1.0);

    DocReport fitted(DocRows(SomeRows()), 3);
    fitted.WindowState = 0;
    fitted.Zoom = Report::ZoomFitWidth;
    ReportPreview preview(fitted);
    preview.resize(700, 500);
    preview.show();
    QCoreApplication::processEvents();
    auto *scroll = preview.findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    const int sheet = scroll->widget()->width();
    const int room = scroll->viewport()->width();
    EXPECT_LE(sheet, room);
    EXPECT_GE(sheet, room - 8);
    EXPECT_LT(preview.Zoom(), 1.0);

    preview.resize(1000, 600);
    QCoreApplication::processEvents();
    EXPECT_GE(scroll->widget()->width(), scroll->viewport()->width() - 8);
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());

    preview.ToolAction(ToolZoomIn)->trigger();
    const double zoomed = preview.Zoom();
    preview.resize(800, 600);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(preview.Zoom(), zoomed);
    EXPECT_TRUE(errors.isEmpty());
}

// Page Down in the preview scrolls the page while there is more of it below and turns to the
// next page (from its top) at the page's end; Page Up turns back (to the page's end) from the top.
// Neither turns past the first or the last page.
TEST_F(ReportOutput, PageKeysScrollThePageThenTurnIt)
{
    DocReport r(DocRows(SomeRows()), 3);
    r.WindowState = 0;
    r.Zoom = 100;
    ReportPreview preview(r);
    preview.resize(700, 500);
    preview.show();
    QCoreApplication::processEvents();
    auto *scroll = preview.findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page at 100% is taller than the window";
    auto press = [&](Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(scroll, &e);
        QCoreApplication::processEvents();
    };
    press(Qt::Key_PageUp);
    EXPECT_EQ(preview.CurrentPage(), 0) << "nothing before the first page";
    press(Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 0);
    EXPECT_GT(bar->value(), 0) << "the page scrolled";
    for (int i = 0; i < 50 && bar->value() < bar->maximum(); ++i)
        press(Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 0);
    press(Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_EQ(bar->value(), 0) << "the next page shows from its top";
    for (int i = 0; i < 50 && bar->value() < bar->maximum(); ++i)
        press(Qt::Key_PageDown);
    press(Qt::Key_PageDown);
    EXPECT_EQ(preview.CurrentPage(), 1) << "nothing after the last page";
    bar->setValue(0);
    press(Qt::Key_PageUp);
    EXPECT_EQ(preview.CurrentPage(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the previous page shows from its end";
    EXPECT_TRUE(errors.isEmpty());
}

// In a preview window of its first size every tool stands in the toolbar, none in its overflow
// menu (where Tab would not reach it), as a stop of Tab, captioned with its access key.
TEST_F(ReportOutput, EveryToolStandsInTheToolbarAsATabStop)
{
    DocReport r(DocRows(SomeRows()), 3);
    r.WindowState = 0;
    ReportPreview preview(r);
    preview.show();
    QCoreApplication::processEvents();
    auto *bar = preview.findChild<QToolBar *>(QStringLiteral("tbrPreview"));
    ASSERT_TRUE(bar);
    for (int i = 0; i < ToolCount; ++i) {
        auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(preview.ToolAction(i)));
        ASSERT_TRUE(b) << i;
        EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
        EXPECT_EQ(b->focusPolicy(), Qt::TabFocus) << b->text().toStdString();
        EXPECT_TRUE(b->text().startsWith(r.Tools(i).Caption + QStringLiteral("(&"))) << b->text().toStdString();
    }
    EXPECT_EQ(qobject_cast<QToolButton *>(bar->widgetForAction(preview.ToolAction(ToolPrint)))->text(), "印刷(&P)");
    EXPECT_EQ(preview.ToolAction(ToolPrint)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(preview.ToolAction(ToolSavePdf)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    const QString shot = ArtifactPath(QStringLiteral("ReportPreview_toolbar.png"));
    EXPECT_TRUE(preview.grab().save(shot));
}

namespace {

// A print system that takes every connection and never answers: a socket that listens and is
// never read. CUPS_SERVER names it while the object lives.
class SilentPrintSystem {
public:
    SilentPrintSystem()
    {
        m_socket = m_dir.filePath(QStringLiteral("cups.sock"));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_socket);
        std::memcpy(at.sun_path, path.constData(), size_t(path.size()));
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
        EXPECT_EQ(::listen(m_fd, 64), 0);
        m_before = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", path);
        cupsSetServer(nullptr); // read again from CUPS_SERVER
        m_answerTime = PrintJob::SetAnswerTime(300);
    }
    ~SilentPrintSystem()
    {
        PrintJob::SetAnswerTime(m_answerTime);
        if (m_before.isNull())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", m_before);
        cupsSetServer(nullptr);
        ::close(m_fd);
    }
    SilentPrintSystem(const SilentPrintSystem &) = delete;
    SilentPrintSystem &operator=(const SilentPrintSystem &) = delete;

private:
    QTemporaryDir m_dir;
    QString m_socket;
    int m_fd = -1;
    QByteArray m_before;
    int m_answerTime = 0;
};

const QString kSilent =
    QStringLiteral("印刷システムが 1 秒待っても応答しません。印刷システム (CUPS) が動いているか確かめてください。");

// What a print says when the whole job went and no answer came within the bound (in seconds).
QString SentUnanswered(const QString &printer, int seconds)
{
    return QStringLiteral("プリンタ '%1' に印刷データを送りましたが、印刷システムが %2 秒待っても応答しません。\n印刷さ"
                          "れたかどうかを印刷システムの待ち行列 (デスクトップの設定の「プリンター」か lpstat -o) で確か"
                          "め、印刷されていなければ印刷し直してください。")
        .arg(printer)
        .arg(seconds);
}

// The temporary folder of a test: a folder of its own, where the job files are looked for.
class OwnTempFolder {
public:
    OwnTempFolder() : m_before(qgetenv("TMPDIR")) { qputenv("TMPDIR", QFile::encodeName(m_dir.path())); }
    ~OwnTempFolder() { qputenv("TMPDIR", m_before); }
    // The job folders in it.
    QStringList Entries() const
    {
        return QDir(m_dir.path())
            .entryList({QStringLiteral("kelmora-print*")},
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
};

} // namespace

// A print system that takes the connection and never answers does not hold the program: the
// print is said as not done within the bounded time, naming the printer, before the look-up of
// the printers (which would wait) and at the hand-over alike, and no job file stays.
TEST_F(ReportOutput, ASilentPrintSystemIsSaidNamingThePrinter)
{
    Report::SetPrintHook(nullptr);
    const OwnTempFolder tmp;
    const SilentPrintSystem silent;
    DocReport r(DocRows(SomeRows()), 3);
    r.Printer.DeviceName = QStringLiteral("経理室のプリンタ");
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_EQ(errors,
              QStringList{"プリンタ '経理室のプリンタ' に印刷できません。" + kSilent + "\n何も印刷していません。"});
    r.Printer.DeviceName.clear();
    errors.clear();
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_EQ(errors,
              QStringList{"プリンタ '既定のプリンタ' に印刷できません。" + kSilent + "\n何も印刷していません。"});
    // Handed a job all the same, it took every byte and said nothing: that may yet print.
    try {
        PrintJob::Send(QStringLiteral("経理室のプリンタ"), QStringLiteral("見積書"), "%PDF-", {});
        ADD_FAILURE() << "a silent print system said as printed";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Description(), SentUnanswered(QStringLiteral("経理室のプリンタ"), 1));
    }
    EXPECT_EQ(tmp.Entries(), QStringList());
}

// A print system that takes the whole job and answers late, or never: the job prints all the
// same, so the clerk is told it was sent and to look at the queue, never that nothing printed
// (and prints it twice). The relay holds back the answer to the job only.
TEST_F(ReportOutput, AJobSentWholeAndAnsweredLateOrNeverIsSaidAsSent)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    // The bound leaves a loaded machine's print system time for the look-ups before the job.
    const int bound = PrintJob::SetAnswerTime(5000);
    const auto restore = qScopeGuard([&] { PrintJob::SetAnswerTime(bound); });
    for (const int delay : {10000, -1}) {
        SCOPED_TRACE(delay);
        errors.clear();
        const PrintRelay relay({.AnsweredConnections = -1, .JobAnswerDelayMs = delay});
        DocReport r(DocRows(SomeRows()), 3);
        r.Printer.DeviceName = PrintQueue::Name();
        const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_FALSE(r.PrintReport(false)); });
        EXPECT_TRUE(relay.JobAnswered());
        EXPECT_EQ(errors, QStringList{SentUnanswered(PrintQueue::Name(), 5)});
        EXPECT_TRUE(pdf.Text().contains(QStringLiteral("東京都労働局"))) << pdf.Text().toStdString();
    }
}

// A print system that answers the program's first question and then keeps silent holds no print
// past the bound, with the dialog or without: Qt's look-up of the printer and its set-up wait no
// longer than the program's own questions, and the clerk is told, naming the printer. No dialog
// opens on a print system that cannot fill its list.
TEST_F(ReportOutput, APrintSystemSilentAfterItsFirstAnswerIsSaidWithinTheBound)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const int bound = PrintJob::SetAnswerTime(3000);
    bool dialogShown = false;
    const ModalHook before = SetModalHook([&](QDialog *) {
        dialogShown = true;
        return int(QDialog::Rejected);
    });
    const auto restore = qScopeGuard([&] {
        SetModalHook(before);
        PrintJob::SetAnswerTime(bound);
    });
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog);
        errors.clear();
        const PrintRelay relay({.AnsweredConnections = 1});
        DocReport r(DocRows(SomeRows()), 3);
        r.Printer.DeviceName = PrintQueue::Name();
        QElapsedTimer took;
        took.start();
        EXPECT_FALSE(r.PrintReport(dialog));
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(errors, QStringList{"プリンタ '" + PrintQueue::Name() + "' に印刷できません。" +
                                      QString(kSilent).replace(QStringLiteral(" 1 秒"), QStringLiteral(" 3 秒")) +
                                      "\n何も印刷していません。"});
        EXPECT_FALSE(dialogShown);
    }
}

// A print system that gives its answers a byte at a time, each byte within the bound and the
// whole far past it, holds no print past the bound either: the whole answer is waited for at most
// that long, and the clerk is told, naming the printer.
TEST_F(ReportOutput, APrintSystemAnsweringByteByByteIsSaidWithinTheBound)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const int bound = PrintJob::SetAnswerTime(3000);
    const auto restore = qScopeGuard([&] { PrintJob::SetAnswerTime(bound); });
    const PrintRelay relay({.ByteEveryMs = 500});
    DocReport r(DocRows(SomeRows()), 3);
    r.Printer.DeviceName = PrintQueue::Name();
    QElapsedTimer took;
    took.start();
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_EQ(errors, QStringList{"プリンタ '" + PrintQueue::Name() + "' に印刷できません。" +
                                  QString(kSilent).replace(QStringLiteral(" 1 秒"), QStringLiteral(" 3 秒")) +
                                  "\n何も印刷していません。"});
}

// Killed while the print system takes the job, a run leaves its job file where only the user
// reaches it (another account neither lists its folder nor reads it); the next start removes it.
TEST_F(ReportOutput, AJobFileLeftByAKillIsTheUsersAloneAndGoesAtTheNextStart)
{
    const OwnTempFolder tmp;
    const SilentPrintSystem silent; // a print system to hand over to
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        PrintJob::SetHandOverHook([&](const QString &job) {
            const QByteArray path = QFile::encodeName(job);
            (void)!::write(ends[1], path.constData(), size_t(path.size()));
            ::raise(SIGKILL);
        });
        try {
            PrintJob::Send(QStringLiteral("経理室"), QStringLiteral("見積書 山田太郎様"), "%PDF- 山田太郎様", {});
        } catch (...) {
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    char buf[4096];
    const ssize_t n = ::read(ends[0], buf, sizeof buf);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(n, 0);
    const QString job = QFile::decodeName(QByteArray(buf, int(n)));
    const QFileInfo folder(QFileInfo(job).absolutePath());
    ASSERT_TRUE(QFileInfo::exists(job));
    EXPECT_EQ(QFileInfo(job).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                              QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
              QFileDevice::Permissions());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
              QFileDevice::Permissions());
    EXPECT_EQ(folder.ownerId(), ::geteuid());
    if (OtherAccount::Available()) {
        EXPECT_FALSE(OtherAccount::CanRead(job));
        EXPECT_FALSE(OtherAccount::CanRead(folder.absoluteFilePath()));
    }
    EXPECT_EQ(tmp.Entries(), QStringList{folder.fileName()});
    EXPECT_EQ(PrintJob::RemoveAbandonedJobs(), 2);
    EXPECT_EQ(tmp.Entries(), QStringList());
}

// A temporary folder that another account owns (one without the sticky bit, where it may rename
// what others made) lets that account put a folder of its own under the job folder's name while
// the job is handed over: the print system still gets the program's pages, and the planted folder
// and its file stay as they are.
TEST_F(ReportOutput, AJobFolderSwappedAtTheHandOverPrintsTheProgramsPages)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const OwnTempFolder tmp;
    QString planted;
    const PrintJob::HandOverHook before = PrintJob::SetHandOverHook([&](const QString &job) {
        const QString folder = QFileInfo(job).absolutePath();
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".moved")));
        ASSERT_TRUE(QDir().mkdir(folder));
        planted = QDir(folder).filePath(QFileInfo(job).fileName());
        QFile other(planted);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("%PDF-1.4 not the program's pages");
    });
    const auto restore = qScopeGuard([&] { PrintJob::SetHandOverHook(before); });
    DocReport r(DocRows(SomeRows()), 3);
    r.Printer.DeviceName = PrintQueue::Name();
    const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_TRUE(r.PrintReport(false)); });
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(pdf.Text().contains(QStringLiteral("東京都労働局"))) << pdf.Text().toStdString();
    EXPECT_TRUE(QFileInfo::exists(planted));
}

namespace {

// A document of five pages, each naming its page: "請求先1" to "請求先5".
std::vector<DocRow> FivePages()
{
    std::vector<DocRow> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back({i, QStringLiteral("請求先%1").arg(i), QStringLiteral("足部"), QStringLiteral("100"),
                        QStringLiteral("100"), QString()});
    return rows;
}

// The pages as printed, by the number each names.
QList<int> PagesNamed(const PrintedPdf &pdf)
{
    static const QRegularExpression named(QStringLiteral("請求先(\\d)"));
    QList<int> out;
    for (const PrintedPage &page : pdf.pages) {
        const auto m = named.match(page.text);
        out << (m.hasMatch() ? m.captured(1).toInt() : 0);
    }
    return out;
}

} // namespace

// A printer taken away after the look-up (between the look-up and the hand-over) is said as the
// look-up says a missing printer, with the printers there are; nothing prints.
TEST_F(ReportOutput, APrinterRemovedAfterTheLookUpIsSaidAsMissing)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const QString gone = QStringLiteral("KelmoraGone%1").arg(::getpid());
    ASSERT_EQ(QProcess::execute(QStringLiteral("lpadmin"),
                                {QStringLiteral("-p"), gone, QStringLiteral("-E"), QStringLiteral("-v"),
                                 QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                                 QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")}),
              0);
    const PrintJob::HandOverHook before = PrintJob::SetHandOverHook([&](const QString &) {
        QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), gone});
    });
    const auto restore = qScopeGuard([&] { PrintJob::SetHandOverHook(before); });
    DocReport r(DocRows(SomeRows()), 3);
    r.Printer.DeviceName = gone;
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_EQ(errors, QStringList{ReportRenderer::MissingPrinterMessage(gone, ReportRenderer::PrinterNames())});
    EXPECT_FALSE(ReportRenderer::PrinterNames().contains(gone));
}

namespace {

// The attributes the print system keeps of a printed job (the number in the queue's file name),
// each as name=value.
QStringList JobAttributes(const PrintedPdf &pdf)
{
    static const QRegularExpression number(QStringLiteral("job_(\\d+)"));
    const int id = number.match(QFileInfo(pdf.path).fileName()).captured(1).toInt();
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", id);
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    QStringList out;
    ipp_t *answer = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    for (ipp_attribute_t *a = ippFirstAttribute(answer); a; a = ippNextAttribute(answer)) {
        if (!ippGetName(a))
            continue;
        char value[1024];
        ippAttributeString(a, value, sizeof value);
        out << QStringLiteral("%1=%2").arg(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(value));
    }
    ippDelete(answer);
    return out;
}

} // namespace

namespace {

// Answers the program's print dialog as the clerk works it: choose fills its fields, then the
// clerk presses 印刷 (or ｷｬﾝｾﾙ). The messages the dialog says on the same road are collected.
class ClerkAtThePrintDialog {
public:
    explicit ClerkAtThePrintDialog(std::function<void(QDialog &)> choose = {}, bool print = true)
    {
        m_before = SetModalHook([this, choose = std::move(choose), print](QDialog *d) {
            if (auto *box = qobject_cast<QMessageBox *>(d)) {
                Told << box->text();
                return int(QMessageBox::Ok);
            }
            if (!d || d->objectName() != QLatin1String("dlgPrint")) {
                ADD_FAILURE() << "a window other than the program's print dialog: "
                              << (d ? d->metaObject()->className() : "none");
                return int(QDialog::Rejected);
            }
            ++Shown;
            if (choose)
                choose(*d);
            if (!print)
                return int(QDialog::Rejected);
            d->findChild<QPushButton *>(QStringLiteral("cmdPrint"))->click();
            return d->result();
        });
    }
    ~ClerkAtThePrintDialog() { SetModalHook(m_before); }
    ClerkAtThePrintDialog(const ClerkAtThePrintDialog &) = delete;
    ClerkAtThePrintDialog &operator=(const ClerkAtThePrintDialog &) = delete;

    int Shown = 0;
    QStringList Told;

private:
    ModalHook m_before;
};

// A field of the dialog by its name (the test fails where it is missing).
template <class Field>
Field &In(QDialog &d, const char *name)
{
    auto *field = d.findChild<Field *>(QLatin1String(name));
    if (!field) {
        ADD_FAILURE() << "the print dialog has no " << name;
        throw std::runtime_error(name);
    }
    return *field;
}

// Picks an entry of a list of the dialog by its data (a printer's name, a mode).
void Pick(QComboBox &list, const QVariant &data)
{
    const int at = list.findData(data);
    EXPECT_GE(at, 0) << data.toString().toStdString();
    list.setCurrentIndex(at);
}

// Ends the test program, saying so, when the test it guards runs past its time: a wait without a
// bound fails the run instead of holding it.
class Deadline {
public:
    explicit Deadline(int seconds)
        : m_thread([this, seconds] {
              std::unique_lock<std::mutex> hold(m_lock);
              if (!m_ended.wait_for(hold, std::chrono::seconds(seconds), [this] { return m_done; })) {
                  std::fprintf(stderr, "The test held the program past %d s: a wait without a bound.\n", seconds);
                  std::_Exit(1);
              }
          })
    {}
    ~Deadline()
    {
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    Deadline(const Deadline &) = delete;
    Deadline &operator=(const Deadline &) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

// A second printer queue of the private print system while the object lives (the printer
// described by ppd: the cups-pdf one, without two-sided printing, unless another is named).
class SecondQueue {
public:
    explicit SecondQueue(const QString &ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"))
        : m_name(QStringLiteral("KelmoraSecond%1").arg(::getpid()))
    {
        EXPECT_EQ(QProcess::execute(QStringLiteral("lpadmin"),
                                    {QStringLiteral("-p"), m_name, QStringLiteral("-E"), QStringLiteral("-v"),
                                     QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd}),
                  0);
    }
    ~SecondQueue() { QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_name}); }
    SecondQueue(const SecondQueue &) = delete;
    SecondQueue &operator=(const SecondQueue &) = delete;
    const QString &Name() const { return m_name; }

private:
    QString m_name;
};

QString SilentFor(int seconds)
{
    return QString(kSilent).replace(QStringLiteral(" 1 秒"), QStringLiteral(" %1 秒").arg(seconds));
}

} // namespace

// The preview's 印刷 opens the program's own print dialog, through the one modal road: the
// machine's printers (the default one first), the pages, the copies, two-sided printing and
// colour; no page set-up, no properties window and no file of its own (its one text field is the
// list of pages). The job goes to the printer's queue. The dialog as the clerk sees it is in
// build/artifacts/dlgPrint.png.
TEST_F(ReportOutput, ThePrintDialogIsTheProgramsOwnAndOffersThePrinters)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    int outside = 0;
    QStringList offered, buttons, texts;
    ClerkAtThePrintDialog clerk([&](QDialog &d) {
        auto &printers = In<QComboBox>(d, "cboPrinter");
        for (int i = 0; i < printers.count(); ++i)
            offered << printers.itemData(i).toString();
        EXPECT_EQ(printers.currentData().toString(), PrintQueue::Name());
        for (const QPushButton *b : d.findChildren<QPushButton *>())
            buttons << b->objectName();
        for (const QLineEdit *t : d.findChildren<QLineEdit *>())
            if (!qobject_cast<QSpinBox *>(t->parentWidget()))
                texts << t->objectName();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("印刷"));
        d.show(); // as the clerk sees it
        EXPECT_TRUE(d.grab().save(ArtifactPath(QStringLiteral("dlgPrint.png"))));
        d.hide();
    });
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            outside += qobject_cast<QDialog *>(w) && w->isVisible();
    });
    ListReport r(ListRows({{QStringLiteral("あおば整形外科"), QStringLiteral("2004/01/05"), QStringLiteral("1000")}}));
    r.Printer.DeviceName = PrintQueue::Name();
    ReportPreview preview(r);
    const PrintedPdf pdf = PrintQueue::Capture([&] { preview.ToolAction(ToolPrint)->trigger(); });
    EXPECT_EQ(clerk.Shown, 1);
    EXPECT_EQ(outside, 0) << "a dialog was opened past the modal road";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_TRUE(pdf.Text().contains(QStringLiteral("あおば整形外科"))) << pdf.Text().toStdString();
    QStringList machine = QPrinterInfo::availablePrinterNames();
    const QString def = QPrinterInfo::defaultPrinterName();
    if (!def.isEmpty() && machine.removeAll(def) > 0)
        machine.prepend(def);
    EXPECT_EQ(offered.value(0), machine.value(0));
    offered.sort();
    machine.sort();
    EXPECT_EQ(offered, machine);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("cmdCancel"), QStringLiteral("cmdPrint")}));
    EXPECT_EQ(texts, QStringList{QStringLiteral("txtPages")});
}

// The pages chosen in the print dialog are the pages printed: all of them, a range from–to, and a
// list with gaps, with copies collated or not. The range offers the document's pages only.
TEST_F(ReportOutput, ThePagesChosenInThePrintDialogAreThePagesPrinted)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const struct Case {
        const char *what;
        std::function<void(QDialog &)> choose;
        QList<int> printed;
    } cases[] = {
        {"all", [](QDialog &) {}, {1, 2, 3, 4, 5}},
        {"from 2 to 4",
         [](QDialog &d) {
             In<QSpinBox>(d, "spnFrom").setValue(2);
             In<QSpinBox>(d, "spnTo").setValue(4);
         },
         {2, 3, 4}},
        {"the list 2-4", [](QDialog &d) { In<QLineEdit>(d, "txtPages").setText(QStringLiteral("2-4")); }, {2, 3, 4}},
        {"the list 1,3-4",
         [](QDialog &d) { In<QLineEdit>(d, "txtPages").setText(QStringLiteral("1,3-4")); },
         {1, 3, 4}},
        {"the list 1,3-4 typed with the input method on",
         [](QDialog &d) { In<QLineEdit>(d, "txtPages").setText(QStringLiteral("１、３～４")); },
         {1, 3, 4}},
        {"from 2 to 3, two copies collated",
         [](QDialog &d) {
             In<QSpinBox>(d, "spnFrom").setValue(2);
             In<QSpinBox>(d, "spnTo").setValue(3);
             In<QSpinBox>(d, "spnCopies").setValue(2);
             In<QCheckBox>(d, "chkCollate").setChecked(true);
         },
         {2, 3, 2, 3}},
        {"the list 2-3, two copies not collated",
         [](QDialog &d) {
             In<QLineEdit>(d, "txtPages").setText(QStringLiteral("2-3"));
             In<QSpinBox>(d, "spnCopies").setValue(2);
             In<QCheckBox>(d, "chkCollate").setChecked(false);
         },
         {2, 2, 3, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        ClerkAtThePrintDialog clerk([&](QDialog &d) {
            EXPECT_EQ(In<QSpinBox>(d, "spnTo").maximum(), 5);
            c.choose(d);
            // A list typed in is chosen as the clerk types it.
            if (!In<QLineEdit>(d, "txtPages").text().isEmpty())
                In<QRadioButton>(d, "optPages").setChecked(true);
        });
        DocReport r(DocRows(FivePages()), 3);
        r.Printer.DeviceName = PrintQueue::Name();
        const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_TRUE(r.PrintReport(true)); });
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_TRUE(clerk.Told.isEmpty()) << clerk.Told.join(u'|').toStdString();
        EXPECT_EQ(PagesNamed(pdf), c.printed);
    }
}

// A range typed into the print dialog by keys, digit by digit, is the range printed: a page number
// of two digits passes through one of one digit as it is typed ("1" on the way to "12"), which
// does not move the other end of the range; 印刷 pressed in the field takes the number typed.
TEST_F(ReportOutput, ARangeTypedByKeysInThePrintDialogIsTheRangePrinted)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    auto typed = [](QSpinBox &field, const QString &keys) {
        field.setFocus();
        field.selectAll();
        QTest::keyClicks(&field, keys);
    };
    const struct Case {
        const char *what;
        QString from, to;
        int printedFrom, printedTo;
    } cases[] = {
        {"from 5 to 12", QStringLiteral("5"), QStringLiteral("12"), 5, 12},
        {"from 3 to 10", QStringLiteral("3"), QStringLiteral("10"), 3, 10},
        {"from 11 to 12", QStringLiteral("11"), QStringLiteral("12"), 11, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto printer =
            std::make_shared<QPrinter>(QPrinterInfo::printerInfo(PrintQueue::Name()), QPrinter::HighResolution);
        ClerkAtThePrintDialog clerk([&](QDialog &d) {
            d.show();
            typed(In<QSpinBox>(d, "spnFrom"), c.from);
            typed(In<QSpinBox>(d, "spnTo"), c.to);
        });
        ASSERT_TRUE(PrintDialog::Choose(printer, 12));
        EXPECT_EQ(printer->printRange(), QPrinter::PageRange);
        EXPECT_EQ(printer->fromPage(), c.printedFrom);
        EXPECT_EQ(printer->toPage(), c.printedTo);
        EXPECT_TRUE(clerk.Told.isEmpty()) << clerk.Told.join(u'|').toStdString();
    }
}

// A list of pages the document does not have, or that does not read, is refused in the dialog,
// saying why: the dialog stays open, and nothing prints until the clerk chooses pages there are.
TEST_F(ReportOutput, AListOfPagesOutsideTheDocumentIsRefusedInTheDialog)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const struct {
        QString typed, told;
    } cases[] = {
        {QStringLiteral("5-6"), QStringLiteral("印刷するページ '5-6' はこの文書にありません (全 2 ページ)。")},
        {QStringLiteral("1,2-"), QStringLiteral("印刷するページ '1,2-' を読めません (例: 1-3,5)。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        errors.clear();
        bool stayed = false;
        ClerkAtThePrintDialog clerk(
            [&](QDialog &d) {
                auto &pages = In<QLineEdit>(d, "txtPages");
                pages.setText(c.typed);
                In<QRadioButton>(d, "optPages").setChecked(true);
                In<QPushButton>(d, "cmdPrint").click();
                stayed = d.result() != QDialog::Accepted;
            },
            false);
        DocReport r(DocRows(SomeRows()), 3);
        r.Printer.DeviceName = PrintQueue::Name();
        const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_FALSE(r.PrintReport(true)); });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(clerk.Told, QStringList{c.told});
        EXPECT_FALSE(pdf.Printed());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// The print dialog's colour choice and its sides reach the print system with the job; two-sided
// printing is offered only where the printer has it (the test queue has not).
TEST_F(ReportOutput, ThePrintDialogsColourAndSidesReachThePrintSystem)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    ClerkAtThePrintDialog clerk([&](QDialog &d) {
        auto &sides = In<QComboBox>(d, "cboDuplex");
        EXPECT_FALSE(sides.isEnabled());
        EXPECT_EQ(sides.currentText(), QStringLiteral("しない"));
        auto &colour = In<QComboBox>(d, "cboColor");
        EXPECT_TRUE(colour.isEnabled());
        Pick(colour, int(QPrinter::GrayScale));
    });
    DocReport r(DocRows(SomeRows()), 3);
    r.Printer.DeviceName = PrintQueue::Name();
    const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_TRUE(r.PrintReport(true)); });
    ASSERT_TRUE(pdf.Printed());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    const QStringList attributes = JobAttributes(pdf);
    for (const char *wanted : {"print-color-mode=monochrome", "sides=one-sided"})
        EXPECT_TRUE(attributes.contains(QString::fromUtf8(wanted)))
            << wanted << " not in " << attributes.join(u' ').toStdString();
}

// Copies not collated on a printer that prints both sides go sheet by sheet: each sheet's pages as
// often as the copies ask, the pages of a sheet together, never a page on the back of itself; a
// sheet the pages do not fill is filled with an empty page (0 below). The job as handed over.
TEST_F(ReportOutput, CopiesNotCollatedOnBothSidesGoSheetBySheet)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const SecondQueue twoSided(QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd"));
    QTemporaryDir kept;
    const QString job = kept.filePath(QStringLiteral("job.pdf"));
    const PrintJob::HandOverHook before =
        PrintJob::SetHandOverHook([&](const QString &file) { QFile::copy(file, job); });
    const auto restore = qScopeGuard([&] { PrintJob::SetHandOverHook(before); });
    ClerkAtThePrintDialog clerk([&](QDialog &d) {
        Pick(In<QComboBox>(d, "cboPrinter"), twoSided.Name());
        Pick(In<QComboBox>(d, "cboDuplex"), int(QPrinter::DuplexLongSide));
        In<QSpinBox>(d, "spnFrom").setValue(1);
        In<QSpinBox>(d, "spnTo").setValue(3);
        In<QSpinBox>(d, "spnCopies").setValue(2);
        In<QCheckBox>(d, "chkCollate").setChecked(false);
    });
    DocReport r(DocRows(FivePages()), 3);
    r.Printer.DeviceName = PrintQueue::Name();
    EXPECT_TRUE(r.PrintReport(true));
    EXPECT_TRUE(clerk.Told.isEmpty()) << clerk.Told.join(u'|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {job, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
    pages.removeLast(); // after the last page's form feed
    QList<int> printed;
    static const QRegularExpression named(QStringLiteral("請求先(\\d)"));
    for (const QString &page : pages) {
        const auto m = named.match(page);
        printed << (m.hasMatch() ? m.captured(1).toInt() : 0);
    }
    EXPECT_EQ(printed, (QList<int>{1, 2, 1, 2, 3, 0, 3, 0}));
}

// A print system that answered the printer's set-up and falls silent before the print dialog asks
// for its printers: the dialog is refused within the bound, naming the printer, and does not open.
TEST_F(ReportOutput, APrintSystemSilentAsThePrintDialogOpensIsSaidWithinTheBound)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    const Deadline deadline(60);
    const int bound = PrintJob::SetAnswerTime(3000);
    const auto restore = qScopeGuard([&] { PrintJob::SetAnswerTime(bound); });
    auto printer = std::make_shared<QPrinter>(QPrinterInfo::printerInfo(PrintQueue::Name()), QPrinter::HighResolution);
    ClerkAtThePrintDialog clerk({}, false);
    const PrintRelay relay({.AnsweredConnections = 0});
    QElapsedTimer took;
    took.start();
    try {
        PrintDialog::Choose(printer, 2);
        ADD_FAILURE() << "the dialog opened on a silent print system";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Description(), "プリンタ '" + PrintQueue::Name() + "' に印刷できません。" + SilentFor(3) +
                                       "\n何も印刷していません。");
    }
    EXPECT_LT(took.elapsed(), 10000);
    EXPECT_EQ(clerk.Shown, 0);
}

// A printer picked in the print dialog is the printer printed on, set up as the first one was; a
// pick the print system does not answer for within the bound is said naming that printer, and the
// dialog keeps the printer it had, still usable.
TEST_F(ReportOutput, APrinterPickedInThePrintDialogIsAskedWithinTheBound)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const Deadline deadline(90);
    const int bound = PrintJob::SetAnswerTime(3000);
    const auto restore = qScopeGuard([&] { PrintJob::SetAnswerTime(bound); });
    const SecondQueue second;
    {
        SCOPED_TRACE("picked from the second printer");
        ClerkAtThePrintDialog clerk([&](QDialog &d) {
            auto &printers = In<QComboBox>(d, "cboPrinter");
            EXPECT_EQ(printers.currentData().toString(), second.Name());
            Pick(printers, PrintQueue::Name());
            Pick(In<QComboBox>(d, "cboColor"), int(QPrinter::GrayScale));
        });
        DocReport r(DocRows(SomeRows()), 3);
        r.Printer.DeviceName = second.Name();
        const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_TRUE(r.PrintReport(true)); });
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_TRUE(clerk.Told.isEmpty()) << clerk.Told.join(u'|').toStdString();
        ASSERT_TRUE(pdf.Printed());
        ASSERT_FALSE(pdf.pages.isEmpty());
        // The pages keep their layout's paper and orientation on the printer picked.
        const Page &first = r.Pages().pages.front();
        EXPECT_NEAR(pdf.pages.front().AsRead().width(), first.width / 20.0, 2);
        EXPECT_NEAR(pdf.pages.front().AsRead().height(), first.height / 20.0, 2);
        EXPECT_TRUE(JobAttributes(pdf).contains(QStringLiteral("print-color-mode=monochrome")));
    }
    SCOPED_TRACE("the print system silent as the second printer is picked");
    errors.clear();
    PrintRelay relay({});
    qint64 pickTook = -1;
    QString kept;
    bool usable = false;
    ClerkAtThePrintDialog clerk(
        [&](QDialog &d) {
            auto &printers = In<QComboBox>(d, "cboPrinter");
            relay.FallSilent();
            QElapsedTimer took;
            took.start();
            Pick(printers, second.Name());
            pickTook = took.elapsed();
            kept = printers.currentData().toString();
            usable = In<QComboBox>(d, "cboColor").isEnabled() && In<QPushButton>(d, "cmdPrint").isEnabled();
        },
        false);
    DocReport r(DocRows(SomeRows()), 3);
    r.Printer.DeviceName = PrintQueue::Name();
    EXPECT_FALSE(r.PrintReport(true));
    EXPECT_EQ(clerk.Shown, 1);
    EXPECT_GE(pickTook, 0);
    EXPECT_LT(pickTook, 10000);
    EXPECT_EQ(clerk.Told,
              QStringList{QStringLiteral("プリンタ '%1' の設定を読めません。").arg(second.Name()) + SilentFor(3) +
                          QStringLiteral("\nプリンタは '%1' のままです。").arg(PrintQueue::Name())});
    EXPECT_EQ(kept, PrintQueue::Name());
    EXPECT_TRUE(usable);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// A run of ticked documents on a print system that falls silent: the document it leaves unanswered
// waits the bound, and the rest of the run is not sent (each would wait as long again). As the run
// ends the clerk is told once, what the print system left unanswered with the documents sent and
// those not sent; a silence after the whole job went counts its document as sent.
TEST_F(ReportOutput, ARunOfDocumentsStopsAtTheFirstThePrintSystemLeavesUnanswered)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const Deadline deadline(90);
    const int bound = PrintJob::SetAnswerTime(3000);
    const auto restore = qScopeGuard([&] { PrintJob::SetAnswerTime(bound); });
    const QString refused =
        "プリンタ '" + PrintQueue::Name() + "' に印刷できません。" + SilentFor(3) + "\n何も印刷していません。";
    const struct Case {
        const char *what;
        bool firstAnswered; // else the answer to the first job never comes
        QString told;
    } cases[] = {
        {"silent after the first document, before the second job", true,
         refused + "\n印刷システムに送った文書：見積書\n送っていない文書：明細書、請求書、領収書"},
        {"silent after the first job went whole", false,
         SentUnanswered(PrintQueue::Name(), 3) +
             "\n印刷システムに送った文書：見積書\n送っていない文書：明細書、請求書、領収書"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        PrintRelay relay({.JobAnswerDelayMs = c.firstAnswered ? 0 : -1});
        qint64 rest = -1;
        {
            const Report::PrintRun run;
            QElapsedTimer took;
            for (const char *name : {"見積書", "明細書", "請求書", "領収書"}) {
                DocReport r(DocRows(SomeRows()), 3);
                r.DocumentName = QString::fromUtf8(name);
                r.Printer.DeviceName = PrintQueue::Name();
                if (!took.isValid()) {
                    const PrintedPdf pdf =
                        PrintQueue::Capture([&] { EXPECT_EQ(r.PrintReport(false), c.firstAnswered); });
                    EXPECT_TRUE(pdf.Printed());
                    relay.FallSilent();
                    took.start();
                    continue;
                }
                EXPECT_FALSE(r.PrintReport(false));
            }
            rest = took.elapsed();
            EXPECT_TRUE(errors.isEmpty()) << "said before the run ended: " << errors.join(u'|').toStdString();
        }
        EXPECT_LT(rest, 6000) << "the documents after the silence waited";
        EXPECT_EQ(errors, QStringList{c.told});
    }
}

// A document of a run that the print system refused for another cause (here a queue that takes
// no jobs) was not sent either: said as it was refused, it stands among the documents not sent
// when the run ends on a silence, so that the list the clerk prints again from is whole.
TEST_F(ReportOutput, ADocumentRefusedInARunStandsAmongThoseNotSent)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    Report::SetPrintHook(nullptr);
    const Deadline deadline(90);
    const int bound = PrintJob::SetAnswerTime(3000);
    const auto restore = qScopeGuard([&] { PrintJob::SetAnswerTime(bound); });
    PrintRelay relay({});
    auto print = [](const char *name) {
        DocReport r(DocRows(SomeRows()), 3);
        r.DocumentName = QString::fromUtf8(name);
        r.Printer.DeviceName = PrintQueue::Name();
        return r.PrintReport(false);
    };
    {
        const Report::PrintRun run;
        PrintQueue::WhileRejecting([&] { EXPECT_FALSE(print("見積書")); });
        EXPECT_TRUE(PrintQueue::Capture([&] { EXPECT_TRUE(print("明細書")); }).Printed());
        relay.FallSilent();
        EXPECT_FALSE(print("請求書"));
        EXPECT_FALSE(print("領収書"));
    }
    ASSERT_EQ(errors.size(), 2) << errors.join(u'|').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("プリンタが印刷を受け付けていません"))) << errors[0].toStdString();
    EXPECT_EQ(
        errors[1],
        "プリンタ '" + PrintQueue::Name() + "' に印刷できません。" + SilentFor(3) +
            "\n何も印刷していません。\n印刷システムに送った文書：明細書\n送っていない文書：見積書、請求書、領収書");
}
