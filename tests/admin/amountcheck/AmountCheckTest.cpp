// The estimate amount check on estimates written by SQL: which estimates each section lists, the
// report's lines to the character, its name and place, its replacement within one minute, the
// completion message and the report opened; failures reported without announcing a report.
#include "support/app/AppFixture.h"

#include "admin/clsSearchAbnormal.h"
#include "core/ModalHost.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "support/TestMount.h"

#include <QDir>
#include <QFile>
#include <ostream>

namespace {

const QString kRule(72, '-');
const QString kHeader = "価格年度\t見積番号\t顧客名\t\t\t登録日\t\t①顧客見積\t②基本要素\t③完成要素\t差額(①－②-③)\t";
const QString kKanseiTitle = "【完成要素が消えている可能性のある顧客見積】";
const QString kKihonTitle = "【基本・製作要素が消えている可能性のある顧客見積】";
const QString kBothTitle = "【基本・製作要素、完成要素の両方が消えている可能性のある顧客見積】";

// A row line from its fields as they stand in the report, padding included: year (4), number
// (14), name (16), date (14), then the amounts ① ② ③ (10) and the difference (8).
QString Row(const QString &year, const QString &no, const QString &name, const QString &date, const QString &total,
            const QString &kihon, const QString &kansei, const QString &diff)
{
    return year + "\t\t" + no + "\t" + name + "\t" + date + total + "    " + kihon + "    \t" + kansei + "    " + diff +
           "      ";
}

QStringList Section(const QString &title, const QStringList &rows)
{
    return QStringList{title, kRule, kHeader, kRule} + rows + QStringList{"", ""};
}

class AmountCheckTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Customer("C001", 0, "山田", "太郎");
        Customer("C002", 0, "寿限無寿限無五劫の", "擦り切れ海砂利水魚");
    }

    void Customer(const QString &id, int branch, const QString &name1, const QString &name2)
    {
        Conn()->Execute(QString("INSERT INTO [顧客情報] ([顧客ID], [顧客枝番], [顧客番号], [名前1], [名前2]) "
                                "VALUES ('%1', %2, '%1', '%3', '%4')")
                            .arg(id)
                            .arg(branch)
                            .arg(name1, name2));
    }
    // An estimate with its production-element and part lines (amounts); total "" is NULL.
    void Estimate(const QString &estId, const QString &cust, int branch, const QString &year, const QString &no,
                  const QString &added, const QString &total, const QList<int> &kihon, const QList<int> &kansei)
    {
        Conn()->Execute(QString("INSERT INTO [顧客見積情報] ([見積ID], [顧客ID], [顧客枝番], [価格設定年度], "
                                "[見積番号], [登録日], [合計]) "
                                "VALUES ('%1', '%2', %3, '%4', '%5', #%6#, %7)")
                            .arg(estId, cust)
                            .arg(branch)
                            .arg(year, no, added, total.isEmpty() ? "NULL" : total));
        for (int i = 0; i < kihon.size(); ++i)
            Conn()->Execute(QString("INSERT INTO [顧客見積基本製作要素] ([見積ID], [見積種目No], [要素No], [価格]) "
                                    "VALUES ('%1', 1, %2, %3)")
                                .arg(estId)
                                .arg(i + 1)
                                .arg(kihon[i]));
        for (int i = 0; i < kansei.size(); ++i)
            Conn()->Execute(QString("INSERT INTO [顧客見積完成要素] ([見積ID], [見積種目No], [要素No], [価格]) VALUES "
                                    "('%1', 1, %2, %3)")
                                .arg(estId)
                                .arg(i + 1)
                                .arg(kansei[i]));
    }

    QString ReportPath() const { return QDir(LogFolder()).filePath("見積明細チェック20260401-09-00.txt"); }
    QString CompletionText() const
    {
        return "見積金額チェックが完了しました。\r\n" + ReportPath() + "に結果が出力されました。";
    }
    // The report's lines; every line must end in CR LF.
    QStringList ReportLines() const
    {
        QFile f(ReportPath());
        if (!f.open(QIODevice::ReadOnly))
            return {"<no report>"};
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        lines.removeLast();
        for (const QString &l : lines)
            EXPECT_FALSE(l.contains('\n') || l.contains('\r')) << l.toStdString();
        return lines;
    }
    // The report against the expected lines, line by line.
    void ExpectReport(const QStringList &expected) const
    {
        const QStringList lines = ReportLines();
        for (int i = 0; i < std::max(lines.size(), expected.size()); ++i)
            EXPECT_EQ(lines.value(i, "<none>"), expected.value(i, "<none>")) << "line " << i + 1;
    }
    QStringList Reports() const { return QDir(LogFolder()).entryList({"見積明細チェック*"}, QDir::Files); }
};

// The check's cases: each estimate in the section of the lines it lacks, listed only when its
// 合計 differs from its lines; rows in price-year and date order; a report in UTF-8 with CR LF
// that a second run within the minute replaces; the completion message and the report opened.
TEST_F(AmountCheckTest, ListsEachEstimateWhoseTotalDiffersFromItsLines)
{
    Estimate("E01", "C001", 0, "2024", "2024-0001", "2024/05/01 10:00:00", "60000", {30000, 20000}, {});
    Estimate("E02", "C001", 0, "2024", "2024-0002", "2024/05/02 10:00:00", "50000", {50000}, {});
    Estimate("E03", "C002", 0, "2024", "2024-0003", "2024/06/01 10:00:00", "1200", {}, {});
    Estimate("E04", "C001", 0, "2024", "2024-0004", "2024/06/02 10:00:00", "0", {}, {});
    Estimate("E05", "C001", 0, "2024", "2024-0005", "2024/06/03 10:00:00", "1500", {}, {1500, 500});
    Estimate("E06", "C001", 0, "2024", "2024-0006", "2024/06/04 10:00:00", "99999", {100}, {200, 300}); // both kinds
    Estimate("E07", "C001", 2, "2024", "2024-0007", "2024/06/05 10:00:00", "5000", {}, {}); // no customer row
    Estimate("E08", "C001", 0, "2025", "2025-0001", "2025/01/10 10:00:00", "12345678", {}, {});
    Estimate("E09", "C001", 0, "2023", "2023-0001", "2023/12/24 10:00:00", "", {700}, {}); // 合計 NULL
    // Part lines without a price: the part sum stays empty, and the production-element sum counts
    // each line once, however many part lines there are.
    Estimate("E10", "C001", 0, "2024", "2024-0010", "2024/05/03 10:00:00", "5000", {1000, 2000}, {});
    for (int no : {1, 2})
        Conn()->Execute(
            QString(
                "INSERT INTO [顧客見積完成要素] ([見積ID], [見積種目No], [要素No], [価格]) VALUES ('E10', 1, %1, NULL)")
                .arg(no));

    const QStringList expected =
        Section(kKanseiTitle, {Row("2023", "2023-0001     ", "山田 太郎           ", "2023年12月24日   ", "        0円",
                                   "      700円", "        0円", "   -700円"),
                               Row("2024", "2024-0001     ", "山田 太郎           ", "2024年5月1日     ", "   60,000円",
                                   "   50,000円", "        0円", " 10,000円"),
                               Row("2024", "2024-0010     ", "山田 太郎           ", "2024年5月3日     ", "    5,000円",
                                   "    3,000円", "        0円", "  2,000円")}) +
        Section(kKihonTitle, {Row("2024", "2024-0005     ", "山田 太郎           ", "2024年6月3日     ", "    1,500円",
                                  "        0円", "    2,000円", "   -500円")}) +
        Section(kBothTitle, {Row("2024", "2024-0003     ", "寿限無寿限無五劫の 擦り切れ海砂", "2024年6月1日     ",
                                 "    1,200円", "        0円", "        0円", "  1,200円"),
                             Row("2025", "2025-0001     ", "山田 太郎           ", "2025年1月10日    ", "12,345,678円",
                                 "        0円", "        0円", "12,345,678円")});

    Msgs().ExpectBox(CompletionText());
    EXPECT_TRUE(RunAmountCheck(Conn()));
    Msgs().Verify();
    ExpectReport(expected);
    ASSERT_FALSE(Msgs().Shown().isEmpty());
    EXPECT_EQ(Msgs().Shown().last().Title, AppInfo::Title());
    EXPECT_EQ(Msgs().Shown().last().Icon(), vbExclamation);
    EXPECT_EQ(Msgs().OpenedFiles(), QStringList{ReportPath()});

    // A second run within the same minute replaces the report.
    Msgs().ExpectBox(CompletionText());
    EXPECT_TRUE(RunAmountCheck(Conn()));
    ExpectReport(expected);
    EXPECT_EQ(Reports(), QStringList{QFileInfo(ReportPath()).fileName()});
}

// The stored 合計 is the line sums after the basic and parts discounts, as the estimate editor
// computes it: a correctly discounted estimate is not listed; ② and ③ show the discounted sums,
// so that a listed one's difference is what its 合計 lacks or has too much.
TEST_F(AmountCheckTest, DiscountedEstimatesAreComparedAfterTheirDiscounts)
{
    struct Case {
        const char *id, *no, *added, *total;
        QList<int> kihon, kansei;
        int d1, d2, d3;
    };
    const Case cases[] = {
        {"E11", "2024-0011", "2024/07/01 10:00:00", "90000", {60000, 40000}, {}, 90, 100, 100},
        {"E12", "2024-0012", "2024/07/02 10:00:00", "99500", {60000, 40000}, {10000}, 90, 100, 95},
        {"E13", "2024-0013", "2024/07/03 10:00:00", "9500", {}, {10000}, 100, 100, 95},
        {"E14", "2024-0014", "2024/07/04 10:00:00", "95000", {60000, 40000}, {}, 90, 100, 100}, // wrong
        {"E15", "2024-0015", "2024/07/05 10:00:00", "9000", {}, {10000}, 100, 100, 95},         // wrong
        {"E16", "2024-0016", "2024/07/06 10:00:00", "85500", {60000, 40000}, {}, 95, 90, 100},
    };
    for (const Case &c : cases) {
        Estimate(c.id, "C001", 0, "2024", c.no, c.added, c.total, c.kihon, c.kansei);
        Conn()->Execute(
            QString(
                "UPDATE [顧客見積情報] SET [基本割引1] = %1, [基本割引2] = %2, [部品割引] = %3 WHERE [見積ID] = '%4'")
                .arg(c.d1)
                .arg(c.d2)
                .arg(c.d3)
                .arg(c.id));
    }
    Msgs().ExpectBox(CompletionText());
    EXPECT_TRUE(RunAmountCheck(Conn()));
    Msgs().Verify();
    ExpectReport(Section(kKanseiTitle, {Row("2024", "2024-0014     ", "山田 太郎           ", "2024年7月4日     ",
                                            "   95,000円", "   90,000円", "        0円", "  5,000円")}) +
                 Section(kKihonTitle, {Row("2024", "2024-0015     ", "山田 太郎           ", "2024年7月5日     ",
                                           "    9,000円", "        0円", "    9,500円", "   -500円")}) +
                 Section(kBothTitle, {}));
}

// With nothing to list each section still has its title, rules, header and two empty lines.
TEST_F(AmountCheckTest, EmptySectionsKeepTheirFrame)
{
    Estimate("E01", "C001", 0, "2024", "2024-0001", "2024/05/01 10:00:00", "50000", {50000}, {});
    Msgs().ExpectBox(CompletionText());
    EXPECT_TRUE(RunAmountCheck(Conn()));
    ExpectReport(Section(kKanseiTitle, {}) + Section(kKihonTitle, {}) + Section(kBothTitle, {}));
}

// A database error or a report that cannot be written is reported; no completion message names
// a report, nothing is opened and no partial report is left behind.
TEST_F(AmountCheckTest, FailuresAreReportedAndNoReportIsAnnounced)
{
    Estimate("E03", "C002", 0, "2024", "2024-0003", "2024/06/01 10:00:00", "1200", {}, {});

    // The log folder of the settings file lies below a file.
    Folder().WriteFile("blocked", "a file, not a folder");
    WriteIni(DefaultIniText().replace("[Log]\nPath=log", "[Log]\nPath=blocked/log"));
    const QString report = AppInfo::Path() + "/blocked/log/見積明細チェック20260401-09-00.txt";
    Msgs().ExpectMsg(901,
                     "ファイル '" + report + "' に書き込めません。パスの途中にフォルダではないファイルがあります。");
    EXPECT_FALSE(RunAmountCheck(Conn()));
    Msgs().Verify();
    EXPECT_TRUE(Msgs().OpenedFiles().isEmpty());

    WriteIni(DefaultIniText());
    Conn()->Execute("DROP TABLE [顧客見積完成要素]");
    Msgs().ExpectMsg(901, "no such table: 顧客見積完成要素");
    EXPECT_FALSE(RunAmountCheck(Conn()));
    Msgs().Verify();
    EXPECT_TRUE(Msgs().OpenedFiles().isEmpty());
    EXPECT_TRUE(Reports().isEmpty());
}

// A report on a full disk (to the last byte) or on one mounted read-only is refused naming the
// file and the cause; nothing announces a report, and an earlier report of the same minute stays
// as it was, with no temporary file beside it. With room again the check replaces it.
TEST_F(AmountCheckTest, AReportThatCannotBeWrittenSaysWhyAndKeepsTheEarlierOne)
{
    Estimate("E03", "C002", 0, "2024", "2024-0003", "2024/06/01 10:00:00", "1200", {}, {});
    QString skip;
    const auto disk = TestMount::SmallDisk(Folder().FilePath("logdisk"), 256 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    WriteIni(DefaultIniText().replace("[Log]\nPath=log", "[Log]\nPath=" + disk->Path().toUtf8()));
    const QString report = disk->FilePath("見積明細チェック20260401-09-00.txt");
    const QStringList names{QFileInfo(report).fileName()};
    const QByteArray earlier = "earlier report of the minute\r\n";
    const TestMount::Refusing cases[] = {
        {"full to the last byte", 0, "ディスクの空き容量が足りません。"},
        {"read-only", -1, "読み取り専用の場所です。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(report);
        {
            QFile f(report);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(earlier), earlier.size());
        }
        ASSERT_TRUE(disk->Enter(c));
        Msgs().ExpectMsg(901, "ファイル '" + report + "' に書き込めません。" + c.cause);
        EXPECT_FALSE(RunAmountCheck(Conn()));
        Msgs().Verify();
        EXPECT_TRUE(Msgs().OpenedFiles().isEmpty());
        QFile kept(report);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), earlier);
        EXPECT_EQ(disk->Files(), names);
        ASSERT_TRUE(disk->Leave(c));
    }
    Msgs().ExpectBox("見積金額チェックが完了しました。\r\n" + report + "に結果が出力されました。");
    EXPECT_TRUE(RunAmountCheck(Conn()));
    Msgs().Verify();
    QFile replaced(report);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replaced.readAll().startsWith(kKanseiTitle.toUtf8()));
    EXPECT_EQ(disk->Files(), names);
}

} // namespace
