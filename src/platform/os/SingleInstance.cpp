#include "SingleInstance.h"

#include "FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct SingleInstance::Impl {
    QString path;
    int fd = -1;
};

namespace {

QString LockFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QFileInfo info(QString::fromLocal8Bit(runtime));
        if (info.isDir() && info.isWritable())
            return info.absoluteFilePath();
    }
    return QDir::tempPath();
}

// The lock file's name: the key's plain characters, a digest of the whole key (so keys that
// differ only in other characters stay apart) and, in a shared folder, the user's id.
QString LockFileName(const QString &key)
{
    QString plain;
    for (QChar c : key) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-'))
            plain += c;
        if (plain.size() >= 40)
            break;
    }
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("%1-%2-%3.lock").arg(plain, QString::fromLatin1(digest)).arg(getuid());
}

} // namespace

SingleInstance::SingleInstance(const QString &key) : p(std::make_unique<Impl>())
{
    p->path = QDir(LockFolder()).filePath(LockFileName(key));
}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::TryAcquire()
{
    if (p->fd >= 0)
        return true;
    const QByteArray native = QFile::encodeName(p->path);
    // O_NOFOLLOW: a link planted in a shared folder is not followed.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // A lock of the open file description: two objects in one process exclude each other too,
    // and the lock goes when the descriptor closes or the process ends.
    if (!FileSystem::TryLockRange(fd, F_WRLCK, 0, 0)) {
        ::close(fd);
        return false;
    }
    p->fd = fd;
    // Overwritten by a list file, the lock would be let go of (a new file under its name): a
    // second copy could start.
    FileSystem::KeepFromChosenNames(
        QStringLiteral("instance:") + p->path,
        {{p->path, QStringLiteral("このプログラムが起動中であることを示すロックファイル")}});
    return true;
}

void SingleInstance::Release()
{
    if (p->fd < 0)
        return;
    // Closing the descriptor releases the lock. The file stays: removing it could let a third
    // copy lock a new file while a second still waits on the old one.
    ::close(p->fd);
    p->fd = -1;
    FileSystem::KeepFromChosenNames(QStringLiteral("instance:") + p->path, {});
}

bool SingleInstance::IsHeld() const { return p->fd >= 0; }

QString SingleInstance::LockFilePath() const { return p->path; }
