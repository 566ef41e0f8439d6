#include "reports/clsReportManager.h"

#include "core/SharedInstances.h"
#include "core/SystemClock.h"
#include "core/basCommon.h"
#include "core/basDataAccess.h"
#include "core/clsSysSetting.h"
#include "core/clsSysSettingManager.h"
#include "masters/clsAssistManager.h"
#include "platform/runtime/Runtime.h"
#include "templates/basMstContents.h"
#include "templates/clsMstEstimateManager.h"

#include <cmath>

namespace {

const QString kDefaultTemplateOrder = QStringLiteral("[製品コード]");

// The consumption-tax rate of system setting No 2 as the text of its number ("0" when the
// setting is missing or holds no number).
QString TaxRateText()
{
    clsSysSetting setting;
    Shared<clsSysSettingManager>().GetData(2, setting);
    return CStr(Val(setting.SetValue));
}

// The template list the document and list members print, in the caller's order.
QList<clsMstEstimate> Templates(const QString &where, const QString &order)
{
    QList<clsMstEstimate> list;
    Shared<clsMstEstimateManager>().GetList(list, where, RTrim(order).isEmpty() ? kDefaultTemplateOrder : order);
    return list;
}

// Decimal digits with an optional minus sign, no leading zero, at most 15 digits: the text CStr
// gives for such an amount.
bool IsPlainWholeNumber(const QString &text)
{
    const qsizetype sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = text.size() - sign;
    if (digits < 1 || digits > 15 || (text.at(sign) == QLatin1Char('0') && (digits > 1 || sign)))
        return false;
    for (qsizetype i = sign; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

// A running sum of line prices (each its leading number rounded half to even) in 32 bits.
int32_t AddToSum(int32_t sum, const QString &price)
{
    return CLng(static_cast<double>(sum) + RoundHalfEven(Val(price)));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------

void clsReportManager::Prepare(Connection *Conn) { m_conn = Conn; }

void clsReportManager::RaiseError(const QString &Source, const QString &Description)
{
    AppError::Raise(ERR_APP, Description, Source);
}

QString clsReportManager::EstimateChartFrom()
{
    return QStringLiteral(" FROM (([顧客見積情報] "
                          "INNER JOIN [顧客情報] ON ([顧客見積情報].[顧客ID] = [顧客情報].[顧客ID] AND "
                          "[顧客見積情報].[顧客枝番] = [顧客情報].[顧客枝番]))"
                          "INNER JOIN [顧客カルテ] ON ([顧客見積情報].[顧客ID] = [顧客カルテ].[顧客ID] AND "
                          "[顧客見積情報].[顧客枝番] = [顧客カルテ].[顧客枝番] AND "
                          "[顧客見積情報].[カルテNo] = [顧客カルテ].[カルテNo]))"
                          "LEFT  JOIN [受注先] ON ([顧客カルテ].[受注先No] = [受注先].[受注先No])");
}

QString clsReportManager::RangeDate(const QString &value, const QString &Source)
{
    return DataAccess::SqlDate(value, Source);
}

std::vector<clsReportManager::Column> clsReportManager::JoinColumns(std::initializer_list<std::vector<Column>> parts)
{
    std::vector<Column> columns;
    for (const std::vector<Column> &part : parts)
        columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

Recordset clsReportManager::NewRecordset(const std::vector<Column> &columns)
{
    Recordset rs;
    for (const Column &c : columns)
        rs.AppendField(QString::fromUtf16(c.Name), c.Type, c.Size);
    rs.Open();
    return rs;
}

void clsReportManager::SetField(Recordset &rs, const QString &name, const QString &value)
{
    const int index = rs.FieldIndex(name);
    if (index < 0)
        rs.Fields(name); // raises "not found"
    SetField(rs, index, value);
}

void clsReportManager::SetField(Recordset &rs, int index, const QString &value)
{
    const Field f = rs.Fields(index);
    switch (f.Type()) {
    case adInteger: f.SetValue(CStr(CLng(value))); break;
    case adCurrency:
        // Stored amounts are whole yen: their digits are their own text.
        f.SetValue(IsPlainWholeNumber(value) ? value : CStr(CCur(value)));
        break;
    case adDouble: f.SetValue(CStr(CDbl(value))); break;
    case adDBTimeStamp:
        if (value.isEmpty())
            f.SetNull();
        else if (value.size() == 10 && DataAccess::IsStoredDate(value))
            f.SetValue(value); // a stored day is its own text
        else
            f.SetValue(CStr(CDate(value)));
        break;
    default: f.SetValue(value); break;
    }
}

QString clsReportManager::FormatEraDate(const QString &DateText, int32_t Mode, bool BlankEra)
{
    // Two places, right-aligned: the last two characters of a blank and the value.
    auto two = [](const QString &v) { return (QStringLiteral(" ") + v).right(2); };

    QString result;
    if (BlankEra) {
        result = StrConvWide(QStringLiteral("平成  年  月  日"));
        result.replace(QStringLiteral("平成"), two(FormatWareki(SystemClock::Today(), QStringLiteral("ggg"))));
    }
    if (!IsDate(DateText))
        return result;

    const QDate d = CDate(DateText).date();
    const QString era = two(FormatWareki(d, QStringLiteral("ggg")));
    const QString year = two(FormatWareki(d, QStringLiteral("e")));
    const QString month = two(QString::number(d.month()));
    const QString day = two(QString::number(d.day()));
    QString joined;
    switch (Mode) {
    case 1:
        joined = era + year + QStringLiteral("年") + month + QStringLiteral("月") + day + QStringLiteral("日");
        break;
    case 2: joined = era + year + QStringLiteral("年") + month + QStringLiteral("月  日"); break;
    case 3: joined = era + year + QStringLiteral("年  月  日"); break;
    default: joined = era + QStringLiteral("  年  月  日"); break;
    }
    return StrConvWide(joined);
}

void clsReportManager::GetPrintOptions(int32_t Kind, int32_t &DateMode, int32_t &ShowSex, int32_t &BirthMode,
                                       int32_t &ShowInsured, int32_t &ShowAddress, int32_t &ShowTel)
{
    auto option = [](int32_t no) {
        clsSysSetting setting;
        if (!Shared<clsSysSettingManager>().GetData(no, setting))
            return int32_t(1);
        return CLng(Val(setting.SetValue));
    };
    static const int32_t dateSettings[] = {22, 24, 26, 28, 30};
    DateMode = option(Kind >= 1 && Kind <= 5 ? dateSettings[Kind - 1] : 0);
    ShowSex = option(7);
    BirthMode = option(8);
    ShowInsured = option(9);
    ShowAddress = option(10);
    ShowTel = option(11);
}

int32_t clsReportManager::CalcTax(const QString &Amount, const QString &Rate)
{
    const double product = RoundHalfEven(Val(Amount) * Val(Rate));
    return CLng(std::floor(product / 100.0));
}

// ---------------------------------------------------------------------------------------------
// Line columns of the template and estimate documents
// ---------------------------------------------------------------------------------------------

std::vector<clsReportManager::Column> clsReportManager::LineTextColumns()
{
    // As wide as the stored texts that fill them: 部品名称 (100) or 製作要素 (50) under Elmt,
    // 種目 (40), 採型区分 (20) or a wheelchair's 原材料等 (100) under PickKbn, 名称 (100), the
    // 表示名 of a 採型採寸 code (50), 原材料等 (100), 形式等 (100), メーカー名 (50), 部品コード
    // (30). The layouts clip at their boxes.
    return {
        {u"Elmt", adVarWChar, 100},      {u"Item", adVarWChar, 40},      {u"PickKbn", adVarWChar, 100},
        {u"Name", adVarWChar, 100},      {u"PickStyle", adVarWChar, 50}, {u"Materials", adVarWChar, 100},
        {u"PartsForm", adVarWChar, 100}, {u"MakerNm", adVarWChar, 50},   {u"PartsCd", adVarWChar, 30},
        {u"SumTitle", adVarWChar, 10},
    };
}

bool clsReportManager::IsAsterisk(const QString &text) { return StrConvNarrow(text) == QStringLiteral("*"); }

void clsReportManager::SetBasePriceItem(Recordset &rs, const QString &Item, const QString &PickKbn, const QString &Name,
                                        const QString &PickStyle, const QString &Materials)
{
    SetField(rs, QStringLiteral("Item"), Item);
    SetBasePriceNames(rs, Item, PickKbn, Name, PickStyle, Materials);
}

void clsReportManager::SetBasePriceNames(Recordset &rs, const QString &Item, const QString &PickKbn,
                                         const QString &Name, const QString &PickStyle, const QString &Materials)
{
    if (Item == QStringLiteral("車いす") || Item == QStringLiteral("車椅子")) {
        SetField(rs, QStringLiteral("PickKbn"), Materials);
        return;
    }
    if (!IsAsterisk(PickKbn))
        SetField(rs, QStringLiteral("PickKbn"), PickKbn);
    if (!IsAsterisk(Name))
        SetField(rs, QStringLiteral("Name"), Name);
    static const QStringList styled{QStringLiteral("座位保持装置"), QStringLiteral("上肢装具"),
                                    QStringLiteral("体幹装具"), QStringLiteral("靴型装具"), QStringLiteral("下肢装具")};
    if (!styled.contains(Item))
        return;
    QList<clsAssist> styles;
    Shared<clsAssistManager>().GetList(
        styles, QStringLiteral("[分類] = 1 AND [設定値] = '") + EscapeSql(PickStyle) + QStringLiteral("'"),
        QStringLiteral("[管理No]"));
    if (!styles.isEmpty())
        SetField(rs, QStringLiteral("PickStyle"), styles.first().AsstView);
}

void clsReportManager::AddToSheetSum(int32_t &sum, const QString &price)
{
    sum = CLng(static_cast<double>(sum) + Val(price));
}

QString clsReportManager::LineQuantity(const QString &suryo)
{
    return Trim(suryo).isEmpty() ? QStringLiteral("0") : suryo;
}

void clsReportManager::SetLineAmounts(Recordset &rs, const QString &price, const QString &suryo)
{
    SetField(rs, QStringLiteral("Price"), price);
    SetField(rs, QStringLiteral("Suryo"), LineQuantity(suryo));
    SetField(rs, QStringLiteral("Unit"),
             Val(suryo) == 0 ? QStringLiteral("0") : CStr(RoundHalfEven(CDbl(price) / CDbl(suryo))));
}

// ---------------------------------------------------------------------------------------------
// Template estimates
// ---------------------------------------------------------------------------------------------

void clsReportManager::AddMstEstRow(Recordset &rs, const clsMstEstimate &MstEst, int32_t Addend)
{
    rs.AddNew();
    SetField(rs, QStringLiteral("ProductId"), MstEst.ProductId);
    SetField(rs, QStringLiteral("ProductCd"), MstEst.ProductCd);
    SetField(rs, QStringLiteral("ProductNm"), MstEst.ProductNm);
    for (const char16_t *text : {u"Elmt", u"Item", u"PickKbn", u"Name", u"PickStyle", u"Materials", u"PartsForm",
                                 u"MakerNm", u"PartsCd", u"SumTitle"})
        SetField(rs, QString::fromUtf16(text), QString());
    for (const char16_t *number : {u"Suryo", u"Unit", u"Price"})
        SetField(rs, QString::fromUtf16(number), QStringLiteral("0"));
    SetField(rs, QStringLiteral("PriceSmall"), CStr(CCur(MstEst.PriceSmall) + Addend));
    SetField(rs, QStringLiteral("PriceMiddle"), CStr(CCur(MstEst.PriceMiddle) + Addend));
    SetField(rs, QStringLiteral("PriceBig"), CStr(CCur(MstEst.PriceBig) + Addend));
}

void clsReportManager::AddMstEstSumRow(Recordset &rs, const clsMstEstimate &MstEst, int32_t Addend,
                                       const QString &title, int32_t amount)
{
    AddMstEstRow(rs, MstEst, Addend);
    SetField(rs, QStringLiteral("SumTitle"), title);
    SetField(rs, QStringLiteral("Price"), CStr(amount));
}

void clsReportManager::SetMstEstAmounts(Recordset &rs, const QString &price, const QString &suryo, int32_t &sum)
{
    SetLineAmounts(rs, price, suryo);
    sum = AddToSum(sum, price);
}

void clsReportManager::GetMstEstimateData(const QString &Where, Recordset &rs, const QString &OrderString)
{
    rs = NewRecordset(JoinColumns({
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
        const QString subtotal = QStringLiteral("小　　　計");
        for (const clsMstEstimate &h : Templates(Where, OrderString)) {
            QList<clsMstItem> items;
            QList<clsMstMakeElmt> mkElms;
            QList<clsMstCmpltElmt> cpElms;
            ReadMstEstimateContents(h.ProductId, items, mkElms, cpElms);

            int32_t s1 = 0;
            int32_t s2 = 0;
            for (const clsMstMakeElmt &e : mkElms) {
                AddMstEstRow(rs, h, 0);
                SetField(rs, QStringLiteral("Elmt"), e.MakeElmt);
                if (e.MakeElmt == QStringLiteral("基本価格")) {
                    // The base-price line names its item.
                    for (const clsMstItem &i : items)
                        if (i.ProductItemNo == e.ProductItemNo)
                            SetBasePriceItem(rs, i.Item, i.PickKbn, i.Name, i.PickStyle, e.Materials);
                } else {
                    SetField(rs, QStringLiteral("Materials"), e.Materials);
                }
                SetMstEstAmounts(rs, e.PriceBig, e.Suryo, s1);
            }
            AddMstEstSumRow(rs, h, 0, subtotal, s1);

            AddMstEstRow(rs, h, 0);
            SetField(rs, QStringLiteral("Elmt"), QStringLiteral("完成用部品"));
            for (const clsMstCmpltElmt &p : cpElms) {
                AddMstEstRow(rs, h, 0);
                SetField(rs, QStringLiteral("Elmt"), p.PartsNm);
                if (!IsAsterisk(p.Form))
                    SetField(rs, QStringLiteral("PartsForm"), p.Form);
                SetField(rs, QStringLiteral("MakerNm"), p.MakerNm);
                SetField(rs, QStringLiteral("PartsCd"), p.PartsCd);
                SetMstEstAmounts(rs, p.Price, p.Suryo, s2);
            }
            AddMstEstSumRow(rs, h, 0, subtotal, s2);

            const int32_t sum = CLng(static_cast<double>(s1) + s2);
            const int32_t tax = CalcTax(CStr(sum), TaxRateText());
            AddMstEstSumRow(rs, h, 0, QStringLiteral("消費税相当額"), tax);
            AddMstEstSumRow(rs, h, tax, QStringLiteral("合　　　計"), CLng(static_cast<double>(sum) + tax));
        }
    });
}

void clsReportManager::GetMstEstListData(const QString &Where, Recordset &rs, const QString &OrderString)
{
    rs = NewRecordset({
        {u"ProductCd", adVarWChar, 12},
        {u"ProductNm", adVarWChar, 50},
        {u"PriceBig", adCurrency, 0},
        {u"PriceMiddle", adCurrency, 0},
        {u"PriceSmall", adCurrency, 0},
    });
    Trapped(QStringLiteral("GetMstEstListData"), [&] {
        const QList<clsMstEstimate> templates = Templates(Where, OrderString);
        const QString rate = TaxRateText();
        for (const clsMstEstimate &h : templates) {
            const int32_t tax = CalcTax(h.PriceBig, rate);
            rs.AddNew();
            SetField(rs, QStringLiteral("ProductCd"), h.ProductCd);
            SetField(rs, QStringLiteral("ProductNm"), h.ProductNm);
            SetField(rs, QStringLiteral("PriceBig"), CStr(CCur(h.PriceBig) + tax));
            SetField(rs, QStringLiteral("PriceMiddle"), CStr(CCur(h.PriceMiddle) + tax));
            SetField(rs, QStringLiteral("PriceSmall"), CStr(CCur(h.PriceSmall) + tax));
            rs.Update();
        }
    });
}
