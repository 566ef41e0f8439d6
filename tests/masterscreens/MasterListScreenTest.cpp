// The master list screen on its two one-column tables, 法別 (frmIns) and 装具 (frmCsEquipment):
// every case runs on both (and the reading of the text cells a save writes on every master list). Opening, the new-entry row, the findings when a row is left and on
// 反映, the 無効 tick, sorting, display order and ▲/▼, キャンセル and the closing question.
#include "MasterListFixture.h"
#include "support/app/StoreChecks.h"
#include "support/app/StoredBytes.h"

#include "masterscreens/frmChargeData.h"
#include "masterscreens/frmClaimData.h"
#include "masterscreens/frmCsEquipment.h"
#include "masterscreens/frmDoctorData.h"
#include "masterscreens/frmIns.h"
#include "masterscreens/frmOrderData.h"
#include "masterscreens/frmPrefectureData.h"
#include "ui/clsIME.h"

#include <QHeaderView>
#include <functional>

namespace {

struct Table {
    const char *form;
    std::function<std::unique_ptr<frmMasterList>()> make;
    QString table, key, name;
    int checkLimit;
    QString subject, finding1, finding2;
    QStringList names; // three realistic names for rows 1 to 3
    friend void PrintTo(const Table &t, std::ostream *os) { *os << t.form; }
};

const Table kTables[] = {
    {"frmIns",
     [] { return std::make_unique<frmIns>(); },
     "法別",
     "法別No",
     "法別",
     10,
     "法別マスタ",
     "法別が入力されていません。適切なデータを入力してください。",
     "既に同じ法別が存在しています｡",
     {"社保", "国保", "労災"}},
    {"frmCsEquipment",
     [] { return std::make_unique<frmCsEquipment>(); },
     "装具",
     "装具No",
     "装具",
     40,
     "装具",
     "装具名称が入力されていません。適切なデータを入力してください。",
     "既に同じ装具名称が存在しています｡",
     {"下肢装具", "体幹装具", "靴型装具"}},
};

class MasterListScreenTest : public MasterListFixture, public ::testing::WithParamInterface<Table> {
protected:
    const Table &T() const { return GetParam(); }
    // Rows 1 to 3 of the table: numbers 1, 2, 3, 順番 ascending, row 3 invalid.
    void Seed()
    {
        Exec("DELETE FROM [" + T().table + "]");
        for (int i = 0; i < 3; ++i)
            Exec(QString("INSERT INTO [%1] ([%2], [%3], [順番], [有効Flg]) VALUES (%4, '%5', '2025010100000%4', %6)")
                     .arg(T().table, T().key, T().name)
                     .arg(i + 1)
                     .arg(T().names[i])
                     .arg(i == 2 ? 1 : 0));
    }
    std::unique_ptr<frmMasterList> OpenIt() { return Opened(T().make()); }
    QStringList Stored()
    {
        return Rows(
            QString("SELECT [%1], [%2], [順番], [有効Flg] FROM [%3] ORDER BY [%1]").arg(T().key, T().name, T().table));
    }
    QString TooLong() const { return QString("入力できる最大数(%1)を超えています。").arg(T().checkLimit); }
};

// An empty table: the header and "*" only, no current cell, 反映 does nothing. Typing into "*"
// makes it "○1" with a new "*" below; 反映 takes in the text still in its cell, writes both
// new rows (stamped within one second, in order) and reads the list again.
TEST_P(MasterListScreenTest, EmptyTableNewRowsAndTheirWriting)
{
    Exec("DELETE FROM [" + T().table + "]");
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(f->objectName(), T().form);
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 0), "*");
    EXPECT_EQ(g->TextMatrix(1, 6), "0");
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(1, 3)); // the new-entry row's text cell
    EXPECT_EQ(g->CellCheckState(1, 4), int(FlexGrid::NoCheckbox));
    const QStringList headers = {"",     "ID",     "表示順", T().form == QString("frmIns") ? "法別" : "装具名称",
                                 "無効", "フラグ", "有効Flg"};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(g->TextMatrix(0, c), headers[c]);
        EXPECT_EQ(g->ColHidden(c), c == 1 || c == 2 || c == 5 || c == 6) << c;
    }
    EXPECT_FALSE(Named(*f, "cbDel")->isVisible());
    EXPECT_FALSE(UpDown(*f, 0)->isVisible());
    EXPECT_FALSE(Named<QLabel>(*f, "lblUpDown")->isVisible());
    EXPECT_EQ(Named(*f, "cmdSort")->text(), "表示順");
    Named(*f, "cbExec")->click(); // nothing typed: nothing, no message

    ASSERT_TRUE(Type(g, 1, 3, T().names[0]));
    Go(g, 1, 4); // leaving the cell, still in the row
    EXPECT_EQ(Column(g, 0), QStringList({"○1", "*"}));
    EXPECT_EQ(g->TextMatrix(1, 5), "5");
    EXPECT_EQ(g->TextMatrix(2, 6), "0");
    EXPECT_TRUE(g->CellFontBold(1, 3));
    EXPECT_EQ(g->CellForeColor(1, 3), QColor(0, 0, 255));
    EXPECT_EQ(g->CellCheckState(1, 4), int(FlexGrid::NoCheckbox)); // a new row cannot be ticked
    Space(g);
    EXPECT_EQ(g->CellCheckState(1, 4), int(FlexGrid::NoCheckbox));

    Named(*f, "cmdBottom")->click();
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 3);
    ASSERT_TRUE(Type(g, 2, 3, T().names[1]));
    Write(*f);
    const QString s = clock.Stamp();
    EXPECT_EQ(Stored(), QStringList({"1|" + T().names[0] + "|" + s + "|0", "2|" + T().names[1] + "|20260401090001|0"}));
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "*"}));
    EXPECT_EQ(Column(g, 1), QStringList({"1", "2", ""}));
    EXPECT_EQ(Column(g, 5), QStringList({"", "", ""}));
    EXPECT_FALSE(g->CellFontBold(1, 3));
}

// A row is checked when the cursor leaves it for another row: the message shows at once, the
// row keeps the finding and the cursor goes back; 反映 reports it again and writes nothing.
TEST_P(MasterListScreenTest, FindingsWhenARowIsLeftAndOn反映)
{
    struct Case {
        QString text;
        QString message; // "" none
        QString state;
    };
    const QString atLimit(T().checkLimit, QChar(u'あ'));
    const Case cases[] = {
        {"", T().finding1, "1"}, {atLimit + "い", TooLong(), "3"}, {T().names[1], T().finding2, "2"},
        {T().names[2], "", "6"},                                // the same name as an invalid row is no duplicate
        {atLimit, "", "6"},      {T().names[1] + " ", "", "6"}, // a trailing blank makes another name
    };
    Seed();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto f = OpenIt();
        FlexGrid *g = GridOf(*f);
        ASSERT_TRUE(Type(g, 1, 3, c.text));
        if (!c.message.isEmpty())
            Msgs().ExpectMsg(901, c.message);
        Go(g, 2, 4);
        EXPECT_EQ(g->TextMatrix(1, 5), c.state);
        if (c.message.isEmpty()) {
            EXPECT_EQ(g->Row(), 2);
            continue;
        }
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Col(), 3);
        const QString before = Snapshot(T().table);
        Msgs().ExpectMsg(901, c.message);
        Named(*f, "cbExec")->click();
        EXPECT_EQ(Snapshot(T().table), before);
        Msgs().Verify();
        Msgs().ExpectMsg(201, T().subject + "は変更されています。保存しますか？", vbNo);
        f->close();
    }
}

// A row stored with a name longer than the check limit (stored so before the limit) stays as
// read: another row's change is written without a finding for it, and it is never cut.
TEST_P(MasterListScreenTest, ARowStoredLongerThanItsLimitStaysAsReadAtAnotherRowsSave)
{
    Seed();
    const QString longName(T().checkLimit + 5, QChar(u'長'));
    Exec(QString("UPDATE [%1] SET [%2] = '%3' WHERE [%4] = 1").arg(T().table, T().name, longName, T().key));
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    ASSERT_EQ(g->TextMatrix(1, 3), longName);
    ASSERT_TRUE(Type(g, 2, 3, T().names[1] + "改"));
    Go(g, 1, 3);
    Write(*f);
    const QStringList stored = Stored();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_TRUE(stored[0].startsWith("1|" + longName + "|")) << stored[0].toStdString();
    EXPECT_TRUE(stored[1].startsWith("2|" + T().names[1] + "改|")) << stored[1].toStdString();

    // Every other column of the rows holding what an older database may hold (texts whose bytes
    // are no UTF-8, dates with a time of day) is stored again byte for byte, on the row the clerk
    // changed as on the others.
    const QStringList written = {T().name, "更新日", "登録日", "編集者No"};
    StoredBytes::MakeOdd(DbPath(), T().table, QString(), written);
    const QStringList before = StoredBytes::Rows(DbPath(), T().table, written);
    f = OpenIt();
    g = GridOf(*f);
    ASSERT_TRUE(Type(g, 2, 3, T().names[1] + "再"));
    Go(g, 1, 3);
    Write(*f);
    EXPECT_EQ(StoredBytes::Changed(T().table, before, StoredBytes::Rows(DbPath(), T().table, written))
                  .join('\n')
                  .toStdString(),
              "");

    // So is every column that may hold no value (有効Flg and the others NULL; a row's empty 順番 is
    // given a stamp when the row is written).
    StoredBytes::MakeNull(DbPath(), T().table, QString(), written + QStringList{"順番"});
    const QStringList nulls = StoredBytes::Rows(DbPath(), T().table, written);
    f = OpenIt();
    g = GridOf(*f);
    ASSERT_TRUE(Type(g, 2, 3, T().names[1] + "空"));
    Go(g, 1, 3);
    Write(*f);
    EXPECT_EQ(StoredBytes::Changed(T().table, nulls, StoredBytes::Rows(DbPath(), T().table, written))
                  .join('\n')
                  .toStdString(),
              "");
}

// The editor takes twice the check limit; the character after it cannot be typed.
TEST_P(MasterListScreenTest, TheEditorRefusesTheCharacterPastItsLimit)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    g->setFocus();
    Go(g, 1, 3);
    const int limit = 2 * T().checkLimit;
    for (int i = 0; i <= limit; ++i)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(QChar(u'か')),
                            Qt::NoModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the view commits an Enter through the event loop
    EXPECT_EQ(g->TextMatrix(1, 3), QString(limit, QChar(u'か')));
    Msgs().ExpectMsg(901, TooLong());
    Go(g, 2, 3);
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

// Space, the input method's key and a click flip the tick once; the row is marked when the
// tick cell is left, unless it was flipped back. A ticked row greys, its name cannot be edited
// and its name may equal another's; unticking it makes it a duplicate again.
TEST_P(MasterListScreenTest, TheInvalidTick)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    EXPECT_TRUE(Ticked(g, 3, 4));
    EXPECT_EQ(g->CellBackColor(3, 3), QColor(230, 230, 230));
    EXPECT_FALSE(Type(g, 3, 3, "x"));

    g->setFocus();
    Go(g, 1, 4);
    Space(g);
    EXPECT_TRUE(Ticked(g, 1, 4));
    EXPECT_EQ(g->CellBackColor(1, 3), QColor(230, 230, 230));
    EXPECT_EQ(g->TextMatrix(1, 5), ""); // marked only when the cell is left
    ImeSpace(g);
    EXPECT_FALSE(Ticked(g, 1, 4));
    EXPECT_EQ(g->CellBackColor(1, 3), QColor(255, 255, 255));
    Go(g, 2, 4);
    EXPECT_EQ(g->TextMatrix(1, 5), ""); // flipped back

    Click(g, 2, 4);
    EXPECT_TRUE(Ticked(g, 2, 4));
    EXPECT_EQ(g->CellBackColor(2, 4), QColor(230, 230, 230));
    ASSERT_TRUE(Type(g, 1, 3, T().names[1]));
    Go(g, 3, 4);
    EXPECT_EQ(g->TextMatrix(1, 5), "6");
    EXPECT_EQ(g->TextMatrix(2, 5), "6");

    Click(g, 2, 4); // unticked: row 2 now has row 1's name
    EXPECT_FALSE(Ticked(g, 2, 4));
    Msgs().ExpectMsg(901, T().finding2);
    Go(g, 3, 4);
    EXPECT_EQ(g->TextMatrix(2, 5), "2");
    EXPECT_EQ(g->Row(), 2);

    // Ticked again, the pair passes and both rows are written.
    Space(g);
    Go(g, 1, 3);
    Write(*f);
    EXPECT_EQ(Stored(),
              QStringList({"1|" + T().names[1] + "|20250101000001|0", "2|" + T().names[1] + "|20250101000002|1",
                           "3|" + T().names[2] + "|20250101000003|1"}));
}

// A ticked row is not held to the length check and is written with its name cut to it; an
// emptied name is refused even on a ticked row. A new row emptied again loses its "○" and is
// not written, and the rows after it are still checked. 反映 without changes shows nothing.
TEST_P(MasterListScreenTest, TickedLongNamesEmptiedRowsAndNothingToWrite)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    const QString longName = QString(T().checkLimit, QChar(u'長')) + "すぎ";
    ASSERT_TRUE(Type(g, 1, 3, longName));
    clsIME ime;
    ime.SetTarget(g);
    EXPECT_TRUE(ime.IMEOpen()); // the name's editor opened it in full-width hiragana
    EXPECT_EQ(ime.IMEMode(), 1);
    Go(g, 1, 4);
    Space(g);
    Go(g, 4, 3); // the new-entry row
    EXPECT_EQ(g->TextMatrix(1, 5), "6");
    ASSERT_TRUE(Type(g, 4, 3, "仮"));
    Go(g, 5, 3);
    ASSERT_TRUE(Type(g, 4, 3, ""));
    Go(g, 5, 3);
    EXPECT_EQ(g->TextMatrix(4, 0), "4");
    EXPECT_EQ(g->TextMatrix(4, 5), "");
    ASSERT_TRUE(Type(g, 5, 3, "新しい行"));
    ASSERT_TRUE(Type(g, 2, 3, ""));
    Go(g, 2, 4);
    Space(g);
    Msgs().ExpectMsg(901, T().finding1);
    Named(*f, "cbExec")->click();
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 4);

    EXPECT_FALSE(Type(g, 2, 3, T().names[1])); // not on a ticked row
    Go(g, 2, 4);
    Space(g);
    ASSERT_TRUE(Type(g, 2, 3, T().names[1]));
    Write(*f);
    EXPECT_EQ(Stored(), QStringList({"1|" + longName.left(T().checkLimit) + "|20250101000001|1",
                                     "2|" + T().names[1] + "|20250101000002|0",
                                     "3|" + T().names[2] + "|20250101000003|1", "4|新しい行|20260401090000|0"}));
    Go(g, 2, 3);
    Named(*f, "cbExec")->click(); // nothing to write: no message, the cell stays
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 3);
}

// A header click sorts in the grid (the new-entry row stays last) unless a row is marked; the
// tick column's header sorts nothing.
TEST_P(MasterListScreenTest, HeaderSorting)
{
    Seed();
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    QHeaderView *h = g->horizontalHeader();
    auto clickHeader = [&](int col) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col - 1) + 5, h->height() / 2));
    };
    clickHeader(3);
    clickHeader(3);
    QStringList desc = T().names;
    std::sort(desc.begin(), desc.end(), std::greater<>());
    EXPECT_EQ(Column(g, 3), desc + QStringList{""});
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "*"}));
    EXPECT_EQ(g->TextMatrix(4, 6), "0");
    EXPECT_TRUE(g->TextMatrix(0, 3).endsWith(" ▼"));

    clickHeader(4);
    EXPECT_EQ(Column(g, 3), desc + QStringList{""});
    EXPECT_EQ(Column(g, 0), QStringList({"1", "2", "3", "*"}));

    ASSERT_TRUE(Type(g, 4, 3, "新規"));
    Go(g, 1, 3);
    Msgs().ExpectMsg(901, frmMasterList::RefusedSortText());
    clickHeader(3);
    EXPECT_EQ(Column(g, 3), desc + QStringList({"新規", ""}));
    Msgs().ExpectMsg(901, frmMasterList::RefusedSortText());
    Named(*f, "cmdSort")->click();
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

// 表示順: valid rows first, ascending 順番, with ▲/▼. A move writes both 順番 at once; edge moves
// and moves of a row not saved yet write nothing; two rows with one 順番 get two, in the order
// shown; a failed second write undoes the first and the two rows go back, the typing kept.
TEST_P(MasterListScreenTest, DisplayOrderAndMoves)
{
    Seed();
    Exec("UPDATE [" + T().table + "] SET [順番] = '20250301000000' WHERE [" + T().key + "] = 1");
    Exec("INSERT INTO [" + T().table + "] ([" + T().key + "], [" + T().name +
         "], [順番], [有効Flg]) VALUES (4, '四', '20250301000000', 0)");
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Named(*f, "cmdSort")->text(), "表示順▼");
    EXPECT_TRUE(UpDown(*f, 0)->isVisible() && UpDown(*f, 1)->isVisible());
    EXPECT_EQ(Column(g, 1), QStringList({"2", "1", "4", "3", ""})); // 3 is invalid

    const QString before = Snapshot(T().table);
    Go(g, 1, 3);
    UpDown(*f, 0)->click();
    Go(g, 4, 3);
    UpDown(*f, 1)->click();
    Go(g, 5, 3);
    UpDown(*f, 1)->click();
    EXPECT_EQ(Snapshot(T().table), before);

    Go(g, 1, 3);
    UpDown(*f, 1)->click(); // 2 below 1
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(Column(g, 1), QStringList({"1", "2", "4", "3", ""}));
    Go(g, 2, 3);
    UpDown(*f, 1)->click(); // 2 below 4: both held 20250301000000
    Named(*f, "cmdSort")->click();
    EXPECT_EQ(Column(g, 1), QStringList({"1", "4", "2", "3", ""}));
    EXPECT_EQ(Column(g, 2).mid(0, 3), QStringList({"20250101000002", "20250301000000", "20250301000001"}));

    // A row added after 表示順 cannot move until it is written.
    ASSERT_TRUE(Type(g, 5, 3, "新規"));
    Go(g, 5, 4);
    const QString added = Snapshot(T().table);
    Msgs().ExpectMsg(901, frmMasterList::RefusedSortText());
    UpDown(*f, 0)->click();
    EXPECT_EQ(Snapshot(T().table), added);
    EXPECT_EQ(g->TextMatrix(5, 3), "新規");

    // The second write fails: neither stands, the two rows stay where they were and the row
    // typed stays typed (the list is not read again).
    Conn()->ExecuteScript(QString("CREATE TRIGGER t_fail BEFORE UPDATE ON [%1] WHEN NEW.[%2] = 4 "
                                  "BEGIN SELECT RAISE(ABORT, '更新できません'); END;")
                              .arg(T().table, T().key));
    Go(g, 1, 3);
    Msgs().ExpectMsg(901, "更新できません");
    UpDown(*f, 1)->click();
    EXPECT_EQ(Snapshot(T().table), added);
    EXPECT_EQ(Column(g, 1), QStringList({"1", "4", "2", "3", "", ""}));
    EXPECT_EQ(Column(g, 2).mid(0, 3), QStringList({"20250101000002", "20250301000000", "20250301000001"}));
    EXPECT_EQ(g->TextMatrix(5, 3), "新規");
    EXPECT_EQ(g->Row(), 1);
}

// ▲/▼ exchange exactly the two rows in the stored order, whatever 順番 they held (shared
// values, short numbers whose next value is wider, values with no room between them): after
// 表示順 reads the table again, the two rows stay exchanged and the others in place.
TEST_P(MasterListScreenTest, MovesHoldWhateverTheStoredValues)
{
    const struct {
        const char *what;
        QStringList seqs; // of three valid rows
        int row, button;
    } cases[] = {
        {"a shared value below a third", {"20250101000005", "20250101000005", "20250101000006"}, 2, 0},
        {"a shared value, down", {"20250101000005", "20250101000005", "20250101000006"}, 1, 1},
        {"short numbers shared", {"9", "9", "5"}, 2, 1},
        {"three alike", {"9", "9", "9"}, 3, 0},
        {"no room between", {"0009", "0010", "0011"}, 1, 1},
        {"distinct values", {"3", "1", "2"}, 2, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM [" + T().table + "]");
        for (int i = 0; i < 3; ++i)
            Exec(QString("INSERT INTO [%1] ([%2], [%3], [順番], [有効Flg]) VALUES (%4, '%5', '%6', 0)")
                     .arg(T().table, T().key, T().name)
                     .arg(i + 1)
                     .arg(T().names[i], c.seqs[i]));
        auto f = OpenIt();
        FlexGrid *g = GridOf(*f);
        Named(*f, "cmdSort")->click();
        QStringList expected = Column(g, 3).mid(0, 3);
        const int step = c.button == 0 ? -1 : 1;
        expected.swapItemsAt(c.row - 1, c.row - 1 + step);
        Go(g, c.row, 3);
        UpDown(*f, c.button)->click();
        EXPECT_EQ(Column(g, 3).mid(0, 3), expected);
        Named(*f, "cmdSort")->click();
        EXPECT_EQ(Column(g, 3).mid(0, 3), expected);
        f->close();
    }
}

// キャンセル asks 302 also without changes; Yes drops the edits and returns to number order.
// Closing with changes asks 201: Cancel stays, Yes with a finding stays, No closes unsaved.
TEST_P(MasterListScreenTest, CancelAndTheClosingQuestion)
{
    Seed();
    const QString before = Snapshot(T().table);
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    Msgs().ExpectMsg(302, T().subject + "の編集を取り消します。よろしいですか？", vbNo);
    Named(*f, "cbEsc")->click();
    Named(*f, "cmdSort")->click();
    ASSERT_TRUE(Type(g, 1, 3, "変更"));
    Msgs().ExpectMsg(302, QString(), vbNo);
    Named(*f, "cbEsc")->click();
    EXPECT_EQ(g->TextMatrix(1, 3), "変更");
    Msgs().ExpectMsg(302, QString(), vbYes);
    Named(*f, "cbEsc")->click();
    EXPECT_EQ(Column(g, 3), T().names + QStringList{""});
    EXPECT_FALSE(UpDown(*f, 0)->isVisible());

    ASSERT_TRUE(Type(g, 2, 3, "")); // still in its cell when closing
    Msgs().ExpectMsg(201, T().subject + "は変更されています。保存しますか？", vbCancel);
    Named(*f, "cbClose")->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(g->Row(), 2);
    Msgs().ExpectMsg(201, QString(), vbYes).ExpectMsg(901, T().finding1);
    Named(*f, "cbClose")->click();
    EXPECT_TRUE(f->isVisible());
    Msgs().ExpectMsg(201, QString(), vbNo);
    Named(*f, "cbClose")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Snapshot(T().table), before);
}

// Closing, Yes: the rows are written and the window closes; a writing that fails keeps it open
// with the unsaved rows still marked. A failure on the second of three rows leaves the first
// written and unmarked, the others marked, and the list as it was.
TEST_P(MasterListScreenTest, WritingThatFailsHalfWay)
{
    Seed();
    Conn()->ExecuteScript(QString("CREATE TRIGGER t_fail BEFORE UPDATE ON [%1] WHEN NEW.[%2] = '失敗' "
                                  "BEGIN SELECT RAISE(ABORT, '書き込めません'); END;")
                              .arg(T().table, T().name));
    auto f = OpenIt();
    FlexGrid *g = GridOf(*f);
    ASSERT_TRUE(Type(g, 1, 3, "一"));
    ASSERT_TRUE(Type(g, 2, 3, "失敗"));
    ASSERT_TRUE(Type(g, 4, 3, "新"));
    Go(g, 1, 3);
    EXPECT_EQ(Column(g, 5), QStringList({"6", "6", "", "5", ""}));
    Msgs().ExpectMsg(901, "書き込めません");
    Named(*f, "cbExec")->click();
    EXPECT_EQ(Column(g, 5), QStringList({"", "6", "", "5", ""}));
    EXPECT_EQ(Stored().value(0), "1|一|20250101000001|0");
    EXPECT_EQ(Stored().size(), 3);

    Msgs().ExpectMsg(201, QString(), vbYes).ExpectMsg(901, "書き込めません");
    Named(*f, "cbClose")->click();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Column(g, 5), QStringList({"", "6", "", "5", ""}));

    ASSERT_TRUE(Type(g, 2, 3, "二"));
    Msgs().ExpectMsg(201, QString(), vbYes);
    Named(*f, "cbClose")->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Rows(QString("SELECT [%1] FROM [%2] ORDER BY [%3]").arg(T().name, T().table, T().key)),
              QStringList({"一", "二", T().names[2], "新"}));
}

// Every master list whose rows hold texts the clerk types, made anew for each case.
std::vector<std::function<std::unique_ptr<frmMasterList>()>> EveryCodeListScreen()
{
    return {
        [] { return std::make_unique<frmIns>(); },
        [] { return std::make_unique<frmCsEquipment>(); },
        [] { return std::make_unique<frmClaimData>(); },
        [] { return std::make_unique<frmChargeData>(); },
        [] { return std::make_unique<frmOrderData>(); },
        [] { return std::make_unique<frmDoctorData>(); },
        [] { return std::make_unique<frmPrefectureData>(); },
    };
}

// The columns of a list's description in the given role.
QVector<int> ColumnsOf(const MasterListDescription &desc, MasterListColumn::Role role)
{
    QVector<int> columns;
    for (int c = 0; c < desc.columns.size(); ++c)
        if (desc.columns[c].role == role)
            columns << c;
    return columns;
}

// Every master list reads each text cell of a row it writes whole at 反映, as it would store it:
// a character outside the basic plane counts as one against the limit (a text of the limit's 𠮷,
// twice as many UTF-16 units, is stored whole), and a cell holding half of a surrogate pair
// (put in past the ways a clerk types) is refused naming the row and the column, the cell
// current, nothing stored; the closing question waits for it too.
TEST_F(MasterListFixture, EveryMasterListReadsTheTextCellsItWritesWhole)
{
    const auto screens = EveryCodeListScreen();
    const QString astral = QString::fromUcs4(U"\U00020BB7"); // 𠮷
    int serial = 0;
    for (const auto &make : screens) {
        const MasterListDescription desc = make()->Description();
        const QVector<int> texts = ColumnsOf(desc, MasterListColumn::Text);
        for (const int c : texts) {
            const MasterListColumn &col = desc.columns[c];
            SCOPED_TRACE((desc.formName + QStringLiteral(" ") + col.header).toStdString());
            const int limit = col.checkLimit > 0 ? col.checkLimit : 5;
            for (const bool whole : {true, false}) {
                auto f = Opened(make());
                FlexGrid *g = GridOf(*f);
                const int row = g->Rows() - 1; // the new-entry row
                for (const int t : texts)
                    ASSERT_TRUE(Type(g, row, t, QStringLiteral("T%1").arg(++serial)));
                const QString probe =
                    whole ? astral.repeated(limit) : QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
                g->SetTextMatrix(row, c, probe); // a program's set
                const QString before = DatabaseText(Conn());
                if (whole) {
                    Write(*f);
                    EXPECT_TRUE(DatabaseText(Conn()).contains(probe));
                    continue;
                }
                const QString refusal =
                    QStringLiteral("%1行目の「%2」に保存できる文字を入力して下さい。").arg(row).arg(col.header);
                Msgs().ExpectMsg(101, refusal);
                Named(*f, "cbExec")->click();
                Msgs().Verify();
                EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(row, c));
                EXPECT_EQ(g->TextMatrix(row, c), probe);
                Msgs().ExpectMsg(101, refusal);
                f->close();
                Msgs().Verify();
                EXPECT_TRUE(f->isVisible()) << "closed past a cell it cannot store";
                EXPECT_EQ(DatabaseText(Conn()), before);
                g->SetTextMatrix(row, c, QStringLiteral("b"));
                Msgs().ExpectMsg(201, QString(), vbNo);
                f->close();
                Msgs().Verify();
            }
        }
    }
}

// A text longer than its editor takes, put in past the editor (a program's set), is refused at
// 反映 naming the row and the column on every master list, also where no finding measures it: a
// column without a length check, or a row ticked 無効 (which the findings spare and whose code
// would be cut). Nothing is written, nothing cut.
TEST_F(MasterListFixture, EveryMasterListRefusesATextLongerThanItsEditorTakes)
{
    const auto screens = EveryCodeListScreen();
    int serial = 0;
    for (const auto &make : screens) {
        const MasterListDescription desc = make()->Description();
        const QVector<int> texts = ColumnsOf(desc, MasterListColumn::Text);
        const QVector<int> ticks = ColumnsOf(desc, MasterListColumn::Tick);
        const int tick = ticks.isEmpty() ? -1 : ticks.last();
        for (const int c : texts) {
            const MasterListColumn &col = desc.columns[c];
            for (const bool ticked : {false, true}) {
                // An unticked row's text past its check limit is the row's finding, said before.
                if ((ticked && desc.tick != MasterListDescription::Invalid) || (!ticked && col.checkLimit > 0))
                    continue;
                SCOPED_TRACE((desc.formName + QStringLiteral(" ") + col.header).toStdString() +
                             (ticked ? " ticked" : ""));
                auto f = Opened(make());
                FlexGrid *g = GridOf(*f);
                // A stored row to tick (a new one has no tick), else the new-entry row.
                const int row = ticked ? 1 : g->Rows() - 1;
                if (!ticked || g->Rows() <= 2) { // a new row typed in; one to tick is stored first
                    for (const int t : texts)
                        ASSERT_TRUE(Type(g, g->Rows() - 1, t, QStringLiteral("U%1").arg(++serial)));
                    if (ticked)
                        Write(*f);
                }
                if (ticked && !Ticked(g, row, tick)) {
                    g->setFocus();
                    Go(g, row, tick);
                    Space(g);
                    ASSERT_TRUE(Ticked(g, row, tick));
                }
                const QString tooLong = QString(col.editLimit + 1, QChar(u'長'));
                g->SetTextMatrix(row, c, tooLong); // a program's set
                const QString before = DatabaseText(Conn());
                Msgs().ExpectMsg(101, QStringLiteral("%1行目の「%2」に%3文字以内の文字列を入力して下さい。")
                                          .arg(row)
                                          .arg(col.header)
                                          .arg(col.editLimit));
                Named(*f, "cbExec")->click();
                Msgs().Verify();
                EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(row, c));
                EXPECT_EQ(g->TextMatrix(row, c), tooLong);
                EXPECT_EQ(DatabaseText(Conn()), before);
                g->SetTextMatrix(row, c, QStringLiteral("b"));
                Msgs().ExpectMsg(201, QString(), vbNo);
                f->close();
                Msgs().Verify();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MasterListScreenTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<Table> &i) { return std::string(i.param.form); });

} // namespace
