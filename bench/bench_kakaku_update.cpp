// The price revision as the user runs it: the 価格改訂 dialog on screen (offscreen unless a
// platform is named), five CP932 revision files of 20,000 lines in all (価格種目 3,000, 価格基本
// 5,000, 価格加算 3,000, 価格要素 6,000, 価格部品 3,000), 2,000 template estimates of one item with
// five element lines and two part lines each, and the run from the button to the completion
// message: the archives, the import, the copies, the counts, the pick-list rebuild and the
// re-pricing of every template, in one transaction. Prints the time beside its target (10 s),
// the share of the re-pricing (measured again on its own), and how often the bars repainted.
#include "BenchMode.h"
#include "BenchProgram.h"

#include "core/SharedInstances.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FractionBar.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "prices/clsKDBManager.h"
#include "prices/clsPriceProgress.h"
#include "pricescreens/frmKakakuUpdate.h"
#include "templates/basMstPriceUpdate.h"
#include "ui/DataSourceChooser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <functional>

namespace {

constexpr double kTargetSeconds = 10.0;
const int kTemplates = Sized(2000, 100);
constexpr int kKinds = 1000; // 採型区分 of the orthoses the templates use

const QByteArray kKakakuSection = "\n[Kakaku]\nItem=価格種目.csv\nBase=価格基本.csv\nAdd=価格加算.csv\n"
                                  "Element=価格要素.csv\nParts=価格部品.csv\n";

// Orthoses 下肢装具 of 1,000 採型区分 (区分0 ...), each with base prices for 採型 and 採寸, three
// additions, six elements and three parts; prostheses fill the rest of the base prices.
void WriteSource(const QString &folder)
{
    QDir().mkpath(folder);
    WriteGeneratedLines(folder + "/価格種目.csv", 0, 2999, [](int i) {
        const int k = i % kKinds;
        return QString("%1,下肢装具,区分%2,名称%2,形式%3").arg(i + 1).arg(k).arg(i / kKinds);
    });
    WriteGeneratedLines(folder + "/価格基本.csv", 0, 4999, [](int i) {
        if (i < 2 * kKinds) {
            const int k = i / 2;
            return QString("%1,%1,下肢装具,区分%2,名称%2,形式0,,%3,%4,%5,%6,0,0,0")
                .arg(10001 + i)
                .arg(k)
                .arg(i % 2 + 1)
                .arg(40000 + k)
                .arg(38000 + k)
                .arg(36000 + k);
        }
        return QString("%1,%1,殻構造義足,大腿%2,大腿%2,形式%3,,,%4,%4,%4,0,0,0")
            .arg(10001 + i)
            .arg(i % 97)
            .arg(i)
            .arg(150000 + i);
    });
    WriteGeneratedLines(folder + "/価格加算.csv", 0, 2999, [](int i) {
        return QString("%1,%1,下肢装具,区分%2,加算%3,1,%4,0").arg(20001 + i).arg(i / 3).arg(i % 3).arg(1000 + i);
    });
    WriteGeneratedLines(folder + "/価格要素.csv", 0, 5999, [](int i) {
        return QString("%1,%1,下肢装具,区分%2,支柱,材料%3,%4,%5,%6,0,0,0")
            .arg(30001 + i)
            .arg(i / 6)
            .arg(i % 6)
            .arg(5000 + i)
            .arg(4800 + i)
            .arg(4600 + i);
    });
    WriteGeneratedLines(folder + "/価格部品.csv", 0, 2999, [](int i) {
        return QString("%1,下肢装具,部品%2,形式%3,架空工業,P-%1,1,使用,,,%4,0")
            .arg(40001 + i)
            .arg(i / 3)
            .arg(i % 3)
            .arg(2000 + i);
    });
}

void WriteTemplates(Connection *c)
{
    c->BeginTrans();
    for (int t = 0; t < kTemplates; ++t) {
        const QString id = QString("%1").arg(t + 1, 8, 10, QChar('0'));
        const int k = t % kKinds;
        c->Execute(QString("INSERT INTO [マスタ見積情報] ([製品ID], [製品コード], [製品名称], [価格設定年度], "
                           "[小人価格], [中人価格],"
                           " [大人価格], [編集者No]) VALUES ('%1', 'T%1', '見積%1', '2024', 0, 0, 0, 1)")
                       .arg(id));
        c->Execute(
            QString(
                "INSERT INTO [マスタ見積種目] ([製品ID], [製品種目No], [種目], [採型区分], [名称], [形式], [採型採寸],"
                " [交付修理]) VALUES ('%1', 1, '下肢装具', '区分%2', '名称%2', '形式0', '1', '1')")
                .arg(id)
                .arg(k));
        const QString lines[5][3] = {{"基本価格", "", "1"},
                                     {"加算", "加算0", "1"},
                                     {"支柱", "材料0", "2"},
                                     {"支柱", "材料1", "1"},
                                     {"支柱", "材料2", "1"}};
        for (int n = 0; n < 5; ++n)
            c->Execute(
                QString(
                    "INSERT INTO [マスタ見積基本製作要素] ([製品ID], [製品種目No], [要素No], [製作要素], [原材料等],"
                    " [数量], [小人価格], [中人価格], [大人価格]) VALUES ('%1', 1, %2, '%3', '%4', %5, 0, 0, 0)")
                    .arg(id)
                    .arg(n + 1)
                    .arg(lines[n][0], lines[n][1], lines[n][2]));
        for (int n = 0; n < 2; ++n)
            c->Execute(
                QString(
                    "INSERT INTO [マスタ見積完成要素] ([製品ID], [製品種目No], [要素No], [部品名称], [形式等],"
                    " [メーカー名], [部品コード], [数量], [価格]) VALUES ('%1', 1, %2, '部品%3', '形式%4', '架空工業',"
                    " 'P-%5', 1, 0)")
                    .arg(id)
                    .arg(n + 1)
                    .arg(k)
                    .arg(n)
                    .arg(40001 + k * 3 + n));
    }
    c->CommitTrans();
}

// Counts the paint events of the bars.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class NoProgress : public clsPriceProgress {
public:
    void ShowTotal(Row, long) override {}
    void ShowCount(Row, long) override {}
    void ShowBar(Row, double) override {}
    void Yield() override {}
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchProgram program(kKakakuSection);
    const QString kakaku = clsKDBManager::KakakuFolder();
    QDir().mkpath(kakaku);
    QFile::copy(QStringLiteral(KELMORA_KAKAKU_ORG), kakaku + "/Kakaku_Org.mdb");
    const QString source = program.FilePath("source");
    WriteSource(source);
    WriteTemplates(program.Conn());

    frmKakakuUpdate dlg;
    dlg.Load();
    dlg.show();
    PaintCounter counter;
    for (FractionBar *bar : dlg.Bars)
        bar->installEventFilter(&counter);
    dlg.Source->Choose(frmKakakuUpdate::OptFolder);
    dlg.txtDir->SetText(source);
    dlg.idtSelYear->SetValue("2025");
    QApplication::processEvents();
    counter.paints = 0;

    QElapsedTimer t;
    t.start();
    dlg.cbKakaku->click();
    const double seconds = t.nsecsElapsed() / 1e9;

    Recordset rs = program.Conn()->OpenRecordset(
        "SELECT COUNT(*) AS N FROM [マスタ見積情報] WHERE [価格設定年度] = '2025' AND [大人価格] > 0");
    const int stamped = rs.Value("N").toInt();
    const bool ok = gPriceYear == "2025" && stamped == kTemplates;
    std::printf("price revision of 20,000 rows with the re-pricing of %d templates: %s\n", kTemplates,
                ok ? "done" : "FAILED");
    std::printf("bars repainted %d times during the run; counts %s %s %s %s %s, templates %s\n", counter.paints,
                qPrintable(dlg.Counts[0][1]->text()), qPrintable(dlg.Counts[1][1]->text()),
                qPrintable(dlg.Counts[2][1]->text()), qPrintable(dlg.Counts[3][1]->text()),
                qPrintable(dlg.Counts[4][1]->text()), qPrintable(dlg.Counts[6][1]->text()));

    // The re-pricing alone, once more on the tables now in use (rolled back).
    NoProgress none;
    program.Conn()->BeginTrans();
    QElapsedTimer r;
    r.start();
    UpdateMstPrice("2025", none);
    const double repricing = r.nsecsElapsed() / 1e9;
    program.Conn()->RollbackTrans();
    std::printf("  of which the re-pricing of %d templates takes about %.2f s\n", kTemplates, repricing);
    PrintFigure("whole revision from the button to the completion message", seconds, kTargetSeconds);
    dlg.close();
    return ok ? 0 : 1;
}
