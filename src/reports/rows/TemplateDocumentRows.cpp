#include "reports/rows/TemplateDocumentRows.h"

#include "core/SharedInstances.h"
#include "core/basCommon.h"
#include "core/basConsumptionTax.h"
#include "platform/runtime/Runtime.h"
#include "templates/basMstContents.h"
#include "templates/clsMstEstimateManager.h"

#include <array>

namespace TemplateDocumentRows {
using namespace RowBuilder;

namespace {

const QString kDefaultTemplateOrder = QStringLiteral("[製品コード]");

// The template list the document and list print, in the caller's order.
QList<clsMstEstimate> Templates(const TemplateDocumentRows::TemplateChoice &choice)
{
    QList<clsMstEstimate> list;
    Shared<clsMstEstimateManager>().GetList(list, choice.Where,
                                            RTrim(choice.Order).isEmpty() ? kDefaultTemplateOrder : choice.Order);
    return list;
}

// A running sum of line prices (each its leading number rounded half to even) in 32 bits.
int32_t AddToSum(int32_t sum, const QString &price)
{
    return CLng(static_cast<double>(sum) + RoundHalfEven(Val(price)));
}

// The three class prices of a template into the row's columns (child, middle, adult), each with
// the tax of its own price where a rate is given. A price that is no number stops the build.
void SetClassPrices(const RowSet &rows, const std::array<int, 3> &columns, const clsMstEstimate &MstEst,
                    const QString &Rate)
{
    const QString *prices[] = {&MstEst.PriceSmall, &MstEst.PriceMiddle, &MstEst.PriceBig};
    for (int i = 0; i < 3; ++i) {
        const double price = CCur(*prices[i]);
        rows.Set(columns[i], CStr(Rate.isEmpty() ? price : PriceWithOwnTax(price, Rate)));
    }
}

// The template document's columns past the line texts, found once.
struct DocumentColumns {
    explicit DocumentColumns(const RowSet &rows)
        : Line(rows), ProductId(rows.Column(QStringLiteral("ProductId"))),
          ProductCd(rows.Column(QStringLiteral("ProductCd"))), ProductNm(rows.Column(QStringLiteral("ProductNm"))),
          PriceSmall(rows.Column(QStringLiteral("PriceSmall"))),
          PriceMiddle(rows.Column(QStringLiteral("PriceMiddle"))), PriceBig(rows.Column(QStringLiteral("PriceBig")))
    {}
    LineColumns Line;
    int ProductId, ProductCd, ProductNm, PriceSmall, PriceMiddle, PriceBig;
};

// Begins a row of the template document with the template's columns; its three class totals
// with the tax of each (Rate, on the grand-total row) or without.
void AddTemplateRow(const RowSet &rows, const DocumentColumns &at, const clsMstEstimate &MstEst,
                    const QString &Rate = QString())
{
    const LineColumns &l = at.Line;
    rows.AddRow();
    rows.Set(at.ProductId, MstEst.ProductId);
    rows.Set(at.ProductCd, MstEst.ProductCd);
    rows.Set(at.ProductNm, MstEst.ProductNm);
    for (const int text :
         {l.Elmt, l.Item, l.PickKbn, l.Name, l.PickStyle, l.Materials, l.PartsForm, l.MakerNm, l.PartsCd, l.SumTitle})
        rows.Set(text, QString());
    for (const int number : {l.Suryo, l.Unit, l.Price})
        rows.Set(number, QStringLiteral("0"));
    SetClassPrices(rows, {at.PriceSmall, at.PriceMiddle, at.PriceBig}, MstEst, Rate);
}

// A subtotal, tax or total row: its title and amount.
void AddSumRow(const RowSet &rows, const DocumentColumns &at, const clsMstEstimate &MstEst, const QString &Rate,
               const QString &title, int32_t amount)
{
    AddTemplateRow(rows, at, MstEst, Rate);
    rows.Set(at.Line.SumTitle, title);
    rows.Set(at.Line.Price, CStr(amount));
}

// The amounts of an element or part line (SetLineAmounts); its price joins the sum.
void SetAmounts(const RowSet &rows, const DocumentColumns &at, const QString &price, const QString &suryo, int32_t &sum)
{
    SetLineAmounts(rows, at.Line, price, suryo);
    sum = AddToSum(sum, price);
}

} // namespace

void BuildDocument(const TemplateChoice &Choice, Recordset &rs)
{
    const RowSet rows(rs, JoinColumns({
                              {
                                  {u"ProductId", adVarWChar, 12},
                                  {u"ProductCd", adVarWChar, 12},
                                  {u"ProductNm", adVarWChar, 50},
                              },
                              LineTextColumns(),
                              {
                                  {u"Suryo", adInteger, 0},
                                  {u"Unit", adCurrency, 0},
                                  {u"Price", adCurrency, 0},
                                  {u"PriceSmall", adCurrency, 0},
                                  {u"PriceMiddle", adCurrency, 0},
                                  {u"PriceBig", adCurrency, 0},
                              },
                          }));
    Trapped(QStringLiteral("GetMstEstimateData"), [&] {
        const DocumentColumns at(rows);
        const LineColumns &l = at.Line;
        const QString subtotal = QStringLiteral("小　　　計");
        const QString rate = ConsumptionTaxRate();
        for (const clsMstEstimate &h : Templates(Choice)) {
            QList<clsMstItem> items;
            QList<clsMstMakeElmt> mkElms;
            QList<clsMstCmpltElmt> cpElms;
            ReadMstEstimateContents(h.ProductId, items, mkElms, cpElms);

            int32_t s1 = 0;
            int32_t s2 = 0;
            for (const clsMstMakeElmt &e : mkElms) {
                AddTemplateRow(rows, at, h);
                rows.Set(l.Elmt, e.MakeElmt);
                if (e.MakeElmt == QStringLiteral("基本価格")) {
                    // The base-price line names its item.
                    for (const clsMstItem &i : items)
                        if (i.ProductItemNo == e.ProductItemNo)
                            SetBasePriceItem(rows, l, i.Item, i.PickKbn, i.Name, i.PickStyle, e.Materials);
                } else {
                    rows.Set(l.Materials, e.Materials);
                }
                SetAmounts(rows, at, e.PriceBig, e.Suryo, s1);
            }
            AddSumRow(rows, at, h, QString(), subtotal, s1);

            AddTemplateRow(rows, at, h);
            rows.Set(l.Elmt, QStringLiteral("完成用部品"));
            for (const clsMstCmpltElmt &p : cpElms) {
                AddTemplateRow(rows, at, h);
                rows.Set(l.Elmt, p.PartsNm);
                if (!IsAsterisk(p.Form))
                    rows.Set(l.PartsForm, p.Form);
                rows.Set(l.MakerNm, p.MakerNm);
                rows.Set(l.PartsCd, p.PartsCd);
                SetAmounts(rows, at, p.Price, p.Suryo, s2);
            }
            AddSumRow(rows, at, h, QString(), subtotal, s2);

            const int32_t sum = CLng(static_cast<double>(s1) + s2);
            const int32_t tax = CalcTax(CStr(sum), rate);
            AddSumRow(rows, at, h, QString(), QStringLiteral("消費税相当額"), tax);
            AddSumRow(rows, at, h, rate, QStringLiteral("合　　　計"), CLng(static_cast<double>(sum) + tax));
        }
    });
}

void BuildList(const TemplateChoice &Choice, Recordset &rs)
{
    // The columns in this order: ProductCd, ProductNm, PriceBig, PriceMiddle, PriceSmall.
    const RowSet rows(rs, {
                              {u"ProductCd", adVarWChar, 12},
                              {u"ProductNm", adVarWChar, 50},
                              {u"PriceBig", adCurrency, 0},
                              {u"PriceMiddle", adCurrency, 0},
                              {u"PriceSmall", adCurrency, 0},
                          });
    Trapped(QStringLiteral("GetMstEstListData"), [&] {
        const QList<clsMstEstimate> templates = Templates(Choice);
        const QString rate = ConsumptionTaxRate();
        for (const clsMstEstimate &h : templates) {
            rows.AddRow();
            rows.Set(0, h.ProductCd);
            rows.Set(1, h.ProductNm);
            SetClassPrices(rows, {4, 3, 2}, h, rate);
        }
    });
}

} // namespace TemplateDocumentRows
