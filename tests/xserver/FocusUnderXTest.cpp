// The editors under a real X server with a window manager, driven by real key presses and
// clicks: opening the side box's list (Alt+Down or a click) and closing it with Esc is no
// leaving of the box and leaves the disease name alone; choosing a side from the list and
// moving on puts the side word in once; Enter moves on from a box but keeps its meaning in a
// grid's cell editor; a grid cell's list opened and closed keeps the focus in the grid.
#include "customers/CustomerScreenFixture.h"
#include "estimates/editor/CsEstimateFixture.h"
#include "xserver/XInput.h"

#include "customers/clsChart.h"
#include "customers/frmCustomerChart.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "platform/widgets/ComboListKeys.h"
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "ui/basScreenKit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QSignalSpy>
#include <QTabWidget>

namespace {

#define SKIP_WITHOUT_X()                                                                                               \
    do {                                                                                                               \
        const QString why = XInput::Missing();                                                                         \
        if (!why.isEmpty())                                                                                            \
            GTEST_SKIP() << why.toStdString();                                                                         \
    } while (0)

bool ListOpen(QComboBox *box) { return box->view()->isVisible(); }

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
    ASSERT_TRUE(XInput::WaitFor([&] { return ListOpen(side); })) << (byClick ? "click" : "Alt+Down");
    XInput::Settle();
    EXPECT_EQ(disease->Text(), before) << "the list opened " << (byClick ? "by a click" : "by Alt+Down");
    XInput::Key(XInput::Escape);
    ASSERT_TRUE(XInput::WaitFor([&] { return !ListOpen(side); }));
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
    ASSERT_TRUE(XInput::WaitFor([&] { return ListOpen(side); }));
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
    ASSERT_TRUE(XInput::WaitFor([&] { return !ListOpen(side) && !side->hasFocus(); }))
        << "Enter chose the entry and moved on";
    EXPECT_EQ(side->currentText(), entry);
}

class ChartUnderXTest : public CustomerScreenFixture {
protected:
    void SetUp() override
    {
        CustomerScreenFixture::SetUp();
        EnterMovesOn::Install();
        ComboListKeys::Install();
    }
    void TearDown() override
    {
        ComboListKeys::Remove();
        EnterMovesOn::Remove();
        CustomerScreenFixture::TearDown();
    }
    clsChart chart;
    clsOrder order;
    clsDoctor doctor;
};

TEST_F(ChartUnderXTest, SideListOpenedAndClosedLeavesTheDiseaseName)
{
    SKIP_WITHOUT_X();
    chart.ChartNo = "1";
    chart.DiseaseNm = "右下腿切断";
    frmCustomerChart f;
    f.SetEditMode(0);
    f.SetChart(&chart);
    f.SetOrder(&order);
    f.SetDoctor(&doctor);
    ASSERT_TRUE(f.Loaded());
    ASSERT_TRUE(XInput::ShowActive(&f));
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
    void SetUp() override
    {
        CsEstimateFixture::SetUp();
        EnterMovesOn::Install();
        ComboListKeys::Install();
    }
    void TearDown() override
    {
        ComboListKeys::Remove();
        EnterMovesOn::Remove();
        CsEstimateFixture::TearDown();
    }
};

TEST_F(EstimateUnderXTest, SideListAndGridCellListUnderRealKeys)
{
    SKIP_WITHOUT_X();
    auto f = std::make_unique<frmCsEstimate>();
    f->SetEditMode(0);
    ASSERT_TRUE(f->Loaded());
    ASSERT_TRUE(XInput::ShowActive(f.get()));
    f->txtDiseaseNm->SetText("右下腿切断");
    SetComboText(f->cboLR, QString());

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
    ASSERT_TRUE(XInput::WaitFor([&] { return ListOpen(cell); }));
    XInput::Key(XInput::Escape);
    ASSERT_TRUE(XInput::WaitFor([&] { return !ListOpen(cell); }));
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

} // namespace
