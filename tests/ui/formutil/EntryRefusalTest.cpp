// What a screen says when it refuses a typed entry: the box named by its caption (its buddy
// label or the caption its screen gave it) and the values it takes, message 101, the value kept.
#include "support/app/AppFixture.h"

#include "core/basMessage.h"
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/EntryRefusals.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/basEntryRefusal.h"
#include "ui/basFormUtil.h"
#include "ui/basScreenKit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen with a captioned amount, a rate with one decimal, a box its screen names, a box with
// no caption of its own, typed discount and rate combos, and 反映, which counts its saves.
class frmRefusals : public QDialog {
public:
    frmRefusals()
    {
        auto *lay = new QVBoxLayout(this);
        auto *caption = new QLabel(QStringLiteral("内金額："), this);
        numPay = Number(QStringLiteral("numPay"), 0, 999999999, QStringLiteral("#,##0"));
        caption->setBuddy(numPay);
        auto *rateCaption = new QLabel(QStringLiteral("消費税 : "), this);
        numRate = Number(QStringLiteral("numRate"), 0, 100, QStringLiteral("#0.0"));
        rateCaption->setBuddy(numRate);
        numBand = Number(QStringLiteral("numBand"), -5, 9.5, QStringLiteral("#0.0"));
        SetEntryCaption(numBand, QStringLiteral("新価格（0～5歳）"));
        cboDiscount = MakeTextCombo(this, QStringLiteral("cboDiscount"), 3);
        SetCboItems();
        cboRate = MakeTextCombo(this, QStringLiteral("cboRate"), 10);
        txtOther = new QLineEdit(this);
        cmdExec = new QPushButton(QStringLiteral("反映(&U)"), this);
        QObject::connect(cmdExec, &QPushButton::clicked, this, [this] { saves += TakeFocusedEntry(this) ? 1 : 0; });
        for (QWidget *w : std::initializer_list<QWidget *>{caption, numPay, rateCaption, numRate, numBand, cboDiscount,
                                                           txtOther, cmdExec})
            lay->addWidget(w);
        TakeNumbersOnly(cboDiscount, QStringLiteral("基本割引1"), 0, 100);
        TakeNumbersOnly(cboRate, QStringLiteral("消費税"), 0, 100, 2);
        // Twice, as a screen that attaches its trackers again: one message all the same.
        AttachCtlImNumber(this, trackers);
        AttachCtlImNumber(this, trackers);
    }
    ImNumber *Number(const QString &name, double min, double max, const QString &format)
    {
        auto *n = new ImNumber(this);
        n->setObjectName(name);
        n->SetFormat(format);
        n->SetRange(min, max);
        return n;
    }
    void SetCboItems()
    {
        cboDiscount->addItems({QStringLiteral("100"), QStringLiteral("95"), QStringLiteral("70")});
        WidgetKit::SetComboText(cboDiscount, QStringLiteral("95"));
    }
    ImNumber *numPay, *numRate, *numBand;
    QComboBox *cboDiscount, *cboRate;
    QLineEdit *txtOther;
    QPushButton *cmdExec;
    int saves = 0;
    QList<clsCtlTracker *> trackers;
};

class EntryRefusalTest : public AppFixture {
protected:
    static void Type(QWidget *box, const QString &text)
    {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Replaces what the box holds by typing and leaves it.
    static void Retype(frmRefusals &f, QWidget *box, const QString &text)
    {
        box->setFocus();
        QWidget *edit = qobject_cast<QComboBox *>(box) ? static_cast<QComboBox *>(box)->lineEdit() : box;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        Type(edit, text);
        f.txtOther->setFocus();
    }
};

TEST_F(EntryRefusalTest, CaptionsAndRanges)
{
    frmRefusals f;
    EXPECT_EQ(EntryCaption(f.numPay), QStringLiteral("内金額"));
    EXPECT_EQ(EntryCaption(f.numRate), QStringLiteral("消費税"));
    EXPECT_EQ(EntryCaption(f.numBand), QStringLiteral("新価格（0～5歳）"));
    EXPECT_EQ(EntryCaption(f.txtOther), QString());
    EXPECT_EQ(EntryRangeText(0, 999999999, 0), QStringLiteral("0～999,999,999"));
    EXPECT_EQ(EntryRangeText(-5, 9.5, 1), QStringLiteral("-5～9.5"));
    EXPECT_EQ(EntryRangeText(0, 100, 1), QStringLiteral("0～100"));
}

// Each refused entry shows one message naming the box and its range; the box keeps its value.
TEST_F(EntryRefusalTest, NumberBoxesSayWhyTheyRefuse)
{
    frmRefusals f;
    f.show();
    QApplication::setActiveWindow(&f);
    const struct {
        ImNumber *box;
        const char *typed;
        const char *message; // "" accepted
        const char *value;
    } cases[] = {
        {f.numPay, "1,23", "「内金額」に0～999,999,999の数値を入力して下さい。", "5000"},
        {f.numPay, "12,34", "「内金額」に0～999,999,999の数値を入力して下さい。", "5000"},
        {f.numPay, "-5,000", "「内金額」に0～999,999,999の数値を入力して下さい。", "5000"},
        {f.numPay, "1,234", "", "1234"},
        {f.numRate, "100.5", "「消費税」に0～100の数値を入力して下さい。", "5000"},
        {f.numRate, "8.5", "", "8.5"},
        {f.numBand, "-6", "「新価格（0～5歳）」に-5～9.5の数値を入力して下さい。", "5000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->SetValue(5000.0);
        if (*c.message)
            Msgs().ExpectMsg(101, QString::fromUtf8(c.message));
        Retype(f, c.box, QString::fromUtf8(c.typed));
        Msgs().Verify();
        EXPECT_EQ(c.box->Value(), QString::fromLatin1(c.value));
    }
    Msgs().SaveLastPng(QStringLiteral("EntryRefused_msg101.png"));
}

// A screen that switches nothing on (no trackers, no call of its own): its number box, date box and
// text box that takes a number each say why they refuse, naming themselves, by the program's one
// rule; a date box refused gives back the value it held, and what follows its Change (an age
// beside it) follows that value, not the text it refused.
TEST_F(EntryRefusalTest, EveryBoxSaysWhyWithNoScreenToSwitchItOn)
{
    QDialog d;
    auto *lay = new QVBoxLayout(&d);
    auto *numCaption = new QLabel(QStringLiteral("数量："), &d);
    auto *num = new ImNumber(&d);
    num->SetRange(0, 99);
    numCaption->setBuddy(num);
    auto *dateCaption = new QLabel(QStringLiteral("生年月日："), &d);
    auto *date = new ImDate(&d);
    dateCaption->setBuddy(date);
    auto *age = new QLabel(&d);
    QObject::connect(date, &ImDate::Change, age,
                     [date, age] { age->setText(date->IsNull() ? QString() : QStringLiteral("68")); });
    auto *textCaption = new QLabel(QStringLiteral("日数："), &d);
    auto *days = new ImText(&d);
    days->SetMaxLength(2);
    days->SetFormat(QStringLiteral("9"));
    days->SetTakesNumber(true);
    textCaption->setBuddy(days);
    auto *other = new QLineEdit(&d);
    for (QWidget *w :
         std::initializer_list<QWidget *>{numCaption, num, dateCaption, date, age, textCaption, days, other})
        lay->addWidget(w);
    d.show();
    QApplication::setActiveWindow(&d);
    const auto typeInto = [other](QWidget *box, const QString &text) {
        box->setFocus();
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        other->setFocus();
    };
    Msgs().ExpectMsg(101, QStringLiteral("「数量」に0～99の数値を入力して下さい。"));
    typeInto(num, QStringLiteral("100"));
    Msgs().Verify();
    EXPECT_EQ(num->Value(), QString());

    // 1958/02/3 is a date (the age shows while it is typed); 1958/02/30 is none.
    Msgs().ExpectMsg(
        101, QStringLiteral("「生年月日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
    typeInto(date, QStringLiteral("1958/02/30"));
    Msgs().Verify();
    EXPECT_EQ(date->Value(), QString());
    EXPECT_EQ(age->text(), QString()) << "the age of a refused date stayed beside the emptied box";

    Msgs().ExpectMsg(101, QStringLiteral("「日数」に0～99の整数を入力して下さい。"));
    days->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("1e3"));
    QTest::keyClick(days, Qt::Key_V, Qt::ControlModifier);
    other->setFocus();
    Msgs().Verify();
    EXPECT_EQ(days->Text(), QString());
}

// A typed discount: a whole number from 0 to 100 or nothing, a rate a number with up to two
// decimals, shown as its plain number; anything else is refused with the old text back. What the clerk did not change is never refused.
TEST_F(EntryRefusalTest, TypedCombosTakeNumbersInTheirRange)
{
    frmRefusals f;
    f.show();
    QApplication::setActiveWindow(&f);
    const QString refusal = QStringLiteral("「基本割引1」に0～100の整数を入力して下さい。");
    const struct {
        const char *typed;
        bool refused;
        const char *shown;
    } cases[] = {
        {"-10", true, "95"}, {"150", true, "95"}, {"9.5", true, "95"},  {"1,0", true, "95"}, {"abc", true, "95"},
        {"70", false, "70"}, {"０", false, "0"},  {"+80", false, "80"}, {"", false, ""},     {"100", false, "100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        WidgetKit::SetComboText(f.cboDiscount, QStringLiteral("95"));
        if (c.refused)
            Msgs().ExpectMsg(101, refusal);
        Retype(f, f.cboDiscount, QString::fromUtf8(c.typed));
        Msgs().Verify();
        EXPECT_EQ(f.cboDiscount->currentText(), QString::fromLatin1(c.shown));
    }
    // A rate: a number with up to two decimals.
    const QString rateRefusal = QStringLiteral("「消費税」に0～100の数値を入力して下さい。");
    const struct {
        const char *typed;
        bool refused;
        const char *shown;
    } rates[] = {{"1,0", true, "10"},     {"8.125", true, "10"},       {"101", true, "10"},
                 {"8.25", false, "8.25"}, {"１０．５", false, "10.5"}, {"", false, ""}};
    for (const auto &c : rates) {
        SCOPED_TRACE(c.typed);
        WidgetKit::SetComboText(f.cboRate, QStringLiteral("10"));
        if (c.refused)
            Msgs().ExpectMsg(101, rateRefusal);
        Retype(f, f.cboRate, QString::fromUtf8(c.typed));
        Msgs().Verify();
        EXPECT_EQ(f.cboRate->currentText(), QString::fromLatin1(c.shown));
    }
    // A value the program set (a stored estimate's) stays as it is while the clerk passes by.
    WidgetKit::SetComboText(f.cboDiscount, QStringLiteral("150"));
    f.cboDiscount->setFocus();
    f.txtOther->setFocus();
    EXPECT_EQ(f.cboDiscount->currentText(), QStringLiteral("150"));
    // Retyping it is checked; the refusal puts the stored value back.
    Msgs().ExpectMsg(101, refusal);
    Retype(f, f.cboDiscount, QStringLiteral("-1"));
    Msgs().Verify();
    EXPECT_EQ(f.cboDiscount->currentText(), QStringLiteral("150"));
}

// An action by a key leaves the focus in the box: TakeFocusedEntry takes the entry in as leaving
// would, and answers false with the message when it is refused.
TEST_F(EntryRefusalTest, TakeFocusedEntryActsAsLeaving)
{
    frmRefusals f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.numPay->SetValue(5000.0);
    f.numPay->setFocus();
    QTest::keyClick(f.numPay, Qt::Key_A, Qt::ControlModifier);
    Type(f.numPay, QStringLiteral("12,34"));
    Msgs().ExpectMsg(101, QStringLiteral("「内金額」に0～999,999,999の数値を入力して下さい。"));
    EXPECT_FALSE(TakeFocusedEntry(&f));
    Msgs().Verify();
    EXPECT_EQ(f.numPay->text(), QStringLiteral("5000"));
    QTest::keyClick(f.numPay, Qt::Key_A, Qt::ControlModifier);
    Type(f.numPay, QStringLiteral("5,000,000"));
    EXPECT_TRUE(TakeFocusedEntry(&f));
    EXPECT_EQ(f.numPay->Value(), QStringLiteral("5000000"));

    f.cboDiscount->setFocus();
    QTest::keyClick(f.cboDiscount->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    Type(f.cboDiscount->lineEdit(), QStringLiteral("-10"));
    Msgs().ExpectMsg(101, QStringLiteral("「基本割引1」に0～100の整数を入力して下さい。"));
    EXPECT_FALSE(TakeFocusedEntry(&f));
    Msgs().Verify();
    EXPECT_EQ(f.cboDiscount->currentText(), QStringLiteral("95"));

    f.txtOther->setFocus();
    EXPECT_TRUE(TakeFocusedEntry(&f));
}

// One rule after a refused entry, for a number box and a number combo alike: refused as the
// clerk clicks 反映, the message once, the old value back, nothing saved and the focus back in the
// box, and the next 反映 saves; refused on Enter, the focus stays in the box.
TEST_F(EntryRefusalTest, RefusedEntryStopsTheSaveAndKeepsTheFocus)
{
    EnterMovesOn::Install();
    frmRefusals f;
    f.show();
    QApplication::setActiveWindow(&f);
    const struct {
        QWidget *box;
        QLineEdit *edit;
        const char *typed;
        const char *message;
    } cases[] = {
        {f.numPay, f.numPay, "12,34", "「内金額」に0～999,999,999の数値を入力して下さい。"},
        {f.cboDiscount, f.cboDiscount->lineEdit(), "150", "「基本割引1」に0～100の整数を入力して下さい。"},
    };
    const auto shown = [&f](const QWidget *box) {
        return box == f.numPay ? f.numPay->Value() : f.cboDiscount->currentText();
    };
    const auto inBox = [](const QWidget *box) {
        return box->hasFocus() || box->isAncestorOf(QApplication::focusWidget());
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        f.numPay->SetValue(5000.0);
        WidgetKit::SetComboText(f.cboDiscount, QStringLiteral("95"));
        const QString old = shown(c.box);
        const auto typeIn = [&] {
            c.box->setFocus();
            QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
            Type(c.edit, QString::fromUtf8(c.typed));
        };
        f.saves = 0;
        typeIn();
        Msgs().ExpectMsg(101, QString::fromUtf8(c.message));
        QTest::mouseClick(f.cmdExec, Qt::LeftButton);
        QApplication::processEvents();
        Msgs().Verify();
        EXPECT_EQ(f.saves, 0);
        EXPECT_EQ(shown(c.box), old);
        EXPECT_TRUE(inBox(c.box));
        QTest::mouseClick(f.cmdExec, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(f.saves, 1) << "the next 反映 saves";

        typeIn();
        Msgs().ExpectMsg(101, QString::fromUtf8(c.message));
        QTest::keyClick(c.edit, Qt::Key_Return);
        Msgs().Verify();
        EXPECT_EQ(shown(c.box), old);
        EXPECT_TRUE(inBox(c.box)) << "Enter after a refusal stays in the box";
    }
    EnterMovesOn::Remove();
}

} // namespace
