// The document frame as the workers' accident forms use it, on small layouts of its three
// kinds: breakdown sheets (rows printed, a page per page of rows, PrtType), claim forms (a new
// sheet for each claim and copy, one sheet however many rows) and the letter (no group key: one
// group). Paging and group keys, no page for an empty record set, rows per page from setting 13.
#include "reports/claims/CopyDocuments.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

// Header and footer show the group key and the copy; the breakdown kind prints its rows.
QByteArray LayoutText(const char *name, const char *key, const char *detail)
{
    return QByteArray("report   ") + name + R"(
caption  帳票
document 帳票
units    mm
width    180
paper    9
orientation portrait
margins  10 10 15 15

section PageHeader height=0

section GroupHeader1 height=20 )" +
           key + R"( newpage=before

| # | Name | Kind | DataField or caption | Left / X1 | Top / Y1 | Width / X2 | Height / Y2 | Size | Align | Bold | Format | Props |
|---|---|---|---|---|---|---|---|---|---|---|---|---|
| 1 | `txtKey` | field | `GrpKey` | 10 | 5 | 40 | 5 | 10 | left |  |  |  |
| 2 | `txtCopy` | field | `Copy` | 60 | 5 | 40 | 5 | 10 | left |  |  |  |

)" + detail +
           R"(

section GroupFooter1 height=10

section PageFooter height=0
)";
}

enum class Kind { Sheets, Claim, Letter };

// A small layout of a kind: its file written beside the settings file, the frame's options of
// that kind.
class KindLayout : public CsDocumentFrame {
public:
    KindLayout(Kind kind, const QString &folder) : CsDocumentFrame(OptionsOf(kind, folder)) {}
    using CsDocumentFrame::SetPrtType;

private:
    static Options OptionsOf(Kind kind, const QString &folder)
    {
        Options o;
        const char *name = kind == Kind::Sheets  ? "testWorkSheets"
                           : kind == Kind::Claim ? "testWorkClaim"
                                                 : "testWorkLetter";
        o.LayoutName = QString::fromLatin1(name);
        o.LayoutFile = QDir(folder).filePath(o.LayoutName + QStringLiteral(".layout"));
        QFile file(o.LayoutFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(LayoutText(name, kind == Kind::Letter ? "" : "key=GrpKey",
                              kind == Kind::Sheets
                                  ? "section Detail height=260tw\n\n"
                                    "| # | Name | Kind | DataField or caption | Left / X1 | Top / Y1 | "
                                    "Width / X2 | Height / Y2 | Size | Align | Bold | Format | Props |\n"
                                    "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n"
                                    "| 1 | `txtItem` | field | `Item` | 10 | 0 | 40 | 4 | 9 | left |  |  |  |"
                                  : "section Detail height=0"));
        o.NoPageWhenEmpty = true;
        o.CompanyBlock = false;
        switch (kind) {
        case Kind::Sheets:
            o.Fields = {{QStringLiteral("Copy")}, {QStringLiteral("Item")}};
            o.BlankFields = {QStringLiteral("Item")};
            o.PrtTypeNames = {QStringLiteral("内訳書"), QStringLiteral("明細書")};
            break;
        case Kind::Claim:
            o.ByCopy = true;
            o.SheetPerBlock = true;
            break;
        case Kind::Letter:
            o.Fields = {{QStringLiteral("Copy")}};
            o.NoGroupKey = true;
            break;
        }
        return o;
    }
};

class WorkFrameTest : public DocumentTest {
protected:
    QString Folder() const { return QFileInfo(IniPath()).absolutePath(); }
    std::unique_ptr<Recorded<KindLayout>> Make(Kind kind) const
    {
        return std::make_unique<Recorded<KindLayout>>(kind, Folder());
    }
};

// The group key of every page ("" for the letter's one group without a key).
QStringList PageKeys(const Report &r)
{
    QStringList keys;
    for (const Page &p : r.Pages().pages)
        keys << p.TextsOf(QStringLiteral("txtKey")).join(QLatin1Char('|'));
    return keys;
}

TEST_F(WorkFrameTest, PagesAndGroupKeysOfTheThreeKinds)
{
    struct Expected {
        QStringList keys, rows, pages; // runs of row keys and of record/blank rows; page keys
    };
    struct Case {
        const char *name;
        const char *rowsPerPage;
        std::vector<Block> blocks;
        Expected sheets, claim; // the letter: the rows of the sheets, on one page
    };
    const Case cases[] = {
        {"an empty record set", "10", {}, {{}, {}, {}}, {{}, {}, {}}},
        {"10 rows a page, 3 records",
         "10",
         {{1, 1, 3}},
         {{"1001×10"}, {"r×3", "b×7"}, {"1001"}},
         {{"1001×10"}, {"r×3", "b×7"}, {"1001"}}},
        {"5 rows a page, claims of 3 and 6",
         "5",
         {{1, 1, 3}, {2, 1, 6}},
         {{"1001×5", "2002×5", "2003×5"}, {"r×3", "b×2", "r×6", "b×4"}, {"1001", "2002", "2003"}},
         {{"1001×5", "2002×10"}, {"r×3", "b×2", "r×6", "b×4"}, {"1001", "2002"}}},
        {"a page exactly full", "5", {{1, 1, 5}}, {{"1001×5"}, {"r×5"}, {"1001"}}, {{"1001×5"}, {"r×5"}, {"1001"}}},
        // The copy breaks the claim kind only; the others page it as more rows of its claim.
        {"a claim and its copy",
         "5",
         {{1, 1, 3}, {1, 2, 3}},
         {{"1001×5", "1002×5"}, {"r×6", "b×4"}, {"1001", "1002"}},
         {{"1001×5", "1002×5"}, {"r×3", "b×2", "r×3", "b×2"}, {"1001", "1002"}}},
        // A claim of more rows than a page: one claim sheet with the key of its first page.
        {"a claim over three pages",
         "5",
         {{1, 1, 12}, {2, 1, 2}},
         {{"1001×5", "1002×5", "1003×5", "2004×5"}, {"r×12", "b×3", "r×2", "b×3"}, {"1001", "1002", "1003", "2004"}},
         {{"1001×15", "2004×5"}, {"r×12", "b×3", "r×2", "b×3"}, {"1001", "2004"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetSetting(13, c.rowsPerPage);
        for (const auto &[kind, expected] : {std::pair{Kind::Sheets, c.sheets}, std::pair{Kind::Claim, c.claim}}) {
            SCOPED_TRACE(kind == Kind::Sheets ? "sheets" : "claim");
            const auto r = Make(kind);
            r->SetRecordset(Blocks(c.blocks));
            ASSERT_TRUE(r->Run());
            EXPECT_FALSE(r->EndedByReportedError());
            EXPECT_EQ(Runs(r->keys), expected.keys);
            EXPECT_EQ(Runs(r->rows), expected.rows);
            EXPECT_EQ(PageKeys(*r), expected.pages);
        }
        const auto letter = Make(Kind::Letter);
        letter->SetRecordset(Blocks(c.blocks));
        ASSERT_TRUE(letter->Run());
        EXPECT_EQ(Runs(letter->rows), c.sheets.rows);
        EXPECT_TRUE(letter->Fields("GrpKey").IsNull());
        EXPECT_EQ(letter->Pages().PageCount(), c.blocks.empty() ? 0 : 1);
    }
}

// The claim kind's sheets carry their copy; a claim's copy starts a new sheet after blank rows.
TEST_F(WorkFrameTest, ACopyStartsANewSheet)
{
    SetSetting(13, "10");
    const auto r = Make(Kind::Claim);
    r->SetRecordset(Blocks({{1, 1, 2}, {2, 1, 1}, {1, 2, 2}, {2, 2, 1}}));
    ASSERT_TRUE(r->Run());
    EXPECT_EQ(PageKeys(*r), (QStringList{"1001", "2002", "1003", "2004"}));
    QStringList copies;
    for (const Page &p : r->Pages().pages)
        copies << p.TextsOf("txtCopy");
    EXPECT_EQ(copies, (QStringList{"1", "1", "2", "2"}));
    EXPECT_EQ(Runs(r->rows), (QStringList{"r×2", "b×8", "r×1", "b×9", "r×2", "b×8", "r×1", "b×9"}));
}

// Setting 13 rounds half to even; a text without a number is 0 rows a page: the first fetch
// fails on the division (message 901), no page is made and nothing printed, whatever the kind.
TEST_F(WorkFrameTest, RowsPerPageFromSetting13)
{
    for (const auto &[value, rows] : {std::pair{"12.5", 12}, std::pair{"13.5", 14}, std::pair{"10", 10}}) {
        SetSetting(13, value);
        EXPECT_EQ(Make(Kind::Sheets)->RowsPerPage(), rows) << value;
    }
    SetSetting(13, "abc");
    for (const Kind kind : {Kind::Sheets, Kind::Claim, Kind::Letter}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Msgs().ExpectMsg(901, "0 で除算しました。");
        const auto r = Make(kind);
        r->SetRecordset(Blocks({{1, 1, 3}}));
        EXPECT_FALSE(r->PrintReport(false));
        EXPECT_TRUE(r->EndedByReportedError());
        EXPECT_EQ(r->Pages().PageCount(), 0);
        EXPECT_EQ(printed, 0);
        Msgs().Verify();
    }
}

// An empty record set: nothing to print, and printing it sends nothing to the printer.
TEST_F(WorkFrameTest, EmptyRecordSetPrintsNothing)
{
    SetSetting(13, "10");
    for (const Kind kind : {Kind::Sheets, Kind::Claim, Kind::Letter}) {
        const auto r = Make(kind);
        r->SetRecordset(Blocks({}));
        EXPECT_TRUE(r->PrintReport(false)) << static_cast<int>(kind);
        EXPECT_EQ(r->Pages().PageCount(), 0);
    }
    EXPECT_EQ(printed, 0);
}

// PrtType names the print job (1 内訳書, 2 明細書); another value leaves the stored name; the
// printed sheets are the same.
TEST_F(WorkFrameTest, PrtTypeNamesTheDocumentOnly)
{
    SetSetting(13, "5");
    QList<QStringList> texts;
    for (const auto &[type, name] : {std::pair{1, "内訳書"}, std::pair{2, "明細書"}, std::pair{3, "帳票"}}) {
        const auto r = Make(Kind::Sheets);
        r->SetPrtType(type);
        EXPECT_EQ(r->DocumentName, name);
        r->SetRecordset(Blocks({{1, 1, 3}}));
        ASSERT_TRUE(r->Run());
        EXPECT_EQ(r->Pages().documentName, name);
        QStringList all;
        for (const Page &p : r->Pages().pages)
            for (const PageItem &it : p.items)
                all << it.name + '=' + it.text;
        texts << all;
    }
    EXPECT_EQ(texts[0], texts[1]);
    EXPECT_EQ(texts[0], texts[2]);
}

} // namespace
