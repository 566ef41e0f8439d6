// The frame of the estimate editor that every tab shares: the header above the tabs (見積名称,
// 顧客番号, 氏名, 見積番号, 作業状況, 価格設定年度, the six command buttons), the tab strip, the
// buttons below it, the controls repeated on several tabs (control arrays whose index is the tab)
// and the state every tab reads.
//
// Each tab of frmCsEstimate is a class of its own that derives (virtually) from this frame and
// owns its controls and the logic of its tab; the window derives from all the tabs. A tab reaches
// another tab or the window only through the virtual functions declared here (the coordinator
// interface), which the tab that owns the operation or the window implements.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class ImDate;
class ImNumber;
class ImText;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QPushButton;
class QWidget;
class TabStrip;
class clsCsEstAsk;
class clsChart;
class clsClaim;
class clsCsCmpltElmt;
class clsCsEstimate;
class clsCsItem;
class clsCsMakeElmt;
class clsCustomer;
class clsCtlTracker;
class clsIME;
class clsIns;
struct clsCsEstimateDraft;

class frmCsEstimateFrame {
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
    // Columns of flxMkElm; the hidden McHand holds the unit price a line keeps of its own.
    enum MkElmCol : int { McSel = 1, McMakeElmt, McMaterials, McSuryo, McMstPrice, McPrice, McHand };
    // Columns of flxCpElm; the hidden CcHand as McHand.
    enum CpElmCol : int { CcSel = 1, CcPartsNm, CcForm, CcPartsCd, CcMaker, CcSuryo, CcMstPrice, CcPrice, CcHand };
    // Columns of flxPrint: the five documents' ticks, then the billing row.
    enum PrintCol : int { PcEst = 1, PcItm, PcDtl, PcAsk, PcPay, PcInsNo, PcClaimNm };

    virtual ~frmCsEstimateFrame();

    // True when the screen's own change flag or any change tracker is raised.
    bool IsEdited() const;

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

    // ---- controls repeated on several tabs ----
    // The totals: lblEstTotal(0) in the product frame of tab 0; the four labels of index 1 to 4
    // on the item, element, parts and schedule tabs.
    QLabel *lblSubtotal1[5] = {};
    QLabel *lblSubtotal2[5] = {};
    QLabel *lblTax[5] = {};
    QLabel *lblEstTotal[5] = {};
    // The item switch, the item shown and the page sum of tabs 1 to 3, and their row buttons.
    QComboBox *cboSelectItem[4] = {};
    QLabel *lblItemName[4] = {};
    QLabel *lblItemIdx[4] = {};
    QLabel *lblItem[4] = {};
    QLabel *lblPickKbn[4] = {};
    QLabel *lblSumPrice[4] = {};
    QPushButton *cmdUp[4] = {};
    QPushButton *cmdDown[4] = {};
    QPushButton *cmdAdd[4] = {};
    QPushButton *cmdCopy[4] = {};
    QPushButton *cmdLineDel[4] = {};
    QPushButton *cmdAllDel[4] = {};
    // The document buttons: index 0 ﾌﾟﾚﾋﾞｭｰ and 1 印刷 on tab 5; 2 the button of the simple print
    // frame on tab 0.
    QPushButton *cmdEtcPrt[3] = {};
    QPushButton *cmdOpnPrt[3] = {};

protected:
    frmCsEstimateFrame();

    // ======== The coordinator: what a tab asks of another tab or of the window ========
    // The window, as the parent of dialogs and the context of connections.
    virtual QWidget *Window() = 0;
    // The 見積ID the screen's content is stored under ("" while it is not stored).
    virtual QString StoredEstId() const = 0;
    // Schedule tab: computes the four amounts from every line, the discounts and the tax rate and
    // shows them; false after an overflow (123 "見積金額") or another failure (901), all amounts
    // then 0.
    virtual bool RecalcTotals() = 0;
    // Clears part of the estimate: 0 all estimate data (見積クリア), 1 what a template pick
    // replaces, 2 only the stage, dates and claims (再来受付). Errors go to the caller.
    virtual void ClearEstimatePart(int ClearKind) = 0;
    // Replaces the screen by the stored estimate estId in edit mode, asking first about unsaved
    // changes. Answers whether the estimate was opened.
    virtual bool OpenChosenEstimate(const QString &estId) = 0;
    // Basic tab: the billing rows (法別No, and 請求先No, 請求先コード and 請求先), the price
    // class of the customer (大人, 中人, 小人) and the side of the chart; 内金額's state.
    virtual void GetInsClaimInput(QList<clsIns> &Inss, QList<clsClaim> &Claims) const = 0;
    // Basic tab: the claim each row of the billing grid stands for, from the rows' showing to the
    // save: the 請求No of the stored claim the row was read with, or a number below 0 of the row's
    // own. Of grid row Row (1 to 4), and of the billing rows top to bottom as GetInsClaimInput
    // gives them.
    virtual int RowClaimNo(int Row) const = 0;
    virtual QList<int> BillingRowClaimNos() const = 0;
    virtual QString PriceClass() const = 0;
    virtual QString ChartSide() const = 0;
    virtual void SetPartialPaymentState() = 0;
    // Basic tab: 内金額 as a number, and shown.
    virtual double PartialPayment() const = 0;
    virtual void SetPartialPayment(double Amount) = 0;
    // Basic tab: the product frame's 製品コード (as typed) and 製品名称, and a template's shown.
    virtual QString ProductCode() const = 0;
    virtual QString ProductName() const = 0;
    virtual void ShowProduct(const QString &ProductCd, const QString &ProductNm) = 0;
    // Print tab: rebuilds the print lines from the billing rows; the estimate total changed.
    virtual void RefreshPrintTab() = 0;
    virtual void EstTotalChanged() = 0;
    // Line tabs: the sums of the 価格 of every element line and of every parts line (an overflow
    // is raised); the lines of rows that are no items dropped, then the totals (false when they
    // could not be computed).
    virtual void GetLineSums(int32_t &MkSum, int32_t &CpSum) const = 0;
    virtual bool PurgeItemLines() = 0;
    // Window: the draft as the screen shows it, every tab reading its part (the keys are the
    // screen's). Errors go to the caller.
    virtual void ReadDraft(clsCsEstimateDraft &Draft) const = 0;

    // ======== The frame's own controls and helpers (frmCsEstimateFrame.cpp) ========
    // Sets InProcess and the hourglass for a handler that rebuilds the screen and clears both
    // when it ends, however it ends.
    class BusyScope {
    public:
        explicit BusyScope(frmCsEstimateFrame *screen);
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        frmCsEstimateFrame *m_screen;
    };
    // The header frame and, to its right, the six command buttons.
    QWidget *BuildHeader();
    // The tab strip with one page per tab, each holding the frame fraData(i) its tab is built in.
    void BuildTabStrip();
    // Below the tabs: the title, the mode and the four buttons 反映, キャンセル, 削除 and 閉じる.
    QLayout *BuildCommandRow();
    // The four total labels of tab index with their captions, as one row.
    QWidget *BuildTotals(QWidget *parent, int index);
    // The six row buttons under the grid of tab index.
    QWidget *BuildRowButtons(QWidget *parent, int index);
    // Shows the four amounts, formatted "#,##0", on every group of total labels.
    void SetTotalLabels(double SubtotalAmt1, double SubtotalAmt2, double TaxAmt, double TotalAmt);
    // The screen's own change flag and every change tracker set to Flag.
    void SetEdited(bool Flag);
    // A change tracker on every input of the window (text, date, number and list boxes); all
    // dropped again as the window closes.
    void AttachTrackers();
    void DetachTrackers();
    // 未払: the stage shown becomes 未回収 once confirmed (902 when it already is).
    void cmdPayNo_Click();
    // Sets the stage number (lblStNo) and shows its name in lblStatus.
    void SetStageNo(const QString &StageNo);
    // The header's part of the draft: 見積番号 (none while "(自動採番)"), 見積名称, 価格設定年度,
    // the totals shown on the schedule tab, the editor, and whether the stage shown is 未回収. Show
    // puts 見積番号, 見積名称, 価格設定年度 and the stage of a stored header on the screen.
    void ReadHeaderInto(clsCsEstimateDraft &Draft) const;
    void ShowHeader(const clsCsEstimateDraft &Draft);
    // A date box as the header stores it ("yyyy/mm/dd 00:00:00"), as a claim stores it
    // ("yyyy/mm/dd"), and an amount box as text ("0" when empty).
    static QString StoredDateTime(const ImDate *Box);
    static QString StoredDate(const ImDate *Box);
    static QString StoredAmount(const ImNumber *Box);
    // The numeric value of a system setting; a missing row or an empty value counts as 0.
    static double SystemSetting(int32_t No);

    // ======== State shared by every tab ========
    // The number labels' text for a number not assigned yet, and the hint the era box shows
    // while it does not have the focus.
    static inline const QString AutoNumber = QStringLiteral("(自動採番)");
    static inline const QString EraExample = QStringLiteral("和暦入力_例_h010401");
    // The stage shown once 未払 is confirmed; the header is then stored with 処理区分 99.
    static inline const QString StageUncollected = QStringLiteral("未回収");
    // The screen's own change flag, for what no change tracker sees, and the change trackers of
    // its inputs (attached when the screen loads).
    bool ScreenEdited = false;
    QList<clsCtlTracker *> TextTrackers;
    QList<clsCtlTracker *> DateTrackers;
    QList<clsCtlTracker *> NumberTrackers;
    QList<clsCtlTracker *> ComboTrackers;
    // Set while a handler rebuilds the screen: the handlers that would react do nothing.
    bool InProcess = false;
    // The text of a field (or grid cell) when it received the focus (its editing began).
    QString FocusText;
    std::unique_ptr<clsIME> Ime;
};
