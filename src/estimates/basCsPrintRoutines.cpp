#include "estimates/basCsPrintRoutines.h"

#include "platform/runtime/AppError.h"

#include <QHash>

namespace {

QHash<QString, CsPrintRoutine> &Routines()
{
    static QHash<QString, CsPrintRoutine> routines;
    return routines;
}

} // namespace

void RegisterCsPrintRoutine(const QString &LayoutName, CsPrintRoutine Routine)
{
    if (Routine)
        Routines().insert(LayoutName, std::move(Routine));
    else
        Routines().remove(LayoutName);
}

void ClearCsPrintRoutines() { Routines().clear(); }

void RunCsPrintRoutine(const CsPrintJob &Job, const CsPrintRecords &Records)
{
    const auto it = Routines().constFind(Job.Layout);
    if (it == Routines().cend())
        AppError::RaiseApp(QStringLiteral("帳票「") + Job.Layout +
                               QStringLiteral("」はこのプログラムに組み込まれていません。"),
                           QStringLiteral("frmCsEstimate"));
    // A copy: the routine may register or remove routines while it runs.
    const CsPrintRoutine routine = *it;
    routine(Job, Records);
}
