// 法別-請求先対応一覧: the billing parties of each insurance-law category (table 法別請求対応) on
// the master list screen, in 法別-name order. A pair is put together from two other masters: the
// 法別 chosen from its list or typed as its number, the 請求先 typed as its code or chosen; the
// names are looked up at once. Each row is checked as soon as the cursor leaves it, the cursor
// going back to its 法別 cell; rows are ticked 削除 and deleted on 反映. No cell has a length
// limit and the input method is never switched.
#pragma once

#include "masterscreens/frmMasterList.h"

class frmInsuranceData : public frmMasterList {
public:
    explicit frmInsuranceData(QWidget *parent = nullptr);
    static MasterListDescription Describe();

    // The grid's columns of the pair's halves.
    static constexpr int kInsNo = 3, kIns = 4, kClaimNo = 5, kClaimCd = 6, kClaimNm = 7;

protected:
    void grid_BeforeEdit(int row, int col, bool *cancel) override;
    bool TakesEntry(int row, int col) const override;
    void EndEdit(int row, int col) override;
    int LeaveCell(int left, int oldRow, int oldCol, int newRow, int newCol) override;
    int CheckLeftRow(int row) override;
    int FindingColumn(int) const override { return kIns; }
    void ShowFinding(int finding) override;
    void PaintTick(int row, bool ticked) override;
    int PreSaveCheck() override;

private:
    bool Empty(int row, int col) const;
    // The lookups of a typed or chosen 法別 and 請求先.
    void TakeIns(int row, const QString &typed);
    void TakeClaim(int row, const QString &typed);

    QString m_oldText; // the text of the cell when its edit began
};
