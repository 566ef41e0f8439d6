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
    Main();
    // A refused start or a failed one leaves no window open: the program ends here.
    if (!MainWindow())
        return 0;
    return app.exec();
}
