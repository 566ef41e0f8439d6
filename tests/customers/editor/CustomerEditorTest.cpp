// The customer editor driven through its controls: adding a customer with insurance rows and
// charts, editing, saving as a new branch, deleting, キャンセル, the close question, the grids'
// rules (the self-paying row, more than four insurance rows, the chart add row), the address
// helpers, and saves that fail or are cancelled half-way.
#include "customers/CustomerScreenFixture.h"

#include "core/clsReadStamp.h"
#include "support/app/SecondWorkstation.h"
#include "support/app/SqliteShell.h"
#include "support/app/StoredBytes.h"
#include "support/app/TypedNumbers.h"

#include "core/ModalHost.h"
#include "customers/clsChart.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerChart.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "ui/frmSelectList.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {

const QString kId = QStringLiteral("00000007");

class CustomerEditorTest : public CustomerScreenFixture {
protected:
    // Types what StoreCustomer stores of 北村 誠司 (the fields an equal customer is found by).
    static void TypeKitamuraAsStored(frmCustomer &f)
    {
        f.txtName1->SetText("北村");
        f.txtName2->SetText("誠司");
        f.idtBirth->SetValue("1958/07/21");
        f.cboSex->setCurrentIndex(f.cboSex->findText("男"));
        f.txtZip->SetText("060-0042");
        f.cboPref->setEditText("北海道");
        f.cboCity->setEditText("札幌市中央区");
    }
    std::unique_ptr<frmCustomer> Open(int mode, const QString &id = QString(), int sub = 1, bool loaded = true)
    {
        auto f = std::make_unique<frmCustomer>();
        f->SetEditMode(mode);
        f->SetCustId(id);
        f->SetCustSubId(static_cast<int16_t>(sub));
        EXPECT_EQ(f->Loaded(), loaded);
        if (loaded)
            ScreenDriving::Activate(f.get());
        return f;
    }

    // The stored customer 00000007-1 with three insurance rows and two charts.
    void StoreKitamura()
    {
        StoreCustomer(kId, 1, "202500012", "北村", "誠司", "ｷﾀﾑﾗ", "ｾｲｼﾞ");
        Exec("INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES "
             "('00000007',1,1,2),('00000007',1,2,11),('00000007',1,3,99)");
        Exec("INSERT INTO [顧客カルテ] "
             "([顧客ID],[顧客枝番],[カルテNo],[カルテ番号],[病名原因],[左右区分],[入通院開始日],"
             "[受注先No],[受注先],[主治医No],[主治医],[編集者No],[備考]) VALUES "
             "('00000007',1,1,'K-2025-310','左大腿骨頸部骨折','左',#2025/11/04#,1,'北斗総合病院',1,'佐藤 健一',1,NULL),"
             "('00000007',1,3,'S-88','右アキレス腱断裂','右',#2026/02/16#,2,'桜ヶ丘整形外科クリニック',2,'高橋 "
             "美咲',1,'再診')");
    }

    // Opens 00000007-1 (shown sees it as opened), changes only 電話 and saves: the tables' rows but
    // the written columns are stored as they were before.
    void SaveOnlyTheTelephone(const QStringList &tables, const QStringList &written, const QList<QStringList> &before,
                              const std::function<void(frmCustomer &)> &shown = {})
    {
        auto f = Open(1, kId);
        if (shown)
            shown(*f);
        EXPECT_FALSE(f->IsEdited());
        f->txtTelNo->SetText("090-1234-5678");
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec[0]->click();
        Msgs().Verify();
        const QList<QStringList> after = StoredBytes::RowsOfTables(DbPath(), tables, written);
        for (int i = 0; i < tables.size(); ++i)
            EXPECT_EQ(StoredBytes::Changed(tables[i], before[i], after[i]).join('\n').toStdString(), "");
    }

    // Opens the chart editor on the current chart row and lets the body fill it; 反映 closes it.
    template <class F>
    void EditChart(frmCustomer &f, int row, int expectedMode, F &&fill)
    {
        f.flxChart->SetRow(row);
        Msgs().ExpectModal("frmCustomerChart", [&](QDialog *d) {
            auto *c = static_cast<frmCustomerChart *>(d);
            EXPECT_EQ(c->EditMode(), expectedMode);
            ScreenDriving::Activate(c);
            fill(*c);
            c->cmdExec->click();
            return c->result();
        });
        f.cmdViewChart->click();
        Msgs().Verify();
        ScreenDriving::Activate(&f);
    }
    // Removes a chart row through the chart editor's delete mode.
    void DeleteChart(frmCustomer &f, int row)
    {
        f.flxChart->SetRow(row);
        Msgs().ExpectModal("frmCustomerChart", [&](QDialog *d) {
            auto *c = static_cast<frmCustomerChart *>(d);
            EXPECT_EQ(c->EditMode(), 2);
            Msgs().ExpectMsg(202, "顧客カルテを削除しますか？", vbYes);
            c->cmdDel->click();
            return c->result();
        });
        f.cmdDelChart->click();
        Msgs().Verify();
    }
    static QStringList GridColumn(FlexGrid *g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }
    QStringList InsRows(const QString &id, int sub)
    {
        return Column(
            QStringLiteral("SELECT [項番] & ':' & [法別No] FROM [顧客保険] WHERE [顧客ID] = '%1' AND [顧客枝番] = %2 "
                           "ORDER BY [項番]")
                .arg(id)
                .arg(sub));
    }
    QStringList ChartRows(const QString &id, int sub)
    {
        return Column(QStringLiteral(
                          "SELECT [カルテNo] & ':' & [カルテ番号] & ':' & [病名原因] & ':' & Nz([受注先No],'') & ':' & "
                          "[受注先] & ':' & Nz([主治医No],'') & ':' & [主治医] FROM [顧客カルテ] "
                          "WHERE [顧客ID] = '%1' AND [顧客枝番] = %2 ORDER BY [カルテNo]")
                          .arg(id)
                          .arg(sub));
    }
    // The stored fields of one branch of 00000007.
    QString Branch(int sub)
    {
        return One(
            QStringLiteral("SELECT [顧客番号] & '|' & [名前1] & [名前2] & '|' & [住所1] & '|' & [電話] & '|' & "
                           "[登録日] & '|' & [更新日] FROM [顧客情報] WHERE [顧客ID] = '00000007' AND [顧客枝番] = %1")
                .arg(sub));
    }
    // The customer tables and the masters a save registers, to compare before and after.
    QString CustomerTables()
    {
        return Snapshot("顧客情報") + Snapshot("顧客保険") + Snapshot("顧客カルテ") + Snapshot("受注先") +
               Snapshot("主治医");
    }
};

// A new customer: the automatic number, the postal-code look-up, the insured person, three
// insurance rows (the fourth offering only the self-paying party) and two charts, one of them
// with an institution and a doctor that are registered by the save.
TEST_F(CustomerEditorTest, AddCustomerWithInsuranceAndTwoCharts)
{
    auto f = Open(0);
    EXPECT_EQ(f->windowTitle(), "顧客情報（追加）");
    EXPECT_EQ(f->lblTitle->text(), "顧　客　情　報");
    EXPECT_EQ(f->txtCsNo->Text(), "(自動採番)");
    EXPECT_EQ(f->flxIns->Rows(), 5);
    EXPECT_EQ(f->flxChart->Rows(), 2);
    EXPECT_EQ(f->flxChart->TextMatrix(1, 2), "(追加)");
    EXPECT_EQ(f->flxChart->TextMatrix(1, 1), "0");
    EXPECT_TRUE(f->cmdExec[0]->isVisible());
    EXPECT_FALSE(f->cmdExec[1]->isVisible());
    EXPECT_FALSE(f->cmdDel->isVisible());

    f->txtName1->SetText("北村");
    f->txtName2->SetText("誠司");
    f->txtKana1->SetText("ｷﾀﾑﾗ");
    f->txtKana2->SetText("ｾｲｼﾞ");
    f->idtBirth->SetValue("1958/07/21");
    EXPECT_EQ(f->lblAge->text(), "67"); // the birthday of 2026 is still to come
    f->cboSex->setCurrentIndex(f->cboSex->findText("男"));
    f->cboFamilyType->setCurrentIndex(f->cboFamilyType->findText("本人"));
    ScreenDriving::Visit(f->txtZip, f->txtAddr2, [&] { f->txtZip->SetText("060-0042"); }); // one code: taken at once
    EXPECT_EQ(f->txtZip->Text(), "060-0042");
    EXPECT_EQ(f->cboPref->currentText(), "北海道");
    EXPECT_EQ(f->cboCity->currentText(), "札幌市中央区");
    EXPECT_EQ(f->txtAddr1->Text(), "大通西");
    f->txtAddr2->SetText("10丁目 3-5 大通ハイツ 402");
    f->txtTelNo->SetText("011-231-4455");
    f->txtFax->SetText("011-231-4456");
    f->txtEmail->SetText("kitamura.seiji@example.jp");
    f->optIns[1]->click();
    EXPECT_EQ(f->txtInsured->Text(), "北村　誠司");
    EXPECT_FALSE(f->txtInsured->isEnabled());
    f->txtCsMemo->SetText("右膝に金属プレートあり");

    EXPECT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 1, 2, "国保"));
    EXPECT_EQ(f->flxIns->TextMatrix(1, 1), "2");
    EXPECT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, 2, "身体障害者"));
    EXPECT_EQ(ScreenDriving::CellChoices(f->flxIns, 4, 2), (QStringList{"", "自己負担"}));
    EXPECT_EQ(ScreenDriving::CellChoices(f->flxIns, 3, 2).size(), 16); // the empty entry and every category
    EXPECT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 4, 2, "自己負担"));
    EXPECT_FALSE(f->flxIns->EditCell(1, 0)); // only the name column is edited
    f->flxChart->SetRow(1);
    f->cmdDelChart->click(); // the add row cannot be deleted: no chart editor opens

    EditChart(*f, 1, 0, [](frmCustomerChart &c) {
        EXPECT_EQ(c.txtChartNo->Text(), "1");
        EXPECT_EQ(c.txtChartCd->Text(), "");
        c.txtChartCd->SetText("K-2026-041");
        c.txtDiseaseNm->SetText("左変形性膝関節症");
        c.cboLR->setCurrentIndex(c.cboLR->findText("左"));
        c.idtHospDate->SetValue("2026/03/09");
        c.txtOrderCd->SetText("H001");
        c.txtOrderNm->SetText("北斗総合病院");
        c.cboDoctor->setEditText("佐藤 健一");
    });
    ASSERT_EQ(f->flxChart->Rows(), 3);
    EXPECT_EQ(f->flxChart->TextMatrix(2, 2), "(追加)");
    EditChart(*f, 2, 0, [](frmCustomerChart &c) {
        EXPECT_EQ(c.txtChartNo->Text(), "2");
        c.txtChartCd->SetText("R-55");
        c.txtDiseaseNm->SetText("脳梗塞後遺症による右片麻痺");
        c.txtOrderCd->SetText("H050");
        c.txtOrderNm->SetText("北斗第二クリニック");
        c.cboDoctor->setEditText("鈴木 一郎");
        c.txtMemo->SetText("短下肢装具の作り替え");
    });
    EXPECT_EQ(GridColumn(f->flxChart, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(GridColumn(f->flxChart, 2), (QStringList{"K-2026-041", "R-55", "(追加)"}));
    EXPECT_TRUE(f->IsEdited());
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCustomer.png")));

    Msgs().ExpectMsg(902, "顧客番号:202600001 で新規登録しました。");
    f->cmdExec[0]->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Updated());
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_EQ(f->CustId(), "00000001");
    EXPECT_EQ(f->CustSubId(), 1);

    EXPECT_EQ(
        One("SELECT [顧客番号] & '|' & [名前1] & '|' & [名前2] & '|' & [フリガナ1] & '|' & [性別] & '|' & [生年月日] & "
            "'|' & "
            "[郵便番号] & '|' & [都道府県] & [市区郡] & [住所1] & '|' & [住所2] & '|' & [被保険者名] & '|' & "
            "[本人区分] & '|' & "
            "[EMAIL] & '|' & Nz([価格区分],'') & '|' & [編集者No] FROM [顧客情報]"),
        "202600001|北村|誠司|ｷﾀﾑﾗ|男|1958/07/21|060-0042|北海道札幌市中央区大通西|10丁目 3-5 大通ハイツ 402|北村　誠司|"
        "本人|kitamura.seiji@example.jp||1");
    EXPECT_EQ(InsRows("00000001", 1), (QStringList{"1:2", "2:11", "3:99"}));
    EXPECT_EQ(ChartRows("00000001", 1),
              (QStringList{"1:K-2026-041:左変形性膝関節症:1:北斗総合病院:1:佐藤 健一",
                           "2:R-55:脳梗塞後遺症による右片麻痺:4:北斗第二クリニック:3:鈴木 一郎"}));
    EXPECT_EQ(One("SELECT [受注先コード] FROM [受注先] WHERE [受注先No] = 4"), "H050");
    EXPECT_EQ(One("SELECT [主治医コード] & ':' & [受注先No] FROM [主治医] WHERE [主治医No] = 3"), "00003:4");
    EXPECT_TRUE(LogMessages().contains("顧客登録 顧客ID－枝番：00000001 - 1"));
}

// Enter moves on from every box, combo box and radio button in reading order (the left column,
// then the right; the 〒 button beside the postal code passed over), after the box has taken
// what was typed (a date, a postal code and its address), and from the empty insurance grid.
TEST_F(CustomerEditorTest, EnterMovesOnInReadingOrder)
{
    auto f = Open(0);
    QWidget *insured = f->optIns[1]->isChecked() ? f->optIns[1] : f->optIns[0];
    ScreenDriving::ExpectEnterWalk(
        f.get(), {f->txtName1,    f->txtName2, f->txtKana1, f->txtKana2,   f->idtBirth, f->cboSex,    f->cboFamilyType,
                  f->cboPriceKbn, f->txtZip,   f->cboPref,  f->cboCity,    f->txtAddr1, f->txtAddr2,  f->txtTelNo,
                  f->txtFax,      f->txtEmail, insured,     f->txtInsured, f->flxIns,   f->txtCsMemo, f->flxChart});

    f->idtBirth->setFocus();
    QTest::keyClicks(f->idtBirth, "1958/07/21");
    QTest::keyClick(f->idtBirth, Qt::Key_Return);
    EXPECT_EQ(f->idtBirth->Value(), "1958/07/21");
    EXPECT_EQ(QApplication::focusWidget(), f->cboSex);
    EXPECT_EQ(f->lblAge->text(), "67");

    f->txtZip->setFocus();
    QTest::keyClicks(f->txtZip, "0600042");
    QTest::keyClick(f->txtZip, Qt::Key_Return);
    EXPECT_FALSE(f->txtZip->hasFocus());
    EXPECT_EQ(f->cboPref->currentText(), "北海道");
    EXPECT_EQ(f->txtAddr1->Text(), "大通西");
}

// A name pasted with a NUL (copied from another program's field) is saved without it: the NUL
// never reaches the statement, which SQLite would have read only up to it.
TEST_F(CustomerEditorTest, NameOfAPasteWithNulIsSavedWhole)
{
    auto f = Open(0);
    QApplication::clipboard()->setText(QStringLiteral("北") + QChar(0) + QStringLiteral("村"));
    ScreenDriving::Visit(f->txtName1, f->txtName2,
                         [&] { QTest::keyClick(f->txtName1, Qt::Key_V, Qt::ControlModifier); });
    f->txtName2->SetText("誠司");
    EXPECT_EQ(f->txtName1->Text(), "北村");
    Msgs().ExpectMsg(902, "顧客番号:202600001 で新規登録しました。");
    f->cmdExec[0]->click();
    EXPECT_EQ(One("SELECT [名前1] & '|' & [名前2] FROM [顧客情報]"), "北村|誠司");
}

// A name, reading or city put in at once (pasted by its key or by the box's menu, committed by an
// input method, dropped, also while the clerk is in another box) that is longer than its box takes
// is refused whole, naming the box and its limit: the box keeps its text, the clipboard its own.
// One that fits exactly goes in whole, and 反映 stores it whole; keys typed one by one stop at the
// limit, as before.
TEST_F(CustomerEditorTest, ATextLongerThanItsBoxIsRefusedWholeNamingTheBox)
{
    StoreKitamura();
    auto f = Open(1, kId);
    using TypedNumbers::Way;
    const QString name30 = QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末食う");
    ASSERT_EQ(name30.size(), 30);
    const struct {
        QLineEdit *box;
        QString held, put, said;
    } cases[] = {
        {f->txtName1, QStringLiteral("北村"), name30 + QStringLiteral("処"),
         QStringLiteral("「氏名」に30文字以内の文字列を入力して下さい。")},
        {f->txtAddr2, QString(), QString(101, QChar(u'丁')),
         QStringLiteral("「住所２」に100文字以内の文字列を入力して下さい。")},
        {f->cboCity->lineEdit(), QStringLiteral("札幌市中央区"), QStringLiteral("西多摩郡日の出町"),
         QStringLiteral("「市区町村」に全角6文字（半角12文字）以内の文字列を入力して下さい。")},
    };
    for (Way way : {Way::Paste, Way::InputMethod, Way::Drop, Way::DropUnfocused, Way::MenuPaste}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.box->objectName().toStdString() + ", " + TypedNumbers::Describe(way));
            c.box->setText(c.held);
            if (way == Way::DropUnfocused)
                f->txtTelNo->setFocus();
            else
                c.box->setFocus();
            Msgs().ExpectMsg(101, c.said);
            TypedNumbers::Enter(c.box, c.put, way);
            Msgs().Verify();
            EXPECT_EQ(c.box->text(), c.held);
            if (way == Way::Paste || way == Way::MenuPaste) {
                EXPECT_EQ(QApplication::clipboard()->text(), c.put);
            }
        }
    }
    // Typed key by key, the name stops at its thirty characters and nothing is said.
    f->txtName1->setFocus();
    f->txtName1->selectAll();
    for (QChar ch : name30 + QStringLiteral("処"))
        QTest::sendKeyEvent(QTest::Click, f->txtName1, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    EXPECT_EQ(f->txtName1->Text(), name30);
    // Pasted, thirty characters go in whole and are stored whole.
    f->txtName1->SetText(QStringLiteral("北村"));
    TypedNumbers::Enter(f->txtName1, name30, Way::Paste);
    EXPECT_EQ(f->txtName1->Text(), name30);
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [名前1] & '|' & [市区郡] FROM [顧客情報] WHERE [顧客枝番] = 1"),
              name30 + QStringLiteral("|札幌市中央区"));
}

// Half of a surrogate pair is no character a column stores (it would be stored as "?"): put into
// 名前1 or 名前2 by the clerk's ways it is refused as what it is, the box keeping its text; set by a
// program it is refused by 反映 naming the box, and nothing is stored.
TEST_F(CustomerEditorTest, HalfASurrogatePairIsRefusedAsWhatItIs)
{
    StoreKitamura();
    auto f = Open(1, kId);
    using TypedNumbers::Way;
    const QString lone = QStringLiteral("北") + QChar(0xDC00) + QStringLiteral("村");
    for (ImText *box : {f->txtName1, f->txtName2}) {
        for (Way way : {Way::Paste, Way::InputMethod, Way::Drop}) {
            SCOPED_TRACE(box->objectName().toStdString() + ", " + TypedNumbers::Describe(way));
            const QString held = box->Text();
            box->setFocus();
            Msgs().ExpectMsg(101, "「氏名」に保存できる文字を入力して下さい。");
            TypedNumbers::Enter(box, lone, way);
            Msgs().Verify();
            EXPECT_EQ(box->Text(), held);
        }
    }
    const QString stored = One("SELECT [名前1] & '|' & [名前2] FROM [顧客情報] WHERE [顧客枝番] = 1");
    f->txtName1->SetText(lone);
    Msgs().ExpectMsg(101, "「氏名」に保存できる文字を入力して下さい。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_TRUE(f->txtName1->hasFocus());
    EXPECT_EQ(One("SELECT [名前1] & '|' & [名前2] FROM [顧客情報] WHERE [顧客枝番] = 1"), stored);
}

// 「氏名に同じ」 composes 被保険者名 from the two names: shown as it will be stored, cut to the
// box's fifty characters, never shown whole and stored cut.
TEST_F(CustomerEditorTest, InsuredNameComposedFromTheNamesIsShownAsStored)
{
    StoreKitamura();
    auto f = Open(1, kId);
    f->txtName1->SetText(QString(30, QChar(u'北')));
    f->txtName2->SetText(QString(30, QChar(u'誠')));
    f->optIns[1]->click();
    const QString shown = f->txtInsured->Text();
    EXPECT_EQ(shown.size(), 50);
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [被保険者名] FROM [顧客情報] WHERE [顧客枝番] = 1"), shown);
}

// An address whose prefecture or city shows nothing (a full-width blank typed in Japanese input,
// a no-break space pasted) has none there: the customer stores none, and the prefecture master
// gets no pair for an address that shows nothing, and one pair only for a prefecture without a
// city, however often it is saved.
TEST_F(CustomerEditorTest, APrefectureAndCityThatShowNothingAreNone)
{
    StoreKitamura();
    const int before = One("SELECT COUNT(*) FROM [都道府県]").toInt();
    const struct {
        QString pref, city, stored;
        int pairsAdded;
    } cases[] = {{QStringLiteral("　"), QStringLiteral("\u00A0"), QStringLiteral("|"), 0},
                 {QStringLiteral("北海道"), QStringLiteral("　\u200B"), QStringLiteral("北海道|"), 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        for (int save = 0; save < 2; ++save) {
            auto f = Open(1, kId);
            f->cboPref->setEditText(c.pref);
            f->cboCity->setEditText(c.city);
            Msgs().ExpectMsg(902, "保存しました。");
            f->cmdExec[0]->click();
            Msgs().Verify();
        }
        EXPECT_EQ(One("SELECT COUNT(*) FROM [都道府県]").toInt(), before + c.pairsAdded);
        EXPECT_EQ(One("SELECT [都道府県] & '|' & [市区郡] FROM [顧客情報]"), c.stored);
        EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客情報] WHERE [市区郡] IS NULL"), "1");
    }
}

// 生年月日 refuses a text that is no whole date, naming itself, however it comes: 「1958/02/30」
// typed then Enter (the focus stays in the box), 「19580230」 typed then Tab (the focus goes on, as
// after any refusal on Tab), 「１９５８年２月３０日」 pasted, 「2026/12/32」 typed over a date; the date
// the box held stays, and 反映 stores that, never an empty 生年月日 in place of what was refused.
TEST_F(CustomerEditorTest, ABirthDateThatIsNoDateIsRefusedNamingTheBox)
{
    StoreKitamura();
    auto f = Open(1, kId);
    enum How { Enter, Tab, Leave, Paste };
    const struct {
        const char *held;
        QString text;
        How how;
    } cases[] = {{"1958/07/21", "1958/02/30", Enter},
                 {"1958/07/21", "19580230", Tab},
                 {"1958/07/21", "１９５８年２月３０日", Paste},
                 {"2026/12/02", "2026/12/32", Leave},
                 {"", "1958/02/30", Leave}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        f->idtBirth->SetValue(c.held);
        f->idtBirth->setFocus();
        Msgs().ExpectMsg(
            101, QStringLiteral("「生年月日」に正しい日付（yyyy/mm/dd、yyyymmdd、yyyy年m月d日）を入力して下さい。"));
        if (c.how == Paste) {
            QApplication::clipboard()->setText(c.text);
            QTest::keyClick(f->idtBirth, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(f->idtBirth, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(f->idtBirth, c.text);
            if (c.how == Leave)
                f->txtName2->setFocus();
            else
                QTest::keyClick(f->idtBirth, c.how == Enter ? Qt::Key_Return : Qt::Key_Tab);
        }
        Msgs().Verify();
        EXPECT_EQ(f->idtBirth->hasFocus(), c.how == Enter || c.how == Paste);
        EXPECT_EQ(f->idtBirth->Value(), QString::fromUtf8(c.held));
        // The age follows the date the box has back: none beside an emptied box ("1958/02/3"
        // showed 68 while it was typed).
        if (!*c.held) {
            EXPECT_EQ(f->lblAge->text(), QString());
        }
    }
    f->idtBirth->SetValue(QStringLiteral("2026/12/02"));
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [生年月日] FROM [顧客情報] WHERE [顧客枝番] = 1"), "2026/12/02");
}

// Edit shows the stored customer and saves over it; 枝番登録 stores a second branch with the
// same number and copies of the insurance rows and charts, leaves the first branch alone, and
// tells the opener through EditMode 0.
TEST_F(CustomerEditorTest, EditSavesAndBranchSaveMakesANewBranch)
{
    StoreKitamura();
    auto f = Open(1, kId);
    EXPECT_EQ(f->windowTitle(), "顧客情報（編集）");
    EXPECT_EQ(f->txtCsNo->Text(), "202500012");
    EXPECT_EQ(f->cboSex->currentText(), "男");
    EXPECT_EQ(f->cboFamilyType->currentText(), "本人");
    EXPECT_EQ(f->cboPriceKbn->currentText(), "大人");
    EXPECT_EQ(f->lblAge->text(), "67");
    EXPECT_EQ(GridColumn(f->flxIns, 2), (QStringList{"国保", "身体障害者", "自己負担", ""}));
    EXPECT_EQ(GridColumn(f->flxChart, 1), (QStringList{"1", "3", "0"}));
    EXPECT_EQ(f->flxChart->TextMatrix(2, 7), "桜ヶ丘整形外科クリニック");
    EXPECT_EQ(f->flxChart->TextMatrix(2, 6), "H002");
    EXPECT_TRUE(f->cmdExec[1]->isVisible());
    EXPECT_FALSE(f->IsEdited());

    f->txtTelNo->SetText("090-1234-5678");
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    EXPECT_TRUE(f->Updated());
    EXPECT_EQ(f->EditMode(), 1);
    EXPECT_EQ(One("SELECT [電話] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), "090-1234-5678");
    EXPECT_EQ(InsRows(kId, 1), (QStringList{"1:2", "2:11", "3:99"}));
    EXPECT_EQ(ChartRows(kId, 1).size(), 2);
    EXPECT_TRUE(LogMessages().contains("顧客更新 顧客ID－枝番：00000007 - 1"));

    const QString first = Branch(1) + ChartRows(kId, 1).join(",") + InsRows(kId, 1).join(",");
    auto g = Open(1, kId);
    g->txtAddr1->SetText("北一条西3丁目");
    Msgs().ExpectMsg(902, "保存しました。");
    g->cmdExec[1]->click();
    EXPECT_TRUE(g->Updated());
    EXPECT_EQ(g->EditMode(), 0);
    EXPECT_EQ(g->CustId(), kId);
    EXPECT_EQ(g->CustSubId(), 2);
    EXPECT_EQ(One("SELECT [顧客番号] & ':' & [住所1] FROM [顧客情報] WHERE [顧客枝番] = 2"), "202500012:北一条西3丁目");
    EXPECT_EQ(One("SELECT [住所1] FROM [顧客情報] WHERE [顧客枝番] = 1"), "大通西10丁目");
    EXPECT_EQ(InsRows(kId, 2), (QStringList{"1:2", "2:11", "3:99"}));
    EXPECT_EQ(ChartRows(kId, 2), ChartRows(kId, 1)); // same カルテNo 1 and 3
    EXPECT_EQ(Branch(1) + ChartRows(kId, 1).join(",") + InsRows(kId, 1).join(","), first);
    EXPECT_TRUE(LogMessages().contains("顧客更新 顧客ID－枝番：00000007 - 2"));
}

// What was read and not changed is stored as read: a stored 郵便番号 of ten characters (the box
// takes eight), a 住所1 of 120 (its column holds 100) and 性別 and 本人区分 codes no list holds show
// as they can and an unrelated change saves each as it was, nothing cut, no code lost; a code
// the clerk then chooses from the list replaces the one read.
TEST_F(CustomerEditorTest, AStoredTextLongerThanItsBoxIsShownAndSavedWhole)
{
    StoreKitamura();
    const QString addr(120, QChar(u'丁'));
    Exec("UPDATE [顧客情報] SET [郵便番号] = '060-004299', [住所1] = '" + addr +
         "', [性別] = 'X9', [本人区分] = 'X9' WHERE [顧客ID] = '00000007'");
    auto f = Open(1, kId);
    EXPECT_EQ(f->txtZip->Text(), "060-004299");
    EXPECT_EQ(f->txtAddr1->Text(), addr);
    EXPECT_EQ(f->cboSex->currentText(), "");
    EXPECT_FALSE(f->IsEdited());
    f->txtTelNo->SetText("090-1234-5678");
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_TRUE(f->Updated());
    EXPECT_EQ(One("SELECT [郵便番号] & ':' & [電話] & ':' & [性別] & ':' & [本人区分] FROM [顧客情報] WHERE [顧客ID] = "
                  "'00000007'"),
              "060-004299:090-1234-5678:X9:X9");
    EXPECT_EQ(One("SELECT [住所1] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), addr);

    f = Open(1, kId);
    f->cboSex->setCurrentIndex(f->cboSex->findText("女"));
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [性別] & ':' & [本人区分] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), "女:X9");
}

// Every stored column of the customer's rows (the customer, its insurance rows and charts) holding
// what an older database may hold, a text whose bytes are no UTF-8 (a stray FF, a surrogate half
// ED B0 80) and a date with a time of day (生年月日), is stored again byte for byte when the clerk
// changes only 電話: nothing turned into U+FFFD, no time dropped.
TEST_F(CustomerEditorTest, OddStoredValuesAreStoredAsReadByteForByte)
{
    StoreKitamura();
    Exec("UPDATE [顧客情報] SET [生年月日] = #1958/02/03# WHERE [顧客ID] = '00000007'");
    const QStringList tables = {"顧客情報", "顧客保険", "顧客カルテ"};
    // The text typed and the stamps of the save (the charts are stored anew).
    const QStringList written = {"電話", "更新日", "登録日", "編集者No"};
    // Names the save holds against their masters (a chart's ordering institution and doctor).
    const QStringList masters = {"受注先", "主治医"};
    StoredBytes::MakeOddTables(DbPath(), tables, written + masters);
    const QList<QStringList> before = StoredBytes::RowsOfTables(DbPath(), tables, written);
    ASSERT_TRUE(before[0].join(' ').contains("ed b0 80"));
    ASSERT_TRUE(before[0].join(' ').contains("31 30 3a 33 30")); // 10:30
    SaveOnlyTheTelephone(tables, written, before,
                         [](frmCustomer &f) { EXPECT_EQ(f.idtBirth->Value(), "1958/02/03 10:30:00"); });
    EXPECT_EQ(One("SELECT [電話] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), "090-1234-5678");
    // A date the clerk types in place of the one read is stored as typed, without the time.
    auto f = Open(1, kId);
    f->idtBirth->SetDate(QDate(1958, 2, 4));
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [生年月日] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), "1958/02/04");
}

// The customer's rows without the values an older database may lack (NULL in every column that
// may hold one: 性別, 価格区分, 本人区分, 生年月日, a chart's numbers) are stored again as read,
// NULL as NULL, when the clerk changes only 電話. (An empty 顧客番号 is numbered at every save, and
// an insurance row is its 法別No.)
TEST_F(CustomerEditorTest, StoredNullsAreStoredAsRead)
{
    StoreKitamura();
    const QStringList tables = {"顧客情報", "顧客保険", "顧客カルテ"};
    const QStringList written = {"電話", "更新日", "登録日", "編集者No"};
    for (const QString &t : tables)
        StoredBytes::MakeNull(DbPath(), t, QString(),
                              written + QStringList{"名前1", "フリガナ1", "顧客番号", "法別No"});
    const QList<QStringList> before = StoredBytes::RowsOfTables(DbPath(), tables, written);
    ASSERT_TRUE(before[0].join(' ').contains("価格区分=<null>"));
    SaveOnlyTheTelephone(tables, written, before);
}

// 市区郡 and 都道府県 are read whole at the save as 顧客情報 stores them (40 and 20 characters),
// however a text came into the combo (a pick of a list entry, a program's set): a longer one is
// refused naming the combo, nothing stored; the text the customer was read with is kept whatever
// its length.
TEST_F(CustomerEditorTest, CityLongerThanItsColumnIsRefusedUnlessAsRead)
{
    StoreKitamura();
    const QString city(50, QChar(u'市'));
    auto f = Open(1, kId);
    f->cboCity->setEditText(city);
    Msgs().ExpectMsg(101, "「市区町村」に40文字以内の文字列を入力して下さい。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_NE(One("SELECT [市区郡] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), city);
    f->cboCity->setEditText(city.left(40));
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [市区郡] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), city.left(40));

    Exec("UPDATE [顧客情報] SET [市区郡] = '" + city + "' WHERE [顧客ID] = '00000007'");
    f = Open(1, kId);
    f->txtTelNo->SetText("090-1234-5678");
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(One("SELECT [市区郡] FROM [顧客情報] WHERE [顧客ID] = '00000007'"), city);
}

// 価格区分 is chosen in the editor from 大人, 中人 and 小人 (empty prices as an adult): the choice
// marks the customer changed, is stored, and shows again; it never follows the age.
TEST_F(CustomerEditorTest, PriceClassIsChosenAndStored)
{
    StoreKitamura();
    auto f = Open(1, kId);
    QStringList offered;
    for (int i = 0; i < f->cboPriceKbn->count(); ++i)
        offered << f->cboPriceKbn->itemText(i);
    EXPECT_EQ(offered, (QStringList{"", "大人", "中人", "小人"}));
    const QString birth = f->idtBirth->Value();
    for (const QString cls : {"小人", "", "中人"}) {
        f->cboPriceKbn->setCurrentIndex(f->cboPriceKbn->findText(cls));
        EXPECT_TRUE(f->IsEdited()) << cls.toStdString();
        Msgs().ExpectMsg(902, "保存しました。");
        f->cmdExec[0]->click();
        Msgs().Verify();
        EXPECT_EQ(One("SELECT Nz([価格区分], '') FROM [顧客情報] WHERE [顧客ID] = '00000007' AND [顧客枝番] = 1"), cls);
        f = Open(1, kId);
        EXPECT_EQ(f->cboPriceKbn->currentText(), cls);
        EXPECT_EQ(f->idtBirth->Value(), birth);
    }
}

// Delete mode: read-only, only 削除 and 閉じる, no question on closing; the delete removes the
// customer row only.
TEST_F(CustomerEditorTest, DeleteRemovesTheCustomerRowOnly)
{
    StoreKitamura();
    auto f = Open(2, kId);
    EXPECT_EQ(f->windowTitle(), "顧客情報（削除）");
    EXPECT_FALSE(f->fraData[0]->isEnabled());
    EXPECT_FALSE(f->fraData[1]->isEnabled());
    EXPECT_FALSE(f->cmdExec[0]->isVisible());
    EXPECT_FALSE(f->cmdCancel->isVisible());
    EXPECT_TRUE(f->cmdDel->isVisible());
    EXPECT_TRUE(f->cmdClose->isVisible());

    Msgs().ExpectMsg(202, "顧客を削除しますか？", vbNo);
    f->cmdDel->click();
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客情報]"), "1");

    Msgs().ExpectMsg(202, QString(), vbYes);
    Msgs().ExpectMsg(902, "削除しました。");
    f->cmdDel->click();
    EXPECT_TRUE(f->Updated());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(One("SELECT COUNT(*) FROM [顧客情報]"), "0");
    EXPECT_EQ(InsRows(kId, 1).size(), 3);
    EXPECT_EQ(ChartRows(kId, 1).size(), 2);
    EXPECT_TRUE(LogMessages().contains("顧客削除 顧客ID－枝番：00000007 - 1"));

    StoreCustomer(kId, 1, "202500012", "北村", "誠司", "ｷﾀﾑﾗ", "ｾｲｼﾞ");
    auto g = Open(2, kId);
    EXPECT_TRUE(g->close()); // never asks
}

// キャンセル throws away typed fields, insurance rows and chart changes and shows the stored
// customer again; the grids hold only the stored rows.
TEST_F(CustomerEditorTest, CancelReloadsTheStoredCustomer)
{
    StoreKitamura();
    auto f = Open(1, kId);
    f->txtName1->SetText("喜多村");
    EXPECT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 4, 2, ""));
    DeleteChart(*f, 1);
    EXPECT_EQ(GridColumn(f->flxChart, 1), (QStringList{"3", "0"}));
    EXPECT_EQ(GridColumn(f->flxChart, 0), (QStringList{"1", "2"}));

    Msgs().ExpectMsg(302, "顧客情報の編集を取り消します。よろしいですか？", vbNo);
    f->cmdCancel->click();
    EXPECT_EQ(f->txtName1->Text(), "喜多村");

    Msgs().ExpectMsg(302, QString(), vbYes);
    f->cmdCancel->click();
    EXPECT_EQ(f->txtName1->Text(), "北村");
    EXPECT_EQ(GridColumn(f->flxIns, 2), (QStringList{"国保", "身体障害者", "自己負担", ""}));
    EXPECT_EQ(GridColumn(f->flxChart, 1), (QStringList{"1", "3", "0"}));
    EXPECT_FALSE(f->IsEdited());
    EXPECT_TRUE(f->close());

    // In add mode the form is emptied again.
    auto g = Open(0);
    g->txtName1->SetText("山本");
    EXPECT_TRUE(ScreenDriving::ChooseInCell(g->flxIns, 1, 2, "社保"));
    Msgs().ExpectMsg(302, QString(), vbYes);
    g->cmdCancel->click();
    EXPECT_EQ(g->txtName1->Text(), "");
    EXPECT_EQ(g->txtCsNo->Text(), "(自動採番)");
    EXPECT_EQ(g->flxIns->TextMatrix(1, 2), "");
}

// Closing an edited customer asks 201: Cancel stays, No closes without saving (a chart removed
// from the grid stays stored), Yes saves; Yes with both names blank shows the name message and
// stays open.
TEST_F(CustomerEditorTest, CloseAsks201WithItsThreeAnswers)
{
    StoreKitamura();
    const QString before = CustomerTables();
    auto f = Open(1, kId);
    DeleteChart(*f, 2);
    EXPECT_TRUE(f->IsEdited());
    Msgs().ExpectMsg(201, "顧客情報は変更されています。保存しますか？", vbCancel);
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());
    Msgs().ExpectMsg(201, QString(), vbNo);
    EXPECT_TRUE(f->close());
    EXPECT_FALSE(f->Updated());
    EXPECT_EQ(CustomerTables(), before);

    auto g = Open(1, kId);
    // Blanks are no name, nor are the no-break space and the byte-order mark that a name copied
    // from a web page or a PDF file brings.
    g->txtName1->SetText("  \u00A0");
    g->txtName2->SetText("　\uFEFF");
    Msgs().ExpectMsg(201, QString(), vbYes);
    Msgs().ExpectMsg(902, "氏名を入力してください。");
    EXPECT_FALSE(g->close());
    EXPECT_FALSE(g->Updated());
    EXPECT_TRUE(g->txtName1->hasFocus());
    g->txtName1->SetText("北村");
    g->txtCsMemo->SetText("閉じる前に保存");
    Msgs().ExpectMsg(201, QString(), vbYes);
    EXPECT_TRUE(g->close());
    EXPECT_TRUE(g->Updated());
    EXPECT_EQ(One("SELECT [備考] FROM [顧客情報]"), "閉じる前に保存");
}

// A customer with more stored insurance rows than the grid's four keeps every one of them: the
// grid grows, only row 4 is limited to the self-paying party, and the save writes them all. A
// row whose category was withdrawn from 法別 shows no name and is left out.
TEST_F(CustomerEditorTest, MoreThanFourInsuranceRowsAreShownAndSaved)
{
    StoreKitamura();
    Exec("DELETE FROM [顧客保険]");
    Exec("INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES ('00000007',1,1,1),('00000007',1,2,2),"
         "('00000007',1,3,50),('00000007',1,4,99),('00000007',1,5,9),('00000007',1,6,14)");
    auto f = Open(1, kId);
    EXPECT_EQ(f->flxIns->Rows(), 7);
    EXPECT_EQ(GridColumn(f->flxIns, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(GridColumn(f->flxIns, 2), (QStringList{"社保", "国保", "", "自己負担", "交通事故", "労災"}));
    EXPECT_EQ(ScreenDriving::CellChoices(f->flxIns, 4, 2), (QStringList{"", "自己負担"}));
    EXPECT_EQ(ScreenDriving::CellChoices(f->flxIns, 6, 2).size(), 16);

    EXPECT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, 2, ""));
    EXPECT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 6, 2, "生活保護"));
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    EXPECT_EQ(InsRows(kId, 1), (QStringList{"1:1", "2:99", "3:9", "4:10"}));

    // The estimate editor may have added more again; a plain save keeps all of them.
    Exec("INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES ('00000007',1,5,14),('00000007',1,6,2)");
    auto g = Open(1, kId);
    g->txtCsMemo->SetText("x");
    Msgs().ExpectMsg(902, "保存しました。");
    g->cmdExec[0]->click();
    EXPECT_EQ(InsRows(kId, 1), (QStringList{"1:1", "2:99", "3:9", "4:10", "5:14", "6:2"}));
}

// A save that fails on the way is rolled back before the error is shown, and the screen stays
// on the key it had: the next 反映 stores the customer afresh instead of updating a row that
// does not exist. A cancelled institution question rolls everything back the same way.
TEST_F(CustomerEditorTest, FailedOrCancelledSaveRollsBackAndKeepsTheScreen)
{
    auto f = Open(0);
    f->txtName1->SetText("北村");
    f->txtKana1->SetText("ｷﾀﾑﾗ");
    EXPECT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 1, 2, "国保"));
    Exec("ALTER TABLE [顧客保険] RENAME TO [顧客保険_休止]");

    QString customersWhenShown = "<not shown>";
    MsgBoxHook answers = SetMsgBoxHook({});
    SetMsgBoxHook([&](const MsgBoxRequest &r) {
        if (r.MsgCode == 901)
            customersWhenShown = One("SELECT COUNT(*) FROM [顧客情報]");
        return answers(r);
    });
    Msgs().ExpectMsg(901);
    f->cmdExec[0]->click();
    SetMsgBoxHook(answers);
    Msgs().Verify();
    EXPECT_EQ(customersWhenShown, "0");
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->Updated());
    EXPECT_EQ(f->CustId(), "");
    EXPECT_EQ(f->txtCsNo->Text(), "(自動採番)");

    Exec("ALTER TABLE [顧客保険_休止] RENAME TO [顧客保険]");
    // A chart whose institution code is stored under another name: question 909, Cancel.
    EditChart(*f, 1, 0, [](frmCustomerChart &c) {
        c.txtOrderCd->SetText("H777");
        c.txtOrderNm->SetText("北斗東病院");
    });
    Exec("INSERT INTO [受注先] ([受注先No],[受注先コード],[受注先],[順番],[有効Flg]) VALUES "
         "(9,'H777','北斗東総合病院','20250105000000',0)");
    const QString before = CustomerTables() + Snapshot("都道府県") + Snapshot("採番");
    Msgs().ExpectMsg(909, QString(), vbCancel);
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(CustomerTables() + Snapshot("都道府県") + Snapshot("採番"), before);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->CustId(), "");

    Msgs().ExpectMsg(909, QString(), vbYes); // take the master's name
    Msgs().ExpectMsg(902, "顧客番号:202600001 で新規登録しました。");
    f->cmdExec[0]->click();
    EXPECT_EQ(f->CustId(), "00000001");
    EXPECT_EQ(Column("SELECT [顧客ID] & '-' & [顧客枝番] FROM [顧客情報]"), QStringList{"00000001-1"});
    EXPECT_EQ(InsRows("00000001", 1), QStringList{"1:2"});
    EXPECT_EQ(ChartRows("00000001", 1), QStringList{"1:::9:北斗東総合病院::"});
}

// The address helpers: 〒 finds the code from the address (picker when several match), a typed
// code fills the address (searched without "-", an unchanged or empty code searches nothing), a
// new prefecture empties city and address lines, and a cleared birth date keeps the age.
TEST_F(CustomerEditorTest, AddressHelpersAndAge)
{
    auto f = Open(0);
    f->cboPref->setEditText("北海道");
    f->cboCity->setEditText("札幌市中央区");
    Msgs().ExpectModal("frmSelectList", [](QDialog *d) {
        auto *p = static_cast<frmSelectList *>(d);
        EXPECT_EQ(p->flxData->Rows(), 3);
        EXPECT_EQ(p->flxData->TextMatrix(2, 4), "大通西");
        p->flxData->SetRow(2);
        p->cbSelect->click();
        return int(QDialog::Accepted);
    });
    f->cmdSetZip->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtZip->Text(), "060-0042");
    EXPECT_EQ(f->txtAddr1->Text(), "大通西");

    ScreenDriving::Visit(f->txtZip, f->txtTelNo, [] {});                                   // unchanged
    ScreenDriving::Visit(f->txtZip, f->txtTelNo, [&] { f->txtZip->SetText(""); });         // empty
    ScreenDriving::Visit(f->txtZip, f->txtTelNo, [&] { f->txtZip->SetText("070-0031"); }); // searched as 0700031
    EXPECT_EQ(f->cboCity->currentText(), "旭川市");
    EXPECT_EQ(f->txtAddr1->Text(), "一条通");
    Msgs().ExpectMsg(902, "該当する郵便番号情報は登録されていません。");
    f->cboPref->setEditText("沖縄県");
    f->cboCity->setEditText("");
    f->txtAddr1->SetText("");
    f->cmdSetZip->click(); // no code anywhere in 沖縄県
    Msgs().Verify();
    EXPECT_EQ(f->txtZip->Text(), "070-0031");

    f->cboPref->setEditText("北海道");
    f->cboCity->setEditText("旭川市");
    f->txtAddr1->SetText("一条通");
    f->txtAddr2->SetText("8丁目");
    ScreenDriving::Visit(f->cboPref, f->txtTelNo, [] {}); // unchanged
    EXPECT_EQ(f->txtAddr2->Text(), "8丁目");
    ScreenDriving::Visit(f->cboPref, f->txtTelNo, [&] { f->cboPref->setEditText("東京都"); });
    EXPECT_EQ(f->cboCity->currentText(), "");
    EXPECT_EQ(f->txtAddr1->Text(), "");
    EXPECT_EQ(f->txtAddr2->Text(), "");
    EXPECT_EQ(f->cboCity->count(), 1); // the cities of 東京都
    EXPECT_EQ(f->cboCity->itemText(0), "千代田区");

    f->idtBirth->SetValue("2020/04/01");
    EXPECT_EQ(f->lblAge->text(), "6"); // the birthday itself counts
    f->idtBirth->SetValue("");
    EXPECT_EQ(f->lblAge->text(), "6");
}

// Edit and delete need a key; a key without a row is not found.
// A chart that estimates name stays (they read their disease, institution and doctor through
// its number): 削除... refuses it, naming the estimates. A new chart is numbered above the grid,
// the stored charts and every number an estimate names, so a number an estimate still holds is
// never handed to another chart. A chart that estimates came to name after it left the grid is
// kept by the save, which then stores nothing.
TEST_F(CustomerEditorTest, ChartsThatEstimatesNameStayAndTheirNumbersAreNotReused)
{
    StoreKitamura(); // charts 1 and 3
    // E1, E2 and E0 (carried over without a 見積番号, named by its ID) were made for chart 3;
    // E9 for a chart 5 deleted long ago.
    Exec("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) VALUES "
         "('E1','00000007',1,3,'202600011'),('E2','00000007',1,3,'202600004'),('E9','00000007',1,5,'202500009'),"
         "('E0','00000007',1,3,NULL)");
    auto f = Open(1, kId);
    f->flxChart->SetRow(2);
    Msgs().ExpectMsg(902, "このカルテは次の見積で使われているため、\r\n削除できません。\r\n\r\n"
                          "見積番号：202600004、202600011、(見積ID E0)（全 3 件）");
    f->cmdDelChart->click(); // no chart editor opens
    Msgs().Verify();
    Msgs().SaveLastPng("frmCustomer_ChartInUse.png");
    EXPECT_EQ(GridColumn(f->flxChart, 1), (QStringList{"1", "3", "0"}));
    EXPECT_FALSE(f->IsEdited());

    DeleteChart(*f, 1); // no estimate names chart 1
    EditChart(*f, 2, 0, [](frmCustomerChart &c) {
        EXPECT_EQ(c.txtChartNo->Text(), "6");
        c.txtChartCd->SetText("S-90");
        c.txtDiseaseNm->SetText("右肩腱板断裂");
        c.txtOrderCd->SetText("H001");
        c.txtOrderNm->SetText("北斗総合病院");
    });
    EditChart(*f, 3, 0, [](frmCustomerChart &c) {
        EXPECT_EQ(c.txtChartNo->Text(), "7");
        c.txtDiseaseNm->SetText("左手関節拘縮");
    });
    Msgs().ExpectMsg(902, "保存しました。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(ChartRows(kId, 1), (QStringList{"3:S-88:右アキレス腱断裂:2:桜ヶ丘整形外科クリニック:2:高橋 美咲",
                                              "6:S-90:右肩腱板断裂:1:北斗総合病院::", "7::左手関節拘縮::::"}));

    // Chart 6 leaves the grid; before 反映 another workstation makes an estimate for it.
    auto g = Open(1, kId);
    DeleteChart(*g, 2);
    Exec("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) VALUES "
         "('E10','00000007',1,6,'202600020')");
    const QString before = CustomerTables();
    // The save's transaction is rolled back before the refusal is shown: another workstation
    // writes while it is up.
    Msgs().ExpectMsgWhile(902,
                          "カルテNo 6（右肩腱板断裂）は次の見積で使われているため、\r\n削除できません。\r\n\r\n"
                          "見積番号：202600020（全 1 件）",
                          [&] {
                              OnSecondWorkstation(DbPath(), {"UPDATE [顧客見積情報] SET [見積名称] = '義足' "
                                                             "WHERE [見積ID] = 'E10'"});
                          });
    g->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(CustomerTables(), before);
    EXPECT_EQ(One("SELECT [見積名称] FROM [顧客見積情報] WHERE [見積ID] = 'E10'"), "義足");
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(g->Updated());
}

// A customer branch that estimates name stays: 削除 refuses it before asking, naming the
// estimates. A new branch (枝番登録) is numbered above every branch the 顧客ID still holds in
// charts, insurance rows and estimates, so the charts of a branch deleted long ago are neither
// overwritten nor lent to the new one.
TEST_F(CustomerEditorTest, BranchesThatEstimatesNameStayAndBranchNumbersAreNeverReused)
{
    StoreKitamura();
    StoreCustomer(kId, 2, "202500012", "北村", "誠司", "ｷﾀﾑﾗ", "ｾｲｼﾞ", "男", "東京都", "千代田区");
    Exec("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[カルテ番号],[病名原因],[受注先],[編集者No]) "
         "VALUES ('00000007',2,1,'T-1','右大腿切断','都立病院',1),('00000007',3,1,'T-7','左下腿切断','区立病院',1)");
    // E2 was made for branch 2; branch 3 was deleted before, its chart and estimate E3 stayed.
    Exec("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) VALUES "
         "('E2','00000007',2,1,'202600002'),('E3','00000007',3,1,'202600003')");

    auto f = Open(2, kId, 2);
    Msgs().ExpectMsg(
        902, "この顧客は次の見積で使われているため、\r\n削除できません。\r\n\r\n見積番号：202600002（全 1 件）");
    f->cmdDel->click(); // no question 202
    Msgs().Verify();
    Msgs().SaveLastPng("frmCustomer_BranchInUse.png");
    EXPECT_FALSE(f->Updated());
    EXPECT_EQ(Branch(2).left(10), "202500012|");

    const QString oldBranch = ChartRows(kId, 3).join(",");
    auto g = Open(1, kId);
    g->txtAddr1->SetText("北一条西3丁目");
    Msgs().ExpectMsg(902, "保存しました。");
    g->cmdExec[1]->click();
    Msgs().Verify();
    EXPECT_EQ(g->CustSubId(), 4);
    EXPECT_EQ(ChartRows(kId, 4), ChartRows(kId, 1));
    EXPECT_EQ(ChartRows(kId, 3).join(","), oldBranch);
    EXPECT_EQ(Column("SELECT [顧客枝番] & ':' & [カルテNo] FROM [顧客見積情報] ORDER BY [見積ID]"),
              (QStringList{"2:1", "3:1"}));
}

// A new customer never takes a 顧客ID that stored rows carry: with the sequence behind them (a
// hand-edited or merged database), the draw passes over every ID of 顧客情報, 顧客カルテ, 顧客保険
// and 顧客見積情報 and the sequence moves past them. Here 00000008 has only a branch 2 (branch 1
// would have joined that person), 00000009 only the chart and insurance row of a deleted
// customer (they would have been overwritten) and 00000010 only an estimate.
TEST_F(CustomerEditorTest, NewCustomerIdPassesOverEveryIdStoredRowsCarry)
{
    StoreKitamura();
    StoreCustomer("00000008", 2, "202500013", "西", "和夫", "ﾆｼ", "ｶｽﾞｵ");
    Exec("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[病名原因],[編集者No]) "
         "VALUES ('00000009',1,1,'右膝靭帯損傷',1)");
    Exec("INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES ('00000009',1,1,2)");
    Exec("INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) VALUES "
         "('E1','00000010',1,1,'202500001')");
    Exec("UPDATE [採番] SET [最終値] = '00000007' WHERE [項目名] = '顧客ID'");
    // Every table that keeps a 顧客ID.
    const auto keyTables = [this] { return CustomerTables() + Snapshot("顧客見積情報"); };
    const QString before = keyTables();
    for (const auto &[name, id] : {std::pair{"花子", "00000011"}, {"次郎", "00000012"}}) {
        auto f = Open(0);
        f->txtName1->SetText("南");
        f->txtName2->SetText(QString::fromUtf8(name));
        EditChart(*f, 1, 0, [](frmCustomerChart &c) {
            EXPECT_EQ(c.txtChartNo->Text(), "1");
            c.txtDiseaseNm->SetText("左足関節変形");
        });
        Msgs().ExpectMsg(902);
        f->cmdExec[0]->click();
        Msgs().Verify();
        EXPECT_EQ(f->CustId(), QString::fromUtf8(id));
        EXPECT_EQ(One("SELECT [最終値] FROM [採番] WHERE [項目名] = '顧客ID'"), QString::fromUtf8(id));
        EXPECT_EQ(ChartRows(QString::fromUtf8(id), 1), QStringList{"1::左足関節変形::::"});
    }
    EXPECT_EQ(Column("SELECT [顧客ID] & '-' & [顧客枝番] FROM [顧客情報] ORDER BY 1"),
              (QStringList{"00000007-1", "00000008-2", "00000011-1", "00000012-1"}));
    // Without the two new customers every table is as it was.
    for (const char *table : {"顧客情報", "顧客カルテ", "顧客保険"})
        Exec(QStringLiteral("DELETE FROM [%1] WHERE [顧客ID] >= '00000011'").arg(QString::fromUtf8(table)));
    EXPECT_EQ(keyTables(), before);
}

// A new chart number past the top of its column (a carried-over カルテNo 2147483647) is refused
// with a message, never wrapped round to a negative number: no chart editor opens.
TEST_F(CustomerEditorTest, ChartNumberPastTheColumnsTopIsRefused)
{
    StoreKitamura();
    Exec("UPDATE [顧客カルテ] SET [カルテNo] = 2147483647 WHERE [顧客ID] = '00000007' AND [カルテNo] = 3");
    auto f = Open(1, kId);
    f->flxChart->SetRow(3);
    Msgs().ExpectMsg(901, "カルテNo が上限の 2147483647 に達しているため、新しいカルテを登録できません。");
    f->cmdViewChart->click();
    Msgs().Verify();
    Msgs().SaveLastPng("frmCustomer_ChartNoAtTop.png");
    EXPECT_EQ(GridColumn(f->flxChart, 1), (QStringList{"1", "2147483647", "0"}));
    EXPECT_FALSE(f->IsEdited());
}

// A save that breaks a rule of a table (here a unique index a merge tool left on 顧客枝番) is
// reported in Japanese, naming the table and the columns; the engine's own text goes to the log
// only.
TEST_F(CustomerEditorTest, BrokenTableRuleIsReportedInJapanese)
{
    StoreKitamura();
    Exec("CREATE UNIQUE INDEX [IX_merged] ON [顧客情報] ([顧客枝番])");
    const QString before = CustomerTables();
    auto f = Open(0);
    f->txtName1->SetText("南");
    f->txtName2->SetText("花子");
    Msgs().ExpectMsg(901, "「顧客情報」に 顧客枝番 が同じデータが既に登録されているため、保存できません。");
    f->cmdExec[0]->click();
    Msgs().Verify();
    Msgs().SaveLastPng("frmCustomer_KeyTaken.png");
    EXPECT_EQ(CustomerTables(), before);
    EXPECT_TRUE(f->isVisible());
    const QStringList log = LogMessages();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith("「顧客情報」に 顧客枝番 が同じデータが既に登録されているため、"
                                      "保存できません。"))
        << log.last().toStdString();
    EXPECT_TRUE(log.last().endsWith(" 詳細: UNIQUE constraint failed: 顧客情報.顧客枝番")) << log.last().toStdString();
}

TEST_F(CustomerEditorTest, LoadRefusesMissingKeyOrCustomer)
{
    Msgs().ExpectMsg(111, "顧客Idが無効です。");
    Open(1, "", 1, false);
    Msgs().ExpectMsg(121, "顧客が見つかりません。");
    Open(2, "00000099", 1, false);
}

} // namespace

// A save over a customer whose stored rows another workstation changed after the screen read
// them stores nothing and says so, naming the customer; re-opened, the screen saves. Each case
// is one write of the other workstation between the read and 反映.
TEST_F(CustomerEditorTest, SaveOverRowsChangedElsewhereStoresNothing)
{
    const QString refusal = clsReadStamp::ChangedText(QStringLiteral("顧客 00000007-1（北村　誠司）"));
    const struct {
        const char *name;
        QStringList other;
    } cases[] = {
        // A chart stored (no estimate); 反映 without a change of the screen.
        {"chart added",
         {"INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[病名原因],[編集者No]) "
          "VALUES ('00000007',1,4,'Bの右肩腱板断裂',1)"}},
        // The branch deleted and an insurance row stored for it: the screen's update would meet
        // no customer row.
        {"branch deleted",
         {"DELETE FROM [顧客情報] WHERE [顧客ID] = '00000007' AND [顧客枝番] = 1",
          "INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES ('00000007',1,4,12)"}},
        {"insurance row removed", {"DELETE FROM [顧客保険] WHERE [顧客ID] = '00000007' AND [項番] = 2"}},
        {"chart updated", {"UPDATE [顧客カルテ] SET [備考] = 'B' WHERE [顧客ID] = '00000007' AND [カルテNo] = 1"}},
        {"customer updated", {"UPDATE [顧客情報] SET [電話] = '011-000-0000' WHERE [顧客ID] = '00000007'"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM [顧客情報]");
        Exec("DELETE FROM [顧客保険]");
        Exec("DELETE FROM [顧客カルテ]");
        StoreKitamura();
        auto f = Open(1, kId);
        if (QString(c.name) != "chart added")
            f->txtAddr1->SetText("北一条西3丁目");
        OnSecondWorkstation(DbPath(), c.other);
        const QString stored = DatabaseText(Conn());
        Msgs().ExpectMsg(901, refusal);
        f->cmdExec[0]->click();
        Msgs().Verify();
        EXPECT_EQ(DatabaseText(Conn()), stored);
        EXPECT_FALSE(f->Updated());
        EXPECT_FALSE(f->Updated());
    }
    Msgs().SaveLastPng("frmCustomer_ChangedElsewhere.png");

    // Re-opened, the screen reads what is stored and saves over it.
    auto g = Open(1, kId);
    g->txtAddr1->SetText("北一条西3丁目");
    Msgs().ExpectMsg(902, "保存しました。");
    g->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(Branch(1).section('|', 2, 3), "北一条西3丁目|011-000-0000");
}

// A new chart's number is checked inside the save. Taken by a chart stored elsewhere since, the
// save is refused (above); named only by an estimate stored since (carried over without its
// chart), the new chart takes the next free number and the clerk is told which. Nothing stored
// is overwritten either way.
TEST_F(CustomerEditorTest, NewChartNeverTakesANumberStoredSince)
{
    StoreKitamura(); // charts 1 and 3
    auto typeChart = [&](frmCustomer &f, const QString &disease) {
        EditChart(f, 3, 0, [&](frmCustomerChart &c) {
            EXPECT_EQ(c.txtChartNo->Text(), "4");
            c.txtDiseaseNm->SetText(disease);
        });
    };
    // Another workstation's estimate editor stores chart 4 and estimate EB on it.
    auto f = Open(1, kId);
    typeChart(*f, "Aの左膝変形性関節症");
    OnSecondWorkstation(DbPath(), {"INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[病名原因],[編集者No]) "
                                   "VALUES ('00000007',1,4,'Bの右肩腱板断裂',1)",
                                   "INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) "
                                   "VALUES ('EB','00000007',1,4,'202600030')"});
    const QString stored = DatabaseText(Conn());
    Msgs().ExpectMsg(901, clsReadStamp::ChangedText(QStringLiteral("顧客 00000007-1（北村　誠司）")));
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(DatabaseText(Conn()), stored);
    EXPECT_EQ(One("SELECT [病名原因] FROM [顧客カルテ] WHERE [顧客ID] = '00000007' AND [カルテNo] = 4"),
              "Bの右肩腱板断裂");

    // Only an estimate names chart 4 (its chart went with carried-over data).
    Exec("DELETE FROM [顧客カルテ] WHERE [カルテNo] = 4");
    Exec("DELETE FROM [顧客見積情報]");
    auto g = Open(1, kId);
    typeChart(*g, "Aの左膝変形性関節症");
    OnSecondWorkstation(DbPath(), {"INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) "
                                   "VALUES ('EB','00000007',1,4,'202600030')"});
    Msgs().ExpectMsg(902, "カルテNo 4 はほかの画面または端末で使われたため、新しいカルテ（Aの左膝変形性関節症）は"
                          "カルテNo 5 で登録します。");
    Msgs().ExpectMsg(902, "保存しました。");
    g->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(Column("SELECT [カルテNo] & ':' & [病名原因] FROM [顧客カルテ] ORDER BY [カルテNo]"),
              (QStringList{"1:左大腿骨頸部骨折", "3:右アキレス腱断裂", "5:Aの左膝変形性関節症"}));
    EXPECT_EQ(Column("SELECT [見積ID] & ':' & [カルテNo] FROM [顧客見積情報]"), QStringList{"EB:4"});

    // An estimate carried over with a higher カルテNo since takes nothing from a number still
    // free: the new chart keeps the number it was shown, without a word.
    Exec("DELETE FROM [顧客カルテ] WHERE [カルテNo] = 5");
    Exec("DELETE FROM [顧客見積情報]");
    auto h = Open(1, kId);
    typeChart(*h, "Aの左膝変形性関節症");
    OnSecondWorkstation(DbPath(), {"INSERT INTO [顧客見積情報] ([見積ID],[顧客ID],[顧客枝番],[カルテNo],[見積番号]) "
                                   "VALUES ('EC','00000007',1,40000,'202600031')"});
    Msgs().ExpectMsg(902, "保存しました。");
    h->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(Column("SELECT [カルテNo] & ':' & [病名原因] FROM [顧客カルテ] ORDER BY [カルテNo]"),
              (QStringList{"1:左大腿骨頸部骨折", "3:右アキレス腱断裂", "4:Aの左膝変形性関節症"}));
}

// The questions of the save (909 for an equal stored customer, 909 for an institution stored
// under another name) come while nothing is held: another workstation and another program store
// at once meanwhile, and the save then stores with the answers.
TEST_F(CustomerEditorTest, QuestionsOfTheSaveAreAskedWithNothingHeld)
{
    StoreCustomer("00000001", 1, "202600001", "北村", "誠司", "ｷﾀﾑﾗ", "ｾｲｼﾞ");
    auto f = Open(0);
    TypeKitamuraAsStored(*f);
    EditChart(*f, 1, 0, [](frmCustomerChart &c) {
        c.txtOrderCd->SetText("H777");
        c.txtOrderNm->SetText("北斗東病院");
    });
    Exec("INSERT INTO [受注先] ([受注先No],[受注先コード],[受注先],[順番],[有効Flg]) VALUES "
         "(9,'H777','北斗東総合病院','20250105000000',0)");
    int othersSaved = 0;
    const auto othersSaveAtOnce = [&] {
        EXPECT_EQ(Conn()->TransLevel(), 0);
        EXPECT_NO_THROW(
            OnSecondWorkstation(DbPath(), {"UPDATE [顧客情報] SET [備考] = '別の端末' WHERE [顧客ID] = '00000001'"}));
        const SqliteShellResult shell =
            RunSqliteShell(DbPath(), "UPDATE 受注先 SET 電話 = '011-000-0000' WHERE 受注先No = 9;");
        EXPECT_EQ(shell.ExitCode, 0) << shell.Out.toStdString();
        ++othersSaved;
    };
    Msgs().ExpectMsgWhile(909, QString(), othersSaveAtOnce); // an equal customer: Yes, a new branch
    Msgs().ExpectMsgWhile(909, QString(), othersSaveAtOnce); // the institution: Yes, the master's name
    Msgs().ExpectMsg(902);
    f->cmdExec[0]->click();
    Msgs().Verify();
    EXPECT_EQ(othersSaved, 2);
    EXPECT_EQ(Column("SELECT [顧客ID] & '-' & [顧客枝番] & ':' & [備考] FROM [顧客情報] ORDER BY [顧客枝番]"),
              (QStringList{"00000001-1:別の端末", "00000001-2:"}));
    EXPECT_EQ(ChartRows("00000001", 2), QStringList{"1:::9:北斗東総合病院::"});
}

// The answer to 909 (the typed customer is a branch of the stored one) holds only for the stored
// customer it was given on: where another workstation changes that customer's names or deletes it
// while the question is up, はい stores nothing (no new customer either) and says so; every table
// stays as the other workstation left it. Saved again, nothing stored matches any longer: a new
// customer, without the question.
TEST_F(CustomerEditorTest, BranchAnswerOverACustomerChangedMeanwhileStoresNothing)
{
    const struct {
        const char *what;
        const char *elsewhere;
    } cases[] = {
        {"its 名前2 changed", "UPDATE [顧客情報] SET [名前2] = '誠' WHERE [顧客ID] = '00000001'"},
        {"deleted", "DELETE FROM [顧客情報] WHERE [顧客ID] = '00000001'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Exec("DELETE FROM [顧客情報]");
        StoreCustomer("00000001", 1, "202600001", "北村", "誠司", "ｷﾀﾑﾗ", "ｾｲｼﾞ");
        auto f = Open(0);
        TypeKitamuraAsStored(*f);
        QString stored;
        Msgs().ExpectMsgWhile(909, QString(), [&] {
            OnSecondWorkstation(DbPath(), {c.elsewhere});
            stored = DatabaseText(Conn());
        });
        Msgs().ExpectMsg(901, clsReadStamp::ChangedText("顧客 00000001-1（北村　誠司）"));
        f->cmdExec[0]->click();
        Msgs().Verify();
        EXPECT_EQ(DatabaseText(Conn()), stored);
        EXPECT_FALSE(f->Updated());

        Msgs().ExpectMsg(902);
        f->cmdExec[0]->click();
        Msgs().Verify();
        EXPECT_EQ(Column("SELECT [名前1] & [名前2] FROM [顧客情報] WHERE [顧客ID] <> '00000001'"),
                  QStringList{"北村誠司"});
        Exec("DELETE FROM [顧客情報]");
    }
}
