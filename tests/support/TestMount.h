// File systems made for one test: a small disk (tmpfs) that a test fills to the level it needs,
// and a folder bound onto itself read-only, as a full or read-only disk of a workshop's machine
// behaves. They live in a mount namespace of the test process's own (made once per process, as
// scripts/print-system.sh makes one for its scheduler), whose mounts never reach the machine's:
// every mount there is private. Making one needs root and a mount namespace; where the machine
// cannot, Make answers null with the reason, and the test skips with it.
//
// The mounts are seen by the thread that made them (the test's main thread, where the program's
// files are written), and go when the object ends.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

class TestMount {
public:
    // A tmpfs of size bytes at folder (made when missing). Null with the reason in *skip.
    static std::unique_ptr<TestMount> SmallDisk(const QString &folder, qint64 size, QString *skip)
    {
        if (!PrivateNamespace(skip))
            return nullptr;
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0777";
        if (::mount("tmpfs", Native(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            *skip = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(std::strerror(errno));
            return nullptr;
        }
        return std::unique_ptr<TestMount>(new TestMount(folder));
    }

    // The folder bound onto itself, read-only (its files stay, nothing can be written there).
    static std::unique_ptr<TestMount> ReadOnly(const QString &folder, QString *skip)
    {
        if (!PrivateNamespace(skip))
            return nullptr;
        const QByteArray path = Native(folder);
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) {
            *skip = QStringLiteral("cannot bind a folder here: ") + QString::fromLocal8Bit(std::strerror(errno));
            return nullptr;
        }
        auto made = std::unique_ptr<TestMount>(new TestMount(folder));
        if (!made->RemountReadOnly()) {
            *skip =
                QStringLiteral("cannot make a bound folder read-only: ") + QString::fromLocal8Bit(std::strerror(errno));
            return nullptr;
        }
        return made;
    }

    ~TestMount() { ::umount2(Native(m_folder).constData(), MNT_DETACH); }
    TestMount(const TestMount &) = delete;
    TestMount &operator=(const TestMount &) = delete;

    QString Path() const { return m_folder; }
    QString FilePath(const QString &name) const { return m_folder + QLatin1Char('/') + name; }

    // Fills the disk with a file of its own (".fill") until it takes nothing more, then gives back
    // free bytes, rounded up to whole pages of 4 KB (what a tmpfs counts): 0 leaves it full to the
    // last byte.
    bool LeaveFree(qint64 free)
    {
        free = (free + 4095) / 4096 * 4096;
        const QByteArray fill = Native(FilePath(QStringLiteral(".fill")));
        const int fd = ::open(fill.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        static const char kZeros[65536] = {};
        for (qsizetype chunk = sizeof kZeros; chunk > 0;) {
            if (::write(fd, kZeros, size_t(chunk)) < 0) {
                if (errno != ENOSPC) {
                    ::close(fd);
                    return false;
                }
                chunk /= 2;
            }
        }
        struct stat st {};
        const bool ok = ::fstat(fd, &st) == 0 && (free == 0 || ::ftruncate(fd, st.st_size - free) == 0);
        ::close(fd);
        return ok && FreeBytes() >= free && FreeBytes() <= free + 4096;
    }

    // Bytes the disk still takes.
    qint64 FreeBytes() const
    {
        struct statvfs fs {};
        if (::statvfs(Native(m_folder).constData(), &fs) != 0)
            return -1;
        return qint64(fs.f_bavail) * qint64(fs.f_frsize);
    }

    // Fills the disk until no more than leave bytes are free (0: not one byte more can be written).
    bool FillLeaving(qint64 leave)
    {
        const QByteArray fill = Native(FilePath(QStringLiteral(".fill")));
        const int fd = ::open(fill.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        static const char kBlock[65536] = {};
        while (FreeBytes() > leave) {
            const qint64 want = std::min<qint64>(sizeof kBlock, std::max<qint64>(FreeBytes() - leave, 1));
            if (::write(fd, kBlock, size_t(want)) <= 0)
                break;
        }
        ::fsync(fd);
        ::close(fd);
        return FreeBytes() <= leave;
    }

    // Takes the fill away: the disk is as large as it was made.
    void Empty() { ::unlink(Native(FilePath(QStringLiteral(".fill"))).constData()); }

    // A way the disk refuses a write, for a table of cases, with the cause the program names.
    struct Refusing {
        const char *what;
        qint64 free; // the bytes left (0: full to the last byte); -1: mounted read-only
        QString cause;
    };
    // Puts the disk into the case (from empty), or back out of it.
    bool Enter(const Refusing &c)
    {
        Empty();
        return c.free < 0 ? SetReadOnly(true) : FillLeaving(c.free);
    }
    bool Leave(const Refusing &c)
    {
        const bool writable = c.free >= 0 || SetReadOnly(false);
        Empty();
        return writable;
    }
    // The files the disk holds but its own fill.
    QStringList Files() const
    {
        QStringList files = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral(".fill"));
        return files;
    }

    // The mount becomes read-only (what it holds stays), or writable again.
    bool SetReadOnly(bool readOnly)
    {
        return ::mount(nullptr, Native(m_folder).constData(), nullptr,
                       MS_REMOUNT | MS_BIND | (readOnly ? MS_RDONLY : 0), nullptr) == 0;
    }
    bool RemountReadOnly() { return SetReadOnly(true); }

private:
    explicit TestMount(const QString &folder) : m_folder(QDir(folder).absolutePath()) {}

    static QByteArray Native(const QString &path) { return QFile::encodeName(path); }

    // This thread's own mount namespace with every mount private, made once.
    static bool PrivateNamespace(QString *skip)
    {
        static QString reason = [] {
            if (::geteuid() != 0)
                return QStringLiteral("not root: no mount namespace can be made here");
            if (::unshare(CLONE_NEWNS) != 0)
                return QStringLiteral("no mount namespace can be made here: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
            // Without this, mounts below a shared mount would reach the machine's namespace.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return QStringLiteral("cannot make the mounts private: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
            return QString();
        }();
        *skip = reason;
        return reason.isEmpty();
    }

    QString m_folder;
};
