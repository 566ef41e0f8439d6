// The estimate's opinion print: which form system settings 31 and 32 choose, previewed or
// printed at once, and a failure to make the form reaching the caller.
#include "reports/opinions/OpinionFormFixture.h"

#include "platform/db/Connection.h"
#include "reports/opinions/OpinionSample.h"
#include "reports/opinions/basCsEstOpinionPrint.h"

namespace {

class OpinionPrintTest : public OpinionFormFixture {
protected:
    // Sets a system setting, or deletes its row (nullptr); a deleted row stays deleted.
    void SetSetting(int no, const char *value)
    {
        if (value)
            Conn()->Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '%1' WHERE [No] = %2").arg(value).arg(no));
        else
            Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] = %1").arg(no));
    }
};

TEST_F(OpinionPrintTest, SettingsChooseTheForm)
{
    const struct {
        const char *paper, *type; // nullptr: no row
        const char *form;
    } cases[] = {
        {"1", "1", "repCsEstOpinionA4T141"},
        {"2", "1", "repCsEstOpinionB5T141"},
        {"1", "2", "repCsEstOpinionA4T145"},
        {"2", "2", "repCsEstOpinionB5T145"},
        {"3", "2", "repCsEstOpinionA4T145"},
        {nullptr, nullptr, "repCsEstOpinionA4T141"},
    };
    const OpinionSample sample;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        SetSetting(31, c.paper);
        SetSetting(32, c.type);
        QString previewed;
        int pages = 0;
        Report::SetPreviewHook([&](Report &r) {
            previewed = r.Layout().Name;
            pages = r.Run() ? r.Pages().PageCount() : 0;
        });
        PrintCsEstOpinion(sample.est, sample.cust, sample.chart, true);
        EXPECT_EQ(previewed, c.form);
        EXPECT_EQ(pages, 1);
    }

    // The print button prints at once, without a preview.
    QString printed;
    Report::SetPreviewHook([](Report &) { ADD_FAILURE() << "previewed"; });
    Report::SetPrintHook([&](Report &r, const PageModel &) { printed = r.Layout().Name; });
    SetSetting(31, nullptr);
    PrintCsEstOpinion(sample.est, sample.cust, sample.chart, false);
    EXPECT_EQ(printed, "repCsEstOpinionA4T141");
}

TEST_F(OpinionPrintTest, ErrorsGoBackToTheCaller)
{
    Report::SetPreviewHook([](Report &) { ADD_FAILURE() << "previewed"; });
    // A device name longer than its column: the rows are not built.
    OpinionSample sample;
    sample.est.EstNm = QString(256, QChar(u'装'));
    EXPECT_THROW(PrintCsEstOpinion(sample.est, sample.cust, sample.chart, true), AppError);
    // The company record cannot be read: the therapeutic form is not made.
    SetSetting(32, "2");
    Conn()->Execute(QStringLiteral("DROP TABLE [企業情報]"));
    const OpinionSample fine;
    EXPECT_THROW(PrintCsEstOpinion(fine.est, fine.cust, fine.chart, true), AppError);
}

} // namespace
