// The price archives in tests: the program folder's kakaku folder holding the template
// Kakaku_Org.mdb that the build writes, archives made from it with rows of the test's own, and
// a progress display that remembers what it was shown.
#pragma once

#include "prices/clsKDBManager.h"
#include "prices/clsPriceProgress.h"
#include "support/app/PriceFixture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>

// Section Kakaku of the installed settings file: the names of the five revision files.
inline const QByteArray kKakakuSection = "[Kakaku]\n"
                                         "Item=価格種目.csv\n"
                                         "Base=価格基本.csv\n"
                                         "Add=価格加算.csv\n"
                                         "Element=価格要素.csv\n"
                                         "Parts=価格部品.csv\n";

// The template the build installs beside the executable.
QString BuiltKakakuOrgPath();
// Copies the built template into the folder (made when missing) as Kakaku_Org.mdb.
void InstallKakakuOrg(const QString &folder);
// An archive: a copy of the built template as folder/name, with the rows of the SQLite text.
void MakeArchive(const QString &folder, const QString &name, const QString &sqliteRows = QString());
// Every row of a table of an archive file, as TableRowsText gives them.
QString ArchiveRows(const QString &file, const QString &table);
// Writes the lines as a CP932 text file, each line followed by CR LF.
void WriteCp932Lines(const QString &path, const QStringList &lines);
// The program folder's kakaku folder, the files in it (sorted), the shared archive manager, and
// discarding its run's archive copies.
QString KakakuFolderPath();
QStringList KakakuFolderFiles();
clsKDBManager &KakakuManager();
void DiscardKakakuRun();

// Remembers every total, count and bar value per row, and counts the yields.
class RecordingProgress : public clsPriceProgress {
public:
    void ShowTotal(Row row, long total) override { Totals[row] << total; }
    void ShowCount(Row row, long count) override { Counts[row] << count; }
    void ShowBar(Row row, double fraction) override { Bars[row] << fraction; }
    void Yield() override { ++Yields; }

    std::map<Row, QList<long>> Totals, Counts;
    std::map<Row, QList<double>> Bars;
    int Yields = 0;
};

// A price fixture (PriceFixture or one derived from it) with the kakaku folder installed (the
// archive manager is prepared by start-up) and the revision files named in the settings file;
// the run's archive copies are discarded at the end.
template <class Base = PriceFixture>
class KakakuFixture : public Base {
protected:
    QByteArray IniText() const override { return Base::IniText() + "\n" + kKakakuSection; }

    void SetUp() override
    {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        InstallKakakuOrg(KakakuDir());
    }
    void TearDown() override
    {
        DiscardKakakuRun();
        Base::TearDown();
    }

    QString KakakuDir() const { return KakakuFolderPath(); }
    QString KakakuFile(const QString &name) const { return KakakuDir() + QStringLiteral("/") + name; }
    clsKDBManager &Kdb() { return KakakuManager(); }
    // The names of the files in the kakaku folder, sorted.
    QStringList KakakuFiles() const { return KakakuFolderFiles(); }
};
