/*
 * Checks that clsIME reads back the modes written to it, turns the open state into input method
 * hints on its target widget, and answers a null target with a message box. A target has to be set
 * before a write can hold, since writes without one are dropped. Mode numbers and conversion bits
 * are two views of one state, so the tests write through one and read through the other.
 */
#include "support/app/AppFixture.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsIME.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class ImeTest : public AppFixture {};

TEST_F(ImeTest, ModesReadBackAsTheyWereWritten)
{
    QWidget w;
    clsIME ime;
    // Without a target nothing takes effect and the readers give the zero values.
    ime.SetIMEOpen(true);
    EXPECT_FALSE(ime.IMEOpen());
    EXPECT_EQ(ime.IMEMode(), 5);
    EXPECT_EQ(ime.ConvertMode(), 1);

    ime.SetTarget(&w);
    ime.SetConversion(clsIME::IME_CMODE_NATIVE | clsIME::IME_CMODE_KATAKANA); // half-width katakana
    EXPECT_EQ(ime.IMEMode(), 4);
    ime.SetIMEMode(1);
    EXPECT_EQ(ime.IMEMode(), 1);
    EXPECT_EQ(ime.Conversion(), clsIME::IME_CMODE_NATIVE | clsIME::IME_CMODE_FULLSHAPE);
    // The rows build on each other: 9 is no known mode and leaves the last one standing, so it
    // reads 4 only because the row before wrote 4.
    const int table[][2] = {{3, 3}, {5, 5}, {2, 2}, {4, 4}, {9, 4}};
    for (const auto &row : table) {
        ime.SetIMEMode(row[0]);
        EXPECT_EQ(ime.IMEMode(), row[1]) << "mode " << row[0];
    }
    // The hiragana test does not look at the width.
    ime.SetConversion(clsIME::IME_CMODE_NATIVE);
    EXPECT_EQ(ime.IMEMode(), 1);
    // Other conversion bits survive a mode change.
    ime.SetConversion(clsIME::IME_CMODE_ROMAN | clsIME::IME_CMODE_NATIVE);
    ime.SetIMEMode(5);
    EXPECT_TRUE(ime.Roman());

    ime.SetSentence(clsIME::IME_SMODE_SINGLECONVERT);
    EXPECT_EQ(ime.ConvertMode(), 0);
    // The written and the read number differ here: 2 reads back as 3, and 3 is then what the
    // ignored 7 has to leave.
    ime.SetConvertMode(2);
    EXPECT_EQ(ime.ConvertMode(), 3);
    ime.SetConvertMode(7); // unchanged
    EXPECT_EQ(ime.ConvertMode(), 3);
}

TEST_F(ImeTest, OpenStateSteersTheInputHints)
{
    QWidget window;
    auto *grid = new FlexGrid(&window);
    clsIME ime;
    ime.SetTarget(grid);
    ime.SetIMEOpen(false);
    EXPECT_TRUE(grid->inputMethodHints() & Qt::ImhLatinOnly);
    ime.SetIMEOpen(true);
    ime.SetIMEMode(1);
    EXPECT_FALSE(grid->inputMethodHints() & Qt::ImhLatinOnly);
    EXPECT_TRUE(ime.IMEOpen());

    // A second controller of the same window sees the same state.
    clsIME other;
    other.SetTarget(grid);
    // Nothing was written through this object, so the state is not held in the single clsIME.
    EXPECT_TRUE(other.IMEOpen());
    EXPECT_EQ(other.IMEMode(), 1);
}

TEST_F(ImeTest, InvalidTargetIsReportedAndTheOldOneKept)
{
    QWidget w;
    clsIME ime;
    ime.SetTarget(&w);
    Msgs().ExpectBox(QStringLiteral("指定されたﾊﾝﾄﾞﾙは無効です"));
    ime.SetTarget(nullptr);
    EXPECT_EQ(ime.Target(), &w);
    ASSERT_FALSE(Msgs().Shown().isEmpty());
    EXPECT_EQ(Msgs().Shown().last().Title, QStringLiteral("IMEOperation Class"));
}

} // namespace
