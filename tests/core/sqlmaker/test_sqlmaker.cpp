// The SQL text builder over real SQLite files: statement texts per column type, blanks, quotes,
// texts never cut to the column size, the time stamps, the key refusals and the refusal of values that
// do not fit numeric and date columns.
#include "core/clsSQLMaker.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>
#include <utility>

namespace {

// T carries every column type and the two time stamps; P has neither stamp.
const char *kScript = R"(
CREATE TABLE T (
  No INTEGER, 名前 VARCHAR(4), 金額 CURRENCY, 数 SMALLINT, 率 DOUBLE, 日付 DATETIME,
  備考 MEMO, 有効 YESNO, 登録日 DATETIME, 更新日 DATETIME);
CREATE TABLE P (No INTEGER, 名前 VARCHAR(10));
)";

// Gives each test a new database with the empty tables T and P. The builder learns the column
// types from a real table, so the tests need one even where they compare texts and run nothing.
class SqlMakerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = folder.FilePath(QStringLiteral("work.mdb"));
        Connection::CreateDatabase(path);
        conn.Open(path);
        // The script holds Japanese column names as UTF-8 bytes, so it is decoded before it runs.
        conn.ExecuteScript(QString::fromUtf8(kScript));
    }

    // A builder prepared for one table. Tests prepare it once and call RemoveAll between
    // statements, which clears the keys, the values and the memory of stamps already added, but
    // keeps the table.
    clsSQLMaker Bound(const QString &table)
    {
        clsSQLMaker m;
        m.Prepare(&conn, table);
        return m;
    }

    // Stands before conn so that the connection, destroyed first, is gone before the folder with
    // its file.
    TempProgramFolder folder;
    Connection conn;
};

// One step of a case. Build treats 'K' as a key and any other kind as a value.
struct Call {
    char kind; // 'K' AddKey, 'D' AddData
    QString name;
    QString value;
};

enum Stmt { Insert, Update, Select, Delete };

// Clears the builder, replays the calls in their order, which is also the order of the columns in
// the text, and asks for one statement. A refusal passes through as AppError, whether it comes
// from adding a value or from making the text, so callers can catch both in one place.
QString Build(clsSQLMaker &m, const QList<Call> &calls, Stmt stmt)
{
    m.RemoveAll();
    for (const Call &c : calls) {
        if (c.kind == 'K')
            m.AddKey(c.name, c.value);
        else
            m.AddData(c.name, c.value);
    }
    switch (stmt) {
    case Insert: return m.GetSqlForInsert();
    case Update: return m.GetSqlForUpdate();
    case Select: return m.GetSqlForSelect();
    case Delete: return m.GetSqlForDelete();
    }
    // None of the four statements gets here; it gives the function a result on every path.
    return {};
}

// One expected text. label is printed when the case fails, and table picks the builder it runs on.
struct TextCase {
    const char *label;
    const char *table;
    QList<Call> calls;
    Stmt stmt;
    QString expected;
};

} // namespace

TEST_F(SqlMakerTest, StatementTexts)
{
    // A null QString, as distinct from the empty one that "" gives; the cases below expect NULL
    // for both.
    const QString null;
    // The texts are compared character by character and never run, so a case may name one column
    // several times to try several values: No given twice appears twice in the INSERT.
    const QList<TextCase> cases = {
        {"insert, bare and quoted",
         "P",
         {{'D', "No", "1"}, {'D', "名前", "abc"}},
         Insert,
         "INSERT INTO P ([No], [名前]) VALUES (1, 'abc')"},
        {"insert without values", "P", {}, Insert, "INSERT INTO P"},
        {"insert stamps both dates after the caller's columns",
         "T",
         {{'D', "No", "1"}, {'D', "名前", "ab"}},
         Insert,
         "INSERT INTO T ([No], [名前], [登録日], [更新日]) VALUES (1, 'ab', NOW(), NOW())"},
        {"caller's 登録日 suppresses its stamp",
         "T",
         {{'D', "登録日", "2019/04/01"}},
         Insert,
         "INSERT INTO T ([登録日], [更新日]) VALUES (#2019/04/01#, NOW())"},
        {"update stamps 更新日 only",
         "T",
         {{'K', "No", "2"}, {'D', "名前", "10"}},
         Update,
         "UPDATE T SET [名前] = '10', [更新日] = NOW() WHERE [No] = 2"},
        {"caller's 更新日 suppresses its stamp",
         "T",
         {{'K', "No", "2"}, {'D', "更新日", "2020/01/05 10:20:30"}},
         Update,
         "UPDATE T SET [更新日] = #2020/01/05 10:20:30# WHERE [No] = 2"},
        {"update without values on a table without stamps", "P", {{'K', "No", "2"}}, Update, "UPDATE P WHERE [No] = 2"},
        {"select *", "P", {}, Select, "SELECT * FROM P"},
        {"select columns with keys",
         "P",
         {{'D', "No", ""}, {'D', "名前", ""}, {'K', "No", "1"}, {'K', "名前", "x"}},
         Select,
         "SELECT [No], [名前] FROM P WHERE [No] = 1 AND [名前] = 'x'"},
        {"select takes values as column names only",
         "T",
         {{'D', "金額", "not a number"}},
         Select,
         "SELECT [金額] FROM T"},
        {"delete",
         "P",
         {{'K', "No", "1"}, {'K', "名前", "a"}},
         Delete,
         "DELETE FROM P WHERE [No] = 1 AND [名前] = 'a'"},
        {"no stamps on a table without them", "P", {{'D', "No", "3"}}, Insert, "INSERT INTO P ([No]) VALUES (3)"},

        // Blanks: empty, spaces only and null are NULL; as keys IS NULL.
        {"blank values",
         "P",
         {{'D', "No", ""}, {'D', "名前", "   "}, {'D', "No", null}},
         Insert,
         "INSERT INTO P ([No], [名前], [No]) VALUES (NULL, NULL, NULL)"},
        // A text that shows nothing is no text either: full-width and no-break spaces, the
        // zero-width space, the byte-order mark, as text copied from web pages and PDF files brings.
        {"texts that show nothing",
         "P",
         {{'D', "名前", "　"},
          {'D', "名前", "\u00A0"},
          {'D', "名前", "\u3000\u00A0\u2003"},
          {'D', "名前", "\u200B\uFEFF"}},
         Insert,
         "INSERT INTO P ([名前], [名前], [名前], [名前]) VALUES (NULL, NULL, NULL, NULL)"},
        {"blank keys",
         "T",
         {{'K', "No", ""}, {'K', "名前", "  "}, {'K', "日付", null}},
         Delete,
         "DELETE FROM T WHERE [No] IS NULL AND [名前] IS NULL AND [日付] IS NULL"},

        // Quotes doubled; LIKE characters untouched; full-width space kept.
        {"quotes",
         "P",
         {{'K', "No", "1"}, {'D', "名前", "O'Neil"}},
         Update,
         "UPDATE P SET [名前] = 'O''Neil' WHERE [No] = 1"},
        {"like characters are plain",
         "P",
         {{'K', "名前", "[a]%_-'"}},
         Select,
         "SELECT * FROM P WHERE [名前] = '[a]%_-'''"},
        {"leading spaces stay, trailing go",
         "P",
         {{'D', "名前", "  x　 "}},
         Insert,
         "INSERT INTO P ([名前]) VALUES ('  x　')"},

        // Nothing is cut to the column size (VARCHAR(4)): a value read and not changed is stored as
        // read, whatever its length; only trailing blanks go.
        {"trimmed, not cut",
         "T",
         {{'K', "No", "1"}, {'D', "名前", "abc  "}, {'D', "更新日", "2020/01/01"}},
         Update,
         "UPDATE T SET [名前] = 'abc', [更新日] = #2020/01/01# WHERE [No] = 1"},
        {"a text longer than its column is stored whole",
         "T",
         {{'D', "名前", "あいうえお𠮷"}, {'D', "登録日", "2020/01/01"}, {'D', "更新日", "2020/01/01"}},
         Insert,
         "INSERT INTO T ([名前], [登録日], [更新日]) VALUES ('あいうえお𠮷', #2020/01/01#, #2020/01/01#)"},
        {"keys are not cut", "T", {{'K', "名前", "abcdef"}}, Delete, "DELETE FROM T WHERE [名前] = 'abcdef'"},
        {"memo is not cut",
         "T",
         {{'K', "No", "1"}, {'D', "備考", "abcdefgh"}, {'D', "更新日", "NOW"}},
         Update,
         "UPDATE T SET [備考] = 'abcdefgh', [更新日] = NOW() WHERE [No] = 1"},

        // Numbers bare; values lose trailing spaces, keys keep them.
        {"numbers",
         "T",
         {{'K', "No", "7 "}, {'D', "金額", "12 "}, {'D', "数", "-3"}, {'D', "率", "0.25"}, {'D', "更新日", "now"}},
         Update,
         "UPDATE T SET [金額] = 12, [数] = -3, [率] = 0.25, [更新日] = NOW() WHERE [No] = 7 "},
        {"yes/no is quoted",
         "T",
         {{'K', "No", "1"}, {'D', "有効", "-1"}, {'D', "更新日", "Now"}},
         Update,
         "UPDATE T SET [有効] = '-1', [更新日] = NOW() WHERE [No] = 1"},

        // Dates: #...#, NOW in any case (anywhere in the text) as a value, never as a key.
        {"date key", "T", {{'K', "日付", "2020/01/05"}}, Select, "SELECT * FROM T WHERE [日付] = #2020/01/05#"},
        {"NOW as a key stays a literal", "T", {{'K', "日付", "NOW"}}, Select, "SELECT * FROM T WHERE [日付] = #NOW#"},
        {"now as values",
         "T",
         {{'K', "No", "1"}, {'D', "日付", "nOw"}, {'D', "更新日", "right now"}},
         Update,
         "UPDATE T SET [日付] = NOW(), [更新日] = NOW() WHERE [No] = 1"},

        // Names compared with letter case: an unknown name is quoted text, never cut.
        {"letter case of names",
         "T",
         {{'K', "no", "2"}, {'D', "名前", "x"}, {'D', "更新日", ""}},
         Update,
         "UPDATE T SET [名前] = 'x', [更新日] = NULL WHERE [no] = '2'"},
        {"unknown column",
         "P",
         {{'D', "名前X", "abcdefghijklmnop"}},
         Insert,
         "INSERT INTO P ([名前X]) VALUES ('abcdefghijklmnop')"},
    };
    // Both builders serve all the cases in turn, so anything RemoveAll failed to clear would show
    // up in a later case's text.
    clsSQLMaker t = Bound(QStringLiteral("T"));
    clsSQLMaker p = Bound(QStringLiteral("P  ")); // trailing spaces of the table name go
    for (const TextCase &c : cases) {
        // A reference, so the case works on the shared builder itself and not on a copy. Any table
        // name other than T selects P.
        clsSQLMaker &m = QString::fromUtf8(c.table) == QStringLiteral("T") ? t : p;
        EXPECT_EQ(Build(m, c.calls, c.stmt), c.expected) << c.label;
    }
}

TEST_F(SqlMakerTest, StampsAreAddedOnceUntilRemoveAll)
{
    clsSQLMaker m = Bound(QStringLiteral("T"));
    m.RemoveAll();
    m.AddData(QStringLiteral("No"), QStringLiteral("1"));
    // Making this text adds 登録日 and 更新日 to the collected values, which the next steps rely on.
    const QString first = m.GetSqlForInsert();
    // Asking again must not add the stamps a second time.
    EXPECT_EQ(m.GetSqlForInsert(), first);
    EXPECT_EQ(first, QStringLiteral("INSERT INTO T ([No], [登録日], [更新日]) VALUES (1, NOW(), NOW())"));

    // Without RemoveAll the flags stay set: an UPDATE adds no second 更新日.
    m.AddKey(QStringLiteral("No"), QStringLiteral("1"));
    // The values and stamps of the INSERT are still there, so this UPDATE also sets 登録日, the
    // creation date. That is why a caller has to call RemoveAll before building a different
    // statement.
    EXPECT_EQ(m.GetSqlForUpdate(),
              QStringLiteral("UPDATE T SET [No] = 1, [登録日] = NOW(), [更新日] = NOW() WHERE [No] = 1"));

    // After clearing, the UPDATE stamps 更新日 alone. The same column may be key and value at once:
    // the row with No 1 is found and gets No 5.
    m.RemoveAll();
    m.AddKey(QStringLiteral("No"), QStringLiteral("1"));
    m.AddData(QStringLiteral("No"), QStringLiteral("5"));
    EXPECT_EQ(m.GetSqlForUpdate(), QStringLiteral("UPDATE T SET [No] = 5, [更新日] = NOW() WHERE [No] = 1"));
}

TEST_F(SqlMakerTest, UpdateAndDeleteWithoutKeyAreRefused)
{
    clsSQLMaker m = Bound(QStringLiteral("P"));
    m.RemoveAll();
    m.AddData(QStringLiteral("名前"), QStringLiteral("x"));
    // FAIL records the failure and leaves the test; by default it throws nothing, so the handler
    // below sees the builder's own refusal and nothing else.
    try {
        m.GetSqlForUpdate();
        FAIL() << "update without key";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_EQ(e.Description(), QStringLiteral("安全のため全件の更新には対応していません。"));
    }
    // The builder still holds the value from above but no key, so a collected value does not count
    // as a condition for the delete.
    try {
        m.GetSqlForDelete();
        FAIL() << "delete without key";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_APP);
        EXPECT_EQ(e.Description(), QStringLiteral("安全のため全件の削除には対応していません。"));
    }
}

// A value that is not a number for a numeric column, or not a date for a date column, never
// reaches the statement text.
TEST_F(SqlMakerTest, ValuesThatDoNotFitTheirColumnAreRefused)
{
    // One value that must be refused. description is the complete message, which names the column
    // in 「」 so the user can find the field.
    struct Bad {
        char kind;
        const char *column;
        const char *value;
        Stmt stmt;
        const char *description;
    };
    // Numbers stand bare in the statement and dates between # signs, with no quotes to keep a
    // stray text together. "1 OR 1=1" as a key would make the DELETE match every row. Others are
    // near misses that a person might type: a thousands comma, full-width digits, or month 13.
    const QList<Bad> cases = {
        {'D', "金額", "12abc", Insert, "「金額」に数値以外の値は設定できません。"},
        {'D', "金額", "1,234", Insert, "「金額」に数値以外の値は設定できません。"},
        {'D', "数", "\\100", Insert, "「数」に数値以外の値は設定できません。"},
        {'D', "率", "１２", Insert, "「率」に数値以外の値は設定できません。"},
        {'D', "No", "1); DELETE FROM T; --", Insert, "「No」に数値以外の値は設定できません。"},
        {'K', "No", "1 OR 1=1", Delete, "「No」に数値以外の値は設定できません。"},
        {'K', "No", "0x10", Select, "「No」に数値以外の値は設定できません。"},
        {'D', "日付", "2020/13/45", Insert, "「日付」に日付以外の値は設定できません。"},
        {'D', "日付", "x# OR 1=1 OR #", Insert, "「日付」に日付以外の値は設定できません。"},
        {'K', "日付", "yesterday", Delete, "「日付」に日付以外の値は設定できません。"},
        {'K', "日付", "NOW()", Select, "「日付」に日付以外の値は設定できません。"},
    };
    clsSQLMaker m = Bound(QStringLiteral("T"));
    for (const Bad &c : cases) {
        QList<Call> calls{{c.kind, QString::fromUtf8(c.column), QString::fromUtf8(c.value)}};
        // DELETE and UPDATE without a key are refused with another message, so a valid key goes
        // first and the bad value is left as the sole reason for the refusal.
        if (c.stmt == Delete || c.stmt == Update)
            calls.prepend({'K', QStringLiteral("No"), QStringLiteral("1")});
        // The whole of Build stands inside the try, so it does not matter at which step the
        // refusal comes.
        try {
            const QString sql = Build(m, calls, c.stmt);
            // Not fatal, so the remaining values are still tried.
            ADD_FAILURE() << c.column << " " << c.value << " gave " << sql.toStdString();
        } catch (const AppError &e) {
            EXPECT_EQ(e.Number(), ERR_APP) << c.value;
            EXPECT_EQ(e.Description(), QString::fromUtf8(c.description)) << c.value;
        }
    }

    // Half of a surrogate pair would reach the store as "?": a value or a key holding one is
    // refused naming its column, and a whole pair passes.
    const QString lone = QStringLiteral("北") + QChar(0xDC00) + QStringLiteral("村");
    // U+20BB7 lies above U+FFFF and takes two UTF-16 units, D842 and DFB7. The lone text has the
    // single unit DC00, a second half with no first half before it.
    const QString whole = QStringLiteral("北") + QString::fromUcs4(U"\U00020BB7") + QStringLiteral("村");
    // Covers a value in an INSERT, a value in an UPDATE and a key in a SELECT; the UPDATE again
    // needs a valid key to get past the refusal of unkeyed updates.
    for (const auto &[kind, stmt] : {std::pair{'D', Insert}, std::pair{'D', Update}, std::pair{'K', Select}}) {
        QList<Call> calls{{kind, QStringLiteral("備考"), lone}};
        if (stmt == Update)
            calls.prepend({'K', QStringLiteral("No"), QStringLiteral("1")});
        try {
            const QString sql = Build(m, calls, stmt);
            ADD_FAILURE() << "a lone surrogate gave " << sql.toStdString();
        } catch (const AppError &e) {
            EXPECT_EQ(e.Description(), QStringLiteral("「備考」に保存できない文字（対になっていないサロゲート）が含まれ"
                                                      "ています。何も保存していません。"));
        }
    }
    // The counterpart: the complete pair must appear in the text unchanged, so the check does not
    // refuse all characters above U+FFFF.
    EXPECT_TRUE(Build(m, {{'D', QStringLiteral("備考"), whole}}, Insert).contains(whole));

    // Plain decimal forms pass.
    m.RemoveAll();
    // All seven go to the same column in one statement, each copied as written and not
    // reformatted.
    for (const char *v : {"+1", "-0.5", ".5", "3.", "1e3", "2E-2", " 4"})
        m.AddData(QStringLiteral("率"), QString::fromUtf8(v));
    // The two spaces before 4 are right: one follows the comma and one belongs to the value " 4",
    // whose leading space is kept.
    EXPECT_EQ(m.GetSqlForInsert(),
              QStringLiteral("INSERT INTO T ([率], [率], [率], [率], [率], [率], [率], [登録日], [更新日]) "
                             "VALUES (+1, -0.5, .5, 3., 1e3, 2E-2,  4, NOW(), NOW())"));
}

TEST_F(SqlMakerTest, PrepareOnAMissingTableRaisesNotFound)
{
    clsSQLMaker m;
    try {
        // The error has to come from Prepare itself, before any key or value is added.
        m.Prepare(&conn, QStringLiteral("無い表"));
        FAIL() << "missing table";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_ITEM_NOT_FOUND);
    }
}

// The texts run on SQLite and store what was meant.
TEST_F(SqlMakerTest, StatementsRunAndRoundTrip)
{
    clsSQLMaker m = Bound(QStringLiteral("T"));
    m.RemoveAll();
    m.AddData(QStringLiteral("No"), QStringLiteral("1"));
    m.AddData(QStringLiteral("名前"), QStringLiteral("O'Neil")); // longer than VARCHAR(4): kept whole
    m.AddData(QStringLiteral("金額"), QStringLiteral("12500"));
    m.AddData(QStringLiteral("日付"), QStringLiteral("2020/01/05"));
    m.AddData(QStringLiteral("備考"), QStringLiteral(" "));
    // Plain SQLite knows neither NOW() nor dates between # signs, so running the text also shows
    // that the builder and Connection agree on these forms.
    EXPECT_EQ(conn.Execute(m.GetSqlForInsert()), 1);

    // A second row, so that the keys used below have to pick the right one.
    m.RemoveAll();
    m.AddData(QStringLiteral("No"), QStringLiteral("2"));
    m.AddData(QStringLiteral("名前"), QStringLiteral("b"));
    EXPECT_EQ(conn.Execute(m.GetSqlForInsert()), 1);

    // Finds the first row by its doubled quote and its date, which shows that both were stored in
    // the form the keys compare with.
    m.RemoveAll();
    m.AddKey(QStringLiteral("名前"), QStringLiteral("O'Neil"));
    m.AddKey(QStringLiteral("日付"), QStringLiteral("2020/01/05"));
    Recordset rs = conn.OpenRecordset(m.GetSqlForSelect());
    // Fatal, because the lines below read the current row and there must be one.
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Value(QStringLiteral("No")), QStringLiteral("1"));
    EXPECT_EQ(rs.Value(QStringLiteral("金額")), QStringLiteral("12500"));
    // The single space given for 備考 was stored as NULL, not as a blank text.
    EXPECT_TRUE(rs.IsNull(QStringLiteral("備考")));
    // Neither stamp was given by the test, so both come from the NOW() the builder added.
    EXPECT_FALSE(rs.IsNull(QStringLiteral("登録日")));
    EXPECT_FALSE(rs.IsNull(QStringLiteral("更新日")));

    // Sets 名前 to NULL through a null text and gives its own 更新日, which keeps the builder from
    // adding NOW().
    m.RemoveAll();
    m.AddKey(QStringLiteral("No"), QStringLiteral("1"));
    m.AddData(QStringLiteral("名前"), QString());
    m.AddData(QStringLiteral("更新日"), QStringLiteral("2021/02/03 04:05:06"));
    EXPECT_EQ(conn.Execute(m.GetSqlForUpdate()), 1);

    m.RemoveAll();
    // A null key becomes IS NULL and finds row 1, while row 2 still holds "b". A comparison with =
    // NULL would match no row.
    m.AddKey(QStringLiteral("名前"), QString());
    rs = conn.OpenRecordset(m.GetSqlForSelect());
    ASSERT_EQ(rs.RecordCount(), 1);
    // The exact time given above comes back, so it was neither replaced by a stamp nor shortened
    // to its date.
    EXPECT_EQ(rs.Value(QStringLiteral("更新日")), QStringLiteral("2021/02/03 04:05:06"));

    m.RemoveAll();
    m.AddKey(QStringLiteral("No"), QStringLiteral("2"));
    EXPECT_EQ(conn.Execute(m.GetSqlForDelete()), 1);
    // One of the two rows is left, so the DELETE kept to its key.
    EXPECT_EQ(conn.OpenRecordset(QStringLiteral("SELECT * FROM T")).RecordCount(), 1);
}
