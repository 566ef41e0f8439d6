// Billing parties and ordering institutions over a real database.
#include "../MastersTestBase.h"

namespace {

clsClaim NewClaim(const QString &cd, const QString &nm, const QString &seq = QString(),
                  const QString &cancel = QStringLiteral("0"))
{
    clsClaim c;
    c.ClaimCd = cd;
    c.ClaimNm = nm;
    c.Seq = seq;
    c.Cancel = cancel;
    return c;
}

QStringList Codes(const QList<clsClaim> &list)
{
    QStringList out;
    for (const clsClaim &c : list)
        out << c.ClaimCd;
    return out;
}

const QString kCrLf = QStringLiteral("\r\n");

QString Question909(const QString &subject, const QString &cd, const QString &typed, const QString &stored)
{
    return QStringLiteral("入力された") + subject + QStringLiteral("はマスタ登録内容と異なります。") + kCrLf +
           QStringLiteral("マスタの内容に置き換えますか？") + kCrLf + kCrLf + QStringLiteral("　　") + subject +
           QStringLiteral("コード：") + cd + kCrLf + QStringLiteral("　　(入力)") + typed + kCrLf +
           QStringLiteral("　　(マスタ)") + stored + kCrLf + kCrLf +
           QStringLiteral("※「いいえ」ボタンを選択するとマスタの内容が上書きされます。");
}

class ClaimTest : public MastersTest {
protected:
    // Three rows: A valid and oldest, B withdrawn and newest, C valid in between.
    void SeedThree()
    {
        for (clsClaim c : {NewClaim("A", "甲", "20260101000000"), NewClaim("B", "乙", "20260301000000", "1"),
                           NewClaim("C", "丙", "20260201000000")})
            claims().SaveData(c, 1);
    }
    QString RowOf(const QString &cd, const QString &column)
    {
        return One(QStringLiteral("SELECT [") + column + "] FROM [請求先] WHERE [請求先コード] = '" + cd + "'");
    }
};

TEST_F(ClaimTest, GetListOrdersValidRowsFirstAndHonoursTheOrderType)
{
    SeedThree();
    QList<clsClaim> list;
    struct Case {
        QString where, order;
        int type;
        QStringList expected;
    } cases[] = {
        {"", "[順番]", 1, {"C", "A", "B"}},         {"", "[順番]", 2, {"A", "C", "B"}},
        {"   ", "[順番] ", 1, {"C", "A", "B"}},     // blank condition, trailing blank on the order
        {"", "[請求先コード]", 1, {"C", "B", "A"}}, // another order: no validity ordering
        {"[有効Flg] = 0", "[順番]", 1, {"C", "A"}}, {"", "[順番]", 0, {"A", "B", "C"}}, // no ORDER BY: stored order
    };
    for (const Case &c : cases) {
        claims().GetList(list, c.where, c.order, c.type);
        EXPECT_EQ(Codes(list), c.expected)
            << c.where.toStdString() << " / " << c.order.toStdString() << " / " << c.type;
    }
    claims().GetList(list, "[請求先コード] = 'B'", "[順番]", 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].ClaimNm, "乙");
    EXPECT_EQ(list[0].Seq, "20260301000000");
    EXPECT_EQ(list[0].Cancel, "1");
}

TEST_F(ClaimTest, GetDataAndGetDataCdFillEveryFieldOrLeaveAnEmptyRecord)
{
    clsClaim c = NewClaim("Q'1", "オニール's", "20260101000000");
    c.Zip = "1234567";
    c.Addr1 = "東京都";
    c.Addr2 = "千代田区";
    c.MasterNm = "代表";
    c.ChargeNm = "担当";
    c.Tel = "03-0000-0000";
    c.Fax = "03-1111-1111";
    c.Email = "a@example.jp";
    c.URL = "https://example.jp";
    claims().SaveData(c, 1);
    ASSERT_FALSE(c.ClaimNo.isEmpty());

    clsClaim byNo, byCd;
    ASSERT_TRUE(claims().GetData(c.ClaimNo.toInt(), byNo));
    ASSERT_TRUE(claims().GetDataCd("Q'1", byCd));
    for (const clsClaim &r : {byNo, byCd}) {
        EXPECT_EQ(r.ClaimNo, c.ClaimNo);
        EXPECT_EQ(r.ClaimCd, "Q'1");
        EXPECT_EQ(r.ClaimNm, "オニール's");
        EXPECT_EQ(r.Seq, "20260101000000");
        EXPECT_EQ(r.Zip, "1234567");
        EXPECT_EQ(r.Addr1, "東京都");
        EXPECT_EQ(r.Addr2, "千代田区");
        EXPECT_EQ(r.MasterNm, "代表");
        EXPECT_EQ(r.ChargeNm, "担当");
        EXPECT_EQ(r.Tel, "03-0000-0000");
        EXPECT_EQ(r.Fax, "03-1111-1111");
        EXPECT_EQ(r.Email, "a@example.jp");
        EXPECT_EQ(r.URL, "https://example.jp");
        EXPECT_EQ(r.Cancel, "0");
    }
    EXPECT_EQ(claims().CheckExistData("Q'1", "オニール's"), c.ClaimNo.toInt());
    EXPECT_EQ(claims().CheckExistData("Q'1", "別名"), 0);

    clsClaim missing = byNo;
    EXPECT_FALSE(claims().GetData(c.ClaimNo.toInt() + 100, missing));
    EXPECT_TRUE(missing.ClaimNo.isEmpty());
    EXPECT_TRUE(missing.ClaimNm.isEmpty());
    missing = byNo;
    EXPECT_FALSE(claims().GetDataCd("Q'1 ", missing)); // the code is taken as typed
    EXPECT_TRUE(missing.ClaimCd.isEmpty());
}

TEST_F(ClaimTest, SaveDataInsertsUpdatesAndReorders)
{
    // Insert with mode 1 and no 順番: the clock's stamp; the key comes back.
    clsClaim c = NewClaim("K1", "一");
    claims().SaveData(c, 1);
    EXPECT_EQ(c.ClaimNo, One("SELECT MAX([請求先No]) FROM [請求先]"));
    EXPECT_EQ(RowOf("K1", "順番"), Stamp());

    // Update with mode 1: every column, the key stays.
    const QString key = c.ClaimNo;
    c.ClaimNm = "一改";
    c.Tel = "099";
    c.Seq = "20250101000000";
    c.Cancel = "1";
    claims().SaveData(c, 1);
    EXPECT_EQ(c.ClaimNo, key);
    EXPECT_EQ(RowOf("K1", "請求先"), "一改");
    EXPECT_EQ(RowOf("K1", "電話"), "099");
    EXPECT_EQ(RowOf("K1", "順番"), "20250101000000");
    EXPECT_EQ(RowOf("K1", "有効Flg"), "1");

    // Mode 2 writes 順番 only (the clock's stamp when the record has none).
    Tick(60);
    clsClaim reorder;
    reorder.ClaimNo = key;
    reorder.ClaimNm = "無視";
    claims().SaveData(reorder, 2);
    EXPECT_EQ(RowOf("K1", "順番"), Stamp());
    EXPECT_EQ(RowOf("K1", "請求先"), "一改");
    EXPECT_EQ(reorder.ClaimNo, key);

    // Mode 0 inserts without 順番; with a key it is refused and writes nothing.
    clsClaim plain = NewClaim("K2", "二");
    claims().SaveData(plain, 0);
    EXPECT_EQ(RowOf("K2", "順番"), "<null>");
    plain.ClaimNm = "変更";
    EXPECT_EQ(ErrorOf([&] { claims().SaveData(plain, 0); }), ERR_APP);
    EXPECT_EQ(RowOf("K2", "請求先"), "二");
}

TEST_F(ClaimTest, NewKeyIsTheInsertedRowsEvenWhenTheCodeIsCutOrShared)
{
    // The code column holds 20 characters; a longer code is stored whole, and the key is the
    // inserted row's whatever the code.
    clsClaim longCode = NewClaim(QString(25, QChar('9')), "長い");
    claims().SaveData(longCode, 1);
    EXPECT_EQ(longCode.ClaimNo, One("SELECT [請求先No] FROM [請求先] WHERE [請求先] = '長い'"));

    // Two rows with one code: each record gets its own row's key.
    clsClaim first = NewClaim("DUP", "一"), second = NewClaim("DUP", "二");
    claims().SaveData(first, 1);
    claims().SaveData(second, 1);
    EXPECT_NE(first.ClaimNo, second.ClaimNo);
    EXPECT_EQ(second.ClaimNo, One("SELECT [請求先No] FROM [請求先] WHERE [請求先] = '二'"));
}

TEST_F(ClaimTest, DeleteDataDeletesOnlyTheRowOfANumericKey)
{
    SeedThree();
    QList<clsClaim> list;
    claims().GetList(list, "[請求先コード] = 'A'");
    ASSERT_EQ(list.size(), 1);
    for (const QString &bad : {QString(), QStringLiteral("  "), QStringLiteral("abc"), QStringLiteral("1 OR 1=1"),
                               QStringLiteral("1;DELETE FROM [請求先]")}) {
        EXPECT_EQ(ErrorOf([&] { claims().DeleteData(bad); }), ERR_APP) << bad.toStdString();
        EXPECT_EQ(Count("請求先"), 3);
    }
    claims().DeleteData(list[0].ClaimNo);
    EXPECT_EQ(Count("請求先"), 2);
    EXPECT_EQ(RowOf("A", "請求先"), "<none>");
}

TEST_F(ClaimTest, GetSelectListGivesKeyCodeAndNameOfTheSelectedRows)
{
    SeedThree();
    Recordset rs = claims().GetSelectList("[有効Flg] = 0 AND [請求先コード] LIKE '%'", "[順番]");
    ASSERT_EQ(rs.FieldCount(), 3);
    EXPECT_EQ(rs.FieldAt(0).Name, "請求先No");
    EXPECT_EQ(rs.FieldAt(1).Name, "請求先コード");
    EXPECT_EQ(rs.FieldAt(2).Name, "請求先");
    QStringList codes;
    for (; !rs.Eof(); rs.MoveNext())
        codes << rs.Value(1);
    EXPECT_EQ(codes, QStringList({"C", "A"}));
}

TEST_F(ClaimTest, AutoSaveRegistersNewCodesAndRefreshesKnownOnes)
{
    // An empty code registers nothing.
    clsClaim none = NewClaim("", "名前");
    none.ClaimNo = "5";
    EXPECT_TRUE(claims().AutoSave(none));
    EXPECT_TRUE(none.ClaimNo.isEmpty());
    EXPECT_EQ(Count("請求先"), 0);

    // A new code: inserted valid with the current stamp.
    clsClaim fresh = NewClaim("N'1", "新規");
    EXPECT_TRUE(claims().AutoSave(fresh));
    EXPECT_EQ(fresh.ClaimNo, One("SELECT [請求先No] FROM [請求先] WHERE [請求先コード] = 'N''1'"));
    EXPECT_EQ(RowOf("N''1", "順番"), Stamp());
    EXPECT_EQ(RowOf("N''1", "有効Flg"), "0");

    // A known code with the same name, on a withdrawn row: no question, valid again, newest.
    conn->Execute("UPDATE [請求先] SET [有効Flg] = 1");
    Tick(5);
    clsClaim again = NewClaim("N'1", "新規");
    EXPECT_TRUE(claims().AutoSave(again));
    EXPECT_EQ(again.ClaimNo, fresh.ClaimNo);
    EXPECT_EQ(RowOf("N''1", "有効Flg"), "0");
    EXPECT_EQ(RowOf("N''1", "順番"), Stamp());
    EXPECT_EQ(Count("請求先"), 1);
}

TEST_F(ClaimTest, AutoSaveFindsACodeAsItWillBeStored)
{
    // Stored without trailing blanks, never cut: typed again with a trailing blank, or whole
    // again when longer than the column, the code finds its row without a question.
    const QString longCd = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const QString &typed : {QStringLiteral("K1 "), longCd}) {
        clsClaim first = NewClaim(typed, "病院 ");
        EXPECT_TRUE(claims().AutoSave(first));
        clsClaim again = NewClaim(typed, "病院");
        EXPECT_TRUE(claims().AutoSave(again));
        EXPECT_EQ(again.ClaimNo, first.ClaimNo);
    }
    EXPECT_EQ(Count("請求先"), 2);
    EXPECT_EQ(One("SELECT COUNT(*) FROM [請求先] WHERE [請求先コード] = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"), "1");
    // Blanks alone are no code: nothing registered.
    clsClaim blanks = NewClaim("   ", "名前");
    EXPECT_TRUE(claims().AutoSave(blanks));
    EXPECT_TRUE(blanks.ClaimNo.isEmpty());
    EXPECT_EQ(Count("請求先"), 2);
}

TEST_F(ClaimTest, AutoSaveAsksWhenTheTypedNameDiffersAndFollowsTheAnswer)
{
    clsClaim stored = NewClaim("C1", "正式名", "20250101000000");
    claims().SaveData(stored, 1);

    // Cancel: nothing written, false, the found key in the record.
    msgs->ExpectMsg(909, Question909("請求先", "C1", "略称", "正式名"), 2);
    clsClaim typed = NewClaim("C1", "略称");
    EXPECT_FALSE(claims().AutoSave(typed));
    EXPECT_EQ(typed.ClaimNo, stored.ClaimNo);
    EXPECT_EQ(RowOf("C1", "順番"), "20250101000000");
    EXPECT_EQ(RowOf("C1", "請求先"), "正式名");

    // Yes: the stored name comes into the record; the row keeps it and is refreshed.
    msgs->ExpectMsg(909, QString(), 6);
    typed = NewClaim("C1", "略称");
    EXPECT_TRUE(claims().AutoSave(typed));
    EXPECT_EQ(typed.ClaimNm, "正式名");
    EXPECT_EQ(RowOf("C1", "請求先"), "正式名");
    EXPECT_EQ(RowOf("C1", "順番"), Stamp());

    // No: the typed name overwrites the stored one, a quote included.
    Tick();
    msgs->ExpectMsg(909, QString(), 7);
    typed = NewClaim("C1", "新's名");
    EXPECT_TRUE(claims().AutoSave(typed));
    EXPECT_EQ(typed.ClaimNm, "新's名");
    EXPECT_EQ(RowOf("C1", "請求先"), "新's名");
    EXPECT_EQ(RowOf("C1", "順番"), Stamp());

    // An empty typed name differs too; No stores it empty.
    msgs->ExpectMsg(909, Question909("請求先", "C1", "", "新's名"), 7);
    typed = NewClaim("C1", "");
    EXPECT_TRUE(claims().AutoSave(typed));
    EXPECT_EQ(RowOf("C1", "請求先"), "<null>");
    EXPECT_EQ(Count("請求先"), 1);
}

TEST_F(ClaimTest, AutoSaveTakesTheValidNewestRowOfASharedCode)
{
    clsClaim oldValid = NewClaim("S", "名", "20250101000000");
    clsClaim newWithdrawn = NewClaim("S", "名", "20260101000000", "1");
    clsClaim newValid = NewClaim("S", "名", "20250601000000");
    for (clsClaim *c : {&oldValid, &newWithdrawn, &newValid})
        claims().SaveData(*c, 1);
    clsClaim typed = NewClaim("S", "名");
    EXPECT_TRUE(claims().AutoSave(typed));
    EXPECT_EQ(typed.ClaimNo, newValid.ClaimNo);
}

TEST_F(ClaimTest, OrderingInstitutionsAreTheTwinTable)
{
    clsOrder o;
    o.OrderCd = "H1";
    o.OrderNm = "中央病院";
    o.Cancel = "0";
    orders().SaveData(o, 1);
    ASSERT_FALSE(o.OrderNo.isEmpty());

    clsOrder byCd;
    ASSERT_TRUE(orders().GetDataCd("H1", byCd));
    EXPECT_EQ(byCd.OrderNo, o.OrderNo);
    EXPECT_EQ(orders().CheckExistData("H1", "中央病院"), o.OrderNo.toInt());

    msgs->ExpectMsg(909, Question909("受注先", "H1", "中央", "中央病院"), 6);
    clsOrder typed;
    typed.OrderCd = "H1";
    typed.OrderNm = "中央";
    EXPECT_TRUE(orders().AutoSave(typed));
    EXPECT_EQ(typed.OrderNm, "中央病院");
    EXPECT_EQ(typed.OrderNo, o.OrderNo);

    EXPECT_EQ(ErrorOf([&] { orders().DeleteData("x"); }), ERR_APP);
    orders().DeleteData(o.OrderNo);
    EXPECT_EQ(Count("受注先"), 0);
}

} // namespace
