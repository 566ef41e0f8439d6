/*
 * Reads and maintains the rows of 装具, numbering new devices itself instead of leaving that to the
 * database. Lists, single reads and deletes run plain statements on the stored connection, while
 * saves collect their columns in one SQL builder kept for the life of the manager. Prepare creates
 * that builder, so it must run before SaveData.
 */
#include "masters/clsEquipmentManager.h"

#include "core/clsSQLMaker.h"
#include "masters/MasterRowHelpers.h"

clsEquipmentManager::clsEquipmentManager() = default;
// The destructor sits here because clsSQLMaker is only declared in the header, and unique_ptr
// needs the full type to delete it.
clsEquipmentManager::~clsEquipmentManager() = default;

void clsEquipmentManager::Prepare(Connection *Conn)
{
    m_conn = Conn;
    m_sql = std::make_unique<clsSQLMaker>();
    m_sql->Prepare(Conn, QStringLiteral("装具"));
}

void clsEquipmentManager::GetList(QList<clsEquip> &Equips, const QString &WhereString, const QString &OrderString,
                                  int32_t OrderType)
{
    Equips = QList<clsEquip>();
    for (Recordset rs =
             MasterRows::OpenOrderedList(m_conn, QStringLiteral("装具"), WhereString, OrderString, OrderType);
         !rs.Eof(); rs.MoveNext()) {
        clsEquip e;
        e.EquipNo = rs.Value(QStringLiteral("装具No"));
        e.EquipNm = rs.Value(QStringLiteral("装具"));
        e.Seq = rs.Value(QStringLiteral("順番"));
        e.Cancel = rs.Value(QStringLiteral("有効Flg"));
        Equips.append(e);
    }
}

bool clsEquipmentManager::GetData(int32_t EquipNo, clsEquip &Equip)
{
    // Replaced even when no row is found. On a hit, Seq and Cancel still stay empty, so a record
    // read here does not carry the stored 順番 or 有効Flg.
    Equip = clsEquip();
    Recordset rs =
        DataAccess::Open(m_conn, QStringLiteral("SELECT * FROM [装具] WHERE [装具No] = ") + QString::number(EquipNo));
    if (rs.Eof())
        return false;
    Equip.EquipNo = rs.Value(QStringLiteral("装具No"));
    Equip.EquipNm = rs.Value(QStringLiteral("装具"));
    return true;
}

void clsEquipmentManager::DeleteData(int32_t EquipNo)
{
    DataAccess::Run(m_conn, QStringLiteral("DELETE FROM [装具]") + QStringLiteral(" WHERE [装具No] = ") +
                                QString::number(EquipNo));
}

void clsEquipmentManager::SaveData(clsEquip &Equip, int16_t intMode)
{
    DataAccess::Guarded([&] {
        const QString seq = MasterRows::SeqForMode(m_conn, QStringLiteral("装具"), Equip.Seq, intMode);
        // An empty EquipNo alone decides on an insert; the mode then has no say in which columns
        // are written.
        const bool insert = Equip.EquipNo.isEmpty();
        QString number = Equip.EquipNo;
        if (insert) {
            // Descending order puts the highest number in the first row, the only one read. An
            // empty table counts as 0; with 41 as the highest, the new device gets 42.
            Recordset rs =
                DataAccess::Open(m_conn, QStringLiteral("SELECT 装具.装具No FROM 装具 ORDER BY 装具.装具No DESC;"));
            number = QString::number(DataAccess::NextNumber(rs.Eof() ? 0.0 : Val(rs.Value(0)), DataAccess::kLongTop,
                                                            QStringLiteral("装具No"), QStringLiteral("装具")));
        }
        // The builder is shared by all saves, so columns and keys left from the previous one must
        // go before new ones are added.
        m_sql->RemoveAll();
        QString sql;
        if (insert) {
            m_sql->AddData(QStringLiteral("装具No"), number);
            m_sql->AddData(QStringLiteral("装具"), Equip.EquipNm);
            m_sql->AddData(QStringLiteral("順番"), seq);
            m_sql->AddData(QStringLiteral("有効Flg"), Equip.Cancel);
            sql = m_sql->GetSqlForInsert();
        } else if (intMode == 1) {
            m_sql->AddKey(QStringLiteral("装具No"), Equip.EquipNo);
            m_sql->AddData(QStringLiteral("装具"), Equip.EquipNm);
            m_sql->AddData(QStringLiteral("順番"), seq);
            m_sql->AddData(QStringLiteral("有効Flg"), Equip.Cancel);
            sql = m_sql->GetSqlForUpdate();
        } else if (intMode == 2) {
            // Only 順番 is added, so the name and flag in the record are not written even if they
            // were changed.
            m_sql->AddKey(QStringLiteral("装具No"), Equip.EquipNo);
            m_sql->AddData(QStringLiteral("順番"), seq);
            sql = m_sql->GetSqlForUpdate();
        } else {
            // A stored row needs mode 1 or 2. The default mode 0 therefore suits only records
            // without a number.
            RaiseError(QStringLiteral("保存の指定が正しくありません。"));
        }
        const long rows = DataAccess::Run(m_conn, sql);
        // An update that matches no row is no database error, so the row count is what reveals
        // that the device is gone, for example deleted since it was read.
        if (!insert && intMode == 1 && rows == 0)
            RaiseError(QStringLiteral("装具No ") + Trim(number) + QStringLiteral(" の装具が見つかりません。"));
        // The row's number is the one just given (or the key updated): the stored name may
        // differ from the typed one (cut to the column, trailing blanks removed), so the number
        // is not looked up again by name.
        if (intMode != 2)
            Equip.EquipNo = Trim(number);
    });
}

void clsEquipmentManager::RaiseError(const QString &description) { DataAccess::RaiseError(description); }
