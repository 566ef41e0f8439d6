/*
 * Passes each call on to a CodedMasterTable set up for the ordering institutions. The constructor
 * creates that object and Prepare hands it the connection, so Prepare comes before any read or
 * save.
 */
#include "masters/clsOrderManager.h"

#include "masters/CodedMasterTable.h"

// Column names and member pointers follow the same order: key, code, name. 受注先 appears twice, as
// the table and as its name column. Swapped pointers would still compile.
clsOrderManager::clsOrderManager()
    : m(std::make_unique<CodedMasterTable<clsOrder>>(CodedMasterTable<clsOrder>::Spec{
          QStringLiteral("受注先"), QStringLiteral("受注先No"), QStringLiteral("受注先コード"),
          QStringLiteral("受注先"), &clsOrder::OrderNo, &clsOrder::OrderCd, &clsOrder::OrderNm}))
{}

// Defined here because the unique_ptr needs the complete template to delete it, and the header
// only declares it.
clsOrderManager::~clsOrderManager() = default;

void clsOrderManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsOrderManager::GetList(QList<clsOrder> &Orders, const QString &WhereString, const QString &OrderString,
                              int32_t OrderType)
{
    m->GetList(Orders, WhereString, OrderString, OrderType);
}

bool clsOrderManager::GetData(int32_t OrderNo, clsOrder &Order) { return m->GetData(OrderNo, Order); }

bool clsOrderManager::GetDataCd(const QString &OrderCd, clsOrder &Order) { return m->GetDataCd(OrderCd, Order); }

void clsOrderManager::DeleteData(const QString &OrderNo) { m->DeleteData(OrderNo); }

Recordset clsOrderManager::GetSelectList(const QString &WhereString, const QString &OrderString)
{
    return m->GetSelectList(WhereString, OrderString);
}

void clsOrderManager::SaveData(clsOrder &Order, int16_t intMode) { m->SaveData(Order, intMode); }

int32_t clsOrderManager::CheckExistData(const QString &Cd, const QString &Nm) { return m->CheckExistData(Cd, Nm); }

bool clsOrderManager::AutoSave(clsOrder &Order) { return m->AutoSave(Order); }
