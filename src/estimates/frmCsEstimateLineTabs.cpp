// The element and parts tabs of the estimate editor: the lines of one item at a time in
// flxMkElm and flxCpElm, edited through the line grids both estimate editors share, the row
// buttons under the item grid and the two line grids, and the lines of every item.
#include "estimates/frmCsEstimateLineTabs.h"

#include "estimates/clsCsEstimateDraft.h"
#include "estimates/clsCsItem.h"
#include "estimates/frmCsEstimateLayoutKit.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "prices/basTessavik.h"
#include "ui/basControlUtil.h"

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

// The grids are laid out as the shared line pages read them.
static_assert(int(frmCsEstimateFrame::IcItem) == IgItem && int(frmCsEstimateFrame::IcGrantRepair) == IgGrantRepair);
static_assert(int(frmCsEstimateFrame::McSel) == 1 && int(frmCsEstimateFrame::McMakeElmt) == 2);
static_assert(int(frmCsEstimateFrame::CcPartsNm) == PgPartsNm && int(frmCsEstimateFrame::CcPrice) == PgPrice);

// The shared page code and this class number the columns separately, so these checks tie the two
// enums together at compile time. Moving a column in one of them stops the build instead of
// letting a price be read as a quantity.
static_assert(int(frmCsEstimateFrame::McSel) == EgSel && int(frmCsEstimateFrame::McSuryo) == EgSuryo);
static_assert(int(frmCsEstimateFrame::CcSuryo) == PgSuryo && int(frmCsEstimateFrame::CcMstPrice) == PgUnit);
static_assert(int(frmCsEstimateFrame::CcHand) == PgHand);

} // namespace

// Call this once the item tab and both line tabs are built, because the grid, switch and button
// pointers are read here as they stand. Window() is the context object of the connections, which
// end with it. The handlers keep this, so the object must live as long as they can fire.
void frmCsEstimateLineTabs::ConnectLinesHandlers()
{
    // QComboBox emits activated for a choice by the user, not for changes made in code, so
    // refilling the switch does not start a store and show of lines.
    for (int i : {TabMkElm, TabCpElm})
        QObject::connect(cboSelectItem[i], qOverload<int>(&QComboBox::activated), Window(),
                         [this, i](int) { cboSelectItem_Click(i); });
    QObject::connect(cmdInsEstMst, &QPushButton::clicked, Window(), [this] { cmdInsEstMst_Click(); });
    // The lines of rows that are no items go when the item grid is left.
    QObject::connect(flxItem, &FlexGrid::LeaveGrid, Window(), [this] {
        // An exception must not leave a slot and pass through Qt's event handling, so it is caught
        // and shown here. The false that PurgeItemLines may return is not needed at this point.
        try {
            PurgeItemLines();
        } catch (...) {
            ShowError();
        }
    });
    for (int t : {TabMkElm, TabCpElm}) {
        FlexGrid *g = LineTab(t).Grid;
        QObject::connect(g, &FlexGrid::EnterGrid, Window(), [this, t] { flxLine_GotFocus(t); });
        QObject::connect(g, &FlexGrid::BeforeEdit, Window(),
                         [this, t](int r, int c, bool *cancel) { flxLine_BeforeEdit(t, r, c, cancel); });
        QObject::connect(g, &FlexGrid::AfterEdit, Window(), [this, t](int r, int c) { flxLine_AfterEdit(t, r, c); });
        QObject::connect(g, &FlexGrid::RowColChange, Window(),
                         [this, t](int r, int c) { flxLine_RowColChange(t, r, c); });
        QObject::connect(g, &FlexGrid::KeyPressEdit, Window(),
                         [this, t](int, int c, int *key) { flxLine_KeyPressEdit(t, c, key); });
    }
    // The tab index picks the button as well as the grid: the button arrays share their index with
    // the tabs, and cmdRow_Click finds the grid from the same number.
    for (int i : {TabItem, TabMkElm, TabCpElm}) {
        const std::pair<QPushButton *, GridRowOp> buttons[] = {
            {cmdUp[i], GridRowOp::Up},     {cmdDown[i], GridRowOp::Down},      {cmdAdd[i], GridRowOp::Insert},
            {cmdCopy[i], GridRowOp::Copy}, {cmdLineDel[i], GridRowOp::Delete}, {cmdAllDel[i], GridRowOp::ClearAll}};
        for (const auto &[button, op] : buttons)
            QObject::connect(button, &QPushButton::clicked, Window(), [this, i, op] { cmdRow_Click(i, op); });
    }
}

// LineTab names the same column in ShadedCols. The two lists have to be changed together, as do
// those of the parts grid.
void frmCsEstimateLineTabs::ShadeMakeElmtGrid() { ShadeGridColumns(flxMkElm, {McPrice}); }

void frmCsEstimateLineTabs::ShadeCmpltElmtGrid() { ShadeGridColumns(flxCpElm, {CcMaker, CcPrice}); }

// ---------------------------------------------------------------------------------------
// Editing the lines
// ---------------------------------------------------------------------------------------

void frmCsEstimateLineTabs::flxLine_GotFocus(int Tab)
{
    // Both line grids share one input method helper, so it is pointed at the grid just entered.
    // Ime may be null, and the grid then works without it.
    if (Ime)
        Ime->SetTarget(LineTab(Tab).Grid);
}

// The start of a cell edit: its text is noted, the input method closed, and the cell offered
// what the tables hold for the line (typing is taken too). No item on view, no edit.
void frmCsEstimateLineTabs::flxLine_BeforeEdit(int Tab, int Row, int Col, bool *Cancel)
{
    try {
        const LinePage page = LineTab(Tab);
        // FocusText is the text before the edit. flxLine_AfterEdit hands it on so that the shared
        // code can compare it with what was committed. It is one field for both grids, which is
        // enough as one cell is edited at a time.
        FocusText = RTrim(page.Grid->TextMatrix(Row, Col));
        // The list is emptied first, so a cell that gets no list of its own does not offer the one
        // from the cell edited before.
        page.Grid->SetComboList(QString());
        if (Ime)
            Ime->SetIMEOpen(false);
        if (Tab == TabMkElm)
            ElementGridBeforeEdit(page, EstimateLineRules, Row, Col, Cancel);
        else
            PartsGridBeforeEdit(page, EstimateLineRules, Row, Col, Cancel);
    } catch (...) {
        *Cancel = true;
        // Cancel is already set when the message appears, so a cell whose lookup failed is not
        // opened with half its preparation done.
        ShowError();
    }
}

// A committed cell edit settles and prices the line; then, even when the text stayed as it was,
// the page sum, the totals and the changed estimate. A failure keeps what the user typed.
void frmCsEstimateLineTabs::flxLine_AfterEdit(int Tab, int Row, int Col)
{
    const LinePage page = LineTab(Tab);
    // Pricing and the page sum have a try block each. When pricing throws, the text stays in the
    // cell and the sum is still taken from what the grid now holds.
    try {
        if (Tab == TabMkElm)
            ElementGridAfterEdit(page, {{PriceClass(), McMstPrice, McPrice, McHand}}, Row, Col, FocusText);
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
    // This stands outside both try blocks, so the totals are run and the estimate is marked as
    // changed after a failed pricing too.
    RecalcTotals();
    ScreenEdited = true;
}

// Moving into 一括選択 of a row below another offers the ID above; nothing is looked up.
void frmCsEstimateLineTabs::flxLine_RowColChange(int Tab, int Row, int Col)
{
    try {
        // McSel serves both grids, since 一括選択 is column 1 in the parts grid as well.
        CopyPickFromRowAbove(LineTab(Tab).Grid, Row, Col, McSel);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimateLineTabs::flxLine_KeyPressEdit(int Tab, int Col, int *KeyAscii)
{
    LineGridKeyPress(LineTab(Tab), Col, KeyAscii);
}

// ---------------------------------------------------------------------------------------
// Row buttons
// ---------------------------------------------------------------------------------------

// ▲ ▼ 行挿入 move rows and change no amount; 行複写, 行削除 and 全行削除 show the page sum anew and
// run the totals, and so does any change of the item rows (their lines follow them). ▲ marks the
// estimate changed only when a row moved, ▼ always.
void frmCsEstimateLineTabs::cmdRow_Click(int Index, GridRowOp Op)
{
    FlexGrid *grid = Index == TabItem ? flxItem : LineTab(Index).Grid;
    const bool amounts = Op == GridRowOp::Copy || Op == GridRowOp::Delete || Op == GridRowOp::ClearAll;
    try {
        // RunGridRowOp fills this with the mapping from old item row to new. It is used for the
        // item grid alone, and there only when the operation changed something.
        std::function<int(int)> moved;
        const bool changed = RunGridRowOp(grid, Op, &moved);
        if (changed || Op == GridRowOp::Down)
            ScreenEdited = true;
        // The lines take their new item numbers before the totals run below, so the totals do not
        // count lines under rows that have gone. Moving an item row up therefore runs the totals
        // although amounts is false, while moving a line up in a line grid does not.
        if (Index == TabItem) {
            if (changed)
                ItemLinesFollow(moved);
        } else if (amounts) {
            ShowLinePageSum(LineTab(Index));
        }
        // The click gave the focus to the button. Handing it back lets the user go on with the
        // keyboard in the grid.
        grid->setFocus();
        if (amounts || (Index == TabItem && changed))
            RecalcTotals();
    } catch (...) {
        ShowError();
    }
}

// Works in three steps that must keep their order: lines on view go back to the held lists, the
// held lines are renumbered, then the switches follow. If item row 2 moves to 1, Moved(2) gives 1
// and the held lines numbered 2 become lines of item 1.
void frmCsEstimateLineTabs::ItemLinesFollow(const std::function<int(int)> &Moved)
{
    // A line tab that is not in front gives back any lines it still shows, so that they move too,
    // and comes back to the item it showed.
    const int front = tabCsEst->Tab();
    for (int t : {TabMkElm, TabCpElm})
        if (t != front)
            ParkLineTab(t);
    // Only held lines are renumbered here. Lines still standing in a grid would keep their old
    // item number, which is why the loop above parks the tabs first.
    HeldLinesFollowItemMoves(CsMkElms, &clsCsMakeElmt::EstItemNo, Moved);
    HeldLinesFollowItemMoves(CsCpElms, &clsCsCmpltElmt::EstItemNo, Moved);
    for (int t : {TabMkElm, TabCpElm})
        if (t != front)
            SwitchFollowsItemMoves(LineTab(t), Moved);
}

// Builds tab 2 or 3 into frame and fills the control arrays at that index. LineTab reads those
// arrays, so it gives usable pages only after this has run for the tab.
void frmCsEstimateLineTabs::BuildLineTab(QFrame *frame, int index)
{
    using namespace CsEstimateLayoutKit;
    const bool mk = index == TabMkElm;
    FlexGrid *g;
    if (mk) {
        // Headings and widths are parallel lists, eight entries each for columns 0 to 7, in the
        // order of the Mc column numbers. A new column needs an entry in both lists and a number
        // in the enum.
        g = flxMkElm = MakeEditGrid(frame, QStringLiteral("flxMkElm"), LineRows,
                                    {QString(), QStringLiteral("一括選択"), QStringLiteral("製作要素"),
                                     QStringLiteral("原材料等"), QStringLiteral("数量"), QStringLiteral("ﾏｽﾀ価格"),
                                     QStringLiteral("価格"), QStringLiteral("単価")},
                                    {450, 900, 3600, 5200, 700, 1300, 1400, 1300});
        // Hidden columns still hold data: pricing is given both McMstPrice and McHand after an
        // edit, and MakeElmtOfRow reads McHand back into the line.
        g->SetColHidden(McMstPrice, true);
        g->SetColHidden(McHand, true);
        // Amounts are shown whole with thousands separators, 12500 as 12,500.
        for (int col : {McSuryo, McMstPrice, McPrice}) {
            g->SetColFormat(col, QStringLiteral("#,##0"));
            g->SetColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        }
    } else {
        // Ten headings and ten widths for columns 0 to 9, in the order of the Cc column numbers,
        // which the shared parts code reads by its own Pg numbers.
        g = flxCpElm =
            MakeEditGrid(frame, QStringLiteral("flxCpElm"), LineRows,
                         {QString(), QStringLiteral("一括選択"), QStringLiteral("部品名称"), QStringLiteral("部品型式"),
                          QStringLiteral("部品ｺｰﾄﾞ"), QStringLiteral("ﾒｰｶｰ名"), QStringLiteral("数量"),
                          QStringLiteral("マスタ価格"), QStringLiteral("価格"), QStringLiteral("単価")},
                         {450, 900, 2800, 2700, 1500, 2100, 700, 1300, 1400, 1300});
        g->SetColHidden(CcMstPrice, true);
        g->SetColHidden(CcHand, true);
        for (int col : {CcSuryo, CcMstPrice, CcPrice}) {
            g->SetColFormat(col, QStringLiteral("#,##0"));
            g->SetColAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    FitColumns(g, g->verticalScrollBar()->sizeHint().width());

    cboSelectItem[index] = MakeIndexed(MakeList(frame, QString(), 800), QStringLiteral("cboSelectItem"), index);
    // The item switch chooses what the grid shows; it is no part of the estimate.
    cboSelectItem[index]->setProperty("Tag", QStringLiteral("Attached"));
    lblItemIdx[index] =
        MakeIndexed(MakeDisplayLabel(frame, QString(), 450, Qt::AlignCenter), QStringLiteral("lblItemIdx"), index);
    lblItemIdx[index]->setFixedWidth(TwipsToPx(450));
    lblItemName[index] = MakeIndexed(MakeDisplayLabel(frame, QString(), 6000), QStringLiteral("lblItemName"), index);
    // 種目 and 採型区分 of the item on view, kept for the grid's lists (lblItemName shows them).
    lblItem[index] = MakeIndexed(KeyLabel(frame, QString()), QStringLiteral("lblItem"), index);
    lblPickKbn[index] = MakeIndexed(KeyLabel(frame, QString()), QStringLiteral("lblPickKbn"), index);
    lblSumPrice[index] = MakeIndexed(Amount(frame, QString()), QStringLiteral("lblSumPrice"), index);

    auto *top = new QHBoxLayout;
    top->setSpacing(TwipsToPx(kGap));
    top->addWidget(Caption(frame, QStringLiteral("種目選択：")));
    top->addWidget(cboSelectItem[index]);
    top->addWidget(lblItemIdx[index]);
    top->addWidget(lblItemName[index], 1);
    auto *under = new QHBoxLayout;
    under->addWidget(BuildRowButtons(frame, index));
    under->addStretch();
    under->addWidget(
        Caption(frame, mk ? QStringLiteral("種目別製作要素合計：") : QStringLiteral("種目別完成要素合計：")));
    under->addWidget(lblSumPrice[index]);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(90));
    v->addLayout(top);
    // The stretch of 1 gives the grid the spare height of the tab, while the rows above and below
    // it keep theirs.
    v->addWidget(g, 1, Qt::AlignLeft);
    v->addLayout(under);
    v->addWidget(BuildTotals(frame, index));
}

// Gathers the controls and column numbers of one tab into the form the shared page routines take.
// The page holds pointers to the live controls, so building it anew at each call costs little and
// changes nothing on screen. Tab must be TabMkElm or TabCpElm: it indexes the arrays, and anything
// but TabMkElm is taken as the parts tab.
LinePage frmCsEstimateLineTabs::LineTab(int Tab) const
{
    const bool mk = Tab == TabMkElm;
    LinePage p;
    p.Items = flxItem;
    p.Grid = mk ? flxMkElm : flxCpElm;
    p.ItemSwitch = cboSelectItem[Tab];
    p.ItemIdx = lblItemIdx[Tab];
    p.ItemName = lblItemName[Tab];
    p.Item = lblItem[Tab];
    p.PickKbn = lblPickKbn[Tab];
    p.Sum = lblSumPrice[Tab];
    p.NameCol = mk ? int(McMakeElmt) : int(CcPartsNm);
    p.PriceCol = mk ? int(McPrice) : int(CcPrice);
    p.QtyCol = mk ? int(McSuryo) : int(CcSuryo);
    p.ShadedCols = mk ? QList<int>{McPrice} : QList<int>{CcMaker, CcPrice};
    p.MinRows = LineRows;
    return p;
}

void frmCsEstimateLineTabs::RefreshMakeElmtSwitch(QList<clsCsMakeElmt> &Lines)
{
    // The switch is refilled first because the lines to show are those of the item chosen in it.
    RefillItemSwitch(LineTab(TabMkElm));
    ShowMakeElmtLines(Lines);
}

void frmCsEstimateLineTabs::RefreshCmpltElmtSwitch(QList<clsCsCmpltElmt> &Lines)
{
    RefillItemSwitch(LineTab(TabCpElm));
    ShowCmpltElmtLines(Lines);
}

// Moves the chosen item's lines out of Lines into the grid. Lines already on view must be stored
// or parked beforehand, since the grid's rows are overwritten.
void frmCsEstimateLineTabs::ShowMakeElmtLines(QList<clsCsMakeElmt> &Lines)
{
    const LinePage page = LineTab(TabMkElm);
    ItemRowTexts it;
    const int n = BeginShowElementLines(page, true, it);
    // With no item to show there is nothing to move, and Lines keeps what it holds.
    if (n == 0)
        return;
    // The customer's class is the same for all rows, so it is read once, ahead of the loop.
    const QString priceClass = PriceClass();
    MoveLinesToGrid(page, Lines, &clsCsMakeElmt::EstItemNo, n, [&](int row, const clsCsMakeElmt &m) {
        flxMkElm->SetTextMatrix(row, McMakeElmt, m.MakeElmt);
        flxMkElm->SetTextMatrix(row, McMaterials, m.Materials);
        flxMkElm->SetTextMatrix(row, McSuryo, m.Suryo);
        flxMkElm->SetTextMatrix(row, McPrice, m.Price);
        flxMkElm->SetTextMatrix(row, McHand, m.HandUnit);
        // This comes after the quantity, price and hand unit are in the row, as it works on the
        // row's cells and is told their columns.
        ShowElementUnitPrices(page, it, {{priceClass, McMstPrice, McPrice, McHand}}, row);
        return CCur(Val(m.Price));
    });
}

void frmCsEstimateLineTabs::ShowCmpltElmtLines(QList<clsCsCmpltElmt> &Lines)
{
    ShowPartLines(LineTab(TabCpElm), Lines, &clsCsCmpltElmt::EstItemNo, true);
}

// Reads one grid row back into a record. EstItemNo stays empty here; KeepGridLines and
// ParkLinePage are given that member to deal with it. ﾏｽﾀ価格 is not read back, because it is priced
// afresh whenever the lines are shown.
clsCsMakeElmt frmCsEstimateLineTabs::MakeElmtOfRow(int Row) const
{
    auto text = [&](int c) { return RTrim(flxMkElm->TextMatrix(Row, c)); };
    clsCsMakeElmt m;
    m.MakeElmt = text(McMakeElmt);
    m.Materials = text(McMaterials);
    m.Suryo = text(McSuryo);
    m.Price = text(McPrice);
    m.HandUnit = text(McHand);
    return m;
}

clsCsCmpltElmt frmCsEstimateLineTabs::CmpltElmtOfRow(int Row) const { return PartOfRow<clsCsCmpltElmt>(flxCpElm, Row); }

// This is const because it writes to the list passed in, not to the held lines as such.
// cboSelectItem_Click passes the held list itself, GetMakeElmtLines a copy.
void frmCsEstimateLineTabs::StoreMakeElmtLines(QList<clsCsMakeElmt> &Lines) const
{
    KeepGridLines(LineTab(TabMkElm), Lines, &clsCsMakeElmt::EstItemNo, [this](int r) { return MakeElmtOfRow(r); });
}

bool frmCsEstimateLineTabs::DraftLinesReadWhole(const clsCsEstimateDraft &Draft)
{
    // Makes the callback for one tab. The tab is captured by value, so the inner function stays
    // valid after this one has returned.
    const auto bring = [this](int tab) {
        return [this, tab](const QString &itemNo, int row, int col) { BringToLine(tab, itemNo, row, col); };
    };
    const auto bringToItem = [this](int row, int col) {
        if (tabCsEst->Tab() != TabItem)
            tabCsEst->SetTab(TabItem);
        PutOnCell(flxItem, row, col);
    };
    // Items are checked first, then element lines, then part lines. The && stops at the first
    // refusal, so the user gets one message and is put on one cell.
    return ItemTextsReadWhole(flxItem, &ItemsAsRead, bringToItem) &&
           LinesReadWhole(Draft.MkElms, LineTab(TabMkElm), &clsCsMakeElmt::EstItemNo, &clsCsMakeElmt::MakeElmt,
                          &clsCsMakeElmt::Suryo, MakeElmtTextCols<clsCsMakeElmt>(McMakeElmt, McMaterials),
                          &clsCsMakeElmt::Price, &MkElmsAsRead, bring(TabMkElm)) &&
           LinesReadWhole(Draft.CpElms, LineTab(TabCpElm), &clsCsCmpltElmt::EstItemNo, &clsCsCmpltElmt::PartsNm,
                          &clsCsCmpltElmt::Suryo, PartTextCols<clsCsCmpltElmt>(), &clsCsCmpltElmt::Price, &CpElmsAsRead,
                          bring(TabCpElm));
}

// ItemNo counts items, not grid rows. With items in rows 1, 3 and 4, ItemNo 2 leads to row 3: row
// 1 raises n to 1, row 2 is passed over, and row 3 raises it to 2.
void frmCsEstimateLineTabs::BringToLine(int Tab, const QString &ItemNo, int Row, int Col)
{
    // The draft numbers the item rows in use 1 to n in row order: the n-th such row of the grid.
    int itemRow = 0;
    for (int r = 1, n = 0; r < flxItem->Rows() && itemRow == 0; ++r)
        if (IsItemRow(flxItem, r) && ++n == static_cast<int>(Val(ItemNo)))
            itemRow = r;
    // The item has no row in the grid, so tab, switch and focus stay as they are.
    if (itemRow == 0)
        return;
    // The tab changes before the item is chosen, since a tab change parks the lines and refills
    // the switch, and would undo a choice made earlier.
    if (tabCsEst->Tab() != Tab)
        tabCsEst->SetTab(Tab);
    BringToItemLine(LineTab(Tab), itemRow, Row, Col, [this, Tab] { cboSelectItem_Click(Tab); });
}

void frmCsEstimateLineTabs::StoreCmpltElmtLines(QList<clsCsCmpltElmt> &Lines) const
{
    KeepGridLines(LineTab(TabCpElm), Lines, &clsCsCmpltElmt::EstItemNo, [this](int r) { return CmpltElmtOfRow(r); });
}

// Unlike the Store methods, which leave the lines in the grid, this ends with no item on view.
// Afterwards the held list alone has the lines of this tab.
void frmCsEstimateLineTabs::ParkLineTab(int Tab)
{
    if (Tab == TabMkElm)
        ParkLinePage(LineTab(Tab), CsMkElms, &clsCsMakeElmt::EstItemNo, [this](int r) { return MakeElmtOfRow(r); });
    else
        ParkLinePage(LineTab(Tab), CsCpElms, &clsCsCmpltElmt::EstItemNo, [this](int r) { return CmpltElmtOfRow(r); });
}

// Nothing is stored here: lines still in the grid are dropped. Use it when they belong to an
// estimate being replaced or cleared, and ParkLineTab when they are to be kept.
void frmCsEstimateLineTabs::EmptyLineTab(int Tab)
{
    cboSelectItem[Tab]->clear();
    EmptyLinePage(LineTab(Tab));
}

// The tab left is parked before the tab entered is filled. Going from tab 2 to tab 3, the element
// lines return to CsMkElms, any part lines on view return to CsCpElms, and then the part lines of
// the chosen item are shown.
void frmCsEstimateLineTabs::LineTabsFollow(int PreviousTab, int Tab)
{
    cboSelectItem[TabMkElm]->setEnabled(Tab == TabMkElm);
    cboSelectItem[TabCpElm]->setEnabled(Tab == TabCpElm);
    if (PreviousTab == TabMkElm || PreviousTab == TabCpElm)
        ParkLineTab(PreviousTab);
    // A tab entered shows no item as a rule; lines put on view there before the tab change was
    // handled (a template picked as the code box was left for this tab) go back first.
    if (Tab == TabMkElm || Tab == TabCpElm)
        ParkLineTab(Tab);
    if (Tab == TabMkElm)
        RefreshMakeElmtSwitch(CsMkElms);
    else if (Tab == TabCpElm)
        RefreshCmpltElmtSwitch(CsCpElms);
}

void frmCsEstimateLineTabs::cboSelectItem_Click(int Index)
{
    // lblItemIdx holds the number of the item on view, so picking that item again does nothing. A
    // choice made while InProcess is set is ignored as well.
    if (InProcess || cboSelectItem[Index]->currentText() == lblItemIdx[Index]->text())
        return;
    BusyScope busy(this);
    try {
        // Storing comes before showing. The store still finds the old item in lblItemIdx and its
        // lines in the grid; the show then replaces both.
        if (Index == TabMkElm) {
            StoreMakeElmtLines(CsMkElms);
            ShowMakeElmtLines(CsMkElms);
        } else {
            StoreCmpltElmtLines(CsCpElms);
            ShowCmpltElmtLines(CsCpElms);
        }
    } catch (...) {
        ShowError();
    }
}

// Works on a copy, so the lines on view are added to Lines without entering CsMkElms. The split
// between held lines and grid stays as it was, and the method can be called at any time.
void frmCsEstimateLineTabs::GetMakeElmtLines(QList<clsCsMakeElmt> &Lines) const
{
    Lines = CsMkElms;
    StoreMakeElmtLines(Lines);
}

void frmCsEstimateLineTabs::GetCmpltElmtLines(QList<clsCsCmpltElmt> &Lines) const
{
    Lines = CsCpElms;
    StoreCmpltElmtLines(Lines);
}

// Held lines carry the grid row of their item as text. If rows 1 and 3 are items, lines numbered 1
// and 3 stay and those numbered 2 go. The comparison is by text, so the numbers must be written
// plainly, without leading zeros. Lines on view in a grid are not touched.
bool frmCsEstimateLineTabs::PurgeItemLines()
{
    QStringList items;
    for (int r = 1; r < flxItem->Rows(); ++r)
        if (IsItemRow(flxItem, r))
            items << QString::number(r);
    CsMkElms.removeIf([&](const clsCsMakeElmt &l) { return !items.contains(l.EstItemNo); });
    CsCpElms.removeIf([&](const clsCsCmpltElmt &l) { return !items.contains(l.EstItemNo); });
    return RecalcTotals();
}

bool frmCsEstimateLineTabs::GetCsLinesInput(QList<clsCsItem> &CsItems, QList<clsCsMakeElmt> &CsMkElms,
                                            QList<clsCsCmpltElmt> &CsCpElms) const
{
    // CsMkElms and CsCpElms are the parameters here and hide the members of the same names. The
    // held lines are reached through the two Get methods, and whatever GetCsItemInput does to the
    // lines happens to the caller's lists.
    GetMakeElmtLines(CsMkElms);
    GetCmpltElmtLines(CsCpElms);
    GetCsItemInput(CsItems, CsMkElms, CsCpElms);
    return !CsMkElms.isEmpty() || !CsCpElms.isEmpty();
}

// The sums cover all items, whichever tab is in front, because the Get methods join the held lines
// with those in the grid.
void frmCsEstimateLineTabs::GetLineSums(int32_t &MkSum, int32_t &CpSum) const
{
    QList<clsCsMakeElmt> mk;
    QList<clsCsCmpltElmt> cp;
    GetMakeElmtLines(mk);
    GetCmpltElmtLines(cp);
    MkSum = SumLinePrices(mk, &clsCsMakeElmt::Price);
    CpSum = SumLinePrices(cp, &clsCsCmpltElmt::Price);
}

// Run this before ShowLines, which shows lines from the held lists and not from the draft. The
// texts as read are also taken here, while the lists are still complete: showing an item moves its
// lines out of them.
void frmCsEstimateLineTabs::TakeLines(const clsCsEstimateDraft &Draft)
{
    CsMkElms = Draft.MkElms;
    CsCpElms = Draft.CpElms;
    MkElmsAsRead.Take(CsMkElms, MakeElmtTextCols<clsCsMakeElmt>(McMakeElmt, McMaterials));
    ItemsAsRead.Take(Draft.Items, ItemTextCols<clsCsItem>());
    CpElmsAsRead.Take(CsCpElms, PartTextCols<clsCsCmpltElmt>());
}

void frmCsEstimateLineTabs::ShowLines(const clsCsEstimateDraft &Draft)
{
    // The item rows come first, as the switches are refilled from them.
    ShowItems(Draft.Items);
    // The lines of the estimate shown before are gone.
    if (tabCsEst->Tab() == TabMkElm)
        RefreshMakeElmtSwitch(CsMkElms);
    else
        EmptyLineTab(TabMkElm);
    if (tabCsEst->Tab() == TabCpElm)
        RefreshCmpltElmtSwitch(CsCpElms);
    else
        EmptyLineTab(TabCpElm);
}

// Grids, held lists and the texts as read are emptied together. A list left filled would add its
// lines to the next estimate's totals, and old texts as read would be set against lines they do
// not belong to.
void frmCsEstimateLineTabs::ClearLines(bool KeepSwitches)
{
    flxItem->ClearData();
    for (int tab : {TabMkElm, TabCpElm}) {
        // EmptyLinePage is given the page and not the held lists, so it cannot put the cleared
        // lines back into them.
        if (KeepSwitches)
            EmptyLinePage(LineTab(tab));
        else
            EmptyLineTab(tab);
    }
    CsMkElms.clear();
    CsCpElms.clear();
    MkElmsAsRead.Clear();
    CpElmsAsRead.Clear();
    ItemsAsRead.Clear();
}
