// What another account of the machine sees: a child process that has become the account
// "nobody" (only where the tests run as root) tries to read a file or list a folder.
#pragma once

#include <QFile>
#include <QString>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OtherAccount {

constexpr uid_t kNobody = 65534;

// Whether the tests can take another account's part (they run as root).
inline bool Available() { return ::geteuid() == 0; }

// Whether the account "nobody" can open the path to read (a file) or list it (a folder).
inline bool CanRead(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        if (DIR *d = ::opendir(native.constData())) {
            ::closedir(d);
            ::_exit(0);
        }
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace OtherAccount
