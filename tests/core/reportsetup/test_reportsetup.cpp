// Page set-up of report layouts from the settings file: units of sizes, user paper sizes, the
// printer section, unset and zero values, sibling sections, missing sections and bad values.
#include "core/basReportUtil.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/preview/ReportPreview.h"
#include "support/app/AppFixture.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace {

// Writes sections into a settings file, runs SetRepSetting on a report made from a small parsed
// layout, and checks the printer and page values that result. ConvTwips, which turns size texts
// into twips, and RepSettingSection, which maps a layout name to the section it reads, are checked
// on their own too. In the set-up tests the order matters: the file is written first, then the
// report is built and given its own values, and SetRepSetting runs last over both. Bad values come
// back as message 901 and not as an exception, so the expected message is registered before the
// call.
ReportLayout SmallLayout()
{
    // The layout names no paper, orientation or margins, so what a test finds there comes from the
    // report's defaults, the settings file or the test itself.
    return ReportLayout::Parse(QStringLiteral("report repTest\nsection Detail height=300\n"),
                               QStringLiteral("test.layout"));
}

class ReportSetup : public AppFolderFixture {
protected:
    // The sections go after the default settings text, encoded as UTF-8 because some tests store
    // Japanese values. The loops rely on each call leaving none of the previous case's sections
    // behind.
    void WithSections(const QString &sections) { WriteIni(DefaultIniText() + "\n" + sections.toUtf8()); }
};

} // namespace

TEST(ConvTwips, UnitsAndBadTexts)
{
    // Twips are 1/1440 inch, so 10mm gives 10 / 25.4 * 1440 = 566.929. A text that cannot be read
    // gives -1, while "-5" is a readable number and comes back as -5; a caller that treats
    // negatives as unset covers both.
    struct Case {
        const char *text;
        double twips;
    } cases[] = {
        {"10mm", 566.929}, {"10MM", 566.929}, {"1inch", 1440}, {"1.5INCH", 2160}, {"720", 720}, {"0", 0},
        {"", -1},          {"mm", -1},        {"inch", -1},    {"abc", -1},       {"12cm", -1}, {"-5", -5},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(ConvTwips(QString::fromUtf8(c.text)), c.twips, 0.01) << c.text;
}

TEST_F(ReportSetup, SectionsApplyToThePrinterAndPage)
{
    // A width and height of -1 mean that no user size was set; only paper 256 takes PageWidth and
    // PageHeight. A margin of 0 is a real value and replaces the 1440 default, whereas -5 leaves
    // the 1440 in place.
    struct Case {
        const char *name;
        QString ini;
        // expected
        QString device, port;
        int bin, orientation, paper;
        double width, height;
        int copies;
        double top, bottom, left, right;
    } cases[] = {
        {"missing section: portrait A4, one copy, the layout's margins", QString(), QString(), QString(), 0, 1, 9, -1,
         -1, 1, 1440, 1440, 1440, 1440},
        {"user size in millimetres", QStringLiteral("[repTest]\nPageSize=256\nPageWidth=100mm\nPageHeight=148mm\n"),
         QString(), QString(), 0, 1, 256, 5669.29, 8390.55, 1, 1440, 1440, 1440, 1440},
        {"sizes ignored for a standard paper",
         QStringLiteral("[repTest]\nPageSize=9\nPageWidth=100mm\nPageHeight=148mm\n"), QString(), QString(), 0, 1, 9,
         -1, -1, 1, 1440, 1440, 1440, 1440},
        {"printer section by PrtId",
         QStringLiteral("[repTest]\nPrtId=2\n[Printer2]\nDevice=EPSON LP-S180\nPort=LPT1:\n[Printer]\nDevice=Other\n"),
         QStringLiteral("EPSON LP-S180"), QStringLiteral("LPT1:"), 0, 1, 9, -1, -1, 1, 1440, 1440, 1440, 1440},
        {"no PrtId: the section Printer", QStringLiteral("[repTest]\nCopies=2\n[Printer]\nDevice=Canon\n"),
         QStringLiteral("Canon"), QString(), 0, 1, 9, -1, -1, 2, 1440, 1440, 1440, 1440},
        {"B5 landscape, tray, margins in three units, zero applied, negative unset",
         QStringLiteral("[repTest]\nPageSize=13\nOrientation=2\nPaperBin=4\nPageTopMargin=0\n"
                        "PageBottomMargin=0.5inch\nPageLeftMargin=10mm\nPageRightMargin=-5\n"),
         QString(), QString(), 4, 2, 13, -1, -1, 1, 0, 720, 566.93, 1440},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WithSections(c.ini);
        // A fresh report per case, since SetRepSetting changes the report it is given and values
        // kept from one case would hide a missing one in the next.
        Report r(SmallLayout());
        SetRepSetting(r, QStringLiteral("repTest"));
        EXPECT_EQ(r.Printer.DeviceName, c.device);
        EXPECT_EQ(r.Printer.Port, c.port);
        EXPECT_EQ(r.Printer.PaperBin, c.bin);
        EXPECT_EQ(r.Printer.Orientation, c.orientation);
        EXPECT_EQ(r.Printer.PaperSize, c.paper);
        EXPECT_NEAR(r.Printer.PaperWidth, c.width, 0.05);
        EXPECT_NEAR(r.Printer.PaperHeight, c.height, 0.05);
        EXPECT_EQ(r.Printer.Copies, c.copies);
        EXPECT_NEAR(r.PageSettings.TopMargin, c.top, 0.01);
        EXPECT_NEAR(r.PageSettings.BottomMargin, c.bottom, 0.01);
        EXPECT_NEAR(r.PageSettings.LeftMargin, c.left, 0.01);
        EXPECT_NEAR(r.PageSettings.RightMargin, c.right, 0.01);
    }
    // The user size lays the pages out on that paper.
    WithSections(QStringLiteral("[repTest]\nPageSize=256\nPageWidth=100mm\nPageHeight=148mm\nOrientation=1\n"));
    Report r(SmallLayout());
    SetRepSetting(r, QStringLiteral("repTest"));
    // The page size is in whole twips: 100mm is 5669.29 and becomes 5669, 148mm is 8390.55 and
    // becomes 8391.
    EXPECT_EQ(r.PaperSizeTwips(), QSize(5669, 8391));
}

TEST_F(ReportSetup, ZeroOrientationAndCopiesKeepTheLayoutsOwn)
{
    // A stored 0 is not the same as an absent key: PageSize=0 keeps the layout's paper, while a
    // file without PageSize sets paper 9.
    WithSections(QStringLiteral("[repTest]\nOrientation=0\nCopies=0\nPageSize=0\n"));
    Report r(SmallLayout());
    // These values differ from the defaults of 1, 1 and 9, so a setting wrongly applied would
    // show.
    r.Printer.Orientation = 2;
    r.Printer.Copies = 3;
    r.Printer.PaperSize = 11;
    SetRepSetting(r, QStringLiteral("repTest"));
    EXPECT_EQ(r.Printer.Orientation, 2);
    EXPECT_EQ(r.Printer.Copies, 3);
    EXPECT_EQ(r.Printer.PaperSize, 11);
}

TEST_F(ReportSetup, AMissingOrientationKeepsTheLayoutsDesignedOne)
{
    // A settings file from before a landscape layout was added: no section, or a section without
    // the key, leaves the layout landscape (the paper still takes the file's default, A4).
    const ReportLayout landscapeB5 = ReportLayout::Parse(
        QStringLiteral("report repTest\npaper 13\norientation landscape\nsection Detail height=300\n"),
        QStringLiteral("test.layout"));
    for (const QString &ini : {QString(), QStringLiteral("[repTest]\nCopies=2\n")}) {
        SCOPED_TRACE(ini.toStdString());
        WithSections(ini);
        Report r(landscapeB5);
        SetRepSetting(r, QStringLiteral("repTest"));
        // Orientation stays 2 as the layout designed it, but the layout's paper 13 is replaced by
        // 9: only the orientation falls back to the layout when its key is missing.
        EXPECT_EQ(r.Printer.Orientation, 2);
        EXPECT_EQ(r.Printer.PaperSize, 9);
    }
    // What the file says still rules.
    WithSections(QStringLiteral("[repTest]\nOrientation=1\nPageSize=13\n"));
    Report r(landscapeB5);
    SetRepSetting(r, QStringLiteral("repTest"));
    EXPECT_EQ(r.Printer.Orientation, 1);
    EXPECT_EQ(r.Printer.PaperSize, 13);
}

TEST_F(ReportSetup, BadValuesAreReportedAndStopTheSetUp)
{
    // The cases fail at different points. In the first, the valid PageSize=13 is not applied
    // either, because the values are read before any is set. In the third, the paper stays 11
    // although a missing PageSize would give 9, so the orientation is refused before the paper is
    // set.
    struct Case {
        QString ini;
        QString message;
        int paper; // what the layout keeps or gets before the error
    } cases[] = {
        // a non-number fails the reading: nothing is applied
        {QStringLiteral("[repTest]\nOrientation=縦\nPageSize=13\n[Printer]\nDevice=Canon\n"),
         QStringLiteral("設定ファイル '%1' の [repTest] にある Orientation の値 '縦' は数値ではありません。")
             .arg(IniPath()),
         11},
        // a paper the engine cannot print: what came before it stays applied
        {QStringLiteral("[repTest]\nPageSize=77\nPaperBin=2\n"), QStringLiteral("用紙サイズ 77 は設定できません。"),
         11},
        {QStringLiteral("[repTest]\nOrientation=3\n"), QStringLiteral("用紙の向き 3 は設定できません。"), 11},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        WithSections(c.ini);
        Report r(SmallLayout());
        // 11 is neither the default 9 nor a value in the cases, so finding it afterwards proves
        // the paper was not touched.
        r.Printer.PaperSize = 11;
        Msgs().ExpectMsg(901, c.message);
        SetRepSetting(r, QStringLiteral("repTest"));
        Msgs().Verify();
        EXPECT_EQ(r.Printer.PaperSize, c.paper);
        EXPECT_TRUE(r.Printer.DeviceName.isEmpty());
    }
    // The tray of the second case was applied before its paper failed.
    WithSections(QStringLiteral("[repTest]\nPageSize=77\nPaperBin=2\n"));
    Report r(SmallLayout());
    Msgs().ExpectMsg(901);
    SetRepSetting(r, QStringLiteral("repTest"));
    // PageSize stands before PaperBin in the file, yet the tray is set: the order of applying does
    // not follow the order of the lines.
    EXPECT_EQ(r.Printer.PaperBin, 2);
}

TEST_F(ReportSetup, SiblingLayoutsShareASection)
{
    // The estimate opinion layouts ending in T141 and T145 lose their last two digits and share
    // the T1 section, but A4 and B5 stay apart. Other names, such as repCsEstimate2A4, map to
    // themselves.
    struct Case {
        const char *layout, *section;
    } cases[] = {
        {"repStMoneyEnd", "repStNoPayment"},
        {"repCsEstOpinionA4T141", "repCsEstOpinionA4T1"},
        {"repCsEstOpinionA4T145", "repCsEstOpinionA4T1"},
        {"repCsEstOpinionB5T141", "repCsEstOpinionB5T1"},
        {"repCsEstOpinionB5T145", "repCsEstOpinionB5T1"},
        {"repStNoPayment", "repStNoPayment"},
        {"repCsEstimateA4", "repCsEstimateA4"},
        {"repCsEstimate2A4", "repCsEstimate2A4"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RepSettingSection(QString::fromLatin1(c.layout)), QString::fromLatin1(c.section)) << c.layout;

    // Values stored for one A4 estimate layout leave the other alone; the paid list takes the
    // plain unpaid list's.
    WithSections(QStringLiteral("[repCsEstimateA4]\nOrientation=2\n[repStNoPayment]\nPageSize=8\n"));
    Report estimate2(SmallLayout());
    // The layout name is mapped to its section first, and the section name is what SetRepSetting
    // receives.
    SetRepSetting(estimate2, RepSettingSection(QStringLiteral("repCsEstimate2A4")));
    EXPECT_EQ(estimate2.Printer.Orientation, 1);
    Report paid(SmallLayout());
    SetRepSetting(paid, RepSettingSection(QStringLiteral("repStMoneyEnd")));
    EXPECT_EQ(paid.Printer.PaperSize, 8);
}

TEST_F(ReportSetup, IniValuesAndTheReportHooks)
{
    WithSections(QStringLiteral("[PayBank]\nPlural=True\n"));
    EXPECT_EQ(GetIniValue(QStringLiteral("PayBank"), QStringLiteral("Plural"), QStringLiteral("x")),
              QStringLiteral("True"));
    // A key missing from an existing section gives the default passed in.
    EXPECT_EQ(GetIniValue2(QStringLiteral("PayBank"), QStringLiteral("None"), QStringLiteral("x")),
              QStringLiteral("x"));

    InstallReportHooks();
    // The preview opens through the one modal road.
    Report ok(SmallLayout());
    // The expectation must be in place before Show opens the dialog. The callback stands in for
    // the user: it checks for one page and returns the dialog's result. The cast gives null for
    // another kind of dialog, which fails the check without being dereferenced.
    Msgs().ExpectModal(QStringLiteral("ReportPreview"), [](QDialog *d) {
        auto *preview = qobject_cast<ReportPreview *>(d);
        EXPECT_TRUE(preview && preview->TheReport().Pages().PageCount() == 1);
        return static_cast<int>(QDialog::Accepted);
    });
    ok.Show();
    // A failing run reports through message 901.
    class Failing : public Report {
    public:
        using Report::Report;
        // Raises while the report runs, so that Show has an error to hand to the installed
        // handler; the test expects it as message 901 with the same text.
        void FetchData(bool &) override
        {
            AppError::RaiseApp(QStringLiteral("取得できません"), QStringLiteral("test"));
        }
    } bad(SmallLayout());
    Msgs().ExpectMsg(901, QStringLiteral("取得できません"));
    bad.Show();
    Msgs().Verify();
    // The handler and the preview hook are static, shared by all reports in the process, so they
    // are cleared here to keep them out of later tests.
    Report::SetErrorHandler(nullptr);
    Report::SetPreviewHook(nullptr);
}
