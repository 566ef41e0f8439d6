/*
 * Forwards closing and reopening of the database to one process-wide pair of callbacks, so this
 * layer needs no direct call into the one above.
 */
#include "core/DatabaseSession.h"

#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

namespace {
DatabaseSessionHooks &Hooks()
{
    static DatabaseSessionHooks hooks;
    return hooks;
}
} // namespace

DatabaseSessionHooks SetDatabaseSessionHooks(DatabaseSessionHooks hooks)
{
    return std::exchange(Hooks(), std::move(hooks));
}

void EndDatabaseSession() noexcept
{
    try {
        // An End that was not installed is skipped silently, unlike Start, which raises.
        if (Hooks().End)
            Hooks().End();
    } catch (...) {
    }
}

void StartDatabaseSession()
{
    if (!Hooks().Start)
        AppError::RaiseApp(QStringLiteral("データベースを開き直せません。"), QStringLiteral("StartDatabaseSession"));
    Hooks().Start();
}

bool DatabaseSessionOpen()
{
    return gDbManager.Exists() && gDbManager->Connection() && gDbManager->Connection()->IsOpen();
}
