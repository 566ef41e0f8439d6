#include "reports/CsDocumentFrame.h"

#include "core/SharedInstances.h"
#include "core/clsSysSettingManager.h"
#include "masters/clsOfficeManager.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <limits>

namespace {

const QString kGrpKey = QStringLiteral("GrpKey");

// The company block: label and the company record's field it shows.
struct CompanyLine {
    const char16_t *Label;
    QString clsOffice::*Value;
};
const CompanyLine kCompanyBlock[] = {
    {u"lblTradeNm", &clsOffice::TradeNm}, {u"lblTradeNo", &clsOffice::TradeNo},
    {u"lblOffice", &clsOffice::office},   {u"lblUserNm", &clsOffice::UserNm},
    {u"lblOfficeAddr1", &clsOffice::Addr1}, {u"lblOfficeAddr2", &clsOffice::Addr2},
    {u"lblOfficeTel", &clsOffice::Tel},   {u"lblOfficeFax", &clsOffice::Fax},
};

// Setting 13 as rows per page: Val, rounded half to even; below 1 counts 0 (every fetch then
// fails on the division by zero), beyond the range of a Long the largest.
int32_t RowsPerPageOf(const QString &setting)
{
    const double v = RoundHalfEven(Val(setting));
    if (!(v >= 1))
        return 0;
    return v >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(v);
}

} // namespace

CsDocumentFrame::CsDocumentFrame(Options options)
    : ReportLayoutBase(QStringLiteral(":/reports/") + options.LayoutName + QStringLiteral(".layout"), options.LayoutName),
      m_options(std::move(options))
{
    Shared<clsOfficeManager>().GetData(1, m_office);
    clsSysSetting setting;
    Shared<clsSysSettingManager>().GetData(13, setting);
    m_rowsPerPage = RowsPerPageOf(setting.SetValue);
    m_askNo = 0;
}

int32_t CsDocumentFrame::PageCnt() const
{
    return IntDiv(m_rowCount, m_rowsPerPage) + 1;
}

void CsDocumentFrame::DataInitialize()
{
    Trapped([&] {
        AddField(kGrpKey);
        for (const FieldRule &rule : m_options.Fields)
            AddField(rule.Field);
    });
}

void CsDocumentFrame::FetchData(bool &eof)
{
    Trapped([&] {
        Recordset *rs = Source();
        if (!rs)
            return;
        // Raises the division by zero on every fetch when the rows per page are 0.
        const int32_t onPage = Mod(m_rowCount, m_rowsPerPage);
        if (m_rowCount == 0)
            CheckRowsFitPage();
        if (rs->Eof()) {
            if (onPage == 0)
                return;
            SupplyBlank();
        } else if (m_askNo != 0 && CLng(rs->Value(QStringLiteral("AskNo"))) != m_askNo && onPage != 0) {
            // A new claim: the rest of the page stays blank; the row is read again next time.
            SupplyBlank();
        } else {
            SupplyRecord(*rs);
        }
        eof = false;
    });
}

void CsDocumentFrame::SupplyRecord(Recordset &rs)
{
    m_askNo = CLng(rs.Value(QStringLiteral("AskNo")));
    Fields(kGrpKey).SetValue(CStr(m_askNo) + Format(static_cast<double>(PageCnt()), QStringLiteral("000")));
    for (const FieldRule &rule : m_options.Fields) {
        const QString column = rule.Column.isEmpty() ? rule.Field : rule.Column;
        switch (rule.How) {
        case Fill::Copy: {
            const Field f = rs.Fields(column);
            Fields(rule.Field).SetRaw(f.IsNull() ? FieldValue() : FieldValue::FromText(f.Value()));
            break;
        }
        case Fill::Prefixed:
            Fields(rule.Field).SetValue(rule.Prefix + rs.Value(column));
            break;
        case Fill::Own:
            FillField(rule, rs);
            break;
        }
        const QString text = Fields(rule.Field).Value();
        for (const LabelShownWith &l : m_options.Labels)
            if (l.Field == rule.Field)
                Controls(l.Label).Visible = !text.isEmpty();
        for (const ReportFontFit::Fit &fit : m_options.Fits)
            if (fit.Field == rule.Field)
                ReportFontFit::Apply(*this, fit);
    }
    rs.MoveNext();
    ++m_rowCount;
}

void CsDocumentFrame::SupplyBlank()
{
    for (const QString &name : m_options.BlankFields)
        Fields(name).SetValue(QString());
    ++m_rowCount;
}

void CsDocumentFrame::FillField(const FieldRule &rule, const Recordset &)
{
    AppError::RaiseApp(QStringLiteral("フィールド %1 の値を作る処理がありません。").arg(rule.Field), Layout().Name);
}

void CsDocumentFrame::CheckRowsFitPage()
{
    auto height = [this](const char *name) {
        const int i = Layout().SectionIndex(QString::fromLatin1(name));
        return i < 0 ? 0 : Sections(QString::fromLatin1(name)).Height;
    };
    const int header = height("GroupHeader1"), detail = height("Detail"), footer = height("GroupFooter1");
    const int64_t printable = PaperSizeTwips().height() - std::lround(PageSettings.TopMargin)
                              - std::lround(PageSettings.BottomMargin) - height("PageHeader") - height("PageFooter");
    if (header + static_cast<int64_t>(m_rowsPerPage) * detail + footer <= printable)
        return;
    const int64_t fits = detail > 0 ? std::max<int64_t>(0, (printable - header - footer) / detail) : 0;
    AppError::RaiseApp(QStringLiteral("明細行数（システム設定13）が用紙に収まりません。この帳票は %1 行までです。").arg(fits),
                       Layout().Name);
}

void CsDocumentFrame::SectionBeforePrint(ReportSection &section)
{
    if (section.Name != QLatin1String("GroupHeader1"))
        return;
    int s = 0, c = 0;
    for (const CompanyLine &line : kCompanyBlock) {
        const QString label = QString::fromUtf16(line.Label);
        if (Layout().FindControl(label, s, c))
            Controls(label).Caption = m_office.*line.Value;
    }
}
