// Customer store: reads, lists, the picker's record set and the delete of one branch.
#include "CustomerTestBase.h"

#include "customers/clsCustomerManager.h"

class CustomerListTest : public CustomerTestBase {
protected:
    void SetUp() override
    {
        CustomerTestBase::SetUp();
        // Two branches of one customer, one customer without 名前2 and address parts missing,
        // and one without estimates.
        Exec("INSERT INTO [顧客情報] "
             "([顧客ID],[顧客枝番],[顧客番号],[名前1],[名前2],[フリガナ1],[都道府県],[市区郡],[住所1],"
             "[住所2],[電話],[生年月日]) VALUES "
             "('00000001',1,'202600001','山田','太郎','ﾔﾏﾀﾞ','東京都','千代田区','1-1','ビル2F','03-1','1950/03/04'),"
             "('00000001',2,'202600001','山田','太郎','ﾔﾏﾀﾞ','東京都','港区','2-2',NULL,'03-2',NULL),"
             "('00000002',1,'202600002','伊藤',NULL,'ｲﾄｳ',NULL,'横浜市',NULL,'3-3',NULL,NULL),"
             "('00000003',1,'202600003','佐藤','花子','ｻﾄｳ','大阪府',NULL,NULL,NULL,NULL,NULL)");
    }
    clsCustomerManager &cm() { return Shared<clsCustomerManager>(); }
};

TEST_F(CustomerListTest, GetListAndGetData)
{
    QList<clsCustomer> all;
    all.append(clsCustomer()); // the caller's list is replaced
    cm().GetList(all, "", "[フリガナ1],[顧客枝番]");
    QStringList order;
    for (const clsCustomer &c : all)
        order << c.CustId + "-" + c.CustSubId;
    EXPECT_EQ(order, QStringList({"00000002-1", "00000003-1", "00000001-1", "00000001-2"}));

    cm().GetList(all, "[名前1] = '山田'   ", "[顧客ID],[顧客枝番]   ");
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].Birth, "1950/03/04");
    EXPECT_EQ(all[1].Birth, ""); // NULL reads as the empty text

    clsCustomer c;
    c.CustNm1 = "leftover";
    ASSERT_TRUE(cm().GetData("00000002", 1, c));
    EXPECT_EQ(c.CustNm1, "伊藤");
    EXPECT_EQ(c.CustNm2, "");
    EXPECT_EQ(c.Addr2, "3-3");

    // A key that has no row, or one that tries to widen the condition, finds nothing and
    // leaves an empty record.
    for (const QString &key : {QString("00000009"), QString("' OR '1'='1"), QString("00000001' --")}) {
        c.CustNm1 = "leftover";
        EXPECT_FALSE(cm().GetData(key, 1, c));
        EXPECT_EQ(c.CustNm1, "");
        EXPECT_EQ(c.CustId, "");
    }
}

TEST_F(CustomerListTest, SelectListJoinsNameAndAddress)
{
    Recordset rs = cm().GetSelectList("[顧客ID] <> '00000003'", "[顧客番号],[顧客枝番]");
    QStringList fields;
    for (int i = 0; i < rs.FieldCount(); ++i)
        fields << rs.FieldAt(i).Name;
    EXPECT_EQ(fields, QStringList({"顧客ID", "顧客枝番", "顧客番号", "顧客名", "住所", "電話", "生年月日"}));
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows << rs.Value("顧客ID") + "|" + rs.Value("顧客枝番") + "|" + rs.Value("顧客名") + "|" + rs.Value("住所") +
                    "|" + rs.Value("生年月日");
    EXPECT_EQ(rows, QStringList({"00000001|1|山田　太郎|東京都千代田区1-1ビル2F|1950/03/04",
                                 "00000001|2|山田　太郎|東京都港区2-2|", "00000002|1|伊藤　|横浜市3-3|"}));

    // The estimate editor's name search: the typed name is escaped for a LIKE pattern.
    Recordset none = cm().GetSelectList("[名前1] & [名前2] LIKE '" + EscapeSql("山%", true) + "%'", "[顧客番号]");
    EXPECT_EQ(none.RecordCount(), 0);
}

TEST_F(CustomerListTest, ListWithEstimatesGivesEachCustomerOnce)
{
    Exec("INSERT INTO [受注先] ([受注先No],[受注先コード],[受注先]) VALUES (7,'H7','中央病院')");
    Exec("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[受注先No]) VALUES ('00000001',1,1,7)");
    Exec("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo]) VALUES "
         "('0000000001','00000001',1,1),('0000000002','00000001',1,1),('0000000003','00000002',1,NULL)");
    QList<clsCustomer> list;
    cm().GetListWithEst(list, "", "[顧客情報].[顧客番号]");
    QStringList got;
    for (const clsCustomer &c : list)
        got << c.CustId + "-" + c.CustSubId + "|" + c.CustNo + "|" + c.CustNm1 + "|" + c.CustKn1 + "|" + c.Pref + "|" +
                   c.City + "|" + c.Tel + "|" + c.Birth;
    // Ten fields only: 生年月日 stays empty.
    EXPECT_EQ(got, QStringList({"00000001-1|202600001|山田|ﾔﾏﾀﾞ|東京都|千代田区|03-1|",
                                "00000002-1|202600002|伊藤|ｲﾄｳ||横浜市||"}));

    cm().GetListWithEst(list, "[受注先].[受注先] = '中央病院'", "[顧客情報].[顧客番号]");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].CustId, "00000001");
}

TEST_F(CustomerListTest, DeleteRemovesOneBranchOnly)
{
    Exec("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo]) VALUES ('00000001',2,1)");
    Exec("INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES ('00000001',2,1,1)");
    cm().DeleteData("00000001", 2);
    EXPECT_EQ(Column("SELECT [顧客ID] & '-' & [顧客枝番] FROM [顧客情報] ORDER BY 1"),
              QStringList({"00000001-1", "00000002-1", "00000003-1"}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客カルテ]"), "1");
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客保険]"), "1");

    // No key, or a key that would widen the condition, deletes nothing.
    const QString before = Snapshot("顧客情報");
    for (const QString &key : {QString(""), QString("   ")}) {
        const AppError e = ErrorOf([&] { cm().DeleteData(key, 1); });
        EXPECT_EQ(e.Number(), ERR_APP);
    }
    cm().DeleteData("' OR ''='", 1);
    EXPECT_EQ(Snapshot("顧客情報"), before);
}
