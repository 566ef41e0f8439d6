// The condition controls the search screens share, on their own: the insurance-exclusion ticks
// remembered in PaySearch/PayChkIns, and the 作業状況 list.
#include "support/app/AppFixture.h"

#include "billing/basSearchConditions.h"
#include "core/clsProfile.h"
#include "ui/basControlUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

namespace {

class ConditionControlsTest : public AppFixture {
protected:
    static std::array<bool, 4> States(const InsTicks &t)
    {
        return {t[0]->isChecked(), t[1]->isChecked(), t[2]->isChecked(), t[3]->isChecked()};
    }
};

// Each character of the key sets its tick: "0" unticks, "1" ticks, anything else (or none)
// leaves the tick as the screen had it.
TEST_F(ConditionControlsTest, InsuranceTicksFollowTheSettingsCharacterByCharacter)
{
    struct Case {
        const char *stored; // nullptr: no key
        std::array<bool, 4> before, after;
    };
    const Case cases[] = {
        {nullptr, {true, true, true, true}, {true, true, true, true}},
        {"1001", {false, true, true, false}, {true, false, false, true}},
        {"1x0", {false, false, true, true}, {true, false, false, true}},
        {"1x0", {false, true, true, false}, {true, true, false, false}},
        {"", {true, false, true, false}, {true, false, true, false}},
        {"00000", {true, true, true, true}, {false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(no key)");
        clsProfile().DeleteSection("PaySearch");
        if (c.stored)
            clsProfile().SaveValue("PaySearch", "PayChkIns", c.stored);
        QWidget screen;
        InsTicks ticks;
        MakeInsTicks(&screen, ticks);
        EXPECT_EQ(States(ticks), (std::array<bool, 4>{true, true, true, true})); // as designed
        for (int i = 0; i < 4; ++i)
            ticks[size_t(i)]->setChecked(c.before[size_t(i)]);
        LoadInsTicks(ticks);
        EXPECT_EQ(States(ticks), c.after);
    }
}

// Closing one screen writes the four ticks; the next screen with ticks opens with them.
TEST_F(ConditionControlsTest, InsuranceTicksAreSharedBetweenScreens)
{
    QWidget paidExport;
    InsTicks first;
    MakeInsTicks(&paidExport, first);
    EXPECT_EQ(first[0]->text(), "労災");
    EXPECT_EQ(first[3]->text(), "身障");
    EXPECT_EQ(first[2]->property("Index").toInt(), 2);
    LoadInsTicks(first);
    first[0]->setChecked(false);
    SaveInsTicks(first);
    EXPECT_EQ(clsProfile().GetValue("PaySearch", "PayChkIns", "-"), "0111");

    QWidget unpaidSearch;
    InsTicks second;
    MakeInsTicks(&unpaidSearch, second);
    LoadInsTicks(second);
    EXPECT_EQ(States(second), (std::array<bool, 4>{false, true, true, true}));
    EXPECT_EQ(kInsKinds[0].InsNo, 14);
    EXPECT_EQ(kInsKinds[1].InsNo, 10);
    EXPECT_EQ(kInsKinds[2].InsNo, 9);
    EXPECT_EQ(kInsKinds[3].InsNo, 11);
}

// The 作業状況 list of the unpaid search and of the paid export.
TEST_F(ConditionControlsTest, StatusLists)
{
    QComboBox unpaid, paid;
    FillStatusList(&unpaid, "[処理区分番号] <> 1", 2);
    FillStatusList(&paid, "[処理区分番号] = 1", 1);
    QStringList names;
    for (int i = 0; i < unpaid.count(); ++i)
        names << unpaid.itemText(i);
    EXPECT_EQ(names,
              (QStringList{"入金待", "完成後", "仮合後", "採型後", "券受後", "見積後", "受付後", "受付前", "未回収"}));
    EXPECT_EQ(unpaid.currentText(), "入金待");
    EXPECT_EQ(GetCboItemData(&unpaid), 2);
    EXPECT_EQ(paid.count(), 1);
    EXPECT_EQ(GetCboItemData(&paid), 1);
}

} // namespace
