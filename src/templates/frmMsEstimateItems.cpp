// The item page of the template editor: the item grid flxItem with its cascading lists over
// the item price table, the product name composed from the items, and what becomes of the
// element and part lines when item rows are emptied, moved, inserted or deleted.
#include "templates/frmMsEstimate.h"

#include "core/basMain.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "templates/basItemGrid.h"

#include <QComboBox>
#include <QLabel>

void frmMsEstimate::SetItemLists() { SetupItemGridLists(flxItem, false); }

void frmMsEstimate::ShowItems(const QList<clsMstItem> &items)
{
    flxItem->SetRedraw(false);
    flxItem->ClearData();
    for (int i = 0; i < items.size() && i < ItemRows; ++i) {
        const clsMstItem &it = items.at(i);
        const int r = i + 1;
        flxItem->SetTextMatrix(r, IcItem, it.Item);
        flxItem->SetTextMatrix(r, IcPickKbn, it.PickKbn);
        flxItem->SetTextMatrix(r, IcName, it.Name);
        flxItem->SetTextMatrix(r, IcForm, it.Form);
        flxItem->SetTextMatrix(r, IcPickStyle, it.PickStyle);
        flxItem->SetTextMatrix(r, IcGrantRepair, it.GrantRepair);
    }
    flxItem->SetRow(1);
    flxItem->SetRedraw(true);
}

void frmMsEstimate::flxItem_RowColChange(int row, int col) { ShowItemInfo(row >= 1 && col >= 0); }

void frmMsEstimate::ShowItemInfo(bool show) { ::ShowItemInfo(flxItem, m_folders, imgItem, imtHosoku, show); }

// The product name composed from the item rows: prostheses by structure, name and type,
// orthoses and seating devices by name and 採型/採寸, other kinds by name, type and kind. The box
// holds at most what the column 製品名称 stores (50 characters): a longer name is cut here, where
// the user sees it, and is saved as shown.
void frmMsEstimate::ComposeProductName() { txtProductNm->SetComposedText(ComposeItemName(flxItem, ItemNameStyle())); }

// ---------------------------------------------------------------------------------------
// Editing the item grid
// ---------------------------------------------------------------------------------------

void frmMsEstimate::flxItem_BeforeEdit(int row, int col, bool *cancel)
{
    ItemGridBeforeEdit(flxItem, row, col, false, cancel);
}

void frmMsEstimate::flxItem_AfterEdit(int r, int c)
{
    ItemGridAfterEdit(flxItem, r, c, m_editStartText);
    if (c == IcSel || c == IcItem)
        ShowItemInfo(true);
    // Every edit names the product anew, even one that changed nothing.
    ComposeProductName();
}

// Leaving the item grid: the stored lines of rows that are no items (any more) go.
void frmMsEstimate::DropOrphanLines()
{
    RemapItemLines([this](int n) { return IsItemRow(n) ? n : 0; });
}

void frmMsEstimate::RemapItemLines(const std::function<int(int)> &map)
{
    // Lines still shown on a line page that is not current join their store first, so that
    // they move too. (The lines on view on the current page are not in a store: a line page is
    // current only while the item grid is hidden, and its lines are not touched then.)
    const int current = tabMstEst->Tab();
    for (int p : {PageMkElm, PageCpElm})
        if (p != current)
            ParkLinePage(p);
    HeldLinesFollowItemMoves(m_mkElms, &clsMstMakeElmt::ProductItemNo, map);
    HeldLinesFollowItemMoves(m_cpElms, &clsMstCmpltElmt::ProductItemNo, map);
    // The line pages come back to the item they showed, wherever it went.
    for (int p : {PageMkElm, PageCpElm})
        if (p != current)
            SwitchFollowsItemMoves(Page(p), map);
    CalcTotal();
}
