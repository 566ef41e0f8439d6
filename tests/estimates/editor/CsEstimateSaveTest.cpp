// Saving the estimate of the estimate screen (反映) with the automatic registration of the
// customer, chart and masters in one transaction, the refusals and failures that leave every
// table as it was, and deleting (削除).
#include "estimates/editor/CsEstimateFixture.h"

#include "core/ModalHost.h"
#include "core/clsReadStamp.h"
#include "core/SharedInstances.h"
#include "customers/clsChartManager.h"
#include "customers/frmCsUpdConf.h"
#include "estimates/clsCsCmpltElmtManager.h"
#include "estimates/clsCsEstAskManager.h"
#include "estimates/clsCsEstimateManager.h"
#include "estimates/clsCsItemManager.h"
#include "estimates/clsCsMakeElmtManager.h"
#include "masters/clsClaimManager.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "prices/basTessavik.h"
#include "support/TempProgramFolder.h"
#include "support/app/LedgerScreen.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoredBytes.h"
#include "ui/basControlUtil.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <functional>
#include <list>

namespace {

const QString kTaxQuestion =
    QStringLiteral("消費税相当額がシステム設定の値と異なります。\r\nこのまま登録しますか？\r\n\r\n"
                   "消費税相当額：8\r\nシステム設定：10");
const QString kNoLines = QStringLiteral("見積明細(基本・製作要素／完成要素)が設定されていません。");
// The sample's claims as the removal question names them (a party of the master with its code),
// with every figure stored: 社保's and
// 見本 太郎's billed and received, 生活保護's billed. On two claims, 社保's billed and received.
const QString kSocialNamed =
    QStringLiteral("請求先：架空市社会保険事務所（S0001）\r\n　請求金額：335,990　請求書発行日：2026/03/10"
                   "\r\n　領収金額：335,990　入金日：2026/03/25");
const QString kWelfareNamed =
    QStringLiteral("請求先：架空市福祉事務所（F0001）\r\n　請求金額：95,997　請求書発行日：2026/03/11");
const QString kTaroBilled = QStringLiteral("請求先：見本 太郎\r\n　請求金額：47,998　請求書発行日：2026/03/12");
const QString kTaroNamed = kTaroBilled + QStringLiteral("\r\n　領収金額：47,998　入金日：2026/03/13");
const QString kSocialOfTwo =
    QStringLiteral("請求先：架空市社会保険事務所（S0001）\r\n　請求金額：431,987　請求書発行日：2026/03/10");
// The headings of the removal question: claims received go, claims only billed go, or both.
const QString kPaidGo = QStringLiteral("入金済の請求が削除されます。\r\nこのまま登録しますか？\r\n\r\n");
const QString kBilledGo = QStringLiteral("請求済の請求が削除されます。\r\nこのまま登録しますか？\r\n\r\n");
const QString kUnderAnother =
    QStringLiteral("登録済の請求が別の請求先の名前で登録されます。\r\nこのまま登録しますか？\r\n\r\n");
const QString kOnePayerRows =
    QStringLiteral("同じ請求先の請求が複数の行にあります。\r\nこのまま登録しますか？\r\n\r\n");
const QString kOnePayerUnderAnother =
    QStringLiteral("同じ請求先の請求が複数の行にあります。\r\n登録済の請求が別の請求先の名前で登録されます。\r\n"
                   "このまま登録しますか？\r\n\r\n");
const QString kBothGo = QStringLiteral("入金済・請求済の請求が削除されます。\r\nこのまま登録しますか？\r\n\r\n");

class CsEstimateSaveTest : public CsEstimateFixture {
protected:
    QString One(const QString &sql)
    {
        Recordset rs = Conn()->OpenRecordset(sql);
        return rs.Eof() ? QStringLiteral("<none>") : rs.Value(0);
    }
    // Opens the estimate (shown may turn its tabs first), changes only 備考 to memo and saves: the
    // tables' rows but the written columns are stored as they were before.
    void SaveOnlyTheMemo(const QString &estId, const QString &memo, const QStringList &tables,
                         const QStringList &written, const QList<QStringList> &before,
                         const std::function<void(frmCsEstimate &)> &shown = {})
    {
        auto f = Open(1, estId);
        if (shown)
            shown(*f);
        f->txtEstMemo->SetText(memo);
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        f->cmdExec->click();
        Msgs().Verify();
        const QList<QStringList> after = StoredBytes::RowsOfTables(DbPath(), tables, written);
        for (int i = 0; i < tables.size(); ++i)
            EXPECT_EQ(StoredBytes::Changed(tables[i], before[i], after[i]).join('\n').toStdString(), "");
    }
    // The rows of a query as "a|b|..." lines.
    QStringList Rows(const QString &sql, const QStringList &columns)
    {
        QStringList out;
        for (const QStringList &r : RecordsetRows(Conn()->OpenRecordset(sql), columns, QStringLiteral("-")))
            out << r.join(QLatin1Char('|'));
        return out;
    }

    // The stored children of an estimate, one text per row.
    static QStringList StoredItems(const QString &estId)
    {
        QList<clsCsItem> l;
        Shared<clsCsItemManager>().GetList(l, "[見積ID] = '" + estId + "'", "[見積種目No]");
        QStringList out;
        for (const clsCsItem &i : l)
            out << QStringList{i.EstItemNo, i.Item, i.PickKbn, i.Name, i.Form, i.PickStyle, i.GrantRepair}.join('|');
        return out;
    }
    static QStringList StoredMakeElmts(const QString &estId)
    {
        QList<clsCsMakeElmt> l;
        Shared<clsCsMakeElmtManager>().GetList(l, "[見積ID] = '" + estId + "'", "[見積種目No],[要素No]");
        QStringList out;
        for (const clsCsMakeElmt &m : l)
            out << QStringList{m.EstItemNo + "-" + m.ElmtNo, m.MakeElmt, m.Materials, m.Suryo, m.Price}.join('|');
        return out;
    }
    static QStringList StoredCmpltElmts(const QString &estId)
    {
        QList<clsCsCmpltElmt> l;
        Shared<clsCsCmpltElmtManager>().GetList(l, "[見積ID] = '" + estId + "'", "[見積種目No],[要素No]");
        QStringList out;
        for (const clsCsCmpltElmt &p : l)
            out << QStringList{p.EstItemNo + "-" + p.ElmtNo, p.PartsNm, p.Form, p.MakerNm, p.PartsCd, p.Suryo, p.Price}
                       .join('|');
        return out;
    }
    static QStringList StoredClaims(const QString &estId)
    {
        QList<clsCsEstAsk> l;
        Shared<clsCsEstAskManager>().GetList(l, "[見積ID] = '" + estId + "'", "[請求No]");
        QStringList out;
        for (const clsCsEstAsk &a : l)
            out << QStringList{a.AskNo,      a.InsNo,   a.ClaimNo, a.ClaimNm,  a.AskPrice,
                               a.AskPrtDate, a.AskDate, a.PayDate, a.PayPrice, a.PayPrtDate}
                       .join('|');
        return out;
    }
    static clsCsEstimate StoredHeader(const QString &estId)
    {
        clsCsEstimate e;
        Shared<clsCsEstimateManager>().GetData(estId, e);
        return e;
    }

    // ---- the money of the billing rows ----

    // One edit of a billing cell (column kLeave: the grid left, the claim rows following it;
    // kPick: the estimate's customer picked again, its insurance laws the billing rows; kPay: the
    // claim row of the billing row typed "領収金額|入金日", the grid left first as going to the
    // print tab leaves it).
    static constexpr int kLeave = -1, kPick = -2, kPay = -3;
    struct CellEdit {
        int row;
        int col;
        const char *text;
    };
    // The estimate stored: the sample (社保 and 自己負担 received, 生活保護 open), or two claims,
    // 社保 with a 内金 of 50,000 and 自己負担 open, or as received in full (both received), or the
    // sample whose 自己負担 party is named 「　」, or whose 自己負担 claim was stored against the
    // billing party F0001 (架空市福祉事務所), or two claims, 社保 received and 自己負担 claimed
    // (47,998 billed on 2026/03/12) with nothing received or 20,000 received on 2026/03/13; or
    // the sample with a fourth row of its own, 社保's second party S0002 (第二社会保険事務所) or the
    // self-paying 見本 花子, 10,000 billed on 2026/03/14 and received on 2026/03/15.
    enum Shape {
        kSample,
        kAdvance,
        kTwoReceived,
        kBlankSelfPay,
        kSelfPayParty,
        kSelfPayOpen,
        kSelfPayPartial,
        kSecondParty,
        kHanakoToo,
        // The sample with S0002 named as S0001 (架空市社会保険事務所) on the master and its own
        // fourth claim of that name (10,000 billed and received); the sample whose 生活保護 claim
        // holds its 請求金額 95,997 without a 請求書発行日; two claims whose 自己負担 47,998 is
        // neither invoiced nor received; the sample whose 社保 claim was stored with the typed name
        // 架空市社会保険事務所（東） and no party.
        kSecondSameName,
        kWelfareUnbilled,
        kSelfPayUnbilled,
        kTypedSocial
    };
    // A case of billing rows edited and saved, and what everything says of the money afterwards.
    struct PayerCase {
        const char *name;
        Shape shape;
        std::vector<CellEdit> edits;
        QString question = {};     // the payers and the money named, "" nothing asked
        QStringList claims = {};   // 法別No|請求先|入金日|領収金額 stored
        QString balance = {};      // the ledger's 売掛額
        QString unpaid = {};       // the unpaid list's 内金 and 残高, "" not listed (paid)
        QStringList receipts = {}; // a receipt's amount, claim by claim (not checked when empty)
        // Each claim's 請求書 and 領収書 as printed, 請求先|請求金額|領収金額, and the billing rows'
        // 請求先コード on the re-opened screen (not checked when empty).
        QStringList documents = {};
        QStringList codes = {};
        // The master question (909) of a billing party before the question above ("" none), and
        // its answer.
        QString master = {};
        int masterAnswer = vbYes;
        QString png = {}; // the question about the money saved under this name
        // S0001's master name as another screen changed it once the estimate was stored ("" kept).
        QString s0001Renamed = {};
        // The question about received amounts over the total, asked after the one above ("" none).
        QString excess = {};
        // The question about billing rows of one payer, asked after the one about the claims that
        // go, before the one above ("" none).
        QString rows = {};
        // A second master question, asked after the first ("" none), and its answer.
        QString master2 = {};
        int master2Answer = vbYes;
        // S0002 named as S0001 (架空市社会保険事務所) on the master before the estimate is opened.
        bool s0002AsS0001 = false;
    };

    // The message 909 of a billing party's code whose stored name differs from the one typed.
    static QString MasterQuestion(const QString &code, const QString &typed, const QString &stored)
    {
        return QStringLiteral("入力された請求先はマスタ登録内容と異なります。\r\nマスタの内容に置き換えますか？\r\n\r\n"
                              "　　請求先コード：") +
               code + QStringLiteral("\r\n　　(入力)") + typed + QStringLiteral("\r\n　　(マスタ)") + stored +
               QStringLiteral("\r\n\r\n※「いいえ」ボタンを選択するとマスタの内容が上書きされます。");
    }

    // The sample's 自己負担 row 3 made another payer by the edits, newParty (its 請求先コード code):
    // 見本 太郎's 47,998 is asked about, naming newParty, and Yes stores newParty there without it.
    static PayerCase TaroReplaced(const char *name, std::vector<CellEdit> edits, const QString &newParty,
                                  const QString &code = {})
    {
        return PayerCase{
            .name = name,
            .shape = kSample,
            .edits = std::move(edits),
            .question = kTaroNamed + "\r\n　新しい請求先：" + newParty + (code.isEmpty() ? "" : "（" + code + "）"),
            .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0", "99|" + newParty + "||0"},
            .balance = "95,997",
            .unpaid = "335990|143995",
            .documents = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0", newParty + "|0|0"},
            .codes = {"S0001", "F0001", code}};
    }

    // Runs the cases, each on an estimate of its own of one customer: the edits made on the
    // re-opened estimate as the clerk makes them, then 反映. A question about the money is
    // answered No first (nothing stored, the screen kept), then Yes; the master question, when
    // it comes, before it each time. Afterwards the database, the re-opened screen and its
    // documents, the ledger and the unpaid and paid lists say what the case says, and the
    // billing parties' master names are as they were but for No to 909 (then put back).
    void RunPayerCases(const std::vector<PayerCase> &cases)
    {
        SampleEstimatesOfOneCustomer samples;
        // Another party of 社保.
        clsClaim second;
        second.ClaimCd = QStringLiteral("S0002");
        second.ClaimNm = QStringLiteral("第二社会保険事務所");
        second.Cancel = QStringLiteral("0");
        Shared<clsClaimManager>().SaveData(second, 1);
        for (const PayerCase &c : cases) {
            SCOPED_TRACE(c.name);
            const bool two = c.shape == kAdvance || c.shape == kTwoReceived || c.shape == kSelfPayOpen ||
                             c.shape == kSelfPayPartial || c.shape == kSelfPayUnbilled;
            SampleEstimate s = MakeSampleEstimate({.TwoClaims = two});
            if (c.shape == kSelfPayUnbilled) {
                s.Asks[1].PayPrice = QStringLiteral("0");
                s.Asks[1].PayDate.clear();
                s.Asks[1].PayPrtDate.clear();
                s.Asks[1].AskPrtDate.clear();
                s.Asks[1].AskDate.clear();
            }
            if (c.shape == kWelfareUnbilled) {
                s.Asks[1].AskPrtDate.clear();
                s.Asks[1].AskDate.clear();
            }
            if (c.shape == kTypedSocial) {
                s.Asks[0].ClaimNo = QStringLiteral("0");
                s.Asks[0].ClaimNm = QStringLiteral("架空市社会保険事務所（東）");
            }
            if (c.shape == kSelfPayOpen || c.shape == kSelfPayPartial) {
                s.Asks[1].PayPrice = c.shape == kSelfPayOpen ? QStringLiteral("0") : QStringLiteral("20000");
                if (c.shape == kSelfPayOpen)
                    s.Asks[1].PayDate.clear();
            }
            if (c.shape == kAdvance) {
                s.Asks[0].PayPrice = QStringLiteral("50000");
                s.Asks[0].PayDate = QStringLiteral("2026/03/20");
                s.Asks[1].PayPrice = QStringLiteral("0");
                s.Asks[1].PayDate.clear();
            }
            if (c.shape == kBlankSelfPay)
                s.Asks[2].ClaimNm = QStringLiteral("　");
            if (c.shape == kSelfPayParty)
                s.Asks[2].ClaimNm = QStringLiteral("架空市福祉事務所");
            if (c.shape == kSecondParty || c.shape == kHanakoToo || c.shape == kSecondSameName) {
                const bool office = c.shape != kHanakoToo;
                s.Asks << SampleClaim("4", office ? "1" : "99", office ? "第二社会保険事務所" : "見本 花子", "10000",
                                      "2026/03/14", "10000", "2026/03/15");
                s.Asks.back().ClaimNo = office ? second.ClaimNo : QStringLiteral("0");
            }
            samples.Store(s);
            if (!c.s0001Renamed.isEmpty())
                Conn()->Execute("UPDATE [請求先] SET [請求先] = '" + c.s0001Renamed +
                                "' WHERE [請求先コード] = 'S0001'");
            if (c.shape == kSecondSameName || c.s0002AsS0001)
                Conn()->Execute("UPDATE [請求先] SET [請求先] = '架空市社会保険事務所' WHERE [請求先コード] = 'S0002'");
            if (c.shape == kSecondSameName)
                Conn()->Execute("UPDATE [顧客見積請求] SET [請求先] = '架空市社会保険事務所' WHERE [見積ID] = '" +
                                s.Est.EstId + "' AND [請求No] = 4");
            const QString estId = s.Est.EstId;
            const QStringList parties =
                Rows("SELECT [請求先コード],[請求先] FROM [請求先] ORDER BY [請求先No]", {"請求先コード", "請求先"});
            auto f = Open(1, estId);
            EditBillingRows(*f, s, c.edits);
            if (HasFatalFailure())
                return;
            SaveAnsweringBoth(*f, c);
            f.reset();
            CheckMoneyShown(estId, c);
            // A party's master name changes only where No to 909 says so.
            if ((c.master.isEmpty() || c.masterAnswer != vbNo) && (c.master2.isEmpty() || c.master2Answer != vbNo)) {
                EXPECT_EQ(Rows("SELECT [請求先コード],[請求先] FROM [請求先] ORDER BY [請求先No]",
                               {"請求先コード", "請求先"}),
                          parties);
            }
            Conn()->Execute("UPDATE [請求先] SET [請求先] = '架空市福祉事務所' WHERE [請求先コード] = 'F0001'");
            Conn()->Execute("UPDATE [請求先] SET [請求先] = '架空市社会保険事務所' WHERE [請求先コード] = 'S0001'");
            Conn()->Execute("UPDATE [請求先] SET [請求先] = '第二社会保険事務所' WHERE [請求先コード] = 'S0002'");
        }
    }

    // Each case with the grid left between the steps, and once more with the same edits made
    // without leaving it (the save lines the claim rows up as it begins).
    void RunBothWays(const std::vector<std::pair<std::string, PayerCase>> &cases)
    {
        std::list<std::string> names;
        std::vector<PayerCase> runs;
        for (const auto &[name, c] : cases) {
            PayerCase left = c;
            left.name = names.emplace_back(name + ", the grid left").c_str();
            PayerCase kept = c;
            kept.name = names.emplace_back(name + ", the grid not left").c_str();
            std::erase_if(kept.edits, [](const CellEdit &e) { return e.col == kLeave; });
            runs.push_back(left);
            runs.push_back(kept);
        }
        RunPayerCases(runs);
    }

    void EditBillingRows(frmCsEstimate &f, const SampleEstimate &s, const std::vector<CellEdit> &edits)
    {
        for (const CellEdit &e : edits) {
            if (e.col == kLeave) {
                // Left: the claim rows follow the billing rows.
                f.flxIns->setFocus();
                f.txtTelNo->setFocus();
            } else if (e.col == kPick) {
                ExpectPicker(QStringLiteral("顧客"), {s.Cust.CustNo}, 3, s.Cust.CustNo);
                f.cmdCustSelect->click();
                Msgs().Verify();
            } else if (e.col == kPay) {
                // A claim row is typed into on the print tab: the billing grid is left first.
                f.flxIns->setFocus();
                f.txtTelNo->setFocus();
                const QStringList typed = QString::fromUtf8(e.text).split('|');
                f.numPayPrice[e.row - 1]->SetValue(typed.value(0));
                f.idtPayDate[e.row - 1]->SetValue(typed.value(1));
            } else if (e.col == frmCsEstimate::BcInsNm) {
                ASSERT_TRUE(ScreenDriving::ChooseInCell(f.flxIns, e.row, e.col, QString::fromUtf8(e.text))) << e.text;
            } else {
                ASSERT_TRUE(ScreenDriving::EditCell(f.flxIns, e.row, e.col, QString::fromUtf8(e.text))) << e.text;
            }
        }
    }

    void SaveAnsweringBoth(frmCsEstimate &f, const PayerCase &c)
    {
        const auto master = [&] {
            if (!c.master.isEmpty())
                Msgs().ExpectMsg(909, c.master, c.masterAnswer);
            if (!c.master2.isEmpty())
                Msgs().ExpectMsg(909, c.master2, c.master2Answer);
        };
        // The payers named under the heading of claims received, unless the case gives its own.
        const bool payers =
            c.question.startsWith(QStringLiteral("請求先：")) || c.question.startsWith(QStringLiteral("法別："));
        const QString question = payers ? kPaidGo + c.question : c.question;
        QStringList questions;
        for (const QString &q : {question, c.rows, c.excess})
            if (!q.isEmpty())
                questions << q;
        // Each question in turn answered No, those before it Yes: nothing stored, the screen kept.
        for (qsizetype no = 0; no < questions.size(); ++no) {
            const Tables before = Snapshot();
            master();
            for (qsizetype q = 0; q < no; ++q)
                Msgs().ExpectBox(questions[q], vbYes);
            Msgs().ExpectBox(questions[no]);
            f.cmdExec->click();
            Msgs().Verify();
            EXPECT_EQ(Msgs().Shown().last().DefaultAnswer(), vbNo);
            if (no == 0 && !c.png.isEmpty())
                Msgs().SaveLastPng(c.png);
            EXPECT_EQ(Snapshot(), before);
            EXPECT_TRUE(f.isVisible());
        }
        master();
        for (const QString &q : questions)
            Msgs().ExpectBox(q, vbYes);
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        f.cmdExec->click();
        Msgs().Verify();
    }

    void CheckMoneyShown(const QString &estId, const PayerCase &c)
    {
        EXPECT_EQ(Rows("SELECT [法別No],[請求先],[入金日],[領収金額] FROM [顧客見積請求] WHERE [見積ID] = '" + estId +
                           "' ORDER BY [請求No]",
                       {"法別No", "請求先", "入金日", "領収金額"})
                      .replaceInStrings("-", ""),
                  c.claims);

        auto f = Open(1, estId);
        EXPECT_EQ(f->numPartialPayment->Number(), f->numPayPrice[0]->Number());
        CsPrintRecords rec;
        ASSERT_TRUE(CsEstimateProbe::PrintInput(*f, rec));
        QStringList receipts, documents, codes;
        for (const clsCsEstAsk &a : rec.Asks) {
            receipts << a.PayPrice;
            // The first row of the claim's 請求書 (4) and 領収書 (5).
            QString document;
            for (const int kind : {4, 5}) {
                Recordset rs;
                clsReportManager().GetCsEstimateData(kind, 1, {a.AskNo.toInt()}, rec.Est, rec.Cust, rec.Items,
                                                     rec.MkElms, rec.CpElms, rec.Asks, rs);
                rs.MoveFirst();
                document += (kind == 4 ? rs.Value("ClaimNm") : QString()) + '|' + rs.Value("PrtPrice");
            }
            documents << document;
        }
        for (int r = 1; r <= frmCsEstimate::InsRows; ++r)
            if (!f->flxIns->TextMatrix(r, frmCsEstimate::BcInsNo).isEmpty())
                codes << f->flxIns->TextMatrix(r, frmCsEstimate::BcClaimCd);
        if (!c.receipts.isEmpty()) {
            EXPECT_EQ(receipts, c.receipts);
        }
        if (!c.documents.isEmpty()) {
            EXPECT_EQ(documents, c.documents);
        }
        if (!c.codes.isEmpty()) {
            EXPECT_EQ(codes, c.codes);
        }
        f.reset();

        auto ledger = OpenLedgerList(QStringLiteral("1900/01/01"), QStringLiteral("2099/12/31"));
        FlexGrid *g = ledger->flxEstList;
        const int row = ScreenDriving::RowReading(g, frmCsUrikakeList::ColEstId, estId);
        ASSERT_NE(row, 0);
        EXPECT_EQ(g->TextMatrix(row, frmCsUrikakeList::ColBalance), c.balance);
        ledger.reset();

        clsReportManager builder;
        builder.Prepare(Conn());
        Recordset unpaid;
        int32_t count = 0;
        builder.GetStNoPaymentData(QString(), QString(), QString(), QString(), "9", false, false, false, false, count,
                                   unpaid);
        QString listed;
        for (unpaid.MoveFirst(); !unpaid.Eof(); unpaid.MoveNext())
            if (unpaid.Value("EstId") == estId)
                listed = unpaid.Value("Utikin") + '|' + unpaid.Value("EstBalance");
        EXPECT_EQ(listed, c.unpaid);
        // The paid list lists it only when the unpaid list does not: every claim holds its 入金日.
        Recordset paid;
        builder.GetStPaymentData(QString(), QString(), count, paid);
        bool listedPaid = false;
        for (paid.MoveFirst(); !paid.Eof(); paid.MoveNext())
            listedPaid = listedPaid || paid.Value("EstId") == estId;
        EXPECT_EQ(listedPaid, c.unpaid.isEmpty()) << "the paid list";
    }

    // A new estimate typed from scratch: a new customer with a chart naming a new institution
    // and doctor; billing rows 社保 with a typed new party, 自己負担 by name (請求先No 0) and
    // 生活保護 with a typed name only; items in rows 1, 3 and 5 with their lines (row 4 holds a
    // line but no item); a known technician and a new prosthetist.
    static void FillNewEstimate(frmCsEstimate &f)
    {
        f.txtName1->SetText(QStringLiteral("北村"));
        f.txtName2->SetText(QStringLiteral("健一"));
        f.txtKana1->SetText(QStringLiteral("ｷﾀﾑﾗ"));
        f.txtKana2->SetText(QStringLiteral("ｹﾝｲﾁ"));
        f.idtBirth->SetValue(QStringLiteral("1958/07/21"));
        f.txtZip->SetText(QStringLiteral("060-0042"));
        WidgetKit::SetComboText(f.cboPref, QStringLiteral("北海道"));
        WidgetKit::SetComboText(f.cboCity, QStringLiteral("札幌市中央区"));
        f.txtAddr1->SetText(QStringLiteral("大通西10丁目"));
        f.txtTelNo->SetText(QStringLiteral("011-231-4455"));
        f.lblPriceKbn->setText(QStringLiteral("大人"));
        f.txtChartCd->SetText(QStringLiteral("K-300"));
        f.txtDiseaseNm->SetText(QStringLiteral("左大腿切断"));
        f.txtOrderCd->SetText(QStringLiteral("H0099"));
        f.txtOrderNm->SetText(QStringLiteral("北斗整形外科"));
        WidgetKit::SetComboText(f.cboDoctor, QStringLiteral("新規 医師"));

        const QStringList rows[] = {{"1", "社保", "", "N0001", "北斗健康保険組合"},
                                    {"99", "自己負担", "0", "", "北村 健一"},
                                    {"10", "生活保護", "", "", "札幌市福祉課"}};
        for (int r = 1; r <= 3; ++r)
            for (int c = frmCsEstimate::BcInsNo; c <= frmCsEstimate::BcClaimNm; ++c)
                f.flxIns->SetTextMatrix(r, c, rows[r - 1][c - frmCsEstimate::BcInsNo]);

        const QStringList items[] = {{"1", "殻構造義足", "大腿義足", "大腿義足", "差込式", "1"},
                                     {"3", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"},
                                     {"5", "骨格構造義足", "下腿義足", "下腿義足", "PTB式", "0"}};
        for (const QStringList &i : items)
            for (int c = frmCsEstimate::IcItem; c <= frmCsEstimate::IcPickStyle; ++c)
                f.flxItem->SetTextMatrix(i[0].toInt(), c, i[c - frmCsEstimate::IcItem + 1]);
        for (int r : {1, 3, 5})
            f.flxItem->SetTextMatrix(r, frmCsEstimate::IcGrantRepair, QStringLiteral("1"));
        CsEstimateProbe::HeldMakeElmts(f) = {
            SampleElement("1", "", "基本価格", "", "1", "150000"),
            SampleElement("1", "", "ソケット", "熱硬化性樹脂", "1", "40000"),
            SampleElement("3", "", "基本価格", "", "1", "60000"),
            SampleElement("4", "", "迷子", "", "1", "999"),
            SampleElement("5", "", "基本価格", "", "1", "200000"),
            SampleElement("3", "", "支柱", "両側金属支柱", "2", "40000"),
        };
        CsEstimateProbe::HeldCmpltElmts(f) = {
            SamplePart("3", "", "足継手", "遊動", "サンプル製作所", "A-1", "2", "12000")};

        WidgetKit::SetComboText(f.cboProducer, QStringLiteral("製作 一郎"));
        WidgetKit::SetComboText(f.cboCharge1, QStringLiteral("新人 三郎"));
        f.idtRecvDate->SetValue(QStringLiteral("2026/03/30"));
        f.numAskPrice[0]->SetValue(400000.0);
        f.idtAskPrtDate[0]->SetValue(QStringLiteral("2026/04/02"));
        f.numAskPrice[1]->SetValue(50000.0);
        f.numPayPrice[1]->SetValue(20000.0);
        f.idtPayDate[1]->SetValue(QStringLiteral("2026/04/03"));
        f.numAskPrice[2]->SetValue(52200.0);
        f.numPartialPayment->SetValue(10000.0);
    }
};

// 反映 on a new estimate: everything typed is registered, the estimate is stored with a new
// 見積ID and 見積番号, and the screen shows it in edit mode.
TEST_F(CsEstimateSaveTest, NewEstimateIsRegisteredAndStored)
{
    auto f = Open(0);
    FillNewEstimate(*f);
    Type(f->txtEstMemo, QStringLiteral("初回"));
    ASSERT_TRUE(f->IsEdited());
    Msgs().ExpectMsg(902);
    f->cmdExec->click();
    Msgs().Verify();

    const QString estId = f->EstId();
    ASSERT_FALSE(estId.isEmpty());
    const clsCsEstimate h = StoredHeader(estId);
    EXPECT_TRUE(h.EstNo.startsWith(QStringLiteral("2026"))) << h.EstNo.toStdString();
    EXPECT_EQ(Msgs().Shown().last().Prompt,
              QStringLiteral("見積番号:") + h.EstNo + QStringLiteral(" で新規登録しました。"));
    EXPECT_EQ(f->EditMode(), 1);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成（編集）"));
    EXPECT_TRUE(f->Updated());
    EXPECT_FALSE(f->IsEdited());
    EXPECT_EQ(f->lblEstId->text(), estId);
    EXPECT_EQ(f->lblEstNo->text(), h.EstNo);
    EXPECT_EQ(f->txtEstMemo->Text(), QStringLiteral("初回"));
    EXPECT_TRUE(f->cmdNewPrice->isVisibleTo(f.get()));

    // The customer, its 法別, the address pair and the chart.
    const QString custId = h.CustId;
    EXPECT_EQ(h.CustSubId, QStringLiteral("1"));
    EXPECT_EQ(f->lblCsId->text(), custId);
    EXPECT_EQ(Rows("SELECT * FROM [顧客情報]", {"顧客ID", "名前1", "名前2", "住所1", "価格区分"}),
              QStringList{custId + "|北村|健一|大通西10丁目|大人"});
    EXPECT_EQ(Rows("SELECT * FROM [顧客保険] ORDER BY [項番]", {"顧客ID", "項番", "法別No"}),
              (QStringList{custId + "|1|1", custId + "|2|99", custId + "|3|10"}));
    EXPECT_EQ(Rows("SELECT * FROM [都道府県]", {"都道府県", "市区郡"}), QStringList{"北海道|札幌市中央区"});
    const QString orderNo =
        One("SELECT [受注先No] FROM [受注先] WHERE [受注先コード] = 'H0099' AND [受注先] = '北斗整形外科'");
    const QString doctorNo =
        One("SELECT [主治医No] FROM [主治医] WHERE [主治医] = '新規 医師' AND [受注先No] = " + orderNo);
    EXPECT_EQ(
        Rows("SELECT * FROM [顧客カルテ]", {"顧客ID", "顧客枝番", "カルテNo", "カルテ番号", "受注先No", "主治医No"}),
        QStringList{custId + "|1|1|K-300|" + orderNo + "|" + doctorNo});
    EXPECT_EQ(h.ChartNo, QStringLiteral("1"));

    // The typed party is registered and linked to its 法別; the rows without a party link nothing.
    const QString partyNo =
        One("SELECT [請求先No] FROM [請求先] WHERE [請求先コード] = 'N0001' AND [請求先] = '北斗健康保険組合'");
    EXPECT_EQ(Rows("SELECT * FROM [法別請求対応]", {"法別No", "請求先No"}), QStringList{"1|" + partyNo});
    EXPECT_EQ(One("SELECT COUNT(*) FROM [請求先]"), QStringLiteral("1"));

    // The staff: the known technician and the new prosthetist.
    EXPECT_EQ(h.ProducerNm, QStringLiteral("製作 一郎"));
    EXPECT_EQ(h.ProducerNo, One("SELECT [製作担当者No] FROM [製作担当者] WHERE [製作担当者] = '製作 一郎'"));
    EXPECT_EQ(h.Charge1Nm, QStringLiteral("新人 三郎"));
    EXPECT_EQ(h.Charge1No, One("SELECT [製作担当者No] FROM [製作担当者] WHERE [製作担当者] = '新人 三郎'"));

    // Header: stage from the dates, totals of the lines of the items in use, the default rate.
    EXPECT_EQ(h.ProcKbnNo, QStringLiteral("8"));
    EXPECT_EQ(h.Tax, QStringLiteral("10"));
    EXPECT_EQ(h.Total, QStringLiteral("502000")); // 490,000 elements + 12,000 parts
    EXPECT_EQ(h.EstSum, QStringLiteral("552200"));
    EXPECT_EQ(h.PriceSedYear, QStringLiteral("2024"));
    EXPECT_EQ(h.RecvDate, QStringLiteral("2026/03/30"));
    EXPECT_EQ(h.EstPrtDate, QStringLiteral("2026/04/01"));

    // Items of rows 1, 3 and 5 as 1, 2 and 3; their lines follow, 要素No from 1 per item; the line
    // of row 4, which is no item, is left out.
    EXPECT_EQ(StoredItems(estId),
              (QStringList{"1|殻構造義足|大腿義足|大腿義足|差込式|1|1", "2|下肢装具|長下肢装具|長下肢装具|両側支柱|1|1",
                           "3|骨格構造義足|下腿義足|下腿義足|PTB式|0|1"}));
    EXPECT_EQ(StoredMakeElmts(estId),
              (QStringList{"1-1|基本価格||1|150000", "1-2|ソケット|熱硬化性樹脂|1|40000", "2-1|基本価格||1|60000",
                           "2-2|支柱|両側金属支柱|2|40000", "3-1|基本価格||1|200000"}));
    EXPECT_EQ(StoredCmpltElmts(estId), QStringList{"2-1|足継手|遊動|サンプル製作所|A-1|2|12000"});

    // Claims in billing-row order with the amounts of their slots; 内金額 is claim 1's 領収金額.
    EXPECT_EQ(StoredClaims(estId),
              (QStringList{"1|1|" + partyNo + "|北斗健康保険組合|400000|2026/04/02|2026/04/02||10000|",
                           "2|99||北村 健一|50000|||2026/04/03|20000|", "3|10||札幌市福祉課|52200||||0|"}));

    // The screen shows the estimate as stored.
    EXPECT_EQ(f->flxItem->TextMatrix(2, frmCsEstimate::IcItem), QStringLiteral("下肢装具"));
    EXPECT_TRUE(f->flxItem->TextMatrix(5, frmCsEstimate::IcItem).isEmpty());
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("552,200"));
    EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_saved_new.png"))));
}

// 反映 on a stored estimate: "保存しました。", and each table holds what the screen showed with
// the user's changes; the customer and chart, unchanged, are not written.
TEST_F(CsEstimateSaveTest, EditedEstimateIsStoredAsShown)
{
    SampleEstimate s = MakeSampleEstimate({.ThirdItem = true});
    StoreSampleEstimate(s);
    const QString estId = s.Est.EstId;
    auto f = Open(1, estId);
    const Tables before = Snapshot();

    // A discount, a line's price, the memo; the unpaid claim is paid, so every claim is.
    WidgetKit::SetComboText(f->cboDiscount1, QStringLiteral("70"));
    CsEstimateProbe::HeldMakeElmts(*f)[1].Price = QStringLiteral("45000");
    f->txtEstMemo->SetText(QStringLiteral("再調整"));
    f->idtPayDate[1]->SetValue(QStringLiteral("2026/04/10"));
    f->numPayPrice[1]->SetValue(s.Asks[1].AskPrice);
    int32_t elements = 0, parts = 0;
    for (clsCsMakeElmt &m : s.MkElms)
        elements += (m.EstItemNo == "1" && m.ElmtNo == "2") ? 45000 : m.Price.toInt();
    for (const clsCsCmpltElmt &p : s.CpElms)
        parts += p.Price.toInt();
    int32_t sub1 = 0, sub2 = 0, tax = 0, total = 0;
    CalcEstimateTotal(elements, parts, 70, 100, 100, QStringLiteral("10"), sub1, sub2, tax, total);
    // Every claim received in full, of the total before the discount: more than is owed now, so
    // the save asks first (a refund may be due).
    const QString overTotal = ReceivedOverTotalQuestion(s.Est.EstSum.toDouble(), total);
    Msgs().ExpectBox(overTotal, vbYes).ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(f->EstId(), estId);
    EXPECT_EQ(f->EditMode(), 1);
    EXPECT_TRUE(f->Updated());

    const Tables after = Snapshot();
    for (const char *unchanged : {"顧客情報", "顧客カルテ", "顧客保険"})
        EXPECT_EQ(after[unchanged], before[unchanged]) << unchanged;

    clsCsEstimate expected = s.Est;
    expected.Discount1 = QStringLiteral("70");
    expected.Memo = QStringLiteral("再調整");
    expected.Total = QString::number(sub1 + sub2);
    expected.EstSum = QString::number(total);
    expected.ProcKbnNo = QStringLiteral("1");
    expected.PayInFinDate = QStringLiteral("2026/04/10"); // the latest 入金日, all claims being paid
    expected.ProducerNo = One("SELECT [製作担当者No] FROM [製作担当者] WHERE [製作担当者] = '製作 一郎'");
    expected.Charge1No = One("SELECT [製作担当者No] FROM [製作担当者] WHERE [製作担当者] = '装具 花子'");
    const clsCsEstimate h = StoredHeader(estId);
    const auto fields = [](const clsCsEstimate &e) {
        return QStringList{e.EstId,         e.CustId,       e.CustSubId,    e.ChartNo,      e.GrantNo,
                           e.EstNo,         e.EstNm,        e.ProcKbnNo,    e.RecvDate,     e.EstDate,
                           e.ProductCd,     e.ProducerNo,   e.ProducerNm,   e.LifeYear,     e.LifeEnd,
                           e.PriceSedYear,  e.Discount1,    e.Discount2,    e.Discount3,    e.Tax,
                           e.Total,         e.EstSum,       e.TickRsvDate,  e.PickPtnDate,  e.TmpSetPlnDate,
                           e.TmpSetFinDate, e.CmpltPlnDate, e.CmpltFinDate, e.DelvPlnDate,  e.DelvFinDate,
                           e.AskPlnDate,    e.AskFinDate,   e.PayInPlnDate, e.PayInFinDate, e.EstPrtDate,
                           e.ItmPrtDate,    e.DtlPrtDate,   e.Memo,         e.Charge1No,    e.Charge1Nm};
    };
    EXPECT_EQ(fields(h), fields(expected));

    QStringList items, mk, cp, claims;
    for (const clsCsItem &i : s.Items)
        items << QStringList{i.EstItemNo, i.Item, i.PickKbn, i.Name, i.Form, i.PickStyle, i.GrantRepair}.join('|');
    for (const clsCsMakeElmt &m : s.MkElms)
        mk << QStringList{m.EstItemNo + "-" + m.ElmtNo, m.MakeElmt, m.Materials, m.Suryo,
                          (m.EstItemNo == "1" && m.ElmtNo == "2") ? QStringLiteral("45000") : m.Price}
                  .join('|');
    for (const clsCsCmpltElmt &p : s.CpElms)
        cp << QStringList{p.EstItemNo + "-" + p.ElmtNo, p.PartsNm, p.Form, p.MakerNm, p.PartsCd, p.Suryo, p.Price}.join(
            '|');
    s.Asks[1].PayDate = QStringLiteral("2026/04/10");
    s.Asks[1].PayPrice = s.Asks[1].AskPrice;
    // The party billed by name keeps no 請求先No.
    s.Asks[2].ClaimNo.clear();
    for (const clsCsEstAsk &a : s.Asks)
        claims << QStringList{a.AskNo,      a.InsNo,   a.ClaimNo, a.ClaimNm,  a.AskPrice,
                              a.AskPrtDate, a.AskDate, a.PayDate, a.PayPrice, a.PayPrtDate}
                      .join('|');
    EXPECT_EQ(StoredItems(estId), items);
    EXPECT_EQ(StoredMakeElmts(estId), mk);
    EXPECT_EQ(StoredCmpltElmts(estId), cp);
    EXPECT_EQ(StoredClaims(estId), claims);
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("入金済"));

    // Marked 未払, it is stored as 未回収 whatever its dates say.
    Msgs().ExpectMsg(904, QStringLiteral("作業状況を未回収に変更してよろしいでしょうか。"), vbYes);
    f->cmdPayNo->click();
    // The excess stays what was confirmed: not asked again.
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredHeader(estId).ProcKbnNo, QStringLiteral("99"));
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("未回収"));
}

// The sample estimate received in full and re-opened; 基本割引 95 → 70 leaves 102,575 more received
// than owed. 反映 asks first, No preselected: No stores nothing and keeps the screen as it is;
// closing with Yes to the save question and No here keeps the screen open; Yes stores as shown,
// and the excess it confirmed is not asked about again until a save raises it.
TEST_F(CsEstimateSaveTest, ReceivedAboveTheTotalIsConfirmedFirst)
{
    SampleEstimate s = MakeSampleEstimate();
    s.Asks[1].PayPrice = s.Asks[1].AskPrice;
    s.Asks[1].PayDate = QStringLiteral("2026/03/31");
    StoreSampleEstimate(s);
    const QString estId = s.Est.EstId;
    auto f = Open(1, estId);
    ASSERT_EQ(f->lblPayPrice->text(), QStringLiteral("479,985"));
    WidgetKit::SetComboText(f->cboDiscount1, QStringLiteral("70"));
    ASSERT_TRUE(CsEstimateProbe::RecalcTotals(*f));
    ASSERT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("377,410"));
    const QString question = ReceivedOverTotalQuestion(479985, 377410);
    ASSERT_TRUE(question.endsWith(QStringLiteral("超過額：102,575")));
    const Tables before = Snapshot();

    Msgs().ExpectBox(question); // the default button is No
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Msgs().Shown().last().DefaultAnswer(), vbNo);
    Msgs().SaveLastPng(QStringLiteral("frmCsEstimate_received_over_total.png"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(f->cboDiscount1->currentText(), QStringLiteral("70"));
    EXPECT_TRUE(f->IsEdited());

    Msgs().ExpectMsg(201, QString(), vbYes).ExpectBox(question, vbNo);
    EXPECT_FALSE(TryClose(*f));
    Msgs().Verify();
    EXPECT_EQ(Snapshot(), before);

    Msgs().ExpectBox(question, vbYes).ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredHeader(estId).EstSum, QStringLiteral("377410"));
    EXPECT_EQ(One("SELECT SUM([領収金額]) FROM [顧客見積請求] WHERE [見積ID] = '" + estId + "'"),
              QStringLiteral("479985"));
    EXPECT_EQ(f->lblPayDiff->text(), QStringLiteral("-102,575"));

    // Confirmed once: closed, re-opened and saved again (nothing changed, or the excess made no
    // larger) it is not asked again; raised, it is.
    f.reset();
    f = Open(1, estId);
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    WidgetKit::SetComboText(f->cboDiscount1, QStringLiteral("69"));
    ASSERT_TRUE(CsEstimateProbe::RecalcTotals(*f));
    const double raisedTotal = Val(f->lblEstTotal[0]->text().remove(','));
    Msgs().ExpectBox(ReceivedOverTotalQuestion(479985, raisedTotal), vbNo);
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredHeader(estId).EstSum, QStringLiteral("377410"));

    // Back within the total: no question.
    WidgetKit::SetComboText(f->cboDiscount1, QStringLiteral("95"));
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredHeader(estId).EstSum, QStringLiteral("479985"));
}

// A billing row whose claim holds money emptied: 反映 asks first, naming the payer and the amount,
// No preselected; No stores nothing and keeps the screen; Yes stores the claims without it. A row
// without money goes without a question.
TEST_F(CsEstimateSaveTest, DroppingReceivedMoneyIsConfirmedFirst)
{
    SampleEstimate s = MakeSampleEstimate();
    StoreSampleEstimate(s);
    const QString estId = s.Est.EstId;
    auto f = Open(1, estId);
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 3, frmCsEstimate::BcInsNm, QString()));
    const Tables before = Snapshot();
    const QString question = kPaidGo + kTaroNamed;
    Msgs().ExpectBox(question); // the default button is No
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Msgs().Shown().last().DefaultAnswer(), vbNo);
    Msgs().SaveLastPng(QStringLiteral("frmCsEstimate_dropped_receipt.png"));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(f->isVisible());

    Msgs().ExpectBox(question, vbYes).ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredClaims(estId).size(), 2);

    // The open 生活保護 row holds an invoice issued: asked about as billed.
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, frmCsEstimate::BcInsNm, QString()));
    Msgs().ExpectBox(kBilledGo + kWelfareNamed, vbYes).ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredClaims(estId).size(), 1);
}

// A claim holding money without a 請求先 (its payer only a 法別) is named in the question by its
// 法別, not by an empty 請求先.
TEST_F(CsEstimateSaveTest, DroppedClaimWithoutPartyIsNamedByItsLaw)
{
    SampleEstimate s = MakeSampleEstimate();
    clsCsEstAsk &welfare = s.Asks[1];
    welfare.ClaimNo = QStringLiteral("0");
    welfare.ClaimNm.clear();
    welfare.PayPrice = welfare.AskPrice;
    welfare.PayDate = QStringLiteral("2026/03/18");
    StoreSampleEstimate(s);
    auto f = Open(1, s.Est.EstId);
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, frmCsEstimate::BcInsNm, QString()));
    const Tables before = Snapshot();
    Msgs().ExpectBox(kPaidGo + QStringLiteral("法別：生活保護\r\n　請求金額：95,997　請求書発行日：2026/03/11\r\n"
                                              "　領収金額：95,997　入金日：2026/03/18"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Snapshot(), before);
}

// Money received belongs to its payer's claim, the pair 法別 and 請求先. The first billing row
// emptied (the sample: 社保 received 335,990, 生活保護 open, 自己負担 received), or emptied while
// an empty row is given a payer (社保 with a 内金 of 50,000 and 自己負担 open: as many claims as
// before), or given another 請求先 of the same 法別 (also while the 自己負担 row takes another 法別,
// or while the emptied row's 法別 goes to another row with another 請求先): 反映 asks, naming every
// payer that held money with its amount and 入金日 and the party now billing its 法別, No
// preselected; No stores nothing. Yes drops exactly that: closed and re-opened, every other payer
// holds what it held (amount and date), the new payer nothing, 内金額 what claim 1 holds; the
// ledger's 売掛額, the unpaid list and a receipt read the same. 社保 emptied, the grid left and 社保
// chosen again (in its own row or another) is the same claim, and so is the 自己負担 row whose
// typed name was corrected: it keeps its money and date, and nothing is asked. A claim is the row
// it was read with, also with rows emptied above or below it: the 自己負担 row emptied while
// another row takes 自己負担 for another name is asked about (both parties named), and a name
// corrected on its own row below an emptied row keeps its money unasked.
TEST_F(CsEstimateSaveTest, FirstBillingRowKeepsMoneyWithItsPayer)
{
    const int ins = frmCsEstimate::BcInsNm, code = frmCsEstimate::BcClaimCd, party = frmCsEstimate::BcClaimNm;
    RunPayerCases({
        {"sample, row 1 emptied",
         kSample,
         {{1, ins, ""}},
         kSocialNamed,
         {"10|架空市福祉事務所||0", "99|見本 太郎|2026/03/13|47998"},
         "95,997",
         "47998|431987",
         {"0", "47998"}},
        {"内金 on row 1, row 1 emptied and row 3 given a payer",
         kAdvance,
         {{1, ins, ""}, {3, ins, "生活保護"}},
         kSocialOfTwo + "\r\n　領収金額：50,000　入金日：2026/03/20",
         {"99|見本 太郎||0", "10|||0"},
         "47,998",
         "0|479985",
         {"0", "0"}},
        {"sample, row 1 emptied, the grid left, 社保 chosen again in row 1",
         kSample,
         {{1, ins, ""}, {0, kLeave, ""}, {1, ins, "社保"}, {1, code, "S0001"}},
         "",
         {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0", "99|見本 太郎|2026/03/13|47998"},
         "95,997",
         "383988|95997",
         {"335990", "0", "47998"}},
        {"内金 on row 1, row 1 emptied, the grid left, 社保 chosen again in row 3",
         kAdvance,
         {{1, ins, ""}, {0, kLeave, ""}, {3, ins, "社保"}, {3, code, "S0001"}},
         "",
         {"99|見本 太郎||0", "1|架空市社会保険事務所|2026/03/20|50000"},
         "429,985",
         "50000|429985",
         {"0", "50000"}},
        {.name = "sample, the customer picked again",
         .shape = kSample,
         .edits = {{0, kPick, ""}},
         .question = kBothGo + kSocialNamed + "\r\n　新しい請求先：（なし）\r\n" + kWelfareNamed +
                     "\r\n　新しい請求先：（なし）\r\n" + kTaroNamed + "\r\n　新しい請求先：（なし）",
         .claims = {"1|||0", "10|||0", "99|||0"},
         .balance = "0",
         .unpaid = "0|479985",
         .receipts = {"0", "0", "0"},
         .png = "frmCsEstimate_dropped_receipts_two_payers.png"},
        {"sample, row 1 given another 請求先 of 社保",
         kSample,
         {{1, code, "S0002"}, {0, kLeave, ""}},
         kSocialNamed + "\r\n　新しい請求先：第二社会保険事務所（S0002）",
         {"1|第二社会保険事務所||0", "10|架空市福祉事務所||0", "99|見本 太郎|2026/03/13|47998"},
         "95,997",
         "47998|431987",
         {"0", "0", "47998"}},
        {"内金 on row 1, row 1 emptied and the open 自己負担 row given 社保 and another 請求先",
         kAdvance,
         {{1, ins, ""}, {2, ins, "社保"}, {2, code, "S0002"}, {0, kLeave, ""}},
         kBothGo + kSocialOfTwo +
             "\r\n　領収金額：50,000　入金日：2026/03/20\r\n　新しい請求先：第二社会保険事務所（S0002）\r\n" +
             kTaroBilled,
         {"1|第二社会保険事務所||0"},
         "0",
         "0|479985",
         {"0"}},
        {"sample, row 1 given another 請求先 while the 自己負担 row is given 共済",
         kSample,
         {{1, code, "S0002"}, {3, ins, "共済"}},
         kSocialNamed + "\r\n　新しい請求先：第二社会保険事務所（S0002）\r\n" + kTaroNamed,
         {"1|第二社会保険事務所||0", "10|架空市福祉事務所||0", "3|見本 太郎||0"},
         "95,997",
         "0|479985",
         {"0", "0", "0"}},
        // A typed name corrected on its own row keeps its claim; the money it holds is asked about.
        {.name = "sample, the 自己負担 party's typed name corrected on its row",
         .shape = kSample,
         .edits = {{3, party, "見本 太朗"}, {0, kLeave, ""}},
         .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0",
                    "99|見本 太朗|2026/03/13|47998"},
         .balance = "95,997",
         .unpaid = "383988|95997",
         .receipts = {"335990", "0", "47998"},
         .rows = kUnderAnother + "3行目　請求先：見本 太朗（登録済の請求先：見本 太郎）" +
                 kTaroNamed.mid(kTaroNamed.indexOf("\r\n"))},
        // A claim is the row it was read with, never its place among the filled rows: rows emptied
        // above or below a row move no money to another party and keep none from its own.
        {"sample, 見本 花子 typed as 自己負担 in row 4 and the 自己負担 row 3 emptied",
         kSample,
         {{4, ins, "自己負担"}, {4, party, "見本 花子"}, {3, ins, ""}},
         kTaroNamed + "\r\n　新しい請求先：見本 花子",
         {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0", "99|見本 花子||0"},
         "95,997",
         "335990|143995",
         {"335990", "0", "0"}},
        {"two rows, 見本 花子 typed as 自己負担 in row 3 and the 自己負担 row 2 emptied, the grid left",
         kTwoReceived,
         {{3, ins, "自己負担"}, {3, party, "見本 花子"}, {2, ins, ""}, {0, kLeave, ""}},
         kTaroNamed + "\r\n　新しい請求先：見本 花子",
         {"1|架空市社会保険事務所|2026/03/25|431987", "99|見本 花子||0"},
         "0",
         "431987|47998",
         {"431987", "0"}},
        {.name = "sample, row 1 emptied, then the 自己負担 party's typed name corrected on its row",
         .shape = kSample,
         .edits = {{1, ins, ""}, {0, kLeave, ""}, {3, party, "見本 太朗"}, {0, kLeave, ""}},
         .question = kSocialNamed,
         .claims = {"10|架空市福祉事務所||0", "99|見本 太朗|2026/03/13|47998"},
         .balance = "95,997",
         .unpaid = "47998|431987",
         .receipts = {"0", "47998"},
         .rows = kUnderAnother + "2行目　請求先：見本 太朗（登録済の請求先：見本 太郎）" +
                 kTaroNamed.mid(kTaroNamed.indexOf("\r\n"))},
        // The estimate is not paid by a claim that goes without its money: it stays unpaid.
        {.name = "sample, the open row 2 emptied above the 自己負担 row, whose typed name is corrected",
         .shape = kSample,
         .edits = {{2, ins, ""}, {3, party, "見本 太朗"}},
         .question = kBilledGo + kWelfareNamed,
         .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "99|見本 太朗|2026/03/13|47998"},
         .balance = "0",
         .unpaid = "383988|95997",
         .receipts = {"335990", "47998"},
         .rows = kUnderAnother + "2行目　請求先：見本 太朗（登録済の請求先：見本 太郎）" +
                 kTaroNamed.mid(kTaroNamed.indexOf("\r\n"))},
        {"sample, row 1 given another 請求先 of 社保 and the open row 2 below it emptied",
         kSample,
         {{1, code, "S0002"}, {2, ins, ""}, {0, kLeave, ""}},
         kBothGo + kSocialNamed + "\r\n　新しい請求先：第二社会保険事務所（S0002）\r\n" + kWelfareNamed,
         {"1|第二社会保険事務所||0", "99|見本 太郎|2026/03/13|47998"},
         "0",
         "47998|431987",
         {"0", "47998"}},
    });
}

// The money is decided on the payers as the save stores them. The open 生活保護 row (its party
// F0001) given 自己負担 with 見本 太郎 typed while the 自己負担 row is emptied: the row drops the
// code of its former 法別, so no master question renames the payer, and 見本 太郎's 47,998 stays
// his; the same with 社保's code S0002 left in the 自己負担 row (社保's money then asked about).
// A payer the master question makes another party after the screen matched the money by the
// typed name: Yes to 909 makes the row that party, which holds nothing, and the claim its money
// came from is asked about (No stores nothing, Yes drops it; also for another 法別 than 自己負担);
// No to 909 names the party as typed, and it is that party still, by its code: the money of the
// claim whose name it took is asked about all the same.
TEST_F(CsEstimateSaveTest, MasterQuestionMovesNoMoney)
{
    const int ins = frmCsEstimate::BcInsNm, code = frmCsEstimate::BcClaimCd, party = frmCsEstimate::BcClaimNm;
    const std::vector<CellEdit> codeTyped = {
        {2, ins, "自己負担"}, {2, code, "F0001"}, {2, party, "見本 太郎"}, {3, ins, ""}};
    // 見本 太郎 in row 2 after the edits, with his money; 生活保護 gone.
    // The 生活保護 claim, billed, goes with its row: asked about.
    const auto taroKeeps = [](const char *name, std::vector<CellEdit> edits, QStringList codes) {
        return PayerCase{.name = name,
                         .shape = kSample,
                         .edits = std::move(edits),
                         .question = kBilledGo + kWelfareNamed,
                         .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "99|見本 太郎|2026/03/13|47998"},
                         .balance = "0",
                         .unpaid = "383988|95997",
                         .documents = {"架空市社会保険事務所|335990|335990", "見本 太郎|47998|47998"},
                         .codes = std::move(codes)};
    };
    PayerCase masterNo =
        taroKeeps("sample, F0001 typed for 見本 太郎 in the 自己負担 row 2, row 3 emptied, 909 answered No", codeTyped,
                  {"S0001", "F0001"});
    masterNo.master = MasterQuestion("F0001", "見本 太郎", "架空市福祉事務所");
    masterNo.masterAnswer = vbNo;
    masterNo.question = kBothGo + kWelfareNamed + "\r\n" + kTaroNamed + "\r\n　新しい請求先：見本 太郎（F0001）";
    masterNo.claims = {"1|架空市社会保険事務所|2026/03/25|335990", "99|見本 太郎||0"};
    masterNo.unpaid = "335990|143995";
    masterNo.documents = {"架空市社会保険事務所|335990|335990", "見本 太郎|0|0"};
    // Saved as it was read, S0001 renamed meanwhile on the master list: 909 answered, no money asked
    // about, 社保's 335,990 kept under the name the answer leaves.
    const auto renamedParty = [](int answer, const QString &name) {
        return PayerCase{
            .name = answer == vbYes ? "sample, S0001 renamed on the master list, 909 answered Yes"
                                    : "sample, S0001 renamed on the master list, 909 answered No",
            .shape = kSample,
            .edits = {},
            .claims = {"1|" + name + "|2026/03/25|335990", "10|架空市福祉事務所||0", "99|見本 太郎|2026/03/13|47998"},
            .balance = "95,997",
            .unpaid = "383988|95997",
            .documents = {name + "|335990|335990", "架空市福祉事務所|95997|0", "見本 太郎|47998|47998"},
            .codes = {"S0001", "F0001", ""},
            .master = MasterQuestion("S0001", "架空市社会保険事務所", "架空市社会保険事務所東部"),
            .masterAnswer = answer,
            .s0001Renamed = QStringLiteral("架空市社会保険事務所東部")};
    };
    RunPayerCases({
        taroKeeps("sample, row 2 given 自己負担 and 見本 太郎, its code left, and row 3 emptied",
                  {{2, ins, "自己負担"}, {2, party, "見本 太郎"}, {3, ins, ""}}, {"S0001", ""}),
        {.name = "two received, row 1 given 自己負担 and 見本 太郎 (S0002 left) and row 2 emptied",
         .shape = kTwoReceived,
         .edits = {{1, code, "S0002"}, {0, kLeave, ""}, {1, ins, "自己負担"}, {1, party, "見本 太郎"}, {2, ins, ""}},
         .question = kSocialOfTwo + "\r\n　領収金額：431,987　入金日：2026/03/25",
         .claims = {"99|見本 太郎|2026/03/13|47998"},
         .balance = "0",
         .unpaid = "47998|431987",
         .documents = {"見本 太郎|47998|47998"},
         .codes = {""}},
        {.name = "sample, F0001 typed for 見本 太郎 in the 自己負担 row 2, row 3 emptied, 909 answered Yes",
         .shape = kSample,
         .edits = codeTyped,
         .question = kBothGo + kWelfareNamed + "\r\n" + kTaroNamed + "\r\n　新しい請求先：架空市福祉事務所（F0001）",
         .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "99|架空市福祉事務所||0"},
         .balance = "0",
         .unpaid = "335990|143995",
         .documents = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|0|0"},
         .codes = {"S0001", "F0001"},
         .master = MasterQuestion("F0001", "見本 太郎", "架空市福祉事務所"),
         .png = "frmCsEstimate_dropped_receipt_after_master_question.png"},
        masterNo,
        {.name = "sample, row 2 given 社保 and 架空市社会保険事務所 (F0001 left), row 1 emptied, 909 answered Yes",
         .shape = kSample,
         .edits = {{2, ins, "社保"}, {2, party, "架空市社会保険事務所"}, {1, ins, ""}},
         .question = kBothGo + kSocialNamed + "\r\n　新しい請求先：架空市福祉事務所（F0001）\r\n" + kWelfareNamed,
         .claims = {"1|架空市福祉事務所||0", "99|見本 太郎|2026/03/13|47998"},
         .balance = "0",
         .unpaid = "47998|431987",
         .documents = {"架空市福祉事務所|0|0", "見本 太郎|47998|47998"},
         .codes = {"F0001", ""},
         .master = MasterQuestion("F0001", "架空市社会保険事務所", "架空市福祉事務所")},
        // The party a claim was stored against, its master name changed since: the claim's name
        // made the master's by Yes, or the master's made the claim's by No, is that party still.
        renamedParty(vbYes, "架空市社会保険事務所東部"),
        renamedParty(vbNo, "架空市社会保険事務所"),
    });
}

// A billing row emptied or given another 法別 no longer stands for the claim it was read with:
// 見本 太郎's row (47,998 received) emptied, the grid left and filled with 自己負担 見本 花子 is
// asked about, naming 見本 太郎's money and 見本 花子 (No stores nothing; Yes stores 見本 花子
// without it), and so is the row given 社保 with S0002 first; 見本 太郎 typed back keeps his claim.
TEST_F(CsEstimateSaveTest, RowEmptiedEndsItsClaim)
{
    const int ins = frmCsEstimate::BcInsNm, code = frmCsEstimate::BcClaimCd, party = frmCsEstimate::BcClaimNm;
    RunPayerCases({
        TaroReplaced("sample, row 3 emptied, the grid left, 自己負担 見本 花子 typed into it",
                     {{3, ins, ""}, {0, kLeave, ""}, {3, ins, "自己負担"}, {3, party, "見本 花子"}}, "見本 花子"),
        TaroReplaced(
            "sample, row 3 given 社保 and S0002, the grid left, then 自己負担 見本 花子",
            {{3, ins, "社保"}, {3, code, "S0002"}, {0, kLeave, ""}, {3, ins, "自己負担"}, {3, party, "見本 花子"}},
            "見本 花子"),
        {.name = "sample, row 3 emptied, the grid left, 自己負担 見本 太郎 typed back",
         .shape = kSample,
         .edits = {{3, ins, ""}, {0, kLeave, ""}, {3, ins, "自己負担"}, {3, party, "見本 太郎"}},
         .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0",
                    "99|見本 太郎|2026/03/13|47998"},
         .balance = "95,997",
         .unpaid = "383988|95997",
         .documents = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0", "見本 太郎|47998|47998"}},
    });
}

// One identity per claim from the open to the save: a billing row is the stored claim the save
// keeps by its payer as stored, and the claim rows follow that same claim, whether or not the
// grid was left between the clerk's edits (each case runs both ways). On the sample (A), on two
// claims with 自己負担 claimed and not or partly received (B) and on 社保 with a 内金 of 50,000 (C):
// (a) 見本 太郎's name corrected to 見本 花子, the row emptied and 見本 太郎 typed back, in its row
// or another, is his claim with everything it held, nothing asked; (b) 見本 花子 typed back is
// another payer: 見本 太郎's claim is asked about, and Yes deletes it (見本 花子 holds nothing);
// (c) 見本 太郎 typed into another row while his row shows 見本 花子 is a new payer: his row keeps
// its claim under the name corrected, and the save asks, naming both rows and the money; (d) F0001
// typed into 見本 太郎's row, his name typed back and a payment typed: the row is the welfare
// office by its code, whichever name 909 leaves it, a new payer whose claim row starts empty and
// takes the payment typed; his claim is asked about naming the office (an excess typed then asked
// about too); (e) a party of the master whose name is typed over with its code
// left is that party under the name either answer to 909 leaves, with its money, nothing asked.
TEST_F(CsEstimateSaveTest, ClaimIdentityHoldsWhetherOrNotTheGridIsLeft)
{
    const int ins = frmCsEstimate::BcInsNm, code = frmCsEstimate::BcClaimCd, party = frmCsEstimate::BcClaimNm;
    const QStringList sampleClaims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0",
                                      "99|見本 太郎|2026/03/13|47998"};
    const QStringList sampleDocuments = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0",
                                         "見本 太郎|47998|47998"};
    // 見本 太郎's name corrected to 見本 花子 in row Row, the row emptied, then filled again in row
    // Into with 自己負担 and Name.
    const auto typedBack = [&](int row, int into, const char *name) {
        return std::vector<CellEdit>{{row, party, "見本 花子"}, {0, kLeave, ""},     {row, ins, ""}, {0, kLeave, ""},
                                     {into, ins, "自己負担"},   {into, party, name}, {0, kLeave, ""}};
    };
    const auto correctedAndTypedElsewhere = [&](int row) {
        return std::vector<CellEdit>{{row, party, "見本 花子"},
                                     {0, kLeave, ""},
                                     {row + 1, ins, "自己負担"},
                                     {row + 1, party, "見本 太郎"},
                                     {0, kLeave, ""}};
    };
    const auto officeTyped = [&](const char *payment) {
        return std::vector<CellEdit>{{2, code, "F0001"}, {2, party, "見本 太郎"}, {0, kLeave, ""}, {2, kPay, payment}};
    };
    const QString taroOverOffice = MasterQuestion("F0001", "見本 太郎", "架空市福祉事務所");
    const auto eastRenamed = [&](Shape shape, int answer) {
        const bool a = shape == kSample;
        const QString name = answer == vbYes ? "架空市社会保険事務所" : "架空市社会保険事務所（東）";
        PayerCase c{.name = "",
                    .shape = shape,
                    .edits = {{1, party, "架空市社会保険事務所（東）"}, {0, kLeave, ""}},
                    .claims = a ? QStringList{"1|" + name + "|2026/03/25|335990", sampleClaims[1], sampleClaims[2]}
                                : QStringList{"1|" + name + "|2026/03/20|50000", "99|見本 太郎||0"},
                    .balance = a ? "95,997" : "429,985",
                    .unpaid = a ? "383988|95997" : "50000|429985",
                    .documents = a ? QStringList{name + "|335990|335990", sampleDocuments[1], sampleDocuments[2]}
                                   : QStringList{name + "|431987|50000", "見本 太郎|47998|0"},
                    .codes = a ? QStringList{"S0001", "F0001", ""} : QStringList{"S0001", ""},
                    .master = MasterQuestion("S0001", "架空市社会保険事務所（東）", "架空市社会保険事務所"),
                    .masterAnswer = answer};
        return c;
    };
    std::vector<std::pair<std::string, PayerCase>> cases = {
        {"(a) A, typed back into row 3",
         {.name = "",
          .shape = kSample,
          .edits = typedBack(3, 3, "見本 太郎"),
          .claims = sampleClaims,
          .balance = "95,997",
          .unpaid = "383988|95997",
          .documents = sampleDocuments}},
        {"(a) A, typed back into row 4",
         {.name = "",
          .shape = kSample,
          .edits = typedBack(3, 4, "見本 太郎"),
          .claims = sampleClaims,
          .balance = "95,997",
          .unpaid = "383988|95997",
          .documents = sampleDocuments}},
        {"(a) B, 20,000 received, typed back into row 2",
         {.name = "",
          .shape = kSelfPayPartial,
          .edits = typedBack(2, 2, "見本 太郎"),
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|見本 太郎|2026/03/13|20000"},
          .balance = "27,998",
          .unpaid = "",
          .documents = {"架空市社会保険事務所|431987|431987", "見本 太郎|47998|20000"}}},
        {"(a) C, typed back into row 2",
         {.name = "",
          .shape = kAdvance,
          .edits = typedBack(2, 2, "見本 太郎"),
          .claims = {"1|架空市社会保険事務所|2026/03/20|50000", "99|見本 太郎||0"},
          .balance = "429,985",
          .unpaid = "50000|429985",
          .documents = {"架空市社会保険事務所|431987|50000", "見本 太郎|47998|0"}}},
        {"(b) A", TaroReplaced("", typedBack(3, 3, "見本 花子"), "見本 花子")},
        {"(b) B, 20,000 received",
         {.name = "",
          .shape = kSelfPayPartial,
          .edits = typedBack(2, 2, "見本 花子"),
          .question = kTaroBilled + "\r\n　領収金額：20,000　入金日：2026/03/13\r\n　新しい請求先：見本 花子",
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|見本 花子||0"},
          .balance = "0",
          .unpaid = "431987|47998",
          .documents = {"架空市社会保険事務所|431987|431987", "見本 花子|0|0"}}},
        {"(c) A",
         {.name = "",
          .shape = kSample,
          .edits = correctedAndTypedElsewhere(3),
          .claims = {sampleClaims[0], sampleClaims[1], "99|見本 花子|2026/03/13|47998", "99|見本 太郎||0"},
          .balance = "95,997",
          .unpaid = "383988|95997",
          .documents = {sampleDocuments[0], sampleDocuments[1], "見本 花子|47998|47998", "見本 太郎|0|0"},
          .rows = kUnderAnother + "3行目　請求先：見本 花子（登録済の請求先：見本 太郎）" +
                  kTaroNamed.mid(kTaroNamed.indexOf("\r\n")) + "\r\n4行目　請求先：見本 太郎（新しい請求）"}},
        {"(c) B, 20,000 received",
         {.name = "",
          .shape = kSelfPayPartial,
          .edits = correctedAndTypedElsewhere(2),
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|見本 花子|2026/03/13|20000", "99|見本 太郎||0"},
          .balance = "27,998",
          .unpaid = "451987|27998",
          .documents = {"架空市社会保険事務所|431987|431987", "見本 花子|47998|20000", "見本 太郎|0|0"},
          .rows = kUnderAnother + "2行目　請求先：見本 花子（登録済の請求先：見本 太郎）" +
                  kTaroBilled.mid(kTaroBilled.indexOf("\r\n")) +
                  "\r\n　領収金額：20,000　入金日：2026/03/13\r\n3行目　請求先：見本 太郎（新しい請求）"}},
        {"(d) B, 909 answered Yes",
         {.name = "",
          .shape = kSelfPayOpen,
          .edits = officeTyped("47998|2026/04/05"),
          .question = kBilledGo + kTaroBilled + "\r\n　新しい請求先：架空市福祉事務所（F0001）",
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|架空市福祉事務所|2026/04/05|47998"},
          .balance = "-47,998",
          .unpaid = "",
          .documents = {"架空市社会保険事務所|431987|431987", "架空市福祉事務所|0|47998"},
          .codes = {"S0001", "F0001"},
          .master = taroOverOffice}},
        {"(d) B, nothing typed, 909 answered Yes",
         {.name = "",
          .shape = kSelfPayOpen,
          .edits = {{2, code, "F0001"}, {2, party, "見本 太郎"}, {0, kLeave, ""}},
          .question = kBilledGo + kTaroBilled + "\r\n　新しい請求先：架空市福祉事務所（F0001）",
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|架空市福祉事務所||0"},
          .balance = "0",
          .unpaid = "431987|47998",
          .documents = {"架空市社会保険事務所|431987|431987", "架空市福祉事務所|0|0"},
          .codes = {"S0001", "F0001"},
          .master = taroOverOffice,
          .png = "frmCsEstimate_dropped_claim_billed_only.png"}},
        {"(d) B, 909 answered No",
         {.name = "",
          .shape = kSelfPayOpen,
          .edits = officeTyped("47998|2026/04/05"),
          .question = kBilledGo + kTaroBilled + "\r\n　新しい請求先：見本 太郎（F0001）",
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|見本 太郎|2026/04/05|47998"},
          .balance = "-47,998",
          .unpaid = "",
          .documents = {"架空市社会保険事務所|431987|431987", "見本 太郎|0|47998"},
          .codes = {"S0001", "F0001"},
          .master = taroOverOffice,
          .masterAnswer = vbNo}},
        {"(d) C, 600,000 typed, 909 answered Yes",
         {.name = "",
          .shape = kAdvance,
          .edits = officeTyped("600000|2026/04/05"),
          .question = kBilledGo + kTaroBilled + "\r\n　新しい請求先：架空市福祉事務所（F0001）",
          .claims = {"1|架空市社会保険事務所|2026/03/20|50000", "99|架空市福祉事務所|2026/04/05|600000"},
          .balance = "-218,013",
          .unpaid = "",
          .documents = {"架空市社会保険事務所|431987|50000", "架空市福祉事務所|0|600000"},
          .codes = {"S0001", "F0001"},
          .master = taroOverOffice,
          .excess = ReceivedOverTotalQuestion(650000, 479985)}},
        {"(d) C, 600,000 typed, 909 answered No",
         {.name = "",
          .shape = kAdvance,
          .edits = officeTyped("600000|2026/04/05"),
          .question = kBilledGo + kTaroBilled + "\r\n　新しい請求先：見本 太郎（F0001）",
          .claims = {"1|架空市社会保険事務所|2026/03/20|50000", "99|見本 太郎|2026/04/05|600000"},
          .balance = "-218,013",
          .unpaid = "",
          .documents = {"架空市社会保険事務所|431987|50000", "見本 太郎|0|600000"},
          .codes = {"S0001", "F0001"},
          .master = taroOverOffice,
          .masterAnswer = vbNo,
          .excess = ReceivedOverTotalQuestion(650000, 479985)}},
        {"(e) A, 909 answered Yes", eastRenamed(kSample, vbYes)},
        {"(e) A, 909 answered No", eastRenamed(kSample, vbNo)},
        {"(e) C, 909 answered Yes", eastRenamed(kAdvance, vbYes)},
        {"(e) C, 909 answered No", eastRenamed(kAdvance, vbNo)},
    };
    RunBothWays(cases);
}

// A payment typed on the claim row of a payer typed since the estimate was read goes only by a
// question: its row renamed to a payer stored (the row is then that payer's stored claim, whose
// money it shows) or emptied, the save names the payment typed (No stores nothing; Yes stores the
// stored claims as they were), whether or not the grid was left after the last edit.
TEST_F(CsEstimateSaveTest, PaymentTypedForANewPayerGoesOnlyByAQuestion)
{
    const int ins = frmCsEstimate::BcInsNm, party = frmCsEstimate::BcClaimNm;
    // 見本 太郎's row 2 emptied, 見本 花子 typed into row 3 and a payment typed on her claim row.
    const std::vector<CellEdit> hanakoPaid = {{2, ins, ""},         {0, kLeave, ""},
                                              {3, ins, "自己負担"}, {3, party, "見本 花子"},
                                              {0, kLeave, ""},      {2, kPay, "47998|2026/04/05"}};
    const auto then = [&](std::vector<CellEdit> more, bool leave) {
        std::vector<CellEdit> edits = hanakoPaid;
        edits.insert(edits.end(), more.begin(), more.end());
        if (leave)
            edits.push_back({0, kLeave, ""});
        return edits;
    };
    const QString named = "請求先：見本 花子\r\n　入力した領収金額：47,998　入金日：2026/04/05";
    std::vector<PayerCase> cases;
    for (const bool leave : {true, false}) {
        cases.push_back({.name = leave ? "open, renamed 見本 太郎, the grid left" : "open, renamed 見本 太郎",
                         .shape = kSelfPayOpen,
                         .edits = then({{3, party, "見本 太郎"}}, leave),
                         .question = named + "\r\n　新しい請求先：見本 太郎",
                         .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|見本 太郎||0"},
                         .balance = "47,998",
                         .unpaid = "431987|47998",
                         .documents = {"架空市社会保険事務所|431987|431987", "見本 太郎|47998|0"}});
        cases.push_back(
            {.name = leave ? "20,000 received, renamed 見本 太郎, the grid left" : "20,000 received, renamed 見本 太郎",
             .shape = kSelfPayPartial,
             .edits = then({{3, party, "見本 太郎"}}, leave),
             .question = named + "\r\n　新しい請求先：見本 太郎",
             .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|見本 太郎|2026/03/13|20000"},
             .balance = "27,998",
             .unpaid = "",
             .documents = {"架空市社会保険事務所|431987|431987", "見本 太郎|47998|20000"}});
        cases.push_back({.name = leave ? "open, her row emptied, the grid left" : "open, her row emptied",
                         .shape = kSelfPayOpen,
                         .edits = then({{3, ins, ""}}, leave),
                         .question = kBothGo + kTaroBilled + "\r\n" + named,
                         .claims = {"1|架空市社会保険事務所|2026/03/25|431987"},
                         .balance = "0",
                         .unpaid = "431987|47998",
                         .documents = {"架空市社会保険事務所|431987|431987"}});
        // The same for a payment typed on a stored claim that held none: 見本 太郎's row emptied.
        cases.push_back(
            {.name = leave ? "open, paid and emptied, the grid left" : "open, paid and emptied",
             .shape = kSelfPayOpen,
             .edits = leave ? std::vector<CellEdit>{{2, kPay, "47998|2026/04/05"}, {2, ins, ""}, {0, kLeave, ""}}
                            : std::vector<CellEdit>{{2, kPay, "47998|2026/04/05"}, {2, ins, ""}},
             .question = kTaroBilled + "\r\n　入力した領収金額：47,998　入金日：2026/04/05",
             .claims = {"1|架空市社会保険事務所|2026/03/25|431987"},
             .balance = "0",
             .unpaid = "431987|47998",
             .documents = {"架空市社会保険事務所|431987|431987"}});
    }
    RunPayerCases(cases);
}

// A row's own claim decides first: a name typed over a party's name, its code left, keeps that
// row's claim and money whatever 909 is answered, and another row given that party or the name
// takes nothing from it. Where the edits make two rows name one payer, or record one payer's
// stored money under another payer's name, the save asks naming each row with its money, whichever
// row is above (No stores nothing; Yes stores each row as shown). A question about the claims that
// go names every figure Yes removes, stored and typed, each as such; and a claim with an invoice
// issued never goes unasked, however its row ends.
TEST_F(CsEstimateSaveTest, RowsOwnClaimDecidesAndEveryFigureThatGoesIsNamed)
{
    const int ins = frmCsEstimate::BcInsNm, code = frmCsEstimate::BcClaimCd, party = frmCsEstimate::BcClaimNm;
    const QString socialFigures = kSocialNamed.mid(kSocialNamed.indexOf("\r\n"));
    const QString taroFigures = kTaroNamed.mid(kTaroNamed.indexOf("\r\n"));
    const QString fourthFigures =
        "\r\n　請求金額：10,000　請求書発行日：2026/03/14\r\n　領収金額：10,000　入金日：2026/03/15";
    const QStringList sampleClaims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0",
                                      "99|見本 太郎|2026/03/13|47998"};
    const QStringList sampleDocuments = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0",
                                         "見本 太郎|47998|47998"};
    // Row 1's name typed over and row 2 given 社保 with S0001, in either order.
    const auto sameParty = [&](std::vector<CellEdit> edits) {
        return PayerCase{.name = "",
                         .shape = kSample,
                         .edits = std::move(edits),
                         .question = kBilledGo + kWelfareNamed,
                         .claims = {sampleClaims[0], "1|架空市社会保険事務所||0", sampleClaims[2]},
                         .balance = "0",
                         .unpaid = "383988|95997",
                         .documents = {sampleDocuments[0], "架空市社会保険事務所|0|0", sampleDocuments[2]},
                         .codes = {"S0001", "S0001", ""},
                         .master = MasterQuestion("S0001", "架空市社会保険事務所（東）", "架空市社会保険事務所"),
                         .rows = kOnePayerRows + "1行目　" + kSocialNamed +
                                 "\r\n2行目　請求先：架空市社会保険事務所（S0001）（新しい請求）"};
    };
    // 第二社会保険事務所 typed over row 1's name (S0001 left), S0002's own claim in row 4.
    const auto secondOverFirst = [&](int answer) {
        const QString name = answer == vbYes ? "架空市社会保険事務所" : "第二社会保険事務所";
        return PayerCase{.name = "",
                         .shape = kSecondParty,
                         .edits = {{1, party, "第二社会保険事務所"}, {0, kLeave, ""}},
                         .claims = {"1|" + name + "|2026/03/25|335990", sampleClaims[1], sampleClaims[2],
                                    "1|第二社会保険事務所|2026/03/15|10000"},
                         .balance = "95,997",
                         .unpaid = "393988|85997",
                         .documents = {name + "|335990|335990", sampleDocuments[1], sampleDocuments[2],
                                       "第二社会保険事務所|10000|10000"},
                         .codes = {"S0001", "F0001", "", "S0002"},
                         .master = MasterQuestion("S0001", "第二社会保険事務所", "架空市社会保険事務所"),
                         .masterAnswer = answer,
                         .rows = answer == vbYes
                                     ? QString()
                                     : kOnePayerRows +
                                           "1行目　請求先：第二社会保険事務所（S0001）（登録済の請求先：架空市社会保険"
                                           "事務所（S0001））" +
                                           socialFigures + "\r\n4行目　請求先：第二社会保険事務所（S0002）" +
                                           fourthFigures};
    };
    // S0002's name typed 架空市社会保険事務所 in row 4 and row 1 emptied: 社保's money is asked about,
    // S0002 keeps its own.
    const auto firstGoesSecondRenamed = [&](int answer) {
        const QString name = answer == vbYes ? "第二社会保険事務所" : "架空市社会保険事務所";
        return PayerCase{.name = "",
                         .shape = kSecondParty,
                         .edits = {{4, party, "架空市社会保険事務所"}, {0, kLeave, ""}, {1, ins, ""}, {0, kLeave, ""}},
                         .question = kSocialNamed,
                         .claims = {sampleClaims[1], sampleClaims[2], "1|" + name + "|2026/03/15|10000"},
                         .balance = "95,997",
                         .unpaid = "57998|421987",
                         .documents = {sampleDocuments[1], sampleDocuments[2], name + "|10000|10000"},
                         .codes = {"F0001", "", "S0002"},
                         .master = MasterQuestion("S0002", "架空市社会保険事務所", "第二社会保険事務所"),
                         .masterAnswer = answer};
    };
    // A row whose claim the clerk ended given its old payer again is that claim again: nothing asked,
    // nothing moved.
    const auto backAgain = [&](std::vector<CellEdit> edits) {
        return PayerCase{.name = "",
                         .shape = kSample,
                         .edits = std::move(edits),
                         .claims = sampleClaims,
                         .balance = "95,997",
                         .unpaid = "383988|95997",
                         .documents = sampleDocuments,
                         .codes = {"S0001", "F0001", ""}};
    };
    // The two parties' names swapped over their codes, each 909 answered: each row keeps its own
    // claim and money; rows left naming one payer, or a party's money under the other's name, are
    // asked about.
    const auto swapped = [&](int first, int second) {
        const QString one = first == vbYes ? "架空市社会保険事務所" : "第二社会保険事務所";
        const QString four = second == vbYes ? "第二社会保険事務所" : "架空市社会保険事務所";
        QString rows;
        if (first == vbNo && second == vbNo)
            rows = kUnderAnother +
                   "1行目　請求先：第二社会保険事務所（S0001）（登録済の請求先：架空市社会保険事務所（S0001））" +
                   socialFigures +
                   "\r\n4行目　請求先：架空市社会保険事務所（S0002）（登録済の請求先：第二社会保険事務所（S0002））" +
                   fourthFigures;
        else if (first == vbYes && second == vbNo)
            rows = kOnePayerRows + "1行目　" + kSocialNamed +
                   "\r\n4行目　請求先：架空市社会保険事務所（S0002）（登録済の請求先：第二社会保険事務所（S0002））" +
                   fourthFigures;
        else if (first == vbNo && second == vbYes)
            rows = kOnePayerRows +
                   "1行目　請求先：第二社会保険事務所（S0001）（登録済の請求先：架空市社会保険事務所（S0001））" +
                   socialFigures + "\r\n4行目　請求先：第二社会保険事務所（S0002）" + fourthFigures;
        return PayerCase{
            .name = "",
            .shape = kSecondParty,
            .edits = {{1, party, "第二社会保険事務所"},
                      {0, kLeave, ""},
                      {4, party, "架空市社会保険事務所"},
                      {0, kLeave, ""}},
            .claims = {"1|" + one + "|2026/03/25|335990", sampleClaims[1], sampleClaims[2],
                       "1|" + four + "|2026/03/15|10000"},
            .balance = "95,997",
            .unpaid = "393988|85997",
            .documents = {one + "|335990|335990", sampleDocuments[1], sampleDocuments[2], four + "|10000|10000"},
            .codes = {"S0001", "F0001", "", "S0002"},
            .master = MasterQuestion("S0001", "第二社会保険事務所", "架空市社会保険事務所"),
            .masterAnswer = first,
            .rows = rows,
            .master2 = MasterQuestion("S0002", "架空市社会保険事務所", "第二社会保険事務所"),
            .master2Answer = second};
    };
    // 見本 太郎's row 3 and 見本 花子's row 4 (10,000 received), one of them corrected to the other.
    const auto onePerson = [&](int row, const char *name) {
        const bool taro = row == 4;
        const QString both = QString::fromUtf8(name);
        return PayerCase{
            .name = "",
            .shape = kHanakoToo,
            .edits = {{row, party, name}, {0, kLeave, ""}},
            .claims = {sampleClaims[0], sampleClaims[1], "99|" + both + "|2026/03/13|47998",
                       "99|" + both + "|2026/03/15|10000"},
            .balance = "95,997",
            .unpaid = "393988|85997",
            .documents = {sampleDocuments[0], sampleDocuments[1], both + "|47998|47998", both + "|10000|10000"},
            .png = taro ? QStringLiteral("frmCsEstimate_rows_of_one_payer.png") : QString(),
            .rows = kOnePayerUnderAnother +
                    (taro ? "3行目　" + kTaroNamed + "\r\n4行目　請求先：見本 太郎（登録済の請求先：見本 花子）" +
                                fourthFigures
                          : "3行目　請求先：見本 花子（登録済の請求先：見本 太郎）" + taroFigures +
                                "\r\n4行目　請求先：見本 花子" + fourthFigures)};
    };
    // F0001 typed into 見本 太郎's row, his name typed back and 600,000 typed on its claim row: the
    // office's row by its code, whose claim row starts empty and takes the 600,000 (an excess).
    const std::vector<CellEdit> officeOverPaid = {
        {3, code, "F0001"}, {0, kLeave, ""}, {3, party, "見本 太郎"}, {0, kLeave, ""}, {3, kPay, "600000|2026/04/02"}};
    PayerCase typedOverStored =
        TaroReplaced("", officeOverPaid, QStringLiteral("架空市福祉事務所"), QStringLiteral("F0001"));
    typedOverStored.question = kTaroNamed + "\r\n　新しい請求先：架空市福祉事務所（F0001）";
    typedOverStored.claims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0",
                              "99|架空市福祉事務所|2026/04/02|600000"};
    typedOverStored.documents = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0",
                                 "架空市福祉事務所|0|600000"};
    typedOverStored.balance = "-504,003";
    typedOverStored.unpaid = "935990|-456005";
    typedOverStored.excess = ReceivedOverTotalQuestion(935990, 479985);
    typedOverStored.master = MasterQuestion("F0001", "見本 太郎", "架空市福祉事務所");
    typedOverStored.png = QStringLiteral("frmCsEstimate_dropped_claim_typed_over.png");
    const std::vector<std::pair<std::string, PayerCase>> cases = {
        {"A, row 1's name typed over, then row 2 given 社保 and S0001, 909 answered Yes",
         sameParty({{1, party, "架空市社会保険事務所（東）"}, {0, kLeave, ""}, {2, ins, "社保"}, {2, code, "S0001"}})},
        {"A, row 2 given 社保 and S0001, then row 1's name typed over, 909 answered Yes",
         sameParty({{2, ins, "社保"}, {2, code, "S0001"}, {0, kLeave, ""}, {1, party, "架空市社会保険事務所（東）"}})},
        {"A with S0002, its name typed over S0001's, 909 answered Yes", secondOverFirst(vbYes)},
        {"A with S0002, its name typed over S0001's, 909 answered No", secondOverFirst(vbNo)},
        {"A, 見本 太郎's row given F0001, then its code emptied and his name typed back",
         backAgain({{3, code, "F0001"},
                    {0, kLeave, ""},
                    {3, code, ""},
                    {0, kLeave, ""},
                    {3, party, "見本 太郎"},
                    {0, kLeave, ""}})},
        {"A, 見本 太郎's row emptied, then given 自己負担 and his name again",
         backAgain({{3, ins, ""}, {0, kLeave, ""}, {3, ins, "自己負担"}, {3, party, "見本 太郎"}, {0, kLeave, ""}})},
        {"A, the 生活保護 row given 自己負担, then 生活保護 and F0001 again",
         backAgain({{2, ins, "自己負担"}, {0, kLeave, ""}, {2, ins, "生活保護"}, {2, code, "F0001"}, {0, kLeave, ""}})},
        {"A with S0002, the two names swapped, 909 answered Yes and Yes", swapped(vbYes, vbYes)},
        {"A with S0002, the two names swapped, 909 answered Yes and No", swapped(vbYes, vbNo)},
        {"A with S0002, the two names swapped, 909 answered No and Yes", swapped(vbNo, vbYes)},
        {"A with S0002, the two names swapped, 909 answered No and No", swapped(vbNo, vbNo)},
        {"A with S0002, S0002 named as S0001 and row 1 emptied, 909 answered Yes", firstGoesSecondRenamed(vbYes)},
        {"A with S0002, S0002 named as S0001 and row 1 emptied, 909 answered No", firstGoesSecondRenamed(vbNo)},
        {"A with 見本 花子, row 3 corrected to her name", onePerson(3, "見本 花子")},
        {"A with 見本 花子, row 4 corrected to his name", onePerson(4, "見本 太郎")},
        {"B, 47,998 typed over the 20,000 received, the row emptied",
         {.name = "",
          .shape = kSelfPayPartial,
          .edits = {{2, kPay, "47998|2026/04/06"}, {0, kLeave, ""}, {2, ins, ""}, {0, kLeave, ""}},
          .question = kTaroBilled +
                      "\r\n　領収金額：20,000　入金日：2026/03/13\r\n　入力した領収金額：47,998　入金日：2026/04/06",
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987"},
          .balance = "0",
          .unpaid = "431987|47998",
          .documents = {"架空市社会保険事務所|431987|431987"}}},
        {"A, F0001 typed, 見本 太郎 typed back and 600,000 over his payment, 909 answered Yes", typedOverStored},
        {"B open, the 自己負担 row emptied",
         {.name = "",
          .shape = kSelfPayOpen,
          .edits = {{2, ins, ""}, {0, kLeave, ""}},
          .question = kBilledGo + kTaroBilled,
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987"},
          .balance = "0",
          .unpaid = "431987|47998",
          .documents = {"架空市社会保険事務所|431987|431987"}}},
        {"B open, the 自己負担 row given F0001",
         {.name = "",
          .shape = kSelfPayOpen,
          .edits = {{2, code, "F0001"}, {0, kLeave, ""}},
          .question = kBilledGo + kTaroBilled + "\r\n　新しい請求先：架空市福祉事務所（F0001）",
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|架空市福祉事務所||0"},
          .balance = "0",
          .unpaid = "431987|47998",
          .documents = {"架空市社会保険事務所|431987|431987", "架空市福祉事務所|0|0"},
          .codes = {"S0001", "F0001"}}},
    };
    RunBothWays(cases);
}

// A claim belongs to its party by its number. (1) A row given another party's code, typed or by a
// swap of two rows' codes, or named as another party by No to 909, is that party, never the claim
// it carried, even under the same name: the claim's money is asked about naming both parties
// with their codes (No stores nothing, Yes stores the new party without it), and where the other
// party holds a claim of its own, each party keeps its own money. (2) One payer's stored money
// left under another payer's name is asked about, naming both, whether or not another row names
// the first. (3) A claim holding a 請求金額 only never goes unasked, and Yes leaves the estimate
// unpaid by what was received. (4) A typed name of any 法別 corrected on its own row keeps its
// claim, the correction asked about where it holds money.
TEST_F(CsEstimateSaveTest, ClaimBelongsToItsPartyByNumber)
{
    const int ins = frmCsEstimate::BcInsNm, code = frmCsEstimate::BcClaimCd, party = frmCsEstimate::BcClaimNm;
    const QString socialFigures = kSocialNamed.mid(kSocialNamed.indexOf("\r\n"));
    const QString taroFigures = kTaroNamed.mid(kTaroNamed.indexOf("\r\n"));
    const QString fourthFigures =
        "\r\n　請求金額：10,000　請求書発行日：2026/03/14\r\n　領収金額：10,000　入金日：2026/03/15";
    const QStringList sampleClaims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0",
                                      "99|見本 太郎|2026/03/13|47998"};
    const QStringList sampleDocuments = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0",
                                         "見本 太郎|47998|47998"};
    const QString welfareOwed = QStringLiteral("請求先：架空市福祉事務所（F0001）\r\n　請求金額：95,997");
    const QString taroOwed = QStringLiteral("請求先：見本 太郎\r\n　請求金額：47,998");
    // S0002 (named as S0001) typed into row 1's code: 社保's money asked about.
    const auto secondCoded = [&](Shape shape) {
        const bool a = shape == kSample;
        return PayerCase{.name = "",
                         .shape = shape,
                         .edits = {{1, code, "S0002"}, {0, kLeave, ""}},
                         .question = (a ? kSocialNamed : kSocialOfTwo + "\r\n　領収金額：50,000　入金日：2026/03/20") +
                                     "\r\n　新しい請求先：架空市社会保険事務所（S0002）",
                         .claims = a ? QStringList{"1|架空市社会保険事務所||0", sampleClaims[1], sampleClaims[2]}
                                     : QStringList{"1|架空市社会保険事務所||0", "99|見本 太郎||0"},
                         .balance = a ? "95,997" : "47,998",
                         .unpaid = a ? "47998|431987" : "0|479985",
                         .documents =
                             a ? QStringList{"架空市社会保険事務所|0|0", sampleDocuments[1], sampleDocuments[2]}
                               : QStringList{"架空市社会保険事務所|0|0", "見本 太郎|47998|0"},
                         .codes = a ? QStringList{"S0002", "F0001", ""} : QStringList{"S0002", ""},
                         .png = a ? QStringLiteral("frmCsEstimate_claim_of_another_party_of_one_name.png") : QString(),
                         .s0002AsS0001 = true};
    };
    // S0002 typed into row 1's code and S0001's name typed back: No to 909 names S0002 so.
    const auto secondNamedFirst = [&](int answer) {
        const QString name = answer == vbYes ? "第二社会保険事務所" : "架空市社会保険事務所";
        return PayerCase{.name = "",
                         .shape = kSample,
                         .edits = {{1, code, "S0002"}, {1, party, "架空市社会保険事務所"}, {0, kLeave, ""}},
                         .question = kSocialNamed + "\r\n　新しい請求先：" + name + "（S0002）",
                         .claims = {"1|" + name + "||0", sampleClaims[1], sampleClaims[2]},
                         .balance = "95,997",
                         .unpaid = "47998|431987",
                         .documents = {name + "|0|0", sampleDocuments[1], sampleDocuments[2]},
                         .codes = {"S0002", "F0001", ""},
                         .master = MasterQuestion("S0002", "架空市社会保険事務所", "第二社会保険事務所"),
                         .masterAnswer = answer};
    };
    // The 生活保護 row given 社保 and S0001's name (F0001 left), row 1 emptied: No to 909 names F0001
    // as S0001, whose money is asked about all the same.
    const auto officeNamedFirst = [&](int answer) {
        const QString name = answer == vbYes ? "架空市福祉事務所" : "架空市社会保険事務所";
        return PayerCase{.name = "",
                         .shape = kSample,
                         .edits = {{2, ins, "社保"}, {2, party, "架空市社会保険事務所"}, {1, ins, ""}, {0, kLeave, ""}},
                         .question =
                             kBothGo + kSocialNamed + "\r\n　新しい請求先：" + name + "（F0001）\r\n" + kWelfareNamed,
                         .claims = {"1|" + name + "||0", sampleClaims[2]},
                         .balance = "0",
                         .unpaid = "47998|431987",
                         .documents = {name + "|0|0", sampleDocuments[2]},
                         .codes = {"F0001", ""},
                         .master = MasterQuestion("F0001", "架空市社会保険事務所", "架空市福祉事務所"),
                         .masterAnswer = answer};
    };
    const std::vector<std::pair<std::string, PayerCase>> cases = {
        {"(1) A, S0002 named as S0001 typed into row 1's code", secondCoded(kSample)},
        {"(1) C, S0002 named as S0001 typed into row 1's code", secondCoded(kAdvance)},
        {"(1) A, S0002 typed into row 1's code and S0001's name typed back, 909 answered Yes", secondNamedFirst(vbYes)},
        {"(1) A, S0002 typed into row 1's code and S0001's name typed back, 909 answered No", secondNamedFirst(vbNo)},
        {"(1) A, F0001 given 社保 and S0001's name, row 1 emptied, 909 answered Yes", officeNamedFirst(vbYes)},
        {"(1) A, F0001 given 社保 and S0001's name, row 1 emptied, 909 answered No", officeNamedFirst(vbNo)},
        {"(1) A, two parties of one name, their rows' codes swapped",
         {.name = "",
          .shape = kSecondSameName,
          .edits = {{1, code, "S0002"}, {0, kLeave, ""}, {4, code, "S0001"}, {0, kLeave, ""}},
          .claims = {"1|架空市社会保険事務所|2026/03/15|10000", sampleClaims[1], sampleClaims[2],
                     "1|架空市社会保険事務所|2026/03/25|335990"},
          .balance = "95,997",
          .unpaid = "393988|85997",
          .documents = {"架空市社会保険事務所|10000|10000", sampleDocuments[1], sampleDocuments[2],
                        "架空市社会保険事務所|335990|335990"},
          .codes = {"S0002", "F0001", "", "S0001"}}},
        {"(1) A, row 1 emptied and, a row that carries no claim, given 社保 and S0002 named as S0001",
         {.name = "",
          .shape = kSample,
          .edits = {{1, ins, ""}, {0, kLeave, ""}, {1, ins, "社保"}, {1, code, "S0002"}, {0, kLeave, ""}},
          .question = kSocialNamed + "\r\n　新しい請求先：架空市社会保険事務所（S0002）",
          .claims = {"1|架空市社会保険事務所||0", sampleClaims[1], sampleClaims[2]},
          .balance = "95,997",
          .unpaid = "47998|431987",
          .documents = {"架空市社会保険事務所|0|0", sampleDocuments[1], sampleDocuments[2]},
          .codes = {"S0002", "F0001", ""},
          .s0002AsS0001 = true}},
        {"(2) A with 見本 花子, 見本 太郎's row emptied and hers corrected to his name",
         {.name = "",
          .shape = kHanakoToo,
          .edits = {{3, ins, ""}, {0, kLeave, ""}, {4, party, "見本 太郎"}, {0, kLeave, ""}},
          .question = kTaroNamed,
          .claims = {sampleClaims[0], sampleClaims[1], "99|見本 太郎|2026/03/15|10000"},
          .balance = "95,997",
          .unpaid = "345990|133995",
          .documents = {sampleDocuments[0], sampleDocuments[1], "見本 太郎|10000|10000"},
          .png = "frmCsEstimate_money_under_another_name.png",
          .rows = kUnderAnother + "3行目　請求先：見本 太郎（登録済の請求先：見本 花子）" + fourthFigures}},
        {"(2) A with 見本 花子, her row emptied and his corrected to her name",
         {.name = "",
          .shape = kHanakoToo,
          .edits = {{4, ins, ""}, {0, kLeave, ""}, {3, party, "見本 花子"}, {0, kLeave, ""}},
          .question = "請求先：見本 花子" + fourthFigures,
          .claims = {sampleClaims[0], sampleClaims[1], "99|見本 花子|2026/03/13|47998"},
          .balance = "95,997",
          .unpaid = "383988|95997",
          .documents = {sampleDocuments[0], sampleDocuments[1], "見本 花子|47998|47998"},
          .rows = kUnderAnother + "3行目　請求先：見本 花子（登録済の請求先：見本 太郎）" + taroFigures}},
        {"(3) A, 生活保護 billed 95,997 without an invoice, its row emptied",
         {.name = "",
          .shape = kWelfareUnbilled,
          .edits = {{2, ins, ""}, {0, kLeave, ""}},
          .question = kBilledGo + welfareOwed,
          .claims = {sampleClaims[0], sampleClaims[2]},
          .balance = "0",
          .unpaid = "383988|95997",
          .documents = {sampleDocuments[0], sampleDocuments[2]}}},
        {"(3) A, 生活保護 billed 95,997 without an invoice, its row given 自己負担 and 見本 花子",
         {.name = "",
          .shape = kWelfareUnbilled,
          .edits = {{2, ins, "自己負担"}, {2, party, "見本 花子"}, {0, kLeave, ""}},
          .question = kBilledGo + welfareOwed,
          .claims = {sampleClaims[0], "99|見本 花子||0", sampleClaims[2]},
          .balance = "0",
          .unpaid = "383988|95997",
          .documents = {sampleDocuments[0], "見本 花子|0|0", sampleDocuments[2]}}},
        {"(3) D, 自己負担 billed 47,998 without an invoice, its row emptied",
         {.name = "",
          .shape = kSelfPayUnbilled,
          .edits = {{2, ins, ""}, {0, kLeave, ""}},
          .question = kBilledGo + taroOwed,
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987"},
          .balance = "0",
          .unpaid = "431987|47998",
          .documents = {"架空市社会保険事務所|431987|431987"}}},
        // A row emptied and filled with a new self-paying name is a new payer: the 自己負担
        // claim's 請求金額 is asked about, naming the new payer.
        {"(3) D, 自己負担 emptied, then 見本 花子 typed into its row",
         {.name = "",
          .shape = kSelfPayUnbilled,
          .edits = {{2, ins, ""}, {0, kLeave, ""}, {2, ins, "自己負担"}, {2, party, "見本 花子"}},
          .question = kBilledGo + taroOwed + "\r\n　新しい請求先：見本 花子",
          .claims = {"1|架空市社会保険事務所|2026/03/25|431987", "99|見本 花子||0"},
          .balance = "0",
          .unpaid = "431987|47998",
          .documents = {"架空市社会保険事務所|431987|431987", "見本 花子|0|0"}}},
        {"(4) A, 社保 stored under a typed name, the name corrected",
         {.name = "",
          .shape = kTypedSocial,
          .edits = {{1, party, "架空市社会保険事務所（西）"}, {0, kLeave, ""}},
          .claims = {"1|架空市社会保険事務所（西）|2026/03/25|335990", sampleClaims[1], sampleClaims[2]},
          .balance = "95,997",
          .unpaid = "383988|95997",
          .documents = {"架空市社会保険事務所（西）|335990|335990", sampleDocuments[1], sampleDocuments[2]},
          .codes = {"", "F0001", ""},
          .rows = kUnderAnother +
                  "1行目　請求先：架空市社会保険事務所（西）（登録済の請求先：架空市社会保険事務所（東））" +
                  socialFigures}},
    };
    RunBothWays(cases);
}

// An estimate left unpaid by a claim that went without its money stays unpaid when it is saved
// again, until what is owed is received: the 生活保護 claim (95,997 billed, no invoice) removed by
// Yes, then the memo changed and saved.
TEST_F(CsEstimateSaveTest, UnpaidByAClaimThatWentStaysUnpaid)
{
    SampleEstimatesOfOneCustomer samples;
    SampleEstimate s = MakeSampleEstimate();
    s.Asks[1].AskPrtDate.clear();
    s.Asks[1].AskDate.clear();
    samples.Store(s);
    const QString estId = s.Est.EstId;
    auto f = Open(1, estId);
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, frmCsEstimate::BcInsNm, QString()));
    Msgs().ExpectBox(kBilledGo + QStringLiteral("請求先：架空市福祉事務所（F0001）\r\n　請求金額：95,997"), vbYes);
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_NE(StoredHeader(estId).ProcKbnNo, QStringLiteral("1"));
    f.reset();
    f = Open(1, estId);
    Type(f->txtEstMemo, QStringLiteral("追記"));
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_NE(StoredHeader(estId).ProcKbnNo, QStringLiteral("1"));
    EXPECT_TRUE(StoredHeader(estId).PayInFinDate.isEmpty());
    // The 95,997 asked of the self-paying claim, which keeps its 47,998 and 入金日: a payment
    // settled short, 入金済 by the 入金日 rule.
    f.reset();
    f = Open(1, estId);
    f->numAskPrice[1]->SetValue(143995.0);
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredHeader(estId).ProcKbnNo, QStringLiteral("1"));
}

// A billing party chosen by its code in a self-paying row is another payer, not the row's typed
// name corrected: 見本 太郎's row (47,998 received) given F0001 is asked about, naming his money
// and the welfare office (No stores nothing; Yes stores the office without it), also where his
// name is typed back over the master's and 909 answered Yes puts the master's in its place; and
// the other way, a 自己負担 claim stored against F0001 whose code is emptied and a name typed.
TEST_F(CsEstimateSaveTest, PartyCodeInSelfPayRowIsAnotherPayer)
{
    const int code = frmCsEstimate::BcClaimCd, party = frmCsEstimate::BcClaimNm;
    const QString office = QStringLiteral("架空市福祉事務所");
    PayerCase typedBack =
        TaroReplaced("sample, F0001 typed into the 自己負担 row 3, 見本 太郎 typed back, 909 answered Yes",
                     {{3, code, "F0001"}, {3, party, "見本 太郎"}}, office, "F0001");
    typedBack.master = MasterQuestion("F0001", "見本 太郎", "架空市福祉事務所");
    RunPayerCases({
        TaroReplaced("sample, F0001 typed into the 自己負担 row 3", {{3, code, "F0001"}}, office, "F0001"),
        typedBack,
        {.name = "自己負担 stored against F0001, its code emptied and 見本 太郎 typed",
         .shape = kSelfPayParty,
         .edits = {{3, code, ""}, {3, party, "見本 太郎"}},
         .question = "請求先：架空市福祉事務所（F0001）" + kTaroNamed.mid(kTaroNamed.indexOf("\r\n")) +
                     "\r\n　新しい請求先：見本 太郎",
         .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0", "99|見本 太郎||0"},
         .balance = "95,997",
         .unpaid = "335990|143995",
         .documents = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0", "見本 太郎|0|0"},
         .codes = {"S0001", "F0001", ""}},
    });
}

// A 請求先 that shows nothing names no payer: 見本 太郎's name typed over with 「　」 is another
// payer, asked about (新しい請求先：（なし）), and stored as none (NULL), as every text that shows
// nothing is where a text may be left out; a claim stored under 「　」 is named by its 法別.
TEST_F(CsEstimateSaveTest, NameThatShowsNothingIsNoPayer)
{
    const int ins = frmCsEstimate::BcInsNm, party = frmCsEstimate::BcClaimNm;
    RunPayerCases({
        {.name = "sample, 「　」 typed over the 自己負担 party's name",
         .shape = kSample,
         .edits = {{3, party, "　"}},
         .question = kTaroNamed + "\r\n　新しい請求先：（なし）",
         .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0", "99|||0"},
         .balance = "95,997",
         .unpaid = "335990|143995",
         .documents = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0", "|0|0"}},
        {.name = "sample stored with 「　」 as the 自己負担 party, its row emptied",
         .shape = kBlankSelfPay,
         .edits = {{3, ins, ""}},
         .question = "法別：自己負担" + kTaroNamed.mid(kTaroNamed.indexOf("\r\n")),
         .claims = {"1|架空市社会保険事務所|2026/03/25|335990", "10|架空市福祉事務所||0"},
         .balance = "95,997",
         .unpaid = "335990|143995",
         .documents = {"架空市社会保険事務所|335990|335990", "架空市福祉事務所|95997|0"},
         .png = "frmCsEstimate_dropped_receipt_blank_party.png"},
    });
}

// Yes to the question on closing saves (without a word) and closes the screen.
TEST_F(CsEstimateSaveTest, YesOnClosingSavesAndCloses)
{
    const QString estId = StoreEstimate();
    auto f = Open(1, estId);
    Type(f->txtEstMemo, QStringLiteral("追記"));
    Msgs().ExpectMsg(201, QStringLiteral("見積は変更されています。保存しますか？"), vbYes);
    EXPECT_TRUE(TryClose(*f));
    Msgs().Verify();
    EXPECT_TRUE(f->Updated());
    EXPECT_TRUE(StoredHeader(estId).Memo.endsWith(QStringLiteral("追記")));
}

// Each refusal rolls the save back: every table as before, the screen as it was (its 見積ID, its
// item rows and the lines' row numbers), nothing said after the question.
TEST_F(CsEstimateSaveTest, RefusalsLeaveEveryTableAsItWas)
{
    const struct {
        const char *name;
        std::function<void(MessageExpectations &, frmCsEstimate &)> change;
    } cases[] = {
        {"changed customer, dialog cancelled",
         [](MessageExpectations &msgs, frmCsEstimate &f) {
             f.txtAddr1->SetText(QStringLiteral("転居先1-1"));
             msgs.ExpectModal("frmCsUpdConf", [](QDialog *d) {
                 static_cast<frmCsUpdConf *>(d)->cmdUpdMode[frmCsUpdConf::SelCancel]->click();
                 return int(QDialog::Rejected);
             });
         }},
        {"party's name differs, 909 cancelled",
         [](MessageExpectations &msgs, frmCsEstimate &f) {
             // The open 生活保護 row (a row holding money would be asked about before).
             f.flxIns->SetTextMatrix(2, frmCsEstimate::BcClaimNm, QStringLiteral("架空市福祉事務所 分室"));
             msgs.ExpectMsg(909, QString(), vbCancel);
         }},
        {"institution's name differs, 909 cancelled",
         [](MessageExpectations &msgs, frmCsEstimate &f) {
             f.txtOrderNm->SetText(QStringLiteral("架空中央病院 分院"));
             msgs.ExpectMsg(909, QString(), vbCancel);
         }},
    };
    const QString estId = StoreEstimate();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open(1, estId);
        const Tables before = Snapshot();
        c.change(Msgs(), *f);
        f->txtEstMemo->SetText(QStringLiteral("変更"));
        TransLevelAtMessages levels(Conn());
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Conn()->TransLevel(), 0);
        EXPECT_EQ(f->lblEstId->text(), estId);
        EXPECT_EQ(f->txtEstMemo->Text(), QStringLiteral("変更"));
        EXPECT_FALSE(f->Updated());
    }

    // No to the tax question of a new estimate, asked after the customer and chart were
    // registered: all of it is rolled back, and the screen keeps rows 1, 3, 5 and the lines'
    // row numbers (the line of row 4, which is no item, went as the save began). Yes the next
    // time stores it as a new estimate.
    auto f = Open(0);
    FillNewEstimate(*f);
    SetCboItemData(f->cboTax, 3);
    const Tables before = Snapshot();
    {
        // Asked with nothing held.
        TransLevelAtMessages levels(Conn());
        Msgs().ExpectBox(kTaxQuestion, vbNo);
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(levels.Levels, QList<int>{0});
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Msgs().Shown().last().Style, vbYesNo | vbDefaultButton2);
    EXPECT_TRUE(f->lblEstId->text().isEmpty());
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_EQ(f->flxItem->TextMatrix(5, frmCsEstimate::IcItem), QStringLiteral("骨格構造義足"));
    QStringList rows;
    for (const clsCsMakeElmt &m : CsEstimateProbe::HeldMakeElmts(*f))
        rows << m.EstItemNo;
    EXPECT_EQ(rows, (QStringList{"1", "1", "3", "5", "3"}));

    Msgs().ExpectBox(kTaxQuestion, vbYes);
    Msgs().ExpectMsg(902);
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredHeader(f->EstId()).Tax, QStringLiteral("8"));
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), QStringLiteral("2"));
}

// The system's tax rate kept in a form of its own ("10.0", " 10", "+10", "1e1": the settings screen
// stores it as read while no one changes it) is the rate the new estimate shows and stores: no
// question that the two differ, and the estimate stores the rate its box took. A rate that does
// differ still asks, naming both as they read.
TEST_F(CsEstimateSaveTest, SystemTaxRateInAFormOfItsOwnIsNoOtherRate)
{
    for (const char *form : {"10.0", " 10", "+10", "10.00"}) {
        SCOPED_TRACE(form);
        Conn()->Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '%1' WHERE [No] = 2").arg(form));
        auto f = Open(0);
        FillNewEstimate(*f);
        Msgs().ExpectMsg(902);
        f->cmdExec->click();
        Msgs().Verify();
        ASSERT_FALSE(f->EstId().isEmpty());
        EXPECT_EQ(Val(StoredHeader(f->EstId()).Tax), 10);
    }
    auto f = Open(0);
    FillNewEstimate(*f);
    SetCboItemData(f->cboTax, 3);
    Msgs().ExpectBox(QStringLiteral("消費税相当額がシステム設定の値と異なります。\r\nこのまま登録しますか？\r\n\r\n"
                                    "消費税相当額：8\r\nシステム設定：10.00"),
                     vbNo);
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_TRUE(f->EstId().isEmpty());
}

// The customer's and the chart's texts stored with blanks at their end (an older program kept
// them) are no change of either when the clerk changes only the estimate's 備考: no changed
// customer or chart asked about (frmCsUpdConf, 904 naming 病名原因), nothing cut. A text the clerk
// types is stored as every typed text is.
TEST_F(CsEstimateSaveTest, StoredBlanksAtTheEndAreKeptWhileLeft)
{
    const QString estId = StoreEstimate();
    Conn()->Execute(QStringLiteral("UPDATE [顧客情報] SET [住所1] = [住所1] & '  ', [名前2] = [名前2] & '　'"));
    Conn()->Execute(QStringLiteral("UPDATE [顧客カルテ] SET [病名原因] = [病名原因] & ' '"));
    const QStringList tables = {"顧客情報", "顧客カルテ"};
    const QStringList written = {"更新日", "登録日", "編集者No", "電話"};
    SaveOnlyTheMemo(estId, QStringLiteral("空"), tables, written, StoredBytes::RowsOfTables(DbPath(), tables, written));

    auto f = Open(1, estId);
    f->txtAddr1->SetText(QStringLiteral("大通西11丁目  "));
    Msgs().ExpectModal(QStringLiteral("frmCsUpdConf"), [](QDialog *d) {
        static_cast<frmCsUpdConf *>(d)->cmdUpdMode[frmCsUpdConf::SelUpdate]->click();
        return int(QDialog::Accepted);
    });
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [住所1] FROM [顧客情報]"), QStringLiteral("大通西11丁目"));
}

// A database failure after the header was written: rolled back before the error is shown, the
// new estimate shows no 見積ID again, and the next save stores it as new.
TEST_F(CsEstimateSaveTest, FailureAfterTheHeaderRollsBackBeforeTheMessage)
{
    Conn()->ExecuteScript(QStringLiteral("CREATE TRIGGER stop_claims BEFORE INSERT ON [顧客見積請求] "
                                         "BEGIN SELECT RAISE(ABORT, '請求を書けません'); END;"));
    auto f = Open(0);
    FillNewEstimate(*f);
    const Tables before = Snapshot();
    {
        TransLevelAtMessages levels(Conn());
        Msgs().ExpectMsg(901);
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(levels.Levels, QList<int>{0});
    }
    EXPECT_TRUE(Msgs().Shown().last().Prompt.contains(QStringLiteral("請求を書けません")));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(f->lblEstId->text().isEmpty());
    EXPECT_TRUE(f->EstId().isEmpty());
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_FALSE(f->Updated());

    Conn()->ExecuteScript(QStringLiteral("DROP TRIGGER stop_claims;"));
    Msgs().ExpectMsg(902);
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_FALSE(f->EstId().isEmpty());
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), QStringLiteral("1"));
    EXPECT_EQ(StoredClaims(f->EstId()).size(), 3);
}

// Codes stored outside their lists (性別, 本人区分 of the customer, 左右区分 of the chart) show
// nothing and are stored again as read when the clerk changes another box of the customer (電話)
// and of the chart (入通院開始日).
TEST_F(CsEstimateSaveTest, CodesOutsideTheirListsAreStoredAsRead)
{
    const QString estId = StoreEstimate();
    Conn()->Execute(QStringLiteral("UPDATE [顧客情報] SET [性別] = 'X9', [本人区分] = 'X9'"));
    Conn()->Execute(QStringLiteral("UPDATE [顧客カルテ] SET [左右区分] = 'X9'"));
    auto f = Open(1, estId);
    EXPECT_EQ(f->cboSex->currentText(), QString());
    EXPECT_EQ(f->cboLR->currentText(), QString());
    f->txtTelNo->SetText(QStringLiteral("090-1111-2222"));
    f->idtHospDate->SetValue(QStringLiteral("2026/01/05"));
    // The changed customer is stored over itself.
    Msgs().ExpectModal(QStringLiteral("frmCsUpdConf"), [](QDialog *d) {
        static_cast<frmCsUpdConf *>(d)->cmdUpdMode[frmCsUpdConf::SelUpdate]->click();
        return int(QDialog::Accepted);
    });
    // The chart too (not kept apart).
    Msgs().ExpectMsg(904, QString(), vbNo);
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [電話] & ':' & [性別] & ':' & [本人区分] FROM [顧客情報]"),
              QStringLiteral("090-1111-2222:X9:X9"));
    EXPECT_EQ(One("SELECT [左右区分] FROM [顧客カルテ]"), QStringLiteral("X9"));
}

// The estimate's rows without the values an older database may lack (NULL in every column of the
// customer, the chart, the header and the items that may hold one, 耐用年数 among them) are stored
// again as read, NULL as NULL, when the clerk changes only 備考.
TEST_F(CsEstimateSaveTest, StoredNullsAreStoredAsRead)
{
    const QString estId = StoreEstimate();
    const QStringList tables = {"顧客情報", "顧客カルテ", "顧客見積情報", "顧客見積種目"};
    // The text typed, the stamps, the staff numbers, and what the save works out anew from the
    // rest: the amounts from the lines and rates, 処理区分 and 請求完了日 from the dates and claims.
    // (A NULL discount or tax rate is stored as the 100 % or 0 % the screen computes with, which the
    // documents need to compute the same amounts.)
    const QStringList written = {"備考",      "更新日",   "登録日", "編集者No",   "製作担当者No", "担当義肢装具士No",
                                 "請求先No",  "処理区分", "合計",   "見積総合計", "製作要素小計", "完成要素小計",
                                 "請求完了日"};
    // What ties the rows together and names them.
    const QStringList kept = {"顧客ID",   "顧客枝番",  "カルテNo",  "受注先No", "主治医No", "名前1", "フリガナ1",
                              "顧客番号", "見積番号",  "見積名称",  "種目",     "採型区分", "名称",  "受注先",
                              "主治医",   "基本割引1", "基本割引2", "部品割引", "合計加算"};
    for (const QString &t : tables)
        StoredBytes::MakeNull(DbPath(), t, QString(), written + kept);
    const QList<QStringList> before = StoredBytes::RowsOfTables(DbPath(), tables, written);
    ASSERT_TRUE(before[2].join(' ').contains("耐用年数=<null>"));
    SaveOnlyTheMemo(estId, QStringLiteral("空"), tables, written, before);
}

// Every stored column of the estimate's rows (the customer, the chart, the header, the items,
// both kinds of lines and the claims) holding what an older database may hold, a text whose bytes
// are no UTF-8 (a stray FF, a surrogate half ED B0 80) and a date with a time of day, is stored
// again byte for byte when the clerk changes only 備考: no changed customer asked about, nothing
// turned into U+FFFD, no time dropped. An estimate of six items (the grid shows five) is said to
// be so at the open, and no save stores over it.
TEST_F(CsEstimateSaveTest, OddStoredValuesAreStoredAsReadByteForByte)
{
    const QString estId = StoreEstimate();
    const QStringList tables = {"顧客情報",     "顧客カルテ",           "顧客見積情報",
                                "顧客見積種目", "顧客見積基本製作要素", "顧客見積完成要素",
                                "顧客見積請求"};
    // The columns the save writes whatever it read: the text typed, the stamps of the save, the
    // numbers the staff master gives the names of 製作担当者 and 担当義肢装具士 (a name new to it is
    // registered there) and a claim's 請求先No and 登録日, which the billing rows give (a self-paying
    // party's number is none; the claims are stored anew).
    const QStringList written = {"備考",         "更新日",           "登録日",  "編集者No",
                                 "製作担当者No", "担当義肢装具士No", "請求先No"};
    // Names the save holds against their masters, a question of their own when they differ (909
    // for a billing party, 904 for the chart's ordering institution and doctor).
    const QStringList masters = {"請求先", "受注先", "主治医"};
    StoredBytes::MakeOddTables(DbPath(), tables, written + masters);
    const auto stored = [&] { return StoredBytes::RowsOfTables(DbPath(), tables, written); };
    const QList<QStringList> before = stored();
    ASSERT_TRUE(before[0].join(' ').contains("ed b0 80")) << "no odd bytes stored";
    for (const bool onView : {false, true}) {
        SCOPED_TRACE(onView ? "lines on view" : "lines held");
        SaveOnlyTheMemo(estId, onView ? QStringLiteral("二回目") : QStringLiteral("一回目"), tables, written, before,
                        [onView](frmCsEstimate &f) {
                            if (onView) {
                                f.tabCsEst->SetTab(frmCsEstimate::TabMkElm);
                                f.tabCsEst->SetTab(frmCsEstimate::TabCpElm);
                            }
                        });
    }

    // Items up to a sixth and its lines, stored beside the five the grid shows.
    for (int no = 3; no <= 6; ++no)
        Conn()->Execute(
            QStringLiteral("INSERT INTO [顧客見積種目] ([見積ID], [見積種目No], [種目], [採型区分], [名称]) SELECT "
                           "[見積ID], %1, [種目], [採型区分], [名称] FROM [顧客見積種目] WHERE [見積種目No] = 1 "
                           "AND [見積ID] = '")
                .arg(no) +
            estId + "'");
    Conn()->Execute(
        "INSERT INTO [顧客見積完成要素] ([見積ID], [見積種目No], [要素No], [部品名称], [数量], [価格]) VALUES ('" +
        estId + "', 6, 1, '六番目の部品', 1, 100)");
    const QList<QStringList> six = stored();
    const QString said =
        QStringLiteral("この見積には種目が%"
                       "1件あり、画面に表示できるのは5件までです（6件目から先の種目とその明細は表示していません）。");
    const int items = One("SELECT COUNT(*) FROM [顧客見積種目] WHERE [見積ID] = '" + estId + "'").toInt();
    ASSERT_GT(items, 5);
    Msgs().ExpectMsg(901, said.arg(items) + QStringLiteral("この画面では保存できません。"));
    auto f = Open(1, estId);
    Msgs().Verify();
    f->txtEstMemo->SetText(QStringLiteral("三回目"));
    Msgs().ExpectMsg(901, said.arg(items) + QStringLiteral("何も保存していません。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(stored(), six);
    CsEstimateProbe::SetEdited(*f, false);
}

// An estimate of six items (the grid shows five) registered as a template (マスタ見積へ登録) or
// taken as a new estimate (再来受付): either would carry five of its items without a word, so each
// is refused with what the screen cannot show, and nothing is stored.
TEST_F(CsEstimateSaveTest, SixItemsAreNeverCopiedAsFive)
{
    const QString estId = StoreEstimate();
    for (int no = 3; no <= 6; ++no)
        Conn()->Execute(
            QStringLiteral("INSERT INTO [顧客見積種目] ([見積ID], [見積種目No], [種目], [採型区分], [名称]) SELECT "
                           "[見積ID], %1, [種目], [採型区分], [名称] FROM [顧客見積種目] WHERE [見積種目No] = 1 "
                           "AND [見積ID] = '")
                .arg(no) +
            estId + "'");
    const int items = One("SELECT COUNT(*) FROM [顧客見積種目] WHERE [見積ID] = '" + estId + "'").toInt();
    ASSERT_GT(items, 5);
    const QString said =
        QStringLiteral(
            "この見積には種目が%1件あり、画面に表示できるのは5件までです（6件目から先の種目とその明細は表示し"
            "ていません）。")
            .arg(items);
    Msgs().ExpectMsg(901, said + QStringLiteral("この画面では保存できません。"));
    auto f = Open(1, estId);
    Msgs().Verify();
    const QString before = DatabaseText(Conn());
    Msgs().ExpectMsg(901, said + QStringLiteral("何も保存していません。"));
    f->cmdInsEstMst->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT COUNT(*) FROM [マスタ見積情報]"), "0");
    EXPECT_EQ(DatabaseText(Conn()), before);
    CsEstimateProbe::SetEdited(*f, false);
}

// What came into the screen past the boxes' own gates (a list entry picked, a program's set) is
// read whole at the save as its column stores it: the item grid's 名称 and 形式 (100), the combos
// 製作担当者 (50) and 市区郡 (40) and a billing row's 請求先 (80). A longer text is refused naming
// its box, or its row and column, the clerk put on it on its tab, and nothing is stored; a text
// as it was read is stored as read whatever its length.
TEST_F(CsEstimateSaveTest, TextsPutPastTheirGatesAreReadWholeAtTheSave)
{
    using F = frmCsEstimate;
    const QString estId = StoreEstimate();
    const struct {
        const char *name;
        std::function<void(frmCsEstimate &)> put;
        const char *said;
        int tab;
        std::function<bool(frmCsEstimate &)> onIt;
    } cases[] = {
        {"名称", [](F &f) { f.flxItem->SetTextMatrix(1, F::IcName, QString(101, QChar(u'名'))); },
         "1行目の「名称」に100文字以内の文字列を入力して下さい。", F::TabItem,
         [](F &f) { return f.flxItem->Row() == 1 && f.flxItem->Col() == F::IcName; }},
        {"形式", [](F &f) { f.flxItem->SetTextMatrix(1, F::IcForm, QString(101, QChar(u'形'))); },
         "1行目の「型式」に100文字以内の文字列を入力して下さい。", F::TabItem,
         [](F &f) { return f.flxItem->Row() == 1 && f.flxItem->Col() == F::IcForm; }},
        {"製作担当者", [](F &f) { f.cboProducer->setEditText(QString(60, QChar(u'製'))); },
         "「製作担当者」に50文字以内の文字列を入力して下さい。", F::TabBasic,
         [](F &f) { return f.cboProducer->hasFocus() || f.cboProducer->isAncestorOf(QApplication::focusWidget()); }},
        {"市区郡", [](F &f) { f.cboCity->setEditText(QString(50, QChar(u'市'))); },
         "「市区町村」に40文字以内の文字列を入力して下さい。", F::TabBasic,
         [](F &f) { return f.cboCity->hasFocus() || f.cboCity->isAncestorOf(QApplication::focusWidget()); }},
        {"請求先", [](F &f) { f.flxIns->SetTextMatrix(1, F::BcClaimNm, QString(81, QChar(u'請'))); },
         "1行目の「請求先」に80文字以内の文字列を入力して下さい。", F::TabBasic,
         [](F &f) { return f.flxIns->Row() == 1 && f.flxIns->Col() == F::BcClaimNm; }},
        {"部品名称 of a held line",
         [](F &f) { CsEstimateProbe::HeldCmpltElmts(f).first().PartsNm = QString(120, QChar(u'部')); },
         "種目1の1行目の「部品名称」に100文字以内の文字列を入力して下さい。", F::TabCpElm,
         [](F &f) {
             return f.lblItemIdx[F::TabCpElm]->text() == "1" && f.flxCpElm->Row() == 1 &&
                    f.flxCpElm->Col() == F::CcPartsNm;
         }},
    };
    const Tables stored = Snapshot();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open(1, estId);
        f->tabCsEst->SetTab(c.tab == F::TabBasic ? F::TabSchedule : F::TabBasic);
        c.put(*f);
        CsEstimateProbe::SetEdited(*f, true);
        Msgs().ExpectMsg(101, QString::fromUtf8(c.said));
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(Snapshot(), stored);
        EXPECT_EQ(f->tabCsEst->Tab(), c.tab);
        EXPECT_TRUE(c.onIt(*f));
        CsEstimateProbe::SetEdited(*f, false);
    }
    // Read so, each is stored again as read when the clerk changes only 備考.
    Conn()->Execute("UPDATE [顧客見積種目] SET [名称] = '" + QString(101, QChar(u'名')) + "', [形式] = '" +
                    QString(101, QChar(u'形')) + "' WHERE [見積種目No] = 1 AND [見積ID] = '" + estId + "'");
    Conn()->Execute("UPDATE [顧客見積情報] SET [製作担当者] = '" + QString(60, QChar(u'製')) + "'");
    Conn()->Execute("UPDATE [顧客情報] SET [市区郡] = '" + QString(50, QChar(u'市')) + "'");
    const Tables odd = Snapshot();
    auto f = Open(1, estId);
    f->txtEstMemo->SetText(QStringLiteral("変更"));
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    f->cmdExec->click();
    Msgs().Verify();
    Tables after = Snapshot();
    for (const QString &t : {QStringLiteral("顧客見積種目"), QStringLiteral("顧客情報")})
        EXPECT_EQ(after.value(t), odd.value(t)) << t.toStdString();
    EXPECT_EQ(One("SELECT [製作担当者] FROM [顧客見積情報]"), QString(60, QChar(u'製')));
}

// What another workstation stored after the editor read the estimate (a payment of the bulk
// list, a line or a claim changed in its own editor) is never overwritten: the save stores
// nothing and names the estimate and its customer. Re-opened, the editor saves, and saves again
// over what it stored itself.
TEST_F(CsEstimateSaveTest, SaveOverAnEstimateChangedElsewhereStoresNothing)
{
    const QString estId = StoreEstimate();
    const QString key = "'" + estId + "'";
    const QString whose = "見積番号 " + One("SELECT [見積番号] FROM [顧客見積情報]") + "（" +
                          One("SELECT [名前1] & '　' & [名前2] FROM [顧客情報]") + "）";
    const struct {
        const char *name;
        QStringList other;
    } cases[] = {
        {"paid in full by the bulk list",
         {"UPDATE [顧客見積情報] SET [処理区分] = 1, [入金完了日] = #2026/04/05# WHERE [見積ID] = " + key,
          "UPDATE [顧客見積請求] SET [入金日] = #2026/04/05#, [領収金額] = [請求金額] WHERE [見積ID] = " + key}},
        {"a line renamed",
         {"UPDATE [顧客見積基本製作要素] SET [製作要素] = 'B' WHERE [要素No] = 1 AND [見積ID] = " + key}},
        {"a claim removed", {"DELETE FROM [顧客見積請求] WHERE [請求No] = 3 AND [見積ID] = " + key}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = Open(1, estId);
        f->txtEstMemo->SetText(QStringLiteral("変更"));
        OnSecondWorkstation(DbPath(), c.other);
        const Tables stored = Snapshot();
        TransLevelAtMessages levels(Conn());
        Msgs().ExpectMsg(901, clsReadStamp::ChangedText(whose));
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(levels.Levels, QList<int>{0});
        EXPECT_EQ(Snapshot(), stored);
        EXPECT_FALSE(f->Updated());
        EXPECT_EQ(f->txtEstMemo->Text(), QStringLiteral("変更"));
    }
    Msgs().SaveLastPng("frmCsEstimate_ChangedElsewhere.png");

    auto g = Open(1, estId);
    for (const char *memo : {"一回目", "二回目"}) {
        g->txtEstMemo->SetText(QString::fromUtf8(memo));
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        g->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(StoredHeader(estId).Memo, QString::fromUtf8(memo));
    }
    EXPECT_EQ(StoredClaims(estId).size(), 2);
}

// Without a line of an item in use nothing is registered and no transaction begins: 124.
TEST_F(CsEstimateSaveTest, NoLineIsRefusedBeforeAnything)
{
    for (const bool strayLine : {false, true}) {
        SCOPED_TRACE(strayLine ? "a line of a row without item" : "no line");
        auto f = Open(0);
        FillNewEstimate(*f);
        CsEstimateProbe::HeldMakeElmts(*f).clear();
        CsEstimateProbe::HeldCmpltElmts(*f).clear();
        if (strayLine)
            CsEstimateProbe::HeldMakeElmts(*f) << SampleElement("2", "", "基本価格", "", "1", "1000");
        const Tables before = Snapshot();
        TransLevelAtMessages levels(Conn());
        Msgs().ExpectMsg(124, kNoLines);
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(levels.Levels, QList<int>{0});
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(f->EditMode(), 0);
    }
}

// A changed customer stored as a new branch or a new customer takes copies of every chart of
// the customer shown; the estimate's chart is then registered under the new key.
TEST_F(CsEstimateSaveTest, NewBranchOrCustomerTakesTheCharts)
{
    SampleEstimate masters;
    for (const int answer : {int(frmCsUpdConf::SelNewBranch), int(frmCsUpdConf::SelNewCustomer)}) {
        SCOPED_TRACE(answer);
        // A customer of its own each time, the masters of the first.
        SampleEstimate s = MakeSampleEstimate();
        s.Cust.CustNm2 += QString::number(answer);
        if (answer == frmCsUpdConf::SelNewCustomer) {
            s.Order = masters.Order;
            s.Doctors = masters.Doctors;
            s.Parties = masters.Parties;
        }
        StoreSampleEstimate(s);
        masters = s;
        clsChart other;
        other.CustId = s.Cust.CustId;
        other.CustSubId = s.Cust.CustSubId;
        other.ChartCd = QStringLiteral("K-OLD");
        other.DiseaseNm = QStringLiteral("旧病名");
        Shared<clsChartManager>().SaveData(other);
        const QString oldCharts =
            Rows("SELECT * FROM [顧客カルテ] WHERE [顧客ID] = '" + s.Cust.CustId + "' AND [顧客枝番] = 1",
                 {"カルテNo", "カルテ番号", "病名原因", "受注先No", "主治医No"})
                .join('\n');

        auto f = Open(1, s.Est.EstId);
        f->txtAddr1->SetText(QStringLiteral("転居先2-2"));
        Msgs().ExpectModal("frmCsUpdConf", [answer](QDialog *d) {
            static_cast<frmCsUpdConf *>(d)->cmdUpdMode[answer]->click();
            return int(QDialog::Accepted);
        });
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        f->cmdExec->click();
        Msgs().Verify();

        const clsCsEstimate h = StoredHeader(s.Est.EstId);
        if (answer == frmCsUpdConf::SelNewBranch) {
            EXPECT_EQ(h.CustId, s.Cust.CustId);
            EXPECT_EQ(h.CustSubId, QStringLiteral("2"));
        } else {
            EXPECT_NE(h.CustId, s.Cust.CustId);
            EXPECT_EQ(h.CustSubId, QStringLiteral("1"));
        }
        EXPECT_EQ(h.ChartNo, s.Chart.ChartNo);
        const QString where = "[顧客ID] = '" + h.CustId + "' AND [顧客枝番] = " + h.CustSubId;
        EXPECT_EQ(Rows("SELECT * FROM [顧客カルテ] WHERE " + where,
                       {"カルテNo", "カルテ番号", "病名原因", "受注先No", "主治医No"})
                      .join('\n'),
                  oldCharts);
        EXPECT_EQ(One("SELECT [住所1] FROM [顧客情報] WHERE " + where), QStringLiteral("転居先2-2"));
        EXPECT_EQ(Rows("SELECT * FROM [顧客保険] WHERE " + where + " ORDER BY [項番]", {"法別No"}),
                  (QStringList{"1", "10", "99"}));
        // The customer shown before keeps its row and charts.
        EXPECT_EQ(One("SELECT [住所1] FROM [顧客情報] WHERE [顧客ID] = '" + s.Cust.CustId + "' AND [顧客枝番] = 1"),
                  s.Cust.Addr1);
        EXPECT_EQ(f->lblCsId->text(), h.CustId);
        Conn()->Execute(QStringLiteral("DELETE FROM [顧客見積情報]"));
    }
}

// The stage of the dates and payments (the last date given decides; 1 only when every billing
// row has its 入金日, never without billing rows).
TEST_F(CsEstimateSaveTest, StageFollowsTheDatesAndPayments)
{
    auto f = Open(0);
    ImDate *const dates[] = {f->idtRecvDate,      f->idtEstDate,      f->idtTickRsvDate, f->idtPickPtnDate,
                             f->idtTmpSetFinDate, f->idtCmpltFinDate, f->idtDelvFinDate};
    const struct {
        QList<int> filled; // indices into dates
        QList<int> billingRows;
        QList<int> paidSlots;
        int stage;
    } cases[] = {
        {{}, {}, {}, 9},
        {{0}, {}, {}, 8},
        {{0, 6}, {}, {}, 2},
        {{0, 5}, {}, {}, 3},
        {{0, 1, 2, 3, 4}, {}, {}, 4},
        {{0, 6}, {1, 2}, {0}, 2},
        {{0, 6}, {1, 2}, {0, 1}, 1},
        {{}, {1, 3}, {0, 1}, 1},    // rows 1 and 3: slots 0 and 1
        {{}, {1, 3}, {0, 2}, 9},    // slot 2 stands for no billing row
        {{0}, {}, {0, 1, 2, 3}, 8}, // no billing row: never paid
    };
    for (const auto &c : cases) {
        for (ImDate *d : dates)
            d->SetValue(QString());
        for (int k = 0; k < 4; ++k)
            f->idtPayDate[k]->SetValue(QString());
        f->flxIns->ClearData();
        // The dates filled in reverse order of the stages: the order of the dates plays no part.
        for (int i : c.filled)
            dates[i]->SetValue(QDate(2026, 3, 20).addDays(-i).toString("yyyy/MM/dd"));
        for (int r : c.billingRows)
            f->flxIns->SetTextMatrix(r, frmCsEstimate::BcInsNo, QString::number(r));
        for (int k : c.paidSlots)
            f->idtPayDate[k]->SetValue(QStringLiteral("2026/03/25"));
        EXPECT_EQ(CsEstimateProbe::ProcKbnNo(*f), c.stage)
            << c.filled.size() << " dates, rows " << c.billingRows.size();
    }
}

// The header and claim records read from the screen: number texts read whole (the default only
// where a box shows nothing; a text that is no number is never stored as the default, the save
// refuses it first), dates with and without time, the completion dates following the claims, and
// the pairing of rows and slots.
TEST_F(CsEstimateSaveTest, RecordsReadFromTheScreen)
{
    auto f = Open(0);
    const struct {
        const char *typed;
        const char *discount;
    } discounts[] = {{"", "100"},    {"abc", "abc"}, {"95  ", "95"}, {" 95", "95"},
                     {"9.5", "9.5"}, {"９５", "95"}, {"　", "100"}};
    for (const auto &d : discounts) {
        f->cboDiscount2->setEditText(QString::fromUtf8(d.typed));
        EXPECT_EQ(CsEstimateProbe::EstimateInput(*f).Discount2, QString::fromUtf8(d.discount)) << d.typed;
    }
    f->cboTax->setEditText(QString());
    clsCsEstimate e = CsEstimateProbe::EstimateInput(*f);
    EXPECT_EQ(e.Tax, QStringLiteral("0"));
    EXPECT_TRUE(e.EstId.isEmpty());
    EXPECT_TRUE(e.EstNo.isEmpty());
    EXPECT_EQ(e.ProcKbnNo, QStringLiteral("9"));

    f->lblSubtotal1[4]->setText(QStringLiteral("354,350"));
    f->lblSubtotal2[4]->setText(QStringLiteral("82,000"));
    f->lblEstTotal[4]->setText(QStringLiteral("479,985"));
    f->idtRecvDate->SetValue(QStringLiteral("2026/03/30"));
    // Rows 1 and 3: two claims, the second from slot 1.
    f->flxIns->SetTextMatrix(1, frmCsEstimate::BcInsNo, QStringLiteral("1"));
    f->flxIns->SetTextMatrix(3, frmCsEstimate::BcInsNo, QStringLiteral("99"));
    f->flxIns->SetTextMatrix(3, frmCsEstimate::BcClaimNm, QStringLiteral("見本 太郎 "));
    f->idtAskPrtDate[0]->SetValue(QStringLiteral("2026/04/12"));
    f->numPayPrice[0]->SetValue(5000.0);
    f->numAskPrice[1]->SetValue(7000.0);
    f->numPayPrice[1]->SetValue(3000.0);
    f->idtPayDate[0]->SetValue(QStringLiteral("2026/04/20"));
    f->numPartialPayment->SetValue(3000.0);
    e = CsEstimateProbe::EstimateInput(*f);
    EXPECT_EQ(e.Total, QStringLiteral("436350"));
    EXPECT_EQ(e.EstSum, QStringLiteral("479985"));
    EXPECT_EQ(e.RecvDate, QStringLiteral("2026/03/30 00:00:00"));
    EXPECT_EQ(e.EstPrtDate, QStringLiteral("2026/04/01"));
    // One claim lacks its print date and its 入金日: the completion dates stay empty.
    EXPECT_TRUE(e.AskFinDate.isEmpty());
    EXPECT_TRUE(e.PayInFinDate.isEmpty());
    f->idtAskPrtDate[1]->SetValue(QStringLiteral("2026/04/05"));
    f->idtPayDate[1]->SetValue(QStringLiteral("2026/04/25"));
    e = CsEstimateProbe::EstimateInput(*f);
    EXPECT_EQ(e.AskFinDate, QStringLiteral("2026/04/12"));
    EXPECT_EQ(e.PayInFinDate, QStringLiteral("2026/04/25"));
    EXPECT_EQ(e.ProcKbnNo, QStringLiteral("1"));
    // A date the user typed wins, with its time part.
    f->idtAskFinDate->SetValue(QStringLiteral("2026/04/30"));
    EXPECT_EQ(CsEstimateProbe::EstimateInput(*f).AskFinDate, QStringLiteral("2026/04/30 00:00:00"));

    QStringList claims;
    for (const clsCsEstAsk &a : CsEstimateProbe::ClaimInput(*f))
        claims << QStringList{a.InsNo, a.ClaimNm, a.AskPrice, a.AskPrtDate, a.AskDate, a.PayPrice, a.PayDate}.join('|');
    EXPECT_EQ(claims, (QStringList{"1||0|2026/04/12|2026/04/12|3000|2026/04/20",
                                   "99|見本 太郎|7000|2026/04/05|2026/04/05|3000|2026/04/25"}));
}

// 削除 removes the estimate's header, items, lines and claims, and nothing else.
TEST_F(CsEstimateSaveTest, DeleteRemovesTheEstimateOnly)
{
    const auto [first, second] = StoreTwoEstimates();
    const QString estTables[] = {"顧客見積情報", "顧客見積種目", "顧客見積基本製作要素", "顧客見積完成要素",
                                 "顧客見積請求"};
    auto othersOf = [&](const Tables &t) {
        Tables rest = t;
        for (const QString &n : estTables)
            rest.remove(n);
        return rest;
    };
    const Tables before = Snapshot();

    auto f = Open(2, first.Est.EstId);
    Msgs().ExpectMsg(202, QStringLiteral("見積を削除しますか？"), vbNo);
    f->cmdDel->click();
    Msgs().Verify();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(f->isVisible());

    Msgs().ExpectMsg(202, QString(), vbYes);
    Msgs().ExpectMsg(902, QStringLiteral("削除しました。"));
    f->cmdDel->click();
    Msgs().Verify();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Updated());
    const Tables after = Snapshot();
    EXPECT_EQ(othersOf(after), othersOf(before));
    for (const QString &n : estTables) {
        EXPECT_EQ(One("SELECT COUNT(*) FROM [" + n + "] WHERE [見積ID] = '" + first.Est.EstId + "'"), "0")
            << n.toStdString();
        EXPECT_NE(One("SELECT COUNT(*) FROM [" + n + "] WHERE [見積ID] = '" + second.Est.EstId + "'"), "0")
            << n.toStdString();
    }
}

// A delete that fails is rolled back before its error is shown; the screen stays open.
TEST_F(CsEstimateSaveTest, FailedDeleteRollsBackBeforeTheMessage)
{
    const QString estId = StoreEstimate();
    Conn()->ExecuteScript(QStringLiteral("CREATE TRIGGER keep_header BEFORE DELETE ON [顧客見積情報] "
                                         "BEGIN SELECT RAISE(ABORT, '見積を消せません'); END;"));
    auto f = Open(2, estId);
    const Tables before = Snapshot();
    TransLevelAtMessages levels(Conn());
    Msgs().ExpectMsg(202, QString(), vbYes);
    Msgs().ExpectMsg(901);
    f->cmdDel->click();
    Msgs().Verify();
    EXPECT_EQ(levels.Levels, (QList<int>{0, 0}));
    EXPECT_TRUE(Msgs().Shown().last().Prompt.contains(QStringLiteral("見積を消せません")));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->Updated());
}

} // namespace

namespace {

// A priced line whose name shows nothing (what Space types with the input method on, the no-break
// space, the Hangul filler, the Braille blank, a half-width blank: one rule for all) is refused
// naming its item and row, and nothing is stored: never a line with a NULL name and its 1,000 yen
// in the total, never a line dropped in silence.
TEST_F(CsEstimateSaveTest, APricedLineWhoseNameShowsNothingIsRefusedNamingItsRow)
{
    for (const QString &name : {QStringLiteral("　"), QStringLiteral("\u00A0"), QStringLiteral("\u3164"),
                                QStringLiteral("\u2800"), QStringLiteral(" ")}) {
        SCOPED_TRACE(QString::number(name.at(0).unicode(), 16).toStdString());
        auto f = Open(0);
        FillNewEstimate(*f);
        f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
        ASSERT_EQ(f->lblItemIdx[frmCsEstimate::TabMkElm]->text(), QStringLiteral("1"));
        f->flxMkElm->SetTextMatrix(3, frmCsEstimate::McMakeElmt, name);
        f->flxMkElm->SetTextMatrix(3, frmCsEstimate::McSuryo, QStringLiteral("1"));
        f->flxMkElm->SetTextMatrix(3, frmCsEstimate::McPrice, QStringLiteral("1000"));
        Msgs().ExpectMsg(101, QStringLiteral("種目1の3行目の「製作要素」に見える文字を入力して下さい。"));
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), QStringLiteral("0"));
        EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積基本製作要素]"), QStringLiteral("0"));
        CsEstimateProbe::SetEdited(*f, false);
    }
}

// A 数量 or 価格 that reached a line's cell past every way in is read whole at the save (and at
// マスタ見積へ登録) as the cells read what is typed: "1e3" is no 1000, "5.5" no whole 数量 for an
// INTEGER column, "abc" no price. Refused naming the item, row and column; nothing is stored.
TEST_F(CsEstimateSaveTest, LineCellsAreReadWholeAtTheSave)
{
    const struct {
        int col;
        const char *text;
        const char *said;
    } cases[] = {{frmCsEstimate::McSuryo, "1e3", "種目1の3行目の「数量」に整数を入力して下さい。"},
                 {frmCsEstimate::McSuryo, "5.5", "種目1の3行目の「数量」に整数を入力して下さい。"},
                 {frmCsEstimate::McPrice, "12abc", "種目1の3行目の「価格」に数値を入力して下さい。"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        auto f = Open(0);
        FillNewEstimate(*f);
        f->tabCsEst->SetTab(frmCsEstimate::TabMkElm);
        f->flxMkElm->SetTextMatrix(3, frmCsEstimate::McMakeElmt, QStringLiteral("支柱"));
        f->flxMkElm->SetTextMatrix(3, frmCsEstimate::McSuryo, QStringLiteral("1"));
        f->flxMkElm->SetTextMatrix(3, frmCsEstimate::McPrice, QStringLiteral("150000"));
        f->flxMkElm->SetTextMatrix(3, c.col, QString::fromUtf8(c.text));
        Msgs().ExpectMsg(101, QString::fromUtf8(c.said));
        f->cmdExec->click();
        Msgs().Verify();
        // Registered as a template from the item tab, the line held while its tab is away.
        f->tabCsEst->SetTab(frmCsEstimate::TabItem);
        Msgs().ExpectMsg(101, QString::fromUtf8(c.said));
        f->cmdInsEstMst->click();
        Msgs().Verify();
        EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), QStringLiteral("0"));
        EXPECT_EQ(One("SELECT COUNT(*) FROM [マスタ見積情報]"), QStringLiteral("0"));
        CsEstimateProbe::SetEdited(*f, false);
    }
}

// Line texts stored longer than their columns hold (stored so before the columns were measured)
// are stored again exactly as they were read when the clerk changes something else, whether their
// item was put on view in its grid or not; one more character typed into such a text is refused.
TEST_F(CsEstimateSaveTest, LineTextsReadAndNotChangedAreStoredAsRead)
{
    using F = frmCsEstimate;
    const QString estId = StoreEstimate();
    const QString key = "'" + estId + "'";
    const QString make(51, QChar(u'製'));
    Conn()->Execute("UPDATE [顧客見積基本製作要素] SET [製作要素] = '" + make + "', [原材料等] = '" +
                    QString(101, QChar(u'材')) + "' WHERE [要素No] = 1 AND [見積ID] = " + key);
    Conn()->Execute("UPDATE [顧客見積完成要素] SET [部品名称] = '" + QString(101, QChar(u'部')) + "', [形式等] = '" +
                    QString(101, QChar(u'形')) + "', [メーカー名] = '" + QString(51, QChar(u'メ')) +
                    "', [部品コード] = '" + QString(31, QChar(u'9')) + "' WHERE [要素No] = 1 AND [見積ID] = " + key);
    const QStringList mk = StoredMakeElmts(estId), cp = StoredCmpltElmts(estId);
    ASSERT_TRUE(mk.join(' ').contains(make));
    for (const bool onView : {false, true}) {
        SCOPED_TRACE(onView ? "lines on view" : "lines held");
        auto f = Open(1, estId);
        if (onView) {
            f->tabCsEst->SetTab(F::TabMkElm);
            f->tabCsEst->SetTab(F::TabCpElm);
        }
        f->txtEstMemo->SetText(onView ? QStringLiteral("二回目") : QStringLiteral("一回目"));
        Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(StoredMakeElmts(estId), mk);
        EXPECT_EQ(StoredCmpltElmts(estId), cp);
    }
    auto f = Open(1, estId);
    f->tabCsEst->SetTab(F::TabMkElm);
    ASSERT_EQ(f->flxMkElm->TextMatrix(1, F::McMakeElmt), make);
    f->flxMkElm->SetTextMatrix(1, F::McMakeElmt, make + QStringLiteral("品"));
    Msgs().ExpectMsg(101, QStringLiteral("種目1の1行目の「製作要素」に50文字以内の文字列を入力して下さい。"));
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(StoredMakeElmts(estId), mk);
    CsEstimateProbe::SetEdited(*f, false);
}

// Every text a line stores is read whole at the save and at マスタ見積へ登録, by the rule a text cell
// is read by: longer than its column (製作要素 50, 原材料等 100; 部品名称 and 形式等 (部品型式) 100,
// 部品コード 30, メーカー名 50) or holding half of a surrogate pair, it is refused naming the item, row and
// column, nothing stored, nothing cut or changed to "?". Every cell the clerk can edit on the two
// line tabs is walked (the numbers by LineCellsAreReadWholeAtTheSave): one left out is named.
TEST_F(CsEstimateSaveTest, EveryLineTextIsReadWholeAtTheSave)
{
    using F = frmCsEstimate;
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const struct {
        int tab, col;
        QString text;
        const char *said;
    } cases[] = {
        {F::TabMkElm, F::McMakeElmt, QString(51, QChar(u'製')), "3行目の「製作要素」に50文字以内の文字列"},
        {F::TabMkElm, F::McMakeElmt, lone, "3行目の「製作要素」に保存できる文字"},
        {F::TabMkElm, F::McMaterials, QString(101, QChar(u'材')), "3行目の「原材料等」に100文字以内の文字列"},
        {F::TabCpElm, F::CcPartsNm, QString(101, QChar(u'部')), "1行目の「部品名称」に100文字以内の文字列"},
        {F::TabCpElm, F::CcForm, QString(101, QChar(u'形')), "1行目の「部品型式」に100文字以内の文字列"},
        {F::TabCpElm, F::CcPartsCd, QString(31, QChar(u'9')), "1行目の「部品ｺｰﾄﾞ」に30文字以内の文字列"},
        {F::TabCpElm, F::CcMaker, QString(51, QChar(u'メ')), "1行目の「ﾒｰｶｰ名」に50文字以内の文字列"},
        {F::TabCpElm, F::CcMaker, lone, "1行目の「ﾒｰｶｰ名」に保存できる文字"},
    };
    {
        auto f = Open(0);
        FillNewEstimate(*f);
        QSet<std::pair<int, int>> walked;
        for (const auto &c : cases)
            walked.insert({c.tab, c.col});
        for (int col : {int(F::McSuryo), int(F::McPrice), int(F::McSel)})
            walked.insert({F::TabMkElm, col});
        for (int col : {int(F::CcSuryo), int(F::CcPrice), int(F::CcSel)})
            walked.insert({F::TabCpElm, col});
        for (int tab : {int(F::TabMkElm), int(F::TabCpElm)}) {
            f->tabCsEst->SetTab(tab);
            FlexGrid *g = tab == F::TabMkElm ? f->flxMkElm : f->flxCpElm;
            for (int col = 1; col < g->Cols(); ++col) {
                if (!g->EditCell(1, col))
                    continue;
                g->FinishEdit(false);
                EXPECT_TRUE(walked.contains({tab, col}))
                    << "the save's reading of 「" << g->TextMatrix(0, col).toStdString() << "」 is walked by no case";
            }
        }
        CsEstimateProbe::SetEdited(*f, false);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        auto f = Open(0);
        FillNewEstimate(*f);
        f->tabCsEst->SetTab(c.tab);
        FlexGrid *g = c.tab == F::TabMkElm ? f->flxMkElm : f->flxCpElm;
        const bool mk = c.tab == F::TabMkElm;
        const int name = mk ? int(F::McMakeElmt) : int(F::CcPartsNm);
        // The third row of the element tab, whose first two hold the new estimate's lines; the first
        // of the parts tab.
        const int row = mk ? 3 : 1;
        g->SetTextMatrix(row, name, QStringLiteral("支柱"));
        g->SetTextMatrix(row, mk ? int(F::McSuryo) : int(F::CcSuryo), QStringLiteral("1"));
        g->SetTextMatrix(row, mk ? int(F::McPrice) : int(F::CcPrice), QStringLiteral("1000"));
        g->SetTextMatrix(row, c.col, c.text); // past every way a clerk types
        const QString said =
            QStringLiteral("種目1の") + QString::fromUtf8(c.said) + QStringLiteral("を入力して下さい。");
        Msgs().ExpectMsg(101, said);
        f->cmdExec->click();
        Msgs().Verify();
        f->tabCsEst->SetTab(F::TabItem);
        Msgs().ExpectMsg(101, said);
        f->cmdInsEstMst->click();
        Msgs().Verify();
        EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), QStringLiteral("0"));
        EXPECT_EQ(One("SELECT COUNT(*) FROM [マスタ見積情報]"), QStringLiteral("0"));
        CsEstimateProbe::SetEdited(*f, false);
    }
}

// Closing reads the lines as the save does before it asks: a line text it cannot store (here held
// while another tab is shown) is refused first, naming the item, row and column, and the editor
// stays open, nothing stored; the closing question comes once every line reads whole.
TEST_F(CsEstimateSaveTest, ClosingRefusesALineTextBeforeTheQuestion)
{
    using F = frmCsEstimate;
    auto f = Open(0);
    FillNewEstimate(*f);
    f->tabCsEst->SetTab(F::TabMkElm);
    FlexGrid *g = f->flxMkElm;
    g->SetTextMatrix(3, F::McMakeElmt, QStringLiteral("支柱"));
    g->SetTextMatrix(3, F::McSuryo, QStringLiteral("1"));
    g->SetTextMatrix(3, F::McPrice, QStringLiteral("1000"));
    g->SetTextMatrix(3, F::McMaterials, QString(101, QChar(u'材'))); // past every way a clerk types
    CsEstimateProbe::SetEdited(*f, true);
    f->tabCsEst->SetTab(F::TabItem); // the lines are held while another tab is shown
    Msgs().ExpectMsg(101, QStringLiteral("種目1の3行目の「原材料等」に100文字以内の文字列を入力して下さい。"));
    f->close();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客見積情報]"), QStringLiteral("0"));
    f->tabCsEst->SetTab(F::TabMkElm);
    ASSERT_EQ(g->TextMatrix(3, F::McMaterials), QString(101, QChar(u'材')));
    g->SetTextMatrix(3, F::McMaterials, QStringLiteral("材"));
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
    Msgs().Verify();
}

} // namespace
