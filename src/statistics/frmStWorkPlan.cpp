/*
 * Collects the conditions of the work plan and prints it in one of four layouts. BuildControls
 * makes the screen once and Load brings it to its starting state. cmdPrint_Click checks the
 * entries, copies the conditions, has the builder read the rows, and picks the layout from the
 * chosen output form and the paper setting. The positions of the option buttons serve directly as
 * values for the query and the layout choice, so their order must not change.
 */
#include "statistics/frmStWorkPlan.h"

#include "billing/basListSearch.h"
#include "billing/basSearchConditions.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsSysSettingManager.h"
#include "pickers/CodePickerSources.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repStWorkPlanTD2.h"
#include "reports/lists/repStWorkPlanTDB5.h"
#include "reports/lists/repStWorkPlanTO2.h"
#include "reports/lists/repStWorkPlanTOB5.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The number of the system setting that names the paper of the work plan, and its B5 value.
constexpr int32_t kPaperSettingNo = 40;
constexpr int32_t kPaperB5 = 2;

// A frame of two option buttons side by side, the first at index 0.
QGroupBox *MakeOptionFrame(QWidget *parent, const QString &frameName, const QString &caption, const QString &name,
                           const QString (&captions)[2], std::array<QRadioButton *, 2> &buttons)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(frameName);
    auto *row = new QHBoxLayout(frame);
    row->setSpacing(WidgetKit::TwipsToPx(240));
    for (int i = 0; i < 2; ++i) {
        // Qt makes radio buttons with the same parent exclude each other. Giving each pair its own
        // frame as parent lets the two groups be chosen independently.
        buttons[size_t(i)] = MakeIndexed(new QRadioButton(captions[i], frame), name, i);
        row->addWidget(buttons[size_t(i)]);
    }
    row->addStretch();
    return frame;
}

} // namespace

frmStWorkPlan::frmStWorkPlan(QWidget *parent) : EntryTakingDialog(parent)
{
    InitScreen(this, QStringLiteral("frmStWorkPlan"), QStringLiteral("予定表一覧"));
    BuildControls();
}

frmStWorkPlan::~frmStWorkPlan() = default;

void frmStWorkPlan::BuildControls()
{
    lblTitle = MakeTitleLabel(this, QStringLiteral("予定表一覧"));

    // 抽出条件: 受注先, 製作担当者, 日付範囲.
    QGridLayout *grid = nullptr;
    fraCondition = MakeConditionFrame(this, QStringLiteral("fraCondition"), QStringLiteral("抽出条件"), grid);
    grid->setVerticalSpacing(WidgetKit::TwipsToPx(90));
    QWidget *c = fraCondition;
    const CodeBoxes order = MakeCodeBoxes(c, QStringLiteral("txtOrderCd"), 20, QStringLiteral("txtOrderNm"), 80,
                                          QStringLiteral("cmdOrderSelect"));
    txtOrderCd = order.Code;
    txtOrderNm = order.Name;
    cmdOrderSelect = order.Button;
    txtOrderNm->setFixedWidth(WidgetKit::TwipsToPx(3400));
    cboProducer = MakeCharCombo(c, QStringLiteral("cboProducer"), 25, 2600);
    idtDateFrom = MakeDateBox(c, QStringLiteral("idtDateFrom"));
    idtDateTo = MakeDateBox(c, QStringLiteral("idtDateTo"));
    LinkDatePair(idtDateFrom, idtDateTo, QStringLiteral("日付範囲"));
    AddConditionRow(grid, QStringLiteral("受注先："), {txtOrderCd, txtOrderNm, cmdOrderSelect});
    AddConditionRow(grid, QStringLiteral("製作担当者："), {cboProducer});
    AddConditionRow(grid, QStringLiteral("日付範囲："), {idtDateFrom, MakeTilde(c), idtDateTo});
    new clsCodePicker(txtOrderCd, txtOrderNm, cmdOrderSelect, OrderSource()); // owned by the code box

    // 出力帳票 and 金額の印字 side by side.
    const QString prtTypes[2] = {QStringLiteral("受注先別"), QStringLiteral("日付別")};
    const QString pricePrts[2] = {QStringLiteral("する"), QStringLiteral("しない")};
    fraPrtType = MakeOptionFrame(this, QStringLiteral("fraPrtType"), QStringLiteral("出力帳票"),
                                 QStringLiteral("optPrtType"), prtTypes, optPrtType);
    fraPricePrt = MakeOptionFrame(this, QStringLiteral("fraPricePrt"), QStringLiteral("金額の印字"),
                                  QStringLiteral("optPricePrt"), pricePrts, optPricePrt);
    auto *options = new QHBoxLayout;
    options->setSpacing(WidgetKit::TwipsToPx(150));
    options->addWidget(fraPrtType, 1);
    options->addWidget(fraPricePrt, 1);

    cmdPrint[0] =
        MakeIndexed(MakeButton(this, QString(), QStringLiteral("プレビュー(&I)")), QStringLiteral("cmdPrint"), 0);
    cmdPrint[1] = MakeIndexed(MakeButton(this, QString(), QStringLiteral("印刷(&P)")), QStringLiteral("cmdPrint"), 1);
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150), WidgetKit::TwipsToPx(150),
                             WidgetKit::TwipsToPx(150));
    root->setSpacing(WidgetKit::TwipsToPx(120));
    root->addWidget(lblTitle);
    root->addWidget(fraCondition);
    root->addLayout(options);
    // Takes up the height left over within the fixed size, which keeps the buttons at the bottom
    // edge.
    root->addStretch();
    root->addLayout(MakeButtonRow({cmdPrint[0], cmdPrint[1], cmdClose}));
    setFixedSize(WidgetKit::TwipsToPx(7800), WidgetKit::TwipsToPx(4400));

    for (int i = 0; i < 2; ++i)
        connect(cmdPrint[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdPrint_Click(i); });
    // close() on the visible dialog passes through done(), so the position is stored as on other
    // ways out.
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

QList<QAbstractButton *> frmStWorkPlan::Group(const std::array<QRadioButton *, 2> &buttons)
{
    // Turns the array into the list type GetOptIndex takes, with each button at its own index,
    // because cmdPrint_Click uses that index as prtType and pricePrt.
    return {buttons[0], buttons[1]};
}

void frmStWorkPlan::Load()
{
    // Cleared first, so when a repeated Load fails the screen does not still count as loaded from
    // the time before.
    m_loaded = false;
    WaitCursorScope wait;
    try {
        LoadFormPos(this);
        ClearControls(this);
        SetCboProducer(cboProducer, QStringLiteral("[有効Flg] = 0"));
        // Qt can select the first item when an empty combo is filled, and that name would then
        // narrow the plan without the user choosing it. So this has to come after SetCboProducer;
        // ClearControls above runs too early to help.
        cboProducer->setCurrentIndex(-1);
        cboProducer->setEditText(QString());
        // Comes after ClearControls, so both groups end on index 0 whatever that call does to the
        // buttons.
        optPrtType[0]->setChecked(true);
        optPricePrt[0]->setChecked(true);
        m_loaded = true;
    } catch (...) {
        m_loaded = false;
        ShowError();
    }
}

void frmStWorkPlan::done(int result)
{
    // After a failed Load the present position may not be the stored one, so it is not written
    // back.
    if (m_loaded)
        SaveFormPos(this);
    QDialog::done(result);
}

int32_t frmStWorkPlan::WorkPlanPaper()
{
    clsSysSetting setting;
    // A missing row answers 0, which is not kPaperB5, so NewLayout falls back to its other paper.
    if (!Shared<clsSysSettingManager>().GetData(kPaperSettingNo, setting))
        return 0;
    double value = 0;
    // A number beyond the whole numbers is no paper size either.
    if (!TryParseNumber(setting.SetValue, &value) || !(std::fabs(value) < 2147483647.5))
        return 0;
    // The limit tested above keeps the rounded value within int32_t: 2147483647.4 passes and
    // becomes 2147483647, while 2147483647.5 is refused because it could round up past the
    // maximum. The test is written as a negated "less than" so that NaN, for which the comparison
    // is false, is refused too.
    return CLng(value);
}

std::unique_ptr<WorkPlanLayout> frmStWorkPlan::NewLayout(int32_t prtType, int32_t paper)
{
    // Both branches name the base pointer type because ?: needs one common type, and unique_ptrs
    // to two different layouts don't convert to each other. For example, prtType 0 with paper 2
    // gives repStWorkPlanTOB5, and with paper 0 or 1 repStWorkPlanTO2.
    if (prtType == 0)
        return paper == kPaperB5 ? std::unique_ptr<WorkPlanLayout>(new repStWorkPlanTOB5)
                                 : std::unique_ptr<WorkPlanLayout>(new repStWorkPlanTO2);
    // Reached for any prtType other than 0, not just for 1.
    return paper == kPaperB5 ? std::unique_ptr<WorkPlanLayout>(new repStWorkPlanTDB5)
                             : std::unique_ptr<WorkPlanLayout>(new repStWorkPlanTD2);
}

void frmStWorkPlan::cmdPrint_Click(int index)
{
    // The dates are read whole first: one that does not read is refused naming its box.
    if (!TakeEntriesForSave(this))
        return;
    const bool atOnce = index == 1;
    // Thanks to the short circuit a preview asks nothing; an answer other than Yes stops the print
    // before the conditions are read.
    if (atOnce && ShowMsg(203) != vbYes)
        return;
    // Options and texts are copied here, so the query and the layout work from the same values
    // even if the controls change in between.
    const int32_t prtType = GetOptIndex(Group(optPrtType), 0);
    const int32_t pricePrt = GetOptIndex(Group(optPricePrt), 0);
    const QString orderCd = ConditionText(txtOrderCd->Text());
    const QString orderNm = ConditionText(txtOrderNm->Text());
    const QString producer = ConditionText(cboProducer->currentText());
    const QString dateFrom = idtDateFrom->Value();
    const QString dateTo = idtDateTo->Value();
    // The two callbacks share rs: the first fills it and returns the row count, the second hands
    // it to the layout. They hold the locals above by reference, so they must run within this
    // call.
    RunListSearch(
        [&](clsReportManager &builder, Recordset &rs) {
            int32_t count = 0;
            builder.GetStWorkPlanData(prtType, pricePrt, orderCd, orderNm, producer, dateFrom, dateTo, count, rs);
            return count;
        },
        [&](Recordset &rs) {
            // The paper setting is asked for on each run instead of being kept from Load, so the
            // screen need not be reopened for another value. The layout belongs to this callback
            // and is deleted at its end, after printing or showing.
            const std::unique_ptr<WorkPlanLayout> layout = NewLayout(prtType, WorkPlanPaper());
            layout->SetRecordset(rs);
            layout->SetOrder(orderNm);
            layout->SetProducer(producer);
            layout->SetDateFrom(dateFrom);
            layout->SetDateTo(dateTo);
            if (atOnce)
                layout->PrintReport(false);
            else
                layout->Show();
        });
    // Handles the window events still waiting once the layout is gone, before control returns to
    // the screen.
    QCoreApplication::processEvents();
}
