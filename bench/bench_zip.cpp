// The postal-code dictionary at the size of the national list:
//  (a) importing a generated source of 124,000 rows (copy and indexes, inside a transaction),
//  (b) 1,000 look-ups by postal code (GetZipData, and the editors' pick list by code prefix),
//  (c) 1,000 address searches by prefecture and address (GetSelectListFromAddr), each typed
//      with house numbers the dictionary does not hold, so the search widens a few times,
//      and 1,000 without a prefecture,
//  (d) the dictionary update screen's whole import of the same source from its default folder
//      (the source checked, the transaction, the copy with its indexes, the count),
//  (e) the same screen's import of the same areas written as the postal service's national list
//      (KEN_ALL.CSV: CP932, 15 fields, towns over two lines, "以下に掲載がない場合").
// Prints each time; the targets are an import under 3 s, a look-up under 2 ms on average and
// the screen's update under 3 s from either source.
#include "BenchMode.h"

#include "BenchProgram.h"

#include "admin/frmZipUpdate.h"
#include "core/DatabaseInstaller.h"
#include "masters/clsZipManager.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

const int kRows = Sized(124000, 2000);
const int kLookups = Sized(1000, 50);

struct Area {
    QString zip, pref, city, town;
};

// A deterministic dictionary: 47 prefectures, about 1,900 cities, towns of a few kanji.
std::vector<Area> MakeAreas()
{
    static const char16_t kKanji[] = u"東西南北中央大小山川田町本新栄旭緑若葉桜松竹梅宮原野沢浜港岡島丘台平和春日泉";
    const int kanjiCount = int(sizeof(kKanji) / sizeof(kKanji[0])) - 1;
    std::vector<Area> out;
    out.reserve(kRows);
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < kRows; ++i) {
        Area a;
        a.zip = QStringLiteral("%1").arg(100000 + i * 79, 7, 10, QLatin1Char('0'));
        const int pref = i * 47 / kRows;
        const int city = i / 65;
        a.pref = QStringLiteral("県%1").arg(pref, 2, 10, QLatin1Char('0'));
        a.city = QString(QChar(kKanji[city % kanjiCount])) + QChar(kKanji[(city / kanjiCount) % kanjiCount]) +
                 QStringLiteral("市%1").arg(city);
        QString town;
        const int len = 2 + int(next() % 4);
        for (int k = 0; k < len; ++k)
            town += QChar(kKanji[next() % kanjiCount]);
        a.town = town + QStringLiteral("%1丁目").arg(i % 9 + 1);
        out.push_back(a);
    }
    return out;
}

QString MakeSource(const QString &path, const std::vector<Area> &areas)
{
    Connection::CreateDatabase(path);
    Connection src;
    src.Open(path);
    src.Execute(
        QStringLiteral("CREATE TABLE [郵便番号簿] ([団体コード] TEXT(5), [旧郵便番号] TEXT(5), [郵便番号] TEXT(7), "
                       "[都道府県名カナ] TEXT(20), [市区町村名カナ] TEXT(50), [町域名カナ] TEXT(100), "
                       "[都道府県名] TEXT(10), [市区町村名] TEXT(50), [町域名] TEXT(100))"));
    src.BeginTrans();
    for (const Area &a : areas)
        src.Execute(
            QStringLiteral("INSERT INTO [郵便番号簿] VALUES ('01101', '%1', '%2', 'ｹﾝ', 'ｼ', 'ﾁｮｳ', '%3', '%4', '%5')")
                .arg(a.zip.left(5), a.zip, a.pref, a.city, a.town));
    src.CommitTrans();
    return path;
}

// The same areas as the postal service publishes its national list (KEN_ALL.CSV): CP932, CR LF,
// 15 fields; every 50th town goes on over a second line inside its parenthesis, and every
// 400th area is a city's "以下に掲載がない場合".
void WriteNationalList(const QString &path, const std::vector<Area> &areas)
{
    QString text;
    text.reserve(int(areas.size()) * 110);
    auto line = [&text](const Area &a, const QString &town) {
        text += QStringLiteral("01101,\"%1\",\"%2\",\"ｹﾝ\",\"ｼ\",\"ﾁｮｳ\",\"%3\",\"%4\",\"%5\",0,0,1,0,0,0\r\n")
                    .arg(a.zip.left(5), a.zip, a.pref, a.city, town);
    };
    for (size_t i = 0; i < areas.size(); ++i) {
        const Area &a = areas[i];
        if (i % 400 == 0) {
            line(a, QStringLiteral("以下に掲載がない場合"));
        } else if (i % 50 == 0) {
            line(a, a.town + QStringLiteral("（１～３番地、"));
            line(a, QStringLiteral("５番地）"));
        } else {
            line(a, a.town);
        }
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(ToCp932(text));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString dbPath = dir.filePath(QStringLiteral("Kelmora.mdb"));
    DatabaseInstaller::CreateDatabase(dbPath);
    const std::vector<Area> areas = MakeAreas();
    const QString source = MakeSource(dir.filePath(QStringLiteral("ziplist.mdb")), areas);

    Connection conn;
    conn.Open(dbPath);
    clsZipManager zips;
    zips.Prepare(&conn);

    QElapsedTimer t;
    t.start();
    conn.BeginTrans();
    zips.ImportCsv(source);
    conn.CommitTrans();
    const double importMs = t.nsecsElapsed() / 1e6;
    std::printf("import of %d rows: %.0f ms (count %d)\n", kRows, importMs, zips.GetCount());

    // Spread the look-ups over the whole dictionary.
    std::vector<const Area *> picks;
    for (int i = 0; i < kLookups; ++i)
        picks.push_back(&areas[size_t(i) * 123457u % areas.size()]);

    int found = 0;
    t.restart();
    for (const Area *a : picks) {
        clsZip z;
        found += zips.GetZipData(a->zip, QString(), QString(), QString(), z) ? 1 : 0;
    }
    std::printf("GetZipData by code: %.3f ms per look-up (%d found)\n", t.nsecsElapsed() / 1e6 / kLookups, found);

    long rows = 0;
    t.restart();
    for (const Area *a : picks)
        rows += zips.GetSelectListFromZip(QStringLiteral("[郵便番号] LIKE '") + a->zip.left(5) + QStringLiteral("%'"),
                                          QStringLiteral("[郵便番号]"))
                    .RecordCount();
    std::printf("GetSelectListFromZip by code prefix: %.3f ms per look-up (%ld rows)\n",
                t.nsecsElapsed() / 1e6 / kLookups, rows);

    rows = 0;
    t.restart();
    for (const Area *a : picks)
        rows += zips.GetSelectListFromAddr(a->pref, a->city + a->town + QStringLiteral("１２番３号"),
                                           QStringLiteral("[郵便番号]"))
                    .RecordCount();
    std::printf("GetSelectListFromAddr with prefecture: %.3f ms per search (%ld rows)\n",
                t.nsecsElapsed() / 1e6 / kLookups, rows);

    rows = 0;
    t.restart();
    for (const Area *a : picks)
        rows += zips.GetSelectListFromAddr(QString(), a->city + a->town.left(2), QStringLiteral("[郵便番号]"))
                    .RecordCount();
    std::printf("GetSelectListFromAddr without prefecture: %.3f ms per search (%ld rows)\n",
                t.nsecsElapsed() / 1e6 / kLookups, rows);

    // The screen, in a started program, with the source in its default folder.
    BenchProgram program;
    QDir().mkpath(program.FilePath(QStringLiteral("Ziplist")));
    QFile::copy(source, program.FilePath(QStringLiteral("Ziplist/ziplist.mdb")));
    frmZipUpdate screen;
    screen.Load();
    t.restart();
    screen.cbZipData->click();
    const double screenSeconds = t.nsecsElapsed() / 1e9;
    std::printf("screen update: counts %s / %s\n", qPrintable(screen.lblCount->text()),
                qPrintable(screen.lblTotalCount->text()));
    PrintFigure("dictionary update screen, 124,000 rows", screenSeconds, 3);
    const bool mdbWhole = screen.lblTotalCount->text() == QString::number(kRows);

    // The national list as the postal service publishes it, through the same screen.
    const QString listFolder = program.FilePath(QStringLiteral("KenAll"));
    QDir().mkpath(listFolder);
    WriteNationalList(listFolder + QStringLiteral("/KEN_ALL.CSV"), areas);
    std::printf("national list: %.1f MB\n", QFileInfo(listFolder + QStringLiteral("/KEN_ALL.CSV")).size() / 1e6);
    screen.txtDir->SetText(listFolder);
    t.restart();
    screen.cbZipData->click();
    const double listSeconds = t.nsecsElapsed() / 1e9;
    std::printf("screen update from KEN_ALL.CSV: counts %s / %s\n", qPrintable(screen.lblCount->text()),
                qPrintable(screen.lblTotalCount->text()));
    PrintFigure("dictionary update screen from the national list (KEN_ALL.CSV), 124,000 rows", listSeconds, 3);
    return mdbWhole && screen.lblTotalCount->text() == QString::number(kRows) ? 0 : 1;
}
