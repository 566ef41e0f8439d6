// The editable grid of the list and editor screens. Every cell holds text, kept compactly
// (FlexCellStore): a grid of many thousand rows takes little more than the texts they show, each
// turned into what a cell shows (DisplayText) only when it is painted or asked for. Rows and columns
// count the fixed ones: row 0 is the header row when FixedRows is 1, column 0 the row-number
// column when FixedCols is 1 (both stay in view while the rest scrolls). Cells can be shown
// through a column format ("#,##0") or translated through a column's drop-down list, and
// edited in place with a text box or a drop-down list; the screen steers each edit through
// the signals below.
#pragma once

#include "FlexComboList.h"

#include <QColor>
#include <QTableView>
#include <QVector>
#include <functional>

class FlexGridModel;
class FlexGridDelegate;
class FlexEditKeys;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    enum SortOrder { SortAscending = 1, SortDescending = 2 };
    // The key number of a text delivered by the input method (its "processing key").
    static constexpr int KeyProcess = 229;

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // ---- shape ----
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int n); // 0 or 1
    int FixedCols() const;
    void SetFixedCols(int n); // 0 or 1

    // ---- cells ----
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    void SetTextMatrix(int row, int col, QStringView text);
    // The text the cell shows: translated through the column list, or formatted.
    QString DisplayText(int row, int col) const;
    QColor CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, const QColor &color);
    // The same for every cell of a rectangle (both ends included; an empty range changes nothing).
    void SetCellBackColor(int row1, int col1, int row2, int col2, const QColor &color);
    // Check-box columns: a cell is ticked when its text is "-1", "1" or "True".
    void SetColCheckBox(int col, bool on);
    bool ColCheckBox(int col) const;
    bool Checked(int row, int col) const;
    void SetChecked(int row, int col, bool on);
    // Text colour and bold face of one cell (an invalid colour: the grid's own).
    QColor CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, const QColor &color);
    bool CellFontBold(int row, int col) const;
    void SetCellFontBold(int row, int col, bool bold);
    // A check box of one cell, in a column without a column-wide one: NoCheckbox, CellChecked
    // or CellUnchecked. A cell with a box shows no text, opens no editor, and Space, the input
    // method's processing key or a click flip it (BeforeEdit may refuse, AfterEdit follows).
    enum CellCheck { NoCheckbox = 0, CellChecked = 1, CellUnchecked = 2 };
    int CellCheckState(int row, int col) const;
    void SetCellCheckState(int row, int col, int state);

    // ---- columns ----
    void SetColWidth(int col, int twips);
    int ColWidth(int col) const;
    void SetColHidden(int col, bool hidden);
    bool ColHidden(int col) const;
    // Alignment of the data cells of a column (default: numbers right, other text left).
    void SetColAlignment(int col, Qt::Alignment a);
    // Alignment of the fixed (header) cell of a column (default centred).
    void SetFixedAlignment(int col, Qt::Alignment a);
    // A number pattern ("#,##0") shows the numeric cells through it; a date pattern ("mm/dd")
    // shows the cells holding a date text through it, while the cell keeps the whole date.
    void SetColFormat(int col, const QString &format);
    QString ColFormat(int col) const;
    // A list for the whole column: used by every edit of the column and, where its entries
    // carry data, to show stored values by their text.
    void SetColComboList(int col, const QString &list);
    QString ColComboList(int col) const;
    void SetRowHeightTwips(int twips);

    // ---- current cell ----
    int Row() const; // -1 when no cell is current
    int Col() const;
    void SetRow(int row); // in the current column, or the first shown one where that is hidden
    void SetCol(int col);
    void SetCurrentCell(int row, int col);
    void ShowCell(int row, int col);
    int TopRow() const;
    void SetTopRow(int row);

    // ---- editing ----
    void SetEditable(bool on);
    bool Editable() const { return m_editable; }
    void SetSelectByRow(bool on);
    // The edit list and the editor's maximum length are set from BeforeEdit and serve
    // that edit only (both start empty / unlimited at every edit). The length counts characters
    // (𠮷, two UTF-16 units, is one) and binds what the clerk puts in: a key typed past it is
    // passed over; a text put in at once (pasted, committed by an input method) longer than the
    // room left is refused whole, never cut: the editor keeps its text and the grid tells the
    // notice set with SetTooLongNotice. A text the cell holds longer than the limit opens whole.
    void SetComboList(const QString &list);
    QString ComboList() const { return m_editList.Text(); }
    void SetEditMaxLength(int chars) { m_editMaxLength = chars; }
    int EditMaxLength() const { return m_editMaxLength; }
    // What is said when a cell's editor refuses a text put in at once that is longer than its
    // length limit (for every grid: the screens' layer names the cell); without one the editor
    // beeps.
    using TooLongNotice = std::function<void(FlexGrid *grid, int row, int col, int maxLength)>;
    static void SetTooLongNotice(TooLongNotice notice);
    // The data and index of the entry picked in the last edit ("" and -1 when the text was
    // typed or the edit had no list).
    QString ComboData() const { return m_comboData; }
    int ComboIndex() const { return m_comboIndex; }
    bool IsEditing() const;
    // Opens the editor on a cell, as the user would (BeforeEdit is asked first).
    bool EditCell(int row, int col);
    // Ends the edit in progress, keeping (true) or dropping the typed text.
    void FinishEdit(bool keep = true);
    // The editor widget while an edit is open (a QLineEdit or a QComboBox).
    QWidget *Editor() const;

    // ---- keys ----
    // The data cell after (forward) or before the given one in reading order: along the row, then
    // on the next (previous) row; hidden columns and rows are passed over. False past the last
    // (first) cell, the cell given staying.
    bool NextCell(int &row, int &col, bool forward) const;
    // Whether no visible data cell of the row holds a text or a tick.
    bool RowBlank(int row) const;
    // Enter on the grid while no editor is open: the cursor moves on to the next cell (true);
    // false where Enter leaves the grid instead, the cursor staying: on the last cell, and on a
    // row with nothing in it (the rows that are filled have been walked).
    bool EnterStep();
    // The keys of a sheet (the master lists): Tab and Shift+Tab move from cell to cell, also out
    // of an open editor, and leave the grid only past its last (first) cell; in an editor opened
    // by a typed key, Left and Right end the edit (keeping the text) and move one cell along the
    // row; a click on the current cell opens no editor, as the first click did not.
    void SetSheetKeys(bool on);
    bool SheetKeys() const { return m_sheetKeys; }
    // The cells a sheet's Tab stops on: Tab and Shift+Tab pass over a cell that takes nothing (a
    // tick a row cannot have yet), so that the keys typed next are never lost on it. Without it
    // Tab stops on every cell.
    void SetTabStops(std::function<bool(int row, int col)> takesEntry) { m_tabStops = std::move(takesEntry); }
    // Moves the focus out of the grid to where Tab goes from its last cell (Shift+Tab from its
    // first): a sheet is left by Enter as by Tab.
    void LeaveAsTab(bool forward = true) { QTableView::focusNextPrevChild(forward); }

    // ---- sorting ----
    // Header clicks sort the rows: ascending first, descending on a second click of the
    // same column. Afterwards the row-number column is renumbered and the sorted column's
    // header carries " ▲" or " ▼".
    void SetHeaderSort(bool on) { m_headerSort = on; }
    bool HeaderSort() const { return m_headerSort; }
    // Switched off, a header sort leaves the row-number column alone: each row keeps the
    // number it was written with and takes it along to its new place. On by default.
    void SetRenumberAfterSort(bool on) { m_renumberAfterSort = on; }
    bool RenumberAfterSort() const { return m_renumberAfterSort; }
    void Sort(int col, int order);
    int SortedCol() const { return m_sortedCol; }
    int SortedOrder() const { return m_sortOrder; }

    // ---- bulk ----
    void SetRedraw(bool on);
    bool Redraw() const { return m_redraw; }
    // Swaps the texts of two rows (the row-number column stays).
    void SwapRows(int r1, int r2);
    // Removes the texts of a row, moving the rows below up; the last row becomes empty.
    void RemoveRowKeepCount(int row);
    // Inserts an empty row, moving the rows below down; the last row's texts drop out.
    void InsertRowKeepCount(int row);
    // Appends a row; the text's tab-separated parts fill its columns from column 0.
    int AddItem(const QString &tabText = QString());
    // Removes a row; the row count drops by one.
    void RemoveItem(int row);
    // Empties the texts of a rectangle (both ends included; an empty range changes nothing).
    void ClearCells(int row1, int col1, int row2, int col2);
    // Empties every data cell.
    void ClearData();
    // Writes 1, 2, ... into the row-number column of the data rows.
    void Renumber();
    // The memory the cells take (their texts, styles and the grid's pool of texts), in bytes.
    size_t CellBytes() const;

signals:
    // Before an edit opens; set *cancel to refuse it. SetComboList/SetEditMaxLength here.
    void BeforeEdit(int row, int col, bool *cancel);
    // A key in the editor, as its character code (8 Backspace, 13 Enter, 27 Esc, 3/22/24
    // Ctrl+C/V/X); set *keyAscii to 0 to swallow the key or to another code to replace it.
    void KeyPressEdit(int row, int col, int *keyAscii);
    void AfterEdit(int row, int col);
    // The editor has closed, whether its text was kept (after AfterEdit) or dropped.
    void EditEnded(int row, int col);
    // Focus came into / left the grid as a whole (its own editor counts as the grid); not left as
    // its window closes.
    void EnterGrid();
    void LeaveGrid();
    void RowColChange(int row, int col);
    void CurrentRowChanged(int row);
    // A double click on a data cell; also Enter on the marked row of a grid that only lists (a
    // list's 編集, a picker's choice: the keyboard's double click), with the marked cell.
    void DblClick(int row, int col);
    // A click on a cell, a header cell (row 0), a row number (column 0) or the corner (0, 0).
    void CellClick(int row, int col);
    // Before a header click sorts: *order is the order about to be applied; set it to 0 to
    // refuse the sort (nothing is sorted, marked or renumbered, and AfterSort does not follow).
    void BeforeSort(int col, int *order);
    void AfterSort(int col, int order);
    // Before the current cell moves, by the user or by the program, once an open edit was
    // ended (AfterEdit comes first). -1 stands for "no cell". Set *cancel to keep the cell.
    void BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool *cancel);
    // After the current cell has moved (also when rows were removed under it).
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // A key pressed on the grid outside an editor, before the grid handles it (moving, opening
    // an editor, flipping a check box). keyCode is the key's virtual-key number (Space 32,
    // letters and digits their upper-case character, Enter 13, Esc 27, arrows 37 to 40, F2 113),
    // KeyProcess for a text the input method delivers while the grid has no editor; shift is
    // 1 Shift, 2 Ctrl, 4 Alt. Set *keyCode to 0 to swallow the key.
    void KeyDown(int *keyCode, int shift);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Enter on the marked row of a grid that takes no entries and answers double clicks.
    bool OpensMarkedRow(const QKeyEvent *e) const;
    // F4, Alt+Down or Alt+Up on a cell without an open editor: opens the cell's editor with its
    // list shown, as the keys do in a list box (true: the key is taken).
    bool OpenCellList(const QKeyEvent *e);
    // Marks the current cell (the selection follows the cursor).
    void MarkCurrent();
    // Closes the editor without reading it or telling anyone (its window has closed).
    void DropEditor(QWidget *editor);
    friend class FlexGridDelegate;
    friend class FlexGridModel;
    friend class FlexEditKeys;
    friend class FlexSelectionModel;
    QModelIndex IndexOf(int row, int col) const;
    bool IsDataCell(int row, int col) const;
    void OnHeaderClicked(int section);
    void OnRowHeaderClicked(int section);
    void OnCellClicked(const QModelIndex &index);
    void ToggleCheck(int row, int col);
    bool HasCheckBox(int row, int col) const;
    // Ends an open edit and asks BeforeRowColChange; true when the move may go on.
    bool AllowMove(const QModelIndex &from, const QModelIndex &to);
    void OnFocusChanged(QWidget *old, QWidget *now);
    bool Inside(const QWidget *w) const;
    void ApplyGeometry();
    void MarkSortedHeader(int col, int order);
    const FlexComboList *ListFor(int col, bool *columnList) const;
    // Moves the cursor to a data cell as the user's keys do and shows it.
    void StepTo(int row, int col);
    // Tab or Shift+Tab of a sheet: the next cell, else out of the grid.
    void SheetTab(bool forward);

    FlexGridModel *m_model;
    FlexGridDelegate *m_delegate;
    bool m_editable = false;
    bool m_sheetKeys = false;
    std::function<bool(int, int)> m_tabStops;
    bool m_editTyped = false; // the open editor was opened by a typed key
    bool m_headerSort = false;
    bool m_renumberAfterSort = true;
    bool m_redraw = true;
    int m_sortedCol = -1;
    int m_sortOrder = 0;
    FlexComboList m_editList;
    bool m_editListSet = false;
    int m_editMaxLength = 0;
    QString m_comboData;
    int m_comboIndex = -1;
    bool m_committed = false;
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_focusInside = false;
    bool m_askingMove = false;
    QWidget *m_activeEditor = nullptr;
    QVector<int> m_colWidthTwips;
};
