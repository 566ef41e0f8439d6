// The paid export screen driven by control name: the one stage of its list, the remembered
// exclusion ticks, nothing found, a cancelled dialog, the file with the clipboard and the offer to
// open it, and a file that cannot be written.
#include "support/app/ListFixture.h"
#include "support/ReadOnlyPath.h"
#include "support/TempProgramFolder.h"

#include "billing/frmCsPaidSearch.h"
#include "core/clsProfile.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace {

constexpr int vbYesAnswer = 6, vbNoAnswer = 7;

class PaidSearchTest : public ListFixture {
protected:
    std::unique_ptr<frmCsPaidSearch> Open()
    {
        auto f = std::make_unique<frmCsPaidSearch>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        f->show();
        return f;
    }
    static void Tick(frmCsPaidSearch &f, const QString &ticks)
    {
        for (int i = 0; i < 4; ++i)
            f.chkIns[size_t(i)]->setChecked(ticks[i] == QLatin1Char('1'));
    }
    static QString Ticks(frmCsPaidSearch &f)
    {
        QString s;
        for (QCheckBox *c : f.chkIns)
            s += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    static QString Clipboard() { return QApplication::clipboard()->text(); }
    static QString Question(int n)
    {
        return QString::number(n) + "件データを出力しました。出力したファイルを開きますか？";
    }
};

// Opening: 入金済 alone in cboStatus; the ticks as remembered (all on the first time); closing,
// also without a search, keeps them.
TEST_F(PaidSearchTest, StatusAndRememberedTicks)
{
    {
        auto f = Open();
        EXPECT_EQ(f->cboStatus->count(), 1);
        EXPECT_EQ(f->cboStatus->currentText(), "入金済");
        EXPECT_EQ(Ticks(*f), "1111");
        EXPECT_EQ(f->windowTitle(), "入金ファイル出力");
        EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsPaidSearch.png")));
        Tick(*f, "1001");
        f->cmdClose->click();
    }
    EXPECT_EQ(clsProfile().GetValue("PaySearch", "PayChkIns", ""), "1001");
    clsProfile().SaveValue("PaySearch", "PayChkIns", "01x");
    auto f = Open();
    EXPECT_EQ(Ticks(*f), "0111"); // "x" and the missing fourth leave the design's tick
}

// Every paid estimate without conditions: the file, the clipboard, 904 with the count; Yes
// opens the file with the desktop's program, No does not. Four ticks on leave out the customers
// holding 労災, 生保, 交事 or 身障 (山田 太郎 and 佐藤 健), the range narrows by 入金完了日.
TEST_F(PaidSearchTest, FileClipboardAndTheOfferToOpen)
{
    auto f = Open();
    Tick(*f, "0000");
    const QString path = Folder().FilePath("入金.csv");
    Msgs().ExpectFileDialog(path).ExpectMsg(904, Question(4), vbYesAnswer);
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_EQ(Msgs().OpenedFiles(), QStringList{path});
    const QString file = FromCp932(Folder().ReadFile("入金.csv"));
    EXPECT_EQ(file.count("\r\n"), 4);
    EXPECT_TRUE(
        file.startsWith("\"2025/07/05\",\"売上\",\"北斗総合病院\",\"山田　太郎 納品日「2025/05/18」\",98450\r\n"));
    EXPECT_EQ(Clipboard(), QString(file).remove('"').replace(',', '\t'));

    Tick(*f, "1111");
    Msgs().ExpectFileDialog(path).ExpectMsg(904, Question(2), vbNoAnswer);
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_EQ(Msgs().OpenedFiles().size(), 1);
    EXPECT_EQ(Clipboard(), "2025/08/02\t売上\t桜ヶ丘整形外科クリニック\t山田　花子 納品日「2025/06/15」\t352000\r\n"
                           "2025/09/14\t売上\t北斗総合病院\tO'Neil　Mary 納品日「2025/07/28」\t72600\r\n");

    Tick(*f, "0000");
    f->idtDateFrom->SetValue("2025/08/02");
    f->idtDateTo->SetValue("2025/08/27");
    f->txtOrderCd->SetText("C_");
    Msgs().ExpectFileDialog(path).ExpectMsg(904, Question(1), vbNoAnswer);
    f->cmdSearch->click();
    Msgs().Verify();
    EXPECT_TRUE(Clipboard().startsWith("2025/08/27\t売上\t港南中央病院\t"));
}

// Nothing found: 122 and no dialog; a cancelled dialog and a folder that takes no file write
// nothing and leave the clipboard as it was (no 904).
TEST_F(PaidSearchTest, NothingFoundCancelledOrNotWritten)
{
    QApplication::clipboard()->setText("the user's text");
    auto f = Open();
    Tick(*f, "0000");
    f->idtDateFrom->SetValue("2025/09/15");
    f->idtDateTo->SetValue("2025/07/01");
    Msgs().ExpectMsg(
        122, "対象データがありません。\n\n次の条件でも絞り込んでいます。見つからないときは条件を変えてください。\n"
             "・作業状況：" +
                 f->cboStatus->currentText());
    f->cmdSearch->click();
    Msgs().Verify();

    f->idtDateFrom->SetValue("");
    f->idtDateTo->SetValue("");
    Msgs().ExpectFileDialog("");
    f->cmdSearch->click();
    Msgs().Verify();

    const QString folder = Folder().FilePath("readonly");
    QDir().mkpath(folder);
    {
        ReadOnlyPath readOnly(folder);
        if (!readOnly.Holds())
            GTEST_SKIP() << "cannot make a folder read-only here";
        const QString path = folder + "/入金.csv";
        Msgs().ExpectFileDialog(path).ExpectMsg(901, "ファイル '" + QDir::toNativeSeparators(path) +
                                                         "' に書き込めません。アクセスが許可されていません。");
        f->cmdSearch->click();
        Msgs().Verify();
    }
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::Files | QDir::Hidden));
    EXPECT_EQ(Clipboard(), "the user's text");
    EXPECT_TRUE(Msgs().OpenedFiles().isEmpty());
}

} // namespace
