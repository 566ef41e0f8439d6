// The element and parts tabs of the estimate screen: the lines of one item at a time in
// flxMkElm and flxCpElm, edited through the line grids both estimate editors share, and the row
// buttons under the item grid and the two line grids.
#include "estimates/frmCsEstimate.h"

#include "core/basMain.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TabStrip.h"
#include "templates/basGridCascade.h"
#include "templates/basLineGrids.h"
#include "ui/clsIME.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

static_assert(int(frmCsEstimate::McSel) == EgSel && int(frmCsEstimate::McSuryo) == EgSuryo);
static_assert(int(frmCsEstimate::CcSuryo) == PgSuryo && int(frmCsEstimate::CcMstPrice) == PgUnit);

} // namespace

void frmCsEstimate::ConnectLinesHandlers()
{
    for (int t : {TabMkElm, TabCpElm}) {
        FlexGrid *g = LineTab(t).Grid;
        connect(g, &FlexGrid::EnterGrid, this, [this, t] { flxLine_GotFocus(t); });
        connect(g, &FlexGrid::BeforeEdit, this,
                [this, t](int r, int c, bool *cancel) { flxLine_BeforeEdit(t, r, c, cancel); });
        connect(g, &FlexGrid::AfterEdit, this, [this, t](int r, int c) { flxLine_AfterEdit(t, r, c); });
        connect(g, &FlexGrid::RowColChange, this, [this, t](int r, int c) { flxLine_RowColChange(t, r, c); });
        connect(g, &FlexGrid::KeyPressEdit, this, [this, t](int, int c, int *key) { flxLine_KeyPressEdit(t, c, key); });
    }
    for (int i : {TabItem, TabMkElm, TabCpElm}) {
        const std::pair<QPushButton *, GridRowOp> buttons[] = {
            {cmdUp[i], GridRowOp::Up},     {cmdDown[i], GridRowOp::Down},      {cmdAdd[i], GridRowOp::Insert},
            {cmdCopy[i], GridRowOp::Copy}, {cmdLineDel[i], GridRowOp::Delete}, {cmdAllDel[i], GridRowOp::ClearAll}};
        for (const auto &[button, op] : buttons)
            connect(button, &QPushButton::clicked, this, [this, i, op] { cmdRow_Click(i, op); });
    }
}

void frmCsEstimate::ShadeMakeElmtGrid() { ShadeGridColumns(flxMkElm, {McPrice}); }

void frmCsEstimate::ShadeCmpltElmtGrid() { ShadeGridColumns(flxCpElm, {CcMaker, CcPrice}); }

// ---------------------------------------------------------------------------------------
// Editing the lines
// ---------------------------------------------------------------------------------------

void frmCsEstimate::flxLine_GotFocus(int Tab)
{
    if (Ime)
        Ime->SetTarget(LineTab(Tab).Grid);
}

// The start of a cell edit: its text is noted, the input method closed, and the cell offered
// what the tables hold for the line (typing is taken too). No item on view, no edit.
void frmCsEstimate::flxLine_BeforeEdit(int Tab, int Row, int Col, bool *Cancel)
{
    try {
        const LinePage page = LineTab(Tab);
        FocusText = RTrim(page.Grid->TextMatrix(Row, Col));
        page.Grid->SetComboList(QString());
        if (Ime)
            Ime->SetIMEOpen(false);
        if (Tab == TabMkElm)
            ElementGridBeforeEdit(page, EstimateLineRules, Row, Col, Cancel);
        else
            PartsGridBeforeEdit(page, EstimateLineRules, Row, Col, Cancel);
    } catch (...) {
        *Cancel = true;
        ShowError();
    }
}

// A committed cell edit settles and prices the line; then, even when the text stayed as it was,
// the page sum, the totals and the changed estimate. A failure keeps what the user typed.
void frmCsEstimate::flxLine_AfterEdit(int Tab, int Row, int Col)
{
    const LinePage page = LineTab(Tab);
    try {
        if (Tab == TabMkElm)
            ElementGridAfterEdit(page, {{lblPriceKbn->text(), McMstPrice, McPrice}}, Row, Col, FocusText);
        else
            PartsGridAfterEdit(page, EstimateLineRules, Row, Col, FocusText);
    } catch (...) {
        ShowError();
    }
    try {
        ShowLinePageSum(page);
    } catch (...) {
        ShowError();
    }
    RecalcTotals();
    ScreenEdited = true;
}

// Moving into 一括選択 of a row below another offers the ID above; nothing is looked up.
void frmCsEstimate::flxLine_RowColChange(int Tab, int Row, int Col)
{
    try {
        CopyPickFromRowAbove(LineTab(Tab).Grid, Row, Col, McSel);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::flxLine_KeyPressEdit(int Tab, int Col, int *KeyAscii)
{
    LineGridKeyPress(LineTab(Tab), Col, KeyAscii);
}

// ---------------------------------------------------------------------------------------
// Row buttons
// ---------------------------------------------------------------------------------------

// ▲ ▼ 行挿入 move rows and change no amount; 行複写, 行削除 and 全行削除 show the page sum anew and
// run the totals, and so does any change of the item rows (their lines follow them). ▲ marks the
// estimate changed only when a row moved, ▼ always.
void frmCsEstimate::cmdRow_Click(int Index, GridRowOp Op)
{
    FlexGrid *grid = Index == TabItem ? flxItem : LineTab(Index).Grid;
    const bool amounts = Op == GridRowOp::Copy || Op == GridRowOp::Delete || Op == GridRowOp::ClearAll;
    try {
        std::function<int(int)> moved;
        const bool changed = RunGridRowOp(grid, Op, &moved);
        if (changed || Op == GridRowOp::Down)
            ScreenEdited = true;
        if (Index == TabItem) {
            if (changed)
                ItemLinesFollow(moved);
        } else if (amounts) {
            ShowLinePageSum(LineTab(Index));
        }
        grid->setFocus();
        if (amounts || (Index == TabItem && changed))
            RecalcTotals();
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::ItemLinesFollow(const std::function<int(int)> &Moved)
{
    // A line tab that is not in front gives back any lines it still shows, so that they move too,
    // and comes back to the item it showed.
    const int front = tabCsEst->Tab();
    for (int t : {TabMkElm, TabCpElm})
        if (t != front)
            ParkLineTab(t);
    HeldLinesFollowItemMoves(CsMkElms, &clsCsMakeElmt::EstItemNo, Moved);
    HeldLinesFollowItemMoves(CsCpElms, &clsCsCmpltElmt::EstItemNo, Moved);
    for (int t : {TabMkElm, TabCpElm})
        if (t != front)
            SwitchFollowsItemMoves(LineTab(t), Moved);
}
