// Record sets: cursor, fields, sorting and filtering, and the in-memory sets reports build.
#include "DbFixture.h"

#include <array>
#include <utility>

namespace {

class RecordsetQuery : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE [t] ([No] LONG, [名称] TEXT(20), [額] CURRENCY)"));
        const char *rows[] = {"(10, 'b', 1.5)", "(8, 'a', NULL)", "(9, NULL, 100)", "(8, 'ｱ', -2)"};
        for (const char *r : rows)
            db.Execute(QStringLiteral("INSERT INTO [t] VALUES ") + QString::fromUtf8(r));
    }
    Recordset All() { return db.OpenRecordset(QStringLiteral("SELECT * FROM [t]")); }
    static QString Column(Recordset rs, const QString &name)
    {
        QStringList out;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << (rs.IsNull(name) ? QStringLiteral("<null>") : rs.Value(name));
        return out.join(u',');
    }
};

TEST_F(RecordsetQuery, CursorWalksBothWaysAndStopsAtTheEnds)
{
    Recordset rs = All();
    EXPECT_EQ(rs.State(), adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_FALSE(rs.Bof());
    EXPECT_EQ(rs.Value(QStringLiteral("No")), QStringLiteral("10"));
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(Failure([&] { rs.MoveNext(); }).Number(), ERR_NO_CURRENT_RECORD);
    EXPECT_EQ(Failure([&] { rs.Value(0); }).Number(), ERR_NO_CURRENT_RECORD);
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(Failure([&] { rs.MovePrevious(); }).Number(), ERR_NO_CURRENT_RECORD);
    rs.SetAbsolutePosition(2);
    EXPECT_EQ(rs.Value(0), QStringLiteral("9"));
    EXPECT_TRUE(rs.IsNull(QStringLiteral("名称")));
    EXPECT_EQ(rs.Value(QStringLiteral("名称")), QString());

    // Copies are handles on one cursor.
    Recordset same = rs;
    same.MoveNext();
    EXPECT_EQ(rs.Value(0), QStringLiteral("8"));
    EXPECT_TRUE(rs.IsSameAs(same));

    const Recordset empty = db.OpenRecordset(QStringLiteral("SELECT * FROM [t] WHERE [No] = 0"));
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.Eof());
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(empty.FieldCount(), 3); // the fields are there without rows

    rs.Close();
    EXPECT_EQ(rs.State(), adStateClosed);
    EXPECT_EQ(rs.RecordCount(), -1);
    EXPECT_EQ(Failure([&] { rs.Eof(); }).Number(), ERR_OBJECT_CLOSED);
}

TEST_F(RecordsetQuery, FieldsByNameAndIndex)
{
    const Recordset rs = All();
    const Field f = rs.Fields(QStringLiteral("額"));
    EXPECT_EQ(f.Name(), QStringLiteral("額"));
    EXPECT_EQ(f.Type(), adCurrency);
    EXPECT_EQ(f.Value(), QStringLiteral("1.5"));
    EXPECT_EQ(rs.Fields(1).Name(), QStringLiteral("名称"));
    EXPECT_EQ(rs.Fields(1).DefinedSize(), 20);
    EXPECT_EQ(rs.Value(QStringLiteral("no")), QStringLiteral("10")); // without regard to case
    for (const auto &bad : {QStringLiteral("番号"), QStringLiteral("No "), QString()}) {
        const AppError e = Failure([&] { rs.Fields(bad); });
        EXPECT_EQ(e.Number(), ERR_ITEM_NOT_FOUND);
        EXPECT_FALSE(e.Description().isEmpty());
    }
    EXPECT_EQ(Failure([&] { rs.Fields(3); }).Number(), ERR_ITEM_NOT_FOUND);
    EXPECT_EQ(Failure([&] { rs.Fields(-1); }).Number(), ERR_ITEM_NOT_FOUND);
}

TEST_F(RecordsetQuery, SortNumbersByValueTextByCodePointNullsFirst)
{
    Recordset rs = All();
    rs.Sort(QStringLiteral("[No] DESC, 名称"));
    EXPECT_EQ(Column(rs, QStringLiteral("No")), QStringLiteral("10,9,8,8"));
    EXPECT_EQ(Column(rs, QStringLiteral("名称")), QStringLiteral("b,<null>,a,ｱ"));
    rs.Sort(QStringLiteral("額"));
    EXPECT_EQ(Column(rs, QStringLiteral("額")), QStringLiteral("<null>,-2,1.5,100"));
    EXPECT_EQ(rs.SortSpec(), QStringLiteral("額"));
    rs.Sort(QString());
    EXPECT_EQ(Column(rs, QStringLiteral("No")), QStringLiteral("10,8,9,8"));
    EXPECT_EQ(Failure([&] { rs.Sort(QStringLiteral("なし ASC")); }).Number(), ERR_ITEM_NOT_FOUND);
}

TEST_F(RecordsetQuery, FilterKeepsRowsAndWorksWithSort)
{
    Recordset rs = All();
    rs.Sort(QStringLiteral("No"));
    rs.Filter([](const Recordset &r) { return r.Value(QStringLiteral("No")) != QStringLiteral("9"); });
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(Column(rs, QStringLiteral("No")), QStringLiteral("8,8,10"));
    rs.Sort(QStringLiteral("No DESC")); // the filter stays
    EXPECT_EQ(Column(rs, QStringLiteral("No")), QStringLiteral("10,8,8"));
    rs.Filter(nullptr);
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.Filter([](const Recordset &) { return false; });
    EXPECT_TRUE(rs.Eof() && rs.Bof());
}

TEST(RecordsetMemory, BuiltFieldByFieldAndRowByRow)
{
    Recordset rs;
    EXPECT_EQ(rs.State(), adStateClosed);
    rs.AppendField(QStringLiteral("品名"), adVarWChar, 4);
    rs.AppendField(QStringLiteral("金額"), adCurrency);
    rs.AppendField(QStringLiteral("備考"), adLongVarWChar);
    rs.AppendField(QStringLiteral("略"), adVarChar, 4);
    rs.Open();
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    EXPECT_EQ(Failure([&] { rs.AppendField(QStringLiteral("x"), adInteger); }).Number(), ERR_OBJECT_OPEN);

    rs.AddNew();
    rs.Fields(QStringLiteral("品名")).SetValue(QStringLiteral("義足ソ"));
    rs.Fields(QStringLiteral("金額")).SetValue(QStringLiteral("12500"));
    rs.Fields(QStringLiteral("備考")).SetValue(QString(1000, u'長'));
    rs.Update();
    EXPECT_TRUE(rs.IsNull(QStringLiteral("略")));

    // A text longer than its field is refused and the old value stays.
    const AppError tooLong = Failure([&] { rs.Fields(QStringLiteral("品名")).SetValue(QStringLiteral("義足ソケ1")); });
    EXPECT_EQ(tooLong.Number(), ERR_MULTIPLE_STEP);
    EXPECT_EQ(rs.Value(QStringLiteral("品名")), QStringLiteral("義足ソ"));
    rs.Fields(QStringLiteral("品名")).SetValue(QStringLiteral("義足ソケ")); // exactly the size fits
    // Characters are counted as a column counts them: four 𠮷 (eight UTF-16 units) fit four.
    rs.Fields(QStringLiteral("品名")).SetValue(QStringLiteral("𠮷𠮷𠮷𠮷"));
    rs.Fields(QStringLiteral("品名")).SetValue(QStringLiteral("義足ソケ"));
    // A narrow-text field counts Shift JIS bytes: two per full-width character.
    rs.Fields(QStringLiteral("略")).SetValue(QStringLiteral("ｱｲｳｴ"));
    EXPECT_EQ(Failure([&] { rs.Fields(QStringLiteral("略")).SetValue(QStringLiteral("あいう")); }).Number(),
              ERR_MULTIPLE_STEP);

    rs.AddNew();
    rs.Fields(1).SetValue(QStringLiteral("300"));
    rs.AppendRow({FieldValue::FromText(QStringLiteral("c")), FieldValue::FromText(QStringLiteral("-5"))});
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.AbsolutePosition(), 1); // AddNew made the new row current
    EXPECT_EQ(rs.Cell(2, 0).Text, QStringLiteral("c"));
    EXPECT_TRUE(rs.Cell(2, 2).Null);
    rs.SetCell(2, 2, FieldValue::FromText(QStringLiteral("x")));
    rs.Sort(QStringLiteral("金額"));
    EXPECT_EQ(rs.Value(QStringLiteral("金額")), QStringLiteral("-5"));
    rs.MoveLast();
    EXPECT_EQ(rs.Value(QStringLiteral("金額")), QStringLiteral("12500"));
    rs.Fields(QStringLiteral("金額")).SetNull();
    EXPECT_TRUE(rs.IsNull(QStringLiteral("金額")));

    rs.Close();
    EXPECT_EQ(rs.FieldCount(), 4); // fields stay for a new Open
    rs.Open();
    EXPECT_EQ(rs.RecordCount(), 0);
}

// Rows added whole, in blocks of cells that rows fill across: a null pointer leaves a cell
// without a value, the null text is an empty value, a text is shared, not copied; a text longer
// than its field (a wide one by characters, a narrow one by Shift JIS bytes) is refused with the
// row kept, its cells before kept and those from it on without a value. Rows added whole and one
// by one mix, also after a sort.
TEST(RecordsetMemory, RowsAddedWhole)
{
    Recordset rs;
    rs.AppendField(QStringLiteral("品名"), adVarWChar, 4);
    rs.AppendField(QStringLiteral("金額"), adCurrency);
    rs.AppendField(QStringLiteral("略"), adVarChar, 4);
    rs.AppendField(QStringLiteral("備考"), adLongVarWChar);
    rs.AppendField(QStringLiteral("空"), adVarWChar, 10);
    rs.Open();
    const QString name = QString::fromUtf8("義足ソケ"), none, narrow = QStringLiteral("ｱｲｳｴ");
    constexpr int kRows = 3000; // rows of 5 cells across the blocks' ends (64 cells, then doubling)
    for (int i = 0; i < kRows; ++i) {
        const QString amount = QString::number(i);
        const std::array<const QString *, 5> row{&name, &amount, i % 2 ? &narrow : nullptr, nullptr, &none};
        rs.AddRow(row);
        ASSERT_EQ(rs.AbsolutePosition(), i);
    }
    ASSERT_EQ(rs.RecordCount(), kRows);
    for (int i = 0; i < kRows; ++i) {
        ASSERT_EQ(rs.Cell(i, 1).Text, QString::number(i)) << i;
        ASSERT_EQ(rs.Cell(i, 2).Null, i % 2 == 0) << i;
        ASSERT_TRUE(rs.Cell(i, 3).Null) << i;
        ASSERT_FALSE(rs.Cell(i, 4).Null) << i;
    }
    rs.MoveFirst();
    EXPECT_EQ(rs.Value(0), name);
    EXPECT_TRUE(rs.Value(4).isNull());

    // Refused: a wide text of 5 characters, a narrow one of 6 bytes; each row stays, cut there.
    const QString five = QStringLiteral("義足ソケ1"), three = QStringLiteral("あいう"), ok = QStringLiteral("1");
    for (const auto &[wide, shortText] : {std::pair{&five, &narrow}, std::pair{&name, &three}}) {
        const std::array<const QString *, 5> row{wide, &ok, shortText, &ok, &ok};
        EXPECT_EQ(Failure([&] { rs.AddRow(row); }).Number(), ERR_MULTIPLE_STEP);
    }
    ASSERT_EQ(rs.RecordCount(), kRows + 2);
    rs.MoveLast();
    EXPECT_EQ((QStringList{rs.Value(0), rs.IsNull("金額") ? "null" : rs.Value(1), rs.IsNull("略") ? "null" : "略"}),
              (QStringList{"義足ソケ", "1", "null"}));
    rs.MovePrevious();
    EXPECT_TRUE(rs.IsNull("品名") && rs.IsNull("金額") && rs.IsNull("空"));

    // Sorted, then a row added whole and one by one: both come last, the whole one current.
    rs.Sort(QStringLiteral("金額 DESC"));
    rs.AddNew();
    const QString last = QStringLiteral("-1");
    const std::array<const QString *, 2> shortRow{nullptr, &last}; // the cells not given stay empty
    rs.AddRow(shortRow);
    EXPECT_EQ(rs.AbsolutePosition(), kRows + 3);
    EXPECT_EQ(rs.Value(1), "-1");
    EXPECT_TRUE(rs.IsNull("空"));
    rs.Close();
    EXPECT_EQ(Failure([&] { rs.AddRow(shortRow); }).Number(), ERR_OBJECT_CLOSED);
}

// A set of many rows, built with room for fewer than it gets or for none, keeps every cell where
// it was written through its growth, sorting, filtering and a new Open.
TEST(RecordsetMemory, ManyRowsKeepTheirCellsAsTheSetGrows)
{
    for (const int reserved : {0, 7, 5000}) {
        Recordset rs;
        rs.AppendField(QStringLiteral("n"), adInteger);
        rs.AppendField(QStringLiteral("t"), adVarWChar, 10);
        rs.AppendField(QStringLiteral("e"), adVarWChar, 10);
        rs.Open();
        rs.Reserve(reserved);
        constexpr int kRows = 5000;
        for (int i = 0; i < kRows; ++i) {
            rs.AddNew();
            rs.Fields(0).SetValue(QString::number(i));
            if (i % 3 != 0)
                rs.Fields(1).SetValue(QStringLiteral("t%1").arg(i));
        }
        ASSERT_EQ(rs.RecordCount(), kRows);
        for (int i = 0; i < kRows; i += 499) {
            EXPECT_EQ(rs.Cell(i, 0).Text, QString::number(i)) << reserved;
            EXPECT_EQ(rs.Cell(i, 1).Null, i % 3 == 0) << reserved;
            EXPECT_TRUE(rs.Cell(i, 2).Null) << reserved;
        }
        rs.Sort(QStringLiteral("n DESC"));
        EXPECT_EQ(rs.Value(0), QString::number(kRows - 1));
        rs.Filter([](const Recordset &r) { return !r.IsNull(QStringLiteral("t")); });
        EXPECT_EQ(rs.RecordCount(), kRows - (kRows + 2) / 3);
        EXPECT_EQ(rs.Value(1), QStringLiteral("t%1").arg(kRows - 1));
        rs.Close();
        rs.Open();
        EXPECT_EQ(rs.RecordCount(), 0);
        rs.AddNew();
        EXPECT_TRUE(rs.IsNull(QStringLiteral("n")));
        // A value given as the null text is a value still, read back as the null text; the
        // empty text stays the empty text.
        rs.Fields(1).SetValue(QString());
        rs.Fields(2).SetValue(QStringLiteral(""));
        EXPECT_FALSE(rs.IsNull(QStringLiteral("t")));
        EXPECT_TRUE(rs.Value(1).isNull());
        EXPECT_FALSE(rs.Cell(0, 1).Null);
        EXPECT_FALSE(rs.Value(2).isNull());
        EXPECT_TRUE(rs.Value(2).isEmpty());
    }
}

// A set large enough to take blocks that are mappings of their own (a few megabytes of cells)
// reads back every cell it was given, with or without room taken first, and starts empty again
// after a new Open.
TEST(RecordsetMemory, LargeSetsReadBackEveryCell)
{
    constexpr int kColumns = 8;
    constexpr int kRows = 40000;
    for (const int reserved : {0, kRows}) {
        Recordset rs;
        for (int c = 0; c < kColumns; ++c)
            rs.AppendField(QStringLiteral("c%1").arg(c), adVarWChar, 10);
        rs.Open();
        rs.Reserve(reserved);
        for (int i = 0; i < kRows; ++i) {
            rs.AddNew();
            rs.Fields(i % kColumns).SetValue(QString::number(i));
        }
        ASSERT_EQ(rs.RecordCount(), kRows);
        for (int i = 0; i < kRows; i += 997)
            for (int c = 0; c < kColumns; ++c)
                EXPECT_EQ(rs.Cell(i, c).Null, c != i % kColumns) << i << " " << c;
        EXPECT_EQ(rs.Cell(kRows - 1, (kRows - 1) % kColumns).Text, QString::number(kRows - 1));
        rs.Close();
        rs.Open();
        EXPECT_EQ(rs.RecordCount(), 0);
    }
}

} // namespace
