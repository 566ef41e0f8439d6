/*
 * Keeps one routine slot per layout, indexed by the enumerator's value, and runs a job through the
 * slot of its layout. Slots start empty, so registration must come before the first job.
 */
#include "reports/csdocuments/basCsPrintRoutines.h"

#include "platform/runtime/AppError.h"

#include <array>

namespace {

// A local static is created on first use, so a routine can be registered even while other globals
// are still being initialised.
std::array<CsPrintRoutine, kCsLayouts.size()> &Routines()
{
    static std::array<CsPrintRoutine, kCsLayouts.size()> routines;
    return routines;
}

[[noreturn]] void RaiseNotBuiltIn(const QString &LayoutName)
{
    AppError::RaiseApp(QStringLiteral("帳票「") + LayoutName +
                           QStringLiteral("」はこのプログラムに組み込まれていません。"),
                       QStringLiteral("frmCsEstimate"));
}

} // namespace

void RegisterCsPrintRoutine(CsLayout Layout, CsPrintRoutine Routine)
{
    Routines()[static_cast<size_t>(Layout)] = std::move(Routine);
}

void ClearCsPrintRoutines() { Routines().fill(CsPrintRoutine()); }

void RunCsPrintRoutine(const CsPrintJob &Job, const CsPrintRecords &Records)
{
    const size_t layout = static_cast<size_t>(Job.Layout);
    if (layout >= Routines().size() || !Routines()[layout])
        RaiseNotBuiltIn(CsLayoutName(Job.Layout));
    // A copy: the routine may register or remove routines while it runs.
    const CsPrintRoutine routine = Routines()[layout];
    routine(Job, Records);
}
