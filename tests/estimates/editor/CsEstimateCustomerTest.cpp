// The basic-information tab of the estimate screen: the era entry of the birth date, the names
// with the customer picker (and its 見積詳細), the chart picker, the postal-code look-ups, the
// prefecture, the ordering institution with its doctors, the typed product code, the life end
// date, and the billing grid.
#include "estimates/editor/CsEstimateFixture.h"

#include "core/basMain.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"
#include "ui/frmSelectList.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

namespace {

const QString kCustomerSaveQuestion = QStringLiteral("見積は変更されています。保存しますか？");
const QString kEraHint = QStringLiteral("和暦入力_例_h010401");

class CsEstimateCustomerTest : public CsEstimateFixture {
protected:
    void SetUp() override
    {
        CsEstimateFixture::SetUp();
        Exec(
            "INSERT INTO [顧客情報] ([顧客ID],[顧客枝番],[顧客番号],[名前1],[名前2],[フリガナ1],[フリガナ2],[生年月日],"
            "[郵便番号],[都道府県],[市区郡],[住所1],[電話],[価格区分],[被保険者名],[編集者No]) VALUES "
            "('00000101',1,'202600001','北村','健一','ｷﾀﾑﾗ','ｹﾝｲﾁ',#1958/07/21#,'060-0042','北海道','札幌市中央区',"
            "'大通西10丁目','011-231-4455','大人','北村 一郎',1),"
            "('00000102',1,'202600002','北村','健二','ｷﾀﾑﾗ','ｹﾝｼﾞ',#1961/02/03#,'070-0031','北海道','旭川市',"
            "'一条通','0166-22-1234','大人','',1),"
            "('00000103',1,'202600003','南','花子','ﾐﾅﾐ','ﾊﾅｺ',NULL,'','','','','','中人','',1)");
        // 北村 健一: 社保, 生活保護 and 自己負担, one chart; 北村 健二: two charts.
        Exec("INSERT INTO [顧客保険] ([顧客ID],[顧客枝番],[項番],[法別No]) VALUES "
             "('00000101',1,1,1),('00000101',1,2,10),('00000101',1,3,99),('00000102',1,1,2)");
        Exec("INSERT INTO [受注先] ([受注先No],[受注先コード],[受注先],[順番],[有効Flg]) VALUES "
             "(1,'H001','北斗総合病院','20250101000003',0),(2,'H002','桜ヶ丘整形外科クリニック','20250101000002',0),"
             "(3,'H010','北斗リハビリテーション病院','20250101000001',0)");
        Exec("INSERT INTO [主治医] ([主治医No],[主治医コード],[主治医],[順番],[受注先No],[有効Flg]) VALUES "
             "(1,'00001','佐藤 健一','20250101000001',1,0),(2,'00002','高橋 美咲','20250101000002',2,0),"
             "(3,'00003','田中 誠','20250101000003',3,0)");
        Exec("INSERT INTO [顧客カルテ] ([顧客ID],[顧客枝番],[カルテNo],[カルテ番号],[病名原因],[受注先No],[受注先],"
             "[主治医No],[主治医]) VALUES "
             "('00000101',1,1,'K-100','左大腿骨頸部骨折',1,'北斗総合病院',1,'佐藤 健一'),"
             "('00000102',1,1,'K-201','右変形性膝関節症',2,'桜ヶ丘整形外科クリニック',2,'高橋 美咲'),"
             "('00000102',1,2,'K-202','脳梗塞後遺症',0,'',0,'')");
        Exec("INSERT INTO [都道府県] ([都道府県],[市区郡],[順番]) VALUES "
             "('北海道','札幌市中央区','20250101000000'),('北海道','旭川市','20250102000000'),"
             "('東京都','千代田区','20250103000000')");
        Exec("INSERT INTO [郵便番号簿] ([郵便番号],[都道府県名],[市区町村名],[町域名]) VALUES "
             "('0600001','北海道','札幌市中央区','北一条西'),('0600042','北海道','札幌市中央区','大通西'),"
             "('0700031','北海道','旭川市','一条通'),('1000001','東京都','千代田区','千代田'),"
             "('1234567','東京都','千代田区','丸の内')");
        // Billing parties: C003 withdrawn. 社保 links C001, C003 and C004; 自費 is a 法別 of its own.
        Exec("INSERT INTO [請求先] ([請求先No],[請求先コード],[請求先],[順番],[有効Flg]) VALUES "
             "(1,'C001','全国健康保険協会北海道支部','20250101000001',0),(2,'C002','札幌市役所','20250101000002',0),"
             "(3,'C003','旧基金','20250101000003',1),(4,'C004','共済組合連合会','20250101000004',0)");
        Exec("INSERT INTO [法別請求対応] ([法別No],[請求先No],[順番]) VALUES "
             "(1,4,'20250101000001'),(1,3,'20250101000002'),(1,1,'20250101000003')");
        Exec("INSERT INTO [法別] ([法別No],[法別],[順番],[有効Flg]) VALUES (20,'自費','20000101000050',0)");
        Exec("UPDATE [法別] SET [有効Flg] = 1 WHERE [法別No] = 6");
    }
    void TearDown() override
    {
        frmSelectList::SetEstimateDetailOpener({});
        CsEstimateFixture::TearDown();
    }

    void Exec(const char *sql) { Conn()->Execute(QString::fromUtf8(sql)); }

    static QString Cell(const frmCsEstimate &f, int row, int col) { return f.flxIns->TextMatrix(row, col); }
    // The billing row as 法別No|保険名|請求先No|請求先ｺｰﾄﾞ|請求先.
    static QString BillingRow(const frmCsEstimate &f, int row)
    {
        QStringList cells;
        for (int c = frmCsEstimate::BcInsNo; c <= frmCsEstimate::BcClaimNm; ++c)
            cells << Cell(f, row, c);
        return cells.join(QLatin1Char('|'));
    }
    // Leaves the billing grid for another control.
    static void LeaveGrid(frmCsEstimate &f)
    {
        f.flxIns->setFocus();
        f.txtTelNo->setFocus();
    }
};

// The era box: a valid entry becomes the birth date with age and era text, an impossible date is
// dropped silently, other texts are refused with the typed text in front; the hint comes back.
TEST_F(CsEstimateCustomerTest, EraEntrySetsTheBirthDate)
{
    auto f = Open(0);
    EXPECT_EQ(f->txtEra->Text(), kEraHint);
    struct Case {
        QString typed, birth, age, era;
        bool refused;
        bool noDate = false;
    };
    const Case cases[] = {
        {QStringLiteral("R010501"), QStringLiteral("2019/05/01"), QStringLiteral("6"),
         QStringLiteral("令和1年05月01日"), false},
        {QStringLiteral("s330721"), QStringLiteral("1958/07/21"), QStringLiteral("67"),
         QStringLiteral("昭和33年07月21日"), false},
        // Full width, as the box gets it with the input method on.
        {QStringLiteral("ｈ０１０７２１"), QStringLiteral("1989/07/21"), QStringLiteral("36"),
         QStringLiteral("平成1年07月21日"), false},
        {QStringLiteral("Ｈ010721"), QStringLiteral("1989/07/21"), QStringLiteral("36"),
         QStringLiteral("平成1年07月21日"), false},
        // The era's span is not checked.
        {QStringLiteral("h990101"), QStringLiteral("2087/01/01"), QStringLiteral("0"),
         QStringLiteral("令和69年01月01日"), false},
        // A month 32, a 30 February: refused as every date box refuses a date that does not
        // exist (message 101 naming the box and the form it reads), the birth date stays.
        {QStringLiteral("h013245"), QStringLiteral("2087/01/01"), QStringLiteral("0"),
         QStringLiteral("令和69年01月01日"), false, true},
        {QStringLiteral("s350230"), QStringLiteral("2087/01/01"), QStringLiteral("0"),
         QStringLiteral("令和69年01月01日"), false, true},
        {QStringLiteral("x010203"), QStringLiteral("2087/01/01"), QStringLiteral("0"),
         QStringLiteral("令和69年01月01日"), true},
        {QStringLiteral("h1"), QStringLiteral("2087/01/01"), QStringLiteral("0"), QStringLiteral("令和69年01月01日"),
         true},
        {QStringLiteral("hab0203"), QStringLiteral("2087/01/01"), QStringLiteral("0"),
         QStringLiteral("令和69年01月01日"), true},
    };
    for (const Case &c : cases) {
        if (c.refused)
            Msgs().ExpectBox(c.typed + QStringLiteral("は日付として入力できません。 h010203 のように入力してください"));
        if (c.noDate)
            Msgs().ExpectMsg(101, QStringLiteral("「生年月日」に正しい和暦の日付（h010203）を入力して下さい。"));
        ScreenDriving::Visit(f->txtEra, f->txtTelNo, [&] {
            EXPECT_EQ(f->txtEra->Text(), QString()); // entering empties the hint
            Type(f->txtEra, c.typed);
        });
        Msgs().Verify();
        EXPECT_EQ(f->idtBirth->Value(), c.birth) << c.typed.toStdString();
        EXPECT_EQ(f->lblAge->text(), c.age) << c.typed.toStdString();
        EXPECT_EQ(f->lblEra->text(), c.era) << c.typed.toStdString();
        EXPECT_EQ(f->txtEra->Text(), kEraHint);
    }
    // Emptying the birth date empties both labels.
    ScreenDriving::Visit(f->idtBirth, f->txtTelNo, [&] { f->idtBirth->setText(QString()); });
    EXPECT_EQ(f->lblAge->text(), QString());
    EXPECT_EQ(f->lblEra->text(), QString());
}

// Names: an unchanged leave and the family name alone search nothing; both names open the
// customer list (shown for one match too); the picked customer comes with its insurance laws as
// billing rows and its only chart, is not searched again from the names, and is not dropped
// unasked on closing.
TEST_F(CsEstimateCustomerTest, NamesFindTheCustomerWithBillingRowsAndChart)
{
    auto f = Open(0);
    QSignalSpy products(f->cmdProductSelect, &QPushButton::clicked);
    ScreenDriving::Visit(f->txtName1, f->txtTelNo, [] {});
    ScreenDriving::Visit(f->txtName1, f->txtTelNo, [&] { f->txtName1->SetText(QStringLiteral("北村")); });
    EXPECT_EQ(f->lblName->text(), QStringLiteral("北村"));

    // 氏名に同じ: the insured name follows the names.
    f->optIns[1]->click();
    EXPECT_FALSE(f->txtInsured->isEnabled());
    EXPECT_EQ(f->txtInsured->Text(), QStringLiteral("北村"));
    ExpectPicker(QStringLiteral("顧客"), {QStringLiteral("202600001"), QStringLiteral("202600002")}, 3,
                 QStringLiteral("202600001"));
    ScreenDriving::Visit(f->txtName2, f->txtTelNo, [&] { f->txtName2->SetText(QStringLiteral("健")); });
    Msgs().Verify();

    EXPECT_EQ(f->lblCsId->text(), QStringLiteral("00000101"));
    EXPECT_EQ(f->lblCsNo->text(), QStringLiteral("202600001"));
    EXPECT_EQ(f->txtName2->Text(), QStringLiteral("健一"));
    EXPECT_EQ(f->lblName->text(), QStringLiteral("北村　健一"));
    // A shown customer takes its own insured name, typed.
    EXPECT_TRUE(f->optIns[0]->isChecked());
    EXPECT_TRUE(f->txtInsured->isEnabled());
    EXPECT_EQ(f->txtInsured->Text(), QStringLiteral("北村 一郎"));
    EXPECT_EQ(BillingRow(*f, 1), QStringLiteral("1|社保|||"));
    EXPECT_EQ(BillingRow(*f, 2), QStringLiteral("10|生活保護|||"));
    EXPECT_EQ(BillingRow(*f, 3), QStringLiteral("99|自己負担|||"));
    EXPECT_EQ(BillingRow(*f, 4), QStringLiteral("||||"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f->numAskPrice[i]->Value(), QStringLiteral("0"));
        EXPECT_EQ(f->numPayPrice[i]->Value(), QStringLiteral("0"));
        EXPECT_TRUE(f->numAskPrice[i]->isEnabled());
    }
    EXPECT_FALSE(f->numAskPrice[3]->isEnabled());
    EXPECT_TRUE(f->numPartialPayment->isEnabled());
    EXPECT_EQ(f->txtChartCd->Text(), QStringLiteral("K-100"));
    EXPECT_EQ(f->txtOrderCd->Text(), QStringLiteral("H001"));
    EXPECT_EQ(f->cboDoctor->currentText(), QStringLiteral("佐藤 健一"));

    // A numbered customer is not searched again from its names.
    ScreenDriving::Visit(f->txtName2, f->txtTelNo, [&] { f->txtName2->SetText(QStringLiteral("健二")); });
    EXPECT_EQ(f->lblName->text(), QStringLiteral("北村　健二"));
    EXPECT_EQ(products.count(), 0);

    // The typed product code presses the template picker only when it changed to a code.
    ScreenDriving::Visit(f->txtProductCd, f->txtTelNo, [] {});
    ScreenDriving::Visit(f->txtProductCd, f->txtTelNo, [&] { f->txtProductCd->SetText(QStringLiteral("KA-01")); });
    EXPECT_EQ(products.count(), 1);
    ScreenDriving::Visit(f->txtProductCd, f->txtTelNo, [&] { f->txtProductCd->SetText(QString()); });
    EXPECT_EQ(products.count(), 1);

    // The picked customer is unsaved: closing asks.
    Msgs().ExpectMsg(201, kCustomerSaveQuestion, vbNo);
    EXPECT_TRUE(TryClose(*f));
}

// 見積詳細 in the customer list replaces the screen by the chosen estimate in edit mode; with
// unsaved changes it asks first, and Cancel keeps the screen.
TEST_F(CsEstimateCustomerTest, EstimateDetailOpensTheEstimateAfterAsking)
{
    const QString stored = StoreEstimate();
    frmSelectList::SetEstimateDetailOpener([&](QWidget *, const QString &n1, const QString &n2, QString &estId) {
        EXPECT_EQ(n1 + QLatin1Char('/') + n2, QStringLiteral("見本/太郎"));
        estId = stored;
        return true;
    });
    auto f = Open(0);
    f->txtName1->SetText(QStringLiteral("見本"));
    f->txtName2->SetText(QStringLiteral("太郎"));
    const auto detail = [this] {
        Msgs().ExpectModal(QStringLiteral("frmSelectList"), [](QDialog *d) {
            auto *p = static_cast<frmSelectList *>(d);
            EXPECT_EQ(p->flxData->Rows(), 2); // one customer, still listed
            p->cbEstDetail->click();
            return int(QDialog::Rejected);
        });
    };
    detail();
    Msgs().ExpectMsg(201, kCustomerSaveQuestion, vbCancel);
    f->cmdCustSelect->click();
    Msgs().Verify();
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_EQ(f->txtName1->Text(), QStringLiteral("見本"));
    EXPECT_EQ(f->lblCsNo->text(), QStringLiteral("(自動採番)"));

    detail();
    Msgs().ExpectMsg(201, kCustomerSaveQuestion, vbNo);
    f->cmdCustSelect->click();
    Msgs().Verify();
    EXPECT_EQ(f->EditMode(), 1);
    EXPECT_EQ(f->EstId(), stored);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成（編集）"));
    EXPECT_FALSE(f->IsEdited());
}

// The chart picker: idle without a stored customer; a customer with two charts keeps the chart
// fields until one is picked; a typed chart number that leaves one chart takes it at once.
TEST_F(CsEstimateCustomerTest, ChartPickerListsTheCustomersCharts)
{
    auto f = Open(0);
    f->txtChartCd->SetText(QStringLiteral("K-9"));
    f->cmdChartSelect->click(); // no customer: nothing, no list
    EXPECT_EQ(f->txtChartCd->Text(), QStringLiteral("K-9"));

    f->txtName1->SetText(QStringLiteral("北村"));
    f->txtName2->SetText(QStringLiteral("健二"));
    ExpectPicker(QStringLiteral("顧客"), {QStringLiteral("202600002")}, 3, QStringLiteral("202600002"));
    f->cmdCustSelect->click();
    Msgs().Verify();
    EXPECT_EQ(f->lblCsNo->text(), QStringLiteral("202600002"));
    EXPECT_EQ(f->txtChartCd->Text(), QStringLiteral("K-9"));
    EXPECT_EQ(BillingRow(*f, 1), QStringLiteral("2|国保|||"));
    EXPECT_EQ(BillingRow(*f, 2), QStringLiteral("||||"));

    f->txtChartCd->SetText(QString());
    ExpectPicker(QStringLiteral("顧客カルテ"), {QStringLiteral("K-201"), QStringLiteral("K-202")}, 4,
                 QStringLiteral("K-202"));
    f->cmdChartSelect->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtChartCd->Text(), QStringLiteral("K-202"));
    EXPECT_EQ(f->txtDiseaseNm->Text(), QStringLiteral("脳梗塞後遺症"));
    EXPECT_EQ(f->txtOrderCd->Text(), QString()); // no institution

    // A chart number that shows nothing (a full-width blank) is no condition: both charts listed.
    f->txtChartCd->SetText(QStringLiteral("　"));
    ExpectPicker(QStringLiteral("顧客カルテ"), {QStringLiteral("K-201"), QStringLiteral("K-202")}, 4,
                 QStringLiteral("K-202"));
    f->cmdChartSelect->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtChartCd->Text(), QStringLiteral("K-202"));

    f->txtChartCd->SetText(QStringLiteral("K-20_")); // "_" is matched as itself
    f->cmdChartSelect->click();
    EXPECT_EQ(f->txtDiseaseNm->Text(), QStringLiteral("脳梗塞後遺症"));
    f->txtChartCd->SetText(QStringLiteral("K-201"));
    f->cmdChartSelect->click();
    EXPECT_EQ(f->txtDiseaseNm->Text(), QStringLiteral("右変形性膝関節症"));
    EXPECT_EQ(f->txtOrderCd->Text(), QStringLiteral("H002"));
    EXPECT_EQ(f->cboDoctor->currentText(), QStringLiteral("高橋 美咲"));
}

// Postal codes: a typed code is searched without its hyphen (LIKE characters as themselves) and
// a single match taken; 〒 with only a prefecture lists its codes; a prefecture changed by hand
// empties city and lines and offers its cities.
TEST_F(CsEstimateCustomerTest, PostalCodesAndPrefecture)
{
    auto f = Open(0);
    ScreenDriving::Visit(f->txtZip, f->txtTelNo, [&] { f->txtZip->SetText(QStringLiteral("1_3")); }); // matches nothing
    EXPECT_EQ(f->cboPref->currentText(), QString());
    f->txtAddr2->SetText(QStringLiteral("3階"));
    ScreenDriving::Visit(f->txtZip, f->txtTelNo, [&] { f->txtZip->SetText(QStringLiteral("123-45")); });
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("123-4567"));
    EXPECT_EQ(f->cboPref->currentText(), QStringLiteral("東京都"));
    EXPECT_EQ(f->cboCity->currentText(), QStringLiteral("千代田区"));
    EXPECT_EQ(f->txtAddr1->Text(), QStringLiteral("丸の内"));
    EXPECT_EQ(f->txtAddr2->Text(), QString());

    // Only a prefecture: its codes are listed; the one chosen fills the address.
    WidgetKit::SetComboText(f->cboPref, QStringLiteral("北海道"));
    WidgetKit::SetComboText(f->cboCity, QString());
    f->txtAddr1->SetText(QString());
    ExpectPicker(QStringLiteral("郵便番号"),
                 {QStringLiteral("0600001"), QStringLiteral("0600042"), QStringLiteral("0700031")}, 1,
                 QStringLiteral("0700031"));
    f->cmdSetZip->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtZip->Text(), QStringLiteral("070-0031"));
    EXPECT_EQ(f->cboCity->currentText(), QStringLiteral("旭川市"));
    EXPECT_EQ(f->txtAddr1->Text(), QStringLiteral("一条通"));

    f->txtAddr2->SetText(QStringLiteral("8丁目"));
    ScreenDriving::Visit(f->cboPref, f->txtTelNo, [] {}); // unchanged
    EXPECT_EQ(f->txtAddr2->Text(), QStringLiteral("8丁目"));
    ScreenDriving::Visit(f->cboPref, f->txtTelNo, [&] { f->cboPref->setEditText(QStringLiteral("東京都")); });
    EXPECT_EQ(f->cboCity->currentText(), QString());
    EXPECT_EQ(f->txtAddr1->Text(), QString());
    EXPECT_EQ(f->txtAddr2->Text(), QString());
    ASSERT_EQ(f->cboCity->count(), 1);
    EXPECT_EQ(f->cboCity->itemText(0), QStringLiteral("千代田区"));
}

// The ordering institution: a typed code refills the doctors of the institutions it begins and
// opens the picker (a single match is taken); the doctor text stays throughout.
TEST_F(CsEstimateCustomerTest, InstitutionKeepsTheDoctorText)
{
    auto f = Open(0);
    f->cboDoctor->setEditText(QStringLiteral("山田 太郎"));
    ScreenDriving::Visit(f->txtOrderCd, f->txtTelNo, [] {}); // unchanged: nothing
    ExpectPicker(QStringLiteral("受注先"), {QStringLiteral("H001"), QStringLiteral("H002")}, 2, QStringLiteral("H002"));
    ScreenDriving::Visit(f->txtOrderCd, f->txtTelNo, [&] { f->txtOrderCd->SetText(QStringLiteral("H00")); });
    Msgs().Verify();
    EXPECT_EQ(f->txtOrderCd->Text(), QStringLiteral("H002"));
    EXPECT_EQ(f->txtOrderNm->Text(), QStringLiteral("桜ヶ丘整形外科クリニック"));
    EXPECT_EQ(f->cboDoctor->currentText(), QStringLiteral("山田 太郎"));
    ASSERT_EQ(f->cboDoctor->count(), 1);
    EXPECT_EQ(f->cboDoctor->itemText(0), QStringLiteral("高橋 美咲"));

    ScreenDriving::Visit(f->txtOrderCd, f->txtTelNo, [&] { f->txtOrderCd->SetText(QStringLiteral("H01")); });
    EXPECT_EQ(f->txtOrderNm->Text(), QStringLiteral("北斗リハビリテーション病院"));
    EXPECT_EQ(f->cboDoctor->currentText(), QStringLiteral("山田 太郎"));
    EXPECT_EQ(f->cboDoctor->itemText(0), QStringLiteral("田中 誠"));
}

// 耐用年数 gives the end date from the working date of the change; 0 leaves it.
TEST_F(CsEstimateCustomerTest, LifeYearsGiveTheEndDate)
{
    auto f = Open(0);
    gSysDate = QDate(2024, 2, 29);
    f->numLifeYear->SetValue(3.0);
    EXPECT_EQ(f->idtLifeEnd->Value(), QStringLiteral("2027/02/28"));
    f->numLifeYear->SetValue(0.0);
    EXPECT_EQ(f->idtLifeEnd->Value(), QStringLiteral("2027/02/28"));
    gSysDate = QDate(2026, 4, 1);
    ScreenDriving::Visit(f->numLifeYear, f->txtTelNo, [&] { Type(f->numLifeYear, QStringLiteral("5")); });
    EXPECT_EQ(f->idtLifeEnd->Value(), QStringLiteral("2031/04/01"));
}

// The billing grid: the 法別 lists (row 4 only 自己負担), the party lists by 法別 and the
// self-pay choices, chosen and typed codes, the refused columns, and 内金額 following the
// billing rows when the grid is left.
TEST_F(CsEstimateCustomerTest, BillingGridListsAndParties)
{
    using F = frmCsEstimate;
    auto f = Open(0);
    f->txtName1->SetText(QStringLiteral("北村"));
    f->txtName2->SetText(QStringLiteral("健一"));
    f->txtInsured->SetText(QStringLiteral("北村 一郎"));

    EXPECT_EQ(ScreenDriving::CellChoices(f->flxIns, 4, F::BcInsNm),
              (QStringList{QString(), QStringLiteral("自己負担")}));
    const QStringList insChoices = ScreenDriving::CellChoices(f->flxIns, 1, F::BcInsNm);
    EXPECT_EQ(insChoices.size(), 16); // the empty entry and the 15 valid 法別, by 順番
    EXPECT_EQ(insChoices.mid(0, 3), (QStringList{QString(), QStringLiteral("自己負担"), QStringLiteral("自費")}));
    EXPECT_FALSE(insChoices.contains(QStringLiteral("船員")));
    for (int col : {0, int(F::BcInsNo), int(F::BcClaimNo)})
        EXPECT_FALSE(f->flxIns->EditCell(1, col)) << col;

    // No 法別: every valid party, newest first; a 法別: only its valid links.
    EXPECT_EQ(ScreenDriving::CellChoices(f->flxIns, 1, F::BcClaimCd).mid(1),
              (QStringList{QStringLiteral("C004"), QStringLiteral("C002"), QStringLiteral("C001")}));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 1, F::BcInsNm, QStringLiteral("社保")));
    EXPECT_EQ(BillingRow(*f, 1), QStringLiteral("1|社保|||"));
    EXPECT_EQ(ScreenDriving::CellChoices(f->flxIns, 1, F::BcClaimCd),
              (QStringList{QString(), QStringLiteral("C004"), QStringLiteral("C001")}));

    struct Step {
        int row;
        QString code, expected;
    };
    const Step steps[] = {
        {1, QStringLiteral("C001"), QStringLiteral("1|社保|1|C001|全国健康保険協会北海道支部")},
        // A typed code outside the list that names one valid party.
        {1, QStringLiteral("C002"), QStringLiteral("1|社保|2|C002|札幌市役所")},
        // The code of a withdrawn party: no party, the code stays.
        {1, QStringLiteral("C003"), QStringLiteral("1|社保||C003|")},
        {1, QStringLiteral("C004"), QStringLiteral("1|社保|4|C004|共済組合連合会")},
        {1, QString(), QStringLiteral("1|社保|||")},
    };
    for (const Step &s : steps) {
        ASSERT_TRUE(ScreenDriving::EditCell(f->flxIns, s.row, F::BcClaimCd, s.code)) << s.code.toStdString();
        EXPECT_EQ(BillingRow(*f, s.row), s.expected) << s.code.toStdString();
    }

    // 自費: the customer's own names.
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, F::BcInsNm, QStringLiteral("自費")));
    EXPECT_EQ(ScreenDriving::CellChoices(f->flxIns, 2, F::BcClaimCd),
              (QStringList{QStringLiteral("氏名"), QStringLiteral("被保険者名"), QStringLiteral("直接入力")}));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, F::BcClaimCd, QStringLiteral("氏名")));
    EXPECT_EQ(BillingRow(*f, 2), QStringLiteral("20|自費|||北村　健一"));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, F::BcClaimCd, QStringLiteral("被保険者名")));
    EXPECT_EQ(BillingRow(*f, 2), QStringLiteral("20|自費|||北村 一郎"));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, F::BcClaimCd, QStringLiteral("直接入力")));
    ASSERT_TRUE(ScreenDriving::TypeInCell(f->flxIns, 2, F::BcClaimNm, QStringLiteral("北村 花子")));
    EXPECT_EQ(BillingRow(*f, 2), QStringLiteral("20|自費|||北村 花子"));

    // 内金額 is open while a billing row is left behind; the empty 保険名 takes the rows out and
    // leaves their party cells.
    LeaveGrid(*f);
    EXPECT_TRUE(f->numPartialPayment->isEnabled());
    f->numPartialPayment->SetValue(3000.0);
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 1, F::BcInsNm, QString()));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, F::BcInsNm, QString()));
    EXPECT_EQ(BillingRow(*f, 2), QStringLiteral("||||北村 花子"));
    LeaveGrid(*f);
    EXPECT_FALSE(f->numPartialPayment->isEnabled());
    // Its value stays either way: the advance payment the clerk typed is not lost with the claim
    // rows (it used to follow claim 1's emptied 領収金額 to 0); it goes into claim 1 again once
    // there is one.
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("3000"));

    // Grid edits are changes no tracker sees.
    Msgs().ExpectMsg(201, kCustomerSaveQuestion, vbNo);
    EXPECT_TRUE(TryClose(*f));
}

// 内金額 keeps what was typed through every reset of the claim rows (a customer picked, the
// billing rows emptied and the grid left) and is claim 1's 領収金額 whenever there is a claim 1:
// on the print tab, in its sum and in the claims the save stores. Once claim 1's payer holds it,
// the money stays with that payer: another payer in claim 1 does not take it.
TEST_F(CsEstimateCustomerTest, PartialPaymentSurvivesClaimRowResets)
{
    using F = frmCsEstimate;
    auto f = Open(0);
    const auto claim1 = [&] { return CsEstimateProbe::ClaimInput(*f).value(0).PayPrice; };
    f->numPartialPayment->SetValue(5000.0);
    f->txtName1->SetText(QStringLiteral("北村"));
    f->txtName2->SetText(QStringLiteral("健一"));
    ExpectPicker(QStringLiteral("顧客"), {QStringLiteral("202600001")}, 3, QStringLiteral("202600001"));
    f->cmdCustSelect->click();
    Msgs().Verify();
    ASSERT_EQ(BillingRow(*f, 3), QStringLiteral("99|自己負担|||"));
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("5000"));
    EXPECT_EQ(f->numPayPrice[0]->Value(), QStringLiteral("5000"));
    EXPECT_EQ(f->numPayPrice[1]->Value(), QStringLiteral("0"));
    EXPECT_EQ(f->lblPayPrice->text(), QStringLiteral("5,000"));
    EXPECT_EQ(claim1(), QStringLiteral("5000"));

    // Every billing row taken out and the grid left: 内金額 closes and keeps its value.
    for (int r = 1; r <= 3; ++r)
        ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, r, F::BcInsNm, QString()));
    LeaveGrid(*f);
    EXPECT_FALSE(f->numPartialPayment->isEnabled());
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("5000"));
    EXPECT_EQ(f->lblPayPrice->text(), QStringLiteral("0"));
    // Into the empty grid and out again changes nothing.
    LeaveGrid(*f);
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("5000"));

    // A billing row again, of another payer: the 5,000 went with 社保 and moves to no other
    // payer; claim 1 holds nothing and 内金額 shows it.
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 2, F::BcInsNm, QStringLiteral("国保")));
    LeaveGrid(*f);
    EXPECT_TRUE(f->numPartialPayment->isEnabled());
    EXPECT_EQ(f->numPayPrice[0]->Value(), QStringLiteral("0"));
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("0"));
    EXPECT_EQ(claim1(), QStringLiteral("0"));
    // 社保 chosen again, above it: claim 1 is 社保's with its 5,000 again.
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 1, F::BcInsNm, QStringLiteral("社保")));
    LeaveGrid(*f);
    EXPECT_EQ(f->numPayPrice[0]->Value(), QStringLiteral("5000"));
    EXPECT_EQ(f->numPayPrice[1]->Value(), QStringLiteral("0"));
    EXPECT_EQ(f->lblPayPrice->text(), QStringLiteral("5,000"));
    EXPECT_EQ(claim1(), QStringLiteral("5000"));
    // Typed in claim 1 on the print tab, it is 内金額 again.
    f->numPayPrice[0]->SetValue(4000.0);
    EXPECT_EQ(f->numPartialPayment->Value(), QStringLiteral("4000"));
    Msgs().ExpectMsg(201, kCustomerSaveQuestion, vbNo);
    EXPECT_TRUE(TryClose(*f));
}

// The basic-information tab with a picked customer, its chart and billing parties, as the clerk
// sees it.
TEST_F(CsEstimateCustomerTest, PictureOfThePickedCustomer)
{
    auto f = Open(0);
    f->txtName1->SetText(QStringLiteral("北村"));
    f->txtName2->SetText(QStringLiteral("健一"));
    ExpectPicker(QStringLiteral("顧客"), {QStringLiteral("202600001")}, 3, QStringLiteral("202600001"));
    f->cmdCustSelect->click();
    Msgs().Verify();
    ASSERT_TRUE(ScreenDriving::EditCell(f->flxIns, 1, frmCsEstimate::BcClaimCd, QStringLiteral("C001")));
    ASSERT_TRUE(ScreenDriving::ChooseInCell(f->flxIns, 3, frmCsEstimate::BcClaimCd, QStringLiteral("氏名")));
    ScreenDriving::Visit(f->txtEra, f->txtTelNo, [&] { Type(f->txtEra, QStringLiteral("s330721")); });
    f->cboProducer->setEditText(QStringLiteral("製作 一郎"));
    f->numLifeYear->SetValue(3.0);
    f->idtPickPtnDate->SetValue(QStringLiteral("2026/04/03"));
    EXPECT_TRUE(f->grab().save(ArtifactPath(QStringLiteral("frmCsEstimate_basic_customer.png"))));
    Msgs().ExpectMsg(201, kCustomerSaveQuestion, vbNo);
    EXPECT_TRUE(TryClose(*f));
}

// Enter moves on from every box, combo box and radio button of the tab in reading order: the
// ▼ and 〒 buttons beside the name, the chart, the postal code, the ordering institution and the
// product are passed over, and after the last field comes 反映 (not the print buttons of the
// simple printing frame). The box takes what was typed first (the era entry of the birth date);
// the empty billing grid is left by Enter too.
TEST_F(CsEstimateCustomerTest, EnterMovesOnInReadingOrder)
{
    auto f = Open(0);
    // The partial payment takes input only with billing rows, which leaving the grid looks at.
    f->flxIns->setFocus();
    f->txtEstName->setFocus();
    QWidget *insured = f->optIns[1]->isChecked() ? f->optIns[1] : f->optIns[0];
    QList<QWidget *> walk = {f->txtEstName, f->txtName1, f->txtName2, f->txtKana1,      f->txtKana2,
                             f->idtBirth,   f->txtEra,   f->cboSex,   f->cboFamilyType, insured};
    if (f->txtInsured->isEnabled())
        walk << f->txtInsured;
    walk << QList<QWidget *>{
        f->txtZip,       f->cboPref, f->cboCity,     f->txtAddr1,     f->txtAddr2,
        f->txtTelNo,     f->txtFax,  f->txtCsMemo,   f->txtChartCd,   ScreenDriving::Named(f.get(), "txtGrantNo"),
        f->txtDiseaseNm, f->cboLR,   f->idtHospDate, f->txtOrderCd,   f->txtOrderNm,
        f->cboDoctor,    f->flxIns,  f->cboProducer, f->txtProductCd, f->numLifeYear,
        f->idtLifeEnd};
    if (f->numPartialPayment->isEnabled())
        walk << f->numPartialPayment;
    walk << QList<QWidget *>{f->idtPickPtnDate2, f->idtDelvFinDate2, f->idtPayPrtDate2, f->cboCharge1, f->cmdExec};
    ScreenDriving::ExpectEnterWalk(f.get(), walk);

    f->idtBirth->setFocus();
    QTest::keyClicks(f->idtBirth, "1958/07/21");
    QTest::keyClick(f->idtBirth, Qt::Key_Return);
    EXPECT_EQ(f->idtBirth->Value(), "1958/07/21");
    EXPECT_FALSE(f->idtBirth->hasFocus());
    CsEstimateProbe::SetEdited(*f, false);
}

} // namespace
