// The receivables ledger over the generated workshop database of 100,000 estimates
// (bench/support/EstimateBenchDb): the ledger search's opening search (payment date, no dates,
// ledger Ⅰ, with a balance) and a month of delivery dates (targets 0.5 s), and the ledger file of
// every estimate from the query to the file in place with its progress window (target 2 s), as
// the median of three runs after a warm-up, the opening search and the file each beside raw
// SQLite stepping the SELECT texts they ran (bench/support/RawSqlite.h; target 2 times). Then
// the query plans of the searches by payment date
// and by claim date: the claims' payment-date index and the estimates' claim-date index.
#include "BenchMode.h"
#include "BenchProgram.h"
#include "support/EstimateBenchDb.h"
#include "support/RawSqlite.h"

#include "billing/basUrikakeLedger.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace {

const int kEstimates = Sized(100000, 1000);

double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// The median of three timed runs after one untimed, in seconds on the wall clock (cpu: of the
// processor); run answers its rows.
double Median(const std::function<int()> &run, int &rows, double &cpu)
{
    std::vector<double> times;
    std::vector<double> cpus;
    for (int i = -WarmUps(1); i < Rounds(3); ++i) {
        QElapsedTimer t;
        const double c0 = CpuSeconds();
        t.start();
        rows = run();
        if (i >= 0) {
            times.push_back(double(t.nsecsElapsed()) / 1e9);
            cpus.push_back(CpuSeconds() - c0);
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(cpus.begin(), cpus.end());
    cpu = cpus[cpus.size() / 2];
    return times[times.size() / 2];
}

void Print(const char *what, int rows, double seconds, double cpu, double target)
{
    std::printf("%-62s %7d rows %6.3f s (cpu %5.3f s) (target %.1f s)%s\n", what, rows, seconds, cpu, target,
                seconds > target ? "  ABOVE TARGET" : "");
}

// Prints the plan of a query and answers whether it names the index.
bool PlanUses(Connection *conn, const char *what, const QString &sql, const QString &index)
{
    std::printf("plan of %s:\n", what);
    bool found = false;
    for (Recordset plan = conn->OpenRecordset(QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !plan.Eof();
         plan.MoveNext()) {
        const QString detail = plan.Value(QStringLiteral("detail"));
        found = found || detail.contains(index);
        std::printf("    %s\n", qPrintable(detail));
    }
    if (!found)
        std::printf("    %s NOT USED\n", qPrintable(index));
    return found;
}

// The text of the ledger by payment date as the builder runs it: the ledger columns restricted
// to the estimates of the claims the condition selects.
QString PaidLedgerSql(const QString &from, const QString &to)
{
    return QStringLiteral("SELECT [見積ID] FROM [顧客見積情報] WHERE ") +
           clsReportManager::UriKakeClaimsWhere(0, from, to, 0);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QString path;
    try {
        path = EstimateBenchDb::Ready(kEstimates);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    BenchProgram program(QByteArray(), path);
    Connection *conn = program.Conn();

    try {
        int rows = 0;
        double cpu = 0;
        const auto ratio = [&](const char *what, const std::function<int()> &run) {
            const auto list = [&] { run(); };
            RawSqlite::PrintRatio(what, RawSqlite::InTurn(conn, RawSqlite::Selects(program.Traced(list)), list));
        };
        const std::function<int()> opening = [&] {
            clsReportManager rm;
            rm.Prepare(conn);
            int32_t count = 0;
            Recordset rs;
            rm.GetUriKakeData2(0, QString(), QString(), 1, 1, count, rs, QString());
            return int(count);
        };
        double s = Median(opening, rows, cpu);
        Print("opening search: payment date, no dates, ledger I, balance", rows, s, cpu, 0.5);
        ratio("opening search", opening);

        s = Median(
            [&] {
                clsReportManager rm;
                rm.Prepare(conn);
                int32_t count = 0;
                Recordset rs;
                rm.GetUriKakeData(1, QStringLiteral("2025/06/01"), QStringLiteral("2025/06/30"), 0, 0, count, rs,
                                  QString());
                return int(count);
            },
            rows, cpu);
        Print("a month of delivery dates, every ledger and balance", rows, s, cpu, 0.5);

        QWidget screen;
        screen.setWindowTitle(QStringLiteral("売掛台帳処理"));
        screen.show();
        const QString file = program.FilePath(QStringLiteral("UrikakeList.csv"));
        const std::function<int()> ledgerFile = [&] {
            const UrikakeSearch search{3, QString(), QString(), 0, 0};
            clsReportManager rm;
            rm.Prepare(conn);
            clsReportManager::UrikakeRows rows = OpenUrikakeListData(rm, search, QString());
            return int(WriteUrikakeListCsv(file, search, rows, &screen));
        };
        s = Median(ledgerFile, rows, cpu);
        Print("ledger file of every estimate (reception date, no dates)", rows, s, cpu, 2.0);
        ratio("ledger file of every estimate", ledgerFile);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(e.Description()), qPrintable(e.Source()));
        return 1;
    }

    bool ok = PlanUses(conn, "the estimates of a month of payment dates",
                       PaidLedgerSql(QStringLiteral("2025/06/01"), QStringLiteral("2025/06/30")),
                       QStringLiteral("IX_顧客見積請求_入金日"));
    QString sql;
    clsReportManager::MakeSQLUriKake(2, QStringLiteral("2025/06/01"), QStringLiteral("2025/06/30"), 0, 0, QString(),
                                     sql);
    ok = PlanUses(conn, "a month of claim dates", sql, QStringLiteral("IX_顧客見積情報_請求完了日")) && ok;
    return ok ? 0 : 2;
}
