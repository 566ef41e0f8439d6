// The prefecture and city pairs typed into addresses (table 都道府県), so that the address
// drop-downs offer the pairs already used, the most recently used first. The editors register
// each saved pair; the maintenance screen lists, edits, reorders and deletes them.
#pragma once

#include "masters/clsPrefecture.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class Connection;
class clsSQLMaker;

class clsPrefectureManager {
public:
    clsPrefectureManager();
    ~clsPrefectureManager();

    // Keeps the connection and binds its SQL builder to 都道府県.
    void Prepare(Connection *Conn);
    // A new list of the selected rows (PrefNo, Pref, City, Seq), ordered by the order text: type
    // 1 descending, type 2 ascending; no order text or another type leaves them unsorted.
    void GetList(QList<clsPrefecture> &Prefs, const QString &WhereString = QString(),
                 const QString &OrderString = QString(), int16_t OrderType = 0);
    // One record per distinct prefecture (PrefNo = the group's highest 管理No, Pref), the most
    // recently used first. The order text is ignored.
    void GetPrefGrpList(QList<clsPrefecture> &Prefs, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    // The same for distinct cities (PrefNo, City).
    void GetCityGrpList(QList<clsPrefecture> &Prefs, const QString &WhereString = QString(),
                        const QString &OrderString = QString());
    // Registers or updates one pair. A record without PrefNo (or "0") adopts the stored equal
    // pair, else is inserted (PrefNo then stays "0"). Mode 1 stores every column, mode 2 only
    // 順番; 順番 is the record's Seq for a stored row that has one, else now. Any failure raises
    // error 0x80040201 with its description.
    void SaveData(clsPrefecture &Pref, int16_t intMode = 0);
    // Registers the pair of an address an editor saved, as SaveData mode 1 does, looked up as it
    // is stored (a text that shows nothing is none, trailing blanks dropped), so that the pair
    // stored before is found and refreshed, never added again; a pair of which neither shows
    // anything registers nothing.
    void AutoSave(const QString &Pref, const QString &City);
    // The 管理No of the stored pair equal to the two texts (an empty text matches NULL), or 0.
    int32_t CheckExistData(const QString &Pref, const QString &City);
    // Deletes the row of the 管理No; an empty or non-numeric key deletes nothing and raises
    // error 0x80040201.
    void DeleteData(const QString &PrefNo);

private:
    [[noreturn]] void RaiseError(const QString &description);
    void GroupList(QList<clsPrefecture> &Prefs, const QString &column, const QString &WhereString, bool city);

    Connection *m_conn = nullptr;
    std::unique_ptr<clsSQLMaker> m_sql;
};
