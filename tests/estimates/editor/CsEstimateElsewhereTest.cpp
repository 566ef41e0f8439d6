// Another workstation at work while the estimate editor is open: what it changed of the customer
// and the chart is not the clerk's change (no question about it, never put back; where the clerk
// changed the same field, the stale-save table refuses it), and no question of a save waits for
// the clerk while the database is held.
#include "estimates/editor/CsEstimateFixture.h"

#include "core/basMessage.h"
#include "core/clsReadStamp.h"
#include "customers/frmCsUpdConf.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/SqliteShell.h"

#include <QPushButton>

namespace {

class CsEstimateElsewhereTest : public CsEstimateFixture {
protected:
    QString One(const QString &sql)
    {
        Recordset rs = Conn()->OpenRecordset(sql);
        return rs.Eof() ? QStringLiteral("<none>") : rs.Value(0);
    }

    // Another workstation (a connection of its own) and another program (a process of its own)
    // each store a change at once, waiting for no lock: nothing of this one holds the database.
    void OthersSaveAtOnce()
    {
        EXPECT_EQ(Conn()->TransLevel(), 0);
        EXPECT_NO_THROW(OnSecondWorkstation(DbPath(), {"UPDATE [製作担当者] SET [順番] = '20260101000009' "
                                                       "WHERE [製作担当者コード] = '00001'"}));
        const SqliteShellResult shell =
            RunSqliteShell(DbPath(), "UPDATE 製作担当者 SET 順番 = '20260101000008' WHERE 製作担当者コード = '00002';");
        EXPECT_EQ(shell.ExitCode, 0) << shell.Out.toStdString();
        ++m_othersSaved;
    }

    // The changed-customer dialog, answered with choice after check has looked at it.
    void ExpectCustomerDialog(int choice, std::function<void(frmCsUpdConf &)> check = {})
    {
        Msgs().ExpectModal(QStringLiteral("frmCsUpdConf"), [=](QDialog *d) {
            auto *dlg = static_cast<frmCsUpdConf *>(d);
            if (check)
                check(*dlg);
            dlg->cmdUpdMode[choice]->click();
            return int(QDialog::Accepted);
        });
    }

    int m_othersSaved = 0;
    Tables m_afterOther;
};

// B changes the customer or the chart after A opened the estimate; A saves a change of its own
// elsewhere: no changed-customer dialog, no 904, and B's values stay.
TEST_F(CsEstimateElsewhereTest, ChangesMadeElsewhereAreNeitherAskedAboutNorPutBack)
{
    const QString estId = StoreEstimate();
    const struct {
        const char *name;
        QString other;
        QString stored;
        QString expected;
    } cases[] = {
        {"customer's 電話", "UPDATE [顧客情報] SET [電話] = '03-9999-0000'", "SELECT [電話] FROM [顧客情報]",
         "03-9999-0000"},
        {"customer's name and e-mail", "UPDATE [顧客情報] SET [名前2] = '太朗', [EMAIL] = 'b@example.jp'",
         "SELECT [名前2] & '|' & [EMAIL] FROM [顧客情報]", "太朗|b@example.jp"},
        {"chart's 病名原因", "UPDATE [顧客カルテ] SET [病名原因] = '左大腿切断'", "SELECT [病名原因] FROM [顧客カルテ]",
         "左大腿切断"},
        {"chart's 備考", "UPDATE [顧客カルテ] SET [備考] = '義足歴10年'", "SELECT [備考] FROM [顧客カルテ]",
         "義足歴10年"},
        {"chart's 入通院日", "UPDATE [顧客カルテ] SET [入通院開始日] = #2025/12/01#",
         "SELECT [入通院開始日] FROM [顧客カルテ]", "2025/12/01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open(1, estId);
        f->txtEstMemo->SetText(QString::fromUtf8(c.name));
        OnSecondWorkstation(DbPath(), {c.other});
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(One(c.stored), c.expected);
        EXPECT_EQ(One("SELECT [備考] FROM [顧客見積情報]"), QString::fromUtf8(c.name));
        EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客情報]") + One("SELECT COUNT(*) FROM [顧客カルテ]"), "11");
    }
}

// A changes the FAX, B the 電話 and the e-mail: the dialog asks about the FAX only (B's 電話 on
// both sides), and 既存顧客更新 stores A's FAX beside B's 電話 and e-mail.
TEST_F(CsEstimateElsewhereTest, TheClerksOwnChangeIsAskedAboutAndStoredBesideTheOthers)
{
    const QString estId = StoreEstimate();
    auto f = Open(1, estId);
    f->txtFax->SetText(QStringLiteral("03-1234-0000"));
    OnSecondWorkstation(DbPath(), {"UPDATE [顧客情報] SET [電話] = '03-9999-0000', [EMAIL] = 'b@example.jp'"});
    ExpectCustomerDialog(frmCsUpdConf::SelUpdate, [](frmCsUpdConf &dlg) {
        QStringList differing;
        for (int r = 1; r < dlg.flxCust->Rows(); ++r)
            if (dlg.flxCust->TextMatrix(r, 1) != dlg.flxCust->TextMatrix(r, 2))
                differing << dlg.flxCust->TextMatrix(r, 0) + ":" + dlg.flxCust->TextMatrix(r, 2);
        EXPECT_EQ(differing, QStringList{"FAX:03-1234-0000"});
    });
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [電話] & '|' & [FAX] & '|' & [EMAIL] FROM [顧客情報]"),
              "03-9999-0000|03-1234-0000|b@example.jp");
    EXPECT_EQ(f->txtTelNo->Text(), "03-9999-0000");
}

// Every question of the save comes while nothing is held: another workstation and another program
// store at once meanwhile, and the save then goes through with the answer.
TEST_F(CsEstimateElsewhereTest, QuestionsAreAskedWithNothingHeld)
{
    const QString estId = StoreEstimate();
    const struct {
        const char *name;
        std::function<void(frmCsEstimate &)> change;
        QString stored;
        QString expected;
    } cases[] = {
        {"changed customer",
         [this](frmCsEstimate &f) {
             f.txtAddr1->SetText(QStringLiteral("転居先1-1"));
             ExpectCustomerDialog(frmCsUpdConf::SelUpdate, [this](frmCsUpdConf &) { OthersSaveAtOnce(); });
         },
         "SELECT [住所1] FROM [顧客情報]", "転居先1-1"},
        {"party's name (909)",
         [this](frmCsEstimate &f) {
             // The open 生活保護 row: a 請求先 changed on a row holding money would be asked about too.
             f.flxIns->SetTextMatrix(2, frmCsEstimate::BcClaimNm, QStringLiteral("架空市福祉事務所 分室"));
             Msgs().ExpectMsgWhile(909, QString(), [this] { OthersSaveAtOnce(); });
         },
         "SELECT COUNT(*) FROM [請求先] WHERE [請求先] = '架空市福祉事務所'", "1"},
        {"institution's name (909)",
         [this](frmCsEstimate &f) {
             f.txtOrderNm->SetText(QStringLiteral("架空中央病院 分院"));
             Msgs().ExpectMsgWhile(909, QString(), [this] { OthersSaveAtOnce(); });
         },
         "SELECT [受注先] FROM [受注先] WHERE [受注先コード] = 'H0042'", "架空中央病院"},
        {"changed chart (904)",
         [this](frmCsEstimate &f) {
             f.txtDiseaseNm->SetText(QStringLiteral("右大腿切断（再手術）"));
             Msgs().ExpectMsgWhile(904, QString(), [this] { OthersSaveAtOnce(); });
         },
         "SELECT COUNT(*) FROM [顧客カルテ]", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open(1, estId);
        f->txtEstMemo->SetText(QString::fromUtf8(c.name));
        m_othersSaved = 0;
        c.change(*f);
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        TransLevelAtMessages levels(Conn());
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(m_othersSaved, 1);
        EXPECT_EQ(levels.Levels, (QList<int>(levels.Levels.size(), 0)));
        EXPECT_EQ(One(c.stored), c.expected);
        EXPECT_EQ(One("SELECT [備考] FROM [顧客見積情報]"), QString::fromUtf8(c.name));
    }
}

// The questions about the money come after the registrations, on the payers as stored, and
// while nothing is held too: a claim holding money dropped, two rows of one payer and received
// above the total (each answered Yes) each let another workstation and another program store at
// once, and the save then goes through; a payment another workstation stores meanwhile refuses it.
TEST_F(CsEstimateElsewhereTest, MoneyQuestionsAreAskedWithNothingHeld)
{
    const QString dropped = QStringLiteral("入金済の請求が削除されます。");
    const QString onePayer = QStringLiteral("同じ請求先の請求が複数の行にあります。");
    const struct {
        const char *name;
        std::function<void(frmCsEstimate &)> change;
        QString question; // the beginning of the question's text
        bool paidElsewhere;
        QString stored;
        QString expected;
    } cases[] = {
        {"a claim holding money dropped",
         [](frmCsEstimate &f) {
             ASSERT_TRUE(ScreenDriving::ChooseInCell(f.flxIns, 3, frmCsEstimate::BcInsNm, QString()));
         },
         dropped, false, "SELECT COUNT(*) FROM [顧客見積請求]", "2"},
        {"received above the total",
         [](frmCsEstimate &f) {
             f.cmdMovePrice[1]->click();
             f.idtPayDate[1]->SetValue(QStringLiteral("2026/04/10"));
             WidgetKit::SetComboText(f.cboDiscount1, QStringLiteral("70"));
         },
         QStringLiteral("領収金額の合計"), false, "SELECT SUM([領収金額]) FROM [顧客見積請求]", "479985"},
        {"a claim paid elsewhere while the question is up",
         [](frmCsEstimate &f) {
             ASSERT_TRUE(ScreenDriving::ChooseInCell(f.flxIns, 3, frmCsEstimate::BcInsNm, QString()));
         },
         dropped, true, "SELECT COUNT(*) FROM [顧客見積請求]", "3"},
        {"two rows of one payer",
         [](frmCsEstimate &f) {
             ASSERT_TRUE(ScreenDriving::ChooseInCell(f.flxIns, 4, frmCsEstimate::BcInsNm, QStringLiteral("自己負担")));
             ASSERT_TRUE(ScreenDriving::EditCell(f.flxIns, 4, frmCsEstimate::BcClaimNm, QStringLiteral("見本 太郎")));
         },
         onePayer, false, "SELECT COUNT(*) FROM [顧客見積請求]", "4"},
        {"a claim paid elsewhere while the question about two rows of one payer is up",
         [](frmCsEstimate &f) {
             ASSERT_TRUE(ScreenDriving::ChooseInCell(f.flxIns, 4, frmCsEstimate::BcInsNm, QStringLiteral("自己負担")));
             ASSERT_TRUE(ScreenDriving::EditCell(f.flxIns, 4, frmCsEstimate::BcClaimNm, QStringLiteral("見本 太郎")));
         },
         onePayer, true, "SELECT COUNT(*) FROM [顧客見積請求]", "3"},
    };
    SampleEstimatesOfOneCustomer samples;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SampleEstimate s = MakeSampleEstimate();
        samples.Store(s);
        const QString estId = s.Est.EstId;
        const QString key = " WHERE [見積ID] = '" + estId + "'";
        const QString whose = "見積番号 " + One("SELECT [見積番号] FROM [顧客見積情報]" + key) + "（見本　太郎）";
        auto f = Open(1, estId);
        c.change(*f);
        m_othersSaved = 0;
        TransLevelAtMessages levels(Conn());
        // While the question is up (answered Yes): the others store, or another workstation pays
        // claim 2.
        bool asked = false;
        const MsgBoxHook answer = SetMsgBoxHook([&](const MsgBoxRequest &r) {
            if (!r.Prompt.startsWith(c.question))
                return answer(r);
            EXPECT_FALSE(asked) << "asked twice";
            asked = true;
            EXPECT_EQ(Conn()->TransLevel(), 0);
            if (!c.paidElsewhere) {
                OthersSaveAtOnce();
            } else {
                OnSecondWorkstation(DbPath(), {"UPDATE [顧客見積請求] SET [入金日] = #2026/04/05#, [領収金額] = "
                                               "[請求金額]" +
                                               key + " AND [請求No] = 2"});
                m_afterOther = Snapshot();
            }
            return int(vbYes);
        });
        Msgs().ExpectMsg(c.paidElsewhere ? 901 : 902,
                         c.paidElsewhere ? clsReadStamp::ChangedText(whose) : QStringLiteral("保存しました。"));
        f->cmdExec->click();
        SetMsgBoxHook(answer);
        Msgs().Verify();
        EXPECT_TRUE(asked);
        EXPECT_EQ(levels.Levels, QList<int>{0});
        EXPECT_EQ(m_othersSaved, c.paidElsewhere ? 0 : 1);
        if (c.paidElsewhere) {
            EXPECT_EQ(Snapshot(), m_afterOther); // the other workstation's payment only
        }
        EXPECT_EQ(One(c.stored + key), c.expected);
    }
}

// An answer holds only over what it was given on: where another workstation changed those rows
// while the question was up, the save stores nothing and says so.
TEST_F(CsEstimateElsewhereTest, AnAnswerOverRowsChangedMeanwhileStoresNothing)
{
    const QString estId = StoreEstimate();
    const QString customer = "顧客 " + One("SELECT [顧客ID] FROM [顧客情報]") + "-1（見本　太郎）";
    const struct {
        const char *name;
        std::function<void(frmCsEstimate &)> change;
        QString whose;
    } cases[] = {
        {"institution renamed during its 909",
         [this](frmCsEstimate &f) {
             f.txtOrderNm->SetText(QStringLiteral("架空中央病院 分院"));
             Msgs().ExpectMsgWhile(909, QString(), [this] {
                 OnSecondWorkstation(DbPath(), {"UPDATE [受注先] SET [受注先] = '架空中央病院（新）'"});
                 m_afterOther = Snapshot();
             });
         },
         "受注先 H0042"},
        {"customer changed during the dialog",
         [this](frmCsEstimate &f) {
             f.txtAddr1->SetText(QStringLiteral("転居先1-1"));
             ExpectCustomerDialog(frmCsUpdConf::SelUpdate, [this](frmCsUpdConf &) {
                 OnSecondWorkstation(DbPath(), {"UPDATE [顧客情報] SET [電話] = '03-9999-0000'"});
                 m_afterOther = Snapshot();
             });
         },
         customer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open(1, estId);
        c.change(*f);
        Msgs().ExpectMsg(901, clsReadStamp::ChangedText(c.whose));
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(Snapshot(), m_afterOther); // the other workstation's change only
        EXPECT_FALSE(f->Updated());
        EXPECT_EQ(One("SELECT [住所1] FROM [顧客情報]"), "見本町1丁目2番3号");
        EXPECT_EQ(One("SELECT COUNT(*) FROM [受注先] WHERE [受注先] = '架空中央病院 分院'"), "0");
    }
}

} // namespace
