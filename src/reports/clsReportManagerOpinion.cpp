// The opinion and fitting certificate: the one row its layouts print.
#include "reports/clsReportManager.h"

#include "core/basCommon.h"
#include "core/basMain.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "platform/runtime/Runtime.h"

namespace {

// Widths of the customer and estimate columns that fill the opinion's texts, so that whatever
// the stores hold fits: 都道府県, 市区郡, 住所1, 郵便番号, 名前1/名前2 and 見積名称.
constexpr int kPrefSize = 20;
constexpr int kCitySize = 40;
constexpr int kAddr1Size = 100;
constexpr int kZipSize = 10;
constexpr int kNameSize = 30;
constexpr int kEstNmSize = 255;

constexpr int kAddrSize = kPrefSize + 1 + kCitySize + 1 + kAddr1Size; // two separators
constexpr int kZipAddrSize = 2 + kZipSize + 1 + kAddrSize;            // "〒 ", the code, " "
constexpr int kCustNmSize = kNameSize + 1 + kNameSize;                // "　" between
// An era year has up to four digits: a date column goes to 9999 (令和 7981), and a date before
// the first era prints its Gregorian year.
constexpr int kEraYearSize = 4;

// The era name, era year, month and day of a date of the opinion, each without leading zeros;
// Wide turns the digits full-width.
struct EraParts {
    QString GG, YY, MM, DD;
};

EraParts SplitEraDate(const QString &date, bool wide)
{
    const QDate d = CDate(date).date();
    auto digits = [wide](const QString &s) { return wide ? StrConvWide(s) : s; };
    return {FormatWareki(date, QStringLiteral("ggg")), digits(FormatWareki(date, QStringLiteral("e"))),
            digits(QString::number(d.month())), digits(QString::number(d.day()))};
}

// A date of the forms: its parts, or the working date's era name alone when it is empty.
EraParts FormDate(const QString &date)
{
    if (RTrim(date).isEmpty())
        return {FormatWareki(gSysDate, QStringLiteral("ggg")), QString(), QString(), QString()};
    return SplitEraDate(date, true);
}

} // namespace

void clsReportManager::GetCsEstOpinionData(const clsCsEstimate &CsEst, const clsCustomer &Cust, const clsChart &Chart,
                                           Recordset &rs)
{
    rs = NewRecordset({
        {u"CustAddr", adVarWChar, kAddrSize},
        {u"CustZipAddr", adVarWChar, kZipAddrSize},
        {u"CustNm", adVarWChar, kCustNmSize},
        {u"Birth", adVarWChar, 30},
        {u"Age", adInteger, 0},
        {u"HospGG", adVarWChar, 5},
        {u"HospYY", adVarWChar, kEraYearSize},
        {u"HospMM", adVarWChar, 2},
        {u"HospDD", adVarWChar, 2},
        {u"DiseaseNm", adVarWChar, 60},
        {u"EstNm", adVarWChar, kEstNmSize},
        {u"PickGG", adVarWChar, 5},
        {u"PickYY", adVarWChar, kEraYearSize},
        {u"PickMM", adVarWChar, 2},
        {u"PickDD", adVarWChar, 2},
        {u"DelvGG", adVarWChar, 5},
        {u"DelvYY", adVarWChar, kEraYearSize},
        {u"DelvMM", adVarWChar, 2},
        {u"DelvDD", adVarWChar, 2},
    });
    Trapped(QStringLiteral("GetCsEstOpinionData"), [&] {
        rs.AddNew();
        auto setDate = [&](const QString &prefix, const EraParts &parts) {
            SetField(rs, prefix + QStringLiteral("GG"), parts.GG);
            SetField(rs, prefix + QStringLiteral("YY"), parts.YY);
            SetField(rs, prefix + QStringLiteral("MM"), parts.MM);
            SetField(rs, prefix + QStringLiteral("DD"), parts.DD);
        };
        const QString space = QStringLiteral(" ");
        const QString addr = RTrim(Cust.Pref) + space + RTrim(Cust.City) + space + RTrim(Cust.Addr1);
        const QString zip = RTrim(Cust.Zip);
        SetField(rs, QStringLiteral("CustAddr"), addr);
        SetField(rs, QStringLiteral("CustZipAddr"),
                 (zip.isEmpty() ? QStringLiteral("     ") : QStringLiteral("〒 ") + zip + space) + addr);
        SetField(rs, QStringLiteral("CustNm"), JoinName(Cust.CustNm1, Cust.CustNm2));

        if (!RTrim(Cust.Birth).isEmpty()) {
            SetField(rs, QStringLiteral("Birth"), FormatWareki(Cust.Birth, QStringLiteral("ggg e 年 m 月 d 日生")));
            SetField(rs, QStringLiteral("Age"),
                     QString::number(GetAge(Cust.Birth, Format(gSysDate, QStringLiteral("yyyy/mm/dd")))));
        } else {
            SetField(rs, QStringLiteral("Birth"), QStringLiteral("年    月    日生"));
            SetField(rs, QStringLiteral("Age"), QStringLiteral("0"));
        }

        setDate(QStringLiteral("Hosp"),
                RTrim(Chart.HospDate).isEmpty() ? EraParts{} : SplitEraDate(Chart.HospDate, false));

        SetField(rs, QStringLiteral("DiseaseNm"), RTrim(Chart.DiseaseNm));
        SetField(rs, QStringLiteral("EstNm"), RTrim(CsEst.EstNm));

        setDate(QStringLiteral("Pick"), FormDate(CsEst.PickPtnDate));
        setDate(QStringLiteral("Delv"),
                FormDate(RTrim(CsEst.DelvFinDate).isEmpty() ? CsEst.DelvPlnDate : CsEst.DelvFinDate));
        rs.Update();
    });
}
