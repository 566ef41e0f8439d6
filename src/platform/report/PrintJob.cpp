#include "platform/report/PrintJob.h"

#include "platform/os/FileSystem.h"
#include "platform/os/PrivateTempFile.h"
#include "platform/runtime/AppError.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <utility>

#include <cups/cups.h>
#include <cerrno>
#include <sys/socket.h>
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

[[noreturn]] void RefuseSilence(const QString &printer)
{
    Refuse(printer,
           QStringLiteral("印刷システムが %1 秒待っても応答しません。印刷システム (CUPS) が動いているか確かめてく"
                          "ださい。")
               .arg((AnswerMs() + 999) / 1000));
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
        if (m_http)
            httpClose(m_http);
    }
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;
    http_t *Http() const { return m_http; }
    // The print system took the connection, or was asked, and kept silent past the bound.
    bool Silent() const { return m_silent; }

private:
    static int OnSilence(http_t *, void *self)
    {
        static_cast<Link *>(self)->m_silent = true;
        return 0; // the request ends here, as failed
    }
    http_t *m_http = nullptr;
    bool m_silent = false;
};

// The options as the print system takes them.
int AddOptions(const Options &o, cups_option_t **options)
{
    int count = 0;
    auto add = [&](const QString &name, const QString &value) {
        if (!name.isEmpty())
            count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, options);
    };
    for (const auto &[name, value] : o.Others)
        add(name, value);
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

} // namespace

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
    ippDelete(cupsDoRequest(link.Http(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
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
    ipp_t *answer = cupsDoIORequest(link.Http(), request, ("/printers/" + name).constData(), pages, -1);
    ::close(pages);
    job.Remove();
    ipp_attribute_t *number = answer ? ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int id = number && cupsLastError() <= IPP_STATUS_OK_CONFLICTING ? ippGetInteger(number, 0) : 0;
    ippDelete(answer);
    if (id > 0)
        return id;
    const int status = cupsLastError();
    const QString detail = QStringLiteral("CUPS: %1 (0x%2)")
                               .arg(QString::fromUtf8(cupsLastErrorString()))
                               .arg(status, 4, 16, QLatin1Char('0'));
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

int RemoveAbandonedJobs() { return FileSystem::PrivateTempFile::RemoveAbandoned(kJobKind, kJobFile); }

} // namespace PrintJob
