// List and combo fillers, selection helpers, kana conditions, grid, key, option and side-word
// helpers, over a database made from the installed script.
#include "core/basMain.h"
#include "pickers/basTableFillers.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TabStrip.h"
#include "support/app/AppFixture.h"
#include "ui/basControlUtil.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The rows of a list or combo box as "text=value".
QStringList Rows(const QWidget *ctl)
{
    QStringList out;
    for (int i = 0; i < ListCount(ctl); ++i)
        out << ListText(ctl, i) + QLatin1Char('=') + QString::number(ListItemData(ctl, i));
    return out;
}

class FillersTest : public AppFixture {
protected:
    void Exec(const QString &sql) { Conn()->Execute(sql); }
    QString Scalar(const QString &sql)
    {
        Recordset rs = Conn()->OpenRecordset(sql);
        return rs.Eof() ? QString() : rs.Value(0);
    }
};

TEST_F(FillersTest, FirstRowFlagsOnAnEmptyListAndOtherControls)
{
    const struct {
        bool all, none;
        QStringList rows;
    } cases[] = {
        {true, false, {QStringLiteral("（全て）=-1")}},
        {false, true, {QStringLiteral("（なし）=-1")}},
        {true, true, {QStringLiteral("（全て）=-1")}},
        {false, false, {}},
    };
    for (const auto &c : cases) {
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        SetCboPref(&combo, c.all, c.none); // the installed database has no prefecture pairs
        EXPECT_EQ(Rows(&combo), c.rows);
        EXPECT_EQ(combo.currentIndex(), -1);
        QListWidget list;
        SetCboPref(&list, c.all, c.none);
        EXPECT_EQ(Rows(&list), c.rows);
    }
    // another kind of control is left alone and reads as documented
    QLineEdit text(QStringLiteral("x"));
    SetCboList(&text, QStringLiteral("a,b"));
    SetCboItemData(&text, 1);
    EXPECT_EQ(text.text(), QStringLiteral("x"));
    EXPECT_EQ(GetCboItemData(&text), 0);
    EXPECT_EQ(GetCboAsstData(&text), QString());
}

TEST_F(FillersTest, PrefecturesAndCitiesMostRecentFirstWithTheQuoteEscaped)
{
    Exec(QStringLiteral(
        "INSERT INTO [都道府県] ([都道府県], [市区郡], [順番]) VALUES ('東京都', '新宿区', '20250101000000')"));
    Exec(QStringLiteral(
        "INSERT INTO [都道府県] ([都道府県], [市区郡], [順番]) VALUES ('大阪府', '北区', '20250301000000')"));
    Exec(QStringLiteral(
        "INSERT INTO [都道府県] ([都道府県], [市区郡], [順番]) VALUES ('東京都', '港区', '20250201000000')"));
    Exec(QStringLiteral(
        "INSERT INTO [都道府県] ([都道府県], [市区郡], [順番]) VALUES ('O''Pref', '北区', '20250401000000')"));

    QComboBox c;
    SetCboPref(&c, false, false);
    EXPECT_EQ(Rows(&c),
              (QStringList{QStringLiteral("O'Pref=4"), QStringLiteral("大阪府=2"), QStringLiteral("東京都=3")}));

    SetCboCity(&c, false, true, QStringLiteral("東京都"));
    EXPECT_EQ(Rows(&c),
              (QStringList{QStringLiteral("（なし）=-1"), QStringLiteral("港区=3"), QStringLiteral("新宿区=1")}));

    SetCboCity(&c, false, false, QStringLiteral("O'Pref"));
    EXPECT_EQ(Rows(&c), QStringList{QStringLiteral("北区=4")});

    // an empty prefecture lists every city once, and so does one that shows nothing
    for (const QString &none : {QString(), QStringLiteral("　"), QStringLiteral("\u00A0"), QStringLiteral("\u3164"),
                                QStringLiteral("\u2800")}) {
        SetCboCity(&c, false, false, none);
        EXPECT_EQ(c.count(), 3) << none.toStdString();
    }
}

// The doctors of an institution by the code typed: a code that shows nothing is no condition, as
// an empty one.
TEST_F(FillersTest, DoctorsOfATypedCodeThatShowsNothingAreEveryDoctor)
{
    Exec(QStringLiteral("INSERT INTO [受注先] ([受注先No], [受注先コード], [受注先], [順番], [有効Flg]) VALUES "
                        "(1, 'H1', '病院', '20250101000000', 0)"));
    Exec(QStringLiteral("INSERT INTO [主治医] ([主治医No], [主治医コード], [主治医], [順番], [受注先No], [有効Flg]) "
                        "VALUES (1, 'D1', '医師', '20250101000000', 1, 0)"));
    QComboBox c;
    c.setEditable(true);
    for (const QString &none : {QString(), QStringLiteral("　"), QStringLiteral("\u00A0"), QStringLiteral("\u3164"),
                                QStringLiteral("\u2800")}) {
        SetCboDoctorOfOrder(&c, none);
        EXPECT_EQ(c.count(), 1) << none.toStdString();
    }
}

TEST_F(FillersTest, CodeListsByCodeAndByRowKey)
{
    QComboBox c;
    SetCboPickStyle(&c, false, false);
    EXPECT_EQ(Rows(&c), (QStringList{QStringLiteral("なし=0"), QStringLiteral("採型=1"), QStringLiteral("採寸=2")}));
    SetCboGrantRepair(&c, true, false);
    EXPECT_EQ(Rows(&c),
              (QStringList{QStringLiteral("（全て）=-1"), QStringLiteral("交付=1"), QStringLiteral("修理=2")}));

    // SetCboAsst: row values are the rows' keys; the stored value goes through the helpers
    Exec(QStringLiteral("INSERT INTO [補助設定] ([分類], [設定値], [表示名]) VALUES (3, '左', 'ひだり')"));
    SetCboAsst(&c, false, true, 3);
    ASSERT_EQ(c.count(), 6);
    EXPECT_EQ(c.itemText(0), QStringLiteral("（なし）"));
    EXPECT_EQ(c.itemText(1), QStringLiteral("右"));
    EXPECT_EQ(QString::number(c.itemData(1).toInt()),
              Scalar(QStringLiteral("SELECT [管理No] FROM [補助設定] WHERE [分類] = 3 AND [表示名] = '右'")));

    SetCboAsstData(&c, QStringLiteral("左"));
    EXPECT_EQ(c.currentText(), QStringLiteral("左")); // the upper of the two rows storing 左
    EXPECT_EQ(GetCboAsstData(&c), QStringLiteral("左"));
    // A stored value no row holds shows nothing and is kept as read until a row is chosen or the
    // list is filled again.
    SetCboAsstData(&c, QStringLiteral("無い値"));
    EXPECT_EQ(c.currentIndex(), -1);
    EXPECT_EQ(GetCboAsstData(&c), QStringLiteral("無い値"));
    EXPECT_EQ(GetCboAsstShown(&c), QStringLiteral("無い値"));
    SetCboAsst(&c, false, true, 3);
    EXPECT_EQ(GetCboAsstData(&c), QString());
    SetCboAsstData(&c, QString()); // the first row has no code-list row: it matches ""
    EXPECT_EQ(c.currentIndex(), 0);
    EXPECT_EQ(GetCboAsstData(&c), QString());
}

TEST_F(FillersTest, MastersSettingsAndStages)
{
    QComboBox c;
    // tax rates in the database's order of the text column: "10" before "8"
    SetCboTax(&c);
    EXPECT_EQ(Rows(&c), (QStringList{QStringLiteral("10=2"), QStringLiteral("8=3")}));

    SetCboIns(&c, false, false, QStringLiteral("[有効Flg] = 0"));
    ASSERT_GT(c.count(), 1);
    EXPECT_EQ(c.count(), Scalar(QStringLiteral("SELECT COUNT(*) FROM [法別] WHERE [有効Flg] = 0")).toInt());
    for (int i = 1; i < c.count(); ++i)
        EXPECT_LT(c.itemData(i - 1).toInt(), c.itemData(i).toInt());
    EXPECT_EQ(c.itemText(c.count() - 1), Scalar(QStringLiteral("SELECT [法別] FROM [法別] WHERE [法別No] = 99")));

    SetCboProcKbn(&c, true, false, QString(), QStringLiteral("[処理区分番号]"));
    ASSERT_GE(c.count(), 3);
    EXPECT_EQ(c.itemText(1), QStringLiteral("入金済"));
    EXPECT_EQ(c.itemData(1).toInt(), 1);
    EXPECT_EQ(c.itemData(c.count() - 1).toInt(), 99);

    // doctors in use first, the most recently used first
    Exec(QStringLiteral(
        "INSERT INTO [主治医] ([主治医No], [主治医], [順番], [有効Flg]) VALUES (11, '山田', '20250101000000', 0)"));
    Exec(QStringLiteral(
        "INSERT INTO [主治医] ([主治医No], [主治医], [順番], [有効Flg]) VALUES (12, '佐藤', '20250301000000', 0)"));
    Exec(QStringLiteral(
        "INSERT INTO [主治医] ([主治医No], [主治医], [順番], [有効Flg]) VALUES (13, '鈴木', '20250401000000', 1)"));
    SetCboDoctor(&c, QStringLiteral("[有効Flg] = 0"));
    EXPECT_EQ(Rows(&c), (QStringList{QStringLiteral("佐藤=12"), QStringLiteral("山田=11")}));

    Exec(QStringLiteral("INSERT INTO [製作担当者] ([製作担当者No], [製作担当者], [順番], [有効Flg]) VALUES (5, '田中', "
                        "'20250101000000', 0)"));
    SetCboProducer(&c, QString());
    EXPECT_TRUE(Rows(&c).contains(QStringLiteral("田中=5")));
}

TEST_F(FillersTest, FailuresKeepOrPartlyFillTheControl)
{
    QComboBox c;
    SetCboList(&c, QStringLiteral("keep"));
    // a failed read leaves the old rows
    EXPECT_ANY_THROW(SetCboIns(&c, true, false, QStringLiteral("[法別No] = = 1")));
    EXPECT_EQ(Rows(&c), QStringList{QStringLiteral("keep=0")});
    // a code that is not a number fails with a type mismatch after the rows before it
    Exec(QStringLiteral("INSERT INTO [補助設定] ([分類], [設定値], [表示名]) VALUES (1, 'x', '不正')"));
    try {
        SetCboPickStyle(&c, false, false);
        ADD_FAILURE() << "no error";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Number(), ERR_TYPE_MISMATCH);
    }
    EXPECT_EQ(c.count(), 4);
}

TEST_F(FillersTest, PriceFillersListEachValueOnceNarrowedByContainment)
{
    const char *rows[] = {
        "(1, '下肢装具', '採型', '長下肢装具', 'A型')", "(2, '下肢装具', '採寸', '短下肢装具', 'B型')",
        "(3, '上肢装具', '採型', '肩装具', 'A型')",     "(4, '下肢装具', '採型', '長下肢装具', 'C型')",
        "(5, '体幹装具', '採型', '50%型', '%型')",      "(6, NULL, '採寸', 'X', 'Y')",
        "(7, '靴型装具', '採型', '5割型', 'Z')",
    };
    for (const char *r : rows)
        Exec(QStringLiteral("INSERT INTO [価格種目] ([ID], [種目], [採型区分], [名称], [形式]) VALUES ") +
             QString::fromUtf8(r));

    QComboBox c;
    SetCboPrcItemItem(&c, true, false);
    // sorted by value (code-point order), NULL first as an empty row, the largest ID as value
    EXPECT_EQ(Rows(&c),
              (QStringList{QStringLiteral("（全て）=-1"), QStringLiteral("=6"), QStringLiteral("上肢装具=3"),
                           QStringLiteral("下肢装具=4"), QStringLiteral("体幹装具=5"), QStringLiteral("靴型装具=7")}));

    SetCboPrcItemPickKbn(&c, false, false, QStringLiteral("下肢"));
    EXPECT_EQ(Rows(&c), (QStringList{QStringLiteral("採型=4"), QStringLiteral("採寸=2")}));
    SetCboPrcItemPickKbn(&c, false, false, QString());
    EXPECT_EQ(Rows(&c), (QStringList{QStringLiteral("採型=7"), QStringLiteral("採寸=6")}));

    // 種目 and 名称 narrow, the empty 採型区分 does not
    SetCboPrcItemForm(&c, false, false, QStringLiteral("下肢"), QString(), QStringLiteral("長下肢"));
    EXPECT_EQ(Rows(&c), (QStringList{QStringLiteral("A型=1"), QStringLiteral("C型=4")}));
    EXPECT_EQ(PriceFilterWhere({{QStringLiteral("種目"), QStringLiteral("A")},
                                {QStringLiteral("採型区分"), QString()},
                                {QStringLiteral("名称"), QStringLiteral("B")}}),
              QStringLiteral("[種目]  LIKE '%A%' AND [名称]  LIKE '%B%'"));

    // a percent sign matches itself only; a quote cannot end the literal
    SetCboPrcItemName(&c, false, false, QString(), QStringLiteral("%"));
    EXPECT_TRUE(Rows(&c).isEmpty());
    SetCboPrcItemForm(&c, false, false, QString(), QString(), QStringLiteral("0%"));
    EXPECT_EQ(Rows(&c), QStringList{QStringLiteral("%型=5")});
    SetCboPrcItemName(&c, false, false, QStringLiteral("x' OR '1'='1"), QString());
    EXPECT_TRUE(Rows(&c).isEmpty());
}

TEST_F(FillersTest, CommaListsFilesAndSelection)
{
    const struct {
        QString text;
        QStringList rows;
    } lists[] = {
        {QString(), {}},
        {QStringLiteral("100,95,70"), {QStringLiteral("100=0"), QStringLiteral("95=0"), QStringLiteral("70=0")}},
        {QStringLiteral("a,,b"), {QStringLiteral("a=0"), QStringLiteral("=0"), QStringLiteral("b=0")}},
        {QStringLiteral(" a,b "), {QStringLiteral(" a=0"), QStringLiteral("b =0")}},
    };
    for (const auto &l : lists) {
        QListWidget w;
        w.addItem(QStringLiteral("old"));
        SetCboList(&w, l.text);
        EXPECT_EQ(Rows(&w), l.rows) << l.text.toStdString();
    }

    QTemporaryDir dir;
    for (const char *name :
         {"2008.mdb", "2009.MDB", "Kakaku_Org.mdb", "KBETU.MDB", "kbetu.mdb", "note.txt", "2010.mdb"})
        QFile(dir.filePath(QString::fromUtf8(name))).open(QIODevice::WriteOnly);
    QComboBox c;
    SetCboKDBFile(&c, dir.path() + QStringLiteral("\\"));
    EXPECT_EQ(Rows(&c), (QStringList{QStringLiteral("2008=0"), QStringLiteral("2010=1")}));
    SetCboFile(&c, dir.path() + QStringLiteral("/*.txt"));
    EXPECT_EQ(Rows(&c), QStringList{QStringLiteral("note=0")});
    SetCboFile(&c, dir.path() + QStringLiteral("/"));
    EXPECT_EQ(c.count(), 7);

    SetCboList(&c, QStringLiteral("a,b,c"));
    for (int i = 0; i < 3; ++i)
        ListSetItemData(&c, i, 10 * (i + 1));
    ListSetIndex(&c, -1);
    EXPECT_EQ(GetCboItemData(&c), -1);
    SetCboItemData(&c, 20);
    EXPECT_EQ(c.currentIndex(), 1);
    EXPECT_EQ(GetCboItemData(&c), 20);
    SetCboItemData(&c, 99);
    EXPECT_EQ(c.currentIndex(), -1);
}

TEST_F(FillersTest, KanaTabsSelectTheRightCustomers)
{
    EXPECT_EQ(GetKanaWhere(QStringLiteral("あ"), QStringLiteral("フリガナ1")),
              QStringLiteral("[フリガナ1] >= 'ｱ' AND [フリガナ1] < 'ｶ'"));
    EXPECT_EQ(GetKanaWhere(QStringLiteral("全"), QStringLiteral("フリガナ1")), QString());
    EXPECT_EQ(GetKanaWhere(QStringLiteral("A"), QStringLiteral("フリガナ1")), QString());
    EXPECT_EQ(GetKanaWhere(QStringLiteral("他"), QStringLiteral("フリガナ1")),
              QStringLiteral("([フリガナ1] <  'ｱ' OR  [フリガナ1] >  'ﾝ')"));

    const struct {
        const char *id;
        const char *reading;
    } customers[] = {
        {"1", "ｱｵｷ"},  {"2", "ｵｵﾀ"}, {"3", "ｶﾄｳ"},  {"4", "ｻｲﾄｳ"}, {"5", "ﾀﾅｶ"},
        {"6", "ﾅｶﾑﾗ"}, {"7", "ﾊﾔｼ"}, {"8", "ﾏﾂﾓﾄ"}, {"9", "ﾔﾏﾀﾞ"}, {"10", "ﾗｲ"},
        {"11", "ﾜﾀﾞ"}, {"12", "ﾝ"},  {"13", "ﾝｸﾞ"}, {"14", "ABC"}, {"15", "山田"},
    };
    for (const auto &c : customers) {
        Exec(QStringLiteral(
                 "INSERT INTO [顧客情報] ([顧客ID], [顧客枝番], [フリガナ1], [名前1]) VALUES ('%1', 0, '%2', 'x')")
                 .arg(QString::fromUtf8(c.id), QString::fromUtf8(c.reading)));
    }
    TabStrip tabs;
    tabs.SetTabsOnly(true);
    const struct {
        const char *tab;
        QStringList ids;
    } expected[] = {
        {"あ", {"1", "2"}},
        {"か", {"3"}},
        {"さ", {"4"}},
        {"た", {"5"}},
        {"な", {"6"}},
        {"は", {"7"}},
        {"ま", {"8"}},
        {"や", {"9"}},
        {"ら", {"10"}},
        {"わ", {"11", "12"}},
        {"他", {"13", "14", "15"}},
    };
    for (const auto &e : expected) {
        tabs.AddTab(QString::fromUtf8(e.tab));
    }
    for (int i = 0; i < tabs.Tabs(); ++i) {
        tabs.SetTab(i);
        const QString where = GetKanaWhere(&tabs, QStringLiteral("フリガナ1"));
        // the caller appends the condition after its own
        Recordset rs =
            Conn()->OpenRecordset(QStringLiteral("SELECT [顧客ID] FROM [顧客情報] WHERE [名前1] = 'x' AND ") + where);
        QStringList ids;
        for (; !rs.Eof(); rs.MoveNext())
            ids << rs.Value(0);
        std::sort(ids.begin(), ids.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(ids, expected[i].ids) << expected[i].tab;
    }
}

TEST_F(FillersTest, GridHelpers)
{
    FlexGrid g;
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    g.SetCols(4);
    g.SetRows(1);
    EXPECT_EQ(GetGridNextNo(&g, 1), 0);
    g.SetRows(6);
    const char *numbers[] = {"3", "7", "", "abc", "5"};
    for (int r = 1; r <= 5; ++r)
        g.SetTextMatrix(r, 1, QString::fromUtf8(numbers[r - 1]));
    EXPECT_EQ(GetGridNextNo(&g, 1), 8); // the new row without a number and a stray text are skipped
    QLineEdit notGrid;
    EXPECT_EQ(GetGridNextNo(&notGrid, 1), 0);

    g.SetTextMatrix(0, 1, QStringLiteral("氏名"));
    g.SetTextMatrix(0, 2, QStringLiteral("番号"));
    SetGridSortMark(&g, 1, 1);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("氏名 ▲"));
    SetGridSortMark(&g, 1, 2);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("氏名 ▼"));
    SetGridSortMark(&g, 2, 1);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("氏名"));
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("番号 ▲"));
    SetGridSortMark(&g, -1, 1);
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("番号"));
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("氏名"));

    ClearGridCells(&g, 1, 1, 2, 2);
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
    EXPECT_EQ(g.TextMatrix(5, 1), QStringLiteral("5"));
    ClearGridCells(&g, 5, 1, 4, 1); // empty range
    EXPECT_EQ(g.TextMatrix(5, 1), QStringLiteral("5"));
}

TEST(SortHistoryTest, ColumnsMoveToTheEndAndAFullHistoryKeepsItsOldest)
{
    auto cols = [](const SortHistory &h) {
        QStringList out;
        for (const auto &s : h)
            out << s[0] + QLatin1Char(':') + s[1];
        return out.join(QLatin1Char(' '));
    };
    SortHistory h = NewSortHistory(6);
    AddSortCol(h, 2, 1);
    EXPECT_EQ(cols(h), QStringLiteral("2:1 : : : : :"));
    AddSortCol(h, 3, 1);
    AddSortCol(h, 2, 2);
    EXPECT_EQ(cols(h), QStringLiteral("3:1 2:2 : : : :"));
    for (int c = 4; c <= 7; ++c)
        AddSortCol(h, c, 1);
    EXPECT_EQ(cols(h), QStringLiteral("3:1 2:2 4:1 5:1 6:1 7:1"));
    AddSortCol(h, 8, 1); // full: nothing recorded
    EXPECT_EQ(cols(h), QStringLiteral("3:1 2:2 4:1 5:1 6:1 7:1"));
    AddSortCol(h, 4, 2); // sorted again: moves to the last slot
    EXPECT_EQ(cols(h), QStringLiteral("3:1 2:2 5:1 6:1 7:1 4:2"));
}

TEST(KeyFilterTest, NumberAndDateKeys)
{
    for (char ch : QByteArray("0123456789+-,")) {
        if (ch) {
            EXPECT_EQ(FilterKeyNum(ch), ch) << ch;
        }
    }
    for (int16_t k : {int16_t(8), int16_t(3), int16_t(22), int16_t(24)}) {
        EXPECT_EQ(FilterKeyNum(k), k);
        EXPECT_EQ(FilterKeyDate(k), k);
    }
    for (int k : {int('.'), int(' '), 13, 27, int('a'), int('/'), -32431 /* a double-byte character */})
        EXPECT_EQ(FilterKeyNum(k), 0) << k;
    EXPECT_EQ(FilterKeyDate('/'), '/');
    EXPECT_EQ(FilterKeyDate('7'), '7');
    for (int k : {int('-'), int(','), int('+'), int('.'), 13})
        EXPECT_EQ(FilterKeyDate(k), 0) << k;
}

// A clipboard text with anything but a number cell's characters is refused, and the user's
// clipboard stays as it was either way. A number or date cell's key filter lets every paste in:
// the cell reads what it holds whole when it is left, and refuses it there with its message.
TEST(ClipboardCheckTest, RefusesOtherCharactersAndKeepsTheClipboard)
{
    QClipboard *clip = QGuiApplication::clipboard();
    const struct {
        QString text;
        bool num;
        bool pastes;
    } cases[] = {
        {QStringLiteral("1,234\n"), true, false},     {QStringLiteral("-1,234"), true, true},
        {QStringLiteral("1.5"), true, false},         {QStringLiteral("１２"), true, false},
        {QStringLiteral("2025/04/01"), false, false}, {QStringLiteral("１９５８年７月２１日"), false, false},
    };
    for (const auto &c : cases) {
        clip->setText(c.text);
        if (clip->text() != c.text)
            GTEST_SKIP() << "no clipboard on this platform";
        if (c.num) {
            EXPECT_EQ(CheckClipNum(), c.pastes) << c.text.toStdString();
        }
        EXPECT_EQ(clip->text(), c.text) << c.text.toStdString();
        EXPECT_EQ(FilterNumCellKey(22), 22) << c.text.toStdString();
        EXPECT_EQ(FilterDateCellKey(22), 22) << c.text.toStdString();
    }
    clip->clear();
    EXPECT_TRUE(CheckClipNum()); // no text: nothing to refuse
    // A point gets in too: a fraction where none is allowed is refused when the cell is left.
    for (int k : {27, 13, 8, int('5'), int(','), int('.')})
        EXPECT_EQ(FilterNumCellKey(k), k) << k;
    for (int k : {int('a'), 9})
        EXPECT_EQ(FilterNumCellKey(k), 0) << k;
}

// A key sent as a full-width character (a keyboard in a Japanese input mode, a remote desktop) goes
// into a number or date cell as its half-width one, never dropped; a full-width date pasted into
// a date cell is taken as the date it is.
TEST(KeyFilterTest, FullWidthKeysCountAsTheirHalfWidthOnes)
{
    const struct {
        int key;
        int num;  // what a number cell takes
        int date; // what a date cell takes
    } cases[] = {
        {0xFF10, '0', '0'}, {0xFF15, '5', '5'}, {0xFF19, '9', '9'}, {0xFF0C, ',', 0},
        {0xFF0D, '-', 0},   {0x2212, '-', 0},   {0xFF0B, '+', 0},   {0xFF0E, '.', 0},
        {0xFF0F, 0, '/'},   {0xFF41, 0, 0},     {0x3042, 0, 0},     {0x3000, 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FilterNumCellKey(c.key), c.num) << std::hex << c.key;
        EXPECT_EQ(FilterDateCellKey(c.key), c.date) << std::hex << c.key;
    }
    QClipboard *clip = QGuiApplication::clipboard();
    clip->setText(QStringLiteral("２０２５／０４／０１"));
    if (clip->text() != QStringLiteral("２０２５／０４／０１"))
        GTEST_SKIP() << "no clipboard on this platform";
    EXPECT_EQ(FilterDateCellKey(22), 22);
    clip->clear();
}

TEST(OptionGroupTest, SetAndGetByIndex)
{
    QWidget parent;
    QList<QAbstractButton *> group;
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(&parent);
        b->setProperty("Index", i + 1);
        group << b;
    }
    EXPECT_EQ(GetOptIndex(group, 9), 9);
    SetOptIndex(group, 2);
    EXPECT_TRUE(group[1]->isChecked());
    EXPECT_EQ(GetOptIndex(group, 9), 2);
    SetOptIndex(group, 7);
    EXPECT_EQ(GetOptIndex(group, 9), 2);
    SetOptIndex(group, 3);
    EXPECT_FALSE(group[1]->isChecked());
    EXPECT_EQ(GetOptIndex(group, 9), 3);
}

TEST(ReplaceLRTest, SideWords)
{
    const struct {
        const char *name, *side, *result;
    } cases[] = {
        {"左大腿義足", "右", "右大腿義足"}, {"左大腿義足", "なし", "大腿義足"},
        {"大腿義足", "両", "両大腿義足"},   {"", "右", ""},
        {"左右大腿", "両", "両右大腿"},     {"右下腿", "左", "左下腿"},
        {"両下腿", "右", "右下腿"},         {"大腿義足", "なし", "大腿義足"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReplaceLR(QString::fromUtf8(c.name), QString::fromUtf8(c.side)), QString::fromUtf8(c.result))
            << c.name;
}

} // namespace
