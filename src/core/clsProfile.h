// Reader and writer of the settings file Kelmora.ini in the program folder. Each use creates
// one object for one operation; nothing is cached, every call goes to the file.
#pragma once

#include <QString>
#include <cstdint>

class clsProfile {
public:
    // Raises error 0x80040201 "INIﾌｧｲﾙが見つかりません。" when the settings file does not exist.
    clsProfile();

    // The full name of the settings file: the program folder followed by "Kelmora.ini".
    QString Path() const;

    // Removes the whole section (a missing one is no error). Write failures are ignored.
    void DeleteSection(const QString &PSection);
    // Writes the value, creating the section and key as needed. Write failures are ignored.
    void SaveValue(const QString &PSection, const QString &PKey, const QString &PSetting);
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

    static constexpr int MaxValueBytes = 999;
    static QString FileName() { return QStringLiteral("Kelmora.ini"); }

private:
    QString m_appPath; // the program folder, ending in a separator
};
