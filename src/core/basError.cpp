/*
 * Funnels each form of error report into the three-text ShowError, which resets the pointer,
 * writes the log line and then hands the description to ShowMsg. While messages are held, the log
 * line is still written at once and only the message waits.
 */
#include "core/basError.h"

#include "core/basMessage.h"
#include "core/clsLogger.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/AppError.h"

#include <QApplication>

void ShowError(const QString &description, const QString &source, const QString &detail)
{
    // Back to the normal mouse pointer, whatever a long operation left behind.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // Override cursors stack, so one restore would still leave the wait pointer of a nested
        // operation.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    if (gLogger) {
        // An error without a source of its own carries the program's name.
        const QString src = source.isEmpty() ? AppInfo::Title() : source;
        QString line = description + QStringLiteral(" (") + src + QStringLiteral(")");
        if (!detail.isEmpty())
            line += QStringLiteral(" 詳細: ") + detail;
        gLogger->WriteLog(line);
    }
    ShowMsg(901, description);
}

void ShowError(const AppError &error) { ShowError(error.Description(), error.Source(), error.Detail()); }

void ShowError()
{
    QString description;
    QString source;
    QString detail;
    // Null outside a catch block; the report then goes out with empty texts.
    std::exception_ptr e = std::current_exception();
    if (e) {
        try {
            // AppError is caught first because only that branch fills the source and detail.
            std::rethrow_exception(e);
        } catch (const AppError &err) {
            description = err.Description();
            source = err.Source();
            detail = err.Detail();
        } catch (const std::exception &err) {
            description = QString::fromLocal8Bit(err.what());
        } catch (...) {
            description = QStringLiteral("予期しないエラーが発生しました。");
        }
    }
    ShowError(description, source, detail);
}
