// 顧客見積作成: the six-tab screen on which one customer estimate is created, edited, re-priced,
// saved, deleted and printed.
//
// The opener sets EditMode (0 add, 1 edit, 2 delete) and EstId (the 見積ID to open; "" for a new
// estimate), asks Loaded() (which loads the screen), shows it modally only when true, and
// afterwards reads Updated() (and EstId()). The menu opens it with 0 and "", the estimate list
// with 1 or 2 and the chosen 見積ID.
//
// The window coordinates one class per tab, each owning its controls and its tab's logic
// (frmCsEstimateBasicTab, frmCsEstimateItemTab, frmCsEstimateLineTabs, frmCsEstimateScheduleTab,
// frmCsEstimatePrintTab); every tab derives from the frame
// (frmCsEstimateFrame: the header, the commands, the totals, the shared state) and reaches the
// others only through the frame's virtual functions, which the window implements where an
// operation spans tabs. The window derives from the tabs, so a control is named as one member
// of the screen (frm->flxIns). The estimate edited is one draft value (clsCsEstimateDraft): its
// keys live there alone; the save (clsCsEstimateSaver), the print and the template registration
// read it.
//
// The window's own files:
//   frmCsEstimate.cpp          loading, modes, set-up, the commands that clear, replace or
//                              re-price the estimate, tab change, edited state, closing
//   frmCsEstimateLoad.cpp      a stored estimate on the screen, and the dates and amounts the
//                              tabs copy from each other
//   frmCsEstimateSave.cpp      the draft read from the tabs, saving and deleting
#pragma once

#include "estimates/clsCsEstimateDraft.h"
#include "estimates/frmCsEstimateBasicTab.h"
#include "estimates/frmCsEstimateLineTabs.h"
#include "estimates/frmCsEstimatePrintTab.h"
#include "estimates/frmCsEstimateScheduleTab.h"
#include "templates/basItemGrid.h"
#include "ui/basScreenKit.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

class clsProducer;

class frmCsEstimate : public QueryUnloadDialog,
                      public frmCsEstimateBasicTab,
                      public frmCsEstimateLineTabs,
                      public frmCsEstimateScheduleTab,
                      public frmCsEstimatePrintTab {
    Q_OBJECT
public:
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

    // The estimate list in selection mode, installed by the program at start-up: it loads the
    // list (OpenMode 0), shows it modally when it loaded (clearing the hourglass the caller set
    // first) and answers the 見積ID of the estimate chosen, "" when none was. While none is
    // installed, 顧客見積検索 shows disabled.
    using EstimateListOpener = std::function<QString(QWidget *parent)>;
    static void SetEstimateListOpener(EstimateListOpener opener);
    static bool HasEstimateListOpener();

protected:
    bool QueryUnload() override;
    void Form_Unload() override;

private:
    // The tests reach the screen's private operations through it.
    friend struct CsEstimateProbe;

    // ======== Frame (frmCsEstimate.cpp) ========
    QWidget *Window() override { return this; }
    QString StoredEstId() const override { return m_draft.EstId; }
    void BuildControls();
    // Set-up by mode; each true on success (an error is reported and answers false).
    bool SetModeTitle();
    bool InitComboBoxes();
    bool InitEstimate();
    bool SetControlsByMode();
    // Each tab clears its part: the stage, with 0 the product frame, discounts and notes, with 0
    // and 1 the name, product and lines, always the dates and the print tab.
    void ClearEstimatePart(int ClearKind) override;
    // The header of an estimate not stored yet: no 見積ID, "(自動採番)" as 見積番号 and the
    // current price year.
    void ShowUnnumberedEstimate();
    // Replaces the screen by the stored estimate estId in edit mode; with unsaved changes the
    // user is asked first (201 "見積": Yes saves, and a failed save keeps the screen; Cancel
    // keeps it). Answers whether the estimate was opened.
    bool OpenChosenEstimate(const QString &estId) override;
    void ConnectFrameHandlers();
    void tabCsEst_Click(int previousTab);
    void cmdNew_Click();
    void cmdEstList_Click();
    void cmdClear_Click();
    void cmdCancel_Click();
    // The system's tax rate, every line re-priced from the tables, the totals; marked changed.
    void RepriceEstimate();
    // 個人クリア: the customer's personal data emptied and the customer unnumbered, the lines
    // re-priced and the estimate unnumbered, to be stored as new.
    void cmdPrivateClear_Click();
    // 価格更新: the system's tax rate, the lines re-priced, the totals, the current price year.
    void cmdNewPrice_Click();
    // 再来受付: a new estimate for the returning customer: stage, dates and claims cleared, the
    // lines re-priced, unnumbered, add mode. Customer, items and lines stay.
    void cmdReCome_Click();

    // ======== A stored estimate on the screen, the copies (frmCsEstimateLoad.cpp) ========
    // The dates and amounts the tabs copy from each other.
    void ConnectMirrorHandlers();
    // Reads the estimate of OpenedEstId (ReadStoredCsEstimate) and shows it tab by tab, then the
    // totals; 121 "見積" and false when it is not stored. Database errors go to the caller.
    bool LoadEstimate();
    // The header's parts on the tabs that show them, its 見積ID the draft's; 内金額 from the
    // first claim.
    void ShowEstimateHeader(const clsCsEstimateDraft &Draft);
    // Claims into the billing rows of flxIns and the print lines and claim rows of the print tab
    // (the first four; further claims have no row).
    void ShowClaims(const QList<clsCsEstAsk> &Claims);
    // 採型日 and the delivery dates as the certificate dates of the print tab and in the simple
    // print frame, and back.
    void idtPickPtnDate_Change();
    void idtDelvFinDate_Change();
    void idtDelvPlnDate_Change();
    // 領収書発行日 of the first claim into the simple print frame.
    void idtPayPrtDate_Change(int Index);
    // The simple print frame's dates into the inputs they stand for.
    void idtPickPtnDate2_Change();
    void idtDelvFinDate2_LostFocus();
    void idtPayPrtDate2_Change();

    // ======== The draft, saving and deleting (frmCsEstimateSave.cpp) ========
    // Stores the estimate shown in one transaction (clsCsEstimateSaver): first the customer,
    // address, billing parties, ordering institution, doctor, chart and staff are registered
    // (asking where a typed value differs from the stored one), then the header, items, lines and
    // claims are written. True when committed, EstNo then holding the stored 見積番号. A refusal
    // or a failure rolls everything back before any message and leaves the screen as it was.
    bool SaveEstimate(QString &EstNo);
    // The draft from the screen, as the save stores it: the keys, then each tab's part, then
    // what spans tabs (内金額 as claim 1's 領収金額, the stage and the completion dates).
    void ReadDraft(clsCsEstimateDraft &Draft) const override;
    // The 見積ID the screen's content is stored under ("" unnumbers it), with its mirror.
    void SetDraftEstId(const QString &EstId);
    // 反映: saves, then shows the estimate as stored (a new one in edit mode).
    void cmdExec_Click();
    // 削除: deletes the estimate's claims, lines, items and header, then closes the screen.
    void cmdDel_Click();
    // The draft's header and its production staff.
    void GetCsEstimateInput(clsCsEstimate &CsEst, clsProducer &Producer) const;
    // The amounts and dates of the print tab's claim slots into the claims (one per billing row,
    // in order); 内金額 becomes claim 1's 領収金額.
    void SetCsEstAskInput(QList<clsCsEstAsk> &CsEstAsks) const;
    // The stage the dates give (9 to 2), 1 when every billing row has its 入金日.
    int32_t GetProcKbnNo() const;

    // ======== The window's state ========
    bool m_loaded = false;
    bool m_loadTried = false;
    bool m_updated = false;
    int32_t m_editMode = 0;
    // The estimate edited: its keys are the screen's only keys; the rest is what ReadDraft last
    // read from the controls.
    clsCsEstimateDraft m_draft;
    // Items stored beyond the rows of the item grid (an estimate of six items), said when the
    // estimate opens: the screen stores nothing over them (SaveEstimate refuses).
    ItemsBeyondGrid m_itemsBeyondGrid{QStringLiteral("見積")};
    bool RefusedForItemsNotShown() override;
};
