// マスタ見積一覧: finds, opens and prints the template estimates. The grid lists one template per
// row, narrowed by the tab (product class of the items) and six filters: the product code
// (starts with), the product name and the item's 種目, 採型区分, 名称 and 形式 (contain). The
// item combos offer the price tables' values, each list narrowed by the combos above it.
//
// From the grid the user adds, copies, edits and deletes templates in the editor frmMsEstimate;
// the grid takes over what the editor reports without reading the list again. The two print
// buttons preview every template that meets the filters: the list (repMstEstList) or the
// templates themselves (repMstEstimate), in the order of the user's header sorts.
//
// The opener calls Load(), shows the screen modally when Loaded(), and releases it afterwards.
#pragma once

#include "ui/basControlUtil.h"
#include "ui/basScreenKit.h"
#include "ui/clsSortHistory.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

class FlexGrid;
class ImText;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TabStrip;
class clsMstEstimate;

class frmMsEstimateList : public QueryUnloadDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum Col : int {
        ColNo = 0,
        ColProductId = 1,
        ColProductCd = 2,
        ColProductNm = 3,
        ColPriceSmall = 4,
        ColPriceMiddle = 5,
        ColPriceBig = 6
    };
    // Tabs of tabEstList.
    enum Tab : int { TabProsthesis = 0, TabOrthosis = 1, TabSeating = 2, TabOther = 3, TabAll = 4 };

    // The two printouts are report layouts above this screen; start-up installs them here. The
    // document previews the templates meeting `where` in `order`; the list previews their list.
    using EstimatePrinter = std::function<void(const QString &where, const QString &order)>;
    static void SetPrintHandlers(EstimatePrinter estimates, EstimatePrinter list);

    explicit frmMsEstimateList(QWidget *parent = nullptr);
    ~frmMsEstimateList() override;

    // Fills the lists and the grid (tab 義肢). A failure is reported through ShowError and
    // leaves Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }

    // The condition of the filters and the tab on [マスタ見積情報], without WHERE.
    QString MakeWhereString() const;
    // The ORDER BY list the printouts use: the header sorts since the last tab change, the
    // latest first ("" when the user has not sorted).
    QString PrintOrderString() const;

    // ---- controls ----
    QLabel *lblTop = nullptr;
    QLabel *lblTitle = nullptr;
    QGroupBox *fraHeader = nullptr;
    ImText *txtProductCd = nullptr;
    ImText *txtProductNm = nullptr;
    QComboBox *cboItem = nullptr;
    QComboBox *cboPickKbn = nullptr;
    QComboBox *cboName = nullptr;
    QComboBox *cboForm = nullptr;
    TabStrip *tabEstList = nullptr;
    FlexGrid *flxEstList = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdListPrt = nullptr;
    QPushButton *cmdEstPrt = nullptr;
    QPushButton *cmdClose = nullptr;
    QLabel *lblBottom = nullptr;

protected:
    // Nothing to ask: the screen only lists.
    bool QueryUnload() override { return true; }
    // Saves the window position.
    void Form_Unload() override;

private:
    void BuildControls();
    void BuildFilters();
    void BuildGrid();
    void ConnectControls();
    void FillCascade(QComboBox *combo);
    void ShowEstList();
    void ShowRow(int row, const QString &number, const clsMstEstimate &h);
    QString PriceWithTax(const QString &price) const;
    void ShowMsEstimate(int32_t mode);
    void PrintList(bool estimates);

    // Filter events.
    void Filter_GotFocus(QWidget *filter);
    void Filter_Validate(QWidget *filter);
    void Filter_LostFocus(QWidget *filter);
    QString FilterText(QWidget *filter) const;

    void tabEstList_Click(int previousTab);
    void flxEstList_AfterSort(int col, int order);
    void flxEstList_DblClick(int row, int col);

    bool m_loaded = false;
    bool m_loading = false;
    QString m_entryText;
    QString m_taxRate = QStringLiteral("0");
    clsSortHistory m_sortHistory;
};
