// The shared routines: era dates, SQL literals, text helpers, age, paths, the CSV save dialog,
// the SQL trace and the desktop "open".
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "support/ReadOnlyPath.h"
#include "support/app/AppFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

struct WarekiCase {
    const char *value;
    const char *format;
    const char *expected;
};

TEST(FormatWareki, EraFormsAndBoundaries)
{
    const WarekiCase cases[] = {
        // 令和 from 2019/05/01, with the day before in 平成
        {"2019/04/30", "ggge年m月d日", "平成31年4月30日"},
        {"2019/04/30 23:59:59", "ggge年m月d日", "平成31年4月30日"},
        {"2019/05/01", "ggge年m月d日", "令和1年5月1日"},
        {"2019/05/01", "ggge年mm月dd日", "令和1年05月01日"},
        {"2020/12/03", "ggg e 年", "令和 2 年"},
        {"2020/12/03", "ggg e 年 m 月 d 日", "令和 2 年 12 月 3 日"},
        {"2021/02/03", "ggg　　年　　月　　日", "令和　　年　　月　　日"},
        {"2024/11/09", "ggg", "令和"},
        {"2024/11/09", "e", "6"},
        {"2024/11/09", "m", "11"},
        {"2024/11/09", "d", "9"},
        // the eras before 令和, each on its first day and the day before
        {"1989/01/08", "ggge年m月d日", "平成1年1月8日"},
        {"1989/01/07", "ggge年m月d日", "昭和64年1月7日"},
        {"1926/12/25", "ggge年m月d日", "昭和1年12月25日"},
        {"1926/12/24", "ggge年m月d日", "大正15年12月24日"},
        {"1912/07/30", "ggge年m月d日", "大正1年7月30日"},
        {"1912/07/29", "ggge年m月d日", "明治45年7月29日"},
        {"1868/01/25", "ggge年m月d日", "明治1年1月25日"},
        {"1965/03/07", "ggge年mm月dd日", "昭和40年03月07日"},
        {"1965/03/07", "ggg e 年 m 月 d 日生", "昭和 40 年 3 月 7 日生"},
        {"2000/03/15", "ggg　　年　　月　　日", "平成　　年　　月　　日"},
        {"2000/03/15", "e", "12"},
        // not a date
        {"", "ggge年m月d日", ""},
        {"2020/13/01", "ggge年m月d日", ""},
        {"abc", "ggg", ""},
    };
    for (const WarekiCase &c : cases)
        EXPECT_EQ(FormatWareki(QString::fromUtf8(c.value), QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.value << " " << c.format;
    EXPECT_EQ(FormatWareki(QDate(2019, 5, 1), QStringLiteral("ggge年m月d日")), QStringLiteral("令和1年5月1日"));
    EXPECT_EQ(FormatWareki(QDate(), QStringLiteral("ggg")), QString());
}

TEST(EscapeSql, QuotesAndLikePatterns)
{
    const struct {
        const char *text;
        bool like;
        const char *expected;
    } cases[] = {
        {"O'Neil", false, "O''Neil"},        {"''", false, "''''"},
        {"10%_a-b[c]", false, "10%_a-b[c]"}, {"10%_a-b[c]", true, "10[%][_]a[-]b[[]c]"},
        {"山田'[%", true, "山田''[[][%]"},   {"", true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EscapeSql(QString::fromUtf8(c.text), c.like), QString::fromUtf8(c.expected)) << c.text;
}

// A key written onto the end of a list of keys is the literal Quoted makes.
TEST(EscapeSql, KeysAppendedToAListAreQuotedLiterals)
{
    QString in = QStringLiteral("IN (");
    for (const char *key : {"0000000001", "O'Neil", ""}) {
        DataAccess::AppendQuoted(in, QString::fromUtf8(key));
        EXPECT_TRUE(in.endsWith(DataAccess::Quoted(QString::fromUtf8(key)))) << key;
    }
    EXPECT_EQ(in, QStringLiteral("IN ('0000000001''O''Neil'''"));
}

TEST(TextHelpers, PadLeftFormatZipJoinName)
{
    EXPECT_EQ(PadLeft(QStringLiteral("12"), 5, QStringLiteral("0")), QStringLiteral("00012"));
    EXPECT_EQ(PadLeft(QStringLiteral("123456"), 5, QStringLiteral("0")), QStringLiteral("123456"));
    EXPECT_EQ(PadLeft(QString(), 3, QStringLiteral("xy")), QStringLiteral("xxx"));
    EXPECT_EQ(PadLeft(QStringLiteral("12345"), 5, QString()), QStringLiteral("12345"));

    EXPECT_EQ(FormatZip(QStringLiteral("1234567")), QStringLiteral("123-4567"));
    EXPECT_EQ(FormatZip(QStringLiteral("1234")), QStringLiteral("123-4"));
    EXPECT_EQ(FormatZip(QStringLiteral("123-4567")), QStringLiteral("123-4567"));
    EXPECT_EQ(FormatZip(QStringLiteral("123")), QStringLiteral("123"));

    EXPECT_EQ(JoinName(QStringLiteral("山田 "), QStringLiteral("太郎")), QStringLiteral("山田　太郎"));
    EXPECT_EQ(JoinName(QString(), QStringLiteral("太郎")), QStringLiteral("太郎"));
    EXPECT_EQ(JoinName(QStringLiteral("山田"), QStringLiteral("  ")), QStringLiteral("山田"));
    // the full-width space is an ordinary character, not trimmed
    EXPECT_EQ(JoinName(QStringLiteral("山田　"), QStringLiteral("太郎")), QStringLiteral("山田　　太郎"));
}

TEST(GetAge, WholeYearsAtTheBaseDate)
{
    const QString birth = QStringLiteral("2000/03/15");
    EXPECT_EQ(GetAge(birth, QStringLiteral("2020/03/14")), 19);
    EXPECT_EQ(GetAge(birth, QStringLiteral("2020/03/15")), 20);
    EXPECT_EQ(GetAge(birth, QStringLiteral("2020/02/20")), 19);
    EXPECT_EQ(GetAge(birth, QStringLiteral("2000/03/15")), 0);
    EXPECT_EQ(GetAge(birth, QStringLiteral("1999/01/01")), 0);
    EXPECT_EQ(GetAge(birth, QString()), 0);
    EXPECT_EQ(GetAge(QStringLiteral("x"), QStringLiteral("2020/03/15")), 0);
    EXPECT_EQ(GetAge(QStringLiteral("2000/02/29"), QStringLiteral("2021/02/28")), 20);
    EXPECT_EQ(GetAge(QStringLiteral("2000/02/29"), QStringLiteral("2021/03/01")), 21);
}

TEST(NormalizeDateStr, DigitsBecomeDates)
{
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"20200105", "2020/01/05"},
        {"20200105  ", "2020/01/05"},
        {"2020/1/5", "2020/1/5"},
        {"20201305", ""}, // month 13
        {"2020015", ""},  // seven digits
        {"17521231", ""}, // before 1753
        {"17530101", "1753/01/01"},
        {"2020/02/30", ""},
        {"", ""},
        {"   ", ""},
        {"abcdefgh", ""},
        // Written as the date reading writes it: the date it names, whole or not at all.
        {"2026年12月1日", "2026/12/01"},
        {"2026年1月5日", "2026/01/05"},
        {"2026年12月10日 ", "2026/12/10"},
        {"2026年12月1日 9:30", "2026/12/01 9:30"},
        {"2026年2月30日", ""},
        {"2026年12月1", ""},
        {"2026年12月1日x", ""},
        {"1752年12月31日", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizeDateStr(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(IsNumStr, DigitsAndSigns)
{
    EXPECT_TRUE(IsNumStr(QString(), true));
    EXPECT_FALSE(IsNumStr(QStringLiteral("  "), false));
    EXPECT_TRUE(IsNumStr(QStringLiteral("1,234.5"), false));
    EXPECT_TRUE(IsNumStr(QStringLiteral("-12 "), false));
    EXPECT_FALSE(IsNumStr(QStringLiteral("１２３"), true));
    EXPECT_FALSE(IsNumStr(QStringLiteral("12a"), true));
    EXPECT_FALSE(IsNumStr(QStringLiteral(" 12"), true));
}

TEST(GetDriveByType, NoSuchDriveTypeGivesEmpty)
{
    EXPECT_EQ(GetDriveByType(0), QString());
    EXPECT_EQ(GetDriveByType(1), QString());
    EXPECT_EQ(GetDriveByType(99), QString());
}

TEST(BuildPath, OneSeparatorBetween)
{
    EXPECT_EQ(BuildPath(QStringLiteral("/a/b"), QStringLiteral("c.mdb")), QStringLiteral("/a/b/c.mdb"));
    EXPECT_EQ(BuildPath(QStringLiteral("/a/b/"), QStringLiteral("c.mdb")), QStringLiteral("/a/b/c.mdb"));
    EXPECT_EQ(BuildPath(QStringLiteral("/"), QStringLiteral("c")), QStringLiteral("/c"));
    EXPECT_EQ(BuildPath(QString(), QStringLiteral("c.mdb")), QStringLiteral("c.mdb"));
}

// ---- routines that read the settings file ----

class CommonSettingsTest : public AppFolderFixture {};

TEST_F(CommonSettingsTest, GetFullPathJoinsRelativePathsToTheProgramFolder)
{
    const QString root = Folder().Path();
    EXPECT_EQ(GetFullPath(QStringLiteral("log")), root + QStringLiteral("/log"));
    EXPECT_EQ(GetFullPath(QStringLiteral("data\\db")), root + QStringLiteral("/data/db"));
    EXPECT_EQ(GetFullPath(QStringLiteral("/var/kelmora")), QStringLiteral("/var/kelmora"));
    EXPECT_EQ(GetFullPath(QStringLiteral("\\\\server\\share")), QStringLiteral("//server/share"));
    EXPECT_EQ(GetFullPath(QStringLiteral("C:\\data")), QStringLiteral("C:/data"));
    // a folder box's "~" is the home folder
    EXPECT_EQ(GetFullPath(QStringLiteral("~/バックアップ")), QDir::homePath() + QStringLiteral("/バックアップ"));
    EXPECT_EQ(GetFullPath(QStringLiteral("   ")), QString());
    EXPECT_EQ(GetFullPath(QString()), QString());
}

TEST_F(CommonSettingsTest, DatabaseAndBackupPaths)
{
    const QString root = Folder().Path();
    EXPECT_EQ(GetDBFilePath(), root + QStringLiteral("/data/Kelmora.mdb"));

    // the default backup folder is made when it is missing
    EXPECT_EQ(GetDefBackupPath(), root + QStringLiteral("/backup"));
    EXPECT_EQ(GetBackupPath(), root + QStringLiteral("/backup"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/backup")).isDir());

    // another folder is remembered as a full path, and returned without being made
    EXPECT_EQ(SaveBackupPath(QStringLiteral("bk2")), QString());
    EXPECT_EQ(clsProfile().GetValue(QStringLiteral("Backup"), QStringLiteral("Path"), QStringLiteral("?")),
              root + QStringLiteral("/bk2"));
    EXPECT_EQ(GetBackupPath(), root + QStringLiteral("/bk2"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/bk2")));

    // a folder that differs from the default only in letter case is another folder: it is kept
    for (const QString &other : {QStringLiteral("/Backup"), QStringLiteral("/BACKUP")}) {
        EXPECT_EQ(SaveBackupPath(root + other), QString());
        EXPECT_EQ(clsProfile().GetValue(QStringLiteral("Backup"), QStringLiteral("Path"), QStringLiteral("?")),
                  root + other);
        EXPECT_EQ(GetBackupPath(), root + other);
    }

    // the default folder itself removes the whole section
    clsProfile().SaveValue(QStringLiteral("Backup"), QStringLiteral("Other"), QStringLiteral("x"));
    EXPECT_EQ(SaveBackupPath(QStringLiteral("backup")), QString());
    EXPECT_EQ(clsProfile().GetValue(QStringLiteral("Backup"), QStringLiteral("Other"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    EXPECT_EQ(GetBackupPath(), root + QStringLiteral("/backup"));
}

// A settings file that takes no write: the folder is not stored, and the answer says so, naming the
// folder and the file, whichever of the two writes (a value, the section's removal) it was.
TEST_F(CommonSettingsTest, ABackupFolderThatCannotBeStoredIsSaidAsSuch)
{
    const QString root = Folder().Path();
    EXPECT_EQ(SaveBackupPath(QStringLiteral("bk2")), QString());
    const QString settings = clsProfile().Path();
    const QByteArray before = Folder().ReadFile(QFileInfo(settings).fileName());
    ReadOnlyPath readOnly(settings);
    if (!readOnly.Holds())
        GTEST_SKIP() << "the settings file cannot be made read-only here";
    for (const QString &folder : {QStringLiteral("bk3"), QStringLiteral("backup")}) {
        SCOPED_TRACE(folder.toStdString());
        const QString why = SaveBackupPath(folder);
        EXPECT_TRUE(why.contains(QDir::toNativeSeparators(root + QLatin1Char('/') + folder))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("設定ファイル '%1' に保存できません。").arg(settings)))
            << why.toStdString();
        EXPECT_EQ(Folder().ReadFile(QFileInfo(settings).fileName()), before);
        EXPECT_EQ(GetBackupPath(), root + QStringLiteral("/bk2"));
    }
}

TEST_F(CommonSettingsTest, CsvSaveDialogRemembersFolderAndFile)
{
    const QString root = Folder().Path();
    clsProfile().SaveValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvPath"), QStringLiteral("/tmp/exports"));
    clsProfile().SaveValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), QStringLiteral("old.csv"));

    Msgs().ExpectFileDialog(root + QStringLiteral("/out/list.csv"), [](const FileDialogRequest &r) {
        EXPECT_EQ(r.DialogMode, FileDialogRequest::Save);
        EXPECT_EQ(r.Title, QStringLiteral("名前を付けて保存"));
        EXPECT_EQ(r.Folder, QStringLiteral("/tmp/exports/"));
        EXPECT_EQ(r.FileName, QStringLiteral("old.csv"));
        EXPECT_EQ(r.Filter,
                  QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|ｶﾝﾏ区切り csvﾌｧｲﾙ (*.csv)|*.csv|"));
        EXPECT_EQ(r.FilterIndex, 3);
        EXPECT_TRUE(r.ConfirmOverwrite);
    });
    QString fileName;
    EXPECT_TRUE(ShowCsvSaveDialog(fileName));
    EXPECT_EQ(fileName, root + QStringLiteral("/out/list.csv"));
    clsProfile p;
    EXPECT_EQ(p.GetValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvPath"), QString()),
              root + QStringLiteral("/out/"));
    EXPECT_EQ(p.GetValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), QString()),
              QStringLiteral("list.csv"));

    // a cancel changes nothing and shows nothing
    Msgs().ExpectFileDialog(QString());
    fileName = QStringLiteral("keep");
    EXPECT_FALSE(ShowCsvSaveDialog(fileName));
    EXPECT_EQ(fileName, QStringLiteral("keep"));
    EXPECT_EQ(p.GetValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), QString()),
              QStringLiteral("list.csv"));
    EXPECT_TRUE(Msgs().Shown().isEmpty());

    // A name the write refuses (a link, a named pipe, a file the program keeps) is handed on to be
    // refused there, and the name before stays the next default.
    QDir().mkpath(root + QStringLiteral("/out"));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/elsewhere.csv"), root + QStringLiteral("/out/link.csv")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/out/pipe.csv")).constData(), 0600), 0);
    FileSystem::KeepFromChosenNames(QStringLiteral("test kept"),
                                    {{root + QStringLiteral("/out/kept.csv"), QStringLiteral("このプログラムのログ")}});
    for (const QString name : {"link.csv", "pipe.csv", "kept.csv"}) {
        SCOPED_TRACE(name.toStdString());
        Msgs().ExpectFileDialog(root + QStringLiteral("/out/") + name);
        EXPECT_TRUE(ShowCsvSaveDialog(fileName));
        EXPECT_EQ(fileName, root + QStringLiteral("/out/") + name);
        EXPECT_EQ(clsProfile().GetValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), QString()),
                  QStringLiteral("list.csv"));
    }
    FileSystem::KeepFromChosenNames(QStringLiteral("test kept"), {});
}

// A name typed without an extension is saved under the chosen filter's (.csv), so that a
// double-click opens it in a spreadsheet; a file of the completed name is asked about first, and
// a No opens the dialog again on that name.
TEST_F(CommonSettingsTest, CsvSaveDialogCompletesTheExtensionAndAsksBeforeReplacing)
{
    const QString folder = Folder().Path() + QStringLiteral("/out");
    QDir().mkpath(folder);
    QString fileName;
    Msgs().ExpectFileDialog(folder + QStringLiteral("/一覧"));
    EXPECT_TRUE(ShowCsvSaveDialog(fileName));
    Msgs().Verify();
    EXPECT_EQ(fileName, folder + QStringLiteral("/一覧.csv"));
    EXPECT_EQ(clsProfile().GetValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), QString()),
              QStringLiteral("一覧.csv"));

    QFile existing(folder + QStringLiteral("/一覧.csv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString question = QStringLiteral("一覧.csv は既に存在します。\n置き換えますか？");
    Msgs().ExpectFileDialog(folder + QStringLiteral("/一覧"));
    Msgs().ExpectBox(question, vbNo);
    Msgs().ExpectFileDialog(QString(), [&](const FileDialogRequest &r) {
        EXPECT_EQ(QDir(r.Folder), QDir(folder));
        EXPECT_EQ(r.FileName, QStringLiteral("一覧.csv"));
        EXPECT_EQ(r.FilterIndex, 3);
    });
    fileName.clear();
    EXPECT_FALSE(ShowCsvSaveDialog(fileName));
    Msgs().Verify();
    EXPECT_TRUE(fileName.isEmpty());

    Msgs().ExpectFileDialog(folder + QStringLiteral("/一覧"));
    Msgs().ExpectBox(question, vbYes);
    EXPECT_TRUE(ShowCsvSaveDialog(fileName));
    Msgs().Verify();
    EXPECT_EQ(fileName, folder + QStringLiteral("/一覧.csv"));
    // The box is a warning whose default is No.
    ASSERT_FALSE(Msgs().Shown().isEmpty());
    EXPECT_EQ(Msgs().Shown().last().Style, vbYesNo | vbExclamation | vbDefaultButton2);

    // A name with an extension is the clerk's choice, asked about by the dialog itself.
    Msgs().ExpectFileDialog(folder + QStringLiteral("/一覧.txt"));
    EXPECT_TRUE(ShowCsvSaveDialog(fileName));
    Msgs().Verify();
    EXPECT_EQ(fileName, folder + QStringLiteral("/一覧.txt"));
}

TEST_F(CommonSettingsTest, CsvSaveDialogReportsOtherFailures)
{
    // without a settings file the dialog cannot start: message 901, result false
    QFile::remove(IniPath());
    Msgs().ExpectMsg(901, QStringLiteral("INIﾌｧｲﾙが見つかりません。"));
    QString fileName;
    EXPECT_FALSE(ShowCsvSaveDialog(fileName));
}

TEST_F(CommonSettingsTest, SqlTraceWritesOnlyWhenSwitchedOn)
{
    gLogger = std::make_unique<clsLogger>();
    ASSERT_FALSE(SqlTraceEnabled());
    WriteSqlLog(QStringLiteral("SELECT 1"));
    SetSqlTraceEnabled(true);
    WriteSqlLog(QStringLiteral("SELECT 2"));
    SetSqlTraceEnabled(false);
    EXPECT_EQ(LogMessages(), QStringList{QStringLiteral("SELECT 2")});
    gLogger.reset();
    // without a logger nothing happens
    SetSqlTraceEnabled(true);
    WriteSqlLog(QStringLiteral("SELECT 3"));
    SetSqlTraceEnabled(false);
    EXPECT_EQ(LogMessages().size(), 1);
}

TEST_F(CommonSettingsTest, ShellOpenFileGoesToTheDesktop)
{
    ShellOpenFile(QStringLiteral("/tmp/a.csv"));
    EXPECT_EQ(Msgs().OpenedFiles(), QStringList{QStringLiteral("/tmp/a.csv")});
}

} // namespace
