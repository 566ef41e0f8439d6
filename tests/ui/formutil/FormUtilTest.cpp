#include "support/app/AppFixture.h"
#include "core/basMessage.h"
#include "platform/os/PrivateProfile.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"
#include "ui/clsCtlComboBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// A small data-entry screen: boxes on a frame and on a tab page, trackers attached the way
// the editors attach them, and the close question when something was edited.
class frmSample : public QDialog {
public:
    frmSample()
    {
        setObjectName(QStringLiteral("frmSample"));
        auto *lay = new QVBoxLayout(this);
        auto *fra = new QGroupBox(QStringLiteral("顧客情報"), this);
        auto *fraLay = new QVBoxLayout(fra);
        txtName1 = new ImText(fra);
        txtName1->setObjectName(QStringLiteral("txtName1"));
        txtMemo = new ImText(fra);
        txtMemo->setObjectName(QStringLiteral("txtMemo"));
        idtBirth = new ImDate(fra);
        idtBirth->setObjectName(QStringLiteral("idtBirth"));
        fraLay->addWidget(txtName1);
        fraLay->addWidget(txtMemo);
        fraLay->addWidget(idtBirth);
        tab = new TabStrip(this);
        QWidget *page0 = tab->AddTab(QStringLiteral("基本"));
        QWidget *page1 = tab->AddTab(QStringLiteral("請求"));
        auto *p0 = new QVBoxLayout(page0);
        numPrice = new ImNumber(page0);
        numPrice->setObjectName(QStringLiteral("numPrice"));
        p0->addWidget(numPrice);
        auto *p1 = new QVBoxLayout(page1);
        cboSex = new QComboBox(page1);
        cboSex->setObjectName(QStringLiteral("cboSex"));
        cboSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
        cboCity = new QComboBox(page1);
        cboCity->setObjectName(QStringLiteral("cboCity"));
        cboCity->setEditable(true);
        cboCity->addItems({QStringLiteral("札幌市"), QStringLiteral("函館市")});
        lblAge = new QLabel(QStringLiteral("45"), page1);
        lblAge->setObjectName(QStringLiteral("lblAge"));
        lblAge->setFrameShape(QFrame::Panel);
        lblAge->setFrameShadow(QFrame::Sunken);
        lblCaption = new QLabel(QStringLiteral("氏名："), page1);
        lblCaption->setObjectName(QStringLiteral("lblCaption"));
        p1->addWidget(cboSex);
        p1->addWidget(cboCity);
        p1->addWidget(lblAge);
        p1->addWidget(lblCaption);
        lay->addWidget(fra);
        lay->addWidget(tab);

        AttachCtlImText(this, trackers);
        AttachCtlImDate(this, trackers);
        AttachCtlImNumber(this, trackers);
        AttachCtlComboBox(this, trackers);
    }

    void closeEvent(QCloseEvent *e) override
    {
        if (AnyEdited(trackers)) {
            const int answer = ShowMsg(201, QStringLiteral("顧客情報"));
            if (answer == vbCancel) {
                e->ignore();
                return;
            }
        }
        e->accept();
    }

    ImText *txtName1, *txtMemo;
    ImDate *idtBirth;
    ImNumber *numPrice;
    TabStrip *tab;
    QComboBox *cboSex, *cboCity;
    QLabel *lblAge, *lblCaption;
    QList<clsCtlTracker *> trackers;
};

class FormUtilTest : public AppFixture {};

TEST_F(FormUtilTest, TrackersCountOnlyChangesOfOpenControls)
{
    frmSample f;
    ASSERT_EQ(f.trackers.size(), 6); // two texts, a date, a number, two combos
    f.show();
    QApplication::setActiveWindow(&f);
    SetEditedAll(f.trackers, false);

    // Read-only, disabled and hidden boxes changed by the program do not count.
    f.txtMemo->setReadOnly(true);
    f.txtMemo->SetText(QStringLiteral("メモ"));
    f.txtName1->setEnabled(false);
    f.txtName1->SetText(QStringLiteral("山田"));
    f.idtBirth->hide();
    f.idtBirth->SetValue(QStringLiteral("1980/05/06"));
    EXPECT_FALSE(AnyEdited(f.trackers));

    // A box on the tab page that is not in front still counts (it is visible to the screen).
    f.numPrice->SetValue(1200.0);
    EXPECT_TRUE(f.trackers[3]->Edited());
    SetEditedAll(f.trackers, false);

    // Typing into a writable box counts; a write of false clears; the next change sets again.
    f.txtName1->setEnabled(true);
    f.txtName1->setFocus();
    QTest::keyClicks(f.txtName1, QStringLiteral("x"));
    EXPECT_TRUE(f.trackers[0]->Edited());
    f.trackers[0]->SetEdited(false);
    QTest::keyClick(f.txtName1, Qt::Key_Backspace);
    EXPECT_TRUE(f.trackers[0]->Edited());

    // Choosing an entry of a drop-down list counts (Click).
    f.tab->SetTab(1);
    f.cboSex->setFocus();
    QTest::keyClick(f.cboSex, Qt::Key_Down);
    EXPECT_TRUE(f.trackers[4]->Edited());
    // A disabled combo does not.
    f.cboCity->setEnabled(false);
    f.cboCity->setCurrentIndex(1);
    EXPECT_FALSE(f.trackers[5]->Edited());
}

// A tracker counts a value only while it differs from what was read: a text typed and typed
// back, an entry chosen and chosen back, and a date refused and put back are no change; a date
// still being typed is one until the box has taken or refused it.
TEST_F(FormUtilTest, TrackersCountOnlyValuesThatDifferFromWhatWasRead)
{
    frmSample f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.txtName1->SetText(QStringLiteral("山田"));
    f.idtBirth->SetValue(QStringLiteral("1980/05/06"));
    SetEditedAll(f.trackers, false);

    f.txtName1->setFocus();
    QTest::keyClicks(f.txtName1, QStringLiteral("x"));
    EXPECT_TRUE(f.trackers[0]->Edited());
    QTest::keyClick(f.txtName1, Qt::Key_Backspace);
    EXPECT_FALSE(f.trackers[0]->Edited());

    f.tab->SetTab(1);
    const int sex = f.cboSex->currentIndex();
    f.cboSex->setCurrentIndex(sex == 1 ? 0 : 1);
    EXPECT_TRUE(f.trackers[4]->Edited());
    f.cboSex->setCurrentIndex(sex);
    EXPECT_FALSE(f.trackers[4]->Edited());

    f.idtBirth->setFocus();
    QTest::keyClick(f.idtBirth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.idtBirth, QStringLiteral("20261345"));
    EXPECT_TRUE(f.trackers[2]->Edited());
    // Refused as the clerk leaves it, naming the box; the date stays.
    Msgs().ExpectMsg(101);
    f.txtName1->setFocus();
    Msgs().Verify();
    EXPECT_EQ(f.idtBirth->Value(), QStringLiteral("1980/05/06"));
    EXPECT_FALSE(f.trackers[2]->Edited());
    EXPECT_FALSE(AnyEdited(f.trackers));
}

TEST_F(FormUtilTest, ClosingAnEditedScreenAsksMessage201)
{
    frmSample f;
    f.show();
    SetEditedAll(f.trackers, false);
    EXPECT_TRUE(f.close()); // nothing edited: no question

    f.show();
    f.txtName1->setFocus();
    QTest::keyClicks(f.txtName1, QStringLiteral("abc"));
    Msgs().ExpectMsg(201, QStringLiteral("顧客情報は変更されています。保存しますか？"), vbCancel);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    Msgs().ExpectMsg(201, QString(), vbNo);
    EXPECT_TRUE(f.close());
}

TEST_F(FormUtilTest, ClearControlsEmptiesInputsButNotListsOrCaptions)
{
    frmSample f;
    f.txtName1->SetText(QStringLiteral("山田"));
    f.idtBirth->SetValue(QStringLiteral("2000/01/02"));
    f.numPrice->SetValue(5000.0);
    f.cboSex->setCurrentIndex(1);
    f.cboCity->setCurrentIndex(1);
    ClearControls(&f);
    EXPECT_EQ(f.txtName1->Text(), QString());
    EXPECT_EQ(f.idtBirth->Value(), QString());
    EXPECT_EQ(f.numPrice->Value(), QStringLiteral("0")); // 0, not empty
    EXPECT_EQ(f.cboSex->currentIndex(), 1);              // a drop-down list keeps its choice
    EXPECT_EQ(f.cboCity->currentText(), QString());
    EXPECT_EQ(f.cboCity->count(), 2);
    EXPECT_EQ(f.lblAge->text(), QString());
    EXPECT_EQ(f.lblCaption->text(), QStringLiteral("氏名："));
}

TEST_F(FormUtilTest, WindowPositionIsKeptInTwips)
{
    {
        frmSample f;
        f.move(40, 30);
        LoadFormPos(&f); // nothing stored: stays
        EXPECT_EQ(f.pos(), QPoint(40, 30));
        f.move(100, 60);
        SaveFormPos(&f);
    }
    EXPECT_EQ(PrivateProfile::GetString(IniPath(), QStringLiteral("frmSample"), QStringLiteral("Top"), {}),
              QStringLiteral("900"));
    EXPECT_EQ(PrivateProfile::GetString(IniPath(), QStringLiteral("frmSample"), QStringLiteral("Left"), {}),
              QStringLiteral("1500"));
    {
        frmSample f;
        f.move(0, 0);
        LoadFormPos(&f);
        EXPECT_EQ(f.pos(), QPoint(100, 60));
        // Closed while maximized: the stored position stays.
        f.showMaximized();
        SaveFormPos(&f);
    }
    EXPECT_EQ(PrivateProfile::GetString(IniPath(), QStringLiteral("frmSample"), QStringLiteral("Top"), {}),
              QStringLiteral("900"));

    // A Top that is not a number leaves the top; Left still applies.
    PrivateProfile::WriteString(IniPath(), QStringLiteral("frmSample"), QStringLiteral("Top"), QStringLiteral("abc"));
    frmSample f;
    f.move(5, 7);
    LoadFormPos(&f);
    EXPECT_EQ(f.pos(), QPoint(100, 7));
}

TEST_F(FormUtilTest, WaitCursorOnAndOff)
{
    SetWaitCursor(true);
    SetWaitCursor(true);
    EXPECT_TRUE(WidgetKit::WaitCursorShown());
    SetWaitCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The hourglass of an action is gone however the action ends: through its end, an early return,
// an error thrown past it, or taken away early before a message.
TEST_F(FormUtilTest, WaitCursorScopeEndsWithTheAction)
{
    const auto action = [](int how) {
        WaitCursorScope wait;
        EXPECT_TRUE(WidgetKit::WaitCursorShown());
        if (how == 1)
            return;
        if (how == 2)
            throw std::runtime_error("failed");
        if (how == 3) {
            wait.End();
            EXPECT_FALSE(WidgetKit::WaitCursorShown());
        }
    };
    for (int how = 0; how < 4; ++how) {
        try {
            action(how);
        } catch (const std::runtime_error &) {
            EXPECT_EQ(how, 2);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "way " << how;
    }
}

} // namespace

// A display label keeps its width whatever it shows; a value cut at its edge shows whole as the
// pointer's tip, a value that fits shows none; a value shows as stored.
TEST(DisplayLabelTest, ACutValueShowsWholeUnderThePointer)
{
    QDialog screen;
    QLabel *label = MakeDisplayLabel(&screen, QStringLiteral("lblProductNm"), 1500);
    screen.show();
    const int width = label->sizeHint().width();
    const struct {
        QString value;
        bool cut;
    } cases[] = {{QStringLiteral("大腿義足"), false},
                 {QStringLiteral("大腿義足・長下肢装具・両側金属支柱付き膝装具"), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        label->setText(c.value);
        EXPECT_EQ(label->sizeHint().width(), width);
        ASSERT_EQ(label->fontMetrics().horizontalAdvance(c.value) > label->contentsRect().width(), c.cut);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(label, &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), c.cut ? c.value : QString());
        QToolTip::hideText();
    }
    // A stored value shows as it is stored, never read as markup: "<b>" stays, nothing turns bold.
    label->setText(QStringLiteral("<b>北村</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}
