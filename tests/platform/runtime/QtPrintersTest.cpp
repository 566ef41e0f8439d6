// A failed comparison of Qt values prints the values, in every test program (the printers come
// with the tests' precompiled header: this source includes none of its own).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

TEST(QtPrinters, QtValuesPrintAsTheirTexts)
{
    using ::testing::PrintToString;
    EXPECT_EQ(PrintToString(QStringLiteral("見積書")), "\"見積書\"");
    EXPECT_EQ(PrintToString(QString()), "\"\"");
    EXPECT_EQ(PrintToString(QStringList{QStringLiteral("EstNo"), QStringLiteral("納品場所")}),
              "{\"EstNo\", \"納品場所\"}");
    EXPECT_EQ(PrintToString(QStringList()), "{}");
    EXPECT_EQ(PrintToString(QByteArray("A4")), "\"A4\"");
    EXPECT_EQ(PrintToString(QVariant(12)), "QVariant(int, \"12\")");
    EXPECT_EQ(PrintToString(QVariant()), "QVariant()");
}

TEST(QtPrinters, FailedComparisonNamesBothTexts)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("請求書"), QStringLiteral("明細書")), "\"明細書\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringList{QStringLiteral("a")}, QStringList{QStringLiteral("b")}), "{\"b\"}");
}
