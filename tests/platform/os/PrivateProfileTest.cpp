// Settings files: reading with defaults and without regard to case, writing, deleting, and the
// file's encoding and line ends kept.
#include "platform/os/PrivateProfile.h"
#include "platform/runtime/Runtime.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include "support/QtPrinters.h"
#include <gtest/gtest.h>

namespace {

const QByteArray kSample = "; installation settings\n"
                           "[DB]\n"
                           "Provider = SQLite \n"
                           "UserId=Admin\n"
                           "Path=data\n"
                           "\n"
                           "[Log]\n"
                           "Path=log\n"
                           "SaveDays=\n"
                           "; kept for the old version\n"
                           "junk line without equals\n"
                           "Quoted=\"C:\\Program Files\\\"\n"
                           "[Misc]\n"
                           "SYSDATE=2024/03/05\n";

QString S(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

TEST(PrivateProfile, ReadsValuesDefaultsAndEmptyValues)
{
    TempProgramFolder dir;
    dir.WriteFile(QStringLiteral("K.ini"), kSample);
    const QString f = dir.FilePath(QStringLiteral("K.ini"));
    struct Row {
        const char *section, *key, *def, *expected;
    };
    const Row rows[] = {
        {"DB", "Provider", "", "SQLite"}, // blanks around the value trimmed
        {"db", "PROVIDER", "", "SQLite"}, // names without regard to case
        {" DB ", " UserId ", "x", "Admin"},
        {"DB", "PassWd", "", ""},
        {"DB", "Timeout", "5", "5"},      // absent key: the default
        {"Nope", "Path", "dflt", "dflt"}, // absent section: the default
        {"Log", "SaveDays", "0", ""},     // present but empty: the empty text
        {"Log", "Path", "", "log"},       // the key of its own section only
        {"Log", "Quoted", "", "C:\\Program Files\\"},
        {"Log", "junk line without equals", "d", "d"},
        {"Misc", "SYSDATE", "", "2024/03/05"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(PrivateProfile::GetString(f, S(r.section), S(r.key), S(r.def)), S(r.expected))
            << r.section << "/" << r.key;
    EXPECT_EQ(PrivateProfile::GetString(dir.FilePath(QStringLiteral("missing.ini")), S("DB"), S("UserId"), S("Admin")),
              S("Admin"));
    EXPECT_EQ(PrivateProfile::SectionNames(f), QStringList({S("DB"), S("Log"), S("Misc")}));
    EXPECT_EQ(PrivateProfile::KeyNames(f, S("log")), QStringList({S("Path"), S("SaveDays"), S("Quoted")}));
    EXPECT_FALSE(QFile::exists(dir.FilePath(QStringLiteral("missing.ini"))));
}

TEST(PrivateProfile, CutsLongValuesAtACharacterBoundary)
{
    TempProgramFolder dir;
    const QString f = dir.FilePath(QStringLiteral("K.ini"));
    const QString ascii(1200, QLatin1Char('a'));
    const QString kanji = QString(998, QLatin1Char('x')) + S("山田");
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("S"), S("Long"), ascii));
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("S"), S("Kanji"), kanji));
    EXPECT_EQ(PrivateProfile::GetString(f, S("S"), S("Long"), QString()), ascii.left(999));
    // UTF-8: 998 bytes, then a three-byte character does not fit.
    EXPECT_EQ(PrivateProfile::GetString(f, S("S"), S("Kanji"), QString()), kanji.left(998));
    EXPECT_EQ(PrivateProfile::GetString(f, S("S"), S("None"), ascii), ascii.left(999)); // the default too
    EXPECT_EQ(PrivateProfile::GetString(f, S("S"), S("Long"), QString(), 10), ascii.left(10));

    // In a CP932 file a kanji counts two bytes.
    dir.WriteFile(QStringLiteral("sj.ini"), "[S]\r\nK=" + QByteArray(997, 'x') + ToCp932(S("山田")) + "\r\n");
    EXPECT_EQ(PrivateProfile::GetString(dir.FilePath(QStringLiteral("sj.ini")), S("S"), S("K"), QString()),
              QString(997, QLatin1Char('x')) + S("山"));
}

TEST(PrivateProfile, WritesKeepCommentsOrderAndLineEnds)
{
    TempProgramFolder dir;
    QByteArray crlf = kSample;
    crlf.replace("\n", "\r\n");
    dir.WriteFile(QStringLiteral("K.ini"), crlf);
    const QString f = dir.FilePath(QStringLiteral("K.ini"));

    ASSERT_TRUE(PrivateProfile::WriteString(f, S("log"), S("savedays"), S("30")));         // replaces, keeps the name
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("DB"), S("ConnectionTimeout"), S("10"))); // new key: end of section
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("frmMenu"), S("Top"), S("1200")));        // new section: end of file
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("FRMMENU"), S("Left"), S("300")));

    const QByteArray expected = "; installation settings\r\n"
                                "[DB]\r\n"
                                "Provider = SQLite \r\n"
                                "UserId=Admin\r\n"
                                "Path=data\r\n"
                                "ConnectionTimeout=10\r\n"
                                "\r\n"
                                "[Log]\r\n"
                                "Path=log\r\n"
                                "SaveDays=30\r\n"
                                "; kept for the old version\r\n"
                                "junk line without equals\r\n"
                                "Quoted=\"C:\\Program Files\\\"\r\n"
                                "[Misc]\r\n"
                                "SYSDATE=2024/03/05\r\n"
                                "[frmMenu]\r\n"
                                "Top=1200\r\n"
                                "Left=300\r\n";
    EXPECT_EQ(dir.ReadFile(QStringLiteral("K.ini")), expected);
    EXPECT_EQ(PrivateProfile::GetString(f, S("frmmenu"), S("top"), QString()), S("1200"));
}

TEST(PrivateProfile, CreatesTheFileAndDeletesKeysAndSections)
{
    TempProgramFolder dir;
    const QString f = dir.FilePath(QStringLiteral("new.ini"));
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("Backup"), S("Path"), S("/srv/バックアップ")));
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("SaveFile"), S("EstCsvPath"), S("/home/a")));
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("SaveFile"), S("EstCsvFile"), S("見積.csv")));
    EXPECT_EQ(dir.ReadFile(QStringLiteral("new.ini")),
              QByteArray("[Backup]\nPath=/srv/バックアップ\n[SaveFile]\nEstCsvPath=/home/a\nEstCsvFile=見積.csv\n"));

    ASSERT_TRUE(PrivateProfile::DeleteKey(f, S("savefile"), S("estcsvpath")));
    ASSERT_TRUE(PrivateProfile::DeleteKey(f, S("SaveFile"), S("NoSuchKey")));
    ASSERT_TRUE(PrivateProfile::DeleteSection(f, S("BACKUP")));
    ASSERT_TRUE(PrivateProfile::DeleteSection(f, S("NoSuchSection")));
    EXPECT_EQ(dir.ReadFile(QStringLiteral("new.ini")), QByteArray("[SaveFile]\nEstCsvFile=見積.csv\n"));
    EXPECT_EQ(PrivateProfile::GetString(f, S("Backup"), S("Path"), S("dflt")), S("dflt"));

    // Deleting from a missing file creates nothing.
    const QString none = dir.FilePath(QStringLiteral("none.ini"));
    EXPECT_TRUE(PrivateProfile::DeleteSection(none, S("A")));
    EXPECT_TRUE(PrivateProfile::DeleteKey(none, S("A"), S("B")));
    EXPECT_FALSE(QFile::exists(none));
    // No temporary files stay behind.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList({S("new.ini")}));
}

TEST(PrivateProfile, KeepsTheFilesEncoding)
{
    TempProgramFolder dir;
    const QString f = dir.FilePath(QStringLiteral("sj.ini"));
    dir.WriteFile(QStringLiteral("sj.ini"), "[Text]\r\nPath=" + ToCp932(S("テキスト")) + "\r\n");
    EXPECT_EQ(PrivateProfile::GetString(f, S("Text"), S("Path"), QString()), S("テキスト"));
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("Image"), S("Path"), S("画像")));
    EXPECT_EQ(dir.ReadFile(QStringLiteral("sj.ini")),
              "[Text]\r\nPath=" + ToCp932(S("テキスト")) + "\r\n[Image]\r\nPath=" + ToCp932(S("画像")) + "\r\n");

    // A value CP932 cannot hold is not lost: the file turns UTF-8 and still reads back.
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("Image"), S("Type"), S("한글")));
    EXPECT_EQ(PrivateProfile::GetString(f, S("Text"), S("Path"), QString()), S("テキスト"));
    EXPECT_EQ(PrivateProfile::GetString(f, S("Image"), S("Type"), QString()), S("한글"));

    // A UTF-8 file with a byte order mark keeps it.
    const QString b = dir.FilePath(QStringLiteral("bom.ini"));
    dir.WriteFile(QStringLiteral("bom.ini"), "\xEF\xBB\xBF[A]\nK=値\n");
    EXPECT_EQ(PrivateProfile::GetString(b, S("A"), S("K"), QString()), S("値"));
    ASSERT_TRUE(PrivateProfile::WriteString(b, S("A"), S("K"), S("新")));
    EXPECT_EQ(dir.ReadFile(QStringLiteral("bom.ini")), QByteArray("\xEF\xBB\xBF[A]\nK=新\n"));
}

TEST(PrivateProfile, RefusesWhatWouldNotReadBack)
{
    TempProgramFolder dir;
    const QString f = dir.FilePath(QStringLiteral("K.ini"));
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("A"), S("K"), S("1")));
    // A line break in a value cannot start a new key or section.
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("A"), S("Note"), S("x\r\n[DB]\nPath=/evil")));
    EXPECT_EQ(PrivateProfile::GetString(f, S("A"), S("Note"), QString()), S("x [DB] Path=/evil"));
    EXPECT_EQ(PrivateProfile::SectionNames(f), QStringList({S("A")}));
    struct Row {
        const char *section, *key;
    };
    const Row bad[] = {{"", "K"}, {"A", ""}, {"A]", "K"}, {"A", "K=1"}, {"A", "a\nb"}, {"A\n", "K"}, {"A", ";K"}};
    for (const Row &r : bad)
        EXPECT_FALSE(PrivateProfile::WriteString(f, S(r.section), S(r.key), S("v"))) << r.section << "/" << r.key;
    // Half of a surrogate pair is no character any encoding holds: refused whole in a value, a
    // section or a key name, never written as "?" and answered as written.
    const QString half = S("C:/写真") + QChar(0xDC00);
    EXPECT_FALSE(PrivateProfile::WriteString(f, S("A"), S("K"), half));
    EXPECT_FALSE(PrivateProfile::WriteString(f, S("A"), S("New"), QString(QChar(0xD83D))));
    EXPECT_FALSE(PrivateProfile::WriteString(f, half, S("K"), S("v")));
    EXPECT_FALSE(PrivateProfile::WriteString(f, S("A"), half, S("v")));
    EXPECT_EQ(dir.ReadFile(QStringLiteral("K.ini")), QByteArray("[A]\nK=1\nNote=x [DB] Path=/evil\n"));
    // A whole pair is one character, written as it is.
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("A"), S("Pair"), S("𠮷")));
    EXPECT_EQ(PrivateProfile::GetString(f, S("A"), S("Pair"), QString()), S("𠮷"));
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(PrivateProfile::WriteString(dir.FilePath(QStringLiteral("no/such/K.ini")), S("A"), S("K"), S("1")));
}

TEST(PrivateProfile, ReadsEachLineInItsOwnEncodingAndWritesOnlyTheKeysLine)
{
    TempProgramFolder dir;
    const QString f = dir.FilePath(QStringLiteral("K.ini"));
    // A UTF-8 file with one stray byte in a value, a CP932 comment and a CP932 value, mixed line
    // ends and no line end after the last line.
    const QByteArray original = "; 振込先の設定\n"
                                "; " +
                                ToCp932(S("旧版で書いた行")) +
                                "\r\n"
                                "[PayBank]\n"
                                "Bank1=みずほ銀行 本店\n"
                                "ChkAcnt1=普通 1234567 ヤマダ\n"
                                "Bank2=ゆうちょ\xFF銀行\n"
                                "Bank3=" +
                                ToCp932(S("三菱ＵＦＪ銀行")) +
                                "\n"
                                "[Image]\n"
                                "Path=画像\n"
                                "[frmMenu]\n"
                                "Top=100\n"
                                "Left=200";
    dir.WriteFile(QStringLiteral("K.ini"), original);
    EXPECT_EQ(PrivateProfile::GetString(f, S("PayBank"), S("Bank1"), QString()), S("みずほ銀行 本店"));
    EXPECT_EQ(PrivateProfile::GetString(f, S("PayBank"), S("ChkAcnt1"), QString()), S("普通 1234567 ヤマダ"));
    EXPECT_EQ(PrivateProfile::GetString(f, S("PayBank"), S("Bank3"), QString()), S("三菱ＵＦＪ銀行"));

    // A screen saving its position changes its own line and nothing else.
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("frmMenu"), S("Top"), S("300")));
    QByteArray expected = original;
    expected.replace("Top=100", "Top=300");
    EXPECT_EQ(dir.ReadFile(QStringLiteral("K.ini")), expected);

    // A new key after the last line gives that line its line end; a rewritten value is UTF-8, as
    // most of the file's Japanese lines are; a deleted key takes only its line.
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("frmMenu"), S("Width"), S("5")));
    ASSERT_TRUE(PrivateProfile::WriteString(f, S("PayBank"), S("Bank1"), S("りそな銀行")));
    ASSERT_TRUE(PrivateProfile::DeleteKey(f, S("PayBank"), S("Bank2")));
    expected.replace("Left=200", "Left=200\nWidth=5\n");
    expected.replace("Bank1=みずほ銀行 本店", "Bank1=りそな銀行");
    expected.replace("Bank2=ゆうちょ\xFF銀行\n", "");
    EXPECT_EQ(dir.ReadFile(QStringLiteral("K.ini")), expected);

    // In a CP932 file a CP932 section reads as Japanese, and a line that happens to be valid
    // UTF-8 too ("ﾃｽ") does not turn the lines written into it to UTF-8.
    const QString sj = dir.FilePath(QStringLiteral("sj.ini"));
    dir.WriteFile(QStringLiteral("sj.ini"), "[" + ToCp932(S("画像")) + "]\r\nPath=" + ToCp932(S("写真")) +
                                                "\r\nKana=" + ToCp932(S("ﾃｽ")) + "\r\n");
    EXPECT_EQ(PrivateProfile::SectionNames(sj), QStringList({S("画像")}));
    ASSERT_TRUE(PrivateProfile::WriteString(sj, S("画像"), S("Type"), S("図")));
    EXPECT_TRUE(dir.ReadFile(QStringLiteral("sj.ini")).endsWith("Type=" + ToCp932(S("図")) + "\r\n"));
    EXPECT_EQ(PrivateProfile::GetString(sj, S("画像"), S("Path"), QString()), S("写真"));
}
