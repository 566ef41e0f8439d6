// The settings-file reader and writer.
#include "core/basCommon.h"
#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"
#include "prices/clsKDBManager.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "support/app/AppFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SettingsFileTest : public AppFolderFixture {};

TEST_F(SettingsFileTest, MissingFileFailsAndCreatesNothing)
{
    QFile::remove(IniPath());
    try {
        clsProfile p;
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_EQ(e.Description(), QStringLiteral("INIﾌｧｲﾙが見つかりません。"));
        EXPECT_TRUE(e.Source().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(IniPath()));
}

// The installed program has no settings file beside it: the one in the user's data folder serves,
// and the full paths it names stay what they are whichever program folder runs (a rebuilt or
// moved program finds the same database, backups and price archives). A settings file beside
// the executable still comes first.
TEST_F(SettingsFileTest, TheDataFolderServesWhenTheProgramFolderHasNone)
{
    const QString data = Folder().FilePath(QStringLiteral("share/Kelmora"));
    AppInfo::SetDataPath(data);
    QDir().mkpath(data);
    const QByteArray full = "[DB]\nPath=" + data.toUtf8() +
                            "/data\nDatabase=Kelmora.mdb\n[Kakaku]\nPath=" + data.toUtf8() +
                            "/kakaku\n[Backup]\nPath=" + data.toUtf8() + "/backup\n";
    QFile f(data + QStringLiteral("/Kelmora.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(full);
    f.close();

    // beside the executable first
    EXPECT_EQ(clsProfile().Path(), IniPath());
    EXPECT_EQ(GetDBFilePath(), Folder().Path() + QStringLiteral("/data/Kelmora.mdb"));
    EXPECT_EQ(clsKDBManager::KakakuFolder(), Folder().Path() + QStringLiteral("/kakaku"));

    QFile::remove(IniPath());
    for (const QString &program : {Folder().Path(), Folder().FilePath(QStringLiteral("lib/kelmora"))}) {
        AppInfo::SetPath(program);
        EXPECT_EQ(clsProfile::Locate(), data + QStringLiteral("/Kelmora.ini"));
        EXPECT_EQ(clsProfile().Path(), data + QStringLiteral("/Kelmora.ini"));
        EXPECT_EQ(GetDBFilePath(), data + QStringLiteral("/data/Kelmora.mdb"));
        EXPECT_EQ(GetBackupPath(), data + QStringLiteral("/backup"));
        EXPECT_EQ(clsKDBManager::KakakuFolder(), data + QStringLiteral("/kakaku"));
        // a relative path is still taken under the program folder
        EXPECT_EQ(GetFullPath(QStringLiteral("image")), program + QStringLiteral("/image"));
    }
    AppInfo::SetPath(Folder().Path());

    // neither: the settings file is missing
    QFile::remove(data + QStringLiteral("/Kelmora.ini"));
    EXPECT_TRUE(clsProfile::Locate().isEmpty());
    EXPECT_THROW(clsProfile(), AppError);
}

TEST_F(SettingsFileTest, ReadsDefaultsEmptyValuesAndAnyLetterCase)
{
    WriteIni(DefaultIniText() + "[Extra]\nEmpty=\nSpaced =  value  \n");
    clsProfile p;
    EXPECT_EQ(p.Path(), Folder().Path() + QStringLiteral("/Kelmora.ini"));
    EXPECT_EQ(p.GetValue(QStringLiteral("DB"), QStringLiteral("UserId"), QStringLiteral("x")), QStringLiteral("Admin"));
    EXPECT_EQ(p.GetValue(QStringLiteral("db"), QStringLiteral("provider"), QString()), QStringLiteral("SQLite"));
    EXPECT_EQ(p.GetValue(QStringLiteral("Extra"), QStringLiteral("Empty"), QStringLiteral("0")), QString());
    EXPECT_EQ(p.GetValue(QStringLiteral("Extra"), QStringLiteral("Missing"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(p.GetValue(QStringLiteral("Nowhere"), QStringLiteral("Key"), QStringLiteral("def")),
              QStringLiteral("def"));
    EXPECT_EQ(p.GetValue(QStringLiteral("Extra"), QStringLiteral("Spaced"), QString()), QStringLiteral("value"));
}

TEST_F(SettingsFileTest, WritesAreSeenByTheNextReader)
{
    clsProfile().SaveValue(QStringLiteral("frmCustomer"), QStringLiteral("Top"), QStringLiteral("1200"));
    clsProfile().SaveValue(QStringLiteral("FRMCUSTOMER"), QStringLiteral("top"), QStringLiteral("1500"));
    clsProfile().SaveValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), QStringLiteral("一覧.csv"));
    clsProfile p;
    EXPECT_EQ(p.GetValue(QStringLiteral("frmCustomer"), QStringLiteral("Top"), QString()), QStringLiteral("1500"));
    EXPECT_EQ(p.GetValue(QStringLiteral("SaveFile"), QStringLiteral("EstCsvFile"), QString()),
              QStringLiteral("一覧.csv"));
    p.DeleteSection(QStringLiteral("frmcustomer"));
    EXPECT_EQ(p.GetValue(QStringLiteral("frmCustomer"), QStringLiteral("Top"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    p.DeleteSection(QStringLiteral("NoSuchSection"));
    // the rest of the file is untouched
    EXPECT_EQ(p.GetValue(QStringLiteral("Misc"), QStringLiteral("SYSDATE"), QString()), QStringLiteral("2026/04/01"));
}

TEST_F(SettingsFileTest, LongValuesAreCutTo999BytesWithoutSplittingACharacter)
{
    const QString ascii(1200, QLatin1Char('a'));
    const QString kana = QStringLiteral("a") + QString(400, QChar(0x3042)); // "a" + 400 x あ
    clsProfile p;
    p.SaveValue(QStringLiteral("Long"), QStringLiteral("Ascii"), ascii);
    p.SaveValue(QStringLiteral("Long"), QStringLiteral("Kana"), kana);
    EXPECT_EQ(p.GetValue(QStringLiteral("Long"), QStringLiteral("Ascii"), QString()), ascii.left(999));
    const QString cut = p.GetValue(QStringLiteral("Long"), QStringLiteral("Kana"), QString());
    EXPECT_TRUE(kana.startsWith(cut));
    EXPECT_LE(cut.toUtf8().size(), 999);
    EXPECT_GT(cut.toUtf8().size(), 996);
    // a long default is cut the same way
    EXPECT_EQ(p.GetValue(QStringLiteral("Long"), QStringLiteral("None"), ascii), ascii.left(999));

    // a Shift JIS file counts its own bytes: two per kana
    const QString kana600 = QStringLiteral("a") + QString(600, QChar(0x3042));
    QFile::remove(IniPath());
    Folder().WriteFile(QStringLiteral("Kelmora.ini"),
                       ToCp932(QStringLiteral("[Long]\nKana=") + kana600 + QStringLiteral("\n")));
    const QString sjis = clsProfile().GetValue(QStringLiteral("Long"), QStringLiteral("Kana"), QString());
    EXPECT_EQ(sjis, kana600.left(1 + 499));
}

TEST_F(SettingsFileTest, PathsAreMadeAbsolute)
{
    WriteIni(DefaultIniText() + "[Image]\nPath=/srv/images\n[Text]\nPath=  \n");
    clsProfile p;
    EXPECT_EQ(p.GetPath(QStringLiteral("Log"), QStringLiteral("Path"), QString()),
              Folder().Path() + QStringLiteral("/log"));
    EXPECT_EQ(p.GetPath(QStringLiteral("Image"), QStringLiteral("Path"), QString()), QStringLiteral("/srv/images"));
    EXPECT_EQ(p.GetPath(QStringLiteral("Text"), QStringLiteral("Path"), QString()), QString());
    EXPECT_EQ(p.GetPath(QStringLiteral("Nowhere"), QStringLiteral("Path"), QString()), QString());
}

// The file is read once into memory and served from there until it changes: many reads of
// many keys read it once; another program's change is seen at the next read, whether it renames
// a new file into place with the same size and time or writes the file again; a write through
// clsProfile changes only its key's line and is seen at once.
TEST_F(SettingsFileTest, TheFileIsReadOncePerChange)
{
    WriteIni(DefaultIniText() + "[Extra]\nValue=abc\n");
    // An hour old: the stamp of a file that old tells every later change.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const auto age = [&](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    age(IniPath());
    const auto value = [] {
        return clsProfile().GetValue(QStringLiteral("Extra"), QStringLiteral("Value"), QString());
    };

    quint64 reads = clsProfile::FileReads();
    for (int i = 0; i < 10; ++i) {
        clsProfile p;
        EXPECT_EQ(p.GetValue(QStringLiteral("DB"), QStringLiteral("UserId"), QString()), QStringLiteral("Admin"));
        EXPECT_EQ(p.GetValue(QStringLiteral("Misc"), QStringLiteral("SYSDATE"), QString()),
                  QStringLiteral("2026/04/01"));
        EXPECT_EQ(value(), QStringLiteral("abc"));
    }
    EXPECT_EQ(clsProfile::FileReads() - reads, 1u);

    // Another program renames a new file of the same size and time into place.
    const QString other = Folder().FilePath(QStringLiteral("other.ini"));
    QByteArray text = Folder().ReadFile(QStringLiteral("Kelmora.ini"));
    text.replace("Value=abc", "Value=xyz");
    Folder().WriteFile(QStringLiteral("other.ini"), text);
    age(other);
    ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(IniPath()).constData()), 0);
    reads = clsProfile::FileReads();
    EXPECT_EQ(value(), QStringLiteral("xyz"));
    EXPECT_EQ(value(), QStringLiteral("xyz"));
    EXPECT_EQ(clsProfile::FileReads() - reads, 1u);

    // It writes the file again in place. (A file changed a moment ago is read again on every use,
    // as a second change within the same tick of the file system's clock could keep its stamp,
    // until it is old.)
    {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        text.replace("Value=xyz", "Value=uvw");
        f.write(text);
    }
    EXPECT_EQ(value(), QStringLiteral("uvw"));
    age(IniPath());
    reads = clsProfile::FileReads();
    EXPECT_EQ(value(), QStringLiteral("uvw"));
    EXPECT_EQ(value(), QStringLiteral("uvw"));
    EXPECT_EQ(clsProfile::FileReads() - reads, 1u);

    // A write through clsProfile: only its key's line changes, and the next read sees it.
    clsProfile().SaveValue(QStringLiteral("extra"), QStringLiteral("VALUE"), QStringLiteral("new"));
    EXPECT_EQ(value(), QStringLiteral("new"));
    text.replace("Value=uvw", "Value=new");
    EXPECT_EQ(Folder().ReadFile(QStringLiteral("Kelmora.ini")), text);
}

// A save of the program's own is served from memory and hands the kept-file registry what it
// wrote. A window's position saved (two keys, over and over) reads no settings file back, asks
// the registry's keys nothing, and every look-up after it keeps the backup folder as before. A
// save of a key the registry reads (the backup folder, in any letter case), or the removal of its
// section, is asked about at the next look-up, still with no file read. Another program's change
// is seen at the next look-up: here a file renamed into place with the size and the modification
// time of the program's own version.
TEST_F(SettingsFileTest, AnOwnSaveIsNotReadBackAndAnotherWritersChangeIsSeen)
{
    const auto forgetFolders = qScopeGuard([] {
        for (const char *key : {"kakaku", "items", "backup", "log", "postal"})
            FileSystem::KeepFromChosenNames(QLatin1String(key), {});
        FileSystem::KeepNamesFrom({});
    });
    const QString set = QStringLiteral("/Kelmora20260301093000.mdb");
    const QString first = Folder().FilePath(QStringLiteral("backupA")),
                  moved = Folder().FilePath(QStringLiteral("backupB")),
                  other = Folder().FilePath(QStringLiteral("backupC"));
    for (const QString &folder : {first, moved, other}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        Folder().WriteFile(QDir(Folder().Path()).relativeFilePath(folder + set), "a backup set");
    }
    const auto kept = [&](const QString &folder) { return !FileSystem::KeptFileRefusal(folder + set).isEmpty(); };
    const auto backupPath = [] {
        return clsProfile().GetValue(QStringLiteral("Backup"), QStringLiteral("Path"), QString());
    };
    ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("Backup"), QStringLiteral("Path"), first));
    clsDbManager::KeepOwnFolders();
    ASSERT_TRUE(kept(first));
    ASSERT_FALSE(kept(moved));
    // A first save after the registry asked: the settings file it asked about may have been too
    // new then to be trusted; from here on the program's own versions are.
    ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("frmTest"), QStringLiteral("Top"), QStringLiteral("0")));

    quint64 reads = clsProfile::FileReads();
    int asked = FileSystem::KeptNamesAsked();
    for (int i = 1; i <= 20; ++i) {
        clsProfile settings;
        ASSERT_TRUE(settings.SaveValue(QStringLiteral("frmTest"), QStringLiteral("Top"), QString::number(i)));
        ASSERT_TRUE(settings.SaveValue(QStringLiteral("frmTest"), QStringLiteral("Left"), QString::number(-i)));
        EXPECT_TRUE(kept(first));
        EXPECT_EQ(settings.GetLong(QStringLiteral("frmTest"), QStringLiteral("Left"), QString()), -i);
    }
    ASSERT_TRUE(clsProfile().DeleteSection(QStringLiteral("frmOther")));
    EXPECT_TRUE(kept(first));
    EXPECT_EQ(clsProfile::FileReads() - reads, 0u);
    EXPECT_EQ(FileSystem::KeptNamesAsked() - asked, 0);
    EXPECT_EQ(backupPath(), first);

    // A key the registry reads: asked about at the next look-up, the folder named before still kept.
    ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("backup"), QStringLiteral("PATH"), moved));
    EXPECT_TRUE(kept(moved));
    EXPECT_TRUE(kept(first));
    EXPECT_GE(FileSystem::KeptNamesAsked() - asked, 1);
    EXPECT_EQ(clsProfile::FileReads() - reads, 0u);
    asked = FileSystem::KeptNamesAsked();
    ASSERT_TRUE(clsProfile().DeleteSection(QStringLiteral("Backup")));
    EXPECT_FALSE(kept(other));
    EXPECT_GE(FileSystem::KeptNamesAsked() - asked, 1);
    ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("Backup"), QStringLiteral("Path"), moved));
    EXPECT_TRUE(kept(moved));
    EXPECT_EQ(clsProfile::FileReads() - reads, 0u);

    // Another program renames a file into place of the same size and modification time, naming
    // another folder of a name as long.
    QByteArray text = Folder().ReadFile(QStringLiteral("Kelmora.ini"));
    ASSERT_TRUE(text.contains("backupB"));
    text.replace("backupB", "backupC");
    Folder().WriteFile(QStringLiteral("other.ini"), text);
    struct stat own {};
    ASSERT_EQ(::stat(QFile::encodeName(IniPath()).constData(), &own), 0);
    const struct timespec times[2] = {own.st_atim, own.st_mtim};
    const QByteArray otherIni = QFile::encodeName(Folder().FilePath(QStringLiteral("other.ini")));
    ASSERT_EQ(::utimensat(AT_FDCWD, otherIni.constData(), times, 0), 0);
    ASSERT_EQ(std::rename(otherIni.constData(), QFile::encodeName(IniPath()).constData()), 0);
    EXPECT_TRUE(kept(other));
    EXPECT_EQ(backupPath(), other);
    EXPECT_GE(clsProfile::FileReads() - reads, 1u);
}

// Another program (a second workstation sharing the settings file, an editor) names another backup
// folder after the registry's last look-up, and the program then saves a key the registry does not
// read (a window's position): that save carries the other program's change with it, so the next
// look-up keeps the folder it names. The change is made each way another program makes one: a
// file renamed into place, a write into the file itself at the same size and modification time,
// and, with the settings file a symbolic link, the link pointed at another file.
TEST_F(SettingsFileTest, AnotherWritersChangeBeforeAnOwnSaveIsSeen)
{
    const auto forgetFolders = qScopeGuard([] {
        for (const char *key : {"kakaku", "items", "backup", "log", "postal"})
            FileSystem::KeepFromChosenNames(QLatin1String(key), {});
        FileSystem::KeepNamesFrom({});
    });
    enum class Change { Renamed, InPlace, Relinked };
    for (const Change change : {Change::Renamed, Change::InPlace, Change::Relinked}) {
        SCOPED_TRACE(int(change));
        const QString set = QStringLiteral("/Kelmora20260301093000.mdb");
        // Folders of their own each way: the registry keeps a folder named once as long as it runs.
        const QByteArray was = "backupB" + QByteArray::number(int(change)),
                         now = "backupC" + QByteArray::number(int(change));
        const QString named = Folder().FilePath(QString::fromLatin1(was)),
                      other = Folder().FilePath(QString::fromLatin1(now));
        for (const QString &folder : {named, other}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            Folder().WriteFile(QDir(Folder().Path()).relativeFilePath(folder + set), "a backup set");
        }
        const QByteArray ini = QFile::encodeName(IniPath());
        const QByteArray target = QFile::encodeName(Folder().FilePath(QStringLiteral("target1.ini")));
        if (change == Change::Relinked) {
            ASSERT_EQ(std::rename(ini.constData(), target.constData()), 0);
            ASSERT_EQ(::symlink(target.constData(), ini.constData()), 0);
        }
        const auto kept = [&](const QString &folder) { return !FileSystem::KeptFileRefusal(folder + set).isEmpty(); };
        ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("Backup"), QStringLiteral("Path"), named));
        clsDbManager::KeepOwnFolders();
        ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("frmTest"), QStringLiteral("Top"), QStringLiteral("1")));
        ASSERT_TRUE(kept(named));
        ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("frmTest"), QStringLiteral("Top"), QStringLiteral("2")));
        ASSERT_TRUE(kept(named));
        ASSERT_FALSE(kept(other));

        QByteArray text;
        {
            QFile f(IniPath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            text = f.readAll();
        }
        ASSERT_TRUE(text.contains(was));
        text.replace(was, now);
        struct stat own {};
        ASSERT_EQ(::stat(ini.constData(), &own), 0);
        const struct timespec times[2] = {own.st_atim, own.st_mtim};
        if (change == Change::InPlace) {
            QFile f(IniPath());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_EQ(f.write(text), text.size());
            f.close();
            ASSERT_EQ(::utimensat(AT_FDCWD, ini.constData(), times, 0), 0);
        } else {
            const QByteArray written = QFile::encodeName(Folder().FilePath(QStringLiteral("target2.ini")));
            Folder().WriteFile(QStringLiteral("target2.ini"), text);
            ASSERT_EQ(::utimensat(AT_FDCWD, written.constData(), times, 0), 0);
            if (change == Change::Renamed) {
                ASSERT_EQ(std::rename(written.constData(), ini.constData()), 0);
            } else {
                const QByteArray link = QFile::encodeName(Folder().FilePath(QStringLiteral("link.ini")));
                ASSERT_EQ(::symlink(written.constData(), link.constData()), 0);
                ASSERT_EQ(std::rename(link.constData(), ini.constData()), 0);
            }
        }
        // The program's own save of a key the registry does not read, before any look-up.
        ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("frmTest"), QStringLiteral("Top"), QStringLiteral("3")));
        EXPECT_EQ(clsProfile().GetValue(QStringLiteral("Backup"), QStringLiteral("Path"), QString()), other);
        EXPECT_TRUE(kept(other));

        // Back to a plain settings file for the next way.
        QFile::remove(IniPath());
        Folder().WriteFile(QStringLiteral("Kelmora.ini"), text);
        QFile::remove(Folder().FilePath(QStringLiteral("target1.ini")));
        QFile::remove(Folder().FilePath(QStringLiteral("target2.ini")));
    }
}

// Another program changes the settings file twice in a row: once before the program's own save
// reads it, and again while the save's look-up asks the registry's keys (here, from inside the
// asking, to make the moment sure). The registry has answered only for the second version, and the
// save puts back the first with its own key: the folder the first names is asked about at the next
// look-up, since the save did not replace a version the keys were asked about.
TEST_F(SettingsFileTest, AnOwnSaveOfAVersionNeverAskedAboutIsAskedAbout)
{
    const auto forget = qScopeGuard([] {
        FileSystem::KeepFromChosenNames(QStringLiteral("probe"), {});
        FileSystem::KeepNamesFrom({});
    });
    const QString first = Folder().FilePath(QStringLiteral("probe1")),
                  second = Folder().FilePath(QStringLiteral("probe2"));
    for (const QString &folder : {first, second}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        Folder().WriteFile(QDir(Folder().Path()).relativeFilePath(folder + QStringLiteral("/a.txt")), "kept");
    }
    const auto kept = [](const QString &folder) {
        return !FileSystem::KeptFileRefusal(folder + QStringLiteral("/a.txt")).isEmpty();
    };
    // Another program's version of the file: the current text with one folder's name for the other.
    const auto putInPlace = [&](const QByteArray &from, const QByteArray &to) {
        QFile f(IniPath());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = f.readAll();
        f.close();
        text.replace(from, to);
        Folder().WriteFile(QStringLiteral("other.ini"), text);
        return std::rename(QFile::encodeName(Folder().FilePath(QStringLiteral("other.ini"))).constData(),
                           QFile::encodeName(IniPath()).constData()) == 0;
    };
    ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("Probe"), QStringLiteral("Path"), first));
    bool armed = false, changed = false;
    FileSystem::KeepAsNamedNow(QStringLiteral("probe"), [&] {
        if (armed) {
            armed = false;
            changed = putInPlace("probe2", "probe1");
        }
        return QList<FileSystem::KeptFile>{
            {clsProfile().GetPath(QStringLiteral("Probe"), QStringLiteral("Path"), QString()),
             QStringLiteral("試しのフォルダ"), QStringLiteral(".*")}};
    });
    FileSystem::KeepNamesFrom({clsProfile().Path()});
    ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("frmTest"), QStringLiteral("Top"), QStringLiteral("1")));
    ASSERT_TRUE(kept(first));
    ASSERT_FALSE(kept(second));

    ASSERT_TRUE(putInPlace("probe1", "probe2"));
    armed = true;
    ASSERT_TRUE(clsProfile().SaveValue(QStringLiteral("frmTest"), QStringLiteral("Top"), QStringLiteral("2")));
    ASSERT_TRUE(changed);
    EXPECT_EQ(clsProfile().GetValue(QStringLiteral("Probe"), QStringLiteral("Path"), QString()), second);
    EXPECT_TRUE(kept(second));
}
} // namespace
