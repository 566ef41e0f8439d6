// Chart store: numbering, save, delete, copy to another customer branch, and the registration
// of the chart typed on an estimate.
#include "CustomerTestBase.h"

#include "core/ModalHost.h"
#include "customers/clsChartManager.h"

class ChartTest : public CustomerTestBase {
protected:
    clsChartManager &ch() { return Shared<clsChartManager>(); }

    void StoreChart(const QString &id, int sub, int no, const QString &cd = QString(),
                    const QString &disease = QString(), const QString &hosp = QString(),
                    const QString &doctor = QString(), const QString &memo = QString())
    {
        auto lit = [](const QString &v) { return v.isEmpty() ? QStringLiteral("NULL") : "'" + EscapeSql(v) + "'"; };
        Exec(QStringLiteral(
                 "INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[カルテ番号],[病名原因],[入通院開始日],"
                 "[受注先No],[受注先],[主治医No],[主治医],[登録日],[更新日],[編集者No],[備考]) VALUES "
                 "('%1',%2,%3,%4,%5,%6,3,'中央病院',NULL,%7,#2025/01/01#,#2025/01/01#,1,%8)")
                 .arg(id)
                 .arg(sub)
                 .arg(no)
                 .arg(lit(cd), lit(disease), hosp.isEmpty() ? QStringLiteral("NULL") : "#" + hosp + "#", lit(doctor),
                      lit(memo)));
    }
    QStringList Keys()
    {
        return Column("SELECT [顧客ID] & '-' & [顧客枝番] & '-' & [カルテNo] FROM [顧客カルテ] ORDER BY "
                      "[顧客ID],[顧客枝番],[カルテNo]");
    }
    clsChart Typed(const QString &id, const QString &sub)
    {
        clsChart c;
        c.CustId = id;
        c.CustSubId = sub;
        c.UpdUserNo = "1";
        return c;
    }
};

TEST_F(ChartTest, NumberingAndSave)
{
    EXPECT_EQ(ch().GetNewChartNo("00000001", 1), 1);
    for (int no : {1, 2, 5})
        StoreChart("00000001", 1, no);
    StoreChart("00000002", 1, 9);
    EXPECT_EQ(ch().GetNewChartNo("00000001", 1), 6); // gaps are not reused
    EXPECT_EQ(ch().GetNewChartNo("00000001", 2), 1);
    EXPECT_EQ(ch().GetNewChartNo("", 0), 10); // over the whole table
    // An estimate names a chart that was deleted: its number is not handed out again.
    Exec("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo]) VALUES ('E1','00000001',1,7),"
         "('E2','00000001',2,3),('E3','00000002',1,12)");
    EXPECT_EQ(ch().GetNewChartNo("00000001", 1), 8);
    EXPECT_EQ(ch().GetNewChartNo("00000001", 2), 4);
    EXPECT_EQ(ch().GetNewChartNo("", 0), 13);
    Exec("DELETE FROM [顧客見積情報]");

    // An empty number: inserted as the next chart, the number left in the record.
    clsChart c = Typed("00000001", "1");
    c.ChartCd = "K-1";
    c.HospDate = "2024/1/5";
    c.OrderNo = "3";
    ch().SaveData(c);
    EXPECT_EQ(c.ChartNo, "6");
    clsChart back;
    ASSERT_TRUE(ch().GetData("00000001", 1, 6, back));
    EXPECT_EQ(back.HospDate, "2024/01/05");
    EXPECT_EQ(back.OrderNo, "3");
    EXPECT_EQ(back.DoctorNo, "");
    EXPECT_EQ(back.AddDate, "2026/04/01 10:20:30");

    // A stored key is updated.
    back.DiseaseNm = "骨折";
    ch().SaveData(back);
    EXPECT_EQ(One("SELECT [病名原因] & '/' & [登録日] FROM [顧客カルテ] WHERE [カルテNo] = 6"),
              "骨折/2026/04/01 10:20:30");
    EXPECT_EQ(Keys().size(), 5);

    // A branch that is not a number fails as the program's error.
    clsChart bad = Typed("00000001", "x");
    EXPECT_EQ(ErrorOf([&] { ch().SaveData(bad); }).Number(), ERR_APP);
    EXPECT_FALSE(ch().GetData("' OR ''='", 1, 1, back));
}

TEST_F(ChartTest, DeleteNarrowsByBranchAndNumber)
{
    struct Case {
        QString id;
        int16_t sub, no;
        QStringList left;
    } cases[] = {
        {"X", 0, 0, {"Y-1-1"}},
        {"X", 2, 0, {"X-1-1", "X-1-3", "Y-1-1"}},
        {"X", 2, 3, {"X-1-1", "X-1-3", "X-2-1", "Y-1-1"}},
        {"X", 0, 3, {"Y-1-1"}}, // a number without a branch is ignored
        {"' OR ''='", 0, 0, {"X-1-1", "X-1-3", "X-2-1", "X-2-3", "Y-1-1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString() + "/" + std::to_string(c.sub) + "/" + std::to_string(c.no));
        Exec("DELETE FROM [顧客カルテ]");
        for (auto [sub, no] : {std::pair{1, 1}, {1, 3}, {2, 1}, {2, 3}})
            StoreChart("X", sub, no);
        StoreChart("Y", 1, 1);
        ch().DeleteData(c.id, c.sub, c.no);
        EXPECT_EQ(Keys(), c.left);
    }
    // Without an ID nothing goes.
    EXPECT_EQ(ErrorOf([&] { ch().DeleteData(""); }).Number(), ERR_APP);
    EXPECT_EQ(Keys().size(), 5);
}

TEST_F(ChartTest, CopyDataCopiesEveryChartWithNewKeysDatesAndEditor)
{
    StoreChart("00000001", 1, 1, "K-1", "骨折", "2024/01/05", "佐藤", "memo");
    StoreChart("00000001", 1, 2, "K-2");
    StoreChart("00000001", 1, 4, "K-4");
    StoreChart("00000001", 2, 1, "other branch");
    ch().CopyData("00000001", "1", "00000009", "3", "7");
    EXPECT_EQ(
        Column("SELECT [カルテNo] & '|' & Nz([カルテ番号],'') & '|' & Nz([病名原因],'') & '|' & Nz([入通院開始日],'') "
               "& '|' & "
               "[受注先No] & '|' & [受注先] & '|' & Nz([主治医],'') & '|' & [登録日] & '|' & [更新日] & '|' & "
               "[編集者No] & '|' & "
               "Nz([備考],'') FROM [顧客カルテ] WHERE [顧客ID] = '00000009' AND [顧客枝番] = 3 ORDER BY [カルテNo]"),
        QStringList({"1|K-1|骨折|2024/01/05|3|中央病院|佐藤|2026/04/01 10:20:30|2026/04/01 10:20:30|7|memo",
                     "2|K-2|||3|中央病院||2026/04/01 10:20:30|2026/04/01 10:20:30|7|",
                     "4|K-4|||3|中央病院||2026/04/01 10:20:30|2026/04/01 10:20:30|7|"}));

    // From a customer without charts nothing is inserted; a branch that is no number fails.
    const QString before = Snapshot("顧客カルテ");
    ch().CopyData("00000005", "1", "00000006", "1", "1");
    EXPECT_EQ(ErrorOf([&] { ch().CopyData("00000001", "1", "00000010", "1 OR 1=1", "1"); }).Number(), ERR_APP);
    EXPECT_EQ(Snapshot("顧客カルテ"), before);
}

TEST_F(ChartTest, AutoSaveOfANewEstimateReusesAnIdenticalChart)
{
    StoreChart("00000001", 1, 2, "K-1", "骨折", "2024/01/05", "", "stored memo");
    StoreChart("00000001", 1, 3, "K'3");
    struct Case {
        const char *name;
        QString chartNo, cd, disease, hosp, memo;
        QString expectedNo;
        int rowsAfter;
    } cases[] = {
        // Only カルテ番号 and 病名原因 typed, equal to a stored chart; 備考 never narrows.
        {"same", "", "K-1", "骨折", "", "other memo", "2", 2},
        // A date typed without leading zeros is the same day.
        {"date", "", "K-1", "", "2024/1/5", "", "2", 2},
        // Nothing typed: the lowest chart of the customer.
        {"blank", "", "", "", "", "", "2", 2},
        // A quote in a typed text is a character of the value.
        {"quote", "", "K'3", "", "", "", "3", 2},
        // A picked number is dropped first: an edited chart is a new one.
        {"edited", "2", "K-1", "別の病名", "", "", "4", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsChart t = Typed("00000001", "1");
        t.ChartNo = c.chartNo;
        t.ChartCd = c.cd;
        t.DiseaseNm = c.disease;
        t.HospDate = c.hosp;
        t.Memo = c.memo;
        ch().AutoSave(t, 0);
        EXPECT_EQ(t.ChartNo, c.expectedNo);
        EXPECT_EQ(Keys().size(), c.rowsAfter);
    }
    EXPECT_EQ(One("SELECT [備考] FROM [顧客カルテ] WHERE [カルテNo] = 2"), "stored memo");

    // A customer without charts gets a blank chart number 1.
    clsChart first = Typed("00000002", "1");
    ch().AutoSave(first, 0);
    EXPECT_EQ(first.ChartNo, "1");
    EXPECT_EQ(One("SELECT Nz([カルテ番号],'<null>') FROM [顧客カルテ] WHERE [顧客ID] = '00000002'"), "<null>");

    // A 入通院開始日 that is not a date never reaches the statement.
    const QString before = Snapshot("顧客カルテ");
    clsChart bad = Typed("00000001", "1");
    bad.HospDate = "2024/01/05# OR #2000/01/01";
    EXPECT_EQ(ErrorOf([&] { ch().AutoSave(bad, 0); }).Number(), ERR_APP);
    EXPECT_EQ(Snapshot("顧客カルテ"), before);
}

TEST_F(ChartTest, AutoSaveOfAStoredEstimateAsksWhenTheChartChanged)
{
    StoreChart("00000001", 1, 1, "K-1", "骨折", "2024/01/05", "佐藤", "memo");
    StoreChart("00000001", 1, 2, "K-2");
    clsChart stored;
    ASSERT_TRUE(ch().GetData("00000001", 1, 1, stored));
    const QString before = Snapshot("顧客カルテ");

    // Unchanged, or only the date's form differs: no question, nothing written.
    clsChart same = stored;
    same.HospDate = "2024/1/5";
    ch().AutoSave(same, 1);
    EXPECT_EQ(same.ChartNo, "1");
    EXPECT_EQ(Snapshot("顧客カルテ"), before);

    const QString question = QStringLiteral("[主治医名] [備考]が変更されています。\r\n顧客カルテ情報を別管理しますか?");
    // Yes: a chart of its own under the next number; the stored one stays.
    clsChart yes = stored;
    yes.DoctorNm = "鈴木";
    yes.Memo = "";
    Msgs().ExpectMsg(904, question, vbYes);
    ch().AutoSave(yes, 1);
    EXPECT_EQ(yes.ChartNo, "3");
    EXPECT_EQ(
        Column("SELECT [カルテNo] & ':' & Nz([主治医],'') & ':' & Nz([備考],'') FROM [顧客カルテ] ORDER BY [カルテNo]"),
        QStringList({"1:佐藤:memo", "2::", "3:鈴木:"}));

    // No: the stored chart is overwritten.
    clsChart no = stored;
    no.DoctorNm = "高橋";
    no.Memo = "changed";
    Msgs().ExpectMsg(904, question, vbNo);
    ch().AutoSave(no, 1);
    EXPECT_EQ(no.ChartNo, "1");
    EXPECT_EQ(One("SELECT [主治医] & ':' & [備考] & ':' & [登録日] FROM [顧客カルテ] WHERE [カルテNo] = 1"),
              "高橋:changed:2025/01/01");

    // A chart deleted meanwhile is written again under its own number, without a question.
    clsChart gone = stored;
    gone.ChartNo = "8";
    ch().AutoSave(gone, 1);
    EXPECT_EQ(gone.ChartNo, "8");
    EXPECT_EQ(Keys().size(), 4);
}

TEST_F(ChartTest, SelectListForThePicker)
{
    StoreChart("00000001", 1, 2, "K-2", "骨折");
    StoreChart("00000001", 1, 1, "K-1");
    StoreChart("00000002", 1, 1, "Z-1");
    Recordset rs = ch().GetSelectList("[顧客ID] = '00000001' AND [顧客枝番] = 1 AND [カルテ番号] LIKE 'K%'",
                                      "[顧客ID],[顧客枝番],[カルテNo]");
    QStringList fields;
    for (int i = 0; i < rs.FieldCount(); ++i)
        fields << rs.FieldAt(i).Name;
    EXPECT_EQ(fields, QStringList({"顧客ID", "顧客枝番", "カルテNo", "カルテ番号", "病名原因", "受注先"}));
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows << rs.Value("カルテNo") + "|" + rs.Value("カルテ番号") + "|" + rs.Value("病名原因") + "|" +
                    rs.Value("受注先");
    EXPECT_EQ(rows, QStringList({"1|K-1||中央病院", "2|K-2|骨折|中央病院"}));

    QList<clsChart> list;
    ch().GetList(list, "", "[顧客ID],[顧客枝番],[カルテNo]");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[2].ChartCd, "Z-1");
    EXPECT_EQ(list[0].UpdDate, "2025/01/01");
}
