// The print tab of the estimate screen: the print selection, the claim amounts and dates with
// their sums, the partial-amount dialog, the simple print frame's dates, and the printing of the
// documents and the opinion through the print plan and the routines registered by layout.
#include "estimates/frmCsEstimate.h"

#include "estimates/frmCsEstimateLayoutKit.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/basReportUtil.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/basCsPrintPlan.h"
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

// ---------------------------------------------------------------------------------------
// The print lines
// ---------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------
// Claim amounts, sums and dates
// ---------------------------------------------------------------------------------------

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
        clsCsEstimateDraft draft;
        draft.EstId = m_draft.EstId;
        ReadDraft(draft);
        CsEst = draft.Header;
        if (!draft.HasLines()) {
            ShowMsg(122, kNoLines);
            return false;
        }
        CsItems = draft.Items;
        CsMkElms = draft.MkElms;
        CsCpElms = draft.CpElms;
        Cust = draft.Customer;
        // One claim per billing row, numbered 1 to n.
        CsEstAsks = draft.Claims;
        for (qsizetype k = 0; k < CsEstAsks.size(); ++k) {
            CsEstAsks[k].EstId = draft.EstId;
            CsEstAsks[k].AskNo = QString::number(k + 1);
        }
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

bool frmCsEstimate::GetOpinionInput(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart)
{
    try {
        clsCsEstimateDraft draft;
        draft.EstId = m_draft.EstId;
        ReadDraft(draft);
        CsEst = draft.Header;
        Cust = draft.Customer;
        Chart = draft.Chart;
        return true;
    } catch (...) {
        ShowError();
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------------------
