#include "app/MainWindow.h"
#include "app/basStartup.h"
#include "core/basReportUtil.h"
#include "core/clsProfile.h"
#include "platform/os/FileDialogs.h"
#include "platform/widgets/ComboListKeys.h"
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/WidgetKit.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelmora"));
    // The desktop finds the menu entry (and its icon) of the window by this name.
    QApplication::setDesktopFileName(QStringLiteral("kelmora"));
    // Every screen in the Japanese screen font; report previews and report errors through the
    // program's own modal and error paths.
    WidgetKit::InstallScreenFont();
    InstallReportHooks();
    // The standard dialogs, button boxes and context menus in Japanese; each kind of file dialog
    // opens where it was last used (kept in the settings file), else in the user's home.
    FileDialogs::InstallJapaneseQtTexts();
    FileDialogs::SetFolderStore(
        [](const QString &kind) {
            try {
                return clsProfile().GetValue(QStringLiteral("LastFolder"), kind, QString());
            } catch (...) {
                return QString();
            }
        },
        [](const QString &kind, const QString &folder) {
            try {
                clsProfile().SaveValue(QStringLiteral("LastFolder"), kind, folder);
            } catch (...) {
                // Only a convenience: a settings file that cannot be written keeps it for the session.
            }
        });
    // Enter moves on from a box to the next field, and an open list marks what the keys choose,
    // on every screen.
    EnterMovesOn::Install();
    ComboListKeys::Install();
    const int status = Main();
    // A refused start or a failed one leaves no window open: the program ends here, with a
    // status that tells a calling script it did not run.
    if (!MainWindow())
        return status;
    return app.exec();
}
