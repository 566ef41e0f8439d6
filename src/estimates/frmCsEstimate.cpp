// The frame of the estimate screen: loading, the set-up by mode, the tab change, the commands
// that clear or replace the estimate on the screen, 未払, the edited state and closing.
#include "estimates/frmCsEstimate.h"

#include "estimates/frmCsEstimateLayoutKit.h"

#include "core/basMain.h"
#include "core/basMessage.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/clsIME.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kSubject = QStringLiteral("見積");

// The opener is one for the whole program, shared by all screens of this class. As a static inside
// the function it is built on first use, so it can be set at any time during start-up; until then
// it is empty.
frmCsEstimate::EstimateListOpener &EstimateListHook()
{
    static frmCsEstimate::EstimateListOpener opener;
    return opener;
}

} // namespace

// Has to be set before a screen is constructed: ConnectFrameHandlers looks once whether an opener
// exists and enables 'cmdEstList' accordingly, so a later call does not reach screens already
// built.
void frmCsEstimate::SetEstimateListOpener(EstimateListOpener opener) { EstimateListHook() = std::move(opener); }

bool frmCsEstimate::HasEstimateListOpener() { return static_cast<bool>(EstimateListHook()); }

frmCsEstimate::frmCsEstimate(QWidget *parent) : QueryUnloadDialog(parent)
{
    ::InitScreen(this, QStringLiteral("frmCsEstimate"), QStringLiteral("顧客見積作成"));
    // The controls must exist before the Connect calls below, which hook up their signals.
    BuildControls();
    // Each area connects the handlers of its own controls.
    ConnectFrameHandlers();
    ConnectItemHandlers();
    ConnectLinesHandlers();
    ConnectCustomerHandlers();
    ConnectScheduleHandlers();
    ConnectPrintHandlers();
    ConnectMirrorHandlers();
}

frmCsEstimate::~frmCsEstimate() = default;

void frmCsEstimate::ConnectFrameHandlers()
{
    connect(tabCsEst, &TabStrip::Click, this, [this](int previous) { tabCsEst_Click(previous); });
    // A command starts only once the entry being typed is taken in: one refused keeps the clerk in
    // it and the command does not run (its Alt+letter leaves the focus in the box).
    const auto command = [this](QPushButton *button, std::function<void()> handler) {
        // The handler is moved into the slot because the helper and its argument are gone by the
        // time the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, handler = std::move(handler)] {
            if (TakeFocusedEntry(this))
                handler();
        });
    };
    command(cmdNew, [this] { cmdNew_Click(); });
    command(cmdEstList, [this] { cmdEstList_Click(); });
    command(cmdClear, [this] { cmdClear_Click(); });
    command(cmdPayNo, [this] { cmdPayNo_Click(); });
    command(cmdCancel, [this] { cmdCancel_Click(); });
    // Closing is not held back by a refused entry here; QueryUnload checks the entries itself
    // before it offers to save.
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdExec, &QPushButton::clicked, this, [this] { cmdExec_Click(); });
    command(cmdDel, [this] { cmdDel_Click(); });
    command(cmdPrivateClear, [this] { cmdPrivateClear_Click(); });
    command(cmdNewPrice, [this] { cmdNewPrice_Click(); });
    command(cmdReCome, [this] { cmdReCome_Click(); });
    // The template picker beside 製品コード fills the items and lines.
    command(cmdProductSelect, [this] { cmdProductSelect_Click(); });
    // Without the estimate list's opener the button cannot be used.
    cmdEstList->setEnabled(HasEstimateListOpener());
}

// ---------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::Loaded()
{
    // Loading is tried once. A second call returns the first result, also when that was a failure.
    if (m_loadTried)
        return m_loaded;
    m_loadTried = true;
    // While this is set, tabCsEst_Click returns at once, so the SetTab below does not set off the
    // work of a tab change. That is why the frame of the first page is enabled by hand.
    InProcess = true;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        CsMkElms.clear();
        CsCpElms.clear();
        Ime = std::make_unique<clsIME>();
        tabCsEst->SetTab(TabBasic);
        fraData[TabBasic]->setEnabled(true);
        AttachTrackers();
        // Each step runs only when the one before it succeeded. The lists are filled before
        // InitEstimate puts an estimate on the screen, and a step that returns false leaves
        // m_loaded false.
        if (SetModeTitle() && SetLifeYearVisible() && SetRcvMarkVisible() && InitComboBoxes() && InitEstimate() &&
            SetControlsByMode()) {
            m_itemFolders = ItemInfoFolders::Read();
            // Called directly, since filling the box in code moves no focus out of it.
            idtBirth_LostFocus();
            m_updated = false;
            m_loaded = true;
        }
    } catch (...) {
        ShowError();
    }
    InProcess = false;
    return m_loaded;
}

bool frmCsEstimate::SetModeTitle()
{
    // The mode is 0 for a new estimate, 1 for a stored one being edited and 2 for one that can
    // only be deleted. Another value keeps the caption and still counts as success, so the
    // caller's chain goes on.
    if (m_editMode < 0 || m_editMode > 2)
        return true;
    SetModeCaption(this, QStringLiteral("顧客見積作成"), m_editMode, lblModeTitle);
    return true;
}

// Like InitEstimate and SetControlsByMode, reports an exception itself and returns false, which
// stops the caller's chain without a second message.
bool frmCsEstimate::InitComboBoxes()
{
    try {
        SetupBasicLists();
        SetupItemGridLists();
        ShadeMakeElmtGrid();
        ShadeCmpltElmtGrid();
        SetupRateLists();
        SetupPrintGrid();
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// Clears the screen, then either loads the stored estimate or sets up a new one.
// m_draft.OpenedEstId decides which, so callers settle it first: cmdNew_Click empties it,
// OpenChosenEstimate puts the chosen ID there, and cmdCancel_Click leaves it so that the stored
// estimate is read again.
bool frmCsEstimate::InitEstimate()
{
    try {
        ResetBasicLists();
        optRcvMark[0]->setChecked(true);
        ClearControls(this);
        SetDraftEstId(QString());
        ResetBasicTab();
        // No item on view; the item switches keep their lists until a line tab is entered.
        ClearLines(true);
        ResetPrintTab();
        ResetRates();
        SetTotalLabels(0, 0, 0, 0);
        lblPriceBase->clear();
        // An ID of nothing but spaces counts as none.
        if (!RTrim(m_draft.OpenedEstId).isEmpty()) {
            if (!LoadEstimate())
                return false;
        } else {
            lblCsNo->setText(AutoNumber);
            SetStageNo(QStringLiteral("9"));
            ResetPrintDates();
            ShowUnnumberedEstimate();
        }
        // The era box holds no data: it shows its hint again.
        txtEra->SetText(EraExample);
        // Comes after all the filling, so that values set by the program do not count as the
        // clerk's changes.
        SetEdited(false);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// Mode 0 shows the editing buttons, mode 1 adds cmdReCome and cmdNewPrice, and mode 2 hides all of
// these, shows cmdDel and disables the header and the pages.
bool frmCsEstimate::SetControlsByMode()
{
    try {
        const bool editable = m_editMode != 2;
        fraHeader->setEnabled(editable);
        for (QFrame *f : fraData)
            f->setEnabled(editable);
        cmdReCome->setVisible(m_editMode == 1);
        cmdNewPrice->setVisible(m_editMode == 1);
        cmdDel->setVisible(m_editMode == 2);
        for (QPushButton *b : {cmdAutoName, cmdClear, cmdPrivateClear, cmdNew, cmdInsEstMst, cmdExec, cmdCancel,
                               cmdEtcPrt[0], cmdEtcPrt[1], cmdOpnPrt[0], cmdOpnPrt[1]})
            b->setVisible(editable);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// cmdClear_Click passes 0, which also empties the estimate's name, product and lines.
// cmdReCome_Click passes 2, which keeps them so that RepriceEstimate can price them anew.
void frmCsEstimate::ClearEstimatePart(int ClearKind)
{
    SetStageNo(QStringLiteral("9"));
    if (ClearKind == 0 || ClearKind == 1) {
        txtEstName->SetText(QString());
        ClearProductFrame(ClearKind);
        ClearLines();
    }
    ClearSchedulePart(ClearKind);
    // The claims' amounts go, and 内金額 (claim 1's 領収金額) with them.
    numPartialPayment->SetValue(0.0);
    ClearPrintPart();
}

// Takes the ID and number off the estimate on the screen but leaves m_draft.OpenedEstId, so
// cmdCancel_Click can still bring the opened estimate back.
void frmCsEstimate::ShowUnnumberedEstimate()
{
    SetDraftEstId(QString());
    lblEstNo->setText(AutoNumber);
    lblPriceBase->setText(gPriceYear);
}

// ---------------------------------------------------------------------------------------
// Tabs and commands
// ---------------------------------------------------------------------------------------

void frmCsEstimate::tabCsEst_Click(int previousTab)
{
    const int now = tabCsEst->Tab();
    if (InProcess || now == previousTab)
        return;
    BusyScope busy(this);
    try {
        // Only the page on view is enabled, which keeps the focus and the Alt+letters out of the
        // hidden ones. In mode 2 no page is enabled.
        for (int i = 0; i < TabCount; ++i)
            fraData[i]->setEnabled(i == now && m_editMode != 2);
        LineTabsFollow(previousTab, now);
        if (now == TabPrint)
            RefreshPrintTab();
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdNew_Click()
{
    if (ShowMsg(904, QStringLiteral("顧客見積情報をクリアします。よろしいですか？")) != vbYes)
        return;
    BusyScope busy(this);
    try {
        // Must be emptied before InitEstimate, which would otherwise load the opened estimate
        // again. It also means a later cancel returns to an empty new estimate.
        m_draft.OpenedEstId.clear();
        m_editMode = 0;
        tabCsEst->SetTab(TabBasic);
        fraData[TabBasic]->setEnabled(true);
        // The screen is cleared with the era text, and the era box shows its hint again.
        if (SetModeTitle() && InitEstimate() && SetControlsByMode()) {
            ShowItemImage(false);
            m_updated = false;
        }
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdEstList_Click()
{
    const EstimateListOpener &open = EstimateListHook();
    if (!open)
        return;
    QString chosen;
    try {
        // The busy pointer lasts only while the opener runs; it is gone before OpenChosenEstimate,
        // which may ask a question.
        WaitCursorScope wait;
        chosen = open(this);
    } catch (...) {
        ShowError();
        return;
    }
    // An empty ID means nothing was chosen, and the screen stays as it is.
    if (!chosen.isEmpty())
        OpenChosenEstimate(chosen);
}

bool frmCsEstimate::OpenChosenEstimate(const QString &estId)
{
    // The estimate on the screen is not replaced unseen: changes the user made are kept or
    // dropped by the user's answer first.
    if (m_editMode != 2 && IsEdited() && !AskToSave(kSubject, [this] {
            QString estNo;
            if (!SaveEstimate(estNo))
                return false;
            // Set only once the save went through, unlike in QueryUnload, where it is set before
            // the attempt.
            m_updated = true;
            return true;
        }))
        return false;
    BusyScope busy(this);
    try {
        // The ID and the mode are set before the calls below, which read them to choose the title,
        // the data and the buttons.
        m_draft.OpenedEstId = estId;
        m_editMode = 1;
        if (SetModeTitle() && InitEstimate())
            SetControlsByMode();
        SetEdited(false);
    } catch (...) {
        ShowError();
    }
    // True says that the present estimate was given up, not that the chosen one loaded; an error
    // in loading has already been reported.
    return true;
}

// Unlike cmdNew_Click this keeps the mode and m_draft.OpenedEstId and does not go through
// InitEstimate, so a cancel afterwards reloads the estimate that was opened.
void frmCsEstimate::cmdClear_Click()
{
    if (ShowMsg(204, kSubject) != vbYes)
        return;
    BusyScope busy(this);
    try {
        SelectDefaultTax();
        ClearEstimatePart(0);
        SetTotalLabels(0, 0, 0, 0);
        ShowUnnumberedEstimate();
        if (SetControlsByMode())
            ShowItemImage(false);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdCancel_Click()
{
    if (ShowMsg(302, QStringLiteral("顧客見積")) != vbYes)
        return;
    BusyScope busy(this);
    try {
        // The mode is worked out from the opened ID, not from its present value: after
        // cmdReCome_Click it is 0 although a stored estimate is open, and cancelling has to return
        // to 1.
        m_editMode = RTrim(m_draft.OpenedEstId).isEmpty() ? 0 : 1;
        if (SetModeTitle() && InitEstimate() && SetControlsByMode())
            ShowItemImage(false);
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::QueryUnload()
{
    // Closing needs no question when loading failed, when the estimate can only be deleted, or
    // when nothing was changed.
    if (!m_loaded || m_editMode == 2 || !IsEdited())
        return true;
    // The question comes only when every box and every line text it would store reads whole.
    try {
        // This draft serves the check alone and is dropped after it. A text that does not read
        // whole returns false, and the screen stays open.
        clsCsEstimateDraft draft;
        ReadDraft(draft);
        if (!ReadEntriesWhole(this) || !DraftLinesReadWhole(draft))
            return false;
    } catch (...) {
        ShowError();
        return false;
    }
    return AskToSave(kSubject, [this] {
        // The opener refreshes after Yes, whether the save went through or not.
        m_updated = true;
        QString estNo;
        return SaveEstimate(estNo);
    });
}

void frmCsEstimate::Form_Unload()
{
    try {
        CsMkElms.clear();
        CsCpElms.clear();
        Ime.reset();
        DetachTrackers();
        // After a failed load the position is not saved, so the one remembered earlier is kept.
        if (m_loaded)
            SaveFormPos(this);
    } catch (...) {
        // Closing goes on.
    }
}

// The order matters: the tax choice and the prices are renewed first, and the totals are made from
// them last. The edited mark is set by hand because these changes come from the program, not from
// typing.
void frmCsEstimate::RepriceEstimate()
{
    SelectDefaultTax();
    UpdKakakuPrice();
    ScreenEdited = true;
    RecalcTotals();
}

void frmCsEstimate::cmdPrivateClear_Click()
{
    if (ShowMsg(204, QStringLiteral("個人情報")) != vbYes)
        return;
    BusyScope busy(this);
    try {
        // The items and lines stay and are repriced; without its number the screen no longer
        // stands for the stored estimate.
        ClearPersonalInfo();
        RepriceEstimate();
        ShowUnnumberedEstimate();
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdNewPrice_Click()
{
    if (ShowMsg(205, QStringLiteral("価格更新処理")) != vbYes)
        return;
    BusyScope busy(this);
    try {
        RepriceEstimate();
        // The estimate keeps its number here, so only the price base label is renewed; the other
        // repricing commands renew it through ShowUnnumberedEstimate.
        lblPriceBase->setText(gPriceYear);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdReCome_Click()
{
    if (ShowMsg(205, QStringLiteral("再来受付処理")) != vbYes)
        return;
    BusyScope busy(this);
    try {
        ClearEstimatePart(2);
        RepriceEstimate();
        ShowUnnumberedEstimate();
        // Mode 0 has to be set before the two calls below, which then show the title of a new
        // estimate and hide cmdReCome and cmdNewPrice.
        m_editMode = 0;
        if (SetModeTitle())
            SetControlsByMode();
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::BuildControls()
{
    QWidget *header = BuildHeader();
    BuildTabStrip();
    BuildBasicTab(fraData[TabBasic]);
    BuildItemTab(fraData[TabItem]);
    // One builder makes both line pages; the index passed with the frame tells it which.
    BuildLineTab(fraData[TabMkElm], TabMkElm);
    BuildLineTab(fraData[TabCpElm], TabCpElm);
    BuildScheduleTab(fraData[TabSchedule]);
    BuildPrintTab(fraData[TabPrint]);
    QLayout *bottom = BuildCommandRow();

    auto *root = new QVBoxLayout(this);
    // At 15 twips to the pixel, 120 comes to 8 px and 90 to 6 px.
    root->setContentsMargins(WidgetKit::TwipsToPx(120), WidgetKit::TwipsToPx(90), WidgetKit::TwipsToPx(120),
                             WidgetKit::TwipsToPx(120));
    root->setSpacing(WidgetKit::TwipsToPx(90));
    root->addWidget(header);
    // The stretch of 1 gives the tab strip the spare height, while the header and the command row
    // keep theirs.
    root->addWidget(tabCsEst, 1);
    root->addLayout(bottom);
    // 680 px high: with a window manager's title bar it fits a 1366×768 desktop under its panel.
    resize(WidgetKit::TwipsToPx(16200), WidgetKit::TwipsToPx(10200));
}
