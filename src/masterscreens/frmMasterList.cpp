#include "masterscreens/frmMasterList.h"

#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "masters/MasterRowHelpers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"

#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <algorithm>
#include <exception>

using Role = MasterListColumn::Role;

const QColor frmMasterList::Blue(0, 0, 255);
const QColor frmMasterList::White(255, 255, 255);
const QColor frmMasterList::Black(0, 0, 0);
const QColor frmMasterList::Grey(230, 230, 230);

const QString &frmMasterList::RefusedSortText()
{
    static const QString text = QStringLiteral(
        "データが編集されているためソートすることはできません。一度データを反映してから実行してください。");
    return text;
}

frmMasterList::frmMasterList(MasterListDescription description, QWidget *parent)
    : QueryUnloadDialog(parent), m_desc(std::move(description))
{
    for (int c = 0; c < m_desc.columns.size(); ++c) {
        switch (m_desc.columns[c].role) {
        case Role::Key: m_keyCol = c; break;
        case Role::Seq: m_seqCol = c; break;
        case Role::Tick: m_tickCol = c; break;
        case Role::State: m_stateCol = c; break;
        case Role::Stored: m_storedCol = c; break;
        case Role::Text: m_textCols.append(c); break;
        default: break;
        }
    }
    const QVector<int> first = {m_textCols.value(0, -1)};
    m_required = m_desc.requiredCols.isEmpty() ? first : m_desc.requiredCols;
    m_duplicate = m_desc.duplicateCols.isEmpty() ? first : m_desc.duplicateCols;
    m_blank = m_desc.blankCols.isEmpty() ? m_textCols : m_desc.blankCols;
    m_colour = m_desc.colourCols.isEmpty() ? m_textCols : m_desc.colourCols;
    m_sortKey = m_desc.initialSortKey;
    InitScreen(this, m_desc.formName, m_desc.caption);
    BuildControls();
}

frmMasterList::~frmMasterList() = default;

// ---------------------------------------------------------------------------------------------
// Controls

void frmMasterList::BuildControls()
{
    auto place = [](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(WidgetKit::TwipsToPx(left), WidgetKit::TwipsToPx(top), WidgetKit::TwipsToPx(width),
                       WidgetKit::TwipsToPx(height));
    };
    const int margin = 240;
    const int bandHeight = 780;
    const int gridTop = 1080;
    const int gridHeight = 5895;
    int gridWidth = 360; // frame and scroll bar
    for (const MasterListColumn &c : m_desc.columns)
        gridWidth += c.hidden ? 0 : c.widthTwips;
    const int sideLeft = margin + gridWidth + 240;
    const int sideWidth = 1500;
    const int formWidth = sideLeft + sideWidth + margin;
    const int bottomTop = gridTop + gridHeight + 240;
    const int formHeight = bottomTop + bandHeight;

    auto makeLabel = [this](int index) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label_top"));
        l->setProperty("Index", index);
        Label_top[index] = l;
        return l;
    };
    QLabel *top = makeLabel(4);
    place(top, 0, 0, formWidth, bandHeight);
    top->setAutoFillBackground(true);
    top->setStyleSheet(QStringLiteral("background-color: #1f3a5f;"));
    QLabel *bottom = makeLabel(5);
    place(bottom, 0, bottomTop, formWidth, bandHeight);
    bottom->setStyleSheet(QStringLiteral("background-color: #dde6ee;"));
    QLabel *title = makeLabel(6);
    title->setText(m_desc.title);
    place(title, margin, 0, formWidth - 2 * margin, bandHeight);
    QFont big = WidgetKit::ScreenFont();
    big.setPointSize(14);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    grid = new FlexGrid(this);
    grid->setObjectName(m_desc.gridName);
    place(grid, margin, gridTop, gridWidth, gridHeight);
    const int cols = static_cast<int>(m_desc.columns.size());
    grid->SetCols(cols);
    grid->SetRows(1);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    for (int c = 0; c < cols; ++c) {
        const MasterListColumn &mc = m_desc.columns[c];
        grid->SetTextMatrix(0, c, mc.header);
        grid->SetColWidth(c, mc.widthTwips);
        grid->SetColHidden(c, mc.hidden);
        grid->SetFixedAlignment(c, Qt::AlignCenter);
        if (mc.left)
            grid->SetColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    grid->SetFixedAlignment(0, Qt::AlignRight); // the row numbers
    grid->SetEditable(true);
    // A sheet: Tab walks the cells, a typed code is left by → for its name, and a click on the
    // current cell opens no editor whose caret would take the next text into the code.
    grid->SetSheetKeys(true);
    grid->SetTabStops([this](int row, int col) { return TakesEntry(row, col); });
    grid->SetHeaderSort(true);

    lblUpDown = new QLabel(QStringLiteral("（並べ替え）"), this);
    lblUpDown->setObjectName(QStringLiteral("lblUpDown"));
    lblUpDown->setAlignment(Qt::AlignCenter);
    place(lblUpDown, sideLeft, gridTop, sideWidth, 300);
    for (int i = 0; i < 2; ++i) {
        cmdUpDown[i] = MakeButton(this, m_desc.upDownName, i == 0 ? QStringLiteral("▲") : QStringLiteral("▼"));
        cmdUpDown[i]->setProperty("Index", i);
        place(cmdUpDown[i], sideLeft, gridTop + 360 + i * 540, sideWidth, 480);
        connect(cmdUpDown[i], &QPushButton::clicked, this, [this, i] { cmdUpDown_Click(i); });
    }
    cmdSort = MakeButton(this, QStringLiteral("cmdSort"), QStringLiteral("表示順"));
    place(cmdSort, sideLeft, gridTop + 1560, sideWidth, 480);
    cmdBottom = MakeButton(this, QStringLiteral("cmdBottom"), QStringLiteral("新規追加行"));
    place(cmdBottom, sideLeft, gridTop + 2100, sideWidth, 480);

    const int buttonTop = bottomTop + (bandHeight - 480) / 2;
    cbExec = MakeButton(this, QStringLiteral("cbExec"), WidgetKit::CaptionUpdate);
    cbEsc = MakeButton(this, QStringLiteral("cbEsc"), WidgetKit::CaptionCancel);
    cbDel = MakeButton(this, QStringLiteral("cbDel"), WidgetKit::CaptionDelete);
    cbClose = MakeButton(this, QStringLiteral("cbClose"), WidgetKit::CaptionClose);
    place(cbExec, margin, buttonTop, 1500, 480);
    place(cbEsc, margin + 1620, buttonTop, 1500, 480);
    place(cbDel, margin + 3240, buttonTop, 1500, 480);
    place(cbClose, formWidth - margin - 1500, buttonTop, 1500, 480);
    cbDel->setVisible(false);
    cbDel->setEnabled(false);

    setFixedSize(WidgetKit::TwipsToPx(formWidth), WidgetKit::TwipsToPx(formHeight));

    // Tab order: the grid first (last where the description puts the buttons first).
    QList<QWidget *> order = {cbExec, cbEsc, cbDel, cbClose, cmdUpDown[0], cmdUpDown[1], cmdSort, cmdBottom};
    if (m_desc.execTabFirst)
        order.append(grid);
    else
        order.prepend(grid);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(grid, &FlexGrid::BeforeEdit, this, [this](int r, int c, bool *cancel) { grid_BeforeEdit(r, c, cancel); });
    connect(grid, &FlexGrid::AfterEdit, this, [this](int r, int c) { grid_AfterEdit(r, c); });
    connect(grid, &FlexGrid::KeyDown, this, [this](int *key, int) { grid_KeyDown(key); });
    connect(grid, &FlexGrid::CellClick, this, [this](int r, int) {
        if (r > 0)
            grid_Click();
    });
    connect(grid, &FlexGrid::BeforeRowColChange, this,
            [this](int r0, int c0, int r1, int c1, bool *) { grid_BeforeRowColChange(r0, c0, r1, c1); });
    connect(grid, &FlexGrid::AfterRowColChange, this,
            [this](int r0, int c0, int r1, int c1) { grid_AfterRowColChange(r0, c0, r1, c1); });
    connect(grid, &FlexGrid::BeforeSort, this, [this](int c, int *order) { grid_BeforeSort(c, order); });
    connect(grid, &FlexGrid::AfterSort, this, [this](int c, int order) { grid_AfterSort(c, order); });
    connect(cmdSort, &QPushButton::clicked, this, [this] { cmdSort_Click(); });
    connect(cmdBottom, &QPushButton::clicked, this, [this] { cmdBottom_Click(); });
    connect(cbExec, &QPushButton::clicked, this, [this] { cbExec_Click(); });
    connect(cbEsc, &QPushButton::clicked, this, [this] { cbEsc_Click(); });
    connect(cbClose, &QPushButton::clicked, this, [this] { reject(); });
}

// ---------------------------------------------------------------------------------------------
// The row model

bool frmMasterList::IsText(int col) const { return m_textCols.contains(col); }

bool frmMasterList::HasKey(int row) const { return !grid->TextMatrix(row, m_keyCol).isEmpty(); }

bool frmMasterList::Ticked(int row) const { return grid->CellCheckState(row, m_tickCol) == FlexGrid::CellChecked; }

QString frmMasterList::State(int row) const { return grid->TextMatrix(row, m_stateCol); }

void frmMasterList::SetState(int row, const QString &state) { grid->SetTextMatrix(row, m_stateCol, state); }

bool frmMasterList::IsNewOrChanged(int row) const
{
    const QString s = State(row);
    return s == m_desc.newState || s == m_desc.changedState;
}

// A cell of blanks only (half- or full-width) is empty: a blank typed into a row is never stored
// as its name or code.
bool frmMasterList::CellEmpty(int row, int col) const { return IsEmptyText(grid->TextMatrix(row, col)); }

bool frmMasterList::AllEmpty(int row, const QVector<int> &cols) const
{
    for (int c : cols)
        if (!CellEmpty(row, c))
            return false;
    return true;
}

bool frmMasterList::SameCells(int a, int b, const QVector<int> &cols) const
{
    for (int c : cols)
        if (grid->TextMatrix(a, c) != grid->TextMatrix(b, c))
            return false;
    return true;
}

bool frmMasterList::ShowsAsRead(int row, int col) const
{
    if (!HasKey(row))
        return false;
    const auto read = m_shownAsRead.constFind(grid->TextMatrix(row, m_keyCol));
    return read != m_shownAsRead.cend() && col < read->size() && read->at(col) == grid->TextMatrix(row, col);
}

int frmMasterList::LengthFinding(int row) const
{
    for (int c : m_textCols) {
        const MasterListColumn &mc = m_desc.columns[c];
        if (mc.checkLimit > 0 && CharCount(grid->TextMatrix(row, c)) > mc.checkLimit && !ShowsAsRead(row, c))
            return mc.lengthFinding;
    }
    return 0;
}

void frmMasterList::RefreshMark(int row)
{
    QString mark = grid->TextMatrix(row, 0);
    if (mark.startsWith(QStringLiteral("○")) || mark.startsWith(QStringLiteral("×")))
        mark.remove(0, 1);
    if (m_desc.tick == MasterListDescription::Delete && Ticked(row))
        mark.prepend(QStringLiteral("×"));
    else if (State(row) == m_desc.newState)
        mark.prepend(QStringLiteral("○"));
    grid->SetTextMatrix(row, 0, mark);
}

void frmMasterList::MarkChanged(int row)
{
    if (HasKey(row)) {
        SetState(row, m_desc.changedState);
        return;
    }
    SetState(row, m_desc.newState);
    if (row == m_newRow) {
        grid->SetTextMatrix(row, 0, QString::number(row));
        AppendNewEntryRow();
    }
    RefreshMark(row);
}

void frmMasterList::ResetBlankRow(int row)
{
    SetState(row, QString());
    RefreshMark(row);
    for (int c : m_colour) {
        grid->SetCellBackColor(row, c, White);
        grid->SetCellForeColor(row, c, Black);
    }
}

// The cells of a saved row after a change: empty ones blue with white text, filled ones white
// with black text.
void frmMasterList::PaintContent(int row)
{
    for (int c : m_colour) {
        const bool empty = CellEmpty(row, c);
        grid->SetCellBackColor(row, c, empty ? Blue : White);
        grid->SetCellForeColor(row, c, empty ? White : Black);
    }
}

void frmMasterList::PaintLeftCell(int row, int col)
{
    const bool filled = !CellEmpty(row, col);
    grid->SetCellBackColor(row, col, filled ? White : Blue);
    grid->SetCellForeColor(row, col, filled ? Blue : White);
    if (filled)
        grid->SetCellFontBold(row, col, true);
}

void frmMasterList::PaintTick(int row, bool ticked)
{
    if (ticked) {
        for (int c : m_colour)
            grid->SetCellBackColor(row, c, Grey);
        grid->SetCellBackColor(row, m_tickCol, Grey);
        return;
    }
    PaintContent(row);
    grid->SetCellBackColor(row, m_tickCol, White);
    grid->SetCellForeColor(row, m_tickCol, Black);
}

void frmMasterList::ShowFinding(int finding)
{
    QString text;
    if (finding == 1)
        text = m_desc.emptyText;
    else if (finding == 2)
        text = m_desc.duplicateText;
    else
        for (int c : m_textCols)
            if (m_desc.columns[c].checkLimit > 0 && m_desc.columns[c].lengthFinding == finding)
                text = QStringLiteral("入力できる最大数(") + QString::number(m_desc.columns[c].checkLimit) +
                       QStringLiteral(")を超えています。");
    if (!text.isEmpty())
        ShowMsg(901, text);
}

// Moves the cursor for the screen itself: no leaving checks, no report.
void frmMasterList::SelectCell(int row, int col)
{
    const bool busy = m_busy;
    m_busy = true;
    grid->SetCurrentCell(row, col);
    grid->ShowCell(row, col);
    m_busy = busy;
}

QStringList frmMasterList::RowCells(int row) const
{
    QStringList cells;
    for (int c = 0; c < m_desc.columns.size(); ++c) {
        const MasterListColumn &mc = m_desc.columns[c];
        QString t = grid->TextMatrix(row, c);
        if (mc.cutOnSave && mc.checkLimit > 0 && !ShowsAsRead(row, c))
            t = LeftChars(t, mc.checkLimit);
        cells << t;
    }
    return cells;
}

void frmMasterList::TrackCurrentCell()
{
    m_trackRow = grid->Row();
    m_trackCol = grid->Col();
    m_entryText = grid->TextMatrix(m_trackRow, m_trackCol);
}

// ---------------------------------------------------------------------------------------------
// Opening, loading and the order

void frmMasterList::Load()
{
    m_loaded = false;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        m_ime.SetTarget(grid);
        ResetOrder();
        // The first keys a clerk types land in the current cell (LoadList), also where the
        // buttons come first in the Tab order.
        grid->setFocus();
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
}

void frmMasterList::ResetOrder()
{
    m_busy = true;
    m_sortKey = m_desc.initialSortKey;
    m_sortDir = 2;
    cmdSort->setText(QStringLiteral("表示順"));
    LoadList();
    m_busy = false;
}

void frmMasterList::LoadList()
{
    const bool display = m_sortKey == m_desc.displaySortKey;
    try {
        ClearControls(this);
        m_trackRow = 1;
        m_trackCol = 1;
        m_pending = 0;
        m_entryText.clear();
        if (display || m_sortKey == m_desc.initialSortKey) {
            lblUpDown->setVisible(display);
            cmdUpDown[0]->setVisible(display);
            cmdUpDown[1]->setVisible(display);
        }
        // What a write will verify, read before the rows are shown: a change in between refuses
        // the write rather than being taken for what the list shows.
        m_read.Clear();
        m_read.Take(gDbManager->Connection(), QStringLiteral("SELECT * FROM [") + m_desc.table + QLatin1Char(']'),
                    m_desc.keyColumn);
        const QList<QStringList> rows = m_desc.load(m_sortKey, m_desc.passDirection ? m_sortDir : 2);
        m_shownAsRead.clear();
        grid->SetRedraw(false);
        grid->SetRows(1); // fresh cells: no texts, colours or boxes are left over
        grid->SetRows(1 + static_cast<int>(rows.size()));
        for (int i = 1; i <= rows.size(); ++i) {
            const QStringList &cells = rows[i - 1];
            grid->SetCellCheckState(i, m_tickCol, FlexGrid::CellUnchecked);
            grid->SetTextMatrix(i, 0, QString::number(i));
            for (int c = 1; c < m_desc.columns.size(); ++c) {
                const Role role = m_desc.columns[c].role;
                if (role != Role::Tick && role != Role::State)
                    grid->SetTextMatrix(i, c, cells.value(c));
            }
            QStringList shown;
            for (int c = 0; c < m_desc.columns.size(); ++c)
                shown << grid->TextMatrix(i, c);
            m_shownAsRead.insert(grid->TextMatrix(i, m_keyCol), shown);
            if (m_desc.tick == MasterListDescription::Invalid) {
                const bool invalid = cells.value(m_storedCol) == QStringLiteral("1");
                if (invalid)
                    grid->SetCellCheckState(i, m_tickCol, FlexGrid::CellChecked);
                for (int c : m_colour)
                    grid->SetCellBackColor(i, c, invalid ? Grey : White);
                grid->SetCellBackColor(i, m_tickCol, invalid ? Grey : White);
            }
        }
        AppendNewEntryRow();
        // The cell a clerk types into first: the first text of the first row, which is the
        // new-entry row when the list is empty. Never the tick, which a Space would flip.
        grid->SetCurrentCell(1, m_textCols.value(0, 1));
        TrackCurrentCell();
        grid->SetTopRow(1);
        SetGridSortMark(grid, -1, 1);
        grid->SetRedraw(true);
    } catch (...) {
        grid->SetRedraw(true);
        ShowError();
    }
}

void frmMasterList::AppendNewEntryRow()
{
    const int row = grid->AddItem();
    grid->SetTextMatrix(row, 0, QStringLiteral("*"));
    if (m_storedCol >= 0)
        grid->SetTextMatrix(row, m_storedCol, QStringLiteral("0"));
    m_newRow = row;
}

void frmMasterList::grid_BeforeSort(int col, int *order)
{
    // The tick column's header sorts nothing.
    if (col == m_tickCol) {
        *order = 0;
        return;
    }
    // A text still being typed counts as a change.
    TakeInPendingEdit(false);
    if (ChangeScan() != 0) {
        ShowMsg(901, RefusedSortText());
        *order = 0;
        return;
    }
    // The new-entry row stays out of the sort.
    m_busy = true;
    grid->RemoveItem(m_newRow);
    m_busy = false;
    lblUpDown->setVisible(false);
    cmdUpDown[0]->setVisible(false);
    cmdUpDown[1]->setVisible(false);
}

void frmMasterList::grid_AfterSort(int col, int order)
{
    grid->SetRedraw(false);
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 0, QString::number(r));
    SetGridSortMark(grid, col, order);
    AppendNewEntryRow();
    TrackCurrentCell();
    grid->SetRedraw(true);
    cmdSort->setText(QStringLiteral("表示順"));
}

void frmMasterList::cmdSort_Click()
{
    grid->FinishEdit(true);
    TakeInPendingEdit(false);
    if (ChangeScan() != 0) {
        ShowMsg(901, RefusedSortText());
        return;
    }
    m_sortKey = m_desc.displaySortKey;
    m_sortDir = 1;
    cmdSort->setText(QStringLiteral("表示順▼"));
    m_busy = true;
    LoadList();
    lblUpDown->setVisible(true);
    cmdUpDown[0]->setVisible(true);
    cmdUpDown[1]->setVisible(true);
    m_busy = false;
    TrackCurrentCell();
}

// ---------------------------------------------------------------------------------------------
// ▲/▼, new-entry row, キャンセル

void frmMasterList::ExchangeRows(int a, int b)
{
    auto swapCell = [this](int c, int r1, int r2, bool text) {
        if (text) {
            const QString t = grid->TextMatrix(r1, c);
            grid->SetTextMatrix(r1, c, grid->TextMatrix(r2, c));
            grid->SetTextMatrix(r2, c, t);
            if (!m_desc.moveKeepsBold) {
                const bool bold = grid->CellFontBold(r1, c);
                grid->SetCellFontBold(r1, c, grid->CellFontBold(r2, c));
                grid->SetCellFontBold(r2, c, bold);
            }
        } else {
            const int check = grid->CellCheckState(r1, c);
            grid->SetCellCheckState(r1, c, grid->CellCheckState(r2, c));
            grid->SetCellCheckState(r2, c, check);
        }
        const QColor fore = grid->CellForeColor(r1, c), back = grid->CellBackColor(r1, c);
        grid->SetCellForeColor(r1, c, grid->CellForeColor(r2, c));
        grid->SetCellBackColor(r1, c, grid->CellBackColor(r2, c));
        grid->SetCellForeColor(r2, c, fore);
        grid->SetCellBackColor(r2, c, back);
    };
    for (int c = 1; c < m_desc.columns.size(); ++c) {
        if (c == m_seqCol)
            continue; // the display order stays with the position
        swapCell(c, a, b, c != m_tickCol);
    }
    RefreshMark(a);
    RefreshMark(b);
}

void frmMasterList::OrderShownSeqs(QList<int> &changed)
{
    // The table orders by 有効Flg first, then by 順番 (descending where the list reads it so):
    // each group of rows with one stored validity is ordered apart, in the order shown.
    const bool descending = m_desc.passDirection && m_sortDir == 1;
    QMap<QString, QList<int>> groups;
    for (int row = 1; row < m_newRow; ++row)
        if (HasKey(row))
            groups[m_storedCol >= 0 ? grid->TextMatrix(row, m_storedCol) : QString()].append(row);
    for (QList<int> rows : std::as_const(groups)) {
        if (descending)
            std::reverse(rows.begin(), rows.end());
        QStringList seqs;
        for (int row : rows)
            seqs << grid->TextMatrix(row, m_seqCol);
        const QStringList ordered = MasterRows::OrderedSeqs(seqs);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (ordered.at(i) == seqs.at(i))
                continue;
            grid->SetTextMatrix(rows.at(i), m_seqCol, ordered.at(i));
            if (!changed.contains(rows.at(i)))
                changed.append(rows.at(i));
        }
    }
}

void frmMasterList::cmdUpDown_Click(int index)
{
    const int step = index == 0 ? -1 : 1;
    const int c = grid->Row();
    const int t = c + step;
    if (c < 1 || c >= m_newRow || t < 1 || t >= m_newRow)
        return;
    // A row not saved yet has no place in the table's order: it is moved only once written.
    if (!HasKey(c) || !HasKey(t)) {
        ShowMsg(901, RefusedSortText());
        return;
    }
    // A text still being typed moves along, marked.
    grid->FinishEdit(true);
    TakeInPendingEdit(false);
    m_busy = true;
    const int col = grid->Col();
    // What the move changes in the grid, should the write be refused: the display orders shown
    // and what the rows were read as.
    QStringList seqs;
    for (int row = 1; row < grid->Rows(); ++row)
        seqs << grid->TextMatrix(row, m_seqCol);
    const clsReadStamp read = m_read;
    try {
        grid->SetRedraw(false);
        ExchangeRows(c, t);
        // The two rows exchange their display order; where values are shared (or no value fits
        // between), the rows are renumbered as shown, so that the table gives them back in the
        // order the list now shows.
        QList<int> changed{t, c};
        OrderShownSeqs(changed);
        Connection *conn = gDbManager->Connection();
        DataAccess::InTransaction(conn, [&] {
            // The two rows are named by the places they had when the clerk pressed the button.
            VerifyRowsAsRead(conn, changed, [c, t](int row) { return row == t ? c : row == c ? t : row; });
            QStringList keys;
            for (int row : changed) {
                m_desc.save(RowCells(row), Ticked(row), 2);
                keys << grid->TextMatrix(row, m_keyCol);
            }
            // The moved rows are read as this write left them; the others stay as first read.
            m_read.Renew(conn, keys);
        });
        grid->SetCurrentCell(t, col);
        grid->ShowCell(t, col);
        TrackCurrentCell();
        grid->SetRedraw(true);
    } catch (...) {
        // Neither write stands: the two rows go back to their places with the display orders
        // they showed, and every row the clerk typed in stays as typed and marked (the list is
        // not read again).
        m_read = read;
        ExchangeRows(c, t);
        for (int row = 1; row < grid->Rows() && row <= seqs.size(); ++row)
            grid->SetTextMatrix(row, m_seqCol, seqs.at(row - 1));
        grid->SetCurrentCell(c, col);
        grid->ShowCell(c, col);
        TrackCurrentCell();
        grid->SetRedraw(true);
        ShowError();
    }
    m_busy = false;
}

void frmMasterList::cmdBottom_Click()
{
    grid->setFocus();
    const int col = m_textCols.value(0, 1);
    grid->SetCurrentCell(m_newRow, col);
    grid->ShowCell(m_newRow, col);
}

void frmMasterList::cbEsc_Click()
{
    if (ShowMsg(302, m_desc.subject) != vbYes)
        return;
    ResetOrder();
    TrackCurrentCell();
}

// ---------------------------------------------------------------------------------------------
// Editing

void frmMasterList::grid_BeforeEdit(int row, int col, bool *cancel)
{
    m_ime.SetIMEOpen(false);
    if (!HasKey(row) && col == m_tickCol) {
        grid->SetEditMaxLength(0);
        *cancel = true;
        return;
    }
    if (col != m_tickCol && Ticked(row)) {
        grid->SetEditMaxLength(0);
        *cancel = true;
        return;
    }
    if (IsText(col))
        grid->SetEditMaxLength(m_desc.columns[col].editLimit);
    else if (col != m_tickCol && !StartOtherEdit(row, col)) {
        *cancel = true;
        return;
    }
    if (const ImeMode ime = m_desc.columns[col].ime; ImeModeAllowsJapanese(ime)) {
        m_ime.SetIMEOpen(true);
        m_ime.SetIMEMode(static_cast<int>(ime));
    }
}

bool frmMasterList::StartOtherEdit(int, int) { return false; }

bool frmMasterList::TakesEntry(int row, int col) const
{
    if (col == m_tickCol)
        return HasKey(row);
    return IsText(col) && !Ticked(row);
}

void frmMasterList::EndEdit(int, int) {}

void frmMasterList::grid_AfterEdit(int row, int col)
{
    // A flip of the 削除 tick puts "×" in front of the number or takes it away.
    if (col == m_tickCol && m_desc.tick == MasterListDescription::Delete && row >= 1)
        RefreshMark(row);
    EndEdit(row, col);
}

// Space or the input method's key on the tick cell of a saved row: the colours follow the tick
// the grid is about to flip.
void frmMasterList::grid_KeyDown(int *keyCode)
{
    const int row = grid->Row();
    if (row < 1 || !HasKey(row) || grid->Col() != m_tickCol)
        return;
    if (*keyCode == 32 || *keyCode == FlexGrid::KeyProcess)
        PaintTick(m_trackRow, !Ticked(m_trackRow));
}

// A click has flipped the tick already: the colours follow it.
void frmMasterList::grid_Click()
{
    if (m_trackRow >= 1 && m_trackRow < grid->Rows() && HasKey(m_trackRow) && m_trackCol == m_tickCol)
        PaintTick(m_trackRow, Ticked(m_trackRow));
}

void frmMasterList::ApplyTickRule(int row)
{
    if (m_desc.tick != MasterListDescription::Invalid || row < 1 || row >= grid->Rows())
        return;
    const bool storedInvalid = grid->TextMatrix(row, m_storedCol).toInt() == 1;
    if (storedInvalid != Ticked(row))
        SetState(row, m_desc.changedState);
}

void frmMasterList::grid_BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol)
{
    const int left = m_trackRow;
    m_trackRow = newRow;
    m_trackCol = newCol;
    if (grid->Row() < 1 || m_busy)
        return;
    try {
        m_pending = LeaveCell(left, oldRow, oldCol, newRow, newCol);
    } catch (...) {
        ShowError();
    }
}

int frmMasterList::LeaveCell(int left, int oldRow, int oldCol, int newRow, int)
{
    QString leftText;
    if (oldCol == m_tickCol)
        ApplyTickRule(oldRow);
    else
        leftText = grid->TextMatrix(oldRow, oldCol);
    const bool changed = leftText != m_entryText;
    if (changed) {
        MarkChanged(left);
        if (HasKey(left)) {
            PaintContent(left);
            grid->SetCellBackColor(left, m_tickCol, White);
            grid->SetCellForeColor(left, m_tickCol, Black);
        } else {
            for (int c : m_colour)
                grid->SetCellBackColor(left, c, White);
            grid->SetCellBackColor(left, m_tickCol, White);
        }
        PaintLeftCell(oldRow, oldCol);
    }
    if (newRow != left && (!State(left).isEmpty() || changed))
        return CheckLeftRow(left);
    return 0;
}

int frmMasterList::CheckLeftRow(int row)
{
    if (!HasKey(row) && AllEmpty(row, m_blank) && row != m_newRow) {
        ResetBlankRow(row);
        return 0;
    }
    const bool ticked = Ticked(row);
    if (AllEmpty(row, m_required) && row != m_newRow && (m_desc.requiredWhenTicked || !ticked))
        return 1;
    if (const int tooLong = ticked ? 0 : LengthFinding(row))
        return tooLong;
    if (AllEmpty(row, m_duplicate) || ticked)
        return 0;
    for (int k = 1; k <= m_newRow; ++k)
        if (k != row && !Ticked(k) && SameCells(k, row, m_duplicate))
            return 2;
    return 0;
}

void frmMasterList::grid_AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol)
{
    m_entryText = grid->TextMatrix(newRow, newCol);
    if (m_busy || m_pending == 0)
        return;
    const int finding = m_pending;
    m_pending = 0;
    m_busy = true;
    ShowFinding(finding);
    SetState(oldRow, QString::number(finding));
    const int col = FindingColumn(oldCol);
    grid->SetCurrentCell(oldRow, col);
    grid->ShowCell(oldRow, col);
    m_entryText = grid->TextMatrix(oldRow, col);
    m_busy = false;
}

// ---------------------------------------------------------------------------------------------
// 反映 and closing

void frmMasterList::TakeInPendingEdit(bool closing)
{
    const int row = closing ? grid->Row() : m_trackRow;
    const int col = closing ? grid->Col() : m_trackCol;
    if (row < 1 || row >= grid->Rows())
        return;
    // A keyless row with any filled cell is new, on 反映 and on closing alike, so that typed
    // text is never dropped without the closing question.
    if (grid->TextMatrix(row, col) != m_entryText) {
        if (HasKey(row))
            SetState(row, m_desc.changedState);
        else
            SetState(row, AllEmpty(row, m_blank) ? QString() : m_desc.newState);
    }
    ApplyTickRule(m_trackRow);
}

int frmMasterList::PreSaveCheck()
{
    const int tracked = m_trackRow;
    const bool compare = tracked >= 1 && tracked < grid->Rows() && IsNewOrChanged(tracked) &&
                         !AllEmpty(tracked, m_duplicate) && !Ticked(tracked);
    for (int i = 1; i <= m_newRow; ++i) {
        if (!HasKey(i) && AllEmpty(i, m_blank) && i != m_newRow) {
            ResetBlankRow(i);
            continue;
        }
        const bool ticked = Ticked(i);
        int finding = 0;
        if (IsNewOrChanged(i) && AllEmpty(i, m_required) && (m_desc.requiredWhenTicked || !ticked))
            finding = 1;
        else if (compare && i != tracked && !ticked && SameCells(i, tracked, m_duplicate))
            finding = 2;
        // A row the clerk did not change is stored as read, whatever its length: only a row that
        // is written is measured.
        if (finding == 0 && !ticked && IsNewOrChanged(i))
            finding = LengthFinding(i);
        if (finding == 0 && !State(i).isEmpty() && !IsNewOrChanged(i))
            finding = State(i).toInt();
        if (finding != 0) {
            if (finding == 2)
                SelectCell(tracked, m_duplicate.value(0));
            else
                SelectCell(i, grid->Col() >= 1 ? grid->Col() : m_textCols.value(0, 1));
            return finding;
        }
    }
    return 0;
}

bool frmMasterList::CellsReadWhole()
{
    for (int r = 1; r < grid->Rows(); ++r) {
        if (!IsNewOrChanged(r) || (m_desc.tick == MasterListDescription::Delete && Ticked(r)))
            continue;
        for (int c : m_textCols) {
            // A text shown as read is stored as read; any other is no longer than its editor
            // takes (within its column), whether or not the row's findings measure it.
            if (ShowsAsRead(r, c))
                continue;
            const int limit = m_desc.columns[c].editLimit;
            if (StoredTextRefusal(grid->TextMatrix(r, c), limit).isEmpty())
                continue;
            grid->setFocus();
            SelectCell(r, c);
            TakeTextCell(grid, r, c, limit); // says why, naming the row and the column
            return false;
        }
    }
    return true;
}

int frmMasterList::ChangeScan()
{
    for (int r = 1; r < grid->Rows(); ++r) {
        if (IsNewOrChanged(r) || (m_desc.tick == MasterListDescription::Delete && Ticked(r)))
            return 1;
        if (!State(r).isEmpty())
            return State(r).toInt();
    }
    return 0;
}

void frmMasterList::VerifyRowsAsRead(Connection *conn, const QList<int> &rows,
                                     const std::function<int(int)> &shownAt) const
{
    // The stored rows among them (a new row has nothing to have been read) for which pick holds.
    const auto named = [&](const std::function<bool(const QString &key)> &pick) {
        QStringList names;
        for (int r : rows) {
            if (!HasKey(r) || !pick(grid->TextMatrix(r, m_keyCol)))
                continue;
            QStringList texts;
            for (int c : m_textCols)
                if (!grid->TextMatrix(r, c).isEmpty())
                    texts << grid->TextMatrix(r, c);
            names << QString::number(shownAt ? shownAt(r) : r) + QStringLiteral("行目（") +
                         texts.join(QStringLiteral("　")) + QStringLiteral("）");
        }
        return names.isEmpty() ? QString() : m_desc.subject + QStringLiteral("の") + names.join(QStringLiteral("、"));
    };
    if (m_read.IsEmpty()) {
        if (const QString whose = named([](const QString &) { return true; }); !whose.isEmpty())
            DataAccess::RaiseError(clsReadStamp::UnreadText(whose), m_desc.formName);
        return;
    }
    const QStringList changed = m_read.ChangedKeys(conn);
    if (const QString whose = named([&changed](const QString &key) { return changed.contains(key); }); !whose.isEmpty())
        DataAccess::RaiseError(clsReadStamp::ChangedText(whose), m_desc.formName);
}

// The rows are checked against what the list read and written in one transaction: a refusal
// writes none. A row whose writing fails stops the writing there: the rows before it stay
// written and unmarked, it and the rows after it stay marked, and the list is not read again.
bool frmMasterList::WriteRows()
{
    QList<int> rows;
    for (int r = 1; r < grid->Rows(); ++r)
        if ((m_desc.tick == MasterListDescription::Delete && Ticked(r)) || IsNewOrChanged(r))
            rows << r;
    Connection *conn = gDbManager->Connection();
    qsizetype written = 0;
    std::exception_ptr failed;
    try {
        DataAccess::InTransaction(conn, [&] {
            VerifyRowsAsRead(conn, rows);
            for (; written < rows.size(); ++written) {
                const int r = rows.at(written);
                try {
                    DataAccess::InTransaction(conn, [&] {
                        if (m_desc.tick == MasterListDescription::Delete && Ticked(r))
                            m_desc.remove(grid->TextMatrix(r, m_keyCol));
                        else
                            m_desc.save(RowCells(r), Ticked(r), 1);
                    });
                } catch (...) {
                    failed = std::current_exception();
                    break;
                }
            }
        });
    } catch (...) {
        ShowError();
        return false;
    }
    for (qsizetype i = 0; i < written; ++i)
        SetState(rows.at(i), QString());
    if (failed) {
        try {
            std::rethrow_exception(failed);
        } catch (...) {
            ShowError();
        }
        return false;
    }
    ResetOrder();
    return true;
}

void frmMasterList::cbExec_Click()
{
    if (grid->Row() < 1 && !m_desc.execFromHeaderRow)
        return;
    const int row = grid->Row(), col = grid->Col();
    grid->FinishEdit(true);
    TakeInPendingEdit(false);
    const auto backToCell = [&] {
        grid->setFocus();
        SelectCell(row, col);
    };
    if (const int finding = PreSaveCheck()) {
        ShowFinding(finding);
        backToCell();
        return;
    }
    if (const int scan = ChangeScan(); scan != 1) {
        ShowFinding(scan);
        backToCell();
        return;
    }
    if (!CellsReadWhole())
        return;
    WaitCursorScope wait;
    const bool written = WriteRows();
    wait.End();
    if (written)
        ShowMsg(902, QStringLiteral("保存しました。"));
}

bool frmMasterList::QueryUnload()
{
    if (grid->Row() < 1 && !m_desc.execFromHeaderRow)
        return true;
    const int row = grid->Row(), col = grid->Col();
    grid->FinishEdit(true);
    TakeInPendingEdit(true);
    if (ChangeScan() == 0)
        return true;
    const auto backToCell = [&] {
        grid->setFocus();
        SelectCell(row, col);
    };
    // The question comes only when every cell it would store reads whole.
    if (!CellsReadWhole())
        return false;
    switch (ShowMsg(201, m_desc.subject)) {
    case vbYes:
        if (const int finding = PreSaveCheck()) {
            ShowFinding(finding);
            backToCell();
            return false;
        }
        // A failed writing keeps the window open with the unsaved rows still marked.
        return WriteRows();
    case vbNo: return true;
    default: backToCell(); return false;
    }
}

void frmMasterList::Form_Unload()
{
    try {
        m_ime = clsIME();
        if (m_loaded) // a window that never opened keeps the stored position
            SaveFormPos(this);
    } catch (...) {
    }
}
