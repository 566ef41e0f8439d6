// The frame of the estimate editor: the header with the command buttons, the totals and the row
// buttons repeated on several tabs, the stage shown, and the busy state every tab shares.
#include "estimates/frmCsEstimateFrame.h"

#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "estimates/clsCsEstimateDraft.h"
#include "estimates/frmCsEstimateLayoutKit.h"
#include "masters/clsProcKbn.h"
#include "masters/clsProcKbnManager.h"
#include "platform/runtime/Runtime.h"
#include "core/basMessage.h"
#include "ui/basFormUtil.h"
#include "ui/clsCtlTracker.h"
#include "ui/clsIME.h"

namespace {

// SetTotalLabels writes every amount with this pattern, and ReadHeaderInto later reads those
// captions back, so the pattern also limits what gets stored: whole units, with grouping commas
// that DigitsOfCaption has to take out again.
const QString kAmount = QStringLiteral("#,##0");
// Exactly ten characters once filled in. StoredDateTime and StoredDate rely on that length to tell
// a plain date from one with a time. In a Qt date pattern the month is the capital MM.
const QString kDate = QStringLiteral("yyyy/MM/dd");

// An amount label's caption ("12,345") as digits ("12345").
QString DigitsOfCaption(const QLabel *label) { return Format(label->text(), QStringLiteral("0")); }

} // namespace

// Defined here and not in the header because the Ime member is a unique_ptr to clsIME, which the
// header only forward-declares; constructing and destroying it needs the complete type from
// clsIME.h.
frmCsEstimateFrame::frmCsEstimateFrame() = default;

// Has to stay in this file for the same reason: deleting what Ime holds needs the complete clsIME.
frmCsEstimateFrame::~frmCsEstimateFrame() = default;

// Keeps only a plain pointer, so the screen has to outlive the scope. Meant as a local variable of
// the handler that does the work.
frmCsEstimateFrame::BusyScope::BusyScope(frmCsEstimateFrame *screen) : m_screen(screen)
{
    SetWaitCursor(true);
    m_screen->InProcess = true;
}

// Also runs while an exception unwinds the handler. It sets both states to off and does not
// restore what was there before, so when one scope is opened inside another, the end of the inner
// one already ends the busy state of the outer one.
frmCsEstimateFrame::BusyScope::~BusyScope()
{
    m_screen->InProcess = false;
    SetWaitCursor(false);
}

// The two sources are joined by "or", so one raised tracker is enough to report a change even
// while ScreenEdited is false.
bool frmCsEstimateFrame::IsEdited() const
{
    return ScreenEdited || AnyEdited(TextTrackers) || AnyEdited(DateTrackers) || AnyEdited(NumberTrackers) ||
           AnyEdited(ComboTrackers);
}

// Lowering only one of the two sources would leave IsEdited true, which is why the flag and all
// four tracker lists are set together.
void frmCsEstimateFrame::SetEdited(bool Flag)
{
    ScreenEdited = Flag;
    for (const QList<clsCtlTracker *> *list : {&TextTrackers, &DateTrackers, &NumberTrackers, &ComboTrackers})
        SetEditedAll(*list, Flag);
}

// Window() is pure virtual in this class, so this cannot be called while the frame itself is being
// constructed; the derived window has to exist first.
void frmCsEstimateFrame::AttachTrackers()
{
    AttachCtlImText(Window(), TextTrackers);
    AttachCtlImDate(Window(), DateTrackers);
    AttachCtlImNumber(Window(), NumberTrackers);
    AttachCtlComboBox(Window(), ComboTrackers);
}

void frmCsEstimateFrame::DetachTrackers()
{
    // Clearing a list of raw pointers forgets the trackers but does not delete them. From here on
    // only ScreenEdited can carry a change made on the screen.
    for (QList<clsCtlTracker *> *list : {&TextTrackers, &DateTrackers, &NumberTrackers, &ComboTrackers})
        list->clear();
}

// Changes nothing but the caption of the stage. lblStNo keeps its number, and ReadHeaderInto later
// recognises the new stage by comparing that caption with StageUncollected, so both places have to
// use the same constant.
void frmCsEstimateFrame::cmdPayNo_Click()
{
    try {
        if (lblStatus->text() == StageUncollected) {
            ShowMsg(902, QStringLiteral("作業状況が未回収となっているため変更できません。"));
            return;
        }
        if (ShowMsg(904, QStringLiteral("作業状況を未回収に変更してよろしいでしょうか。")) != vbYes)
            return;
        lblStatus->setText(StageUncollected);
        // The stage is a label and not an input, so no change tracker notices the new text.
        // Without this flag IsEdited would miss the change.
        ScreenEdited = true;
    } catch (...) {
        // Exceptions must not travel from a click handler into the Qt event loop, so they end here
        // as a message.
        ShowError();
    }
}

// The stage name follows the stage number; a number without a 処理区分 row shows no name. A
// failed read leaves the name shown.
void frmCsEstimateFrame::SetStageNo(const QString &StageNo)
{
    // Written before the lookup, so the number is on the screen even when reading its name fails.
    lblStNo->setText(StageNo);
    // A number made only of blanks counts as no stage: the name is cleared and no lookup is made.
    const QString no = RTrim(StageNo);
    if (no.isEmpty()) {
        lblStatus->clear();
        return;
    }
    try {
        clsProcKbn stage;
        lblStatus->setText(Shared<clsProcKbnManager>().GetData(static_cast<int32_t>(Val(no)), stage) ? stage.ProcKbnNm1
                                                                                                     : QString());
    } catch (...) {
        // The name shown stays.
    }
}

// The header frame and, to its right, the six command buttons.
QWidget *frmCsEstimateFrame::BuildHeader()
{
    using namespace CsEstimateLayoutKit;
    auto *area = new QWidget(Window());
    fraHeader = MakeGroup(area, QStringLiteral("fraHeader"), QString());
    QGroupBox *h = fraHeader;
    lblEstNo = MakeDisplayLabel(h, QStringLiteral("lblEstNo"), 1300, Qt::AlignCenter);
    lblCsNo = MakeDisplayLabel(h, QStringLiteral("lblCsNo"), 1300, Qt::AlignCenter);
    lblName = MakeDisplayLabel(h, QStringLiteral("lblName"), 2800);
    lblStatus = MakeDisplayLabel(h, QStringLiteral("lblStatus"), 1000, Qt::AlignCenter);
    // Shown until SetStageNo or cmdPayNo_Click replaces it.
    lblStatus->setText(QStringLiteral("受付前"));
    cmdPayNo = SmallButton(h, QStringLiteral("cmdPayNo"), QStringLiteral("未払"), 700);
    lblPriceBase = MakeDisplayLabel(h, QStringLiteral("lblPriceBase"), 800, Qt::AlignCenter);
    txtEstName = MakeImText(h, QStringLiteral("txtEstName"), 255, ImeMode::Hiragana);
    cmdAutoName = SmallButton(h, QStringLiteral("cmdAutoName"), QStringLiteral("自動"), 700);
    // The four key labels are children of the header frame but are not added to the grid below, so
    // they take no space in it.
    lblCsId = KeyLabel(h, QStringLiteral("lblCsId"));
    lblCsSubId = KeyLabel(h, QStringLiteral("lblCsSubId"));
    lblEstId = KeyLabel(h, QStringLiteral("lblEstId"));
    lblStNo = KeyLabel(h, QStringLiteral("lblStNo"));

    auto *g = FormGrid();
    g->addWidget(Caption(h, QStringLiteral("見積番号：")), 0, 0);
    g->addLayout(Row({lblEstNo, Caption(h, QStringLiteral("作業状況：")), lblStatus, cmdPayNo,
                      Caption(h, QStringLiteral("価格設定年度：")), lblPriceBase}),
                 0, 1);
    g->addWidget(Caption(h, QStringLiteral("顧客番号：")), 1, 0);
    g->addLayout(Row({lblCsNo, Caption(h, QStringLiteral("氏名：")), lblName}), 1, 1);
    g->addWidget(Caption(h, QStringLiteral("見積名称：")), 2, 0);
    auto *name = new QHBoxLayout;
    name->setSpacing(WidgetKit::TwipsToPx(kGap));
    name->addWidget(txtEstName, 1);
    name->addWidget(cmdAutoName);
    g->addLayout(name, 2, 1);
    g->setColumnStretch(1, 1);
    Contain(h, g, 120, 90, 90);

    cmdPrivateClear = MakeButton(area, QStringLiteral("cmdPrivateClear"), QStringLiteral("個人クリア(&F)"));
    cmdNew = MakeButton(area, QStringLiteral("cmdNew"), QStringLiteral("全クリア(&Ｎ)"));
    cmdEstList = MakeButton(area, QStringLiteral("cmdEstList"), QStringLiteral("顧客見積検索(&S)"));
    cmdNewPrice = MakeButton(area, QStringLiteral("cmdNewPrice"), QStringLiteral("価格更新(&K)"));
    cmdClear = MakeButton(area, QStringLiteral("cmdClear"), QStringLiteral("見積クリア(&C)"));
    cmdReCome = MakeButton(area, QStringLiteral("cmdReCome"), QStringLiteral("再来受付(&R)"));
    auto *commands = new QGridLayout;
    commands->setSpacing(WidgetKit::TwipsToPx(60));
    QPushButton *const order[6] = {cmdPrivateClear, cmdNew, cmdEstList, cmdNewPrice, cmdClear, cmdReCome};
    for (int i = 0; i < 6; ++i) {
        order[i]->setMinimumWidth(WidgetKit::TwipsToPx(1700));
        KeepPlaceWhenHidden(order[i]);
        // Fills two rows of three in the order of the array: cmdClear has i = 4, which gives row 4
        // / 3 = 1 and column 4 % 3 = 1.
        commands->addWidget(order[i], i / 3, i % 3);
    }

    auto *al = new QHBoxLayout(area);
    al->setContentsMargins(0, 0, 0, 0);
    al->setSpacing(WidgetKit::TwipsToPx(120));
    // The stretch factor gives the spare width to the header frame; the command buttons do not get
    // a share of it.
    al->addWidget(fraHeader, 1);
    al->addLayout(commands);
    return area;
}

void frmCsEstimateFrame::BuildTabStrip()
{
    tabCsEst = new TabStrip(Window());
    tabCsEst->setObjectName(QStringLiteral("tabCsEst"));
    // The position of a caption is the tab's index, so this order has to match the Tab enum:
    // captions[3] belongs to TabCpElm, and fraData[3] is the frame on that page.
    const QString captions[TabCount] = {QStringLiteral(" 基 本 情 報 "),      QStringLiteral("  種　　目  "),
                                        QStringLiteral(" 基本・製作要素 "),   QStringLiteral(" 完 成 要 素 "),
                                        QStringLiteral("作業予定・金額計算"), QStringLiteral(" 帳 票 印 刷 ")};
    for (int i = 0; i < TabCount; ++i) {
        QWidget *page = tabCsEst->AddTab(captions[i]);
        fraData[i] = MakeIndexed(new QFrame(page), QStringLiteral("fraData"), i);
        auto *pl = new QVBoxLayout(page);
        pl->setContentsMargins(WidgetKit::TwipsToPx(90), WidgetKit::TwipsToPx(90), WidgetKit::TwipsToPx(90),
                               WidgetKit::TwipsToPx(90));
        pl->addWidget(fraData[i]);
    }
}

// The layout comes back without a parent, so the caller has to add it to the window's layout. The
// labels and buttons in it already belong to Window().
QLayout *frmCsEstimateFrame::BuildCommandRow()
{
    using namespace CsEstimateLayoutKit;
    QWidget *w = Window();
    lblTitle = MakeTitleLabel(w, QStringLiteral("顧　客　見　積　作　成"));
    lblModeTitle = MakeModeLabel(w);
    cmdExec = MakeButton(w, QStringLiteral("cmdExec"), WidgetKit::CaptionUpdate);
    cmdCancel = MakeButton(w, QStringLiteral("cmdCancel"), WidgetKit::CaptionCancel);
    cmdDel = MakeButton(w, QStringLiteral("cmdDel"), WidgetKit::CaptionDelete);
    cmdClose = MakeButton(w, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(WidgetKit::TwipsToPx(kGap));
    bottom->addWidget(lblTitle, 1);
    bottom->addWidget(lblModeTitle);
    bottom->addSpacing(WidgetKit::TwipsToPx(600));
    for (QPushButton *b : {cmdExec, cmdCancel, cmdDel, cmdClose}) {
        b->setMinimumWidth(WidgetKit::TwipsToPx(1400));
        bottom->addWidget(b);
    }
    return bottom;
}

// Needed for each index from 1 to 4 before the first SetTotalLabels, which writes to these labels
// without a null check. Index 4 is also the group ReadHeaderInto reads the amounts from.
QWidget *frmCsEstimateFrame::BuildTotals(QWidget *parent, int index)
{
    using namespace CsEstimateLayoutKit;
    auto *box = new QWidget(parent);
    lblSubtotal1[index] = MakeIndexed(Amount(box, QString()), QStringLiteral("lblSubtotal1"), index);
    lblSubtotal2[index] = MakeIndexed(Amount(box, QString()), QStringLiteral("lblSubtotal2"), index);
    lblTax[index] = MakeIndexed(Amount(box, QString()), QStringLiteral("lblTax"), index);
    lblEstTotal[index] = MakeIndexed(Amount(box, QString()), QStringLiteral("lblEstTotal"), index);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(WidgetKit::TwipsToPx(kGap));
    h->addStretch();
    // The pairs copy the label pointers, so the labels have to be created before this table is
    // built.
    const std::pair<const char16_t *, QLabel *> totals[] = {{u"基本製作要素小計：", lblSubtotal1[index]},
                                                            {u"完成要素小計：", lblSubtotal2[index]},
                                                            {u"消費税相当額：", lblTax[index]},
                                                            {u"総合計：", lblEstTotal[index]}};
    for (const auto &[caption, label] : totals) {
        h->addSpacing(WidgetKit::TwipsToPx(120));
        h->addWidget(Caption(box, QString::fromUtf16(caption)));
        h->addWidget(label);
    }
    return box;
}

// The button arrays have four places, so index may be at most 3.
QWidget *frmCsEstimateFrame::BuildRowButtons(QWidget *parent, int index)
{
    auto *box = new QWidget(parent);
    cmdUp[index] = MakeIndexed(new QPushButton(QStringLiteral("▲"), box), QStringLiteral("cmdUp"), index);
    cmdDown[index] = MakeIndexed(new QPushButton(QStringLiteral("▼"), box), QStringLiteral("cmdDown"), index);
    cmdAdd[index] = MakeIndexed(new QPushButton(QStringLiteral("行挿入"), box), QStringLiteral("cmdAdd"), index);
    cmdCopy[index] = MakeIndexed(new QPushButton(QStringLiteral("行複写"), box), QStringLiteral("cmdCopy"), index);
    cmdLineDel[index] =
        MakeIndexed(new QPushButton(QStringLiteral("行削除"), box), QStringLiteral("cmdLineDel"), index);
    cmdAllDel[index] =
        MakeIndexed(new QPushButton(QStringLiteral("全行削除"), box), QStringLiteral("cmdAllDel"), index);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(WidgetKit::TwipsToPx(60));
    for (QPushButton *b :
         {cmdUp[index], cmdDown[index], cmdAdd[index], cmdCopy[index], cmdLineDel[index], cmdAllDel[index]}) {
        // In a dialog an auto-default button can be pressed by the Enter key. Switched off, so
        // that Enter does not move, insert or delete a row by accident.
        b->setAutoDefault(false);
        // The width follows the caption's length: "▲" has one character and gets 600 twips, "行挿入"
        // has three and gets 1000.
        b->setFixedWidth(WidgetKit::TwipsToPx(b->text().size() > 1 ? 1000 : 600));
        h->addWidget(b);
    }
    return box;
}

// The answer of GetData is not looked at; s is new on each call, so a missing row cannot show the
// value of an earlier one. An exception from the read goes on to the caller.
double frmCsEstimateFrame::SystemSetting(int32_t No)
{
    clsSysSetting s;
    Shared<clsSysSettingManager>().GetData(No, s);
    return Val(s.SetValue);
}

void frmCsEstimateFrame::SetTotalLabels(double SubtotalAmt1, double SubtotalAmt2, double TaxAmt, double TotalAmt)
{
    // Index 0 has only the grand total, so it is set apart from the loop, which fills all four
    // labels of each group.
    lblEstTotal[0]->setText(Format(TotalAmt, kAmount));
    for (int k = 1; k <= 4; ++k) {
        lblSubtotal1[k]->setText(Format(SubtotalAmt1, kAmount));
        lblSubtotal2[k]->setText(Format(SubtotalAmt2, kAmount));
        lblTax[k]->setText(Format(TaxAmt, kAmount));
        lblEstTotal[k]->setText(Format(TotalAmt, kAmount));
    }
    // Comes last, so that whoever implements it finds the new amounts already in the labels.
    EstTotalChanged();
}

// Overwrites only the fields assigned here; everything else in the draft, such as the stage
// number, stays as the caller filled it. The amounts come from the captions, so SetTotalLabels has
// to have run for the current lines first.
void frmCsEstimateFrame::ReadHeaderInto(clsCsEstimateDraft &Draft) const
{
    clsCsEstimate &h = Draft.Header;
    const QString estNo = RTrim(lblEstNo->text());
    // The placeholder text must not be stored as a number, so it becomes an empty string.
    h.EstNo = estNo == AutoNumber ? QString() : estNo;
    h.EstNm = RTrim(txtEstName->Text());
    h.PriceSedYear = lblPriceBase->text();
    // The sum of both subtotals, without the tax: captions "12,345" and "1,000" become "12345" and
    // "1000" and give 13345. EstSum below takes the grand total as shown.
    h.Total = CStr(Val(DigitsOfCaption(lblSubtotal1[4])) + Val(DigitsOfCaption(lblSubtotal2[4])));
    h.EstSum = DigitsOfCaption(lblEstTotal[4]);
    h.UpdUserNo = QString::number(gEditorNo);
    Draft.Uncollected = lblStatus->text() == StageUncollected;
}

// Shows no amounts; those reach the screen through SetTotalLabels. The stage comes from ProcKbnNo,
// and the draft's Uncollected flag is not looked at.
void frmCsEstimateFrame::ShowHeader(const clsCsEstimateDraft &Draft)
{
    const clsCsEstimate &h = Draft.Header;
    lblEstNo->setText(h.EstNo);
    txtEstName->SetText(h.EstNm);
    lblPriceBase->setText(h.PriceSedYear);
    SetStageNo(h.ProcKbnNo);
}

// A date read with a time of day and not changed since is stored as read, time and all
// (ImDate::Value gives it back so).
QString frmCsEstimateFrame::StoredDateTime(const ImDate *Box)
{
    if (Box->IsNull())
        return QString();
    const QString read = Box->Value();
    // "2024/05/01" has ten characters, so it is written anew and becomes "2024/05/01 00:00:00";
    // "2024/05/01 13:45:00" has nineteen and goes back untouched.
    return read.size() > 10 ? read : Box->Date().toString(kDate) + QStringLiteral(" 00:00:00");
}

// Differs from StoredDateTime only in adding no midnight to a plain date. A value read with a time
// still keeps it here and is not cut to ten characters.
QString frmCsEstimateFrame::StoredDate(const ImDate *Box)
{
    if (Box->IsNull())
        return QString();
    const QString read = Box->Value();
    return read.size() > 10 ? read : Box->Date().toString(kDate);
}

QString frmCsEstimateFrame::StoredAmount(const ImNumber *Box)
{
    // The null test comes first, so Value() is asked only of a box that holds an amount.
    return Box->IsNull() ? QStringLiteral("0") : Box->Value();
}
