// A stored estimate on the estimate screen, shown tab by tab from its draft, and the dates and
// amounts the tabs copy from each other.
#include "estimates/frmCsEstimate.h"

#include "core/basMain.h"
#include "core/basMessage.h"
#include "estimates/basCsEstimateDraft.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/basFocusEvents.h"

#include <QLabel>
#include <algorithm>

namespace {

// What a date box shows, "" when it holds no date.
QString Shown(const ImDate *d) { return d->IsNull() ? QString() : d->DisplayText(); }

// Copies one box's value into another that is to show the same, only when they differ (so a
// copy back never rewrites what is being typed).
template <class Box>
void Mirror(Box *from, Box *to)
{
    if (to->Value() != from->Value())
        to->SetValue(from->Value());
}

// Runs a copy between the tabs; an error is reported and the copy goes no further.
template <class Copy>
void Guarded(Copy &&copy)
{
    try {
        copy();
    } catch (...) {
        ShowError();
    }
}

} // namespace

void frmCsEstimate::ConnectMirrorHandlers()
{
    connect(idtPickPtnDate, &ImDate::Change, this, [this] { idtPickPtnDate_Change(); });
    connect(idtDelvFinDate, &ImDate::Change, this, [this] { idtDelvFinDate_Change(); });
    connect(idtDelvPlnDate, &ImDate::Change, this, [this] { idtDelvPlnDate_Change(); });
    for (int i = 0; i < PrintRows; ++i)
        connect(idtPayPrtDate[i], &ImDate::Change, this, [this, i] { idtPayPrtDate_Change(i); });
    // 内金額 is stored as the first claim's 領収金額: the two boxes show one value. While the claim
    // rows move with the billing rows 内金額 waits; it then shows what the payer now in claim 1
    // holds (RefreshPrintTab), never another payer's money.
    connect(numPayPrice[0], &ImNumber::Change, this, [this] {
        if (!ClaimRowsMoving)
            Mirror(numPayPrice[0], numPartialPayment);
    });
    // The print tab's receipt total and difference follow 内金額 as it is typed.
    connect(numPartialPayment, &ImNumber::Change, this, [this] {
        Mirror(numPartialPayment, numPayPrice[0]);
        if (!InProcess)
            ShowClaimSum(numPayPrice, lblPayPrice);
    });
    connect(idtPickPtnDate2, &ImDate::Change, this, [this] { idtPickPtnDate2_Change(); });
    OnLostFocus(idtDelvFinDate2, [this] { idtDelvFinDate2_LostFocus(); });
    connect(idtPayPrtDate2, &ImDate::Change, this, [this] { idtPayPrtDate2_Change(); });
}

// ---------------------------------------------------------------------------------------
// A stored estimate
// ---------------------------------------------------------------------------------------

bool frmCsEstimate::LoadEstimate()
{
    clsCsEstimateDraft stored;
    if (!ReadStoredCsEstimate(RTrim(m_draft.OpenedEstId), stored)) {
        ShowMsg(121, QStringLiteral("見積"));
        return false;
    }
    // What a save over the estimate compares with the rows stored then.
    m_draft.Read = stored.Read;
    // The held lines first: totals computed while the rest is shown count them.
    TakeLines(stored);
    ShowCustomer(stored.Customer, stored.CustomerRead);
    ShowChart(stored.Chart, stored.ChartRead);
    ShowClaims(stored.Claims);
    ShowEstimateHeader(stored);
    ShowLines(stored);
    RecalcTotals();
    // Items the grid cannot show are never stored over: said now, refused at every save.
    static_assert(ItemRows == ItemGridRows, "the grid shows the items ItemsBeyondGrid counts as shown");
    m_itemsBeyondGrid.Loaded(int(stored.Items.size()), m_editMode == 2);
    return true;
}

void frmCsEstimate::ShowEstimateHeader(const clsCsEstimateDraft &Draft)
{
    SetDraftEstId(Draft.EstId);
    ShowHeader(Draft);
    ShowBasicPart(Draft);
    ShowSchedulePart(Draft);
    ShowPrintPart(Draft);
}

void frmCsEstimate::ShowClaims(const QList<clsCsEstAsk> &Claims)
{
    ShowBillingRows(Claims);
    ShowClaimRows(Claims);
}

// ---------------------------------------------------------------------------------------
// The copies between the tabs
// ---------------------------------------------------------------------------------------

// 採型日 as the certificate date of the print tab and in the simple print frame.
void frmCsEstimate::idtPickPtnDate_Change()
{
    Guarded([&] {
        lblOpnDate1->setText(Shown(idtPickPtnDate));
        // Only a different date: the copy back from the simple print frame must not rewrite
        // what is being typed there.
        Mirror(idtPickPtnDate, idtPickPtnDate2);
    });
}

// 納品実績日 (else 納品予定日) as the fitting certificate's date; 納品実績日 in the simple print
// frame.
void frmCsEstimate::idtDelvFinDate_Change()
{
    Guarded([&] {
        lblOpnDate2->setText(idtDelvFinDate->IsNull() ? Shown(idtDelvPlnDate) : Shown(idtDelvFinDate));
        Mirror(idtDelvFinDate, idtDelvFinDate2);
    });
}

void frmCsEstimate::idtDelvPlnDate_Change()
{
    Guarded([&] {
        if (idtDelvFinDate->IsNull())
            lblOpnDate2->setText(Shown(idtDelvPlnDate));
    });
}

void frmCsEstimate::idtPayPrtDate_Change(int Index)
{
    Guarded([&] {
        if (Index == 0)
            Mirror(idtPayPrtDate[0], idtPayPrtDate2);
        ScreenEdited = true;
    });
}

void frmCsEstimate::idtPickPtnDate2_Change()
{
    Guarded([&] { Mirror(idtPickPtnDate2, idtPickPtnDate); });
}

void frmCsEstimate::idtDelvFinDate2_LostFocus()
{
    Guarded([&] {
        Mirror(idtDelvFinDate2, idtDelvFinDate);
        if (idtDelvPlnDate->IsNull())
            idtDelvPlnDate->SetValue(idtDelvFinDate2->Value());
        if (idtCmpltFinDate->IsNull())
            idtCmpltFinDate->SetValue(idtDelvFinDate2->Value());
    });
}

void frmCsEstimate::idtPayPrtDate2_Change()
{
    Guarded([&] { Mirror(idtPayPrtDate2, idtPayPrtDate[0]); });
}
