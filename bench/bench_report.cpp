// Lays out and writes to PDF a report of 200 pages with 40 fields per page (ten rows of four
// fields, one group per page with its header and footer), as the documents and lists print.
#include "BenchMode.h"

#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/runtime/Runtime.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The group header starts a new page for each GrpKey. Header, ten detail rows and footer add up to
// 1500 + 10 * 600 + 600 = 8100 in height, which must fit on one page for the count of 200 to hold.
const char *kLayout = R"(report benchReport
document ベンチマーク
font ＭＳ ゴシック
section PageHeader height=0
section GroupHeader1 height=1500 key=GrpKey newpage=before
| # | Name | Kind | DataField or caption | Left / X1 | Top / Y1 | Width / X2 | Height / Y2 | Size | Align | Bold | Format |
|---|---|---|---|---|---|---|---|---|---|---|---|
| 1 | `lblTitle` | label | "見　積　書" | 3000 | 100 | 3000 | 567 | 28 | center |  |  |
| 2 | `txtClaim` | field | `ClaimNm` | 100 | 800 | 5000 | 500 | 18 | left |  |  |
| 3 | `linTitle` | line |  | 3000 | 700 | 6000 | 700 |  |  |  |  |
section Detail height=600
| # | Name | Kind | DataField or caption | Left / X1 | Top / Y1 | Width / X2 | Height / Y2 | Size | Align | Bold | Format |
|---|---|---|---|---|---|---|---|---|---|---|---|
| 1 | `txtItem` | field | `Item` | 0 | 0 | 5000 | 300 | 8.5 | left |  |  |
| 2 | `txtSuryo` | field | `Suryo` | 5000 | 0 | 1000 | 300 | 10 | right |  | "#,###" |
| 3 | `txtUnit` | field | `Unit` | 6000 | 0 | 1500 | 300 | 10 | right |  | "#,###" |
| 4 | `txtPrice` | field | `Price` | 7500 | 0 | 1500 | 300 | 10 | right |  | "\\#,##0" |
| 5 | `linRow` | line |  | 0 | 0 | 9000 | 0 |  |  |  |  |
section GroupFooter1 height=600
| # | Name | Kind | DataField or caption | Left / X1 | Top / Y1 | Width / X2 | Height / Y2 | Size | Align | Bold | Format |
|---|---|---|---|---|---|---|---|---|---|---|---|
| 1 | `txtTotal` | field | `Total` | 7500 | 100 | 1500 | 330 | 10 | right |  | "#,##0" |
section PageFooter height=0
)";

class BenchReport : public Report {
public:
    // The layout is parsed in the constructor, so both benchmarks include the parsing in their
    // time.
    BenchReport() : Report(ReportLayout::Parse(QString::fromUtf8(kLayout), QStringLiteral("bench.layout"))) {}

protected:
    void DataInitialize() override
    {
        // These names must match the layout's field column and the names FetchData fills.
        for (const char *n : {"GrpKey", "ClaimNm", "Item", "Suryo", "Unit", "Price", "Total"})
            AddField(QString::fromLatin1(n));
    }
    void FetchData(bool &eof) override
    {
        // Returning without touching eof ends the data; each delivered row sets it to false. 2000
        // rows make 200 groups of ten.
        if (m_row == 2000)
            return;
        // Rows 0 to 9 get key 1 and rows 1990 to 1999 get key 200.
        Fields(QStringLiteral("GrpKey")).SetValue(QString::number(m_row / 10 + 1));
        Fields(QStringLiteral("ClaimNm")).SetValue(QStringLiteral("東京都労働局　御中"));
        Fields(QStringLiteral("Item")).SetValue(QStringLiteral("下腿義足　ＰＴＢ式 %1").arg(m_row));
        Fields(QStringLiteral("Suryo")).SetValue(QString::number(m_row % 3 + 1));
        Fields(QStringLiteral("Unit")).SetValue(QString::number(1000 + m_row));
        // Quantity times unit price: row 5 has 3 at 1005, so 3015.
        Fields(QStringLiteral("Price")).SetValue(QString::number((m_row % 3 + 1) * (1000 + m_row)));
        Fields(QStringLiteral("Total")).SetValue(QString::number(123456 + m_row));
        ++m_row;
        eof = false;
    }

private:
    // Never reset, so one object delivers its rows once; the benchmarks build a new report for
    // each iteration.
    int m_row = 0;
};

// A report that failed: the run fails.
bool g_failed = false;

void BM_Report200PagesToPdf(benchmark::State &state)
{
    // Outside the loop, so making and removing the folder is not timed; each iteration writes to
    // the same file name.
    QTemporaryDir dir;
    for (auto _ : state) {
        BenchReport r;
        if (!r.SavePdf(dir.filePath(QStringLiteral("bench.pdf"))) || r.Pages().PageCount() != 200) {
            state.SkipWithError("report failed");
            g_failed = true;
            // SkipWithError only marks the run as failed, so the loop has to be left here;
            // g_failed carries the failure to main's exit code.
            break;
        }
    }
}
BENCHMARK(BM_Report200PagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(Rounds(3));

// Runs the report without writing a file, so the gap to the benchmark above shows roughly what the
// PDF output costs.
void BM_Report200PagesLayoutOnly(benchmark::State &state)
{
    for (auto _ : state) {
        BenchReport r;
        r.Run();
        benchmark::DoNotOptimize(r.Pages().PageCount());
    }
}
BENCHMARK(BM_Report200PagesLayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(Rounds(3));

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
