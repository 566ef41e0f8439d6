/*
 * Lists the six columns the letter takes from its record and writes the supplier's labels each
 * time the group header prints.
 */
#include "reports/workers_accident/repCsEstReceipt.h"

#include "reports/rows/EstimateColumns.h"

namespace {

CsDocumentFrame::Options ReceiptOptions()
{
    CsDocumentFrame::Options o;
    o.LayoutName = QStringLiteral("repCsEstReceipt");
    using C = EstimateColumn;
    for (const C column : {C::CustNm, C::EstName, C::TaxRate, C::Total, C::Tax, C::EstSum})
        o.Fields.push_back({EstimateColumnName(column)});
    o.NoGroupKey = true;
    // Off because SectionBeforePrint below writes the company labels itself.
    o.CompanyBlock = false;
    return o;
}

} // namespace

repCsEstReceipt::repCsEstReceipt() : CsDocumentFrame(ReceiptOptions()) {}

void repCsEstReceipt::SectionBeforePrint(ReportSection &section)
{
    CsDocumentFrame::SectionBeforePrint(section);
    // The labels are set for the group header alone; other sections get just the frame's own
    // handling.
    if (section.Name != QLatin1String("GroupHeader1"))
        return;
    const clsOffice &office = Office();
    Controls(QStringLiteral("lblOffice")).Caption = office.office;
    Controls(QStringLiteral("lblUserNm")).Caption = office.UserNm;
    Controls(QStringLiteral("lblOfficeAddr1")).Caption = office.Addr1 + QLatin1Char('\n') + office.Addr2;
}
