// Enter on a small form of two columns, pressed as keys: the reading order follows the layouts
// (the left column whole before the right, a row left to right, a reversed row from its end),
// buttons beside a box and a frame's buttons are passed over, a choice of radio buttons is
// entered at its chosen button and left as a whole, a check box moves on, after the last field
// the window's command row is reached, and a window without one starts over at its first field.
// In an open list with nothing chosen, Down marks the first entry and Enter alone chooses none.
// Enter presses a focused button, and walks an editable grid's cells before it moves on.
#include "platform/widgets/ComboListKeys.h"
#include "platform/widgets/EnterMovesOn.h"
#include "platform/widgets/FlexGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

template <class W>
W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The form, its widgets made in an order unlike the reading order (as screens add a box later).
struct Form {
    QWidget window;
    QLineEdit *memo = Named(new QLineEdit(&window), "memo");
    QLineEdit *name = Named(new QLineEdit(&window), "name");
    QLineEdit *code = Named(new QLineEdit(&window), "code");
    QPushButton *pick = Named(new QPushButton(QStringLiteral("▼"), &window), "pick");
    QComboBox *side = Named(new QComboBox(&window), "side");
    QRadioButton *first = Named(new QRadioButton(QStringLiteral("当座"), &window), "first");
    QRadioButton *second = Named(new QRadioButton(QStringLiteral("普通"), &window), "second");
    QCheckBox *tick = Named(new QCheckBox(QStringLiteral("有効"), &window), "tick");
    QGroupBox *frame = new QGroupBox(&window);
    QLineEdit *inFrame = Named(new QLineEdit(frame), "inFrame");
    QPushButton *print = Named(new QPushButton(QStringLiteral("印刷"), frame), "print");
    QLineEdit *right = Named(new QLineEdit(&window), "right");
    QLineEdit *left = Named(new QLineEdit(&window), "left");
    QLineEdit *folder = Named(new QLineEdit(&window), "folder");
    QPushButton *browse = Named(new QPushButton(QStringLiteral(". . ."), &window), "browse");
    QPushButton *ok = Named(new QPushButton(QStringLiteral("反映"), &window), "ok");
    QPushButton *close = Named(new QPushButton(QStringLiteral("閉じる"), &window), "close");

    Form()
    {
        side->addItems({QStringLiteral("右"), QStringLiteral("左"), QStringLiteral("両")});
        side->setCurrentIndex(-1);
        second->setChecked(true);
        auto *leftColumn = new QGridLayout;
        auto *codeRow = new QHBoxLayout;
        codeRow->addWidget(code);
        codeRow->addWidget(pick);
        codeRow->addWidget(name);
        leftColumn->addLayout(codeRow, 0, 0);
        leftColumn->addWidget(side, 1, 0);
        auto *kinds = new QHBoxLayout;
        kinds->addWidget(first);
        kinds->addWidget(second);
        leftColumn->addLayout(kinds, 2, 0);
        leftColumn->addWidget(tick, 3, 0);
        auto *frameLayout = new QVBoxLayout(frame);
        frameLayout->addWidget(print);
        frameLayout->addWidget(inFrame);
        auto *rightColumn = new QVBoxLayout;
        rightColumn->addWidget(memo);
        rightColumn->addWidget(frame);
        auto *columns = new QHBoxLayout;
        columns->addLayout(leftColumn);
        columns->addLayout(rightColumn);
        auto *reversed = new QBoxLayout(QBoxLayout::RightToLeft);
        reversed->addWidget(right);
        reversed->addWidget(left);
        auto *folderRow = new QHBoxLayout;
        folderRow->addWidget(folder);
        folderRow->addWidget(browse);
        auto *commands = new QHBoxLayout;
        commands->addWidget(ok);
        commands->addWidget(close);
        auto *root = new QVBoxLayout(&window);
        root->addLayout(columns);
        root->addLayout(reversed);
        root->addLayout(folderRow);
        root->addLayout(commands);
    }
    bool Show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

class EnterMovesOnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnterMovesOn::Install();
        ComboListKeys::Install();
    }
    void TearDown() override
    {
        ComboListKeys::Remove();
        EnterMovesOn::Remove();
    }
};

QString FocusName()
{
    const QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("(nothing)");
}

TEST_F(EnterMovesOnTest, EnterWalksTheFormInReadingOrder)
{
    Form f;
    ASSERT_TRUE(f.Show());
    const QList<QWidget *> walk = {f.code,    f.name, f.side,  f.second, f.tick, f.memo,
                                   f.inFrame, f.left, f.right, f.folder, f.ok};
    f.code->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 0; i + 1 < walk.size(); ++i) {
        ASSERT_EQ(FocusName(), walk[i]->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(FocusName(), walk[i + 1]->objectName()) << "Enter in " << walk[i]->objectName().toStdString();
    }
    // Enter never chose a radio button nor ticked the box.
    EXPECT_TRUE(f.second->isChecked());
    EXPECT_FALSE(f.tick->isChecked());
    // From the choice's other button Enter leaves the choice too.
    f.first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.first, Qt::Key_Return);
    EXPECT_EQ(FocusName(), "tick");
    // Tab still reaches the buttons beside a box.
    f.code->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3 && !f.pick->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(f.pick->hasFocus());
    // Without command buttons Enter in the last field starts over at the first.
    f.ok->hide();
    f.close->hide();
    f.folder->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.folder, Qt::Key_Return);
    EXPECT_EQ(FocusName(), "code");
}

TEST_F(EnterMovesOnTest, AnOpenListWithNothingChosenMarksNothing)
{
    Form f;
    ASSERT_TRUE(f.Show());
    QAbstractItemView *list = f.side->view();
    auto open = [&] {
        f.side->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.side, Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(list->isVisible());
    };
    // Enter alone chooses nothing, closes the list and moves on.
    open();
    EXPECT_FALSE(list->currentIndex().isValid());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(f.side->currentIndex(), -1);
    EXPECT_EQ(FocusName(), "second");
    // Down marks the first entry, and Enter takes it.
    open();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(f.side->currentText(), "右");
    // With an entry chosen the list opens on it.
    open();
    EXPECT_EQ(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(f.side->currentText(), "左");
}

// Enter on a focused button presses it, once also when the key is held down; in an editable
// grid it walks the cells (a hidden column passed over) and moves on from a row with nothing in
// it and from the last cell; a grid that only lists keeps Enter for itself.
TEST_F(EnterMovesOnTest, EnterPressesTheFocusedButtonAndWalksAGrid)
{
    QWidget window;
    QLineEdit *before = Named(new QLineEdit(&window), "before");
    FlexGrid *grid = Named(new FlexGrid(&window), "grid");
    QLineEdit *after = Named(new QLineEdit(&window), "after");
    QPushButton *ok = Named(new QPushButton(QStringLiteral("反映"), &window), "ok");
    auto *root = new QVBoxLayout(&window);
    for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(grid), static_cast<QWidget *>(after)})
        root->addWidget(w);
    auto *commands = new QHBoxLayout;
    commands->addWidget(ok);
    root->addLayout(commands);
    grid->SetCols(4);
    grid->SetRows(3);
    grid->SetColHidden(2, true);
    grid->SetEditable(true);
    grid->SetTextMatrix(1, 1, QStringLiteral("a"));
    int pressed = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++pressed; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto enterIn = [&](int row, int col) {
        grid->setFocus(Qt::TabFocusReason);
        grid->SetCurrentCell(row, col);
        QTest::keyClick(grid, Qt::Key_Return);
        return std::pair<int, int>(grid->Row(), grid->Col());
    };
    EXPECT_EQ(enterIn(1, 1), std::pair(1, 3));
    EXPECT_EQ(FocusName(), "grid");
    EXPECT_EQ(enterIn(1, 3), std::pair(2, 1));
    EXPECT_EQ(FocusName(), "grid");
    enterIn(2, 1);
    EXPECT_EQ(FocusName(), "after") << "a row with nothing in it";
    grid->SetTextMatrix(2, 1, QStringLiteral("b"));
    enterIn(2, 3);
    EXPECT_EQ(FocusName(), "after") << "the last cell";
    grid->SetEditable(false);
    EXPECT_EQ(enterIn(1, 1), std::pair(1, 1));
    EXPECT_EQ(FocusName(), "grid") << "a listing grid";

    ok->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(ok, &held);
    EXPECT_EQ(pressed, 1);
    // Enter in a box never presses the button.
    after->setFocus(Qt::TabFocusReason);
    QTest::keyClick(after, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(FocusName(), "ok");
}

} // namespace
