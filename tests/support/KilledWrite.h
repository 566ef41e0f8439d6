// What a process of the program killed half way through a write leaves beside a file: its
// temporary file, made by a child process through the file layer (FileSystem::OwnTempFile, so the
// name carries the program's own mark), partly written, the child then ended by SIGKILL while it
// holds the file. The child shares the test's settings (the data folder and with it the key of the
// program's temporary names).
#pragma once

#include "platform/os/FileSystem.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// The temporary file's path ("" when the child could not make it).
inline QString LeftByAKilledWrite(const QString &target, const QByteArray &bytes = QByteArray("half written"))
{
    int ends[2];
    if (::pipe(ends) != 0)
        return QString();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        FileSystem::OwnTempFile temp;
        if (temp.Create(target)) {
            const int fd = ::open(QFile::encodeName(temp.Path()).constData(), O_WRONLY | O_CLOEXEC);
            if (fd >= 0)
                (void)!::write(fd, bytes.constData(), size_t(bytes.size()));
            const QByteArray path = QFile::encodeName(temp.Path());
            (void)!::write(ends[1], path.constData(), size_t(path.size()));
        }
        ::close(ends[1]);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray path;
    char buf[4096];
    for (ssize_t n; (n = ::read(ends[0], buf, sizeof buf)) > 0;)
        path.append(buf, int(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
        return QString();
    return QFile::decodeName(path);
}
