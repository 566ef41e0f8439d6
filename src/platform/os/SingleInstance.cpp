#include "SingleInstance.h"

#include "AppInfo.h"
#include "FileSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct SingleInstance::Impl {
    QString path;
    QString refusal; // why the lock cannot be made here ("" when it can)
    int fd = -1;
};

namespace {

// Whether the folder is one of the user's own that no other account can make a name in: a folder
// (no link to one) that the user owns and that neither its group nor others may write. "" when it
// is, else why not (Japanese, naming the folder).
QString PrivateFolderRefusal(const QString &folder)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return QStringLiteral("フォルダ '%1' を確かめられません。%2")
            .arg(QDir::toNativeSeparators(folder), FileSystem::ErrorText(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("'%1' はフォルダではありません。").arg(QDir::toNativeSeparators(folder));
    if (st.st_uid != ::getuid() || (st.st_mode & 022) != 0)
        return QStringLiteral("フォルダ '%1' は、このユーザーだけが書き込めるフォルダではありません。")
            .arg(QDir::toNativeSeparators(folder));
    return QString();
}

// The folder of the lock: the user's runtime folder, else the user's data folder (made, only the
// user's, when missing). Never the shared temporary folder, where any account could make the
// lock's name first. "" with the reason in *refusal when neither is the user's alone.
QString LockFolder(QString *refusal)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && PrivateFolderRefusal(runtime).isEmpty())
        return QDir::cleanPath(runtime);
    const QString data = AppInfo::DataPath();
    if (int err = 0; !FileSystem::MakePrivateFolder(data, &err)) {
        *refusal = QStringLiteral("フォルダ '%1' を作成できません。%2")
                       .arg(QDir::toNativeSeparators(data), FileSystem::ErrorText(err));
        return QString();
    }
    *refusal = PrivateFolderRefusal(data);
    return refusal->isEmpty() ? data : QString();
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
    const QString folder = LockFolder(&p->refusal);
    if (!folder.isEmpty())
        p->path = QDir(folder).filePath(LockFileName(key));
}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::TryAcquire()
{
    if (p->fd >= 0)
        return true;
    if (p->path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(p->path);
    // O_NOFOLLOW: a link under the name is not followed.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        p->refusal = QStringLiteral("ロックファイル '%1' を作成できません。%2")
                         .arg(QDir::toNativeSeparators(p->path), FileSystem::ErrorText(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        p->refusal = FileSystem::NotOwnFileText(p->path);
        return false;
    }
    p->refusal.clear();
    // A lock of the open file description: two objects in one process exclude each other too,
    // and the lock goes when the descriptor closes or the process ends.
    if (!FileSystem::TryLockRange(fd, F_WRLCK, 0, 0)) {
        // Only a lock another holder has is another copy running; a file system that cannot lock
        // (a network folder without its lock service) is said as such.
        const int err = errno;
        ::close(fd);
        if (err != EAGAIN && err != EACCES && err != EWOULDBLOCK)
            p->refusal = QStringLiteral("ロックファイル '%1' をロックできません。%2")
                             .arg(QDir::toNativeSeparators(p->path),
                                  err == ENOLCK || err == EINVAL || err == EOPNOTSUPP
                                      ? QStringLiteral("このフォルダのファイルシステムはファイルのロックに対応して"
                                                       "いません。")
                                      : FileSystem::ErrorText(err));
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

QString SingleInstance::Refusal() const { return p->refusal; }
