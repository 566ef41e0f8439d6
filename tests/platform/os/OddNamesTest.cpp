// Names that stand for something else than the file a caller means: a name the clerk chooses
// that is the database in use (by any spelling, or a second hard link to it), its journal, its
// task mark or the settings file; and a name the program reads under which a folder, a named pipe
// or a link to one stands. The one is refused naming the file and what it is, nothing written;
// the other is refused naming what stands there, never opened and never waited on.
#include "FileBytes.h"
#include "platform/os/FileSystem.h"
#include "platform/os/PrivateProfile.h"
#include "platform/os/TextFile.h"
#include "support/ReadOnlyPath.h"
#include "support/WatchedPipe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every way the program writes a file under a name the clerk chose: whether it says it wrote,
// and the refusal.
const struct {
    const char *what;
    std::function<bool(const QString &, QString *)> write;
} kChosenWriters[] = {
    {"WriteFileWhole", [](const QString &path, QString *refusal) { return WriteFileWhole(path, "a,b\r\n", refusal); }},
    {"Cp932TextWriter",
     [](const QString &path, QString *refusal) {
         Cp932TextWriter w;
         const bool ok = w.OpenReplacing(path) && w.WriteLine(QStringLiteral("見積番号")) && w.Close();
         *refusal = w.Refusal();
         return ok;
     }},
    {"ReplaceFileWhole (a PDF)",
     [](const QString &path, QString *refusal) {
         return FileSystem::ReplaceFileWhole(path, "%PDF-", FileSystem::ReplaceTarget::ChosenFile, refusal);
     }},
};

// The database in use, its journal (not there while nothing is written), its task mark and the
// settings file are kept from chosen names: the name itself, another spelling of it (through
// "..", through a second path to the folder), a second hard link to the file and a journal not
// made yet are each refused naming the kept file and what it is; the file keeps every byte and no
// temporary file is left. Another name in the same folder is written, and so is every name once
// the files are let go.
TEST(ChosenNames, TheFilesInUseAreNeverWrittenOver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    const QString db = dir.filePath(QStringLiteral("data/Kelmora.mdb"));
    const QString ini = dir.filePath(QStringLiteral("Kelmora.ini"));
    FileBytes::Put(db, "SQLite format 3");
    FileBytes::Put(db + QStringLiteral("-task"), "");
    FileBytes::Put(ini, "[DB]\nPath=data\n");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("data"))).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("shortcut"))).constData()),
              0);
    const QString hardLink = dir.filePath(QStringLiteral("out/list.csv"));
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(hardLink).constData()), 0);
    FileSystem::KeepFromChosenNames(
        QStringLiteral("test database"),
        {{db, QStringLiteral("このプログラムが使用中のデータベース")},
         {db + QStringLiteral("-journal"), QStringLiteral("使用中のデータベースのジャーナル")},
         {db + QStringLiteral("-task"), QStringLiteral("使用中のデータベースの保守作業の印")}});
    FileSystem::KeepFromChosenNames(QStringLiteral("test settings"),
                                    {{ini, QStringLiteral("このプログラムの設定ファイル")}});
    const QString refused =
        QStringLiteral("ファイル '%1' に書き込めません。%2 '%3' です。安全のため、何も書き込んでいません。");
    const QString database = QStringLiteral("このプログラムが使用中のデータベース");
    const struct {
        QString name, what, kept;
    } cases[] = {
        {db, database, db},
        {dir.filePath(QStringLiteral("out/../data/Kelmora.mdb")), database, db},
        {dir.filePath(QStringLiteral("shortcut/Kelmora.mdb")), database, db},
        {hardLink, database, db},
        {db + QStringLiteral("-journal"), QStringLiteral("使用中のデータベースのジャーナル"),
         db + QStringLiteral("-journal")},
        {dir.filePath(QStringLiteral("shortcut/Kelmora.mdb-journal")),
         QStringLiteral("使用中のデータベースのジャーナル"), db + QStringLiteral("-journal")},
        {db + QStringLiteral("-task"), QStringLiteral("使用中のデータベースの保守作業の印"),
         db + QStringLiteral("-task")},
        {ini, QStringLiteral("このプログラムの設定ファイル"), ini},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        for (const auto &w : kChosenWriters) {
            SCOPED_TRACE(w.what);
            QString refusal;
            EXPECT_FALSE(w.write(c.name, &refusal));
            EXPECT_EQ(refusal, refused.arg(c.name, c.what, c.kept));
        }
        EXPECT_EQ(FileBytes::Read(db), QByteArray("SQLite format 3"));
        EXPECT_EQ(FileBytes::Read(ini), QByteArray("[DB]\nPath=data\n"));
        EXPECT_FALSE(QFile::exists(db + QStringLiteral("-journal")));
        EXPECT_EQ(QDir(dir.filePath(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("Kelmora.mdb"), QStringLiteral("Kelmora.mdb-task")}));
    }
    for (const auto &w : kChosenWriters) {
        QString refusal;
        EXPECT_TRUE(w.write(dir.filePath(QStringLiteral("data/Kelmora.csv")), &refusal)) << refusal.toStdString();
    }
    // Let go of, the database's name is a name like any other (a hard link is replaced under its
    // own name only).
    FileSystem::KeepFromChosenNames(QStringLiteral("test database"), {});
    FileSystem::KeepFromChosenNames(QStringLiteral("test settings"), {});
    EXPECT_EQ(FileSystem::KeptFileRefusal(db), QString());
    EXPECT_TRUE(WriteFileWhole(hardLink, "a,b\r\n"));
    EXPECT_EQ(FileBytes::Read(db), QByteArray("SQLite format 3"));
}

// The file a link in a kept folder leads to is kept as the link is, at the end of one link or of a
// chain of two (a price archive linked in from a shared folder, an item's picture): every writer of
// a chosen name, the delete and a save of the settings file through a link planted at its name
// refuse it naming the link and what it is, and it keeps its bytes. A file beside it that no link
// leads to is written as any other.
TEST(ChosenNames, TheFileALinkInAKeptFolderLeadsToIsKeptAsTheLinkIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *folder : {"kakaku", "shared", "hop", "pics", "photos"})
        QDir().mkpath(dir.filePath(QLatin1String(folder)));
    auto link = [&](const QString &to, const QString &at) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(dir.filePath(at)).constData()) == 0;
    };
    FileBytes::Put(dir.filePath(QStringLiteral("shared/2024.mdb")), "the prices of 2024");
    FileBytes::Put(dir.filePath(QStringLiteral("shared/2025.mdb")), "the prices of 2025");
    FileBytes::Put(dir.filePath(QStringLiteral("shared/other.mdb")), "no link leads here");
    FileBytes::Put(dir.filePath(QStringLiteral("photos/leg.jpg")), "a picture");
    ASSERT_TRUE(link(dir.filePath(QStringLiteral("shared/2024.mdb")), QStringLiteral("kakaku/2024.mdb")));
    ASSERT_TRUE(link(dir.filePath(QStringLiteral("shared/2025.mdb")), QStringLiteral("hop/2025.mdb")));
    ASSERT_TRUE(link(QStringLiteral("../hop/2025.mdb"), QStringLiteral("kakaku/2025.mdb")));
    ASSERT_TRUE(link(dir.filePath(QStringLiteral("photos/leg.jpg")), QStringLiteral("pics/leg.jpg")));
    const QString ini = dir.filePath(QStringLiteral("Kelmora.ini"));
    const QString prices = QStringLiteral("このプログラムの価格データ"),
                  pictures = QStringLiteral("このプログラムの種目の画像");
    FileSystem::KeepFromChosenNames(QStringLiteral("test links"),
                                    {{dir.filePath(QStringLiteral("kakaku")), prices, QStringLiteral(".*\\.mdb")},
                                     {dir.filePath(QStringLiteral("pics")), pictures, QStringLiteral(".*[.]jpg")},
                                     {ini, QStringLiteral("このプログラムの設定ファイル")}});
    const auto letGo = qScopeGuard([] { FileSystem::KeepFromChosenNames(QStringLiteral("test links"), {}); });
    const struct {
        QString end, bytes, what, kept;
    } cases[] = {
        {dir.filePath(QStringLiteral("shared/2024.mdb")), QStringLiteral("the prices of 2024"), prices,
         dir.filePath(QStringLiteral("kakaku/2024.mdb"))},
        {dir.filePath(QStringLiteral("shared/2025.mdb")), QStringLiteral("the prices of 2025"), prices,
         dir.filePath(QStringLiteral("kakaku/2025.mdb"))},
        {dir.filePath(QStringLiteral("photos/leg.jpg")), QStringLiteral("a picture"), pictures,
         dir.filePath(QStringLiteral("pics/leg.jpg"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.end.toStdString());
        for (const auto &w : kChosenWriters) {
            SCOPED_TRACE(w.what);
            QString refusal;
            EXPECT_FALSE(w.write(c.end, &refusal));
            EXPECT_EQ(refusal, QStringLiteral("ファイル '%1' に書き込めません。%2 '%3' です。安全のため、何も書き込んで"
                                              "いません。")
                                   .arg(c.end, c.what, c.kept));
        }
        QString refusal;
        EXPECT_FALSE(FileSystem::RemoveFile(c.end, &refusal));
        EXPECT_EQ(refusal,
                  QStringLiteral("ファイル '%1' を削除できません。%2 '%3' です。安全のため、削除していません。")
                      .arg(c.end, c.what, c.kept));
        // The settings file's name made a link to it.
        QFile::remove(ini);
        ASSERT_EQ(::symlink(QFile::encodeName(c.end).constData(), QFile::encodeName(ini).constData()), 0);
        EXPECT_FALSE(
            PrivateProfile::WriteString(ini, QStringLiteral("DB"), QStringLiteral("Path"), QStringLiteral("x")));
        EXPECT_EQ(FileBytes::Read(c.end), c.bytes.toUtf8());
        EXPECT_TRUE(QDir(QFileInfo(c.end).absolutePath())
                        .entryList(QDir::Files | QDir::Hidden)
                        .filter(QRegularExpression(QStringLiteral("^[.]")))
                        .isEmpty());
    }
    for (const auto &w : kChosenWriters) {
        QString refusal;
        EXPECT_TRUE(w.write(dir.filePath(QStringLiteral("shared/other.mdb")), &refusal)) << refusal.toStdString();
    }
}

// The one look before an open, a case per cause: a regular file (also behind a link) is read;
// nothing there (also behind a link that leads nowhere) is "not found"; a look the folder's
// permissions refuse says that it cannot tell; a folder, a named pipe, a device or a link to one
// of them is refused naming what stands there; a file where a folder should be says so. The read
// says the same, and a pipe is never opened.
// A name with a second hard link is matched against a kept folder of thousands of files without
// listing the folder at every look-up: the folder is listed once while it stays as it was, and a
// file added to it since (a new hard link there) is found all the same.
TEST(ChosenNames, AHardLinkedNameIsMatchedWithoutListingTheFolderEachTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kakaku"));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(kept) && QDir().mkpath(out));
    for (int i = 0; i < 3000; ++i)
        FileBytes::Put(kept + QStringLiteral("/Kakaku_%1.mdb").arg(i), "an archive");
    auto hardLink = [](const QString &from, const QString &to) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    ASSERT_TRUE(hardLink(kept + QStringLiteral("/Kakaku_7.mdb"), out + QStringLiteral("/価格.csv")));
    // The folder has been quiet for a while.
    const struct timespec past[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(kept).constData(), past, 0), 0);
    FileSystem::KeepFromChosenNames(QStringLiteral("test prices"),
                                    {{kept, QStringLiteral("このプログラムの価格データ"), QStringLiteral(".*\\.mdb")}});
    const QString refused =
        QStringLiteral("ファイル '%1' に書き込めません。このプログラムの価格データ '%2' です。安全のため、"
                       "何も書き込んでいません。");
    const int before = FileSystem::KeptFolderListings();
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(FileSystem::KeptFileRefusal(out + QStringLiteral("/価格.csv")),
                  refused.arg(out + QStringLiteral("/価格.csv"), kept + QStringLiteral("/Kakaku_7.mdb")));
    EXPECT_LE(FileSystem::KeptFolderListings() - before, 1);

    FileBytes::Put(out + QStringLiteral("/new.csv"), "a list");
    ASSERT_TRUE(hardLink(out + QStringLiteral("/new.csv"), kept + QStringLiteral("/Kakaku_9999.mdb")));
    EXPECT_EQ(FileSystem::KeptFileRefusal(out + QStringLiteral("/new.csv")),
              refused.arg(out + QStringLiteral("/new.csv"), kept + QStringLiteral("/Kakaku_9999.mdb")));
    // A hard link between two names outside the kept folder is no kept file.
    FileBytes::Put(out + QStringLiteral("/新.csv"), "a list");
    ASSERT_TRUE(hardLink(out + QStringLiteral("/新.csv"), out + QStringLiteral("/other.csv")));
    EXPECT_EQ(FileSystem::KeptFileRefusal(out + QStringLiteral("/other.csv")), QString());
    FileSystem::KeepFromChosenNames(QStringLiteral("test prices"), {});
}

TEST(FilesToRead, TheLookBeforeAnOpenSaysEachCauseAsWhatItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char *name) { return dir.filePath(QString::fromUtf8(name)); };
    FileBytes::Put(path("plain.txt"), "一行目\n");
    QDir().mkpath(path("folder.txt"));
    QDir().mkpath(path("closed"));
    FileBytes::Put(path("closed/inside.txt"), "中\n");
    WatchedPipe pipe(path("pipe.txt"));
    ASSERT_TRUE(pipe.Made());
    const auto link = [&](const char *to, const char *name) {
        return ::symlink(QFile::encodeName(path(to)).constData(), QFile::encodeName(path(name)).constData());
    };
    ASSERT_EQ(link("plain.txt", "link.txt"), 0);
    ASSERT_EQ(link("pipe.txt", "pipelink.txt"), 0);
    ASSERT_EQ(link("folder.txt", "folderlink.txt"), 0);
    ASSERT_EQ(link("gone.txt", "dangling.txt"), 0);
    const QString odd = QStringLiteral("ファイル '%1' を読み込めません。通常のファイルではなく%2です。");
    const QString oddLink =
        QStringLiteral("ファイル '%1' を読み込めません。通常のファイルではなく、%2を指すシンボリックリンクです。");
    const QString missing = QStringLiteral("ファイル '%1' が見つかりません。");
    using FileSystem::FileFound;
    const struct {
        const char *name;
        FileFound what;
        int err;
        QString refusal; // %1 the file
        QByteArray bytes;
    } cases[] = {
        {"plain.txt", FileFound::Regular, 0, QString(), "一行目\n"},
        {"link.txt", FileFound::Regular, 0, QString(), "一行目\n"},
        {"missing.txt", FileFound::Missing, ENOENT, missing, ""},
        {"dangling.txt", FileFound::Missing, ENOENT, missing, ""},
        {"closed/inside.txt", FileFound::NotPermitted, EACCES,
         QStringLiteral("ファイル '%1' があるかどうか確かめられません。アクセスが許可されていません。"), ""},
        {"folder.txt", FileFound::Folder, ELOOP, odd.arg(QStringLiteral("%1"), QStringLiteral("フォルダ")), ""},
        {"pipe.txt", FileFound::Pipe, ELOOP, odd.arg(QStringLiteral("%1"), QStringLiteral("名前付きパイプ")), ""},
        {"pipelink.txt", FileFound::Link, ELOOP, oddLink.arg(QStringLiteral("%1"), QStringLiteral("名前付きパイプ")),
         ""},
        {"folderlink.txt", FileFound::Link, ELOOP, oddLink.arg(QStringLiteral("%1"), QStringLiteral("フォルダ")), ""},
        {"/dev/null", FileFound::Other, ELOOP, odd.arg(QStringLiteral("%1"), QStringLiteral("デバイス")), ""},
        {"plain.txt/under.txt", FileFound::Failed, ENOTDIR,
         QStringLiteral("ファイル '%1' を開けません。パスの途中にフォルダではないファイルがあります。"), ""},
    };
    for (const auto &c : cases) {
        const QString file = c.name[0] == '/' ? QString::fromUtf8(c.name) : path(c.name);
        SCOPED_TRACE(file.toStdString());
        std::optional<ReadOnlyPath> closed;
        if (c.what == FileFound::NotPermitted) {
            closed.emplace(path("closed"), 0777);
            struct stat st {};
            if (::stat(QFile::encodeName(file).constData(), &st) == 0 || errno != EACCES)
                continue; // the folder's permissions are not held here (no capabilities to lower)
        }
        const QString refusal = c.refusal.isEmpty() ? QString() : c.refusal.arg(file);
        const FileSystem::FileLook look = FileSystem::LookBeforeOpen(file);
        EXPECT_EQ(look.What, c.what);
        EXPECT_EQ(look.Err, c.err);
        EXPECT_EQ(look.Refusal, refusal);
        EXPECT_EQ(look.Odd(), c.what == FileFound::Missing ? QString() : refusal);
        QByteArray bytes = "(before)";
        QString why;
        int err = -1;
        EXPECT_EQ(FileSystem::ReadFileWhole(file, &bytes, &why, &err), c.err == 0);
        EXPECT_EQ(err, c.err);
        EXPECT_EQ(why, refusal);
        if (c.err == 0) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
    EXPECT_FALSE(pipe.Release()) << "the pipe was opened";
}

// A settings file that is a named pipe (or a link to one) reads as one that cannot be read: every
// key gives its default, a write is refused and says why, and nothing waits for a writer.
TEST(FilesToRead, ASettingsFileThatIsAPipeIsNeverWaitedOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("Kelmora.ini"));
    WatchedPipe pipe(ini);
    ASSERT_TRUE(pipe.Made());
    EXPECT_EQ(PrivateProfile::GetString(ini, QStringLiteral("DB"), QStringLiteral("Path"), QStringLiteral("既定")),
              QStringLiteral("既定"));
    EXPECT_FALSE(PrivateProfile::WriteString(ini, QStringLiteral("DB"), QStringLiteral("Path"), QStringLiteral("x")));
    EXPECT_EQ(PrivateProfile::SectionNames(ini), QStringList());
    QString refusal;
    EXPECT_FALSE(PrivateProfile::CanWrite(ini, &refusal));
    EXPECT_EQ(refusal,
              QStringLiteral("ファイル '%1' に書き込めません。通常のファイルではなく名前付きパイプです。安全のため、"
                             "何も書き込んでいません。")
                  .arg(ini));
    EXPECT_FALSE(pipe.Release()) << "the settings file was opened";
}

} // namespace
