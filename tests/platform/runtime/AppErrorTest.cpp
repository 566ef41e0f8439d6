/*
 * Checks that the exceptions thrown by the AppError raisers carry the expected number, description
 * and source.
 */
#include "platform/runtime/AppError.h"

#include <gtest/gtest.h>

TEST(AppError, CarriesNumberDescriptionAndSource)
{
    try {
        AppError::RaiseApp(QStringLiteral("見つかりません。"), QStringLiteral("GetData"));
        // Reached when RaiseApp returns instead of throwing, so that a missing exception fails the
        // test.
        FAIL();
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_TRUE(e.IsAppError());
        EXPECT_EQ(e.Description(), QStringLiteral("見つかりません。"));
        EXPECT_EQ(e.Source(), QStringLiteral("GetData"));
    }
    // Pins the numeric value itself, since the comparison above would follow any change of the
    // constant.
    EXPECT_EQ(ERR_APP, -2147220991L);
}

TEST(AppError, PlatformErrorsCarryTheirJapaneseTexts)
{
    try {
        AppError::RaiseTypeMismatch();
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), 13);
        EXPECT_EQ(e.Description(), QStringLiteral("型が一致しません。"));
    }
    try {
        AppError::RaiseOverflow();
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), 6);
        EXPECT_EQ(e.Description(), QStringLiteral("オーバーフローしました。"));
    }
}
