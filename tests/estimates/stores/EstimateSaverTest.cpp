// The one-transaction save of an estimate draft (clsCsEstimateSaver) over a real database: a new
// estimate registers what it names and is stored whole under a new 見積ID and 見積番号; a save
// of a stored estimate replaces its items, lines and claims; a refusal or a failure leaves every
// table as it was and the draft as it came.
#include "EstimateStoreFixture.h"

#include "core/ModalHost.h"
#include "core/basMain.h"
#include "core/clsDbManager.h"
#include "estimates/clsCsEstimateSaver.h"
#include "support/app/EstimateFixture.h"

#include <QMap>
#include <functional>

namespace {

class EstimateSaverTest : public EstimateStoreFixture {
protected:
    // A new estimate as the editor hands it over: the sample estimate's customer (not stored),
    // chart, items and lines; billing rows 社保 and 生活保護 with typed parties, 自己負担 by name.
    static clsCsEstimateDraft NewDraft()
    {
        const SampleEstimate s = MakeSampleEstimate();
        clsCsEstimateDraft d;
        d.Header = s.Est;
        d.Header.EstNo.clear();
        d.Customer = s.Cust;
        d.Customer.CustNo.clear();
        d.Chart = s.Chart;
        d.Order.OrderCd = s.Order.OrderCd;
        d.Order.OrderNm = s.Order.OrderNm;
        d.Doctor.DoctorNm = s.Chart.DoctorNm;
        for (const clsCsEstAsk &a : s.Asks) {
            clsIns ins;
            ins.InsNo = a.InsNo;
            clsClaim party;
            party.ClaimNo = a.ClaimNo == QStringLiteral("0") ? a.ClaimNo : QString();
            party.ClaimNm = a.ClaimNm;
            for (const clsClaim &known : s.Parties)
                if (known.ClaimNm == a.ClaimNm)
                    party.ClaimCd = known.ClaimCd;
            clsCsEstAsk claim = a;
            claim.AskNo.clear();
            claim.ClaimNo = party.ClaimNo;
            d.Inss << ins;
            d.Parties << party;
            d.Claims << claim;
        }
        d.Items = s.Items;
        d.MkElms = s.MkElms;
        d.CpElms = s.CpElms;
        // The editor hands the lines over numbered by their item only.
        for (clsCsMakeElmt &m : d.MkElms)
            m.ElmtNo.clear();
        for (clsCsCmpltElmt &p : d.CpElms)
            p.ElmtNo.clear();
        return d;
    }

    static bool Save(clsCsEstimateDraft &d) { return clsCsEstimateSaver(gDbManager->Connection()).Save(d); }

    // Every table of the database as its rows' text.
    QMap<QString, QString> Snapshot() const
    {
        QMap<QString, QString> t;
        for (const QString &name : Conn()->Tables())
            t.insert(name, TableRowsText(Conn(), name));
        return t;
    }
    QString Where(const QString &estId) const { return QStringLiteral(" WHERE [見積ID] = '") + estId + "'"; }
};

// A new estimate: the customer, its 法別 and address pair, the institution, doctor and chart,
// the billing parties with their 法別 links and the staff registered; the header numbered in the
// working year; items, lines (要素No from 1 per item) and claims (with the parties' new keys)
// written; the draft afterwards names the stored estimate, and nothing was asked.
TEST_F(EstimateSaverTest, NewEstimateIsRegisteredAndStoredWhole)
{
    clsCsEstimateDraft d = NewDraft();
    ASSERT_TRUE(Save(d));
    Msgs().Verify();
    EXPECT_TRUE(Msgs().Shown().isEmpty());
    EXPECT_EQ(Conn()->TransLevel(), 0);

    const QString estId = d.EstId;
    ASSERT_FALSE(estId.isEmpty());
    EXPECT_EQ(d.OpenedEstId, estId);
    EXPECT_EQ(d.Header.EstId, estId);
    EXPECT_EQ(d.Header.EstNo, QStringLiteral("202500001"));
    EXPECT_EQ(One("SELECT [見積番号] FROM [顧客見積情報]" + Where(estId)), QStringLiteral("202500001"));

    const QString custId = One("SELECT [顧客ID] FROM [顧客情報] WHERE [名前1] = '見本' AND [名前2] = '太郎'");
    EXPECT_EQ(d.Customer.CustId, custId);
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客情報]"), QStringLiteral("1"));
    EXPECT_EQ(Rows("SELECT [法別No] FROM [顧客保険] ORDER BY [項番]"), (QStringList{"1", "10", "99"}));
    EXPECT_EQ(Rows("SELECT [都道府県],[市区郡] FROM [都道府県]"), QStringList{"東京都|架空区"});
    const QString orderNo = One("SELECT [受注先No] FROM [受注先] WHERE [受注先コード] = 'H0042'");
    const QString doctorNo = One("SELECT [主治医No] FROM [主治医] WHERE [主治医] = '模擬 医師'");
    EXPECT_EQ(Rows("SELECT [顧客ID],[顧客枝番],[カルテNo],[カルテ番号],[受注先No],[主治医No] FROM [顧客カルテ]"),
              QStringList{custId + "|1|1|K-2026-0042|" + orderNo + "|" + doctorNo});
    const QString social = One("SELECT [請求先No] FROM [請求先] WHERE [請求先コード] = 'S0001'");
    const QString welfare = One("SELECT [請求先No] FROM [請求先] WHERE [請求先コード] = 'F0001'");
    EXPECT_EQ(Rows("SELECT [法別No],[請求先No] FROM [法別請求対応] ORDER BY [法別No]"),
              (QStringList{"1|" + social, "10|" + welfare}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM [製作担当者] WHERE [製作担当者] IN ('製作 一郎','装具 花子')"),
              QStringLiteral("2"));

    EXPECT_EQ(Rows("SELECT [顧客ID],[顧客枝番],[カルテNo],[処理区分],[見積総合計] FROM [顧客見積情報]"),
              QStringList{custId + "|1|1|2|" + d.Header.EstSum});
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積種目]" + Where(estId)), QStringLiteral("2"));
    EXPECT_EQ(Rows("SELECT [見積種目No],[要素No] FROM [顧客見積基本製作要素]" + Where(estId) +
                   " AND [要素No] IN (1,6) ORDER BY [見積種目No],[要素No]"),
              (QStringList{"1|1", "1|6", "2|1", "2|6"}));
    EXPECT_EQ(Rows("SELECT [見積種目No],[要素No],[部品名称] FROM [顧客見積完成要素]" + Where(estId) +
                   " ORDER BY [見積種目No],[要素No]"),
              (QStringList{"1|1|膝継手", "1|2|足部", "2|1|足継手"}));
    EXPECT_EQ(
        Rows("SELECT [請求No],[法別No],[請求先No],[請求先] FROM [顧客見積請求]" + Where(estId) + " ORDER BY [請求No]"),
        (QStringList{"1|1|" + social + "|架空市社会保険事務所", "2|10|" + welfare + "|架空市福祉事務所",
                     "3|99|<null>|見本 太郎"}));
    // The records of the draft carry the keys as stored.
    for (const clsCsItem &i : d.Items)
        EXPECT_EQ(i.EstId, estId);
    EXPECT_EQ(d.Claims[0].ClaimNo, social);
}

// A stored estimate saved again: header updated under its 見積ID and 見積番号, items, lines and
// claims replaced by the draft's (a claim billed that goes asked about first), a kind the draft no
// longer has removed, 未回収 stored as 99.
TEST_F(EstimateSaverTest, SavingAgainReplacesLinesAndClaims)
{
    clsCsEstimateDraft d = NewDraft();
    ASSERT_TRUE(Save(d));
    const QString estId = d.EstId;
    const QString estNo = d.Header.EstNo;

    d.Items.removeLast();
    d.MkElms.erase(std::remove_if(d.MkElms.begin(), d.MkElms.end(),
                                  [](const clsCsMakeElmt &m) { return m.EstItemNo == QStringLiteral("2"); }),
                   d.MkElms.end());
    d.MkElms.removeAt(1);
    d.MkElms[0].Price = QStringLiteral("155000");
    d.CpElms.clear();
    d.Inss.removeAt(1);
    d.Parties.removeAt(1);
    d.Claims.removeAt(1);
    d.Claims[1].PayPrice = QStringLiteral("1000");
    d.Header.Memo = QStringLiteral("再調整");
    d.Uncollected = true;
    // The 生活保護 claim goes with its invoice issued: asked about first.
    Msgs().ExpectBox(
        QStringLiteral("請求済の請求が削除されます。\r\nこのまま登録しますか？\r\n\r\n"
                       "請求先：架空市福祉事務所（F0001）\r\n　請求金額：95,997　請求書発行日：2026/03/11"),
        vbYes);
    ASSERT_TRUE(Save(d));
    Msgs().Verify();

    EXPECT_EQ(d.EstId, estId);
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), QStringLiteral("1"));
    EXPECT_EQ(Rows("SELECT [見積番号],[処理区分],[備考] FROM [顧客見積情報]"), QStringList{estNo + "|99|再調整"});
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積種目]"), QStringLiteral("1"));
    EXPECT_EQ(Rows("SELECT [見積種目No],[要素No],[価格] FROM [顧客見積基本製作要素] ORDER BY [要素No]"),
              (QStringList{"1|1|155000", "1|2|8000", "1|3|30000", "1|4|6000", "1|5|7000"}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積完成要素]"), QStringLiteral("0"));
    EXPECT_EQ(Rows("SELECT [請求No],[法別No],[領収金額] FROM [顧客見積請求] ORDER BY [請求No]"),
              (QStringList{"1|1|" + d.Claims[0].PayPrice, "2|99|1000"}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客情報]"), QStringLiteral("1"));
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客カルテ]"), QStringLiteral("1"));
}

// Refusals and failures: every table as before, no transaction left open, the draft unchanged (a
// new estimate keeps no 見積ID).
TEST_F(EstimateSaverTest, RefusedOrFailedSaveLeavesEverythingAsItWas)
{
    const struct {
        const char *name;
        std::function<void(clsCsEstimateDraft &, MessageExpectations &, Connection *)> arrange;
        bool customerReached;
        // The transaction level when the message comes up: the tax question is asked inside the
        // transaction, whatever went wrong is said after the rollback.
        int levelAtMessage;
    } cases[] = {
        {"no line",
         [](clsCsEstimateDraft &d, MessageExpectations &msgs, Connection *) {
             d.MkElms.clear();
             d.CpElms.clear();
             msgs.ExpectMsg(124, QStringLiteral("見積明細(基本・製作要素／完成要素)が設定されていません。"));
         },
         false, 0},
        {"tax rate not confirmed",
         [](clsCsEstimateDraft &d, MessageExpectations &msgs, Connection *) {
             d.Header.Tax = QStringLiteral("8");
             msgs.ExpectBox(QStringLiteral("消費税相当額がシステム設定の値と異なります。\r\nこのまま登録しますか？"
                                           "\r\n\r\n消費税相当額：8\r\nシステム設定：10"),
                            vbNo);
         },
         // (asked before the transaction begins: nothing is held while it waits)
         true, 0},
        {"database failure after the header",
         [](clsCsEstimateDraft &, MessageExpectations &msgs, Connection *conn) {
             conn->ExecuteScript(QStringLiteral("CREATE TRIGGER stop_claims BEFORE INSERT ON [顧客見積請求] "
                                                "BEGIN SELECT RAISE(ABORT, '請求を書けません'); END;"));
             msgs.ExpectMsg(901);
         },
         true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clsCsEstimateDraft d = NewDraft();
        c.arrange(d, Msgs(), Conn());
        const clsCsEstimateDraft given = d;
        const auto before = Snapshot();
        QList<int> levels;
        const MsgBoxHook answer = SetMsgBoxHook(nullptr);
        SetMsgBoxHook([&](const MsgBoxRequest &r) {
            levels << Conn()->TransLevel();
            return answer(r);
        });
        clsCsEstimateSaver saver(gDbManager->Connection());
        EXPECT_FALSE(saver.Save(d));
        SetMsgBoxHook(answer);
        Msgs().Verify();
        EXPECT_EQ(levels, QList<int>{c.levelAtMessage});
        EXPECT_EQ(Conn()->TransLevel(), 0);
        EXPECT_EQ(Snapshot(), before);
        EXPECT_TRUE(d.EstId.isEmpty());
        EXPECT_TRUE(d.Header.EstNo.isEmpty());
        EXPECT_TRUE(d.Customer.CustId.isEmpty());
        EXPECT_EQ(d.Claims.size(), given.Claims.size());
        EXPECT_TRUE(d.Items.isEmpty() || d.Items[0].EstId.isEmpty());
        // The screen remembers the customer as registered once the registration was reached.
        EXPECT_EQ(saver.CustomerRegistered(), c.customerReached);
    }
    Conn()->ExecuteScript(QStringLiteral("DROP TRIGGER stop_claims;"));
}

} // namespace
