// The workers' accident breakdown pair of a long prosthesis estimate: 120 lines (100 production
// elements spread over the sections, 20 parts), so 120 rows a sheet on 6 pages of 20 rows.
// Timed: the rows of both sheets from the report data builder (GetCsEstWorkData, once per sheet)
// and both sheets laid out (the page model: fetches, blank rows, the materials fit, the rules
// above rows), for the exoskeletal pair and the endoskeletal pair; target under 100 ms a pair.
// Each figure is the median of 7 runs after a warm-up; every run lays out an estimate of its own
// (names, materials, part forms and prices differ), so that no run measures texts an earlier one
// measured, beyond the captions and amounts every breakdown prints.
#include "BenchMode.h"
#include "BenchProgram.h"

#include "reports/clsReportManager.h"
#include "reports/workers_accident/repCsEstWorkProsthesis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kElementLines = 100;
constexpr int kPartLines = 20;
const int kRuns = Rounds(7);

using Estimate = BenchEstimateRecords;

Estimate MakeEstimate(const QString &kind, int variant)
{
    const QString mark = QString::number(variant);
    Estimate e;
    e.cust.CustNo = QStringLiteral("2026000017");
    e.cust.CustNm1 = QStringLiteral("見本");
    e.cust.CustNm2 = QStringLiteral("太郎") + mark;

    clsCsItem it;
    it.EstItemNo = QStringLiteral("1");
    it.Item = kind;
    it.PickKbn = QStringLiteral("大腿義足");
    it.Name = QStringLiteral("大腿義足");
    it.Form = QStringLiteral("吸着式");
    it.PickStyle = QStringLiteral("1");
    it.GrantRepair = QStringLiteral("1");
    e.items << it;

    // Names of every section and of none, the materials from short to past the 6 pt fit.
    const char *names[] = {"基本価格", "ソケット", "ソフトインサート", "支持部", "懸垂用部品", "外装", "膝継手"};
    int sum = 0;
    for (int i = 0; i < kElementLines; ++i) {
        clsCsMakeElmt m;
        m.EstItemNo = QStringLiteral("1");
        m.ElmtNo = QString::number(i + 1);
        m.MakeElmt = QString::fromUtf8(names[i % 7]);
        m.Materials = mark + QStringLiteral("材料").repeated(i % 12 + 1);
        m.Suryo = QString::number(i % 3 + 1);
        m.Price = QString::number((i % 3 + 1) * (1000 + 10 * i + variant));
        sum += m.Price.toInt();
        e.elements << m;
    }
    for (int i = 0; i < kPartLines; ++i) {
        clsCsCmpltElmt p;
        p.EstItemNo = QStringLiteral("1");
        p.ElmtNo = QString::number(i + 1);
        p.PartsNm = QStringLiteral("完成用部品%1-%2").arg(i + 1).arg(variant);
        p.Form = i % 4 == 0 ? QStringLiteral("カーボン製エネルギー蓄積型足部（防水仕様）") + mark
                            : QStringLiteral("型式%1-%2").arg(i).arg(variant);
        p.MakerNm = QStringLiteral("架空工業");
        p.PartsCd = QStringLiteral("P-%1").arg(i + 100);
        p.Suryo = QStringLiteral("1");
        p.Price = QString::number(20000 + 500 * i + variant);
        sum += p.Price.toInt();
        e.parts << p;
    }
    e.est.EstNo = QStringLiteral("2026000042");
    e.est.EstNm = QStringLiteral("大腿義足");
    e.est.Discount1 = QStringLiteral("100");
    e.est.Discount2 = QStringLiteral("100");
    e.est.Discount3 = QStringLiteral("100");
    e.est.Tax = QStringLiteral("10");
    e.est.Total = QString::number(sum);
    e.est.EstSum = QString::number(sum + sum / 10);
    clsCsEstAsk a;
    a.AskNo = a.ClaimNo = QStringLiteral("1");
    a.InsNo = QStringLiteral("14");
    a.ClaimNm = QStringLiteral("架空労働基準監督署");
    a.AskPrice = e.est.EstSum;
    e.asks << a;
    return e;
}

// Rows and both sheets of a pair laid out; the seconds taken, or -1 when a sheet failed.
template <class Cost, class EstimateSheet>
double LayOutPair(const Estimate &e, int &rows, int &pages)
{
    QElapsedTimer t;
    t.start();
    std::unique_ptr<repCsEstWorkProsthesis> sheets[] = {std::make_unique<Cost>(), std::make_unique<EstimateSheet>()};
    pages = 0;
    for (auto &sheet : sheets) {
        Recordset rs;
        clsReportManager().GetCsEstWorkData(2, 1, {1}, e.est, e.cust, e.items, e.elements, e.parts, e.asks, rs);
        sheet->SetRecordset(rs);
        sheet->SetPrtType(1);
        if (!sheet->Run() || sheet->EndedByReportedError())
            return -1;
        rows = rs.RecordCount();
        pages += sheet->Pages().PageCount();
    }
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchProgram program;

    int rows = 0, pages = 0;
    std::vector<double> exoTimes, endoTimes;
    for (int run = -WarmUps(1); run < kRuns; ++run) {
        const Estimate exo = MakeEstimate(QStringLiteral("殻構造義足"), 2 * (run + 1));
        const Estimate endo = MakeEstimate(QStringLiteral("骨格構造義足"), 2 * (run + 1) + 1);
        const double a = LayOutPair<repCsEstWorkKara1, repCsEstWorkKara2>(exo, rows, pages);
        const double b = LayOutPair<repCsEstWorkFrame1, repCsEstWorkFrame2>(endo, rows, pages);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "a breakdown sheet did not print\n");
            return 1;
        }
        if (run >= 0) {
            exoTimes.push_back(a);
            endoTimes.push_back(b);
        }
    }
    std::printf("労災 breakdown pair: %d lines, %d rows a sheet, %d pages a pair; median of %d runs\n",
                kElementLines + kPartLines, rows, pages, kRuns);
    const struct {
        const char *label;
        double seconds;
    } lines[] = {{"rows + Kara1 + Kara2 laid out", Median(exoTimes)},
                 {"rows + Frame1 + Frame2 laid out", Median(endoTimes)}};
    const double target = 0.1;
    for (const auto &l : lines)
        std::printf("  %-32s %7.1f ms  %s %.0f ms)\n", l.label, l.seconds * 1000,
                    l.seconds < target ? "(target under" : "ABOVE TARGET (under", target * 1000);
    return 0;
}
