// The postal-code dictionary: replacing it from a source file, and looking codes up by code and
// by address.
#include "../Masters2Fixture.h"

#include "core/basCommon.h"
#include "masters/basZipCsv.h"
#include "masters/clsZipManager.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "support/app/SqliteShell.h"
#include "support/app/ZipSource.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include <sys/stat.h>

namespace {

struct ZipRow {
    const char *zip, *pref, *city, *town;
};

const ZipRow kRows[] = {
    {"0600000", "北海道", "札幌市中央区", "以下に掲載がない場合"},
    {"0600001", "北海道", "札幌市中央区", "北一条西"},
    {"0600042", "北海道", "札幌市中央区", "大通西"},
    {"0640941", "北海道", "札幌市中央区", "旭ケ丘"},
    {"0700000", "北海道", "旭川市", "以下に掲載がない場合"},
    {"1000001", "東京都", "千代田区", "千代田"},
    {"1000005", "東京都", "千代田区", "丸の内"},
    {"1050011", "東京都", "港区", "芝公園"},
    {"1500000", "東京都", "渋谷区", "O'Town"},
    {"1500001", "東京都", "渋谷区", "神宮前"},
    {"1500002", "東京都", "渋谷区", "渋谷50%ビル"},
    {"1500003", "東京都", "渋谷区", "渋谷500"},
    {"1500004", "東京都", "渋谷区", "[特]地区"},
    {"1500005", "東京都", "渋谷区", "ABCタワー"},
    {"1500006", "東京都", "渋谷区", "渋谷_1"},
};
constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));

class ZipTest : public Masters2Test {
protected:
    clsZipManager &zips() { return Shared<clsZipManager>(); }

    // A source database file as the dictionary update receives it; createSql makes its table.
    QString MakeSource(const QString &relPath, const QString &createSql, bool withRows = true)
    {
        QList<ZipSourceRow> rows;
        if (withRows)
            for (const ZipRow &r : kRows)
                rows.append({QString::fromUtf8(r.zip), QString::fromUtf8(r.pref), QString::fromUtf8(r.city),
                             QString::fromUtf8(r.town)});
        return MakeZipSource(Folder().FilePath(relPath), createSql, rows);
    }
    QString GoodSource(const QString &relPath = QStringLiteral("zip/ziplist.mdb"))
    {
        return MakeSource(relPath, ZipSourceTableSql());
    }
    void ImportGood()
    {
        Conn()->BeginTrans();
        zips().ImportCsv(GoodSource());
        Conn()->CommitTrans();
    }

    static QStringList Codes(Recordset rs)
    {
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Value(QStringLiteral("郵便番号"));
        return out;
    }
    QStringList Indexes()
    {
        return Column("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '郵便番号簿' ORDER BY name");
    }
};

TEST_F(ZipTest, ImportCopiesTheSourceWholeAndRebuildsTheIndexes)
{
    EXPECT_EQ(zips().GetCount(), 0);
    const QStringList installed = Indexes();

    // The source lies in a folder whose name holds a quote and a space: the path is data only.
    Conn()->BeginTrans();
    zips().ImportCsv(GoodSource(QStringLiteral("it's here/ziplist.mdb")));
    Conn()->CommitTrans();
    EXPECT_EQ(zips().GetCount(), kRowCount);
    EXPECT_EQ(One("SELECT [団体コード] FROM [郵便番号簿] WHERE [郵便番号] = '0600001'"), "01101"); // every column
    EXPECT_EQ(Indexes(), installed);
    EXPECT_TRUE(Indexes().contains("IDX_ZIPNO") && Indexes().contains("IDX_ALL"));

    // A second import replaces the rows; without a current table the import makes it.
    ImportGood();
    EXPECT_EQ(zips().GetCount(), kRowCount);
    Conn()->Execute("DROP TABLE [郵便番号簿]");
    zips().ImportCsv(Folder().FilePath(QStringLiteral("zip/ziplist.mdb"))); // no caller's transaction
    EXPECT_EQ(zips().GetCount(), kRowCount);
    EXPECT_EQ(Conn()->TransLevel(), 0);
}

// The dictionary's indexes use SQLite's own functions only: the sqlite3 shell checks the file and
// adds a row, and the program's address search finds that row through its index.
TEST_F(ZipTest, OtherSqliteToolsCheckAndWriteTheImportedDictionary)
{
    ImportGood();
    const SqliteShellResult check = RunSqliteShell(DbPath(), QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(check.Out, QStringLiteral("ok"));
    EXPECT_EQ(check.ExitCode, 0);
    const SqliteShellResult insert = RunSqliteShell(
        DbPath(), QStringLiteral("INSERT INTO 郵便番号簿 (郵便番号, 都道府県名, 市区町村名, 町域名) "
                                 "VALUES ('9000001', '沖縄県', '那覇市', '泉崎'), ('9000002', '沖縄県', NULL, '無名'); "
                                 "PRAGMA integrity_check;"));
    EXPECT_EQ(insert.Out, QStringLiteral("ok"));
    EXPECT_EQ(Codes(zips().GetSelectListFromAddr("沖縄県", "那覇市泉崎１丁目", "[郵便番号]")),
              QStringList({"9000001"}));
    EXPECT_EQ(Codes(zips().GetSelectListFromAddr("沖縄県", "無名", "[郵便番号]")), QStringList({"9000002"}));
}

TEST_F(ZipTest, AFailedImportLeavesTheDictionaryAsItWas)
{
    ImportGood();
    const QString before = Snapshot("郵便番号簿");
    const QStringList indexes = Indexes();

    Folder().WriteFile("bad/notadb.mdb", "this is no database file at all, just text");
    const struct {
        const char *what;
        QString path;
    } cases[] = {
        {"missing file", Folder().FilePath("nowhere/ziplist.mdb")},
        {"no dictionary table", MakeSource("bad/other.mdb", "CREATE TABLE [住所] ([郵便番号] TEXT(7))", false)},
        {"no town column", MakeSource("bad/short.mdb",
                                      "CREATE TABLE [郵便番号簿] ([郵便番号] TEXT(7), [都道府県名] TEXT(10), "
                                      "[市区町村名] TEXT(50))",
                                      false)},
        {"not a database", Folder().FilePath("bad/notadb.mdb")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Inside the caller's transaction, which stays open and usable.
        Conn()->BeginTrans();
        EXPECT_NE(ErrorOf([&] { zips().ImportCsv(c.path); }), 0);
        EXPECT_EQ(Conn()->TransLevel(), 1);
        EXPECT_EQ(Snapshot("郵便番号簿"), before);
        Conn()->CommitTrans();
        EXPECT_EQ(Snapshot("郵便番号簿"), before);
        EXPECT_EQ(Indexes(), indexes);
        // And on its own.
        EXPECT_NE(ErrorOf([&] { zips().ImportCsv(c.path); }), 0);
        EXPECT_EQ(Conn()->TransLevel(), 0);
        EXPECT_EQ(zips().GetCount(), kRowCount);
    }
}

TEST_F(ZipTest, LookupByCodeAndByContainedNames)
{
    ImportGood();
    const struct {
        QString zip, pref, city, town;
        QString found; // the code of the row found, "" for none
    } cases[] = {
        {"1000005", "", "", "", "1000005"},
        {"100-0005", "", "", "", ""},  // callers remove the hyphen first
        {"", "", "", "", "0600000"},   // no condition: the first row
        {"", "京", "", "", "1000001"}, // contained in the prefecture's name
        {"", "東京都", "渋谷", "神宮", "1500001"},
        {"1500000", "", "", "O'T", "1500000"}, // quotes are plain characters
        {"1500001", "北海道", "", "", ""},
    };
    for (const auto &c : cases) {
        clsZip z;
        z.Zip7 = "old";
        const bool found = zips().GetZipData(c.zip, c.pref, c.city, c.town, z);
        EXPECT_EQ(found, !c.found.isEmpty()) << c.zip.toStdString() << c.pref.toStdString();
        EXPECT_EQ(z.Zip7, c.found);
    }
    clsZip z;
    ASSERT_TRUE(zips().GetZipData("0600001", "", "", "", z));
    EXPECT_EQ(z.PrefNm + z.CityNm + z.TownNm, "北海道札幌市中央区北一条西");

    // The pick list from a typed prefix, with the pick-list columns.
    Recordset rs = zips().GetSelectListFromZip("[郵便番号] LIKE '060%'  ", "[郵便番号]");
    ASSERT_EQ(rs.FieldCount(), 4);
    EXPECT_EQ(rs.FieldAt(3).Name, "住所");
    EXPECT_EQ(Codes(rs), QStringList({"0600000", "0600001", "0600042"}));
    EXPECT_TRUE(Codes(zips().GetSelectListFromZip("[郵便番号] LIKE '999%'", "[郵便番号]")).isEmpty());
    EXPECT_EQ(Codes(zips().GetSelectListFromZip("[郵便番号] LIKE '1500005%'", "[郵便番号]")), QStringList({"1500005"}));
    EXPECT_EQ(Codes(zips().GetSelectListFromZip("[郵便番号] LIKE '10%' OR [郵便番号] LIKE '07%'", "[郵便番号]")),
              QStringList({"0700000", "1000001", "1000005", "1050011"}));

    QList<clsZip> list;
    zips().GetList(list, "[都道府県名] = '北海道'", "[郵便番号] DESC");
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list.first().Zip7, "0700000");
}

TEST_F(ZipTest, AddressSearchWidensUntilSomethingMatches)
{
    ImportGood();
    const struct {
        QString pref, address;
        QStringList codes;
    } cases[] = {
        // The whole address matches: no widening.
        {"北海道", "札幌市中央区北一条西", {"0600001"}},
        // Town details typed beyond what the dictionary holds: cut back until the town matches.
        {"北海道", "札幌市中央区大通西１０丁目", {"0600042"}},
        {"北海道", "札幌市中央区xyz", {"0600000", "0600001", "0600042", "0640941"}},
        // Nothing of the address matches in the prefecture: all its codes.
        {"北海道", "千代田区", {"0600000", "0600001", "0600042", "0640941", "0700000"}},
        // Without a prefecture the whole dictionary is searched.
        {"", "港区芝公園４丁目", {"1050011"}},
        // A quote kept after the cut matches itself; a cut right after a quote is no error.
        {"東京都", "渋谷区O'Town 1-2", {"1500000"}},
        {"東京都", "渋谷区O'", {"1500000"}},
        // %, _ and [ typed match themselves only.
        {"東京都", "渋谷区渋谷50%", {"1500002"}},
        {"東京都", "渋谷区渋谷_", {"1500006"}},
        {"東京都", "渋谷区[特]", {"1500004"}},
        // ASCII letters match without regard to case, as LIKE does.
        {"東京都", "渋谷区abcタ", {"1500005"}},
        // Trailing blanks of the typed texts are ignored.
        {"東京都  ", "千代田区丸の内  ", {"1000005"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Codes(zips().GetSelectListFromAddr(c.pref, c.address, "[郵便番号]")), c.codes)
            << c.pref.toStdString() << " " << c.address.toStdString();
    EXPECT_TRUE(Msgs().Shown().isEmpty());

    Recordset rs = zips().GetSelectListFromAddr("東京都", "港区", "[郵便番号]");
    EXPECT_EQ(rs.Value("住所"), "芝公園");
    EXPECT_EQ(rs.Value("都道府県名"), "東京都");
}

TEST_F(ZipTest, AddressSearchWithoutAnyCodeShowsTheMessageOnce)
{
    ImportGood();
    Msgs().ExpectMsg(902);
    Recordset rs = zips().GetSelectListFromAddr("沖縄県", "那覇市", "[郵便番号]");
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_TRUE(rs.Eof());
    ASSERT_EQ(Msgs().Shown().size(), 1);
    EXPECT_TRUE(Msgs().Shown().first().Prompt.contains("該当する郵便番号情報は登録されていません。"));

    // The quote in the prefecture is a plain character too.
    Msgs().ExpectMsg(902);
    EXPECT_TRUE(zips().GetSelectListFromAddr("O'Pref", "", "[郵便番号]").Eof());
}

TEST_F(ZipTest, AddressSearchSeeksInTheAddressIndexes)
{
    ImportGood();
    auto plan = [&](const QString &jet) {
        const QByteArray sql = ("EXPLAIN QUERY PLAN " + Conn()->Translate(jet)).toUtf8();
        sqlite3_stmt *st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(Conn()->Handle(), sql.constData(), -1, &st, nullptr), SQLITE_OK)
            << sql.constData();
        QString out;
        while (st && sqlite3_step(st) == SQLITE_ROW)
            out += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3))) + ";";
        sqlite3_finalize(st);
        return out;
    };
    // The statements the searches run, as the SQL trace records them.
    SetSqlTraceEnabled(true);
    zips().GetSelectListFromAddr("北海道", "札幌市中央区大通西", "[郵便番号]");
    zips().GetSelectListFromAddr("", "札幌市中央区大通西", "[郵便番号]");
    zips().GetSelectListFromZip("[郵便番号] LIKE '06%'", "[郵便番号]");
    SetSqlTraceEnabled(false);
    QStringList searches;
    for (const QString &line : LogMessages())
        if (line.contains("LIKE") && line.contains("郵便番号簿"))
            searches << line;
    ASSERT_EQ(searches.size(), 3);
    EXPECT_TRUE(plan(searches[0]).contains("IDX_PREF_ADDR")) << plan(searches[0]).toStdString();
    EXPECT_TRUE(plan(searches[1]).contains("IDX_ADDR")) << plan(searches[1]).toStdString();
    EXPECT_TRUE(plan(searches[2]).contains("IDX_ZIPNO")) << plan(searches[2]).toStdString();
}

} // namespace

// ---- the postal service's national list (KEN_ALL.CSV) ----

namespace {
// One line of the list: the fields the dictionary reads, the others as the list fills them.
QByteArray ListLine(const QString &zip, const QString &pref, const QString &city, const QString &town)
{
    return ToCp932(QStringLiteral("01101,\"%1\",\"%2\",\"ｹﾝ\",\"ｼ\",\"ﾁｮｳ\",\"%3\",\"%4\",\"%5\",0,0,0,0,0,0\r\n")
                       .arg(zip.left(5), zip, pref, city, town));
}
} // namespace

TEST_F(ZipTest, NationalListTownsAsTheDictionaryKeepsThem)
{
    const struct {
        const char *town, *kept;
    } cases[] = {
        {"千代田", "千代田"},
        {"以下に掲載がない場合", ""},
        {"大通西（１～１９丁目）", "大通西"},
        {"丸の内（次のビルを除く）", "丸の内"},
        {"西新宿新宿アイランドタワー（地階・階層不明）", "西新宿新宿アイランドタワー"},
        {"大江（１丁目、２丁目「６５１、６６２、６６８番地」以外、３丁目５、１３－４）", "大江"},
        {"協和（８８－２、２７１－１０", "協和"}, // a parenthesis never closed
        {"境町の次に番地がくる場合", ""},
        {"利島村一円", ""},
        {"一円", "一円"}, // a town of that name
        {"（その他）", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZipCsv::TownOf(QString::fromUtf8(c.town)), QString::fromUtf8(c.kept)) << c.town;
}

// The shipped sample in the list's own form: a town over three lines is one row, the quirks give
// plain towns, and the imported rows serve both look-ups. A second import replaces the first.
TEST_F(ZipTest, NationalListReplacesTheDictionary)
{
    ImportGood();
    const QString sample = QStringLiteral(KELMORA_SOURCE_DIR "/resources/samples/yubin/KEN_ALL.CSV");
    for (int round = 0; round < 2; ++round) {
        Conn()->BeginTrans();
        EXPECT_EQ(zips().ImportPostalList(sample), 12);
        Conn()->CommitTrans();
    }
    EXPECT_EQ(zips().GetCount(), 12);
    EXPECT_EQ(Column("SELECT [町域名] FROM [郵便番号簿] WHERE [郵便番号] = '0660005'"), QStringList({"協和"}));
    EXPECT_EQ(Column("SELECT Nz([町域名], '-') FROM [郵便番号簿] WHERE [郵便番号] IN ('0600000', '1000301', '0600042') "
                     "ORDER BY [郵便番号]"),
              QStringList({"-", "大通西", "-"}));
    EXPECT_EQ(Indexes().size(), 7);
    EXPECT_EQ(Codes(zips().GetSelectListFromAddr("北海道", "千歳市協和８８－２", "[郵便番号]")),
              QStringList({"0660005"}));
    EXPECT_EQ(Codes(zips().GetSelectListFromZip("[郵便番号] LIKE '100%'", "[郵便番号]")),
              QStringList({"1000000", "1000001", "1000005", "1000301"}));
    clsZip z;
    ASSERT_TRUE(zips().GetZipData("1000005", QString(), QString(), QString(), z));
    EXPECT_EQ(z.PrefNm + z.CityNm + z.TownNm, "東京都千代田区丸の内");
}

// A list that is not whole is refused with the line that is wrong before anything is dropped;
// a missing file is named.
TEST_F(ZipTest, AFaultyNationalListLeavesTheDictionaryAsItWas)
{
    ImportGood();
    const QString before = Snapshot("郵便番号簿");
    const QByteArray good = ListLine("0600001", "北海道", "札幌市中央区", "北一条西");
    Folder().WriteFile("list/short.csv", good + good + ToCp932("01101,\"060\",\"0600002\",\"北海道\"\r\n"));
    Folder().WriteFile("list/code.csv", good + ListLine("06000X2", "北海道", "札幌市中央区", "北二条西"));
    // A lead byte without its second byte: not CP932.
    QByteArray broken = ListLine("0600003", "北海道", "札幌市中央区", "北三条西");
    broken.replace(ToCp932(QStringLiteral("北三条西")), QByteArray("\x81\x20", 2));
    Folder().WriteFile("list/broken.csv", good + ListLine("0600002", "北海道", "札幌市中央区", "北二条西") + broken);
    Folder().WriteFile("list/empty.csv", "\r\n");
    // A line of a megabyte of commas is refused at once, before it is split into fields.
    Folder().WriteFile("list/long.csv", good + QByteArray(1 << 20, ',') + "\r\n" + good);
    // No field of the list holds a control character: a NUL would cut the town short.
    Folder().WriteFile("list/nul.csv", good + ListLine("0600002", "北海道", "札幌市中央区", "北二条西")
                                                  .replace(ToCp932(QStringLiteral("二条")), QByteArray("\x00", 1)));
    Folder().WriteFile("list/tab.csv", good + good + ListLine("0600002", "北海道", "札幌市\t中央区", "北二条西"));
    QDir().mkpath(Folder().FilePath("list/folder.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Folder().FilePath("list/pipe.csv")).constData(), 0600), 0);
    const struct {
        const char *file, *text;
    } cases[] = {
        {"list/long.csv", "郵便番号ファイルの 2 行目が長すぎます (296 バイトを超えています)。"
                          "全国版郵便番号データの形式ではありません。"},
        {"list/nul.csv",
         "郵便番号ファイルの 2 行目に制御文字 (0x00) があります。全国版郵便番号データの形式ではありません。"},
        {"list/tab.csv",
         "郵便番号ファイルの 3 行目に制御文字 (0x09) があります。全国版郵便番号データの形式ではありません。"},
        {"list/short.csv", "郵便番号ファイルの 3 行目が全国版郵便番号データの形式ではありません。"},
        {"list/code.csv", "郵便番号ファイルの 2 行目が全国版郵便番号データの形式ではありません。"},
        {"list/broken.csv", "郵便番号ファイルの 3 行目が全国版郵便番号データの形式ではありません。"},
        {"list/empty.csv", "郵便番号ファイルにデータがありません。"},
        {"list/missing.csv", "郵便番号ファイル %1 を読み込めません。ファイルまたはフォルダが見つかりません。"},
        {"list/folder.csv", "ファイル '%1' を読み込めません。通常のファイルではなくフォルダです。"},
        {"list/pipe.csv", "ファイル '%1' を読み込めません。通常のファイルではなく名前付きパイプです。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        Conn()->BeginTrans();
        try {
            zips().ImportPostalList(Folder().FilePath(c.file));
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            const QString text = QString::fromUtf8(c.text);
            EXPECT_EQ(e.Description(), text.contains("%1") ? text.arg(Folder().FilePath(c.file)) : text);
        }
        Conn()->CommitTrans();
        EXPECT_EQ(Snapshot("郵便番号簿"), before);
    }
}

// The longest line the reader takes is a little above any line of the real list: a line of
// exactly that length is read, one byte more is refused with its line number.
TEST_F(ZipTest, NationalListLinesUpToTheLimitAreRead)
{
    const QByteArray good = ListLine("0600001", "北海道", "札幌市中央区", "北一条西");
    for (const qsizetype length : {qsizetype(296), qsizetype(297)}) {
        SCOPED_TRACE(length);
        QByteArray line = ListLine("0600002", "北海道", "札幌市中央区", "北二条西");
        // The town grows by half-width letters until the line (without its CR LF) has the length.
        const qsizetype pad = length - (line.size() - 2);
        line.insert(line.indexOf(ToCp932(QStringLiteral("北二条西"))), QByteArray(pad, 'A'));
        ASSERT_EQ(line.size() - 2, length);
        if (length == 296) {
            const QList<clsZip> rows = ZipCsv::Parse(good + line + good);
            ASSERT_EQ(rows.size(), 2);
            EXPECT_EQ(rows.at(1).TownNm, QString(pad, u'A') + QStringLiteral("北二条西"));
        } else {
            try {
                ZipCsv::Parse(good + line + good);
                ADD_FAILURE() << "no error";
            } catch (const AppError &e) {
                EXPECT_TRUE(e.Description().startsWith(QStringLiteral("郵便番号ファイルの 2 行目が長すぎます")))
                    << e.Description().toStdString();
            }
        }
    }
}

// The file is read a buffer at a time: lines end alike with CR LF, a lone LF or a lone CR, also
// where a CR LF is cut by the buffer's end, and the last line needs no end. Line numbers count
// on through all of it, as a bad line after them shows.
TEST_F(ZipTest, NationalListLinesEndAlikeAcrossTheReadBuffer)
{
    const QByteArray good = ListLine("0600001", "北海道", "札幌市中央区", "北一条西");
    const QByteArray bad = ListLine("06000X2", "北海道", "札幌市中央区", "北二条西");
    // Lines up to the buffer's end (64 KiB), the last of them padded so that its CR is the
    // buffer's last byte and its LF the next buffer's first.
    QByteArray front;
    qsizetype lines = 0;
    while (front.size() + 2 * good.size() < 65536) {
        front += good;
        ++lines;
    }
    QByteArray cut = ListLine("0600003", "北海道", "札幌市中央区", "北三条西");
    cut.insert(cut.indexOf(ToCp932(QStringLiteral("北三条西"))),
               QByteArray(65535 - front.size() - (cut.size() - 2), 'A'));
    front += cut;
    ++lines;
    ASSERT_EQ(front.at(65535), '\r');
    const QByteArray second = ListLine("0600004", "北海道", "札幌市中央区", "北四条西").chopped(2);
    const struct {
        const char *what;
        QByteArray end;
    } cases[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray body = front + second + c.end + second + c.end;
        EXPECT_EQ(ZipCsv::Parse(body + second).size(), 3); // rows that say the same are kept once
        try {
            ZipCsv::Parse(body + bad);
            ADD_FAILURE() << "no error";
        } catch (const AppError &e) {
            EXPECT_EQ(e.Description(),
                      QStringLiteral("郵便番号ファイルの %1 行目が全国版郵便番号データの形式ではありません。")
                          .arg(lines + 3));
        }
    }
}

// A look-up on an empty dictionary says once that it is empty and where to load it.
TEST_F(ZipTest, AnEmptyDictionaryIsSaidOnce)
{
    Msgs().ExpectMsg(902, QStringLiteral("郵便番号辞書にデータがありません。\n"
                                         "システム管理の「郵便番号簿改訂」で、日本郵便の郵便番号データ"
                                         "（全国一括の KEN_ALL.CSV）を取り込んでください。"));
    EXPECT_TRUE(zips().NoticeIfEmpty());
    Msgs().Verify();
    EXPECT_TRUE(zips().NoticeIfEmpty()); // said already: no message
    ImportGood();
    EXPECT_FALSE(zips().NoticeIfEmpty());
    EXPECT_EQ(Msgs().Shown().size(), 1);
}
