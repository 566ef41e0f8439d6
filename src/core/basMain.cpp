/*
 * Defines the program-wide state and sets the working date, its year text and the editor number
 * together.
 */
#include "core/basMain.h"

#include "core/SystemClock.h"
#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "platform/runtime/Runtime.h"

LazyInstance<clsDbManager> gDbManager;
QDate gSysDate;
QString gYYYY;
int32_t gEditorNo = 0;
QString gPriceYear;

void SetWorkingDate()
{
    QString sysDate;
    {
        clsProfile profile;
        sysDate = profile.GetValue(QStringLiteral("Misc"), QStringLiteral("SYSDATE"), QString());
    }
    // The clock's date goes in first, so a missing or unreadable SYSDATE still leaves a date for
    // gYYYY.
    gSysDate = SystemClock::Today();
    if (IsDate(sysDate))
        gSysDate = CDate(sysDate).date();
    gYYYY = gSysDate.toString(QStringLiteral("yyyy"));
    gEditorNo = 1;
}
