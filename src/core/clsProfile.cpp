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

// After a write of our own that could not tell what it left (CanSave, another file under the
// name right after the write): the file is read once now and trusted as read, however new (the
// program has just written it; only another program's write within the same tick of the file
// system's clock right after would go unseen, until the file's next change).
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

// The keys the kept-file registry reads from a settings file when it asks which folders the
// settings name (FileSystem::KeepAsNamedNow), noted as they are read: a write of any other key
// leaves its answer as it was. Read under g_cacheMutex.
struct FollowedKey {
    QString Path;
    QString Section;
    QString Key;
};
QList<FollowedKey> g_followed;

QString TrimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && (s.at(b) == QLatin1Char(' ') || s.at(b) == QLatin1Char('\t')))
        ++b;
    while (e > b && (s.at(e - 1) == QLatin1Char(' ') || s.at(e - 1) == QLatin1Char('\t')))
        --e;
    return s.mid(b, e - b);
}

// Names compare as the settings file's reader compares them: blanks around them aside, in any
// letter case.
bool SameName(const QString &a, const QString &b)
{
    return TrimBlanks(a).compare(TrimBlanks(b), Qt::CaseInsensitive) == 0;
}

void NoteFollowed(const QString &path, const QString &section, const QString &key)
{
    const std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (const FollowedKey &f : std::as_const(g_followed))
        if (f.Path == path && SameName(f.Section, section) && SameName(f.Key, key))
            return;
    g_followed.append({path, section, key});
}

// Whether the registry reads the key (an empty key: any key of the section).
bool Followed(const QString &path, const QString &section, const QString &key)
{
    const std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (const FollowedKey &f : std::as_const(g_followed))
        if (f.Path == path && SameName(f.Section, section) && (key.isEmpty() || SameName(f.Key, key)))
            return true;
    return false;
}

// After a write of our own: the text it wrote is served from memory as it stands now, with no
// reading back (trusted as Forget trusts its read). Where the write changed no key the kept-file
// registry reads (section and key; an empty key: the whole section), the registry is told, so
// that the look-ups after it ask nothing about the settings again. A write that could not tell
// what it left is read back (Forget), and the registry sees the change as any other; one that
// put nothing in place (a failure, a section that was not there) changed nothing the stamp of
// the text in memory does not already tell.
void Remember(const QString &path, const PrivateProfile::Written &written, const QString &section, const QString &key)
{
    if (!written.Known) {
        if (written.Replaced)
            Forget(path);
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(g_cacheMutex);
        g_cache.insert(path, {written.Stamp, written.Text, true});
    }
    const auto version = [](const PrivateProfile::FileStamp &stamp) {
        return stamp.Exists
                   ? FileSystem::FileVersion{stamp.Device, stamp.Inode, stamp.Size, stamp.ModifiedNs, stamp.ChangedNs}
                   : FileSystem::FileVersion{};
    };
    if (!Followed(path, section, key))
        FileSystem::KeptNamesSourceRewritten(path, version(written.Before), version(written.Stamp));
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
    PrivateProfile::Written left;
    const bool written = PrivateProfile::DeleteSection(Path(), PSection, &left);
    Remember(Path(), left, PSection, QString());
    return written;
}

bool clsProfile::SaveValue(const QString &PSection, const QString &PKey, const QString &PSetting)
{
    PrivateProfile::Written left;
    const bool written = PrivateProfile::WriteString(Path(), PSection, PKey, PSetting, &left);
    Remember(Path(), left, PSection, PKey);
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
    if (FileSystem::KeptNamesAsking())
        NoteFollowed(Path(), PSection, PKey);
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
