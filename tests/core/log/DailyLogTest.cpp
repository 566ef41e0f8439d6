// The daily log: file name, line layout and the purge of old files.
#include "core/SystemClock.h"
#include "core/clsLogger.h"
#include "platform/runtime/AppError.h"
#include "support/app/AppFixture.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Runs the logger against a temporary program folder whose settings file and log folder each test
// rewrites first. The order matters: settings and old files must be in place before a clsLogger is
// constructed, because the constructor itself reads the retention and purges. Tests then look at
// the folder through Files() or at the written lines through LogMessages(). Tests whose result
// hangs on a particular day fix SystemClock before creating the logger.
class DailyLogTest : public AppFolderFixture {
protected:
    // The argument replaces the whole "SaveDays=60" line, not just its number, so "Dummy=1" leaves
    // the settings without the key.
    void SetRetention(const QByteArray &saveDays) { WriteIni(DefaultIniText().replace("SaveDays=60", saveDays)); }
    void Touch(const QString &name) { Folder().WriteFile(QStringLiteral("log/") + name, "x"); }
    QStringList Files() const
    {
        QStringList l = QDir(LogFolder()).entryList(QDir::Files);
        l.sort();
        return l;
    }
};

TEST_F(DailyLogTest, FileNameAndLineLayout)
{
    SystemClock::SetNow([] { return QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7, 800)); });
    clsLogger log;
    EXPECT_EQ(log.FileNm(), LogFolder() + QStringLiteral("/Log20260401.txt"));
    log.WriteLog(QStringLiteral("顧客登録 顧客ID－枝番：1 - 0"));
    log.WriteLog(QStringLiteral("say \"hi\""));
    const QByteArray text = Folder().ReadFile(QStringLiteral("log/Log20260401.txt"));
    // The 800 ms are dropped, each line ends in CR LF, and quotes inside a message are written as
    // they are, not doubled.
    EXPECT_EQ(QString::fromUtf8(text), QStringLiteral("\"2026/04/01 09:05:07\",\"顧客登録 顧客ID－枝番：1 - 0\"\r\n"
                                                      "\"2026/04/01 09:05:07\",\"say \"hi\"\"\r\n"));
}

TEST_F(DailyLogTest, LinesOfTheSameSecondKeepTheirOrder)
{
    SystemClock::SetNow([] { return QDateTime(QDate(2026, 4, 1), QTime(23, 59, 59)); });
    clsLogger log;
    log.WriteLog(QStringLiteral("a"));
    log.WriteLog(QStringLiteral("b"));
    EXPECT_EQ(LogMessages(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_F(DailyLogTest, PurgeKeepsTheRetentionDays)
{
    SystemClock::SetNow([] { return QDateTime(QDate(2020, 3, 22), QTime(10, 0)); });
    const QStringList all = {QStringLiteral("Log.txt"),         QStringLiteral("Log20200320.txt"),
                             QStringLiteral("Log20200321.txt"), QStringLiteral("Log20200322.txt"),
                             QStringLiteral("LogABC.txt"),      QStringLiteral("log20200101.TXT"),
                             QStringLiteral("Other.txt"),       QStringLiteral("Log20200101.log")};
    // With the clock at 2020/03/22, SaveDays=1 keeps 03/21 and 03/22 and deletes 03/20. The
    // extension and prefix match in any letter case, so log20200101.TXT goes, while the .log file
    // stays. Log.txt goes too although it has no date, but LogABC.txt stays. Zero, a negative
    // number or an absent key turns the purge off.
    const struct {
        const char *saveDays;
        QStringList kept;
    } cases[] = {
        {"SaveDays=1",
         {QStringLiteral("Log20200321.txt"), QStringLiteral("Log20200322.txt"), QStringLiteral("LogABC.txt"),
          QStringLiteral("Log20200101.log"), QStringLiteral("Other.txt")}},
        {"SaveDays=0", all},
        {"SaveDays=-3", all},
        {"Dummy=1", all}, // absent
    };
    for (const auto &c : cases) {
        for (const QString &f : all)
            Touch(f);
        SetRetention(c.saveDays);
        // Construction alone triggers the purge; nothing is written here.
        clsLogger log;
        QStringList kept = c.kept;
        kept.sort();
        EXPECT_EQ(Files(), kept) << c.saveDays;
        // Empties the folder so that the next case starts from exactly the files in the list.
        for (const QString &f : Files())
            QFile::remove(QDir(LogFolder()).filePath(f));
    }
}

TEST_F(DailyLogTest, FileThatCannotBeDeletedIsSkipped)
{
    SystemClock::SetNow([] { return QDateTime(QDate(2020, 3, 22), QTime(10, 0)); });
    Touch(QStringLiteral("Log20200101.txt"));
    Touch(QStringLiteral("Log20200102.txt"));
    const QByteArray locked = QFile::encodeName(QDir(LogFolder()).filePath(QStringLiteral("Log20200101.txt")));
    // an immutable file cannot be deleted, not even by the superuser
    const int fd = ::open(locked.constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The current flags are read first so that setting the immutable bit keeps the others; if that
    // read fails, the && stops before anything is changed.
    const bool lockedOk = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                          (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!lockedOk) {
        ::close(fd);
        GTEST_SKIP() << "the file system cannot make a file undeletable here";
    }
    SetRetention("SaveDays=30");
    // An EXPECT rather than an ASSERT, so a throw still reaches the lines below that lift the
    // immutable flag.
    EXPECT_NO_THROW({
        clsLogger log;
        log.WriteLog(QStringLiteral("goes on"));
    });
    // Without this the file could not be removed when the folder is cleaned up.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    // Both old files are past 30 days: the locked one stays, the purge still goes on to delete
    // Log20200102.txt, and the write creates today's file.
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("Log20200101.txt"), QStringLiteral("Log20200322.txt")}));
}

TEST_F(DailyLogTest, UnreadableRetentionKeepsEveryFileAndSaysSoOnce)
{
    // An empty value counts as unreadable, unlike an absent key, and 40000 is a number but exceeds
    // the 16-bit limit of 32767.
    const struct {
        const char *saveDays;
        const char *value;
        const char *what;
    } cases[] = {{"SaveDays=abc", "abc", "は数値ではありません。"},
                 {"SaveDays=", "", "は数値ではありません。"},
                 {"SaveDays=40000", "40000", "は -32768 から 32767 までの範囲にありません。"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saveDays);
        // Clears the previous case's log, since the comparison below covers every logged line.
        QDir(LogFolder()).removeRecursively();
        SetRetention(c.saveDays);
        Touch(QStringLiteral("Log20200101.txt"));
        {
            clsLogger log;
            log.WriteLog(QStringLiteral("after"));
        }
        EXPECT_TRUE(QFile::exists(LogFolder() + QStringLiteral("/Log20200101.txt")));
        const QString expected =
            QStringLiteral("設定ファイル '%1' の [Log] にある SaveDays の値 '%2' %3 古いログは削除せずに残します。")
                .arg(IniPath(), QString::fromUtf8(c.value), QString::fromUtf8(c.what));
        // The complaint comes from the constructor, so it precedes "after", and the write does not
        // repeat it.
        EXPECT_EQ(LogMessages(), (QStringList{expected, QStringLiteral("after")}));
    }
}

TEST_F(DailyLogTest, MissingFolderIsMadeSoNoLineIsLost)
{
    WriteIni(DefaultIniText().replace("Path=log", "Path=nowhere/deeper"));
    clsLogger log;
    EXPECT_NO_THROW(log.WriteLog(QStringLiteral("kept")));
    QFile f(log.FileNm());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("kept")));
    EXPECT_TRUE(log.FileNm().contains(QStringLiteral("nowhere/deeper/Log")));
}

TEST_F(DailyLogTest, NoFolderWritesToTheCurrentFolder)
{
    WriteIni(DefaultIniText().replace("Path=log\n", ""));
    // The current folder belongs to the whole process, so it is put back before the check for
    // later tests' sake.
    const QString old = QDir::currentPath();
    QDir::setCurrent(Folder().Path());
    {
        clsLogger log;
        // Without a Path the name has no folder part and resolves against the current folder when
        // written.
        EXPECT_EQ(log.FileNm(), QStringLiteral("Log20260401.txt"));
        log.WriteLog(QStringLiteral("here"));
    }
    QDir::setCurrent(old);
    EXPECT_TRUE(QFile::exists(Folder().FilePath(QStringLiteral("Log20260401.txt"))));
}

TEST_F(DailyLogTest, MissingSettingsFileFailsCreation)
{
    QFile::remove(IniPath());
    // The constructor needs the settings file, so the failure shows at creation, not at the first
    // write.
    EXPECT_THROW(clsLogger(), AppError);
}

} // namespace
