// Files the program makes beside the database or in its data folders: opened only as plain files
// of its own, never through a link, never waiting on a pipe, never emptied when found.
#include "platform/os/FileSystem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A symbolic link, a hard link to another file and a named pipe under the name: every way in
// is refused naming the file, and the other file keeps every byte.
TEST(OwnFile, LinksAndPipesAreRefusedAndLeftAlone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString other = dir.filePath(QStringLiteral("Kelmora.mdb"));
    ASSERT_TRUE(WriteAll(other, "the database"));
    const QString own = dir.filePath(QStringLiteral("Kelmora.mdb-task"));
    // What a killed copy would have left beside the database: such a name too is swept only
    // when it is a plain file of the program's own.
    const QString leftover = dir.filePath(QStringLiteral(".Kelmora.mdb.abcdef"));
    const QByteArray o = QFile::encodeName(other);
    const QByteArray gone = QFile::encodeName(dir.filePath(QStringLiteral("gone")));
    const struct {
        const char *what;
        std::function<int(const QByteArray &)> make;
    } cases[] = {
        {"symbolic link", [&](const QByteArray &n) { return ::symlink(o.constData(), n.constData()); }},
        {"dangling symbolic link", [&](const QByteArray &n) { return ::symlink(gone.constData(), n.constData()); }},
        {"hard link", [&](const QByteArray &n) { return ::link(o.constData(), n.constData()); }},
        {"named pipe", [&](const QByteArray &n) { return ::mkfifo(n.constData(), 0600); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.make(QFile::encodeName(own)), 0);
        ASSERT_EQ(c.make(QFile::encodeName(leftover)), 0);
        for (FileSystem::OwnFileAccess access : {FileSystem::OwnFileAccess::Read, FileSystem::OwnFileAccess::Write}) {
            QString refusal;
            EXPECT_EQ(FileSystem::OpenOwnFile(own, access, &refusal), -1);
            EXPECT_EQ(refusal, FileSystem::NotOwnFileText(own));
        }
        QString refusal;
        EXPECT_FALSE(FileSystem::WriteOwnFileWhole(own, "new content", &refusal));
        EXPECT_TRUE(refusal.contains(QDir::toNativeSeparators(own))) << refusal.toStdString();
        EXPECT_EQ(FileSystem::OwnTempFile::RemoveAbandoned(other), 0);
        EXPECT_EQ(ReadAll(other), QByteArray("the database"));
        ASSERT_EQ(::unlink(QFile::encodeName(own).constData()), 0);
        ASSERT_EQ(::unlink(QFile::encodeName(leftover).constData()), 0);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              QStringList{QStringLiteral("Kelmora.mdb")});
}

// A plain file: made when missing, found again without being emptied, replaced whole.
TEST(OwnFile, APlainFileIsMadeKeptAndReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString own = dir.filePath(QStringLiteral("note.txt"));
    QString refusal;
    EXPECT_EQ(FileSystem::OpenOwnFile(own, FileSystem::OwnFileAccess::Read, &refusal), -1);
    EXPECT_FALSE(refusal.isEmpty());
    int fd = FileSystem::OpenOwnFile(own, FileSystem::OwnFileAccess::Write);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "abc", 3), 3);
    ::close(fd);
    fd = FileSystem::OpenOwnFile(own, FileSystem::OwnFileAccess::Write);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(ReadAll(own), QByteArray("abc"));
    EXPECT_TRUE(FileSystem::WriteOwnFileWhole(own, "whole"));
    EXPECT_EQ(ReadAll(own), QByteArray("whole"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("note.txt")});
}

// Whether a descriptor of this process open on path waits as an ordinary one does (no O_NONBLOCK
// left from the open that must not wait): false where none is open.
bool OpenAndBlocking(const QString &path)
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files); it.hasNext();) {
        const QFileInfo fd(it.next());
        if (fd.symLinkTarget() == wanted)
            return (::fcntl(fd.fileName().toInt(), F_GETFL) & O_NONBLOCK) == 0;
    }
    return false;
}

// The three opens that must not wait (a file to read, a file of the program's own, a temporary
// file taken over from a killed run) each hand back a descriptor that blocks again, so a later
// read or write of it is whole.
TEST(OwnFile, EveryOpenThatMustNotWaitHandsBackABlockingDescriptor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString own = dir.filePath(QStringLiteral("note.txt"));
    ASSERT_TRUE(FileSystem::WriteOwnFileWhole(own, "abc"));
    for (const int fd : {FileSystem::OpenFileToRead(own), FileSystem::OpenOwnFile(own, FileSystem::OwnFileAccess::Read),
                         FileSystem::OpenOwnFile(own, FileSystem::OwnFileAccess::Write)}) {
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
        ::close(fd);
    }
    const QString left = dir.filePath(QStringLiteral(".Kelmora.mdb.ABCDEF"));
    ASSERT_TRUE(FileSystem::WriteOwnFileWhole(left, "a copy a killed run left"));
    FileSystem::OwnTempFile adopted;
    ASSERT_TRUE(adopted.Adopt(left)) << adopted.Error();
    EXPECT_TRUE(OpenAndBlocking(left));
}

} // namespace
