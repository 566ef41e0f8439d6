// The price browser by control name: opening, the five tab layouts, the 種目 text that follows
// the user, the filter chain, add, copy, edit and double-click through the row editors (one row
// changed each time), the pick-list rebuild with its question, busy state and refused close,
// the window position, the menu's button, and pictures of tabs 0 and 4.
#include "pricescreens/PriceBrowserFixture.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseTaskMark.h"
#include "platform/os/PrivateProfile.h"
#include "platform/runtime/AppError.h"
#include "platform/widgets/FractionBar.h"
#include "platform/widgets/WidgetKit.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

// Started as another workstation's program by the rebuild test: stores one setting in the
// database file the environment names, waiting one second for the lock, prints "stored" or the
// refusal, and ends without running any test.
[[maybe_unused]] const bool kOtherWorkstationSave = [] {
    const char *file = std::getenv("KELMORA_TEST_SAVE_SETTING");
    if (!file)
        return false;
    QString said = QStringLiteral("stored");
    try {
        Connection other;
        other.Open(QString::fromUtf8(file), 1);
        other.Execute(QStringLiteral("UPDATE [システム設定] SET [設定値] = '他端末' WHERE [No] = 12"));
        other.Close();
    } catch (const AppError &e) {
        said = e.Description();
    } catch (const std::exception &e) {
        said = QString::fromUtf8(e.what());
    }
    std::fputs(said.toUtf8().constData(), stdout);
    std::fflush(stdout);
    std::_Exit(0);
}();

// Another workstation's program saves a setting on the database file now; what it says.
QString SaveOnAnotherWorkstation(const QString &dbPath)
{
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELMORA_TEST_SAVE_SETTING"), dbPath);
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start(QCoreApplication::applicationFilePath(), {});
    if (!other.waitForFinished(30000))
        return QStringLiteral("did not end: ") + other.errorString();
    return QString::fromUtf8(other.readAll()).trimmed();
}

using B = frmKakakuList;

QStringList Captions(const B &f)
{
    QStringList out;
    for (int i : {13, 0, 1, 2, 7})
        out << (f.Label_top[i]->isVisibleTo(f.frExtract) ? f.Label_top[i]->text() : QStringLiteral("-"));
    return out;
}

QList<bool> CombosShown(const B &f)
{
    QList<bool> out;
    for (QComboBox *c : {f.cboItem, f.cboPickKbn, f.cboName, f.cboForm, f.cboPartsCd})
        out << c->isVisibleTo(f.frExtract);
    return out;
}

TEST_F(PriceBrowserTest, OpensOnTheItemTabWithEveryRowAndEveryValue)
{
    auto f = OpenBrowser();
    EXPECT_EQ(f->windowTitle(), "価格マスタ");
    EXPECT_EQ(f->Label_top[6]->text(), "価格マスタ　メンテナンス");
    EXPECT_EQ(f->frExtract->title(), "絞り込み");
    EXPECT_EQ(f->stPrice->Tab(), B::TabItem);
    QStringList tabs;
    for (int t = 0; t < f->stPrice->Tabs(); ++t)
        tabs << f->stPrice->Caption(t);
    EXPECT_EQ(tabs, (QStringList{"種目", "基本価格", "加算要素価格", "製作要素価格", "完成用部品"}));
    const QStringList buttons{"追加(&A)", "コピー(&C)", "編集(&E)", "選択ﾘｽﾄ更新(&U)", "閉じる(&X)"};
    int i = 0;
    for (QPushButton *b : {f->cbAdd, f->cbCopy, f->cbEdit, f->cmdUpdate, f->cbClose})
        EXPECT_EQ(b->text(), buttons[i++]);
    EXPECT_FALSE(f->prgBsElm->isVisible());

    EXPECT_EQ(Captions(*f), (QStringList{"種目", "採型区分", "名称", "形式", "-"}));
    EXPECT_EQ(f->frExtract->height(), WidgetKit::TwipsToPx(1215));
    EXPECT_EQ(Entries(f->cboItem), Column("SELECT DISTINCT [種目] FROM [価格種目] ORDER BY [種目]"));
    EXPECT_EQ(Entries(f->cboForm), Column("SELECT DISTINCT [形式] FROM [価格種目] ORDER BY [形式]"));
    for (QComboBox *c : {f->cboItem, f->cboPickKbn, f->cboName, f->cboForm}) {
        EXPECT_EQ(c->currentIndex(), -1);
        EXPECT_EQ(c->currentText(), "");
    }
    EXPECT_EQ(f->flxItem->Rows(), 13);
    EXPECT_EQ(f->flxItem->Row(), 1);
}

TEST_F(PriceBrowserTest, EachTabShowsItsOwnFilters)
{
    auto f = OpenBrowser();
    const struct {
        int Tab;
        QStringList Captions;
        int FrameHeight;
        int FormWidth;
        QStringList PickKbnList; // what the second combo offers
    } cases[] = {
        {B::TabBase,
         {"種目", "採型区分", "名称", "形式", "-"},
         1215,
         2655,
         Column("SELECT DISTINCT [採型区分] FROM [価格基本] ORDER BY [採型区分]")},
        {B::TabAdd,
         {"種目", "採型区分", "加算要素", "-", "-"},
         1215, // one row of filters, in a frame as tall as the others': the tab row stays put
         2655,
         Column("SELECT DISTINCT [採型区分] FROM [価格加算] ORDER BY [採型区分]")},
        {B::TabElmt,
         {"種目", "採型区分", "製作要素", "原材料", "-"},
         1215,
         6500,
         Column("SELECT DISTINCT [採型区分] FROM [価格要素] ORDER BY [採型区分]")},
        {B::TabParts,
         {"種目", "名称", "形式", "メーカ名", "部品ｺｰﾄﾞ"},
         1215,
         2655,
         Column("SELECT DISTINCT [名称] FROM [価格部品] ORDER BY [名称]")},
        {B::TabItem,
         {"種目", "採型区分", "名称", "形式", "-"},
         1215,
         2655,
         Column("SELECT DISTINCT [採型区分] FROM [価格種目] ORDER BY [採型区分]")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Tab);
        f->stPrice->SetTab(c.Tab);
        EXPECT_EQ(Captions(*f), c.Captions);
        QList<bool> shown;
        for (const QString &caption : c.Captions)
            shown << (caption != "-");
        EXPECT_EQ(CombosShown(*f), shown);
        EXPECT_EQ(f->frExtract->height(), WidgetKit::TwipsToPx(c.FrameHeight));
        EXPECT_EQ(f->cboForm->width(), WidgetKit::TwipsToPx(c.FormWidth));
        EXPECT_EQ(Entries(f->cboPickKbn), c.PickKbnList);
        const PriceGrid &grid = PriceGrid::OfTab(c.Tab);
        EXPECT_EQ(GridColumn(f->Grid(c.Tab), 1), Column("SELECT [ID] FROM [" + grid.Table() + "] ORDER BY [ID]"));
    }
}

// The 種目 text goes with the user to another tab and filters its grid there; the other combos
// start empty with unfiltered lists.
TEST_F(PriceBrowserTest, TheItemTextFollowsToTheNextTab)
{
    auto f = OpenBrowser();
    Leave(f->cboItem, f->flxItem, "車椅子");
    Leave(f->cboPickKbn, f->flxItem, "普通");
    EXPECT_EQ(GridColumn(f->flxItem, 1), (QStringList{"7", "8", "9"}));

    f->stPrice->SetTab(B::TabBase);
    EXPECT_EQ(f->cboItem->currentText(), "車椅子");
    EXPECT_EQ(f->cboPickKbn->currentText(), "");
    EXPECT_EQ(GridColumn(f->flxBase, 1), (QStringList{"301", "302", "303", "304", "401", "402"}));
    EXPECT_EQ(Entries(f->cboItem), Column("SELECT DISTINCT [種目] FROM [価格基本] ORDER BY [種目]"));
    EXPECT_EQ(Entries(f->cboName), Column("SELECT DISTINCT [名称] FROM [価格基本] ORDER BY [名称]"));

    f->stPrice->SetTab(B::TabParts);
    EXPECT_EQ(f->cboItem->currentText(), "車椅子");
    EXPECT_EQ(f->flxParts->Rows(), 1);
    // The other grids keep what they last showed until their tab comes back.
    EXPECT_EQ(f->flxItem->Rows(), 4);
}

// Leaving a combo narrows and empties its direct successor only, by the texts before it, and
// reloads the grid, also when the text did not change.
TEST_F(PriceBrowserTest, LeavingAComboRefillsItsSuccessorAndReloads)
{
    auto f = OpenBrowser();
    f->cboName->setEditText("短下肢");
    f->cboForm->setEditText("支柱");
    Leave(f->cboItem, f->flxItem, "下肢装具");
    EXPECT_EQ(Entries(f->cboPickKbn), (QStringList{"短下肢装具", "長下肢装具"}));
    EXPECT_EQ(f->cboPickKbn->currentText(), "");
    EXPECT_EQ(f->cboName->currentText(), "短下肢");
    EXPECT_EQ(f->cboForm->currentText(), "支柱");
    EXPECT_EQ(Entries(f->cboName), Column("SELECT DISTINCT [名称] FROM [価格種目] ORDER BY [名称]")); // unfiltered
    EXPECT_EQ(GridColumn(f->flxItem, 1), (QStringList{"5", "6"}));

    // Unchanged text: the successor is emptied again and the grid reads the table anew.
    f->cboPickKbn->setEditText("短下肢装具");
    Conn()->Execute("UPDATE [価格種目] SET [有効Flg] = 1 WHERE [ID] = 5");
    Leave(f->cboItem, f->flxItem, "下肢装具");
    EXPECT_EQ(f->cboPickKbn->currentText(), "");
    EXPECT_EQ(f->flxItem->TextMatrix(1, 7), "無効");

    // On the parts tab the chain runs 種目, 名称, 形式, メーカ名, 部品コード.
    f->stPrice->SetTab(B::TabParts);
    Leave(f->cboItem, f->flxParts, "殻構造");
    EXPECT_EQ(Entries(f->cboPickKbn), (QStringList{"膝継手", "足部"}));
    Leave(f->cboPickKbn, f->flxParts, "膝継手");
    EXPECT_EQ(Entries(f->cboName), (QStringList{"単軸", "多軸", "油圧"}));
    Leave(f->cboName, f->flxParts, "単軸");
    EXPECT_EQ(Entries(f->cboForm), (QStringList{"架空工業", "見本機器"}));
    Leave(f->cboForm, f->flxParts, "見本");
    EXPECT_EQ(Entries(f->cboPartsCd), (QStringList{"K-101"}));
    EXPECT_EQ(GridColumn(f->flxParts, 1), (QStringList{"706"}));
    Leave(f->cboPartsCd, f->flxParts, "K-1");
    EXPECT_EQ(GridColumn(f->flxParts, 1), (QStringList{"706"}));
}

// On every tab: add, copy and edit through the tab's editor change one row of the grid and
// read the table no more; a double-click edits; without a data row nothing opens.
TEST_F(PriceBrowserTest, AddCopyAndEditChangeOneRowThroughTheEditors)
{
    auto f = OpenBrowser();
    for (int tab = 0; tab < PriceGrid::Tabs; ++tab) {
        const EditorKind &kind = EditorKinds()[tab];
        SCOPED_TRACE(kind.Name.toStdString());
        f->stPrice->SetTab(tab);
        FlexGrid *g = f->Grid(tab);
        // Filtered and sorted: the new rows still go last.
        Leave(f->cboItem, g, "装具");
        ClickHeader(g, 1);
        ClickHeader(g, 1);
        const int before = g->Rows();
        const QString firstId = g->TextMatrix(1, 1);
        const QString firstNo = g->TextMatrix(1, 0);
        const QString last = LastValue(kind.Table + "ID");

        Msgs().ExpectModal(kind.Name, [&](QDialog *d) {
            auto *e = static_cast<PriceRowEditor *>(d);
            EXPECT_EQ(e->EditMode(), 0);
            EXPECT_EQ(e->ItemId(), "");
            Put(e, kind.OneKey, "追加した行");
            e->cbExec->click();
            return int(QDialog::Accepted);
        });
        f->cbAdd->click();
        const QString added = QString::number(last.toInt() + 1);
        ASSERT_EQ(g->Rows(), before + 1);
        EXPECT_EQ(g->TextMatrix(before, 0), QString::number(before));
        EXPECT_EQ(g->TextMatrix(before, 1), added);
        EXPECT_TRUE(GridRow(g, before).contains("追加した行"));
        EXPECT_EQ(g->Row(), before);
        EXPECT_TRUE(g->TextMatrix(0, 1).endsWith("▼")); // the mark stays until the next reload

        g->SetRow(1);
        Msgs().ExpectModal(kind.Name, [&](QDialog *d) {
            auto *e = static_cast<PriceRowEditor *>(d);
            EXPECT_EQ(e->EditMode(), 5);
            EXPECT_EQ(e->ItemId(), firstId);
            e->cbExec->click();
            return int(QDialog::Accepted);
        });
        f->cbCopy->click();
        const QString copied = QString::number(last.toInt() + 2);
        ASSERT_EQ(g->Rows(), before + 2);
        EXPECT_EQ(g->TextMatrix(before + 1, 1), copied);
        EXPECT_EQ(GridRow(g, before + 1).mid(2, 4), GridRow(g, 1).mid(2, 4));
        EXPECT_EQ(g->Row(), before + 1);
        EXPECT_TRUE(g->hasFocus());

        g->SetRow(1);
        QString shown;
        Msgs().ExpectModal(kind.Name, [&](QDialog *d) {
            auto *e = static_cast<PriceRowEditor *>(d);
            EXPECT_EQ(e->EditMode(), 1);
            EXPECT_EQ(e->ItemId(), firstId);
            e->chkUseFlg->setChecked(!e->chkUseFlg->isChecked());
            shown = e->chkUseFlg->isChecked() ? "無効" : "有効";
            e->cbExec->click();
            return int(QDialog::Accepted);
        });
        f->cbEdit->click();
        EXPECT_TRUE(GridRow(g, 1).contains(shown));
        EXPECT_EQ(One("SELECT [有効Flg] FROM [" + kind.Table + "] WHERE [ID] = " + firstId),
                  shown == "無効" ? "1" : "0");
        EXPECT_EQ(g->TextMatrix(1, 0), firstNo);
        EXPECT_EQ(g->TextMatrix(1, 1), firstId);
        EXPECT_EQ(g->Row(), 1);
        EXPECT_EQ(g->Rows(), before + 2);

        // A double-click edits the current row; closed without saving, nothing changes.
        const QStringList row1 = GridRow(g, 1);
        Msgs().ExpectModal(kind.Name, [&](QDialog *d) {
            EXPECT_EQ(static_cast<PriceRowEditor *>(d)->ItemId(), firstId);
            return int(QDialog::Rejected);
        });
        emit g->DblClick(1, 3);
        EXPECT_EQ(GridRow(g, 1), row1);
        Msgs().Verify();

        // No data row: copy and edit open nothing and give the grid the focus.
        Leave(f->cboItem, g, "存在しない種目");
        EXPECT_EQ(g->Rows(), 1);
        f->cbAdd->setFocus();
        f->cbCopy->click();
        f->cbEdit->click();
        EXPECT_TRUE(g->hasFocus());
        f->cboItem->setEditText("");
    }
}

// A rebuild: No changes nothing; Yes fills 基本要素選択 from the price tables while the window
// takes no input and refuses to close, then reports completion; a failed rebuild reports its
// own error only and keeps the old rows.
TEST_F(PriceBrowserTest, RebuildsThePickListWhileTheWindowIsBusy)
{
    auto f = OpenBrowser();
    const QString question = "価格データ更新処理を開始します。よろしいですか。";
    const QStringList fixture = Column("SELECT [製作要素] & '/' & [原材料] FROM [基本要素選択] ORDER BY [ID]");
    Msgs().ExpectMsg(904, question, vbNo);
    f->cmdUpdate->click();
    EXPECT_EQ(Column("SELECT [製作要素] & '/' & [原材料] FROM [基本要素選択] ORDER BY [ID]"), fixture);
    EXPECT_FALSE(f->Busy());

    bool checked = false;
    QTimer::singleShot(0, f.get(), [&] {
        checked = true;
        EXPECT_TRUE(f->Busy());
        EXPECT_TRUE(f->prgBsElm->isVisible());
        for (QWidget *w : {static_cast<QWidget *>(f->cbAdd), static_cast<QWidget *>(f->cbCopy),
                           static_cast<QWidget *>(f->cbEdit), static_cast<QWidget *>(f->cmdUpdate),
                           static_cast<QWidget *>(f->cbClose), static_cast<QWidget *>(f->stPrice),
                           static_cast<QWidget *>(f->cboItem), static_cast<QWidget *>(f->flxItem)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        emit f->flxItem->DblClick(1, 2); // no editor
        EXPECT_FALSE(f->close());
        EXPECT_TRUE(f->isVisible());
    });
    Msgs()
        .ExpectMsg(904, question, vbYes)
        .ExpectMsg(902, "価格データの更新が行われているため、終了することはできません。")
        .ExpectMsg(902, "価格改訂が完了しました。");
    f->cmdUpdate->click();
    Msgs().Verify();
    EXPECT_TRUE(checked);
    const int expected =
        5 + One("SELECT COUNT(*) FROM (SELECT DISTINCT [種目], [採型区分] FROM [価格基本])").toInt() +
        One("SELECT COUNT(*) FROM (SELECT DISTINCT [種目], [採型区分], [加算要素] FROM [価格加算])").toInt() +
        One("SELECT COUNT(*) FROM (SELECT DISTINCT [種目], [採型区分], [製作要素], [原材料] FROM [価格要素])").toInt();
    EXPECT_EQ(One("SELECT COUNT(*) FROM [基本要素選択]").toInt(), expected);
    EXPECT_EQ(One("SELECT [原材料] FROM [基本要素選択] WHERE [ID] = 1"), "オーダーメイド");
    EXPECT_FALSE(f->Busy());
    EXPECT_FALSE(f->prgBsElm->isVisible());
    EXPECT_EQ(f->prgBsElm->Value(), 1.0);
    for (QWidget *w :
         {static_cast<QWidget *>(f->cbAdd), static_cast<QWidget *>(f->cmdUpdate), static_cast<QWidget *>(f->cbClose),
          static_cast<QWidget *>(f->stPrice), static_cast<QWidget *>(f->cboItem)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    const QStringList rebuilt = Column("SELECT [製作要素] & '/' & [原材料] FROM [基本要素選択] ORDER BY [ID]");
    Conn()->ExecuteScript("CREATE TRIGGER [止める] BEFORE INSERT ON [基本要素選択] WHEN NEW.[ID] = 8"
                          " BEGIN SELECT RAISE(ABORT, '書き込めません'); END;");
    Msgs().ExpectMsg(904, question, vbYes).ExpectMsg(901, "書き込めません");
    f->cmdUpdate->click();
    Msgs().Verify();
    EXPECT_EQ(Column("SELECT [製作要素] & '/' & [原材料] FROM [基本要素選択] ORDER BY [ID]"), rebuilt);
    EXPECT_FALSE(f->Busy());
    EXPECT_TRUE(f->cbClose->isEnabled());

    // Idle again: closing is not refused.
    EXPECT_TRUE(f->close());
}

// 価格データ更新 is a maintenance task: while it runs, another workstation's save is refused
// naming it; its messages, the rebuild's own failure among them, come once it holds nothing, and
// the other workstation then stores at once.
TEST_F(PriceBrowserTest, TheRebuildIsATaskWhoseMessagesComeWithNothingHeld)
{
    auto f = OpenBrowser();
    const QString question = "価格データ更新処理を開始します。よろしいですか。";
    const QString named = QStringLiteral("データベース '%1' では保守作業「価格データ更新」を実行中です。作業が終わって"
                                         "からやり直してください。")
                              .arg(DbPath());
    QStringList said;
    QTimer::singleShot(0, f.get(), [&] {
        EXPECT_GT(Conn()->TransLevel(), 0);
        EXPECT_EQ(DatabaseTaskMark::Holder(DbPath()), "価格データ更新");
        said << SaveOnAnotherWorkstation(DbPath());
    });
    const auto afterwards = [&] {
        EXPECT_EQ(Conn()->TransLevel(), 0);
        EXPECT_EQ(DatabaseTaskMark::Holder(DbPath()), QString());
        said << SaveOnAnotherWorkstation(DbPath());
    };
    Msgs().ExpectMsg(904, question, vbYes).ExpectMsgWhile(902, "価格改訂が完了しました。", afterwards);
    f->cmdUpdate->click();
    Msgs().Verify();
    EXPECT_EQ(said, (QStringList{named, "stored"}));
    EXPECT_EQ(One("SELECT [設定値] FROM [システム設定] WHERE [No] = 12"), "他端末");

    // A failed rebuild: its own 901 too comes after the task, its rows back.
    Conn()->Execute("UPDATE [システム設定] SET [設定値] = NULL WHERE [No] = 12");
    const QStringList rebuilt = Column("SELECT [製作要素] & '/' & [原材料] FROM [基本要素選択] ORDER BY [ID]");
    Conn()->ExecuteScript("CREATE TRIGGER [止める] BEFORE INSERT ON [基本要素選択] WHEN NEW.[ID] = 8"
                          " BEGIN SELECT RAISE(ABORT, '書き込めません'); END;");
    said.clear();
    Msgs().ExpectMsg(904, question, vbYes).ExpectMsgWhile(901, "書き込めません", afterwards);
    f->cmdUpdate->click();
    Msgs().Verify();
    EXPECT_EQ(said, QStringList{"stored"});
    EXPECT_EQ(One("SELECT [設定値] FROM [システム設定] WHERE [No] = 12"), "他端末");
    EXPECT_EQ(Column("SELECT [製作要素] & '/' & [原材料] FROM [基本要素選択] ORDER BY [ID]"), rebuilt);
    EXPECT_FALSE(f->Busy());
}

TEST_F(PriceBrowserTest, ReopensWhereItWasClosed)
{
    {
        auto f = OpenBrowser();
        f->move(180, 120);
        f->cbClose->click();
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_EQ(PrivateProfile::GetString(IniPath(), "frmKakakuList", "Left", ""), "2700");
    auto f = OpenBrowser();
    EXPECT_EQ(f->pos(), QPoint(180, 120));
}

TEST_F(PriceBrowserTest, TheMenusPriceButtonOpensTheBrowser)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    auto *button = menu->findChild<QPushButton *>("cbKakaku");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), "価格");
    Msgs().ExpectModal("frmKakakuList", [](QDialog *d) {
        auto *f = static_cast<B *>(d);
        EXPECT_TRUE(f->Loaded());
        EXPECT_EQ(f->windowTitle(), "価格マスタ");
        EXPECT_EQ(f->flxItem->Rows(), 13);
        return int(QDialog::Rejected);
    });
    button->click();
    Msgs().Verify();
}

// Pictures of tabs 0 and 4 over a fuller price list (and of tab 3's wide 原材料 combo).
TEST_F(PriceBrowserTest, PicturesOfTheItemAndPartsTabs)
{
    const QString stamp = "'2025/04/01 00:00:00'";
    const struct {
        const char *Item, *PickKbn, *Name, *Form;
    } items[] = {
        {"殻構造義手", "上腕義手", "上腕義手", "能動式"},
        {"殻構造義手", "前腕義手", "前腕義手", "能動式"},
        {"殻構造義手", "手義手", "手義手", "装飾用"},
        {"骨格構造義足", "大腿義足", "大腿義足", "吸着式"},
        {"骨格構造義足", "股義足", "股義足", "カナダ式"},
        {"下肢装具", "膝装具", "膝装具", "両側支柱"},
        {"下肢装具", "足底装具", "足底装具", "アーチサポート"},
        {"靴型装具", "長靴", "長靴", "整形靴"},
        {"靴型装具", "短靴", "短靴", "チャッカ靴"},
        {"体幹装具", "腰椎装具", "腰椎装具", "軟性"},
        {"体幹装具", "胸腰仙椎装具", "胸腰仙椎装具", "硬性"},
        {"上肢装具", "肘装具", "肘装具", "両側支柱"},
        {"上肢装具", "手関節装具", "手背屈装具", "トーマス型"},
        {"座位保持装置", "モールド型", "モールド型", "採型"},
        {"車椅子", "手押し型", "手押し型A", "標準"},
        {"電動車椅子", "簡易型", "切替式", "標準"},
    };
    int id = 13;
    for (const auto &r : items)
        Conn()->Execute(QString("INSERT INTO [価格種目] VALUES (%1, '%2', '%3', '%4', '%5', %6, %6, 1, 0)")
                            .arg(id++)
                            .arg(r.Item, r.PickKbn, r.Name, r.Form, stamp));
    const struct {
        const char *Item, *Name, *Form, *Maker, *Code;
        int Price;
    } parts[] = {
        {"骨格構造義足", "膝継手", "固定膝", "架空工業", "K-010", 38200},
        {"骨格構造義足", "膝継手", "遊動膝 油圧制御", "見本機器", "K-510", 286000},
        {"骨格構造義足", "足部", "単軸足部", "サンプル製作所", "F-220", 45600},
        {"骨格構造義足", "足部", "エネルギー蓄積型", "見本機器", "F-900", 162000},
        {"骨格構造義足", "パイロン", "アルミ製", "架空工業", "P-030", 12800},
        {"骨格構造義足", "ターンテーブル", "標準", "架空工業", "T-001", 29400},
        {"殻構造義手", "手先具", "能動フック", "サンプル製作所", "H-100", 54300},
        {"殻構造義手", "肘継手", "能動単軸", "サンプル製作所", "E-200", 61700},
        {"下肢装具", "膝継手", "リングロック", "見本機器", "L-300", 9800},
        {"下肢装具", "足継手", "クレンザック", "見本機器", "L-410", 11500},
    };
    id = 708;
    for (const auto &p : parts)
        Conn()->Execute(QString("INSERT INTO [価格部品] ([ID], [種目], [名称], [形式], [メーカ名], [部品コード], "
                                "[使用設定], [使用設定文字], [新価格], [旧価格], [登録日], [更新日], [編集者No], "
                                "[有効Flg]) VALUES (%1, '%2', '%3', '%4', '%5', '%6', 1, '使用', %7, %7, %8, %8, 1, 0)")
                            .arg(id++)
                            .arg(p.Item, p.Name, p.Form, p.Maker, p.Code)
                            .arg(p.Price)
                            .arg(stamp));

    auto f = OpenBrowser();
    f->flxItem->SetRow(4);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmKakakuList_tab0.png")));
    f->stPrice->SetTab(B::TabParts);
    EXPECT_EQ(f->flxParts->Rows(), 18);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmKakakuList_tab4.png")));
    f->stPrice->SetTab(B::TabElmt);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmKakakuList_tab3.png")));
}

} // namespace
