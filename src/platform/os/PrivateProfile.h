// Settings files in the Windows initialisation format, read and written with the semantics of
// the private-profile functions: "[section]" lines, "key=value" lines, names found without
// regard to case, blanks around names and values trimmed, ";" comment lines kept.
// Each line is read in its own encoding: a line that is valid UTF-8 is UTF-8, any other is CP932
// (so one stray byte or one CP932 comment never garbles the rest). A write changes only the
// lines it writes: every other byte of the file stays as it was. Written lines are in the
// encoding most of the file's non-ASCII lines are in (UTF-8 for a new file).
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <memory>

namespace PrivateProfile {

struct IniText;

// A settings file read once into memory: it answers as GetString answers for the file as it
// stood when it was read.
class Snapshot {
public:
    // The file's lines; a missing file reads as an empty one, a file that cannot be read as one
    // that answers every key with its default.
    static Snapshot Read(const QString &file);

    QString GetString(const QString &section, const QString &key, const QString &def, int maxBytes = 999) const;

    // The text held in memory (a write's, parsed from the bytes it wrote: no reading back).
    static Snapshot Of(std::shared_ptr<const IniText> ini);

private:
    std::shared_ptr<const IniText> m_ini; // none: the file could not be read
};

// What tells one version of a file from another without reading it. Every write changes the
// status-change time or, when a new file is renamed into place, the file number; within one tick
// of the file system's clock two versions may still share every field (see clsProfile).
struct FileStamp {
    bool Exists = false;
    qint64 Size = 0;
    qint64 ModifiedNs = 0; // modification time, nanoseconds since 1970
    qint64 ChangedNs = 0;  // status-change time, nanoseconds since 1970
    quint64 Inode = 0;
    quint64 Device = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp StampOf(const QString &file);

// What a write of this process's own left under the file's name: whether it put a new version in
// place, and the text as written and the file's stamp right after. Known false where nothing was
// put in place, or where the file under the name is not the version written (another program put
// another file there or wrote into it since, as its number, size or modification time shows).
// Before: the version the write read and replaced (Exists false where it changed while read).
struct Written {
    bool Replaced = false;
    bool Known = false;
    Snapshot Text;
    FileStamp Stamp;
    FileStamp Before;
};

// The value of key in section, or def when the key or the section (or the file) is absent.
// A key present with an empty value yields the empty text; a value in one pair of matching
// quotes ("..." or '...') reads without them; the first section and key of a name count.
// The result (and a default) is cut to at most maxBytes bytes of the file's encoding, never
// splitting a character.
QString GetString(const QString &file, const QString &section, const QString &key, const QString &def,
                  int maxBytes = 999);

// Writes key=value into section, creating the file and the section as needed and replacing an
// existing value (a new section goes at the end of the file, a new key after the last key of
// its section). A line break in the value is written as a space. Returns false when the file
// cannot be written or a name could not be read back (empty, a line break, "]" in a section
// name, "=" in a key name), and when a name or the value holds half of a surrogate pair, which no
// encoding holds (it would read back as "?"): nothing is written then. The file is replaced whole through a temporary file
// (FileSystem::FileReplacer: every write, the fsync and the close are checked before the rename),
// so a write that fails, on a full disk too, leaves the file exactly as it was; only the key's line changes (or is added), every other line is
// kept byte for byte. In a CP932 file a line with characters CP932 cannot hold is written in
// UTF-8, which still reads back.
// With written, what the write left (Written).
bool WriteString(const QString &file, const QString &section, const QString &key, const QString &value,
                 Written *written = nullptr);

// Whether a write to the file would succeed now: the file's own bytes are written back through
// the same checked replacement every write takes (a temporary file beside it, every write, the
// fsync and the close checked), so a read-only file or file system, a full disk or a folder that
// takes no new file answers false, with the reason (Japanese, naming the file) in *refusal. The
// file's content stays as it was either way.
bool CanWrite(const QString &file, QString *refusal = nullptr);

// Removes what writes of the file killed half way left beside it (its hidden temporary files,
// beside the file a symbolic link leads to) that no living process holds. Returns how many went.
int RemoveAbandonedWrites(const QString &file);

// Removes one key (missing: no error).
bool DeleteKey(const QString &file, const QString &section, const QString &key);

// Removes the whole section with its keys (missing: no error). With written, what the write left
// (Written; Known false where nothing needed writing).
bool DeleteSection(const QString &file, const QString &section, Written *written = nullptr);

// Section names in file order; key names of one section in file order.
QStringList SectionNames(const QString &file);
QStringList KeyNames(const QString &file, const QString &section);

} // namespace PrivateProfile
