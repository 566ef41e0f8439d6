// The item tab of the estimate editor: the item grid with its cascade over the item price
// table, the estimate name built from the items, and the picture and text of the current item.
#include "estimates/frmCsEstimateItemTab.h"

#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"
#include "estimates/frmCsEstimateLayoutKit.h"

#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/clsSysSettingManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "templates/basGridCascade.h"
#include "ui/clsIME.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>

namespace {

// The text of a system setting; a missing row reads as "".
QString SettingText(int32_t no)
{
    clsSysSetting s;
    Shared<clsSysSettingManager>().GetData(no, s);
    return s.SetValue;
}

// The item number a line names, as a whole number.
template <class Line>
int ItemNoOf(const Line &line)
{
    return static_cast<int>(Val(line.EstItemNo));
}

// The lines follow their item rows to the items' numbers (row → number); lines of rows that are
// no items are left out. The lines come out item by item, each item's in the order they had.
template <class Line>
void FollowItems(QList<Line> &lines, const QHash<int, int> &numberOfRow)
{
    QList<Line> kept;
    for (Line line : std::as_const(lines)) {
        const auto it = numberOfRow.constFind(ItemNoOf(line));
        if (it == numberOfRow.cend())
            continue;
        line.EstItemNo = QString::number(*it);
        kept << line;
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Line &a, const Line &b) { return ItemNoOf(a) < ItemNoOf(b); });
    lines = kept;
}

} // namespace

void frmCsEstimateItemTab::ConnectItemHandlers()
{
    QObject::connect(flxItem, &FlexGrid::EnterGrid, Window(), [this] { flxItem_GotFocus(); });
    QObject::connect(flxItem, &FlexGrid::BeforeEdit, Window(),
                     [this](int r, int c, bool *cancel) { flxItem_BeforeEdit(r, c, cancel); });
    QObject::connect(flxItem, &FlexGrid::AfterEdit, Window(), [this](int r, int c) { flxItem_AfterEdit(r, c); });
    QObject::connect(flxItem, &FlexGrid::RowColChange, Window(), [this](int r, int c) { flxItem_RowColChange(r, c); });
    QObject::connect(cmdAutoName, &QPushButton::clicked, Window(), [this] { cmdAutoName_Click(); });
}

void frmCsEstimateItemTab::SetupItemGridLists() { ::SetupItemGridLists(flxItem, true); }

void frmCsEstimateItemTab::ShowItemImage(bool Show) { ShowItemInfo(flxItem, m_itemFolders, imgItem, imtHosoku, Show); }

void frmCsEstimateItemTab::flxItem_GotFocus()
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
void frmCsEstimateItemTab::flxItem_BeforeEdit(int Row, int Col, bool *Cancel)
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
void frmCsEstimateItemTab::flxItem_AfterEdit(int Row, int Col)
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

void frmCsEstimateItemTab::flxItem_RowColChange(int Row, int Col)
{
    try {
        ShowItemImage(Row >= 1 && Col >= 0);
        CopyPickFromRowAbove(flxItem, Row, Col, IcSel);
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimateItemTab::cmdAutoName_Click()
{
    try {
        const QString side = ChartSide();
        ItemNameStyle style;
        // Each choice read as the settings screen reads it (a stored "01" or "1.0" is its button 1).
        if (Val(SettingText(17)) == 1)
            style.Side = side;
        const double repair = Val(SettingText(18));
        if (repair == 1)
            style.RepairMark = ItemNameStyle::Repair::Always;
        else if (repair == 3)
            style.RepairMark = ItemNameStyle::Repair::RepairOnly;
        style.PickStyle = Val(SettingText(19)) == 1;
        style.JoinWithTsuki = true;
        txtEstName->SetComposedText(ComposeItemName(flxItem, style));
    } catch (...) {
        ShowError();
    }
}

void frmCsEstimateItemTab::BuildItemTab(QFrame *frame)
{
    using namespace CsEstimateLayoutKit;
    flxItem = MakeEditGrid(frame, QStringLiteral("flxItem"), ItemRows,
                           {QString(), QStringLiteral("一括選択"), QStringLiteral("種目"), QStringLiteral("採型区分"),
                            QStringLiteral("名称"), QStringLiteral("型式"), QStringLiteral("採型/採寸"),
                            QStringLiteral("交付/修理")},
                           {300, 900, 1800, 1200, 2400, 2400, 1215, 990});
    FitRows(flxItem, ItemRows);
    FitColumns(flxItem);
    imgItem = new QLabel(frame);
    imgItem->setObjectName(QStringLiteral("imgItem"));
    imgItem->setFrameShape(QFrame::Box);
    imgItem->setAlignment(Qt::AlignCenter);
    imgItem->setFixedSize(TwipsToPx(3900), TwipsToPx(2900));
    fraText = MakeGroup(frame, QStringLiteral("fraText"), QString());
    imtHosoku = new ImTextArea(fraText);
    imtHosoku->setObjectName(QStringLiteral("imtHosoku"));
    imtHosoku->setReadOnly(true);
    imtHosoku->setProperty("Tag", QStringLiteral("Attached")); // shows a file; no tracker
    auto *tl = new QVBoxLayout(fraText);
    tl->setContentsMargins(TwipsToPx(60), TwipsToPx(60), TwipsToPx(60), TwipsToPx(60));
    tl->addWidget(imtHosoku);
    cmdInsEstMst = MakeButton(frame, QStringLiteral("cmdInsEstMst"), QStringLiteral("マスタ見積へ登録(&A)"));
    cmdInsEstMst->setMinimumWidth(TwipsToPx(2300));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BuildRowButtons(frame, TabItem));
    buttons->addStretch();
    buttons->addWidget(cmdInsEstMst);
    auto *info = new QHBoxLayout;
    info->setSpacing(TwipsToPx(120));
    info->addWidget(imgItem, 0, Qt::AlignTop);
    info->addWidget(fraText, 1);
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(TwipsToPx(90));
    v->addWidget(flxItem);
    v->addLayout(buttons);
    v->addLayout(info, 1);
    v->addWidget(BuildTotals(frame, TabItem));
}

void frmCsEstimateItemTab::ShowItems(const QList<clsCsItem> &Items)
{
    flxItem->SetRedraw(false);
    flxItem->ClearData();
    for (int i = 1; i <= Items.size() && i <= ItemRows; ++i) {
        const clsCsItem &item = Items[i - 1];
        const QString *const values[] = {&item.Item, &item.PickKbn,   &item.Name,
                                         &item.Form, &item.PickStyle, &item.GrantRepair};
        for (int c = IcItem; c <= IcGrantRepair; ++c)
            flxItem->SetTextMatrix(i, c, *values[c - IcItem]);
    }
    flxItem->SetRow(1);
    flxItem->SetRedraw(true);
}

void frmCsEstimateItemTab::GetCsItemInput(QList<clsCsItem> &CsItems, QList<clsCsMakeElmt> &CsMkElms,
                                          QList<clsCsCmpltElmt> &CsCpElms) const
{
    CsItems.clear();
    QHash<int, int> numberOfRow;
    for (int r = 1; r < flxItem->Rows(); ++r) {
        if (!IsItemRow(flxItem, r))
            continue;
        const auto text = [&](int col) { return RTrim(flxItem->TextMatrix(r, col)); };
        clsCsItem item;
        item.EstId = StoredEstId();
        item.EstItemNo = QString::number(CsItems.size() + 1);
        item.Item = text(IcItem);
        item.PickKbn = text(IcPickKbn);
        item.Name = text(IcName);
        item.Form = text(IcForm);
        item.PickStyle = text(IcPickStyle);
        item.GrantRepair = text(IcGrantRepair);
        item.MkElmTotal = QStringLiteral("0");
        item.CpElmTotal = QStringLiteral("0");
        CsItems << item;
        numberOfRow.insert(r, static_cast<int>(CsItems.size()));
    }
    FollowItems(CsMkElms, numberOfRow);
    FollowItems(CsCpElms, numberOfRow);
}
