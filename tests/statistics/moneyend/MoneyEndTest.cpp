// The paid list: the search screen, the read-only list on the record-set list frame (its
// columns, sorts and order text), its printout and its file read again from the database, and
// the menu buttons of the paid list and the paid export.
#include "support/app/ListFixture.h"
#include "support/app/ScreenDriving.h"
#include "support/TempProgramFolder.h"
#include "support/app/PrintCapture.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "billing/frmCsPaidSearch.h"
#include "core/basMain.h"
#include "core/basReportUtil.h"
#include "core/clsDbManager.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImValueBox.h"
#include "reports/clsReportManager.h"
#include "statistics/frmStMoneyEndList.h"
#include "statistics/frmStMoneyEndSearch.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <optional>

namespace {

using L = frmStMoneyEndList;

class MoneyEndTest : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        m_prints.emplace();
    }
    void TearDown() override
    {
        m_prints.reset();
        ListFixture::TearDown();
    }
    static QStringList Texts(const PageModel &m, const QString &control) { return PrintCapture::Texts(m, control); }
    std::optional<PrintCapture> m_prints;
    std::vector<PageModel> &printed() { return m_prints->printed; }
    static Recordset Search(const QString &from = QString(), const QString &to = QString())
    {
        clsReportManager builder;
        builder.Prepare(gDbManager->Connection());
        Recordset rs;
        int32_t count = 0;
        builder.GetStPaymentData(from, to, count, rs);
        return rs;
    }
    std::unique_ptr<L> Open(const QString &from = QString(), const QString &to = QString())
    {
        auto f = std::make_unique<L>();
        f->SetRecordset(Search(from, to));
        f->SetDateFrom(from);
        f->SetDateTo(to);
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }
    static QStringList Ids(FlexGrid *g)
    {
        QStringList out;
        for (const QString &id : ScreenDriving::GridColumn(g, L::CcEstId))
            out << QString::number(id.toLongLong());
        return out;
    }
};

// No dates: every paid estimate, one read-only row each with its ten columns; a from date after
// the to date finds nothing (122) and opens no list.
TEST_F(MoneyEndTest, SearchListsEveryPaidEstimate)
{
    frmStMoneyEndSearch s;
    s.Load();
    ASSERT_TRUE(s.Loaded());
    ScreenDriving::Activate(&s);
    EXPECT_EQ(s.windowTitle(), "入金済み検索");
    EXPECT_TRUE(s.idtDateFrom->IsNull());
    EXPECT_TRUE(s.grab().save(ArtifactPath("frmStMoneyEndSearch.png")));

    bool shown = false;
    Msgs().ExpectModal("frmStMoneyEndList", [&](QDialog *d) {
        auto *f = static_cast<L *>(d);
        FlexGrid *g = f->flxEstList;
        EXPECT_EQ(f->windowTitle(), "入金済み一覧");
        EXPECT_EQ(f->lblTitle->text(), "　入　金　済　み　一　覧");
        EXPECT_EQ(Ids(g), (QStringList{"1", "2", "3", "4"}));
        EXPECT_EQ(f->lblRecCnt->text(), "4件");
        EXPECT_EQ(ScreenDriving::RowTexts(g, 0, 2, 9),
                  (QStringList{"完成日", "状況", "顧客名称", "見積番号", "見積名称", "受注先", "見積金額", "入金日"}));
        QStringList shownRow;
        for (int c = 0; c <= 9; ++c)
            shownRow << g->DisplayText(1, c);
        EXPECT_EQ(shownRow, (QStringList{"1", "0000000001", "2025.05.16", "入金済", "山田　太郎", "202500001",
                                         "短下肢装具（プラスチック）", "北斗総合病院", "98,450", "2025/07/05"}));
        EXPECT_TRUE(g->ColHidden(L::CcEstId));
        EXPECT_FALSE(g->EditCell(1, L::CcEstNm));
        EXPECT_TRUE(f->grab().save(ArtifactPath("frmStMoneyEndList.png")));
        shown = true;
        return int(QDialog::Rejected);
    });
    s.cmdSearch->click();
    Msgs().Verify();
    EXPECT_TRUE(shown);

    s.idtDateFrom->SetValue("2025/09/15");
    s.idtDateTo->SetValue("2025/07/01");
    Msgs().ExpectMsg(122, "対象データがありません。");
    s.cmdSearch->click();
    Msgs().Verify();
}

// Amounts sort by value; sorting 見積金額, 顧客名称, 見積金額 puts 見積総合計 first in the order
// text, then the name pair; the file follows that order, with the rows as they are now in the
// database while the grid stays as searched.
TEST_F(MoneyEndTest, SortsOrderTheFile)
{
    auto f = Open("2025/07/01", "2025/09/30");
    FlexGrid *g = f->flxEstList;
    ScreenDriving::ClickHeader(g, L::CcEstPrice);
    EXPECT_EQ(ScreenDriving::GridColumn(g, L::CcEstPrice), (QStringList{"72600", "98450", "352000", "640200"}));
    ScreenDriving::ClickHeader(g, L::CcCustNm);
    ScreenDriving::ClickHeader(g, L::CcEstPrice);
    const QString order = f->OrderText();
    EXPECT_TRUE(order.startsWith("[顧客見積情報].[見積総合計] ")) << order.toStdString();
    EXPECT_TRUE(order.contains(",[顧客情報].[名前1] ASC , [顧客情報].[名前2] ASC ")) << order.toStdString();
    EXPECT_EQ(ScreenDriving::GridColumn(g, 0), (QStringList{"1", "2", "3", "4"}));

    Conn()->Execute("UPDATE [顧客見積情報] SET [見積名称] = '整形靴 再製作' WHERE [見積ID] = '0000000004'");
    const QString path = Folder().FilePath("入金済.csv");
    Msgs().ExpectFileDialog(path).ExpectMsg(902, "4件出力しました。");
    f->cmdCsv->click();
    Msgs().Verify();
    const QStringList lines = FromCp932(Folder().ReadFile("入金済.csv")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "\"入金年月日：\",\"2025年07月01日から2025年09月30日まで\"");
    const bool descending = order.startsWith("[顧客見積情報].[見積総合計] DESC");
    EXPECT_TRUE(lines[descending ? 1 : 4].contains("\"下腿義足（PTB式）\""));
    EXPECT_TRUE(lines[descending ? 4 : 1].contains("\"整形靴 再製作\""));
    EXPECT_TRUE(ScreenDriving::GridColumn(g, L::CcEstNm).contains("整形靴"));

    Conn()->Execute("UPDATE [顧客見積情報] SET [処理区分] = 2");
    Msgs().ExpectMsg(122, "出力データがありません。");
    f->cmdCsv->click();
    Msgs().Verify();
}

// 印刷 asks 203 and prints at once, プレビュー asks nothing; both read the rows again in the order
// of the sorts, so a claim changed after the search prints as it is now.
TEST_F(MoneyEndTest, PrintAndPreviewReadTheRowsAgain)
{
    auto f = Open();
    ScreenDriving::ClickHeader(f->flxEstList, L::CcEstPrice);
    Conn()->Execute("UPDATE [顧客見積請求] SET [請求金額] = 80000 WHERE [見積ID] = '0000000004'");

    Msgs().ExpectMsg(203, "印刷を開始しますか？", 7);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    EXPECT_TRUE(printed().empty());

    Msgs().ExpectMsg(203, "印刷を開始しますか？", 6);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    ASSERT_EQ(printed().size(), 1u);
    const QStringList estNos = Texts(printed()[0], "txtEstNo");
    EXPECT_EQ(estNos, (QStringList{"202500004", "202500001", "202500002", "202500003"}));
    EXPECT_EQ(Texts(printed()[0], "txtAskPrice1").value(0), "¥80,000");
    EXPECT_EQ(Texts(printed()[0], "lblDateFromTo"), QStringList{""});

    PageModel previewed;
    Msgs().ExpectModal("ReportPreview", [&previewed](QDialog *d) {
        previewed = static_cast<ReportPreview *>(d)->TheReport().Pages();
        return int(QDialog::Accepted);
    });
    f->cmdPrint[0]->click();
    Msgs().Verify();
    EXPECT_EQ(Texts(previewed, "txtEstNo"), estNos);
}

// The menu's 入金済み一覧 opens the paid list search, 入金ファイル出力 the paid export.
TEST_F(MoneyEndTest, MenuOpensBothSearches)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    const struct {
        int group;
        const char *button, *screen;
    } buttons[] = {{2, "cbStNyukin", "frmStMoneyEndSearch"}, {0, "cbPaidSearch", "frmCsPaidSearch"}};
    for (const auto &b : buttons) {
        menu->cbSelectMenu[size_t(b.group)]->click();
        auto *button = menu->findChild<QPushButton *>(b.button);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled());
        bool shown = false;
        Msgs().ExpectModal(b.screen, [&](QDialog *) {
            shown = true;
            return int(QDialog::Rejected);
        });
        button->click();
        Msgs().Verify();
        EXPECT_TRUE(shown) << b.button;
    }
}

} // namespace
