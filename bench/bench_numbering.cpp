// Numbering under contention: four processes draw 1,000 numbers each from one sequence of one
// database file, every draw inside a write transaction of its own as the stores take them
// (BeginTrans, GetNewId, CommitTrans), with the busy time-out of the default settings (5 s).
// Prints the failed draws and the numbers handed out twice (target 0 for both: ABOVE TARGET
// otherwise), and the longest and the 99th-percentile draw for reference.
//
//   bench_numbering [processes] [draws]
#include "BenchMode.h"

#include "core/DatabaseInstaller.h"
#include "core/clsAutoIdsManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kSequence = QStringLiteral("製品ID");
constexpr int kBusyTimeoutSeconds = 5;

// One worker: draws and writes one line per draw, "<number> <microseconds>" or
// "FAIL <microseconds> <description>".
int Worker(const QString &dbPath, const QString &outPath, int draws)
{
    QFile out(outPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    // Lines are buffered here and reach the file at the latest when the stream is destroyed;
    // declared after the file, it goes first, while the file is still open.
    QTextStream ts(&out);
    Connection conn;
    // Opening and preparing stand outside the per-draw try: an AppError here ends the worker
    // abnormally instead of counting as a failed draw, and the parent sees that in the exit
    // status.
    conn.Open(dbPath, kBusyTimeoutSeconds);
    clsAutoIdsManager ids;
    ids.Prepare(&conn);
    for (int i = 0; i < draws; ++i) {
        // The time covers the whole transaction, waits included, and for a failed draw the
        // rollback too.
        QElapsedTimer t;
        t.start();
        QString id;
        QString error;
        try {
            conn.BeginTrans();
            id = ids.GetNewId(kSequence);
            conn.CommitTrans();
            // An empty number counts as a failure even though its transaction was committed.
            if (id.isEmpty())
                error = QStringLiteral("no number");
        } catch (const AppError &e) {
            error = e.Description();
            try {
                // If BeginTrans itself threw, there may be no transaction to roll back. An error
                // from the rollback is swallowed so that the draw keeps its first error and the
                // loop goes on to the next draw.
                if (conn.TransLevel() > 0)
                    conn.RollbackTrans();
            } catch (const AppError &) {
            }
        }
        const qint64 us = t.nsecsElapsed() / 1000;
        if (error.isEmpty())
            ts << id << ' ' << us << '\n';
        else
            ts << "FAIL " << us << ' ' << error << '\n';
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program starts itself as its workers, so this test must come before the arguments are
    // read as counts: "--worker" would convert to 0, be raised to 1 process, and each worker would
    // start another.
    if (args.size() == 5 && args[1] == QLatin1String("--worker"))
        return Worker(args[2], args[3], args[4].toInt());

    // Text that is not a number converts to 0 and is raised to 1, as are negative values.
    const int processes = args.size() > 1 ? std::max(1, args[1].toInt()) : 4;
    const int draws = args.size() > 2 ? std::max(1, args[2].toInt()) : Sized(1000, 100);

    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("Kelmora.mdb"));
    // The database is made before any worker starts, so that they all open one finished file.
    DatabaseInstaller::CreateDatabase(dbPath);

    std::vector<std::unique_ptr<QProcess>> workers;
    QElapsedTimer wall;
    wall.start();
    for (int p = 0; p < processes; ++p) {
        auto proc = std::make_unique<QProcess>();
        proc->setProcessChannelMode(QProcess::ForwardedChannels);
        // Starting does not wait for the worker to end, so the workers run side by side and
        // compete for the file.
        proc->start(app.applicationFilePath(),
                    {QStringLiteral("--worker"), dbPath, dir.filePath(QStringLiteral("draws%1.txt").arg(p)),
                     QString::number(draws)});
        workers.push_back(std::move(proc));
    }
    bool workersOk = true;
    for (auto &proc : workers) {
        // -1 waits without a time limit; the result files are read only after every worker has
        // ended.
        proc->waitForFinished(-1);
        workersOk = workersOk && proc->exitStatus() == QProcess::NormalExit && proc->exitCode() == 0;
    }
    const double wallSeconds = wall.nsecsElapsed() / 1e9;

    QHash<QString, int> seen;
    std::vector<qint64> times;
    int failed = 0;
    int lines = 0;
    QStringList failures;
    for (int p = 0; p < processes; ++p) {
        QFile f(dir.filePath(QStringLiteral("draws%1.txt").arg(p)));
        if (!f.open(QIODevice::ReadOnly)) {
            // A missing result file fails the run, but the other workers' files are still counted.
            workersOk = false;
            continue;
        }
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.isEmpty())
                continue;
            ++lines;
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts[0] == QLatin1String("FAIL")) {
                ++failed;
                // Failed draws stay in the times, so a long wait that ended in an error still
                // shows in the longest draw.
                times.push_back(parts.value(1).toLongLong());
                if (failures.size() < 3)
                    failures << parts.mid(2).join(QLatin1Char(' '));
            } else {
                seen[parts[0]]++;
                times.push_back(parts.value(1).toLongLong());
            }
        }
    }
    int duplicates = 0;
    // Each repeat after the first counts: a number handed out three times adds 2.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        duplicates += it.value() - 1;
    std::sort(times.begin(), times.end());
    const double longestMs = times.empty() ? 0 : times.back() / 1000.0;
    // With 4,000 sorted times the index is 4000 * 99 / 100 = 3960, the 3,961st shortest draw.
    const double p99Ms = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 99 / 100)] / 1000.0;
    const double medianMs = times.empty() ? 0 : times[times.size() / 2] / 1000.0;

    const int expected = processes * draws;
    std::printf("%d processes x %d draws on one file, busy time-out %d s, %.1f s in all\n", processes, draws,
                kBusyTimeoutSeconds, wallSeconds);
    // Failed draws have lines too, so a shortfall means that a worker stopped early or its file
    // could not be read.
    std::printf("draws recorded      %6d   (expected %d)%s\n", lines, expected,
                lines == expected && workersOk ? "" : "   ABOVE TARGET");
    std::printf("failed draws        %6d   (target 0)%s\n", failed, failed == 0 ? "" : "   ABOVE TARGET");
    std::printf("duplicate numbers   %6d   (target 0)%s\n", duplicates, duplicates == 0 ? "" : "   ABOVE TARGET");
    std::printf("longest draw     %9.1f ms (for reference: median %.2f ms, 99th percentile %.2f ms)\n", longestMs,
                medianMs, p99Ms);
    for (const QString &f : failures)
        std::printf("  failure: %s\n", f.toUtf8().constData());
    // The draw times are for reference and do not affect the exit code.
    return failed == 0 && duplicates == 0 && lines == expected && workersOk ? 0 : 1;
}
