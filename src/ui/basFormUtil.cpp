/*
 * Walks a screen's child widgets to attach change trackers or empty the inputs, and keeps the
 * window's position in the settings file. The four attach functions differ only in the test they
 * hand to AttachAll, which makes the trackers and adds them to the caller's list. ClearControls
 * makes the same walk but picks its action by widget class. LoadFormPos and SaveFormPos use the
 * screen's object name as the settings section, so the name must be set before either runs.
 */
#include "basFormUtil.h"

#include "clsCtlComboBox.h"
#include "clsCtlImDate.h"
#include "clsCtlImNumber.h"
#include "clsCtlImText.h"
#include "core/clsProfile.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// A control without the property yields an empty string here and is tracked; only the exact text
// "Attached" opts out.
bool SkipAttached(const QWidget *w) { return w->property("Tag").toString() == QLatin1String("Attached"); }

// Appends without emptying the list or looking for earlier trackers, so a second call for the same
// screen gives each matching control another one.
template <class Tracker, class Pred>
void AttachAll(QWidget *form, QList<clsCtlTracker *> &trackers, Pred isKind)
{
    if (!form)
        return;
    const QList<QWidget *> controls = form->findChildren<QWidget *>();
    for (QWidget *w : controls) {
        if (!isKind(w) || SkipAttached(w))
            continue;
        auto *t = new Tracker;
        t->Attach(w);
        trackers.append(t);
    }
}

// A line or text editor that is part of another control (combo box, spin box, grid editor).
bool IsInnerEditor(const QWidget *w, const QWidget *form)
{
    // Starts at the parent, so a combo box does not count as its own inner editor, and stops at
    // the screen. An edit inside a spin box answers true at the first step; an edit lying on a
    // frame passes the frame, reaches the screen and answers false.
    for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

} // namespace

void AttachCtlImText(QWidget *form, QList<clsCtlTracker *> &trackers)
{
    AttachAll<clsCtlImText>(form, trackers, [](QWidget *w) {
        return qobject_cast<ImText *>(w) != nullptr || qobject_cast<ImTextArea *>(w) != nullptr;
    });
}

void AttachCtlImNumber(QWidget *form, QList<clsCtlTracker *> &trackers)
{
    AttachAll<clsCtlImNumber>(form, trackers, [](QWidget *w) { return qobject_cast<ImNumber *>(w) != nullptr; });
}

void AttachCtlImDate(QWidget *form, QList<clsCtlTracker *> &trackers)
{
    AttachAll<clsCtlImDate>(form, trackers, [](QWidget *w) { return qobject_cast<ImDate *>(w) != nullptr; });
}

void AttachCtlComboBox(QWidget *form, QList<clsCtlTracker *> &trackers)
{
    // A combo box that sits inside a grid as its cell editor gets no tracker.
    AttachAll<clsCtlComboBox>(form, trackers, [form](QWidget *w) {
        return qobject_cast<QComboBox *>(w) != nullptr && !IsInnerEditor(w, form);
    });
}

void ClearControls(QWidget *form)
{
    if (!form)
        return;
    const QList<QWidget *> controls = form->findChildren<QWidget *>();
    // The first matching class wins. An ImText is a QLineEdit too, so it has to be tested before
    // that branch to be emptied through its own SetText.
    for (QWidget *w : controls) {
        if (auto *d = qobject_cast<ImDate *>(w)) {
            d->SetValue(QString());
        } else if (auto *n = qobject_cast<ImNumber *>(w)) {
            n->SetValue(0.0);
        } else if (auto *t = qobject_cast<ImText *>(w)) {
            t->SetText(QString());
        } else if (auto *a = qobject_cast<ImTextArea *>(w)) {
            a->SetText(QString());
        } else if (auto *cb = qobject_cast<QComboBox *>(w)) {
            if (cb->isEditable() && !IsInnerEditor(cb, form)) {
                // Index -1 drops the chosen item; the edit text is emptied as well because it may
                // hold typed text that is no item of the list.
                cb->setCurrentIndex(-1);
                cb->setEditText(QString());
            }
        } else if (auto *le = qobject_cast<QLineEdit *>(w)) {
            // A combo box's edit is handled with its combo above, and a spin box keeps its value.
            if (!IsInnerEditor(le, form))
                le->clear();
        } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
            if (!IsInnerEditor(pe, form))
                pe->clear();
        } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
            if (!IsInnerEditor(te, form))
                te->clear();
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            // Only the sunken, bordered display labels; captions stay.
            if (l->frameShape() != QFrame::NoFrame && l->frameShadow() == QFrame::Sunken)
                l->clear();
        }
    }
}

void SetWaitCursor(bool on) { WidgetKit::SetWaitCursor(on); }

void LoadFormPos(QWidget *form)
{
    if (!form)
        return;
    try {
        clsProfile profile;
        const QString section = form->objectName();
        // The present position serves as the default, so a missing key leaves the window where it
        // is, apart from rounding between pixels and twips.
        const QString top = profile.GetValue(section, QStringLiteral("Top"),
                                             CStr(static_cast<int32_t>(WidgetKit::PxToTwips(form->y()))));
        if (IsNumeric(top))
            form->move(form->x(), static_cast<int>(std::lround(CDbl(top) / WidgetKit::TwipsPerPixel)));
        const QString left = profile.GetValue(section, QStringLiteral("Left"),
                                              CStr(static_cast<int32_t>(WidgetKit::PxToTwips(form->x()))));
        if (IsNumeric(left))
            form->move(static_cast<int>(std::lround(CDbl(left) / WidgetKit::TwipsPerPixel)), form->y());
    } catch (...) {
        // The screen opens where it is.
    }
}

void SaveFormPos(QWidget *form)
{
    // A minimized or maximized window is not at its normal place, and storing that would overwrite
    // the last useful position.
    if (!form || form->isMinimized() || form->isMaximized())
        return;
    try {
        clsProfile profile;
        const QString section = form->objectName();
        profile.SaveValue(section, QStringLiteral("Top"), CStr(static_cast<int32_t>(WidgetKit::PxToTwips(form->y()))));
        profile.SaveValue(section, QStringLiteral("Left"), CStr(static_cast<int32_t>(WidgetKit::PxToTwips(form->x()))));
    } catch (...) {
        // The screen closes normally.
    }
}
