// The template estimate editor frame over the price fixture: add, edit, copy and delete,
// the checks before a save, the numbering of items and lines at save, the stored class
// prices, and the close and print questions.
#include "MsEstimateFixture.h"

#include "core/SharedInstances.h"
#include "core/clsReadStamp.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/StoreChecks.h"
#include "support/app/StoredBytes.h"
#include "core/clsSysSettingManager.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"
#include "templates/clsMstEstimateManager.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

namespace {

class MsEstimateEditorTest : public MsEstimateFixture {
protected:
    static void SetItem(frmMsEstimate &f, int row, const QString &item, const QString &kbn, const QString &name,
                        const QString &form, const QString &style)
    {
        const QString v[] = {item, kbn, name, form, style, "1"};
        for (int c = 0; c < 6; ++c)
            f.flxItem->SetTextMatrix(row, c + 2, v[c]);
    }
    static void SetMk(frmMsEstimate &f, int row, const QString &elmt, const QString &mat, const QString &s,
                      const QString &m, const QString &b)
    {
        const QString v[] = {elmt, mat, "1", s, s, m, m, b, b};
        for (int c = 0; c < 9; ++c)
            f.flxMkElm->SetTextMatrix(row, c + 2, v[c]);
    }
    static void SetCp(frmMsEstimate &f, int row, const QString &nm, const QString &price)
    {
        const QString v[] = {nm, "遊動", "A-1", "サンプル製作所", "1", price, price};
        for (int c = 0; c < 7; ++c)
            f.flxCpElm->SetTextMatrix(row, c + 2, v[c]);
    }
    // Opens the template, changes only 備考 to memo and saves: the tables' rows as stored reads
    // them are as they were before. Returns those rows after the save.
    QList<QStringList> SaveOnlyTheMemo(const QString &id, const QString &memo, const QStringList &tables,
                                       const std::function<QList<QStringList>()> &stored,
                                       const QList<QStringList> &before)
    {
        auto f = Open(1, id);
        f->txtMemo->SetText(memo);
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec->click();
        Msgs().Verify();
        const QList<QStringList> after = stored();
        for (int i = 0; i < tables.size(); ++i)
            EXPECT_EQ(StoredBytes::Changed(tables[i], before[i], after[i]).join('\n').toStdString(), "");
        return after;
    }
    // A new template: items in rows 1 and 3 (row 2 empty), two element lines of item 1 and one
    // of item 3 (on view when saved), one part line of item 1. Returns its 製品ID.
    QString AddTemplate(const QString &code)
    {
        auto f = Open(0);
        SetItem(*f, 1, "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1");
        SetItem(*f, 3, "殻構造義足", "大腿義足", "大腿義足", "差込式", "0");
        f->tabMstEst->SetTab(frmMsEstimate::PageMkElm);
        EXPECT_EQ(f->cboSelectItem[1]->count(), 2);
        EXPECT_EQ(f->lblItemIdx[1]->text(), "1");
        SetMk(*f, 1, "支柱", "両側金属支柱", "18000", "19000", "20000");
        SetMk(*f, 2, "半月", "金属", "4500", "4800", "5000");
        ChooseItem(*f, frmMsEstimate::PageMkElm, "3");
        EXPECT_EQ(f->MkElmStore().size(), 2);
        SetMk(*f, 1, "ソケット", "熱硬化性樹脂", "38000", "40000", "40000");
        f->tabMstEst->SetTab(frmMsEstimate::PageCpElm);
        EXPECT_EQ(f->MkElmStore().size(), 3);
        SetCp(*f, 1, "足継手", "6000");
        f->txtProductCd->SetText(code);
        f->txtProductNm->SetText("長下肢装具採型");
        f->txtMemo->SetText("memo");
        Msgs().ExpectMsg(902, "製品コード:" + code + " で新規登録しました。");
        f->cmdExec->click();
        EXPECT_TRUE(f->Updated());
        EXPECT_EQ(f->EditMode(), 1);
        EXPECT_EQ(f->windowTitle(), "マスタ見積作成（編集）");
        EXPECT_EQ(f->lblModeTitle->text(), "（編集）");
        EXPECT_TRUE(f->grab().save(ArtifactPath("frmMsEstimate_parts.png")));
        return f->ProductId();
    }
};

TEST_F(MsEstimateEditorTest, AddSavesItemsAndLinesRenumbered)
{
    const QString id = AddTemplate("P-1");
    EXPECT_EQ(id, "00000001");
    EXPECT_EQ(
        Rows("SELECT * FROM [マスタ見積種目] ORDER BY [製品種目No]", {"製品ID", "製品種目No", "種目", "採型採寸"}),
        (QList<QStringList>{{id, "1", "下肢装具", "1"}, {id, "2", "殻構造義足", "0"}}));
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積基本製作要素] ORDER BY [製品種目No],[要素No]",
                   {"製品種目No", "要素No", "製作要素", "小人価格", "大人価格"}),
              (QList<QStringList>{{"1", "1", "支柱", "18000", "20000"},
                                  {"1", "2", "半月", "4500", "5000"},
                                  {"2", "1", "ソケット", "38000", "40000"}}));
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積完成要素]", {"製品種目No", "要素No", "部品名称", "メーカー名", "価格"}),
              (QList<QStringList>{{"1", "1", "足継手", "サンプル製作所", "6000"}}));
    // Class prices are the sums without tax: S+P, M+P, B+P.
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積情報]",
                   {"製品コード", "製品名称", "備考", "価格設定年度", "小人価格", "中人価格", "大人価格", "編集者No"}),
              (QList<QStringList>{{"P-1", "長下肢装具採型", "memo", "2024", "66500", "69800", "71000", "1"}}));
}

TEST_F(MsEstimateEditorTest, EditShowsTemplateAndSavesOverIt)
{
    const QString id = AddTemplate("P-1");
    auto f = Open(1, id);
    EXPECT_EQ(f->windowTitle(), "マスタ見積作成（編集）");
    EXPECT_EQ(f->txtProductCd->Text(), "P-1");
    EXPECT_EQ(f->lblPriceBase->text(), "2024");
    EXPECT_EQ(f->flxItem->TextMatrix(2, 2), "殻構造義足");
    EXPECT_EQ(f->flxItem->DisplayText(1, 6), "採型");
    // B + P = 71000, tax 8% = 5680.
    EXPECT_EQ(f->lblSubtotal1->text(), "65,000");
    EXPECT_EQ(f->lblSubtotal2->text(), "6,000");
    EXPECT_EQ(f->lblTaxTotal->text(), "5,680");
    EXPECT_EQ(f->lblPriceBig->text(), "76,680");
    // S + P = 66500 with its own tax of 5320.
    EXPECT_EQ(f->lblPriceSmall->text(), "71,820");
    EXPECT_FALSE(f->IsEdited());

    f->tabMstEst->SetTab(frmMsEstimate::PageMkElm);
    EXPECT_EQ(f->lblItemName[1]->text(), "下肢装具 / 長下肢装具 / 長下肢装具 / 両側支柱 / 採型 / 交付");
    EXPECT_EQ(f->flxMkElm->TextMatrix(1, 9), "20000"); // unit price looked up afresh
    EXPECT_EQ(f->lblSumPrice[1]->text(), "25,000");
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmMsEstimate_elements.png")));
    f->tabMstEst->SetTab(frmMsEstimate::PageItem);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmMsEstimate.png")));

    f->txtMemo->SetText("changed");
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    EXPECT_TRUE(f->Updated());
    EXPECT_EQ(Count("マスタ見積情報"), 1);
    EXPECT_EQ(Count("マスタ見積基本製作要素"), 3);
    EXPECT_EQ(Rows("SELECT [備考] FROM [マスタ見積情報]", {"備考"}), (QList<QStringList>{{"changed"}}));
}

// The template's rows without the values an older database may lack (NULL in every column that may
// hold one: 採型採寸, 交付修理, a line's prices and unit prices) are stored again as read, NULL as
// NULL, when only 備考 is changed. (A line without its 製作要素, 部品名称 or 数量 counts as no line.)
TEST_F(MsEstimateEditorTest, StoredNullsAreStoredAsRead)
{
    const QString id = AddTemplate("P-1");
    const QStringList tables = {"マスタ見積情報", "マスタ見積種目", "マスタ見積基本製作要素", "マスタ見積完成要素"};
    const QStringList written = {"備考", "更新日", "登録日", "編集者No"};
    for (const QString &t : tables)
        StoredBytes::MakeNull(DbPath(), t, QString(),
                              written + QStringList{"製品コード", "製品名称", "種目", "採型区分", "名称", "製作要素",
                                                    "部品名称", "数量"});
    // The header's prices by class are what the lines come to, written anew.
    const QStringList sums = {"小人価格", "中人価格", "大人価格"};
    const auto stored = [&] {
        QList<QStringList> rows = StoredBytes::RowsOfTables(DbPath(), tables.mid(1), written);
        rows.prepend(StoredBytes::Rows(DbPath(), tables[0], written + sums));
        return rows;
    };
    SaveOnlyTheMemo(id, "null", tables, stored, stored());
}

// Every stored column of the template's rows holding what an older database may hold (texts whose
// bytes are no UTF-8, dates with a time of day) is stored again byte for byte when only 備考 is
// changed. An item's 名称 put past the grid's gate and a held line's 部品名称 longer than its column
// are refused at the save with the clerk put on the cell named. A template of six items (the grid
// shows five) is said to be so at the open, and no save stores over it.
TEST_F(MsEstimateEditorTest, OddStoredValuesAreStoredAsReadAndRowsBeyondTheGridKept)
{
    using F = frmMsEstimate;
    const QString id = AddTemplate("P-1");
    const QStringList tables = {"マスタ見積情報", "マスタ見積種目", "マスタ見積基本製作要素", "マスタ見積完成要素"};
    const QStringList written = {"備考", "更新日", "登録日", "編集者No"};
    StoredBytes::MakeOddTables(DbPath(), tables, written);
    const auto stored = [&] { return StoredBytes::RowsOfTables(DbPath(), tables, written); };
    const QList<QStringList> before = stored();
    ASSERT_TRUE(before[1].join(' ').contains("ed b0 80"));
    const QList<QStringList> after = SaveOnlyTheMemo(id, "odd", tables, stored, before);

    auto f = Open(1, id);
    const QString name = f->flxItem->TextMatrix(1, F::IcName);
    f->flxItem->SetTextMatrix(1, F::IcName, QString(101, QChar(u'名')));
    f->tabMstEst->SetTab(F::PageMkElm);
    f->txtMemo->SetText("refused");
    Msgs().ExpectMsg(101, "1行目の「名称」に100文字以内の文字列を入力して下さい。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(f->tabMstEst->Tab(), int(F::PageItem));
    EXPECT_TRUE(f->flxItem->Row() == 1 && f->flxItem->Col() == F::IcName);
    f->flxItem->SetTextMatrix(1, F::IcName, name);
    f->tabMstEst->SetTab(F::PageCpElm);
    f->flxCpElm->SetTextMatrix(1, F::CcPartsNm, QString(120, QChar(u'部')));
    f->tabMstEst->SetTab(F::PageItem);
    Msgs().ExpectMsg(101, "種目1の1行目の「部品名称」に100文字以内の文字列を入力して下さい。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(f->tabMstEst->Tab(), int(F::PageCpElm));
    EXPECT_EQ(f->lblItemIdx[F::PageCpElm]->text(), "1");
    EXPECT_TRUE(f->flxCpElm->Row() == 1 && f->flxCpElm->Col() == F::CcPartsNm);
    EXPECT_EQ(stored(), after);
    f.reset();

    for (int no = 3; no <= 6; ++no)
        Conn()->Execute(
            QStringLiteral("INSERT INTO [マスタ見積種目] ([製品ID], [製品種目No], [種目], [採型区分], [名称]) "
                           "SELECT [製品ID], %1, [種目], [採型区分], [名称] FROM [マスタ見積種目] WHERE "
                           "[製品種目No] = 1")
                .arg(no));
    const QList<QStringList> six = stored();
    const QString said =
        "この製作マスタには種目が6件あり、画面に表示できるのは5件までです（6件目から先の種目とその明細は表示"
        "していません）。";
    Msgs().ExpectMsg(901, said + "この画面では保存できません。");
    f = Open(1, id);
    Msgs().Verify();
    f->txtMemo->SetText("six");
    Msgs().ExpectMsg(901, said + "何も保存していません。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(stored(), six);
}

// Line texts stored longer than their columns hold are stored again exactly as they were read
// when the clerk changes something else, their item on view in its grid or not; one more
// character typed into such a text is refused naming the row and column.
TEST_F(MsEstimateEditorTest, LineTextsReadAndNotChangedAreStoredAsRead)
{
    const QString id = AddTemplate("P-1");
    const QString key = "'" + id + "'";
    const QString make(51, QChar(u'製'));
    Conn()->Execute("UPDATE [マスタ見積基本製作要素] SET [製作要素] = '" + make + "', [原材料等] = '" +
                    QString(101, QChar(u'材')) + "' WHERE [製品ID] = " + key);
    Conn()->Execute("UPDATE [マスタ見積完成要素] SET [部品名称] = '" + QString(101, QChar(u'部')) + "', [形式等] = '" +
                    QString(101, QChar(u'形')) + "', [メーカー名] = '" + QString(51, QChar(u'メ')) +
                    "', [部品コード] = '" + QString(31, QChar(u'9')) + "' WHERE [製品ID] = " + key);
    const QString lines = "SELECT [製作要素], [原材料等] FROM [マスタ見積基本製作要素] ORDER BY [製品種目No], [要素No]";
    const QString parts = "SELECT [部品名称], [形式等], [メーカー名], [部品コード] FROM [マスタ見積完成要素] ORDER BY "
                          "[製品種目No], [要素No]";
    const QList<QStringList> mk = Rows(lines, {"製作要素", "原材料等"});
    const QList<QStringList> cp = Rows(parts, {"部品名称", "形式等", "メーカー名", "部品コード"});
    ASSERT_FALSE(mk.isEmpty());
    ASSERT_FALSE(cp.isEmpty());
    for (const bool onView : {false, true}) {
        SCOPED_TRACE(onView ? "lines on view" : "lines held");
        auto f = Open(1, id);
        if (onView) {
            f->tabMstEst->SetTab(frmMsEstimate::PageMkElm);
            f->tabMstEst->SetTab(frmMsEstimate::PageCpElm);
        }
        f->txtMemo->SetText(onView ? "2" : "1");
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(Rows(lines, {"製作要素", "原材料等"}), mk);
        EXPECT_EQ(Rows(parts, {"部品名称", "形式等", "メーカー名", "部品コード"}), cp);
    }
    auto f = Open(1, id);
    f->tabMstEst->SetTab(frmMsEstimate::PageMkElm);
    ASSERT_EQ(f->flxMkElm->TextMatrix(1, frmMsEstimate::McMakeElmt), make);
    f->flxMkElm->SetTextMatrix(1, frmMsEstimate::McMakeElmt, make + "品");
    f->txtMemo->SetText("3");
    Msgs().ExpectMsg(101, "種目1の1行目の「製作要素」に50文字以内の文字列を入力して下さい。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Rows(lines, {"製作要素", "原材料等"}), mk);
    // Closing reads the lines first too: the question comes once every line reads whole.
    Msgs().ExpectMsg(101, "種目1の1行目の「製作要素」に50文字以内の文字列を入力して下さい。");
    f->close();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(Rows(lines, {"製作要素", "原材料等"}), mk);
    f->flxMkElm->SetTextMatrix(1, frmMsEstimate::McMakeElmt, make);
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->close();
    Msgs().Verify();
}

// A template another workstation changed or deleted after the editor read it is never saved
// over: nothing is stored and the template is named. What the editor stored itself it saves
// over again.
TEST_F(MsEstimateEditorTest, SaveOverATemplateChangedElsewhereStoresNothing)
{
    const QString id = AddTemplate("P-1");
    const QString key = "'" + id + "'";
    {
        // What the editor stored itself it saves over again.
        auto f = Open(1, id);
        for (const char *memo : {"1", "2"}) {
            f->txtMemo->SetText(memo);
            Msgs().ExpectMsg(902, "保存しました。");
            f->cmdExec->click();
            Msgs().Verify();
        }
        EXPECT_EQ(Rows("SELECT [備考] FROM [マスタ見積情報]", {"備考"}), (QList<QStringList>{{"2"}}));
    }
    const QStringList cases[] = {
        {"UPDATE [マスタ見積情報] SET [備考] = 'B' WHERE [製品ID] = " + key},
        {"DELETE FROM [マスタ見積完成要素] WHERE [製品ID] = " + key},
        {"INSERT INTO [マスタ見積基本製作要素] ([製品ID],[製品種目No],[要素No],[製作要素]) VALUES (" + key +
         ",2,9,'B')"},
        {"DELETE FROM [マスタ見積基本製作要素] WHERE [製品ID] = " + key, "DELETE FROM [マスタ見積種目]",
         "DELETE FROM [マスタ見積情報]"},
    };
    for (const QStringList &other : cases) {
        SCOPED_TRACE(other.join(" ").toStdString());
        auto f = Open(1, id);
        f->txtMemo->SetText("A");
        OnSecondWorkstation(DbPath(), other);
        const QString stored = DatabaseText(Conn());
        Msgs().ExpectMsg(901, clsReadStamp::ChangedText("製品コード P-1（長下肢装具採型）"));
        f->cmdExec->click();
        Msgs().Verify();
        EXPECT_EQ(DatabaseText(Conn()), stored);
        EXPECT_FALSE(f->Updated());
        if (other.size() == 1) {
            Msgs().SaveLastPng("frmMsEstimate_ChangedElsewhere.png");
            continue;
        }
        // Deleted: re-opening finds nothing.
        Msgs().ExpectMsg(121);
        Open(1, id, false);
    }
}

TEST_F(MsEstimateEditorTest, CopyStartsWithoutCodeAndSavesANewTemplate)
{
    const QString id = AddTemplate("P-1");
    auto f = Open(5, id);
    EXPECT_EQ(f->windowTitle(), "マスタ見積作成（追加）");
    EXPECT_TRUE(f->txtProductCd->Text().isEmpty());
    EXPECT_EQ(f->txtProductNm->Text(), "長下肢装具採型");
    EXPECT_EQ(f->txtMemo->Text(), "memo");

    f->txtProductCd->SetText("P-1");
    Msgs().ExpectMsg(112, "製品コードが重複しています。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(Count("マスタ見積情報"), 1);

    f->txtProductCd->SetText("P-2");
    Msgs().ExpectMsg(902, "製品コード:P-2 で新規登録しました。");
    f->cmdExec->click();
    EXPECT_NE(f->ProductId(), id);
    EXPECT_EQ(Count("マスタ見積情報"), 2);
    EXPECT_EQ(Count("マスタ見積基本製作要素"), 6);
    EXPECT_EQ(Rows("SELECT [製品コード] FROM [マスタ見積情報] WHERE [製品ID] = '" + id + "'", {"製品コード"}),
              (QList<QStringList>{{"P-1"}}));
}

TEST_F(MsEstimateEditorTest, DeleteModeIsReadOnlyAndDeletesEverything)
{
    const QString id = AddTemplate("P-1");
    auto f = Open(2, id);
    EXPECT_EQ(f->windowTitle(), "マスタ見積作成（削除）");
    EXPECT_FALSE(f->cmdExec->isEnabled());
    EXPECT_FALSE(f->fraHeader->isEnabled());
    EXPECT_FALSE(f->fraData[0]->isEnabled());
    EXPECT_TRUE(f->cmdDel->isEnabled());
    EXPECT_FALSE(f->fraPrint->isVisibleTo(f.get()));

    Msgs().ExpectMsg(202, "マスタ見積を削除しますか？", vbNo);
    f->cmdDel->click();
    EXPECT_EQ(Count("マスタ見積情報"), 1);
    Msgs().ExpectMsg(202, QString(), vbYes).ExpectMsg(902, "削除しました。");
    f->cmdDel->click();
    EXPECT_TRUE(f->Updated());
    for (const char *t : {"マスタ見積情報", "マスタ見積種目", "マスタ見積基本製作要素", "マスタ見積完成要素"})
        EXPECT_EQ(Count(t), 0) << t;
}

TEST_F(MsEstimateEditorTest, LoadFailures)
{
    Msgs().ExpectMsg(111, "製品IDが無効です。");
    Open(1, "  ", false);
    Msgs().ExpectMsg(121, "マスタ見積が見つかりません。");
    Open(5, "12345678", false);
}

TEST_F(MsEstimateEditorTest, ChecksBeforeSaving)
{
    auto f = Open(0);
    Msgs().ExpectMsg(101, "製品コードを入力して下さい。");
    f->cmdExec->click();
    // Blanks only, half- or full-width, are no code and no name.
    f->txtProductCd->SetText("　 ");
    Msgs().ExpectMsg(101, "製品コードを入力して下さい。");
    f->cmdExec->click();
    f->txtProductCd->SetText("X");
    Msgs().ExpectMsg(101, "製品名称を入力して下さい。");
    f->cmdExec->click();
    f->txtProductNm->SetText("　　");
    Msgs().ExpectMsg(101, "製品名称を入力して下さい。");
    f->cmdExec->click();
    f->txtProductNm->SetText("name");
    Msgs().ExpectMsg(124, "見積明細(基本・製作要素／完成要素)が設定されていません。");
    f->cmdExec->click();
    EXPECT_EQ(Count("マスタ見積情報"), 0);
    EXPECT_FALSE(f->Updated());
}

// Without a 製品ID the save rolls back: neither header nor lines are stored.
TEST_F(MsEstimateEditorTest, NoNumberMeansNothingStored)
{
    Conn()->Execute("DELETE FROM [採番] WHERE [項目名] = '製品ID'");
    auto f = Open(0);
    SetItem(*f, 1, "車椅子", "普通型", "普通型", "標準", "0");
    f->tabMstEst->SetTab(frmMsEstimate::PageMkElm);
    SetMk(*f, 1, "基本価格", "オーダーメイド", "90000", "100000", "100000");
    f->txtProductCd->SetText("W-1");
    f->txtProductNm->SetText("普通型車椅子");
    Msgs().ExpectMsg(901, "製品IDを採番できませんでした。");
    f->cmdExec->click();
    EXPECT_FALSE(f->Updated());
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_TRUE(f->ProductId().isEmpty());
    for (const char *t : {"マスタ見積情報", "マスタ見積種目", "マスタ見積基本製作要素"})
        EXPECT_EQ(Count(t), 0) << t;
    // What was typed stays on the screen.
    EXPECT_EQ(f->flxMkElm->TextMatrix(1, 2), "基本価格");
}

// Changing the code of a template whose old code customer estimates carry asks first.
TEST_F(MsEstimateEditorTest, ChangedCodeUsedByCustomerEstimatesAsks)
{
    const QString id = AddTemplate("P-1");
    Conn()->Execute("INSERT INTO [顧客見積情報] ([見積ID], [製品コード]) VALUES ('0000000001', 'P-1')");
    auto f = Open(1, id);
    f->txtProductCd->SetText("P-9");
    Msgs().ExpectMsg(992, "変更前の製品コードは顧客見積に登録されています。変更を反映しますか？", vbNo);
    f->cmdExec->click();
    EXPECT_EQ(Rows("SELECT [製品コード] FROM [マスタ見積情報]", {"製品コード"}), (QList<QStringList>{{"P-1"}}));
    Msgs().ExpectMsg(992, QString(), vbYes).ExpectMsg(902, "保存しました。");
    f->cmdExec->click();
    EXPECT_EQ(Rows("SELECT [製品コード] FROM [マスタ見積情報]", {"製品コード"}), (QList<QStringList>{{"P-9"}}));
}

// The question comes with nothing held; a code another workstation gave its own template while
// it was up is refused at the save (112), nothing stored.
TEST_F(MsEstimateEditorTest, CodeTakenWhileTheQuestionWasUpIsRefused)
{
    const QString id = AddTemplate("P-1");
    const QString other = AddTemplate("P-2");
    Conn()->Execute("INSERT INTO [顧客見積情報] ([見積ID], [製品コード]) VALUES ('0000000001', 'P-1')");
    auto f = Open(1, id);
    f->txtProductCd->SetText("P-9");
    QString stored;
    Msgs().ExpectMsgWhile(992, QString(), [&] {
        EXPECT_EQ(Conn()->TransLevel(), 0);
        OnSecondWorkstation(DbPath(),
                            {"UPDATE [マスタ見積情報] SET [製品コード] = 'P-9' WHERE [製品ID] = '" + other + "'"});
        stored = DatabaseText(Conn());
    });
    Msgs().ExpectMsg(112, "製品コードが重複しています。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(DatabaseText(Conn()), stored);
    EXPECT_FALSE(f->Updated());
}

TEST_F(MsEstimateEditorTest, CloseAndPrintQuestions)
{
    const QString id = AddTemplate("P-1");
    QList<std::pair<QString, bool>> printed;
    frmMsEstimate::SetPrintHandler([&](const QString &pid, bool preview) { printed.append({pid, preview}); });
    auto f = Open(1, id);
    ASSERT_TRUE(f->cmdPrt[0]->isEnabled());
    f->cmdPrt[0]->click();
    Msgs().ExpectMsg(203, "印刷を開始しますか？", vbNo);
    f->cmdPrt[1]->click();
    EXPECT_EQ(printed, (QList<std::pair<QString, bool>>{{id, true}}));

    f->txtMemo->setFocus();
    f->txtMemo->selectAll();
    QTest::keyClicks(f->txtMemo, "x");
    EXPECT_TRUE(f->IsEdited());
    Msgs().ExpectMsg(301, "マスタ見積を保存した後、実行して下さい。");
    f->cmdPrt[0]->click();

    Msgs().ExpectMsg(201, "マスタ見積は変更されています。保存しますか？", vbCancel);
    f->cmdClose->click();
    EXPECT_TRUE(f->isVisible());
    Msgs().ExpectMsg(201, QString(), vbNo);
    f->cmdClose->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Rows("SELECT [備考] FROM [マスタ見積情報]", {"備考"}), (QList<QStringList>{{"memo"}}));

    // キャンセル in add mode leaves an empty template.
    auto g = Open(0);
    SetItem(*g, 1, "車椅子", "普通型", "普通型", "標準", "0");
    g->txtProductCd->SetText("Z");
    Msgs().ExpectMsg(302, "マスタ見積の編集を取り消します。よろしいですか？", vbYes);
    g->cmdCancel->click();
    EXPECT_TRUE(g->flxItem->TextMatrix(1, 2).isEmpty());
    EXPECT_TRUE(g->txtProductCd->Text().isEmpty());
    EXPECT_EQ(g->lblPriceBase->text(), "2024");
}

} // namespace
