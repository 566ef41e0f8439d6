// The editors under a real X server with a window manager, driven by real key presses and
// clicks: opening the side box's list (Alt+Down or a click) and closing it with Esc is no
// leaving of the box and leaves the disease name alone; choosing a side from the list and
// moving on puts the side word in once; Enter moves on from a box but keeps its meaning in a
// grid's cell editor and leaves the empty billing grid for 製作担当者; a grid cell's list opened
// and closed keeps the focus in the grid; an amount or discount the clerk types and leaves by
// Tab or a click is refused with its message when the box cannot read it.
#include "xserver/ChartKeysFixture.h"
#include "estimates/editor/CsEstimateFixture.h"
#include "xserver/XInput.h"

#include "customers/clsChart.h"
#include "customers/frmCustomerChart.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "ui/basScreenKit.h"

#include <functional>
#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalSpy>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Opens the side box's list, closes it with Esc and checks that the disease name stayed as it
// was through both, and that the box kept the focus.
void OpenAndCloseKeepsTheName(QWidget *window, QComboBox *side, ImText *disease, bool byClick)
{
    const QString before = disease->Text();
    side->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return side->hasFocus(); }));
    if (byClick)
        XInput::Click(side);
    else
        XInput::Key(XInput::Down, {XInput::AltL});
    ASSERT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(side); })) << (byClick ? "click" : "Alt+Down");
    XInput::Settle();
    EXPECT_EQ(disease->Text(), before) << "the list opened " << (byClick ? "by a click" : "by Alt+Down");
    XInput::Key(XInput::Escape);
    ASSERT_TRUE(XInput::WaitFor([&] { return !XInput::ListOpen(side); }));
    XInput::Settle();
    EXPECT_EQ(disease->Text(), before) << "the list closed with Esc";
    EXPECT_TRUE(XInput::WaitFor([&] { return side->hasFocus() && window->isActiveWindow(); }));
}

// Chooses the entry from the open list with the arrow keys and Enter (which moves on).
void ChooseFromList(QComboBox *side, const QString &entry)
{
    side->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return side->hasFocus(); }));
    XInput::Key(XInput::Down, {XInput::AltL});
    ASSERT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(side); }));
    const int target = side->findText(entry);
    ASSERT_GE(target, 0);
    // One key at a time, each awaited until the list has moved, so that a slow machine never
    // sees a key still on its way and presses one too many.
    for (int i = 0; i < side->count() && side->view()->currentIndex().row() != target; ++i) {
        const int row = side->view()->currentIndex().row();
        XInput::Key(row < target ? XInput::Down : XInput::Up);
        ASSERT_TRUE(XInput::WaitFor([&] { return side->view()->currentIndex().row() != row; }));
    }
    ASSERT_EQ(side->view()->currentIndex().row(), target);
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return !XInput::ListOpen(side) && !side->hasFocus(); }))
        << "Enter chose the entry and moved on";
    EXPECT_EQ(side->currentText(), entry);
}

class ChartUnderXTest : public ChartKeysFixture {};

TEST_F(ChartUnderXTest, SideListOpenedAndClosedLeavesTheDiseaseName)
{
    SKIP_WITHOUT_X();
    chart.ChartNo = "1";
    chart.DiseaseNm = "右下腿切断";
    const auto editor = OpenChart();
    ASSERT_FALSE(HasFailure());
    frmCustomerChart &f = *editor;
    ASSERT_EQ(f.cboLR->currentText(), "");
    ASSERT_EQ(f.txtDiseaseNm->Text(), "右下腿切断");

    OpenAndCloseKeepsTheName(&f, f.cboLR, f.txtDiseaseNm, false);
    OpenAndCloseKeepsTheName(&f, f.cboLR, f.txtDiseaseNm, true);

    // Choosing the side the name already has and moving on keeps the name as it is.
    f.txtDiseaseNm->SetText("脳梗塞後遺症 左片麻痺");
    ChooseFromList(f.cboLR, "左");
    EXPECT_EQ(f.txtDiseaseNm->Text(), "脳梗塞後遺症 左片麻痺");
    // Tab back into the box and out again: the name changes only by the side chosen.
    f.cboLR->setFocus(Qt::BacktabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return f.cboLR->hasFocus(); }));
    XInput::Key(XInput::Tab);
    ASSERT_TRUE(XInput::WaitFor([&] { return !f.cboLR->hasFocus(); }));
    EXPECT_EQ(f.txtDiseaseNm->Text(), "脳梗塞後遺症 左片麻痺");
}

class EstimateUnderXTest : public CsEstimateFixture {
protected:
    // The stored estimate open in the editor, the active window; nullptr when it did not open.
    static std::unique_ptr<frmCsEstimate> OpenShown(const QString &estId)
    {
        auto f = std::make_unique<frmCsEstimate>();
        f->SetEditMode(1);
        f->SetEstId(estId);
        if (!f->Loaded() || !XInput::ShowActive(f.get()))
            return nullptr;
        return f;
    }
};

TEST_F(EstimateUnderXTest, SideListAndGridCellListUnderRealKeys)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    f->txtDiseaseNm->SetText("右下腿切断");
    WidgetKit::SetComboText(f->cboLR, QString());

    OpenAndCloseKeepsTheName(f.get(), f->cboLR, f->txtDiseaseNm, false);
    OpenAndCloseKeepsTheName(f.get(), f->cboLR, f->txtDiseaseNm, true);
    ChooseFromList(f->cboLR, "左");
    EXPECT_EQ(f->txtDiseaseNm->Text(), "左下腿切断");

    // The billing grid's cell list: opened with Alt+Down and closed with Esc, the focus stays
    // in the grid and the cell editor stays open; the grid is not left.
    FlexGrid *grid = f->flxIns;
    QSignalSpy left(grid, &FlexGrid::LeaveGrid);
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }));
    ASSERT_TRUE(grid->EditCell(1, frmCsEstimate::BcInsNm));
    auto *cell = qobject_cast<QComboBox *>(grid->Editor());
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(XInput::WaitFor([&] { return cell->hasFocus(); }));
    XInput::Key(XInput::Down, {XInput::AltL});
    ASSERT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(cell); }));
    XInput::Key(XInput::Escape);
    ASSERT_TRUE(XInput::WaitFor([&] { return !XInput::ListOpen(cell); }));
    XInput::Settle();
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->Editor(), cell);
    EXPECT_EQ(left.count(), 0);
    // Enter in the cell editor ends the edit and stays in the grid.
    XInput::Key(XInput::Return);
    ASSERT_TRUE(XInput::WaitFor([&] { return !grid->IsEditing(); }));
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(left.count(), 0);
}

// Enter in the empty billing grid of 基本情報 moves on to 製作担当者, the field after it.
TEST_F(EstimateUnderXTest, EnterLeavesTheEmptyBillingGrid)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    f->flxIns->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return f->flxIns->hasFocus(); }));
    XInput::Key(XInput::Return);
    EXPECT_TRUE(XInput::WaitFor([&] { return f->cboProducer->hasFocus(); }));
}

// 内金額 typed, then a click into the empty billing grid and a click out of it: the grid left
// without a billing row closes 内金額, and it keeps what was typed.
TEST_F(EstimateUnderXTest, PartialPaymentKeptWhenTheEmptyBillingGridIsLeft)
{
    SKIP_WITHOUT_X();
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    f->numPartialPayment->SetValue(5000.0);
    QSignalSpy left(f->flxIns, &FlexGrid::LeaveGrid);
    XInput::Click(f->flxIns);
    ASSERT_TRUE(XInput::WaitFor([&] { return f->flxIns->hasFocus() || f->flxIns->IsEditing(); }));
    XInput::Click(f->txtTelNo);
    ASSERT_TRUE(XInput::WaitFor([&] { return left.count() > 0; }));
    XInput::Settle();
    EXPECT_FALSE(f->numPartialPayment->isEnabled());
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("5000"));
}

// Types a text with real key presses over what the focused box holds (Ctrl+A first); ASCII only.
void TypeKeys(const QString &text)
{
    XInput::Key('a', {0xffe3}); // Control_L
    for (QChar ch : text)
        XInput::Key(ch.unicode());
    XInput::Settle();
}

// 内金額 and a discount left by Tab, each left by a click on 反映 and each ended by Enter: the
// entry the box cannot read is refused with its message and the box keeps its value; the click
// saves nothing and Enter does not move on.
TEST_F(EstimateUnderXTest, RefusedEntriesUnderRealKeysAndClicks)
{
    SKIP_WITHOUT_X();
    const QString estId = StoreEstimate();
    auto f = OpenShown(estId);
    ASSERT_NE(f, nullptr);
    const QString payment = f->numPartialPayment->Value();
    const QString amount = QStringLiteral("「内金額」に0～999,999,999の数値を入力して下さい。");

    f->numPartialPayment->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return f->numPartialPayment->hasFocus(); }));
    TypeKeys(QStringLiteral("1,23"));
    Msgs().ExpectMsg(101, amount);
    XInput::Key(XInput::Tab);
    ASSERT_TRUE(XInput::WaitFor([&] { return !f->numPartialPayment->hasFocus(); }));
    XInput::Settle();
    Msgs().Verify();
    EXPECT_EQ(f->numPartialPayment->Value(), payment);

    f->tabCsEst->SetTab(frmCsEstimate::TabSchedule);
    f->cboDiscount1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return f->cboDiscount1->hasFocus(); }));
    TypeKeys(QStringLiteral("-10"));
    Msgs().ExpectMsg(101, QStringLiteral("「（基本価格＋製作要素）の１つ目の％」に0～100の整数を入力して下さい。"));
    XInput::Key(XInput::Tab);
    ASSERT_TRUE(XInput::WaitFor([&] { return !f->cboDiscount1->hasFocus(); }));
    XInput::Settle();
    Msgs().Verify();
    EXPECT_EQ(f->cboDiscount1->currentText(), QStringLiteral("95"));
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("479,985"));

    // A click on 反映 while the box holds an entry it refuses: the refusal once, the box keeps its
    // value and the focus, nothing is stored and nothing more said; the next 反映 saves.
    const struct {
        int tab;
        QWidget *box;
        const char *typed;
        QString message;
        std::function<QString()> shown;
    } clicks[] = {
        {frmCsEstimate::TabBasic, f->numPartialPayment, "12,34", amount, [&] { return f->numPartialPayment->Value(); }},
        {frmCsEstimate::TabSchedule, f->cboDiscount1, "150",
         QStringLiteral("「（基本価格＋製作要素）の１つ目の％」に0～100の整数を入力して下さい。"),
         [&] { return f->cboDiscount1->currentText(); }},
    };
    const auto stored = [&] {
        Recordset rs = Conn()->OpenRecordset(
            QStringLiteral("SELECT [更新日], [基本割引1] FROM [顧客見積情報] WHERE [見積ID] = '%1'").arg(estId));
        return rs.Value(0) + '|' + rs.Value(1);
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.typed);
        f->tabCsEst->SetTab(c.tab);
        const QString old = c.shown();
        const QString before = stored();
        c.box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(XInput::WaitFor([&] { return c.box->hasFocus(); }));
        TypeKeys(QString::fromLatin1(c.typed));
        Msgs().ExpectMsg(101, c.message);
        XInput::Click(f->cmdExec);
        ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); }));
        EXPECT_TRUE(XInput::WaitFor([&] { return c.box->hasFocus(); })) << "the focus back in the box";
        XInput::Settle();
        Msgs().Verify();
        EXPECT_EQ(c.shown(), old);
        EXPECT_EQ(stored(), before);
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        XInput::Click(f->cmdExec);
        ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); }));
        XInput::Settle();
        Msgs().Verify();

        // Enter after a refusal leaves the focus in the box.
        c.box->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(XInput::WaitFor([&] { return c.box->hasFocus(); }));
        TypeKeys(QString::fromLatin1(c.typed));
        Msgs().ExpectMsg(101, c.message);
        XInput::Key(XInput::Return);
        ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); }));
        XInput::Settle();
        Msgs().Verify();
        EXPECT_TRUE(c.box->hasFocus()) << "Enter moved on from the refused box";
        EXPECT_EQ(c.shown(), old);
    }
}

// A real click on 反映, and its key, while a 価格 cell's editor holds an entry the cell refuses:
// the refusal once, the cell keeps its value, the grid the focus with the editor open on the cell
// again, nothing is stored and nothing more said; the next 反映 saves.
TEST_F(EstimateUnderXTest, RefusedCellStopsTheSaveByClickOrKey)
{
    SKIP_WITHOUT_X();
    auto f = OpenShown(StoreEstimate());
    ASSERT_NE(f, nullptr);
    f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
    ChooseItem(*f, frmCsEstimate::TabMkElm, "1");
    FlexGrid *grid = f->flxMkElm;
    const int col = frmCsEstimate::McPrice;
    const QString old = grid->TextMatrix(1, col);
    const auto save = [&](bool byKey) {
        if (byKey)
            XInput::Key('u', {XInput::AltL});
        else
            XInput::Click(f->cmdExec);
    };
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "反映 by its key" : "反映 clicked");
        const QString stored = DatabaseText(Conn());
        grid->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }));
        ASSERT_TRUE(grid->EditCell(1, col));
        ASSERT_TRUE(XInput::WaitFor([&] { return grid->Editor() && grid->Editor()->hasFocus(); }));
        TypeKeys(QStringLiteral("123456789"));
        Msgs().ExpectMsg(101, QStringLiteral("1行目の「価格」に99,999,999以内の整数を入力して下さい。"));
        save(byKey);
        ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); }));
        EXPECT_TRUE(XInput::WaitFor([&] { return grid->IsEditing() && grid->Editor()->hasFocus(); }))
            << "the editor open on the cell again";
        XInput::Settle();
        Msgs().Verify();
        EXPECT_EQ(grid->TextMatrix(1, col), old);
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->Col(), col);
        EXPECT_EQ(DatabaseText(Conn()), stored);

        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        save(byKey);
        ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); }));
        XInput::Settle();
        Msgs().Verify();
    }
}

// One click on the cell already current, then typing at once (before a double click could have
// come): the keys replace what the cell held, none lost, on a typed list cell (請求先ｺｰﾄﾞ), a text
// cell (原材料等) and a number cell (数量); F4 opens a list cell's list.
TEST_F(EstimateUnderXTest, TypingAtOnceAfterAClickOnTheCurrentCellKeepsEveryKey)
{
    SKIP_WITHOUT_X();
    auto f = OpenShown(StoreEstimate());
    ASSERT_NE(f, nullptr);
    ChooseItem(*f, frmCsEstimate::TabMkElm, "1");
    const struct {
        const char *name;
        int tab;
        FlexGrid *grid;
        int col;
        const char *typed;
    } cells[] = {
        {"請求先ｺｰﾄﾞ", frmCsEstimate::TabBasic, f->flxIns, frmCsEstimate::BcClaimCd, "0003"},
        {"原材料等", frmCsEstimate::TabMkElm, f->flxMkElm, frmCsEstimate::McMaterials, "abc"},
        {"数量", frmCsEstimate::TabMkElm, f->flxMkElm, frmCsEstimate::McSuryo, "27"},
    };
    for (const auto &cell : cells) {
        SCOPED_TRACE(cell.name);
        f->tabCsEst->SetTab(cell.tab);
        FlexGrid *grid = cell.grid;
        grid->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }));
        grid->SetCurrentCell(1, cell.col);
        XInput::Settle();
        const QModelIndex at = grid->model()->index(1 - grid->FixedRows(), cell.col - grid->FixedCols());
        ASSERT_TRUE(XInput::WaitActivePlaced(f.get(), 20000));
        QSignalSpy pressed(grid, &QAbstractItemView::pressed);
        XInput::Click(grid->viewport(), grid->visualRect(at).center());
        XInput::WaitFor([&] { return pressed.count() > 0; }, 2000); // the keys follow at once
        ASSERT_EQ(pressed.count(), 1) << "the click did not reach the cell";
        const QString want = QString::fromLatin1(cell.typed);
        for (const QChar key : want)
            XInput::Key(key.unicode());
        const auto typed = [&] {
            QWidget *editor = grid->Editor();
            if (auto *combo = qobject_cast<QComboBox *>(editor))
                return combo->currentText();
            auto *line = qobject_cast<QLineEdit *>(editor);
            return line ? line->text() : QString();
        };
        XInput::WaitFor([&] { return typed().endsWith(want); });
        QTest::qWait(QApplication::doubleClickInterval() + 100); // the view's wait for a double click is over
        XInput::Settle();
        EXPECT_EQ(typed(), want);
        XInput::Key(XInput::Escape);
        ASSERT_TRUE(XInput::WaitFor([&] { return !grid->IsEditing(); }));
        EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(1, cell.col));
    }

    // F4 at once after a click on the current list cell opens its list.
    f->tabCsEst->SetTab(frmCsEstimate::TabBasic);
    FlexGrid *grid = f->flxIns;
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }));
    grid->SetCurrentCell(1, frmCsEstimate::BcInsNm);
    XInput::Settle();
    QSignalSpy pressed(grid, &QAbstractItemView::pressed);
    const QModelIndex at = grid->model()->index(1 - grid->FixedRows(), frmCsEstimate::BcInsNm - grid->FixedCols());
    XInput::Click(grid->viewport(), grid->visualRect(at).center());
    XInput::WaitFor([&] { return pressed.count() > 0; }, 2000);
    ASSERT_EQ(pressed.count(), 1) << "the click did not reach the cell";
    XInput::Key(0xffc1);                                                                   // F4
    XInput::WaitFor([&] { return qobject_cast<QComboBox *>(grid->Editor()) != nullptr; }); // F4 goes through the server
    auto *list = qobject_cast<QComboBox *>(grid->Editor());
    ASSERT_NE(list, nullptr) << "F4 opened no editor";
    EXPECT_TRUE(XInput::WaitFor([&] { return XInput::ListOpen(list); })) << "F4 opened no list";
    XInput::Key(XInput::Escape);
    XInput::WaitFor([&] { return !XInput::ListOpen(list); });
    XInput::Key(XInput::Escape);
    EXPECT_TRUE(XInput::WaitFor([&] { return !grid->IsEditing(); }));
}

// A screen that hides with the focus in its billing grid, another window of the program taking
// the focus: the grid is not left (no handler of a closing screen runs), as a box reads nothing.
TEST_F(EstimateUnderXTest, AGridOfAClosingWindowIsNotLeft)
{
    SKIP_WITHOUT_X();
    QWidget other;
    auto *box = new QLineEdit(&other);
    other.resize(200, 60);
    ASSERT_TRUE(XInput::ShowActive(&other));
    auto f = XInput::NewScreenShown<frmCsEstimate>();
    ASSERT_NE(f, nullptr);
    FlexGrid *grid = f->flxIns;
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus(); }));
    QSignalSpy left(grid, &FlexGrid::LeaveGrid);
    f->hide();
    other.activateWindow();
    ASSERT_TRUE(XInput::WaitFor([&] { return box->hasFocus(); }));
    XInput::Settle();
    EXPECT_EQ(left.count(), 0);
}

// 見本 太郎's claim (47,998 received on 2026/03/13) across real clicks out of the billing grid:
// his name corrected to 見本 花子 keeps the claim; his row emptied sets it aside; his name typed
// back into the row brings it back without a question. Typed into row 4 while row 3 shows 見本
// 花子, it takes nothing: row 3 keeps the claim it carries, and 反映 asks, naming both rows. Each
// 反映 stores what the claim rows show.
TEST_F(EstimateUnderXTest, ClaimFollowsItsPayerAcrossRealClicksOutOfTheGrid)
{
    SKIP_WITHOUT_X();
    using F = frmCsEstimate;
    SampleEstimatesOfOneCustomer samples;
    for (const int into : {3, 4}) {
        SCOPED_TRACE(into);
        SampleEstimate sample = MakeSampleEstimate();
        samples.Store(sample);
        const QString estId = sample.Est.EstId;
        auto f = OpenShown(estId);
        ASSERT_NE(f, nullptr);
        FlexGrid *grid = f->flxIns;
        QSignalSpy left(grid, &FlexGrid::LeaveGrid);
        const auto leaveByClick = [&] {
            const qsizetype was = left.count();
            XInput::Click(grid);
            ASSERT_TRUE(XInput::WaitFor([&] { return grid->hasFocus() || grid->IsEditing(); }));
            XInput::Click(f->txtTelNo);
            ASSERT_TRUE(XInput::WaitFor([&] { return left.count() > was; }));
            XInput::Settle();
        };
        const auto payment = [&](int row) {
            return f->idtPayDate[row - 1]->Value() + '|' + QString::number(f->numPayPrice[row - 1]->Number());
        };
        ASSERT_TRUE(ScreenDriving::TypeInCell(grid, 3, F::BcClaimNm, QStringLiteral("見本 花子")));
        leaveByClick();
        EXPECT_EQ(payment(3), QStringLiteral("2026/03/13|47998"));
        if (into == 3) {
            ASSERT_TRUE(ScreenDriving::ChooseInCell(grid, 3, F::BcInsNm, QString()));
            leaveByClick();
        }
        ASSERT_TRUE(ScreenDriving::ChooseInCell(grid, into, F::BcInsNm, QStringLiteral("自己負担")));
        ASSERT_TRUE(ScreenDriving::TypeInCell(grid, into, F::BcClaimNm, QStringLiteral("見本 太郎")));
        leaveByClick();
        EXPECT_EQ(payment(3), QStringLiteral("2026/03/13|47998"));
        if (into == 4) {
            EXPECT_EQ(payment(4), QStringLiteral("|0"));
            Msgs().ExpectBox(
                QStringLiteral("登録済の請求が別の請求先の名前で登録されます。\r\nこのまま登録しますか？\r\n\r\n"
                               "3行目　請求先：見本 花子（登録済の請求先：見本 太郎）\r\n"
                               "　請求金額：47,998　請求書発行日：2026/03/12\r\n"
                               "　領収金額：47,998　入金日：2026/03/13\r\n"
                               "4行目　請求先：見本 太郎（新しい請求）"),
                vbYes);
        }
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        XInput::Click(f->cmdExec);
        ASSERT_TRUE(XInput::WaitFor([&] { return Msgs().AllMet(); }));
        XInput::Settle();
        Msgs().Verify();
        Recordset rs = Conn()->OpenRecordset(
            QStringLiteral("SELECT [請求先], [入金日], [領収金額] FROM [顧客見積請求] WHERE [見積ID] = '%1' AND "
                           "[法別No] = 99 ORDER BY [請求No]")
                .arg(estId));
        QStringList stored;
        for (; !rs.Eof(); rs.MoveNext())
            stored << rs.Value(0) + '|' + rs.Value(1).left(10) + '|' + rs.Value(2);
        const QStringList want = into == 3 ? QStringList{"見本 太郎|2026/03/13|47998"}
                                           : QStringList{"見本 花子|2026/03/13|47998", "見本 太郎||0"};
        EXPECT_EQ(stored, want);
    }
}

} // namespace
