// The schedule and amounts tab of the estimate editor: its controls, the default tax rate and the
// planned dates that follow 採型日.
#include "estimates/frmCsEstimateScheduleTab.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "estimates/clsCsEstimateDraft.h"
#include "estimates/frmCsEstimateLayoutKit.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/TypedNumber.h"
#include "pickers/basTableFillers.h"
#include "prices/basTessavik.h"
#include "ui/basControlUtil.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFocusEvents.h"

namespace {

// A typed discount or rate as its box shows it (read whole by ComboTextInForce: "９５" is 95); the
// default only where the box shows nothing. A text that reads as no number is never stored as the
// default in its place: the save's reading of the boxes refuses it, naming the box, before
// anything is stored (and the store would refuse it as no number).
QString NumberTextOr(const QString &typed, const QString &fallback)
{
    // An empty box yields the fallback and a text such as "95 " yields "95"; only trailing blanks
    // are removed here, without checking that the rest is a number.
    return IsEmptyText(typed) ? fallback : RTrim(typed);
}

} // namespace

// Needs the boxes made by BuildScheduleTab: the control pointers are null until then, and the
// handlers are attached to the objects themselves.
void frmCsEstimateScheduleTab::ConnectScheduleHandlers()
{
    OnLostFocus(idtPickPtnDate, [this] { idtPickPtnDate_LostFocus(); });
    // A discount is a whole percentage from 0 to 100, the tax rate a percentage with up to two
    // decimals; a stored one outside that still shows as it is.
    // Named as the formula on the screen reads: "（基本価格＋製作要素）×□％×□％", "完成用部品×□％",
    // "消費税相当額□％".
    TakeNumbersOnly(cboDiscount1, kDiscount1Caption, 0, 100);
    TakeNumbersOnly(cboDiscount2, kDiscount2Caption, 0, 100);
    TakeNumbersOnly(cboDiscount3, kDiscount3Caption, 0, 100);
    TakeNumbersOnly(cboTax, kTaxCaption, 0, 100, 2);
    for (QComboBox *c : {cboDiscount1, cboDiscount2, cboDiscount3, cboTax}) {
        // InProcess is read when the signal arrives, not when it is connected, so boxes filled by
        // code while it is set do not start a calculation. Whoever fills them that way has to call
        // RecalcTotals afterwards.
        const auto recalc = [this] {
            if (!InProcess)
                RecalcTotals();
        };
        // editTextChanged reports typing as well as text set by code, while activated also reports
        // choosing the entry already shown. One choice can therefore raise both signals; the
        // second run does no harm because RecalcTotals starts from the boxes and line sums again.
        // Window() as the context ends the connections with the window.
        QObject::connect(c, &QComboBox::editTextChanged, Window(), recalc);
        QObject::connect(c, qOverload<int>(&QComboBox::activated), Window(), recalc);
    }
}

// Runs once per frame, before the other methods of the tab: they use the control pointers set
// here, and Qt refuses a second top-level layout on the same widget.
void frmCsEstimateScheduleTab::BuildScheduleTab(QFrame *frame)
{
    using namespace CsEstimateLayoutKit;
    auto *dates = MakeGroup(frame, QStringLiteral("fraSchedule"), QStringLiteral("作業予定"));
    idtRecvDate = MakeDate(dates, QStringLiteral("idtRecvDate"));
    idtEstDate = MakeDate(dates, QStringLiteral("idtEstDate"));
    idtTickRsvDate = MakeDate(dates, QStringLiteral("idtTickRsvDate"));
    idtPickPtnDate = MakeDate(dates, QStringLiteral("idtPickPtnDate"));
    idtTmpSetPlnDate = MakeDate(dates, QStringLiteral("idtTmpSetPlnDate"));
    idtTmpSetFinDate = MakeDate(dates, QStringLiteral("idtTmpSetFinDate"));
    idtCmpltPlnDate = MakeDate(dates, QStringLiteral("idtCmpltPlnDate"));
    idtCmpltFinDate = MakeDate(dates, QStringLiteral("idtCmpltFinDate"));
    idtDelvPlnDate = MakeDate(dates, QStringLiteral("idtDelvPlnDate"));
    idtDelvFinDate = MakeDate(dates, QStringLiteral("idtDelvFinDate"));
    idtAskPlnDate = MakeDate(dates, QStringLiteral("idtAskPlnDate"));
    idtAskFinDate = MakeDate(dates, QStringLiteral("idtAskFinDate"));
    idtPayInPlnDate = MakeDate(dates, QStringLiteral("idtPayInPlnDate"));
    idtPayInFinDate = MakeDate(dates, QStringLiteral("idtPayInFinDate"));
    auto *dg = FormGrid();
    dg->setHorizontalSpacing(TwipsToPx(150));
    const std::pair<const char16_t *, ImDate *> single[] = {{u"受付日：", idtRecvDate},
                                                            {u"見積日：", idtEstDate},
                                                            {u"券受日：", idtTickRsvDate},
                                                            {u"採型日：", idtPickPtnDate}};
    // The row counter runs on through both loops: the single dates take rows 0 to 3, the column
    // headings row 4 and the plan and actual pairs rows 5 to 9.
    int r = 0;
    for (const auto &[caption, date] : single) {
        QLabel *label = Caption(dates, QString::fromUtf16(caption));
        label->setBuddy(date); // names the box in its messages
        dg->addWidget(label, r, 0);
        dg->addWidget(date, r, 1);
        ++r;
    }
    auto *head = new QLabel(QStringLiteral("予定"), dates);
    head->setAlignment(Qt::AlignCenter);
    dg->addWidget(head, r, 1);
    // The pointer is reused for the second heading; the first label stays alive because dates is
    // its parent.
    head = new QLabel(QStringLiteral("実績"), dates);
    head->setAlignment(Qt::AlignCenter);
    dg->addWidget(head, r, 2);
    ++r;
    const std::tuple<const char16_t *, ImDate *, ImDate *> pairs[] = {{u"仮合：", idtTmpSetPlnDate, idtTmpSetFinDate},
                                                                      {u"完成：", idtCmpltPlnDate, idtCmpltFinDate},
                                                                      {u"納品：", idtDelvPlnDate, idtDelvFinDate},
                                                                      {u"請求：", idtAskPlnDate, idtAskFinDate},
                                                                      {u"入金：", idtPayInPlnDate, idtPayInFinDate}};
    for (const auto &[caption, plan, done] : pairs) {
        // Named in their messages as the row and the column read together: "仮合予定日", "仮合実績日".
        const QString row = CaptionName(QString::fromUtf16(caption));
        // One caption stands for two boxes here and a QLabel can have only one buddy, so both
        // boxes are given their names directly instead of through the label.
        SetEntryCaption(plan, row + QStringLiteral("予定日"));
        SetEntryCaption(done, row + QStringLiteral("実績日"));
        dg->addWidget(Caption(dates, QString::fromUtf16(caption)), r, 0);
        dg->addWidget(plan, r, 1);
        dg->addWidget(done, r, 2);
        ++r;
    }
    Contain(dates, dg, 240, 120, 120);

    fraCalc = MakeGroup(frame, QStringLiteral("fraCalc"), QStringLiteral("見積金額計算式："));
    QGroupBox *k = fraCalc;
    cboDiscount1 = MakeTyped(k, QStringLiteral("cboDiscount1"), 800);
    cboDiscount2 = MakeTyped(k, QStringLiteral("cboDiscount2"), 800);
    cboDiscount3 = MakeTyped(k, QStringLiteral("cboDiscount3"), 800);
    cboTax = MakeTyped(k, QStringLiteral("cboTax"), 800);
    auto *kg = FormGrid();
    kg->setVerticalSpacing(TwipsToPx(150));
    kg->addLayout(Row({Text(k, QStringLiteral("（基本価格＋製作要素）×")), cboDiscount1, Text(k, QStringLiteral("％×")),
                       cboDiscount2, Text(k, QStringLiteral("％"))}),
                  0, 0);
    kg->addLayout(Row({Text(k, QStringLiteral("完成用部品×")), cboDiscount3, Text(k, QStringLiteral("％"))}), 1, 0);
    kg->addLayout(Row({Text(k, QStringLiteral("消費税相当額")), cboTax, Text(k, QStringLiteral("％"))}), 2, 0);
    Contain(k, kg, 240, 120, 120);

    txtEstMemo = MakeImText(frame, QStringLiteral("txtEstMemo"), 255, ImeMode::Hiragana);
    auto *memo = new QHBoxLayout;
    memo->setSpacing(TwipsToPx(kGap));
    memo->addWidget(Caption(frame, QStringLiteral("備考：")));
    memo->addWidget(txtEstMemo, 1);

    auto *upper = new QHBoxLayout;
    upper->setSpacing(TwipsToPx(240));
    // Aligned to the top, the two groups keep their own heights instead of the shorter one being
    // stretched to match the taller.
    upper->addWidget(dates, 0, Qt::AlignTop);
    upper->addWidget(fraCalc, 0, Qt::AlignTop);
    upper->addStretch();
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(120));
    v->addLayout(upper);
    v->addLayout(memo);
    // The stretch takes the spare height, which keeps the totals at the bottom edge of the tab.
    v->addStretch();
    v->addWidget(BuildTotals(frame, TabSchedule));
}

void frmCsEstimateScheduleTab::SelectDefaultTax() { SetCboItemData(cboTax, 2); }

// The three-byte limit on the discounts just holds "100", the largest one ConnectScheduleHandlers
// accepts.
void frmCsEstimateScheduleTab::SetupRateLists()
{
    // Typed text is limited in bytes as counted in Shift JIS.
    for (QComboBox *c : {cboDiscount1, cboDiscount2, cboDiscount3})
        SetComboMaxBytes(c, 3);
    SetComboMaxBytes(cboTax, 4);
    // The entries are suggestions, not the permitted set: the boxes can be typed in, so a discount
    // of 80 is accepted too.
    SetCboList(cboDiscount1, QStringLiteral("100,95,70"));
    SetCboList(cboDiscount2, QStringLiteral("100,95,70"));
    SetCboList(cboDiscount3, QStringLiteral("100"));
    SetCboTax(cboTax);
}

// Changing these texts raises the signals connected in ConnectScheduleHandlers, so the totals may
// be recalculated after each box unless InProcess is set.
void frmCsEstimateScheduleTab::ResetRates()
{
    for (QComboBox *c : {cboDiscount1, cboDiscount2, cboDiscount3})
        WidgetKit::SetComboText(c, QStringLiteral("100"));
    SelectDefaultTax();
}

// The empty planned dates from 採型日 and the day counts of settings 33 to 37; a planned date
// already set, or whose setting is missing or empty, stays as it is.
void frmCsEstimateScheduleTab::idtPickPtnDate_LostFocus()
{
    try {
        if (idtPickPtnDate->IsNull())
            return;
        const QDate picked = idtPickPtnDate->Date();
        // Every planned date is counted from 採型日 itself, not from the stage before it. With 7 in
        // setting 33 and 14 in setting 34, a 採型日 of 1 April gives 8 April for 仮合 and 15 April for
        // 完成.
        const std::pair<ImDate *, int32_t> planned[] = {{idtTmpSetPlnDate, 33},
                                                        {idtCmpltPlnDate, 34},
                                                        {idtDelvPlnDate, 35},
                                                        {idtAskPlnDate, 36},
                                                        {idtPayInPlnDate, 37}};
        for (const auto &[date, settingNo] : planned) {
            // Dates filled by an earlier run count as set too, so changing 採型日 later does not move
            // them; a planned date has to be emptied first to be worked out again.
            if (!date->IsNull())
                continue;
            // Declared inside the loop so that each setting starts empty and cannot take over the
            // day count of the one before.
            clsSysSetting setting;
            Shared<clsSysSettingManager>().GetData(settingNo, setting);
            // Only an empty text leaves the date unset. A stored "0" is a day count like another
            // and plans the stage for 採型日 itself.
            const QString days = RTrim(setting.SetValue);
            if (!days.isEmpty())
                date->SetDate(DateAdd(QStringLiteral("d"), Val(days), picked));
        }
    } catch (...) {
        // Planned dates filled before the failure stay in their boxes.
        ShowError();
    }
}

// Reading, showing and clearing all go through this one table, so a date added here is covered by
// the three of them. The array size must grow with it: too few entries would leave null pairs at
// the end, which those loops would then use.
std::array<std::pair<ImDate *, QString clsCsEstimate::*>, 14> frmCsEstimateScheduleTab::ScheduleDates() const
{
    return {{{idtRecvDate, &clsCsEstimate::RecvDate},
             {idtEstDate, &clsCsEstimate::EstDate},
             {idtTickRsvDate, &clsCsEstimate::TickRsvDate},
             {idtPickPtnDate, &clsCsEstimate::PickPtnDate},
             {idtTmpSetPlnDate, &clsCsEstimate::TmpSetPlnDate},
             {idtTmpSetFinDate, &clsCsEstimate::TmpSetFinDate},
             {idtCmpltPlnDate, &clsCsEstimate::CmpltPlnDate},
             {idtCmpltFinDate, &clsCsEstimate::CmpltFinDate},
             {idtDelvPlnDate, &clsCsEstimate::DelvPlnDate},
             {idtDelvFinDate, &clsCsEstimate::DelvFinDate},
             {idtAskPlnDate, &clsCsEstimate::AskPlnDate},
             {idtAskFinDate, &clsCsEstimate::AskFinDate},
             {idtPayInPlnDate, &clsCsEstimate::PayInPlnDate},
             {idtPayInFinDate, &clsCsEstimate::PayInFinDate}}};
}

void frmCsEstimateScheduleTab::ReadScheduleInto(clsCsEstimateDraft &Draft) const
{
    clsCsEstimate &h = Draft.Header;
    // The header field is reached through its member pointer, so the box for 受付日 writes
    // h.RecvDate, and so on down the table.
    for (const auto &[box, field] : ScheduleDates())
        h.*field = StoredDateTime(box);
    // An empty discount means the full price, 100 percent, and an empty tax rate means no tax.
    // RecalcTotals uses the same defaults, so for empty boxes the amounts shown agree with the
    // rates in the draft.
    h.Discount1 = NumberTextOr(ComboTextInForce(cboDiscount1), QStringLiteral("100"));
    h.Discount2 = NumberTextOr(ComboTextInForce(cboDiscount2), QStringLiteral("100"));
    h.Discount3 = NumberTextOr(ComboTextInForce(cboDiscount3), QStringLiteral("100"));
    h.Tax = NumberTextOr(ComboTextInForce(cboTax), QStringLiteral("0"));
    h.Memo = RTrim(txtEstMemo->Text());
}

// Counterpart of ReadScheduleInto, field for field. It does not calculate the totals itself;
// setting the rate texts does so through the connected handlers, and only while InProcess is not
// set.
void frmCsEstimateScheduleTab::ShowSchedulePart(const clsCsEstimateDraft &Draft)
{
    const clsCsEstimate &h = Draft.Header;
    ShowNumberAsRead(cboDiscount1, h.Discount1);
    ShowNumberAsRead(cboDiscount2, h.Discount2);
    ShowNumberAsRead(cboDiscount3, h.Discount3);
    ShowNumberAsRead(cboTax, h.Tax);
    for (const auto &[box, field] : ScheduleDates())
        box->SetValue(h.*field);
    txtEstMemo->SetText(h.Memo);
}

void frmCsEstimateScheduleTab::ClearSchedulePart(int ClearKind)
{
    if (ClearKind == 0) {
        // The tax box is handed its own current text, so its rate survives the clearing while the
        // discounts return to 100.
        for (QComboBox *c : {cboDiscount1, cboDiscount2, cboDiscount3, cboTax})
            ShowNumberAsRead(c, c == cboTax ? c->currentText() : QStringLiteral("100"));
        txtEstMemo->SetText(QString());
    }
    // Outside the condition: the dates are emptied for any ClearKind, while the rates and the
    // notes stay unless it is 0.
    for (const auto &[box, field] : ScheduleDates())
        box->SetValue(QString());
}

// The amounts are worked out in local variables and reach the labels only once the whole
// calculation has succeeded, so a failure half way shows no mixture of new and old amounts.
bool frmCsEstimateScheduleTab::RecalcTotals()
{
    try {
        // A discount that is none counts 100; a rate that is none counts 0. A discount or rate being
        // typed counts as what its box takes when left; a text that reads as no number (which no
        // save stores) counts as none.
        const auto number = [](const QComboBox *c) {
            // The text is used only when ReadTypedNumber succeeds; otherwise an empty string tells
            // the callers to take their own default.
            QString plain;
            return ReadTypedNumber(ComboTextInForce(c), plain) ? plain : QString();
        };
        // Discounts are calculated as whole numbers: "95" gives 95, and an empty or unreadable box
        // gives 100.
        const auto discount = [&number](const QComboBox *c) {
            const QString n = number(c);
            return n.isEmpty() ? int32_t(100) : int32_t(CInt(n));
        };
        const int32_t d1 = discount(cboDiscount1);
        const int32_t d2 = discount(cboDiscount2);
        const int32_t d3 = discount(cboDiscount3);
        const QString typedRate = number(cboTax);
        // The rate stays a text, unlike the discounts, so that decimals such as "7.5" reach
        // CalcEstimateTotal unrounded.
        const QString rate = typedRate.isEmpty() ? QStringLiteral("0") : typedRate;
        int32_t mkSum = 0, cpSum = 0;
        GetLineSums(mkSum, cpSum);
        int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
        // By the formula on the screen, lines of 10000 for 基本価格 and 製作要素 at 95 and 70 percent come
        // to 6650; the parts have their own single discount, d3.
        CalcEstimateTotal(mkSum, cpSum, d1, d2, d3, rate, sub1, sub2, tax, total);
        SetTotalLabels(sub1, sub2, tax, total);
        return true;
    } catch (const AppError &e) {
        // An overflow is told as a message naming the estimate amount; other application errors
        // keep their own report.
        if (e.Number() == ERR_OVERFLOW)
            ShowMsg(123, QStringLiteral("見積金額"));
        else
            ShowError(e);
    } catch (...) {
        ShowError();
    }
    // Both handlers end up here. Zeros replace the earlier amounts, which would otherwise stand
    // beside rates or lines they were not calculated from.
    SetTotalLabels(0, 0, 0, 0);
    return false;
}
