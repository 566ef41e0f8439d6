// The master list screen: one design for the small master tables. Every row of the table in one
// grid with a trailing new-entry row ("*"); names and codes are edited in place, rows are
// ticked invalid (or for deletion), each row is checked when the cursor leaves it, 表示順 shows
// the display order and ▲/▼ move rows at once, 反映 checks and writes the new and changed
// rows in one transaction, and closing with unsaved rows asks whether to save them. A write
// (反映 or a move) stores over only what the list read: where a row it writes was changed or
// deleted elsewhere since, the write is refused naming the row and nothing is stored. What differs per table comes
// from its MasterListDescription; screens with rules of their own override the steps below.
//
// The menu creates the screen, calls Load(), asks Loaded() and shows it modally when true.
#pragma once

#include "core/clsReadStamp.h"
#include "masterscreens/MasterListDescription.h"
#include "ui/basScreenKit.h"
#include "ui/clsIME.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class Connection;
class FlexGrid;
class QLabel;
class QPushButton;

class frmMasterList : public QueryUnloadDialog {
    Q_OBJECT
public:
    frmMasterList(MasterListDescription description, QWidget *parent = nullptr);
    ~frmMasterList() override;

    void Load();
    bool Loaded() const { return m_loaded; }

    const MasterListDescription &Description() const { return m_desc; }
    // The text of message 901 that refuses a sort (and a move of a row not saved yet).
    static const QString &RefusedSortText();

    // ---- controls ----
    // Label_top(4) the band across the top, (5) the band behind the bottom buttons, (6) the
    // title; the other indexes are unused.
    std::array<QLabel *, 7> Label_top{};
    FlexGrid *grid = nullptr;
    QLabel *lblUpDown = nullptr;
    std::array<QPushButton *, 2> cmdUpDown{}; // ▲, ▼ (named cmdUpDown, or cbUpDown where the description says so)
    QPushButton *cmdSort = nullptr;
    QPushButton *cmdBottom = nullptr;
    QPushButton *cbExec = nullptr;
    QPushButton *cbEsc = nullptr;
    QPushButton *cbDel = nullptr;
    QPushButton *cbClose = nullptr;

    // ---- user actions ----
    void cmdSort_Click();
    void cmdUpDown_Click(int index);
    void cmdBottom_Click();
    void cbExec_Click();
    void cbEsc_Click();

protected:
    // ---- the closing check and unload ----
    bool QueryUnload() override;
    void Form_Unload() override;

    // ---- steps a screen with rules of its own may replace ----
    // Before an edit starts in a cell (also before a flip of the tick); *cancel refuses it.
    virtual void grid_BeforeEdit(int row, int col, bool *cancel);
    // A cell of row `left` is left for (newRow, newCol): marks a changed row and returns the
    // finding to report once the cursor has moved (0: none).
    virtual int LeaveCell(int left, int oldRow, int oldCol, int newRow, int newCol);
    // The finding of the row the cursor leaves for another row (0: none).
    virtual int CheckLeftRow(int row);
    // The column the cursor goes back to in a row left with a finding.
    virtual int FindingColumn(int leftCol) const { return leftCol; }
    // Shows the message of a finding (none for 0 and unknown findings).
    virtual void ShowFinding(int finding);
    // The colours of a row whose tick is (about to be) set or cleared.
    virtual void PaintTick(int row, bool ticked);
    // The first finding among the rows before writing (0: none); selects the faulty cell.
    virtual int PreSaveCheck();
    // 1 when a row is new, changed (or ticked for deletion); a finding left on a row; 0.
    virtual int ChangeScan();
    // Before an edit of a column that is neither a text nor the tick column (refused here).
    virtual bool StartOtherEdit(int row, int col);
    // Whether the cell takes an entry (as grid_BeforeEdit lets it): Tab passes over one that does
    // not, such as the tick of a row not yet saved.
    virtual bool TakesEntry(int row, int col) const;
    // After an edit has ended in a cell.
    virtual void EndEdit(int row, int col);
    // Colours a cell just left after a change, by whether it holds text.
    virtual void PaintLeftCell(int row, int col);

    // ---- the row model ----
    bool IsText(int col) const;
    bool HasKey(int row) const;
    bool Ticked(int row) const;
    QString State(int row) const;
    void SetState(int row, const QString &state);
    bool IsNewOrChanged(int row) const;
    bool CellEmpty(int row, int col) const;
    bool AllEmpty(int row, const QVector<int> &cols) const;
    bool SameCells(int a, int b, const QVector<int> &cols) const;
    // Whether the cell still shows the text the list read for its row (a stored row only).
    bool ShowsAsRead(int row, int col) const;
    // The finding of the first text longer than its check limit in characters (0: none); a text
    // shown as read is not measured.
    int LengthFinding(int row) const;
    // Every text cell of a row the save writes, as it would be stored, is read whole by the rule
    // every save's reading follows (StoredTextRefusal): half of a surrogate pair is refused with
    // message 101 naming the row and the column, the cell current; false then, and nothing is
    // written. So is a text longer than its editor takes, put in past the editor (a program's
    // set) or on a ticked row the findings spare; a text the row shows as read is stored as read.
    bool CellsReadWhole();
    // Puts "×" (ticked for deletion) or "○" (new) in front of the row's number.
    void RefreshMark(int row);
    // A changed row: a saved one gets the changed state, one without a key the new state and its
    // "○" (the new-entry row is numbered and a fresh new-entry row added below it).
    void MarkChanged(int row);
    void ResetBlankRow(int row);
    void PaintContent(int row);
    void SelectCell(int row, int col);
    void TakeInPendingEdit(bool closing);
    void LoadList();
    void ResetOrder();
    // Writes the new and changed rows and reads the list again; false when a write failed.
    bool WriteRows();
    // Inside the write's transaction: raises the refusal naming the rows (of those given, with a
    // key) that were changed or deleted elsewhere since the list read them, each by the place
    // the clerk saw it in (shownAt maps a row to that place; the row itself when not given).
    void VerifyRowsAsRead(Connection *conn, const QList<int> &rows, const std::function<int(int)> &shownAt = {}) const;

    static const QColor Blue, White, Black, Grey;

    MasterListDescription m_desc;
    QVector<int> m_textCols, m_required, m_duplicate, m_blank, m_colour;
    int m_keyCol = -1, m_seqCol = -1, m_tickCol = -1, m_stateCol = -1, m_storedCol = -1;

    bool m_loaded = false;
    bool m_busy = false;
    int m_trackRow = 1;
    int m_trackCol = 1;
    QString m_entryText;
    int m_newRow = 1;
    int m_pending = 0;
    QString m_sortKey;
    int m_sortDir = 2;
    clsIME m_ime;
    clsReadStamp m_read; // the table's rows as the list read them, by key
    // Each stored row's cells as the list showed them when it read them, by key: a cell still
    // showing that text is stored as read, whatever its length (never cut, never measured).
    QHash<QString, QStringList> m_shownAsRead;

private:
    void BuildControls();
    void ApplyTickRule(int row);
    void AppendNewEntryRow();
    void ExchangeRows(int a, int b);
    // Gives the saved rows 順番 values in the order shown where they are not (OrderedSeqs) and
    // adds the rows changed to changed.
    void OrderShownSeqs(QList<int> &changed);
    QStringList RowCells(int row) const;
    void TrackCurrentCell();

    void grid_AfterEdit(int row, int col);
    void grid_KeyDown(int *keyCode);
    void grid_Click();
    void grid_BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grid_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void grid_BeforeSort(int col, int *order);
    void grid_AfterSort(int col, int order);
};
