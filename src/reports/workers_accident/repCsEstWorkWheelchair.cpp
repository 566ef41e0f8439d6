#include "reports/workers_accident/repCsEstWorkWheelchair.h"

#include "reports/estimates/CsEstimateTables.h"
#include "reports/workers_accident/WorkFormParts.h"

CsDocumentFrame::Options repCsEstWorkWheelchair::SheetOptions(const QString &layoutName)
{
    Options o;
    o.LayoutName = layoutName;
    // The fields of the workers' accident forms, EstNo to Price, each from its column as it is.
    for (FieldRule rule : WorkFormParts::FormFields()) {
        rule.How = Fill::Copy;
        o.Fields.push_back(rule);
    }
    o.BlankFields = CsEstimateTables::LineFields();
    o.Fits.push_back(
        {.Field = EstimateColumnName(EstimateColumn::PartsForm),
         .Box = QStringLiteral("txtPartsForm"),
         .Rows = {{.Size = 8, .Max = 29, .Code = 2}, {.Size = 7, .Max = ReportFontFit::kLonger, .Code = 1}}});
    // An 8 pt name keeps the second setting the last row left; 19 bytes already take 6 pt.
    o.Fits.push_back({.Field = EstimateColumnName(EstimateColumn::MakerNm),
                      .Box = QStringLiteral("txtMakerNm"),
                      .Rows = {{.Size = 8, .Max = 18}, {.Size = 6, .Max = ReportFontFit::kLonger, .Code = 1}}});
    o.CompanyBlock = false;
    return o;
}

repCsEstWorkWheelchair::repCsEstWorkWheelchair(const QString &layoutName) : CsDocumentFrame(SheetOptions(layoutName)) {}

repCsEstWorkWheelchair1::repCsEstWorkWheelchair1() : repCsEstWorkWheelchair(QStringLiteral("repCsEstWorkWheelchair1"))
{}
repCsEstWorkWheelchair3::repCsEstWorkWheelchair3() : repCsEstWorkWheelchair(QStringLiteral("repCsEstWorkWheelchair3"))
{}
