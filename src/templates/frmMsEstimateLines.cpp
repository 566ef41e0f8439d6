// The two line pages of the template editor: the production-element lines (flxMkElm, from the
// basic-element pick list, priced for the three classes) and the completion-part lines
// (flxCpElm, through the parts cascade), one item at a time. The lines of the other items wait
// in the line stores; the lines of the item on view stand in the page's grid (basHeldLines).
#include "templates/frmMsEstimate.h"

#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "templates/basLineGrids.h"

#include <QComboBox>
#include <QLabel>

namespace {

// The grids are laid out as the shared line pages read them.
static_assert(int(frmMsEstimate::IcItem) == IgItem && int(frmMsEstimate::IcGrantRepair) == IgGrantRepair);
static_assert(int(frmMsEstimate::McSel) == 1 && int(frmMsEstimate::McMakeElmt) == 2);
static_assert(int(frmMsEstimate::CcPartsNm) == PgPartsNm && int(frmMsEstimate::CcPrice) == PgPrice);
static_assert(int(frmMsEstimate::McSuryo) == EgSuryo && int(frmMsEstimate::CcUnit) == PgUnit);
static_assert(int(frmMsEstimate::CcHand) == PgHand);

// The element lines are priced for the three classes; 価格 shows the adult amount.
const QList<ElementPrice> kClassPrices = {
    {QStringLiteral("小人"), frmMsEstimate::McUnitSmall, frmMsEstimate::McSmall, frmMsEstimate::McHandSmall},
    {QStringLiteral("中人"), frmMsEstimate::McUnitMiddle, frmMsEstimate::McMiddle, frmMsEstimate::McHandMiddle},
    {QStringLiteral("大人"), frmMsEstimate::McUnitBig, frmMsEstimate::McPrice, frmMsEstimate::McHandBig}};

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
    p.QtyCol = page == PageMkElm ? int(McSuryo) : int(CcSuryo);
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

// ---------------------------------------------------------------------------------------
// Element page
// ---------------------------------------------------------------------------------------

void frmMsEstimate::SetMkElmItemList(QList<clsMstMakeElmt> &store)
{
    RefillItemSwitch(Page(PageMkElm));
    ShowMkElms(store);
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
        flxMkElm->SetTextMatrix(row, McHandSmall, m.HandSmall);
        flxMkElm->SetTextMatrix(row, McHandMiddle, m.HandMiddle);
        flxMkElm->SetTextMatrix(row, McHandBig, m.HandBig);
        ShowElementUnitPrices(page, it, kClassPrices, row);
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
    m.HandSmall = text(McHandSmall);
    m.HandMiddle = text(McHandMiddle);
    m.HandBig = text(McHandBig);
    return m;
}

void frmMsEstimate::KeepMkElms(QList<clsMstMakeElmt> &lines)
{
    KeepGridLines(Page(PageMkElm), lines, &clsMstMakeElmt::ProductItemNo, [this](int r) { return MkElmOfRow(r); });
}

void frmMsEstimate::flxMkElm_BeforeEdit(int row, int col, bool *cancel)
{
    ElementGridBeforeEdit(Page(PageMkElm), TemplateLineRules, row, col, cancel);
}

void frmMsEstimate::flxMkElm_AfterEdit(int r, int c)
{
    ElementGridAfterEdit(Page(PageMkElm), kClassPrices, r, c, m_editStartText);
}

// ---------------------------------------------------------------------------------------
// Parts page
// ---------------------------------------------------------------------------------------

void frmMsEstimate::SetCpElmItemList(QList<clsMstCmpltElmt> &store)
{
    RefillItemSwitch(Page(PageCpElm));
    ShowCpElms(store);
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
    PartsGridBeforeEdit(Page(PageCpElm), TemplateLineRules, row, col, cancel);
}

void frmMsEstimate::flxCpElm_AfterEdit(int r, int c)
{
    PartsGridAfterEdit(Page(PageCpElm), TemplateLineRules, r, c, m_editStartText);
}
