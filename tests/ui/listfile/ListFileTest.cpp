// The list files: records of quoted fields (a quote inside doubled) in CP932 with CR LF, written
// under a temporary name and put in place only when finished, with a progress window over the
// screen for long files.
#include "support/TempProgramFolder.h"

#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "ui/basListFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(ListFile, RecordsQuoteEveryFieldAndDoubleAQuoteInside)
{
    struct Case {
        QStringList fields;
        QString line;
    } cases[] = {
        {{"見積番号", "12500"}, R"("見積番号","12500")"},
        {{"", ""}, R"("","")"},
        {{R"(Mary "Molly")"}, R"("Mary ""Molly""")"},
        {{R"(")"}, R"("""")"},
        {{"O'Neil", "1,234", "a b"}, R"("O'Neil","1,234","a b")"},
        {{}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvRecord(c.fields), c.line) << c.line.toStdString();
}

TEST(ListFile, WrittenWholeInCp932OrNotAtAll)
{
    TempProgramFolder dir;
    const QString path = dir.FilePath("EstList.csv");
    dir.WriteFile("EstList.csv", "earlier\r\n");
    const auto files = [&] { return QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden); };
    {
        ListFileWriter w(path, 2);
        w.WriteRecord({"ﾔﾏﾀﾞ", R"(短下肢装具 "左")"});
        // Gone before Finish (an error on the way): nothing in place, no temporary file left.
    }
    EXPECT_EQ(dir.ReadFile("EstList.csv"), QByteArray("earlier\r\n"));
    EXPECT_EQ(files(), QStringList{"EstList.csv"});

    ListFileWriter w(path, 2);
    w.WriteRecord({"ﾔﾏﾀﾞ", R"(短下肢装具 "左")"});
    w.WriteRecord({"", "98450"});
    EXPECT_EQ(w.Count(), 2);
    w.Finish();
    EXPECT_EQ(dir.ReadFile("EstList.csv"), ToCp932(R"("ﾔﾏﾀﾞ","短下肢装具 ""左""")"
                                                   "\r\n"
                                                   R"("","98450")"
                                                   "\r\n"));
    EXPECT_EQ(files(), QStringList{"EstList.csv"});

    const QString missing = dir.FilePath("no/such/EstList.csv");
    try {
        ListFileWriter bad(missing);
        FAIL() << "a folder that does not exist took the file";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Description(), "ファイル '" + QDir::toNativeSeparators(missing) +
                                       "' に書き込めません。ファイルまたはフォルダが見つかりません。");
    }
}

// Characters CP932 cannot hold are written as "?" and counted by record: an estimate's record is
// named by its 見積番号 (once, however many it lost), another by its line; the note names the
// first ten and counts the rest. Records written after a full buffer are found as well.
TEST(ListFile, CharactersLostToCp932AreCountedByRecord)
{
    TempProgramFolder dir;
    ListFileWriter w(dir.FilePath("lost.csv"));
    w.WriteRecord({"受 注 先：", "𠮷"});
    w.WriteEstimateRecord("202500001", {"202500001", "山田"});
    for (int i = 2; i <= 13; ++i) {
        const QString no = QString::number(202500000 + i);
        w.WriteEstimateRecord(no, {no, QString(i == 2 ? 3 : 1, QChar(0x00D6)) + QString(40000, 'x')});
    }
    w.WriteEstimateRecord("202500002", {"202500002", "Ö"});
    w.Finish();
    EXPECT_EQ(w.Loss().Replaced, 1 + 3 + 11 + 1);
    EXPECT_EQ(w.Loss().Lines, QList<qsizetype>{1});
    QStringList nos;
    for (int i = 2; i <= 13; ++i)
        nos << QString::number(202500000 + i);
    EXPECT_EQ(w.Loss().EstNos, nos);
    EXPECT_EQ(w.Loss().Note(), "ファイルに書けない文字が16文字あり、「?」に置き換えました。\n見積番号：" +
                                   nos.mid(0, 10).join("、") +
                                   " ほか2件\n見出し・条件：1行目\n"
                                   "名前などの文字を直してから、もう一度出力してください。");
    const QByteArray bytes = dir.ReadFile("lost.csv");
    EXPECT_TRUE(bytes.startsWith(ToCp932("\"受 注 先：\",\"?\"\r\n\"202500001\",\"山田\"\r\n\"202500002\",\"???x")));
    EXPECT_EQ(ListFileLoss().Note(), "");
}

// A list whose every record loses a character (an institution's name on every line) names each
// estimate once, in file order, however many there are.
TEST(ListFile, EveryRecordLosingACharacterIsNamedOnce)
{
    TempProgramFolder dir;
    ListFileWriter w(dir.FilePath("all.csv"));
    QStringList nos;
    for (int i = 0; i < 30000; ++i) {
        nos << QString::number(202500000 + i);
        w.WriteEstimateRecord(nos.back(), {nos.back(), "𠮷野"});
        w.WriteEstimateRecord(nos.back(), {nos.back(), "𠮷"});
    }
    w.Finish();
    EXPECT_EQ(w.Loss().Replaced, 60000);
    EXPECT_EQ(w.Loss().EstNos, nos);
}

// A long file shows its progress over the screen while it is written, moving every so many rows
// but not more often than the screen can show, and ending at its last row (1,234 of 1,234); a
// short one, or one without a screen, shows none.
TEST(ListFile, LongFilesShowTheirProgressOverTheScreen)
{
    TempProgramFolder dir;
    QWidget screen;
    screen.setWindowTitle("顧客見積一覧");
    const qsizetype rows = ListFileWriter::kProgressRows + 234;
    {
        QElapsedTimer since;
        since.start();
        ListFileWriter w(dir.FilePath("long.csv"), rows, &screen);
        auto *progress = screen.findChild<QProgressDialog *>("prgListFile");
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->maximum(), rows);
        EXPECT_EQ(progress->windowTitle(), "顧客見積一覧");
        for (qsizetype i = 0; i < clsRowProgress::kStep; ++i)
            w.WriteRecord({QString::number(i)});
        // Rows written faster than the window can move leave it where it was.
        if (since.elapsed() < clsRowProgress::kIntervalMs) {
            EXPECT_EQ(progress->value(), 0);
        }
        QThread::msleep(clsRowProgress::kIntervalMs + 20);
        for (qsizetype i = clsRowProgress::kStep; i < rows - 1; ++i)
            w.WriteRecord({QString::number(i)});
        // At the step the interval allows; the last row, between two steps, shows at once.
        EXPECT_EQ(progress->value(), 1000);
        w.WriteRecord({QString::number(rows - 1)});
        EXPECT_EQ(progress->value(), rows);
        w.Finish();
        EXPECT_EQ(screen.findChild<QProgressDialog *>("prgListFile"), nullptr);
    }
    EXPECT_EQ(dir.ReadFile("long.csv").count("\r\n"), rows);

    ListFileWriter shortFile(dir.FilePath("short.csv"), ListFileWriter::kProgressRows - 1, &screen);
    EXPECT_EQ(screen.findChild<QProgressDialog *>("prgListFile"), nullptr);
    ListFileWriter noScreen(dir.FilePath("none.csv"), rows);
    EXPECT_EQ(screen.findChild<QProgressDialog *>("prgListFile"), nullptr);
}

} // namespace
