// Every layout of resources/reports printed with the longest texts and the largest amounts its
// rows can carry: each layout gets the rows its data builder makes for the samples (the estimate
// documents from the sample estimates, the lists from the list fixture), every name, address and
// line text rewritten to the longest value its column holds and every amount raised to the largest
// the form accepts. No text of the pages may be marked as not fitting its box. The PDFs go to
// build/artifacts/<layout>_longest.pdf for people to read.
#include "ListLayoutFixture.h"
#include "reports/workers_accident/WorkSamples.h"

#include "core/SharedInstances.h"
#include "masters/clsOfficeManager.h"
#include "platform/report/ReportRenderer.h"
#include "reports/ReportLayoutBase.h"
#include "reports/csdocuments/basCsDocumentPrint.h"
#include "reports/claims/repCsEstAskA4.h"
#include "reports/claims/repCsEstAskB5.h"
#include "reports/claims/repCsEstPayA4.h"
#include "reports/claims/repCsEstPayB5.h"
#include "reports/clsReportManager.h"
#include "reports/estimates/repCsEstItemA4.h"
#include "reports/estimates/repCsEstItemB5.h"
#include "reports/estimates/repCsEstimateA4.h"
#include "reports/estimates/repCsEstimateB5.h"
#include "reports/lists/repCsEstList.h"
#include "reports/lists/repStMoneyEnd.h"
#include "reports/lists/repStNoPayment.h"
#include "reports/lists/repStNoPayment2.h"
#include "reports/lists/repStOrderSales.h"
#include "reports/lists/repStWorkPlanTD.h"
#include "reports/lists/repStWorkPlanTD2.h"
#include "reports/lists/repStWorkPlanTDB5.h"
#include "reports/lists/repStWorkPlanTO.h"
#include "reports/lists/repStWorkPlanTO2.h"
#include "reports/lists/repStWorkPlanTOB5.h"
#include "reports/opinions/repCsEstOpinionT1.h"
#include "reports/opinions/repCsEstOpinionT145.h"
#include "reports/opinions/repCsEstOpinionT2.h"
#include "reports/templates/repMstEstList.h"
#include "reports/templates/repMstEstimate.h"
#include "reports/workers_accident/repCsEstReceipt.h"
#include "reports/workers_accident/repCsEstWorkAskA4.h"
#include "reports/workers_accident/repCsEstWorkEquip.h"
#include "reports/workers_accident/repCsEstWorkProsthesis.h"
#include "reports/workers_accident/repCsEstWorkWheelchair.h"
#include "reports/workers_accident/repCsEstWorkimateA4.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>

namespace {

// The longest value of each text column that carries a name, an address or a line's text, in
// characters: the size the record sets of the documents give it, and for the names kept in the
// masters the longest their list screens accept (billing party 40, ordering institution 25,
// production staff 25, doctor 15); the estimate's name (見積名称) holds at most the 50 characters
// of the documents' EstName wherever it is printed. Half-width columns (codes, numbers) hold
// half-width characters. Columns not listed (dates, eras, codes the layouts read, titles the
// builder writes itself, the work plan's always empty remarks) keep the builder's values.
struct Longest {
    int chars;
    bool halfWidth = false;
};
const QHash<QString, Longest> &LongestColumns()
{
    static const QHash<QString, Longest> t{
        // the estimate documents and the workers' accident forms
        {"ClaimNm", {40}},
        {"EstName", {50}},
        {"CustNm", {31}},
        {"Zip", {9, true}},
        {"Pref", {8}},
        {"City", {12}},
        {"Addr1", {40}},
        {"Addr2", {40}},
        {"Tel", {30, true}},
        {"Insured", {30}},
        {"Elmt", {20}},
        {"Item", {18}},
        {"PickKbn", {12}},
        {"Name", {20}},
        {"Materials", {50}},
        {"PartsForm", {34}},
        {"MakerNm", {16}},
        {"PartsCd", {16, true}},
        {"Charge1Nm", {40}},
        {"EstNoExt", {11, true}},
        // the opinion
        {"EstNm", {50}},
        {"DiseaseNm", {60}},
        {"Doctor", {15}},
        {"Order", {25}},
        // the lists
        {"Addr", {80}},
        {"Producer", {25}},
        {"ProductCd", {12, true}},
        {"ProductNm", {50}},
        {"CustNo", {10, true}},
        {"EstNo", {12, true}},
    };
    return t;
}

// A text of n characters that shows its first and last character: a place name run on, ending in
// 末 (or, half-width, digits ending in 9).
QString LongText(int n, bool halfWidth)
{
    static const QString full = QStringLiteral("東京都千代田区霞が関労働局労災補償課義肢装具製作所");
    QString s;
    for (int i = 0; i < n - 1; ++i)
        s += halfWidth ? QChar(u'0' + (i % 9)) : full.at(i % full.size());
    return s + (halfWidth ? QChar(u'9') : QChar(u'末'));
}

// The largest price of a line: the price tables and the line editor take up to 9,999,999.
const QString kMaxLinePrice = QStringLiteral("9999999");

// Rewrites every row: the listed text columns the row fills to their longest values, every
// amount to the largest one (a line's unit price and price to the largest line price). Keeps at most maxRows rows (the lists' totals stay within the form's range).
Recordset Lengthened(const Recordset &source, const QString &maxAmount, int maxRows = 1000)
{
    Recordset rs;
    for (int c = 0; c < source.FieldCount(); ++c) {
        const FieldInfo &f = source.FieldAt(c);
        rs.AppendField(f.Name, f.Type, std::max(f.DefinedSize, LongestColumns().value(f.Name).chars));
    }
    rs.Open();
    Recordset from = source;
    if (from.RecordCount() > 0)
        from.MoveFirst();
    for (int row = 0; row < maxRows && !from.Eof(); ++row, from.MoveNext()) {
        rs.AddNew();
        for (int c = 0; c < from.FieldCount(); ++c) {
            const FieldInfo &f = from.FieldAt(c);
            const Field value = from.Fields(c);
            if (LongestColumns().contains(f.Name) && !value.IsNull() && !value.Value().isEmpty()) {
                const Longest l = LongestColumns().value(f.Name);
                rs.Fields(c).SetValue(LongText(l.chars, l.halfWidth));
            } else if (f.Type == adCurrency && !value.IsNull()) {
                const bool line = f.Name == QLatin1String("Unit") || f.Name == QLatin1String("Price");
                rs.Fields(c).SetValue(line && kMaxLinePrice.size() < maxAmount.size() ? kMaxLinePrice : maxAmount);
            } else if (!value.IsNull()) {
                rs.Fields(c).SetValue(value.Value());
            }
        }
        rs.Update();
    }
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return rs;
}

// The records of a sample estimate with every name of the estimate's own records at its longest,
// so that what the layouts compute from them (the opinion's texts, the claim forms' company and
// payer rows) is long too.
SampleEstimate LongRecords(SampleEstimate s)
{
    s.Est.EstNm = LongText(50, false);
    return s;
}

// The workshop's company record with its names and addresses as long as the company screen takes
// them (names 40 characters, address lines 48), for the company block of the documents.
void StoreLongCompany()
{
    clsOffice o = SampleCompany();
    o.TradeNm = LongText(40, false);
    o.office = LongText(40, false);
    o.UserNm = LongText(40, false);
    o.Addr1 = LongText(48, false);
    o.Addr2 = LongText(48, false);
    Shared<clsOfficeManager>().SaveData(o);
}

// Pairs of texts on a page that print over each other (ReportRenderer::TextsOverprint), also
// texts of different sections and rows.
QStringList Overprinted(const Page &page)
{
    QStringList r;
    // A one-line text counts by its runs between blanks: a spread title leaves its blanks for
    // the captions printed in them.
    std::vector<std::pair<const PageItem *, QRectF>> texts;
    for (const PageItem &i : page.items) {
        if (i.kind != PageItem::Text || i.text.trimmed().isEmpty())
            continue;
        const QRectF whole = ReportRenderer::TextBounds(i);
        if (i.wrap || i.vertical || i.text.contains(QLatin1Char('\n'))) {
            texts.emplace_back(&i, whole);
            continue;
        }
        PageItem prefix = i;
        auto widthOf = [&](int n) {
            prefix.text = i.text.left(n);
            return ReportRenderer::TextWidth(prefix) * i.condense;
        };
        const double full = widthOf(static_cast<int>(i.text.size()));
        const double x0 = i.halign == HAlign::Right    ? i.TextRect().left() + i.TextRect().width() - full
                          : i.halign == HAlign::Center ? i.TextRect().left() + (i.TextRect().width() - full) / 2.0
                                                       : i.TextRect().left();
        int start = -1;
        for (int k = 0; k <= i.text.size(); ++k) {
            const bool blank = k == i.text.size() || i.text.at(k).isSpace();
            if (!blank && start < 0)
                start = k;
            if (blank && start >= 0) {
                const QRectF run(x0 + widthOf(start), whole.top(), widthOf(k) - widthOf(start), whole.height());
                texts.emplace_back(&i, run.intersected(whole));
                start = -1;
            }
        }
    }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b)
            if (texts[a].first != texts[b].first && ReportRenderer::TextsOverprint(texts[a].second, texts[b].second))
                r << QStringLiteral("%1 (\"%2\") over %3 (\"%4\")")
                         .arg(texts[a].first->name, texts[a].first->text, texts[b].first->name, texts[b].first->text);
    // A rule or the edge of a box that runs through a text (a centred caption inside a box that
    // draws its own frame is never crossed by it).
    for (const PageItem &rule : page.items)
        for (const QLineF &line : ReportRenderer::UprightRules(rule))
            for (const auto &[item, run] : texts)
                if (item != &rule && item->halign != HAlign::Center && ReportRenderer::RuleCrossesText(line, run))
                    r << QStringLiteral("a rule of %1 through %2 (\"%3\")")
                             .arg(rule.name.isEmpty() ? QStringLiteral("(unnamed)") : rule.name, item->name,
                                  item->text);
    return r;
}

using Make = std::function<std::unique_ptr<ReportLayoutBase>()>;
template <class L>
Make MakeOf()
{
    return [] { return std::unique_ptr<ReportLayoutBase>(new L); };
}

// One run: the layout (its file's name), how to make it and how to build its rows; the label of
// the PDF; what the layout needs set besides its rows.
struct Case {
    QString layout;
    QString label;
    Make make;
    std::function<Recordset()> rows;
    QString maxAmount;
    std::function<void(ReportLayoutBase &)> prepare = nullptr;
};

// The largest amount of the estimate documents (a claim's amount box takes up to 999,999,999)
// and of the workers' accident forms (seven digit boxes: 9,999,999).
const QString kMaxAmount = QStringLiteral("999999999");
const QString kMaxWorkAmount = QStringLiteral("9999999");

Recordset DocumentRows(CsRowBuilder builder, int kind, int copies, const SampleEstimate &s)
{
    CsPrintJob job;
    job.Rows = builder;
    job.Kind = kind;
    job.Copies = copies;
    job.AskNo = s.AskNos();
    Recordset rs;
    BuildCsDocumentRows(job, s, rs);
    return rs;
}

class LongestTextsTest : public ListLayoutFixture {
protected:
    std::vector<Case> Cases()
    {
        std::vector<Case> cases;
        const auto doc = [&]<class L>(const char *layout, L *, CsRowBuilder builder, int kind, int copies,
                                      const SampleEstimate &s, int prtType = 0, const QString &max = kMaxAmount,
                                      const char *label = nullptr) {
            Case c{QString::fromLatin1(layout), QString::fromLatin1(label ? label : layout), MakeOf<L>(),
                   [=] { return Lengthened(DocumentRows(builder, kind, copies, s), max); }, max};
            if constexpr (requires(L & l) { l.SetPrtType(int32_t{1}); }) {
                if (prtType != 0)
                    c.prepare = [prtType](ReportLayoutBase &r) { static_cast<L &>(r).SetPrtType(prtType); };
            }
            cases.push_back(std::move(c));
        };
        const SampleEstimate est = LongRecords(MakeSampleEstimate());
        const SampleEstimate brace = LongRecords(LongLegBrace());
        const SampleEstimate chair = LongRecords(Wheelchair());
        using B = CsRowBuilder;
        doc("repCsEstimateA4", static_cast<repCsEstimateA4 *>(nullptr), B::EstimateData, 1, 1, est);
        doc("repCsEstimate2A4", static_cast<repCsEstimate2A4 *>(nullptr), B::EstimateData, 1, 1, est);
        doc("repCsEstimateB5", static_cast<repCsEstimateB5 *>(nullptr), B::EstimateData, 1, 1, est);
        doc("repCsEstItemA4", static_cast<repCsEstItemA4 *>(nullptr), B::EstimateData, 2, 1, est, 1);
        doc("repCsEstItemA4", static_cast<repCsEstItemA4 *>(nullptr), B::EstimateData, 3, 1, est, 2, kMaxAmount,
            "repCsEstItemA4_detail");
        doc("repCsEstItemA4", static_cast<repCsEstItemA4 *>(nullptr), B::WorkOther, 2, 1, chair, 1, kMaxWorkAmount,
            "repCsEstItemA4_work");
        doc("repCsEstItemB5", static_cast<repCsEstItemB5 *>(nullptr), B::EstimateData, 2, 1, est, 1);
        doc("repCsEstAskA4OnM", static_cast<repCsEstAskA4OnM *>(nullptr), B::EstimateData, 4, 2, est);
        doc("repCsEstAskA4NoM", static_cast<repCsEstAskA4NoM *>(nullptr), B::EstimateData, 4, 2, est);
        doc("repCsEstAskA4NoM2", static_cast<repCsEstAskA4NoM2 *>(nullptr), B::EstimateData, 4, 2, est);
        doc("repCsEstAskB5", static_cast<repCsEstAskB5 *>(nullptr), B::EstimateData, 4, 2, est);
        doc("repCsEstPayA4", static_cast<repCsEstPayA4 *>(nullptr), B::EstimateData, 5, 2, est);
        doc("repCsEstPay2A4", static_cast<repCsEstPay2A4 *>(nullptr), B::EstimateData, 5, 2, est);
        doc("repCsEstPayB5", static_cast<repCsEstPayB5 *>(nullptr), B::EstimateData, 5, 2, est);
        doc("repCsEstWorkimateA4", static_cast<repCsEstWorkimateA4 *>(nullptr), B::EstimateData, 1, 1, est, 0,
            kMaxWorkAmount);
        doc("repCsEstReceipt", static_cast<repCsEstReceipt *>(nullptr), B::ReceiptData, 1, 1, est, 0, kMaxWorkAmount);
        doc("repCsEstWorkAskA4", static_cast<repCsEstWorkAskA4 *>(nullptr), B::EstimateData, 4, 1, est, 0,
            kMaxWorkAmount);
        doc("repCsEstWorkAsk2A4", static_cast<repCsEstWorkAsk2A4 *>(nullptr), B::EstimateData, 4, 1, est, 0,
            kMaxWorkAmount);
        doc("repCsEstWorkKara1", static_cast<repCsEstWorkKara1 *>(nullptr), B::WorkData, 2, 1, est, 1, kMaxWorkAmount);
        doc("repCsEstWorkKara2", static_cast<repCsEstWorkKara2 *>(nullptr), B::WorkData, 2, 1, est, 1, kMaxWorkAmount);
        doc("repCsEstWorkFrame1", static_cast<repCsEstWorkFrame1 *>(nullptr), B::WorkData, 2, 1, est, 1,
            kMaxWorkAmount);
        doc("repCsEstWorkFrame2", static_cast<repCsEstWorkFrame2 *>(nullptr), B::WorkData, 2, 1, est, 1,
            kMaxWorkAmount);
        doc("repCsEstWorkEquip1", static_cast<repCsEstWorkEquip1 *>(nullptr), B::WorkEquip, 2, 1, brace, 1,
            kMaxWorkAmount);
        doc("repCsEstWorkEquip2", static_cast<repCsEstWorkEquip2 *>(nullptr), B::WorkEquip, 2, 1, brace, 1,
            kMaxWorkAmount);
        doc("repCsEstWorkWheelchair1", static_cast<repCsEstWorkWheelchair1 *>(nullptr), B::WorkOther, 2, 1, chair, 0,
            kMaxWorkAmount);
        doc("repCsEstWorkWheelchair3", static_cast<repCsEstWorkWheelchair3 *>(nullptr), B::WorkOther, 2, 1, chair, 0,
            kMaxWorkAmount);
        doc("repCsEstOpinionA4T1", static_cast<repCsEstOpinionA4T1 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionA4T141", static_cast<repCsEstOpinionA4T141 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionA4T145", static_cast<repCsEstOpinionA4T145 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionA4T2", static_cast<repCsEstOpinionA4T2 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionB5T1", static_cast<repCsEstOpinionB5T1 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionB5T141", static_cast<repCsEstOpinionB5T141 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionB5T145", static_cast<repCsEstOpinionB5T145 *>(nullptr), B::OpinionData, 0, 1, est);
        doc("repCsEstOpinionB5T2", static_cast<repCsEstOpinionB5T2 *>(nullptr), B::OpinionData, 0, 1, est);

        // The lists on the list fixture's rows: three rows each, so that the totals stay within
        // ten digits.
        const auto list = [&](const char *layout, Make make, std::function<Recordset()> rows) {
            cases.push_back({QString::fromLatin1(layout), QString::fromLatin1(layout), std::move(make),
                             [rows] { return Lengthened(rows(), kMaxAmount, 3); }, kMaxAmount,
                             [](ReportLayoutBase &r) {
                                 if (auto *l = dynamic_cast<ListLayoutBase *>(&r)) {
                                     l->SetOrder(LongText(25, false));
                                     l->SetProducer(LongText(25, false));
                                     l->SetDateFrom(QStringLiteral("2026/01/01"));
                                     l->SetDateTo(QStringLiteral("2026/12/31"));
                                     l->SetProcKbn(LongText(10, false));
                                 }
                             }});
        };
        Connection *conn = Conn();
        const auto noPayment = [conn] {
            clsReportManager rm;
            rm.Prepare(conn);
            int32_t n = 0;
            Recordset rs;
            rm.GetStNoPaymentData("", "", "", "", "9", false, false, false, false, n, rs);
            return rs;
        };
        const auto paid = [conn] {
            clsReportManager rm;
            rm.Prepare(conn);
            int32_t n = 0;
            Recordset rs;
            rm.GetStPaymentData("", "", n, rs);
            return rs;
        };
        const auto workPlan = [conn](int prtType, int pricePrt) {
            return [=] {
                clsReportManager rm;
                rm.Prepare(conn);
                int32_t n = 0;
                Recordset rs;
                rm.GetStWorkPlanData(prtType, pricePrt, QString(), QString(), QString(), QString(), QString(), n, rs);
                return rs;
            };
        };
        list("repCsEstList", MakeOf<repCsEstList>(), [conn] {
            QList<clsCsEstimate> ests;
            QList<clsCustomer> custs;
            QList<clsChart> charts;
            Recordset rs;
            clsReportManager rm;
            rm.Prepare(conn);
            rm.GetCsEstimateListData(ests, custs, charts, rs, QString(), true, 0,
                                     "[顧客カルテ].[受注先] ASC, [顧客見積情報].[見積ID] ASC");
            return rs;
        });
        list("repStNoPayment", MakeOf<repStNoPayment>(), noPayment);
        list("repStNoPayment2", MakeOf<repStNoPayment2>(), noPayment);
        list("repStMoneyEnd", MakeOf<repStMoneyEnd>(), paid);
        list("repStOrderSales", MakeOf<repStOrderSales>(), [conn] {
            clsReportManager rm;
            rm.Prepare(conn);
            Recordset rs;
            int32_t n = 0;
            rm.GetStOrderSalesData(QString(), QString(), QString(), QString(), n, rs);
            return rs;
        });
        list("repStWorkPlanTD", MakeOf<repStWorkPlanTD>(), workPlan(1, 0));
        list("repStWorkPlanTD2", MakeOf<repStWorkPlanTD2>(), workPlan(1, 1));
        list("repStWorkPlanTDB5", MakeOf<repStWorkPlanTDB5>(), workPlan(1, 0));
        list("repStWorkPlanTO", MakeOf<repStWorkPlanTO>(), workPlan(0, 0));
        list("repStWorkPlanTO2", MakeOf<repStWorkPlanTO2>(), workPlan(0, 1));
        list("repStWorkPlanTOB5", MakeOf<repStWorkPlanTOB5>(), workPlan(0, 0));
        list("repMstEstList", MakeOf<repMstEstList>(), [] {
            Recordset rs;
            clsReportManager().GetMstEstListData(QString(), rs);
            return rs;
        });
        list("repMstEstimate", MakeOf<repMstEstimate>(), [] {
            Recordset rs;
            clsReportManager().GetMstEstimateData(QString(), rs);
            // The list fixture's templates have keys of letters ("M0002"); the program numbers
            // them, and the printout reads the number.
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                rs.Fields(QStringLiteral("ProductId"))
                    .SetValue(rs.Value(QStringLiteral("ProductId")).remove(QLatin1Char('M')));
            return rs;
        });
        return cases;
    }
};

TEST_F(LongestTextsTest, EveryLayoutKeepsItsLongestTextsWhole)
{
    StoreLongCompany();
    const std::vector<Case> cases = Cases();
    QSet<QString> covered;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        covered << c.layout;
        const Recordset rows = c.rows();
        ASSERT_GT(rows.RecordCount(), 0) << "no rows";
        const std::unique_ptr<ReportLayoutBase> r = c.make();
        r->SetRecordset(rows);
        if (c.prepare)
            c.prepare(*r);
        ASSERT_TRUE(r->Run()) << r->ErrorText().toStdString();
        EXPECT_FALSE(r->EndedByReportedError());
        ASSERT_GT(r->Pages().PageCount(), 0);
        QDir().mkpath(QStringLiteral(KELMORA_ARTIFACTS_DIR));
        r->SavePdf(QStringLiteral(KELMORA_ARTIFACTS_DIR "/%1_longest.pdf").arg(c.label));
        for (const PageItem *it : r->Pages().Overflowing())
            ADD_FAILURE() << c.label.toStdString() << ": " << it->name.toStdString() << " ("
                          << it->section.toStdString() << ") does not fit its box: \"" << it->text.toStdString()
                          << "\" at " << it->size << " pt";
        for (const Page &p : r->Pages().pages)
            for (const QString &pair : Overprinted(p))
                ADD_FAILURE() << c.label.toStdString() << " page " << p.number << ": " << pair.toStdString();
    }
    // Every layout the program has is among them.
    const QStringList files = QDir(QStringLiteral(KELMORA_SOURCE_DIR "/resources/reports"))
                                  .entryList({QStringLiteral("*.layout")}, QDir::Files);
    for (const QString &file : files)
        EXPECT_TRUE(covered.contains(file.chopped(7)))
            << file.toStdString() << " is not printed with its longest texts";
}

} // namespace
