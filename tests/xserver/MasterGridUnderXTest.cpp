// The master grids under a real X server with a window manager, keys and clicks as a clerk's: in
// 請求先 a click on the current cell opens no editor, a typed code is left by → for the name, Tab
// walks the cells and leaves the grid after its last cell for 反映 (as Enter on the empty
// new-entry row does), which Enter presses and which says 「保存しました。」; in 法別－請求先 a
// cell's list opened by Alt+Down marks its first real entry at the first Down, past the blank
// first line.
#include "masterscreens/MasterListFixture.h"
#include "xserver/XInput.h"

#include "masterscreens/frmChargeData.h"
#include "masterscreens/frmClaimData.h"
#include "masterscreens/frmCsEquipment.h"
#include "masterscreens/frmDoctorData.h"
#include "masterscreens/frmIns.h"
#include "masterscreens/frmInsuranceData.h"
#include "masterscreens/frmOrderData.h"
#include "masterscreens/frmPrefectureData.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>

namespace {

class MasterGridUnderXTest : public MasterListFixture {
protected:
    template <class Screen>
    static std::unique_ptr<Screen> Shown()
    {
        auto f = std::make_unique<Screen>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        EXPECT_TRUE(XInput::ShowActive(f.get()));
        return f;
    }
    static void FocusGrid(FlexGrid *g, int row, int col)
    {
        g->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(XInput::WaitFor([&] { return g->hasFocus(); }));
        g->SetCurrentCell(row, col);
    }
    static void Type(const QString &text)
    {
        for (const QChar c : text)
            XInput::Key(c.unicode());
    }
};

TEST_F(MasterGridUnderXTest, TheClaimGridKeepsWhatWasTypedInItsCells)
{
    SKIP_WITHOUT_X();
    auto f = Shown<frmClaimData>();
    FlexGrid *g = GridOf(*f);
    const int code = 3, name = 4, tick = 5;
    const int row = g->Rows() - 1; // the new-entry row
    FocusGrid(g, row, code);
    // A click on the current cell: no editor, also once a double click could no longer follow.
    XInput::Click(g->viewport(), g->visualRect(g->model()->index(row - 1, code - 1)).center());
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    XInput::Settle();
    EXPECT_FALSE(g->IsEditing()) << "the click opened an editor";

    // The code typed and left by → for the name; the name typed and taken by Enter.
    Type(QStringLiteral("k01"));
    ASSERT_TRUE(XInput::WaitFor([&] { return g->IsEditing(); }));
    XInput::Key(XInput::Right);
    ASSERT_TRUE(XInput::WaitFor([&] { return !g->IsEditing() && g->Col() == name; }));
    EXPECT_EQ(g->TextMatrix(row, code), "k01");
    Type(QStringLiteral("abc"));
    ASSERT_TRUE(XInput::WaitFor([&] { return g->IsEditing(); })); // the keys arrive in order after it
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return !g->IsEditing(); }));
    EXPECT_EQ(g->TextMatrix(row, code), "k01");
    EXPECT_EQ(g->TextMatrix(row, name), "abc");

    // Tab walks the cells that take an entry and leaves the grid after the last: the 無効 of a row
    // not yet saved takes nothing and is passed over, so the keys typed next land in a cell.
    QList<std::pair<int, int>> walked;
    for (int i = 0; i < 8 && g->hasFocus(); ++i) {
        const std::pair<int, int> at(g->Row(), g->Col());
        XInput::Key(XInput::Tab);
        XInput::WaitFor([&] { return !g->hasFocus() || std::pair<int, int>(g->Row(), g->Col()) != at; });
        if (g->hasFocus())
            walked << std::pair<int, int>(g->Row(), g->Col());
    }
    EXPECT_EQ(walked, (QList<std::pair<int, int>>{{row + 1, code}, {row + 1, name}}));
    EXPECT_TRUE(f->cbExec->hasFocus());
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(row + 1, name)) << "left from the last cell that takes";
    // Shift+Tab back into the grid and on: the keys typed after it land in the code.
    XInput::Key(XInput::Tab, {XInput::ShiftL});
    ASSERT_TRUE(XInput::WaitFor([&] { return g->hasFocus(); }));
    FocusGrid(g, row, name);
    XInput::Key(XInput::Tab);
    ASSERT_TRUE(XInput::WaitFor([&] { return g->Row() == row + 1; }));
    EXPECT_EQ(g->Col(), code);
    Type(QStringLiteral("z"));
    ASSERT_TRUE(XInput::WaitFor([&] { return g->IsEditing(); }));
    XInput::Key(XInput::Escape);
    ASSERT_TRUE(XInput::WaitFor([&] { return !g->IsEditing(); }));

    // Enter on the empty new-entry row leaves the grid the same way, for 反映.
    FocusGrid(g, row + 1, code);
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return f->cbExec->hasFocus(); }));

    // 反映 by Enter writes the row and says so.
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); })) << "Enter pressed 反映";
    Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT [請求先] FROM [請求先] WHERE [請求先コード] = 'k01'"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value(0), "abc");

    // A saved row's 無効 takes its tick: Tab stops on it.
    FocusGrid(g, 1, name);
    XInput::Key(XInput::Tab);
    ASSERT_TRUE(XInput::WaitFor([&] { return g->Col() != name; }));
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(1, tick));
}

// Right after opening, a Space types into the first text cell (a filled list's first row, an
// empty list's new-entry row): it ticks no row 無効, and the list is left unchanged by Esc.
TEST_F(MasterGridUnderXTest, TheFirstSpaceTicksNothing)
{
    SKIP_WITHOUT_X();
    const auto check = [&](frmMasterList &f, int textCol, int tickCol) {
        FlexGrid *g = GridOf(f);
        ASSERT_TRUE(XInput::WaitFor([&] { return g->hasFocus(); })) << f.objectName().toStdString();
        EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(1, textCol));
        EXPECT_TRUE(g->selectionModel()->isSelected(g->currentIndex()));
        const int tick = g->CellCheckState(1, tickCol);
        XInput::Key(' ');
        ASSERT_TRUE(XInput::WaitFor([&] { return g->IsEditing(); })) << f.objectName().toStdString();
        EXPECT_EQ(g->CellCheckState(1, tickCol), tick);
        XInput::Key(XInput::Escape);
        ASSERT_TRUE(XInput::WaitFor([&] { return !g->IsEditing(); }));
        f.close();
        EXPECT_FALSE(f.isVisible()) << "nothing changed, no question";
    };
    auto ins = Shown<frmIns>();
    ASSERT_GT(GridOf(*ins)->Rows(), 2) << "the insurance-law categories come with the database";
    check(*ins, 3, 4);
    auto claim = Shown<frmClaimData>();
    ASSERT_EQ(GridOf(*claim)->Rows(), 2) << "no billing party yet";
    check(*claim, 3, 5);
}

// A blank is empty: Space in the first cell (the editor opens with a blank in place of the stored
// name or code), Alt+X and Enter on the question's preselected はい. A stored row is refused with
// the list's message and the window stays open with nothing stored; on an empty list the new row
// of a blank is no change at all, and nothing is inserted. On all eight lists.
TEST_F(MasterGridUnderXTest, ABlankIsNeverStoredForARequiredText)
{
    SKIP_WITHOUT_X();
    struct List {
        const char *table;
        std::function<std::unique_ptr<frmMasterList>()> make;
        QStringList seed; // one stored row (after the table was emptied)
    };
    const auto make = [](auto *tag) {
        return [] { return std::unique_ptr<frmMasterList>(new std::remove_pointer_t<decltype(tag)>()); };
    };
    const QList<List> lists = {
        {"法別",
         make((frmIns *)nullptr),
         {"INSERT INTO [法別] ([法別No], [法別], [順番], [有効Flg]) VALUES (1, '社保', '1', 0)"}},
        {"装具",
         make((frmCsEquipment *)nullptr),
         {"INSERT INTO [装具] ([装具No], [装具], [順番], [有効Flg]) VALUES (1, '短下肢装具', '1', 0)"}},
        {"製作担当者",
         make((frmChargeData *)nullptr),
         {"INSERT INTO [製作担当者] ([製作担当者No], [製作担当者コード], [製作担当者], [順番], [有効Flg]) VALUES "
          "(1, 'T01', '見本 一郎', '1', 0)"}},
        {"請求先",
         make((frmClaimData *)nullptr),
         {"INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [有効Flg]) VALUES "
          "(1, 'S001', '架空市社会保険事務所', '1', 0)"}},
        {"受注先",
         make((frmOrderData *)nullptr),
         {"INSERT INTO [受注先] ([受注先No], [受注先コード], [受注先], [順番], [有効Flg]) VALUES "
          "(1, 'H01', '架空病院', '1', 0)"}},
        {"主治医",
         make((frmDoctorData *)nullptr),
         {"INSERT INTO [主治医] ([主治医No], [主治医コード], [主治医], [順番], [有効Flg]) VALUES "
          "(1, 'D01', '見本 医師', '1', 0)"}},
        {"都道府県",
         make((frmPrefectureData *)nullptr),
         // (a row needs one of its two names: the seed has no 市区郡, so a blank 都道府県 leaves none)
         {"INSERT INTO [都道府県] ([管理No], [都道府県], [市区郡], [順番]) VALUES (1, '東京都', NULL, '1')"}},
        {"法別請求対応",
         make((frmInsuranceData *)nullptr),
         {"DELETE FROM [請求先]", "DELETE FROM [法別]",
          "INSERT INTO [法別] ([法別No], [法別], [順番], [有効Flg]) VALUES (1, '社保', '1', 0)",
          "INSERT INTO [請求先] ([請求先No], [請求先コード], [請求先], [順番], [有効Flg]) VALUES "
          "(1, 'S001', '架空市社会保険事務所', '1', 0)",
          "INSERT INTO [法別請求対応] ([法別請求先No], [法別No], [請求先No], [順番]) VALUES (1, 1, 1, '1')"}},
    };
    for (const List &list : lists) {
        for (const bool withRow : {true, false}) {
            const QString table = QString::fromUtf8(list.table);
            SCOPED_TRACE((table + (withRow ? " with a row" : " empty")).toStdString());
            Exec("DELETE FROM [" + table + "]");
            if (withRow)
                for (const QString &sql : list.seed)
                    Exec(sql);
            const QString before = Snapshot(table);
            auto f = list.make();
            f->Load();
            ASSERT_TRUE(f->Loaded());
            ASSERT_TRUE(XInput::ShowActive(f.get()));
            FlexGrid *g = GridOf(*f);
            ASSERT_TRUE(XInput::WaitFor([&] { return g->hasFocus(); }));
            ASSERT_EQ(g->Row(), 1);
            XInput::Key(' ');
            ASSERT_TRUE(XInput::WaitFor([&] { return g->IsEditing(); }));
            if (withRow) {
                Msgs().ExpectMsg(201, f->Description().subject + "は変更されています。保存しますか？");
                Msgs().ExpectMsg(901, f->Description().emptyText);
            }
            XInput::Key('x', {XInput::AltL});
            ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet() && !g->IsEditing(); }));
            // The letter reads the cell at once; its button is pressed a moment later.
            XInput::WaitFor([&] { return f->isVisible() == withRow; });
            XInput::Settle();
            EXPECT_EQ(f->isVisible(), withRow) << "a refused row keeps the window open; a blank new row is no change";
            EXPECT_EQ(Snapshot(table), before) << "nothing stored";
            if (withRow) {
                EXPECT_EQ(g->Row(), 1);
                Msgs().ExpectMsg(201, QString(), vbNo);
                f->close();
            }
            Msgs().Verify();
        }
    }
}

TEST_F(MasterGridUnderXTest, TheFirstDownInACellListMarksItsFirstRealEntry)
{
    SKIP_WITHOUT_X();
    auto f = Shown<frmInsuranceData>();
    FlexGrid *g = GridOf(*f);
    const int row = g->Rows() - 1;
    const int col = frmInsuranceData::kIns;
    FocusGrid(g, row, col);
    ASSERT_TRUE(g->EditCell(row, col));
    auto *cell = qobject_cast<QComboBox *>(g->Editor());
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(XInput::WaitFor([&] { return cell->hasFocus(); }));
    ASSERT_GE(cell->count(), 2);
    ASSERT_EQ(cell->itemText(0).trimmed(), "") << "the list starts with a blank line";
    const QString first = cell->itemText(1);
    XInput::Key(XInput::Down, {XInput::AltL});
    ASSERT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(cell); }));
    XInput::Settle();
    EXPECT_FALSE(cell->view()->currentIndex().isValid());
    XInput::Key(XInput::Down);
    ASSERT_TRUE(XInput::WaitFor([&] { return cell->view()->currentIndex().isValid(); }));
    EXPECT_EQ(cell->view()->currentIndex().row(), 1);
    XInput::SaveWithOpenList(cell, QStringLiteral("frmInsuranceData_cell_list_first_real_entry.png"));
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return !g->IsEditing(); }));
    EXPECT_EQ(g->TextMatrix(row, col), first);
    EXPECT_NE(g->TextMatrix(row, frmInsuranceData::kInsNo), "");
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
}

// The X selection put into a cell by its keys (Ctrl+Shift+Insert) passes the cell's length as a
// paste does, measured on the selection (not on the clipboard): a code longer than the cell takes
// is refused whole naming the cell, the editor keeps what was typed, never the code's head without
// its tail; one that fits goes in whole. The middle button puts nothing into a cell and says
// nothing.
TEST_F(MasterGridUnderXTest, TheSelectionPutInByKeysIsWholeOrRefusedWhole)
{
    SKIP_WITHOUT_X();
    auto f = Shown<frmClaimData>();
    FlexGrid *g = GridOf(*f);
    const int code = 3;
    const int row = g->Rows() - 1; // the new-entry row
    FocusGrid(g, row, code);
    Type(QStringLiteral("k"));
    ASSERT_TRUE(XInput::WaitFor([&] { return g->IsEditing(); }));
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit *>(g->Editor());
    ASSERT_NE(edit, nullptr);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    QApplication::clipboard()->setText(QStringLiteral("0123456789").repeated(2), QClipboard::Selection);
    Msgs().ExpectMsg(101, QStringLiteral("%1行目の「請求先コード」に20文字以内の文字列を入力して下さい。").arg(row));
    XInput::Key(XInput::Insert, {XInput::ControlL, XInput::ShiftL});
    XInput::WaitFor([&] { return Msgs().AllMet(); });
    XInput::Settle();
    Msgs().Verify();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("k"));
    QApplication::clipboard()->setText(QStringLiteral("0123456789012345678"), QClipboard::Selection);
    XInput::Key(XInput::Insert, {XInput::ControlL, XInput::ShiftL});
    XInput::WaitFor([&] { return !edit || edit->text() != QStringLiteral("k"); });
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("k0123456789012345678"));
    // The middle button: nothing goes in, nothing is said.
    edit->setText(QStringLiteral("k"));
    EXPECT_EQ(XInput::PutSelection(edit, QStringLiteral("0123456789").repeated(2)), QString());
    XInput::Settle();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), QStringLiteral("k"));
    XInput::Key(XInput::Escape);
    ASSERT_TRUE(XInput::WaitFor([&] { return !g->IsEditing(); }));
}

} // namespace
