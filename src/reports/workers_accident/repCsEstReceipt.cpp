#include "reports/workers_accident/repCsEstReceipt.h"

namespace {

CsDocumentFrame::Options ReceiptOptions()
{
    CsDocumentFrame::Options o;
    o.LayoutName = QStringLiteral("repCsEstReceipt");
    for (const char *field : {"CustNm", "EstName", "TaxRate", "Total", "Tax", "EstSum"})
        o.Fields.push_back({QString::fromLatin1(field)});
    o.NoGroupKey = true;
    o.CompanyBlock = false;
    return o;
}

} // namespace

repCsEstReceipt::repCsEstReceipt() : CsDocumentFrame(ReceiptOptions()) {}

void repCsEstReceipt::SectionBeforePrint(ReportSection &section)
{
    CsDocumentFrame::SectionBeforePrint(section);
    if (section.Name != QLatin1String("GroupHeader1"))
        return;
    const clsOffice &office = Office();
    Controls(QStringLiteral("lblOffice")).Caption = office.office;
    Controls(QStringLiteral("lblUserNm")).Caption = office.UserNm;
    Controls(QStringLiteral("lblOfficeAddr1")).Caption = office.Addr1 + QLatin1Char('\n') + office.Addr2;
}
