// The estimate screen and the template estimates over the price fixture: an estimate filled from
// a template through ▼ and the leave of 製品コード, an estimate registered as a new template through
// the registration dialog, and the lines priced anew by 価格更新, 個人クリア and 再来受付, with the
// log lines of prices the tables do not hold or hold twice.
#include "CsEstimateFixture.h"

#include "core/SharedInstances.h"
#include "estimates/basCsEstimateTemplate.h"
#include "estimates/clsCsItem.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "support/app/SecondWorkstation.h"
#include "templates/clsMstCmpltElmtManager.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/clsMstItemManager.h"
#include "templates/clsMstMakeElmtManager.h"
#include "templates/frmMstEstimateDialog.h"
#include "ui/basControlUtil.h"

#include <QLabel>
#include <QPushButton>
#include <chrono>
#include <functional>
#include <future>
#include <sqlite3.h>
#include <thread>

namespace {

using F = frmCsEstimate;
using P = CsEstimateProbe;

const QString kRepriceProblem = QStringLiteral(
    "更新処理中に該当するデータが存在しない。またはデータが複数存在しました。ログ内容をご確認ください。");

// A template as the tests store it: items (種目, 採型区分, 名称, 形式, 採型採寸, 交付修理), element
// lines (item, 製作要素, 原材料等, 数量, 小人, 中人, 大人) and part lines (item, 部品名称, 形式等,
// メーカー名, 部品コード, 数量, 価格).
struct TemplateRows {
    QString Code, Name;
    QList<QStringList> Items, Elements, Parts;
};

class CsEstimateTemplateTest : public CsEstimatePriceFixture {
protected:
    void SetUp() override
    {
        CsEstimatePriceFixture::SetUp();
        // Prices of the tests' own lines: an element of 12,000 / 10,000 / 9,000, one of half a yen,
        // one of 1,001 yen, one the tables hold twice with other prices, and parts likewise.
        Conn()->Execute(
            "INSERT INTO [価格要素] "
            "([ID],[順番],[種目],[採型区分],[製作要素],[原材料],[新価格１],[新価格２],[新価格３],[有効Flg]) VALUES "
            "(9001,'90','下肢装具','長下肢装具','特注支柱','カーボン',12000,10000,9000,0),"
            "(9002,'91','下肢装具','長下肢装具','端数','樹脂',12345.5,12000,11000,0),"
            "(9003,'92','下肢装具','長下肢装具','半端','部材',1001,1001,1001,0),"
            "(9004,'93','下肢装具','長下肢装具','二重','部材',3000,2900,2800,0),"
            "(9005,'94','下肢装具','長下肢装具','二重','部材',3100,2950,2850,0)");
        Conn()->Execute("INSERT INTO [価格部品] "
                        "([ID],[種目],[名称],[形式],[メーカ名],[部品コード],[使用設定],[新価格],[有効Flg]) VALUES "
                        "(9101,'下肢装具','足部','型A','架空工業','P-5',1,5000,0),"
                        "(9102,'下肢装具','二重継手','型','架空工業','D-1',1,7000,0),"
                        "(9103,'下肢装具','二重継手','型','別工業','D-1',1,7100,0)");
    }

    // Stores a template through the stores; answers its 製品ID.
    static QString StoreTemplate(const TemplateRows &t)
    {
        clsMstEstimate h;
        h.ProductCd = t.Code;
        h.ProductNm = t.Name;
        Shared<clsMstEstimateManager>().SaveData(h);
        QList<clsMstItem> items;
        for (int i = 0; i < t.Items.size(); ++i) {
            const QStringList &v = t.Items[i];
            items << clsMstItem{h.ProductId, QString::number(i + 1), v[0], v[1], v[2], v[3], v[4], v[5]};
        }
        QList<clsMstMakeElmt> mk;
        for (const QStringList &v : t.Elements)
            mk << clsMstMakeElmt{h.ProductId, v[0], QString::number(mk.size() + 1), v[1], v[2], v[3], v[4], v[5], v[6]};
        QList<clsMstCmpltElmt> cp;
        for (const QStringList &v : t.Parts)
            cp << clsMstCmpltElmt{h.ProductId, v[0], QString::number(cp.size() + 1), v[1], v[2], v[3], v[4],
                                  v[5],        v[6]};
        Shared<clsMstItemManager>().SaveData(items);
        Shared<clsMstMakeElmtManager>().SaveData(mk);
        Shared<clsMstCmpltElmtManager>().SaveData(cp);
        return h.ProductId;
    }
    // The fixture's templates: two with items and lines whose codes hold "%" and "_", two whose
    // codes those characters would match as patterns, and one without lines.
    static void StoreTemplates()
    {
        const QList<QStringList> items = {{"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1", "1"},
                                          {"殻構造義足", "大腿義足", "大腿義足", "差込式", "0", "1"}};
        const QList<QStringList> elements = {{"1", "支柱", "両側金属支柱", "2", "36000", "38000", "40000"},
                                             {"1", "半月", "金属", "1", "4500", "4800", "5000"},
                                             {"2", "ソケット", "熱硬化性樹脂", "1", "38000", "40000", "40000"}};
        const QList<QStringList> parts = {{"2", "膝継手", "単軸", "架空工業", "K-100", "1", "50000"}};
        StoreTemplate({"KA%1", "長下肢装具と大腿義足", items, elements, parts});
        StoreTemplate({"KAX1", "別製品", items.mid(0, 1), elements.mid(0, 1), {}});
        StoreTemplate({"KA_2", "短い名前", items.mid(1, 1), {}, parts});
        StoreTemplate({"KAB2", "似た名前", items.mid(1, 1), {}, parts});
        StoreTemplate({"EMPTY", "車椅子 普通型", {{"車椅子", "普通型", "普通型", "標準", "0", "1"}}, {}, {}});
    }

    // The template picker, expected once, with the codes it lists (column 2) and the one chosen.
    void ExpectTemplatePicker(const QStringList &codes, const QString &pick)
    {
        ExpectPicker(QStringLiteral("製作マスタ"), codes, 2, pick);
    }

    // Writes an item row: 種目, 採型区分, 名称, 形式 and the 採型/採寸 code.
    static void SetItem(frmCsEstimate &f, int row, const QStringList &values)
    {
        for (int k = 0; k < values.size(); ++k)
            f.flxItem->SetTextMatrix(row, F::IcItem + k, values[k]);
    }
    // The screen's lines, on view or held, as "item:name:...:price" texts.
    static QStringList Elements(const frmCsEstimate &f)
    {
        QStringList out;
        for (const clsCsMakeElmt &m : P::MakeElmtLines(f))
            out << m.EstItemNo + ":" + m.MakeElmt + ":" + m.Materials + ":" + m.Suryo + ":" + m.Price;
        out.sort();
        return out;
    }
    static QStringList Parts(const frmCsEstimate &f)
    {
        QStringList out;
        for (const clsCsCmpltElmt &p : P::CmpltElmtLines(f))
            out << p.EstItemNo + ":" + p.PartsNm + ":" + p.Form + ":" + p.PartsCd + ":" + p.Suryo + ":" + p.Price;
        out.sort();
        return out;
    }
    static QStringList Sorted(QStringList texts)
    {
        texts.sort();
        return texts;
    }
    QStringList Rows(const QString &sql, const QStringList &columns)
    {
        QStringList out;
        for (const QStringList &r : RecordsetRows(Conn()->OpenRecordset(sql), columns, QStringLiteral("-")))
            out << r.join(QLatin1Char('|'));
        return out;
    }
    // The price problems of the day's log.
    QStringList PriceLog() const { return LogMessages().filter(QStringLiteral("価格マスタに")); }
};

// ---------------------------------------------------------------------------------------
// Filling the estimate from a template
// ---------------------------------------------------------------------------------------

// The typed code begins the templates' codes, "%" and "_" as themselves; a single match fills the
// screen without the picker, several are listed in code order, none or a closed picker leave the
// screen as it was.
TEST_F(CsEstimateTemplateTest, PickFindsTemplatesByTheTypedCode)
{
    StoreTemplates();
    struct Case {
        QString typed;
        QStringList listed; // empty: no picker
        QString pick;       // the code expected on the screen afterwards ("" none taken)
    };
    const Case cases[] = {
        {"KA%", {}, "KA%1"},
        {"KA_", {}, "KA_2"},
        {"KA", {"KA%1", "KAB2", "KAX1", "KA_2"}, "KAB2"},
        {"", {"EMPTY", "KA%1", "KAB2", "KAX1", "KA_2"}, "KAX1"},
        {"KA", {"KA%1", "KAB2", "KAX1", "KA_2"}, ""},
        {"ZZ", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " -> " + c.pick.toStdString());
        auto f = Open(0);
        f->txtProductCd->SetText(c.typed);
        f->txtEstName->SetText(QStringLiteral("手書きの名称"));
        if (!c.listed.isEmpty())
            ExpectTemplatePicker(c.listed, c.pick);
        f->cmdProductSelect->click();
        Msgs().Verify();
        EXPECT_EQ(f->txtProductCd->Text(), c.pick.isEmpty() ? c.typed : c.pick);
        EXPECT_EQ(f->flxItem->TextMatrix(1, F::IcItem).isEmpty(), c.pick.isEmpty());
        if (c.pick.isEmpty()) {
            EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("手書きの名称"));
        }
    }
}

// What a template brings is held to the estimate's columns and rows where it enters: a text longer
// than its column (a part's 部品名称 of 120 characters, an item's 名称 of 101) or a sixth item is
// said at the pick, naming the template, its item, line and column, and nothing of it is taken.
TEST_F(CsEstimateTemplateTest, PickOfATemplateTheEstimateCannotHoldIsSaidThere)
{
    const QStringList item = {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1", "1"};
    QStringList longName = item;
    longName[2] = QString(101, QChar(u'名'));
    StoreTemplate(
        {"LONGPART", "長い部品", {item}, {}, {{"1", QString(120, QChar(u'部')), "型", "架空", "P", "1", "100"}}});
    StoreTemplate({"LONGNAME", "長い名称", {item, longName}, {}, {}});
    StoreTemplate({"SIX", "六種目", {item, item, item, item, item, item}, {}, {}});
    const std::pair<const char *, const char *> cases[] = {
        {"LONGPART", "製作マスタ「LONGPART」の種目1の1行目の「部品名称」が100文字を超えています。"},
        {"LONGNAME", "製作マスタ「LONGNAME」の2行目の「名称」が100文字を超えています。"},
        {"SIX", "製作マスタ「SIX」の種目は6件あり、見積に入るのは5件までです。"},
    };
    for (const auto &[code, said] : cases) {
        SCOPED_TRACE(code);
        auto f = Open(0);
        f->txtProductCd->SetText(QString::fromUtf8(code));
        Msgs().ExpectMsg(901,
                         QString::fromUtf8(said) +
                             QStringLiteral("製作マスタを直してから選んで下さい。見積には何も取り込んでいません。"));
        f->cmdProductSelect->click();
        Msgs().Verify();
        EXPECT_TRUE(f->flxItem->TextMatrix(1, F::IcItem).isEmpty());
        EXPECT_TRUE(Parts(*f).isEmpty());
        EXPECT_TRUE(f->lblProductNm->text().isEmpty());
    }
}

// The element lines take the template's price of the customer's class (any class but 中人 and 小人
// the 大人 price), the part lines its single price; the items fill the rows in order. A code typed
// and left for the element tab shows the first item's lines there.
TEST_F(CsEstimateTemplateTest, PickTakesTheTemplatesPricesForTheClass)
{
    StoreTemplates();
    const std::pair<QString, QStringList> classes[] = {
        {"中人", {"1:半月:金属:1:4800", "1:支柱:両側金属支柱:2:38000", "2:ソケット:熱硬化性樹脂:1:40000"}},
        {"小人", {"1:半月:金属:1:4500", "1:支柱:両側金属支柱:2:36000", "2:ソケット:熱硬化性樹脂:1:38000"}},
        {"", {"1:半月:金属:1:5000", "1:支柱:両側金属支柱:2:40000", "2:ソケット:熱硬化性樹脂:1:40000"}},
        {"その他", {"1:半月:金属:1:5000", "1:支柱:両側金属支柱:2:40000", "2:ソケット:熱硬化性樹脂:1:40000"}},
    };
    for (const auto &[cls, elements] : classes) {
        SCOPED_TRACE(cls.toStdString());
        auto f = Open(0);
        f->lblPriceKbn->setText(cls);
        f->txtProductCd->setFocus();
        Type(f->txtProductCd, QStringLiteral("KA%"));
        ScreenDriving::ClickTab(f->tabCsEst, F::TabMkElm);
        QCoreApplication::processEvents();
        ASSERT_EQ(f->tabCsEst->Tab(), F::TabMkElm);
        EXPECT_EQ(Elements(*f), Sorted(elements));
        EXPECT_EQ(Parts(*f), QStringList{"2:膝継手:単軸:K-100:1:50000"});
        EXPECT_EQ(ScreenDriving::RowTexts(f->flxItem, 1, F::IcSel, F::IcGrantRepair),
                  (QStringList{"", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1", "1"}));
        EXPECT_EQ(ScreenDriving::RowTexts(f->flxItem, 2, F::IcItem, F::IcForm),
                  (QStringList{"殻構造義足", "大腿義足", "大腿義足", "差込式"}));
        EXPECT_TRUE(f->flxItem->TextMatrix(3, F::IcItem).isEmpty());
        // Item 1 on view on the element tab, the parts tab showing none until it is entered.
        EXPECT_EQ(f->lblItemIdx[F::TabMkElm]->text(), QStringLiteral("1"));
        EXPECT_EQ(f->flxMkElm->TextMatrix(1, F::McMakeElmt), QStringLiteral("支柱"));
        EXPECT_TRUE(f->lblItemIdx[F::TabCpElm]->text().isEmpty());
        EXPECT_TRUE(f->IsEdited());
    }
}

// A template line with unit prices of its own (a price the tables do not give, or one typed by
// hand in the estimate it came from) brings the one of the customer's class along: a new 数量
// multiplies that price, not the tables'.
TEST_F(CsEstimateTemplateTest, PickTakesTheTemplatesOwnUnitPrices)
{
    StoreTemplates();
    Conn()->Execute("UPDATE [マスタ見積基本製作要素] SET [小人価格] = 3500, [中人価格] = 3800, [大人価格] = 4000, "
                    "[小人単価] = 3500, [中人単価] = 3800, [大人単価] = 4000 WHERE [製作要素] = '半月'");
    Conn()->Execute("UPDATE [マスタ見積完成要素] SET [価格] = 45000, [単価] = 45000");
    auto f = Open(0);
    f->lblPriceKbn->setText("中人");
    f->txtProductCd->setFocus();
    Type(f->txtProductCd, QStringLiteral("KA%"));
    ScreenDriving::ClickTab(f->tabCsEst, F::TabMkElm);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->tabCsEst->Tab(), F::TabMkElm);
    FlexGrid *mk = f->flxMkElm;
    const int row = ScreenDriving::RowReading(mk, F::McMakeElmt, "半月");
    ASSERT_GT(row, 0);
    ASSERT_TRUE(ScreenDriving::TypeInCell(mk, row, F::McSuryo, "3"));
    EXPECT_EQ(mk->TextMatrix(row, F::McPrice), "11400");
    QStringList own;
    for (const clsCsMakeElmt &m : P::MakeElmtLines(*f))
        own << m.MakeElmt + ":" + m.HandUnit;
    for (const clsCsCmpltElmt &c : P::CmpltElmtLines(*f))
        own << c.PartsNm + ":" + c.HandUnit;
    own.sort();
    EXPECT_EQ(own, (QStringList{"ソケット:", "半月:3800", "支柱:", "膝継手:45000"}));
}

// On a stored estimate, leaving a changed 製品コード opens the picker; the chosen template replaces
// the items, lines, dates and claim amounts (without a question), keeps the customer, the billing
// rows, the discounts and the rate, and names the estimate after the template with setting No 44
// "1". Another pick with the setting "0" builds the automatic name; a template without lines
// leaves zero totals.
TEST_F(CsEstimateTemplateTest, PickReplacesTheEstimatePartOfTheScreen)
{
    StoreTemplates();
    SetSetting(44, QStringLiteral("1"));
    auto f = Open(1, StoreEstimate());
    ASSERT_EQ(f->flxIns->TextMatrix(1, F::BcInsNo), QStringLiteral("1"));
    ASSERT_EQ(f->lblStatus->text(), QStringLiteral("入金待"));

    // Leaving the box unchanged opens nothing.
    ScreenDriving::Visit(f->txtProductCd, f->txtTelNo, [] {});
    ExpectTemplatePicker({"KA%1", "KAB2", "KAX1", "KA_2"}, QStringLiteral("KA%1"));
    ScreenDriving::Visit(f->txtProductCd, f->txtTelNo, [&] { f->txtProductCd->SetText(QStringLiteral("KA")); });
    Msgs().Verify();

    EXPECT_EQ(f->txtProductCd->Text(), QStringLiteral("KA%1"));
    EXPECT_EQ(f->lblProductNm->text(), QStringLiteral("長下肢装具と大腿義足"));
    EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("長下肢装具と大腿義足"));
    EXPECT_EQ(Elements(*f),
              Sorted({"1:半月:金属:1:5000", "1:支柱:両側金属支柱:2:40000", "2:ソケット:熱硬化性樹脂:1:40000"}));
    EXPECT_EQ(Parts(*f), QStringList{"2:膝継手:単軸:K-100:1:50000"});
    // 85,000 × 95 % and 50,000 with 10 % tax.
    EXPECT_EQ(f->lblSubtotal1[4]->text(), QStringLiteral("80,750"));
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("143,825"));
    // Kept: customer, billing rows, discounts, rate.
    EXPECT_EQ(f->txtName1->Text(), QStringLiteral("見本"));
    EXPECT_EQ(f->flxIns->TextMatrix(3, F::BcInsNo), QStringLiteral("99"));
    EXPECT_EQ(f->cboDiscount1->currentText(), QStringLiteral("95"));
    EXPECT_EQ(f->cboTax->currentText(), QStringLiteral("10"));
    // Gone: schedule dates, claim amounts, 内金額; the stage is 受付前 again.
    EXPECT_TRUE(f->idtRecvDate->IsNull());
    EXPECT_TRUE(f->idtDelvFinDate->IsNull());
    EXPECT_EQ(f->numAskPrice[0]->Number(), 0.0);
    EXPECT_EQ(f->numPartialPayment->Number(), 0.0);
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("受付前"));
    f->tabCsEst->SetTab(F::TabItem);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEstimate_template_pick.png")));
    f->tabCsEst->SetTab(F::TabBasic);
    EXPECT_TRUE(f->grab().save(ArtifactPath("frmCsEstimate_template_pick_basic.png")));

    SetSetting(44, QStringLiteral("0"));
    f->txtProductCd->SetText(QStringLiteral("EMPTY"));
    f->cmdProductSelect->click();
    EXPECT_EQ(f->lblProductNm->text(), QStringLiteral("車椅子 普通型"));
    // Built from the new item and the chart's side (settings 17, 18 and 19 as installed).
    EXPECT_EQ(f->txtEstName->Text(), QStringLiteral("(交付)普通型標準車椅子右"));
    EXPECT_TRUE(Elements(*f).isEmpty());
    EXPECT_TRUE(Parts(*f).isEmpty());
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(f->lblTax[4]->text(), QStringLiteral("0"));
}

// ---------------------------------------------------------------------------------------
// Registering the estimate as a template
// ---------------------------------------------------------------------------------------

// Items in rows 1 and 3 become template items 1 and 2 with their lines numbered within each item
// and priced anew from the tables for each class whatever the estimate shows (3 × 12,000 /
// 10,000 / 9,000; a part 2 × 5,000 in every class total; a price found twice the first row's, a
// line not found keeps its own price in every class). The screen's lines stay under their rows;
// only the product code and name change.
TEST_F(CsEstimateTemplateTest, RegisterStoresTheEstimateAsANewTemplate)
{
    auto f = Open(0);
    SetItem(*f, 1, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
    SetItem(*f, 3, {"殻構造義足", "大腿義足", "大腿義足", "差込式", "0"});
    f->txtProductCd->SetText(QStringLiteral("OLD-1"));
    f->txtEstName->SetText(QStringLiteral("長下肢装具と大腿義足"));
    P::HeldMakeElmts(*f) << SampleElement("1", "", "特注支柱", "カーボン", "3", "1")
                         << SampleElement("1", "", "支柱", "両側金属支柱", "1", "99")
                         << SampleElement("1", "", "二重", "部材", "1", "2")
                         << SampleElement("1", "", "なし", "不明", "1", "3")
                         << SampleElement("3", "", "ソケット", "熱硬化性樹脂", "1", "5");
    P::HeldCmpltElmts(*f) << SamplePart("1", "", "足部", "型A", "架空工業", "P-5", "2", "7")
                          << SamplePart("3", "", "膝継手", "単軸", "架空工業", "K-100", "1", "8");
    // The clerk looked at item 3's lines, then went to the item tab.
    ScreenDriving::ClickTab(f->tabCsEst, F::TabMkElm);
    ChooseItem(*f, F::TabMkElm, QStringLiteral("3"));
    ASSERT_EQ(f->flxMkElm->TextMatrix(1, F::McMakeElmt), QStringLiteral("ソケット"));
    ScreenDriving::ClickTab(f->tabCsEst, F::TabItem);
    const QStringList elementsBefore = Elements(*f);
    const QStringList partsBefore = Parts(*f);

    Msgs().ExpectModal(QStringLiteral("frmMstEstimateDialog"), [](QDialog *d) {
        auto *dlg = static_cast<frmMstEstimateDialog *>(d);
        EXPECT_EQ(dlg->txtProductCd->Text(), QStringLiteral("OLD-1"));
        EXPECT_EQ(dlg->txtProductNm->Text(), QStringLiteral("長下肢装具と大腿義足"));
        dlg->show();
        EXPECT_TRUE(dlg->grab().save(ArtifactPath("frmMstEstimateDialog_from_estimate.png")));
        dlg->txtProductCd->SetText(QStringLiteral("NEW-01"));
        dlg->txtProductNm->SetText(QStringLiteral("特注長下肢装具と大腿義足"));
        dlg->cmdInsert->click();
        return dlg->result();
    });
    Msgs().ExpectMsg(902, QStringLiteral("登録しました。"));
    f->cmdInsEstMst->click();
    Msgs().Verify();

    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積情報]",
                   {"製品コード", "製品名称", "価格設定年度", "小人価格", "中人価格", "大人価格", "編集者No", "備考"}),
              QStringList{"NEW-01|特注長下肢装具と大腿義足|2024|145803|151903|159003|1|-"});
    const QString id = Rows("SELECT [製品ID] FROM [マスタ見積情報]", {"製品ID"}).value(0);
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積種目] ORDER BY [製品種目No]",
                   {"製品ID", "製品種目No", "種目", "採型区分", "名称", "形式", "採型採寸"}),
              (QStringList{id + "|1|下肢装具|長下肢装具|長下肢装具|両側支柱|1",
                           id + "|2|殻構造義足|大腿義足|大腿義足|差込式|0"}));
    EXPECT_EQ(
        Rows("SELECT * FROM [マスタ見積基本製作要素] ORDER BY [製品種目No],[要素No]",
             {"製品ID", "製品種目No", "要素No", "製作要素", "原材料等", "数量", "小人価格", "中人価格", "大人価格"}),
        (QStringList{id + "|1|1|特注支柱|カーボン|3|27000|30000|36000",
                     id + "|1|2|支柱|両側金属支柱|1|18000|19000|20000", id + "|1|3|二重|部材|1|2800|2900|3000",
                     id + "|1|4|なし|不明|1|3|3|3", id + "|2|1|ソケット|熱硬化性樹脂|1|38000|40000|40000"}));
    // A price found twice takes the first row's, one not found the line's: nothing said, nothing
    // logged.
    EXPECT_TRUE(PriceLog().isEmpty());
    EXPECT_EQ(Rows("SELECT * FROM [マスタ見積完成要素] ORDER BY [製品種目No],[要素No]",
                   {"製品種目No", "要素No", "部品名称", "形式等", "メーカー名", "部品コード", "数量", "価格"}),
              (QStringList{"1|1|足部|型A|架空工業|P-5|2|10000", "2|1|膝継手|単軸|架空工業|K-100|1|50000"}));

    EXPECT_EQ(f->txtProductCd->Text(), QStringLiteral("NEW-01"));
    EXPECT_EQ(f->lblProductNm->text(), QStringLiteral("特注長下肢装具と大腿義足"));
    EXPECT_EQ(Elements(*f), elementsBefore);
    EXPECT_EQ(Parts(*f), partsBefore);
    EXPECT_TRUE(IsItemRow(f->flxItem, 3));
    ScreenDriving::ClickTab(f->tabCsEst, F::TabMkElm);
    EXPECT_EQ(f->lblItemIdx[F::TabMkElm]->text(), QStringLiteral("3"));
    EXPECT_EQ(f->flxMkElm->TextMatrix(1, F::McMakeElmt), QStringLiteral("ソケット"));
}

// A line, or a class of an element line, the tables give no price arrives in the template with
// the estimate's amount for it (none counts 0) and its unit price of its own; the lines they price
// take the tables' prices whatever the estimate shows, and follow the tables.
TEST_F(CsEstimateTemplateTest, RegisteredLinesKeepWhatTheTablesDoNotPrice)
{
    // An element the tables price for 大人 and 中人 only.
    Conn()->Execute("INSERT INTO [価格要素] "
                    "([ID],[順番],[種目],[採型区分],[製作要素],[原材料],[新価格１],[新価格２],[新価格３],[有効Flg]) "
                    "VALUES (9006,'95','下肢装具','長下肢装具','片側','部材',8000,7000,0,0)");
    struct Case {
        const char *why;
        bool part;
        QString item, name, detail, code, qty, price;
        QString stored; // "small/middle/big" for an element line
        QString own;    // the unit prices of its own, the same way
    };
    // Item 1's element lines, item 2's (no 採型採寸), then the parts: the order the template takes.
    const Case cases[] = {
        {"priced", false, "1", "特注支柱", "カーボン", "", "3", "1", "27000/30000/36000", "//"},
        {"found nowhere", false, "1", "なし", "不明", "", "2", "15000", "15000/15000/15000", "7.5/7.5/7.5"},
        {"one class unpriced", false, "1", "片側", "部材", "", "2", "14000", "14000/14000/16000", "7.5//"},
        {"no price at all", false, "1", "なし", "空", "", "1", "", "0/0/0", "7.5/7.5/7.5"},
        {"lookup lacks a key", false, "2", "基本価格", "", "", "1", "60000", "60000/60000/60000", "7.5/7.5/7.5"},
        {"part priced", true, "1", "足部", "型A", "P-5", "2", "7", "10000", ""},
        {"part found nowhere", true, "1", "特注部品", "手作り", "", "2", "20000", "20000", "7.5"},
    };
    clsCsEstimateDraft draft;
    draft.Items << SampleItem("1", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1")
                << SampleItem("2", "下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "");
    for (const Case &c : cases) {
        if (c.part) {
            draft.CpElms << SamplePart(c.item, "", c.name, c.detail, "架空工業", c.code, c.qty, c.price);
            draft.CpElms.last().HandUnit = "7.5";
        } else {
            draft.MkElms << SampleElement(c.item, "", c.name, c.detail, c.qty, c.price);
            draft.MkElms.last().HandUnit = "7.5";
        }
    }
    QList<clsMstItem> items;
    QList<clsMstMakeElmt> mk;
    QList<clsMstCmpltElmt> cp;
    GetMstItemInput(draft, items, mk, cp);
    ASSERT_EQ(mk.size() + cp.size(), static_cast<qsizetype>(std::size(cases)));
    qsizetype m = 0, p = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        if (c.part) {
            EXPECT_EQ(cp[p].Price, c.stored);
            EXPECT_EQ(cp[p++].HandUnit, c.own);
        } else {
            const clsMstMakeElmt &l = mk[m++];
            EXPECT_EQ(l.PriceSmall + "/" + l.PriceMiddle + "/" + l.PriceBig, c.stored);
            EXPECT_EQ(l.HandSmall + "/" + l.HandMiddle + "/" + l.HandBig, c.own);
        }
    }
}

// What stores nothing: no line (122, no dialog), キャンセル, an amount beyond the currency range
// (123), a failure after the header was written (901). The transaction is rolled back before any
// message, and the four template tables and the numbering stay as they were.
TEST_F(CsEstimateTemplateTest, RegisterStoresNothingWhenRefusedOrFailing)
{
    Conn()->Execute("INSERT INTO [価格要素] "
                    "([ID],[順番],[種目],[採型区分],[製作要素],[原材料],[新価格１],[新価格２],[新価格３],[有効Flg]) "
                    "VALUES (9010,'99','下肢装具','長下肢装具','巨額','金',500000000000000,1,1,0)");
    auto f = Open(0);
    SetItem(*f, 1, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
    const Tables before = Snapshot();
    const auto accept = [](QDialog *d) {
        auto *dlg = static_cast<frmMstEstimateDialog *>(d);
        dlg->txtProductCd->SetText(QStringLiteral("NEW-02"));
        dlg->txtProductNm->SetText(QStringLiteral("新しい型"));
        dlg->cmdInsert->click();
        return dlg->result();
    };

    {
        SCOPED_TRACE("no line");
        TransLevelAtMessages levels(Conn());
        Msgs().ExpectMsg(122, QStringLiteral("見積明細(基本・製作要素／完成要素)がありません。"));
        f->cmdInsEstMst->click();
        Msgs().Verify();
    }
    P::HeldMakeElmts(*f) << SampleElement("1", "", "支柱", "両側金属支柱", "1", "20000");
    {
        SCOPED_TRACE("cancelled");
        Msgs().ExpectModal(QStringLiteral("frmMstEstimateDialog"), [](QDialog *d) {
            static_cast<frmMstEstimateDialog *>(d)->cmdClose->click();
            return d->result();
        });
        f->cmdInsEstMst->click();
        Msgs().Verify();
        EXPECT_EQ(Snapshot(), before);
    }
    {
        SCOPED_TRACE("overflow");
        P::HeldMakeElmts(*f) << SampleElement("1", "", "巨額", "金", "2", "1");
        TransLevelAtMessages levels(Conn());
        Msgs().ExpectModal(QStringLiteral("frmMstEstimateDialog"), accept);
        Msgs().ExpectMsg(123, QStringLiteral("見積金額がオーバーフローします。"));
        f->cmdInsEstMst->click();
        Msgs().Verify();
        EXPECT_EQ(levels.Levels, QList<int>{0});
        EXPECT_EQ(Snapshot(), before);
        P::HeldMakeElmts(*f).removeLast();
    }
    {
        SCOPED_TRACE("failure after the header");
        Conn()->ExecuteScript(QStringLiteral("CREATE TRIGGER stop_lines BEFORE INSERT ON [マスタ見積基本製作要素] "
                                             "BEGIN SELECT RAISE(ABORT, '明細を書けません'); END;"));
        const Tables withTrigger = Snapshot();
        TransLevelAtMessages levels(Conn());
        Msgs().ExpectModal(QStringLiteral("frmMstEstimateDialog"), accept);
        Msgs().ExpectMsg(901);
        f->cmdInsEstMst->click();
        Msgs().Verify();
        EXPECT_EQ(levels.Levels, QList<int>{0});
        EXPECT_TRUE(Msgs().Shown().last().Prompt.contains(QStringLiteral("明細を書けません")));
        EXPECT_EQ(Snapshot(), withTrigger);
    }
    EXPECT_TRUE(f->txtProductCd->Text().isEmpty());
    EXPECT_TRUE(f->lblProductNm->text().isEmpty());
}

// Another workstation stores a template under the code after the dialog found it free: at once
// (a second connection), or in a transaction that holds the database while the registration
// waits for it and commits only then. The registration makes a new template or nothing: 112 once
// nothing is held, the other workstation's template whole (name, 備考, items, lines), nothing
// else written, the screen's product as it was.
TEST_F(CsEstimateTemplateTest, RegisterNeverReplacesATemplateStoredMeanwhile)
{
    auto f = Open(0);
    SetItem(*f, 1, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
    P::HeldMakeElmts(*f) << SampleElement("1", "", "支柱", "両側金属支柱", "1", "20000");
    P::HeldCmpltElmts(*f) << SamplePart("1", "", "足部", "型A", "架空工業", "P-5", "2", "7");
    const QStringList others = {
        "INSERT INTO [マスタ見積情報] ([製品ID], [製品コード], [製品名称], [価格設定年度], [小人価格], [中人価格], "
        "[大人価格], [備考]) VALUES ('000000000951', 'NEW-01', '他端末の型', '2024', 9000, 9000, 9000, "
        "'他端末の備考')",
        "INSERT INTO [マスタ見積種目] ([製品ID], [製品種目No], [種目], [採型区分], [名称], [形式]) VALUES "
        "('000000000951', 1, '殻構造義足', '大腿義足', '大腿義足', '差込式'), "
        "('000000000951', 2, '下肢装具', '短下肢装具', '短下肢装具', '片側支柱')",
        "INSERT INTO [マスタ見積完成要素] ([製品ID], [製品種目No], [要素No], [部品名称], [数量], [価格], [単価]) "
        "VALUES ('000000000951', 1, 1, '膝継手', 1, 6000, 6000), ('000000000951', 2, 1, '足継手', 1, 3000, 3000)"};
    const auto withoutTemplates = [](Tables t) {
        for (const char *table : {"マスタ見積情報", "マスタ見積種目", "マスタ見積完成要素"})
            t.remove(QString::fromUtf8(table));
        return t;
    };
    const auto register_ = [&](const std::function<void()> &afterTheDialogsCheck) {
        Tables afterOthers;
        Msgs().ExpectModal(QStringLiteral("frmMstEstimateDialog"), [&](QDialog *d) {
            auto *dlg = static_cast<frmMstEstimateDialog *>(d);
            dlg->txtProductCd->SetText(QStringLiteral("NEW-01"));
            dlg->txtProductNm->SetText(QStringLiteral("見積からの型"));
            dlg->cmdInsert->click();
            afterTheDialogsCheck();
            return dlg->result();
        });
        Msgs().ExpectMsg(112, QStringLiteral("製品コードが重複しています。"));
        TransLevelAtMessages levels(Conn());
        f->cmdInsEstMst->click();
        Msgs().Verify();
        EXPECT_EQ(levels.Levels, QList<int>{0});
        EXPECT_EQ(Rows("SELECT * FROM [マスタ見積情報]", {"製品ID", "製品コード", "製品名称", "備考"}),
                  QStringList{"000000000951|NEW-01|他端末の型|他端末の備考"});
        EXPECT_EQ(Rows("SELECT * FROM [マスタ見積種目] ORDER BY [製品種目No]", {"製品種目No", "採型区分"}),
                  (QStringList{"1|大腿義足", "2|短下肢装具"}));
        EXPECT_EQ(Rows("SELECT * FROM [マスタ見積完成要素] ORDER BY [製品種目No]", {"製品種目No", "部品名称"}),
                  (QStringList{"1|膝継手", "2|足継手"}));
        EXPECT_TRUE(f->txtProductCd->Text().isEmpty());
        EXPECT_TRUE(f->lblProductNm->text().isEmpty());
    };

    {
        SCOPED_TRACE("stored at once");
        const Tables before = Snapshot();
        register_([&] { OnSecondWorkstation(DbPath(), others); });
        // Every other table as it was: the other workstation's rows are all that changed.
        EXPECT_EQ(withoutTemplates(Snapshot()), withoutTemplates(before));
    }
    for (const char *table : {"マスタ見積完成要素", "マスタ見積種目", "マスタ見積情報"})
        Conn()->Execute("DELETE FROM [" + QString::fromUtf8(table) + "]");
    {
        SCOPED_TRACE("committed while the registration waits");
        const Tables before = Snapshot();
        std::promise<void> locked;
        std::thread other;
        QStringList otherFailed; // the other workstation's statements that did not run
        register_([&] {
            // Holds the database with the template written, and commits a moment later, while
            // the registration waits for the lock (the busy time-out is 5 seconds). It waits for
            // the program's own brief locks as a workstation does, so that on a busy machine it
            // still takes the lock first.
            other = std::thread([&] {
                sqlite3 *db = nullptr;
                sqlite3_open_v2(DbPath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
                sqlite3_busy_timeout(db, 20000);
                const auto run = [&](const QString &sql) {
                    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                        otherFailed << sql.left(40) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
                };
                run(QStringLiteral("BEGIN IMMEDIATE"));
                for (const QString &sql : others)
                    run(sql);
                locked.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                run(QStringLiteral("COMMIT"));
                sqlite3_close_v2(db);
            });
            locked.get_future().wait();
        });
        other.join();
        EXPECT_TRUE(otherFailed.isEmpty()) << otherFailed.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(withoutTemplates(Snapshot()), withoutTemplates(before));
    }
}

// ---------------------------------------------------------------------------------------
// Re-pricing the lines
// ---------------------------------------------------------------------------------------

// Each line's price for the customer's class (中人 the second column, any other class the
// first) times its quantity, halves away from zero.
TEST_F(CsEstimateTemplateTest, RepricingTakesTheClassAndRoundsHalvesAway)
{
    struct Case {
        QString cls, elmt, materials, suryo, price;
    };
    const Case cases[] = {
        {"中人", "支柱", "両側金属支柱", "1", "19000"},
        {"小人", "支柱", "両側金属支柱", "1", "18000"},
        {"", "支柱", "両側金属支柱", "1", "20000"},
        {"大人", "端数", "樹脂", "2", "24691"},
        {"", "半端", "部材", "0.5", "501"},
        {"", "支柱", "両側金属支柱", "", "0"},
        {"", "支柱", "両側金属支柱", "x", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.cls + "/" + c.elmt + "/" + c.suryo).toStdString());
        auto f = Open(0);
        SetItem(*f, 1, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
        f->lblPriceKbn->setText(c.cls);
        P::HeldMakeElmts(*f) << SampleElement("1", "1", c.elmt, c.materials, c.suryo, "1");
        P::UpdKakakuPrice(*f);
        EXPECT_EQ(P::HeldMakeElmts(*f).value(0).Price, c.price);
        EXPECT_EQ(P::HeldMakeElmts(*f).value(0).Suryo, c.suryo);
    }
    EXPECT_TRUE(PriceLog().isEmpty());
}

// The held lines and the two grids, each showing another item, are all re-priced, each grid with
// its own sum; a line of a row that is no item keeps its price, and so does a line the tables do
// not price (its lookup lacks a text: without a log line); every missing or ambiguous price gets
// its log line, then 902 once and the day's log opens.
TEST_F(CsEstimateTemplateTest, RepricingCoversHeldLinesAndBothGridsAndLogsProblems)
{
    auto f = Open(0);
    SetItem(*f, 1, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
    SetItem(*f, 2, {"下肢装具", "長下肢装具", "長下肢装具", "両側支柱", "1"});
    SetItem(*f, 3, {"下肢装具", "", "長下肢装具", "両側支柱", "1"});
    P::HeldMakeElmts(*f) << SampleElement("1", "1", "二重", "部材", "1", "1")
                         << SampleElement("1", "2", "なし", "不明", "1", "1")
                         << SampleElement("1", "3", "支柱", "", "1", "555")
                         << SampleElement("2", "1", "支柱", "両側金属支柱", "2", "1")
                         << SampleElement("3", "1", "支柱", "両側金属支柱", "1", "777");
    P::HeldCmpltElmts(*f) << SamplePart("1", "1", "二重継手", "型", "架空工業", "D-1", "1", "1")
                          << SamplePart("1", "2", "ない部品", "型", "架空工業", "N-1", "1", "1")
                          << SamplePart("2", "1", "足継手", "遊動", "サンプル製作所", "A-1", "2", "1");
    f->tabCsEst->SetTab(F::TabMkElm);
    ChooseItem(*f, F::TabMkElm, QStringLiteral("2"));
    P::PutOnView(*f, F::TabCpElm, QStringLiteral("1"));
    ASSERT_EQ(f->lblItemIdx[F::TabMkElm]->text(), QStringLiteral("2"));
    ASSERT_EQ(f->lblItemIdx[F::TabCpElm]->text(), QStringLiteral("1"));
    f->lblPriceKbn->setText(QString());

    Msgs().ExpectMsg(902, kRepriceProblem);
    P::UpdKakakuPrice(*f);
    Msgs().Verify();

    EXPECT_EQ(ScreenDriving::RowTexts(f->flxMkElm, 1, F::McMakeElmt, F::McPrice),
              (QStringList{"支柱", "両側金属支柱", "2", "20000", "40000"}));
    EXPECT_EQ(f->lblSumPrice[F::TabMkElm]->text(), QStringLiteral("40,000"));
    EXPECT_EQ(ScreenDriving::RowTexts(f->flxCpElm, 1, F::CcPartsNm, F::CcPrice),
              (QStringList{"二重継手", "型", "D-1", "架空工業", "1", "7000", "7000"}));
    EXPECT_EQ(ScreenDriving::RowTexts(f->flxCpElm, 2, F::CcPartsNm, F::CcPrice),
              (QStringList{"ない部品", "型", "N-1", "架空工業", "1", "0", "1"}));
    EXPECT_EQ(f->lblSumPrice[F::TabCpElm]->text(), QStringLiteral("7,001"));
    EXPECT_EQ(Elements(*f), Sorted({"1:なし:不明:1:1", "1:二重:部材:1:3000", "1:支柱::1:555",
                                    "2:支柱:両側金属支柱:2:40000", "3:支柱:両側金属支柱:1:777"}));
    EXPECT_EQ(Parts(*f), Sorted({"1:ない部品:型:N-1:1:1", "1:二重継手:型:D-1:1:7000", "2:足継手:遊動:A-1:2:12000"}));

    const QString item = QStringLiteral(
        "価格マスタに[種目=下肢装具],[採型区分=長下肢装具],[名称=長下肢装具],[型式=両側支柱],[採型採寸=1]");
    EXPECT_EQ(PriceLog(),
              (QStringList{
                  item + ",[製作要素=二重],[原材料等=部材]のデータが複数存在します｡[大人価格：3000],[中人価格：2900],["
                         "小人価格：2800]で更新します。",
                  item + ",[製作要素=なし],[原材料等=不明]のデータは存在しません｡",
                  "価格マスタに[種目=下肢装具],[部品名=二重継手],[型式=型],[部品コード=D-1]のデータが複数存在します｡["
                  "価格：7000]で更新します。",
                  "価格マスタに[種目=下肢装具],[部品名=ない部品],[型式=型],[部品コード=N-1]のデータが存在しません｡"}));
    ASSERT_EQ(Msgs().OpenedFiles().size(), 1);
    EXPECT_TRUE(Msgs().OpenedFiles().front().endsWith(QStringLiteral("Log20260401.txt")));

    // Every price found: neither message nor log.
    P::HeldMakeElmts(*f).clear();
    P::HeldCmpltElmts(*f).clear();
    f->flxCpElm->ClearData();
    P::UpdKakakuPrice(*f);
    EXPECT_EQ(PriceLog().size(), 4);
    EXPECT_EQ(Msgs().OpenedFiles().size(), 1);
}

// ---------------------------------------------------------------------------------------
// 価格更新, 個人クリア and 再来受付 on a stored estimate
// ---------------------------------------------------------------------------------------

// 価格更新: No changes nothing; Yes takes the system's rate, re-prices the lines the tables price
// (the sample's lines they do not hold keep their prices, and the log and 902 say so), runs the
// totals and shows the current price year.
TEST_F(CsEstimateTemplateTest, PriceUpdateRepricesAndRecalculates)
{
    auto f = Open(1, StoreEstimate());
    ASSERT_TRUE(Shown(f->cmdNewPrice));
    SetCboItemData(f->cboTax, 3);
    f->lblPriceBase->setText(QStringLiteral("2023"));
    const QStringList before = Elements(*f);
    Msgs().ExpectMsg(
        205,
        QStringLiteral(
            "価格更新処理を実行します。よろしいですか？\r\n\r\n※実行すると現在の消費税相当額で金額を再計算します。"),
        vbNo);
    f->cmdNewPrice->click();
    Msgs().Verify();
    EXPECT_EQ(Elements(*f), before);
    EXPECT_EQ(f->lblPriceBase->text(), QStringLiteral("2023"));

    // Priced lines off their table prices, to be priced again; the hand-priced ones stay.
    for (clsCsMakeElmt &m : P::HeldMakeElmts(*f))
        if (m.MakeElmt == QStringLiteral("基本価格") || m.MakeElmt == QStringLiteral("支柱"))
            m.Price = QStringLiteral("1");
    for (clsCsCmpltElmt &c : P::HeldCmpltElmts(*f))
        if (c.PartsCd == QStringLiteral("K-100"))
            c.Price = QStringLiteral("1");
    Msgs().ExpectMsg(205, QString(), vbYes).ExpectMsg(902, kRepriceProblem);
    f->cmdNewPrice->click();
    Msgs().Verify();
    EXPECT_EQ(f->cboTax->currentText(), QStringLiteral("10"));
    EXPECT_EQ(f->lblPriceBase->text(), QStringLiteral("2024"));
    // Item 2 (下肢装具 長下肢装具, 採型): 60,000 + 12,000 + 2 × 20,000 + 2 × 5,000; item 1: 150,000 +
    // 40,000; the six others (61,000) are not in the tables and keep their prices. Parts: K-100
    // 50,000 and 2 × A-1 6,000; F-20, not in the tables, keeps 20,000.
    EXPECT_EQ(Elements(*f), before);
    EXPECT_EQ(Parts(*f),
              Sorted({"1:膝継手:単軸:K-100:1:50000", "1:足部:SACH足:F-20:1:20000", "2:足継手:遊動:A-1:2:12000"}));
    const QStringList logged = PriceLog();
    for (const char *element : {"仕上げ", "懸垂装置", "膝継手", "足部", "ベルト"})
        EXPECT_TRUE(logged.join('\n').contains(QStringLiteral("[製作要素=") + QString::fromUtf8(element))) << element;
    // The sample's amounts again: (373,000 × 95 %) and 82,000 with 10 % tax.
    EXPECT_EQ(f->lblSubtotal1[4]->text(), QStringLiteral("354,350"));
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("479,985"));
    EXPECT_TRUE(f->IsEdited());
}

// 個人クリア empties the customer's personal data and keeps fax, insured name, e-mail, memo, the
// class and the chart; the lines are re-priced and the estimate and customer unnumbered, the mode
// as it was.
TEST_F(CsEstimateTemplateTest, PrivateClearKeepsWhatIsNotPersonal)
{
    auto f = Open(1, StoreEstimate());
    f->txtFax->SetText(QStringLiteral("03-1234-9999"));
    f->lblEmail->setText(QStringLiteral("mihon@example.jp"));
    f->txtCsMemo->SetText(QStringLiteral("左利き"));
    f->lblEra->setText(QStringLiteral("昭和33年07月15日"));
    Msgs().ExpectMsg(
        204, QStringLiteral("個人情報をクリアしますか？\r\n\r\n※クリアすると現在の消費税相当額で金額を再計算します。"),
        vbNo);
    f->cmdPrivateClear->click();
    Msgs().Verify();
    EXPECT_EQ(f->txtName1->Text(), QStringLiteral("見本"));

    Msgs().ExpectMsg(204, QString(), vbYes).ExpectMsg(902, kRepriceProblem);
    f->cmdPrivateClear->click();
    Msgs().Verify();
    for (ImText *box :
         {f->txtName1, f->txtName2, f->txtKana1, f->txtKana2, f->txtZip, f->txtAddr1, f->txtAddr2, f->txtTelNo})
        EXPECT_TRUE(box->Text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(f->idtBirth->IsNull());
    for (QLabel *l : {f->lblAge, f->lblName, f->lblEra, f->lblCsId, f->lblEstId})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    EXPECT_EQ(f->cboSex->currentIndex(), -1);
    EXPECT_EQ(f->cboFamilyType->currentIndex(), -1);
    EXPECT_TRUE(f->cboPref->currentText().isEmpty());
    EXPECT_EQ(f->txtFax->Text(), QStringLiteral("03-1234-9999"));
    EXPECT_EQ(f->txtInsured->Text(), QStringLiteral("見本 一郎"));
    EXPECT_EQ(f->lblEmail->text(), QStringLiteral("mihon@example.jp"));
    EXPECT_EQ(f->txtCsMemo->Text(), QStringLiteral("左利き"));
    EXPECT_EQ(f->lblPriceKbn->text(), QStringLiteral("大人"));
    EXPECT_EQ(f->txtChartCd->Text(), QStringLiteral("K-2026-0042"));
    EXPECT_EQ(f->lblCsNo->text(), QStringLiteral("(自動採番)"));
    EXPECT_EQ(f->lblEstNo->text(), QStringLiteral("(自動採番)"));
    EXPECT_EQ(f->EditMode(), 1);
    EXPECT_EQ(P::MakeElmtLines(*f).size(), 12);
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("479,985"));
}

// 再来受付: the same customer, items and lines as a new estimate in add mode; stage, dates and
// claim amounts cleared, the lines re-priced. Saved, it is stored beside the old one.
TEST_F(CsEstimateTemplateTest, RepeatReceptionMakesANewEstimateOfTheCustomer)
{
    const QString stored = StoreEstimate();
    auto f = Open(1, stored);
    Msgs()
        .ExpectMsg(205,
                   QStringLiteral("再来受付処理を実行します。よろしいですか？\r\n\r\n※実行すると現在の消費税相当額で金"
                                  "額を再計算します。"),
                   vbYes)
        .ExpectMsg(902, kRepriceProblem);
    f->cmdReCome->click();
    Msgs().Verify();
    EXPECT_EQ(f->EditMode(), 0);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("顧客見積作成（追加）"));
    EXPECT_FALSE(Shown(f->cmdReCome));
    EXPECT_FALSE(Shown(f->cmdNewPrice));
    EXPECT_TRUE(f->lblEstId->text().isEmpty());
    EXPECT_EQ(f->lblEstNo->text(), QStringLiteral("(自動採番)"));
    EXPECT_EQ(f->lblStatus->text(), QStringLiteral("受付前"));
    EXPECT_TRUE(f->idtDelvFinDate->IsNull());
    EXPECT_EQ(f->numAskPrice[0]->Number(), 0.0);
    EXPECT_EQ(f->txtName1->Text(), QStringLiteral("見本"));
    EXPECT_FALSE(f->lblCsId->text().isEmpty());
    EXPECT_EQ(f->flxIns->TextMatrix(2, F::BcInsNo), QStringLiteral("10"));
    EXPECT_EQ(f->flxItem->TextMatrix(2, F::IcItem), QStringLiteral("下肢装具"));
    EXPECT_EQ(f->lblEstTotal[0]->text(), QStringLiteral("479,985"));

    Msgs().ExpectMsg(902);
    f->cmdExec->click();
    Msgs().Verify();
    EXPECT_TRUE(Msgs().Shown().last().Prompt.endsWith(QStringLiteral(" で新規登録しました。")));
    EXPECT_NE(f->EstId(), stored);
    EXPECT_EQ(Rows("SELECT [見積ID] FROM [顧客見積情報] ORDER BY [見積ID]", {"見積ID"}),
              (QStringList{stored, f->EstId()}));
    EXPECT_EQ(Rows("SELECT COUNT(*) AS N FROM [顧客情報]", {"N"}), QStringList{"1"});
}

} // namespace
