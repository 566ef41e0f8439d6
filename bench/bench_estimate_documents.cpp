// A long customer estimate printed as 見積書 on repCsEstimate2A4: 120 lines (three items with 100
// production-element lines and 20 parts) for 4 claims, so about 500 print rows on 25 pages of
// 20 rows. Timed from the report data builder (GetCsEstimateData) on:
//  - the page model (the layout run: fetches, blank rows, font fits, every page laid out),
//    target under 0.3 s;
//  - the PDF file as well, target under 1 s.
// Each figure is the median of 7 runs after a warm-up.
#include "BenchMode.h"
#include "BenchProgram.h"

#include "core/SharedInstances.h"
#include "masters/clsOfficeManager.h"
#include "reports/clsReportManager.h"
#include "reports/estimates/repCsEstimateA4.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kElementLines = 100;
constexpr int kPartLines = 20;
// Read at program start and printed in the result line, so the output gives the run count used.
const int kRuns = Rounds(7);

using Estimate = BenchEstimateRecords;

// Fills the records in memory. The amounts depend on each other: each line's Price goes into sum,
// sum and tax make the header's totals, and the claims divide the same total. A changed line price
// therefore carries through to the claims without further edits.
Estimate MakeEstimate()
{
    Estimate e;
    e.cust.CustNo = QStringLiteral("2026000017");
    e.cust.CustNm1 = QStringLiteral("見本");
    e.cust.CustNm2 = QStringLiteral("太郎");
    e.cust.Sex = QStringLiteral("男");
    e.cust.Birth = QStringLiteral("1958/07/15");
    e.cust.Zip = QStringLiteral("123-4567");
    e.cust.Pref = QStringLiteral("東京都");
    e.cust.City = QStringLiteral("架空区");
    e.cust.Addr1 = QStringLiteral("見本町1丁目2番3号");
    e.cust.Tel = QStringLiteral("03-1234-5678");
    e.cust.Insured = QStringLiteral("見本 一郎");
    e.cust.FamilyType = QStringLiteral("本人");

    const char *items[][3] = {
        {"殻構造義足", "大腿義足", "大腿義足"}, {"下肢装具", "長下肢装具", "長下肢装具"}, {"靴型装具", "短靴", "短靴"}};
    for (int i = 0; i < 3; ++i) {
        clsCsItem it;
        it.EstItemNo = QString::number(i + 1);
        it.Item = QString::fromUtf8(items[i][0]);
        it.PickKbn = QString::fromUtf8(items[i][1]);
        it.Name = QString::fromUtf8(items[i][2]);
        it.PickStyle = QStringLiteral("1");
        it.GrantRepair = QStringLiteral("1");
        e.items << it;
    }
    int sum = 0;
    for (int i = 0; i < kElementLines; ++i) {
        clsCsMakeElmt m;
        // Multiplying before dividing spreads the lines over the items in blocks: i = 0 to 33
        // gives item 1, 34 to 66 item 2 and 67 to 99 item 3. ElmtNo runs on from 1 to 100 across
        // the items.
        m.EstItemNo = QString::number(i * 3 / kElementLines + 1);
        m.ElmtNo = QString::number(i + 1);
        // True for i = 0, 34 and 68, which is one line in each item.
        m.MakeElmt = i % 34 == 0 ? QStringLiteral("基本価格") : QStringLiteral("製作要素%1").arg(i + 1);
        m.Materials = QStringLiteral("材料・部材の名称 %1").arg(i + 1);
        m.Suryo = QString::number(i % 3 + 1);
        // Price is the amount of the whole line, quantity included: i = 4 has quantity 2 and 2 *
        // 1040 = 2080. That is why sum adds it without multiplying by Suryo.
        m.Price = QString::number((i % 3 + 1) * (1000 + 10 * i));
        sum += m.Price.toInt();
        e.elements << m;
    }
    for (int i = 0; i < kPartLines; ++i) {
        clsCsCmpltElmt p;
        // Parts go round the items in turn, unlike the blocks of element lines: items 1 and 2 get
        // seven each, item 3 six.
        p.EstItemNo = QString::number(i % 3 + 1);
        p.ElmtNo = QString::number(i + 1);
        p.PartsNm = QStringLiteral("完成用部品%1").arg(i + 1);
        // Long and short texts are mixed. Together with the maker's name below, only i = 0 has
        // both texts long.
        p.Form =
            i % 4 == 0 ? QStringLiteral("カーボン製エネルギー蓄積型足部（防水仕様）") : QStringLiteral("型式%1").arg(i);
        p.MakerNm = i % 5 == 0 ? QStringLiteral("架空義肢パーツ工業株式会社") : QStringLiteral("架空工業");
        p.PartsCd = QStringLiteral("P-%1").arg(i + 100);
        p.Suryo = QStringLiteral("1");
        p.Price = QString::number(20000 + 500 * i);
        sum += p.Price.toInt();
        e.parts << p;
    }
    // Whole-number division drops any fraction. The lines add up to 297670 + 495000 = 792670, so
    // the tax is 79267 and the total 871937.
    const int tax = sum / 10;
    e.est.EstNo = QStringLiteral("2026000042");
    e.est.EstNm = QStringLiteral("大腿義足・長下肢装具・靴型装具");
    e.est.EstPrtDate = QStringLiteral("2026/01/15");
    e.est.Discount1 = QStringLiteral("100");
    e.est.Discount2 = QStringLiteral("100");
    e.est.Discount3 = QStringLiteral("100");
    e.est.Tax = QStringLiteral("10");
    e.est.Total = QString::number(sum);
    e.est.EstSum = QString::number(sum + tax);
    e.est.Charge1Nm = QStringLiteral("装具 花子");
    const int total = sum + tax;
    const char *claims[][2] = {{"1", "架空市社会保険事務所"},
                               {"10", "架空市福祉事務所"},
                               {"11", "架空県身体障害者更生相談所"},
                               {"99", "見本 太郎"}};
    for (int i = 0; i < 4; ++i) {
        clsCsEstAsk a;
        a.AskNo = a.ClaimNo = QString::number(i + 1);
        a.InsNo = QString::fromUtf8(claims[i][0]);
        a.ClaimNm = QString::fromUtf8(claims[i][1]);
        // The last claim takes what the division leaves over, so the four add up to the total
        // exactly: three of 217984 and one of 217985.
        a.AskPrice = QString::number(i < 3 ? total / 4 : total - 3 * (total / 4));
        a.PayPrice = QStringLiteral("0");
        e.asks << a;
    }
    return e;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, which picks the platform then. A value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchProgram program;
    clsOffice company;
    company.TradeNm = QStringLiteral("架空義肢製作所 本社工房");
    company.TradeNo = QStringLiteral("T1234567890123");
    company.office = QStringLiteral("株式会社架空義肢製作所");
    company.Addr1 = QStringLiteral("東京都架空区試験町4丁目5番6号");
    company.Tel = QStringLiteral("03-9876-5432");
    Shared<clsOfficeManager>().SaveData(company);

    const Estimate e = MakeEstimate();
    const QString pdf = program.FilePath(QStringLiteral("estimate.pdf"));
    int rows = 0, pages = 0;
    std::vector<double> model, withPdf;
    // Negative runs are the warm-ups: they do the full work, but their times are not stored.
    for (int run = -WarmUps(1); run < kRuns; ++run) {
        // Both variants take turns within a run, so a slow spell of the machine weighs on both.
        for (const bool writePdf : {false, true}) {
            QElapsedTimer t;
            t.start();
            // The recordset and the report are new in each pass, so no layout is carried over from
            // the one before.
            Recordset rs;
            clsReportManager().GetCsEstimateData(1, 1, {1, 2, 3, 4}, e.est, e.cust, e.items, e.elements, e.parts,
                                                 e.asks, rs);
            repCsEstimate2A4 report;
            report.SetRecordset(rs);
            const bool ok = writePdf ? report.SavePdf(pdf) : report.Run();
            // Read before the checks and counts below, which stay out of the figure.
            const double s = double(t.nsecsElapsed()) / 1e9;
            if (!ok || report.EndedByReportedError()) {
                std::fprintf(stderr, "the estimate did not print\n");
                return 1;
            }
            rows = rs.RecordCount();
            pages = report.Pages().PageCount();
            if (run >= 0)
                (writePdf ? withPdf : model).push_back(s);
        }
    }
    std::printf("見積書 repCsEstimate2A4: %d lines x 4 claims = %d print rows, %d pages; median of %d runs\n",
                kElementLines + kPartLines, rows, pages, kRuns);
    const struct {
        const char *label;
        double seconds, target;
    } lines[] = {{"builder + page model", Median(model), 0.3}, {"builder + page model + PDF", Median(withPdf), 1.0}};
    for (const auto &l : lines)
        std::printf("  %-28s %7.3f s  %s %.1f s)\n", l.label, l.seconds,
                    l.seconds < l.target ? "(target under" : "ABOVE TARGET (under", l.target);
    // A missed target shows only in the text; the exit code is 1 only when a report fails.
    return 0;
}
