// The receivables ledger file, written from the stored estimates of a search: compared with
// golden files byte for byte (CP932, CR LF), one per date kind and one of the balance filter.
#include "support/app/ListFixture.h"

#include "billing/basListedEstimates.h"
#include "billing/basUrikakeLedger.h"
#include "platform/db/Connection.h"
#include "platform/os/TextFile.h"
#include "reports/clsReportManager.h"
#include "support/app/ListClaims.h"

#include <QDir>
#include <QFile>

namespace {

class UrikakeListCsvTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // Estimate 1 (Ⅰ): six claims, the third without 法別No; claims 1, 2, 4 and 5 count (the
        // second self-paid), the sixth comes after the fourth counted one.
        SetListClaims(Conn(), 1,
                      {{11, "世田谷区役所 障害福祉課", "60000", "2025/07/05", "60000"},
                       {99, "山田　太郎", "9845", "2025/07/06", "9845"},
                       {0, "不明", "5000", "2025/07/07", "5000"},
                       {5, "世田谷区役所 障害福祉課", "20000", "2025/07/08", "20000"},
                       {10, "世田谷区 生活福祉課", "8605", "", ""},
                       {14, "渋谷労働基準監督署", "1000", "2025/07/10", "1000"}});
        // Estimate 3: the self-paid part unpaid and discounted whole, so that item 22 is 0 while
        // the estimate still has a balance; its customer has no 名前2.
        SetListClaims(
            Conn(), 3,
            {{1, "全国健康保険協会 東京支部", "448140", "2025/08/27", "448140"}, {99, "佐藤　健", "192060", "", ""}});
        Conn()->Execute("UPDATE [顧客見積情報] SET [値引額] = 192060, [売掛区分] = 'Ⅰ', [支払法名] = '振込' "
                        "WHERE [見積ID] = '0000000003'");
        Conn()->Execute("UPDATE [顧客情報] SET [名前2] = NULL WHERE [顧客ID] = '00000003'");
        // A double quote inside a text is written doubled.
        Conn()->Execute("UPDATE [顧客見積情報] SET [見積名称] = '整形靴 \"特注\"' WHERE [見積ID] = '0000000004'");
    }

    // Writes the file of the search (its estimates in the order of the order text) and answers
    // the count of estimate lines.
    qsizetype Write(const UrikakeSearch &search, const QString &name, const QString &order = QString())
    {
        QDir().mkpath(Folder().FilePath("export"));
        clsReportManager builder;
        builder.Prepare(Conn());
        clsReportManager::UrikakeRows rows = OpenUrikakeListData(builder, search, order);
        return WriteUrikakeListCsv(Folder().FilePath("export/" + name), search, rows);
    }
    QByteArray Written(const QString &name) { return Folder().ReadFile("export/" + name); }
    static QByteArray Golden(const QString &name)
    {
        QFile f(QStringLiteral(KELMORA_SOURCE_DIR "/tests/billing/urikake/golden/") + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return f.readAll();
    }
};

TEST_F(UrikakeListCsvTest, EachDateKindEqualsItsGoldenFile)
{
    const struct {
        UrikakeSearch search;
        QString file;
        qsizetype lines;
    } cases[] = {
        // Payment date: the estimates with a claim paid in August, in 見積ID order.
        {{0, "2025/08/01", "2025/08/31", 0, 0}, "kind0.csv", 2},
        // Delivery date up to a day, ledger Ⅰ.
        {{1, "", "2025/07/10", 1, 0}, "kind1.csv", 2},
        // Claim date without dates, ledger Ⅱ, without a balance.
        {{2, "", "", 2, 2}, "kind2.csv", 1},
        // Reception date: no date line; 見積番号 descending as the list's sort order asks.
        {{3, "2025/04/01", "2025/06/30", 0, 0}, "kind3.csv", 4},
        // With a balance: 1 (8,605 unpaid); not 3, whose discount brings its 売掛額 (item 22) to 0.
        {{3, "2025/04/01", "2025/06/30", 0, 1}, "balance1.csv", 1},
    };
    for (const auto &c : cases) {
        const QString order = c.search.SearchDataMode == 3 ? "[顧客見積情報].[見積番号] DESC" : "";
        EXPECT_EQ(Write(c.search, c.file, order), c.lines) << c.file.toStdString();
        EXPECT_EQ(Written(c.file), Golden(c.file)) << c.file.toStdString();
    }
    // Ⅰ and Ⅱ are the CP932 codes 0x87 0x54 and 0x87 0x55.
    EXPECT_TRUE(Written("kind1.csv").contains("\"\x87\x54\""));
    EXPECT_TRUE(Written("kind2.csv").contains("\"\x87\x55\""));
}

TEST_F(UrikakeListCsvTest, EveryEstimateFailingTheTestLeavesTheConditionLines)
{
    // Estimate 1 has a balance: without one nothing but the condition line (reception date: no
    // date line).
    EXPECT_EQ(Write({3, "2025/04/10", "2025/04/10", 0, 2}, "none.csv"), 0);
    const QString expected = QStringLiteral("\"台帳：全部\",\"残高：なし\"");
    ASSERT_TRUE(WriteTextFileCp932(Folder().FilePath("export/expected.csv"), {expected}));
    EXPECT_EQ(Written("none.csv"), Written("expected.csv"));
}

// Storing the edited rows: the five fields as shown (the discount as a plain number) and
// 更新日; one failing row stores none.
TEST_F(UrikakeListCsvTest, SaveStoresAllRowsOrNone)
{
    const auto stored = [this](const QString &id) {
        Recordset rs =
            Conn()->OpenRecordset("SELECT [装具名],[品名],[支払法名],[値引額],[売掛区分],[更新日] FROM [顧客見積情報] "
                                  "WHERE [見積ID] = '" +
                                  id + "'");
        QStringList v;
        for (int i = 0; i < rs.FieldCount(); ++i)
            v << rs.Value(i);
        return v;
    };
    const QString before2 = stored("0000000002").last();
    // A row that the database refuses after the first was written.
    Conn()->Execute("CREATE TRIGGER [refuse] BEFORE UPDATE ON [顧客見積情報] WHEN NEW.[見積ID] = '0000000004' "
                    "BEGIN SELECT RAISE(ABORT, '書き込めません'); END");
    const QList<UrikakeEdit> rows{{"0000000002", "短下肢装具", "短下肢装具一式", "振込", "1,234", "Ⅰ", "", ""},
                                  {"0000000004", "整形靴", "", "", "", "", "", ""}};
    // The two estimates as the ledger's search reads them: what changed elsewhere is the ledger
    // list's test. Estimate 2 is paid in full: its larger 値引額 is asked about first.
    Recordset listed = Conn()->OpenRecordset(
        "SELECT [見積ID] AS [EstId] FROM [顧客見積情報] WHERE [見積ID] IN ('0000000002', '0000000004')");
    clsReadStamp read = ReadListedEstimates(Conn(), listed, [] {});
    Msgs().ExpectMsg(905, QString(), vbYes).ExpectMsg(901);
    EXPECT_FALSE(SaveUrikake(rows, read));
    Msgs().Verify();
    EXPECT_EQ(stored("0000000002"), (QStringList{"長下肢装具", "長下肢装具一式", "現金", "1000", "Ⅱ", before2}));

    Conn()->Execute("DROP TRIGGER [refuse]");
    Msgs().ExpectMsg(905, QString(), vbYes);
    EXPECT_TRUE(SaveUrikake(rows, read));
    Msgs().Verify();
    const QStringList two = stored("0000000002");
    EXPECT_EQ(two.mid(0, 5), (QStringList{"短下肢装具", "短下肢装具一式", "振込", "1234", "Ⅰ"}));
    EXPECT_NE(two.last(), before2);
    // An empty discount is 0, which the stored NULL already comes to: it stays NULL. The empty
    // entries are empty texts.
    EXPECT_EQ(stored("0000000004").mid(0, 5), (QStringList{"整形靴", "", "", "", ""}));
}

} // namespace
