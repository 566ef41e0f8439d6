#include "clsCtlTracker.h"

#include <QWidget>

void clsCtlTracker::Watch(QWidget *control)
{
    m_control = control;
    if (control)
        setParent(control);
}

void clsCtlTracker::OnEvent()
{
    if (m_control && Qualifies())
        m_edited = true;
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
