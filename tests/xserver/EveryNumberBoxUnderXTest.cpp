// Every number and date box of the program, under a real X server with a window manager, takes
// the X selection put in by a real middle click whole or refuses it whole with message 101 naming
// the box, the old value kept (an empty box stays empty), and so a text dropped onto it while the
// focus is really in another box; a middle click into a grid's number or date cell puts nothing in
// and says nothing (the cell's editor turns the middle button away). Every screen that stores,
// its 反映 clicked for real, refuses a box's text that came past every way in, naming the box, and
// stores nothing. The boxes are not listed by hand: the walk (NumberEntryWalk) opens every screen
// of the menu and the editors its screens open, as the offscreen walk of the other ways does.
#include "support/app/NumberEntryWalk.h"
#include "xserver/XInput.h"

#include <QElapsedTimer>
#include <iostream>

namespace {

class EveryNumberBoxUnderXTest : public NumberEntryWalk {
protected:
    QList<Way> Ways() const override { return {Way::Selection, Way::DropUnfocused}; }
    // The text boxes' lengths are walked offscreen; their middle button is tried on the screens of
    // TextBoxesUnderXTest.
    QList<Way> TextWays() const override { return {}; }
    // A middle click into a cell is made (its editor turns it away); a cell's editor takes no drop.
    bool IntoCells(Way way) const override { return way != Way::DropUnfocused; }
    // 反映 clicked as a clerk clicks it (the focus goes to the button first), and handled: the save
    // runs while the click is handled, so what it says is known once the button reports the click.
    // On a busy machine the window manager may still hold the window when the click is made: a
    // click that never reached the button (nothing handled it meanwhile, so nothing can come of it
    // later) is made again once the window is active and placed. The walk names a save that
    // neither says anything nor closes its screen.
    void Press(QPushButton *button) override
    {
        int clicks = 0;
        const QMetaObject::Connection counted =
            QObject::connect(button, &QAbstractButton::clicked, button, [&clicks] { ++clicks; });
        QWidget *screen = button->window();
        const auto handled = [&] { return clicks > 0 || !m_shown.isEmpty() || !screen->isVisible(); };
        for (int attempt = 0; attempt < 3 && !handled(); ++attempt) {
            XInput::WaitActivePlaced(screen, 20000);
            XInput::Click(button);
            XInput::WaitFor(handled, 20000);
        }
        QObject::disconnect(counted);
        XInput::Settle();
    }
    void Put(QLineEdit *edit, const QString &text, Way way) override
    {
        if (way != Way::Selection) { // a drop, or the walk's probe of a cell: letters committed
            NumberEntryWalk::Put(edit, text, way);
            return;
        }
        // The middle click brings the focus into a box, as a clerk's does: a box that selects its
        // text on entry does so between the selection being made and the click putting it in.
        if (!InCell(edit)) {
            // A window just opened is framed by the window manager first, which moves it.
            XInput::WaitFramed(edit->window(), 20000);
            edit->window()->setFocus();
            XInput::Settle();
        }
        // Named before the click: a cell's editor may be gone after it.
        const QString name = MenuScreens::NameOf(edit->window()) + QStringLiteral(" ") + MenuScreens::NameOf(edit) +
                             QStringLiteral(": ");
        const QString wrong = XInput::PutSelection(edit, text);
        if (!wrong.isEmpty())
            m_unreached << name + wrong;
    }

    // A cell's editor closes when the focus moves: the window manager's activation of a window
    // just opened would close it between its opening and the click, so the window is active and
    // placed first.
    void BeforeCellEditor(FlexGrid *grid) override { XInput::WaitActivePlaced(grid->window(), 20000); }

    static bool InCell(QWidget *edit)
    {
        for (QWidget *w = edit->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<FlexGrid *>(w))
                return true;
        return false;
    }

    QStringList m_unreached;
};

TEST_F(EveryNumberBoxUnderXTest, EveryNumberBoxTakesTheSelectionWholeOrNotAtAll)
{
    SKIP_WITHOUT_X();
    ASSERT_TRUE(QApplication::clipboard()->supportsSelection());
    QElapsedTimer took;
    took.start();
    WalkTheMenu();

    for (const char *box :
         {"frmSystem txtTmpSetPlnDate", "frmSystem txtPayInPlnDate", "frmCsEstimate cboDiscount1",
          "frmCsEstimate flxMkElm (価格)", "frmKakakuKI numNewKakaku1", "frmMsEstimate flxMkElm (数量)",
          "frmCsUrikakeList flxEstList (値引額)", "frmCsEstimate idtPayInFinDate", "frmCustomer idtBirth",
          "frmCsPayList imBulkPayDate", "frmCsPayList flxEstList (入金日)"})
        EXPECT_TRUE(m_boxes.contains(QString::fromUtf8(box))) << box;
    for (const char *box : {"frmSystem txtTmpSetPlnDate", "frmCsEstimate cboDiscount1", "frmCustomer idtBirth",
                            "frmKakakuKI numNewKakaku1", "frmCsPayList imBulkPayDate"})
        EXPECT_TRUE(m_saved.contains(QString::fromUtf8(box))) << box;
    // The editors were walked in more than one mode: new (the menu's 新規, 追加), edit (編集, 詳細 from
    // their lists) and the lists' search screens; no screen switches its boxes' refusals on, so
    // every one met says why it refuses by the program's one rule.
    for (const char *editor : {"frmCsEstimate", "frmMsEstimate", "frmCustomer", "frmCustomerChart"})
        EXPECT_GE(m_screens.count(QString::fromLatin1(editor)), 2) << editor;
    EXPECT_TRUE(m_unreached.isEmpty()) << "middle clicks not made as meant: " << m_unreached.join(u'\n').toStdString();
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.size() << " selections not read whole:\n"
                                    << m_faults.join(u'\n').toStdString();
    std::cerr << m_boxes.size() << " boxes and cells in " << took.elapsed() << " ms\n"
              << "entries: " << m_boxes.join(u'\n').toStdString() << std::endl;
}

} // namespace
