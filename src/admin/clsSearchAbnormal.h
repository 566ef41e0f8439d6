// 見積金額チェック: looks for customer estimates whose stored total (合計) no longer matches the
// sum of their stored lines, a sign that production-element lines, part lines or both were
// lost, and lists them in a text report in the log folder: "見積明細チェック", the computer's
// time "yyyymmdd-hh-nn" and ".txt" (UTF-8, CR LF). Three sections, in this order: part lines
// lost, production-element lines lost, both lost. An estimate whose customer row is missing is
// not examined; one that has both kinds of lines is never listed.
//
// Use: create (fixes the report's name and removes a report of that name), Prepare,
// WriteKanseiLost, WriteKihonLost, WriteBothLost, then Terminate to announce and open the
// report. RunAmountCheck does all of it, as the menu's button runs the check.
#pragma once

#include <QFile>
#include <QString>

class Connection;

class clsSearchAbnormal {
public:
    // Raises when the settings file is missing or an earlier report of the same name cannot be
    // removed.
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
    // Closes the report file if it is open.
    void RemoveFile();
    // The three sections.
    void WriteKanseiLost();
    void WriteKihonLost();
    void WriteBothLost();
    // Runs the query and writes one section under the title: rules, header, one row per
    // estimate whose 合計 differs from the sum of its lines, two empty lines. Database errors
    // reach the caller.
    void WriteCheckFile(const QString &title, const QString &sql);

    // The end of a finished check: closes the report, says where it is and opens it with the
    // desktop's program for text files.
    void Terminate();
    // The end of a failed check: closes the report and removes what was written of it.
    void Discard();

private:
    Connection *m_conn = nullptr;
    QString m_fileName;
    QFile m_file; // open only while a line is written
};

// The check as the menu's button runs it once the user agreed: the three sections with the
// hourglass shown, then the completion message and the report opened. A database error or a
// report that cannot be written is reported through ShowError instead, and no report is
// announced. Answers whether the check finished.
bool RunAmountCheck(Connection *conn);
