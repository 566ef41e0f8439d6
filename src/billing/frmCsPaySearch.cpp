/*
 * Looks for estimates still waiting for payment. The constructor gives the shared search base its
 * captions and a filter leaving out 処理区分番号 1; the search button copies one reading of the
 * conditions into a bulk payment list, which then reads its own rows and is shown.
 */
#include "billing/frmCsPaySearch.h"

#include "billing/basListSearch.h"
#include "billing/frmCsPayList.h"
#include "core/basMain.h"
#include "reports/clsReportManager.h"

#include <QComboBox>

namespace {
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

frmCsPaySearch::frmCsPaySearch(QWidget *parent)
    : frmPaymentSearch({QStringLiteral("frmCsPaySearch"), QStringLiteral("未入金検索"), QStringLiteral("完成年月日："),
                        QStringLiteral("[処理区分番号] <> 1"), 2},
                       parent)
{}

void frmCsPaySearch::cmdSearch_Click()
{
    const Conditions c = ReadConditions();
    // The list fills its grid as the search reads the rows.
    frmCsPayList list(this);
    list.SetOrderCd(c.OrderCd);
    list.SetOrderNm(c.OrderNm);
    list.SetDateFrom(c.DateFrom);
    list.SetDateTo(c.DateTo);
    list.SetProcKbn(c.ProcKbn);
    // The list takes the insurance conditions as text: true goes over as "1", false as "0".
    list.SetInsWork(Flag(c.InsWork));
    list.SetInsLife(Flag(c.InsLife));
    list.SetInsAccident(Flag(c.InsAccident));
    list.SetInsDisability(Flag(c.InsDisability));
    list.SetProcKbnNm(cboStatus->currentText());
    RunListSearch([&](clsReportManager &builder, Recordset &) { return list.ReadList(builder); },
                  [&](Recordset &) { ShowListScreen(list); }, [this] { return ConditionsInEffect(); });
}
