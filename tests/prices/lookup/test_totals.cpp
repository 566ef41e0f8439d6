// The estimate-total routine: discounts per group, four roundings (half to even, the tax
// down), the 32-bit range, and outputs untouched on failure.
#include "platform/runtime/AppError.h"
#include "prices/basTessavik.h"

#include <gtest/gtest.h>

#include <QString>
#include <climits>

namespace {

struct TotalCase {
    int32_t elmtSum, partsSum, dis1, dis2, dis3;
    const char *rate;
    int32_t sub1, sub2, tax, total;
};

const TotalCase kCases[] = {
    {1001, 1003, 50, 100, 50, "8", 500, 502, 80, 1082}, // 500.5 and 501.5 to even; 8016 / 100 down
    {2005, 0, 10, 100, 100, "5", 200, 0, 10, 210},      // 200.5 to even
    {2005, 0, 10, 100, 100, "10", 200, 0, 20, 220},
    {10000, 0, 95, 70, 100, "10", 6650, 0, 665, 7315},
    {10001, 0, 95, 70, 100, "10", 6651, 0, 665, 7316}, // 6650.66499...
    {999, 0, 100, 100, 100, "10", 999, 0, 99, 1098},   // 99.9 down
    {0, 1001, 100, 100, 50, "10", 0, 500, 50, 550},    // 500.5 to even
    {1001, 0, 50, 100, 100, "8.5", 500, 0, 42, 542},   // 4250 / 100 down
    {1000, 1000, 100, 100, 100, "0", 1000, 1000, 0, 2000},
    {1000, 1000, 0, 100, 0, "10", 0, 0, 0, 0},            // a discount of 0 empties its group
    {-999, 0, 100, 100, 100, "10", -999, 0, -100, -1099}, // a refund: the tax still rounds down
    {3, 0, 50, 100, 100, "10", 2, 0, 0, 2},               // 1.5 to even is 2
    {5, 0, 50, 100, 100, "10", 2, 0, 0, 2},               // 2.5 to even is 2
    {1000, 0, 100, 100, 100, " 10 ", 1000, 0, 100, 1100},
};

TEST(EstimateTotalTest, WorkedExamples)
{
    for (const TotalCase &c : kCases) {
        int32_t s1 = -7, s2 = -7, tax = -7, total = -7;
        CalcEstimateTotal(c.elmtSum, c.partsSum, c.dis1, c.dis2, c.dis3, QString::fromUtf8(c.rate), s1, s2, tax, total);
        EXPECT_EQ(s1, c.sub1) << c.elmtSum << "/" << c.rate;
        EXPECT_EQ(s2, c.sub2) << c.elmtSum << "/" << c.rate;
        EXPECT_EQ(tax, c.tax) << c.elmtSum << "/" << c.rate;
        EXPECT_EQ(total, c.total) << c.elmtSum << "/" << c.rate;
    }

    // A rate given as a number.
    int32_t s1 = 0, s2 = 0, tax = -1, total = 0;
    CalcEstimateTotal(1000, 500, 100, 100, 100, 0.0, s1, s2, tax, total);
    EXPECT_EQ(tax, 0);
    EXPECT_EQ(total, 1500);
    CalcEstimateTotal(1000, 500, 100, 100, 100, 10.0, s1, s2, tax, total);
    EXPECT_EQ(tax, 150);
}

TEST(EstimateTotalTest, FailuresRaiseAndLeaveTheOutputsAlone)
{
    struct FailCase {
        int32_t elmtSum, partsSum;
        const char *rate;
        long error;
    };
    const FailCase cases[] = {
        {1000, 0, "", ERR_TYPE_MISMATCH},           {1000, 0, "十", ERR_TYPE_MISMATCH},
        {INT_MAX, 1, "10", ERR_OVERFLOW},           // subtotal 1 + subtotal 2
        {300000000, 0, "10", ERR_OVERFLOW},         // the amount times the rate
        {2000000000, 200000000, "1", ERR_OVERFLOW}, // the sum before the tax
        {2147483600, 0, "1", ERR_OVERFLOW},         // the total with its tax
    };
    for (const FailCase &c : cases) {
        int32_t s1 = 11, s2 = 22, tax = 33, total = 44;
        long raised = 0;
        try {
            CalcEstimateTotal(c.elmtSum, c.partsSum, 100, 100, 100, QString::fromUtf8(c.rate), s1, s2, tax, total);
        } catch (const AppError &e) {
            raised = e.Number();
        }
        EXPECT_EQ(raised, c.error) << c.elmtSum << "/" << c.rate;
        EXPECT_EQ(s1, 11);
        EXPECT_EQ(s2, 22);
        EXPECT_EQ(tax, 33);
        EXPECT_EQ(total, 44);
    }
}

} // namespace
