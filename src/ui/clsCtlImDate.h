// Change tracker of one ImDate box: a change counts while the box is visible, enabled and
// not read-only.
#pragma once

#include "clsCtlTracker.h"

class clsCtlImDate : public clsCtlTracker {
    Q_OBJECT
public:
    void Attach(QWidget *txtBox);

protected:
    bool Qualifies() const override;
    QString Content() const override;
};
