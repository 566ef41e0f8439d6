// 顧客見積一覧: the searchable list of customer estimates. Tab 0 holds the conditions, tab 1 the
// customers having a matching estimate (ticks there narrow the estimates), tab 2 the estimates.
// Each arrival on tab 1 or 2 reads the database again with the conditions then in force.
//
// Three openers use it; each loads it (Load), asks Loaded() and shows it modally when true:
//  - the menu's 顧客見積管理: OpenMode 1 (management: edit, delete, print, CSV);
//  - the estimate editor's 顧客見積検索: OpenMode 0 (selection), reads EstId ("" nothing chosen);
//  - the record picker's 見積詳細: DetailMode 1 with the customer's two names, opened directly
//    on tab 2 with every stage ticked; reads Cancel and, when false, EstId.
// OpenForSelection and OpenForDetail run those two openings.
//
// In management mode the estimate list's actions (frmCsEstimateListActions.cpp) open the current
// estimate in the estimate editor for editing or deleting and afterwards rewrite its row in place
// or remove it; print or preview the list (repCsEstList) with or without amounts, reading the
// estimates again in the order of the header sorts; and write the file EstListCsv of every
// estimate matching the conditions, in 見積ID order.
#pragma once

#include "estimates/clsCsEstimateManager.h"
#include "ui/clsSortHistory.h"

#include "ui/basScreenKit.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class FlexGrid;
class ImDate;
class ImText;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TabStrip;
class clsChart;
class clsCodePicker;
class clsCsEstimate;
class clsCustomer;

struct ListFileLoss;

class frmCsEstimateList : public EntryTakingDialog {
    Q_OBJECT
public:
    // Tabs of tabEstList.
    enum Tab : int { TabConditions = 0, TabCustomers = 1, TabEstimates = 2 };
    // Columns of flxCustList.
    enum CustCol : int { CcCheck = 1, CcCustId, CcCustSubId, CcCustNo, CcName, CcKana, CcTel, CcPref, CcCity, CcCount };
    // Columns of flxEstList.
    enum EstCol : int {
        EcEstId = 1,
        EcCustNo,
        EcName,
        EcEstNo,
        EcPickPtnDate,
        EcDelvFinDate,
        EcProductCd,
        EcEstNm,
        EcEstSum,
        EcOrder,
        EcStage,
        EcCount
    };
    // Slots of the estimate list's sort history.
    static constexpr int kSortSlots = 11;

    explicit frmCsEstimateList(QWidget *parent = nullptr);
    ~frmCsEstimateList() override;

    // ---- set by the opener before loading ----
    void SetOpenMode(int32_t mode) { m_openMode = mode; }
    int32_t OpenMode() const { return m_openMode; }
    void SetDetailMode(int16_t mode) { m_detailMode = mode; }
    void SetCustName1(const QString &name) { m_custName1 = name; }
    void SetCustName2(const QString &name) { m_custName2 = name; }

    // Loads the screen; an error is reported and leaves Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // ---- read by the opener afterwards ----
    QString EstId() const { return m_estId; }
    int32_t EditMode() const { return m_editMode; }
    bool Cancel() const { return m_cancel; }

    // The estimate editor's 顧客見積検索: the 見積ID chosen, "" when none.
    static QString OpenForSelection(QWidget *parent);
    // The record picker's 見積詳細: true with the 見積ID when an estimate was chosen.
    static bool OpenForDetail(QWidget *parent, const QString &custName1, const QString &custName2, QString &estId);

    // ---- the search ----
    // The WHERE text (without WHERE) of the conditions of tab 0; "" when none is in force.
    QString MakeWhere() const;
    // The condition a clerk easily leaves as it stands: the preset stage ticks leave out 入金済.
    // The words that say so, or "" when 入金済 is ticked (or no stage is).
    QString PaidStageNote() const;
    // MakeWhere with the customers ticked on tab 1.
    QString MakeWhereCust() const;
    // The ORDER BY text of the estimate list's header sorts ("" when none since its last fill).
    QString EstOrderText() const { return m_sortHistory.OrderText(); }
    // The column of the latest header sort of the estimate list; 0 for none.
    int LastSortedCol() const { return m_sortHistory.SortedCol(); }
    const clsSortHistory &EstSortHistory() const { return m_sortHistory; }
    // An empty sort history of the estimate list: its sort fields, the name column with 名前2,
    // and 見積ID ascending after the sorts.
    static clsSortHistory NewEstSortHistory();
    // The 法別 names left out of the printed list (section EstExclusion, key InsName).
    QString ExclusionText() const { return m_exclusion; }
    // Writes one data row of flxEstList.
    void SetEstRow(int row, const clsCsEstimate &est, const clsCustomer &cust, const clsChart &chart);
    // Writes the file EstListCsv: a header line and a line per estimate of the joined list not
    // read yet (with its customer, empty fields when it has none). A failure is
    // reported (message 901) and answers false; an earlier file of that name then stays as it was.
    // What the file lost to CP932 goes to loss.
    bool WriteEstListCsv(const QString &path, clsCsEstimateManager::ListWithMst &rows, ListFileLoss *loss = nullptr);

    // ---- controls ----
    QLabel *lblTitle = nullptr;
    TabStrip *tabEstList = nullptr;
    std::array<QWidget *, 3> fraData{};
    // tab 0
    QGroupBox *fraPersonal = nullptr;
    QGroupBox *fraBasic = nullptr;
    QGroupBox *fraPeriod = nullptr;
    QGroupBox *fraChart = nullptr;
    ImText *txtCsNo = nullptr;
    QPushButton *cmdCustSelect = nullptr;
    ImText *txtName1 = nullptr;
    ImText *txtName2 = nullptr;
    ImText *txtKana1 = nullptr;
    ImText *txtKana2 = nullptr;
    ImDate *idtBirth = nullptr;
    ImText *txtZip = nullptr;
    QComboBox *cboPref = nullptr;
    QComboBox *cboCity = nullptr;
    ImText *txtAddr = nullptr;
    ImText *txtTelNo = nullptr;
    QComboBox *cboIns = nullptr;
    ImText *txtClaimCd = nullptr;
    ImText *txtClaimNm = nullptr;
    QPushButton *cmdClaimSelect = nullptr;
    ImText *txtEstNo = nullptr;
    std::map<int, QCheckBox *> chkProcKbn; // by stage number
    ImText *txtProductCd = nullptr;
    QPushButton *cmdProductSelect = nullptr;
    ImText *txtProductNm = nullptr;
    QComboBox *cboProducer = nullptr;
    std::array<ImDate *, 2> idtRecvDate{};
    std::array<ImDate *, 2> idtPickPtnDate{};
    std::array<ImDate *, 2> idtDelvFinDate{};
    std::array<ImDate *, 2> idtLifeEnd{};
    ImText *txtDiseaseNm = nullptr;
    ImText *txtOrderCd = nullptr;
    ImText *txtOrderNm = nullptr;
    QPushButton *cmdOrderSelect = nullptr;
    QComboBox *cboDoctor = nullptr;
    // tab 1
    FlexGrid *flxCustList = nullptr;
    QLabel *txtCustCnt = nullptr;
    // Beside an empty list: PaidStageNote.
    QLabel *lblCustHint = nullptr;
    // tab 2
    FlexGrid *flxEstList = nullptr;
    QLabel *txtEstCnt = nullptr;
    QLabel *lblEstHint = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    std::array<QPushButton *, 4> cmdPrint{};
    QPushButton *cmdCsv = nullptr;
    QPushButton *cmdClose = nullptr;

    // The pickers of the code boxes.
    clsCodePicker *OrderPicker() const { return m_orderPicker; }
    clsCodePicker *ClaimPicker() const { return m_claimPicker; }
    clsCodePicker *ProductPicker() const { return m_productPicker; }

protected:
    void done(int result) override;

    // What the estimate editor answered once closed: whether it saved (or deleted) the estimate,
    // and the 見積ID it showed last.
    struct EditorAnswer {
        bool Updated = false;
        QString EstId;
    };
    // Opens the estimate editor (frmCsEstimate) with the mode (1 edit, 2 delete) and the 見積ID
    // through the screen protocol and answers what it reported.
    virtual EditorAnswer RunEstimateEditor(int32_t mode, const QString &estId);

private:
    void BuildControls();
    QWidget *BuildConditions(QWidget *page);
    QWidget *BuildCustomerList(QWidget *page);
    QWidget *BuildEstimateList(QWidget *page);
    // The condition controls' lists and initial ticks.
    void FillConditions();
    void RefillDoctors(const QString &orderCd);
    void cboPref_LostFocus();

    void tabEstList_Click(int previousTab);
    bool SetButtons();
    void SetCustList();
    void SetEstList();
    void flxCustList_AfterSort(int col, int order);
    void flxEstList_AfterSort(int col, int order);
    void flxEstList_DblClick(int row, int col);
    // Chooses the current estimate (selection and detail mode) with the mode given, or opens it in
    // the estimate editor (management mode: 1 edit, 2 delete).
    void OpenEst(int32_t mode);
    void cmdSelect_Click();
    void cmdClose_Click();
    // After the editor saved: the row written again from the stored estimate, in its place
    // (the list is not sorted again).
    void RewriteEstRow(int row, const QString &estId);
    // After the editor deleted: the row removed, the rows below renumbered, the count shown.
    void RemoveEstRow(int row);
    // ---- the outputs of management mode (frmCsEstimateListActions.cpp) ----
    // Print (index 1, 2) or preview (0, 3) the list; 2 and 3 without amounts.
    void cmdPrint_Click(int index);
    void cmdCsv_Click();

    bool m_loaded = false;
    int32_t m_openMode = 0;
    int16_t m_detailMode = 0;
    QString m_custName1;
    QString m_custName2;
    QString m_estId;
    int32_t m_editMode = 0;
    bool m_cancel = true;
    QString m_exclusion;
    // The stage names (number, name) of table 処理区分, read once at loading.
    QList<std::pair<QString, QString>> m_stageNames;
    clsSortHistory m_sortHistory;
    clsCodePicker *m_orderPicker = nullptr;
    clsCodePicker *m_claimPicker = nullptr;
    clsCodePicker *m_productPicker = nullptr;
    // The entry text the code boxes and the prefecture box share.
    std::shared_ptr<QString> m_entryText;
};
