/*
 * Turns dates, ages, names, postcodes and search text into the forms that screens and SQL
 * statements use, and finds or stores the folders named in the settings file. The FormatWareki
 * overloads all end in the QDateTime one, which picks one of two formatting routes by date. The
 * folder functions make a clsProfile of their own per call instead of sharing one. The one piece
 * of changeable state is the SQL trace switch, which WriteSqlLog consults.
 */
#include "basCommon.h"

#include "core/ModalHost.h"
#include "core/basError.h"
#include "core/basPath.h"
#include "core/clsLogger.h"
#include "core/clsProfile.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool g_sqlTrace = false;

// ---- Japanese eras ----
struct Era {
    int year, month, day;
    const char *name; // UTF-8
    char initial;
};

// Each era from its first day. 明治 counts from 1868/01/25, the day the era was dated back to.
const Era kEras[] = {
    {1868, 1, 25, "明治", 'M'}, {1912, 7, 30, "大正", 'T'}, {1926, 12, 25, "昭和", 'S'},
    {1989, 1, 8, "平成", 'H'},  {2019, 5, 1, "令和", 'R'},
};

// The era of a date; nullptr before the first era.
const Era *EraOf(const QDate &d)
{
    // The last era that has begun wins, so kEras must stay in date order: 1989/01/08 matches 明治,
    // 大正, 昭和 and 平成 in turn and ends on 平成.
    const Era *found = nullptr;
    for (const Era &e : kEras)
        if (d >= QDate(e.year, e.month, e.day))
            found = &e;
    return found;
}

// Formats a date of an era before 令和 with the era patterns: "ggg" era name, "gg" its first
// character, "g" its initial, "ee"/"e" era year, "yyyy"/"yy" western year, "mm"/"m" month,
// "dd"/"d" day; any other character is copied.
QString FormatEraDate(const QDate &d, const QString &format)
{
    const Era *era = EraOf(d);
    const QString name = era ? QString::fromUtf8(era->name) : QString();
    // The first calendar year of an era is year 1: 1989 in 平成 gives 1989 - 1989 + 1 = 1, and 1990
    // gives 2. Before the first era the western year stands in.
    const int eraYear = era ? d.year() - era->year + 1 : d.year();
    QString out;
    int i = 0;
    // Counts how often the letter repeats from i, in either case, without moving i. Each branch
    // caps the count to its longest pattern and the end of the loop advances by that much, so
    // "mmm" in March is read as "mm" and then "m" and gives "033".
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        int n = 0;
        if (c == QLatin1Char('g')) {
            n = std::min(run(c), 3);
            if (n == 3)
                out += name;
            else if (n == 2)
                out += name.left(1);
            else if (era)
                out += QLatin1Char(era->initial);
        } else if (c == QLatin1Char('e')) {
            n = std::min(run(c), 2);
            out += n == 2 ? QStringLiteral("%1").arg(eraYear, 2, 10, QLatin1Char('0')) : QString::number(eraYear);
        } else if (c == QLatin1Char('y')) {
            n = run(c);
            // Three or more letters give the full year and use up at most four of them; one or two
            // give the last two digits, so 1989 becomes "89".
            if (n >= 3) {
                n = 4 <= n ? 4 : n;
                out += QString::number(d.year());
            } else {
                n = std::min(n, 2);
                out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
            }
        } else if (c == QLatin1Char('m')) {
            n = std::min(run(c), 2);
            out += n == 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
        } else if (c == QLatin1Char('d')) {
            n = std::min(run(c), 2);
            out += n == 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
        } else {
            n = 1;
            out += format[i];
        }
        i += n;
    }
    return out;
}

// ---- drives ----
QString SysBlockAttribute(const QString &device, const QString &attribute)
{
    // /dev/sdb1 -> /sys/class/block/sdb1/../removable, /dev/sr0 -> /sys/class/block/sr0/removable
    const QString name = QFileInfo(device).fileName();
    // The entry's own attribute is tried first, which answers for a whole disk. A partition has
    // none, and ".." then leads through the sysfs link to the disk's directory; shortening the
    // path as text would lose that step.
    for (const QString &p : {QStringLiteral("/sys/class/block/%1/%2").arg(name, attribute),
                             QStringLiteral("/sys/class/block/%1/../%2").arg(name, attribute)}) {
        QByteArray bytes;
        if (FileSystem::ReadFileWhole(p, &bytes))
            return QString::fromLatin1(bytes).trimmed();
    }
    return QString();
}

int DriveTypeOf(const QStorageInfo &volume)
{
    const QString device = QString::fromLocal8Bit(volume.device());
    const QString fs = QString::fromLatin1(volume.fileSystemType()).toLower();
    const QString root = volume.rootPath();
    // Optical drives are tested first because "/dev/sr0" also matches the "/dev/" test below,
    // which would answer removable or fixed.
    if (device.startsWith(QStringLiteral("/dev/sr")) || fs == QStringLiteral("iso9660") || fs == QStringLiteral("udf"))
        return DRIVE_CDROM;
    if (fs.startsWith(QStringLiteral("nfs")) || fs == QStringLiteral("cifs") || fs == QStringLiteral("smb3") ||
        fs.startsWith(QStringLiteral("fuse.sshfs")))
        return DRIVE_REMOTE;
    if (device.startsWith(QStringLiteral("/dev/"))) {
        // The mount place counts as well as the kernel's flag, since external USB disks often
        // report 0 there although the desktop mounts them under these folders.
        if (SysBlockAttribute(device, QStringLiteral("removable")) == QStringLiteral("1") ||
            root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/")))
            return DRIVE_REMOVABLE;
        return DRIVE_FIXED;
    }
    return 0; // cannot tell (virtual file systems)
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString FormatWareki(const QDateTime &value, const QString &format)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    // The split is at midnight of 2019/05/01. Earlier values go through the pattern scanner; from
    // then on just the lower-case ggg, e, mm, m, dd and d are replaced and other text stays as it
    // stands.
    if (value < QDateTime(QDate(2019, 5, 1), QTime(0, 0)))
        return FormatEraDate(d, format);

    // 2019 gives 1 and 2026 gives 8.
    const QString year = QString::number(d.year() - 2018);
    if (format == QStringLiteral("ggg"))
        return QStringLiteral("令和");
    if (format == QStringLiteral("e"))
        return year;
    if (format == QStringLiteral("m"))
        return QString::number(d.month());
    if (format == QStringLiteral("d"))
        return QString::number(d.day());

    QString s = format;
    s.replace(QStringLiteral("ggg"), QStringLiteral("令和"));
    s.replace(QStringLiteral("e"), year);
    // The two-letter patterns go before the one-letter ones; otherwise "mm" in March would turn
    // into "33" instead of "03". The digits put in hold no pattern letters, so later replacements
    // leave them alone.
    s.replace(QStringLiteral("mm"), QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
    s.replace(QStringLiteral("dd"), QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
    s.replace(QStringLiteral("m"), QString::number(d.month()));
    s.replace(QStringLiteral("d"), QString::number(d.day()));
    return s;
}

QString FormatWareki(const QDate &value, const QString &format)
{
    if (!value.isValid())
        return QString();
    // Midnight puts 2019/05/01 itself exactly on the era boundary, so it counts as 令和.
    return FormatWareki(QDateTime(value, QTime(0, 0)), format);
}

QString FormatWareki(const QString &value, const QString &format)
{
    // CDate is reached just for text that reads as a date; anything else gives an empty text
    // instead of an error.
    if (!IsDate(value))
        return QString();
    return FormatWareki(CDate(value), format);
}

QString KeptBlanks(const QString &shown, const QString &asRead)
{
    // Gives back the text as read when the two differ by trailing blanks alone, so an unedited "AB
    // " shown as "AB" is not taken for a change. A real edit, such as "AC", is returned as shown.
    return shown != asRead && shown == RTrim(asRead) ? asRead : shown;
}

QString PadLeft(const QString &text, int16_t length, const QString &fill)
{
    // Text that is long enough is returned whole, never cut, and even an empty fill is accepted
    // then.
    if (text.size() >= length)
        return text;
    if (fill.isEmpty())
        AppError::Raise(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"), QStringLiteral("PadLeft"));
    // Just the first character of fill is used: "7" padded to 3 with "0" gives "007".
    return QString(length - text.size(), fill[0]) + text;
}

// Trailing blanks are dropped but leading ones stay part of the condition.
QString ConditionText(const QString &typed) { return IsEmptyText(typed) ? QString() : RTrim(typed); }

QString EscapeSql(const QString &text, bool likeMode)
{
    // Most texts hold no quote: they go as they are (a list's hundreds of keys a statement).
    if (!likeMode && !text.contains(QLatin1Char('\'')))
        return text;
    QString s = text;
    // Doubling the quote keeps it inside a single-quoted SQL literal: "O'Neil" becomes "O''Neil".
    // The surrounding quotes are left to the caller.
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    if (likeMode) {
        // Brackets first, so the brackets added below are not escaped again.
        s.replace(QLatin1Char('['), QStringLiteral("[[]"));
        // Each wildcard is put in a bracket class of its own so that it matches itself: "[5%"
        // becomes "[[]5[%]".
        s.replace(QLatin1Char('%'), QStringLiteral("[%]"));
        s.replace(QLatin1Char('_'), QStringLiteral("[_]"));
        s.replace(QLatin1Char('-'), QStringLiteral("[-]"));
    }
    return s;
}

QString FormatZip(const QString &text)
{
    // "1234567" becomes "123-4567". Text that has a hyphen already, or fewer than four characters,
    // is returned unchanged; digits are not checked.
    if (!text.contains(QLatin1Char('-')) && text.size() >= 4)
        return text.left(3) + QLatin1Char('-') + text.mid(3);
    return text;
}

int16_t GetAge(const QString &birth, const QString &base)
{
    try {
        // Zero stands for an unreadable date, a birth after the base date and any failure, as well
        // as for an age under one year.
        if (!IsDate(birth) || !IsDate(base))
            return 0;
        const QDateTime b = CDate(birth);
        const QDateTime t = CDate(base);
        if (b > t)
            return 0;
        int age = t.date().year() - b.date().year();
        // The year is not complete until the birthday: born 2000/05/10, the age on 2024/05/09 is
        // 24 - 1 = 23, and a day later 24.
        if (t.date().month() < b.date().month() ||
            (t.date().month() == b.date().month() && t.date().day() < b.date().day()))
            --age;
        return CInt(static_cast<double>(age));
    } catch (...) {
        return 0;
    }
}

QString NormalizeDateStr(const QString &text)
{
    QString s = RTrim(text);
    if (s.isEmpty())
        return QString();
    if (s.contains(QChar(0x5E74))) { // 年: "2026年12月1日", as the date reading takes it
        if (!IsDate(s))
            return QString();
        // What follows the first blank, such as a time, is carried over: "2026年12月1日 10:30"
        // becomes "2026/12/01 10:30".
        const int blank = s.indexOf(QLatin1Char(' '));
        s = CDate(s).date().toString(QStringLiteral("yyyy/MM/dd")) + (blank < 0 ? QString() : s.mid(blank));
    }
    if (!s.contains(QLatin1Char('/'))) {
        // Without slashes exactly eight characters are accepted, cut as 4, 2 and 2: "20261201"
        // becomes "2026/12/01". Whether that is a real date is decided by the last check.
        if (s.size() != 8)
            return QString();
        s = s.left(4) + QLatin1Char('/') + s.mid(4, 2) + QLatin1Char('/') + s.mid(6, 2);
    }
    // Text typed with slashes passes as it is, less trailing blanks: "2026/1/5" gets no zeros
    // added. A date before 1753/01/01 is answered like an unreadable one.
    if (IsDate(s) && CDate(s).date() >= QDate(1753, 1, 1))
        return s;
    return QString();
}

bool IsNumStr(const QString &text, bool defaultValue)
{
    const QString s = RTrim(text);
    if (s.isEmpty())
        return defaultValue;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Checks the characters and not their order, so "1,234.5" passes and so does a lone "-".
        // Full-width digits and a leading blank fail.
        if (!((u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u',' || u == u'.'))
            return false;
    }
    return true;
}

QString GetDriveByType(int driveType)
{
    // DriveTypeOf answers 0 for a volume it cannot place, so letting 0 through would return some
    // virtual file system.
    if (driveType <= 1)
        return QString();
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // Sorted by mount path, so that with several matching drives the answer does not depend on the
    // order they were mounted in.
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo &a, const QStorageInfo &b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo &v : volumes) {
        if (!v.isValid() || !v.isReady())
            continue;
        if (DriveTypeOf(v) == driveType)
            return v.rootPath();
    }
    return QString();
}

QString JoinName(const QString &family, const QString &given)
{
    const QString f = RTrim(family);
    const QString g = RTrim(given);
    // With one part empty the other stands alone, without the full-width blank that otherwise
    // joins them.
    if (g.isEmpty())
        return f;
    if (f.isEmpty())
        return g;
    // One text made, of the length of the whole.
    QString joined;
    joined.reserve(f.size() + 1 + g.size());
    joined += f;
    joined += QChar(u'　');
    joined += g;
    return joined;
}

bool ShowCsvSaveDialog(QString &fileName, QWidget *parent)
{
    try {
        QString folder, file;
        {
            // The block ends this profile's life before the dialog opens; saving makes a new one
            // afterwards.
            clsProfile profile;
            folder = profile.GetValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvPath"), QString());
            file = profile.GetValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), QString());
        }
        folder = ToSlashes(folder);
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');

        FileDialogRequest req;
        req.DialogMode = FileDialogRequest::Save;
        req.Title = QStringLiteral("名前を付けて保存");
        req.Folder = folder;
        req.FileName = file;
        req.Filter = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|") + QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|") +
                     QStringLiteral("ｶﾝﾏ区切り csvﾌｧｲﾙ (*.csv)|*.csv|");
        // Counted from 1, so this preselects the csv entry.
        req.FilterIndex = 3;
        req.ConfirmOverwrite = true;
        // A cancel arrives as an exception and leaves fileName untouched; the handler below tells
        // it from a real failure by its number and shows no message.
        req.CancelError = true;
        const QString chosen = ToSlashes(ShowFileDialog(req, parent));

        fileName = chosen;
        // A name the write will refuse (a link, a named pipe, a file the program keeps) is no
        // default for the next list: the one before stays.
        if (!FileSystem::ChosenFileRefusal(chosen).isEmpty())
            return true;
        // The folder keeps its slash: "/home/data/list.csv" is stored as "/home/data/" and
        // "list.csv".
        const int cut = chosen.lastIndexOf(QLatin1Char('/'));
        clsProfile profile;
        profile.SaveValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvPath"), chosen.left(cut + 1));
        profile.SaveValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), chosen.mid(cut + 1));
        return true;
    } catch (const AppError &e) {
        if (e.Number() == ERR_CANCEL)
            return false;
        ShowError(e);
        return false;
    } catch (...) {
        ShowError();
        return false;
    }
}

QString GetDBFilePath()
{
    clsProfile profile;
    const QString folder = profile.GetPath(QStringLiteral("DB"), QStringLiteral("Path"), QString());
    const QString name = ToSlashes(profile.GetValue(QStringLiteral("DB"), QStringLiteral("Database"), QString()));
    // Without a folder the name is the current folder's file (as the platform opens it): named
    // whole, so that every message and log line says where it is.
    const QString path = BuildPath(folder, name);
    // An empty path stays empty; made absolute, it would name the current folder and look like a
    // setting.
    return path.isEmpty() || HasDrivePart(path) ? path : QDir::current().absoluteFilePath(path);
}

QString GetKakakuPath()
{
    // The installed program keeps the archives with the rest of the workshop's data, in the
    // folder its settings file names; without that key they sit in the program folder.
    QString folder;
    // The profile is read just when a settings file was located; otherwise the program folder's
    // default applies.
    if (!clsProfile::Locate().isEmpty())
        folder = clsProfile().GetPath(QStringLiteral("Kakaku"), QStringLiteral("Path"), QString());
    if (Trim(folder).isEmpty())
        folder = BuildPath(AppInfo::Path(), QStringLiteral("kakaku"));
    return folder;
}

QString GetDefBackupPath() { return BuildPath(ToSlashes(AppInfo::Path()), QStringLiteral("backup")); }

QString GetBackupPath()
{
    QString folder;
    {
        clsProfile profile;
        folder = profile.GetPath(QStringLiteral("Backup"), QStringLiteral("Path"), QString());
    }
    if (Trim(folder).isEmpty()) {
        folder = GetDefBackupPath();
        int err = 0;
        // Just the default folder is created on demand. A folder from the settings is returned
        // without a look at whether it exists.
        if (!QFileInfo(folder).isDir() && !FileSystem::MakeFolders(folder, &err))
            AppError::Raise(76, QStringLiteral("パスが見つかりません。"), QStringLiteral("GetBackupPath"));
    }
    return folder;
}

QString SaveBackupPath(const QString &folder)
{
    // Made a full path first, since the comparison with the default is one of plain text. The
    // default is stored by deleting the section, which makes GetBackupPath fall back to it.
    const QString full = GetFullPath(folder);
    clsProfile profile;
    // Letter case counts: on this system "Backup" and "backup" are two folders.
    const bool stored = full == GetDefBackupPath()
                            ? profile.DeleteSection(QStringLiteral("Backup"))
                            : profile.SaveValue(QStringLiteral("Backup"), QStringLiteral("Path"), full);
    if (stored)
        return QString();
    QString why;
    // Called for the reason it writes into why, which becomes part of the message; its answer is
    // not needed.
    profile.CanSave(&why);
    // The three texts go in with a single arg call, so a "%2" or "%3" inside a folder name is not
    // taken for a placeholder.
    return QStringLiteral(
               "バックアップ先 '%1' を設定ファイル '%2' に保存できません。%3次回のバックアップ先は元のままです。")
        .arg(QDir::toNativeSeparators(full), QDir::toNativeSeparators(profile.Path()), why);
}

void WriteSqlLog(const QString &sql)
{
    // Nothing is written before a logger exists, even with the trace switched on.
    if (gLogger && g_sqlTrace)
        gLogger->WriteLog(sql);
}

bool SqlTraceEnabled() { return g_sqlTrace; }

void SetSqlTraceEnabled(bool on) { g_sqlTrace = on; }

void ShellOpenFile(const QString &path)
{
    // Exceptions, including those of an installed hook, end here, so the caller does not learn
    // that opening failed.
    try {
        DesktopOpen(path);
    } catch (...) {
    }
}
