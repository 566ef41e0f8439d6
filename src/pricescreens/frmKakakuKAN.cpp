/*
 * Builds the form for one 価格部品 row and keeps the 無効 box and the 使用設定 text in step. The bound
 * fields give PriceRowEditorOf its list for showing, comparing and saving. When a row is read,
 * ShowUseFlg sets the box before the fields are shown, so the stored 使用設定 replaces whatever the
 * toggled handler wrote.
 */
#include "pickers/basTableFillers.h"
#include "pricescreens/frmKakakuKAN.h"

frmKakakuKAN::frmKakakuKAN(QWidget *parent)
    : PriceRowEditorOf(Setup{QStringLiteral("frmKakakuKAN"), QStringLiteral("価格部品マスタ"),
                             QStringLiteral("価格データ（価格部品）"), QStringLiteral("価格部品"),
                             QStringLiteral("txtStaffNo"), QStringLiteral("txtStaffName"), false,
                             QStringLiteral("価格部品")},
                       parent)
{
    // KeysEmpty is true only when all five key combos are blank, so one filled key is enough to
    // pass it.
    cboItem = KeyCombo(&clsPriceParts::Item, QStringLiteral("cboItem"), 36, 4200,
                       [](QWidget *c) { SetCboPrcPartsItem(c, false, false); });
    cboName = KeyCombo(&clsPriceParts::Name, QStringLiteral("cboName"), 16, 4200,
                       [](QWidget *c) { SetCboPrcPartsName(c, false, false, QString()); });
    cboForm = KeyCombo(&clsPriceParts::Form, QStringLiteral("cboForm"), 34, 4200,
                       [](QWidget *c) { SetCboPrcPartsForm(c, false, false, QString(), QString()); });
    cboMakerNm = KeyCombo(&clsPriceParts::MakerNm, QStringLiteral("cboMakerNm"), 16, 4200,
                          [](QWidget *c) { SetCboPrcPartsMakerNm(c, false, false, QString(), QString(), QString()); });
    cboPartsCd = KeyCombo(&clsPriceParts::PartsCd, QStringLiteral("cboPartsCd"), 16, 4200, [](QWidget *c) {
        SetCboPrcPartsPartsCd(c, false, false, QString(), QString(), QString(), QString());
    });
    // An empty row starts at "1" to agree with the clear 無効 box, since toggled does not fire until
    // the box changes state.
    txUseSet = TextBox(&clsPriceParts::UseSet, QStringLiteral("txUseSet"), 0, 600, QStringLiteral("1"));
    txUseSet->setReadOnly(true);
    txUseSet->setStyleSheet(QStringLiteral("background: #ececec;"));
    txUseChar = TextBox(&clsPriceParts::UseChar, QStringLiteral("txUseChar"), 50, 3000);
    txUseDmmy = TextBox(&clsPriceParts::UseDmmy, QStringLiteral("txUseDmmy"), 50, 3000);
    txMemo = TextBox(&clsPriceParts::Memo, QStringLiteral("txMemo"), 255, 5400);
    numNewKakaku = PriceBox(&clsPriceParts::NewPrice, QStringLiteral("numNewKakaku"));
    numOldKakaku = PriceBox(&clsPriceParts::OldPrice, QStringLiteral("numOldKakaku"));
    txtStaffNo = m_staffNo;
    txtStaffName = m_staffName;

    // The box drives 使用設定, whether the user or the program changes it.
    connect(chkUseFlg, &QCheckBox::toggled, this,
            [this](bool ticked) { txUseSet->SetText(ticked ? QStringLiteral("0") : QStringLiteral("1")); });

    AddIdRow();
    AddRow(QStringLiteral("種目："), {cboItem});
    AddRow(QStringLiteral("名称："), {cboName});
    AddRow(QStringLiteral("型式："), {cboForm});
    AddRow(QStringLiteral("メーカ名："), {cboMakerNm});
    AddRow(QStringLiteral("部品コード："), {cboPartsCd});
    AddUseFlgRow();
    AddRow(QStringLiteral("使用設定："), {txUseSet});
    AddRow(QStringLiteral("使用設定文字列："), {txUseChar});
    AddRow(QStringLiteral("使用設定ダミー："), {txUseDmmy});
    AddRow(QStringLiteral("備考："), {txMemo});
    AddRow(QStringLiteral("新価格："), {numNewKakaku});
    AddRow(QStringLiteral("旧価格："), {numOldKakaku});
    FinishLayout(8400);
}

// The box follows 使用設定, and the row's 有効Flg is taken to match it: "1" (in use) clears the
// box and reads as valid, "0" ticks it and reads as invalid; any other 使用設定 leaves the box
// clear and 有効Flg as stored.
QString frmKakakuKAN::ShowUseFlg(const clsPriceParts &row)
{
    // The answer becomes the baseline and is what WriteRow stores while the box is left. With 使用設定
    // "1" and a stored 有効Flg of "1", the row opens unchanged, yet saving another field's edit
    // writes 有効Flg "0".
    if (row.UseSet == QStringLiteral("1")) {
        chkUseFlg->setChecked(false);
        return QStringLiteral("0");
    }
    if (row.UseSet == QStringLiteral("0")) {
        chkUseFlg->setChecked(true);
        return QStringLiteral("1");
    }
    // With 使用設定 "2" the text still shows "2" beside the clear box. Ticking makes it "0" and
    // clearing again makes it "1", so the "2" does not come back and the row counts as changed.
    chkUseFlg->setChecked(false);
    return row.UseFlg;
}
