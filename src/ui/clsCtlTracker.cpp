/*
 * Keeps a baseline text and an edited flag per control; Edited needs both the flag and a differing
 * content.
 */
#include "clsCtlTracker.h"

#include <QWidget>

void clsCtlTracker::Watch(QWidget *control)
{
    m_control = control;
    // As a child of the control, the tracker is deleted with it.
    if (control)
        setParent(control);
    m_read = control ? Content() : QString();
}

void clsCtlTracker::SetEdited(bool value)
{
    // Clearing moves the baseline to the present content; setting leaves it, so Edited stays false
    // until the content differs.
    if (!value && m_control)
        m_read = Content();
    m_edited = value;
}

void clsCtlTracker::OnEvent()
{
    if (!m_control)
        return;
    if (Qualifies())
        m_edited = true;
    else if (!m_edited)
        m_read = Content(); // a change the program made out of the user's sight: read, not edited
}

bool AnyEdited(const QList<clsCtlTracker *> &trackers)
{
    for (const clsCtlTracker *t : trackers)
        if (t && t->Edited())
            return true;
    return false;
}

void SetEditedAll(const QList<clsCtlTracker *> &trackers, bool value)
{
    for (clsCtlTracker *t : trackers)
        if (t)
            t->SetEdited(value);
}
