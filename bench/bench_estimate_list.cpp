// The estimate list over the generated workshop database of 100,000 estimates
// (bench/support/EstimateBenchDb): the arrival on tab 2 (the joined query and the grid's fill)
// with the conditions the list opens with (every open stage) and with a name typed, and the
// arrival on tab 1 (the customers having a matching estimate), also with a 受注先 code typed.
// Each figure is the median of five arrivals after a warm-up; the target is 0.2 s. The list of
// every estimate (every stage ticked) is timed once against 2 s, and the query plan of the opening
// search follows.
// Last, the file EstListCsv of every estimate (CSV出力 from the click to the file in place, the
// estimates read again and written): the median of three after a warm-up; the target is 2 s.
#include "BenchMode.h"
#include "BenchProgram.h"
#include "support/EstimateBenchDb.h"

#include "billing/frmCsEstimateList.h"
#include "core/ModalHost.h"
#include "platform/db/Connection.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QLabel>
#include <algorithm>
#include <string>
#include <vector>

namespace {

const int kEstimates = Sized(100000, 1000);
constexpr double kTarget = 0.2;

// The median time of arriving on the tab from tab 0, in seconds.
double Arrive(frmCsEstimateList &list, int tab, int rounds = 5)
{
    std::vector<double> times;
    for (int i = -WarmUps(1); i < Rounds(rounds); ++i) {
        list.tabEstList->SetTab(frmCsEstimateList::TabConditions);
        QElapsedTimer t;
        t.start();
        list.tabEstList->SetTab(tab);
        if (i >= 0)
            times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The label followed by blanks up to the column's width, a full-width character counting two.
std::string Padded(const QString &text, int width)
{
    int used = 0;
    for (QChar c : text)
        used += c.unicode() < 0x80 ? 1 : 2;
    return (text + QString(std::max(0, width - used), QLatin1Char(' '))).toStdString();
}

// target: seconds, 0 for none.
void Print(const char *what, const QString &count, double seconds, double target = kTarget)
{
    const QString limit = QString::number(target, 'g', 3) + QStringLiteral(" s");
    std::printf("%s %10s %6.3f s %s\n", Padded(QString::fromUtf8(what), 52).c_str(), qPrintable(count), seconds,
                target <= 0        ? "(no target)"
                : seconds > target ? qPrintable(QStringLiteral("ABOVE TARGET (") + limit + QStringLiteral(")"))
                                   : qPrintable(QStringLiteral("(target ") + limit + QStringLiteral(")")));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QString path = EstimateBenchDb::ReadyOrReported(kEstimates);
    if (path.isEmpty())
        return 1;
    BenchProgram program(QByteArray(), path);
    frmCsEstimateList list;
    list.SetOpenMode(1);
    list.Load();
    if (!list.Loaded())
        return 1;

    double s = Arrive(list, frmCsEstimateList::TabEstimates);
    Print("estimate list, opening conditions (every open stage)", list.txtEstCnt->text(), s);
    const QString openWhere = list.MakeWhereCust();
    s = Arrive(list, frmCsEstimateList::TabCustomers);
    Print("customer list, opening conditions", list.txtCustCnt->text(), s);

    list.txtName1->SetText(QStringLiteral("山田"));
    s = Arrive(list, frmCsEstimateList::TabEstimates);
    Print("estimate list, 名前1 containing 山田", list.txtEstCnt->text(), s);
    list.txtName1->SetText(QString());

    list.txtOrderCd->SetText(QStringLiteral("H00"));
    s = Arrive(list, frmCsEstimateList::TabCustomers);
    Print("customer list, 受注先コード beginning H00", list.txtCustCnt->text(), s);
    s = Arrive(list, frmCsEstimateList::TabEstimates);
    Print("estimate list, 受注先コード beginning H00", list.txtEstCnt->text(), s);
    list.txtOrderCd->SetText(QString());

    // Every stage ticked: the longest list the screen can show.
    for (auto &[stage, box] : list.chkProcKbn)
        box->setChecked(true);
    s = Arrive(list, frmCsEstimateList::TabEstimates, 1);
    Print("estimate list, every stage", list.txtEstCnt->text(), s, 2.0);

    // The opening search as the joined list runs it (the joins of the estimate store).
    std::printf("plan of the opening search:\n");
    Recordset plan = program.Conn()->OpenRecordset(
        QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT [顧客見積情報].[見積ID], [顧客情報].[名前1], [顧客カルテ].[受注先] FROM "
            "((([顧客見積情報] LEFT JOIN [顧客情報] ON [顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND "
            "[顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]) LEFT JOIN [顧客カルテ] ON [顧客見積情報].[顧客ID] = "
            "[顧客カルテ].[顧客ID] AND [顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND "
            "[顧客見積情報].[カルテNo] = [顧客カルテ].[カルテNo]) LEFT JOIN [受注先] ON [顧客カルテ].[受注先No] = "
            "[受注先].[受注先No]) WHERE ") +
        openWhere + QStringLiteral(" ORDER BY [顧客見積情報].[見積ID]"));
    for (; !plan.Eof(); plan.MoveNext())
        std::printf("    %s\n", qPrintable(plan.Value(QStringLiteral("detail"))));

    // The file of every estimate (every stage still ticked).
    const QString csv = program.FilePath(QStringLiteral("EstList.csv"));
    SetFileDialogHook([&csv](const FileDialogRequest &) { return csv; });
    QString told;
    SetMsgBoxHook([&told](const MsgBoxRequest &r) {
        told = r.Prompt;
        return r.DefaultAnswer();
    });
    std::vector<double> times;
    for (int i = -WarmUps(1); i < Rounds(3); ++i) {
        QFile::remove(csv);
        QElapsedTimer t;
        t.start();
        list.cmdCsv->click();
        if (i >= 0)
            times.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    Print("EstListCsv, every estimate", QString::number(QFileInfo(csv).size() / 1024) + QStringLiteral(" KB"),
          Median(times), 2.0);
    std::printf("    %s\n", qPrintable(told));
    list.close();
    if (QFileInfo(csv).size() == 0) {
        std::printf("EstListCsv wrote no file: FAILED\n");
        return 1;
    }
    return 0;
}
