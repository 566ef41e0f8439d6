// The schedule tab of the estimate screen: planned dates from 採型日 and the day counts of
// settings 33 to 37, and the copies of 採型日 and the delivery dates on the print tab and in
// the simple print frame.
#include "estimates/editor/CsEstimateFixture.h"

#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>

using P = CsEstimateProbe;

namespace {

class CsEstimateScheduleTest : public CsEstimateFixture {
protected:
    // The five planned dates, 仮合 to 入金.
    static QStringList Planned(const frmCsEstimate &f)
    {
        QStringList out;
        for (const ImDate *d :
             {f.idtTmpSetPlnDate, f.idtCmpltPlnDate, f.idtDelvPlnDate, f.idtAskPlnDate, f.idtPayInPlnDate})
            out << d->Value();
        return out;
    }
    static void EnterPickDate(frmCsEstimate &f, const QString &date)
    {
        f.tabCsEst->SetTab(frmCsEstimate::TabSchedule);
        ScreenDriving::Visit(f.idtPickPtnDate, f.txtEstMemo, [&] { f.idtPickPtnDate->setText(date); });
    }
};

// Leaving 採型日 fills the empty planned dates only; later changes move none of them.
TEST_F(CsEstimateScheduleTest, PlannedDatesFromTheCastingDate)
{
    const char *days[] = {"7", "14", "21", "30", "60"};
    for (int i = 0; i < 5; ++i)
        SetSetting(33 + i, QString::fromLatin1(days[i]));
    auto f = Open(0);
    f->idtDelvPlnDate->SetValue(QStringLiteral("2024/06/30"));
    EnterPickDate(*f, QStringLiteral("2024/04/01"));
    EXPECT_EQ(Planned(*f),
              (QStringList{QStringLiteral("2024/04/08"), QStringLiteral("2024/04/15"), QStringLiteral("2024/06/30"),
                           QStringLiteral("2024/05/01"), QStringLiteral("2024/05/31")}));
    EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_schedule_dates.png"))));

    EnterPickDate(*f, QStringLiteral("2024/05/01"));
    EXPECT_EQ(Planned(*f)[0], QStringLiteral("2024/04/08"));

    // Emptying 採型日 fills nothing and keeps every planned date.
    EnterPickDate(*f, QString());
    EXPECT_EQ(Planned(*f)[4], QStringLiteral("2024/05/31"));
}

// A missing or empty day count leaves its planned date empty; one that is no number gives
// 採型日 itself.
TEST_F(CsEstimateScheduleTest, DayCountsThatAreEmptyOrNoNumber)
{
    SetSetting(33, QStringLiteral("7"));
    SetSetting(34, QStringLiteral(" "));
    SetSetting(35, QStringLiteral("abc"));
    Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] IN (36, 37)"));
    auto f = Open(0);
    EnterPickDate(*f, QStringLiteral("2024/04/01"));
    EXPECT_EQ(Planned(*f), (QStringList{QStringLiteral("2024/04/08"), QString(), QStringLiteral("2024/04/01"),
                                        QString(), QString()}));
}

// The certificate dates and the simple print frame follow 採型日 and the delivery dates.
TEST_F(CsEstimateScheduleTest, CopiesFollowTheirSources)
{
    auto f = Open(0);
    f->idtPickPtnDate->SetValue(QStringLiteral("2024/04/01"));
    EXPECT_EQ(f->lblOpnDate1->text(), QStringLiteral("2024/04/01"));
    EXPECT_EQ(f->idtPickPtnDate2->Value(), QStringLiteral("2024/04/01"));
    f->idtPickPtnDate->SetValue(QString());
    EXPECT_EQ(f->lblOpnDate1->text(), QString());
    EXPECT_EQ(f->idtPickPtnDate2->Value(), QString());

    f->idtDelvPlnDate->SetValue(QStringLiteral("2024/05/10"));
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2024/05/10"));
    f->idtDelvFinDate->SetValue(QStringLiteral("2024/05/20"));
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2024/05/20"));
    EXPECT_EQ(f->idtDelvFinDate2->Value(), QStringLiteral("2024/05/20"));
    f->idtDelvPlnDate->SetValue(QStringLiteral("2024/05/12")); // the actual date rules
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2024/05/20"));
    f->idtDelvFinDate->SetValue(QString());
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2024/05/12"));
    EXPECT_EQ(f->idtDelvFinDate2->Value(), QString());
    f->idtDelvPlnDate->SetValue(QString());
    EXPECT_EQ(f->lblOpnDate2->text(), QString());

    // While 採型日 is typed, the copies follow once the text is a date.
    f->tabCsEst->SetTab(frmCsEstimate::TabSchedule);
    ScreenDriving::Visit(f->idtPickPtnDate, f->txtEstMemo, [&] {
        Type(f->idtPickPtnDate, QStringLiteral("2024/4/15"));
        EXPECT_EQ(f->lblOpnDate1->text(), QStringLiteral("2024/04/15"));
    });
    EXPECT_EQ(f->idtPickPtnDate2->Value(), QStringLiteral("2024/04/15"));
}

// A stored estimate shows its delivery date as the fitting certificate's date and in the simple
// print frame: the copies follow while the screen is being filled too.
TEST_F(CsEstimateScheduleTest, AStoredEstimateShowsItsCopies)
{
    auto f = Open(1, StoreEstimate());
    EXPECT_EQ(f->idtDelvFinDate->Value(), QStringLiteral("2026/03/05"));
    EXPECT_EQ(f->lblOpnDate2->text(), QStringLiteral("2026/03/05"));
    EXPECT_EQ(f->idtDelvFinDate2->Value(), QStringLiteral("2026/03/05"));
    EXPECT_FALSE(f->IsEdited());
}

// A discount is a percentage from 0 to 100 (the tax rate too, with decimals): a typed one outside
// is refused at its box with a message naming it, the box and the totals keep what they had, and a save by its key while one
// is still being typed stores nothing. A stored estimate with a discount outside still opens and
// shows it as it is, and saves it unchanged.
TEST_F(CsEstimateScheduleTest, DiscountsStayDiscounts)
{
    const QString estId = StoreEstimate();
    auto f = Open(1, estId);
    f->tabCsEst->SetTab(frmCsEstimate::TabSchedule);
    const QString total = QStringLiteral("479,985");
    ASSERT_EQ(f->lblEstTotal[0]->text(), total);
    const struct {
        QComboBox *combo;
        const char *typed;
        const char *message;
    } cases[] = {
        {f->cboDiscount1, "-10", "「（基本価格＋製作要素）の１つ目の％」に0～100の整数を入力して下さい。"},
        {f->cboDiscount2, "150", "「（基本価格＋製作要素）の２つ目の％」に0～100の整数を入力して下さい。"},
        {f->cboDiscount3, "101", "「完成用部品の％」に0～100の整数を入力して下さい。"},
        {f->cboDiscount1, "9.5", "「（基本価格＋製作要素）の１つ目の％」に0～100の整数を入力して下さい。"},
        {f->cboTax, "1,0", "「消費税相当額の％」に0～100の数値を入力して下さい。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = c.combo->currentText();
        Msgs().ExpectMsg(101, QString::fromUtf8(c.message));
        ScreenDriving::Visit(c.combo, f->txtEstMemo, [&] {
            EditOf(c.combo)->selectAll();
            Type(EditOf(c.combo), QString::fromLatin1(c.typed));
        });
        Msgs().Verify();
        EXPECT_EQ(c.combo->currentText(), before);
        EXPECT_EQ(f->lblEstTotal[0]->text(), total);
    }
    Msgs().SaveLastPng(QStringLiteral("frmCsEstimate_discount_refused.png"));
    ScreenDriving::Activate(f.get());
    f->cboDiscount1->setFocus();
    EditOf(f->cboDiscount1)->selectAll();
    Type(EditOf(f->cboDiscount1), QStringLiteral("-10"));
    Msgs().ExpectMsg(101, QStringLiteral("「（基本価格＋製作要素）の１つ目の％」に0～100の整数を入力して下さい。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(f->cboDiscount1->currentText(), QStringLiteral("95"));
    EXPECT_EQ(f->lblEstTotal[0]->text(), total);
    Recordset rs = Conn()->OpenRecordset(
        QStringLiteral("SELECT [基本割引1], [見積総合計] FROM [顧客見積情報] WHERE [見積ID] = '%1'").arg(estId));
    EXPECT_EQ(rs.Value(0), QStringLiteral("95"));
    EXPECT_EQ(rs.Value(1), QStringLiteral("479985"));

    // Stored outside the range (old data): shown and computed as it is, saved unchanged.
    f.reset();
    const auto storeDiscount = [&](const QString &discount) {
        Conn()->Execute(
            QStringLiteral("UPDATE [顧客見積情報] SET [基本割引1] = %1 WHERE [見積ID] = '%2'").arg(discount, estId));
    };
    for (const char *discount : {"-10", "150"}) {
        SCOPED_TRACE(discount);
        storeDiscount(QString::fromLatin1(discount));
        auto g = Open(1, estId);
        g->tabCsEst->SetTab(frmCsEstimate::TabSchedule);
        EXPECT_EQ(g->cboDiscount1->currentText(), QString::fromLatin1(discount));
        // (373,000 × discount + 82,000) and 10 % on it.
        const QString expected = QString::fromLatin1(discount) == QStringLiteral("150") ? QStringLiteral("705,650")
                                                                                        : QStringLiteral("49,170");
        EXPECT_EQ(g->lblEstTotal[0]->text(), expected);
        ScreenDriving::Visit(g->cboDiscount1, g->txtEstMemo, [] {});
        EXPECT_EQ(g->cboDiscount1->currentText(), QString::fromLatin1(discount));
        EXPECT_EQ(P::EstimateInput(*g).Discount1, QString::fromLatin1(discount));
        if (QString::fromLatin1(discount) != QStringLiteral("150"))
            continue; // a save would leave more received than owed
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        g->cmdExec->click();
        Msgs().Verify();
        rs = Conn()->OpenRecordset(
            QStringLiteral("SELECT [基本割引1], [見積総合計] FROM [顧客見積情報] WHERE [見積ID] = '%1'").arg(estId));
        EXPECT_EQ(rs.Value(0), QStringLiteral("150"));
        EXPECT_EQ(rs.Value(1), QStringLiteral("705650"));
    }
}

} // namespace

namespace {

// Full-width digits committed by an input method into the rate combos (3 bytes, the tax rate 4)
// are the digits they are: "５０" is 50, never the 5 its first two bytes would leave; a number
// that does not fit the limit whole is refused whole (the combo keeps its text, the message of a
// refusal then needs no guess), and 反映 stores what the combos show.
TEST_F(CsEstimateScheduleTest, FullWidthDigitsCountAsDigits)
{
    const QString estId = StoreEstimate();
    Conn()->Execute("UPDATE [顧客見積請求] SET [入金日] = NULL, [領収金額] = 0 WHERE [見積ID] = '" + estId + "'");
    Conn()->Execute("UPDATE [顧客見積情報] SET [入金完了日] = NULL WHERE [見積ID] = '" + estId + "'");
    auto f = Open(1, estId);
    f->tabCsEst->SetTab(frmCsEstimate::TabSchedule);
    const auto commit = [](QLineEdit *edit, const QString &text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(edit, &e);
    };
    const struct {
        QComboBox *combo;
        const char *typed;
        const char *shown;
    } cases[] = {
        {f->cboDiscount1, "５０", "50"}, {f->cboDiscount2, "７０", "70"},     {f->cboDiscount3, "１００", "100"},
        {f->cboTax, "８．５", "8.5"},    {f->cboDiscount1, "１０００", "50"}, {f->cboDiscount2, "－５", "70"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        if (QString::fromUtf8(c.typed) == QStringLiteral("－５"))
            Msgs().ExpectMsg(101,
                             QStringLiteral("「（基本価格＋製作要素）の２つ目の％」に0～100の整数を入力して下さい。"));
        if (QString::fromUtf8(c.typed) == QStringLiteral("１０００"))
            Msgs().ExpectMsg(101,
                             QStringLiteral("「（基本価格＋製作要素）の１つ目の％」に0～100の整数を入力して下さい。"));
        ScreenDriving::Visit(c.combo, f->txtEstMemo, [&] {
            EditOf(c.combo)->selectAll();
            commit(EditOf(c.combo), QString::fromUtf8(c.typed));
        });
        Msgs().Verify();
        EXPECT_EQ(c.combo->currentText(), QString::fromUtf8(c.shown));
    }
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    Recordset rs = Conn()->OpenRecordset(
        "SELECT [基本割引1],[基本割引2],[部品割引],[合計加算] FROM [顧客見積情報] WHERE [見積ID] = '" + estId + "'");
    EXPECT_EQ((QStringList{rs.Value(0), rs.Value(1), rs.Value(2), rs.Value(3)}),
              (QStringList{"50", "70", "100", "8.5"}));
}

} // namespace
