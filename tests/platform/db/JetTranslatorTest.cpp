// The translator's text: each rule of the dialect as the SQLite text it becomes.
#include "DbFixture.h"
#include "platform/db/JetTranslator.h"

namespace {

// A statement and the exact text expected for it. No database is opened in these tests, so an
// entry proves the wording of the SQL and not that it runs.
struct TextCase {
    const char *jet;
    // Compared character by character: blanks and letter case count. A lower-case "select" stays
    // lower case and the blank before a comma is kept, while leading blanks and a trailing " ;"
    // disappear.
    const char *sqlite;
};

// Some rules change more than a word. TOP n moves to the end of its own SELECT as LIMIT n, so TOP
// 1 in a subquery lands before the closing bracket and leaves the outer query unlimited. Dates are
// padded, #2024/1/5# to '2024/01/05', so that comparing them as text follows the calendar. A blank
// goes into a--1 because SQLite would read the two signs as the start of a comment. Only unnamed
// expressions get an alias; plain columns and * do not.
const TextCase kTextCases[] = {
    // names: bracketed become quoted identifiers, unbracketed stay; [T].[C]
    {"SELECT [顧客情報].[名前1], 名前2 FROM [顧客情報]", "SELECT \"顧客情報\".\"名前1\", 名前2 FROM \"顧客情報\""},
    {"SELECT [a\"b] FROM t", "SELECT \"a\"\"b\" FROM t"},
    // date literals become stored date text
    {"SELECT * FROM t WHERE [d] >= #2024/1/5# AND [d] < #12/31/2024#",
     "SELECT * FROM t WHERE \"d\" >= '2024/01/05' AND \"d\" < '2024/12/31'"},
    {"SELECT * FROM t WHERE [d] = #2024/01/05 9:05:00#", "SELECT * FROM t WHERE \"d\" = '2024/01/05 09:05:00'"},
    {"SELECT * FROM t WHERE [d] = #2024/01/05 00:00:00#", "SELECT * FROM t WHERE \"d\" = '2024/01/05'"},
    // quotes, brackets, # and & inside literals are never touched; "..." is a text literal
    {"SELECT 'it''s #1# [x] & y' & \"say \"\"hi\"\" it's\"",
     "SELECT jet_concat('it''s #1# [x] & y', 'say \"hi\" it''s') AS \"Expr1000\""},
    // & binds looser than arithmetic and tighter than comparison; chains become one call
    {"SELECT [a] & [b] & [c] AS x, [d] + 1 & 'y' FROM t WHERE [n] & [m] LIKE 'a%'",
     "SELECT jet_concat(\"a\", \"b\", \"c\") AS x, jet_concat(\"d\" + 1, 'y') AS \"Expr1001\" FROM t WHERE "
     "jet_concat(\"n\", \"m\") LIKE 'a%'"},
    {"SELECT * FROM t WHERE ([n] & Left([m], 2)) LIKE 'a%'",
     "SELECT * FROM t WHERE (jet_concat(\"n\", jet_left(\"m\", 2))) LIKE 'a%'"},
    // SQLite's own concatenation and functions the dialect does not know pass through
    {"SELECT * FROM t WHERE ifnull([n] || ifnull([m], ''), [m]) >= 'a'",
     "SELECT * FROM t WHERE ifnull(\"n\" || ifnull(\"m\", ''), \"m\") >= 'a'"},
    // functions
    {"SELECT IIF(ISNULL([c]), '', [c]) AS v, Nz([c], 0) AS w FROM t",
     "SELECT iif(jet_isnull(\"c\"), '', \"c\") AS v, jet_nz(\"c\", 0) AS w FROM t"},
    {"UPDATE t SET [更新日] = NOW(), [d] = Date() WHERE [No] = 2",
     "UPDATE t SET \"更新日\" = jet_now(), \"d\" = jet_date() WHERE \"No\" = 2"},
    // a table name before its column list is no function call
    {"INSERT INTO Left ([a]) VALUES (Left('ab', 1))", "INSERT INTO Left (\"a\") VALUES (jet_left('ab', 1))"},
    // True / False, Mod
    {"SELECT * FROM t WHERE [f] = True OR [g] = false OR [n] Mod 2 = 1",
     "SELECT * FROM t WHERE \"f\" = -1 OR \"g\" = 0 OR \"n\" % 2 = 1"},
    // DISTINCTROW, TOP, DELETE *, trailing " ;", leading blanks, lower case
    {"SELECT DISTINCTROW [種目] ,[採型区分] FROM [価格基本]", "SELECT \"種目\" ,\"採型区分\" FROM \"価格基本\""},
    {"SELECT TOP 5 [a] FROM [t] ORDER BY [a] DESC ;", "SELECT \"a\" FROM \"t\" ORDER BY \"a\" DESC LIMIT 5"},
    {"SELECT * FROM t WHERE [a] IN (SELECT TOP 1 [a] FROM u ORDER BY [a]) ORDER BY [a]",
     "SELECT * FROM t WHERE \"a\" IN (SELECT \"a\" FROM u ORDER BY \"a\" LIMIT 1) ORDER BY \"a\""},
    {"DELETE * FROM [t] WHERE [a] = 1", "DELETE FROM \"t\" WHERE \"a\" = 1"},
    {"delete t.* from t", "delete from t"},
    {"   select count(*) as CNT from [t] ;", "select count(*) as CNT from \"t\""},
    // unnamed expression columns are named by their position
    {"SELECT MAX([ID]) FROM [基本要素選択]", "SELECT MAX(\"ID\") AS \"Expr1000\" FROM \"基本要素選択\""},
    {"SELECT [市区郡] , MAX([管理No]) AS 項番 , MAX([順番]) FROM [都道府県] GROUP BY [市区郡]",
     "SELECT \"市区郡\" , MAX(\"管理No\") AS 項番 , MAX(\"順番\") AS \"Expr1002\" FROM \"都道府県\" GROUP BY "
     "\"市区郡\""},
    {"SELECT [t].*, t.a, * FROM t", "SELECT \"t\".*, t.a, * FROM t"},
    // never a comment out of two minus signs
    {"SELECT a - -1 AS x, a--1 AS y FROM t", "SELECT a - -1 AS x, a- -1 AS y FROM t"},
    // Jet types kept as declared types; a counter is SQLite's counting key
    {"CREATE TABLE [t] ([ID] COUNTER PRIMARY KEY, [n] TEXT(20) WITH COMPRESSION NOT NULL, [m] MEMO, [c] CURRENCY, [d] "
     "DATETIME, [f] YESNO, CONSTRAINT pk UNIQUE ([n]))",
     "CREATE TABLE \"t\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"n\" TEXT(20) NOT NULL, \"m\" LONGTEXT, \"c\" "
     "CURRENCY, \"d\" DATETIME, \"f\" YESNO, CONSTRAINT pk UNIQUE (\"n\"))"},
    {"ALTER TABLE [t] ADD COLUMN [memo] MEMO", "ALTER TABLE \"t\" ADD COLUMN \"memo\" LONGTEXT"},
    {"CREATE UNIQUE INDEX IDX_ALL ON 郵便番号簿 (都道府県名,市区町村名) WITH DISALLOW NULL",
     "CREATE UNIQUE INDEX IDX_ALL ON 郵便番号簿 (都道府県名,市区町村名)"},
    {"DROP INDEX IDX_A ON [t]", "DROP INDEX IDX_A"},
};

// Looks at the Sql part alone; the other parts of the statement are checked by the tests that
// follow.
TEST(JetTranslatorText, EachRuleGivesItsSqliteText)
{
    for (const TextCase &c : kTextCases) {
        SCOPED_TRACE(c.jet);
        EXPECT_EQ(JetTranslator::Translate(QString::fromUtf8(c.jet)).Sql, QString::fromUtf8(c.sqlite));
    }
}

// The INTO clause is taken out of the text and handed back as Table, which leaves Sql as a plain
// SELECT without the target or the file name.
TEST(JetTranslatorText, SelectIntoNamesTargetAndSource)
{
    // The source file can be given in two ways: as a [;database=...] prefix on the table or as IN
    // '...' after it. Both vanish from Sql, and the table keeps its own spelling, quoted only if
    // it was bracketed. In the IN form a doubled quote counts as one, so 'o''brien.mdb' becomes
    // o'brien.mdb. Without either form the source is empty.
    struct Case {
        const char *jet;
        const char *table, *source, *sql;
    } cases[] = {
        {"SELECT * INTO [郵便番号簿] FROM [;database=/data/ziplist.mdb].[郵便番号簿]", "郵便番号簿",
         "/data/ziplist.mdb", "SELECT * FROM \"郵便番号簿\""},
        {"SELECT * INTO 価格種目_個別 FROM [;database=C:\\k\\2024.mdb].価格種目 where ID >9000000", "価格種目_個別",
         "C:\\k\\2024.mdb", "SELECT * FROM 価格種目 where ID >9000000"},
        {"SELECT [a] INTO [t2] FROM [t] IN 'o''brien.mdb' WHERE [a] > 1", "t2", "o'brien.mdb",
         "SELECT \"a\" FROM \"t\" WHERE \"a\" > 1"},
        {"SELECT * INTO [copy] FROM [t]", "copy", "", "SELECT * FROM \"t\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.jet);
        const JetStatement st = JetTranslator::Translate(QString::fromUtf8(c.jet));
        EXPECT_EQ(st.Type, JetStatement::SelectInto);
        EXPECT_EQ(st.Table, QString::fromUtf8(c.table));
        EXPECT_EQ(st.SourceDatabase, QString::fromUtf8(c.source));
        EXPECT_EQ(st.Sql, QString::fromUtf8(c.sql));
    }
}

// The statement is split into fields here, since SQLite has no ALTER COLUMN of this kind to
// translate it to.
TEST(JetTranslatorText, AlterColumnIsReadIntoItsParts)
{
    // Starts with a blank on purpose of the check: the statement is still recognised, and the
    // names come back without their brackets.
    const JetStatement st =
        JetTranslator::Translate(QStringLiteral(" ALTER TABLE [システム設定] ALTER COLUMN [No] INTEGER NOT NULL"));
    EXPECT_EQ(st.Type, JetStatement::AlterColumn);
    EXPECT_EQ(st.Table, QStringLiteral("システム設定"));
    EXPECT_EQ(st.Column, QStringLiteral("No"));
    // The spelling matters in SQLite: a primary key declared INTEGER becomes the row number
    // itself, while one declared INT is an ordinary column.
    EXPECT_EQ(st.ColumnType, QStringLiteral("INT"));
    EXPECT_TRUE(st.NotNull);
    const JetStatement memo = JetTranslator::Translate(QStringLiteral("ALTER TABLE t ALTER COLUMN c MEMO"));
    // The same name CREATE TABLE gives for MEMO. SQLite derives a column's affinity from the
    // declared type: LONGTEXT contains TEXT and keeps '001' as text, while MEMO would count as
    // numeric and turn it into 1.
    EXPECT_EQ(memo.ColumnType, QStringLiteral("LONGTEXT"));
    EXPECT_FALSE(memo.NotNull);
}

// The error comes from the translation alone, before any database is involved, and carries the
// same number as a failure during execution.
TEST(JetTranslatorText, UnreadableTextRaisesDatabaseError)
{
    // The last entry has nothing left once the blanks and the semicolon are gone, and that is an
    // error, not an empty statement. #2024/02/30# has the right shape, so the day itself must be
    // checked against the calendar.
    const char *bad[] = {
        "SELECT 'abc",                            // open literal
        "SELECT [abc FROM t",                     // open name
        "SELECT * FROM t WHERE d = #2024/02/30#", // no such day
        "SELECT * FROM t WHERE d = #yesterday#",
        "SELECT * FROM [;database=x.mdb].[t]", // another file outside SELECT ... INTO
        "DELETE FROM t IN 'x.mdb'",
        "  ; ",
    };
    for (const char *sql : bad) {
        SCOPED_TRACE(sql);
        // The translated statement is dropped, as only the exception counts here.
        const AppError e = Failure([&] { JetTranslator::Translate(QString::fromUtf8(sql)); });
        EXPECT_EQ(e.Number(), ERR_DB);
    }
}

// One call answers two things: the type as return value and the size through the pointer.
TEST(JetTranslatorText, CatalogueTypesOfDeclaredTypes)
{
    // For text the size is the length in brackets, or 255 when none is given; for numbers and
    // dates it is a fixed width whatever the declaration says. An empty declaration is accepted
    // and gives text of size 0.
    struct Case {
        const char *decl;
        int type, size;
    } cases[] = {
        {"TEXT(20)", adVarWChar, 20},
        {"VARCHAR(8)", adVarWChar, 8},
        {"TEXT", adVarWChar, 255},
        {"LONGTEXT", adLongVarWChar, 536870910},
        {"MEMO", adLongVarWChar, 536870910},
        {"INTEGER", adInteger, 4},
        {"LONG", adInteger, 4},
        {"SMALLINT", adSmallInt, 2},
        {"DOUBLE", adDouble, 8},
        {"CURRENCY", adCurrency, 8},
        {"DATETIME", adDate, 8},
        {"BIT", adBoolean, 2},
        {"YESNO", adBoolean, 2},
        {"BYTE", adUnsignedTinyInt, 1},
        {"", adVarWChar, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.decl);
        // Starts at a value no entry expects. With 0 here, the empty declaration would pass even
        // if the size were never written.
        int size = -1;
        EXPECT_EQ(JetTranslator::AdoTypeOf(QString::fromUtf8(c.decl), &size), c.type);
        EXPECT_EQ(size, c.size);
    }
}

} // namespace
