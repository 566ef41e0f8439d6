/*
 * Shows one chart in boxes for entry and writes the accepted values back to the chart, order and
 * doctor objects it holds by pointer; it stores nothing in the database. Construction only builds
 * and wires the controls, and Loaded() must then succeed before the lists, the chart and the edit
 * state are in place. Both the update button and the question on closing go through AcceptChart(),
 * so the same checks guard either way out. m_updated tells whether the chart was accepted or its
 * deletion confirmed, and m_prevOrderCd is shared by the focus handlers and the picker to tell a
 * new ordering code from an old one.
 */
#include "customers/frmCustomerChart.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "customers/clsChart.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "masters/clsOrderManager.h"
#include "pickers/CodePickerSources.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"
#include "ui/clsCodePicker.h"
#include "ui/clsCtlTracker.h"
#include "ui/basEntryRefusal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSubject = QStringLiteral("顧客カルテ");
const QString kCaption = QStringLiteral("顧客情報（カルテ）");
// A chart carrying this text as its code is shown with an empty code box, so that AcceptChart()
// does not store the marker as a real code.
const QString kAddRowCd = QStringLiteral("(追加)");
constexpr int kLRGroup = 3; // 補助設定 分類 3: 左右区分
constexpr int kDoctorBytes = 15;

} // namespace

// Mode and chart are not read here but in Loaded(), which leaves room to set them after
// construction. BuildControls() has to come before the entry caption, since it creates
// idtHospDate.
frmCustomerChart::frmCustomerChart(QWidget *parent) : QueryUnloadDialog(parent)
{
    InitScreen(this, QStringLiteral("frmCustomerChart"), kCaption);
    BuildControls();
    // A date the box refuses is named in its message.
    SetEntryCaption(idtHospDate, QStringLiteral("入通院開始日"));
}

frmCustomerChart::~frmCustomerChart() = default;

void frmCustomerChart::BuildControls()
{
    QHBoxLayout *titleRow = MakeTitleRow(this, QStringLiteral("カ　ル　テ　情　報"), lblTitle, lblModeTitle);

    fraData = new QGroupBox(QStringLiteral("カルテ情報"), this);
    fraData->setObjectName(QStringLiteral("fraData"));
    fraData->setProperty("Index", 0);

    txtChartNo = MakeImText(fraData, QStringLiteral("txtChartNo"), 5, ImeMode::Off, 800);
    // The number is display only: it cannot be typed or focused, and AcceptChart() does not write
    // it back, so the chart keeps the number it came with.
    txtChartNo->setReadOnly(true);
    txtChartNo->setFocusPolicy(Qt::NoFocus);
    txtChartNo->setAlignment(Qt::AlignRight);
    txtChartNo->setStyleSheet(QStringLiteral("background: #ececec;"));
    txtChartCd = MakeImText(fraData, QStringLiteral("txtChartCd"), 30, ImeMode::Off, 2400);
    txtDiseaseNm = MakeImText(fraData, QStringLiteral("txtDiseaseNm"), 60, ImeMode::Hiragana, 0);
    cboLR = new QComboBox(fraData);
    cboLR->setObjectName(QStringLiteral("cboLR"));
    cboLR->setFixedWidth(WidgetKit::TwipsToPx(1000));
    idtHospDate = new ImDate(fraData);
    idtHospDate->setObjectName(QStringLiteral("idtHospDate"));
    idtHospDate->setFixedWidth(WidgetKit::TwipsToPx(1500));
    txtOrderCd = MakeImText(fraData, QStringLiteral("txtOrderCd"), 20, ImeMode::Off, 1500);
    txtOrderNm = MakeImText(fraData, QStringLiteral("txtOrderNm"), 80, ImeMode::Hiragana, 0);
    cmdOrderSelect = new QPushButton(QStringLiteral("▼"), fraData);
    cmdOrderSelect->setObjectName(QStringLiteral("cmdOrderSelect"));
    cmdOrderSelect->setAutoDefault(false);
    cmdOrderSelect->setFixedWidth(WidgetKit::TwipsToPx(420));
    cboDoctor = MakeTextCombo(fraData, QStringLiteral("cboDoctor"), kDoctorBytes);
    cboDoctor->setFixedWidth(WidgetKit::TwipsToPx(2600));
    txtMemo = MakeImText(fraData, QStringLiteral("txtMemo"), 255, ImeMode::Hiragana, 0);

    auto *g = new QGridLayout(fraData);
    g->setHorizontalSpacing(WidgetKit::TwipsToPx(90));
    g->setVerticalSpacing(WidgetKit::TwipsToPx(120));
    g->setContentsMargins(WidgetKit::TwipsToPx(240), WidgetKit::TwipsToPx(240), WidgetKit::TwipsToPx(240),
                          WidgetKit::TwipsToPx(240));
    int row = 0;
    // row is captured by reference and advances with each call, so the order of the calls below is
    // the order of the lines on screen.
    auto line = [&](const QString &caption, QLayout *fields) {
        g->addWidget(MakeCaption(fraData, caption), row, 0);
        g->addLayout(fields, row, 1);
        ++row;
    };
    // The trailing stretch keeps fixed-width boxes at the left. Passing false leaves it out so
    // that a single wide box can fill the column, as for the disease name and the memo.
    auto hbox = [](std::initializer_list<QWidget *> widgets, bool stretch = true) {
        auto *h = new QHBoxLayout;
        for (QWidget *w : widgets)
            h->addWidget(w);
        if (stretch)
            h->addStretch();
        return h;
    };
    line(QStringLiteral("カルテNo："), hbox({txtChartNo}));
    line(QStringLiteral("カルテ番号："), hbox({txtChartCd}));
    line(QStringLiteral("病名原因："), hbox({txtDiseaseNm}, false));
    line(QStringLiteral("患部区分(左/右)："), hbox({cboLR}));
    line(QStringLiteral("入通院開始日："), hbox({idtHospDate}));
    auto *order = new QHBoxLayout;
    order->addWidget(txtOrderCd);
    order->addWidget(cmdOrderSelect);
    order->addWidget(txtOrderNm, 1);
    line(QStringLiteral("受注先："), order);
    line(QStringLiteral("主治医："), hbox({cboDoctor}));
    line(QStringLiteral("備考："), hbox({txtMemo}, false));
    g->setColumnStretch(1, 1);

    cmdExec = MakeButton(this, QStringLiteral("cmdExec"), WidgetKit::CaptionUpdate);
    cmdCancel = MakeButton(this, QStringLiteral("cmdCancel"), WidgetKit::CaptionCancel);
    cmdDel = MakeButton(this, QStringLiteral("cmdDel"), WidgetKit::CaptionDelete);
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    QHBoxLayout *buttons = MakeButtonRow({cmdExec, cmdCancel, cmdDel, cmdClose});

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180), WidgetKit::TwipsToPx(180),
                             WidgetKit::TwipsToPx(180));
    root->setSpacing(WidgetKit::TwipsToPx(150));
    root->addLayout(titleRow);
    root->addWidget(fraData);
    root->addLayout(buttons);
    resize(WidgetKit::TwipsToPx(9000), sizeHint().height());

    OnLostFocus(cboLR, [this] { cboLR_LostFocus(); });
    // Remembers the code as the box is entered, so that leaving it can tell a changed code from a
    // mere pass through the box.
    OnGotFocus(txtOrderCd, [this] { m_prevOrderCd = RTrim(txtOrderCd->Text()); });
    OnLostFocus(txtOrderCd, [this] { txtOrderCd_LostFocus(); });
    connect(cmdOrderSelect, &QPushButton::clicked, this, [this] { cmdOrderSelect_Click(); });
    connect(cmdExec, &QPushButton::clicked, this, [this] { cmdExec_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

// ---------------------------------------------------------------------------------------
// Loading and state
// ---------------------------------------------------------------------------------------

bool frmCustomerChart::Loaded()
{
    // A repeated call returns at once and so keeps what has been typed since the first load.
    if (m_loaded)
        return true;
    RunWithWaitCursor([this] {
        LoadFormPos(this);
        SetModeCaption(this, kCaption, m_editMode, lblModeTitle);
        AttachEditTrackers(this, m_trackers);
        // The side list is filled before ShowChart(), which selects the chart's side in it.
        SetCboAsst(cboLR, false, false, kLRGroup);
        SetCboAsstData(cboLR, QString());
        SetComboMaxBytes(cboDoctor, kDoctorBytes);
        ClearControls(this);
        ShowChart();
        SetModeControls(m_editMode, {fraData}, {cmdExec, cmdCancel}, cmdDel, cmdClose);
        // Comes after the boxes are filled, so that showing the stored values does not count as an
        // edit. m_loaded is set last: if a step above throws, it stays false, and closing neither
        // asks to save nor stores the window position.
        SetEdited(false);
        m_updated = false;
        m_loaded = true;
    });
    return m_loaded;
}

void frmCustomerChart::ShowChart()
{
    // Without a chart object a default one is shown. The screen works on a copy, so the caller's
    // chart changes only in AcceptChart().
    const clsChart chart = m_chart ? *m_chart : clsChart();
    txtChartNo->SetText(chart.ChartNo);
    txtChartCd->SetText(chart.ChartCd == kAddRowCd ? QString() : chart.ChartCd);
    txtDiseaseNm->SetText(chart.DiseaseNm);
    idtHospDate->SetValue(chart.HospDate);
    txtMemo->SetText(chart.Memo);
    SetCboAsstData(cboLR, chart.LR);
    // The code comes from the order object, while the name beside it comes from the chart.
    txtOrderCd->SetText(m_order ? m_order->OrderCd : QString());
    txtOrderNm->SetText(chart.OrderNm);
    // Deselecting can clear the edit text, so the name is set afterwards. Setting it as text also
    // shows a doctor who is not in the list.
    cboDoctor->setCurrentIndex(-1);
    cboDoctor->setEditText(chart.DoctorNm);
}

bool frmCustomerChart::IsEdited() const { return AnyEdited(m_trackers); }

void frmCustomerChart::SetEdited(bool value) { SetEditedAll(m_trackers, value); }

// ---------------------------------------------------------------------------------------
// Side and ordering institution
// ---------------------------------------------------------------------------------------

// Leaving the side box puts the chosen side into the disease name ("なし" and no choice
// remove the side word).
void frmCustomerChart::cboLR_LostFocus()
{
    txtDiseaseNm->SetComposedText(ReplaceLR(txtDiseaseNm->Text(), cboLR->currentText()));
}

// Acts only when the code, without trailing spaces, differs from the remembered one: "12" left as
// "12 " does nothing. A new code refills the doctor list and opens the picker; an emptied one only
// refills the list.
void frmCustomerChart::txtOrderCd_LostFocus()
{
    const QString code = RTrim(txtOrderCd->Text());
    if (code == m_prevOrderCd)
        return;
    // Stored before the list is filled and the picker opens, so that losing the focus again with
    // the same code does not repeat the work, even after an error.
    m_prevOrderCd = code;
    try {
        SetCboDoctorOfOrder(cboDoctor, code);
    } catch (...) {
        ShowError();
        return;
    }
    if (!code.isEmpty())
        cmdOrderSelect_Click();
}

void frmCustomerChart::cmdOrderSelect_Click()
{
    RunWithWaitCursor([this] {
        // When nothing is picked, the remembered code and the doctor list stay as they were.
        if (!clsCodePicker::Pick(OrderSource(), txtOrderCd, txtOrderNm))
            return;
        // The picked code becomes the remembered one, otherwise leaving the box could take it for
        // a typed change and open the picker again.
        m_prevOrderCd = RTrim(txtOrderCd->Text());
        SetCboDoctorOfOrder(cboDoctor, m_prevOrderCd);
    });
}

// ---------------------------------------------------------------------------------------
// Accepting, deleting, closing
// ---------------------------------------------------------------------------------------

bool frmCustomerChart::AcceptChart()
{
    // The entry being typed is taken in, and every box read whole as the customer will store it.
    if (!TakeEntriesForSave(this))
        return false;
    const QString code = RTrim(txtOrderCd->Text());
    const QString orderNm = RTrim(txtOrderNm->Text());
    if (!code.isEmpty()) {
        clsOrder stored;
        // A code already registered must keep its registered name. If code 100 is stored as "A"
        // and the box says "B", message 902 appears, the focus returns to the code and nothing is
        // accepted. An empty code, or one for which GetDataCd() returns false, passes with any
        // name.
        if (Shared<clsOrderManager>().GetDataCd(code, stored) && stored.OrderNm != orderNm) {
            ShowMsg(902, QStringLiteral("受注先コードは　") + stored.OrderNm + QStringLiteral("　で登録済みです。") +
                             QStringLiteral("\r\n") + QStringLiteral("受注先コードを変更してください。"));
            txtOrderCd->setFocus();
            return false;
        }
    }
    // Writing starts only after every check has passed, so a refusal leaves all three objects
    // untouched. Each of them may be null and is then skipped.
    if (m_chart) {
        m_chart->ChartCd = RTrim(txtChartCd->Text());
        m_chart->DiseaseNm = RTrim(txtDiseaseNm->Text());
        m_chart->OrderNm = orderNm;
        m_chart->Memo = RTrim(txtMemo->Text());
        m_chart->HospDate = idtHospDate->Value();
        m_chart->LR = GetCboAsstShown(cboLR);
        m_chart->DoctorNm = RTrim(cboDoctor->currentText());
    }
    if (m_order) {
        // The ordering name goes to both the chart and the order object, and the doctor's name
        // likewise to chart and doctor; change such a pair together.
        m_order->OrderCd = code;
        m_order->OrderNm = orderNm;
    }
    if (m_doctor)
        m_doctor->DoctorNm = RTrim(cboDoctor->currentText());
    return true;
}

void frmCustomerChart::cmdExec_Click()
{
    try {
        // On a refusal the screen stays open with the entries as typed.
        if (!AcceptChart())
            return;
        m_updated = true;
        // With the edits marked as taken over, QueryUnload() finds nothing left to ask about.
        SetEdited(false);
        CloseScreen(QDialog::Accepted);
    } catch (...) {
        ShowError();
    }
}

void frmCustomerChart::cmdCancel_Click()
{
    if (ShowMsg(302, kSubject) != vbYes)
        return;
    try {
        // The objects still hold the values from before the edits, because only AcceptChart()
        // writes to them, so showing them again undoes the typing.
        ShowChart();
        SetEdited(false);
    } catch (...) {
        ShowError();
    }
}

void frmCustomerChart::cmdDel_Click()
{
    if (ShowMsg(202, kSubject) != vbYes)
        return;
    // Nothing is removed here and the objects stay unchanged; the confirmed deletion is reported
    // through m_updated and the accepted result.
    m_updated = true;
    CloseScreen(QDialog::Accepted);
}

bool frmCustomerChart::QueryUnload()
{
    // Closes without a question when loading did not finish, in delete mode, or when no box was
    // edited.
    if (!m_loaded || m_editMode == 2 || !IsEdited())
        return true;
    // The result of AcceptChart() is both recorded and returned, so a refused save leaves
    // m_updated false.
    return AskToSave(kSubject, [this] { return m_updated = AcceptChart(); });
}

void frmCustomerChart::Form_Unload()
{
    if (m_loaded)
        SaveFormPos(this);
    m_trackers.clear();
}
