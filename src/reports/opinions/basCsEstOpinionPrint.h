// The opinion print of the customer estimate: the one-row record set of the estimate, customer
// and chart goes to the opinion form that system settings 31 (paper, 2: B5) and 32 (document
// type, 2: the age) choose: the therapeutic-orthosis form (repCsEstOpinion{A4,B5}T145) for type
// 2, the form without the treatment start line (repCsEstOpinion{A4,B5}T141) otherwise. A missing
// setting means A4 and type 1.
//
// The estimate editor's opinion command (cmdOpnPrt) calls it after its unsaved-data warning, its
// question before a direct print and the hourglass, with the three records filled from the
// screen: preview for the buttons ﾌﾟﾚﾋﾞｭｰ and 意見書印刷, a direct print without a printer dialog
// for 印刷. It clears the hourglass before the preview opens. An error while the rows are built
// or the form is made (the company record of the therapeutic forms) goes back to the caller,
// which reports it through ShowError; nothing is printed then.
#pragma once

class clsChart;
class clsCsEstimate;
class clsCustomer;

void PrintCsEstOpinion(const clsCsEstimate &est, const clsCustomer &cust, const clsChart &chart, bool preview);
