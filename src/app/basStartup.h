// The program's start-up and shutdown: the hooks the program installs, the process entry, the
// connection-and-instances part of start-up and its counterpart.
#pragma once

class QString;

// What a start that shows no window ends the process with.
constexpr int kExitStartFailed = 1;    // an error was reported (message 901)
constexpr int kExitAlreadyRunning = 2; // another copy runs (message 902)

// The process entry (after InstallStartupHooks): refuses a second copy, fixes the working date,
// runs InitApp and shows the main window modeless. On failure reports the error and shuts down. When it returns with no
// window open (MainWindow() is nullptr), the program ends with the status it returns: 0 when
// the main window is shown, else one of the codes above.
int Main();

// Every hook the program runs with, installed here and nowhere else, once before Main (needs the
// QApplication): every screen in the Japanese screen font; report previews and report errors
// through the program's own modal and error paths; the standard dialogs, button boxes and
// context menus in Japanese, each kind of file dialog opening where it was last used (kept in
// the settings file's [LastFolder], else the user's home); and InstallScreenHooks. Running it
// again changes nothing.
void InstallStartupHooks();

// The part of the start every screen relies on, which the test fixtures that open screens run
// as the program does (a filter the program starts with belongs here, so that the tests meet it
// too): InstallApplicationHooks, every grid's cell naming itself when it refuses a text longer
// than it takes, then the application-wide filters: Enter moving on from a box to the next field
// and an open list marking what the keys choose, every screen opening with the caret in its
// first entry box, the focused control framed, and every command reading the entry being typed
// before it starts (CommandsTakeEntry).
void InstallScreenHooks();
// Takes those filters away again, and lets the next InstallScreenHooks install the
// application's hooks afresh (a test's end: a hook a test replaced comes back for the next).
void RemoveScreenHooks();

// The hooks between the application's own layers: EndApp and InitApp as the database session's
// shutdown and start-up (InstallDatabaseSession), the template editor's printout, the estimate
// editor's documents, the customer estimates the template editor counts and the estimate list
// the record picker and the estimate editor open. Installed once: running it again changes
// nothing until RemoveScreenHooks.
void InstallApplicationHooks();

// Creates the logger, opens the database, prepares the shared instances and reads the price
// year. Raises what fails inside it.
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
