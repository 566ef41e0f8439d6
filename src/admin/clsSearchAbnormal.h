// 見積金額チェック: looks for customer estimates whose stored total (合計) no longer matches the
// sum of their stored lines, a sign that production-element lines, part lines or both were
// lost, and lists them in a text report in the log folder: "見積明細チェック", the computer's
// time "yyyymmdd-hh-nn" and ".txt" (UTF-8, CR LF). Three sections, in this order: part lines
// lost, production-element lines lost, both lost. An estimate whose customer row is missing is
// not examined; one that has both kinds of lines is never listed.
//
// The report is a file of the program's own, written through the checked replace: its lines go
// to a hidden temporary file beside it that is put in place (over a report of the same name, a
// check earlier in the same minute) only once every line, the flush to the disk and the close
// succeeded. A check that fails (a full disk, a read-only log folder) leaves no report behind and
// an earlier one as it was, and says which file could not be written and why.
//
// Use: create (fixes the report's name and begins it), Prepare, WriteKanseiLost, WriteKihonLost,
// WriteBothLost, Finish to put the report in place, then Terminate to announce and open it.
// RunAmountCheck does all of it, as the menu's button runs the check.
#pragma once

#include "platform/os/FileSystem.h"

#include <QString>

class Connection;

class clsSearchAbnormal {
public:
    // Raises when the settings file is missing or the report cannot be written (naming it and
    // why).
    clsSearchAbnormal();
    ~clsSearchAbnormal();
    clsSearchAbnormal(const clsSearchAbnormal &) = delete;
    clsSearchAbnormal &operator=(const clsSearchAbnormal &) = delete;

    // Keeps the connection the queries run on.
    void Prepare(Connection *Conn);
    // Appends a line of the time stamp and the message, both in double quotes, separated by a
    // comma. Raises when the report cannot be written.
    void WriteLog(const QString &Message);
    // Appends the message as one line. Raises when the report cannot be written.
    void WriteLogNoDate(const QString &Message);
    // Closes the report file if it is open: it never is, as the lines go to the report's temporary
    // file, which stays open from the start until Finish puts it in place or Discard drops it.
    void RemoveFile();
    // The three sections.
    void WriteKanseiLost();
    void WriteKihonLost();
    void WriteBothLost();
    // Runs the query and writes one section under the title: rules, header, one row per
    // estimate whose 合計 differs from the sum of its lines, two empty lines. Database errors
    // reach the caller.
    void WriteCheckFile(const QString &title, const QString &sql);

    // Puts the written report in place. Raises when that fails, naming the file and why (the
    // earlier report of the name then stays as it was).
    void Finish();
    // The end of a finished check: puts the report in place (Finish, when not done), says where
    // it is and opens it with the desktop's program for text files.
    void Terminate();
    // The end of a failed check: what was written of the report goes.
    void Discard();

    // Removes what checks killed half way left in the log folder (their hidden temporary
    // reports) that no living process holds. Never fails.
    static void RemoveAbandonedReports() noexcept;

private:
    Connection *m_conn = nullptr;
    QString m_fileName;
    FileSystem::FileReplacer m_report;
    bool m_finished = false;
};

// The check as the menu's button runs it once the user agreed: the three sections with the
// hourglass shown, then the completion message and the report opened. A database error or a
// report that cannot be written is reported through ShowError instead, and no report is
// announced. Answers whether the check finished.
bool RunAmountCheck(Connection *conn);
