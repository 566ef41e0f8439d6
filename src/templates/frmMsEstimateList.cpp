/*
 * Shows the product templates as a sortable list narrowed by tab and filters, and opens the editor
 * or the printouts from it. Load fills the combos, reads the tax rate and runs the first query;
 * after that, a changed filter or tab rebuilds the WHERE text from the controls and reloads the
 * grid. The hidden product ID in the selected row is the key handed to the editor, and on return
 * just the affected row is brought up to date. Printing passes on the same WHERE text together
 * with an order made from the recorded header sorts. The m_loading flag keeps handlers quiet while
 * Load sets up the controls, and m_loaded records that it got through.
 */
#include "templates/frmMsEstimateList.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basConsumptionTax.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "prices/clsPriceItemManager.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/frmMsEstimate.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sort order of the on-screen query; the printouts take theirs from the sort history instead.
const QString kCodeOrder = QStringLiteral("[製品コード]");

// One callback per print button; either may be empty, and PrintList then ends without printing.
struct PrintHandlers {
    frmMsEstimateList::EstimatePrinter estimates;
    frmMsEstimateList::EstimatePrinter list;
};

// The handlers live in a function-local static, so they are created on first use and shared by all
// instances of the dialog. The reference lets SetPrintHandlers assign straight into it.
PrintHandlers &PrintHooks()
{
    static PrintHandlers hooks;
    return hooks;
}

// The item condition of each tab (on a row of [マスタ見積種目]).
QString TabCondition(int tab)
{
    switch (tab) {
    case frmMsEstimateList::TabProsthesis: return QStringLiteral("([種目] LIKE '殻%' OR  [種目] LIKE '骨%')");
    case frmMsEstimateList::TabOrthosis:
        return QStringLiteral("[種目] IN ('下肢装具','靴型装具','体幹装具','上肢装具')");
    case frmMsEstimateList::TabSeating: return QStringLiteral("[種目] = '座位保持装置'");
    case frmMsEstimateList::TabOther:
        // The exact complement of the three tabs above: a kind added to one of them must be
        // excluded here too, or its products show on both tabs. The test applies to one item row
        // at a time, so a product with rows of several kinds can still appear on several tabs.
        return QStringLiteral("     NOT [種目] LIKE '殻%'") + QStringLiteral(" AND NOT [種目] LIKE '骨%'") +
               QStringLiteral(" AND [種目] <> '下肢装具'") + QStringLiteral(" AND [種目] <> '靴型装具'") +
               QStringLiteral(" AND [種目] <> '体幹装具'") + QStringLiteral(" AND [種目] <> '上肢装具'") +
               QStringLiteral(" AND [種目] <> '座位保持装置'");
    // Any other tab, such as 全て, adds no condition; MakeWhereString leaves an empty text out.
    default: return QString();
    }
}

// The ORDER BY field of a grid column; "" for the columns the printouts do not sort by.
QString GetSortField(int col)
{
    switch (col) {
    case frmMsEstimateList::ColProductCd: return QStringLiteral("[マスタ見積情報].[製品コード]");
    case frmMsEstimateList::ColProductNm: return QStringLiteral("[マスタ見積情報].[製品名称]");
    case frmMsEstimateList::ColPriceSmall: return QStringLiteral("[マスタ見積情報].[小人価格]");
    case frmMsEstimateList::ColPriceMiddle: return QStringLiteral("[マスタ見積情報].[中人価格]");
    case frmMsEstimateList::ColPriceBig: return QStringLiteral("[マスタ見積情報].[大人価格]");
    default: return QString();
    }
}

} // namespace

// Replaces both handlers at once, so a caller that passes an empty one removes the handler set
// before.
void frmMsEstimateList::SetPrintHandlers(EstimatePrinter estimates, EstimatePrinter list)
{
    PrintHooks() = {std::move(estimates), std::move(list)};
}

// Builds the controls without touching the database; the data comes with Load. The sort history
// gets GetSortField so that it can turn grid columns into ORDER BY fields.
frmMsEstimateList::frmMsEstimateList(QWidget *parent) : QueryUnloadDialog(parent), m_sortHistory(6, GetSortField)
{
    setObjectName(QStringLiteral("frmMsEstimateList"));
    setWindowTitle(QStringLiteral("マスタ見積一覧"));
    setFont(WidgetKit::ScreenFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    BuildControls();
}

frmMsEstimateList::~frmMsEstimateList() = default;

void frmMsEstimateList::BuildControls()
{
    // Title band.
    lblTop = new QLabel(this);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    lblTop->setStyleSheet(QStringLiteral("background-color: #1f4e79;"));
    lblTop->setFixedHeight(WidgetKit::TwipsToPx(90));
    lblTitle = MakeTitleLabel(this, QStringLiteral("マ　ス　タ　見　積　一　覧"));

    // These two create fraHeader, tabEstList and flxEstList, which the body layout below takes in,
    // so they have to run before it.
    BuildFilters();
    BuildGrid();

    // Buttons.
    cmdAdd = MakeButton(this, QStringLiteral("cmdAdd"), QStringLiteral("追加(&A)"));
    cmdCopy = MakeButton(this, QStringLiteral("cmdCopy"), QStringLiteral("コピー(&C)"));
    cmdEdit = MakeButton(this, QStringLiteral("cmdEdit"), QStringLiteral("編集(&E)"));
    cmdDelete = MakeButton(this, QStringLiteral("cmdDelete"), QStringLiteral("削除(&D)"));
    cmdListPrt = MakeButton(this, QStringLiteral("cmdListPrt"), QStringLiteral("一覧印刷(&L)"));
    cmdEstPrt = MakeButton(this, QStringLiteral("cmdEstPrt"), QStringLiteral("見積印刷(&P)"));
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdAdd, cmdCopy, cmdEdit, cmdDelete})
        buttons->addWidget(b);
    buttons->addSpacing(WidgetKit::TwipsToPx(360));
    buttons->addWidget(cmdListPrt);
    buttons->addWidget(cmdEstPrt);
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    lblBottom = new QLabel(this);
    lblBottom->setObjectName(QStringLiteral("lblBottom"));
    lblBottom->setStyleSheet(QStringLiteral("background-color: #1f4e79;"));
    lblBottom->setFixedHeight(WidgetKit::TwipsToPx(90));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(WidgetKit::TwipsToPx(120), WidgetKit::TwipsToPx(120), WidgetKit::TwipsToPx(120),
                             WidgetKit::TwipsToPx(120));
    body->setSpacing(WidgetKit::TwipsToPx(90));
    body->addWidget(lblTitle);
    body->addWidget(fraHeader);
    auto *list = new QVBoxLayout;
    // No gap, so that the tabs sit directly on the grid they switch.
    list->setSpacing(0);
    list->addWidget(tabEstList);
    list->addWidget(flxEstList, 1);
    body->addLayout(list, 1);
    body->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(lblTop);
    root->addLayout(body, 1);
    root->addWidget(lblBottom);
    resize(WidgetKit::TwipsToPx(11900), WidgetKit::TwipsToPx(9000));

    // Comes last because the connections need the pointers of all the controls created above.
    ConnectControls();
}

// Filters.
void frmMsEstimateList::BuildFilters()
{
    fraHeader = new QGroupBox(QStringLiteral("絞り込み"), this);
    fraHeader->setObjectName(QStringLiteral("fraHeader"));
    txtProductCd = new ImText(fraHeader);
    txtProductCd->setObjectName(QStringLiteral("txtProductCd"));
    txtProductCd->SetMaxLength(12);
    txtProductCd->SetImeMode(ImeMode::Off);
    txtProductCd->setFixedWidth(WidgetKit::TwipsToPx(1800));
    txtProductNm = new ImText(fraHeader);
    txtProductNm->setObjectName(QStringLiteral("txtProductNm"));
    txtProductNm->SetMaxLength(50);
    txtProductNm->SetImeMode(ImeMode::Hiragana);
    txtProductNm->setMinimumWidth(WidgetKit::TwipsToPx(5000));
    cboItem = MakeTextCombo(fraHeader, QStringLiteral("cboItem"), 0);
    cboPickKbn = MakeTextCombo(fraHeader, QStringLiteral("cboPickKbn"), 0);
    cboName = MakeTextCombo(fraHeader, QStringLiteral("cboName"), 0);
    cboForm = MakeTextCombo(fraHeader, QStringLiteral("cboForm"), 0);
    const std::pair<QComboBox *, int> comboWidths[] = {
        {cboItem, 2400}, {cboPickKbn, 1700}, {cboName, 2200}, {cboForm, 2200}};
    for (const auto &[combo, width] : comboWidths) {
        combo->setFixedWidth(WidgetKit::TwipsToPx(width));
        combo->setMaxVisibleItems(20);
    }

    auto *fg = new QGridLayout(fraHeader);
    fg->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    fg->setVerticalSpacing(WidgetKit::TwipsToPx(90));
    auto *row1 = new QHBoxLayout;
    row1->addWidget(MakeCaption(fraHeader, QStringLiteral("製品ｺｰﾄﾞ：")));
    row1->addWidget(txtProductCd);
    row1->addSpacing(WidgetKit::TwipsToPx(240));
    row1->addWidget(MakeCaption(fraHeader, QStringLiteral("製品名称：")));
    row1->addWidget(txtProductNm, 1);
    fg->addLayout(row1, 0, 0);
    auto *row2 = new QHBoxLayout;
    const std::pair<const char16_t *, QComboBox *> combos[] = {
        {u"種目", cboItem}, {u"採型区分", cboPickKbn}, {u"名称", cboName}, {u"型式", cboForm}};
    for (const auto &[caption, combo] : combos) {
        QLabel *label = MakeCaption(fraHeader, QString::fromUtf16(caption));
        label->setBuddy(combo); // names the combo in its messages
        row2->addWidget(label);
        row2->addWidget(combo);
        row2->addSpacing(WidgetKit::TwipsToPx(120));
    }
    row2->addStretch();
    fg->addLayout(row2, 1, 0);
}

// Tabs over the grid.
void frmMsEstimateList::BuildGrid()
{
    tabEstList = new TabStrip(this);
    tabEstList->setObjectName(QStringLiteral("tabEstList"));
    for (const char16_t *caption :
         {u"　　　義　肢　　　", u"　　　装　具　　　", u"　　　座位保持装置　　　", u"　　　その他　　　", u"全て"})
        tabEstList->AddTab(QString::fromUtf16(caption));
    tabEstList->SetTabsOnly(true);

    flxEstList = new FlexGrid(this);
    flxEstList->setObjectName(QStringLiteral("flxEstList"));
    FlexGrid *g = flxEstList;
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetCols(7);
    g->SetRows(1);
    g->SetEditable(false);
    g->SetSelectByRow(true);
    g->SetHeaderSort(true);
    g->SetRowHeightTwips(300);
    // The texts and the widths below are indexed by column number, so both arrays must keep the
    // order of the Col constants, and a new column needs an entry in each as well as a higher
    // column count.
    const QString headers[] = {QString(),
                               QStringLiteral("製品ID"),
                               QStringLiteral("製品ｺｰﾄﾞ"),
                               QStringLiteral("製品名称"),
                               QStringLiteral("小人価格"),
                               QStringLiteral("中人価格"),
                               QStringLiteral("大人価格")};
    const int widths[] = {555, 600, 1365, 4995, 1380, 1380, 1380};
    for (int c = 0; c < 7; ++c) {
        g->SetTextMatrix(0, c, headers[c]);
        g->SetColWidth(c, widths[c]);
        g->SetFixedAlignment(c, Qt::AlignCenter);
    }
    // Hidden from the user but needed: ShowMsEstimate reads the key of the selected product from
    // this column.
    g->SetColHidden(ColProductId, true);
    g->SetColAlignment(ColProductCd, Qt::AlignLeft | Qt::AlignVCenter);
    g->SetColAlignment(ColProductNm, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c : {ColPriceSmall, ColPriceMiddle, ColPriceBig}) {
        g->SetColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // Groups the thousands for display: 12345 reads 12,345.
        g->SetColFormat(c, QStringLiteral("#,##0"));
    }
    g->setMinimumHeight(WidgetKit::TwipsToPx(4800));
}

// What the controls do.
void frmMsEstimateList::ConnectControls()
{
    // Leaving a filter first narrows the combos below it (the validate step), then refreshes.
    for (QWidget *w :
         {static_cast<QWidget *>(txtProductCd), static_cast<QWidget *>(txtProductNm), static_cast<QWidget *>(cboItem),
          static_cast<QWidget *>(cboPickKbn), static_cast<QWidget *>(cboName), static_cast<QWidget *>(cboForm)}) {
        // Remembers the text on entry; both steps on leaving compare against it to see whether
        // anything changed.
        OnGotFocus(w, [this, w] { Filter_GotFocus(w); });
        OnLostFocus(w, [this, w] {
            // The order matters: the first step may clear combos further down, and the second
            // builds its query from their texts. The other way round, the list would be filtered
            // by values that are about to vanish.
            Filter_Validate(w);
            Filter_LostFocus(w);
        });
    }

    connect(tabEstList, &TabStrip::Click, this, &frmMsEstimateList::tabEstList_Click);
    connect(flxEstList, &FlexGrid::AfterSort, this, &frmMsEstimateList::flxEstList_AfterSort);
    connect(flxEstList, &FlexGrid::DblClick, this, &frmMsEstimateList::flxEstList_DblClick);
    // The numbers are the edit modes passed on to frmMsEstimate: 0 adds, 5 copies, 1 edits and 2
    // deletes.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { ShowMsEstimate(0); });
    connect(cmdCopy, &QPushButton::clicked, this, [this] { ShowMsEstimate(5); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { ShowMsEstimate(1); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { ShowMsEstimate(2); });
    connect(cmdListPrt, &QPushButton::clicked, this, [this] { PrintList(false); });
    connect(cmdEstPrt, &QPushButton::clicked, this, [this] { PrintList(true); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

// ---------------------------------------------------------------------------------------------
// Loading and the lists
// ---------------------------------------------------------------------------------------------

void frmMsEstimateList::Load()
{
    // Stays false until everything below has succeeded; Form_Unload saves the window position only
    // if it is true.
    m_loaded = false;
    // While this is set, tab clicks and combos losing focus do not run queries of their own; the
    // one query needed is made below.
    m_loading = true;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        ClearControls(this);
        const std::pair<QComboBox *, int> limits[] = {{cboItem, 36}, {cboPickKbn, 12}, {cboName, 20}, {cboForm, 20}};
        for (const auto &[combo, bytes] : limits)
            SetComboMaxBytes(combo, bytes);

        QList<clsPriceItem> items;
        Shared<clsPriceItemManager>().GetListSumItem(items, QStringLiteral("[有効Flg] = 0"));
        cboItem->clear();
        // The blank first entry lets the user pick "no condition" again.
        cboItem->addItem(QString());
        for (const clsPriceItem &i : items)
            cboItem->addItem(i.Item);
        cboItem->setEditText(QString());
        // Has to follow the reset of cboItem: with no item chosen, FillCascade finds its keys
        // missing and leaves each of these combos with just the blank entry.
        for (QComboBox *c : {cboPickKbn, cboName, cboForm})
            FillCascade(c);

        // Must be read before ShowEstList, since ShowRow works out the displayed prices with it.
        m_taxRate = ConsumptionTaxRate();

        tabEstList->SetTab(TabProsthesis);
        ShowEstList();
        m_loaded = true;
        // The fresh list stands in product code order, so sorts made before this load no longer
        // count for printing.
        m_sortHistory.Clear();
    } catch (...) {
        // ShowEstList switches redrawing off; if it throws halfway, the grid would stay frozen
        // without this.
        flxEstList->SetRedraw(true);
        ShowError();
    }
    // Outside the try block so that the handlers come alive again after a failed load too.
    m_loading = false;
}

// Refills one combo with the values that fit the combos before it, and keeps its text only if that
// is still among them. The keys are read from the screen, so the combos before it must already be
// settled.
void frmMsEstimateList::FillCascade(QComboBox *combo)
{
    const QString kept = RTrim(combo->currentText());
    const QString item = RTrim(cboItem->currentText());
    const QString pickKbn = RTrim(cboPickKbn->currentText());
    const QString name = RTrim(cboName->currentText());
    QList<clsPriceItem> rows;
    QStringList values;
    clsPriceItemManager &store = Shared<clsPriceItemManager>();
    // The values of the rows that equal the keys exactly: an empty key matches no row (the
    // store itself would take it as "any").
    const bool keysGiven =
        !item.isEmpty() && (combo == cboPickKbn || !pickKbn.isEmpty()) && (combo != cboForm || !name.isEmpty());
    if (keysGiven && combo == cboPickKbn) {
        store.GetListSumPickPtnKbn(rows, item);
        for (const clsPriceItem &r : rows)
            values << r.PickKbn;
    } else if (keysGiven && combo == cboName) {
        store.GetListSumName(rows, item, pickKbn);
        for (const clsPriceItem &r : rows)
            values << r.Name;
    } else if (keysGiven) {
        store.GetListSumForm(rows, item, pickKbn, name);
        for (const clsPriceItem &r : rows)
            values << r.Form;
    }
    combo->clear();
    combo->addItem(QString());
    bool found = false;
    for (const QString &v : values) {
        combo->addItem(v);
        // Compared without trailing blanks, as kept was trimmed when it was read.
        found = found || RTrim(v) == kept;
    }
    // A text that does not fit the new keys is cleared, including one the user typed freely;
    // otherwise it would go on filtering the list unnoticed.
    combo->setEditText(found ? kept : QString());
}

// Joins the filled filters and the tab condition with AND. The result is empty when no filter is
// filled and the tab adds no condition.
QString frmMsEstimateList::MakeWhereString() const
{
    auto typed = [](const QString &text) { return EscapeSql(ConditionText(text), true); };

    QStringList header;
    const QString code = typed(txtProductCd->Text());
    // The code matches from its start, the name anywhere: A1 finds code A100 but not BA1, whereas
    // as a name it would find both.
    if (!code.isEmpty())
        header << QStringLiteral(" [製品コード] LIKE '") + code + QStringLiteral("%'");
    const QString name = typed(txtProductNm->Text());
    if (!name.isEmpty())
        header << QStringLiteral(" [製品名称] LIKE '%") + name + QStringLiteral("%'");

    QStringList item;
    const std::pair<const char16_t *, QComboBox *> columns[] = {
        {u"[種目]", cboItem}, {u"[採型区分]", cboPickKbn}, {u"[名称]", cboName}, {u"[形式]", cboForm}};
    for (const auto &[column, combo] : columns) {
        const QString t = typed(combo->currentText());
        if (!t.isEmpty())
            item << QString::fromUtf16(column) + QStringLiteral(" LIKE '%") + t + QStringLiteral("%'");
    }
    const QString tab = TabCondition(tabEstList->Tab());
    if (!tab.isEmpty())
        item << tab;

    QString where = header.join(QStringLiteral(" AND "));
    // The combo conditions and the tab condition share one subquery, so a single item row has to
    // meet them all. A product with the wanted 種目 in one row and the wanted 名称 in another is not
    // found.
    if (!item.isEmpty()) {
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += QStringLiteral(" [製品ID] IN (SELECT DISTINCT [製品ID] FROM [マスタ見積種目] WHERE ") +
                 item.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    }
    return where;
}

QString frmMsEstimateList::PriceWithTax(const QString &price) const
{
    // A stored price that is no number shows as it is.
    if (!IsNumeric(price))
        return price;
    // Uses the rate read by Load, so a row refreshed after editing is priced like the rows around
    // it. The result is only for display; the stored price is left alone.
    return CStr(PriceWithOwnTax(CDbl(price), m_taxRate));
}

// Fills one grid row from a product header. The number comes in as text so that an edited row can
// be given back the one it already shows.
void frmMsEstimateList::ShowRow(int row, const QString &number, const clsMstEstimate &h)
{
    FlexGrid *g = flxEstList;
    g->SetTextMatrix(row, ColNo, number);
    g->SetTextMatrix(row, ColProductId, h.ProductId);
    g->SetTextMatrix(row, ColProductCd, h.ProductCd);
    g->SetTextMatrix(row, ColProductNm, h.ProductNm);
    g->SetTextMatrix(row, ColPriceSmall, PriceWithTax(h.PriceSmall));
    g->SetTextMatrix(row, ColPriceMiddle, PriceWithTax(h.PriceMiddle));
    g->SetTextMatrix(row, ColPriceBig, PriceWithTax(h.PriceBig));
}

// Runs the query for the current tab and filters and rebuilds the grid from it. Errors go to the
// caller, which must switch redrawing on again.
void frmMsEstimateList::ShowEstList()
{
    QList<clsMstEstimate> list;
    Shared<clsMstEstimateManager>().GetList(list, MakeWhereString(), kCodeOrder);
    FlexGrid *g = flxEstList;
    g->SetRedraw(false);
    // One row more than there are products, for the header: three products make four rows, with
    // the data in rows 1 to 3.
    g->SetRows(static_cast<int>(list.size()) + 1);
    g->ClearCells(1, 0, g->Rows() - 1, g->Cols() - 1);
    for (int i = 0; i < list.size(); ++i)
        ShowRow(i + 1, QString::number(i + 1), list[i]);
    // Row 0, the header, stands for "nothing selected" in an empty list; ShowMsEstimate refuses it
    // for the modes that need a product.
    const int current = list.isEmpty() ? 0 : 1;
    g->SetRow(current);
    g->SetTopRow(current);
    // The rows are back in product code order, so a mark left on a header by an earlier sort would
    // be wrong.
    SetGridSortMark(g, -1, 0);
    g->SetRedraw(true);
}

// ---------------------------------------------------------------------------------------------
// Filters
// ---------------------------------------------------------------------------------------------

QString frmMsEstimateList::FilterText(QWidget *filter) const
{
    if (auto *c = qobject_cast<QComboBox *>(filter))
        return RTrim(c->currentText());
    // The cast holds because ConnectControls wires up nothing but combos and the two ImText boxes;
    // a filter of another type would need its own branch here.
    return RTrim(static_cast<ImText *>(filter)->Text());
}

// One field serves all the filters, since only one of them has the focus at a time. Trailing
// blanks are trimmed here and on leaving, so adding some does not count as a change.
void frmMsEstimateList::Filter_GotFocus(QWidget *filter) { m_entryText = FilterText(filter); }

void frmMsEstimateList::Filter_Validate(QWidget *filter)
{
    // Only these three have combos depending on them; cboForm is the last of the chain and the two
    // text boxes stand outside it.
    if (filter != cboItem && filter != cboPickKbn && filter != cboName)
        return;
    if (FilterText(filter) == m_entryText)
        return;
    WaitCursorScope wait;
    try {
        QList<QComboBox *> below{cboPickKbn, cboName, cboForm};
        if (filter == cboPickKbn)
            below = {cboName, cboForm};
        else if (filter == cboName)
            below = {cboForm};
        // Runs from left to right because each refill reads the combos before it: if the new item
        // clears cboPickKbn, cboName and cboForm then find a key missing and are emptied as well.
        for (QComboBox *c : below)
            FillCascade(c);
    } catch (...) {
        ShowError();
    }
}

void frmMsEstimateList::Filter_LostFocus(QWidget *filter)
{
    // Still the text from entry, as Filter_Validate changes neither m_entryText nor the filter
    // being left. Tabbing through unchanged filters thus costs no query.
    if (FilterText(filter) == m_entryText)
        return;
    // Load fills the combos and then shows the list itself, so a query from here would be wasted.
    if (m_loading && qobject_cast<QComboBox *>(filter))
        return;
    WaitCursorScope wait;
    try {
        ShowEstList();
    } catch (...) {
        flxEstList->SetRedraw(true);
        ShowError();
    }
}

void frmMsEstimateList::tabEstList_Click(int previousTab)
{
    // Clicking the tab already in front changes no condition, so the list and its sorting are left
    // as they are.
    if (m_loading || previousTab == tabEstList->Tab())
        return;
    WaitCursorScope wait;
    try {
        ShowEstList();
        // The new tab starts in product code order, and so the printouts must not follow sorts
        // made on the previous one. Reached only if the query succeeded.
        m_sortHistory.Clear();
    } catch (...) {
        flxEstList->SetRedraw(true);
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------------
// Grid
// ---------------------------------------------------------------------------------------------

void frmMsEstimateList::flxEstList_AfterSort(int col, int order)
{
    ShowGridSorted(flxEstList, col, order);
    // Kept for printing: PrintOrderString turns the recorded sorts into the ORDER BY text.
    m_sortHistory.Add(col, order);
}

void frmMsEstimateList::flxEstList_DblClick(int row, int col)
{
    (void)col;
    // A double click on the header, or outside the rows, opens nothing.
    if (row < 1)
        return;
    // ShowMsEstimate works on the grid's current row, so the row clicked has to become that first.
    if (flxEstList->Row() != row)
        flxEstList->SetRow(row);
    ShowMsEstimate(1);
}

// Opens the editor in the given mode and then updates just the row concerned, which spares a new
// query and keeps the user's sorting and position.
void frmMsEstimateList::ShowMsEstimate(int32_t mode)
{
    FlexGrid *g = flxEstList;
    try {
        QString productId;
        const int row = g->Row();
        // Adding needs no selection; the other modes need a data row that carries a product ID,
        // and quietly do nothing without one.
        if (mode != 0) {
            if (row < 1 || row >= g->Rows())
                return;
            productId = RTrim(g->TextMatrix(row, ColProductId));
            if (productId.isEmpty())
                return;
        }

        bool updated = false;
        {
            // The inner block destroys the editor before the grid is updated, so its results have
            // to be copied out at the end of the block.
            frmMsEstimate editor(this);
            editor.SetEditMode(mode);
            editor.SetProductId(productId);
            // An editor that could not load is not shown.
            if (editor.Loaded())
                ShowModal(&editor);
            updated = editor.Updated();
            // After adding or copying, the ID of the new product is known only to the editor; the
            // lookup below needs it.
            productId = editor.ProductId();
        }

        if (updated) {
            clsMstEstimate h;
            switch (mode) {
            case 0:
            case 5:
                if (Shared<clsMstEstimateManager>().GetData(productId, h)) {
                    // The new product goes to the end, whatever the sorting or filters, and is
                    // selected and scrolled into view. Its number is its row index: with the
                    // header and three products on view, it becomes row 4 with number 4.
                    const int added = g->AddItem();
                    ShowRow(added, QString::number(added), h);
                    g->SetRow(added);
                    g->SetTopRow(added);
                }
                break;
            case 1:
                // Read again from the database so that the row shows what was saved. It keeps the
                // number it had, which after a sort may differ from its position.
                if (Shared<clsMstEstimateManager>().GetData(productId, h))
                    ShowRow(row, g->TextMatrix(row, ColNo), h);
                break;
            case 2: g->RemoveItem(row); break;
            default: break;
            }
        }
        // Returns the focus to the list so that the keyboard works there right after the editor
        // closes.
        g->setFocus();
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------------------------

QString frmMsEstimateList::PrintOrderString() const { return m_sortHistory.OrderText(); }

// Prints what the current filters select, either the estimates themselves (true) or the list of
// them (false). The handler gets conditions and an order, not the rows on screen, and so has to
// query for itself.
void frmMsEstimateList::PrintList(bool estimates)
{
    try {
        // One row is just the header, so there is nothing to print.
        if (flxEstList->Rows() <= 1) {
            ShowMsg(122, QStringLiteral("印刷対象データ"));
            return;
        }
        // Picked before the question is asked: with no handler set, the test below ends at its
        // first half and the user is not asked to confirm a print that cannot run.
        const EstimatePrinter &print = estimates ? PrintHooks().estimates : PrintHooks().list;
        if (!print || ShowMsg(904, QStringLiteral("プレビュー & 印刷を開始します。")) != vbYes)
            return;
        WaitCursorScope wait;
        QString order = PrintOrderString();
        // In the list, products that tie on the sorted columns, such as those with equal prices,
        // follow in product code order. An empty order is passed on empty, because the added text
        // starts with a comma.
        if (!estimates && !order.isEmpty())
            order += QStringLiteral(",[製品コード] ASC");
        print(MakeWhereString(), order);
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------

void frmMsEstimateList::Form_Unload()
{
    // After a failed load the position on screen may not be the user's own, so the stored one is
    // kept.
    if (m_loaded)
        SaveFormPos(this);
}
