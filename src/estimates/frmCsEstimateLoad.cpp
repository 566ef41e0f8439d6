// A stored estimate on the estimate screen, and the totals shown on its tabs.
#include "estimates/frmCsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basMessage.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/runtime/Runtime.h"

#include <QLabel>

bool frmCsEstimate::LoadEstimate()
{
    clsCsEstimate header;
    if (!Shared<clsCsEstimateManager>().GetData(RTrim(m_estId), header)) {
        ShowMsg(121, QStringLiteral("見積"));
        return false;
    }
    return true;
}

void frmCsEstimate::SetTotalLabels(double SubtotalAmt1, double SubtotalAmt2, double TaxAmt, double TotalAmt)
{
    const QString pattern = QStringLiteral("#,##0");
    lblEstTotal[0]->setText(Format(TotalAmt, pattern));
    for (int k = 1; k <= 4; ++k) {
        lblSubtotal1[k]->setText(Format(SubtotalAmt1, pattern));
        lblSubtotal2[k]->setText(Format(SubtotalAmt2, pattern));
        lblTax[k]->setText(Format(TaxAmt, pattern));
        lblEstTotal[k]->setText(Format(TotalAmt, pattern));
    }
}
