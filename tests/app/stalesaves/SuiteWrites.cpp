#include "app/stalesaves/SuiteWrites.h"

#include "app/stalesaves/StaleSaveCase.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <memory>

namespace SuiteWrites_detail {

// What a frame is, by its source file and the registry (a shared library's frame, Qt's, SQLite's,
// the C library's, is logged as "-" and passed over).
enum class Kind {
    Test,     // a test's source, or the test framework (GoogleTest, the start of the executable)
    Foreign,  // a header of the system or a file the build made (moc), compiled into the program
    Unplaced, // code of the executable without line tables: which function it is cannot be told
    Runner,   // the database layer
    Store,    // a store or its helper: a file the registry exempts whole
    Program,  // any other function of the program
};

Kind KindOfFile(const QString &file, const SuiteWrites::Registry &registry)
{
    if (file.isEmpty())
        return Kind::Unplaced;
    // By the target that compiles it, not by its folders' names (WriteLog::SourceOf).
    const WriteLog::Source of = WriteLog::SourceOf(file);
    if (of.Owner != WriteLog::Source::Of::Program)
        return of.Owner == WriteLog::Source::Of::Test ? Kind::Test : Kind::Foreign;
    const QString &source = of.Name;
    if (registry.Runners.contains(source))
        return Kind::Runner;
    if (registry.Stores.contains(source))
        return Kind::Store;
    return Kind::Program;
}

Kind KindOf(const SuiteWrites::Frame &f, const SuiteWrites::Registry &registry)
{
    // The test framework is linked without line tables; so is the executable's start.
    static const QRegularExpression framework(QStringLiteral("^([\\w:<>,*& ]+ )?(testing::|_start$|main$)"));
    if (f.File.isEmpty() && framework.match(f.Compiled).hasMatch())
        return Kind::Test;
    return KindOfFile(f.File, registry);
}

bool OfProgram(Kind kind) { return kind == Kind::Runner || kind == Kind::Store || kind == Kind::Program; }

// A function of the program: its source file ("src/..."), where its definition begins there (a
// lambda's: the line it is written on), and its name as the registry's scan gives it (a lambda
// the function it is written in). Two definitions are two functions, whatever their names.
struct Function {
    QString File;
    int First = 0;
    bool Lambda = false;
    QString Name = {};
    // A lambda's: the definition it is written in (its first line; whether a lambda too).
    int ParentFirst = 0;
    bool ParentLambda = false;
    QStringList Head = {}; // a lambda's: the words of its statement before it
    bool IsParentOf(const Function &lambda) const
    {
        return lambda.Lambda && File == lambda.File && First == lambda.ParentFirst && Lambda == lambda.ParentLambda;
    }
    bool operator==(const Function &o) const { return File == o.File && First == o.First && Lambda == o.Lambda; }
};
size_t qHash(const Function &f, size_t seed = 0)
{
    return ::qHash(f.File, seed) ^ ::qHash(f.First * 2 + f.Lambda, seed);
}

// Where a lambda's name begins in a compiler's name of its code, from at on: GCC's
// "::{lambda(…)#1}" and "::<lambda(…)>", clang's "::$_0" and "::(anonymous class)"; -1 for none.
qsizetype LambdaMark(QStringView name, qsizetype at = 0)
{
    static const QRegularExpression mark(QStringLiteral("::(\\{lambda\\(|<lambda\\(|\\$_\\d+|\\(anonymous class\\))"));
    const QRegularExpressionMatch m = mark.match(name, at);
    return m.hasMatch() ? m.capturedStart() : -1;
}

// The function a lambda is written in, as a library template's name holds the lambda among its
// arguments ("QtPrivate::QFunctorSlotObject<frmX::Save()::{lambda()#1}, 0, …>::impl(…)" gives
// "frmX::Save()"); "" where no lambda is named.
QString WrittenIn(const QString &compiled)
{
    const qsizetype mark = LambdaMark(compiled);
    if (mark < 0)
        return QString();
    int depth = 0;
    qsizetype from = mark;
    while (from > 0) {
        const QChar ch = compiled.at(from - 1);
        if (ch == u')' || ch == u'>')
            ++depth;
        else if ((ch == u'(' || ch == u'<') && depth > 0)
            --depth;
        else if (depth == 0 && (ch == u'<' || ch == u',' || ch == u' '))
            break;
        --from;
    }
    return compiled.mid(from, mark - from);
}

// Where the name of a lambda's own code begins: its first mark outside a template's arguments (-1:
// the code is no lambda, whatever lambdas a template's arguments name).
qsizetype OwnLambdaMark(const QString &name)
{
    for (qsizetype at = LambdaMark(name); at >= 0; at = LambdaMark(name, at + 2)) {
        int depth = 0;
        for (qsizetype i = 0; i < at; ++i)
            depth += name.at(i) == u'<' ? 1 : name.at(i) == u'>' ? -1 : 0;
        if (depth == 0)
            return at;
    }
    return -1;
}

// The name of a function as the compiler gives it, with its signature, for a finding: from the
// line tables ("frmSystem::SaveSystemData(QString const&)", a lambda
// "frmSystem::SaveSystemData()::{lambda()#1}::operator()() const") or the name the transaction's
// beginner gave ("void frmSystem::SaveSystemData(const QString&)",
// "frmSystem::SaveSystemData()::<lambda()>"); a lambda as the function it is written in and its line.
QString Shown(const QString &compiled, bool lambda, int line)
{
    QString name = compiled;
    name.replace(QStringLiteral("(anonymous namespace)"), QStringLiteral("{anonymous}"));
    // A copy the optimiser made of it ("[clone .constprop.0]") is the same function.
    static const QRegularExpression clone(QStringLiteral(" \\[clone [^\\]]*\\]"));
    name.remove(clone);
    // A lambda's name ends where its mark stands outside a template's arguments: a program
    // template run with a lambda ("FixtureLater<frmX::Save()::{lambda()#1}>::event(QEvent*)") keeps
    // its own name whole.
    if (const qsizetype at = OwnLambdaMark(name); at >= 0)
        name.truncate(at);
    // The return type of a beginner's name: what stands before the first blank outside brackets
    // that comes before the parameters.
    int depth = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch == u'<' || ch == u'(')
            ++depth;
        else if (ch == u'>' || ch == u')')
            --depth;
        if (ch == u'(' && depth == 1)
            break;
        if (ch == u' ' && depth == 0) {
            name = name.mid(i + 1);
            i = -1;
        }
    }
    return lambda ? QStringLiteral("%1 lambda at line %2").arg(name).arg(line) : name;
}

// The qualified name of a function as a compiler's name gives it ("frmX::Save" of "void
// frmX::Save(QString const&) [clone .constprop.0]").
QString Qualified(const QString &compiled)
{
    const QString name = Shown(compiled, false, 0);
    int depth = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch == u'(' && depth == 0)
            return name.left(i);
        depth += ch == u'<' ? 1 : ch == u'>' ? -1 : 0;
    }
    return name;
}

// Whether a compiler's name is one of that function (a lambda: one holding it, its own code's or a
// template's that runs it): its qualified name ends in the name the registry's scan gives it.
bool NamesFunction(const QString &compiled, const Function &f)
{
    if (f.Name.isEmpty())
        return false;
    QString qualified;
    if (f.Lambda) {
        const QString inside = WrittenIn(compiled);
        if (inside.isEmpty())
            return false;
        qualified = Qualified(inside);
    } else {
        if (!compiled.contains(QLatin1Char('(')) || OwnLambdaMark(compiled) >= 0)
            return false;
        qualified = Qualified(compiled);
    }
    return qualified == f.Name || qualified.endsWith(QStringLiteral("::") + f.Name);
}

// Whether the name the line tables give a place of the program's sources names some other code
// than the function written there: inlined code is named bare (a lambda "operator()"), or by the
// function it was inlined into (a lambda inside std::function's "_M_invoke").
bool Wrapper(const QString &compiled)
{
    // A library's template that calls a lambda: std::function's invoker, Qt's slot object (a
    // timer's or a connection's lambda), as GCC and clang spell them.
    for (const QLatin1String library : {QLatin1String("std::"), QLatin1String("QtPrivate::")})
        if (compiled.startsWith(library) || compiled.startsWith(QLatin1String("void ") + library))
            return true;
    return compiled.startsWith(QLatin1String("operator()")) || compiled.contains(QLatin1String("::_M_invoke"));
}

// How deep in lambdas the compiler's name of a function says its code is (0: none): the lambdas
// its name passes through, not those among a template's arguments. A name of other code (Wrapper)
// at a place inside a lambda is taken as the innermost lambda there.
int CompiledLambda(const QString &compiled)
{
    if (Wrapper(compiled))
        return 1000;
    int depth = 0, lambdas = 0;
    for (qsizetype i = 0; i < compiled.size(); ++i) {
        const QStringView rest = QStringView(compiled).mid(i);
        if (rest.startsWith(QLatin1String("::")) && LambdaMark(rest.first(std::min<qsizetype>(rest.size(), 24))) == 0) {
            lambdas += depth == 0;
            i += 2;
            if (rest.startsWith(QLatin1String("::<")))
                ++depth;
        } else if (rest.startsWith(u'<')) {
            ++depth;
        } else if (rest.startsWith(u'>')) {
            --depth;
        }
    }
    return lambdas;
}

// The function of a place in the sources: a lambda's when the compiler says the code is one.
Function FunctionOf(const SuiteWrites::Places &places, const QString &file, int line, int lambda)
{
    const SuiteWrites::Places::Definition d = places.DefinitionAt(file, line, lambda);
    if (d.First == 0)
        return Function{WriteLog::ProgramSource(file), line, false, QString()}; // in no function: unplaced
    return Function{WriteLog::ProgramSource(file), d.First, d.Lambda, d.Name, d.ParentFirst, d.ParentLambda, d.Head};
}

// Whom a write is laid to.
struct Attribution {
    enum class To { Action, Test, Unplaced, Detached, Nobody } Who = To::Nobody;
    Function Action;
    bool Outside = false;             // no transaction was open
    Function LeftOpenBy = {};         // the program function that began the open transaction, where
                                      // the write is not called from it (it left it open)
    QList<Function> ProgramFunctions; // every function of the program on the stack
    QList<Function> Path;             // the functions of the program outside the stores between the
                                      // test and the write (Attribute says which lambdas)
    QString Stack;                    // the stack as read, for a write laid to nobody or unplaced
};

// The name a finding gives each function, the best one met: the line tables' full name of code
// that was not inlined, else the transaction beginner's, else the scan's (the line tables name
// inlined code by its bare name: "SaveRows", a lambda "operator()").
struct Names {
    QHash<Function, QPair<int, QString>> Best;

    void Offer(const Function &f, const QString &compiled, int rank)
    {
        // Only a name of that very function: binutils names inlined code that has no name of its
        // own (a lambda) by a function further out.
        if (!NamesFunction(compiled, f))
            return;
        // A lambda by the function it is written in, as a name holds it: its own code's name, or
        // a template's that runs it (Qt's slot object, std::function's invoker, a program
        // template) holding it among its arguments.
        const QString name = f.Lambda ? WrittenIn(compiled) + QStringLiteral("::{lambda()#1}") : compiled;
        const auto it = Best.constFind(f);
        if (it == Best.cend() || rank > it->first)
            Best.insert(f, {rank, Shown(name, f.Lambda, f.First)});
    }
    QString Of(const Function &f) const
    {
        const QString shown = Best.value(f).second;
        if (shown.isEmpty())
            return f.Lambda ? QStringLiteral("%1 lambda at line %2").arg(f.Name).arg(f.First) : f.Name;
        // Where the compiler's name is not the one a line of writers.txt gives it (a member written
        // in its class, a program template's member, a file-local function), that one too.
        int depth = 0;
        qsizetype end = 0;
        while (end < shown.size() && !(shown.at(end) == u'(' && depth == 0)) {
            depth += shown.at(end) == u'<' ? 1 : shown.at(end) == u'>' ? -1 : 0;
            ++end;
        }
        if (f.Lambda || shown.left(end) == f.Name)
            return shown;
        return QStringLiteral("%1 (in writers.txt %2)").arg(shown, f.Name);
    }
};

Attribution Attribute(const WriteLog::Write &w, const SuiteWrites::Registry &registry,
                      const SuiteWrites::Places &places, Names &names)
{
    Attribution a;
    bool started = false, found = false, unplaced = false, test = false;
    // A shared library's frames (the event loop, a thread's start) since the last frame of the
    // program: a test further out did not call what wrote.
    bool gap = false, detached = false;
    QStringList seen;
    QSet<QString> lines;                  // the places of the program's frames, "file:line"
    QList<QPair<Function, Kind>> program; // the program's frames, innermost first
    for (qsizetype i = 0; i < w.Addresses.size() && !test; ++i) {
        if (w.Addresses[i] == QLatin1String("-")) {
            seen << QStringLiteral("-");
            gap = started;
            continue;
        }
        // The functions at the address, innermost first: what the compiler inlined there, then the
        // function it was inlined into (addr2line -i).
        const QList<SuiteWrites::Frame> chain = places.At(w.Program, w.Addresses[i]);
        for (qsizetype k = 0; k < chain.size(); ++k) {
            const SuiteWrites::Frame &f = chain[k];
            seen << (f.Compiled.isEmpty() ? QStringLiteral("?") : f.Compiled.section(QLatin1Char('('), 0, 0));
            const Kind kind = KindOf(f, registry);
            // The write watch and the test's log stand innermost: the stack begins at the first
            // frame of the program (the database layer).
            if (!started && !OfProgram(kind))
                continue;
            started = true;
            // The test's own code: what it called wrote, unless a function of the program stood
            // between (one of a program header the test compiled among them). A function of the
            // program further out called back into the test (a hook answering a question).
            if (kind == Kind::Test) {
                test = true;
                detached = gap && !found;
                break;
            }
            // Code without line tables between the write and the test may be the program's own,
            // a caller above a covered save as well as the function that wrote: the write cannot
            // be placed.
            if (kind == Kind::Unplaced)
                unplaced = true;
            if (!OfProgram(kind))
                continue;
            gap = false;
            lines.insert(WriteLog::ProgramSource(f.File) + QLatin1Char(':') + QString::number(f.Line));
            // The innermost code inlined at an address is named by its own function where that has
            // a name; a lambda inlined there (into a program template, Qt's slot object,
            // std::function's invoker) has none, and binutils gives it the name of a function further
            // out ("FixtureLater<frmX::Save()::$_0>::event(QEvent*)", GCC's and clang's line tables
            // alike). So a name that is not the function's the scan finds at the place is not the
            // code's: the code is the innermost lambda there, if any. And a place inside a lambda, past
            // the line it is written on, is the lambda's whatever the name (Places::DefinitionAt).
            const bool inlined = k == 0 && chain.size() > 1;
            Function function = FunctionOf(places, f.File, f.Line, CompiledLambda(f.Compiled));
            const bool own = NamesFunction(f.Compiled, function);
            if (inlined && !own)
                function = FunctionOf(places, f.File, f.Line, 1000);
            // A place the registry's scan finds in no function (code outside any) has no name a
            // line of writers.txt could give.
            if (kind == Kind::Program && function.Name.isEmpty()) {
                unplaced = true;
                seen.last() = QStringLiteral("%1:%2 (in no function of that file)").arg(function.File).arg(f.Line);
            }
            names.Offer(function, f.Compiled, 2);
            a.ProgramFunctions << function;
            program.append({function, kind});
            if (kind == Kind::Program && !found) {
                found = true;
                a.Action = function;
            }
        }
    }
    // The transaction's beginner, when a function of the program: the action, unless the write
    // is not called from it (neither its definition nor the line that began it is on the stack)
    // while another function of the program is, which wrote in the transaction it left open.
    Function beginner;
    bool leftOpen = false;
    if (w.InTransaction && KindOfFile(w.BeginnerFile, registry) == Kind::Program) {
        beginner = FunctionOf(places, w.BeginnerFile, w.BeginnerLine, CompiledLambda(w.BeginnerFull));
        names.Offer(beginner, w.BeginnerFull, 1);
        const auto same = [&beginner](const Function &f) {
            return f.File == beginner.File && f.First == beginner.First;
        };
        leftOpen = found && std::none_of(a.ProgramFunctions.cbegin(), a.ProgramFunctions.cend(), same) &&
                   !lines.contains(beginner.File + QLatin1Char(':') + QString::number(w.BeginnerLine));
    }
    // The path: each function of the program outside the stores and the database layer, once; a
    // lambda apart from the function it is written in unless it runs inside that function's call
    // (the function stands further out on the stack, having called it or handed it to a helper
    // that did): one the event loop ran (a timer's, a connection's), or one kept and called later
    // from elsewhere, is a function of its own, named by its line.
    for (qsizetype i = 0; i < program.size(); ++i) {
        const Function &f = program[i].first;
        if (program[i].second != Kind::Program || a.Path.contains(f))
            continue;
        const bool inside = std::any_of(program.cbegin() + i + 1, program.cend(),
                                        [&f](const QPair<Function, Kind> &outer) { return outer.first.IsParentOf(f); });
        if (!inside)
            a.Path << f;
    }
    if (unplaced) {
        a.Who = Attribution::To::Unplaced;
        a.Stack = seen.join(QStringLiteral(" < "));
    } else if (!beginner.File.isEmpty() && !leftOpen) {
        a.Who = Attribution::To::Action;
        a.Action = beginner;
        a.ProgramFunctions << a.Action;
    } else if (found) {
        a.Who = Attribution::To::Action;
        a.Outside = !w.InTransaction;
        if (leftOpen)
            a.LeftOpenBy = beginner;
    } else if (started && (detached || !test)) {
        // Only the database layer and the stores, run by the event loop or a thread of their own.
        a.Who = Attribution::To::Detached;
        a.Stack = seen.join(QStringLiteral(" < "));
    } else if (started) {
        a.Who = Attribution::To::Test;
    } else {
        a.Stack = seen.join(QStringLiteral(" < "));
    }
    // The path runs on past the action to the first function of the program the test called: a
    // new caller of a covered save or delete (a button, a close that saves through its question)
    // is held as the save is.
    const auto holds = [&a](const Function &f) { return f == a.Action || f.IsParentOf(a.Action); };
    if (a.Who == Attribution::To::Action && std::none_of(a.Path.cbegin(), a.Path.cend(), holds))
        a.Path << a.Action;
    return a;
}

// What the run's writes say of one action.
struct ActionRecord {
    Function Action;
    QString Named; // "src/admin/frmSystem.cpp frmSystem::SaveSystemData()"
    QSet<QString> Tables;
    QSet<QString> Outside; // tables written outside any transaction
    QSet<QString> Unread;  // tables it wrote once without its transaction's queries reading them first
    QHash<Function, QSet<QString>> LeftOpen; // tables written in a transaction another function left open
    QStringList Tests;                       // where it wrote ("test_billing_urikake UrikakeTest.Saves")
    QHash<QString, QStringList> TableTests;  // where it wrote each table
    QStringList OutsideTests;
};

// What to add for each kind of finding, and where the house explains it.
const char *const kAddCase = "add a case that runs it under tests/app/stalesaves and name it on a covered line of "
                             "tests/app/stalesaves/writers.txt, or an exempt line naming it there with the reason no "
                             "case can run it (a caller's reason begins \"calls <what it calls>\"; a lambda is named "
                             "Function[word], a word only its statement holds before it) (docs/house-checks.md, the "
                             "whole run's writes, says which)";
const char *const kBeginTransaction = "begin the transaction in the action itself (DataAccess::InTransaction), its "
                                      "reads and writes inside it (docs/house-checks.md, the whole run's "
                                      "writes)";
const char *const kLookAtTable = "give a case of it a statement of another workstation that changes a row of that "
                                 "table, or read the table first inside the save's transaction (docs/house-checks.md, "
                                 "the whole run's writes)";
const char *const kCallFromProgram = "make the write from a function of the program (the slot, the timer's or "
                                     "the thread's function, written in the program's sources) and give that function "
                                     "a case under tests/app/stalesaves or an exempt line in "
                                     "tests/app/stalesaves/writers.txt (docs/house-checks.md, the whole "
                                     "run's writes)";
const char *const kLineTables = "build the program's libraries and the tests with line tables as CMakeLists.txt does "
                                "where the tests are built (KELMORA_WRITE_LOG_FLAGS), or move the code that writes "
                                "into the program's sources (docs/house-checks.md, the whole run's writes)";
const char *const kTrueReason =
    "make the reason say what it writes and add a case that runs it under "
    "tests/app/stalesaves, or an exempt reason no case can run it (docs/house-checks.md, the "
    "whole run's writes)";

// Whether an exempt line's reason says the function writes nothing: "…, no statement" or
// "…, no table" at its end, "no row written", "writes nothing", "stores nothing", "nothing is
// stored", "writes no rows", "never writes", "makes no write" ("a file that holds no table" says
// nothing of what the function writes).
bool SaysNothingWritten(const QString &reason)
{
    static const QRegularExpression nothing(
        QStringLiteral("\\bno (statements?|tables?|rows?)\\s*$|\\bno (statements?|tables?|rows?) (is |are )?"
                       "(written|made|run)\\b|\\b(writes|stores|saves|changes) nothing\\b|\\bnothing (is )?"
                       "(written|stored|saved|changed)\\b|\\bwrites no (rows?|tables?|statements?)\\b|"
                       "\\bnever (writes|stores|saves)\\b|\\bmakes no writes?\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return nothing.match(reason).hasMatch();
}

QString TestOf(const WriteLog::Write &w)
{
    return QFileInfo(w.Program).fileName() + QLatin1Char(' ') +
           (w.Test.isEmpty() ? QStringLiteral("(outside any test)") : w.Test);
}

QString Listed(const QSet<QString> &items)
{
    QStringList sorted = items.values();
    sorted.sort();
    return sorted.join(QStringLiteral(", "));
}

// A few of the tests where it wrote: enough to find one.
QString Where(QStringList tests)
{
    tests.removeDuplicates();
    tests.sort();
    const qsizetype shown = std::min<qsizetype>(tests.size(), 3);
    QString out = tests.mid(0, shown).join(QStringLiteral("; "));
    if (tests.size() > shown)
        out += QStringLiteral("; %1 more").arg(tests.size() - shown);
    return out;
}

// A program run over lines on its standard input: its standard output, or why there is none.
struct Job {
    QString Program;
    QStringList Arguments;
    QByteArray Input;
    QByteArray Output = {};
    QString Error = {};
};

// Runs the jobs, as many at once as the machine has cores.
void RunAll(std::vector<Job> &jobs)
{
    const size_t atOnce = size_t(std::max(1, QThread::idealThreadCount()));
    for (size_t first = 0; first < jobs.size(); first += atOnce) {
        const size_t last = std::min(jobs.size(), first + atOnce);
        std::vector<std::unique_ptr<QProcess>> running;
        for (size_t i = first; i < last; ++i) {
            auto &process = running.emplace_back(std::make_unique<QProcess>());
            process->start(jobs[i].Program, jobs[i].Arguments);
            if (!process->waitForStarted()) {
                jobs[i].Error = QStringLiteral("%1 cannot start: %2").arg(jobs[i].Program, process->errorString());
                continue;
            }
            process->write(jobs[i].Input);
            process->closeWriteChannel();
        }
        for (size_t i = first; i < last; ++i) {
            QProcess &process = *running[i - first];
            if (!jobs[i].Error.isEmpty())
                continue;
            if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
                process.exitCode() != 0)
                jobs[i].Error = QStringLiteral("%1 failed: %2")
                                    .arg(jobs[i].Program, QString::fromUtf8(process.readAllStandardError()).trimmed());
            else
                jobs[i].Output = process.readAllStandardOutput();
        }
    }
}

// The covered lines of the registry whose function no case of the case files they name ran (a
// covered line names a function as the scan does: any of the definitions of that name there, or
// a lambda written in one, as the functions a table of actions describes).
QStringList UncoveredLines(const SuiteWrites::Registry &registry, const QHash<QString, QSet<Function>> &ranByCaseFile)
{
    QStringList uncovered;
    for (const SuiteWrites::Registry::Covered &line : registry.CoveredLines) {
        bool ran = false;
        for (const QString &caseFile : line.CaseFiles)
            for (const Function &f : ranByCaseFile.value(caseFile))
                ran = ran || (f.File == line.File && f.Name == line.Function);
        if (!ran)
            uncovered << QStringLiteral("%1:%2: covered %3 %4 names %5, but no case there ran it in this run: run "
                                        "it in a case of that file under tests/app/stalesaves, or name the case "
                                        "file that does (docs/house-checks.md, the whole run's writes)")
                             .arg(registry.Path)
                             .arg(line.Line)
                             .arg(line.File, line.Function, line.CaseFiles.join(QLatin1Char(',')));
    }
    return uncovered;
}

} // namespace SuiteWrites_detail

namespace SuiteWrites {

Registry ReadRegistry(const QString &file)
{
    Registry r;
    r.Path = file;
    QFile registry(file);
    if (!registry.open(QIODevice::ReadOnly))
        return r;
    const QStringList lines = QString::fromUtf8(registry.readAll()).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList parts = lines[n].simplified().split(QLatin1Char(' '));
        if (parts.size() < 3 || parts[0].startsWith(QLatin1Char('#')))
            continue;
        const QString &kind = parts[0], &path = parts[1], &function = parts[2];
        if (kind == QLatin1String("runner"))
            r.Runners.insert(path);
        else if (kind == QLatin1String("exempt") && function == QLatin1String("*"))
            r.Stores.insert(path);
        else if (kind == QLatin1String("exempt")) {
            r.Exempt.insert(path + QLatin1Char('\t') + function, parts.mid(3).join(QLatin1Char(' ')));
            r.ExemptLine.insert(path + QLatin1Char('\t') + function, int(n + 1));
        } else if (kind == QLatin1String("covered") && parts.size() >= 4)
            r.CoveredLines.append(
                Registry::Covered{path, function, parts[3].split(QLatin1Char(','), Qt::SkipEmptyParts), int(n + 1)});
    }
    return r;
}

void Places::Load(const QList<WriteLog::Write> &writes, const QString &scan) { Read(writes, scan, nullptr); }

void Places::Load(const QList<WriteLog::Write> &writes, const QString &scan, const Frames &frames)
{
    Read(writes, scan, &frames);
}

void Places::Read(const QList<WriteLog::Write> &writes, const QString &scan, const Frames *given)
{
    if (const QString error = WriteLog::SourcesError(); !error.isEmpty())
        m_errors << QStringLiteral("no source is known as the program's: %1").arg(error);
    QHash<QString, QSet<QString>> wanted;
    QHash<QString, QString> built; // when each program's file was written, asked once a program
    for (const WriteLog::Write &w : writes) {
        QString &now = built[w.Program];
        if (now.isEmpty())
            now = QString::number(QFileInfo(w.Program).lastModified().toMSecsSinceEpoch());
        if (w.Built != now)
            m_rebuilt.insert(w.Program);
        for (const QString &address : w.Addresses)
            if (address != QLatin1String("-"))
                wanted[w.Program].insert(address);
    }
    QStringList rebuilt = m_rebuilt.values();
    rebuilt.sort();
    for (const QString &program : rebuilt) {
        wanted.remove(program);
        m_errors << QStringLiteral("%1 was built again after it wrote to the log: its writes are not read (run the "
                                   "tests again)")
                        .arg(program);
    }
    QSet<QString> sources;
    for (const WriteLog::Write &w : writes)
        if (!WriteLog::ProgramSource(w.BeginnerFile).isEmpty())
            sources.insert(WriteLog::SourcePath(w.BeginnerFile));
    std::vector<SuiteWrites_detail::Job> reads;
    if (given) {
        m_frames = *given;
        wanted.clear();
        for (const auto &at : *given)
            for (const QList<Frame> &frames : at)
                for (const Frame &f : frames)
                    if (!WriteLog::ProgramSource(f.File).isEmpty())
                        sources.insert(f.File);
    }
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        QByteArray input;
        for (const QString &address : it.value())
            input += "0x" + address.toLatin1() + '\n';
        reads.push_back({QStringLiteral("addr2line"),
                         {QStringLiteral("-a"), QStringLiteral("-f"), QStringLiteral("-i"), QStringLiteral("-C"),
                          QStringLiteral("-e"), it.key()},
                         input});
    }
    SuiteWrites_detail::RunAll(reads);
    for (const SuiteWrites_detail::Job &read : reads) {
        const QString program = read.Arguments.last();
        if (!read.Error.isEmpty()) {
            m_errors << QStringLiteral("the stack of %1 is not read back (binutils' addr2line): %2")
                            .arg(program, read.Error);
            continue;
        }
        // Per address "0x…", then a name and a place for each function at it, innermost first:
        // "file:line", "file:line (discriminator 2)"; code without line tables says "??:0", "??:?"
        // or the unit's bare file name with "?".
        QHash<QString, QList<Frame>> &frames = m_frames[program];
        QList<Frame> *current = nullptr;
        const QList<QByteArray> lines = read.Output.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines[i]);
            if (line.startsWith(QLatin1String("0x"))) {
                bool ok = false;
                const qulonglong value = line.mid(2).toULongLong(&ok, 16);
                current = ok ? &frames[QString::number(value, 16)] : nullptr;
                continue;
            }
            if (!current || line.isEmpty() || i + 1 >= lines.size())
                continue;
            const QString place = QString::fromUtf8(lines[++i]).section(QStringLiteral(" (discriminator"), 0, 0);
            const qsizetype colon = place.lastIndexOf(QLatin1Char(':'));
            QString file = place.left(colon);
            bool numbered = false;
            const int at = place.mid(colon + 1).toInt(&numbered);
            // A name relative to the build folder (the compiler cache's) is read as that folder's.
            if (!numbered || file == QLatin1String("??"))
                file.clear();
            else
                file = WriteLog::SourcePath(file);
            if (!WriteLog::ProgramSource(file).isEmpty())
                sources.insert(file);
            current->append(Frame{file, numbered ? at : 0, line == QLatin1String("??") ? QString() : line});
        }
    }
    // The functions of the program's sources met, as the registry's scan splits them.
    QByteArray input;
    for (const QString &file : sources) {
        input += file.toUtf8() + '\n';
        m_compiled.insert(WriteLog::ProgramSource(file), file);
    }
    std::vector<SuiteWrites_detail::Job> split{
        {QStringLiteral("python3"), {scan, QStringLiteral("--functions")}, input}};
    SuiteWrites_detail::RunAll(split);
    if (!split[0].Error.isEmpty())
        m_errors << QStringLiteral("the sources are not split into functions: %1").arg(split[0].Error);
    for (const QByteArray &line : split[0].Output.split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (parts.size() >= 5)
            m_functions[parts[0]].append(Definition{parts[1].toInt(), parts[2].toInt(), parts[3],
                                                    parts[4] == QLatin1String("lambda"), 0, false,
                                                    parts.value(5).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    }
}

QList<Frame> Places::At(const QString &program, const QString &address) const
{
    return m_frames.value(program).value(address);
}

Places::Definition Places::DefinitionAt(const QString &file, int line, int lambda) const
{
    // The function, then the lambdas around the line from the outermost in.
    QList<Definition> around;
    for (const Definition &d : m_functions.value(WriteLog::SourcePath(file)))
        if (line >= d.First && line <= d.Last)
            around << d;
    // Lambdas that begin on one line stand in the order the scan wrote them: the outer one first.
    std::stable_sort(around.begin(), around.end(), [](const Definition &x, const Definition &y) {
        return x.Lambda != y.Lambda ? !x.Lambda : x.First < y.First;
    });
    if (around.isEmpty())
        return {};
    // A line inside a lambda, past the line it is written on and before the one it ends on, is
    // the lambda's code, whatever name the line tables give it.
    const int inside = int(std::count_if(around.cbegin(), around.cend(), [line](const Definition &d) {
        return d.Lambda && line > d.First && line < d.Last;
    }));
    const qsizetype at = std::min<qsizetype>(std::max(lambda, inside), around.size() - 1);
    Definition found = around.at(at);
    if (at > 0) {
        found.ParentFirst = around.at(at - 1).First;
        found.ParentLambda = around.at(at - 1).Lambda;
    }
    return found;
}

int Places::Definitions(const QString &file, const QString &name) const
{
    int n = 0;
    for (const Definition &d : m_functions.value(file))
        n += !d.Lambda && d.Name == name;
    return n;
}

int Places::Tagged(const QString &file, const QString &name, const QString &tag) const
{
    int n = 0;
    for (const Definition &d : m_functions.value(file))
        n += d.Lambda && d.Name == name && d.Head.contains(tag);
    return n;
}

QStringList Findings(const QList<WriteLog::Write> &writes, const Registry &registry,
                     const std::vector<StaleSaveCase> &cases, const Places &places, const QSet<QString> &tables)
{
    using namespace SuiteWrites_detail;
    if (writes.isEmpty())
        return {QStringLiteral("the write log holds no write: the run wrote nothing into a program's database, or no "
                               "test program kept the log")};
    QMap<QString, const StaleSaveCase *> caseNamed;
    for (const StaleSaveCase &c : cases)
        caseNamed.insert(QString::fromStdString(c.Name), &c);

    Names names;
    QHash<Function, ActionRecord> actions;        // by the action of each write
    QHash<Function, ActionRecord> onPath;         // by every function of a write's path
    QHash<Function, QSet<QString>> casesRunning;  // the cases that ran a function
    QHash<QString, QSet<Function>> ranByCaseFile; // the functions the cases of a file ran
    QStringList nobody;
    for (const WriteLog::Write &w : writes) {
        if (places.Rebuilt(w.Program))
            continue;
        const Attribution a = Attribute(w, registry, places, names);
        const StaleSaveCase *underCase = caseNamed.value(w.Case);
        if (underCase)
            for (const Function &f : a.ProgramFunctions) {
                casesRunning[f].insert(w.Case);
                ranByCaseFile[QString::fromStdString(underCase->File)].insert(f);
            }
        if (a.Who == Attribution::To::Nobody || a.Who == Attribution::To::Unplaced ||
            a.Who == Attribution::To::Detached) {
            nobody << (a.Who == Attribution::To::Nobody
                           ? QStringLiteral("a write of %1 (%2) has neither a program function nor a test above it: "
                                            "%3; %4")
                       : a.Who == Attribution::To::Unplaced
                           ? QStringLiteral("a write of %1 (%2) passes through code without line tables between the "
                                            "test and the write: which function of the program it is, the writer's or "
                                            "a caller's, cannot be told: %3; %4")
                           : QStringLiteral("a write of %1 (%2) is run by the event loop or a thread with no function "
                                            "of the program above it but the stores and the database layer: the "
                                            "action behind it cannot be told: %3; %4"))
                          .arg(w.Table, TestOf(w), a.Stack,
                               QLatin1String(a.Who == Attribution::To::Unplaced ? kLineTables : kCallFromProgram));
            continue;
        }
        if (a.Who != Attribution::To::Action || !w.Database)
            continue;
        for (const Function &f : a.Path) {
            ActionRecord &p = onPath[f];
            p.Action = f;
            p.Tests << TestOf(w);
            if (w.Table != QLatin1String("*"))
                p.Tables.insert(w.Table);
        }
        ActionRecord &r = actions[a.Action];
        r.Action = a.Action;
        r.Tests << TestOf(w);
        if (w.Table == QLatin1String("*"))
            continue;
        r.Tables.insert(w.Table);
        r.TableTests[w.Table] << TestOf(w);
        if (!w.InTransaction || !w.ReadBefore.contains(w.Table))
            r.Unread.insert(w.Table);
        if (a.Outside || !a.LeftOpenBy.File.isEmpty()) {
            (a.Outside ? r.Outside : r.LeftOpen[a.LeftOpenBy]).insert(w.Table);
            r.OutsideTests << TestOf(w);
        }
    }
    const auto inOrder = [&names](QHash<Function, ActionRecord> &records) {
        QList<ActionRecord> ordered;
        for (ActionRecord &r : records) {
            r.Named = r.Action.File + QLatin1Char(' ') + names.Of(r.Action);
            ordered << r;
        }
        std::sort(ordered.begin(), ordered.end(),
                  [](const ActionRecord &x, const ActionRecord &y) { return x.Named < y.Named; });
        return ordered;
    };
    const QList<ActionRecord> ordered = inOrder(actions);
    const QList<ActionRecord> path = inOrder(onPath);

    QStringList outside, uncased, unlooked;
    for (const ActionRecord &r : ordered)
        if (!r.Outside.isEmpty())
            outside << QStringLiteral("%1 writes %2 outside any transaction (%3): %4")
                           .arg(r.Named, Listed(r.Outside), Where(r.OutsideTests), QLatin1String(kBeginTransaction));
    for (const ActionRecord &r : ordered)
        for (auto it = r.LeftOpen.cbegin(); it != r.LeftOpen.cend(); ++it)
            outside << QStringLiteral("%1 writes %2 inside a transaction that %3 began and left open (%4): %5")
                           .arg(r.Named, Listed(it.value()), it.key().File + QLatin1Char(' ') + names.Of(it.key()),
                                Where(r.OutsideTests), QLatin1String(kBeginTransaction));
    // Every function of a write's path, the action among them: run by a case, or exempt by a line
    // that names it alone and gives a reason other than that it writes nothing.
    for (const ActionRecord &r : path) {
        const Function &f = r.Action;
        if (!casesRunning.value(f).isEmpty())
            continue;
        const QString written = r.Tables.isEmpty() ? QStringLiteral("the whole file") : Listed(r.Tables);
        // A lambda by the exempt line that tags it: the function it is written in and a word its
        // statement holds before it.
        QString key = f.File + QLatin1Char('\t') + f.Name;
        int definitions = places.Definitions(places.Compiled(f.File), f.Name);
        if (f.Lambda) {
            const auto tagged = std::find_if(f.Head.cbegin(), f.Head.cend(), [&](const QString &word) {
                return registry.Exempt.contains(key + QLatin1Char('[') + word + QLatin1Char(']'));
            });
            key = tagged == f.Head.cend() ? QString() : key + QLatin1Char('[') + *tagged + QLatin1Char(']');
            definitions = key.isEmpty() ? 0 : places.Tagged(places.Compiled(f.File), f.Name, *tagged);
        }
        if (!registry.Exempt.contains(key))
            uncased << QStringLiteral("%1 writes %2 and no stale-save case runs it (%3): %4")
                           .arg(r.Named, written, Where(r.Tests), QLatin1String(kAddCase));
        else if (definitions > 1)
            uncased << QStringLiteral("%1 writes %2 and no stale-save case runs it; the registry's exempt line "
                                      "names %3 %4 there, not this one (%5): %6")
                           .arg(r.Named, written)
                           .arg(definitions)
                           .arg(f.Lambda ? QStringLiteral("lambdas of that tag")
                                         : QStringLiteral("functions of that name"),
                                Where(r.Tests), QLatin1String(kAddCase));
        else if (const QString reason = registry.Exempt.value(key); SaysNothingWritten(reason))
            uncased << QStringLiteral("%1 writes %2, where its exempt line%3 says it writes nothing (%4) (%5): %6")
                           .arg(r.Named, written,
                                registry.ExemptLine.contains(key)
                                    ? QStringLiteral(" (%1:%2)").arg(registry.Path).arg(registry.ExemptLine.value(key))
                                    : QString(),
                                reason, Where(r.Tests), QLatin1String(kTrueReason));
    }
    for (const ActionRecord &r : ordered) {
        const QSet<QString> ran = casesRunning.value(r.Action);
        if (ran.isEmpty())
            continue;
        // A table counts as looked at where a case that ran the action has another workstation
        // write it or names it as replaced by design, or where the log shows every write of it by
        // the action preceded by its own transaction's query of it.
        QSet<QString> looked = r.Tables - r.Unread;
        for (const QString &name : ran)
            looked |= TablesLookedAt(*caseNamed.value(name));
        const QSet<QString> missing = (r.Tables & tables) - looked;
        // The tests that wrote those tables, not every test of the action.
        QStringList wrote;
        for (const QString &table : missing)
            wrote << r.TableTests.value(table);
        if (!missing.isEmpty())
            unlooked << QStringLiteral("%1 writes %2 where none of its cases (%3) has another workstation change a "
                                       "row, nor names the table as replaced by design, nor reads it first inside "
                                       "its own transaction (%4): %5")
                            .arg(r.Named, Listed(missing), Listed(ran), Where(wrote), QLatin1String(kLookAtTable));
    }
    nobody.removeDuplicates();
    return outside + uncased + unlooked + UncoveredLines(registry, ranByCaseFile) + nobody + places.Errors();
}

} // namespace SuiteWrites
