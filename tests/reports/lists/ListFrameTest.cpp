// The frame of the list layouts, with a payment list of its own (layouts/repTestPayList.layout):
// the creation lines from the working date, the condition lines on every page, the page sums on
// every page and the report totals on the last page only, the page set-up section, the preview
// fitted to the page width and the print tool printing without a dialog.
#include "support/app/AppFixture.h"

#include "platform/report/preview/ReportPreview.h"
#include "reports/lists/ListLayoutBase.h"

#include <QAction>
#include <QCoreApplication>

namespace {

class repTestPayList : public ListLayoutBase {
public:
    explicit repTestPayList(const Frame &frame = Frame{"repTestPayList", DateLine::Standard, true, true})
        : ListLayoutBase(KELMORA_SOURCE_DIR "/tests/reports/lists/layouts/repTestPayList.layout", frame)
    {
        SetCopiedFields({"Name", "Amount"});
    }
};

class ListFrameTest : public AppFixture {
protected:
    // A working date apart from the computer's clock (2026/04/01).
    QByteArray IniText() const override { return DefaultIniText("2004/04/05"); }
    void SetUp() override
    {
        AppFixture::SetUp();
        Report::SetErrorHandler([this](const AppError &e) { errors << e.Description(); });
    }
    void TearDown() override
    {
        Report::SetErrorHandler(nullptr);
        Report::SetPrintHook(nullptr);
        EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        AppFixture::TearDown();
    }
    // n rows named 1 to n with the amounts 1000, 2000, ...; a negative one last when asked.
    static Recordset Rows(int n)
    {
        Recordset rs;
        rs.AppendField("Name", adVarWChar, 20);
        rs.AppendField("Amount", adCurrency);
        rs.Open();
        for (int i = 1; i <= n; ++i) {
            rs.AddNew();
            rs.Fields("Name").SetValue(QString::number(i));
            rs.Fields("Amount").SetValue(QString::number(i * 1000));
            rs.Update();
        }
        return rs;
    }
    static QString Text(const Page &p, const QString &control)
    {
        const QStringList t = p.TextsOf(control);
        return t.isEmpty() ? QStringLiteral("(none)") : t.join("|");
    }
    QStringList errors;
};

TEST_F(ListFrameTest, CreationLinesFromTheWorkingDate)
{
    EXPECT_EQ(ListLayoutBase::CreationLine(ListLayoutBase::DateLine::Standard), "2004年04月05日 作成");
    EXPECT_EQ(ListLayoutBase::CreationLine(ListLayoutBase::DateLine::EstimateList), "2004年4月5日　作成");
    repTestPayList standard;
    repTestPayList estimateForm({"repTestPayList", ListLayoutBase::DateLine::EstimateList, false, false});
    for (repTestPayList *r : {&standard, &estimateForm}) {
        r->SetRecordset(Rows(1));
        ASSERT_TRUE(r->Run());
    }
    EXPECT_EQ(Text(standard.Pages().pages[0], "lblDate"), "2004年04月05日 作成");
    EXPECT_EQ(Text(estimateForm.Pages().pages[0], "lblDate"), "2004年4月5日　作成");
}

// The conditions as given, on every page: the texts unchanged, the date range with から and まで
// each only when its date is given; an empty condition leaves its label blank under its caption.
TEST_F(ListFrameTest, ConditionLinesOnEveryPage)
{
    const struct {
        QString from, to, line;
    } ranges[] = {
        {"2004/01/01", "2004/12/31", "2004年01月01日から2004年12月31日まで"},
        {"2004/01/01", "", "2004年01月01日から"},
        {"", "2004/12/31", "2004年12月31日まで"},
        {"", "", ""},
    };
    for (const auto &c : ranges) {
        EXPECT_EQ(ListLayoutBase::DateRangeLine(c.from, c.to), c.line);
        repTestPayList r;
        r.SetRecordset(Rows(6));
        r.SetOrder("北斗総合病院");
        r.SetProcKbn("完成後");
        r.SetDateFrom(c.from);
        r.SetDateTo(c.to);
        ASSERT_TRUE(r.Run());
        ASSERT_EQ(r.Pages().PageCount(), 2);
        for (const Page &p : r.Pages().pages) {
            EXPECT_EQ(Text(p, "lblDateFromTo"), c.line);
            EXPECT_EQ(Text(p, "lblOrder"), "北斗総合病院");
            EXPECT_EQ(Text(p, "lblProcKbn"), "完成後");
            EXPECT_EQ(Text(p, "lblProducer"), "");
            EXPECT_EQ(Text(p, "lblFixed5"), "完成年月日：");
            EXPECT_EQ(Text(p, "lblFixed6"), "担当者：");
        }
    }
}

// Every page sums its own rows; the rule, 合　計： and the TL fields print on the last page only,
// with the totals of the whole list. A list of one page shows both rows with the same values.
TEST_F(ListFrameTest, PageSumsOnEveryPageAndTotalsOnTheLastOnly)
{
    repTestPayList r;
    r.SetRecordset(Rows(10));
    ASSERT_TRUE(r.Run());
    const auto &pages = r.Pages().pages;
    ASSERT_EQ(pages.size(), 3u);
    const QStringList sums = {"¥10,000", "¥26,000", "¥19,000"};
    for (size_t i = 0; i < pages.size(); ++i) {
        const Page &p = pages[i];
        const bool last = i + 1 == pages.size();
        EXPECT_EQ(Text(p, "txtAmountSum"), sums[int(i)]);
        EXPECT_EQ(Text(p, "lblFixed28"), "小　計：");
        EXPECT_EQ(p.ItemsOf("linPageFooter").size(), last ? 1u : 0u) << i;
        EXPECT_EQ(Text(p, "lblTotalPrice"), last ? "合　計：" : "(none)");
        EXPECT_EQ(Text(p, "txtAmountTL"), last ? "¥55,000" : "(none)");
    }

    repTestPayList one;
    one.SetRecordset(Rows(3));
    ASSERT_TRUE(one.Run());
    ASSERT_EQ(one.Pages().PageCount(), 1);
    EXPECT_EQ(Text(one.Pages().pages[0], "txtAmountSum"), "¥6,000");
    EXPECT_EQ(Text(one.Pages().pages[0], "txtAmountTL"), "¥6,000");

    // Without the last-page totals the footer prints as designed on every page.
    repTestPayList plain({"repTestPayList", ListLayoutBase::DateLine::Standard, false, true});
    plain.SetRecordset(Rows(10));
    ASSERT_TRUE(plain.Run());
    EXPECT_EQ(Text(plain.Pages().pages[0], "txtAmountTL"), "¥10,000");
}

// The page set-up comes from the frame's section (the paid list reads the unpaid list's); the
// preview opens maximised and fitted to the page width (not the estimate list's); its print tool
// prints without a dialog and closes it.
TEST_F(ListFrameTest, PageSetUpPreviewAndPrintTool)
{
    WriteIni(DefaultIniText("2004/04/05") + "\n[repStNoPayment]\nOrientation=2\n[repTestPayList]\nOrientation=1\n");
    repTestPayList paid({"repStNoPayment", ListLayoutBase::DateLine::Standard, true, true});
    EXPECT_EQ(paid.Printer.Orientation, 2);
    EXPECT_EQ(paid.WindowState, 2);
    EXPECT_EQ(paid.Zoom, Report::ZoomFitWidth);
    repTestPayList estimateList({"repTestPayList", ListLayoutBase::DateLine::EstimateList, false, false});
    EXPECT_EQ(estimateList.Printer.Orientation, 1);
    EXPECT_EQ(estimateList.Zoom, 100);

    int printed = 0;
    Report::SetPrintHook([&](Report &, const PageModel &m) { printed += m.PageCount(); });
    paid.SetRecordset(Rows(10));
    ReportPreview preview(paid);
    preview.show();
    QCoreApplication::processEvents();
    EXPECT_LT(preview.Zoom(), 1.0);
    ASSERT_TRUE(preview.ToolAction(ToolPrint)->isEnabled());
    preview.ToolAction(ToolPrint)->trigger();
    EXPECT_EQ(printed, 4); // three rows a landscape page
    EXPECT_EQ(paid.Pages().PageCount(), 4);
    EXPECT_TRUE(preview.IsClosed());
}

} // namespace
