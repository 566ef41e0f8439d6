// The payment list files written from the list fixture: NoPayListCsv and PayListCsv (condition
// lines, the 32-field estimate line with its payer slots), and the paid export with its
// clipboard text; each compared byte for byte with a file kept beside this test, and each
// failing whole when the folder takes no file.
#include "PayListFixture.h"
#include "support/app/ListFixture.h"

#include "billing/basPaymentFiles.h"
#include "billing/frmCsPayList.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/runtime/Runtime.h"
#include "reports/clsReportManager.h"
#include "support/ReadOnlyPath.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>

namespace {

// The cases of the unpaid list file: five counted claims on estimate 9 (self-paying 12000 unpaid
// in slot 2, one without 法別No, 0 claimed, one paid, the fifth counted left out), a customer
// without 名前2, a double quote in an estimate's name.
const char *const kUnpaidCases =
    "INSERT INTO [顧客見積請求] ([見積ID],[請求No],[法別No],[請求先],[請求金額],[入金日],[領収金額]) VALUES"
    " ('0000000009',2,99,'高橋　誠',12000,NULL,NULL),"
    " ('0000000009',3,NULL,'宛先なし',5000,NULL,NULL),"
    " ('0000000009',4,10,'世田谷区 生活福祉課',0,NULL,NULL),"
    " ('0000000009',5,11,'世田谷区役所 障害福祉課',3000,'2026/01/10',3000),"
    " ('0000000009',6,14,'渋谷労働基準監督署',7000,NULL,NULL);"
    "UPDATE [顧客情報] SET [名前2] = NULL WHERE [顧客ID] = '00000007';"
    "UPDATE [顧客見積情報] SET [見積名称] = 'コルセット \"特注\"' WHERE [見積ID] = '0000000008';";

QByteArray Golden(const QString &name)
{
    QFile f(QStringLiteral(KELMORA_SOURCE_DIR "/tests/billing/payments/golden/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

class PaymentFilesTest : public PayListFixture {
protected:
    // The unpaid estimates of every open stage (2 to 9), as the bulk payment list exports them.
    PaymentListRecords NoPay(const QString &dateFrom = QString(), const QString &dateTo = QString())
    {
        clsReportManager rm;
        rm.Prepare(Conn());
        PaymentListRecords r;
        rm.GetNoPayList(r.Ests, r.Custs, r.Charts, QString(), QString(), dateFrom, dateTo, QStringLiteral("9"), false,
                        false, false, false);
        return r;
    }
    PaymentListRecords Paid(const QString &dateFrom, const QString &dateTo, const QString &order = QString())
    {
        clsReportManager rm;
        rm.Prepare(Conn());
        PaymentListRecords r;
        rm.GetPayList(r.Ests, r.Custs, r.Charts, dateFrom, dateTo, order);
        return r;
    }
    // The paid export's record set without conditions; without slots as the export screen
    // searches.
    Recordset PaidExportRows(bool withSlots = true)
    {
        clsReportManager rm;
        rm.Prepare(Conn());
        int32_t count = 0;
        Recordset rs;
        rm.GetStPaymentDataSearch(QString(), QString(), QString(), QString(), QStringLiteral("1"), false, false, false,
                                  false, count, rs, QString(), withSlots);
        rs.MoveFirst();
        return rs;
    }
    QStringList FilesIn(const QString &folder)
    {
        return QDir(Folder().FilePath(folder)).entryList(QDir::Files | QDir::Hidden);
    }
};

// The condition lines: the names as searched and the ranges, each end only when given; the
// unpaid list in the era form (平成 before 2019/05/01), the paid list in the Gregorian one.
TEST_F(PaymentFilesTest, ConditionLines)
{
    struct Case {
        QString from, to, era, gregorian;
    };
    const Case cases[] = {
        {"2020/03/01", "2020/03/31", "令和2年03月01日から令和2年03月31日まで", "2020年03月01日から2020年03月31日まで"},
        {"2019/04/30", "2019/05/01", "平成31年04月30日から令和1年05月01日まで", "2019年04月30日から2019年05月01日まで"},
        {"", "2020/03/31", "令和2年03月31日まで", "2020年03月31日まで"},
        {"2004/01/05", "", "平成16年01月05日から", "2004年01月05日から"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.from + "～" + c.to).toStdString());
        const QList<QStringList> lines = NoPayListConditions("北斗", c.from, c.to, "3");
        EXPECT_EQ(lines,
                  (QList<QStringList>{{"受 注 先：", "北斗"}, {"完成年月日：", c.era}, {"作業状況：", "完成後"}}));
        EXPECT_EQ(PayListCondition(c.from, c.to), (QStringList{"入金年月日：", c.gregorian}));
    }
    EXPECT_EQ(NoPayListConditions("", "", "", "99").at(2), (QStringList{"作業状況：", "未回収"}));
}

// NoPayListCsv of every open estimate without dates: estimates without claims (24 empty slot
// fields), five counted claims of which the first four show, the self-paying party in slot 2
// (no category, its 法別 name as billing party), 12000 unpaid marked "未入金" and 0 not, a claim
// without 法別No taking no slot, a customer without 名前2 (the full-width space still written), a
// double quote in a name doubled.
TEST_F(PaymentFilesTest, NoPayListCsvEqualsTheGoldenFile)
{
    Conn()->ExecuteScript(kUnpaidCases);
    const PaymentListRecords recs = NoPay();
    ASSERT_EQ(recs.Count(), 17);
    const QString path = Folder().FilePath("out/未入金一覧.csv");
    QDir().mkpath(Folder().FilePath("out"));
    ASSERT_TRUE(WriteNoPayListCsv(path, "", "", "", "9", recs));
    EXPECT_EQ(Folder().ReadFile("out/未入金一覧.csv"), Golden("NoPayListCsv.csv"));
    EXPECT_EQ(FilesIn("out"), QStringList{"未入金一覧.csv"});
}

// CSV出力 of the bulk payment list writes that file (the conditions of its search); sorted by
// 顧客名称 descending, the lines follow 名前1 and then 名前2 descending.
TEST_F(PaymentFilesTest, BulkPaymentListWritesTheUnpaidListFile)
{
    Conn()->ExecuteScript(kUnpaidCases);
    frmCsPayList f;
    GiveRows(f, "9");
    f.SetProcKbn("9");
    f.Load();
    ASSERT_TRUE(f.Loaded());
    const QString path = Folder().FilePath("未入金.csv");
    Msgs().ExpectFileDialog(path).ExpectMsg(902, "17件出力しました。");
    f.cmdCsv->click();
    Msgs().Verify();
    EXPECT_EQ(Folder().ReadFile("未入金.csv"), Golden("NoPayListCsv.csv"));

    emit f.flxEstList->horizontalHeader()->sectionClicked(frmCsPayList::ColCustNm - f.flxEstList->FixedCols());
    if (!f.OrderText().contains("DESC"))
        emit f.flxEstList->horizontalHeader()->sectionClicked(frmCsPayList::ColCustNm - f.flxEstList->FixedCols());
    Msgs().ExpectFileDialog(path).ExpectMsg(902, "17件出力しました。");
    f.cmdCsv->click();
    Msgs().Verify();
    QStringList names;
    for (const QString &line : FromCp932(Folder().ReadFile("未入金.csv")).split("\r\n", Qt::SkipEmptyParts).mid(3))
        names << line.section(',', 2, 2).remove('"');
    names.removeDuplicates();
    EXPECT_EQ(names, (QStringList{"高橋　", "鈴木　美咲", "山田　花子", "山田　太郎", "佐藤　健", "O'Neil　Mary"}));
}

// PayListCsv of a range: a claim without 法別No and one whose 法別No names no row take no slot
// (the next claim takes it), a claim received without 領収金額 writes an empty field; the lines
// follow the sort text first.
TEST_F(PaymentFilesTest, PayListCsvEqualsTheGoldenFile)
{
    Conn()->ExecuteScript("UPDATE [顧客見積請求] SET [法別No] = NULL WHERE [見積ID] = '0000000002' AND [請求No] = 1;"
                          "UPDATE [顧客見積請求] SET [法別No] = 77 WHERE [見積ID] = '0000000003' AND [請求No] = 1;"
                          "UPDATE [顧客見積請求] SET [領収金額] = NULL WHERE [見積ID] = '0000000004';"
                          "UPDATE [顧客見積請求] SET [入金日] = NULL WHERE [見積ID] = '0000000001' AND [請求No] = 2;");
    const PaymentListRecords recs =
        Paid("2025/07/01", "2025/09/30", QStringLiteral("[顧客見積情報].[見積総合計] DESC"));
    ASSERT_EQ(recs.Count(), 4);
    const QString path = Folder().FilePath("入金済一覧.csv");
    ASSERT_TRUE(WritePayListCsv(path, "2025/07/01", "2025/09/30", recs));
    EXPECT_EQ(Folder().ReadFile("入金済一覧.csv"), Golden("PayListCsv.csv"));

    // Only the end, and no dates: the condition line alone changes.
    const QByteArray whole = Golden("PayListCsv.csv");
    const QByteArray lines = whole.mid(whole.indexOf("\r\n"));
    ASSERT_TRUE(WritePayListCsv(path, "", "2025/09/30", recs));
    EXPECT_EQ(Folder().ReadFile("入金済一覧.csv"), ToCp932("\"入金年月日：\",\"2025年09月30日まで\"") + lines);
    ASSERT_TRUE(WritePayListCsv(path, "", "", recs));
    EXPECT_EQ(Folder().ReadFile("入金済一覧.csv"), ToCp932("\"入金年月日：\",\"\"") + lines);
}

// The paid export: five fields, the texts quoted (a quote doubled) and the amount bare; an
// estimate without 納品実績日 gives " 納品日「」", a customer without 名前2 no full-width space;
// the clipboard text holds the same values TAB-joined, unquoted, CR LF after every line. The
// rows the export screen searches (no claim read, the payer slots empty) write the same bytes.
TEST_F(PaymentFilesTest, PaidExportEqualsTheGoldenFileAndClipboardText)
{
    Conn()->ExecuteScript("UPDATE [顧客見積情報] SET [納品実績日] = NULL WHERE [見積ID] = '0000000003';"
                          "UPDATE [顧客情報] SET [名前2] = NULL WHERE [顧客ID] = '00000005';"
                          "UPDATE [顧客カルテ] SET [受注先] = '桜ヶ丘\"整形\"' WHERE [顧客ID] = '00000002';");
    for (const bool withSlots : {true, false}) {
        SCOPED_TRACE(withSlots ? "with the payer slots" : "as the export screen searches");
        Recordset rs = PaidExportRows(withSlots);
        bool claimed = false;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            claimed = claimed || !rs.Value(QStringLiteral("Claim1")).isEmpty();
        EXPECT_EQ(claimed, withSlots);
        QString clip = "kept";
        const QString path = Folder().FilePath("入金.csv");
        ASSERT_TRUE(WritePaidExportFile(path, rs, clip));
        EXPECT_EQ(Folder().ReadFile("入金.csv"), Golden("PaidExportFile.csv"));
        EXPECT_EQ(clip, QString::fromUtf8(Golden("PaidExportClipText.txt")));
    }
}

// A folder that takes no file: 901 names the file and why, false, the earlier file stays whole, no
// temporary file is left, and the clipboard text is not replaced.
TEST_F(PaymentFilesTest, FilesThatCannotBeWritten)
{
    const QString folder = Folder().FilePath("readonly");
    QDir().mkpath(folder);
    Folder().WriteFile("readonly/a.csv", "earlier\r\n");
    const PaymentListRecords recs = Paid("", "");
    Recordset rs = PaidExportRows();
    {
        ReadOnlyPath readOnly(folder);
        if (!readOnly.Holds())
            GTEST_SKIP() << "cannot make a folder read-only here";
        const QString path = folder + "/a.csv";
        const QString refused =
            "ファイル '" + QDir::toNativeSeparators(path) + "' に書き込めません。アクセスが許可されていません。";
        Msgs().ExpectMsg(901, refused).ExpectMsg(901, refused).ExpectMsg(901, refused);
        EXPECT_FALSE(WriteNoPayListCsv(path, "", "", "", "9", NoPay()));
        EXPECT_FALSE(WritePayListCsv(path, "", "", recs));
        QString clip = "kept";
        EXPECT_FALSE(WritePaidExportFile(path, rs, clip));
        EXPECT_EQ(clip, "kept");
        Msgs().Verify();
    }
    EXPECT_EQ(Folder().ReadFile("readonly/a.csv"), QByteArray("earlier\r\n"));
    EXPECT_EQ(FilesIn("readonly"), QStringList{"a.csv"});
}

} // namespace
