// Real print tests of the report layouts: through the private print queue (support/PrintQueue.h)
// and the page set-up a workshop keeps in its settings file, exactly as the program prints.
//
// A layout's print test in one line (inside a test of an AppFixture):
//     ExpectPrintsOnPaper<repMstEstList>(rows, {"L-100", "¥420,120"});
#pragma once

#include "core/basReportUtil.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "support/PrintQueue.h"

#include <QString>
#include <QStringList>

// Sends a layout's prints to the test queue: the layout's section of the settings file becomes
// a PrtId naming a printer section whose Device is the queue, and the further keys given
// ("PageSize=13", "Copies=2", ...).
void UsePrintQueue(const QString &section, const QStringList &keys = {});

// Checks what the queue printed for a report against the report's own pages: one document
// with as many pages as the report laid out, once per copy, each of the report's paper and
// orientation (within the rounding of the printer's paper sizes); every font embedded; every
// single-line text of the report's pages that lies on the sheet on its printed page; and the
// given texts.
void ExpectPaperMatches(const PrintedPdf &pdf, const Report &report, const QStringList &texts = {});

// Checks that everything of the report's pages lies on its paper.
void ExpectAllOnPaper(const Report &report);

// The one-line print test of a layout: its section sends it to the test queue, the layout gets
// the rows and prints at once; its pages fit their paper and what the queue wrote matches them
// (ExpectAllOnPaper, ExpectPaperMatches). keys: further keys of the section, as UsePrintQueue
// takes them (a B5 form's "PageSize=13"). Skips the test when there is no print system.
template <class LayoutClass>
void ExpectPrintsOnPaper(const Recordset &rows, const QStringList &texts = {}, const QStringList &keys = {})
{
    SKIP_WITHOUT_PRINT_QUEUE();
    UsePrintQueue(RepSettingSection(LayoutClass().Layout().Name), keys);
    LayoutClass report;
    report.SetRecordset(rows);
    const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_TRUE(report.PrintReport(false)); });
    ExpectAllOnPaper(report);
    ExpectPaperMatches(pdf, report, texts);
}
