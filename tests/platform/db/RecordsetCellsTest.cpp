// What a record set's cells give back, whatever they hold: each value read from the database as
// the database gives it (NULL, the empty text, long and full-width texts, numbers stored as
// numbers and as texts, dates, bytes that are no UTF-8), against the texts the database's own
// interface makes of the same values; and each value set by a builder (a text, a whole number, a
// row given whole) as it was set.
#include "DbFixture.h"

#include "platform/runtime/Runtime.h"

#include <array>
#include <sqlite3.h>
#include <vector>

namespace {

// The values of the table, as SQL literals: each kind a cell may hold.
QStringList CellLiterals()
{
    const QString longText = QString(3000, QChar(u'あ')) + QStringLiteral("abc") + QString(2000, QChar(u'x'));
    return {
        "NULL",
        "''",
        "'abc'",
        "'" + longText + "'",
        "'山田　太郎'",
        "'ｱｲｳｴｵ'",
        "'Ａ１２３'",
        "'\U0001F600'",
        "0",
        "-5",
        "12500",
        "1152921504606846975",
        "1152921504606846976",
        "-1152921504606846976",
        "9223372036854775807",
        "-9223372036854775808",
        "1.5",
        "-0.0",
        "0.1",
        "1e20",
        "123456789.125",
        "'0'",
        "'007'",
        "'-0'",
        "'+5'",
        "'12500'",
        "'-12500'",
        "'12500.0'",
        "'１２３'",
        "'123456789012345678'",
        "'1234567890123456789'",
        "'-999999999999999999'",
        "' 12'",
        "'2024/01/15'",
        "'2024/01/15 10:20:30'",
        "x'FF41'",
        "x'EFBBBF41'",
        "x''",
        "'a' || char(0) || 'b'",
    };
}

// The text and NULL-ness each value of a query has as the database's interface gives it: whole
// numbers as their digits, other numbers as the platform's CStr writes them, texts and bytes
// decoded from UTF-8, a byte that is no UTF-8 as a character of its own (FromStoredUtf8), so that
// a text read is written back byte for byte.
std::vector<std::pair<bool, QString>> AsTheDatabaseGivesThem(const QString &path, const QString &sql)
{
    std::vector<std::pair<bool, QString>> out;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
        switch (sqlite3_column_type(s, 0)) {
        case SQLITE_NULL: out.emplace_back(true, QString()); break;
        case SQLITE_INTEGER: out.emplace_back(false, QString::number(sqlite3_column_int64(s, 0))); break;
        case SQLITE_FLOAT: out.emplace_back(false, CStr(sqlite3_column_double(s, 0))); break;
        default:
            out.emplace_back(false, FromStoredUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                                                   sqlite3_column_bytes(s, 0)));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

class RecordsetCells : public DbTest {};

// Every value comes back with the text the database gives it, in a column without a type (each
// value as it was written) and in text and number columns (their affinity converting some), each
// value on its own and again and again down a column of many rows (the same text in the next
// row, others between, a value in another column alike); a text's characters are also given as
// the row keeps them.
TEST_F(RecordsetCells, QueryValuesReadAsTheDatabaseGivesThem)
{
    // Written through the database's own interface: every literal as SQLite takes it.
    QString script = QStringLiteral("BEGIN; CREATE TABLE v (id INTEGER, [any], t TEXT, n NUMERIC);");
    const QStringList literals = CellLiterals();
    int id = 0;
    for (int round = 0; round < 40; ++round)
        for (qsizetype i = 0; i < literals.size(); ++i) {
            // Rounds after the first take the values in other orders and pairs.
            const QString &a = literals[(i * (round + 1)) % literals.size()];
            const QString &b = literals[(i + round) % literals.size()];
            script += QStringLiteral("INSERT INTO v VALUES (%1, %2, %3, %2);").arg(++id).arg(a, b);
        }
    script += QStringLiteral("COMMIT;");
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, script.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(writer);
    sqlite3_close(writer);
    for (const char *column : {"any", "t", "n"}) {
        const QString sql = QStringLiteral("SELECT [%1] FROM [v] ORDER BY [id]").arg(QLatin1String(column));
        const std::vector<std::pair<bool, QString>> expected = AsTheDatabaseGivesThem(path, sql);
        Recordset rs = db.OpenRecordset(sql);
        ASSERT_EQ(size_t(rs.RecordCount()), expected.size());
        for (int r = 0; r < rs.RecordCount(); ++r) {
            const FieldValue v = rs.Cell(r, 0);
            ASSERT_EQ(v.Null, expected[size_t(r)].first) << column << " row " << r;
            ASSERT_EQ(v.Text, expected[size_t(r)].second) << column << " row " << r;
            ASSERT_EQ(v.Text.isNull(), expected[size_t(r)].second.isNull()) << column << " row " << r;
        }
        // The same through the cursor, twice over: a cell asked for again gives the same text.
        int r = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++r) {
            ASSERT_EQ(rs.IsNull(QString::fromLatin1(column)), expected[size_t(r)].first) << column << " row " << r;
            ASSERT_EQ(rs.Value(0), expected[size_t(r)].second) << column << " row " << r;
            ASSERT_EQ(rs.Value(0), rs.Fields(0).Value()) << column << " row " << r;
            // A text's characters as the row keeps them are its text; a number (its digits), NULL
            // and the empty text have none.
            QStringView kept;
            if (rs.StoredText(0, kept)) {
                ASSERT_EQ(kept.toString(), expected[size_t(r)].second) << column << " row " << r;
            } else {
                ASSERT_TRUE(kept.isEmpty()) << column << " row " << r;
                const QString &text = expected[size_t(r)].second;
                ASSERT_TRUE(text.isEmpty() || text.front().isDigit() || text.front() == u'-') << column << " row " << r;
            }
            if (!expected[size_t(r)].first) {
                ASSERT_EQ(rs.Fields(0).ValueNotNull(), expected[size_t(r)].second) << column << " row " << r;
            }
        }
    }
}

// A value set by a builder comes back as it was set: any text (a text of no characters is the
// empty text, not NULL; NULL only where no value is given), whole numbers among them (kept as
// numbers), set one by one, as a row given whole or as a table's cell; a buffer written again
// between rows keeps each row's own text.
TEST_F(RecordsetCells, SetValuesReadAsTheyWereSet)
{
    const QString longText = QString(5000, QChar(u'義'));
    const QStringList texts{QString(),
                            QStringLiteral(""),
                            QStringLiteral("abc"),
                            longText,
                            QStringLiteral("山田　太郎"),
                            QStringLiteral("ｱｲｳ"),
                            QStringLiteral("0"),
                            QStringLiteral("-0"),
                            QStringLiteral("007"),
                            QStringLiteral("12500"),
                            QStringLiteral("-12500"),
                            QStringLiteral("+12500"),
                            QStringLiteral("12500.5"),
                            QStringLiteral("999999999999999999"),
                            QStringLiteral("-999999999999999999"),
                            QStringLiteral("9999999999999999999"),
                            QStringLiteral("9223372036854775807"),
                            QStringLiteral("-9223372036854775808"),
                            QStringLiteral("１２３"),
                            QStringLiteral("2024/01/15"),
                            QStringLiteral("2024/01/15 10:20:30"),
                            QString::fromUcs4(U"\U0001F600")};
    Recordset rs;
    rs.AppendField(QStringLiteral("text"), adLongVarWChar);
    rs.AppendField(QStringLiteral("copy"), adLongVarWChar);
    rs.AppendField(QStringLiteral("none"), adVarWChar, 4);
    rs.Open();
    QString buffer; // written again for every row, as a builder's row buffer is
    for (int round = 0; round < 4; ++round)
        for (const QString &text : texts) {
            buffer.resize(0);
            buffer += text;
            switch (round) {
            case 0:
                rs.AddNew();
                rs.Fields(0).SetValue(buffer);
                rs.Fields(1).SetValue(QString(text));
                break;
            case 1: {
                const std::array<const QString *, 2> cells{&buffer, &text};
                rs.AddRow(cells);
                break;
            }
            case 2: rs.AppendRow({FieldValue::FromText(buffer), FieldValue::FromText(text)}); break;
            default: {
                rs.AddNew();
                const int row = rs.AbsolutePosition();
                rs.SetCell(row, 0, FieldValue::FromText(buffer));
                rs.SetCell(row, 1, FieldValue::FromText(text));
            }
            }
        }
    ASSERT_EQ(rs.RecordCount(), 4 * texts.size());
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QString &text = texts[r % texts.size()];
        rs.SetAbsolutePosition(r);
        for (const int c : {0, 1}) {
            ASSERT_FALSE(rs.Fields(c).IsNull()) << r;
            ASSERT_EQ(rs.Value(c), text) << r << " " << c;
            ASSERT_EQ(rs.Cell(r, c).Text, text) << r << " " << c;
        }
        ASSERT_TRUE(rs.IsNull("none")) << r;
        // The null text and the empty text each read back as they were given.
        ASSERT_EQ(rs.Value(1).isNull(), text.isNull()) << r;
    }
    // A cell written again takes its new value, a longer or a shorter one.
    rs.MoveFirst();
    for (const QString &text : texts) {
        rs.Fields(0).SetValue(text);
        EXPECT_EQ(rs.Value(0), text);
    }
    rs.Fields(0).SetNull();
    EXPECT_TRUE(rs.IsNull("text"));

    // Sorted as numbers where the column holds numbers: numbers held as numbers and as texts by
    // value, the texts that are no number after them.
    Recordset numbers;
    numbers.AppendField(QStringLiteral("n"), adCurrency);
    numbers.Open();
    for (const char *v : {"12500", "-3", "12500.5", "007", "abc", "9", "1e3"}) {
        numbers.AddNew();
        numbers.Fields(0).SetValue(QString::fromLatin1(v));
    }
    numbers.Sort(QStringLiteral("n"));
    QStringList sorted;
    for (numbers.MoveFirst(); !numbers.Eof(); numbers.MoveNext())
        sorted << numbers.Value(0);
    EXPECT_EQ(sorted, (QStringList{"-3", "007", "9", "1e3", "12500", "12500.5", "abc"}));
}

// Texts set from one buffer, written again for each row, that agree in their length and in
// their first and last characters and differ only between them (dates and times, names that
// share a family name, numbers of one width), each read back as it was set; one set again and
// again reads back too.
TEST_F(RecordsetCells, TextsThatDifferOnlyInTheirMiddleReadBackAsSet)
{
    const QStringList texts{QStringLiteral("2024/01/15 10:20:30"), QStringLiteral("2024/01/15 11:20:30"),
                            QStringLiteral("2024/01/15 10:20:30"), QStringLiteral("山田　太郎　様"),
                            QStringLiteral("山田　次郎　様"),      QStringLiteral("abcdXefgh"),
                            QStringLiteral("abcdYefgh"),           QStringLiteral("abcdYefgh"),
                            QStringLiteral("1234567890123"),       QStringLiteral("1234567800123")};
    // Beside them, whole numbers too large for a cell of their own, the same one over several
    // rows (a running total) and others between.
    const QStringList numbers{QStringLiteral("3000000000"), QStringLiteral("3000000000"), QStringLiteral("-3000000000"),
                              QStringLiteral("3000000001"), QStringLiteral("3000000001")};
    Recordset rs;
    rs.AppendField(QStringLiteral("text"), adLongVarWChar);
    rs.AppendField(QStringLiteral("total"), adVarWChar, 20);
    rs.Open();
    QString buffer;
    for (int round = 0; round < 3; ++round)
        for (qsizetype i = 0; i < texts.size(); ++i) {
            buffer.resize(0);
            buffer += texts[i];
            const std::array<const QString *, 2> cells{&buffer, &numbers[i % numbers.size()]};
            rs.AddRow(cells);
        }
    ASSERT_EQ(rs.RecordCount(), 3 * texts.size());
    for (int r = 0; r < rs.RecordCount(); ++r) {
        ASSERT_EQ(rs.Cell(r, 0).Text, texts[r % texts.size()]) << r;
        ASSERT_EQ(rs.Cell(r, 1).Text, numbers[(r % texts.size()) % numbers.size()]) << r;
    }
}

} // namespace
