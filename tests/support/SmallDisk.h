// A small file system of its own for a test: a tmpfs of a given size mounted on a folder, which
// the test can fill to the last byte or turn read-only, as a full or write-protected disk of a
// workshop would be.
//
// The mount lives in a mount namespace private to the test's thread (made on first use by
// unshare, as the private print system makes its own): nobody else sees it, and it goes with
// the process. Making one needs root (CAP_SYS_ADMIN); where the machine cannot, Reason() says
// why and the test skips with it. Every call of the program under test runs on the same thread.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallDisk {
public:
    // Mounts a tmpfs of bytes (a whole number of pages) on folder, made when missing.
    SmallDisk(const QString &folder, qint64 bytes) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_reason = PrivateNamespace();
        if (!m_reason.isEmpty())
            return;
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        if (::mount("kelmora-test", Native(), "tmpfs", 0, options.constData()) != 0) {
            m_reason = QStringLiteral("tmpfs cannot be mounted here: %1").arg(QString::fromLocal8Bit(strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(Native(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool Mounted() const { return m_mounted; }
    // Why no disk could be made ("" when mounted).
    const QString &Reason() const { return m_reason; }
    QString Path() const { return m_folder; }

    // Free bytes as the file system counts them.
    qint64 Free() const
    {
        struct statvfs vfs {};
        return ::statvfs(Native(), &vfs) == 0 ? qint64(vfs.f_bavail) * qint64(vfs.f_frsize) : -1;
    }

    // Fills the disk with a file of its own ("filler" in its top folder) until no more than
    // leave bytes are free (0: not one byte more can be written). True when it got there.
    bool FillLeaving(qint64 leave)
    {
        const QByteArray filler = Native() + QByteArray("/filler");
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(64 * 1024, 'f');
        while (Free() > leave) {
            const qint64 want = std::min<qint64>(block.size(), std::max<qint64>(Free() - leave, 1));
            if (::write(fd, block.constData(), size_t(want)) <= 0)
                break;
        }
        ::fsync(fd);
        ::close(fd);
        return Free() <= leave;
    }
    // Removes the filler: the disk is as large as it was made.
    void Empty() { ::unlink((Native() + QByteArray("/filler")).constData()); }

    // Mounts the disk again read-only (true) or writable (false).
    bool SetReadOnly(bool readOnly)
    {
        return ::mount(nullptr, Native(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }

private:
    QByteArray Native() const { return QFile::encodeName(m_folder); }

    // Moves this thread into a mount namespace of its own once, where no mount reaches the
    // machine's; "" when it is there.
    static QString PrivateNamespace()
    {
        static thread_local QString reason = [] {
            if (::geteuid() != 0)
                return QStringLiteral("a mount namespace needs root");
            if (::unshare(CLONE_NEWNS) != 0)
                return QStringLiteral("no mount namespace can be made here: %1")
                    .arg(QString::fromLocal8Bit(strerror(errno)));
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QStringLiteral("the mounts cannot be made private: %1")
                    .arg(QString::fromLocal8Bit(strerror(errno)));
            return QString();
        }();
        return reason;
    }

    QString m_folder;
    QString m_reason;
    bool m_mounted = false;
};
