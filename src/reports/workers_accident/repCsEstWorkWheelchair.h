// The workers' accident (労災) breakdown forms of a wheelchair or an electric wheelchair (種目
// 車いす, 電動車いす, 車椅子, 電動車椅子), both 様式第８号(別紙), printed as a pair, the cost
// breakdown (費用内訳書, repCsEstWorkWheelchair1) first and the estimate breakdown (見積内訳書,
// repCsEstWorkWheelchair3) second. They differ in their title block only.
//
// On the document frame, fed by clsReportManager::GetCsEstimateWorkOther: the patient's name as
// the rows give it, the tax line and the total on every page; between them the estimate's lines
// one row each, in a grid of 種別, 数量, 単価, 金額(円) and 備考 (empty), every field taken from
// its column as it is (the layout formats the numbers; 0 prints nothing). The part's form prints
// in 8 pt up to 29 bytes (Shift JIS) and in 7 pt, condensed where still too wide, from 30; the
// maker's name in 8 pt up to 18 bytes and in 6 pt, condensed likewise, from 19. Each chosen claim
// begins a new page. No company block, no PrtType.
//
// The estimate editor prints the pair when system setting 41 is 2, the breakdown tick (内) is
// set on a billing row of 法別No "14" and the first item's 種目 is a wheelchair, each form with
// rows of its own (kind 2, one copy), through its print routine (reports/csdocuments/basCsDocumentPrint.h).
#pragma once

#include "reports/CsDocumentFrame.h"

class repCsEstWorkWheelchair : public CsDocumentFrame {
public:
    // The 36 fields (GrpKey first), the line fields of a blank row and the two fits.
    static Options SheetOptions(const QString &layoutName);

protected:
    explicit repCsEstWorkWheelchair(const QString &layoutName);
};

// 費用内訳書 (購入・修理).
class repCsEstWorkWheelchair1 : public repCsEstWorkWheelchair {
public:
    repCsEstWorkWheelchair1();
};
// 見積内訳書.
class repCsEstWorkWheelchair3 : public repCsEstWorkWheelchair {
public:
    repCsEstWorkWheelchair3();
};
