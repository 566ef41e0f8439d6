// The print tab of the estimate screen: the print selection, the claim amounts and dates with
// their sums, the partial-amount dialog, the simple print frame's dates, and the printing of the
// documents and the opinion through the print routines registered by layout name.
#include "estimates/frmCsEstimate.h"

#include "estimates/frmCsEstimateLayoutKit.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/basReportUtil.h"
#include "core/clsProfile.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/basCsPrintRoutines.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/frmCalcPrice.h"
#include "masters/clsClaim.h"
#include "masters/clsDoctor.h"
#include "masters/clsIns.h"
#include "masters/clsInsManager.h"
#include "masters/clsOrder.h"
#include "masters/clsProducer.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basFocusEvents.h"
#include "ui/basFormUtil.h"
#include "ui/clsIME.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace CsEstimateLayoutKit;

const QString kAmount = QStringLiteral("#,##0");
const QString kCrLf = QStringLiteral("\r\n");
const QString kSaveAfter = QStringLiteral("印刷終了後必ず反映処理を実行してください。");
const QString kNoLines = QStringLiteral("見積明細(基本・製作要素／完成要素)");
// The insurance-law category of the workers' accident insurance (労災).
const QString kWorkInsNo = QStringLiteral("14");

// The five document kinds in the order of the print columns and of a run.
enum Doc : int { DocEst = 0, DocItm, DocDtl, DocAsk, DocPay };

// An amount label's caption read back as a number ("1,234,567" gives 1234567, "" gives 0).
double AmountOfCaption(const QLabel *label) { return Val(Format(label->text(), QStringLiteral("0"))); }

// Copies one box's value into another that is to show the same, only when they differ (so a
// copy back never rewrites what is being typed).
void Mirror(ImNumber *from, ImNumber *to)
{
    if (to->Value() != from->Value())
        to->SetValue(from->Value());
}
void Mirror(ImDate *from, ImDate *to)
{
    if (to->Value() != from->Value())
        to->SetValue(from->Value());
}

// Moves the 労災 claims of a kind's list into a list of their own, leaving 0 in their place.
QList<int32_t> SplitWorkClaims(QList<int32_t> &list, const QList<clsCsEstAsk> &claims)
{
    QList<int32_t> work;
    for (int32_t &no : list) {
        if (no >= 1 && no <= claims.size() && RTrim(claims[no - 1].InsNo) == kWorkInsNo) {
            work << no;
            no = 0;
        }
    }
    return work;
}

// Whether the settings-file key holds "true" in any letter case.
bool IniSaysTrue(const QString &section, const QString &key)
{
    return GetIniValue(section, key, QString()).toLower() == QStringLiteral("true");
}

} // namespace

void frmCsEstimate::ConnectPrintHandlers()
{
    connect(flxPrint, &FlexGrid::CellClick, this, [this](int r, int c) { flxPrint_Click(r, c); });
    connect(flxPrint, &FlexGrid::EnterGrid, this, [this] {
        if (Ime)
            Ime->SetTarget(flxPrint);
    });
    connect(flxPrint, &FlexGrid::BeforeEdit, this,
            [this](int r, int c, bool *cancel) { flxPrint_BeforeEdit(r, c, cancel); });
    for (int i = 0; i < PrintRows; ++i) {
        connect(idtAskPrtDate[i], &ImDate::Change, this, [this] { ScreenEdited = true; });
        connect(idtPayDate[i], &ImDate::Change, this, [this] { ScreenEdited = true; });
        connect(idtPayPrtDate[i], &ImDate::Change, this, [this, i] { idtPayPrtDate_Change(i); });
        OnLostFocus(numAskPrice[i], [this] { SumClaimAmounts(numAskPrice, lblAskPrice); });
        OnLostFocus(numPayPrice[i], [this] { SumClaimAmounts(numPayPrice, lblPayPrice); });
        connect(cmdMovePrice[i], &QPushButton::clicked, this, [this, i] { cmdMovePrice_Click(i); });
        connect(cmdCalcPrice[i], &QPushButton::clicked, this, [this, i] { cmdCalcPrice_Click(i); });
    }
    // 内金額 is stored as the first claim's 領収金額: the two boxes show one value.
    connect(numPayPrice[0], &ImNumber::Change, this, [this] { Mirror(numPayPrice[0], numPartialPayment); });
    // The print tab's receipt total and difference follow 内金額 as it is typed.
    connect(numPartialPayment, &ImNumber::Change, this, [this] {
        Mirror(numPartialPayment, numPayPrice[0]);
        if (!InProcess)
            ShowClaimSum(numPayPrice, lblPayPrice);
    });
    connect(idtPickPtnDate2, &ImDate::Change, this, [this] { idtPickPtnDate2_Change(); });
    OnLostFocus(idtDelvFinDate2, [this] { idtDelvFinDate2_LostFocus(); });
    connect(idtPayPrtDate2, &ImDate::Change, this, [this] { idtPayPrtDate2_Change(); });
    for (int i = 0; i < 3; ++i) {
        connect(cmdEtcPrt[i], &QPushButton::clicked, this, [this, i] { cmdEtcPrt_Click(i); });
        connect(cmdOpnPrt[i], &QPushButton::clicked, this, [this, i] { cmdOpnPrt_Click(i); });
    }
}

void frmCsEstimate::SetupPrintGrid()
{
    QList<clsIns> list;
    Shared<clsInsManager>().GetList(list, QString(), QStringLiteral("[法別No]"), 2);
    QString names;
    for (const clsIns &ins : list)
        names += QStringLiteral("|#") + ins.InsNo + QLatin1Char(';') + ins.InsNm;
    flxPrint->SetColComboList(PcInsNo, names);
    ShadeGridColumns(flxPrint, {PcInsNo, PcClaimNm});
}

// ---------------------------------------------------------------------------------------
// The print lines
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::IsBillingLine(int Row) const { return !RTrim(flxPrint->TextMatrix(Row, PcInsNo)).isEmpty(); }

void frmCsEstimate::GetPrintSettings(QList<PrintLine> &Settings) const
{
    Settings.clear();
    for (int r = 1; r <= PrintRows; ++r) {
        const QString insNo = RTrim(flxPrint->TextMatrix(r, PcInsNo));
        if (insNo.isEmpty() || insNo == QStringLiteral("0"))
            break;
        const int k = r - 1;
        PrintLine line;
        for (int c = PcEst; c <= PcPay; ++c)
            line.Ticks[c - PcEst] = RTrim(flxPrint->TextMatrix(r, c));
        line.InsNo = insNo;
        line.ClaimNm = RTrim(flxPrint->TextMatrix(r, PcClaimNm));
        line.AskPrice = numAskPrice[k]->IsNull() ? QStringLiteral("0") : numAskPrice[k]->Value();
        line.AskPrtDate = idtAskPrtDate[k]->Value();
        line.PayPrice = numPayPrice[k]->IsNull() ? QStringLiteral("0") : numPayPrice[k]->Value();
        line.PayPrtDate = idtPayPrtDate[k]->Value();
        line.PayDate = idtPayDate[k]->Value();
        Settings << line;
    }
}

void frmCsEstimate::RefreshPrintTab()
{
    const bool edited = IsEdited();
    QList<clsIns> inss;
    QList<clsClaim> parties;
    GetInsClaimInput(inss, parties);
    QList<PrintLine> old;
    GetPrintSettings(old);
    const int count = static_cast<int>(std::min<qsizetype>(inss.size(), PrintRows));

    // Each billing party finds its old line; a line goes to one party only.
    QList<bool> taken(old.size(), false);
    QList<int> source(count, -1);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < old.size(); ++j) {
            if (!taken[j] && old[j].InsNo == inss[i].InsNo && old[j].ClaimNm == parties[i].ClaimNm) {
                taken[j] = true;
                source[i] = j;
                break;
            }
        }
    }
    const auto resetClaimRow = [this](int k) {
        numAskPrice[k]->SetValue(0.0);
        numPayPrice[k]->SetValue(0.0);
        idtAskPrtDate[k]->SetValue(QString());
        idtPayPrtDate[k]->SetValue(QString());
        idtPayDate[k]->SetValue(QString());
    };

    flxPrint->SetRedraw(false);
    flxPrint->ClearData();
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        flxPrint->SetTextMatrix(row, PcInsNo, inss[i].InsNo);
        flxPrint->SetTextMatrix(row, PcClaimNm, parties[i].ClaimNm);
        if (source[i] >= 0) {
            const PrintLine &line = old[source[i]];
            for (int c = PcEst; c <= PcPay; ++c)
                flxPrint->SetTextMatrix(row, c, line.Ticks[c - PcEst]);
            numAskPrice[i]->SetValue(line.AskPrice);
            idtAskPrtDate[i]->SetValue(line.AskPrtDate);
            numPayPrice[i]->SetValue(line.PayPrice);
            idtPayPrtDate[i]->SetValue(line.PayPrtDate);
            idtPayDate[i]->SetValue(line.PayDate);
        } else if (i < old.size() && taken[i]) {
            // The claim row held the amounts and dates of a party that now stands in another
            // row and took them along: they are not this party's.
            resetClaimRow(i);
        }
        SetClaimRowState(i, true, true);
    }
    for (int k = count; k < PrintRows; ++k) {
        resetClaimRow(k);
        SetClaimRowState(k, false, false);
    }
    flxPrint->SetRedraw(true);
    // The sums follow the amounts that moved or went.
    ShowClaimSum(numAskPrice, lblAskPrice);
    ShowClaimSum(numPayPrice, lblPayPrice);
    SetEdited(edited);
}

void frmCsEstimate::flxPrint_Click(int Row, int Col)
{
    try {
        const auto tickLine = [this](int r) {
            for (int c = PcEst; c <= PcPay; ++c)
                flxPrint->SetChecked(r, c, true);
        };
        if (Row == 0 && Col == 0) {
            for (int r = 1; r <= PrintRows; ++r)
                if (IsBillingLine(r))
                    tickLine(r);
        } else if (Col == 0 && Row > 0) {
            if (IsBillingLine(Row))
                tickLine(Row);
        } else if (Row == 0 && Col >= PcEst && Col <= PcPay) {
            for (int r = 1; r <= PrintRows; ++r)
                if (IsBillingLine(r))
                    flxPrint->SetChecked(r, Col, true);
        }
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::flxPrint_BeforeEdit(int Row, int Col, bool *Cancel)
{
    try {
        if (Ime)
            Ime->SetIMEOpen(false);
        if (Col < PcEst || Col > PcPay || !IsBillingLine(Row))
            *Cancel = true;
    } catch (...) {
        *Cancel = true;
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------
// Claim amounts, sums and dates
// ---------------------------------------------------------------------------------------

void frmCsEstimate::SumClaimAmounts(ImNumber *const Boxes[4], QLabel *Sum)
{
    if (InProcess)
        return;
    try {
        ShowClaimSum(Boxes, Sum);
        ScreenEdited = true;
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::ShowClaimSum(ImNumber *const Boxes[4], QLabel *Sum)
{
    double sum = 0;
    for (int i = 0; i < PrintRows; ++i)
        sum += CCur(Boxes[i]->Number());
    Sum->setText(Format(sum, kAmount));
    ClaimSumChanged(Sum);
}

void frmCsEstimate::ClaimSumChanged(QLabel *Sum)
{
    QLabel *diff = Sum == lblAskPrice ? lblAskDiff : lblPayDiff;
    diff->setText(Format(AmountOfCaption(lblEstTotal[0]) - AmountOfCaption(Sum), kAmount));
}

void frmCsEstimate::EstTotalChanged()
{
    ClaimSumChanged(lblAskPrice);
    ClaimSumChanged(lblPayPrice);
}

void frmCsEstimate::idtPayPrtDate_Change(int Index)
{
    try {
        if (Index == 0)
            Mirror(idtPayPrtDate[0], idtPayPrtDate2);
        ScreenEdited = true;
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdMovePrice_Click(int Index)
{
    try {
        numPayPrice[Index]->SetValue(numAskPrice[Index]->Value());
        SumClaimAmounts(numPayPrice, lblPayPrice);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdCalcPrice_Click(int Index)
{
    try {
        // Just below and to the right of the button pressed.
        QPushButton *button = cmdCalcPrice[Index];
        const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
        frmCalcPrice dlg(this);
        dlg.SetAskDiff(static_cast<int32_t>(AmountOfCaption(lblAskDiff)));
        dlg.SetXpos(WidgetKit::PxToTwips(corner.x()));
        dlg.SetYpos(WidgetKit::PxToTwips(corner.y()));
        if (!dlg.Loaded())
            return;
        ShowModal(&dlg);
        if (!dlg.Edited())
            return;
        numAskPrice[Index]->SetValue(dlg.AskPrice());
        SumClaimAmounts(numAskPrice, lblAskPrice);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::idtPickPtnDate2_Change()
{
    try {
        Mirror(idtPickPtnDate2, idtPickPtnDate);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::idtDelvFinDate2_LostFocus()
{
    try {
        Mirror(idtDelvFinDate2, idtDelvFinDate);
        if (idtDelvPlnDate->IsNull())
            idtDelvPlnDate->SetValue(idtDelvFinDate2->Value());
        if (idtCmpltFinDate->IsNull())
            idtCmpltFinDate->SetValue(idtDelvFinDate2->Value());
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::idtPayPrtDate2_Change()
{
    try {
        Mirror(idtPayPrtDate2, idtPayPrtDate[0]);
    } catch (...) {
        ShowError();
    }
}

// ---------------------------------------------------------------------------------------
// The records of a print
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::GetPrintInput(clsCsEstimate &CsEst, clsCustomer &Cust, QList<clsCsItem> &CsItems,
                                  QList<clsCsMakeElmt> &CsMkElms, QList<clsCsCmpltElmt> &CsCpElms,
                                  QList<clsCsEstAsk> &CsEstAsks)
{
    try {
        // As for the save: the lines of rows that are no items go first, so that the totals
        // count the lines that print (the totals have said what went wrong).
        if (!PurgeItemLines())
            return false;
        clsProducer producer;
        GetCsEstimateInput(CsEst, producer);
        if (!GetCsLinesInput(CsItems, CsMkElms, CsCpElms)) {
            ShowMsg(122, kNoLines);
            return false;
        }
        ReadCustomer(Cust);
        QList<clsIns> inss;
        QList<clsClaim> parties;
        GetInsClaimInput(inss, parties);
        CsEstAsks.clear();
        for (qsizetype k = 0; k < inss.size(); ++k) {
            clsCsEstAsk ask;
            ask.EstId = m_draft.EstId;
            ask.AskNo = QString::number(k + 1);
            ask.InsNo = inss[k].InsNo;
            ask.ClaimNo = parties[k].ClaimNo;
            ask.ClaimNm = parties[k].ClaimNm;
            CsEstAsks << ask;
        }
        SetCsEstAskInput(CsEstAsks);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

bool frmCsEstimate::GetOpinionInput(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart)
{
    try {
        clsProducer producer;
        GetCsEstimateInput(CsEst, producer);
        ReadCustomer(Cust);
        clsOrder order;
        clsDoctor doctor;
        ReadChart(Chart, order, doctor);
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------------------

void frmCsEstimate::cmdEtcPrt_Click(int Index)
{
    try {
        QList<int32_t> chosen[5];
        bool autoPrint = false;
        bool warn = true;
        bool simple = false;
        if (Index == 2) {
            // 領収書印刷: the receipt of the first billing row.
            if (IsBillingLine(1)) {
                const double received = numPayPrice[0]->Number();
                const double total = AmountOfCaption(lblEstTotal[0]);
                const double partial = numPartialPayment->Number();
                if (partial > 0 || received != total) {
                    // The receipt of the estimate's total. The received amount becomes 内金額;
                    // as the two boxes show one value, it is told only when it really changes.
                    simple = true;
                    const int32_t amount = CLng(partial);
                    if (received != total && received != amount) {
                        if (!RTrim(m_draft.EstId).isEmpty() && !IsEdited())
                            ShowMsg(902, QStringLiteral("領収金額を自動設定しました。") + kCrLf + kSaveAfter);
                        numPayPrice[0]->SetValue(static_cast<double>(amount));
                        SumClaimAmounts(numPayPrice, lblPayPrice);
                        warn = false;
                    }
                }
            } else {
                autoPrint = true;
            }
            chosen[DocPay] << 1;
        } else {
            for (int r = 1; r <= PrintRows; ++r) {
                for (int c = PcEst; c <= PcPay; ++c) {
                    if (!flxPrint->Checked(r, c))
                        continue;
                    ImNumber *amount = c == PcAsk ? numAskPrice[r - 1] : c == PcPay ? numPayPrice[r - 1] : nullptr;
                    if (amount && !amount->IsNull() && amount->Number() == 0) {
                        ShowMsg(101, c == PcAsk ? QStringLiteral("請求金額") : QStringLiteral("領収金額"));
                        amount->setFocus();
                        return;
                    }
                    chosen[c - PcEst] << r;
                }
            }
            if (std::all_of(std::begin(chosen), std::end(chosen),
                            [](const QList<int32_t> &l) { return l.isEmpty(); })) {
                if (IsBillingLine(1)) {
                    ShowMsg(102, QStringLiteral("帳票"));
                    return;
                }
                // No billing party: every document for the estimate itself.
                autoPrint = true;
                for (QList<int32_t> &list : chosen)
                    list << 1;
            }
        }
        if (!autoPrint && !ConfirmEmptyClaims(chosen))
            return;
        PrintDocuments(Index != 1, chosen, autoPrint, warn, simple);
    } catch (...) {
        SetWaitCursor(false);
        ShowError();
    }
}

bool frmCsEstimate::ConfirmEmptyClaims(const QList<int32_t> (&Chosen)[5])
{
    QStringList laws;
    for (int r = 1; r <= PrintRows; ++r) {
        const bool ticked =
            std::any_of(std::begin(Chosen), std::end(Chosen), [r](const QList<int32_t> &l) { return l.contains(r); });
        if (ticked && IsBillingLine(r) && RTrim(flxPrint->TextMatrix(r, PcClaimNm)).isEmpty()) {
            const QString law = RTrim(flxPrint->DisplayText(r, PcInsNo));
            laws << (law.isEmpty() ? RTrim(flxPrint->TextMatrix(r, PcInsNo)) : law);
        }
    }
    if (laws.isEmpty())
        return true;
    return ShowMsg(
               905,
               QStringLiteral("請求先が入っていない請求行があります（法別：%1）。")
                       .arg(laws.join(QStringLiteral("、"))) +
                   kCrLf + QStringLiteral("このまま印刷すると、宛名のない「様」だけの書類になります。") + kCrLf +
                   QStringLiteral("請求先は、基本情報管理の「請求先」で登録し、「法別－請求先」で法別に結び付けてから、"
                                  "基本タブの法別の行で選んでください。") +
                   kCrLf + kCrLf + QStringLiteral("このまま印刷しますか？")) == vbYes;
}

void frmCsEstimate::PrintDocuments(bool Preview, QList<int32_t> (&Chosen)[5], bool AutoPrint, bool Warn, bool SimpleFlg)
{
    if (Warn && (RTrim(m_draft.EstId).isEmpty() || IsEdited()))
        ShowMsg(902, QStringLiteral("データベースに未反映の情報があります。") + kCrLf + kSaveAfter);
    if (!Preview && ShowMsg(203, QString()) != vbYes)
        return;

    WaitCursorScope hourglass;
    CsPrintRecords rec;
    if (!GetPrintInput(rec.Est, rec.Cust, rec.Items, rec.MkElms, rec.CpElms, rec.Asks))
        return;
    if (AutoPrint) {
        // The estimate itself stands in for a billing party, for its whole total.
        clsCsEstAsk self;
        self.EstId = rec.Est.EstId;
        self.AskNo = QStringLiteral("1");
        self.InsNo = QStringLiteral("0");
        self.ClaimNo = QStringLiteral("0");
        self.AskPrice = QString::number(CLng(rec.Est.EstSum));
        self.PayPrice = self.AskPrice;
        rec.Asks << self;
    }
    const bool workForms = SystemSetting(41) == 2;
    const bool workClaims = SystemSetting(43) == 2;

    // One document: its rows, its layout, then its preview (the next comes up once it is closed)
    // or its print.
    const auto print = [&](const QString &layout, CsRowBuilder rows, int32_t kind, int32_t copies,
                           const QList<int32_t> &claims, int32_t prtType = 0, bool simple = false) {
        SetWaitCursor(true);
        RunCsPrintRoutine(CsPrintJob{layout, rows, kind, copies, claims, prtType, simple, Preview}, rec);
        QApplication::processEvents();
    };
    const auto paper = [](int32_t settingNo, const char *b5, const char *a4) {
        return QString::fromLatin1(SystemSetting(settingNo) == 2 ? b5 : a4);
    };
    const auto leftOver = [](const QList<int32_t> &list, const QList<int32_t> &work) {
        return list.size() - work.size() > 0;
    };

    // 見積書: the 労災 claims on the 労災 estimate, followed by the letter of acceptance above the
    // amount of [Receipt] Price; the others on the estimate.
    if (QList<int32_t> &list = Chosen[DocEst]; !list.isEmpty()) {
        const QList<int32_t> work = workForms ? SplitWorkClaims(list, rec.Asks) : QList<int32_t>();
        if (!work.isEmpty()) {
            print(QStringLiteral("repCsEstWorkimateA4"), CsRowBuilder::EstimateData, 1, 1, work);
            if (CLng(rec.Est.EstSum) >
                clsProfile().GetLong(QStringLiteral("Receipt"), QStringLiteral("Price"), QStringLiteral("500000")))
                print(QStringLiteral("repCsEstReceipt"), CsRowBuilder::ReceiptData, 1, 1, work);
        }
        if (leftOver(list, work))
            print(paper(21, "repCsEstimateB5", "repCsEstimate2A4"), CsRowBuilder::EstimateData, 1, 1, list);
    }

    // 内訳書: the 労災 claims on the breakdown sheets the first item's 種目 chooses.
    if (QList<int32_t> &list = Chosen[DocItm]; !list.isEmpty()) {
        const QList<int32_t> work = workForms ? SplitWorkClaims(list, rec.Asks) : QList<int32_t>();
        if (!work.isEmpty()) {
            const QString item = rec.Items.isEmpty() ? QString() : RTrim(rec.Items.front().Item);
            const auto is = [&item](std::initializer_list<const char16_t *> names) {
                return std::any_of(names.begin(), names.end(),
                                   [&item](const char16_t *n) { return item == QString::fromUtf16(n); });
            };
            if (is({u"殻構造義手", u"殻構造義足"})) {
                print(QStringLiteral("repCsEstWorkKara1"), CsRowBuilder::WorkData, 2, 1, work, 1);
                print(QStringLiteral("repCsEstWorkKara2"), CsRowBuilder::WorkData, 2, 1, work, 1);
            } else if (is({u"骨格構造義手", u"骨格構造義足"})) {
                print(QStringLiteral("repCsEstWorkFrame1"), CsRowBuilder::WorkData, 2, 1, work, 1);
                print(QStringLiteral("repCsEstWorkFrame2"), CsRowBuilder::WorkData, 2, 1, work, 1);
            } else if (is({u"下肢装具", u"靴型装具", u"体幹装具", u"上肢装具"})) {
                print(QStringLiteral("repCsEstWorkEquip1"), CsRowBuilder::WorkEquip, 2, 1, work, 1);
                print(QStringLiteral("repCsEstWorkEquip2"), CsRowBuilder::WorkEquip, 2, 1, work, 1);
            } else if (is({u"車いす", u"電動車いす", u"車椅子", u"電動車椅子"})) {
                print(QStringLiteral("repCsEstWorkWheelchair1"), CsRowBuilder::WorkOther, 2, 1, work);
                print(QStringLiteral("repCsEstWorkWheelchair3"), CsRowBuilder::WorkOther, 2, 1, work);
            } else {
                print(QStringLiteral("repCsEstItemA4"), CsRowBuilder::WorkOther, 2, 1, work, 1);
            }
        }
        if (leftOver(list, work))
            print(paper(23, "repCsEstItemB5", "repCsEstItemA4"), CsRowBuilder::EstimateData, 2, 1, list, 1);
    }

    // 明細書: none for the 労災 claims, which print their breakdown instead.
    if (QList<int32_t> &list = Chosen[DocDtl]; !list.isEmpty()) {
        const QList<int32_t> work = workForms ? SplitWorkClaims(list, rec.Asks) : QList<int32_t>();
        if (!work.isEmpty()) {
            SetWaitCursor(false);
            MsgBox(QStringLiteral("保険種類が労災となっています。明細書を出力するには内訳書を選択してください。"),
                   vbOKOnly);
        }
        if (leftOver(list, work))
            print(paper(25, "repCsEstItemB5", "repCsEstItemA4"), CsRowBuilder::EstimateData, 3, 1, list, 2);
    }

    // 請求書: the 労災 claims on the 労災 claim forms; the others on the claim of the paper, the
    // accounts and the receipt stamp chosen.
    const int32_t askCopies = SystemSetting(39) == 2 ? 1 : 2;
    if (QList<int32_t> &list = Chosen[DocAsk]; !list.isEmpty()) {
        const bool workOutPut = IniSaysTrue(QStringLiteral("WorkAsk"), QStringLiteral("WorkOutPut"));
        const QList<int32_t> work = (workClaims || workOutPut) ? SplitWorkClaims(list, rec.Asks) : QList<int32_t>();
        if (!work.isEmpty())
            print(QString::fromLatin1(workOutPut ? "repCsEstWorkAskA4" : "repCsEstWorkAsk2A4"),
                  CsRowBuilder::EstimateData, 4, askCopies, work);
        if (leftOver(list, work)) {
            QString layout;
            if (SystemSetting(27) == 2)
                layout = QStringLiteral("repCsEstAskB5");
            else if (IniSaysTrue(QStringLiteral("PayBank"), QStringLiteral("Plural")))
                layout = QStringLiteral("repCsEstAskA4NoM2");
            else if (optRcvMark[0]->isChecked())
                layout = QStringLiteral("repCsEstAskA4OnM");
            else
                layout = QStringLiteral("repCsEstAskA4NoM");
            print(layout, CsRowBuilder::EstimateData, 4, askCopies, list);
        }
    }

    // 領収書.
    if (const QList<int32_t> &list = Chosen[DocPay]; !list.isEmpty())
        print(paper(29, "repCsEstPayB5", "repCsEstPay2A4"), CsRowBuilder::EstimateData, 5,
              SystemSetting(15) == 2 ? 1 : 2, list, 0, SimpleFlg);
}

void frmCsEstimate::cmdOpnPrt_Click(int Index)
{
    try {
        if (RTrim(m_draft.EstId).isEmpty() || IsEdited())
            ShowMsg(902, QStringLiteral("データベースに未反映の情報があります。") + kCrLf + kSaveAfter);
        if (Index == 1 && ShowMsg(203, QString()) != vbYes)
            return;
        WaitCursorScope hourglass;
        CsPrintRecords rec;
        if (!GetOpinionInput(rec.Est, rec.Cust, rec.Chart))
            return;
        const bool b5 = SystemSetting(31) == 2;
        const bool withAge = SystemSetting(32) == 2;
        CsPrintJob job;
        job.Layout = b5 ? (withAge ? QStringLiteral("repCsEstOpinionB5T145") : QStringLiteral("repCsEstOpinionB5T141"))
                        : (withAge ? QStringLiteral("repCsEstOpinionA4T145") : QStringLiteral("repCsEstOpinionA4T141"));
        job.Rows = CsRowBuilder::OpinionData;
        job.Preview = Index != 1;
        RunCsPrintRoutine(job, rec);
    } catch (...) {
        SetWaitCursor(false);
        ShowError();
    }
}

void frmCsEstimate::BuildPrintTab(QFrame *frame)
{
    flxPrint =
        MakeEditGrid(frame, QStringLiteral("flxPrint"), PrintRows,
                     {QString(), QStringLiteral("見"), QStringLiteral("内"), QStringLiteral("明"), QStringLiteral("請"),
                      QStringLiteral("領"), QStringLiteral("保険名"), QStringLiteral("請求先")},
                     {270, 495, 495, 495, 495, 495, 1395, 2040});
    for (int col = PcEst; col <= PcPay; ++col)
        flxPrint->SetColCheckBox(col, true);
    FitRows(flxPrint, PrintRows);
    FitColumns(flxPrint);

    cmdEtcPrt[0] =
        MakeIndexed(MakeButton(frame, QString(), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&I)")), QStringLiteral("cmdEtcPrt"), 0);
    cmdEtcPrt[1] =
        MakeIndexed(MakeButton(frame, QString(), QStringLiteral("印刷(&P)")), QStringLiteral("cmdEtcPrt"), 1);
    fraRcvMark = MakeGroup(frame, QStringLiteral("fraRcvMark"), QStringLiteral("受領印"));
    optRcvMark[0] =
        MakeIndexed(new QRadioButton(QStringLiteral(" あ り"), fraRcvMark), QStringLiteral("optRcvMark"), 0);
    optRcvMark[1] =
        MakeIndexed(new QRadioButton(QStringLiteral(" な し"), fraRcvMark), QStringLiteral("optRcvMark"), 1);
    optRcvMark[0]->setChecked(true);
    auto *rl = new QHBoxLayout(fraRcvMark);
    rl->setContentsMargins(TwipsToPx(120), TwipsToPx(30), TwipsToPx(120), TwipsToPx(60));
    rl->addWidget(optRcvMark[0]);
    rl->addWidget(optRcvMark[1]);

    // Claim amounts and dates, one row per billing row.
    auto *claims = MakeGroup(frame, QStringLiteral("fraClaim"), QStringLiteral("請求・入金情報："));
    auto *cg = FormGrid();
    const QString heads[] = {QStringLiteral("請求金額"), QString(), QStringLiteral("請求書発行日"),
                             QStringLiteral("領収金額"), QString(), QStringLiteral("領収書発行日"),
                             QStringLiteral("入金日")};
    for (int col = 0; col < 7; ++col) {
        auto *hl = new QLabel(heads[col], claims);
        hl->setAlignment(Qt::AlignCenter);
        cg->addWidget(hl, 0, col + 1);
    }
    const QString rowCaptions[4] = {QStringLiteral("請求先1："), QStringLiteral("2："), QStringLiteral("3："),
                                    QStringLiteral("4：")};
    for (int i = 0; i < 4; ++i) {
        lblClaim[i] = MakeIndexed(Caption(claims, rowCaptions[i]), QStringLiteral("lblClaim"), i);
        numAskPrice[i] = MakeIndexed(MakeNumber(claims, QString(), QStringLiteral("#,##0"), 999999999, kAmountWidth),
                                     QStringLiteral("numAskPrice"), i);
        cmdCalcPrice[i] =
            MakeIndexed(SmallButton(claims, QString(), QStringLiteral("▼")), QStringLiteral("cmdCalcPrice"), i);
        idtAskPrtDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtAskPrtDate"), i);
        numPayPrice[i] = MakeIndexed(MakeNumber(claims, QString(), QStringLiteral("#,##0"), 999999999, kAmountWidth),
                                     QStringLiteral("numPayPrice"), i);
        cmdMovePrice[i] =
            MakeIndexed(SmallButton(claims, QString(), QStringLiteral("＊")), QStringLiteral("cmdMovePrice"), i);
        idtPayPrtDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtPayPrtDate"), i);
        idtPayDate[i] = MakeIndexed(MakeDate(claims, QString()), QStringLiteral("idtPayDate"), i);
        QWidget *const cells[] = {lblClaim[i],    numAskPrice[i],  cmdCalcPrice[i],  idtAskPrtDate[i],
                                  numPayPrice[i], cmdMovePrice[i], idtPayPrtDate[i], idtPayDate[i]};
        for (int col = 0; col < 8; ++col)
            cg->addWidget(cells[col], i + 1, col);
    }
    lblAskPrice = Amount(claims, QStringLiteral("lblAskPrice"));
    lblAskDiff = Amount(claims, QStringLiteral("lblAskDiff"));
    lblPayPrice = Amount(claims, QStringLiteral("lblPayPrice"));
    lblPayDiff = Amount(claims, QStringLiteral("lblPayDiff"));
    cg->addWidget(Caption(claims, QStringLiteral("合計：")), 5, 0);
    cg->addWidget(lblAskPrice, 5, 1);
    cg->addWidget(Caption(claims, QStringLiteral("合計：")), 5, 3);
    cg->addWidget(lblPayPrice, 5, 4);
    cg->addWidget(Caption(claims, QStringLiteral("見積 - 請求：")), 6, 0);
    cg->addWidget(lblAskDiff, 6, 1);
    cg->addWidget(Caption(claims, QStringLiteral("見積 - 領収：")), 6, 3);
    cg->addWidget(lblPayDiff, 6, 4);
    cg->setColumnStretch(8, 1);
    // Claim rows hidden for want of a billing party leave their room below the sums.
    cg->setRowStretch(7, 1);
    Contain(claims, cg);

    // Issue dates and the opinion.
    idtEstPrtDate = MakeDate(frame, QStringLiteral("idtEstPrtDate"));
    idtItmPrtDate = MakeDate(frame, QStringLiteral("idtItmPrtDate"));
    idtDtlPrtDate = MakeDate(frame, QStringLiteral("idtDtlPrtDate"));
    auto *opinion = MakeGroup(frame, QStringLiteral("fraOpinion"), QString());
    cmdOpnPrt[0] =
        MakeIndexed(MakeButton(opinion, QString(), QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&J)")), QStringLiteral("cmdOpnPrt"), 0);
    cmdOpnPrt[1] =
        MakeIndexed(MakeButton(opinion, QString(), QStringLiteral("印刷(&Q)")), QStringLiteral("cmdOpnPrt"), 1);
    lblOpnDate1 = MakeDisplayLabel(opinion, QStringLiteral("lblOpnDate1"), 1700, Qt::AlignCenter);
    lblOpnDate2 = MakeDisplayLabel(opinion, QStringLiteral("lblOpnDate2"), 1700, Qt::AlignCenter);
    for (QPushButton *b : {cmdEtcPrt[0], cmdEtcPrt[1], cmdOpnPrt[0], cmdOpnPrt[1]})
        KeepPlaceWhenHidden(b);

    auto *left = new QVBoxLayout;
    left->setSpacing(TwipsToPx(90));
    left->addWidget(Text(frame, QStringLiteral("印刷指定：")));
    left->addWidget(flxPrint);
    auto *estPrint = new QHBoxLayout;
    estPrint->setSpacing(TwipsToPx(kGap));
    estPrint->addWidget(Text(frame, QStringLiteral("見積印刷指定：")));
    estPrint->addWidget(cmdEtcPrt[0]);
    estPrint->addWidget(cmdEtcPrt[1]);
    estPrint->addSpacing(TwipsToPx(240));
    estPrint->addWidget(fraRcvMark);
    estPrint->addStretch();
    left->addLayout(estPrint);

    auto *issue = FormGrid();
    const std::pair<const char16_t *, ImDate *> issued[] = {
        {u"見積書発行日：", idtEstPrtDate}, {u"内訳書発行日：", idtItmPrtDate}, {u"明細書発行日：", idtDtlPrtDate}};
    int r = 0;
    for (const auto &[caption, date] : issued) {
        issue->addWidget(Caption(frame, QString::fromUtf16(caption)), r, 0);
        issue->addWidget(date, r, 1, Qt::AlignLeft);
        ++r;
    }
    auto *og = FormGrid();
    og->addWidget(Caption(opinion, QStringLiteral("意見書印刷：")), 0, 0);
    og->addLayout(Row({cmdOpnPrt[0], cmdOpnPrt[1]}), 0, 1);
    og->addWidget(Caption(opinion, QStringLiteral("証明書日付：")), 1, 0);
    og->addLayout(Row({lblOpnDate1, Text(opinion, QStringLiteral("【採型日】"))}), 1, 1);
    og->addWidget(Caption(opinion, QStringLiteral("装具装着証明書日付：")), 2, 0);
    og->addLayout(Row({lblOpnDate2, Text(opinion, QStringLiteral("【納品実績日】"))}), 2, 1);
    og->addWidget(Text(opinion, QStringLiteral("※未入力の場合は納品予定日")), 3, 1);
    og->setColumnStretch(1, 1);
    Contain(opinion, og, 120, 90, 90);
    auto *right = new QVBoxLayout;
    right->setSpacing(TwipsToPx(120));
    right->addLayout(issue);
    right->addWidget(opinion);
    right->addStretch();

    auto *upper = new QHBoxLayout;
    upper->setSpacing(TwipsToPx(360));
    upper->addLayout(left);
    upper->addLayout(right, 1);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(120));
    v->addLayout(upper);
    v->addWidget(claims);
    v->addStretch();
}
