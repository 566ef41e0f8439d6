// Form utilities shared by the screens: attaching change trackers to every input control of
// a screen, clearing the input controls, the wait cursor and the window position kept per
// screen in the settings file.
#pragma once

#include "clsCtlTracker.h"

#include <QList>

class QWidget;

// Each attaches a new tracker to every control of its kind on the screen (inside frames and
// tab pages too, in the screen's order), skipping controls whose "Tag" property reads
// "Attached", and appends the trackers to the list.
void AttachCtlImText(QWidget *form, QList<clsCtlTracker *> &trackers);
void AttachCtlImNumber(QWidget *form, QList<clsCtlTracker *> &trackers);
void AttachCtlImDate(QWidget *form, QList<clsCtlTracker *> &trackers);
void AttachCtlComboBox(QWidget *form, QList<clsCtlTracker *> &trackers);

// Empties the screen's input controls: text boxes get "", date boxes no date, number boxes 0,
// sunken display labels an empty caption, editable combo boxes an empty text. Drop-down
// lists, check boxes, option buttons, grids and plain labels keep their state.
void ClearControls(QWidget *form);

// true: the hourglass over the whole program; false: the normal pointer.
void SetWaitCursor(bool on);

// The hourglass while an action runs, gone however it ends (a return, an exception). End takes
// it away early, before a message the clerk answers while the action goes on.
class WaitCursorScope {
public:
    WaitCursorScope() { SetWaitCursor(true); }
    ~WaitCursorScope() { End(); }
    void End()
    {
        if (m_on)
            SetWaitCursor(false);
        m_on = false;
    }
    WaitCursorScope(const WaitCursorScope &) = delete;
    WaitCursorScope &operator=(const WaitCursorScope &) = delete;

private:
    bool m_on = true;
};

// Moves the window to the position stored in the settings-file section named after the
// screen (keys Top and Left, twips). A missing or non-numeric value leaves that coordinate.
void LoadFormPos(QWidget *form);
// Stores the window's position, unless it is minimized or maximized. Errors are ignored.
void SaveFormPos(QWidget *form);
