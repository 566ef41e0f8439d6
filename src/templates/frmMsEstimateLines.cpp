// The two line pages of the template editor: the production-element lines (flxMkElm, from the
// basic-element pick list, priced for the three classes) and the completion-part lines
// (flxCpElm, through the parts cascade), one item at a time. The lines of the other items wait
// in the line stores; the lines of the item on view stand in the page's grid (basHeldLines).
#include "templates/frmMsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "prices/basTessavik.h"
#include "prices/clsBaseElmtSelectManager.h"
#include "prices/clsPricePartsManager.h"
#include "templates/basGridCascade.h"
#include "templates/basLineLists.h"
#include "ui/basControlUtil.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The grids are laid out as the shared line pages read them.
static_assert(int(frmMsEstimate::IcItem) == IgItem && int(frmMsEstimate::IcGrantRepair) == IgGrantRepair);
static_assert(int(frmMsEstimate::McSel) == 1 && int(frmMsEstimate::McMakeElmt) == 2);
static_assert(int(frmMsEstimate::CcPartsNm) == PgPartsNm && int(frmMsEstimate::CcPrice) == PgPrice);

const QChar kTab = QLatin1Char('\t');
const QString kClasses[3] = {QStringLiteral("小人"), QStringLiteral("中人"), QStringLiteral("大人")};

QString Quoted(const QString &text) { return QLatin1Char('\'') + EscapeSql(text) + QLatin1Char('\''); }

// "[種目] = '...' AND [名称] = '...'" from column/value pairs, values escaped.
QString Equal(const QList<std::pair<QString, QString>> &terms)
{
    QStringList parts;
    for (const auto &[col, value] : terms)
        parts << col + QStringLiteral(" = ") + Quoted(value);
    return parts.join(QStringLiteral(" AND "));
}

const QString kPartCdExpr = QStringLiteral("IIF(ISNULL([部品コード]), '', [部品コード])");
const QString kUsable = QStringLiteral(" AND [使用設定] = 1 AND [有効Flg] = 0");

// The numeric value of a cell text, written as a number.
QString NumberText(const QString &text) { return CStr(Val(text)); }

// Amount = unit price × quantity, in doubles, as the plain text of the number.
QString Times(const QString &unit, const QString &qty) { return CStr(Val(unit) * Val(qty)); }

} // namespace

// ---------------------------------------------------------------------------------------
// Both pages
// ---------------------------------------------------------------------------------------

LinePage frmMsEstimate::Page(int page) const
{
    LinePage p;
    p.Items = flxItem;
    p.Grid = page == PageMkElm ? flxMkElm : flxCpElm;
    p.ItemSwitch = cboSelectItem[page];
    p.ItemIdx = lblItemIdx[page];
    p.ItemName = lblItemName[page];
    p.Item = lblItem[page];
    p.PickKbn = lblPickKbn[page];
    p.Sum = lblSumPrice[page];
    p.NameCol = page == PageMkElm ? int(McMakeElmt) : int(CcPartsNm);
    p.PriceCol = page == PageMkElm ? int(McPrice) : int(CcPrice);
    p.ShadedCols = page == PageMkElm ? QList<int>{McPrice} : QList<int>{CcMaker, CcPrice};
    p.MinRows = LineRows;
    return p;
}

void frmMsEstimate::ParkLinePage(int page)
{
    if (page == PageMkElm)
        ::ParkLinePage(Page(page), m_mkElms, &clsMstMakeElmt::ProductItemNo, [this](int r) { return MkElmOfRow(r); });
    else
        ::ParkLinePage(Page(page), m_cpElms, &clsMstCmpltElmt::ProductItemNo,
                       [this](int r) { return PartOfRow<clsMstCmpltElmt>(flxCpElm, r); });
}

// Number cells take digits, signs and commas only; a paste of anything else pastes nothing.
void frmMsEstimate::flxLine_KeyPressEdit(int col, int numCol1, int numCol2, int *keyAscii)
{
    if (col != numCol1 && col != numCol2)
        return;
    if (*keyAscii == 27 || *keyAscii == 13 || *keyAscii == 8)
        return;
    *keyAscii = FilterKeyNum(static_cast<int16_t>(*keyAscii));
    if (*keyAscii == 22)
        CheckClipNum();
}

// ---------------------------------------------------------------------------------------
// Element page
// ---------------------------------------------------------------------------------------

void frmMsEstimate::SetMkElmItemList(QList<clsMstMakeElmt> &store)
{
    RefillItemSwitch(Page(PageMkElm));
    ShowMkElms(store);
}

void frmMsEstimate::SetMkElmMaterialsList(const QString &item, const QString &pickKbn, const QString &makeElmt)
{
    QList<clsBaseElmtSelect> rows;
    Shared<clsBaseElmtSelectManager>().GetList(rows,
                                               Equal({{QStringLiteral("[種目]"), item},
                                                      {QStringLiteral("[採型区分]"), pickKbn},
                                                      {QStringLiteral("[製作要素]"), makeElmt}}),
                                               QStringLiteral("[ID]"));
    QString list = QStringLiteral(" ");
    for (const clsBaseElmtSelect &r : rows)
        list += QLatin1Char('|') + r.Materials;
    flxMkElm->SetComboList(list);
}

void frmMsEstimate::ShowMkElms(QList<clsMstMakeElmt> &store)
{
    const LinePage page = Page(PageMkElm);
    ItemRowTexts it;
    const int n = BeginShowElementLines(page, false, it);
    if (n == 0)
        return;
    // A shown line keeps its stored amounts; its unit prices are those of the tables in use.
    MoveLinesToGrid(page, store, &clsMstMakeElmt::ProductItemNo, n, [&](int row, const clsMstMakeElmt &m) {
        flxMkElm->SetTextMatrix(row, McMakeElmt, m.MakeElmt);
        flxMkElm->SetTextMatrix(row, McMaterials, m.Materials);
        flxMkElm->SetTextMatrix(row, McSuryo, m.Suryo);
        flxMkElm->SetTextMatrix(row, McSmall, m.PriceSmall);
        flxMkElm->SetTextMatrix(row, McMiddle, m.PriceMiddle);
        flxMkElm->SetTextMatrix(row, McPrice, m.PriceBig);
        const int unitCols[3] = {McUnitSmall, McUnitMiddle, McUnitBig};
        for (int k = 0; k < 3; ++k) {
            int16_t status = 0;
            flxMkElm->SetTextMatrix(row, unitCols[k],
                                    CStr(GetKakakuPrice(it.Item, it.PickKbn, it.Name, it.Form, it.PickStyle, m.MakeElmt,
                                                        m.Materials, kClasses[k], status)));
        }
        return CCur(Val(m.PriceBig));
    });
}

clsMstMakeElmt frmMsEstimate::MkElmOfRow(int r) const
{
    auto text = [&](int c) { return RTrim(flxMkElm->TextMatrix(r, c)); };
    clsMstMakeElmt m;
    m.MakeElmt = text(McMakeElmt);
    m.Materials = text(McMaterials);
    m.Suryo = text(McSuryo);
    m.PriceSmall = text(McSmall);
    m.PriceMiddle = text(McMiddle);
    m.PriceBig = text(McPrice);
    return m;
}

void frmMsEstimate::KeepMkElms(QList<clsMstMakeElmt> &lines)
{
    KeepGridLines(Page(PageMkElm), lines, &clsMstMakeElmt::ProductItemNo, [this](int r) { return MkElmOfRow(r); });
}

void frmMsEstimate::flxMkElm_BeforeEdit(int row, int col, bool *cancel)
{
    const QString item = RTrim(lblItem[1]->text());
    const QString pickKbn = RTrim(lblPickKbn[1]->text());
    if (item.isEmpty() || pickKbn.isEmpty()) {
        *cancel = true;
        return;
    }
    const QString makeElmt = RTrim(flxMkElm->TextMatrix(row, McMakeElmt));
    switch (col) {
    case McSel:
        flxMkElm->SetEditMaxLength(5);
        break;
    case McMakeElmt:
        break; // the column list
    case McMaterials:
        if (!makeElmt.isEmpty())
            SetMkElmMaterialsList(item, pickKbn, makeElmt);
        else
            flxMkElm->SetComboList(QStringLiteral(" "));
        break;
    case McSuryo:
        if (makeElmt.isEmpty())
            *cancel = true;
        else
            flxMkElm->SetEditMaxLength(2);
        break;
    default:
        *cancel = true;
        break;
    }
}

void frmMsEstimate::flxMkElm_AfterEdit(int r, int c)
{
    const QString v = RTrim(flxMkElm->TextMatrix(r, c));
    const QString item = RTrim(lblItem[1]->text());
    const QString pickKbn = RTrim(lblPickKbn[1]->text());
    if (v == m_editStartText)
        return;
    // Empties 一括選択 when the picked row no longer has the line's values.
    auto checkSel = [&](QList<std::pair<QString, QString>> terms) {
        terms.prepend({QStringLiteral("[採型区分]"), pickKbn});
        terms.prepend({QStringLiteral("[種目]"), item});
        CheckGridPick<clsBaseElmtSelect>(flxMkElm, r, McSel, Shared<clsBaseElmtSelectManager>(), QStringLiteral("[ID] = "),
                                         QStringLiteral(" AND ") + Equal(terms));
    };
    switch (c) {
    case McSel:
        if (v.isEmpty()) {
            ClearGridCells(flxMkElm, r, McSel, r, McPrice);
        } else {
            clsBaseElmtSelect rec;
            Shared<clsBaseElmtSelectManager>().GetData(CLng(Val(v)), rec);
            flxMkElm->SetTextMatrix(r, McMakeElmt, rec.MakeElmt);
            flxMkElm->SetTextMatrix(r, McMaterials, rec.Materials);
            flxMkElm->SetTextMatrix(r, McSuryo, QStringLiteral("1"));
            for (int col = McUnitSmall; col <= McPrice; ++col)
                flxMkElm->SetTextMatrix(r, col, QStringLiteral("0"));
            SetMkElmPrice(r);
        }
        break;
    case McMakeElmt:
        if (v.isEmpty()) {
            ClearGridCells(flxMkElm, r, McMakeElmt, r, McPrice);
        } else {
            checkSel({{QStringLiteral("[製作要素]"), v}});
            SetMkElmMaterials(r);
            SetMkElmPrice(r);
        }
        break;
    case McMaterials:
        if (v.isEmpty()) {
            ClearGridCells(flxMkElm, r, McMaterials, r, McPrice);
        } else {
            checkSel({{QStringLiteral("[製作要素]"), RTrim(flxMkElm->TextMatrix(r, McMakeElmt))},
                      {QStringLiteral("[原材料]"), v}});
            SetMkElmPrice(r);
        }
        break;
    case McSuryo:
        flxMkElm->SetTextMatrix(r, McSmall, Times(flxMkElm->TextMatrix(r, McUnitSmall), v));
        flxMkElm->SetTextMatrix(r, McMiddle, Times(flxMkElm->TextMatrix(r, McUnitMiddle), v));
        flxMkElm->SetTextMatrix(r, McPrice, Times(flxMkElm->TextMatrix(r, McUnitBig), v));
        break;
    default:
        break;
    }
}

void frmMsEstimate::SetMkElmMaterials(int row)
{
    QList<clsBaseElmtSelect> rows;
    Shared<clsBaseElmtSelectManager>().GetList(rows,
                                               Equal({{QStringLiteral("[種目]"), RTrim(lblItem[1]->text())},
                                                      {QStringLiteral("[採型区分]"), RTrim(lblPickKbn[1]->text())},
                                                      {QStringLiteral("[製作要素]"), RTrim(flxMkElm->TextMatrix(row, McMakeElmt))}}),
                                               QStringLiteral("[ID]"));
    SettleGridColumn(flxMkElm, row, McMaterials, McPrice, rows, &clsBaseElmtSelect::Materials);
}

// A line with both 製作要素 and 原材料 gets 数量 1 and the official price of each class as its
// unit price and amount; a price the tables do not hold is 0.
void frmMsEstimate::SetMkElmPrice(int row)
{
    const QString m = RTrim(flxMkElm->TextMatrix(row, McMakeElmt));
    const QString x = RTrim(flxMkElm->TextMatrix(row, McMaterials));
    if (m.isEmpty() || x.isEmpty()) {
        ClearGridCells(flxMkElm, row, McSuryo, row, McPrice);
        return;
    }
    QString item, pickKbn, name, form, style;
    const int n = static_cast<int>(Val(RTrim(cboSelectItem[1]->currentText())));
    if (n >= 1 && n <= ItemRows) {
        item = RTrim(flxItem->TextMatrix(n, IcItem));
        pickKbn = RTrim(flxItem->TextMatrix(n, IcPickKbn));
        name = RTrim(flxItem->TextMatrix(n, IcName));
        form = RTrim(flxItem->TextMatrix(n, IcForm));
        style = RTrim(flxItem->TextMatrix(n, IcPickStyle));
    }
    flxMkElm->SetTextMatrix(row, McSuryo, QStringLiteral("1"));
    const int cols[3][2] = {{McUnitSmall, McSmall}, {McUnitMiddle, McMiddle}, {McUnitBig, McPrice}};
    for (int k = 0; k < 3; ++k) {
        int16_t status = 0;
        const QString price = CStr(GetKakakuPrice(item, pickKbn, name, form, style, m, x, kClasses[k], status));
        flxMkElm->SetTextMatrix(row, cols[k][0], price);
        flxMkElm->SetTextMatrix(row, cols[k][1], price);
    }
}

// ---------------------------------------------------------------------------------------
// Parts page
// ---------------------------------------------------------------------------------------

void frmMsEstimate::SetCpElmItemList(QList<clsMstCmpltElmt> &store)
{
    RefillItemSwitch(Page(PageCpElm));
    ShowCpElms(store);
}

void frmMsEstimate::SetCpElmFormList(const QString &item, const QString &partsNm)
{
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetListSumForm(rows, item, partsNm);
    QString list = QStringLiteral(" ");
    for (const clsPriceParts &r : rows)
        list += QLatin1Char('|') + r.Form;
    flxCpElm->SetComboList(list);
}

// The code list shows maker, price and remark beside each code; the cell receives the code.
void frmMsEstimate::SetCpElmPartsCdList(const QString &item, const QString &partsNm, const QString &form)
{
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetList(rows,
                                           Equal({{QStringLiteral("[種目]"), item},
                                                  {QStringLiteral("[名称]"), partsNm},
                                                  {QStringLiteral("[形式]"), form}})
                                               + kUsable,
                                           QStringLiteral("[部品コード],[メーカ名] DESC"));
    QString list = QStringLiteral(" ");
    for (const clsPriceParts &r : rows)
        list += QLatin1Char('|') + r.PartsCd + kTab + r.MakerNm + kTab + QChar(0x00A5)
            + Format(Val(r.NewPrice), QStringLiteral("#,##0")) + kTab + r.Memo;
    flxCpElm->SetComboList(list);
}

void frmMsEstimate::ShowCpElms(QList<clsMstCmpltElmt> &store)
{
    ShowPartLines(Page(PageCpElm), store, &clsMstCmpltElmt::ProductItemNo, false);
}

void frmMsEstimate::KeepCpElms(QList<clsMstCmpltElmt> &lines)
{
    KeepGridLines(Page(PageCpElm), lines, &clsMstCmpltElmt::ProductItemNo,
                  [this](int r) { return PartOfRow<clsMstCmpltElmt>(flxCpElm, r); });
}

void frmMsEstimate::flxCpElm_BeforeEdit(int row, int col, bool *cancel)
{
    const QString item = RTrim(lblItem[2]->text());
    if (item.isEmpty()) {
        *cancel = true;
        return;
    }
    const QString partsNm = RTrim(flxCpElm->TextMatrix(row, CcPartsNm));
    const QString form = RTrim(flxCpElm->TextMatrix(row, CcForm));
    switch (col) {
    case CcSel:
        flxCpElm->SetEditMaxLength(5);
        break;
    case CcPartsNm:
        break; // the column list
    case CcForm:
        if (!partsNm.isEmpty())
            SetCpElmFormList(item, partsNm);
        else
            flxCpElm->SetComboList(QStringLiteral(" "));
        break;
    case CcPartsCd:
        if (!partsNm.isEmpty() && !form.isEmpty())
            SetCpElmPartsCdList(item, partsNm, form);
        else
            flxCpElm->SetComboList(QStringLiteral(" "));
        break;
    case CcSuryo:
        if (partsNm.isEmpty())
            *cancel = true;
        else
            flxCpElm->SetEditMaxLength(2);
        break;
    default:
        *cancel = true;
        break;
    }
}

void frmMsEstimate::CheckCpElmSel(int row, const QString &conditions)
{
    CheckGridPick<clsPriceParts>(flxCpElm, row, CcSel, Shared<clsPricePartsManager>(), QStringLiteral("[ID] = "),
                                 QStringLiteral(" AND ") + Equal({{QStringLiteral("[種目]"), RTrim(lblItem[2]->text())}})
                                     + conditions + kUsable);
}

void frmMsEstimate::flxCpElm_AfterEdit(int r, int c)
{
    const QString v = RTrim(flxCpElm->TextMatrix(r, c));
    // An empty code confirmed on an empty cell still looks for the part without a code.
    if (v == m_editStartText && !(c == CcPartsCd && m_editStartText.isEmpty()))
        return;
    auto text = [&](int col) { return RTrim(flxCpElm->TextMatrix(r, col)); };
    const QString and_ = QStringLiteral(" AND ");
    switch (c) {
    case CcSel:
        if (v.isEmpty()) {
            ClearGridCells(flxCpElm, r, CcSel, r, CcPrice);
        } else {
            // The picked row counts whatever its 種目 and 使用設定; a withdrawn row does not.
            QList<clsPriceParts> rows;
            Shared<clsPricePartsManager>().GetList(
                rows, QStringLiteral("[ID] = ") + NumberText(v) + QStringLiteral(" AND [有効Flg] = 0"), QStringLiteral("[ID]"));
            if (rows.size() == 1) {
                flxCpElm->SetTextMatrix(r, CcPartsNm, rows[0].Name);
                flxCpElm->SetTextMatrix(r, CcForm, rows[0].Form);
                flxCpElm->SetTextMatrix(r, CcPartsCd, rows[0].PartsCd);
                flxCpElm->SetTextMatrix(r, CcMaker, rows[0].MakerNm);
                flxCpElm->SetTextMatrix(r, CcSuryo, QStringLiteral("1"));
                flxCpElm->SetTextMatrix(r, CcUnit, rows[0].NewPrice);
                flxCpElm->SetTextMatrix(r, CcPrice, rows[0].NewPrice);
            } else {
                ClearGridCells(flxCpElm, r, CcPartsNm, r, CcPrice);
            }
        }
        break;
    case CcPartsNm:
        if (v.isEmpty()) {
            ClearGridCells(flxCpElm, r, CcPartsNm, r, CcPrice);
        } else {
            CheckCpElmSel(r, and_ + Equal({{QStringLiteral("[名称]"), v}}));
            SetCpElmForm(r);
        }
        break;
    case CcForm:
        if (v.isEmpty()) {
            ClearGridCells(flxCpElm, r, CcForm, r, CcPrice);
        } else {
            CheckCpElmSel(r, and_ + Equal({{QStringLiteral("[名称]"), text(CcPartsNm)}, {QStringLiteral("[形式]"), v}}));
            SetCpElmPartsCd(r);
        }
        break;
    case CcPartsCd:
        CheckCpElmSel(r, and_ + Equal({{QStringLiteral("[名称]"), text(CcPartsNm)}, {QStringLiteral("[形式]"), text(CcForm)}})
                             + and_ + kPartCdExpr + QStringLiteral(" = ") + Quoted(v));
        SetCpElmPrice(r);
        break;
    case CcSuryo:
        flxCpElm->SetTextMatrix(r, CcPrice, Times(flxCpElm->TextMatrix(r, CcUnit), v));
        break;
    default:
        break;
    }
}

// The rows of 価格部品 in use that the line's name, type and, when asked, code name.
QList<clsPriceParts> frmMsEstimate::UsableParts(int row, bool withCode) const
{
    QList<std::pair<QString, QString>> terms{{QStringLiteral("[種目]"), RTrim(lblItem[2]->text())},
                                             {QStringLiteral("[名称]"), RTrim(flxCpElm->TextMatrix(row, CcPartsNm))},
                                             {QStringLiteral("[形式]"), RTrim(flxCpElm->TextMatrix(row, CcForm))}};
    if (withCode)
        terms.append({kPartCdExpr, RTrim(flxCpElm->TextMatrix(row, CcPartsCd))});
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetList(rows, Equal(terms) + kUsable, QStringLiteral("[ID]"));
    return rows;
}

void frmMsEstimate::SetCpElmForm(int row)
{
    QList<clsPriceParts> rows;
    Shared<clsPricePartsManager>().GetListSumForm(rows, RTrim(lblItem[2]->text()),
                                                  RTrim(flxCpElm->TextMatrix(row, CcPartsNm)));
    if (SettleGridColumn(flxCpElm, row, CcForm, CcPrice, rows, &clsPriceParts::Form))
        SetCpElmPartsCd(row);
}

void frmMsEstimate::SetCpElmPartsCd(int row)
{
    if (SettleGridColumn(flxCpElm, row, CcPartsCd, CcPrice, UsableParts(row, false), &clsPriceParts::PartsCd))
        SetCpElmPrice(row);
}

// A code that names one usable part takes its maker and price with 数量 1; two makers under one
// code leave the line without a price until a row is picked as a whole.
void frmMsEstimate::SetCpElmPrice(int row)
{
    const QList<clsPriceParts> rows = UsableParts(row, true);
    if (!SettleGridColumn(flxCpElm, row, CcMaker, CcPrice, rows, &clsPriceParts::MakerNm))
        return;
    flxCpElm->SetTextMatrix(row, CcSuryo, QStringLiteral("1"));
    flxCpElm->SetTextMatrix(row, CcUnit, rows[0].NewPrice);
    flxCpElm->SetTextMatrix(row, CcPrice, rows[0].NewPrice);
}
