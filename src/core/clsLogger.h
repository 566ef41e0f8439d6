// The daily log: one text file per day, "Log" + yyyymmdd + ".txt" in the folder of Log/Path.
// Each line is "time stamp","message" (UTF-8, CR LF). The file is opened and closed for every
// line, as a file of the program's own (FileSystem::AppendToOwnFile: a link or a pipe under its
// name is not written). Creating the logger deletes the log files older than Log/SaveDays days.
#pragma once

#include <QString>
#include <memory>

class clsLogger {
public:
    // Reads Log/Path and Log/SaveDays and purges old files. Raises when the settings file is
    // missing. A SaveDays that is not a 16-bit number keeps every file and is reported in the
    // log (one line, naming the file, section, key and value).
    clsLogger();
    ~clsLogger();
    clsLogger(const clsLogger &) = delete;
    clsLogger &operator=(const clsLogger &) = delete;

    // The log folder of the settings file (Log/Path made absolute), ending in a separator and
    // made when missing; "" when the setting is blank (the current folder). Raises when the
    // settings file is missing.
    static QString LogFolder();
    // The full name of the log file, fixed at creation.
    QString FileNm() const { return m_fileName; }
    // Appends one line; a line that cannot be written is lost without a message.
    void WriteLog(const QString &Message);
    // Closes the log file if it is open (it is open only while a line is written).
    void RemoveFile();
    // The computer's time as a log line shows it, "yyyy/mm/dd hh:nn:ss".
    static QString GetTimeStamp();

private:
    void PurgeOldFiles();

    QString m_folder; // "" or ending in a separator
    QString m_fileName;
    int16_t m_saveDays = 0;
};

// The program's daily log; empty before InitApp and after EndApp (callers test it before
// writing). Part of the program-wide state (core/basMain.h), kept with its class so that the
// common routines and the connection holder write to it without the rest of that state.
extern std::unique_ptr<clsLogger> gLogger;
