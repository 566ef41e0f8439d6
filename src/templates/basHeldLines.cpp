/*
 * Puts one item at a time on a line page and keeps its switch, labels, grid size and sum in step.
 * The switch holds the choice, while the ItemIdx label records the item really on view;
 * BeginShowLines copies the one to the other. It clears the grid first, so lines still standing
 * there have to be back in the held collection before it runs.
 */
#include "templates/basHeldLines.h"

#include "ui/basScreenKit.h"

#include <QComboBox>

void PutOnCell(FlexGrid *grid, int row, int col)
{
    if (row < grid->Rows()) {
        grid->SetCurrentCell(row, col);
        grid->ShowCell(row, col);
    }
    grid->setFocus(Qt::OtherFocusReason);
}

void BringToItemLine(const LinePage &page, int itemRow, int row, int col, const std::function<void()> &switched)
{
    const int at = page.ItemSwitch->findText(QString::number(itemRow));
    // The label is compared, not the switch, so switched runs only when another item is on view.
    // An item missing from the list switches nothing, yet the cell is still made current.
    if (at >= 0 && page.ItemIdx->text() != QString::number(itemRow)) {
        page.ItemSwitch->setCurrentIndex(at);
        switched();
    }
    PutOnCell(page.Grid, row, col);
}

void RefillItemSwitch(const LinePage &page)
{
    QComboBox *cbo = page.ItemSwitch;
    // Read before clear() empties the switch; an empty text gives 0, which matches no row.
    const int chosen = static_cast<int>(Val(cbo->currentText()));
    bool listed = false;
    cbo->clear();
    for (int i = 1; i <= ItemGridRows; ++i) {
        if (!IsItemRow(page.Items, i))
            continue;
        cbo->addItem(QString::number(i));
        if (i == chosen)
            listed = true;
    }
    // Indexes are not item numbers: with items 1, 3 and 4, number 3 stands at index 1.
    if (cbo->count() > 0)
        cbo->setCurrentIndex(listed ? cbo->findText(QString::number(chosen)) : 0);
}

void SwitchFollowsItemMoves(const LinePage &page, const std::function<int(int)> &moved)
{
    QComboBox *cbo = page.ItemSwitch;
    const int shown = static_cast<int>(Val(cbo->currentText()));
    const int to = shown > 0 ? moved(shown) : 0;
    if (to == shown)
        return;
    // The list shrinks to this one entry until RefillItemSwitch builds it anew.
    cbo->clear();
    if (to > 0)
        cbo->addItem(QString::number(to));
}

void SizeLineGrid(const LinePage &page, int dataRows)
{
    FlexGrid *g = page.Grid;
    dataRows = std::max(dataRows, page.MinRows);
    // The shaded last row serves as the sign that a grid of this size is already numbered and
    // coloured.
    if (g->Rows() == dataRows + 1 && g->CellBackColor(dataRows, page.PriceCol) == kShadedCellColor)
        return;
    g->SetRows(dataRows + 1);
    for (int r = 1; r <= dataRows; ++r)
        g->SetTextMatrix(r, 0, QString::number(r));
    ShadeGridColumns(g, page.ShadedCols);
}

int BeginShowLines(const LinePage &page)
{
    page.Grid->ClearData();
    for (QLabel *l : {page.ItemName, page.ItemIdx, page.Item, page.PickKbn})
        l->clear();
    page.Sum->setText(QStringLiteral("0"));
    const int n = static_cast<int>(Val(page.ItemSwitch->currentText()));
    // Only a page without an item is sized here; otherwise MoveLinesToGrid fits the grid to the
    // number of lines.
    if (n <= 0 || n > ItemGridRows) {
        SizeLineGrid(page, page.MinRows);
        return 0;
    }
    page.ItemName->setText(ItemDescription(page.Items, n));
    page.ItemIdx->setText(QString::number(n));
    page.Item->setText(RTrim(page.Items->TextMatrix(n, IgItem)));
    page.PickKbn->setText(RTrim(page.Items->TextMatrix(n, IgPickKbn)));
    return n;
}

int BeginShowElementLines(const LinePage &page, bool typedNames, ItemRowTexts &item)
{
    const int n = BeginShowLines(page);
    if (n == 0)
        return 0;
    item = ItemRowOf(page.Items, n);
    // The element grids' first two columns: 一括選択 and 製作要素.
    page.Grid->SetColComboList(1, MakeElmtBulkList(item.Item, item.PickKbn));
    page.Grid->SetColComboList(2, MakeElmtNameList(item.Item, item.PickKbn, typedNames));
    return n;
}

void EmptyLinePage(const LinePage &page)
{
    page.Grid->ClearData();
    SizeLineGrid(page, page.MinRows);
    // With ItemIdx empty, KeepGridLines returns at once, so the blank grid cannot replace an
    // item's held lines.
    for (QLabel *l : {page.ItemIdx, page.ItemName, page.Item, page.PickKbn})
        l->clear();
    page.Sum->setText(QStringLiteral("0"));
}

void ShowLinePageSum(const LinePage &page)
{
    double sum = 0;
    // Rows without a name count too, and only the displayed total is rounded to a whole number,
    // unlike in SumLinePrices.
    for (int r = 1; r < page.Grid->Rows(); ++r)
        sum += CCur(Val(page.Grid->TextMatrix(r, page.PriceCol)));
    page.Sum->setText(Format(sum, QStringLiteral("#,##0")));
}
