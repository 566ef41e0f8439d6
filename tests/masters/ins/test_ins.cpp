// Insurance-law categories and their billing parties over a real database.
#include "../MastersTestBase.h"

namespace {

// Runs the category and pair managers against a real database and checks the results by reading
// the tables back with SQL. Category tests first replace the rows of 法別 with a known set, because
// the number given to a new category depends on those already stored. Pair tests keep the
// installed categories and register billing parties first, since a pair is made of a category
// number and a party key. The clock stands still, so a row just written carries exactly Stamp(),
// and a Tick between two saves is what makes their stamps differ.
class InsTest : public MastersTest {
protected:
    // Leaves exactly the categories of the list in the table.
    void Categories(const QList<int> &numbers)
    {
        // Delete and inserts go as one script inside a transaction. Each %1 takes the same number,
        // so 5 gives the row (5, '法別5', 0); an empty list leaves the table empty.
        QString script = QStringLiteral("BEGIN; DELETE FROM [法別];");
        for (int n : numbers)
            script +=
                QStringLiteral("INSERT INTO [法別] ([法別No], [法別], [有効Flg]) VALUES (%1, '法別%1', 0);").arg(n);
        conn->ExecuteScript(script + QStringLiteral("COMMIT;"));
    }
    // Both ends are included, so Range(5, 98) holds 94 numbers.
    static QList<int> Range(int from, int to)
    {
        QList<int> out;
        for (int i = from; i <= to; ++i)
            out << i;
        return out;
    }
    QString InsRow(const QString &no, const QString &column)
    {
        return One(QStringLiteral("SELECT [") + column + "] FROM [法別] WHERE [法別No] = " + no);
    }
    // Goes through AutoSave so that the returned record carries its key. The name is built from
    // the code, so repeating a code raises no question about a differing name.
    clsClaim Claim(const QString &cd)
    {
        clsClaim c;
        c.ClaimCd = cd;
        c.ClaimNm = cd + QStringLiteral("名");
        claims().AutoSave(c);
        return c;
    }
    // Only fills a record; nothing is stored until a test passes it to the manager.
    clsInsClaim Pair(const QString &insNo, const QString &claimNo)
    {
        clsInsClaim p;
        p.InsNo = insNo;
        p.ClaimNo = claimNo;
        return p;
    }
};

// The expected numbers follow two steps: one above the highest number below 99 (1 to 14 gives 15),
// or, once 98 is taken, the highest free number beneath it. So 98, 97, 95 gives 96, and 5 to 98
// gives 4 rather than 1.
TEST_F(InsTest, NewCategoryNumbersStayBelow99AndAreNeverTakenTwice)
{
    struct Case {
        const char *what;
        QList<int> existing; // besides 99
        QString expected;    // "" = refused
    } cases[] = {
        {"only 99", {}, "1"},
        {"1 to 14", Range(1, 14), "15"},
        {"98, 97, 95", {98, 97, 95}, "96"},
        {"98, 96, 95", {98, 96, 95}, "97"},
        {"98 alone", {98}, "97"},
        {"5 to 98", Range(5, 98), "4"},
        {"1 to 98", Range(1, 98), ""},
    };
    for (const Case &c : cases) {
        // The case is const, so 99 is appended to a copy. With 99 always stored, a plain maximum
        // plus one would give 100.
        Categories(QList<int>(c.existing) << 99);
        const int before = Count("法別");
        clsIns ins;
        ins.InsNm = "新法別";
        ins.Cancel = "0";
        const long err = ErrorOf([&] { inss().SaveData(ins, 1); });
        // A refused save must leave the row count as it was; there is no new number to check, so
        // the loop moves on.
        if (c.expected.isEmpty()) {
            EXPECT_EQ(err, ERR_APP) << c.what;
            EXPECT_EQ(Count("法別"), before) << c.what;
            continue;
        }
        EXPECT_EQ(err, 0) << c.what;
        EXPECT_EQ(ins.InsNo, c.expected) << c.what;
        EXPECT_EQ(InsRow(c.expected, "法別"), "新法別") << c.what;
        EXPECT_EQ(Count("法別"), before + 1) << c.what;
    }
}

TEST_F(InsTest, SaveDataWritesOrderByModeAndKeepsTheNumber)
{
    Categories({1, 99});
    clsIns added;
    added.InsNm = "O'Neil保険";
    added.Cancel = "0";
    inss().SaveData(added, 1);
    EXPECT_EQ(added.InsNo, "2");
    EXPECT_EQ(InsRow("2", "順番"), Stamp());

    clsIns plain;
    plain.InsNm = "順番なし";
    inss().SaveData(plain, 0);
    EXPECT_EQ(InsRow(plain.InsNo, "順番"), "<null>");

    // Without this step the stamp from the insert would equal the new one, and the check would
    // pass even if mode 2 wrote nothing.
    Tick(30);
    clsIns reorder;
    reorder.InsNo = "2";
    reorder.InsNm = "無視";
    inss().SaveData(reorder, 2);
    EXPECT_EQ(reorder.InsNo, "2");
    EXPECT_EQ(InsRow("2", "順番"), Stamp());
    EXPECT_EQ(InsRow("2", "法別"), "O'Neil保険");

    // The record still holds number 2 from its insert, so this save updates that row.
    added.InsNm = "改名";
    added.Seq = "20200101000000";
    added.Cancel = "1";
    inss().SaveData(added, 1);
    EXPECT_EQ(InsRow("2", "法別"), "改名");
    EXPECT_EQ(InsRow("2", "有効Flg"), "1");
    EXPECT_EQ(ErrorOf([&] { inss().SaveData(added, 0); }), ERR_APP);

    clsIns read;
    // Row 2 has both 順番 and 有効Flg stored, yet the single read returns neither; the preset value
    // shows that the record is cleared first.
    read.Seq = "stale";
    ASSERT_TRUE(inss().GetData(2, read));
    EXPECT_EQ(read.InsNm, "改名");
    EXPECT_TRUE(read.Seq.isEmpty());
    EXPECT_TRUE(read.Cancel.isEmpty());
    EXPECT_FALSE(inss().GetData(50, read));
    EXPECT_TRUE(read.InsNo.isEmpty());
}

TEST_F(InsTest, GetListAndTheSecondSave)
{
    Categories({});
    conn->Execute("INSERT INTO [法別] VALUES (1, '一', '20260101000000', 1)");
    conn->Execute("INSERT INTO [法別] VALUES (2, '二', '20250101000000', 0)");
    conn->Execute("INSERT INTO [法別] VALUES (99, '自己', '20240101000000', 0)");
    QList<clsIns> list;
    // Type 1 puts valid rows first and then the newest 順番: 2 (2025), 99 (2024), and last the
    // withdrawn 1, although its 2026 stamp is the newest.
    inss().GetList(list, "", "[順番]", 1);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(QStringList({list[0].InsNo, list[1].InsNo, list[2].InsNo}), QStringList({"2", "99", "1"}));
    EXPECT_EQ(list[2].Cancel, "1");
    inss().GetList(list, "[有効Flg] = 0", "[法別No]", 2);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].InsNo, "2");

    // The second save writes the name only; a new category still gets a free number.
    clsIns ins;
    ins.InsNo = "2";
    ins.InsNm = "二's";
    inss().SaveData2(2, ins);
    EXPECT_EQ(InsRow("2", "法別"), "二's");
    ins.InsNm = "三";
    // Key 0 asks for a new row; with 1, 2 and 99 stored, the next number is 3.
    inss().SaveData2(0, ins);
    EXPECT_EQ(InsRow("3", "法別"), "三");
    EXPECT_EQ(conn->TransLevel(), 0);

    inss().DeleteData(3);
    EXPECT_EQ(Count("法別"), 3);
}

TEST_F(InsTest, PairAutoSaveRegistersAndRefreshesPairs)
{
    const clsClaim a = Claim("A"), b = Claim("B");

    // Nothing for an empty or "0" side.
    for (clsInsClaim p : {Pair("0", a.ClaimNo), Pair("14", ""), Pair("", a.ClaimNo), Pair("14", "0")}) {
        // The preset key must be gone afterwards, so a caller cannot mistake an old key for a
        // registered pair.
        p.InsClaimNo = "x";
        insClaims().AutoSave(p);
        EXPECT_TRUE(p.InsClaimNo.isEmpty());
    }
    EXPECT_EQ(Count("法別請求対応"), 0);

    // A side that is not a number is refused before any statement carries it.
    clsInsClaim bad = Pair("14 OR 1=1", a.ClaimNo);
    EXPECT_EQ(ErrorOf([&] { insClaims().AutoSave(bad); }), ERR_APP);
    EXPECT_EQ(Count("法別請求対応"), 0);

    clsInsClaim p1 = Pair("14", a.ClaimNo);
    insClaims().AutoSave(p1);
    EXPECT_EQ(p1.InsClaimNo, One("SELECT MAX([法別請求先No]) FROM [法別請求対応]"));
    Tick();
    clsInsClaim p2 = Pair("14", b.ClaimNo);
    insClaims().AutoSave(p2);

    // Using the first pair again moves it last in the category's list.
    Tick();
    clsInsClaim again = Pair("14", a.ClaimNo);
    insClaims().AutoSave(again);
    EXPECT_EQ(again.InsClaimNo, p1.InsClaimNo);
    EXPECT_EQ(Count("法別請求対応"), 2);
    QList<clsInsClaim> list;
    // Column names carry their table because the list also reads 請求先, which has a 順番 of its own.
    insClaims().GetList(list, "[法別請求対応].[法別No] = 14 AND [請求先].[有効Flg] = 0", "[法別請求対応].[順番]");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].ClaimCd, "B");
    EXPECT_EQ(list[1].ClaimCd, "A");
    EXPECT_EQ(list[1].InsNm, "労災");
    EXPECT_EQ(list[1].ClaimNm, "A名");
    EXPECT_EQ(list[1].Seq, Stamp());

    // A pair stored twice: the one with the lowest 順番 is refreshed.
    conn->Execute(
        QStringLiteral("INSERT INTO [法別請求対応] ([法別No], [請求先No], [順番]) VALUES (14, %1, '20000101000000')")
            .arg(b.ClaimNo));
    // The highest key is the row just inserted; it is the oldest by 順番, not by key.
    const QString oldest = One("SELECT MAX([法別請求先No]) FROM [法別請求対応]");
    clsInsClaim dup = Pair("14", b.ClaimNo);
    Tick();
    insClaims().AutoSave(dup);
    EXPECT_EQ(dup.InsClaimNo, oldest);
    EXPECT_EQ(One("SELECT [順番] FROM [法別請求対応] WHERE [法別請求先No] = " + oldest), Stamp());
}

TEST_F(InsTest, PairReadsSavesAndDeletes)
{
    const clsClaim a = Claim("A");
    clsInsClaim p = Pair("14", a.ClaimNo);
    insClaims().SaveData(p, 1);
    ASSERT_FALSE(p.InsClaimNo.isEmpty());
    EXPECT_EQ(insClaims().CheckExistData(14, a.ClaimNo.toInt()), p.InsClaimNo.toInt());
    EXPECT_EQ(insClaims().CheckExistData(11, a.ClaimNo.toInt()), 0);

    clsInsClaim read;
    // The arguments are pair key, category and billing party, and a 0 sets no condition.
    ASSERT_TRUE(insClaims().GetData(0, 0, 0, read)); // no key: the first pair
    EXPECT_EQ(read.InsClaimNo, p.InsClaimNo);
    ASSERT_TRUE(insClaims().GetData(0, 14, a.ClaimNo.toInt(), read));
    EXPECT_EQ(read.ClaimCd, "A");
    EXPECT_TRUE(read.Seq.isEmpty());
    EXPECT_FALSE(insClaims().GetData(p.InsClaimNo.toInt() + 1, 0, 0, read));
    EXPECT_TRUE(read.InsClaimNo.isEmpty());

    // Mode 2: 順番 only.
    clsInsClaim reorder;
    reorder.InsClaimNo = p.InsClaimNo;
    // A different category is planted here to show that mode 2 ignores it: the row stays at 14.
    reorder.InsNo = "99";
    reorder.Seq = "20300101000000";
    insClaims().SaveData(reorder, 2);
    EXPECT_EQ(One("SELECT [法別No] & '/' & [順番] FROM [法別請求対応]"), "14/20300101000000");

    // A pair whose billing party is gone still lists, without its code and name.
    conn->Execute("DELETE FROM [請求先]");
    QList<clsInsClaim> list;
    insClaims().GetList(list, "", "[法別請求対応].[順番]");
    ASSERT_EQ(list.size(), 1);
    EXPECT_TRUE(list[0].ClaimCd.isEmpty());
    EXPECT_TRUE(list[0].ClaimNm.isEmpty());
    EXPECT_EQ(list[0].InsNm, "労災");

    EXPECT_EQ(ErrorOf([&] { insClaims().DeleteData(""); }), ERR_APP);
    EXPECT_EQ(Count("法別請求対応"), 1);
    insClaims().DeleteData(p.InsClaimNo);
    EXPECT_EQ(Count("法別請求対応"), 0);
}

} // namespace
