// The item tab of the estimate screen: the item grid and its lists, the estimate name built
// from the items, and the picture and text of the current item.
#include "estimates/frmCsEstimate.h"

#include "platform/widgets/ImText.h"

#include <QLabel>

void frmCsEstimate::SetupItemGridLists() { ::SetupItemGridLists(flxItem, true); }

// The screen's commands so far only empty the picture and the text.
void frmCsEstimate::ShowItemImage(bool Show)
{
    Q_UNUSED(Show);
    imgItem->clear();
    imtHosoku->SetText(QString());
}
