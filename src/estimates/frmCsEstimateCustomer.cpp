// The basic-information side of the estimate screen: the customer and chart fields, the billing
// parties, and the stage and schedule dates.
#include "estimates/frmCsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "masters/clsProcKbnManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/basFocusEvents.h"

#include <QLabel>

void frmCsEstimate::ConnectCustomerHandlers()
{
    OnLostFocus(idtBirth, [this] { idtBirth_LostFocus(); });
}

// The stage name follows the stage number; a number without a 処理区分 row shows no name. A
// failed read leaves the name shown.
void frmCsEstimate::SetStageNo(const QString &StageNo)
{
    lblStNo->setText(StageNo);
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

// The birth date's age on the working date and its era text; without a date both are empty.
// Errors leave the labels as they are.
void frmCsEstimate::idtBirth_LostFocus()
{
    try {
        if (idtBirth->IsNull()) {
            lblEra->clear();
            lblAge->clear();
            return;
        }
        lblAge->setText(QString::number(GetAge(idtBirth->Value(), gSysDate.toString(QStringLiteral("yyyy/MM/dd")))));
        lblEra->setText(FormatWareki(idtBirth->Value(), QStringLiteral("ggge年mm月dd日")));
    } catch (...) {
        // The labels stay.
    }
}
