// The database layer against SQLite's C API on the same file, in one run:
//  (a) 100,000 single-row INSERT texts in the Jet dialect inside one transaction,
//  (b) 100,000 rows of 10 columns read into a Recordset,
//  (c) 10,000 SELECT texts repeated (100 texts, 100 times each).
// Prints each measurement and then the ratios of the layer to the raw API.
#include "BenchMode.h"

#include "platform/db/Connection.h"
#include "platform/db/JetTranslator.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Row count of the table read, and of the texts inserted per iteration. IDs run from 0 to kRows -
// 1, which the SELECT texts in Prepare rely on.
const int kRows = Sized(100000, 1000);
// Queries per iteration. They cycle through the kSelectTexts texts, so 10,000 queries run each
// text 100 times and the 100 of a short run run each once.
const int kSelects = Sized(10000, 100);
constexpr int kSelectTexts = 100;
// Iterations of the writing and of the reading benchmarks.
const int kWrites = Rounds(3);
// Used by the SELECT benchmarks as well. Both counts also go into the reported names, by which
// main finds the times.
const int kReads = Rounds(5);

// The database file and the texts both sides run. Entry i of a jet list and entry i of its raw
// list ask for the same work, so the two times can be compared. Prepare fills it once and the
// benchmarks only read it.
struct Shared {
    QTemporaryDir dir;
    QString path;
    std::vector<QString> jetInserts;
    std::vector<std::string> rawInserts;
    std::vector<QString> jetSelects;
    std::vector<std::string> rawSelects;
};

// Built on the first call, which is Prepare's, and kept until the program ends, so the temporary
// folder outlives every benchmark.
Shared &S()
{
    static Shared s;
    return s;
}

const char *kCreate =
    "CREATE TABLE [部品表] ([ID] LONG, [コード] TEXT(10), [名称] TEXT(40), [フリガナ] TEXT(40), [登録日] DATETIME,"
    " [金額] CURRENCY, [率] DOUBLE, [有効] YESNO, [備考] TEXT(100), [更新日] DATETIME)";

// Must run before any benchmark: it creates the file, both tables and all the texts. None of this
// is timed.
void Prepare()
{
    Shared &s = S();
    s.path = s.dir.filePath(QStringLiteral("bench.mdb"));
    Connection::CreateDatabase(s.path);
    Connection db;
    db.Open(s.path);
    db.Execute(QString::fromUtf8(kCreate));
    // The second table differs in name only, so the column list is kept in one place.
    db.Execute(QString::fromUtf8(kCreate).replace(QStringLiteral("[部品表]"), QStringLiteral("[読取]")));
    s.jetInserts.reserve(kRows);
    s.rawInserts.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const QString n = QString::number(i);
        // The two-argument arg fills every %1 and %2 in one pass. Row 1234 gets the code 'C1234'
        // and the amount 12500 + 234 = 12734.
        s.jetInserts.push_back(QStringLiteral("INSERT INTO 部品表 ([ID], [コード], [名称], [フリガナ], [登録日], "
                                              "[金額], [率], [有効], [備考], [更新日])"
                                              " VALUES (%1, 'C%1', '義肢装具 ソケット%1', 'ｷﾞｼｿｳｸﾞ', #2024/01/05#, %2, "
                                              "0.5, True, 'O''Neil & Co.', NOW())")
                                   .arg(n, QString::number(12500 + i % 1000)));
        // The same row written directly for SQLite: the date as text, True as -1 and NOW() as a
        // strftime call. The strftime pattern survives arg because its percent signs are followed
        // by letters, not digits.
        s.rawInserts.push_back(
            QStringLiteral("INSERT INTO \"部品表\" (\"ID\", \"コード\", \"名称\", \"フリガナ\", \"登録日\", \"金額\", "
                           "\"率\", \"有効\", \"備考\", \"更新日\")"
                           " VALUES (%1, 'C%1', '義肢装具 ソケット%1', 'ｷﾞｼｿｳｸﾞ', '2024/01/05', %2, 0.5, -1, 'O''Neil "
                           "& Co.', strftime('%Y/%m/%d %H:%M:%S', 'now', 'localtime'))")
                .arg(n, QString::number(12500 + i % 1000))
                .toStdString());
    }
    // The rows to read: the same rows in a table of their own.
    db.BeginTrans();
    // The insert benchmarks empty 部品表 before each iteration, so the rows to read must lie
    // elsewhere. Each text is copied first because replace changes the string it is called on.
    for (const QString &sql : s.jetInserts)
        db.Execute(QString(sql).replace(QStringLiteral("INTO 部品表"), QStringLiteral("INTO 読取")));
    db.CommitTrans();
    // Lets the SELECT texts look a row up by ID instead of scanning the table.
    db.Execute(QStringLiteral("CREATE INDEX IDX_READ_ID ON 読取 (ID)"));
    for (int i = 0; i < kSelectTexts; ++i) {
        // The step of 997 spreads the IDs over the table: text 99 asks for 98703, or for 703 among
        // the 1,000 rows of a short run. The remainder keeps each ID within the rows inserted, so
        // each query finds a row.
        s.jetSelects.push_back(
            QStringLiteral("SELECT [名称], [金額], [登録日] FROM [読取] WHERE [ID] = %1 AND [有効] = True")
                .arg(i * 997 % kRows));
        s.rawSelects.push_back(
            QStringLiteral("SELECT \"名称\", \"金額\", \"登録日\" FROM \"読取\" WHERE \"ID\" = %1 AND \"有効\" = -1")
                .arg(i * 997 % kRows)
                .toStdString());
    }
}

// The caller closes the handle. The file must exist already, as the flags do not include creating
// it.
sqlite3 *OpenRaw()
{
    sqlite3 *h = nullptr;
    sqlite3_open_v2(S().path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(h, 5000);
    return h;
}

void Clear(sqlite3 *h) { sqlite3_exec(h, "DELETE FROM \"部品表\"", nullptr, nullptr, nullptr); }

// (a)
void BM_InsertLayer(benchmark::State &state)
{
    Connection db;
    db.Open(S().path);
    for (auto _ : state) {
        // Emptying the table is left out of the time, and each iteration starts without the rows
        // of the one before.
        state.PauseTiming();
        db.Execute(QStringLiteral("DELETE FROM [部品表]"));
        state.ResumeTiming();
        // The commit is part of the time, as it is in BM_InsertRaw.
        db.BeginTrans();
        for (const QString &sql : S().jetInserts)
            db.Execute(sql);
        db.CommitTrans();
    }
}

// The translation alone of the same texts, for reading the figure above.
void BM_TranslateOnly(benchmark::State &state)
{
    for (auto _ : state)
        for (const QString &sql : S().jetInserts)
            benchmark::DoNotOptimize(JetTranslator::Translate(sql));
}

void BM_InsertRaw(benchmark::State &state)
{
    sqlite3 *h = OpenRaw();
    for (auto _ : state) {
        state.PauseTiming();
        Clear(h);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const std::string &sql : S().rawInserts) {
            // Each text is prepared, run and finalized by itself, so the raw figure includes
            // SQLite's parsing of every text.
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(h, sql.c_str(), int(sql.size()), &st, nullptr);
            if (sqlite3_step(st) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_finalize(st);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(h);
}

// (b)
void BM_ReadLayer(benchmark::State &state)
{
    Connection db;
    db.Open(S().path);
    for (auto _ : state) {
        Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [読取]"));
        if (rs.RecordCount() != kRows)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(rs);
    }
}

void BM_ReadRaw(benchmark::State &state)
{
    sqlite3 *h = OpenRaw();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "SELECT * FROM \"読取\"", -1, &st, nullptr);
        const int cols = sqlite3_column_count(st);
        // All cells in one flat list, row after row, so that the raw side also keeps what it
        // reads.
        std::vector<std::string> cells;
        std::vector<bool> nulls;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                // The type is asked before the text, since a conversion to text can make a later
                // type query unreliable.
                const bool null = sqlite3_column_type(st, c) == SQLITE_NULL;
                const char *t = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
                // A NULL gives a null pointer and is stored as an empty string; the flag in nulls
                // tells it from empty text. The byte count is read after the text, so it is the
                // length of the converted value.
                cells.emplace_back(t ? t : "", sqlite3_column_bytes(st, c));
                nulls.push_back(null);
            }
        }
        sqlite3_finalize(st);
        // 100,000 rows of 10 columns must give 1,000,000 cells.
        if (int(cells.size()) != kRows * cols)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(cells);
    }
    sqlite3_close_v2(h);
}

// (c)
void BM_SelectLayer(benchmark::State &state)
{
    Connection db;
    db.Open(S().path);
    for (auto _ : state) {
        for (int i = 0; i < kSelects; ++i) {
            Recordset rs = db.OpenRecordset(S().jetSelects[i % kSelectTexts]);
            benchmark::DoNotOptimize(rs.Value(0));
        }
    }
}

void BM_SelectRaw(benchmark::State &state)
{
    sqlite3 *h = OpenRaw();
    for (auto _ : state) {
        for (int i = 0; i < kSelects; ++i) {
            const std::string &sql = S().rawSelects[i % kSelectTexts];
            sqlite3_stmt *st = nullptr;
            // Prepared anew for every query, even when the text is a repeat; no statement is kept
            // between queries.
            sqlite3_prepare_v2(h, sql.c_str(), int(sql.size()), &st, nullptr);
            std::vector<std::string> cells;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < 3; ++c)
                    cells.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                       sqlite3_column_bytes(st, c));
            sqlite3_finalize(st);
            benchmark::DoNotOptimize(cells);
        }
    }
    sqlite3_close_v2(h);
}

// The fixed iteration count becomes part of the reported name, so it must be the same constant
// that main passes to IterationsName.
BENCHMARK(BM_InsertLayer)->Unit(benchmark::kMillisecond)->Iterations(kWrites);
BENCHMARK(BM_TranslateOnly)->Unit(benchmark::kMillisecond)->Iterations(kWrites);
BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond)->Iterations(kWrites);
BENCHMARK(BM_ReadLayer)->Unit(benchmark::kMillisecond)->Iterations(kReads);
BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond)->Iterations(kReads);
BENCHMARK(BM_SelectLayer)->Unit(benchmark::kMillisecond)->Iterations(kReads);
BENCHMARK(BM_SelectRaw)->Unit(benchmark::kMillisecond)->Iterations(kReads);

// Keeps the time per iteration of each benchmark for the ratios, and counts the failed ones.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    int failed = 0;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // A failed run leaves no time behind, so main prints no ratio for its pair.
            if (!r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
            else
                ++failed;
        }
        // Passes the runs on, so the usual console table still appears.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own options, such as a filter, out of the arguments.
    benchmark::Initialize(&argc, argv);
    Prepare();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Pair {
        const char *label;
        std::string layer, raw;
        double target;
    } pairs[] = {
        {"(a) 100,000 Jet INSERT texts in one transaction", IterationsName("BM_InsertLayer", kWrites),
         IterationsName("BM_InsertRaw", kWrites), 1.5},
        {"(b) 100,000 rows x 10 columns into a Recordset", IterationsName("BM_ReadLayer", kReads),
         IterationsName("BM_ReadRaw", kReads), 2.0},
        {"(c) 10,000 repeated SELECT texts", IterationsName("BM_SelectLayer", kReads),
         IterationsName("BM_SelectRaw", kReads), 1.5},
    };
    std::printf("\nlayer / raw SQLite C API:\n");
    for (const Pair &p : pairs) {
        const auto a = reporter.times.find(p.layer), b = reporter.times.find(p.raw);
        // A pair is passed over when either side failed or was filtered out, and a zero raw time
        // is never divided by.
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
            continue;
        // Both times are in milliseconds, so the unit cancels: 300 against 200 gives 1.5, which
        // still meets a target of 1.5.
        const double ratio = a->second / b->second;
        std::printf("  %-50s %6.2f  (target at most %.1f)%s\n", p.label, ratio, p.target,
                    ratio <= p.target ? "" : "  ABOVE TARGET");
    }
    benchmark::Shutdown();
    // Only failed benchmarks change the exit code; a ratio above its target is just printed.
    return reporter.failed == 0 ? 0 : 1;
}
