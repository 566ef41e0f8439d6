#include "platform/report/PrintJob.h"

#include "platform/os/FileSystem.h"
#include "platform/runtime/AppError.h"

#include <QDir>
#include <QFile>

#include <cups/cups.h>
#include <unistd.h>

namespace PrintJob {
namespace {

const QString kSource = QStringLiteral("PrintJob");

[[noreturn]] void Refuse(const QString &printer, const QString &cause, const QString &detail = QString())
{
    AppError::RaiseWithDetail(
        ERR_APP, QStringLiteral("プリンタ '%1' に印刷できません。%2\n何も印刷していません。").arg(printer, cause),
        kSource, detail);
}

// The options as the print system takes them.
int AddOptions(const Options &o, cups_option_t **options)
{
    int count = 0;
    auto add = [&](const char *name, const QString &value) {
        if (!value.isEmpty())
            count = cupsAddOption(name, value.toUtf8().constData(), count, options);
    };
    add("media", o.Media);
    add("media-source", o.MediaSource);
    add("sides", o.Sides);
    return count;
}

} // namespace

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

int Send(const QString &printer, const QString &title, const QByteArray &pdf, const Options &options)
{
    // The job's file: written whole and flushed through the file layer, removed with the replacer.
    FileSystem::FileReplacer job;
    const QString name =
        QDir(QDir::tempPath()).filePath(QStringLiteral("kelmora-print-%1.pdf").arg(qulonglong(::getuid())));
    if (!job.Open(name, FileSystem::ReplaceTarget::OwnFile) || !job.Write(pdf) || !job.Finish())
        Refuse(printer, QStringLiteral("印刷データを一時ファイルに書き込めません。") + job.Refusal());
    cups_option_t *cupsOptions = nullptr;
    const int count = AddOptions(options, &cupsOptions);
    const int id = cupsPrintFile(printer.toUtf8().constData(), QFile::encodeName(job.TempPath()).constData(),
                                 title.toUtf8().constData(), count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    job.Cancel();
    if (id <= 0) {
        const int status = cupsLastError();
        Refuse(printer, RefusalCause(status),
               QStringLiteral("CUPS: %1 (0x%2)")
                   .arg(QString::fromUtf8(cupsLastErrorString()))
                   .arg(status, 4, 16, QLatin1Char('0')));
    }
    return id;
}

} // namespace PrintJob
