// A number the clerk puts into the estimate editor is read whole or refused whole, typed key by
// key, pasted with Ctrl+V or committed by an input method: leading zeros, a sign and commas count
// for nothing, and what does not fit its cell or box, or has a fraction where none is allowed, is
// refused with the cell's or the box's message, never cut and never read as another number.
#include "CsEstimateFixture.h"
#include "support/app/TypedNumbers.h"

#include "estimates/frmCsEstimateScheduleTab.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "support/app/MenuScreens.h"
#include "ui/basScreenKit.h"

#include <QPushButton>

namespace {

using F = frmCsEstimate;

class CsEstimateWholeNumbersTest : public CsEstimatePriceFixture {};

// 数量 and 価格 of a production element line: "000000150000" is 150,000, "0050" is 50; a number
// of more digits than the cell takes (2 and 8) or a fraction is refused, the cell keeping what it
// had. The price read last is what 反映 stores.
TEST_F(CsEstimateWholeNumbersTest, LineCellsReadTheWholeNumber)
{
    const QString estId = StoreEstimate();
    auto f = Open(1, estId);
    f->tabCsEst->SetTab(F::TabMkElm);
    ChooseItem(*f, F::TabMkElm, "1");
    FlexGrid *g = f->flxMkElm;
    const QString name = g->TextMatrix(1, F::McMakeElmt);
    ASSERT_FALSE(name.isEmpty());
    const QString price = QStringLiteral("1行目の「価格」に");
    const QString qty = QStringLiteral("1行目の「数量」に");
    const struct {
        int col;
        QString typed;
        QString read; // the cell afterwards; "" when refused
        QString refused;
    } cases[] = {
        {F::McPrice, "000000150000", "150000", ""},
        {F::McPrice, "0000000000150000", "150000", ""},
        {F::McPrice, "+150,000", "150000", ""},
        {F::McPrice, "100.5", "", price + "整数を入力して下さい。"},
        {F::McPrice, "000123456789", "", price + "99,999,999以内の整数を入力して下さい。"},
        {F::McSuryo, "0050", "50", ""},
        {F::McSuryo, "+500", "", qty + "99以内の整数を入力して下さい。"},
        {F::McSuryo, "-100", "", qty + "99以内の整数を入力して下さい。"},
        {F::McSuryo, "50.5", "", qty + "整数を入力して下さい。"},
    };
    for (TypedNumbers::Way way : TypedNumbers::kEveryWay) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.typed, TypedNumbers::Describe(way)).toStdString());
            const QString before = c.col == F::McSuryo ? QStringLiteral("3") : QStringLiteral("4321");
            g->SetTextMatrix(1, c.col, before);
            if (!c.refused.isEmpty())
                Msgs().ExpectMsg(101, c.refused);
            ASSERT_TRUE(TypedNumbers::EnterInCell(g, 1, c.col, c.typed, way));
            Msgs().Verify();
            EXPECT_EQ(g->TextMatrix(1, c.col), c.refused.isEmpty() ? c.read : before);
        }
    }
    ASSERT_TRUE(TypedNumbers::EnterInCell(g, 1, F::McSuryo, "01", TypedNumbers::Way::Keys));
    ASSERT_TRUE(TypedNumbers::EnterInCell(g, 1, F::McPrice, "000000150000", TypedNumbers::Way::Paste));
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    Recordset rs = Conn()->OpenRecordset(QStringLiteral("SELECT [数量], [価格] FROM [顧客見積基本製作要素] WHERE "
                                                        "[見積ID] = '%1' AND [見積種目No] = 1 AND [製作要素] = '%2'")
                                             .arg(estId, name));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Value(QStringLiteral("数量")), QStringLiteral("1"));
    EXPECT_EQ(rs.Value(QStringLiteral("価格")), QStringLiteral("150000"));
}

// 基本割引1 and 部品割引: a whole percentage from 0 to 100. "0050" is 50; "50.5", "100.5" and an
// input method's "１０００" are refused with the box's message, the box keeping its percentage.
TEST_F(CsEstimateWholeNumbersTest, DiscountBoxesReadTheWholeNumber)
{
    auto f = Open(1, StoreEstimate());
    f->tabCsEst->SetTab(F::TabSchedule);
    const struct {
        QComboBox *box;
        QString caption;
    } boxes[] = {{f->cboDiscount1, frmCsEstimateScheduleTab::kDiscount1Caption},
                 {f->cboDiscount3, frmCsEstimateScheduleTab::kDiscount3Caption}};
    const struct {
        QString typed;
        QString read; // "" when refused
    } cases[] = {{"0050", "50"}, {"000100", "100"}, {"+70", "70"}, {"50.5", ""}, {"100.5", ""}, {"1000", ""}};
    for (const auto &b : boxes) {
        for (TypedNumbers::Way way : TypedNumbers::kEveryWay) {
            for (const auto &c : cases) {
                SCOPED_TRACE(
                    QStringLiteral("%1: %2, %3").arg(b.caption, c.typed, TypedNumbers::Describe(way)).toStdString());
                WidgetKit::SetComboText(b.box, QStringLiteral("95"));
                b.box->setFocus();
                if (c.read.isEmpty())
                    Msgs().ExpectMsg(101, QStringLiteral("「%1」に0～100の整数を入力して下さい。").arg(b.caption));
                TypedNumbers::Enter(b.box->lineEdit(), c.typed, way);
                f->cboTax->setFocus();
                Msgs().Verify();
                EXPECT_EQ(b.box->currentText(), c.read.isEmpty() ? QStringLiteral("95") : c.read);
            }
        }
    }
}

// A text dropped onto a percentage while the clerk is in another box (as a drag from another
// program brings it) passes the same check as a typed one: 95 with "1e3" dropped beside it, 10
// with "+500", 0 with "１５００" are refused at once naming the box, the percentage kept. And the
// save reads every box whole: a text that reached a box past every way in ("951e3", a date
// 2026/13/45) refuses 反映 naming the box, its tab shown, and nothing is stored (the stored 95 is
// never replaced by the default 100, nor a rate by 0).
TEST_F(CsEstimateWholeNumbersTest, ADroppedOrUncheckedTextIsReadWholeBeforeItIsStored)
{
    const QString estId = StoreEstimate();
    auto f = Open(1, estId);
    f->tabCsEst->SetTab(F::TabSchedule);
    const auto stored = [this, &estId] {
        Recordset rs = Conn()->OpenRecordset(
            QStringLiteral(
                "SELECT [基本割引1], [合計加算], [見積総合計], [入金完了日] FROM [顧客見積情報] WHERE [見積ID] = '%1'")
                .arg(estId));
        return QStringList{rs.Value(0), rs.Value(1), rs.Value(2), rs.Value(3)};
    };
    const QStringList before = stored();
    ASSERT_EQ(before.value(0), QStringLiteral("95"));
    const QString total = f->lblEstTotal[F::TabSchedule]->text();
    const QString d1 =
        QStringLiteral("「%1」に0～100の整数を入力して下さい。").arg(frmCsEstimateScheduleTab::kDiscount1Caption);
    const QString tax =
        QStringLiteral("「%1」に0～100の数値を入力して下さい。").arg(frmCsEstimateScheduleTab::kTaxCaption);
    const struct {
        QComboBox *box;
        QString shows;
        QString dropped;
        QString said;
    } drops[] = {{f->cboDiscount1, "95", "1e3", d1},
                 {f->cboDiscount1, "95", "+500", d1},
                 {f->cboTax, "10", "1e3", tax},
                 {f->cboTax, "0", "１５００", tax}};
    for (const auto &d : drops) {
        SCOPED_TRACE(QStringLiteral("%1 onto %2").arg(d.dropped, d.shows).toStdString());
        WidgetKit::SetComboText(d.box, d.shows);
        f->idtRecvDate->setFocus(); // the clerk is in another box
        Msgs().ExpectMsg(101, d.said);
        TypedNumbers::Drop(d.box->lineEdit(), d.dropped);
        Msgs().Verify();
        EXPECT_EQ(d.box->currentText(), d.shows);
        EXPECT_TRUE(f->idtRecvDate->hasFocus());
    }
    WidgetKit::SetComboText(f->cboTax, QStringLiteral("10"));
    EXPECT_EQ(f->lblEstTotal[F::TabSchedule]->text(), total);

    // Past every way in, then 反映 from another tab.
    const struct {
        QLineEdit *edit;
        QString text;
        QString said;
    } unread[] = {
        {f->cboDiscount1->lineEdit(), "951e3", d1},
        {f->cboTax->lineEdit(), "+", tax},
        // A number, but outside the range and not the rate the estimate was read with.
        {f->cboTax->lineEdit(), "0１５００", tax},
        {f->idtPayInFinDate, "2026/13/45",
         QStringLiteral("「入金実績日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。")}};
    for (const auto &u : unread) {
        SCOPED_TRACE(u.text.toStdString());
        const QString shown = u.edit->text();
        u.edit->setText(u.text);
        f->tabCsEst->SetTab(F::TabBasic);
        Msgs().ExpectMsg(101, u.said);
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(f->tabCsEst->Tab(), F::TabSchedule);
        QWidget *focus = f->focusWidget();
        EXPECT_TRUE(focus == u.edit || (focus && focus->isAncestorOf(u.edit)) || u.edit->isAncestorOf(focus))
            << MenuScreens::NameOf(focus).toStdString();
        f->idtRecvDate->setFocus();
        if (u.edit->text() == u.text)
            u.edit->setText(shown);
    }
    Msgs().SaveLastPng(QStringLiteral("frmCsEstimate_unreadable_date_refused.png"));
    // Read whole, it is stored as shown.
    WidgetKit::SetComboText(f->cboDiscount1, QStringLiteral("９０"));
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(stored().value(0), QStringLiteral("90"));

    // A stored value outside the range that no one changed saves as it is.
    Conn()->Execute(QStringLiteral("UPDATE [顧客見積情報] SET [基本割引1] = 150 WHERE [見積ID] = '%1'").arg(estId));
    CsEstimateProbe::SetEdited(*f, false);
    f->close();
    auto g = Open(1, estId);
    EXPECT_EQ(g->cboDiscount1->currentText(), QStringLiteral("150"));
    g->txtEstMemo->SetText(QStringLiteral("割引はそのまま"));
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    g->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(stored().value(0), QStringLiteral("150"));
}

} // namespace
