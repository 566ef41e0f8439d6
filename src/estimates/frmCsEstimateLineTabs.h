// The element and parts tabs of the estimate editor (tabs 2 and 3, 採型/製作要素 and 完成用部品),
// one class for both: they differ only in their grid and record type. They build on the item tab,
// since every line belongs to an item row.
//
// The line pages hold the lines of one item at a time (templates/basHeldLines): the item on view
// stands in flxMkElm / flxCpElm (its number in lblItemIdx(2) / (3)), every other item's lines in
// CsMkElms / CsCpElms, never both. A line tab that is left gives its lines back and shows no item
// until it is entered again. The lines are edited through the line grids both estimate editors
// share (templates/basLineGrids): lists that also take typing, element lines priced for the
// customer's class, part lines from 価格部品, 数量 and 価格 typed as numbers. Every committed
// edit, changed or not, shows the page sum anew, runs the totals and marks the estimate changed.
// The six row buttons under each grid (basGridRows) keep the grid's rows; on the item grid the
// lines of each item follow its row.
//
// Here too the template side of the estimate: a template picked (▼ beside 製品コード) fills the
// items and lines, the estimate is registered as a template (マスタ見積へ登録), and every line is
// priced anew from the tables (frmCsEstimateTemplate.cpp).
#pragma once

#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsMakeElmt.h"
#include "estimates/frmCsEstimateItemTab.h"
#include "templates/basGridRows.h"
#include "templates/basHeldLines.h"

#include <QList>
#include <QString>
#include <functional>

class FlexGrid;
class QFrame;
class clsCsItem;
class clsMstItem;
class clsMstMakeElmt;
class clsMstCmpltElmt;
struct clsCsEstimateDraft;

class frmCsEstimateLineTabs : public frmCsEstimateItemTab {
public:
    // ---- controls: tabs 2 and 3, the line grids ----
    FlexGrid *flxMkElm = nullptr;
    FlexGrid *flxCpElm = nullptr;

protected:
    void BuildLineTab(QFrame *frame, int index);
    void ConnectLinesHandlers();
    // The grey columns of the two line grids: 価格 of flxMkElm, ﾒｰｶｰ名 and 価格 of flxCpElm.
    void ShadeMakeElmtGrid();
    void ShadeCmpltElmtGrid();

    // ---- the line pages ----
    // The controls of the line page of tab TabMkElm or TabCpElm.
    LinePage LineTab(int Tab) const;
    // The item switch rebuilt from the item rows and the chosen item's lines put on view.
    void RefreshMakeElmtSwitch(QList<clsCsMakeElmt> &Lines);
    void RefreshCmpltElmtSwitch(QList<clsCsCmpltElmt> &Lines);
    // A line tab with no item on view and an empty item switch.
    void EmptyLineTab(int Tab);
    // The line steps of a tab change: only the item switch of the tab entered is enabled, the
    // tab left gives its lines back, the tab entered shows its item.
    void LineTabsFollow(int PreviousTab, int Tab);
    void cboSelectItem_Click(int Index);
    // Every line of the estimate: the held lines followed by those of the item on view.
    void GetMakeElmtLines(QList<clsCsMakeElmt> &Lines) const;
    void GetCmpltElmtLines(QList<clsCsCmpltElmt> &Lines) const;
    // Drops the held lines of rows that are no items, then the totals (false when they could not
    // be computed).
    bool PurgeItemLines() override;
    void GetLineSums(int32_t &MkSum, int32_t &CpSum) const override;
    // The items and lines of a stored draft: TakeLines makes its lines the held lines; ShowLines
    // puts its items into the item rows, and a line tab in front shows its item (the other shows
    // none until it is entered). ClearLines empties the item rows, the held lines and both line
    // tabs, their item switches too unless KeepSwitches.
    void TakeLines(const clsCsEstimateDraft &Draft);
    void ShowLines(const clsCsEstimateDraft &Draft);
    void ClearLines(bool KeepSwitches = false);
    // The lines, then the items in use with the lines following them (GetCsItemInput). False
    // when the estimate has no line at all.
    bool GetCsLinesInput(QList<clsCsItem> &CsItems, QList<clsCsMakeElmt> &CsMkElms,
                         QList<clsCsCmpltElmt> &CsCpElms) const;

    // ---- templates and prices (frmCsEstimateTemplate.cpp) ----
    // ▼ beside 製品コード: the templates whose code begins with the typed one (one taken at once,
    // several through the picker). The chosen template replaces the estimate part of the screen
    // (ClearEstimatePart 1): its code and name, its items, and its lines at the template's prices
    // for the customer's class; then the totals and the estimate name (the template's with
    // setting No 44 "1", else the automatic one). Nothing found or chosen changes nothing.
    void cmdProductSelect_Click();
    // マスタ見積へ登録: the draft's items and lines stored as a new template under the code and
    // name the registration dialog accepts, every line priced anew from the tables for the three
    // classes, in one transaction (basCsEstimateTemplate). The screen keeps its lines under their item rows; only the
    // product code and name change.
    // Whether the estimate holds items the grid cannot show, said (message 901) when so: what is
    // taken from the screen (a template registered) would carry the shown items only.
    virtual bool RefusedForItemsNotShown() { return false; }
    void cmdInsEstMst_Click();
    // Re-prices every line of every item in use from the tables, for the customer's class: the held
    // lines and the lines on view in either grid (with their ﾏｽﾀ価格 and the page sum). A line the
    // tables give no price (not found, or lacking what the lookup needs) keeps its price. A price
    // not found or found more than once (the first row's) is logged by each pass that prices it;
    // after the run message 902 says so once and the day's log is opened. The totals are the
    // caller's.
    void UpdKakakuPrice();

    // The production-element and part lines of every item but the one on view in its grid.
    QList<clsCsMakeElmt> CsMkElms;
    QList<clsCsCmpltElmt> CsCpElms;
    // The over-long texts of the stored lines as they were read, stored as read when not changed.
    LineTextsAsRead MkElmsAsRead;
    // The item rows' texts read longer than their columns (kept as read at the save).
    LineTextsAsRead ItemsAsRead;
    LineTextsAsRead CpElmsAsRead;

    // The draft's lines read whole before they are stored or registered as a template
    // (LinesReadWhole); false, the refusal said, when one is not.
    // A refusal puts the clerk on the line it names (BringToLine).
    bool DraftLinesReadWhole(const clsCsEstimateDraft &Draft);
    // The line tab Tab with the lines of the ItemNo-th item row on view and the cell of row Row
    // and column Col current, the focus in its grid.
    void BringToLine(int Tab, const QString &ItemNo, int Row, int Col);

private:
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
    // The chosen template (製品ID, 製品コード, 製品名称) on the screen.
    void FillFromTemplate(const QString &ProductId, const QString &ProductCd, const QString &ProductNm);
    // What of a template the estimate cannot hold as it is ("種目1の1行目の「部品名称」が100文字を
    // 超えています。", "種目は6件あり、…"); empty where it all fits.
    QString TemplatePastTheEstimate(const QList<clsMstItem> &Items, const QList<clsMstMakeElmt> &MkElms,
                                    const QList<clsMstCmpltElmt> &CpElms) const;
};
