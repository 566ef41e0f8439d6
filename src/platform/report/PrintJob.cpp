#include "platform/report/PrintJob.h"

#include "platform/os/FileSystem.h"
#include "platform/os/PrivateTempFile.h"
#include "platform/runtime/AppError.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include <cups/cups.h>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrintJob {
namespace {

const QString kSource = QStringLiteral("PrintJob");
// The job's file: "kelmora-print.pdf" in a folder "kelmora-print-<uid>.XXXXXX" of its own.
const QString kJobKind = QStringLiteral("kelmora-print");
const QString kJobFile = QStringLiteral("kelmora-print.pdf");

// Long enough for a print server across a slow network, short enough that a clerk is not left
// before a program that seems to hang.
int &AnswerMs()
{
    static int ms = 10000;
    return ms;
}

HandOverHook &Hook()
{
    static HandOverHook hook;
    return hook;
}

QString PrinterWords(const QString &printer) { return printer.isEmpty() ? QStringLiteral("既定のプリンタ") : printer; }

[[noreturn]] void Refuse(const QString &printer, const QString &cause, const QString &detail = QString())
{
    AppError::RaiseWithDetail(
        ERR_APP,
        QStringLiteral("プリンタ '%1' に印刷できません。%2\n何も印刷していません。").arg(PrinterWords(printer), cause),
        kSource, detail);
}

// The bound in whole seconds, as the clerk reads it.
int Seconds() { return (AnswerMs() + 999) / 1000; }

// What the clerk reads after the silence, before "何も印刷していません。".
const QString kSilenceAdvice = QStringLiteral("印刷システム (CUPS) が動いているか確かめてください。");
// The words of a job that went whole and was not answered.
const QString kSentUnanswered = QStringLiteral("に印刷データを送りましたが、");

[[noreturn]] void RefuseSilence(const QString &printer)
{
    Refuse(printer, QStringLiteral("印刷システムが %1 秒待っても応答しません。").arg(Seconds()) + kSilenceAdvice);
}

// A connection of its own to the print system, on which every wait for an answer is bounded.
class Link {
public:
    Link()
    {
        QElapsedTimer took;
        took.start();
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, AnswerMs(), nullptr);
        if (m_http)
            httpSetTimeout(m_http, AnswerMs() / 1000.0, &Link::OnSilence, this);
        else
            m_silent = took.elapsed() >= AnswerMs();
    }
    ~Link()
    {
        Disarm();
        if (m_http)
            httpClose(m_http);
    }
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;
    http_t *Http() const { return m_http; }
    // The print system took the connection, or was asked, and kept silent past the bound.
    bool Silent() const { return m_silent; }

    // Each wait alone ends at the bound; a print system that spreads its answer byte by byte over
    // waits shorter than that is ended here: from now on, the whole answer comes within the bound
    // or the connection is shut (its waits end at once, as after a silence) until Disarm.
    void Arm() const
    {
        Disarm();
        if (!m_http)
            return;
        m_watch = std::thread([this, fd = httpGetFd(m_http), ms = AnswerMs()] {
            std::unique_lock<std::mutex> hold(m_lock);
            if (!m_changed.wait_for(hold, std::chrono::milliseconds(ms), [this] { return m_disarmed; })) {
                m_silent = true;
                // Only the connection armed: one the client library opened again in its place has
                // another number, and a number let go of may be another part's by now.
                if (httpGetFd(m_http) == fd)
                    ::shutdown(fd, SHUT_RDWR);
            }
        });
    }
    void Disarm() const
    {
        if (!m_watch.joinable())
            return;
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_disarmed = true;
        }
        m_changed.notify_all();
        m_watch.join();
        m_disarmed = false;
    }

private:
    static int OnSilence(http_t *, void *self)
    {
        static_cast<Link *>(self)->m_silent = true;
        return 0; // the request ends here, as failed
    }
    http_t *m_http = nullptr;
    mutable std::atomic<bool> m_silent{false};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    mutable bool m_disarmed = false;
    mutable std::thread m_watch;
};

// The options as the print system takes them.
int AddOptions(const Options &o, cups_option_t **options)
{
    int count = 0;
    auto add = [&](const QString &name, const QString &value) {
        if (!name.isEmpty())
            count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, options);
    };
    auto addSet = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            add(QString::fromLatin1(name), value);
    };
    addSet("media", o.Media);
    addSet("media-source", o.MediaSource);
    addSet("sides", o.Sides);
    addSet("print-color-mode", o.ColorMode);
    return count;
}

// How far a job's hand-over went.
struct Handed {
    ipp_t *Answer = nullptr; // the print system's answer (the caller deletes it)
    bool SentWhole = false;  // every byte of the request and of the document left the program
    bool Answered = false;   // the print system answered: an IPP answer, or an HTTP refusal
};

// Hands the request and the document (read from the file's start) to the print system on the
// connection, as the client library's cupsDoIORequest does (again after the print system asked for the
// user's credentials), but knowing how far it went: whether the whole job left the program before
// the print system fell silent or the connection ended. The request stays the caller's.
Handed HandOver(const Link &connection, ipp_t *request, const QByteArray &resource, int document)
{
    Handed h;
    http_t *http = connection.Http();
    struct stat file {};
    if (::fstat(document, &file) != 0)
        return h;
    const size_t length = ippLength(request) + size_t(file.st_size);
    for (int tries = 0; tries < 3 && !h.Answer && !connection.Silent(); ++tries) {
        h.SentWhole = false;
        http_status_t status = cupsSendRequest(http, request, resource.constData(), length);
        if (status == HTTP_STATUS_CONTINUE && ippGetState(request) == IPP_STATE_DATA) {
            bool whole = ::lseek(document, 0, SEEK_SET) == 0;
            char buffer[32768];
            for (ssize_t n = 0; whole && (n = ::read(document, buffer, sizeof buffer)) != 0;) {
                if (n < 0) {
                    whole = errno == EINTR;
                    continue;
                }
                status = cupsWriteRequestData(http, buffer, size_t(n));
                whole = status == HTTP_STATUS_CONTINUE;
            }
            // What the connection still holds goes out now, not while the answer is awaited.
            h.SentWhole = whole && httpFlushWrite(http) >= 0 && !connection.Silent();
        }
        if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK) {
            connection.Arm();
            h.Answer = cupsGetResponse(http, resource.constData());
            connection.Disarm();
            status = httpGetStatus(http);
        } else {
            httpFlush(http);
        }
        h.Answered = h.Answer || status != HTTP_STATUS_ERROR;
        if (status == HTTP_STATUS_ERROR || (status >= HTTP_STATUS_BAD_REQUEST && status != HTTP_STATUS_UNAUTHORIZED &&
                                            status != HTTP_STATUS_UPGRADE_REQUIRED))
            break;
    }
    return h;
}

} // namespace

void WithinAnswerTime(const QString &printer, std::function<void()> work)
{
    struct Shared {
        std::mutex Lock;
        std::condition_variable Ended;
        bool Done = false;
        std::exception_ptr Raised;
    };
    const auto shared = std::make_shared<Shared>();
    // The client library's settings are each thread's own: the worker asks the print system this
    // thread asks.
    const QByteArray server = cupsServer(), user = cupsUser();
    const int port = ippPort();
    const http_encryption_t encryption = cupsEncryption();
    std::thread([shared, work = std::move(work), server, user, port, encryption] {
        cupsSetServer(server.constData());
        cupsSetUser(user.constData());
        ippSetPort(port);
        cupsSetEncryption(encryption);
        std::exception_ptr raised;
        try {
            work();
        } catch (...) {
            raised = std::current_exception();
        }
        const std::lock_guard<std::mutex> hold(shared->Lock);
        shared->Raised = raised;
        shared->Done = true;
        shared->Ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(shared->Lock);
    if (!shared->Ended.wait_for(hold, std::chrono::milliseconds(AnswerMs()), [&] { return shared->Done; }))
        RefuseSilence(printer); // the worker ends by itself when the print system answers or gives up
    if (shared->Raised)
        std::rethrow_exception(shared->Raised);
}

int AnswerTime() { return AnswerMs(); }
int SetAnswerTime(int ms) { return std::exchange(AnswerMs(), std::max(1, ms)); }
HandOverHook SetHandOverHook(HandOverHook hook) { return std::exchange(Hook(), std::move(hook)); }

QString RefusalCause(int ippStatus)
{
    switch (ipp_status_t(ippStatus)) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("プリンタが印刷を受け付けていません (印刷の受付が止められています)。");
    case IPP_STATUS_ERROR_NOT_FOUND: return QStringLiteral("プリンタが印刷システムに見つかりません。");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("このユーザーには印刷が許可されていません。");
    case IPP_STATUS_ERROR_REQUEST_ENTITY: return QStringLiteral("印刷データが大きすぎます。");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("プリンタがこの印刷データの形式 (PDF) を受け付けません。");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TOO_MANY_JOBS:
        return QStringLiteral("印刷システムが混み合っているか止まっていて、印刷を受け付けません。");
    case IPP_STATUS_ERROR_INTERNAL:
        return QStringLiteral("印刷システムに接続できないか、印刷システムで印刷データを保存できません。");
    default:
        return QStringLiteral("印刷システムが印刷を受け付けませんでした (状態 0x%1)。")
            .arg(ippStatus, 4, 16, QLatin1Char('0'));
    }
}

void CheckAnswers(const QString &printer)
{
    const Link link;
    if (link.Silent())
        RefuseSilence(printer);
    if (!link.Http())
        return; // nothing to reach: the look-up says so in its words
    // The cheapest question the print system answers, whatever printers it has.
    link.Arm();
    ippDelete(cupsDoRequest(link.Http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    link.Disarm();
    if (link.Silent())
        RefuseSilence(printer);
}

int Send(const QString &printer, const QString &title, const QByteArray &pdf, const Options &options,
         const std::function<QString()> &missingPrinter)
{
    const Link link;
    if (link.Silent())
        RefuseSilence(printer);
    if (!link.Http())
        Refuse(printer, RefusalCause(IPP_STATUS_ERROR_INTERNAL),
               QStringLiteral("CUPS: %1").arg(QString::fromUtf8(cupsLastErrorString())));
    FileSystem::PrivateTempFile job;
    if (!job.Create(kJobKind, kJobFile, pdf))
        Refuse(printer, QStringLiteral("印刷データを一時ファイルに書き込めません。") + job.Refusal());
    if (Hook())
        Hook()(job.Path());
    // The job goes as one request on the connection of its own (the client library's own print
    // call asks about the printer first on a connection without a bound).
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toUtf8(); // without an instance ("/draft")
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     name.constData());
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    cups_option_t *cupsOptions = nullptr;
    const int count = AddOptions(options, &cupsOptions);
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, cupsOptions, IPP_TAG_JOB);
    cupsFreeOptions(count, cupsOptions);
    // The file is read through the folder the program holds, not opened again by its name.
    const int pages = job.OpenForReading();
    if (pages < 0) {
        const int err = errno;
        ippDelete(request);
        Refuse(printer, QStringLiteral("印刷データを一時ファイルから読めません。%1").arg(FileSystem::ErrorText(err)));
    }
    const Handed handed = HandOver(link, request, "/printers/" + name, pages);
    ::close(pages);
    ippDelete(request);
    job.Remove();
    ipp_attribute_t *number = handed.Answer ? ippFindAttribute(handed.Answer, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int id = number && cupsLastError() <= IPP_STATUS_OK_CONFLICTING ? ippGetInteger(number, 0) : 0;
    ippDelete(handed.Answer);
    if (id > 0)
        return id;
    const int status = cupsLastError();
    const QString detail = QStringLiteral("CUPS: %1 (0x%2)")
                               .arg(QString::fromUtf8(cupsLastErrorString()))
                               .arg(status, 4, 16, QLatin1Char('0'));
    // The whole job went and no answer came (none in time, or the connection ended): the print
    // system may print it all the same, so the clerk is sent to its queue, not told it did not.
    if (handed.SentWhole && !handed.Answered)
        AppError::RaiseWithDetail(
            ERR_APP,
            (QStringLiteral("プリンタ '%1' ") + kSentUnanswered +
             QStringLiteral(
                 "%2\n印刷されたかどうかを印刷システムの待ち行列 (デスクトップの設定の「プリンター」か lpstat "
                 "-o) で確かめ、印刷されていなければ印刷し直してください。"))
                .arg(PrinterWords(printer),
                     link.Silent() ? QStringLiteral("印刷システムが %1 秒待っても応答しません。").arg(Seconds())
                                   : QStringLiteral("印刷システムが応答しないまま接続を切りました。")),
            kSource, detail);
    if (link.Silent())
        RefuseSilence(printer);
    // A printer taken away since the look-up is said as the look-up says it.
    if (missingPrinter) {
        const QString missing = missingPrinter();
        if (!missing.isEmpty())
            AppError::RaiseWithDetail(ERR_APP, missing, kSource, detail);
    }
    Refuse(printer, RefusalCause(status), detail);
}

QList<Queue> Queues()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QList<Queue> queues;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &d = dests[i];
        Queue q;
        q.Name = QString::fromUtf8(d.name);
        if (d.instance)
            q.Name += QLatin1Char('/') + QString::fromUtf8(d.instance);
        q.Default = d.is_default != 0;
        auto option = [&d](const char *name) {
            return QString::fromUtf8(cupsGetOption(name, d.num_options, d.options)).trimmed();
        };
        q.Location = option("printer-location");
        const QString state = option("printer-state");
        q.State = state == QLatin1String("3")   ? QStringLiteral("待機中")
                  : state == QLatin1String("4") ? QStringLiteral("印刷中")
                  : state == QLatin1String("5") ? QStringLiteral("停止中")
                                                : QString();
        if (option("printer-is-accepting-jobs") == QLatin1String("false"))
            q.State +=
                (q.State.isEmpty() ? QString() : QStringLiteral("、")) + QStringLiteral("印刷を受け付けていません");
        if (q.Default)
            queues.prepend(q);
        else
            queues.append(q);
    }
    cupsFreeDests(count, dests);
    return queues;
}

Unanswered UnansweredOf(const QString &errorText)
{
    static const QRegularExpression sent(QStringLiteral("^プリンタ '.*' ") +
                                             QRegularExpression::escape(kSentUnanswered),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression refused(
        QStringLiteral("^プリンタ '.*' に印刷できません。印刷システムが \\d+ 秒待っても応答しません。") +
            QRegularExpression::escape(kSilenceAdvice + QStringLiteral("\n何も印刷していません。")) +
            QStringLiteral("$"),
        QRegularExpression::DotMatchesEverythingOption);
    if (sent.match(errorText).hasMatch())
        return Unanswered::AfterTheJob;
    if (refused.match(errorText).hasMatch())
        return Unanswered::BeforeTheJob;
    return Unanswered::No;
}

int RemoveAbandonedJobs() { return FileSystem::PrivateTempFile::RemoveAbandoned(kJobKind, kJobFile); }

} // namespace PrintJob
