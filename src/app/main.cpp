#include "app/MainWindow.h"
#include "app/basStartup.h"
#include "core/basReportUtil.h"
#include "platform/widgets/WidgetKit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelmora"));
    // Every screen in the Japanese screen font; report previews and report errors through the
    // program's own modal and error paths.
    WidgetKit::InstallScreenFont();
    InstallReportHooks();
    const int status = Main();
    // A refused start or a failed one leaves no window open: the program ends here, with a
    // status that tells a calling script it did not run.
    if (!MainWindow())
        return status;
    return app.exec();
}
