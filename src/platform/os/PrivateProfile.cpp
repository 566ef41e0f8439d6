#include "PrivateProfile.h"

#include "platform/os/TextFile.h"
#include "platform/runtime/Runtime.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace PrivateProfile {
namespace {

enum class Encoding { Utf8, Cp932 };

// One settings file in memory: its lines without line ends, and how it was stored.
struct IniText {
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    QString eol = QStringLiteral("\n");
    QStringList lines;
};

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString TrimBlanks(const QString &s)
{
    int b = 0, e = s.size();
    while (b < e && IsBlank(s.at(b)))
        ++b;
    while (e > b && IsBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// Reads the file. A missing file gives an empty text and `exists` false; false when the file
// exists but cannot be read.
bool Load(const QString &path, IniText &ini, bool *exists = nullptr)
{
    ini = IniText();
    QFile f(path);
    if (!f.exists()) {
        if (exists)
            *exists = false;
        return true;
    }
    if (exists)
        *exists = true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();

    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        ini.bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(bytes);
    if (utf8.hasError() && !ini.bom) {
        ini.encoding = Encoding::Cp932;
        text = FromCp932(bytes);
    }
    if (text.contains(QLatin1String("\r\n")))
        ini.eol = QStringLiteral("\r\n");
    if (text.isEmpty())
        return true;
    ini.lines = text.split(QLatin1Char('\n'));
    if (ini.lines.last().isEmpty())
        ini.lines.removeLast();
    for (QString &l : ini.lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return true;
}

// Writes the whole file through a temporary file renamed into place, in the encoding it came
// in. Text that CP932 cannot hold is written as UTF-8 rather than lost.
bool Save(const QString &path, const IniText &ini)
{
    QString text;
    for (const QString &l : ini.lines) {
        text += l;
        text += ini.eol;
    }
    QByteArray bytes;
    bool cp932 = ini.encoding == Encoding::Cp932;
    if (cp932) {
        bool lossless = true;
        bytes = ToCp932(text, &lossless);
        cp932 = lossless;
    }
    if (!cp932) {
        bytes = text.toUtf8();
        if (ini.bom)
            bytes.prepend("\xEF\xBB\xBF");
    }
    return WriteFileWhole(path, bytes);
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
        if (v.size() >= 2
            && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first section of that name: its header line and the line after its last line.
bool FindSection(const IniText &ini, const QString &section, int *header, int *end)
{
    const QString wanted = TrimBlanks(section);
    for (int i = 0; i < ini.lines.size(); ++i) {
        QString name;
        if (SectionHeader(ini.lines.at(i), &name) && SameName(name, wanted)) {
            int j = i + 1;
            while (j < ini.lines.size() && !SectionHeader(ini.lines.at(j), nullptr))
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
        if (KeyLine(ini.lines.at(i), &k, value) && SameName(k, wanted))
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

bool HasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Names that would not read back as the same section or key are refused.
bool ValidSectionName(const QString &s)
{
    const QString t = TrimBlanks(s);
    return !t.isEmpty() && !HasLineBreak(t) && !t.contains(QLatin1Char(']'));
}

bool ValidKeyName(const QString &s)
{
    const QString t = TrimBlanks(s);
    return !t.isEmpty() && !HasLineBreak(t) && !t.contains(QLatin1Char('='))
        && !t.startsWith(QLatin1Char('[')) && !t.startsWith(QLatin1Char(';'));
}

} // namespace

QString GetString(const QString &file, const QString &section, const QString &key, const QString &def,
                  int maxBytes)
{
    IniText ini;
    if (!Load(file, ini))
        return CutToBytes(def, maxBytes, Encoding::Utf8);
    int header, end;
    QString value;
    if (FindSection(ini, section, &header, &end) && FindKey(ini, header, end, key, &value) >= 0)
        return CutToBytes(value, maxBytes, ini.encoding);
    return CutToBytes(def, maxBytes, ini.encoding);
}

bool WriteString(const QString &file, const QString &section, const QString &key, const QString &value)
{
    if (!ValidSectionName(section) || !ValidKeyName(key))
        return false;
    IniText ini;
    if (!Load(file, ini))
        return false;
    // A value is one line: line breaks inside it would start new keys or sections.
    QString v = value;
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));

    int header, end;
    if (!FindSection(ini, section, &header, &end)) {
        ini.lines << QLatin1Char('[') + TrimBlanks(section) + QLatin1Char(']');
        ini.lines << TrimBlanks(key) + QLatin1Char('=') + v;
        return Save(file, ini);
    }
    const int at = FindKey(ini, header, end, key);
    if (at >= 0) {
        QString existing;
        KeyLine(ini.lines.at(at), &existing, nullptr);
        ini.lines[at] = existing + QLatin1Char('=') + v;
        return Save(file, ini);
    }
    // A new key goes after the section's last key (or right after its header).
    int insertAt = header + 1;
    for (int i = header + 1; i < end; ++i)
        if (KeyLine(ini.lines.at(i), nullptr, nullptr))
            insertAt = i + 1;
    ini.lines.insert(insertAt, TrimBlanks(key) + QLatin1Char('=') + v);
    return Save(file, ini);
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
    return Save(file, ini);
}

bool DeleteSection(const QString &file, const QString &section)
{
    IniText ini;
    bool exists = false;
    if (!Load(file, ini, &exists))
        return false;
    int header, end;
    if (!exists || !FindSection(ini, section, &header, &end))
        return true;
    ini.lines.erase(ini.lines.begin() + header, ini.lines.begin() + end);
    return Save(file, ini);
}

QStringList SectionNames(const QString &file)
{
    IniText ini;
    QStringList out;
    if (!Load(file, ini))
        return out;
    for (const QString &l : std::as_const(ini.lines)) {
        QString name;
        if (SectionHeader(l, &name) && !out.contains(name, Qt::CaseInsensitive))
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
        if (KeyLine(ini.lines.at(i), &k, nullptr) && !out.contains(k, Qt::CaseInsensitive))
            out << k;
    }
    return out;
}

} // namespace PrivateProfile
