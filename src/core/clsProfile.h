// Reader and writer of the settings file Kelmora.ini. The file beside the executable serves when
// there is one (a program folder that carries its own settings, as the tests make); otherwise
// the one in the user's data folder, where the installed program keeps it. Each use creates one
// object for one operation. The file is read once into memory and served from there until it
// changes on disk (its size, times or file number); a write through this class goes to the file
// at once, changing only its key's line, and the reads after it serve the text it wrote without
// reading the file back (while the file stays the version written).
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>

class clsProfile {
public:
    // Raises error 0x80040201 "INIﾌｧｲﾙが見つかりません。" when the settings file does not exist,
    // and the same error naming the file and what stands there when it is no regular file (a
    // folder, a named pipe, a link to one).
    clsProfile();

    // The full name of the settings file in use.
    QString Path() const;
    // The settings file that serves: the program folder's Kelmora.ini when it exists, else the
    // data folder's when that exists, else the empty text. Anything standing under the name (a
    // folder, a pipe) counts, so that it is refused rather than passed over: its refusal, naming it
    // and what stands there, into *refusal ("" for a regular file).
    static QString Locate(QString *refusal = nullptr);

    // Removes the whole section (a missing one is no error). A file that cannot be written (a
    // read-only file or file system, a full disk) stays exactly as it was, and false is answered;
    // most callers go on without a word, as the window positions do.
    bool DeleteSection(const QString &PSection);
    // Writes the value, creating the section and key as needed; a failure as DeleteSection.
    bool SaveValue(const QString &PSection, const QString &PKey, const QString &PSetting);
    // Whether a SaveValue would succeed now (PrivateProfile::CanWrite), with the reason
    // (Japanese, naming the file) in *refusal when not. The file's content stays as it is.
    bool CanSave(QString *refusal = nullptr) const;
    // The value of the key, or PDefault when the key or section is absent. A key present with
    // an empty value gives "". Values are cut to 999 bytes, never inside a character.
    QString GetValue(const QString &PSection, const QString &PKey, const QString &PDefault) const;
    // GetValue made absolute with GetFullPath.
    QString GetPath(const QString &PSection, const QString &PKey, const QString &PDefault) const;

    // GetValue converted to a whole number as CLng (32 bits) or CInt (16 bits) converts it. A
    // value that is no number raises the type mismatch (13), one outside the range the overflow
    // (6), with a description that names the settings file, the section, the key and the value.
    int32_t GetLong(const QString &PSection, const QString &PKey, const QString &PDefault) const;
    int16_t GetInteger(const QString &PSection, const QString &PKey, const QString &PDefault) const;

    // How many times a settings file was read from disk since the program started.
    static quint64 FileReads();

    static constexpr int MaxValueBytes = 999;
    static QString FileName() { return QStringLiteral("Kelmora.ini"); }

private:
    QString m_path; // the settings file in use
};
