// The document frame of the estimate, breakdown, claim and receipt layouts, through the estimate
// layout: rows per page from system setting 13, claims on pages of their own filled with blank
// rows, the group key per page, the company block, errors that end a run and never print, and
// rows that do not fit the paper.
#include "reports/estimates/DocumentRows.h"

#include "platform/db/Connection.h"
#include "platform/report/preview/ReportPreview.h"
#include "reports/estimates/repCsEstimateA4.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The estimate layout noting what each fetch supplied: the group key and the claim of the line
// ("blank" for a blank row).
class Recorded : public repCsEstimate2A4 {
public:
    QStringList keys, lines;

protected:
    void FetchData(bool &eof) override
    {
        repCsEstimate2A4::FetchData(eof);
        if (eof)
            return;
        keys << Fields(QStringLiteral("GrpKey")).Value();
        const QString item = Fields(QStringLiteral("Item")).Value();
        lines << (item.isEmpty() ? QStringLiteral("blank") : item.section(QLatin1Char('-'), 0, 0));
    }
};

// Claims of so many lines, each claim addressed to "請求先<n>".
Recordset Claims(const std::vector<std::pair<int, int>> &claims)
{
    std::vector<DocLine> lines;
    for (const auto &[askNo, count] : claims)
        for (int i = 0; i < count; ++i)
            lines.push_back({askNo, {{QStringLiteral("ClaimNm"), QStringLiteral("請求先%1").arg(askNo)}}});
    return DocumentRows(lines);
}

// A small layout on the frame whose options list Item only; its group header binds the fields
// given, "name=Field" each.
class BindingLayout : public CsDocumentFrame {
public:
    BindingLayout(const QString &folder, const QStringList &bound) : CsDocumentFrame(OptionsOf(folder, bound)) {}

private:
    static Options OptionsOf(const QString &folder, const QStringList &bound)
    {
        Options o;
        o.LayoutName = QStringLiteral("testBinding");
        o.LayoutFile = QDir(folder).filePath(o.LayoutName + QStringLiteral(".layout"));
        QByteArray controls;
        int n = 0;
        for (const QString &b : bound) {
            ++n;
            controls +=
                QStringLiteral("| %1 | `%2` | field | `%3` | 10 | %4 | 80 | 5 | 10 | left |  |  |  |\n")
                    .arg(n)
                    .arg(b.section(QLatin1Char('='), 0, 0), b.section(QLatin1Char('='), 1), QString::number(n * 6))
                    .toUtf8();
        }
        QFile file(o.LayoutFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "report testBinding\ncaption 帳票\ndocument 帳票\nunits mm\nwidth 180\npaper 9\n"
            "orientation portrait\nmargins 10 10 15 15\n\nsection PageHeader height=0\n\n"
            "section GroupHeader1 height=40 key=GrpKey newpage=before\n\n"
            "| # | Name | Kind | DataField or caption | Left / X1 | Top / Y1 | Width / X2 | Height / Y2 | Size | "
            "Align | Bold | Format | Props |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|\n" +
            controls + "\nsection Detail height=5\n\nsection GroupFooter1 height=0\n\nsection PageFooter height=0\n");
        o.Fields = {{QStringLiteral("Item")}};
        o.BlankFields = {QStringLiteral("Item")};
        o.CompanyBlock = false;
        return o;
    }
};

class DocumentFrameTest : public DocumentTest {
protected:
    // Setting 13 (rows per page); a null text removes the row.
    void SetRowsPerPage(const QString &value) { SetSetting(13, value); }
};

TEST_F(DocumentFrameTest, RowsPerPageClaimsOnTheirOwnPagesAndTheGroupKey)
{
    struct Case {
        const char *name;
        QString rowsPerPage;
        std::vector<std::pair<int, int>> claims;
        QStringList keys, lines;
        bool noRecordset = false;
    };
    const std::vector<Case> cases{
        {"claims of 25 and 3 lines",
         "20",
         {{1, 25}, {2, 3}},
         {"1001×20", "1002×20", "2003×20"},
         {"1×25", "blank×15", "2×3", "blank×17"}},
        {"a whole multiple of the rows per page", "20", {{1, 40}}, {"1001×20", "1002×20"}, {"1×40"}},
        {"a claim change at a page end", "20", {{1, 20}, {2, 5}}, {"1001×20", "2002×20"}, {"1×20", "2×5", "blank×15"}},
        // Claim 0 turns the break off: claim 2 follows it on the same page (its own group).
        {"AskNo 0",
         "5",
         {{1, 3}, {0, 2}, {2, 2}},
         {"1001×5", "0002×2", "2002×3"},
         {"1×3", "blank×2", "0×2", "2×2", "blank×1"}},
        {"one row a page", "1", {{1, 2}, {2, 1}}, {"1001×1", "1002×1", "2003×1"}, {"1×2", "2×1"}},
        {"2.5 rows a page rounds to 2", "2.5", {{1, 3}}, {"1001×2", "1002×2"}, {"1×3", "blank×1"}},
        {"an empty record set", "20", {}, {}, {}},
        {"no record set", "20", {{1, 3}}, {}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetRowsPerPage(c.rowsPerPage);
        Recorded r;
        if (!c.noRecordset)
            r.SetRecordset(Claims(c.claims));
        ASSERT_TRUE(r.Run());
        EXPECT_EQ(Runs(r.keys), c.keys);
        EXPECT_EQ(Runs(r.lines), c.lines);
        EXPECT_FALSE(r.EndedByReportedError());
        // One page per group key, each with its claim's header and the totals.
        const QStringList groups = Runs(r.keys);
        if (groups.isEmpty()) {
            for (const Page &p : r.Pages().pages)
                EXPECT_TRUE(p.ItemsOf(QStringLiteral("txtClaim")).empty());
            continue;
        }
        ASSERT_EQ(r.Pages().PageCount(), groups.size());
        for (int i = 0; i < groups.size(); ++i) {
            const Page &p = r.Pages().pages[static_cast<size_t>(i)];
            const QString key = groups[i].section(QStringLiteral("×"), 0, 0);
            const QString claim = key.left(key.size() - 3); // "1001" -> "1"
            EXPECT_EQ(p.TextsOf(QStringLiteral("txtClaim")), QStringList{"請求先" + claim}) << i;
            EXPECT_EQ(p.TextsOf(QStringLiteral("txtTotalPrice")), QStringList{"479,985"}) << i;
        }
    }
}

TEST_F(DocumentFrameTest, RowsPerPageThatAreNoNumberFailEveryFetchAndNothingPrints)
{
    for (const QString &value :
         {QStringLiteral("0"), QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("-5"), QString()}) {
        SCOPED_TRACE(value.isNull() ? "no row" : value.toStdString());
        SetRowsPerPage(value);
        for (const bool empty : {false, true}) {
            Msgs().ExpectMsg(901, "0 で除算しました。");
            Recorded r;
            r.SetRecordset(
                Claims(empty ? std::vector<std::pair<int, int>>{} : std::vector<std::pair<int, int>>{{1, 3}}));
            EXPECT_EQ(r.RowsPerPage(), 0);
            EXPECT_FALSE(r.PrintReport(false));
            EXPECT_TRUE(r.keys.isEmpty());
            EXPECT_TRUE(r.EndedByReportedError());
            EXPECT_EQ(printed, 0);
            Msgs().Verify();
        }
    }
}

// A fetch that fails ends the report there: message 901, the preview shows the pages made so
// far with its print tool off, and printing at once prints nothing.
TEST_F(DocumentFrameTest, FailingFetchEndsTheRunAndNothingOfItPrints)
{
    SetRowsPerPage("2");
    // The fifth row's claim number is no number (a Null one counts as claim 0).
    const auto rows = [] {
        return DocumentRows({{1}, {1}, {1}, {1}, {1, {{QStringLiteral("AskNo"), QStringLiteral("x")}}}, {1}});
    };
    Msgs().ExpectMsg(901, "型が一致しません。");
    Recorded direct;
    direct.SetRecordset(rows());
    EXPECT_FALSE(direct.PrintReport(false));
    EXPECT_EQ(direct.keys, (QStringList{"1001", "1001", "1002", "1002"}));
    EXPECT_EQ(printed, 0);

    Msgs().ExpectMsg(901, "型が一致しません。");
    bool toolOn = true;
    int pages = 0;
    Msgs().ExpectModal("ReportPreview", [&](QDialog *d) {
        auto *pv = static_cast<ReportPreview *>(d);
        pages = pv->TheReport().Pages().PageCount();
        toolOn = pv->ToolAction(ToolPrint)->isEnabled();
        pv->ToolAction(ToolPrint)->trigger();
        return int(QDialog::Rejected);
    });
    repCsEstimate2A4 previewed;
    previewed.SetRecordset(rows());
    previewed.Show();
    EXPECT_EQ(pages, 2);
    EXPECT_FALSE(toolOn);
    EXPECT_EQ(printed, 0);

    // A record set without a column the layout reads fails at the first record.
    Msgs().ExpectMsg(901);
    Recorded partial;
    partial.SetRecordset(DocumentRows({{1}}, {"Charge1Nm"}));
    EXPECT_FALSE(partial.PrintReport(false));
    EXPECT_TRUE(partial.keys.isEmpty());
    EXPECT_EQ(printed, 0);
}

// Header, the rows of a page and the footer must fit the printable height of the page set-up:
// 16838 − 2 × 567 twips on A4 with the default margins, less 5325 + 1140, gives 36 rows of 255.
TEST_F(DocumentFrameTest, RowsThatDoNotFitThePaperAreRefusedBeforeTheFirstRow)
{
    const QString refused =
        QStringLiteral("明細行数（システム設定13）が用紙に収まりません。この帳票は %1 行までです。");
    struct Case {
        const char *name;
        QByteArray section; // the page set-up of repCsEstimate2A4
        QString rowsPerPage;
        int fits; // 0: the rows fit
    };
    const Case cases[] = {
        {"36 rows fit", "", "36", 0},
        {"37 rows do not", "", "37", 36},
        {"a wider top margin", "PageTopMargin=40mm\n", "30", 29},
        {"a wider top margin, fewer rows", "PageTopMargin=40mm\n", "29", 0},
        {"far too many", "", "100000", 36},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(IniText() + "\n[repCsEstimate2A4]\n" + c.section);
        SetRowsPerPage(c.rowsPerPage);
        if (c.fits)
            Msgs().ExpectMsg(901, refused.arg(c.fits));
        Recorded r;
        r.SetRecordset(Claims({{1, std::min(c.rowsPerPage.toInt(), 40)}}));
        EXPECT_EQ(r.PrintReport(false), c.fits == 0);
        if (c.fits) {
            EXPECT_TRUE(r.keys.isEmpty());
            EXPECT_EQ(printed, 0);
        } else {
            // Every line on the one page, the totals below them.
            EXPECT_EQ(printed, 1);
            EXPECT_EQ(r.Pages().pages.at(0).TextsOf(QStringLiteral("txtItem")).size(), c.rowsPerPage.toInt());
        }
        printed = 0;
        Msgs().Verify();
    }
}

TEST_F(DocumentFrameTest, CompanyBlockFromRowOneOrEmptyWithoutIt)
{
    const clsOffice company = SampleCompany();
    const struct {
        const char *label;
        QString text;
    } block[] = {
        {"lblTradeNm", company.TradeNm}, {"lblTradeNo", company.TradeNo},   {"lblOffice", company.office},
        {"lblUserNm", company.UserNm},   {"lblOfficeAddr1", company.Addr1}, {"lblOfficeAddr2", company.Addr2},
        {"lblOfficeTel", company.Tel},   {"lblOfficeFax", company.Fax},
    };
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "company row 1" : "no company row");
        if (!stored)
            Conn()->Execute(QStringLiteral("DELETE FROM [企業情報]"));
        repCsEstimateA4 r;
        r.SetRecordset(Claims({{1, 2}, {2, 1}}));
        ASSERT_TRUE(r.Run());
        ASSERT_EQ(r.Pages().PageCount(), 2);
        for (const Page &p : r.Pages().pages)
            for (const auto &line : block)
                EXPECT_EQ(p.TextsOf(line.label), QStringList{stored ? line.text : QString()}) << line.label;
    }
}

} // namespace

// A control bound to a column of the rows that the layout class does not list prints the column,
// filled as the column table declares (EstName as stored, the amount EstSum as yen); one bound to
// a name no column gives stops the print with its message, nothing printed.
TEST_F(DocumentFrameTest, BoundColumnsPrintWithoutBeingListedAndOthersStopThePrint)
{
    SetRowsPerPage("2");
    const QString folder = QFileInfo(IniPath()).absolutePath();
    BindingLayout offered(folder, {"txtItem=Item", "txtEstName=EstName", "txtEstSum=EstSum"});
    offered.SetRecordset(ClaimLines({{1, 1}}));
    ASSERT_TRUE(offered.Run());
    EXPECT_FALSE(offered.EndedByReportedError());
    ASSERT_EQ(offered.Pages().PageCount(), 1);
    const Page &page = offered.Pages().pages.front();
    EXPECT_EQ(page.TextsOf(QStringLiteral("txtEstName")), QStringList{"大腿義足・長下肢装具"});
    EXPECT_EQ(page.TextsOf(QStringLiteral("txtEstSum")), QStringList{"479,985円"});

    Msgs().ExpectMsg(901, "GroupHeader1 の txtPlace が表示するフィールド DelvPlaceX がありません。");
    BindingLayout misbound(folder, {"txtItem=Item", "txtPlace=DelvPlaceX"});
    misbound.SetRecordset(ClaimLines({{1, 1}}));
    EXPECT_FALSE(misbound.PrintReport(false));
    EXPECT_EQ(printed, 0);
}
