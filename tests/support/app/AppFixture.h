// GoogleTest fixtures of the whole application.
//
// AppFolderFixture: a temporary program folder with a settings file Kelmora.ini (database
// data/Kelmora.mdb, log folder log, SaveDays 60, SYSDATE 2026/04/01; not a first start, so a
// missing database is refused unless FirstStartIniText is written), a computer clock fixed at
// 2026/04/01 09:00:00 that moves on one second per reading (so rows stamped one after another
// keep their order), a single-instance lock of the test's own, and every message box, modal
// screen and file dialog answered through Msgs(), and what every screen relies on installed by
// the program's own start-up function InstallScreenHooks (the application's hooks, EndApp/InitApp
// as the database session's shutdown and start-up among them; Enter moves on, the open lists'
// keys; UseQtKeys takes those two away for a test that wants Qt's own). Nothing is started:
// start-up tests call Main or InitApp themselves.
//
// AppFixture: the same, plus a database made from the installed script, the working date set
// from the settings file and InitApp run. TearDown closes the main window if one is open, runs
// EndApp and removes the hooks; expectations not met fail the test.
#pragma once

#include "support/app/MessageExpectations.h"
#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class Connection;

class AppFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The settings file written at SetUp; override to change it.
    virtual QByteArray IniText() const { return DefaultIniText(); }
    static QByteArray DefaultIniText(const QString &sysDate = QStringLiteral("2026/04/01"));
    // DefaultIniText as the install step writes it for a first start: NewDatabase=1 in [DB], so
    // that a start makes the database when it is missing.
    static QByteArray FirstStartIniText();
    // The fixed clock's start.
    static QDateTime ClockStart() { return QDateTime(QDate(2026, 4, 1), QTime(9, 0, 0)); }

    TempProgramFolder &Folder() { return *m_folder; }
    MessageExpectations &Msgs() { return *m_msgs; }
    QString IniPath() const;
    QString DbPath() const;    // data/Kelmora.mdb under the program folder
    QString LogFolder() const; // log under the program folder
    // The day's log file and the messages of its lines (the second quoted field).
    QString TodayLogPath() const;
    QStringList LogMessages() const;
    // Rewrites the settings file.
    void WriteIni(const QByteArray &text);

    // Copies a database made from the installed script to DbPath() (made once per process).
    void CopyInstalledDatabase();
    // Qt's own keys for the rest of the test, without the program's Enter and list keys.
    static void UseQtKeys();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<MessageExpectations> m_msgs;
};

class AppFixture : public AppFolderFixture {
protected:
    void SetUp() override;
    // The shared connection (gDbManager).
    Connection *Conn() const;
};
