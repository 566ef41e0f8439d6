// Each rule of the dialect run on a real database: the statements as the program writes them,
// and the rows they give.
#include "DbFixture.h"

namespace {

// Three small tables created through the dialect's own DDL.
class JetSqlRun : public DbTest {
protected:
    // Runs before each test, so both tests start on their own new database file. The rows are tied
    // to the expected values below: the counter numbers the three 部品 rows 1, 2 and 3 in the order
    // they are inserted, and the cases name those IDs. 見積 E3 points at customer C009, who has no
    // row, which is what gives <null> in the LEFT JOIN cases. Adding, reordering or editing a row
    // here changes expected results in the table.
    void SetUp() override
    {
        // Must come first: the base creates and opens the file that the statements below run on,
        // and sets the clock to 2024/03/15 10:20:30, the value the NOW() and DATE() cases expect.
        DbTest::SetUp();
        // Order matters, as each table has to exist before its rows go in. The empty values are
        // chosen for the cases: [率] is NULL for C003, so Avg([率]) is (0.5 + 1.25) / 2 = 0.875 and
        // not a third of the sum, and Sum([金額]) is 12500 + 3000.25 + 0 = 15500.25. The two date
        // notations and the doubled quote in O''Neil already go through the dialect at this point.
        const char *setup[] = {
            "CREATE TABLE [顧客情報] ([顧客ID] TEXT(10) NOT NULL, [顧客枝番] LONG NOT NULL, [名前1] TEXT(20), [名前2] "
            "TEXT(20),"
            " [フリガナ1] TEXT(40), [生年月日] DATETIME, [金額] CURRENCY, [率] DOUBLE, [有効] YESNO, [備考] MEMO,"
            " CONSTRAINT pk PRIMARY KEY ([顧客ID], [顧客枝番]))",
            "CREATE TABLE [部品] ([ID] COUNTER, [名称] TEXT(50), [部品コード] TEXT(20), [価格] CURRENCY)",
            "CREATE TABLE [見積] ([見積ID] TEXT(10), [顧客ID] TEXT(10), [顧客枝番] LONG, [部品ID] LONG)",
            "INSERT INTO [顧客情報] VALUES ('C001', 1, '山田', '太郎', 'ﾔﾏﾀﾞ', #1980/05/01#, 12500, 0.5, True, NULL)",
            ("INSERT INTO [顧客情報] VALUES ('C002', 1, '鈴木', NULL, 'ｽｽﾞｷ', #12/31/1975#, 3000.25, 1.25, False, "
             "'memo')"),
            "INSERT INTO [顧客情報] VALUES ('C003', 2, 'O''Neil', 'Ann', 'abc', #2001/01/15#, 0, NULL, True, '10%_a')",
            "INSERT INTO [部品] ([名称], [部品コード], [価格]) VALUES ('ソケット', NULL, 1000)",
            "INSERT INTO [部品] ([名称], [部品コード], [価格]) VALUES ('ソケット', 'A-1', 2000)",
            "INSERT INTO [部品] ([名称], [部品コード], [価格]) VALUES ('[特]ベルト', 'B_2', 300)",
            "INSERT INTO [見積] VALUES ('E1', 'C001', 1, 1)",
            "INSERT INTO [見積] VALUES ('E2', 'C002', 1, 3)",
            "INSERT INTO [見積] VALUES ('E3', 'C009', 1, 2)",
        };
        // The literals are decoded as UTF-8, so the Japanese names survive only when the compiler
        // stores narrow strings as UTF-8. No error is caught here: an exception leaving SetUp
        // makes googletest report a failure and skip the test body.
        for (const char *sql : setup)
            db.Execute(QString::fromUtf8(sql));
    }
};

// One line of the table: optional preparation, one query and its expected result. It is filled by
// position, so a new field belongs at the end with a default, or every entry has to be changed.
struct RunCase {
    const char *name;
    // Run in order inside the same transaction as the query, so their effects last for this case
    // only. This includes DDL, which SQLite can roll back: the DROP TABLE [部品] case does not
    // disturb the later cases that read 部品.
    std::vector<const char *> before; // statements run first
    const char *query;
    // Compared with the output of Rows, in row order, so a query giving several rows needs an
    // ORDER BY. An empty string stands for no rows as well as for one row with a single empty
    // text: the HAVING case expects no rows, since both groups have a non-null Min([部品コード]). Empty
    // text differs from an empty value, so Nz([名前2]) without a second argument shows nothing after
    // the "|", not <null>.
    const char *rows;              // "a|b;c|d", <null> for an empty value
    // Left out, it stays null and the names go unchecked. An unnamed expression is called Expr
    // plus 1000 and its position counted from zero, so the third column is Expr1002 even when the
    // first two have names.
    const char *columns = nullptr; // column names, when they matter
};

// Some results worth tracing: LIKE ignores case for ASCII letters, so 'a[-]1' finds 'A-1', while =
// is exact and 'ABC' does not equal 'abc'. '[!A]%' gives only ID 3, because the code of ID 1 is
// NULL and matches nothing. Halves round to even: CLng(2.5) is 2, CLng(3.5) is 4, and
// CCur(0.03125) keeps four decimals as 0.0312. Val skips blanks and stops at the first character
// it cannot use, so ' 1 2abc' is 12 and '12,345' is 12, whereas CLng('1,234') accepts the comma
// and gives 1234.
const RunCase kRunCases[] = {
    // names
    {"bracketed Japanese names", {}, "SELECT [名前1] FROM [顧客情報] WHERE [顧客ID] = 'C001'", "山田"},
    {"unbracketed Japanese names", {}, "SELECT 名前1 FROM 顧客情報 WHERE 顧客ID = 'C002'", "鈴木"},
    {"table-qualified names",
     {},
     "SELECT [顧客情報].[名前1] FROM [顧客情報] WHERE [顧客情報].[顧客枝番] = 2",
     "O'Neil",
     "名前1"},
    {"lower-case keywords, leading blanks, trailing ;",
     {},
     "   select [顧客id] from [顧客情報] where [顧客枝番] = 2 ;",
     "C003"},
    {"a double-quoted text literal", {}, "SELECT [顧客ID] FROM [顧客情報] WHERE [名前1] = \"山田\"", "C001"},
    // dates
    {"date literal",
     {},
     "SELECT [顧客ID] FROM [顧客情報] WHERE [生年月日] >= #1980/5/1# ORDER BY [顧客ID]",
     "C001;C003"},
    {"date literal m/d/yyyy", {}, "SELECT [顧客ID] FROM [顧客情報] WHERE [生年月日] = #12/31/1975#", "C002"},
    {"date and time literal", {}, "SELECT #2024/1/5 9:05:00#, #2024/01/05 00:00:00#", "2024/01/05 09:05:00|2024/01/05"},
    {"NOW() and DATE()", {}, "SELECT NOW(), DATE()", "2024/03/15 10:20:30|2024/03/15"},
    {"NOW() written by UPDATE",
     {"UPDATE [顧客情報] SET [生年月日] = NOW() WHERE [顧客ID] = 'C003'"},
     "SELECT [生年月日] FROM [顧客情報] WHERE [顧客ID] = 'C003'",
     "2024/03/15 10:20:30"},
    {"INSERT of a date and a Yes",
     {"INSERT INTO [顧客情報] ([顧客ID], [顧客枝番], [生年月日], [有効]) VALUES ('C004', 1, #2020/01/05#, True)"},
     "SELECT [生年月日], [有効] FROM [顧客情報] WHERE [顧客ID] = 'C004'",
     "2020/01/05|-1"},
    // & and NULL
    {"& treats an empty value as empty text",
     {},
     "SELECT [名前1] & [名前2] FROM [顧客情報] ORDER BY [顧客ID]",
     "山田太郎;鈴木;O'NeilAnn",
     "Expr1000"},
    {"& of empty values only is empty", {}, "SELECT NULL & NULL", "<null>"},
    {"& after arithmetic, numbers as the runtime writes them",
     {},
     "SELECT 1 + 2 & 'x', 0.5 * 3 & '', [金額] & '円' FROM [顧客情報] WHERE [顧客ID] = 'C002'",
     "3x|1.5|3000.25円"},
    {"# and quotes inside literals stay", {}, "SELECT 'a#1#[b]&\"c\"' & 'd''e'", "a#1#[b]&\"c\"d'e"},
    {"concatenation before LIKE", {}, "SELECT [顧客ID] FROM [顧客情報] WHERE [名前1] & [名前2] LIKE '鈴木%'", "C002"},
    {"parenthesised concatenation with LIKE",
     {},
     "SELECT [顧客ID] FROM [顧客情報] WHERE ([名前1] & [名前2]) LIKE '山田太%'",
     "C001"},
    // IIF, ISNULL, Nz
    {"IIF(ISNULL())", {}, "SELECT [ID] FROM [部品] WHERE IIF(ISNULL([部品コード]), '', [部品コード]) = ''", "1"},
    {"ISNULL gives -1 and 0", {}, "SELECT ISNULL(NULL), ISNULL(1)", "-1|0"},
    {"Nz", {}, "SELECT Nz([名前2], '（なし）'), Nz([名前2]) FROM [顧客情報] WHERE [顧客ID] = 'C002'", "（なし）|"},
    // DISTINCTROW, TOP, DELETE *
    {"DISTINCTROW with GROUP BY",
     {},
     "SELECT DISTINCTROW [名称] FROM [部品] GROUP BY [名称] ORDER BY [名称]",
     "[特]ベルト;ソケット"},
    {"TOP n", {}, "SELECT TOP 2 [ID] FROM [部品] ORDER BY [ID] DESC", "3;2"},
    {"DELETE * FROM", {"DELETE * FROM [部品] WHERE [ID] = 1"}, "SELECT COUNT(*) FROM [部品]", "2"},
    // DDL
    {"ALTER TABLE ADD COLUMN with a Jet type",
     {"ALTER TABLE [部品] ADD COLUMN [備考] MEMO"},
     "SELECT COUNT(*) FROM [部品] WHERE [備考] IS NULL",
     "3"},
    {"DROP TABLE", {"DROP TABLE [部品]"}, "SELECT COUNT(*) FROM sqlite_master WHERE name = '部品'", "0"},
    {"CREATE INDEX on one and several columns",
     {"CREATE INDEX IDX_A ON 顧客情報 (名前1)", "CREATE INDEX IDX_B   ON 顧客情報 (名前1,名前2)"},
     "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '顧客情報' AND name LIKE 'IDX[_]%' ORDER BY "
     "name",
     "IDX_A;IDX_B"},
    {"INSERT ... SELECT from a work table",
     {"CREATE TABLE 部品_個別 ([ID] LONG, [名称] TEXT(50), [部品コード] TEXT(20), [価格] CURRENCY)",
      "INSERT INTO 部品_個別 VALUES (9000001, 'x', NULL, 1)", "insert into 部品 select * from 部品_個別"},
     "SELECT MAX([ID]) FROM [部品]",
     "9000001",
     "Expr1000"},
    // LIKE as Jet reads it
    {"LIKE [[] escape", {}, "SELECT [ID] FROM [部品] WHERE [名称] LIKE '[[]特]%'", "3"},
    {"LIKE [-] escape and ASCII case", {}, "SELECT [ID] FROM [部品] WHERE [部品コード] LIKE 'a[-]1'", "2"},
    {"LIKE [_] escape and _", {}, "SELECT [ID] FROM [部品] WHERE [部品コード] LIKE 'B[_]_'", "3"},
    {"LIKE [%] escape", {}, "SELECT [顧客ID] FROM [顧客情報] WHERE [備考] LIKE '10[%]%'", "C003"},
    {"LIKE [!x]", {}, "SELECT [ID] FROM [部品] WHERE [部品コード] LIKE '[!A]%'", "3"},
    {"LIKE [a-c] range", {}, "SELECT [ID] FROM [部品] WHERE [部品コード] LIKE '[a-b]%' ORDER BY [ID]", "2;3"},
    {"LIKE: other characters only themselves",
     {},
     "SELECT 'ＡＢＣ' LIKE 'ａｂｃ', 'ﾔﾏﾀﾞ' LIKE 'ヤ%', 'abc' LIKE 'A_C'",
     "0|0|1"},
    {"NOT LIKE on half-width kana",
     {},
     "SELECT [顧客ID] FROM [顧客情報] WHERE NOT [フリガナ1] LIKE 'ﾔ%' ORDER BY [顧客ID]",
     "C002;C003"},
    // joins, unions, subqueries
    {"parenthesised LEFT and INNER joins",
     {},
     "SELECT [見積].[見積ID], [顧客情報].[名前1], [部品].[名称] FROM (([見積] LEFT JOIN [顧客情報] ON ([見積].[顧客ID] "
     "= [顧客情報].[顧客ID]"
     " AND [見積].[顧客枝番] = [顧客情報].[顧客枝番])) INNER JOIN [部品] ON [見積].[部品ID] = [部品].[ID]) ORDER BY "
     "[見積].[見積ID]",
     "E1|山田|ソケット;E2|鈴木|[特]ベルト;E3|<null>|ソケット",
     "見積ID|名前1|名称"},
    {"a join nested on the right",
     {},
     "SELECT [見積].[見積ID], [部品].[名称] FROM [見積] LEFT JOIN ([顧客情報] INNER JOIN [部品] ON "
     "[顧客情報].[顧客枝番] = [部品].[ID])"
     " ON [見積].[顧客ID] = [顧客情報].[顧客ID] ORDER BY [見積].[見積ID]",
     "E1|ソケット;E2|ソケット;E3|<null>"},
    {"UNION with ORDER BY on aliases",
     {},
     "SELECT [名称] AS 名前, 1 AS 種別 FROM [部品] WHERE [ID] = 1 UNION SELECT [名前1] AS 名前, 2 AS 種別 FROM "
     "[顧客情報]"
     " WHERE [顧客ID] = 'C001' ORDER BY 種別 DESC, 名前",
     "山田|2;ソケット|1",
     "名前|種別"},
    {"NOT x IS NULL", {}, "SELECT [ID] FROM [部品] WHERE NOT [部品コード] IS NULL ORDER BY [ID]", "2;3"},
    {"NOT ... IN (subquery)",
     {},
     "SELECT [顧客ID] FROM [顧客情報] WHERE NOT [顧客ID] IN (SELECT [顧客ID] FROM [見積])",
     "C003"},
    {"IN (subquery) with LIKE",
     {},
     "SELECT [見積ID] FROM [見積] WHERE [部品ID] IN (SELECT [ID] FROM [部品] WHERE [部品コード] LIKE 'A%')",
     "E3"},
    // True / False, Yes/No storage
    {"True and False", {}, "SELECT [顧客ID] FROM [顧客情報] WHERE [有効] = True ORDER BY [顧客ID]", "C001;C003"},
    {"True and False as values", {}, "SELECT True, False", "-1|0"},
    // names of columns
    {"unnamed expressions by position",
     {},
     "SELECT [名称], MAX([ID]) AS 項番, MAX([価格]) FROM [部品] GROUP BY [名称] ORDER BY [名称]",
     "[特]ベルト|3|300;ソケット|2|2000",
     "名称|項番|Expr1002"},
    {"COUNT(*) AS", {}, "SELECT COUNT(*) AS CNT FROM [部品] ;", "3", "CNT"},
    {"HAVING with Sum Is Null",
     {},
     "SELECT [名称] FROM [部品] GROUP BY [名称] HAVING (((Sum([価格])) Is Not Null) AND ((Min([部品コード])) Is Null))",
     ""},
    // numbers and order
    {"numbers read back as the runtime writes them",
     {},
     "SELECT [金額], [率], 12500.0, 0.1 + 0.2 FROM [顧客情報] WHERE [顧客ID] = 'C001'",
     "12500|0.5|12500|0.3"},
    {"aggregates",
     {},
     "SELECT Sum([金額]), Count(*), Min([顧客枝番]), Avg([率]) FROM [顧客情報]",
     "15500.25|3|1|0.875"},
    {"binary text order", {}, "SELECT [フリガナ1] FROM [顧客情報] ORDER BY [フリガナ1]", "abc;ｽｽﾞｷ;ﾔﾏﾀﾞ"},
    {"binary comparison", {}, "SELECT COUNT(*) FROM [顧客情報] WHERE [フリガナ1] = 'ABC'", "0"},
    // functions
    {"Left, Right, Mid, Len",
     {},
     "SELECT Left([名前1], 1), Right('abcdef', 2), Mid('abcdef', 2, 3), Mid('abcdef', 5), Len('ｱｲｳ') FROM [顧客情報] "
     "WHERE [顧客ID] = 'C001'",
     "山|ef|bcd|ef|3"},
    {"Year, Month, Day",
     {},
     "SELECT Year([生年月日]), Month([生年月日]), Day([生年月日]) FROM [顧客情報] WHERE [顧客ID] = 'C002'",
     "1975|12|31"},
    {"Trim cuts half-width blanks only",
     {},
     "SELECT '[' & Trim('  a  ') & ']', '[' & RTrim('　a　') & ']', LTrim(' b')",
     "[a]|[　a　]|b"},
    {"InStr", {}, "SELECT InStr('abcabc', 'c'), InStr(4, 'abcabc', 'c'), InStr('abc', 'x')", "3|6|0"},
    {"Val", {}, "SELECT Val('12,345'), Val(' 1 2abc'), Val('-3.5e2x'), Val('abc')", "12|12|-350|0"},
    {"CLng and CInt take a half to even",
     {},
     "SELECT CLng(2.5), CLng(3.5), CInt('-2.5'), CLng('1,234')",
     "2|4|-2|1234"},
    {"Int, Fix, Round, Mod", {}, "SELECT Int(-2.5), Fix(-2.5), Round(2.5), Round(0.125, 2), 7 Mod 3", "-3|-2|2|0.12|1"},
    {"CStr, CDbl, CCur", {}, "SELECT CStr(1.50), CDbl('2.25'), CCur(0.03125)", "1.5|2.25|0.0312"},
    {"UCase, LCase", {}, "SELECT UCase('abcａ'), LCase('ABC')", "ABCＡ|abc"},
    {"Format and StrConv",
     {},
     "SELECT Format([価格], '#,##0'), Format(#2024/03/05#, 'yyyymmdd'), StrConv('ｱｲｳabc', 4), StrConv('ＡＢ１', 8) "
     "FROM [部品] WHERE [ID] = 2",
     "2,000|20240305|アイウａｂｃ|AB1"},
};

// All cases share the one database made by SetUp, so they stay independent only through the
// transaction around each. The checks are EXPECT and not ASSERT, so one failing case does not hide
// the results of those after it.
TEST_F(JetSqlRun, EachRuleRunsOnSqlite)
{
    for (const RunCase &c : kRunCases) {
        // Puts the case name into each failure reported until the end of this pass, since the line
        // number alone would be the same for the whole table.
        SCOPED_TRACE(c.name);
        // Each case on its own copy of the fixture rows.
        db.BeginTrans();
        // The try block sits inside the loop so that an AppError ends just this case, and control
        // still reaches the rollback below.
        try {
            for (const char *sql : c.before)
                db.Execute(QString::fromUtf8(sql));
            // Declared inside the try block, so the recordset is gone before the transaction is
            // rolled back.
            const Recordset rs = db.OpenRecordset(QString::fromUtf8(c.query));
            // The translated SQL is added to the message only when the comparison fails, which
            // shows whether the translation or the execution went wrong. Rows takes its recordset
            // by value because it moves through the rows, so rs can stay const and still serve
            // Names below.
            EXPECT_EQ(Rows(rs), QString::fromUtf8(c.rows)) << db.Translate(QString::fromUtf8(c.query)).toStdString();
            if (c.columns) {
                EXPECT_EQ(Names(rs), QString::fromUtf8(c.columns));
            }
        } catch (const AppError &e) {
            ADD_FAILURE() << e.Description().toStdString() << "\n"
                          << db.Translate(QString::fromUtf8(c.query)).toStdString();
        }
        // Outside the try block, so it runs after a passed, a failed and an aborted case alike.
        // Without it, rows and tables changed by one case would reach the next.
        db.RollbackTrans();
    }
}

// The recordsets are never read here, so the error has to come out of OpenRecordset itself and not
// at a later move through the rows.
TEST_F(JetSqlRun, FunctionErrorsReachTheCaller)
{
    // The statements on 部品 rely on the fixture rows, as an expression over an empty table might
    // never be evaluated. 40000 overflows because CInt gives a 16-bit integer, whose largest value
    // is 32767.
    const char *bad[] = {
        "SELECT [ID] FROM [部品] WHERE [名称] LIKE '[abc'", // open class
        "SELECT CLng('abc')",                               // type mismatch
        "SELECT CInt(40000)",                               // overflow
        "SELECT DateAdd('d', 1, [価格]) FROM [部品]",       // a function the layer does not give
    };
    for (const char *sql : bad) {
        SCOPED_TRACE(sql);
        // When nothing is thrown, Failure records a test failure of its own and answers an error
        // built with number 0.
        EXPECT_EQ(Failure([&] { db.OpenRecordset(QString::fromUtf8(sql)); }).Number(), ERR_DB);
    }
    // The number is the same for all four statements, so the text is what tells a type mismatch
    // from the others. It must arrive exactly, with nothing added around it on the way through
    // SQLite.
    EXPECT_EQ(Failure([&] { db.OpenRecordset(QStringLiteral("SELECT CLng('abc')")); }).Description(),
              QStringLiteral("型が一致しません。"));
}

} // namespace
