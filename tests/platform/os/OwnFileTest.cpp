// Files the program makes beside the database or in its data folders: opened only as plain files
// of its own, never through a link, never waiting on a pipe, never emptied when found.
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "support/KilledWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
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

// A folder other programs write too (a backup folder workstations share, a copy tool receiving
// files into it, the clerk's own folder of a PDF): a sweep removes only the temporary files a
// killed process of the program left, proven the program's by the mark in their names, with their
// journals. A copy tool's file of the shape ".<name>.XXXXXX", a name of the program's shape with a
// wrong mark, a mark moved to another name, the temporary file of another user's key and one a
// living process holds all stay.
TEST(OwnFile, ASweepRemovesOnlyTemporaryFilesWhoseNamesProveThemTheProgramsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppInfo::SetDataPath(dir.filePath(QStringLiteral("user-data")));
    const auto back = qScopeGuard([] { AppInfo::SetDataPath(QString()); });
    const QString set = QStringLiteral("Kelmora20260331120000.mdb");
    const QString target = dir.filePath(set);
    const QString killed = LeftByAKilledWrite(target);
    ASSERT_FALSE(killed.isEmpty());
    ASSERT_TRUE(WriteAll(killed + QStringLiteral("-journal"), "its journal"));
    // A journal whose killed copy is already gone.
    const QString alone = LeftByAKilledWrite(target);
    ASSERT_FALSE(alone.isEmpty());
    ASSERT_TRUE(WriteAll(alone + QStringLiteral("-journal"), "a journal alone"));
    ASSERT_TRUE(QFile::remove(alone));
    // The key: the user's own, read by no one else.
    struct stat key {};
    ASSERT_EQ(::lstat(QFile::encodeName(dir.filePath(QStringLiteral("user-data/OwnTempFiles.key"))).constData(), &key),
              0);
    EXPECT_EQ(key.st_mode & 0777, 0600u);

    const QString killedName = QFileInfo(killed).fileName();
    const QString mac = killedName.section(QLatin1Char('-'), -1);
    QString wrong = mac;
    wrong[0] = wrong[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    const QStringList others{
        QStringLiteral(".%1.Ab12Cd").arg(set),         // a copy tool's
        QStringLiteral(".%1.Ab12Cd-journal").arg(set), // and a journal of its shape
        killedName.chopped(mac.size()) + wrong,        // the shape, a wrong mark
        QStringLiteral(".Kelmora20260401120000.mdb.") + killedName.section(QLatin1Char('.'), -1), // moved
    };
    for (const QString &name : others)
        ASSERT_TRUE(WriteAll(dir.filePath(name), "another program's"));
    AppInfo::SetDataPath(dir.filePath(QStringLiteral("another-user")));
    const QString anotherKey = LeftByAKilledWrite(target);
    ASSERT_FALSE(anotherKey.isEmpty());
    AppInfo::SetDataPath(dir.filePath(QStringLiteral("user-data")));
    FileSystem::OwnTempFile held;
    ASSERT_TRUE(held.Create(target));

    EXPECT_EQ(FileSystem::OwnTempFile::RemoveAbandonedIn(dir.path(), QStringLiteral("Kelmora[0-9]{14}[.]mdb")), 3);
    QStringList expected = others + QStringList{QFileInfo(anotherKey).fileName(), QFileInfo(held.Path()).fileName()};
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    for (const QString &name : others)
        EXPECT_EQ(ReadAll(dir.filePath(name)), QByteArray("another program's"));

    // A mark inside the file (as the price archives' copies carry) proves a file of the old shape
    // (with its journal); under the program's shape only the name's own mark counts.
    EXPECT_EQ(FileSystem::OwnTempFile::RemoveAbandonedIn(dir.path(), QStringLiteral("Kelmora[0-9]{14}[.]mdb"),
                                                         [](const QString &, int fd) {
                                                             char head[8] = {};
                                                             return ::pread(fd, head, 7, 0) == 7 &&
                                                                    QByteArray(head) == "another";
                                                         }),
              2);
    expected = QStringList{others[2], others[3], QFileInfo(anotherKey).fileName(), QFileInfo(held.Path()).fileName()};
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);

    // A name with no room left for the mark still gets its temporary file (one that proves nothing).
    const QString longName = dir.filePath(QString(240, QLatin1Char('n')));
    FileSystem::OwnTempFile longOne;
    ASSERT_TRUE(longOne.Create(longName)) << longOne.Error();
    EXPECT_TRUE(
        QFileInfo(longOne.Path()).fileName().startsWith(QLatin1Char('.') + QFileInfo(longName).fileName() + '.'));

    // The writes of a file the clerk chose: a killed one goes, a copy tool's file beside it stays.
    const QString pdf = dir.filePath(QStringLiteral("見積書.pdf"));
    const QString tool = dir.filePath(QStringLiteral(".見積書.pdf.Qw12Er"));
    ASSERT_TRUE(WriteAll(tool, "a copy tool's"));
    ASSERT_FALSE(LeftByAKilledWrite(pdf).isEmpty());
    EXPECT_EQ(FileSystem::RemoveAbandonedReplacements(pdf, FileSystem::ReplaceTarget::ChosenFile), 1);
    EXPECT_EQ(ReadAll(tool), QByteArray("a copy tool's"));
}

// The mark in a name holds for the folder the program made the file in: a copy of a killed
// temporary file that a copy tool is writing into another folder (a backup folder copied whole
// into the one the program uses now) is that tool's file, and stays; the file itself still goes
// from its own folder, whatever spelling of that folder the sweep is given.
TEST(OwnFile, ACopyOfAProvenNameInAnotherFolderIsNotTheProgramsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppInfo::SetDataPath(dir.filePath(QStringLiteral("user-data")));
    const auto back = qScopeGuard([] { AppInfo::SetDataPath(QString()); });
    const QString names = QStringLiteral("Kelmora[0-9]{14}[.]mdb");
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("old-sets")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sets")));
    const QString killed = LeftByAKilledWrite(dir.filePath(QStringLiteral("old-sets/Kelmora20260331120000.mdb")));
    ASSERT_FALSE(killed.isEmpty());
    const QString copy = dir.filePath(QStringLiteral("sets/") + QFileInfo(killed).fileName());
    // The copy tool holds its file open and is still writing it (it takes no lock).
    const int tool = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(tool, 0);
    const auto closeTool = qScopeGuard([tool] { ::close(tool); });
    ASSERT_EQ(::write(tool, "half", 4), 4);

    EXPECT_EQ(FileSystem::OwnTempFile::RemoveAbandonedIn(dir.filePath(QStringLiteral("sets")), names), 0);
    EXPECT_EQ(ReadAll(copy), QByteArray("half"));
    // Nor does a mark inside the copied bytes (a price archive's working copy carries one): under
    // a name of the program's shape only the name's mark counts.
    const auto markInside = [](const QString &, int) { return true; };
    EXPECT_EQ(FileSystem::OwnTempFile::RemoveAbandonedIn(dir.filePath(QStringLiteral("sets")), names, markInside), 0);
    EXPECT_EQ(ReadAll(copy), QByteArray("half"));

    const QString linked = dir.filePath(QStringLiteral("linked-sets"));
    ASSERT_EQ(::symlink("old-sets", QFile::encodeName(linked).constData()), 0);
    EXPECT_EQ(FileSystem::OwnTempFile::RemoveAbandonedIn(linked, names), 1);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(copy));
}

} // namespace
