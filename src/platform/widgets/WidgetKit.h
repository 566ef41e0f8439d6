// Small shared pieces of the screen controls: twips, the Japanese screen font, the wait
// cursor, the standard button captions and the controls' own visible/enabled flags.
#pragma once

#include <QString>

class QComboBox;
class QWidget;
class QFont;
class QPushButton;

namespace WidgetKit {

// Screen geometry is given in twips: 15 twips to a pixel at 96 dpi.
constexpr int TwipsPerPixel = 15;
inline int TwipsToPx(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }
inline int PxToTwips(int px) { return px * TwipsPerPixel; }

// The font every screen uses (IPA Gothic, 9 pt); InstallScreenFont makes it the
// application's default font.
QFont ScreenFont();
void InstallScreenFont();

// The hourglass over the whole application: true shows it, false returns to the normal
// pointer however often true was called before.
void SetWaitCursor(bool on);
bool WaitCursorShown();

// The control's own Visible and Enabled flags, apart from its parents' (a box on a
// tab page that is not in front is still "visible"; one inside a disabled frame still
// "enabled").
bool OwnVisible(const QWidget *w);
bool OwnEnabled(const QWidget *w);

// Whether the control's window is closing or closed: hidden, or hiding or going as it is
// destroyed (the focus leaves its control then, while the window still counts as visible). A
// control of such a window reads nothing as the focus leaves it and tells no one: the entry goes
// with the window (a screen that stores takes it in before it closes, or stays open), and no
// handler of a screen that may be half gone runs.
bool WindowClosing(const QWidget *w);

// Whether a paste of the clipboard's text would bring only the allowed characters (true when
// the clipboard holds no text). The clipboard is only read: a refused paste is cancelled by
// the caller (a grid's key handler answers 0 for Ctrl+V), never by emptying the user's
// clipboard.
bool ClipboardTextConsistsOf(const QString &allowedChars);

// The small ". . ." button beside a folder field that opens the folder picker (named
// cbShowFiler): at least minTwips wide, and wide enough that its dots keep clear of its edges.
QPushButton *MakeBrowseButton(QWidget *parent, int minTwips);

// Shows a text in an editable combo: the entry of that text chosen when there is one, else the
// text alone.
void SetComboText(QComboBox *combo, const QString &text);

// Standard button captions.
inline const QString CaptionUpdate = QStringLiteral("反映(&U)");
inline const QString CaptionCancel = QStringLiteral("キャンセル(&E)");
inline const QString CaptionDelete = QStringLiteral("削除(&D)");
inline const QString CaptionClose = QStringLiteral("閉じる(&X)");

} // namespace WidgetKit
