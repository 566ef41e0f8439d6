// 反映 of the bulk payment list over (a copy of) the generated workshop database of 100,000
// estimates (bench/support/EstimateBenchDb): the unpaid list of every open stage, 1,000 of its
// rows ticked with a pay date, stored by 反映 (target 1 s, in one transaction). The median of
// three runs, each on the next 1,000 rows; the commits each run made are counted. First the time
// the search takes alone and with the fingerprints of its rows, and the list's time to show.
#include "BenchMode.h"
#include "BenchProgram.h"
#include "support/EstimateBenchDb.h"

#include "billing/basListedEstimates.h"
#include "billing/frmCsPayList.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/widgets/FlexGrid.h"
#include "reports/clsReportManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

const int kEstimates = Sized(100000, 1000);
const int kTicked = Sized(1000, 10);
const int kRuns = Rounds(3);

int CountCommit(void *counter)
{
    ++*static_cast<int *>(counter);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString source = EstimateBenchDb::ReadyOrReported(kEstimates);
    if (source.isEmpty())
        return 1;
    // The run writes: it works on a copy, so the shared database stays as generated.
    QTemporaryDir copyDir;
    const QString path = copyDir.filePath(QStringLiteral("Kelmora.mdb"));
    if (!QFile::copy(source, path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    BenchProgram program(QByteArray(), path);
    Connection *conn = program.Conn();
    try {
        clsReportManager builder;
        builder.Prepare(conn);
        const auto search = [&builder](Recordset &rs) {
            int32_t count = 0;
            builder.GetStNoPaymentData(QString(), QString(), QString(), QString(), QStringLiteral("9"), false, false,
                                       false, false, count, rs);
        };
        // The search alone, then as the search screen runs it: with the fingerprints of the
        // listed estimates in the same read.
        QElapsedTimer t;
        {
            Recordset alone;
            t.start();
            search(alone);
            std::printf("unpaid search of every open stage alone: %.3f s\n", double(t.nsecsElapsed()) / 1e9);
        }
        Recordset rs;
        t.start();
        clsReadStamp read = ReadListedEstimates(conn, rs, [&] { search(rs); });
        std::printf("unpaid search with the fingerprints of its rows in one read: %.3f s\n",
                    double(t.nsecsElapsed()) / 1e9);
        frmCsPayList list;
        list.SetRows(rs, std::move(read));
        QElapsedTimer loading;
        loading.start();
        list.Load();
        FlexGrid *g = list.flxEstList;
        std::printf("unpaid list of every open stage: %d rows, shown in %.3f s\n", g->Rows() - 1,
                    double(loading.nsecsElapsed()) / 1e9);
        if (g->Rows() - 1 < kRuns * kTicked) {
            std::fprintf(stderr, "too few rows\n");
            return 1;
        }
        const auto paidOnTheDay = [conn] {
            return conn
                ->OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [顧客見積情報] WHERE [入金完了日] = #2026/04/10#"))
                .Value(0)
                .toInt();
        };
        const int paidBefore = paidOnTheDay();
        int commits = 0;
        sqlite3_commit_hook(conn->Handle(), CountCommit, &commits);
        std::vector<double> times;
        bool oneTransaction = true;
        for (int run = 0; run < kRuns; ++run) {
            for (int row = 1 + run * kTicked; row <= (run + 1) * kTicked; ++row) {
                g->SetTextMatrix(row, frmCsPayList::ColPayDate, QStringLiteral("2026/04/10"));
                g->SetChecked(row, frmCsPayList::ColUpdate, true);
            }
            commits = 0;
            QElapsedTimer t;
            t.start();
            list.cmdExec->click();
            times.push_back(double(t.nsecsElapsed()) / 1e9);
            std::printf("run %d: %.3f s, %d commit(s)%s\n", run + 1, times.back(), commits,
                        commits == 1 ? "" : "  NOT ONE TRANSACTION");
            oneTransaction = oneTransaction && commits == 1;
        }
        sqlite3_commit_hook(conn->Handle(), nullptr, nullptr);
        const int paid = paidOnTheDay() - paidBefore;
        std::printf("estimates newly paid on 2026/04/10: %d (expected %d)\n", paid, kRuns * kTicked);
        PrintFigure(qPrintable(QStringLiteral("反映 of %1 ticked rows, median of %2").arg(kTicked).arg(kRuns)),
                    Median(times), 1.0);
        if (!oneTransaction || paid != kRuns * kTicked) {
            std::printf("FAILED\n");
            return 1;
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
