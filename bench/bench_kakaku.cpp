// A price year from its revision files: five CP932 files of 20,000 lines in all (価格種目 3,000,
// 価格基本 5,000, 価格加算 3,000, 価格要素 6,000, 価格部品 3,000) imported into a new year archive,
// then the archive's tables copied into the working database, with the own rows carried in work
// tables as a revision does, a progress display that runs the event loop after every line, and
// the archive put in place at the end. Prints the time of each step and of the whole; the target
// for the whole is under 3 s (the price revision as a whole has 10 s).
#include "BenchMode.h"
#include "BenchProgram.h"

#include "core/SharedInstances.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/Runtime.h"
#include "prices/clsKDBManager.h"
#include "prices/clsKakakuImport.h"
#include "prices/clsPriceProgress.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr double kTargetMs = 3000.0;
// The lines of the five files are a twentieth in a short run.
const int kShare = Sized(1, 20);
const int kLines = 20000 / kShare;

// Repaints as the revision dialog does: the event loop runs after every row.
class EventLoopProgress : public clsPriceProgress {
public:
    void ShowTotal(Row, long) override {}
    void ShowCount(Row, long) override {}
    void ShowBar(Row, double) override {}
    void Yield() override { QCoreApplication::processEvents(); }
};

void WriteSource(const QString &folder)
{
    QDir().mkpath(folder);
    const QString items[] = {"殻構造義足", "骨格構造義足", "下肢装具", "体幹装具", "車椅子", "電動車椅子"};
    auto item = [&](int i) { return items[i % 6]; };
    WriteGeneratedLines(folder + "/価格種目.csv", 1, 3000 / kShare, [&](int i) {
        return QString("%1,%2,区分%3,名称%4,形式%5").arg(i).arg(item(i)).arg(i % 8).arg(i % 97).arg(i);
    });
    WriteGeneratedLines(folder + "/価格基本.csv", 1, 5000 / kShare, [&](int i) {
        return QString("\"%1\",%2,%3,区分%4,名称%5,形式%6,%7,%8,%9,%9,%9,%9,%9,%9")
            .arg(10000 + i)
            .arg(i)
            .arg(item(i))
            .arg(i % 8)
            .arg(i % 97)
            .arg(i)
            .arg(i % 4 + 1)
            .arg(i % 2 + 1)
            .arg(10000 + i * 7);
    });
    WriteGeneratedLines(folder + "/価格加算.csv", 1, 3000 / kShare, [&](int i) {
        return QString("%1,%2,%3,区分%4,加算要素%5,%6,%7,%7")
            .arg(20000 + i)
            .arg(i)
            .arg(item(i))
            .arg(i % 8)
            .arg(i % 211)
            .arg(i % 2 + 1)
            .arg(500 + i);
    });
    WriteGeneratedLines(folder + "/価格要素.csv", 1, 6000 / kShare, [&](int i) {
        return QString("%1,%2,%3,区分%4,製作要素%5,原材料%6,%7,%7,%7,%7,%7,%7")
            .arg(30000 + i)
            .arg(i)
            .arg(item(i))
            .arg(i % 8)
            .arg(i % 37)
            .arg(i % 53)
            .arg(1000 + i);
    });
    WriteGeneratedLines(folder + "/価格部品.csv", 1, 3000 / kShare, [&](int i) {
        return QString("%1,%2,部品%3,形式%4,架空工業,P-%5,1,使用,,,%6,%6")
            .arg(40000 + i)
            .arg(item(i))
            .arg(i % 113)
            .arg(i % 7)
            .arg(i)
            .arg(2000 + i);
    });
}

double Ms(QElapsedTimer &t)
{
    const double ms = t.nsecsElapsed() / 1e6;
    t.restart();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    try {
        BenchProgram program("[Kakaku]\nItem=価格種目.csv\nBase=価格基本.csv\nAdd=価格加算.csv\nElement=価格要素.csv\n"
                             "Parts=価格部品.csv\n");
        const QString kakaku = clsKDBManager::KakakuFolder();
        QDir().mkpath(kakaku);
        QFile::copy(QStringLiteral(KELMORA_KAKAKU_ORG), kakaku + "/Kakaku_Org.mdb");
        const QString source = program.FilePath("source");
        WriteSource(source);

        Connection *work = program.Conn();
        work->Execute("INSERT INTO [価格種目] ([ID], [種目]) VALUES (9000001, '自作義足')");
        clsKDBManager &kdb = Shared<clsKDBManager>();
        EventLoopProgress progress;
        clsKakakuImport import(progress);
        import.ReadFileNames();

        QElapsedTimer t;
        QElapsedTimer all;
        t.start();
        all.start();
        work->BeginTrans();
        kdb.KDBCreate(kakaku, "Kbetu.mdb");
        kdb.KDBOpen(kakaku, "Kbetu.mdb");
        kdb.BackupKbtuTable();
        kdb.CopyKbtuTable();
        const double ownMs = Ms(t);

        kdb.KDBCreate(kakaku, "2025.mdb");
        kdb.KDBOpen(kakaku, "2025.mdb");
        const bool ok = import.ImportKakakuData(source);
        const double importMs = Ms(t);

        kdb.CopyKTable();
        kdb.KDBClose();
        kdb.InsertKbtuTable();
        const double copyMs = Ms(t);

        work->CommitTrans();
        kdb.KDBPutInPlace();
        const double placeMs = Ms(t);
        const double totalMs = all.nsecsElapsed() / 1e6;

        int32_t rows = 0, sum = 0;
        for (const char *table : {"価格種目", "価格基本", "価格加算", "価格要素", "価格部品"}) {
            kdb.TableCount(QString::fromUtf8(table), rows);
            sum += rows;
        }
        std::printf("own rows into Kbetu.mdb and the work tables: %.0f ms\n", ownMs);
        std::printf("import of %d lines into 2025.mdb: %.0f ms (%s)\n", kLines, importMs, ok ? "imported" : "FAILED");
        std::printf("copy into the working database, own rows added back: %.0f ms (%d rows, expected %d)\n", copyMs,
                    sum, kLines + 1);
        std::printf("commit and archives put in place: %.0f ms\n", placeMs);
        std::printf("revision files to working database: %.0f ms (target %.0f ms)%s\n", totalMs, kTargetMs,
                    totalMs > kTargetMs ? " ABOVE TARGET" : "");
        return ok && sum == kLines + 1 ? 0 : 1;
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s (%s)\n", qPrintable(e.Description()), qPrintable(e.Source()));
        return 1;
    }
}
