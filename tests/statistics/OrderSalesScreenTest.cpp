// The screen of the sales list per ordering institution (frmStOrderSales) driven by control name
// on the list fixture: it opens empty; a picked code fills the name, which heads the printout;
// the dates go to the list; 印刷 asks 203 first and No reads nothing; nothing found shows 122.
#include "reports/lists/ListLayoutFixture.h"
#include "support/app/PrintCapture.h"
#include "support/app/ScreenDriving.h"

#include "core/basReportUtil.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "statistics/frmStOrderSales.h"
#include "ui/frmSelectList.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

class OrderSalesScreenTest : public ListLayoutFixture {
protected:
    QByteArray IniText() const override { return ShippedIniText(); }
    void SetUp() override
    {
        ListLayoutFixture::SetUp();
        capture = std::make_unique<PrintCapture>();
    }
    void TearDown() override
    {
        capture.reset();
        ListLayoutFixture::TearDown();
    }
    std::unique_ptr<frmStOrderSales> Open()
    {
        auto f = std::make_unique<frmStOrderSales>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }
    // The pages of the preview 0 opens.
    PageModel Previewed(frmStOrderSales &f)
    {
        PageModel pages;
        Msgs().ExpectModal("ReportPreview", [&pages](QDialog *d) {
            auto *preview = static_cast<ReportPreview *>(d);
            EXPECT_EQ(preview->windowTitle(), "受注先別売上一覧");
            pages = preview->TheReport().Pages();
            return int(QDialog::Accepted);
        });
        f.cmdPrint[0]->click();
        Msgs().Verify();
        return pages;
    }
    static QStringList Texts(const PageModel &m, const QString &control) { return PrintCapture::Texts(m, control); }
    std::unique_ptr<PrintCapture> capture;
};

// The screen as it opens: captions, the note, every box empty.
TEST_F(OrderSalesScreenTest, OpensEmptyWithItsCaptions)
{
    auto f = Open();
    EXPECT_EQ(f->windowTitle(), "受注先別売上一覧");
    EXPECT_EQ(f->lblTitle->text(), "受注先別売上一覧");
    EXPECT_EQ(f->fraNoUsed->title(), "抽出条件");
    EXPECT_EQ(f->Label1->text(), "※完成年月日を指定しない場合には、完成後の全てが対象となります。");
    EXPECT_EQ(f->cmdPrint[0]->text(), "プレビュー(&I)");
    EXPECT_EQ(f->cmdPrint[1]->text(), "印刷(&P)");
    EXPECT_EQ(f->cmdClose->text(), "閉じる(&X)");
    EXPECT_EQ(f->cmdOrderSelect->text(), "▼");
    EXPECT_TRUE(f->txtOrderCd->Text().isEmpty());
    EXPECT_TRUE(f->txtOrderNm->Text().isEmpty());
    EXPECT_TRUE(f->idtDateFrom->IsNull());
    EXPECT_TRUE(f->idtDateTo->IsNull());
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmStOrderSales.png")));
}

// A code typed and left: the one institution it begins fills the name; the preview lists that
// institution's estimates, the name heading the page; the dates bound the completions.
TEST_F(OrderSalesScreenTest, PickedCodeFillsTheNameThatHeadsThePrintout)
{
    auto f = Open();
    ScreenDriving::Visit(f->txtOrderCd, f->idtDateFrom, [&] { f->txtOrderCd->SetText("B2"); });
    EXPECT_EQ(f->txtOrderCd->Text(), "B200");
    EXPECT_EQ(f->txtOrderNm->Text(), "桜ヶ丘整形外科クリニック");
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmStOrderSales_conditions.png")));

    PageModel pages = Previewed(*f);
    EXPECT_EQ(Texts(pages, "lblOrder"), QStringList{"桜ヶ丘整形外科クリニック"});
    EXPECT_EQ(Texts(pages, "txtEstNo"), (QStringList{"202500002", "202500008"}));
    EXPECT_EQ(Texts(pages, "lblFixed30"), QStringList{"小　計"});

    f->idtDateTo->SetDate(QDate(2025, 12, 31));
    pages = Previewed(*f);
    EXPECT_EQ(Texts(pages, "lblDateFromTo"), QStringList{"2025年12月31日まで"});
    EXPECT_EQ(Texts(pages, "txtEstNo"), QStringList{"202500002"});
    // The conditions stay for a further run.
    EXPECT_EQ(f->txtOrderCd->Text(), "B200");
}

// 印刷 asks 203: No reads nothing (no 122 for conditions that find nothing); nothing found: 122
// "対象データ" from either button and no report; Yes with rows prints at once.
TEST_F(OrderSalesScreenTest, PrintAsksFirstAndNothingFoundSays122)
{
    auto f = Open();
    f->txtOrderNm->SetText("該当なし");
    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbNo);
    f->cmdPrint[1]->click();
    Msgs().Verify();

    Msgs().ExpectMsg(122, "対象データがありません。");
    f->cmdPrint[0]->click();
    Msgs().Verify();
    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbYes);
    Msgs().ExpectMsg(122, "対象データがありません。");
    f->cmdPrint[1]->click();
    Msgs().Verify();
    EXPECT_TRUE(capture->printed.empty());

    f->txtOrderNm->SetText("");
    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbYes);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    ASSERT_EQ(capture->printed.size(), 1u);
    EXPECT_EQ(Texts(capture->printed[0], "txtEstNo").size(), 9);
    EXPECT_EQ(Texts(capture->printed[0], "lblOrder"), QStringList{""});
}

// A failure while reading (the claims table gone) is reported with 901; no report opens and the
// screen stays usable.
TEST_F(OrderSalesScreenTest, AReadingErrorIsReported)
{
    auto f = Open();
    Conn()->ExecuteScript("DROP TABLE [顧客見積請求];");
    Msgs().ExpectMsg(901);
    f->cmdPrint[0]->click();
    Msgs().Verify();
    EXPECT_TRUE(f->cmdPrint[0]->isEnabled());
}

} // namespace
