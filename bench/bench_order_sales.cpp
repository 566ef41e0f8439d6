// The rows of the sales list per ordering institution (clsReportManager::GetStOrderSalesData)
// over the generated workshop database of 100,000 estimates (bench/support/EstimateBenchDb):
// every estimate of stages 1 to 3 (target 2 s) and a quarter of completion dates, each the median
// of three calls after a warm-up, the whole list beside raw SQLite stepping its SELECT texts
// (bench/support/RawSqlite.h; target 2 times). Then the query plans of the list and of its claims as the SQL
// trace records them: the stage condition through IX_顧客見積情報_処理区分, the dates through
// IX_顧客見積情報_完成実績日.
#include "BenchMode.h"
#include "BenchProgram.h"
#include "support/EstimateBenchDb.h"
#include "support/RawSqlite.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <ctime>
#include <vector>

namespace {

const int kEstimates = Sized(100000, 1000);

struct Run {
    double seconds = 0;
    double cpu = 0; // seconds of the processor, steadier on a machine shared with other work
    int32_t rows = 0;
};

void Call(const QString &from, const QString &to, int32_t &rows)
{
    clsReportManager rm;
    rm.Prepare(gDbManager->Connection());
    Recordset rs;
    rm.GetStOrderSalesData(QString(), QString(), from, to, rows, rs);
}

Run Time(const QString &from, const QString &to)
{
    std::vector<double> times, cpus;
    Run r;
    for (int i = -WarmUps(1); i < Rounds(3); ++i) {
        QElapsedTimer t;
        const std::clock_t c0 = std::clock();
        t.start();
        Call(from, to, r.rows);
        if (i >= 0) {
            times.push_back(double(t.nsecsElapsed()) / 1e9);
            cpus.push_back(double(std::clock() - c0) / CLOCKS_PER_SEC);
        }
    }
    r.seconds = Median(times);
    r.cpu = Median(cpus);
    return r;
}

void Print(const char *what, const Run &r, double target)
{
    std::printf("%-52s %7d rows %6.3f s (cpu %5.3f s) ", what, r.rows, r.seconds, r.cpu);
    if (target <= 0)
        std::printf("(no target)\n");
    else
        std::printf("(target %.1f s)%s\n", target, r.seconds > target ? "  ABOVE TARGET" : "");
}

// Prints the plan of a traced statement; true when it uses the index.
bool PrintPlan(Connection *conn, const char *what, const QString &jetSql, const QString &index)
{
    std::printf("plan of %s:\n", what);
    bool used = false;
    for (Recordset plan = conn->OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + jetSql); !plan.Eof();
         plan.MoveNext()) {
        const QString detail = plan.Value(QStringLiteral("detail"));
        used = used || detail.contains(index);
        std::printf("    %s\n", qPrintable(detail));
    }
    if (!used)
        std::printf("ABOVE TARGET: %s does not use %s\n", what, qPrintable(index));
    return used;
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
    try {
        const Run all = Time(QString(), QString());
        Print("every estimate of stages 1 to 3", all, 2.0);
        const auto list = [] {
            int32_t rows = 0;
            Call(QString(), QString(), rows);
        };
        RawSqlite::PrintRatio("every estimate of stages 1 to 3",
                              RawSqlite::InTurn(program.Conn(), RawSqlite::Selects(program.Traced(list)), list));
        Print("a quarter of completion dates (2025/10 - 2025/12)", Time("2025/10/01", "2025/12/31"), 0);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(e.Description()), qPrintable(e.Source()));
        return 1;
    }

    const struct {
        const char *what;
        QString from, to, index;
    } lists[] = {
        {"the list without dates", {}, {}, QStringLiteral("IX_顧客見積情報_処理区分")},
        {"the list of a quarter", "2025/10/01", "2025/12/31", QStringLiteral("IX_顧客見積情報_完成実績日")},
    };
    for (const auto &list : lists) {
        const QStringList statements = program.Traced([&] {
            int32_t rows = 0;
            Call(list.from, list.to, rows);
        });
        // The list's query first; its claims are the statement on [顧客見積請求].
        const auto claims = std::find_if(statements.begin(), statements.end(),
                                         [](const QString &s) { return s.contains(QStringLiteral("[顧客見積請求]")); });
        if (statements.isEmpty() || claims == statements.end()) {
            std::printf("%s: %lld statements traced\n", list.what, static_cast<long long>(statements.size()));
            continue;
        }
        PrintPlan(program.Conn(), list.what, statements[0], list.index);
        PrintPlan(program.Conn(), "its claims", *claims, list.index);
    }
    return 0;
}
