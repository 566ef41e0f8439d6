// The two template printouts laid out from the data builder's rows: the template document
// (40 lines a page, a template per page group, blank fill, font fit, totals in every footer)
// and the template list; their page models, the print tool and the PDFs people look at; and
// both printed on paper through a real print queue.
#include "support/app/PriceFixture.h"

#include "core/basReportUtil.h"
#include "core/clsProfile.h"
#include "platform/db/Connection.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "reports/clsReportManager.h"
#include "support/TempProgramFolder.h"
#include "support/TestMount.h"
#include "support/app/RealPrint.h"
#include "templates/TemplateSeed.h"
#include "reports/templates/basMstEstPrint.h"
#include "reports/templates/repMstEstList.h"
#include "reports/templates/repMstEstimate.h"

#include <QAction>
#include <QScopeGuard>
#include <unistd.h>

namespace {

constexpr int kLeftEst = 748;  // left margin of repMstEstimate
constexpr int kLeftList = 808; // left margin of repMstEstList

// The document, keeping the group key of every line it delivers.
class EstimateProbe : public repMstEstimate {
public:
    QStringList keys;

protected:
    void FetchData(bool &eof) override
    {
        repMstEstimate::FetchData(eof);
        if (!eof)
            keys << Fields("GrpKey").Value();
    }
};

class PrintoutsTest : public PriceFixture {
protected:
    void SetUp() override
    {
        PriceFixture::SetUp();
        Conn()->Execute("UPDATE [システム設定] SET [設定値] = '8' WHERE [No] = 2");
        Report::SetErrorHandler([this](const AppError &e) { errors << e.Description(); });
    }
    void TearDown() override
    {
        Report::SetErrorHandler(nullptr);
        Report::SetPrintHook(nullptr);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        PriceFixture::TearDown();
    }
    // A template of n element lines (110 yen each, quantity 1) and, with a part form, one part
    // line: n + 5 lines, one more with the part.
    void Lines(const QString &id, const QString &cd, int n, const QString &partsForm = QString())
    {
        TemplateSeed::Header(Conn(), id, cd, "行数" + QString::number(n), "1000", "2000", QString::number(110 * n));
        for (int i = 1; i <= n; ++i)
            TemplateSeed::Mk(Conn(), id, 1, i, "要素" + QString::number(i), "材料", "1", "100", "100", "110");
        if (!partsForm.isEmpty())
            TemplateSeed::Cp(Conn(), id, 1, 1, "部品", partsForm, "メーカー", "P-1", "1", "0");
    }
    Recordset EstimateRows(const QString &where = QString())
    {
        Recordset rs;
        clsReportManager().GetMstEstimateData(where, rs);
        return rs;
    }
    Recordset ListRows()
    {
        Recordset rs;
        clsReportManager().GetMstEstListData(QString(), rs);
        return rs;
    }
    // The texts of a control on a page, blank lines left out.
    static QStringList Filled(const Page &p, const QString &control)
    {
        QStringList out;
        for (const QString &t : p.TextsOf(control))
            if (!t.isEmpty())
                out << t;
        return out;
    }
    static const PageItem *First(const Page &p, const QString &control)
    {
        const auto items = p.ItemsOf(control);
        return items.empty() ? nullptr : items.front();
    }
    QStringList errors;
};

TEST_F(PrintoutsTest, DocumentOfATwoItemTemplate)
{
    TemplateSeed::ProductTemplate(Conn());
    repMstEstimate rep;
    rep.SetRecordset(EstimateRows());
    ASSERT_TRUE(rep.Run());
    EXPECT_EQ(rep.Caption, "見積マスタ");
    EXPECT_EQ(rep.WindowState, 2);
    ASSERT_EQ(rep.Pages().PageCount(), 1);
    const Page &p = rep.Pages().pages[0];

    // Heading: title, working date, code and name, column heads.
    EXPECT_EQ(p.TextsOf("lblTitle"), QStringList{"マスタ見積"});
    EXPECT_EQ(p.TextsOf("lblPrtDate"), QStringList{"2026年 4 月 1 日"});
    EXPECT_EQ(p.TextsOf("txtProductCd"), QStringList{"L-100"});
    EXPECT_EQ(p.TextsOf("txtProductNm"), QStringList{"長下肢装具・大腿義足セット"});
    EXPECT_EQ(p.TextsOf("lblFixed7"), QStringList{"１５歳以上の金額"});

    // Forty detail lines: fourteen of the template, the rest blank.
    EXPECT_EQ(p.TextsOf("txtPrice").size(), 40);
    EXPECT_EQ(Filled(p, "txtElmt"), (QStringList{"基本価格", "加算", "支柱", "半月", "基本価格", "ソケット",
                                                 "完成用部品", "足継手", "膝継手", "足部"}));
    EXPECT_EQ(Filled(p, "txtItem"), (QStringList{"下肢装具", "殻構造義足"}));
    EXPECT_EQ(Filled(p, "txtPickStyle"), QStringList{"採型"});
    EXPECT_EQ(Filled(p, "txtMaterials"), (QStringList{"膝継手（遊動式）", "両側金属支柱", "金属", "熱硬化性樹脂"}));
    EXPECT_EQ(Filled(p, "txtPartsForm"), (QStringList{"遊動", "単軸", "SACH足"}));
    EXPECT_EQ(Filled(p, "txtSumTitle"), (QStringList{"小　　　計", "小　　　計", "消費税相当額", "合　　　計"}));
    // Zeros print nothing: the sum lines have no quantity and no unit price.
    EXPECT_EQ(Filled(p, "txtSuryo"), (QStringList{"1", "1", "2", "1", "1", "1", "2", "1", "1"}));
    EXPECT_EQ(Filled(p, "txtUnit").mid(0, 3), (QStringList{"60,000", "12,000", "20,000"}));
    EXPECT_EQ(Filled(p, "txtPrice"), (QStringList{"60,000", "12,000", "40,000", "5,000", "150,000", "40,000", "307,000",
                                                  "12,000", "50,000", "20,000", "82,000", "31,120", "420,120"}));
    // Footer: the three totals with tax.
    EXPECT_EQ(p.TextsOf("txtPriceSmall"), QStringList{"407,700"});
    EXPECT_EQ(p.TextsOf("txtPriceMiddle"), QStringList{"415,584"});
    EXPECT_EQ(p.TextsOf("txtPriceBig"), QStringList{"420,120"});
    EXPECT_EQ(p.TextsOf("lblFixed11"), QStringList{"総  合  計"});

    // Places as designed: the columns from the left margin, one line every 285 twips.
    struct At {
        const char *control;
        int left;
    } columns[] = {{"txtElmt", 0},         {"txtItem", 1800},      {"txtPickKbn", 3420}, {"txtName", 4530},
                   {"txtPickStyle", 6270}, {"txtPartsForm", 1800}, {"txtMakerNm", 4575}, {"txtPartsCd", 5820},
                   {"txtSuryo", 7340},     {"txtUnit", 7945},      {"txtPrice", 9155},   {"lblFixed3", 0},
                   {"lblFixed4", 7365},    {"lblFixed7", 7965},    {"lblFixed5", 7970},  {"lblFixed6", 9180},
                   {"txtPriceBig", 9220}};
    for (const At &a : columns) {
        const PageItem *it = First(p, a.control);
        ASSERT_NE(it, nullptr) << a.control;
        EXPECT_EQ(it->rect.left(), kLeftEst + a.left) << a.control;
        EXPECT_EQ(it->family, "IPAGothic") << a.control;
    }
    const auto prices = p.ItemsOf("txtPrice");
    EXPECT_EQ(prices[1]->rect.top() - prices[0]->rect.top(), 285);
    // The footer stands below the fortieth line.
    EXPECT_GE(First(p, "txtPriceBig")->rect.top(), prices.back()->rect.bottom());

    EXPECT_TRUE(rep.SavePdf(ArtifactPath("repMstEstimate.pdf")));
}

TEST_F(PrintoutsTest, LongTextsCondenseIntoTheirBoxes)
{
    // Beside an ordinary template, one whose texts outgrow their boxes: a 名称 of more than 20
    // characters, a maker name of more than 16, a long part name and form. The whole list prints,
    // every text stays in its own box and a text wider than its box is condensed or set smaller to fit it, so
    // neighbouring texts neither overprint nor lose their ends.
    TemplateSeed::ProductTemplate(Conn());
    const QString name = "長下肢装具（両側金属支柱・膝継手リングロック・足継手ダブルクレンザック）";
    const QString maker = "架空医療機器工業株式会社 義肢装具事業部 東日本営業所";
    const QString part = "足継手ダブルクレンザック（調整式・ステンレス製・左右一組）";
    const QString form = "DK-2000R ステンレス 左右一組 調整ねじ付き 補修部品共";
    TemplateSeed::Header(Conn(), "00000002", "L-200",
                         "長下肢装具 両側支柱 膝継手リングロック 足継手ダブルクレンザック 左右", "90000", "90000",
                         "90000");
    TemplateSeed::Item(Conn(), "00000002", 1, "下肢装具", "長下肢装具（両側支柱・リングロック）", name, "両側支柱",
                       "1");
    TemplateSeed::Mk(Conn(), "00000002", 1, 1, "基本価格", QString(), "1", "60000", "60000", "60000");
    TemplateSeed::Cp(Conn(), "00000002", 1, 1, part, form, maker, "DK-2000R-STAINLESS-PAIR-01", "1", "30000");

    repMstEstimate rep;
    rep.SetRecordset(EstimateRows());
    ASSERT_TRUE(rep.Run());
    ASSERT_EQ(rep.Pages().PageCount(), 2);
    const Page &ordinary = rep.Pages().pages[0];
    const Page &longer = rep.Pages().pages[1];
    EXPECT_EQ(Filled(longer, "txtName"), QStringList{name});
    EXPECT_EQ(Filled(longer, "txtMakerNm"), QStringList{maker});
    EXPECT_EQ(Filled(longer, "txtElmt"), (QStringList{"基本価格", "完成用部品", part}));
    EXPECT_EQ(Filled(longer, "txtPartsForm"), QStringList{form});
    for (const char *control : {"txtName", "txtMakerNm", "txtElmt", "txtPartsForm", "txtPartsCd", "txtPickKbn"})
        EXPECT_EQ(First(longer, control)->rect, First(ordinary, control)->rect) << control;
    // Fitted: condensed, or set smaller on the lines the row holds (kept clear of its rules).
    const auto fitted = [&](const Page &p, const QString &text) {
        for (const PageItem &it : p.items)
            if (it.text == text)
                return !it.overflow && (it.condense < 1.0 || it.size < First(ordinary, it.name)->size);
        return false;
    };
    for (const QString &text : {QString("長下肢装具（両側支柱・リングロック）"), name, maker, part, form,
                                QString("DK-2000R-STAINLESS-PAIR-01")})
        EXPECT_TRUE(fitted(longer, text)) << text.toStdString();
    EXPECT_FALSE(fitted(longer, "基本価格"));
    EXPECT_TRUE(rep.SavePdf(ArtifactPath("repMstEstimate_long_texts.pdf")));

    repMstEstList list;
    list.SetRecordset(ListRows());
    ASSERT_TRUE(list.Run());
    EXPECT_EQ(list.Pages().pages[0].TextsOf("txtProductCd"), (QStringList{"L-100", "L-200"}));
}

TEST_F(PrintoutsTest, FortyLinesAPageEachTemplateOnItsOwnPages)
{
    Lines("00000123", "A", 35);                    // 40 lines: one full page
    Lines("00000124", "B", 35, "ABCDEFGHIJKLMNO"); // 41 lines: two pages
    Lines("00000125", "C", 1, "両側支柱型式名");   // 7 lines
    EstimateProbe rep;
    rep.SetRecordset(EstimateRows());
    ASSERT_TRUE(rep.Run());
    const PageModel &m = rep.Pages();
    ASSERT_EQ(m.PageCount(), 4);
    const QStringList heads{"A", "B", "B", "C"};
    const int filled[] = {40, 40, 1, 7};
    for (int i = 0; i < 4; ++i) {
        const Page &p = m.pages[static_cast<size_t>(i)];
        EXPECT_EQ(p.TextsOf("txtProductCd"), QStringList{heads[i]}) << i;
        EXPECT_EQ(p.TextsOf("txtPrice").size(), 40) << i;
        // Every real line names an element or a sum.
        EXPECT_EQ(Filled(p, "txtElmt").size() + Filled(p, "txtSumTitle").size(), filled[i]) << i;
    }
    // B's second page holds its grand total alone; both pages show the totals with tax.
    EXPECT_EQ(m.pages[1].TextsOf("txtPriceBig"), m.pages[2].TextsOf("txtPriceBig"));
    EXPECT_EQ(m.pages[1].TextsOf("txtPriceSmall"), QStringList{"1,080"});
    EXPECT_EQ(m.pages[2].TextsOf("txtPriceBig"), QStringList{"4,158"});

    // Group keys: the 製品ID as a number and the page in three digits; blank lines keep the
    // key of the last real line.
    ASSERT_EQ(rep.keys.size(), 160);
    EXPECT_EQ(rep.keys[0], "123001");
    EXPECT_EQ(rep.keys[39], "123001");
    EXPECT_EQ(rep.keys[40], "124002");
    EXPECT_EQ(rep.keys[80], "124003");
    EXPECT_EQ(rep.keys[81], "124003");
    EXPECT_EQ(rep.keys[119], "124003");
    EXPECT_EQ(rep.keys[120], "125004");
    EXPECT_EQ(rep.PageCnt(), 5);

    // Part forms of more than 14 bytes print at 7 points, others at 8.
    auto partSize = [&](int page) {
        for (const PageItem *it : m.pages[static_cast<size_t>(page)].ItemsOf("txtPartsForm"))
            if (!it->text.isEmpty())
                return it->size;
        return 0.0;
    };
    EXPECT_EQ(partSize(1), 7.0);
    EXPECT_EQ(partSize(3), 8.0);
}

TEST_F(PrintoutsTest, EmptyRecordSetPrintsNoLine)
{
    repMstEstimate est;
    est.SetRecordset(EstimateRows());
    ASSERT_TRUE(est.Run());
    for (const Page &p : est.Pages().pages)
        EXPECT_TRUE(p.TextsOf("txtPrice").isEmpty());
    repMstEstList list;
    list.SetRecordset(ListRows());
    ASSERT_TRUE(list.Run());
    for (const Page &p : list.Pages().pages)
        EXPECT_TRUE(p.TextsOf("txtProductCd").isEmpty());
}

TEST_F(PrintoutsTest, ListInTheOrderOfItsRecordSet)
{
    TemplateSeed::ProductTemplate(Conn());
    TemplateSeed::Header(Conn(), "00000002", "A-9", "価格ゼロ", "0", "0", "0");
    TemplateSeed::Header(Conn(), "00000003", "Z-1", "短下肢装具 片側支柱", "30000", "31000", "32000");
    Recordset rs;
    clsReportManager().GetMstEstListData(QString(), rs, "[製品コード] DESC");
    repMstEstList rep;
    rep.SetRecordset(rs);
    ASSERT_TRUE(rep.Run());
    EXPECT_EQ(rep.Caption, "見積マスタ一覧");
    ASSERT_EQ(rep.Pages().PageCount(), 1);
    const Page &p = rep.Pages().pages[0];
    EXPECT_EQ(p.TextsOf("lblTitle"), QStringList{"マスタ見積一覧"});
    EXPECT_EQ(p.TextsOf("lblDate"), QStringList{"2026年4月1日　作成"});
    EXPECT_EQ(p.TextsOf("txtPage"), QStringList{"1"});
    EXPECT_EQ(p.TextsOf("txtProductCd"), (QStringList{"Z-1", "L-100", "A-9"}));
    EXPECT_EQ(p.TextsOf("txtProductNm"),
              (QStringList{"短下肢装具 片側支柱", "長下肢装具・大腿義足セット", "価格ゼロ"}));
    // Each price with the tax of its own amount; a zero prints as the yen mark and 0.
    EXPECT_EQ(p.TextsOf("txtPriceBig"), (QStringList{"¥34,560", "¥420,120", "¥0"}));
    EXPECT_EQ(p.TextsOf("txtPriceMiddle"), (QStringList{"¥33,480", "¥415,584", "¥0"}));
    EXPECT_EQ(p.TextsOf("txtPriceSmall"), (QStringList{"¥32,400", "¥407,700", "¥0"}));
    struct At {
        const char *control;
        int left;
    } columns[] = {{"txtProductCd", 0},     {"txtProductNm", 1155}, {"txtPriceBig", 6510}, {"txtPriceMiddle", 7740},
                   {"txtPriceSmall", 8985}, {"lblFixed3", 1155},    {"lblFixed6", 8985}};
    for (const At &a : columns)
        EXPECT_EQ(First(p, a.control)->rect.left(), kLeftList + a.left) << a.control;
    const auto codes = p.ItemsOf("txtProductCd");
    EXPECT_EQ(codes[1]->rect.top() - codes[0]->rect.top(), 300);

    EXPECT_TRUE(rep.SavePdf(ArtifactPath("repMstEstList.pdf")));
}

TEST_F(PrintoutsTest, PrintToolPrintsWithoutADialogAndPageSetUpComesFromTheSettingsFile)
{
    WriteIni(DefaultIniText() + "\n[repMstEstList]\nPageLeftMargin=10mm\nOrientation=2\n");
    TemplateSeed::ProductTemplate(Conn());
    int printed = 0;
    Report::SetPrintHook([&](Report &, const PageModel &m) { printed += m.PageCount(); });

    repMstEstList rep;
    rep.SetRecordset(ListRows());
    EXPECT_NEAR(rep.PageSettings.LeftMargin, 567, 1);
    EXPECT_EQ(rep.Printer.Orientation, 2);
    ASSERT_TRUE(rep.Run());
    EXPECT_EQ(rep.Tools(ToolPrint).Id, 999);
    EXPECT_TRUE(rep.Tools(ToolPrint).Enabled);
    rep.ClickTool(ToolPrint);
    EXPECT_EQ(printed, 1);

    repMstEstimate est;
    est.SetRecordset(EstimateRows());
    ASSERT_TRUE(est.Run());
    est.ClickTool(ToolPrint);
    EXPECT_EQ(printed, 2);
}

// The printouts on paper: through the private print queue, with the page set-up of the
// settings file, previews and errors going the program's own way.
class RealPrintTest : public PrintoutsTest {
protected:
    void SetUp() override
    {
        PrintoutsTest::SetUp();
        InstallReportHooks();
        TemplateSeed::ProductTemplate(Conn());
    }
    void TearDown() override
    {
        Report::SetPreviewHook(nullptr);
        PrintoutsTest::TearDown();
    }
    // The product template's document, printed as the template editor's print buttons do.
    static PrintedPdf PrintTemplate(bool preview)
    {
        return PrintQueue::Capture(
            [&] { PrintMstEstimate(QStringLiteral("[製品ID] = '00000001'"), QString(), preview); });
    }
    // The preview that opens next presses its print tool; closed says whether it closed then.
    void PressPrintInThePreview(bool &closed)
    {
        Msgs().ExpectModal("ReportPreview", [&closed](QDialog *d) {
            auto *preview = static_cast<ReportPreview *>(d);
            preview->ToolAction(ToolPrint)->trigger();
            closed = preview->IsClosed();
            return int(QDialog::Accepted);
        });
    }
    // The document laid out as it prints with the current page set-up.
    std::unique_ptr<repMstEstimate> Laid()
    {
        auto report = std::make_unique<repMstEstimate>();
        report->SetRecordset(EstimateRows());
        EXPECT_TRUE(report->Run());
        return report;
    }
    // The product code and the totals with tax.
    const QStringList kTexts{"L-100", "407,700", "415,584", "420,120"};
};

TEST_F(RealPrintTest, TemplateDocumentPrintedAtOnceOnA4Portrait)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    UsePrintQueue("repMstEstimate");
    const PrintedPdf pdf = PrintTemplate(false);
    ASSERT_TRUE(pdf.Printed());
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_EQ(pdf.pages[0].sheet, QSizeF(595, 842));
    EXPECT_FALSE(pdf.pages[0].turned);
    ExpectPaperMatches(pdf, *Laid(), kTexts);
}

TEST_F(RealPrintTest, PreviewsPrintToolPrintsTheSameAndClosesThePreview)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    UsePrintQueue("repMstEstimate");
    const PrintedPdf atOnce = PrintTemplate(false);
    bool closed = false;
    PressPrintInThePreview(closed);
    const PrintedPdf viaPreview = PrintTemplate(true);
    EXPECT_TRUE(closed);
    ASSERT_TRUE(viaPreview.Printed());
    ASSERT_EQ(viaPreview.pages.size(), 1);
    EXPECT_EQ(viaPreview.pages[0].sheet, QSizeF(595, 842));
    EXPECT_EQ(viaPreview.Text(), atOnce.Text());
    EXPECT_TRUE(viaPreview.unembedded.isEmpty());
}

TEST_F(RealPrintTest, PaperOrientationTrayAndCopiesComeFromTheSettingsFile)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    struct Case {
        const char *name;
        QStringList keys;
        QSizeF asRead; // points, as the text reads
        bool turned;   // landscape goes on an upright sheet, its text running up
        int pages;
    } cases[] = {
        // JIS B5 (182 x 257 mm), the B5 of Japanese paper; ISO B5 would be 498 x 708. The
        // A4 layout's right-hand columns fall off this narrower sheet.
        {"B5 from the upper tray", {"PageSize=13", "PaperBin=1"}, {516, 729}, false, 2},
        {"A4 landscape", {"Orientation=2"}, {842, 595}, true, 2},
        {"two copies", {"Copies=2"}, {595, 842}, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UsePrintQueue("repMstEstimate", c.keys);
        const auto report = Laid();
        const PrintedPdf pdf = PrintQueue::Capture([&] { EXPECT_TRUE(report->PrintReport(false)); });
        ExpectPaperMatches(pdf, *report, {"L-100"});
        ASSERT_EQ(pdf.pages.size(), c.pages);
        for (const PrintedPage &page : pdf.pages) {
            EXPECT_NEAR(page.AsRead().width(), c.asRead.width(), 3);
            EXPECT_NEAR(page.AsRead().height(), c.asRead.height(), 3);
            EXPECT_EQ(page.turned, c.turned);
        }
    }
}

TEST_F(RealPrintTest, ADeviceThatNamesNoPrinterIsReportedAndNothingPrints)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    UsePrintQueue("repMstEstimate");
    clsProfile().SaveValue("Printer1", "Device", "経理室のプリンタ");
    // The message names the printers there are: the run's queue among them.
    const QString message = ReportRenderer::MissingPrinterMessage("経理室のプリンタ", ReportRenderer::PrinterNames());
    EXPECT_TRUE(ReportRenderer::PrinterNames().contains(PrintQueue::Name()));
    EXPECT_TRUE(message.contains(PrintQueue::Name()));

    Msgs().ExpectMsg(901, message);
    EXPECT_FALSE(PrintTemplate(false).Printed());

    // From the preview: the print tool reports it too, and the preview stays open.
    bool closed = true;
    PressPrintInThePreview(closed);
    Msgs().ExpectMsg(901, message);
    EXPECT_FALSE(PrintTemplate(true).Printed());
    EXPECT_FALSE(closed);
}

// A print the print system did not take whole is said, naming the printer and the cause, and
// nothing prints (never a blank or a cut page): the job cannot be written into a full temporary
// folder or one with a few KB left, or the queue rejects jobs (an administrator's cupsreject).
// Printed from the preview, the preview stays open. The temporary folder keeps nothing of the
// job, and once it has room and the queue takes jobs again the same print goes through.
TEST_F(RealPrintTest, APrintThatDidNotHappenIsSaid)
{
    SKIP_WITHOUT_PRINT_QUEUE();
    QString skip;
    const auto disk = TestMount::SmallDisk(Folder().FilePath("tmp"), 1024 * 1024, &skip);
    if (!disk)
        GTEST_SKIP() << skip.toStdString();
    const QByteArray tmpBefore = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(disk->Path()));
    const auto tmpBack = qScopeGuard([&] { qputenv("TMPDIR", tmpBefore); });
    UsePrintQueue("repMstEstimate");
    const QString queue = PrintQueue::Name();
    const QString refused = "プリンタ '" + queue + "' に印刷できません。%1\n何も印刷していません。";
    const QString noRoom = refused.arg("印刷データを一時ファイルに書き込めません。一時フォルダ '" + disk->Path() +
                                       "' に書き込めません。ディスクの空き容量が足りません。");
    const struct {
        const char *what;
        qint64 free; // -1: the folder has room, the queue rejects
        QString said;
    } cases[] = {
        {"a full temporary folder", 0, noRoom},
        {"4 KB left", 4096, noRoom},
        {"the queue rejecting jobs", -1,
         refused.arg("プリンタが印刷を受け付けていません (印刷の受付が止められています)。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.free >= 0) {
            ASSERT_TRUE(disk->FillLeaving(c.free));
        }
        const auto tried = [&] {
            Msgs().ExpectMsg(901, c.said);
            EXPECT_FALSE(PrintTemplate(false).Printed());
            Msgs().Verify();
            bool closed = true;
            PressPrintInThePreview(closed);
            Msgs().ExpectMsg(901, c.said);
            EXPECT_FALSE(PrintTemplate(true).Printed());
            Msgs().Verify();
            EXPECT_FALSE(closed);
        };
        c.free >= 0 ? tried() : PrintQueue::WhileRejecting(tried);
        EXPECT_EQ(disk->Files(), QStringList());
        disk->Empty();
    }
    const PrintedPdf pdf = PrintTemplate(false);
    ASSERT_TRUE(pdf.Printed());
    ExpectPaperMatches(pdf, *Laid(), kTexts);
    EXPECT_EQ(disk->Files(), QStringList());
}

TEST_F(RealPrintTest, TemplateListOnPaper) { ExpectPrintsOnPaper<repMstEstList>(ListRows(), {"L-100", "¥420,120"}); }

} // namespace
