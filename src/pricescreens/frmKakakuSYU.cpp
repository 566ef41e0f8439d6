/*
 * Assembles the editor of one item row from four key combos bound to clsPriceItem. It has neither
 * a sequence box nor prices, so the layout goes from the key rows straight to the use-flag row.
 */
#include "pickers/basTableFillers.h"
#include "pricescreens/frmKakakuSYU.h"

frmKakakuSYU::frmKakakuSYU(QWidget *parent)
    : PriceRowEditorOf(Setup{QStringLiteral("frmKakakuSYU"), QStringLiteral("価格種目マスタ"),
                             QStringLiteral("価格データ（種目形式）"), QStringLiteral("価格種目"),
                             QStringLiteral("txStaffNo"), QStringLiteral("txStaffName"), true,
                             QStringLiteral("価格種目")},
                       parent)
{
    cboItem = KeyCombo(&clsPriceItem::Item, QStringLiteral("cboItem"), 36, 4200,
                       [](QWidget *c) { SetCboPrcItemItem(c, false, false); });
    // The one combo here that passes KeyAsTyped; the other three take the default of KeyCombo.
    cboPickKbn = KeyCombo(
        &clsPriceItem::PickKbn, QStringLiteral("cboPickKbn"), 12, 4200,
        [](QWidget *c) { SetCboPrcItemPickKbn(c, false, false, QString()); }, KeyAsTyped);
    cboName = KeyCombo(&clsPriceItem::Name, QStringLiteral("cboName"), 20, 4200,
                       [](QWidget *c) { SetCboPrcItemName(c, false, false, QString(), QString()); });
    // The empty texts take the places of 種目, 採型区分 and 名称, so a choice in those combos does not
    // shorten this list.
    cboForm = KeyCombo(&clsPriceItem::Form, QStringLiteral("cboForm"), 20, 4200,
                       [](QWidget *c) { SetCboPrcItemForm(c, false, false, QString(), QString(), QString()); });
    txStaffNo = m_staffNo;
    txStaffName = m_staffName;

    AddIdRow();
    AddRow(QStringLiteral("種目："), {cboItem});
    AddRow(QStringLiteral("採型区分："), {cboPickKbn});
    AddRow(QStringLiteral("名称："), {cboName});
    AddRow(QStringLiteral("型式："), {cboForm});
    AddUseFlgRow();
    FinishLayout(7200);
}
