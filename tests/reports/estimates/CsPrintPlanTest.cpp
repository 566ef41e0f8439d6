// The plan of a print run of the estimate screen, without a screen: which documents the print
// tab's ticks and amounts ask for (or the message that refuses them), and the documents of a run
// in the order they print, on the layouts the settings, the claims' insurance kinds and the
// first item choose, with the notice and the failure that come between them.
#include "estimates/basCsPrintRequest.h"
#include "reports/csdocuments/basCsDocumentPlan.h"
#include "reports/csdocuments/basCsDocumentPrint.h"
#include "support/CsPrintJobText.h"
#include "support/app/StoreChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using L = QList<int32_t>;

// A step as a line: "layout rows kind x copies [claims] Pn simple preview|print", "notice: text"
// or "fail: number description".
QString Describe(const CsPrintStep &step)
{
    // Only a Fail step has its Error read and only the remaining kind has its Job read, so the two
    // special kinds must return before the last line.
    if (step.What == CsPrintStep::Kind::Notice)
        return QStringLiteral("notice: ") + step.Text;
    if (step.What == CsPrintStep::Kind::Fail)
        return QStringLiteral("fail: %1 %2").arg(step.Error->Number()).arg(step.Error->Description());
    return CsPrintJobText(step.Job);
}

// An estimate of 479,985 yen whose first item is 殻構造義足, with one claim per insurance-law
// number given (14 is 労災).
CsPrintRecords Records(std::initializer_list<const char *> insNos, const char *firstItem = "殻構造義足",
                       const char *estSum = "479985")
{
    // Claims are numbered from 1 in the order of insNos, so Records({"14", "1"}) gives claim 1 the
    // number 14 and claim 2 the number 1. The claim numbers in the run table rely on this.
    CsPrintRecords r;
    r.Est.EstSum = QString::fromLatin1(estSum);
    clsCsItem item;
    // An empty firstItem still adds one item, whose name is empty; the item list itself is never
    // empty here.
    item.Item = QString::fromUtf8(firstItem);
    r.Items << item;
    int no = 0;
    for (const char *insNo : insNos) {
        clsCsEstAsk ask;
        ask.AskNo = QString::number(++no);
        ask.InsNo = QString::fromLatin1(insNo);
        r.Asks << ask;
    }
    return r;
}

// The text planned in place of a 明細書 for 労災 claims. It tells the user to choose the 内訳書 instead,
// and two runs below expect it word for word.
const QString kWorkDetail =
    QStringLiteral("notice: 保険種類が労災となっています。明細書を出力するには内訳書を選択してください。");

TEST(CsPrintPlanTest, DocumentsOfARun)
{
    // One error serves for two different settings. The expected steps repeat its number 13 and its
    // text unchanged, even where setting 41 is the one that fails, which shows that the plan
    // passes on the error it was given.
    const AppError badPrice(ERR_TYPE_MISMATCH, QStringLiteral("[Receipt] Price 'abc' は数値ではありません。"));
    struct Run {
        const char *name;
        CsPrintRecords records;
        // A setup changes only what its run is about; everything else keeps the request's
        // defaults, which the expected lines show as a preview, the receipt stamp on, and two
        // copies of claims and receipts.
        std::function<void(CsPrintRequest &)> setup;
        QStringList steps;
    };
    const auto every = [](CsPrintRequest &q, const L &claims) {
        for (QList<int32_t> &list : q.Chosen)
            list = claims;
    };
    // Pointers let the loop assign to the settings themselves. The opinion's paper size is a
    // setting of its own and is not among them.
    const auto allB5 = [](CsPrintSettings &s) {
        for (CsPrintSetting<bool> *b : {&s.EstimateB5, &s.ItemB5, &s.DetailB5, &s.AskB5, &s.PayB5})
            *b = true;
    };
    // The 内訳書 of a 労災 claim 1 and an ordinary claim 2 whose first item is item.
    const auto breakdown = [](const char *item) { return Records({"14", "1"}, item); };
    // For the runs built with breakdown: claim 1 is 労災 and goes to the special forms, claim 2 goes
    // to the ordinary 内訳書 as "[0,2]".
    const auto itm12 = [](CsPrintRequest &q) {
        q.Settings.WorkForms = true;
        q.Chosen[CsDocItm] = {1, 2};
    };
    // In the expected lines the number before the x is the document kind, 1 estimate, 2 内訳書, 3
    // 明細書, 4 claim and 5 receipt, and the one after it is the copies. Kinds 2 and 3 share a layout
    // and differ by P1 and P2.
    const Run runs[] = {
        {"every kind on A4, two copies, 受領印 あり",
         Records({"1", "10"}),
         [&](CsPrintRequest &q) {
             // Neither 1 nor 10 is the 労災 number, so both claims stay together in one job per
             // kind.
             every(q, {1, 2});
         },
         {"repCsEstimate2A4 Est 1x1 [1,2] preview", "repCsEstItemA4 Est 2x1 [1,2] P1 preview",
          "repCsEstItemA4 Est 3x1 [1,2] P2 preview", "repCsEstAskA4OnM Est 4x2 [1,2] preview",
          "repCsEstPay2A4 Est 5x2 [1,2] preview"}},
        {"every kind on B5, printed; B5 claims before three accounts",
         Records({"1"}),
         [&](CsPrintRequest &q) {
             every(q, {1});
             allB5(q.Settings);
             // The B5 claim form is expected although several accounts are set: the paper size is
             // decided before the accounts.
             q.Settings.PluralBanks = true;
             q.Preview = false;
         },
         {"repCsEstimateB5 Est 1x1 [1] print", "repCsEstItemB5 Est 2x1 [1] P1 print",
          "repCsEstItemB5 Est 3x1 [1] P2 print", "repCsEstAskB5 Est 4x2 [1] print", "repCsEstPayB5 Est 5x2 [1] print"}},
        {"three accounts before the receipt stamp",
         Records({"1"}),
         [](CsPrintRequest &q) {
             q.Chosen[CsDocAsk] = {1};
             // The stamp is left at its default, on, yet the form without it is expected: several
             // accounts outrank the stamp.
             q.Settings.PluralBanks = true;
         },
         {"repCsEstAskA4NoM2 Est 4x2 [1] preview"}},
        {"受領印 なし",
         Records({"1"}),
         [](CsPrintRequest &q) {
             q.Chosen[CsDocAsk] = {1};
             q.RcvMark = false;
         },
         {"repCsEstAskA4NoM Est 4x2 [1] preview"}},
        {"one copy of claims and receipts, the receipt of the total",
         Records({"1"}),
         [](CsPrintRequest &q) {
             q.Chosen[CsDocAsk] = {1};
             q.Chosen[CsDocPay] = {1};
             q.Settings.AskOneCopy = true;
             q.Settings.PayOneCopy = true;
             // The flag shows on the receipt's line only; the claim printed in the same run is
             // unaffected.
             q.Simple = true;
         },
         {"repCsEstAskA4OnM Est 4x1 [1] preview", "repCsEstPay2A4 Est 5x1 [1] simple preview"}},
        {"労災 estimate above [Receipt] Price: 請書, then the others' estimate",
         Records({"14", "1"}),
         [](CsPrintRequest &q) {
             q.Settings.WorkForms = true;
             // One yen below the estimate's 479,985, so the 請書 is added. The second estimate then
             // lists "[0,2]": the 労災 claim's place is kept as 0 and not dropped.
             q.Settings.ReceiptPrice = 479984;
             q.Chosen[CsDocEst] = {1, 2};
         },
         {"repCsEstWorkimateA4 Est 1x1 [1] preview", "repCsEstReceipt Receipt 1x1 [1] preview",
          "repCsEstimate2A4 Est 1x1 [0,2] preview"}},
        {"労災 estimate at [Receipt] Price: no 請書",
         Records({"14"}),
         [](CsPrintRequest &q) {
             q.Settings.WorkForms = true;
             // Equal to the estimate's sum: the limit has to be exceeded, not just reached.
             q.Settings.ReceiptPrice = 479985;
             q.Chosen[CsDocEst] = {1};
         },
         {"repCsEstWorkimateA4 Est 1x1 [1] preview"}},
        {"two 労災 claims, the default 500,000 passed: one 請書 for both",
         Records({"14", "14"}, "殻構造義足", "500001"),
         [](CsPrintRequest &q) {
             // ReceiptPrice is left alone, so this run also fixes the default limit: 500,001 is
             // the smallest whole sum that passes it.
             q.Settings.WorkForms = true;
             q.Chosen[CsDocEst] = {1, 2};
         },
         {"repCsEstWorkimateA4 Est 1x1 [1,2] preview", "repCsEstReceipt Receipt 1x1 [1,2] preview"}},
        {"労災 claims on the ordinary forms without setting 41",
         Records({"14"}),
         [&](CsPrintRequest &q) { every(q, {1}); },
         {"repCsEstimate2A4 Est 1x1 [1] preview", "repCsEstItemA4 Est 2x1 [1] P1 preview",
          "repCsEstItemA4 Est 3x1 [1] P2 preview", "repCsEstAskA4OnM Est 4x2 [1] preview",
          "repCsEstPay2A4 Est 5x2 [1] preview"}},
        {"breakdown of 殻構造義手",
         breakdown("殻構造義手"),
         itm12,
         {"repCsEstWorkKara1 WorkData 2x1 [1] P1 preview", "repCsEstWorkKara2 WorkData 2x1 [1] P1 preview",
          "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"breakdown of 骨格構造義足",
         breakdown("骨格構造義足"),
         itm12,
         {"repCsEstWorkFrame1 WorkData 2x1 [1] P1 preview", "repCsEstWorkFrame2 WorkData 2x1 [1] P1 preview",
          "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"breakdown of 上肢装具",
         breakdown("上肢装具"),
         itm12,
         {"repCsEstWorkEquip1 WorkEquip 2x1 [1] P1 preview", "repCsEstWorkEquip2 WorkEquip 2x1 [1] P1 preview",
          "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"breakdown of 車いす",
         breakdown("車いす"),
         itm12,
         {"repCsEstWorkWheelchair1 WorkOther 2x1 [1] preview", "repCsEstWorkWheelchair3 WorkOther 2x1 [1] preview",
          "repCsEstItemA4 Est 2x1 [0,2] P1 preview"}},
        {"breakdown of another item, the others' on B5",
         breakdown("座位保持装置"),
         [&](CsPrintRequest &q) {
             itm12(q);
             // The paper setting moves only the ordinary claim's form to B5; the 労災 form for the
             // same item stays on A4.
             q.Settings.ItemB5 = true;
         },
         {"repCsEstItemA4 WorkOther 2x1 [1] P1 preview", "repCsEstItemB5 Est 2x1 [0,2] P1 preview"}},
        {"breakdown without items",
         Records({"14"}, ""),
         [&](CsPrintRequest &q) {
             // An empty item name takes the same general form as an item that has no special
             // layout.
             q.Settings.WorkForms = true;
             q.Chosen[CsDocItm] = {1};
         },
         {"repCsEstItemA4 WorkOther 2x1 [1] P1 preview"}},
        {"明細書 of a 労災 claim: the notice, then the others' 明細書",
         Records({"14", "1"}),
         [](CsPrintRequest &q) {
             q.Settings.WorkForms = true;
             // Claim 1 yields the notice and no job, and the run goes on with claim 2 as "[0,2]".
             // The notice comes first.
             q.Chosen[CsDocDtl] = {1, 2};
         },
         {kWorkDetail, "repCsEstItemA4 Est 3x1 [0,2] P2 preview"}},
        {"明細書 of a 労災 claim alone: the notice only",
         Records({"14"}),
         [](CsPrintRequest &q) {
             q.Settings.WorkForms = true;
             // With claim 1 taken out no claim is left, so no job with an empty list may follow
             // the notice.
             q.Chosen[CsDocDtl] = {1};
         },
         {kWorkDetail}},
        {"労災 claim with [WorkAsk] WorkOutPut, without setting 43",
         Records({"14", "1"}),
         [](CsPrintRequest &q) {
             // WorkForms stays off here: the 労災 claim form hangs on its own settings, not on
             // setting 41.
             q.Settings.WorkOutPut = true;
             q.Chosen[CsDocAsk] = {1, 2};
         },
         {"repCsEstWorkAskA4 Est 4x2 [1] preview", "repCsEstAskA4OnM Est 4x2 [0,2] preview"}},
        {"労災 claim with setting 43, one copy",
         Records({"14"}),
         [](CsPrintRequest &q) {
             q.Settings.WorkClaims = true;
             // The one-copy setting counts for the 労災 claim form too, hence 4x1 where the run
             // before has 4x2.
             q.Settings.AskOneCopy = true;
             q.Chosen[CsDocAsk] = {1};
         },
         {"repCsEstWorkAsk2A4 Est 4x1 [1] preview"}},
        {"労災 claim with neither: the ordinary claim",
         Records({"14"}),
         [](CsPrintRequest &q) {
             // The counterpart of the two runs before: setting 41 alone leaves a 労災 claim on the
             // ordinary claim form.
             q.Settings.WorkForms = true;
             q.Chosen[CsDocAsk] = {1};
         },
         {"repCsEstAskA4OnM Est 4x2 [1] preview"}},
        {"[Receipt] Price unreadable: the run stops after the 労災 estimate",
         Records({"14", "1"}),
         [&](CsPrintRequest &q) {
             q.Settings.WorkForms = true;
             // The failure is stored in the setting and comes up only when the plan reads the
             // value, which is after the 労災 estimate has been planned.
             q.Settings.ReceiptPrice = CsPrintSetting<int32_t>::Failed(badPrice);
             q.Chosen[CsDocEst] = {1, 2};
             // Asks for a receipt that must not appear: after a failure neither the other claims'
             // estimate nor a later kind is planned.
             q.Chosen[CsDocPay] = {2};
         },
         {"repCsEstWorkimateA4 Est 1x1 [1] preview", "fail: 13 [Receipt] Price 'abc' は数値ではありません。"}},
        {"[Receipt] Price unread when no 労災 claim prints",
         Records({"1"}),
         [&](CsPrintRequest &q) {
             q.Settings.WorkForms = true;
             // The same unreadable price as above, but without a 労災 claim the plan has no need of
             // it and must not fail.
             q.Settings.ReceiptPrice = CsPrintSetting<int32_t>::Failed(badPrice);
             q.Chosen[CsDocEst] = {1};
         },
         {"repCsEstimate2A4 Est 1x1 [1] preview"}},
        {"setting 41 unreadable: nothing prints",
         Records({"1"}),
         [&](CsPrintRequest &q) {
             // This setting is needed before the first document can be chosen, so the failure is
             // the only step.
             q.Settings.WorkForms = CsPrintSetting<bool>::Failed(badPrice);
             q.Chosen[CsDocEst] = {1};
         },
         {"fail: 13 [Receipt] Price 'abc' は数値ではありません。"}},
        {"opinion, A4",
         Records({}),
         [](CsPrintRequest &q) { q.Opinion = true; },
         {"repCsEstOpinionA4T141 Opinion preview"}},
        {"opinion with the age, A4",
         Records({}),
         [](CsPrintRequest &q) {
             q.Opinion = true;
             q.Settings.OpinionAge = true;
         },
         {"repCsEstOpinionA4T145 Opinion preview"}},
        {"opinion, B5, printed",
         Records({}),
         [](CsPrintRequest &q) {
             q.Opinion = true;
             q.Settings.OpinionB5 = true;
             q.Preview = false;
         },
         {"repCsEstOpinionB5T141 Opinion print"}},
        {"opinion with the age, B5, documents chosen as well: the opinion alone",
         Records({"1"}),
         [&](CsPrintRequest &q) {
             // All five kinds are chosen to show that the opinion replaces them; its line carries
             // no claims, kind or copies.
             every(q, {1});
             q.Opinion = true;
             q.Settings.OpinionB5 = true;
             q.Settings.OpinionAge = true;
         },
         {"repCsEstOpinionB5T145 Opinion preview"}},
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.name);
        // A fresh request for each run, so that no setting of one run reaches the next.
        CsPrintRequest request;
        run.setup(request);
        QStringList steps;
        for (const CsPrintStep &step : PlanCsDocuments(request, run.records))
            steps << Describe(step);
        EXPECT_EQ(steps, run.steps);
    }
}

// The documents the print tab's ticks and amounts ask for, or the message that refuses them.
TEST(CsPrintPlanTest, DocumentsTheTabAsksFor)
{
    // "refused 101 請求金額 @2 ask", or the chosen claims per kind with the flags.
    const auto describe = [](const CsDocumentChoice &c) {
        // A refusal is described by its message number, word and focus alone; a choice that is
        // refused never has its claims compared.
        if (c.RefuseMsg != 0)
            return QStringLiteral("refused %1 %2 @%3 %4")
                .arg(c.RefuseMsg)
                .arg(c.RefuseWord)
                .arg(c.FocusLine)
                .arg(c.FocusPay ? "pay" : "ask");
        QStringList parts;
        for (const QList<int32_t> &list : c.Chosen) {
            QStringList claims;
            for (int32_t n : list)
                claims << QString::number(n);
            // A kind without claims still gives "[]", so the position in the text tells the kind:
            // estimate, 内訳書, 明細書, claim, receipt.
            parts << QLatin1Char('[') + claims.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        QString s = parts.join(QLatin1Char(' '));
        if (c.AutoPrint)
            s += QStringLiteral(" auto");
        if (c.Simple)
            s += QStringLiteral(" simple");
        if (!c.Warn)
            s += QStringLiteral(" nowarn");
        // The amount is optional, and 0 is a value of its own: "received=0" differs from no entry
        // at all. The "!" marks that the user is told of the change.
        if (c.ReceivedAmount)
            s += QStringLiteral(" received=%1%2").arg(*c.ReceivedAmount).arg(c.AnnounceReceived ? "!" : "");
        return s;
    };
    // Billing lines 1 to 3, 請求金額 and 領収金額 100 each, 見積総合計 100.
    const auto tab = [](CsPrintButton button = CsPrintButton::Preview) {
        CsPrintTab t;
        t.Button = button;
        for (int i = 0; i < 3; ++i) {
            CsPrintLine &line = t.Lines[i];
            line.Billing = true;
            line.AskEmpty = line.PayEmpty = false;
            // Both amounts equal the estimate's total set below, so an untouched tab counts as
            // paid in full.
            line.AskPrice = line.PayPrice = 100;
        }
        t.EstTotal = 100;
        t.Saved = true;
        return t;
    };
    const auto tick = [](CsPrintTab &t, int line, std::initializer_list<int> kinds) {
        // Lines are counted from 1, as in the expected texts, while the array starts at 0.
        for (int k : kinds)
            t.Lines[line - 1].Ticks[k] = true;
    };
    const auto noBilling = [&](CsPrintButton button) {
        CsPrintTab t = tab(button);
        for (CsPrintLine &line : t.Lines)
            line.Billing = false;
        return t;
    };
    struct Case {
        const char *name;
        CsPrintTab tab;
        const char *expected;
    };
    // Each push_back copies the tab, so a block can go on changing t afterwards; the later cases
    // of a block build on the state the earlier ones left.
    std::vector<Case> cases;
    {
        CsPrintTab t = tab();
        tick(t, 1, {CsDocEst, CsDocItm, CsDocDtl, CsDocAsk, CsDocPay});
        tick(t, 2, {CsDocEst, CsDocAsk});
        tick(t, 3, {CsDocDtl, CsDocPay});
        cases.push_back({"ticks of three lines", t, "[1,2] [1] [1,3] [1,2] [1,3]"});
    }
    cases.push_back({"nothing ticked with a billing party", tab(), "refused 102 帳票 @0 ask"});
    // Without a billing party nothing needs ticking: all five kinds are chosen for claim 1 and
    // marked auto.
    cases.push_back({"nothing ticked without one", noBilling(CsPrintButton::Print), "[1] [1] [1] [1] [1] auto"});
    {
        CsPrintTab t = tab();
        tick(t, 1, {CsDocEst});
        tick(t, 2, {CsDocAsk, CsDocPay});
        t.Lines[1].PayPrice = 0;
        t.Lines[1].AskPrice = 0;
        cases.push_back({"請 and 領 of 0: the first refuses", t, "refused 101 請求金額 @2 ask"});
        t.Lines[1].AskPrice = 5;
        cases.push_back({"領 of 0", t, "refused 101 領収金額 @2 pay"});
        t.Lines[1].PayEmpty = true;
        t.Lines[1].AskPrice = 0;
        // The amounts are still 0 but flagged empty, and an empty amount is let through where an
        // entered 0 is refused.
        t.Lines[1].AskEmpty = true;
        cases.push_back({"empty amounts print", t, "[1] [] [] [2] [2]"});
    }
    {
        CsPrintTab t = tab();
        tick(t, 1, {CsDocEst, CsDocItm, CsDocDtl});
        // A 0 refuses only when a claim or receipt is ticked; these three kinds go through.
        t.Lines[0].AskPrice = t.Lines[0].PayPrice = 0;
        cases.push_back({"amounts of 0 of kinds that do not print them", t, "[1] [1] [1] [] []"});
    }
    cases.push_back({"領収書印刷 without a billing party", noBilling(CsPrintButton::Receipt), "[] [] [] [] [1] auto"});
    // Received 100 of a total of 100: a plain receipt, without the simple flag.
    cases.push_back({"領収書印刷 of the whole amount received", tab(CsPrintButton::Receipt), "[] [] [] [] [1]"});
    {
        CsPrintTab t = tab(CsPrintButton::Receipt);
        // The 領収金額 is still the full 100 here. The 内金額 alone makes the receipt simple, and no
        // received amount is set.
        t.PartialPayment = 30000;
        cases.push_back({"領収書印刷 with 内金額, the total received", t, "[] [] [] [] [1] simple"});
        t.Lines[0].PayPrice = 30000;
        cases.push_back({"領収書印刷 with 内金額 received", t, "[] [] [] [] [1] simple"});
        // 40 is neither the total of 100 nor the 内金額 of 30,000, so the received amount is replaced
        // by the 内金額, the warning is dropped and the user is told.
        t.Lines[0].PayPrice = 40;
        cases.push_back(
            {"領収書印刷 with 内金額, another amount received", t, "[] [] [] [] [1] simple nowarn received=30000!"});
        // The replacement still takes place on an unsaved estimate; only the "!" goes.
        t.Saved = false;
        cases.push_back({"the same unsaved: not told", t, "[] [] [] [] [1] simple nowarn received=30000"});
        // Still 40 received and still unsaved: the amount is replaced by the 内金額 even when that is
        // 0.
        t.PartialPayment = 0;
        cases.push_back({"a part received without 内金額", t, "[] [] [] [] [1] simple nowarn received=0"});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(ChooseCsDocuments(c.tab)), QString::fromUtf8(c.expected));
    }
}

// Every layout is declared once: its name maps back to it, the registry finds the routine a job's
// layout was registered with, and a layout without a routine is refused by its name where it is
// run.
TEST(CsPrintPlanTest, LayoutsByDeclarationAndByName)
{
    QStringList names;
    for (CsLayout layout : kCsLayouts) {
        names << CsLayoutName(layout);
        EXPECT_EQ(CsLayoutOfName(CsLayoutName(layout)), layout) << names.back().toStdString();
    }
    // A layout added to or taken from the list has to be counted here as well.
    EXPECT_EQ(names.size(), 26);
    // removeDuplicates returns how many entries it removed, so 0 means that no two layouts share a
    // name.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // A name outside the list gives no value instead of some default layout.
    EXPECT_EQ(CsLayoutOfName(QStringLiteral("repCsEstimateA4")), std::nullopt);

    QString ran;
    // The registry outlives this test and the routine holds a reference to the local ran, so it
    // must be replaced before the test ends. Registering a layout again replaces its earlier
    // routine.
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkKara2,
                           [&](const CsPrintJob &job, const CsPrintRecords &) { ran = CsLayoutName(job.Layout); });
    CsPrintJob job;
    job.Layout = CsLayout::repCsEstWorkKara2;
    RunCsPrintRoutine(job, CsPrintRecords());
    EXPECT_EQ(ran, QStringLiteral("repCsEstWorkKara2"));

    const auto refused = [](auto &&f) { return RaisedError(f).Description(); };
    // An empty routine counts as none, which gives a layout without a routine although the program
    // registers one.
    RegisterCsPrintRoutine(CsLayout::repCsEstWorkKara2, CsPrintRoutine());
    EXPECT_EQ(refused([&] { RunCsPrintRoutine(job, CsPrintRecords()); }),
              QStringLiteral("帳票「repCsEstWorkKara2」はこのプログラムに組み込まれていません。"));
    // The program's own routines again, as start-up registers them.
    RegisterCsDocuments();
}

// The print step the screen calls plans the run and prints its documents in order, telling the
// screen when each starts and ends and each notice between them; a run without the print step
// installed is refused.
TEST(CsPrintPlanTest, PrintStepTellsTheScreen)
{
    QStringList told;
    const CsPrintListener listen = [&](const CsPrintProgress &p) {
        static const char *const kinds[] = {"printing", "printed", "notice"};
        // The kind's number is the index into kinds, so the three words must stand in the order of
        // the enumeration. An empty text adds no trailing space.
        told << QString::fromLatin1(kinds[static_cast<int>(p.What)]) +
                    (p.Text.isEmpty() ? QString() : QLatin1Char(' ') + p.Text);
    };
    // Installs the print step and must come before the loop below, since it also registers the
    // program's own routines and would overwrite the recording ones.
    RegisterCsDocuments();
    // Every layout gets a recording routine, so nothing is really printed whichever layout the
    // plan picks. They refer to the local told, hence the registration at the end of the test.
    for (CsLayout layout : kCsLayouts)
        RegisterCsPrintRoutine(
            layout, [&](const CsPrintJob &job, const CsPrintRecords &) { told << CsLayoutName(job.Layout); });
    CsPrintRequest request;
    request.Opinion = true;
    request.Settings.OpinionB5 = true;
    PrintCsDocuments(request, CsPrintRecords(), listen);
    // The layout's name between the two messages shows that the routine runs after the start is
    // told and before the end is.
    EXPECT_EQ(told, (QStringList{"printing", "repCsEstOpinionB5T141", "printed"}));

    // An empty printer takes the print step out, while the recording routines stay registered.
    SetCsDocumentPrinter(CsDocumentPrinter());
    // Cleared so that the check at the end shows the refusal comes before the listener or a
    // routine is called.
    told.clear();
    try {
        PrintCsDocuments(request, CsPrintRecords(), listen);
        // ADD_FAILURE records the failure and goes on, where FAIL would leave the test at once and
        // skip the registration below, on which later tests rely.
        ADD_FAILURE() << "printed without a print step";
    } catch (const AppError &e) {
        EXPECT_EQ(e.Description(), QStringLiteral("帳票の印刷はこのプログラムに組み込まれていません。"));
    }
    EXPECT_TRUE(told.isEmpty());
    // The program's own routines and print step again, as start-up installs them.
    RegisterCsDocuments();
}

} // namespace
