// The workers' accident (労災) breakdown sheets of an orthosis (装具: 下肢装具, 靴型装具, 体幹装具,
// 上肢装具), printed as a pair, the cost breakdown first and the estimate breakdown second:
//   repCsEstWorkEquip1 費用内訳書 様式第８号(4), repCsEstWorkEquip2 見積内訳書 様式第５号の４.
// The prosthesis sheets' events on the rows of clsReportManager::GetCsEstWorkEquip (the same
// fields, the name with 様分, the materials in 8, 7 or 6 pt, the rule above each section's
// first row, one claim with its totals on the last page), and the header prints the name of the
// first item's 採型採寸 code beside 採型・採寸 as well.
//
// The estimate editor prints the pair when system setting 41 is 2, the breakdown tick (内) is
// set on a billing row of 法別No "14" and the first item's 種目 is an orthosis, each sheet with
// rows of its own (kind 2, one copy) and PrtType 1, through its print routine
// (reports/csdocuments/basCsDocumentPrint.h).
#pragma once

#include "reports/workers_accident/repCsEstWorkProsthesis.h"

class repCsEstWorkOrthosis : public repCsEstWorkProsthesis {
public:
    // The prosthesis sheets' tables with PickStyle filled from the rows.
    static Options SheetOptions(const QString &layoutName);

protected:
    explicit repCsEstWorkOrthosis(const QString &layoutName);
};

// 費用内訳書, 様式第８号(4).
class repCsEstWorkEquip1 : public repCsEstWorkOrthosis {
public:
    repCsEstWorkEquip1();
};
// 見積内訳書, 様式第５号の４.
class repCsEstWorkEquip2 : public repCsEstWorkOrthosis {
public:
    repCsEstWorkEquip2();
};
