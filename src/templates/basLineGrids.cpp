#include "templates/basLineGrids.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "prices/clsBaseElmtSelectManager.h"
#include "prices/clsPricePartsManager.h"
#include "templates/basGridCascade.h"
#include "ui/basControlUtil.h"

#include <QComboBox>

namespace {

const QString kPartCdExpr = QStringLiteral("IIF(ISNULL([部品コード]), '', [部品コード])");
const QString kUsable = QStringLiteral(" AND [使用設定] = 1 AND [有効Flg] = 0");
const QString kAnd = QStringLiteral(" AND ");

QString Text(const FlexGrid *g, int row, int col) { return RTrim(g->TextMatrix(row, col)); }

// The digits a line's 数量 and 価格 take (their commas not counted).
constexpr int kQtyDigits = 2;
constexpr int kPriceDigits = 8;

// The columns of one amount of a line: its ﾏｽﾀ価格, the amount, and the unit price the line keeps
// of its own.
struct AmountCols {
    int Unit;
    int Amount;
    int Hand;
};

AmountCols ColsOf(const ElementPrice &p) { return {p.UnitCol, p.AmountCol, p.HandCol}; }
constexpr AmountCols kPartCols{PgUnit, PgPrice, PgHand};

// A unit price worked out from an amount: amount ÷ 数量, or the amount itself while 数量 is 0 or
// none (or below 0).
QString UnitOfAmount(double amount, const QString &qty) { return CStr(Val(qty) > 0 ? amount / Val(qty) : amount); }

// The line's 数量 went from oldQty to qty: the amount becomes 数量 × the line's own unit price
// (whole yen, halves to even) or, where it has none, 数量 × ﾏｽﾀ価格 as the plain text of the
// product. A line the tables do not price, with an amount, first takes its own unit price from
// that amount and the former 数量.
void FollowQuantity(FlexGrid *g, int row, const AmountCols &c, const QString &oldQty, const QString &qty)
{
    QString hand = RTrim(g->TextMatrix(row, c.Hand));
    const double amount = Val(g->TextMatrix(row, c.Amount));
    if (hand.isEmpty() && Val(g->TextMatrix(row, c.Unit)) == 0 && amount != 0) {
        hand = UnitOfAmount(amount, oldQty);
        g->SetTextMatrix(row, c.Hand, hand);
    }
    if (hand.isEmpty())
        g->SetTextMatrix(row, c.Amount, CStr(Val(g->TextMatrix(row, c.Unit)) * Val(qty)));
    else
        g->SetTextMatrix(row, c.Amount, CStr(CLng(Val(hand) * Val(qty))));
}

// A 価格 typed by hand becomes the line's own unit price; an emptied 価格 leaves the line to the
// tables.
void TakeHandPrice(const LinePage &page, int row, const AmountCols &c)
{
    FlexGrid *g = page.Grid;
    const QString typed = RTrim(g->TextMatrix(row, c.Amount));
    g->SetTextMatrix(row, c.Hand,
                     typed.isEmpty() ? QString() : UnitOfAmount(Val(typed), RTrim(g->TextMatrix(row, page.QtyCol))));
}

// The line follows the tables again: no unit price of its own (in column handCol).
void DropHandUnit(FlexGrid *g, int row, int handCol) { g->SetTextMatrix(row, handCol, QString()); }

// A typed 数量 or 価格 is taken in as the whole number it shows the moment its cell is left
// ("0050" is 50, "+500" 500); text that is no whole number, or a number of more digits than the
// column takes, is refused there whole (the cell gets startText back).
bool TakeTypedAmount(const LinePage &page, int row, int col, const QString &startText)
{
    if (col != page.QtyCol && col != page.PriceCol)
        return true;
    return TakeNumberCell(page.Grid, row, col, startText, true, col == page.QtyCol ? kQtyDigits : kPriceDigits);
}

// The list of a cell whose values to the left are missing: none where the lists take typing,
// else only the blank entry.
void NoCellList(FlexGrid *g, const LineGridRules &rules)
{
    if (!rules.Typed)
        g->SetComboList(QStringLiteral(" "));
}

// ---- element lines ----

// Empties 一括選択 when the 基本要素選択 row it names no longer has the line's values.
void CheckElementPick(const LinePage &page, int row, QList<std::pair<QString, QString>> terms)
{
    terms.prepend({QStringLiteral("[採型区分]"), RTrim(page.PickKbn->text())});
    terms.prepend({QStringLiteral("[種目]"), RTrim(page.Item->text())});
    CheckGridPick<clsBaseElmtSelect>(page.Grid, row, EgSel, Shared<clsBaseElmtSelectManager>(),
                                     QStringLiteral("[ID] = "), kAnd + DataAccess::Equalities(terms));
}

// After 製作要素 changed: its only material fills 原材料等; a material that is none of its
// materials is emptied with everything to its right.
void SettleMaterials(const LinePage &page, int row)
{
    QList<clsBaseElmtSelect> rows;
    Shared<clsBaseElmtSelectManager>().GetList(
        rows,
        DataAccess::Equalities({{QStringLiteral("[種目]"), RTrim(page.Item->text())},
                                {QStringLiteral("[採型区分]"), RTrim(page.PickKbn->text())},
                                {QStringLiteral("[製作要素]"), Text(page.Grid, row, EgMakeElmt)}}),
        QStringLiteral("[ID]"));
    SettleGridColumn(page.Grid, row, EgMaterials, page.PriceCol, rows, &clsBaseElmtSelect::Materials);
}

// A line with both 製作要素 and 原材料 gets 数量 1 and the official price of each class as its unit
// price and amount (0 for a price the tables do not hold); otherwise 数量 and the prices go.
void PriceElementLine(const LinePage &page, const QList<ElementPrice> &prices, int row)
{
    FlexGrid *g = page.Grid;
    const QString m = Text(g, row, EgMakeElmt);
    const QString x = Text(g, row, EgMaterials);
    if (m.isEmpty() || x.isEmpty()) {
        ClearGridCells(g, row, EgSuryo, row, page.PriceCol);
        return;
    }
    ItemRowTexts it;
    const QString chosen = RTrim(page.ItemSwitch->currentText());
    const int n = static_cast<int>(Val(chosen));
    if (!chosen.isEmpty() && n >= 1 && n <= ItemGridRows)
        it = ItemRowOf(page.Items, n);
    g->SetTextMatrix(row, EgSuryo, QStringLiteral("1"));
    for (const ElementPrice &p : prices) {
        int16_t status = 0;
        const QString price =
            CStr(GetKakakuPrice(it.Item, it.PickKbn, it.Name, it.Form, it.PickStyle, m, x, p.PriceClass, status));
        g->SetTextMatrix(row, p.UnitCol, price);
        g->SetTextMatrix(row, p.AmountCol, price);
    }
}

// ---- part lines ----

// Empties 一括選択 when the 価格部品 row it names is no usable part of the item's 種目 with the
// line's values (conditions: " AND ..." after the 種目).
void CheckPartPick(const LinePage &page, int row, const QString &conditions)
{
    CheckGridPick<clsPriceParts>(page.Grid, row, PgSel, Shared<clsPricePartsManager>(), QStringLiteral("[ID] = "),
                                 kAnd + DataAccess::Equalities({{QStringLiteral("[種目]"), RTrim(page.Item->text())}}) +
                                     conditions + kUsable);
}

// The usable 価格部品 rows of the item's 種目 with the line's name and form and, when asked, code.
QList<clsPriceParts> UsableParts(const LinePage &page, int row, bool withCode)
{
    QList<std::pair<QString, QString>> terms{{QStringLiteral("[種目]"), RTrim(page.Item->text())},
                                             {QStringLiteral("[名称]"), Text(page.Grid, row, PgPartsNm)},
                                             {QStringLiteral("[形式]"), Text(page.Grid, row, PgForm)}};
    if (withCode)
        terms.append({kPartCdExpr, Text(page.Grid, row, PgPartsCd)});
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetList(rows, DataAccess::Equalities(terms) + kUsable, QStringLiteral("[ID]"));
    return rows;
}

// A code that names one usable part takes its maker and price with 数量 1; two makers under one
// code leave maker and price to the user.
void SettlePartMaker(const LinePage &page, int row)
{
    FlexGrid *g = page.Grid;
    const QList<clsPriceParts> rows = UsableParts(page, row, true);
    if (!SettleGridColumn(g, row, PgMaker, PgPrice, rows, &clsPriceParts::MakerNm))
        return;
    g->SetTextMatrix(row, PgSuryo, QStringLiteral("1"));
    g->SetTextMatrix(row, PgUnit, rows[0].NewPrice);
    g->SetTextMatrix(row, PgPrice, rows[0].NewPrice);
}

void SettlePartCode(const LinePage &page, int row)
{
    if (SettleGridColumn(page.Grid, row, PgPartsCd, PgPrice, UsableParts(page, row, false), &clsPriceParts::PartsCd))
        SettlePartMaker(page, row);
}

void SettlePartForm(const LinePage &page, int row)
{
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetListSumForm(rows, RTrim(page.Item->text()), Text(page.Grid, row, PgPartsNm));
    if (SettleGridColumn(page.Grid, row, PgForm, PgPrice, rows, &clsPriceParts::Form))
        SettlePartCode(page, row);
}

} // namespace

void ShowElementUnitPrices(const LinePage &page, const ItemRowTexts &item, const QList<ElementPrice> &prices, int row)
{
    FlexGrid *g = page.Grid;
    const QString m = g->TextMatrix(row, EgMakeElmt);
    const QString x = g->TextMatrix(row, EgMaterials);
    for (const ElementPrice &p : prices) {
        int16_t status = 0;
        g->SetTextMatrix(row, p.UnitCol,
                         CStr(GetKakakuPrice(item.Item, item.PickKbn, item.Name, item.Form, item.PickStyle, m, x,
                                             p.PriceClass, status)));
    }
}

void ElementGridBeforeEdit(const LinePage &page, const LineGridRules &rules, int row, int col, bool *cancel)
{
    FlexGrid *g = page.Grid;
    const QString item = RTrim(page.Item->text());
    const QString pickKbn = RTrim(page.PickKbn->text());
    if (item.isEmpty() || pickKbn.isEmpty()) {
        *cancel = true;
        return;
    }
    const QString makeElmt = Text(g, row, EgMakeElmt);
    if (col == EgSel) {
        g->SetEditMaxLength(5);
    } else if (col == EgMakeElmt) {
        g->SetEditMaxLength(20); // the column list
    } else if (col == EgMaterials) {
        if (!makeElmt.isEmpty())
            g->SetComboList(MaterialsList(item, pickKbn, makeElmt, rules.Typed));
        else
            NoCellList(g, rules);
        g->SetEditMaxLength(50);
    } else if ((col == EgSuryo && (rules.TypedAmounts || !makeElmt.isEmpty())) ||
               (col == page.PriceCol && rules.TypedAmounts)) {
        // A number cell: no length limit of its own (TakeTypedAmount counts the digits).
    } else {
        *cancel = true;
    }
}

void ElementGridAfterEdit(const LinePage &page, const QList<ElementPrice> &prices, int row, int col,
                          const QString &startText)
{
    FlexGrid *g = page.Grid;
    if (!TakeTypedAmount(page, row, col, startText))
        return;
    const QString v = Text(g, row, col);
    if (v == startText)
        return;
    if (col == EgSel || col == EgMakeElmt || col == EgMaterials)
        for (const ElementPrice &p : prices)
            DropHandUnit(g, row, p.HandCol);
    switch (col) {
    case EgSel:
        if (v.isEmpty()) {
            ClearGridCells(g, row, EgSel, row, page.PriceCol);
        } else {
            // The ID is not compared with the item; an ID no row has gives empty values.
            clsBaseElmtSelect rec;
            Shared<clsBaseElmtSelectManager>().GetData(CLng(Val(v)), rec);
            g->SetTextMatrix(row, EgMakeElmt, rec.MakeElmt);
            g->SetTextMatrix(row, EgMaterials, rec.Materials);
            g->SetTextMatrix(row, EgSuryo, QStringLiteral("1"));
            for (int c = EgSuryo + 1; c <= page.PriceCol; ++c)
                g->SetTextMatrix(row, c, QStringLiteral("0"));
            PriceElementLine(page, prices, row);
        }
        break;
    case EgMakeElmt:
        if (v.isEmpty()) {
            ClearGridCells(g, row, EgMakeElmt, row, page.PriceCol);
        } else {
            CheckElementPick(page, row, {{QStringLiteral("[製作要素]"), v}});
            SettleMaterials(page, row);
            PriceElementLine(page, prices, row);
        }
        break;
    case EgMaterials:
        if (v.isEmpty()) {
            ClearGridCells(g, row, EgMaterials, row, page.PriceCol);
        } else {
            CheckElementPick(
                page, row, {{QStringLiteral("[製作要素]"), Text(g, row, EgMakeElmt)}, {QStringLiteral("[原材料]"), v}});
            PriceElementLine(page, prices, row);
        }
        break;
    case EgSuryo:
        for (const ElementPrice &p : prices)
            FollowQuantity(g, row, ColsOf(p), startText, v);
        break;
    default:
        if (col == page.PriceCol)
            for (const ElementPrice &p : prices)
                if (p.AmountCol == col)
                    TakeHandPrice(page, row, ColsOf(p));
        break;
    }
}

void PartsGridBeforeEdit(const LinePage &page, const LineGridRules &rules, int row, int col, bool *cancel)
{
    FlexGrid *g = page.Grid;
    const QString item = RTrim(page.Item->text());
    if (item.isEmpty()) {
        *cancel = true;
        return;
    }
    const QString partsNm = Text(g, row, PgPartsNm);
    const QString form = Text(g, row, PgForm);
    switch (col) {
    case PgSel: g->SetEditMaxLength(5); break;
    case PgPartsNm:
        g->SetEditMaxLength(16); // the column list
        break;
    case PgForm:
        if (!partsNm.isEmpty())
            g->SetComboList(PartsFormList(item, partsNm, rules.Typed));
        else
            NoCellList(g, rules);
        g->SetEditMaxLength(34);
        break;
    case PgPartsCd:
        if (!partsNm.isEmpty() && !form.isEmpty())
            g->SetComboList(PartsCodeList(item, partsNm, form, rules.Typed));
        else
            NoCellList(g, rules);
        g->SetEditMaxLength(16);
        break;
    case PgMaker:
        if (rules.TypedAmounts)
            g->SetEditMaxLength(16);
        else
            *cancel = true;
        break;
    case PgSuryo:
        // Number cells: no length limit of their own (TakeTypedAmount counts the digits).
        *cancel = !rules.TypedAmounts && partsNm.isEmpty();
        break;
    case PgPrice: *cancel = !rules.TypedAmounts; break;
    default: *cancel = true; break;
    }
}

void PartsGridAfterEdit(const LinePage &page, const LineGridRules &rules, int row, int col, const QString &startText)
{
    FlexGrid *g = page.Grid;
    if (!TakeTypedAmount(page, row, col, startText))
        return;
    const QString v = Text(g, row, col);
    // An empty code confirmed on an empty cell still looks for the part without a code.
    if (v == startText && !(col == PgPartsCd && startText.isEmpty()))
        return;
    const auto quantityOne = [&] {
        if (rules.QuantityOnEveryStep)
            g->SetTextMatrix(row, PgSuryo, QStringLiteral("1"));
    };
    if (col == PgSel || col == PgPartsNm || col == PgForm || col == PgPartsCd)
        DropHandUnit(g, row, PgHand);
    switch (col) {
    case PgSel:
        if (v.isEmpty()) {
            ClearGridCells(g, row, PgSel, row, PgPrice);
        } else {
            // The picked row counts whatever its 種目 and 使用設定; a withdrawn row does not.
            QList<clsPriceParts> rows;
            Shared<clsPricePartsManager>().GetList(
                rows, QStringLiteral("[ID] = ") + CStr(Val(v)) + QStringLiteral(" AND [有効Flg] = 0"),
                QStringLiteral("[ID]"));
            if (rows.size() == 1) {
                const clsPriceParts &p = rows.front();
                g->SetTextMatrix(row, PgPartsNm, p.Name);
                g->SetTextMatrix(row, PgForm, p.Form);
                g->SetTextMatrix(row, PgPartsCd, p.PartsCd);
                g->SetTextMatrix(row, PgMaker, p.MakerNm);
                g->SetTextMatrix(row, PgSuryo, QStringLiteral("1"));
                g->SetTextMatrix(row, PgUnit, p.NewPrice);
                g->SetTextMatrix(row, PgPrice, p.NewPrice);
            } else {
                ClearGridCells(g, row, PgPartsNm, row, PgPrice);
            }
        }
        break;
    case PgPartsNm:
        if (v.isEmpty()) {
            ClearGridCells(g, row, PgPartsNm, row, PgPrice);
        } else {
            CheckPartPick(page, row, kAnd + DataAccess::Equalities({{QStringLiteral("[名称]"), v}}));
            SettlePartForm(page, row);
            quantityOne();
        }
        break;
    case PgForm:
        if (v.isEmpty()) {
            ClearGridCells(g, row, PgForm, row, PgPrice);
        } else {
            CheckPartPick(page, row,
                          kAnd + DataAccess::Equalities({{QStringLiteral("[名称]"), Text(g, row, PgPartsNm)},
                                                         {QStringLiteral("[形式]"), v}}));
            SettlePartCode(page, row);
            quantityOne();
        }
        break;
    case PgPartsCd:
        CheckPartPick(page, row,
                      kAnd +
                          DataAccess::Equalities({{QStringLiteral("[名称]"), Text(g, row, PgPartsNm)},
                                                  {QStringLiteral("[形式]"), Text(g, row, PgForm)}}) +
                          kAnd + kPartCdExpr + QStringLiteral(" = ") + DataAccess::Quoted(v));
        SettlePartMaker(page, row);
        quantityOne();
        break;
    case PgSuryo: FollowQuantity(g, row, kPartCols, startText, v); break;
    case PgPrice: TakeHandPrice(page, row, kPartCols); break;
    default: break;
    }
}

void LineGridKeyPress(const LinePage &page, int col, int *keyAscii)
{
    if (col == page.QtyCol || col == page.PriceCol)
        *keyAscii = FilterNumCellKey(*keyAscii);
}
