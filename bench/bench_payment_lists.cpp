// The payment lists over the generated workshop database of 100,000 estimates
// (bench/support/EstimateBenchDb): the unpaid list of every open stage without dates (target
// 0.5 s) and the paid list of every paid estimate (target 2 s), each with its payer slots, as
// the median of three runs after a warm-up, each beside raw SQLite stepping its SELECT texts
// (bench/support/RawSqlite.h; target 2 times); some narrower lists for information. Then the query
// plans of the statements the lists run, as the SQL trace records them: the list query and the one
// read of its claims, through the stage, completion-date and payment-date indexes of
// [顧客見積情報], the 法別 index of [顧客保険] and the claims' key, and no full scan of
// [顧客見積請求].
#include "BenchMode.h"
#include "BenchProgram.h"
#include "support/EstimateBenchDb.h"
#include "support/RawSqlite.h"

#include "core/basCommon.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <utility>
#include <functional>
#include <vector>

namespace {

const int kEstimates = Sized(100000, 1000);

// What a run hands back: its rows, kept until the run is timed (the caller's lists live on).
struct Result {
    Recordset rs;
    QList<clsCsEstimate> ests;
    QList<clsCustomer> custs;
    QList<clsChart> charts;
    int32_t count = 0;
};

// The processor time the program has used so far, in seconds.
double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// The median of three timed runs after one untimed, in seconds of the clock on the wall (and in
// cpu those of the processor, which a machine shared with other work shows more steadily); rows:
// the rows of the last run.
double Median(const std::function<void(Result &)> &run, int &rows, double &cpu)
{
    std::vector<double> times;
    std::vector<double> cpus;
    for (int i = -WarmUps(1); i < Rounds(3); ++i) {
        Result r;
        QElapsedTimer t;
        const double c0 = CpuSeconds();
        t.start();
        run(r);
        if (i >= 0) {
            times.push_back(double(t.nsecsElapsed()) / 1e9);
            cpus.push_back(CpuSeconds() - c0);
        }
        rows = r.ests.isEmpty() ? r.count : int(r.ests.size());
    }
    std::sort(times.begin(), times.end());
    std::sort(cpus.begin(), cpus.end());
    cpu = cpus[cpus.size() / 2];
    return times[times.size() / 2];
}

void Print(const char *what, int rows, double seconds, double cpu, double target)
{
    std::printf("%-58s %7d rows %6.3f s (cpu %5.3f s) ", what, rows, seconds, cpu);
    if (target <= 0)
        std::printf("(no target)\n");
    else
        std::printf("(target %.1f s)%s\n", target, seconds > target ? "  ABOVE TARGET" : "");
}

// The query plan of a Jet text; the lines are printed, and a full scan of the claims is marked.
bool PrintPlan(Connection *conn, const char *what, const QString &jetSql)
{
    std::printf("plan of %s:\n", what);
    bool claimsScanned = false;
    for (Recordset plan = conn->OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + jetSql); !plan.Eof();
         plan.MoveNext()) {
        const QString detail = plan.Value(QStringLiteral("detail"));
        const bool scan = detail.startsWith(QStringLiteral("SCAN 顧客見積請求"));
        claimsScanned = claimsScanned || scan;
        std::printf("    %s%s\n", qPrintable(detail), scan ? "   <- FULL SCAN OF THE CLAIMS" : "");
    }
    return !claimsScanned;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString path = EstimateBenchDb::ReadyOrReported(kEstimates);
    if (path.isEmpty())
        return 1;
    BenchProgram program(QByteArray(), path);
    Connection *conn = program.Conn();

    try {
        int rows = 0;
        double cpu = 0;
        double s = Median(
            [&](Result &r) {
                clsReportManager rm;
                rm.Prepare(conn);
                rm.GetStNoPaymentData(QString(), QString(), QString(), QString(), QStringLiteral("9"), false, false,
                                      false, false, r.count, r.rs);
            },
            rows, cpu);
        Print("unpaid list, every open stage, no dates", rows, s, cpu, 0.5);

        s = Median(
            [&](Result &r) {
                clsReportManager rm;
                rm.Prepare(conn);
                rm.GetStPaymentData(QString(), QString(), r.count, r.rs);
            },
            rows, cpu);
        Print("paid list, every paid estimate", rows, s, cpu, 2.0);
        const auto ratio = [&](const char *what, const std::function<void()> &list) {
            RawSqlite::PrintRatio(what, RawSqlite::InTurn(conn, RawSqlite::Selects(program.Traced(list)), list));
        };
        ratio("paid list, every paid estimate", [&] {
            clsReportManager rm;
            rm.Prepare(conn);
            int32_t count = 0;
            Recordset rs;
            rm.GetStPaymentData(QString(), QString(), count, rs);
        });

        s = Median(
            [&](Result &r) {
                clsReportManager rm;
                rm.Prepare(conn);
                rm.GetStPaymentDataSearch(QString(), QString(), QStringLiteral("2025/04/01"),
                                          QStringLiteral("2025/04/30"), QStringLiteral("1"), true, true, true, true,
                                          r.count, r.rs);
            },
            rows, cpu);
        Print("paid export, a month, four kinds excluded", rows, s, cpu, 0);

        s = Median(
            [&](Result &r) {
                clsReportManager rm;
                rm.Prepare(conn);
                rm.GetStNoPaymentData(QString(), QString(), QStringLiteral("2026/01/01"), QStringLiteral("2026/03/31"),
                                      QStringLiteral("2"), false, false, false, false, r.count, r.rs);
            },
            rows, cpu);
        Print("unpaid list, 入金待, a quarter of completion dates", rows, s, cpu, 0);

        s = Median(
            [&](Result &r) {
                clsReportManager rm;
                rm.Prepare(conn);
                rm.GetPayList(r.ests, r.custs, r.charts, QString(), QString());
            },
            rows, cpu);
        Print("paid collections, every paid estimate", rows, s, cpu, 0);
        ratio("paid collections, every paid estimate", [&] {
            clsReportManager rm;
            rm.Prepare(conn);
            Result r;
            rm.GetPayList(r.ests, r.custs, r.charts, QString(), QString());
        });
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(e.Description()), qPrintable(e.Source()));
        return 1;
    }

    // The plans of the statements each list runs: its query, the 法別 rows, its claims.
    const struct {
        const char *what;
        std::function<void(clsReportManager &, int32_t &, Recordset &)> run;
    } lists[] = {
        {"the unpaid list, every open stage",
         [](clsReportManager &rm, int32_t &n, Recordset &rs) {
             rm.GetStNoPaymentData(QString(), QString(), QString(), QString(), QStringLiteral("9"), false, false, false,
                                   false, n, rs);
         }},
        {"the unpaid list, 入金待, a quarter of completion dates",
         [](clsReportManager &rm, int32_t &n, Recordset &rs) {
             rm.GetStNoPaymentData(QString(), QString(), QStringLiteral("2026/01/01"), QStringLiteral("2026/03/31"),
                                   QStringLiteral("2"), false, false, false, false, n, rs);
         }},
        {"the paid list, every paid estimate",
         [](clsReportManager &rm, int32_t &n, Recordset &rs) { rm.GetStPaymentData(QString(), QString(), n, rs); }},
        {"the paid export, a month, four kinds excluded",
         [](clsReportManager &rm, int32_t &n, Recordset &rs) {
             rm.GetStPaymentDataSearch(QString(), QString(), QStringLiteral("2025/04/01"), QStringLiteral("2025/04/30"),
                                       QStringLiteral("1"), true, true, true, true, n, rs);
         }},
    };
    bool ok = true;
    for (const auto &list : lists) {
        const QStringList statements = program.Traced([&] {
            clsReportManager rm;
            rm.Prepare(conn);
            int32_t count = 0;
            Recordset rs;
            list.run(rm, count, rs);
        });
        // The query, the 法別 rows, then the claims a window of rows at a time (as many statements
        // as windows; each window's statement is the first's with other estimates).
        if (statements.size() < 3) {
            std::printf("%s: %lld statements traced\n", list.what, static_cast<long long>(statements.size()));
            ok = false;
            continue;
        }
        ok &= PrintPlan(conn, list.what, statements[0]);
        ok &= PrintPlan(conn, "its claims", statements[2]);
    }
    if (!ok)
        std::printf("ABOVE TARGET: a plan scans every claim\n");
    return 0;
}
