// Customer insurance store: numbering of 項番, save, delete, and the registration of the
// categories of an estimate's claims.
#include "core/SharedInstances.h"
#include "customers/clsCsInsManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/app/AppFixture.h"
#include "support/app/StoreChecks.h"

#include <QStringList>

// Checks how clsCsInsManager numbers, saves, reads, deletes and auto-registers rows of 顧客保険. Tests
// put rows in with Store, which writes straight to the table, then call the shared manager and
// compare what Rows reads back, so the expected lists rest on stored data and not on what the
// manager returns. Rows joins each record into one string, which lets a whole table be checked in
// a single comparison. Rec builds the records handed to the manager, and ErrorOf reduces a refused
// call to its error number.
class CsInsTest : public AppFixture {
protected:
    clsCsInsManager &ins() { return Shared<clsCsInsManager>(); }
    void Exec(const QString &sql) { Conn()->Execute(sql); }
    // Rows of a table as "ID-branch-項番:法別No", in key order.
    QStringList Rows()
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset("SELECT * FROM [顧客保険] ORDER BY [顧客ID],[顧客枝番],[項番]");
             !rs.Eof(); rs.MoveNext())
            out << rs.Value("顧客ID") + "-" + rs.Value("顧客枝番") + "-" + rs.Value("項番") + ":" + rs.Value("法別No");
        return out;
    }
    // Takes ready SQL tuples in the order ID, branch, 項番, 法別No; text values need their own quotes.
    void Store(const QString &rows)
    {
        Exec("INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES " + rows);
    }
    // The key parts are strings so that a test can pass "0", an empty text or something that is no
    // number.
    static clsCsIns Rec(const QString &id, const QString &sub, const QString &no, const QString &insNo)
    {
        clsCsIns r;
        r.CustId = id;
        r.CustSubId = sub;
        r.DataNo = no;
        r.InsNo = insNo;
        return r;
    }
    template <class F>
    static long ErrorOf(F &&body)
    {
        return RaisedNumber(std::forward<F>(body));
    }
};

TEST_F(CsInsTest, NumberingSaveAndRead)
{
    EXPECT_EQ(ins().GetNewDataNo("A", 1), 1);
    Store("('A',1,1,1),('A',1,2,12),('A',1,5,99),('A',2,9,1)");
    // The highest 項番 of that branch plus one: 5 gives 6, and the 9 of branch 2 does not count.
    EXPECT_EQ(ins().GetNewDataNo("A", 1), 6); // gaps stay

    // "0" or empty: the next number, left in the record.
    for (const QString &no : {QString("0"), QString("")}) {
        // The order matters: "0" is saved first and takes 6, so the empty one then finds 6 stored
        // and gets 7.
        clsCsIns r = Rec("A", "1", no, "15");
        ins().SaveData(r);
        EXPECT_EQ(r.DataNo, no.isEmpty() ? "7" : "6");
    }
    // A stored key: only its 法別No changes.
    clsCsIns upd = Rec("A", "1", "2", "30");
    ins().SaveData(upd);
    EXPECT_EQ(Rows(), QStringList({"A-1-1:1", "A-1-2:30", "A-1-5:99", "A-1-6:15", "A-1-7:15", "A-2-9:1"}));

    // Filled with "x" so that the failed read below shows the record is emptied, not left as it
    // was.
    clsCsIns got = Rec("x", "x", "x", "x");
    ASSERT_TRUE(ins().GetData("A", 1, 5, got));
    EXPECT_EQ(got.InsNo, "99");
    EXPECT_FALSE(ins().GetData("A", 1, 8, got));
    EXPECT_EQ(got.CustId, "");
    EXPECT_FALSE(ins().GetData("A' OR ''='", 1, 1, got));

    QList<clsCsIns> list;
    // The filter and the sort order are SQL text without their keywords.
    ins().GetList(list, "[顧客ID] = 'A' and [顧客枝番] = 2", "[顧客ID],[顧客枝番],[項番]");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].DataNo, "9");

    // A branch that is no number fails as the program's error, writing nothing.
    clsCsIns bad = Rec("A", "1; DELETE", "0", "1");
    EXPECT_EQ(ErrorOf([&] { ins().SaveData(bad); }), ERR_APP);
    EXPECT_EQ(Rows().size(), 6);

    // Past the Long column's top the next number is refused with a message, never wrapped.
    Store("('C',1,2147483647,1)");
    clsCsIns top = Rec("C", "1", "0", "2");
    EXPECT_EQ(RaisedError([&] { ins().SaveData(top); }).Description(),
              "項番 が上限の 2147483647 に達しているため、新しい保険を登録できません。");
    // The six earlier rows and the one just stored for C.
    EXPECT_EQ(Rows().size(), 7);
}

TEST_F(CsInsTest, DeleteNarrowsByBranchAndRow)
{
    struct Case {
        QString id;
        int32_t sub, no;
        QStringList left;
    } cases[] = {
        {"A", 2, 0, {"A-1-1:1", "A-1-3:2", "B-2-1:1"}},
        {"A", 0, 0, {"B-2-1:1"}},
        {"A", 0, 3, {"B-2-1:1"}}, // a row number without a branch is ignored
        {"A", 1, 3, {"A-1-1:1", "A-2-1:1", "A-2-3:2", "B-2-1:1"}},
        {"A' OR ''='", 0, 0, {"A-1-1:1", "A-1-3:2", "A-2-1:1", "A-2-3:2", "B-2-1:1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString() + "/" + std::to_string(c.sub) + "/" + std::to_string(c.no));
        // Each case starts from the same five rows, whatever the case before deleted.
        Exec("DELETE FROM [顧客保険]");
        Store("('A',1,1,1),('A',1,3,2),('A',2,1,1),('A',2,3,2),('B',2,1,1)");
        ins().DeleteData(c.id, c.sub, c.no);
        EXPECT_EQ(Rows(), c.left);
    }
    // Without an ID nothing goes.
    EXPECT_EQ(ErrorOf([&] { ins().DeleteData("", 0, 0); }), ERR_APP);
    EXPECT_EQ(ErrorOf([&] { ins().DeleteData(" ", 1, 0); }), ERR_APP);
    // Still five because the last case above matched no row; a new last case that deletes
    // something would change this count.
    EXPECT_EQ(Rows().size(), 5);
}

TEST_F(CsInsTest, AutoSaveAddsOnlyMissingCategories)
{
    Store("('A',1,1,1),('A',1,4,99),('B',1,1,1)");
    struct Case {
        QString id, insNo;
        QStringList after;
    } cases[] = {
        {"A", "0", {"A-1-1:1", "A-1-4:99", "B-1-1:1"}},
        {"A", "", {"A-1-1:1", "A-1-4:99", "B-1-1:1"}},
        {"A", "99", {"A-1-1:1", "A-1-4:99", "B-1-1:1"}},
        {"B", "99", {"A-1-1:1", "A-1-4:99", "B-1-1:1", "B-1-2:99"}},
        {"B", "99", {"A-1-1:1", "A-1-4:99", "B-1-1:1", "B-1-2:99"}},
        {"C", "12", {"A-1-1:1", "A-1-4:99", "B-1-1:1", "B-1-2:99", "C-1-1:12"}},
    };
    // The table is not reset between cases, so each list builds on the one before: B gets 99 as 項番
    // 2, the repeated case adds nothing, and C, without rows, starts at 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString() + ":" + c.insNo.toStdString());
        clsCsIns r = Rec(c.id, "1", "", c.insNo);
        ins().AutoSave(r);
        EXPECT_EQ(Rows(), c.after);
    }
    clsCsIns bad = Rec("A", "1", "", "1 OR 1=1");
    EXPECT_EQ(ErrorOf([&] { ins().AutoSave(bad); }), ERR_APP);
}
