// Real input for the X server tests: key presses and mouse clicks made by the X server itself
// (its XTEST extension), so that they reach the screens as a user's do, through the server, the
// window manager and Qt's xcb platform, with the focus and activation changes that come with
// them. The tests run only on the private X server of the test run (scripts/x-server.sh);
// elsewhere they skip with the reason.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QWidget;

// Skips the test with the reason where the X server tests cannot run (XInput::Missing).
#define SKIP_WITHOUT_X()                                                                                               \
    do {                                                                                                               \
        const QString why = XInput::Missing();                                                                         \
        if (!why.isEmpty())                                                                                            \
            GTEST_SKIP() << why.toStdString();                                                                         \
    } while (0)

namespace XInput {

// Why these tests cannot run here ("" when they can). A run that requires the X server
// (KELMORA_X_REQUIRED=1) fails the test instead of skipping it.
QString Missing();

// Whether the box's list is open on the screen.
bool ListOpen(QComboBox *box);

// X key symbols used by the tests.
enum Sym : unsigned {
    Tab = 0xff09,
    Return = 0xff0d,
    Escape = 0xff1b,
    Down = 0xff54,
    Up = 0xff52,
    Left = 0xff51,
    Right = 0xff53,
    AltL = 0xffe9,
    ShiftL = 0xffe1,
    ControlL = 0xffe3,
    Insert = 0xff63,
};

// Presses and releases a key, with modifier keys held down around it.
void Key(unsigned sym, std::initializer_list<unsigned> held = {});
// A click at a point of a widget (its centre by default), with the left button (1) or another (2
// the middle button, which puts the X selection into a box). Held for holdMs, the program handles
// the press (and what it queues on it) before the release comes, as with a hand's click.
void Click(QWidget *w, QPoint at = QPoint(-1, -1), unsigned button = 1, int holdMs = 0);
// Makes the text the X selection and puts it into the box with a real middle click at the box's
// end (its last point no other widget covers), once the box shows on top at that point: a click of
// its own, never a double click however soon after the last. Says what went wrong ("" when the box
// had the click with the text as the selection).
QString PutSelection(QLineEdit *box, const QString &text);
// Lets the server and the program handle everything sent so far: a round trip to the server,
// then the program's pending events.
void Settle();
// Settles until the condition holds (at most ms milliseconds); true when it held.
bool WaitFor(const std::function<bool()> &condition, int ms = 5000);
// Where the focus is, for a failure's message: the program's active window and focus widget, and
// the window the X server gives the keys to.
QString FocusReport();
// Shows the window and waits until the window manager made it the active window.
bool ShowActive(QWidget *window);
// Waits until the window manager has framed the window (it announces the frame on the window) and
// the program has handled where that put it (at most ms milliseconds); true when it has.
bool WaitFramed(QWidget *window, int ms);
// Waits until the window is the active one and the server has it where the program shows it (at
// most ms milliseconds); true when it is.
bool WaitActivePlaced(QWidget *window, int ms);
// Saves the box's window with the box's open list painted in at its place, a PNG under
// build/artifacts.
void SaveWithOpenList(QComboBox *box, const QString &fileName);

// A screen opened for a new record (edit mode 0) and shown as the active window; null when it
// did not load or the window manager did not make it active.
template <class Screen>
std::unique_ptr<Screen> NewScreenShown()
{
    auto f = std::make_unique<Screen>();
    f->SetEditMode(0);
    if (!f->Loaded() || !ShowActive(f.get()))
        return nullptr;
    return f;
}

} // namespace XInput
