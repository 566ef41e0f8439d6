/*
 * Reads company records and writes one back, with FillOffice and AddColumns mapping columns and
 * fields in the two directions. A new field has to go into both, or it would be read without being
 * saved or saved without being read. Prepare must run first, since it supplies the connection and
 * creates the builder that SaveData fills.
 */
#include "masters/clsOfficeManager.h"

#include "core/basDataAccess.h"
#include "core/clsSQLMaker.h"

namespace {

// Column names must match the table to the character: the digits in 住所１ and 住所２ are full-width,
// those in 振込先1 and 振込先2 half-width.
clsOffice FillOffice(const Recordset &rs)
{
    clsOffice o;
    o.No = rs.Value(QStringLiteral("番号"));
    o.TradeNm = rs.Value(QStringLiteral("登録名称"));
    o.TradeNo = rs.Value(QStringLiteral("登録番号"));
    o.Zip = rs.Value(QStringLiteral("郵便番号"));
    o.Addr1 = rs.Value(QStringLiteral("住所１"));
    o.Addr2 = rs.Value(QStringLiteral("住所２"));
    o.office = rs.Value(QStringLiteral("企業名"));
    o.UserNm = rs.Value(QStringLiteral("代表者名"));
    o.Tel = rs.Value(QStringLiteral("電話番号"));
    o.Fax = rs.Value(QStringLiteral("FAX"));
    o.Email = rs.Value(QStringLiteral("EMAIL"));
    o.URL = rs.Value(QStringLiteral("URL"));
    o.Bank = rs.Value(QStringLiteral("振込先1"));
    o.AcntNo = rs.Value(QStringLiteral("振込先2"));
    o.ChkAcnt = rs.Value(QStringLiteral("当座名"));
    return o;
}

const QString kCompanyRow = QStringLiteral("1");

} // namespace

clsOfficeManager::clsOfficeManager() = default;
clsOfficeManager::~clsOfficeManager() = default;

void clsOfficeManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sql = std::make_unique<clsSQLMaker>();
    m_sql->Prepare(Conn, QStringLiteral("企業情報"));
}

void clsOfficeManager::GetList(QList<clsOffice> &Offices, const QString &WhereString, const QString &OrderString)
{
    Offices = QList<clsOffice>();
    const QString sql = QStringLiteral("SELECT * FROM [企業情報]") + DataAccess::WhereClause(WhereString) +
                        DataAccess::OrderBy(OrderString);
    for (Recordset rs = DataAccess::Open(m_conn, sql); !rs.Eof(); rs.MoveNext())
        Offices.append(FillOffice(rs));
}

bool clsOfficeManager::GetData(int32_t No, clsOffice &Office)
{
    Office = clsOffice();
    Recordset rs =
        DataAccess::Open(m_conn, QStringLiteral(" SELECT * FROM [企業情報] WHERE [番号] = ") + QString::number(No));
    if (rs.Eof())
        return false;
    Office = FillOffice(rs);
    return true;
}

// Leaves out 番号, which the update needs as its key and the insert as a value; SaveData adds it in
// the fitting role.
void clsOfficeManager::AddColumns(const clsOffice &Office)
{
    m_sql->AddData(QStringLiteral("郵便番号"), Office.Zip);
    m_sql->AddData(QStringLiteral("住所１"), Office.Addr1);
    m_sql->AddData(QStringLiteral("住所２"), Office.Addr2);
    m_sql->AddData(QStringLiteral("企業名"), Office.office);
    m_sql->AddData(QStringLiteral("代表者名"), Office.UserNm);
    m_sql->AddData(QStringLiteral("電話番号"), Office.Tel);
    m_sql->AddData(QStringLiteral("FAX"), Office.Fax);
    m_sql->AddData(QStringLiteral("EMAIL"), Office.Email);
    m_sql->AddData(QStringLiteral("URL"), Office.URL);
    m_sql->AddData(QStringLiteral("振込先1"), Office.Bank);
    m_sql->AddData(QStringLiteral("振込先2"), Office.AcntNo);
    m_sql->AddData(QStringLiteral("当座名"), Office.ChkAcnt);
    m_sql->AddData(QStringLiteral("登録名称"), Office.TradeNm);
    m_sql->AddData(QStringLiteral("登録番号"), Office.TradeNo);
}

void clsOfficeManager::SaveData(clsOffice &Office)
{
    DataAccess::Guarded([&] {
        // The company record is row 1; a record read from a database without it carries no No.
        const QString no = Trim(Office.No).isEmpty() ? kCompanyRow : Office.No;
        m_sql->RemoveAll();
        m_sql->AddKey(QStringLiteral("番号"), no);
        AddColumns(Office);
        // A result above 0 means that the update found its row. A record with another number, say
        // 2, ends here even when no row matched, because row 1 is the only one this method
        // inserts.
        if (DataAccess::Run(m_conn, m_sql->GetSqlForUpdate()) > 0 || Trim(no) != kCompanyRow)
            return;
        // Row 1 is missing (a damaged or hand-made database): it is made again from the record.
        m_sql->RemoveAll();
        // The builder was emptied of the update's key and values, so the fields are added a second
        // time.
        m_sql->AddData(QStringLiteral("番号"), kCompanyRow);
        AddColumns(Office);
        DataAccess::Run(m_conn, m_sql->GetSqlForInsert());
        // Only the insert fills in No; after a successful update an empty No stays empty, and the
        // next save falls back to row 1 again.
        Office.No = kCompanyRow;
    });
}

void clsOfficeManager::RaiseError(const QString &description) { DataAccess::RaiseError(description); }
