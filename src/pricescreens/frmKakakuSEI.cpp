/*
 * Sets up the editor of one production-element price row: four key combos and a sequence box are
 * bound to fields of clsPriceElmt, then laid out from top to bottom above the six prices. The
 * constructor is the only code here; the rest of the behaviour is inherited from PriceRowEditorOf.
 */
#include "pickers/basTableFillers.h"
#include "pricescreens/frmKakakuSEI.h"

frmKakakuSEI::frmKakakuSEI(QWidget *parent)
    : PriceRowEditorOf(Setup{QStringLiteral("frmKakakuSEI"), QStringLiteral("価格要素マスタ"),
                             QStringLiteral("価格データ（価格要素）"), QStringLiteral("価格要素"),
                             QStringLiteral("txStaffNo"), QStringLiteral("txtStaffName"), true,
                             QStringLiteral("価格要素")},
                       parent)
{
    txSeqNo = TextBox(&clsPriceElmt::Seq, QStringLiteral("txSeqNo"), 10, 1200);
    cboItem = KeyCombo(&clsPriceElmt::Item, QStringLiteral("cboItem"), 36, 4800,
                       [](QWidget *c) { SetCboPrcElmtItem(c, false, false); });
    cboPickKbn = KeyCombo(
        &clsPriceElmt::PickKbn, QStringLiteral("cboPickKbn"), 12, 4800,
        [](QWidget *c) { SetCboPrcElmtPickKbn(c, false, false, QString()); }, KeyAsTyped);
    cboMakeElmt = KeyCombo(&clsPriceElmt::MakeElmt, QStringLiteral("cboMakeElmt"), 20, 4800,
                           [](QWidget *c) { SetCboPrcElmtMakeElmt(c, false, false, QString(), QString()); });
    // The three empty texts stand for 種目, 採型区分 and 製作要素, so materials of every element are
    // offered.
    cboMaterials = KeyCombo(&clsPriceElmt::Materials, QStringLiteral("cboMaterials"), 48, 4800, [](QWidget *c) {
        SetCboPrcElmtMaterials(c, false, false, QString(), QString(), QString());
    });
    txStaffNo = m_staffNo;
    // Spelled txtStaffName, unlike txStaffName in the sibling editors, and matches the object name
    // given in Setup.
    txtStaffName = m_staffName;

    AddIdRow();
    AddRow(QStringLiteral("順番："), {txSeqNo});
    AddRow(QStringLiteral("種目："), {cboItem});
    AddRow(QStringLiteral("採型区分："), {cboPickKbn});
    AddRow(QStringLiteral("製作要素："), {cboMakeElmt});
    AddRow(QStringLiteral("原材料："), {cboMaterials});
    AddUseFlgRow();
    AddBandPrices(numNewKakaku1, numNewKakaku2, numNewKakaku3, numOldKakaku1, numOldKakaku2, numOldKakaku3);
    // 7800 is 600 more than in the base-price editor, as the combos are 600 wider (4800 against
    // 4200).
    FinishLayout(7800);
}
