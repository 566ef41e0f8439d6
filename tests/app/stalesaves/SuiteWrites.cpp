#include "app/stalesaves/SuiteWrites.h"

#include "app/stalesaves/StaleSaveCase.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <memory>

namespace SuiteWrites_detail {

// What a frame is, by its source file and the registry (a shared library's frame, Qt's, SQLite's,
// the C library's, is logged as "-" and passed over).
enum class Kind {
    Test,    // code without line tables (a test's, GoogleTest's) or a test's source
    Foreign, // a header of the system or a file the build made (moc), compiled into the program
    Runner,  // the database layer
    Store,   // a store or its helper: a file the registry exempts whole
    Program, // any other function of the program
};

Kind KindOfFile(const QString &file, const SuiteWrites::Registry &registry)
{
    if (file.isEmpty())
        return Kind::Test;
    const QString source = WriteLog::ProgramSource(file);
    if (source.isEmpty())
        return file.contains(QLatin1String("/tests/")) ? Kind::Test : Kind::Foreign;
    if (registry.Runners.contains(source))
        return Kind::Runner;
    if (registry.Stores.contains(source))
        return Kind::Store;
    return Kind::Program;
}

bool OfProgram(Kind kind) { return kind == Kind::Runner || kind == Kind::Store || kind == Kind::Program; }

// A function of the program: its source file ("src/...") and its name there.
struct Function {
    QString File;
    QString Name;
    bool operator==(const Function &) const = default;
    QString Named() const { return File + QLatin1Char(' ') + Name; }
};
size_t qHash(const Function &f, size_t seed = 0) { return ::qHash(f.File, seed) ^ ::qHash(f.Name, seed); }

// The function named at a line of a source file ("" where none is: the line stands for it).
Function FunctionOf(const QString &file, int line, const QString &name)
{
    return Function{WriteLog::ProgramSource(file), name.isEmpty() ? QStringLiteral("(line %1)").arg(line) : name};
}

// Whom a write is laid to.
struct Attribution {
    enum class To { Action, Test, Nobody } Who = To::Nobody;
    Function Action;
    bool Outside = false;             // no transaction was open
    QList<Function> ProgramFunctions; // the program's functions on the stack below the test's code
    QString Stack;                    // the stack as read, for a write laid to nobody
};

Attribution Attribute(const WriteLog::Write &w, const SuiteWrites::Registry &registry,
                      const SuiteWrites::Places &places)
{
    Attribution a;
    bool started = false, caller = false, test = false;
    QStringList seen;
    for (qsizetype i = 0; i < w.Addresses.size() && !test; ++i) {
        if (w.Addresses[i] == QLatin1String("-")) {
            seen << QStringLiteral("-");
            continue;
        }
        for (const SuiteWrites::Frame &f : places.At(w.Program, w.Addresses[i])) {
            seen << (f.Compiled.isEmpty() ? QStringLiteral("?") : f.Compiled.section(QLatin1Char('('), 0, 0));
            const Kind kind = KindOfFile(f.File, registry);
            // The write watch and the test's log stand innermost: the stack begins at the first
            // frame of the program (the database layer).
            if (!started && !OfProgram(kind))
                continue;
            started = true;
            if (kind == Kind::Test) {
                test = true;
                break;
            }
            if (!OfProgram(kind))
                continue;
            a.ProgramFunctions << FunctionOf(f.File, f.Line, f.Function);
            if (kind == Kind::Program && !caller) {
                caller = true;
                a.Action = a.ProgramFunctions.last();
            }
        }
    }
    if (w.InTransaction && KindOfFile(w.BeginnerFile, registry) == Kind::Program) {
        a.Who = Attribution::To::Action;
        a.Action = FunctionOf(w.BeginnerFile, w.BeginnerLine, places.FunctionAt(w.BeginnerFile, w.BeginnerLine));
        a.ProgramFunctions << a.Action;
    } else if (caller) {
        a.Who = Attribution::To::Action;
        a.Outside = !w.InTransaction;
    } else if (started) {
        a.Who = Attribution::To::Test;
    } else {
        a.Stack = seen.join(QStringLiteral(" < "));
    }
    return a;
}

// What the run's writes say of one action.
struct ActionRecord {
    Function Action;
    QSet<QString> Tables;
    QSet<QString> Outside; // tables written outside any transaction
    QStringList Tests;     // where it wrote ("test_billing_urikake UrikakeTest.Saves")
    QStringList OutsideTests;
};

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
        else if (kind == QLatin1String("exempt"))
            r.Exempt.insert(path + QLatin1Char('\t') + function, parts.mid(3).join(QLatin1Char(' ')));
        else if (kind == QLatin1String("covered") && parts.size() >= 4)
            r.CoveredLines.append(
                Registry::Covered{path, function, parts[3].split(QLatin1Char(','), Qt::SkipEmptyParts), int(n + 1)});
    }
    return r;
}

void Places::Load(const QList<WriteLog::Write> &writes, const QString &scan)
{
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
            sources.insert(w.BeginnerFile);
    std::vector<SuiteWrites_detail::Job> reads;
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
            if (!numbered || !file.startsWith(QLatin1Char('/')))
                file.clear();
            if (!WriteLog::ProgramSource(file).isEmpty())
                sources.insert(file);
            current->append(Frame{file, numbered ? at : 0, QString(), line == QLatin1String("??") ? QString() : line});
        }
    }
    // The functions of the program's sources met, as the registry's scan splits them.
    QByteArray input;
    for (const QString &file : sources)
        input += file.toUtf8() + '\n';
    std::vector<SuiteWrites_detail::Job> split{
        {QStringLiteral("python3"), {scan, QStringLiteral("--functions")}, input}};
    SuiteWrites_detail::RunAll(split);
    if (!split[0].Error.isEmpty())
        m_errors << QStringLiteral("the sources are not split into functions: %1").arg(split[0].Error);
    for (const QByteArray &line : split[0].Output.split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (parts.size() == 4)
            m_functions[parts[0]].append(Span{parts[1].toInt(), parts[2].toInt(), parts[3]});
    }
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it)
        for (QList<Frame> &frames : it.value())
            for (Frame &f : frames)
                f.Function = FunctionAt(f.File, f.Line);
}

QList<Frame> Places::At(const QString &program, const QString &address) const
{
    return m_frames.value(program).value(address);
}

QString Places::FunctionAt(const QString &file, int line) const
{
    for (const Span &s : m_functions.value(file))
        if (line >= s.First && line <= s.Last)
            return s.Name;
    return QString();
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

    QMap<QString, ActionRecord> actions;          // by Function::Named()
    QHash<Function, QSet<QString>> casesRunning;  // the cases that ran a function
    QHash<QString, QSet<Function>> ranByCaseFile; // the functions the cases of a file ran
    QStringList nobody;
    for (const WriteLog::Write &w : writes) {
        if (places.Rebuilt(w.Program))
            continue;
        const Attribution a = Attribute(w, registry, places);
        if (const StaleSaveCase *c = caseNamed.value(w.Case))
            for (const Function &f : a.ProgramFunctions) {
                casesRunning[f].insert(w.Case);
                ranByCaseFile[QString::fromStdString(c->File)].insert(f);
            }
        if (a.Who == Attribution::To::Nobody) {
            nobody << QStringLiteral("a write of %1 (%2) has neither a program function nor a test above it: %3")
                          .arg(w.Table, TestOf(w), a.Stack);
            continue;
        }
        if (a.Who != Attribution::To::Action || !w.Database)
            continue;
        ActionRecord &r = actions[a.Action.Named()];
        r.Action = a.Action;
        r.Tests << TestOf(w);
        if (w.Table == QLatin1String("*"))
            continue;
        r.Tables.insert(w.Table);
        if (a.Outside) {
            r.Outside.insert(w.Table);
            r.OutsideTests << TestOf(w);
        }
    }

    QStringList outside, uncased, unlooked, uncovered;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it) {
        const ActionRecord &r = it.value();
        const Function &action = r.Action;
        if (!r.Outside.isEmpty())
            outside << QStringLiteral("%1 writes %2 outside any transaction (%3)")
                           .arg(it.key(), Listed(r.Outside), Where(r.OutsideTests));
        const QSet<QString> ran = casesRunning.value(action);
        if (ran.isEmpty()) {
            if (!registry.Exempt.contains(action.File + QLatin1Char('\t') + action.Name))
                uncased << QStringLiteral("%1 writes %2 and no stale-save case runs it (%3)")
                               .arg(it.key(), r.Tables.isEmpty() ? QStringLiteral("the whole file") : Listed(r.Tables),
                                    Where(r.Tests));
            continue;
        }
        QSet<QString> looked;
        for (const QString &name : ran)
            looked |= TablesLookedAt(*caseNamed.value(name));
        const QSet<QString> missing = (r.Tables & tables) - looked;
        if (!missing.isEmpty())
            unlooked << QStringLiteral("%1 writes %2 where none of its cases (%3) has another workstation change a "
                                       "row, nor names the table as replaced by design (%4)")
                            .arg(it.key(), Listed(missing), Listed(ran), Where(r.Tests));
    }
    for (const Registry::Covered &line : registry.CoveredLines) {
        bool ran = false;
        for (const QString &caseFile : line.CaseFiles)
            ran = ran || ranByCaseFile.value(caseFile).contains(Function{line.File, line.Function});
        if (!ran)
            uncovered << QStringLiteral("%1:%2: covered %3 %4 names %5, but no case there ran it in this run")
                             .arg(registry.Path)
                             .arg(line.Line)
                             .arg(line.File, line.Function, line.CaseFiles.join(QLatin1Char(',')));
    }
    nobody.removeDuplicates();
    return outside + uncased + unlooked + uncovered + nobody + places.Errors();
}

} // namespace SuiteWrites
