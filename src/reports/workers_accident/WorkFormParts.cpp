/*
 * Shared pieces for filling work forms: the field rules, the amount boxes, spaced names, the era
 * date line and the company block. The functions keep no state between calls; those given a report
 * write to its controls by fixed names or measure text against a box. The layout must therefore
 * have the controls they name.
 */
#include "reports/workers_accident/WorkFormParts.h"

#include "masters/clsOffice.h"
#include "platform/report/Report.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "reports/estimates/CsEstimateTables.h"

#include <cmath>

namespace {

constexpr int kBoxes = 7;
const QString kYenMark = QStringLiteral("\\");

QString BoxName(int i) { return QStringLiteral("txtEstSum%1").arg(i); }

} // namespace

namespace WorkFormParts {

std::vector<CsDocumentFrame::FieldRule> FormFields()
{
    using F = CsDocumentFrame::Fill;
    using C = EstimateColumn;
    std::vector<CsDocumentFrame::FieldRule> rules;
    // The column range goes in first with fill None; the Refill calls then work on that list, so
    // they have to follow.
    CsEstimateTables::AddColumnFields(rules, C::EstNo, C::Price, {C::EstNoExt}, F::None);
    CsEstimateTables::Refill(rules, {C::PrtPrice, C::EstName, C::CustNm, C::Total, C::TaxRate, C::Tax, C::EstSum},
                             F::Copy);
    CsEstimateTables::Refill(rules, {C::ClaimNm}, F::Own);
    return rules;
}

void SetAmountBoxes(Report &report, const QString &amount)
{
    const double value = CDbl(amount);
    // Checked before a box is written: the amount must be a whole number from 0 to 9,999,999,
    // since there is one box per digit.
    if (value < 0 || value >= 1e7 || value != std::floor(value))
        AppError::RaiseApp(QStringLiteral("金額 %1 円は様式の金額欄（７桁）に印字できません。")
                               .arg(Format(value, QStringLiteral("#,##0"))),
                           report.Layout().Name);
    const QString digits = CStr(value);
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < kBoxes; ++i) {
        // Digits are set flush right with the mark just before them: 12345 leaves txtEstSum0
        // empty, puts the mark in txtEstSum1 and the digits in txtEstSum2 to txtEstSum6.
        const int fromRight = kBoxes - i; // 7 for txtEstSum0 ... 1 for txtEstSum6
        QString text;
        if (fromRight <= n)
            text = digits.at(n - fromRight);
        else if (fromRight == n + 1)
            text = kYenMark;
        report.Controls(BoxName(i)).Text = text;
    }
    // Seven digits leave no free box for the mark, so it shares the first box with the leading
    // digit.
    if (n == kBoxes)
        report.Controls(BoxName(0)).Text = kYenMark + QStringLiteral("　") + digits.at(0);
}

QString SpreadName(const QString &name)
{
    // Splitting by code point keeps characters outside the basic plane whole, where QChar units
    // would cut them in two.
    const QList<uint> chars = name.toUcs4();
    if (chars.size() > 10)
        return name;
    QStringList parts;
    for (const char32_t c : chars)
        parts << QString::fromUcs4(&c, 1);
    return parts.join(QStringLiteral("  "));
}

// Tries two spaces between characters, then one, then the plain name, which is returned without
// being measured.
QString SpreadName(Report &report, const QString &box, const QString &name)
{
    const QString spread = SpreadName(name);
    if (spread == name || report.FitsOneLine(box, spread))
        return spread;
    const QString single = QString(spread).replace(QStringLiteral("  "), QStringLiteral(" "));
    return report.FitsOneLine(box, single) ? single : name;
}

QString EraDateLine(const QString &era)
{
    return (era.isEmpty() ? QStringLiteral("    ") : era) + QStringLiteral("　　　年　　　月　　　日");
}

void SetCompanyBlock(Report &report, const clsOffice &office)
{
    report.Controls(QStringLiteral("lblOffice")).Caption = office.office;
    report.Controls(QStringLiteral("lblUserNm")).Caption = office.UserNm;
    ReportControl &second = report.Controls(QStringLiteral("lblOfficeAddr2"));
    // A single address line goes in the lower control, made taller and larger. Both cases set
    // height and font size, so nothing remains from an earlier call.
    const bool oneLine = office.Addr2.isEmpty();
    report.Controls(QStringLiteral("lblOfficeAddr1")).Caption = oneLine ? QString() : office.Addr1;
    second.Caption = oneLine ? office.Addr1 : office.Addr2;
    second.Height = oneLine ? 300 : 255;
    second.FontSize = oneLine ? 11 : 10;
    report.Controls(QStringLiteral("lblZip")).Caption = office.Zip;
}

} // namespace WorkFormParts
