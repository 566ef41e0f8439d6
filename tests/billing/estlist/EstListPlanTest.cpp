// The estimate list's searches with the planner statistics the database is installed with: the
// opening conditions (every open stage) find the estimates through the stage index, on tab 1 as
// on tab 2, rather than reading every estimate in key order.
#include "EstListFixture.h"

#include "core/basCommon.h"
#include "platform/db/Connection.h"

namespace {

class EstListPlanTest : public EstListFixture {};

TEST_F(EstListPlanTest, OpeningSearchesUseTheStageIndex)
{
    auto f = Open(1);
    for (const int tab : {int(frmCsEstimateList::TabCustomers), int(frmCsEstimateList::TabEstimates)}) {
        f->tabEstList->SetTab(frmCsEstimateList::TabConditions);
        const int before = LogMessages().size();
        SetSqlTraceEnabled(true);
        f->tabEstList->SetTab(tab);
        SetSqlTraceEnabled(false);
        QStringList searches;
        for (const QString &sql : LogMessages().mid(before))
            if (sql.contains("[処理区分]") && sql.contains("[顧客見積情報]"))
                searches << sql;
        ASSERT_FALSE(searches.isEmpty()) << tab;
        for (const QString &sql : searches) {
            QString steps;
            for (Recordset rs = Conn()->OpenRecordset("EXPLAIN QUERY PLAN " + sql); !rs.Eof(); rs.MoveNext())
                steps += rs.Value("detail") + "\n";
            EXPECT_TRUE(steps.contains("SEARCH 顧客見積情報 USING INDEX IX_顧客見積情報_処理区分")) << tab << "\n"
                                                                                               << steps.toStdString();
        }
    }
}

} // namespace
