#include "clsProfile.h"

#include "core/basPath.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PrivateProfile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <limits>
#include <mutex>

namespace {

// The settings files as last read, by path. A file is read again when its stamp (size, times,
// file number) changed. A change within the same tick of the file system's clock as the read can
// leave every field of the stamp as it was, so a file modified less than two seconds before it
// was read is not trusted and is read again on every use until it is older.
struct CachedFile {
    PrivateProfile::FileStamp Stamp;
    PrivateProfile::Snapshot Text;
    bool Settled = false;
};

constexpr qint64 kSettleNs = 2'000'000'000;

std::mutex g_cacheMutex;
QHash<QString, CachedFile> g_cache;
quint64 g_fileReads = 0;

PrivateProfile::Snapshot CurrentText(const QString &path)
{
    const std::lock_guard<std::mutex> lock(g_cacheMutex);
    const PrivateProfile::FileStamp stamp = PrivateProfile::StampOf(path);
    const auto it = g_cache.constFind(path);
    if (it != g_cache.cend() && it->Settled && it->Stamp == stamp)
        return it->Text;
    const qint64 readAt = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    CachedFile file;
    file.Text = PrivateProfile::Snapshot::Read(path);
    ++g_fileReads;
    file.Stamp = stamp;
    // A change while the file was being read shows in a stamp taken afterwards.
    file.Settled = stamp.Exists && stamp.ModifiedNs < readAt - kSettleNs && PrivateProfile::StampOf(path) == stamp;
    g_cache.insert(path, file);
    return file.Text;
}

// After a write of our own: the file as the write left it is read once now and trusted as read,
// however new (the program has just written it; only another program's write within the same
// tick of the file system's clock right after would go unseen, until the file's next change). The
// uses right after a write (a window's close saves several values, each write asks the kept-file
// registry, which reads the folders the settings name) then read no file again.
void Forget(const QString &path)
{
    const std::lock_guard<std::mutex> lock(g_cacheMutex);
    CachedFile file;
    file.Stamp = PrivateProfile::StampOf(path);
    file.Text = PrivateProfile::Snapshot::Read(path);
    ++g_fileReads;
    file.Settled = file.Stamp.Exists && PrivateProfile::StampOf(path) == file.Stamp;
    g_cache.insert(path, file);
}

} // namespace

clsProfile::clsProfile()
{
    QString odd;
    m_path = Locate(&odd);
    if (m_path.isEmpty())
        AppError::RaiseApp(QStringLiteral("INIﾌｧｲﾙが見つかりません。"));
    // A folder, a named pipe or a link to one under the name is refused, naming it: it is never
    // opened (a pipe would hold the program), nor is the next folder's file taken in its place.
    if (!odd.isEmpty())
        AppError::RaiseApp(odd);
}

QString clsProfile::Locate(QString *refusal)
{
    for (const QString &folder : {AppInfo::Path(), AppInfo::DataPath()}) {
        const QString file = BuildPath(folder, FileName());
        if (const FileSystem::FileLook look = FileSystem::LookBeforeOpen(file); !look.Missing()) {
            if (refusal)
                *refusal = look.Refusal;
            return file;
        }
    }
    return QString();
}

QString clsProfile::Path() const { return m_path; }

quint64 clsProfile::FileReads()
{
    const std::lock_guard<std::mutex> lock(g_cacheMutex);
    return g_fileReads;
}

bool clsProfile::DeleteSection(const QString &PSection)
{
    const bool written = PrivateProfile::DeleteSection(Path(), PSection);
    Forget(Path());
    return written;
}

bool clsProfile::SaveValue(const QString &PSection, const QString &PKey, const QString &PSetting)
{
    const bool written = PrivateProfile::WriteString(Path(), PSection, PKey, PSetting);
    Forget(Path());
    return written;
}

bool clsProfile::CanSave(QString *refusal) const
{
    const bool writable = PrivateProfile::CanWrite(Path(), refusal);
    Forget(Path());
    return writable;
}

QString clsProfile::GetValue(const QString &PSection, const QString &PKey, const QString &PDefault) const
{
    return CurrentText(Path()).GetString(PSection, PKey, PDefault, MaxValueBytes);
}

QString clsProfile::GetPath(const QString &PSection, const QString &PKey, const QString &PDefault) const
{
    return GetFullPath(GetValue(PSection, PKey, PDefault));
}

namespace {

// Converts the value of a numeric key, or raises the conversion's error with a description that
// says where the value stands, so that a typing error in the file can be found.
template <typename Int, typename Convert>
Int CheckedNumber(const clsProfile &profile, const QString &section, const QString &key, const QString &value,
                  Convert convert)
{
    try {
        return convert(value);
    } catch (const AppError &e) {
        const QString where =
            QStringLiteral("設定ファイル '%1' の [%2] にある %3 の値 '%4' ").arg(profile.Path(), section, key, value);
        if (e.Number() == ERR_OVERFLOW)
            AppError::Raise(ERR_OVERFLOW,
                            where + QStringLiteral("は %1 から %2 までの範囲にありません。")
                                        .arg(std::numeric_limits<Int>::min())
                                        .arg(std::numeric_limits<Int>::max()),
                            QStringLiteral("clsProfile"));
        AppError::Raise(e.Number(), where + QStringLiteral("は数値ではありません。"), QStringLiteral("clsProfile"));
    }
}

} // namespace

int32_t clsProfile::GetLong(const QString &PSection, const QString &PKey, const QString &PDefault) const
{
    return CheckedNumber<int32_t>(*this, PSection, PKey, GetValue(PSection, PKey, PDefault),
                                  [](const QString &v) { return CLng(v); });
}

int16_t clsProfile::GetInteger(const QString &PSection, const QString &PKey, const QString &PDefault) const
{
    return CheckedNumber<int16_t>(*this, PSection, PKey, GetValue(PSection, PKey, PDefault),
                                  [](const QString &v) { return CInt(v); });
}
