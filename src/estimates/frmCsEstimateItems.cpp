// The item tab of the estimate screen: the item grid with its cascade over the item price
// table, the estimate name built from the items, and the picture and text of the current item.
#include "estimates/frmCsEstimate.h"

#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/clsSysSettingManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "templates/basGridCascade.h"
#include "ui/clsIME.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// The text of a system setting; a missing row reads as "".
QString SettingText(int32_t no)
{
    clsSysSetting s;
    Shared<clsSysSettingManager>().GetData(no, s);
    return s.SetValue;
}

} // namespace

void frmCsEstimate::ConnectItemHandlers()
{
    connect(flxItem, &FlexGrid::EnterGrid, this, [this] { flxItem_GotFocus(); });
    connect(flxItem, &FlexGrid::BeforeEdit, this,
            [this](int r, int c, bool *cancel) { flxItem_BeforeEdit(r, c, cancel); });
    connect(flxItem, &FlexGrid::AfterEdit, this, [this](int r, int c) { flxItem_AfterEdit(r, c); });
    connect(flxItem, &FlexGrid::RowColChange, this, [this](int r, int c) { flxItem_RowColChange(r, c); });
    connect(cmdAutoName, &QPushButton::clicked, this, [this] { cmdAutoName_Click(); });
}

void frmCsEstimate::SetupItemGridLists() { ::SetupItemGridLists(flxItem, true); }

void frmCsEstimate::ShowItemImage(bool Show) { ShowItemInfo(flxItem, m_itemFolders, imgItem, imtHosoku, Show); }

void frmCsEstimate::flxItem_GotFocus()
{
    try {
        if (Ime)
            Ime->SetTarget(flxItem);
        ShowItemImage(true);
    } catch (...) {
        ShowError();
    }
}

// The start of a cell edit: its text is noted, the input method closed, and the cell offered
// what the price table holds under the values to its left (typing is taken too).
void frmCsEstimate::flxItem_BeforeEdit(int Row, int Col, bool *Cancel)
{
    try {
        FocusText = RTrim(flxItem->TextMatrix(Row, Col));
        flxItem->SetComboList(QString());
        if (Ime)
            Ime->SetIMEOpen(false);
        ItemGridBeforeEdit(flxItem, Row, Col, true, Cancel);
    } catch (...) {
        *Cancel = true;
        ShowError();
    }
}

// A committed cell edit: the cascade settles the row, and the estimate is named anew and
// counts as changed, even when the text stayed as it was.
void frmCsEstimate::flxItem_AfterEdit(int Row, int Col)
{
    try {
        if (ItemGridAfterEdit(flxItem, Row, Col, FocusText) && (Col == IcSel || Col == IcItem))
            ShowItemImage(true);
        cmdAutoName_Click();
        ScreenEdited = true;
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::flxItem_RowColChange(int Row, int Col)
{
    try {
        ShowItemImage(Row >= 1 && Col >= 0);
        CopyPickFromRowAbove(flxItem, Row, Col, IcSel);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimate::cmdAutoName_Click()
{
    try {
        const QString side = cboLR->currentText();
        ItemNameStyle style;
        if (SettingText(17) == QStringLiteral("1"))
            style.Side = side;
        const QString repair = SettingText(18);
        if (repair == QStringLiteral("1"))
            style.RepairMark = ItemNameStyle::Repair::Always;
        else if (repair == QStringLiteral("3"))
            style.RepairMark = ItemNameStyle::Repair::RepairOnly;
        style.PickStyle = SettingText(19) == QStringLiteral("1");
        style.JoinWithTsuki = true;
        txtEstName->SetText(ComposeItemName(flxItem, style));
    } catch (...) {
        ShowError();
    }
}
