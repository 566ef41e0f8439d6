#include "reports/rows/OpinionRows.h"

#include "core/basCommon.h"
#include "core/basMain.h"
#include "customers/clsChart.h"
#include "customers/clsCustomer.h"
#include "estimates/clsCsEstimate.h"
#include "platform/runtime/Runtime.h"

namespace OpinionRows {
using namespace RowBuilder;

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

// The columns in the order of the table of Build.
enum Column { CustAddr, CustZipAddr, CustNm, Birth, Age, Hosp, DiseaseNm = Hosp + 4, EstNm, Pick, Delv = Pick + 4 };

} // namespace

void Build(const OpinionRecords &Records, Recordset &rs)
{
    const RowSet rows(rs, {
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
        const clsCustomer &Cust = Records.Cust;
        const clsChart &Chart = Records.Chart;
        const clsCsEstimate &CsEst = Records.Est;
        rows.AddRow();
        // A date's four columns: era name, year, month, day.
        auto setDate = [&](int first, const EraParts &parts) {
            rows.Set(first, parts.GG);
            rows.Set(first + 1, parts.YY);
            rows.Set(first + 2, parts.MM);
            rows.Set(first + 3, parts.DD);
        };
        const QString space = QStringLiteral(" ");
        const QString addr = RTrim(Cust.Pref) + space + RTrim(Cust.City) + space + RTrim(Cust.Addr1);
        const QString zip = RTrim(Cust.Zip);
        rows.Set(CustAddr, addr);
        rows.Set(CustZipAddr, (zip.isEmpty() ? QStringLiteral("     ") : QStringLiteral("〒 ") + zip + space) + addr);
        rows.Set(CustNm, JoinName(Cust.CustNm1, Cust.CustNm2));

        if (!RTrim(Cust.Birth).isEmpty()) {
            rows.Set(Birth, FormatWareki(Cust.Birth, QStringLiteral("ggg e 年 m 月 d 日生")));
            rows.Set(Age, QString::number(GetAge(Cust.Birth, Format(gSysDate, QStringLiteral("yyyy/mm/dd")))));
        } else {
            rows.Set(Birth, QStringLiteral("年    月    日生"));
            rows.Set(Age, QStringLiteral("0"));
        }

        setDate(Hosp, RTrim(Chart.HospDate).isEmpty() ? EraParts{} : SplitEraDate(Chart.HospDate, false));

        rows.Set(DiseaseNm, RTrim(Chart.DiseaseNm));
        rows.Set(EstNm, RTrim(CsEst.EstNm));

        setDate(Pick, FormDate(CsEst.PickPtnDate));
        setDate(Delv, FormDate(RTrim(CsEst.DelvFinDate).isEmpty() ? CsEst.DelvPlnDate : CsEst.DelvFinDate));
    });
}

} // namespace OpinionRows
