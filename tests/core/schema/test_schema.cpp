// The installed database script: a new database made from the compiled-in script holds every
// table the program reads and writes, with the column order, types and sizes the SQL builder and
// the positional copies rely on, working keys, and the rows a new installation needs.
#include "core/CsEstimateHeaderColumns.h"
#include "platform/db/Connection.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/AppError.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <set>

namespace {

// The tables the installed script must create, no more and no fewer. EveryTableExists and
// CommandLineToolListsEveryTable compare it as a set, so its order has no effect there, and
// EveryColumnHasATypeTheSqlBuilderKnows walks it. A table added to the script or dropped from it
// has to be added or dropped here too.
const QStringList kTables = {
    QStringLiteral("システム設定"),
    QStringLiteral("採番"),
    QStringLiteral("請求先"),
    QStringLiteral("受注先"),
    QStringLiteral("主治医"),
    QStringLiteral("製作担当者"),
    QStringLiteral("スタッフ"),
    QStringLiteral("法別"),
    QStringLiteral("法別請求対応"),
    QStringLiteral("処理区分"),
    QStringLiteral("補助設定"),
    QStringLiteral("企業情報"),
    QStringLiteral("都道府県"),
    QStringLiteral("郵便番号簿"),
    QStringLiteral("装具"),
    QStringLiteral("価格種目"),
    QStringLiteral("価格基本"),
    QStringLiteral("価格加算"),
    QStringLiteral("価格要素"),
    QStringLiteral("価格部品"),
    QStringLiteral("基本要素選択"),
    QStringLiteral("顧客情報"),
    QStringLiteral("顧客カルテ"),
    QStringLiteral("顧客保険"),
    QStringLiteral("マスタ見積情報"),
    QStringLiteral("マスタ見積種目"),
    QStringLiteral("マスタ見積基本製作要素"),
    QStringLiteral("マスタ見積完成要素"),
    QStringLiteral("顧客見積情報"),
    QStringLiteral("顧客見積種目"),
    QStringLiteral("顧客見積基本製作要素"),
    QStringLiteral("顧客見積完成要素"),
    QStringLiteral("顧客見積請求"),
};

// Gives an empty text when the resource cannot be opened, the same as for an empty script. SetUp
// turns both into one clear failure.
QString LoadScript()
{
    // A ":/" path names a Qt resource built into the test program, so the result does not depend
    // on the working directory.
    QFile f(QStringLiteral(":/db/Kelmora.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // Table and column names in the script are Japanese. They have to be decoded as UTF-8 to equal
    // the literals the tests compare them with.
    return QString::fromUtf8(f.readAll());
}

// GoogleTest builds a new fixture object for each test, so each one starts from a newly created
// database. The rows that KeysRefuseDuplicatesAndCountersAssignNumbers inserts therefore never
// disturb the counts of shipped rows in the other tests.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString script = LoadScript();
        // A fatal failure in SetUp keeps the test body from running. Without it an absent script
        // would show up as a long list of missing tables and columns.
        ASSERT_FALSE(script.isEmpty()) << "the database script is not compiled in";
        path = folder.FilePath(QStringLiteral("Kelmora.mdb"));
        // The order matters: the file must exist before it is opened, and the script needs the
        // open connection.
        Connection::CreateDatabase(path);
        conn.Open(path);
        conn.ExecuteScript(script);
    }

    // Names in the order Columns gives them; ColumnsStandInTheirOrder joins them into one text to
    // compare.
    QStringList ColumnNames(const QString &table) const
    {
        QStringList names;
        for (const ColumnInfo &c : conn.Columns(table))
            names << c.Name;
        return names;
    }

    // Looks a column up by its exact name. A missing one is recorded as a failure and a default
    // ColumnInfo is returned, so the caller goes on and can report its other cases. ASSERT_ macros
    // cannot be used here, because they need a function returning void.
    ColumnInfo Column(const QString &table, const QString &name) const
    {
        for (const ColumnInfo &c : conn.Columns(table))
            if (c.Name == name)
                return c;
        ADD_FAILURE() << "no column " << table.toStdString() << "." << name.toStdString();
        return ColumnInfo{};
    }

    // Rows of a query as "a|b|c" texts.
    QStringList Rows(const QString &sql)
    {
        QStringList rows;
        Recordset rs = conn.OpenRecordset(sql);
        while (!rs.Eof()) {
            QStringList cells;
            // NULL is written as "<null>" so that an expectation can tell it from an empty text: a
            // row of 1 and NULL reads "1|<null>".
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Value(i));
            // NumberingRowsShip splits these texts at the bar again, which works as long as no
            // value holds a bar itself.
            rows << cells.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return rows;
    }

    // Tells three outcomes apart: the stored text, "<null>" for a row whose value is NULL, and
    // "<missing>" when there is no such row. Neither marker converts to a number, so the numeric
    // checks below also fail on an absent or unset setting.
    QString Setting(int no)
    {
        const QStringList r = Rows(QStringLiteral("SELECT [設定値] FROM [システム設定] WHERE [No] = %1").arg(no));
        return r.isEmpty() ? QStringLiteral("<missing>") : r.first();
    }

    // Declared before conn on purpose of order: members are destroyed in reverse, so the
    // connection goes before the folder that holds its file.
    TempProgramFolder folder;
    QString path;
    Connection conn;
};

TEST_F(SchemaTest, EveryTableExists)
{
    QStringList actual;
    // SQLite reserves names beginning with "sqlite_" for its own tables, such as sqlite_sequence,
    // which it makes when a column is declared AUTOINCREMENT. They are not part of the script and
    // are left out.
    for (const QString &t : conn.Tables())
        if (!t.startsWith(QLatin1String("sqlite_")))
            actual << t;
    // Equality of sets works both ways: a table missing from the script fails, and so does one
    // that kTables does not know.
    EXPECT_EQ(QSet<QString>(actual.begin(), actual.end()), QSet<QString>(kTables.begin(), kTables.end()));
}

// Tables whose column order is relied on: charts are copied between branches by position, the
// price tables are loaded from the revision files by position and copied whole into and out of
// the year archives, and the record classes follow these orders.
TEST_F(SchemaTest, ColumnsStandInTheirOrder)
{
    // Each value is the table's complete column list with single spaces between the names, so a
    // column moved, added, dropped or renamed changes the text. Full-width and half-width digits
    // are different characters here: 新価格１ and 名前1 must be kept exactly as written.
    const QMap<QString, QString> orders = {
        {QStringLiteral("顧客カルテ"),
         QStringLiteral("顧客ID 顧客枝番 カルテNo カルテ番号 病名原因 左右区分 入通院開始日 受注先No 受注先 "
                        "主治医No 主治医 登録日 更新日 編集者No 備考")},
        {QStringLiteral("顧客情報"),
         QStringLiteral("顧客ID 顧客枝番 顧客番号 名前1 名前2 フリガナ1 フリガナ2 性別 生年月日 郵便番号 都道府県 "
                        "市区郡 住所1 住所2 電話 FAX EMAIL 価格区分 被保険者名 本人区分 登録日 更新日 編集者No 備考")},
        {QStringLiteral("価格種目"), QStringLiteral("ID 種目 採型区分 名称 形式 登録日 更新日 編集者No 有効Flg")},
        {QStringLiteral("価格基本"),
         QStringLiteral("ID 順番 種目 採型区分 名称 形式 適用 採型採寸区分 新価格１ 新価格２ 新価格３ "
                        "旧価格１ 旧価格２ 旧価格３ 登録日 更新日 編集者No 有効Flg")},
        {QStringLiteral("価格加算"),
         QStringLiteral("ID 順番 種目 採型区分 加算要素 交付修理区分 新価格 旧価格 登録日 更新日 編集者No 有効Flg")},
        {QStringLiteral("価格要素"),
         QStringLiteral("ID 順番 種目 採型区分 製作要素 原材料 新価格１ 新価格２ 新価格３ 旧価格１ 旧価格２ 旧価格３ "
                        "登録日 更新日 編集者No 有効Flg")},
        {QStringLiteral("価格部品"),
         QStringLiteral("ID 種目 名称 形式 メーカ名 部品コード 使用設定 使用設定文字 使用設定ダミー 備考 新価格 旧価格 "
                        "登録日 更新日 編集者No 有効Flg")},
        {QStringLiteral("基本要素選択"), QStringLiteral("ID 種目 採型区分 製作要素 原材料")},
        {QStringLiteral("マスタ見積基本製作要素"),
         QStringLiteral("製品ID 製品種目No 要素No 製作要素 原材料等 数量 小人価格 中人価格 大人価格 小人単価 中人単価 "
                        "大人単価")},
        {QStringLiteral("マスタ見積完成要素"),
         QStringLiteral("製品ID 製品種目No 要素No 部品名称 形式等 メーカー名 部品コード 数量 価格 単価")},
        {QStringLiteral("顧客見積完成要素"),
         QStringLiteral("見積ID 見積種目No 要素No 部品名称 形式等 メーカー名 部品コード 数量 価格 単価")},
        {QStringLiteral("企業情報"),
         QStringLiteral("番号 郵便番号 住所１ 住所２ 企業名 代表者名 電話番号 FAX EMAIL URL 振込先1 振込先2 当座名 "
                        "登録名称 登録番号")},
        {QStringLiteral("請求先"),
         QStringLiteral("請求先No 請求先コード 請求先 順番 郵便番号 住所１ 住所２ 代表者氏名 担当者氏名 電話 FAX EMAIL "
                        "URL 有効Flg")},
    };
    // EXPECT lets the loop go on, so one run names all the tables whose order is wrong.
    for (auto it = orders.cbegin(); it != orders.cend(); ++it)
        EXPECT_EQ(ColumnNames(it.key()).join(QLatin1Char(' ')), it.value()) << it.key().toStdString();
}

// The estimate header's table is the one its columns' list declares: every column with its
// declared type, in the list's order, 見積ID the key. A column left out of either, or declared
// otherwise, is named.
TEST_F(SchemaTest, EstimateHeaderTableIsTheDeclaredOne)
{
    // script keeps the table's own column order for the last comparison, types finds a declared
    // type by name, and key stays empty if the table has no primary key.
    QStringList script;
    QMap<QString, QString> types;
    QString key;
    for (Recordset rs = conn.OpenRecordset(QStringLiteral("PRAGMA table_info(\"顧客見積情報\")")); !rs.Eof();
         rs.MoveNext()) {
        const QString name = rs.Value(QStringLiteral("name"));
        script << name;
        types[name] = rs.Value(QStringLiteral("type"));
        // pk is the column's place in the primary key counted from 1, and 0 for a column outside
        // it. In a key of several columns the first one is taken.
        if (rs.Value(QStringLiteral("pk")) == QStringLiteral("1"))
            key = name;
    }
    QStringList declared;
    // First direction: what the list declares must be in the table. The opposite direction follows
    // in the loop over script.
    for (const CsEstimateHeader::Column &c : CsEstimateHeader::kColumns) {
        const QString name = c.ColumnName();
        declared << name;
        // Checked before types[name] is used, since operator[] on a QMap that can be changed would
        // quietly insert an empty type for an unknown name.
        if (!types.contains(name)) {
            ADD_FAILURE() << "column [" << c.Name << "] (" << c.Type << ") is declared in "
                          << "core/CsEstimateHeaderColumns.h but the installed script's [顧客見積情報] lacks it";
        } else {
            EXPECT_EQ(types[name], QString::fromUtf8(c.Type)) << "declared type of [" << c.Name << "]";
        }
        // Compares the column marked as key in the list with the one SQLite reported. A table
        // without a primary key leaves key empty and fails here.
        if (c.Use == CsEstimateHeader::Use::Key) {
            EXPECT_EQ(key, name) << "the key of [顧客見積情報]";
        }
    }
    // Second direction: a column the script has but the list lacks. as_const makes the loop use
    // const iterators, so Qt has no reason to detach the list.
    for (const QString &name : std::as_const(script)) {
        if (!declared.contains(name)) {
            ADD_FAILURE() << "column [" << name.toStdString() << "] of the installed script's [顧客見積情報] is "
                          << "not declared in core/CsEstimateHeaderColumns.h";
        }
    }
    // With names and types checked one by one above, this line adds the order: two columns swapped
    // pass both loops and fail here.
    EXPECT_EQ(script.join(QLatin1Char(' ')), declared.join(QLatin1Char(' '))) << "the order of the columns";
}

// What the SQL builder sees of a sample of columns: type code, text size, counters.
TEST_F(SchemaTest, CatalogueTypesAndSizes)
{
    // One expected catalogue entry. The names are narrow literals, decoded as UTF-8 in the loop
    // below.
    struct Case {
        const char *table;
        const char *column;
        int type;
        int size; // text columns only; -1 = not checked
        bool counter;
    };
    // The false counters are checked as strictly as the true ones. 法別No, for example, must not
    // count by itself, and CodeListsAndMasterRowsShip finds its rows by the fixed numbers 14 and
    // 99.
    const Case cases[] = {
        {"システム設定", "No", adInteger, -1, false},
        {"システム設定", "設定値", adVarWChar, 255, false},
        {"採番", "最終値", adVarWChar, 20, false},
        {"採番", "桁", adSmallInt, -1, false},
        {"請求先", "請求先No", adInteger, -1, true},
        {"請求先", "順番", adVarWChar, 14, false},
        {"請求先", "有効Flg", adSmallInt, -1, false},
        {"主治医", "主治医No", adInteger, -1, true},
        {"製作担当者", "製作担当者No", adInteger, -1, true},
        {"スタッフ", "スタッフNo", adInteger, -1, true},
        {"法別", "法別No", adInteger, -1, false},
        {"法別請求対応", "法別請求先No", adInteger, -1, true},
        {"補助設定", "管理No", adInteger, -1, true},
        {"補助設定", "分類", adInteger, -1, false},
        {"都道府県", "管理No", adInteger, -1, true},
        {"装具", "装具No", adInteger, -1, false},
        {"企業情報", "住所１", adVarWChar, 48, false},
        {"企業情報", "EMAIL", adVarWChar, 128, false},
        {"企業情報", "当座名", adVarWChar, 30, false},
        {"郵便番号簿", "郵便番号", adVarWChar, 7, false},
        {"価格基本", "ID", adInteger, -1, false},
        {"価格基本", "新価格１", adCurrency, -1, false},
        {"価格基本", "採型採寸区分", adInteger, -1, false},
        {"価格部品", "使用設定", adInteger, -1, false},
        {"価格部品", "メーカ名", adVarWChar, 50, false},
        {"顧客情報", "顧客枝番", adSmallInt, -1, false},
        {"顧客情報", "生年月日", adDate, -1, false},
        {"顧客情報", "備考", adVarWChar, 255, false},
        {"顧客カルテ", "カルテNo", adInteger, -1, false},
        {"マスタ見積情報", "製品コード", adVarWChar, 12, false},
        {"マスタ見積情報", "製品名称", adVarWChar, 50, false},
        {"マスタ見積情報", "大人価格", adCurrency, -1, false},
        {"マスタ見積完成要素", "メーカー名", adVarWChar, 50, false},
        {"顧客見積情報", "見積ID", adVarWChar, 12, false},
        {"顧客見積情報", "処理区分", adInteger, -1, false},
        {"顧客見積情報", "合計加算", adDouble, -1, false},
        {"顧客見積情報", "見積総合計", adCurrency, -1, false},
        {"顧客見積情報", "値引額", adCurrency, -1, false},
        {"顧客見積情報", "入金完了日", adDate, -1, false},
        {"顧客見積基本製作要素", "数量", adInteger, -1, false},
        {"顧客見積基本製作要素", "価格", adCurrency, -1, false},
        {"顧客見積基本製作要素", "単価", adDouble, -1, false},
        {"顧客見積請求", "請求先", adVarWChar, 80, false},
        {"顧客見積請求", "入金日", adDate, -1, false},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromUtf8(c.table), column = QString::fromUtf8(c.column);
        SCOPED_TRACE(table.toStdString() + "." + column.toStdString());
        // If the column is missing, Column has already recorded that, and the default entry it
        // returns goes through the comparisons below. The first message is then the one to read.
        const ColumnInfo info = Column(table, column);
        EXPECT_EQ(info.Type, c.type);
        // A size of -1 skips this check, so for number and date columns the size reported by the
        // catalogue does not matter.
        if (c.size >= 0) {
            EXPECT_EQ(info.DefinedSize, c.size);
        }
        EXPECT_EQ(info.AutoIncrement, c.counter);
    }
}

// Rules over every column of every table, so a mistyped declaration anywhere shows up.
TEST_F(SchemaTest, EveryColumnHasATypeTheSqlBuilderKnows)
{
    // The type codes accepted for a column. A declaration that the connection maps to another code
    // fails, with its table and column named by the trace.
    const std::set<int> known = {adSmallInt, adInteger, adDouble, adCurrency, adDate, adVarWChar};
    // Count how often each naming rule applied. A rule that matches no column would pass without
    // testing anything, so all three must end above zero.
    int dates = 0, flags = 0, stamps = 0;
    for (const QString &table : kTables) {
        const QList<ColumnInfo> columns = conn.Columns(table);
        // Stops here on an empty list, because the loop below would run zero times and the table
        // would pass unchecked.
        ASSERT_FALSE(columns.isEmpty()) << table.toStdString();
        for (const ColumnInfo &c : columns) {
            SCOPED_TRACE(table.toStdString() + "." + c.Name.toStdString());
            EXPECT_TRUE(known.count(c.Type)) << "type " << c.Type;
            if (c.Type == adVarWChar) {
                EXPECT_GT(c.DefinedSize, 0);
            }
            // Every "...日" (登録日, 更新日, 受付日, 入金日, ...) is written as NOW() or a date literal.
            if (c.Name.endsWith(QStringLiteral("日"))) {
                EXPECT_EQ(c.Type, adDate);
                ++dates;
            }
            // Callers compare the flag and write the editor number as bare numbers.
            if (c.Name == QStringLiteral("有効Flg") || c.Name == QStringLiteral("編集者No")) {
                // Either integer width is accepted, because the rule concerns the kind of value
                // and not its range.
                EXPECT_TRUE(c.Type == adSmallInt || c.Type == adInteger);
                ++flags;
            }
            // "yyyymmddhhnnss" stamps of the master tables must fit whole.
            if (c.Name == QStringLiteral("順番") && !table.startsWith(QStringLiteral("価格"))) {
                // A stamp such as 20200105102030 has 14 characters, hence the minimum size of 14.
                // The price tables also have a column named 順番, but they are left out by the
                // prefix of their names and not held to this rule.
                EXPECT_EQ(c.Type, adVarWChar);
                EXPECT_GE(c.DefinedSize, 14);
                ++stamps;
            }
        }
    }
    // The rules matched something (names compared as the Japanese texts they are).
    EXPECT_GT(dates, 0);
    EXPECT_GT(flags, 0);
    EXPECT_GT(stamps, 0);
}

// Keys: a second row with the same key is refused, and counters number rows left without a key.
TEST_F(SchemaTest, KeysRefuseDuplicatesAndCountersAssignNumbers)
{
    // Each statement fills just the key columns, which also shows that the remaining columns may
    // be left out. The key values must not occur among the shipped rows, or the first insert would
    // already be refused: 45, for example, is free because the settings run from 1 to 44 and then
    // 99.
    const char *inserts[] = {
        "INSERT INTO [顧客情報] ([顧客ID], [顧客枝番]) VALUES ('00000001', 1)",
        "INSERT INTO [顧客カルテ] ([顧客ID], [顧客枝番], [カルテNo]) VALUES ('00000001', 1, 1)",
        "INSERT INTO [顧客保険] ([顧客ID], [顧客枝番], [項番]) VALUES ('00000001', 1, 1)",
        "INSERT INTO [顧客見積情報] ([見積ID]) VALUES ('0000000001')",
        "INSERT INTO [顧客見積種目] ([見積ID], [見積種目No]) VALUES ('0000000001', 1)",
        "INSERT INTO [顧客見積基本製作要素] ([見積ID], [見積種目No], [要素No]) VALUES ('0000000001', 1, 1)",
        "INSERT INTO [顧客見積完成要素] ([見積ID], [見積種目No], [要素No]) VALUES ('0000000001', 1, 1)",
        "INSERT INTO [顧客見積請求] ([見積ID], [請求No]) VALUES ('0000000001', 1)",
        "INSERT INTO [マスタ見積情報] ([製品ID]) VALUES ('00000001')",
        "INSERT INTO [マスタ見積種目] ([製品ID], [製品種目No]) VALUES ('00000001', 1)",
        "INSERT INTO [価格基本] ([ID]) VALUES (9000001)",
        "INSERT INTO [採番] ([項目名]) VALUES ('テスト')",
        "INSERT INTO [システム設定] ([No]) VALUES (45)",
    };
    for (const char *sql : inserts) {
        const QString s = QString::fromUtf8(sql);
        SCOPED_TRACE(s.toStdString());
        // The same statement runs twice. The first must add exactly one row, which proves that the
        // statement itself is valid, so the exception from the second comes from the repeated key
        // and not from a mistake in the text.
        EXPECT_EQ(conn.Execute(s), 1);
        EXPECT_THROW(conn.Execute(s), AppError);
    }
    // No of システム設定 is no counter and may not be NULL, so a row without it is refused and no number
    // is made up for it.
    EXPECT_THROW(conn.Execute(QStringLiteral("INSERT INTO [システム設定] ([設定項目]) VALUES ('x')")), AppError);

    // Neither insert gives 請求先No. The two codes are different, so the rows can differ in their
    // number as well.
    conn.Execute(QStringLiteral("INSERT INTO [請求先] ([請求先コード], [請求先]) VALUES ('C1', 'a')"));
    conn.Execute(QStringLiteral("INSERT INTO [請求先] ([請求先コード], [請求先]) VALUES ('C2', 'b')"));
    // "1|0" and "2|0" show three things at once: the table ships empty, its counter starts at 1,
    // and 有効Flg is 0 when an insert leaves it out.
    EXPECT_EQ(Rows(QStringLiteral("SELECT [請求先No], [有効Flg] FROM [請求先] ORDER BY [請求先No]")),
              QStringList({QStringLiteral("1|0"), QStringLiteral("2|0")}));
    // スタッフ ships with a row numbered 1, as CodeListsAndMasterRowsShip checks, so the next row must
    // get 2.
    conn.Execute(QStringLiteral("INSERT INTO [スタッフ] ([従業員]) VALUES ('b')"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT MAX([スタッフNo]) FROM [スタッフ]")), QStringList({QStringLiteral("2")}));
}

TEST_F(SchemaTest, SystemSettingsShipOneToFortyFourAndTheVersion)
{
    // Expected groups as "number|count": "1|1" up to "44|1", then "99|1" for the version row.
    QStringList expected;
    for (int no = 1; no <= 44; ++no)
        expected << QStringLiteral("%1|1").arg(no);
    expected << QStringLiteral("99|1");
    // Grouping by No with a count catches a missing number, an extra one and a repeated one in a
    // single comparison.
    EXPECT_EQ(Rows(QStringLiteral("SELECT [No], COUNT(*) FROM [システム設定] GROUP BY [No] ORDER BY [No]")), expected);

    // Already at the program's version, with the rows the upgrade would add.
    const QString version = QStringLiteral("%1%2%3")
                                .arg(AppInfo::Major(), 2, 10, QLatin1Char('0'))
                                .arg(AppInfo::Minor(), 2, 10, QLatin1Char('0'))
                                .arg(AppInfo::Revision(), 2, 10, QLatin1Char('0'));
    // Each part is padded to two digits, so 2, 2 and 6 give "020206". When the program's version
    // is raised, this literal and row 99 of the script have to change with it, or this test fails.
    EXPECT_EQ(version, QStringLiteral("020206"));
    // SELECT * returns the cells in column order, so the whole row is fixed: number, name, value
    // and explanation.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM [システム設定] WHERE [No] = 99")),
              QStringList({QStringLiteral("99|ＤＢバージョン|%1|ＤＢのバージョン番号").arg(version)}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM [システム設定] WHERE [No] = 44")),
              QStringList({QStringLiteral("44|マスタ見積名称利用|0|0：なし、1：あり")}));
    // SQLite accepts NULL in most primary keys unless the column is also declared NOT NULL, so
    // this is checked apart from the key.
    EXPECT_TRUE(Column(QStringLiteral("システム設定"), QStringLiteral("No")).NotNull);

    // Every row the settings dialog shows has a name.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM [システム設定] WHERE [設定項目] IS NULL OR [設定項目] = ''")),
              QStringList({QStringLiteral("0")}));

    // First values: each option group selects one of its buttons, the numbers are usable.
    const QMap<int, QStringList> options = {
        {7, {"1", "2"}},
        {8, {"1", "2", "3"}},
        {9, {"1", "2"}},
        {10, {"1", "2"}},
        {11, {"1", "2"}},
        {15, {"1", "2"}},
        {17, {"1", "2"}},
        {18, {"1", "2", "3"}},
        {19, {"1", "2"}},
        {21, {"1", "2"}},
        {22, {"1", "2", "3", "4"}},
        {23, {"1", "2"}},
        {24, {"1", "2", "3", "4"}},
        {25, {"1", "2"}},
        {26, {"1", "2", "3", "4"}},
        {27, {"1", "2"}},
        {28, {"1", "2", "3", "4"}},
        {29, {"1", "2"}},
        {30, {"1", "2", "3", "4"}},
        {31, {"1", "2"}},
        {32, {"1", "2"}},
        {38, {"1", "2"}},
        {39, {"1", "2"}},
        {40, {"1", "2"}},
        {41, {"1", "2"}},
        {42, {"1", "2", "3"}},
        {43, {"1", "2"}},
        {44, {"0", "1"}},
    };
    // The comparison is by text, so "01" would not pass for "1". "<missing>" and "<null>" are in
    // none of the lists, which makes an absent or unset setting fail too.
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        EXPECT_TRUE(it.value().contains(Setting(it.key())))
            << "No " << it.key() << " = " << Setting(it.key()).toStdString();

    // Shared by the conversions below; each one overwrites it, so it has to be read before the
    // next conversion.
    bool ok = false;
    EXPECT_GE(Setting(13).toInt(&ok), 1) << "detail lines per page";
    EXPECT_TRUE(ok);
    // toInt gives 0 for a text that is not a number, and ok is tested first in the next line.
    const int month = Setting(1).toInt(&ok);
    EXPECT_TRUE(ok && month >= 1 && month <= 12);
    // Length and number are checked separately: "19" is a number but too short, and "20xx" has
    // four characters but is no number.
    const QString year = Setting(20);
    EXPECT_EQ(year.size(), 4);
    year.toInt(&ok);
    EXPECT_TRUE(ok) << "price year " << year.toStdString();
    // At most two characters and not negative, so 0 to 99. An empty text fails as well, because
    // toInt then sets ok to false. ok stands last in the condition since toInt must have written
    // it before it is read.
    for (int no = 33; no <= 37; ++no) {
        const QString days = Setting(no);
        EXPECT_TRUE(days.size() <= 2 && days.toInt(&ok) >= 0 && ok) << "No " << no;
    }
    // Unlike the settings above, these two may have decimals; both ends, 0 and 100, are allowed.
    for (int no : {2, 3}) {
        const double rate = Setting(no).toDouble(&ok);
        EXPECT_TRUE(ok && rate >= 0 && rate <= 100) << "No " << no;
    }
    // No 5 names a price-basis choice, and No 4 is that choice's display name.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT [表示名] FROM [補助設定] WHERE [分類] = 8 AND [設定値] = '%1'").arg(Setting(5))),
        QStringList({Setting(4)}));
    // No built-in password.
    EXPECT_EQ(Setting(6), QStringLiteral("<null>"));
}

TEST_F(SchemaTest, NumberingRowsShip)
{
    const QStringList rows =
        Rows(QStringLiteral("SELECT [項目名], [最終値], [桁], [年度] FROM [採番] ORDER BY [項目名]"));
    // Numbering rows by name. The cells follow the SELECT: 0 the name, 1 the last value, 2 the
    // digits, 3 the year.
    QMap<QString, QStringList> byName;
    for (const QString &r : rows) {
        const QStringList cells = r.split(QLatin1Char('|'));
        byName.insert(cells[0], cells);
    }
    // Counters that begin at zero; the ones in prices begin at 9000000 or above and are checked on
    // their own below.
    const QStringList drawn = {QStringLiteral("顧客ID"),          QStringLiteral("顧客番号"),
                               QStringLiteral("見積ID"),          QStringLiteral("見積番号"),
                               QStringLiteral("製品ID"),          QStringLiteral("主治医コード"),
                               QStringLiteral("製作担当者コード")};
    const QStringList prices = {QStringLiteral("価格種目ID"), QStringLiteral("価格基本ID"),
                                QStringLiteral("価格加算ID"), QStringLiteral("価格要素ID"),
                                QStringLiteral("価格部品ID")};
    // The two lists share no name, so the right total together with the lookups below leaves no
    // room for an unexpected numbering row.
    EXPECT_EQ(byName.size(), drawn.size() + prices.size());
    for (const QString &name : drawn) {
        SCOPED_TRACE(name.toStdString());
        // Must be fatal: byName[name] would otherwise insert an empty list, and reading cell 2 of
        // it would run past its end.
        ASSERT_TRUE(byName.contains(name));
        const QStringList &r = byName[name];
        bool ok = false;
        const int width = r[2].toInt(&ok);
        EXPECT_TRUE(ok && width > 0);
        // The last value is kept as zeros at full width: with 6 in 桁 it must be "000000", not "0".
        EXPECT_EQ(r[1], QString(width, QLatin1Char('0'))) << "counting starts at 1";
        // Numbers prefixed with the working year restart every year; the others never do.
        const bool yearly = name == QStringLiteral("顧客番号") || name == QStringLiteral("見積番号");
        // The year cell is filled exactly for the two yearly numbers and NULL for the others, so
        // both a missing year and a needless one fail.
        EXPECT_EQ(r[3] != QLatin1String("<null>"), yearly);
    }
    // 顧客番号 and 見積番号 ("YYYY" + number) fit their columns.
    EXPECT_LE(4 + byName[QStringLiteral("顧客番号")][2].toInt(),
              Column(QStringLiteral("顧客情報"), QStringLiteral("顧客番号")).DefinedSize);
    // The 4 stands for the year's digits: 6 in 桁 would need a column of at least 10 characters.
    EXPECT_LE(4 + byName[QStringLiteral("見積番号")][2].toInt(),
              Column(QStringLiteral("顧客見積情報"), QStringLiteral("見積番号")).DefinedSize);
    // No year is put before this number, so its digits alone must fit: CatalogueTypesAndSizes
    // fixes the column at 12, which allows up to 12 digits.
    EXPECT_LE(byName[QStringLiteral("見積ID")][2].toInt(),
              Column(QStringLiteral("顧客見積情報"), QStringLiteral("見積ID")).DefinedSize);
    EXPECT_LE(byName[QStringLiteral("顧客ID")][2].toInt(),
              Column(QStringLiteral("顧客情報"), QStringLiteral("顧客ID")).DefinedSize);
    EXPECT_LE(byName[QStringLiteral("製品ID")][2].toInt(),
              Column(QStringLiteral("マスタ見積情報"), QStringLiteral("製品ID")).DefinedSize);

    // The workshop's own price rows are numbered above every official ID.
    for (const QString &name : prices) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(byName.contains(name));
        // A text that is not a number converts to 0 and fails the comparison too.
        EXPECT_GE(byName[name][1].toLongLong(), 9000000);
        EXPECT_EQ(byName[name][3], QStringLiteral("<null>"));
    }
}

TEST_F(SchemaTest, CodeListsAndMasterRowsShip)
{
    // The complete list is fixed, numbers and names together, so a code that is added, renumbered
    // or renamed has to be changed here as well.
    EXPECT_EQ(Rows(QStringLiteral("SELECT [処理区分番号], [処理区分] FROM [処理区分] ORDER BY [処理区分番号]")),
              QStringList({"1|入金済", "2|入金待", "3|完成後", "4|仮合後", "5|採型後", "6|券受後", "7|見積後",
                           "8|受付後", "9|受付前", "99|未回収"}));

    // 14 労災 and 99 the self-paying party by number; the payment searches' categories exist.
    EXPECT_EQ(Rows(QStringLiteral("SELECT [法別] FROM [法別] WHERE [法別No] = 14")), QStringList({"労災"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT [法別] FROM [法別] WHERE [法別No] = 99")), QStringList({"自己負担"}));
    // Four numbers are asked for and four rows expected; one missing category would give 3.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM [法別] WHERE [法別No] IN (9, 10, 11, 13)")),
              QStringList({"4"}));
    // Counts the rows that break the rule, so 0 is the good result. The IS NULL part is needed
    // because comparing NULL with <> gives NULL, and a row with an unset flag would not be
    // counted.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM [法別] WHERE [有効Flg] <> 0 OR [有効Flg] IS NULL "
                                  "OR LENGTH([順番]) <> 14")),
              QStringList({"0"}));
    // The category editor refuses names longer than 10 characters; shipped names fit.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM [法別] WHERE LENGTH([法別]) > 10")), QStringList({"0"}));

    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT [分類] FROM [補助設定] ORDER BY [分類]")),
              QStringList({"1", "2", "3", "5", "6", "8"}));
    // Casting/measuring codes 1 and 2 drive the price lookup; "修理" is what setting 18 = 3 tests.
    EXPECT_EQ(Rows(QStringLiteral(
                  "SELECT [設定値] FROM [補助設定] WHERE [分類] = 1 AND [設定値] IN ('1', '2') ORDER BY [設定値]")),
              QStringList({"1", "2"}));
    // Exactly one: 0 would mean the name is gone or spelled differently, 2 that the choice appears
    // twice.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM [補助設定] WHERE [分類] = 2 AND [表示名] = '修理'")),
              QStringList({"1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM [補助設定] WHERE [分類] = 3 AND [設定値] = 'なし'")),
              QStringList({"1"}));
    // Sides, family type and sex are stored as the text the documents print.
    EXPECT_EQ(
        Rows(QStringLiteral("SELECT COUNT(*) FROM [補助設定] WHERE [分類] IN (3, 5, 6) AND [設定値] <> [表示名]")),
        QStringList({"0"}));
    // Within a list a stored value names one choice.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM (SELECT [分類], [設定値] FROM [補助設定] "
                                  "GROUP BY [分類], [設定値] HAVING COUNT(*) > 1)")),
              QStringList({"0"}));

    EXPECT_EQ(Rows(QStringLiteral("SELECT [番号] FROM [企業情報]")), QStringList({"1"}));
    // This single staff row is the reason the counter test expects 2 for the next one.
    EXPECT_EQ(Rows(QStringLiteral("SELECT [スタッフNo] FROM [スタッフ]")), QStringList({"1"}));
}

// The command-line tool sees the same tables (a file made by the program opens anywhere).
TEST_F(SchemaTest, CommandLineToolListsEveryTable)
{
    // Empty when the tool is not found on the search path. The test is then skipped, since this
    // says nothing about the script.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        GTEST_SKIP() << "sqlite3 command-line tool not installed";
    // Closed first, so the other process reads a finished file that this connection no longer
    // holds open.
    conn.Close();
    QProcess p;
    // The arguments go as a list and not through a shell, so a path with spaces stays one
    // argument.
    p.start(tool, {path, QStringLiteral(".tables")});
    // Waits up to 30 seconds and gives false on a timeout or when the process did not start; the
    // exit code is meaningful only after that.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // The tool prints several names on a line, padded with spaces, so any run of white space
    // separates them. Skipping empty parts drops the piece after the final line end.
    const QStringList listed = QString::fromUtf8(p.readAllStandardOutput())
                                   .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // No filter for "sqlite_" names is needed as in EveryTableExists, because the .tables command
    // leaves them out itself.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(kTables.begin(), kTables.end()));
}

} // namespace
