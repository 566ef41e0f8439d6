// Every number box, date box, number cell and date cell of the program reads an entry whole or
// refuses it whole with its message, the old value kept, whichever way it comes in: typed
// (full-width digits as the digits they are), pasted, committed by an input method or, into a box,
// dropped, also onto a box while the clerk is in another. And every screen that stores reads its
// boxes whole at the save: a text that came past every way in is refused naming its box, and
// nothing is stored. The boxes are not listed by hand: the walk (NumberEntryWalk) opens every
// screen of the menu as a clerk does, and from each screen the editors its 追加, 編集 and 詳細
// buttons open.
#include "support/app/NumberEntryWalk.h"

#include <iostream>

namespace {

class EveryNumberBoxTest : public NumberEntryWalk {};

TEST_F(EveryNumberBoxTest, EveryNumberBoxAndCellReadsWholeOrRefusesWhole)
{
    WalkTheMenu();

    // The walk reached the screens with number and date entries, and their boxes and cells.
    for (const char *screen : {"frmSystem", "frmCsEstimate", "frmMsEstimate", "frmKakakuKI", "frmKakakuKAN",
                               "frmCustomer", "frmCustomerChart", "frmCsPayList", "frmKakakuUpdate"})
        EXPECT_TRUE(m_screens.contains(QString::fromLatin1(screen)))
            << screen << ": " << m_screens.join(u' ').toStdString();
    for (const char *box :
         {"frmSystem txtTmpSetPlnDate", "frmSystem txtPayInPlnDate", "frmSystem numTax", "frmCsEstimate cboDiscount1",
          "frmCsEstimate flxMkElm (価格)", "frmKakakuKI numNewKakaku1", "frmMsEstimate flxMkElm (数量)",
          "frmCsUrikakeList flxEstList (値引額)", "frmCsEstimate idtRecvDate", "frmCsEstimate idtPayDate",
          "frmCustomer idtBirth", "frmCustomerChart idtHospDate", "frmCsPayList imBulkPayDate",
          "frmCsPayList flxEstList (入金日)", "frmCsEstimateList idtRecvDate", "frmKakakuUpdate idtSelYear"})
        EXPECT_TRUE(m_boxes.contains(QString::fromUtf8(box))) << box;
    // The editors were walked in more than one mode: new (the menu's 新規, 追加), edit (編集, 詳細 from
    // their lists) and the lists' search screens; no screen switches its boxes' refusals on, so
    // every one met says why it refuses by the program's one rule.
    for (const char *editor : {"frmCsEstimate", "frmMsEstimate", "frmCustomer", "frmCustomerChart"})
        EXPECT_GE(m_screens.count(QString::fromLatin1(editor)), 2) << editor;
    // The save of each screen that stores was tried with each of its boxes.
    for (const char *box :
         {"frmSystem txtTmpSetPlnDate", "frmSystem numTax", "frmCsEstimate cboDiscount1", "frmCsEstimate cboTax",
          "frmCsEstimate idtPayInFinDate", "frmCsEstimate numPartialPayment", "frmCustomer idtBirth",
          "frmCustomerChart idtHospDate", "frmKakakuKI numNewKakaku1", "frmCsPayList imBulkPayDate"})
        EXPECT_TRUE(m_saved.contains(QString::fromUtf8(box))) << box;
    // Text boxes and typed combos were given texts longer than they take.
    for (const char *box : {"frmCustomer txtName1", "frmCustomer txtAddr1", "frmCustomer cboCity",
                            "frmCustomerChart txtDiseaseNm", "frmCsEstimate txtGrantNo", "frmSystem txtOffice"})
        EXPECT_TRUE(m_texts.contains(QString::fromUtf8(box))) << box;
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.size() << " entries not read whole:\n"
                                    << m_faults.join(u'\n').toStdString();
    std::cerr << "screens: " << m_screens.join(u' ').toStdString() << "\nentries: " << m_boxes.join(u'\n').toStdString()
              << "\nsaves: " << m_saved.join(u'\n').toStdString() << "\ntexts: " << m_texts.join(u'\n').toStdString()
              << std::endl;
}

} // namespace
