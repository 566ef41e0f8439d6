// The rows of the work plan (clsReportManager::GetStWorkPlanData) over the generated workshop
// database of 100,000 estimates (bench/support/EstimateBenchDb): a month of planned steps by date
// and by 受注先, with amounts, as the work plan search reads them (the UNION of the three steps,
// the claims of each estimate once, the running totals). Each figure is the median of five calls
// after a warm-up; the target is 0.5 s. The plan without conditions (every estimate three times)
// is timed once against 2 s, and the query plan of one step of the month follows.
#include "BenchMode.h"
#include "BenchProgram.h"
#include "support/EstimateBenchDb.h"

#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "reports/clsReportManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <vector>

namespace {

const int kEstimates = Sized(100000, 1000);
constexpr double kTarget = 0.5;

struct Run {
    double seconds = 0;
    int32_t rows = 0;
};

// The median time of the calls, after one call that is not counted.
Run Time(int32_t prtType, const QString &from, const QString &to, int rounds = 5)
{
    std::vector<double> times;
    Run r;
    for (int i = -WarmUps(1); i < Rounds(rounds); ++i) {
        clsReportManager rm;
        rm.Prepare(gDbManager->Connection());
        Recordset rs;
        QElapsedTimer t;
        t.start();
        rm.GetStWorkPlanData(prtType, 0, QString(), QString(), QString(), from, to, r.rows, rs);
        if (i >= 0)
            times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    r.seconds = Median(times);
    return r;
}

// target: seconds, 0 for none.
void Print(const char *what, const Run &r, double target = kTarget)
{
    std::printf("%-48s %8d rows %7.3f s %s\n", what, r.rows, r.seconds,
                target <= 0          ? "(no target)"
                : r.seconds > target ? qPrintable(QStringLiteral("ABOVE TARGET (%1 s)").arg(target))
                                     : qPrintable(QStringLiteral("(target %1 s)").arg(target)));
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
        Print("a month (2025/10), 日付別 with amounts", Time(1, "2025/10/01", "2025/10/31"));
        Print("a month (2025/10), 受注先別 with amounts", Time(0, "2025/10/01", "2025/10/31"));
        Print("a month (2026/03, every stage), 日付別", Time(1, "2026/03/01", "2026/03/31"));
        Print("without conditions, 日付別 with amounts", Time(1, QString(), QString(), 1), 2.0);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(e.Description()), qPrintable(e.Source()));
        return 1;
    }

    std::printf("plan of the 仮合 step of a month:\n");
    Recordset plan = program.Conn()->OpenRecordset(QStringLiteral(
        "EXPLAIN QUERY PLAN SELECT [顧客見積情報].[見積ID] FROM (([顧客見積情報] INNER JOIN [顧客情報] ON "
        "([顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND [顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番])) "
        "INNER JOIN [顧客カルテ] ON ([顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] AND "
        "[顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND [顧客見積情報].[カルテNo] = "
        "[顧客カルテ].[カルテNo])) LEFT JOIN [受注先] ON ([顧客カルテ].[受注先No] = [受注先].[受注先No]) "
        "WHERE [顧客見積情報].[仮合予定日] >= #2025/10/01# AND [顧客見積情報].[仮合予定日] <= #2025/10/31#"));
    for (; !plan.Eof(); plan.MoveNext())
        std::printf("    %s\n", qPrintable(plan.Value(QStringLiteral("detail"))));
    return 0;
}
