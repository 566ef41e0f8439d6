// Descriptions shared by master list screens of one shape.
#pragma once

#include "core/SharedInstances.h"
#include "masterscreens/MasterListDescription.h"
#include "platform/runtime/Runtime.h"

#include <QHash>
#include <cstdint>
#include <memory>

namespace MasterListColumns {

using R = MasterListColumn::Role;

// The columns every screen starts with: the row mark, ID and 表示順 (both hidden).
inline QVector<MasterListColumn> Leading()
{
    MasterListColumn key{QStringLiteral("ID"), 900, true, R::Key};
    key.left = true;
    MasterListColumn seq{QStringLiteral("表示順"), 900, true, R::Seq};
    seq.left = true;
    return {MasterListColumn{QString(), 900, false, R::Mark}, key, seq};
}

// An editable text: the editor takes editLimit characters; a text longer than checkLimit gives
// lengthFinding (checkLimit 0: no check) and, when cut, is written with checkLimit characters.
inline MasterListColumn Text(const QString &header, int widthTwips, int editLimit, ImeMode ime, int checkLimit,
                             int lengthFinding, bool cut)
{
    return MasterListColumn{header, widthTwips, false, R::Text, editLimit, ime, checkLimit, lengthFinding, cut, true};
}

// The columns every screen ends with: 無効, the row state and the stored validity (both hidden).
inline QVector<MasterListColumn> Trailing(const QString &storedHeader = QStringLiteral("有効Flg"))
{
    return {MasterListColumn{QStringLiteral("無効"), 495, false, R::Tick},
            MasterListColumn{QStringLiteral("フラグ"), 900, true, R::State},
            MasterListColumn{storedHeader, 900, true, R::Stored}};
}

// The 有効Flg a row's save stores: while its 無効 tick still shows the stored validity (the last
// of the row's cells, as read: ticked for "1", clear for any other value), that value exactly as
// read, so that a NULL stays NULL; a tick the clerk changed stores "1" or "0".
inline QString CancelToStore(const QStringList &cells, bool ticked)
{
    const QString stored = cells.value(cells.size() - 1);
    if (ticked == (stored == QStringLiteral("1")))
        return stored;
    return ticked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace MasterListColumns

// A screen with one text column (a name) over a table whose record holds a number, the name,
// Seq and Cancel: seven columns (row mark, ID, 表示順, the name, 無効, row state, stored
// validity), the name's editor taking twice the check limit with the input method in full-width
// hiragana, an empty name refused also on a ticked row, and the rows read and written through
// the shared instance of Manager. A record carries the name cut to the check limit.
template <class Manager, class Rec>
void DescribeOneTextTable(MasterListDescription &s, const QString &header, int widthTwips, int editLimit,
                          QString Rec::*no, QString Rec::*name)
{
    using namespace MasterListColumns;
    s.columns = Leading() << Text(header, widthTwips, editLimit, ImeMode::Hiragana, editLimit / 2, 3, true)
                          << Trailing();
    s.requiredWhenTicked = true;
    s.load = [no, name](const QString &sortKey, int direction) {
        QList<Rec> list;
        Shared<Manager>().GetList(list, QString(), sortKey, direction);
        QList<QStringList> rows;
        for (const Rec &r : list)
            rows << QStringList{QString(), r.*no, r.Seq, r.*name, QString(), QString(), r.Cancel};
        return rows;
    };
    s.save = [no, name](const QStringList &cells, bool ticked, int mode) {
        Rec r;
        r.*no = cells[1];
        r.Seq = cells[2];
        r.*name = cells[3];
        r.Cancel = MasterListColumns::CancelToStore(cells, ticked);
        Shared<Manager>().SaveData(r, static_cast<int16_t>(mode));
    };
}

// A screen with a code and a name over a table whose record holds a number, the code, the name,
// Seq, Cancel and perhaps fields the screen does not show: eight columns (row mark, ID, 表示順,
// the code, the name, 無効, row state, stored validity), display order read descending, the
// code required and unique among the valid rows and its empty value spared on a ticked row. A
// record written starts from the one loaded with its row, so the fields the screen does not
// show keep their stored values.
template <class Manager, class Rec>
void DescribeCodeNameTable(MasterListDescription &s, const MasterListColumn &code, const MasterListColumn &name,
                           QString Rec::*no, QString Rec::*cd, QString Rec::*nm,
                           const QString &storedHeader = QStringLiteral("有効Flg"))
{
    using namespace MasterListColumns;
    s.columns = Leading() << code << name << Trailing(storedHeader);
    s.passDirection = true;
    auto loaded = std::make_shared<QHash<QString, Rec>>();
    s.load = [=](const QString &sortKey, int direction) {
        QList<Rec> list;
        Shared<Manager>().GetList(list, QString(), sortKey, direction);
        loaded->clear();
        QList<QStringList> rows;
        for (const Rec &r : list) {
            loaded->insert(r.*no, r);
            rows << QStringList{QString(), r.*no, r.Seq, r.*cd, r.*nm, QString(), QString(), r.Cancel};
        }
        return rows;
    };
    s.save = [=](const QStringList &cells, bool ticked, int mode) {
        Rec r = cells[1].isEmpty() ? Rec() : loaded->value(cells[1]);
        r.*no = cells[1];
        r.Seq = cells[2];
        r.*cd = cells[3];
        r.*nm = cells[4];
        r.Cancel = MasterListColumns::CancelToStore(cells, ticked);
        Shared<Manager>().SaveData(r, static_cast<int16_t>(mode));
    };
}

// The row of a code typed into a list cell (manager.GetDataCd): the code as typed when a row
// holds it so, trailing blanks and all (a code kept as it was typed), else the code without its
// trailing blanks, as the stores write codes; leading blanks always count. A code of blanks
// alone finds nothing. rec is the row found or an empty record.
template <class Manager, class Rec>
bool GetDataTypedCd(Manager &manager, const QString &typed, Rec &rec)
{
    const QString code = RTrim(typed);
    rec = Rec();
    if (code.isEmpty())
        return false;
    if (code != typed && manager.GetDataCd(typed, rec))
        return true;
    return manager.GetDataCd(code, rec);
}
