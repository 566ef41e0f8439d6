/*
 * Binds the generic named-master table to clsDoctor and 主治医. The constructor describes the columns
 * and the record fields that belong to them, and the remaining methods forward to that single
 * object, which holds the connection after Prepare. Unlike a lookup by code alone, this binding
 * also carries the institution column 受注先No.
 */
#include "masters/clsDoctorManager.h"

#include "masters/NamedMasterTable.h"

// 主治医 is both the table and its name column. The four column names and the four member pointers
// run in the same order (No, code, name, institution), so a change to one list needs the same
// change in the other.
clsDoctorManager::clsDoctorManager()
    : m(std::make_unique<NamedMasterTable<clsDoctor>>(NamedMasterTable<clsDoctor>::Spec{
          QStringLiteral("主治医"), QStringLiteral("主治医No"), QStringLiteral("主治医コード"),
          QStringLiteral("主治医"), QStringLiteral("受注先No"), &clsDoctor::DoctorNo, &clsDoctor::DoctorCd,
          &clsDoctor::DoctorNm, &clsDoctor::OrderNo}))
{}

clsDoctorManager::~clsDoctorManager() = default;

void clsDoctorManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsDoctorManager::GetList(QList<clsDoctor> &Doctors, const QString &WhereString, const QString &OrderString,
                               int32_t OrderType)
{
    m->GetList(Doctors, WhereString, OrderString, OrderType);
}

bool clsDoctorManager::GetData(int32_t DoctorNo, clsDoctor &Doctor) { return m->GetData(DoctorNo, Doctor); }

bool clsDoctorManager::GetDataCd(const QString &DoctorCd, clsDoctor &Doctor) { return m->GetDataCd(DoctorCd, Doctor); }

Recordset clsDoctorManager::GetSelectList(const QString &WhereString, const QString &OrderString)
{
    return m->GetSelectList(WhereString, OrderString);
}

void clsDoctorManager::DeleteData(const QString &DoctorNo) { m->DeleteData(DoctorNo); }

void clsDoctorManager::SaveData(clsDoctor &Doctor, int16_t intMode) { m->SaveData(Doctor, intMode); }

int32_t clsDoctorManager::CheckExistData(const QString &Cd, const QString &Nm) { return m->CheckExistData(Cd, Nm); }

void clsDoctorManager::AutoSave(clsDoctor &Doctor) { m->AutoSave(Doctor); }
