// The two line pages of the template editor: the production-element lines (flxMkElm, from the
// basic-element pick list, priced for the three classes) and the completion-part lines
// (flxCpElm, through the parts cascade), one item at a time. The lines of the other items wait
// in the line stores; the lines of the item on view stand in the page's grid.
#include "templates/frmMsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "prices/basTessavik.h"
#include "prices/clsBaseElmtSelectManager.h"
#include "prices/clsPricePartsManager.h"
#include "templates/basGridCascade.h"
#include "ui/basControlUtil.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <functional>

namespace {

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

template <class Line>
int ItemOf(const Line &line)
{
    return static_cast<int>(Val(line.ProductItemNo));
}

// Writes the lines of item n from the store into the grid from row 1 (fill writes one line and
// answers its amount), takes them out of the store and shows the sum of their amounts. The
// grid is first sized for them: a stored item may hold more lines than the usual rows, and
// none of them is left behind.
template <class Line, class Fill>
void MoveLinesToGrid(FlexGrid *grid, QLabel *sumLabel, QList<Line> &store, int n,
                     const std::function<void(int)> &sizeGrid, Fill fill)
{
    const auto count = std::count_if(store.cbegin(), store.cend(), [n](const Line &l) { return ItemOf(l) == n; });
    grid->SetRedraw(false);
    sizeGrid(static_cast<int>(count));
    double sum = 0;
    int row = 0;
    for (const Line &l : std::as_const(store))
        if (ItemOf(l) == n)
            sum += fill(++row, l);
    grid->SetRedraw(true);
    sumLabel->setText(Format(sum, QStringLiteral("#,##0")));
    store.removeIf([n](const Line &l) { return ItemOf(l) == n; });
}

// Puts the rows of the grid back into lines as the lines of item k, in place of the lines
// lines held for it: only rows with both a name and an amount, and none when the row of item k
// is no item any more.
template <class Line, class Make>
void KeepGridLines(const QString &k, bool isItem, const FlexGrid *grid, int nameCol, int priceCol, QList<Line> &lines,
                   Make make)
{
    if (k.isEmpty())
        return;
    lines.removeIf([&](const Line &l) { return l.ProductItemNo == k; });
    if (!isItem)
        return;
    for (int r = 1; r < grid->Rows(); ++r) {
        if (RTrim(grid->TextMatrix(r, nameCol)).isEmpty() || RTrim(grid->TextMatrix(r, priceCol)).isEmpty())
            continue;
        Line line = make(r);
        line.ProductItemNo = k;
        lines.append(line);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Both pages
// ---------------------------------------------------------------------------------------

void frmMsEstimate::FillItemChooser(int page)
{
    QComboBox *cbo = cboSelectItem[page];
    const int p = static_cast<int>(Val(cbo->currentText()));
    bool listed = false;
    cbo->clear();
    for (int i = 1; i <= ItemRows; ++i) {
        if (!IsItemRow(i))
            continue;
        cbo->addItem(QString::number(i));
        if (i == p)
            listed = true;
    }
    if (cbo->count() > 0) {
        cbo->setCurrentIndex(0);
        if (listed)
            cbo->setCurrentIndex(cbo->findText(QString::number(p)));
    }
}

QString frmMsEstimate::ItemDescription(int row) const
{
    const QString sep = QStringLiteral(" / ");
    return RTrim(flxItem->TextMatrix(row, IcItem)) + sep + RTrim(flxItem->TextMatrix(row, IcPickKbn)) + sep
        + RTrim(flxItem->TextMatrix(row, IcName)) + sep + RTrim(flxItem->TextMatrix(row, IcForm)) + sep
        + RTrim(flxItem->DisplayText(row, IcPickStyle)) + sep + RTrim(flxItem->DisplayText(row, IcGrantRepair));
}

void frmMsEstimate::SizeLineGrid(int page, int dataRows)
{
    FlexGrid *g = page == PageMkElm ? flxMkElm : flxCpElm;
    dataRows = std::max(dataRows, static_cast<int>(LineRows));
    if (g->Rows() == dataRows + 1
        && g->CellBackColor(dataRows, page == PageMkElm ? int(McPrice) : int(CcPrice)) == kShadedCellColor)
        return;
    g->SetRows(dataRows + 1);
    for (int r = 1; r <= dataRows; ++r)
        g->SetTextMatrix(r, 0, QString::number(r));
    if (page == PageMkElm)
        ShadeGridColumns(g, {McPrice});
    else
        ShadeGridColumns(g, {CcMaker, CcPrice});
}

void frmMsEstimate::ParkLinePage(int page)
{
    if (RTrim(lblItemIdx[page]->text()).isEmpty())
        return;
    if (page == PageMkElm)
        KeepMkElms(m_mkElms);
    else
        KeepCpElms(m_cpElms);
    FlexGrid *g = page == PageMkElm ? flxMkElm : flxCpElm;
    g->ClearData();
    SizeLineGrid(page, LineRows);
    for (QLabel *l : {lblItemIdx[page], lblItemName[page], lblItem[page], lblPickKbn[page]})
        l->setText(QString());
    lblSumPrice[page]->setText(QStringLiteral("0"));
}

int frmMsEstimate::BeginShowLines(int page)
{
    (page == PageMkElm ? flxMkElm : flxCpElm)->ClearData();
    for (QLabel *l : {lblItemName[page], lblItemIdx[page], lblItem[page], lblPickKbn[page]})
        l->setText(QString());
    lblSumPrice[page]->setText(QStringLiteral("0"));
    const int n = static_cast<int>(Val(cboSelectItem[page]->currentText()));
    if (n <= 0 || n > ItemRows) {
        SizeLineGrid(page, LineRows);
        return 0;
    }
    lblItemName[page]->setText(ItemDescription(n));
    lblItemIdx[page]->setText(QString::number(n));
    lblItem[page]->setText(RTrim(flxItem->TextMatrix(n, IcItem)));
    lblPickKbn[page]->setText(RTrim(flxItem->TextMatrix(n, IcPickKbn)));
    return n;
}

void frmMsEstimate::ShowPageSum(int page)
{
    FlexGrid *g = page == PageMkElm ? flxMkElm : flxCpElm;
    const int col = page == PageMkElm ? int(McPrice) : int(CcPrice);
    double sum = 0;
    for (int r = 1; r < g->Rows(); ++r)
        sum += CCur(Val(g->TextMatrix(r, col)));
    lblSumPrice[page]->setText(Format(sum, QStringLiteral("#,##0")));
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
    FillItemChooser(PageMkElm);
    ShowMkElms(store);
}

void frmMsEstimate::SetMkElmSelList(const QString &item, const QString &pickKbn)
{
    QString list = QStringLiteral("| ");
    if (!item.isEmpty() || !pickKbn.isEmpty()) {
        QList<clsBaseElmtSelect> rows;
        Shared<clsBaseElmtSelectManager>().GetList(
            rows, Equal({{QStringLiteral("[種目]"), item}, {QStringLiteral("[採型区分]"), pickKbn}}), QStringLiteral("[ID]"));
        for (const clsBaseElmtSelect &r : rows)
            list += QLatin1Char('|') + r.ID + kTab + r.MakeElmt + kTab + r.Materials;
    }
    flxMkElm->SetColComboList(McSel, list);
}

void frmMsEstimate::SetMkElmMakeElmtList(const QString &item, const QString &pickKbn)
{
    QString list = QStringLiteral(" ");
    if (!item.isEmpty() || !pickKbn.isEmpty()) {
        QList<clsBaseElmtSelect> rows;
        Shared<clsBaseElmtSelectManager>().GetListSumMakeElmt(rows, item, pickKbn);
        for (const clsBaseElmtSelect &r : rows)
            list += QLatin1Char('|') + r.MakeElmt;
    }
    flxMkElm->SetColComboList(McMakeElmt, list);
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
    const int n = BeginShowLines(PageMkElm);
    if (n == 0)
        return;
    const QString item = RTrim(flxItem->TextMatrix(n, IcItem));
    const QString pickKbn = RTrim(flxItem->TextMatrix(n, IcPickKbn));
    const QString name = RTrim(flxItem->TextMatrix(n, IcName));
    const QString form = RTrim(flxItem->TextMatrix(n, IcForm));
    const QString style = RTrim(flxItem->TextMatrix(n, IcPickStyle));
    SetMkElmSelList(item, pickKbn);
    SetMkElmMakeElmtList(item, pickKbn);
    // A shown line keeps its stored amounts; its unit prices are those of the tables in use.
    MoveLinesToGrid(flxMkElm, lblSumPrice[1], store, n, [this](int rows) { SizeLineGrid(PageMkElm, rows); },
                    [&](int row, const clsMstMakeElmt &m) {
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
                                                    CStr(GetKakakuPrice(item, pickKbn, name, form, style, m.MakeElmt,
                                                                        m.Materials, kClasses[k], status)));
                        }
                        return CCur(Val(m.PriceBig));
                    });
}

void frmMsEstimate::KeepMkElms(QList<clsMstMakeElmt> &lines)
{
    const QString k = RTrim(lblItemIdx[1]->text());
    KeepGridLines(k, IsItemRow(static_cast<int>(Val(k))), flxMkElm, McMakeElmt, McPrice, lines, [this](int r) {
        auto text = [&](int c) { return RTrim(flxMkElm->TextMatrix(r, c)); };
        clsMstMakeElmt m;
        m.MakeElmt = text(McMakeElmt);
        m.Materials = text(McMaterials);
        m.Suryo = text(McSuryo);
        m.PriceSmall = text(McSmall);
        m.PriceMiddle = text(McMiddle);
        m.PriceBig = text(McPrice);
        return m;
    });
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
    FillItemChooser(PageCpElm);
    ShowCpElms(store);
}

void frmMsEstimate::SetCpElmSelList(const QString &item)
{
    QString list = QStringLiteral("| ");
    if (!item.isEmpty()) {
        QList<clsPriceParts> rows;
        Shared<clsPricePartsManager>().GetList(rows, Equal({{QStringLiteral("[種目]"), item}}) + kUsable,
                                               QStringLiteral("[ID]"));
        for (const clsPriceParts &r : rows)
            list += QLatin1Char('|') + r.ID + kTab + r.Name + kTab + r.Form + kTab + r.PartsCd + kTab + r.MakerNm + kTab
                + r.Memo;
    }
    flxCpElm->SetColComboList(CcSel, list);
}

void frmMsEstimate::SetCpElmPartsNmList(const QString &item)
{
    QString list = QStringLiteral(" ");
    if (!item.isEmpty()) {
        QList<clsPriceParts> rows;
        Shared<clsPricePartsManager>().GetListSumPartsNm(rows, item);
        for (const clsPriceParts &r : rows)
            list += QLatin1Char('|') + r.Name;
    }
    flxCpElm->SetColComboList(CcPartsNm, list);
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
    const int n = BeginShowLines(PageCpElm);
    if (n == 0)
        return;
    const QString item = RTrim(flxItem->TextMatrix(n, IcItem));
    SetCpElmSelList(item);
    SetCpElmPartsNmList(item);
    MoveLinesToGrid(flxCpElm, lblSumPrice[2], store, n, [this](int rows) { SizeLineGrid(PageCpElm, rows); },
                    [&](int row, const clsMstCmpltElmt &c) {
                        flxCpElm->SetTextMatrix(row, CcPartsNm, c.PartsNm);
                        flxCpElm->SetTextMatrix(row, CcForm, c.Form);
                        flxCpElm->SetTextMatrix(row, CcPartsCd, c.PartsCd);
                        flxCpElm->SetTextMatrix(row, CcMaker, c.MakerNm);
                        flxCpElm->SetTextMatrix(row, CcSuryo, c.Suryo);
                        flxCpElm->SetTextMatrix(row, CcPrice, c.Price);
                        int16_t status = 0;
                        flxCpElm->SetTextMatrix(row, CcUnit,
                                                CStr(GetPartsPrice(item, c.PartsNm, c.Form, c.PartsCd, status)));
                        return CCur(Val(c.Price));
                    });
}

void frmMsEstimate::KeepCpElms(QList<clsMstCmpltElmt> &lines)
{
    const QString k = RTrim(lblItemIdx[2]->text());
    KeepGridLines(k, IsItemRow(static_cast<int>(Val(k))), flxCpElm, CcPartsNm, CcPrice, lines, [this](int r) {
        auto text = [&](int c) { return RTrim(flxCpElm->TextMatrix(r, c)); };
        clsMstCmpltElmt c;
        c.PartsNm = text(CcPartsNm);
        c.Form = text(CcForm);
        c.PartsCd = text(CcPartsCd);
        c.MakerNm = text(CcMaker);
        c.Suryo = text(CcSuryo);
        c.Price = text(CcPrice);
        return c;
    });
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
