// Tabs, check cells and cell lists under a real X server with a window manager, worked by real
// clicks and keys: a tab shown by a click or by Ctrl+Tab puts the caret in its first entry box
// or grid cell (never on a control of the hidden tab, never on a button), on every screen of the
// menu that has tabs; a check cell made current by a tab click, by the program or by a click is
// marked as an arrow key marks it; F4 and Alt+Down open the list of a grid's list cell at once;
// the restore list chooses the set its frame is on.
#include "admin/backup/BackupFixture.h"
#include "estimates/editor/CsEstimateFixture.h"
#include "masterscreens/MasterListFixture.h"
#include "support/app/MenuScreens.h"
#include "xserver/XInput.h"

#include "admin/frmCsRestore.h"
#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "billing/frmCsEstimateList.h"
#include "estimates/frmCsEstimate.h"
#include "masterscreens/frmInsuranceData.h"
#include "platform/widgets/FirstEntryFocus.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "pricescreens/frmKakakuList.h"
#include "templates/frmMsEstimate.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

namespace {

constexpr unsigned kF4 = 0xffc1;
constexpr unsigned kCtrl = 0xffe3; // Control_L

// The control that has the focus (a combo box's own line counts as the combo box).
QWidget *FocusedControl()
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *combo = focus ? qobject_cast<QComboBox *>(focus->parentWidget()) : nullptr)
        return combo;
    return focus;
}

// Where a shown tab puts the caret: its first entry, else the tab row.
QWidget *ExpectedOnTab(TabStrip *tabs)
{
    QWidget *first = FirstEntryFocus::FirstEntryIn(tabs->currentWidget());
    return first ? first : tabs->tabBar();
}

// Clicks the tab and checks that the caret went to the tab's first entry: shown, no button.
void ExpectClickPutsCaretInTab(TabStrip *tabs, int index, const QString &screen)
{
    const std::string where = (screen + QStringLiteral(" ") + tabs->Caption(index).trimmed()).toStdString();
    XInput::Click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
    ASSERT_TRUE(XInput::WaitFor([&] { return tabs->Tab() == index; })) << where;
    XInput::WaitFor([&] { return FocusedControl() == ExpectedOnTab(tabs); });
    QWidget *focus = FocusedControl();
    ASSERT_NE(focus, nullptr) << where;
    EXPECT_EQ(MenuScreens::NameOf(focus), MenuScreens::NameOf(ExpectedOnTab(tabs))) << where;
    EXPECT_TRUE(focus->isVisible()) << where << ": the caret stayed on a hidden tab";
    const bool choice = qobject_cast<QCheckBox *>(focus) || qobject_cast<QRadioButton *>(focus);
    EXPECT_FALSE(qobject_cast<QAbstractButton *>(focus) && !choice) << where << ": the caret is on a button";
    EXPECT_TRUE(tabs->window()->grab().save(ArtifactPath(QStringLiteral("tab-%1-%2.png").arg(screen).arg(index))));
}

// The picture of a grid cell as the screen shows it.
QImage CellImage(FlexGrid *grid, int row, int col)
{
    const QModelIndex i = grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols());
    return grid->viewport()->grab(grid->visualRect(i)).toImage();
}

// The cell's picture once the arrow keys have moved off it and back (Right, then Left).
QImage CellAfterArrows(FlexGrid *grid, int row, int col)
{
    XInput::Key(XInput::Right);
    XInput::WaitFor([&] { return grid->Col() != col; });
    XInput::Key(XInput::Left);
    XInput::WaitFor([&] { return grid->Col() == col; });
    XInput::Settle();
    return CellImage(grid, row, col);
}

class TabsUnderXTest : public CsEstimateFixture {
protected:
    // A new estimate shown on 帳票印刷, its grid given the focus as a tab gives it.
    static FlexGrid *PrintGridFocused(frmCsEstimate &f)
    {
        f.tabCsEst->SetTab(frmCsEstimate::TabPrint);
        FlexGrid *grid = f.flxPrint;
        grid->setFocus(Qt::TabFocusReason);
        return XInput::WaitFor([&] { return grid->hasFocus(); }) ? grid : nullptr;
    }
};

// Every screen of the menu with tabs, and the template editor: a click on each tab (and back on
// the first) puts the caret in that tab's first entry box or grid cell.
TEST_F(TabsUnderXTest, EveryTabShownByAClickTakesTheCaret)
{
    SKIP_WITHOUT_X();
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    QStringList walked;
    MenuScreens::OpenEach(menu, Msgs(), [&](QDialog *d) {
        const QList<TabStrip *> strips = d->findChildren<TabStrip *>();
        bool shown = false;
        for (TabStrip *tabs : strips) {
            if (tabs->documentMode() || !tabs->isVisibleTo(d)) // a row of index tabs without pages
                continue;
            if (!shown) {
                ASSERT_TRUE(XInput::ShowActive(d));
                shown = true;
            }
            walked << MenuScreens::NameOf(d);
            for (int i = 1; i <= tabs->Tabs(); ++i)
                if (tabs->TabEnabled(i % tabs->Tabs()))
                    ExpectClickPutsCaretInTab(tabs, i % tabs->Tabs(), MenuScreens::NameOf(d));
        }
    });
    EXPECT_TRUE(walked.contains(QStringLiteral("frmCsEstimate"))) << walked.join(u' ').toStdString();
    EXPECT_TRUE(walked.contains(QStringLiteral("frmSystem"))) << walked.join(u' ').toStdString();

    // The template editor, which the template list opens.
    frmMsEstimate templ;
    templ.SetEditMode(0);
    templ.SetProductId(QString());
    ASSERT_TRUE(templ.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&templ));
    for (int i = 1; i <= templ.tabMstEst->Tabs(); ++i)
        ExpectClickPutsCaretInTab(templ.tabMstEst, i % templ.tabMstEst->Tabs(), QStringLiteral("frmMsEstimate"));
}

// The estimate editor: a click on 基本・製作要素 and then on 作業予定・金額計算 puts the caret in
// that tab's first box, which takes a key typed at once; Ctrl+Tab shows 帳票印刷 with the caret in
// its grid, on 見 of the first row.
TEST_F(TabsUnderXTest, TheShownTabTakesTheKeys)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    ExpectClickPutsCaretInTab(f->tabCsEst, frmCsEstimate::TabMkElm, QStringLiteral("frmCsEstimate"));
    ExpectClickPutsCaretInTab(f->tabCsEst, frmCsEstimate::TabSchedule, QStringLiteral("frmCsEstimate"));
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr) << MenuScreens::NameOf(QApplication::focusWidget()).toStdString();
    const QString before = box->text();
    XInput::Key('2');
    EXPECT_TRUE(XInput::WaitFor([&] { return box->text() != before && box->text().contains(u'2'); }))
        << "the key typed after the click went elsewhere";

    // 受付日 left with "2" by Ctrl+Tab refuses it as no date, naming itself, and keeps the tab with
    // the caret in the box; the next Ctrl+Tab goes on.
    Msgs().ExpectMsg(101,
                     QStringLiteral("「受付日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
    XInput::Key(XInput::Tab, {kCtrl});
    ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); }));
    Msgs().Verify();
    XInput::Settle();
    EXPECT_EQ(f->tabCsEst->Tab(), frmCsEstimate::TabSchedule);
    EXPECT_TRUE(XInput::WaitFor([&] { return box->hasFocus(); }));
    XInput::Key(XInput::Tab, {kCtrl});
    ASSERT_TRUE(XInput::WaitFor([&] { return f->tabCsEst->Tab() == frmCsEstimate::TabPrint; }));
    FlexGrid *grid = f->flxPrint;
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }))
        << MenuScreens::NameOf(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(1, int(frmCsEstimate::PcEst)));
}

// 顧客見積一覧: a 受付日 that is no date, then a real click on a list's tab: the refusal names the box,
// the conditions stay shown with the focus in it, and no list is read by the old value.
TEST_F(TabsUnderXTest, ARefusalOnATabClickKeepsTheTab)
{
    SKIP_WITHOUT_X();
    frmCsEstimateList f;
    f.SetOpenMode(1);
    f.Load();
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
    for (int list : {int(frmCsEstimateList::TabCustomers), int(frmCsEstimateList::TabEstimates)}) {
        SCOPED_TRACE(list);
        ImDate *from = f.idtRecvDate[0];
        from->setFocus();
        ASSERT_TRUE(XInput::WaitFor([&] { return from->hasFocus(); }));
        QTest::keyClicks(from, QStringLiteral("2026/02/30"));
        Msgs().ExpectMsg(
            101,
            QStringLiteral("「受付日（から）」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        XInput::Click(f.tabEstList->tabBar(), f.tabEstList->tabBar()->tabRect(list).center());
        XInput::WaitFor([&] { return Msgs().AllMet() && from->hasFocus(); });
        XInput::Settle();
        Msgs().Verify();
        EXPECT_EQ(f.tabEstList->Tab(), frmCsEstimateList::TabConditions);
        EXPECT_TRUE(from->hasFocus()) << MenuScreens::NameOf(QApplication::focusWidget()).toStdString();
        EXPECT_EQ(f.flxCustList->Rows(), 1);
        EXPECT_EQ(f.flxEstList->Rows(), 1);
    }
}

// 帳票印刷's grid taking the focus (from its tab, or by Tab) makes 見 of the first row current: it is
// marked as the arrow keys mark it, and so is a check cell made current by the program or by a
// click.
TEST_F(TabsUnderXTest, ACurrentCheckCellIsMarkedHoweverItBecameCurrent)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    FlexGrid *grid = PrintGridFocused(*f);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(1, int(frmCsEstimate::PcEst)));
    XInput::Settle();
    const QImage byFocus = CellImage(grid, 1, frmCsEstimate::PcEst);
    grid->window()->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_print_tab_check_cell.png")));
    EXPECT_EQ(byFocus, CellAfterArrows(grid, 1, frmCsEstimate::PcEst)) << "the check cell is marked otherwise";

    // Made current by the program, and by a click on a cell that was not current.
    grid->SetCurrentCell(1, frmCsEstimate::PcItm);
    XInput::Settle();
    const QImage byProgram = CellImage(grid, 1, frmCsEstimate::PcItm);
    EXPECT_EQ(byProgram, CellAfterArrows(grid, 1, frmCsEstimate::PcItm)) << "marked otherwise by the program";
    const QModelIndex dtl = grid->model()->index(1 - grid->FixedRows(), frmCsEstimate::PcDtl - grid->FixedCols());
    XInput::Click(grid->viewport(), grid->visualRect(dtl).center());
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->Col() == frmCsEstimate::PcDtl; }));
    XInput::Settle();
    const QImage byClick = CellImage(grid, 1, frmCsEstimate::PcDtl);
    EXPECT_EQ(byClick, CellAfterArrows(grid, 1, frmCsEstimate::PcDtl)) << "marked otherwise by a click";
}

// 価格マスタ's tab row stays where it is whichever tab is shown (the filter frame above it has two
// rows of boxes on four tabs and one on 加算要素価格): a click on each tab in turn, and back, finds
// every tab where it stood before.
TEST_F(TabsUnderXTest, ThePriceTabRowStaysPut)
{
    SKIP_WITHOUT_X();
    frmKakakuList f;
    f.Load();
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
    QTabBar *bar = f.stPrice->tabBar();
    const QPoint at = bar->mapTo(&f, QPoint(0, 0));
    QList<QRect> tabs;
    for (int i = 0; i < f.stPrice->Tabs(); ++i)
        tabs << bar->tabRect(i);
    for (const int i : {2, 3, 2, 0, 4, 2, 1, 0}) {
        XInput::Click(bar, tabs[i].center());
        ASSERT_TRUE(XInput::WaitFor([&] { return f.stPrice->Tab() == i; })) << "tab " << i;
        XInput::Settle();
        EXPECT_EQ(bar->mapTo(&f, QPoint(0, 0)), at) << "the tab row moved on tab " << i;
        EXPECT_EQ(bar->tabRect(i), tabs[i]);
        if (i == 2) {
            EXPECT_TRUE(f.grab().save(ArtifactPath(QStringLiteral("frmKakakuList_tab_add.png"))));
        }
    }
}

// One place looks current at a time: 帳票印刷's grid marks its current cell in the solid colour of
// the focused control while it has the focus, and only in a pale tint once a click put the caret
// in a box beside it; the focus back in the grid marks it as before.
TEST_F(TabsUnderXTest, AGridWithoutTheFocusMarksItsCellFaintly)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    FlexGrid *grid = PrintGridFocused(*f);
    ASSERT_NE(grid, nullptr);
    grid->SetCurrentCell(1, frmCsEstimate::PcItm);
    XInput::Settle();
    const QColor solid = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // The colour most of the cell is painted in (around its tick box).
    const auto marked = [&] {
        const QImage cell = CellImage(grid, 1, frmCsEstimate::PcItm);
        QHash<QRgb, int> counts;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                ++counts[cell.pixel(x, y)];
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        return QColor(most);
    };
    EXPECT_EQ(marked(), solid) << "the focused grid marks its cell as the focused control";

    QLineEdit *box = nullptr;
    for (QLineEdit *line : f->tabCsEst->currentWidget()->findChildren<QLineEdit *>())
        if (line->isVisible() && line->isEnabled() && !line->isReadOnly() && !grid->isAncestorOf(line)) {
            box = line;
            break;
        }
    ASSERT_NE(box, nullptr) << "a box beside the grid";
    XInput::Click(box);
    ASSERT_TRUE(XInput::WaitFor([&] { return box->hasFocus(); }));
    XInput::Settle();
    EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_print_grid_without_focus.png"))));
    EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(1, int(frmCsEstimate::PcItm)));
    const QColor faint = marked();
    EXPECT_NE(faint, solid) << "the grid without the focus marks its cell as strongly as the focused box";
    EXPECT_GT(faint.lightness(), solid.lightness() + 40) << "a pale tint";

    grid->setFocus(Qt::OtherFocusReason); // a click would flip the tick
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }));
    XInput::Settle();
    EXPECT_EQ(marked(), solid);
}

// F4 and Alt+Down on a list cell without an open editor open its list at once; on a text cell
// they open nothing.
TEST_F(TabsUnderXTest, F4AndAltDownOpenACellsList)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    FlexGrid *grid = f->flxIns;
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }));
    const struct {
        const char *name;
        unsigned key;
        std::initializer_list<unsigned> held;
    } keys[] = {{"Alt+Down", XInput::Down, {XInput::AltL}}, {"F4", kF4, {}}};
    for (const auto &k : keys) {
        grid->SetCurrentCell(1, frmCsEstimate::BcInsNm);
        XInput::Key(k.key, k.held);
        ASSERT_TRUE(XInput::WaitFor([&] { return grid->IsEditing(); })) << k.name;
        auto *cell = qobject_cast<QComboBox *>(grid->Editor());
        ASSERT_NE(cell, nullptr) << k.name;
        EXPECT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(cell); })) << k.name << " opened no list";
        XInput::SaveWithOpenList(
            cell, QStringLiteral("frmCsEstimate_cell_list_by_%1.png").arg(kF4 == k.key ? "F4" : "AltDown"));
        XInput::Key(XInput::Escape);
        XInput::WaitFor([&] { return !XInput::ListOpen(cell); });
        XInput::Key(XInput::Escape);
        ASSERT_TRUE(XInput::WaitFor([&] { return !grid->IsEditing(); })) << k.name;
    }
}

// One click on 請求先ｺｰﾄﾞ and typing replaces the code the cell held, as one click and typing does
// in a box.
TEST_F(TabsUnderXTest, TypingAfterAClickReplacesACode)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    FlexGrid *grid = f->flxIns;
    const QModelIndex code = grid->model()->index(1 - grid->FixedRows(), frmCsEstimate::BcClaimCd - grid->FixedCols());
    grid->SetTextMatrix(1, frmCsEstimate::BcClaimCd, QStringLiteral("0002"));
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }));
    grid->SetCurrentCell(1, frmCsEstimate::BcClaimNm);
    XInput::Settle();
    XInput::Click(grid->viewport(), grid->visualRect(code).center());
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->Col() == frmCsEstimate::BcClaimCd; }));
    for (const char key : {'0', '0', '0', '1'})
        XInput::Key(unsigned(key));
    const auto typed = [&] {
        auto *cell = qobject_cast<QComboBox *>(grid->Editor());
        return cell ? cell->currentText() : QString();
    };
    XInput::WaitFor([&] { return typed().endsWith(QStringLiteral("0001")); });
    EXPECT_EQ(typed(), QStringLiteral("0001"));
    XInput::Key(XInput::Escape);
    ASSERT_TRUE(XInput::WaitFor([&] { return !grid->IsEditing(); }));
}

class CellListUnderXTest : public MasterListFixture {};

// 法別－請求先's 法別 cell of the new row: F4 and Alt+Down open its list at once, whose first Down
// marks its first real entry; the 請求先コード text cell opens nothing.
TEST_F(CellListUnderXTest, TheInsuranceCellOpensItsListByKeys)
{
    SKIP_WITHOUT_X();
    auto f = std::make_unique<frmInsuranceData>();
    f->Load();
    ASSERT_TRUE(f->Loaded());
    ASSERT_TRUE(XInput::ShowActive(f.get()));
    FlexGrid *g = GridOf(*f);
    g->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return g->hasFocus(); }));
    const int row = g->Rows() - 1;
    for (const bool altDown : {true, false}) {
        g->SetCurrentCell(row, frmInsuranceData::kIns);
        if (altDown)
            XInput::Key(XInput::Down, {XInput::AltL});
        else
            XInput::Key(kF4);
        ASSERT_TRUE(XInput::WaitFor([&] { return g->IsEditing(); })) << altDown;
        auto *cell = qobject_cast<QComboBox *>(g->Editor());
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(cell); })) << altDown;
        XInput::Key(XInput::Down);
        ASSERT_TRUE(XInput::WaitFor([&] { return cell->view()->currentIndex().isValid(); }));
        EXPECT_EQ(cell->view()->currentIndex().row(), 1) << "the first Down marks the first real entry";
        XInput::Key(XInput::Escape);
        XInput::WaitFor([&] { return !XInput::ListOpen(cell); });
        XInput::Key(XInput::Escape);
        ASSERT_TRUE(XInput::WaitFor([&] { return !g->IsEditing(); }));
    }
    EXPECT_EQ(g->TextMatrix(row, frmInsuranceData::kIns), "");
    f->close();
    EXPECT_FALSE(f->isVisible()) << "nothing chosen, nothing to save";
}

class RestoreListUnderXTest : public BackupFixture {};

// The list taking the focus frames the newest set, which 実行 takes (it asks the restore
// question instead of asking for a choice); Down frames and chooses the next one.
TEST_F(RestoreListUnderXTest, TheFramedSetIsTheChosenOne)
{
    SKIP_WITHOUT_X();
    MakeCopy(DefaultFolder() + QStringLiteral("/Kelmora20240501093015.mdb"));
    MakeCopy(DefaultFolder() + QStringLiteral("/Kelmora20240301093015.mdb"));
    frmCsRestore f;
    f.Load();
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
    QListWidget *list = f.lstBackupdata;
    ASSERT_EQ(list->count(), 2);
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return list->hasFocus() && list->currentItem(); }));
    XInput::Settle();
    ASSERT_EQ(list->selectedItems(), QList<QListWidgetItem *>{list->item(0)}) << "the framed set is not chosen";
    Msgs().ExpectBox(QStringLiteral("バックアップデータのリストアを行います。\r\nよろしいでしょうか？"), vbCancel);
    f.cmdSearch[0]->click();
    Msgs().Verify();

    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return list->hasFocus(); }));
    XInput::Key(XInput::Down);
    ASSERT_TRUE(XInput::WaitFor([&] { return list->currentRow() == 1; }));
    EXPECT_EQ(list->selectedItems(), QList<QListWidgetItem *>{list->item(1)}) << "Down passed over the set it framed";
}

} // namespace
