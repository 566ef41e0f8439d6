// The program started in a temporary program folder for a benchmark: a settings file, a database
// made from the installed script (or a database file given, such as the generated workshop
// database, used where it lies), the application's hooks installed and InitApp run. Every message box gets its default answer and no
// file is handed to the desktop. Create it after the QApplication.
#pragma once

#include "core/DatabaseInstaller.h"
#include "core/basCommon.h"
#include "app/basStartup.h"
#include "core/ModalHost.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "platform/os/AppInfo.h"
#include "platform/os/TextFile.h"

#include "customers/clsCustomer.h"
#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsEstAsk.h"
#include "estimates/clsCsEstimate.h"
#include "estimates/clsCsItem.h"
#include "estimates/clsCsMakeElmt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

class BenchProgram {
public:
    // extraIni: sections added to the settings file; database: a database file to use where it
    // lies instead of a new one.
    explicit BenchProgram(const QByteArray &extraIni = QByteArray(), const QString &database = QString())
    {
        AppInfo::SetPath(m_dir.path());
        const QFileInfo db(database);
        const QString folder = database.isEmpty() ? QStringLiteral("data") : db.absolutePath();
        const QString name = database.isEmpty() ? QStringLiteral("Kelmora.mdb") : db.fileName();
        QFile ini(m_dir.filePath(QStringLiteral("Kelmora.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[DB]\nProvider=SQLite\nConnectionTimeout=5\nPath=%1\nDatabase=%2\n\n"
                                 "[Log]\nPath=log\nSaveDays=60\n\n[Misc]\nSYSDATE=2026/04/01\n")
                      .arg(folder, name)
                      .toUtf8());
        ini.write(extraIni);
        ini.close();
        if (database.isEmpty()) {
            QDir().mkpath(m_dir.filePath(QStringLiteral("data")));
            DatabaseInstaller::CreateDatabase(m_dir.filePath(QStringLiteral("data/Kelmora.mdb")));
        }
        SetMsgBoxHook([](const MsgBoxRequest &r) { return r.DefaultAnswer(); });
        SetDesktopOpenHook([](const QString &) {});
        SetWorkingDate();
        InstallApplicationHooks();
        InitApp();
    }
    ~BenchProgram() { EndApp(); }
    BenchProgram(const BenchProgram &) = delete;
    BenchProgram &operator=(const BenchProgram &) = delete;

    QString FilePath(const QString &name) const { return m_dir.filePath(name); }
    ::Connection *Conn() const { return gDbManager->Connection(); }

    // The statements a run hands to the SQL trace, read back from the day's log file.
    QStringList Traced(const std::function<void()> &run) const
    {
        const QDir folder(FilePath(QStringLiteral("log")));
        auto lines = [&folder] {
            QStringList all;
            for (const QString &name : folder.entryList({QStringLiteral("Log*.txt")}, QDir::Files, QDir::Name)) {
                QFile f(folder.filePath(name));
                if (f.open(QIODevice::ReadOnly))
                    all += QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            }
            return all;
        };
        const qsizetype before = lines().size();
        SetSqlTraceEnabled(true);
        run();
        SetSqlTraceEnabled(false);
        QStringList statements;
        for (const QString &line : lines().mid(before)) {
            // "time stamp","text"
            const qsizetype at = line.indexOf(QStringLiteral("\",\""));
            statements << line.mid(at + 3, line.size() - at - 4);
        }
        return statements;
    }

private:
    QTemporaryDir m_dir;
};

// A generated text file of lines first..last (each the text line(i)), CP932 with CR LF, as
// revision and import files are.
inline void WriteGeneratedLines(const QString &path, int first, int last, const std::function<QString(int)> &line)
{
    QStringList text;
    for (int i = first; i <= last; ++i)
        text << line(i);
    if (!WriteTextFileCp932(path, text))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Prints a figure beside its target; "ABOVE TARGET" when it misses.
inline void PrintFigure(const char *what, double seconds, double targetSeconds)
{
    std::printf("%s: %.2f s (target %.0f s)%s\n", what, seconds, targetSeconds,
                seconds > targetSeconds ? "  ABOVE TARGET" : "");
}

// The middle of the figures of several runs.
inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The records of a customer estimate as the estimate editor hands them to the report data
// builder.
struct BenchEstimateRecords {
    clsCsEstimate est;
    clsCustomer cust;
    QList<clsCsItem> items;
    QList<clsCsMakeElmt> elements;
    QList<clsCsCmpltElmt> parts;
    QList<clsCsEstAsk> asks;
};
