// One copy per user: the second lock on the same key fails until the first is released.
#include "platform/os/SingleInstance.h"
#include "platform/os/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include "support/QtPrinters.h"
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// A file system that cannot lock (a network folder without its lock service answers ENOLCK):
// while set, every lock of an open file description this test binary asks for fails so. Every
// other call goes to the kernel as it is.
static std::atomic<int> g_lockFailure{0};

extern "C" {
int fcntl(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    if (cmd == F_OFD_SETLK && g_lockFailure.load() != 0) {
        errno = g_lockFailure.load();
        return -1;
    }
    return int(::syscall(SYS_fcntl, fd, cmd, arg));
}
int fcntl64(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    void *arg = va_arg(ap, void *);
    va_end(ap);
    return fcntl(fd, cmd, arg);
}
}

namespace {
QString TestKey(const char *name)
{
    return QStringLiteral("KelmoraTest-%1-%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}
} // namespace

TEST(SingleInstance, SecondHolderIsRefusedUntilRelease)
{
    const QString key = TestKey("a");
    SingleInstance first(key);
    SingleInstance second(key);
    EXPECT_EQ(first.LockFilePath(), second.LockFilePath());
    EXPECT_FALSE(first.IsHeld());

    ASSERT_TRUE(first.TryAcquire());
    EXPECT_TRUE(first.IsHeld());
    EXPECT_TRUE(first.TryAcquire()); // holding it already
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_FALSE(first.IsHeld());
    EXPECT_TRUE(second.TryAcquire());
    EXPECT_FALSE(first.TryAcquire());
}

TEST(SingleInstance, DestructionReleasesAndKeysAreApart)
{
    const QString key = TestKey("b");
    {
        SingleInstance held(key);
        ASSERT_TRUE(held.TryAcquire());
        SingleInstance other(TestKey("c"));
        EXPECT_TRUE(other.TryAcquire());
        // Keys that differ only in characters a file name cannot hold stay apart.
        SingleInstance slash(key + QStringLiteral("/x"));
        SingleInstance colon(key + QStringLiteral(":x"));
        EXPECT_NE(slash.LockFilePath(), colon.LockFilePath());
        EXPECT_EQ(QFileInfo(slash.LockFilePath()).absolutePath(), QFileInfo(held.LockFilePath()).absolutePath());
    }
    SingleInstance again(key);
    EXPECT_TRUE(again.TryAcquire());
}

TEST(SingleInstance, ALockHeldByAnotherProcessRefusesAndGoesWithIt)
{
    const QString key = TestKey("d");
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SingleInstance child(key);
        const char ok = child.TryAcquire() ? '1' : '0';
        (void)!write(toParent[1], &ok, 1);
        char c;
        (void)!read(toChild[0], &c, 1); // hold until told, then die without releasing
        _exit(0);
    }
    char got = 0;
    ASSERT_EQ(read(toParent[0], &got, 1), 1);
    EXPECT_EQ(got, '1');
    SingleInstance mine(key);
    EXPECT_FALSE(mine.TryAcquire());
    (void)!write(toChild[1], "x", 1);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(mine.TryAcquire());
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        close(fd);
}

// Without the user's runtime folder the lock lives in the user's data folder, made for the user
// alone where missing (never in the shared temporary folder, where another account could make its
// name first). A data folder another account may write, or a link in its place, is no place for
// it: the lock is refused saying why, which is no other copy running.
TEST(SingleInstance, WithoutARuntimeFolderTheLockLivesWhereNoOtherAccountCanMakeIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString data = dir.filePath(QStringLiteral("home/Kelmora"));
    AppInfo::SetDataPath(data);
    const auto restore = qScopeGuard([&] {
        if (!runtime.isNull())
            qputenv("XDG_RUNTIME_DIR", runtime);
        AppInfo::SetDataPath(QString());
    });
    {
        SingleInstance lock(TestKey("e"));
        ASSERT_TRUE(lock.TryAcquire()) << lock.Refusal().toStdString();
        EXPECT_EQ(lock.Refusal(), QString());
        EXPECT_EQ(QFileInfo(lock.LockFilePath()).absolutePath(), data);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Another copy's lock is no refusal.
        SingleInstance second(TestKey("e"));
        EXPECT_FALSE(second.TryAcquire());
        EXPECT_EQ(second.Refusal(), QString());
    }
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0777), 0);
    SingleInstance open(TestKey("f"));
    EXPECT_FALSE(open.TryAcquire());
    EXPECT_EQ(open.Refusal(),
              QStringLiteral("フォルダ '%1' は、このユーザーだけが書き込めるフォルダではありません。").arg(data));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0700), 0);
    ASSERT_TRUE(QDir().rename(data, data + QStringLiteral("2")));
    ASSERT_EQ(::symlink(QFile::encodeName(data + QStringLiteral("2")).constData(), QFile::encodeName(data).constData()),
              0);
    SingleInstance linked(TestKey("g"));
    EXPECT_FALSE(linked.TryAcquire());
    EXPECT_EQ(linked.Refusal(), QStringLiteral("'%1' はフォルダではありません。").arg(data));
}

// A lock the file system cannot take (the user's data folder on a network folder without its lock
// service) is said as what it is, naming the lock file: no other copy runs.
TEST(SingleInstance, ALockTheFileSystemCannotTakeIsNoOtherCopyRunning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    AppInfo::SetDataPath(dir.filePath(QStringLiteral("Kelmora")));
    const auto restore = qScopeGuard([&] {
        g_lockFailure = 0;
        if (!runtime.isNull())
            qputenv("XDG_RUNTIME_DIR", runtime);
        AppInfo::SetDataPath(QString());
    });
    SingleInstance lock(TestKey("h"));
    g_lockFailure = ENOLCK;
    EXPECT_FALSE(lock.TryAcquire());
    EXPECT_EQ(
        lock.Refusal(),
        QStringLiteral("ロックファイル '%1' をロックできません。このフォルダのファイルシステムはファイルのロックに"
                       "対応していません。")
            .arg(lock.LockFilePath()));
    g_lockFailure = 0;
    ASSERT_TRUE(lock.TryAcquire());
    // Another copy's lock is still no refusal.
    SingleInstance second(TestKey("h"));
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_EQ(second.Refusal(), QString());
}
