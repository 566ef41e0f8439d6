// The estimate list's searches with the planner statistics the database is installed with: the
// opening conditions (every open stage) find the estimates through the stage index, on tab 1 as
// on tab 2, rather than reading every estimate in key order.
#include "EstListFixture.h"

#include "core/basCommon.h"
#include "platform/db/Connection.h"

namespace {

class EstListPlanTest : public EstListFixture {
protected:
    QString Plan(const QString &jet) const
    {
        QString steps;
        for (Recordset rs = Conn()->OpenRecordset("EXPLAIN QUERY PLAN " + jet); !rs.Eof(); rs.MoveNext())
            steps += rs.Value("detail") + "\n";
        return steps;
    }
};

const QString kStageIndex = "SEARCH 顧客見積情報 USING INDEX IX_顧客見積情報_処理区分";

TEST_F(EstListPlanTest, OpeningSearchesUseTheStageIndex)
{
    auto f = Open(1);

    // Tab 1: the customers having a matching estimate, as the SQL trace records the search.
    const int before = LogMessages().size();
    SetSqlTraceEnabled(true);
    f->tabEstList->SetTab(frmCsEstimateList::TabCustomers);
    SetSqlTraceEnabled(false);
    QStringList searches;
    for (const QString &sql : LogMessages().mid(before))
        if (sql.contains("[処理区分]") && sql.contains("[顧客見積情報]"))
            searches << sql;
    ASSERT_FALSE(searches.isEmpty());
    for (const QString &sql : searches)
        EXPECT_TRUE(Plan(sql).contains(kStageIndex)) << Plan(sql).toStdString();

    // Tab 2 reads its rows one at a time, past the trace: the estimate store's joins with the
    // screen's conditions, in 見積ID order.
    const QString joined =
        "SELECT [顧客見積情報].[見積ID], [顧客情報].[名前1], [顧客カルテ].[受注先], [製作担当者].[製作担当者コード] "
        "FROM "
        "((([顧客見積情報] LEFT JOIN [顧客情報] ON [顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND "
        "[顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]) LEFT JOIN [顧客カルテ] ON [顧客見積情報].[顧客ID] = "
        "[顧客カルテ].[顧客ID] AND [顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND [顧客見積情報].[カルテNo] = "
        "[顧客カルテ].[カルテNo]) LEFT JOIN [受注先] ON [顧客カルテ].[受注先No] = [受注先].[受注先No]) LEFT JOIN "
        "[製作担当者] "
        "ON [顧客見積情報].[製作担当者No] = [製作担当者].[製作担当者No] WHERE " +
        f->MakeWhereCust() + " ORDER BY [顧客見積情報].[見積ID]";
    EXPECT_TRUE(Plan(joined).contains(kStageIndex)) << Plan(joined).toStdString();
}

} // namespace
