#include "ReportFixtures.h"

#include "platform/report/PageCheck.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportFormat.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TextFitting.h"
#include "platform/report/TextMeasure.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const PageItem *One(const Page &page, const QString &name)
{
    const auto items = page.ItemsOf(name);
    return items.size() == 1 ? items.front() : nullptr;
}

QString Header(const QString &cols = QStringLiteral("| # | Name | Kind | DataField or caption | Left / X1 | Top / Y1 | "
                                                    "Width / X2 | Height / Y2 | Size | Align | Bold | Format |"))
{
    const int n = static_cast<int>(cols.count(QLatin1Char('|'))) - 1;
    QString sep = QStringLiteral("|");
    for (int i = 0; i < n; ++i)
        sep += QStringLiteral("---|");
    return cols + QLatin1Char('\n') + sep + QLatin1Char('\n');
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Layout files

TEST(ReportLayout, ReadsTheTablesAsWritten)
{
    const ReportLayout L = ReportLayout::Load(TestLayout(QStringLiteral("frame.layout")));
    EXPECT_EQ(L.Name, QStringLiteral("repTestFrame"));
    EXPECT_EQ(L.Caption, QStringLiteral("テスト見積書(ActiveReport)"));
    EXPECT_EQ(L.DocumentName, QStringLiteral("テスト見積書"));
    EXPECT_EQ(L.PrintWidth, 10485);
    ASSERT_EQ(L.Sections.size(), 5u);
    const ReportSection &gh = L.Sections[1];
    EXPECT_EQ(gh.Kind, SectionKind::GroupHeader);
    EXPECT_EQ(gh.GroupLevel, 1);
    EXPECT_EQ(gh.DataField, QStringLiteral("GrpKey"));
    EXPECT_EQ(gh.NewPage, NewPageMode::Before);
    EXPECT_EQ(gh.Height, 2000);

    int s = 0, c = 0;
    ASSERT_TRUE(L.FindControl(QStringLiteral("txtEstSum"), s, c));
    const ReportControl &sum = L.Sections[static_cast<size_t>(s)].Controls[static_cast<size_t>(c)];
    EXPECT_EQ(sum.Kind, ControlKind::Field);
    EXPECT_EQ(sum.DataField, QStringLiteral("PrtPrice"));
    EXPECT_EQ(sum.OutputFormat, QStringLiteral("\\\\#,##0"));
    EXPECT_EQ(sum.Alignment, HAlign::Right);
    EXPECT_EQ(QRect(sum.Left, sum.Top, sum.Width, sum.Height), QRect(1140, 1500, 2800, 420));

    ASSERT_TRUE(L.FindControl(QStringLiteral("lblIns"), s, c));
    const ReportControl &ins = L.Sections[static_cast<size_t>(s)].Controls[static_cast<size_t>(c)];
    EXPECT_EQ(ins.FontName, QStringLiteral("@ＭＳ ゴシック"));
    EXPECT_EQ(ins.FontSize, 0); // the layout's size
    EXPECT_EQ(ins.Caption, QStringLiteral("法　別"));

    ASSERT_TRUE(L.FindControl(QStringLiteral("lblStamp"), s, c));
    const ReportControl &stamp = L.Sections[static_cast<size_t>(s)].Controls[static_cast<size_t>(c)];
    EXPECT_TRUE(stamp.WordWrap);
    EXPECT_EQ(stamp.Border[EdgeLeft], BorderStyle::Dotted);
    EXPECT_EQ(stamp.BorderColor, QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(stamp.FontSize, 11.5);

    ASSERT_TRUE(L.FindControl(QStringLiteral("linNoUsed6"), s, c));
    const ReportControl &lin = L.Sections[static_cast<size_t>(s)].Controls[static_cast<size_t>(c)];
    EXPECT_EQ(QLine(lin.X1, lin.Y1, lin.X2, lin.Y2), QLine(0, 255, 0, 0));
}

TEST(ReportLayout, MillimetresAreConvertedOnceToTwips)
{
    const ReportLayout L = ReportLayout::Load(TestLayout(QStringLiteral("list.layout")));
    EXPECT_EQ(L.PrintWidth, 10205); // 180 mm
    EXPECT_EQ(L.TopMargin, 567);    // 10 mm
    EXPECT_EQ(L.Sections[static_cast<size_t>(L.SectionIndex(QStringLiteral("PageHeader")))].Height, 1134);
    int s = 0, c = 0;
    ASSERT_TRUE(L.FindControl(QStringLiteral("lblTitle"), s, c));
    const ReportControl &t = L.Sections[static_cast<size_t>(s)].Controls[static_cast<size_t>(c)];
    EXPECT_EQ(QRect(t.Left, t.Top, t.Width, t.Height), QRect(2835, 17, 4535, 340));
    EXPECT_TRUE(t.FontBold);
    ASSERT_TRUE(L.FindControl(QStringLiteral("txtPage"), s, c));
    EXPECT_EQ(L.Sections[static_cast<size_t>(s)].Controls[static_cast<size_t>(c)].Summary, SummaryKind::PageNumber);
}

TEST(ReportLayout, FaultsNameTheFileAndLine)
{
    const QString head = QStringLiteral("report x\nsection Detail height=100\n") + Header();
    struct Case {
        QString text;
        int line;
        QString fragment;
    } cases[] = {
        {QStringLiteral("report x\nsection Detail height=abc\n"), 2, QStringLiteral("height")},
        {QStringLiteral("report x\nsection Middle height=10\n"), 2, QStringLiteral("Middle")},
        {QStringLiteral("report x\nsection Detail\n| a | b |\n|---|---|\n"), 3, QStringLiteral("a")},
        {head + QStringLiteral("| 1 | `a` | button | | 0 | 0 | 10 | 10 | | | | |\n"), 5, QStringLiteral("button")},
        {head + QStringLiteral("| 1 | `a` | label | \"x\" | 0 | zero | 10 | 10 | | | | |\n"), 5, QStringLiteral("Top")},
        {head + QStringLiteral("| 1 | `a` | label | \"x\" | 0 | 0 | 10 |\n"), 5, QStringLiteral("列の数")},
        {head + QStringLiteral("| 1 | `a` | label | \"x\" | 0 | 0 | 10 | 10 | | middle | | |\n"), 5,
         QStringLiteral("middle")},
        {head + QStringLiteral("| 1 | `a` | label | \"x\" | 0 | 0 | 10 | 10 | | | | |\n| 2 | `a` | label | \"y\" | 0 | "
                               "0 | 10 | 10 | | | | |\n"),
         6, QStringLiteral("重複")},
        {QStringLiteral("report x\nsection GroupHeader1 key=K\nsection Detail\n"), 3, QStringLiteral("GroupFooter1")},
        {QStringLiteral("report x\nsection PageHeader\n"), 2, QStringLiteral("Detail")},
        {QStringLiteral("report x\nsection Detail repeat=onpage\n"), 2, QStringLiteral("repeat")},
        {QStringLiteral("report x\nsection GroupHeader1 key=K repeat=always\n"), 2, QStringLiteral("always")},
        {QStringLiteral("report x\nsection Detail\n") +
             Header(QStringLiteral("| Name | Kind | Left | Top | Width | Height | Props |")) +
             QStringLiteral("| `i` | image | 0 | 0 | 10 | 10 | picture=../../etc/passwd |\n"),
         5, QStringLiteral("フォルダ")},
    };
    for (const Case &c : cases) {
        try {
            ReportLayout::Parse(c.text, QStringLiteral("bad.layout"));
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const AppError &e) {
            EXPECT_EQ(e.Number(), ERR_APP);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("bad.layout の %1 行目").arg(c.line)))
                << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(c.fragment)) << e.Description().toStdString();
        }
    }
}

// Layouts that agree on a block keep it in a part beside them: its lines stand in place of the
// include line, its {Name} marks filled from that line, a part including a part in turn.
TEST(ReportLayout, PartsStandInPlaceOfTheirIncludeLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString &name, const QString &text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    const QString cols =
        QStringLiteral("| Name | Kind | DataField or caption | Left | Top | Width | Height | Format |\n"
                       "|---|---|---|---|---|---|---|---|\n");
    write("lines.part", "section Detail height=12.7\n" + cols +
                            "| `txtPayDate1` | field | `PayDate1` | 239.0 | 0.0 | 17.6 | 3.2 | \"{DateFormat}\" |\n");
    write("columns.part", cols +
                              "| `lblTitle` | label | \"{Title}\" | 95.5 | 0.3 | 86.5 | 5.3 | |\n"
                              "# {NotAMark} in a comment\n"
                              "include lines.part DateFormat=\"{DateFormat}\"\n" +
                              cols + "| `txtBiko1` | field | `Biko1` | 256.6 | 0.0 | 21.2 | 3.2 | |\n");
    const QString head = QStringLiteral("report x\nunits mm\nsection PageHeader height=18.5\n");
    write("paid.layout", head + "include columns.part Title=\"入　金　済　み　一　覧\" DateFormat=yyyy/mm/dd\n"
                                "section PageFooter height=9\n");

    const ReportLayout L = ReportLayout::Load(dir.filePath("paid.layout"));
    ASSERT_EQ(L.Sections.size(), 3u);
    EXPECT_EQ(L.Sections[0].Controls.size(), 1u);
    EXPECT_EQ(L.Sections[0].Controls[0].Caption, QStringLiteral("入　金　済　み　一　覧"));
    const ReportSection &detail = L.Sections[1];
    EXPECT_EQ(detail.Height, 720);
    ASSERT_EQ(detail.Controls.size(), 2u);
    EXPECT_EQ(detail.Controls[0].OutputFormat, QStringLiteral("yyyy/mm/dd"));
    EXPECT_EQ(detail.Controls[0].Left, 13550);
    EXPECT_EQ(detail.Controls[1].Name, QStringLiteral("txtBiko1"));
    EXPECT_EQ(L.Sections[2].Kind, SectionKind::PageFooter);

    // Faults name the file and line where they stand.
    write("self.part", "include self.part\n");
    write("unfilled.part", cols + "| `a` | label | \"{Title}\" | 0 | 0 | 1 | 1 | |\n");
    write("twice.part", cols + "| `lblTitle` | label | \"x\" | 0 | 0 | 1 | 1 | |\n");
    const struct {
        QString text, file;
        int line;
        QString fragment;
    } faults[] = {
        {head + "include missing.part\n", "bad.layout", 4, "missing.part を読めません"},
        {head + "include ../paid.layout\n", "bad.layout", 4, "フォルダ"},
        {head + "include\n", "bad.layout", 4, "部品名"},
        {head + "include unfilled.part Other=1\n", "unfilled.part", 3, "{Title}"},
        {head + "include self.part\n", "self.part", 1, "深すぎ"},
        {head + "include columns.part Title=a DateFormat=b\ninclude twice.part\n", "twice.part", 3, "重複"},
    };
    for (const auto &c : faults) {
        try {
            ReportLayout::Parse(c.text + "section Detail\n", dir.filePath("bad.layout"));
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const AppError &e) {
            EXPECT_TRUE(e.Description().contains(QStringLiteral("%1 の %2 行目").arg(c.file).arg(c.line)))
                << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(c.fragment)) << e.Description().toStdString();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Output formats and fonts

TEST(ReportFormat, PatternsOfTheLayouts)
{
    struct Case {
        const char *value;
        bool null;
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"123456", false, "\\\\#,##0", "¥123,456"},
        {"0", false, "\\\\#,##0", "¥0"},
        {"0", false, "#,###", ""},
        {"1200", false, "#,###", "1,200"},
        {"0", false, "#,##0", "0"},
        {"1234.5", false, "#,##0.00", "1,234.50"},
        {"10", false, "#,##0.00", "10.00"},
        {"7", false, "000", "007"},
        {"-1500", false, "\\\\#,##0;-\\\\#,##0", "-¥1,500"},
        {"-1500", false, "\\\\#,##0", "-¥1,500"},
        {"2500", false, "#,##0円", "2,500円"},
        {"未入金", false, "#,##0", "未入金"}, // text passes a number format unchanged
        {"", false, "#,##0", ""},
        {"5", true, "#,##0", ""}, // null prints nothing
        {"abc", false, "", "abc"},
        {"2004/01/05", false, "ge.mm.dd", "H16.01.05"},
        {"2019/05/01", false, "ggge年m月d日", "令和1年5月1日"},
        {"2019/04/30", false, "gge", "平31"},
        {"1989/01/07", false, "ge.mm.dd", "S64.01.07"},
        {"2004/12/01", false, "yy.mm.dd", "04.12.01"},
        {"2004/12/01", false, "yyyy/mm/dd", "2004/12/01"},
        {"未定", false, "yyyy/mm/dd", "未定"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportFormat::Apply(QString::fromUtf8(c.value), c.null, QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.expected))
            << c.value << " / " << c.pattern;
}

TEST(ReportFonts, WindowsFacesMapToIpaFonts)
{
    struct Case {
        const char *face, *family;
        bool vertical;
    } cases[] = {
        {"ＭＳ ゴシック", "IPAGothic", false},  {"ＭＳ Ｐゴシック", "IPAPGothic", false},
        {"ＭＳ 明朝", "IPAMincho", false},      {"ＭＳ Ｐ明朝", "IPAPMincho", false},
        {"@ＭＳ ゴシック", "IPAGothic", true},  {"@ＭＳ 明朝", "IPAMincho", true},
        {"ＭＳ　ゴシック", "IPAGothic", false}, {"Arial", "Arial", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReportFonts::Family(QString::fromUtf8(c.face)), QString::fromUtf8(c.family)) << c.face;
        EXPECT_EQ(ReportFonts::IsVertical(QString::fromUtf8(c.face)), c.vertical) << c.face;
    }
}

// ---------------------------------------------------------------------------------------------
// Runs fed from code: groups, snapshots, blank rows, per-row properties

class DocRun : public ::testing::Test {
protected:
    // Claim 1 has four rows, claim 2 two; three rows per page.
    std::vector<DocRow> rows{
        {1, QStringLiteral("東京都労働局"), QStringLiteral("下腿義足"), QStringLiteral("1200"), QStringLiteral("1000"),
         QStringLiteral("山田")},
        {1, QStringLiteral("東京都労働局"), QStringLiteral("ソケット"), QStringLiteral("0"), QStringLiteral("1100"),
         QStringLiteral("山田")},
        {1, QStringLiteral("東京都労働局"), QStringLiteral("足部"), QStringLiteral("35000"), QStringLiteral("1200"),
         QStringLiteral("山田")},
        {1, QStringLiteral("東京都労働局"), QStringLiteral("継手"), QStringLiteral("800"), QStringLiteral("1300"),
         QStringLiteral("山田")},
        // a name of 15 full-width characters: 30 bytes
        {2, QStringLiteral("あいうえおかきくけこさしすせそ"), QStringLiteral("義足"), QStringLiteral("500"),
         QStringLiteral("2000"), QString()},
        {2, QStringLiteral("あいうえおかきくけこさしすせそ"), QStringLiteral("長い品名の部品です"),
         QStringLiteral("600"), QStringLiteral("2100"), QStringLiteral("佐藤")},
    };
};

TEST_F(DocRun, OneGroupPerPageWithBlankRowsAndTheFrameInPlace)
{
    DocReport r(DocRows(rows), 3);
    ASSERT_TRUE(r.Run()) << r.ErrorText().toStdString();
    const PageModel &m = r.Pages();
    ASSERT_EQ(m.PageCount(), 3);
    EXPECT_EQ(m.documentName, QStringLiteral("テスト見積書"));
    EXPECT_EQ(r.fetches, 10); // 6 records, 3 blank rows, and the fetch that ends the data

    // A4 portrait, margins 720: the header's controls sit at margin + position.
    const Page &p1 = m.pages[0];
    EXPECT_EQ(QSize(p1.width, p1.height), QSize(11906, 16838));
    const PageItem *title = One(p1, QStringLiteral("lblTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->rect, QRect(720 + 3446, 720 + 118, 3260, 567));
    EXPECT_EQ(title->text, QStringLiteral("見　積　書"));
    EXPECT_EQ(title->size, 28);
    EXPECT_EQ(title->halign, HAlign::Center);
    EXPECT_EQ(title->family, QStringLiteral("IPAGothic"));
    EXPECT_TRUE(One(p1, QStringLiteral("lblNo"))->bold);
    EXPECT_EQ(One(p1, QStringLiteral("txtEstSum"))->text, QStringLiteral("¥123,456"));

    // Detail rows follow the header at 255 twips each, then the footer.
    const auto items = p1.ItemsOf(QStringLiteral("txtItem"));
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items[static_cast<size_t>(i)]->rect.top(), 720 + 2000 + i * 255);
    EXPECT_EQ(One(p1, QStringLiteral("txtTotal"))->rect.top(), 720 + 2000 + 3 * 255 + 145);
    EXPECT_EQ(p1.TextsOf(QStringLiteral("txtPrice")),
              (QStringList{QStringLiteral("1,200"), QString(), QStringLiteral("35,000")}));

    // Page 2: the claim's fourth row and two blank rows; page 3: claim 2 and one blank row.
    EXPECT_EQ(m.pages[1].TextsOf(QStringLiteral("txtItem")),
              (QStringList{QStringLiteral("継手"), QString(), QString()}));
    EXPECT_EQ(m.pages[2].TextsOf(QStringLiteral("txtItem")),
              (QStringList{QStringLiteral("義足"), QStringLiteral("長い品名の部品です"), QString()}));
    // Blank rows keep the group's header and footer values.
    EXPECT_EQ(One(m.pages[1], QStringLiteral("txtClaim"))->text, QStringLiteral("東京都労働局"));
    EXPECT_EQ(One(m.pages[1], QStringLiteral("txtTaxRate"))->text, QStringLiteral("10.00"));
}

TEST_F(DocRun, HeaderShowsTheGroupsFirstRowAndFooterItsLastRow)
{
    DocReport r(DocRows(rows), 3);
    ASSERT_TRUE(r.Run());
    const PageModel &m = r.Pages();
    // Footers: the total of the last record of each page (blank rows change no total).
    EXPECT_EQ(One(m.pages[0], QStringLiteral("txtTotal"))->text, QStringLiteral("1,200"));
    EXPECT_EQ(One(m.pages[1], QStringLiteral("txtTotal"))->text, QStringLiteral("1,300"));
    EXPECT_EQ(One(m.pages[2], QStringLiteral("txtTotal"))->text, QStringLiteral("2,100"));
    // Claim 2 opens with a row without a person in charge: its header hides the caption,
    // although the next row of the page shows it again.
    EXPECT_TRUE(One(m.pages[0], QStringLiteral("lblCharge")));
    EXPECT_EQ(m.pages[2].ItemsOf(QStringLiteral("lblCharge")).size(), 0u);
    // Font fit of the addressee: 18 pt for claim 1, 13 pt for the 30-byte name of claim 2.
    EXPECT_EQ(One(m.pages[0], QStringLiteral("txtClaim"))->size, 18);
    EXPECT_EQ(One(m.pages[2], QStringLiteral("txtClaim"))->size, 13);
    EXPECT_EQ(One(m.pages[2], QStringLiteral("txtClaim"))->text, QStringLiteral("あいうえおかきくけこさしすせそ"));
}

TEST_F(DocRun, PropertiesSetPerRowStayUntilSetAgain)
{
    DocReport r(DocRows(rows), 3);
    ASSERT_TRUE(r.Run());
    const auto p3 = r.Pages().pages[2].ItemsOf(QStringLiteral("txtItem"));
    ASSERT_EQ(p3.size(), 3u);
    EXPECT_EQ(p3[0]->size, 8.5);
    EXPECT_EQ(p3[1]->size, 7);
    EXPECT_EQ(p3[2]->size, 7); // the blank row keeps the last record's size
    // Border of the top edge: on for records, off for blank rows; the left edge stays.
    EXPECT_EQ(p3[0]->border[EdgeTop], BorderStyle::Solid);
    EXPECT_EQ(p3[2]->border[EdgeTop], BorderStyle::None);
    EXPECT_EQ(p3[2]->border[EdgeLeft], BorderStyle::Solid);
    EXPECT_EQ(p3[2]->border[EdgeBottom], BorderStyle::None);
}

TEST_F(DocRun, LinesShapesAndVerticalText)
{
    DocReport r(DocRows(rows), 3);
    ASSERT_TRUE(r.Run());
    const Page &p = r.Pages().pages[0];
    const PageItem *title = One(p, QStringLiteral("linTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->kind, PageItem::Line);
    EXPECT_EQ(title->line, QLine(720 + 3260, 720 + 709, 720 + 6945, 720 + 709));
    EXPECT_EQ(title->lineWeight, 3);
    const PageItem *diag = One(p, QStringLiteral("linDiag")); // diagonal, drawn right to left
    EXPECT_EQ(diag->line, QLine(720 + 9000, 720 + 1900, 720 + 8000, 720 + 1500));
    EXPECT_EQ(diag->lineStyle, BorderStyle::Dotted);
    const PageItem *box = One(p, QStringLiteral("shpBox"));
    EXPECT_EQ(box->kind, PageItem::Box);
    EXPECT_EQ(box->rect, QRect(720 + 135, 720 + 1450, 4000, 500));
    EXPECT_FALSE(box->backColor.isValid());
    // Reversed vertical rule of the detail row: from its foot up to its top.
    const auto rules = p.ItemsOf(QStringLiteral("linNoUsed6"));
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[1]->line, QLine(720, 720 + 2000 + 255 + 255, 720, 720 + 2000 + 255));
    const PageItem *ins = One(p, QStringLiteral("lblIns"));
    EXPECT_TRUE(ins->vertical);
    EXPECT_EQ(ins->family, QStringLiteral("IPAGothic"));
    EXPECT_EQ(ins->size, 10);
    EXPECT_FALSE(p.ItemsOf(QStringLiteral("txtItem"))[0]->vertical);
}

TEST(ReportRun, ZeroHeightDetailStillFetchesEveryRow)
{
    const QString text = QStringLiteral("report z\nsection GroupHeader1 height=300\n") + Header() +
                         QStringLiteral("| 1 | `txtName` | field | `Name` | 0 | 0 | 2000 | 300 | 10 | left | | |\n"
                                        "section Detail height=0\n"
                                        "section GroupFooter1 height=300\n") +
                         Header() +
                         QStringLiteral("| 1 | `txtLast` | field | `Name` | 0 | 0 | 2000 | 300 | 10 | left | | |\n");
    class Z : public Report {
    public:
        using Report::Report;
        int n = 0;
        void DataInitialize() override { AddField(QStringLiteral("Name")); }
        void FetchData(bool &eof) override
        {
            if (n == 3)
                return;
            Fields(QStringLiteral("Name")).SetValue(QStringLiteral("row%1").arg(++n));
            eof = false;
        }
    } r(ReportLayout::Parse(text, QStringLiteral("z.layout")));
    ASSERT_TRUE(r.Run());
    EXPECT_EQ(r.n, 3);
    ASSERT_EQ(r.Pages().PageCount(), 1);
    const Page &p = r.Pages().pages[0];
    EXPECT_EQ(p.TextsOf(QStringLiteral("txtName")), QStringList{QStringLiteral("row1")});
    EXPECT_EQ(p.TextsOf(QStringLiteral("txtLast")), QStringList{QStringLiteral("row3")});
    EXPECT_EQ(p.ItemsOf(QStringLiteral("txtLast"))[0]->rect.top(), 1440 + 300);
}

// A text that does not fit its box stays whole, whatever its second setting (AlignmentCode, set
// per row like the font size): condensed on its line down to the floor (60 %), then at a smaller
// size, or wrapped where the box holds two lines; only what not even that holds is marked, with
// the control's name.
TEST(ReportRun, TextsWiderThanTheirBoxesAreFittedAndWhatCannotFitIsMarked)
{
    const QString text = QStringLiteral("report c\nsection Detail height=600\n") + Header() +
                         QStringLiteral("| 1 | `txtName` | field | `Name` | 0 | 0 | 1000 | 300 | 10 | right | | |\n"
                                        "| 2 | `txtTall` | field | `Name` | 2000 | 0 | 1000 | 600 | 10 | left | | |\n");
    struct Row {
        QString name;
        int code; // 0: the row leaves the setting as it was
    };
    const QString five = QStringLiteral("あいうえお");          // 5 × 200 twips: fits the box exactly
    const QString ten = QStringLiteral("あいうえおかきくけこ"); // twice the box
    class C : public Report {
    public:
        C(const QString &layout, std::vector<Row> rows)
            : Report(ReportLayout::Parse(layout, QStringLiteral("c.layout"))), m_rows(std::move(rows))
        {}
        void DataInitialize() override { AddField(QStringLiteral("Name")); }
        void FetchData(bool &eof) override
        {
            if (m_next == m_rows.size())
                return;
            const Row &r = m_rows[m_next++];
            Fields(QStringLiteral("Name")).SetValue(r.name);
            if (r.code != 0)
                Controls(QStringLiteral("txtName")).AlignmentCode = r.code;
            eof = false;
        }

    private:
        std::vector<Row> m_rows;
        size_t m_next = 0;
    } r(text, {{five, 0}, {ten.left(7), 0}, {ten, 1}, {ten + ten, 2}, {ten + ten + ten + ten + ten + ten, 0}});
    EXPECT_EQ(r.Controls(QStringLiteral("txtName")).AlignmentCode, 2);
    // A layout may set it from the start.
    const ReportLayout condensed =
        ReportLayout::Parse(QStringLiteral("report c\nsection Detail height=300\n") +
                                Header(QStringLiteral("| Name | Kind | Left | Top | Width | Height | Props |")) +
                                QStringLiteral("| `lblName` | label | 0 | 0 | 1000 | 300 | condense |\n"),
                            QStringLiteral("c.layout"));
    EXPECT_EQ(condensed.Sections.at(0).Controls.at(0).AlignmentCode, 1);
    ASSERT_TRUE(r.Run());
    std::vector<const PageItem *> one, tall;
    for (const Page &p : r.Pages().pages)
        for (const PageItem &it : p.items)
            (it.name == QLatin1String("txtName") ? one : tall).push_back(&it);
    ASSERT_EQ(one.size(), 5u);
    ASSERT_EQ(tall.size(), 5u);
    const struct {
        double size;     // 0: smaller than designed
        double condense; // 0: between the floor and 1
        bool wrap;
        bool overflow;
        bool cut = false;
    } expected[] = {
        {10, 1.0, false, false},       // fits as it is
        {10, 0.71, false, false},      // 7 characters: condensed on its line
        {0, 0, false, false},          // twice the box: below the floor at 10 pt, so smaller and condensed
        {0, 0, true, false},           // four times: the one-line box takes two lines at a small size
        {10, 1.0, false, false, true}, // twelve times: not even at the floors; cut with a mark at its size
    };
    for (size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(i);
        const PageItem &it = *one[i];
        if (expected[i].size > 0)
            EXPECT_EQ(it.size, expected[i].size);
        else
            EXPECT_LT(it.size, 10);
        EXPECT_GE(it.size, TextFitting::kSizeFloor);
        if (expected[i].condense > 0)
            EXPECT_NEAR(it.condense, expected[i].condense, 0.01);
        else
            EXPECT_GE(it.condense, TextFitting::kCondenseFloor - 1e-9);
        EXPECT_EQ(it.wrap, expected[i].wrap);
        EXPECT_EQ(it.overflow, expected[i].overflow);
        EXPECT_EQ(TextMeasure::TextFits(it), !expected[i].overflow);
        EXPECT_EQ(it.cut, expected[i].cut);
        if (expected[i].cut) {
            EXPECT_TRUE(it.text.endsWith(QChar(PageItem::kCutMark))) << it.text.toStdString();
            EXPECT_TRUE((ten + ten).startsWith(it.text.chopped(1))) << it.text.toStdString();
            EXPECT_GE(it.text.size(), 4); // the box holds five characters at 10 pt: four and the mark
        }
        // Condensed on one line, the text spans the box.
        if (!it.wrap && it.condense < 1) {
            EXPECT_NEAR(TextMeasure::TextWidth(it) * it.condense, 1000, 1);
        }
    }
    // The taller box takes a long text on two lines at its own size before it condenses.
    EXPECT_FALSE(tall[2]->overflow);
    EXPECT_TRUE(tall[2]->wrap);
    EXPECT_EQ(tall[2]->size, 10);
    // What no form holds whole is cut, not left running past its box: nothing is marked.
    EXPECT_TRUE(r.Pages().Overflowing().empty());
}

// A vertical text longer than its box steps down; a wrapped text taller than its box condenses.
TEST(ReportRun, VerticalAndWrappedTextsAreFittedToTheirBoxes)
{
    PageItem v;
    v.kind = PageItem::Text;
    v.family = ReportFonts::Family(QStringLiteral("@ＭＳ 明朝"));
    v.vertical = true;
    v.size = 10;
    v.rect = QRect(0, 0, 300, 1000);
    v.text = QStringLiteral("あいうえおかき"); // 7 × 200 twips in a 1000-twip column
    EXPECT_FALSE(TextMeasure::TextFits(v));
    TextFitting::FitText(v);
    EXPECT_FALSE(v.overflow);
    EXPECT_LE(v.size * 20 * 7, 1000);

    PageItem w;
    w.kind = PageItem::Text;
    w.family = ReportFonts::Family(QStringLiteral("ＭＳ ゴシック"));
    w.size = 10;
    w.wrap = true;
    w.rect = QRect(0, 0, 1000, 450);
    w.text = QStringLiteral("あいうえおかきくけこさしすせそ"); // three lines of five at 10 pt
    EXPECT_FALSE(TextMeasure::TextFits(w));
    TextFitting::FitText(w);
    EXPECT_FALSE(w.overflow);
    EXPECT_TRUE(TextMeasure::TextFits(w));
    EXPECT_LE(TextMeasure::TextExtent(w).height(), 451);
}

namespace {

// Items laid out as one section: texts and lines in twips.
PageItem TextAt(const QString &name, const QString &text, QRect box, double size, HAlign align = HAlign::Left,
                VAlign valign = VAlign::Top)
{
    PageItem t;
    t.kind = PageItem::Text;
    t.label = name.startsWith(QLatin1String("lbl"));
    t.name = name;
    t.text = text;
    t.face = QStringLiteral("ＭＳ ゴシック");
    t.family = ReportFonts::Family(t.face);
    t.size = size;
    t.rect = box;
    t.halign = align;
    t.valign = valign;
    return t;
}
PageItem LineAt(const QString &name, QLine line)
{
    PageItem l;
    l.kind = PageItem::Line;
    l.name = name;
    l.line = line;
    return l;
}
const PageItem &Named(const Page &p, const char *name) { return *p.ItemsOf(QString::fromLatin1(name)).front(); }

} // namespace

// Long values stay clear of the rules and of each other: a billing party whose box reaches over
// its underline (its two lines at 12 pt would end on it) stays above the underline and the fixed line under it below; two totals side by side keep a
// visible gap; an amount that fills its box keeps clear of the rule at its left; a mark placed
// over the box sign of its caption leaves the caption at its designed size and place, while
// values whose boxes nest keep apart. The page
// check finds none of them, and finds what touches.
TEST(ReportRun, LongTextsKeepClearOfRulesAndOfEachOther)
{
    Page p;
    const QString party = QString(u'請').repeated(40);
    p.items = {
        TextAt("txtClaim", party, QRect(105, 960, 5280, 500), 18),
        LineAt("linUnder", QLine(45, 1440, 5820, 1440)),
        TextAt("lblFixed", QStringLiteral("下記のとおり見積もりいたしました。"), QRect(135, 1440, 4530, 420), 10),
        // The page and report totals of a list: the boxes overlap by 0.2 mm.
        TextAt("txtSum", QStringLiteral("¥2,999,999,997"), QRect(6000, 2000, 1202, 198), 8.5, HAlign::Right),
        TextAt("txtTotal", QStringLiteral("¥2,999,999,997"), QRect(7191, 2000, 1202, 198), 8.5, HAlign::Right),
        // A 9-digit total filling its box, its left edge ruled.
        LineAt("linLeft", QLine(3000, 2500, 3000, 2800)),
        TextAt("txtBig", QStringLiteral("999,999,999"), QRect(3000, 2500, 990, 300), 9, HAlign::Right),
        // The check mark over the box sign of its caption.
        TextAt("lblNote", QStringLiteral("(該当する方に□)"), QRect(0, 3500, 2273, 397), 12),
        TextAt("lblMark", QStringLiteral("レ"), QRect(1594, 3500, 181, 238), 8.5, HAlign::Left, VAlign::Middle),
        // Values of a line whose boxes nest: the first ends where the second begins.
        TextAt("txtItem", QString(u'種').repeated(18), QRect(1800, 4000, 5520, 260), 8.5),
        TextAt("txtPickKbn", QString(u'区').repeated(12), QRect(3420, 4000, 3885, 260), 8.5),
    };
    TextFitting::FitSectionTexts(p.items, 0);
    using TextFitting::kClearance;
    using TextMeasure::TextBounds;
    const PageItem &claim = Named(p, "txtClaim");
    EXPECT_FALSE(claim.overflow);
    EXPECT_LE(TextBounds(claim).bottom(), 1440 - kClearance + 1);
    EXPECT_GE(TextBounds(Named(p, "lblFixed")).top(), 1440 + kClearance - 1);
    EXPECT_GE(TextBounds(Named(p, "txtTotal")).left() - TextBounds(Named(p, "txtSum")).right(),
              TextFitting::kTextGap - 1);
    EXPECT_GE(TextBounds(Named(p, "txtBig")).left(), 3000 + kClearance - 1);
    const PageItem &note = Named(p, "lblNote");
    EXPECT_EQ(note.TextRect(), note.rect);
    EXPECT_EQ(note.condense, 1.0);
    EXPECT_EQ(note.size, 12);
    EXPECT_EQ(Named(p, "lblMark").TextRect(), Named(p, "lblMark").rect);
    EXPECT_LE(TextBounds(Named(p, "txtItem")).right(),
              TextBounds(Named(p, "txtPickKbn")).left() - TextFitting::kTextGap + 1);
    EXPECT_TRUE(PageCheck::Clashes(p).isEmpty()) << PageCheck::Clashes(p).join("; ").toStdString();

    // What the check names: a rule under a text's line, two texts on one line with no gap.
    Page bad;
    bad.items = {
        TextAt("txtA", QStringLiteral("あいう"), QRect(0, 0, 600, 200), 10),
        LineAt("linThrough", QLine(0, 150, 600, 150)),
        TextAt("txtB", QStringLiteral("123"), QRect(0, 500, 300, 200), 10, HAlign::Right),
        TextAt("txtC", QStringLiteral("456"), QRect(300, 500, 300, 200), 10),
    };
    const QStringList clashes = PageCheck::Clashes(bad);
    EXPECT_EQ(clashes.filter(QStringLiteral("linThrough")).size(), 1) << clashes.join("; ").toStdString();
    EXPECT_EQ(clashes.filter(QStringLiteral("txtB (\"123\") touches txtC")).size(), 1)
        << clashes.join("; ").toStdString();
}

// What the fitting and the page check make of ink that nearly meets: an underline that ends under
// the first character of a right-aligned name beside it, an 18-point name whose box ends below its
// underline, an amount under the small 円 in its cell's corner, a 法別 beside a second one. Unfitted
// the page check names each (the end of the rule in a glyph, the rule across the name's glyphs, the
// 円 touching the amount); fitted, none prints badly: the name begins after the rule's end, the
// 18-point name takes the size whose glyphs clear the rule, the amount moves down in its box, and
// the 法別 takes a smaller size than it has alone rather than come closer than a word gap to its
// neighbour.
TEST(ReportRun, InkThatNearlyMeetsIsFoundAndParted)
{
    const QString user = QString(u'東').repeated(18);
    Page p;
    p.items = {
        LineAt("linUnder", QLine(755, 2007, 6610, 2007)),
        TextAt("lblUserNm", user, QRect(6515, 1952, 4395, 275), 12, HAlign::Right),
        TextAt("txtCustNm", QStringLiteral("見本　太郎"), QRect(865, 3000, 5284, 351), 18),
        LineAt("linCustNm", QLine(808, 3329, 6585, 3329)),
        TextAt("lblYen", QStringLiteral("円"), QRect(8679, 4867, 204, 161), 8, HAlign::Right),
        TextAt("txtTotal", QStringLiteral("144,000"), QRect(7687, 4994, 1168, 261), 10, HAlign::Right),
        TextAt("txtIns", QStringLiteral("身体障害者"), QRect(6287, 6000, 403, 227), 7, HAlign::Left, VAlign::Middle),
        TextAt("txtIns2", QStringLiteral("後期高齢"), QRect(6690, 6000, 403, 227), 7, HAlign::Left, VAlign::Middle),
    };
    const QStringList before = PageCheck::Clashes(p);
    for (const char *clash : {"the end of a rule of linUnder in lblUserNm", "a rule of linCustNm across txtCustNm",
                              "lblYen (\"円\") touches txtTotal"})
        EXPECT_FALSE(before.filter(QString::fromUtf8(clash)).isEmpty())
            << clash << ": " << before.join("; ").toStdString();

    PageItem alone = Named(p, "txtIns");
    TextFitting::FitText(alone);
    TextFitting::FitSectionTexts(p.items, 0);
    EXPECT_TRUE(PageCheck::Clashes(p).isEmpty()) << PageCheck::Clashes(p).join("; ").toStdString();
    EXPECT_GE(TextMeasure::TextBounds(Named(p, "lblUserNm")).left(), 6610 + TextFitting::kClearance - 1);
    EXPECT_LT(Named(p, "txtCustNm").size, 18);
    EXPECT_GE(Named(p, "txtCustNm").size, 15);
    EXPECT_GT(Named(p, "txtTotal").cutTop, 0);
    // The two 法別 read as two words: a half-width blank at their size between their glyphs, the
    // first one smaller than it is alone rather than closer.
    const PageItem &ins = Named(p, "txtIns"), &ins2 = Named(p, "txtIns2");
    EXPECT_FALSE(ins.overflow);
    EXPECT_LT(ins.size, alone.size);
    const double blank = std::max(ins.size, ins2.size) * 20.0 / 2.0;
    EXPECT_GE(TextMeasure::TextBounds(ins2).left() - TextMeasure::TextBounds(ins).right(), blank - 1);
}

// A text taller than its box: unfitted, the page check names its glyphs cut by the box (a 10-point
// address line in a 2.5 mm box, an amount whose room ends above the rule below it). Fitted, its
// ink stands whole: it runs past the box where nothing prints there, at its own size; with a rule
// or a text just below the box, or the end of its row, it takes the largest size whose glyphs fit.
TEST(ReportRun, AGlyphCutByItsBoxIsNamedAndKeptWhole)
{
    const QString addr = QStringLiteral("サンプルハイツ101");
    const QRect box(1417, 4252, 4252, 142); // 75.0 mm down, 2.5 mm high
    struct Case {
        const char *what;
        std::vector<PageItem> below; // what prints just below the box
        int rowBottom;
        bool keepsSize;
    };
    const Case cases[] = {
        {"nothing below", {}, 6000, true},
        {"a rule below", {LineAt("linUnder", QLine(1417, 4440, 5669, 4440))}, 6000, false},
        {"a text below", {TextAt("txtNext", QStringLiteral("品名"), QRect(1417, 4420, 2000, 200), 10)}, 6000, false},
        {"the row's end", {}, 4400, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Page p;
        p.items = {TextAt("txtAddr2", addr, box, 10)};
        p.items.insert(p.items.end(), c.below.begin(), c.below.end());
        EXPECT_FALSE(
            PageCheck::Clashes(p).filter(QStringLiteral("txtAddr2 (\"%1\") cut by its box").arg(addr)).isEmpty())
            << PageCheck::Clashes(p).join("; ").toStdString();
        TextFitting::FitSectionTexts(p.items, 0, c.rowBottom);
        EXPECT_TRUE(PageCheck::Clashes(p).isEmpty()) << PageCheck::Clashes(p).join("; ").toStdString();
        const PageItem &t = Named(p, "txtAddr2");
        EXPECT_EQ(t.size == 10, c.keepsSize) << t.size;
        EXPECT_GE(t.size, TextFitting::kSizeFloor);
        const QRectF ink = TextMeasure::GlyphInk(t);
        EXPECT_GE(ink.top(), box.top() - 2);
        // Past its box only as far as its row leaves room.
        EXPECT_LE(ink.bottom(), std::max(box.top() + box.height() + 2.0, c.rowBottom - TextFitting::kClearance));
        if (c.keepsSize) {
            EXPECT_GT(ink.bottom(), box.top() + box.height() + 2);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Runs bound to a record set: natural page breaks, groups without a page break, summaries

TEST(ReportRun, BoundListPagesByHeightWithSubtotalsPageSumsAndLastPageTotals)
{
    std::vector<ListRow> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back({QStringLiteral("A病院"), QStringLiteral("2004/01/05"), QStringLiteral("1000")});
    rows.push_back({QStringLiteral("B医院"), QString(), QStringLiteral("-1500"), true});
    for (int i = 0; i < 9; ++i)
        rows.push_back({QStringLiteral("B医院"), QStringLiteral("2019/05/01"), QStringLiteral("2000")});
    ListReport r(ListRows(rows));
    r.Order = QStringLiteral("（全て）");
    ASSERT_TRUE(r.Run()) << r.ErrorText().toStdString();
    EXPECT_EQ(r.fetches, 30);
    const PageModel &m = r.Pages();
    ASSERT_EQ(m.PageCount(), 2);
    const Page &p1 = m.pages[0];
    const Page &p2 = m.pages[1];

    // Body: 297 mm less margins (10 + 10), header (20) and footer (14): 20 rows of A, the
    // subtotal of A and 3 rows of B fit on page 1.
    EXPECT_EQ(p1.ItemsOf(QStringLiteral("txtOrder")).size(), 23u);
    EXPECT_EQ(p2.ItemsOf(QStringLiteral("txtOrder")).size(), 7u);
    EXPECT_EQ(p1.TextsOf(QStringLiteral("txtPriceSum")), QStringList{QStringLiteral("¥20,000")});
    EXPECT_EQ(p2.TextsOf(QStringLiteral("txtPriceSum")), QStringList{QStringLiteral("¥16,500")});
    EXPECT_EQ(p1.TextsOf(QStringLiteral("txtPagePrice")), QStringList{QStringLiteral("¥22,500")});
    EXPECT_EQ(p2.TextsOf(QStringLiteral("txtPagePrice")), QStringList{QStringLiteral("¥14,000")});
    // Report totals only on the last page.
    EXPECT_TRUE(p1.ItemsOf(QStringLiteral("txtPriceTL")).empty());
    EXPECT_TRUE(p1.ItemsOf(QStringLiteral("lblTotalPrice")).empty());
    EXPECT_EQ(p2.TextsOf(QStringLiteral("txtPriceTL")), QStringList{QStringLiteral("¥36,500")});
    // Page footer at the foot of the printable area.
    EXPECT_EQ(p1.ItemsOf(QStringLiteral("txtPagePrice"))[0]->rect.top(), 16838 - 567 - 794 + 57);
    // Page numbers and the condition line of the page header.
    EXPECT_EQ(p1.TextsOf(QStringLiteral("txtPage")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(p2.TextsOf(QStringLiteral("txtPage")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(p2.TextsOf(QStringLiteral("lblOrder")), QStringList{QStringLiteral("（全て）")});
    // Formats of the detail: era dates, null dates, negative amounts.
    const QStringList dates = p1.TextsOf(QStringLiteral("txtDate"));
    EXPECT_EQ(dates.at(0), QStringLiteral("H16.01.05"));
    EXPECT_EQ(dates.at(20), QString());
    EXPECT_EQ(dates.at(21), QStringLiteral("R1.05.01"));
    EXPECT_EQ(p1.TextsOf(QStringLiteral("txtPrice")).at(20), QStringLiteral("-¥1,500"));
    // Borders by edge initials: top, left and bottom.
    const PageItem *cell = p1.ItemsOf(QStringLiteral("txtOrder"))[0];
    EXPECT_EQ(cell->border[EdgeTop], BorderStyle::Solid);
    EXPECT_EQ(cell->border[EdgeBottom], BorderStyle::Solid);
    EXPECT_EQ(cell->border[EdgeRight], BorderStyle::None);
}

// A group header that repeats on the pages its group runs on to: below the page header, with the
// row about to print there; not on a page that holds only the group's footer; once per group
// that starts on a page of its own. Without the property it prints once per group.
TEST(ReportRun, GroupHeaderRepeatsOnThePagesItsGroupRunsOnTo)
{
    // 60 mm to print on: page header 10, group header 8, then four rows of 10.
    const QString text = QStringLiteral("report r\nunits mm\npaper 256 100 80\nmargins 10 10 10 10\n"
                                        "section PageHeader height=10\n") +
                         Header() +
                         QStringLiteral("| 1 | `lblTitle` | label | \"一覧\" | 0 | 0 | 50 | 5 | 10 | left | | |\n"
                                        "section GroupHeader1 height=8 key=Order newpage=before repeat=onpage\n") +
                         Header() +
                         QStringLiteral("| 1 | `txtOrder` | field | `Order` | 0 | 0 | 40 | 5 | 10 | left | | |\n"
                                        "| 2 | `txtFrom` | field | `Name` | 40 | 0 | 40 | 5 | 10 | left | | |\n"
                                        "section Detail height=10\n") +
                         Header() +
                         QStringLiteral("| 1 | `txtName` | field | `Name` | 0 | 0 | 40 | 5 | 10 | left | | |\n"
                                        "section GroupFooter1 height=5\n") +
                         Header() +
                         QStringLiteral("| 1 | `txtLast` | field | `Name` | 0 | 0 | 40 | 5 | 10 | left | | |\n");
    const auto rows = [] {
        Recordset rs;
        rs.AppendField(QStringLiteral("Order"), adVarWChar, 10);
        rs.AppendField(QStringLiteral("Name"), adVarWChar, 10);
        rs.Open();
        // A runs over two pages, B fits one, C fills its page so that its footer stands alone.
        const std::pair<const char *, int> groups[] = {{"A", 6}, {"B", 2}, {"C", 4}};
        for (const auto &[order, n] : groups)
            for (int i = 1; i <= n; ++i) {
                rs.AddNew();
                rs.Fields(0).SetValue(QString::fromLatin1(order));
                rs.Fields(1).SetValue(QString::fromLatin1(order).toLower() + QString::number(i));
                rs.Update();
            }
        return rs;
    };

    Report r(ReportLayout::Parse(text, QStringLiteral("r.layout")));
    r.SetDataSource(rows());
    ASSERT_TRUE(r.Run()) << r.ErrorText().toStdString();
    const PageModel &m = r.Pages();
    ASSERT_EQ(m.PageCount(), 5);
    const QStringList orders[] = {{"A"}, {"A"}, {"B"}, {"C"}, {}};
    const QStringList from[] = {{"a1"}, {"a5"}, {"b1"}, {"c1"}, {}};
    const QStringList names[] = {{"a1", "a2", "a3", "a4"}, {"a5", "a6"}, {"b1", "b2"}, {"c1", "c2", "c3", "c4"}, {}};
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(m.pages[p].TextsOf(QStringLiteral("txtOrder")), orders[p]) << p;
        EXPECT_EQ(m.pages[p].TextsOf(QStringLiteral("txtFrom")), from[p]) << p;
        EXPECT_EQ(m.pages[p].TextsOf(QStringLiteral("txtName")), names[p]) << p;
        EXPECT_EQ(m.pages[p].TextsOf(QStringLiteral("lblTitle")), QStringList{QStringLiteral("一覧")}) << p;
    }
    // Below the page header, and the rows below it.
    EXPECT_EQ(One(m.pages[1], QStringLiteral("txtOrder"))->rect.top(), 567 + 567);
    EXPECT_EQ(m.pages[1].ItemsOf(QStringLiteral("txtName"))[0]->rect.top(), 567 + 567 + 454);
    EXPECT_EQ(m.pages[1].TextsOf(QStringLiteral("txtLast")), QStringList{QStringLiteral("a6")});
    EXPECT_EQ(m.pages[4].TextsOf(QStringLiteral("txtLast")), QStringList{QStringLiteral("c4")});

    Report once(ReportLayout::Parse(text, QStringLiteral("r.layout")));
    once.Sections(QStringLiteral("GroupHeader1")).Repeat = RepeatStyle::None;
    once.SetDataSource(rows());
    ASSERT_TRUE(once.Run());
    ASSERT_EQ(once.Pages().PageCount(), 5);
    EXPECT_TRUE(once.Pages().pages[1].TextsOf(QStringLiteral("txtOrder")).isEmpty());
    EXPECT_EQ(once.Pages().pages[1].ItemsOf(QStringLiteral("txtName"))[0]->rect.top(), 567 + 567);
}

// A section that grows: a row whose name wraps onto two lines of its 10 mm field stands 10 mm
// high, the others their 5 mm; the page breaks where the rows end, and a row that no longer fits
// after growing goes to the next page with its amount in that page's sum.
TEST(ReportRun, AGrowingRowTakesTheRoomOfItsWrappedTextAndBreaksThePageWhereRowsEnd)
{
    // 35 mm for the rows: 40 mm less the 5 mm page footer.
    const QString text =
        QStringLiteral("report g\nunits mm\npaper 256 100 60\nmargins 10 10 10 10\nsection Detail height=5 grow\n") +
        Header() +
        QStringLiteral("| 1 | `txtName` | field | `Name` | 0 | 0 | 30 | 10 | 10 | left | | |\n"
                       "| 2 | `txtPrice` | field | `Price` | 40 | 0 | 20 | 5 | 10 | right | | |\n"
                       "section PageFooter height=5\n") +
        Header(QStringLiteral("| # | Name | Kind | DataField or caption | Left | Top | Width | Height | Size | Align | "
                              "Bold | Format | Props |")) +
        QStringLiteral("| 1 | `txtSum` | field | `Price` | 40 | 0 | 20 | 5 | 10 | right | | | summary=pagetotal |\n");
    const QString longName = QString(u'長').repeated(20);
    Recordset rs;
    rs.AppendField(QStringLiteral("Name"), adVarWChar, 40);
    rs.AppendField(QStringLiteral("Price"), adInteger);
    rs.Open();
    for (int i = 0; i < 8; ++i) {
        rs.AddNew();
        rs.Fields(0).SetValue(i == 6 ? longName : QStringLiteral("行%1").arg(i + 1));
        rs.Fields(1).SetValue(QString::number(1 << i));
        rs.Update();
    }
    Report r(ReportLayout::Parse(text, QStringLiteral("g.layout")));
    r.SetDataSource(rs);
    ASSERT_TRUE(r.Run()) << r.ErrorText().toStdString();
    const PageModel &m = r.Pages();
    ASSERT_EQ(m.PageCount(), 2);
    EXPECT_EQ(m.pages[0].TextsOf(QStringLiteral("txtName")).size(), 6u);
    EXPECT_EQ(m.pages[0].TextsOf(QStringLiteral("txtSum")), QStringList{QStringLiteral("63")});
    EXPECT_EQ(m.pages[1].TextsOf(QStringLiteral("txtSum")), QStringList{QStringLiteral("192")});
    const auto names = m.pages[1].ItemsOf(QStringLiteral("txtName"));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0]->text, longName);
    EXPECT_TRUE(TextMeasure::PrintsOnSeveralLines(*names[0]));
    EXPECT_EQ(names[0]->rect.top(), 567);
    EXPECT_EQ(names[1]->rect.top(), 567 + 567);
    EXPECT_TRUE(PageCheck::Clashes(m.pages[1]).isEmpty()) << PageCheck::Clashes(m.pages[1]).join("; ").toStdString();
    // The rows of page 1 stand 5 mm apart.
    const auto first = m.pages[0].ItemsOf(QStringLiteral("txtName"));
    EXPECT_EQ(first[1]->rect.top() - first[0]->rect.top(), 283);
}

TEST(ReportRun, EmptyRecordSetPrintsOnePageWithoutGroups)
{
    ListReport r(ListRows({}));
    ASSERT_TRUE(r.Run());
    ASSERT_EQ(r.Pages().PageCount(), 1);
    const Page &p = r.Pages().pages[0];
    EXPECT_TRUE(p.ItemsOf(QStringLiteral("txtOrder")).empty());
    EXPECT_TRUE(p.ItemsOf(QStringLiteral("txtPriceSum")).empty());
    EXPECT_EQ(p.TextsOf(QStringLiteral("txtPriceTL")), QStringList{QStringLiteral("¥0")});
}

// Without a page for a run of no rows: no page at all, not even the report footer's, and
// printing it sends nothing; a run with rows is unchanged.
TEST(ReportRun, EmptyRunWithoutPageMakesNoneAndPrintsNothing)
{
    int printed = 0;
    Report::SetPrintHook([&](Report &, const PageModel &) { ++printed; });
    ListReport empty(ListRows({}));
    empty.PageWithoutRows = false;
    ASSERT_TRUE(empty.Run());
    EXPECT_EQ(empty.Pages().PageCount(), 0);
    EXPECT_TRUE(empty.PrintReport(false));
    EXPECT_EQ(printed, 0);
    EXPECT_TRUE(empty.Tools(ToolPrint).Enabled);

    ListReport one(ListRows({{QStringLiteral("A病院"), QStringLiteral("2004/01/05"), QStringLiteral("1500")}}));
    one.PageWithoutRows = false;
    ASSERT_TRUE(one.Run());
    EXPECT_EQ(one.Pages().PageCount(), 1);
    EXPECT_TRUE(one.PrintReport(false));
    EXPECT_EQ(printed, 1);
    Report::SetPrintHook(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Faults end the run: reported once, no pages, nothing printed

class ReportFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        Report::SetErrorHandler([this](const AppError &e) { errors << e.Description(); });
        Report::SetPrintHook([this](Report &, const PageModel &) { ++printed; });
    }
    void TearDown() override
    {
        Report::SetErrorHandler(nullptr);
        Report::SetPrintHook(nullptr);
    }
    QStringList errors;
    int printed = 0;
};

TEST_F(ReportFaults, ErrorInAnEventEndsTheRunAndNothingIsPrinted)
{
    DocReport r(
        DocRows({{1, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("1"), QString()},
                 {1, QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("1"), QString()},
                 {1, QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("1"), QStringLiteral("1"), QString()}}),
        3);
    r.failInFetch = true;
    EXPECT_FALSE(r.Run());
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(errors, QStringList{QStringLiteral("読めません")});
    EXPECT_EQ(r.Pages().PageCount(), 0);
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_EQ(printed, 0);
    EXPECT_FALSE(r.Tools(ToolPrint).Enabled);
    EXPECT_EQ(errors.size(), 1); // printing after the failure reports nothing new
}

TEST_F(ReportFaults, RunEndedOnTheLayoutsReportedErrorKeepsItsPagesButNeverPrints)
{
    DocReport r(
        DocRows({{1, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("1"), QString()},
                 {1, QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("1"), QString()},
                 {1, QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("1"), QStringLiteral("1"), QString()}}),
        3);
    r.trapInFetch = true;
    EXPECT_TRUE(r.Run());
    EXPECT_FALSE(r.Failed());
    EXPECT_TRUE(r.EndedByReportedError());
    EXPECT_EQ(errors, QStringList{QStringLiteral("読めません")});
    // The pages made before the error stay for the preview ...
    ASSERT_EQ(r.Pages().PageCount(), 1);
    EXPECT_EQ(r.Pages().pages[0].TextsOf(QStringLiteral("txtItem")),
              (QStringList{QStringLiteral("b"), QStringLiteral("c")}));
    // ... whose print tool stays off, and nothing reaches the printer.
    EXPECT_FALSE(r.Tools(ToolPrint).Enabled);
    r.ClickTool(ToolPrint);
    EXPECT_EQ(r.toolClicks, 0);
    EXPECT_FALSE(r.PrintReport(false));
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(ReportFaults, SectionTallerThanThePageIsReported)
{
    const QString text = QStringLiteral("report t\nsection PageHeader height=1000\nsection Detail height=15000\n");
    class T : public Report {
    public:
        using Report::Report;
        bool done = false;
        void FetchData(bool &eof) override
        {
            eof = done;
            done = true;
        }
    } r(ReportLayout::Parse(text, QStringLiteral("t.layout")));
    EXPECT_FALSE(r.Run());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Detail"))) << errors[0].toStdString();
    EXPECT_EQ(r.Pages().PageCount(), 0);
}

TEST_F(ReportFaults, FieldBoundToAnUnregisteredNameIsReported)
{
    const QString text = QStringLiteral("report t\nsection Detail height=300\n") + Header() +
                         QStringLiteral("| 1 | `txtX` | field | `Missing` | 0 | 0 | 100 | 100 | | | | |\n");
    class T : public Report {
    public:
        using Report::Report;
        bool done = false;
        void FetchData(bool &eof) override
        {
            eof = done;
            done = true;
        }
    } r(ReportLayout::Parse(text, QStringLiteral("t.layout")));
    EXPECT_FALSE(r.Run());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Missing")));
}

TEST(ReportRun, UnknownNamesRaiseItemNotFound)
{
    DocReport r(DocRows({}), 3);
    for (const auto &call : std::vector<std::function<void()>>{
             [&] { r.Controls(QStringLiteral("nope")); }, [&] { r.Sections(QStringLiteral("nope")); },
             [&] { r.Fields(QStringLiteral("nope")); }, [&] { r.Tools(ToolCount); }}) {
        try {
            call();
            ADD_FAILURE();
        } catch (const AppError &e) {
            EXPECT_EQ(e.Number(), ERR_ITEM_NOT_FOUND);
        }
    }
}

TEST(ReportRun, PaperFromThePageSetUp)
{
    DocReport r(DocRows({}), 3);
    struct Case {
        int paper, orientation;
        double w, h;
        QSize expected;
    } cases[] = {
        {9, 1, -1, -1, QSize(11906, 16838)},  // A4
        {13, 1, -1, -1, QSize(10318, 14570)}, // JIS B5 182 x 257 mm
        {8, 2, -1, -1, QSize(23811, 16838)},  // A3 landscape
        {11, 1, -1, -1, QSize(8391, 11906)},  // A5
        {256, 1, 5669.3, 8390.6, QSize(5669, 8391)},
    };
    for (const Case &c : cases) {
        r.Printer.PaperSize = c.paper;
        r.Printer.Orientation = c.orientation;
        r.Printer.PaperWidth = c.w;
        r.Printer.PaperHeight = c.h;
        EXPECT_EQ(r.PaperSizeTwips(), c.expected) << c.paper;
    }
    r.Printer.PaperSize = 256;
    r.Printer.PaperWidth = -1;
    EXPECT_THROW(r.PaperSizeTwips(), AppError);
    r.Printer.PaperSize = 999;
    EXPECT_THROW(r.PaperSizeTwips(), AppError);
}
