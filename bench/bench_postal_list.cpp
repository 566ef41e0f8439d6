// The postal service's national list (KEN_ALL.CSV) read into the postal-code dictionary, measured
// for time and peak memory:
//  (a) a list of 100,000 lines as long as the real list's longest (long readings and towns, a
//      town over two lines now and then), imported whole,
//  (b) the same list with a bad last line, which must be refused before anything is stored,
//  (c) a list of 100,000 lines of the list's form padded to 1,000 bytes, longer than any line of
//      the real list, refused at its first line.
// Each case runs in a process of its own (this program started again with the case's name), so
// that its peak resident memory (getrusage's ru_maxrss) is its own; the figure printed is the
// growth over what the process held before the import. Targets: the good list in under 10 s and
// under 128 MB of growth (the database's own page cache, 64 MB by the connection's setting, and
// the database pages it maps count in: the reader itself holds a line and a buffer, the import a
// batch of rows); a refusal in under 5 s and under 16 MB, before anything is stored. The old
// reader took 59 s and 1.26 GB to store 100,000 lines of 1,000 bytes, and 29 s and 0.95 GB to
// refuse a bad last line.
#include "core/DatabaseInstaller.h"
#include "masters/clsZipManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kLines = 100000;
constexpr double kGoodSeconds = 10;
constexpr double kRefusalSeconds = 5;
constexpr double kImportGrowthMb = 128;
constexpr double kRefusalGrowthMb = 16;

double PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// One line of the list, CP932, CR LF: codes, three readings in half-width kana, prefecture, city,
// town, six flags.
QByteArray ListLine(int i, const QString &townReading, const QString &town)
{
    const QString zip = QStringLiteral("%1").arg(1000000 + i * 7, 7, 10, QLatin1Char('0'));
    return ToCp932(QStringLiteral("%1,\"%2\",\"%3\",\"ｶｺﾞｼﾏｹﾝ\",\"ｶｺﾞｼﾏｸﾞﾝﾐｼﾏﾑﾗｵｵｱｻﾞｸﾛｼﾏ\",\"%4\",\"鹿児島県\","
                                  "\"鹿児島郡三島村大字黒島\",\"%5\",0,0,1,0,0,0\r\n")
                       .arg(46303 + i % 50)
                       .arg(zip.left(5), zip, townReading, town));
}

void WriteList(const QString &path, bool badLastLine)
{
    // Readings and towns at the length where the postal service cuts a town over lines.
    const QString reading = QStringLiteral("ﾋｶﾞｼｼﾝｼﾞｭｸｸﾞﾝｼﾞﾏﾁｷﾀﾉｻﾜｼﾓﾉｻﾜｶﾐﾉﾊﾗﾅｶﾏﾁﾐﾅﾐｵｵｱｻﾞﾆｼｶﾞﾜﾋｶﾞｼｶﾞﾜﾐﾅﾐｶﾞﾜｷﾀｶﾞﾜﾅｶﾉ");
    const QString town =
        QStringLiteral("東新宿郡寺町北野沢下野沢上野原中町南大字西川東川南川北川中野本町新町栄町旭町緑町");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < kLines; ++i) {
        if (badLastLine && i == kLines - 1) {
            f.write("46303,\"891  \",\"89103X2\",\"ｶｺﾞｼﾏｹﾝ\",\"ｼ\",\"ﾁｮｳ\"\r\n");
        } else if (i % 50 == 0 && i + 1 < kLines - 1) {
            f.write(ListLine(i, reading.left(60) + QStringLiteral("(1-3"),
                             town.left(30) + QStringLiteral("（１～３番地、")));
            f.write(ListLine(i, QStringLiteral("5ﾊﾞﾝﾁ)"), QStringLiteral("５番地）")));
            ++i;
        } else {
            f.write(ListLine(i, reading.left(40 + i % 37), town.left(20 + i % 19) + QString::number(i)));
        }
    }
}

// Lines of the list's form padded to 1,000 bytes by their town's reading.
void WriteLongLines(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < kLines; ++i) {
        const QString town = QStringLiteral("本町") + QString::number(i);
        const qsizetype pad = 1000 - ListLine(i, QString(), town).size();
        f.write(ListLine(i, QString(pad, u'A'), town));
    }
}

// The child: imports the list into a new database holding one row of its own, and prints
// "seconds growthMb storedRows furthestPermille result".
int RunCase(const QString &list, const QString &database)
{
    DatabaseInstaller::CreateDatabase(database);
    Connection conn;
    conn.Open(database);
    conn.Execute(QStringLiteral("INSERT INTO [郵便番号簿] VALUES ('1500001', '東京都', '渋谷区', '神宮前')"));
    clsZipManager zips;
    zips.Prepare(&conn);
    const double before = PeakMb();
    int furthest = 0;
    QString result = QStringLiteral("stored");
    QElapsedTimer t;
    t.start();
    conn.BeginTrans();
    try {
        zips.ImportPostalList(list, [&furthest](int permille) { furthest = std::max(furthest, permille); });
        conn.CommitTrans();
    } catch (const AppError &e) {
        conn.RollbackTrans();
        result = e.Description();
    }
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("%.2f %.1f %d %d %s\n", seconds, PeakMb() - before, zips.GetCount(), furthest, qPrintable(result));
    return 0;
}

struct Figures {
    double seconds = -1, growthMb = -1;
    int rows = -1, furthest = -1;
    QString result;
};

Figures Measure(const QString &list, const QString &database)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), list, database});
    child.waitForFinished(600000);
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    const QStringList parts = out.split(u' ');
    Figures f;
    if (parts.size() >= 5) {
        f.seconds = parts.at(0).toDouble();
        f.growthMb = parts.at(1).toDouble();
        f.rows = parts.at(2).toInt();
        f.furthest = parts.at(3).toInt();
        f.result = parts.mid(4).join(u' ');
    } else {
        f.result = out + QString::fromLocal8Bit(child.readAllStandardError());
    }
    return f;
}

bool Report(const char *what, const Figures &f, bool refusal)
{
    const double targetSeconds = refusal ? kRefusalSeconds : kGoodSeconds;
    const double targetMb = refusal ? kRefusalGrowthMb : kImportGrowthMb;
    const bool timeOk = f.seconds >= 0 && f.seconds <= targetSeconds;
    const bool memoryOk = f.growthMb >= 0 && f.growthMb <= targetMb;
    std::printf("%s\n  time %.2f s (target under %.0f s)%s\n  peak memory growth %.1f MB (target under %.0f MB)%s\n"
                "  dictionary rows after: %d; furthest progress %d / 1000\n  %s\n",
                what, f.seconds, targetSeconds, timeOk ? "" : "  ABOVE TARGET", f.growthMb, targetMb,
                memoryOk ? "" : "  ABOVE TARGET", f.rows, f.furthest, qPrintable(f.result));
    // A refusal stores nothing: the dictionary keeps its one row, and storing never began.
    const bool outcomeOk = refusal ? f.rows == 1 && f.furthest <= 500 : f.result == QStringLiteral("stored");
    if (!outcomeOk)
        std::printf("  WRONG OUTCOME\n");
    return timeOk && memoryOk && outcomeOk;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QStringLiteral("--case"))
        return RunCase(args.at(2), args.at(3));

    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv"));
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    const QString longLines = dir.filePath(QStringLiteral("long.csv"));
    WriteList(good, false);
    WriteList(bad, true);
    WriteLongLines(longLines);
    std::printf("list of %d lines: %.1f MB\n", kLines, QFileInfo(good).size() / 1e6);

    bool ok = Report("national list, 100,000 lines", Measure(good, dir.filePath(QStringLiteral("a.mdb"))), false);
    ok = Report("the same list with a bad last line", Measure(bad, dir.filePath(QStringLiteral("b.mdb"))), true) && ok;
    ok = Report("100,000 lines of 1,000 bytes", Measure(longLines, dir.filePath(QStringLiteral("c.mdb"))), true) && ok;
    return ok ? 0 : 1;
}
