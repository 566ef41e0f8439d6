// Received never exceeds the total unless the clerk said so: seeded sequences of what a clerk does
// to a stored estimate in the editor (re-opening it, paying claims, clearing a payment, typing
// 内金額, changing a discount or a line's price or quantity) each ended by the editor's real save,
// through 反映 or through the question on closing, the new question answered Yes or No. After
// every save the stored estimate is checked: its claims hold no more than its 見積総合計 unless
// a save that made or raised the excess was confirmed (the question comes only then), a save
// answered No stores nothing, and what was stored is what the screen showed.
#include "estimates/editor/CsEstimateFixture.h"

#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "ui/basControlUtil.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <random>

namespace {

using F = frmCsEstimate;
using P = CsEstimateProbe;

class EditorSaveReceivedProbeTest : public CsEstimatePriceFixture {
protected:
    struct Stored {
        double received = 0;
        double total = 0;
    };
    Stored Read(const QString &estId) const
    {
        Stored s;
        Recordset h = Conn()->OpenRecordset("SELECT [見積総合計] FROM [顧客見積情報] WHERE [見積ID] = '" + estId + "'");
        s.total = h.Value(0).toDouble();
        Recordset c =
            Conn()->OpenRecordset("SELECT SUM([領収金額]) FROM [顧客見積請求] WHERE [見積ID] = '" + estId + "'");
        s.received = c.Value(0).toDouble();
        return s;
    }
    // The received amounts the save would store, and the total it would store, as the screen
    // shows them now.
    static Stored Shown(frmCsEstimate &f)
    {
        const auto [received, total] = ReceivedAndTotal(f);
        return {received, total};
    }
};

// One clerk's move on the open screen; rng decides which and with what.
void Move(frmCsEstimate &f, std::mt19937 &rng, QStringList &log)
{
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int claims = static_cast<int>(P::ClaimInput(f).size());
    switch (pick(6)) {
    case 0: {
        const QString d = QStringList{"100", "95", "70", "70"}[pick(4)];
        WidgetKit::SetComboText(f.cboDiscount1, d);
        log << "基本割引1=" + d;
        break;
    }
    case 1: { // a claim received in full (＊ copies 請求金額), with its date
        if (claims == 0)
            break;
        const int k = pick(claims);
        f.cmdMovePrice[k]->click();
        f.idtPayDate[k]->SetValue(QStringLiteral("2026/04/10"));
        log << "入金" + QString::number(k + 1);
        break;
    }
    case 2: { // a stored payment cleared
        if (claims == 0)
            break;
        const int k = pick(claims);
        f.numPayPrice[k]->SetValue(0.0);
        f.idtPayDate[k]->SetValue(QString());
        log << "入金取消" + QString::number(k + 1);
        break;
    }
    case 3: {
        const double amount = 1000.0 * pick(600);
        f.numPartialPayment->SetValue(amount);
        log << "内金額=" + QString::number(amount);
        break;
    }
    case 4:
    case 5: { // a line's 価格 or 数量 on the element tab
        f.tabCsEst->SetTab(F::TabMkElm);
        QComboBox *cbo = f.cboSelectItem[F::TabMkElm];
        cbo->setCurrentIndex(cbo->findText(QString::number(1 + pick(2))));
        emit cbo->activated(cbo->currentIndex());
        const int row = 1 + pick(6);
        const bool price = pick(2) == 0;
        const QString typed = price ? QString::number(1000 * pick(40)) : QString::number(pick(4));
        EXPECT_TRUE(ScreenDriving::TypeInCell(f.flxMkElm, row, price ? F::McPrice : F::McSuryo, typed));
        log << QStringLiteral("行%1%2=%3").arg(row).arg(price ? "価格" : "数量", typed);
        f.tabCsEst->SetTab(F::TabBasic);
        break;
    }
    }
}

TEST_F(EditorSaveReceivedProbeTest, NothingAboveTheTotalUnlessConfirmed)
{
    int asked = 0, confirmed = 0, declined = 0;
    SampleEstimatesOfOneCustomer samples;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        SampleEstimateOptions options;
        options.TwoClaims = rng() % 2 == 0;
        SampleEstimate s = MakeSampleEstimate(options);
        // Paid in full, in part, or not at all.
        for (clsCsEstAsk &a : s.Asks) {
            if (rng() % 3 != 0) {
                a.PayPrice = a.AskPrice;
                a.PayDate = QStringLiteral("2026/03/31");
            } else {
                a.PayPrice = QStringLiteral("0");
                a.PayDate.clear();
            }
        }
        if (seed == 1) // the first one received in full
            for (clsCsEstAsk &a : s.Asks)
                a.PayPrice = a.AskPrice;
        samples.Store(s); // one customer with its masters for all the estimates
        const QString estId = s.Est.EstId;
        bool storedConfirmed = false;
        QStringList log;
        auto f = Open(1, estId);
        for (int step = 0; step < 5; ++step) {
            const int moves = 1 + static_cast<int>(rng() % 3);
            for (int m = 0; m < moves; ++m)
                Move(*f, rng, log);
            SCOPED_TRACE(("seed " + QString::number(seed) + ": " + log.join(", ")).toStdString());
            const Stored before = Read(estId);
            const Tables snapshot = Snapshot();
            const Stored shown = Shown(*f);
            // Asked when the save makes the excess or raises it; an excess no larger than the one
            // stored was confirmed when it was stored.
            const double excess = shown.received - shown.total;
            const bool over = excess > 0 && excess > std::max(before.received - before.total, 0.0);
            const bool yes = rng() % 2 == 0;
            const bool byClosing = rng() % 4 == 0;
            if (byClosing && !f->IsEdited()) { // nothing to save: the screen just closes
                EXPECT_TRUE(TryClose(*f));
                f = Open(1, estId);
                continue;
            }
            if (byClosing)
                Msgs().ExpectMsg(201, QString(), vbYes);
            if (over) {
                Msgs().ExpectBox(ReceivedOverTotalQuestion(shown.received, shown.total), yes ? vbYes : vbNo);
                ++asked;
                ++(yes ? confirmed : declined);
            }
            const bool saves = !over || yes;
            if (saves && !byClosing)
                Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
            if (byClosing)
                EXPECT_EQ(TryClose(*f), saves);
            else
                f->cmdExec->click();
            Msgs().Verify();

            const Stored after = Read(estId);
            if (saves) {
                EXPECT_EQ(after.total, shown.total);
                EXPECT_EQ(after.received, shown.received);
                storedConfirmed = over || (excess > 0 && storedConfirmed);
            } else {
                EXPECT_EQ(Snapshot(), snapshot);
                EXPECT_EQ(after.received, before.received);
            }
            EXPECT_TRUE(after.received <= after.total || storedConfirmed)
                << after.received << " received of " << after.total;
            log << (saves ? (over ? "保存(確認)" : "保存") : "保存せず");
            if (byClosing && saves)
                f = Open(1, estId); // re-opened as stored
        }
        if (f->IsEdited())
            Msgs().ExpectMsg(201, QString(), vbNo);
        EXPECT_TRUE(TryClose(*f));
        Msgs().Verify();
    }
    // The sequences reach both answers.
    EXPECT_GT(confirmed, 0);
    EXPECT_GT(declined, 0);
    EXPECT_EQ(asked, confirmed + declined);
}

} // namespace
