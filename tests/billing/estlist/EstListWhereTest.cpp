// The estimate list's WHERE texts: each condition of tab 0 as the text MakeWhere writes and the
// estimates it selects on the list fixture, typed wildcards and quotes matching literally, and the
// customers ticked on tab 1 (MakeWhereCust).
#include "EstListFixture.h"

#include "ui/basControlUtil.h"
#include "ui/basFormUtil.h"

#include <functional>

namespace {

// Drives the estimate list screen as a user would and compares the WHERE text it builds with a
// literal one, then runs that text through EstNos to see which fixture estimates it selects. The
// table test shares one open screen among its cases, so Reset has to come before each case's own
// settings. A second test probes the screen's text inputs with characters that show nothing. The
// last one ticks rows of the customer grid and reads the text from MakeWhereCust, which adds those
// customers to what MakeWhere gives.
class EstListWhereTest : public EstListFixture {
protected:
    // Back to the state after loading: no condition but the initial stage ticks.
    static void Reset(frmCsEstimateList &f)
    {
        ClearControls(&f);
        // Item data -1 means no 法別 is chosen; the first case's expected text has no 法別No
        // condition.
        SetCboItemData(f.cboIns, -1);
        for (auto &[stage, box] : f.chkProcKbn)
            box->setChecked(stage >= 2 && stage <= 9);
    }
    // Replaces the whole set of ticks: a stage not named is unticked, so an empty list clears them
    // all and the stage condition disappears from the text.
    static void Ticks(frmCsEstimateList &f, std::initializer_list<int> stages)
    {
        for (auto &[stage, box] : f.chkProcKbn)
            box->setChecked(std::find(stages.begin(), stages.end(), stage) != stages.end());
    }
};

// Texts are compared character by character, so the order of the stages and the leading blank both
// count. A condition brings its own leading blank, which is why two joined by " AND " show two
// blanks after the AND.
const QString kInitialStages = QStringLiteral(" [顧客見積情報].[処理区分] IN (9,8,7,6,5,4,3,2)");
// Ends at the open WHERE of the subselect. An expected text that uses it must add the claim
// conditions and the closing parenthesis itself.
const QString kClaimSub = QStringLiteral(
    " [顧客見積情報].[見積ID] IN  (SELECT [顧客見積請求].[見積ID] FROM ([顧客見積請求] LEFT JOIN [請求先] ON "
    "([顧客見積請求].[請求先No] = [請求先].[請求先No])) WHERE ");

TEST_F(EstListWhereTest, EachConditionsTextAndTheEstimatesItSelects)
{
    auto f = Open();
    struct Case {
        const char *what;
        std::function<void(frmCsEstimateList &)> set;
        QString where;
        QStringList ids;
    };
    const Case cases[] = {
        {"initial ticks: every open stage, neither 入金済 nor 未回収",
         [](frmCsEstimateList &) {},
         kInitialStages,
         {"5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "24", "25"}},
        {"未回収 alone",
         [](frmCsEstimateList &g) { Ticks(g, {99}); },
         " [顧客見積情報].[処理区分] IN (99)",
         {"22", "23"}},
        {"未回収 and 完成後",
         [](frmCsEstimateList &g) {
             // The order given here does not reach the text, since Ticks only sets boxes. The
             // (99,3) below is MakeWhere's own order, highest stage first, as in 9 down to 2.
             // Stage 3 adds estimates 8, 9 and 25 to the 22 and 23 of stage 99 alone.
             Ticks(g, {99, 3});
         },
         " [顧客見積情報].[処理区分] IN (99,3)",
         {"8", "9", "22", "23", "25"}},
        {"no tick: no condition, every estimate",
         [](frmCsEstimateList &g) { Ticks(g, {}); },
         "",
         {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12", "13",
          "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25"}},
        {"a trailing blank is trimmed; contains",
         [](frmCsEstimateList &g) { g.txtName1->SetText("山田 "); },
         " [顧客情報].[名前1] LIKE '%山田%' AND " + kInitialStages,
         {"5", "8", "10", "14", "15", "19", "21"}},
        {"% typed into the name matches itself only",
         [](frmCsEstimateList &g) {
             Ticks(g, {});
             // The typed % is written as [%], while the outer two stay wildcards. Taken as a
             // wildcard it would give '%綿%%' and match any name containing 綿; the empty result
             // shows that it does not.
             g.txtProductNm->SetText("綿%");
         },
         " [顧客見積情報].[見積名称] LIKE '%綿[%]%'",
         {}},
        {"_ typed into a code matches itself only",
         [](frmCsEstimateList &g) {
             Ticks(g, {});
             // Codes match from their start, so only a closing % is added, unlike names, which get
             // one on both sides.
             g.txtProductCd->SetText("AFO_");
         },
         " [顧客見積情報].[製品コード] LIKE 'AFO[_]%'",
         {"1", "6", "18"}},
        {"[ typed into the address matches itself only",
         [](frmCsEstimateList &g) {
             Ticks(g, {});
             // Only the opening bracket needs wrapping, as [[]; a closing one without an open set
             // already stands for itself.
             g.txtAddr->SetText("[桜]");
         },
         " [顧客情報].[住所1] & [顧客情報].[住所2] LIKE '%[[]桜]%'",
         {"5", "15"}},
        {"- typed into the telephone",
         [](frmCsEstimateList &g) {
             Ticks(g, {});
             g.txtTelNo->SetText("03-3706");
         },
         " [顧客情報].[電話] LIKE '%03[-]3706%'",
         {"1", "2", "8", "10", "14", "19", "21", "23"}},
        {"a quote typed into the name",
         [](frmCsEstimateList &g) {
             Ticks(g, {});
             g.txtName1->SetText("O'Neil");
         },
         " [顧客情報].[名前1] LIKE '%O''Neil%'",
         {"4", "13", "20"}},
        {"_ typed into the 受注先 code",
         [](frmCsEstimateList &g) {
             Ticks(g, {});
             g.txtOrderCd->SetText("C_");
         },
         " [受注先].[受注先コード] LIKE 'C[_]%'",
         {"3", "7", "12", "17", "22"}},
        {"住所1 and 住所2 joined, an empty or missing 住所2 included",
         [](frmCsEstimateList &g) {
             Ticks(g, {});
             // The & operator treats a Null 住所2 as empty text, so such customers still match on
             // 住所1. Joining with + would make the whole address Null and drop them.
             g.txtAddr->SetText("桜新町1-2-3");
         },
         " [顧客情報].[住所1] & [顧客情報].[住所2] LIKE '%桜新町1[-]2[-]3%'",
         {"1", "2", "8", "10", "14", "19", "21", "23"}},
        {"an address running over both lines",
         [](frmCsEstimateList &g) {
             Ticks(g, {});
             g.txtAddr->SetText("1-2メゾン");
         },
         " [顧客情報].[住所1] & [顧客情報].[住所2] LIKE '%1[-]2メゾン%'",
         {"5", "15"}},
        {"a from date alone gives the >= condition only",
         [](frmCsEstimateList &g) {
             g.idtRecvDate[0]->SetValue("2026/03/01");
             // Setting the from date also fills the to date, as the 採型日 pair of the last case
             // shows. The to date must therefore be emptied after it, not before, to leave the >=
             // condition alone.
             g.idtRecvDate[1]->SetValue("");
         },
         kInitialStages + " AND  [顧客見積情報].[受付日] >= #2026/03/01#",
         {"16", "17", "18", "19", "20", "21"}},
        {"a to date alone gives the <= condition only",
         [](frmCsEstimateList &g) { g.idtDelvFinDate[1]->SetValue("2025/11/30"); },
         kInitialStages + " AND  [顧客見積情報].[納品実績日] <= #2025/11/30#",
         {"5", "6", "24"}},
        {"法別 and 請求先 code on one claim row",
         [](frmCsEstimateList &g) {
             // Both claim conditions go into one subselect, so a single claim row must meet both.
             // Two separate subselects would also accept an estimate with 法別 11 on one row and
             // K001 on another.
             Ticks(g, {});
             SetCboItemData(g.cboIns, 11);
             g.txtClaimCd->SetText("K001");
         },
         kClaimSub + " [顧客見積請求].[法別No] = 11 AND  [請求先].[請求先コード] LIKE 'K001%')",
         {"1", "22"}},
        {"the 請求先 name alone",
         [](frmCsEstimateList &g) { g.txtClaimNm->SetText("労働基準"); },
         kInitialStages + " AND " + kClaimSub + " [顧客見積請求].[請求先] LIKE '%労働基準%')",
         {"6", "25"}},
        {"every condition, in their order",
         [](frmCsEstimateList &g) {
             Ticks(g, {1});
             g.txtCsNo->SetText("2024");
             g.txtName1->SetText("山田");
             g.txtName2->SetText("太郎");
             g.txtKana1->SetText("ﾔﾏ");
             g.txtKana2->SetText("ﾀﾛ");
             g.idtBirth->SetValue("1948/05/12");
             g.txtZip->SetText("154");
             g.cboPref->setEditText("東京");
             g.cboCity->setEditText("世田谷");
             g.txtAddr->SetText("桜新町");
             g.txtTelNo->SetText("3706");
             g.txtEstNo->SetText("2025");
             g.txtProductCd->SetText("AFO");
             g.txtProductNm->SetText("短下肢");
             g.cboProducer->setEditText("木村");
             g.idtRecvDate[0]->SetValue("2025/04/01");
             g.idtRecvDate[1]->SetValue("2025/04/30");
             // Only the from date is set, yet the expected text holds both bounds at 2025/04/24,
             // which makes it a search for that one day.
             g.idtPickPtnDate[0]->SetValue("2025/04/24");
             g.idtDelvFinDate[0]->SetValue("2025/05/01");
             g.idtDelvFinDate[1]->SetValue("2025/05/31");
             g.idtLifeEnd[0]->SetValue("2028/01/01");
             g.idtLifeEnd[1]->SetValue("2028/12/31");
             g.txtDiseaseNm->SetText("脳梗塞");
             g.txtOrderCd->SetText("A1");
             g.txtOrderNm->SetText("北斗");
             g.cboDoctor->setEditText("佐藤");
             SetCboItemData(g.cboIns, 11);
             g.txtClaimCd->SetText("K0");
             g.txtClaimNm->SetText("障害");
         },
         " [顧客情報].[顧客番号] LIKE '2024%' AND  [顧客情報].[名前1] LIKE '%山田%' AND  [顧客情報].[名前2] LIKE "
         "'%太郎%'"
         " AND  [顧客情報].[フリガナ1] LIKE '%ﾔﾏ%' AND  [顧客情報].[フリガナ2] LIKE '%ﾀﾛ%'"
         " AND  [顧客情報].[生年月日] = #1948/05/12# AND  [顧客情報].[郵便番号] LIKE '154%'"
         " AND  [顧客情報].[都道府県] LIKE '%東京%' AND  [顧客情報].[市区郡] LIKE '%世田谷%'"
         " AND  [顧客情報].[住所1] & [顧客情報].[住所2] LIKE '%桜新町%' AND  [顧客情報].[電話] LIKE '%3706%'"
         " AND  [顧客見積情報].[見積番号] LIKE '2025%' AND  [顧客見積情報].[処理区分] IN (1)"
         " AND  [顧客見積情報].[製品コード] LIKE 'AFO%' AND  [顧客見積情報].[見積名称] LIKE '%短下肢%'"
         " AND  [顧客見積情報].[製作担当者] LIKE '%木村%'"
         " AND  [顧客見積情報].[受付日] >= #2025/04/01# AND  [顧客見積情報].[受付日] <= #2025/04/30#"
         " AND  [顧客見積情報].[採型日] >= #2025/04/24# AND  [顧客見積情報].[採型日] <= #2025/04/24#"
         " AND  [顧客見積情報].[納品実績日] >= #2025/05/01# AND  [顧客見積情報].[納品実績日] <= #2025/05/31#"
         " AND  [顧客見積情報].[耐用完了日] >= #2028/01/01# AND  [顧客見積情報].[耐用完了日] <= #2028/12/31#"
         " AND  [顧客カルテ].[病名原因] LIKE '%脳梗塞%' AND  [受注先].[受注先コード] LIKE 'A1%'"
         " AND  [顧客カルテ].[受注先] LIKE '%北斗%' AND  [顧客カルテ].[主治医] LIKE '%佐藤%' AND " +
             kClaimSub +
             " [顧客見積請求].[法別No] = 11 AND  [請求先].[請求先コード] LIKE 'K0%' AND "
             " [顧客見積請求].[請求先] LIKE '%障害%')",
         {"1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The screen is shared, so without this the inputs of the case before would still narrow
        // this one.
        Reset(*f);
        c.set(*f);
        const QString where = f->MakeWhere();
        EXPECT_EQ(where, c.where);
        EXPECT_EQ(EstNos(where), c.ids);
        // Nothing ticked on tab 1: the estimate list takes the same text.
        EXPECT_EQ(f->MakeWhereCust(), where);
    }
}

// One rule for a condition that shows nothing: every text condition of the list (each box or
// typed combo whose visible text narrows the WHERE text, found by walking the screen, so a new
// one is walked too) given 「　」, U+00A0, U+3164, U+2800 or a half-width blank is no condition, as
// no text is, and lists what no text lists.
TEST_F(EstListWhereTest, AConditionThatShowsNothingIsNoCondition)
{
    auto f = Open();
    Reset(*f);
    // Not an empty text: the initial stage ticks are still in it, and the comparisons below are
    // against that.
    const QString none = f->MakeWhere();
    struct Condition {
        QString name;
        std::function<void(const QString &)> set;
    };
    QList<Condition> conditions;
    // An editable combo holds a text box of its own. It is skipped here because the combo is
    // walked below, and would otherwise be tried twice.
    for (ImText *box : f->findChildren<ImText *>())
        if (!qobject_cast<QComboBox *>(box->parentWidget()))
            conditions.append({box->objectName(), [box](const QString &t) { box->SetText(t); }});
    for (QComboBox *combo : f->findChildren<QComboBox *>())
        if (combo->isEditable())
            conditions.append({combo->objectName(), [combo](const QString &t) { combo->setEditText(t); }});
    QStringList walked;
    for (const Condition &c : conditions) {
        // A visible letter tells which inputs are conditions at all; one that leaves the text
        // unchanged is passed over.
        c.set(QStringLiteral("x"));
        const bool narrows = f->MakeWhere() != none;
        // Cleared before the skip below, so that no probe text remains while the next input is
        // compared with none.
        c.set(QString());
        if (!narrows)
            continue;
        walked << c.name;
        for (const QString &blank : {QStringLiteral("　"), QStringLiteral("\u00A0"), QStringLiteral("\u3164"),
                                     QStringLiteral("\u2800"), QStringLiteral(" ")}) {
            SCOPED_TRACE((c.name + " " + QString::number(blank.at(0).unicode(), 16)).toStdString());
            c.set(blank);
            EXPECT_EQ(f->MakeWhere(), none);
            c.set(QString());
        }
    }
    // The loop above would pass with nothing walked, so these names prove that the walk reached
    // real conditions of both kinds, boxes and combos.
    for (const char *name :
         {"txtName1", "txtKana1", "txtAddr", "txtProductNm", "txtDiseaseNm", "cboPref", "cboProducer", "txtClaimNm"})
        EXPECT_TRUE(walked.contains(QString::fromUtf8(name))) << name;
}

// The customers ticked on tab 1 narrow the estimates; the customer list itself is not narrowed
// by them, and lists each customer having a matching estimate once.
TEST_F(EstListWhereTest, TickedCustomers)
{
    auto f = Open();
    f->tabEstList->SetTab(frmCsEstimateList::TabCustomers);
    FlexGrid *g = f->flxCustList;
    EXPECT_EQ(Col(g, frmCsEstimateList::CcCustNo),
              (QStringList{"202400001", "202400001", "202400002", "202400003", "202500001", "202500002", "202500004"}));
    EXPECT_EQ(f->txtCustCnt->text(), "7件");
    // The position in the column's values counts from 0 and the grid's data rows from 1, hence the
    // + 1. A value not found gives -1 and so row 0, which is no customer.
    const int branch2 = Col(g, frmCsEstimateList::CcCustSubId).indexOf("2") + 1;
    const int mary = Col(g, frmCsEstimateList::CcCustId).indexOf("00000005") + 1;
    g->SetChecked(branch2, frmCsEstimateList::CcCheck, true);
    g->SetChecked(mary, frmCsEstimateList::CcCheck, true);
    const QString where = f->MakeWhereCust();
    // A customer is identified by ID and branch together, so each pair has its own parentheses.
    // The outer pair keeps the stage condition over both customers: AND binds tighter than OR, and
    // without it the second customer's estimates would come in at any stage.
    EXPECT_EQ(where, kInitialStages + " AND (([顧客情報].[顧客ID] = '00000001' AND [顧客情報].[顧客枝番] = 2) OR "
                                      "([顧客情報].[顧客ID] = '00000005' AND [顧客情報].[顧客枝番] = 1))");
    EXPECT_EQ(EstNos(where), (QStringList{"5", "13", "15", "20"}));

    // Without any other condition the ticks stand alone.
    for (auto &[stage, box] : f->chkProcKbn)
        box->setChecked(false);
    // With no other condition there is no leading AND left over, which would make the text invalid
    // as a WHERE clause.
    EXPECT_EQ(f->MakeWhereCust(), "(([顧客情報].[顧客ID] = '00000001' AND [顧客情報].[顧客枝番] = 2) OR "
                                  "([顧客情報].[顧客ID] = '00000005' AND [顧客情報].[顧客枝番] = 1))");
}

} // namespace
