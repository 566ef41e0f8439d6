// The check after the whole run (StaleSaveSuiteWrites): every write the run's write log holds
// (support/WriteLog.h) is laid to the program function behind it, and every such action is held
// to the stale-save cases of this folder.
//
// Each return address of a write's call stack is read back to its source file, line and function
// through the line tables (one addr2line run per test program; a function the compiler inlined
// keeps its own place). The program's libraries and the tests carry them alike
// (CMakeLists.txt), so a function written in a program header (an inline function, a member of
// a class template written in its class) is placed in that header whichever copy ran, the test's
// own included.
//
// A function of the program is its definition: its source file and where the definition begins
// there, as the writer registry's scan splits the sources (tests/scripts/stale_save_writers.py
// --functions), a lambda apart from the function it is written in (at the line it is written
// on). It is named by its file and by its qualified name and signature as the compiler gives
// them ("src/admin/frmSystem.cpp frmSystem::SaveSystemData()", a lambda
// "... frmSystem::SaveSystemData() lambda at line 57"): an overload, a lambda, a member written
// in its class are each an action of their own. The names are read in GCC's spelling and clang's
// (a lambda "{lambda()#1}" or "$_0", a lambda inlined into Qt's slot object or std::function's
// invoker named among that template's arguments). The registry's lines name functions as its scan
// does (a bare name for a member written in its class): a covered line holds where a case ran a
// definition of that name there or a lambda written in one; an exempt line exempts no lambda but
// the one it tags ("frmX::BuildControls[cmdSave]": a word that lambda's statement holds before it
// and no other lambda's of that function does), nor a name that stands for several definitions in
// its file. An exempt line may name a caller above a covered save (a window's close forwarding
// to its question, the start-up chain).
//
// The action of a write is the function of the program that began the outermost open
// transaction, when that function stands outside the stores; otherwise (no transaction, or one a
// store's member or a test began) the nearest function of the program outside the stores above
// the write on its stack. A write is the program's when any frame between it and the test's own
// code lies in a program source or header (a header's function that the test compiled counts, as
// every frame is placed by its line tables); a write the test's own code made through a store or
// the connection is the test's, also where a function of the program further out called back
// into the test (a hook answering a question, another workstation's write between a read and a
// save). A store (a file the registry exempts whole) and the database layer (its runners) are
// never the action: the program function that called them is. The path of a write is every
// function of the program outside the stores and the database layer from the action to the write
// and on to the first function of the program the test called (an override written into a
// covered save's transaction among them, and every caller above the action: a new button calling
// a covered delete, a close that saves through its question); a lambda stands on it apart from
// the function it is written in unless it runs inside that function's call (a lambda the event
// loop runs, through a timer or a connection, or one kept and called later, is a function of its
// own). Code of the executable without
// line tables (other than the test framework's) met before the action or the test's code leaves
// the write unplaced: a finding that names the test that made it.
//
// Findings, one line each:
//   - an action that wrote a table outside any transaction (each statement then stands alone);
//   - a function of a write's path that no case ran in this run and that the registry does not
//     exempt with a reason: a case runs a function when the function stands on the stack of a
//     write made while the case's clerk's action runs (WriteLog::CaseScope); an exempt line whose
//     reason says nothing is written ("no statement", "no table", "no row", "stores nothing",
//     "never writes") is held to the log;
//   - a table of the installed database an action wrote anywhere in the run that none of the
//     cases that ran it looks at (TablesLookedAt: the other workstation writes it, or the case
//     names it as replaced by design), unless the log shows every write of it by the action
//     preceded by a query of it inside the same transaction (a number drawn inside the save, a
//     master the save looks up what the clerk typed in before it writes the row found);
//   - a covered line of the registry whose function no case of the case files it names ran;
//   - a log that holds no write (the log was asked for, so the run wrote into a database), a write
//     above which stands neither a program function nor a test, a write that cannot be placed, and
//     an address not read back.
// Each finding ends with what to add and where (a case under tests/app/stalesaves, a line of
// writers.txt, the README's section on the house's checks).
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
    QHash<QString, int> ExemptLine; // the same: its line in the file
    struct Covered {
        QString File;
        QString Function;
        QStringList CaseFiles; // the case files named, without ".cpp"
        int Line = 0;
    };
    QList<Covered> CoveredLines;
};
Registry ReadRegistry(const QString &file);

// A frame of a call stack: where it stands, and the name the line tables give its function.
struct Frame {
    QString File; // as compiled (absolute); "" where the code has no line tables
    int Line = 0;
    QString Compiled; // "frmSystem::SaveSystemData(QString const&)", "" where none is known
};

// The frames at the addresses of a run's writes, and the functions written around places in the
// sources.
class Places {
public:
    // Reads back every address of writes (addr2line) and splits every source file of the
    // program met into functions and the lambdas in them (scan: the writer registry's scan).
    void Load(const QList<WriteLog::Write> &writes, const QString &scan);
    // The frames of every address, program and address as the log gives them.
    using Frames = QHash<QString, QHash<QString, QList<Frame>>>;
    // The same with the frames given, as addr2line reads them under some compiler (a test's).
    void Load(const QList<WriteLog::Write> &writes, const QString &scan, const Frames &frames);
    // The frames at one address of program, innermost first (the functions inlined at the
    // address before the one they were inlined into); none for a shared library's frame ("-").
    QList<Frame> At(const QString &program, const QString &address) const;
    // A definition in a source file: where it begins (a lambda: the line it is written on), and
    // its name as the registry's scan gives it (a lambda: the function it is written in).
    struct Definition {
        int First = 0;
        int Last = 0;
        QString Name = {};
        bool Lambda = false;
        // The definition a lambda is written in (its first line, whether a lambda too).
        int ParentFirst = 0;
        bool ParentLambda = false;
        // A lambda's: the words of its statement before it, which an exempt line tags it by.
        QStringList Head = {};
    };
    // The function around a line of a source file, or the lambda that many deep in it (the
    // compiler's name of the code says how deep); First 0 where none is.
    Definition DefinitionAt(const QString &file, int line, int lambda) const;
    // How many functions of a source file (as compiled) the scan names so (overloads, a
    // member written in its class beside another's).
    int Definitions(const QString &file, const QString &name) const;
    // How many lambdas written in the functions of that name there hold tag among the words of
    // their statement (an exempt line "name[tag]" stands for one of them only).
    int Tagged(const QString &file, const QString &name, const QString &tag) const;
    // The source file as compiled of a file of the program ("src/..."), "" where none was met.
    QString Compiled(const QString &source) const { return m_compiled.value(source); }
    // Whether program was built again after it wrote to the log: its addresses mean nothing now.
    bool Rebuilt(const QString &program) const { return m_rebuilt.contains(program); }
    // What could not be read back, and why.
    QStringList Errors() const { return m_errors; }

private:
    void Read(const QList<WriteLog::Write> &writes, const QString &scan, const Frames *given);
    Frames m_frames;
    QHash<QString, QList<Definition>> m_functions;
    QHash<QString, QString> m_compiled;
    QSet<QString> m_rebuilt;
    QStringList m_errors;
};

// Every finding of the writes, in the order of the list above; empty when the run passes. Of the
// tables written, those in tables (the installed database's) are held to the cases: a work
// table an action makes and drops, or one a test made, is no table another workstation sees.
QStringList Findings(const QList<WriteLog::Write> &writes, const Registry &registry,
                     const std::vector<StaleSaveCase> &cases, const Places &places, const QSet<QString> &tables);

} // namespace SuiteWrites
