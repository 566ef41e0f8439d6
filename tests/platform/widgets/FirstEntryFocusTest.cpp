// A dialog opens with the focus in its first entry in reading order, whatever it made first: not
// on a button made before the boxes, a read-only box or the row of a tab strip; a focus its load
// step gave stays, and a dialog with no entry opens on its first control that is no button.
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/FirstEntryFocus.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// 未払 made first, then a read-only box, the tab strip with a box on its first page, then 反映.
struct Screen : QDialog {
    Screen()
    {
        cmdUnpaid = new QPushButton(QStringLiteral("未払"), this);
        txtShown = new ImText(this);
        txtShown->setReadOnly(true);
        tabs = new TabStrip(this);
        QWidget *page = tabs->AddTab(QStringLiteral("基本情報"));
        txtName = new ImText(page);
        (new QVBoxLayout(page))->addWidget(txtName);
        cmdExec = new QPushButton(QStringLiteral("反映(&U)"), this);
        auto *lay = new QVBoxLayout(this);
        for (QWidget *w : std::initializer_list<QWidget *>{txtShown, tabs, cmdUnpaid, cmdExec})
            lay->addWidget(w);
    }
    QPushButton *cmdUnpaid, *cmdExec;
    ImText *txtShown, *txtName;
    TabStrip *tabs;
};

QWidget *FocusWhenShown(QDialog &d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    return QApplication::focusWidget();
}

TEST(FirstEntryFocusTest, DialogsOpenInTheirFirstEntry)
{
    FirstEntryFocus::Install();
    {
        Screen s;
        EXPECT_EQ(FirstEntryFocus::FirstEntry(&s), s.txtName);
        EXPECT_EQ(FocusWhenShown(s), s.txtName);
    }
    {
        // The load step put the focus on 反映 itself: it stays.
        Screen s;
        s.cmdExec->setFocus();
        EXPECT_EQ(FocusWhenShown(s), s.cmdExec);
    }
    {
        // Only buttons and a list: the list.
        QDialog d;
        auto *ok = new QPushButton(QStringLiteral("OK"), &d);
        auto *list = new QListWidget(&d);
        auto *lay = new QVBoxLayout(&d);
        lay->addWidget(ok);
        lay->addWidget(list);
        EXPECT_EQ(FocusWhenShown(d), list);
    }
    FirstEntryFocus::Remove();
    {
        // Without it, Qt's own choice: the first made.
        Screen s;
        EXPECT_EQ(FocusWhenShown(s), s.cmdUnpaid);
    }
}

} // namespace
