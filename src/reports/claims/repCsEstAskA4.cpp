#include "reports/claims/repCsEstAskA4.h"

#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/basReportUtil.h"
#include "reports/estimates/CsEstimateTables.h"
#include "reports/estimates/repCsEstimateA4.h"

#include <algorithm>

namespace {

// The 法別 list field and the payer column it shows.
QString InsListColumn(const QString &field)
{
    return QStringLiteral("Ins") + QString::number(field.mid(3).toInt() - 4);
}

} // namespace

CsDocumentFrame::Options repCsEstAskA4NoM::ClaimOptions(const QString &layoutName, bool estNo)
{
    // The line fields of a blank row, the fits of the addressee, part form, maker name and
    // person in charge, and lblCharge shown with a person in charge are the A4 estimate's.
    const Options estimate = repCsEstimateA4::EstimateOptions(layoutName, true);
    using namespace CsEstimateTables;
    using C = EstimateColumn;
    Options o;
    o.LayoutName = layoutName;
    if (estNo)
        o.Fields.push_back({EstimateColumnName(C::EstNo), QString(), Fill::Prefixed, QStringLiteral("請")});
    // PrtDate to EstSum, the payers' names, Ins5 to Ins7 showing Ins1 to Ins3 (FillField), the
    // payers' amounts, then the line fields.
    AddColumnFields(o.Fields, C::PrtDate, C::EstSum);
    AddColumnFields(o.Fields, C::Ins1, C::Ins4);
    for (const QString &field : {QStringLiteral("Ins5"), QStringLiteral("Ins6"), QStringLiteral("Ins7")})
        o.Fields.push_back({field, QString(), Fill::Own});
    AddColumnFields(o.Fields, C::AskPrice1, C::AskPrice4);
    AddColumnFields(o.Fields, C::Elmt, C::Price);
    o.Fields.push_back(ChargeField());
    o.BlankFields = estimate.BlankFields;
    o.Fits = estimate.Fits;
    o.Labels = estimate.Labels;

    o.ByCopy = true;
    o.Titles = {QStringLiteral("請　求　書"), QStringLiteral("請求書(控)")};
    // 振込先1 the bank, 当座名 the account number, 振込先2 the account holder.
    o.CompanyLabels = {{QStringLiteral("lblBank"), &clsOffice::Bank},
                       {QStringLiteral("lblChkAcnt"), &clsOffice::ChkAcnt},
                       {QStringLiteral("lblAcntNo"), &clsOffice::AcntNo}};
    o.HeaderFits = {{QString(),
                     QStringLiteral("lblAcntNo"),
                     {{10, 14}, {8, ReportFontFit::kLonger}},
                     ReportFontFit::Measure::HalfBytes}};
    o.AccountTypeLabel = QStringLiteral("lblFixed25");
    return o;
}

repCsEstAskA4NoM::repCsEstAskA4NoM() : repCsEstAskA4NoM(ClaimOptions(QStringLiteral("repCsEstAskA4NoM"), true)) {}

repCsEstAskA4NoM::repCsEstAskA4NoM(Options options) : CsDocumentFrame(std::move(options)) {}

void repCsEstAskA4NoM::FillField(const FieldRule &rule, const Recordset &rs)
{
    if (rule.Field == QLatin1String("Ins5"))
        m_insList =
            GetIniValue(QStringLiteral("Ins"), QStringLiteral("InsDisp"), QString()).toLower() != QLatin1String("off");
    else if (rule.Field != QLatin1String("Ins6") && rule.Field != QLatin1String("Ins7"))
        return CsDocumentFrame::FillField(rule, rs);
    if (m_insList)
        Fields(rule.Field).SetValue(rs.Value(InsListColumn(rule.Field)));
}

namespace {

// The stamp-box claim: no estimate number, the addressee by its number of characters, the
// account holder smaller from 26 bytes, three rows fewer a page.
CsDocumentFrame::Options StampBoxOptions()
{
    CsDocumentFrame::Options o = repCsEstAskA4NoM::ClaimOptions(QStringLiteral("repCsEstAskA4OnM"), false);
    const auto claim = std::find_if(o.Fits.begin(), o.Fits.end(),
                                    [](const ReportFontFit::Fit &f) { return f.Box == QLatin1String("txtClaim"); });
    *claim = {EstimateColumnName(EstimateColumn::ClaimNm),
              QStringLiteral("txtClaim"),
              {{18, 10}, {13.5, 14}, {9.5, ReportFontFit::kLonger}},
              ReportFontFit::Measure::Chars};
    o.HeaderFits.front().Rows = {{10, 12}, {8, ReportFontFit::kLonger}};
    o.RowsPerPageLess = 3;
    return o;
}

} // namespace

repCsEstAskA4OnM::repCsEstAskA4OnM() : repCsEstAskA4NoM(StampBoxOptions()) {}

void repCsEstAskA4OnM::SectionBeforePrint(ReportSection &section)
{
    repCsEstAskA4NoM::SectionBeforePrint(section);
    if (section.Name == QLatin1String("GroupFooter1"))
        Controls(QStringLiteral("lblBikoDate")).Caption =
            FormatWareki(gSysDate, QStringLiteral("ggg　　年　　月　　日"));
}

namespace {

// The claim with three accounts: the header prints the settings file's accounts and none of the
// company record's transfer block.
CsDocumentFrame::Options SeveralAccountsOptions()
{
    CsDocumentFrame::Options o = repCsEstAskA4NoM::ClaimOptions(QStringLiteral("repCsEstAskA4NoM2"), true);
    o.CompanyLabels.clear();
    o.HeaderFits.clear();
    o.AccountTypeLabel.clear();
    return o;
}

// Each account: the bank line's label and key, the account line's label and key.
struct PayBankAccount {
    const char16_t *BankLabel, *BankKey, *AccountLabel, *AccountKey;
};
const PayBankAccount kAccounts[] = {
    {u"lblBank", u"Bank1", u"lblChkAcnt", u"ChkAcnt1"},
    {u"lblBank2", u"Bank2", u"lblChkAcnt2", u"ChkAcnt2"},
    {u"lblBank3", u"Bank3", u"lblChkAcnt3", u"ChkAcnt3"},
};

} // namespace

repCsEstAskA4NoM2::repCsEstAskA4NoM2() : repCsEstAskA4NoM(SeveralAccountsOptions()) {}

void repCsEstAskA4NoM2::SectionBeforePrint(ReportSection &section)
{
    repCsEstAskA4NoM::SectionBeforePrint(section);
    if (section.Name != QLatin1String("GroupHeader1"))
        return;
    const QString payBank = QStringLiteral("PayBank");
    for (const PayBankAccount &a : kAccounts) {
        Controls(QString::fromUtf16(a.BankLabel)).Caption =
            GetIniValue(payBank, QString::fromUtf16(a.BankKey), QString());
        Controls(QString::fromUtf16(a.AccountLabel)).Caption =
            GetIniValue(payBank, QString::fromUtf16(a.AccountKey), QString());
    }
}
