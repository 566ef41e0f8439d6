/*
 * Prints record rows on pages of a fixed number of rows, filling a page out with blank rows when
 * the records end or, for numbered claims, when the claim or copy changes. DataInitialize has to
 * come first: it adds the fields and completes the list of rules that SupplyRecord later works
 * through. FetchData then supplies a record, supplies a blank row or lets the data end. Its state
 * is m_rowCount, which counts records and blanks alike and gives the page number, and m_askNo with
 * m_copy, the block last supplied. SectionBeforePrint sets the group header's captions from the
 * company record and the settings.
 */
#include "reports/CsDocumentFrame.h"

#include "core/SharedInstances.h"
#include "core/clsSysSettingManager.h"
#include "masters/clsOfficeManager.h"
#include "platform/runtime/Runtime.h"
#include "reports/rows/EstimateColumns.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kGrpKey = QStringLiteral("GrpKey");
const QString kCopy = EstimateColumnName(EstimateColumn::Copy);
const QString kAskNo = EstimateColumnName(EstimateColumn::AskNo);

// The company block: label and the company record's field it shows.
const CsDocumentFrame::CompanyLabel kCompanyBlock[] = {
    {QStringLiteral("lblTradeNm"), &clsOffice::TradeNm},   {QStringLiteral("lblTradeNo"), &clsOffice::TradeNo},
    {QStringLiteral("lblOffice"), &clsOffice::office},     {QStringLiteral("lblUserNm"), &clsOffice::UserNm},
    {QStringLiteral("lblOfficeAddr1"), &clsOffice::Addr1}, {QStringLiteral("lblOfficeAddr2"), &clsOffice::Addr2},
    {QStringLiteral("lblOfficeTel"), &clsOffice::Tel},     {QStringLiteral("lblOfficeFax"), &clsOffice::Fax},
};

// A numeric system setting as a whole number: Val, rounded half to even; below 1 counts 0 (rows
// per page 0 fail every fetch on the division by zero), beyond the range of a Long the largest.
int32_t WholeSettingOf(int32_t no)
{
    clsSysSetting setting;
    Shared<clsSysSettingManager>().GetData(no, setting);
    // Half to even: "12.5" gives 12, "13.5" gives 14, and "0.5" gives 0, which the next test also
    // turns into 0.
    const double v = RoundHalfEven(Val(setting.SetValue));
    if (!(v >= 1))
        return 0;
    // The limit is compared as a double before the cast, because casting a value beyond the range
    // of int32_t is undefined.
    return v >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(v);
}

// A whole number the row must carry: a Null fails ("Null の使い方が不正です。").
int32_t WholeOf(const Recordset &rs, const QString &column) { return CLng(rs.Fields(column).ValueNotNull()); }

// The row's claim. Rows without one (the breakdown sheets') count as claim 0; the rows of claims
// and receipts (ByCopy), which always carry their claim and copy, fail on a Null.
int32_t AskNoOf(const Recordset &rs, bool byCopy)
{
    return !byCopy && rs.Fields(kAskNo).IsNull() ? 0 : WholeOf(rs, kAskNo);
}

} // namespace

// The base class is initialised before the members, so it reads the layout name and file while
// options is still whole; from the move on, only m_options may be used.
CsDocumentFrame::CsDocumentFrame(Options options)
    : ReportLayoutBase(options.LayoutFile.isEmpty()
                           ? QStringLiteral(":/reports/") + options.LayoutName + QStringLiteral(".layout")
                           : options.LayoutFile,
                       options.LayoutName),
      m_options(std::move(options))
{
    PageWithoutRows = !m_options.NoPageWhenEmpty;
    Shared<clsOfficeManager>().GetData(1, m_office);
    m_rowsPerPage = WholeSettingOf(13);
    // The reduction applies only when it leaves at least one row: a setting of 20 with 2 less
    // gives 18, while a setting of 2 with 2 less stays 2. A setting of 0 stays 0 as well.
    if (m_rowsPerPage > m_options.RowsPerPageLess)
        m_rowsPerPage -= m_options.RowsPerPageLess;
    if (!m_options.AccountTypeLabel.isEmpty())
        m_accountType = WholeSettingOf(42);
    // 0 means that no numbered claim has been supplied yet; FetchData never breaks the page after
    // claim 0.
    m_askNo = 0;
    m_copy = 0;
}

// The page of the row about to be supplied, so it must be read before m_rowCount is raised. With
// 20 rows per page, counts 0 to 19 give page 1 and count 20 gives page 2.
int32_t CsDocumentFrame::PageCnt() const { return IntDiv(m_rowCount, m_rowsPerPage) + 1; }

void CsDocumentFrame::DataInitialize()
{
    Trapped([&] {
        AddField(kGrpKey);
        if (m_options.ByCopy)
            AddField(kCopy);
        for (const FieldRule &rule : m_options.Fields)
            AddField(rule.Field);
        // Comes after the loop for two reasons: columns that already have a field are skipped, and
        // the call appends to m_options.Fields, which the loop is walking.
        OfferBoundColumns();
    });
}

// The table is built once, at the first call, from the estimate column lists: the macro turns each
// entry's name into the key and its fill into the value. A column in neither list is copied as it
// is.
CsDocumentFrame::Fill CsDocumentFrame::ColumnFill(const QString &column)
{
    static const QHash<QString, Fill> kDeclared = {
#define KELMORA_ESTIMATE_COLUMN_FILL(name, type, width, fill, from) {QStringLiteral(#name), Fill::fill},
        KELMORA_ESTIMATE_COLUMNS(KELMORA_ESTIMATE_COLUMN_FILL)
            KELMORA_ESTIMATE_ADDED_COLUMNS(KELMORA_ESTIMATE_COLUMN_FILL)
#undef KELMORA_ESTIMATE_COLUMN_FILL
    };
    return kDeclared.value(column, Fill::Copy);
}

void CsDocumentFrame::OfferBoundColumns()
{
    const Recordset *rs = Source();
    if (!rs)
        return;
    for (const ReportSection &section : Layout().Sections) {
        for (const ReportControl &control : section.Controls) {
            const QString &name = control.DataField;
            // HasField also catches a second control bound to the same column, since the first one
            // has just added the field. A name that the source does not have gets no field here.
            if (name.isEmpty() || HasField(name) || !rs->HasField(name))
                continue;
            AddField(name);
            // Without this rule the field would exist but SupplyRecord would never fill it. Column
            // is left empty, so the value is read from the column of the same name.
            m_options.Fields.push_back({.Field = name, .How = ColumnFill(name)});
        }
    }
}

// One call supplies at most one row. eof is set to false only after a row was supplied; the early
// returns, and an error on the way, leave it as the caller passed it.
void CsDocumentFrame::FetchData(bool &eof)
{
    Trapped([&] {
        Recordset *rs = Source();
        if (!rs)
            return;
        // Raises the division by zero on every fetch when the rows per page are 0.
        const int32_t onPage = Mod(m_rowCount, m_rowsPerPage);
        // Checked once, before the first row; the Mod above has already ruled out 0 rows per page.
        if (m_rowCount == 0)
            CheckRowsFitPage();
        if (rs->Eof()) {
            // The data ends only at a page boundary. With 10 rows per page and 13 records, seven
            // blank rows follow and the next call stops at count 20. An empty source stops at
            // once, at count 0.
            if (onPage == 0)
                return;
            SupplyBlank();
        } else if (m_askNo != 0 && IsNewBlock(*rs) && onPage != 0) {
            // A new claim or copy: the rest of the page stays blank; the row is read again next time.
            SupplyBlank();
        } else {
            SupplyRecord(*rs);
        }
        eof = false;
    });
}

// Compares the current record with the block last supplied and does not move the record set, so it
// can be asked again while the page is being filled out.
bool CsDocumentFrame::IsNewBlock(const Recordset &rs) const
{
    return AskNoOf(rs, m_options.ByCopy) != m_askNo || (m_options.ByCopy && WholeOf(rs, kCopy) != m_copy);
}

// Types count from 1, the name list from 0. A value outside the list is still stored but leaves
// DocumentName as it was.
void CsDocumentFrame::SetPrtType(int32_t value)
{
    m_prtType = value;
    if (value >= 1 && value <= static_cast<int32_t>(m_options.PrtTypeNames.size()))
        DocumentName = m_options.PrtTypeNames[static_cast<size_t>(value - 1)];
}

void CsDocumentFrame::SupplyRecord(Recordset &rs)
{
    const int32_t askNo = AskNoOf(rs, m_options.ByCopy);
    const int32_t copy = m_options.ByCopy ? WholeOf(rs, kCopy) : 0;
    // Has to be worked out before m_askNo and m_copy take the new row's values, or no change of
    // block would show.
    const bool startsBlock = m_rowCount == 0 || askNo != m_askNo || copy != m_copy;
    m_askNo = askNo;
    m_copy = copy;
    // Claim 12, copy 1, page 3 gives "1201003", or "12003" without the copy. With SheetPerBlock
    // the key is written at the start of a block only, so the block's later pages keep the key of
    // its first page; otherwise it changes with the page.
    if (!m_options.NoGroupKey && (startsBlock || !m_options.SheetPerBlock))
        Fields(kGrpKey).SetValue(
            CStr(m_askNo) +
            (m_options.CopyInGroupKey ? Format(static_cast<double>(m_copy), QStringLiteral("00")) : QString()) +
            Format(static_cast<double>(PageCnt()), QStringLiteral("000")));
    if (m_options.ByCopy)
        Fields(kCopy).SetValue(CStr(m_copy));
    for (const FieldRule &rule : m_options.Fields) {
        const QString column = rule.Column.isEmpty() ? rule.Field : rule.Column;
        // The Optional test stands first so that a column missing from the source is not read for
        // its Null.
        if ((rule.Optional && !rs.HasField(column)) || (rule.NullEmpty && rs.Fields(column).IsNull())) {
            Fields(rule.Field).SetValue(QString());
        } else {
            switch (rule.How) {
            case Fill::Copy: {
                const Field f = rs.Fields(column);
                Fields(rule.Field).SetRaw(f.IsNull() ? FieldValue() : FieldValue::FromText(f.Value()));
                break;
            }
            case Fill::Prefixed:
                Fields(rule.Field)
                    .SetValue(rule.Prefix + rs.Value(column) +
                              (rule.Suffix.isEmpty() ? QString() : rs.Value(rule.Suffix)));
                break;
            case Fill::Own: FillField(rule, rs); break;
            case Fill::Yen:
                Fields(rule.Field).SetValue(Format(rs.Value(column), QStringLiteral("#,##0")) + QStringLiteral("円"));
                break;
            // A zero amount prints as nothing; 12000 prints as "12,000".
            case Fill::NonZero: {
                const QString amount = rs.Value(column);
                Fields(rule.Field).SetValue(Val(amount) != 0 ? Format(amount, QStringLiteral("#,###")) : QString());
                break;
            }
            // The field keeps what it holds, and the label and font steps below work with that
            // text.
            case Fill::None: break;
            }
        }
        const QString text = Fields(rule.Field).Value();
        // A label follows its field both ways, hidden when the text is empty and shown otherwise.
        // With HideOnly it is only ever hidden here, and a later filled row does not bring it
        // back.
        for (const LabelShownWith &l : m_options.Labels)
            if (l.Field == rule.Field && (text.isEmpty() || !l.HideOnly))
                Controls(l.Label).Visible = !text.isEmpty();
        for (const ReportFontFit::Fit &fit : m_options.Fits)
            if (fit.Field == rule.Field)
                ReportFontFit::Apply(*this, fit);
    }
    // The line above the row is drawn when the deciding field has text that is not in the Unruled
    // list.
    if (!m_options.Rule.Field.isEmpty()) {
        const QString text = Fields(m_options.Rule.Field).Value();
        const auto &unruled = m_options.Rule.Unruled;
        SetRowRule(!text.isEmpty() && std::find(unruled.begin(), unruled.end(), text) == unruled.end());
    }
    // Called before MoveNext, so the record it is given is still the one just supplied.
    RecordFilled(rs);
    rs.MoveNext();
    ++m_rowCount;
}

// The record set is not moved, so a waiting record stays current. Fields outside BlankFields keep
// the last record's values; a group key not listed there therefore keeps the blank rows in the
// same group. The row still counts, which is what brings the page to its end.
void CsDocumentFrame::SupplyBlank()
{
    for (const QString &name : m_options.BlankFields)
        Fields(name).SetValue(QString());
    SetRowRule(false);
    ++m_rowCount;
}

void CsDocumentFrame::SetRowRule(bool ruled)
{
    for (const QString &box : m_options.Rule.Boxes)
        Controls(box).Border[EdgeTop] = ruled ? BorderStyle::Solid : BorderStyle::None;
}

// This version makes no value: an Own rule that arrives here raises an error naming the field
// instead of printing an empty cell.
void CsDocumentFrame::FillField(const FieldRule &rule, const Recordset &)
{
    AppError::RaiseApp(QStringLiteral("フィールド %1 の値を作る処理がありません。").arg(rule.Field), Layout().Name);
}

void CsDocumentFrame::CheckRowsFitPage()
{
    // A section that the layout does not have takes no height.
    auto height = [this](const char *name) {
        const int i = Layout().SectionIndex(QString::fromLatin1(name));
        return i < 0 ? 0 : Sections(QString::fromLatin1(name)).Height;
    };
    const int header = height("GroupHeader1"), detail = height("Detail"), footer = height("GroupFooter1");
    const int64_t printable = PaperSizeTwips().height() - std::lround(PageSettings.TopMargin) -
                              std::lround(PageSettings.BottomMargin) - height("PageHeader") - height("PageFooter");
    // Example in twips: with 14000 printable, a header of 3000, a footer of 1000 and rows of 400,
    // 20 rows need 12000 and pass, while 30 need 16000 and fail; the message then allows 25 rows
    // plus RowsPerPageLess. The product is taken in 64 bits because the setting may be as large as
    // a Long.
    if (header + static_cast<int64_t>(m_rowsPerPage) * detail + footer <= printable)
        return;
    // Not even one row: the margins leave too little of the paper, whatever setting 13 says.
    if (header + detail + footer > printable) {
        // 1440 twips are one inch, 25.4 mm.
        auto mm = [](int64_t twips) { return Format(twips * 25.4 / 1440.0, QStringLiteral("0.0")); };
        AppError::RaiseApp(
            QStringLiteral(
                "帳票（%1 mm）が用紙の上下の余白の内側（%2 mm）に収まりません。ページ設定の余白を確かめてください。")
                .arg(mm(header + footer + detail), mm(printable)),
            Layout().Name);
    }
    // One row fits (so the rows take room): said as the setting's value, since a layout that
    // prints fewer rows than the setting takes more.
    const int64_t fits = (printable - header - footer) / detail + m_options.RowsPerPageLess;
    AppError::RaiseApp(
        QStringLiteral("明細行数（システム設定13）が用紙に収まりません。この帳票は %1 行までです。").arg(fits),
        Layout().Name);
}

void CsDocumentFrame::SectionBeforePrint(ReportSection &section)
{
    if (section.Name != QLatin1String("GroupHeader1"))
        return;
    // Copy 1 carries the first title, any other copy the second.
    if (m_options.ByCopy && !m_options.Titles.First.isEmpty())
        Controls(QStringLiteral("lblTitle")).Caption =
            Val(Fields(kCopy).Value()) == 1 ? m_options.Titles.First : m_options.Titles.Other;
    int s = 0, c = 0;
    // The standard labels are looked up first, so a layout may carry just some of them. The
    // report's own CompanyLabels below are set without that look.
    if (m_options.CompanyBlock)
        for (const CompanyLabel &line : kCompanyBlock)
            if (Layout().FindControl(line.Label, s, c))
                Controls(line.Label).Caption = m_office.*line.Value;
    for (const CompanyLabel &line : m_options.CompanyLabels)
        Controls(line.Label).Caption = m_office.*line.Value;
    for (const ReportFontFit::Fit &fit : m_options.HeaderFits)
        ReportFontFit::Apply(*this, fit);
    // Setting 42: 1 prints 当座, 2 prints 普通, and any other value leaves the caption empty.
    if (!m_options.AccountTypeLabel.isEmpty())
        Controls(m_options.AccountTypeLabel).Caption = m_accountType == 1   ? QStringLiteral("当座")
                                                       : m_accountType == 2 ? QStringLiteral("普通")
                                                                            : QString();
}
