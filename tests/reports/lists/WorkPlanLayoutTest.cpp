// The printed work plans laid out from record sets of the data builder's columns: the A4
// layouts with amounts (repStWorkPlanTD2 by date, repStWorkPlanTO2 by 受注先), the A4 layouts
// with the 主治医 column in place of 内金 and no totals (repStWorkPlanTD, repStWorkPlanTO) and the
// B5 layouts (repStWorkPlanTDB5, repStWorkPlanTOB5), with the page set-up of the installed
// settings file.
// Dates, the gap after each date, the amounts and the totals line, one 受注先 per page with its
// header again on a continuation page; the PDFs of the list fixture for people to look at, and
// the plans printed on paper.
#include "ListLayoutFixture.h"
#include "support/app/RealPrint.h"
#include "support/TempProgramFolder.h"

#include "platform/db/Connection.h"
#include "platform/report/PageCheck.h"
#include "platform/report/TextMeasure.h"
#include "platform/runtime/Runtime.h"
#include "reports/clsReportManager.h"
#include "reports/lists/repStWorkPlanTD.h"
#include "reports/lists/repStWorkPlanTD2.h"
#include "reports/lists/repStWorkPlanTDB5.h"
#include "reports/lists/repStWorkPlanTO.h"
#include "reports/lists/repStWorkPlanTO2.h"
#include "reports/lists/repStWorkPlanTOB5.h"

#include <cmath>

namespace {

// One record of the builder's columns. Without a total the amount columns stay empty (the
// list without amounts); otherwise the balance and the running totals follow from the rows.
struct PlanRow {
    QString order, date, plan = QStringLiteral("仮合"), producer, cust, ins1, ins2, ins3, estNm, doctor;
    QString total, utikin;
};

Recordset PlanRows(const std::vector<PlanRow> &rows)
{
    Recordset rs;
    rs.AppendField("Order", adVarWChar, 80);
    rs.AppendField("PlanDate", adDate);
    rs.AppendField("PlanCd", adInteger);
    for (const char *n : {"PlanNm", "Producer", "CustNm", "Ins1", "Ins2", "Ins3", "EstNm", "Doctor", "EstTotal",
                          "EstBalance", "Biko", "Utikin", "AllEstBalanceTotal", "AllEstTotal", "AllUtikinTotal"})
        rs.AppendField(n, adVarWChar, 255);
    rs.Open();
    long long est = 0, paid = 0;
    for (const PlanRow &r : rows) {
        rs.AddNew();
        const auto set = [&rs](const char *n, const QString &v) { rs.Fields(n).SetValue(v); };
        set("Order", r.order);
        if (!r.date.isEmpty())
            set("PlanDate", r.date);
        set("PlanCd", QString::number(r.plan == "仮合" ? 1 : r.plan == "完成" ? 2 : 3));
        set("PlanNm", r.plan);
        set("Producer", r.producer);
        set("CustNm", r.cust);
        set("Ins1", r.ins1);
        set("Ins2", r.ins2);
        set("Ins3", r.ins3);
        set("EstNm", r.estNm);
        set("Doctor", r.doctor);
        if (r.total.isEmpty()) {
            set("EstTotal", "");
            set("EstBalance", "");
            set("Utikin", "");
        } else {
            est += r.total.toLongLong();
            paid += r.utikin.toLongLong();
            set("EstTotal", r.total);
            set("Utikin", r.utikin);
            set("EstBalance", QString::number(r.total.toLongLong() - r.utikin.toLongLong()));
            set("AllEstTotal", QString::number(est));
            set("AllUtikinTotal", QString::number(paid));
            set("AllEstBalanceTotal", QString::number(est - paid));
        }
        rs.Update();
    }
    return rs;
}

constexpr int Twips(double mm) { return int(mm * 1440.0 / 25.4 + 0.5); }

// Four rows of two dates and one without: the dateless row first, an amount of seven digits, a
// balance below zero, a row of zeros.
std::vector<PlanRow> FourRows(bool amounts)
{
    std::vector<PlanRow> rows = {
        {"北斗総合病院", "", "仮合", "木村 技師", "高橋　誠", "", "", "", "車椅子（普通型）", "高橋 美咲", "120000",
         "0"},
        {"北斗総合病院", "2024/01/15", "仮合", "木村 技師", "山田　太郎", "身体障害者", "", "",
         "長下肢装具（両側支柱）", "佐藤 健一", "1234567", "234567"},
        {"港南中央病院", "2024/01/15", "完成", "清水 技師", "佐藤　健", "社保", "国保", "共済", "下腿義足（PTB式）",
         "小林 修", "72600", "75200"},
        {"", "2024/01/16", "納品", "清水 技師", "山田　太郎", "", "", "", "膝装具（軟性）", "", "0", "0"},
    };
    if (!amounts)
        for (PlanRow &r : rows)
            r.total.clear();
    return rows;
}

// One group of n rows of the 受注先.
void AddGroup(std::vector<PlanRow> &rows, const QString &order, int n)
{
    for (int i = 1; i <= n; ++i)
        rows.push_back({order, QStringLiteral("2024/02/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')), "納品",
                        "木村 技師", QStringLiteral("顧客%1").arg(i), "労災", "", "", "整形靴", "", "10000", "0"});
}

class WorkPlanLayoutTest : public ListLayoutFixture {
protected:
    // The installed settings file, with its page set-up sections; the working date is the fixed
    // clock's day, 2026/04/01.
    QByteArray IniText() const override { return ShippedIniText(); }
    // The layout laid out from the rows, with the conditions of the page header.
    template <class Layout>
    std::unique_ptr<Layout> Laid(const Recordset &rs, const QString &order = QString(),
                                 const QString &producer = QString(), const QString &from = QString(),
                                 const QString &to = QString())
    {
        auto r = std::make_unique<Layout>();
        r->SetRecordset(rs);
        r->SetOrder(order);
        r->SetProducer(producer);
        r->SetDateFrom(from);
        r->SetDateTo(to);
        EXPECT_TRUE(r->Run());
        return r;
    }
    // The rows of the list fixture as the work plan search reads them.
    Recordset FixtureRows(int32_t prtType, int32_t pricePrt, const QString &from = QString(),
                          const QString &to = QString())
    {
        clsReportManager rm;
        rm.Prepare(Conn());
        int32_t n = 0;
        Recordset rs;
        rm.GetStWorkPlanData(prtType, pricePrt, QString(), QString(), QString(), from, to, n, rs);
        return rs;
    }
    // The tops of a control's items on a page, one per row.
    static std::vector<int> Tops(const Page &p, const QString &name)
    {
        std::vector<int> out;
        for (const PageItem *it : p.ItemsOf(name))
            out.push_back(it->rect.top());
        return out;
    }
    // The four rows of FourRows on an A4 page by date: below the 27.3 mm page header, each date's
    // rows together and the 4.8 mm gap after the last row of each date.
    static void ExpectDateGaps(const std::vector<int> &tops)
    {
        ASSERT_EQ(tops.size(), 4u);
        const int row = Twips(4.2), gap = Twips(4.8);
        EXPECT_EQ(tops[0], 567 + Twips(27.3));
        EXPECT_EQ(tops[1] - tops[0], row + gap);
        EXPECT_EQ(tops[2] - tops[1], row);
        EXPECT_EQ(tops[3] - tops[2], row + gap);
    }
};

// By date on A4: the dates with four-digit year and kanji, the dateless row as a group of its
// own, the 4.8 mm gap after each date, the amounts with thousands separators, a negative
// balance, zeros; the page header with its conditions; the totals line of the last row's running
// totals once after the rows; the page A4 landscape.
TEST_F(WorkPlanLayoutTest, ByDateOnA4)
{
    const auto r = Laid<repStWorkPlanTD2>(PlanRows(FourRows(true)), "北斗", "木村", "2024/01/01", "2024/01/31");
    ASSERT_EQ(r->Pages().PageCount(), 1);
    const Page &p = r->Pages().pages[0];
    EXPECT_EQ(QSize(p.width, p.height), QSize(16838, 11906));
    EXPECT_EQ(r->Caption, "予定表(日付別)");
    EXPECT_EQ(p.TextsOf("lblFixed1"), QStringList{"予　定　表 （ 日　付　別 ）"});
    EXPECT_TRUE(p.ItemsOf("lblFixed1")[0]->bold);
    EXPECT_EQ(p.TextsOf("lblDate"), QStringList{"2026年04月01日 作成"});
    EXPECT_EQ(p.TextsOf("txtPage"), QStringList{"1"});
    EXPECT_EQ(p.TextsOf("lblOrder"), QStringList{"北斗"});
    EXPECT_EQ(p.TextsOf("lblProducer"), QStringList{"木村"});
    EXPECT_EQ(p.TextsOf("lblDateFromTo"), QStringList{"2024年01月01日から2024年01月31日まで"});

    EXPECT_EQ(p.TextsOf("txtPlanDate"), (QStringList{"", "2024年01月15日", "2024年01月15日", "2024年01月16日"}));
    EXPECT_EQ(p.TextsOf("txtOrder"), (QStringList{"北斗総合病院", "北斗総合病院", "港南中央病院", ""}));
    EXPECT_EQ(p.TextsOf("txtPlan"), (QStringList{"仮合", "仮合", "完成", "納品"}));
    EXPECT_EQ(p.TextsOf("txtIns3"), (QStringList{"", "", "共済", ""}));
    EXPECT_EQ(p.TextsOf("txtUtikin"), (QStringList{"0", "234,567", "75,200", "0"}));
    EXPECT_EQ(p.TextsOf("txtEstTotal"), (QStringList{"120,000", "1,234,567", "72,600", "0"}));
    EXPECT_EQ(p.TextsOf("txtEstBalance"), (QStringList{"120,000", "1,000,000", "-2,600", "0"}));
    EXPECT_EQ(p.TextsOf("txtBiko"), (QStringList{"", "", "", ""}));
    EXPECT_EQ(p.ItemsOf("txtEstTotal")[0]->halign, HAlign::Right);

    // A row, then the gap after its date; two rows of one date stand together.
    const std::vector<int> tops = Tops(p, "txtPlanDate");
    ExpectDateGaps(tops);

    EXPECT_EQ(p.TextsOf("Label3"), QStringList{"合　計"});
    EXPECT_EQ(p.TextsOf("TotalUtikin"), QStringList{"309,767"});
    EXPECT_EQ(p.TextsOf("EstTotal"), QStringList{"1,427,167"});
    EXPECT_EQ(p.TextsOf("EstBalanceTotal"), QStringList{"1,117,400"});
    EXPECT_GT(p.ItemsOf("Label3")[0]->rect.top(), tops[3]);

    // Without amounts: the amount cells and the totals blank, their headings and 合計 in place.
    const auto blank = Laid<repStWorkPlanTD2>(PlanRows(FourRows(false)));
    const Page &b = blank->Pages().pages[0];
    for (const char *cell : {"txtUtikin", "txtEstTotal", "txtEstBalance"})
        EXPECT_EQ(b.TextsOf(cell), (QStringList{"", "", "", ""})) << cell;
    for (const char *total : {"TotalUtikin", "EstTotal", "EstBalanceTotal"})
        EXPECT_EQ(b.TextsOf(total), QStringList{""}) << total;
    EXPECT_EQ(b.TextsOf("lblFixed14"), QStringList{"内　金"});
    EXPECT_EQ(b.TextsOf("Label5"), QStringList{"金　額"});
    EXPECT_EQ(b.TextsOf("Label3"), QStringList{"合　計"});
    EXPECT_EQ(b.TextsOf("lblDateFromTo"), QStringList{""});
}

// By 受注先 on A4: each 受注先 from a page of its own (the one without a 受注先 too), its header
// with the column headings printed again on a continuation page, 内金 in txtDoctor; the totals
// line once, after the last row of the last group.
TEST_F(WorkPlanLayoutTest, ByOrderingInstitutionOnA4)
{
    std::vector<PlanRow> rows;
    AddGroup(rows, "", 2);
    AddGroup(rows, "北斗総合病院", 45);
    AddGroup(rows, "港南中央病院", 2);
    const auto r = Laid<repStWorkPlanTO2>(PlanRows(rows));
    ASSERT_EQ(r->Pages().PageCount(), 4);
    const auto &pages = r->Pages().pages;
    EXPECT_EQ(QSize(pages[0].width, pages[0].height), QSize(16838, 11906));
    EXPECT_EQ(r->Caption, "予定表(受注先別)");
    EXPECT_FALSE(pages[0].ItemsOf("lblFixed1")[0]->bold);
    const QStringList orders[] = {{""}, {"北斗総合病院"}, {"北斗総合病院"}, {"港南中央病院"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i].TextsOf("txtOrder"), orders[i]) << i;
        EXPECT_EQ(pages[i].TextsOf("lblFixed7"), QStringList{"受注先："}) << i;
        EXPECT_EQ(pages[i].TextsOf("lblFixed14"), QStringList{"内　金"}) << i;
        EXPECT_EQ(pages[i].TextsOf("txtPage"), QStringList{QString::number(i + 1)}) << i;
    }
    // The continuation page: the header below the page header, the rows below it, going on.
    const int headerTop = 567 + Twips(19.3);
    EXPECT_EQ(pages[2].ItemsOf("txtOrder")[0]->rect.top(), headerTop + Twips(1.8));
    EXPECT_EQ(Tops(pages[2], "txtCustNm").front(), headerTop + Twips(10.6));
    const QStringList first = pages[1].TextsOf("txtCustNm"), next = pages[2].TextsOf("txtCustNm");
    EXPECT_EQ(first.size() + next.size(), 45);
    EXPECT_EQ(next.front(), QStringLiteral("顧客%1").arg(first.size() + 1));
    EXPECT_EQ(pages[1].TextsOf("txtDoctor").front(), "0");
    EXPECT_EQ(pages[1].TextsOf("txtEstTotal").front(), "10,000");

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages[i].TextsOf("Label3").isEmpty()) << i;
    EXPECT_EQ(pages[3].TextsOf("Label3"), QStringList{"合　計"});
    EXPECT_EQ(pages[3].TextsOf("EstTotal"), QStringList{"490,000"});
    EXPECT_GT(pages[3].ItemsOf("Label3")[0]->rect.top(), Tops(pages[3], "txtCustNm").back());
    EXPECT_TRUE(r->SavePdf(ArtifactPath("repStWorkPlanTO2_continued.pdf")));
}

// By date on A4 with the 主治医 column: the doctor where TD2 has 内金, 金額 and 残高 as "#,##0"
// (a negative balance, zeros), the gap after each date, no 内金 and no totals line; without
// amounts the two amount columns blank under their headings.
TEST_F(WorkPlanLayoutTest, ByDateWithDoctorOnA4)
{
    const auto r = Laid<repStWorkPlanTD>(PlanRows(FourRows(true)), "北斗", "木村", "", "2024/01/31");
    ASSERT_EQ(r->Pages().PageCount(), 1);
    const Page &p = r->Pages().pages[0];
    EXPECT_EQ(QSize(p.width, p.height), QSize(16838, 11906));
    EXPECT_EQ(r->Caption, "予定表(日付別)");
    EXPECT_EQ(p.TextsOf("lblFixed1"), QStringList{"予　定　表 （ 日　付　別 ）"});
    EXPECT_EQ(p.TextsOf("lblDate"), QStringList{"2026年04月01日 作成"});
    EXPECT_EQ(p.TextsOf("lblOrder"), QStringList{"北斗"});
    EXPECT_EQ(p.TextsOf("lblProducer"), QStringList{"木村"});
    EXPECT_EQ(p.TextsOf("lblDateFromTo"), QStringList{"2024年01月31日まで"});

    EXPECT_EQ(p.TextsOf("lblFixed14"), QStringList{"主 治 医"});
    EXPECT_EQ(p.TextsOf("txtDoctor"), (QStringList{"高橋 美咲", "佐藤 健一", "小林 修", ""}));
    EXPECT_EQ(p.ItemsOf("txtDoctor")[0]->halign, HAlign::Left);
    EXPECT_EQ(p.TextsOf("txtPlanDate"), (QStringList{"", "2024年01月15日", "2024年01月15日", "2024年01月16日"}));
    EXPECT_EQ(p.TextsOf("txtOrder"), (QStringList{"北斗総合病院", "北斗総合病院", "港南中央病院", ""}));
    EXPECT_EQ(p.TextsOf("txtEstTotal"), (QStringList{"120,000", "1,234,567", "72,600", "0"}));
    EXPECT_EQ(p.TextsOf("txtEstBalance"), (QStringList{"120,000", "1,000,000", "-2,600", "0"}));
    EXPECT_EQ(p.ItemsOf("txtEstBalance")[0]->halign, HAlign::Right);
    EXPECT_EQ(p.TextsOf("txtBiko"), (QStringList{"", "", "", ""}));
    // The doctor's cell stands where TD2 has 内金, the amounts after it.
    const int left = p.ItemsOf("txtPlanDate")[0]->rect.left();
    EXPECT_EQ(p.ItemsOf("txtDoctor")[0]->rect.left() - left, Twips(209.9));
    EXPECT_EQ(p.ItemsOf("txtEstTotal")[0]->rect.left() - left, Twips(227.5));

    ExpectDateGaps(Tops(p, "txtPlanDate"));

    int s = 0, c = 0;
    for (const char *gone : {"txtUtikin", "Label3", "TotalUtikin", "EstTotal", "EstBalanceTotal"})
        EXPECT_FALSE(r->Layout().FindControl(gone, s, c)) << gone;
    EXPECT_TRUE(p.TextsOf("Label4").isEmpty());

    const auto blank = Laid<repStWorkPlanTD>(PlanRows(FourRows(false)));
    const Page &b = blank->Pages().pages[0];
    for (const char *cell : {"txtEstTotal", "txtEstBalance"})
        EXPECT_EQ(b.TextsOf(cell), (QStringList{"", "", "", ""})) << cell;
    EXPECT_EQ(b.TextsOf("Label1"), QStringList{"金　額"});
    EXPECT_EQ(b.TextsOf("Label2"), QStringList{"残　高"});
    EXPECT_EQ(b.TextsOf("txtDoctor"), (QStringList{"高橋 美咲", "佐藤 健一", "小林 修", ""}));
}

// By 受注先 on A4 with the 主治医 column: each 受注先 from a page of its own, its header with the
// column headings (at 6.4 mm) again on a continuation page, the rows below the 6.9 mm page footer
// limit, the doctor in txtDoctor; no totals anywhere.
TEST_F(WorkPlanLayoutTest, ByOrderingInstitutionWithDoctorOnA4)
{
    std::vector<PlanRow> rows;
    AddGroup(rows, "北斗総合病院", 45);
    AddGroup(rows, "港南中央病院", 2);
    rows.back().doctor = QStringLiteral("小林 修");
    const auto r = Laid<repStWorkPlanTO>(PlanRows(rows), "", "", "2024/02/01", "2024/02/29");
    ASSERT_EQ(r->Pages().PageCount(), 3);
    const auto &pages = r->Pages().pages;
    EXPECT_EQ(r->Caption, "予定表(受注先別)");
    EXPECT_EQ(pages[0].TextsOf("lblFixed1"), QStringList{"予　定　表 （ 受　注　先　別 ）"});
    EXPECT_TRUE(pages[0].ItemsOf("lblFixed1")[0]->bold);
    const QStringList orders[] = {{"北斗総合病院"}, {"北斗総合病院"}, {"港南中央病院"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QSize(pages[i].width, pages[i].height), QSize(16838, 11906)) << i;
        EXPECT_EQ(pages[i].TextsOf("txtOrder"), orders[i]) << i;
        EXPECT_EQ(pages[i].TextsOf("lblFixed14"), QStringList{"主 治 医"}) << i;
        EXPECT_EQ(pages[i].TextsOf("lblDateFromTo"), QStringList{"2024年02月01日から2024年02月29日まで"}) << i;
        EXPECT_TRUE(pages[i].TextsOf("Label3").isEmpty()) << i;
    }
    const int headerTop = 567 + Twips(19.3);
    EXPECT_EQ(pages[1].ItemsOf("txtOrder")[0]->rect.top(), headerTop + Twips(1.8));
    EXPECT_EQ(pages[1].ItemsOf("lblFixed8")[0]->rect.top(), headerTop + Twips(6.4));
    EXPECT_EQ(Tops(pages[1], "txtCustNm").front(), headerTop + Twips(10.6));
    const QStringList first = pages[0].TextsOf("txtCustNm"), next = pages[1].TextsOf("txtCustNm");
    EXPECT_EQ(first.size() + next.size(), 45);
    EXPECT_EQ(next.front(), QStringLiteral("顧客%1").arg(first.size() + 1));
    // The last row keeps clear of the page footer at the foot of the page.
    EXPECT_LE(Tops(pages[0], "txtCustNm").back() + Twips(4.2), pages[0].height - 567 - Twips(6.9));
    EXPECT_EQ(pages[2].TextsOf("txtDoctor"), (QStringList{"", "小林 修"}));
    EXPECT_EQ(pages[2].TextsOf("txtEstTotal"), (QStringList{"10,000", "10,000"}));
    EXPECT_EQ(pages[2].TextsOf("txtEstBalance"), (QStringList{"10,000", "10,000"}));
    int s = 0, c = 0;
    EXPECT_FALSE(r->Layout().FindControl("txtUtikin", s, c));
    EXPECT_FALSE(r->Layout().FindControl("Label3", s, c));
}

// B5: the sheet JIS B5 landscape (257 x 182 mm), rows in 7 pt, dates "yy/mm/dd", the 法別 cells
// (the first one txtIns on 日付別), the doctor and no amount. 日付別: rows 3.4 mm apart and the gap
// after each date; 受注先別: rows 4.0 mm apart, one 受注先 per page, its header repeated.
TEST_F(WorkPlanLayoutTest, B5Layouts)
{
    const auto td = Laid<repStWorkPlanTDB5>(PlanRows(FourRows(true)));
    ASSERT_EQ(td->Pages().PageCount(), 1);
    const Page &p = td->Pages().pages[0];
    EXPECT_EQ(QSize(p.width, p.height), QSize(14570, 10318));
    EXPECT_EQ(p.TextsOf("lblFixed1"), QStringList{"予　定　表 （ 日　付　別 ）"});
    EXPECT_EQ(p.TextsOf("lblDate"), QStringList{"2026年04月01日 作成"});
    EXPECT_EQ(p.TextsOf("txtPlanDate"), (QStringList{"", "24/01/15", "24/01/15", "24/01/16"}));
    EXPECT_EQ(p.TextsOf("txtIns"), (QStringList{"", "身体障害者", "社保", ""}));
    EXPECT_EQ(p.TextsOf("txtIns3"), (QStringList{"", "", "共済", ""}));
    EXPECT_EQ(p.TextsOf("txtDoctor"), (QStringList{"高橋 美咲", "佐藤 健一", "小林 修", ""}));
    EXPECT_EQ(p.TextsOf("txtOrder"), (QStringList{"北斗総合病院", "北斗総合病院", "港南中央病院", ""}));
    for (const char *cell : {"txtPlanDate", "txtPlan", "txtOrder", "txtCustNm", "txtEstNm", "txtDoctor", "txtBiko"})
        for (const PageItem *it : p.ItemsOf(cell))
            EXPECT_EQ(it->size, 7) << cell;
    const std::vector<int> tops = Tops(p, "txtPlanDate");
    EXPECT_EQ(tops[0], 567 + Twips(23.0));
    EXPECT_EQ(tops[1] - tops[0], Twips(3.4) + Twips(4.8));
    EXPECT_EQ(tops[2] - tops[1], Twips(3.4));
    int s = 0, c = 0;
    for (const char *amount : {"txtUtikin", "txtEstTotal", "txtEstBalance", "Label3", "TotalUtikin"})
        EXPECT_FALSE(td->Layout().FindControl(amount, s, c)) << amount;

    std::vector<PlanRow> rows;
    AddGroup(rows, "北斗総合病院", 40);
    AddGroup(rows, "港南中央病院", 3);
    const auto to = Laid<repStWorkPlanTOB5>(PlanRows(rows));
    ASSERT_EQ(to->Pages().PageCount(), 3);
    const auto &pages = to->Pages().pages;
    const QStringList orders[] = {{"北斗総合病院"}, {"北斗総合病院"}, {"港南中央病院"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QSize(pages[i].width, pages[i].height), QSize(14570, 10318));
        EXPECT_EQ(pages[i].TextsOf("txtOrder"), orders[i]) << i;
        EXPECT_EQ(pages[i].TextsOf("lblFixed15"), QStringList{"備　　　　考"}) << i;
    }
    EXPECT_EQ(pages[0].TextsOf("txtCustNm").size() + pages[1].TextsOf("txtCustNm").size(), 40);
    const std::vector<int> rowsTop = Tops(pages[1], "txtCustNm");
    EXPECT_EQ(rowsTop[0], 567 + Twips(16.8) + Twips(10.6));
    EXPECT_EQ(rowsTop[1] - rowsTop[0], Twips(4.0));
    EXPECT_EQ(pages[0].TextsOf("txtPlanDate").front(), "24/02/02");
    EXPECT_EQ(pages[0].TextsOf("txtIns1").front(), "労災");
}

// B5 by date: the rows stand 3.4 mm apart, 38 to a page; a row whose customer's name wraps onto
// two lines of its field takes the field's 4.0 mm, clear of the next row, and the page breaks
// where the rows end: four such rows still leave room for 38, five for 37.
TEST_F(WorkPlanLayoutTest, B5ByDateRowsKeepTheirPitchAndAWrappedRowTakesItsRoom)
{
    const QString longName = QString(u'髙').repeated(9) + QStringLiteral("　") + QString(u'邉').repeated(9);
    const std::pair<int, size_t> cases[] = {{0, 38u}, {4, 38u}, {5, 37u}};
    for (const auto &[wrapped, onFirstPage] : cases) {
        SCOPED_TRACE(wrapped);
        std::vector<PlanRow> rows;
        AddGroup(rows, "北斗総合病院", 40);
        for (PlanRow &r : rows)
            r.date = "2024/02/01";
        for (int i = 0; i < wrapped; ++i)
            rows[size_t(2 + 3 * i)].cust = longName;
        const auto r = Laid<repStWorkPlanTDB5>(PlanRows(rows));
        ASSERT_EQ(r->Pages().PageCount(), 2);
        const Page &p = r->Pages().pages[0];
        EXPECT_EQ(p.TextsOf("txtCustNm").size(), onFirstPage);
        EXPECT_TRUE(PageCheck::Clashes(p).isEmpty()) << PageCheck::Clashes(p).join("; ").toStdString();
        const std::vector<int> tops = Tops(p, "txtCustNm");
        const auto names = p.ItemsOf("txtCustNm");
        for (size_t i = 0; i + 1 < tops.size(); ++i) {
            const bool wraps = TextMeasure::PrintsOnSeveralLines(*names[i]);
            EXPECT_EQ(wraps, names[i]->text == longName) << i;
            EXPECT_EQ(tops[i + 1] - tops[i], Twips(wraps ? 4.0 : 3.4)) << i;
        }
    }
}

// The list fixture as the work plan search prints it, in each of the four layouts: PDFs for
// people to look at.
TEST_F(WorkPlanLayoutTest, FixturePlansAsPdf)
{
    const auto td = Laid<repStWorkPlanTD2>(FixtureRows(1, 0));
    EXPECT_EQ(td->Pages().pages[0].TextsOf("txtPlanDate").front(), "");
    EXPECT_TRUE(td->SavePdf(ArtifactPath("repStWorkPlanTD2.pdf")));

    const auto to = Laid<repStWorkPlanTO2>(FixtureRows(0, 0, "2025/04/01", "2026/03/31"), QString(), QString(),
                                           "2025/04/01", "2026/03/31");
    EXPECT_EQ(to->Pages().PageCount(), 6); // the six 受注先 of the charts, the one without a name first
    EXPECT_TRUE(to->SavePdf(ArtifactPath("repStWorkPlanTO2.pdf")));

    const auto tdb5 = Laid<repStWorkPlanTDB5>(FixtureRows(1, 1), QString(), "技師");
    EXPECT_TRUE(tdb5->SavePdf(ArtifactPath("repStWorkPlanTDB5.pdf")));

    const auto tob5 = Laid<repStWorkPlanTOB5>(FixtureRows(0, 1, "2026/01/01", ""), QString(), QString(), "2026/01/01");
    EXPECT_TRUE(tob5->SavePdf(ArtifactPath("repStWorkPlanTOB5.pdf")));

    // The layouts with the 主治医 column take the same record set.
    const auto tdDoctor = Laid<repStWorkPlanTD>(FixtureRows(1, 0, "2025/04/01", "2026/03/31"), QString(), QString(),
                                                "2025/04/01", "2026/03/31");
    EXPECT_FALSE(tdDoctor->Pages().pages[0].TextsOf("txtDoctor").join("").isEmpty());
    EXPECT_TRUE(tdDoctor->SavePdf(ArtifactPath("repStWorkPlanTD.pdf")));
    const auto toDoctor = Laid<repStWorkPlanTO>(FixtureRows(0, 0), QString(), "技師");
    EXPECT_TRUE(toDoctor->SavePdf(ArtifactPath("repStWorkPlanTO.pdf")));
}

// Every layout's totals count each listed estimate once, however many of its steps the plan
// lists: the two layouts with amounts print, once after the rows, the sums over the distinct
// estimates listed (1-23 without a range; with one, those with a step in it), the four others no
// totals at all.
TEST_F(WorkPlanLayoutTest, TotalsCountEachEstimateOnce)
{
    struct Range {
        QString from, to;
    };
    for (const Range &range : {Range{}, Range{"2025/04/01", "2026/03/31"}, Range{"2026/03/02", "2026/03/20"}}) {
        QString listed = QStringLiteral("[見積ID] <= '0000000023'");
        if (!range.from.isEmpty()) {
            QStringList steps;
            for (const char *step : {"仮合予定日", "完成予定日", "納品予定日"})
                steps << QStringLiteral("([%1] >= '%2' AND [%1] <= '%3')").arg(step, range.from, range.to);
            listed += QStringLiteral(" AND (") + steps.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        }
        const qint64 total =
            Conn()->OpenRecordset("SELECT SUM([見積総合計]) FROM [顧客見積情報] WHERE " + listed).Value(0).toLongLong();
        const qint64 received =
            Conn()
                ->OpenRecordset("SELECT SUM([領収金額]) FROM [顧客見積請求] WHERE [見積ID] IN (SELECT [見積ID] FROM "
                                "[顧客見積情報] WHERE " +
                                listed + ")")
                .Value(0)
                .toLongLong();
        ASSERT_GT(total, 0);
        const auto shown = [](qint64 v) { return QStringList{Format(QString::number(v), "#,##0")}; };
        // The texts of a control over every page of a report.
        const auto printed = [](const auto &report, const char *name) {
            QStringList texts;
            for (const Page &p : report->Pages().pages)
                texts << p.TextsOf(name);
            return texts;
        };
        SCOPED_TRACE(range.from.toStdString());
        for (const int32_t prtType : {1, 0}) {
            const Recordset rs = FixtureRows(prtType, 0, range.from, range.to);
            const auto withTotals =
                prtType == 1
                    ? std::unique_ptr<ListLayoutBase>(Laid<repStWorkPlanTD2>(rs, {}, {}, range.from, range.to))
                    : std::unique_ptr<ListLayoutBase>(Laid<repStWorkPlanTO2>(rs, {}, {}, range.from, range.to));
            EXPECT_EQ(printed(withTotals, "EstTotal"), shown(total)) << prtType;
            EXPECT_EQ(printed(withTotals, "TotalUtikin"), shown(received)) << prtType;
            EXPECT_EQ(printed(withTotals, "EstBalanceTotal"), shown(total - received)) << prtType;
            std::vector<std::unique_ptr<ListLayoutBase>> without;
            if (prtType == 1) {
                without.push_back(Laid<repStWorkPlanTD>(rs, {}, {}, range.from, range.to));
                without.push_back(Laid<repStWorkPlanTDB5>(FixtureRows(1, 1, range.from, range.to)));
            } else {
                without.push_back(Laid<repStWorkPlanTO>(rs, {}, {}, range.from, range.to));
                without.push_back(Laid<repStWorkPlanTOB5>(FixtureRows(0, 1, range.from, range.to)));
            }
            for (const auto &layout : without)
                for (const char *name : {"EstTotal", "TotalUtikin", "EstBalanceTotal"})
                    EXPECT_TRUE(printed(layout, name).isEmpty()) << prtType << " " << name;
        }
    }
}

TEST_F(WorkPlanLayoutTest, PlansOnPaper)
{
    InstallReportHooks();
    ExpectPrintsOnPaper<repStWorkPlanTD2>(FixtureRows(1, 0), {"2026年04月01日", "98,450", "港北医療センター"},
                                          {"Orientation=2"});
    ExpectPrintsOnPaper<repStWorkPlanTOB5>(FixtureRows(0, 1), {"桜ヶ丘整形外科クリニック"},
                                           {"Orientation=2", "PageSize=13"});
}

} // namespace
