// Print rows of the estimate documents for the layout tests: the sample estimate's rows as the
// report data builder makes them, and rows of the builder's columns with claims and lines of a
// test's choosing (every header column as on the sample estimate's first row); and the fixture
// of the document tests.
#pragma once

#include "support/app/EstimateFixture.h"

#include "core/basReportUtil.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "reports/CsDocumentFrame.h"
#include "reports/clsReportManager.h"

#include <QMap>
#include <memory>
#include <vector>

// The rows of a document of the estimate (kind 1 the 見積書, 4 the 請求書) for the chosen claims,
// in so many copies.
inline Recordset BuiltRows(const SampleEstimate &s, const QList<int32_t> &claims, int kind = 1, int copies = 1)
{
    Recordset rs;
    clsReportManager().GetCsEstimateData(kind, copies, claims, s.Est, s.Cust, s.Items, s.MkElms, s.CpElms, s.Asks, rs);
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

// Text of n bytes: full-width characters, and a half-width one for an odd count.
inline QString Bytes(int n)
{
    return QString(n / 2, QChar(u'膝')) + (n % 2 ? QStringLiteral("A") : QString());
}

// Runs of equal values: {"1001", "1001", "2003"} gives {"1001×2", "2003×1"}.
inline QStringList Runs(const QStringList &values)
{
    QStringList runs;
    for (int i = 0; i < values.size();) {
        int j = i;
        while (j < values.size() && values[j] == values[i])
            ++j;
        runs << QStringLiteral("%1×%2").arg(values[i]).arg(j - i);
        i = j;
    }
    return runs;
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
    // A system setting's value; a null text removes the row.
    void SetSetting(int no, const QString &value)
    {
        Conn()->Execute(QStringLiteral("DELETE FROM [システム設定] WHERE [No] = %1").arg(no));
        if (!value.isNull())
            Conn()->Execute(
                QStringLiteral("INSERT INTO [システム設定] ([No], [設定値]) VALUES (%1, '%2')").arg(no).arg(value));
    }
    // The layout of a test's table of layouts (its member make() creates one) run on the rows,
    // which must end without an error of the layout's own.
    template <class Layout>
    static std::unique_ptr<CsDocumentFrame> Laid(const Layout &layout, const Recordset &rows)
    {
        auto r = layout.make();
        r->SetRecordset(rows);
        EXPECT_TRUE(r->Run());
        EXPECT_FALSE(r->EndedByReportedError());
        return r;
    }
    // The first item a control made on the page, or null.
    static const PageItem *First(const Page &p, const QString &control)
    {
        const auto items = p.ItemsOf(control);
        return items.empty() ? nullptr : items.front();
    }

    int printed = 0; // pages printed
};
