// Change tracker of one ImNumber box: a change counts while the box is visible, enabled and
// not read-only.
#pragma once

#include "clsCtlTracker.h"

class clsCtlImNumber : public clsCtlTracker {
    Q_OBJECT
public:
    void Attach(QWidget *txtBox);

protected:
    bool Qualifies() const override;
    QString Content() const override;
};
