// The main menu: loading, groups, access keys, the screen protocol, the amount-check questions
// and closing.
#include "app/MainWindow.h"
#include "core/ModalHost.h"
#include "app/basStartup.h"
#include "core/basMain.h"
#include "admin/frmZipUpdate.h"
#include "app/frmMenu.h"
#include "estimates/frmCsEstimate.h"
#include "platform/os/PrivateProfile.h"
#include "platform/runtime/AppError.h"
#include "statistics/frmStOrderSales.h"
#include "support/app/AppFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Groups and the buttons each shows.
const QStringList GroupButtons[5] = {
    {"cbCsEstimateList", "cbCsPayment", "cbMsEstimateList", "cbPaidSearch"},
    {"cbPrefecture", "cbKakaku", "cbOrder", "cbDoctor", "cbClaim", "cbIns", "cbInsurance", "cbCharge"},
    {"cbStWorkPlan", "cbStOrderSales", "cbStNyukin"},
    {"cbSystem", "cbMsKakaku", "cbZipUpdate", "cbBackup", "cbRestore", "cbSearchAbnormal"},
    {"cbCustomerList"},
};

// One group index runs through the helpers: it is the position in GroupButtons, fraMenu and
// cbSelectMenu as well as the value of SelectedMenu(). Reordering one of these without the others
// breaks the group checks.
class MenuTest : public AppFixture {
protected:
    // The result can be null: a failed EXPECT_TRUE does not stop the test, and qobject_cast gives
    // null for no window or one of another class.
    frmMenu *Open()
    {
        EXPECT_TRUE(OpenMainWindow());
        return qobject_cast<frmMenu *>(MainWindow());
    }
    // The buttons visible in the group area.
    static QStringList ShownGroupButtons(frmMenu *m)
    {
        // Names come in findChildren order, and the caller compares whole lists, so the order in
        // GroupButtons matters as well as its contents. Only the frame's visibility is asked; with
        // two frames showing, the list would hold both sets and match no group. A frame counts as
        // visible only while the menu itself is shown.
        QStringList out;
        for (QGroupBox *f : m->fraMenu)
            if (f->isVisible())
                for (QPushButton *b : f->findChildren<QPushButton *>())
                    out << b->objectName();
        return out;
    }
    static void ExpectGroup(frmMenu *m, int group)
    {
        EXPECT_EQ(m->SelectedMenu(), group);
        EXPECT_EQ(ShownGroupButtons(m), GroupButtons[group]);
        // Besides the chosen group, the other four are checked for the opposite state, so a frame
        // left open or a button left bold from the previous choice fails with its index.
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(m->fraMenu[j]->isVisible(), j == group) << j;
            EXPECT_EQ(m->cbSelectMenu[j]->font().bold(), j == group) << j;
            EXPECT_EQ(m->cbSelectMenu[j]->font().pointSize(), j == group ? 10 : 9) << j;
        }
    }
};

TEST_F(MenuTest, FreshStartShowsGroupZeroAndTheVersion)
{
    frmMenu *m = Open();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(m->Loaded());
    EXPECT_EQ(m->windowTitle(), QStringLiteral("Kelmora　- 義肢装具OAシステム -"));
    EXPECT_EQ(m->lblVer->text(), QStringLiteral("2.2.6"));
    EXPECT_EQ(m->lblVerCaption->text(), QStringLiteral("Version："));
    EXPECT_EQ(m->lblVerSuffix->text(), QStringLiteral(".0"));
    EXPECT_EQ(m->lblSubMenu->text(), QStringLiteral("＜　サブメニュー　＞"));
    EXPECT_EQ(m->cbCsEstimate->text(), QStringLiteral("顧客見積 の 新規作成"));
    ExpectGroup(m, 0);
    // the schema upgrade ran during loading
    EXPECT_TRUE(LogMessages().contains(QStringLiteral("テーブルメンテナンスの終了")));

    // group buttons top to bottom and the frames' captions
    const QStringList captions{QStringLiteral("見積管理(&1)"), QStringLiteral("基本情報管理(&3)"),
                               QStringLiteral("統計処理(&4)"), QStringLiteral("システム管理(&5)"),
                               QStringLiteral("顧客管理(&2)")};
    const QStringList frames{QStringLiteral("見積管理"), QStringLiteral("基本情報管理"), QStringLiteral("統計"),
                             QStringLiteral("システム管理"), QStringLiteral("顧客管理")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m->cbSelectMenu[i]->text(), captions[i]);
        EXPECT_EQ(m->fraMenu[i]->title(), frames[i]);
    }
    // Group indexes from top to bottom. Index 4 stands second, which agrees with the access keys
    // above: captions[4] carries &2, while captions[1] carries &3.
    const int order[5] = {0, 4, 1, 2, 3};
    // Neighbours are compared pairwise: k = 1 wants button 0 above button 4, k = 2 wants button 4
    // above button 1. Two buttons on the same height fail.
    for (int k = 1; k < 5; ++k)
        EXPECT_LT(m->cbSelectMenu[order[k - 1]]->y(), m->cbSelectMenu[order[k]]->y());

    // every button is there; a button whose screen is not in the program is disabled
    for (const QStringList &group : GroupButtons)
        for (const QString &name : group) {
            // findChild searches the whole menu by object name, so buttons in the groups that are
            // hidden at this moment are found too.
            auto *b = m->findChild<QPushButton *>(name);
            ASSERT_NE(b, nullptr) << name.toStdString();
            EXPECT_EQ(b->isEnabled(), frmMenu::HasAction(name)) << name.toStdString();
        }
    EXPECT_TRUE(m->cbEnd->isEnabled());
    EXPECT_EQ(m->findChild<QPushButton *>(QStringLiteral("cbInsurance"))->text(), QStringLiteral("法別－請求先"));
}

TEST_F(MenuTest, GroupButtonsAndAccessKeys)
{
    frmMenu *m = Open();
    ASSERT_NE(m, nullptr);
    m->cbSelectMenu[4]->click();
    ExpectGroup(m, 4);
    // Pressing the button of the group already shown must keep it open, not toggle it shut.
    m->cbSelectMenu[4]->click();
    ExpectGroup(m, 4);
    m->cbSelectMenu[1]->click();
    ExpectGroup(m, 1);

    // Qt delivers access keys only to the active window, so the key presses below have to wait
    // until the menu is active.
    QApplication::setActiveWindow(m);
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    // an access key presses its button (which shows the press for a moment first)
    QTest::keyClick(m, Qt::Key_2, Qt::AltModifier);
    // The click comes after the key event has returned, so the group is polled for up to two
    // seconds instead of being read at once. The digit is not the index: Alt+2 selects group 4,
    // and Alt+5 below selects group 3.
    EXPECT_TRUE(QTest::qWaitFor([m] { return m->SelectedMenu() == 4; }, 2000));
    ExpectGroup(m, 4);
    QTest::keyClick(m, Qt::Key_5, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([m] { return m->SelectedMenu() == 3; }, 2000));
    ExpectGroup(m, 3);

    m->cbSelectMenu[0]->click();
    EXPECT_TRUE(m->grab().save(ArtifactPath(QStringLiteral("frmMenu.png"))));
    m->cbSelectMenu[1]->click();
    EXPECT_TRUE(m->grab().save(ArtifactPath(QStringLiteral("frmMenu_master.png"))));
}

// A screen that follows the protocol.
class FakeScreen : public QDialog {
public:
    explicit FakeScreen(QWidget *parent = nullptr) : QDialog(parent) { setObjectName(QStringLiteral("frmFake")); }
    // The mode picks one of three outcomes: a negative one raises an application error, 9 returns
    // normally but leaves the screen unloaded, and other values load it.
    void Load()
    {
        // Recorded before the possible error, this keeps the mode as it stood when loading began,
        // whatever is assigned later.
        loadedMode = mode;
        if (mode < 0)
            AppError::RaiseApp(QStringLiteral("読込失敗"));
        m_loaded = mode != 9;
    }
    bool Loaded() const { return m_loaded; }
    int mode = 0;
    // Starts at a value no test uses as a mode, so a screen shown without Load() cannot pass for a
    // loaded one.
    int loadedMode = -100;

private:
    bool m_loaded = false;
};

TEST_F(MenuTest, ScreensOpenThroughTheProtocol)
{
    frmMenu *m = Open();
    // the properties are set before loading; a loaded screen is shown modally
    int seen = -1;
    // The expectation is queued before the screen is opened; its handler gets the dialog and
    // supplies the result of the modal call.
    Msgs().ExpectModal(QStringLiteral("frmFake"), [&](QDialog *d) {
        seen = static_cast<FakeScreen *>(d)->loadedMode;
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(OpenMenuScreen<FakeScreen>(m, [](FakeScreen &s) { s.mode = 1; }));
    // Had the property been set only after loading, the recorded mode would be the default 0
    // instead of 1.
    EXPECT_EQ(seen, 1);
    // a screen that does not load is not shown (no modal is expected)
    EXPECT_FALSE(OpenMenuScreen<FakeScreen>(m, [](FakeScreen &s) { s.mode = 9; }));
    // a failure escaping to the menu is reported, and the menu stays
    Msgs().ExpectMsg(901, QStringLiteral("読込失敗"));
    // The return value is false both for a screen that stays unloaded and for one that raises an
    // error; only the error brings a message and a log line.
    EXPECT_FALSE(OpenMenuScreen<FakeScreen>(m, [](FakeScreen &s) { s.mode = -1; }));
    EXPECT_TRUE(m->isVisible());
    EXPECT_TRUE(LogMessages().last().startsWith(QStringLiteral("読込失敗 (")));
}

TEST_F(MenuTest, AmountCheckQuestions)
{
    Msgs().ExpectBox(QStringLiteral("顧客見積金額チェックには数分かかります。。\r\n実行しますか?"), vbNo);
    EXPECT_FALSE(frmMenu::ConfirmAmountCheck());
    // Stops the test before first() is called on an empty list.
    ASSERT_EQ(Msgs().Shown().size(), 1);
    const MsgBoxRequest q = Msgs().Shown().first();
    EXPECT_EQ(q.Buttons(), vbYesNo);
    EXPECT_EQ(q.Icon(), vbQuestion);
    // No is the default answer, so pressing Enter without reading does not start the long check.
    EXPECT_EQ(q.DefaultAnswer(), vbNo);
    EXPECT_EQ(q.Title, QStringLiteral("Kelmora"));

    Msgs().ExpectBox(QStringLiteral("顧客見積金額チェックには数分かかります。。\r\n実行しますか?"), vbYes);
    Msgs().ExpectBox(
        QStringLiteral("チェックを開始します。\r\nOKボタンを押して完了メッセージがでるまでお待ちください。"));
    EXPECT_TRUE(frmMenu::ConfirmAmountCheck());
    // Shown() keeps growing across both calls: one question answered No, then a question and a
    // start notice, which makes three. Index 2 is therefore the notice.
    ASSERT_EQ(Msgs().Shown().size(), 3);
    EXPECT_EQ(Msgs().Shown()[2].Icon(), vbExclamation);
    EXPECT_EQ(Msgs().Shown()[2].Buttons(), vbOKOnly);
}

// 郵便番号簿改訂 opens the dictionary update loaded; 見積金額チェック runs the check only after Yes,
// and announces and opens its report.
TEST_F(MenuTest, DictionaryUpdateAndAmountCheckButtons)
{
    frmMenu *m = Open();
    m->cbSelectMenu[3]->click();
    auto *zip = m->findChild<QPushButton *>(QStringLiteral("cbZipUpdate"));
    auto *check = m->findChild<QPushButton *>(QStringLiteral("cbSearchAbnormal"));
    ASSERT_TRUE(zip && check);
    EXPECT_TRUE(zip->isEnabled());
    EXPECT_TRUE(check->isEnabled());

    Msgs().ExpectModal(QStringLiteral("frmZipUpdate"), [](QDialog *d) {
        EXPECT_TRUE(static_cast<frmZipUpdate *>(d)->Loaded());
        EXPECT_EQ(d->windowTitle(), QStringLiteral("郵便番号簿改訂"));
        return int(QDialog::Rejected);
    });
    zip->click();
    Msgs().Verify();

    const QString question = QStringLiteral("顧客見積金額チェックには数分かかります。。\r\n実行しますか?");
    Msgs().ExpectBox(question, vbNo);
    check->click();
    Msgs().Verify();
    // After No, the question is the only box expected and no report may have been opened.
    EXPECT_TRUE(Msgs().OpenedFiles().isEmpty());

    // The name is stamped to the minute from ClockStart(), so the match needs the check to see
    // that same minute.
    const QString report = LogFolder() + QStringLiteral("/見積明細チェック") + ClockStart().toString("yyyyMMdd-HH-mm") +
                           QStringLiteral(".txt");
    Msgs().ExpectBox(question, vbYes);
    Msgs().ExpectBox(
        QStringLiteral("チェックを開始します。\r\nOKボタンを押して完了メッセージがでるまでお待ちください。"));
    // Third box of the Yes path, after the question and the start notice; it must quote the full
    // report path.
    Msgs().ExpectBox(QStringLiteral("見積金額チェックが完了しました。\r\n") + report +
                     QStringLiteral("に結果が出力されました。"));
    check->click();
    Msgs().Verify();
    // A list of exactly one entry shows that the report was opened once, and that the earlier No
    // added nothing.
    EXPECT_EQ(Msgs().OpenedFiles(), QStringList{report});
    EXPECT_TRUE(QFile::exists(report));
}

// 顧客見積 の 新規作成 opens the estimate screen on a new estimate.
TEST_F(MenuTest, NewEstimateButtonOpensTheEstimateScreen)
{
    frmMenu *m = Open();
    ASSERT_TRUE(m->cbCsEstimate->isEnabled());
    Msgs().ExpectModal(QStringLiteral("frmCsEstimate"), [](QDialog *d) {
        auto *f = static_cast<frmCsEstimate *>(d);
        EXPECT_TRUE(f->Loaded());
        // Edit mode 0 together with an empty estimate id marks a new estimate; the number label
        // then shows a placeholder text instead of a number.
        EXPECT_EQ(f->EditMode(), 0);
        EXPECT_TRUE(f->EstId().isEmpty());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成（追加）"));
        EXPECT_EQ(f->lblEstNo->text(), QStringLiteral("(自動採番)"));
        return int(QDialog::Rejected);
    });
    m->cbCsEstimate->click();
    Msgs().Verify();
    EXPECT_TRUE(m->isVisible());
}

// 受注先別売上 in the statistics group opens the sales per ordering institution, loaded and empty.
TEST_F(MenuTest, OrderSalesButtonOpensItsScreen)
{
    frmMenu *m = Open();
    m->cbSelectMenu[2]->click();
    auto *button = m->findChild<QPushButton *>(QStringLiteral("cbStOrderSales"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    Msgs().ExpectModal(QStringLiteral("frmStOrderSales"), [](QDialog *d) {
        auto *f = static_cast<frmStOrderSales *>(d);
        EXPECT_TRUE(f->Loaded());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("受注先別売上一覧"));
        return int(QDialog::Rejected);
    });
    button->click();
    Msgs().Verify();
}

TEST_F(MenuTest, PositionIsRestoredAndClosingEndsTheProgram)
{
    // Both ways of closing have to leave the same state behind, so the whole sequence runs once
    // for the end button and once for the window's close.
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how == 0 ? "終了" : "close box");
        if (how == 1) {
            // The first pass ended with the logger and the database manager gone, so the second
            // needs a new database copy and initialisation before the menu can open again.
            CopyInstalledDatabase();
            InitApp();
        }
        // Written before opening, because the menu takes its position from these entries on the
        // way up. The second pass needs them again, as closing the first menu overwrote them.
        PrivateProfile::WriteString(IniPath(), QStringLiteral("frmMenu"), QStringLiteral("Top"),
                                    QStringLiteral("1500"));
        PrivateProfile::WriteString(IniPath(), QStringLiteral("frmMenu"), QStringLiteral("Left"),
                                    QStringLiteral("3000"));
        frmMenu *m = Open();
        ASSERT_NE(m, nullptr);
        // Fifteen stored units make one pixel: Left 3000 / 15 = 200 is x, and Top 1500 / 15 = 100
        // is y.
        EXPECT_EQ(m->pos(), QPoint(200, 100));
        m->move(300, 150);
        if (how == 0)
            m->cbEnd->click();
        else
            m->close();
        // From here on the menu counts as gone, so the checks below use global state, the log and
        // the ini file, not m.
        EXPECT_EQ(MainWindow(), nullptr);
        EXPECT_FALSE(gLogger);
        EXPECT_FALSE(gDbManager.Exists());
        EXPECT_EQ(LogMessages().last(), QStringLiteral("KELMORA normal ENDED"));
        // Saved by the same factor as it was read: y 150 * 15 = 2250 for Top, and x 300 * 15 =
        // 4500 for Left.
        EXPECT_EQ(PrivateProfile::GetString(IniPath(), QStringLiteral("frmMenu"), QStringLiteral("Top"), QString()),
                  QStringLiteral("2250"));
        EXPECT_EQ(PrivateProfile::GetString(IniPath(), QStringLiteral("frmMenu"), QStringLiteral("Left"), QString()),
                  QStringLiteral("4500"));
    }
}

} // namespace
