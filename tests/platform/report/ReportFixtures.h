// Small reports of the engine's own tests: a document with one group per page (fed from code,
// with blank rows filling each page) and a list bound to a record set.
#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/Report.h"
#include "platform/runtime/Runtime.h"

#include <QString>
#include <vector>

inline QString TestLayout(const QString &name)
{
    return QStringLiteral(KELMORA_SOURCE_DIR "/tests/platform/report/layouts/") + name;
}

struct DocRow {
    int askNo;
    QString claim, item, price, total, charge;
};

inline Recordset DocRows(const std::vector<DocRow> &rows)
{
    Recordset rs;
    rs.AppendField(QStringLiteral("AskNo"), adInteger);
    for (const char *n : {"ClaimNm", "Item", "Price", "Total", "Charge"})
        rs.AppendField(QString::fromLatin1(n), adVarWChar, 100);
    rs.Open();
    for (const DocRow &r : rows) {
        rs.AddNew();
        rs.Fields(QStringLiteral("AskNo")).SetValue(QString::number(r.askNo));
        rs.Fields(QStringLiteral("ClaimNm")).SetValue(r.claim);
        rs.Fields(QStringLiteral("Item")).SetValue(r.item);
        rs.Fields(QStringLiteral("Price")).SetValue(r.price);
        rs.Fields(QStringLiteral("Total")).SetValue(r.total);
        rs.Fields(QStringLiteral("Charge")).SetValue(r.charge);
        rs.Update();
    }
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return rs;
}

// The document: a fixed number of rows per page, each claim on new pages, blank rows filling
// the last page of a claim, header and totals on every page, font fits and a label shown only
// when the row names a person in charge.
class DocReport : public Report {
public:
    DocReport(const Recordset &rs, int rowsPerPage)
        : Report(TestLayout(QStringLiteral("frame.layout"))), m_rs(rs), m_rows(rowsPerPage)
    {
        WindowState = 2;
    }
    int fetches = 0;
    int toolClicks = 0;
    bool failInFetch = false;
    // The layout traps the error of its third fetch, reports it and ends the run.
    bool trapInFetch = false;

protected:
    void ReportStart() override { Tools(ToolPrint).Id = 999; }
    void DataInitialize() override
    {
        for (const char *n : {"GrpKey", "ClaimNm", "PrtPrice", "Item", "Price", "Total", "TaxRate"})
            AddField(QString::fromLatin1(n));
    }
    void FetchData(bool &eof) override
    {
        ++fetches;
        if (failInFetch && m_cnt == 2)
            AppError::RaiseApp(QStringLiteral("読めません"), QStringLiteral("DocReport"));
        if (trapInFetch && m_cnt == 2) {
            ReportError(AppError(ERR_APP, QStringLiteral("読めません"), QStringLiteral("DocReport")));
            MarkEndedByReportedError();
            return;
        }
        if (m_rs.Eof()) {
            if (m_cnt % m_rows != 0)
                Blank(eof);
            return;
        }
        const int ask = CLng(m_rs.Value(QStringLiteral("AskNo")));
        if (ask != m_ask && m_ask != 0 && m_cnt % m_rows != 0) {
            Blank(eof);
            return;
        }
        m_ask = ask;
        Fields(QStringLiteral("GrpKey"))
            .SetValue(QString::number(ask) + Format(double(m_cnt / m_rows + 1), QStringLiteral("000")));
        const QString claim = m_rs.Value(QStringLiteral("ClaimNm"));
        Fields(QStringLiteral("ClaimNm")).SetValue(claim);
        Controls(QStringLiteral("txtClaim")).FontSize = LenB(claim) / 2 > 14 ? 13 : 18;
        Fields(QStringLiteral("PrtPrice")).SetValue(QStringLiteral("123456"));
        const QString item = m_rs.Value(QStringLiteral("Item"));
        Fields(QStringLiteral("Item")).SetValue(item);
        Controls(QStringLiteral("txtItem")).FontSize = item.size() > 5 ? 7 : 8.5;
        Controls(QStringLiteral("txtItem")).Border[EdgeTop] = BorderStyle::Solid;
        Fields(QStringLiteral("Price")).SetValue(m_rs.Value(QStringLiteral("Price")));
        Fields(QStringLiteral("Total")).SetValue(m_rs.Value(QStringLiteral("Total")));
        Fields(QStringLiteral("TaxRate")).SetValue(QStringLiteral("10"));
        Controls(QStringLiteral("lblCharge")).Visible = !m_rs.Value(QStringLiteral("Charge")).isEmpty();
        m_rs.MoveNext();
        ++m_cnt;
        eof = false;
    }
    void ToolbarClick(ReportTool &tool) override
    {
        ++toolClicks;
        if (tool.Id == 999) {
            PrintReport(false);
            Unload();
        }
    }

private:
    void Blank(bool &eof)
    {
        Fields(QStringLiteral("Item")).SetValue(QString());
        Fields(QStringLiteral("Price")).SetValue(QString());
        Controls(QStringLiteral("txtItem")).Border[EdgeTop] = BorderStyle::None;
        ++m_cnt;
        eof = false;
    }

    Recordset m_rs;
    int m_rows;
    int m_cnt = 0;
    int m_ask = 0;
};

struct ListRow {
    QString order, date, price;
    bool nullDate = false;
};

inline Recordset ListRows(const std::vector<ListRow> &rows)
{
    Recordset rs;
    rs.AppendField(QStringLiteral("Order"), adVarWChar, 50);
    rs.AppendField(QStringLiteral("CmpltDate"), adDate);
    rs.AppendField(QStringLiteral("Price"), adCurrency);
    rs.Open();
    for (const ListRow &r : rows) {
        rs.AddNew();
        rs.Fields(QStringLiteral("Order")).SetValue(r.order);
        if (r.nullDate)
            rs.Fields(QStringLiteral("CmpltDate")).SetNull();
        else
            rs.Fields(QStringLiteral("CmpltDate")).SetValue(r.date);
        rs.Fields(QStringLiteral("Price")).SetValue(r.price);
        rs.Update();
    }
    return rs;
}

// The list: bound to a record set, condition line in the page header, report totals shown on
// the last page only (the report footer raises a flag before the last page footer).
class ListReport : public Report {
public:
    explicit ListReport(const Recordset &rs) : Report(TestLayout(QStringLiteral("list.layout"))) { SetDataSource(rs); }
    QString Order;
    int fetches = 0;

protected:
    void FetchData(bool &eof) override
    {
        (void)eof;
        ++fetches;
    }
    void SectionFormat(ReportSection &s) override
    {
        if (s.Name == QLatin1String("PageHeader"))
            Controls(QStringLiteral("lblOrder")).Caption = Order;
        else if (s.Name == QLatin1String("ReportFooter"))
            m_lastPage = true;
    }
    void SectionBeforePrint(ReportSection &s) override
    {
        if (s.Name != QLatin1String("PageFooter"))
            return;
        for (const char *n : {"linPageFooter", "lblTotalPrice", "txtPriceTL"})
            Controls(QString::fromLatin1(n)).Visible = m_lastPage;
    }

private:
    bool m_lastPage = false;
};
