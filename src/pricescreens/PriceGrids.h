// The five grids of the price browser frmKakakuList, one per tab of its tab strip:
//
//   tab 0 "種目"          flxItem   価格種目   clsPriceItemManager
//   tab 1 "基本価格"      flxBase   価格基本   clsPriceBaseManager
//   tab 2 "加算要素価格"  flxAdd    価格加算   clsPriceAddManager
//   tab 3 "製作要素価格"  flxElmt   価格要素   clsPriceElmtManager
//   tab 4 "完成用部品"    flxParts  価格部品   clsPricePartsManager
//
// One table per tab gives the grid's fixed columns (header, record field, width, alignment,
// shown or hidden, the "#,###" price and the 有効/無効 text) and the column each of the five
// filter combos narrows; one loader and one row writer work from it for every tab.
//
// Every grid: header row 0, column 0 the index the row had when it was written (a header sort
// takes it along with its row), column 1 the hidden [ID] by which the browser finds the record
// behind a row. The loader reads the table in [ID] order under the filter texts, reuses the
// grid's rows (every cell of a row is rewritten) and leaves no sort mark.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class FlexGrid;
class QWidget;

class PriceGrid {
public:
    static constexpr int Tabs = 5;
    // The filter combos in chain order: cboItem, cboPickKbn, cboName, cboForm, cboPartsCd.
    static constexpr int Filters = 5;
    // Column 1 of every grid.
    static constexpr int ColId = 1;

    // The grid of the tab (0 to 4).
    static const PriceGrid &OfTab(int tab);

    virtual ~PriceGrid() = default;

    // The grid's name ("flxItem" ...) and its table ("価格種目" ...).
    virtual QString Name() const = 0;
    virtual QString Table() const = 0;
    // A grid laid out as the tab's table says, with no data row; header clicks sort it.
    virtual FlexGrid *Create(QWidget *parent) const = 0;
    // The column the combo (chain index 0 to 4) filters on this tab, "" where the tab reads it not.
    virtual QString FilterColumn(int combo) const = 0;

    // The loader's condition: for each combo the tab reads, in chain order, whose text is not
    // empty after cutting trailing blanks, "[column] LIKE '%text%'" with the text escaped for
    // LIKE; joined by " AND ".
    QString FilterWhere(const QStringList &texts) const;
    // Reloads the grid from its table under the filter texts (one per combo, chain order): rows
    // in [ID] order, row 1 current (none without rows), scrolled to the top, no sort mark. A
    // failure is reported (message 901) and leaves the rows written so far.
    void Load(FlexGrid *grid, const QStringList &texts) const;
    // Reads the row of the ID and writes it into the grid's row, which keeps its index; false
    // (grid unchanged) when there is no such row.
    virtual bool Rewrite(FlexGrid *grid, int row, int32_t id) const = 0;
    // Reads the row of the ID and writes it into a new last row, which becomes the current row
    // and is scrolled to the top as far as the grid scrolls; its index (0: no such row, no row
    // added).
    virtual int Append(FlexGrid *grid, int32_t id) const = 0;

protected:
    // Reads the table under the condition in [ID] order, sizes the grid to the records and
    // writes them into rows 1 to n; answers n.
    virtual int Fill(FlexGrid *grid, const QString &where) const = 0;
};
