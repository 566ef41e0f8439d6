#include "platform/report/preview/ReportPreview.h"

#include "platform/os/FileDialogs.h"
#include "platform/os/ModalDialogs.h"
#include "platform/report/ReportRenderer.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The keys of each tool, by tool index: its access key (Alt and the letter, underlined in the
// toolbar) and its shortcuts, as a Windows program's print preview has them. Page Up and Page
// Down turn the page from the page's end (ReportPreview::eventFilter).
struct ToolKeys {
    char mnemonic;
    QList<QKeySequence> shortcuts;
};

const ToolKeys &KeysOf(int index)
{
    static const ToolKeys keys[ToolCount] = {
        {'A', {}},                                                             // ページ全体
        {'W', {}},                                                             // ページ幅
        {'P', {QKeySequence::Print}},                                          // 印刷
        {'S', {QKeySequence::Save}},                                           // PDF保存
        {'O', {QKeySequence::ZoomOut}},                                        // 縮小
        {'I', {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)}}, // 拡大
        {'F', {QKeySequence(Qt::CTRL | Qt::Key_Home)}},                        // 先頭ページ
        {'B', {}},                                                             // 前ページ
        {'N', {}},                                                             // 次ページ
        {'L', {QKeySequence(Qt::CTRL | Qt::Key_End)}},                         // 最終ページ
        {'X', {}},                                                             // 閉じる (Esc closes the window too)
    };
    return keys[index];
}

} // namespace

// The sheet on screen, painted from the page model.
class ReportPageView : public QWidget {
public:
    ReportPageView(Report &r, QWidget *parent) : QWidget(parent), m_report(r) {}
    void SetPage(int page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        const QSize tw = PageSize();
        const double k = Scale();
        setFixedSize(static_cast<int>(std::ceil(tw.width() * k)) + 2, static_cast<int>(std::ceil(tw.height() * k)) + 2);
        update();
    }
    double Scale() const { return m_zoom * logicalDpiX() / 1440.0; }
    QSize PageSize() const
    {
        const PageModel &m = m_report.Pages();
        if (m_page >= 0 && m_page < m.PageCount())
            return QSize(m.pages[static_cast<size_t>(m_page)].width, m.pages[static_cast<size_t>(m_page)].height);
        return QSize(11906, 16838);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        const PageModel &m = m_report.Pages();
        if (m_page < 0 || m_page >= m.PageCount())
            return;
        p.translate(1, 1);
        p.scale(Scale(), Scale());
        ReportRenderer::PaintPage(p, m.pages[static_cast<size_t>(m_page)]);
    }

private:
    Report &m_report;
    int m_page = 0;
    double m_zoom = 1.0;
};

ReportPreview::ReportPreview(Report &report, QWidget *parent) : QDialog(parent), m_report(report)
{
    m_report.Run();
    m_report.SetView(this);
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_report.Caption.isEmpty() ? m_report.DocumentName : m_report.Caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbrPreview"));
    layout->addWidget(m_toolBar);
    for (int i = 0; i < ToolCount; ++i) {
        QAction *a = m_toolBar->addAction(m_report.Tools(i).Caption);
        a->setObjectName(QStringLiteral("tool%1").arg(i));
        a->setShortcuts(KeysOf(i).shortcuts);
        connect(a, &QAction::triggered, this, [this, i] {
            m_report.ClickTool(i);
            if (m_report.CurrentView() == this)
                SyncTools();
        });
        m_actions << a;
        if (i == ToolSavePdf || i == ToolZoomIn || i == ToolLastPage)
            m_toolBar->addSeparator();
    }
    // Tab reaches every tool; Enter or Space presses the one with the focus.
    for (QAction *a : std::as_const(m_actions))
        m_toolBar->widgetForAction(a)->setFocusPolicy(Qt::TabFocus);
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_toolBar->addWidget(m_pageLabel);

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new ReportPageView(m_report, m_scroll);
    m_scroll->setWidget(m_view);
    m_scroll->installEventFilter(this);
    layout->addWidget(m_scroll, 1);
    // The window opens with the focus on the page (the arrow keys scroll it); Tab goes on to the
    // toolbar.
    m_scroll->setFocus();

    if (m_report.Zoom == Report::ZoomFitWidth)
        m_fit = Fit::Width;
    else if (m_report.Zoom == Report::ZoomFitPage)
        m_fit = Fit::Page;
    else if (m_report.Zoom > 0)
        m_zoom = std::clamp(m_report.Zoom / 100.0, 0.1, 8.0);
    SyncTools();
    SetPage(0);
    // Wide enough for every tool of the toolbar with their captions and the page line (a tool
    // pushed into the toolbar's overflow menu could not be reached by Tab).
    m_toolBar->adjustSize();
    resize(std::max(900, m_toolBar->sizeHint().width() + 16), 700);
    if (m_report.WindowState == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyFitLater();
}

void ReportPreview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ApplyFitLater();
}

void ReportPreview::ApplyFitLater()
{
    // Once the window's children have taken their new sizes.
    if (m_fit != Fit::None)
        QTimer::singleShot(0, this, [this] {
            if (m_fit == Fit::Width)
                FitWidth();
            else if (m_fit == Fit::Page)
                FitPage();
        });
}

ReportPreview::~ReportPreview()
{
    if (m_report.CurrentView() == this)
        m_report.SetView(nullptr);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Page Down at the bottom of the page turns to the next page (from its top), Page Up at the
    // top to the previous one (at its bottom); elsewhere they scroll the page.
    if (watched != m_scroll || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool down = key->key() == Qt::Key_PageDown;
    if ((!down && key->key() != Qt::Key_PageUp) || key->modifiers() != Qt::NoModifier)
        return false;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    if (down ? bar->value() < bar->maximum() : bar->value() > bar->minimum())
        return false;
    const int before = m_page;
    m_actions[down ? ToolNextPage : ToolPreviousPage]->trigger();
    if (m_page != before)
        bar->setValue(down ? bar->minimum() : bar->maximum());
    return true;
}

void ReportPreview::SyncTools()
{
    for (int i = 0; i < m_actions.size(); ++i) {
        const ReportTool &t = m_report.Tools(i);
        m_actions[i]->setText(t.Caption);
        // The toolbar shows the caption with its access key, "印刷(P)" (Alt+P presses it).
        m_actions[i]->setIconText(t.Caption + QStringLiteral("(&%1)").arg(QLatin1Char(KeysOf(i).mnemonic)));
        QString tip = t.Caption;
        for (const QKeySequence &k : m_actions[i]->shortcuts())
            tip += QStringLiteral(" (%1)").arg(k.toString(QKeySequence::NativeText));
        m_actions[i]->setToolTip(tip);
        m_actions[i]->setEnabled(t.Enabled);
        m_actions[i]->setVisible(t.Visible);
    }
}

void ReportPreview::SetPage(int page)
{
    const int count = m_report.Pages().PageCount();
    m_page = std::clamp(page, 0, std::max(count - 1, 0));
    m_view->SetPage(m_page, m_zoom);
    UpdatePageLabel();
}

void ReportPreview::SetZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_view->SetPage(m_page, m_zoom);
    UpdatePageLabel();
}

void ReportPreview::UpdatePageLabel()
{
    m_pageLabel->setText(QStringLiteral(" %1 / %2 ページ  %3%")
                             .arg(m_page + 1)
                             .arg(m_report.Pages().PageCount())
                             .arg(static_cast<int>(std::lround(m_zoom * 100))));
}

void ReportPreview::FitPage()
{
    const QSize tw = m_view->PageSize();
    const QSize area = m_scroll->viewport()->size();
    const double k = logicalDpiX() / 1440.0;
    SetZoom(std::min((area.width() - 4) / (tw.width() * k), (area.height() - 4) / (tw.height() * k)));
}

void ReportPreview::FitWidth()
{
    const QSize tw = m_view->PageSize();
    const double k = logicalDpiX() / 1440.0;
    const QSize area = m_scroll->viewport()->size();
    double zoom = (area.width() - 4) / (tw.width() * k);
    // A page taller than the window brings the vertical scroll bar, which takes its width.
    if (!m_scroll->verticalScrollBar()->isVisible() && tw.height() * k * zoom + 2 > area.height())
        zoom = (area.width() - 4 - style()->pixelMetric(QStyle::PM_ScrollBarExtent)) / (tw.width() * k);
    SetZoom(zoom);
}

void ReportPreview::SavePdfAs()
{
    QString name = m_report.DocumentName.isEmpty() ? QStringLiteral("report") : m_report.DocumentName;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString kind = QStringLiteral("PDF保存");
    const QString filter = QStringLiteral("PDF (*.pdf)");
    const std::unique_ptr<QFileDialog> made = FileDialogs::NewDialog(
        this, kind, QDir(FileDialogs::StartFolder(kind)).filePath(name + QStringLiteral(".pdf")), filter);
    QFileDialog &dlg = *made;
    dlg.setObjectName(QStringLiteral("dlgPdfSave"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without ".pdf" gets it, and the dialog asks before replacing that file.
    dlg.setDefaultSuffix(FileDialogs::FilterSuffix(filter));
    if (ShowModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    const QString typed = dlg.selectedFiles().first();
    const QString path = FileDialogs::WithFilterSuffix(typed, filter);
    // A desktop's own dialog may answer the name as typed: the completed one is asked about here.
    if (path != typed && QFileInfo::exists(path)) {
        QMessageBox question(QMessageBox::Question, kind, FileDialogs::ReplaceQuestion(path),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setObjectName(QStringLiteral("msgPdfReplace"));
        question.setDefaultButton(QMessageBox::No);
        if (ShowModal(&question) != QMessageBox::Yes)
            return;
    }
    FileDialogs::RememberFile(kind, path);
    m_report.SavePdf(path);
}

void ReportPreview::RunBuiltin(int index)
{
    const int count = m_report.Pages().PageCount();
    switch (index) {
    case ToolFitPage:
        m_fit = Fit::Page;
        FitPage();
        break;
    case ToolFitWidth:
        m_fit = Fit::Width;
        FitWidth();
        break;
    case ToolPrint: m_report.PrintReport(true); break;
    case ToolSavePdf: SavePdfAs(); break;
    case ToolZoomOut:
        m_fit = Fit::None;
        SetZoom(m_zoom / 1.25);
        break;
    case ToolZoomIn:
        m_fit = Fit::None;
        SetZoom(m_zoom * 1.25);
        break;
    case ToolFirstPage: SetPage(0); break;
    case ToolPreviousPage: SetPage(m_page - 1); break;
    case ToolNextPage: SetPage(m_page + 1); break;
    case ToolLastPage: SetPage(count - 1); break;
    case ToolClose: CloseFromReport(); break;
    default: break;
    }
}

void ReportPreview::CloseFromReport()
{
    m_report.SetView(nullptr);
    if (isVisible())
        done(QDialog::Accepted);
    else
        setResult(QDialog::Accepted);
    m_closed = true;
}

void InstallReportPreview()
{
    Report::SetPreviewRunner([](Report &report) {
        ReportPreview preview(report);
        ShowModal(&preview);
    });
}
