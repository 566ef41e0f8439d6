// The editing of the element and parts grids of both estimate editors (template and customer
// estimate): what a cell takes when its edit starts, and what a committed edit does to its line.
//
// An element line is chosen from 基本要素選択: its 製作要素, then its 原材料等, or both at once by
// the row's ID in 一括選択; once both are known it is priced through the official lookup, for
// each price class the editor keeps (the template editor three, the customer estimate one), with
// 数量 1. A part line is chosen through the cascade over the usable rows of 価格部品: 部品名称,
// 部品型式, 部品ｺｰﾄﾞ, after which maker and price follow when the table leaves one choice; a row can
// also be picked whole by its ID. A 一括選択 ID is forgotten once the line's values are no longer
// those of its row. The line's page sum, the totals and the editor's changed flag are the
// caller's, after every edit.
//
// The item of the page is the one on view (LinePage): its 種目 and 採型区分 from the page's
// labels, its 名称, 形式 and 採型/採寸 from its row of the item grid. Every value in a condition is
// escaped. Errors (of the database) reach the caller, whose handler reports them; cells written
// before keep their texts.
#pragma once

#include "templates/basHeldLines.h"

#include <QList>
#include <QString>

// How an editor's line grids take input.
struct LineGridRules {
    // The lists take typing besides choosing, and a cell whose list needs values to its left that
    // are missing is edited without a list; otherwise the lists only offer their entries and such
    // a cell offers the blank entry alone.
    bool Typed = false;
    // 価格 and a part's ﾒｰｶｰ名 are typed by the user, and 数量 and 価格 open also on a line without
    // a name; otherwise those three are never typed and 数量 needs the line's name.
    bool TypedAmounts = false;
    // Each committed 部品名称, 部品型式 or 部品ｺｰﾄﾞ sets 数量 to 1 once the cascade has run (whether
    // the line got a price or not).
    bool QuantityOnEveryStep = false;
};
// The template editor's grids: choose-only lists, amounts from the tables only.
inline constexpr LineGridRules TemplateLineRules{false, false, false};
// The customer estimate's grids: everything may be typed.
inline constexpr LineGridRules EstimateLineRules{true, true, true};

// The columns every element grid begins with; after them come the unit price and amount of each
// price class, the page's PriceCol being the amount shown.
enum ElementGridCol : int { EgSel = 1, EgMakeElmt, EgMaterials, EgSuryo };
// One price class of an element line: the class ("大人", "中人", "小人"; any other text prices as
// 大人) with the column of its unit price (ﾏｽﾀ価格), of its amount, and of the unit price the line
// keeps of its own (empty while the line follows ﾏｽﾀ価格; see the amounts below).
struct ElementPrice {
    QString PriceClass;
    int UnitCol = 0;
    int AmountCol = 0;
    int HandCol = 0;
};

// A line's amount is always 数量 × its unit price: the unit price the line keeps of its own where
// it has one, else its ﾏｽﾀ価格. A line gets a unit price of its own when 価格 is typed (価格 ÷ 数量,
// or 価格 itself while 数量 is 0 or none), or, at its first change of 数量, when the tables give it
// no price but it has an amount (amount ÷ the former 数量, or the amount itself). The line keeps it
// when saved (its 単価), so a hand price survives every 数量, 0 and none included, and a re-opening.
// A change of the line's element or part (or of its 一括選択) makes it follow the tables again.

// The unit prices of an element line just put on view in row (its 製作要素 and 原材料等 written),
// looked up for each class in the tables in use for the item; its amounts stay as stored.
void ShowElementUnitPrices(const LinePage &page, const ItemRowTexts &item, const QList<ElementPrice> &prices, int row);

// The start of an edit of an element cell: refused while no item is on view (no 種目 or no
// 採型区分); 一括選択 takes 5 characters, 製作要素 20, 原材料等 50 with the materials of the line's
// 製作要素 as its list, 数量 2 digits; 価格 8 digits where amounts are typed (the digits of the
// number, counted when the cell is left: the edit itself cuts nothing). Any other column is refused.
void ElementGridBeforeEdit(const LinePage &page, const LineGridRules &rules, int row, int col, bool *cancel);
// A committed edit of an element cell (startText: the cell's right-trimmed text when the edit
// began; an unchanged text does nothing here; a 数量 or 価格 of more digits than the cell takes is
// refused, the message naming the largest amount). prices: the classes the line is priced for; a typed
// 価格 is the amount of the class whose AmountCol is the page's PriceCol.
void ElementGridAfterEdit(const LinePage &page, const QList<ElementPrice> &prices, int row, int col,
                          const QString &startText);

// The start of an edit of a parts cell: refused while no item is on view (no 種目); 一括選択 takes
// 5 characters, 部品名称 16, 部品型式 34 with the forms of the line's name as its list, 部品ｺｰﾄﾞ 16
// with the codes of its name and form, 数量 2 digits; ﾒｰｶｰ名 16 and 価格 8 digits where amounts are
// typed. Any other column is refused.
void PartsGridBeforeEdit(const LinePage &page, const LineGridRules &rules, int row, int col, bool *cancel);
// A committed edit of a parts cell (the line's own unit price in PgHand). An unchanged text does
// nothing here, except that an empty 部品ｺｰﾄﾞ confirmed still looks for the part without a code.
void PartsGridAfterEdit(const LinePage &page, const LineGridRules &rules, int row, int col, const QString &startText);

// A key typed into a cell of the page: 数量 and 価格 take digits, signs and commas only, and a
// paste of anything else is refused (*keyAscii becomes 0; the clipboard stays as it was).
void LineGridKeyPress(const LinePage &page, int col, int *keyAscii);
