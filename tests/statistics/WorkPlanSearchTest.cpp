// 予定表一覧, driven by control name on the list fixture with the installed settings file: the
// state at opening, the limit of the staff box, 印刷 declined before any data is read, nothing
// found, the layout chosen by the output form and system setting No 40, the conditions the
// layout receives, and the menu's 予定表作成.
#include "support/app/ListFixture.h"
#include "support/app/ScreenDriving.h"
#include "support/TempProgramFolder.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "core/basReportUtil.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "statistics/frmStWorkPlan.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

namespace {

// A layout run as the screen handed it over: its name and pages.
struct LayoutRun {
    QString layout;
    PageModel pages;
};

QStringList Texts(const PageModel &m, const QString &control)
{
    QStringList out;
    for (const Page &p : m.pages)
        out << p.TextsOf(control);
    return out;
}

class WorkPlanSearchTest : public ListFixture {
protected:
    QByteArray IniText() const override { return ShippedIniText(); }
    void SetUp() override
    {
        ListFixture::SetUp();
        InstallReportHooks();
        Report::SetPreviewHook([this](Report &r) { previewed.push_back({r.Layout().Name, r.Pages()}); });
        Report::SetPrintHook([this](Report &r, const PageModel &m) { printed.push_back({r.Layout().Name, m}); });
    }
    void TearDown() override
    {
        Report::SetPrintHook(nullptr);
        Report::SetPreviewHook(nullptr);
        Report::SetErrorHandler(nullptr);
        ListFixture::TearDown();
    }
    std::unique_ptr<frmStWorkPlan> Open()
    {
        auto f = std::make_unique<frmStWorkPlan>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }
    // System setting No 40: the value, or no row at all.
    void SetPaper(const std::optional<QString> &value)
    {
        Conn()->Execute("DELETE FROM [システム設定] WHERE [No] = 40");
        if (value)
            Conn()->Execute(
                "INSERT INTO [システム設定] ([No], [設定項目], [設定値]) VALUES (40, '予定表用紙サイズ', '" + *value +
                "')");
    }
    std::vector<LayoutRun> previewed, printed;
};

// Opening: caption and title, the frames, every condition empty, the valid staff listed with
// none chosen, the first choice of both option groups; typed staff text stops at 25 characters.
TEST_F(WorkPlanSearchTest, StateAtOpening)
{
    auto f = Open();
    EXPECT_EQ(f->windowTitle(), "予定表一覧");
    EXPECT_EQ(f->lblTitle->text(), "予定表一覧");
    EXPECT_EQ(f->fraCondition->title(), "抽出条件");
    EXPECT_EQ(f->fraPrtType->title(), "出力帳票");
    EXPECT_EQ(f->fraPricePrt->title(), "金額の印字");
    EXPECT_EQ(f->txtOrderCd->Text(), "");
    EXPECT_EQ(f->txtOrderNm->Text(), "");
    EXPECT_EQ(f->cmdOrderSelect->text(), "▼");
    EXPECT_TRUE(f->idtDateFrom->IsNull());
    EXPECT_TRUE(f->idtDateTo->IsNull());
    EXPECT_EQ(f->cboProducer->currentIndex(), -1);
    EXPECT_EQ(f->cboProducer->currentText(), "");
    ASSERT_EQ(f->cboProducer->count(), 2); // the valid staff, descending display order
    EXPECT_EQ(f->cboProducer->itemText(0), "木村 技師");
    EXPECT_EQ(f->cboProducer->itemText(1), "清水 技師");
    const char *prtTypes[2] = {"受注先別", "日付別"}, *pricePrts[2] = {"する", "しない"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(f->optPrtType[size_t(i)]->text(), prtTypes[i]);
        EXPECT_EQ(f->optPrtType[size_t(i)]->isChecked(), i == 0);
        EXPECT_EQ(f->optPricePrt[size_t(i)]->text(), pricePrts[i]);
        EXPECT_EQ(f->optPricePrt[size_t(i)]->isChecked(), i == 0);
    }
    // The two groups choose apart.
    f->optPricePrt[1]->click();
    EXPECT_TRUE(f->optPrtType[0]->isChecked());
    EXPECT_EQ(f->cmdPrint[0]->text(), "プレビュー(&I)");
    EXPECT_EQ(f->cmdPrint[1]->text(), "印刷(&P)");
    EXPECT_EQ(f->cmdClose->text(), "閉じる(&X)");
    EXPECT_EQ(f->findChildren<QPushButton *>("cmdPrint").size(), 2);

    // Typed keys stop at the limit; a text the input method commits at once is refused whole when
    // longer, naming the box, and goes in whole when it fits.
    f->cboProducer->setFocus();
    QTest::keyClicks(f->cboProducer->lineEdit(), QString("abcdefghij").repeated(3));
    EXPECT_EQ(f->cboProducer->currentText(), QString("abcdefghij").repeated(3).left(25));
    f->cboProducer->setEditText(QString());
    QInputMethodEvent commit;
    commit.setCommitString(QString("義肢装具製作担当").repeated(4));
    Msgs().ExpectMsg(101, "「製作担当者」に25文字以内の文字列を入力して下さい。");
    QApplication::sendEvent(f->cboProducer->lineEdit(), &commit);
    Msgs().Verify();
    EXPECT_EQ(f->cboProducer->currentText(), QString());
    QInputMethodEvent fits;
    fits.setCommitString(QString("義肢装具製作担当").repeated(3));
    QApplication::sendEvent(f->cboProducer->lineEdit(), &fits);
    EXPECT_EQ(f->cboProducer->currentText(), QString("義肢装具製作担当").repeated(3));

    // As a clerk fills it in.
    f->txtOrderCd->setText("A100");
    f->txtOrderNm->setText("北斗総合病院");
    f->cboProducer->setEditText("木村 技師");
    f->idtDateFrom->SetValue("2025/10/01");
    f->idtDateTo->SetValue("2025/10/31");
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmStWorkPlan.png")));
}

// 印刷 answered No ends before anything is read: with the estimates' table gone nothing fails;
// answered Yes the same click reads and meets the failure (901). プレビュー asks nothing.
TEST_F(WorkPlanSearchTest, PrintDeclinedReadsNoData)
{
    auto f = Open();
    Conn()->Execute("ALTER TABLE [顧客見積情報] RENAME TO [顧客見積情報_退避]");
    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbNo);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    EXPECT_EQ(Msgs().Shown().size(), 1);

    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbYes).ExpectMsg(901);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    Msgs().ExpectMsg(901);
    f->cmdPrint[0]->click();
    Msgs().Verify();
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(previewed.empty());
    EXPECT_TRUE(f->isVisible());
}

// No matching rows: 122 "対象データ" from both buttons (印刷 after its question), nothing laid out,
// the conditions as they were.
TEST_F(WorkPlanSearchTest, NothingFound)
{
    auto f = Open();
    f->txtOrderNm->setText("該当なし病院");
    Msgs().ExpectMsg(122, "対象データがありません。");
    f->cmdPrint[0]->click();
    Msgs().Verify();
    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbYes).ExpectMsg(122, "対象データがありません。");
    f->cmdPrint[1]->click();
    Msgs().Verify();
    EXPECT_TRUE(previewed.empty());
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(f->txtOrderNm->Text(), "該当なし病院");
}

// The layout by output form and setting No 40: 2 the B5 layouts, anything else (no row, a text
// that is no number, 0, the shipped 1, empty, a number too large) the A4 layouts with amounts;
// 金額の印字 takes no part.
TEST_F(WorkPlanSearchTest, LayoutBySettingAndOutputForm)
{
    struct Case {
        std::optional<QString> setting;
        int32_t paper;
        const char *byOrder, *byDate;
    };
    const Case cases[] = {
        {QString("2"), 2, "repStWorkPlanTOB5", "repStWorkPlanTDB5"},
        {std::nullopt, 0, "repStWorkPlanTO2", "repStWorkPlanTD2"},
        {QString("x"), 0, "repStWorkPlanTO2", "repStWorkPlanTD2"},
        {QString("0"), 0, "repStWorkPlanTO2", "repStWorkPlanTD2"},
        {QString("1"), 1, "repStWorkPlanTO2", "repStWorkPlanTD2"},
        {QString(""), 0, "repStWorkPlanTO2", "repStWorkPlanTD2"},
        {QString(" 2 "), 2, "repStWorkPlanTOB5", "repStWorkPlanTDB5"},
        {QString("99999999999"), 0, "repStWorkPlanTO2", "repStWorkPlanTD2"}, // beyond a whole number
    };
    auto f = Open();
    for (const Case &c : cases) {
        const std::string label = c.setting ? c.setting->toStdString() : "no row";
        SetPaper(c.setting);
        EXPECT_EQ(frmStWorkPlan::WorkPlanPaper(), c.paper) << label;
        for (int prtType = 0; prtType < 2; ++prtType)
            for (int pricePrt = 0; pricePrt < 2; ++pricePrt) {
                f->optPrtType[size_t(prtType)]->click();
                f->optPricePrt[size_t(pricePrt)]->click();
                previewed.clear();
                f->cmdPrint[0]->click();
                ASSERT_EQ(previewed.size(), 1u) << label;
                EXPECT_EQ(previewed[0].layout, prtType == 0 ? c.byOrder : c.byDate) << label << " " << prtType;
            }
    }
    EXPECT_TRUE(Msgs().Shown().isEmpty());
}

// The layout gets the name box's text as Order (not the code), the staff text and the range; the
// rows are those of the conditions, without amounts on "しない"; 印刷 prints the same pages at once.
// The screen keeps its conditions afterwards.
TEST_F(WorkPlanSearchTest, LayoutReceivesTheConditions)
{
    auto f = Open();
    f->txtOrderCd->setText("A1 ");
    f->txtOrderNm->setText("北斗 ");
    f->cboProducer->setEditText("木村 ");
    f->idtDateFrom->SetValue("2025/04/01");
    f->idtDateTo->SetValue("2026/03/31");
    f->optPrtType[1]->click();
    f->optPricePrt[1]->click();
    f->cmdPrint[0]->click();
    ASSERT_EQ(previewed.size(), 1u);
    const LayoutRun &run = previewed[0];
    EXPECT_EQ(run.layout, "repStWorkPlanTD2");
    EXPECT_EQ(Texts(run.pages, "lblOrder").first(), "北斗");
    EXPECT_EQ(Texts(run.pages, "lblProducer").first(), "木村");
    EXPECT_EQ(Texts(run.pages, "lblDateFromTo").first(), "2025年04月01日から2026年03月31日まで");
    const QStringList orders = Texts(run.pages, "txtOrder");
    ASSERT_FALSE(orders.isEmpty());
    for (const QString &o : orders)
        EXPECT_TRUE(o.startsWith("北斗")) << o.toStdString();
    for (const QString &p : Texts(run.pages, "txtProducer"))
        EXPECT_EQ(p, "木村 技師");
    for (const QString &d : Texts(run.pages, "txtPlanDate")) {
        EXPECT_GE(d, "2025年04月01日");
        EXPECT_LE(d, "2026年03月31日");
    }
    EXPECT_EQ(Texts(run.pages, "txtEstTotal"), QStringList(orders.size(), QString()));
    EXPECT_EQ(Texts(run.pages, "EstTotal"), QStringList{QString()});

    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbYes);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].layout, "repStWorkPlanTD2");
    EXPECT_EQ(Texts(printed[0].pages, "txtCustNm"), Texts(run.pages, "txtCustNm"));

    EXPECT_EQ(f->txtOrderCd->Text(), "A1 ");
    EXPECT_EQ(f->txtOrderNm->Text(), "北斗 ");
    EXPECT_TRUE(f->optPrtType[1]->isChecked());
    EXPECT_TRUE(f->optPricePrt[1]->isChecked());
    EXPECT_EQ(f->idtDateTo->Value(), "2026/03/31");
}

// A condition that shows nothing (「　」, U+00A0, U+3164, U+2800) is no condition, as no text is: the
// same rows as with the boxes empty, for 受注先名 and 製作担当者 alike.
TEST_F(WorkPlanSearchTest, AConditionThatShowsNothingIsNoCondition)
{
    auto f = Open();
    f->idtDateFrom->SetValue("2025/04/01");
    f->idtDateTo->SetValue("2026/03/31");
    f->cmdPrint[0]->click();
    ASSERT_EQ(previewed.size(), 1u);
    const QStringList all = Texts(previewed[0].pages, "txtCustNm");
    ASSERT_FALSE(all.isEmpty());
    for (const QString &blank :
         {QStringLiteral("　"), QStringLiteral("\u00A0"), QStringLiteral("\u3164"), QStringLiteral("\u2800")}) {
        for (int box = 0; box < 2; ++box) {
            SCOPED_TRACE(QString::number(blank.at(0).unicode(), 16).toStdString() +
                         (box ? " 製作担当者" : " 受注先名"));
            f->txtOrderNm->setText(box == 0 ? blank : QString());
            f->cboProducer->setEditText(box == 1 ? blank : QString());
            previewed.clear();
            f->cmdPrint[0]->click();
            ASSERT_EQ(previewed.size(), 1u);
            EXPECT_EQ(Texts(previewed[0].pages, "txtCustNm"), all);
        }
    }
}

// The menu's 予定表作成 opens the screen loaded, and its preview is the layout setting No 40 asks
// for: B5 by 受注先 with 2.
TEST_F(WorkPlanSearchTest, MenuOpensTheScreen)
{
    SetPaper(QString("2"));
    ASSERT_TRUE(OpenMainWindow());
    auto *m = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_TRUE(m);
    m->cbSelectMenu[2]->click();
    auto *button = m->findChild<QPushButton *>("cbStWorkPlan");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "予定表作成");
    Msgs().ExpectModal("frmStWorkPlan", [](QDialog *d) {
        auto *f = static_cast<frmStWorkPlan *>(d);
        EXPECT_TRUE(f->Loaded());
        EXPECT_EQ(f->windowTitle(), "予定表一覧");
        f->cmdPrint[0]->click();
        return int(QDialog::Rejected);
    });
    button->click();
    Msgs().Verify();
    ASSERT_EQ(previewed.size(), 1u);
    EXPECT_EQ(previewed[0].layout, "repStWorkPlanTOB5");
    EXPECT_FALSE(Texts(previewed[0].pages, "txtCustNm").isEmpty());
}

} // namespace
