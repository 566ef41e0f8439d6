// The system settings dialog driven through its controls over the installed database (settings
// rows 1 to 44 and 99, company row 1): what each tab shows, what a save writes (and only that),
// キャンセル, the close question, a failed save, missing rows and the postal-code look-up.
#include "customers/store/CustomerTestBase.h"

#include "admin/frmSystem.h"
#include "app/MainWindow.h"
#include "app/frmMenu.h"
#include "core/ModalHost.h"
#include "core/basConsumptionTax.h"
#include "masters/clsOffice.h"
#include "masters/clsOfficeManager.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/TempProgramFolder.h"
#include "support/app/ScreenDriving.h"
#include "support/app/StoredBytes.h"
#include "support/app/TypedNumbers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Every option group: its setting's No and its buttons' Indexes.
struct OptionCase {
    int no;
    const char *name;
    QList<int> indexes;
};
const QList<OptionCase> kOptions = {
    {7, "optPrtSex", {1, 2}},           {8, "optPrtBith", {1, 2, 3}},       {9, "optPrtIns", {1, 2}},
    {10, "optPrtAdr", {1, 2}},          {11, "optPrtTel", {1, 2}},          {15, "optPayPrtRsv", {1, 2}},
    {17, "optLRKbn", {1, 2}},           {18, "optRepGran", {1, 2, 3}},      {19, "optPicStyl", {1, 2}},
    {21, "optEstPrtSize", {1, 2}},      {22, "optEstPrtDay", {1, 2, 3, 4}}, {23, "optItmPrtSize", {1, 2}},
    {24, "optItmPrtDay", {1, 2, 3, 4}}, {25, "optDtlPrtSize", {1, 2}},      {26, "optDtlPrtDay", {1, 2, 3, 4}},
    {27, "optAskPrtSize", {1, 2}},      {28, "optAskPrtDay", {1, 2, 3, 4}}, {29, "optPayPrtSize", {1, 2}},
    {30, "optPayPrtDay", {1, 2, 3, 4}}, {31, "optOpnPrtSize", {1, 2}},      {32, "optOpnType", {1, 2}},
    {38, "optEstMode", {1, 2}},         {39, "optAskPrtRsv", {1, 2}},       {40, "optWpnPrtSize", {1, 2}},
    {41, "optWorkSlit", {1, 2}},        {42, "optAccount", {1, 2, 3}},      {43, "optWorkAskSlit", {1, 2}},
    {44, "optUseProductNm", {1, 0}},
};

// The Nos a full save writes.
QList<int> AllWrittenNos()
{
    QList<int> out;
    for (int no = 1; no <= 44; ++no)
        if (no != 6 && no != 12 && no != 16)
            out << no;
    return out;
}

class SystemDialogTest : public CustomerTestBase {
protected:
    void SetUp() override
    {
        CustomerTestBase::SetUp();
        // Every write to the two tables is noted, by the row written.
        Conn()->ExecuteScript("CREATE TABLE [書込記録] ([表] VARCHAR(20), [No] INTEGER);"
                              "CREATE TRIGGER [設定_記録] AFTER UPDATE ON [システム設定] "
                              "BEGIN INSERT INTO [書込記録] VALUES ('設定', NEW.[No]); END;"
                              "CREATE TRIGGER [企業_記録] AFTER UPDATE ON [企業情報] "
                              "BEGIN INSERT INTO [書込記録] VALUES ('企業', NEW.[番号]); END;");
    }

    // A realistic workshop: company data and settings that differ from their neighbours, so a
    // value shown or stored under another No shows.
    void StoreWorkshop()
    {
        Exec("UPDATE [企業情報] SET [郵便番号] = '060-0042', [住所１] = '北海道札幌市中央区大通西１０丁目', "
             "[住所２] = '大通ビル３階', [企業名] = '株式会社北星義肢製作所', [代表者名] = '代表取締役　北村 誠一', "
             "[電話番号] = '011-231-4455', [FAX] = '011-231-4456', [EMAIL] = 'info@hokusei-gishi.co.jp', "
             "[URL] = 'https://www.hokusei-gishi.co.jp/', [振込先1] = '北洋銀行 大通支店', "
             "[振込先2] = 'ｶ)ﾎｸｾｲｷﾞｼｾｲｻｸｼﾖ', [当座名] = '0123456', [登録名称] = '株式会社北星義肢製作所', "
             "[登録番号] = 'T4430001012345' WHERE [番号] = 1");
        SetValues({{1, "4"},        {2, "10"}, {3, "8"},  {5, "2"},       {6, "ひみつ"}, {7, "1"},   {8, "3"},
                   {9, "1"},        {10, "2"}, {11, "1"}, {12, "予備値"}, {13, "25"},    {14, "1"},  {15, "2"},
                   {16, "予備値2"}, {17, "2"}, {18, "3"}, {19, "1"},      {21, "2"},     {22, "4"},  {23, "1"},
                   {24, "2"},       {25, "2"}, {26, "3"}, {27, "1"},      {28, "2"},     {29, "2"},  {30, "1"},
                   {31, "2"},       {32, "2"}, {33, "5"}, {34, "14"},     {35, "21"},    {36, "30"}, {37, "45"},
                   {38, "2"},       {39, "2"}, {40, "2"}, {41, "2"},      {42, "2"},     {43, "2"},  {44, "1"}});
    }
    void SetValues(const QList<std::pair<int, QString>> &values)
    {
        for (const auto &[no, v] : values)
            Exec(QStringLiteral("UPDATE [システム設定] SET [設定値] = %1 WHERE [No] = %2")
                     .arg(v.isNull() ? QStringLiteral("NULL") : "'" + v + "'")
                     .arg(no));
        Exec("DELETE FROM [書込記録]");
    }
    QString Setting(int no)
    {
        return One(QStringLiteral("SELECT [設定値] FROM [システム設定] WHERE [No] = %1").arg(no));
    }
    QStringList Settings()
    {
        return Column("SELECT [No] & '=' & Nz([設定値], '<null>') FROM [システム設定] ORDER BY [No]");
    }
    // The Nos of the rows written since the last look, per table.
    QList<int> Written(const QString &table)
    {
        QList<int> out;
        for (const QString &no : Column("SELECT [No] FROM [書込記録] WHERE [表] = '" + table + "' ORDER BY [No]"))
            out << no.toInt();
        return out;
    }
    QString Company() { return Snapshot("企業情報"); }

    std::unique_ptr<frmSystem> Open(bool loaded = true)
    {
        auto f = std::make_unique<frmSystem>();
        EXPECT_EQ(f->Loaded(), loaded);
        if (loaded)
            ScreenDriving::Activate(f.get());
        return f;
    }
    static QAbstractButton *Option(frmSystem &f, const QString &name, int index)
    {
        for (QRadioButton *b : f.findChildren<QRadioButton *>(name))
            if (b->property("Index").toInt() == index)
                return b;
        ADD_FAILURE() << "no button " << name.toStdString() << " " << index;
        return nullptr;
    }
    // Clicks a button as the user does: on its own tab (the other tabs' frames are disabled).
    static void Choose(frmSystem &f, const QString &name, int index)
    {
        QAbstractButton *b = Option(f, name, index);
        ASSERT_NE(b, nullptr);
        for (int tab = 0; tab < 3; ++tab)
            if (f.fraData[tab]->isAncestorOf(b))
                f.tabSystem->SetTab(tab);
        b->click();
    }
    // The Index of the selected button, -1 when none is.
    static int Selected(frmSystem &f, const QString &name)
    {
        for (QRadioButton *b : f.findChildren<QRadioButton *>(name))
            if (b->isChecked())
                return b->property("Index").toInt();
        return -1;
    }
    static void Type(QWidget *box, QWidget *next, const QString &text)
    {
        ScreenDriving::Visit(box, next, [&] {
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, text);
        });
    }
    void Save(frmSystem &f)
    {
        Msgs().ExpectMsg(902, "保存しました。");
        f.cmdExec->click();
        Msgs().Verify();
    }
    // A table's rows as stored, but the stamps a save writes.
    QStringList StoredRows(const QString &table)
    {
        return StoredBytes::Rows(DbPath(), table, {"更新日", "登録日", "編集者No"});
    }
    // A save of one choice (No 38) on the dialog opened: the company row and every other setting
    // (the price standard's name, No 4, with its code too) stay byte for byte as they were before.
    void SaveOneChoiceStoresTheRestAsRead(frmSystem &f, const QStringList &company, const QStringList &settings)
    {
        Choose(f, "optEstMode", 1);
        Save(f);
        EXPECT_EQ(StoredBytes::Changed("企業情報", company, StoredRows("企業情報")).join('\n').toStdString(), "");
        QStringList changed = StoredBytes::Changed("システム設定", settings, StoredRows("システム設定"));
        changed.removeIf([](const QString &line) { return line.startsWith("システム設定 row 38:"); });
        EXPECT_EQ(changed.join('\n').toStdString(), "");
    }
    void ShowTab(frmSystem &f, int tab, const QString &png)
    {
        f.tabSystem->SetTab(tab);
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(ArtifactPath(png)));
    }
};

// Each tab shows the stored values of its settings and the company record; the tabs enable only
// their own frame. A save of a few edits writes the company row once and the 41 settings by
// their own No: the edited ones changed, the others as they were, Nos 6, 12, 16 and 99 untouched.
TEST_F(SystemDialogTest, ShowsTheStoredValuesAndSavesEverySettingUnderItsNo)
{
    StoreWorkshop();
    const QStringList before = Settings();
    const QString priceYear = gPriceYear;
    Exec("UPDATE [システム設定] SET [設定値] = '2026' WHERE [No] = 20"); // changed by another copy
    Exec("DELETE FROM [書込記録]");
    auto f = Open();
    EXPECT_EQ(f->windowTitle(), "システムプロパティ");
    EXPECT_EQ(f->lblTitle->text(), "シ　ス　テ　ム　情　報");
    EXPECT_EQ(f->tabSystem->Caption(0), "  自　社　情　報  ");
    EXPECT_EQ(f->tabSystem->Caption(1), "  初 期 値 設 定  ");
    EXPECT_EQ(f->tabSystem->Caption(2), " 書 類 印 刷 設 定 ");
    EXPECT_EQ(f->tabSystem->Tab(), 0);

    // Company tab.
    EXPECT_EQ(f->txtNo->Text(), "1");
    EXPECT_FALSE(f->txtNo->isVisible());
    const QList<std::pair<ImText *, QString>> company = {{f->txtZip, "060-0042"},
                                                         {f->txtAddr1, "北海道札幌市中央区大通西１０丁目"},
                                                         {f->txtAddr2, "大通ビル３階"},
                                                         {f->txtOffice, "株式会社北星義肢製作所"},
                                                         {f->txtUserNm, "代表取締役　北村 誠一"},
                                                         {f->txtTradeNm, "株式会社北星義肢製作所"},
                                                         {f->txtTradeNo, "T4430001012345"},
                                                         {f->txtTel, "011-231-4455"},
                                                         {f->txtFax, "011-231-4456"},
                                                         {f->txtEmail, "info@hokusei-gishi.co.jp"},
                                                         {f->txtUrl, "https://www.hokusei-gishi.co.jp/"},
                                                         {f->txtBank, "北洋銀行 大通支店"},
                                                         {f->txtAcntNo, "ｶ)ﾎｸｾｲｷﾞｼｾｲｻｸｼﾖ"},
                                                         {f->txtChkAcnt, "0123456"}};
    for (const auto &[box, text] : company)
        EXPECT_EQ(box->Text(), text) << box->objectName().toStdString();
    // The limits count characters, as the columns do.
    const QList<std::pair<ImText *, int>> limits = {
        {f->txtZip, 10},     {f->txtAddr1, 48},   {f->txtAddr2, 48},   {f->txtOffice, 40}, {f->txtUserNm, 40},
        {f->txtTradeNm, 40}, {f->txtTradeNo, 40}, {f->txtTel, 26},     {f->txtFax, 26},    {f->txtEmail, 128},
        {f->txtUrl, 128},    {f->txtBank, 26},    {f->txtChkAcnt, 30}, {f->txtAcntNo, 26}};
    for (const auto &[box, chars] : limits)
        EXPECT_EQ(box->MaxLength(), chars) << box->objectName().toStdString();

    // Settings.
    EXPECT_EQ(f->cboYstartm->currentText(), "4");
    EXPECT_EQ(f->cboYstartm->count(), 12);
    EXPECT_EQ(f->numSupptax->Value(), "10");
    EXPECT_EQ(f->numTax->Value(), "8");
    EXPECT_EQ(f->cboPrcBaseNo->currentText(), "労災補装具費支給基準");
    EXPECT_EQ(f->txtPrcYear->Text(), "2026");
    EXPECT_TRUE(f->txtPrcYear->isReadOnly());
    const QList<std::pair<ImText *, QString>> days = {{f->txtTmpSetPlnDate, "5"},
                                                      {f->txtCmpltPlnDate, "14"},
                                                      {f->txtDelvPlnDate, "21"},
                                                      {f->txtAskPlnDate, "30"},
                                                      {f->txtPayInPlnDate, "45"}};
    for (const auto &[box, text] : days)
        EXPECT_EQ(box->Text(), text) << box->objectName().toStdString();
    for (const OptionCase &o : kOptions)
        EXPECT_EQ(QString::number(Selected(*f, o.name)), Setting(o.no)) << o.name;
    int buttons = 0;
    for (const OptionCase &o : kOptions) {
        QList<int> indexes;
        for (QRadioButton *b : f->findChildren<QRadioButton *>(o.name))
            indexes << b->property("Index").toInt();
        EXPECT_EQ(indexes, o.indexes) << o.name;
        buttons += indexes.size();
    }
    EXPECT_EQ(f->findChildren<QRadioButton *>().size(), buttons);
    EXPECT_EQ(Option(*f, "optWorkAskSlit", 1)->text(), "通常請求書書");
    EXPECT_EQ(Option(*f, "optUseProductNm", 0)->text(), "なし");

    // Three tabs, each enabling only its own frame.
    ShowTab(*f, 0, "frmSystem_tab0_company.png");
    ShowTab(*f, 1, "frmSystem_tab1_defaults.png");
    EXPECT_TRUE(f->fraData[1]->isEnabled());
    EXPECT_FALSE(f->fraData[0]->isEnabled() || f->fraData[2]->isEnabled());
    ShowTab(*f, 2, "frmSystem_tab2_printing.png");
    EXPECT_TRUE(f->fraData[2]->isEnabled());
    EXPECT_FALSE(f->fraData[0]->isEnabled() || f->fraData[1]->isEnabled());
    EXPECT_FALSE(f->IsEdited());

    // 性別印刷 なし (it was あり), 消費税 8.5, another company name with trailing blanks.
    Choose(*f, "optPrtSex", 1);
    EXPECT_TRUE(f->IsEdited());
    Choose(*f, "optPrtSex", 2);
    f->tabSystem->SetTab(1);
    Type(f->numTax, f->numSupptax, "8.5");
    f->tabSystem->SetTab(0);
    ScreenDriving::Visit(f->txtOffice, f->txtUserNm,
                         [&] { f->txtOffice->SetText("株式会社北星義肢製作所　札幌工房  "); });
    f->txtTradeNo->SetText("T4430001099999");
    Save(*f);
    EXPECT_FALSE(f->IsEdited());

    EXPECT_EQ(Written("企業"), QList<int>{1});
    EXPECT_EQ(Written("設定"), AllWrittenNos());
    QStringList expected = before;
    expected[2] = "3=8.5";
    // No 4, the price standard's name, stays as read: the clerk left the standard as shown.
    expected[6] = "7=2";
    expected[19] = "20=2026";
    EXPECT_EQ(Settings(), expected);
    EXPECT_EQ(One("SELECT [企業名] & '|' & [登録名称] & '|' & [登録番号] FROM [企業情報]"),
              "株式会社北星義肢製作所　札幌工房|株式会社北星義肢製作所|T4430001099999");
    EXPECT_EQ(gPriceYear, priceYear);

    // Nothing edited since: 反映 does nothing, closing asks nothing.
    Exec("DELETE FROM [書込記録]");
    f->cmdExec->click();
    f->cmdClose->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Written("設定").isEmpty() && Written("企業").isEmpty());
}

// Stored values a control cannot show: the control stays as designed, the opening names each
// such setting with its stored value, and the save keeps the stored value of every one the clerk
// left as shown (its partner's too: the price standard's name with its code); a control the clerk
// changed saves what it holds. キャンセル reads them again and names them again.
TEST_F(SystemDialogTest, ValuesNoControlCanShow)
{
    SetValues({{1, "13"}, {2, "10.0"}, {3, "abc"}, {5, "7"}, {7, "5"}, {8, ""}, {42, "9"}, {44, QString()}, {9, "4"}});
    const QString priceStandardName = Setting(4);
    QStringList lines;
    for (const auto &[no, v] :
         QList<std::pair<int, QString>>{{1, "13"}, {3, "abc"}, {5, "7"}, {7, "5"}, {8, ""}, {9, "4"}, {42, "9"}}) {
        const QString item = One(QStringLiteral("SELECT [設定項目] FROM [システム設定] WHERE [No] = %1").arg(no));
        lines << QStringLiteral("No %1%2：「%3」").arg(no).arg(item.isEmpty() ? QString() : "（" + item + "）", v);
    }
    const QString notice = "次のシステム設定は、保存されている値をこの画面に表示できません。画面で変更しない限り、"
                           "保存されている値のまま残します。\n" +
                           lines.join(u'\n');
    Msgs().ExpectMsg(902, notice);
    auto f = Open();
    Msgs().Verify();
    EXPECT_EQ(f->cboYstartm->currentIndex(), -1);
    EXPECT_EQ(f->numSupptax->Value(), "10");
    EXPECT_EQ(f->cboPrcBaseNo->currentIndex(), -1);
    EXPECT_EQ(Selected(*f, "optPrtSex"), -1);
    EXPECT_EQ(Selected(*f, "optPrtBith"), -1); // "" is 0, which no button of the group has
    EXPECT_EQ(Selected(*f, "optAccount"), 1);  // as designed: 当座
    EXPECT_EQ(Selected(*f, "optUseProductNm"), 0);

    Choose(*f, "optEstMode", 1);
    Choose(*f, "optPrtIns", 2); // No 9: the clerk's choice replaces the value it could not show
    Save(*f);
    // (An empty text is stored as NULL, as every empty setting is.)
    const QList<std::pair<int, QString>> saved = {{1, "13"}, {2, "10.0"},    {3, "abc"},    {4, priceStandardName},
                                                  {5, "7"},  {7, "5"},       {8, "<null>"}, {9, "2"},
                                                  {42, "9"}, {44, "<null>"}, {38, "1"}};
    for (const auto &[no, v] : saved)
        EXPECT_EQ(Setting(no), v) << no;

    Msgs().ExpectMsg(302, QString(), vbYes);
    Msgs().ExpectMsg(902, notice.section(u'\n', 0, 0) + "\n" + QStringList(lines.mid(0, 5) + lines.mid(6)).join(u'\n'));
    f->cmdEsc->click();
    Msgs().Verify();
}

// A value no control could show leaves its control showing nothing (a choice no button of the
// group has), and a rate without a value leaves its box empty; the clerk's own pick there is a
// change, whichever button or number it is, and is stored over the value read: the first button of
// a group (which a group without a selection would save) and a 0 typed into the empty box alike.
TEST_F(SystemDialogTest, APickOverAValueNoControlShowedIsStored)
{
    SetValues({{7, "5"}, {17, "7"}, {41, "x"}, {3, QString()}});
    Msgs().ExpectMsg(902);
    auto f = Open();
    Msgs().Verify();
    ASSERT_EQ(Selected(*f, "optPrtSex"), -1);
    ASSERT_EQ(Selected(*f, "optLRKbn"), -1);
    Choose(*f, "optPrtSex", 1);
    Choose(*f, "optLRKbn", 1);
    f->tabSystem->SetTab(1);
    ASSERT_EQ(f->numTax->Value(), "");
    Type(f->numTax, f->numSupptax, "0");
    Save(*f);
    EXPECT_EQ(Setting(7), "1");
    EXPECT_EQ(Setting(17), "1");
    EXPECT_EQ(Setting(41), "x"); // left as it was
    EXPECT_EQ(Setting(3), "0");
}

// The company record and the settings as an older database may hold them (texts whose bytes are
// no UTF-8, dates with a time of day): a save of one choice stores every other value byte for
// byte as it was read.
TEST_F(SystemDialogTest, OddStoredValuesAreStoredAsReadByteForByte)
{
    StoreWorkshop();
    StoredBytes::MakeOdd(DbPath(), "企業情報");
    StoredBytes::MakeOdd(DbPath(), "システム設定", "[No] IN (6, 12, 16)");
    StoredBytes::MakeOdd(DbPath(), "システム設定", QString(), {"設定値"});
    const QStringList company = StoredRows("企業情報");
    const QStringList settings = StoredRows("システム設定");
    ASSERT_TRUE(company.join(' ').contains("ed b0 80"));
    auto f = Open();
    SaveOneChoiceStoresTheRestAsRead(*f, company, settings);
}

// Every setting the dialog writes in a form of its own or NULL (a rate "10.0" the box shows as 10.0,
// a choice "01", a day count "05", no value at all) and the company row without its nullable
// values: a save of one choice stores each of them byte for byte as read, and the tax computed
// from the rate is the one the box shows.
TEST_F(SystemDialogTest, SettingsInAFormOfTheirOwnAreStoredAsRead)
{
    StoreWorkshop();
    SetValues({{1, "04"},
               {2, "10.0"},
               {3, "+8"},
               {5, "02"},
               {7, "01"},
               {8, "2.0"},
               {9, QString()},
               {15, " 2"},
               {17, "1.0"},
               {33, "05"},
               {34, QString()},
               {42, "02"},
               {44, QString()}});
    StoredBytes::MakeNull(DbPath(), "企業情報");
    const QStringList company = StoredRows("企業情報");
    const QStringList settings = StoredRows("システム設定");
    // No 1's "04" and No 9's NULL are no value their controls show: the opening names them.
    Msgs().ExpectMsg(902);
    auto f = Open();
    Msgs().Verify();
    EXPECT_TRUE(Msgs().Shown().last().Prompt.contains("No 1（"));
    EXPECT_EQ(f->numSupptax->DisplayText(), "10.0");
    SaveOneChoiceStoresTheRestAsRead(*f, company, settings);
    EXPECT_EQ(ConsumptionTaxRate(), "10");
    EXPECT_EQ(ConsumptionTaxOf(123456.0, ConsumptionTaxRate()), 12345);
}

// The tax rates take 0 to 100 with one decimal: a refused entry (an emptied box too: a rate is
// never taken for 0 %) names its box and range, the box keeps its rate, and 反映 by its key while
// it is still typed saves nothing.
TEST_F(SystemDialogTest, TaxRatesSayWhyTheyRefuse)
{
    auto f = Open();
    EXPECT_EQ(ScreenDriving::ExpectNumberBoxesSayWhy(f.get()), (QStringList{"仕入れ消費税", "消費税"}));
    f->tabSystem->SetTab(1);
    for (const char *typed : {"100.5", ""}) {
        Msgs().ExpectMsg(101, "「消費税」に0～100の数値を入力して下さい。");
        Type(f->numTax, f->numSupptax, typed);
        Msgs().Verify();
        EXPECT_EQ(f->numTax->Value(), "8") << typed;
    }
    const QStringList stored = Settings();
    f->numSupptax->setFocus();
    QTest::keyClick(f->numSupptax, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->numSupptax, "1,00");
    Msgs().ExpectMsg(101, "「仕入れ消費税」に0～100の数値を入力して下さい。");
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_EQ(f->numSupptax->Value(), "10");
    EXPECT_EQ(Settings(), stored);
}

// The day counts take digits: full-width ones (an input method's, committed at once or typed one
// by one) are the digits they are, never dropped, and a number longer than the box is refused
// whole, with the box's message.
TEST_F(SystemDialogTest, DayCountsTakeFullWidthDigits)
{
    auto f = Open();
    for (int tab = 0; tab < 3; ++tab)
        if (f->fraData[tab]->isAncestorOf(f->txtAskPlnDate))
            f->tabSystem->SetTab(tab);
    const auto commit = [](ImText *box, const QString &text) {
        box->setFocus();
        box->selectAll();
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(box, &e);
    };
    commit(f->txtCmpltPlnDate, "１０");
    EXPECT_EQ(f->txtCmpltPlnDate->Text(), "10");
    const QString delivery = f->txtDelvPlnDate->Text();
    const QString storedDelivery = Setting(35);
    Msgs().ExpectMsg(101, "「納品予定日」に0～99の整数を入力して下さい。");
    commit(f->txtDelvPlnDate, "１２３");
    Msgs().Verify();
    EXPECT_EQ(f->txtDelvPlnDate->Text(), delivery);
    ScreenDriving::Visit(f->txtAskPlnDate, f->txtPayInPlnDate, [&] {
        QTest::keyClick(f->txtAskPlnDate, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f->txtAskPlnDate, Qt::Key_Delete);
        for (const QString &key : {QStringLiteral("３"), QStringLiteral("５")})
            QTest::sendKeyEvent(QTest::Click, f->txtAskPlnDate, Qt::Key_unknown, key, Qt::NoModifier);
    });
    EXPECT_EQ(f->txtAskPlnDate->Text(), "35");
    Save(*f);
    EXPECT_EQ(Setting(34), "10");
    EXPECT_EQ(Setting(35), storedDelivery);
    EXPECT_EQ(Setting(36), "35");
}

// A day count and a tax rate read what is typed whole, key by key, pasted or committed by an input
// method: leading zeros count for nothing ("0050" is 50 days); a number of more digits, a sign or a
// fraction the box does not take is refused whole with the box's message, the box keeping its
// value; the numbers read are what 反映 stores.
TEST_F(SystemDialogTest, NumbersAreReadWholeOrRefusedWhole)
{
    auto f = Open();
    for (int tab = 0; tab < 3; ++tab)
        if (f->fraData[tab]->isAncestorOf(f->txtTmpSetPlnDate))
            f->tabSystem->SetTab(tab);
    const struct {
        QWidget *box;
        QString typed;
        QString read; // "" when refused
    } cases[] = {
        {f->txtTmpSetPlnDate, "0050", "50"},
        {f->txtTmpSetPlnDate, "07", "7"},
        {f->txtTmpSetPlnDate, "123", ""},
        {f->txtTmpSetPlnDate, "-5", ""},
        {f->txtTmpSetPlnDate, "5-", ""},
        {f->txtTmpSetPlnDate, "5.5", ""},
        {f->numTax, "0008.5", "8.5"},
        {f->numTax, "8.25", ""},
        {f->numTax, "100.5", ""},
        // Pasted or committed, a character that is no part of a number refuses the whole entry.
        {f->txtTmpSetPlnDate, "1e3", ""},
        {f->txtTmpSetPlnDate, "15円", ""},
        {f->numTax, "1e3", ""},
        {f->numTax, "8%", ""},
    };
    for (TypedNumbers::Way way : TypedNumbers::kEveryWay) {
        for (const auto &c : cases) {
            // Key by key, a sign or a point is refused as it is typed: what follows is a new entry.
            if (way == TypedNumbers::Way::Keys &&
                (c.typed == "-5" || c.typed == "5.5" || c.typed == "1e3" || c.typed == "15円" || c.typed == "8%"))
                continue;
            SCOPED_TRACE(QStringLiteral("%1 %2, %3")
                             .arg(c.box->objectName(), c.typed, TypedNumbers::Describe(way))
                             .toStdString());
            const bool day = c.box == f->txtTmpSetPlnDate;
            if (day)
                f->txtTmpSetPlnDate->SetText("14");
            else
                f->numTax->SetValue(10.0);
            c.box->setFocus();
            if (c.read.isEmpty())
                Msgs().ExpectMsg(101, day ? QStringLiteral("「仮合予定日」に0～99の整数を入力して下さい。")
                                          : QStringLiteral("「消費税」に0～100の数値を入力して下さい。"));
            TypedNumbers::Enter(TypedNumbers::EditOf(c.box), c.typed, way);
            f->txtCmpltPlnDate->setFocus();
            Msgs().Verify();
            const QString shown = day ? f->txtTmpSetPlnDate->Text() : f->numTax->Value();
            EXPECT_EQ(shown, c.read.isEmpty() ? QString(day ? "14" : "10") : c.read);
        }
    }
    for (const auto &[box, typed] :
         {std::pair<QWidget *, QString>{f->txtTmpSetPlnDate, "0050"}, {f->numTax, "0008.5"}}) {
        box->setFocus();
        TypedNumbers::Enter(TypedNumbers::EditOf(box), typed, TypedNumbers::Way::Keys);
    }
    f->txtCmpltPlnDate->setFocus();
    Save(*f);
    EXPECT_EQ(Setting(33), "50");
    EXPECT_EQ(Setting(3), "8.5");
}

// キャンセル: No keeps the edits; Yes shows the stored values again (also where the user changed
// a group whose stored value names no button) and the dialog counts as unchanged.
TEST_F(SystemDialogTest, CancelRestoresTheStoredValues)
{
    StoreWorkshop();
    SetValues({{9, "7"}});
    const QString notice = "次のシステム設定は、保存されている値をこの画面に表示できません。画面で変更しない限り、"
                           "保存されている値のまま残します。\nNo 9（被保険者名印刷）：「7」";
    Msgs().ExpectMsg(902, notice);
    auto f = Open();
    f->txtOffice->SetText("別の会社");
    Choose(*f, "optPrtIns", 2);
    f->tabSystem->SetTab(1);
    Type(f->numSupptax, f->numTax, "5");

    Msgs().ExpectMsg(302, "システム設定の編集を取り消します。よろしいですか？", vbNo);
    f->cmdEsc->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtOffice->Text(), "別の会社");
    EXPECT_TRUE(f->IsEdited());

    Msgs().ExpectMsg(302, QString(), vbYes);
    Msgs().ExpectMsg(902, notice);
    f->cmdEsc->click();
    Msgs().Verify();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->IsEdited());
    EXPECT_EQ(f->txtOffice->Text(), "株式会社北星義肢製作所");
    EXPECT_EQ(Selected(*f, "optPrtIns"), -1);
    EXPECT_EQ(f->numSupptax->Value(), "10");
    f->cmdClose->click(); // unchanged: no question
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Written("設定").isEmpty() && Written("企業").isEmpty());
}

// Closing with edits asks 201 for システム情報: Yes saves and closes, No closes without saving,
// Cancel keeps the dialog open and edited.
TEST_F(SystemDialogTest, ClosingWithEditsAsks)
{
    StoreWorkshop();
    const struct {
        int answer;
        bool open;
        QString stored;
    } cases[] = {{vbCancel, true, "1"}, {vbNo, false, "1"}, {vbYes, false, "2"}};
    for (const auto &c : cases) {
        auto f = Open();
        Choose(*f, "optPrtTel", 2);
        Msgs().ExpectMsg(201, "システム情報は変更されています。保存しますか？", c.answer);
        f->cmdClose->click();
        Msgs().Verify();
        EXPECT_EQ(f->isVisible(), c.open) << c.answer;
        if (c.open) {
            EXPECT_TRUE(f->IsEdited());
        }
        EXPECT_EQ(Setting(11), c.stored) << c.answer;
    }
}

// A save that fails half-way is rolled back before the error shows: neither table changes, the
// dialog stays open and edited, and closing with Yes keeps it open. Once the fault is gone the
// same edits save.
TEST_F(SystemDialogTest, AFailedSaveChangesNothingAndKeepsTheDialog)
{
    StoreWorkshop();
    Conn()->ExecuteScript("CREATE TRIGGER [設定_停止] BEFORE UPDATE ON [システム設定] WHEN NEW.[No] = 30 "
                          "BEGIN SELECT RAISE(ABORT, '設定を書き込めません'); END;");
    const QString tables = Company() + Snapshot("システム設定");
    auto f = Open();
    f->txtOffice->SetText("株式会社北星義肢");
    Choose(*f, "optPrtAdr", 1);

    QString whenShown;
    MsgBoxHook answers = SetMsgBoxHook({});
    SetMsgBoxHook([&](const MsgBoxRequest &r) {
        if (r.MsgCode == 901)
            whenShown = Company() + Snapshot("システム設定");
        return answers(r);
    });
    Msgs().ExpectMsg(901);
    f->cmdExec->click();
    Msgs().ExpectMsg(201, QString(), vbYes).ExpectMsg(901);
    f->cmdClose->click();
    SetMsgBoxHook(answers);
    Msgs().Verify();
    EXPECT_EQ(whenShown, tables);
    EXPECT_EQ(Company() + Snapshot("システム設定"), tables);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->IsEdited());
    EXPECT_TRUE(LogMessages().join("\n").contains("設定を書き込めません"));

    Exec("DROP TRIGGER [設定_停止]");
    Save(*f);
    EXPECT_EQ(One("SELECT [企業名] FROM [企業情報]"), "株式会社北星義肢");
    EXPECT_EQ(Setting(10), "1");
}

// Without the company row or without any setting the dialog does not open; the row is never
// made by it.
TEST_F(SystemDialogTest, MissingCompanyOrSettingsKeepTheDialogShut)
{
    const struct {
        const char *table;
        const char *message;
    } cases[] = {{"企業情報", "自社情報が見つかりません。"}, {"システム設定", "システム設定が見つかりません。"}};
    for (const auto &c : cases) {
        const QString rows = Snapshot(c.table);
        Exec(QStringLiteral("CREATE TABLE [控え] AS SELECT * FROM [%1]").arg(c.table));
        Exec(QStringLiteral("DELETE FROM [%1]").arg(c.table));
        Msgs().ExpectMsg(121, c.message);
        auto f = Open(false);
        Msgs().Verify();
        EXPECT_FALSE(f->isVisible());
        f->close(); // no question from a dialog that never opened
        EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(c.table)), "0");
        Exec(QStringLiteral("INSERT INTO [%1] SELECT * FROM [控え]").arg(c.table));
        Exec("DROP TABLE [控え]");
        EXPECT_EQ(Snapshot(c.table), rows);
    }
}

// Settings are bound by No: without row 5 (and with a row 0 before row 1) every other setting
// shows and saves under its own number, and the price standard (Nos 4 and 5) is not written.
TEST_F(SystemDialogTest, AMissingRowMovesNoOtherSetting)
{
    StoreWorkshop();
    Exec("DELETE FROM [システム設定] WHERE [No] = 5");
    Exec("INSERT INTO [システム設定] ([No], [設定値]) VALUES (0, '9')");
    const QStringList before = Settings();
    auto f = Open();
    EXPECT_EQ(f->cboYstartm->currentText(), "4");
    EXPECT_EQ(f->numTax->Value(), "8");
    EXPECT_EQ(f->cboPrcBaseNo->currentIndex(), -1);
    for (const OptionCase &o : kOptions)
        EXPECT_EQ(QString::number(Selected(*f, o.name)), Setting(o.no)) << o.name;
    EXPECT_EQ(f->txtTmpSetPlnDate->Text(), "5");

    Choose(*f, "optPrtSex", 2);
    Save(*f);
    QList<int> written = AllWrittenNos();
    written.removeAll(4);
    written.removeAll(5);
    EXPECT_EQ(Written("設定"), written);
    QStringList expected = before;
    expected.replaceInStrings(QRegularExpression("^7=1$"), "7=2");
    EXPECT_EQ(Settings(), expected);
}

// Leaving 〒 after changing it fills 住所１ from the dictionary (full-width digits and hyphen
// read as half-width); an unchanged, emptied or unknown code leaves the typed address.
TEST_F(SystemDialogTest, PostalCodeFillsTheFirstAddressLine)
{
    Exec("INSERT INTO [郵便番号簿] ([郵便番号],[都道府県名],[市区町村名],[町域名]) "
         "VALUES ('1234567','東京都','千代田区','千代田')");
    const struct {
        const char *stored;
        const char *typed;
        const char *address;
    } cases[] = {
        {"", "１２３－４５６７", "東京都千代田区千代田"},
        {"123-4567", "123-4567", "手書きの住所"}, // unchanged
        {"123-4567", "", "手書きの住所"},         // emptied
        {"", "999-9999", "手書きの住所"},         // not in the dictionary
        {"999-9999", "123-4567  ", "東京都千代田区千代田"},
    };
    for (const auto &c : cases) {
        Exec(QStringLiteral("UPDATE [企業情報] SET [郵便番号] = '%1', [住所１] = '手書きの住所', [住所２] = '２階'")
                 .arg(c.stored));
        auto f = Open();
        ScreenDriving::Visit(f->txtZip, f->txtAddr2, [&] { f->txtZip->SetText(c.typed); });
        EXPECT_EQ(f->txtAddr1->Text(), c.address) << c.typed;
        EXPECT_EQ(f->txtAddr2->Text(), "２階");
        EXPECT_EQ(f->txtZip->Text(), QString(c.typed).left(10));
        // The fill counts as an edit: closing asks.
        const bool filled = QString(c.address) != "手書きの住所";
        EXPECT_EQ(f->IsEdited(), filled || QString(c.typed) != c.stored) << c.typed;
        if (f->IsEdited())
            Msgs().ExpectMsg(201, QString(), vbNo);
        f->cmdClose->click();
        Msgs().Verify();
    }
}

// The menu's システム情報 button opens the dialog.
TEST_F(SystemDialogTest, MenuButtonOpensTheDialog)
{
    ASSERT_TRUE(OpenMainWindow());
    auto *menu = qobject_cast<frmMenu *>(MainWindow());
    ASSERT_NE(menu, nullptr);
    auto *button = menu->findChild<QPushButton *>("cbSystem");
    ASSERT_NE(button, nullptr);
    menu->cbSelectMenu[3]->click();
    EXPECT_TRUE(button->isEnabled());
    bool shown = false;
    Msgs().ExpectModal("frmSystem", [&](QDialog *d) {
        auto *f = static_cast<frmSystem *>(d);
        EXPECT_TRUE(f->Loaded());
        EXPECT_EQ(f->cboYstartm->currentText(), "4");
        shown = true;
        return int(QDialog::Rejected);
    });
    button->click();
    EXPECT_TRUE(shown);
}

} // namespace
