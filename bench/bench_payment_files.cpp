// The paid files over the generated workshop database of 100,000 estimates
// (bench/support/EstimateBenchDb): the paid export (its query, the file and the clipboard text)
// and PayListCsv (its collections, the claims and the file) of every paid estimate, each from the
// query to the file in place, as the median of three runs after a warm-up. Target 2 s each, and
// each beside raw SQLite stepping the SELECT texts it ran (bench/support/RawSqlite.h; target 2
// times).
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
        clsReportManager rm;
        rm.Prepare(conn);
        int32_t count = 0;
        Recordset rs;
        // As the export screen searches: without the payer slots its file does not write.
        rm.GetStPaymentDataSearch(QString(), QString(), QString(), QString(), QStringLiteral("1"), false, false, false,
                                  false, count, rs, QString(), false);
        rs.MoveFirst();
        QString clip;
        if (!WritePaidExportFile(path, rs, clip))
            std::exit(1);
        return qsizetype(count);
    };
    double s = Timed(paidExport, rows);
    std::printf("paid export of every paid estimate: %lld lines, %lld bytes\n", static_cast<long long>(rows),
                static_cast<long long>(QFile(path).size()));
    PrintFigure("paid export, every paid estimate", s, 2.0);
    ratio("paid export, every paid estimate", paidExport);

    const std::function<qsizetype()> payListCsv = [&] {
        clsReportManager rm;
        rm.Prepare(conn);
        PaymentListRecords recs;
        rm.GetPayList(recs.Ests, recs.Custs, recs.Charts, QString(), QString());
        if (!WritePayListCsv(path, QString(), QString(), recs))
            std::exit(1);
        return recs.Count();
    };
    s = Timed(payListCsv, rows);
    std::printf("PayListCsv of every paid estimate: %lld estimates, %lld bytes\n", static_cast<long long>(rows),
                static_cast<long long>(QFile(path).size()));
    PrintFigure("PayListCsv, every paid estimate", s, 2.0);
    ratio("PayListCsv, every paid estimate", payListCsv);
    return 0;
}
