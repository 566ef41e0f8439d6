// Real printing in tests: the private print system that scripts/print-system.sh runs for a test
// run (a CUPS scheduler of its own with one PDF printer queue, named by KELMORA_PRINT_QUEUE,
// writing into KELMORA_PRINT_OUT) and the PDF files that its queue writes, read with poppler's
// tools. Without that system (a plain ctest on a machine without root, say) the print tests
// skip themselves with the reason; a run that requires it (KELMORA_PRINT_REQUIRED=1) fails them.
#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// One printed page.
struct PrintedPage {
    QSizeF sheet;        // the sheet in points, as it stands (the document's rotation applied)
    bool turned = false; // the text runs up the sheet: a landscape page on an upright sheet
    QString text;        // the page's text, laid out as on the sheet

    // The page in points as its text reads.
    QSizeF AsRead() const { return turned ? sheet.transposed() : sheet; }
};

// One document that the queue wrote.
struct PrintedPdf {
    QString path; // empty when nothing was printed
    QList<PrintedPage> pages;
    QStringList fonts;      // the fonts' names
    QStringList unembedded; // the fonts that are not embedded

    bool Printed() const { return !path.isEmpty(); }
    // The text of every page.
    QString Text() const;
};

namespace PrintQueue {

// The queue's name ("" without a print system).
QString Name();
// Why there is no print system for this run; "" when there is one. A run that requires one
// also fails the running test.
QString Missing();
// Runs print, which sends at most one job to the queue, and returns what the queue wrote for
// it: an empty result when print sent no job. Jobs of test programs running side by side are
// taken one at a time. A second job, or a job that ends without a file, fails the test.
PrintedPdf Capture(const std::function<void()> &print);
// Runs run while the queue rejects jobs (as an administrator's cupsreject makes it), holding the
// queue against the jobs of test programs running side by side; the queue takes jobs again after.
void WhileRejecting(const std::function<void()> &run);

} // namespace PrintQueue

// First statement of a print test: skips it, with the reason, when there is no print system.
#define SKIP_WITHOUT_PRINT_QUEUE()                                                                                     \
    do {                                                                                                               \
        const QString missing_ = PrintQueue::Missing();                                                                \
        if (!missing_.isEmpty())                                                                                       \
            GTEST_SKIP() << "no print system: " << missing_.toStdString();                                             \
    } while (0)
