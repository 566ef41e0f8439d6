/*
 * Builds the text of INSERT, UPDATE, SELECT and DELETE statements for one table and hands it back
 * without running it. Prepare loads the table's column types and must come first, since each value
 * or key takes its column's type as it is added and Prepare drops those added before. The type
 * then decides whether the value is written bare, between # signs or in quotes, and a value that
 * does not fit raises an error instead of giving a statement. Values and keys stay until RemoveAll
 * or the next Prepare.
 */
#include "clsSQLMaker.h"

#include "core/basCommon.h"
#include "platform/db/Connection.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/Runtime.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The two columns stamped with the current time when the caller gives no value: an insert stamps
// both, an update only 更新日, so the registration time of an existing row is not touched by the
// stamping.
const QString kRegistered = QStringLiteral("登録日");
const QString kUpdated = QStringLiteral("更新日");

enum class Rendering { Bare, Date, Quoted };

// Number types are told first, then adDate; every other type falls to Quoted.
Rendering RenderingOf(int type)
{
    if (IsBareNumberType(type))
        return Rendering::Bare;
    return type == adDate ? Rendering::Date : Rendering::Quoted;
}

// A text that shows nothing is stored as NULL, whatever blanks or invisible characters make it.
bool IsBlank(const QString &value) { return value.isNull() || IsEmptyText(value); }

// A plain decimal literal the database reads as a number, with half-width blanks around it.
// Thousands separators, currency signs and full-width digits are not numbers in a statement.
bool IsNumberLiteral(const QString &text)
{
    // Digits are needed on at least one side of the point: "12.", ".5" and "-1.5e3" match, while
    // "." and "1,234" do not.
    static const QRegularExpression re(QStringLiteral("^ *[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)? *$"));
    return re.match(text).hasMatch();
}

[[noreturn]] void RaiseNotNumber(const QString &column)
{
    AppError::RaiseApp(QStringLiteral("「%1」に数値以外の値は設定できません。").arg(column));
}

[[noreturn]] void RaiseNotDate(const QString &column)
{
    AppError::RaiseApp(QStringLiteral("「%1」に日付以外の値は設定できません。").arg(column));
}

// The store keeps a text as UTF-8: half of a surrogate pair would be stored as "?", so such a
// text is refused naming its column, whatever screen or path it came by. A byte the store read
// that is no UTF-8 (FromStoredUtf8) goes back as that byte: a text read so is stored as read.
[[noreturn]] void RaiseNotStorable(const QString &column)
{
    AppError::RaiseApp(
        QStringLiteral("「%1」に保存できない文字（対になっていないサロゲート）が含まれています。何も保存していません。")
            .arg(column));
}

// The text is escaped before the outer quotes go on; the other way round they would be escaped
// with it.
QString Quoted(const QString &t) { return QStringLiteral("'") + EscapeSql(t) + QStringLiteral("'"); }

QString Bracketed(const QString &name) { return QStringLiteral("[") + name + QStringLiteral("]"); }

} // namespace

// A null connection is refused with the same error as a table that does not exist.
void clsSQLMaker::Prepare(Connection *conn, const QString &TableName)
{
    m_columns.clear();
    const QString name = RTrim(TableName);
    if (!conn || !conn->TableExists(name))
        AppError::Raise(ERR_ITEM_NOT_FOUND, QString());
    const QList<ColumnInfo> columns = conn->Columns(name);
    for (const ColumnInfo &c : columns)
        m_columns.insert(c.Name, Column{c.Type, c.DefinedSize});
    m_tableName = name;
    // Entries added earlier carry the types of the previous table's columns, so they cannot be
    // kept.
    RemoveAll();
}

void clsSQLMaker::RemoveAll()
{
    m_values.clear();
    m_keys.clear();
    m_registeredGiven = false;
    m_updatedGiven = false;
}

// A column the table lacks gives 0 rather than an error.
int clsSQLMaker::ColumnType(const QString &name) const
{
    const auto it = m_columns.constFind(name);
    return it == m_columns.constEnd() ? 0 : it->Type;
}

// Follows the blank and trailing-blank rules of RenderValue, so a caller can foresee what a text
// column will hold: "abc  " gives "abc", and blanks alone give a null string, as NULL is written
// for them.
QString clsSQLMaker::StoredText(const QString &DataName, const QString &DataValue) const
{
    (void)DataName;
    return IsBlank(DataValue) ? QString() : RTrim(DataValue);
}

// Entries are appended, never replaced, and are written in the order of the calls. A stamp column
// counts as given even with a blank value: it is then written as NULL, not as the current time.
void clsSQLMaker::AddData(const QString &DataName, const QString &DataValue)
{
    m_values.append(Entry{DataName, DataValue, ColumnType(DataName)});
    if (DataName == kRegistered)
        m_registeredGiven = true;
    if (DataName == kUpdated)
        m_updatedGiven = true;
}

void clsSQLMaker::AddKey(const QString &KeyName, const QString &KeyValue)
{
    m_keys.append(Entry{KeyName, KeyValue, ColumnType(KeyName)});
}

// The blank test comes before the type is looked at, so a blank number or date becomes NULL
// instead of being refused.
QString clsSQLMaker::RenderValue(const Entry &e) const
{
    if (IsBlank(e.Value))
        return QStringLiteral("NULL");
    const QString t = RTrim(e.Value);
    switch (RenderingOf(e.Type)) {
    case Rendering::Bare:
        if (!IsNumberLiteral(t))
            RaiseNotNumber(e.Name);
        return t;
    case Rendering::Date:
        // Tested before IsDate because the word is no date itself; the "NOW" that AddAutoStamp
        // enters becomes the database's own clock here.
        if (t.toUpper().contains(QStringLiteral("NOW")))
            return QStringLiteral("NOW()");
        if (!IsDate(t))
            RaiseNotDate(e.Name);
        return QStringLiteral("#") + t + QStringLiteral("#");
    case Rendering::Quoted: break;
    }
    if (HasUnstorableSurrogate(t))
        RaiseNotStorable(e.Name);
    return Quoted(t);
}

// A blank key needs IS NULL, since in SQL a comparison "= NULL" matches no row.
QString clsSQLMaker::RenderKey(const Entry &e) const
{
    if (IsBlank(e.Value))
        return Bracketed(e.Name) + QStringLiteral(" IS NULL");
    const QString t = RTrim(e.Value);
    QString rendered;
    switch (RenderingOf(e.Type)) {
    case Rendering::Bare:
        if (!IsNumberLiteral(e.Value))
            RaiseNotNumber(e.Name);
        rendered = e.Value;
        break;
    case Rendering::Date:
        // A key is never the current time; the bare word NOW is kept as written.
        if (!IsDate(t) && t.compare(QStringLiteral("NOW"), Qt::CaseInsensitive) != 0)
            RaiseNotDate(e.Name);
        rendered = QStringLiteral("#") + t + QStringLiteral("#");
        break;
    case Rendering::Quoted:
        if (HasUnstorableSurrogate(t))
            RaiseNotStorable(e.Name);
        rendered = Quoted(t);
        break;
    }
    return Bracketed(e.Name) + QStringLiteral(" = ") + rendered;
}

// Without keys this would end in a bare WHERE, so each caller checks m_keys first. Several keys
// must all match.
QString clsSQLMaker::WhereClause() const
{
    QStringList conditions;
    for (const Entry &e : m_keys)
        conditions << RenderKey(e);
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

// Setting the flag keeps a second call from adding the column twice, as when the same statement is
// asked for again. A table without the column gets no stamp.
void clsSQLMaker::AddAutoStamp(const QString &name, bool &given)
{
    if (!given) {
        const auto it = m_columns.constFind(name);
        if (it != m_columns.constEnd())
            m_values.append(Entry{name, QStringLiteral("NOW"), it->Type});
    }
    given = true;
}

// Names and values are gathered in one pass over m_values, which keeps the two lists in step.
QString clsSQLMaker::GetSqlForInsert()
{
    AddAutoStamp(kRegistered, m_registeredGiven);
    AddAutoStamp(kUpdated, m_updatedGiven);

    QString sql = QStringLiteral("INSERT INTO ") + m_tableName;
    if (!m_values.isEmpty()) {
        QStringList names;
        QStringList values;
        for (const Entry &e : m_values) {
            names << Bracketed(e.Name);
            values << RenderValue(e);
        }
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(")");
        sql += QStringLiteral(" VALUES (") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return sql;
}

QString clsSQLMaker::GetSqlForUpdate()
{
    // Checked before the stamp is added, so a refused update leaves the entries as they were.
    if (m_keys.isEmpty())
        AppError::RaiseApp(QStringLiteral("安全のため全件の更新には対応していません。"));
    AddAutoStamp(kUpdated, m_updatedGiven);

    QString sql = QStringLiteral("UPDATE ") + m_tableName;
    if (!m_values.isEmpty()) {
        QStringList assignments;
        for (const Entry &e : m_values)
            assignments << Bracketed(e.Name) + QStringLiteral(" = ") + RenderValue(e);
        sql += QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "));
    }
    return sql + WhereClause();
}

// Only the names given to AddData count here, their values are ignored; with none, all columns are
// selected. Unlike an update or delete, a select without keys is allowed and reads the whole
// table.
QString clsSQLMaker::GetSqlForSelect()
{
    QString sql;
    if (m_values.isEmpty()) {
        sql = QStringLiteral("SELECT *");
    } else {
        QStringList names;
        for (const Entry &e : m_values)
            names << Bracketed(e.Name);
        sql = QStringLiteral("SELECT ") + names.join(QStringLiteral(", "));
    }
    sql += QStringLiteral(" FROM ") + m_tableName;
    if (!m_keys.isEmpty())
        sql += WhereClause();
    return sql;
}

// Values from AddData play no part; the keys alone choose the rows.
QString clsSQLMaker::GetSqlForDelete()
{
    if (m_keys.isEmpty())
        AppError::RaiseApp(QStringLiteral("安全のため全件の削除には対応していません。"));
    return QStringLiteral("DELETE FROM ") + m_tableName + WhereClause();
}
