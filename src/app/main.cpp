#include "app/MainWindow.h"
#include "app/basStartup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelmora"));
    // The desktop finds the menu entry (and its icon) of the window by this name.
    QApplication::setDesktopFileName(QStringLiteral("kelmora"));
    InstallStartupHooks();
    const int status = Main();
    // A refused start or a failed one leaves no window open: the program ends here, with a
    // status that tells a calling script it did not run.
    if (!MainWindow())
        return status;
    return app.exec();
}
