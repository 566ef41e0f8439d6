/*
 * Builds the form for one 価格加算 row: it binds each control to a member of clsPriceAdd, then lays
 * the controls out. The binding calls fill the field list from which PriceRowEditorOf shows,
 * compares and writes the row, so they set the order of the change check, while the AddRow calls
 * set the order on screen and of the tab keys.
 */
#include "pickers/basTableFillers.h"
#include "pricescreens/frmKakakuADD.h"

frmKakakuADD::frmKakakuADD(QWidget *parent)
    : PriceRowEditorOf(Setup{QStringLiteral("frmKakakuADD"), QStringLiteral("価格加算マスタ"),
                             QStringLiteral("価格データ（加算要素）"), QStringLiteral("価格加算"),
                             QStringLiteral("txStaffNo"), QStringLiteral("txStaffName"), false,
                             QStringLiteral("価格加算")},
                       parent)
{
    txSeqNo = TextBox(&clsPriceAdd::Seq, QStringLiteral("txSeqNo"), 10, 1200);
    cboItem = KeyCombo(&clsPriceAdd::Item, QStringLiteral("cboItem"), 36, 4800,
                       [](QWidget *c) { SetCboPrcAddItem(c, false, false); });
    cboPickKbn = KeyCombo(
        &clsPriceAdd::PickKbn, QStringLiteral("cboPickKbn"), 12, 4800,
        [](QWidget *c) { SetCboPrcAddPickKbn(c, false, false, QString()); }, KeyAsTyped);
    cboAddElmt = KeyCombo(&clsPriceAdd::AddElmt, QStringLiteral("cboAddElmt"), 48, 4800,
                          [](QWidget *c) { SetCboPrcAddAddElmt(c, false, false, QString(), QString()); });
    // 2 is the 分類 searched for a stored code when a row is shown. The baseline of an empty row is
    // "1" while FillLists selects the first entry, so that entry must carry code 1, or an
    // untouched new form would count as changed.
    cboGrantRepair = CodedCombo(&clsPriceAdd::GrantRepair, QStringLiteral("cboGrantRepair"), 1800, 2,
                                QStringLiteral("1"), [](QWidget *c) { SetCboGrantRepair(c, false, false); });
    numNewKakaku = PriceBox(&clsPriceAdd::NewPrice, QStringLiteral("numNewKakaku"));
    numOldKakaku = PriceBox(&clsPriceAdd::OldPrice, QStringLiteral("numOldKakaku"));
    txStaffNo = m_staffNo;
    txStaffName = m_staffName;

    AddIdRow();
    AddRow(QStringLiteral("順番："), {txSeqNo});
    AddRow(QStringLiteral("種目："), {cboItem});
    AddRow(QStringLiteral("採型区分："), {cboPickKbn});
    AddRow(QStringLiteral("加算要素："), {cboAddElmt});
    AddRow(QStringLiteral("交付修理区分："), {cboGrantRepair});
    AddUseFlgRow();
    AddRow(QStringLiteral("新価格："), {numNewKakaku});
    AddRow(QStringLiteral("旧価格："), {numOldKakaku});
    FinishLayout(7800);
}
