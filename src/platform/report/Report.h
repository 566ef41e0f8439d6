// The report engine. A report object is created from a layout file; a layout's own class derives
// from Report and handles the events it needs (its constructor is the initialise event). Running
// the report lays every page out into a page model; the preview, the printer and PDF files are
// painted from that model.
//
// Order of a run: ReportStart, DataInitialize, then FetchData once per row until it leaves the
// end flag set (or, with a bound record set, until the set's end). For each row the engine
// prints the group footers and headers whose key changed, then the detail. Every section raises
// SectionFormat and, when it prints, SectionBeforePrint just before it is painted; height-0
// sections raise their events and print nothing. After the last row come the last group
// footers, the report footer, the last page footer and ReportEnd.
//
// Field values and control properties stay as a fetch left them until changed again. A group
// footer prints with the fields and controls of its group's last row, a group header with
// those of its first row; a header repeated on a further page (RepeatStyle::OnPage) prints with
// the row about to print there.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportLayout.h"
#include "platform/runtime/AppError.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;

// Page margins in twips.
struct ReportPageSettings {
    double TopMargin = 1440;
    double BottomMargin = 1440;
    double LeftMargin = 1440;
    double RightMargin = 1440;
};

// One tool of the preview toolbar. A tool whose Id is changed from its built-in one no longer
// runs its own action: a click raises ToolbarClick with the tool instead.
struct ReportTool {
    int Index = 0;
    int Id = 0;
    int BuiltinId = 0;
    QString Caption;
    bool Enabled = true;
    bool Visible = true;
};

// Built-in tools, by their index in the toolbar (the print tool is index 2).
enum ReportToolIndex {
    ToolFitPage = 0,
    ToolFitWidth = 1,
    ToolPrint = 2,
    ToolSavePdf = 3,
    ToolZoomOut = 4,
    ToolZoomIn = 5,
    ToolFirstPage = 6,
    ToolPreviousPage = 7,
    ToolNextPage = 8,
    ToolLastPage = 9,
    ToolClose = 10,
    ToolCount = 11,
};

// A report field: a named value that controls show through their DataField.
class ReportField {
public:
    ReportField() = default;
    explicit ReportField(const QString &name) : m_name(name) {}
    const QString &Name() const { return m_name; }
    bool IsNull() const { return m_value.Null; }
    QString Value() const { return m_value.Text; }
    void SetValue(const QString &v) { m_value = FieldValue::FromText(v); }
    void SetNull() { m_value = FieldValue(); }
    const FieldValue &Raw() const { return m_value; }
    void SetRaw(const FieldValue &v) { m_value = v; }

private:
    QString m_name;
    FieldValue m_value;
};

class Report {
public:
    // Loads the layout (a file or Qt resource path); raises AppError when it cannot be read.
    explicit Report(const QString &layoutPath);
    explicit Report(const ReportLayout &layout);
    virtual ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    const ReportLayout &Layout() const { return m_layout; }

    // --- run-time properties ---
    QString DocumentName; // the print job's and the PDF's title
    QString Caption;      // the preview window's caption
    int WindowState = 0;  // 2: the preview opens maximised
    // The zoom the preview opens with: a percentage, or ZoomFitWidth (the page's width fills the
    // window, and keeps filling it when the window changes size) or ZoomFitPage (the whole page).
    static constexpr int ZoomFitWidth = -1;
    static constexpr int ZoomFitPage = -2;
    int Zoom = 100;
    ReportPrinterSettings Printer;
    ReportPageSettings PageSettings;
    int PrintWidth = 0; // twips
    // A run that fetched no row still makes one page (its page and report bands); off, it makes
    // none, and there is nothing to preview or print.
    bool PageWithoutRows = true;

    // A bound record set: each row's columns fill the fields of the same names before FetchData.
    void SetDataSource(const Recordset &rs);
    bool HasDataSource() const { return m_bound; }

    // --- fields ---
    // Adds an empty field; adding a name twice raises ERR_APP.
    void AddField(const QString &name);
    bool HasField(const QString &name) const;
    // The field of that name; an unknown name raises ERR_ITEM_NOT_FOUND.
    ReportField &Fields(const QString &name);
    QStringList FieldNames() const;

    // --- controls, sections, tools (unknown names and indexes raise ERR_ITEM_NOT_FOUND) ---
    ReportControl &Controls(const QString &name);
    // Whether the text fits the box of the named label or field on one line, at the control's
    // size and uncondensed, as it stands now.
    bool FitsOneLine(const QString &controlName, const QString &text);
    ReportSection &Sections(const QString &name);
    ReportTool &Tools(int index);

    // --- running ---
    // Lays every page out (once; later calls return the first result). False after an error,
    // which has been reported through the error handler; the report then has no pages.
    bool Run();
    bool HasRun() const { return m_ran; }
    bool Failed() const { return m_failed; }
    // The layout ended the run on an error of its own that it trapped and reported (a fetch
    // that failed): the run keeps the pages made so far for the preview, but nothing of it
    // reaches the printer and the preview's print tool stays off.
    bool EndedByReportedError() const { return m_endedByReportedError; }
    QString ErrorText() const { return m_errorText; }
    const PageModel &Pages() const { return m_pages; }
    // Page size of this run in twips (paper and orientation of the page set-up).
    QSize PaperSizeTwips() const;

    // --- output ---
    // Runs the report and shows the preview: through the preview hook when one is set,
    // otherwise through the preview runner (the modal preview window, which installs itself
    // with InstallReportPreview).
    void Show();
    // Prints every page on the configured printer, with the print dialog only when asked; a run
    // without pages prints nothing and answers true. No printer, a failed run, a run ended by
    // the layout's reported error or a cancelled dialog print nothing and answer false; errors
    // are reported through the error handler.
    bool PrintReport(bool showDialog = false);
    // A print run of several documents printed one after another (the documents ticked on a
    // screen): while an object lives, a printing error that every document of the run would meet
    // again (no printer, a printer that is not there) is reported for the first document only.
    // Once the print system leaves a document of the run unanswered (silent past its answer time,
    // before the job went or after), the run sends no more documents, each of which would wait as
    // long again: as the run ends the clerk is told once, what the print system left unanswered
    // with the documents sent to it and those not sent (refused ones among them). A print the
    // clerk asks for in a preview shown during the run is not the run's: each one refused is
    // reported.
    class PrintRun {
    public:
        PrintRun();
        ~PrintRun();
        PrintRun(const PrintRun &) = delete;
        PrintRun &operator=(const PrintRun &) = delete;
    };
    // Writes every page to a PDF file (fonts embedded). False (and reported) on failure.
    bool SavePdf(const QString &path);
    // Closes the preview (when it is open).
    void Unload();
    // A click on a tool of the preview: the built-in action, or ToolbarClick for re-identified
    // tools. Disabled tools do nothing.
    void ClickTool(int index);

    // The window that shows this report while it is open: the report's Unload and its built-in
    // tools reach it through this. The preview attaches itself when it opens and detaches itself
    // when it closes.
    class View {
    public:
        // The built-in action of a tool (by tool index).
        virtual void RunBuiltin(int index) = 0;
        // The report asks its window to close.
        virtual void CloseFromReport() = 0;

    protected:
        ~View() = default;
    };
    void SetView(View *view) { m_view = view; }
    View *CurrentView() const { return m_view; }

    // --- hooks set by the application (and by tests) ---
    // Shows the preview in place of the modal window.
    static void SetPreviewHook(std::function<void(Report &)> hook);
    // Shows the preview when no preview hook is set (the modal preview window sets it).
    static void SetPreviewRunner(std::function<void(Report &)> runner);
    // Receives the pages in place of the printer.
    static void SetPrintHook(std::function<void(Report &, const PageModel &)> hook);
    // Receives every error of a run, a print or a PDF; without one errors go to the debug log.
    static void SetErrorHandler(std::function<void(const AppError &)> handler);

protected:
    // --- events; the defaults do nothing ---
    virtual void ReportStart() {}
    virtual void DataInitialize() {}
    // Unbound: eof arrives true; leaving it true ends the report, clearing it supplies a row
    // made of the fields' current values. Bound: arrives false with the row's columns in the
    // fields; setting it ends the report without that row.
    virtual void FetchData(bool &eof) { (void)eof; }
    virtual void SectionFormat(ReportSection &section) { (void)section; }
    virtual void SectionBeforePrint(ReportSection &section) { (void)section; }
    virtual void ReportEnd() {}
    virtual void ToolbarClick(ReportTool &tool) { (void)tool; }

    // Reports an error as the engine does (the error handler), for the layouts' own traps.
    static void ReportError(const AppError &e);
    // A layout's trap marks the run after it has reported the error itself (EndedByReportedError).
    void MarkEndedByReportedError() { m_endedByReportedError = true; }

private:
    friend class ReportRun;

    struct State {
        std::vector<ReportField> fields;
        std::vector<ReportSection> sections;
    };

    void InitTools();
    void Fail(const AppError &e);
    int FieldIndex(const QString &name) const;

    ReportLayout m_layout;
    State m_live;
    QHash<QString, int> m_fieldIndex;
    std::vector<ReportTool> m_tools;
    Recordset m_source;
    bool m_bound = false;
    bool m_ran = false;
    bool m_failed = false;
    bool m_endedByReportedError = false;
    QString m_errorText;
    PageModel m_pages;
    View *m_view = nullptr;
};
