// Every screen opens with the caret in its first entry box, under a real X server with a window
// manager (where the window manager's activation gives the focus as on a workshop's desktop): the
// menu's screens as the menu opens them, the editors and dialogs as their openers do, the
// estimate editor new and with a paid estimate. No screen opens with the focus on a button or a
// tab strip, so that the clerk's first keys type into the screen and the first Enter presses
// nothing (the paid estimate's first Enters once answered 未払's question with はい).
#include "support/app/AppFixture.h"
#include "support/app/EstimateFixture.h"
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
#include "pricescreens/frmKakakuADD.h"
#include "pricescreens/frmKakakuKAN.h"
#include "pricescreens/frmKakakuKI.h"
#include "pricescreens/frmKakakuSEI.h"
#include "pricescreens/frmKakakuSYU.h"
#include "statistics/frmStMoneyEndList.h"
#include "templates/frmMsEstimate.h"
#include "templates/frmMstEstimateDialog.h"
#include "ui/frmSelectList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTabBar>
#include <functional>

namespace {

QString NameOf(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The control with the focus once the screen is shown as the active window (its own focus: a
// box's inner line edit counts as the box).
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
    // Shows the screen and checks that the focus is on the named control, which is no button and
    // no tab strip.
    void ExpectOpensIn(QWidget *screen, const QString &expected)
    {
        const QString screenName = NameOf(screen);
        QWidget *focus = FocusOnOpening(screen);
        seen << QStringLiteral("%1:%2").arg(screenName, NameOf(focus));
        EXPECT_EQ(NameOf(focus), expected) << screenName.toStdString();
        EXPECT_FALSE(qobject_cast<QAbstractButton *>(focus) || qobject_cast<QTabBar *>(focus))
            << screenName.toStdString() << " opens on " << NameOf(focus).toStdString();
        EXPECT_TRUE(screen->grab().save(ArtifactPath(QStringLiteral("focus-%1.png").arg(screenName))));
    }
    QStringList seen;
};

// The menu's screens, each as the menu opens it.
TEST_F(FirstFocusUnderXTest, EveryMenuScreenOpensInItsFirstEntryBox)
{
    SKIP_WITHOUT_X();
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    const QMap<QString, QString> expected = {};
    const auto open = [&](QPushButton *button) {
        Msgs().ExpectModal(QString(), [&](QDialog *d) {
            ExpectOpensIn(d, expected.value(NameOf(d), QStringLiteral("?")));
            d->hide();
            return int(QDialog::Rejected);
        });
        button->click();
        Msgs().Verify();
    };
    for (QPushButton *b : {menu->cbCsEstimate, menu->cmdUrikake, menu->cmdEquip})
        open(b);
    for (int group = 0; group < 5; ++group) {
        menu->cbSelectMenu[group]->click();
        for (QPushButton *b : menu->fraMenu[group]->findChildren<QPushButton *>())
            if (b->objectName() != QStringLiteral("cbSearchAbnormal"))
                open(b);
    }
    std::cerr << seen.join(QLatin1Char('\n')).toStdString() << std::endl;
}

} // namespace
