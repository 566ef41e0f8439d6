/*
 * Holds the field list and font-fit tables the opinion forms share, and applies the fits while
 * printing. A derived form hands its fields and fits to the constructor; the fields are registered
 * for copying at once, while the fits wait in m_fits until the Detail section is about to print.
 */
#include "reports/opinions/repCsEstOpinionFrame.h"

namespace {

constexpr HAlign kCentre = HAlign::Center;
constexpr HAlign kLeft = HAlign::Left;

} // namespace

repCsEstOpinionFrame::repCsEstOpinionFrame(const QString &layoutName, std::vector<QString> fields,
                                           std::vector<FontFit> fits)
    : ReportLayoutBase(QStringLiteral(":/reports/") + layoutName + QStringLiteral(".layout"), layoutName),
      m_fits(std::move(fits))
{
    SetCopiedFields(std::move(fields));
}

std::vector<QString> repCsEstOpinionFrame::Type1Fields()
{
    return {QStringLiteral("CustAddr"), QStringLiteral("CustNm"), QStringLiteral("Birth"),  QStringLiteral("HospGG"),
            QStringLiteral("HospYY"),   QStringLiteral("HospMM"), QStringLiteral("HospDD"), QStringLiteral("DiseaseNm"),
            QStringLiteral("EstNm"),    QStringLiteral("PickGG"), QStringLiteral("PickYY"), QStringLiteral("PickMM"),
            QStringLiteral("PickDD"),   QStringLiteral("DelvGG"), QStringLiteral("DelvYY"), QStringLiteral("DelvMM"),
            QStringLiteral("DelvDD")};
}

// Each row gives a font size, a limit in bytes and the alignment, from the largest size down, with
// kLonger last to take whatever is left. A name of 39 bytes prints in 12 pt on A4 but in 10 pt on
// B5.
repCsEstOpinionFrame::FontFit repCsEstOpinionFrame::DeviceFit(bool b5)
{
    const QString estNm = QStringLiteral("EstNm"), estBox = QStringLiteral("txtEstNm");
    if (b5)
        return {estNm, estBox, {{12, 38, kCentre}, {10, 46, kCentre}, {9, 50, kCentre}, {8, kLonger, kLeft}}};
    return {estNm,
            estBox,
            {{14, 32, kCentre}, {12, 40, kCentre}, {10, 48, kCentre}, {9, 54, kCentre}, {8, kLonger, kLeft}}};
}

// The disease box has tighter limits than the device box: 44 bytes give 9 pt centred on A4, but 8
// pt left-aligned on B5.
std::vector<repCsEstOpinionFrame::FontFit> repCsEstOpinionFrame::Type1Fits(bool b5)
{
    const QString disease = QStringLiteral("DiseaseNm"), diseaseBox = QStringLiteral("txtDiseaseNm");
    if (b5)
        return {DeviceFit(true),
                {disease, diseaseBox, {{12, 32, kCentre}, {10, 38, kCentre}, {9, 42, kCentre}, {8, kLonger, kLeft}}}};
    return {DeviceFit(false),
            {disease,
             diseaseBox,
             {{14, 28, kCentre}, {12, 34, kCentre}, {10, 40, kCentre}, {9, 46, kCentre}, {8, kLonger, kLeft}}}};
}

void repCsEstOpinionFrame::SectionBeforePrint(ReportSection &section)
{
    // Other sections are passed over, as the fitted boxes belong to Detail.
    if (section.Kind != SectionKind::Detail)
        return;
    for (const FontFit &fit : m_fits)
        ReportFontFit::Apply(*this, fit);
}
