/*
 * Helper functions that keep no state of their own: they work on the widget passed in or on the
 * application's font, cursor and clipboard. The wait cursor functions share Qt's stack of override
 * cursors with any other code that uses it. The visible and enabled tests read widget attributes,
 * because isVisible and isEnabled also depend on the parents.
 */
#include "WidgetKit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QCursor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace WidgetKit {

QFont ScreenFont()
{
    QFont f;
    const QStringList families = QFontDatabase::families();
    // In order of preference; with none installed the default family stays, still at 9 points.
    for (const QString &name :
         {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")}) {
        if (families.contains(name)) {
            f.setFamily(name);
            break;
        }
    }
    f.setPointSize(9);
    return f;
}

void InstallScreenFont() { QApplication::setFont(ScreenFont()); }

void SetWaitCursor(bool on)
{
    if (on) {
        // Changing the top cursor instead of pushing another keeps repeated calls from growing the
        // stack.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        // Empties the whole stack, including cursors set elsewhere.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

bool WaitCursorShown()
{
    const QCursor *c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

bool OwnVisible(const QWidget *w)
{
    if (!w)
        return false;
    // Hidden only when the program hid it itself; a child that was never shown counts
    // as visible, as it shows with its window.
    return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden));
}

// Qt sets this attribute when the widget itself is disabled, not when a parent is.
bool OwnEnabled(const QWidget *w) { return w && !w->testAttribute(Qt::WA_ForceDisabled); }

void SetComboText(QComboBox *combo, const QString &text)
{
    // Without a match findText gives -1 and no entry is chosen. The edit text is set last, since
    // changing the index overwrites it.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

// Also true for a window that has not been shown yet; false for null.
bool WindowClosing(const QWidget *w) { return w && w->window()->isHidden(); }

bool ClipboardTextConsistsOf(const QString &allowedChars)
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return true;
    const QString text = data->text();
    // Compared as it stands, without narrowing: a full-width digit, tab or line break passes only
    // when listed.
    for (QChar c : text)
        if (!allowedChars.contains(c))
            return false;
    return true;
}

QPushButton *MakeBrowseButton(QWidget *parent, int minTwips)
{
    auto *button = new QPushButton(QStringLiteral(". . ."), parent);
    button->setObjectName(QStringLiteral("cbShowFiler"));
    // In a dialog an auto-default button could be pressed by Enter.
    button->setAutoDefault(false);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                       button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // The dots, the margin on both sides and 8 pixels to spare (120 twips: 127 / 15); minTwips
    // counts only when wider.
    const int fit = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 2 * margin + TwipsToPx(120);
    button->setFixedWidth(std::max(TwipsToPx(minTwips), fit));
    return button;
}

} // namespace WidgetKit
