// The automatic registrations of an estimate save, in the estimate editor's order and inside its
// one transaction: billing party, its pair with the row's 法別, institution, doctor, production
// staff. Cancel on the billing party's question, or any failure, rolls everything back.
#include "../MastersTestBase.h"

namespace {

struct Typed {
    QString claimCd, claimNm, insNo; // one billing row
    QString orderCd, orderNm;
    QString doctorNm;
    QString chargeNm, producerNm;
};

class AutoRegTest : public MastersTest {
protected:
    const QStringList tables{"請求先", "法別請求対応", "受注先", "主治医", "製作担当者", "採番"};

    // What the estimate editor does with the masters on a save; false when the user cancelled.
    bool Register(const QList<Typed> &rows)
    {
        conn->BeginTrans();
        try {
            for (const Typed &t : rows) {
                clsClaim claim;
                claim.ClaimCd = t.claimCd;
                claim.ClaimNm = t.claimNm;
                if (!claims().AutoSave(claim)) {
                    conn->RollbackTrans();
                    return false;
                }
                clsInsClaim pair;
                pair.InsNo = t.insNo;
                pair.ClaimNo = claim.ClaimNo;
                insClaims().AutoSave(pair);
            }
            const Typed &t = rows.first();
            clsOrder order;
            order.OrderCd = t.orderCd;
            order.OrderNm = t.orderNm;
            if (!orders().AutoSave(order)) {
                conn->RollbackTrans();
                return false;
            }
            clsDoctor doctor;
            doctor.OrderNo = order.OrderNo;
            doctor.DoctorNm = t.doctorNm;
            doctors().AutoSave(doctor);
            clsProducer charge, producer;
            charge.ProducerNm = t.chargeNm;
            producer.ProducerNm = t.producerNm;
            producers().AutoSave(charge);
            producers().AutoSave(producer);
            conn->CommitTrans();
            return true;
        } catch (...) {
            conn->RollbackTrans();
            throw;
        }
    }
};

TEST_F(AutoRegTest, ASaveRegistersEveryMasterAndCommits)
{
    const Typed t{"C1", "市役所", "14", "H1", "中央病院", "山田", "鈴木", "田中"};
    ASSERT_TRUE(Register({t}));
    EXPECT_EQ(conn->TransLevel(), 0);
    EXPECT_EQ(Count("請求先"), 1);
    EXPECT_EQ(Count("法別請求対応"), 1);
    EXPECT_EQ(Count("受注先"), 1);
    EXPECT_EQ(One("SELECT [受注先No] FROM [主治医] WHERE [主治医] = '山田'"),
              One("SELECT [受注先No] FROM [受注先] WHERE [受注先コード] = 'H1'"));
    EXPECT_EQ(Count("製作担当者"), 2);
}

TEST_F(AutoRegTest, CancelOnTheBillingPartyQuestionLeavesTheDatabaseUnchanged)
{
    ASSERT_TRUE(Register({{"C1", "市役所", "14", "H1", "中央病院", "山田", "鈴木", "鈴木"}}));
    const QString before = Snapshot(tables);

    // The first billing row registers a new party and its pair; the second asks and is cancelled.
    Tick(60);
    msgs->ExpectMsg(909, QString(), 2);
    EXPECT_FALSE(Register({{"C2", "県庁", "10", "H2", "新病院", "佐藤", "高橋", "伊藤"},
                           {"C1", "市役所（旧）", "99", "", "", "", "", ""}}));
    EXPECT_EQ(conn->TransLevel(), 0);
    EXPECT_EQ(Snapshot(tables), before);
}

TEST_F(AutoRegTest, AFailureLateInTheSaveRollsBackTheEarlierRegistrations)
{
    conn->Execute("UPDATE [採番] SET [最終値] = 'x' WHERE [項目名] = '製作担当者コード'");
    const QString broken = Snapshot(tables);
    EXPECT_EQ(ErrorOf([&] { Register({{"C1", "市役所", "14", "H1", "中央病院", "山田", "鈴木", "田中"}}); }), ERR_APP);
    EXPECT_EQ(conn->TransLevel(), 0);
    EXPECT_EQ(Snapshot(tables), broken);
}

} // namespace
