// The item tab of the estimate editor (tab 1): the item grid flxItem, which composes up to five
// items through the price-table cascade (templates/basItemGrid, which the template editor
// shares), the estimate name built from the item rows, and the picture and text of the current
// item. Every committed cell edit names the estimate anew and marks it changed.
#pragma once

#include "estimates/frmCsEstimateFrame.h"
#include "templates/basItemGrid.h"

#include <QList>

class FlexGrid;
class ImTextArea;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class clsCsCmpltElmt;
class clsCsItem;
class clsCsMakeElmt;

class frmCsEstimateItemTab : public virtual frmCsEstimateFrame {
public:
    // ---- controls: tab 1, items ----
    FlexGrid *flxItem = nullptr;
    QLabel *imgItem = nullptr;
    QGroupBox *fraText = nullptr;
    ImTextArea *imtHosoku = nullptr;
    QPushButton *cmdInsEstMst = nullptr;

protected:
    void BuildItemTab(QFrame *frame);
    void ConnectItemHandlers();
    // The fixed lists of the item grid's columns 一括選択, 種目, 採型/採寸 and 交付/修理.
    void SetupItemGridLists();
    // The picture and text of the current item beside the item grid; false empties both.
    void ShowItemImage(bool Show);
    // 自動: the estimate name built from the item rows, the side of the chart (setting No 17),
    // the 交付/修理 mark (No 18) and 採型/採寸 (No 19), into txtEstName.
    void cmdAutoName_Click();
    // Stored items into rows 1 to 5 of flxItem.
    void ShowItems(const QList<clsCsItem> &Items);
    // The item rows in use (種目 and 採型区分 given), numbered 1 to n in row order. The lines
    // given follow their items to the new numbers, item by item; lines of rows not in use are
    // left out. The screen's own lines keep their row numbers.
    void GetCsItemInput(QList<clsCsItem> &CsItems, QList<clsCsMakeElmt> &CsMkElms,
                        QList<clsCsCmpltElmt> &CsCpElms) const;

    // The folders of the item pictures and texts, read when the screen loads.
    ItemInfoFolders m_itemFolders;

private:
    void flxItem_GotFocus();
    void flxItem_BeforeEdit(int Row, int Col, bool *Cancel);
    void flxItem_AfterEdit(int Row, int Col);
    void flxItem_RowColChange(int Row, int Col);
};
