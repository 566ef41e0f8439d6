// The estimate header store: numbering and the text form of every value, the update that keeps
// number, registration stamp and receivables, the refusals that keep a header from being stored
// without its key or its row, and the list join, payment and receivables updates and the
// insurance-law names of the claims.
#include "EstimateStoreFixture.h"

#include "core/clsAutoIdsManager.h"

#include <functional>

namespace {

// Every field of the record in the order of its columns, for comparing whole records.
QStringList Fields(const clsCsEstimate &e)
{
    QStringList fields;
    for (QString clsCsEstimate::*field : CsEstimateHeader::kFields)
        fields << e.*field;
    return fields;
}

// A value of the column's declared type that reads back as the same text.
QString SampleOf(const CsEstimateHeader::Column &c)
{
    const QString type = QString::fromUtf8(c.Type);
    if (type == QStringLiteral("DATETIME"))
        return QStringLiteral("2024/05/06");
    if (type == QStringLiteral("INTEGER") || type == QStringLiteral("SMALLINT"))
        return QStringLiteral("7");
    if (type == QStringLiteral("DOUBLE"))
        return QStringLiteral("95.5");
    if (type == QStringLiteral("CURRENCY"))
        return QStringLiteral("12345");
    return c.ColumnName().left(2); // a text the narrowest column holds
}

// A numbering whose row is taken by another writer between its read and its write.
class RacingIds : public clsAutoIdsManager {
public:
    Connection *conn = nullptr;
    QString raced;

protected:
    void RowRead(const QString &name) override
    {
        if (name == raced)
            conn->Execute("UPDATE [採番] SET [最終値] = '0000000077' WHERE [項目名] = '" + name + "'");
    }
};

} // namespace

class HeaderStoreTest : public EstimateStoreFixture {};

// A new header takes the next 見積ID and a 見積番号 of the working year (2025, while the clock
// says 2026); every value reads back as the text the program writes.
TEST_F(HeaderStoreTest, InsertNumbersByWorkingYearAndValuesReadBackAsText)
{
    clsCsEstimate h = FullHeader();
    h.EstId = "   ";   // blanks only: a new estimate
    h.Articles = "品"; // the receivables fields are not the save's
    h.Urikake = "Ⅰ";
    headers().SaveData(h);
    EXPECT_EQ(h.EstId, "0000000001");
    EXPECT_EQ(h.EstNo, "202500001");
    EXPECT_EQ(One("SELECT [年度] FROM [採番] WHERE [項目名] = '見積番号'"), "2025");

    clsCsEstimate r;
    ASSERT_TRUE(headers().GetData("0000000001", r));
    clsCsEstimate expected = FullHeader();
    expected.EstId = "0000000001";
    expected.EstNo = "202500001";
    expected.RecvDate = "2024/04/01"; // a date without time reads as the date alone
    expected.AddDate = "2026/04/01 10:20:30";
    expected.UpdDate = "2026/04/01 10:20:30";
    EXPECT_EQ(Fields(r), Fields(expected));

    // The list reads fields 1 to 45 only.
    QList<clsCsEstimate> list;
    headers().GetList(list, "", "[見積ID]");
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Discount2, "95");
    EXPECT_EQ(list[0].Memo, "備考欄");
    EXPECT_EQ(list[0].Charge1No, "");
    EXPECT_EQ(list[0].Charge1Nm, "");

    // A second estimate numbers on.
    clsCsEstimate h2 = FullHeader();
    headers().SaveData(h2);
    EXPECT_EQ(h2.EstId, "0000000002");
    EXPECT_EQ(h2.EstNo, "202500002");
}

// Saving a stored estimate rewrites its columns but keeps 見積番号 (as read), 登録日 and the five
// receivables columns; 更新日 moves. NULLs read back as empty texts.
TEST_F(HeaderStoreTest, UpdateKeepsNumberRegistrationAndReceivables)
{
    clsCsEstimate h = FullHeader();
    headers().SaveData(h);
    headers().UpUrikake(h.EstId, "短下肢装具", "装具一式", "振込", "1000", "Ⅱ");
    clsCsEstimate stored;
    ASSERT_TRUE(headers().GetData(h.EstId, stored));
    SetStatementClock(kNow.addDays(1));

    stored.EstNm = "改名";
    stored.EstSum = "";
    stored.Memo = "";
    stored.Charge1Nm = "交代";
    stored.Articles = "x";
    stored.EquipMent = "x";
    stored.Payment = "x";
    stored.Discount = "9";
    stored.Urikake = "";
    headers().SaveData(stored);
    EXPECT_EQ(stored.EstNo, "202500001");

    clsCsEstimate r;
    ASSERT_TRUE(headers().GetData(h.EstId, r));
    EXPECT_EQ(r.EstNo, "202500001");
    EXPECT_EQ(r.EstNm, "改名");
    EXPECT_EQ(r.EstSum, "");
    EXPECT_EQ(r.Memo, "");
    EXPECT_EQ(r.Charge1Nm, "交代");
    EXPECT_EQ(r.AddDate, "2026/04/01 10:20:30");
    EXPECT_EQ(r.UpdDate, "2026/04/02 10:20:30");
    EXPECT_EQ(Rows("SELECT [品名],[装具名],[支払法名],[値引額],[売掛区分] FROM [顧客見積情報]"),
              QStringList{"装具一式|短下肢装具|振込|1000|Ⅱ"});
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), "1");
}

// When numbering gives nothing, or the stored row is gone, the save raises the program's error
// and writes nothing; the record keeps the key and number it came with.
TEST_F(HeaderStoreTest, SaveWithoutNumberOrRowRaisesAndWritesNothing)
{
    StoreHeader("0000000050", "C1", 1, "1", "202400050");
    const QString before = TableRowsText(Conn(), "顧客見積情報");
    const struct {
        const char *why;
        std::function<void()> arrange;
        const char *estId;
        const char *description;
    } cases[] = {
        {"no 見積ID row", [&] { Exec("DELETE FROM [採番] WHERE [項目名] = '見積ID'"); }, "",
         "見積IDを採番できませんでした。"},
        {"no 見積番号 row", [&] { Exec("DELETE FROM [採番] WHERE [項目名] = '見積番号'"); }, "",
         "見積番号を採番できませんでした。"},
        {"見積番号 taken by another writer",
         [&] {
             auto ids = std::make_unique<RacingIds>();
             ids->conn = Conn();
             ids->raced = "見積番号";
             ids->Prepare(Conn());
             shared_detail::Slot<clsAutoIdsManager>() = std::move(ids);
         },
         "", "見積番号を採番できませんでした。"},
        {"stored row gone", [] {}, "0000000099", "保存する顧客見積（見積ID：0000000099）が見つかりません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        Conn()->BeginTrans();
        c.arrange();
        clsCsEstimate h = FullHeader();
        h.EstId = c.estId;
        const AppError e = RaisedError([&] { headers().SaveData(h); });
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_EQ(e.Description(), c.description);
        EXPECT_EQ(e.Source(), "");
        EXPECT_EQ(h.EstId, c.estId);
        EXPECT_EQ(h.EstNo, "(ignored on insert)");
        EXPECT_EQ(TableRowsText(Conn(), "顧客見積情報"), before);
        Conn()->RollbackTrans();
        ReleaseShared<clsAutoIdsManager>();
        Shared<clsAutoIdsManager>().Prepare(Conn());
    }
}

// Reads: the where text is optional, the order decides and is required, trailing blanks go; a
// key is escaped and a missing key gives an empty record.
TEST_F(HeaderStoreTest, ListAndKeyReads)
{
    StoreHeader("E1", "C1", 1, "1", "202400003");
    StoreHeader("E2", "C1", 1, "1", "202400001");
    StoreHeader("E3", "C2", 1, "1", "202400002");
    QList<clsCsEstimate> list;
    headers().GetList(list, "", "[見積番号]   ");
    QStringList ids;
    for (const auto &e : list)
        ids << e.EstId;
    EXPECT_EQ(ids, (QStringList{"E2", "E3", "E1"}));
    headers().GetList(list, "[顧客ID] = 'C1'  ", "[見積ID] DESC");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].EstId, "E2");

    // No order: the database refuses the statement, and its error reaches the caller unchanged.
    const AppError e = RaisedError([&] { headers().GetList(list, "", ""); });
    EXPECT_NE(e.Number(), 0);
    EXPECT_NE(e.Number(), ERR_APP);
    EXPECT_TRUE(list.isEmpty());

    clsCsEstimate r = FullHeader();
    EXPECT_FALSE(headers().GetData("E1' OR '1'='1", r));
    EXPECT_EQ(Fields(r), Fields(clsCsEstimate()));
    EXPECT_FALSE(headers().GetData("", r));
}

// Every column the save writes goes to the table and comes back by GetData (GetList leaves the
// person in charge empty); the receivables columns are UpUrikake's alone: the save keeps what is
// stored and neither read gives them. A column the store does not carry is named.
TEST_F(HeaderStoreTest, EveryDeclaredColumnTravelsAsItsUseSays)
{
    using CsEstimateHeader::Use;
    clsCsEstimate h = FullHeader();
    headers().SaveData(h);
    headers().UpUrikake(h.EstId, "装具名", "品名", "振込", "1000", "Ⅰ");
    const QStringList stored = Rows("SELECT * FROM [顧客見積情報]");

    clsCsEstimate typed;
    for (std::size_t i = 0; i < CsEstimateHeader::kColumns.size(); ++i)
        typed.*(CsEstimateHeader::kFields[i]) = SampleOf(CsEstimateHeader::kColumns[i]);
    typed.EstId = h.EstId;
    headers().SaveData(typed);

    clsCsEstimate data;
    ASSERT_TRUE(headers().GetData(h.EstId, data));
    QList<clsCsEstimate> list;
    headers().GetList(list, "", "[見積ID]");
    ASSERT_EQ(list.size(), 1);
    ASSERT_EQ(stored.size(), 1);
    const QStringList before = stored[0].split(QLatin1Char('|'));
    for (std::size_t i = 0; i < CsEstimateHeader::kColumns.size(); ++i) {
        const CsEstimateHeader::Column &c = CsEstimateHeader::kColumns[i];
        QString clsCsEstimate::*field = CsEstimateHeader::kFields[i];
        SCOPED_TRACE(c.Name);
        const QString inTable = One("SELECT [" + c.ColumnName() + "] FROM [顧客見積情報]");
        switch (c.Use) {
        case Use::Key: EXPECT_EQ(inTable, h.EstId); break;
        case Use::Saved:
        case Use::DataOnly:
            EXPECT_EQ(inTable, SampleOf(c));
            EXPECT_EQ(data.*field, SampleOf(c));
            EXPECT_EQ(list[0].*field, c.Use == Use::Saved ? SampleOf(c) : QString());
            break;
        case Use::Stamped: EXPECT_EQ(data.*field, "2026/04/01 10:20:30"); break;
        case Use::Ledger:
            EXPECT_EQ(inTable, before.value(int(i)));
            EXPECT_EQ(data.*field, "");
            EXPECT_EQ(list[0].*field, "");
            break;
        }
    }
}

TEST_F(HeaderStoreTest, DeleteRemovesTheOneHeader)
{
    StoreHeader("E1", "C1", 1, "1", "202400001");
    StoreHeader("E2", "C1", 1, "1", "202400002");
    headers().DeleteData("");
    headers().DeleteData("E9");
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), "2");
    headers().DeleteData("E1");
    EXPECT_EQ(Rows("SELECT [見積ID] FROM [顧客見積情報]"), QStringList{"E2"});
}

// The joined list keeps every estimate: one whose customer branch or chart is gone, or that has
// no chart, is listed with those fields empty. The where text may test the joined masters.
TEST_F(HeaderStoreTest, JoinedListKeepsEstimatesWithoutCustomerOrChart)
{
    Exec("INSERT INTO [受注先] ([受注先コード],[受注先]) VALUES ('H01','中央病院')");
    const QString orderNo = One("SELECT [受注先No] FROM [受注先]");
    Exec(
        "INSERT INTO [顧客情報] ([顧客ID],[顧客枝番],[顧客番号],[名前1],[名前2],[フリガナ1],[フリガナ2],[性別],"
        "[生年月日],[郵便番号],[都道府県],[市区郡],[住所1],[住所2],[電話],[FAX]) VALUES ('C1',1,'202400001','山田',"
        "'太郎','ﾔﾏﾀﾞ','ﾀﾛｳ','男',#1950/03/04#,'100-0001','東京都','千代田区','千代田1-1','101号','03-1111-2222','x')");
    Exec("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[受注先No],[受注先],[主治医]) VALUES "
         "('C1',1,1," +
         orderNo + ",'中央病院','医師')");
    StoreHeader("E1", "C1", 1, "1", "202400001");
    StoreHeader("E2", "C1", 2, "1", "202400002"); // branch 2 is gone
    StoreHeader("E3", "C1", 1, "7", "202400003"); // chart 7 is gone
    StoreHeader("E4", "C1", 1, "", "202400004");  // no chart
    Exec("UPDATE [顧客見積情報] SET [採型日] = #2024/05/01#, [製品コード] = 'P-1' WHERE [見積ID] = 'E1'");

    QList<clsCsEstimate> ests;
    QList<clsCustomer> custs;
    QList<clsChart> charts;
    headers().GetListWithMst(ests, custs, charts, "", "[顧客見積情報].[見積ID]");
    ASSERT_EQ(ests.size(), 4);
    ASSERT_EQ(custs.size(), 4);
    ASSERT_EQ(charts.size(), 4);
    const clsCsEstimate &e = ests[0];
    EXPECT_EQ((QStringList{e.EstId, e.CustId, e.CustSubId, e.EstNo, e.EstNm, e.EstSum, e.ProcKbnNo, e.PickPtnDate,
                           e.DelvFinDate, e.ProductCd}),
              (QStringList{"E1", "C1", "1", "202400001", "名称E1", "10000", "2", "2024/05/01", "", "P-1"}));
    EXPECT_EQ(e.ChartNo, ""); // not in the select list
    const clsCustomer &c = custs[0];
    EXPECT_EQ((QStringList{c.CustNo, c.CustNm1, c.CustNm2, c.CustKn1, c.CustKn2, c.Sex, c.Birth, c.Zip, c.Pref, c.City,
                           c.Addr1, c.Addr2, c.Tel, c.CustId, c.Fax}),
              (QStringList{"202400001", "山田", "太郎", "ﾔﾏﾀﾞ", "ﾀﾛｳ", "男", "1950/03/04", "100-0001", "東京都",
                           "千代田区", "千代田1-1", "101号", "03-1111-2222", "", ""}));
    EXPECT_EQ(charts[0].OrderNm, "中央病院");
    EXPECT_EQ(charts[0].DoctorNm, "");

    EXPECT_EQ(ests[1].CustSubId, "2");
    EXPECT_EQ(custs[1].CustNm1, "");
    EXPECT_EQ(charts[1].OrderNm, "");
    EXPECT_EQ(custs[2].CustNm1, "山田");
    EXPECT_EQ(charts[2].OrderNm, "");
    EXPECT_EQ(charts[3].OrderNm, "");

    headers().GetListWithMst(ests, custs, charts, "[受注先].[受注先コード] = 'H01'", "[見積番号] DESC");
    ASSERT_EQ(ests.size(), 1);
    EXPECT_EQ(ests[0].EstId, "E1");
}

// The payment state: a date pays (stage 1) whatever PayNo says; without one the date is cleared
// and PayNo decides between 未回収 and the stage as stored. Only 処理区分, 入金完了日, 編集者No
// and 更新日 ever change.
TEST_F(HeaderStoreTest, PaymentStateCases)
{
    const struct {
        const char *payDate;
        bool payNo;
        const char *stage, *paid;
    } cases[] = {
        {"2024/06/30", false, "1", "2024/06/30"},
        {"2024/06/30", true, "1", "2024/06/30"},
        {"", true, "99", "<null>"},
        {"", false, "2", "<null>"},
    };
    const QString others = "[見積ID],[顧客ID],[見積番号],[見積名称],[見積総合計],[登録日],[品名],[受付日]";
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.payDate).arg(c.payNo).toStdString());
        Exec("DELETE FROM [顧客見積情報]");
        StoreHeader("E1", "C1", 1, "1", "202400001", 2);
        StoreHeader("E2", "C1", 1, "1", "202400002", 2);
        Exec("UPDATE [顧客見積情報] SET [入金完了日] = #2024/01/01#, [編集者No] = 5, [品名] = '品', "
             "[受付日] = #2024/01/02#, [登録日] = #2024/01/03 10:00:00#");
        const QStringList before = Rows("SELECT " + others + " FROM [顧客見積情報] ORDER BY [見積ID]");
        headers().UpdPayDate("E1", c.payDate, "1", c.payNo);
        EXPECT_EQ(Rows("SELECT [処理区分],Nz([入金完了日],'<null>'),[編集者No] FROM [顧客見積情報] ORDER BY [見積ID]"),
                  (QStringList{QString("%1|%2|1").arg(c.stage, c.paid), "2|2024/01/01|5"}));
        EXPECT_EQ(Rows("SELECT " + others + " FROM [顧客見積情報] ORDER BY [見積ID]"), before);
        EXPECT_FALSE(One("SELECT [更新日] FROM [顧客見積情報] WHERE [見積ID] = 'E1'").isEmpty());
        EXPECT_EQ(One("SELECT [更新日] FROM [顧客見積情報] WHERE [見積ID] = 'E2'"), "<null>");
    }
    // An unknown estimate changes nothing and is no error.
    const QString before = TableRowsText(Conn(), "顧客見積情報");
    headers().UpdPayDate("E9", "2024/07/01", "1", false);
    EXPECT_EQ(TableRowsText(Conn(), "顧客見積情報"), before);
}

// The receivables columns take the arguments crosswise: strEquip to 装具名, strArticles to 品名;
// an empty argument clears its column.
TEST_F(HeaderStoreTest, ReceivablesUpdate)
{
    StoreHeader("E1", "C1", 1, "1", "202400001");
    headers().UpUrikake("E1", "長下肢装具", "装具一式", "現金", "1500", "Ⅰ");
    EXPECT_EQ(Rows("SELECT [装具名],[品名],[支払法名],[値引額],[売掛区分] FROM [顧客見積情報]"),
              QStringList{"長下肢装具|装具一式|現金|1500|Ⅰ"});
    headers().UpUrikake("E1", "", "装具一式", "", "", "");
    EXPECT_EQ(Rows("SELECT [装具名],[品名],[支払法名],[値引額],[売掛区分] FROM [顧客見積情報]"),
              QStringList{"<null>|装具一式|<null>|<null>|<null>"});
}

// The 法別 names of the claims, in 法別No order: longer names by their first two characters,
// appended to what the caller passes; the exclusion is a plain substring test of the full name,
// and an empty name never matches.
TEST_F(HeaderStoreTest, InsuranceNamesOfTheClaims)
{
    StoreHeader("E1", "C1", 1, "1", "202400001");
    StoreHeader("E2", "C1", 1, "1", "202400002");
    StoreHeader("E3", "C1", 1, "1", "202400003");
    Exec("INSERT INTO [法別] ([法別No],[法別],[有効Flg]) VALUES (50,'',0)");
    // E1: 生活保護 (10) and 社保 (1), stored in the other order; E2: an empty name; E3: none.
    Exec("INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No]) VALUES ('E1',1,10)");
    Exec("INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No]) VALUES ('E1',2,1)");
    Exec("INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No]) VALUES ('E2',1,50)");
    Exec("INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No]) VALUES ('E2',2,77)"); // no such 法別

    const struct {
        const char *estId, *given, *exclusion, *names;
        bool excluded;
    } cases[] = {
        {"E1", "", "", "社保,生活", false},
        {"E1", "", "国保,社保", "社保,生活", true},
        {"E1", "", "非生活保護者", "社保,生活", true}, // inside a longer word
        {"E1", "", "生活", "社保,生活", false},        // the piece is not the name
        {"E1", "前", "", "前,社保,生活", false},       // appended
        {"E2", "", "社保,国保", "", false},            // an empty name is in every text
        {"E3", "前", "社保", "前", false},
        {"E1' OR '1'='1", "", "社保", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString("%1 [%2]").arg(c.estId, c.exclusion).toStdString());
        QString names = c.given;
        EXPECT_EQ(headers().GetInsData(c.estId, names, c.exclusion), c.excluded);
        EXPECT_EQ(names, c.names);
    }
}
