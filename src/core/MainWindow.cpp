/*
 * Shows a small window with the program's title and version, and runs EndApp when it closes. A
 * single guarded pointer links the functions: OpenMainWindow sets it, MainWindow reads it, and Qt
 * nulls it once the window is deleted.
 */
#include "MainWindow.h"

#include "core/basMain.h"
#include "platform/os/AppInfo.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

namespace {

class StartWindow : public QMainWindow {
public:
    StartWindow()
    {
        setObjectName(QStringLiteral("frmMenu"));
        // Closing deletes the window, so the bare new in OpenMainWindow has no matching delete.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(AppInfo::Title());
        auto *label = new QLabel(AppInfo::Title() + QStringLiteral("  Version ") + AppInfo::VersionText(), this);
        label->setObjectName(QStringLiteral("lblVersion"));
        label->setAlignment(Qt::AlignCenter);
        setCentralWidget(label);
        resize(480, 320);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        EndApp();
        event->accept();
    }
};

QPointer<QMainWindow> &Current()
{
    static QPointer<QMainWindow> w;
    return w;
}

} // namespace

bool OpenMainWindow()
{
    auto *w = new StartWindow;
    Current() = w;
    w->show();
    return true;
}

QMainWindow *MainWindow()
{
    return Current().data();
}

void CloseMainWindow()
{
    if (QMainWindow *w = Current().data()) {
        w->close();
        Current().clear();
    }
}
