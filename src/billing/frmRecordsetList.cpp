/*
 * Runs a list screen from a table of columns: the constructor turns the Design into a grid and
 * buttons, the opener hands over rows with SetRecordset or AddRows, and Load completes and shows
 * them. Header sorts are collected in m_history, and print and CSV pass its order text to a fresh
 * read of the list, so they do not take their rows from the grid. The shading of the current row
 * and the sorting share m_highlightRow and m_skipRowChange. Derived screens step in through
 * virtual functions, whose versions here mostly do nothing or refuse.
 */
#include "billing/frmRecordsetList.h"

#include "core/ModalHost.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/basMessage.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/WidgetKit.h"
#include "reports/clsReportManager.h"
#include "reports/lists/ListLayoutBase.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/basListFile.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSecondName = QStringLiteral("[顧客情報].[名前2]");

} // namespace

// The history gets one slot fewer than there are columns, because column 0 holds row numbers: 8
// columns give 7 slots. The lambda reads m_design, not the parameter, so it stays usable after the
// constructor returns; m_design is declared before m_history and is therefore built first.
frmRecordsetList::frmRecordsetList(const Design &design, QWidget *parent)
    : QueryUnloadDialog(parent), m_design(design), m_history(int(design.Columns.size()) - 1, [this](int col) {
          const auto &cols = m_design.Columns;
          // A column number outside the table, or a column without a SortField, answers an empty
          // text, so neither the vector nor a null pointer is read wrongly.
          return col >= 0 && col < int(cols.size()) && cols[size_t(col)].SortField
                     ? QString::fromUtf16(cols[size_t(col)].SortField)
                     : QString();
      })
{
    m_history.SetNameColumn(design.NameColumn, kSecondName);
    InitScreen(this, design.FormName, design.Caption);
    BuildControls();
}

frmRecordsetList::~frmRecordsetList()
{
    // The screen's own part is gone already, and the dialog still hides (closing a cell editor,
    // moving the focus) as it is destroyed: no control of it may call back into it from here on.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
}

void frmRecordsetList::BuildControls()
{
    auto *top = new QVBoxLayout(this);
    lblTitle = MakeTitleLabel(this, m_design.Title);
    top->addWidget(lblTitle);

    m_extraRow = new QHBoxLayout;
    top->addLayout(m_extraRow);

    flxEstList = new FlexGrid(this);
    FlexGrid *g = flxEstList;
    g->setObjectName(QStringLiteral("flxEstList"));
    const int cols = int(m_design.Columns.size());
    g->SetCols(cols);
    g->SetRows(1);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetRowHeightTwips(285);
    // Sum of the visible columns in twips; hidden ones such as the ID column take no room and are
    // left out of the minimum width.
    int width = 0;
    for (int c = 0; c < cols; ++c) {
        const Column &col = m_design.Columns[size_t(c)];
        g->SetTextMatrix(0, c, col.Header ? QString::fromUtf16(col.Header) : QString());
        g->SetColWidth(c, col.Width);
        g->SetFixedAlignment(c, Qt::AlignCenter);
        // Column 0 and columns with an empty Align keep the grid's own alignment.
        if (c > 0 && col.Align != Qt::Alignment())
            g->SetColAlignment(c, col.Align | Qt::AlignVCenter);
        if (col.Format)
            g->SetColFormat(c, QString::fromUtf16(col.Format));
        if (col.Kind == CellKind::Check)
            g->SetColCheckBox(c, true);
        else if (col.Kind == CellKind::Date)
            SetDateColumn(g, c);
        g->SetColHidden(c, col.Hidden);
        if (!col.Hidden)
            width += col.Width;
    }
    g->SetHeaderSort(true);
    g->SetEditable(m_design.Edits);
    // Room for the columns and a vertical scroll bar.
    g->setMinimumWidth(WidgetKit::TwipsToPx(width) + 24);
    // Room for 22 rows of the height set above, the header row included.
    g->setMinimumHeight(WidgetKit::TwipsToPx(285) * 22);
    top->addWidget(g, 1);

    lblRecCnt = new QLabel(this);
    lblRecCnt->setObjectName(QStringLiteral("lblRecCnt"));
    lblRecCnt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRecCnt->setFrameShape(QFrame::Panel);
    lblRecCnt->setFrameShadow(QFrame::Sunken);
    lblRecCnt->setFixedWidth(WidgetKit::TwipsToPx(1200));
    auto *countRow = new QHBoxLayout;
    countRow->addStretch();
    countRow->addWidget(lblRecCnt);
    top->addLayout(countRow);

    cmdExec = MakeButton(this, QStringLiteral("cmdExec"), WidgetKit::CaptionUpdate);
    cmdPrint[0] =
        MakeIndexed(MakeButton(this, QString(), QStringLiteral("プレビュー(&I)")), QStringLiteral("cmdPrint"), 0);
    cmdPrint[1] = MakeIndexed(MakeButton(this, QString(), QStringLiteral("印刷(&P)")), QStringLiteral("cmdPrint"), 1);
    cmdCsv = MakeButton(this, QStringLiteral("cmdCsv"), QStringLiteral("CSV出力(&C)"));
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    // The buttons are created whatever the Design says and only hidden by its flags, so their
    // pointers can be used on every list screen.
    cmdExec->setVisible(m_design.Edits);
    cmdPrint[0]->setVisible(m_design.Print);
    cmdPrint[1]->setVisible(m_design.Print);
    cmdCsv->setVisible(m_design.Export);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdExec);
    buttons->addStretch();
    buttons->addWidget(cmdPrint[0]);
    buttons->addWidget(cmdPrint[1]);
    buttons->addWidget(cmdCsv);
    buttons->addSpacing(WidgetKit::TwipsToPx(600));
    buttons->addWidget(cmdClose);
    top->addLayout(buttons);

    // A shortcut presses a button without taking the focus from a cell still being typed in: the
    // text is taken in first, as leaving the cell would, and every box is read whole; a refused
    // entry stores nothing.
    connect(cmdExec, &QPushButton::clicked, this, [this] {
        if (!TakeEntriesForSave(this))
            return;
        flxEstList->FinishEdit(true);
        cmdExec_Click();
    });
    connect(cmdPrint[0], &QPushButton::clicked, this, [this] { cmdPrint_Click(0); });
    connect(cmdPrint[1], &QPushButton::clicked, this, [this] { cmdPrint_Click(1); });
    connect(cmdCsv, &QPushButton::clicked, this, [this] { cmdCsv_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });

    // The lambdas call BeforeEdit and AfterEdit as virtual functions, so a screen's override runs
    // although the connection is made here in the base constructor.
    connect(g, &FlexGrid::BeforeEdit, this, [this](int row, int col, bool *cancel) { BeforeEdit(row, col, cancel); });
    connect(g, &FlexGrid::AfterEdit, this, [this](int row, int col) { AfterEdit(row, col); });
    connect(g, &FlexGrid::KeyPressEdit, this, [this](int, int col, int *key) { KeyPressEdit(col, key); });
    connect(g, &FlexGrid::BeforeRowColChange, this,
            [this](int oldRow, int, int newRow, int, bool *) { BeforeRowColChange(oldRow, newRow); });
    connect(g, &FlexGrid::BeforeSort, this, [this](int, int *) { BeforeSort(); });
    connect(g, &FlexGrid::AfterSort, this, [this](int col, int order) { AfterSort(col, order); });
}

void frmRecordsetList::SetRecordset(const Recordset &rs)
{
    // Replaces a set given earlier. The rewind is skipped for a set standing at its end, but
    // AppendRows moves to the first row itself before it writes.
    m_rs = rs;
    if (m_rs.IsOpen() && !m_rs.Eof())
        m_rs.MoveFirst();
}

void frmRecordsetList::AddRows(Recordset &window)
{
    FlexGrid *g = flxEstList;
    // Only the first window drops a record set given before and cuts the grid back to its header;
    // later ones just append. Redraw stays off from here until FillGrid turns it on, so Load has
    // to follow. m_added also tells FillGrid to leave these rows in place.
    if (!m_added) {
        m_added = true;
        m_rs = Recordset();
        g->SetRedraw(false);
        g->SetRows(1);
    }
    AppendRows(window);
}

// The record set's rows below the grid's last one, numbered on from it.
void frmRecordsetList::AppendRows(Recordset &rs)
{
    // Bof and Eof together mean an empty set, which adds no rows.
    if (!rs.IsOpen() || (rs.Bof() && rs.Eof()))
        return;
    FlexGrid *g = flxEstList;
    // The field places are looked up again for each set, so a window is read by its own field
    // order.
    FindFields(rs);
    int n = g->Rows() - 1;
    // The rows are made in one step where the count is known: with 500 rows present and a window
    // of 200, n is 500 and the grid grows to 701 rows with the header. A negative count, meaning
    // unknown, counts as 0.
    g->SetRows(n + 1 + qMax(0, rs.RecordCount()));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        ++n;
        // Grows the grid row by row when the set holds more records than it reported.
        if (n >= g->Rows())
            g->SetRows(n + 1);
        g->SetTextMatrix(n, 0, QString::number(n));
        FillRow(n, rs);
    }
    // Cuts off rows left over when the set held fewer records than it reported.
    g->SetRows(n + 1);
}

// ---------------------------------------------------------------------------------------------
// Loading and the grid
// ---------------------------------------------------------------------------------------------

void frmRecordsetList::Load()
{
    m_loaded = false;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        m_ime.SetTarget(flxEstList);
        // The history and the edit flag are reset after the filling, so a change marked by a
        // screen's FillRow or GridFilled does not count as the user's edit. m_loaded is set last,
        // since QueryUnload asks about saving only on a loaded screen.
        if (FillGrid()) {
            m_history.Clear();
            m_dataChanged = false;
            m_loaded = true;
        }
    } catch (...) {
        m_loaded = false;
        ShowError();
    }
}

bool frmRecordsetList::FillGrid()
{
    FlexGrid *g = flxEstList;
    g->SetRedraw(false);
    // Forgets the old highlight before the rows are replaced, as its number would point at another
    // record.
    m_highlightRow = 0;
    if (!m_added) {
        g->SetRows(1);
        AppendRows(m_rs);
        // Writing the rows left the set at its end; it goes back to the first record.
        if (m_rs.IsOpen() && !(m_rs.Bof() && m_rs.Eof()))
            m_rs.MoveFirst();
    }
    const int n = g->Rows() - 1;
    // With no data rows the current row is the header, row 0.
    g->SetRow(n > 0 ? 1 : 0);
    g->SetTopRow(1);
    // Each column's colour over all its rows at once.
    for (int c = 1; c < g->Cols(); ++c)
        g->SetCellBackColor(1, c, n, c, CellColor(c));
    SetGridSortMark(g, -1, 0);
    g->SetRedraw(true);
    lblRecCnt->setText(RecCountText(n));
    // The hook runs once the rows, colours and count are in place and redraw is on again, so a
    // screen can work on the finished grid.
    GridFilled();
    return true;
}

void frmRecordsetList::FindFields(const Recordset &rs)
{
    const auto &cols = m_design.Columns;
    // Entries start at -1, so a column without a Field stays at -1 and FillRow leaves its cell to
    // the derived screen. Column 0 is skipped, as AppendRows numbers it.
    m_fieldAt.assign(cols.size(), -1);
    for (size_t c = 1; c < cols.size(); ++c)
        if (cols[c].Field)
            m_fieldAt[c] = FieldOf(rs, QString::fromLatin1(cols[c].Field));
}

int frmRecordsetList::FieldOf(const Recordset &rs, const QString &name)
{
    // The negative answer for a missing name is turned into an error here, at the start of a set,
    // instead of failing in each row.
    const int at = rs.FieldIndex(name);
    if (at < 0)
        rs.Fields(name); // raises "not found"
    return at;
}

void frmRecordsetList::FillRow(int row, const Recordset &rs)
{
    // A text the record set keeps goes to its cell as its characters, without a text of its own
    // made and freed for every cell of a list of many rows.
    QStringView text;
    for (size_t c = 1; c < m_fieldAt.size(); ++c) {
        const int at = m_fieldAt[c];
        if (at < 0)
            continue;
        // The view owns no characters, so it is handed to the cell at once and reused for the next
        // field. A value not stored as text takes the other branch and is converted through Value.
        if (rs.StoredText(at, text))
            flxEstList->SetTextMatrix(row, int(c), text);
        else
            flxEstList->SetTextMatrix(row, int(c), rs.Value(at));
    }
}

QColor frmRecordsetList::CellColor(int col) const
{
    const auto &cols = m_design.Columns;
    return col >= 0 && col < int(cols.size()) && cols[size_t(col)].Editable ? kEditableColor : QColor(Qt::white);
}

void frmRecordsetList::PaintRow(int row)
{
    // Starts at column 1, so the row-number column keeps its own colour.
    for (int c = 1; c < flxEstList->Cols(); ++c)
        flxEstList->SetCellBackColor(row, c, CellColor(c));
}

// ---------------------------------------------------------------------------------------------
// Current row, sorting, date cells
// ---------------------------------------------------------------------------------------------

void frmRecordsetList::BeforeRowColChange(int oldRow, int newRow)
{
    if (!m_design.Highlight)
        return;
    // Uses up the flag BeforeSort set: this one change paints nothing, and the next one paints as
    // usual.
    if (m_skipRowChange) {
        m_skipRowChange = false;
        m_highlightRow = 0;
        return;
    }
    // A move along the shaded row needs no repaint, but when no row is shaded, as after a sort,
    // the same move shades the row again. Changes from or to row 0 are ignored. Going from row 5
    // to row 8 gives row 5 its own colours back and shades row 8.
    if ((oldRow == newRow && m_highlightRow != 0) || oldRow <= 0 || newRow <= 0)
        return;
    FlexGrid *g = flxEstList;
    g->SetRedraw(false);
    // The remembered row may lie beyond a grid that has since become shorter, so it is checked
    // before painting.
    if (m_highlightRow > 0 && m_highlightRow < g->Rows())
        PaintRow(m_highlightRow);
    for (int c = 1; c < g->Cols(); ++c)
        g->SetCellBackColor(newRow, c, kHighlightColor);
    m_highlightRow = newRow;
    g->SetRedraw(true);
}

void frmRecordsetList::BeforeSort()
{
    if (!m_design.Highlight)
        return;
    // The shade comes off while m_highlightRow still names the right record; once the rows have
    // moved, that number could belong to another one.
    if (m_highlightRow > 0 && m_highlightRow < flxEstList->Rows())
        PaintRow(m_highlightRow);
    m_skipRowChange = true;
}

void frmRecordsetList::AfterSort(int col, int order)
{
    // The grid has sorted on the cell texts, moved the mark and numbered the rows again.
    m_history.Add(col, order);
    // The grid keeps its current cell through a sort and reports no row change of its own: the
    // change the flag stands for is the sort itself. The highlight is gone until the next move.
    m_skipRowChange = false;
    m_highlightRow = 0;
}

void frmRecordsetList::KeyPressEdit(int col, int *keyAscii)
{
    const auto &cols = m_design.Columns;
    if (col < 0 || col >= int(cols.size()))
        return;
    // The filter's answer replaces the key through the pointer. Text and check columns pass the
    // key on unchanged.
    if (cols[size_t(col)].Kind == CellKind::Date)
        *keyAscii = FilterDateCellKey(*keyAscii);
    else if (cols[size_t(col)].Kind == CellKind::Number)
        *keyAscii = FilterNumCellKey(*keyAscii);
}

// A screen that sets Edits without overriding this has an editable grid in which each edit is
// refused. An override must leave cancel false for the cells it opens.
void frmRecordsetList::BeforeEdit(int, int, bool *cancel) { *cancel = true; }

void frmRecordsetList::AfterEdit(int, int) {}

bool frmRecordsetList::SomethingToStore(int tickCol)
{
    // Starts below the header and stops at the first tick, so the message comes only after a full
    // pass without one.
    for (int row = 1; row < flxEstList->Rows(); ++row)
        if (flxEstList->Checked(row, tickCol))
            return true;
    ShowMsg(122, kNothingToStore);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Print and export: the search again, in the order of the header sorts
// ---------------------------------------------------------------------------------------------

void frmRecordsetList::QueryAgain(clsReportManager &, const QString &, int32_t &count, Recordset &) { count = 0; }

// With no layout, cmdPrint_Click ends without output or message even when rows were found, so a
// screen with Print has to override this together with QueryAgain.
std::unique_ptr<ListLayoutBase> frmRecordsetList::NewLayout() { return nullptr; }

void frmRecordsetList::SetLayoutConditions(ListLayoutBase &) {}

void frmRecordsetList::cmdPrint_Click(int index)
{
    try {
        // Index 1 prints directly and needs a Yes first; index 0 previews without a question.
        if (index == 1 && ShowMsg(203) != vbYes)
            return;
        WaitCursorScope wait;
        const QString order = OrderText();
        {
            // The inner block keeps the builder and the rows alive while the layout prints or
            // previews. Being declared last, the layout is destroyed first, and all three are gone
            // before processEvents runs.
            clsReportManager builder;
            builder.Prepare(gDbManager->Connection());
            Recordset rs;
            int32_t count = 0;
            QueryAgain(builder, order, count, rs);
            if (count == 0) {
                // The wait cursor is ended by hand before a message or preview opens, as the scope
                // object would otherwise hold it until the block is left.
                wait.End();
                ShowMsg(122, QStringLiteral("対象データ"));
                return;
            }
            std::unique_ptr<ListLayoutBase> layout = NewLayout();
            wait.End();
            if (layout) {
                layout->SetRecordset(rs);
                SetLayoutConditions(*layout);
                if (index == 1)
                    layout->PrintReport(false);
                else
                    layout->Show();
            }
        }
        QCoreApplication::processEvents();
    } catch (...) {
        ShowError();
    }
}

// Stands for a screen without an export of its own. One that exports overrides this and either
// WriteListFile or WriteListLines; the default pair answers 0 records and a failed write.
qsizetype frmRecordsetList::ReadListData(clsReportManager &, const QString &) { return 0; }

bool frmRecordsetList::WriteListFile(const QString &, ListFileLoss &) { return false; }

void frmRecordsetList::cmdCsv_Click()
{
    try {
        // The open cell is taken in before MayExport is asked, so a refusal over pending edits can
        // also see the text just typed.
        flxEstList->FinishEdit(true);
        if (!MayExport())
            return;
        WaitCursorScope wait;
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        const qsizetype count = ReadListData(builder, OrderText());
        wait.End();
        // The builder stays alive until this call returns, so a writer can still use what
        // ReadListData read. With 120 records, the default WriteListLines answers 120 on success
        // and -1 on failure.
        ExportCountedListFile(this, count, [this, count](const QString &path, ListFileLoss &loss) {
            return WriteListLines(path, count, loss);
        });
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------

bool frmRecordsetList::QueryUnload()
{
    // A cell still being typed in when the close box or a shortcut closes has been taken in before
    // (an entry it refuses keeps the screen open, as it stops 反映): it counts as an edit.
    flxEstList->FinishEdit(true);
    // Tested after FinishEdit, because taking in the cell can set the edit flag through a screen's
    // AfterEdit. A screen that failed to load, has no edits or has no subject closes without a
    // question.
    if (m_loaded && m_dataChanged && !m_design.CloseSubject.isEmpty()) {
        // The question comes only when every box and every cell it would store reads whole.
        if (!ReadEntriesWhole(this) || !CellsReadWhole())
            return false;
        return AskToSave(m_design.CloseSubject, [this] { return SaveChanges(); });
    }
    return true;
}

void frmRecordsetList::Form_Unload() { SaveFormPos(this); }

bool ShowListScreen(frmRecordsetList &list)
{
    // Load reports its own errors and does not throw them on, so Loaded() is the way to learn of a
    // failure here.
    list.Load();
    if (!list.Loaded())
        return false;
    // Clears a wait cursor the opener may still have on, before the user works in the list.
    SetWaitCursor(false);
    ShowModal(&list);
    // True says only that the list was shown; what the user did in it is not passed on.
    return true;
}
