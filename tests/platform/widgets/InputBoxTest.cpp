#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TypedNumber.h"
#include "support/app/TypedNumbers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class InputBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new QWidget;
        lay = new QVBoxLayout(window);
        other = new QLineEdit(window);
        other->setObjectName(QStringLiteral("txtOther"));
        lay->addWidget(other);
    }
    void Show()
    {
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    template <class T>
    T *Add(const char *name)
    {
        auto *w = new T(window);
        w->setObjectName(QString::fromLatin1(name));
        lay->addWidget(w);
        return w;
    }
    // Key presses with any characters (QTest::keyClicks takes Latin-1 only).
    static void Type(QWidget *box, const QString &text)
    {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Types into the box, then moves the focus away (the edit ends).
    void TypeAndLeave(QWidget *box, const QString &text)
    {
        box->setFocus();
        Type(box, text);
        other->setFocus();
    }
    // Replaces the box's text by typing, then leaves the box.
    void Retype(QWidget *box, const QString &text)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        Type(box, text);
        other->setFocus();
    }
    void TearDown() override { delete window; }
    QWidget *window = nullptr;
    QVBoxLayout *lay = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(InputBoxTest, TextLimitsInCharactersBytesAndAllowedCharacters)
{
    auto *txtName = Add<ImText>("txtName");
    auto *txtKana = Add<ImText>("txtKana");
    auto *txtZip = Add<ImText>("txtZip");
    Show();
    txtName->SetMaxLength(4);
    TypeAndLeave(txtName, QStringLiteral("義肢装具製作所"));
    EXPECT_EQ(txtName->Text(), QStringLiteral("義肢装具"));
    // The limit counts characters, not UTF-16 units: 𠮷 (two units) is one, pasted or set.
    txtName->SetText(QString());
    txtName->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("吉田𠮷男"));
    QTest::keyClick(txtName, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txtName->Text(), QStringLiteral("吉田𠮷男"));
    txtName->SetText(QStringLiteral("𠮷𠮷𠮷"));
    QTest::keyClick(txtName, Qt::Key_End);
    QTest::sendKeyEvent(QTest::Click, txtName, Qt::Key_unknown, QStringLiteral("𠮷"), Qt::NoModifier);
    EXPECT_EQ(txtName->Text(), QStringLiteral("𠮷𠮷𠮷𠮷"));

    // Bytes as counted in Shift JIS: a full-width character takes two.
    txtKana->SetMaxLengthBytes(5);
    TypeAndLeave(txtKana, QStringLiteral("ｱｲあいう"));
    EXPECT_EQ(txtKana->Text(), QStringLiteral("ｱｲあ"));
    // A paste goes in whole where it fits, in the middle of the text too; one that does not fit the
    // room that is left is refused whole, never cut.
    txtKana->SetText(QStringLiteral("ab"));
    txtKana->setFocus();
    txtKana->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("XYZW"));
    QTest::keyClick(txtKana, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txtKana->Text(), QStringLiteral("ab"));
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    QTest::keyClick(txtKana, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txtKana->Text(), QStringLiteral("aXYZb"));

    txtZip->SetFormat(QStringLiteral("9"));
    txtZip->SetAllowedChars(QStringLiteral("-"));
    TypeAndLeave(txtZip, QStringLiteral("060-00a01"));
    EXPECT_EQ(txtZip->Text(), QStringLiteral("060-0001"));
    // The program may set what it wants, within the length.
    txtZip->SetText(QStringLiteral("abc"));
    EXPECT_EQ(txtZip->Text(), QStringLiteral("abc"));
}

// A text the program sets (a stored value) longer than the box takes shows whole and stays as it is
// while the clerk leaves the box alone, in a line box (limit in characters or in bytes) and in a
// several-line box; the clerk's edits of it are held to the limits: a key or a paste that would
// lengthen it is not taken, a deletion is.
TEST_F(InputBoxTest, StoredTextLongerThanTheBoxIsShownAndKeptWhole)
{
    auto *zip = Add<ImText>("txtZip");
    auto *kana = Add<ImText>("txtKana");
    auto *memo = Add<ImTextArea>("txtMemo");
    zip->SetMaxLength(8);
    kana->SetMaxLengthBytes(4);
    memo->SetMaxLength(5);
    Show();
    const QString storedZip = QStringLiteral("060-000123"), storedKana = QStringLiteral("ｱｲｳｴｵｶ");
    const QString storedMemo = QStringLiteral("あいうえおか\nき");
    zip->SetText(storedZip);
    kana->SetText(storedKana);
    memo->SetText(storedMemo);
    EXPECT_EQ(zip->Text(), storedZip);
    EXPECT_EQ(kana->Text(), storedKana);
    EXPECT_EQ(memo->Text(), storedMemo);
    // A new limit does not cut what the box holds either.
    zip->SetMaxLength(7);
    zip->SetMaxLength(8);
    EXPECT_EQ(zip->Text(), storedZip);

    struct Case {
        ImText *box;
        QString stored;
    };
    for (const Case &c : {Case{zip, storedZip}, Case{kana, storedKana}}) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->setFocus();
        c.box->end(false);
        QTest::sendKeyEvent(QTest::Click, c.box, Qt::Key_unknown, QStringLiteral("1"), Qt::NoModifier);
        EXPECT_EQ(c.box->Text(), c.stored);
        QApplication::clipboard()->setText(QStringLiteral("9"));
        QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.box->Text(), c.stored);
        QTest::keyClick(c.box, Qt::Key_Backspace);
        EXPECT_EQ(c.box->Text(), c.stored.chopped(1));
        QTest::keyClick(c.box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(c.box->Text(), c.stored);
    }
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo, QStringLiteral("x"));
    EXPECT_EQ(memo->Text(), storedMemo);
    QTest::keyClick(memo, Qt::Key_Backspace);
    EXPECT_EQ(memo->Text(), storedMemo.chopped(1));
    // Once within the limits, it stays there.
    memo->SetText(QString());
    QTest::keyClicks(memo, QStringLiteral("abcdefg"));
    EXPECT_EQ(memo->Text(), QStringLiteral("abcde"));
}

// A text put in at once (pasted by its key or by the box's own menu, committed by an input method,
// dropped, also while the clerk is in another box) that would pass the box's limit, in characters
// or in bytes as counted in Shift JIS, is refused whole: the box keeps its text, the notice names
// the box and its limits once, and the clipboard keeps its text. One that fits goes in whole (a
// reading as the half-width katakana it is kept as); keys typed one by one stop at the limit. A
// number box's menu paste is read whole as its key's is. (The X selection by the middle button is
// walked under the X server.)
TEST_F(InputBoxTest, TextPutInAtOnceGoesInWholeOrIsRefusedWhole)
{
    auto *name = Add<ImText>("txtName");
    auto *city = Add<ImText>("txtCity");
    auto *kana = Add<ImText>("txtKana");
    auto *days = Add<ImText>("txtDays");
    Show();
    name->SetMaxLength(6);
    city->SetMaxLengthBytes(8);
    kana->SetMaxLengthBytes(6);
    kana->SetNarrowKana(true);
    days->SetMaxLength(2);
    days->SetFormat(QStringLiteral("9"));
    days->SetTakesNumber(true);
    struct Told {
        ImText *box;
        int chars, bytes;
    };
    QList<Told> told;
    ImText::SetTooLongNotice([&told](ImText *box, int chars, int bytes) { told << Told{box, chars, bytes}; });
    using TypedNumbers::Way;
    const struct {
        ImText *box;
        const char *put;
        const char *kept; // null: refused
    } cases[] = {
        {name, "義肢装具製作所", nullptr}, {name, "義肢装具製作", "義肢装具製作"},
        {city, "西多摩郡日", nullptr},     {city, "日の出町", "日の出町"},
        {kana, "ヤマモトタロウ", nullptr}, {kana, "ヤマモト", "ﾔﾏﾓﾄ"}, // eight bytes full-width, four as kept
    };
    for (Way way : {Way::Paste, Way::InputMethod, Way::Drop, Way::DropUnfocused, Way::MenuPaste}) {
        for (const auto &c : cases) {
            const QString put = QString::fromUtf8(c.put);
            SCOPED_TRACE(c.box->objectName().toStdString() + " " + c.put + ", " + TypedNumbers::Describe(way));
            c.box->SetText(QString());
            told.clear();
            if (way == Way::DropUnfocused)
                other->setFocus();
            else
                c.box->setFocus();
            TypedNumbers::Enter(c.box, put, way);
            if (c.kept) {
                EXPECT_EQ(c.box->Text(), QString::fromUtf8(c.kept));
                EXPECT_TRUE(told.isEmpty());
            } else {
                EXPECT_EQ(c.box->Text(), QString());
                ASSERT_EQ(told.size(), 1);
                EXPECT_EQ(told[0].box, c.box);
                EXPECT_EQ(told[0].chars, c.box->MaxLength());
                EXPECT_EQ(told[0].bytes, c.box->MaxLengthBytes());
            }
            if (way == Way::Paste || way == Way::MenuPaste) {
                EXPECT_EQ(QApplication::clipboard()->text(), put);
            }
        }
    }
    // Typed key by key, the name stops at its limit and nothing is said.
    name->SetText(QString());
    told.clear();
    TypeAndLeave(name, QStringLiteral("義肢装具製作所"));
    EXPECT_EQ(name->Text(), QStringLiteral("義肢装具製作"));
    EXPECT_TRUE(told.isEmpty());
    // A text put in beside what the box holds counts it: the room left is what binds.
    name->SetText(QStringLiteral("山田"));
    name->setFocus();
    name->end(false);
    QApplication::clipboard()->setText(QStringLiteral("義肢装具製"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(name->Text(), QStringLiteral("山田"));
    EXPECT_EQ(told.size(), 1);
    // The menu's paste into a box that takes a number is read whole as Ctrl+V's is.
    QSignalSpy refused(days, &ImText::NumberRefused);
    days->SetText(QStringLiteral("14"));
    days->setFocus();
    TypedNumbers::Enter(days, QStringLiteral("1e3"), Way::MenuPaste);
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(days->Text(), QStringLiteral("14"));
    ImText::SetTooLongNotice({});
}

// A combo's edit box limits what the user types; a text the program puts there (a stored city,
// one from the postal-code dictionary or the combo's own list) is never cut.
TEST_F(InputBoxTest, LimitsForTypingOnlyKeepTheProgramsTexts)
{
    auto *cbo = Add<QComboBox>("cboCity");
    auto *edit = new ImText(cbo);
    cbo->setEditable(true);
    cbo->setLineEdit(edit);
    const QString longCity = QStringLiteral("西多摩郡日の出町"); // 16 bytes
    cbo->addItem(longCity);
    cbo->setEditText(longCity);
    edit->SetLimitsForTypingOnly(true);
    edit->SetMaxLengthBytes(12);
    Show();
    EXPECT_EQ(cbo->currentText(), longCity);
    cbo->setEditText(QString());
    cbo->setCurrentIndex(0);
    EXPECT_EQ(cbo->currentText(), longCity);
    edit->SetText(longCity + QStringLiteral("平井"));
    EXPECT_EQ(cbo->currentText(), longCity + QStringLiteral("平井"));
    // Typing and pasting stay within the twelve bytes: keys stop there, a longer paste is refused.
    edit->SetText(QString());
    TypeAndLeave(edit, longCity);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("西多摩郡日の"));
    edit->SetText(QStringLiteral("ab"));
    edit->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("あいうえおか"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("ab"));
    QApplication::clipboard()->setText(QStringLiteral("あいうえお"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("abあいうえお"));
    // A text the program set longer than the limit takes no more.
    edit->SetText(longCity);
    edit->setFocus();
    edit->end(false);
    QApplication::clipboard()->setText(QStringLiteral("平井"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cbo->currentText(), longCity);
    // Deleted and brought back by an undo (its key or the menu's), it comes back whole, never cut.
    for (bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "the menu's undo" : "Ctrl+Z");
        edit->SetText(longCity);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        EXPECT_EQ(cbo->currentText(), QString());
        if (byMenu)
            TypedNumbers::ChooseFromMenu(edit, QKeySequence::Undo);
        else
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cbo->currentText(), longCity);
    }
    // A refused key keeps the box's undo history: Backspace on the stored city, a key past the
    // limit (passed over), then Ctrl+Z brings the deleted character back.
    edit->SetText(longCity);
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("西多摩郡日の出"));
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("平"), Qt::NoModifier);
    EXPECT_EQ(cbo->currentText(), QStringLiteral("西多摩郡日の出"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cbo->currentText(), longCity);
}

// Control characters never enter a text box: a NUL pasted with a name would cut the statement
// that saves it. Nor do the invisible format characters (a zero-width space, a byte-order mark, a
// direction mark) that text copied from web pages brings: they would make a name look empty or
// two names look alike. Tabs and line breaks stay only where the box has lines.
TEST_F(InputBoxTest, PastedControlCharactersAreDropped)
{
    auto *txtName = Add<ImText>("txtName");
    auto *txtMemo = Add<ImTextArea>("txtMemo");
    Show();
    const QString pasted = QStringLiteral("山田") + QChar(0) + QChar(0x200B) + QStringLiteral("\t太\r\n郎") +
                           QChar(0x1B) + QChar(0xFEFF) + QChar(0x7F) + QChar(0x85) + QChar(0x200F) + QChar(0x2060) +
                           QStringLiteral("様");
    QApplication::clipboard()->setText(pasted);

    txtName->SetMaxLengthBytes(12);
    txtName->SetText(QStringLiteral("ab"));
    txtName->setFocus();
    txtName->setCursorPosition(1);
    QTest::keyClick(txtName, Qt::Key_V, Qt::ControlModifier);
    // The limit counts what is kept: five characters of ten bytes beside "ab" fill it exactly.
    EXPECT_EQ(txtName->Text(), QStringLiteral("a山田太郎様b"));
    EXPECT_EQ(txtName->cursorPosition(), 6);

    txtMemo->setFocus();
    QTest::keyClick(txtMemo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(txtMemo->Text(), QStringLiteral("山田\t太\n郎様"));
    // The clipboard is only read.
    EXPECT_EQ(QApplication::clipboard()->text(), pasted);
}

TEST_F(InputBoxTest, ChangeFiresForTypedAndProgramChanges)
{
    auto *txt = Add<ImText>("txtMemo");
    auto *dt = Add<ImDate>("idtBirth");
    auto *num = Add<ImNumber>("numPrice");
    Show();
    QSignalSpy t(txt, &ImText::Change), d(dt, &ImDate::Change), n(num, &ImNumber::Change);
    txt->SetText(QStringLiteral("a"));
    dt->SetValue(QStringLiteral("2026/04/01"));
    num->SetValue(5.0);
    EXPECT_EQ(t.count(), 1);
    EXPECT_EQ(d.count(), 1);
    EXPECT_EQ(n.count(), 1);
    num->SetValue(5.0); // no change, no event
    EXPECT_EQ(n.count(), 1);
    dt->setFocus();
    QTest::keyClick(dt, Qt::Key_Backspace);
    EXPECT_EQ(d.count(), 2);
}

TEST_F(InputBoxTest, DatesAreTypedAsSlashedOrEightDigitsAndMayBeEmpty)
{
    auto *dt = Add<ImDate>("idtPickPtnDate");
    Show();
    struct Case {
        const char *typed;
        const char *value;
    } cases[] = {
        {"20240229", "2024/02/29"},
        {"2024/3/5", "2024/03/05"},
        {"", ""},
        {"20230229", "2024/01/31"}, // no such day: refused, the value stays
        {"2024/13/01", "2024/01/31"},
        {"12ab", "2024/01/31"}, // letters cannot be typed: "12" is refused
        // Written as the date reading writes it, in full width too.
        {"2026年12月10日", "2026/12/10"},
        {"２０２６年１月５日", "2026/01/05"},
        {"2026年2月30日", "2024/01/31"},
        {"2026年12月", "2024/01/31"},
        // A blank after the date (an input method's trailing space) is no part of it, as a date
        // cell reads it.
        {"2026年12月1日　", "2026/12/01"},
        {"2026/12/01 ", "2026/12/01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dt->SetValue(QStringLiteral("2024/01/31"));
        Retype(dt, QString::fromUtf8(c.typed));
        EXPECT_EQ(dt->Value(), QString::fromUtf8(c.value));
    }
    EXPECT_TRUE(dt->SetValue(QStringLiteral("2026年1月5日")));
    EXPECT_EQ(dt->Value(), QStringLiteral("2026/01/05"));
    EXPECT_FALSE(dt->SetValue(QStringLiteral("abc")));
    EXPECT_TRUE(dt->SetValue(QString()));
    EXPECT_TRUE(dt->IsNull());

    // The display form is the screen's choice (the era form, for one).
    dt->SetDisplayFormatter([](const QDate &d) { return QStringLiteral("令和%1年").arg(d.year() - 2018); });
    dt->SetValue(QStringLiteral("2026/04/01"));
    EXPECT_EQ(dt->text(), QStringLiteral("令和8年"));
    dt->setFocus();
    EXPECT_EQ(dt->text(), QStringLiteral("2026/04/01"));
    other->setFocus();
    EXPECT_EQ(dt->DisplayText(), QStringLiteral("令和8年"));
}

// A date box with the time part keeps and shows the time of day; a typed date alone is
// midnight, a time that does not exist is refused.
TEST_F(InputBoxTest, DateBoxWithTimeKeepsTheTimeOfDay)
{
    auto *dt = Add<ImDate>("dtAddDate");
    Show();
    dt->SetWithTime(true);
    EXPECT_TRUE(dt->SetValue(QStringLiteral("2024/04/01 13:05:09")));
    EXPECT_EQ(dt->Value(), QStringLiteral("2024/04/01 13:05:09"));
    EXPECT_EQ(dt->text(), QStringLiteral("2024/04/01 13:05:09"));
    EXPECT_TRUE(dt->SetValue(QStringLiteral("2024/04/02")));
    EXPECT_EQ(dt->Value(), QStringLiteral("2024/04/02 00:00:00"));
    struct Case {
        const char *typed;
        const char *value;
    } cases[] = {
        {"2024/3/5 9:05", "2024/03/05 09:05:00"},
        {"20240306", "2024/03/06 00:00:00"},
        {"2024年12月10日 9:05", "2024/12/10 09:05:00"},
        {"2024/03/07 25:00", "2024/01/31 08:00:00"}, // no such hour: refused
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        dt->SetValue(QStringLiteral("2024/01/31 08:00:00"));
        Retype(dt, QString::fromUtf8(c.typed));
        EXPECT_EQ(dt->Value(), QString::fromUtf8(c.value));
    }
    // Without the time part a date text's time is not shown, but kept while the box holds that
    // date (a stored date is stored again as read); another date, typed or set, has none.
    dt->SetWithTime(false);
    EXPECT_TRUE(dt->SetValue(QStringLiteral("2024/04/01 13:05:09")));
    EXPECT_EQ(dt->DisplayText(), QStringLiteral("2024/04/01"));
    EXPECT_EQ(dt->Value(), QStringLiteral("2024/04/01 13:05:09"));
    Retype(dt, QStringLiteral("2024/04/01"));
    EXPECT_EQ(dt->Value(), QStringLiteral("2024/04/01 13:05:09"));
    Retype(dt, QStringLiteral("2024/04/02"));
    EXPECT_EQ(dt->Value(), QStringLiteral("2024/04/02"));
    EXPECT_TRUE(dt->SetValue(QStringLiteral("2024/04/01 13:05:09")));
    dt->SetDate(QDate(2024, 4, 3));
    EXPECT_EQ(dt->Value(), QStringLiteral("2024/04/03"));
    EXPECT_TRUE(dt->SetValue(QStringLiteral("2024/04/01")));
    EXPECT_EQ(dt->Value(), QStringLiteral("2024/04/01"));
}

// A year box shows and takes four digits; the typed year keeps the month and day it held (the
// 29th of February moves to the 28th in a common year), or takes 1 January when it held none.
TEST_F(InputBoxTest, YearBoxTakesFourDigits)
{
    auto *dt = Add<ImDate>("idtSelYear");
    Show();
    dt->SetYearOnly(true);
    struct Case {
        const char *typed;
        const char *value;
    } cases[] = {
        {"2025", "2025"}, {"0999", "2024"},  // no such year: refused
        {"202", "2024"},  {"20251", "2025"}, // a fifth digit cannot be typed
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(dt->SetValue(QStringLiteral("2024/02/29")));
        EXPECT_EQ(dt->text(), QStringLiteral("2024"));
        Retype(dt, QString::fromLatin1(c.typed));
        EXPECT_EQ(dt->Value(), QString::fromLatin1(c.value));
        EXPECT_EQ(dt->text(), QString::fromLatin1(c.value));
    }
    dt->SetValue(QStringLiteral("2024/02/29"));
    Retype(dt, QStringLiteral("2025"));
    EXPECT_EQ(dt->Date(), QDate(2025, 2, 28));
    dt->SetValue(QString());
    Retype(dt, QStringLiteral("2030"));
    EXPECT_EQ(dt->Date(), QDate(2030, 1, 1));
}

TEST_F(InputBoxTest, NumbersKeepFormatRangeAndEmptiness)
{
    auto *num = Add<ImNumber>("numPercent");
    auto *tax = Add<ImNumber>("numTax");
    auto *pay = Add<ImNumber>("numPayPrice");
    Show();
    num->SetFormat(QStringLiteral("####0"));
    num->SetRange(0, 100);
    tax->SetFormat(QStringLiteral("#0.0"));
    tax->SetRange(0, 100);
    struct Case {
        ImNumber *box;
        const char *typed;
        const char *value;
    } cases[] = {
        {num, "85", "85"},
        {num, "101", "50"},                      // above the maximum: refused
        {num, "-1", "50"},                       // below the minimum
        {num, "", ""},                           // empty is allowed
        {num, "1.5", "50"},                      // no decimals: a fraction is refused whole
        {tax, "8.25", "50"},                     // one decimal: a second is refused, never cut
        {num, "000000000000000000000085", "85"}, // leading zeros count for nothing
        {tax, "10", "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->SetValue(50.0);
        Retype(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->Value(), QString::fromLatin1(c.value));
    }
    auto *price = Add<ImNumber>("numAskPrice");
    price->SetValue(QStringLiteral("1234567"));
    EXPECT_EQ(price->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(price->Number(), 1234567.0);
    price->Clear();
    EXPECT_TRUE(price->IsNull());
    EXPECT_EQ(price->Number(), 0.0);
    EXPECT_FALSE(price->SetValue(QStringLiteral("12円")));
    // An amount an input method commits in full width reads as the number it shows.
    for (const QString &typed : {QStringLiteral("１０，０００"), QStringLiteral(" 10,000 ")}) {
        pay->Clear();
        pay->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(pay, &commit);
        other->setFocus();
        EXPECT_EQ(pay->Value(), QStringLiteral("10000")) << typed.toStdString();
    }
}

// A number box reads a typed amount as the grids' cells do: commas only where they group by
// three. What it cannot read, or what lies outside its range, is refused: the box keeps the
// value it had (also while the text is still being typed) and raises EditRefused.
TEST_F(InputBoxTest, NumberBoxesReadWhatTheyShowOrRefuse)
{
    auto *pay = Add<ImNumber>("numPartialPayment");
    Show();
    pay->SetRange(0, 999999999);
    QSignalSpy refused(pay, &ImNumber::EditRefused);
    const struct {
        const char *typed;
        const char *value; // afterwards
        bool refused;
    } cases[] = {
        {"1,23", "5000", true},
        {"12,34", "5000", true},
        {"-5,000", "5000", true},
        {"1,234", "1234", false},
        {"１０，０００", "10000", false},
        {"1000000000", "5000", true},
        {"999,999,999", "999999999", false},
        {"", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        pay->SetValue(5000.0);
        refused.clear();
        pay->setFocus();
        QTest::keyClick(pay, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pay, Qt::Key_Delete);
        Type(pay, QString::fromUtf8(c.typed));
        // While it is typed the box reads what it will take.
        EXPECT_EQ(pay->Value(), QString::fromLatin1(c.value));
        other->setFocus();
        EXPECT_EQ(pay->Value(), QString::fromLatin1(c.value));
        ASSERT_EQ(refused.count(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(refused.at(0).at(0).toString(), QString::fromUtf8(c.typed).remove(QLatin1Char(' ')));
            EXPECT_EQ(pay->text(), QStringLiteral("5,000"));
        }
    }
    // Enter takes the entry as leaving does; the box keeps the focus and its value.
    pay->SetValue(700.0);
    refused.clear();
    pay->setFocus();
    QTest::keyClick(pay, Qt::Key_A, Qt::ControlModifier);
    Type(pay, QStringLiteral("7,00"));
    EXPECT_FALSE(pay->CommitEdit());
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(pay->text(), QStringLiteral("700"));
    EXPECT_TRUE(pay->hasFocus());
}

// A number box and a number cell read a text through the one reader: what a box takes of a
// pasted text is what ReadTypedNumber reads of it (a blank inside a number makes it none, in a box
// as in a cell), and what the reader refuses the box refuses too, saying so once (EditRefused),
// whether the paste brings a character the box never takes ("12円") or not ("1,23").
TEST_F(InputBoxTest, NumberBoxesReadAsTheCellsRead)
{
    auto *box = Add<ImNumber>("numPartialPayment");
    Show();
    box->SetRange(-999999999, 999999999);
    QSignalSpy refused(box, &ImNumber::EditRefused);
    for (const char *pasted : {"1 000", " 1000 ", "１０，０００", "　１２３　", "−500", "1,23", "1　000", "12円"}) {
        SCOPED_TRACE(pasted);
        QString number;
        const bool read = ReadTypedNumber(QString::fromUtf8(pasted), number);
        box->SetValue(5000.0);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QString::fromUtf8(pasted));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        other->setFocus();
        EXPECT_EQ(box->Value(), read ? number : QStringLiteral("5000"));
        EXPECT_EQ(refused.count(), read ? 0 : 1);
        refused.clear();
    }
}

// A text box that takes a number (a day count of two digits) counts the number's digits, not the
// characters typed: leading zeros and full-width digits go in; an edit that would make more
// digits, or brings a sign, a point or a comma the box does not take, is refused whole: the box
// shows what it had when the clerk entered it, all of it selected, and NumberRefused follows,
// once. Leaving the box shows the plain number.
TEST_F(InputBoxTest, NumberTextBoxesCountDigitsAndRefuseWhole)
{
    auto *days = Add<ImText>("txtDays");
    Show();
    days->SetMaxLength(2);
    days->SetFormat(QStringLiteral("9"));
    days->SetTakesNumber(true);
    QSignalSpy refused(days, &ImText::NumberRefused);
    enum Way { Keys, Paste, Commit };
    const struct {
        const char *typed;
        const char *shown; // after leaving
        bool refused;
        bool keys; // also typed key by key (a key refused only as the last one)
    } cases[] = {
        {"0050", "50", false, true},
        {"７", "7", false, true},
        {"99", "99", false, true},
        {"123", "14", true, true},
        {"１２３", "14", true, true},
        {"5-", "14", true, true},
        {"-5", "14", true, false},
        {"5.5", "14", true, false},
        {"1,0", "14", true, false},
        // A paste or a commit with a character no number holds is refused whole, never 13 or 15.
        {"1e3", "14", true, false},
        {"15円", "14", true, false},
    };
    for (Way way : {Keys, Paste, Commit}) {
        for (const auto &c : cases) {
            if (way == Keys && !c.keys)
                continue;
            SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(int(way)));
            days->SetText(QStringLiteral("14"));
            refused.clear();
            days->setFocus();
            days->selectAll();
            const QString typed = QString::fromUtf8(c.typed);
            if (way == Keys) {
                Type(days, typed);
            } else if (way == Paste) {
                QApplication::clipboard()->setText(typed);
                QTest::keyClick(days, Qt::Key_V, Qt::ControlModifier);
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(typed);
                QApplication::sendEvent(days, &commit);
            }
            EXPECT_EQ(refused.count(), c.refused ? 1 : 0);
            if (c.refused) {
                EXPECT_EQ(days->selectedText(), QStringLiteral("14"));
            }
            other->setFocus();
            EXPECT_EQ(days->Text(), QString::fromUtf8(c.shown));
        }
    }
    // Deleting never refuses; a number the program sets shows whole.
    days->SetText(QStringLiteral("0007"));
    EXPECT_EQ(days->Text(), QStringLiteral("0007"));
    EXPECT_EQ(ImText::NumberDigits(QStringLiteral("0007")), 1);
    EXPECT_EQ(ImText::NumberDigits(QStringLiteral("-1,000.50")), 6);
    EXPECT_EQ(ImText::NumberDigits(QStringLiteral("0")), 0);
}

// Every way a text goes into a box meets the same rule: typed, pasted, committed by an input method
// or dropped, an entry is read whole (full-width digits as the digits they are) or refused whole
// with the box's signal, the old value kept; an empty box stays empty. (The X selection by the
// middle button is walked under the X server.)
TEST_F(InputBoxTest, EveryWayInReadsWholeOrRefusesWhole)
{
    auto *apply = Add<ImNumber>("txApply");
    auto *days = Add<ImText>("txtDays");
    auto *code = Add<ImText>("txtZip");
    auto *date = Add<ImDate>("dtDate");
    Show();
    apply->SetFormat(QStringLiteral("0"));
    apply->SetRange(0, 9);
    apply->SetAllowEmpty(false);
    days->SetMaxLength(2);
    days->SetFormat(QStringLiteral("9"));
    days->SetTakesNumber(true);
    code->SetMaxLength(8);
    code->SetFormat(QStringLiteral("9"));
    code->SetAllowedChars(QStringLiteral("-"));
    QSignalSpy applyRefused(apply, &ImNumber::EditRefused);
    QSignalSpy daysRefused(days, &ImText::NumberRefused);
    QSignalSpy dateRefused(date, &ImDate::EditRefused);
    enum Way { Keys, Paste, Commit, Drop };
    const auto enter = [&](QLineEdit *box, const QString &text, Way way) {
        box->setFocus();
        box->selectAll();
        if (way == Keys) {
            Type(box, text);
        } else if (way == Paste) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else if (way == Commit) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(box, &commit);
        } else {
            TypedNumbers::Drop(box, text);
        }
        other->setFocus();
    };
    for (Way way : {Keys, Paste, Commit, Drop}) {
        SCOPED_TRACE(int(way));
        // 適用, empty: "1e3" put in at once is refused whole and the box stays empty, not 0.
        if (way != Keys) {
            apply->Clear();
            applyRefused.clear();
            enter(apply, QStringLiteral("1e3"), way);
            EXPECT_EQ(applyRefused.count(), 1);
            EXPECT_TRUE(apply->IsNull()) << apply->Value().toStdString();
            EXPECT_EQ(apply->text(), QString());
            days->SetText(QStringLiteral("14"));
            daysRefused.clear();
            enter(days, QStringLiteral("1e3"), way);
            EXPECT_EQ(daysRefused.count(), 1);
            EXPECT_EQ(days->Text(), QStringLiteral("14"));
            date->SetValue(QStringLiteral("2026/03/13"));
            dateRefused.clear();
            enter(date, QStringLiteral("2026年3月"), way);
            EXPECT_EQ(dateRefused.count(), 1);
            EXPECT_EQ(date->Value(), QStringLiteral("2026/03/13"));
        }
        // Full-width digits are digits: in a number box, a day count, a box of digits and a date.
        apply->Clear();
        enter(apply, QStringLiteral("７"), way);
        EXPECT_EQ(apply->Value(), QStringLiteral("7"));
        days->SetText(way == Drop ? QString() : QStringLiteral("14")); // a drop puts its text in where it falls
        enter(days, QStringLiteral("２１"), way);
        EXPECT_EQ(days->Text(), QStringLiteral("21"));
        code->SetText(QString());
        enter(code, QStringLiteral("１２３-４５６７"), way);
        EXPECT_EQ(code->Text(), QStringLiteral("123-4567"));
        date->SetValue(QString());
        enter(date, QStringLiteral("２０２６／０４／１５"), way);
        EXPECT_EQ(date->Value(), QStringLiteral("2026/04/15"));
    }
    // Entered and left without typing, an empty box that takes no empty entry stays empty.
    apply->Clear();
    apply->setFocus();
    other->setFocus();
    EXPECT_TRUE(apply->IsNull());
}

// A drop the box refuses is not taken: a program that offered to move its text keeps it. One the
// box takes is taken.
TEST_F(InputBoxTest, ARefusedDropLeavesTheDraggedTextWhereItWas)
{
    auto *apply = Add<ImNumber>("numApply");
    auto *name = Add<ImText>("txtName");
    auto *date = Add<ImDate>("dtDate");
    Show();
    apply->SetRange(0, 999);
    name->SetMaxLength(4);
    ImText::SetTooLongNotice([](ImText *, int, int) {});
    const auto drop = [](QLineEdit *box, const QString &text) {
        QMimeData data;
        data.setText(text);
        const QPoint at(box->width() - 2, box->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent e(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
        return e.isAccepted() && e.dropAction() != Qt::IgnoreAction;
    };
    other->setFocus();
    const struct {
        QLineEdit *box;
        const char *text;
        bool taken;
    } cases[] = {
        {apply, "1e3", false}, {apply, "12", true},        {name, "山田太郎様", false},
        {name, "山田", true},  {date, "2026年3月", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(drop(c.box, QString::fromUtf8(c.text)), c.taken);
    }
    EXPECT_EQ(apply->Value(), QStringLiteral("12"));
    EXPECT_EQ(name->Text(), QStringLiteral("山田"));
    ImText::SetTooLongNotice({});
}

TEST_F(InputBoxTest, TypedKanaBecomeHalfWidthKatakanaForReadings)
{
    auto *txtKana = Add<ImText>("txtKana1");
    Show();
    txtKana->SetNarrowKana(true);
    txtKana->setFocus();
    // What an input method commits arrives as one text.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("やまだ　タロウ"));
    QApplication::sendEvent(txtKana, &commit);
    EXPECT_EQ(txtKana->Text(), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    // At the limit a key whose half-width form takes two places is passed over whole: 「ガ」 is never
    // kept as 「ｶ」 without its mark, another reading.
    txtKana->SetMaxLength(9);
    txtKana->end(false);
    Type(txtKana, QStringLiteral("ガ"));
    EXPECT_EQ(txtKana->Text(), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    Type(txtKana, QStringLiteral("カ"));
    EXPECT_EQ(txtKana->Text(), QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳｶ"));
}

} // namespace
