#include "reports/claims/repCsEstAskB5.h"

#include "reports/estimates/repCsEstimateB5.h"

namespace {

// The B5 estimate's 30 fields (the addressee, the patient's name and address, the totals as 円
// texts, the line amounts empty for 0), line fits and person in charge, with the claim number,
// the copy and its title, and the company's transfer account.
CsDocumentFrame::Options ClaimB5Options()
{
    CsDocumentFrame::Options o = repCsEstimateB5::B5Options(repCsEstimateB5::Document::Claim);
    o.ByCopy = true;
    o.Titles = {QStringLiteral("請　求　書"), QStringLiteral("請求書(控)")};
    // 振込先1 the bank, 振込先2 the account holder, 当座名 the account number.
    o.CompanyLabels = {{QStringLiteral("lblBank"), &clsOffice::Bank},
                       {QStringLiteral("lblAcntNo"), &clsOffice::AcntNo},
                       {QStringLiteral("lblChkAcnt"), &clsOffice::ChkAcnt}};
    o.HeaderFits = {{QString(),
                     QStringLiteral("lblAcntNo"),
                     {{10, 12}, {8, ReportFontFit::kLonger}},
                     ReportFontFit::Measure::HalfBytes}};
    o.AccountTypeLabel = QStringLiteral("Label1");
    return o;
}

} // namespace

repCsEstAskB5::repCsEstAskB5() : CsDocumentFrame(ClaimB5Options()) {}
