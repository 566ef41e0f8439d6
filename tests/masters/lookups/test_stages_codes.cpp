// Process stages and the auxiliary code lists over the installed database.
#include "../Masters2Fixture.h"

#include "masters/clsAssistManager.h"
#include "masters/clsProcKbnManager.h"

namespace {

class StagesAndCodesTest : public Masters2Test {
protected:
    clsProcKbnManager &stages() { return Shared<clsProcKbnManager>(); }
    clsAssistManager &codes() { return Shared<clsAssistManager>(); }

    static QStringList Views(const QList<clsAssist> &list)
    {
        QStringList out;
        for (const clsAssist &a : list)
            out << a.AsstData + "=" + a.AsstView;
        return out;
    }
};

TEST_F(StagesAndCodesTest, StagesListInNumberOrderAndReadByNumber)
{
    QList<clsProcKbn> list;
    stages().GetList(list, "", "[処理区分番号]");
    QStringList got;
    for (const clsProcKbn &p : list)
        got << p.ProcKbnNo + ":" + p.ProcKbnNm1;
    EXPECT_EQ(got.join(","),
              "1:入金済,2:入金待,3:完成後,4:仮合後,5:採型後,6:券受後,7:見積後,8:受付後,9:受付前,99:未回収");

    // A condition and a direction of the caller's own; blanks after them are cut.
    stages().GetList(list, "[処理区分番号] <= 3  ", "[処理区分番号] DESC  ");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].ProcKbnNo, "3");

    clsProcKbn p;
    ASSERT_TRUE(stages().GetData(99, p));
    EXPECT_EQ(p.ProcKbnNm1, "未回収");
    EXPECT_EQ(p.ProcKbnNm2, "未回収");

    // A number without a row: false and a new, empty record.
    p.ProcKbnNm1 = "old";
    EXPECT_FALSE(stages().GetData(10, p));
    EXPECT_TRUE(p.ProcKbnNo.isEmpty() && p.ProcKbnNm1.isEmpty() && p.ProcKbnNm2.isEmpty());

    // Without an order text the statement is malformed: the database's error reaches the caller.
    const long err = ErrorOf([&] { stages().GetList(list, "", ""); });
    EXPECT_NE(err, 0);
    EXPECT_NE(err, ERR_APP);
}

TEST_F(StagesAndCodesTest, CodeListsByGroupAndValue)
{
    QList<clsAssist> list;
    codes().GetList(list, "[分類] = 6", "[管理No]");
    EXPECT_EQ(Views(list), QStringList({"男=男", "女=女"}));
    for (const clsAssist &a : list)
        EXPECT_EQ(a.AsstGr, "6");

    codes().GetList(list, "[分類] = 1 AND [設定値] = '2'", "[管理No]");
    EXPECT_EQ(Views(list), QStringList({"2=採寸"}));
    codes().GetList(list, "[分類] = 1 AND [設定値] = '9'", "[管理No]");
    EXPECT_TRUE(list.isEmpty());

    // Every list the screens use comes with the database.
    for (int group : {1, 2, 3, 5, 6, 8}) {
        codes().GetList(list, QStringLiteral("[分類] = ") + QString::number(group), "[設定値]");
        EXPECT_GE(list.size(), 2) << group;
    }

    // The general filler turns a 管理No back into its row.
    codes().GetList(list, "[分類] = 3", "[管理No]");
    ASSERT_FALSE(list.isEmpty());
    clsAssist a;
    ASSERT_TRUE(codes().GetData(list[0].AsstNo.toInt(), a));
    EXPECT_EQ(a.AsstData, list[0].AsstData);
    EXPECT_EQ(a.AsstMemo, list[0].AsstMemo);

    a.AsstView = "old";
    EXPECT_FALSE(codes().GetData(100000, a));
    EXPECT_TRUE(a.AsstNo.isEmpty() && a.AsstView.isEmpty());
}

TEST_F(StagesAndCodesTest, CodeSaveInsertsUpdatesAndDeletes)
{
    const QString maxBefore = One("SELECT MAX([管理No]) FROM [補助設定]");

    // Key 0 inserts; an empty group is written as 0; quotes in the texts are stored as typed.
    clsAssist a;
    a.AsstData = "x'1";
    a.AsstView = "O'Neil";
    a.AsstMemo = "";
    codes().SaveData(0, a);
    EXPECT_EQ(a.AsstNo, QString::number(maxBefore.toInt() + 1));
    EXPECT_EQ(One("SELECT [分類] FROM [補助設定] WHERE [管理No] = " + a.AsstNo), "0");
    EXPECT_EQ(One("SELECT [表示名] FROM [補助設定] WHERE [管理No] = " + a.AsstNo), "O'Neil");
    EXPECT_EQ(One("SELECT [設定値] FROM [補助設定] WHERE [管理No] = " + a.AsstNo), "x'1");
    EXPECT_EQ(Conn()->TransLevel(), 0);

    // A key updates that row.
    a.AsstGr = "7";
    a.AsstView = "表示";
    codes().SaveData(a.AsstNo.toInt(), a);
    clsAssist back;
    ASSERT_TRUE(codes().GetData(a.AsstNo.toInt(), back));
    EXPECT_EQ(back.AsstGr, "7");
    EXPECT_EQ(back.AsstView, "表示");

    // A group that is no number never reaches the statement: the program's error, nothing
    // written, its own transaction undone.
    const QString before = Snapshot("補助設定");
    clsAssist bad = back;
    bad.AsstGr = "1, 表示名 = 'x'";
    EXPECT_EQ(ErrorOf([&] { codes().SaveData(back.AsstNo.toInt(), bad); }), ERR_APP);
    EXPECT_EQ(Snapshot("補助設定"), before);
    EXPECT_EQ(Conn()->TransLevel(), 0);

    codes().DeleteData(a.AsstNo.toInt());
    EXPECT_FALSE(codes().GetData(a.AsstNo.toInt(), back));
}

} // namespace
