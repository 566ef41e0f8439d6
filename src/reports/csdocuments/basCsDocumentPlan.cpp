/*
 * Turns the documents chosen in a print request into an ordered list of steps, reading settings
 * and records but printing nothing. An opinion request gives a single step and ends there.
 * Otherwise the kinds follow in a fixed order: estimate, breakdown, detail, claim, receipt. The
 * first four can split off the 労災 claims first, so one kind may give both special forms and an
 * ordinary document. An AppError on the way ends the list with a Fail step behind the steps
 * already planned.
 */
#include "reports/csdocuments/basCsDocumentPlan.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The insurance-law category of the workers' accident insurance (労災).
const QString kWorkInsNo = QStringLiteral("14");

// Moves the 労災 claims of a kind's list into a list of their own, leaving 0 in their place.
QList<int32_t> SplitWorkClaims(QList<int32_t> &list, const QList<clsCsEstAsk> &claims)
{
    // Claim numbers count from 1, so number n is claims[n - 1]; a number outside the claims stays
    // in the list. Writing 0 instead of removing keeps the list's length, which LeftOver subtracts
    // from: {1, 3} with claim 1 in category 14 gives work {1} and list {0, 3}, and 2 - 1 leaves
    // one claim.
    QList<int32_t> work;
    for (int32_t &no : list) {
        if (no >= 1 && no <= claims.size() && RTrim(claims[no - 1].InsNo) == kWorkInsNo) {
            work << no;
            no = 0;
        }
    }
    return work;
}

// Whether a kind's list keeps claims that are not 労災 ones.
bool LeftOver(const QList<int32_t> &list, const QList<int32_t> &work) { return list.size() - work.size() > 0; }

using L = CsLayout;
using B = CsRowBuilder;

} // namespace

QList<CsPrintStep> PlanCsDocuments(const CsPrintRequest &Request, const CsPrintRecords &Records)
{
    QList<CsPrintStep> steps;
    const CsPrintSettings &s = Request.Settings;
    const auto print = [&](CsLayout layout, CsRowBuilder rows, int32_t kind, int32_t copies,
                           const QList<int32_t> &claims, int32_t prtType = 0, bool simple = false) {
        CsPrintStep step;
        step.Job = CsPrintJob{layout, rows, kind, copies, claims, prtType, simple, Request.Preview};
        steps << step;
    };
    // The paper setting is read only when a document needs it, so an unreadable one stops the run
    // at that document and not earlier.
    const auto paper = [](const CsPrintSetting<bool> &b5Setting, CsLayout b5, CsLayout a4) {
        return b5Setting.Get() ? b5 : a4;
    };

    try {
        // An opinion is printed alone: the lists of chosen claims are not looked at, and the job
        // keeps its default kind and an empty claim list.
        if (Request.Opinion) {
            const bool b5 = s.OpinionB5.Get();
            const bool withAge = s.OpinionAge.Get();
            CsPrintStep step;
            step.Job.Layout = b5 ? (withAge ? L::repCsEstOpinionB5T145 : L::repCsEstOpinionB5T141)
                                 : (withAge ? L::repCsEstOpinionA4T145 : L::repCsEstOpinionA4T141);
            step.Job.Rows = B::OpinionData;
            step.Job.Preview = Request.Preview;
            steps << step;
            return steps;
        }

        // A copy, because the splits below write zeros into the lists while the request stays
        // unchanged.
        std::array<QList<int32_t>, CsDocKinds> chosen = Request.Chosen;
        // Both are read before any kind is planned, so a failure here leaves the Fail step as the
        // only one.
        const bool workForms = s.WorkForms.Get();
        const bool workClaims = s.WorkClaims.Get();

        // 見積書: the 労災 claims on the 労災 estimate, followed by the letter of acceptance above
        // the amount of [Receipt] Price; the others on the estimate.
        if (QList<int32_t> &list = chosen[CsDocEst]; !list.isEmpty()) {
            const QList<int32_t> work = workForms ? SplitWorkClaims(list, Records.Asks) : QList<int32_t>();
            if (!work.isEmpty()) {
                print(L::repCsEstWorkimateA4, B::EstimateData, 1, 1, work);
                // Strictly above: with a setting of 100, a sum of 100 gives no letter and 101
                // gives one.
                if (CLng(Records.Est.EstSum) > s.ReceiptPrice.Get())
                    print(L::repCsEstReceipt, B::ReceiptData, 1, 1, work);
            }
            if (LeftOver(list, work))
                print(paper(s.EstimateB5, L::repCsEstimateB5, L::repCsEstimate2A4), B::EstimateData, 1, 1, list);
        }

        // 内訳書: the 労災 claims on the breakdown sheets the first item's 種目 chooses.
        if (QList<int32_t> &list = chosen[CsDocItm]; !list.isEmpty()) {
            const QList<int32_t> work = workForms ? SplitWorkClaims(list, Records.Asks) : QList<int32_t>();
            if (!work.isEmpty()) {
                // The first item alone decides the sheets for all the 労災 claims. Without items the
                // name is empty, matches no group and ends in the last branch.
                const QString item = Records.Items.isEmpty() ? QString() : RTrim(Records.Items.front().Item);
                const auto is = [&item](std::initializer_list<const char16_t *> names) {
                    return std::any_of(names.begin(), names.end(),
                                       [&item](const char16_t *n) { return item == QString::fromUtf16(n); });
                };
                // Each sheet is a job of its own with the same claims, so the pair prints one
                // after the other.
                if (is({u"殻構造義手", u"殻構造義足"})) {
                    print(L::repCsEstWorkKara1, B::WorkData, 2, 1, work, 1);
                    print(L::repCsEstWorkKara2, B::WorkData, 2, 1, work, 1);
                } else if (is({u"骨格構造義手", u"骨格構造義足"})) {
                    print(L::repCsEstWorkFrame1, B::WorkData, 2, 1, work, 1);
                    print(L::repCsEstWorkFrame2, B::WorkData, 2, 1, work, 1);
                } else if (is({u"下肢装具", u"靴型装具", u"体幹装具", u"上肢装具"})) {
                    print(L::repCsEstWorkEquip1, B::WorkEquip, 2, 1, work, 1);
                    print(L::repCsEstWorkEquip2, B::WorkEquip, 2, 1, work, 1);
                } else if (is({u"車いす", u"電動車いす", u"車椅子", u"電動車椅子"})) {
                    // No PrtType is passed here, so these layouts keep their own.
                    print(L::repCsEstWorkWheelchair1, B::WorkOther, 2, 1, work);
                    print(L::repCsEstWorkWheelchair3, B::WorkOther, 2, 1, work);
                } else {
                    // Any other item uses the ordinary breakdown layout, in A4 whatever ItemB5
                    // says, but with the rows of WorkOther.
                    print(L::repCsEstItemA4, B::WorkOther, 2, 1, work, 1);
                }
            }
            if (LeftOver(list, work))
                print(paper(s.ItemB5, L::repCsEstItemB5, L::repCsEstItemA4), B::EstimateData, 2, 1, list, 1);
        }

        // 明細書: none for the 労災 claims, which print their breakdown instead.
        if (QList<int32_t> &list = chosen[CsDocDtl]; !list.isEmpty()) {
            const QList<int32_t> work = workForms ? SplitWorkClaims(list, Records.Asks) : QList<int32_t>();
            if (!work.isEmpty()) {
                CsPrintStep notice;
                notice.What = CsPrintStep::Kind::Notice;
                notice.Text =
                    QStringLiteral("保険種類が労災となっています。明細書を出力するには内訳書を選択してください。");
                // The notice comes before the detail of the remaining claims; when all chosen
                // claims are 労災 ones it is the only step of this kind.
                steps << notice;
            }
            // Details share the layouts of the breakdown; kind 3 and PrtType 2 set them apart from
            // its 2 and 1.
            if (LeftOver(list, work))
                print(paper(s.DetailB5, L::repCsEstItemB5, L::repCsEstItemA4), B::EstimateData, 3, 1, list, 2);
        }

        // 請求書: the 労災 claims on the 労災 claim forms; the others on the claim of the paper, the
        // accounts and the receipt stamp chosen.
        const int32_t askCopies = s.AskOneCopy.Get() ? 1 : 2;
        if (QList<int32_t> &list = chosen[CsDocAsk]; !list.isEmpty()) {
            // The claim forms have their own two switches and do not depend on WorkForms. Either
            // one splits the list; WorkOutPut picks the form when both are on.
            const bool workOutPut = s.WorkOutPut.Get();
            const QList<int32_t> work =
                (workClaims || workOutPut) ? SplitWorkClaims(list, Records.Asks) : QList<int32_t>();
            if (!work.isEmpty())
                print(workOutPut ? L::repCsEstWorkAskA4 : L::repCsEstWorkAsk2A4, B::EstimateData, 4, askCopies, work);
            if (LeftOver(list, work)) {
                // The order of the tests is the precedence: B5 paper wins over several accounts,
                // and these win over the receipt stamp, so RcvMark matters only on A4 without
                // PluralBanks.
                CsLayout layout;
                if (s.AskB5.Get())
                    layout = L::repCsEstAskB5;
                else if (s.PluralBanks.Get())
                    layout = L::repCsEstAskA4NoM2;
                else if (Request.RcvMark)
                    layout = L::repCsEstAskA4OnM;
                else
                    layout = L::repCsEstAskA4NoM;
                print(layout, B::EstimateData, 4, askCopies, list);
            }
        }

        // 領収書.
        if (const QList<int32_t> &list = chosen[CsDocPay]; !list.isEmpty()) {
            // Receipts are not split, so 労災 claims stay in the list with the others.
            const CsLayout layout = paper(s.PayB5, L::repCsEstPayB5, L::repCsEstPay2A4);
            print(layout, B::EstimateData, 5, s.PayOneCopy.Get() ? 1 : 2, list, 0, Request.Simple);
        }
    } catch (const AppError &e) {
        // The steps planned so far are kept, so documents ahead of the failing setting still print
        // before the error is raised.
        CsPrintStep fail;
        fail.What = CsPrintStep::Kind::Fail;
        fail.Error = e;
        steps << fail;
    }
    return steps;
}
