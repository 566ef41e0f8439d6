/*
 * Marks a number box as edited through its Change signal, comparing value and any pending text
 * with what was read.
 */
#include "clsCtlImNumber.h"

#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"

void clsCtlImNumber::Attach(QWidget *txtBox)
{
    Watch(txtBox);
    if (auto *n = qobject_cast<ImNumber *>(txtBox)) {
        connect(n, &ImNumber::Change, this, &clsCtlImNumber::OnEvent);
    }
}

bool clsCtlImNumber::Qualifies() const
{
    auto *n = qobject_cast<ImNumber *>(m_control.data());
    // The null test comes first because the cast fails for other widgets.
    return n && WidgetKit::OwnVisible(n) && WidgetKit::OwnEnabled(n) && !n->isReadOnly();
}

QString clsCtlImNumber::Content() const { return ValueBoxContent(qobject_cast<ImNumber *>(m_control.data())); }
