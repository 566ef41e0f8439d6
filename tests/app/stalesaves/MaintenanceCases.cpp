// The maintenance tasks beside another workstation: each holds the database for its whole run and
// builds what it writes from what it reads at run time, so a change made elsewhere after the
// screen opened is kept (or is what the task's result is made from); what a task replaces whole
// by design (the selection list, the postal dictionary, the official price rows) is shown to be
// made from what the task read at run time.
#include "app/stalesaves/StaleSaveCase.h"

#include "admin/frmZipUpdate.h"
#include "core/ModalHost.h"
#include "core/basMain.h"
#include "pricescreens/frmKakakuList.h"
#include "support/app/KakakuFixture.h"
#include "support/app/ScreenDriving.h"
#include "support/app/StoreChecks.h"
#include "support/app/ZipSource.h"
#include "templates/TemplateSeed.h"

#include "platform/os/AppInfo.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "pricescreens/frmKakakuUpdate.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>

namespace {

// 価格マスタ 選択ﾘｽﾄ更新: 基本要素選択 is rebuilt from the price tables as they are when the clerk
// presses the button.
class PriceSelectionUpdate : public KeptScreen {
public:
    QString Action() const override { return QStringLiteral("frmKakakuList::cmdUpdate_Click"); }
    QStringList Replaced() const override { return {QStringLiteral("基本要素選択")}; }

    void Open(StaleSaveFixture &) override
    {
        m_form = std::make_unique<frmKakakuList>();
        m_form->Load();
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    void Run(StaleSaveFixture &fx) override
    {
        fx.Msgs()
            .ExpectMsg(904, QStringLiteral("価格データ更新処理を開始します。よろしいですか。"), vbYes)
            .ExpectMsg(902, QStringLiteral("価格改訂が完了しました。"));
        m_form->cmdUpdate->click();
    }

    void ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left) override
    {
        StaleSaveScreen::ExpectKept(fx, read, left);
        // The pair and the element the other workstation priced are in the list; its own line of
        // the list is not (the list is the price tables' pairs, nothing else).
        EXPECT_EQ(fx.One("SELECT COUNT(*) FROM [基本要素選択] WHERE [種目] = '他端末義足' AND [採型区分] = '他端末' "
                         "AND [製作要素] = '基本価格'"),
                  "1");
        EXPECT_EQ(fx.One("SELECT COUNT(*) FROM [基本要素選択] WHERE [種目] = '他端末義足' AND [製作要素] = 'ソケット' "
                         "AND [原材料] = '他端末樹脂'"),
                  "1");
        EXPECT_EQ(fx.One("SELECT COUNT(*) FROM [基本要素選択] WHERE [製作要素] = '手書き'"), "0");
    }

private:
    std::unique_ptr<frmKakakuList> m_form;
};

KELMORA_STALE_SAVE_KEPT_CASE(
    {"PriceSelectionUpdate_PriceRowsAddedElsewhere",
     [] { return std::make_unique<PriceSelectionUpdate>(); },
     {"INSERT INTO [価格基本] ([ID], [順番], [種目], [採型区分], [名称], [形式], [適用], [採型採寸区分], [新価格１], "
      "[新価格２], [新価格３], [有効Flg]) VALUES (9100, '1', '他端末義足', '他端末', '他端末', NULL, 0, 0, 100, 100, "
      "100, 0)",
      "INSERT INTO [価格要素] ([ID], [順番], [種目], [採型区分], [製作要素], [原材料], [新価格１], [新価格２], "
      "[新価格３], [有効Flg]) VALUES (9100, '1', '他端末義足', '他端末', 'ソケット', '他端末樹脂', 10, 10, 10, 0)",
      "INSERT INTO [基本要素選択] ([ID], [種目], [採型区分], [製作要素], [原材料]) "
      "VALUES (99999, '他端末義足', '他端末', '手書き', '＊')"}});

// 郵便番号簿改訂: the dictionary is replaced whole by the source's rows; the import reads nothing of
// the database it writes over.
class ZipImport : public KeptScreen {
public:
    QString Action() const override { return QStringLiteral("frmZipUpdate::cbZipData_Click"); }
    QStringList Replaced() const override { return {QStringLiteral("郵便番号簿")}; }

    void Open(StaleSaveFixture &) override
    {
        MakeZipSource(QDir(AppInfo::Path()).filePath(QStringLiteral("Ziplist/ziplist.mdb")), ZipSourceTableSql(),
                      {{QStringLiteral("0600001"), QStringLiteral("北海道"), QStringLiteral("札幌市中央区"),
                        QStringLiteral("北一条西")}});
        m_form = std::make_unique<frmZipUpdate>();
        m_form->Load();
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    void Run(StaleSaveFixture &fx) override
    {
        fx.Msgs().ExpectMsg(902, QStringLiteral("郵便番号辞書取込が完了しました。"));
        m_form->findChild<QPushButton *>(QStringLiteral("cbZipData"))->click();
    }

    void ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left) override
    {
        StaleSaveScreen::ExpectKept(fx, read, left);
        EXPECT_EQ(TableRowsText(fx.Conn(), QStringLiteral("郵便番号簿")),
                  QStringLiteral("01101|0600001|北海道|札幌市中央区|北一条西|\n"));
    }

private:
    std::unique_ptr<frmZipUpdate> m_form;
};

KELMORA_STALE_SAVE_KEPT_CASE({"ZipImport_DictionaryChangedElsewhere",
                              [] { return std::make_unique<ZipImport>(); },
                              {"INSERT INTO [郵便番号簿] VALUES ('1500001', '東京都', '渋谷区', '神宮前')",
                               "UPDATE [システム設定] SET [設定値] = '他端末' WHERE [No] = 12"}});

// 価格データ改訂 to a new year from revision files: the official price rows come from the files,
// the workshop's own rows (ID above 9000000) are kept as the database holds them at run time, and
// every template is re-priced as it is stored then.
class PriceRevision : public KeptScreen {
public:
    ~PriceRevision() override
    {
        m_form.reset();
        DiscardKakakuRun();
    }

    QString Action() const override { return QStringLiteral("frmKakakuUpdate::Run"); }
    // Replaced by design: the official price rows (from the files), the selection list (from
    // them), and the template's prices (from them and its lines as stored at run time).
    QStringList Replaced() const override
    {
        return {QStringLiteral("価格種目"),          QStringLiteral("価格基本"),
                QStringLiteral("価格加算"),          QStringLiteral("価格要素"),
                QStringLiteral("価格部品"),          QStringLiteral("基本要素選択"),
                QStringLiteral("マスタ見積情報"),    QStringLiteral("マスタ見積基本製作要素"),
                QStringLiteral("マスタ見積完成要素")};
    }

    void Open(StaleSaveFixture &fx) override
    {
        fx.WriteIni(StaleSaveFixture::DefaultIniText() + "\n" + kKakakuSection);
        InstallKakakuOrg(KakakuFolderPath());
        m_source = fx.Folder().FilePath(QStringLiteral("media/2031"));
        WriteCp932Lines(m_source + QStringLiteral("/価格種目.csv"),
                        {QStringLiteral("1,下肢装具,長下肢装具,長下肢装具,両側支柱")});
        WriteCp932Lines(m_source + QStringLiteral("/価格基本.csv"),
                        {QStringLiteral("201,1,下肢装具,長下肢装具,長下肢装具,両側支柱,,1,61000,59000,56000,60000,"
                                        "58000,55000")});
        WriteCp932Lines(m_source + QStringLiteral("/価格加算.csv"),
                        {QStringLiteral("501,1,下肢装具,長下肢装具,膝継手（遊動式）,1,12500,12000")});
        WriteCp932Lines(m_source + QStringLiteral("/価格要素.csv"),
                        {QStringLiteral("601,1,下肢装具,長下肢装具,支柱,両側金属支柱,12000,11500,11000,20000,"
                                        "19000,18000")});
        WriteCp932Lines(m_source + QStringLiteral("/価格部品.csv"),
                        {QStringLiteral("704,下肢装具,足継手,遊動,サンプル製作所,A-1,1,使用,,,5000,6000")});
        // A template of one item, an element line and a part line, as the dialog opens.
        Connection *conn = fx.Conn();
        TemplateSeed::Header(conn, QStringLiteral("00000002"), QStringLiteral("P-5"), QStringLiteral("部品だけ"),
                             QStringLiteral("6000"), QStringLiteral("6000"), QStringLiteral("6000"));
        TemplateSeed::Item(conn, QStringLiteral("00000002"), 1, QStringLiteral("下肢装具"),
                           QStringLiteral("長下肢装具"), QStringLiteral("長下肢装具"), QStringLiteral("両側支柱"),
                           QStringLiteral("1"));
        TemplateSeed::Mk(conn, QStringLiteral("00000002"), 1, 1, QStringLiteral("支柱"), QStringLiteral("両側金属支柱"),
                         QStringLiteral("1"), QStringLiteral("9000"), QStringLiteral("9000"), QStringLiteral("9000"));
        TemplateSeed::Cp(conn, QStringLiteral("00000002"), 1, 1, QStringLiteral("足継手"), QStringLiteral("遊動"),
                         QStringLiteral("サンプル製作所"), QStringLiteral("A-1"), QStringLiteral("1"),
                         QStringLiteral("6000"));
        m_form = std::make_unique<frmKakakuUpdate>();
        m_form->Load();
        ASSERT_TRUE(m_form->Loaded());
        ScreenDriving::Activate(m_form.get());
    }

    void Run(StaleSaveFixture &fx) override
    {
        fx.Msgs().ExpectMsg(902, QStringLiteral("価格改訂が完了しました。"));
        for (QRadioButton *b : m_form->findChildren<QRadioButton *>(QStringLiteral("opData")))
            if (b->property("Index").toInt() == frmKakakuUpdate::OptFolder)
                b->click();
        m_form->findChild<ImText *>(QStringLiteral("txtDir"))->SetText(m_source);
        m_form->findChild<ImDate *>(QStringLiteral("idtSelYear"))->SetValue(QStringLiteral("2031"));
        m_form->findChild<QPushButton *>(QStringLiteral("cbKakaku"))->click();
    }

    void ExpectKept(StaleSaveFixture &fx, const QString &read, const QString &left) override
    {
        StaleSaveScreen::ExpectKept(fx, read, left);
        EXPECT_EQ(gPriceYear, QStringLiteral("2031"));
        // The workshop's own rows the other workstation added are kept beside the new official ones.
        EXPECT_EQ(fx.One("SELECT [新価格] FROM [価格部品] WHERE [ID] = 9000101"), "2500");
        EXPECT_EQ(fx.One("SELECT [名称] FROM [価格種目] WHERE [ID] = 9000101"), "他端末");
        EXPECT_EQ(fx.One("SELECT [種目] FROM [基本要素選択] WHERE [種目] = '他端末義足' AND [製作要素] = '基本価格'"),
                  "他端末義足");
        // The template as the other workstation left it (its name, two of the strut and of the
        // part), re-priced at the new unit prices: the adult price 2 × 12,000 for the strut and
        // 2 × 5,000 for the part.
        EXPECT_EQ(fx.One("SELECT [製品名称] & '|' & [価格設定年度] & '|' & [大人価格] FROM [マスタ見積情報] "
                         "WHERE [製品ID] = '00000002'"),
                  "他端末の名称|2031|34000");
        EXPECT_EQ(fx.One("SELECT [数量] & '|' & [小人価格] & '|' & [中人価格] & '|' & [大人価格] "
                         "FROM [マスタ見積基本製作要素] WHERE [製品ID] = '00000002'"),
                  "2|22000|23000|24000");
        EXPECT_EQ(fx.One("SELECT [数量] & '|' & [価格] FROM [マスタ見積完成要素] WHERE [製品ID] = '00000002'"),
                  "2|10000");
    }

private:
    std::unique_ptr<frmKakakuUpdate> m_form;
    QString m_source;
};

KELMORA_STALE_SAVE_KEPT_CASE(
    {"PriceRevision_OwnRowsAndTemplateChangedElsewhere",
     [] { return std::make_unique<PriceRevision>(); },
     {"INSERT INTO [価格種目] ([ID], [種目], [採型区分], [名称], [形式], [有効Flg]) "
      "VALUES (9000101, '他端末義足', '他端末', '他端末', '他端末', 0)",
      "INSERT INTO [価格基本] ([ID], [順番], [種目], [採型区分], [名称], [形式], [適用], [採型採寸区分], [新価格１], "
      "[新価格２], [新価格３], [有効Flg]) VALUES (9000101, '1', '他端末義足', '他端末', '他端末', NULL, 0, 0, 100, "
      "100, 100, 0)",
      "INSERT INTO [価格加算] ([ID], [順番], [種目], [採型区分], [加算要素], [交付修理区分], [新価格], [有効Flg]) "
      "VALUES (9000101, '1', '他端末義足', '他端末', '他端末加算', 0, 300, 0)",
      "INSERT INTO [価格要素] ([ID], [順番], [種目], [採型区分], [製作要素], [原材料], [新価格１], [新価格２], "
      "[新価格３], [有効Flg]) VALUES (9000101, '1', '他端末義足', '他端末', 'ソケット', '他端末樹脂', 10, 10, 10, 0)",
      "INSERT INTO [価格部品] ([ID], [種目], [名称], [使用設定], [新価格], [有効Flg]) "
      "VALUES (9000101, '他端末義足', '他端末部品', 1, 2500, 0)",
      "INSERT INTO [基本要素選択] ([ID], [種目], [採型区分], [製作要素], [原材料]) "
      "VALUES (99999, '他端末義足', '他端末', '手書き', '＊')",
      "UPDATE [マスタ見積情報] SET [製品名称] = '他端末の名称' WHERE [製品ID] = '00000002'",
      "UPDATE [マスタ見積基本製作要素] SET [数量] = 2 WHERE [製品ID] = '00000002'",
      "UPDATE [マスタ見積完成要素] SET [数量] = 2 WHERE [製品ID] = '00000002'",
      "UPDATE [システム設定] SET [設定値] = '他端末' WHERE [No] = 12"}});

} // namespace
