// Every number box and number cell of the program reads a number whole or refuses it whole with
// its message, the old value kept, whichever way it comes in: typed (full-width digits as the
// digits they are), pasted, committed by an input method or, into a box, dropped. The boxes are
// not listed by hand: the walk (NumberEntryWalk) opens every screen of the menu as a clerk does,
// and from each screen the editors its 追加, 編集 and 詳細 buttons open.
#include "support/app/NumberEntryWalk.h"

#include <iostream>

namespace {

class EveryNumberBoxTest : public NumberEntryWalk {};

TEST_F(EveryNumberBoxTest, EveryNumberBoxAndCellReadsWholeOrRefusesWhole)
{
    WalkTheMenu();

    // The walk reached the screens with number entries, and their boxes and cells.
    for (const char *screen : {"frmSystem", "frmCsEstimate", "frmMsEstimate", "frmKakakuKI", "frmKakakuKAN",
                               "frmCustomer", "frmCustomerChart"})
        EXPECT_TRUE(m_screens.contains(QString::fromLatin1(screen)))
            << screen << ": " << m_screens.join(u' ').toStdString();
    for (const char *box : {"frmSystem txtTmpSetPlnDate", "frmSystem txtPayInPlnDate", "frmSystem numTax",
                            "frmCsEstimate cboDiscount1", "frmCsEstimate flxMkElm (価格)", "frmKakakuKI numNewKakaku1",
                            "frmMsEstimate flxMkElm (数量)", "frmCsUrikakeList flxEstList (値引額)"})
        EXPECT_TRUE(m_boxes.contains(QString::fromUtf8(box))) << box;
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.size() << " entries not read whole:\n"
                                    << m_faults.join(u'\n').toStdString();
    std::cerr << "screens: " << m_screens.join(u' ').toStdString() << "\nentries: " << m_boxes.join(u'\n').toStdString()
              << std::endl;
}

} // namespace
