// The schedule tab of the estimate screen: planned dates from 採型日 and the day counts of
// settings 33 to 37, and the copies of 採型日 and the delivery dates on the print tab and in
// the simple print frame.
#include "estimates/editor/CsEstimateFixture.h"

#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"

#include <QLabel>

using namespace ScreenDriving;

namespace {

class CsEstimateScheduleTest : public CsEstimateFixture {
protected:
    // The five planned dates, 仮合 to 入金.
    static QStringList Planned(const frmCsEstimate &f)
    {
        QStringList out;
        for (const ImDate *d :
             {f.idtTmpSetPlnDate, f.idtCmpltPlnDate, f.idtDelvPlnDate, f.idtAskPlnDate, f.idtPayInPlnDate})
            out << d->Value();
        return out;
    }
    static void EnterPickDate(frmCsEstimate &f, const QString &date)
    {
        f.tabCsEst->SetTab(frmCsEstimate::TabSchedule);
        Visit(f.idtPickPtnDate, f.txtEstMemo, [&] { f.idtPickPtnDate->setText(date); });
    }
};

// Leaving 採型日 fills the empty planned dates only; later changes move none of them.
TEST_F(CsEstimateScheduleTest, PlannedDatesFromTheCastingDate)
{
    const char *days[] = {"7", "14", "21", "30", "60"};
    for (int i = 0; i < 5; ++i)
        SetSetting(33 + i, QString::fromLatin1(days[i]));
    auto f = Open(0);
    f->idtDelvPlnDate->SetValue(QStringLiteral("2024/06/30"));
    EnterPickDate(*f, QStringLiteral("2024/04/01"));
    EXPECT_EQ(Planned(*f),
              (QStringList{QStringLiteral("2024/04/08"), QStringLiteral("2024/04/15"), QStringLiteral("2024/06/30"),
                           QStringLiteral("2024/05/01"), QStringLiteral("2024/05/31")}));
    EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_schedule_dates.png"))));

    EnterPickDate(*f, QStringLiteral("2024/05/01"));
    EXPECT_EQ(Planned(*f)[0], QStringLiteral("2024/04/08"));

    // Emptying 採型日 fills nothing and keeps every planned date.
    EnterPickDate(*f, QString());
    EXPECT_EQ(Planned(*f)[4], QStringLiteral("2024/05/31"));
}

// A missing or empty day count leaves its planned date empty; one that is no number gives
// 採型日 itself.
TEST_F(CsEstimateScheduleTest, DayCountsThatAreEmptyOrNoNumber)
{
    SetSetting(33, QStringLiteral("7"));
    SetSetting(34, QStringLiteral(" "));
    SetSetting(35, QStringLiteral("abc"));
    Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] IN (36, 37)"));
    auto f = Open(0);
    EnterPickDate(*f, QStringLiteral("2024/04/01"));
    EXPECT_EQ(Planned(*f), (QStringList{QStringLiteral("2024/04/08"), QString(), QStringLiteral("2024/04/01"),
                                        QString(), QString()}));
}

// The certificate dates and the simple print frame follow 採型日 and the delivery dates.
TEST_F(CsEstimateScheduleTest, CopiesFollowTheirSources)
{
    auto f = Open(0);
    f->idtPickPtnDate->SetValue(QStringLiteral("2024/04/01"));
    EXPECT_EQ(f->lblOpnDate1->text(), QStringLiteral("2024/04/01"));
    EXPECT_EQ(f->idtPickPtnDate2->Value(), QStringLiteral("2024/04/01"));
    f->idtPickPtnDate->SetValue(QString());
    EXPECT_EQ(f->lblOpnDate1->text(), QString());
    EXPECT_EQ(f->idtPickPtnDate2->Value(), QString());

    f->idtDelvPlnDate->SetValue(QStringLiteral("2024/05/10"));
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2024/05/10"));
    f->idtDelvFinDate->SetValue(QStringLiteral("2024/05/20"));
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2024/05/20"));
    EXPECT_EQ(f->idtDelvFinDate2->Value(), QStringLiteral("2024/05/20"));
    f->idtDelvPlnDate->SetValue(QStringLiteral("2024/05/12")); // the actual date rules
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2024/05/20"));
    f->idtDelvFinDate->SetValue(QString());
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2024/05/12"));
    EXPECT_EQ(f->idtDelvFinDate2->Value(), QString());
    f->idtDelvPlnDate->SetValue(QString());
    EXPECT_EQ(f->lblOpnDate2->text(), QString());

    // While 採型日 is typed, the copies follow once the text is a date.
    f->tabCsEst->SetTab(frmCsEstimate::TabSchedule);
    Visit(f->idtPickPtnDate, f->txtEstMemo, [&] {
        Type(f->idtPickPtnDate, QStringLiteral("2024/4/15"));
        EXPECT_EQ(f->lblOpnDate1->text(), QStringLiteral("2024/04/15"));
    });
    EXPECT_EQ(f->idtPickPtnDate2->Value(), QStringLiteral("2024/04/15"));
}

// A stored estimate shows its delivery date as the fitting certificate's date and in the simple
// print frame: the copies follow while the screen is being filled too.
TEST_F(CsEstimateScheduleTest, AStoredEstimateShowsItsCopies)
{
    auto f = Open(1, StoreEstimate());
    EXPECT_EQ(f->idtDelvFinDate->Value(), QStringLiteral("2026/03/05"));
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2026/03/05"));
    EXPECT_EQ(f->idtDelvFinDate2->Value(), QStringLiteral("2026/03/05"));
    EXPECT_FALSE(f->IsEdited());
}

} // namespace
