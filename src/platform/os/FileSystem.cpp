#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace FileSystem {

namespace {

QByteArray Native(const QString &path) { return QFile::encodeName(path); }

// The lock that marks a temporary file as in use: its first byte. SQLite locks bytes far beyond
// it, so the two never meet.
bool LockByte(int fd, short type) { return TryLockRange(fd, type, 0, 1); }

QString TempPrefix(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
}

QString RandomSuffix()
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))]);
    return s;
}

const QString kJournal = QStringLiteral("-journal");

// Whether the name holds nothing, or a regular file with this one name (lstat: a link is not
// followed).
bool MissingOrPlain(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode) && st.st_nlink == 1;
}

} // namespace

QString NotOwnFileText(const QString &path)
{
    return QStringLiteral("ファイル '%1' はこのプログラムが作成した通常のファイルではありません (シンボリックリンク、"
                          "ハードリンク、名前付きパイプなど)。安全のため使用しません。")
        .arg(QDir::toNativeSeparators(path));
}

int OpenOwnFile(const QString &path, OwnFileAccess access, QString *refusal, int *err)
{
    auto refuse = [&](int code, const QString &why) {
        if (err)
            *err = code;
        if (refusal)
            *refusal = why;
        return -1;
    };
    const int flags =
        (access == OwnFileAccess::Read ? O_RDONLY : O_RDWR | O_CREAT) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(Native(path).constData(), flags, 0666);
    if (fd < 0) {
        const int code = errno;
        // O_NOFOLLOW answers ELOOP for a symbolic link at the name.
        if (code == ELOOP)
            return refuse(code, NotOwnFileText(path));
        return refuse(
            code,
            QStringLiteral("ファイル '%1' を開けません。%2").arg(QDir::toNativeSeparators(path), ErrorText(code)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        ::close(fd);
        return refuse(ELOOP, NotOwnFileText(path));
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    if (err)
        *err = 0;
    return fd;
}

bool WriteOwnFileWhole(const QString &path, const QByteArray &bytes, QString *refusal)
{
    auto fail = [&](int code) {
        if (refusal)
            *refusal = code == ELOOP ? NotOwnFileText(path)
                                     : QStringLiteral("ファイル '%1' に書き込めません。%2")
                                           .arg(QDir::toNativeSeparators(path), ErrorText(code));
        return false;
    };
    if (!MissingOrPlain(Native(path)))
        return fail(ELOOP);
    OwnTempFile temp;
    if (!temp.Create(path))
        return fail(temp.Error());
    QFile out;
    const int fd = ::open(Native(temp.Path()).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(EIO);
    }
    const bool written = out.write(bytes) == bytes.size() && out.flush() && ::fsync(fd) == 0;
    out.close();
    if (!written)
        return fail(EIO);
    if (!temp.RenameOver(path))
        return fail(temp.Error());
    return true;
}

QString ExpandHome(const QString &path)
{
    const QString p = path.trimmed();
    if (p == QLatin1String("~"))
        return QDir::homePath();
    if (p.startsWith(QLatin1String("~/")) || p.startsWith(QLatin1String("~\\")))
        return QDir::homePath() + QLatin1Char('/') + p.mid(2);
    return path;
}

bool TryLockRange(int fd, short type, qint64 start, qint64 len)
{
    struct flock lk {};
    lk.l_type = type;
    lk.l_whence = SEEK_SET;
    lk.l_start = start;
    lk.l_len = len;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &lk);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

QString ErrorText(int err)
{
    switch (err) {
    case 0: return QString();
    case EACCES:
    case EPERM: return QStringLiteral("アクセスが許可されていません。");
    case EROFS: return QStringLiteral("読み取り専用の場所です。");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("ディスクの空き容量が足りません。");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます。");
    case ENOENT: return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case ENOTDIR: return QStringLiteral("パスの途中にフォルダではないファイルがあります。");
    case EISDIR: return QStringLiteral("ファイルではなくフォルダです。");
    case EEXIST: return QStringLiteral("同じ名前のファイルが既にあります。");
    case EIO: return QStringLiteral("ディスクの読み書きでエラーが発生しました。");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます。");
    case ELOOP: return QStringLiteral("シンボリックリンクが多すぎるか、循環しています。");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルが他のプログラムに使用されています。");
    default: return QStringLiteral("システムエラー %1 が発生しました。").arg(err);
    }
}

bool MakeFolders(const QString &folder, int *err)
{
    *err = 0;
    const QString abs = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(abs).isDir())
        return true;
    const QStringList parts = abs.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at;
    for (const QString &part : parts) {
        at += QLatin1Char('/') + part;
        struct stat st {};
        if (::stat(Native(at).constData(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                continue;
            *err = ENOTDIR;
            return false;
        }
        if (errno != ENOENT) {
            *err = errno;
            return false;
        }
        if (::mkdir(Native(at).constData(), 0777) != 0 && errno != EEXIST) {
            *err = errno;
            return false;
        }
    }
    return true;
}

bool IsOnLocalFileSystem(const QString &path)
{
    struct statfs fs {};
    if (statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE (sshfs and the like)
    case 0x564CUL:     // NCP
    case 0x5346414FUL: // AFS
    case 0x6B414653UL: // kAFS
    case 0x00C36400UL: // Ceph
    case 0x47504653UL: // GPFS
    case 0x73757245UL: // Coda
    case 0x01021997UL: // 9p
        return false;
    default: return true;
    }
}

bool CanCreateFilesIn(const QString &folder, int *err)
{
    *err = 0;
    if (::faccessat(AT_FDCWD, Native(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return true;
    *err = errno;
    return false;
}

// ---- OwnTempFile ----

OwnTempFile::~OwnTempFile() { Release(); }

void OwnTempFile::Release()
{
    if (!m_path.isEmpty() && !m_renamed) {
        // Removed while still locked, so no other start sees it unlocked in between.
        ::unlink(Native(m_path).constData());
        ::unlink(Native(m_path + kJournal).constData());
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    m_renamed = false;
}

bool OwnTempFile::Create(const QString &target)
{
    Release();
    m_error = 0;
    const QString prefix = TempPrefix(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = prefix + RandomSuffix();
        // The mode the database would get if SQLite made it itself (the umask applies).
        const int fd = ::open(Native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_error = errno;
            return false;
        }
        // Another start that cleaned the folder between the open and the lock may have removed
        // the name: then it is no longer ours, and a new one is taken.
        struct stat mine {
        }, named{};
        if (!LockByte(fd, F_WRLCK) || ::fstat(fd, &mine) != 0 || ::stat(Native(path).constData(), &named) != 0 ||
            mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_path = path;
        return true;
    }
    m_error = EEXIST;
    return false;
}

bool OwnTempFile::RenameTo(const QString &target)
{
    m_error = 0;
    if (m_path.isEmpty()) {
        m_error = ENOENT;
        return false;
    }
    const QByteArray from = Native(m_path);
    const QByteArray to = Native(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            m_error = errno;
            return false;
        }
        // A file system without the no-replace rename: a new hard link never replaces either.
        if (::link(from.constData(), to.constData()) != 0) {
            m_error = errno;
            return false;
        }
        ::unlink(from.constData());
    }
    m_renamed = true;
    return true;
}

bool OwnTempFile::RenameOver(const QString &target)
{
    m_error = 0;
    if (m_path.isEmpty()) {
        m_error = ENOENT;
        return false;
    }
    if (!MissingOrPlain(Native(target))) {
        m_error = ELOOP;
        return false;
    }
    if (::rename(Native(m_path).constData(), Native(target).constData()) != 0) {
        m_error = errno;
        return false;
    }
    m_renamed = true;
    return true;
}

int OwnTempFile::RemoveAbandoned(const QString &target)
{
    const QFileInfo info(target);
    return RemoveAbandonedIn(info.absolutePath(), QRegularExpression::escape(info.fileName()));
}

int OwnTempFile::RemoveAbandonedIn(const QString &folder, const QString &targetNames)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    const QRegularExpression own(QStringLiteral("^\\.(?:") + targetNames +
                                 QStringLiteral(")\\.[A-Za-z0-9]{6}(-journal)?$"));
    int removed = 0;
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = own.match(name);
        if (!m.hasMatch())
            continue;
        const QString path = dir.filePath(name);
        if (!m.captured(1).isEmpty()) {
            // A journal whose file is gone belongs to nobody.
            if (!names.contains(name.chopped(kJournal.size())) && ::unlink(Native(path).constData()) == 0)
                ++removed;
            continue;
        }
        // A link or a pipe under such a name is no file of ours: it neither blocks nor goes.
        const int fd = OpenOwnFile(path, OwnFileAccess::Read);
        if (fd < 0)
            continue;
        if (LockByte(fd, F_RDLCK)) {
            // Nobody holds it: a process that was killed while it wrote the file.
            if (::unlink(Native(path).constData()) == 0)
                ++removed;
            if (::unlink(Native(path + kJournal).constData()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}

} // namespace FileSystem
