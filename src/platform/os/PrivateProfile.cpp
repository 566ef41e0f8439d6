#include "PrivateProfile.h"

#include "platform/os/FileSystem.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>

#include <sys/stat.h>

namespace PrivateProfile {

enum class Encoding { Utf8, Cp932 };

// One line as the file holds it: its bytes and line end untouched, and its text. Each line is
// read on its own: a line that is valid UTF-8 is UTF-8, any other is CP932, so one stray byte
// or one CP932 comment never changes how the other lines read.
struct IniLine {
    QByteArray raw; // without the line end
    QByteArray eol; // "\n", "\r\n", or empty for a last line without one
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// One settings file in memory. Lines the program does not change are written back byte for
// byte; a line it writes is in the file's encoding (the one most of its non-ASCII lines are in).
struct IniText {
    bool bom = false;
    Encoding encoding = Encoding::Utf8;
    QByteArray eol = "\n";
    QList<IniLine> lines;
};

namespace {

bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

QString TrimBlanks(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && IsBlank(s.at(b)))
        ++b;
    while (e > b && IsBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

bool IsAscii(const QByteArray &b)
{
    for (char c : b)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The text of the file's bytes.
void Parse(QByteArray bytes, IniText &ini)
{
    ini = IniText();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.bom = true;
        bytes.remove(0, 3);
    }
    int utf8Lines = 0, cp932Lines = 0;
    bool eolSeen = false;
    qsizetype at = 0;
    while (at < bytes.size()) {
        IniLine line;
        const qsizetype nl = bytes.indexOf('\n', at);
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        line.raw = bytes.mid(at, end - at);
        if (nl >= 0) {
            line.eol = "\n";
            if (line.raw.endsWith('\r')) {
                line.raw.chop(1);
                line.eol = "\r\n";
            }
            if (!eolSeen) {
                ini.eol = line.eol;
                eolSeen = true;
            }
        }
        at = nl < 0 ? bytes.size() : nl + 1;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        line.text = utf8(line.raw);
        if (utf8.hasError()) {
            line.encoding = Encoding::Cp932;
            line.text = FromCp932(line.raw);
            ++cp932Lines;
        } else if (!IsAscii(line.raw)) {
            ++utf8Lines;
        }
        ini.lines.append(line);
    }
    ini.encoding = !ini.bom && cp932Lines > utf8Lines ? Encoding::Cp932 : Encoding::Utf8;
}

// Reads the file. A missing file gives an empty text and `exists` false; false when the file
// exists but cannot be read.
bool Load(const QString &path, IniText &ini, bool *exists = nullptr)
{
    ini = IniText();
    // Only a regular file is read, and without waiting: a named pipe or a folder under the name
    // is a file that cannot be read.
    QByteArray bytes;
    int err = 0;
    const bool read = FileSystem::ReadFileWhole(path, &bytes, nullptr, &err);
    if (exists)
        *exists = err != ENOENT;
    if (!read)
        return err == ENOENT;
    Parse(std::move(bytes), ini);
    return true;
}

// Load for a write: with written, the version read in written->Before, as it stood both before
// and after the read (none where it changed meanwhile, or where there was no file).
bool LoadVersion(const QString &path, IniText &ini, bool *exists, Written *written)
{
    const FileStamp before = written ? StampOf(path) : FileStamp();
    if (!Load(path, ini, exists))
        return false;
    if (written && before.Exists && StampOf(path) == before)
        written->Before = before;
    return true;
}

// A line as the program writes it: in the file's encoding, or UTF-8 when CP932 cannot hold the
// text (each line reads back in its own encoding, so nothing is lost).
IniLine Encode(const IniText &ini, const QString &text, const QByteArray &eol)
{
    IniLine line;
    line.text = text;
    line.eol = eol;
    bool lossless = false;
    if (ini.encoding == Encoding::Cp932)
        line.raw = ToCp932(text, &lossless);
    line.encoding = lossless ? Encoding::Cp932 : Encoding::Utf8;
    if (!lossless)
        line.raw = text.toUtf8();
    return line;
}

// Replaces the text of one line, keeping its line end.
void SetLine(IniText &ini, int i, const QString &text) { ini.lines[i] = Encode(ini, text, ini.lines.at(i).eol); }

// Inserts a new line before line i (at the end when i is the line count).
void InsertLine(IniText &ini, int i, const QString &text)
{
    // A last line without a line end gets one, or the new line would join it.
    if (i > 0 && ini.lines.at(i - 1).eol.isEmpty())
        ini.lines[i - 1].eol = ini.eol;
    ini.lines.insert(i, Encode(ini, text, ini.eol));
}

// Writes the whole file through the one checked way to replace a file (a symbolic link at the
// name is followed to the file it names, as the reads follow it). With written, what the write
// left (Written): the file under the name is looked at once after the rename and is the version
// written where its number, size and modification time are the written file's.
bool Save(const QString &path, const IniText &ini, Written *written)
{
    QByteArray bytes;
    if (ini.bom)
        bytes = "\xEF\xBB\xBF";
    for (const IniLine &l : ini.lines) {
        bytes += l.raw;
        bytes += l.eol;
    }
    FileSystem::FileReplacer out;
    if (!out.Open(path, FileSystem::ReplaceTarget::FollowedLink) || !out.Write(bytes) || !out.Commit())
        return false;
    if (written) {
        written->Replaced = true;
        const FileSystem::FileVersion put = out.Written();
        written->Stamp = StampOf(path);
        written->Known = written->Stamp.Exists && written->Stamp.Device == put.Device &&
                         written->Stamp.Inode == put.Inode && written->Stamp.Size == put.Size &&
                         written->Stamp.ModifiedNs == put.ModifiedNs;
        // The text as a read of these bytes gives it (each line's encoding told as a read tells it).
        if (written->Known) {
            auto text = std::make_shared<IniText>();
            Parse(bytes, *text);
            written->Text = Snapshot::Of(std::move(text));
        }
    }
    return true;
}

bool SectionHeader(const QString &line, QString *name)
{
    const QString t = TrimBlanks(line);
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = t.size();
    if (name)
        *name = TrimBlanks(t.mid(1, close - 1));
    return true;
}

bool KeyLine(const QString &line, QString *key, QString *value)
{
    const QString t = TrimBlanks(line);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    const QString k = TrimBlanks(t.left(eq));
    if (k.isEmpty())
        return false;
    if (key)
        *key = k;
    if (value) {
        QString v = TrimBlanks(t.mid(eq + 1));
        // A value in one pair of matching quotes reads without them.
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) ||
                              (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The first section of that name: its header line and the line after its last line.
bool FindSection(const IniText &ini, const QString &section, int *header, int *end)
{
    const QString wanted = TrimBlanks(section);
    for (int i = 0; i < ini.lines.size(); ++i) {
        QString name;
        if (SectionHeader(ini.lines.at(i).text, &name) && SameName(name, wanted)) {
            int j = i + 1;
            while (j < ini.lines.size() && !SectionHeader(ini.lines.at(j).text, nullptr))
                ++j;
            *header = i;
            *end = j;
            return true;
        }
    }
    return false;
}

int FindKey(const IniText &ini, int header, int end, const QString &key, QString *value = nullptr)
{
    const QString wanted = TrimBlanks(key);
    for (int i = header + 1; i < end; ++i) {
        QString k;
        if (KeyLine(ini.lines.at(i).text, &k, value) && SameName(k, wanted))
            return i;
    }
    return -1;
}

// At most maxBytes bytes of the file's encoding, never half a character.
QString CutToBytes(const QString &s, int maxBytes, Encoding encoding)
{
    if (maxBytes <= 0)
        return QString();
    if (encoding == Encoding::Cp932)
        return LeftB(s, maxBytes);
    int bytes = 0;
    int i = 0;
    while (i < s.size()) {
        const bool pair = s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(s.at(i), s.at(i + 1)) : s.at(i).unicode();
        const int w = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes + w > maxBytes)
            break;
        bytes += w;
        i += pair ? 2 : 1;
    }
    return s.left(i);
}

bool HasLineBreak(const QString &s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); }

// Names that would not read back as the same section or key are refused.
bool ValidSectionName(const QString &s)
{
    const QString t = TrimBlanks(s);
    return !t.isEmpty() && !HasLineBreak(t) && !t.contains(QLatin1Char(']'));
}

bool ValidKeyName(const QString &s)
{
    const QString t = TrimBlanks(s);
    return !t.isEmpty() && !HasLineBreak(t) && !t.contains(QLatin1Char('=')) && !t.startsWith(QLatin1Char('[')) &&
           !t.startsWith(QLatin1Char(';'));
}

} // namespace

Snapshot Snapshot::Of(std::shared_ptr<const IniText> ini)
{
    Snapshot snapshot;
    snapshot.m_ini = std::move(ini);
    return snapshot;
}

Snapshot Snapshot::Read(const QString &file)
{
    auto ini = std::make_shared<IniText>();
    Snapshot snapshot;
    if (Load(file, *ini))
        snapshot.m_ini = std::move(ini);
    return snapshot;
}

QString Snapshot::GetString(const QString &section, const QString &key, const QString &def, int maxBytes) const
{
    if (!m_ini)
        return CutToBytes(def, maxBytes, Encoding::Utf8);
    const IniText &ini = *m_ini;
    int header, end;
    QString value;
    if (FindSection(ini, section, &header, &end)) {
        const int at = FindKey(ini, header, end, key, &value);
        if (at >= 0)
            return CutToBytes(value, maxBytes, ini.lines.at(at).encoding);
    }
    return CutToBytes(def, maxBytes, ini.encoding);
}

FileStamp StampOf(const QString &file)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return stamp;
    const auto ns = [](const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    stamp.Exists = true;
    stamp.Size = st.st_size;
    stamp.ModifiedNs = ns(st.st_mtim);
    stamp.ChangedNs = ns(st.st_ctim);
    stamp.Inode = st.st_ino;
    stamp.Device = st.st_dev;
    return stamp;
}

QString GetString(const QString &file, const QString &section, const QString &key, const QString &def, int maxBytes)
{
    return Snapshot::Read(file).GetString(section, key, def, maxBytes);
}

bool WriteString(const QString &file, const QString &section, const QString &key, const QString &value,
                 Written *written)
{
    if (written)
        *written = Written();
    if (!ValidSectionName(section) || !ValidKeyName(key))
        return false;
    // Half of a surrogate pair is no character: no encoding holds it, and written it would read
    // back as "?". Refused whole, the file as it was.
    if (HasLoneSurrogate(section) || HasLoneSurrogate(key) || HasLoneSurrogate(value))
        return false;
    IniText ini;
    if (!LoadVersion(file, ini, nullptr, written))
        return false;
    // A value is one line: line breaks inside it would start new keys or sections.
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));

    int header, end;
    if (!FindSection(ini, section, &header, &end)) {
        InsertLine(ini, int(ini.lines.size()), QLatin1Char('[') + TrimBlanks(section) + QLatin1Char(']'));
        InsertLine(ini, int(ini.lines.size()), TrimBlanks(key) + QLatin1Char('=') + v);
        return Save(file, ini, written);
    }
    const int at = FindKey(ini, header, end, key);
    if (at >= 0) {
        QString existing;
        KeyLine(ini.lines.at(at).text, &existing, nullptr);
        SetLine(ini, at, existing + QLatin1Char('=') + v);
        return Save(file, ini, written);
    }
    // A new key goes after the section's last key (or right after its header).
    int insertAt = header + 1;
    for (int i = header + 1; i < end; ++i)
        if (KeyLine(ini.lines.at(i).text, nullptr, nullptr))
            insertAt = i + 1;
    InsertLine(ini, insertAt, TrimBlanks(key) + QLatin1Char('=') + v);
    return Save(file, ini, written);
}

bool CanWrite(const QString &file, QString *refusal)
{
    FileSystem::FileReplacer out;
    if (!out.Open(file, FileSystem::ReplaceTarget::FollowedLink)) {
        if (refusal)
            *refusal = out.Refusal();
        return false;
    }
    QByteArray bytes;
    QString unread;
    int err = 0;
    if (!FileSystem::ReadFileWhole(file, &bytes, &unread, &err)) {
        // Nothing to write back: the folder took the temporary file, which goes again.
        if (err == ENOENT) {
            out.Cancel();
            return true;
        }
        if (refusal)
            *refusal = unread;
        return false;
    }
    if (out.Write(bytes) && out.Commit())
        return true;
    if (refusal)
        *refusal = out.Refusal();
    return false;
}

int RemoveAbandonedWrites(const QString &file)
{
    return FileSystem::RemoveAbandonedReplacements(file, FileSystem::ReplaceTarget::FollowedLink);
}

bool DeleteKey(const QString &file, const QString &section, const QString &key)
{
    IniText ini;
    bool exists = false;
    if (!Load(file, ini, &exists))
        return false;
    int header, end;
    if (!exists || !FindSection(ini, section, &header, &end))
        return true;
    const int at = FindKey(ini, header, end, key);
    if (at < 0)
        return true;
    ini.lines.removeAt(at);
    return Save(file, ini, nullptr);
}

bool DeleteSection(const QString &file, const QString &section, Written *written)
{
    if (written)
        *written = Written();
    IniText ini;
    bool exists = false;
    if (!LoadVersion(file, ini, &exists, written))
        return false;
    int header, end;
    if (!exists || !FindSection(ini, section, &header, &end))
        return true;
    ini.lines.erase(ini.lines.begin() + header, ini.lines.begin() + end);
    return Save(file, ini, written);
}

QStringList SectionNames(const QString &file)
{
    IniText ini;
    QStringList out;
    if (!Load(file, ini))
        return out;
    for (const IniLine &l : std::as_const(ini.lines)) {
        QString name;
        if (SectionHeader(l.text, &name) && !out.contains(name, Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

QStringList KeyNames(const QString &file, const QString &section)
{
    IniText ini;
    QStringList out;
    int header, end;
    if (!Load(file, ini) || !FindSection(ini, section, &header, &end))
        return out;
    for (int i = header + 1; i < end; ++i) {
        QString k;
        if (KeyLine(ini.lines.at(i).text, &k, nullptr) && !out.contains(k, Qt::CaseInsensitive))
            out << k;
    }
    return out;
}

} // namespace PrivateProfile
