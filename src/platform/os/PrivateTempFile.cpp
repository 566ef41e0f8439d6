#include "platform/os/PrivateTempFile.h"

#include "platform/os/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileSystem {
namespace {

// A folder of this user's that nobody else may enter, list or write.
bool IsPrivateFolder(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 07777) == 0700;
}

// The bytes whole into fd: 0, or the errno of the write that failed.
int WriteAllTo(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        at += n;
        left -= n;
    }
    return 0;
}

} // namespace

PrivateTempFile::~PrivateTempFile() { Remove(); }

QString PrivateTempFile::FolderPrefix(const QString &kind)
{
    // Qt gives no temporary folder for a TMPDIR that is not there: that folder is named then, and
    // refuses the file, never the working folder in its place.
    QString tmp = QDir::tempPath();
    if (tmp.isEmpty())
        tmp = qEnvironmentVariable("TMPDIR");
    if (!QDir::isAbsolutePath(tmp))
        tmp = QStringLiteral("/tmp");
    return QDir(tmp).filePath(QStringLiteral("%1-%2.").arg(kind).arg(qulonglong(::geteuid())));
}

bool PrivateTempFile::Fail(int err, const QString &folder)
{
    Remove();
    m_error = err;
    m_refusal =
        QStringLiteral("一時フォルダ '%1' に書き込めません。%2").arg(QDir::toNativeSeparators(folder), ErrorText(err));
    return false;
}

bool PrivateTempFile::Create(const QString &kind, const QString &fileName, QByteArrayView bytes)
{
    Remove();
    m_error = 0;
    m_refusal.clear();
    QByteArray folder = QFile::encodeName(FolderPrefix(kind) + QStringLiteral("XXXXXX"));
    const QString tmp = QFileInfo(FolderPrefix(kind)).absolutePath();
    // mkdtemp makes the folder new (never one found under the name) with mode 0700.
    if (!::mkdtemp(folder.data()))
        return Fail(errno, tmp);
    m_folder = QFile::decodeName(folder);
    const QString wanted = QDir(m_folder).filePath(fileName);
    m_folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (m_folderFd < 0 || ::fstat(m_folderFd, &st) != 0)
        return Fail(errno, tmp);
    if (!IsPrivateFolder(st))
        return Fail(EACCES, tmp);
    // The folder is new and this user's alone: only a sweep of another run of the program may hold
    // its lock, for the few calls it takes to look in (it leaves a folder without the job file).
    int locked;
    while ((locked = ::flock(m_folderFd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0)
        return Fail(errno, tmp);
    const QByteArray name = QFile::encodeName(fileName);
    const int fd = ::openat(m_folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fail(errno, tmp);
    m_path = wanted;
    int err = ::fchmod(fd, 0600) != 0 ? errno : WriteAllTo(fd, bytes);
    // What is still in the system's cache reaches the disk here, where a full disk answers.
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0)
        return Fail(err, tmp);
    return true;
}

int PrivateTempFile::OpenForReading() const
{
    if (m_folderFd < 0 || m_path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    return ::openat(m_folderFd, QFile::encodeName(QFileInfo(m_path).fileName()).constData(),
                    O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

void PrivateTempFile::Remove()
{
    if (m_folderFd >= 0) {
        if (!m_path.isEmpty())
            ::unlinkat(m_folderFd, QFile::encodeName(QFileInfo(m_path).fileName()).constData(), 0);
        // Removed while still held, so no sweep finds it let go of in between; and only the folder
        // made, not one that another account put under its name since.
        const QByteArray folder = QFile::encodeName(m_folder);
        struct stat held {
        }, named{};
        if (::fstat(m_folderFd, &held) == 0 &&
            ::fstatat(AT_FDCWD, folder.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            ::rmdir(folder.constData());
        ::close(m_folderFd);
    } else if (!m_folder.isEmpty()) {
        ::rmdir(QFile::encodeName(m_folder).constData());
    }
    m_folderFd = -1;
    m_folder.clear();
    m_path.clear();
}

int PrivateTempFile::RemoveAbandoned(const QString &kind, const QString &fileName)
{
    const QFileInfo prefix(FolderPrefix(kind));
    const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(prefix.fileName()) +
                                 QStringLiteral("[A-Za-z0-9]{6}$"));
    const QByteArray job = QFile::encodeName(fileName);
    const int tmp = ::open(QFile::encodeName(prefix.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tmp < 0)
        return 0;
    int removed = 0;
    const QStringList names =
        QDir(prefix.absolutePath()).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : names) {
        if (!own.match(entry).hasMatch())
            continue;
        const QByteArray name = QFile::encodeName(entry);
        struct stat seen {
        }, opened{};
        if (::fstatat(tmp, name.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !IsPrivateFolder(seen))
            continue;
        const int dir = ::openat(tmp, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dir < 0)
            continue;
        // The folder looked at, not another put under its name since, and held by no living run.
        if (::fstat(dir, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino &&
            IsPrivateFolder(opened) && ::flock(dir, LOCK_EX | LOCK_NB) == 0) {
            // Only a folder whose job file is there was left by a run: a run holds the lock from
            // before it makes the file until it has removed file and folder. A folder without it
            // may be another run's, made a moment ago and not yet locked: it stays.
            struct stat file {};
            if (::fstatat(dir, job.constData(), &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode) &&
                ::unlinkat(dir, job.constData(), 0) == 0) {
                ++removed;
                if (::unlinkat(tmp, name.constData(), AT_REMOVEDIR) == 0)
                    ++removed;
            }
        }
        ::close(dir);
    }
    ::close(tmp);
    return removed;
}

} // namespace FileSystem
