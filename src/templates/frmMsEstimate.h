// マスタ見積作成: composes one template estimate — a header (製品コード, 製品名称, 備考, price
// year and the three class prices), up to five items on the item page, and per item its
// production-element lines and completion-part lines on the two line pages.
//
// The opener sets EditMode (0 add, 1 edit, 2 delete, 5 copy as a new template) and, except in
// add mode, ProductId; asks Loaded(); shows the screen modally (ShowModal) when true; then reads
// Updated() and ProductId(). Nothing reaches the database before 反映 (or Yes to the question
// on closing); then header, items and lines are written in one transaction.
//
// The lines of the items that are not on view wait in two in-memory line stores; the lines of
// the item on view on the current line page stand in that page's grid instead (a page that is
// left gives them back to its store). Lines belong to their item's row: when item rows move,
// are inserted or deleted, the lines follow them or go with them. The switching guard keeps
// the page and item switch handlers quiet while the screen refills its own controls.
//
// The frame, save and money are in frmMsEstimate.cpp, the item page in frmMsEstimateItems.cpp
// and the two line pages in frmMsEstimateLines.cpp.
#pragma once

#include "core/clsReadStamp.h"
#include "prices/clsPriceItem.h"
#include "templates/basGridRows.h"
#include "templates/basHeldLines.h"
#include "templates/basItemGrid.h"
#include "templates/clsMstCmpltElmt.h"
#include "templates/clsMstItem.h"
#include "templates/clsMstMakeElmt.h"
#include "ui/basScreenKit.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class FlexGrid;
class ImText;
class ImTextArea;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class TabStrip;
class clsCtlTracker;
class clsIME;
class clsMstEstimate;

class frmMsEstimate : public QueryUnloadDialog {
    Q_OBJECT
public:
    // Pages of tabMstEst and the index of their control arrays.
    enum Page : int { PageItem = 0, PageMkElm = 1, PageCpElm = 2 };
    static constexpr int ItemRows = 5;  // data rows of flxItem
    static constexpr int LineRows = 50; // data rows of flxMkElm and flxCpElm (more while an
                                        // item with more stored lines is on view)
    // Columns of flxItem.
    enum ItemCol : int { IcSel = 1, IcItem, IcPickKbn, IcName, IcForm, IcPickStyle, IcGrantRepair };
    // Columns of flxMkElm: unit prices (ﾏｽﾀ価格) and amounts per class; only 価格 (adult) shows.
    // After them, hidden, each class's unit price a line keeps of its own.
    enum MkElmCol : int {
        McSel = 1,
        McMakeElmt,
        McMaterials,
        McSuryo,
        McUnitSmall,
        McSmall,
        McUnitMiddle,
        McMiddle,
        McUnitBig,
        McPrice,
        McHandSmall,
        McHandMiddle,
        McHandBig
    };
    // Columns of flxCpElm; the hidden CcHand holds the unit price a line keeps of its own.
    enum CpElmCol : int { CcSel = 1, CcPartsNm, CcForm, CcPartsCd, CcMaker, CcSuryo, CcUnit, CcPrice, CcHand };

    explicit frmMsEstimate(QWidget *parent = nullptr);
    ~frmMsEstimate() override;

    // ---- the opener's protocol ----
    bool Loaded();
    bool Updated() const { return m_updated; }
    QString ProductId() const { return m_productId; }
    void SetProductId(const QString &value) { m_productId = value; }
    int32_t EditMode() const { return m_editMode; }
    void SetEditMode(int32_t value) { m_editMode = value; }

    // True when a grid row changed or any tracked text box was edited.
    bool IsEdited() const;

    // Printing is wired by the template printout: the handler builds the document of the
    // stored template and previews it (preview true) or prints it without a dialog. Without a
    // handler the print buttons stay disabled.
    using PrintHandler = std::function<void(const QString &productId, bool preview)>;
    static void SetPrintHandler(PrintHandler handler);

    // The customer estimates are kept above the templates: start-up installs the counter that
    // answers how many customer estimates meet a condition (listed in the order given). The
    // save asks it for the template's old code before the code changes; without a counter no
    // customer estimate is found.
    using CustomerEstimateCounter = std::function<qsizetype(const QString &where, const QString &order)>;
    static void SetCustomerEstimateCounter(CustomerEstimateCounter counter);

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    QLabel *lblModeTitle = nullptr;
    QGroupBox *fraHeader = nullptr;
    ImText *txtProductCd = nullptr;
    ImText *txtProductNm = nullptr;
    QPushButton *cmdAutoName = nullptr;
    ImText *txtMemo = nullptr;
    QLabel *lblPriceBase = nullptr;
    QLabel *lblSubtotal1 = nullptr;
    QLabel *lblSubtotal2 = nullptr;
    QLabel *lblTaxTotal = nullptr;
    QLabel *lblPriceSmall = nullptr;
    QLabel *lblPriceMiddle = nullptr;
    QLabel *lblPriceBig = nullptr;
    TabStrip *tabMstEst = nullptr;
    // Control arrays by page (objectName the array's name, property "Index" the page); the
    // item page has no chooser and no item labels.
    QFrame *fraData[3] = {};
    QComboBox *cboSelectItem[3] = {};
    QLabel *lblItemIdx[3] = {};
    QLabel *lblItemName[3] = {};
    QLabel *lblItem[3] = {};
    QLabel *lblPickKbn[3] = {};
    QLabel *lblSumPrice[3] = {};
    QPushButton *cmdUp[3] = {};
    QPushButton *cmdDown[3] = {};
    QPushButton *cmdAdd[3] = {};
    QPushButton *cmdCopy[3] = {};
    QPushButton *cmdLineDel[3] = {};
    QPushButton *cmdAllDel[3] = {};
    FlexGrid *flxItem = nullptr;
    QLabel *imgItem = nullptr;
    ImTextArea *imtHosoku = nullptr;
    FlexGrid *flxMkElm = nullptr;
    FlexGrid *flxCpElm = nullptr;
    QGroupBox *fraPrint = nullptr;
    QPushButton *cmdPrt[2] = {};
    QPushButton *cmdExec = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdClose = nullptr;

    // The line stores as they stand (the lines of the item on view are not in them).
    const QList<clsMstMakeElmt> &MkElmStore() const { return m_mkElms; }
    const QList<clsMstCmpltElmt> &CpElmStore() const { return m_cpElms; }
    // The edit-start text of the last grid edit.
    const QString &EditStartText() const { return m_editStartText; }

protected:
    bool QueryUnload() override;
    void Form_Unload() override;

private:
    // Screen set-up and state.
    void BuildControls();
    void BuildHeader();
    void BuildPages();
    void BuildTabStrip();
    void BuildGrids();
    void LayOutPages();
    QHBoxLayout *BuildActions();
    void ConnectControls();
    void SetCaption();
    bool InitScreen();
    bool RefreshScreen();
    bool LoadMstEstimate();
    void ShowHeader(const clsMstEstimate &h);
    bool SetModeControls();
    void ResetLinePages();
    void SetEdited(bool value);
    QString ReadTaxRate() const;

    // Item page.
    void SetItemLists();
    void ShowItems(const QList<clsMstItem> &items);
    bool IsItemRow(int row) const { return ::IsItemRow(flxItem, row); }
    void ShowItemInfo(bool show);
    void ComposeProductName();
    void flxItem_BeforeEdit(int row, int col, bool *cancel);
    void flxItem_AfterEdit(int row, int col);
    void DropOrphanLines();
    // The lines of every item follow a change of the item rows: map gives each old item number
    // its new one, or 0 when the item's lines go.
    void RemapItemLines(const std::function<int(int)> &map);

    // Line pages.
    void SetMkElmItemList(QList<clsMstMakeElmt> &store);
    void ShowMkElms(QList<clsMstMakeElmt> &store);
    void KeepMkElms(QList<clsMstMakeElmt> &lines);
    clsMstMakeElmt MkElmOfRow(int row) const;
    void flxMkElm_BeforeEdit(int row, int col, bool *cancel);
    void flxMkElm_AfterEdit(int row, int col);
    void SetCpElmItemList(QList<clsMstCmpltElmt> &store);
    void ShowCpElms(QList<clsMstCmpltElmt> &store);
    void KeepCpElms(QList<clsMstCmpltElmt> &lines);
    void flxCpElm_BeforeEdit(int row, int col, bool *cancel);
    void flxCpElm_AfterEdit(int row, int col);
    // The controls of line page page (PageMkElm or PageCpElm).
    LinePage Page(int page) const;
    // The lines on view of a page that is left go back to their store; the page then holds
    // no item's lines.
    void ParkLinePage(int page);

    // Money.
    bool CalcTotal();
    int32_t CalcTax(const QString &amount) const;
    void GetAllMkElms(QList<clsMstMakeElmt> &lines);
    void GetAllCpElms(QList<clsMstCmpltElmt> &lines);

    // Row buttons of page i.
    void cmdRow_Click(int page, GridRowOp op);

    // Save, delete.
    bool CheckInput();
    // The stored code of the template shown ("" for a new one).
    QString StoredProductCode() const;
    // "製品コード A01（下腿義足）": the template the screen read, for the refusals (the code shown,
    // should it have read nothing).
    QString ReadTemplateName() const;
    // The items of the grid (the rows with 種目 and 採型区分) and their lines, numbered as stored.
    void NumberItemsAndLines(QList<clsMstItem> &items, QList<clsMstMakeElmt> &mks, QList<clsMstCmpltElmt> &cps);
    bool SaveMstEstimate(QString &savedCd);
    // The lines as the save stores them, each text read whole (LinesReadWhole): false, the refusal
    // said, when one is not.
    bool TemplateLinesReadWhole(QList<clsMstMakeElmt> &mks, QList<clsMstCmpltElmt> &cps);

    // Handlers.
    void tabMstEst_Click(int previousTab);
    void cboSelectItem_Click(int index);
    void flx_BeforeEdit(FlexGrid *grid, int row, int col, bool *cancel);
    void flx_AfterEdit(FlexGrid *grid, int row, int col);
    void flxItem_RowColChange(int row, int col);
    void cmdExec_Click();
    void cmdCancel_Click();
    void cmdDel_Click();
    void cmdPrt_Click(int index);

    bool m_loaded = false;
    bool m_updated = false;
    int32_t m_editMode = 0;
    QString m_productId;
    QList<clsMstMakeElmt> m_mkElms;
    QList<clsMstCmpltElmt> m_cpElms;
    // The over-long texts of the stored lines as they were read, stored as read when not changed.
    LineTextsAsRead m_mkElmsAsRead;
    LineTextsAsRead m_cpElmsAsRead;
    // The item rows' texts read longer than their columns (kept as read at the save).
    LineTextsAsRead m_itemsAsRead;
    // Items stored beyond the rows of the item grid, said when the template opens: the screen
    // stores nothing over them (SaveMstEstimate refuses).
    ItemsBeyondGrid m_itemsBeyondGrid{QStringLiteral("製作マスタ")};
    // The line page page with the lines of item row itemRow on view and the cell of row row and
    // column col current, the focus in its grid (a refusal of the save puts the clerk there).
    void BringToLine(int page, int itemRow, int row, int col);
    bool m_rowsChanged = false;
    bool m_switching = false;
    QString m_editStartText;
    std::unique_ptr<clsIME> m_ime;
    QList<clsCtlTracker *> m_trackers;
    // The stored rows of the template shown, as read (header, items, both kinds of lines): a
    // save over it verifies them inside its transaction.
    clsReadStamp m_read;
    QString m_readName;
    QString m_taxRate = QStringLiteral("0");
    ItemInfoFolders m_folders;
    // The class sums of the last CalcTotal (before tax): S, M, B over the element lines, P
    // over the part lines.
    int64_t m_sumSmall = 0, m_sumMiddle = 0, m_sumBig = 0, m_sumParts = 0;
};
