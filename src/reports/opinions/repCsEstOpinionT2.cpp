#include "reports/opinions/repCsEstOpinionT2.h"

namespace {

// The 13 report fields of the type-2 forms, in their order.
std::vector<QString> Type2Fields()
{
    return {QStringLiteral("CustAddr"), QStringLiteral("CustNm"), QStringLiteral("Age"),    QStringLiteral("DiseaseNm"),
            QStringLiteral("EstNm"),    QStringLiteral("PickGG"), QStringLiteral("PickYY"), QStringLiteral("PickMM"),
            QStringLiteral("PickDD"),   QStringLiteral("DelvGG"), QStringLiteral("DelvYY"), QStringLiteral("DelvMM"),
            QStringLiteral("DelvDD")};
}

// The device name as on type 1; the disease, in its wide box, by size only (its centring stays).
std::vector<repCsEstOpinionFrame::FontFit> Type2Fits(bool b5)
{
    using Frame = repCsEstOpinionFrame;
    const std::optional<HAlign> keep;
    Frame::FontFit disease{QStringLiteral("DiseaseNm"), QStringLiteral("txtDiseaseNm"), {}};
    if (b5)
        disease.Rows = {{12, 50, keep}, {10, Frame::kLonger, keep}};
    else
        disease.Rows = {{14, 48, keep}, {12, 58, keep}, {10, Frame::kLonger, keep}};
    return {Frame::DeviceFit(b5), disease};
}

} // namespace

repCsEstOpinionA4T2::repCsEstOpinionA4T2()
    : repCsEstOpinionFrame(QStringLiteral("repCsEstOpinionA4T2"), Type2Fields(), Type2Fits(false))
{}

repCsEstOpinionB5T2::repCsEstOpinionB5T2()
    : repCsEstOpinionFrame(QStringLiteral("repCsEstOpinionB5T2"), Type2Fields(), Type2Fits(true))
{}
