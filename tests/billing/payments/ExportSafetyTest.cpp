// Hostile names through every export writer (the estimate list file, the unpaid and paid list
// files, the ledger file, the paid export and its clipboard text): each file read back with a
// strict CSV parser keeps its count of records and of fields, a text a spreadsheet would run
// as a formula starts with "'", a TAB or line break stays inside its field (a blank in the
// tab-separated text), and a character CP932 cannot hold is counted and named by 見積番号.
#include "PayListFixture.h"
#include "support/app/ListFixture.h"

#include "billing/basPaymentFiles.h"
#include "billing/basUrikakeLedger.h"
#include "billing/frmCsEstimateList.h"
#include "billing/frmCsPayList.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "core/clsProfile.h"
#include "estimates/clsCsEstimateManager.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/Runtime.h"
#include "reports/clsReportManager.h"
#include "ui/basListFile.h"
#include "core/basError.h"
#include "platform/report/preview/ReportPreview.h"
#include "reports/lists/repStOrderSales.h"
#include "support/TestMount.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMap>
#include <QFileDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The records of a CSV file in CP932 as a spreadsheet reads them: fields split at commas,
// records at CR LF, a field between double quotes holding commas, line breaks and doubled
// quotes. Anything a spreadsheet would read differently (a quote inside an unquoted field,
// text after a closing quote, a line break outside quotes, an open quote at the end) fails.
QList<QStringList> ParseCsv(const QByteArray &bytes)
{
    const QString text = FromCp932(bytes);
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool inQuotes = false, closed = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (inQuotes) {
            if (ch != '"')
                field += ch;
            else if (i + 1 < text.size() && text.at(i + 1) == '"')
                field += ch, ++i;
            else
                inQuotes = false, closed = true;
            continue;
        }
        if (ch == ',' || (ch == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')) {
            fields << field;
            field.clear();
            closed = false;
            if (ch == '\r') {
                records << fields;
                fields.clear();
                ++i;
            }
            continue;
        }
        if (ch == '"' && field.isEmpty() && !closed) {
            inQuotes = true;
            continue;
        }
        if (closed || ch == '"' || ch == '\r' || ch == '\n')
            ADD_FAILURE() << "not CSV at character " << i << ": " << text.mid(i - 20, 40).toStdString();
        field += ch;
    }
    EXPECT_FALSE(inQuotes) << "an open quote at the end";
    EXPECT_TRUE(field.isEmpty() && fields.isEmpty()) << "the last record without CR LF";
    return records;
}

struct Hostile {
    QString name;   // 名前1 of every customer
    QString inFile; // how the files hold it (read back)
    QString inClip; // how the clipboard text holds it
    int lost;       // characters CP932 cannot hold
};

const Hostile kNames[] = {
    {R"(=HYPERLINK("http://x","y"))", R"('=HYPERLINK("http://x","y"))", R"('=HYPERLINK("http://x","y"))", 0},
    {"+81-3-1234", "'+81-3-1234", "'+81-3-1234", 0},
    {"-1+2", "'-1+2", "'-1+2", 0},
    {"@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)", 0},
    {"山田\t太郎", "山田\t太郎", "山田 太郎", 0},
    {"山田\r\n太郎", "山田\r\n太郎", "山田  太郎", 0},
    {"=1\n+2", "'=1\n+2", "'=1 +2", 0},
    {"\"a\",b", "\"a\",b", "\"a\",b", 0},
    {"𠮷田", "?田", "𠮷田", 1},
    {"Ö=ü", "?=?", "Ö=ü", 2},
};

// A chosen name that stands for a file the program keeps, what the refusal calls that file, and
// the file; and the refusal.
struct KeptName {
    QString name, what, kept;
};
const QString kKeptRefused = "ファイル '%1' に書き込めません。%2 '%3' です。安全のため、何も書き込んでいません。";

// Every list-file writer of the program, each writing to the path it is given.
QList<std::pair<const char *, std::function<bool(const QString &)>>> EveryListFile();

class ExportSafetyTest : public PayListFixture {
protected:
    // Every list file refuses the name with the message, saying it wrote nothing.
    void ExpectEveryListFileRefuses(const QString &name, const QString &text)
    {
        for (const auto &[what, write] : EveryListFile()) {
            SCOPED_TRACE(what);
            Msgs().ExpectMsg(901, text);
            EXPECT_FALSE(write(name));
            Msgs().Verify();
        }
    }
    // Every file of one writer, with what it lost and where the name stands.
    struct Written {
        const char *writer;
        QByteArray bytes;
        ListFileLoss loss;
        int headLines; // condition or heading lines before the estimates
        qsizetype estimates;
        int fields;     // of an estimate line
        int estNoField; // where its 見積番号 stands (-1: not written)
        int nameField;  // where the customer's name starts
    };

    QList<Written> WriteAll(QString &clip, QStringList &clipEstNos)
    {
        QDir().mkpath(Folder().FilePath("out"));
        const auto path = [this](const QString &name) { return Folder().FilePath("out/" + name); };
        const auto read = [this](const QString &name) { return Folder().ReadFile("out/" + name); };
        QList<Written> all;
        clsReportManager rm;
        rm.Prepare(Conn());

        {
            clsCsEstimateManager::ListWithMst rows =
                Shared<clsCsEstimateManager>().OpenListWithMst(QString(), "[顧客見積情報].[見積ID]");
            const qsizetype count = rows.Count();
            frmCsEstimateList screen;
            Written w{"EstListCsv", {}, {}, 1, count, 16, 0, 3};
            EXPECT_TRUE(screen.WriteEstListCsv(path("est.csv"), rows, &w.loss));
            w.bytes = read("est.csv");
            all << w;
        }
        {
            PaymentListRecords r;
            rm.GetNoPayList(r.Ests, r.Custs, r.Charts, QString(), QString(), QString(), QString(), "9", false, false,
                            false, false);
            Written w{"NoPayListCsv", {}, {}, 3, r.Count(), 32, 4, 2};
            EXPECT_TRUE(WriteNoPayListCsv(path("nopay.csv"), "", "", "", "9", r, nullptr, &w.loss));
            w.bytes = read("nopay.csv");
            all << w;
        }
        {
            PaymentListRecords r;
            rm.GetPayList(r.Ests, r.Custs, r.Charts, QString(), QString(), QString());
            Written w{"PayListCsv", {}, {}, 1, r.Count(), 32, 4, 2};
            EXPECT_TRUE(WritePayListCsv(path("pay.csv"), "", "", r, nullptr, &w.loss));
            w.bytes = read("pay.csv");
            all << w;
        }
        {
            const UrikakeSearch search{3, "", "", 0, 0};
            clsReportManager::UrikakeRows rows = OpenUrikakeListData(rm, search, QString());
            Written w{"UrikakeListCsv", {}, {}, 1, 0, 31, 1, 2};
            w.estimates = WriteUrikakeListCsv(path("ledger.csv"), search, rows, nullptr, &w.loss);
            w.bytes = read("ledger.csv");
            all << w;
        }
        {
            int32_t count = 0;
            Recordset rs;
            rm.GetStPaymentDataSearch(QString(), QString(), QString(), QString(), "1", false, false, false, false,
                                      count, rs);
            Written w{"PaidExportFile", {}, {}, 0, rs.RecordCount(), 5, -1, 3};
            EXPECT_TRUE(WritePaidExportFile(path("paid.csv"), rs, clip, nullptr, &w.loss));
            w.bytes = read("paid.csv");
            clipEstNos.clear();
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                clipEstNos << rs.Value("EstNo");
            all << w;
        }
        return all;
    }
};

TEST_F(ExportSafetyTest, HostileNamesThroughEveryWriter)
{
    for (const Hostile &h : kNames) {
        SCOPED_TRACE(h.name.toStdString());
        Conn()->Execute("UPDATE [顧客情報] SET [名前1] = '" + EscapeSql(h.name) + "'");
        QString clip;
        QStringList paidEstNos;
        for (const Written &w : WriteAll(clip, paidEstNos)) {
            SCOPED_TRACE(w.writer);
            const QList<QStringList> records = ParseCsv(w.bytes);
            ASSERT_GT(w.estimates, 0);
            ASSERT_EQ(records.size(), w.headLines + w.estimates);
            QStringList named, lostIn;
            for (qsizetype i = w.headLines; i < records.size(); ++i) {
                const QStringList &f = records.at(i);
                ASSERT_EQ(f.size(), w.fields) << i;
                const QString estNo = w.estNoField >= 0 ? f.at(w.estNoField) : paidEstNos.at(i);
                // An estimate whose customer row is gone has no name.
                const QString &name = f.at(w.nameField);
                if (name.isEmpty() || name.startsWith("　") || name.startsWith(" 納品日"))
                    continue;
                EXPECT_TRUE(name.startsWith(h.inFile)) << name.toStdString();
                named << estNo;
                if (h.lost > 0 && !lostIn.contains(estNo))
                    lostIn << estNo;
            }
            ASSERT_FALSE(named.isEmpty());
            EXPECT_EQ(w.loss.Replaced, h.lost * named.size());
            EXPECT_EQ(w.loss.EstNos, lostIn);
            EXPECT_TRUE(w.loss.Lines.isEmpty());
        }
        // The clipboard: one line and five fields per estimate, the name as it is typed but for
        // its TAB and line breaks.
        QStringList lines = clip.split("\r\n");
        ASSERT_EQ(lines.takeLast(), "");
        ASSERT_EQ(lines.size(), paidEstNos.size());
        for (const QString &line : lines) {
            const QStringList f = line.split('\t');
            ASSERT_EQ(f.size(), 5) << line.toStdString();
            EXPECT_TRUE(f.at(3).startsWith(h.inClip)) << f.at(3).toStdString();
            EXPECT_FALSE(f.at(3).contains('\r') || f.at(3).contains('\n'));
        }
    }
}

// Every way a list file is written (the five payment files, the ledger file, EstListCsv), each
// writing to path as its screen does: whether it says it wrote (a failure reported, 901).
QList<std::pair<const char *, std::function<bool(const QString &)>>> EveryListFile()
{
    const auto builder = [] {
        auto rm = std::make_shared<clsReportManager>();
        rm->Prepare(gDbManager->Connection());
        return rm;
    };
    const auto paidRows = [](clsReportManager &rm) {
        int32_t count = 0;
        Recordset rs;
        rm.GetStPaymentDataSearch(QString(), QString(), QString(), QString(), "1", false, false, false, false, count,
                                  rs);
        return rs;
    };
    return {
        {"EstListCsv",
         [](const QString &path) {
             clsCsEstimateManager::ListWithMst rows =
                 Shared<clsCsEstimateManager>().OpenListWithMst(QString(), "[顧客見積情報].[見積ID]");
             frmCsEstimateList screen;
             return screen.WriteEstListCsv(path, rows);
         }},
        {"NoPayListCsv",
         [=](const QString &path) {
             PaymentListRecords r;
             builder()->GetNoPayList(r.Ests, r.Custs, r.Charts, QString(), QString(), QString(), QString(), "9", false,
                                     false, false, false);
             return WriteNoPayListCsv(path, "", "", "", "9", r);
         }},
        {"PayListCsv",
         [=](const QString &path) {
             PaymentListRecords r;
             builder()->GetPayList(r.Ests, r.Custs, r.Charts, QString(), QString(), QString());
             return WritePayListCsv(path, "", "", r);
         }},
        {"PayListCsv as read",
         [=](const QString &path) {
             const auto rm = builder();
             clsReportManager::ListRows rows = rm->OpenPayList("", "");
             return WritePayListCsv(path, "", "", rows) >= 0;
         }},
        {"PaidExportFile",
         [=](const QString &path) {
             const auto rm = builder();
             Recordset rs = paidRows(*rm);
             QString clip;
             return WritePaidExportFile(path, rs, clip);
         }},
        {"PaidExportFile as read",
         [=](const QString &path) {
             const auto rm = builder();
             QString clip;
             return WritePaidExportFile(
                        path, 1,
                        [&](const std::function<void(Recordset &)> &write) {
                            int32_t n = 0;
                            rm->ReadPaidFileRows("", "", "", "", false, false, false, false, n, write);
                        },
                        clip) >= 0;
         }},
        {"UrikakeListCsv",
         [=](const QString &path) {
             const auto rm = builder();
             const UrikakeSearch search{3, "", "", 0, 0};
             clsReportManager::UrikakeRows rows = OpenUrikakeListData(*rm, search, QString());
             // As the ledger screen writes it: a failure raised is reported.
             try {
                 return WriteUrikakeListCsv(path, search, rows) >= 0;
             } catch (...) {
                 ShowError();
                 return false;
             }
         }},
    };
}

// A name that is a symbolic link (to the database, as one planted in the remembered export
// folder would be), a named pipe, or one on a full disk: every list file is refused with a
// message naming the file and why, nothing is written there nor where the link leads, an earlier
// file of the name stays and no temporary file is left. Where a file can be written, each of the
// ways writes it.
TEST_F(ExportSafetyTest, EveryListFileRefusesALinkAPipeAndAFullDisk)
{
    const QString folder = Folder().FilePath("out");
    QDir().mkpath(folder);
    const QString path = folder + "/list.csv";
    const QByteArray p = QFile::encodeName(path);
    const QByteArray db = QFile::encodeName(DbPath());
    const QByteArray dbBefore = Folder().ReadFile("data/Kelmora.mdb");
    const QString notRegular =
        "ファイル '" + path + "' に書き込めません。通常のファイルではなく%1です。安全のため、何も書き込んでいません。";
    for (const auto &[what, write] : EveryListFile()) {
        SCOPED_TRACE(what);
        ASSERT_EQ(::symlink(db.constData(), p.constData()), 0);
        Msgs().ExpectMsg(901, notRegular.arg("シンボリックリンク"));
        EXPECT_FALSE(write(path));
        Msgs().Verify();
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        ASSERT_EQ(::unlink(p.constData()), 0);

        ASSERT_EQ(::mkfifo(p.constData(), 0600), 0);
        Msgs().ExpectMsg(901, notRegular.arg("名前付きパイプ"));
        EXPECT_FALSE(write(path));
        Msgs().Verify();
        ASSERT_EQ(::unlink(p.constData()), 0);

        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_TRUE(write(path));
        EXPECT_GT(QFileInfo(path).size(), 0);
        ASSERT_TRUE(QFile::remove(path));
    }
    EXPECT_EQ(Folder().ReadFile("data/Kelmora.mdb"), dbBefore);

    QString skip;
    const auto disk = TestMount::SmallDisk(folder, 256 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    // What each writes where there is room, to tell which fit the room left.
    QList<QByteArray> whole;
    for (const auto &[what, write] : EveryListFile()) {
        EXPECT_TRUE(write(Folder().FilePath("whole.csv")));
        whole << Folder().ReadFile("whole.csv");
    }
    // Full to the last byte, and one page left (a small file fits it, a longer one does not).
    for (const qint64 free : {0, 4096}) {
        SCOPED_TRACE(free);
        Folder().WriteFile("out/list.csv", "earlier\r\n");
        ASSERT_TRUE(disk->LeaveFree(free));
        qsizetype i = 0;
        for (const auto &[what, write] : EveryListFile()) {
            SCOPED_TRACE(what);
            const QByteArray &expected = whole.at(i++);
            const bool fits = (expected.size() + 4095) / 4096 * 4096 <= free;
            if (!fits)
                Msgs().ExpectMsg(901, "ファイル '" + path + "' に書き込めません。ディスクの空き容量が足りません。");
            EXPECT_EQ(write(path), fits);
            Msgs().Verify();
            EXPECT_EQ(Folder().ReadFile("out/list.csv"), fits ? expected : QByteArray("earlier\r\n"));
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{".fill", "list.csv"}));
            Folder().WriteFile("out/list.csv", "earlier\r\n");
        }
        ASSERT_TRUE(QFile::remove(disk->FilePath(".fill")));
    }
    // Both kinds were met.
    EXPECT_TRUE(std::any_of(whole.cbegin(), whole.cend(), [](const QByteArray &b) { return b.size() <= 4096; }));
    EXPECT_TRUE(std::any_of(whole.cbegin(), whole.cend(), [](const QByteArray &b) { return b.size() > 4096; }));
}

// The database in use under every name that stands for it (its own, another spelling, a second
// hard link), its journal, task mark and the engine's other files and the settings file, chosen
// at every export and at the preview's PDF save (its dialog answered through the one modal road):
// each is refused naming the file and what it is, nothing says it was written, and the database
// and the settings file keep every byte.
TEST_F(ExportSafetyTest, TheDatabaseAndTheSettingsFileAreNeverAChosenName)
{
    const QString out = Folder().FilePath("out");
    QDir().mkpath(out);
    const QString db = DbPath();
    const QString hardLink = out + "/一覧.csv";
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QByteArray dbBefore = Folder().ReadFile("data/Kelmora.mdb");
    const QByteArray iniBefore = Folder().ReadFile("Kelmora.ini");
    const QString refused = kKeptRefused;
    const QString database = "このプログラムが使用中のデータベース";
    const KeptName names[] = {
        {db, database, db},
        {out + "/../data/Kelmora.mdb", database, db},
        {hardLink, database, db},
        {db + "-journal", "使用中のデータベースのジャーナル", db + "-journal"},
        {db + "-task", "使用中のデータベースの保守作業の印", db + "-task"},
        // Names the engine would take up as its write-ahead log and its index were a file there.
        {db + "-wal", "使用中のデータベースの作業用のファイル", db + "-wal"},
        {db + "-shm", "使用中のデータベースの作業用のファイル", db + "-shm"},
        {IniPath(), "このプログラムの設定ファイル", IniPath()},
    };
    const Recordset rows = OrderSalesRows();
    repStOrderSales report;
    report.SetRecordset(rows);
    ReportPreview preview(report);
    // As the program reports a report's failures, for this test.
    Report::SetErrorHandler([](const AppError &e) { ShowError(e); });
    const auto handlerGoes = qScopeGuard([] { Report::SetErrorHandler(nullptr); });
    for (const auto &n : names) {
        SCOPED_TRACE(n.name.toStdString());
        const QString text = refused.arg(n.name, n.what, n.kept);
        ExpectEveryListFileRefuses(n.name, text);
        // A dialog that does not take the one road would wait for a click: it is closed, and the
        // expectation below names what was missed.
        QTimer::singleShot(0, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
                    dialog->reject();
        });
        Msgs()
            .ExpectModal("dlgPdfSave",
                         [&](QDialog *d) {
                             auto *dialog = qobject_cast<QFileDialog *>(d);
                             EXPECT_NE(dialog, nullptr);
                             if (!dialog)
                                 return int(QDialog::Rejected);
                             dialog->selectFile(n.name);
                             return int(QDialog::Accepted);
                         })
            .ExpectMsg(901, refused.arg(QDir::cleanPath(n.name), n.what, n.kept)); // as the dialog answers it
        preview.ToolAction(ToolSavePdf)->trigger();
        Msgs().Verify();
        if (n.name == db)
            Msgs().SaveLastPng("pdfSave_theDatabase.png");
        EXPECT_EQ(Folder().ReadFile("data/Kelmora.mdb"), dbBefore);
        EXPECT_EQ(Folder().ReadFile("Kelmora.ini"), iniBefore);
    }
    EXPECT_EQ(QDir(Folder().FilePath("data")).entryList(QDir::Files | QDir::Hidden), QStringList{"Kelmora.mdb"});
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"一覧.csv"});
    // Another name beside the database is a name like any other.
    EXPECT_TRUE(report.SavePdf(Folder().FilePath("data/売上.pdf")));
}

// The files of the program's own folders (a price archive, the only copy of a saved price year,
// the original price file, the workshop's own prices, a backup set and its settings copy, a day
// log, a postal file), under their own names and under other spellings (a doubled slash, "..",
// a path relative to the working folder, a folder linked in, a second hard link): every export
// and the PDF save refuse them, naming the file and what it is, and each keeps every byte.
TEST_F(ExportSafetyTest, TheProgramsOwnFilesAreNeverAChosenName)
{
    clsProfile().SaveValue("Kakaku", "Path", Folder().FilePath("kakaku"));
    clsProfile().SaveValue("Backup", "Path", Folder().FilePath("backup"));
    clsProfile().SaveValue("Image", "Path", Folder().FilePath("image"));
    clsProfile().SaveValue("Image", "Type", "jpg");
    clsProfile().SaveValue("Text", "Path", Folder().FilePath("text"));
    clsProfile().SaveValue("Text", "Type", "txt");
    clsDbManager::KeepOwnFolders();
    // The backup folder moves on (a backup into another folder) and the price folder the settings
    // name changes while the program runs: the sets of the folder before and the archives of the
    // folder named now are kept alike.
    clsProfile().SaveValue("Backup", "Path", Folder().FilePath("backup2"));
    const QString out = Folder().FilePath("out");
    for (const char *folder : {"out", "kakaku", "kakaku2", "backup", "backup2", "postal", "image", "text"})
        QDir().mkpath(Folder().FilePath(folder));
    ASSERT_TRUE(QFile::link(Folder().FilePath("kakaku"), out + "/linked"));
    const QString archive = Folder().FilePath("kakaku/Kakaku_2028.mdb");
    const QString set = Folder().FilePath("backup/Kelmora20260301093000.mdb");
    const QString log = LogFolder() + "/Log20260331.txt"; // the day before: today's is written
    const QString data = AppInfo::DataPath();
    ASSERT_TRUE(QDir().mkpath(data));
    QMap<QString, QByteArray> before;
    for (const QString &file :
         {archive, Folder().FilePath("kakaku/Kakaku_Org.mdb"), Folder().FilePath("kakaku/Kbetu.mdb"), set,
          Folder().FilePath("backup/Kelmora20260301093000.ini"), log, Folder().FilePath("postal/ziplist.mdb"),
          Folder().FilePath("image/下肢装具.jpg"), Folder().FilePath("text/下肢装具.txt"),
          Folder().FilePath("kakaku2/Kakaku_2029.mdb")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
        f.write("kept " + file.toUtf8());
        f.close();
        before.insert(file, Folder().ReadFile(QDir(Folder().Path()).relativeFilePath(file)));
    }
    ASSERT_EQ(::link(QFile::encodeName(archive).constData(), QFile::encodeName(out + "/価格.csv").constData()), 0);
    const QString refused = kKeptRefused;
    const QString prices = "このプログラムの価格データ";
    const KeptName names[] = {
        {archive, prices, archive},
        {Folder().FilePath("kakaku//Kakaku_2028.mdb"), prices, Folder().FilePath("kakaku/Kakaku_2028.mdb")},
        {out + "/../kakaku/Kakaku_2028.mdb", prices, Folder().FilePath("kakaku/Kakaku_2028.mdb")},
        {out + "/linked/Kakaku_2028.mdb", prices, Folder().FilePath("kakaku/Kakaku_2028.mdb")},
        {out + "/価格.csv", prices, archive},
        {QDir::current().relativeFilePath(archive), prices, archive}, // relative to the working folder
        {out + "/linked/Kakaku_2031.mdb", prices, Folder().FilePath("kakaku/Kakaku_2031.mdb")}, // a year not saved yet
        {Folder().FilePath("kakaku/Kakaku_Org.mdb"), "価格データの原本", Folder().FilePath("kakaku/Kakaku_Org.mdb")},
        {Folder().FilePath("kakaku/kbetu.mdb"), "このプログラムの個別価格データ",
         Folder().FilePath("kakaku/kbetu.mdb")},
        {set, "このプログラムのバックアップデータ", set},
        {Folder().FilePath("backup/Kelmora20260301093000.ini"), "このプログラムのバックアップデータ",
         Folder().FilePath("backup/Kelmora20260301093000.ini")},
        {log, "このプログラムのログ", log},
        {Folder().FilePath("postal/ziplist.mdb"), "郵便番号簿改訂のファイル", Folder().FilePath("postal/ziplist.mdb")},
        {Folder().FilePath("image/下肢装具.jpg"), "このプログラムの種目の画像",
         Folder().FilePath("image/下肢装具.jpg")},
        {Folder().FilePath("image/../image/下肢装具.JPG"), "このプログラムの種目の画像",
         Folder().FilePath("image/下肢装具.JPG")},
        {Folder().FilePath("text/下肢装具.txt"), "このプログラムの種目の説明", Folder().FilePath("text/下肢装具.txt")},
        {Folder().FilePath("kakaku2/Kakaku_2029.mdb"), prices, Folder().FilePath("kakaku2/Kakaku_2029.mdb")},
        // The user's data folder: the key the names of the program's temporary files are proven by
        // (replaced, every file a killed write left would stay for good) and the list of the
        // backup folders it has written (replaced, their sets would not be kept after a restart).
        {data + "/OwnTempFiles.key", "このプログラムのデータ", data + "/OwnTempFiles.key"},
        {data + "/BackupFolders.txt", "このプログラムのデータ", data + "/BackupFolders.txt"},
    };
    clsProfile().SaveValue("Kakaku", "Path", Folder().FilePath("kakaku2"));
    const Recordset rows = OrderSalesRows();
    repStOrderSales report;
    report.SetRecordset(rows);
    ASSERT_TRUE(report.Run());
    Report::SetErrorHandler([](const AppError &e) { ShowError(e); });
    const auto handlerGoes = qScopeGuard([] { Report::SetErrorHandler(nullptr); });
    for (const auto &n : names) {
        SCOPED_TRACE(n.name.toStdString());
        const QString text = refused.arg(n.name, n.what, n.kept);
        ExpectEveryListFileRefuses(n.name, text);
        Msgs().ExpectMsg(901, text);
        EXPECT_FALSE(report.SavePdf(n.name));
        Msgs().Verify();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(Folder().ReadFile(QDir(Folder().Path()).relativeFilePath(it.key())), it.value())
            << it.key().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Folder().FilePath("kakaku/Kakaku_2031.mdb")));
    // Another name in those folders' neighbourhood is a name like any other.
    EXPECT_TRUE(report.SavePdf(out + "/売上.pdf"));
    EXPECT_TRUE(report.SavePdf(Folder().FilePath("image/売上.pdf")));
}

// A link planted at the settings file while the program runs, leading to a file the program keeps
// (the database in use, a price archive): the next settings save writes nothing there, the kept
// file keeps every byte, and once the link is gone the saves go on.
TEST_F(ExportSafetyTest, TheSettingsSaveNeverReplacesAKeptFileALinkLeadsTo)
{
    clsProfile().SaveValue("Kakaku", "Path", Folder().FilePath("kakaku"));
    clsDbManager::KeepOwnFolders();
    QDir().mkpath(Folder().FilePath("kakaku"));
    Folder().WriteFile("kakaku/Kakaku_2028.mdb", "the only copy of 2028");
    const QString ini = IniPath();
    const QByteArray iniBefore = Folder().ReadFile("Kelmora.ini");
    for (const QString &kept : {Folder().FilePath("data/Kelmora.mdb"), Folder().FilePath("kakaku/Kakaku_2028.mdb")}) {
        SCOPED_TRACE(kept.toStdString());
        const QByteArray keptBefore = Folder().ReadFile(QDir(Folder().Path()).relativeFilePath(kept));
        ASSERT_TRUE(QFile::remove(ini));
        ASSERT_TRUE(QFile::link(kept, ini));
        EXPECT_FALSE(clsProfile().SaveValue("LastFolder", "csv", Folder().FilePath("out")));
        EXPECT_EQ(Folder().ReadFile(QDir(Folder().Path()).relativeFilePath(kept)), keptBefore);
        EXPECT_TRUE(QFileInfo(ini).isSymLink());
        ASSERT_TRUE(QFile::remove(ini));
        Folder().WriteFile("Kelmora.ini", iniBefore);
    }
    EXPECT_TRUE(clsProfile().SaveValue("LastFolder", "csv", Folder().FilePath("out")));
}

// Condition texts and other fields: the searched name of a condition line is neutralised and,
// when CP932 cannot hold it, reported by its line; numbers (also negative ones) and dates stay
// bare. The message after the bulk payment list's file names the estimates and the count.
TEST_F(ExportSafetyTest, ConditionsNumbersAndTheMessage)
{
    PaymentListRecords none;
    clsReportManager rm;
    rm.Prepare(Conn());
    rm.GetNoPayList(none.Ests, none.Custs, none.Charts, QString(), QString(), QString(), QString(), "9", false, false,
                    false, false);
    ListFileLoss loss;
    const QString path = Folder().FilePath("cond.csv");
    ASSERT_TRUE(WriteNoPayListCsv(path, "=𠮷", "", "", "9", none, nullptr, &loss));
    const QList<QStringList> records = ParseCsv(Folder().ReadFile("cond.csv"));
    ASSERT_GE(records.size(), 3);
    EXPECT_EQ(records.at(0), (QStringList{"受 注 先：", "'=?"}));
    EXPECT_EQ(loss.Replaced, 1);
    EXPECT_EQ(loss.Lines, QList<qsizetype>{1});
    EXPECT_TRUE(loss.EstNos.isEmpty());

    // The bulk payment list: 902 with the count and the note.
    Conn()->Execute("UPDATE [顧客情報] SET [名前1] = '𠮷田' WHERE [顧客ID] = '00000007'");
    Conn()->Execute("UPDATE [顧客情報] SET [名前2] = '髙𠮷' WHERE [顧客ID] = '00000004'");
    frmCsPayList f;
    GiveRows(f, "9");
    f.SetProcKbn("9");
    f.Load();
    ASSERT_TRUE(f.Loaded());
    PaymentListRecords recs;
    rm.GetNoPayList(recs.Ests, recs.Custs, recs.Charts, QString(), QString(), QString(), QString(), "9", false, false,
                    false, false);
    QStringList lost;
    for (qsizetype i = 0; i < recs.Count(); ++i)
        if (recs.Custs.at(i).CustNm1 == "𠮷田" || recs.Custs.at(i).CustNm2 == "髙𠮷")
            lost << recs.Ests.at(i).EstNo;
    ASSERT_FALSE(lost.isEmpty());
    Msgs()
        .ExpectFileDialog(Folder().FilePath("未入金.csv"))
        .ExpectMsg(902, QString::number(recs.Count()) + "件出力しました。\n\nファイルに書けない文字が" +
                            QString::number(lost.size()) + "文字あり、「?」に置き換えました。\n見積番号：" +
                            lost.join("、") + "\n名前などの文字を直してから、もう一度出力してください。");
    f.cmdCsv->click();
    Msgs().Verify();
}

TEST(ExportText, FormulasNumbersAndTabs)
{
    const struct {
        QString field, csv, tab;
    } cases[] = {
        {"=1+1", "'=1+1", "'=1+1"},
        {"+1", "+1", "+1"},
        {"-12,345", "-12,345", "-12,345"},
        {"-0.5", "-0.5", "-0.5"},
        {"-", "'-", "'-"},
        {"-1-2", "'-1-2", "'-1-2"},
        {"-1,23", "'-1,23", "'-1,23"},
        {"@a", "'@a", "'@a"},
        {"2025/08/01", "2025/08/01", "2025/08/01"},
        {"＝1", "＝1", "＝1"},
        {"a\tb\r\nc", "a\tb\r\nc", "a b  c"},
        {"", "", ""},
        // a formula after leading blanks, TABs or line breaks is marked as one at the start
        {" =1", "' =1", "' =1"},
        {"\t=1", "'\t=1", "' =1"},
        {"\r\n@SUM(A1)", "'\r\n@SUM(A1)", "'  @SUM(A1)"},
        {"  +a", "'  +a", "'  +a"},
        {" -5", " -5", " -5"},
        {"\n-1-2", "'\n-1-2", "' -1-2"},
        {"   ", "   ", "   "},
        {" a=1", " a=1", " a=1"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ExportText(c.field, ExportForm::Csv), c.csv) << c.field.toStdString();
        EXPECT_EQ(ExportText(c.field, ExportForm::Tab), c.tab) << c.field.toStdString();
    }
    EXPECT_EQ(TabRecord({"=a", "-5", "x\ty", "-5"}, uint64_t(1) << 3), "'=a\t-5\tx y\t-5\r\n");
    EXPECT_EQ(TabRecord({"=a"}, 1), "'=a\r\n"); // a bare field that is no number is a text
}

} // namespace
