/*
 * Turns the template rows into pages of equal length. The engine's fetch calls deliver one line
 * each, either the current row or a blank filler, and m_rowsFetched counts both kinds, so its
 * remainder by m_rowsPerPage tells where a page ends. On the first row of a template the totals
 * are read ahead and kept in m_totals, from which each of its lines is filled.
 */
#include "reports/templates/repMstEstimate.h"

#include "core/basMain.h"
#include "platform/runtime/Runtime.h"

namespace {

const char16_t *const kCopied[] = {u"ProductCd", u"ProductNm", u"Elmt",      u"Item",      u"PickKbn",
                                   u"Name",      u"PickStyle", u"Materials", u"PartsForm", u"MakerNm",
                                   u"PartsCd",   u"SumTitle",  u"Suryo",     u"Unit",      u"Price"};
// Shares its index with m_totals, so both must keep the same order.
const char16_t *const kTotals[] = {u"PriceSmall", u"PriceMiddle", u"PriceBig"};
// The copied fields without ProductCd and ProductNm, which the heading still needs on blank lines.
const char16_t *const kLineFields[] = {u"Item",      u"Elmt",      u"PickKbn", u"Name",    u"PickStyle",
                                       u"Materials", u"PartsForm", u"MakerNm", u"PartsCd", u"SumTitle",
                                       u"Suryo",     u"Unit",      u"Price"};

} // namespace

repMstEstimate::repMstEstimate()
    : ReportLayoutBase(QStringLiteral(":/reports/repMstEstimate.layout"), QStringLiteral("repMstEstimate"))
{
    m_rowsPerPage = 40;
    m_lastTemplate = 0;
    Controls(QStringLiteral("lblPrtDate")).Caption = Format(gSysDate, QStringLiteral("yyyy年 m 月 d 日"));
}

void repMstEstimate::DataInitialize()
{
    Trapped([&] {
        AddField(QStringLiteral("GrpKey"));
        for (const char16_t *name : kCopied)
            AddField(QString::fromUtf16(name));
        for (const char16_t *name : kTotals)
            AddField(QString::fromUtf16(name));
    });
}

// Leaves GrpKey, the product fields and the totals alone, so a filler line stays in the group of
// the page it fills.
void repMstEstimate::BlankLine()
{
    for (const char16_t *name : kLineFields)
        Fields(QString::fromUtf16(name)).SetValue(QString());
}

// Expects the record set on the template's first row and the rows of one template next to each
// other.
void repMstEstimate::KeepTemplateTotals(Recordset &rs)
{
    // The rows carry the totals without tax; only the template's last row (its grand total)
    // has them with tax. Every page footer of the template shows the latter.
    const int start = rs.AbsolutePosition();
    const QString id = rs.Value(QStringLiteral("ProductId"));
    int last = start;
    for (rs.MoveNext(); !rs.Eof() && rs.Value(QStringLiteral("ProductId")) == id; rs.MoveNext())
        last = rs.AbsolutePosition();
    rs.SetAbsolutePosition(last);
    for (int i = 0; i < 3; ++i)
        m_totals[i] = rs.Value(QString::fromUtf16(kTotals[i]));
    // The look-ahead has moved the cursor, perhaps to the end; without this step the template's
    // lines would be skipped.
    rs.SetAbsolutePosition(start);
}

void repMstEstimate::FetchData(bool &eof)
{
    Trapped([&] {
        Recordset *rs = Source();
        if (!rs)
            return;
        if (rs->Eof()) {
            // At the end of the data, returning here leaves eof as the caller passed it. A last
            // template of 45 lines gets 35 blanks, up to 80; one of 40 gets none.
            if (m_rowsFetched % m_rowsPerPage == 0)
                return;
            BlankLine();
        } else {
            const int32_t productId = CLng(rs->Value(QStringLiteral("ProductId")));
            // The record set does not move while filling, so the new template's first row waits
            // until the count reaches a multiple of 40.
            if (m_lastTemplate != 0 && productId != m_lastTemplate && m_rowsFetched % m_rowsPerPage != 0) {
                // The rest of the page stays blank: the next template starts on a new page.
                BlankLine();
            } else {
                if (productId != m_lastTemplate)
                    KeepTemplateTotals(*rs);
                m_lastTemplate = productId;
                // The page number runs on through the whole print: template 12 on page 2 gives
                // "12002".
                Fields(QStringLiteral("GrpKey"))
                    .SetValue(QString::number(m_lastTemplate) +
                              Format(static_cast<double>(PageCnt()), QStringLiteral("000")));
                for (const char16_t *name : kCopied) {
                    const QString n = QString::fromUtf16(name);
                    Fields(n).SetValue(rs->Value(n));
                }
                for (int i = 0; i < 3; ++i)
                    Fields(QString::fromUtf16(kTotals[i])).SetValue(m_totals[i]);
                Controls(QStringLiteral("txtPartsForm")).FontSize =
                    LenB(rs->Value(QStringLiteral("PartsForm"))) > 14 ? 7 : 8;
                rs->MoveNext();
            }
        }
        // Must come after GrpKey is set, because PageCnt works from the lines fetched before this
        // one.
        ++m_rowsFetched;
        eof = false;
    });
}
