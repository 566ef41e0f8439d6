// Test entry point: a QApplication (screens need one) around GoogleTest; headless, except for
// the X server tests while the test run has its X server (KELMORA_X_DISPLAY).
#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The X server tests run on the private X server of the test run when there is one.
    if (qEnvironmentVariableIsSet("KELMORA_X_TESTS") && !qEnvironmentVariableIsEmpty("KELMORA_X_DISPLAY")) {
        qputenv("DISPLAY", qgetenv("KELMORA_X_DISPLAY"));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's own data folder (and a settings file there) never takes part in a test.
    qputenv("XDG_DATA_HOME", QByteArray("/nonexistent/kelmora-tests"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The tests a run leaves out (a filter such as "Suite.Test:Other.*"; the sanitizers' run names
    // some, scripts/sanitize.sh), added to whatever filter the command line gives.
    const QByteArray leaveOut = qgetenv("KELMORA_TESTS_LEAVE_OUT");
    if (!leaveOut.isEmpty()) {
        std::string filter = GTEST_FLAG_GET(filter);
        filter += filter.find('-') == std::string::npos ? "-" : ":";
        GTEST_FLAG_SET(filter, filter + leaveOut.toStdString());
    }
    return RUN_ALL_TESTS();
}
