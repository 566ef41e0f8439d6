// 顧客見積一覧, tab 0: the condition controls in their four group frames, their lists and initial
// state, the pickers of the code boxes, and MakeWhere.
#include "billing/frmCsEstimateList.h"

#include "billing/basSearchConditions.h"
#include "core/basCommon.h"
#include "pickers/CodePickerSources.h"
#include "pickers/basTableFillers.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/WidgetKit.h"
#include "ui/basControlUtil.h"
#include "ui/basFocusEvents.h"
#include "ui/basEntryRefusal.h"
#include "ui/basScreenKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <tuple>

namespace {

// The stage ticks in the order they stand, with their captions.
const std::pair<int, const char16_t *> kStages[] = {{99, u"未回収"}, {1, u"入金済"}, {2, u"入金待"}, {3, u"完成後"},
                                                    {4, u"仮合後"},  {5, u"採型後"}, {6, u"券受後"}, {7, u"見積後"},
                                                    {8, u"受付後"},  {9, u"受付前"}};

} // namespace

// Builds the four frames one after the other, places them in the page's grid, and last connects
// the pickers and the prefecture box, which need the finished controls. The lists stay unfilled
// here; FillConditions does that and needs every control made by this method.
QWidget *frmCsEstimateList::BuildConditions(QWidget *page)
{
    auto *frame = new QWidget(page);
    // One pointer serves all four frames: each MakeConditionFrame call points it at the new
    // frame's grid. The rows of a frame must therefore be added before the next frame is made, or
    // they land in the wrong group.
    QGridLayout *grid = nullptr;

    // 個人情報
    fraPersonal = MakeConditionFrame(frame, QStringLiteral("fraPersonal"), QStringLiteral("個人情報"), grid);
    QWidget *p = fraPersonal;
    txtCsNo = MakeImText(p, QStringLiteral("txtCsNo"), 12, ImeMode::Off, 1300);
    cmdCustSelect = MakeButton(p, QStringLiteral("cmdCustSelect"), QStringLiteral("▼"));
    cmdCustSelect->setFixedSize(WidgetKit::TwipsToPx(300), txtCsNo->sizeHint().height());
    cmdCustSelect->setEnabled(false);
    txtName1 = MakeImText(p, QStringLiteral("txtName1"), 30, ImeMode::Hiragana, 1500);
    txtName2 = MakeImText(p, QStringLiteral("txtName2"), 30, ImeMode::Hiragana, 1500);
    txtKana1 = MakeImText(p, QStringLiteral("txtKana1"), 50, ImeMode::KatakanaHalf, 1500);
    txtKana2 = MakeImText(p, QStringLiteral("txtKana2"), 50, ImeMode::KatakanaHalf, 1500);
    txtKana1->SetNarrowKana(true);
    txtKana2->SetNarrowKana(true);
    idtBirth = MakeDateBox(p, QStringLiteral("idtBirth"));
    txtZip = MakeImText(p, QStringLiteral("txtZip"), 10, ImeMode::Off, 1100);
    cboPref = MakeCharCombo(p, QStringLiteral("cboPref"), 8, 1400);
    cboCity = MakeCharCombo(p, QStringLiteral("cboCity"), 12, 1900);
    txtAddr = MakeImText(p, QStringLiteral("txtAddr"), 100, ImeMode::Hiragana, 3360);
    NameAddressBoxes(cboPref, cboCity, txtAddr);
    txtTelNo = MakeImText(p, QStringLiteral("txtTelNo"), 30, ImeMode::Off, 1800);
    cboIns = new QComboBox(p);
    cboIns->setObjectName(QStringLiteral("cboIns"));
    cboIns->setFixedWidth(WidgetKit::TwipsToPx(1800));
    const CodeBoxes claim = MakeCodeBoxes(p, QStringLiteral("txtClaimCd"), 20, QStringLiteral("txtClaimNm"), 80,
                                          QStringLiteral("cmdClaimSelect"));
    txtClaimCd = claim.Code;
    txtClaimNm = claim.Name;
    cmdClaimSelect = claim.Button;
    txtClaimNm->setFixedWidth(WidgetKit::TwipsToPx(1900));
    AddConditionRow(grid, QStringLiteral("顧客番号："), {txtCsNo, cmdCustSelect});
    AddConditionRow(grid, QStringLiteral("氏名："), {txtName1, txtName2});
    AddConditionRow(grid, QStringLiteral("ﾌﾘｶﾞﾅ："), {txtKana1, txtKana2});
    AddConditionRow(grid, QStringLiteral("生年月日："), {idtBirth});
    AddConditionRow(grid, QStringLiteral("〒："), {txtZip});
    AddConditionRow(grid, QStringLiteral("住所："), {cboPref, cboCity});
    AddConditionRow(grid, QString(), {txtAddr});
    AddConditionRow(grid, QStringLiteral("電話番号："), {txtTelNo});
    AddConditionRow(grid, QStringLiteral("法別："), {cboIns});
    AddConditionRow(grid, QStringLiteral("請求先："), {txtClaimCd, txtClaimNm, cmdClaimSelect});

    // 基本情報
    fraBasic = MakeConditionFrame(frame, QStringLiteral("fraBasic"), QStringLiteral("基本情報"), grid);
    QWidget *b = fraBasic;
    txtEstNo = MakeImText(b, QStringLiteral("txtEstNo"), 12, ImeMode::Off, 1300);
    auto *ticks = new QWidget(b);
    auto *tickGrid = new QGridLayout(ticks);
    tickGrid->setContentsMargins(0, 0, 0, 0);
    tickGrid->setHorizontalSpacing(WidgetKit::TwipsToPx(60));
    tickGrid->setVerticalSpacing(0);
    int at = 0;
    // Five ticks to a row, in the order of kStages: 未回収 (99) comes first at row 0, column 0; 採型後
    // (5) is the sixth, so 5 / 5 and 5 % 5 put it at row 1, column 0.
    for (const auto &[stage, caption] : kStages) {
        auto *c = new QCheckBox(QString::fromUtf16(caption), ticks);
        c->setObjectName(QStringLiteral("chkProcKbn"));
        c->setProperty("Index", stage);
        // The ticks share one object name and differ by their Index property. The map is keyed by
        // stage number, not by position, and MakeWhere reads 99 and 1 to 9 with at(), which throws
        // if a stage is missing from kStages.
        chkProcKbn[stage] = c;
        tickGrid->addWidget(c, at / 5, at % 5);
        ++at;
    }
    // The product code has no name box beside it, hence the empty name and the nullptr given to
    // its picker below. txtProductNm is a separate condition on 見積名称 and is not filled by that
    // picker.
    const CodeBoxes product =
        MakeCodeBoxes(b, QStringLiteral("txtProductCd"), 12, QString(), 0, QStringLiteral("cmdProductSelect"));
    txtProductCd = product.Code;
    cmdProductSelect = product.Button;
    txtProductNm = MakeImText(b, QStringLiteral("txtProductNm"), 100, ImeMode::Hiragana, 3600);
    cboProducer = MakeCharCombo(b, QStringLiteral("cboProducer"), 25, 2400);
    AddConditionRow(grid, QStringLiteral("見積番号："), {txtEstNo});
    AddConditionRow(grid, QStringLiteral("作業状況："), {ticks});
    AddConditionRow(grid, QStringLiteral("製品コード："), {txtProductCd, cmdProductSelect});
    AddConditionRow(grid, QStringLiteral("見積名称："), {txtProductNm});
    AddConditionRow(grid, QStringLiteral("製作担当者："), {cboProducer});
    // rowCount() is the row after the last one used; stretching it takes up the spare height and
    // keeps the conditions together at the top.
    grid->setRowStretch(grid->rowCount(), 1);

    // 期間情報
    fraPeriod = MakeConditionFrame(frame, QStringLiteral("fraPeriod"), QStringLiteral("期間情報"), grid);
    QWidget *d = fraPeriod;
    // Pointers to the member arrays, so that the loop stores the new boxes in the members
    // themselves.
    const std::tuple<std::array<ImDate *, 2> *, const char16_t *, const char16_t *> pairs[] = {
        {&idtRecvDate, u"idtRecvDate", u"受付日："},
        {&idtPickPtnDate, u"idtPickPtnDate", u"採型日："},
        {&idtDelvFinDate, u"idtDelvFinDate", u"納品日："},
        {&idtLifeEnd, u"idtLifeEnd", u"耐用完了日："}};
    for (const auto &[boxes, name, caption] : pairs) {
        // Box 0 is the start of the period and box 1 its end; MakeWhere relies on this order for
        // >= and <=.
        for (int i = 0; i < 2; ++i)
            (*boxes)[size_t(i)] = MakeDateBox(d, QString::fromUtf16(name), i);
        AddConditionRow(grid, QString::fromUtf16(caption), {(*boxes)[0], MakeTilde(d), (*boxes)[1]});
        LinkDatePair((*boxes)[0], (*boxes)[1], QString::fromUtf16(caption));
    }
    grid->setRowStretch(grid->rowCount(), 1);

    // カルテ情報
    fraChart = MakeConditionFrame(frame, QStringLiteral("fraChart"), QStringLiteral("カルテ情報"), grid);
    QWidget *k = fraChart;
    txtDiseaseNm = MakeImText(k, QStringLiteral("txtDiseaseNm"), 60, ImeMode::Hiragana, 3300);
    const CodeBoxes order = MakeCodeBoxes(k, QStringLiteral("txtOrderCd"), 20, QStringLiteral("txtOrderNm"), 80,
                                          QStringLiteral("cmdOrderSelect"));
    txtOrderCd = order.Code;
    txtOrderNm = order.Name;
    cmdOrderSelect = order.Button;
    txtOrderNm->setFixedWidth(WidgetKit::TwipsToPx(2300));
    cboDoctor = MakeCharCombo(k, QStringLiteral("cboDoctor"), 15, 2400);
    AddConditionRow(grid, QStringLiteral("病名原因："), {txtDiseaseNm});
    AddConditionRow(grid, QStringLiteral("受注先："), {txtOrderCd, txtOrderNm, cmdOrderSelect});
    AddConditionRow(grid, QStringLiteral("主治医："), {cboDoctor});
    grid->setRowStretch(grid->rowCount(), 1);

    // 個人情報 over カルテ情報 on the left, 基本情報 over 期間情報 on the right.
    auto *layout = new QGridLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(WidgetKit::TwipsToPx(120));
    layout->addWidget(fraPersonal, 0, 0);
    layout->addWidget(fraChart, 1, 0);
    layout->addWidget(fraBasic, 0, 1);
    layout->addWidget(fraPeriod, 1, 1);
    // Spare height is shared 3 to 1 between the upper and the lower frames.
    layout->setRowStretch(0, 3);
    layout->setRowStretch(1, 1);

    // Pickers. The three code boxes and the prefecture box share one entry text.
    m_orderPicker = new clsCodePicker(txtOrderCd, txtOrderNm, cmdOrderSelect, OrderSource(), m_entryText);
    m_claimPicker = new clsCodePicker(txtClaimCd, txtClaimNm, cmdClaimSelect, ClaimSource(), m_entryText);
    m_productPicker = new clsCodePicker(txtProductCd, nullptr, cmdProductSelect, ProductSource(), m_entryText);
    // The doctors follow the 受注先 code: after a pick, and whenever the code left differs.
    connect(m_orderPicker, &clsCodePicker::CodeChanged, this, [this](const QString &code) { RefillDoctors(code); });
    connect(m_orderPicker, &clsCodePicker::Picked, this, [this](const QString &code) { RefillDoctors(code); });
    // Trimmed in the same way as in cboPref_LostFocus, so trailing spaces alone do not count as a
    // change.
    OnGotFocus(cboPref, [this] { *m_entryText = RTrim(cboPref->currentText()); });
    OnLostFocus(cboPref, [this] { cboPref_LostFocus(); });
    return frame;
}

// Puts tab 0 in its starting state. The cities are filled with no prefecture given, and
// cboPref_LostFocus later refills them for the one entered.
void frmCsEstimateList::FillConditions()
{
    for (QComboBox *c : {cboPref, cboCity, cboDoctor, cboProducer}) {
        if (c == cboPref)
            SetCboPref(c, false, false);
        else if (c == cboCity)
            SetCboCity(c, false, false, QString());
        else if (c == cboDoctor)
            SetCboDoctor(c, QStringLiteral("[有効Flg] = 0"));
        else
            SetCboProducer(c, QStringLiteral("[有効Flg] = 0"));
        // Filling an empty combo box can make its first entry current. MakeWhere reads these four
        // boxes by their text, so an entry left standing would become a condition nobody asked
        // for.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    SetCboIns(cboIns, true, false, QStringLiteral("[有効Flg] = 0"));
    // -1 is the item value MakeWhere takes as no condition on 法別.
    SetCboItemData(cboIns, -1);
    // Ticks 2 to 9 and leaves out 1 (入金済) and 99 (未回収). An untouched screen therefore still has a
    // condition: 処理区分 IN (9,8,7,6,5,4,3,2).
    for (auto &[stage, box] : chkProcKbn)
        box->setChecked(stage >= 2 && stage <= 9);
}

// Serves both signals of the order picker, so a code that was typed and one that was picked lead
// to the same list of doctors.
void frmCsEstimateList::RefillDoctors(const QString &orderCd)
{
    RunWithWaitCursor([&] { SetCboDoctorOfOrder(cboDoctor, orderCd); });
}

// Compares the prefecture with the text it had on entry. Passing through the box unchanged keeps
// the city; changing 東京都 to 大阪府 refills the cities and blanks the box. A city kept from the old
// prefecture would be joined by AND with the new one and most likely find nothing.
void frmCsEstimateList::cboPref_LostFocus()
{
    const QString pref = RTrim(cboPref->currentText());
    if (pref == *m_entryText)
        return;
    RunWithWaitCursor([&] {
        SetCboCity(cboCity, false, false, pref);
        cboCity->setCurrentIndex(-1);
        cboCity->setEditText(QString());
    });
}

// Joins one fragment per filled condition with AND and skips the empty ones. The columns carry
// their table names, so the query using this text must include 顧客情報, 顧客見積情報, 顧客カルテ and 受注先; the
// claim tables appear only inside the subquery. It reads the controls at each call and stores
// nothing.
QString frmCsEstimateList::MakeWhere() const
{
    QString where;
    // The AND goes in only between conditions, so the text never starts or ends with one and stays
    // "" when nothing was added.
    const auto add = [&where](const QString &condition) {
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += condition;
    };
    // A prefix or contains condition: the fragment, the escaped value and "%'".
    const auto like = [&add](const QString &fragment, const QString &text) {
        // The fragment decides the kind of match, as it ends in an open quote with or without %.
        // For 12, a fragment ending in LIKE '12%' finds values starting with 12, while LIKE '%12%'
        // finds it anywhere. The value must go through EscapeSql, because a quote typed by the
        // clerk would otherwise end the literal.
        const QString value = ConditionText(text);
        if (!value.isEmpty())
            add(fragment + EscapeSql(value, true) + QStringLiteral("%'"));
    };
    const auto date = [&add](const QString &fragment, const ImDate *box) {
        // The fragment brings the opening # and this line the closing one. Year first keeps day
        // and month from being confused, whatever the date settings of the machine.
        if (!box->IsNull())
            add(fragment + box->Date().toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("#"));
    };
    // Each end stands alone: a start without an end gives an open period, and both empty give no
    // condition. Once either end is set, estimates with no date in that column drop out, since
    // Null meets no comparison.
    const auto range = [&date](const QString &column, const std::array<ImDate *, 2> &boxes) {
        date(QStringLiteral(" ") + column + QStringLiteral(" >= #"), boxes[0]);
        date(QStringLiteral(" ") + column + QStringLiteral(" <= #"), boxes[1]);
    };

    // Codes and numbers (顧客番号, 郵便番号, 見積番号, 製品コード) match from their beginning; names and other free
    // text match anywhere.
    like(QStringLiteral(" [顧客情報].[顧客番号] LIKE '"), txtCsNo->Text());
    like(QStringLiteral(" [顧客情報].[名前1] LIKE '%"), txtName1->Text());
    like(QStringLiteral(" [顧客情報].[名前2] LIKE '%"), txtName2->Text());
    like(QStringLiteral(" [顧客情報].[フリガナ1] LIKE '%"), txtKana1->Text());
    like(QStringLiteral(" [顧客情報].[フリガナ2] LIKE '%"), txtKana2->Text());
    date(QStringLiteral(" [顧客情報].[生年月日] = #"), idtBirth);
    like(QStringLiteral(" [顧客情報].[郵便番号] LIKE '"), txtZip->Text());
    like(QStringLiteral(" [顧客情報].[都道府県] LIKE '%"), cboPref->currentText());
    like(QStringLiteral(" [顧客情報].[市区郡] LIKE '%"), cboCity->currentText());
    // The two address columns are joined before the comparison, so an entry running from the end
    // of 住所1 into 住所2 is found too. The & operator treats a Null 住所2 as empty text, where + would
    // make the whole address Null.
    like(QStringLiteral(" [顧客情報].[住所1] & [顧客情報].[住所2] LIKE '%"), txtAddr->Text());
    like(QStringLiteral(" [顧客情報].[電話] LIKE '%"), txtTelNo->Text());
    like(QStringLiteral(" [顧客見積情報].[見積番号] LIKE '"), txtEstNo->Text());

    QStringList stages;
    if (chkProcKbn.at(99)->isChecked())
        stages << QStringLiteral("99");
    // The order of the numbers does not affect the result. Ticks on 99, 3 and 2 give IN (99,3,2).
    for (int stage = 9; stage >= 1; --stage)
        if (chkProcKbn.at(stage)->isChecked())
            stages << QString::number(stage);
    // With no tick at all the condition is left out, so every stage matches rather than none.
    if (!stages.isEmpty())
        add(QStringLiteral(" [顧客見積情報].[処理区分] IN (") + stages.join(QLatin1Char(',')) + QStringLiteral(")"));

    like(QStringLiteral(" [顧客見積情報].[製品コード] LIKE '"), txtProductCd->Text());
    like(QStringLiteral(" [顧客見積情報].[見積名称] LIKE '%"), txtProductNm->Text());
    like(QStringLiteral(" [顧客見積情報].[製作担当者] LIKE '%"), cboProducer->currentText());
    range(QStringLiteral("[顧客見積情報].[受付日]"), idtRecvDate);
    range(QStringLiteral("[顧客見積情報].[採型日]"), idtPickPtnDate);
    range(QStringLiteral("[顧客見積情報].[納品実績日]"), idtDelvFinDate);
    range(QStringLiteral("[顧客見積情報].[耐用完了日]"), idtLifeEnd);
    like(QStringLiteral(" [顧客カルテ].[病名原因] LIKE '%"), txtDiseaseNm->Text());
    // The code is compared with the table 受注先, but the name with the text kept in the chart. With
    // both filled, an estimate must meet both.
    like(QStringLiteral(" [受注先].[受注先コード] LIKE '"), txtOrderCd->Text());
    like(QStringLiteral(" [顧客カルテ].[受注先] LIKE '%"), txtOrderNm->Text());
    like(QStringLiteral(" [顧客カルテ].[主治医] LIKE '%"), cboDoctor->currentText());

    // The claims: one claim row must meet every claim condition.
    QStringList inner;
    // These conditions are collected apart from where because they belong inside one subquery.
    // Separate subqueries would accept an estimate whose 法別 matches on one claim and whose 請求先
    // matches on another.
    const int32_t insNo = GetCboItemData(cboIns);
    if (insNo != -1)
        inner << QStringLiteral(" [顧客見積請求].[法別No] = ") + QString::number(insNo);
    // The lambda like cannot be used here, as it adds to the outer text; the steps are the same,
    // including the skip when the value is empty.
    const QString claimCd = ConditionText(txtClaimCd->Text());
    if (!claimCd.isEmpty())
        inner << QStringLiteral(" [請求先].[請求先コード] LIKE '") + EscapeSql(claimCd, true) + QStringLiteral("%'");
    const QString claimNm = ConditionText(txtClaimNm->Text());
    if (!claimNm.isEmpty())
        inner << QStringLiteral(" [顧客見積請求].[請求先] LIKE '%") + EscapeSql(claimNm, true) + QStringLiteral("%'");
    // Testing the 見積ID with IN returns an estimate once even if several of its claims match, where
    // a plain join would repeat it. With 法別 5 and code A1 the subquery ends in 法別No = 5 AND 請求先コード
    // LIKE 'A1%'. The LEFT JOIN keeps claims with no row in 請求先, so they can still be found by 法別
    // or by name.
    if (!inner.isEmpty())
        add(QStringLiteral(" [顧客見積情報].[見積ID] IN ") +
            QStringLiteral(" (SELECT [顧客見積請求].[見積ID] FROM ([顧客見積請求] LEFT JOIN [請求先] ON "
                           "([顧客見積請求].[請求先No] = [請求先].[請求先No])) WHERE ") +
            inner.join(QStringLiteral(" AND ")) + QStringLiteral(")"));
    return where;
}
