// Saving and deleting the estimate of the estimate screen.
#include "estimates/frmCsEstimate.h"

bool frmCsEstimate::SaveEstimate(QString &EstNo)
{
    // Nothing is stored yet: the estimate stays on the screen as it is.
    EstNo.clear();
    return false;
}
