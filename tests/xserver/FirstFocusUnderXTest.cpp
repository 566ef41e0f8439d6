// Every screen opens with the caret in its first entry box, under a real X server with a window
// manager (where the window manager's activation gives the focus as on a workshop's desktop): the
// menu's screens as the menu opens them, the editors and dialogs as their openers do, the
// estimate editor new and with a paid estimate. No screen opens with the focus on a button or a
// tab strip, so that the clerk's first keys type into the screen and the first Enter presses
// nothing (the paid estimate's first Enters once answered 未払's question with はい). A key typed
// right after the opening lands in that box: the master lists open on the first text cell of
// their first row (the new-entry row while a list is empty), never on the 無効 or 削除 tick,
// which the first Space flipped. A date box holding the digit refuses it as the clerk closes its
// screen, which stays open; a screen hidden or destroyed with the digit typed says nothing.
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
#include "masterscreens/frmMasterList.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/FirstEntryFocus.h"
#include "platform/widgets/ImValueBox.h"
#include "pricescreens/frmKakakuKI.h"
#include "statistics/frmStMoneyEndList.h"
#include "templates/frmMsEstimate.h"
#include "templates/frmMstEstimateDialog.h"
#include "ui/frmSelectList.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <functional>
#include <iostream>

namespace {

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

// What every control of the window that takes typing shows: a box's text, a list's choice, a
// grid's open editor and its cell. A control a key changed differs between two readings.
QHash<QWidget *, QString> Showing(QWidget *screen)
{
    QHash<QWidget *, QString> out;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *line = qobject_cast<QLineEdit *>(w))
            out[w] = line->text();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            out[w] = QString::number(combo->currentIndex()) + u'|' + combo->currentText();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            out[w] = spin->text();
        else if (auto *area = qobject_cast<QPlainTextEdit *>(w))
            out[w] = area->toPlainText();
        else if (auto *text = qobject_cast<QTextEdit *>(w))
            out[w] = text->toPlainText();
        else if (auto *grid = qobject_cast<FlexGrid *>(w))
            out[w] =
                QStringLiteral("%1,%2%3").arg(grid->Row()).arg(grid->Col()).arg(grid->IsEditing() ? " editing" : "");
    }
    return out;
}

// The control of the reading order that holds w (a combo box holds its line, a grid its editor).
QWidget *EntryHolding(QWidget *w, const QList<QWidget *> &order)
{
    for (QWidget *p = w; p; p = p->isWindow() ? nullptr : p->parentWidget())
        if (order.contains(p))
            return p;
    return w;
}

// The key typed after each opening: a digit, which every kind of entry box takes.
constexpr unsigned kTyped = '1';

class FirstFocusUnderXTest : public AppFixture {
protected:
    // Shows the screen: the focus is on its first entry in the order Enter walks (or, on a screen
    // without one, on a list or a calendar), never on a button or a tab strip. Then types one key,
    // which lands there and nowhere else: the box shows it, or a master list opens its editor
    // with it on the cell the clerk types into first.
    void ExpectOpensInFirstEntry(QWidget *screen)
    {
        const std::string name = MenuScreens::NameOf(screen).toStdString();
        QWidget *focus = FocusOnOpening(screen);
        opened << MenuScreens::NameOf(screen) + QStringLiteral(":") + MenuScreens::NameOf(focus);
        ASSERT_NE(focus, nullptr) << name;
        EXPECT_FALSE(qobject_cast<QAbstractButton *>(focus) || qobject_cast<QTabBar *>(focus))
            << name << " opens on " << MenuScreens::NameOf(focus).toStdString();
        // The first box, list or editable grid in the order Enter walks.
        QWidget *first = FirstEntryFocus::FirstEntry(screen);
        ASSERT_NE(first, nullptr) << name;
        EXPECT_EQ(MenuScreens::NameOf(focus), MenuScreens::NameOf(first))
            << name << " opens in another box than its first";

        const QList<QWidget *> order = EnterMovesOn::ReadingOrder(screen);
        const QHash<QWidget *, QString> before = Showing(screen);
        XInput::Key(kTyped);
        XInput::WaitFor([&] { return Showing(screen) != before; });
        XInput::Settle();
        EXPECT_TRUE(screen->grab().save(ArtifactPath(QStringLiteral("focus-%1.png").arg(MenuScreens::NameOf(screen)))));
        const QHash<QWidget *, QString> after = Showing(screen);
        QStringList landed;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value()) {
                const QString holder = MenuScreens::NameOf(EntryHolding(it.key(), order));
                if (!landed.contains(holder))
                    landed << holder;
            }
        typed << MenuScreens::NameOf(screen) + QStringLiteral(":") + landed.join(u'+');
        // A list or ledger grid (a picker, 売掛台帳) has no cell a typed digit goes into: the key
        // changes nothing else there. A box and a master list take it.
        auto *list = qobject_cast<frmMasterList *>(screen);
        auto *grid = qobject_cast<FlexGrid *>(first);
        if (grid && !list) {
            EXPECT_TRUE(landed.isEmpty() || landed == QStringList{MenuScreens::NameOf(first)})
                << name << ": the key landed elsewhere";
            EXPECT_TRUE(first->hasFocus()) << name;
            grid->FinishEdit(false);
            return;
        }
        EXPECT_EQ(landed, QStringList{MenuScreens::NameOf(first)}) << name << ": the typed key landed elsewhere";
        // A date box left with the one digit refuses it as no date, naming itself, as the clerk
        // closes the screen: the screen stays open with the clerk in the box. The digit typed
        // again, a screen that hides or goes reads nothing and says nothing (the caller hides it or
        // destroys it).
        if (auto *date = qobject_cast<ImDate *>(first)) {
            Msgs().ExpectMsg(101);
            screen->close();
            Msgs().Verify();
            EXPECT_TRUE(screen->isVisible()) << name << " closed past a refused entry";
            EXPECT_TRUE(XInput::WaitFor([&] { return date->hasFocus(); })) << name << ": the clerk is not in the box";
            XInput::Key('a', {XInput::ControlL}); // over the old value it has back
            XInput::Key(kTyped);
            EXPECT_TRUE(XInput::WaitFor([&] { return date->text() == QChar(kTyped); })) << name;
        }
        if (grid) {
            EXPECT_TRUE(grid->IsEditing()) << name << ": the typed key opened no editor";
            auto *editor = grid->Editor();
            auto *line = editor ? qobject_cast<QLineEdit *>(editor) : nullptr;
            if (auto *combo = editor ? qobject_cast<QComboBox *>(editor) : nullptr)
                line = combo->lineEdit();
            EXPECT_TRUE(line && line->text().contains(QChar(kTyped))) << name;
            // A master list: the first text cell of the first row (the new-entry row when empty).
            int firstText = -1;
            for (int c = 0; c < list->Description().columns.size() && firstText < 0; ++c)
                if (list->Description().columns[c].role == MasterListColumn::Role::Text)
                    firstText = c;
            EXPECT_EQ(std::pair(grid->Row(), grid->Col()), std::pair(1, firstText)) << name;
            grid->FinishEdit(false);
        }
    }
    QStringList opened;
    QStringList typed;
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
    std::cerr << typed.join(u' ').toStdString() << std::endl;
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
        f.reset(); // destroyed as it shows
        XInput::Settle();
    }
    std::cerr << opened.join(u' ').toStdString() << std::endl;
    std::cerr << typed.join(u' ').toStdString() << std::endl;
}

} // namespace
