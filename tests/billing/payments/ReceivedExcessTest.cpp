// Received above what the customer owes (the total less the receivables ledger's 値引額): the
// same question wherever a save would make it (the estimate editor, the bulk payment list, the
// ledger's 値引額), No preselected; No stores nothing, Yes stores, and closed and re-opened the
// claims, the ledger's 売掛額 and the unpaid and paid lists read what was stored.
#include "PayListFixture.h"

#include "estimates/frmCsEstimate.h"
#include "platform/widgets/ImText.h"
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
             ScreenDriving::Activate(&f);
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
             ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, est), P::ColPayDate, "2026/04/12"));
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
             const int row = ScreenDriving::RowReading(g, frmCsUrikakeList::ColEstId, Id(est));
             ASSERT_NE(row, 0);
             ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, frmCsUrikakeList::ColDiscount, "5,000"));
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

// What an estimate owes is one rule on every path: a 値引額 below 0 counts 0 (no surcharge). The
// sample (社保 and 自己負担 received, 生活保護's 95,997 open) given a 値引額 of −5,000 in the ledger:
// stored as typed, no question, the ledger's 売掛額 the open 95,997. Paid in the bulk list: the
// claims receive the total, nothing asked. Closed and re-opened: the ledger's 売掛額 is 0 and its
// balance search lists the estimate under なし, not あり; the estimate is 入金済 (the paid list
// lists it with what the claims hold, the unpaid list does not); the editor's claim rows (what a
// receipt prints) and 内金額 hold what was received, and its save asks nothing.
TEST_F(ReceivedExcessTest, NegativeDiscountCountsNothingOwedOnEveryPath)
{
    const int est = StoreSample();
    {
        auto f = OpenLedger();
        FlexGrid *g = f->flxEstList;
        const int row = ScreenDriving::RowReading(g, frmCsUrikakeList::ColEstId, Id(est));
        ASSERT_NE(row, 0);
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, row, frmCsUrikakeList::ColDiscount, "-5,000"));
        EXPECT_EQ(g->TextMatrix(row, frmCsUrikakeList::ColBalance), "95,997");
        SaveAndClose(*f, vbYes);
    }
    EXPECT_EQ(EstValue(est, "値引額"), "-5000");
    EXPECT_EQ(LedgerCell(est, frmCsUrikakeList::ColBalance), "95,997");
    {
        auto f = Open("9");
        FlexGrid *g = f->flxEstList;
        ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, est), P::ColPayDate, "2026/04/12"));
        SaveAndClose(*f, vbYes);
    }
    EXPECT_EQ(Claims(est), QStringList({"2026/03/25/335990", "2026/04/12/95997", "2026/03/13/47998"}));
    EXPECT_EQ(EstValue(est, "処理区分"), "1");
    EXPECT_EQ(LedgerCell(est, frmCsUrikakeList::ColBalance), "0");
    EXPECT_EQ(LedgerCell(est, frmCsUrikakeList::ColDiscount), "-5,000");
    clsReportManager builder;
    builder.Prepare(Conn());
    for (const auto &[mode, listed] : {std::pair{1, false}, std::pair{2, true}}) {
        Recordset rs;
        int32_t count = 0;
        builder.GetUriKakeData2(0, QString(), QString(), 0, int16_t(mode), count, rs);
        EXPECT_EQ(Ids(rs).contains(QString::number(est)), listed) << "残高 mode " << mode;
    }
    Recordset paid;
    int32_t count = 0;
    builder.GetStPaymentData(QString(), QString(), count, paid);
    bool listedPaid = false;
    for (; !paid.Eof(); paid.MoveNext())
        if (paid.Value("EstId") == Id(est)) {
            listedPaid = true;
            EXPECT_EQ(paid.Value("PayPrice").toDouble(), 479985);
        }
    EXPECT_TRUE(listedPaid);
    EXPECT_FALSE(Ids(Search("9")).contains(QString::number(est)));
    EXPECT_EQ(ListsDisagree({est}), "");

    frmCsEstimate f;
    f.SetEditMode(1);
    f.SetEstId(Id(est));
    ASSERT_TRUE(f.Loaded());
    ScreenDriving::Activate(&f);
    EXPECT_EQ(f.numPayPrice[0]->Number(), 335990);
    EXPECT_EQ(f.numPayPrice[1]->Number(), 95997);
    EXPECT_EQ(f.numPayPrice[2]->Number(), 47998);
    EXPECT_EQ(f.numPartialPayment->Number(), 335990);
    f.txtEstMemo->SetText(f.txtEstMemo->Text() + QStringLiteral("追記"));
    SaveAndClose(f, vbYes);
    EXPECT_EQ(Claims(est), QStringList({"2026/03/25/335990", "2026/04/12/95997", "2026/03/13/47998"}));
}

} // namespace
