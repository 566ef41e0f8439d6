// Price look-ups and cascade fillings against price tables of a realistic size: 20,000 rows in
// all (価格種目 3,000, 価格基本 5,000, 価格加算 3,000, 価格要素 6,000, 価格部品 3,000) in a
// database made from the installed script. Runs
//  - 10,000 price look-ups (base prices of each group of 種目, additions, elements and parts),
//  - 1,000 fillings of the item cascade (種目, 採型区分, 名称, 形式 lists in turn),
//  - 1,000 fillings of the parts cascade (名称, then 形式) and of the element pick list,
// and prints the average time of one look-up and of one filling.
#include "BenchMode.h"
#include "PriceTableGenerator.h"
#include "core/DatabaseInstaller.h"
#include "core/SharedInstances.h"
#include "platform/db/Connection.h"
#include "prices/basTessavik.h"
#include "prices/clsBaseElmtSelectManager.h"
#include "prices/clsPriceAddManager.h"
#include "prices/clsPriceBaseManager.h"
#include "prices/clsPriceElmtManager.h"
#include "prices/clsPriceItemManager.h"
#include "prices/clsPricePartsManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using namespace PriceBench;

// The same number sets how many look-ups Fill prepares and how many iterations BM_PriceLookup is
// registered with, so a run times each prepared look-up once.
const int kLookups = Sized(10000, 100);
const int kFillings = Sized(1000, 10);

// The arguments of one price call, made ready beforehand so that building the strings is not
// timed. A Parts look-up passes on only item, name, form and materials, the last holding the part
// code; Kakaku passes every text field.
struct Lookup {
    enum Kind { Kakaku, Parts } kind;
    QString item, pickKbn, name, form, pickStyle, makeElmt, materials, priceClass;
};

// Members are destroyed in reverse order, so the connection goes before the temporary folder that
// holds its database file. Keep dir declared first.
struct Bench {
    QTemporaryDir dir;
    Connection conn;
    std::vector<Lookup> lookups;
};

Bench &B()
{
    // Made on the first call, which comes from Fill in main after the application object exists,
    // and shared by the benchmarks from then on.
    static Bench b;
    return b;
}

// Must run before the benchmarks: they reach the tables through the shared managers, which are
// tied to the connection here, and they take their arguments from lookups.
void Fill()
{
    Connection &conn = B().conn;
    const QString path = B().dir.filePath(QStringLiteral("bench.mdb"));
    DatabaseInstaller::CreateDatabase(path);
    conn.Open(path);
    Shared<clsPriceItemManager>().Prepare(&conn);
    Shared<clsPriceBaseManager>().Prepare(&conn);
    Shared<clsPriceAddManager>().Prepare(&conn);
    Shared<clsPriceElmtManager>().Prepare(&conn);
    Shared<clsPricePartsManager>().Prepare(&conn);
    Shared<clsBaseElmtSelectManager>().Prepare(&conn);

    // The qualifier is needed: a plain Fill would find this parameterless function, which hides
    // the generator's.
    PriceBench::Fill(conn);

    // The look-ups, spread over every kind of line.
    for (int i = 0; i < kLookups; ++i) {
        // 7919 shares no factor with 5000, so 5000 successive values of i reach every row number
        // once, in scattered order: i = 1 gives 2919, i = 2 gives 838.
        const int row = (i * 7919) % 5000;
        // Takes the row number apart into its columns. Row 2919 gives n = 24 % 5 = 4 and f = 4; f
        // runs from 0 to 8, as the last row is 4999.
        const int t = row % kItemCount, k = row / kItemCount % kKbnCount, n = row / 120 % 5, f = row / 600;
        const QString cls = QStringList({"大人", "中人", "小人"})[i % 3];
        // Starts as a base price look-up; the cases below overwrite only what differs for their
        // kind. Two of every five look-ups stay base prices.
        Lookup l{Lookup::Kakaku, Items()[t], Kbn(k), Name(n), Form(f), "", "基本価格", "", cls};
        switch (i % 5) {
        case 0: // base price of the row's group
        case 1:
            if (IsWheelchair(t)) {
                // Here f carries both form and materials, four values to a form: f = 5 gives form
                // 1 with レディメイド, f = 6 gives form 1 with オーダーメイド.
                l.form = Form(f / 4);
                l.materials = (f % 4 == 1) ? "レディメイド" : "オーダーメイド";
            }
            if (IsOrthosis(t))
                l.pickStyle = QString::number(n * 10 + f + 1);
            break;
        case 2: { // addition
            // Scatters over the 3,000 additions: i = 2 gives 2458, whose materials become 加算20
            // (2458 / 120). The largest product, at i = 9999, still fits an int.
            const int a = (i * 104729) % 3000;
            l.item = Items()[a % kItemCount];
            l.pickKbn = Kbn(a / kItemCount % kKbnCount);
            l.makeElmt = "加算";
            l.materials = QStringLiteral("加算%1").arg(a / 120);
            break;
        }
        case 3: { // element
            const int e = (i * 15485863) % 6000;
            l.item = Items()[e % kItemCount];
            l.pickKbn = Kbn(e / kItemCount % kKbnCount);
            l.makeElmt = QStringLiteral("要素%1").arg(e / 120 % 10);
            l.materials = QStringLiteral("材料%1").arg(e / 1200);
            break;
        }
        default: { // part
            const int p = (i * 32452843) % 3000;
            l.kind = Lookup::Parts;
            l.item = Items()[p % kItemCount];
            l.name = PartName(p);
            l.form = PartForm(p);
            l.materials = PartCode(p);
            break;
        }
        }
        B().lookups.push_back(l);
    }
}

// Counted over the whole look-up run and only printed at the end; it does not affect the exit
// code.
int g_missing = 0;

void BM_PriceLookup(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state) {
        const Lookup &l = B().lookups[i++ % B().lookups.size()];
        // Set afresh for each look-up, so a status left by the one before cannot be counted again.
        int16_t status = 0;
        const double price = l.kind == Lookup::Parts ? GetPartsPrice(l.item, l.name, l.form, l.materials, status)
                                                     : GetKakakuPrice(l.item, l.pickKbn, l.name, l.form, l.pickStyle,
                                                                      l.makeElmt, l.materials, l.priceClass, status);
        if (status == 1)
            ++g_missing;
        benchmark::DoNotOptimize(price);
    }
}

// Walks the cascade as a chain: a value picked from one list narrows the next. The index is taken
// modulo the list's size, so the first three lists must not be empty.
void BM_ItemCascade(benchmark::State &state)
{
    int i = 0;
    QList<clsPriceItem> list;
    for (auto _ : state) {
        clsPriceItemManager &m = Shared<clsPriceItemManager>();
        m.GetListSumItem(list, QStringLiteral("[有効Flg] = 0"));
        // A copy, not a reference, because the next call refills the same list. With five rows, i
        // = 7 picks row 2.
        const QString item = list[i % list.size()].Item;
        m.GetListSumPickPtnKbn(list, item);
        const QString kbn = list[i % list.size()].PickKbn;
        m.GetListSumName(list, item, kbn);
        const QString name = list[i % list.size()].Name;
        m.GetListSumForm(list, item, kbn, name);
        benchmark::DoNotOptimize(list.size());
        ++i;
    }
}

// Only the name list is indexed and so needs a row; of the form list just the size is read.
void BM_PartsCascade(benchmark::State &state)
{
    int i = 0;
    QList<clsPriceParts> list;
    for (auto _ : state) {
        const QString item = Items()[i % kItemCount];
        Shared<clsPricePartsManager>().GetListSumPartsNm(list, item);
        const QString name = list[i % list.size()].Name;
        Shared<clsPricePartsManager>().GetListSumForm(list, item, name);
        benchmark::DoNotOptimize(list.size());
        ++i;
    }
}

// Reads the rows main saves after Fill, so those must be in place before the benchmarks start.
// Item and 採型区分 advance together with i.
void BM_ElementPickList(benchmark::State &state)
{
    int i = 0;
    QList<clsBaseElmtSelect> list;
    for (auto _ : state) {
        Shared<clsBaseElmtSelectManager>().GetListSumMakeElmt(list, Items()[i % kItemCount], Kbn(i % kKbnCount));
        benchmark::DoNotOptimize(list.size());
        ++i;
    }
}

// A fixed iteration count becomes part of the reported name, which main rebuilds with
// IterationsName to find the result. These registrations must stay below kLookups and kFillings,
// which are initialised in file order.
BENCHMARK(BM_PriceLookup)->Iterations(kLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ItemCascade)->Iterations(kFillings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PartsCascade)->Iterations(kFillings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElementPickList)->Iterations(kFillings)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's average for main's summary while still printing the usual console table.
class AverageReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> micros;
    int failed = 0;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (!r.error_occurred)
                micros[r.benchmark_name()] = r.GetAdjustedRealTime();
            else
                ++failed;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fill();
    // The element pick list as the price revision builds it: one row per element of 価格要素.
    {
        QList<clsPriceElmt> tuples;
        Shared<clsPriceElmtManager>().GetItemPickKbnMakeElmtMaterialsGrpList(tuples, QString(), QString());
        // One transaction around all the inserts spares a commit for each row.
        B().conn.BeginTrans();
        int id = 0;
        for (const clsPriceElmt &e : tuples) {
            clsBaseElmtSelect s;
            s.ID = QString::number(++id);
            s.Item = e.Item;
            s.PickKbn = e.PickKbn;
            s.MakeElmt = e.MakeElmt;
            s.Materials = e.Materials;
            Shared<clsBaseElmtSelectManager>().SaveInit(s);
        }
        B().conn.CommitTrans();
    }
    AverageReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\naverages (rows: 価格種目 %d, 価格基本 %d, 価格加算 %d, 価格要素 %d, 価格部品 %d):\n",
                Shared<clsPriceItemManager>().GetCount(), Shared<clsPriceBaseManager>().GetCount(),
                Shared<clsPriceAddManager>().GetCount(), Shared<clsPriceElmtManager>().GetCount(),
                Shared<clsPricePartsManager>().GetCount());
    const struct {
        const char *label;
        std::string name;
    } lines[] = {
        {"price look-up (10,000)", IterationsName("BM_PriceLookup", kLookups)},
        {"item cascade, 4 lists (1,000)", IterationsName("BM_ItemCascade", kFillings)},
        {"parts cascade, 2 lists (1,000)", IterationsName("BM_PartsCascade", kFillings)},
        {"element pick list (1,000)", IterationsName("BM_ElementPickList", kFillings)},
    };
    for (const auto &l : lines) {
        // A benchmark that failed or was filtered out on the command line has no entry, and its
        // line is left out. Times turn from microseconds to milliseconds: 350 prints as 0.350,
        // within the look-up target.
        const auto it = reporter.micros.find(l.name);
        if (it != reporter.micros.end())
            std::printf("  %-34s %8.3f ms%s\n", l.label, it->second / 1000.0,
                        l.name.rfind("BM_PriceLookup", 0) == 0
                            ? (it->second / 1000.0 < 0.5 ? "  (target under 0.5 ms)" : "  ABOVE TARGET 0.5 ms")
                            : "");
    }
    std::printf("  look-ups with status 1 (every 20th part is not in use): %d\n", g_missing);
    benchmark::Shutdown();
    // Closed here while the application object still exists; the static Bench is destroyed only
    // after main returns.
    B().conn.Close();
    // Only a benchmark that reported an error fails the run; a missed target is just printed.
    return reporter.failed == 0 ? 0 : 1;
}
