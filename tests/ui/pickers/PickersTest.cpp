#include "support/app/AppFixture.h"
#include "platform/os/AppInfo.h"
#include "platform/widgets/FolderLists.h"
#include "platform/widgets/MonthCalendar.h"
#include "ui/frmCalendar.h"
#include "ui/frmSelDirectory.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class PickersTest : public AppFixture {
protected:
    // Clicks the day of the shown month in the calendar's day table.
    static void ClickDay(MonthCalendar *cal, int day)
    {
        auto *view = cal->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel *m = view->model();
        bool inMonth = false;
        for (int r = 1; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c) {
                const int d = m->index(r, c).data().toInt();
                if (d == 1)
                    inMonth = !inMonth || r == 1; // the first 1 starts the month (unless it trails)
                if (inMonth && d == day) {
                    const QRect rect = view->visualRect(m->index(r, c));
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
                    return;
                }
            }
        FAIL() << "day not found";
    }
};

TEST_F(PickersTest, CalendarOpensOnTodayAndEscPicksNothing)
{
    const QDate before = QDate::currentDate();
    frmCalendar f;
    f.Load();
    f.show();
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(f.mvCalendar->Value() == before || f.mvCalendar->Value() == after);
    QTest::keyClick(f.mvCalendar, Qt::Key_Escape);
    EXPECT_FALSE(f.Selected());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.GetDate() == before || f.GetDate() == after);
}

TEST_F(PickersTest, CalendarReturnsTheClickedDay)
{
    frmCalendar f;
    f.SetDate(QDate(2020, 2, 29));
    f.Load();
    f.show();
    EXPECT_EQ(f.mvCalendar->yearShown(), 2020);
    EXPECT_EQ(f.mvCalendar->monthShown(), 2);
    EXPECT_EQ(f.mvCalendar->Value(), QDate(2020, 2, 29));
    ClickDay(f.mvCalendar, 3);
    EXPECT_TRUE(f.Selected());
    EXPECT_EQ(f.GetDate(), QDate(2020, 2, 3));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PickersTest, CalendarEnterTakesTheShownDateAndTheCancelLabelCloses)
{
    frmCalendar f;
    f.SetDate(QDate(2026, 4, 1));
    f.Load();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.mvCalendar->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right); // the calendar moves to the 2nd
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(f.Selected());
    EXPECT_EQ(f.GetDate(), QDate(2026, 4, 2));

    frmCalendar g;
    g.SetDate(QDate(2026, 4, 1));
    g.Load();
    g.show();
    QTest::mouseClick(g.lblCancel, Qt::LeftButton);
    EXPECT_FALSE(g.Selected());
    EXPECT_FALSE(g.isVisible());
}

TEST_F(PickersTest, FolderPickerReturnsTheOpenFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("価格/2026"));
    QDir(root.path()).mkpath(QStringLiteral("郵便"));
    QFile(root.filePath(QStringLiteral("ziplist.mdb"))).open(QIODevice::WriteOnly);

    frmSelDirectory f;
    f.SetPath(root.path());
    f.Load();
    ASSERT_TRUE(f.Loaded());
    f.show();
    EXPECT_EQ(f.dirSelect->Path(), QDir::cleanPath(root.path()));
    EXPECT_EQ(f.filView->count(), 1);
    EXPECT_EQ(f.filView->item(0)->text(), QStringLiteral("ziplist.mdb"));
    EXPECT_EQ(f.drvSelect->Drive(), DriveList::DriveOf(root.path()));

    // Highlighting a folder does not open it.
    auto itemOf = [&](const QString &name) {
        for (int i = 0; i < f.dirSelect->count(); ++i)
            if (f.dirSelect->item(i)->text().trimmed() == name)
                return f.dirSelect->item(i);
        return static_cast<QListWidgetItem *>(nullptr);
    };
    QListWidgetItem *kakaku = itemOf(QStringLiteral("価格"));
    ASSERT_NE(kakaku, nullptr);
    const QRect r = f.dirSelect->visualItemRect(kakaku);
    QTest::mouseClick(f.dirSelect->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(f.dirSelect->Path(), QDir::cleanPath(root.path()));
    // A double-click opens it; the file list follows.
    QTest::mouseDClick(f.dirSelect->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(f.dirSelect->Path(), QDir::cleanPath(root.filePath(QStringLiteral("価格"))));
    EXPECT_EQ(f.filView->count(), 0);
    QTest::mouseClick(f.OKButton, Qt::LeftButton);
    EXPECT_EQ(f.Path(), QDir::toNativeSeparators(root.filePath(QStringLiteral("価格"))));
}

TEST_F(PickersTest, FolderPickerCancelAndMissingStartFolder)
{
    QTemporaryDir root;
    {
        frmSelDirectory f;
        f.SetPath(root.path());
        f.Load();
        f.show();
        QTest::mouseClick(f.CancelButton, Qt::LeftButton);
        EXPECT_EQ(f.Path(), root.path());
    }
    // A starting folder that does not exist opens the folder last chosen in the picker, and
    // before any was chosen (a cancel chooses none) the user's home, never the program folder.
    frmSelDirectory f;
    f.SetPath(root.filePath(QStringLiteral("ありません")));
    f.Load();
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.dirSelect->Path(), QDir::cleanPath(QDir::homePath()));
    QTest::mouseClick(f.OKButton, Qt::LeftButton);
    EXPECT_EQ(f.Path(), QDir::toNativeSeparators(QDir::cleanPath(QDir::homePath())));
}

// The way to the installed samples for a new user: the home folder shows its hidden folders
// (.local) once asked; a path typed into the 場所 box ("~" for the home folder) opens with Enter,
// and a second Enter is the OK; a path that names no folder says so and changes nothing.
TEST_F(PickersTest, FolderPickerShowsHiddenFoldersAndTakesATypedPath)
{
    QTemporaryDir home;
    const QString samples = QDir::cleanPath(home.filePath(QStringLiteral(".local/lib/kelmora/samples/kakaku")));
    QDir().mkpath(samples);
    QDir(home.path()).mkpath(QStringLiteral("書類"));
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());

    frmSelDirectory f;
    f.SetPath(QStringLiteral("~"));
    f.Load();
    f.show();
    EXPECT_EQ(f.dirSelect->Path(), QDir::cleanPath(home.path()));
    EXPECT_EQ(f.txtPath->text(), QDir::cleanPath(home.path()));
    auto listed = [&](const QString &name) {
        for (int i = 0; i < f.dirSelect->count(); ++i)
            if (f.dirSelect->item(i)->text().trimmed() == name)
                return f.dirSelect->item(i);
        return static_cast<QListWidgetItem *>(nullptr);
    };
    EXPECT_NE(listed(QStringLiteral("書類")), nullptr);
    EXPECT_EQ(listed(QStringLiteral(".local")), nullptr);
    QTest::mouseClick(f.chkHidden, Qt::LeftButton);
    QListWidgetItem *local = listed(QStringLiteral(".local"));
    ASSERT_NE(local, nullptr);
    const QPoint at = f.dirSelect->visualItemRect(local).center();
    QTest::mouseClick(f.dirSelect->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.dirSelect->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(f.dirSelect->Path(), QDir::cleanPath(home.filePath(QStringLiteral(".local"))));
    EXPECT_TRUE(f.grab().save(ArtifactPath(QStringLiteral("frmSelDirectory_hidden.png"))));

    // A path that names nothing: a message, the lists stay.
    f.txtPath->setText(QStringLiteral("~/ありません"));
    Msgs().ExpectBox(QStringLiteral("フォルダ ~/ありません を開けません。\n名前を確かめてください。"));
    QTest::mouseClick(f.OKButton, Qt::LeftButton);
    Msgs().Verify();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.dirSelect->Path(), QDir::cleanPath(home.filePath(QStringLiteral(".local"))));

    // Typed, Enter opens it; Enter again is the OK.
    f.txtPath->setFocus();
    f.txtPath->setText(QStringLiteral("~/.local/lib/kelmora/samples/kakaku"));
    QTest::keyClick(f.txtPath, Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.dirSelect->Path(), samples);
    EXPECT_EQ(f.txtPath->text(), samples);
    QTest::keyClick(f.txtPath, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Path(), samples);

    // A typed path and OK at once.
    frmSelDirectory g;
    g.SetPath(samples);
    g.Load();
    g.show();
    g.txtPath->setText(QStringLiteral("~/書類"));
    QTest::mouseClick(g.OKButton, Qt::LeftButton);
    EXPECT_EQ(g.Path(), QDir::cleanPath(home.filePath(QStringLiteral("書類"))));
    qputenv("HOME", oldHome);
}

} // namespace
