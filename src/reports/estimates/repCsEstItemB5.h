// 内訳書 and 明細書 on B5 (layout resources/reports/repCsEstItemB5.layout): the B5 twin of
// repCsEstItemA4 (same sheets, PrtType and caller) on the tables of the B5 estimate: the
// patient's postal address in three lines under the name, the footer 小計 / ％調整額
// "（円未満は切り捨て）" / 合計, the label "担当義肢装具士" hidden for good by an estimate without a
// person in charge and the name at its design size.
//
// The paper is the page set-up's: the settings-file section [repCsEstItemB5] ships with
// PageSize=13 (JIS B5); without it the sheets print on A4.
//
// The estimate editor prints it in place of repCsEstItemA4 when system setting 23 (内訳書,
// kind 2, PrtType 1) or 25 (明細書, kind 3, PrtType 2) is 2; never for the workers' accident
// 内訳書.
#pragma once

#include "reports/estimates/repCsEstItemA4.h"

class repCsEstItemB5 : public repCsEstItemA4 {
public:
    repCsEstItemB5();
};
