// 価格マスタ: the price browser. Its tab strip stPrice shows the five price tables of the price
// year in use, one grid per tab (PriceGrids.h); the five combos of the frame frExtract narrow
// the grid of the tab in view (what each combo filters depends on the tab). From a grid the
// user adds a row, copies the current row into a new one or edits it, each in the tab's row
// editor; the grid then shows the one row written, without reading the table again. The
// button 選択ﾘｽﾄ更新 rebuilds the production-element pick list 基本要素選択 from the price
// tables. Nothing is deleted here.
//
// The opener calls Load(), shows the screen modally when Loaded(), and releases it afterwards.
#pragma once

#include "ui/basScreenKit.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class FlexGrid;
class FractionBar;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TabStrip;

class frmKakakuList : public QueryUnloadDialog {
    Q_OBJECT
public:
    // The tabs of stPrice.
    enum Tab : int { TabItem = 0, TabBase = 1, TabAdd = 2, TabElmt = 3, TabParts = 4 };

    explicit frmKakakuList(QWidget *parent = nullptr);
    ~frmKakakuList() override;

    // Shows tab 0 with its filter lists and its whole table. A failure is reported through
    // ShowError and leaves Loaded() false.
    void Load();
    bool Loaded() const { return m_loaded; }
    // Whether the pick-list rebuild is running (the window takes no input then).
    bool Busy() const { return m_busy; }
    // The grid of the tab.
    FlexGrid *Grid(int tab) const { return m_grids[tab]; }

    // ---- controls ----
    // The control array Label_top: 4 and 5 the colour bands at the top and the bottom, 6 the
    // title, 13, 0, 1, 2 and 7 the captions of cboItem, cboPickKbn, cboName, cboForm and
    // cboPartsCd; the other indexes are not used.
    QLabel *Label_top[14] = {};
    QGroupBox *frExtract = nullptr;
    QComboBox *cboItem = nullptr;
    QComboBox *cboPickKbn = nullptr;
    QComboBox *cboName = nullptr;
    QComboBox *cboForm = nullptr;
    QComboBox *cboPartsCd = nullptr;
    TabStrip *stPrice = nullptr;
    FlexGrid *flxItem = nullptr;
    FlexGrid *flxBase = nullptr;
    FlexGrid *flxAdd = nullptr;
    FlexGrid *flxElmt = nullptr;
    FlexGrid *flxParts = nullptr;
    QPushButton *cbAdd = nullptr;
    QPushButton *cbCopy = nullptr;
    QPushButton *cbEdit = nullptr;
    QPushButton *cmdUpdate = nullptr;
    FractionBar *prgBsElm = nullptr;
    QPushButton *cbClose = nullptr;

protected:
    // Refused (message 902) while the pick list is being rebuilt.
    bool QueryUnload() override;
    // Saves the window position.
    void Form_Unload() override;

private:
    void BuildControls();
    void BuildFilters();
    void ConnectControls();
    QComboBox *Combo(int index) const { return m_combos[index]; }
    // The texts of the five combos, in chain order.
    QStringList FilterTexts() const;

    void ApplyLayout(int tab);
    void SetPrcFilters(int tab);
    void ClearPrcFilterLists();
    void LoadPrcGrid(int tab);

    void Filter_LostFocus(int combo);
    void stPrice_Click(int previousTab);
    void flx_DblClick(int tab);
    // Add (0), copy (5) or edit (1) in the row editor of the tab in view.
    void ShowPrcEditor(int tab, int16_t mode);
    void cmdUpdate_Click();
    void SetBusy(bool busy);

    FlexGrid *m_grids[5] = {};
    QComboBox *m_combos[5] = {};
    bool m_loaded = false;
    bool m_loading = false;
    bool m_busy = false;
};
