#include "DatabaseTaskMark.h"

#include <sqlite3.h>

#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A lock of the whole file owned by the open file itself (not by the process), so that a mark and
// a look at it within one process meet as they do between two.
struct flock WholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    lock.l_pid = 0;
    return lock;
}

} // namespace

QString DatabaseTaskMark::MarkFile(const QString &databaseFile) { return databaseFile + QStringLiteral("-task"); }

DatabaseTaskMark::DatabaseTaskMark(sqlite3 *handle, const QString &task)
{
    const char *name = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!name || !*name)
        return;
    m_file = MarkFile(QString::fromUtf8(name));
    // Only a plain file of the program's own under the mark's name is written (and emptied):
    // through a link or a second hard link the emptying would cut whatever file it names, the
    // database itself among them, and a named pipe would hold the task and every look at it.
    QString refusal;
    int error = 0;
    const int fd = FileSystem::OpenOwnFile(m_file, FileSystem::OwnFileAccess::Write, &refusal, &error);
    if (fd < 0) {
        if (error == ELOOP)
            AppError::Raise(ERR_DB, refusal, QStringLiteral("DatabaseTaskMark"));
        return;
    }
    struct flock lock = WholeFile(F_WRLCK);
    const QByteArray text = task.toUtf8();
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size()) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

DatabaseTaskMark::~DatabaseTaskMark()
{
    if (m_fd < 0)
        return;
    // Gone before the lock ends: a look in between finds no file or a file without a holder.
    ::unlink(QFile::encodeName(m_file).constData());
    ::close(m_fd);
}

QString DatabaseTaskMark::Holder(const QString &databaseFile)
{
    // No link is followed and no pipe waited on: a look at the mark never blocks a refusal.
    const int fd = FileSystem::OpenOwnFile(MarkFile(databaseFile), FileSystem::OwnFileAccess::Read);
    if (fd < 0)
        return QString();
    struct flock lock = WholeFile(F_RDLCK);
    QString task;
    if (::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) {
        char buffer[512];
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
        if (n > 0)
            task = QString::fromUtf8(buffer, n).trimmed();
    }
    ::close(fd);
    return task;
}
