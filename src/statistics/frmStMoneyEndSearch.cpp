/*
 * Asks for a payment-date range and opens the paid list for it. The constructor builds the
 * controls, Load restores the position and clears them, and a click on the search button checks
 * the entries, passes the dates to a new list and runs the search. One flag, m_loaded, links Load
 * with done.
 */
#include "statistics/frmStMoneyEndSearch.h"

#include "billing/basListSearch.h"
#include "billing/basSearchConditions.h"
#include "core/basMain.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "reports/clsReportManager.h"
#include "statistics/frmStMoneyEndList.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmStMoneyEndSearch::frmStMoneyEndSearch(QWidget *parent) : EntryTakingDialog(parent)
{
    InitScreen(this, QStringLiteral("frmStMoneyEndSearch"), QStringLiteral("入金済み検索"));
    lblTitle = MakeTitleLabel(this, QStringLiteral("入金済み検索"));

    QGridLayout *grid = nullptr;
    QGroupBox *frame = MakeConditionFrame(this, QStringLiteral("fraCondition"), QStringLiteral("検索条件"), grid);
    idtDateFrom = MakeDateBox(frame, QStringLiteral("idtDateFrom"));
    idtDateTo = MakeDateBox(frame, QStringLiteral("idtDateTo"));
    AddConditionRow(grid, QStringLiteral("入金年月日："), {idtDateFrom, MakeTilde(frame), idtDateTo});
    LinkDatePair(idtDateFrom, idtDateTo, QStringLiteral("入金年月日"));

    cmdSearch = MakeButton(this, QStringLiteral("cmdSearch"), QStringLiteral("検索(&S)"));
    cmdClose = MakeButton(this, QStringLiteral("cmdClose"), WidgetKit::CaptionClose);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    // close() on the visible dialog ends in done(), so the position is saved on this way out too.
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(WidgetKit::TwipsToPx(120));
    layout->addWidget(lblTitle);
    layout->addWidget(frame);
    layout->addLayout(MakeButtonRow({cmdSearch, cmdClose}));
    setFixedWidth(WidgetKit::TwipsToPx(6600));
}

void frmStMoneyEndSearch::Load()
{
    m_loaded = false;
    try {
        WaitCursorScope wait;
        LoadFormPos(this);
        ClearControls(this);
        // Set last, so an exception in either step above leaves the flag false.
        m_loaded = true;
    } catch (...) {
        ShowError();
    }
}

void frmStMoneyEndSearch::done(int result)
{
    // A screen that failed to load may not stand at its stored position, so saving then could
    // overwrite a good position with a wrong one.
    if (m_loaded)
        SaveFormPos(this);
    QDialog::done(result);
}

void frmStMoneyEndSearch::cmdSearch_Click()
{
    // The dates are read whole first: one that does not read is refused naming its box.
    if (!TakeEntriesForSave(this))
        return;
    const QString from = idtDateFrom->Value();
    const QString to = idtDateTo->Value();
    // The list fills its grid as the search reads the rows.
    frmStMoneyEndList list(this);
    // Both dates must be set before RunListSearch, because ReadList takes them from the list's
    // members.
    list.SetDateFrom(from);
    list.SetDateTo(to);
    // Neither callback uses the Recordset: the rows go straight into the grid, and only their
    // number is returned to the search. Both hold list by reference, so it must outlive this call.
    RunListSearch([&](clsReportManager &builder, Recordset &) { return list.ReadList(builder); },
                  [&](Recordset &) { ShowListScreen(list); });
}
