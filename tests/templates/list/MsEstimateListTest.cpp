// The template estimate list over the price fixture: tabs and filters, the item combos'
// cascade, header sorts and the print order, the editor opened in every mode (answered through
// the modal hook) with the rows it reports, both printouts, the menu's button and the editor's
// print button.
#include "support/app/PriceFixture.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"
#include "templates/TemplateSeed.h"
#include "templates/frmMsEstimate.h"
#include "templates/frmMsEstimateList.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using L = frmMsEstimateList;

class MsEstimateListTest : public PriceFixture {
protected:
    void SetUp() override
    {
        PriceFixture::SetUp();
        Connection *c = Conn();
        c->Execute("UPDATE [システム設定] SET [設定値] = '8' WHERE [No] = 2");
        c->Execute("UPDATE [採番] SET [最終値] = '00000100' WHERE [項目名] = '製品ID'");
        // Prostheses and orthoses (one template of both), a seating device, a wheelchair, a
        // template without items and one whose item has no 種目.
        TemplateSeed::ProductTemplate(c, "00000001", "L-100");
        TemplateSeed::Header(c, "00000002", "A%1", "骨格構造 下腿", "1000", "2000", "3000");
        TemplateSeed::Item(c, "00000002", 1, "骨格構造義足", "下腿義足", "下腿義足", "PTB式", "0");
        TemplateSeed::Header(c, "00000003", "AB1", "座位保持", "12345", "500", "12345");
        TemplateSeed::Item(c, "00000003", 1, "座位保持装置", "モールド型", "モールド型", "", "1");
        TemplateSeed::Header(c, "00000004", "W-1", "車椅子 普通型", "90000", "100000", "100000");
        TemplateSeed::Item(c, "00000004", 1, "車椅子", "普通型", "普通型", "標準", "0");
        TemplateSeed::Header(c, "00000005", "N-1", "種目なし", "0", "0", "0");
        TemplateSeed::Header(c, "00000006", "E-1", "種目が空", "10", "10", "10");
        TemplateSeed::Item(c, "00000006", 1, "", "", "", "", "0");
        Report::SetPreviewHook([this](Report &r) {
            previewed << r.Caption;
            pages << r.Pages();
        });
    }
    void TearDown() override
    {
        Report::SetPreviewHook(nullptr);
        PriceFixture::TearDown();
    }

    std::unique_ptr<L> Open()
    {
        auto f = std::make_unique<L>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        f->show();
        QApplication::setActiveWindow(f.get());
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // The codes of the grid's rows, top to bottom.
    static QStringList Codes(const L &f)
    {
        QStringList out;
        for (int r = 1; r < f.flxEstList->Rows(); ++r)
            out << f.flxEstList->TextMatrix(r, L::ColProductCd);
        return out;
    }
    static QStringList Row(const L &f, int r)
    {
        QStringList out;
        for (int c = 0; c < 7; ++c)
            out << f.flxEstList->TextMatrix(r, c);
        return out;
    }
    // The user enters a filter, changes it and leaves it for the grid.
    static void SetFilter(L &f, QWidget *filter, const QString &text)
    {
        filter->setFocus();
        if (auto *c = qobject_cast<QComboBox *>(filter))
            c->setEditText(text);
        else
            static_cast<ImText *>(filter)->SetText(text);
        f.flxEstList->setFocus();
    }
    static QStringList Entries(const QComboBox *c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
    static void ClickHeader(L &f, int col) { emit f.flxEstList->horizontalHeader()->sectionClicked(col - 1); }

    QStringList previewed;
    QList<PageModel> pages;
};

TEST_F(MsEstimateListTest, LoadsProsthesesFirstAndEachTabListsItsTemplates)
{
    auto f = Open();
    EXPECT_EQ(f->windowTitle(), "マスタ見積一覧");
    EXPECT_EQ(f->lblTitle->text(), "マ　ス　タ　見　積　一　覧");
    EXPECT_EQ(f->fraHeader->title(), "絞り込み");
    EXPECT_EQ(f->tabEstList->Tab(), L::TabProsthesis);
    const QStringList captions{"　　　義　肢　　　", "　　　装　具　　　", "　　　座位保持装置　　　",
                               "　　　その他　　　", "全て"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f->tabEstList->Caption(i), captions[i]);
    const QStringList headers{"", "製品ID", "製品ｺｰﾄﾞ", "製品名称", "小人価格", "中人価格", "大人価格"};
    const int widths[] = {555, 600, 1365, 4995, 1380, 1380, 1380};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(f->flxEstList->TextMatrix(0, c), headers[c]);
        EXPECT_EQ(f->flxEstList->ColWidth(c), widths[c]);
    }
    EXPECT_TRUE(f->flxEstList->ColHidden(L::ColProductId));

    // Each price carries its own tax (8 %): 377500 + 30200, 384800 + 30784, 389000 + 31120.
    EXPECT_EQ(Row(*f, 1), (QStringList{"1", "00000002", "A%1", "骨格構造 下腿", "1080", "2160", "3240"}));
    EXPECT_EQ(Row(*f, 2),
              (QStringList{"2", "00000001", "L-100", "長下肢装具・大腿義足セット", "407700", "415584", "420120"}));
    EXPECT_EQ(f->flxEstList->DisplayText(2, L::ColPriceSmall), "407,700");
    EXPECT_EQ(f->flxEstList->Row(), 1);

    // Templates of two classes stand under both; no item or an empty 種目 only under 全て.
    const QStringList byTab[] = {
        {"A%1", "L-100"}, {"L-100"}, {"AB1"}, {"W-1"}, {"A%1", "AB1", "E-1", "L-100", "N-1", "W-1"}};
    for (int t : {1, 2, 3, 4, 0}) {
        f->tabEstList->SetTab(t);
        EXPECT_EQ(Codes(*f), byTab[t]) << t;
    }
    // The item combo offers the valid 種目 of the price tables; the others only their empty
    // entry until a 種目 is chosen.
    EXPECT_EQ(Entries(f->cboItem), (QStringList{"", "殻構造義足", "骨格構造義足", "下肢装具", "車椅子", "電動車椅子"}));
    EXPECT_EQ(Entries(f->cboPickKbn), QStringList{""});
    f->tabEstList->SetTab(L::TabAll);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmMsEstimateList.png")));
}

TEST_F(MsEstimateListTest, FiltersNarrowTheGridWhenTheUserLeavesThem)
{
    auto f = Open();
    f->tabEstList->SetTab(L::TabAll);

    // A percent sign is typed text, not a wildcard.
    SetFilter(*f, f->txtProductCd, "A%");
    EXPECT_EQ(Codes(*f), QStringList{"A%1"});
    SetFilter(*f, f->txtProductCd, "");
    SetFilter(*f, f->txtProductNm, "普通");
    EXPECT_EQ(Codes(*f), QStringList{"W-1"});
    SetFilter(*f, f->txtProductNm, "");
    EXPECT_EQ(Codes(*f).size(), 6);

    // Leaving a filter unchanged does not read the list again.
    TemplateSeed::Header(Conn(), "00000007", "Z-9", "後から", "1", "1", "1");
    f->txtProductNm->setFocus();
    f->flxEstList->setFocus();
    EXPECT_EQ(Codes(*f).size(), 6);

    // Part of a 種目 narrows the grid, but the lists below need the exact 種目.
    SetFilter(*f, f->cboItem, "装具");
    EXPECT_EQ(Codes(*f), QStringList{"L-100"});
    EXPECT_EQ(Entries(f->cboPickKbn), QStringList{""});

    // An exact 種目 fills the list below; the chosen 採型区分 fills the next.
    SetFilter(*f, f->cboItem, "下肢装具");
    EXPECT_EQ(Entries(f->cboPickKbn), (QStringList{"", "長下肢装具", "短下肢装具"}));
    SetFilter(*f, f->cboPickKbn, "長下肢装具");
    EXPECT_EQ(Entries(f->cboName), (QStringList{"", "長下肢装具"}));
    SetFilter(*f, f->cboName, "長下肢装具");
    EXPECT_EQ(Entries(f->cboForm), (QStringList{"", "両側支柱"}));
    f->cboForm->setEditText("両側支柱");
    EXPECT_EQ(Codes(*f), QStringList{"L-100"});

    // Another 種目 without that 採型区分 empties the combos below before the grid is read,
    // which then lists by the 種目 alone.
    SetFilter(*f, f->cboItem, "殻構造義足");
    EXPECT_EQ(f->cboPickKbn->currentText(), "");
    EXPECT_EQ(f->cboName->currentText(), "");
    EXPECT_EQ(f->cboForm->currentText(), "");
    EXPECT_EQ(Entries(f->cboPickKbn), (QStringList{"", "大腿義足", "下腿義足"}));
    EXPECT_EQ(Codes(*f), QStringList{"L-100"});
    // All item filters apply to one and the same item: L-100's 大腿義足 is no 下肢装具.
    SetFilter(*f, f->cboPickKbn, "大腿義足");
    EXPECT_EQ(Codes(*f), QStringList{"L-100"});
    SetFilter(*f, f->cboItem, "下肢");
    EXPECT_EQ(f->cboPickKbn->currentText(), "");
    f->cboPickKbn->setFocus();
    f->cboPickKbn->setEditText("大腿義足");
    f->flxEstList->setFocus();
    EXPECT_TRUE(Codes(*f).isEmpty());
}

TEST_F(MsEstimateListTest, HeaderSortsSetThePrintOrder)
{
    auto f = Open();
    f->tabEstList->SetTab(L::TabAll);
    ClickHeader(*f, L::ColPriceBig);
    ClickHeader(*f, L::ColPriceBig);
    ClickHeader(*f, L::ColProductNm);
    EXPECT_EQ(f->flxEstList->TextMatrix(0, L::ColProductNm), "製品名称 ▲");
    EXPECT_EQ(f->flxEstList->TextMatrix(0, L::ColPriceBig), "大人価格");
    EXPECT_EQ(f->flxEstList->TextMatrix(1, L::ColNo), "1");
    EXPECT_EQ(f->PrintOrderString(), "[マスタ見積情報].[製品名称] ASC,[マスタ見積情報].[大人価格] DESC");

    // The list printout sorts by name, adult price, code; every filtered template is printed.
    Msgs().ExpectMsg(904, "プレビュー & 印刷を開始します。", vbYes);
    f->cmdListPrt->click();
    ASSERT_EQ(previewed, QStringList{"見積マスタ一覧"});
    EXPECT_EQ(pages[0].pages[0].TextsOf("txtProductNm"),
              (QStringList{"座位保持", "種目が空", "種目なし", "車椅子 普通型", "長下肢装具・大腿義足セット",
                           "骨格構造 下腿"}));

    // A changed filter reads the grid in code order without a mark, but the print order stays.
    SetFilter(*f, f->txtProductNm, "種目");
    EXPECT_EQ(Codes(*f), (QStringList{"E-1", "N-1"}));
    EXPECT_EQ(f->flxEstList->TextMatrix(0, L::ColProductNm), "製品名称");
    Msgs().ExpectMsg(904, QString(), vbYes);
    f->cmdEstPrt->click();
    ASSERT_EQ(previewed.size(), 2);
    EXPECT_EQ(previewed[1], "見積マスタ");
    ASSERT_EQ(pages[1].PageCount(), 2);
    EXPECT_EQ(pages[1].pages[0].TextsOf("txtProductCd"), QStringList{"E-1"});
    EXPECT_EQ(pages[1].pages[1].TextsOf("txtProductCd"), QStringList{"N-1"});

    // A tab change forgets the sorts.
    f->tabEstList->SetTab(L::TabOther);
    EXPECT_EQ(f->PrintOrderString(), "");
}

TEST_F(MsEstimateListTest, PrintButtonsOnAnEmptyGridWithoutConsentOrWhenTheRowsFail)
{
    auto f = Open();
    Msgs().ExpectMsg(904, QString(), vbNo);
    f->cmdEstPrt->click();
    // A template without a price cannot be listed: the error is shown, nothing previewed.
    Conn()->Execute("UPDATE [マスタ見積情報] SET [小人価格] = NULL WHERE [製品コード] = 'A%1'");
    Msgs().ExpectMsg(904, QString(), vbYes).ExpectMsg(901, "型が一致しません。");
    f->cmdListPrt->click();
    EXPECT_FALSE(QApplication::overrideCursor());
    SetFilter(*f, f->txtProductCd, "none");
    ASSERT_EQ(f->flxEstList->Rows(), 1);
    Msgs().ExpectMsg(122, "印刷対象データがありません。").ExpectMsg(122, "印刷対象データがありません。");
    f->cmdListPrt->click();
    f->cmdEstPrt->click();
    EXPECT_TRUE(previewed.isEmpty());
}

TEST_F(MsEstimateListTest, EditorInEveryModeAndTheRowsItReports)
{
    auto f = Open();
    f->tabEstList->SetTab(L::TabAll);
    FlexGrid *g = f->flxEstList;

    // Edit: the current row is rewritten in place, also when it no longer meets the filters.
    g->SetRow(4);
    ASSERT_EQ(g->TextMatrix(4, L::ColProductCd), "L-100");
    Msgs().ExpectModal("frmMsEstimate", [this](QDialog *d) {
        auto *e = static_cast<frmMsEstimate *>(d);
        EXPECT_EQ(e->EditMode(), 1);
        EXPECT_EQ(e->ProductId(), "00000001");
        e->txtProductNm->SetText("名称を変更");
        Msgs().ExpectMsg(902, "保存しました。");
        e->cmdExec->click();
        return int(QDialog::Accepted);
    });
    f->cmdEdit->click();
    EXPECT_EQ(g->TextMatrix(4, L::ColProductNm), "名称を変更");
    EXPECT_EQ(g->TextMatrix(4, L::ColNo), "4");

    // Copy: the new template is appended and becomes the current row.
    Msgs().ExpectModal("frmMsEstimate", [this](QDialog *d) {
        auto *e = static_cast<frmMsEstimate *>(d);
        EXPECT_EQ(e->EditMode(), 5);
        EXPECT_EQ(e->ProductId(), "00000001");
        e->txtProductCd->SetText("C-1");
        Msgs().ExpectMsg(902, "製品コード:C-1 で新規登録しました。");
        e->cmdExec->click();
        return int(QDialog::Accepted);
    });
    f->cmdCopy->click();
    ASSERT_EQ(g->Rows(), 8);
    EXPECT_EQ(Row(*f, 7), (QStringList{"7", "00000101", "C-1", "名称を変更", "407700", "415584", "420120"}));
    EXPECT_EQ(g->Row(), 7);

    // Delete: the row goes, the others keep their numbers.
    g->SetRow(2);
    Msgs().ExpectModal("frmMsEstimate", [this](QDialog *d) {
        auto *e = static_cast<frmMsEstimate *>(d);
        EXPECT_EQ(e->EditMode(), 2);
        Msgs().ExpectMsg(202, "マスタ見積を削除しますか？", vbYes).ExpectMsg(902, "削除しました。");
        e->cmdDel->click();
        return int(QDialog::Accepted);
    });
    f->cmdDelete->click();
    EXPECT_EQ(Codes(*f), (QStringList{"A%1", "E-1", "L-100", "N-1", "W-1", "C-1"}));
    EXPECT_EQ(g->TextMatrix(2, L::ColNo), "3");

    // A double-click on a data row edits it; closed without saving, nothing changes.
    Msgs().ExpectModal("frmMsEstimate", [](QDialog *d) {
        EXPECT_EQ(static_cast<frmMsEstimate *>(d)->ProductId(), "00000006");
        return int(QDialog::Rejected);
    });
    emit g->DblClick(2, L::ColProductNm);
    emit g->DblClick(0, L::ColProductNm); // the header row: nothing
    EXPECT_EQ(Codes(*f).size(), 6);

    // No data row: edit, copy and delete do nothing; add works.
    SetFilter(*f, f->txtProductCd, "none");
    f->cmdEdit->click();
    f->cmdCopy->click();
    f->cmdDelete->click();
    Msgs().ExpectModal("frmMsEstimate", [this](QDialog *d) {
        auto *e = static_cast<frmMsEstimate *>(d);
        EXPECT_EQ(e->EditMode(), 0);
        EXPECT_EQ(e->ProductId(), "");
        const QString item[] = {"下肢装具", "短下肢装具", "短下肢装具", "両側支柱", "1", "1"};
        for (int c = 0; c < 6; ++c)
            e->flxItem->SetTextMatrix(1, c + 2, item[c]);
        e->tabMstEst->SetTab(frmMsEstimate::PageMkElm);
        const QString line[] = {"基本価格", "", "1", "28000", "28000", "29000", "29000", "30000", "30000"};
        for (int c = 0; c < 9; ++c)
            e->flxMkElm->SetTextMatrix(1, c + 2, line[c]);
        e->txtProductCd->SetText("N-2");
        e->txtProductNm->SetText("短下肢装具");
        Msgs().ExpectMsg(902, "製品コード:N-2 で新規登録しました。");
        e->cmdExec->click();
        return int(QDialog::Accepted);
    });
    f->cmdAdd->click();
    EXPECT_EQ(Row(*f, 1), (QStringList{"1", "00000102", "N-2", "短下肢装具", "30240", "31320", "32400"}));
}

// Each class price carries the tax of its own price, alike in the list, its print, the template
// document's footer and the editor's 小人合計, 中人合計 and 大人合計: at 8 %, 377,500 is 407,700
// (never 408,620, the adult price's tax of 31,120 added to the child's price).
TEST_F(MsEstimateListTest, ListItsPrintsAndTheEditorShowEachClassWithItsOwnTax)
{
    auto f = Open();
    FlexGrid *g = f->flxEstList;
    ASSERT_EQ(Codes(*f), (QStringList{"A%1", "L-100"}));
    g->SetRow(2);
    const QStringList expected{"407,700", "415,584", "420,120"};
    const auto plain = [](QStringList texts) {
        for (QString &t : texts)
            t.remove(QChar(u'¥'));
        return texts;
    };

    QStringList grid;
    for (int c : {L::ColPriceSmall, L::ColPriceMiddle, L::ColPriceBig})
        grid << g->DisplayText(2, c);
    EXPECT_EQ(grid, expected);

    QStringList editor;
    Msgs().ExpectModal("frmMsEstimate", [&](QDialog *d) {
        auto *e = static_cast<frmMsEstimate *>(d);
        editor << e->lblPriceSmall->text() << e->lblPriceMiddle->text() << e->lblPriceBig->text();
        return int(QDialog::Rejected);
    });
    f->cmdEdit->click();
    EXPECT_EQ(editor, expected);

    SetFilter(*f, f->txtProductCd, "L-100");
    Msgs().ExpectMsg(904, QString(), vbYes).ExpectMsg(904, QString(), vbYes);
    f->cmdListPrt->click();
    f->cmdEstPrt->click();
    ASSERT_EQ(previewed, (QStringList{"見積マスタ一覧", "見積マスタ"}));
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(previewed[i].toStdString());
        QStringList printed;
        for (const char *control : {"txtPriceSmall", "txtPriceMiddle", "txtPriceBig"})
            printed << plain(pages[i].pages[0].TextsOf(control)).join(QStringLiteral("/"));
        EXPECT_EQ(printed, expected);
    }
}

TEST_F(MsEstimateListTest, TheMenuOpensTheListAndTheEditorPrintsItsTemplate)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    auto *button = menu->findChild<QPushButton *>("cbMsEstimateList");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());

    Msgs().ExpectModal("frmMsEstimateList", [this](QDialog *d) {
        auto *list = static_cast<L *>(d);
        EXPECT_TRUE(list->Loaded());
        EXPECT_EQ(Codes(*list), (QStringList{"A%1", "L-100"}));
        list->flxEstList->SetRow(2);
        // The editor's preview shows the stored template's printout.
        Msgs().ExpectModal("frmMsEstimate", [](QDialog *e) {
            static_cast<frmMsEstimate *>(e)->cmdPrt[0]->click();
            return int(QDialog::Rejected);
        });
        list->cmdEdit->click();
        return int(QDialog::Rejected);
    });
    button->click();
    ASSERT_EQ(previewed, QStringList{"見積マスタ"});
    ASSERT_EQ(pages[0].PageCount(), 1);
    EXPECT_EQ(pages[0].pages[0].TextsOf("txtProductCd"), QStringList{"L-100"});
    EXPECT_EQ(pages[0].pages[0].TextsOf("txtPriceBig"), QStringList{"420,120"});
}

} // namespace
