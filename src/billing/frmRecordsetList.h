// The frame of the list screens a search screen opens with the rows it found: the bulk payment
// list (frmCsPayList), the paid list and the receivables ledger list. A screen describes itself
// in a Design (its column table, flags, name column, closing subject) and adds what is its own
// (edits of its cells, its printout, its file); the frame does the rest:
//  - the grid flxEstList: column 0 the row numbers, column 1 the hidden 見積ID, one row per record
//    in record-set order, each column filled from its record field through its display format;
//    editable columns light cyan RGB(192, 255, 255); the count lblRecCnt "1,234件";
//  - header clicks sort the grid on its cell texts (a date column through a date format keeps the
//    whole date in its cells, so "mm/dd" sorts across years), move the mark ▲/▼, number the rows
//    again and record the sort in the sort history (one slot per column but column 0);
//  - the order text of print and export from the history, newest sort first, each column through
//    its sort field, the name column followed by 名前2 in the same direction;
//  - the current row shaded RGB(230, 230, 230) (screens with Highlight); after a sort the first
//    row change paints nothing;
//  - the date cells' editor keys: FilterKeyDate, and a paste goes in whole, to be read whole or
//    refused whole, naming the cell, as the cell is left (the user's clipboard stays);
//  - 印刷 asks 203 first, preview asks nothing; both run the screen's query again with the order
//    text (QueryAgain), show 122 "対象データ" when it finds nothing, else hand the rows to the
//    screen's layout (NewLayout, SetLayoutConditions) and print it at once or preview it;
//  - CSV出力 reads the screen's list again (ReadListData) and writes it through ExportListFile
//    (122 "出力データ", the save dialog, 902 "n件出力しました。");
//  - closing with unsaved edits asks 201 with the screen's subject (Yes saves and stays open when
//    that fails; Cancel stays); the window position is kept per screen. A cell still being typed
//    in is taken in before 反映, CSV出力 and closing, as leaving it would.
// Opening (the search screen): SetRecordset (or AddRows as the search reads its rows) and the search
// values, Load, and ShowListScreen. Rows added are kept in the grid alone, which holds what each
// row shows; print and export read the list again.
#pragma once

#include "ui/basScreenKit.h"
#include "ui/clsIME.h"
#include "ui/clsSortHistory.h"

#include "platform/db/Recordset.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FlexGrid;
class ListLayoutBase;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class clsReportManager;
struct ListFileLoss;

class frmRecordsetList : public QueryUnloadDialog {
    Q_OBJECT
public:
    // Number cells take the keys of a number (FilterNumCellKey) in their editor.
    enum class CellKind { Text, Check, Date, Number };
    // One grid column. Texts are UTF-16 literals; a null pointer means none.
    struct Column {
        const char16_t *Header;
        int Width;                // twips
        Qt::Alignment Align = {}; // {}: the grid's default (general)
        CellKind Kind = CellKind::Text;
        const char *Field = nullptr;         // the record-set field that fills it
        const char16_t *Format = nullptr;    // display format: "#,##0", "mm/dd"
        const char16_t *SortField = nullptr; // ORDER BY expression of print and export
        bool Editable = false;               // light cyan; the screen's edits
        bool Hidden = false;
    };
    struct Design {
        QString FormName;            // the form's name: settings section of its position
        QString Caption;             // window caption
        QString Title;               // the big title label
        std::vector<Column> Columns; // column 0 the row numbers, 1 the 見積ID
        int NameColumn = -1;         // its sort adds [顧客情報].[名前2] in the same direction
        bool Print = false;          // cmdPrint 0 "プレビュー(&I)" and 1 "印刷(&P)"
        bool Export = true;          // cmdCsv "CSV出力(&C)"
        bool Edits = false;          // cmdExec "反映(&U)" and cell edits
        bool Highlight = false;      // the current row shaded
        QString CloseSubject;        // message 201 on closing with edits; "" asks nothing
    };

    static inline const QColor kEditableColor{192, 255, 255};
    static inline const QColor kHighlightColor{230, 230, 230};
    // The subject of message 122 when 反映 finds no row to store.
    static inline const QString kNothingToStore = QStringLiteral("保存する行（「更新」にチェックのある行）");

    frmRecordsetList(const Design &design, QWidget *parent = nullptr);
    ~frmRecordsetList() override;

    // ---- set by the opener before Load ----
    // Keeps the rows (moved to the first one when there are any) until Load writes them into the
    // grid.
    void SetRecordset(const Recordset &rs);
    // Or the rows a search hands over a window at a time (clsReportManager::RowWindow), each
    // written into the grid at once (FillRow); Load then shows them. The window's rows are not
    // kept.
    void AddRows(Recordset &window);

    // Fills the screen; an error is reported and leaves Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }
    // Unsaved edits since loading or the last save.
    bool DataChanged() const { return m_dataChanged; }

    // The ORDER BY text of the header sorts ("" before any).
    QString OrderText() const { return m_history.OrderText(); }
    int SortedCol() const { return m_history.SortedCol(); }
    const clsSortHistory &History() const { return m_history; }
    // The row painted as the current one; 0 for none.
    int HighlightedRow() const { return m_highlightRow; }

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    FlexGrid *flxEstList = nullptr;
    QLabel *lblRecCnt = nullptr;
    QPushButton *cmdExec = nullptr;
    std::array<QPushButton *, 2> cmdPrint{};
    QPushButton *cmdCsv = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    const Design &TheDesign() const { return m_design; }
    void SetDataChanged(bool on) { m_dataChanged = on; }
    clsIME &IME() { return m_ime; }
    // Where a screen puts controls of its own: the row between the title and the grid.
    QHBoxLayout *ExtraRow() const { return m_extraRow; }

    // Writes one record into a grid row; the frame's own writes each column with a field (its
    // text as the record set gives it). A screen adds what has no field of its own.
    virtual void FillRow(int row, const Recordset &rs);
    // Before the rows of a record set are written: where its fields stand, found once for all of
    // them (a field the set lacks raises its "not found" error). A screen whose FillRow reads
    // fields of its own finds them here too.
    virtual void FindFields(const Recordset &rs);
    // Where a field stands in the record set; one it lacks raises its "not found" error.
    static int FieldOf(const Recordset &rs, const QString &name);
    // Every row of the record set is in the grid (at Load).
    virtual void GridFilled() {}
    // The colour a data cell has when not highlighted: light cyan for editable columns, white.
    QColor CellColor(int col) const;
    // Repaints a row in its own colours (the highlight taken off).
    void PaintRow(int row);

    // ---- edits (screens with Edits) ----
    // Before an edit (check boxes too); the frame refuses every edit.
    virtual void BeforeEdit(int row, int col, bool *cancel);
    virtual void AfterEdit(int row, int col);
    // 反映; the closing question's Yes. False when storing failed (reported).
    virtual bool SaveChanges() { return true; }
    // Whether every cell the save would store reads whole, as the save reads it; one that does
    // not is refused naming its row and column, the clerk on it. Read before the closing question.
    virtual bool CellsReadWhole() { return true; }
    virtual void cmdExec_Click() {}
    // Whether 反映 has rows to store (a row ticked in the check-box column tickCol); when none,
    // says so (message 122), never 「保存しました。」.
    bool SomethingToStore(int tickCol);

    // ---- print (screens with Print) ----
    // Runs the screen's data member again with its search values and the order text.
    virtual void QueryAgain(clsReportManager &builder, const QString &order, int32_t &count, Recordset &rs);
    virtual std::unique_ptr<ListLayoutBase> NewLayout();
    // The conditions the layout prints (Order, DateFrom, DateTo, ProcKbn, ...).
    virtual void SetLayoutConditions(ListLayoutBase &layout);

    // ---- export ----
    // Refuses the export with a message of its own (false), for example while edits are pending.
    virtual bool MayExport() { return true; }
    // Reads the screen's list again in the order text; answers the number of records.
    virtual qsizetype ReadListData(clsReportManager &builder, const QString &order);
    // Writes the records read into the file; reports its own failure and answers false. What
    // the file lost to CP932 goes to loss.
    virtual bool WriteListFile(const QString &path, ListFileLoss &loss);
    // The same for a file that writes fewer lines than it read records: answers the count the
    // message 902 gives, -1 when it failed (reported). By default WriteListFile and every record.
    virtual qsizetype WriteListLines(const QString &path, qsizetype records, ListFileLoss &loss)
    {
        return WriteListFile(path, loss) ? records : -1;
    }

    bool QueryUnload() override;
    void Form_Unload() override;

private:
    void AppendRows(Recordset &rs);
    void BuildControls();
    bool FillGrid();
    void BeforeRowColChange(int oldRow, int newRow);
    void BeforeSort();
    void AfterSort(int col, int order);
    void KeyPressEdit(int col, int *keyAscii);
    void cmdPrint_Click(int index);
    void cmdCsv_Click();

    Design m_design;
    std::vector<int> m_fieldAt; // per grid column, its field in the record set written; -1 none
    Recordset m_rs;
    clsSortHistory m_history;
    clsIME m_ime;
    bool m_loaded = false;
    bool m_added = false; // rows came through AddRows
    bool m_dataChanged = false;
    int m_highlightRow = 0;
    bool m_skipRowChange = false;
    QHBoxLayout *m_extraRow = nullptr;
};

// The opening protocol of a list screen: Load, then shown modally when Loaded. False when it did
// not load (it is then not shown).
bool ShowListScreen(frmRecordsetList &list);
