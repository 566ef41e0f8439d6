// The preview window of a report: its pages with page navigation and zoom, a toolbar whose tools
// are the report's tools (the print tool is disabled until the run has ended), and PDF saving.
// Every tool is worked by keys too: Tab reaches it (Enter or Space presses it), Alt and its
// underlined letter press it, and the usual shortcuts (Ctrl+P prints, Ctrl+S saves the PDF).
#pragma once

#include "platform/report/Report.h"

#include <QDialog>
#include <QList>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;
class ReportPageView;

// Makes the modal preview window the way a report shows itself when no preview hook is set
// (Report::SetPreviewRunner). Called once at start-up.
void InstallReportPreview();

class ReportPreview : public QDialog, public Report::View {
    Q_OBJECT
public:
    // Runs the report when it has not run yet. The caption is the report's; a report with
    // WindowState 2 opens maximised.
    explicit ReportPreview(Report &report, QWidget *parent = nullptr);
    ~ReportPreview() override;

    Report &TheReport() { return m_report; }
    int CurrentPage() const { return m_page; } // 0-based
    double Zoom() const { return m_zoom; }     // 1.0 = actual size
    void SetPage(int page);
    void SetZoom(double zoom);
    // The toolbar's actions, one per tool, by tool index.
    QAction *ToolAction(int index) const { return m_actions.value(index); }

    // Built-in actions of the tools (by tool index).
    void RunBuiltin(int index) override;
    // The report asks its preview to close (Unload).
    void CloseFromReport() override;
    // Refreshes the toolbar from the report's tools (captions, enabled, visible).
    void SyncTools();
    // True once the report has closed the window (its print tool, the close tool, Unload).
    bool IsClosed() const { return m_closed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // How the zoom follows the window: not at all (a zoom set by the tools), or fitting the
    // page's width or the whole page once the window has its size.
    enum class Fit { None, Width, Page };
    void ApplyFitLater();
    void UpdatePageLabel();
    void FitPage();
    void FitWidth();
    void SavePdfAs();

    Report &m_report;
    QToolBar *m_toolBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    ReportPageView *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QList<QAction *> m_actions;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::None;
    bool m_closed = false;
};
