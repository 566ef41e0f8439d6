// A file of the user's alone for the time another part of the machine reads it (a print's job):
// no other account reads it or takes its name, and what a killed run leaves goes at the next start.
#include "platform/os/PrivateTempFile.h"

#include "platform/os/FileSystem.h"
#include "support/OtherAccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kKind = QStringLiteral("kelmora-test");
const QString kName = QStringLiteral("job.pdf");

// The temporary folder of the test: a folder of its own, so that the sweeps meet only its files.
class PrivateTempFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    }
    void TearDown() override { qputenv("TMPDIR", m_before); }
    QString Tmp() const { return m_tmp.path(); }
    QStringList Entries() const
    {
        return QDir(Tmp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // What a run killed at the hand-over leaves: a folder and its file, made by a child that ends
    // by SIGKILL while it holds them.
    QString LeftByAKill()
    {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            FileSystem::PrivateTempFile file;
            if (file.Create(kKind, kName, "%PDF- 山田太郎様")) {
                const QByteArray path = QFile::encodeName(file.Path());
                (void)!::write(ends[1], path.constData(), size_t(path.size()));
            }
            ::close(ends[1]);
            ::raise(SIGKILL);
            ::_exit(0);
        }
        ::close(ends[1]);
        char buf[4096];
        const ssize_t n = ::read(ends[0], buf, sizeof buf);
        ::close(ends[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        return n > 0 ? QFile::decodeName(QByteArray(buf, int(n))) : QString();
    }

private:
    QTemporaryDir m_tmp;
    QByteArray m_before;
};

unsigned ModeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The file: 0600 in a folder 0700 of the user's, both named beyond guessing; another account
// neither lists the folder nor reads the file; it goes with its object, the folder too.
TEST_F(PrivateTempFileTest, TheFileIsTheUsersAloneAndGoesWithIt)
{
    QString path;
    {
        FileSystem::PrivateTempFile file;
        ASSERT_TRUE(file.Create(kKind, kName, "%PDF- 山田太郎様")) << file.Refusal().toStdString();
        path = file.Path();
        const QFileInfo folder(QFileInfo(path).absolutePath());
        EXPECT_EQ(QFileInfo(path).fileName(), kName);
        EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("kelmora-test-%1.").arg(::geteuid())));
        EXPECT_EQ(folder.fileName().size(), QStringLiteral("kelmora-test-%1.XXXXXX").arg(::geteuid()).size());
        EXPECT_EQ(folder.absolutePath(), QFileInfo(Tmp()).absoluteFilePath());
        EXPECT_EQ(ModeOf(folder.absoluteFilePath()), 0700u);
        EXPECT_EQ(ModeOf(path), 0600u);
        EXPECT_EQ(folder.ownerId(), ::geteuid());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("%PDF- 山田太郎様"));
        if (OtherAccount::Available()) {
            EXPECT_FALSE(OtherAccount::CanRead(folder.absoluteFilePath()));
            EXPECT_FALSE(OtherAccount::CanRead(path));
            // the control: what the account may read, it reads
            EXPECT_TRUE(OtherAccount::CanRead(QStringLiteral("/")));
        }
        // A living run's folder is never swept.
        EXPECT_EQ(FileSystem::PrivateTempFile::RemoveAbandoned(kKind, kName), 0);
        EXPECT_TRUE(QFileInfo::exists(path));
        // Two at once each have their own.
        FileSystem::PrivateTempFile second;
        ASSERT_TRUE(second.Create(kKind, kName, "second"));
        EXPECT_NE(second.Path(), path);
    }
    EXPECT_EQ(Entries(), QStringList());
}

// A temporary folder that takes no file (here one that is not there): refused naming the file
// and why, nothing stays.
TEST_F(PrivateTempFileTest, AFolderThatTakesNoFileIsSaid)
{
    qputenv("TMPDIR", QFile::encodeName(Tmp() + QStringLiteral("/missing")));
    FileSystem::PrivateTempFile file;
    EXPECT_FALSE(file.Create(kKind, kName, "x"));
    EXPECT_EQ(file.Refusal(),
              "一時フォルダ '" + Tmp() + "/missing' に書き込めません。" + FileSystem::ErrorText(ENOENT));
    EXPECT_EQ(file.Path(), QString());
    EXPECT_EQ(Entries(), QStringList());
}

// What a kill left goes at the next start; nothing else does: a living run's folder, a folder of
// the name with another mode or of another account, a link under the name (and where it leads),
// a file under the name, and any other file in a folder of the user's (whose folder stays then).
TEST_F(PrivateTempFileTest, ASweepTakesWhatKilledRunsLeftAndNothingElse)
{
    const QString left = LeftByAKill();
    ASSERT_FALSE(left.isEmpty());
    const QString leftFolder = QFileInfo(left).absolutePath();
    ASSERT_TRUE(QFileInfo::exists(left));
    EXPECT_EQ(ModeOf(leftFolder), 0700u);
    EXPECT_EQ(ModeOf(left), 0600u);
    if (OtherAccount::Available()) {
        EXPECT_FALSE(OtherAccount::CanRead(left));
    }

    FileSystem::PrivateTempFile living;
    ASSERT_TRUE(living.Create(kKind, kName, "living"));

    const QString prefix = FileSystem::PrivateTempFile::FolderPrefix(kKind);
    auto folderWithJob = [&](const QString &suffix, unsigned mode) {
        const QString f = prefix + suffix;
        EXPECT_TRUE(QDir().mkpath(f));
        QFile job(f + QLatin1Char('/') + kName);
        EXPECT_TRUE(job.open(QIODevice::WriteOnly));
        job.write("kept");
        job.close();
        EXPECT_EQ(::chmod(QFile::encodeName(f).constData(), mode), 0);
        return f;
    };
    const QString wideOpen = folderWithJob(QStringLiteral("Wide01"), 0755);
    const QString withOther = folderWithJob(QStringLiteral("Other1"), 0700);
    {
        QFile other(withOther + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    }
    QString foreign;
    if (OtherAccount::Available()) {
        foreign = folderWithJob(QStringLiteral("Nobody"), 0700);
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), OtherAccount::kNobody, OtherAccount::kNobody), 0);
    }
    QTemporaryDir elsewhere;
    {
        QFile job(elsewhere.filePath(kName));
        ASSERT_TRUE(job.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere.path()).constData(), 0700), 0);
    const QString link = prefix + QStringLiteral("Link01");
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(link).constData()), 0);
    const QString plainFile = prefix + QStringLiteral("File01");
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // the killed run's file and folder, and the job file beside notes.txt
    EXPECT_EQ(FileSystem::PrivateTempFile::RemoveAbandoned(kKind, kName), 3);
    EXPECT_FALSE(QFileInfo::exists(leftFolder));
    EXPECT_TRUE(QFileInfo::exists(living.Path()));
    EXPECT_TRUE(QFileInfo::exists(wideOpen + QLatin1Char('/') + kName));
    EXPECT_TRUE(QFileInfo::exists(withOther + QStringLiteral("/notes.txt")));
    EXPECT_FALSE(QFileInfo::exists(withOther + QLatin1Char('/') + kName));
    if (!foreign.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(foreign + QLatin1Char('/') + kName));
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(kName)));
    EXPECT_TRUE(QFileInfo(plainFile).isFile());
    // Once the living run has ended, nothing of it stays.
    living.Remove();
    EXPECT_EQ(FileSystem::PrivateTempFile::RemoveAbandoned(kKind, kName), 0);
    EXPECT_EQ(QDir(Tmp()).entryList({kKind + QStringLiteral("*")}, QDir::AllEntries | QDir::System).size(),
              foreign.isEmpty() ? 4 : 5);
}

// Another run of the program starting (its start sweeps) while this one prints: the sweep never
// takes the job folder of a living run, not even in the moment between its making and its lock.
TEST_F(PrivateTempFileTest, ASweepOfAnotherRunLeavesAJobBeingMadeAlone)
{
    // What a run holds just after making its folder: an empty folder of the name, not yet locked.
    const QString fresh = FileSystem::PrivateTempFile::FolderPrefix(kKind) + QStringLiteral("Fresh1");
    ASSERT_EQ(::mkdir(QFile::encodeName(fresh).constData(), 0700), 0);
    EXPECT_EQ(FileSystem::PrivateTempFile::RemoveAbandoned(kKind, kName), 0);
    EXPECT_TRUE(QFileInfo(fresh).isDir());
    ::rmdir(QFile::encodeName(fresh).constData());

    // The same, as it happens: jobs made while another run sweeps, each made whole.
    const pid_t sweeper = ::fork();
    if (sweeper == 0) {
        for (;;)
            FileSystem::PrivateTempFile::RemoveAbandoned(kKind, kName);
    }
    QStringList refused;
    for (int i = 0; i < 400 && refused.size() < 3; ++i) {
        FileSystem::PrivateTempFile job;
        if (!job.Create(kKind, kName, "%PDF- 山田太郎様"))
            refused << job.Refusal();
    }
    ::kill(sweeper, SIGKILL);
    ::waitpid(sweeper, nullptr, 0);
    EXPECT_EQ(refused, QStringList());
}

} // namespace
