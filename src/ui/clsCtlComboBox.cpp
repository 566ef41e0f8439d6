/*
 * Feeds a combo box's text and index signals to the base tracker, which compares the current text
 * with the text it read.
 */
#include "clsCtlComboBox.h"

#include "platform/widgets/WidgetKit.h"

#include <QComboBox>

void clsCtlComboBox::Attach(QWidget *Combo)
{
    // Reads the starting text, so it comes before the connections.
    Watch(Combo);
    if (auto *c = qobject_cast<QComboBox *>(Combo)) {
        connect(c, &QComboBox::editTextChanged, this, &clsCtlComboBox::OnEvent);
        connect(c, &QComboBox::currentIndexChanged, this, &clsCtlComboBox::OnEvent);
    }
}

bool clsCtlComboBox::Qualifies() const { return WidgetKit::OwnEnabled(m_control) && WidgetKit::OwnVisible(m_control); }

QString clsCtlComboBox::Content() const
{
    auto *c = qobject_cast<QComboBox *>(m_control.data());
    return c ? c->currentText() : QString();
}
