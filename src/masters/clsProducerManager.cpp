/*
 * Passes each call on unchanged to one NamedMasterTable, which the constructor tells the table,
 * its columns and the matching record members. Prepare hands that object the connection, so it
 * comes before the calls that read or write rows.
 */
#include "masters/clsProducerManager.h"

#include "masters/NamedMasterTable.h"

// Columns and member pointers pair up by position, so 製作担当者No goes with ProducerNo and 製作担当者コード
// with ProducerCd. 製作担当者 appears twice because the table and its name column are called the same.
clsProducerManager::clsProducerManager()
    : m(std::make_unique<NamedMasterTable<clsProducer>>(NamedMasterTable<clsProducer>::Spec{
          QStringLiteral("製作担当者"), QStringLiteral("製作担当者No"), QStringLiteral("製作担当者コード"),
          QStringLiteral("製作担当者"), QString(), &clsProducer::ProducerNo, &clsProducer::ProducerCd,
          &clsProducer::ProducerNm, nullptr}))
{}

// Defined here, where NamedMasterTable is complete; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
clsProducerManager::~clsProducerManager() = default;

void clsProducerManager::Prepare(Connection *Conn) { m->Prepare(Conn); }

void clsProducerManager::GetList(QList<clsProducer> &Producers, const QString &WhereString, const QString &OrderString,
                                 int32_t OrderType)
{
    m->GetList(Producers, WhereString, OrderString, OrderType);
}

bool clsProducerManager::GetData(int32_t ProducerNo, clsProducer &Producer) { return m->GetData(ProducerNo, Producer); }

Recordset clsProducerManager::GetSelectList(const QString &WhereString, const QString &OrderString)
{
    return m->GetSelectList(WhereString, OrderString);
}

void clsProducerManager::DeleteData(const QString &ProducerNo) { m->DeleteData(ProducerNo); }

void clsProducerManager::SaveData(clsProducer &Producer, int16_t intMode) { m->SaveData(Producer, intMode); }

int32_t clsProducerManager::CheckExistData(const QString &Cd, const QString &Nm) { return m->CheckExistData(Cd, Nm); }

void clsProducerManager::AutoSave(clsProducer &Producer) { m->AutoSave(Producer); }
