/*
 * Tracks ImText and ImTextArea boxes alike through their Change signals, casting the watched
 * widget to whichever type it is when its state or text is needed.
 */
#include "clsCtlImText.h"

#include "platform/widgets/ImText.h"
#include "platform/widgets/WidgetKit.h"

void clsCtlImText::Attach(QWidget *txtBox)
{
    Watch(txtBox);
    if (auto *t = qobject_cast<ImText *>(txtBox)) {
        connect(t, &ImText::Change, this, &clsCtlImText::OnEvent);
    } else if (auto *a = qobject_cast<ImTextArea *>(txtBox))
        connect(a, &ImTextArea::Change, this, &clsCtlImText::OnEvent);
}

bool clsCtlImText::Qualifies() const
{
    QWidget *w = m_control;
    // Starts true so that a widget of neither type counts as read-only and its changes never mark
    // the tracker edited.
    bool readOnly = true;
    if (auto *t = qobject_cast<ImText *>(w))
        readOnly = t->isReadOnly();
    else if (auto *a = qobject_cast<ImTextArea *>(w))
        readOnly = a->isReadOnly();
    return WidgetKit::OwnVisible(w) && WidgetKit::OwnEnabled(w) && !readOnly;
}

QString clsCtlImText::Content() const
{
    if (auto *t = qobject_cast<ImText *>(m_control.data()))
        return t->Text();
    if (auto *a = qobject_cast<ImTextArea *>(m_control.data()))
        return a->Text();
    return QString();
}
