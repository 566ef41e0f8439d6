// Closing and reopening the program's database session around work on the database file itself
// (backup and restore). Shutdown and start-up of the data layer (EndApp, InitApp) belong to the
// application layer, which installs them here when the program starts.
#pragma once

#include <functional>

struct DatabaseSessionHooks {
    std::function<void()> End;   // closes the database and releases the shared instances
    std::function<void()> Start; // opens the database and prepares the shared instances; raises
};

// Installs the hooks and answers the ones installed before.
DatabaseSessionHooks SetDatabaseSessionHooks(DatabaseSessionHooks hooks);

// Runs the installed shutdown; errors are ignored.
void EndDatabaseSession() noexcept;
// Runs the installed start-up and raises what fails in it (an AppError when none is installed).
void StartDatabaseSession();
// Whether the program has its database open.
bool DatabaseSessionOpen();
