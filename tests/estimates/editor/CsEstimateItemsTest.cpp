// The item tab of the estimate screen over the price fixture: the cascade of the item grid as a
// user drives it, the item switches that follow the item rows, the estimate name built from the
// items under system settings 17, 18 and 19, and the picture and text of the current item.
#include "CsEstimateFixture.h"

#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "support/WatchedPipe.h"
#include "ui/basScreenKit.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

using F = frmCsEstimate;

class CsEstimateItemsTest : public CsEstimatePriceFixture {
protected:
    static QStringList Entries(const QComboBox *cbo)
    {
        QStringList out;
        for (int i = 0; i < cbo->count(); ++i)
            out << cbo->itemText(i);
        return out;
    }
    // The settings file with the picture folder (given as written there) and the text folder.
    void WriteInfoFolders(const QString &imagePath, const QString &textPath)
    {
        WriteIni(DefaultIniText() + QStringLiteral("\n[Image]\nPath=%1\nType=png\n\n[Text]\nPath=%2\nType=txt\n")
                                        .arg(imagePath, textPath)
                                        .toUtf8());
    }
    // A picture file of an orthosis-like drawing with its caption.
    static void WritePicture(const QString &path, const QString &caption)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage img(260, 190, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 60, 70), 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(110, 20, 110, 140);
        p.drawLine(150, 20, 150, 140);
        p.drawRoundedRect(95, 135, 120, 30, 10, 10);
        p.setPen(QPen(QColor(40, 90, 160), 4));
        for (int y : {40, 80, 120})
            p.drawLine(104, y, 156, y);
        p.setPen(Qt::black);
        p.drawText(QRect(0, 168, 260, 20), Qt::AlignCenter, caption);
        p.end();
        ASSERT_TRUE(img.save(path));
    }
    // The editor on its item tab with 下肢装具, 車椅子 and 殻構造義足 chosen in rows 1 to 3.
    std::unique_ptr<frmCsEstimate> OpenWithThreeItems()
    {
        auto f = Open(0);
        f->tabCsEst->SetTab(F::TabItem);
        for (const auto &[row, choice] : {std::pair{1, "5"}, {2, "7"}, {3, "1"}})
            EXPECT_TRUE(Edit(f->flxItem, row, F::IcSel, choice)) << row;
        return f;
    }
    // What the picture and the text box show with each row current in turn.
    struct ItemInfo {
        int row;
        bool picture;
        QString text;
    };
    static void ExpectItemInfo(frmCsEstimate *f, std::initializer_list<ItemInfo> rows)
    {
        for (const ItemInfo &c : rows) {
            f->flxItem->SetCurrentCell(c.row, F::IcName);
            EXPECT_EQ(!f->imgItem->pixmap().isNull(), c.picture) << c.row;
            EXPECT_EQ(f->imtHosoku->Text(), c.text) << c.row;
        }
    }
};

// The cascade of the item grid, edit by edit, over the price fixture (IDs 5 and 6 下肢装具,
// 7 車椅子, 1 殻構造義足, 12 withdrawn); each row of the table is one edit and the row it leaves.
TEST_F(CsEstimateItemsTest, ItemCascadeEdgeCases)
{
    auto f = Open(0);
    FlexGrid *it = f->flxItem;
    constexpr int Move = -1; // the current cell moves to 一括選択 of the row, nothing is edited
    struct Step {
        int row;
        int col;
        QString text;
        QStringList expected; // 一括選択 to 交付/修理
        const char *what;
    };
    const Step steps[] = {
        {1, F::IcPickStyle, "なし", {"", "", "", "", "", "0", ""}, "採型/採寸 before anything else"},
        {1, F::IcSel, "5", {"5", "下肢装具", "短下肢装具", "短下肢装具", "両側支柱", "", ""}, "下肢装具 drops なし"},
        {1, F::IcPickStyle, "採寸", {"5", "下肢装具", "短下肢装具", "短下肢装具", "両側支柱", "2", ""}, "採寸 chosen"},
        {1, F::IcSel, "6", {"6", "下肢装具", "短下肢装具", "短下肢装具", "片側支柱", "2", ""}, "下肢装具 keeps 採寸"},
        {2, F::IcSel, "7", {"7", "車椅子", "普通型", "普通型", "標準", "0", ""}, "other 種目 gets 0"},
        {2,
         F::IcItem,
         "殻構造義足",
         {"", "殻構造義足", "", "", "", "0", ""},
         "changed 種目 forgets the ID and what no longer fits"},
        {2,
         F::IcPickKbn,
         "下腿義足",
         {"", "殻構造義足", "下腿義足", "下腿義足", "PTB式", "0", ""},
         "one 名称 and 型式 fill"},
        {3,
         F::IcItem,
         "電動車椅子",
         {"", "電動車椅子", "普通型", "普通型(4.5km/h)", "標準", "0", ""},
         "one choice each fills the row"},
        {4, F::IcSel, "12", {"12", "", "", "", "", "", ""}, "a withdrawn ID empties the values and stays"},
        {4, F::IcSel, "1", {"1", "殻構造義足", "大腿義足", "大腿義足", "差込式", "0", ""}, "ID 1"},
        {4, F::IcGrantRepair, "修理", {"1", "殻構造義足", "大腿義足", "大腿義足", "差込式", "0", "2"}, "修理 chosen"},
        {4, F::IcItem, " ", {"1", "", "", "", "", "", ""}, "emptying 種目 keeps 一括選択"},
        {4, F::IcSel, " ", {"", "", "", "", "", "", ""}, "emptying 一括選択 empties the row"},
        {5, F::IcSel, "4", {"4", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "", ""}, "ID 4"},
        {5, F::IcPickKbn, "特注", {"", "下肢装具", "特注", "", "", "", ""}, "a typed 採型区分 stays, its right goes"},
        {2, Move, "", {"6", "殻構造義足", "下腿義足", "下腿義足", "PTB式", "0", ""}, "moving down copies the ID above"},
        {2,
         F::IcSel,
         "6",
         {"6", "殻構造義足", "下腿義足", "下腿義足", "PTB式", "0", ""},
         "the copied ID unchanged fills nothing"},
        {4, Move, "", {"", "", "", "", "", "", ""}, "nothing to copy from an empty row"},
    };
    for (const Step &s : steps) {
        if (s.col == Move)
            it->SetCurrentCell(s.row, F::IcSel);
        else
            ASSERT_TRUE(Edit(it, s.row, s.col, s.text)) << s.what;
        EXPECT_EQ(ScreenDriving::RowTexts(it, s.row, F::IcSel, F::IcGrantRepair), s.expected) << s.what;
    }
    // 採型区分 without 種目 takes typing and offers nothing; with one, the 種目's values.
    EXPECT_EQ(ScreenDriving::CellChoices(it, 4, F::IcPickKbn), QStringList());
    EXPECT_EQ(ScreenDriving::CellChoices(it, 2, F::IcPickKbn), (QStringList{" ", "大腿義足", "下腿義足"}));

    // Any committed edit, even one that changes nothing, names the estimate anew and is a
    // change of the estimate; the empty phrase of row 5 still takes its joiner.
    f->txtEstName->SetText("手入力の名称");
    CsEstimateProbe::SetEdited(*f, false);
    ASSERT_TRUE(Edit(it, 3, F::IcGrantRepair, " "));
    EXPECT_EQ(f->txtEstName->Text(),
              "短下肢装具採寸および殻構造下腿義足PTB式および普通型(4.5km/h)標準電動車椅子および");
    EXPECT_TRUE(f->IsEdited());
}

// The item switches follow the item rows edited through the grid: rows 1 and 3 offer "1" and
// "3"; a choice of 3 stays, a choice of 2 whose row is gone falls back to 1. Leaving the grid
// after emptying 採型区分 drops the lines of that item.
TEST_F(CsEstimateItemsTest, SwitchesAndLinesFollowTheItemRows)
{
    SampleEstimateOptions o;
    o.ThirdItem = true;
    const QString estId = StoreEstimate(o);
    auto f = Open(1, estId);
    FlexGrid *it = f->flxItem;
    auto held = [&](const QString &no) {
        int n = 0;
        for (const clsCsMakeElmt &m : CsEstimateProbe::HeldMakeElmts(*f))
            n += m.EstItemNo == no;
        for (const clsCsCmpltElmt &c : CsEstimateProbe::HeldCmpltElmts(*f))
            n += c.EstItemNo == no;
        return n;
    };
    ASSERT_GT(held("2"), 0);

    f->tabCsEst->SetTab(F::TabMkElm);
    ChooseItem(*f, F::TabMkElm, "3");
    f->tabCsEst->SetTab(F::TabItem);
    ASSERT_TRUE(Edit(it, 2, F::IcPickKbn, " "));
    EXPECT_EQ(ScreenDriving::RowTexts(it, 2, F::IcItem, F::IcForm),
              (QStringList{"下肢装具", " ", "", ""})); // the blank entry
    ScreenDriving::Visit(it, f->txtEstName, [] {});
    EXPECT_EQ(held("2"), 0);
    EXPECT_GT(held("1"), 0);
    f->tabCsEst->SetTab(F::TabMkElm);
    EXPECT_EQ(Entries(f->cboSelectItem[F::TabMkElm]), (QStringList{"1", "3"}));
    EXPECT_EQ(f->lblItemIdx[F::TabMkElm]->text(), "3");

    // Row 2 an item again, chosen on the parts tab, then emptied: the switch falls back to 1.
    f->tabCsEst->SetTab(F::TabItem);
    ASSERT_TRUE(Edit(it, 2, F::IcPickKbn, "長下肢装具"));
    EXPECT_EQ(ScreenDriving::RowTexts(it, 2, F::IcItem, F::IcForm),
              (QStringList{"下肢装具", "長下肢装具", "長下肢装具", "両側支柱"}));
    f->tabCsEst->SetTab(F::TabCpElm);
    ChooseItem(*f, F::TabCpElm, "2");
    f->tabCsEst->SetTab(F::TabItem);
    ASSERT_TRUE(Edit(it, 2, F::IcItem, " "));
    f->tabCsEst->SetTab(F::TabCpElm);
    EXPECT_EQ(Entries(f->cboSelectItem[F::TabCpElm]), (QStringList{"1", "3"}));
    EXPECT_EQ(f->lblItemIdx[F::TabCpElm]->text(), "1");
}

// The estimate name from the item rows under settings 17 (side), 18 (交付/修理 mark) and 19
// (採型/採寸), with the chart's side 右 or 左.
TEST_F(CsEstimateItemsTest, EstimateNameFromTheItems)
{
    struct Row {
        QString kind, name, form, pickStyle, grantRepair; // codes: 0 なし 1 採型 2 採寸; 1 交付 2 修理
    };
    struct Case {
        QString s17, s18, s19, side;
        QList<Row> rows;
        QString name;
    };
    const Row shell{"殻構造義足", "大腿義足", "差込式", "0", ""};
    const Case cases[] = {
        {"1", "2", "2", "右", {shell}, "殻構造右大腿義足差込式"},
        {"1", "1", "2", "右", {{"殻構造義足", "大腿義足", "差込式", "0", "2"}}, "(修理)殻構造右大腿義足差込式"},
        {"2",
         "3",
         "2",
         "右",
         {{"殻構造義足", "大腿義足", "差込式", "0", "1"}, {"骨格構造義足", "下腿義足", "PTB式", "0", "2"}},
         "殻構造大腿義足差込式および(修理)骨格構造下腿義足PTB式"},
        {"2",
         "2",
         "2",
         "",
         {{"下肢装具", "長下肢装具", "両側支柱", "1", ""}, {"靴型装具", "短靴", "", "1", ""}},
         "長下肢装具付き短靴靴型装具"},
        {"2",
         "2",
         "2",
         "",
         {{"下肢装具", "長下肢装具", "", "1", ""},
          {"靴型装具", "短靴", "", "1", ""},
          {"車椅子", "普通型", "標準", "0", ""}},
         "長下肢装具付き短靴靴型装具および普通型標準車椅子"},
        {"2",
         "2",
         "2",
         "",
         {{"体幹装具", "軟性コルセット", "", "1", ""},
          {"下肢装具", "長下肢装具", "", "1", ""},
          {"靴型装具", "短靴", "", "1", ""}},
         "軟性コルセット付き長下肢装具および短靴靴型装具"},
        {"1",
         "2",
         "1",
         "左",
         {{"体幹装具", "軟性コルセット", "", "1", ""}, {"上肢装具", "肘装具", "", "2", ""}},
         "軟性コルセット採型および左肘装具採寸"},
        // The same choices in a stored form of their own, read as the settings screen shows them.
        {"01",
         "2.0",
         "1.0",
         "左",
         {{"体幹装具", "軟性コルセット", "", "1", ""}, {"上肢装具", "肘装具", "", "2", ""}},
         "軟性コルセット採型および左肘装具採寸"},
        {"1",
         "2",
         "1",
         "左",
         {{"座位保持装置", "", "", "2", ""}, {"車椅子", "普通型", "標準", "0", ""}},
         "座位保持装置採寸および普通型標準車椅子左"},
        {"2",
         "1",
         "2",
         "",
         {{"上肢装具", "＊肘装具", "", "1", "1"},
          {"＊", "普通型", "", "", ""},
          {"殻構造義足", "*大腿義足", "＊差込式", "0", ""}},
         "(交付)および殻構造"},
        {"1", "1", "1", "右", {{"", "普通型", "", "", "2"}}, ""},
    };
    const int cols[] = {F::IcItem, F::IcName, F::IcForm, F::IcPickStyle, F::IcGrantRepair};
    auto f = Open(0);
    for (const Case &c : cases) {
        SetSetting(17, c.s17);
        SetSetting(18, c.s18);
        SetSetting(19, c.s19);
        WidgetKit::SetComboText(f->cboLR, c.side);
        f->flxItem->ClearData();
        for (int r = 0; r < c.rows.size(); ++r) {
            const QString values[] = {c.rows[r].kind, c.rows[r].name, c.rows[r].form, c.rows[r].pickStyle,
                                      c.rows[r].grantRepair};
            for (int k = 0; k < 5; ++k)
                f->flxItem->SetTextMatrix(r + 1, cols[k], values[k]);
        }
        f->txtEstName->SetText("手入力");
        f->cmdAutoName->click();
        EXPECT_EQ(f->txtEstName->Text(), c.name) << c.name.toStdString();
    }
}

// The picture and text of the current item: the folders as the settings file names them (one
// absolute and ending in "\", one relative to the program); a text in Shift JIS or UTF-8 shows
// its lines each with a line break; no picture, no text; an empty row or a 種目 naming a file
// outside the folders shows neither.
TEST_F(CsEstimateItemsTest, PictureAndTextOfTheCurrentItem)
{
    const QString pics = Folder().FilePath("pics");
    WriteInfoFolders(pics + "\\", "texts/");
    WritePicture(pics + "/下肢装具.png", "下肢装具");
    WritePicture(pics + "/車椅子.png", "車椅子");
    WritePicture(Folder().FilePath("secret/下肢装具.png"), "outside");
    WritePicture(pics + "/sub/下肢装具.png", "below");
    Folder().WriteFile("texts/下肢装具.txt", ToCp932("一行目\r\n二行目\r\n三行目\r\n"));
    Folder().WriteFile("texts/車椅子.txt", QStringLiteral("自走式\n介助式").toUtf8());
    Folder().WriteFile("texts/殻構造義足.txt", QStringLiteral("写真がない").toUtf8());

    auto f = OpenWithThreeItems();
    FlexGrid *it = f->flxItem;
    ASSERT_TRUE(Edit(it, 4, F::IcItem, "../secret/下肢装具"));
    ASSERT_TRUE(Edit(it, 5, F::IcItem, "sub/下肢装具"));
    ExpectItemInfo(f.get(), {
                                {1, true, "一行目\n二行目\n三行目\n"}, // Shift JIS, each line with its break
                                {2, true, "自走式\n介助式\n"},         // UTF-8, the last line without a break gets one
                                {3, false, ""},                        // a text but no picture: neither
                                {4, false, ""},                        // "..": outside the folder
                                {5, false, ""},                        // "/": below the folder
                                {1, true, "一行目\n二行目\n三行目\n"},
                            });
    // An emptied row clears both at once.
    ASSERT_TRUE(Edit(it, 1, F::IcSel, " "));
    EXPECT_TRUE(f->imgItem->pixmap().isNull());
    EXPECT_TRUE(f->imtHosoku->Text().isEmpty());
}

// What stands under a 種目's picture or text that is no regular file (a named pipe, a folder) is
// never opened, so nothing waits for a pipe's writer: the text box names the file and what stands
// there, and the tab stays in the clerk's hand. (The template editor shows its items the same way.)
TEST_F(CsEstimateItemsTest, APipeOrAFolderAtAnItemsTextOrPictureIsNamedAndNeverWaitedOn)
{
    const QString pics = Folder().FilePath("pics");
    WriteInfoFolders(pics + "/", "texts/");
    WritePicture(pics + "/下肢装具.png", "下肢装具");
    WritePicture(pics + "/車椅子.png", "車椅子");
    QDir().mkpath(Folder().FilePath("texts/車椅子.txt"));
    WatchedPipe text(Folder().FilePath("texts/下肢装具.txt"));
    WatchedPipe picture(pics + "/殻構造義足.png");
    ASSERT_TRUE(text.Made() && picture.Made());

    auto f = OpenWithThreeItems();
    const QString odd = "ファイル '%1' を読み込めません。通常のファイルではなく%2です。";
    ExpectItemInfo(f.get(), {
                                {1, true, odd.arg(Folder().FilePath("texts/下肢装具.txt"), "名前付きパイプ")},
                                {2, true, odd.arg(Folder().FilePath("texts/車椅子.txt"), "フォルダ")},
                                {3, false, odd.arg(pics + "/殻構造義足.png", "名前付きパイプ")},
                            });
    f->flxItem->SetCurrentCell(1, F::IcName);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEstimate_items_pipe.png")));
    EXPECT_FALSE(text.Release()) << "the text's pipe was opened";
    EXPECT_FALSE(picture.Release()) << "the picture's pipe was opened";
}

// A picture of the item tab as the clerk sees it: three items, the picture and text of the
// 下肢装具 and the 採型/採寸 list open on its row.
TEST_F(CsEstimateItemsTest, ItemTabPicture)
{
    WriteInfoFolders("pics", "pics");
    WritePicture(Folder().FilePath("pics/下肢装具.png"), "長下肢装具");
    Folder().WriteFile("pics/下肢装具.txt",
                       ToCp932("両側支柱付きの長下肢装具です。\r\n採型または採寸を選んでください。\r\n"
                               "膝継手は別途、製作要素で加算します。\r\n"));
    SampleEstimateOptions o;
    o.ThirdItem = true;
    auto f = Open(1, StoreEstimate(o));
    f->tabCsEst->SetTab(F::TabItem);
    FlexGrid *it = f->flxItem;
    ASSERT_TRUE(it->EditCell(2, F::IcPickStyle));
    auto *cb = qobject_cast<QComboBox *>(it->Editor());
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(
        f->imtHosoku->Text(),
        "両側支柱付きの長下肢装具です。\n採型または採寸を選んでください。\n膝継手は別途、製作要素で加算します。\n");
    EXPECT_FALSE(f->imgItem->pixmap().isNull());
    EXPECT_TRUE(ScreenDriving::GrabWithOpenList(f.get(), cb).save(ArtifactPath("frmCsEstimate_items_picture.png")));
    it->FinishEdit(false);
}

} // namespace
