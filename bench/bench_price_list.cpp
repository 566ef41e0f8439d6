// The price browser over tabs of 10,000 rows: 価格基本 (18 columns) and 価格部品 (16 columns) of
// 10,000 rows each, the other three tables of 1,000 (the generator of bench_prices). Times, on a
// shown window, each step as the user makes it, repaint included:
//  - changing to the tab (its filter lists filled and its grid loaded with every row),
//  - re-filtering by a 種目 typed into cboItem and leaving the combo (successor list refilled,
//    grid reloaded with that 種目's rows, reusing the grid's rows),
//  - emptying cboItem again and leaving it (every row back),
// and prints each beside its target of 0.5 s.
#include "BenchMode.h"
#include "BenchProgram.h"
#include "PriceTableGenerator.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TabStrip.h"
#include "pricescreens/frmKakakuList.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

namespace {

constexpr double kTargetSeconds = 0.5;

double Seconds(const std::function<void()> &step)
{
    QElapsedTimer t;
    t.start();
    step();
    QApplication::processEvents(); // the repaint belongs to the step
    return t.nsecsElapsed() / 1e9;
}

void Print(const char *what, double seconds, int rows)
{
    std::printf("  %6.3f s %s  %6d rows  %s\n", seconds,
                seconds > kTargetSeconds ? "ABOVE TARGET 0.5 s  " : "(target under 0.5 s)", rows, what);
}

// The user types the text into the combo and leaves it for the grid.
void Refilter(QComboBox *combo, FlexGrid *grid, const QString &text)
{
    combo->setFocus();
    combo->setEditText(text);
    grid->setFocus();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchProgram program;
    PriceBench::Fill(*program.Conn(), ShortRun() ? PriceBench::Sizes{100, 1000, 100, 100, 1000}
                                                 : PriceBench::Sizes{1000, 10000, 1000, 1000, 10000});

    frmKakakuList f;
    f.Load();
    f.show();
    QApplication::setActiveWindow(&f);
    f.activateWindow();
    for (int i = 0; i < 100 && !f.isActiveWindow(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!f.isActiveWindow()) {
        std::printf("the window did not become active\n");
        return 1;
    }

    std::printf("price browser, tabs of 10,000 rows:\n");
    const struct {
        int Tab;
        const char *Name;
    } tabs[] = {{frmKakakuList::TabBase, "基本価格"}, {frmKakakuList::TabParts, "完成用部品"}};
    for (const auto &tab : tabs) {
        FlexGrid *g = f.Grid(tab.Tab);
        f.cboItem->setEditText(QString());
        const double load = Seconds([&] { f.stPrice->SetTab(tab.Tab); });
        Print(qPrintable(QStringLiteral("%1: tab shown, every row loaded").arg(QString::fromUtf8(tab.Name))), load,
              g->Rows() - 1);
        const double narrow = Seconds([&] { Refilter(f.cboItem, g, QStringLiteral("車椅子")); });
        Print("  then re-filtered by 種目 車椅子", narrow, g->Rows() - 1);
        const double widen = Seconds([&] { Refilter(f.cboItem, g, QString()); });
        Print("  then the filter emptied, every row again", widen, g->Rows() - 1);
        f.stPrice->SetTab(frmKakakuList::TabItem);
    }
    return 0;
}
