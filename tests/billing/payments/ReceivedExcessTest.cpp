// Received above what the customer owes (the total less the receivables ledger's 値引額): the
// same question wherever a save would make it (the estimate editor, the bulk payment list, the
// ledger's 値引額), No preselected; No stores nothing, Yes stores, and closed and re-opened the
// claims, the ledger's 売掛額 and the unpaid and paid lists read what was stored.
#include "PayListFixture.h"

#include "estimates/frmCsEstimate.h"
#include "support/app/EstimateFixture.h"
#include "support/app/PriceFixture.h"
#include "support/app/StoreChecks.h"

#include <QPushButton>
#include <functional>

namespace {

class ReceivedExcessTest : public PayListFixture {
protected:
    void SetUp() override
    {
        PayListFixture::SetUp();
        LoadPriceFixture(Conn());
        // Numbered after the list's customers and estimates, which were written without numbering.
        Conn()->Execute("UPDATE [採番] SET [最終値] = 100");
    }

    // A new sample estimate (社保 335,990 and 自己負担 47,998 received, 生活保護 95,997 open,
    // total 479,985) of the first one's customer; its 見積ID as a number.
    int StoreSample()
    {
        SampleEstimate e = MakeSampleEstimate();
        m_samples.Store(e);
        return e.Est.EstId.toInt();
    }
    // 反映 with the question's answer queued by the caller: 「保存しました。」 on Yes; then the screen
    // closed, its question on closing answered No where nothing was stored.
    template <class Screen>
    void SaveAndClose(Screen &f, int answer)
    {
        if (answer == vbYes)
            Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        f.cmdExec->click();
        Msgs().Verify();
        if (answer != vbYes)
            Msgs().ExpectMsg(201, QString(), vbNo);
        f.close();
    }
    static QString Id(int est) { return QString("%1").arg(est, 10, 10, QChar('0')); }

    SampleEstimatesOfOneCustomer m_samples;
};

TEST_F(ReceivedExcessTest, AskedWhereverReceivedWouldExceedTheTotalLessTheDiscount)
{
    const struct {
        const char *name;
        const char *before;                              // what was stored before, "%1" the 見積ID
        std::function<void(int est, int answer)> change; // the clerk's change, saved by 反映 (the
                                                         // question's answer queued by the caller)
        double received;                                 // what the question names
        double discount;
        bool named;          // the question names the 見積番号 (a list)
        QStringList claims;  // "入金日/領収金額" stored on Yes
        QString discountNow; // 値引額 stored on Yes
        QString balance;     // the ledger's 売掛額 on Yes
    } cases[] = {
        {"editor: 生活保護 received in full over a 値引額 of 5,000",
         "UPDATE [顧客見積情報] SET [値引額] = 5000 WHERE [見積ID] = '%1'",
         [this](int est, int answer) {
             frmCsEstimate f;
             f.SetEditMode(1);
             f.SetEstId(Id(est));
             ASSERT_TRUE(f.Loaded());
             Activate(&f);
             f.cmdMovePrice[1]->click();
             f.idtPayDate[1]->SetValue(QStringLiteral("2026/04/10"));
             SaveAndClose(f, answer);
         },
         479985,
         5000,
         false,
         {"2026/03/25/335990", "2026/04/10/95997", "2026/03/13/47998"},
         "5000",
         "-5,000"},
        {"bulk list: paid after a 値引額 larger than what is open",
         "UPDATE [顧客見積情報] SET [値引額] = 116012 WHERE [見積ID] = '%1'",
         [this](int est, int answer) {
             auto f = Open("9");
             FlexGrid *g = f->flxEstList;
             ASSERT_TRUE(TypeInCell(g, RowOf(g, est), P::ColPayDate, "2026/04/12"));
             SaveAndClose(*f, answer);
         },
         383988,
         116012,
         true,
         {"2026/03/25/335990", "2026/04/12/0", "2026/03/13/47998"},
         "116012",
         "-20,015"},
        {"ledger: a 値引額 of 5,000 typed after payment in full",
         "UPDATE [顧客見積請求] SET [領収金額] = 95997, [入金日] = #2026/04/10# WHERE [見積ID] = '%1' AND "
         "[請求No] = 2; UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/04/10# WHERE [見積ID] = '%1'",
         [this](int est, int answer) {
             auto f = OpenLedger();
             FlexGrid *g = f->flxEstList;
             const int row = RowReading(g, frmCsUrikakeList::ColEstId, Id(est));
             ASSERT_NE(row, 0);
             ASSERT_TRUE(TypeInCell(g, row, frmCsUrikakeList::ColDiscount, "5,000"));
             SaveAndClose(*f, answer);
         },
         479985,
         5000,
         true,
         {"2026/03/25/335990", "2026/04/10/95997", "2026/03/13/47998"},
         "5000",
         "-5,000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int est = StoreSample();
        for (const QString &sql : QString::fromUtf8(c.before).arg(Id(est)).split("; "))
            Conn()->Execute(sql);
        const QString question =
            ReceivedOverTotalQuestion(c.received, 479985, c.discount, c.named ? EstValue(est, "見積番号") : QString());

        const QString before = DatabaseText(Conn());
        Msgs().ExpectMsg(905, question);
        c.change(est, vbNo);
        Msgs().Verify();
        EXPECT_EQ(DatabaseText(Conn()), before) << "declined, yet stored";

        Msgs().ExpectMsg(905, question, vbYes);
        c.change(est, vbYes);
        Msgs().Verify();
        EXPECT_EQ(Claims(est), c.claims);
        EXPECT_EQ(EstValue(est, "値引額"), c.discountNow);
        EXPECT_EQ(LedgerCell(est, frmCsUrikakeList::ColBalance), c.balance);
        EXPECT_EQ(ListsDisagree({est}), "");
    }
}

} // namespace
