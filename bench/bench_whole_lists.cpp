// Every whole-database list over the generated workshop databases of 10,000, 100,000 and
// 300,000 estimates (bench/support/EstimateBenchDb; the largest only in full mode, a short run
// takes the 1,000 one alone): the files (the ledger file, PayListCsv, the paid export, EstListCsv)
// and the lists a screen shows or prints (the paid, unpaid and ledger lists, the estimate list
// with every stage ticked, the work plan without conditions, the sales per ordering institution),
// and the list screens as their search screens open them (the paid list, the bulk payment list
// with every open stage and the ledger by reception date, each search's 検索 pressed and the
// list shown filled).
// Each list runs in processes of its own, started afresh: in full mode three starts of each list,
// every list once and then every list again, so that the starts of one list are spread over the
// size's whole run and a machine whose speed swings for a minute or two slows one of them, not
// all. A start runs the list once after start-up, once more to warm up (taking the statements it
// runs), then twice warm, each warm run beside raw SQLite stepping the SELECT texts the list ran
// (bench/support/RawSqlite.h), the two in turn. Per size it prints, over the starts:
//  - time: the median of the warm runs; target 2 s at 100,000 estimates, the bulk payment list
//    0.2 s; beside it the lowest and highest of the starts' own medians;
//  - list / raw SQLite: the median of the pairs' ratios; target 1.8 times at every size;
//  - processor time a row (warm), which should not grow with the size;
//  - memory beyond the program: the highest of the starts' peak resident memory while the list
//    ran less what it held before (the database's pages read through its memory map left out); a
//    file is written as it is read, so its figure stays flat (target 64 MB at every size); the
//    four lists that hold a record set of every row, at 300,000 estimates, half what they took
//    while each cell was a text of its own (as this benchmark measured them: the paid list
//    404 MB, the ledger list 500 MB, the work plan 368 MB, the sales per ordering institution
//    430 MB);
//  - the first run after start-up against the warm runs of the same start, by processor time
//    (what the list costs, whatever else the machine runs), the median of the starts' ratios;
//    target 1.3 times. Beside it the page faults of the first start's first run and of a warm
//    one: memory the process writes for the first time costs a fault a page, which is where a
//    first run's extra time goes. Before a size's lists the database file is cached as the
//    program's own reads cache it (CacheAsTheProgramReadsIt).
// A miss prints ABOVE TARGET.
//
//   bench_whole_lists                   every list at every size
//   bench_whole_lists --dump DIR [N]    each list's file or rows over the database of N estimates
//                                       (100,000 by default) into DIR/<list>.out, to compare
//   bench_whole_lists --list NAME --size N [--dump FILE]   one start of one list, in this process
#include "BenchMode.h"
#include "BenchProgram.h"
#include "support/EstimateBenchDb.h"
#include "support/RawSqlite.h"

#include "billing/basPaymentFiles.h"
#include "billing/basUrikakeLedger.h"
#include "billing/frmCsEstimateList.h"
#include "billing/frmCsPaySearch.h"
#include "billing/frmCsUrikakeSystem.h"
#include "billing/frmRecordsetList.h"
#include "core/ModalHost.h"
#include "core/basMessage.h"
#include "platform/db/Connection.h"
#include "platform/os/LargeMemory.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TabStrip.h"
#include "reports/clsReportManager.h"
#include "statistics/frmStMoneyEndSearch.h"
#include "ui/basControlUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kTargetSeconds = 2.0;      // at 100,000 estimates
constexpr double kTargetFirst = 1.3;        // the first run against the warm median
constexpr double kTargetFileMb = 64;        // a file's memory beyond the program, at every size
constexpr double kTargetRatio = 1.8;        // a list against raw SQLite stepping its statements
constexpr double kTargetShownSeconds = 0.2; // the bulk payment list, 検索 to shown, at 100,000
constexpr int kStarts = 3;                  // the processes each list is started in, in full mode

double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// The page faults of the process so far: a page of memory written for the first time costs one.
long PageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// A figure of the process's status (kB): "VmRSS" now, "VmHWM" the peak.
long StatusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Starts the peak anew from what the process holds now.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Writes the rows of a record set, a line a row, its cells joined by TAB (NULL as \N).
void DumpRows(Recordset &rs, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray out;
    for (int c = 0; c < rs.FieldCount(); ++c)
        out += (c ? "\t" : "") + rs.FieldAt(c).Name.toUtf8();
    out += '\n';
    for (int r = 0; r < rs.RecordCount(); ++r) {
        for (int c = 0; c < rs.FieldCount(); ++c) {
            if (c)
                out += '\t';
            const FieldValue v = rs.Cell(r, c);
            out += v.Null ? QByteArray("\\N") : v.Text.toUtf8();
        }
        out += '\n';
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    f.write(out);
}

// Writes the cells of a grid, a line a row, joined by TAB.
void DumpGrid(const FlexGrid &grid, const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray out;
    for (int r = 0; r < grid.Rows(); ++r) {
        for (int c = 0; c < grid.Cols(); ++c)
            out += (c ? "\t" : "") + grid.TextMatrix(r, c).toUtf8();
        out += '\n';
        if (out.size() > (1 << 20)) {
            f.write(out);
            out.clear();
        }
    }
    f.write(out);
}

// One list as the child process runs it: run answers its rows; dump writes what it made. The
// lists that build a record set of every row have a target for their memory at 300,000
// estimates: half what they took while each cell was a text of its own.
struct List {
    const char *name;
    const char *title;
    bool file;
    double mbAt300k = 0; // 0: none but a file's
    double secondsAt100k = kTargetSeconds;
};

const List kLists[] = {
    {"ledger_file", "ledger file (UrikakeListCsv), every estimate", true, 0, kTargetSeconds},
    {"paylist_csv", "PayListCsv, every paid estimate", true, 0, kTargetSeconds},
    {"paid_export", "paid export, every paid estimate", true, 0, kTargetSeconds},
    {"estlist_csv", "EstListCsv, every estimate", true, 0, kTargetSeconds},
    {"paid_list", "paid list (GetStPaymentData)", false, 404 / 2.0, kTargetSeconds},
    {"unpaid_list", "unpaid list, every open stage", false, 0, kTargetSeconds},
    {"ledger_list", "ledger list by reception date, all", false, 500 / 2.0, kTargetSeconds},
    {"estimate_list", "estimate list, every stage ticked", false, 0, kTargetSeconds},
    {"work_plan", "work plan without conditions", false, 368 / 2.0, kTargetSeconds},
    {"order_sales", "sales per ordering institution, all", false, 430 / 2.0, kTargetSeconds},
    {"paid_screen", "paid list (入金済み一覧) shown on screen", false, 0, kTargetSeconds},
    {"bulk_payment", "bulk payment list (一括入金) shown, every open stage", false, 0, kTargetShownSeconds},
    {"ledger_screen", "ledger list (売掛台帳) shown, by reception date", false, 0, kTargetSeconds},
};

// Runs one start of one list in this process and prints its figures for the parent: a FIRST line,
// a WARM line for each warm run and a MEMORY line.
int RunChild(const QString &name, int size, const QString &dump)
{
    const QString path = EstimateBenchDb::ReadyOrReported(size);
    if (path.isEmpty())
        return 1;
    // What the program's start-up sets for every list: the memory a list frees is kept for the
    // next, and the table the list files are converted to CP932 with is made.
    LargeMemory::KeepFreedMemory();
    PrepareCp932();
    BenchProgram program(QByteArray(), path);
    Connection *conn = program.Conn();
    const QString out = program.FilePath(QStringLiteral("list.csv"));
    // A window with its texts drawn, as the menu is at start-up: the fonts are loaded before the
    // first list, not by it.
    QWidget screen;
    screen.setWindowTitle(QStringLiteral("一覧"));
    QLabel label(QStringLiteral("見積一覧 0123"), &screen);
    screen.show();
    screen.grab();
    std::unique_ptr<frmCsEstimateList> estList;
    // A list screen a search opens: its grid written to the dump as it is shown.
    QString screenDump;
    SetModalHook([&screenDump](QDialog *dialog) {
        if (auto *list = qobject_cast<frmRecordsetList *>(dialog); list && !screenDump.isEmpty())
            DumpGrid(*list->flxEstList, screenDump);
        return int(QDialog::Rejected);
    });
    std::unique_ptr<QDialog> search;
    // 検索 of the search screen; answers the rows its list showed.
    const auto searched = [&search]() -> qsizetype {
        QPushButton *button = search->findChild<QPushButton *>(QStringLiteral("cmdSearch"));
        qsizetype shown = -1;
        const ModalHook dump = SetModalHook({});
        SetModalHook([&](QDialog *dialog) {
            if (auto *list = qobject_cast<frmRecordsetList *>(dialog))
                shown = list->flxEstList->Rows() - 1;
            return dump(dialog);
        });
        button->click();
        SetModalHook(dump);
        if (shown < 0)
            std::exit(1);
        return shown;
    };
    // The list's run, answering its rows; keep: the record set of a screen's list, kept until
    // the next run as the screen keeps it.
    std::optional<Recordset> kept;
    std::function<qsizetype()> run;
    const auto builder = [conn] {
        auto rm = std::make_unique<clsReportManager>();
        rm->Prepare(conn);
        return rm;
    };
    const auto rows = [&](const std::function<void(clsReportManager &, int32_t &, Recordset &)> &query) {
        return [&, query]() -> qsizetype {
            kept.reset();
            const auto rm = builder();
            int32_t count = 0;
            Recordset rs;
            query(*rm, count, rs);
            kept = rs;
            return count;
        };
    };
    if (name == QLatin1String("ledger_file")) {
        run = [&]() -> qsizetype {
            const UrikakeSearch search{3, QString(), QString(), 0, 0};
            const auto rm = builder();
            clsReportManager::UrikakeRows r = OpenUrikakeListData(*rm, search, QString());
            return WriteUrikakeListCsv(out, search, r, &screen);
        };
    } else if (name == QLatin1String("paylist_csv")) {
        run = [&]() -> qsizetype {
            const auto rm = builder();
            clsReportManager::ListRows r = rm->OpenPayList(QString(), QString());
            const qsizetype written = WritePayListCsv(out, QString(), QString(), r, &screen);
            if (written < 0)
                std::exit(1);
            return written;
        };
    } else if (name == QLatin1String("paid_export")) {
        run = [&]() -> qsizetype {
            // As the export screen runs it: the rows counted, then read as they are written.
            const auto rm = builder();
            const int32_t count =
                rm->CountPaidFileRows(QString(), QString(), QString(), QString(), false, false, false, false);
            QString clip;
            const qsizetype written = WritePaidExportFile(
                out, count,
                [&](const std::function<void(Recordset &)> &write) {
                    int32_t n = 0;
                    rm->ReadPaidFileRows(QString(), QString(), QString(), QString(), false, false, false, false, n,
                                         write);
                },
                clip, &screen);
            if (written < 0)
                std::exit(1);
            return written;
        };
    } else if (name == QLatin1String("estlist_csv") || name == QLatin1String("estimate_list")) {
        estList = std::make_unique<frmCsEstimateList>();
        estList->SetOpenMode(1);
        estList->Load();
        if (!estList->Loaded())
            return 1;
        for (auto &[stage, box] : estList->chkProcKbn)
            box->setChecked(true);
        if (name == QLatin1String("estlist_csv")) {
            // CSV出力 is offered on the estimate tab, which shows the list first.
            estList->tabEstList->SetTab(frmCsEstimateList::TabEstimates);
            SetFileDialogHook([out](const FileDialogRequest &) { return out; });
            run = [&]() -> qsizetype {
                QFile::remove(out);
                estList->cmdCsv->click();
                if (!QFile::exists(out))
                    std::exit(1);
                return estList->flxEstList->Rows() - 1;
            };
        } else {
            run = [&]() -> qsizetype {
                estList->tabEstList->SetTab(frmCsEstimateList::TabConditions);
                estList->tabEstList->SetTab(frmCsEstimateList::TabEstimates);
                return estList->flxEstList->Rows() - 1;
            };
        }
    } else if (name == QLatin1String("paid_list")) {
        run = rows(
            [](clsReportManager &rm, int32_t &n, Recordset &rs) { rm.GetStPaymentData(QString(), QString(), n, rs); });
    } else if (name == QLatin1String("unpaid_list")) {
        run = rows([](clsReportManager &rm, int32_t &n, Recordset &rs) {
            rm.GetStNoPaymentData(QString(), QString(), QString(), QString(), QStringLiteral("9"), false, false, false,
                                  false, n, rs);
        });
    } else if (name == QLatin1String("ledger_list")) {
        run = rows([](clsReportManager &rm, int32_t &n, Recordset &rs) {
            rm.GetUriKakeData(3, QString(), QString(), 0, 0, n, rs);
        });
    } else if (name == QLatin1String("paid_screen")) {
        auto *paid = new frmStMoneyEndSearch();
        search.reset(paid);
        paid->Load();
        run = searched;
    } else if (name == QLatin1String("bulk_payment")) {
        auto *unpaid = new frmCsPaySearch();
        search.reset(unpaid);
        unpaid->Load();
        // Every open stage, no insurance kind left out.
        SetCboItemData(unpaid->cboStatus, 9);
        for (QCheckBox *box : unpaid->chkIns)
            box->setChecked(false);
        run = searched;
    } else if (name == QLatin1String("ledger_screen")) {
        auto *ledger = new frmCsUrikakeSystem();
        search.reset(ledger);
        ledger->Load();
        ledger->optSearchDay[3]->setChecked(true);
        ledger->optLedger[0]->setChecked(true);
        ledger->optBalance[0]->setChecked(true);
        run = searched;
    } else if (name == QLatin1String("work_plan")) {
        run = rows([](clsReportManager &rm, int32_t &n, Recordset &rs) {
            rm.GetStWorkPlanData(1, 0, QString(), QString(), QString(), QString(), QString(), n, rs);
        });
    } else if (name == QLatin1String("order_sales")) {
        run = rows([](clsReportManager &rm, int32_t &n, Recordset &rs) {
            rm.GetStOrderSalesData(QString(), QString(), QString(), QString(), n, rs);
        });
    } else {
        std::fprintf(stderr, "no list %s\n", qPrintable(name));
        return 1;
    }

    try {
        if (!dump.isEmpty()) {
            // A list screen's grid is written as the screen is shown.
            if (search)
                screenDump = dump;
            run();
            if (kept)
                DumpRows(*kept, dump);
            else if (name == QLatin1String("estimate_list"))
                DumpGrid(*estList->flxEstList, dump);
            else if (!search) {
                QFile::remove(dump);
                QFile::copy(out, dump);
            }
            return 0;
        }
        // The first run after start-up; then a run that warms up and gives the statements the
        // list runs; then the warm runs, each beside raw SQLite stepping those statements.
        ResetPeak();
        const long before = StatusKb("VmRSS");
        // The database's pages a list reads through the memory map count in the resident memory
        // as they are read: they are the database's, not the list's, and are left out.
        const long fileBefore = StatusKb("RssFile");
        QElapsedTimer t;
        double c0 = CpuSeconds();
        long f0 = PageFaults();
        t.start();
        const qsizetype count = run();
        std::printf("FIRST %lld %.4f %.4f %ld\n", static_cast<long long>(count), double(t.nsecsElapsed()) / 1e9,
                    CpuSeconds() - c0, PageFaults() - f0);
        const long peakFirst = StatusKb("VmHWM");
        std::vector<std::string> texts;
        for (const QString &jet : RawSqlite::Selects(program.Traced([&] { run(); })))
            texts.push_back(conn->Translate(jet).toStdString());
        long long rawRows = 0;
        for (int i = 0; i < Rounds(2); ++i) {
            c0 = CpuSeconds();
            f0 = PageFaults();
            t.restart();
            run();
            const double s = double(t.nsecsElapsed()) / 1e9;
            const double cpu = CpuSeconds() - c0;
            const long runFaults = PageFaults() - f0;
            double raw = 0;
            if (!RawSqlite::StepOnce(conn, texts, raw, rawRows))
                return 1;
            std::printf("WARM %.4f %.4f %.4f %ld\n", s, raw, cpu, runFaults);
        }
        const long peak = std::max(peakFirst, StatusKb("VmHWM")) - (StatusKb("RssFile") - fileBefore);
        std::printf("MEMORY %.1f\n", double(peak - before) / 1024.0);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(e.Description()), qPrintable(e.Source()));
        return 1;
    }
    return 0;
}

// A list's figures over its starts at one size.
struct Figures {
    bool failed = false;
    long long rows = 0;
    std::vector<double> firsts, firstRatios;             // a start's first run: its time, and its processor time
                                                         // against the median of the same start's warm runs
    std::vector<double> warms, ratios, cpus, warmFaults; // every warm run of every start
    std::vector<double> startWarms;                      // each start's warm median
    long firstFaults = 0;                                // the first start's first run
    double mb = 0;                                       // the highest of the starts'

    // Takes what a start printed (FIRST, WARM and MEMORY lines); false when a line is missing.
    bool Take(const QList<QByteArray> &lines)
    {
        std::vector<double> walls, cpusHere;
        double firstCpu = -1;
        bool memory = false;
        for (const QByteArray &line : lines) {
            const QList<QByteArray> f = line.trimmed().split(' ');
            if (f.value(0) == "FIRST" && f.size() >= 5) {
                if (firsts.empty())
                    firstFaults = f[4].toLong();
                rows = f[1].toLongLong();
                firsts.push_back(f[2].toDouble());
                firstCpu = f[3].toDouble();
            } else if (f.value(0) == "WARM" && f.size() >= 5) {
                const double s = f[1].toDouble(), raw = f[2].toDouble();
                walls.push_back(s);
                cpusHere.push_back(f[3].toDouble());
                ratios.push_back(raw > 0 ? s / raw : 0);
                warmFaults.push_back(f[4].toDouble());
            } else if (f.value(0) == "MEMORY" && f.size() >= 2) {
                mb = std::max(mb, f[1].toDouble());
                memory = true;
            }
        }
        if (firstCpu < 0 || walls.empty() || !memory)
            return false;
        warms.insert(warms.end(), walls.begin(), walls.end());
        cpus.insert(cpus.end(), cpusHere.begin(), cpusHere.end());
        startWarms.push_back(Median(walls));
        const double warmCpu = Median(cpusHere);
        firstRatios.push_back(warmCpu > 0 ? firstCpu / warmCpu : 0);
        return true;
    }
};

// Runs a list in a process of its own; answers the lines it printed (none on a failure).
QList<QByteArray> RunInProcess(const QString &self, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(self, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput().split('\n');
}

} // namespace

// Puts the database file into the system's file cache as a workshop's machine holds it once the
// program has read it since the machine started: dropped from the cache (what no process has
// mapped), then read back from the disk through a memory map advised for huge pages, as the
// program's connections map it, so it is cached in 2 MB pages. Left as the generator wrote it,
// page by page, it would stay cached in 4 KB pieces, a state a workshop's database is in only
// just after a restore, and every first run would take a fault every 64 KB of the file. Only the
// system's cache is set: each list still runs in a process of its own, started afresh, whose
// first run maps the file, fills its heap and runs its code for the first time.
static void CacheAsTheProgramReadsIt(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    const off_t size = ::lseek(fd, 0, SEEK_END);
    void *map = size > 0 ? ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
    if (map != MAP_FAILED) {
        LargeMemory::PreferHugePages(map, size_t(size));
        volatile unsigned char sum = 0;
        for (off_t at = 0; at < size; at += 4096)
            sum = sum + static_cast<const unsigned char *>(map)[at];
        ::munmap(map, size_t(size));
    }
    ::close(fd);
}

// A list's title padded to a column of the table: a full-width character takes two places.
static QByteArray TitleColumn(const char *title)
{
    const QString t = QString::fromUtf8(title);
    int places = 0;
    for (const QChar c : t)
        places += c.unicode() >= 0x1100 ? 2 : 1;
    return (t + QString(qMax(0, 56 - places), QLatin1Char(' '))).toUtf8();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto option = [&args](const char *name) {
        const qsizetype at = args.indexOf(QString::fromLatin1(name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    if (args.contains(QStringLiteral("--list")))
        return RunChild(option("--list"), option("--size").toInt(), option("--dump"));

    const QString self = app.applicationFilePath();
    if (args.contains(QStringLiteral("--dump"))) {
        const QString dir = option("--dump");
        const qsizetype at = args.indexOf(QStringLiteral("--dump"));
        const int size = at + 2 < args.size() ? args.at(at + 2).toInt() : Sized(100000, 1000);
        QDir().mkpath(dir);
        if (EstimateBenchDb::ReadyOrReported(size).isEmpty())
            return 1;
        int failed = 0;
        for (const List &l : kLists) {
            const QString file = QDir(dir).filePath(QString::fromLatin1(l.name) + QStringLiteral(".out"));
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(self, {QStringLiteral("--list"), QString::fromLatin1(l.name), QStringLiteral("--size"),
                           QString::number(size), QStringLiteral("--dump"), file});
            if (!p.waitForFinished(-1) || p.exitCode() != 0) {
                std::printf("%s: FAILED\n", l.name);
                ++failed;
            } else {
                std::printf("%s: %lld bytes\n", l.name, static_cast<long long>(QFile(file).size()));
            }
        }
        return failed ? 1 : 0;
    }

    std::vector<int> sizes = ShortRun() ? std::vector<int>{1000} : std::vector<int>{10000, 100000, 300000};
    int failed = 0;
    for (int size : sizes) {
        const QString db = EstimateBenchDb::ReadyOrReported(size);
        if (db.isEmpty())
            return 1;
        CacheAsTheProgramReadsIt(db);
        std::printf("\n%d estimates: time (warm median) | list / raw SQLite | cpu a row | memory beyond the program "
                    "| first run / warm (processor time); each over %d start(s) of the list\n",
                    size, Sized(kStarts, 1));
        // Each list is started afresh several times, the starts of one list spread over the
        // size's whole run (every list once, then every list again): a machine whose speed
        // swings for a minute or two then slows one start of a list, not all of them.
        std::vector<Figures> figures(std::size(kLists));
        for (int start = 0; start < Sized(kStarts, 1); ++start) {
            for (size_t i = 0; i < std::size(kLists); ++i) {
                Figures &f = figures[i];
                if (f.failed)
                    continue;
                const QList<QByteArray> lines =
                    RunInProcess(self, {QStringLiteral("--list"), QString::fromLatin1(kLists[i].name),
                                        QStringLiteral("--size"), QString::number(size)});
                f.failed = !f.Take(lines);
            }
        }
        for (size_t i = 0; i < std::size(kLists); ++i) {
            const List &l = kLists[i];
            const Figures &f = figures[i];
            if (f.failed) {
                std::printf("  %s FAILED\n", TitleColumn(l.title).constData());
                ++failed;
                continue;
            }
            const double warm = Median(f.warms), ratio = Median(f.ratios), cpu = Median(f.cpus), mb = f.mb;
            const double first = Median(f.firsts), firstRatio = Median(f.firstRatios);
            const auto [lowest, highest] = std::minmax_element(f.startWarms.begin(), f.startWarms.end());
            const bool slow = size == 100000 && warm > l.secondsAt100k;
            const bool heavy = (l.file && mb > kTargetFileMb) || (size == 300000 && l.mbAt300k > 0 && mb > l.mbAt300k);
            std::printf("  %s %7lld rows %7.3f s%s | x%.2f%s | %5.2f us | %+7.1f MB%s | %.2f%s (first %.3f s, "
                        "%ld page faults against %.0f; the starts' warm medians %.3f-%.3f s)\n",
                        TitleColumn(l.title).constData(), f.rows, warm, slow ? " ABOVE TARGET" : "", ratio,
                        ratio > kTargetRatio ? " ABOVE TARGET" : "", f.rows > 0 ? cpu / double(f.rows) * 1e6 : 0.0, mb,
                        heavy ? " ABOVE TARGET" : "", firstRatio, firstRatio > kTargetFirst ? " ABOVE TARGET" : "",
                        first, f.firstFaults, Median(f.warmFaults), *lowest, *highest);
        }
        std::fflush(stdout);
    }
    std::printf("\ntargets: 2 s at 100,000 estimates (the bulk payment list %.1f s); list / raw SQLite %.1f; a file's "
                "memory %.0f MB; at 300,000 estimates the paid list %.0f MB, the ledger list %.0f MB, the work plan "
                "%.0f MB, the sales per ordering institution %.0f MB; first run %.1f times the warm median (processor "
                "time)\n",
                kTargetShownSeconds, kTargetRatio, kTargetFileMb, 404 / 2.0, 500 / 2.0, 368 / 2.0, 430 / 2.0,
                kTargetFirst);
    return failed ? 1 : 0;
}
