// The whole run's write log. With KELMORA_WRITE_LOG naming a folder when a test program starts,
// the program records every write the connections are told of (Connection::SetWriteWatch), in
// writes-<pid>.tsv of that folder: the table ("*" for a whole file a copy wrote),
// whether the file is the program's database (the settings' Kelmora.mdb) or another (a price
// archive, a backup set), whether a transaction was open and which function began it (its file,
// line and full name) with the tables its queries had read until then, the test that ran, the stale-save case whose clerk's action ran (if any), and the
// return addresses of the call stack at the write. The log keeps each such line once per
// process. After the run, the stale-save program's check (StaleSaveSuiteWrites,
// tests/app/stalesaves/SuiteWrites.h) reads the folder, names the program function behind each
// write from the addresses (the program's libraries carry line tables for it, CMakeLists.txt) and
// holds every action to its cases.
#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace WriteLog {

// Records into folder from now on, telling the watch set before too; answers that watch (to put
// back with Connection::SetWriteWatch).
Connection::WriteWatch Install(const QString &folder);

// Whose a source file is, as the compiler names it (absolute, or relative to the build folder where
// the compiler cache shortened it): the build lists the sources of every target
// (program-sources.txt, cmake/UnitySources.cmake), and a source is the program's where a target
// of the program compiles it (src/CMakeLists.txt's, and the write log's fixture, a program of its
// own), whatever its folders are called, a test's where a test's target does. A file no target
// lists is the program's below the source tree's src/, a test's elsewhere in the source tree;
// anything else (a system header, a file the build made: moc's) is neither's.
struct Source {
    enum class Of { Program, Test, Other } Owner = Of::Other;
    QString Name = {}; // a program's: relative to the program's tree ("src/core/basSchemaUpgrade.cpp")
};
Source SourceOf(const QString &file);
// The file as the compiler names it, absolute: a relative name is the build folder's.
QString SourcePath(const QString &file);
// The name of a source of the program (SourceOf), else "".
QString ProgramSource(const QString &file);
// Why the build's list of sources cannot be read ("" where it was): then no source is known as
// the program's by its target.
QString SourcesError();

// The stale-save case whose clerk's action runs while the object lives: every write then is the
// case's (its name on the log's lines).
class CaseScope {
public:
    explicit CaseScope(const QString &caseName);
    ~CaseScope();
    CaseScope(const CaseScope &) = delete;
    CaseScope &operator=(const CaseScope &) = delete;

private:
    QString m_before;
};

// One write as the log keeps it.
struct Write {
    QString Program;        // the test program's executable, as the process ran it
    QString Built;          // when that file was written (ms since 1970), to tell a rebuilt one
    QString Test;           // the test that ran ("Suite.Name"), "" outside any
    QString Case;           // the stale-save case whose action ran, "" for none
    QString Table;          // the table written, "*" for the whole file a copy wrote
    bool Database;          // whether the file is the program's database (else a copy's target)
    bool InTransaction;     // whether a transaction was open on the writing connection
    QString Beginner;       // the function that began its outermost transaction ("Class::Member")
    QString BeginnerFile;   // the source file that function is written in, as compiled
    int BeginnerLine;       // the line there that began it
    QString BeginnerFull;   // its full name as the compiler gives it (signature, a lambda as such)
    QStringList ReadBefore; // the tables the transaction's queries read before this write
    QStringList Addresses;  // the call stack, innermost first: an address in the program ("4a3f0c")
                            // less one (inside its call), "-" for a frame of a shared library
};
// Every write of the folder's logs; the logs' lines that do not read as a write are counted in
// unread (a log cut off as its program ended).
QList<Write> Read(const QString &folder, int *unread = nullptr);

} // namespace WriteLog
