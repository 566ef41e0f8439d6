// The one way a file is replaced whole, on real disks made for the test: a small disk filled to
// several levels, a read-only file system and a read-only file, and names that stand for no
// regular file. Every writer of the program's files (the settings file, list files, whole files,
// files of its own) either puts its whole new content in place or leaves the earlier file exactly
// as it was, answers false and says why, and leaves no temporary file behind.
#include "FileBytes.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PrivateProfile.h"
#include "platform/os/TextFile.h"
#include "platform/runtime/Runtime.h"
#include "support/KilledWrite.h"
#include "support/ReadOnlyPath.h"
#include "support/TestMount.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A settings file as a workshop's grows: every section the program reads, and page set-ups, so
// that it fills more than one page of a disk (a write of it does not fit one free page).
QByteArray SettingsText()
{
    QByteArray ini = "[DB]\nPath=data\nDatabase=Kelmora.mdb\n\n[Log]\nPath=log\nSaveDays=60\n";
    for (int i = 1; i <= 60; ++i)
        ini += "\n[Printer" + QByteArray::number(i) + "]\nDevice=事務所のプリンタ\nOrientation=1\nPaperSize=9\n";
    return ini;
}

// One way of replacing a file: writes content to path, answers whether it says it did, and
// the refusal it gave.
struct Writer {
    const char *what;
    std::function<bool(const QString &path, const QByteArray &content, QString *refusal)> write;
    // The content the file holds after a write that succeeded.
    std::function<QByteArray(const QByteArray &before, const QByteArray &content)> expected;
};

QByteArray AsWritten(const QByteArray &, const QByteArray &content) { return content; }

const Writer kWriters[] = {
    {"WriteFileWhole",
     [](const QString &path, const QByteArray &content, QString *refusal) {
         return WriteFileWhole(path, content, refusal);
     },
     AsWritten},
    {"WriteOwnFileWhole",
     [](const QString &path, const QByteArray &content, QString *refusal) {
         return FileSystem::WriteOwnFileWhole(path, content, refusal);
     },
     AsWritten},
    {"Cp932TextWriter, line by line",
     [](const QString &path, const QByteArray &content, QString *refusal) {
         Cp932TextWriter w;
         bool ok = w.OpenReplacing(path);
         for (const QByteArray &line : content.split('\n'))
             ok = ok && w.WriteLine(QString::fromUtf8(line));
         ok = w.Close() && ok;
         *refusal = w.Refusal();
         return ok;
     },
     [](const QByteArray &, const QByteArray &content) {
         QByteArray out;
         for (const QByteArray &line : content.split('\n'))
             out += ToCp932(QString::fromUtf8(line)) + "\r\n";
         return out;
     }},
    {"PrivateProfile::WriteString, one key",
     [](const QString &path, const QByteArray &, QString *refusal) {
         const bool ok = PrivateProfile::WriteString(path, QStringLiteral("frmMenu"), QStringLiteral("Left"),
                                                     QStringLiteral("1200"));
         if (!ok)
             PrivateProfile::CanWrite(path, refusal);
         return ok;
     },
     [](const QByteArray &before, const QByteArray &) { return before + "[frmMenu]\nLeft=1200\n"; }},
};

// The folder's files but the disk's own filler.
QStringList FilesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(QStringLiteral(".fill"));
    return names;
}

// A full disk at several levels: the content does not fit what is left (nothing at all, so that
// even a small write fails; one page, where the write of a few kilobytes that a buffer would
// hold fails only when it reaches the disk), or fits it. What does not fit leaves the earlier
// file whole and says the disk is full; what fits is written whole.
TEST(ReplaceFile, AFullDiskNeverEmptiesAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString skip;
    const auto disk = TestMount::SmallDisk(dir.filePath(QStringLiteral("disk")), 512 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    const QString path = disk->FilePath(QStringLiteral("Kelmora.ini"));
    const QByteArray before = SettingsText();
    ASSERT_GT(before.size(), 4096);
    const QByteArray small = "\"見積番号\",\"金額\"\n\"00000001\",\"12500\"";
    QByteArray large = before;
    large.replace("Kelmora.mdb", "Kelmora2.mdb");
    const struct {
        const char *level;
        qint64 free;
        QByteArray content;
        bool fits;
    } levels[] = {
        {"full to the last byte, a small content", 0, small, false},
        {"one page left, a content of two", 4096, large, false},
        {"room enough", 64 * 1024, large, true},
    };
    for (const auto &level : levels) {
        SCOPED_TRACE(level.level);
        for (const Writer &w : kWriters) {
            SCOPED_TRACE(w.what);
            QFile::remove(disk->FilePath(QStringLiteral(".fill")));
            FileBytes::Put(path, before);
            ASSERT_TRUE(disk->LeaveFree(level.free)) << disk->FreeBytes();
            QString refusal;
            const bool written = w.write(path, level.content, &refusal);
            EXPECT_EQ(written, level.fits);
            if (level.fits) {
                EXPECT_EQ(FileBytes::Read(path), w.expected(before, level.content));
            } else {
                EXPECT_EQ(FileBytes::Read(path), before);
                EXPECT_EQ(refusal,
                          QStringLiteral("ファイル '%1' に書き込めません。ディスクの空き容量が足りません。").arg(path));
            }
            EXPECT_EQ(FilesIn(disk->Path()), QStringList{QStringLiteral("Kelmora.ini")});
        }
    }
}

// A read-only file system and a read-only file: every writer refuses, saying which, and the file
// stays as it was.
TEST(ReplaceFile, AReadOnlyFileOrFileSystemIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString skip;
    const auto disk = TestMount::SmallDisk(dir.filePath(QStringLiteral("disk")), 256 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    const QString path = disk->FilePath(QStringLiteral("Kelmora.ini"));
    const QByteArray before = SettingsText();
    for (const Writer &w : kWriters) {
        SCOPED_TRACE(w.what);
        FileBytes::Put(path, before);
        {
            ReadOnlyPath readOnly(path);
            ASSERT_TRUE(readOnly.Holds());
            QString refusal;
            EXPECT_FALSE(w.write(path, "new", &refusal));
            EXPECT_EQ(refusal,
                      QStringLiteral("ファイル '%1' に書き込めません。アクセスが許可されていません。").arg(path));
        }
        EXPECT_EQ(FileBytes::Read(path), before);
        EXPECT_EQ(FilesIn(disk->Path()), QStringList{QStringLiteral("Kelmora.ini")});
    }
    ASSERT_TRUE(disk->RemountReadOnly());
    for (const Writer &w : kWriters) {
        SCOPED_TRACE(w.what);
        QString refusal;
        EXPECT_FALSE(w.write(path, "new", &refusal));
        EXPECT_EQ(refusal, QStringLiteral("ファイル '%1' に書き込めません。読み取り専用の場所です。").arg(path));
        EXPECT_EQ(FileBytes::Read(path), before);
    }
    QString refusal;
    EXPECT_FALSE(PrivateProfile::CanWrite(path, &refusal));
    EXPECT_EQ(refusal, QStringLiteral("ファイル '%1' に書き込めません。読み取り専用の場所です。").arg(path));
}

// A name the clerk chose that stands for no regular file: a symbolic link (also one that leads
// nowhere), a named pipe, a device or a folder is refused naming the file and what stands there;
// nothing is written there nor where it leads. A second hard link is a regular file: its name
// gets the new file, the other name keeps the old one.
TEST(ReplaceFile, AChosenNameThatIsNoRegularFileIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = dir.filePath(QStringLiteral("Kelmora.mdb"));
    FileBytes::Put(other, "the database");
    const QString name = dir.filePath(QStringLiteral("EstList.csv"));
    const QByteArray n = QFile::encodeName(name);
    const QByteArray o = QFile::encodeName(other);
    const struct {
        const char *what;
        std::function<int()> make;
        const char *kind;
    } cases[] = {
        {"a symbolic link", [&] { return ::symlink(o.constData(), n.constData()); }, "シンボリックリンク"},
        {"a symbolic link that leads nowhere", [&] { return ::symlink("gone.csv", n.constData()); },
         "シンボリックリンク"},
        {"a named pipe", [&] { return ::mkfifo(n.constData(), 0600); }, "名前付きパイプ"},
        {"a device", [&] { return ::mknod(n.constData(), S_IFCHR | 0600, makedev(1, 3)); }, "デバイス"},
        {"a folder", [&] { return ::mkdir(n.constData(), 0700); }, "フォルダ"},
    };
    const QString refused =
        QStringLiteral("ファイル '%1' に書き込めません。通常のファイルではなく%2です。安全のため、何も"
                       "書き込んでいません。");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.make() != 0) {
            ASSERT_STREQ(c.what, "a device") << std::strerror(errno);
            continue; // no device can be made here
        }
        struct stat made {};
        ASSERT_EQ(::lstat(n.constData(), &made), 0);
        for (const Writer &w : kWriters) {
            if (QByteArray(w.what).startsWith("WriteOwnFileWhole") || QByteArray(w.what).startsWith("PrivateProfile"))
                continue; // their own rules: OwnFileTest, and the settings file follows a link
            SCOPED_TRACE(w.what);
            QString refusal;
            EXPECT_FALSE(w.write(name, "\"見積番号\"", &refusal));
            EXPECT_EQ(refusal, refused.arg(name, QString::fromUtf8(c.kind)));
        }
        struct stat after {};
        ASSERT_EQ(::lstat(n.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, made.st_ino);
        EXPECT_EQ(FileBytes::Read(other), QByteArray("the database"));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone.csv"))));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("EstList.csv"), QStringLiteral("Kelmora.mdb")}));
        ASSERT_EQ(::remove(n.constData()), 0);
    }

    ASSERT_EQ(::link(o.constData(), n.constData()), 0);
    EXPECT_TRUE(WriteFileWhole(name, "new list"));
    EXPECT_EQ(FileBytes::Read(name), QByteArray("new list"));
    EXPECT_EQ(FileBytes::Read(other), QByteArray("the database"));
}

// The settings file kept elsewhere and linked in is written where the link leads (the link stays
// a link). What writes of it killed half way left beside it goes at the next sweep where the file
// stands as itself, unless a living process still holds it, and never a copy tool's file of the
// same shape; beside the file a link leads to in another folder, where another program may write
// files of the same shape (a copy tool receiving the file), every file stays. A replaced file keeps its
// permissions, and a new list file gets the usual ones.
TEST(ReplaceFile, TheSettingsFileFollowsItsLinkAndFilesKeepTheirPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath(QStringLiteral("etc")));
    const QString real = dir.filePath(QStringLiteral("etc/Kelmora.ini"));
    const QString link = dir.filePath(QStringLiteral("Kelmora.ini"));
    FileBytes::Put(real, "[DB]\nPath=data\n");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    ASSERT_EQ(::symlink("etc/Kelmora.ini", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(PrivateProfile::WriteString(link, QStringLiteral("DB"), QStringLiteral("Path"), QStringLiteral("x")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes::Read(real), QByteArray("[DB]\nPath=x\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("etc"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kelmora.ini")});
    AppInfo::SetDataPath(dir.filePath(QStringLiteral("user-data"))); // the key of the program's names
    const auto back = qScopeGuard([] { AppInfo::SetDataPath(QString()); });
    const QString killed = QFileInfo(LeftByAKilledWrite(real)).fileName();
    const QString killedToo = QFileInfo(LeftByAKilledWrite(real)).fileName();
    ASSERT_FALSE(killed.isEmpty() || killedToo.isEmpty());
    // A copy tool's temporary file of the settings file's own shape, and another file's.
    FileBytes::Put(dir.filePath(QStringLiteral("etc/.Kelmora.ini.Ab12Cd")), "a copy tool's");
    FileBytes::Put(dir.filePath(QStringLiteral("etc/.other.ini.Ab12Cd")), "not the settings file's");
    {
        FileSystem::OwnTempFile held;
        ASSERT_TRUE(held.Create(real));
        const auto etc = [&] {
            QStringList names = QDir(dir.filePath(QStringLiteral("etc"))).entryList(QDir::Files | QDir::Hidden);
            names.sort();
            return names;
        };
        QStringList all{QFileInfo(held.Path()).fileName(),
                        killed,
                        killedToo,
                        QStringLiteral(".Kelmora.ini.Ab12Cd"),
                        QStringLiteral(".other.ini.Ab12Cd"),
                        QStringLiteral("Kelmora.ini")};
        all.sort();
        EXPECT_EQ(PrivateProfile::RemoveAbandonedWrites(link), 0);
        EXPECT_EQ(etc(), all);
        EXPECT_EQ(PrivateProfile::RemoveAbandonedWrites(real), 2);
        QStringList left{QFileInfo(held.Path()).fileName(), QStringLiteral(".Kelmora.ini.Ab12Cd"),
                         QStringLiteral(".other.ini.Ab12Cd"), QStringLiteral("Kelmora.ini")};
        left.sort();
        EXPECT_EQ(etc(), left);
    }

    const mode_t mask = ::umask(022);
    const QString list = dir.filePath(QStringLiteral("new.csv"));
    EXPECT_TRUE(WriteFileWhole(list, "a"));
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(list).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// A settings file linked in from another folder and kept under its own name (as the program keeps
// it once the database is open) is saved where its link leads, again and again; a link planted at
// its name that leads to another kept file (an archive of a price folder the settings named
// before) is refused and the archive keeps its bytes; the link put back, the saves go on.
TEST(ReplaceFile, ALinkedSettingsFileKeptAsItselfIsSavedButNeverOverAnotherKeptFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir d(dir.path());
    for (const char *folder : {"etc", "kakaku", "kakaku2"})
        QDir().mkpath(d.filePath(QLatin1String(folder)));
    const QString real = d.filePath(QStringLiteral("etc/Kelmora.ini"));
    const QString link = d.filePath(QStringLiteral("Kelmora.ini"));
    const QString archive = d.filePath(QStringLiteral("kakaku/Kakaku_2028.mdb"));
    FileBytes::Put(real, "[DB]\nPath=data\n");
    FileBytes::Put(archive, "the only copy of 2028");
    ASSERT_EQ(::symlink("etc/Kelmora.ini", QFile::encodeName(link).constData()), 0);
    auto prices = std::make_shared<QString>(d.filePath(QStringLiteral("kakaku")));
    FileSystem::KeepAsNamedNow(QStringLiteral("test prices"), [prices] {
        return QList<FileSystem::KeptFile>{
            {*prices, QStringLiteral("このプログラムの価格データ"), QStringLiteral(".*[.]mdb")}};
    });
    FileSystem::KeepFromChosenNames(QStringLiteral("test settings"),
                                    {{link, QStringLiteral("このプログラムの設定ファイル")}});
    const auto forget = qScopeGuard([] {
        FileSystem::KeepFromChosenNames(QStringLiteral("test prices"), {});
        FileSystem::KeepFromChosenNames(QStringLiteral("test settings"), {});
    });
    *prices = d.filePath(QStringLiteral("kakaku2"));

    for (const char *value : {"x", "y"}) {
        ASSERT_TRUE(
            PrivateProfile::WriteString(link, QStringLiteral("DB"), QStringLiteral("Path"), QLatin1String(value)));
        EXPECT_EQ(FileBytes::Read(real), QByteArray("[DB]\nPath=") + value + "\n");
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // A list file over the settings file behind its link is refused.
    EXPECT_FALSE(WriteFileWhole(real, "a,b\r\n"));

    ASSERT_TRUE(QFile::remove(link));
    ASSERT_EQ(::symlink("kakaku2/../kakaku/Kakaku_2028.mdb", QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(PrivateProfile::WriteString(link, QStringLiteral("DB"), QStringLiteral("Path"), QStringLiteral("z")));
    EXPECT_EQ(FileBytes::Read(archive), QByteArray("the only copy of 2028"));
    EXPECT_EQ(QDir(d.filePath(QStringLiteral("kakaku"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Kakaku_2028.mdb")});

    ASSERT_TRUE(QFile::remove(link));
    ASSERT_EQ(::symlink("etc/Kelmora.ini", QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(PrivateProfile::WriteString(link, QStringLiteral("DB"), QStringLiteral("Path"), QStringLiteral("z")));
    EXPECT_EQ(FileBytes::Read(real), QByteArray("[DB]\nPath=z\n"));
}

} // namespace
