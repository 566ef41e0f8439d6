// Descriptions shared by master list screens of one shape.
#pragma once

#include "core/SharedInstances.h"
#include "masters/screens/MasterListDescription.h"

#include <cstdint>

// A screen with one text column (a name) over a table whose record holds a number, the name,
// Seq and Cancel: seven columns (row mark, ID, 表示順, the name, 無効, row state, stored
// validity), the name's editor taking twice the check limit with the input method in full-width
// hiragana, an empty name refused also on a ticked row, and the rows read and written through
// the shared instance of Manager. A record carries the name cut to the check limit.
template <class Manager, class Rec>
void DescribeOneTextTable(MasterListDescription &s, const QString &header, int widthTwips, int editLimit,
                          QString Rec::*no, QString Rec::*name)
{
    using R = MasterListColumn::Role;
    MasterListColumn key{QStringLiteral("ID"), 900, true, R::Key};
    key.left = true;
    MasterListColumn seq{QStringLiteral("表示順"), 900, true, R::Seq};
    seq.left = true;
    MasterListColumn text{header, widthTwips, false, R::Text, editLimit, ImeMode::Hiragana, editLimit / 2, 3, true, true};
    s.columns = {MasterListColumn{QString(), 900, false, R::Mark},
                 key,
                 seq,
                 text,
                 MasterListColumn{QStringLiteral("無効"), 495, false, R::Tick},
                 MasterListColumn{QStringLiteral("フラグ"), 900, true, R::State},
                 MasterListColumn{QStringLiteral("有効Flg"), 900, true, R::Stored}};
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
        r.Cancel = ticked ? QStringLiteral("1") : QStringLiteral("0");
        Shared<Manager>().SaveData(r, static_cast<int16_t>(mode));
    };
}
