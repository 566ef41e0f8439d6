// The frame of the estimate screen: loading, the set-up by mode, the tab change, the commands
// that clear or replace the estimate on the screen, 未払, the edited state and closing.
#include "estimates/frmCsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsSysSettingManager.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/clsCtlTracker.h"
#include "ui/clsIME.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kSubject = QStringLiteral("見積");
const QString kUncollected = QStringLiteral("未回収");
constexpr int kSexGroup = 6;
constexpr int kFamilyGroup = 5;
constexpr int kSideGroup = 3;

frmCsEstimate::EstimateListOpener &EstimateListHook()
{
    static frmCsEstimate::EstimateListOpener opener;
    return opener;
}

QString WorkDateText() { return gSysDate.toString(QStringLiteral("yyyy/MM/dd")); }

} // namespace

frmCsEstimate::BusyScope::BusyScope(frmCsEstimate *screen) : m_screen(screen)
{
    SetWaitCursor(true);
    m_screen->InProcess = true;
}

frmCsEstimate::BusyScope::~BusyScope()
{
    m_screen->InProcess = false;
    SetWaitCursor(false);
}

void frmCsEstimate::SetEstimateListOpener(EstimateListOpener opener) { EstimateListHook() = std::move(opener); }

bool frmCsEstimate::HasEstimateListOpener() { return static_cast<bool>(EstimateListHook()); }

frmCsEstimate::frmCsEstimate(QWidget *parent) : QueryUnloadDialog(parent)
{
    ::InitScreen(this, QStringLiteral("frmCsEstimate"), QStringLiteral("顧客見積作成"));
    BuildControls();
    // Each area connects the handlers of its own controls.
    ConnectFrameHandlers();
    ConnectLoadHandlers();
    ConnectItemHandlers();
    ConnectLinesHandlers();
    ConnectCustomerHandlers();
    ConnectSaveHandlers();
    ConnectPrintHandlers();
    ConnectTemplateHandlers();
}

frmCsEstimate::~frmCsEstimate() = default;

void frmCsEstimate::ConnectFrameHandlers()
{
    connect(tabCsEst, &TabStrip::Click, this, [this](int previous) { tabCsEst_Click(previous); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdEstList, &QPushButton::clicked, this, [this] { cmdEstList_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdPayNo, &QPushButton::clicked, this, [this] { cmdPayNo_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    OnLostFocus(cboLR, [this] { cboLR_LostFocus(); });
    OnLostFocus(cboProducer, [this] { cboProducer_LostFocus(); });
    // Without the estimate list's opener the button cannot be used.
    cmdEstList->setEnabled(HasEstimateListOpener());
}

// ---------------------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::Loaded()
{
    if (m_loadTried)
        return m_loaded;
    m_loadTried = true;
    InProcess = true;
    SetWaitCursor(true);
    try {
        LoadFormPos(this);
        CsMkElms.clear();
        CsCpElms.clear();
        Ime = std::make_unique<clsIME>();
        tabCsEst->SetTab(TabBasic);
        fraData[TabBasic]->setEnabled(true);
        AttachCtlImText(this, TextTrackers);
        AttachCtlImDate(this, DateTrackers);
        AttachCtlImNumber(this, NumberTrackers);
        AttachCtlComboBox(this, ComboTrackers);
        if (SetModeTitle() && SetLifeYearVisible() && SetRcvMarkVisible() && InitComboBoxes() && InitEstimate() &&
            SetControlsByMode()) {
            m_itemFolders = ItemInfoFolders::Read();
            idtBirth_LostFocus();
            m_updated = false;
            m_loaded = true;
        }
    } catch (...) {
        ShowError();
    }
    InProcess = false;
    SetWaitCursor(false);
    return m_loaded;
}

bool frmCsEstimate::SetModeTitle()
{
    if (m_editMode < 0 || m_editMode > 2)
        return true;
    SetModeCaption(this, QStringLiteral("顧客見積作成"), m_editMode, lblModeTitle);
    return true;
}

bool frmCsEstimate::SetLifeYearVisible()
{
    try {
        const bool shown = SystemSetting(38) != 2;
        for (QWidget *w :
             std::initializer_list<QWidget *>{lblLifeYear, numLifeYear, lblLifeYearUnit, lblLifeEnd, idtLifeEnd})
            w->setVisible(shown);
        fraPrint->setVisible(true);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

bool frmCsEstimate::SetRcvMarkVisible()
{
    try {
        if (SystemSetting(27) == 2)
            fraRcvMark->setVisible(false);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

bool frmCsEstimate::InitComboBoxes()
{
    try {
        // Typed text is limited in bytes as counted in Shift JIS.
        const std::pair<QComboBox *, int> limits[] = {{cboPref, 8},      {cboCity, 12},     {cboDoctor, 15},
                                                      {cboProducer, 25}, {cboDiscount1, 3}, {cboDiscount2, 3},
                                                      {cboDiscount3, 3}, {cboTax, 4},       {cboCharge1, 25}};
        for (const auto &[combo, bytes] : limits)
            SetComboMaxBytes(combo, bytes);
        SetCboProducer(cboCharge1, QStringLiteral("[有効Flg] = 0"));
        SetCboAsst(cboSex, false, false, kSexGroup);
        SetCboAsst(cboFamilyType, false, false, kFamilyGroup);
        SetCboProducer(cboProducer, QStringLiteral("[有効Flg] = 0"));
        SetCboAsst(cboLR, false, false, kSideGroup);
        SetupItemGridLists();
        ShadeMakeElmtGrid();
        ShadeCmpltElmtGrid();
        SetCboList(cboDiscount1, QStringLiteral("100,95,70"));
        SetCboList(cboDiscount2, QStringLiteral("100,95,70"));
        SetCboList(cboDiscount3, QStringLiteral("100"));
        SetCboTax(cboTax);
        SetupPrintGrid();
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

bool frmCsEstimate::InitEstimate()
{
    try {
        SetCboPref(cboPref, false, false);
        SetCboCity(cboCity, false, false, QString());
        SetCboDoctor(cboDoctor, QStringLiteral("[有効Flg] = 0"));
        for (QComboBox *c : {cboSex, cboFamilyType, cboLR})
            SetCboAsstData(c, QString());
        optIns[0]->setChecked(true);
        optRcvMark[0]->setChecked(true);
        ClearControls(this);
        for (FlexGrid *g : {flxIns, flxItem, flxPrint})
            g->ClearData();
        // No item on view; the item switches keep their lists until a line tab is entered.
        EmptyLinePage(LineTab(TabMkElm));
        EmptyLinePage(LineTab(TabCpElm));
        CsMkElms.clear();
        CsCpElms.clear();
        for (QComboBox *c : {cboDiscount1, cboDiscount2, cboDiscount3})
            SetComboText(c, QStringLiteral("100"));
        SelectDefaultTax();
        SetTotalLabels(0, 0, 0, 0);
        for (QLabel *l :
             {lblSumPrice[TabMkElm], lblSumPrice[TabCpElm], lblAskPrice, lblAskDiff, lblPayPrice, lblPayDiff})
            l->setText(QStringLiteral("0"));
        lblPriceBase->clear();
        lblAge->clear();
        lblPartialPayment->setVisible(true);
        numPartialPayment->setVisible(true);
        numPartialPayment->setEnabled(true);
        if (!RTrim(m_estId).isEmpty()) {
            if (!LoadEstimate())
                return false;
        } else {
            lblCsNo->setText(AutoNumber);
            lblEstNo->setText(AutoNumber);
            SetStageNo(QStringLiteral("9"));
            for (ImDate *d : {idtEstPrtDate, idtItmPrtDate, idtDtlPrtDate})
                d->SetValue(WorkDateText());
            lblPriceBase->setText(gPriceYear);
        }
        // The era box holds no data: it shows its hint again.
        txtEra->SetText(EraExample);
        SetEdited(false);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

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

void frmCsEstimate::ClearEstimatePart(int ClearKind)
{
    SetStageNo(QStringLiteral("9"));
    if (ClearKind == 0) {
        SetComboText(cboProducer, QString());
        numLifeYear->SetValue(0.0);
        idtLifeEnd->SetValue(QString());
        for (QComboBox *c : {cboDiscount1, cboDiscount2, cboDiscount3})
            SetComboText(c, QStringLiteral("100"));
        lblCategory->clear();
        lblFrame->clear();
        txtEstMemo->SetText(QString());
        SetComboText(cboCharge1, QString());
    }
    if (ClearKind == 0 || ClearKind == 1) {
        txtEstName->SetText(QString());
        txtProductCd->SetText(QString());
        lblProductNm->clear();
        numPartialPayment->SetValue(0.0);
        flxItem->ClearData();
        EmptyLineTab(TabMkElm);
        EmptyLineTab(TabCpElm);
        CsMkElms.clear();
        CsCpElms.clear();
    }
    for (ImDate *d : {idtRecvDate, idtEstDate, idtTickRsvDate, idtPickPtnDate, idtTmpSetPlnDate, idtTmpSetFinDate,
                      idtCmpltPlnDate, idtCmpltFinDate, idtDelvPlnDate, idtDelvFinDate, idtAskPlnDate, idtAskFinDate,
                      idtPayInPlnDate, idtPayInFinDate})
        d->SetValue(QString());
    flxPrint->ClearData();
    for (ImDate *d : {idtEstPrtDate, idtItmPrtDate, idtDtlPrtDate})
        d->SetValue(WorkDateText());
    for (int i = 0; i < 4; ++i) {
        numAskPrice[i]->SetValue(0.0);
        numPayPrice[i]->SetValue(0.0);
        idtAskPrtDate[i]->SetValue(QString());
        idtPayPrtDate[i]->SetValue(QString());
        idtPayDate[i]->SetValue(QString());
    }
    lblAskPrice->setText(QStringLiteral("0"));
    lblPayPrice->setText(QStringLiteral("0"));
    // The print lines again from the billing rows (the sums and their differences with them).
    RefreshPrintTab();
}

void frmCsEstimate::SelectDefaultTax() { SetCboItemData(cboTax, 2); }

double frmCsEstimate::SystemSetting(int32_t No)
{
    clsSysSetting s;
    Shared<clsSysSettingManager>().GetData(No, s);
    return Val(s.SetValue);
}

void frmCsEstimate::ShowUnnumberedEstimate()
{
    lblEstId->clear();
    lblEstNo->setText(AutoNumber);
    lblPriceBase->setText(gPriceYear);
}

// ---------------------------------------------------------------------------------------
// Edited state
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::IsEdited() const
{
    return ScreenEdited || AnyEdited(TextTrackers) || AnyEdited(DateTrackers) || AnyEdited(NumberTrackers) ||
           AnyEdited(ComboTrackers);
}

void frmCsEstimate::SetEdited(bool Flag)
{
    ScreenEdited = Flag;
    for (const QList<clsCtlTracker *> *list : {&TextTrackers, &DateTrackers, &NumberTrackers, &ComboTrackers})
        SetEditedAll(*list, Flag);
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
        for (int i = 0; i < TabCount; ++i)
            fraData[i]->setEnabled(i == now && m_editMode != 2);
        cboSelectItem[TabMkElm]->setEnabled(now == TabMkElm);
        cboSelectItem[TabCpElm]->setEnabled(now == TabCpElm);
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
        m_estId.clear();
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
    SetWaitCursor(true);
    try {
        chosen = open(this);
    } catch (...) {
        SetWaitCursor(false);
        ShowError();
        return;
    }
    SetWaitCursor(false);
    if (!chosen.isEmpty())
        OpenChosenEstimate(chosen);
}

bool frmCsEstimate::OpenChosenEstimate(const QString &estId)
{
    // The estimate on the screen is not replaced unseen: changes the user made are kept or
    // dropped by the user's answer first.
    if (m_editMode != 2 && IsEdited()) {
        switch (ShowMsg(201, kSubject)) {
        case vbYes: {
            QString estNo;
            try {
                if (!SaveEstimate(estNo))
                    return false;
            } catch (...) {
                ShowError();
                return false;
            }
            m_updated = true;
            break;
        }
        case vbNo: break;
        default: return false;
        }
    }
    BusyScope busy(this);
    try {
        m_estId = estId;
        m_editMode = 1;
        if (SetModeTitle() && InitEstimate())
            SetControlsByMode();
        SetEdited(false);
    } catch (...) {
        ShowError();
    }
    return true;
}

void frmCsEstimate::cmdClear_Click()
{
    if (ShowMsg(204, kSubject) != vbYes)
        return;
    BusyScope busy(this);
    try {
        SelectDefaultTax();
        ClearEstimatePart(0);
        SetTotalLabels(0, 0, 0, 0);
        lblSumPrice[TabMkElm]->setText(QStringLiteral("0"));
        lblSumPrice[TabCpElm]->setText(QStringLiteral("0"));
        ShowUnnumberedEstimate();
        if (SetControlsByMode())
            ShowItemImage(false);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdPayNo_Click()
{
    try {
        if (lblStatus->text() == kUncollected) {
            ShowMsg(902, QStringLiteral("作業状況が未回収となっているため変更できません。"));
            return;
        }
        if (ShowMsg(904, QStringLiteral("作業状況を未回収に変更してよろしいでしょうか。")) != vbYes)
            return;
        lblStatus->setText(kUncollected);
        ScreenEdited = true;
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
        m_editMode = RTrim(m_estId).isEmpty() ? 0 : 1;
        if (SetModeTitle() && InitEstimate() && SetControlsByMode())
            ShowItemImage(false);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cboLR_LostFocus()
{
    try {
        txtDiseaseNm->SetText(ReplaceLR(txtDiseaseNm->Text(), cboLR->currentText()));
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cboProducer_LostFocus()
{
    try {
        SetComboText(cboCharge1, cboProducer->currentText());
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::QueryUnload()
{
    if (!m_loaded || m_editMode == 2 || !IsEdited())
        return true;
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
        for (QList<clsCtlTracker *> *list : {&TextTrackers, &DateTrackers, &NumberTrackers, &ComboTrackers})
            list->clear();
        if (m_loaded)
            SaveFormPos(this);
    } catch (...) {
        // Closing goes on.
    }
}
