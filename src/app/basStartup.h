// The program's start-up and shutdown: the process entry, the connection-and-instances part of
// start-up and its counterpart.
#pragma once

class QString;

// What a start that shows no window ends the process with.
constexpr int kExitStartFailed = 1;    // an error was reported (message 901)
constexpr int kExitAlreadyRunning = 2; // another copy runs (message 902)

// The process entry: refuses a second copy, fixes the working date, runs InitApp and shows the
// main window modeless. On failure reports the error and shuts down. When it returns with no
// window open (MainWindow() is nullptr), the program ends with the status it returns: 0 when
// the main window is shown, else one of the codes above.
int Main();

// Creates the logger, opens the database, prepares the shared instances, reads the price year
// and installs the print handlers of the screens. Raises what fails inside it.
void InitApp();

// Closes the database, releases the shared instances and the logger. Never fails; running it
// again does nothing visible.
void EndApp() noexcept;

// Makes EndApp and InitApp the database session's shutdown and start-up, so that the screens
// that work on the database file (backup, restore) can close and reopen it. Main runs it first.
void InstallDatabaseSession();

// The lock that keeps a second copy from starting (tests use their own name and release it).
void SetInstanceLockKey(const QString &key);
void ReleaseInstanceLock();
