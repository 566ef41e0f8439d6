#include "core/MainWindow.h"
#include "core/basMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelmora"));
    Main();
    // A refused start or a failed one leaves no window open: the program ends here.
    if (!MainWindow())
        return 0;
    return app.exec();
}
