// The template registration dialog: proposals shown as given, the checks of 登録, trimmed
// results, and nothing stored by the dialog itself.
#include "support/app/AppFixture.h"

#include "core/SharedInstances.h"
#include "platform/db/Connection.h"
#include "platform/widgets/ImText.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/frmMstEstimateDialog.h"

#include <QLabel>
#include <QPushButton>

namespace {

class MstEstimateDialogTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        for (const char *cd : {"P-001", "O'K"}) {
            clsMstEstimate h;
            h.ProductCd = cd;
            h.ProductNm = "stored";
            Shared<clsMstEstimateManager>().SaveData(h);
        }
    }
    std::unique_ptr<frmMstEstimateDialog> Open(const QString &cd, const QString &nm)
    {
        auto dlg = std::make_unique<frmMstEstimateDialog>();
        dlg->SetProductCd(cd);
        dlg->SetProductNm(nm);
        EXPECT_TRUE(dlg->Loaded());
        return dlg;
    }
    int Headers() { return Conn()->OpenRecordset("SELECT COUNT(*) AS N FROM [マスタ見積情報]").Value("N").toInt(); }
};

// A stored code is shown as proposed, refused on 登録 until another code is typed; the accepted
// texts come back right-trimmed.
TEST_F(MstEstimateDialogTest, DuplicateRefusedThenTrimmedCodeAccepted)
{
    auto dlg = Open("P-001", "長下肢装具採型");
    EXPECT_EQ(dlg->windowTitle(), "マスタ見積登録");
    EXPECT_EQ(dlg->lblTitle->text(), "マ　ス　タ　見　積　登　録");
    EXPECT_EQ(dlg->txtProductCd->Text(), "P-001");
    EXPECT_EQ(dlg->txtProductNm->Text(), "長下肢装具採型");
    EXPECT_FALSE(dlg->Updated());

    dlg->show();
    EXPECT_TRUE(dlg->grab().save(ArtifactPath("frmMstEstimateDialog.png")));

    Msgs().ExpectMsg(112, "製品コードが重複しています。");
    dlg->cmdInsert->click();
    EXPECT_FALSE(dlg->Updated());
    EXPECT_EQ(dlg->ProductCd(), "P-001");

    dlg->txtProductCd->SetText("P-002  ");
    dlg->txtProductNm->SetText("短下肢装具  ");
    dlg->cmdInsert->click();
    EXPECT_TRUE(dlg->Updated());
    EXPECT_EQ(dlg->ProductCd(), "P-002");
    EXPECT_EQ(dlg->ProductNm(), "短下肢装具");
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(Headers(), 2); // the dialog stores nothing
}

// An estimate's name longer than 通称 takes (120 characters; 製品名称 stores 50) is offered as it
// will be stored: cut to the box's 50 characters where it is shown, and 登録 gives those 50.
TEST_F(MstEstimateDialogTest, ALongEstimateNameIsShownAsItWillBeStored)
{
    const QString name = QString(120, QChar(u'装'));
    auto dlg = Open("P-009", name);
    EXPECT_EQ(dlg->txtProductNm->Text(), name.left(50));
    dlg->cmdInsert->click();
    EXPECT_TRUE(dlg->Updated());
    EXPECT_EQ(dlg->ProductNm(), name.left(50));
}

TEST_F(MstEstimateDialogTest, EmptyFieldsAndQuotedCode)
{
    struct Case {
        QString cd, nm;
        int code;
        QString text;
    };
    const Case cases[] = {
        {"   ", "name", 101, "製品コードを入力して下さい。"},
        {"NEW", "  ", 101, "通称を入力して下さい。"},
        {"O'K", "name", 112, "製品コードが重複しています。"}, // the quote is escaped in the check
    };
    for (const Case &c : cases) {
        auto dlg = Open(c.cd, c.nm);
        Msgs().ExpectMsg(c.code, c.text);
        dlg->cmdInsert->click();
        EXPECT_FALSE(dlg->Updated()) << c.text.toStdString();
        Msgs().Verify();
    }
    // A quoted code that no template has is accepted.
    auto dlg = Open("O'K2", "name");
    dlg->cmdInsert->click();
    EXPECT_TRUE(dlg->Updated());
    EXPECT_EQ(dlg->ProductCd(), "O'K2");
}

// キャンセル after a refused 登録 leaves Updated false and the opener's proposals.
TEST_F(MstEstimateDialogTest, CancelKeepsProposals)
{
    auto dlg = Open("P-001", "proposal");
    Msgs().ExpectMsg(112);
    dlg->cmdInsert->click();
    dlg->txtProductCd->SetText("OTHER");
    dlg->cmdClose->click();
    EXPECT_FALSE(dlg->Updated());
    EXPECT_EQ(dlg->ProductCd(), "P-001");
    EXPECT_EQ(dlg->ProductNm(), "proposal");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

} // namespace
