// The paid files over the generated workshop database of 100,000 estimates
// (bench/support/EstimateBenchDb): the paid export (its rows counted, then read, written to the
// file and the clipboard text a window at a time) and PayListCsv (its estimates counted, then
// read with their claims a window at a time as the lines are written) of every paid estimate,
// each from the query to the file in place, as the median of three runs after a warm-up. Target
// 2 s each, and each beside raw SQLite stepping the SELECT texts it ran (bench/support/RawSqlite.h;
// target 2 times).
#include "BenchMode.h"
#include "BenchProgram.h"
#include "support/EstimateBenchDb.h"
#include "support/RawSqlite.h"

#include "billing/basPaymentFiles.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <vector>

namespace {

const int kEstimates = Sized(100000, 1000);

// The median of three runs after one untimed; rows: what the last run wrote.
double Timed(const std::function<qsizetype()> &run, qsizetype &rows)
{
    std::vector<double> times;
    for (int i = -WarmUps(1); i < Rounds(3); ++i) {
        QElapsedTimer t;
        t.start();
        rows = run();
        if (i >= 0)
            times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    return Median(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QString db;
    try {
        db = EstimateBenchDb::Ready(kEstimates);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    BenchProgram program(QByteArray(), db);
    Connection *conn = program.Conn();
    const QString path = program.FilePath(QStringLiteral("paid.csv"));

    const auto ratio = [&](const char *what, const std::function<qsizetype()> &run) {
        const auto list = [&] { run(); };
        RawSqlite::PrintRatio(what, RawSqlite::InTurn(conn, RawSqlite::Selects(program.Traced(list)), list));
    };
    qsizetype rows = 0;
    const std::function<qsizetype()> paidExport = [&] {
        // As the export screen runs it: the rows counted, then read as they are written.
        clsReportManager rm;
        rm.Prepare(conn);
        const int32_t count =
            rm.CountPaidFileRows(QString(), QString(), QString(), QString(), false, false, false, false);
        QString clip;
        const qsizetype written = WritePaidExportFile(
            path, count,
            [&](const std::function<void(Recordset &)> &write) {
                int32_t n = 0;
                rm.ReadPaidFileRows(QString(), QString(), QString(), QString(), false, false, false, false, n, write);
            },
            clip);
        if (written < 0)
            std::exit(1);
        return written;
    };
    double s = Timed(paidExport, rows);
    std::printf("paid export of every paid estimate: %lld lines, %lld bytes\n", static_cast<long long>(rows),
                static_cast<long long>(QFile(path).size()));
    PrintFigure("paid export, every paid estimate", s, 2.0);
    ratio("paid export, every paid estimate", paidExport);

    const std::function<qsizetype()> payListCsv = [&] {
        // As the paid list's CSV出力 runs it: the estimates counted and read as their lines are written.
        clsReportManager rm;
        rm.Prepare(conn);
        clsReportManager::ListRows estimates = rm.OpenPayList(QString(), QString());
        const qsizetype written = WritePayListCsv(path, QString(), QString(), estimates);
        if (written < 0)
            std::exit(1);
        return written;
    };
    s = Timed(payListCsv, rows);
    std::printf("PayListCsv of every paid estimate: %lld estimates, %lld bytes\n", static_cast<long long>(rows),
                static_cast<long long>(QFile(path).size()));
    PrintFigure("PayListCsv, every paid estimate", s, 2.0);
    ratio("PayListCsv, every paid estimate", payListCsv);
    return 0;
}
