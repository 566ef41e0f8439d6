// The estimate's opinion print through the routines the program registers: each of the four
// forms the estimate screen chooses is made from the three records and previewed or printed at
// once, and a failure to build the row or make the form reaches the caller.
#include "reports/opinions/OpinionFormFixture.h"

#include "platform/db/Connection.h"
#include "reports/csdocuments/basCsDocumentPrint.h"
#include "reports/opinions/OpinionSample.h"

namespace {

class OpinionPrintTest : public OpinionFormFixture {
protected:
    // Through the routine start-up registered for the layout.
    static void Print(const QString &layout, const OpinionSample &sample, bool preview)
    {
        CsPrintRecords records;
        records.Est = sample.est;
        records.Cust = sample.cust;
        records.Chart = sample.chart;
        CsPrintJob job;
        job.Layout = CsLayoutOfName(layout).value();
        job.Rows = CsRowBuilder::OpinionData;
        job.Preview = preview;
        RunCsPrintRoutine(job, records);
    }
};

TEST_F(OpinionPrintTest, EachFormPreviewsOrPrints)
{
    const OpinionSample sample;
    for (const char *form :
         {"repCsEstOpinionA4T141", "repCsEstOpinionB5T141", "repCsEstOpinionA4T145", "repCsEstOpinionB5T145"}) {
        SCOPED_TRACE(form);
        QString previewed;
        int pages = 0;
        Report::SetPreviewHook([&](Report &r) {
            previewed = r.Layout().Name;
            pages = r.Run() ? r.Pages().PageCount() : 0;
        });
        Print(QString::fromLatin1(form), sample, true);
        EXPECT_EQ(previewed, form);
        EXPECT_EQ(pages, 1);
    }

    // The print button prints at once, without a preview.
    QString printed;
    Report::SetPreviewHook([](Report &) { ADD_FAILURE() << "previewed"; });
    Report::SetPrintHook([&](Report &r, const PageModel &) { printed = r.Layout().Name; });
    Print(QStringLiteral("repCsEstOpinionA4T141"), sample, false);
    EXPECT_EQ(printed, "repCsEstOpinionA4T141");
}

TEST_F(OpinionPrintTest, ErrorsGoBackToTheCaller)
{
    Report::SetPreviewHook([](Report &) { ADD_FAILURE() << "previewed"; });
    // The company record cannot be read: the therapeutic form is not made.
    Conn()->Execute(QStringLiteral("DROP TABLE [企業情報]"));
    const OpinionSample fine;
    EXPECT_THROW(Print(QStringLiteral("repCsEstOpinionA4T145"), fine, true), AppError);
}

} // namespace
