// Every screen opens with the caret in its first entry box, under a real X server with a window
// manager (where the window manager's activation gives the focus as on a workshop's desktop): the
// menu's screens as the menu opens them, the editors and dialogs as their openers do, the
// estimate editor new and with a paid estimate. No screen opens with the focus on a button or a
// tab strip, so that the clerk's first keys type into the screen and the first Enter presses
// nothing (the paid estimate's first Enters once answered 未払's question with はい).
#include "support/app/AppFixture.h"
#include "support/app/EstimateFixture.h"
#include "support/app/MenuScreens.h"
#include "xserver/XInput.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "billing/frmCsPayList.h"
#include "billing/frmCsUrikakeList.h"
#include "core/SharedInstances.h"
#include "customers/clsChart.h"
#include "customers/clsCustomerManager.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerChart.h"
#include "estimates/frmCalcPrice.h"
#include "estimates/frmCsEstimate.h"
#include "masters/clsDoctor.h"
#include "masters/clsOrder.h"
#include "platform/widgets/FirstEntryFocus.h"
#include "pricescreens/frmKakakuKI.h"
#include "statistics/frmStMoneyEndList.h"
#include "templates/frmMsEstimate.h"
#include "templates/frmMstEstimateDialog.h"
#include "ui/frmSelectList.h"

#include <QAbstractButton>
#include <QApplication>
#include <iostream>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <functional>

namespace {

using MenuScreens::NameOf;

// The control with the focus once the screen is shown as the active window (a combo box's own
// line edit counts as the combo box).
QWidget *FocusOnOpening(QWidget *screen)
{
    if (!XInput::ShowActive(screen))
        return nullptr;
    XInput::WaitFor([&] { return screen->focusWidget() && screen->focusWidget()->hasFocus(); });
    XInput::Settle();
    QWidget *focus = QApplication::focusWidget();
    if (auto *combo = focus ? qobject_cast<QComboBox *>(focus->parentWidget()) : nullptr)
        return combo;
    return focus;
}

class FirstFocusUnderXTest : public AppFixture {
protected:
    // Shows the screen: the focus is on its first entry in the order Enter walks (or, on a screen
    // without one, on a list or a calendar), never on a button or a tab strip. 受注先一覧 alone
    // opens on 反映, as its own design has it (its grid comes after its buttons).
    void ExpectOpensInFirstEntry(QWidget *screen)
    {
        const std::string name = NameOf(screen).toStdString();
        QWidget *focus = FocusOnOpening(screen);
        opened << NameOf(screen) + QStringLiteral(":") + NameOf(focus);
        ASSERT_NE(focus, nullptr) << name;
        EXPECT_TRUE(screen->grab().save(ArtifactPath(QStringLiteral("focus-%1.png").arg(NameOf(screen)))));
        if (NameOf(screen) == QStringLiteral("frmOrderData")) {
            EXPECT_EQ(NameOf(focus), QStringLiteral("cbExec"));
            return;
        }
        EXPECT_FALSE(qobject_cast<QAbstractButton *>(focus) || qobject_cast<QTabBar *>(focus))
            << name << " opens on " << NameOf(focus).toStdString();
        // The first box, list or editable grid in the order Enter walks.
        QWidget *first = FirstEntryFocus::FirstEntry(screen);
        ASSERT_NE(first, nullptr) << name;
        EXPECT_EQ(NameOf(focus), NameOf(first)) << name << " opens in another box than its first";
    }
    QStringList opened;
};

// The menu's screens, each as the menu opens it.
TEST_F(FirstFocusUnderXTest, EveryMenuScreenOpensInItsFirstEntryBox)
{
    SKIP_WITHOUT_X();
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    MenuScreens::OpenEach(menu, Msgs(), [&](QDialog *d) { ExpectOpensInFirstEntry(d); });
    EXPECT_EQ(opened.size(), MenuScreens::kCount) << opened.join(u' ').toStdString();
}

// The editors and dialogs the screens open, and the estimate editor with a paid estimate (which
// opened on 未払).
TEST_F(FirstFocusUnderXTest, EveryEditorAndDialogOpensInItsFirstEntryBox)
{
    SKIP_WITHOUT_X();
    SampleEstimate sample = MakeSampleEstimate();
    StoreSampleEstimate(sample);
    const std::function<std::unique_ptr<QDialog>()> screens[] = {
        [&] {
            auto f = std::make_unique<frmCsEstimate>();
            f->SetEditMode(1);
            f->SetEstId(sample.Est.EstId);
            EXPECT_TRUE(f->Loaded());
            return f;
        },
        [&] {
            auto f = std::make_unique<frmCustomer>();
            f->SetEditMode(1);
            f->SetCustId(sample.Cust.CustId);
            f->SetCustSubId(static_cast<int16_t>(sample.Cust.CustSubId.toInt()));
            EXPECT_TRUE(f->Loaded());
            return f;
        },
        [] {
            auto f = std::make_unique<frmMsEstimate>();
            f->SetEditMode(0);
            f->SetProductId(QString());
            EXPECT_TRUE(f->Loaded());
            return f;
        },
        [] {
            auto f = std::make_unique<frmCalcPrice>();
            f->SetAskDiff(70000);
            EXPECT_TRUE(f->Loaded());
            return f;
        },
        [] {
            auto f = std::make_unique<frmMstEstimateDialog>();
            f->SetProductCd(QStringLiteral("A001"));
            EXPECT_TRUE(f->Loaded());
            return f;
        },
        [] {
            auto f = std::make_unique<frmSelectList>();
            f->SetTblName(QStringLiteral("顧客"));
            f->SetRecordset(Shared<clsCustomerManager>().GetSelectList(QString(), QStringLiteral("[顧客番号]")));
            f->Load();
            return f;
        },
        [] { return std::make_unique<frmCsPayList>(); },
        [] { return std::make_unique<frmCsUrikakeList>(); },
        [] { return std::make_unique<frmStMoneyEndList>(); },
        [] {
            auto f = std::make_unique<frmKakakuKI>();
            f->SetEditMode(0);
            EXPECT_TRUE(f->Loaded());
            return f;
        },
    };
    for (const auto &make : screens) {
        std::unique_ptr<QDialog> f = make();
        ExpectOpensInFirstEntry(f.get());
        f->hide();
    }
    std::cerr << opened.join(u' ').toStdString() << std::endl;
}

} // namespace
