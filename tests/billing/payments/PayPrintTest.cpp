// The unpaid list printed from the bulk payment list: the search repeated in the order of the
// header sorts with the search's conditions, preview and print at once, and nothing found.
#include "PayListFixture.h"

#include "core/ModalHost.h"
#include "core/basReportUtil.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "support/TempProgramFolder.h"
#include "support/app/PrintCapture.h"

#include <QPushButton>
#include <QRegularExpression>
#include <optional>

namespace {

class PayPrintTest : public PayListFixture {
protected:
    // The list's page set-up as the program ships it: A4 landscape.
    QByteArray IniText() const override { return DefaultIniText() + "\n[repStNoPayment2]\nOrientation=2\n"; }
    void SetUp() override
    {
        PayListFixture::SetUp();
        m_prints.emplace();
    }
    void TearDown() override
    {
        m_prints.reset();
        PayListFixture::TearDown();
    }
    static QStringList Texts(const PageModel &m, const QString &control) { return PrintCapture::Texts(m, control); }
    // The 見積番号 the grid shows, top to bottom.
    static QStringList EstNos(FlexGrid *g) { return Col(g, P::ColEstNo); }
    std::optional<PrintCapture> m_prints;
    std::vector<PageModel> &printed() { return m_prints->printed; }
};

// Two header sorts: the preview lists the estimates as the grid shows them, with the search's
// conditions, and without what the grid holds unsaved.
TEST_F(PayPrintTest, PreviewFollowsTheHeaderSorts)
{
    auto f = Open("3");
    f->SetOrderNm("");
    f->SetDateFrom("2025/10/01");
    f->SetProcKbnNm("完成後");
    FlexGrid *g = f->flxEstList;
    ScreenDriving::ClickHeader(g, P::ColCustNm);
    ScreenDriving::ClickHeader(g, P::ColCmpltDate);
    ScreenDriving::ClickHeader(g, P::ColCmpltDate);
    EXPECT_EQ(f->OrderText(), "[顧客見積情報].[完成実績日] DESC,[顧客情報].[名前1] ASC , [顧客情報].[名前2] ASC ");
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, 1, P::ColPayDate, "20260410")); // not stored: not printed

    PageModel pages;
    Msgs().ExpectModal("ReportPreview", [&pages](QDialog *d) {
        auto *preview = static_cast<ReportPreview *>(d);
        EXPECT_EQ(preview->windowTitle(), "未入金一覧");
        pages = preview->TheReport().Pages();
        EXPECT_GT(pages.pages.at(0).width, pages.pages.at(0).height);
        EXPECT_TRUE(preview->TheReport().SavePdf(ArtifactPath("repStNoPayment2_frmCsPayList.pdf")));
        return int(QDialog::Accepted);
    });
    f->cmdPrint[0]->click();
    Msgs().Verify();
    EXPECT_EQ(Texts(pages, "txtEstNo"), EstNos(g));
    EXPECT_EQ(Texts(pages, "lblProcKbn").first(), "完成後");
    EXPECT_EQ(Texts(pages, "lblDateFromTo").first(), "2025年10月01日から");
    EXPECT_TRUE(Texts(pages, "txtPayDate1").join("").isEmpty());
    EXPECT_TRUE(printed().empty());
}

// 印刷 asks 203 first: No prints nothing, Yes prints at once in the order of the sorts.
TEST_F(PayPrintTest, PrintAsksFirst)
{
    auto f = Open("2");
    FlexGrid *g = f->flxEstList;
    ScreenDriving::ClickHeader(g, P::ColEstPrice);
    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbNo);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    EXPECT_TRUE(printed().empty());

    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbYes);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(Texts(printed()[0], "txtEstNo"), EstNos(g));
    EXPECT_EQ(EstNos(g), (QStringList{"202500006", "202500005", "202500007"}));
}

// The printed list's 残高 is what the receivables ledger says is still owed: an estimate given a
// ledger 値引額 of 5,000 prints its total less the 値引額 and what it received, as the ledger's
// 売掛額 reads, and the list's sums count it so; once the bulk payment has received it, the
// ledger reads 0, the paid list holds what was received and the unpaid list no longer lists it.
TEST_F(PayPrintTest, BalanceIsWhatTheLedgerSaysIsOwed)
{
    Conn()->Execute("UPDATE [顧客見積請求] SET [領収金額] = 10000 WHERE [見積ID] = '0000000008'");
    Msgs().ExpectMsg(902, QStringLiteral("保存しました。"));
    ASSERT_TRUE(EnterLedgerDiscount(8, "5,000"));
    Msgs().Verify();
    EXPECT_EQ(EstValue(8, "見積総合計"), "45800");
    EXPECT_EQ(LedgerCell(8, frmCsUrikakeList::ColBalance), "30,800");
    EXPECT_EQ(ListsDisagree({8}), "");

    auto f = Open("9");
    const auto preview = [&](const QString &pdf) {
        PageModel pages;
        Msgs().ExpectModal("ReportPreview", [&pages, pdf](QDialog *d) {
            auto *preview = static_cast<ReportPreview *>(d);
            pages = preview->TheReport().Pages();
            EXPECT_TRUE(preview->TheReport().SavePdf(ArtifactPath(pdf)));
            return int(QDialog::Accepted);
        });
        f->cmdPrint[0]->click();
        Msgs().Verify();
        return pages;
    };
    PageModel pages = preview("repStNoPayment2_ledger_discount.pdf");
    const qsizetype at = Texts(pages, "txtEstNo").indexOf("202500008");
    ASSERT_GE(at, 0);
    const QStringList balances = Texts(pages, "txtEstBalance");
    EXPECT_EQ(balances.value(at).remove(QRegularExpression("[^0-9,-]")), "30,800");
    EXPECT_EQ(Texts(pages, "txtUtikin").value(at).remove(QRegularExpression("[^0-9,-]")), "10,000");
    // The list's total is the sum of the balances it prints.
    double sum = 0;
    for (const QString &b : balances)
        sum += QString(b).remove(QRegularExpression("[^0-9-]")).toDouble();
    EXPECT_EQ(Texts(pages, "txtAllEstBalanceTotalTL").value(0).remove(QRegularExpression("[^0-9-]")).toDouble(), sum);

    FlexGrid *g = f->flxEstList;
    ASSERT_TRUE(ScreenDriving::TypeInCell(g, RowOf(g, 8), P::ColPayDate, "2026/04/10"));
    PressExec(f.get());
    EXPECT_EQ(Claims(8), QStringList{"2026/04/10/40800"});
    EXPECT_EQ(LedgerCell(8, frmCsUrikakeList::ColBalance), "0");
    EXPECT_EQ(ListsDisagree({8}), "");
    pages = preview("repStNoPayment2_ledger_discount_paid.pdf");
    EXPECT_FALSE(Texts(pages, "txtEstNo").contains("202500008"));
}

// Printing repeats the search: when it finds nothing now, 122 "対象データ" and no preview.
TEST_F(PayPrintTest, NothingFoundAnyMore)
{
    auto f = Open("99");
    Conn()->Execute("UPDATE [顧客見積情報] SET [処理区分] = 1 WHERE [処理区分] = 99");
    Msgs().ExpectMsg(122, "対象データがありません。");
    f->cmdPrint[0]->click();
    Msgs().Verify();
    EXPECT_EQ(f->lblRecCnt->text(), "2件");
}

} // namespace
