// The customer keys the estimate screen's save hands out: a chart of its own (the chart question
// answered Yes) and a new branch (枝番管理 in the changed-customer dialog) never take a number
// that a chart or an estimate still holds; a save that breaks a rule of a table is reported in
// Japanese, the engine's text kept for the log.
#include "estimates/editor/CsEstimateFixture.h"

#include "customers/frmCsUpdConf.h"
#include "platform/widgets/ImText.h"

#include <QPushButton>

namespace {

class CsEstimateKeysTest : public CsEstimateFixture {
protected:
    void SetUp() override
    {
        CsEstimateFixture::SetUp();
        s = MakeSampleEstimate();
        StoreSampleEstimate(s);
        ASSERT_EQ(s.Cust.CustSubId, QStringLiteral("1"));
        ASSERT_EQ(s.Chart.ChartNo, QStringLiteral("1"));
    }

    void Exec(const QString &sql) { Conn()->Execute(sql); }
    QStringList Column(const QString &sql)
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
            out << rs.Value(0);
        return out;
    }
    // The charts of one branch of the sample customer as "カルテNo:カルテ番号:病名原因:受注先".
    QStringList Charts(int sub)
    {
        return Column(QStringLiteral("SELECT [カルテNo] & ':' & [カルテ番号] & ':' & [病名原因] & ':' & [受注先] "
                                     "FROM [顧客カルテ] WHERE [顧客ID] = '%1' AND [顧客枝番] = %2 ORDER BY [カルテNo]")
                          .arg(s.Cust.CustId)
                          .arg(sub));
    }
    // The customer key and chart of each estimate, "見積ID:顧客枝番:カルテNo".
    QStringList EstimateKeys()
    {
        return Column("SELECT [見積ID] & ':' & [顧客枝番] & ':' & [カルテNo] FROM [顧客見積情報] ORDER BY [見積ID]");
    }
    // An estimate of the sample customer written by hand (another estimate of the workshop's).
    void StoreOtherEstimate(const QString &estId, int sub, int chartNo, const QString &estNo)
    {
        Exec(QStringLiteral("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) VALUES "
                            "('%1','%2',%3,%4,'%5')")
                 .arg(estId, s.Cust.CustId)
                 .arg(sub)
                 .arg(chartNo)
                 .arg(estNo));
    }
    // Changes the customer's address and saves, answering the changed-customer dialog; then the
    // message of the code and text is expected.
    void SaveChangedCustomer(frmCsEstimate &f, const QString &addr, int answer, int code, const QString &text)
    {
        f.txtAddr1->SetText(addr);
        Msgs().ExpectModal("frmCsUpdConf", [answer](QDialog *d) {
            static_cast<frmCsUpdConf *>(d)->cmdUpdMode[answer]->click();
            return int(QDialog::Accepted);
        });
        Msgs().ExpectMsg(code, text);
        f.cmdExec->click();
        Msgs().Verify();
    }

    SampleEstimate s;
};

// The chart question answered Yes stores the typed chart as a chart of its own: its number is
// above the stored charts and above chart 2, whose row was deleted while estimate L1 still names
// it (L1 would otherwise show the new chart's disease and institution).
TEST_F(CsEstimateKeysTest, ChartOfItsOwnTakesANumberNoEstimateHolds)
{
    StoreOtherEstimate(QStringLiteral("L1"), 1, 2, QStringLiteral("202500001"));
    const QString first = Charts(1).join(",");
    auto f = Open(1, s.Est.EstId);
    f->txtDiseaseNm->SetText(QStringLiteral("右肩腱板断裂"));
    Msgs().ExpectMsg(904, QString(), vbYes);
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    ASSERT_EQ(Charts(1).size(), 2);
    EXPECT_EQ(Charts(1).first(), first);
    EXPECT_TRUE(Charts(1).last().startsWith(QStringLiteral("3:"))) << Charts(1).last().toStdString();
    EXPECT_TRUE(Charts(1).last().contains(QStringLiteral(":右肩腱板断裂:")));
    EXPECT_EQ(EstimateKeys(), (QStringList{s.Est.EstId + ":1:3", "L1:1:2"}));
}

// A stored 郵便番号 of ten characters (the box takes eight) shows whole; a change of the estimate
// alone saves without the changed-customer question and leaves the customer's row as it was.
TEST_F(CsEstimateKeysTest, AStoredTextLongerThanItsBoxAsksNothingAndStaysWhole)
{
    Exec(QStringLiteral("UPDATE [顧客情報] SET [郵便番号] = '060-004299' WHERE [顧客ID] = '%1'").arg(s.Cust.CustId));
    const QStringList before =
        Column(QStringLiteral("SELECT * FROM [顧客情報] WHERE [顧客ID] = '%1'").arg(s.Cust.CustId));
    auto f = Open(1, s.Est.EstId);
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("060-004299"));
    f->txtEstMemo->SetText(QStringLiteral("変更"));
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Column(QStringLiteral("SELECT [郵便番号] FROM [顧客情報] WHERE [顧客ID] = '%1'").arg(s.Cust.CustId)),
              QStringList{"060-004299"});
    EXPECT_EQ(Column(QStringLiteral("SELECT * FROM [顧客情報] WHERE [顧客ID] = '%1'").arg(s.Cust.CustId)), before);
}

// 枝番管理 stores the changed customer as a new branch above every branch the 顧客ID still
// holds: branch 2's customer row was deleted, but its chart and estimate L2 stayed. The charts
// copied to the new branch meet none of them, and branch 2's chart stays as it was.
TEST_F(CsEstimateKeysTest, NewBranchIsAboveEveryBranchChartsAndEstimatesHold)
{
    Exec(QStringLiteral("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[カルテ番号],[病名原因],[受注先],"
                        "[編集者No]) VALUES ('%1',2,1,'T-1','右大腿切断','都立病院',1)")
             .arg(s.Cust.CustId));
    StoreOtherEstimate(QStringLiteral("L2"), 2, 1, QStringLiteral("202500002"));
    const QStringList branch1 = Charts(1);
    auto f = Open(1, s.Est.EstId);
    SaveChangedCustomer(*f, QStringLiteral("転居先2-2"), frmCsUpdConf::SelNewBranch, 902,
                        QStringLiteral("保存しました。"));
    EXPECT_EQ(EstimateKeys(), (QStringList{s.Est.EstId + ":3:1", "L2:2:1"}));
    EXPECT_EQ(Charts(3), branch1);
    EXPECT_EQ(Charts(2), QStringList{"1:T-1:右大腿切断:都立病院"});
    EXPECT_EQ(f->lblCsSubId->text(), QStringLiteral("3"));

    // Once more from the new branch: the next one is 4.
    SaveChangedCustomer(*f, QStringLiteral("転居先3-3"), frmCsUpdConf::SelNewBranch, 902,
                        QStringLiteral("保存しました。"));
    EXPECT_EQ(EstimateKeys(), (QStringList{s.Est.EstId + ":4:1", "L2:2:1"}));
    EXPECT_EQ(Charts(4), branch1);
}

// 新規顧客登録 with the 顧客ID sequence behind the stored rows (a hand-edited or merged
// database) never takes an ID in use: the draw passes over the sample customer's own ID and
// over IDs that only a chart or only an estimate still carries, and the sequence moves past
// them; a retry is not needed.
TEST_F(CsEstimateKeysTest, NewCustomerIdPassesOverEveryIdStoredRowsCarry)
{
    const QString id = s.Cust.CustId;
    const auto idPlus = [&id](int n) {
        return QString::number(id.toInt() + n).rightJustified(id.size(), QLatin1Char('0'));
    };
    Exec(QStringLiteral("UPDATE [採番] SET [最終値] = '%1' WHERE [項目名] = '顧客ID'").arg(idPlus(-1)));
    Exec(QStringLiteral("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[病名原因],[編集者No]) "
                        "VALUES ('%1',1,1,'右膝靭帯損傷',1)")
             .arg(idPlus(1)));
    Exec(QStringLiteral("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) VALUES "
                        "('L3','%1',1,1,'202500003')")
             .arg(idPlus(2)));
    auto f = Open(1, s.Est.EstId);
    SaveChangedCustomer(*f, QStringLiteral("転居先2-2"), frmCsUpdConf::SelNewCustomer, 902,
                        QStringLiteral("保存しました。"));
    EXPECT_TRUE(f->Updated());
    EXPECT_EQ(f->lblCsId->text(), idPlus(3));
    EXPECT_EQ(Column("SELECT [最終値] FROM [採番] WHERE [項目名] = '顧客ID'"), QStringList{idPlus(3)});
    EXPECT_EQ(Column(QStringLiteral("SELECT [住所1] FROM [顧客情報] WHERE [顧客ID] = '%1'").arg(idPlus(3))),
              QStringList{"転居先2-2"});
    EXPECT_EQ(Column(QStringLiteral("SELECT [病名原因] FROM [顧客カルテ] WHERE [顧客ID] = '%1'").arg(idPlus(1))),
              QStringList{"右膝靭帯損傷"});
    EXPECT_EQ(Column(QStringLiteral("SELECT [見積ID] FROM [顧客見積情報] WHERE [顧客ID] = '%1'").arg(idPlus(2))),
              QStringList{"L3"});
    EXPECT_EQ(Column(QStringLiteral("SELECT [住所1] FROM [顧客情報] WHERE [顧客ID] = '%1'").arg(id)),
              QStringList{s.Cust.Addr1});
}

// The chart question answered Yes with a carried-over カルテNo 2147483647: the next number would
// pass the column's top, so the save is refused with a message and nothing is stored (today's
// number would have wrapped round to -2147483648).
TEST_F(CsEstimateKeysTest, ChartNumberPastTheColumnsTopIsRefused)
{
    StoreOtherEstimate(QStringLiteral("L1"), 1, 2147483647, QStringLiteral("202500001"));
    const Tables before = Snapshot();
    auto f = Open(1, s.Est.EstId);
    f->txtDiseaseNm->SetText(QStringLiteral("右肩腱板断裂"));
    Msgs().ExpectMsg(904, QString(), vbYes);
    Msgs().ExpectMsg(901,
                     QStringLiteral("カルテNo が上限の 2147483647 に達しているため、新しいカルテを登録できません。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(f->Updated());
}

// A save that breaks a rule of a table says so in Japanese, naming the table and the columns,
// and leaves every table as it was; the log keeps the engine's text. Here a merge tool left a
// unique index on 顧客枝番, and 新規顧客登録's branch 1 meets the sample customer's.
TEST_F(CsEstimateKeysTest, BrokenTableRuleIsReportedInJapanese)
{
    Exec(QStringLiteral("CREATE UNIQUE INDEX [IX_merged] ON [顧客情報] ([顧客枝番])"));
    const Tables before = Snapshot();
    auto f = Open(1, s.Est.EstId);
    const QString text =
        QStringLiteral("「顧客情報」に 顧客枝番 が同じデータが既に登録されているため、保存できません。");
    SaveChangedCustomer(*f, QStringLiteral("転居先2-2"), frmCsUpdConf::SelNewCustomer, 901, text);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(f->Updated());
    const QStringList log = LogMessages();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(text)) << log.last().toStdString();
    EXPECT_TRUE(log.last().endsWith(QStringLiteral(" 詳細: UNIQUE constraint failed: 顧客情報.顧客枝番")))
        << log.last().toStdString();
}

} // namespace
