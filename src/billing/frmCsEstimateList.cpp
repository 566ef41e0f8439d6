/*
 * Drives a three-tab estimate search: conditions, then customers, then estimates, with each list
 * read from the database when its tab is entered. The condition boxes feed both queries, and ticks
 * in the customer list narrow the estimate query further. Depending on the open mode, an estimate
 * is either handed back to the caller through m_estId and m_cancel, or opened in the editor, after
 * which just its own grid row is rewritten or removed. Load has to succeed before the dialog is
 * shown, because it fills the conditions and the stage names the estimate list needs. Both grids
 * keep row 0 for headers and column 0 for a running number, so data rows count from 1.
 */
#include "billing/frmCsEstimateList.h"

#include "billing/basListSearch.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basReportUtil.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "customers/clsCustomerManager.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsEstimateManager.h"
#include "masters/clsProcKbn.h"
#include "masters/clsProcKbnManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QCheckBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A line of guidance beside a list's count, shown only when it has something to say.
QLabel *MakeHintLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: #a03000;"));
    // Starts hidden, so the label takes no room in the layout until ShowHint gives it a text.
    l->setVisible(false);
    return l;
}

// An empty text hides the label and leaves out the ※ mark, so callers can pass the result of
// PaidStageNote straight through without testing it.
void ShowHint(QLabel *label, const QString &text)
{
    label->setText(text.isEmpty() ? QString() : QStringLiteral("※") + text);
    label->setVisible(!text.isEmpty());
}

// The ORDER BY field of an estimate-list column.
QString EstSortField(int col)
{
    // Columns not named here, such as the row number and the hidden keys, answer an empty field.
    // The stage column sorts by its code, not by the name the grid shows, so the order can differ
    // from the alphabetical one of the names.
    switch (col) {
    case frmCsEstimateList::EcName: return QStringLiteral("[顧客情報].[名前1]");
    case frmCsEstimateList::EcPickPtnDate: return QStringLiteral("[顧客見積情報].[採型日]");
    case frmCsEstimateList::EcDelvFinDate: return QStringLiteral("[顧客見積情報].[納品実績日]");
    case frmCsEstimateList::EcProductCd: return QStringLiteral("[顧客見積情報].[製品コード]");
    case frmCsEstimateList::EcEstNm: return QStringLiteral("[顧客見積情報].[見積名称]");
    case frmCsEstimateList::EcEstSum: return QStringLiteral("[顧客見積情報].[見積総合計]");
    case frmCsEstimateList::EcOrder: return QStringLiteral("[顧客カルテ].[受注先]");
    case frmCsEstimateList::EcStage: return QStringLiteral("[顧客見積情報].[処理区分]");
    default: return QString();
    }
}

// One grid column. Its position in the list passed to SetupGrid is its column index, so the lists
// must keep the order of the Cc and Ec constants that the fill and read code uses.
struct Column {
    const char16_t *header;
    int width;
    Qt::Alignment align; // 0: general
    bool hidden;
};

void SetupGrid(FlexGrid *g, const QString &name, const std::initializer_list<Column> &cols)
{
    g->setObjectName(name);
    g->SetCols(int(cols.size()));
    g->SetRows(1);
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetRowHeightTwips(285);
    int c = 0;
    for (const Column &col : cols) {
        g->SetTextMatrix(0, c, QString::fromUtf16(col.header));
        g->SetColWidth(c, col.width);
        g->SetFixedAlignment(c, Qt::AlignCenter);
        // Column 0, the running number, keeps the grid's own alignment, and so does a column whose
        // align is empty. The vertical centring is added here so that the column lists give only
        // the horizontal part.
        if (c > 0 && col.align != Qt::Alignment())
            g->SetColAlignment(c, col.align | Qt::AlignVCenter);
        g->SetColHidden(c, col.hidden);
        ++c;
    }
    g->SetHeaderSort(true);
}

// Empties a list grid (ticks included) and its count before the new rows are read: the memory of
// the old rows then serves the new ones, and a search that fails shows no rows of the last one.
void EmptyList(FlexGrid *g, QLabel *count)
{
    g->SetRows(1);
    count->setText(RecCountText(0));
}

// The start of a fill: n empty data rows, the grid not drawn until EndFill.
void BeginFill(FlexGrid *g, int n)
{
    g->SetRedraw(false);
    // One row more than the data, for the header: 3 records need rows 0 to 3.
    g->SetRows(n + 1);
}

// The end of a fill: the first row current, no sort mark, the grid drawn once.
void EndFill(FlexGrid *g, int n)
{
    // An empty list leaves the header as the current row, which OpenEst takes as nothing chosen.
    g->SetRow(n > 0 ? 1 : 0);
    g->SetTopRow(1);
    // The rows have just arrived in the order of the query, so a mark left from an earlier header
    // click would be wrong.
    SetGridSortMark(g, -1, 0);
    g->SetRedraw(true);
}

// The blank is added even when one part is empty: "A" and "" give "A " with a trailing blank.
QString JoinHalf(const QString &a, const QString &b) { return a + QLatin1Char(' ') + b; }

// A date as "YY/MM/DD". Stored dates read as "yyyy/mm/dd" (with the time after a blank where
// one was stored), whose short form is their middle; any other text takes the full Format.
QString ShortDate(const QString &date)
{
    // Skips the two century digits and takes eight characters, which also cuts off a stored time:
    // "2024/05/09 10:30" gives "24/05/09".
    if (DataAccess::IsStoredDate(date))
        return date.mid(2, 8);
    return Format(date, QStringLiteral("YY/MM/DD"));
}

} // namespace

// Only builds the controls; the stages and conditions are read by Load, which must run before the
// dialog is shown.
frmCsEstimateList::frmCsEstimateList(QWidget *parent)
    : EntryTakingDialog(parent), m_sortHistory(NewEstSortHistory()), m_entryText(std::make_shared<QString>())
{
    InitScreen(this, QStringLiteral("frmCsEstimateList"), QStringLiteral("顧客見積一覧"));
    BuildControls();
}

clsSortHistory frmCsEstimateList::NewEstSortHistory()
{
    // The name column orders by 名前1 and, through SetNameColumn, by 名前2 as well. The tie-breaker on
    // 見積ID gives rows with equal sort values a fixed order; it starts with a comma because it
    // follows other ORDER BY fields.
    clsSortHistory history(kSortSlots, EstSortField);
    history.SetNameColumn(EcName, QStringLiteral("[顧客情報].[名前2]"));
    history.SetTieBreaker(QStringLiteral(", [顧客見積情報].[見積ID] ASC"));
    return history;
}

frmCsEstimateList::~frmCsEstimateList() = default;

// ---------------------------------------------------------------------------------------------
// Controls
// ---------------------------------------------------------------------------------------------

void frmCsEstimateList::BuildControls()
{
    lblTitle = MakeTitleLabel(this, QStringLiteral("顧　客　見　積　一　覧"));

    tabEstList = new TabStrip(this);
    tabEstList->setObjectName(QStringLiteral("tabEstList"));
    // The captions stand in the order of the tab constants, since the loop index is at once the
    // tab number, the choice of page builder and the index into fraData.
    const char16_t *captions[3] = {u"　　条件設定　→　", u"　　顧客一覧　→　", u"　　見積一覧　　"};
    for (int i = 0; i < 3; ++i) {
        QWidget *page = tabEstList->AddTab(QString::fromUtf16(captions[i]));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(WidgetKit::TwipsToPx(90), WidgetKit::TwipsToPx(90), WidgetKit::TwipsToPx(90),
                                       WidgetKit::TwipsToPx(90));
        QWidget *frame = i == TabConditions  ? BuildConditions(page)
                         : i == TabCustomers ? BuildCustomerList(page)
                                             : BuildEstimateList(page);
        frame->setObjectName(QStringLiteral("fraData"));
        frame->setProperty("Index", i);
        fraData[size_t(i)] = frame;
        pageLayout->addWidget(frame);
    }

    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150),
                             WidgetKit::TwipsToPx(150));
    root->setSpacing(WidgetKit::TwipsToPx(120));
    root->addWidget(lblTitle);
    root->addWidget(tabEstList, 1);
    root->addLayout(MakeButtonRow({cmdClose}));
    setFixedSize(WidgetKit::TwipsToPx(12600), WidgetKit::TwipsToPx(9600));

    // Connected after all three pages exist, so nothing the tab strip emits while it is being
    // built reaches a handler that works on grids and buttons not yet made.
    connect(tabEstList, &TabStrip::Click, this, [this](int previous) { tabEstList_Click(previous); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

QWidget *frmCsEstimateList::BuildCustomerList(QWidget *page)
{
    auto *frame = new QWidget(page);
    flxCustList = new FlexGrid(frame);
    SetupGrid(flxCustList, QStringLiteral("flxCustList"),
              {{u"", 735, {}, false},
               {u"選択", 540, Qt::AlignHCenter, false},
               {u"顧客ID", 900, {}, true},
               {u"顧客枝番", 900, {}, true},
               {u"顧客番号", 1275, Qt::AlignLeft, false},
               {u"氏名", 2295, Qt::AlignLeft, false},
               {u"フリガナ", 2190, Qt::AlignLeft, false},
               {u"電話番号", 1725, Qt::AlignLeft, false},
               {u"都道府県", 1185, Qt::AlignLeft, false},
               {u"市区郡", 1005, Qt::AlignLeft, false}});
    flxCustList->SetColCheckBox(CcCheck, true);
    flxCustList->SetEditable(true);
    // The tick is the only cell the user changes.
    connect(flxCustList, &FlexGrid::BeforeEdit, this, [](int, int col, bool *cancel) { *cancel = col != CcCheck; });
    // A header click on the customers only reorders the grid. It is not added to m_sortHistory,
    // which holds estimate columns.
    connect(flxCustList, &FlexGrid::AfterSort, this, [this](int col, int order) { flxCustList_AfterSort(col, order); });

    txtCustCnt = MakeDisplayLabel(frame, QStringLiteral("txtCustCnt"), 1200, Qt::AlignRight);
    lblCustHint = MakeHintLabel(frame, QStringLiteral("lblCustHint"));
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("件数："), frame));
    count->addWidget(txtCustCnt);
    count->addWidget(
        new QLabel(QStringLiteral("見積一覧に表示する顧客を選択して下さい（選択しない場合は全ての顧客）。"), frame));
    count->addStretch();

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(flxCustList, 1);
    layout->addWidget(lblCustHint);
    layout->addLayout(count);
    return frame;
}

QWidget *frmCsEstimateList::BuildEstimateList(QWidget *page)
{
    auto *frame = new QWidget(page);
    flxEstList = new FlexGrid(frame);
    SetupGrid(flxEstList, QStringLiteral("flxEstList"),
              {{u"", 735, {}, false},
               {u"見積ID", 900, {}, true},
               {u"顧客番号", 1095, Qt::AlignLeft, true},
               {u"氏名", 1605, Qt::AlignLeft, false},
               {u"見積番号", 1095, Qt::AlignLeft, true},
               {u"採型日", 900, Qt::AlignLeft, false},
               {u"納品日", 900, Qt::AlignLeft, false},
               {u"製品コード", 900, Qt::AlignLeft, false},
               {u"見積名称", 2895, Qt::AlignLeft, false},
               {u"金額", 900, Qt::AlignRight, false},
               {u"受注先", 1500, Qt::AlignLeft, false},
               {u"作業状況", 900, Qt::AlignHCenter, false}});
    flxEstList->SetColFormat(EcEstSum, QStringLiteral("#,###"));
    flxEstList->SetSelectByRow(true);
    connect(flxEstList, &FlexGrid::AfterSort, this, [this](int col, int order) { flxEstList_AfterSort(col, order); });
    connect(flxEstList, &FlexGrid::DblClick, this, [this](int row, int col) { flxEstList_DblClick(row, col); });

    txtEstCnt = MakeDisplayLabel(frame, QStringLiteral("txtEstCnt"), 1200, Qt::AlignRight);
    cmdSelect = MakeButton(frame, QStringLiteral("cmdSelect"), QStringLiteral("選択(&S)"));
    cmdEdit = MakeButton(frame, QStringLiteral("cmdEdit"), QStringLiteral("編集(&E)"));
    cmdDelete = MakeButton(frame, QStringLiteral("cmdDelete"), QStringLiteral("削除(&D)"));
    // The position of a caption is the index that cmdPrint_Click receives, so reordering this
    // array changes what the buttons do. The order on screen is set apart from it, in the layout
    // below.
    const char16_t *printCaptions[4] = {u"プレビュー(&I)", u"印刷(&P)", u"無し印刷(&N)", u"無しプレビュー(&M)"};
    for (int i = 0; i < 4; ++i) {
        cmdPrint[size_t(i)] = MakeButton(frame, QStringLiteral("cmdPrint"), QString::fromUtf16(printCaptions[i]));
        cmdPrint[size_t(i)]->setProperty("Index", i);
    }
    cmdCsv = MakeButton(frame, QStringLiteral("cmdCsv"), QStringLiteral("CSV出力(&C)"));
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { OpenEst(1); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { OpenEst(2); });
    for (int i = 0; i < 4; ++i)
        connect(cmdPrint[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPrint_Click(i); });
    connect(cmdCsv, &QPushButton::clicked, this, [this] { cmdCsv_Click(); });

    lblEstHint = MakeHintLabel(frame, QStringLiteral("lblEstHint"));
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("件数："), frame));
    count->addWidget(txtEstCnt);
    count->addStretch();
    count->addWidget(cmdSelect);
    count->addSpacing(WidgetKit::TwipsToPx(240));
    for (QPushButton *b : {cmdEdit, cmdDelete})
        count->addWidget(b);
    auto *outputs = new QHBoxLayout;
    outputs->addStretch();
    // Shown as 0, 1, 3, 2, so that each preview button stands directly before its print button.
    for (QPushButton *b : {cmdPrint[0], cmdPrint[1], cmdPrint[3], cmdPrint[2], cmdCsv})
        outputs->addWidget(b);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(flxEstList, 1);
    layout->addWidget(lblEstHint);
    layout->addLayout(count);
    layout->addLayout(outputs);
    return frame;
}

// ---------------------------------------------------------------------------------------------
// Loading and closing
// ---------------------------------------------------------------------------------------------

void frmCsEstimateList::Load()
{
    // Stays false until the setup is through. Failures are shown here and not passed on, so
    // callers must test Loaded() before showing the dialog.
    m_loaded = false;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        // Has to come before FillConditions, which would otherwise have its values wiped again.
        ClearControls(this);
        FillConditions();

        QList<clsProcKbn> stages;
        Shared<clsProcKbnManager>().GetList(stages, QString(), QStringLiteral("[処理区分番号]"));
        m_stageNames.clear();
        // Trailing blanks are cut because SetEstRow compares the stage number as a whole text: "1
        // " would not match "1".
        for (const clsProcKbn &s : stages)
            m_stageNames.append({RTrim(s.ProcKbnNo), RTrim(s.ProcKbnNm1)});

        m_sortHistory.Clear();
        if (SetButtons()) {
            m_exclusion = GetIniValue(QStringLiteral("EstExclusion"), QStringLiteral("InsName"), QString());
            tabEstList->SetTab(TabConditions);
            // OpenForSelection returns this ID without looking at m_cancel, so it must be empty
            // when the user leaves without choosing.
            m_estId.clear();
            m_loaded = true;
            // Cancelled is the starting state, so closing the window by any way other than
            // choosing an estimate counts as a cancel for OpenForDetail.
            m_cancel = true;
            // The detail search skips the first two tabs. The names and the stages 1 and 99 must
            // be set before the switch, because entering the estimates reads the list by these
            // boxes; the other tabs are then disabled so that the search stays on this customer
            // name.
            if (m_detailMode == 1) {
                txtName1->SetText(m_custName1);
                txtName2->SetText(m_custName2);
                chkProcKbn[1]->setChecked(true);
                chkProcKbn[99]->setChecked(true);
                tabEstList->SetTab(TabEstimates);
                tabEstList->SetTabEnabled(TabConditions, false);
                tabEstList->SetTabEnabled(TabCustomers, false);
            }
        }
    } catch (...) {
        // The flag may already be true when the detail setup throws. Resetting it keeps the
        // callers from showing a half-prepared dialog.
        m_loaded = false;
        ShowError();
    }
}

// Both accept and reject end here, so the position is saved whichever way the dialog closes, but
// not when Load failed. m_estId and m_cancel are left alone because the callers read them after
// the dialog has closed.
void frmCsEstimateList::done(int result)
{
    if (m_loaded)
        SaveFormPos(this);
    m_stageNames.clear();
    m_sortHistory.Clear();
    QDialog::done(result);
}

// Returns the chosen 見積ID, or an empty text when loading failed or nothing was chosen.
QString frmCsEstimateList::OpenForSelection(QWidget *parent)
{
    frmCsEstimateList list(parent);
    list.SetOpenMode(0);
    list.Load();
    if (!list.Loaded())
        return QString();
    SetWaitCursor(false);
    ShowModal(&list);
    return list.EstId();
}

// Answers false when loading failed or the user cancelled, and estId then keeps the value the
// caller gave it.
bool frmCsEstimateList::OpenForDetail(QWidget *parent, const QString &custName1, const QString &custName2,
                                      QString &estId)
{
    frmCsEstimateList list(parent);
    list.SetDetailMode(1);
    list.SetCustName1(custName1);
    list.SetCustName2(custName2);
    list.Load();
    if (!list.Loaded())
        return false;
    SetWaitCursor(false);
    ShowModal(&list);
    if (list.Cancel())
        return false;
    estId = list.EstId();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tabs and buttons
// ---------------------------------------------------------------------------------------------

void frmCsEstimateList::tabEstList_Click(int previousTab)
{
    const int tab = tabEstList->Tab();
    if (tab == previousTab)
        return;
    // The conditions are read whole before a list is read by them: one that does not read is
    // refused naming its box, and the clerk stays on the conditions, in that box.
    if (previousTab == TabConditions && !TakeEntriesForSave(this)) {
        tabEstList->SetTab(TabConditions);
        return;
    }
    RunWithWaitCursor([&] {
        // Only the page shown stays enabled, so the controls of the other two cannot react.
        for (int i = 0; i < 3; ++i)
            fraData[size_t(i)]->setEnabled(i == tab);
        // Each entry reads the list anew, also when stepping back from the estimates to the
        // customers. That refill drops the ticks, because they are kept in the customer grid
        // alone.
        if (tab == TabCustomers)
            SetCustList();
        else if (tab == TabEstimates)
            SetEstList();
        // Header sorts made on the earlier rows no longer describe the list, which is back in the
        // order of its query.
        m_sortHistory.Clear();
        SetButtons();
    });
}

// Editing, deleting, printing and CSV need open mode 1, while choosing needs mode 0, so the two
// groups are never enabled together. The answer is true in every case; Load uses it as its
// condition to go on.
bool frmCsEstimateList::SetButtons()
{
    const bool onList = tabEstList->Tab() == TabEstimates;
    const bool manage = onList && m_openMode == 1;
    for (QPushButton *b : {cmdEdit, cmdDelete, cmdCsv, cmdPrint[0], cmdPrint[1], cmdPrint[2], cmdPrint[3]})
        b->setEnabled(manage);
    cmdSelect->setEnabled(onList && m_openMode == 0);
    cmdClose->setEnabled(true);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The two lists
// ---------------------------------------------------------------------------------------------

QString frmCsEstimateList::MakeWhereCust() const
{
    // Starts from the conditions and adds the ticked customers. Without a tick nothing is added,
    // so every customer that meets the conditions is included. The keys are taken from the hidden
    // ID and branch columns, as both together identify a customer.
    QString where = MakeWhere();
    QStringList ticked;
    for (int r = 1; r < flxCustList->Rows(); ++r) {
        if (!flxCustList->Checked(r, CcCheck))
            continue;
        // The keys come from the database; the 顧客ID is still written as a quoted literal.
        ticked << QStringLiteral("([顧客情報].[顧客ID] = '") + EscapeSql(flxCustList->TextMatrix(r, CcCustId)) +
                      QStringLiteral("' AND [顧客情報].[顧客枝番] = ") +
                      QString::number(CLng(Val(flxCustList->TextMatrix(r, CcCustSubId)))) + QStringLiteral(")");
    }
    // The brackets around the joined customers are needed because AND binds tighter than OR:
    // without them, the conditions would apply to the first ticked customer only. Two ticks give
    // "conditions AND ((A) OR (B))".
    if (!ticked.isEmpty()) {
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += QStringLiteral("(") + ticked.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    return where;
}

QString frmCsEstimateList::PaidStageNote() const
{
    // No note is due in the detail search, when the paid stage (box 1) is ticked, or when no stage
    // is ticked at all. With only box 99 ticked, for example, the note is given.
    if (m_detailMode == 1 || chkProcKbn.at(1)->isChecked() ||
        std::none_of(chkProcKbn.begin(), chkProcKbn.end(), [](const auto &t) { return t.second->isChecked(); }))
        return QString();
    return QStringLiteral("作業状況：「入金済」にチェックがないため、入金済の見積は含みません");
}

// Reads by the conditions alone; the ticks play no part here. The tick column is not written, so
// each row starts unticked after EmptyList.
void frmCsEstimateList::SetCustList()
{
    FlexGrid *g = flxCustList;
    EmptyList(g, txtCustCnt);
    QList<clsCustomer> customers;
    Shared<clsCustomerManager>().GetListWithEst(customers, MakeWhere(),
                                                DataAccess::NumberTextOrder(QStringLiteral("[顧客情報].[顧客番号]")));
    BeginFill(g, int(customers.size()));
    for (int i = 0; i < customers.size(); ++i) {
        const clsCustomer &c = customers[i];
        // Row 0 is the header, so customers[0] goes to row 1.
        const int r = i + 1;
        g->SetTextMatrix(r, 0, QString::number(r));
        g->SetTextMatrix(r, CcCustId, c.CustId);
        g->SetTextMatrix(r, CcCustSubId, c.CustSubId);
        g->SetTextMatrix(r, CcCustNo, c.CustNo);
        g->SetTextMatrix(r, CcName, JoinHalf(c.CustNm1, c.CustNm2));
        g->SetTextMatrix(r, CcKana, JoinHalf(c.CustKn1, c.CustKn2));
        g->SetTextMatrix(r, CcTel, c.Tel);
        g->SetTextMatrix(r, CcPref, c.Pref);
        g->SetTextMatrix(r, CcCity, c.City);
    }
    EndFill(g, int(customers.size()));
    txtCustCnt->setText(RecCountText(int(customers.size())));
    // The note about paid estimates is offered only as a possible reason for an empty list; a list
    // with rows clears it.
    ShowHint(lblCustHint, customers.isEmpty() ? PaidStageNote() : QString());
}

void frmCsEstimateList::SetEstList()
{
    FlexGrid *g = flxEstList;
    EmptyList(g, txtEstCnt);
    // Each row is written into the grid as it is read, one set of records serving every row:
    // a list of many thousands holds its rows once, in the grid, which grows by half again as it
    // fills and is cut to the rows read at the end.
    clsCsEstimateManager::ListWithMst rows = Shared<clsCsEstimateManager>().OpenListWithMst(
        MakeWhereCust(), QStringLiteral("[顧客見積情報].[見積ID]"), false);
    BeginFill(g, 0);
    clsCsEstimate est;
    clsCustomer cust;
    clsChart chart;
    int n = 0;
    while (rows.Next()) {
        // The row is made before it is written. From the header alone, record 1 grows the grid to
        // 66 rows (1 + 1 + 0 + 64), which lasts until record 65; record 66 then grows it to 164
        // (66 + 1 + 33 + 64). Growing in proportion keeps the number of resizes small for long
        // lists.
        if (++n >= g->Rows())
            g->SetRows(n + 1 + n / 2 + 64);
        rows.Read(est, cust, chart, clsCsEstimateManager::ListWithMst::Fields::Listed);
        SetEstRow(n, est, cust, chart);
    }
    // Cuts off the spare rows, leaving the header and n records. This must happen before the grid
    // is used, since RemoveEstRow takes its count from the number of rows.
    g->SetRows(n + 1);
    EndFill(g, n);
    txtEstCnt->setText(RecCountText(n));
    ShowHint(lblEstHint, n == 0 ? PaidStageNote() : QString());
}

// Writes every column of one row, both while the list is filled and after an edit. The number in
// column 0 is the row's present position, so it stays right when the grid has been sorted before
// the edit.
void frmCsEstimateList::SetEstRow(int row, const clsCsEstimate &est, const clsCustomer &cust, const clsChart &chart)
{
    FlexGrid *g = flxEstList;
    g->SetTextMatrix(row, 0, QString::number(row));
    g->SetTextMatrix(row, EcEstId, est.EstId);
    g->SetTextMatrix(row, EcCustNo, cust.CustNo);
    g->SetTextMatrix(row, EcName, JoinHalf(cust.CustNm1, cust.CustNm2));
    g->SetTextMatrix(row, EcEstNo, est.EstNo);
    g->SetTextMatrix(row, EcPickPtnDate, ShortDate(est.PickPtnDate));
    g->SetTextMatrix(row, EcDelvFinDate, ShortDate(est.DelvFinDate));
    g->SetTextMatrix(row, EcProductCd, est.ProductCd);
    g->SetTextMatrix(row, EcEstNm, est.EstNm);
    g->SetTextMatrix(row, EcEstSum, est.EstSum);
    g->SetTextMatrix(row, EcOrder, chart.OrderNm);
    // A stage the table does not hold shows no name, also on a row written again after an edit.
    QString stage;
    for (const auto &s : m_stageNames) {
        if (s.first == est.ProcKbnNo) {
            stage = s.second;
            break;
        }
    }
    g->SetTextMatrix(row, EcStage, stage);
}

// The row is updated where it stands: it is neither sorted again nor tested against the
// conditions. An estimate edited so that it no longer matches therefore stays visible until the
// list is read again.
void frmCsEstimateList::RewriteEstRow(int row, const QString &estId)
{
    clsCsEstimate est;
    if (!Shared<clsCsEstimateManager>().GetData(estId, est))
        return; // nothing stored under the key: the row stays as it was
    clsCustomer cust;
    clsChart chart;
    clsCsEstimateManager::GetCustomerAndChart(est, cust, chart);
    SetEstRow(row, est, cust, chart);
}

// Rows below the removed one move up and are renumbered. Taking row 3 out of 5 turns the old rows
// 4 and 5 into 3 and 4, and the count shows 4, the header not being counted.
void frmCsEstimateList::RemoveEstRow(int row)
{
    FlexGrid *g = flxEstList;
    g->RemoveItem(row);
    for (int r = row; r < g->Rows(); ++r)
        g->SetTextMatrix(r, 0, QString::number(r));
    txtEstCnt->setText(RecCountText(g->Rows() - 1));
}

void frmCsEstimateList::flxCustList_AfterSort(int col, int order) { ShowGridSorted(flxCustList, col, order); }

void frmCsEstimateList::flxEstList_AfterSort(int col, int order)
{
    ShowGridSorted(flxEstList, col, order);
    // Keeps the estimate sorts in the order they were clicked, until a tab change or a new Load
    // clears them.
    m_sortHistory.Add(col, order);
}

// ---------------------------------------------------------------------------------------------
// Choosing and closing
// ---------------------------------------------------------------------------------------------

void frmCsEstimateList::OpenEst(int32_t mode)
{
    // Works on the current row, with mode 1 for editing and 2 for deleting. The header row and a
    // row without an ID are ignored, which covers an empty list.
    const int row = flxEstList->Row();
    if (row < 1 || row >= flxEstList->Rows())
        return;
    const QString estId = RTrim(flxEstList->TextMatrix(row, EcEstId));
    if (estId.isEmpty())
        return;
    // Outside the managing mode the estimate is not opened here: its ID and the wanted mode are
    // kept for the caller and the dialog closes. They are set before accept so that they are in
    // place when the modal call returns.
    if (m_openMode != 1) {
        m_estId = estId;
        m_editMode = mode;
        m_cancel = false;
        accept();
        return;
    }
    RunWithWaitCursor([&] {
        // The grid is touched only when the editor reports a change. An edit rewrites the row from
        // the database under the ID the editor answers, and a deletion takes the row out, so the
        // whole list need not be read again and the user's sorting and place are kept.
        const EditorAnswer answer = RunEstimateEditor(mode, estId);
        if (answer.Updated && mode == 1)
            RewriteEstRow(row, answer.EstId);
        else if (answer.Updated && mode == 2)
            RemoveEstRow(row);
    });
    flxEstList->setFocus();
}

void frmCsEstimateList::cmdSelect_Click() { OpenEst(1); }

void frmCsEstimateList::flxEstList_DblClick(int row, int)
{
    if (row < 1 || row >= flxEstList->Rows())
        return;
    // OpenEst reads the current row, so the clicked row must be made current first. Double clicks
    // on the header have already been turned away.
    flxEstList->SetRow(row);
    OpenEst(1);
    m_cancel = false;
}

void frmCsEstimateList::cmdClose_Click()
{
    // Set again here because a double click may have cleared it while the dialog stayed open in
    // the managing mode.
    m_cancel = true;
    reject();
}
