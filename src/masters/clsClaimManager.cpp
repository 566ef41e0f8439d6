/*
 * Binds the generic coded-master table to clsClaim and 請求先. The constructor supplies the table,
 * its columns and the matching record fields; every other method hands its arguments to that one
 * object and returns its result unchanged. Prepare has to run first so that the object has a
 * connection.
 */
#include "masters/clsClaimManager.h"

#include "masters/CodedMasterTable.h"

// 請求先 appears twice because the table and its name column are called the same. The member pointers
// follow the order of the columns: key, code, name.
clsClaimManager::clsClaimManager()
    : m(std::make_unique<CodedMasterTable<clsClaim>>(CodedMasterTable<clsClaim>::Spec{
          QStringLiteral("請求先"), QStringLiteral("請求先No"), QStringLiteral("請求先コード"),
          QStringLiteral("請求先"), &clsClaim::ClaimNo, &clsClaim::ClaimCd, &clsClaim::ClaimNm}))
{}

// Defined here, where CodedMasterTable is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
clsClaimManager::~clsClaimManager() = default;

void clsClaimManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsClaimManager::GetList(QList<clsClaim> &Claims, const QString &WhereString, const QString &OrderString,
                              int32_t OrderType)
{
    m->GetList(Claims, WhereString, OrderString, OrderType);
}

bool clsClaimManager::GetData(int32_t ClaimNo, clsClaim &Claim) { return m->GetData(ClaimNo, Claim); }

bool clsClaimManager::GetDataCd(const QString &ClaimCd, clsClaim &Claim) { return m->GetDataCd(ClaimCd, Claim); }

void clsClaimManager::DeleteData(const QString &ClaimNo) { m->DeleteData(ClaimNo); }

Recordset clsClaimManager::GetSelectList(const QString &WhereString, const QString &OrderString)
{
    return m->GetSelectList(WhereString, OrderString);
}

void clsClaimManager::SaveData(clsClaim &Claim, int16_t intMode) { m->SaveData(Claim, intMode); }

int32_t clsClaimManager::CheckExistData(const QString &Cd, const QString &Nm) { return m->CheckExistData(Cd, Nm); }

bool clsClaimManager::AutoSave(clsClaim &Claim) { return m->AutoSave(Claim); }
