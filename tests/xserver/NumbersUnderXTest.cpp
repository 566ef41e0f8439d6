// The X selection put into a box by the middle button, under a real X server with a window manager:
// it passes the same gate as a paste. A box that takes a number reads it whole (full-width digits
// as the digits they are) or refuses it whole with its signal, the old value kept ("1e3" is never
// 13, "15円" never 15); a number box the same, an empty one staying empty.
#include "support/app/AppFixture.h"
#include "xserver/XInput.h"

#include "admin/frmSystem.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/basEntryRefusal.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

class NumbersUnderXTest : public AppFixture {
protected:
    // The selection put in at the box's end by a real middle click; waits for the box to take it
    // in (the selection is read from the X server) or to refuse it.
    static void Middle(QLineEdit *box, const QString &text, const std::function<bool()> &done)
    {
        QTest::qWait(QApplication::doubleClickInterval() + 100); // a click of its own
        EXPECT_EQ(XInput::PutSelection(box, text), QString());
        XInput::WaitFor(done);
        XInput::Settle();
    }
    // システム情報 opened and shown on the tab of its day counts: 仮合予定日, holding the text given.
    static ImText *DayCountShown(frmSystem &f, const QString &text)
    {
        EXPECT_TRUE(f.Loaded());
        EXPECT_TRUE(XInput::ShowActive(&f));
        f.tabSystem->SetTab(1);
        f.txtTmpSetPlnDate->SetText(text);
        return f.txtTmpSetPlnDate;
    }
};

TEST_F(NumbersUnderXTest, TheMiddleButtonPutsTheSelectionInWholeOrNotAtAll)
{
    SKIP_WITHOUT_X();
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *days = new ImText(&w);
    days->setObjectName(QStringLiteral("txtTmpSetPlnDate"));
    days->SetMaxLength(2);
    days->SetFormat(QStringLiteral("9"));
    days->SetTakesNumber(true);
    auto *apply = new ImNumber(&w);
    apply->setObjectName(QStringLiteral("txApply"));
    apply->SetFormat(QStringLiteral("0"));
    apply->SetRange(0, 9);
    apply->SetAllowEmpty(false);
    lay->addWidget(days);
    lay->addWidget(apply);
    // Every box says why it refuses (the program's one rule), naming itself.
    SetEntryCaption(days, QStringLiteral("仮合予定日"));
    SetEntryCaption(apply, QStringLiteral("適用"));
    const QString daysSaid = QStringLiteral("「仮合予定日」に0～99の整数を入力して下さい。");
    const QString applySaid = QStringLiteral("「適用」に0～9の数値を入力して下さい。");
    w.resize(300, 120);
    ASSERT_TRUE(XInput::ShowActive(&w));
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    QSignalSpy daysRefused(days, &ImText::NumberRefused);
    QSignalSpy applyRefused(apply, &ImNumber::EditRefused);

    days->SetText(QString());
    Middle(days, QStringLiteral("４５"), [&] { return !days->Text().isEmpty(); });
    EXPECT_EQ(days->Text(), QStringLiteral("45"));
    for (const QString &odd : {QStringLiteral("1e3"), QStringLiteral("15円")}) {
        SCOPED_TRACE(odd.toStdString());
        days->SetText(QString());
        daysRefused.clear();
        Msgs().ExpectMsg(101, daysSaid);
        Middle(days, odd, [&] { return daysRefused.count() > 0 || !days->Text().isEmpty(); });
        Msgs().Verify();
        EXPECT_EQ(daysRefused.count(), 1);
        EXPECT_EQ(days->Text(), QString()) << "never the digits around the letters";

        apply->Clear();
        applyRefused.clear();
        Msgs().ExpectMsg(101, applySaid);
        Middle(apply, odd, [&] { return applyRefused.count() > 0 || !apply->text().isEmpty(); });
        Msgs().Verify();
        EXPECT_EQ(applyRefused.count(), 1);
        days->setFocus();
        XInput::Settle();
        EXPECT_TRUE(apply->IsNull()) << "an empty box stays empty: " << apply->Value().toStdString();
    }
    // Refused after one taken, the box keeps the one it took.
    apply->Clear();
    Middle(apply, QStringLiteral("4"), [&] { return !apply->text().isEmpty(); });
    EXPECT_EQ(apply->text(), QStringLiteral("4"));
    applyRefused.clear();
    Msgs().ExpectMsg(101, applySaid);
    Middle(apply, QStringLiteral("1e3"), [&] { return applyRefused.count() > 0; });
    Msgs().Verify();
    EXPECT_EQ(applyRefused.count(), 1);
    EXPECT_EQ(apply->text(), QStringLiteral("4"));
    EXPECT_TRUE(w.grab().save(ArtifactPath(QStringLiteral("middle_button_boxes.png"))));
}

// In the opened システム情報, a selection refused after one taken leaves the box with what it took
// (not with what it held when the clerk entered it) and message 101 names the box.
TEST_F(NumbersUnderXTest, ARefusedSelectionKeepsWhatTheBoxTookBefore)
{
    SKIP_WITHOUT_X();
    frmSystem f;
    ImText *days = DayCountShown(f, QString());
    Middle(days, QStringLiteral("４５"), [&] { return !days->Text().isEmpty(); });
    EXPECT_EQ(days->Text(), QStringLiteral("45"));
    Msgs().ExpectMsg(101, QStringLiteral("「仮合予定日」に0～99の整数を入力して下さい。"));
    Middle(days, QStringLiteral("1e3"), [&] { return Msgs().AllMet(); });
    EXPECT_TRUE(Msgs().AllMet()) << "message 101 naming the box";
    EXPECT_EQ(days->Text(), QStringLiteral("45"));
    EXPECT_TRUE(days->hasFocus());
    Msgs().Verify();
}

// A clerk selects a number elsewhere, clicks into a box that holds a value (which selects the
// box's text, so that typing replaces it) and then puts the selection into another box with the
// middle button: the selection is still the clerk's, never the text of the box clicked into.
TEST_F(NumbersUnderXTest, ClickingIntoABoxKeepsTheClerksSelection)
{
    SKIP_WITHOUT_X();
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *price = new ImNumber(&w);
    price->setObjectName(QStringLiteral("numPrice"));
    price->SetFormat(QStringLiteral("0"));
    price->SetRange(0, 99999999);
    price->SetValue(QStringLiteral("1234"));
    auto *day = new ImDate(&w);
    day->setObjectName(QStringLiteral("idtDay"));
    day->SetValue(QStringLiteral("2026/03/13"));
    auto *empty = new ImNumber(&w);
    empty->setObjectName(QStringLiteral("numEmpty"));
    empty->SetFormat(QStringLiteral("0"));
    empty->SetRange(0, 99999999);
    for (QWidget *box : std::initializer_list<QWidget *>{price, day, empty})
        lay->addWidget(box);
    w.resize(300, 150);
    ASSERT_TRUE(XInput::ShowActive(&w));
    for (ImValueBox *box : std::initializer_list<ImValueBox *>{price, day}) {
        SCOPED_TRACE(box->objectName().toStdString());
        empty->setFocus();
        empty->Clear();
        XInput::Settle();
        QApplication::clipboard()->setText(QStringLiteral("77"), QClipboard::Selection);
        // A hand's click: the press is handled before the release comes.
        XInput::Click(box, QPoint(-1, -1), 1, 150);
        // The box selects its text once the click has ended (a busy machine may take a moment).
        XInput::WaitFor([&] { return box->selectedText() == box->text(); });
        EXPECT_EQ(box->selectedText(), box->text()) << "entering selects the box's text";
        EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("77"));
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_EQ(XInput::PutSelection(empty, QApplication::clipboard()->text(QClipboard::Selection)), QString());
        EXPECT_EQ(empty->text(), QStringLiteral("77"));
    }
    // The boxes clicked into keep their values.
    EXPECT_EQ(price->Value(), QStringLiteral("1234"));
    EXPECT_EQ(day->Value(), QStringLiteral("2026/03/13"));
}

// システム情報's day counts select their number when clicked into, as when entered by Tab, so that
// the digit typed next replaces it (14 becomes 9, not 149); the clerk's X selection elsewhere stays
// what the middle button puts in.
TEST_F(NumbersUnderXTest, ClickingIntoADayCountSelectsItsNumber)
{
    SKIP_WITHOUT_X();
    frmSystem f;
    ImText *days = DayCountShown(f, QStringLiteral("14"));
    f.txtCmpltPlnDate->setFocus();
    XInput::Settle();
    QApplication::clipboard()->setText(QStringLiteral("77"), QClipboard::Selection);
    XInput::Click(days, QPoint(-1, -1), 1, 150);
    XInput::WaitFor([&] { return days->hasFocus() && days->selectedText() == days->text(); });
    EXPECT_EQ(days->selectedText(), QStringLiteral("14")) << "clicking into the box selects its number";
    EXPECT_EQ(QApplication::clipboard()->text(QClipboard::Selection), QStringLiteral("77"));
    XInput::Key(0x39); // 9
    XInput::WaitFor([&] { return days->Text() != QStringLiteral("14"); });
    EXPECT_EQ(days->Text(), QStringLiteral("9"));
}

} // namespace
