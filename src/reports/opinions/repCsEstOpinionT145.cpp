#include "reports/opinions/repCsEstOpinionT145.h"

#include "core/SharedInstances.h"
#include "masters/clsOfficeManager.h"
#include "platform/runtime/Runtime.h"

namespace {

// The type-1 fields with the age after them.
std::vector<QString> T145Fields()
{
    std::vector<QString> fields = repCsEstOpinionFrame::Type1Fields();
    fields.push_back(QStringLiteral("Age"));
    return fields;
}

// One table for both papers: the device name as on the A4 type-1 form, the disease name always
// left-aligned.
std::vector<repCsEstOpinionFrame::FontFit> T145Fits()
{
    using Frame = repCsEstOpinionFrame;
    constexpr HAlign left = HAlign::Left;
    return {Frame::DeviceFit(false),
            {QStringLiteral("DiseaseNm"),
             QStringLiteral("txtDiseaseNm"),
             {{14, 28, left}, {12, 34, left}, {10, 40, left}, {9, 46, left}, {8, Frame::kLonger, left}}}};
}

} // namespace

repCsEstOpinionT145::repCsEstOpinionT145(const QString &layoutName)
    : repCsEstOpinionFrame(layoutName, T145Fields(), T145Fits())
{
    // Whether the row exists does not matter: without it the name stays empty.
    Shared<clsOfficeManager>().GetData(1, m_office);
}

void repCsEstOpinionT145::CopyRow(const Recordset &rs)
{
    for (const QString &name : CopiedFields()) {
        if (name == QLatin1String("CustAddr")) {
            Fields(name).SetValue(rs.Value(QStringLiteral("CustZipAddr")));
        } else if (name == QLatin1String("Age")) {
            const QString age = rs.Value(name);
            Fields(name).SetValue(Val(age) > 0 ? age : QString());
        } else {
            Fields(name).SetValue(rs.Value(name));
        }
    }
}

void repCsEstOpinionT145::SectionBeforePrint(ReportSection &section)
{
    repCsEstOpinionFrame::SectionBeforePrint(section);
    if (section.Kind == SectionKind::Detail)
        Controls(QStringLiteral("lblOffice")).Caption = m_office.office;
}

repCsEstOpinionA4T145::repCsEstOpinionA4T145() : repCsEstOpinionT145(QStringLiteral("repCsEstOpinionA4T145")) {}

repCsEstOpinionB5T145::repCsEstOpinionB5T145() : repCsEstOpinionT145(QStringLiteral("repCsEstOpinionB5T145")) {}
