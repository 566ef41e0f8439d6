// The one gate before every command: a button's Alt+letter, a click on it and Space or Enter on it
// ask the window's take check first (EntryRefusals::TakeBeforeLeaving); refused, the button is not
// pressed. The buttons that take no focus (the ▼ beside a cell) and those that are a part of
// another control pass without it.
#include "platform/widgets/CommandsTakeEntry.h"
#include "platform/widgets/EntryRefusals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class CommandsTakeEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CommandsTakeEntry::Install();
        EntryRefusals::SetTakeCheck([this](QWidget *window) {
            ++m_asked;
            m_window = window;
            return m_takes;
        });
        auto *lay = new QVBoxLayout(&m_screen);
        m_box = new QLineEdit(&m_screen);
        m_print = new QPushButton(QStringLiteral("印刷(&P)"), &m_screen);
        m_beside = new QPushButton(QStringLiteral("▼"), &m_screen);
        m_beside->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(m_box);
        lay->addWidget(m_print);
        lay->addWidget(m_beside);
        m_screen.show();
        QApplication::setActiveWindow(&m_screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_screen));
        m_box->setFocus();
    }
    void TearDown() override
    {
        EntryRefusals::SetTakeCheck({});
        CommandsTakeEntry::Remove();
    }

    QWidget m_screen;
    QLineEdit *m_box = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_beside = nullptr;
    bool m_takes = false;
    int m_asked = 0;
    QWidget *m_window = nullptr;
};

TEST_F(CommandsTakeEntryTest, EveryWayToRunACommandAsksFirst)
{
    QSignalSpy clicked(m_print, &QAbstractButton::clicked);
    const auto runBy = [&](const char *way) {
        SCOPED_TRACE(way);
        const std::string w(way);
        if (w == "Alt+P") {
            QTest::keyClick(m_box, Qt::Key_P, Qt::AltModifier);
            QTest::qWait(150); // a shortcut's press shows for a moment before it clicks
        } else if (w == "click") {
            QTest::mouseClick(m_print, Qt::LeftButton);
        } else {
            m_print->setFocus();
            QTest::keyClick(m_print, w == "Space" ? Qt::Key_Space : Qt::Key_Return);
            m_box->setFocus();
        }
    };
    for (const char *way : {"Alt+P", "click", "Space"}) {
        // Refused: asked once, the button not pressed, the focus where it was.
        m_takes = false;
        m_asked = 0;
        clicked.clear();
        runBy(way);
        EXPECT_EQ(m_asked, 1) << way;
        EXPECT_EQ(m_window, &m_screen) << way;
        EXPECT_EQ(clicked.count(), 0) << way;
        // The letter leaves the focus where it is (a click or Space moved it to the button, and
        // the refusal's own notice brings it back to the box).
        if (std::string(way) == "Alt+P") {
            EXPECT_TRUE(m_box->hasFocus()) << way;
        }
        // Taken: the command runs.
        m_takes = true;
        m_asked = 0;
        runBy(way);
        EXPECT_EQ(m_asked, 1) << way;
        EXPECT_EQ(clicked.count(), 1) << way;
    }
}

TEST_F(CommandsTakeEntryTest, ButtonsBesideTheEntryAndPartsOfControlsPass)
{
    // The ▼ beside a cell takes no focus: it acts on the entry itself.
    QSignalSpy beside(m_beside, &QAbstractButton::clicked);
    QTest::mouseClick(m_beside, Qt::LeftButton);
    EXPECT_EQ(beside.count(), 1);
    // A tab bar's own arrows are part of it.
    auto *bar = new QTabBar(&m_screen);
    bar->show();
    auto *arrow = new QToolButton(bar);
    arrow->show();
    QSignalSpy part(arrow, &QAbstractButton::clicked);
    QTest::mouseClick(arrow, Qt::LeftButton);
    EXPECT_EQ(part.count(), 1);
    EXPECT_EQ(m_asked, 0);
}

} // namespace
