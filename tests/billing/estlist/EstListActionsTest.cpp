// The estimate list's actions in management mode, driven by control name: the estimate editor for
// editing and deleting (a stand-in editor, and the real one through the screen protocol), the four
// print buttons with the list laid out as it prints, and the file EstListCsv.
#include "EstListFixture.h"

#include "core/SharedInstances.h"
#include "core/basReportUtil.h"
#include "core/clsProfile.h"
#include "estimates/frmCsEstimate.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/report/preview/ReportPreview.h"
#include "support/ReadOnlyPath.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <functional>

namespace {

using L = frmCsEstimateList;

// The estimate list with a stand-in for the estimate editor: it records each opening and answers
// what the test's editor does (by default: closed without saving).
class StandInList : public frmCsEstimateList {
public:
    using Answer = EditorAnswer;
    std::function<Answer(int32_t mode, const QString &estId)> editor;
    QList<std::pair<int32_t, QString>> openings;

protected:
    EditorAnswer RunEstimateEditor(int32_t mode, const QString &estId) override
    {
        openings.append({mode, estId});
        return editor ? editor(mode, estId) : EditorAnswer{false, estId};
    }
};

class EstListActionsTest : public EstListFixture {
protected:
    void SetUp() override
    {
        EstListFixture::SetUp();
        InstallReportHooks();
        Report::SetPrintHook([this](Report &, const PageModel &m) { printed.push_back(m); });
    }
    void TearDown() override
    {
        Report::SetPrintHook(nullptr);
        Report::SetPreviewHook(nullptr);
        Report::SetErrorHandler(nullptr);
        EstListFixture::TearDown();
    }
    // The management screen on its estimate list.
    std::unique_ptr<StandInList> OnList()
    {
        auto f = Open<StandInList>(1);
        f->tabEstList->SetTab(L::TabEstimates);
        return f;
    }
    static int RowOf(frmCsEstimateList &f, const QString &estNo) { return int(ListedEstNos(f).indexOf(estNo)) + 1; }
    // The pages of the preview a print button opens.
    PageModel Previewed(frmCsEstimateList &f, int button)
    {
        PageModel pages;
        Msgs().ExpectModal("ReportPreview", [&pages](QDialog *d) {
            auto *preview = static_cast<ReportPreview *>(d);
            EXPECT_EQ(preview->windowTitle(), "見積データ一覧");
            pages = preview->TheReport().Pages();
            return int(QDialog::Accepted);
        });
        f.cmdPrint[size_t(button)]->click();
        Msgs().Verify();
        return pages;
    }
    // A control's texts over every page.
    static QStringList Texts(const PageModel &m, const QString &control)
    {
        QStringList out;
        for (const Page &p : m.pages)
            out << p.TextsOf(control);
        return out;
    }
    // The top rules of the 受注先 cells over every page.
    static std::vector<BorderStyle> TopRules(const PageModel &m)
    {
        std::vector<BorderStyle> out;
        for (const Page &p : m.pages)
            for (const PageItem *i : p.ItemsOf("txtOrder"))
                out.push_back(i->border[EdgeTop]);
        return out;
    }
    std::vector<PageModel> printed;
};

// 編集 and a double-click on a data row open the editor for editing (a double-click on the header
// row opens nothing); a save rewrites the row in its place (row number and position kept, even
// where the sorted column changed), the editor closed without saving leaves it as it was.
TEST_F(EstListActionsTest, EditRewritesTheRowInPlace)
{
    auto f = OnList();
    FlexGrid *g = f->flxEstList;
    ScreenDriving::ClickHeader(g, L::EcEstSum);
    const int row = RowOf(*f, "12"); // 980,000: the last row
    ASSERT_EQ(row, 19);
    QStringList before;
    for (int c = 0; c < L::EcCount; ++c)
        before << g->TextMatrix(row, c);

    // Closed without saving, though the stored estimate changed meanwhile.
    Conn()->Execute("UPDATE [顧客見積情報] SET [見積総合計] = 1000, [見積名称] = '大腿義足（吸着式） 再製作', "
                    "[処理区分] = 4, [製品コード] = 'KAFO1' WHERE [見積ID] = '0000000012'");
    g->SetRow(row);
    f->cmdEdit->click();
    ASSERT_EQ(f->openings.size(), 1);
    EXPECT_EQ(f->openings[0], (std::pair<int32_t, QString>{1, "0000000012"}));
    for (int c = 0; c < L::EcCount; ++c)
        EXPECT_EQ(g->TextMatrix(row, c), before[c]) << c;

    // Saved: the row shows the stored values where it stood.
    f->editor = [](int32_t, const QString &id) { return StandInList::Answer{true, id}; };
    emit g->DblClick(row, L::EcEstNm);
    ASSERT_EQ(f->openings.size(), 2);
    EXPECT_FALSE(f->Cancel()); // a double-click chooses, also in management mode
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(g->TextMatrix(row, 0), "19");
    EXPECT_EQ(g->TextMatrix(row, L::EcEstId), "0000000012");
    EXPECT_EQ(g->TextMatrix(row, L::EcEstNm), "大腿義足（吸着式） 再製作");
    EXPECT_EQ(g->TextMatrix(row, L::EcEstSum), "1000");
    EXPECT_EQ(g->TextMatrix(row, L::EcProductCd), "KAFO1");
    EXPECT_EQ(g->TextMatrix(row, L::EcStage), "仮合後");
    EXPECT_EQ(g->TextMatrix(row, L::EcName), "佐藤 健");
    EXPECT_EQ(g->TextMatrix(row, L::EcOrder), "港南中央病院");
    EXPECT_EQ(g->Rows(), 20);
    EXPECT_EQ(g->TextMatrix(0, L::EcEstSum), "金額 ▲");
    EXPECT_EQ(g->TextMatrix(row - 1, L::EcEstId), "0000000015"); // 365,000

    emit g->DblClick(0, L::EcEstNm);
    EXPECT_EQ(f->openings.size(), 2);

    // An estimate without a chart is written again too (its keys read as numbers).
    const int r25 = RowOf(*f, "25");
    g->SetRow(r25);
    f->cmdEdit->click();
    EXPECT_EQ(g->TextMatrix(r25, L::EcName), "鈴木 美咲");
    EXPECT_EQ(g->TextMatrix(r25, L::EcOrder), "");
}

// 削除 opens the editor for deleting; once it deleted, the row goes, the rows below are renumbered
// and the count follows; deleting the only estimate leaves the header row and "0件".
TEST_F(EstListActionsTest, DeleteRemovesTheRow)
{
    auto f = OnList();
    FlexGrid *g = f->flxEstList;
    const int row = RowOf(*f, "12");
    g->SetRow(row);
    f->cmdDelete->click(); // the editor closed without deleting
    EXPECT_EQ(f->openings.back(), (std::pair<int32_t, QString>{2, "0000000012"}));
    EXPECT_EQ(g->Rows(), 20);

    f->editor = [this](int32_t mode, const QString &id) {
        EXPECT_EQ(mode, 2);
        Conn()->Execute("DELETE FROM [顧客見積情報] WHERE [見積ID] = '" + id + "'");
        return StandInList::Answer{true, id};
    };
    f->cmdDelete->click();
    EXPECT_EQ(g->Rows(), 19);
    EXPECT_EQ(f->txtEstCnt->text(), "18件");
    EXPECT_EQ(RowOf(*f, "12"), 0);
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), QString::number(r));

    auto one = Open<StandInList>(1);
    one->txtEstNo->SetText("202600013");
    one->tabEstList->SetTab(L::TabEstimates);
    ASSERT_EQ(one->txtEstCnt->text(), "1件");
    one->editor = f->editor;
    one->cmdDelete->click();
    EXPECT_EQ(one->flxEstList->Rows(), 1);
    EXPECT_EQ(one->txtEstCnt->text(), "0件");
    one->cmdDelete->click(); // no row: nothing opens
    EXPECT_EQ(one->openings.size(), 1);
}

// The real editor, through the screen protocol: it gets the mode and the 見積ID, is loaded and shown
// modally; closed without deleting, the list stays as it was; once it deleted, the row goes.
TEST_F(EstListActionsTest, TheEstimateEditorOpensThroughTheScreenProtocol)
{
    auto f = Open(1);
    f->tabEstList->SetTab(L::TabEstimates);
    f->flxEstList->SetRow(RowOf(*f, "5"));
    Msgs().ExpectModal("frmCsEstimate", [](QDialog *d) {
        auto *e = static_cast<frmCsEstimate *>(d);
        EXPECT_EQ(e->EditMode(), 2);
        EXPECT_EQ(e->EstId(), "0000000005");
        EXPECT_EQ(e->lblEstNo->text(), "202500005");
        return int(QDialog::Rejected);
    });
    f->cmdDelete->click();
    Msgs().Verify();
    EXPECT_EQ(f->flxEstList->Rows(), 20);
    EXPECT_EQ(f->txtEstCnt->text(), "19件");

    // Deleted in the editor: the row goes.
    Msgs().ExpectModal("frmCsEstimate", [this](QDialog *d) {
        auto *e = static_cast<frmCsEstimate *>(d);
        Msgs().ExpectMsg(202, QString(), vbYes);
        Msgs().ExpectMsg(902, "削除しました。");
        e->cmdDel->click();
        EXPECT_TRUE(e->Updated());
        return int(QDialog::Accepted);
    });
    f->cmdDelete->click();
    Msgs().Verify();
    EXPECT_EQ(f->flxEstList->Rows(), 19);
    EXPECT_EQ(f->txtEstCnt->text(), "18件");
    EXPECT_EQ(RowOf(*f, "5"), 0);
    EXPECT_EQ(EstNos("[顧客見積情報].[見積ID] = '0000000005'"), QStringList());
}

// 印刷 and 無し印刷 ask 203 and print at once; プレビュー and 無しプレビュー preview without asking;
// the two 無し buttons leave every price empty. A No to 203 prints nothing.
TEST_F(EstListActionsTest, FourPrintButtons)
{
    auto f = OnList();
    const PageModel preview = Previewed(*f, 0);
    EXPECT_EQ(Texts(preview, "txtEstName").size(), 19);
    EXPECT_TRUE(Texts(preview, "Field3").contains("¥980,000"));

    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbYes);
    f->cmdPrint[1]->click();
    Msgs().Verify();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(Texts(printed[0], "Field3"), Texts(preview, "Field3"));

    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbYes);
    f->cmdPrint[2]->click();
    Msgs().Verify();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(Texts(printed[1], "txtEstName"), Texts(preview, "txtEstName"));
    EXPECT_EQ(Texts(printed[1], "Field3"), QStringList(19, QString()));

    const PageModel without = Previewed(*f, 3);
    EXPECT_EQ(Texts(without, "Field3"), QStringList(19, QString()));
    EXPECT_EQ(Texts(without, "txtAddr"), Texts(preview, "txtAddr"));

    for (int i : {1, 2}) {
        Msgs().ExpectMsg(203, "印刷を開始しますか？", vbNo);
        f->cmdPrint[size_t(i)]->click();
        Msgs().Verify();
    }
    EXPECT_EQ(printed.size(), 2u);
}

// An empty list: 122 "印刷対象データ" from every print button, nothing else.
TEST_F(EstListActionsTest, NothingToPrint)
{
    auto f = Open(1);
    f->txtName1->SetText("該当者なし");
    f->tabEstList->SetTab(L::TabEstimates);
    // The preset stages leave 入金済 out: the message says so.
    for (int i = 0; i < 4; ++i) {
        Msgs().ExpectMsg(
            122,
            "印刷対象データがありません。\n\n次の条件でも絞り込んでいます。見つからないときは条件を変えてください。\n"
            "・作業状況：「入金済」にチェックがないため、入金済の見積は含みません");
        f->cmdPrint[size_t(i)]->click();
        Msgs().Verify();
    }
    Msgs().SaveLastPng("frmCsEstimateList_NothingToPrint.png");
    // With 入金済 ticked there is nothing to add.
    f->tabEstList->SetTab(L::TabConditions);
    f->chkProcKbn[1]->setChecked(true);
    f->tabEstList->SetTab(L::TabEstimates);
    Msgs().ExpectMsg(122, "印刷対象データがありません。");
    f->cmdPrint[0]->click();
    Msgs().Verify();
    EXPECT_TRUE(printed.empty());
}

// The print reads the estimates again in the order of the header sorts: sorted by 受注先 last, a
// double rule above each further 受注先; sorted by another column last, none. The 法別 names of
// InsName leave their estimates out of the print, not out of the grid; when every row is left
// out, an empty list prints.
TEST_F(EstListActionsTest, PrintFollowsTheSortsAndTheExclusion)
{
    auto f = OnList();
    ScreenDriving::ClickHeader(f->flxEstList, L::EcOrder);
    const PageModel byOrder = Previewed(*f, 0);
    const QStringList orders = Texts(byOrder, "txtOrder");
    EXPECT_EQ(orders, Col(f->flxEstList, L::EcOrder)); // the grid's order
    const std::vector<BorderStyle> rules = TopRules(byOrder);
    ASSERT_EQ(rules.size(), 19u);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(rules[size_t(i)], i > 0 && orders[i] != orders[i - 1] ? BorderStyle::Double : BorderStyle::Dashed)
            << i << " " << orders[i].toStdString();

    ScreenDriving::ClickHeader(f->flxEstList, L::EcEstSum);
    const PageModel bySum = Previewed(*f, 3);
    for (BorderStyle b : TopRules(bySum))
        EXPECT_EQ(b, BorderStyle::Dashed);

    // 労災: estimates 6 and 25.
    clsProfile().SaveValue("EstExclusion", "InsName", "労災");
    auto g = OnList();
    EXPECT_EQ(g->txtEstCnt->text(), "19件");
    const PageModel excluded = Previewed(*g, 0);
    EXPECT_EQ(Texts(excluded, "txtEstName").size(), 17);
    EXPECT_FALSE(Texts(excluded, "txtEstName").contains("足底装具"));

    g->txtEstNo->SetText("202500006");
    g->tabEstList->SetTab(L::TabConditions);
    g->tabEstList->SetTab(L::TabEstimates);
    ASSERT_EQ(g->txtEstCnt->text(), "1件");
    const PageModel none = Previewed(*g, 0);
    ASSERT_EQ(none.PageCount(), 1);
    EXPECT_TRUE(Texts(none, "txtOrder").isEmpty());
    EXPECT_EQ(Texts(none, "lblTitle"), QStringList{"見積データ一覧"});
}

// EstListCsv: every estimate of the conditions in 見積ID order whatever the grid's sort and the
// exclusion, customer fields empty for an estimate without a customer, a double quote inside a
// value doubled, CP932 with CR LF; then 902 with the count, and the folder and name kept.
TEST_F(EstListActionsTest, CsvEqualsTheGoldenFile)
{
    Conn()->Execute("UPDATE [顧客情報] SET [名前2] = 'Mary \"Molly\"' WHERE [顧客ID] = '00000005'");
    clsProfile().SaveValue("EstExclusion", "InsName", "労災");
    auto f = Open(1);
    for (auto &[stage, box] : f->chkProcKbn)
        box->setChecked(stage == 1 || stage == 2);
    f->tabEstList->SetTab(L::TabEstimates);
    ScreenDriving::ClickHeader(f->flxEstList, L::EcEstSum);

    const QString path = Folder().FilePath("export/見積一覧.csv");
    QDir().mkpath(Folder().FilePath("export"));
    Msgs().ExpectFileDialog(path, [](const FileDialogRequest &r) {
        EXPECT_EQ(r.FilterIndex, 3);
        EXPECT_TRUE(r.ConfirmOverwrite);
    });
    Msgs().ExpectMsg(902, "8件出力しました。");
    f->cmdCsv->click();
    Msgs().Verify();

    QFile golden(QStringLiteral(KELMORA_SOURCE_DIR "/tests/billing/estlist/golden/EstListCsv.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(Folder().ReadFile("export/見積一覧.csv"), golden.readAll());
    EXPECT_EQ(QDir(Folder().FilePath("export")).entryList(QDir::Files | QDir::Hidden), QStringList{"見積一覧.csv"});
    EXPECT_EQ(clsProfile().GetValue("SaveFile", "EstCsvFile", ""), "見積一覧.csv");
    EXPECT_EQ(clsProfile().GetValue("SaveFile", "EstCsvPath", ""), Folder().FilePath("export") + "/");

    // A cancelled dialog writes nothing.
    Msgs().ExpectFileDialog(QString());
    f->cmdCsv->click();
    Msgs().Verify();
}

// A folder that takes no file: 901 names the file, no 902, the earlier file stays whole and no
// temporary file is left. No estimate at all: 122 "出力データ" and no dialog.
TEST_F(EstListActionsTest, CsvThatCannotBeWrittenOrHasNothing)
{
    auto f = OnList();
    const QString folder = Folder().FilePath("readonly");
    QDir().mkpath(folder);
    Folder().WriteFile("readonly/EstList.csv", "earlier\r\n");
    {
        ReadOnlyPath readOnly(folder);
        if (!readOnly.Holds())
            GTEST_SKIP() << "cannot make a folder read-only here";
        const QString path = folder + "/EstList.csv";
        Msgs().ExpectFileDialog(path);
        Msgs().ExpectMsg(901, "ファイル '" + QDir::toNativeSeparators(path) +
                                  "' に書き込めません。アクセスが許可されていません。");
        f->cmdCsv->click();
        Msgs().Verify();
    }
    EXPECT_EQ(Folder().ReadFile("readonly/EstList.csv"), QByteArray("earlier\r\n"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"EstList.csv"});

    f->txtName1->SetText("該当者なし");
    Msgs().ExpectMsg(122, "出力データがありません。");
    f->cmdCsv->click();
    Msgs().Verify();
}

// A long file: the count with a thousands separator.
TEST_F(EstListActionsTest, CsvCountOfALongFile)
{
    Conn()->BeginTrans();
    for (int i = 1; i <= 1215; ++i)
        Conn()->Execute(
            QStringLiteral("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号],[見積名称],"
                           "[処理区分],[見積総合計]) VALUES ('%1','00000003',1,1,'%2','足底装具',2,30800)")
                .arg(1000 + i, 10, 10, QLatin1Char('0'))
                .arg(202600100 + i));
    Conn()->CommitTrans();
    auto f = OnList();
    EXPECT_EQ(f->txtEstCnt->text(), "1,234件");
    Msgs().ExpectFileDialog(Folder().FilePath("long.csv"));
    Msgs().ExpectMsg(902, "1,234件出力しました。");
    f->cmdCsv->click();
    Msgs().Verify();
    EXPECT_EQ(Folder().ReadFile("long.csv").count("\r\n"), 1235);
}

} // namespace
