// A print job handed to the machine's print system (CUPS) through its own client library, so that
// the program knows whether the job was taken whole: a print that did not happen is said, never
// passed over as printed.
#pragma once

#include <QByteArray>
#include <QString>

namespace PrintJob {

// What the print system is asked to do with the document beside printing it (the pages and the
// copies to print are the document's own).
struct Options {
    QString Media;       // the paper, as the print system names it ("A4", "B5"); "" its default
    QString MediaSource; // the paper tray ("top", "manual", ...); "" the printer's choice
    QString Sides;       // "two-sided-long-edge" and the like; "" the printer's default
};

// Hands the document (PDF) to the printer's queue. It is first written whole into a temporary
// file of the program's own in the temporary folder, through the file layer's checked writes,
// flush and close (a full or nearly full folder refuses it there), then handed to the print
// system, whose answer is read. Raises AppError when the job was not taken whole: the message
// names the printer and the cause in Japanese ("プリンタ 'X' に印刷できません。…何も印刷していま
// せん。"), the print system's own words going to the log. Returns the job's number.
int Send(const QString &printer, const QString &title, const QByteArray &pdf, const Options &options);

// The cause, in Japanese, of the print system's answer (an IPP status) to a job it did not take.
QString RefusalCause(int ippStatus);

} // namespace PrintJob
