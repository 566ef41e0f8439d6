// Change tracker of one combo box: typing into its text part (Change) and choosing an entry
// (Click, also when the program chooses one) count while the box is enabled and visible.
#pragma once

#include "clsCtlTracker.h"

class clsCtlComboBox : public clsCtlTracker {
    Q_OBJECT
public:
    void Attach(QWidget *Combo);

protected:
    bool Qualifies() const override;
    QString Content() const override;
};
