// The postal-code dictionary update screen, driven by control name: the default folder, the
// import with its counts, every refused source leaving the dictionary as it was, the drive
// options and the folder picker.
#include "support/app/AppFixture.h"
#include "support/app/StoreChecks.h"
#include "support/app/ZipSource.h"
#include "support/WatchedPipe.h"

#include "admin/frmZipUpdate.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FolderLists.h"
#include "platform/widgets/ImText.h"
#include "ui/frmSelDirectory.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

namespace {

const QList<ZipSourceRow> kThreeRows = {
    {"0600001", "北海道", "札幌市中央区", "北一条西"},
    {"1000005", "東京都", "千代田区", "丸の内"},
    {"9000001", "沖縄県", "那覇市", "港町"},
};
const QString kBadMedium = "郵便番号ファイルを正しくセットしてください。";

class ZipUpdateScreenTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The dictionary the tests start from: one row of its own.
        Conn()->Execute("INSERT INTO [郵便番号簿] VALUES ('1500001', '東京都', '渋谷区', '神宮前')");
        screen = std::make_unique<frmZipUpdate>();
        screen->Load();
        ASSERT_TRUE(screen->Loaded());
    }

    template <class T>
    T *Ctl(const char *name)
    {
        T *w = screen->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QRadioButton *Option(int index)
    {
        for (QRadioButton *b : screen->findChildren<QRadioButton *>("opData"))
            if (b->property("Index").toInt() == index)
                return b;
        ADD_FAILURE() << "opData(" << index << ")";
        return nullptr;
    }
    void Import() { Ctl<QPushButton>("cbZipData")->click(); }
    QString Counts() { return Ctl<QLabel>("lblCount")->text() + "/" + Ctl<QLabel>("lblTotalCount")->text(); }
    QString Dictionary() { return TableRowsText(Conn(), "郵便番号簿"); }
    QStringList Indexes()
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset(
                 "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '郵便番号簿' ORDER BY name");
             !rs.Eof(); rs.MoveNext())
            out << rs.Value(0);
        return out;
    }
    QString DefaultFolder() const { return QDir(AppInfo::Path()).filePath("Ziplist"); }
    // The message for a folder without a source: it names both files it looked for.
    static QString Missing(const QString &folder)
    {
        return "指定されたフォルダに必要な郵便番号ファイルが存在しませんでした。\n" + folder + "/ziplist.mdb\n" +
               folder + "/KEN_ALL.CSV";
    }

    std::unique_ptr<frmZipUpdate> screen;
};

// The default folder is the program folder's Ziplist folder: a source there is imported as it
// stands, replacing the dictionary, with both counts and the five indexes.
TEST_F(ZipUpdateScreenTest, SourceInTheDefaultFolderReplacesTheDictionary)
{
    EXPECT_EQ(screen->windowTitle(), "郵便番号簿改訂");
    EXPECT_EQ(Ctl<QLabel>("lblTitle")->text(), "郵　便　番　号　簿　改　訂");
    EXPECT_TRUE(Option(2)->isChecked());
    EXPECT_EQ(Ctl<ImText>("txtDir")->Text(), AppInfo::Path() + "/Ziplist/");
    EXPECT_TRUE(Ctl<ImText>("txtDir")->isEnabled());
    EXPECT_FALSE(Ctl<ImText>("txtUrl")->isEnabled());
    EXPECT_EQ(Counts(), "0/0");
    EXPECT_EQ(Ctl<QProgressBar>("prgZip")->value(), 0);
    EXPECT_EQ(Ctl<QPushButton>("cbZipData")->text(), "郵便番号簿取込(&K)");
    EXPECT_EQ(Ctl<QPushButton>("cbClose")->text(), "閉じる(&X)");

    MakeZipSource(DefaultFolder() + "/ziplist.mdb", ZipSourceTableSql(), kThreeRows);
    Msgs().ExpectMsg(902, "郵便番号辞書取込が完了しました。");
    Import();
    Msgs().Verify();
    EXPECT_EQ(Counts(), "3/3");
    EXPECT_EQ(Ctl<QProgressBar>("prgZip")->value(), 1);
    EXPECT_EQ(Dictionary(), "01101|0600001|北海道|札幌市中央区|北一条西|\n"
                            "01101|1000005|東京都|千代田区|丸の内|\n"
                            "01101|9000001|沖縄県|那覇市|港町|\n");
    const QStringList indexes = Indexes();
    for (const char *name : {"IDX_ZIPNO", "IDX_PREF", "IDX_CITY", "IDX_TOWN", "IDX_ALL"})
        EXPECT_TRUE(indexes.contains(name)) << name;
    EXPECT_EQ(Conn()->TransLevel(), 0);

    screen->show();
    EXPECT_TRUE(screen->grab().save(ArtifactPath("frmZipUpdate.png")));
}

// The postal service's national list in the folder (its name in any letter case) replaces the
// dictionary in the same way, the bar following the reading (checking the file is its first
// half, storing it the second); a list with a faulty line is refused whole, naming the line,
// before anything is stored, also when the faulty line is the last of many.
TEST_F(ZipUpdateScreenTest, NationalListReplacesTheDictionary)
{
    QDir().mkpath(DefaultFolder());
    ASSERT_TRUE(
        QFile::copy(KELMORA_SOURCE_DIR "/resources/samples/yubin/KEN_ALL.CSV", DefaultFolder() + "/ken_all.csv"));
    auto *bar = Ctl<QProgressBar>("prgZip");
    QList<int> shown;
    QObject::connect(bar, &QProgressBar::valueChanged, [&shown](int v) { shown << v; });
    Msgs().ExpectMsg(902, "郵便番号辞書取込が完了しました。");
    Import();
    Msgs().Verify();
    EXPECT_EQ(Counts(), "12/12");
    EXPECT_EQ(bar->maximum(), 1000);
    EXPECT_EQ(shown, (QList<int>{500, 1000}));
    EXPECT_TRUE(Dictionary().contains("0660005|北海道|千歳市|協和|\n")) << Dictionary().toStdString();
    EXPECT_FALSE(Dictionary().contains("以下に掲載"));
    EXPECT_FALSE(Dictionary().contains("1500001"));
    EXPECT_EQ(Indexes().size(), 7);
    EXPECT_EQ(Conn()->TransLevel(), 0);
    screen->show();
    EXPECT_TRUE(screen->grab().save(ArtifactPath("frmZipUpdate_KEN_ALL.png")));

    const QString before = Dictionary();
    Folder().WriteFile("bad/KEN_ALL.CSV", "01101,\"060\",\"0600001\"\r\n");
    // Many good lines (more than a read buffer's worth) and a bad last one.
    QByteArray many;
    for (int i = 0; i < 2000; ++i)
        many += ToCp932(QStringLiteral("01101,\"060  \",\"%1\",\"ﾎｯｶｲﾄﾞｳ\",\"ｻｯﾎﾟﾛｼ\",\"ﾁｮｳ\",\"北海道\",\"札幌市\","
                                       "\"町%2\",0,0,0,0,0,0\r\n")
                            .arg(600000 + i, 7, 10, QLatin1Char('0'))
                            .arg(i));
    Folder().WriteFile("badlast/KEN_ALL.CSV", many + "01101,\"060  \",\"06X0001\"\r\n");
    for (const auto &[folder, text] :
         {std::pair{"bad", "郵便番号ファイルの 1 行目が全国版郵便番号データの形式ではありません。"},
          {"badlast", "郵便番号ファイルの 2001 行目が全国版郵便番号データの形式ではありません。"}}) {
        SCOPED_TRACE(folder);
        Ctl<ImText>("txtDir")->SetText(Folder().FilePath(folder));
        shown.clear();
        Msgs().ExpectMsg(901, QString::fromUtf8(text));
        Import();
        Msgs().Verify();
        EXPECT_EQ(Dictionary(), before);
        EXPECT_EQ(Conn()->TransLevel(), 0);
        // Storing never began, and the bar says nothing was taken.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_LE(*std::max_element(shown.begin(), shown.end()), 500);
        EXPECT_EQ(bar->value(), 0);
    }
}

// Every source that cannot serve is refused with its message before anything is dropped: the
// dictionary, its indexes and the counts of the last import stay.
TEST_F(ZipUpdateScreenTest, RefusedSourcesLeaveTheDictionaryAsItWas)
{
    MakeZipSource(DefaultFolder() + "/ziplist.mdb", ZipSourceTableSql(), kThreeRows);
    Msgs().ExpectMsg(902);
    Import();
    const QString before = Dictionary();
    const QStringList indexes = Indexes();

    Folder().WriteFile("text/ziplist.mdb", "郵便番号,都道府県名\r\n0600001,北海道\r\n");
    Folder().WriteFile("access/ziplist.mdb",
                       QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2048, 0));
    Folder().WriteFile("empty/ziplist.mdb", "");
    Folder().WriteFile("plainfile", "not a folder");
    MakeZipSource(Folder().FilePath("cut/ziplist.mdb"), ZipSourceTableSql(), kThreeRows);
    {
        QFile whole(Folder().FilePath("cut/ziplist.mdb"));
        ASSERT_TRUE(whole.open(QIODevice::ReadWrite));
        ASSERT_TRUE(whole.resize(whole.size() / 2));
    }
    MakeZipSource(Folder().FilePath("other/ziplist.mdb"), "CREATE TABLE [住所] ([郵便番号] TEXT(7))", {});
    MakeZipSource(Folder().FilePath("notown/ziplist.mdb"),
                  "CREATE TABLE [郵便番号簿] ([郵便番号] TEXT(7), [都道府県名] TEXT(10), [市区町村名] TEXT(50))", {});
    MakeZipSource(Folder().FilePath("norows/ziplist.mdb"), ZipSourceTableSql(), {});
    QDir().mkpath(Folder().FilePath("nofile"));
    // What stands under a source's name that is no regular file is named, never opened.
    QDir().mkpath(Folder().FilePath("listpipe"));
    WatchedPipe listPipe(Folder().FilePath("listpipe/KEN_ALL.CSV"));
    QDir().mkpath(Folder().FilePath("listfolder/ken_all.csv"));
    QDir().mkpath(Folder().FilePath("mdbpipe"));
    WatchedPipe mdbPipe(Folder().FilePath("mdbpipe/ziplist.mdb"));
    ASSERT_TRUE(listPipe.Made() && mdbPipe.Made());
    const QString odd = "ファイル '%1' を読み込めません。通常のファイルではなく%2です。";

    const struct {
        const char *what;
        QString folder;
        int code;
        QString text;
    } cases[] = {
        {"empty folder box", "", 902, "郵便番号簿データベースが格納されているフォルダを指定してください。"},
        {"blank folder box", "   ", 902, "郵便番号簿データベースが格納されているフォルダを指定してください。"},
        {"no ziplist.mdb", Folder().FilePath("nofile"), 901, Missing(Folder().FilePath("nofile"))},
        {"missing folder", Folder().FilePath("nowhere"), 901, Missing(Folder().FilePath("nowhere"))},
        {"a file for a folder", Folder().FilePath("plainfile"), 901, kBadMedium},
        {"text file", Folder().FilePath("text"), 901, kBadMedium},
        {"Access file", Folder().FilePath("access"), 901, kBadMedium},
        {"empty file", Folder().FilePath("empty"), 901, kBadMedium},
        {"truncated file", Folder().FilePath("cut"), 901, kBadMedium},
        {"no dictionary table", Folder().FilePath("other"), 901, kBadMedium},
        {"no town column", Folder().FilePath("notown"), 901, kBadMedium},
        {"no rows", Folder().FilePath("norows"), 901, kBadMedium},
        {"a named pipe for the national list", Folder().FilePath("listpipe"), 901,
         odd.arg(Folder().FilePath("listpipe/KEN_ALL.CSV"), "名前付きパイプ")},
        {"a folder for the national list", Folder().FilePath("listfolder"), 901,
         odd.arg(Folder().FilePath("listfolder/ken_all.csv"), "フォルダ")},
        {"a named pipe for the dictionary database", Folder().FilePath("mdbpipe"), 901,
         odd.arg(Folder().FilePath("mdbpipe/ziplist.mdb"), "名前付きパイプ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Ctl<ImText>("txtDir")->SetText(c.folder);
        Msgs().ExpectMsg(c.code, c.text);
        Import();
        Msgs().Verify();
        EXPECT_EQ(Dictionary(), before);
        EXPECT_EQ(Indexes(), indexes);
        EXPECT_EQ(Counts(), "3/3");
        EXPECT_EQ(Conn()->TransLevel(), 0);
    }
    EXPECT_FALSE(listPipe.Release()) << "the national list's pipe was opened";
    EXPECT_FALSE(mdbPipe.Release()) << "the dictionary database's pipe was opened";
}

// A copy that fails once the old table is dropped is reported, and the rollback brings the old
// dictionary back whole.
TEST_F(ZipUpdateScreenTest, FailedCopyIsRolledBack)
{
    // Another table has taken the name of one of the dictionary's indexes.
    Conn()->Execute("DROP INDEX IDX_TOWN");
    Conn()->Execute("CREATE INDEX IDX_TOWN ON [装具] ([装具])");
    const QString before = Dictionary();
    const QStringList indexes = Indexes();
    MakeZipSource(DefaultFolder() + "/ziplist.mdb", ZipSourceTableSql(), kThreeRows);

    Msgs().ExpectMsg(901);
    Import();
    Msgs().Verify();
    EXPECT_EQ(Dictionary(), before);
    EXPECT_EQ(Indexes(), indexes);
    EXPECT_EQ(Conn()->TransLevel(), 0);
    EXPECT_EQ(Counts(), "0/0");
    ASSERT_FALSE(LogMessages().isEmpty());
    EXPECT_TRUE(LogMessages().last().contains("IDX_TOWN")) << LogMessages().last().toStdString();
}

// The drive options look for a drive of their type; without one the button does nothing. The
// online source cannot be chosen.
TEST_F(ZipUpdateScreenTest, DriveOptions)
{
    QList<int> asked;
    QString drive;
    screen->SetDriveLookup([&](int type) {
        asked << type;
        return drive;
    });
    const QString before = Dictionary();

    QTest::mouseClick(Option(0), Qt::LeftButton);
    ASSERT_TRUE(Option(0)->isChecked());
    EXPECT_FALSE(Ctl<ImText>("txtDir")->isEnabled());
    Import(); // no removable drive: no message, no change
    EXPECT_EQ(Dictionary(), before);

    Option(1)->click();
    drive = Folder().FilePath("cdrom");
    Msgs().ExpectMsg(901, Missing(drive));
    Import();
    MakeZipSource(drive + "/ziplist.mdb", ZipSourceTableSql(), kThreeRows);
    Msgs().ExpectMsg(902, "郵便番号辞書取込が完了しました。");
    Import();
    Msgs().Verify();
    EXPECT_EQ(asked, (QList<int>{2, 5, 5}));
    EXPECT_EQ(Counts(), "3/3");

    QTest::mouseClick(Option(3), Qt::LeftButton);
    EXPECT_FALSE(Option(3)->isEnabled());
    EXPECT_FALSE(Option(3)->isChecked());
    EXPECT_TRUE(Option(1)->isChecked());
    EXPECT_FALSE(Ctl<ImText>("txtUrl")->isEnabled());
}

// The picker starts at the folder box's folder, puts the chosen folder into the box and selects
// the folder option; after Cancel the box gets the picker's folder back. The current folder
// stays where it was.
TEST_F(ZipUpdateScreenTest, FolderPicker)
{
    const QString chosen = Folder().FilePath("media");
    QDir().mkpath(chosen);
    QDir().mkpath(DefaultFolder());
    const QString current = QDir::currentPath();
    Option(1)->click();

    Msgs().ExpectModal("frmSelDirectory", [&](QDialog *d) {
        auto *picker = static_cast<frmSelDirectory *>(d);
        EXPECT_EQ(QDir(picker->dirSelect->Path()), QDir(DefaultFolder()));
        picker->dirSelect->SetPath(chosen);
        picker->OKButton->click();
        return d->result();
    });
    Ctl<QPushButton>("cbShowFiler")->click();
    Msgs().Verify();
    EXPECT_EQ(QDir(Ctl<ImText>("txtDir")->Text()), QDir(chosen));
    EXPECT_TRUE(Option(2)->isChecked());
    EXPECT_TRUE(Ctl<ImText>("txtDir")->isEnabled());

    Ctl<ImText>("txtDir")->SetText("/typed/elsewhere");
    Msgs().ExpectModal("frmSelDirectory", [&](QDialog *d) {
        auto *picker = static_cast<frmSelDirectory *>(d);
        EXPECT_EQ(QDir(picker->dirSelect->Path()), QDir(chosen));
        picker->CancelButton->click();
        return d->result();
    });
    Ctl<QPushButton>("cbShowFiler")->click();
    Msgs().Verify();
    EXPECT_EQ(QDir(Ctl<ImText>("txtDir")->Text()), QDir(chosen));
    EXPECT_EQ(QDir::currentPath(), current);

    // The chosen folder, without a trailing separator, holds the source.
    MakeZipSource(chosen + "/ziplist.mdb", ZipSourceTableSql(), kThreeRows);
    Msgs().ExpectMsg(902, "郵便番号辞書取込が完了しました。");
    Import();
    EXPECT_EQ(Counts(), "3/3");
}

} // namespace
