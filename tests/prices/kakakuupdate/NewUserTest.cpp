// A new installation as its first user meets it: empty price tables, the sample revision files
// that come with the program (resources/samples/kakaku), a price revision from their folder
// picked with the folder picker, then a template composed from the lists, saved and printed.
#include "KakakuUpdateDriving.h"

#include "admin/frmZipUpdate.h"
#include "core/ModalHost.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/os/AppInfo.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FolderLists.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"
#include "support/app/KakakuFixture.h"
#include "templates/frmMsEstimate.h"
#include "ui/frmSelDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using F = frmMsEstimate;

class NewUserTest : public KakakuFixture<AppFixture>, public KakakuUpdateDriver {
protected:
    void TearDown() override
    {
        Report::SetPreviewHook(nullptr);
        dlg.reset();
        KakakuFixture<AppFixture>::TearDown();
    }
    QStringList Column(const QString &sql)
    {
        QStringList out;
        for (Recordset rs = Conn()->OpenRecordset(sql); !rs.Eof(); rs.MoveNext())
            out << rs.Value(0);
        return out;
    }
    QString One(const QString &sql) { return Column(sql).value(0); }
    // The sample files as the program's folder brings them, copied where the user keeps them.
    QString CopySamples()
    {
        const QString from = QStringLiteral(KELMORA_SOURCE_DIR) + "/resources/samples/kakaku";
        const QString to = Folder().FilePath("見本の改訂ファイル");
        QDir().mkpath(to);
        const QStringList names = QDir(from).entryList(QDir::Files, QDir::Name);
        EXPECT_EQ(names, (QStringList{"価格加算.csv", "価格基本.csv", "価格種目.csv", "価格要素.csv", "価格部品.csv"}));
        for (const QString &n : names)
            EXPECT_TRUE(QFile::copy(from + "/" + n, to + "/" + n)) << n.toStdString();
        return to;
    }
};

// The sample files are revision files as the workshop gets them: CP932 with CR LF, every name
// marked as a sample.
TEST_F(NewUserTest, SampleFilesAreMarkedRevisionFiles)
{
    const QString folder = QStringLiteral(KELMORA_SOURCE_DIR) + "/resources/samples/kakaku";
    for (const QString &n : QDir(folder).entryList(QDir::Files)) {
        QFile f(folder + "/" + n);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        bool valid = false;
        FromCp932(bytes, &valid);
        EXPECT_TRUE(valid) << n.toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << n.toStdString();
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << n.toStdString();
    }
}

// A fresh installation, its program folder as the install step lays it out with the sample
// folders: the postal update and the price revision start in them, the folder picker opens there
// (its file list shows the sample files), and a new user fills the dictionary and the price
// tables without typing a path.
TEST_F(NewUserTest, FreshInstallationStartsInTheSampleFolders)
{
    const QString samples = QDir::cleanPath(AppInfo::Path() + "/samples");
    for (const char *kind : {"kakaku", "yubin"}) {
        const QString from = QStringLiteral(KELMORA_SOURCE_DIR) + "/resources/samples/" + kind;
        QDir().mkpath(samples + "/" + kind);
        for (const QString &n : QDir(from).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(from + "/" + n, samples + "/" + kind + "/" + n)) << n.toStdString();
    }
    auto pickHere = [&](const QString &folder, const QString &file) {
        Msgs().ExpectModal("frmSelDirectory", [=](QDialog *d) {
            auto *picker = static_cast<frmSelDirectory *>(d);
            EXPECT_EQ(picker->dirSelect->Path(), folder);
            EXPECT_EQ(picker->filView->findItems(file, Qt::MatchExactly).size(), 1) << file.toStdString();
            picker->show();
            EXPECT_TRUE(
                picker->grab().save(ArtifactPath("frmSelDirectory_samples_" + QFileInfo(folder).fileName() + ".png")));
            picker->OKButton->click();
            return d->result();
        });
    };

    // The postal dictionary first.
    const QString yubin = samples + "/yubin";
    auto zip = std::make_unique<frmZipUpdate>();
    zip->Load();
    ASSERT_TRUE(zip->Loaded());
    EXPECT_EQ(QDir::cleanPath(zip->txtDir->Text()), yubin);
    pickHere(yubin, "KEN_ALL.CSV");
    zip->cbShowFiler->click();
    Msgs().ExpectMsg(902, "郵便番号辞書取込が完了しました。");
    zip->cbZipData->click();
    Msgs().Verify();
    EXPECT_NE(One("SELECT COUNT(*) FROM [郵便番号簿]"), "0");
    zip.reset();

    // Then the prices: the folder option finds its folder box filled.
    const QString kakaku = samples + "/kakaku";
    OpenDialog();
    EXPECT_EQ(QDir::cleanPath(Ctl<ImText>("txtDir")->Text()), kakaku);
    Option(frmKakakuUpdate::OptFolder)->click();
    EXPECT_TRUE(Ctl<ImText>("txtDir")->isEnabled());
    pickHere(kakaku, "価格種目.csv");
    Ctl<QPushButton>("cbShowFiler")->click();
    EXPECT_TRUE(dlg->grab().save(ArtifactPath("frmKakakuUpdate_samples.png")));
    Msgs().ExpectMsg(902, "価格改訂が完了しました。");
    ClickKakaku();
    Msgs().Verify();
    EXPECT_EQ(Counts("lblItemCnt"), "39／39");
    EXPECT_EQ(Counts("lblPartsCnt"), "60／60");

    // The folder typed as a clerk types it, "~" for the home folder.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", AppInfo::Path().toLocal8Bit());
    Msgs().ExpectMsg(902, "価格改訂が完了しました。");
    Revise("~/samples/kakaku", "2027");
    Msgs().Verify();
    qputenv("HOME", home);
    EXPECT_EQ(gPriceYear, "2027");
}

TEST_F(NewUserTest, FirstRevisionFromTheSamplesThenATemplateBuiltAndPrinted)
{
    for (const char *t : {"価格種目", "価格基本", "価格加算", "価格要素", "価格部品"})
        EXPECT_EQ(One(QString("SELECT COUNT(*) FROM [%1]").arg(t)), "0") << t;
    const QString samples = CopySamples();
    OpenDialog();

    // The folder is picked with the folder picker; the year is the working date's.
    Msgs().ExpectModal("frmSelDirectory", [&](QDialog *d) {
        auto *picker = static_cast<frmSelDirectory *>(d);
        picker->dirSelect->SetPath(samples);
        picker->OKButton->click();
        return d->result();
    });
    Ctl<QPushButton>("cbShowFiler")->click();
    Msgs().Verify();
    EXPECT_TRUE(Option(frmKakakuUpdate::OptFolder)->isChecked());
    EXPECT_EQ(QDir(Ctl<ImText>("txtDir")->Text()), QDir(samples));
    EXPECT_EQ(Ctl<ImDate>("idtSelYear")->Value(), "2026");
    Msgs().ExpectMsg(902, "価格改訂が完了しました。");
    ClickKakaku();
    Msgs().Verify();
    EXPECT_EQ(Counts("lblItemCnt"), "39／39");
    EXPECT_EQ(Counts("lblBaseCnt"), "49／49");
    EXPECT_EQ(Counts("lblAddCnt"), "48／48");
    EXPECT_EQ(Counts("lblElmtCnt"), "98／98");
    EXPECT_EQ(Counts("lblPartsCnt"), "60／60");
    EXPECT_EQ(Counts("lblKakakuUpCnt"), "0／0");
    EXPECT_EQ(gPriceYear, "2026");
    EXPECT_EQ(KakakuFiles(), (QStringList{"2024.mdb", "2026.mdb", "Kakaku_Org.mdb", "Kbetu.mdb"}));
    // Every name of the samples says it is one.
    for (const char *sql :
         {"SELECT [名称] FROM [価格種目]", "SELECT [名称] FROM [価格基本]", "SELECT [加算要素] FROM [価格加算]",
          "SELECT [原材料] FROM [価格要素]", "SELECT [名称] FROM [価格部品]"})
        for (const QString &name : Column(sql))
            EXPECT_TRUE(name.endsWith("（見本）")) << sql << " " << name.toStdString();
    dlg->close();
    // The next revision starts in the folder picked here.
    OpenDialog();
    EXPECT_EQ(QDir(Ctl<ImText>("txtDir")->Text()), QDir(samples));
    dlg->close();

    // A template of a short leg orthosis and a wheelchair, composed from the lists.
    auto f = std::make_unique<frmMsEstimate>();
    f->SetEditMode(0);
    ASSERT_TRUE(f->Loaded());
    f->show();
    FlexGrid *it = f->flxItem;
    ASSERT_TRUE(ScreenDriving::EditCell(it, 1, F::IcItem, "下肢装具"));
    ASSERT_TRUE(ScreenDriving::EditCell(it, 1, F::IcPickKbn, "短下肢装具"));
    EXPECT_EQ(it->TextMatrix(1, F::IcName), "短下肢装具（見本）");
    ASSERT_TRUE(ScreenDriving::EditCell(it, 1, F::IcForm, "両側支柱"));
    ASSERT_TRUE(ScreenDriving::EditCell(it, 1, F::IcPickStyle, "採型"));
    ASSERT_TRUE(ScreenDriving::EditCell(it, 1, F::IcGrantRepair, "交付"));
    ASSERT_TRUE(ScreenDriving::EditCell(it, 2, F::IcItem, "車椅子"));
    EXPECT_EQ(it->TextMatrix(2, F::IcPickKbn), "＊");
    ASSERT_TRUE(ScreenDriving::EditCell(it, 2, F::IcName, "普通型（見本）"));
    ASSERT_TRUE(ScreenDriving::EditCell(it, 2, F::IcForm, "標準"));
    auto chooseItem = [&](int page, const QString &no) {
        QComboBox *cbo = f->cboSelectItem[page];
        cbo->setCurrentIndex(cbo->findText(no));
        emit cbo->activated(cbo->currentIndex());
    };

    f->tabMstEst->SetTab(F::PageMkElm);
    FlexGrid *mk = f->flxMkElm;
    ASSERT_TRUE(ScreenDriving::EditCell(mk, 1, F::McMakeElmt, "基本価格"));
    EXPECT_EQ(mk->TextMatrix(1, F::McPrice), "50400");
    ASSERT_TRUE(ScreenDriving::EditCell(mk, 2, F::McMakeElmt, "支柱"));
    ASSERT_TRUE(ScreenDriving::EditCell(mk, 2, F::McMaterials, "両側金属支柱（見本）"));
    ASSERT_TRUE(ScreenDriving::EditCell(mk, 2, F::McSuryo, "2"));
    EXPECT_EQ(mk->TextMatrix(2, F::McPrice), "18200");
    chooseItem(F::PageMkElm, "2");
    ASSERT_TRUE(ScreenDriving::EditCell(mk, 1, F::McMakeElmt, "基本価格"));
    ASSERT_TRUE(ScreenDriving::EditCell(mk, 1, F::McMaterials, "オーダーメイド"));
    EXPECT_EQ(mk->TextMatrix(1, F::McPrice), "135500");
    ASSERT_TRUE(ScreenDriving::EditCell(mk, 2, F::McMakeElmt, "加算"));
    ASSERT_TRUE(ScreenDriving::EditCell(mk, 2, F::McMaterials, "ブレーキ延長（見本）"));
    EXPECT_EQ(mk->TextMatrix(2, F::McPrice), "9500");

    f->tabMstEst->SetTab(F::PageCpElm);
    FlexGrid *cp = f->flxCpElm;
    chooseItem(F::PageCpElm, "1");
    ASSERT_TRUE(ScreenDriving::EditCell(cp, 1, F::CcPartsNm, "足継手（見本）"));
    ASSERT_TRUE(ScreenDriving::EditCell(cp, 1, F::CcForm, "遊動"));
    ASSERT_TRUE(ScreenDriving::EditCell(cp, 1, F::CcPartsCd, "E-044"));
    EXPECT_EQ(cp->TextMatrix(1, F::CcPrice), "16800");

    f->txtProductCd->SetText("S-1");
    Msgs().ExpectMsg(902, "製品コード:S-1 で新規登録しました。");
    f->cmdExec->click();
    Msgs().Verify();
    const QString id = f->ProductId();
    f.reset();
    // Elements 213,600 / 210,580 / 194,080 and the part 16,800, priced in the new year.
    EXPECT_EQ(
        Column("SELECT [価格設定年度] & ':' & [小人価格] & '/' & [中人価格] & '/' & [大人価格] FROM [マスタ見積情報]"),
        QStringList{"2026:210880/227380/230400"});

    // Printed from the editor's preview.
    QStringList previewed;
    PageModel pages;
    Report::SetPreviewHook([&](Report &r) {
        previewed << r.Caption;
        pages = r.Pages();
        EXPECT_TRUE(r.SavePdf(ArtifactPath("repMstEstimate_samples.pdf")));
    });
    auto g = std::make_unique<frmMsEstimate>();
    g->SetEditMode(1);
    g->SetProductId(id);
    ASSERT_TRUE(g->Loaded());
    g->show();
    g->cmdPrt[0]->click();
    ASSERT_EQ(previewed, QStringList{"見積マスタ"});
    ASSERT_EQ(pages.PageCount(), 1);
    const Page &p = pages.pages[0];
    EXPECT_EQ(p.TextsOf("txtProductCd"), QStringList{"S-1"});
    EXPECT_EQ(p.TextsOf("txtProductNm"), QStringList{"短下肢装具（見本）採型および普通型（見本）標準車椅子"});
    EXPECT_TRUE(p.TextsOf("txtMaterials").contains("両側金属支柱（見本）"));
    EXPECT_TRUE(p.TextsOf("txtElmt").contains("足継手（見本）"));
    EXPECT_TRUE(p.TextsOf("txtPrice").contains("18,200"));
    EXPECT_TRUE(p.TextsOf("txtPrice").contains("135,500"));
}

} // namespace
