// The customer list: the kana tabs and the four filters, the tab chosen by a typed reading,
// header sorting, and the rows it updates from what the customer editor reports (added, edited,
// stored as a new branch, deleted) without querying again; and the menu's button that opens it.
#include "customers/CustomerScreenFixture.h"

#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerList.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/TabStrip.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

class CustomerListScreenTest : public CustomerScreenFixture {
protected:
    void SetUp() override
    {
        CustomerScreenFixture::SetUp();
        StoreCustomer("00000001", 1, "202500001", "阿部", "直樹", "ｱﾍﾞ", "ﾅｵｷ");
        StoreCustomer("00000002", 1, "202500002", "石川", "由美子", "ｲｼｶﾜ", "ﾕﾐｺ", "女", "東京都", "千代田区");
        StoreCustomer("00000003", 1, "202500003", "上田", "翔太", "ｳｴﾀﾞ", "ｼｮｳﾀ", "男", "北海道", "旭川市");
        StoreCustomer("00000004", 1, "202500004", "加藤", "恵", "ｶﾄｳ", "ﾒｸﾞﾐ", "女");
        StoreCustomer("00000005", 1, "202500005", "田中", "雄一", "ﾀﾅｶ", "ﾕｳｲﾁ");
        StoreCustomer("00000006", 1, "202500006", "田辺", "幸子", "ﾀﾅﾍﾞ", "ｻﾁｺ", "女", "北海道", "旭川市");
        StoreCustomer("00000007", 1, "202500007", "渡辺", "健", "ﾜﾀﾅﾍﾞ", "ｹﾝ");
        StoreCustomer("00000008", 1, "202500008", "ガルシア", "マリア", "GARCIA", "MARIA", "女", "東京都", "千代田区");
        StoreCustomer("00000009", 1, "202500009", "朝比奈", "亮", "ｱｻﾋﾅ", "ﾘｮｳ");
        // The sequence of 顧客ID goes on after the customers written by hand.
        Exec("UPDATE [採番] SET [最終値] = '00000020' WHERE [項目名] = '顧客ID'");
    }
    std::unique_ptr<frmCustomerList> Open()
    {
        auto f = std::make_unique<frmCustomerList>();
        f->Load();
        EXPECT_TRUE(f->Loaded());
        ScreenDriving::Activate(f.get());
        return f;
    }
    static QStringList Col(frmCustomerList &f, int col)
    {
        QStringList out;
        for (int r = 1; r < f.flxData->Rows(); ++r)
            out << f.flxData->TextMatrix(r, col);
        return out;
    }
    // Types into a filter box and leaves it.
    static void Filter(QWidget *box, QWidget *next, const QString &text)
    {
        ScreenDriving::Visit(box, next, [&] {
            if (auto *t = qobject_cast<ImText *>(box))
                t->SetText(text);
            else
                static_cast<QComboBox *>(box)->setEditText(text);
        });
    }
};

TEST_F(CustomerListScreenTest, GetKanaTab)
{
    const std::pair<QString, int> cases[] = {
        {"ｱﾍﾞ", 0},
        {"ｵｵﾉ", 0},
        {"ｶﾄｳ", 1},
        {"ｺﾝﾄﾞｳ", 1},
        {"ｿﾉﾀﾞ", 2},
        {"ﾀﾅｶ", 3},
        {"ﾄﾐﾀ", 3},
        {"ﾉｸﾞﾁ", 4},
        {"ﾎﾝﾀﾞ", 5},
        {"ﾓﾘ", 6},
        {"ﾖｼﾀﾞ", 7},
        {"ﾛｯｶｸ", 8},
        {"ﾜﾀﾞ", 9},
        {"ﾝ", 9},
        // Not ｱ to ﾝ: the tab 全, never 他.
        {"ｧｲｺ", 11},
        {"ｰﾙ", 11},
        {"1ﾊﾞﾝ", 11},
        {"GARCIA", 11},
        {"たなか", 11},
        {"ﾞ", 11},
        {"", 11},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmCustomerList::GetKanaTab(c.first), c.second) << c.first.toStdString();
}

// The screen opens on あ without filters: the customers from ｱ up to ｶ, by reading, with
// their count. 全 lists everyone; 他 combines with a filter.
TEST_F(CustomerListScreenTest, OpensOnTabAAndListsByTab)
{
    auto f = Open();
    EXPECT_EQ(f->windowTitle(), "顧客一覧");
    EXPECT_EQ(f->lblTitle->text(), "顧　客　一　覧");
    EXPECT_EQ(f->stKana->Tabs(), 12);
    EXPECT_EQ(f->stKana->Caption(10), "他");
    EXPECT_EQ(f->stKana->Tab(), 0);
    EXPECT_EQ(Col(*f, 5), (QStringList{"ｱｻﾋﾅ ﾘｮｳ", "ｱﾍﾞ ﾅｵｷ", "ｲｼｶﾜ ﾕﾐｺ", "ｳｴﾀﾞ ｼｮｳﾀ"}));
    EXPECT_EQ(Col(*f, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(f->txtCount->text(), "4件");
    EXPECT_EQ(f->flxData->Row(), 1);
    const QStringList headers = {"", "顧客ID", "枝番", "顧客番号", "氏名", "フリガナ", "性別", "都道府県", "市区郡"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(f->flxData->TextMatrix(0, c), headers[c]);
    EXPECT_EQ(f->flxData->TextMatrix(3, 4), "石川 由美子");
    EXPECT_EQ(f->flxData->TextMatrix(3, 6), "女");
    EXPECT_EQ(f->flxData->TextMatrix(3, 2), "1");
    EXPECT_EQ(f->cboPref->count(), 2); // the prefectures and all cities, nothing chosen
    EXPECT_EQ(f->cboCity->count(), 3);
    EXPECT_EQ(f->cboPref->currentText(), "");
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCustomerList.png")));

    f->stKana->SetTab(frmCustomerList::TabAll);
    EXPECT_EQ(f->txtCount->text(), "9件");
    f->stKana->SetTab(frmCustomerList::TabOther);
    EXPECT_EQ(Col(*f, 4), QStringList{"ガルシア マリア"});
    f->stKana->SetTab(4); // な: nobody
    EXPECT_EQ(f->txtCount->text(), "0件");
    EXPECT_EQ(f->flxData->Rows(), 1);
    f->cbEdit->click(); // nothing to edit: no editor opens
    f->cbDelete->click();

    f->stKana->SetTab(frmCustomerList::TabOther);
    Filter(f->cboPref, f->flxData, "北海道");
    EXPECT_EQ(f->txtCount->text(), "0件");
    Filter(f->cboPref, f->flxData, "東京都");
    EXPECT_EQ(Col(*f, 1), QStringList{"00000008"});
    EXPECT_EQ(f->cboCity->count(), 1); // the city list follows the prefecture
}

// A typed family-name reading chooses its tab and narrows the list; emptying it keeps the tab;
// a reading outside ｱ to ﾝ chooses 全; % and _ match literally; a box left unchanged does not
// query again.
TEST_F(CustomerListScreenTest, FiltersAndTheTypedReading)
{
    StoreCustomer("00000010", 1, "202500010", "朝日", "一", "ｱｻﾋ_", "ﾊｼﾞﾒ");
    auto f = Open();
    Filter(f->txtKana1, f->flxData, "ﾀﾅｶ");
    EXPECT_EQ(f->stKana->Tab(), 3);
    EXPECT_EQ(Col(*f, 1), QStringList{"00000005"});
    Filter(f->txtKana1, f->flxData, "");
    EXPECT_EQ(f->stKana->Tab(), 3);
    EXPECT_EQ(Col(*f, 1), (QStringList{"00000005", "00000006"}));
    Filter(f->txtKana2, f->flxData, "ｻﾁ");
    EXPECT_EQ(Col(*f, 1), QStringList{"00000006"});
    Filter(f->txtKana2, f->flxData, "");

    Filter(f->txtKana1, f->flxData, "ｰﾀ");
    EXPECT_EQ(f->stKana->Tab(), frmCustomerList::TabAll);
    EXPECT_EQ(f->txtCount->text(), "0件");
    Filter(f->txtKana1, f->flxData, "ｱｻﾋ_");
    EXPECT_EQ(f->stKana->Tab(), 0);
    EXPECT_EQ(Col(*f, 1), QStringList{"00000010"});
    Filter(f->txtKana1, f->flxData, "ｱ%");
    EXPECT_EQ(f->txtCount->text(), "0件");

    Filter(f->txtKana1, f->flxData, "");
    Filter(f->cboCity, f->flxData, "旭川");
    EXPECT_EQ(Col(*f, 1), QStringList{"00000003"});
    // A new row in the database shows only when the list is queried again.
    StoreCustomer("00000011", 1, "202500011", "相沢", "光", "ｱｲｻﾞﾜ", "ﾋｶﾙ", "男", "北海道", "旭川市");
    Filter(f->cboCity, f->flxData, "旭川"); // left unchanged
    EXPECT_EQ(Col(*f, 1), QStringList{"00000003"});
    Filter(f->cboCity, f->flxData, "旭川市");
    EXPECT_EQ(Col(*f, 1), (QStringList{"00000011", "00000003"}));
}

// A filter that shows nothing (what Space types with the input method on, the no-break space, the
// Hangul filler, the Braille blank) filters by nothing, as a half-width blank does: everyone is
// listed, never 0件.
TEST_F(CustomerListScreenTest, AFilterThatShowsNothingFiltersByNothing)
{
    auto f = Open();
    f->stKana->SetTab(frmCustomerList::TabAll);
    const QStringList everyone = Col(*f, 1);
    ASSERT_FALSE(everyone.isEmpty());
    for (const QString &blank : {QStringLiteral(" "), QStringLiteral("　"), QStringLiteral("\u00A0"),
                                 QStringLiteral("\u3164"), QStringLiteral("\u2800")}) {
        SCOPED_TRACE(QString::number(blank.at(0).unicode(), 16).toStdString());
        for (QWidget *filter : std::initializer_list<QWidget *>{f->txtKana1, f->txtKana2, f->cboCity}) {
            ScreenDriving::Visit(filter, f->flxData, [&] {
                if (auto *t = qobject_cast<ImText *>(filter))
                    t->SetText(blank);
                else
                    static_cast<QComboBox *>(filter)->setEditText(blank);
            });
            EXPECT_EQ(Col(*f, 1), everyone) << filter->objectName().toStdString();
            ScreenDriving::Visit(filter, f->flxData, [&] {
                if (auto *t = qobject_cast<ImText *>(filter))
                    t->SetText(QString());
                else
                    static_cast<QComboBox *>(filter)->setEditText(QString());
            });
        }
    }
}

// A header click sorts, renumbers and marks the header; the next query removes the mark.
// A city pasted with a NUL filters the list by the city: the list never keeps the rows of the
// filter before.
TEST_F(CustomerListScreenTest, FilterPastedWithNulFiltersByTheText)
{
    auto f = Open();
    f->stKana->SetTab(frmCustomerList::TabAll);
    QApplication::clipboard()->setText(QStringLiteral("旭川") + QChar(0) + QStringLiteral("市"));
    ScreenDriving::Visit(f->cboCity, f->flxData,
                         [&] { QTest::keyClick(f->cboCity->lineEdit(), Qt::Key_V, Qt::ControlModifier); });
    EXPECT_EQ(f->cboCity->currentText(), "旭川市");
    EXPECT_EQ(Col(*f, 1), (QStringList{"00000003", "00000006"}));
}

TEST_F(CustomerListScreenTest, HeaderSortMarksTheColumn)
{
    auto f = Open();
    emit f->flxData->horizontalHeader()->sectionClicked(3); // 氏名
    EXPECT_EQ(f->flxData->TextMatrix(0, 4), "氏名 ▲");
    EXPECT_EQ(Col(*f, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Col(*f, 4).first(), "上田 翔太");
    emit f->flxData->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(f->flxData->TextMatrix(0, 4), "氏名 ▼");
    EXPECT_EQ(Col(*f, 4).first(), "阿部 直樹");
    emit f->flxData->horizontalHeader()->sectionClicked(2); // 顧客番号
    EXPECT_EQ(f->flxData->TextMatrix(0, 4), "氏名");
    EXPECT_EQ(f->flxData->TextMatrix(0, 3), "顧客番号 ▲");
    f->stKana->SetTab(1);
    EXPECT_EQ(f->flxData->TextMatrix(0, 3), "顧客番号");
}

// The list follows what the editor reports: an added customer is appended (even outside the
// tab) and selected; an edit rewrites its row; a new branch is appended beside the old row; a
// deletion removes the row and renumbers. Rows stored meanwhile by others stay unseen.
TEST_F(CustomerListScreenTest, RowsFollowTheEditorWithoutQueryingAgain)
{
    auto f = Open();
    StoreCustomer("00000011", 1, "202500011", "相沢", "光", "ｱｲｻﾞﾜ", "ﾋｶﾙ"); // not listed until a query

    Msgs().ExpectModal("frmCustomer", [&](QDialog *d) {
        auto *e = static_cast<frmCustomer *>(d);
        EXPECT_EQ(e->EditMode(), 0);
        ScreenDriving::Activate(e);
        e->txtName1->SetText("山本");
        e->txtName2->SetText("和子");
        e->txtKana1->SetText("ﾔﾏﾓﾄ");
        e->txtKana2->SetText("ｶｽﾞｺ");
        Msgs().ExpectMsg(902, "顧客番号:202600001 で新規登録しました。");
        e->cmdExec[0]->click();
        return e->result();
    });
    f->cbAdd->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtCount->text(), "5件");
    EXPECT_EQ(f->flxData->Row(), 5);
    EXPECT_EQ(f->flxData->TextMatrix(5, 0), "5");
    EXPECT_EQ(f->flxData->TextMatrix(5, 1), "00000021");
    EXPECT_EQ(f->flxData->TextMatrix(5, 4), "山本 和子");
    EXPECT_EQ(f->flxData->TextMatrix(5, 3), "202600001");

    // Edit row 3 (石川): the row is rewritten in place.
    f->flxData->SetRow(3);
    Msgs().ExpectModal("frmCustomer", [&](QDialog *d) {
        auto *e = static_cast<frmCustomer *>(d);
        EXPECT_EQ(e->EditMode(), 1);
        EXPECT_EQ(e->CustId(), "00000002");
        ScreenDriving::Activate(e);
        e->txtName2->SetText("由美");
        Msgs().ExpectMsg(902, "保存しました。");
        e->cmdExec[0]->click();
        return e->result();
    });
    f->cbEdit->click();
    EXPECT_EQ(f->flxData->TextMatrix(3, 4), "石川 由美");
    EXPECT_EQ(f->flxData->TextMatrix(3, 0), "3");
    EXPECT_EQ(f->txtCount->text(), "5件");

    // Edit row 2 (阿部) and store it as a new branch: the old row stays, the branch is appended.
    f->flxData->SetRow(2);
    Msgs().ExpectModal("frmCustomer", [&](QDialog *d) {
        auto *e = static_cast<frmCustomer *>(d);
        ScreenDriving::Activate(e);
        e->txtAddr1->SetText("南一条西5丁目");
        Msgs().ExpectMsg(902, "保存しました。");
        e->cmdExec[1]->click();
        return e->result();
    });
    f->cbEdit->click();
    EXPECT_EQ(f->txtCount->text(), "6件");
    EXPECT_EQ(f->flxData->TextMatrix(2, 1) + "-" + f->flxData->TextMatrix(2, 2), "00000001-1");
    EXPECT_EQ(f->flxData->TextMatrix(6, 1) + "-" + f->flxData->TextMatrix(6, 2), "00000001-2");
    EXPECT_EQ(f->flxData->TextMatrix(6, 3), "202500001");

    // Cancelled in the editor: nothing changes.
    f->flxData->SetRow(1);
    Msgs().ExpectModal("frmCustomer", [&](QDialog *d) {
        static_cast<frmCustomer *>(d)->cmdClose->click();
        return int(QDialog::Rejected);
    });
    f->cbEdit->click();
    EXPECT_EQ(f->txtCount->text(), "6件");

    // Delete row 2: the rows below move up and are renumbered.
    f->flxData->SetRow(2);
    Msgs().ExpectModal("frmCustomer", [&](QDialog *d) {
        auto *e = static_cast<frmCustomer *>(d);
        EXPECT_EQ(e->EditMode(), 2);
        Msgs().ExpectMsg(202, "顧客を削除しますか？", vbYes);
        Msgs().ExpectMsg(902, "削除しました。");
        e->cmdDel->click();
        return e->result();
    });
    f->cbDelete->click();
    EXPECT_EQ(f->txtCount->text(), "5件");
    EXPECT_EQ(Col(*f, 0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Col(*f, 1), (QStringList{"00000009", "00000002", "00000003", "00000021", "00000001"}));
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客情報] WHERE [顧客ID] = '00000001'"), "1");
}

// The menu's customer button opens the list.
TEST_F(CustomerListScreenTest, MenuButtonOpensTheList)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    auto *button = menu->findChild<QPushButton *>("cbCustomerList");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    menu->cbSelectMenu[4]->click();
    bool shown = false;
    Msgs().ExpectModal("frmCustomerList", [&](QDialog *d) {
        auto *l = static_cast<frmCustomerList *>(d);
        EXPECT_TRUE(l->Loaded());
        EXPECT_EQ(l->txtCount->text(), "4件");
        shown = true;
        return int(QDialog::Rejected);
    });
    button->click();
    EXPECT_TRUE(shown);
}

} // namespace
