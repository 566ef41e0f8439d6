// The revision files: the presence check, the form of a line, the counts with the own rows, the
// log lines, and a file taken whole or not at all.
#include "RevisionTestBase.h"

#include "core/basMain.h"
#include "prices/clsKakakuImport.h"

namespace {

class RevisionFileTest : public RevisionTest {
protected:
    void SetUp() override
    {
        RevisionTest::SetUp();
        if (HasFatalFailure())
            return;
        source = Folder().FilePath("source");
        QDir().mkpath(source);
        Write("価格種目.csv", {"1,下肢装具,長下肢装具,長下肢装具,両側支柱", "2,車椅子,普通型,普通型,標準"});
        Write("価格基本.csv", {"101,1,下肢装具,長下肢装具,長下肢装具,両側支柱,,1,60000,58000,55000,59000,57000,54000"});
        Write("価格加算.csv",
              {"501,1,下肢装具,長下肢装具,膝継手,1,12000,11800", "502,2,下肢装具,短下肢装具,足継手,1,8000,7900"});
        Write("価格要素.csv", {"601,1,下肢装具,長下肢装具,支柱,両側金属支柱,20000,19000,18000,19800,18800,17800"});
        Write("価格部品.csv", {"701,殻構造義足,膝継手,単軸,架空工業,K-100,1,使用,,標準品,50000,49000"});
    }

    void Write(const QString &name, const QStringList &lines) { WriteCp932Lines(QDir(source).filePath(name), lines); }
    void WriteBytes(const QString &name, const QByteArray &bytes)
    {
        QFile f(QDir(source).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // What a revision does before the import: the own rows of Kbetu.mdb into the work tables,
    // then the target archive (here with one old row of its own) opened.
    void OpenTarget(const QString &kbetuRows = QString())
    {
        MakeArchive(KakakuDir(), "Kbetu.mdb", kbetuRows);
        MakeArchive(KakakuDir(), "2025.mdb", "INSERT INTO [価格種目] ([ID], [種目]) VALUES (77, '前の取り込み');");
        Kdb().KDBOpen(KakakuDir(), "Kbetu.mdb");
        Kdb().CopyKbtuTable();
        Kdb().KDBOpen(KakakuDir(), "2025.mdb");
    }

    bool Import()
    {
        clsKakakuImport import(progress);
        import.ReadFileNames();
        return import.ImportKakakuData(source);
    }

    // The imported columns of the archive's 価格種目 (the stamps are checked apart).
    QStringList ItemRows()
    {
        QStringList out;
        for (Recordset rs = Kdb().Connection()->OpenRecordset("SELECT * FROM [価格種目] ORDER BY [ID]"); !rs.Eof();
             rs.MoveNext()) {
            QStringList cells;
            for (const QString c : {"ID", "種目", "採型区分", "名称", "形式"})
                cells << (rs.Fields(c).IsNull() ? QStringLiteral("<null>") : rs.Value(c));
            out << cells.join("|");
        }
        return out;
    }

    QString source;
    RecordingProgress progress;
};

TEST_F(RevisionFileTest, PresenceCheckLooksAtTheFiveNamesInOrder)
{
    clsKakakuImport import(progress);
    import.ReadFileNames();
    EXPECT_FALSE(import.IsKakakuFileMissing(source));
    EXPECT_FALSE(import.IsKakakuFileMissing(source + "/"));
    EXPECT_TRUE(import.IsKakakuFileMissing(Folder().FilePath("nowhere")));

    // A folder of the name, a hidden file, an empty or an absent key: missing.
    QFile::remove(QDir(source).filePath("価格部品.csv"));
    QDir(source).mkdir("価格部品.csv");
    EXPECT_TRUE(import.IsKakakuFileMissing(source));
    for (const QByteArray &parts : {QByteArray("Parts=.hidden.csv\n"), QByteArray("Parts=\n"), QByteArray()}) {
        WriteIni(DefaultIniText() + "\n" + QByteArray(kKakakuSection).replace("Parts=価格部品.csv\n", parts));
        WriteBytes(".hidden.csv", "701\r\n");
        import.ReadFileNames();
        EXPECT_TRUE(import.IsKakakuFileMissing(source)) << parts.constData();
    }
}

TEST_F(RevisionFileTest, FiveFilesWithTheOwnRowsInTheTotalsAndTheLog)
{
    QStringList itemLines;
    for (int i = 1; i <= 100; ++i)
        itemLines << QString("%1,義足%2,大腿,名称,形式").arg(i).arg(i);
    Write("価格種目.csv", itemLines);
    Write("価格部品.csv", {}); // no lines, no own rows
    OpenTarget("INSERT INTO [価格種目] ([ID]) VALUES (9000001), (9000002), (9000003);"
               "INSERT INTO [価格加算] ([ID]) VALUES (9000004);");

    EXPECT_TRUE(Import());

    // 100 lines and 3 own rows: the total reads 103, the count runs 1 to 100 and ends at 103.
    EXPECT_EQ(progress.Totals[clsPriceProgress::Item], QList<long>({103}));
    const QList<long> &counts = progress.Counts[clsPriceProgress::Item];
    ASSERT_EQ(counts.size(), 101);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[99], 100);
    EXPECT_EQ(counts[100], 103);
    EXPECT_DOUBLE_EQ(progress.Bars[clsPriceProgress::Item][99], 100.0 / 103.0);
    EXPECT_DOUBLE_EQ(progress.Bars[clsPriceProgress::Item].last(), 1.0);
    // An empty file with no own rows: 0／0 and a full bar.
    EXPECT_EQ(progress.Totals[clsPriceProgress::Parts], QList<long>({0}));
    EXPECT_EQ(progress.Counts[clsPriceProgress::Parts], QList<long>({0}));
    EXPECT_EQ(progress.Bars[clsPriceProgress::Parts], QList<double>({1.0}));
    // A yield after each total and after each line.
    EXPECT_EQ(progress.Yields, (1 + 100) + (1 + 1) + (1 + 2) + (1 + 1) + (1 + 0));

    const QStringList log = LogMessages();
    const QString path = QDir(source).filePath("価格種目.csv");
    const qsizetype at = log.indexOf(path + " Open");
    ASSERT_GE(at, 0) << log.join("\n").toStdString();
    EXPECT_EQ(log.mid(at), QStringList({
                               path + " Open",
                               "取り込み開始：価格種目",
                               "取り込み終了：価格種目 103件",
                               QDir(source).filePath("価格基本.csv") + " Open",
                               "取り込み開始：価格基本",
                               "取り込み終了：価格基本 1件",
                               QDir(source).filePath("価格加算.csv") + " Open",
                               "取り込み開始：価格加算",
                               "取り込み終了：価格加算 3件",
                               QDir(source).filePath("価格要素.csv") + " Open",
                               "取り込み開始：価格要素",
                               "取り込み終了：価格要素 1件",
                               QDir(source).filePath("価格部品.csv") + " Open",
                               "取り込み開始：価格部品",
                               "取り込み終了：価格部品 0件",
                           }));

    // The archive holds the files' rows (the old row is gone), stamped by the clock, editor 1,
    // valid; the managers are back on the working database.
    Connection *archive = Kdb().Connection();
    EXPECT_EQ(Ids(archive, "価格種目").size(), 100);
    EXPECT_EQ(Ids(archive, "価格加算"), QStringList({"501", "502"}));
    EXPECT_EQ(TableRowsText(archive, "価格基本").section('|', 0, 13),
              "101|1|下肢装具|長下肢装具|長下肢装具|両側支柱|<null>|1|60000|58000|55000|59000|57000|54000");
    const QStringList stamp =
        ColumnOf(archive, "SELECT [登録日] & '|' & [更新日] & '|' & [編集者No] & '|' & [有効Flg] FROM [価格基本]")
            .value(0)
            .split('|');
    ASSERT_EQ(stamp.size(), 4);
    EXPECT_TRUE(stamp[0].startsWith("2026/04/01 09:")) << stamp[0].toStdString();
    EXPECT_EQ(stamp.mid(1), QStringList({stamp[0], "1", "0"}));
    EXPECT_EQ(items().GetCount(), 12); // the working database's 価格種目
}

struct LineCase {
    const char *name;
    QByteArray bytes; // the 価格種目 file
    QStringList rows; // the table afterwards (empty: as before)
    int code;         // 0: imported; 902 or 901 shown
    QString message;
};

TEST_F(RevisionFileTest, EachLineCaseIsStoredWholeOrRefusedWholly)
{
    const QByteArray good = ToCp932("1,下肢装具,長下肢装具,名称,形式\r\n");
    const QStringList goodRow = {"1|下肢装具|長下肢装具|名称|形式"};
    const QList<LineCase> cases = {
        {"quoted ID, quotes gone from a text",
         ToCp932("\"103\",\"下肢\"装具,長\"下肢\",名称,\"\"\r\n"),
         {"103|下肢装具|長下肢|名称|<null>"},
         0,
         ""},
        {"blanks kept (trailing ones go, as the SQL builder writes values)",
         ToCp932(" 104,  下肢 装具 ,　長,名称,形式\r\n"),
         {"104|  下肢 装具|　長|名称|形式"},
         0,
         ""},
        {"blanks only and an empty last field are no value",
         ToCp932("105,下肢装具,   ,名称,\r\n"),
         {"105|下肢装具|<null>|名称|<null>"},
         0,
         ""},
        {"a lone LF stays in its line, a lone CR ends one",
         ToCp932("106,下肢\n装具,a,b,c\r107,x,y,z,w\r"),
         {"106|下肢\n装具|a|b|c", "107|x|y|z|w"},
         0,
         ""},
        {"comma inside quotes",
         good + ToCp932("2,\"下肢,装具\",a,b,c\r\n"),
         {},
         902,
         "2行目のデータ形式が違います。処理を終了します。"},
        {"trailing comma",
         good + ToCp932("2,a,b,c,d\r\n3,a,b,c,d,\r\n"),
         {},
         902,
         "3行目のデータ形式が違います。処理を終了します。"},
        {"blank last line", good + "\r\n", {}, 902, "2行目のデータ形式が違います。処理を終了します。"},
        {"a complete last line without its line end",
         good + ToCp932("2,下肢装具,長下肢装具,名称,形"),
         {goodRow.at(0), "2|下肢装具|長下肢装具|名称|形"},
         0,
         ""},
        {"a file of one line without its line end",
         ToCp932("3,下肢装具,長下肢装具,名称,形式"),
         {"3|下肢装具|長下肢装具|名称|形式"},
         0,
         ""},
        {"last line cut off inside its fields",
         good + ToCp932("2,下肢装具,長下肢"),
         {},
         902,
         "2行目のデータ形式が違います。処理を終了します。"},
        {"bytes that are not CP932",
         good + QByteArray("2,\x81\x2c,b,c,d\r\n"),
         {},
         902,
         "2行目のデータ形式が違います。処理を終了します。"},
        {"a lone invalid byte",
         good + QByteArray("2,a\xff,b,c,d\r\n"),
         {},
         902,
         "2行目のデータ形式が違います。処理を終了します。"},
        {"text in a numeric column",
         good + ToCp932("二,a,b,c,d\r\n"),
         {},
         901,
         "「ID」に数値以外の値は設定できません。"},
        {"a key stored twice", good + good, {}, 901, ""},
    };
    OpenTarget();
    const QString before = AllTables(Kdb().Connection());
    for (const LineCase &c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("価格種目.csv", c.bytes);
        if (c.code)
            Msgs().ExpectMsg(c.code, c.message);
        const bool ok = Import();
        Msgs().Verify();
        EXPECT_EQ(ok, c.code == 0);
        if (c.code == 0) {
            EXPECT_EQ(ItemRows(), c.rows);
        } else {
            // Nothing of the failing file, and the later files not imported.
            EXPECT_EQ(AllTables(Kdb().Connection()), before);
        }
        // Put the archive back for the next case.
        Kdb().KDBCreate(KakakuDir(), "2025.mdb");
        Kdb().KDBOpen(KakakuDir(), "2025.mdb");
        Kdb().Connection()->Execute("INSERT INTO [価格種目] ([ID], [種目]) VALUES (77, '前の取り込み')");
    }
}

TEST_F(RevisionFileTest, AnUnreadableFileFailsAtLineZeroAndAFailureStopsTheImport)
{
    OpenTarget();
    const QString path = QDir(source).filePath("価格基本.csv");
    QFile::remove(path);
    QDir(source).mkdir("価格基本.csv");

    // A folder under the file's name is named as what it is, never opened.
    const QString folder = "ファイル '" + path + "' を読み込めません。通常のファイルではなくフォルダです。";
    Msgs().ExpectMsg(901, folder);
    EXPECT_FALSE(Import());
    const QStringList log = LogMessages();
    const qsizetype at = log.indexOf(path + " Open");
    ASSERT_GE(at, 0);
    EXPECT_EQ(log.mid(at), QStringList({path + " Open", "取り込み開始：価格基本", folder + " (75)",
                                        "取り込みエラー：" + path + " 0行目", folder + " (Kelmora)"}));
    // 価格種目 came in; 価格基本 is as it was, and nothing after it was read.
    EXPECT_EQ(Ids(Kdb().Connection(), "価格種目"), QStringList({"1", "2"}));
    EXPECT_EQ(progress.Totals.count(clsPriceProgress::Add), 0u);
    EXPECT_EQ(TableRowsText(Kdb().Connection(), "価格加算"), QString());
    EXPECT_EQ(items().GetCount(), 12);
}

TEST_F(RevisionFileTest, SixteenBitCountsLimitLinesAndOwnRows)
{
    // 32,768 lines, or 32,765 lines and three own rows, are more than the counters hold.
    const QByteArray line = "1,a,b,c,d\r\n";
    OpenTarget("INSERT INTO [価格種目] ([ID]) VALUES (9000001), (9000002), (9000003);");
    const QString before = AllTables(Kdb().Connection());
    for (const int lines : {32768, 32765}) {
        WriteBytes("価格種目.csv", line.repeated(lines));
        Msgs().ExpectMsg(901, "オーバーフローしました。");
        EXPECT_FALSE(Import()) << lines;
        Msgs().Verify();
        EXPECT_EQ(AllTables(Kdb().Connection()), before);
        EXPECT_EQ(LogMessages().filter("取り込みエラー：").last(),
                  "取り込みエラー：" + QDir(source).filePath("価格種目.csv") + " 0行目");
    }
}

} // namespace
