#include "reports/rows/RowSet.h"

#include "core/basDataAccess.h"
#include "platform/runtime/Runtime.h"

bool IsPlainWholeNumber(const QString &text)
{
    const qsizetype sign = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype digits = text.size() - sign;
    if (digits < 1 || digits > 15 || (text.at(sign) == QLatin1Char('0') && (digits > 1 || sign)))
        return false;
    for (qsizetype i = sign; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

namespace {

FieldValue Whole(QString value) { return FieldValue::FromText(CStr(CLng(value))); }

FieldValue Amount(QString value)
{
    // Stored amounts are whole yen: their digits are their own text.
    if (IsPlainWholeNumber(value))
        return {false, std::move(value)};
    return FieldValue::FromText(CStr(CCur(value)));
}

FieldValue Number(QString value) { return FieldValue::FromText(CStr(CDbl(value))); }

FieldValue Date(QString value)
{
    if (value.isEmpty())
        return FieldValue();
    if (value.size() == 10 && DataAccess::IsStoredDate(value))
        return {false, std::move(value)}; // a stored day is its own text
    return FieldValue::FromText(CStr(CDate(value)));
}

FieldValue Text(QString value) { return {false, std::move(value)}; }

} // namespace

RowColumns JoinColumns(std::initializer_list<RowColumns> parts)
{
    RowColumns columns;
    for (const RowColumns &part : parts)
        columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

ColumnConversion::ColumnConversion(int type)
{
    switch (type) {
    case adInteger: m_convert = Whole; break;
    case adCurrency: m_convert = Amount; break;
    case adDouble: m_convert = Number; break;
    case adDBTimeStamp: m_convert = Date; break;
    default: m_convert = Text; break;
    }
}

Recordset NewRecordset(const RowColumns &columns)
{
    Recordset rs;
    for (const RowColumn &c : columns)
        rs.AppendField(QString::fromUtf16(c.Name), c.Type, c.Size);
    // The texts copy stored values, as long as they were stored.
    rs.HoldTextsWhole();
    rs.Open();
    return rs;
}

RowSet::RowSet(Recordset &rs, const RowColumns &columns) : m_rs(rs)
{
    m_rs = NewRecordset(columns);
    m_conversions.reserve(columns.size());
    for (const RowColumn &c : columns)
        m_conversions.emplace_back(c.Type);
}

int RowSet::Column(const QString &name) const
{
    const int index = m_rs.FieldIndex(name);
    if (index < 0)
        m_rs.Fields(name); // raises "not found"
    return index;
}

void RowSet::Set(int column, QString value) const
{
    const Field f = m_rs.Fields(column); // an unknown position raises "not found"
    // The text is moved from the caller to its cell: a list of many rows sets each text without
    // copying its handle, whose count of users is counted atomically.
    FieldValue stored = m_conversions[size_t(column)](std::move(value));
    if (stored.Null)
        f.SetNull();
    else
        f.SetValue(std::move(stored.Text));
}

void SetFieldAs(Recordset &rs, int index, const QString &value)
{
    const Field f = rs.Fields(index);
    const FieldValue stored = ColumnConversion(f.Type())(value);
    if (stored.Null)
        f.SetNull();
    else
        f.SetValue(stored.Text);
}
