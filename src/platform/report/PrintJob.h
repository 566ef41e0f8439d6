// A print job handed to the machine's print system (CUPS) through its own client library, so that
// the program knows whether the job was taken whole: a print that did not happen is said, never
// passed over as printed.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace PrintJob {

// What the print system is asked to do with the document beside printing it (the pages, their
// order and the copies to print are the document's own).
struct Options {
    QString Media;       // the paper, as the print system names it ("A4", "B5"); "" its default
    QString MediaSource; // the paper tray ("top", "manual", ...); "" the printer's choice
    QString Sides;       // "two-sided-long-edge" and the like; "" the printer's default
    QString ColorMode;   // "color" or "monochrome"; "" the printer's default
};

// A printer queue as the print system's list of printers gives it.
struct Queue {
    QString Name; // as Qt names it: the queue's name, "/instance" after it for an instance
    bool Default = false;
    QString Location; // where the printer stands, as the print system was told ("" unknown)
    QString State;    // its state in Japanese ("待機中", "印刷中", "停止中", ...; "" unknown)
};

// The print system's printer queues, the default one first, asked on the calling thread's
// connection of the client library, which has no bound of its own: run it within WithinAnswerTime.
QList<Queue> Queues();

// Whether the print system answers at all, asked with a bounded wait before anything else asks it
// (the look-up of the printers waits as long as the print system keeps silent). Raises AppError
// naming the printer ("" : the default printer) when it takes the request and does not answer
// within AnswerTime; one that cannot be reached at all, or answers, passes.
void CheckAnswers(const QString &printer);

// Hands the document (PDF) to the printer's queue. It is first written whole into a file of the
// user's alone (FileSystem::PrivateTempFile: a folder of its own in the temporary folder that no
// other account can enter), then handed to the print system over a connection that waits at most
// AnswerTime for each answer, and the print system's answer is read; the file goes at once. Raises
// AppError when the job was not taken whole: the message names the printer and the cause in
// Japanese ("プリンタ 'X' に印刷できません。…何も印刷していません。"), the print system's own words
// going to the log; a printer the print system no longer has is said as the look-up says it
// (missingPrinter's text, asked only after the print system answered). A job that left the
// program whole and got no answer (none within AnswerTime, or the connection ended) may print all
// the same: that is said as such ("プリンタ 'X' に印刷データを送りましたが、…待ち行列…で確かめて"),
// never as nothing printed. Returns the job's number.
int Send(const QString &printer, const QString &title, const QByteArray &pdf, const Options &options,
         const std::function<QString()> &missingPrinter = {});

// Runs work on a thread of its own and waits for it at most AnswerTime: for the print system's
// look-ups that Qt makes (QPrinterInfo, a QPrinter's set-up), which ask it on a connection of the
// client library's without a bound. Work that has not ended by then is left to end by itself (it
// must own all it touches), and AppError is raised naming the printer as for a silent print
// system. What work raises is raised here.
void WithinAnswerTime(const QString &printer, std::function<void()> work);

// How a print the print system left unanswered ended, read from the error this unit raised (also
// through WithinAnswerTime): not so (any other error), before the job went (nothing printed), or
// after the whole job went (it may print all the same).
enum class Unanswered { No, BeforeTheJob, AfterTheJob };
Unanswered UnansweredOf(const QString &errorText);

// Removes the job files that runs killed while they printed left behind (a start does it).
int RemoveAbandonedJobs();

// The cause, in Japanese, of the print system's answer (an IPP status) to a job it did not take.
QString RefusalCause(int ippStatus);

// How long the print system may keep silent before the program says so and goes on, in ms.
int AnswerTime();
// Sets it (tests shorten it) and returns the earlier one.
int SetAnswerTime(int ms);

// Called with the job's file just before it is handed over (tests look at the file there, or end
// the process as a kill would); returns the earlier one.
using HandOverHook = std::function<void(const QString &jobFile)>;
HandOverHook SetHandOverHook(HandOverHook hook);

} // namespace PrintJob
