// Exported text files: CP932 with CR LF.
#include "platform/os/TextFile.h"
#include "platform/runtime/Runtime.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include "support/QtPrinters.h"
#include <gtest/gtest.h>

// Checks two ways to put text on disk: one call that takes a whole list of lines, and a writer
// that is opened, fed piece by piece and closed. The tests compare raw bytes read back from a
// temporary folder, so encoding and line ends are checked together. The writer is also asked to
// work after its close and after a failed open.
TEST(TextFile, WholeFileInCp932WithCrLf)
{
    TempProgramFolder dir;
    const QString f = dir.FilePath(QStringLiteral("list.csv"));
    // These 44 bytes exceed the 30 written next, so a tail left over from the old file would show
    // in the comparison.
    dir.WriteFile(QStringLiteral("list.csv"), "old content that is longer than the new one\n");
    ASSERT_TRUE(WriteTextFileCp932(
        f, {QStringLiteral("\"顧客\",\"金額\""), QStringLiteral("ﾔﾏﾀﾞ,12500"), QStringLiteral("😀")}));
    // Half-width kana take one byte each, the voiced mark included (DE). The emoji has no CP932
    // code and comes out as a single ?, though it is two UTF-16 units in the QString.
    EXPECT_EQ(dir.ReadFile(QStringLiteral("list.csv")),
              ToCp932(QStringLiteral("\"顧客\",\"金額\"")) + "\r\n" + QByteArray("\xD4\xCF\xC0\xDE,12500\r\n?\r\n"));
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList({QStringLiteral("list.csv")}));
    EXPECT_FALSE(WriteTextFileCp932(dir.FilePath(QStringLiteral("no/such/x.csv")), {QStringLiteral("a")}));
    // An empty list still replaces the file and leaves zero bytes, not a lone CR LF.
    ASSERT_TRUE(WriteTextFileCp932(f, {}));
    EXPECT_EQ(dir.ReadFile(QStringLiteral("list.csv")), QByteArray());
}

TEST(TextFile, WriterWritesLinesAndTexts)
{
    TempProgramFolder dir;
    const QString f = dir.FilePath(QStringLiteral("ledger.txt"));
    {
        Cp932TextWriter w;
        ASSERT_TRUE(w.OpenReplacing(f));
        EXPECT_TRUE(w.WriteLine(QStringLiteral("一")));
        EXPECT_TRUE(w.Write(QStringLiteral("a\tb")));
        // Write adds no line end, so this empty WriteLine supplies just the CR LF that finishes
        // "a\tb".
        EXPECT_TRUE(w.WriteLine(QString()));
        EXPECT_TRUE(w.Close());
        EXPECT_TRUE(w.Refusal().isEmpty());
    }
    EXPECT_EQ(dir.ReadFile(QStringLiteral("ledger.txt")), ToCp932(QStringLiteral("一")) + "\r\na\tb\r\n");
    Cp932TextWriter w;
    ASSERT_TRUE(w.OpenReplacing(f));
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(dir.ReadFile(QStringLiteral("ledger.txt")), QByteArray());
    EXPECT_FALSE(w.WriteLine(QStringLiteral("closed")));
    EXPECT_FALSE(w.OpenReplacing(dir.FilePath(QStringLiteral("no/such/x.txt"))));
    EXPECT_EQ(w.Refusal(), QStringLiteral("ファイル '%1' に書き込めません。ファイルまたはフォルダが見つかりません。")
                               .arg(dir.FilePath(QStringLiteral("no/such/x.txt"))));
}

// A replacing writer puts its file in place only when closed after writes that all succeeded;
// until then, after a failed write and when it goes unclosed, an earlier file stays as it was
// and no temporary file is left in the folder.
TEST(TextFile, ReplacingWriterPutsItsFileInPlaceOnlyWhenFinished)
{
    TempProgramFolder dir;
    const QString f = dir.FilePath(QStringLiteral("EstList.csv"));
    dir.WriteFile(QStringLiteral("EstList.csv"), "earlier\r\n");
    // Hidden files are listed too, so a temporary file with a dot name would be noticed.
    const auto onlyTheFile = [&] { return QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden); };
    {
        Cp932TextWriter w;
        ASSERT_TRUE(w.OpenReplacing(f));
        EXPECT_TRUE(w.WriteLine(QStringLiteral("\"見積番号\"")));
        EXPECT_EQ(dir.ReadFile(QStringLiteral("EstList.csv")), QByteArray("earlier\r\n"));
    } // gone without Close: unfinished
    EXPECT_EQ(dir.ReadFile(QStringLiteral("EstList.csv")), QByteArray("earlier\r\n"));
    EXPECT_EQ(onlyTheFile(), QStringList({QStringLiteral("EstList.csv")}));

    Cp932TextWriter w;
    ASSERT_TRUE(w.OpenReplacing(f));
    EXPECT_TRUE(w.WriteLine(QStringLiteral("\"見積番号\"")));
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(dir.ReadFile(QStringLiteral("EstList.csv")), ToCp932(QStringLiteral("\"見積番号\"")) + "\r\n");
    EXPECT_EQ(onlyTheFile(), QStringList({QStringLiteral("EstList.csv")}));
    EXPECT_FALSE(w.WriteLine(QStringLiteral("closed")));

    // A folder that does not exist takes no file.
    EXPECT_FALSE(w.OpenReplacing(dir.FilePath(QStringLiteral("no/such/x.csv"))));
    // After a failed open there is nothing to finish, so Close reports false, unlike the
    // successful Close above.
    EXPECT_FALSE(w.Close());
}
