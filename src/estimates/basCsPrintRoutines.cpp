/*
 * Keeps one print routine per layout in a table indexed by the CsLayout value, and runs the one a
 * job names. Routines have to be registered before a job needs them. A layout name is turned into
 * the same index for registering and for running, and a name without a layout raises an error in
 * both.
 */
#include "estimates/basCsPrintRoutines.h"

#include "platform/runtime/AppError.h"

#include <array>

namespace {

std::array<CsPrintRoutine, kCsLayouts.size()> &Routines()
{
    // Built on first use, so registering works however early it is called.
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
    // A second registration replaces the first.
    Routines()[static_cast<size_t>(Layout)] = std::move(Routine);
}

void RegisterCsPrintRoutine(const QString &LayoutName, CsPrintRoutine Routine)
{
    const std::optional<CsLayout> layout = CsLayoutOfName(LayoutName);
    if (!layout)
        RaiseNotBuiltIn(LayoutName);
    RegisterCsPrintRoutine(*layout, std::move(Routine));
}

void ClearCsPrintRoutines() { Routines().fill(CsPrintRoutine()); }

void RunCsPrintRoutine(const CsPrintJob &Job, const CsPrintRecords &Records)
{
    const std::optional<CsLayout> layout = CsLayoutOfName(Job.Layout);
    // The name is tested first because an empty optional must not be used as an index.
    if (!layout || !Routines()[static_cast<size_t>(*layout)])
        RaiseNotBuiltIn(Job.Layout);
    // A copy: the routine may register or remove routines while it runs.
    const CsPrintRoutine routine = Routines()[static_cast<size_t>(*layout)];
    routine(Job, Records);
}
