// The line pages of the two estimate editors (template and customer estimate): a line grid shows
// the lines of one item at a time, the item chosen in the page's item switch, and the lines of
// every other item wait in the editor's held collection. A line is never in both: putting an
// item on view moves its lines out of the collection into the grid, writing the grid back moves
// them in again. An item with more lines than the grid's usual rows makes the grid grow while it
// is on view, so no line is ever left behind.
//
// Also here: the parts page, alike in both editors; the sum of line amounts as the estimate
// totals take it (running sum rounded after each addition); and the renumbering of loaded lines
// that follows their items into the rows the items are shown in.
#pragma once

#include "core/basMessage.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TypedNumber.h"
#include "prices/basTessavik.h"
#include "templates/basItemGrid.h"
#include "templates/basLineLists.h"
#include "ui/basEntryRefusal.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QSet>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>

class QComboBox;

// The controls of one line page.
struct LinePage {
    const FlexGrid *Items = nullptr; // the item grid
    FlexGrid *Grid = nullptr;        // the page's line grid
    QComboBox *ItemSwitch = nullptr; // the numbers of the item rows to choose from
    QLabel *ItemIdx = nullptr;       // the number of the item on view; empty while none is
    QLabel *ItemName = nullptr;      // its description (ItemDescription)
    QLabel *Item = nullptr;          // its 種目
    QLabel *PickKbn = nullptr;       // its 採型区分
    QLabel *Sum = nullptr;           // the sum of the page's amounts, "#,##0"
    int NameCol = 0;                 // a grid row is a line when this column
    int PriceCol = 0;                // and this one (the amount shown) both hold text
    int QtyCol = 0;                  // 数量
    QList<int> ShadedCols;           // the grey columns of every data row
    int MinRows = 50;                // data rows the grid never goes below
};

// Fills the item switch with the numbers of the item rows (as texts "1" .. "5", in row order) and
// chooses the first, or the number chosen before when it is still an item.
void RefillItemSwitch(const LinePage &page);

// The page's item switch after the item rows moved (see HeldLinesFollowItemMoves): it comes back
// to the item it showed, and is emptied when that item is gone.
void SwitchFollowsItemMoves(const LinePage &page, const std::function<int(int)> &moved);

// Makes the cell of row row and column col current (when the grid has that row) and brings it into
// view, the focus in the grid: where a refusal puts the clerk.
void PutOnCell(FlexGrid *grid, int row, int col);

// Puts the clerk on a line of the page on view: the item of item row itemRow chosen in the page's
// item switch (switched, the editor's handling of a click on the switch, then shows its lines),
// then the line's cell (PutOnCell).
void BringToItemLine(const LinePage &page, int itemRow, int row, int col, const std::function<void()> &switched);

// Gives the grid dataRows data rows (at least MinRows), their row numbers and grey columns.
void SizeLineGrid(const LinePage &page, int dataRows);

// Empties the page for the item chosen in the item switch: its cells, the item labels and the
// sum ("0"). Answers that item's number with its labels filled, or 0 when no item is chosen (the
// grid then back at its usual rows).
int BeginShowLines(const LinePage &page);

// BeginShowLines on an element page, with the page's lists for the item (its elements typed
// besides chosen when typedNames); item receives the texts of the item's row.
int BeginShowElementLines(const LinePage &page, bool typedNames, ItemRowTexts &item);

// The page with no item on view: no cells, the usual rows, empty labels and the sum "0".
void EmptyLinePage(const LinePage &page);

// The sum of the amounts in the page's grid, shown in its sum label.
void ShowLinePageSum(const LinePage &page);

// The number of a line's item: its item field read as a whole number.
template <class Line>
int LineItemOf(const Line &line, QString Line::*itemNo)
{
    return static_cast<int>(Val(line.*itemNo));
}

// Moves the held lines of item n into the grid from row 1, in their order (fill writes one line
// into a row and answers its amount), shows the sum of their amounts and takes them out of held.
template <class Line, class Fill>
void MoveLinesToGrid(const LinePage &page, QList<Line> &held, QString Line::*itemNo, int n, Fill fill)
{
    const auto ofItem = [&](const Line &l) { return LineItemOf(l, itemNo) == n; };
    const auto count = std::count_if(held.cbegin(), held.cend(), ofItem);
    page.Grid->SetRedraw(false);
    SizeLineGrid(page, static_cast<int>(count));
    double sum = 0;
    int row = 0;
    for (const Line &l : std::as_const(held))
        if (ofItem(l))
            sum += fill(++row, l);
    page.Grid->SetRedraw(true);
    page.Sum->setText(Format(sum, QStringLiteral("#,##0")));
    held.removeIf(ofItem);
}

// Writes the grid's lines of the item on view into lines, in place of the lines lines holds for
// that item: every row whose NameCol holds a text and whose PriceCol holds a price, in grid order
// (make builds a line from a row), and none when the item's row of the item grid is no item any
// more. Nothing changes while no item is on view. A name of blanks is kept as the line's name
// whatever their width, so that the save refuses the line (LinesReadWhole) rather than one
// blank making a nameless line and another none.
template <class Line, class Make>
void KeepGridLines(const LinePage &page, QList<Line> &lines, QString Line::*itemNo, Make make)
{
    const QString k = RTrim(page.ItemIdx->text());
    if (k.isEmpty())
        return;
    lines.removeIf([&](const Line &l) { return l.*itemNo == k; });
    if (!IsItemRow(page.Items, static_cast<int>(Val(k))))
        return;
    for (int r = 1; r < page.Grid->Rows(); ++r) {
        if (page.Grid->TextMatrix(r, page.NameCol).isEmpty() ||
            RTrim(page.Grid->TextMatrix(r, page.PriceCol)).isEmpty())
            continue;
        Line line = make(r);
        line.*itemNo = k;
        lines.append(line);
    }
}

// A stored text column of a line: the line's field, the grid column that shows it and the most
// characters its column stores.
template <class Line>
struct LineTextCol {
    QString Line::*Field = nullptr;
    int Col = 0;
    int MaxChars = 0;
};

// The stored texts of one page's lines, as they were read, that are longer than their columns
// hold (stored so before the columns were measured): the save stores such a text the clerk did not
// change exactly as it was read, whatever its length (LinesReadWhole takes it). Texts are compared
// as the page's rows give them back (right-trimmed).
class LineTextsAsRead {
public:
    // Forgets what was read before and records the over-long texts of lines.
    template <class Line>
    void Take(const QList<Line> &lines, const QList<LineTextCol<Line>> &texts)
    {
        m_texts.clear();
        for (const Line &l : lines)
            for (const LineTextCol<Line> &t : texts)
                if (CharCount(l.*(t.Field)) > t.MaxChars)
                    m_texts.insert(Key(t.Col, l.*(t.Field)));
    }
    void Clear() { m_texts.clear(); }
    // Whether text is one read in that column.
    bool Holds(int col, const QString &text) const { return m_texts.contains(Key(col, text)); }

private:
    static QString Key(int col, const QString &text) { return QString::number(col) + u'\t' + RTrim(text); }
    QSet<QString> m_texts;
};

// The save's reading of the lines, as the boxes are read whole (the last gate): a line is refused
// with message 101 naming its item, its row among the item's lines and the column as the page
// heads it, and the save stores nothing (false), where
// - its name shows nothing, by the rule the store reads a name by (IsEmptyText: blanks of any
//   width, a Hangul filler, the Braille blank): never stored nameless, never dropped ("種目1の3行目の
//   「製作要素」に見える文字を入力して下さい。");
// - a stored text of it (texts: every text column the line stores) is longer than its column or
//   holds what cannot be stored (StoredTextRefusal: "…「原材料等」に100文字以内の文字列を…",
//   "…に保存できる文字を…"), never cut nor changed; a text as it was read (asRead) is taken
//   whatever its length;
// - its 数量 does not read whole as a whole number (ReadTypedNumber: "1e3", "5.5", "1 2"), as the
//   column stores one ("種目1の3行目の「数量」に整数を入力して下さい。");
// - its amount (price, when given) does not read whole as a number.
// bringToLine, where given, puts the clerk on the line refused before the message is said (its
// page, its item on view, the cell of its row and column): the item's number as the message names
// it, the line's row among the item's lines and the grid column.
using BringToLine = std::function<void(const QString &itemNo, int row, int col)>;
template <class Line>
bool LinesReadWhole(const QList<Line> &lines, const LinePage &page, QString Line::*itemNo, QString Line::*name,
                    QString Line::*qty, const QList<LineTextCol<Line>> &texts, QString Line::*price = nullptr,
                    const LineTextsAsRead *asRead = nullptr, const BringToLine &bringToLine = {})
{
    QHash<QString, int> rows;
    for (const Line &l : lines) {
        const int row = ++rows[l.*itemNo];
        QString plain;
        int col = -1;
        QString takes;
        if (IsEmptyText(l.*name)) {
            col = page.NameCol;
            takes = QStringLiteral("見える文字");
        }
        for (const LineTextCol<Line> &t : texts) {
            if (col >= 0)
                break;
            takes = StoredTextRefusal(l.*(t.Field), t.MaxChars);
            if (!takes.isEmpty() && !(asRead && asRead->Holds(t.Col, l.*(t.Field))))
                col = t.Col;
        }
        if (col >= 0) {
            // refused above
        } else if (!(l.*qty).isEmpty() && (!ReadTypedNumber(l.*qty, plain) || plain.contains(QLatin1Char('.')))) {
            col = page.QtyCol;
            takes = QStringLiteral("整数");
        } else if (price && !ReadTypedNumber(l.*price, plain)) {
            col = page.PriceCol;
            takes = QStringLiteral("数値");
        }
        if (col >= 0) {
            QString column = page.Grid->TextMatrix(0, col);
            column.remove(QChar(u'▲')).remove(QChar(u'▼'));
            if (bringToLine)
                bringToLine(l.*itemNo, row, col);
            ShowMsg(101,
                    QStringLiteral("種目%1の%2行目の「%3」に%4").arg(l.*itemNo).arg(row).arg(column.trimmed(), takes));
            return false;
        }
    }
    return true;
}

// The stored texts of an item row as 顧客見積種目 and マスタ見積種目 store them: 種目 40, 採型区分 20,
// 名称 and 形式 100 characters, in the item grid's columns.
template <class ItemT>
QList<LineTextCol<ItemT>> ItemTextCols()
{
    return {{&ItemT::Item, IgItem, 40},
            {&ItemT::PickKbn, IgPickKbn, 20},
            {&ItemT::Name, IgName, 100},
            {&ItemT::Form, IgForm, 100}};
}

// The save's reading of the item grid's texts, as a line's are read (LinesReadWhole): a text of an
// item row longer than its column or holding what cannot be stored is refused with message 101
// naming the row and the column ("2行目の「名称」に100文字以内の文字列を入力して下さい。"), the clerk
// put on the cell first (bringToCell) and nothing stored (false); a text as it was read (asRead) is
// taken whatever its length.
inline bool ItemTextsReadWhole(const FlexGrid *items, const LineTextsAsRead *asRead,
                               const std::function<void(int row, int col)> &bringToCell)
{
    static const std::pair<int, int> cols[] = {{IgItem, 40}, {IgPickKbn, 20}, {IgName, 100}, {IgForm, 100}};
    for (int r = 1; r < items->Rows(); ++r) {
        if (!IsItemRow(items, r))
            continue;
        for (const auto &[col, most] : cols) {
            const QString text = RTrim(items->TextMatrix(r, col));
            const QString takes = StoredTextRefusal(text, most);
            if (takes.isEmpty() || (asRead && asRead->Holds(col, text)))
                continue;
            if (bringToCell)
                bringToCell(r, col);
            QString column = items->TextMatrix(0, col);
            column.remove(QChar(u'▲')).remove(QChar(u'▼'));
            ShowMsg(101, QStringLiteral("%1行目の「%2」に%3").arg(r).arg(column.trimmed(), takes));
            return false;
        }
    }
    return true;
}

// The first text of lines longer than its column holds, named as LinesReadWhole names a line's
// cell ("種目1の1行目の「部品名称」", the column as the page heads it), with the most characters the
// column takes; an empty name where every text fits. What a template brings is measured so where
// it enters the screen, before anything of it is shown.
template <class Line>
std::pair<QString, int> FirstTextPastItsColumn(const QList<Line> &lines, const LinePage &page, QString Line::*itemNo,
                                               const QList<LineTextCol<Line>> &texts)
{
    QHash<QString, int> rows;
    for (const Line &l : lines) {
        const int row = ++rows[l.*itemNo];
        for (const LineTextCol<Line> &t : texts) {
            if (CharCount(RTrim(l.*(t.Field))) <= t.MaxChars)
                continue;
            QString column = page.Grid->TextMatrix(0, t.Col);
            column.remove(QChar(u'▲')).remove(QChar(u'▼'));
            return {QStringLiteral("種目%1の%2行目の「%3」").arg(l.*itemNo).arg(row).arg(column.trimmed()), t.MaxChars};
        }
    }
    return {QString(), 0};
}

// A page that is left gives its lines back to held and then shows none, so that rows of an item
// emptied and refilled meanwhile cannot come back under it.
template <class Line, class Make>
void ParkLinePage(const LinePage &page, QList<Line> &held, QString Line::*itemNo, Make make)
{
    if (RTrim(page.ItemIdx->text()).isEmpty())
        return;
    KeepGridLines(page, held, itemNo, make);
    EmptyLinePage(page);
}

// After a row operation on the item grid the held lines follow their items: moved gives each old
// item number the row the item stands in now (0 when it is gone). The lines of a moved item are
// renumbered, those of a gone item dropped. (A page's item switch follows with
// SwitchFollowsItemMoves; a page with an item on view gives its lines back first.)
template <class Line>
void HeldLinesFollowItemMoves(QList<Line> &held, QString Line::*itemNo, const std::function<int(int)> &moved)
{
    for (qsizetype i = held.size() - 1; i >= 0; --i) {
        const int to = moved(LineItemOf(held[i], itemNo));
        if (to <= 0)
            held.removeAt(i);
        else
            held[i].*itemNo = QString::number(to);
    }
}

// 要素No from 1 within each run of lines of one item: a line whose item differs from the line
// before it starts again at 1.
template <class Line>
void NumberLinesWithinItems(QList<Line> &lines, QString Line::*itemNo)
{
    const QString *previous = nullptr;
    int no = 0;
    for (Line &l : lines) {
        no = (previous && l.*itemNo == *previous) ? no + 1 : 1;
        previous = &(l.*itemNo);
        l.ElmtNo = QString::number(no);
    }
}

// The columns of the parts grid of both editors; PgUnit is the hidden unit price of 価格部品, PgHand
// the hidden unit price the line keeps of its own (HandUnit of the line).
enum PartsGridCol : int { PgSel = 1, PgPartsNm, PgForm, PgPartsCd, PgMaker, PgSuryo, PgUnit, PgPrice, PgHand };

// Puts the item chosen on a parts page on view: the page's lists for the item's 種目 (the names
// typed besides chosen when typedNames) and its held part lines with the unit price of 価格部品
// in use (0 for a part it does not list) and the unit price each line keeps of its own.
template <class Part>
void ShowPartLines(const LinePage &page, QList<Part> &held, QString Part::*itemNo, bool typedNames)
{
    const int n = BeginShowLines(page);
    if (n == 0)
        return;
    FlexGrid *g = page.Grid;
    const QString item = ItemRowOf(page.Items, n).Item;
    g->SetColComboList(PgSel, PartsBulkList(item));
    g->SetColComboList(PgPartsNm, PartsNameList(item, typedNames));
    MoveLinesToGrid(page, held, itemNo, n, [&](int row, const Part &p) {
        g->SetTextMatrix(row, PgPartsNm, p.PartsNm);
        g->SetTextMatrix(row, PgForm, p.Form);
        g->SetTextMatrix(row, PgPartsCd, p.PartsCd);
        g->SetTextMatrix(row, PgMaker, p.MakerNm);
        g->SetTextMatrix(row, PgSuryo, p.Suryo);
        g->SetTextMatrix(row, PgPrice, p.Price);
        g->SetTextMatrix(row, PgHand, p.HandUnit);
        int16_t status = 0;
        g->SetTextMatrix(row, PgUnit, CStr(GetPartsPrice(item, p.PartsNm, p.Form, p.PartsCd, status)));
        return CCur(Val(p.Price));
    });
}

// The part line of a parts grid row (texts right-trimmed; no keys).
template <class Part>
Part PartOfRow(const FlexGrid *grid, int row)
{
    auto text = [&](int c) { return RTrim(grid->TextMatrix(row, c)); };
    Part p;
    p.PartsNm = text(PgPartsNm);
    p.Form = text(PgForm);
    p.PartsCd = text(PgPartsCd);
    p.MakerNm = text(PgMaker);
    p.Suryo = text(PgSuryo);
    p.Price = text(PgPrice);
    p.HandUnit = text(PgHand);
    return p;
}

// The stored text columns of an element line (製作要素 50 and 原材料等 100 characters) and of a
// part line (部品名称 and 形式等 100, 部品コード 30, メーカー名 50), as LinesReadWhole reads them.
template <class Line>
QList<LineTextCol<Line>> MakeElmtTextCols(int makeElmtCol, int materialsCol)
{
    return {{&Line::MakeElmt, makeElmtCol, 50}, {&Line::Materials, materialsCol, 100}};
}
template <class Part>
QList<LineTextCol<Part>> PartTextCols()
{
    return {{&Part::PartsNm, PgPartsNm, 100},
            {&Part::Form, PgForm, 100},
            {&Part::PartsCd, PgPartsCd, 30},
            {&Part::MakerNm, PgMaker, 50}};
}

// The sum of the lines' amounts as the estimate totals take it: each amount (the leading number
// of its text; an empty text counts 0) is added in turn, and after each addition the running sum
// becomes the nearest whole number (a half to the even one). A running sum beyond 32 bits raises
// the overflow error (6).
template <class Line>
int32_t SumLinePrices(const QList<Line> &lines, QString Line::*price)
{
    int32_t sum = 0;
    for (const Line &l : lines)
        sum = CLng(sum + Val(l.*price));
    return sum;
}

// Stored items show in rows 1 to n in their order, whatever numbers they were stored under
// (their field itemNo); their lines follow them to those rows, never under another item.
template <class Item, class Line>
void LinesFollowItemRows(const QList<Item> &items, QString Item::*itemNo, QList<Line> &lines, QString Line::*lineItemNo)
{
    QHash<int, int> rowOf;
    for (int i = 0; i < items.size() && i < ItemGridRows; ++i)
        rowOf.insert(static_cast<int>(Val(items[i].*itemNo)), i + 1);
    for (Line &l : lines) {
        const int no = LineItemOf(l, lineItemNo);
        if (rowOf.contains(no) && rowOf.value(no) != no)
            l.*lineItemNo = QString::number(rowOf.value(no));
    }
}
