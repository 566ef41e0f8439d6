// Print rows of the estimate documents for the layout tests: the sample estimate's rows as the
// report data builder makes them, and rows of the builder's columns with claims and lines of a
// test's choosing (every header column as on the sample estimate's first row); and the fixture
// of the document tests.
#pragma once

#include "support/app/EstimateFixture.h"

#include "core/basReportUtil.h"
#include "platform/report/Report.h"
#include "reports/clsReportManager.h"

#include <QMap>
#include <vector>

// The rows of a document of the estimate (kind 1 the 見積書) for the chosen claims, one copy.
inline Recordset BuiltRows(const SampleEstimate &s, const QList<int32_t> &claims, int kind = 1)
{
    Recordset rs;
    clsReportManager().GetCsEstimateData(kind, 1, claims, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
    rs.MoveFirst();
    return rs;
}

// One row: its claim number and the columns it sets besides the sample's header ("<null>" for
// Null). Item is "<claim>-<n>" unless given, n counting the claim's rows from 1.
struct DocLine {
    int askNo;
    QMap<QString, QString> values = {};
};

// The rows in order; columns: the builder's (all of them, or without those in `without`).
inline Recordset DocumentRows(const std::vector<DocLine> &lines, const QStringList &without = {})
{
    const Recordset sample = BuiltRows(MakeSampleEstimate(), {1});
    Recordset rs;
    for (int c = 0; c < sample.FieldCount(); ++c) {
        const FieldInfo &f = sample.FieldAt(c);
        if (!without.contains(f.Name))
            rs.AppendField(f.Name, f.Type, f.DefinedSize);
    }
    rs.Open();
    QMap<int, int> counts;
    for (const DocLine &l : lines) {
        rs.AddNew();
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const QString name = rs.FieldAt(c).Name;
            const Field from = sample.Fields(name);
            if (!from.IsNull())
                rs.Fields(name).SetValue(from.Value());
        }
        rs.Fields(QStringLiteral("AskNo")).SetValue(QString::number(l.askNo));
        rs.Fields(QStringLiteral("Item")).SetValue(QStringLiteral("%1-%2").arg(l.askNo).arg(++counts[l.askNo]));
        for (auto it = l.values.begin(); it != l.values.end(); ++it) {
            if (it.value() == QLatin1String("<null>"))
                rs.Fields(it.key()).SetNull();
            else
                rs.Fields(it.key()).SetValue(it.value());
        }
        rs.Update();
    }
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return rs;
}

// Claims of so many lines each, one after another: {{1, 25}, {2, 3}}.
inline Recordset ClaimLines(const std::vector<std::pair<int, int>> &claims)
{
    std::vector<DocLine> lines;
    for (const auto &[askNo, count] : claims)
        for (int i = 0; i < count; ++i)
            lines.push_back({askNo});
    return DocumentRows(lines);
}

// EstimateFixture with the report engine connected as at start-up (previews through the modal
// road, errors as message 901) and the pages that reach the printer counted in place of a
// printer.
class DocumentTest : public EstimateFixture {
protected:
    void SetUp() override
    {
        EstimateFixture::SetUp();
        InstallReportHooks();
        Report::SetPrintHook([this](Report &, const PageModel &m) { printed += m.PageCount(); });
    }
    void TearDown() override
    {
        Report::SetPrintHook(nullptr);
        Report::SetPreviewHook(nullptr);
        Report::SetErrorHandler(nullptr);
        EstimateFixture::TearDown();
    }
    // The first item a control made on the page, or null.
    static const PageItem *First(const Page &p, const QString &control)
    {
        const auto items = p.ItemsOf(control);
        return items.empty() ? nullptr : items.front();
    }

    int printed = 0; // pages printed
};
