#include "app/MainWindow.h"
#include "app/basStartup.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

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
    // A scripted start (scripts/start-and-quit.sh): the menu closes once the program is idle, as
    // 終了 closes it, so that the whole start and the whole exit run under the caller's eyes.
    if (qEnvironmentVariableIsSet("KELMORA_QUIT_WHEN_STARTED"))
        QTimer::singleShot(0, MainWindow(), &CloseMainWindow);
    return app.exec();
}
