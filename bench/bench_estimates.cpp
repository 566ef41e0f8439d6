// The customer estimate stores against the generated workshop databases of 1,000 and 100,000
// estimates (bench/support/EstimateBenchDb: 3 items, 20 element and part lines and 2 claims per
// estimate; 30,000 customers with charts). For estimates picked at random it times:
//  - the header (GetData), its items, element lines, part lines and claims (GetList),
//  - the joined list of one 見積番号 and of one customer (GetListWithMst, the conditions the
//    estimate list writes for a key), and the 法別 names of its claims (GetInsData).
// Each figure is the median of 5 rounds of 400 calls after a warm-up; the target is under 2 ms
// and, at 100,000 estimates, within 1.5 times the figure at 1,000. The list's prefix searches
// (LIKE) are shown for information, without a target, from one round of 20 calls.
//
// Then the estimate screen as the estimate list opens it on the 100,000-estimate database: from
// setting EstId (edit mode) to Loaded, then tab 2 and tab 3 entered, each showing the first
// item's lines. The figure is the median over 40 estimates picked at random after 5 warm-ups;
// the target is under 0.2 s. Making the screen's controls (before EstId is set) is shown
// beside it for information.
//
// Last, saving an edited estimate through the screen (反映) on a copy of the 100,000-estimate
// database: an estimate picked at random is opened, its memo, a discount and a line's price
// changed, and 反映 pressed; timed are the save with every registration (customer, address,
// billing parties and their 法別, institution, doctor, chart, staff), the header, items, lines
// and claims written, and the estimate shown again. The figure is the median over 40 estimates
// after 5 warm-ups; the target is under 0.2 s.
//
// Last, 価格更新 on the screen: a full estimate (5 items, each with 50 element and 50 part lines)
// opened for editing over the generated price tables of the price benchmarks (20,000 rows,
// bench/PriceTableGenerator.h), the element tab showing item 1; timed is the button answered Yes:
// every line priced anew (the held ones and those in the grid), the prices the tables do not hold
// or hold twice logged, and the totals. The figure is the median of 7 runs after 2 warm-ups; the
// target is under 0.5 s.
#include "BenchMode.h"
#include "BenchProgram.h"
#include "PriceTableGenerator.h"
#include "support/EstimateBenchDb.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/clsLogger.h"
#include "customers/frmCsUpdConf.h"
#include "estimates/frmCsEstimate.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <memory>
#include <tuple>
#include <vector>

namespace {

const int kRounds = Rounds(5);
const int kCalls = Sized(400, 20);
const size_t kInfoCalls = Sized<size_t>(20, 5);
constexpr double kTargetMs = 2.0;
constexpr double kTargetRatio = 1.5;
const int kScreenWarmUps = WarmUps(5);
const int kScreenOpens = Sized(40, 10);
constexpr double kScreenTargetMs = 200.0;
// The two databases; a short run takes the small one twice.
const int kSmall = 1000;
const int kLarge = Sized(100000, kSmall);

struct Sample {
    QString estId, estNo, custId, custSubId, custNo;
    QString soleCustId, soleCustSubId;
};

struct Operation {
    const char *label;
    bool hasTarget;
    std::function<size_t(const Sample &)> call; // returns the rows read, so nothing is optimised away
};

// The joined estimate list under a condition, as the estimate list reads it.
size_t JoinedList(const QString &where)
{
    QList<clsCsEstimate> e;
    QList<clsCustomer> c;
    QList<clsChart> ch;
    Shared<clsCsEstimateManager>().GetListWithMst(e, c, ch, where, QStringLiteral("[顧客見積情報].[見積番号]"));
    return size_t(e.size());
}

// The estimates of one customer branch, with the condition the estimate list writes.
size_t CustomerList(const QString &custId, const QString &custSubId)
{
    return JoinedList(QStringLiteral("([顧客情報].[顧客ID] = '") + custId +
                      QStringLiteral("' AND [顧客情報].[顧客枝番] = ") + custSubId + QStringLiteral(")"));
}

std::vector<Operation> Operations()
{
    const QString lineOrder = QStringLiteral("[見積ID],[見積種目No],[要素No]");
    const auto byEst = [](const Sample &s) { return QStringLiteral("[見積ID] = '") + s.estId + QStringLiteral("'"); };
    return {
        {"header (GetData)", true,
         [](const Sample &s) {
             clsCsEstimate e;
             return size_t(Shared<clsCsEstimateManager>().GetData(s.estId, e));
         }},
        {"items of one estimate", true,
         [=](const Sample &s) {
             QList<clsCsItem> l;
             Shared<clsCsItemManager>().GetList(l, byEst(s), QStringLiteral("[見積ID],[見積種目No]"));
             return size_t(l.size());
         }},
        {"element lines of one estimate", true,
         [=](const Sample &s) {
             QList<clsCsMakeElmt> l;
             Shared<clsCsMakeElmtManager>().GetList(l, byEst(s), lineOrder);
             return size_t(l.size());
         }},
        {"part lines of one estimate", true,
         [=](const Sample &s) {
             QList<clsCsCmpltElmt> l;
             Shared<clsCsCmpltElmtManager>().GetList(l, byEst(s), lineOrder);
             return size_t(l.size());
         }},
        {"claims of one estimate", true,
         [=](const Sample &s) {
             QList<clsCsEstAsk> l;
             Shared<clsCsEstAskManager>().GetList(l, byEst(s), QStringLiteral("[見積ID],[請求No]"));
             return size_t(l.size());
         }},
        {"joined list, one 見積番号", true,
         [](const Sample &s) {
             return JoinedList(QStringLiteral("[顧客見積情報].[見積番号] = '") + s.estNo + QStringLiteral("'"));
         }},
        {"joined list, one customer (1 estimate)", true,
         [](const Sample &s) { return CustomerList(s.soleCustId, s.soleCustSubId); }},
        {"法別 names of the claims", true,
         [](const Sample &s) {
             QString names;
             Shared<clsCsEstimateManager>().GetInsData(s.estId, names, QStringLiteral("労災"));
             return size_t(names.size());
         }},
        {"joined list, customer of a drawn estimate", false,
         [](const Sample &s) { return CustomerList(s.custId, s.custSubId); }},
        {"joined list, 見積番号 LIKE prefix", false,
         [](const Sample &s) {
             return JoinedList(QStringLiteral(" [顧客見積情報].[見積番号] LIKE '") + s.estNo + QStringLiteral("%'"));
         }},
        {"joined list, 顧客番号 LIKE prefix", false,
         [](const Sample &s) {
             return JoinedList(QStringLiteral(" [顧客情報].[顧客番号] LIKE '") + s.custNo + QStringLiteral("%'"));
         }},
    };
}

void PrepareStores(Connection *conn)
{
    Shared<clsCsEstimateManager>().Prepare(conn);
    Shared<clsCsItemManager>().Prepare(conn);
    Shared<clsCsMakeElmtManager>().Prepare(conn);
    Shared<clsCsCmpltElmtManager>().Prepare(conn);
    Shared<clsCsEstAskManager>().Prepare(conn);
}

// Estimates picked at random with their keys; soleCustId/soleCustSubId name a customer branch
// that has exactly one estimate, so that both databases read the same number of rows for it.
std::vector<Sample> Samples(Connection &conn, int estimates)
{
    std::mt19937 gen(4711);
    std::uniform_int_distribution<int> pick(1, estimates);
    std::vector<Sample> out;
    for (int i = 0; i < kCalls; ++i) {
        Recordset rs = conn.OpenRecordset(
            QStringLiteral("SELECT [見積ID],[見積番号],[顧客見積情報].[顧客ID],[顧客見積情報].[顧客枝番],[顧客番号] "
                           "FROM [顧客見積情報] INNER JOIN [顧客情報] ON [顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] "
                           "AND [顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番] WHERE [見積ID] = '") +
            EstimateBenchDb::EstId(pick(gen)) + QStringLiteral("'"));
        out.push_back({rs.Value(0), rs.Value(1), rs.Value(2), rs.Value(3), rs.Value(4), QString(), QString()});
    }
    Recordset sole = conn.OpenRecordset(QStringLiteral(
        "SELECT [顧客ID],[顧客枝番] FROM [顧客見積情報] GROUP BY [顧客ID],[顧客枝番] HAVING COUNT(*) = 1"));
    std::vector<std::pair<QString, QString>> soles;
    for (; !sole.Eof(); sole.MoveNext())
        soles.emplace_back(sole.Value(0), sole.Value(1));
    std::shuffle(soles.begin(), soles.end(), gen);
    for (size_t i = 0; i < out.size(); ++i)
        std::tie(out[i].soleCustId, out[i].soleCustSubId) = soles[i % soles.size()];
    return out;
}

struct Database {
    int estimates = 0;
    std::unique_ptr<Connection> conn;
    std::vector<Sample> samples;
};

// The mean time of one call over the samples, in milliseconds.
double Round(const Operation &op, const std::vector<Sample> &samples, size_t calls, size_t &rows)
{
    QElapsedTimer t;
    t.start();
    for (size_t i = 0; i < calls; ++i)
        rows += op.call(samples[i]);
    return double(t.nsecsElapsed()) / 1e6 / double(calls);
}

// Per database, the median over the rounds of the mean time of one call. The databases take
// turns round by round, so that the machine's other work weighs on both alike. The searches
// shown for information only scan the table: one round of a few calls tells enough.
std::vector<double> Time(const Operation &op, std::vector<Database> &dbs, size_t &rows)
{
    const size_t calls = op.hasTarget ? size_t(kCalls) : kInfoCalls;
    const int rounds = op.hasTarget ? kRounds : 1;
    std::vector<std::vector<double>> means(dbs.size());
    for (int r = -1; r < rounds; ++r) { // round -1 warms up
        for (size_t d = 0; d < dbs.size(); ++d) {
            PrepareStores(dbs[d].conn.get());
            const double ms = Round(op, dbs[d].samples, r < 0 ? calls / 4 : calls, rows);
            if (r >= 0)
                means[d].push_back(ms);
        }
    }
    std::vector<double> out;
    for (auto &m : means) {
        std::sort(m.begin(), m.end());
        out.push_back(m[m.size() / 2]);
    }
    return out;
}

// The label followed by blanks up to the column's width, a full-width character counting two.
std::string Padded(const char *label, int width)
{
    const QString text = QString::fromUtf8(label);
    int used = 0;
    for (QChar c : text)
        used += c.unicode() < 0x80 ? 1 : 2;
    return (text + QString(std::max(0, width - used), QLatin1Char(' '))).toStdString();
}

// Opens the estimate screen on estimates picked at random, as the estimate list does, and
// prints the median time from EstId to the first item's lines on tabs 2 and 3.
int TimeScreen(const QString &database, int estimates)
{
    BenchProgram program(QByteArray(), database);
    std::mt19937 gen(815);
    std::uniform_int_distribution<int> pick(1, estimates);
    std::vector<double> opening, making;
    int failed = 0;
    for (int i = -kScreenWarmUps; i < kScreenOpens; ++i) {
        QElapsedTimer t;
        t.start();
        auto f = std::make_unique<frmCsEstimate>();
        const double made = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        f->SetEditMode(1);
        const QString estId = EstimateBenchDb::EstId(pick(gen));
        f->SetEstId(estId);
        const bool loaded = f->Loaded();
        f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
        const bool elements = f->lblItemIdx[frmCsEstimate::TabMkElm]->text() == QStringLiteral("1") &&
                              !f->flxMkElm->TextMatrix(1, frmCsEstimate::McMakeElmt).isEmpty();
        f->tabCsEst->SetTab(frmCsEstimate::TabCpElm);
        const bool parts = f->lblItemIdx[frmCsEstimate::TabCpElm]->text() == QStringLiteral("1");
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!loaded || !elements || !parts) {
            std::printf("  見積ID %s: %s\n", qPrintable(estId),
                        !loaded     ? "not loaded"
                        : !elements ? "no element lines of item 1"
                                    : "no part lines of item 1");
            ++failed;
        }
        if (i >= 0) {
            opening.push_back(ms);
            making.push_back(made);
        }
    }
    const double median = Median(opening);
    std::printf("\nestimate screen on the database of %d estimates, %d estimates opened:\n", estimates, kScreenOpens);
    std::printf(
        "  EstId to Loaded, then item 1 on tabs 2 and 3: median %.1f ms, slowest %.1f ms (target under %.0f ms)%s\n",
        median, *std::max_element(opening.begin(), opening.end()), kScreenTargetMs,
        median >= kScreenTargetMs ? "  ABOVE TARGET" : "");
    std::printf("  making the screen's controls before: median %.1f ms (no target)\n", Median(making));
    if (failed > 0)
        std::printf("  %d estimates did not show their first item's lines: FAILED\n", failed);
    return failed > 0 ? 1 : 0;
}

// Saves estimates picked at random through the screen on a copy of the database, and prints
// the median time of 反映 (the save and the estimate shown again).
int TimeSave(const QString &database, int estimates)
{
    QTemporaryDir copyDir;
    const QString copy = copyDir.filePath(QStringLiteral("Kelmora.mdb"));
    if (!QFile::copy(database, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(database));
        return 1;
    }
    BenchProgram program(QByteArray(), copy);
    // A customer the screen shows otherwise than stored (a generated city longer than the
    // screen's 12 bytes) asks the changed-customer dialog: counted, and answered by overwriting.
    int dialogs = 0;
    SetModalHook([&](QDialog *d) {
        ++dialogs;
        if (auto *c = qobject_cast<frmCsUpdConf *>(d))
            c->cmdUpdMode[frmCsUpdConf::SelUpdate]->click();
        return int(QDialog::Accepted);
    });
    // A paid estimate whose total the edit lowers below what its claims received asks before it
    // stores the excess: counted, and answered Yes (the edit is meant).
    int excess = 0;
    SetMsgBoxHook([&excess](const MsgBoxRequest &r) {
        // Either form: above the total, or above the total less the ledger's 値引額.
        if (r.Prompt.startsWith(QStringLiteral("領収金額の合計が見積総合計"))) {
            ++excess;
            return vbYes;
        }
        return r.DefaultAnswer();
    });
    std::mt19937 gen(2323);
    std::uniform_int_distribution<int> pick(1, estimates);
    std::vector<double> saving;
    int failed = 0;
    for (int i = -kScreenWarmUps; i < kScreenOpens; ++i) {
        auto f = std::make_unique<frmCsEstimate>();
        f->SetEditMode(1);
        const QString estId = EstimateBenchDb::EstId(pick(gen));
        f->SetEstId(estId);
        if (!f->Loaded()) {
            std::printf("  見積ID %s: not loaded\n", qPrintable(estId));
            ++failed;
            continue;
        }
        f->txtEstMemo->SetText(QStringLiteral("保存計測 %1").arg(i));
        f->cboDiscount1->setEditText(i % 2 ? QStringLiteral("95") : QStringLiteral("100"));
        f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
        f->flxMkElm->SetTextMatrix(1, frmCsEstimate::McPrice, QString::number(10000 + i));
        QElapsedTimer t;
        t.start();
        f->cmdExec->click();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!f->Updated() || f->IsEdited()) {
            std::printf("  見積ID %s: not saved\n", qPrintable(estId));
            ++failed;
        }
        if (i >= 0)
            saving.push_back(ms);
    }
    SetModalHook({});
    SetMsgBoxHook([](const MsgBoxRequest &r) { return r.DefaultAnswer(); });
    const double median = Median(saving);
    std::printf("\nsaving an edited estimate on the database of %d estimates, %d estimates saved:\n", estimates,
                kScreenOpens);
    std::printf("  反映 (registrations, header, items, lines, claims, shown again): median %.1f ms, slowest %.1f ms "
                "(target under %.0f ms)%s\n",
                median, *std::max_element(saving.begin(), saving.end()), kScreenTargetMs,
                median >= kScreenTargetMs ? "  ABOVE TARGET" : "");
    if (dialogs > 0)
        std::printf("  the changed-customer dialog came up %d times\n", dialogs);
    if (excess > 0)
        std::printf("  the question on received amounts above the total came up %d times\n", excess);
    if (failed > 0)
        std::printf("  %d estimates were not saved: FAILED\n", failed);
    return failed > 0 ? 1 : 0;
}

// A full estimate over the generated price tables: 5 items of other 種目 and 採型区分, each with
// the 50 elements the tables hold for it and 50 of its parts (some not in use, some without a
// code and so found more than once). Answers its 見積ID.
QString StoreFullEstimate()
{
    using namespace PriceBench;
    clsCsEstimate est;
    est.EstNm = QStringLiteral("価格更新計測");
    est.Discount1 = est.Discount2 = est.Discount3 = QStringLiteral("100");
    est.Tax = QStringLiteral("10");
    est.PriceSedYear = QStringLiteral("2024");
    QList<clsCsItem> items;
    QList<clsCsMakeElmt> mk;
    QList<clsCsCmpltElmt> cp;
    const std::pair<int, int> kinds[] = {{1, 0}, {3, 2}, {0, 5}, {2, 7}, {14, 3}};
    Connection *conn = gDbManager->Connection();
    conn->BeginTrans();
    Shared<clsCsEstimateManager>().SaveData(est);
    for (int n = 1; n <= 5; ++n) {
        const auto [t, k] = kinds[n - 1];
        clsCsItem item;
        item.EstId = est.EstId;
        item.EstItemNo = QString::number(n);
        item.Item = Items()[t];
        item.PickKbn = Kbn(k);
        item.Name = Name(0);
        item.Form = Form(0);
        item.PickStyle = QStringLiteral("0");
        item.GrantRepair = QStringLiteral("1");
        item.MkElmTotal = item.CpElmTotal = QStringLiteral("0");
        items << item;
        for (int j = 0; j < 50; ++j) {
            clsCsMakeElmt m;
            m.EstId = est.EstId;
            m.EstItemNo = item.EstItemNo;
            m.ElmtNo = QString::number(j + 1);
            m.MakeElmt = QStringLiteral("要素%1").arg(j % 10);
            m.Materials = QStringLiteral("材料%1").arg(j / 10);
            m.Suryo = QString::number(j % 3 + 1);
            m.Price = QStringLiteral("1");
            mk << m;
            const int i = t + kItemCount * j;
            clsCsCmpltElmt p;
            p.EstId = est.EstId;
            p.EstItemNo = item.EstItemNo;
            p.ElmtNo = QString::number(j + 1);
            p.PartsNm = PartName(i);
            p.Form = PartForm(i);
            p.PartsCd = PartCode(i);
            p.MakerNm = QStringLiteral("メーカ%1").arg(i % 7);
            p.Suryo = QStringLiteral("1");
            p.Price = QStringLiteral("1");
            cp << p;
        }
    }
    Shared<clsCsItemManager>().SaveData(items);
    Shared<clsCsMakeElmtManager>().SaveData(mk, est.EstId);
    Shared<clsCsCmpltElmtManager>().SaveData(cp, est.EstId);
    conn->CommitTrans();
    return est.EstId;
}

// 価格更新 of the full estimate, timed run by run; prints the median beside its target.
int TimePriceUpdate()
{
    const int kWarmUps = WarmUps(2), kRuns = Rounds(7);
    constexpr double kTargetMs = 500.0;
    BenchProgram program;
    PriceBench::Fill(*program.Conn());
    const QString estId = StoreFullEstimate();
    // 205 answered Yes, the message after a run with problems OK.
    int problems = 0;
    SetMsgBoxHook([&](const MsgBoxRequest &r) {
        if (r.MsgCode == 205)
            return vbYes;
        if (r.MsgCode == 902)
            ++problems;
        return r.DefaultAnswer();
    });
    auto f = std::make_unique<frmCsEstimate>();
    f->SetEditMode(1);
    f->SetEstId(estId);
    if (!f->Loaded()) {
        std::printf("  the full estimate was not loaded: FAILED\n");
        return 1;
    }
    f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
    std::vector<double> runs;
    for (int i = -kWarmUps; i < kRuns; ++i) {
        f->lblPriceKbn->setText(i % 2 ? QStringLiteral("中人") : QString());
        QElapsedTimer t;
        t.start();
        f->cmdNewPrice->click();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (i >= 0)
            runs.push_back(ms);
    }
    SetMsgBoxHook([](const MsgBoxRequest &r) { return r.DefaultAnswer(); });
    const bool priced = f->flxMkElm->TextMatrix(1, frmCsEstimate::McPrice) != QStringLiteral("1") &&
                        f->lblEstTotal[0]->text() != QStringLiteral("0");
    const double median = Median(runs);
    std::printf(
        "\n価格更新 of an estimate of 5 items with 50 element and 50 part lines each, over 20,000 price rows:\n");
    std::printf("  median %.1f ms, slowest %.1f ms of %d runs (target under %.0f ms)%s\n", median,
                *std::max_element(runs.begin(), runs.end()), kRuns, kTargetMs,
                median >= kTargetMs ? "  ABOVE TARGET" : "");
    // The problems each run logged.
    int logged = 0;
    QFile log(gLogger->FileNm());
    if (log.open(QIODevice::ReadOnly))
        logged = int(QString::fromUtf8(log.readAll()).count(QStringLiteral("価格マスタに")));
    std::printf("  500 lines priced each run, %d of them logged as not found or found twice; total after the last "
                "run %s\n",
                logged / (kWarmUps + kRuns), qPrintable(f->lblEstTotal[0]->text()));
    if (problems != kWarmUps + kRuns)
        std::printf("  message 902 came %d times in %d runs\n", problems, kWarmUps + kRuns);
    if (!priced) {
        std::printf("  the lines were not priced: FAILED\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The estimate screen needs widgets; they are never shown.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::vector<Operation> ops = Operations();
    std::vector<Database> dbs;
    size_t rows = 0;
    std::vector<std::vector<double>> ms;
    try {
        for (int size : {kSmall, kLarge}) {
            const QString path = EstimateBenchDb::Ready(size);
            Database db;
            db.estimates = size;
            db.conn = std::make_unique<Connection>();
            db.conn->Open(path);
            db.samples = Samples(*db.conn, size);
            dbs.push_back(std::move(db));
        }
        for (const Operation &op : ops)
            ms.push_back(Time(op, dbs, rows));
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }

    std::printf("\nmean time of one call (ms), median of %d rounds of %d calls:\n", kRounds, kCalls);
    std::printf("  %s %9s %9s %7s\n", Padded("", 40).c_str(), "1,000", "100,000", "ratio");
    for (size_t i = 0; i < ops.size(); ++i) {
        const double small = ms[i][0], large = ms[i][1], ratio = large / small;
        const bool miss = ops[i].hasTarget && (small >= kTargetMs || large >= kTargetMs || ratio > kTargetRatio);
        std::printf("  %s %9.3f %9.3f %7.2f  %s\n", Padded(ops[i].label, 40).c_str(), small, large, ratio,
                    !ops[i].hasTarget ? "(no target)"
                    : miss            ? "ABOVE TARGET (under 2 ms, ratio at most 1.5)"
                                      : "(target under 2 ms, ratio at most 1.5)");
    }
    std::printf("  (rows read: %zu)\n", rows);
    for (Database &db : dbs)
        db.conn->Close();
    try {
        const QString large = EstimateBenchDb::Ensure(kLarge);
        const int screen = TimeScreen(large, kLarge);
        const int save = TimeSave(large, kLarge);
        return TimePriceUpdate() | save | screen;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
}
