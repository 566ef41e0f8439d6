// The search and list screens read their date conditions whole before they search: a date typed
// that is no whole date ("2026/02/30") is refused with message 101 naming its box, the box keeps
// what it held, and nothing is searched, listed or printed, whether the command came by its key
// (the focus still in the box) or by a click that left the box; never a search run as if the
// date had not been typed. The estimate list, whose lists are read as its tab changes, keeps the
// clerk on its conditions, in the box.
#include "support/app/AppFixture.h"
#include "support/app/ScreenDriving.h"

#include "billing/frmCsEstimateList.h"
#include "billing/frmCsPaidSearch.h"
#include "billing/frmCsPaySearch.h"
#include "billing/frmCsUrikakeSystem.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "statistics/frmStMoneyEndSearch.h"
#include "statistics/frmStOrderSales.h"
#include "statistics/frmStWorkPlan.h"

#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>

namespace {

class SearchConditionsTest : public AppFixture {
protected:
    // Types the text into the box (it holds the focus, the edit not ended) and gives the command:
    // by its key (the focus stays in the box) or by a click that takes the focus first.
    void TypeThenCommand(QWidget *screen, ImDate *box, QPushButton *command, bool click, const QString &said)
    {
        SCOPED_TRACE((screen->objectName() + QStringLiteral(" ") + box->objectName() +
                      (click ? QStringLiteral(", clicked") : QStringLiteral(", by its key")))
                         .toStdString());
        ScreenDriving::Activate(screen);
        box->SetValue(QString());
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("2026/02/30"));
        Msgs().ExpectMsg(101, said);
        if (click)
            command->setFocus(Qt::MouseFocusReason);
        command->click();
        Msgs().Verify();
        EXPECT_EQ(box->Value(), QString());
        QCoreApplication::processEvents();
        EXPECT_TRUE(box->hasFocus()) << "the focus is back in the box";
    }
};

TEST_F(SearchConditionsTest, ADateThatIsNoDateStopsTheSearchNamingItsBox)
{
    for (bool click : {false, true}) {
        {
            frmCsUrikakeSystem f;
            f.Load();
            TypeThenCommand(
                &f, f.idtDateFrom[0], f.cmdSearch, click,
                QStringLiteral(
                    "「入金日（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        }
        {
            frmCsPaySearch f;
            f.Load();
            TypeThenCommand(
                &f, f.idtDateTo, f.cmdSearch, click,
                QStringLiteral(
                    "「完成年月日（まで）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        }
        {
            frmCsPaidSearch f;
            f.Load();
            TypeThenCommand(
                &f, f.idtDateFrom, f.cmdSearch, click,
                QStringLiteral(
                    "「入金日（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        }
        {
            frmStMoneyEndSearch f;
            f.Load();
            TypeThenCommand(
                &f, f.idtDateFrom, f.cmdSearch, click,
                QStringLiteral(
                    "「入金年月日（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        }
        {
            frmStOrderSales f;
            f.Load();
            TypeThenCommand(
                &f, f.idtDateFrom, f.cmdPrint[0], click,
                QStringLiteral(
                    "「完成年月日（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        }
        {
            frmStWorkPlan f;
            f.Load();
            TypeThenCommand(
                &f, f.idtDateFrom, f.cmdPrint[0], click,
                QStringLiteral(
                    "「日付範囲（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        }
    }
}

// The estimate list reads its lists as the clerk moves to their tabs: a date condition that does
// not read keeps the conditions shown with the focus in the box, and no list is read.
TEST_F(SearchConditionsTest, TheEstimateListStaysOnAConditionThatIsNoDate)
{
    frmCsEstimateList f;
    f.SetOpenMode(1);
    f.Load();
    ASSERT_TRUE(f.Loaded());
    ScreenDriving::Activate(&f);
    // Moved to by the program and by a click on the tab, as the clerk clicks it.
    for (bool click : {false, true})
        for (int list : {int(frmCsEstimateList::TabCustomers), int(frmCsEstimateList::TabEstimates)}) {
            SCOPED_TRACE(QStringLiteral("%1%2").arg(list).arg(click ? " clicked" : "").toStdString());
            ImDate *from = f.idtRecvDate[0];
            from->setFocus();
            QTest::keyClicks(from, QStringLiteral("2026/02/30"));
            Msgs().ExpectMsg(
                101, QStringLiteral(
                         "「受付日（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
            if (click)
                QTest::mouseClick(f.tabEstList->tabBar(), Qt::LeftButton, {},
                                  f.tabEstList->tabBar()->tabRect(list).center());
            else
                f.tabEstList->SetTab(list);
            Msgs().Verify();
            QCoreApplication::processEvents();
            EXPECT_EQ(f.tabEstList->Tab(), frmCsEstimateList::TabConditions);
            EXPECT_TRUE(from->hasFocus());
            EXPECT_EQ(from->Value(), QString());
            EXPECT_EQ(f.flxCustList->Rows(), 1);
            EXPECT_EQ(f.flxEstList->Rows(), 1);
        }
    // A date that reads is taken, and the list is read by it.
    f.idtRecvDate[0]->setFocus();
    QTest::keyClicks(f.idtRecvDate[0], QStringLiteral("2026/02/28"));
    f.tabEstList->SetTab(frmCsEstimateList::TabEstimates);
    EXPECT_EQ(f.tabEstList->Tab(), frmCsEstimateList::TabEstimates);
    EXPECT_EQ(f.idtRecvDate[0]->Value(), QStringLiteral("2026/02/28"));
}

} // namespace
