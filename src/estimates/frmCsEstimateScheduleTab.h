// The schedule and amounts tab of the estimate editor (tab 4): the dates of every stage from
// 受付日 to 入金実績日, the discounts and the tax rate the totals are computed with (frame
// fraCalc) and the estimate's notes. Empty planned dates follow 採型日 by the day counts of the
// system settings; the totals follow the discounts and the tax rate.
#pragma once

#include "estimates/clsCsEstimate.h"
#include "estimates/frmCsEstimateFrame.h"

#include <QString>
#include <array>
#include <utility>

class ImDate;
class ImText;
class QComboBox;
class QFrame;
class QGroupBox;
struct clsCsEstimateDraft;

class frmCsEstimateScheduleTab : public virtual frmCsEstimateFrame {
public:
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
    // What a refusal calls the rate boxes: their place in the formula the screen shows.
    static inline const QString kDiscount1Caption = QStringLiteral("（基本価格＋製作要素）の１つ目の％");
    static inline const QString kDiscount2Caption = QStringLiteral("（基本価格＋製作要素）の２つ目の％");
    static inline const QString kDiscount3Caption = QStringLiteral("完成用部品の％");
    static inline const QString kTaxCaption = QStringLiteral("消費税相当額の％");

protected:
    void BuildScheduleTab(QFrame *frame);
    // The totals follow the discounts and the tax rate, typed or chosen; a typed discount or rate
    // outside 0 to 100 is refused as its box is left; the planned dates follow 採型日 as it is left.
    void ConnectScheduleHandlers();
    // The schedule tab's part of the draft: the dates of every stage as typed (the completion
    // dates the claims give are the window's), the discounts and the tax rate when they are
    // numbers (else 100 and 0) and the notes; shown from a stored header. Clear: the dates, and
    // with ClearKind 0 the discounts (100) and the notes too.
    void ReadScheduleInto(clsCsEstimateDraft &Draft) const;
    void ShowSchedulePart(const clsCsEstimateDraft &Draft);
    void ClearSchedulePart(int ClearKind);
    // The four amounts from the line sums, the discounts (one that is no number counts 100) and
    // the tax rate (none counts 0), shown on every tab; false after an overflow (123 "見積金額")
    // or another failure (reported), all amounts then 0.
    bool RecalcTotals() override;
    // Selects the tax rate of system setting No 2 in cboTax.
    void SelectDefaultTax();
    // The lists of the discounts and the tax rates with their typing limits; ResetRates sets the
    // discounts to 100 and the tax rate to the system's.
    void SetupRateLists();
    void ResetRates();
    // The empty planned dates from 採型日 and the day counts of settings 33 to 37; a planned date
    // already set, or whose setting is missing or empty, stays as it is.
    void idtPickPtnDate_LostFocus();

private:
    // The date boxes with the header's dates they stand for, in the order of the stages.
    std::array<std::pair<ImDate *, QString clsCsEstimate::*>, 14> ScheduleDates() const;
};
