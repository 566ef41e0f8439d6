#include "xserver/XInput.h"

#include "support/TempProgramFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <iterator>

#ifdef KELMORA_HAVE_XTEST
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#endif

namespace XInput {

namespace {

#ifdef KELMORA_HAVE_XTEST
xcb_connection_t *Conn()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(Conn())).data->root; }

// The key code that gives the symbol without a shift level.
xcb_keycode_t CodeOf(unsigned sym)
{
    xcb_connection_t *c = Conn();
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count));
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(c, cookie, nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    xcb_keycode_t code = 0;
    for (int i = 0; i < count && !code; ++i)
        if (syms[i * per] == sym)
            code = xcb_keycode_t(first + i);
    std::free(reply);
    return code;
}

// Whether the server has the window where the program thinks it is: a window manager places a
// window just opened a moment after the program mapped it, and a click made from the program's
// idea of the place would land elsewhere until the program hears of the move.
bool PlacedAsShown(QWidget *window)
{
    xcb_connection_t *c = Conn();
    if (!c || !window->windowHandle())
        return false;
    auto cookie = xcb_translate_coordinates(c, xcb_window_t(window->winId()), Root(), 0, 0);
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(c, cookie, nullptr);
    if (!reply)
        return false;
    const QPoint onServer(reply->dst_x, reply->dst_y);
    std::free(reply);
    return onServer == window->mapToGlobal(QPoint(0, 0));
}

// The window's parent on the server (XCB_NONE when the server does not answer).
xcb_window_t ParentOf(xcb_connection_t *c, xcb_window_t w)
{
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    const xcb_window_t parent = tree ? tree->parent : XCB_NONE;
    std::free(tree);
    return parent;
}

// Whether the server shows the window on top at the point (global), inside the frame the window
// manager put around it, the frame wholly on the screen: the root's child there is that frame. A
// window just opened at the screen's corner stands where the program put it until the window
// manager takes it in and frames it, with its title bar above the screen, and then moves the
// frame onto the screen; a click made before lands a title bar's height off.
bool OnTopAt(QWidget *window, const QPoint &global)
{
    xcb_connection_t *c = Conn();
    if (!c || !window->windowHandle())
        return false;
    // The frame is the root's child the window stands in.
    xcb_window_t frame = ParentOf(c, xcb_window_t(window->winId()));
    if (frame == XCB_NONE || frame == Root())
        return false; // not taken in by the window manager yet
    for (xcb_window_t up = ParentOf(c, frame); up != Root(); up = ParentOf(c, frame)) {
        if (up == XCB_NONE)
            return false;
        frame = up;
    }
    xcb_get_geometry_reply_t *placed = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
    if (!placed)
        return false;
    const bool onScreen = placed->x >= 0 && placed->y >= 0;
    std::free(placed);
    if (!onScreen)
        return false;
    xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, Root(), Root(), int16_t(global.x()), int16_t(global.y())), nullptr);
    if (!at)
        return false;
    const xcb_window_t top = at->child;
    std::free(at);
    return top == frame;
}

void Fake(uint8_t type, uint8_t detail, int x = 0, int y = 0)
{
    xcb_test_fake_input(Conn(), type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? Root() : XCB_NONE,
                        int16_t(x), int16_t(y), 0);
}
#else
bool PlacedAsShown(QWidget *) { return true; }
bool OnTopAt(QWidget *, const QPoint &) { return true; }
#endif

} // namespace

bool ListOpen(QComboBox *box) { return box->view()->isVisible(); }

QString Missing()
{
    QString why;
#ifndef KELMORA_HAVE_XTEST
    why = QStringLiteral("the XTEST library (libxcb-xtest0-dev) was missing at build time");
#else
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        why = qEnvironmentVariable("KELMORA_X_SKIP");
        if (why.isEmpty())
            why = QStringLiteral("the tests run outside scripts/x-server.sh");
    }
#endif
    if (!why.isEmpty() && qEnvironmentVariable("KELMORA_X_REQUIRED") == QLatin1String("1"))
        ADD_FAILURE() << "this run requires the X server: " << why.toStdString();
    return why;
}

void Key(unsigned sym, std::initializer_list<unsigned> held)
{
#ifdef KELMORA_HAVE_XTEST
    for (unsigned h : held)
        Fake(XCB_KEY_PRESS, CodeOf(h));
    const xcb_keycode_t code = CodeOf(sym);
    ASSERT_NE(code, 0) << "no key gives the symbol " << sym;
    Fake(XCB_KEY_PRESS, code);
    Fake(XCB_KEY_RELEASE, code);
    for (auto it = std::rbegin(held); it != std::rend(held); ++it)
        Fake(XCB_KEY_RELEASE, CodeOf(*it));
    Settle();
#else
    Q_UNUSED(sym);
    Q_UNUSED(held);
#endif
}

void Click(QWidget *w, QPoint at, unsigned button, int holdMs)
{
#ifdef KELMORA_HAVE_XTEST
    const QPoint local = at.x() < 0 ? w->rect().center() : at;
    const QPoint global = w->mapToGlobal(local);
    Fake(XCB_MOTION_NOTIFY, 0, global.x(), global.y());
    Fake(XCB_BUTTON_PRESS, uint8_t(button));
    if (holdMs > 0) {
        Settle();
        QTest::qWait(holdMs);
    }
    Fake(XCB_BUTTON_RELEASE, uint8_t(button));
    Settle();
#else
    Q_UNUSED(w);
    Q_UNUSED(at);
    Q_UNUSED(button);
    Q_UNUSED(holdMs);
#endif
}

namespace {

// Counts the middle button's releases that reach a widget, before any filter of its own, and
// keeps the X selection as it stood at the first.
class MiddleReleases : public QObject {
public:
    int count = 0;
    QString selection;

protected:
    bool eventFilter(QObject *, QEvent *ev) override
    {
        if (ev->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(ev)->button() == Qt::MiddleButton &&
            count++ == 0)
            selection = QApplication::clipboard()->text(QClipboard::Selection);
        return false;
    }
};

} // namespace

QString PutSelection(QLineEdit *box, const QString &text)
{
    const QPointer<QLineEdit> alive(box); // a cell's editor may close while the click is made
    // The box's window just opened may not stand where the program placed it yet (the window
    // manager places and raises it a moment later): the click waits until the server has the
    // window where the program shows it, active, with the box on top at the point clicked.
    // On a machine busy with other work that takes longer than a key's wait.
    const int placing = 20000;
    // At the box's end: its last point not covered by another widget (a cell's editor may have a
    // button floating over its end).
    QPoint at(box->width() - 4, box->height() / 2);
    const auto onTop = [&] {
        for (int x = box->width() - 4; x >= 4; x -= 4) {
            if (QApplication::widgetAt(box->mapToGlobal(QPoint(x, at.y()))) == box) {
                at.setX(x);
                return true;
            }
        }
        return false;
    };
    if (!WaitFor(
            [&] {
                return alive && box->window()->isActiveWindow() && PlacedAsShown(box->window()) && onTop() &&
                       OnTopAt(box->window(), box->mapToGlobal(at));
            },
            placing)) {
        if (!alive)
            return QStringLiteral("the box closed before the click");
        // What stood in the way, for the one who reads the failure.
        const QWidget *there = QApplication::widgetAt(box->mapToGlobal(at));
        return QStringLiteral("the box is not on top at the point clicked (window %1, %2, %3; %4 there)")
            .arg(box->window()->isActiveWindow() ? QStringLiteral("active") : QStringLiteral("not active"),
                 PlacedAsShown(box->window()) ? QStringLiteral("placed as shown") : QStringLiteral("not placed yet"),
                 OnTopAt(box->window(), box->mapToGlobal(at)) ? QStringLiteral("on top on the server")
                                                              : QStringLiteral("under another on the server"),
                 there
                     ? QString::fromLatin1(there->metaObject()->className()) + QStringLiteral(" ") + there->objectName()
                     : QStringLiteral("nothing"));
    }
    QApplication::clipboard()->setText(text, QClipboard::Selection);
    MiddleReleases releases;
    box->installEventFilter(&releases);
    // A click of its own, however soon after the last one on the same box: never a double click,
    // and nothing waits out the double-click time.
    QStyleHints *hints = QGuiApplication::styleHints();
    const int doubleClick = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(0);
    Click(box, at, 2);
    WaitFor([&] { return releases.count > 0 || !alive; }, placing);
    hints->setMouseDoubleClickInterval(doubleClick);
    if (alive)
        box->removeEventFilter(&releases);
    Settle();
    if (releases.count == 0)
        return QStringLiteral("the middle click did not reach the box");
    if (releases.selection != text)
        return QStringLiteral("the X selection was \"%1\" at the click").arg(releases.selection);
    // A box that selects its text on entry or after a refusal does not make that text the X
    // selection (the next middle click would put the box's own text in).
    const QString after = QApplication::clipboard()->text(QClipboard::Selection);
    if (after != text)
        return QStringLiteral("the X selection became \"%1\" after the click").arg(after);
    return QString();
}

bool WaitFramed(QWidget *window, int ms)
{
#ifdef KELMORA_HAVE_XTEST
    xcb_connection_t *c = Conn();
    if (!c || !window->windowHandle())
        return false;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t extents = atom->atom;
    std::free(atom);
    const bool framed = WaitFor(
        [&] {
            xcb_get_property_reply_t *p = xcb_get_property_reply(
                c, xcb_get_property(c, 0, xcb_window_t(window->winId()), extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
            const bool set = p && p->format == 32 && xcb_get_property_value_length(p) == 16;
            std::free(p);
            return set;
        },
        ms);
    Settle();
    return framed;
#else
    Q_UNUSED(window);
    Q_UNUSED(ms);
    return true;
#endif
}

bool WaitActivePlaced(QWidget *window, int ms)
{
    return WaitFor([&] { return window->isActiveWindow() && PlacedAsShown(window); }, ms);
}

void Settle()
{
#ifdef KELMORA_HAVE_XTEST
    xcb_connection_t *c = Conn();
    if (c) {
        xcb_flush(c);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
#endif
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool WaitFor(const std::function<bool()> &condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        Settle();
        QTest::qWait(10);
    }
    return true;
}

QString FocusReport()
{
    const auto name = [](const QObject *o) {
        return o ? QString::fromLatin1(o->metaObject()->className()) + u' ' + o->objectName() : QStringLiteral("none");
    };
    QString server = QStringLiteral("unknown");
#ifdef KELMORA_HAVE_XTEST
    if (xcb_connection_t *c = Conn()) {
        xcb_get_input_focus_reply_t *r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
        if (r) {
            server = r->focus == XCB_NONE ? QStringLiteral("none")
                     : r->focus == XCB_INPUT_FOCUS_POINTER_ROOT
                         ? QStringLiteral("the pointer's window")
                         : QStringLiteral("window 0x") + QString::number(r->focus, 16);
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->internalWinId() && xcb_window_t(w->internalWinId()) == r->focus)
                    server +=
                        u' ' + name(w) + (w->isVisible() ? QStringLiteral(" visible") : QStringLiteral(" hidden"));
            std::free(r);
        }
    }
#endif
    return QStringLiteral("active window %1, focus window %2, focus widget %3, modal %4; the server's focus %5")
        .arg(name(QApplication::activeWindow()), name(QGuiApplication::focusWindow()),
             name(QApplication::focusWidget()), name(QApplication::activeModalWidget()), server);
}

bool ShowActive(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) && WaitFor([window] { return window->isActiveWindow(); });
}

void SaveWithOpenList(QComboBox *box, const QString &fileName)
{
    QWidget *screen = box->window();
    QWidget *popup = box->view()->window();
    QPixmap shot = screen->grab();
    {
        QPainter p(&shot);
        p.drawPixmap(screen->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    EXPECT_TRUE(shot.save(ArtifactPath(fileName)));
}

} // namespace XInput
