// The print tab of the estimate screen: the print selection, the claim amounts and dates, the
// documents and the partial-amount dialog.
#include "estimates/frmCsEstimate.h"

#include "core/SharedInstances.h"
#include "masters/clsInsManager.h"
#include "platform/widgets/FlexGrid.h"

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

// Interim until the print tab is built: the print lines stay as they are.
void frmCsEstimate::RefreshPrintTab() {}
