// The program's main window: the main menu (frmMenu, which implements these functions). Closing
// it shuts the program down (EndApp).
#pragma once

class QMainWindow;

// Loads the main window and shows it modeless. Returns false when it could not be loaded; the
// window has then been unloaded (which runs EndApp) and none stays open.
bool OpenMainWindow();

// The open main window, nullptr when none is open.
QMainWindow *MainWindow();

// Closes the main window (the same as the user closing it).
void CloseMainWindow();
