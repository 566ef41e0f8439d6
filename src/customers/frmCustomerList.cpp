/*
 * Shows customers in a grid, narrowed by a kana tab and four text filters, and changes them
 * through a modal editor. Load fills the combos and runs the first query; after that a tab click
 * or a changed filter leads to ShowList, which rebuilds the condition from the controls and
 * refills the grid. The add, edit and delete buttons pass through RunEditor and then touch only
 * the row concerned. The grid cells are the only store of the rows, so the selected customer's key
 * is read back from them. m_switching silences tab clicks while code moves the tab, and
 * m_focusText prevents queries for unchanged filters.
 */
#include "customers/frmCustomerList.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "customers/clsCustomer.h"
#include "customers/clsCustomerManager.h"
#include "customers/frmCustomer.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order is that of the tab numbers: places 0 to 9 are the values GetKanaTab finds by comparing
// kana, 10 is TabOther and 11 is TabAll. Moving a caption without the enum and GetKanaTab would
// put it over the wrong customers.
const char16_t *const kTabCaptions[12] = {u"あ", u"か", u"さ", u"た", u"な", u"は",
                                          u"ま", u"や", u"ら", u"わ", u"他", u"全"};

// Grid columns.
enum { GcCustId = 1, GcSubId = 2, GcCustNo = 3, GcName = 4, GcKana = 5, GcSex = 6, GcPref = 7, GcCity = 8 };

// The space is added even when one part is empty, so a customer with only the first part shows it
// with a trailing space.
QString JoinHalf(const QString &a, const QString &b) { return a + QLatin1Char(' ') + b; }

} // namespace

namespace {

// A filter's text as the list reads it: as every search reads a condition (ConditionText).
QString ListFilterText(const QString &typed) { return ConditionText(typed); }

} // namespace

frmCustomerList::frmCustomerList(QWidget *parent) : QDialog(parent)
{
    InitScreen(this, QStringLiteral("frmCustomerList"), QStringLiteral("顧客一覧"));
    BuildControls();
}

frmCustomerList::~frmCustomerList() = default;

void frmCustomerList::BuildControls()
{
    lblTitle = MakeTitleLabel(this, QStringLiteral("顧　客　一　覧"));

    stKana = new TabStrip(this);
    stKana->setObjectName(QStringLiteral("stKana"));
    for (const char16_t *caption : kTabCaptions)
        stKana->AddTab(QString::fromUtf16(caption));
    stKana->SetTabsOnly(true);
    stKana->tabBar()->setExpanding(true);

    frExtract = new QGroupBox(QStringLiteral("絞り込み"), this);
    frExtract->setObjectName(QStringLiteral("frExtract"));
    auto makeKana = [this](const QString &name) {
        auto *t = new ImText(frExtract);
        t->setObjectName(name);
        t->SetMaxLength(50);
        // GetKanaTab recognises half-width katakana only, so both reading boxes are set up for
        // that form.
        t->SetNarrowKana(true);
        t->SetImeMode(ImeMode::KatakanaHalf);
        t->setFixedWidth(WidgetKit::TwipsToPx(1700));
        return t;
    };
    txtKana1 = makeKana(QStringLiteral("txtKana1"));
    txtKana2 = makeKana(QStringLiteral("txtKana2"));
    cboPref = MakeTextCombo(frExtract, QStringLiteral("cboPref"), 0);
    cboPref->setFixedWidth(WidgetKit::TwipsToPx(1400));
    cboCity = MakeTextCombo(frExtract, QStringLiteral("cboCity"), 0);
    cboCity->setFixedWidth(WidgetKit::TwipsToPx(1900));
    auto *filters = new QHBoxLayout(frExtract);
    filters->setSpacing(WidgetKit::TwipsToPx(90));
    filters->addWidget(new QLabel(QStringLiteral("氏名フリガナ（姓／名）："), frExtract));
    filters->addWidget(txtKana1);
    filters->addWidget(new QLabel(QStringLiteral("／"), frExtract));
    filters->addWidget(txtKana2);
    filters->addSpacing(WidgetKit::TwipsToPx(360));
    filters->addWidget(new QLabel(QStringLiteral("住所（都道府県／市区郡）："), frExtract));
    filters->addWidget(cboPref);
    filters->addWidget(new QLabel(QStringLiteral("／"), frExtract));
    filters->addWidget(cboCity);
    filters->addStretch();

    flxData = new FlexGrid(this);
    flxData->setObjectName(QStringLiteral("flxData"));
    flxData->SetCols(9);
    flxData->SetRows(1);
    flxData->SetFixedRows(1);
    flxData->SetFixedCols(1);
    flxData->SetRowHeightTwips(285);
    // The texts stand in the order of the Gc column numbers, which SetGridRow and SelectedKey use
    // to write and read cells. A new column needs its place in the enum, here, in the widths and
    // in the column count of 9.
    const QStringList headers = {QString(),
                                 QStringLiteral("顧客ID"),
                                 QStringLiteral("枝番"),
                                 QStringLiteral("顧客番号"),
                                 QStringLiteral("氏名"),
                                 QStringLiteral("フリガナ"),
                                 QStringLiteral("性別"),
                                 QStringLiteral("都道府県"),
                                 QStringLiteral("市区郡")};
    const int widths[9] = {500, 1100, 600, 1300, 2300, 2600, 600, 1200, 2000};
    for (int c = 0; c < 9; ++c) {
        flxData->SetTextMatrix(0, c, headers[c]);
        flxData->SetColWidth(c, widths[c]);
        flxData->SetFixedAlignment(c, Qt::AlignCenter);
        if (c > 0)
            flxData->SetColAlignment(c, (c == GcSex ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    flxData->SetSelectByRow(true);
    flxData->SetHeaderSort(true);
    flxData->horizontalHeader()->setStretchLastSection(true);

    txtCount = MakeDisplayLabel(this, QStringLiteral("txtCount"), 1200, Qt::AlignRight);
    cbAdd = MakeButton(this, QStringLiteral("cbAdd"), QStringLiteral("追加(&A)"));
    cbEdit = MakeButton(this, QStringLiteral("cbEdit"), QStringLiteral("編集(&E)"));
    cbDelete = MakeButton(this, QStringLiteral("cbDelete"), QStringLiteral("削除(&D)"));
    cbClose = MakeButton(this, QStringLiteral("cbClose"), WidgetKit::CaptionClose);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("件数："), this));
    bottom->addWidget(txtCount);
    bottom->addStretch();
    for (QPushButton *b : {cbAdd, cbEdit, cbDelete, cbClose})
        bottom->addWidget(b);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150),
                             WidgetKit::TwipsToPx(150));
    root->setSpacing(WidgetKit::TwipsToPx(120));
    root->addWidget(lblTitle);
    root->addWidget(frExtract);
    root->addWidget(stKana);
    root->addWidget(flxData, 1);
    root->addLayout(bottom);
    resize(WidgetKit::TwipsToPx(12900), WidgetKit::TwipsToPx(9000));

    // Comes last because the connections take the control pointers created above, which are null
    // until then.
    ConnectControls();
}

// What the controls do.
void frmCustomerList::ConnectControls()
{
    connect(stKana, &TabStrip::Click, this, [this](int) { stKana_Click(); });
    for (QWidget *filter : std::initializer_list<QWidget *>{txtKana1, txtKana2, cboPref, cboCity}) {
        OnGotFocus(filter, [this, filter] {
            // The text is remembered in the same form in which Filter_LostFocus reads it, so the
            // two compare equal when nothing that matters to the search was changed. The cast in
            // the other branch holds because the four filters are either ImText or QComboBox.
            if (auto *t = qobject_cast<ImText *>(filter))
                m_focusText = ListFilterText(t->Text());
            else
                m_focusText = ListFilterText(static_cast<QComboBox *>(filter)->currentText());
        });
        OnLostFocus(filter, [this, filter] { Filter_LostFocus(filter); });
    }
    connect(flxData, &FlexGrid::DblClick, this, [this](int row, int) {
        // Row 0 is the header, so a double click there opens nothing. For a data row the editor
        // opens on the grid's selected row, since cbEdit_Click takes its key from SelectedKey and
        // not from this argument.
        if (row >= 1)
            cbEdit_Click();
    });
    connect(flxData, &FlexGrid::AfterSort, this, [this](int col, int order) { flxData_AfterSort(col, order); });
    connect(cbAdd, &QPushButton::clicked, this, [this] { cbAdd_Click(); });
    connect(cbEdit, &QPushButton::clicked, this, [this] { cbEdit_Click(); });
    connect(cbDelete, &QPushButton::clicked, this, [this] { cbDelete_Click(); });
    connect(cbClose, &QPushButton::clicked, this, [this] { reject(); });
}

void frmCustomerList::Load()
{
    // Stays false until the first list is complete. If a step below ends early, Loaded() reports
    // false and done() leaves the stored window position alone.
    m_loaded = false;
    RunWithWaitCursor([this] {
        LoadFormPos(this);
        ClearControls(this);
        SetCboPref(cboPref, false, false);
        // Without a chosen entry and with empty text the combo adds no condition, so the first
        // list is narrowed by the tab alone. The city combo is emptied for the same reason.
        cboPref->setCurrentIndex(-1);
        cboPref->setEditText(QString());
        SetCboCity(cboCity, false, false, QString());
        cboCity->setCurrentIndex(-1);
        cboCity->setEditText(QString());
        // A click signalled by this tab change is ignored while the flag is set; the list is
        // queried once, by the ShowList call below.
        m_switching = true;
        stKana->SetTab(TabA);
        m_switching = false;
        ShowList();
        m_loaded = true;
    });
    // Clears the flag again in case the work above ended between setting and clearing it. Left
    // true, it would make stKana_Click ignore the user's tab clicks.
    m_switching = false;
}

// QDialog passes through here on accept, on reject and when the window is closed, so the position
// is saved whichever way the screen ends.
void frmCustomerList::done(int result)
{
    if (m_loaded)
        SaveFormPos(this);
    QDialog::done(result);
}

// Compares character codes, relying on half-width katakana standing in kana order in Unicode. ｷ
// lies at or after ｱ and ｶ but before ｻ, so the last match is index 1, the か tab. An empty text
// gives TabAll, and TabOther is never returned.
int frmCustomerList::GetKanaTab(const QString &text)
{
    if (text.isEmpty())
        return TabAll;
    // The first kana of each tab; a tab reaches up to the next one's first kana.
    static const char16_t firsts[] = u"ｱｶｻﾀﾅﾊﾏﾔﾗﾜ";
    const char16_t c = text.at(0).unicode();
    // Codes below ｱ include ｦ, the small kana and the long mark; codes above ﾝ include the
    // separate voicing marks. Both ranges go to the tab for all customers.
    if (c < firsts[0] || c > u'ﾝ')
        return TabAll;
    int tab = 0;
    for (int i = 0; i < 10; ++i)
        if (c >= firsts[i])
            tab = i;
    return tab;
}

// ---------------------------------------------------------------------------------------
// The list
// ---------------------------------------------------------------------------------------

void frmCustomerList::ShowList()
{
    // The pieces are joined with AND, and an empty filter adds none. With ｻﾄ typed as the first
    // reading, the piece is [フリガナ1] LIKE 'ｻﾄ%', a match on the beginning only. The tab's condition
    // is on the same column, so both must agree for a customer to appear; Filter_LostFocus
    // therefore moves the tab to suit a typed reading.
    QStringList pieces;
    const QString kana = GetKanaWhere(stKana, QStringLiteral("フリガナ1"));
    // The parentheses keep the tab's condition together as one term, whatever operators it
    // contains, when AND joins it to the others.
    if (!kana.isEmpty())
        pieces << QStringLiteral("(") + kana + QStringLiteral(")");
    const std::pair<QString, QString> filters[] = {
        {QStringLiteral("フリガナ1"), ListFilterText(txtKana1->Text())},
        {QStringLiteral("フリガナ2"), ListFilterText(txtKana2->Text())},
        {QStringLiteral("都道府県"), ListFilterText(cboPref->currentText())},
        {QStringLiteral("市区郡"), ListFilterText(cboCity->currentText())},
    };
    for (const auto &f : filters)
        if (!f.second.isEmpty())
            pieces << QStringLiteral("[") + f.first + QStringLiteral("] LIKE '") + EscapeSql(f.second, true) +
                          QStringLiteral("%'");

    QList<clsCustomer> customers;
    Shared<clsCustomerManager>().GetList(customers, pieces.join(QStringLiteral(" AND ")),
                                         QStringLiteral("[フリガナ1]"));

    // Drawing stays off until the rows, the selection and the sort mark are all set, so the
    // half-filled grid isn't painted.
    flxData->SetRedraw(false);
    flxData->SetRows(customers.size() + 1);
    for (int i = 0; i < customers.size(); ++i)
        SetGridRow(i + 1, customers[i]);
    ShowCount();
    // An empty result selects the header row, which SelectedKey refuses, so edit and delete then
    // do nothing.
    flxData->SetRow(customers.isEmpty() ? 0 : 1);
    flxData->SetTopRow(1);
    // The fresh rows come ordered by フリガナ1 from the query, so a mark left by an earlier header
    // sort would no longer be true.
    SetGridSortMark(flxData, -1, 0);
    flxData->SetRedraw(true);
}

void frmCustomerList::SetGridRow(int row, const clsCustomer &c)
{
    flxData->SetTextMatrix(row, 0, QString::number(row));
    flxData->SetTextMatrix(row, GcCustId, c.CustId);
    flxData->SetTextMatrix(row, GcSubId, c.CustSubId);
    flxData->SetTextMatrix(row, GcCustNo, c.CustNo);
    flxData->SetTextMatrix(row, GcName, JoinHalf(c.CustNm1, c.CustNm2));
    flxData->SetTextMatrix(row, GcKana, JoinHalf(c.CustKn1, c.CustKn2));
    flxData->SetTextMatrix(row, GcSex, c.Sex);
    flxData->SetTextMatrix(row, GcPref, c.Pref);
    flxData->SetTextMatrix(row, GcCity, c.City);
}

// Counts the grid rows less the header, so it must be called after each change in the number of
// rows: 25 rows show as 24件.
void frmCustomerList::ShowCount() { txtCount->setText(QString::number(flxData->Rows() - 1) + QStringLiteral("件")); }

void frmCustomerList::flxData_AfterSort(int col, int order) { ShowGridSorted(flxData, col, order); }

// ---------------------------------------------------------------------------------------
// Tabs and filters
// ---------------------------------------------------------------------------------------

void frmCustomerList::stKana_Click()
{
    if (m_switching)
        return;
    RunWithWaitCursor([this] { ShowList(); });
}

// Queries again only when the filter's text differs from the one remembered on entry. A changed
// first reading also moves the tab: ｻﾄｳ selects tab 2, さ. Emptying that reading leaves the tab
// where it is.
void frmCustomerList::Filter_LostFocus(QWidget *filter)
{
    RunWithWaitCursor([this, filter] {
        if (filter == cboPref) {
            // The city list follows the prefecture shown; the city typed stays.
            const QString city = cboCity->currentText();
            // Refilled even when the prefecture is unchanged. The city text is saved before and
            // put back after, since refilling and resetting the index can lose it, and ShowList
            // reads it as a condition.
            SetCboCity(cboCity, false, false, RTrim(cboPref->currentText()));
            cboCity->setCurrentIndex(-1);
            cboCity->setEditText(city);
        }
        const QString text = filter == txtKana1   ? ListFilterText(txtKana1->Text())
                             : filter == txtKana2 ? ListFilterText(txtKana2->Text())
                                                  : ListFilterText(static_cast<QComboBox *>(filter)->currentText());
        if (text == m_focusText)
            return;
        m_focusText = text;
        if (filter == txtKana1 && !text.isEmpty()) {
            // Keeps the tab change from starting a query of its own; ShowList below runs once with
            // both the new tab and the new text.
            m_switching = true;
            stKana->SetTab(GetKanaTab(text));
            m_switching = false;
        }
        ShowList();
    });
    m_switching = false;
}

// ---------------------------------------------------------------------------------------
// Adding, editing, deleting through the customer editor
// ---------------------------------------------------------------------------------------

bool frmCustomerList::SelectedKey(int &row, QString &custId, int16_t &custSubId) const
{
    // The row number is set even when the result is false, so callers may use it only on true. A
    // header selection, a row past the end or an empty customer ID all give false; an empty branch
    // cell counts as branch 0.
    row = flxData->Row();
    if (row < 1 || row >= flxData->Rows())
        return false;
    custId = RTrim(flxData->TextMatrix(row, GcCustId));
    const QString sub = RTrim(flxData->TextMatrix(row, GcSubId));
    custSubId = sub.isEmpty() ? 0 : CInt(sub);
    return !custId.isEmpty();
}

// Reads the stored customer back and puts it at the end of the grid, selected and scrolled into
// view. It appears there whatever the current tab, filters and order are, until the next query.
// When the customer can't be read, the grid is left as it was.
void frmCustomerList::AppendCustomer(const QString &custId, int16_t custSubId)
{
    clsCustomer c;
    if (!Shared<clsCustomerManager>().GetData(custId, custSubId, c))
        return;
    const int row = flxData->AddItem();
    SetGridRow(row, c);
    flxData->SetRow(row);
    flxData->SetTopRow(row);
    ShowCount();
}

// Opens the customer editor in the mode for the key and, once it has closed, hands it to
// the caller when it reports a stored or deleted customer.
template <class F>
void frmCustomerList::RunEditor(int32_t mode, const QString &custId, int16_t custSubId, F &&updated)
{
    frmCustomer editor(this);
    editor.SetEditMode(mode);
    editor.SetCustId(custId);
    editor.SetCustSubId(custSubId);
    // When the editor can't load, it is not shown and the callback doesn't run, so the list stays
    // unchanged.
    if (!editor.Loaded())
        return;
    // The button handlers call this inside RunWithWaitCursor, so the wait cursor is switched off
    // before the user works in the editor.
    SetWaitCursor(false);
    ShowModal(&editor);
    // The callback runs while the editor still exists, because it asks it for the key and mode;
    // the reference must not be kept beyond the call.
    if (editor.Updated())
        updated(editor);
}

void frmCustomerList::cbAdd_Click()
{
    // An add starts without a key. The customer to append is the one the editor reports after
    // storing.
    RunWithWaitCursor(
        [this] { RunEditor(0, QString(), 0, [this](frmCustomer &e) { AppendCustomer(e.CustId(), e.CustSubId()); }); });
}

void frmCustomerList::cbEdit_Click()
{
    RunWithWaitCursor([this] {
        int row = 0;
        QString custId;
        int16_t custSubId = 0;
        if (SelectedKey(row, custId, custSubId)) {
            RunEditor(1, custId, custSubId, [this, row](frmCustomer &e) {
                clsCustomer c;
                // The mode is asked again after closing because the editor may have changed it
                // from the 1 passed in. In the other case the row is rewritten in place, so an
                // edited reading doesn't move it to a new position.
                if (e.EditMode() == 0) // stored as a new branch: the old row stays
                    AppendCustomer(e.CustId(), e.CustSubId());
                else if (Shared<clsCustomerManager>().GetData(e.CustId(), e.CustSubId(), c))
                    SetGridRow(row, c);
            });
        }
        flxData->setFocus();
    });
}

void frmCustomerList::cbDelete_Click()
{
    RunWithWaitCursor([this] {
        int row = 0;
        QString custId;
        int16_t custSubId = 0;
        if (SelectedKey(row, custId, custSubId)) {
            RunEditor(2, custId, custSubId, [this, row](frmCustomer &) {
                flxData->RemoveItem(row);
                // Column 0 holds the row number as text, so the rows that moved up are renumbered.
                // After deleting row 3 of 5, the former rows 4 and 5 become 3 and 4, while rows 1
                // and 2 keep their numbers.
                for (int r = row; r < flxData->Rows(); ++r)
                    flxData->SetTextMatrix(r, 0, QString::number(r));
                ShowCount();
            });
        }
        // Focus returns to the grid whether the customer was deleted, the editor was cancelled or
        // no row was selected.
        flxData->setFocus();
    });
}
