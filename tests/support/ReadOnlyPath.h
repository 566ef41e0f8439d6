// A file or folder made read-only for the duration of a test, as an administrator would leave it.
//
// The permission bits are taken away while the object lives and given back when it ends. A
// process running as root passes permission checks through its capabilities, so the object also
// lowers this thread's effective CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH (they stay permitted
// and are raised again at the end). Holds() tells whether the path really refuses writes now;
// a test skips when it cannot arrange that.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

class ReadOnlyPath {
public:
    // taken: the permission bits taken away (the write bits; 0777 leaves a folder that cannot
    // even be searched).
    explicit ReadOnlyPath(const QString &path, mode_t taken = 0222) : m_path(QFile::encodeName(path))
    {
        struct stat st {};
        if (::stat(m_path.constData(), &st) != 0)
            return;
        m_mode = st.st_mode & 07777;
        m_isDir = S_ISDIR(st.st_mode);
        ::chmod(m_path.constData(), m_mode & ~taken);
        m_capsLowered = SetOverride(false);
    }
    ~ReadOnlyPath()
    {
        if (m_capsLowered)
            SetOverride(true);
        if (m_mode)
            ::chmod(m_path.constData(), m_mode);
    }
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    // Whether writing is refused now: a file cannot be opened for writing, a folder takes no file.
    bool Holds() const
    {
        if (!m_mode)
            return false;
        if (m_isDir)
            return ::faccessat(AT_FDCWD, m_path.constData(), W_OK, AT_EACCESS) != 0;
        const int fd = ::open(m_path.constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    }

private:
    // Lowers or raises the two overrides in this thread's effective set.
    static bool SetOverride(bool on)
    {
        if (::geteuid() != 0)
            return false;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0)
            return false;
        const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        if (on)
            data[0].effective |= bits & data[0].permitted;
        else
            data[0].effective &= ~bits;
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    QByteArray m_path;
    mode_t m_mode = 0;
    bool m_isDir = false;
    bool m_capsLowered = false;
};
