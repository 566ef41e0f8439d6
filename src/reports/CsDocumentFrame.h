// The frame of the customer estimate documents (見積書, 内訳書/明細書, 請求書, 領収書 and the
// workers' accident forms): one layout prints the rows of clsReportManager::GetCsEstimateData,
// one report field per name of its table, fed one row per fetch, and decides the pages itself:
//
// - every page holds exactly RowsPerPage() detail rows (system setting 13), blank rows included;
// - each claim (AskNo) begins on a new page: a claim that ends in mid-page, and the last one,
//   fill their page with blank rows, which empty the layout's line fields and keep everything
//   else (the header, the totals, GrpKey, font sizes) as the claim's last row left it; a Null
//   AskNo counts as claim 0 (rows without one print as one claim, keyed "0001", "0002", ...),
//   except on claims and receipts (ByCopy), whose rows fail the fetch on a Null AskNo or Copy;
// - GrpKey, the group key of GroupHeader1 (new page before each group), is the claim number
//   followed by the page number as "000" (claim 2 on page 3: "2003"; receipts put the copy as
//   "00" between them), so every page is one group and the header and the totals print on
//   every page, with that page's claim;
// - GroupHeader1 prints the company block of 企業情報 row 1 (lblTradeNm, lblTradeNo, lblOffice,
//   lblUserNm, lblOfficeAddr1, lblOfficeAddr2, lblOfficeTel, lblOfficeFax, captions as stored;
//   a layout without one of these labels simply has no such line), unless the layout turns
//   the frame's company block off;
// - the preview opens maximised, its print tool prints without a dialog and closes it, the page
//   set-up is the settings-file section of the layout's name (ReportLayoutBase).
//
// Before the first row the frame checks that the group header, RowsPerPage() detail rows and
// the group footer fit the printable height of the page set-up; when they do not, message 901
// says how many rows the layout takes (or, when not even one row fits, that the margins leave
// too little of the paper) and nothing prints. Rows per page 0 (setting 13 missing,
// empty, not a number or below 1) fails every fetch with "0 で除算しました。". Every error of data
// initialisation or a fetch is reported as message 901 and ends the report at that fetch;
// nothing of that run reaches the printer (the preview shows the pages made so far, its print
// tool off).
//
// A layout class holds only its tables and its events: it hands the frame its Options (layout
// name, field rules, blank list, font fits, labels shown with a field) and overrides FillField
// for the fields it computes (Fill::Own). A control of the layout file bound to a column of the
// rows that the rules do not name prints that column, filled as the column table declares: a new
// column is printed by binding a control to it, with no change to the layout class. A control
// bound to a name that neither a rule nor a column gives stops the print when it first prints
// ("… が表示するフィールド … がありません。").
//
// The caller (the estimate editor's print tab): builds the rows with GetCsEstimateData, creates
// the layout, SetRecordset(rows), then Show() (modal preview) or PrintReport(false), and lets
// the layout go. A layout object serves one print: create a new one for the next.
//
// Claims and receipts print every claim once more as its 控 copy (column Copy 2): with ByCopy
// the copy is a report field after GrpKey, a change of copy begins a new page as a change of
// claim does, and lblTitle reads by copy. Their transfer block (further company labels, a fit
// on a label's caption, the account type of system setting 42) is a table of Options too.
//
// A form printed once for a whole run (the workers' accident estimate, the letter of
// acceptance) has no group key: GrpKey stays unset, and the run is one group on one page however
// many rows it counts. A form printed once per claim and copy (the workers' accident claims)
// keeps the key of its claim's first page on the further pages of its rows.
//
// Later layouts add what they need as further Options members, each off by default so that the
// layouts built before are unchanged.
// They are never a copy of this frame.
#pragma once

#include "masters/clsOffice.h"
#include "reports/ReportFontFit.h"
#include "reports/ReportLayoutBase.h"

#include <cstdint>
#include <vector>

class CsDocumentFrame : public ReportLayoutBase {
public:
    // How a record row fills a report field.
    enum class Fill {
        Copy,     // the column's value as it is: a text stays text, a number stays a number for
                  // the control's output format, Null stays Null (prints nothing)
        Prefixed, // Prefix followed by the column's text ("見" + 見積番号), then the text of the
                  // column Suffix when one is named ("領" + 見積番号 + its 法別 suffix)
        Own,      // the layout computes it (FillField)
        Yen,      // the amount as text, "#,##0" followed by "円" (0 gives "0円")
        NonZero,  // the amount as text, "#,###", empty for 0 or no value
        None,     // registered only: no record row gives it a value
    };
    // One report field and how it is filled; Column empty: the column of the field's name.
    // Optional: a record set without the column fills the empty text (otherwise a missing
    // column fails the fetch). NullEmpty: a Null value leaves the field empty whatever the fill
    // (no lone "円" of Fill::Yen).
    struct FieldRule {
        QString Field;
        QString Column = QString();
        Fill How = Fill::Copy;
        QString Prefix = QString();
        bool Optional = false;
        QString Suffix = QString();
        bool NullEmpty = false;
    };
    // A label that shows on the rows whose field holds a text and hides where it is empty (it
    // stays so for the blank rows after). HideOnly: an empty field hides it, and no later row
    // shows it again during the print.
    struct LabelShownWith {
        QString Label;
        QString Field;
        bool HideOnly = false;
    };
    // A label of the group header that shows a field of the company record, as stored.
    struct CompanyLabel {
        QString Label;
        QString clsOffice::*Value;
    };
    // A rule above a detail row, drawn by the top edges of its boxes: solid on a record row
    // whose Field holds a text other than those of Unruled, none on the other record rows and
    // on blank rows.
    struct RowRule {
        QString Field;
        std::vector<QString> Unruled;
        std::vector<QString> Boxes;
    };
    // lblTitle by copy: First on the pages of copy 1, Other on those of any other copy.
    struct CopyTitles {
        QString First;
        QString Other;
    };
    struct Options {
        // The layout file resources/reports/<LayoutName>.layout and the page set-up's section.
        QString LayoutName;
        // The report fields after GrpKey (which the frame adds first and fills), in the order in
        // which data initialisation adds them and a record row fills them.
        std::vector<FieldRule> Fields;
        // The line fields a blank row empties.
        std::vector<QString> BlankFields;
        // Font fits, each run right after its field is filled on a record row (never on a blank
        // row): a size stays in force for the following rows until a fit sets it again.
        std::vector<ReportFontFit::Fit> Fits;
        std::vector<LabelShownWith> Labels;

        // The column Copy (1 the document, 2 its 控 copy) as the report field Copy, right after
        // GrpKey, and a change of copy begins a new page as a change of claim does.
        bool ByCopy = false;
        // First set (ByCopy): the group header titles each page by its copy.
        CopyTitles Titles;
        // With ByCopy: GrpKey holds the copy as "00" between the claim and the page (receipts:
        // claim 1, copy 2, page 3 gives "102003"); without it the claim and the page only.
        bool CopyInGroupKey = false;
        // Rows per page are system setting 13 less this when the setting is above it.
        int32_t RowsPerPageLess = 0;
        // Labels of the group header filled from the company record after the company block.
        std::vector<CompanyLabel> CompanyLabels;
        // Fits of group header labels on their new caption (Fit::Field empty), after the labels.
        std::vector<ReportFontFit::Fit> HeaderFits;
        // Set: the label of the transfer account's type, from system setting 42 read when the
        // layout is made: 1 "当座", 2 "普通", any other value (or none) nothing.
        QString AccountTypeLabel;
        // GrpKey is registered but never set: for a layout whose GroupHeader1 has no key, so
        // that the whole run is one group (header once at the start, footer once at the end).
        bool NoGroupKey = false;
        // Off: the group header fills no company block of the frame's; the layout fills its own.
        bool CompanyBlock = true;
        // Set (Field not empty): the rule above each detail row.
        RowRule Rule;
        // GrpKey is set at the first record of each claim (ByCopy: of each claim and copy) and
        // kept on its further pages: a form printed whole by its group header and footer (a
        // Detail that prints nothing) gives one sheet per claim and copy, however many pages of
        // rows the claim counts.
        bool SheetPerBlock = false;
        // A record set without rows makes no page (nothing to preview or print) instead of one
        // empty sheet.
        bool NoPageWhenEmpty = false;
        // Document names by the value given to SetPrtType, from 1 (the orthosis breakdowns:
        // "内訳書", "明細書"); empty: the layout has no PrtType.
        std::vector<QString> PrtTypeNames;
        // A layout file kept outside the program's resources; empty: the file of LayoutName.
        QString LayoutFile;
    };

    // How a field named after a column of the estimate documents' rows is filled unless the
    // layout says otherwise: as the column table declares (reports/rows/EstimateColumns.h); Copy
    // for any other name.
    static Fill ColumnFill(const QString &column);

    // The page of the row about to be supplied: rows supplied so far \ rows per page + 1.
    // Raises division by zero (11) when the rows per page are 0.
    int32_t PageCnt() const;
    // Detail rows on each page: system setting 13 as a whole number (half to even), 0 when the
    // setting is missing, empty, not a number or below 1; less RowsPerPageLess when above it.
    int32_t RowsPerPage() const { return m_rowsPerPage; }
    // The company record of the page headers (empty fields without row 1).
    const clsOffice &Office() const { return m_office; }

protected:
    // Reads the company record and the rows per page, applies the page set-up.
    explicit CsDocumentFrame(Options options);

    void DataInitialize() override;
    void FetchData(bool &eof) override;
    // GroupHeader1: the title by copy, the company block, the further company labels with their
    // fits, the account type.
    void SectionBeforePrint(ReportSection &section) override;
    // PrtType, for the layouts with PrtTypeNames (which make it public): the value is kept, and
    // 1, 2, ... name the print job by PrtTypeNames; any other value leaves the name as it is.
    // The printed form does not change with it.
    void SetPrtType(int32_t value);

    // Fills a field of Fill::Own from the current row; the frame's own raises.
    virtual void FillField(const FieldRule &rule, const Recordset &rs);
    // After the fields of a record row (never a blank row), still on that row: what the layout
    // writes into its controls from them. The frame's own does nothing.
    virtual void RecordFilled(const Recordset &rs) { (void)rs; }

private:
    // The row begins another claim, or (ByCopy) another copy, than the last record supplied.
    bool IsNewBlock(const Recordset &rs) const;
    // Top edges of the rule's boxes.
    void SetRowRule(bool ruled);
    void SupplyRecord(Recordset &rs);
    // The layout's controls bound to a column of the rows that no rule names: each such column
    // a field of its name, filled as ColumnFill says.
    void OfferBoundColumns();
    void SupplyBlank();
    void CheckRowsFitPage();

    Options m_options;
    clsOffice m_office;
    int32_t m_rowsPerPage = 0;
    int32_t m_rowCount = 0;
    int32_t m_askNo = 0;
    int32_t m_copy = 0;
    int32_t m_accountType = 0;
    int32_t m_prtType = 0;
};
