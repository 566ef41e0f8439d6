// The estimate editor and the template estimates: an estimate filled from a template (▼ beside
// 製品コード), an estimate registered as a new template (マスタ見積へ登録), and every line priced
// anew from the tables in use (価格更新, 個人クリア and 再来受付 run it).
#include "estimates/frmCsEstimateLineTabs.h"

#include "estimates/basCsEstimateTemplate.h"
#include "estimates/clsCsEstimateDraft.h"

#include "estimates/clsCsCmpltElmt.h"
#include "estimates/clsCsMakeElmt.h"
#include "templates/clsMstCmpltElmt.h"
#include "templates/clsMstItem.h"
#include "templates/clsMstMakeElmt.h"

#include "core/ModalHost.h"
#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/basMain.h"
#include "core/basMessage.h"
#include "core/clsDbManager.h"
#include "core/clsLogger.h"
#include "core/clsSysSettingManager.h"
#include "estimates/clsCsItem.h"
#include "pickers/basTableFillers.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/ImText.h"
#include "platform/widgets/ImValueBox.h"
#include "platform/widgets/TabStrip.h"
#include "prices/basTessavik.h"
#include "templates/basMstContents.h"
#include "templates/clsMstEstimateManager.h"
#include "templates/frmMstEstimateDialog.h"
#include "ui/basControlUtil.h"
#include "ui/frmSelectList.h"
#include "ui/basScreenKit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kLinesSubject = QStringLiteral("見積明細(基本・製作要素／完成要素)");
const QString kAdult = QStringLiteral("大人");
const QString kMiddle = QStringLiteral("中人");
const QString kChild = QStringLiteral("小人");
// The half-width full stop that ends the first sentence of every price problem in the log.
const QString kStop = QStringLiteral("\uFF61");

// Prices the lines of one re-pricing run for one price class, writing each price the tables do
// not hold, or hold more than once, to the day's log.
class LinePricer {
public:
    explicit LinePricer(QString priceClass) : m_class(std::move(priceClass)) {}

    // Whether any price was missing or ambiguous.
    bool Problem() const { return m_problem; }

    double Element(const ItemRowTexts &item, const QString &makeElmt, const QString &materials)
    {
        int16_t status = 0;
        const double price = Kakaku(item, makeElmt, materials, m_class, status);
        if (status == 0)
            return price;
        const QString head = QStringLiteral("価格マスタに[種目=") + item.Item + QStringLiteral("],[採型区分=") +
                             item.PickKbn + QStringLiteral("],[名称=") + item.Name + QStringLiteral("],[型式=") +
                             item.Form + QStringLiteral("],[採型採寸=") + item.PickStyle +
                             QStringLiteral("],[製作要素=") + makeElmt + QStringLiteral("],[原材料等=") + materials;
        if (status == 1) {
            Log(head + QStringLiteral("]のデータは存在しません") + kStop);
        } else {
            // Each class's own price, so that the line shows what the tables offer every class.
            int16_t ignored = 0;
            const auto of = [&](const QString &cls) { return CStr(Kakaku(item, makeElmt, materials, cls, ignored)); };
            Log(head + QStringLiteral("]のデータが複数存在します") + kStop + QStringLiteral("[大人価格：") +
                of(kAdult) + QStringLiteral("],[中人価格：") + of(kMiddle) + QStringLiteral("],[小人価格：") +
                of(kChild) + QStringLiteral("]で更新します。"));
        }
        m_problem = true;
        return price;
    }

    double Part(const QString &item, const QString &partsNm, const QString &form, const QString &partsCd)
    {
        int16_t status = 0;
        const double price = GetPartsPrice(item, partsNm, form, partsCd, status);
        if (status == 0)
            return price;
        const QString head = QStringLiteral("価格マスタに[種目=") + item + QStringLiteral("],[部品名=") + partsNm +
                             QStringLiteral("],[型式=") + form + QStringLiteral("],[部品コード=") + partsCd;
        if (status == 1)
            Log(head + QStringLiteral("]のデータが存在しません") + kStop);
        else
            Log(head + QStringLiteral("]のデータが複数存在します") + kStop + QStringLiteral("[価格：") + CStr(price) +
                QStringLiteral("]で更新します。"));
        m_problem = true;
        return price;
    }

private:
    static double Kakaku(const ItemRowTexts &item, const QString &makeElmt, const QString &materials,
                         const QString &cls, int16_t &status)
    {
        return GetKakakuPrice(item.Item, item.PickKbn, item.Name, item.Form, item.PickStyle, makeElmt, materials, cls,
                              status);
    }
    static void Log(const QString &text)
    {
        if (gLogger)
            gLogger->WriteLog(text);
    }

    QString m_class;
    bool m_problem = false;
};

// A line the tables price (unit: their price for one) takes that price × 数量 and follows the
// tables from then on. A line they give no price (none found, or the line lacks what the lookup
// needs) keeps its amount and its own unit price: re-pricing never turns a hand price into 0.
template <class Line>
void RepriceLine(Line &line, double unit)
{
    if (unit == 0)
        return;
    line.Price = CsLineAmount(unit, line.Suryo);
    line.HandUnit.clear();
}

// Re-prices the lines shown in a line grid as RepriceLine does, drawing suspended meanwhile:
// every row with a name gets the tables' unit price (unitOf, by row) in unitCol; the page sum
// follows the amounts.
template <class UnitOf>
void RepriceGridLines(const LinePage &page, int unitCol, int handCol, UnitOf unitOf)
{
    FlexGrid *g = page.Grid;
    struct Redraw {
        FlexGrid *grid;
        ~Redraw() { grid->SetRedraw(true); }
    } redraw{g};
    g->SetRedraw(false);
    for (int r = 1; r < g->Rows(); ++r) {
        if (IsEmptyText(g->TextMatrix(r, page.NameCol)))
            continue;
        const double unit = unitOf(r);
        g->SetTextMatrix(r, unitCol, CStr(unit));
        if (unit == 0)
            continue;
        g->SetTextMatrix(r, page.PriceCol, CsLineAmount(unit, RTrim(g->TextMatrix(r, page.QtyCol))));
        g->SetTextMatrix(r, handCol, QString());
    }
    ShowLinePageSum(page);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Filling the estimate from a template
// ---------------------------------------------------------------------------------------

void frmCsEstimateLineTabs::cmdProductSelect_Click()
{
    // Like every click handler, idle while the screen is being rebuilt.
    if (InProcess)
        return;
    QStringList chosen;
    bool taken = false;
    RunWithWaitCursor([&] {
        // A typed "%" or "_" is a character of the code, not a pattern.
        const QString code = ConditionText(ProductCode());
        const QString where =
            code.isEmpty() ? QString()
                           : QStringLiteral("[製品コード] LIKE '") + EscapeSql(code, true) + QStringLiteral("%'");
        const Recordset rs = Shared<clsMstEstimateManager>().GetSelectList(where, QStringLiteral("[製品コード]"));
        bool cancel = true;
        QString estId;
        taken = ShowSelectList(QStringLiteral("製作マスタ"), rs, chosen, cancel, estId, 1) && !cancel;
    });
    if (!taken)
        return;
    BusyScope busy(this);
    try {
        FillFromTemplate(chosen.value(0), chosen.value(1), chosen.value(2));
    } catch (...) {
        ShowError();
    }
}

QString frmCsEstimateLineTabs::TemplatePastTheEstimate(const QList<clsMstItem> &Items,
                                                       const QList<clsMstMakeElmt> &MkElms,
                                                       const QList<clsMstCmpltElmt> &CpElms) const
{
    if (Items.size() > ItemRows)
        return QStringLiteral("種目は%1件あり、見積に入るのは%2件までです。").arg(Items.size()).arg(ItemRows);
    // The item texts as 顧客見積種目 stores them: 種目 40, 採型区分 20, 名称 and 形式 100 characters.
    const std::pair<QString clsMstItem::*, int> itemTexts[] = {
        {&clsMstItem::Item, 40}, {&clsMstItem::PickKbn, 20}, {&clsMstItem::Name, 100}, {&clsMstItem::Form, 100}};
    for (int i = 0; i < Items.size(); ++i) {
        for (int k = 0; k < int(std::size(itemTexts)); ++k) {
            const auto &[field, most] = itemTexts[k];
            if (CharCount(RTrim(Items[i].*field)) > most)
                return QStringLiteral("%1行目の「%2」が%3文字を超えています。")
                    .arg(i + 1)
                    .arg(flxItem->TextMatrix(0, IcItem + k).trimmed())
                    .arg(most);
        }
    }
    for (const auto &[name, most] : {FirstTextPastItsColumn(MkElms, LineTab(TabMkElm), &clsMstMakeElmt::ProductItemNo,
                                                            MakeElmtTextCols<clsMstMakeElmt>(McMakeElmt, McMaterials)),
                                     FirstTextPastItsColumn(CpElms, LineTab(TabCpElm), &clsMstCmpltElmt::ProductItemNo,
                                                            PartTextCols<clsMstCmpltElmt>())})
        if (!name.isEmpty())
            return name + QStringLiteral("が%1文字を超えています。").arg(most);
    return QString();
}

void frmCsEstimateLineTabs::FillFromTemplate(const QString &ProductId, const QString &ProductCd,
                                             const QString &ProductNm)
{
    QList<clsMstItem> items;
    QList<clsMstMakeElmt> mkElms;
    QList<clsMstCmpltElmt> cpElms;
    ReadMstEstimateContents(ProductId, items, mkElms, cpElms);
    // Item i goes to row i, and its lines with it, whatever number it was stored under.
    LinesFollowItemRows(items, &clsMstItem::ProductItemNo, mkElms, &clsMstMakeElmt::ProductItemNo);
    LinesFollowItemRows(items, &clsMstItem::ProductItemNo, cpElms, &clsMstCmpltElmt::ProductItemNo);
    // What the template brings is held to the estimate's columns and rows where it enters: a text
    // longer than its column, or an item beyond the grid's rows, is said now and nothing of the
    // template is taken (never cut, never dropped, never left for the save to refuse elsewhere).
    if (const QString refused = TemplatePastTheEstimate(items, mkElms, cpElms); !refused.isEmpty()) {
        ShowMsg(901, QStringLiteral("製作マスタ「") + ProductCd + QStringLiteral("」の") + refused +
                         QStringLiteral("製作マスタを直してから選んで下さい。見積には何も取り込んでいません。"));
        return;
    }
    ClearEstimatePart(1);
    ShowProduct(ProductCd, ProductNm);
    const int itemCount = static_cast<int>(std::min<qsizetype>(items.size(), ItemRows));

    flxItem->SetRedraw(false);
    for (int i = 1; i <= itemCount; ++i) {
        const clsMstItem &it = items[i - 1];
        const QString *const values[] = {&it.Item, &it.PickKbn, &it.Name, &it.Form, &it.PickStyle, &it.GrantRepair};
        for (int c = IcItem; c <= IcGrantRepair; ++c)
            flxItem->SetTextMatrix(i, c, *values[c - IcItem]);
    }
    flxItem->SetRedraw(true);

    // The template's own prices, for the customer's class; a line of no item shown has no row to
    // stand under.
    const QString priceClass = PriceClass();
    QString clsMstMakeElmt::*const price = priceClass == kChild    ? &clsMstMakeElmt::PriceSmall
                                           : priceClass == kMiddle ? &clsMstMakeElmt::PriceMiddle
                                                                   : &clsMstMakeElmt::PriceBig;
    QString clsMstMakeElmt::*const hand = priceClass == kChild    ? &clsMstMakeElmt::HandSmall
                                          : priceClass == kMiddle ? &clsMstMakeElmt::HandMiddle
                                                                  : &clsMstMakeElmt::HandBig;
    const auto shown = [&](const QString &itemNo) {
        const int n = static_cast<int>(Val(itemNo));
        return n >= 1 && n <= itemCount;
    };
    for (const clsMstMakeElmt &m : std::as_const(mkElms)) {
        if (!shown(m.ProductItemNo))
            continue;
        clsCsMakeElmt line;
        line.EstItemNo = m.ProductItemNo;
        line.ElmtNo = m.ElmtNo;
        line.MakeElmt = m.MakeElmt;
        line.Materials = m.Materials;
        line.Suryo = m.Suryo;
        line.Price = m.*price;
        line.HandUnit = m.*hand;
        CsMkElms << line;
    }
    for (const clsMstCmpltElmt &p : std::as_const(cpElms)) {
        if (!shown(p.ProductItemNo))
            continue;
        clsCsCmpltElmt line;
        line.EstItemNo = p.ProductItemNo;
        line.ElmtNo = p.ElmtNo;
        line.PartsNm = p.PartsNm;
        line.Form = p.Form;
        line.MakerNm = p.MakerNm;
        line.PartsCd = p.PartsCd;
        line.Suryo = p.Suryo;
        line.Price = p.Price;
        line.HandUnit = p.HandUnit;
        CsCpElms << line;
    }
    if (tabCsEst->Tab() == TabMkElm)
        RefreshMakeElmtSwitch(CsMkElms);
    else if (tabCsEst->Tab() == TabCpElm)
        RefreshCmpltElmtSwitch(CsCpElms);
    // The items and lines changed where no change tracker looks.
    ScreenEdited = true;
    RecalcTotals();

    clsSysSetting naming;
    Shared<clsSysSettingManager>().GetData(44, naming);
    // Read as the settings screen reads the choice: a stored "01" is あり, NULL なし.
    if (Val(naming.SetValue) == 1)
        txtEstName->SetText(ProductName());
    else
        cmdAutoName_Click();
}

// ---------------------------------------------------------------------------------------
// Registering the estimate as a template
// ---------------------------------------------------------------------------------------

void frmCsEstimateLineTabs::cmdInsEstMst_Click()
{
    try {
        // A template of the shown items of an estimate that holds more would lose the others.
        if (RefusedForItemsNotShown())
            return;
        // The items and lines as the save reads them, numbered as stored; the screen's lines stay
        // under their item rows.
        clsCsEstimateDraft draft;
        ReadDraft(draft);
        if (!DraftLinesReadWhole(draft))
            return;
        if (!draft.HasLines()) {
            ShowMsg(122, kLinesSubject);
            return;
        }

        frmMstEstimateDialog dialog(Window());
        dialog.SetProductCd(RTrim(ProductCode()));
        dialog.SetProductNm(RTrim(txtEstName->Text()));
        if (dialog.Loaded())
            ShowModal(&dialog);
        if (!dialog.Updated())
            return;

        clsMstEstimate header;
        header.ProductCd = dialog.ProductCd();
        header.ProductNm = dialog.ProductNm();
        bool stored = false;
        {
            BusyScope busy(this);
            stored = RegisterCsEstimateTemplate(gDbManager->Connection(), draft, header);
        }
        // A template stored under the code since the dialog's check is never replaced.
        if (!stored) {
            ShowMsg(112, QStringLiteral("製品コード"));
            return;
        }
        ShowProduct(header.ProductCd, header.ProductNm);
    } catch (const AppError &e) {
        if (e.Number() == ERR_OVERFLOW)
            ShowMsg(123, QStringLiteral("見積金額"));
        else
            ShowError(e);
        return;
    } catch (...) {
        ShowError();
        return;
    }
    ShowMsg(902, QStringLiteral("登録しました。"));
}

// ---------------------------------------------------------------------------------------
// Re-pricing the lines
// ---------------------------------------------------------------------------------------

void frmCsEstimateLineTabs::UpdKakakuPrice()
{
    LinePricer pricer(PriceClass());
    for (int i = 1; i < flxItem->Rows(); ++i) {
        if (!IsItemRow(flxItem, i))
            continue;
        const ItemRowTexts item = ItemRowOf(flxItem, i);
        for (clsCsMakeElmt &line : CsMkElms)
            if (LineItemOf(line, &clsCsMakeElmt::EstItemNo) == i)
                RepriceLine(line, pricer.Element(item, line.MakeElmt, line.Materials));
        for (clsCsCmpltElmt &line : CsCpElms)
            if (LineItemOf(line, &clsCsCmpltElmt::EstItemNo) == i)
                RepriceLine(line, pricer.Part(item.Item, line.PartsNm, line.Form, line.PartsCd));
        // The grids choose their items apart: each is re-priced when it shows this one.
        if (static_cast<int>(Val(lblItemIdx[TabMkElm]->text())) == i)
            RepriceGridLines(LineTab(TabMkElm), McMstPrice, McHand, [&](int r) {
                return pricer.Element(item, RTrim(flxMkElm->TextMatrix(r, McMakeElmt)),
                                      RTrim(flxMkElm->TextMatrix(r, McMaterials)));
            });
        if (static_cast<int>(Val(lblItemIdx[TabCpElm]->text())) == i)
            RepriceGridLines(LineTab(TabCpElm), CcMstPrice, CcHand, [&](int r) {
                return pricer.Part(item.Item, RTrim(flxCpElm->TextMatrix(r, CcPartsNm)),
                                   RTrim(flxCpElm->TextMatrix(r, CcForm)), RTrim(flxCpElm->TextMatrix(r, CcPartsCd)));
            });
    }
    if (pricer.Problem()) {
        ShowMsg(
            902,
            QStringLiteral(
                "更新処理中に該当するデータが存在しない。またはデータが複数存在しました。ログ内容をご確認ください。"));
        if (gLogger)
            ShellOpenFile(gLogger->FileNm());
    }
}
