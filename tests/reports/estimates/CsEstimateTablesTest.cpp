// The layout fields taken from the estimate documents' columns: a run of columns with what it
// leaves out, the column's own fill or one for the whole run, and the exceptions a layout makes
// (a fill, a field moved), which refuse a column the list does not hold.
#include "platform/runtime/AppError.h"
#include "reports/estimates/CsEstimateTables.h"

#include <gtest/gtest.h>

namespace {

using C = EstimateColumn;
using Fill = CsDocumentFrame::Fill;

QStringList Names(const CsEstimateTables::Fields &fields)
{
    QStringList names;
    for (const auto &f : fields)
        names << f.Field;
    return names;
}

TEST(CsEstimateTablesTest, RunsOfColumnsWithTheirFillsAndExceptions)
{
    CsEstimateTables::Fields fields;
    CsEstimateTables::AddColumnFields(fields, C::EstName, C::EstSum, CsEstimateTables::PatientColumns());
    EXPECT_EQ(Names(fields), QStringList({"EstName", "CustNm", "Total", "TaxRate", "Tax", "EstSum"}));
    const std::vector<Fill> own{Fill::Copy, Fill::Copy, Fill::Yen, Fill::Copy, Fill::Yen, Fill::Yen};
    for (size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ(fields[i].How, own[i]) << fields[i].Field.toStdString();

    // Without the address the patient's other texts only; one fill for a whole run.
    CsEstimateTables::Fields patient;
    CsEstimateTables::AddColumnFields(patient, C::CustNo, C::Insured, CsEstimateTables::PatientColumns(false),
                                      Fill::None);
    EXPECT_EQ(Names(patient), QStringList({"Zip", "Pref", "City", "Addr1", "Addr2"}));
    for (const auto &f : patient)
        EXPECT_EQ(f.How, Fill::None);

    CsEstimateTables::Refill(fields, {C::Total}, Fill::Own);
    EXPECT_EQ(fields[2].How, Fill::Own);
    CsEstimateTables::MoveFieldAfter(fields, C::TaxRate, C::EstSum);
    EXPECT_EQ(Names(fields), QStringList({"EstName", "CustNm", "Total", "Tax", "EstSum", "TaxRate"}));

    // A column the list does not hold is the layout class's mistake, never a field filled blindly.
    EXPECT_THROW(CsEstimateTables::Refill(fields, {C::Zip}, Fill::Copy), AppError);
    EXPECT_THROW(CsEstimateTables::MoveFieldAfter(fields, C::Zip, C::Total), AppError);
    EXPECT_THROW(CsEstimateTables::MoveFieldAfter(fields, C::Total, C::Zip), AppError);
    EXPECT_EQ(fields.size(), 6u);
}

} // namespace
