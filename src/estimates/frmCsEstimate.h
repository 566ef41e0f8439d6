// 顧客見積作成: the six-tab screen on which one customer estimate is created, edited, re-priced,
// saved, deleted and printed.
//
// The opener sets EditMode (0 add, 1 edit, 2 delete) and EstId (the 見積ID to open; "" for a new
// estimate), asks Loaded() (which loads the screen), shows it modally only when true, and
// afterwards reads Updated() (and EstId()). The menu opens it with 0 and "", the estimate list
// with 1 or 2 and the chosen 見積ID.
//
// Above the tabs stand the header (見積名称, 顧客番号, 氏名, 見積番号, 作業状況 and 価格設定年度)
// and the six command buttons; below them 反映, キャンセル, 削除 and 閉じる. Each tab i holds
// the frame fraData(i): 0 basic information (customer and chart, billing parties, product,
// simple printing), 1 items, 2 production elements, 3 parts, 4 schedule and amounts, 5 document
// printing. Controls repeated on several tabs are control arrays whose index is the tab.
//
// The implementation is split by area, one source file each, and this header groups the
// private members the same way:
//   frmCsEstimate.cpp          frame: loading, modes, set-up, the clearing commands, tab change,
//                              edited state, closing
//   frmCsEstimateLayout.cpp    the controls of the header and the six tabs
//   frmCsEstimateLoad.cpp      a stored estimate on the screen, the lines of the item on view,
//                              the totals
//   frmCsEstimateSave.cpp      saving and deleting, the estimate's records from the screen
//   frmCsEstimateItems.cpp     the item grid, its lists, the estimate name, the item picture
//   frmCsEstimateLines.cpp     the element and parts grids, the row buttons
//   frmCsEstimateCustomer.cpp  customer and chart, billing parties, stage and dates
//   frmCsEstimateTemplate.cpp  template pick and registration, re-pricing
//   frmCsEstimatePrint.cpp     the print tab, printing, the partial-amount dialog
#pragma once

#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstimateDraft.h"
#include "estimates/clsCsMakeElmt.h"
#include "templates/basGridRows.h"
#include "templates/basHeldLines.h"
#include "templates/basItemGrid.h"
#include "ui/basScreenKit.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class FlexGrid;
class ImDate;
class ImNumber;
class ImText;
class ImTextArea;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TabStrip;
class clsChart;
class clsClaim;
class clsCsEstAsk;
class clsCsEstimate;
class clsCsItem;
class clsCtlTracker;
class clsCustomer;
class clsDoctor;
class clsIME;
class clsIns;
class clsMstCmpltElmt;
class clsMstItem;
class clsMstMakeElmt;
class clsOrder;
class clsProducer;

class frmCsEstimate : public QueryUnloadDialog {
    Q_OBJECT
public:
    // The tabs of tabCsEst, which are also the indices of the control arrays on them.
    enum Tab : int { TabBasic = 0, TabItem, TabMkElm, TabCpElm, TabSchedule, TabPrint };
    static constexpr int TabCount = 6;
    static constexpr int InsRows = 4;   // data rows of flxIns (billing parties)
    static constexpr int ItemRows = 5;  // data rows of flxItem
    static constexpr int LineRows = 50; // data rows of flxMkElm and flxCpElm
    static constexpr int PrintRows = 4; // data rows of flxPrint, one per billing row
    // Columns of flxIns.
    enum InsCol : int { BcInsNo = 1, BcInsNm, BcClaimNo, BcClaimCd, BcClaimNm };
    // Columns of flxItem.
    enum ItemCol : int { IcSel = 1, IcItem, IcPickKbn, IcName, IcForm, IcPickStyle, IcGrantRepair };
    // Columns of flxMkElm.
    enum MkElmCol : int { McSel = 1, McMakeElmt, McMaterials, McSuryo, McMstPrice, McPrice };
    // Columns of flxCpElm.
    enum CpElmCol : int { CcSel = 1, CcPartsNm, CcForm, CcPartsCd, CcMaker, CcSuryo, CcMstPrice, CcPrice };
    // Columns of flxPrint: the five documents' ticks, then the billing row.
    enum PrintCol : int { PcEst = 1, PcItm, PcDtl, PcAsk, PcPay, PcInsNo, PcClaimNm };

    explicit frmCsEstimate(QWidget *parent = nullptr);
    ~frmCsEstimate() override;

    // ---- the opener's protocol ----
    // Loads the screen on the first call; true once loading has finished.
    bool Loaded();
    // True when the screen saved or deleted an estimate (全クリア sets it back to false).
    bool Updated() const { return m_updated; }
    QString EstId() const { return m_draft.OpenedEstId; }
    void SetEstId(const QString &value) { m_draft.OpenedEstId = value; }
    int32_t EditMode() const { return m_editMode; }
    void SetEditMode(int32_t value) { m_editMode = value; }

    // True when the screen's own change flag or any change tracker is raised.
    bool IsEdited() const;

    // The estimate list in selection mode, installed by the program at start-up: it loads the
    // list (OpenMode 0), shows it modally when it loaded (clearing the hourglass the caller set
    // first) and answers the 見積ID of the estimate chosen, "" when none was. While none is
    // installed, 顧客見積検索 shows disabled.
    using EstimateListOpener = std::function<QString(QWidget *parent)>;
    static void SetEstimateListOpener(EstimateListOpener opener);
    static bool HasEstimateListOpener();

    // ---- controls: title, commands and header ----
    QLabel *lblTitle = nullptr;
    QLabel *lblModeTitle = nullptr;
    QPushButton *cmdPrivateClear = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEstList = nullptr;
    QPushButton *cmdNewPrice = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdReCome = nullptr;
    QGroupBox *fraHeader = nullptr;
    ImText *txtEstName = nullptr;
    QPushButton *cmdAutoName = nullptr;
    QLabel *lblCsNo = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblEstNo = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *cmdPayNo = nullptr;
    QLabel *lblPriceBase = nullptr;
    // Keys of what is shown; never visible. lblEstId only mirrors the draft's 見積ID for the
    // eye of a test or a debugger: nothing reads it.
    QLabel *lblCsId = nullptr;
    QLabel *lblCsSubId = nullptr;
    QLabel *lblEstId = nullptr;
    QLabel *lblStNo = nullptr;
    TabStrip *tabCsEst = nullptr;
    QFrame *fraData[TabCount] = {};
    QPushButton *cmdExec = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdClose = nullptr;
    // The totals: lblEstTotal(0) in the product frame of tab 0; the four labels of index 1 to 4
    // on the item, element, parts and schedule tabs.
    QLabel *lblSubtotal1[5] = {};
    QLabel *lblSubtotal2[5] = {};
    QLabel *lblTax[5] = {};
    QLabel *lblEstTotal[5] = {};

    // ---- controls: tab 0, basic information ----
    QGroupBox *fraCust = nullptr;
    QPushButton *cmdCustSelect = nullptr;
    ImText *txtName1 = nullptr;
    ImText *txtName2 = nullptr;
    ImText *txtKana1 = nullptr;
    ImText *txtKana2 = nullptr;
    ImDate *idtBirth = nullptr;
    ImText *txtEra = nullptr;
    QLabel *lblEra = nullptr;
    QLabel *lblAge = nullptr;
    QComboBox *cboSex = nullptr;
    QComboBox *cboFamilyType = nullptr;
    QRadioButton *optIns[2] = {};
    ImText *txtInsured = nullptr;
    QLabel *lblPriceKbn = nullptr;
    ImText *txtZip = nullptr;
    QPushButton *cmdSetZip = nullptr;
    QComboBox *cboPref = nullptr;
    QComboBox *cboCity = nullptr;
    ImText *txtAddr1 = nullptr;
    ImText *txtAddr2 = nullptr;
    ImText *txtTelNo = nullptr;
    ImText *txtFax = nullptr;
    QLabel *lblEmail = nullptr;
    ImText *txtCsMemo = nullptr;
    ImText *txtChartCd = nullptr;
    QPushButton *cmdChartSelect = nullptr;
    ImText *txtDiseaseNm = nullptr;
    QComboBox *cboLR = nullptr;
    ImDate *idtHospDate = nullptr;
    ImText *txtOrderCd = nullptr;
    ImText *txtOrderNm = nullptr;
    QPushButton *cmdOrderSelect = nullptr;
    QComboBox *cboDoctor = nullptr;
    ImText *txtGrantNo = nullptr;
    QLabel *lblChartNo = nullptr;
    QLabel *lblChartMemo = nullptr;
    FlexGrid *flxIns = nullptr;
    QGroupBox *fraProduct = nullptr;
    QComboBox *cboProducer = nullptr;
    ImText *txtProductCd = nullptr;
    QPushButton *cmdProductSelect = nullptr;
    QLabel *lblProductNm = nullptr;
    QLabel *lblLifeYear = nullptr;
    ImNumber *numLifeYear = nullptr;
    QLabel *lblLifeYearUnit = nullptr;
    QLabel *lblLifeEnd = nullptr;
    ImDate *idtLifeEnd = nullptr;
    QLabel *lblCategory = nullptr;
    QLabel *lblFrame = nullptr;
    QLabel *lblPartialPayment = nullptr;
    ImNumber *numPartialPayment = nullptr;
    QGroupBox *fraPrint = nullptr;
    ImDate *idtPickPtnDate2 = nullptr;
    ImDate *idtDelvFinDate2 = nullptr;
    ImDate *idtPayPrtDate2 = nullptr;
    QComboBox *cboCharge1 = nullptr;

    // ---- controls: tabs 1 to 3, items and lines (arrays by tab) ----
    FlexGrid *flxItem = nullptr;
    QLabel *imgItem = nullptr;
    QGroupBox *fraText = nullptr;
    ImTextArea *imtHosoku = nullptr;
    QPushButton *cmdInsEstMst = nullptr;
    QComboBox *cboSelectItem[4] = {};
    QLabel *lblItemName[4] = {};
    QLabel *lblItemIdx[4] = {};
    QLabel *lblItem[4] = {};
    QLabel *lblPickKbn[4] = {};
    QLabel *lblSumPrice[4] = {};
    FlexGrid *flxMkElm = nullptr;
    FlexGrid *flxCpElm = nullptr;
    QPushButton *cmdUp[4] = {};
    QPushButton *cmdDown[4] = {};
    QPushButton *cmdAdd[4] = {};
    QPushButton *cmdCopy[4] = {};
    QPushButton *cmdLineDel[4] = {};
    QPushButton *cmdAllDel[4] = {};

    // ---- controls: tab 4, schedule and amounts ----
    ImDate *idtRecvDate = nullptr;
    ImDate *idtEstDate = nullptr;
    ImDate *idtTickRsvDate = nullptr;
    ImDate *idtPickPtnDate = nullptr;
    ImDate *idtTmpSetPlnDate = nullptr;
    ImDate *idtTmpSetFinDate = nullptr;
    ImDate *idtCmpltPlnDate = nullptr;
    ImDate *idtCmpltFinDate = nullptr;
    ImDate *idtDelvPlnDate = nullptr;
    ImDate *idtDelvFinDate = nullptr;
    ImDate *idtAskPlnDate = nullptr;
    ImDate *idtAskFinDate = nullptr;
    ImDate *idtPayInPlnDate = nullptr;
    ImDate *idtPayInFinDate = nullptr;
    QGroupBox *fraCalc = nullptr;
    QComboBox *cboDiscount1 = nullptr;
    QComboBox *cboDiscount2 = nullptr;
    QComboBox *cboDiscount3 = nullptr;
    QComboBox *cboTax = nullptr;
    ImText *txtEstMemo = nullptr;

    // ---- controls: tab 5, document printing (claim arrays by billing row 0 to 3) ----
    FlexGrid *flxPrint = nullptr;
    // Index 0 ﾌﾟﾚﾋﾞｭｰ and 1 印刷 on tab 5; 2 the button of the simple print frame on tab 0.
    QPushButton *cmdEtcPrt[3] = {};
    QPushButton *cmdOpnPrt[3] = {};
    QGroupBox *fraRcvMark = nullptr;
    QRadioButton *optRcvMark[2] = {};
    QLabel *lblClaim[4] = {};
    ImNumber *numAskPrice[4] = {};
    QPushButton *cmdCalcPrice[4] = {};
    ImDate *idtAskPrtDate[4] = {};
    ImNumber *numPayPrice[4] = {};
    QPushButton *cmdMovePrice[4] = {};
    ImDate *idtPayPrtDate[4] = {};
    ImDate *idtPayDate[4] = {};
    QLabel *lblAskPrice = nullptr;
    QLabel *lblAskDiff = nullptr;
    QLabel *lblPayPrice = nullptr;
    QLabel *lblPayDiff = nullptr;
    ImDate *idtEstPrtDate = nullptr;
    ImDate *idtItmPrtDate = nullptr;
    ImDate *idtDtlPrtDate = nullptr;
    QLabel *lblOpnDate1 = nullptr;
    QLabel *lblOpnDate2 = nullptr;

protected:
    bool QueryUnload() override;
    void Form_Unload() override;

private:
    // The tests reach the screen's private operations through it.
    friend struct CsEstimateProbe;

    // ======== Frame (frmCsEstimate.cpp) ========
    // Sets InProcess and the hourglass for a handler that rebuilds the screen and clears both
    // when it ends, however it ends.
    class BusyScope {
    public:
        explicit BusyScope(frmCsEstimate *screen);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        frmCsEstimate *m_screen;
    };

    // Set-up by mode; each true on success (an error is reported and answers false).
    bool SetModeTitle();
    bool SetLifeYearVisible();
    bool SetRcvMarkVisible();
    bool InitComboBoxes();
    bool InitEstimate();
    bool SetControlsByMode();
    // Clears part of the estimate: 0 all estimate data (見積クリア), 1 what a template pick
    // replaces, 2 only the stage, dates and claims (再来受付). Errors go to the caller.
    void ClearEstimatePart(int ClearKind);
    void SetEdited(bool Flag);
    // Selects the tax rate of system setting No 2 in cboTax.
    void SelectDefaultTax();
    // The numeric value of a system setting; a missing row or an empty value counts as 0.
    static double SystemSetting(int32_t No);
    // The header of an estimate not stored yet: no 見積ID, "(自動採番)" as 見積番号 and the
    // current price year.
    void ShowUnnumberedEstimate();
    // Replaces the screen by the stored estimate estId in edit mode; with unsaved changes the
    // user is asked first (201 "見積": Yes saves, and a failed save keeps the screen; Cancel
    // keeps it). Answers whether the estimate was opened.
    bool OpenChosenEstimate(const QString &estId);
    void ConnectFrameHandlers();
    void tabCsEst_Click(int previousTab);
    void cmdNew_Click();
    void cmdEstList_Click();
    void cmdClear_Click();
    void cmdPayNo_Click();
    void cmdCancel_Click();
    void cboLR_LostFocus();
    void cboProducer_LostFocus();

    // ======== Layout (frmCsEstimateLayout.cpp) ========
    void BuildControls();
    QWidget *BuildHeader();
    void BuildBasicTab(QFrame *frame);
    void BuildItemTab(QFrame *frame);
    void BuildLineTab(QFrame *frame, int index);
    void BuildScheduleTab(QFrame *frame);
    void BuildPrintTab(QFrame *frame);
    // The four total labels of tab index with their captions, as one row.
    QWidget *BuildTotals(QWidget *parent, int index);
    // The six row buttons under the grid of tab index.
    QWidget *BuildRowButtons(QWidget *parent, int index);

    // ======== A stored estimate on the screen, line pages, totals (frmCsEstimateLoad.cpp) ========
    // The line pages of tabs 2 and 3 hold the lines of one item at a time (basHeldLines): the
    // item on view stands in flxMkElm / flxCpElm (its number in lblItemIdx(2) / (3)), every other
    // item's lines in CsMkElms / CsCpElms, never both. A line tab that is left gives its lines
    // back and shows no item until it is entered again.
    void ConnectLoadHandlers();
    // Reads and shows the estimate of EstId with its customer, chart, claims, items and lines,
    // then the totals; 121 "見積" and false when it is not stored. Database errors go to the
    // caller.
    bool LoadEstimate();
    void ShowCustomer(const clsCustomer &Cust);
    // The chart's fields, its ordering institution's code and the doctors of the institutions
    // whose code begins with it.
    void ShowChart(const clsChart &Chart);
    // Header, product, dates, discounts and tax rate, notes, and 内金額 (claim 1's 領収金額).
    void ShowEstimateHeader(const clsCsEstimate &CsEst, const QList<clsCsEstAsk> &CsEstAsks);
    // New records from the screen, as the save stores them.
    void ReadCustomer(clsCustomer &Cust) const;
    void ReadChart(clsChart &Chart, clsOrder &Order, clsDoctor &Doctor) const;
    // Stored items into rows 1 to 5 of flxItem.
    void ShowItems(const QList<clsCsItem> &Items);
    // Claims into the billing rows of flxIns and the claim rows of the print tab (the first
    // four; further claims have no row).
    void ShowClaims(const QList<clsCsEstAsk> &Claims);
    // The claim row of index 0 to 3 on the print tab: its inputs enabled or not, and shown or
    // hidden with its caption.
    void SetClaimRowState(int RowIndex, bool EnableFlag, bool ShowFlag);
    // 内金額 enabled (window colour) while there is a billing row, else disabled (button face);
    // its value stays.
    void SetPartialPaymentState();
    // The controls of the line page of tab TabMkElm or TabCpElm.
    LinePage LineTab(int Tab) const;
    // The item switch rebuilt from the item rows and the chosen item's lines put on view.
    void RefreshMakeElmtSwitch(QList<clsCsMakeElmt> &Lines);
    void RefreshCmpltElmtSwitch(QList<clsCsCmpltElmt> &Lines);
    // Puts the item chosen in the tab's item switch on view: its lines move from Lines into
    // the grid, ﾏｽﾀ価格 priced from the tables in use.
    void ShowMakeElmtLines(QList<clsCsMakeElmt> &Lines);
    void ShowCmpltElmtLines(QList<clsCsCmpltElmt> &Lines);
    // Writes the grid's lines of the item on view into Lines, in place of that item's lines
    // there (none when its item row is no item any more). The grid keeps showing them.
    void StoreMakeElmtLines(QList<clsCsMakeElmt> &Lines) const;
    void StoreCmpltElmtLines(QList<clsCsCmpltElmt> &Lines) const;
    clsCsMakeElmt MakeElmtOfRow(int Row) const;
    clsCsCmpltElmt CmpltElmtOfRow(int Row) const;
    // A line tab that is left: its lines back into the held lines, no item on view.
    void ParkLineTab(int Tab);
    // A line tab with no item on view and an empty item switch.
    void EmptyLineTab(int Tab);
    // The line steps of a tab change: the tab left gives its lines back, the tab entered
    // shows its item.
    void LineTabsFollow(int PreviousTab, int Tab);
    void cboSelectItem_Click(int Index);
    // Every line of the estimate: the held lines followed by those of the item on view.
    void GetMakeElmtLines(QList<clsCsMakeElmt> &Lines) const;
    void GetCmpltElmtLines(QList<clsCsCmpltElmt> &Lines) const;
    // Drops the held lines of rows that are no items, then the totals (false when they could not
    // be computed).
    bool PurgeItemLines();
    // Computes the four amounts from every line, the discounts and the tax rate and shows them;
    // false after an overflow (123 "見積金額") or another failure (901), all amounts then 0.
    bool RecalcTotals();
    // Shows the four amounts, formatted "#,##0", on every group of total labels.
    void SetTotalLabels(double SubtotalAmt1, double SubtotalAmt2, double TaxAmt, double TotalAmt);

    // ======== Saving and deleting; the estimate's records (frmCsEstimateSave.cpp) ========
    void ConnectSaveHandlers();
    // Stores the estimate shown in one transaction: first the customer, address, billing
    // parties, ordering institution, doctor, chart and staff are registered (asking where a
    // typed value differs from the stored one), then the header, items, lines and claims are
    // written. True when committed, EstNo then holding the stored 見積番号. A refusal or a
    // failure rolls everything back before any message and leaves the screen as it was.
    bool SaveEstimate(QString &EstNo);
    // The draft's content (all but its keys) from the screen, as the save stores it.
    void ReadDraft(clsCsEstimateDraft &Draft) const;
    // The 見積ID the screen's content is stored under ("" unnumbers it), with its mirror.
    void SetDraftEstId(const QString &EstId);
    // 反映: saves, then shows the estimate as stored (a new one in edit mode).
    void cmdExec_Click();
    // 削除: deletes the estimate's claims, lines, items and header, then closes the screen.
    void cmdDel_Click();

    // The screen as the records of the estimate (for saving, printing and registering as a
    // template). They only read the screen; errors go to the caller.
    // The header with the stage and the completion dates it derives, and the production staff
    // typed. The customer and chart keys are those shown.
    void GetCsEstimateInput(clsCsEstimate &CsEst, clsProducer &Producer) const;
    // The billing rows of flxIns (rows with a 法別No), top to bottom: 法別No, and 請求先No,
    // 請求先コード and 請求先. The k-th row's claim stands in slot k - 1 of the print tab.
    void GetInsClaimInput(QList<clsIns> &Inss, QList<clsClaim> &Claims) const;
    // The item rows in use (種目 and 採型区分 given), numbered 1 to n in row order. The lines
    // given (as GetCsMkElmInput / GetCsCpElmInput collected them) follow their items to the new
    // numbers, item by item; lines of rows not in use are left out. The screen's own lines keep
    // their row numbers.
    void GetCsItemInput(QList<clsCsItem> &CsItems, QList<clsCsMakeElmt> &CsMkElms,
                        QList<clsCsCmpltElmt> &CsCpElms) const;
    // Every production-element (part) line, the item on view's taken from its grid.
    void GetCsMkElmInput(QList<clsCsMakeElmt> &CsMkElms) const;
    void GetCsCpElmInput(QList<clsCsCmpltElmt> &CsCpElms) const;
    // The three above in their order: the lines, then the items in use with the lines following
    // them. False when the estimate has no line at all.
    bool GetCsLinesInput(QList<clsCsItem> &CsItems, QList<clsCsMakeElmt> &CsMkElms,
                         QList<clsCsCmpltElmt> &CsCpElms) const;
    // The amounts and dates of the print tab's claim slots into the claims (one per billing row,
    // in order); 内金額 becomes claim 1's 領収金額.
    void SetCsEstAskInput(QList<clsCsEstAsk> &CsEstAsks) const;
    // The stage the dates give (9 to 2), 1 when every billing row has its 入金日.
    int32_t GetProcKbnNo() const;
    // The latest 請求書発行日 (入金日) of the billing rows' claims as "yyyy/mm/dd"; "" when
    // there is no billing row or one of them has none.
    QString GetLastAskPrtDate() const;
    QString GetLastPayDate() const;

    // ======== Item grid, estimate name, item picture (frmCsEstimateItems.cpp) ========
    // The item grid composes items through the price-table cascade (templates/basItemGrid, which
    // the template editor shares); every committed cell edit names the estimate anew and marks
    // it changed. Leaving the grid drops the lines of rows that are no items (PurgeItemLines).
    void ConnectItemHandlers();
    // The fixed lists of the item grid's columns 一括選択, 種目, 採型/採寸 and 交付/修理.
    void SetupItemGridLists();
    // The picture and text of the current item beside the item grid; false empties both.
    void ShowItemImage(bool Show);
    void flxItem_GotFocus();
    void flxItem_BeforeEdit(int Row, int Col, bool *Cancel);
    void flxItem_AfterEdit(int Row, int Col);
    void flxItem_RowColChange(int Row, int Col);
    // 自動: the estimate name built from the item rows, the side of the chart (setting No 17),
    // the 交付/修理 mark (No 18) and 採型/採寸 (No 19), into txtEstName.
    void cmdAutoName_Click();

    // ======== Element and parts grids, row buttons (frmCsEstimateLines.cpp) ========
    // The lines of the item on view are edited through the line grids both estimate editors
    // share (templates/basLineGrids): lists that also take typing, element lines priced for the
    // customer's class in lblPriceKbn, part lines from 価格部品, 数量 and 価格 typed as numbers.
    // Every committed edit, changed or not, shows the page sum anew, runs the totals and marks the
    // estimate changed. The six row buttons under each grid (basGridRows) keep the grid's rows; on
    // the item grid the lines of each item follow its row.
    void ConnectLinesHandlers();
    // The grey columns of the two line grids: 価格 of flxMkElm, ﾒｰｶｰ名 and 価格 of flxCpElm.
    void ShadeMakeElmtGrid();
    void ShadeCmpltElmtGrid();
    void flxLine_GotFocus(int Tab);
    void flxLine_BeforeEdit(int Tab, int Row, int Col, bool *Cancel);
    void flxLine_AfterEdit(int Tab, int Row, int Col);
    void flxLine_RowColChange(int Tab, int Row, int Col);
    void flxLine_KeyPressEdit(int Tab, int Col, int *KeyAscii);
    // A row button under the grid of tab Index (TabItem, TabMkElm or TabCpElm).
    void cmdRow_Click(int Index, GridRowOp Op);
    // The lines of every item follow the item rows after a row operation on the item grid (Moved:
    // old item number to new, 0 when gone), and so do the item switches.
    void ItemLinesFollow(const std::function<int(int)> &Moved);

    // ======== Customer, chart, billing parties, stage and dates (frmCsEstimateCustomer.cpp) ========
    void ConnectCustomerHandlers();
    // Sets the stage number (lblStNo) and shows its name in lblStatus.
    void SetStageNo(const QString &StageNo);
    // The age and era text of the birth date shown (both empty without one).
    void idtBirth_LostFocus();
    // The customer picker (every customer whose names begin with the typed ones, always as a
    // list): the chosen customer with its insurance rows as billing rows and its only chart, or
    // the estimate chosen through 見積詳細 in place of the screen's.
    void cmdCustSelect_Click();
    // The charts of the customer shown (none without a stored customer).
    void cmdChartSelect_Click();
    // The era box: a date typed as letter and six digits (h010203) becomes the birth date.
    void txtEra_GotFocus();
    void txtEra_LostFocus();
    // A changed name: the joined name in the header (and the insured name when it follows the
    // name), then the customer search.
    void txtName_LostFocus(ImText *box);
    // Both names typed on a screen without a numbered customer press the customer picker.
    void SearchCustomerByName();
    // A typed 製品コード presses the template picker; a typed 受注先コード the institution picker.
    void SearchProductByCode();
    void SearchOrderByCode();
    void txtZip_LostFocus();
    void cmdSetZip_Click();
    void cboPref_LostFocus();
    void txtOrderCd_LostFocus();
    void cmdOrderSelect_Click();
    void txtProductCd_LostFocus();
    // The life end date: the working date plus the life years.
    void numLifeYear_Change();
    // Billing grid: its lists and the completion of a row.
    void flxIns_BeforeEdit(int Row, int Col, bool *Cancel);
    void flxIns_AfterEdit(int Row, int Col);
    void flxIns_LostFocus();
    void optIns_Click(int Index);
    // The drop-down lists of the billing grid: the 法別 meeting the condition, the parties of a
    // 法別, every valid party, and the self-pay choices.
    QString GetInsComboList(const QString &WhereString);
    QString GetInsClaimComboList(const QString &InsNo);
    QString GetClaimComboList();
    QString GetSelfPayComboList();
    // Schedule: planned dates from 採型日 and the copies of 採型日 and the delivery dates.
    void idtPickPtnDate_LostFocus();
    void idtPickPtnDate_Change();
    void idtDelvFinDate_Change();
    void idtDelvPlnDate_Change();

    // ======== Template pick and registration, re-pricing (frmCsEstimateTemplate.cpp) ========
    void ConnectTemplateHandlers();
    // ▼ beside 製品コード: the templates whose code begins with the typed one (one taken at once,
    // several through the picker). The chosen template replaces the estimate part of the screen
    // (ClearEstimatePart 1): its code and name, its items, and its lines at the template's prices
    // for the customer's class; then the totals and the estimate name (the template's with
    // setting No 44 "1", else the automatic one). Nothing found or chosen changes nothing.
    void cmdProductSelect_Click();
    // The chosen template (製品ID, 製品コード, 製品名称) on the screen.
    void FillFromTemplate(const QString &ProductId, const QString &ProductCd, const QString &ProductNm);
    // マスタ見積へ登録: the estimate's items and lines stored as a new template under the code and
    // name the registration dialog accepts, every line priced anew from the tables for the three
    // classes, in one transaction. The screen keeps its lines under their item rows; only the
    // product code and name change.
    void cmdInsEstMst_Click();
    // The template's records from the estimate's (items numbered 1 to n and their lines as
    // GetCsItemInput gives them): element lines priced for 大人, 中人 and 小人, part lines once,
    // at the tables' current prices whatever the lines carry; a price not found counts 0, an
    // ambiguous one the first row's, silently. No 製品ID, no 要素No yet.
    static void GetMstItemInput(const QList<clsCsItem> &CsItems, const QList<clsCsMakeElmt> &CsMkElms,
                                const QList<clsCsCmpltElmt> &CsCpElms, QList<clsMstItem> &MstItems,
                                QList<clsMstMakeElmt> &MstMkElms, QList<clsMstCmpltElmt> &MstCpElms);
    // Re-prices every line of every item in use from the tables, for the customer's class: the held
    // lines and the lines on view in either grid (with their ﾏｽﾀ価格 and the page sum). A price not
    // found (0) or found more than once (the first row's) is logged by each pass that prices it;
    // after the run message 902 says so once and the day's log is opened. The totals are the
    // caller's.
    void UpdKakakuPrice();
    // 個人クリア: the customer's personal data emptied (fax, insured name, e-mail, memo, class and
    // chart stay), the lines re-priced and the estimate unnumbered, to be stored as new.
    void cmdPrivateClear_Click();
    void ClearPersonalInfo();
    // 価格更新: the system's tax rate, the lines re-priced, the totals, the current price year.
    void cmdNewPrice_Click();
    // 再来受付: a new estimate for the returning customer: stage, dates and claims cleared, the
    // lines re-priced, unnumbered, add mode. Customer, items and lines stay.
    void cmdReCome_Click();

    // ======== Print tab, printing, partial-amount dialog (frmCsEstimatePrint.cpp) ========
    // Print line r (1 to 4) of flxPrint stands for the claim of the r-th billing row; its amounts
    // and dates are the claim row of index r - 1. A print line as it stood before a rebuild:
    // its five ticks, its billing row (法別No, 請求先) and its claim row's amounts and dates.
    struct PrintLine {
        QString Ticks[5];
        QString InsNo;
        QString ClaimNm;
        QString AskPrice;
        QString AskPrtDate;
        QString PayPrice;
        QString PayPrtDate;
        QString PayDate;
    };
    void ConnectPrintHandlers();
    // The insurance-law names of column 保険名 of flxPrint and its two grey columns.
    void SetupPrintGrid();
    // The print lines from the first down, as long as their 保険名 is neither empty nor "0".
    void GetPrintSettings(QList<PrintLine> &Settings) const;
    // Rebuilds the print lines and claim rows from the billing rows of flxIns: each billing
    // party takes its ticks, amounts and dates from its old line (法別No and 請求先 equal); a
    // row without one keeps what its claim row holds unless that belonged to a party now in
    // another row. Leaves the edited state as it was.
    void RefreshPrintTab();
    // Whether print line Row has a billing row (a 保険名).
    bool IsBillingLine(int Row) const;
    // The tick shortcuts: the corner ticks every billing line, a row number its line, a column
    // caption its column; nothing is ever cleared.
    void flxPrint_Click(int Row, int Col);
    // Only the ticks of billing lines can be changed.
    void flxPrint_BeforeEdit(int Row, int Col, bool *Cancel);
    // The sum of the claimed (Boxes numAskPrice, Sum lblAskPrice) or received amounts (numPayPrice,
    // lblPayPrice), not while InProcess; it marks the screen changed.
    void SumClaimAmounts(ImNumber *const Boxes[4], QLabel *Sum);
    // The same sum shown, with its difference, and no flag.
    void ShowClaimSum(ImNumber *const Boxes[4], QLabel *Sum);
    // The caption of a sum (lblAskPrice, lblPayPrice) changed: its difference from the estimate
    // total follows. The estimate total (lblEstTotal(0)) changed: both follow. Our labels raise no
    // event of their own, so whoever sets those captions calls these.
    void ClaimSumChanged(QLabel *Sum);
    void EstTotalChanged();
    void idtPayPrtDate_Change(int Index);
    // ＊: the claimed amount as the received amount.
    void cmdMovePrice_Click(int Index);
    // ▼: the partial-amount dialog (frmCalcPrice) on what is still unclaimed.
    void cmdCalcPrice_Click(int Index);
    // The simple print frame's dates into the inputs they stand for.
    void idtPickPtnDate2_Change();
    void idtDelvFinDate2_LostFocus();
    void idtPayPrtDate2_Change();
    // The records a document print needs, from the screen: the totals recomputed, the header,
    // the items and their lines, the customer, and one claim per billing row numbered 1 to n
    // with its amounts and dates. False (nothing printed) when the totals fail, when there is
    // no line (122) or on an error (reported).
    bool GetPrintInput(clsCsEstimate &CsEst, clsCustomer &Cust, QList<clsCsItem> &CsItems,
                       QList<clsCsMakeElmt> &CsMkElms, QList<clsCsCmpltElmt> &CsCpElms, QList<clsCsEstAsk> &CsEstAsks);
    // The header, customer and chart the opinion prints from; false on an error (reported).
    bool GetOpinionInput(clsCsEstimate &CsEst, clsCustomer &Cust, clsChart &Chart);
    // The documents: 0 previews and 1 prints those ticked; 2 (領収書印刷) previews the receipt of
    // the first billing row.
    void cmdEtcPrt_Click(int Index);
    // The opinion and fitting certificate: 0 and 2 preview, 1 prints.
    void cmdOpnPrt_Click(int Index);
    // The documents of one run, kind by kind (見, 内, 明, 請, 領): the claims chosen for each kind,
    // whether the estimate has no billing party (auto-print), whether the unsaved-data warning
    // is still on, and whether the receipt prints the estimate's total.
    void PrintDocuments(bool Preview, QList<int32_t> (&Chosen)[5], bool AutoPrint, bool Warn, bool SimpleFlg);
    // Before documents of billing rows whose 請求先 is empty (they would print "様" with no
    // addressee): names the 法別 and the masters to fill and asks whether to print all the same.
    // True: print.
    bool ConfirmEmptyClaims(const QList<int32_t> (&Chosen)[5]);

    // ======== State shared by every area ========
    // The number labels' text for a number not assigned yet, and the hint the era box shows
    // while it does not have the focus.
    static inline const QString AutoNumber = QStringLiteral("(自動採番)");
    static inline const QString EraExample = QStringLiteral("和暦入力_例_h010401");
    bool m_loaded = false;
    bool m_loadTried = false;
    bool m_updated = false;
    int32_t m_editMode = 0;
    // The estimate edited: its keys are the screen's only keys; the rest is what ReadDraft last
    // read from the controls.
    clsCsEstimateDraft m_draft;
    // The production-element and part lines of every item but the one on view in its grid.
    QList<clsCsMakeElmt> CsMkElms;
    QList<clsCsCmpltElmt> CsCpElms;
    // The screen's own change flag, for what no change tracker sees.
    bool ScreenEdited = false;
    // Set while a handler rebuilds the screen: the handlers that would react do nothing.
    bool InProcess = false;
    // The text of a field (or grid cell) when it received the focus (its editing began).
    QString FocusText;
    // 顧客ID and 顧客枝番 as the last save registered them.
    QString SavedCustId;
    int32_t SavedCustSubId = 0;
    std::unique_ptr<clsIME> Ime;
    ItemInfoFolders m_itemFolders;
    QList<clsCtlTracker *> TextTrackers;
    QList<clsCtlTracker *> DateTrackers;
    QList<clsCtlTracker *> NumberTrackers;
    QList<clsCtlTracker *> ComboTrackers;
};
