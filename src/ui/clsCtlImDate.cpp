/*
 * Feeds a date box's Change signal to the base tracker and supplies its content for comparison.
 */
#include "clsCtlImDate.h"

#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"

void clsCtlImDate::Attach(QWidget *txtBox)
{
    Watch(txtBox);
    if (auto *d = qobject_cast<ImDate *>(txtBox)) {
        connect(d, &ImDate::Change, this, &clsCtlImDate::OnEvent);
    }
}

bool clsCtlImDate::Qualifies() const
{
    auto *d = qobject_cast<ImDate *>(m_control.data());
    // A widget that is not an ImDate never qualifies.
    return d && WidgetKit::OwnVisible(d) && WidgetKit::OwnEnabled(d) && !d->isReadOnly();
}

QString clsCtlImDate::Content() const { return ValueBoxContent(qobject_cast<ImDate *>(m_control.data())); }
