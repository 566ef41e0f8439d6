// The registry of the files the program keeps is asked at every write and every delete of a name
// the clerk chose: what one look-up costs with 13,300 kept files (a backup folder of many sets, a
// log folder of years, a price folder) against 10, for the names a list file or a PDF takes. The
// costly kind is a name with a second hard link, which only the kept folders' own lists can tell
// from a kept file; a folder is listed again only where the file's own names changed since. Each
// kind is measured in a quiet folder and right after a kept folder changed (a new backup set
// written just before the look-up: the folders are not dated back), and so is a window's close:
// its position (two values) saved into the settings file, each save asking the registry of the
// folders the settings name, right after the save before; against the same close with no folder
// kept (the save's own cost: on a disk mostly its fsync), the two measured in turn. The folder is
// the system's temporary folder (TMPDIR: /dev/shm for a tmpfs, a folder on the disk for a disk).
//
// Targets: each kind of look-up at 13,300 kept files at most twice its cost at 10 and at most
// 0.05 ms, quiet or right after a change; the registry's share of a window's close at most
// 0.2 ms.
#include "BenchMode.h"
#include "BenchProgram.h"

#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "platform/os/AppInfo.h"
#include "platform/os/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kTargetRatio = 2.0;
constexpr double kTargetMs = 0.05;
constexpr double kTargetCloseMs = 0.2;

void Put(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write("kept") != 4)
        std::printf("error: cannot make %s\n", qPrintable(path));
}

// The folder has been quiet for a while, as the workshop's folders are between two saves.
void Quiet(const QString &folder)
{
    const struct timespec past[2] = {{1700000000, 0}, {1700000000, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), past, 0);
}

struct Kind {
    const char *what;
    QString name;
    bool refused;
};

// The median over rounds of one look-up's time in milliseconds; -1 where an answer was wrong.
// With changed, a new file is written into that kept folder just before each look-up (not timed).
double LookUp(const Kind &k, const QString &changed = QString())
{
    const int calls = Sized(changed.isEmpty() ? 2000 : 200, 20);
    std::vector<double> rounds;
    static int made = 0;
    for (int r = 0; r < Rounds(7) + WarmUps(1); ++r) {
        qint64 ns = 0;
        for (int i = 0; i < calls; ++i) {
            if (!changed.isEmpty())
                Put(changed + QStringLiteral("/Kelmora2027%1.mdb").arg(++made, 10, 10, QChar(u'0')));
            QElapsedTimer t;
            t.start();
            const bool refused = !FileSystem::KeptFileRefusal(k.name).isEmpty();
            ns += t.nsecsElapsed();
            if (refused != k.refused) {
                std::printf("error: %s answered wrongly\n", k.what);
                return -1;
            }
        }
        if (r >= WarmUps(1))
            rounds.push_back(ns / 1e6 / calls);
    }
    return Median(rounds);
}

// A window's close, as the program does it: its position saved into the settings file (Top and
// Left), whose sections name the kept folders (root's), each save asking the registry. Measured
// with the folders kept and with no folder kept, the two in turn round by round, so that the
// registry's share (their difference, the median over rounds) is taken from closes measured side
// by side on a machine whose speed may change while it runs. The medians in milliseconds.
struct Closes {
    double kept;
    double bare;
    double share;
};

Closes WindowClose(const QString &root)
{
    const QString program = root + QStringLiteral("/program");
    QDir().mkpath(program);
    AppInfo::SetPath(program);
    AppInfo::SetDataPath(root + QStringLiteral("/data"));
    QFile ini(program + QStringLiteral("/Kelmora.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::printf("error: cannot make %s\n", qPrintable(ini.fileName()));
    ini.write(QStringLiteral("[DB]\nPath=%1\n[Kakaku]\nPath=%1/kakaku\n[Backup]\nPath=%1/backup\n[Log]\nPath=%1/log\n")
                  .arg(root)
                  .toUtf8());
    ini.close();
    const auto forget = [] {
        for (const char *key : {"kakaku", "items", "backup", "log", "postal"})
            FileSystem::KeepFromChosenNames(QLatin1String(key), {});
        FileSystem::KeepNamesFrom({});
    };
    const int closes = Sized(50, 10);
    int saved = 0;
    const auto close = [&] {
        clsProfile settings;
        for (const char *key : {"Top", "Left"})
            if (!settings.SaveValue(QStringLiteral("frmBench"), QLatin1String(key), QString::number(++saved)))
                std::printf("error: the settings were not saved\n");
    };
    // Closes of one kind, the first untimed (right after the folders are kept or let go of).
    const auto timed = [&] {
        close();
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < closes; ++i)
            close();
        return t.nsecsElapsed() / 1e6 / closes;
    };
    std::vector<double> kept, bare, share;
    for (int r = 0; r < Rounds(31) + WarmUps(1); ++r) {
        forget();
        const double without = timed();
        clsDbManager::KeepOwnFolders();
        const double with = timed();
        if (r >= WarmUps(1)) {
            kept.push_back(with);
            bare.push_back(without);
            share.push_back(with - without);
        }
    }
    forget();
    return {Median(kept), Median(bare), Median(share)};
}

// Every kind of look-up with that many kept files in three folders.
std::vector<double> Measure(const QString &root, int kept)
{
    const QString backup = root + QStringLiteral("/backup"), log = root + QStringLiteral("/log"),
                  prices = root + QStringLiteral("/kakaku"), out = root + QStringLiteral("/out");
    for (const QString &f : {backup, log, prices, out})
        QDir(f).removeRecursively(), QDir().mkpath(f);
    for (int i = 0; i < kept; ++i) {
        if (i % 3 == 0)
            Put(backup + QStringLiteral("/Kelmora2026%1.mdb").arg(i, 10, 10, QChar(u'0')));
        else if (i % 3 == 1)
            Put(log + QStringLiteral("/Log%1.txt").arg(i, 8, 10, QChar(u'0')));
        else
            Put(prices + QStringLiteral("/Kakaku_%1.mdb").arg(i));
    }
    Put(out + QStringLiteral("/一覧.csv"));
    Put(out + QStringLiteral("/二つの名.csv"));
    ::link(QFile::encodeName(out + QStringLiteral("/二つの名.csv")).constData(),
           QFile::encodeName(out + QStringLiteral("/控え.csv")).constData());
    for (const QString &f : {backup, log, prices, out})
        Quiet(f);
    FileSystem::KeepFromChosenNames(
        QStringLiteral("bench"),
        {{backup, QStringLiteral("このプログラムのバックアップデータ"), QStringLiteral(".*\\.mdb")},
         {log, QStringLiteral("このプログラムのログ"), QStringLiteral("Log.*\\.txt")},
         {prices, QStringLiteral("このプログラムの価格データ"), QStringLiteral(".*\\.mdb")}});
    const std::vector<Kind> kinds = {
        {"a new name", out + QStringLiteral("/新しい一覧.csv"), false},
        {"a file of one name", out + QStringLiteral("/一覧.csv"), false},
        {"a file with a second hard link", out + QStringLiteral("/二つの名.csv"), false},
        {"a kept file", prices + QStringLiteral("/Kakaku_2.mdb"), true},
    };
    std::vector<double> ms;
    for (const Kind &k : kinds)
        ms.push_back(LookUp(k));
    for (const Kind &k : kinds)
        ms.push_back(LookUp(k, backup));
    FileSystem::KeepFromChosenNames(QStringLiteral("bench"), {});
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const int many = Sized(13300, 300);
    const std::vector<double> few = Measure(dir.path(), 10);
    const std::vector<double> lots = Measure(dir.path(), many);
    const char *what[] = {"a new name", "a file of one name", "a file with a second hard link", "a kept file"};
    bool failed = false;
    for (size_t i = 0; i < lots.size(); ++i) {
        failed = failed || few[i] < 0 || lots[i] < 0;
        const double ratio = few[i] > 0 ? lots[i] / few[i] : 0;
        std::printf("look-up of %s%s, %d kept files: %.4f ms (10 kept files: %.4f ms; target %.2f ms and %.0f "
                    "times)%s\n",
                    what[i % 4], i < 4 ? ", quiet" : ", right after a change", many, lots[i], few[i], kTargetMs,
                    kTargetRatio, lots[i] > kTargetMs || ratio > kTargetRatio ? "  ABOVE TARGET" : "");
    }
    const Closes close = WindowClose(dir.path());
    std::printf("a window's close, %d kept files: %.3f ms (with no folder kept: %.3f ms; the registry's share "
                "%.3f ms, target %.1f ms)%s\n",
                many, close.kept, close.bare, close.share, kTargetCloseMs,
                close.share > kTargetCloseMs ? "  ABOVE TARGET" : "");
    return failed ? 1 : 0;
}
