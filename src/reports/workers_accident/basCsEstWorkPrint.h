// The print of the workers' accident (労災) breakdown pair of a prosthesis for the estimate
// editor: the first item's 種目 chooses the pair, "殻構造義手"/"殻構造義足" the exoskeletal
// (repCsEstWorkKara1, then repCsEstWorkKara2), "骨格構造義手"/"骨格構造義足" the endoskeletal
// (repCsEstWorkFrame1, then repCsEstWorkFrame2). Each sheet gets rows of its own from
// clsReportManager::GetCsEstWorkData (kind 2, one copy, the same arguments for both) and
// PrtType 1, and is shown as a modal preview (preview) or printed at once without a printer
// dialog; the message loop runs once before the second sheet.
//
// The editor calls it from its preview and print buttons when system setting 41 is 2 and the
// breakdown tick (内) is set on a billing row of 法別No "14": askNo holds the positions (from 1)
// in the claims of those ticked rows (the first one is read). The other ticked claims print on
// the ordinary breakdown. An error while the rows are built goes back to the caller, which
// reports it through ShowError; a sheet not yet printed then is not printed.
#pragma once

#include <QList>
#include <cstdint>

class clsCsCmpltElmt;
class clsCsEstAsk;
class clsCsEstimate;
class clsCsItem;
class clsCsMakeElmt;
class clsCustomer;

// False, printing nothing, when the estimate has no item or its first item is no prosthesis of
// the two pairs.
bool PrintCsEstWorkProsthesis(const QList<int32_t> &askNo, const clsCsEstimate &est, const clsCustomer &cust,
                              const QList<clsCsItem> &items, const QList<clsCsMakeElmt> &mkElms,
                              const QList<clsCsCmpltElmt> &cpElms, const QList<clsCsEstAsk> &asks, bool preview);
