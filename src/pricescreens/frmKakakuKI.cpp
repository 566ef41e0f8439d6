/*
 * Builds the form for one base-price row, all of it in the constructor. Each factory call ties an
 * input to one field of clsPriceBase, and the Add calls then place the inputs in the order they
 * run. The inputs must be created first, because AddRow takes the pointers as they stand and they
 * start as null.
 */
#include "pickers/basTableFillers.h"
#include "pricescreens/frmKakakuKI.h"

#include "platform/widgets/WidgetKit.h"

frmKakakuKI::frmKakakuKI(QWidget *parent)
    : PriceRowEditorOf(Setup{QStringLiteral("frmKakakuKI"), QStringLiteral("価格基本マスタ"),
                             QStringLiteral("価格データ（基本価格）"), QStringLiteral("基本価格"),
                             QStringLiteral("txStaffNo"), QStringLiteral("txStaffName"), true,
                             QStringLiteral("価格基本")},
                       parent)
{
    txSeqNo = TextBox(&clsPriceBase::Seq, QStringLiteral("txSeqNo"), 10, 1200);
    cboItem = KeyCombo(&clsPriceBase::Item, QStringLiteral("cboItem"), 36, 4200,
                       [](QWidget *c) { SetCboPrcBaseItem(c, false, false); });
    // The empty text stands where the price browser passes the 種目 text, so this list offers the
    // values of the whole table and does not follow cboItem.
    cboPickKbn = KeyCombo(
        &clsPriceBase::PickKbn, QStringLiteral("cboPickKbn"), 12, 4200,
        [](QWidget *c) { SetCboPrcBasePickKbn(c, false, false, QString()); }, KeyAsTyped);
    cboName = KeyCombo(&clsPriceBase::Name, QStringLiteral("cboName"), 20, 4200,
                       [](QWidget *c) { SetCboPrcBaseName(c, false, false, QString(), QString()); });
    cboForm = KeyCombo(&clsPriceBase::Form, QStringLiteral("cboForm"), 20, 4200,
                       [](QWidget *c) { SetCboPrcBaseForm(c, false, false, QString(), QString(), QString()); });
    // 適用: one digit.
    auto *apply = new ImNumber(this);
    apply->setObjectName(QStringLiteral("txApply"));
    apply->SetFormat(QStringLiteral("0"));
    apply->SetRange(0, 9);
    apply->SetAllowEmpty(false);
    apply->setFixedWidth(WidgetKit::TwipsToPx(500));
    txApply = NumberBox(&clsPriceBase::Apply, apply);
    cboPickStyle = CodedCombo(&clsPriceBase::PickStyle, QStringLiteral("cboPickStyle"), 1800, 1, QStringLiteral("0"),
                              [](QWidget *c) { SetCboPickStyle(c, false, false); });
    // Second pointers to boxes the base class already holds; no new controls are made.
    txStaffNo = m_staffNo;
    txStaffName = m_staffName;

    AddIdRow();
    AddRow(QStringLiteral("順番："), {txSeqNo});
    AddRow(QStringLiteral("種目："), {cboItem});
    AddRow(QStringLiteral("採型区分："), {cboPickKbn});
    AddRow(QStringLiteral("名称："), {cboName});
    AddRow(QStringLiteral("型式："), {cboForm});
    AddRow(QStringLiteral("適用："), {txApply});
    AddRow(QStringLiteral("採型採寸区分："), {cboPickStyle});
    AddUseFlgRow();
    // These six pointers are still null here, unlike the inputs above. They share one type, so
    // swapping a new and an old price would compile unnoticed.
    AddBandPrices(numNewKakaku1, numNewKakaku2, numNewKakaku3, numOldKakaku1, numOldKakaku2, numOldKakaku3);
    FinishLayout(7200);
}
