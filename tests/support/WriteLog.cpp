/*
 * Turns the writes that Connection reports into tab-separated lines of a per-process file, and
 * reads such files back into Write records. Install sets a watch that joins each write with the
 * running test, the case of the current CaseScope, the function that began the transaction and the
 * call stack. A static initialiser at the end installs it when the environment names a folder.
 * SourceOf stands apart from the logging: it tells program sources from test sources by the
 * build's list, loaded at first use. Install and Read share one field order, so a change to either
 * needs the other.
 */
#include "support/WriteLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <link.h>
#include <memory>
#include <unistd.h>
#include <utility>
#include <vector>

namespace WriteLog_detail {

// The stale-save case whose action runs now (CaseScope).
QString &CurrentCase()
{
    // A function-local static exists from its first use, so the name can be asked for even while
    // other static objects are still being initialised, when the watch may already be in place.
    static QString name;
    return name;
}

// Where the executable's code lies in this process: its load bias and its executable segments.
struct ProgramCode {
    uintptr_t Bias = 0;
    std::vector<std::pair<uintptr_t, uintptr_t>> Ranges;

    bool Holds(uintptr_t address) const
    {
        // The ranges are half-open: with a segment from 0x1000 to 0x2000, 0x1fff is inside and
        // 0x2000 is not.
        for (const auto &[from, to] : Ranges)
            if (address >= from && address < to)
                return true;
        return false;
    }
};

const ProgramCode &Code()
{
    static const ProgramCode code = [] {
        ProgramCode c;
        // The first object dl_iterate_phdr names is the executable itself.
        dl_iterate_phdr(
            [](dl_phdr_info *info, size_t, void *data) {
                auto *into = static_cast<ProgramCode *>(data);
                into->Bias = info->dlpi_addr;
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr) &segment = info->dlpi_phdr[i];
                    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X))
                        into->Ranges.emplace_back(info->dlpi_addr + segment.p_vaddr,
                                                  info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
                }
                // A non-zero answer ends the walk, so no shared library's segments join the
                // executable's.
                return 1;
            },
            &c);
        return c;
    }();
    return code;
}

// The call stack at the write as the log keeps it: each return address in the executable as the
// address inside its call ("4a3f0c", less the bias), "-" for a shared library's.
QString Stack()
{
    void *frames[256];
    // Frames come innermost first; a stack deeper than 256 frames loses its outermost callers.
    const int n = backtrace(frames, 256);
    const ProgramCode &code = Code();
    QString out;
    for (int i = 0; i < n; ++i) {
        const auto address = reinterpret_cast<uintptr_t>(frames[i]);
        if (i)
            out += QLatin1Char(',');
        // A return address is the instruction after the call, which may already belong to the next
        // source line; one less falls inside the call. With a bias of 0x555555554000, the return
        // address 0x5555559f7f0d is logged as 4a3f0c, whatever address the executable is loaded
        // at.
        if (code.Holds(address))
            out += QString::number(qulonglong(address - code.Bias - 1), 16);
        else
            out += QLatin1Char('-');
    }
    return out;
}

QString CurrentTest()
{
    // GoogleTest gives null while no test runs; the field is then empty.
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name())
                : QString();
}

QString Executable() { return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(); }

// A field of a line: no tab or line end inside.
QString Field(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The build's list of sources (program-sources.txt): each file's owner and name, by its absolute
// path.
struct SourceList {
    QString Build;  // the build folder, which a relative name is relative to
    QString Source; // the source tree
    QHash<QString, WriteLog::Source> Files;
    QString Error;
};

const SourceList &Sources()
{
    // Read once per process. When the list cannot be opened, Files stays empty and SourceOf goes
    // by folders alone.
    static const SourceList list = [] {
        SourceList l;
        const QString path = QStringLiteral(KELMORA_PROGRAM_SOURCES);
        l.Build = QFileInfo(path).absolutePath();
        l.Source = QDir::cleanPath(QStringLiteral(KELMORA_SOURCE_DIR));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            l.Error = QStringLiteral("%1 cannot be read (%2): configure the build again").arg(path, file.errorString());
            return l;
        }
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
            if (parts.size() < 3)
                continue;
            // A file may be listed several times, and the order does not matter: a test's entry
            // followed by a program's ends as Program, and in the reverse order the else branch
            // leaves the Program entry alone.
            WriteLog::Source &s = l.Files[QDir::cleanPath(parts[1])];
            // A source a target of the program compiles is the program's, whoever else compiles it.
            if (parts[0] == QLatin1String("program"))
                s = WriteLog::Source{WriteLog::Source::Of::Program, parts[2]};
            else if (s.Owner != WriteLog::Source::Of::Program)
                s = WriteLog::Source{WriteLog::Source::Of::Test, QString()};
        }
        return l;
    }();
    return list;
}

} // namespace WriteLog_detail

namespace WriteLog {

QString SourcePath(const QString &file)
{
    // With the build folder /w/build, "../src/core/a.cpp" becomes /w/src/core/a.cpp, the same
    // cleaned form the keys of Files have.
    return QDir::cleanPath(QDir::isRelativePath(file) ? QDir(WriteLog_detail::Sources().Build).filePath(file) : file);
}

Source SourceOf(const QString &file)
{
    if (file.isEmpty())
        return {};
    const WriteLog_detail::SourceList &list = WriteLog_detail::Sources();
    const QString path = SourcePath(file);
    if (const auto it = list.Files.constFind(path); it != list.Files.cend())
        return *it;
    // The added slash keeps a sibling folder out: /w/kelmora-old/a.cpp is not below /w/kelmora.
    const auto below = [&path](const QString &folder) { return path.startsWith(folder + QLatin1Char('/')); };
    // The build folder is ruled out first because it may lie inside the source tree, where a
    // generated file would otherwise count as a test's.
    if (below(list.Build) || !below(list.Source))
        return {};
    const QString name = path.mid(list.Source.size() + 1);
    if (name.startsWith(QLatin1String("src/")))
        return Source{Source::Of::Program, name};
    return Source{Source::Of::Test, QString()};
}

QString ProgramSource(const QString &file)
{
    const Source s = SourceOf(file);
    return s.Owner == Source::Of::Program ? s.Name : QString();
}

QString SourcesError() { return WriteLog_detail::Sources().Error; }

// Keeps the name that was set before, so scopes can nest: when an inner one ends, the outer case
// is current again. They must end in the reverse order of their making.
CaseScope::CaseScope(const QString &caseName) : m_before(std::exchange(WriteLog_detail::CurrentCase(), caseName)) {}

CaseScope::~CaseScope() { WriteLog_detail::CurrentCase() = m_before; }

Connection::WriteWatch Install(const QString &folder)
{
    QDir().mkpath(folder);
    // The process id gives each test program a file of its own, so programs running side by side
    // do not mix their lines.
    const QString path = QDir(folder).filePath(QStringLiteral("writes-%1.tsv").arg(qint64(::getpid())));
    const QString program = WriteLog_detail::Executable();
    const QString built = QString::number(QFileInfo(program).lastModified().toMSecsSinceEpoch());
    auto seen = std::make_shared<QSet<QString>>();
    // The earlier watch is known only when SetWriteWatch returns, after the lambda has been made;
    // through the shared pointer the lambda sees the value assigned then.
    auto before = std::make_shared<Connection::WriteWatch>();
    *before = Connection::SetWriteWatch([seen, before, path, program, built](const Connection::Write &w) {
        if (*before)
            (*before)(w);
        // Whether it is the program's database (the settings' Kelmora.mdb), not a price archive
        // or a backup set: only its writes are actions; the others show which functions ran.
        const bool database =
            QFileInfo(w.File).fileName().compare(QLatin1String("Kelmora.mdb"), Qt::CaseInsensitive) == 0;
        using WriteLog_detail::Field;
        const bool open = !w.Action.isEmpty();
        // Fourteen fields, the count Read checks for; Field keeps a tab inside a value from adding
        // a fifteenth.
        const QStringList fields{QStringLiteral("W"),
                                 Field(program),
                                 built,
                                 Field(WriteLog_detail::CurrentTest()),
                                 Field(WriteLog_detail::CurrentCase()),
                                 Field(w.Table),
                                 database ? QStringLiteral("1") : QStringLiteral("0"),
                                 open ? QStringLiteral("1") : QStringLiteral("0"),
                                 Field(w.Action),
                                 Field(w.ActionFile),
                                 QString::number(w.ActionLine),
                                 Field(w.ActionFunction),
                                 Field(w.ReadBefore.join(QLatin1Char(','))),
                                 WriteLog_detail::Stack()};
        const QString line = fields.join(QLatin1Char('\t'));
        // The whole line is the key: a loop that repeats a write with the same stack and fields is
        // logged once, while the same write in another test makes a new line.
        if (seen->contains(line))
            return;
        seen->insert(line);
        // Opened and closed for each new line, so what was logged is already in the file if the
        // process ends abruptly later.
        QFile log(path);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write((line + QLatin1Char('\n')).toUtf8());
    });
    return *before;
}

QList<Write> Read(const QString &folder, int *unread)
{
    QList<Write> writes;
    int notRead = 0;
    // Sorted by name as text, so writes-10.tsv comes before writes-9.tsv.
    for (const QFileInfo &file :
         QDir(folder).entryInfoList({QStringLiteral("writes-*.tsv")}, QDir::Files, QDir::Name)) {
        QFile log(file.filePath());
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : log.readAll().split('\n')) {
            // The piece after the last line end is empty and must not count as unread.
            if (line.isEmpty())
                continue;
            const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
            if (parts.size() != 14 || parts[0] != QLatin1String("W")) {
                ++notRead;
                continue;
            }
            // parts[0] is the mark "W"; parts[1] to parts[13] fill the members of Write in their
            // declared order. Swapping two QString members there would still compile and mix up
            // their values.
            writes.append(Write{parts[1], parts[2], parts[3], parts[4], parts[5], parts[6] == QLatin1String("1"),
                                parts[7] == QLatin1String("1"), parts[8], parts[9], parts[10].toInt(), parts[11],
                                parts[12].split(QLatin1Char(','), Qt::SkipEmptyParts),
                                parts[13].split(QLatin1Char(','), Qt::SkipEmptyParts)});
        }
    }
    if (unread)
        *unread = notRead;
    return writes;
}

} // namespace WriteLog

namespace WriteLog_detail {

// Installed as the test program starts, when the run asks for it.
[[maybe_unused]] const bool kWriteLogInstalled = [] {
    // This runs during static initialisation, so Install must not need anything main sets up, such
    // as the QApplication.
    const QString folder = qEnvironmentVariable("KELMORA_WRITE_LOG");
    if (folder.isEmpty())
        return false;
    WriteLog::Install(folder);
    return true;
}();

} // namespace WriteLog_detail
