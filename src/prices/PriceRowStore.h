// The store of a price table (価格種目, 価格基本, 価格加算, 価格要素, 価格部品): lists, single
// rows, group lists for the filter and input lists, saving with the table's own numbering (採番
// item "<table>ID") and the loading and emptying that the yearly price revision does. Each
// table's manager is this store over the table's columns, with the lists only it has.
//
// Lists insert the caller's where and order texts (SQL fragments with escaped literals)
// unchanged after right-trimming: " WHERE " only for a non-empty condition, " ORDER BY " always,
// so every caller passes an order ("[ID]"). Group lists ignore the order text and come in
// ascending order of their columns. Reading members let database errors through; SaveData and
// SaveInit raise every failure as error 0x80040201 with its description.
#pragma once

#include "prices/PriceColumn.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

class Connection;
class clsSQLMaker;

template <class Rec>
class PriceRowStore {
public:
    ~PriceRowStore();

    // Binds the instance to the connection and to its table (a fresh SQL builder); may be called
    // again to rebind.
    void Prepare(Connection *Conn);
    // The number of rows.
    int32_t GetCount();
    // A new list of the rows of the condition, in the given order.
    void GetList(QList<Rec> &Rows, const QString &WhereString = QString(), const QString &OrderString = QString());
    // The row of the ID; the record is replaced (empty when false).
    bool GetData(int32_t ID, Rec &Row);
    // Updates the row of Row.ID, or, when ID is empty, inserts the record under the next number
    // of 採番 and leaves that number in Row.ID. Numbering, insert and write-back succeed or fail
    // together; after a failure the ID is empty again. False when the update found no row of
    // the ID.
    bool SaveData(Rec &Row);
    // Writes the ID as 最終値 of the table's 採番 row.
    void UpdateID(const QString &strLastID);
    // The next ID: 最終値 + 1, as digits.
    void GetLastID(QString &LastID);
    // Deletes the row of the ID; an empty ID deletes nothing.
    void DeleteData(const QString &ID = QString());
    // Empties the table (the price revision, before it loads a new price year).
    void DeleteAllData();
    // Inserts the record with the ID it carries; 採番 is not touched.
    void SaveInit(Rec &Row);

protected:
    // The table, its 採番 item and its columns in the order SaveData and SaveInit give them to
    // the builder (ID among them); the columns live as long as the program.
    PriceRowStore(const QString &table, const QString &numbering, std::span<const PriceRows::Column<Rec>> columns);

    // Distinct values of one column, ascending; each record carries the value and, as ID, the
    // highest ID among its rows (項番). NULL values form one entry with an empty text.
    void ColumnGroups(QList<Rec> &Rows, const PriceRows::Column<Rec> &column, const QString &where);
    // Distinct combinations of the columns, ascending in their order; ID stays empty.
    void DistinctGroups(QList<Rec> &Rows, std::initializer_list<PriceRows::Column<Rec>> columns, const QString &where);

    Connection *m_conn = nullptr;

private:
    QString m_table;
    QString m_numbering;
    std::span<const PriceRows::Column<Rec>> m_columns;
    std::unique_ptr<clsSQLMaker> m_maker;
};
