#include "pricescreens/frmKakakuList.h"

#include "core/ModalHost.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "pickers/basTableFillers.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseTaskMark.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FractionBar.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "prices/basKakakuSelect.h"
#include "prices/clsPriceProgress.h"
#include "pricescreens/PriceGrids.h"
#include "pricescreens/frmKakakuADD.h"
#include "pricescreens/frmKakakuKAN.h"
#include "pricescreens/frmKakakuKI.h"
#include "pricescreens/frmKakakuSEI.h"
#include "pricescreens/frmKakakuSYU.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <memory>

namespace {

// The combos in chain order and the index of each one's caption in Label_top.
enum Combo : int { CboItem = 0, CboPickKbn = 1, CboName = 2, CboForm = 3, CboPartsCd = 4 };
constexpr int kCaptionIndex[PriceGrid::Filters] = {13, 0, 1, 2, 7};

// A list filler of a combo, given the texts of the combos before it in the chain.
using Filler = void (*)(QWidget *combo, const QStringList &before);

struct FilterCombo {
    const char16_t *Caption; // nullptr: the combo and its caption are hidden on the tab
    Filler Fill;
};

using EditorMaker = std::unique_ptr<PriceRowEditor> (*)(QWidget *parent);

template <class Editor>
std::unique_ptr<PriceRowEditor> Make(QWidget *parent)
{
    return std::make_unique<Editor>(parent);
}

// Everything of a tab that is not its grid: the caption, the row editor, the five combos
// (caption and list filler), the frame's height and the width of cboForm, in twips.
struct PriceTab {
    const char16_t *Caption;
    EditorMaker MakeEditor;
    std::array<FilterCombo, PriceGrid::Filters> Combos;
    int FrameHeight;
    int FormWidth;
};

const PriceTab kTabs[PriceGrid::Tabs] = {
    {u"種目",
     &Make<frmKakakuSYU>,
     {{{u"種目", [](QWidget *c, const QStringList &) { SetCboPrcItemItem(c, false, false); }},
       {u"採型区分", [](QWidget *c, const QStringList &t) { SetCboPrcItemPickKbn(c, false, false, t[0]); }},
       {u"名称", [](QWidget *c, const QStringList &t) { SetCboPrcItemName(c, false, false, t[0], t[1]); }},
       {u"形式", [](QWidget *c, const QStringList &t) { SetCboPrcItemForm(c, false, false, t[0], t[1], t[2]); }},
       {nullptr, nullptr}}},
     1215,
     2655},
    {u"基本価格",
     &Make<frmKakakuKI>,
     {{{u"種目", [](QWidget *c, const QStringList &) { SetCboPrcBaseItem(c, false, false); }},
       {u"採型区分", [](QWidget *c, const QStringList &t) { SetCboPrcBasePickKbn(c, false, false, t[0]); }},
       {u"名称", [](QWidget *c, const QStringList &t) { SetCboPrcBaseName(c, false, false, t[0], t[1]); }},
       {u"形式", [](QWidget *c, const QStringList &t) { SetCboPrcBaseForm(c, false, false, t[0], t[1], t[2]); }},
       {nullptr, nullptr}}},
     1215,
     2655},
    {u"加算要素価格",
     &Make<frmKakakuADD>,
     {{{u"種目", [](QWidget *c, const QStringList &) { SetCboPrcAddItem(c, false, false); }},
       {u"採型区分", [](QWidget *c, const QStringList &t) { SetCboPrcAddPickKbn(c, false, false, t[0]); }},
       {u"加算要素", [](QWidget *c, const QStringList &t) { SetCboPrcAddAddElmt(c, false, false, t[0], t[1]); }},
       {nullptr, nullptr},
       {nullptr, nullptr}}},
     750,
     2655},
    {u"製作要素価格",
     &Make<frmKakakuSEI>,
     {{{u"種目", [](QWidget *c, const QStringList &) { SetCboPrcElmtItem(c, false, false); }},
       {u"採型区分", [](QWidget *c, const QStringList &t) { SetCboPrcElmtPickKbn(c, false, false, t[0]); }},
       {u"製作要素", [](QWidget *c, const QStringList &t) { SetCboPrcElmtMakeElmt(c, false, false, t[0], t[1]); }},
       {u"原材料", [](QWidget *c, const QStringList &t) { SetCboPrcElmtMaterials(c, false, false, t[0], t[1], t[2]); }},
       {nullptr, nullptr}}},
     1215,
     6500},
    {u"完成用部品",
     &Make<frmKakakuKAN>,
     {{{u"種目", [](QWidget *c, const QStringList &) { SetCboPrcPartsItem(c, false, false); }},
       {u"名称", [](QWidget *c, const QStringList &t) { SetCboPrcPartsName(c, false, false, t[0]); }},
       {u"形式", [](QWidget *c, const QStringList &t) { SetCboPrcPartsForm(c, false, false, t[0], t[1]); }},
       {u"メーカ名",
        [](QWidget *c, const QStringList &t) { SetCboPrcPartsMakerNm(c, false, false, t[0], t[1], t[2]); }},
       {u"部品ｺｰﾄﾞ",
        [](QWidget *c, const QStringList &t) { SetCboPrcPartsPartsCd(c, false, false, t[0], t[1], t[2], t[3]); }}}},
     1215,
     2655},
};

constexpr int kComboWidth = 2655;

// The rebuild of the pick list reports to the browser's bar alone: the counts have no labels
// here.
class BarProgress final : public clsPriceProgress {
public:
    explicit BarProgress(FractionBar *bar) : m_bar(bar) {}
    void ShowTotal(Row, long) override {}
    void ShowCount(Row, long) override {}
    void ShowBar(Row, double fraction) override { m_bar->SetValue(fraction); }
    void Yield() override { QCoreApplication::processEvents(); }

private:
    FractionBar *m_bar;
};

} // namespace

frmKakakuList::frmKakakuList(QWidget *parent) : QueryUnloadDialog(parent)
{
    setObjectName(QStringLiteral("frmKakakuList"));
    setWindowTitle(QStringLiteral("価格マスタ"));
    setFont(WidgetKit::ScreenFont());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    BuildControls();
}

frmKakakuList::~frmKakakuList() = default;

// The filters: cboItem, cboPickKbn and cboName in the first row, cboForm and cboPartsCd in
// the second, each with its caption to its left. Placed in twips, so that a frame of 750
// shows the first row alone.
void frmKakakuList::BuildFilters()
{
    frExtract = new QGroupBox(QStringLiteral("絞り込み"), this);
    frExtract->setObjectName(QStringLiteral("frExtract"));
    const char16_t *names[PriceGrid::Filters] = {u"cboItem", u"cboPickKbn", u"cboName", u"cboForm", u"cboPartsCd"};
    // Left edge of caption and combo, and the row (0 first, 1 second), per combo.
    const struct {
        int Left, Row;
    } places[PriceGrid::Filters] = {{120, 0}, {3900, 0}, {7680, 0}, {120, 1}, {3900, 1}};
    constexpr int captionWidth = 900, comboHeight = 330, rowTop[2] = {270, 690};
    for (int i = 0; i < PriceGrid::Filters; ++i) {
        QComboBox *c = MakeTextCombo(frExtract, QString::fromUtf16(names[i]), 0);
        c->setMaxVisibleItems(20);
        c->setGeometry(WidgetKit::TwipsToPx(places[i].Left + captionWidth + 60),
                       WidgetKit::TwipsToPx(rowTop[places[i].Row]), WidgetKit::TwipsToPx(kComboWidth),
                       WidgetKit::TwipsToPx(comboHeight));
        m_combos[i] = c;
        QLabel *caption = MakeCaption(frExtract, QString());
        caption->setObjectName(QStringLiteral("Label_top"));
        caption->setProperty("Index", kCaptionIndex[i]);
        caption->setGeometry(WidgetKit::TwipsToPx(places[i].Left), WidgetKit::TwipsToPx(rowTop[places[i].Row]),
                             WidgetKit::TwipsToPx(captionWidth), WidgetKit::TwipsToPx(comboHeight));
        caption->setBuddy(c);
        Label_top[kCaptionIndex[i]] = caption;
    }
    cboItem = m_combos[CboItem];
    cboPickKbn = m_combos[CboPickKbn];
    cboName = m_combos[CboName];
    cboForm = m_combos[CboForm];
    cboPartsCd = m_combos[CboPartsCd];
    cboItem->lineEdit()->setStyleSheet(QStringLiteral("background-color: rgb(192, 255, 255);"));
    frExtract->setMinimumWidth(WidgetKit::TwipsToPx(7680 + captionWidth + 60 + kComboWidth + 240));
}

void frmKakakuList::BuildControls()
{
    auto band = [this](int index) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("Label_top"));
        l->setProperty("Index", index);
        l->setStyleSheet(QStringLiteral("background-color: #1f4e79;"));
        l->setFixedHeight(WidgetKit::TwipsToPx(90));
        Label_top[index] = l;
        return l;
    };
    band(4);
    band(5);
    Label_top[6] = MakeTitleLabel(this, QStringLiteral("価格マスタ　メンテナンス"));
    Label_top[6]->setObjectName(QStringLiteral("Label_top"));
    Label_top[6]->setProperty("Index", 6);

    BuildFilters();

    // The tab strip with one grid per tab.
    stPrice = new TabStrip(this);
    stPrice->setObjectName(QStringLiteral("stPrice"));
    for (int t = 0; t < PriceGrid::Tabs; ++t) {
        QWidget *page = stPrice->AddTab(QString::fromUtf16(kTabs[t].Caption));
        auto *lay = new QVBoxLayout(page);
        lay->setContentsMargins(WidgetKit::TwipsToPx(45), WidgetKit::TwipsToPx(45), WidgetKit::TwipsToPx(45),
                                WidgetKit::TwipsToPx(45));
        m_grids[t] = PriceGrid::OfTab(t).Create(page);
        lay->addWidget(m_grids[t]);
        connect(m_grids[t], &FlexGrid::DblClick, this, [this, t](int, int) { flx_DblClick(t); });
    }
    flxItem = m_grids[TabItem];
    flxBase = m_grids[TabBase];
    flxAdd = m_grids[TabAdd];
    flxElmt = m_grids[TabElmt];
    flxParts = m_grids[TabParts];

    // The buttons and the bar of the rebuild.
    cbAdd = MakeButton(this, QStringLiteral("cbAdd"), QStringLiteral("追加(&A)"));
    cbCopy = MakeButton(this, QStringLiteral("cbCopy"), QStringLiteral("コピー(&C)"));
    cbEdit = MakeButton(this, QStringLiteral("cbEdit"), QStringLiteral("編集(&E)"));
    cmdUpdate = MakeButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("選択ﾘｽﾄ更新(&U)"));
    cbClose = MakeButton(this, QStringLiteral("cbClose"), WidgetKit::CaptionClose);
    cmdUpdate->setMinimumWidth(WidgetKit::TwipsToPx(1800));
    prgBsElm = new FractionBar(this);
    prgBsElm->setObjectName(QStringLiteral("prgBsElm"));
    prgBsElm->setFixedWidth(WidgetKit::TwipsToPx(3600));
    prgBsElm->setVisible(false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cbAdd, cbCopy, cbEdit})
        buttons->addWidget(b);
    buttons->addSpacing(WidgetKit::TwipsToPx(360));
    buttons->addWidget(cmdUpdate);
    buttons->addSpacing(WidgetKit::TwipsToPx(120));
    buttons->addWidget(prgBsElm);
    buttons->addStretch();
    buttons->addWidget(cbClose);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(WidgetKit::TwipsToPx(120), WidgetKit::TwipsToPx(120), WidgetKit::TwipsToPx(120),
                             WidgetKit::TwipsToPx(120));
    body->setSpacing(WidgetKit::TwipsToPx(90));
    body->addWidget(Label_top[6]);
    body->addWidget(frExtract);
    body->addWidget(stPrice, 1);
    body->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(Label_top[4]);
    root->addLayout(body, 1);
    root->addWidget(Label_top[5]);
    resize(WidgetKit::TwipsToPx(16800), WidgetKit::TwipsToPx(9600));

    ConnectControls();
}

// What the controls do.
void frmKakakuList::ConnectControls()
{
    for (int i = 0; i < PriceGrid::Filters; ++i)
        OnLostFocus(m_combos[i], [this, i] { Filter_LostFocus(i); });
    connect(stPrice, &TabStrip::Click, this, &frmKakakuList::stPrice_Click);
    connect(cbAdd, &QPushButton::clicked, this, [this] { ShowPrcEditor(stPrice->Tab(), 0); });
    connect(cbCopy, &QPushButton::clicked, this, [this] { ShowPrcEditor(stPrice->Tab(), 5); });
    connect(cbEdit, &QPushButton::clicked, this, [this] { ShowPrcEditor(stPrice->Tab(), 1); });
    connect(cmdUpdate, &QPushButton::clicked, this, &frmKakakuList::cmdUpdate_Click);
    connect(cbClose, &QPushButton::clicked, this, &QWidget::close);
}

// ---------------------------------------------------------------------------------------------
// Loading, the tab layouts and the filter lists
// ---------------------------------------------------------------------------------------------

void frmKakakuList::Load()
{
    m_loaded = false;
    m_loading = true;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        ClearControls(this);
        stPrice->SetTab(TabItem);
        ApplyLayout(TabItem);
        SetPrcFilters(TabItem);
        LoadPrcGrid(TabItem);
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
    m_loading = false;
}

QStringList frmKakakuList::FilterTexts() const
{
    QStringList texts;
    for (QComboBox *c : m_combos)
        texts << c->currentText();
    return texts;
}

void frmKakakuList::ApplyLayout(int tab)
{
    const PriceTab &t = kTabs[tab];
    for (int i = 0; i < PriceGrid::Filters; ++i) {
        const bool shown = t.Combos[i].Caption != nullptr;
        QLabel *caption = Label_top[kCaptionIndex[i]];
        caption->setText(shown ? QString::fromUtf16(t.Combos[i].Caption) : QString());
        caption->setVisible(shown);
        m_combos[i]->setVisible(shown);
    }
    cboForm->resize(WidgetKit::TwipsToPx(t.FormWidth), cboForm->height());
    // The frame keeps the height of the tallest tab's, so that the tab row below it stays where the
    // clerk saw it: a click where a tab stood a moment before never lands in the list or a filter.
    int height = 0;
    for (const PriceTab &each : kTabs)
        height = std::max(height, each.FrameHeight);
    frExtract->setFixedHeight(WidgetKit::TwipsToPx(height));
}

void frmKakakuList::SetPrcFilters(int tab)
{
    // Every list offers every value of its column in the whole table.
    const QStringList none(PriceGrid::Filters, QString());
    for (int i = 0; i < PriceGrid::Filters; ++i) {
        const FilterCombo &f = kTabs[tab].Combos[i];
        if (!f.Fill)
            continue;
        f.Fill(m_combos[i], none);
        m_combos[i]->setCurrentIndex(-1);
        m_combos[i]->setEditText(QString());
    }
}

void frmKakakuList::ClearPrcFilterLists()
{
    for (QComboBox *c : {cboPickKbn, cboName, cboForm, cboPartsCd}) {
        c->clear();
        c->setEditText(QString());
    }
}

void frmKakakuList::LoadPrcGrid(int tab) { PriceGrid::OfTab(tab).Load(m_grids[tab], FilterTexts()); }

// ---------------------------------------------------------------------------------------------
// Filters and tabs
// ---------------------------------------------------------------------------------------------

void frmKakakuList::Filter_LostFocus(int combo)
{
    if (m_loading || m_busy)
        return;
    const int tab = stPrice->Tab();
    const PriceTab &t = kTabs[tab];
    if (!t.Combos[combo].Fill)
        return;
    WaitCursorScope wait;
    try {
        // Only the direct successor is narrowed, by the texts before it as they stand.
        const int next = combo + 1;
        if (next < PriceGrid::Filters && t.Combos[next].Fill) {
            t.Combos[next].Fill(m_combos[next], FilterTexts().mid(0, next));
            m_combos[next]->setCurrentIndex(-1);
            m_combos[next]->setEditText(QString());
        }
    } catch (...) {
        ShowError();
    }
    LoadPrcGrid(tab);
}

void frmKakakuList::stPrice_Click(int previousTab)
{
    const int tab = stPrice->Tab();
    if (m_loading || previousTab == tab)
        return;
    WaitCursorScope wait;
    // The 種目 text follows the user to the new tab; the other filters start empty.
    const QString item = cboItem->currentText();
    try {
        ClearPrcFilterLists();
        LoadPrcGrid(tab);
        ApplyLayout(tab);
        SetPrcFilters(tab);
    } catch (...) {
        ShowError();
    }
    cboItem->setEditText(item);
}

// ---------------------------------------------------------------------------------------------
// Add, copy and edit
// ---------------------------------------------------------------------------------------------

void frmKakakuList::flx_DblClick(int tab)
{
    if (m_busy)
        return;
    ShowPrcEditor(tab, 1);
}

void frmKakakuList::ShowPrcEditor(int tab, int16_t mode)
{
    FlexGrid *g = m_grids[tab];
    try {
        QString id;
        const int row = g->Row();
        if (mode != 0) {
            if (row >= 1 && row < g->Rows())
                id = g->TextMatrix(row, PriceGrid::ColId);
            if (id.isEmpty()) {
                g->setFocus();
                return;
            }
        }

        bool updated = false;
        {
            std::unique_ptr<PriceRowEditor> editor = kTabs[tab].MakeEditor(this);
            editor->SetEditMode(mode);
            editor->SetItemId(id);
            if (!editor->Loaded())
                return;
            ShowModal(editor.get());
            updated = editor->Updated();
            id = editor->ItemId();
        }

        // Only the row written is read back; an added or copied row goes last, whatever the
        // filters or the order of the grid.
        if (updated) {
            const int32_t key = CLng(id);
            if (mode == 1)
                PriceGrid::OfTab(tab).Rewrite(g, row, key);
            else
                PriceGrid::OfTab(tab).Append(g, key);
        }
        if (mode != 0)
            g->setFocus();
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------------
// Rebuilding the pick list
// ---------------------------------------------------------------------------------------------

void frmKakakuList::SetBusy(bool busy)
{
    m_busy = busy;
    // The whole window takes no input while the rebuild runs; cmdUpdate, which has the focus,
    // goes last.
    for (QWidget *w : {static_cast<QWidget *>(cbAdd), static_cast<QWidget *>(cbCopy), static_cast<QWidget *>(cbEdit),
                       static_cast<QWidget *>(cbClose), static_cast<QWidget *>(frExtract),
                       static_cast<QWidget *>(stPrice), static_cast<QWidget *>(cmdUpdate)})
        w->setEnabled(!busy);
    if (busy)
        prgBsElm->SetValue(0);
    prgBsElm->setVisible(busy);
}

void frmKakakuList::cmdUpdate_Click()
{
    if (ShowMsg(904, QStringLiteral("価格データ更新処理を開始します。よろしいですか。")) == vbNo)
        return;
    SetBusy(true);
    WaitCursorScope wait;
    bool rebuilt = false;
    {
        // The rebuild holds the database for its whole run, as the other maintenance tasks do:
        // the other workstations' refused saves name it, and its messages (the rebuild's own
        // among them) wait until it holds nothing.
        HeldMessages held;
        try {
            Connection *conn = gDbManager->Connection();
            const DatabaseTaskMark mark(conn->Handle(), QStringLiteral("価格データ更新"));
            BarProgress progress(prgBsElm);
            DataAccess::InTransaction(conn, [&] { rebuilt = setKakakuSelect(progress); });
        } catch (...) {
            ShowError();
        }
        wait.End();
        held.Release();
    }
    // A failed rebuild has already shown its own message.
    if (rebuilt)
        ShowMsg(902, QStringLiteral("価格改訂が完了しました。"));
    SetBusy(false);
    cmdUpdate->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------------

bool frmKakakuList::QueryUnload()
{
    if (m_busy) {
        ShowMsg(902, QStringLiteral("価格データの更新が行われているため、終了することはできません。"));
        return false;
    }
    return true;
}

void frmKakakuList::Form_Unload()
{
    if (m_loaded)
        SaveFormPos(this);
}
