#include "support/PrintQueue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// How long one job may take from the queue to its file (a loaded CI machine is slow).
constexpr int kJobTimeoutMs = 120000;

QString Env(const char *name) { return qEnvironmentVariable(name); }

// A tool's standard output; a tool that cannot run or fails fails the test.
QString Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << args.join(' ').toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The queue's jobs ("all" or "not-completed") by number.
QSet<int> Jobs(const QString &which)
{
    QSet<int> ids;
    const QString prefix = PrintQueue::Name() + QLatin1Char('-');
    const QString out =
        Run(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o"), PrintQueue::Name()});
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString job = line.section(QLatin1Char(' '), 0, 0);
        if (job.startsWith(prefix))
            ids.insert(job.mid(prefix.size()).toInt());
    }
    return ids;
}

// Holds the lock that takes the jobs of test programs running side by side one at a time (taken
// again inside a hold of this process's, it is held already).
class QueueLock {
public:
    QueueLock()
    {
        if (Depth()++ > 0)
            return;
        m_fd = ::open(QFile::encodeName(QDir(Env("KELMORA_PRINT_OUT")).filePath(QStringLiteral(".lock"))).constData(),
                      O_CREAT | O_RDWR | O_CLOEXEC, 0644);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~QueueLock()
    {
        --Depth();
        if (m_fd >= 0)
            ::close(m_fd); // releases the lock
    }
    static int &Depth()
    {
        static int depth = 0;
        return depth;
    }
    QueueLock(const QueueLock &) = delete;
    QueueLock &operator=(const QueueLock &) = delete;

private:
    int m_fd = -1;
};

// The file that cups-pdf wrote for a job: its title with the label "job_<n>".
QString JobFile(int id)
{
    const QRegularExpression label(QStringLiteral("(^|[-_])job_%1([-_.]|$)").arg(id));
    const QDir out(Env("KELMORA_PRINT_OUT"));
    for (const QString &name : out.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        if (label.match(name).hasMatch())
            return out.filePath(name);
    return QString();
}

// Whether the text of a page runs up the sheet: most of its words of two characters or more
// stand taller than wide (pdftotext -bbox output of one page).
bool Turned(const QString &bbox)
{
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int up = 0, across = 0;
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5).size() < 2)
            continue;
        const double w = m.captured(3).toDouble() - m.captured(1).toDouble();
        const double h = m.captured(4).toDouble() - m.captured(2).toDouble();
        (h > w ? up : across) += 1;
    }
    return up > across;
}

void Read(PrintedPdf &pdf)
{
    const QString info = Run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("100000"), pdf.path});
    static const QRegularExpression size(QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression rot(QStringLiteral("^Page\\s+\\d+ rot:\\s+(\\d+)"),
                                        QRegularExpression::MultilineOption);
    auto rots = rot.globalMatch(info);
    for (auto sizes = size.globalMatch(info); sizes.hasNext();) {
        const auto s = sizes.next();
        PrintedPage page;
        page.sheet = QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
        if (rots.hasNext() && rots.next().captured(1).toInt() % 180 == 90)
            page.sheet.transpose();
        pdf.pages << page;
    }
    // Pages end in a form feed in both outputs of pdftotext.
    const QStringList texts =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.path, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    const QStringList boxes = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf.path, QStringLiteral("-")})
                                  .split(QStringLiteral("</page>"));
    for (qsizetype i = 0; i < pdf.pages.size(); ++i) {
        pdf.pages[i].text = texts.value(i);
        pdf.pages[i].turned = Turned(boxes.value(i));
    }
    // pdffonts: name, type (words), encoding, then emb, sub, uni and the object's two numbers.
    const QStringList lines = Run(QStringLiteral("pdffonts"), {pdf.path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(2)) {
        const QStringList cols = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (cols.size() < 7)
            continue;
        pdf.fonts << cols.front();
        if (cols[cols.size() - 5] != QLatin1String("yes"))
            pdf.unembedded << cols.front();
    }
}

} // namespace

QString PrintedPdf::Text() const
{
    QString all;
    for (const PrintedPage &p : pages)
        all += p.text;
    return all;
}

namespace PrintQueue {

QString Name() { return Env("KELMORA_PRINT_QUEUE"); }

QString Missing()
{
    QString why;
    if (Env("KELMORA_PRINT_QUEUE").isEmpty() || Env("KELMORA_PRINT_OUT").isEmpty() || Env("CUPS_SERVER").isEmpty()) {
        why = Env("KELMORA_PRINT_SKIP");
        if (why.isEmpty())
            why = QStringLiteral("the tests run outside scripts/print-system.sh");
    }
    if (!why.isEmpty() && Env("KELMORA_PRINT_REQUIRED") == QLatin1String("1"))
        ADD_FAILURE() << "this run requires the print system: " << why.toStdString();
    return why;
}

PrintedPdf Capture(const std::function<void()> &print)
{
    PrintedPdf pdf;
    const QueueLock lock;
    const QSet<int> before = Jobs(QStringLiteral("all"));
    print();
    QSet<int> added = Jobs(QStringLiteral("all")) - before;
    if (added.isEmpty())
        return pdf;
    if (added.size() > 1)
        ADD_FAILURE() << added.size() << " jobs went to the queue where one was expected";
    const int id = *std::min_element(added.cbegin(), added.cend());

    const QDeadlineTimer deadline(kJobTimeoutMs);
    while (Jobs(QStringLiteral("not-completed")).contains(id)) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "job " << id << " did not end within " << kJobTimeoutMs / 1000 << " s";
            return pdf;
        }
        QThread::msleep(50);
    }
    const QString written = JobFile(id);
    if (written.isEmpty()) {
        ADD_FAILURE() << "job " << id << " ended without a PDF in " << Env("KELMORA_PRINT_OUT").toStdString()
                      << " (see the print system's logs)";
        return pdf;
    }
    // Named after the test for the people who look at it (the queue names it by its title).
    // The job numbers differ from run to run: the first job of a test clears the test's files of
    // earlier runs, so that only this run's stay beside each other.
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString testName =
        QStringLiteral("%1.%2").arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QDir out(Env("KELMORA_PRINT_OUT"));
    static QString cleared;
    if (cleared != testName) {
        cleared = testName;
        for (const QString &old : out.entryList({testName + QStringLiteral("-job_*.pdf")}, QDir::Files))
            out.remove(old);
    }
    pdf.path = out.filePath(QStringLiteral("%1-job_%2.pdf").arg(testName).arg(id));
    if (!QFile::rename(written, pdf.path))
        pdf.path = written;
    Read(pdf);
    return pdf;
}

void WhileRejecting(const std::function<void()> &run)
{
    const QueueLock lock;
    const QString queue = Name();
    if (QProcess::execute(QStringLiteral("cupsreject"), {queue}) != 0)
        ADD_FAILURE() << "cupsreject " << queue.toStdString() << " failed";
    run();
    if (QProcess::execute(QStringLiteral("cupsaccept"), {queue}) != 0)
        ADD_FAILURE() << "cupsaccept " << queue.toStdString() << " failed";
}

} // namespace PrintQueue
