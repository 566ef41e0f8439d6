// The master grids under a real X server with a window manager, keys and clicks as a clerk's: in
// 請求先 a click on the current cell opens no editor, a typed code is left by → for the name, Tab
// walks the cells and leaves the grid after its last cell for 反映 (as Enter on the empty
// new-entry row does), which Enter presses and which says 「保存しました。」; in 法別－請求先 a
// cell's list opened by Alt+Down marks its first real entry at the first Down, past the blank
// first line.
#include "masterscreens/MasterListFixture.h"
#include "xserver/XInput.h"

#include "masterscreens/frmClaimData.h"
#include "masterscreens/frmIns.h"
#include "masterscreens/frmInsuranceData.h"

#include <QAbstractItemView>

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

    // Tab walks the cells (無効, then the next new-entry row) and leaves the grid after the last.
    QList<std::pair<int, int>> walked;
    for (int i = 0; i < 8 && g->hasFocus(); ++i) {
        const std::pair<int, int> at(g->Row(), g->Col());
        XInput::Key(XInput::Tab);
        XInput::WaitFor([&] { return !g->hasFocus() || std::pair<int, int>(g->Row(), g->Col()) != at; });
        if (g->hasFocus())
            walked << std::pair<int, int>(g->Row(), g->Col());
    }
    EXPECT_EQ(walked, (QList<std::pair<int, int>>{{row, tick}, {row + 1, code}, {row + 1, name}, {row + 1, tick}}));
    EXPECT_TRUE(f->cbExec->hasFocus());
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

} // namespace
