/*
 * Edits one template estimate on three pages: items, production elements and parts. The line grids
 * show the lines of a single item; the lines of the whole template live in m_mkElms and m_cpElms,
 * so a change of page or item first writes the grid back and then shows other lines. Totals are
 * worked out from the stores together with the grid on view. m_editMode 0 adds, 1 changes, 2
 * deletes and 5 copies, and RefreshScreen fills the screen according to m_productId. While
 * m_switching is set, the page and item handlers ignore changes the code itself makes.
 */
#include "templates/frmMsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basConsumptionTax.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/clsMstItemManager.h"
#include "templates/clsMstMakeElmtManager.h"
#include "templates/basLineGrids.h"
#include "templates/basMstContents.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"
#include "ui/clsCtlTracker.h"
#include "ui/clsIME.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScopeGuard>
#include <algorithm>
#include <utility>
#include <limits>

namespace frmMsEstimate_detail {

const QString kSubject = QStringLiteral("マスタ見積");

// The handler lives in a function-local static, created at the first call, so SetPrintHandler may
// run before any screen exists. An empty handler tests false, which keeps the print buttons
// disabled.
frmMsEstimate::PrintHandler &PrintHook()
{
    static frmMsEstimate::PrintHandler handler;
    return handler;
}

// A sunken label showing an amount (right-aligned) or another value.
QLabel *ValueLabel(QWidget *parent, const QString &name, int widthTwips, Qt::Alignment align = Qt::AlignRight)
{
    return MakeDisplayLabel(parent, name, widthTwips, align);
}

// The whole number a save writes for a sum; beyond 32 bits is an overflow.
int32_t Fit32(int64_t v)
{
    // Callers add in 64 bits and narrow here, so the sum itself cannot wrap before the test.
    // 2,147,483,647 still passes; one more raises the overflow error.
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        AppError::RaiseOverflow();
    return static_cast<int32_t>(v);
}

// Values that passed Fit32 are held exactly by a double, so the conversion loses nothing: 1234567
// shows as 1,234,567.
QString Amount(int64_t v) { return Format(static_cast<double>(v), QStringLiteral("#,##0")); }

} // namespace frmMsEstimate_detail

// One handler serves every instance of the screen. It has to be set before a screen loads, because
// SetModeControls looks at it then to enable the print buttons.
void frmMsEstimate::SetPrintHandler(PrintHandler handler) { frmMsEstimate_detail::PrintHook() = std::move(handler); }

// The leading :: selects the shared function; the method of the same name runs later, from Loaded.
// Here the controls are only created, and no template is read.
frmMsEstimate::frmMsEstimate(QWidget *parent) : QueryUnloadDialog(parent)
{
    ::InitScreen(this, QStringLiteral("frmMsEstimate"), QStringLiteral("マスタ見積作成"));
    BuildControls();
}

frmMsEstimate::~frmMsEstimate() = default;

void frmMsEstimate::BuildControls()
{
    // Title.
    lblTitle = MakeTitleLabel(this, QStringLiteral("マ　ス　タ　見　積　作　成"));
    lblModeTitle = MakeModeLabel(this);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(lblTitle, 1);
    titleRow->addWidget(lblModeTitle);

    BuildHeader();
    BuildPages();
    QHBoxLayout *bottom = BuildActions();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(120), WidgetKit::TwipsToPx(120), WidgetKit::TwipsToPx(120),
                             WidgetKit::TwipsToPx(120));
    root->addLayout(titleRow);
    root->addWidget(fraHeader);
    root->addWidget(tabMstEst, 1);
    root->addLayout(bottom);
    // 680 px high: with a window manager's title bar it fits a 1366×768 desktop under its panel.
    resize(WidgetKit::TwipsToPx(15600), WidgetKit::TwipsToPx(10200));

    // Connected last, because the connections use the pointers that the three build steps have
    // filled.
    ConnectControls();
}

// Header boxes and totals.
void frmMsEstimate::BuildHeader()
{
    fraHeader = new QGroupBox(this);
    fraHeader->setObjectName(QStringLiteral("fraHeader"));
    txtProductCd = MakeImText(fraHeader, QStringLiteral("txtProductCd"), 12, ImeMode::Off, 1800);
    txtProductNm = MakeImText(fraHeader, QStringLiteral("txtProductNm"), 50, ImeMode::Hiragana);
    txtProductNm->setMinimumWidth(WidgetKit::TwipsToPx(5200));
    cmdAutoName = new QPushButton(QStringLiteral("自動"), fraHeader);
    cmdAutoName->setObjectName(QStringLiteral("cmdAutoName"));
    cmdAutoName->setAutoDefault(false);
    txtMemo = MakeImText(fraHeader, QStringLiteral("txtMemo"), 255, ImeMode::Hiragana);
    lblPriceBase = frmMsEstimate_detail::ValueLabel(fraHeader, QStringLiteral("lblPriceBase"), 900, Qt::AlignCenter);

    auto *hg = new QGridLayout;
    hg->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    hg->setVerticalSpacing(WidgetKit::TwipsToPx(90));
    hg->addWidget(MakeCaption(fraHeader, QStringLiteral("製品コード：")), 0, 0);
    auto *cdRow = new QHBoxLayout;
    cdRow->addWidget(txtProductCd);
    cdRow->addSpacing(WidgetKit::TwipsToPx(240));
    cdRow->addWidget(MakeCaption(fraHeader, QStringLiteral("価格設定年度：")));
    cdRow->addWidget(lblPriceBase);
    cdRow->addStretch();
    hg->addLayout(cdRow, 0, 1);
    hg->addWidget(MakeCaption(fraHeader, QStringLiteral("製品名称：")), 1, 0);
    auto *nmRow = new QHBoxLayout;
    nmRow->addWidget(txtProductNm, 1);
    nmRow->addWidget(cmdAutoName);
    hg->addLayout(nmRow, 1, 1);
    hg->addWidget(MakeCaption(fraHeader, QStringLiteral("備考：")), 2, 0);
    hg->addWidget(txtMemo, 2, 1);

    lblSubtotal1 = frmMsEstimate_detail::ValueLabel(fraHeader, QStringLiteral("lblSubtotal1"), 1300);
    lblSubtotal2 = frmMsEstimate_detail::ValueLabel(fraHeader, QStringLiteral("lblSubtotal2"), 1300);
    lblTaxTotal = frmMsEstimate_detail::ValueLabel(fraHeader, QStringLiteral("lblTaxTotal"), 1300);
    lblPriceSmall = frmMsEstimate_detail::ValueLabel(fraHeader, QStringLiteral("lblPriceSmall"), 1300);
    lblPriceMiddle = frmMsEstimate_detail::ValueLabel(fraHeader, QStringLiteral("lblPriceMiddle"), 1300);
    lblPriceBig = frmMsEstimate_detail::ValueLabel(fraHeader, QStringLiteral("lblPriceBig"), 1300);
    auto *tg = new QGridLayout;
    tg->setHorizontalSpacing(WidgetKit::TwipsToPx(60));
    tg->setVerticalSpacing(WidgetKit::TwipsToPx(60));
    const std::pair<const char16_t *, QLabel *> totals[] = {
        {u"基本製作要素小計：", lblSubtotal1}, {u"小人合計：", lblPriceSmall},   {u"完成要素小計：", lblSubtotal2},
        {u"中人合計：", lblPriceMiddle},       {u"消費税相当額：", lblTaxTotal}, {u"大人合計：", lblPriceBig},
    };
    // Two pairs go in a row, each taking a caption column and a value column. For i = 3 (中人合計) the
    // row is 3 / 2 = 1, the caption column 2 and the value column 3, so the class totals stand
    // under one another on the right.
    for (int i = 0; i < 6; ++i) {
        tg->addWidget(MakeCaption(fraHeader, QString::fromUtf16(totals[i].first)), i / 2, (i % 2) * 2);
        tg->addWidget(totals[i].second, i / 2, (i % 2) * 2 + 1);
    }
    auto *headerRow = new QHBoxLayout(fraHeader);
    headerRow->addLayout(hg, 1);
    headerRow->addSpacing(WidgetKit::TwipsToPx(240));
    headerRow->addLayout(tg);
}

// The tab strip, its pages, their grids and the picture and text of the current item.
void frmMsEstimate::BuildPages()
{
    BuildTabStrip();
    BuildGrids();
    LayOutPages();
}

// Tab strip with the three pages.
void frmMsEstimate::BuildTabStrip()
{
    tabMstEst = new TabStrip(this);
    tabMstEst->setObjectName(QStringLiteral("tabMstEst"));
    const QString pageCaptions[3] = {QStringLiteral("種目"), QStringLiteral("基本・製作要素"),
                                     QStringLiteral("完成要素")};
    // The index p is the page number throughout: the same p picks the frame, the row buttons and,
    // on pages 1 and 2, the item switch.
    for (int p = 0; p < 3; ++p) {
        QWidget *page = tabMstEst->AddTab(pageCaptions[p]);
        // The page's contents sit in a frame of their own, so that a page can be locked through
        // fraData while the tab strip stays usable.
        fraData[p] = MakeIndexed(new QFrame(page), QStringLiteral("fraData"), p);
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(WidgetKit::TwipsToPx(60), WidgetKit::TwipsToPx(60), WidgetKit::TwipsToPx(60),
                               WidgetKit::TwipsToPx(60));
        pl->addWidget(fraData[p]);

        cmdUp[p] = MakeIndexed(new QPushButton(QStringLiteral("▲"), fraData[p]), QStringLiteral("cmdUp"), p);
        cmdDown[p] = MakeIndexed(new QPushButton(QStringLiteral("▼"), fraData[p]), QStringLiteral("cmdDown"), p);
        cmdAdd[p] = MakeIndexed(new QPushButton(QStringLiteral("行挿入"), fraData[p]), QStringLiteral("cmdAdd"), p);
        cmdCopy[p] = MakeIndexed(new QPushButton(QStringLiteral("行複写"), fraData[p]), QStringLiteral("cmdCopy"), p);
        cmdLineDel[p] =
            MakeIndexed(new QPushButton(QStringLiteral("行削除"), fraData[p]), QStringLiteral("cmdLineDel"), p);
        cmdAllDel[p] =
            MakeIndexed(new QPushButton(QStringLiteral("全行削除"), fraData[p]), QStringLiteral("cmdAllDel"), p);
    }
}

// The grids of the pages.
void frmMsEstimate::BuildGrids()
{
    // Page 0: the items, with the picture and the text of the current item.
    flxItem = MakeEditGrid(fraData[0], QStringLiteral("flxItem"), ItemRows,
                           {QString(), QStringLiteral("一括選択"), QStringLiteral("種目"), QStringLiteral("採型区分"),
                            QStringLiteral("名称"), QStringLiteral("型式"), QStringLiteral("採型/採寸"),
                            QStringLiteral("交付/修理")},
                           {400, 1000, 1800, 1800, 3300, 3300, 1000, 1000});
    imgItem = new QLabel(fraData[0]);
    imgItem->setObjectName(QStringLiteral("imgItem"));
    imgItem->setFrameShape(QFrame::Box);
    imgItem->setAlignment(Qt::AlignCenter);
    imgItem->setFixedSize(WidgetKit::TwipsToPx(3600), WidgetKit::TwipsToPx(2700));
    imtHosoku = new ImTextArea(fraData[0]);
    imtHosoku->setObjectName(QStringLiteral("imtHosoku"));
    imtHosoku->setReadOnly(true);
    imtHosoku->setProperty("Tag", QStringLiteral("Attached")); // shows a file; no tracker

    // Pages 1 and 2: the lines of one item.
    flxMkElm = MakeEditGrid(fraData[1], QStringLiteral("flxMkElm"), LineRows,
                            {QString(), QStringLiteral("一括選択"), QStringLiteral("製作要素"),
                             QStringLiteral("原材料等"), QStringLiteral("数量"), QStringLiteral("小人ﾏｽﾀ価格"),
                             QStringLiteral("小人価格"), QStringLiteral("中人ﾏｽﾀ価格"), QStringLiteral("中人価格"),
                             QStringLiteral("大人ﾏｽﾀ価格"), QStringLiteral("価格"), QStringLiteral("小人単価"),
                             QStringLiteral("中人単価"), QStringLiteral("大人単価")},
                            {500, 900, 3600, 6600, 700, 1200, 1200, 1200, 1200, 1200, 1300, 1200, 1200, 1200});
    // These columns are hidden, not left out, since they carry values of the line that the clerk
    // does not see: table prices, the child and middle amounts and the kept unit prices. The
    // visible 価格 is the adult amount.
    for (int c : {McUnitSmall, McSmall, McUnitMiddle, McMiddle, McUnitBig, McHandSmall, McHandMiddle, McHandBig})
        flxMkElm->SetColHidden(c, true);
    for (int c : {McSuryo, McPrice}) {
        flxMkElm->SetColFormat(c, QStringLiteral("#,##0"));
        flxMkElm->SetColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    flxCpElm =
        MakeEditGrid(fraData[2], QStringLiteral("flxCpElm"), LineRows,
                     {QString(), QStringLiteral("一括選択"), QStringLiteral("部品名称"), QStringLiteral("部品型式"),
                      QStringLiteral("部品ｺｰﾄﾞ"), QStringLiteral("ﾒｰｶｰ名"), QStringLiteral("数量"),
                      QStringLiteral("マスタ価格"), QStringLiteral("価格"), QStringLiteral("単価")},
                     {500, 900, 3700, 3100, 1300, 2000, 700, 1200, 1300, 1200});
    // The table price and the kept unit price travel with the row in the same way, so that copying
    // or moving a row has them at hand.
    flxCpElm->SetColHidden(CcUnit, true);
    flxCpElm->SetColHidden(CcHand, true);
    for (int c : {CcSuryo, CcPrice}) {
        flxCpElm->SetColFormat(c, QStringLiteral("#,##0"));
        flxCpElm->SetColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Each page: its grid with the row buttons, the item switch of the line pages and what shows
// under the grid.
void frmMsEstimate::LayOutPages()
{
    for (int p = 0; p < 3; ++p) {
        auto *buttons = new QVBoxLayout;
        for (QPushButton *b : {cmdUp[p], cmdDown[p], cmdAdd[p], cmdCopy[p], cmdLineDel[p], cmdAllDel[p]}) {
            b->setAutoDefault(false);
            b->setFixedWidth(WidgetKit::TwipsToPx(1000));
            buttons->addWidget(b);
        }
        buttons->addStretch();
        auto *fl = new QVBoxLayout(fraData[p]);
        fl->setContentsMargins(0, 0, 0, 0);
        FlexGrid *grid = p == 0 ? flxItem : p == 1 ? flxMkElm : flxCpElm;
        // Slot 0 of these arrays stays unfilled, as the item page has no item switch and no sum of
        // its own. Code using them has to keep to pages 1 and 2.
        if (p > 0) {
            cboSelectItem[p] = MakeIndexed(new QComboBox(fraData[p]), QStringLiteral("cboSelectItem"), p);
            cboSelectItem[p]->setFixedWidth(WidgetKit::TwipsToPx(800));
            lblItemIdx[p] = MakeIndexed(
                frmMsEstimate_detail::ValueLabel(fraData[p], QStringLiteral("lblItemIdx"), 400, Qt::AlignCenter),
                QStringLiteral("lblItemIdx"), p);
            lblItemName[p] = MakeIndexed(
                frmMsEstimate_detail::ValueLabel(fraData[p], QStringLiteral("lblItemName"), 6000, Qt::AlignLeft),
                QStringLiteral("lblItemName"), p);
            lblItem[p] = MakeIndexed(new QLabel(fraData[p]), QStringLiteral("lblItem"), p);
            lblPickKbn[p] = MakeIndexed(new QLabel(fraData[p]), QStringLiteral("lblPickKbn"), p);
            // 種目 and 採型区分 of the item on view: kept for the page's lists, shown in lblItemName.
            lblItem[p]->setVisible(false);
            lblPickKbn[p]->setVisible(false);
            lblSumPrice[p] =
                MakeIndexed(frmMsEstimate_detail::ValueLabel(fraData[p], QStringLiteral("lblSumPrice"), 1500),
                            QStringLiteral("lblSumPrice"), p);
            auto *top = new QHBoxLayout;
            top->addWidget(new QLabel(QStringLiteral("種目切替："), fraData[p]));
            top->addWidget(cboSelectItem[p]);
            top->addWidget(lblItemIdx[p]);
            top->addWidget(lblItemName[p], 1);
            fl->addLayout(top);
        }
        auto *mid = new QHBoxLayout;
        mid->addWidget(grid, 1);
        mid->addLayout(buttons);
        // On the item page the grid has a fixed height and the picture and text take the spare
        // room; on the line pages the grid takes it.
        fl->addLayout(mid, p == 0 ? 0 : 1);
        if (p == 0) {
            auto *info = new QHBoxLayout;
            info->addWidget(imgItem, 0, Qt::AlignTop);
            info->addWidget(imtHosoku, 1);
            fl->addLayout(info, 1);
        } else {
            auto *sum = new QHBoxLayout;
            sum->addStretch();
            sum->addWidget(new QLabel(
                p == 1 ? QStringLiteral("種目別製作要素合計：") : QStringLiteral("種目別完成要素合計："), fraData[p]));
            sum->addWidget(lblSumPrice[p]);
            sum->addSpacing(WidgetKit::TwipsToPx(1000));
            fl->addLayout(sum);
        }
    }
    // The five item rows show whole, without scroll bars.
    flxItem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flxItem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Header, rows, both frame edges and 2 px to spare. With a header of 24 px, five rows of 24 px
    // and a frame of 1 px this gives 24 + 120 + 2 + 2 = 148. With the scroll bars off, a row
    // beyond this height could not be reached by them. It is worked out once, so a later change of
    // row height needs it again.
    flxItem->setFixedHeight(flxItem->horizontalHeader()->height() +
                            ItemRows * flxItem->verticalHeader()->defaultSectionSize() + 2 * flxItem->frameWidth() + 2);
}

// Printing and the action buttons.
QHBoxLayout *frmMsEstimate::BuildActions()
{
    fraPrint = new QGroupBox(QStringLiteral("見積書印刷"), this);
    fraPrint->setObjectName(QStringLiteral("fraPrint"));
    // The index tells the two apart later: cmdPrt_Click asks for confirmation at 1 and passes
    // "preview" to the handler at 0.
    cmdPrt[0] =
        MakeIndexed(MakeButton(fraPrint, QString(), QStringLiteral("プレビュー(&I)")), QStringLiteral("cmdPrt"), 0);
    cmdPrt[1] = MakeIndexed(MakeButton(fraPrint, QString(), QStringLiteral("印刷(&P)")), QStringLiteral("cmdPrt"), 1);
    auto *pl = new QHBoxLayout(fraPrint);
    for (QPushButton *b : cmdPrt)
        pl->addWidget(b);
    cmdExec = MakeButton(this, QStringLiteral("cmdExec"), WidgetKit::CaptionUpdate);
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), WidgetKit::CaptionCancel);
    cmdDel = MakeButton(this, QStringLiteral("cmdDel"), WidgetKit::CaptionDelete);
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(fraPrint);
    bottom->addStretch();
    for (QPushButton *b : {cmdExec, cmdCancel, cmdDel, cmdClose})
        bottom->addWidget(b, 0, Qt::AlignBottom);
    return bottom;
}

// What the controls do.
void frmMsEstimate::ConnectControls()
{
    for (int p = 0; p < 3; ++p) {
        const std::pair<QPushButton *, GridRowOp> buttons[] = {
            {cmdUp[p], GridRowOp::Up},     {cmdDown[p], GridRowOp::Down},      {cmdAdd[p], GridRowOp::Insert},
            {cmdCopy[p], GridRowOp::Copy}, {cmdLineDel[p], GridRowOp::Delete}, {cmdAllDel[p], GridRowOp::ClearAll}};
        // The page and the operation are captured by value, because the table of buttons is gone
        // by the time a click arrives.
        for (const auto &[button, op] : buttons)
            connect(button, &QPushButton::clicked, this, [this, p, op] { cmdRow_Click(p, op); });
    }

    connect(tabMstEst, &TabStrip::Click, this, [this](int prev) { tabMstEst_Click(prev); });
    // The signal activated comes from a choice by the user and not from filling the list in code,
    // so refilling the item numbers does not start a switch.
    for (int p : {1, 2})
        connect(cboSelectItem[p], qOverload<int>(&QComboBox::activated), this,
                [this, p](int) { cboSelectItem_Click(p); });
    for (FlexGrid *g : {flxItem, flxMkElm, flxCpElm}) {
        connect(g, &FlexGrid::BeforeEdit, this,
                [this, g](int r, int c, bool *cancel) { flx_BeforeEdit(g, r, c, cancel); });
        connect(g, &FlexGrid::AfterEdit, this, [this, g](int r, int c) { flx_AfterEdit(g, r, c); });
    }
    connect(flxItem, &FlexGrid::EnterGrid, this, [this] {
        if (m_ime)
            m_ime->SetTarget(flxItem);
        ShowItemInfo(true);
    });
    connect(flxItem, &FlexGrid::RowColChange, this, [this](int r, int c) { flxItem_RowColChange(r, c); });
    // Errors are caught inside the slot, since Qt does not support exceptions passing through its
    // signal delivery.
    connect(flxItem, &FlexGrid::LeaveGrid, this, [this] {
        try {
            DropOrphanLines();
        } catch (...) {
            ShowError();
        }
    });
    for (int p : {PageMkElm, PageCpElm})
        connect(Page(p).Grid, &FlexGrid::KeyPressEdit, this,
                [this, p](int, int c, int *key) { LineGridKeyPress(Page(p), c, key); });
    for (FlexGrid *g : {flxMkElm, flxCpElm})
        connect(g, &FlexGrid::EnterGrid, this, [this, g] {
            if (m_ime)
                m_ime->SetTarget(g);
        });
    connect(cmdAutoName, &QPushButton::clicked, this, [this] { ComposeProductName(); });
    connect(cmdExec, &QPushButton::clicked, this, [this] { cmdExec_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdPrt[i], &QPushButton::clicked, this, [this, i] { cmdPrt_Click(i); });
}

// ---------------------------------------------------------------------------------------
// Loading and state
// ---------------------------------------------------------------------------------------

bool frmMsEstimate::Loaded()
{
    // Set before anything touches the tab strip: SetTab below would otherwise start a page switch,
    // which writes grid rows back to the stores while the screen is half built.
    m_switching = true;
    bool ok = false;
    try {
        // Changing, deleting and copying start from a stored template, so they need its key;
        // adding does not.
        if ((m_editMode == 1 || m_editMode == 2 || m_editMode == 5) && RTrim(m_productId).isEmpty()) {
            ShowMsg(111, QStringLiteral("製品ID"));
            m_switching = false;
            return false;
        }
        // RefreshScreen reads a template whenever a key is present, so a key left over in add mode
        // would fill the new template with an old one.
        if (m_editMode == 0)
            m_productId.clear();
        WaitCursorScope wait;
        LoadFormPos(this);
        m_mkElms.clear();
        m_cpElms.clear();
        m_ime = std::make_unique<clsIME>();
        tabMstEst->SetTab(PageItem);
        // Enabled by hand, because tabMstEst_Click returns at once while m_switching is set and so
        // does not do it.
        fraData[PageItem]->setEnabled(true);
        // The trackers are attached before the boxes are filled; SetEdited(false) at the end of
        // RefreshScreen then clears the marks which the filling may have left.
        AttachCtlImText(this, m_trackers);
        // The rate has to be there before RefreshScreen, whose CalcTotal already works out the tax
        // with it.
        m_taxRate = ReadTaxRate();
        // The three steps run in this order and stop at the first that answers false. m_loaded is
        // then not set, so closing neither asks about saving nor stores the window position.
        if (InitScreen() && RefreshScreen() && SetModeControls()) {
            m_folders = ItemInfoFolders::Read();
            m_updated = false;
            m_loaded = true;
            ok = true;
        }
    } catch (...) {
        ShowError();
    }
    m_switching = false;
    return ok;
}

QString frmMsEstimate::ReadTaxRate() const { return ConsumptionTaxRate(); }

void frmMsEstimate::SetCaption()
{
    // A copy is a new template: it is added.
    const QString suffix = ModeSuffix(m_editMode == 5 ? 0 : m_editMode);
    setWindowTitle(QStringLiteral("マスタ見積作成") + suffix);
    lblModeTitle->setText(suffix);
}

// The item lists are set and both line grids sized before RefreshScreen fills them. It has no
// false answer of its own; a failure arrives as an exception, which Loaded reports.
bool frmMsEstimate::InitScreen()
{
    SetCaption();
    SetItemLists();
    SizeLineGrid(Page(PageMkElm), LineRows);
    SizeLineGrid(Page(PageCpElm), LineRows);
    return true;
}

// Brings the screen to the stored state, at loading, after a save and on cancelling. With a key it
// reads the template again; without one it empties the stores, the as-read copies and the line
// pages. The answer is false when the template can no longer be read, and callers then skip the
// steps that follow.
bool frmMsEstimate::RefreshScreen()
{
    ClearControls(this);
    flxItem->ClearData();
    flxMkElm->ClearData();
    flxCpElm->ClearData();
    for (QLabel *l : {lblSumPrice[1], lblSumPrice[2], lblSubtotal1, lblSubtotal2, lblPriceSmall, lblPriceMiddle,
                      lblPriceBig, lblTaxTotal})
        l->setText(QStringLiteral("0"));
    // The year in use now stands for a new template; for a stored one ShowHeader replaces it by
    // the year its prices were computed with.
    lblPriceBase->setText(gPriceYear);
    if (!RTrim(m_productId).isEmpty()) {
        if (!LoadMstEstimate())
            return false;
    } else {
        m_mkElms.clear();
        m_cpElms.clear();
        m_mkElmsAsRead.Clear();
        m_cpElmsAsRead.Clear();
        // Nothing of the previous template stays on the line pages either.
        ResetLinePages();
    }
    // This comes last, because filling boxes and grids would otherwise count as changes by the
    // clerk.
    SetEdited(false);
    return true;
}

// The line pages after the stores were refilled: the current one shows its item, the other
// has no item on view.
void frmMsEstimate::ResetLinePages()
{
    if (tabMstEst->Tab() == PageMkElm) {
        SetMkElmItemList(m_mkElms);
    } else {
        cboSelectItem[1]->clear();
        // The label tells which item is on view, and cboSelectItem_Click does nothing when the
        // chosen number equals it. An old number left here could make a later choice of that item
        // look already done.
        lblItemIdx[1]->setText(QString());
        SizeLineGrid(Page(PageMkElm), LineRows);
    }
    if (tabMstEst->Tab() == PageCpElm) {
        SetCpElmItemList(m_cpElms);
    } else {
        cboSelectItem[2]->clear();
        lblItemIdx[2]->setText(QString());
        SizeLineGrid(Page(PageCpElm), LineRows);
    }
}

bool frmMsEstimate::LoadMstEstimate()
{
    const QString where = QStringLiteral(" WHERE [製品ID] = ") + DataAccess::Quoted(m_productId);
    Connection *conn = gDbManager->Connection();
    // The snapshot for the check before a delete is taken ahead of the screen's own reading. A row
    // changed between the two then differs from the snapshot and stops the delete; the other way
    // round the change would pass unnoticed.
    m_read.Clear();
    m_read.Take(conn, QStringLiteral("SELECT * FROM [マスタ見積情報]") + where);
    m_read.Take(conn,
                QStringLiteral("SELECT * FROM [マスタ見積種目]") + where + QStringLiteral(" ORDER BY [製品種目No]"));
    for (const char16_t *lines : {u"マスタ見積基本製作要素", u"マスタ見積完成要素"})
        m_read.Take(conn, QStringLiteral("SELECT * FROM [") + QString::fromUtf16(lines) + QLatin1Char(']') + where +
                              QStringLiteral(" ORDER BY [製品種目No], [要素No]"));
    clsMstEstimate h;
    // The template may have been deleted since it was picked. The stores are not filled in that
    // case, and the false answer goes up to the caller.
    if (!Shared<clsMstEstimateManager>().GetData(m_productId, h)) {
        ShowMsg(121, frmMsEstimate_detail::kSubject);
        return false;
    }
    m_readName =
        QStringLiteral("製品コード ") + h.ProductCd + QStringLiteral("（") + h.ProductNm + QStringLiteral("）");
    QList<clsMstItem> items;
    ReadMstEstimateContents(m_productId, items, m_mkElms, m_cpElms);
    // Item i shows in row i; its lines follow it there, whatever number it was stored under.
    LinesFollowItemRows(items, &clsMstItem::ProductItemNo, m_mkElms, &clsMstMakeElmt::ProductItemNo);
    // With items stored under 1 and 3, the second item shows in the second row, and its lines give
    // up the 3 for the number of that row. Both stores are treated alike, since the pages find
    // lines by the item's row.
    LinesFollowItemRows(items, &clsMstItem::ProductItemNo, m_cpElms, &clsMstCmpltElmt::ProductItemNo);
    // The as-read copies are taken after the renumbering, so that they carry the same item numbers
    // as the lines on the screen.
    m_mkElmsAsRead.Take(m_mkElms, MakeElmtTextCols<clsMstMakeElmt>(McMakeElmt, McMaterials));
    m_cpElmsAsRead.Take(m_cpElms, PartTextCols<clsMstCmpltElmt>());
    m_itemsAsRead.Take(items, ItemTextCols<clsMstItem>());
    ShowHeader(h);
    ShowItems(items);
    ResetLinePages();
    // The totals need the stores and the line page on view in place, so they come after
    // ResetLinePages.
    CalcTotal();
    // Items the grid cannot show are never stored over: said now, refused at every save.
    static_assert(ItemRows == ItemGridRows, "the grid shows the items ItemsBeyondGrid counts as shown");
    m_itemsBeyondGrid.Loaded(int(items.size()), m_editMode == 2);
    return true;
}

void frmMsEstimate::BringToLine(int page, int itemRow, int row, int col)
{
    // The save holds the page switches still while it reads; the refusal moves the page as a
    // click would.
    const bool switching = std::exchange(m_switching, false);
    // The flag goes back to its former value on every way out, an exception included, because the
    // save that called is still running and counts on it.
    const auto restore = qScopeGuard([this, switching] { m_switching = switching; });
    // The page has to be in front first: a line page that was left shows no lines until the switch
    // fills it again.
    if (tabMstEst->Tab() != page)
        tabMstEst->SetTab(page);
    BringToItemLine(Page(page), itemRow, row, col, [this, page] { cboSelectItem_Click(page); });
}

void frmMsEstimate::ShowHeader(const clsMstEstimate &h)
{
    // Codes are unique among templates, so a copy does not take over the code of its source and
    // the box stays empty for a new one.
    if (m_editMode != 5)
        txtProductCd->SetText(h.ProductCd);
    txtProductNm->SetText(h.ProductNm);
    lblPriceBase->setText(h.PriceSedYear);
    txtMemo->SetText(h.Memo);
}

// Mode 2 only shows the template: header, pages, update and cancel are locked, printing is hidden
// and the delete button is enabled. In the other modes it is the reverse, with the delete button
// off.
bool frmMsEstimate::SetModeControls()
{
    const bool editable = m_editMode != 2;
    // Just the frame of the page in front is enabled; tabMstEst_Click moves this along with the
    // page and tests the same mode.
    for (int p = 0; p < 3; ++p)
        fraData[p]->setEnabled(editable && p == tabMstEst->Tab());
    fraHeader->setEnabled(editable);
    cmdExec->setEnabled(editable);
    cmdCancel->setEnabled(editable);
    fraPrint->setVisible(editable);
    const bool canPrint = static_cast<bool>(frmMsEstimate_detail::PrintHook());
    cmdPrt[0]->setEnabled(canPrint);
    cmdPrt[1]->setEnabled(canPrint);
    cmdDel->setEnabled(m_editMode == 2);
    cmdClose->setEnabled(true);
    return true;
}

// Two sources count: the trackers watch the entry boxes, while changes in the grids are noted in
// m_rowsChanged by the edit and row handlers.
bool frmMsEstimate::IsEdited() const { return m_rowsChanged || AnyEdited(m_trackers); }

void frmMsEstimate::SetEdited(bool value)
{
    m_rowsChanged = value;
    SetEditedAll(m_trackers, value);
}

// ---------------------------------------------------------------------------------------
// Money
// ---------------------------------------------------------------------------------------

void frmMsEstimate::GetAllMkElms(QList<clsMstMakeElmt> &lines)
{
    lines = m_mkElms;
    KeepMkElms(lines);
}

// The same for the parts: the caller gets a copy with the grid's lines in it, and m_cpElms is not
// touched.
void frmMsEstimate::GetAllCpElms(QList<clsMstCmpltElmt> &lines)
{
    lines = m_cpElms;
    KeepCpElms(lines);
}

// Uses the rate read when the screen was loaded, so all totals of one session are worked out with
// the same rate.
int32_t frmMsEstimate::CalcTax(const QString &amount) const { return ConsumptionTaxOf(amount, m_taxRate); }

// Sums the lines of the whole template, not just of the item on view, and shows subtotals, tax and
// the class totals. An error is reported here and answered with false; the m_sum fields then still
// hold the previous result, so they count only after true.
bool frmMsEstimate::CalcTotal()
{
    // Set to zero first: if a sum overflows below, the labels show zeros and not the totals of an
    // earlier state.
    for (QLabel *l : {lblSubtotal1, lblSubtotal2, lblTaxTotal, lblPriceSmall, lblPriceMiddle, lblPriceBig})
        l->setText(QStringLiteral("0"));
    try {
        QList<clsMstMakeElmt> mks;
        QList<clsMstCmpltElmt> cps;
        GetAllMkElms(mks);
        GetAllCpElms(cps);
        const int32_t s = SumLinePrices(mks, &clsMstMakeElmt::PriceSmall);
        const int32_t m = SumLinePrices(mks, &clsMstMakeElmt::PriceMiddle);
        const int32_t b = SumLinePrices(mks, &clsMstMakeElmt::PriceBig);
        const int32_t p = SumLinePrices(cps, &clsMstCmpltElmt::Price);
        // A part has one price for all classes, so p goes into every class sum. With s = 1000, m =
        // 2000, b = 3000 and p = 500 the sums are 1500, 2500 and 3500; at a tax rate of 10% the
        // adult total shows 3500 + 350 = 3850.
        const int32_t bp = frmMsEstimate_detail::Fit32(int64_t(b) + p);
        const int32_t sp = frmMsEstimate_detail::Fit32(int64_t(s) + p),
                      mp = frmMsEstimate_detail::Fit32(int64_t(m) + p);
        // Each class total carries the tax of its own price, as the template list and its print
        // show it; 消費税相当額 is the tax of the adult price the lines show.
        const int32_t tax = CalcTax(CStr(bp));
        const int32_t totalSmall = frmMsEstimate_detail::Fit32(int64_t(sp) + CalcTax(CStr(sp)));
        const int32_t totalMiddle = frmMsEstimate_detail::Fit32(int64_t(mp) + CalcTax(CStr(mp)));
        const int32_t totalBig = frmMsEstimate_detail::Fit32(int64_t(bp) + tax);
        // The labels are written after every sum has passed Fit32, so they never mix new totals
        // with zeros.
        lblSubtotal1->setText(frmMsEstimate_detail::Amount(b));
        lblSubtotal2->setText(frmMsEstimate_detail::Amount(p));
        lblPriceSmall->setText(frmMsEstimate_detail::Amount(totalSmall));
        lblPriceMiddle->setText(frmMsEstimate_detail::Amount(totalMiddle));
        lblPriceBig->setText(frmMsEstimate_detail::Amount(totalBig));
        lblTaxTotal->setText(frmMsEstimate_detail::Amount(tax));
        // The stored class prices are these sums, not the labels read back.
        m_sumSmall = sp;
        m_sumMiddle = mp;
        m_sumBig = bp;
        m_sumParts = p;
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------------------

void frmMsEstimate::tabMstEst_Click(int previousTab)
{
    const int now = tabMstEst->Tab();
    // Ignores the changes the code makes itself, and a click on the page already in front, whose
    // lines need no exchange.
    if (m_switching || now == previousTab)
        return;
    WaitCursorScope wait;
    m_switching = true;
    try {
        for (int p = 0; p < 3; ++p)
            fraData[p]->setEnabled(p == now && m_editMode != 2);
        cboSelectItem[1]->setEnabled(now == PageMkElm);
        cboSelectItem[2]->setEnabled(now == PageCpElm);
        // The lines of the page left go back to their store; that page then shows none
        // (stale rows left there could otherwise come back under an item refilled later).
        if (previousTab == PageMkElm || previousTab == PageCpElm)
            ParkLinePage(previousTab);
        // The page entered is filled from its store each time, so it picks up items added, moved
        // or removed on the item page in between.
        if (now == PageMkElm)
            SetMkElmItemList(m_mkElms);
        if (now == PageCpElm)
            SetCpElmItemList(m_cpElms);
    } catch (...) {
        ShowError();
    }
    // Reached after a reported error as well; left set, the flag would block every later change of
    // page or item.
    m_switching = false;
}

// The label still names the item on the grid while the box already holds the new choice, so equal
// texts mean nothing to do.
void frmMsEstimate::cboSelectItem_Click(int index)
{
    if (m_switching || cboSelectItem[index]->currentText() == lblItemIdx[index]->text())
        return;
    WaitCursorScope wait;
    m_switching = true;
    try {
        if (index == PageMkElm) {
            // Writing back comes before showing, because showing replaces the grid's rows. Going
            // from item 1 to item 2, edits made to item 1 would otherwise be lost.
            KeepMkElms(m_mkElms);
            ShowMkElms(m_mkElms);
        } else {
            KeepCpElms(m_cpElms);
            ShowCpElms(m_cpElms);
        }
    } catch (...) {
        ShowError();
    }
    m_switching = false;
}

// Cell edits: every edit notes the cell's text as it began, offers its own list and closes the
// input method; what an edit does afterwards belongs to each grid. Errors of either step are
// reported and end the step; the cells keep what was written before.
void frmMsEstimate::flx_BeforeEdit(FlexGrid *grid, int row, int col, bool *cancel)
{
    m_editStartText = RTrim(grid->TextMatrix(row, col));
    // The list of the cell edited before is taken away first; a column that sets none then opens
    // as a plain cell.
    grid->SetComboList(QString());
    if (m_ime)
        m_ime->SetIMEOpen(false);
    // When the preparation of a cell fails, the edit is cancelled before the error is shown, so
    // the cell does not open without its list or checks.
    try {
        if (grid == flxItem)
            flxItem_BeforeEdit(row, col, cancel);
        else if (grid == flxMkElm)
            flxMkElm_BeforeEdit(row, col, cancel);
        else
            flxCpElm_BeforeEdit(row, col, cancel);
    } catch (...) {
        *cancel = true;
        ShowError();
    }
}

void frmMsEstimate::flx_AfterEdit(FlexGrid *grid, int row, int col)
{
    try {
        if (grid == flxItem)
            flxItem_AfterEdit(row, col);
        else if (grid == flxMkElm)
            flxMkElm_AfterEdit(row, col);
        else
            flxCpElm_AfterEdit(row, col);
    } catch (...) {
        ShowError();
    }
    // Stands outside the try on purpose: after an error the cells keep what was written so far,
    // and the sums have to match them. Items carry no amounts, so their edits skip this.
    if (grid != flxItem) {
        ShowLinePageSum(Page(grid == flxMkElm ? PageMkElm : PageCpElm));
        CalcTotal();
    }
    // Set after a failed step too, since the cell itself may already have changed.
    m_rowsChanged = true;
}

// The row buttons. On the line pages they move the grid's rows; on the item page the lines of
// each item follow their row, and a copied item row starts without lines.
void frmMsEstimate::cmdRow_Click(int page, GridRowOp op)
{
    FlexGrid *grid = page == PageItem ? flxItem : Page(page).Grid;
    // Moving rows or inserting an empty one leaves the sums as they are; copying, deleting and
    // clearing change them.
    const bool amounts = op == GridRowOp::Copy || op == GridRowOp::Delete || op == GridRowOp::ClearAll;
    try {
        std::function<int(int)> moved;
        const bool changed = RunGridRowOp(grid, op, &moved);
        // "▼" marks the template changed even when nothing moved.
        if (changed || op == GridRowOp::Down)
            m_rowsChanged = true;
        // Lines belong to an item by its row number. After rows were swapped, say 1 and 2, the
        // stores are renumbered through the mapping from RunGridRowOp; without this each item
        // would show the lines of the other.
        if (page == PageItem) {
            if (changed)
                RemapItemLines(moved);
        } else if (amounts) {
            ShowLinePageSum(Page(page));
        }
        grid->setFocus();
        if (amounts && page != PageItem)
            CalcTotal();
    } catch (...) {
        ShowError();
    }
}

// The order matters: the entry being typed is taken in, the input is checked, and the template is
// written last. A refusal at any step leaves the screen and the stored template as they are.
void frmMsEstimate::cmdExec_Click()
{
    // A save by its key leaves no cell either: what is being typed is taken in (or refused) first.
    if (!TakeEntriesForSave(this))
        return;
    WaitCursorScope wait;
    try {
        if (!CheckInput())
            return;
        // Set after CheckInput and held to the end, so that no page or item switch moves lines
        // between grid and stores while the save reads them and the screen is refilled.
        m_switching = true;
        QString code;
        if (SaveMstEstimate(code)) {
            // The template is stored: the opener must refresh whatever follows.
            m_updated = true;
            // Once added, the template exists: the mode becomes 1, so that the next save changes
            // it and does not add a second one. The caption follows the mode.
            if (m_editMode == 0 || m_editMode == 5) {
                ShowMsg(902, QStringLiteral("製品コード:") + code + QStringLiteral(" で新規登録しました。"));
                m_editMode = 1;
                SetCaption();
            } else {
                ShowMsg(902, QStringLiteral("保存しました。"));
            }
            // The stored rows are read back, which also renews the snapshot and the as-read
            // copies; later checks would otherwise compare with the state before this save.
            if (RefreshScreen())
                ShowItemInfo(false);
        }
    } catch (...) {
        ShowError();
    }
    m_switching = false;
}

void frmMsEstimate::cmdCancel_Click()
{
    if (ShowMsg(302, frmMsEstimate_detail::kSubject) != vbYes)
        return;
    WaitCursorScope wait;
    // Keeps the switch handlers from writing the discarded grid rows back to the stores while
    // RefreshScreen refills them.
    m_switching = true;
    try {
        // What comes back depends on the key: the stored template, the source for a copy, or an
        // empty screen when adding.
        if (RefreshScreen())
            ShowItemInfo(false);
    } catch (...) {
        ShowError();
    }
    m_switching = false;
}

void frmMsEstimate::cmdDel_Click()
{
    if (ShowMsg(202, frmMsEstimate_detail::kSubject) != vbYes)
        return;
    WaitCursorScope wait;
    Connection *conn = gDbManager->Connection();
    try {
        // The check and the four deletes share one transaction, so a refusal or an error leaves
        // the template whole. The header store removes just its own row, which is why lines and
        // items are deleted by their own stores.
        DataAccess::InTransaction(conn, [&] {
            // A delete stores over what the screen read: a template changed since (its header, an
            // item or a line stored or added elsewhere) is left as it is.
            m_read.VerifyBeforeDelete(conn, ReadTemplateName());
            Shared<clsMstMakeElmtManager>().DeleteData(m_productId);
            Shared<clsMstCmpltElmtManager>().DeleteData(m_productId);
            Shared<clsMstItemManager>().DeleteData(m_productId);
            Shared<clsMstEstimateManager>().DeleteData(m_productId);
        });
        // The wait cursor ends before the message, which would otherwise sit under an hourglass
        // until it is answered.
        wait.End();
        ShowMsg(902, QStringLiteral("削除しました。"));
        // Set before the screen closes, so that the opener finds it when it gets control back.
        m_updated = true;
        CloseScreen(QDialog::Accepted);
    } catch (...) {
        wait.End();
        ShowError();
    }
}

void frmMsEstimate::cmdPrt_Click(int index)
{
    // The entry being typed is taken in first: one refused keeps the clerk in it; one taken is a
    // change that is not stored yet.
    if (!TakeFocusedEntry(this))
        return;
    // The handler receives only the key and not the entries on screen, so unsaved changes would be
    // missing from the print. A new template has no key yet and is turned away with the same
    // message.
    if (IsEdited() || RTrim(m_productId).isEmpty()) {
        ShowMsg(301, frmMsEstimate_detail::kSubject);
        return;
    }
    // Index 1 goes to the printer and is confirmed first; the preview opens without a question.
    if (index == 1 && ShowMsg(203) != vbYes)
        return;
    if (frmMsEstimate_detail::PrintHook()) {
        try {
            frmMsEstimate_detail::PrintHook()(m_productId, index == 0);
        } catch (...) {
            // The handler may have failed with the wait cursor still on, so it is switched off
            // before the error is shown.
            SetWaitCursor(false);
            ShowError();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------

bool frmMsEstimate::QueryUnload()
{
    if (!m_loaded || m_editMode == 2 || !IsEdited())
        return true;
    // The question comes only when every box and every line text it would store reads whole.
    QList<clsMstMakeElmt> mks;
    QList<clsMstCmpltElmt> cps;
    // The two lists serve this test alone and are dropped afterwards; the save collects the lines
    // again. A false answer keeps the screen open with the entries in it.
    if (!ReadEntriesWhole(this) || !TemplateLinesReadWhole(mks, cps))
        return false;
    // The same steps as in cmdExec_Click, without messages of success or a refill, as the screen
    // is about to close. When one of them fails the answer is false, and m_updated stays as it
    // was.
    return AskToSave(frmMsEstimate_detail::kSubject, [this] {
        QString code;
        if (!TakeEntriesForSave(this) || !CheckInput() || !SaveMstEstimate(code))
            return false;
        m_updated = true;
        return true;
    });
}

void frmMsEstimate::Form_Unload()
{
    // Without a completed load the window may not have its usual place yet, so its position is not
    // stored.
    if (m_loaded)
        SaveFormPos(this);
    // Loaded makes the trackers and the input-method helper anew. Between the two m_ime is null,
    // which is why the grid handlers test it before use.
    m_trackers.clear();
    m_ime.reset();
}
