// The check after the whole run (StaleSaveSuiteWrites): every write the run's write log holds
// (support/WriteLog.h) is laid to the program function behind it, and every such action is held
// to the stale-save cases of this folder.
//
// Each return address of a write's call stack is read back to its source file and line through
// the line tables of the program's libraries (one addr2line run per test program; a function the
// compiler inlined keeps its own place), and a place in a source of the program to the function
// written around it, as the writer registry's scan splits the sources into functions
// (tests/scripts/stale_save_writers.py --functions): a lambda is the function it is written in,
// and the names are the registry's ("frmCustomer::WriteCustomer", a free or file-local function
// by its bare name). A function is always named with its source file
// ("src/billing/basUrikakeLedger.cpp SaveUrikake"): two file-local functions of one name in two
// files are two functions.
//
// The action of a write is the function of the program that began the outermost open
// transaction, when that function stands outside the stores; otherwise (no transaction, or one a
// store's member or a test began) the nearest function of the program outside the stores above
// the write on its stack. A store (a file the registry exempts whole) and the database layer (its
// runners) are never the action: the program function that called them is. A write whose stack
// meets a test's own code (code without line tables) before any program function outside the
// stores is the test's own (a store's test calling the store), no action.
//
// Findings, one line each:
//   - an action that wrote a table outside any transaction (each statement then stands alone);
//   - an action that no case ran in this run and that the registry does not exempt with a reason:
//     a case runs a function when the function stands on the stack of a write made while the
//     case's clerk's action runs (WriteLog::CaseScope), as the action or inside it;
//   - a table of the installed database an action wrote anywhere in the run that none of the
//     cases that ran it looks at (TablesLookedAt: the other workstation writes it, the case names
//     it as replaced by design, or the save takes it as read inside its own transaction);
//   - a covered line of the registry whose function no case of the case files it names ran;
//   - a log that holds no write (the log was asked for, so the run wrote into a database), a write
//     above which stands neither a program function nor a test, and an address not read back.
#pragma once

#include "support/WriteLog.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

struct StaleSaveCase;

namespace SuiteWrites {

// The writer registry (writers.txt, read by tests/scripts/stale_save_writers.py too) as this
// check reads it. Files are relative to the source tree ("src/...").
struct Registry {
    QString Path;
    QSet<QString> Runners;          // the database layer: runs what it is given
    QSet<QString> Stores;           // files exempt whole: the stores and their helpers
    QHash<QString, QString> Exempt; // "file<TAB>function" of an exempt line: its reason
    struct Covered {
        QString File;
        QString Function;
        QStringList CaseFiles; // the case files named, without ".cpp"
        int Line = 0;
    };
    QList<Covered> CoveredLines;
};
Registry ReadRegistry(const QString &file);

// A frame of a call stack: where it stands, and the function of the program written around that
// place (the registry's name, "" outside the program's sources).
struct Frame {
    QString File; // as compiled (absolute); "" where the code has no line tables
    int Line = 0;
    QString Function;
    QString Compiled; // the name the line tables give, for a stack shown in a finding
};

// The frames at the addresses of a run's writes, and the functions around places in the sources.
class Places {
public:
    // Reads back every address of writes (addr2line) and splits every source file of the
    // program met into functions (scan: the writer registry's scan).
    void Load(const QList<WriteLog::Write> &writes, const QString &scan);
    // The frames at one address of program, innermost first (the functions inlined at the
    // address before the one they were inlined into); none for a shared library's frame ("-").
    QList<Frame> At(const QString &program, const QString &address) const;
    // The function around a line of a source file, "" where none is.
    QString FunctionAt(const QString &file, int line) const;
    // Whether program was built again after it wrote to the log: its addresses mean nothing now.
    bool Rebuilt(const QString &program) const { return m_rebuilt.contains(program); }
    // What could not be read back, and why.
    QStringList Errors() const { return m_errors; }

private:
    struct Span {
        int First;
        int Last;
        QString Name;
    };
    QHash<QString, QHash<QString, QList<Frame>>> m_frames;
    QHash<QString, QList<Span>> m_functions;
    QSet<QString> m_rebuilt;
    QStringList m_errors;
};

// Every finding of the writes, in the order of the list above; empty when the run passes. Of the
// tables written, those in tables (the installed database's) are held to the cases: a work
// table an action makes and drops, or one a test made, is no table another workstation sees.
QStringList Findings(const QList<WriteLog::Write> &writes, const Registry &registry,
                     const std::vector<StaleSaveCase> &cases, const Places &places, const QSet<QString> &tables);

} // namespace SuiteWrites
